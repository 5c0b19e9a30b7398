#pragma once
// FlexGrid: the grid the windows fill, read and edit. The model works without
// a display (loaders, printing and tests use it as it is); FlexGridControl
// (grid_widget.h) puts it on a form, over the very same data.
//
// Members read and assign like the window runtime's properties:
//   fg.Rows = fg.FixedRows();  fg.TextMatrix(r, 3) = "TAX";  QString t = fg.TextMatrix(r, 3);
//   fg.RowData(r) = 9;  int state = fg.RowData(r)().toInt();
//   fg.Cell(flexcpForeColor, r, fg.FixedCols(), r, fg.Cols() - 1) = vbRed;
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
// - An edit opens only when Editable is not 0 and the cell is neither fixed nor
//   hidden. BeforeEdit(Row, Col, Cancel) comes first and may refuse;
//   StartEdit(Row, Col, Cancel) follows once the editor holds its text.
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
#include <memory>
#include <type_traits>
#include <vector>

#include "platform/forms_base.h"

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

class FlexGrid;

// One cell of TextMatrix(r, c), read by conversion or (), set by assignment.
class GridTextRef {
 public:
  GridTextRef(FlexGrid* grid, int row, int col) : g_(grid), row_(row), col_(col) {}
  operator QString() const;
  QString operator()() const;
  const GridTextRef& operator=(const QString& text) const;
  const GridTextRef& operator=(const GridTextRef& other) const { return *this = other(); }
  template <class U>
  bool operator==(const U& value) const {
    return (*this)() == value;
  }

 private:
  FlexGrid* g_;
  int row_, col_;
};

// A cell setting over a range, Cell(flexcpForeColor, r1, c1, r2, c2) = 255.
class GridCellRef {
 public:
  GridCellRef(FlexGrid* grid, int setting, int r1, int c1, int r2, int c2)
      : g_(grid), setting_(setting), r1_(r1), c1_(c1), r2_(r2), c2_(c2) {}
  operator QVariant() const;
  QVariant operator()() const;  // the value of the first cell
  const GridCellRef& operator=(const QVariant& value) const;
  // Colours come as long or int constants; text as literals.
  template <class T>
    requires(std::is_integral_v<T> || std::is_convertible_v<T, QString>)
  const GridCellRef& operator=(const T& value) const {
    if constexpr (std::is_integral_v<T>) return *this = QVariant(qlonglong(value));
    else return *this = QVariant(QString(value));
  }
  template <class U>
  bool operator==(const U& value) const {
    if constexpr (std::is_integral_v<U>) return (*this)().toLongLong() == qlonglong(value);
    else return (*this)() == QVariant(value);
  }

 private:
  FlexGrid* g_;
  int setting_, r1_, c1_, r2_, c2_;
};

class FlexGrid {
 public:
  FlexGrid();
  virtual ~FlexGrid();
  FlexGrid(const FlexGrid&) = delete;
  FlexGrid& operator=(const FlexGrid&) = delete;

  // ---- size
  Prop<FlexGrid, int> Rows{this, &FlexGrid::getRows, &FlexGrid::setRows};
  Prop<FlexGrid, int> Cols{this, &FlexGrid::getCols, &FlexGrid::setCols};
  Prop<FlexGrid, int> FixedRows{this, &FlexGrid::getFixedRows, &FlexGrid::setFixedRows};
  Prop<FlexGrid, int> FixedCols{this, &FlexGrid::getFixedCols, &FlexGrid::setFixedCols};

  // ---- cells
  GridTextRef TextMatrix(int row, int col) { return GridTextRef(this, row, col); }
  QString TextMatrix(int row, int col) const { return getTextMatrix(row, col); }
  // The current cell's text.
  Prop<FlexGrid, QString> Text{this, &FlexGrid::getText, &FlexGrid::setText};
  // Captions of row 0 joined by "|", each optionally led by "<" (left),
  // "^" (centre) or ">" (right), which sets the column's alignment. Sets Cols.
  Prop<FlexGrid, QString> FormatString{this, &FlexGrid::getFormatString, &FlexGrid::setFormatString};
  // Cell settings over a range: flexcpText (text), flexcpForeColor and
  // flexcpBackColor (BGR), flexcpAlignment (flexAlign*). Read: the first cell.
  GridCellRef Cell(int setting, int row1, int col1, int row2 = -1, int col2 = -1) {
    return GridCellRef(this, setting, row1, col1, row2 < 0 ? row1 : row2, col2 < 0 ? col1 : col2);
  }
  QVariant Cell(int setting, int row, int col) const { return getCell(setting, row, col); }
  // Empties every cell (text, colours, alignment); rows, columns and row data stay.
  void Clear();

  // ---- rows
  IndexedRef<FlexGrid, QVariant> RowData(int row) {
    return {this, row, &FlexGrid::getRowData, &FlexGrid::setRowData};
  }
  QVariant RowData(int row) const { return getRowData(row); }
  // Twips; -1 sets the default height back.
  IndexedRef<FlexGrid, int> RowHeight(int row) {
    return {this, row, &FlexGrid::getRowHeight, &FlexGrid::setRowHeight};
  }
  int RowHeight(int row) const { return getRowHeight(row); }
  IndexedRef<FlexGrid, bool> RowHidden(int row) {
    return {this, row, &FlexGrid::getRowHidden, &FlexGrid::setRowHidden};
  }
  bool RowHidden(int row) const { return getRowHidden(row); }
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
  // Twips; -1 sets the default width back.
  IndexedRef<FlexGrid, int> ColWidth(int col) {
    return {this, col, &FlexGrid::getColWidth, &FlexGrid::setColWidth};
  }
  int ColWidth(int col) const { return getColWidth(col); }
  IndexedRef<FlexGrid, bool> ColHidden(int col) {
    return {this, col, &FlexGrid::getColHidden, &FlexGrid::setColHidden};
  }
  bool ColHidden(int col) const { return getColHidden(col); }
  IndexedRef<FlexGrid, int> ColAlignment(int col) {
    return {this, col, &FlexGrid::getColAlignment, &FlexGrid::setColAlignment};
  }
  int ColAlignment(int col) const { return getColAlignment(col); }
  // Alignment of the column's fixed cells; until set, the column's own.
  IndexedRef<FlexGrid, int> FixedAlignment(int col) {
    return {this, col, &FlexGrid::getFixedAlignment, &FlexGrid::setFixedAlignment};
  }
  int FixedAlignment(int col) const { return getFixedAlignment(col); }
  // A number format ("#,##0.00") for the numbers shown outside the fixed rows;
  // the cells keep their text.
  IndexedRef<FlexGrid, QString> ColFormat(int col) {
    return {this, col, &FlexGrid::getColFormat, &FlexGrid::setColFormat};
  }
  QString ColFormat(int col) const { return getColFormat(col); }
  IndexedRef<FlexGrid, int> ColDataType(int col) {
    return {this, col, &FlexGrid::getColDataType, &FlexGrid::setColDataType};
  }
  int ColDataType(int col) const { return getColDataType(col); }
  IndexedRef<FlexGrid, QString> ColKey(int col) {
    return {this, col, &FlexGrid::getColKey, &FlexGrid::setColKey};
  }
  QString ColKey(int col) const { return getColKey(col); }
  // The list that Alt+Down drops in the column's cells: items joined by "|".
  IndexedRef<FlexGrid, QString> ColComboList(int col) {
    return {this, col, &FlexGrid::getColComboList, &FlexGrid::setColComboList};
  }
  QString ColComboList(int col) const { return getColComboList(col); }
  // Fits the widths of columns col1..col2 (col2 < 0: col1 alone) to their texts.
  void AutoSize(int col1, int col2 = -1);

  // ---- current cell and selection
  Prop<FlexGrid, int> Row{this, &FlexGrid::getRow, &FlexGrid::setRow};
  Prop<FlexGrid, int> Col{this, &FlexGrid::getCol, &FlexGrid::setCol};
  ReadOnlyProp<FlexGrid, int> RowSel{this, &FlexGrid::getRowSel};
  ReadOnlyProp<FlexGrid, int> ColSel{this, &FlexGrid::getColSel};
  // Current cell (row1, col1) and the selected range up to (row2, col2).
  void Select(int row1, int col1, int row2 = -1, int col2 = -1);
  Prop<FlexGrid, int> SelectionMode{this, &FlexGrid::getSelectionMode, &FlexGrid::setSelectionMode};
  // In list-box mode each row's own mark; otherwise whether the row lies in
  // the selected range.
  IndexedRef<FlexGrid, bool> IsSelected(int row) {
    return {this, row, &FlexGrid::getIsSelected, &FlexGrid::setIsSelected};
  }
  bool IsSelected(int row) const { return getIsSelected(row); }
  // Assigning an order sorts the selected rows by the selected columns.
  Prop<FlexGrid, int> Sort{this, &FlexGrid::getSort, &FlexGrid::setSort};
  Prop<FlexGrid, int> ExplorerBar{this, &FlexGrid::getExplorerBar, &FlexGrid::setExplorerBar};
  // A click on the caption of col: BeforeSort (which may set the order to
  // flexSortNone), the sort of all non-fixed rows, AfterSort. Ascending
  // first, then alternating for the same column.
  void CaptionSort(int col);

  // ---- scrolling (a shown grid answers from its view)
  Prop<FlexGrid, int> TopRow{this, &FlexGrid::getTopRow, &FlexGrid::setTopRow};
  ReadOnlyProp<FlexGrid, int> BottomRow{this, &FlexGrid::getBottomRow};
  bool RowIsVisible(int row) const { return rowIsVisible(row); }
  void ShowCell(int row, int col) { showCell(row, col); }
  // The cell under the mouse; the caption row is 0, -1 outside the cells.
  ReadOnlyProp<FlexGrid, int> MouseRow{this, &FlexGrid::getMouseRow};
  ReadOnlyProp<FlexGrid, int> MouseCol{this, &FlexGrid::getMouseCol};

  // ---- behaviour
  Prop<FlexGrid, int> Editable{this, &FlexGrid::getEditable, &FlexGrid::setEditable};
  // 0 holds the display back (loading many rows); 1 shows every change.
  Prop<FlexGrid, int> Redraw{this, &FlexGrid::getRedraw, &FlexGrid::setRedraw};
  // Column and row separator characters for AddItem; empty for Tab and CR.
  Prop<FlexGrid, QString> ClipSeparators{this, &FlexGrid::getClipSeparators,
                                         &FlexGrid::setClipSeparators};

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
  // The editor's text while an edit is open; ValidateEdit may change it.
  Prop<FlexGrid, QString> EditText{this, &FlexGrid::getEditText, &FlexGrid::setEditText};
  // Opens the editor on the current cell (BeforeEdit, StartEdit). typed, when
  // given, replaces the cell's text in the editor (the key that opened it).
  bool EditCell(const QString* typed = nullptr);
  // Commits the open edit (ValidateEdit, the cell, AfterEdit). True when the
  // editor closed (or none was open); false when it stays open.
  bool commitEdit();
  // Abandons the open edit.
  void cancelEdit();
  bool editing() const { return editing_; }
  bool validating() const { return validating_; }
  int editRow() const { return editRow_; }
  int editCol() const { return editCol_; }

  // ---- events
  Event<int, int, bool&> BeforeEdit;    // Row, Col, Cancel
  Event<int, int, bool&> StartEdit;     // Row, Col, Cancel
  Event<int, int, bool&> ValidateEdit;  // Row, Col, Cancel
  Event<int, int> AfterEdit;            // Row, Col
  Event<> RowColChange;
  Event<int, int, int, int> AfterRowColChange;  // OldRow, OldCol, NewRow, NewCol
  Event<int, int&> BeforeSort;                  // Col, Order
  Event<int, int> AfterSort;                    // Col, Order

  // ---- for the display and for printing
  // The text as shown: ColFormat applied to numbers outside the fixed rows.
  QString displayText(int row, int col) const;
  // Effective alignment of a cell (cell setting, fixed or column alignment),
  // with flexAlignGeneral resolved by the text.
  int cellAlignment(int row, int col) const;
  bool hasCellColour(int setting, int row, int col) const;
  bool isFixedCell(int row, int col) const { return row < fixedRows_ || col < fixedCols_; }
  int defaultRowHeightTwips() const;
  int defaultColWidthTwips() const;
  // Sizes in pixels; -1 for the default.
  int rowHeightPx(int row) const { return validRow(row) ? rows_[size_t(row)].heightPx : -1; }
  int colWidthPx(int col) const { return validCol(col) ? cols_[size_t(col)].widthPx : -1; }
  int defaultRowHeightPx() const;
  int defaultColWidthPx() const;
  // The font the grid measures and shows its texts in: a shown grid's own,
  // else the one set here (the application's by default).
  virtual QFont gridFont() const { return font_; }
  void setGridFont(const QFont& font);

 protected:
  // Called before every outside access: a grid on a window loads the window.
  virtual void touch() const {}
  // Back to a new grid's state (rows, columns, cells, settings); the event
  // handlers stay.
  void resetGrid();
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
  virtual void gridRedrawChanged(bool /*on*/) {}
  // Scrolling, for a display to answer; the model alone counts every row as
  // in view.
  virtual int topRow() const;
  virtual void scrollTopRow(int row);
  virtual int bottomRow() const;
  virtual bool rowIsVisible(int row) const;
  virtual void showCell(int row, int col);
  int modelTopRow() const;

  // Moves the current cell and raises the change events (user moves too).
  void moveTo(int row, int col, int rowSel = -1, int colSel = -1);
  void setMouseCell(int row, int col) {
    mouseRow_ = row;
    mouseCol_ = col;
  }
  // The editor's own typing: kept without echoing it back to the editor.
  void editorTextChanged(const QString& text) {
    if (editing_) editText_ = text;
  }

 private:
  friend class GridTextRef;
  friend class GridCellRef;
  friend class GridView;
  friend struct GridFile;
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

  int rowCount() const { return int(rows_.size()); }
  int colCount() const { return int(cols_.size()); }
  bool validRow(int r) const { return r >= 0 && r < rowCount(); }
  bool validCol(int c) const { return c >= 0 && c < colCount(); }

  int getRows() const;
  void setRows(const int& n);
  int getCols() const;
  void setCols(const int& n);
  int getFixedRows() const;
  void setFixedRows(const int& n);
  int getFixedCols() const;
  void setFixedCols(const int& n);
  QString getTextMatrix(int row, int col) const;
  void setTextMatrix(int row, int col, const QString& text);
  QString getText() const;
  void setText(const QString& text);
  QString getFormatString() const;
  void setFormatString(const QString& format);
  QVariant getCell(int setting, int row, int col) const;
  void setCell(int setting, int row1, int col1, int row2, int col2, const QVariant& value);
  QVariant getRowData(int row) const;
  void setRowData(int row, const QVariant& value);
  int getRowHeight(int row) const;
  void setRowHeight(int row, const int& twips);
  bool getRowHidden(int row) const;
  void setRowHidden(int row, const bool& hidden);
  int getColWidth(int col) const;
  void setColWidth(int col, const int& twips);
  bool getColHidden(int col) const;
  void setColHidden(int col, const bool& hidden);
  int getColAlignment(int col) const;
  void setColAlignment(int col, const int& alignment);
  int getFixedAlignment(int col) const;
  void setFixedAlignment(int col, const int& alignment);
  QString getColFormat(int col) const;
  void setColFormat(int col, const QString& format);
  int getColDataType(int col) const;
  void setColDataType(int col, const int& type);
  QString getColKey(int col) const;
  void setColKey(int col, const QString& key);
  QString getColComboList(int col) const;
  void setColComboList(int col, const QString& list);
  int getRow() const;
  void setRow(const int& row);
  int getCol() const;
  void setCol(const int& col);
  int getRowSel() const;
  int getColSel() const;
  int getSelectionMode() const;
  void setSelectionMode(const int& mode);
  bool getIsSelected(int row) const;
  void setIsSelected(int row, const bool& selected);
  int getSort() const;
  void setSort(const int& order);
  int getExplorerBar() const;
  void setExplorerBar(const int& mode);
  int getTopRow() const;
  void setTopRow(const int& row);
  int getBottomRow() const;
  int getMouseRow() const;
  int getMouseCol() const;
  int getEditable() const;
  void setEditable(const int& mode);
  int getRedraw() const;
  void setRedraw(const int& redraw);
  QString getClipSeparators() const;
  void setClipSeparators(const QString& separators);
  QString getEditText() const;
  void setEditText(const QString& text);

  const CellStyle* styleAt(int r, int c) const;
  CellStyle& styleFor(int r, int c);
  QString cellText(int r, int c) const;
  void writeCell(int r, int c, const QString& text);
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
