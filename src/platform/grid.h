#pragma once
// FlexGrid: the grid the windows fill, read and edit. The model works without
// a display (loaders, printing and tests use it as it is); FlexGridControl
// (grid_widget.h) puts it on a form, over the very same data.
//
// Rules the windows rely on:
// - Rows and Cols count the fixed rows and columns. Shrinking drops rows or
//   columns at the end; Rows = 0 is allowed. Fixed counts never exceed the
//   totals: a smaller Rows lowers FixedRows, a larger FixedRows raises Rows.
// - Row and Col are the current cell, -1 for none. Setting either by code to a
//   new value raises RowColChange and AfterRowColChange at once, nested inside
//   the setter; setting the value it already has raises nothing, so a handler
//   that sets Col again ends. Moves caused by inserting or removing rows raise
//   nothing.
// - RemoveItem of the current row: the row that followed takes its place as the
//   current row; when the last row was removed there is no current row (-1).
// - AddItem never adds columns: cells beyond Cols are dropped, missing cells stay
//   empty. The text is split at the column separator of ClipSeparators (Tab by
//   default). The list form takes the cells as they are, so a value holding the
//   separator never shifts the cells after it.
// - RowHeight and ColWidth are twips kept in whole pixels: a row set to 1 twip
//   reads back 0, and a row of height 0 is not shown (or printed).
// - Colours are the BGR integers of the windows (255 red, &HFFFFFF white, the
//   system colours &H800000xx).
// - Indexes out of range read as empty and are ignored on writing.
//
// Editing (see also grid_widget.h for the keys):
// - An edit opens only when Editable is not 0 and the cell is not fixed.
//   BeforeEdit(Row, Col, Cancel) comes first and may refuse; StartEdit(Row,
//   Col, Cancel) follows once the editor holds its text.
// - A commit raises ValidateEdit(Row, Col, Cancel) with the editor's text in
//   EditText, the cell still holding its old text. The handler may change
//   EditText, write other cells, move Row/Col or open modal windows. Cancel
//   keeps the editor open with EditText as the handler left it. Otherwise
//   EditText goes into the edited cell (even when Col moved meanwhile), the
//   editor closes and AfterEdit(Row, Col) follows.
// - Abandoning (Esc) closes the editor without ValidateEdit or AfterEdit.

#include <QFont>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

// Editable
constexpr int flexEDNone = 0;
constexpr int flexEDKbd = 1;
constexpr int flexEDKbdMouse = 2;

// SelectionMode
constexpr int flexSelectionFree = 0;
constexpr int flexSelectionByRow = 1;
constexpr int flexSelectionByColumn = 2;
constexpr int flexSelectionListBox = 3;  // rows picked one by one (IsSelected)

// ColAlignment, FixedAlignment and the alignment cell setting
constexpr int flexAlignLeftTop = 0;
constexpr int flexAlignLeftCenter = 1;
constexpr int flexAlignLeftBottom = 2;
constexpr int flexAlignCenterTop = 3;
constexpr int flexAlignCenterCenter = 4;
constexpr int flexAlignCenterBottom = 5;
constexpr int flexAlignRightTop = 6;
constexpr int flexAlignRightCenter = 7;
constexpr int flexAlignRightBottom = 8;
constexpr int flexAlignGeneral = 9;  // numbers right, text left

// Cell settings
constexpr int flexcpText = 0;
constexpr int flexcpAlignment = 2;
constexpr int flexcpBackColor = 6;
constexpr int flexcpForeColor = 7;

// Sort orders (the Sort property, BeforeSort and AfterSort)
constexpr int flexSortNone = 0;
constexpr int flexSortGenericAscending = 1;  // numbers by value, other text by text
constexpr int flexSortGenericDescending = 2;
constexpr int flexSortNumericAscending = 3;
constexpr int flexSortNumericDescending = 4;
constexpr int flexSortStringNoCaseAscending = 5;
constexpr int flexSortStringNoCaseDescending = 6;
constexpr int flexSortStringAscending = 7;  // by text, case-sensitive
constexpr int flexSortStringDescending = 8;

// ExplorerBar
constexpr int flexExNone = 0;
constexpr int flexExSort = 1;  // a click on a caption sorts by that column

// Redraw
constexpr int flexRDNone = 0;
constexpr int flexRDDirect = 1;

// SaveGrid / LoadGrid
constexpr int flexFileAll = 0;        // contents and layout, our own format
constexpr int flexFileCommaText = 3;  // comma-separated text (save only)

// System colours as the windows give them.
constexpr unsigned vbWindowBackground = 0x80000005u;
constexpr unsigned vbWindowText = 0x80000008u;
constexpr unsigned vbButtonFace = 0x8000000Fu;
constexpr unsigned vbButtonText = 0x80000012u;

class FlexGrid {
 public:
  FlexGrid();
  virtual ~FlexGrid();
  FlexGrid(const FlexGrid&) = delete;
  FlexGrid& operator=(const FlexGrid&) = delete;

  // ---- size
  int Rows() const { return int(rows_.size()); }
  void setRows(int n);
  int Cols() const { return int(cols_.size()); }
  void setCols(int n);
  int FixedRows() const { return fixedRows_; }
  void setFixedRows(int n);
  int FixedCols() const { return fixedCols_; }
  void setFixedCols(int n);

  // ---- cells
  QString TextMatrix(int row, int col) const;
  void setTextMatrix(int row, int col, const QString& text);
  QString Text() const { return TextMatrix(row_, col_); }
  void setText(const QString& text) { setTextMatrix(row_, col_, text); }
  // Empties every cell (text, colours, alignment); rows, columns and row data stay.
  void Clear();
  // Captions of row 0 joined by "|", each optionally led by "<" (left),
  // "^" (centre) or ">" (right), which sets the column's alignment. Sets Cols.
  QString FormatString() const { return formatString_; }
  void setFormatString(const QString& format);
  // Cell settings over a range: flexcpText (QString), flexcpForeColor and
  // flexcpBackColor (BGR), flexcpAlignment (flexAlign*).
  QVariant Cell(int setting, int row, int col) const;
  void setCell(int setting, int row1, int col1, int row2, int col2, const QVariant& value);
  void setCell(int setting, int row, int col, const QVariant& value) {
    setCell(setting, row, col, row, col, value);
  }

  // ---- rows
  QVariant RowData(int row) const;
  void setRowData(int row, const QVariant& value);
  int RowHeight(int row) const;  // twips
  void setRowHeight(int row, int twips);  // -1: back to the default height
  bool RowHidden(int row) const;
  void setRowHidden(int row, bool hidden);
  // Appends the row (row < 0) or inserts it at that position.
  void AddItem(const QString& text, int row = -1);
  void AddItem(QStringList cells, int row = -1);
  // Removes the given row, or the current one when row < 0. Fixed rows stay.
  void RemoveItem(int row = -1);
  // The first row from startRow (FixedRows when negative) whose cell in col
  // equals text (fullMatch) or begins with it; -1 when there is none.
  int FindRow(const QString& text, int startRow = -1, int col = 0, bool caseSensitive = true,
              bool fullMatch = true) const;

  // ---- columns
  int ColWidth(int col) const;  // twips
  void setColWidth(int col, int twips);  // -1: back to the default width
  bool ColHidden(int col) const;
  void setColHidden(int col, bool hidden);
  int ColAlignment(int col) const;
  void setColAlignment(int col, int alignment);
  // Alignment of the column's fixed cells; until set, the column's own.
  int FixedAlignment(int col) const;
  void setFixedAlignment(int col, int alignment);
  QString ColFormat(int col) const;
  void setColFormat(int col, const QString& format);
  int ColDataType(int col) const;
  void setColDataType(int col, int type);
  QString ColKey(int col) const;
  void setColKey(int col, const QString& key);
  // The list that Alt+Down drops in the column's cells: items joined by "|".
  QString ColComboList(int col) const;
  void setColComboList(int col, const QString& list);
  // Fits the widths of columns col1..col2 (col2 < 0: col1 alone) to their texts.
  void AutoSize(int col1, int col2 = -1);

  // ---- current cell and selection
  int Row() const { return row_; }
  void setRow(int row);
  int Col() const { return col_; }
  void setCol(int col);
  int RowSel() const { return rowSel_; }
  int ColSel() const { return colSel_; }
  // Current cell (row1, col1) and the selected range up to (row2, col2).
  void Select(int row1, int col1, int row2 = -1, int col2 = -1);
  int SelectionMode() const { return selectionMode_; }
  void setSelectionMode(int mode);
  // In list-box mode each row's own mark; otherwise whether the row lies in
  // the selected range.
  bool IsSelected(int row) const;
  void setIsSelected(int row, bool selected);
  // Sorts the selected rows by the selected columns; see flexSort*.
  void setSort(int order);
  int ExplorerBar() const { return explorerBar_; }
  void setExplorerBar(int mode) { explorerBar_ = mode; }
  // A click on the caption of col: BeforeSort (which may set the order to
  // flexSortNone), the sort of all non-fixed rows, AfterSort. Ascending
  // first, then alternating for the same column.
  void CaptionSort(int col);

  // ---- scrolling (a displayed grid answers from its view)
  virtual int TopRow() const;
  virtual void setTopRow(int row);
  virtual int BottomRow() const;
  virtual bool RowIsVisible(int row) const;
  virtual void ShowCell(int row, int col);
  int MouseRow() const { return mouseRow_; }
  int MouseCol() const { return mouseCol_; }

  // ---- appearance and behaviour
  int Editable() const { return editable_; }
  void setEditable(int mode) { editable_ = mode; }
  int Redraw() const { return redraw_ ? flexRDDirect : flexRDNone; }
  void setRedraw(int redraw);
  QString FontName() const { return font_.family(); }
  void setFontName(const QString& name);
  double FontSize() const { return font_.pointSizeF(); }
  void setFontSize(double points);
  bool FontBold() const { return font_.bold(); }
  void setFontBold(bool bold);
  const QFont& font() const { return font_; }
  // Column and row separator characters for AddItem; empty for Tab and CR.
  QString ClipSeparators() const { return clipSeparators_; }
  void setClipSeparators(const QString& separators) { clipSeparators_ = separators; }

  // ---- files
  // flexFileAll: contents and layout, in a format only this program reads.
  // flexFileCommaText: one line per row (CRLF), every column, cells holding
  // ',', '"' or a line break quoted; written in the ANSI code page.
  // False when the file cannot be written; an existing file stays intact.
  bool SaveGrid(const QString& fileName, int what = flexFileAll) const;
  // Reads a flexFileAll file. A missing, damaged or foreign file gives False
  // and leaves the grid as it was.
  bool LoadGrid(const QString& fileName, int what = flexFileAll);

  // ---- editing
  bool editing() const { return editing_; }
  int editRow() const { return editRow_; }
  int editCol() const { return editCol_; }
  QString EditText() const { return editText_; }
  void setEditText(const QString& text);
  // Opens the editor on the current cell (BeforeEdit, StartEdit). typed, when
  // given, replaces the cell's text in the editor (the key that opened it).
  bool EditCell(const QString* typed = nullptr);
  // Commits the open edit (ValidateEdit, the cell, AfterEdit). True when the
  // editor closed (or none was open); false when it stays open.
  bool commitEdit();
  // Abandons the open edit.
  void cancelEdit();
  bool validating() const { return validating_; }

  // ---- events (one handler each, as the windows assign them)
  std::function<void(int Row, int Col, bool& Cancel)> BeforeEdit;
  std::function<void(int Row, int Col, bool& Cancel)> StartEdit;
  std::function<void(int Row, int Col, bool& Cancel)> ValidateEdit;
  std::function<void(int Row, int Col)> AfterEdit;
  std::function<void()> RowColChange;
  std::function<void(int OldRow, int OldCol, int NewRow, int NewCol)> AfterRowColChange;
  std::function<void(int Col, int& Order)> BeforeSort;
  std::function<void(int Col, int Order)> AfterSort;

  // ---- for the display and for printing
  // The text as shown: ColFormat applied to numbers outside the fixed rows.
  QString displayText(int row, int col) const;
  // Effective alignment of a cell (cell setting, fixed or column alignment),
  // with flexAlignGeneral resolved by the text.
  int cellAlignment(int row, int col) const;
  bool hasCellColour(int setting, int row, int col) const;
  int defaultRowHeightTwips() const;
  int defaultColWidthTwips() const;
  bool isFixedCell(int row, int col) const { return row < fixedRows_ || col < fixedCols_; }
  // Twips in one screen pixel (the view's conversion; 15 at 96 dpi).
  static double twipsPerPixel();

 protected:
  // Hooks for the display: called after each change while Redraw is on. While
  // it is off nothing is called and gridReset() follows when it comes back on.
  virtual void gridReset() {}
  virtual void gridRowsInserted(int /*first*/, int /*count*/) {}
  virtual void gridRowsRemoved(int /*first*/, int /*count*/) {}
  virtual void gridCellsChanged(int /*row1*/, int /*col1*/, int /*row2*/, int /*col2*/) {}
  virtual void gridRowLayoutChanged(int /*row*/) {}
  virtual void gridColLayoutChanged(int /*col*/) {}
  virtual void gridCurrentChanged() {}
  virtual void gridEditStarted() {}
  virtual void gridEditTextChanged() {}
  virtual void gridEditEnded() {}

  // Moves the current cell and raises the change events (user moves too).
  void moveTo(int row, int col, int rowSel = -1, int colSel = -1);
  void setMouseCell(int row, int col) {
    mouseRow_ = row;
    mouseCol_ = col;
  }
  void setFontInternal(const QFont& font);
  // The editor's own typing: kept without echoing it back to the editor.
  void editorTextChanged(const QString& text) {
    if (editing_) editText_ = text;
  }
  bool redrawOn() const { return redraw_; }

 private:
  struct CellStyle {
    quint32 fore = 0;
    quint32 back = 0;
    qint8 align = -1;
    quint8 set = 0;  // bit 0 fore, bit 1 back
  };
  struct GridRow {
    QStringList cells;  // may be shorter than Cols: the rest is empty
    QVariant data;
    int heightPx = -1;  // -1: default height
    bool hidden = false;
    bool selected = false;
    std::unique_ptr<std::vector<CellStyle>> style;  // only rows that have one
  };
  struct GridCol {
    int widthPx = -1;  // -1: default width
    bool hidden = false;
    qint8 align = flexAlignGeneral;
    qint8 fixedAlign = -1;
    int dataType = 0;
    QString format;
    QString key;
    QString comboList;
  };
  friend struct GridFile;

  bool validRow(int r) const { return r >= 0 && r < Rows(); }
  bool validCol(int c) const { return c >= 0 && c < Cols(); }
  const CellStyle* styleAt(int r, int c) const;
  CellStyle& styleFor(int r, int c);
  void sortRows(int row1, int row2, int col1, int col2, int order);
  void clampCurrent();
  void endEditIfGone();
  QChar columnSeparator() const;
  // Notification helpers: forward to the hooks unless Redraw is off.
  void notifyReset();
  void notifyCells(int r1, int c1, int r2, int c2);
  void notifyRowLayout(int r);
  void notifyColLayout(int c);
  void notifyCurrent();

  std::vector<GridRow> rows_;
  std::vector<GridCol> cols_;
  int fixedRows_ = 1;
  int fixedCols_ = 0;
  int row_ = -1;
  int col_ = -1;
  int rowSel_ = -1;
  int colSel_ = -1;
  int topRow_ = 0;
  int mouseRow_ = -1;
  int mouseCol_ = -1;
  int editable_ = flexEDNone;
  int selectionMode_ = flexSelectionFree;
  int explorerBar_ = flexExNone;
  int lastSortCol_ = -1;
  int lastSortOrder_ = flexSortNone;
  int rowColDepth_ = 0;
  bool redraw_ = true;
  bool redrawPending_ = false;
  QFont font_;
  QString clipSeparators_;
  QString formatString_;

  bool editing_ = false;
  bool validating_ = false;
  int editRow_ = -1;
  int editCol_ = -1;
  QString editText_;
};
