/*
 * Keeps a grid's texts, styles and layout in two vectors, one entry per row and one per column,
 * and serves the property reads and writes on them without needing a display. A typical setter
 * calls touch(), checks its indexes, changes the vectors and ends in a notify helper, which calls
 * a display hook or, while redraw is off, only marks that a reset is due. The current cell, the
 * selection and the open edit are plain indexes into those vectors, so code that shrinks or shifts
 * the rows has to adjust them before it notifies. Moves of the current cell go through moveTo,
 * which raises the change events; the index corrections do not.
 */
#include "platform/grid.h"

#include <QFontMetrics>
#include <QHash>
#include <QSet>
#include <QGuiApplication>
#include <algorithm>
#include <array>

#include "platform/forms_screen.h"
#include "platform/vb.h"

namespace {

// Nested current-cell changes beyond this depth still move the cell but raise
// nothing, so two handlers that keep moving each other cannot overflow.
constexpr int kMaxRowColDepth = 32;

// Room around a cell's text, in pixels, for AutoSize and row heights. A
// shown cell loses its grid line and the style's text margins (3 pixels a
// side), and a text a pixel wider than what is left is cut short.
constexpr int kCellPaddingPx = 8;
constexpr int kRowPaddingPx = 6;
constexpr int kDefaultColWidthPx = 64;

// value is only meaningful when this returns true, since a blank or non-numeric text leaves before
// it is set. Callers therefore test the result before they read the number.
bool isNumber(const QString& text, double& value) {
  if (text.trimmed().isEmpty() || !vb::IsNumeric(text)) return false;
  bool ok = false;
  value = vb::CDbl(text, &ok);
  return ok;
}

}  // namespace

// ---------------------------------------------------------------- references

GridTextRef::operator QString() const { return (*this)(); }

QString GridTextRef::operator()() const {
  g_->touch();
  return g_->cellText(row_, col_);
}

// The assignment is const because it changes the grid behind the pointer, not the reference, so it
// works on the temporary that TextMatrix(r, c) returns.
const GridTextRef& GridTextRef::operator=(const QString& text) const {
  g_->setTextMatrix(row_, col_, text);
  return *this;
}

GridCellRef::operator QVariant() const { return (*this)(); }

QVariant GridCellRef::operator()() const { return g_->getCell(setting_, r1_, c1_); }

// Writes the whole range, while reading the same reference gives only its first cell.
const GridCellRef& GridCellRef::operator=(const QVariant& value) const {
  g_->setCell(setting_, r1_, c1_, r2_, c2_, value);
  return *this;
}

// ---------------------------------------------------------------- life

FlexGrid::FlexGrid() {
  // The model can also run under a plain core application or with none at all, where there is no
  // application font to ask for; font_ then stays a default QFont.
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) font_ = QGuiApplication::font();
  // One row and one column match the initial fixedRows_ of 1: a new grid is a lone caption row
  // without data rows.
  rows_.resize(1);
  cols_.resize(1);
}

FlexGrid::~FlexGrid() = default;

// Calls no hook, so the caller has to tell the display. font_ stays, and so does rowColDepth_,
// because a reset made inside a change handler returns into a moveTo that still has to count its
// level down.
void FlexGrid::resetGrid() {
  // Cleared before resizing, because resize(1) alone would keep the first row and column with
  // their old contents.
  rows_.clear();
  cols_.clear();
  rows_.resize(1);
  cols_.resize(1);
  fixedRows_ = 1;
  fixedCols_ = 0;
  row_ = col_ = rowSel_ = colSel_ = -1;
  topRow_ = 0;
  mouseRow_ = mouseCol_ = -1;
  editable_ = flexEDNone;
  selectionMode_ = flexSelectionFree;
  explorerBar_ = flexExNone;
  lastSortCol_ = -1;
  lastSortOrder_ = flexSortNone;
  redraw_ = true;
  redrawPending_ = false;
  clipSeparators_.clear();
  formatString_.clear();
  editing_ = validating_ = false;
  editRow_ = editCol_ = -1;
  editText_.clear();
}

// ---------------------------------------------------------------- size

int FlexGrid::getRows() const {
  touch();
  return rowCount();
}

void FlexGrid::setRows(const int& n) {
  touch();
  if (n < 0 || n == rowCount()) return;
  const int old = rowCount();
  if (n > old) {
    rows_.resize(size_t(n));
    if (redraw_) gridRowsInserted(old, n - old);
    else redrawPending_ = true;
    return;
  }
  // With Rows going from 10 to 5, rows 5 to 9 are destroyed here with their data and styles; a
  // current row of 7 then becomes -1 in clampCurrent, without a change event.
  rows_.erase(rows_.begin() + n, rows_.end());
  const bool fixedChanged = fixedRows_ > n;
  if (fixedChanged) fixedRows_ = n;
  endEditIfGone();
  clampCurrent();
  if (fixedChanged) notifyReset();  // the caption row may have gone too
  else if (redraw_) gridRowsRemoved(n, old - n);
  else redrawPending_ = true;
}

int FlexGrid::getCols() const {
  touch();
  return colCount();
}

void FlexGrid::setCols(const int& n) {
  touch();
  if (n < 0 || n == colCount()) return;
  if (n < colCount()) {
    // The stored cells and styles are cut as well as cols_. Otherwise widening the grid again
    // later would bring the old texts back into the new columns.
    for (GridRow& r : rows_) {
      if (r.cells.size() > n) r.cells.resize(n);
      if (r.style && int(r.style->size()) > n) r.style->resize(size_t(n));
    }
    if (fixedCols_ > n) fixedCols_ = n;
  }
  cols_.resize(size_t(n));
  endEditIfGone();
  clampCurrent();
  notifyReset();
}

int FlexGrid::getFixedRows() const {
  touch();
  return fixedRows_;
}

void FlexGrid::setFixedRows(const int& n) {
  touch();
  if (n < 0 || n == fixedRows_) return;
  // Grows the rows before fixedRows_ is set, so that the fixed count does not exceed the total
  // even while setRows notifies the display.
  if (n > rowCount()) setRows(n);
  fixedRows_ = n;
  endEditIfGone();
  notifyReset();
}

int FlexGrid::getFixedCols() const {
  touch();
  return fixedCols_;
}

void FlexGrid::setFixedCols(const int& n) {
  touch();
  if (n < 0 || n == fixedCols_) return;
  if (n > colCount()) setCols(n);
  fixedCols_ = n;
  endEditIfGone();
  notifyReset();
}

// ---------------------------------------------------------------- cells

QString FlexGrid::cellText(int r, int c) const {
  if (!validRow(r) || !validCol(c)) return QString();
  const QStringList& cells = rows_[size_t(r)].cells;
  // A row stores its cells only as far as needed; a column past the stored end is a valid, empty
  // cell.
  return c < cells.size() ? cells[c] : QString();
}

void FlexGrid::writeCell(int r, int c, const QString& text) {
  if (!validRow(r) || !validCol(c)) return;
  QStringList& cells = rows_[size_t(r)].cells;
  if (c >= cells.size()) {
    // An empty text past the stored end already reads as empty, so the row is not lengthened for
    // it. Writing "x" to column 4 of a row with 2 stored cells lengthens it to 5, leaving columns
    // 2 and 3 empty.
    if (text.isEmpty()) return;
    cells.resize(c + 1);
  }
  cells[c] = text;
}

QString FlexGrid::getTextMatrix(int row, int col) const {
  touch();
  return cellText(row, col);
}

void FlexGrid::setTextMatrix(int row, int col, const QString& text) {
  touch();
  if (!validRow(row) || !validCol(col)) return;
  writeCell(row, col, text);
  notifyCells(row, col, row, col);
}

QString FlexGrid::getText() const {
  touch();
  return cellText(row_, col_);
}

// With no current cell the indexes are -1, and setTextMatrix ignores the write.
void FlexGrid::setText(const QString& text) { setTextMatrix(row_, col_, text); }

void FlexGrid::Clear() {
  touch();
  for (GridRow& r : rows_) {
    r.cells.clear();
    r.style.reset();
  }
  // Without rows or columns the range would end at -1, so the display is not called.
  if (rowCount() > 0 && colCount() > 0) notifyCells(0, 0, rowCount() - 1, colCount() - 1);
}

QString FlexGrid::getFormatString() const {
  touch();
  return formatString_;
}

// Takes "<Code|Qty|>Price" as three columns: Code left, Price right, and Qty with whatever
// alignment its column has already, since a caption without a mark changes none. An empty format
// still splits into one empty part and gives one column.
void FlexGrid::setFormatString(const QString& format) {
  touch();
  formatString_ = format;
  const QStringList parts = format.split(QLatin1Char('|'));
  setCols(int(parts.size()));
  // Row 0 must exist before the captions are written, because writeCell ignores a missing row.
  if (rowCount() == 0) setRows(1);
  for (int c = 0; c < int(parts.size()); ++c) {
    QString caption = parts[c];
    int align = -1;
    if (caption.startsWith(QLatin1Char('<'))) align = flexAlignLeftCenter;
    else if (caption.startsWith(QLatin1Char('^'))) align = flexAlignCenterCenter;
    else if (caption.startsWith(QLatin1Char('>'))) align = flexAlignRightCenter;
    if (align >= 0) {
      cols_[size_t(c)].align = qint8(align);
      // Removes only the one leading mark; a second one would stay as part of the caption.
      caption.remove(0, 1);
    }
    writeCell(0, c, caption);
  }
  notifyReset();
}

// Gives nullptr when the cell has no stored style. The pointer leads into the row's style vector,
// so it must not be kept across a call that can resize or drop that vector.
const FlexGrid::CellStyle* FlexGrid::styleAt(int r, int c) const {
  if (!validRow(r) || !validCol(c)) return nullptr;
  const auto& style = rows_[size_t(r)].style;
  if (!style || c >= int(style->size())) return nullptr;
  return &(*style)[size_t(c)];
}

// Needs a valid row and column, which setCell ensures by clamping its range. The style vector is
// created on first use, so rows that were never styled carry only a null pointer.
FlexGrid::CellStyle& FlexGrid::styleFor(int r, int c) {
  auto& style = rows_[size_t(r)].style;
  if (!style) style = std::make_unique<std::vector<CellStyle>>();
  // The vector can be shorter than the grid when columns were added after it was made; it is
  // brought to the full column count at once, not cell by cell.
  if (c >= int(style->size())) style->resize(size_t(colCount()));
  return (*style)[size_t(c)];
}

bool FlexGrid::hasCellColour(int setting, int row, int col) const {
  const CellStyle* s = styleAt(row, col);
  if (!s) return false;
  // The bits in set tell a colour that was assigned from one that was not. The value alone cannot,
  // since 0 is a colour too.
  if (setting == flexcpForeColor) return s->set & 1;
  if (setting == flexcpBackColor) return s->set & 2;
  return false;
}

QVariant FlexGrid::getCell(int setting, int row, int col) const {
  touch();
  const CellStyle* s = styleAt(row, col);
  switch (setting) {
    case flexcpText:
      return cellText(row, col);
    case flexcpForeColor:
      // Where long has 32 bits, a stored 0x80000008 comes back as -2147483640; setCell turns that
      // into the same 32 bits again, so a colour can be copied from cell to cell.
      if (s && (s->set & 1)) return QVariant::fromValue(long(s->fore));
      return QVariant::fromValue(isFixedCell(row, col) ? vbButtonText : vbWindowText);
    case flexcpBackColor:
      if (s && (s->set & 2)) return QVariant::fromValue(long(s->back));
      return QVariant::fromValue(isFixedCell(row, col) ? vbButtonFace : vbWindowBackground);
    case flexcpAlignment:
      if (s && s->align >= 0) return int(s->align);
      if (!validCol(col)) return flexAlignGeneral;
      // Lookup order is the cell's own setting, then for fixed cells the fixed alignment, which
      // itself falls back to the column's.
      return isFixedCell(row, col) ? getFixedAlignment(col) : getColAlignment(col);
    default:
      return QVariant();
  }
}

void FlexGrid::setCell(int setting, int row1, int col1, int row2, int col2, const QVariant& value) {
  touch();
  // Puts the corners in order and cuts the range to the grid. Rows 3 to -1 become 0 to 3, while
  // the single row -1 gives r1 = 0 and r2 = -1, an empty range that writes nothing.
  const int r1 = std::max(0, std::min(row1, row2)), r2 = std::min(rowCount() - 1, std::max(row1, row2));
  const int c1 = std::max(0, std::min(col1, col2)), c2 = std::min(colCount() - 1, std::max(col1, col2));
  if (r1 > r2 || c1 > c2) return;
  if (setting == flexcpText) {
    const QString text = value.toString();
    for (int r = r1; r <= r2; ++r)
      for (int c = c1; c <= c2; ++c) writeCell(r, c, text);
    notifyCells(r1, c1, r2, c2);
    return;
  }
  // Unknown settings leave before the loop, because styleFor would allocate styles for the range
  // just by being called.
  if (setting != flexcpForeColor && setting != flexcpBackColor && setting != flexcpAlignment) return;
  // Colours are 32-bit OLE values; a negative long holding a system colour is the same value.
  const quint32 colour = quint32(value.toLongLong());
  for (int r = r1; r <= r2; ++r) {
    for (int c = c1; c <= c2; ++c) {
      CellStyle& s = styleFor(r, c);
      if (setting == flexcpForeColor) {
        s.fore = colour;
        s.set |= 1;
      } else if (setting == flexcpBackColor) {
        s.back = colour;
        s.set |= 2;
      } else {
        const int a = value.toInt();
        // A value outside 0 to 9 stores -1, which hands the cell back to the alignment of its
        // column.
        s.align = qint8(a >= 0 && a <= flexAlignGeneral ? a : -1);
      }
    }
  }
  notifyCells(r1, c1, r2, c2);
}

QString FlexGrid::displayText(int row, int col) const {
  const QString text = cellText(row, col);
  // An index out of range gives an empty text and leaves here, so cols_ below is indexed only with
  // a valid column.
  if (text.isEmpty() || isFixedCell(row, col)) return text;
  const QString& format = cols_[size_t(col)].format;
  double value;
  // Text that is not a number is shown as it is, even in a formatted column: under "#,##0.00" a
  // cell "1234.5" shows as 1,234.50 and a cell "n/a" stays n/a.
  if (format.isEmpty() || !isNumber(text, value)) return text;
  return vb::Format(value, format);
}

int FlexGrid::cellAlignment(int row, int col) const {
  int a = getCell(flexcpAlignment, row, col).toInt();
  if (a == flexAlignGeneral) {
    double v;
    // Decided by the stored text, not by the formatted one, whose separators or signs could hide
    // that it is a number. Empty cells and captions go left.
    a = (!isFixedCell(row, col) && isNumber(cellText(row, col), v)) ? flexAlignRightCenter
                                                                    : flexAlignLeftCenter;
  }
  return a;
}

// ---------------------------------------------------------------- rows

QVariant FlexGrid::getRowData(int row) const {
  touch();
  return validRow(row) ? rows_[size_t(row)].data : QVariant();
}

void FlexGrid::setRowData(int row, const QVariant& value) {
  touch();
  // Row data is not displayed, so no hook is called.
  if (validRow(row)) rows_[size_t(row)].data = value;
}

int FlexGrid::defaultRowHeightPx() const {
  // Follows the font, so rows left at the default height change with it, whereas rows with a
  // height of their own keep their pixels.
  return QFontMetrics(gridFont()).height() + kRowPaddingPx;
}

int FlexGrid::defaultColWidthPx() const { return kDefaultColWidthPx; }

int FlexGrid::defaultRowHeightTwips() const { return int(PixelsToTwipsY(defaultRowHeightPx()) + 0.5); }

int FlexGrid::defaultColWidthTwips() const { return int(PixelsToTwipsX(defaultColWidthPx()) + 0.5); }

int FlexGrid::getRowHeight(int row) const {
  touch();
  if (!validRow(row)) return 0;
  const int px = rows_[size_t(row)].heightPx;
  // At 15 twips per pixel a height set to 310 is kept as 20 pixels and reads back as 300. The 0.5
  // rounds to the nearest twip when the conversion is not exact.
  return px < 0 ? defaultRowHeightTwips() : int(PixelsToTwipsY(px) + 0.5);
}

void FlexGrid::setRowHeight(int row, const int& twips) {
  touch();
  if (!validRow(row)) return;
  // Whole pixels, cut down: a row of 1 twip is 0 pixels high and reads back 0.
  rows_[size_t(row)].heightPx = twips < 0 ? -1 : int(twips / TwipsPerPixelY());
  notifyRowLayout(row);
}

bool FlexGrid::getRowHidden(int row) const {
  touch();
  return validRow(row) && rows_[size_t(row)].hidden;
}

void FlexGrid::setRowHidden(int row, const bool& hidden) {
  touch();
  if (!validRow(row) || rows_[size_t(row)].hidden == hidden) return;
  rows_[size_t(row)].hidden = hidden;
  notifyRowLayout(row);
}

QChar FlexGrid::columnSeparator() const {
  // Only the first character of the setting is used when splitting cells.
  return clipSeparators_.isEmpty() ? QChar(u'\t') : clipSeparators_[0];
}

void FlexGrid::AddItem(const QString& text, int row) {
  touch();
  AddItem(text.split(columnSeparator()), row);
}

void FlexGrid::AddItem(QStringList cells, int row) {
  touch();
  // Cells beyond the last column are dropped, then trailing empty ones, since a short row reads
  // the same. In a grid of 3 columns "a", "b", "", "d" is stored as just "a", "b".
  if (cells.size() > colCount()) cells.resize(colCount());
  while (!cells.isEmpty() && cells.constLast().isEmpty()) cells.removeLast();
  cells.squeeze();
  // Any position outside the grid means the end, so the value is 0 or more from here on and the
  // shifts below leave an index of -1 alone.
  if (row < 0 || row > rowCount()) row = rowCount();
  GridRow r;
  r.cells = std::move(cells);
  rows_.insert(rows_.begin() + row, std::move(r));
  // The current cell and the open editor stay on the rows they were on.
  if (row_ >= row) ++row_;
  if (rowSel_ >= row) ++rowSel_;
  if (editing_ && editRow_ >= row) ++editRow_;
  if (redraw_) gridRowsInserted(row, 1);
  else redrawPending_ = true;
}

void FlexGrid::RemoveItem(int row) {
  touch();
  // When there is no current row either, row stays -1 and the next check refuses it.
  if (row < 0) row = row_;
  if (!validRow(row) || row < fixedRows_) return;
  rows_.erase(rows_.begin() + row);
  // Removing row 2 while row 3 is current makes the current row 2, which is still the same record.
  // If the current row itself goes, the number stays and now names the row that followed.
  if (row_ > row) --row_;
  else if (row_ == row && row_ >= rowCount()) row_ = -1;  // the last row went: none current
  // The selection shrinks to the current row, because its other end may have been removed or
  // shifted.
  rowSel_ = row_;
  if (editing_) {
    // The row being edited no longer exists, so its edit is abandoned; an edit further down moves
    // up with its row.
    if (editRow_ == row) cancelEdit();
    else if (editRow_ > row) --editRow_;
  }
  if (redraw_) gridRowsRemoved(row, 1);
  else redrawPending_ = true;
}

int FlexGrid::FindRow(const QString& text, int startRow, int col, bool caseSensitive,
                      bool fullMatch) const {
  touch();
  if (!validCol(col)) return -1;
  if (startRow < 0) startRow = fixedRows_;
  const Qt::CaseSensitivity cs = caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
  for (int r = startRow; r < rowCount(); ++r) {
    const QString cell = cellText(r, col);
    // Compares the stored text, not the displayed one: under a column format a cell holding
    // "1234.5" is found by that text and not by "1,234.50".
    if (fullMatch ? cell.compare(text, cs) == 0 : cell.startsWith(text, cs)) return r;
  }
  return -1;
}

// ---------------------------------------------------------------- columns

int FlexGrid::getColWidth(int col) const {
  touch();
  if (!validCol(col)) return 0;
  const int px = cols_[size_t(col)].widthPx;
  return px < 0 ? defaultColWidthTwips() : int(PixelsToTwipsX(px) + 0.5);
}

void FlexGrid::setColWidth(int col, const int& twips) {
  touch();
  if (!validCol(col)) return;
  // The fraction of a pixel is cut off: at 15 twips per pixel a width of 1000 becomes 66 pixels
  // and reads back as 990.
  cols_[size_t(col)].widthPx = twips < 0 ? -1 : int(twips / TwipsPerPixelX());
  notifyColLayout(col);
}

bool FlexGrid::getColHidden(int col) const {
  touch();
  return validCol(col) && cols_[size_t(col)].hidden;
}

void FlexGrid::setColHidden(int col, const bool& hidden) {
  touch();
  if (!validCol(col) || cols_[size_t(col)].hidden == hidden) return;
  cols_[size_t(col)].hidden = hidden;
  notifyColLayout(col);
}

int FlexGrid::getColAlignment(int col) const {
  touch();
  return validCol(col) ? cols_[size_t(col)].align : flexAlignGeneral;
}

void FlexGrid::setColAlignment(int col, const int& alignment) {
  touch();
  if (!validCol(col) || alignment < 0 || alignment > flexAlignGeneral) return;
  cols_[size_t(col)].align = qint8(alignment);
  notifyColLayout(col);
}

int FlexGrid::getFixedAlignment(int col) const {
  touch();
  if (!validCol(col)) return flexAlignGeneral;
  const int a = cols_[size_t(col)].fixedAlign;
  // A fixed alignment of -1 means none was set, so the captions follow later changes of the
  // column's alignment.
  return a < 0 ? cols_[size_t(col)].align : a;
}

void FlexGrid::setFixedAlignment(int col, const int& alignment) {
  touch();
  if (!validCol(col) || alignment < 0 || alignment > flexAlignGeneral) return;
  cols_[size_t(col)].fixedAlign = qint8(alignment);
  notifyColLayout(col);
}

QString FlexGrid::getColFormat(int col) const {
  touch();
  return validCol(col) ? cols_[size_t(col)].format : QString();
}

void FlexGrid::setColFormat(int col, const QString& format) {
  touch();
  if (!validCol(col)) return;
  cols_[size_t(col)].format = format;
  notifyColLayout(col);
}

int FlexGrid::getColDataType(int col) const {
  touch();
  return validCol(col) ? cols_[size_t(col)].dataType : 0;
}

void FlexGrid::setColDataType(int col, const int& type) {
  touch();
  // Only stored for callers to read back; nothing in the model's display text or sorting depends
  // on it, so no hook is called.
  if (validCol(col)) cols_[size_t(col)].dataType = type;
}

QString FlexGrid::getColKey(int col) const {
  touch();
  return validCol(col) ? cols_[size_t(col)].key : QString();
}

void FlexGrid::setColKey(int col, const QString& key) {
  touch();
  if (validCol(col)) cols_[size_t(col)].key = key;
}

QString FlexGrid::getColComboList(int col) const {
  touch();
  return validCol(col) ? cols_[size_t(col)].comboList : QString();
}

void FlexGrid::setColComboList(int col, const QString& list) {
  touch();
  if (validCol(col)) cols_[size_t(col)].comboList = list;
}

void FlexGrid::AutoSize(int col1, int col2) {
  touch();
  if (col2 < 0) col2 = col1;
  if (col1 > col2) std::swap(col1, col2);
  col1 = std::max(col1, 0);
  col2 = std::min(col2, colCount() - 1);
  if (col1 > col2) return;
  const QFont font = gridFont();
  const QFontMetrics fm(font);
  // Texts repeat within a list (dates, names, amounts) and from one shown
  // document to the next (materials, units, users): the width of a text in a
  // font is measured once and kept, up to a bound.
  static QString measuredFont;
  static QHash<QString, int> measured;
  // The widths are shared between grids but hold for one font only. Sizing a grid in another font
  // empties the table, as does growing past 200,000 texts.
  if (measuredFont != font.key() || measured.size() > 200'000) {
    measuredFont = font.key();
    measured.clear();
  }
  auto width = [&](const QString& line) {
    auto it = measured.constFind(line);
    if (it == measured.constEnd()) it = measured.insert(line, fm.horizontalAdvance(line));
    return *it;
  };
  std::vector<int> widest(size_t(col2 - col1 + 1), 0);
  // What a data cell shows follows from its text and its column alone: a
  // text among the column's last few, or one a formatted column has shown
  // already, is not formatted and measured again.
  constexpr size_t kRecent = 4;
  std::vector<std::array<QString, kRecent>> recent(widest.size());
  std::vector<QSet<QString>> formatted(widest.size());
  for (int r = 0; r < rowCount(); ++r) {
    const QStringList& cells = rows_[size_t(r)].cells;
    // Cells past the stored end are empty and cannot widen a column, so short rows end early.
    const int last = std::min(col2, int(cells.size()) - 1);
    for (int c = col1; c <= last; ++c) {
      const QString& cell = cells[c];
      if (cell.isEmpty()) continue;
      const size_t i = size_t(c - col1);
      // Captions stay out of the two shortcuts because they are shown unformatted: a caption
      // "1000" must not stand in for a data cell "1000" that displays as 1,000.00.
      const bool data = r >= fixedRows_;
      const bool format = data && !cols_[size_t(c)].format.isEmpty();
      if (data && (std::find(recent[i].begin(), recent[i].end(), cell) != recent[i].end() ||
                   (format && formatted[i].contains(cell))))
        continue;
      const QString text = displayText(r, c);
      int w = 0;
      // A text with line breaks needs only the width of its longest line.
      if (!text.contains(QLatin1Char('\n'))) w = width(text);
      else
        for (const QString& line : text.split(QLatin1Char('\n'))) w = std::max(w, width(line));
      widest[i] = std::max(widest[i], w);
      if (data) {
        // Shifts the recent texts back by one, dropping the oldest, to free slot 0: a, b, c, d
        // becomes x, a, b, c for a new text x.
        std::move_backward(recent[i].begin(), recent[i].end() - 1, recent[i].end());
        recent[i][0] = cell;
      }
      if (format) formatted[i].insert(cell);
    }
  }
  for (int c = col1; c <= col2; ++c) {
    // Hidden rows have been measured too, so showing one later does not cut its text. A widest
    // text of 50 pixels gives a column of 58; a column without any text shrinks to the padding of
    // 8.
    cols_[size_t(c)].widthPx = widest[size_t(c - col1)] + kCellPaddingPx;
    notifyColLayout(c);
  }
}

void FlexGrid::setGridFont(const QFont& font) {
  font_ = font;
  // Default row heights derive from the font, so the whole layout is announced and not just the
  // cells.
  notifyReset();
}

// ---------------------------------------------------------------- current cell

int FlexGrid::getRow() const {
  touch();
  return row_;
}

void FlexGrid::setRow(const int& row) {
  touch();
  if (row < -1 || row >= rowCount()) return;
  // Moving without a selection end collapses the selection to the new current cell.
  moveTo(row, col_);
}

int FlexGrid::getCol() const {
  touch();
  return col_;
}

void FlexGrid::setCol(const int& col) {
  touch();
  if (col < -1 || col >= colCount()) return;
  moveTo(row_, col);
}

int FlexGrid::getRowSel() const {
  touch();
  return rowSel_;
}

int FlexGrid::getColSel() const {
  touch();
  return colSel_;
}

void FlexGrid::Select(int row1, int col1, int row2, int col2) {
  touch();
  if (row1 < -1 || row1 >= rowCount() || col1 < -1 || col1 >= colCount()) return;
  // A second corner outside the grid is replaced by the first, whereas a first corner outside it
  // cancels the whole call.
  if (row2 < 0 || row2 >= rowCount()) row2 = row1;
  if (col2 < 0 || col2 >= colCount()) col2 = col1;
  moveTo(row1, col1, row2, col2);
}

void FlexGrid::moveTo(int row, int col, int rowSel, int colSel) {
  const int oldRow = row_, oldCol = col_;
  row_ = row;
  col_ = col;
  rowSel_ = rowSel < 0 ? row : rowSel;
  colSel_ = colSel < 0 ? col : colSel;
  // The display is told before the events, so a handler that shows a message or reads the view
  // finds the new cell current. This also happens when only the selection changed.
  notifyCurrent();
  if (oldRow == row_ && oldCol == col_) return;
  if (rowColDepth_ >= kMaxRowColDepth) return;
  ++rowColDepth_;
  RowColChange();
  // Passes this call's own target, not row_ and col_, which a handler may have moved on. If
  // RowColChange sets Col to 3 during a move from (1,1) to (2,1), the inner move reports (2,1) to
  // (2,3) first, and then this one reports (1,1) to (2,1).
  AfterRowColChange(oldRow, oldCol, row, col);
  --rowColDepth_;
}

void FlexGrid::clampCurrent() {
  if (row_ >= rowCount()) row_ = -1;
  if (col_ >= colCount()) col_ = -1;
  // The selection end may not outlive the current cell: it falls back to it when out of range or
  // when nothing is current.
  if (rowSel_ >= rowCount() || row_ < 0) rowSel_ = row_;
  if (colSel_ >= colCount() || col_ < 0) colSel_ = col_;
  if (topRow_ >= rowCount()) topRow_ = 0;
}

int FlexGrid::getSelectionMode() const {
  touch();
  return selectionMode_;
}

void FlexGrid::setSelectionMode(const int& mode) {
  touch();
  if (mode < flexSelectionFree || mode > flexSelectionListBox) return;
  selectionMode_ = mode;
  notifyCurrent();
}

bool FlexGrid::getIsSelected(int row) const {
  touch();
  if (!validRow(row)) return false;
  if (selectionMode_ == flexSelectionListBox) return rows_[size_t(row)].selected;
  if (row_ < 0) return false;
  // Either end may be the lower one: Select(5, 0, 2, 0) makes rows 2 to 5 selected.
  return row >= std::min(row_, rowSel_) && row <= std::max(row_, rowSel_);
}

void FlexGrid::setIsSelected(int row, const bool& selected) {
  touch();
  if (!validRow(row)) return;
  // The mark is stored in every mode but read only in list-box mode; elsewhere the range decides.
  rows_[size_t(row)].selected = selected;
  notifyCurrent();
}

// ---------------------------------------------------------------- sorting

int FlexGrid::getSort() const { return flexSortNone; }

void FlexGrid::setSort(const int& order) {
  touch();
  if (order == flexSortNone || row_ < 0 || col_ < 0) return;
  // Uses the selected range in either direction. With a single row selected sortRows finds nothing
  // to order and returns.
  sortRows(std::min(row_, rowSel_), std::max(row_, rowSel_), std::min(col_, colSel_),
           std::max(col_, colSel_), order);
}

void FlexGrid::sortRows(int row1, int row2, int col1, int col2, int order) {
  row1 = std::max(row1, fixedRows_);
  row2 = std::min(row2, rowCount() - 1);
  if (row1 >= row2 || col1 < 0 || col2 >= colCount() || order <= flexSortNone ||
      order > flexSortStringDescending)
    return;
  // The descending orders are the even constants, 2, 4, 6 and 8, each paired with the ascending
  // one before it. New orders must keep this pairing.
  const bool descending = order % 2 == 0;
  auto compareText = [&](const QString& a, const QString& b) -> int {
    switch (order) {
      case flexSortGenericAscending:
      case flexSortGenericDescending: {
        double x, y;
        // Two numbers compare by value, so "9" comes before "10", which a comparison by text would
        // reverse.
        if (isNumber(a, x) && isNumber(b, y)) return x < y ? -1 : (x > y ? 1 : 0);
        return a.compare(b, Qt::CaseInsensitive);
      }
      case flexSortNumericAscending:
      case flexSortNumericDescending: {
        const double x = vb::Val(a), y = vb::Val(b);
        return x < y ? -1 : (x > y ? 1 : 0);
      }
      case flexSortStringNoCaseAscending:
      case flexSortStringNoCaseDescending:
        return a.compare(b, Qt::CaseInsensitive);
      default:
        return a.compare(b, Qt::CaseSensitive);
    }
  };
  auto cellOf = [](const GridRow& r, int c) { return c < r.cells.size() ? r.cells[c] : QString(); };
  // Whole rows are moved, so row data, heights, hidden and selected marks and cell colours travel
  // with the texts. The sort is stable: rows equal in all the compared columns keep their order.
  std::stable_sort(rows_.begin() + row1, rows_.begin() + row2 + 1,
                   [&](const GridRow& a, const GridRow& b) {
                     for (int c = col1; c <= col2; ++c) {
                       const int cmp = compareText(cellOf(a, c), cellOf(b, c));
                       // Descending reverses the comparison, not the finished list, so equal rows
                       // keep their order in both directions.
                       if (cmp != 0) return descending ? cmp > 0 : cmp < 0;
                     }
                     return false;
                   });
  // editRow_ is a position, and after the sort another record may stand there; committing would
  // write the text into the wrong row.
  if (editing_ && editRow_ >= row1 && editRow_ <= row2) cancelEdit();
  if (redraw_) {
    // Heights and hidden marks moved with the rows, so each position may now have a different
    // layout. The current cell keeps its position, not its record, and no change event is raised.
    for (int r = row1; r <= row2; ++r) gridRowLayoutChanged(r);
    gridCellsChanged(row1, 0, row2, colCount() - 1);
    gridCurrentChanged();
  } else {
    redrawPending_ = true;
  }
}

int FlexGrid::getExplorerBar() const {
  touch();
  return explorerBar_;
}

void FlexGrid::setExplorerBar(const int& mode) {
  touch();
  explorerBar_ = mode;
}

void FlexGrid::CaptionSort(int col) {
  touch();
  if (explorerBar_ == flexExNone || !validCol(col)) return;
  int order = (col == lastSortCol_ && lastSortOrder_ == flexSortGenericAscending)
                  ? flexSortGenericDescending
                  : flexSortGenericAscending;
  // The handler receives the order by reference and may replace it. With flexSortNone the click
  // ends here, with the open edit and the remembered sort untouched.
  BeforeSort(col, order);
  if (order == flexSortNone) return;
  if (editing_) cancelEdit();
  sortRows(fixedRows_, rowCount() - 1, col, col, order);
  lastSortCol_ = col;
  // Remembers the order the handler settled on. If it chose 5, the next click on the same caption
  // proposes 1 again, because only a remembered 1 turns into 2.
  lastSortOrder_ = order;
  AfterSort(col, order);
}

// ---------------------------------------------------------------- scrolling

int FlexGrid::modelTopRow() const {
  // Limits the stored value on each read, since the row counts may have changed after it was set:
  // 0 with one fixed row reads as 1, and an empty grid gives 0.
  return std::min(std::max(topRow_, fixedRows_), std::max(rowCount() - 1, 0));
}

int FlexGrid::topRow() const { return modelTopRow(); }

void FlexGrid::scrollTopRow(int row) {
  topRow_ = std::min(std::max(row, fixedRows_), std::max(rowCount() - 1, 0));
}

int FlexGrid::bottomRow() const { return rowCount() - 1; }

bool FlexGrid::rowIsVisible(int row) const {
  touch();
  // Fixed rows do not scroll, so only the hidden mark or a height of 0 takes them out of view. The
  // calls to topRow and bottomRow are virtual, which lets a display answer for its real view.
  return validRow(row) && !rows_[size_t(row)].hidden && rows_[size_t(row)].heightPx != 0 &&
         (row < fixedRows_ || (row >= topRow() && row <= bottomRow()));
}

void FlexGrid::showCell(int row, int /*col*/) {
  touch();
  if (!validRow(row) || row < fixedRows_) return;
  // Only scrolls up: the model's bottom row is the last one, so a row below the top counts as in
  // view already.
  if (row < topRow()) scrollTopRow(row);
}

int FlexGrid::getTopRow() const {
  touch();
  return topRow();
}

void FlexGrid::setTopRow(const int& row) {
  touch();
  if (row >= 0) scrollTopRow(row);
}

int FlexGrid::getBottomRow() const {
  touch();
  return bottomRow();
}

int FlexGrid::getMouseRow() const {
  touch();
  return mouseRow_;
}

int FlexGrid::getMouseCol() const {
  touch();
  return mouseCol_;
}

// ---------------------------------------------------------------- behaviour

int FlexGrid::getEditable() const {
  touch();
  return editable_;
}

void FlexGrid::setEditable(const int& mode) {
  touch();
  editable_ = mode;
}

int FlexGrid::getRedraw() const {
  touch();
  return redraw_ ? flexRDDirect : flexRDNone;
}

void FlexGrid::setRedraw(const int& redraw) {
  touch();
  const bool on = redraw != 0;
  // Redraw is a switch and does not count: after two settings to 0 a single 1 turns the display
  // back on.
  if (on == redraw_) return;
  redraw_ = on;
  gridRedrawChanged(on);
  // However many changes were held back, one reset covers them: adding 5,000 rows with redraw off
  // costs one refresh. If nothing changed there is none.
  if (on && redrawPending_) {
    redrawPending_ = false;
    gridReset();
  }
}

QString FlexGrid::getClipSeparators() const {
  touch();
  return clipSeparators_;
}

void FlexGrid::setClipSeparators(const QString& separators) {
  touch();
  clipSeparators_ = separators;
}

// ---------------------------------------------------------------- notifications

void FlexGrid::notifyReset() {
  // The pending flag records only that something changed, not what, which is why a full reset
  // follows later. The helpers below share it.
  if (redraw_) gridReset();
  else redrawPending_ = true;
}

void FlexGrid::notifyCells(int r1, int c1, int r2, int c2) {
  if (redraw_) gridCellsChanged(r1, c1, r2, c2);
  else redrawPending_ = true;
}

void FlexGrid::notifyRowLayout(int r) {
  if (redraw_) gridRowLayoutChanged(r);
  else redrawPending_ = true;
}

void FlexGrid::notifyColLayout(int c) {
  if (redraw_) gridColLayoutChanged(c);
  else redrawPending_ = true;
}

void FlexGrid::notifyCurrent() {
  // Even a mere move of the current cell while redraw is off leads to a full reset when it comes
  // back on.
  if (redraw_) gridCurrentChanged();
  else redrawPending_ = true;
}
