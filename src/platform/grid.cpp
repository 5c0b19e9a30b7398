#include "platform/grid.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QLocale>
#include <QScreen>
#include <algorithm>

namespace {

// Nested current-cell changes beyond this depth still move the cell but raise
// nothing, so two handlers that keep moving each other cannot overflow.
constexpr int kMaxRowColDepth = 32;

// Text padding around a cell's text, in pixels, for AutoSize and row heights.
constexpr int kCellPaddingPx = 6;
constexpr int kRowPaddingPx = 6;
constexpr int kDefaultColWidthPx = 64;

bool readNumber(const QString& text, double& value) {
  const QString t = text.trimmed();
  if (t.isEmpty()) return false;
  bool ok = false;
  value = QLocale::c().toDouble(t, &ok);
  return ok;
}

}  // namespace

FlexGrid::FlexGrid() {
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) font_ = QGuiApplication::font();
  rows_.resize(1);
  cols_.resize(1);
}

FlexGrid::~FlexGrid() = default;

double FlexGrid::twipsPerPixel() {
  double dpi = 96.0;
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    if (QScreen* screen = QGuiApplication::primaryScreen()) dpi = screen->logicalDotsPerInchY();
  }
  if (dpi <= 0) dpi = 96.0;
  return 1440.0 / dpi;
}

// ---------------------------------------------------------------- size

void FlexGrid::setRows(int n) {
  if (n < 0 || n == Rows()) return;
  const int old = Rows();
  if (n > old) {
    rows_.resize(size_t(n));
    if (redraw_) gridRowsInserted(old, n - old);
    else redrawPending_ = true;
  } else {
    rows_.erase(rows_.begin() + n, rows_.end());
    const bool fixedChanged = fixedRows_ > n;
    if (fixedChanged) fixedRows_ = n;
    endEditIfGone();
    clampCurrent();
    if (fixedChanged) notifyReset();  // the caption row may have gone too
    else if (redraw_) gridRowsRemoved(n, old - n);
    else redrawPending_ = true;
  }
}

void FlexGrid::setCols(int n) {
  if (n < 0 || n == Cols()) return;
  if (n < Cols()) {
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

void FlexGrid::setFixedRows(int n) {
  if (n < 0 || n == fixedRows_) return;
  if (n > Rows()) setRows(n);
  fixedRows_ = n;
  endEditIfGone();
  notifyReset();
}

void FlexGrid::setFixedCols(int n) {
  if (n < 0 || n == fixedCols_) return;
  if (n > Cols()) setCols(n);
  fixedCols_ = n;
  endEditIfGone();
  notifyReset();
}

// ---------------------------------------------------------------- cells

QString FlexGrid::TextMatrix(int row, int col) const {
  if (!validRow(row) || !validCol(col)) return QString();
  const QStringList& cells = rows_[size_t(row)].cells;
  return col < cells.size() ? cells[col] : QString();
}

void FlexGrid::setTextMatrix(int row, int col, const QString& text) {
  if (!validRow(row) || !validCol(col)) return;
  QStringList& cells = rows_[size_t(row)].cells;
  if (col >= cells.size()) {
    if (text.isEmpty()) return;
    cells.resize(col + 1);
  }
  cells[col] = text;
  notifyCells(row, col, row, col);
}

void FlexGrid::Clear() {
  for (GridRow& r : rows_) {
    r.cells.clear();
    r.style.reset();
  }
  if (Rows() > 0 && Cols() > 0) notifyCells(0, 0, Rows() - 1, Cols() - 1);
}

void FlexGrid::setFormatString(const QString& format) {
  formatString_ = format;
  const QStringList parts = format.split(QLatin1Char('|'));
  setCols(int(parts.size()));
  if (Rows() == 0) setRows(1);
  for (int c = 0; c < int(parts.size()); ++c) {
    QString caption = parts[c];
    if (caption.startsWith(QLatin1Char('<'))) {
      setColAlignment(c, flexAlignLeftCenter);
      caption.remove(0, 1);
    } else if (caption.startsWith(QLatin1Char('^'))) {
      setColAlignment(c, flexAlignCenterCenter);
      caption.remove(0, 1);
    } else if (caption.startsWith(QLatin1Char('>'))) {
      setColAlignment(c, flexAlignRightCenter);
      caption.remove(0, 1);
    }
    setTextMatrix(0, c, caption);
  }
}

const FlexGrid::CellStyle* FlexGrid::styleAt(int r, int c) const {
  if (!validRow(r) || !validCol(c)) return nullptr;
  const auto& style = rows_[size_t(r)].style;
  if (!style || c >= int(style->size())) return nullptr;
  return &(*style)[size_t(c)];
}

FlexGrid::CellStyle& FlexGrid::styleFor(int r, int c) {
  auto& style = rows_[size_t(r)].style;
  if (!style) style = std::make_unique<std::vector<CellStyle>>();
  if (c >= int(style->size())) style->resize(size_t(Cols()));
  return (*style)[size_t(c)];
}

bool FlexGrid::hasCellColour(int setting, int row, int col) const {
  const CellStyle* s = styleAt(row, col);
  if (!s) return false;
  if (setting == flexcpForeColor) return s->set & 1;
  if (setting == flexcpBackColor) return s->set & 2;
  return false;
}

QVariant FlexGrid::Cell(int setting, int row, int col) const {
  const CellStyle* s = styleAt(row, col);
  switch (setting) {
    case flexcpText:
      return TextMatrix(row, col);
    case flexcpForeColor:
      if (s && (s->set & 1)) return QVariant(uint(s->fore));
      return QVariant(uint(isFixedCell(row, col) ? vbButtonText : vbWindowText));
    case flexcpBackColor:
      if (s && (s->set & 2)) return QVariant(uint(s->back));
      return QVariant(uint(isFixedCell(row, col) ? vbButtonFace : vbWindowBackground));
    case flexcpAlignment:
      if (s && s->align >= 0) return int(s->align);
      if (!validCol(col)) return flexAlignGeneral;
      return isFixedCell(row, col) ? FixedAlignment(col) : ColAlignment(col);
    default:
      return QVariant();
  }
}

void FlexGrid::setCell(int setting, int row1, int col1, int row2, int col2, const QVariant& value) {
  const int r1 = std::max(0, std::min(row1, row2)), r2 = std::min(Rows() - 1, std::max(row1, row2));
  const int c1 = std::max(0, std::min(col1, col2)), c2 = std::min(Cols() - 1, std::max(col1, col2));
  if (r1 > r2 || c1 > c2) return;
  if (setting == flexcpText) {
    const bool wasOn = redraw_;
    redraw_ = false;
    for (int r = r1; r <= r2; ++r)
      for (int c = c1; c <= c2; ++c) setTextMatrix(r, c, value.toString());
    redraw_ = wasOn;
    notifyCells(r1, c1, r2, c2);
    return;
  }
  if (setting != flexcpForeColor && setting != flexcpBackColor && setting != flexcpAlignment) return;
  for (int r = r1; r <= r2; ++r) {
    for (int c = c1; c <= c2; ++c) {
      CellStyle& s = styleFor(r, c);
      if (setting == flexcpForeColor) {
        s.fore = value.toUInt();
        s.set |= 1;
      } else if (setting == flexcpBackColor) {
        s.back = value.toUInt();
        s.set |= 2;
      } else {
        const int a = value.toInt();
        s.align = qint8(a >= 0 && a <= flexAlignGeneral ? a : -1);
      }
    }
  }
  notifyCells(r1, c1, r2, c2);
}

QString FlexGrid::displayText(int row, int col) const {
  return TextMatrix(row, col);
}

int FlexGrid::cellAlignment(int row, int col) const {
  int a = Cell(flexcpAlignment, row, col).toInt();
  if (a == flexAlignGeneral) {
    double v;
    a = (!isFixedCell(row, col) && readNumber(TextMatrix(row, col), v)) ? flexAlignRightCenter
                                                                         : flexAlignLeftCenter;
  }
  return a;
}

// ---------------------------------------------------------------- rows

QVariant FlexGrid::RowData(int row) const {
  return validRow(row) ? rows_[size_t(row)].data : QVariant();
}

void FlexGrid::setRowData(int row, const QVariant& value) {
  if (validRow(row)) rows_[size_t(row)].data = value;
}

int FlexGrid::defaultRowHeightTwips() const {
  const QFontMetrics fm(font_);
  return int((fm.height() + kRowPaddingPx) * twipsPerPixel());
}

int FlexGrid::defaultColWidthTwips() const { return int(kDefaultColWidthPx * twipsPerPixel()); }

int FlexGrid::RowHeight(int row) const {
  if (!validRow(row)) return 0;
  const int px = rows_[size_t(row)].heightPx;
  return px < 0 ? defaultRowHeightTwips() : int(px * twipsPerPixel() + 0.5);
}

void FlexGrid::setRowHeight(int row, int twips) {
  if (!validRow(row)) return;
  // Whole pixels, cut down: a row of 1 twip is 0 pixels high and reads back 0.
  rows_[size_t(row)].heightPx = twips < 0 ? -1 : int(twips / twipsPerPixel());
  notifyRowLayout(row);
}

bool FlexGrid::RowHidden(int row) const { return validRow(row) && rows_[size_t(row)].hidden; }

void FlexGrid::setRowHidden(int row, bool hidden) {
  if (!validRow(row) || rows_[size_t(row)].hidden == hidden) return;
  rows_[size_t(row)].hidden = hidden;
  notifyRowLayout(row);
}

QChar FlexGrid::columnSeparator() const {
  return clipSeparators_.isEmpty() ? QChar(u'\t') : clipSeparators_[0];
}

void FlexGrid::AddItem(const QString& text, int row) {
  AddItem(text.split(columnSeparator()), row);
}

void FlexGrid::AddItem(QStringList cells, int row) {
  if (cells.size() > Cols()) cells.resize(Cols());
  while (!cells.isEmpty() && cells.constLast().isEmpty()) cells.removeLast();
  cells.squeeze();
  if (row < 0 || row > Rows()) row = Rows();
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
  if (row < 0) row = row_;
  if (!validRow(row) || row < fixedRows_) return;
  rows_.erase(rows_.begin() + row);
  if (row_ > row) --row_;
  else if (row_ == row && row_ >= Rows()) row_ = -1;  // the last row went: none current
  rowSel_ = row_;
  if (editing_) {
    if (editRow_ == row) cancelEdit();
    else if (editRow_ > row) --editRow_;
  }
  if (redraw_) gridRowsRemoved(row, 1);
  else redrawPending_ = true;
}

int FlexGrid::FindRow(const QString& text, int startRow, int col, bool caseSensitive,
                      bool fullMatch) const {
  if (!validCol(col)) return -1;
  if (startRow < 0) startRow = fixedRows_;
  const Qt::CaseSensitivity cs = caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
  for (int r = startRow; r < Rows(); ++r) {
    const QString cell = TextMatrix(r, col);
    if (fullMatch ? cell.compare(text, cs) == 0 : cell.startsWith(text, cs)) return r;
  }
  return -1;
}

// ---------------------------------------------------------------- columns

int FlexGrid::ColWidth(int col) const {
  if (!validCol(col)) return 0;
  const int px = cols_[size_t(col)].widthPx;
  return px < 0 ? defaultColWidthTwips() : int(px * twipsPerPixel() + 0.5);
}

void FlexGrid::setColWidth(int col, int twips) {
  if (!validCol(col)) return;
  cols_[size_t(col)].widthPx = twips < 0 ? -1 : int(twips / twipsPerPixel());
  notifyColLayout(col);
}

bool FlexGrid::ColHidden(int col) const { return validCol(col) && cols_[size_t(col)].hidden; }

void FlexGrid::setColHidden(int col, bool hidden) {
  if (!validCol(col) || cols_[size_t(col)].hidden == hidden) return;
  cols_[size_t(col)].hidden = hidden;
  notifyColLayout(col);
}

int FlexGrid::ColAlignment(int col) const {
  return validCol(col) ? cols_[size_t(col)].align : flexAlignGeneral;
}

void FlexGrid::setColAlignment(int col, int alignment) {
  if (!validCol(col) || alignment < 0 || alignment > flexAlignGeneral) return;
  cols_[size_t(col)].align = qint8(alignment);
  notifyColLayout(col);
}

int FlexGrid::FixedAlignment(int col) const {
  if (!validCol(col)) return flexAlignGeneral;
  const int a = cols_[size_t(col)].fixedAlign;
  return a < 0 ? ColAlignment(col) : a;
}

void FlexGrid::setFixedAlignment(int col, int alignment) {
  if (!validCol(col) || alignment < 0 || alignment > flexAlignGeneral) return;
  cols_[size_t(col)].fixedAlign = qint8(alignment);
  notifyColLayout(col);
}

QString FlexGrid::ColFormat(int col) const { return validCol(col) ? cols_[size_t(col)].format : QString(); }

void FlexGrid::setColFormat(int col, const QString& format) {
  if (!validCol(col)) return;
  cols_[size_t(col)].format = format;
  notifyColLayout(col);
}

int FlexGrid::ColDataType(int col) const { return validCol(col) ? cols_[size_t(col)].dataType : 0; }

void FlexGrid::setColDataType(int col, int type) {
  if (validCol(col)) cols_[size_t(col)].dataType = type;
}

QString FlexGrid::ColKey(int col) const { return validCol(col) ? cols_[size_t(col)].key : QString(); }

void FlexGrid::setColKey(int col, const QString& key) {
  if (validCol(col)) cols_[size_t(col)].key = key;
}

QString FlexGrid::ColComboList(int col) const {
  return validCol(col) ? cols_[size_t(col)].comboList : QString();
}

void FlexGrid::setColComboList(int col, const QString& list) {
  if (validCol(col)) cols_[size_t(col)].comboList = list;
}

void FlexGrid::AutoSize(int col1, int col2) {
  if (col2 < 0) col2 = col1;
  if (col1 > col2) std::swap(col1, col2);
  col1 = std::max(col1, 0);
  col2 = std::min(col2, Cols() - 1);
  if (col1 > col2) return;
  const QFontMetrics fm(font_);
  std::vector<int> widest(size_t(col2 - col1 + 1), 0);
  for (int r = 0; r < Rows(); ++r) {
    const QStringList& cells = rows_[size_t(r)].cells;
    const int last = std::min(col2, int(cells.size()) - 1);
    for (int c = col1; c <= last; ++c) {
      if (cells[c].isEmpty()) continue;
      const QString shown = displayText(r, c);
      int w = 0;
      for (const QString& line : shown.split(QLatin1Char('\n')))
        w = std::max(w, fm.horizontalAdvance(line));
      widest[size_t(c - col1)] = std::max(widest[size_t(c - col1)], w);
    }
  }
  for (int c = col1; c <= col2; ++c) {
    cols_[size_t(c)].widthPx = widest[size_t(c - col1)] + kCellPaddingPx;
    notifyColLayout(c);
  }
}

// ---------------------------------------------------------------- current cell

void FlexGrid::setRow(int row) {
  if (row < -1 || row >= Rows()) return;
  moveTo(row, col_);
}

void FlexGrid::setCol(int col) {
  if (col < -1 || col >= Cols()) return;
  moveTo(row_, col);
}

void FlexGrid::Select(int row1, int col1, int row2, int col2) {
  if (row1 < -1 || row1 >= Rows() || col1 < -1 || col1 >= Cols()) return;
  if (row2 < 0 || row2 >= Rows()) row2 = row1;
  if (col2 < 0 || col2 >= Cols()) col2 = col1;
  moveTo(row1, col1, row2, col2);
}

void FlexGrid::moveTo(int row, int col, int rowSel, int colSel) {
  const int oldRow = row_, oldCol = col_;
  row_ = row;
  col_ = col;
  rowSel_ = rowSel < 0 ? row : rowSel;
  colSel_ = colSel < 0 ? col : colSel;
  notifyCurrent();
  if (oldRow == row_ && oldCol == col_) return;
  if (rowColDepth_ >= kMaxRowColDepth) return;
  ++rowColDepth_;
  if (RowColChange) RowColChange();
  if (AfterRowColChange) AfterRowColChange(oldRow, oldCol, row, col);
  --rowColDepth_;
}

void FlexGrid::clampCurrent() {
  if (row_ >= Rows()) row_ = -1;
  if (col_ >= Cols()) col_ = -1;
  if (rowSel_ >= Rows() || row_ < 0) rowSel_ = row_;
  if (colSel_ >= Cols() || col_ < 0) colSel_ = col_;
  if (topRow_ >= Rows()) topRow_ = std::max(0, std::min(fixedRows_, Rows() - 1));
}

void FlexGrid::setSelectionMode(int mode) {
  if (mode < flexSelectionFree || mode > flexSelectionListBox) return;
  selectionMode_ = mode;
  notifyCurrent();
}

bool FlexGrid::IsSelected(int row) const {
  if (!validRow(row)) return false;
  if (selectionMode_ == flexSelectionListBox) return rows_[size_t(row)].selected;
  if (row_ < 0) return false;
  return row >= std::min(row_, rowSel_) && row <= std::max(row_, rowSel_);
}

void FlexGrid::setIsSelected(int row, bool selected) {
  if (!validRow(row)) return;
  rows_[size_t(row)].selected = selected;
  notifyCurrent();
}

// ---------------------------------------------------------------- sorting

void FlexGrid::setSort(int order) {
  if (order == flexSortNone || row_ < 0 || col_ < 0) return;
  sortRows(std::min(row_, rowSel_), std::max(row_, rowSel_), std::min(col_, colSel_),
           std::max(col_, colSel_), order);
}

void FlexGrid::sortRows(int row1, int row2, int col1, int col2, int order) {
  row1 = std::max(row1, fixedRows_);
  row2 = std::min(row2, Rows() - 1);
  if (row1 >= row2 || col1 < 0 || col2 >= Cols() || order <= flexSortNone ||
      order > flexSortStringDescending)
    return;
  const bool descending = order % 2 == 0;
  auto compareText = [&](const QString& a, const QString& b) -> int {
    switch (order) {
      case flexSortGenericAscending:
      case flexSortGenericDescending: {
        double x, y;
        const bool nx = readNumber(a, x), ny = readNumber(b, y);
        if (nx && ny) return x < y ? -1 : (x > y ? 1 : 0);
        return a.compare(b, Qt::CaseInsensitive);
      }
      case flexSortNumericAscending:
      case flexSortNumericDescending: {
        double x = 0, y = 0;
        readNumber(a, x);
        readNumber(b, y);
        return x < y ? -1 : (x > y ? 1 : 0);
      }
      case flexSortStringNoCaseAscending:
      case flexSortStringNoCaseDescending:
        return a.compare(b, Qt::CaseInsensitive);
      default:
        return a.compare(b, Qt::CaseSensitive);
    }
  };
  auto cellOf = [](const GridRow& r, int c) {
    return c < r.cells.size() ? r.cells[c] : QString();
  };
  std::stable_sort(rows_.begin() + row1, rows_.begin() + row2 + 1,
                   [&](const GridRow& a, const GridRow& b) {
                     for (int c = col1; c <= col2; ++c) {
                       const int cmp = compareText(cellOf(a, c), cellOf(b, c));
                       if (cmp != 0) return descending ? cmp > 0 : cmp < 0;
                     }
                     return false;
                   });
  if (editing_ && editRow_ >= row1 && editRow_ <= row2) cancelEdit();
  if (redraw_) {
    for (int r = row1; r <= row2; ++r) gridRowLayoutChanged(r);
    gridCellsChanged(row1, 0, row2, Cols() - 1);
  } else {
    redrawPending_ = true;
  }
}

void FlexGrid::CaptionSort(int col) {
  if (explorerBar_ == flexExNone || !validCol(col)) return;
  int order = (col == lastSortCol_ && lastSortOrder_ == flexSortGenericAscending)
                  ? flexSortGenericDescending
                  : flexSortGenericAscending;
  if (BeforeSort) BeforeSort(col, order);
  if (order == flexSortNone) return;
  if (editing_) cancelEdit();
  sortRows(fixedRows_, Rows() - 1, col, col, order);
  lastSortCol_ = col;
  lastSortOrder_ = order;
  if (AfterSort) AfterSort(col, order);
}

// ---------------------------------------------------------------- scrolling

int FlexGrid::TopRow() const {
  return std::min(std::max(topRow_, fixedRows_), std::max(Rows() - 1, 0));
}

void FlexGrid::setTopRow(int row) {
  if (row < 0) return;
  topRow_ = std::min(std::max(row, fixedRows_), std::max(Rows() - 1, 0));
}

// Without a display every row counts as in view.
int FlexGrid::BottomRow() const { return Rows() - 1; }

bool FlexGrid::RowIsVisible(int row) const {
  return validRow(row) && !RowHidden(row) && (row < fixedRows_ || (row >= TopRow() && row <= BottomRow()));
}

void FlexGrid::ShowCell(int row, int /*col*/) {
  if (!validRow(row) || row < fixedRows_) return;
  if (row < TopRow()) setTopRow(row);
}

// ---------------------------------------------------------------- appearance

void FlexGrid::setRedraw(int redraw) {
  const bool on = redraw != 0;
  if (on == redraw_) return;
  redraw_ = on;
  if (on && redrawPending_) {
    redrawPending_ = false;
    gridReset();
  }
}

void FlexGrid::setFontInternal(const QFont& font) {
  font_ = font;
  notifyReset();
}

void FlexGrid::setFontName(const QString& name) {
  QFont f = font_;
  f.setFamily(name);
  setFontInternal(f);
}

void FlexGrid::setFontSize(double points) {
  if (points <= 0) return;
  QFont f = font_;
  f.setPointSizeF(points);
  setFontInternal(f);
}

void FlexGrid::setFontBold(bool bold) {
  QFont f = font_;
  f.setBold(bold);
  setFontInternal(f);
}

// ---------------------------------------------------------------- notifications

void FlexGrid::notifyReset() {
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
  if (redraw_) gridCurrentChanged();
  else redrawPending_ = true;
}
