/*
 * Shows a FlexGrid in a Qt table view and turns keys, input-method text and mouse events into
 * moves, edits and host events. The grid owns the data, the current cell, the selection and the
 * edit state; GridTableModel reads cells from it on demand, and GridView copies its sizes and
 * selection into Qt. Change notices run from the grid to the view, which updates the model first
 * and then the selection and the editor's place. User input runs the other way, through grid calls
 * such as moveTo(), EditCell() and commitEdit(). Grid rows and view rows differ by the caption
 * row, drawn as the horizontal header, so row numbers are converted at the boundary. After
 * detachHost() the host pointer is null, and the event handlers test it before touching the grid.
 */
#include "platform/grid_view.h"

#include <QApplication>
#include <QCompleter>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStringListModel>

#include "platform/forms_screen.h"

namespace {

// The code packs two choices into one number: the quotient by 3 picks left, centre or right, the
// remainder picks top, centre or bottom. So 5 gives 5 / 3 = 1 and 5 % 3 = 2, centred at the
// bottom. A quotient above 2 falls back to left: 9 gives left and top.
Qt::Alignment qtAlignment(int flexAlign) {
  Qt::Alignment h = Qt::AlignLeft, v = Qt::AlignVCenter;
  switch (flexAlign / 3) {
    case 1: h = Qt::AlignHCenter; break;
    case 2: h = Qt::AlignRight; break;
    default: break;
  }
  switch (flexAlign % 3) {
    case 0: v = Qt::AlignTop; break;
    case 2: v = Qt::AlignBottom; break;
    default: break;
  }
  return h | v;
}

}  // namespace

// ================================================================= the Qt model

GridTableModel::GridTableModel(FlexGrid& grid, QObject* parent) : QAbstractTableModel(parent), g_(&grid) {
  // At most one fixed row becomes the caption row. Further fixed rows stay ordinary view rows and
  // get their look from cellData(). The counts are cached because Qt must see the old numbers
  // until a begin/end pair announces the new ones.
  headerRows_ = (g_->FixedRows() >= 1 && g_->Rows() >= 1) ? 1 : 0;
  rows_ = g_->Rows() - headerRows_;
  cols_ = g_->Cols();
}

// Cuts the model off from the grid. The counts drop to zero inside the reset, so an attached view
// finds an empty table, and headerData() stops at headerRows_ before it would use the null
// pointer.
void GridTableModel::detach() {
  beginResetModel();
  g_ = nullptr;
  rows_ = cols_ = headerRows_ = 0;
  endResetModel();
}

int GridTableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

int GridTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : cols_; }

// Answers for body cells and captions alike, in grid coordinates. The range test uses the grid's
// live size and not the cached counts, since a repaint can ask between a change in the grid and
// its notice to the model.
QVariant GridTableModel::cellData(int row, int col, int role) const {
  if (!g_ || row < 0 || row >= g_->Rows() || col < 0 || col >= g_->Cols()) return QVariant();
  switch (role) {
    case Qt::DisplayRole:
      return g_->displayText(row, col);
    case Qt::TextAlignmentRole:
      return QVariant::fromValue(qtAlignment(g_->cellAlignment(row, col)));
    case Qt::ForegroundRole:
      // A cell without a colour of its own returns an empty value, which lets Qt use the palette.
      if (g_->hasCellColour(flexcpForeColor, row, col))
        return QBrush(OleColor(long(g_->Cell(flexcpForeColor, row, col).toUInt())));
      return QVariant();
    case Qt::BackgroundRole:
      if (g_->hasCellColour(flexcpBackColor, row, col))
        return QBrush(OleColor(long(g_->Cell(flexcpBackColor, row, col).toUInt())));
      // Fixed cells that are not in the caption row have no header to draw them, so they get the
      // button colour here.
      if (g_->isFixedCell(row, col)) return QBrush(OleColor(vbButtonFace));
      return QVariant();
    default:
      return QVariant();
  }
}

QVariant GridTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return QVariant();
  return cellData(gridRow(index.row()), index.column(), role);
}

QVariant GridTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || !headerRows_) return QVariant();
  // cellData() would answer the button colour for a fixed cell. Returning nothing first leaves the
  // caption's background to the widget style unless the grid sets one.
  if (role == Qt::BackgroundRole && !g_->hasCellColour(flexcpBackColor, 0, section)) return QVariant();
  return cellData(0, section, role);
}

Qt::ItemFlags GridTableModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  // No editable flag: edits are opened through the grid's EditCell(), not by Qt's delegates.
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

void GridTableModel::resync() {
  if (!g_) return;
  beginResetModel();
  headerRows_ = (g_->FixedRows() >= 1 && g_->Rows() >= 1) ? 1 : 0;
  rows_ = g_->Rows() - headerRows_;
  cols_ = g_->Cols();
  endResetModel();
}

// Expects the grid to hold the new rows already. With one caption row and rows_ at 5, inserting 2
// rows must leave the grid at 8, as 5 + 2 = 8 - 1; inserted at grid row 3 they become view rows 2
// and 3. If the sums differ, the caption row came or went, or the columns changed, a plain insert
// would give Qt wrong counts, so the model is reset instead.
void GridTableModel::rowsInserted(int first, int count) {
  if (!g_) return;
  const int header = (g_->FixedRows() >= 1 && g_->Rows() >= 1) ? 1 : 0;
  if (header != headerRows_ || first < headerRows_ || rows_ + count != g_->Rows() - headerRows_ ||
      g_->Cols() != cols_) {
    resync();
    return;
  }
  const int v = viewRow(first);
  beginInsertRows(QModelIndex(), v, v + count - 1);
  rows_ += count;
  endInsertRows();
}

// The mirror of rowsInserted(), called when the rows are already gone from the grid: the old count
// less the removed rows must match the grid's present size, or the model is reset.
void GridTableModel::rowsRemoved(int first, int count) {
  if (!g_) return;
  const int header = (g_->FixedRows() >= 1 && g_->Rows() >= 1) ? 1 : 0;
  if (header != headerRows_ || first < headerRows_ || rows_ - count != g_->Rows() - headerRows_ ||
      g_->Cols() != cols_) {
    resync();
    return;
  }
  const int v = viewRow(first);
  beginRemoveRows(QModelIndex(), v, v + count - 1);
  rows_ -= count;
  endRemoveRows();
}

void GridTableModel::cellsChanged(int row1, int col1, int row2, int col2) {
  // The columns are clipped to the model. After detach() cols_ is 0, so col2 becomes -1 and the
  // method ends here.
  col1 = std::max(col1, 0);
  col2 = std::min(col2, cols_ - 1);
  if (col1 > col2) return;
  if (headerRows_ && row1 == 0) Q_EMIT headerDataChanged(Qt::Horizontal, col1, col2);
  // The caption row has no view row, so the body range starts at 0 at the lowest. A change to the
  // caption row alone ends above view row 0, which leaves the range empty and sends no
  // dataChanged.
  const int v1 = std::max(viewRow(row1), 0), v2 = std::min(viewRow(row2), rows_ - 1);
  if (v1 <= v2) Q_EMIT dataChanged(index(v1, col1), index(v2, col2));
}

// ================================================================= the editor

GridEditor::GridEditor(GridView& view, QWidget* parent) : QLineEdit(parent), view_(view) {
  setFrame(false);
}

bool GridEditor::event(QEvent* e) {
  // Tab and Shift+Tab are the grid's keys, not a move to another control.
  if (e->type() == QEvent::KeyPress) {
    auto* ke = static_cast<QKeyEvent*>(e);
    if (ke->key() == Qt::Key_Tab || ke->key() == Qt::Key_Backtab) {
      // Called directly because QWidget::event() would use Tab to move the focus before
      // keyPressEvent() saw it.
      keyPressEvent(ke);
      return true;
    }
  }
  return QLineEdit::event(e);
}

void GridEditor::keyPressEvent(QKeyEvent* e) {
  // True means the grid has dealt with the key; otherwise the line edit handles it as text or
  // cursor movement.
  if (view_.handleEditorKey(e)) return;
  QLineEdit::keyPressEvent(e);
}

void GridEditor::focusOutEvent(QFocusEvent* e) {
  QLineEdit::focusOutEvent(e);
  view_.editorFocusLost(e);
}

// ================================================================= the view

GridView::GridView(GridHost& host, QWidget* parent)
    : QTableView(parent), host_(&host), model_(new GridTableModel(host.grid(), this)) {
  setModel(model_);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Qt's own mouse and key selection is off. The highlight is set by syncCurrent() from the grid's
  // state, so the two cannot drift apart through user input.
  setSelectionMode(QAbstractItemView::NoSelection);
  setTabKeyNavigation(false);
  // With this on, setting the current index would also scroll to it, and syncCurrent() does that
  // after row changes too. Scrolling is left to showCell().
  setAutoScroll(false);
  setWordWrap(false);
  setCornerButtonEnabled(false);
  // Move events must arrive without a button held, so that the grid's mouse cell follows the
  // pointer.
  setMouseTracking(true);
  // setTopRow() depends on this mode: it sets the scroll bar in rows, not pixels.
  setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  setAttribute(Qt::WA_InputMethodEnabled);
  verticalHeader()->hide();
  verticalHeader()->setMinimumSectionSize(1);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  horizontalHeader()->setMinimumSectionSize(1);
  horizontalHeader()->setSectionsClickable(false);
  horizontalHeader()->setHighlightSections(false);
  horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  // Mouse events on the captions go to the header's viewport, so eventFilter() has to watch that
  // widget and not the header itself.
  horizontalHeader()->viewport()->installEventFilter(this);
  horizontalHeader()->viewport()->setMouseTracking(true);
  connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int col, int, int size) {
    // The signal also fires when the view itself sets widths. syncing_ tells those apart from a
    // drag; without it a default width would be stored as if the user had chosen it.
    if (!host_ || syncing_ || col >= g().Cols()) return;
    g().cols_[size_t(col)].widthPx = size;  // the user dragged a caption border
    placeEditor();
  });
  resync();
}

GridView::~GridView() = default;

void GridView::detachHost() {
  if (!host_) return;
  host_ = nullptr;  // first: hiding the editor moves the focus, which must commit nothing
  if (editor_) editor_->hide();
  // The counts go to zero here. Scroll and resize events that follow find host_ null and leave the
  // grid alone.
  model_->detach();
}

int GridView::gridRowAt(int y) const {
  const int v = rowAt(y);
  // A miss stays -1 and is not passed through the row conversion, which could turn it into a real
  // grid row.
  return v < 0 ? -1 : model_->gridRow(v);
}

int GridView::gridColAt(int x) const { return columnAt(x); }

// Gives the cell's place in viewport coordinates, which may lie outside the visible part when
// scrolled away. The caption row and cells out of range give an empty rectangle; a hidden row or
// column has size 0, so its rectangle is not valid either.
QRect GridView::cellRect(int row, int col) const {
  const int v = model_->viewRow(row);
  if (v < 0 || v >= model_->rowCount() || col < 0 || col >= model_->columnCount()) return QRect();
  return QRect(columnViewportPosition(col), rowViewportPosition(v), columnWidth(col), rowHeight(v));
}

// ----------------------------------------------------------------- following the grid

void GridView::resync() {
  // The model goes first, since the sizes below are applied by its row and column counts. syncing_
  // stays set throughout, so the resizes are not written back to the grid as user drags.
  syncing_ = true;
  model_->resync();
  horizontalHeader()->setVisible(model_->headerRows() > 0);
  applyDefaultSizes();
  applyLayout();
  syncing_ = false;
  afterRowsMoved();
}

void GridView::rowsInserted(int first, int count) {
  syncing_ = true;
  model_->rowsInserted(first, count);
  syncing_ = false;
  afterRowsMoved();
}

void GridView::rowsRemoved(int first, int count) {
  syncing_ = true;
  model_->rowsRemoved(first, count);
  syncing_ = false;
  afterRowsMoved();
}

void GridView::afterRowsMoved() {
  // The selection is set again after the rows moved, because Qt's indexes may have shifted or been
  // dropped by a reset while the grid's Row and Col are the ones that count.
  syncCurrent();
  placeEditor();
}

void GridView::cellsChanged(int row1, int col1, int row2, int col2) {
  model_->cellsChanged(row1, col1, row2, col2);
}

void GridView::applyDefaultSizes() {
  verticalHeader()->setDefaultSectionSize(g().defaultRowHeightPx());
  horizontalHeader()->setDefaultSectionSize(g().defaultColWidthPx());
  // The caption's height is fixed and does not follow the default section size, so it is set by
  // itself.
  if (model_->headerRows()) applyRow(0);
}

void GridView::applyLayout() {
  for (int c = 0; c < g().Cols(); ++c) applyColumn(c);
  // Only rows that are hidden or have a height of their own need a call; a negative height means
  // the default, which the vertical header already applies.
  for (int r = 0; r < g().Rows(); ++r)
    if (g().RowHidden(r) || g().rowHeightPx(r) >= 0) applyRow(r);
}

void GridView::applyColumn(int col) {
  if (col < 0 || col >= model_->columnCount()) return;
  // The old flag is put back at the end, so a call from within resync() does not clear it early.
  // Hiding a column also reports a resize, to 0, and that must not be stored as the user's width.
  const bool was = syncing_;
  syncing_ = true;
  const int px = g().colWidthPx(col);
  // A width of 0 hides the column, a positive one is taken in pixels, and a negative one means the
  // default.
  const bool hidden = g().ColHidden(col) || px == 0;
  setColumnHidden(col, hidden);
  if (!hidden) horizontalHeader()->resizeSection(col, px > 0 ? px : g().defaultColWidthPx());
  syncing_ = was;
}

void GridView::applyRow(int row) {
  const int px = g().rowHeightPx(row);
  if (model_->headerRows() && row == 0) {
    // The caption row is as high as the grid says, so RowHeight(0) is what shows.
    horizontalHeader()->setFixedHeight(px >= 0 ? px : g().defaultRowHeightPx());
    return;
  }
  const int v = model_->viewRow(row);
  if (v < 0 || v >= model_->rowCount()) return;
  const bool hidden = g().RowHidden(row) || px == 0;
  setRowHidden(v, hidden);
  if (!hidden) verticalHeader()->resizeSection(v, px > 0 ? px : g().defaultRowHeightPx());
}

void GridView::rowLayoutChanged(int row) {
  applyRow(row);
  placeEditor();
  viewport()->update();
}

void GridView::colLayoutChanged(int col) {
  applyColumn(col);
  if (model_->headerRows()) horizontalHeader()->viewport()->update();
  viewport()->update();
  placeEditor();
}

void GridView::redrawChanged(bool on) { setUpdatesEnabled(on); }

// Copies the grid's current cell and selection into Qt's selection model, in that direction only.
// Whoever changes the grid's state without the usual notices has to call it, as the list box
// branch of mousePressEvent() does.
void GridView::syncCurrent() {
  if (!selectionModel()) return;
  const FlexGrid& grid = g();
  const int rows = model_->rowCount(), cols = model_->columnCount();
  auto valid = [&](int v, int c) { return v >= 0 && v < rows && c >= 0 && c < cols; };
  const int vr = model_->viewRow(grid.Row());
  const QModelIndex current = valid(vr, grid.Col()) ? model_->index(vr, grid.Col()) : QModelIndex();
  // NoUpdate moves only the current index; the selection is built separately below. An invalid
  // index clears the current cell.
  selectionModel()->setCurrentIndex(current, QItemSelectionModel::NoUpdate);

  QItemSelection sel;
  // Takes grid rows, converts and clips them, and skips ranges that end up empty.
  auto addRows = [&](int g1, int g2, int c1, int c2) {
    const int v1 = std::max(model_->viewRow(g1), 0), v2 = std::min(model_->viewRow(g2), rows - 1);
    c1 = std::max(c1, 0);
    c2 = std::min(c2, cols - 1);
    if (v1 <= v2 && c1 <= c2) sel.select(model_->index(v1, c1), model_->index(v2, c2));
  };
  if (grid.SelectionMode() == flexSelectionListBox) {
    int start = -1;
    // Collects neighbouring selected rows into one range each. The loop runs one step past the
    // last row so that a run reaching the end is closed: with 6 rows and 2, 3 and 5 selected, the
    // ranges are 2 to 3 and 5 to 5, the latter added at r = 6.
    for (int r = model_->headerRows(); r <= grid.Rows(); ++r) {
      const bool on = r < grid.Rows() && grid.IsSelected(r);
      if (on && start < 0) start = r;
      if (!on && start >= 0) {
        addRows(start, r - 1, 0, cols - 1);
        start = -1;
      }
    }
  } else if (grid.Row() >= 0) {
    // RowSel and ColSel may lie above or left of the current cell when the selection was extended
    // backwards, so the ends are ordered first.
    const int r1 = std::min(grid.Row(), grid.RowSel()), r2 = std::max(grid.Row(), grid.RowSel());
    const int c1 = std::min(grid.Col(), grid.ColSel()), c2 = std::max(grid.Col(), grid.ColSel());
    switch (grid.SelectionMode()) {
      case flexSelectionByRow:
        addRows(r1, r2, 0, cols - 1);
        break;
      case flexSelectionByColumn:
        if (grid.Col() >= 0) addRows(model_->headerRows(), grid.Rows() - 1, c1, c2);
        break;
      default:
        if (grid.Col() >= 0) addRows(r1, r2, c1, c2);
        break;
    }
  }
  selectionModel()->select(sel, QItemSelectionModel::ClearAndSelect);
  viewport()->update();
}

// ----------------------------------------------------------------- scrolling

int GridView::topRow() const {
  const int v = rowAt(0);
  // No row at the top edge means nothing is shown there. The answer is then the first row that is
  // not fixed, held to the last row: with 1 row and 1 fixed row it is min(1, 0) = 0, and an empty
  // grid also gives 0.
  if (v < 0) return std::min(g().FixedRows(), std::max(g().Rows() - 1, 0));
  return model_->gridRow(v);
}

// Rows in the fixed part are raised to the first one after it. The horizontal position is read
// before and set again after, so only the vertical one changes.
void GridView::setTopRow(int row) {
  const int v = model_->viewRow(std::max(row, g().FixedRows()));
  if (v < 0 || model_->rowCount() == 0) return;
  const int h = horizontalScrollBar()->value();
  // Per-item scrolling: the scroll bar counts the rows shown above the top one.
  int value = 0;
  const int target = std::min(v, model_->rowCount() - 1);
  // Hidden rows take no step of the scroll bar. For view row 5 with rows 1 and 3 hidden the value
  // is 3.
  for (int i = 0; i < target; ++i)
    if (!isRowHidden(i)) ++value;
  verticalScrollBar()->setValue(value);
  horizontalScrollBar()->setValue(h);
}

int GridView::bottomRow() const {
  const int v = rowAt(viewport()->height() - 1);
  if (v >= 0) return model_->gridRow(v);
  // The rows end above the lower edge, so the last row of the grid is the bottom one.
  return g().Rows() - 1;
}

bool GridView::rowIsVisible(int row) const {
  if (row < 0 || row >= g().Rows() || g().RowHidden(row)) return false;
  // The caption row does not scroll with the body, so it needs no position test.
  if (row < model_->headerRows()) return true;
  const int v = model_->viewRow(row);
  if (isRowHidden(v)) return false;
  const int y = rowViewportPosition(v), h = rowHeight(v);
  // A row that is only partly inside the viewport counts as visible.
  return h > 0 && y + h > 0 && y < viewport()->height();
}

void GridView::showCell(int row, int col) {
  const int v = model_->viewRow(row);
  if (v < 0 || v >= model_->rowCount()) return;
  // A column that cannot be shown is replaced by the first shown one, so the row still scrolls
  // into view. With no column shown there is nothing to scroll to.
  if (col < 0 || col >= model_->columnCount() || isColumnHidden(col)) {
    col = 0;
    while (col < model_->columnCount() && isColumnHidden(col)) ++col;
  }
  if (col >= model_->columnCount()) return;
  scrollTo(model_->index(v, col), QAbstractItemView::EnsureVisible);
}

void GridView::scrollContentsBy(int dx, int dy) {
  // The base call comes first, because placeEditor() reads the positions that result from the
  // scroll.
  QTableView::scrollContentsBy(dx, dy);
  if (!host_) return;
  placeEditor();
}

void GridView::resizeEvent(QResizeEvent* e) {
  QTableView::resizeEvent(e);
  if (!host_) return;
  placeEditor();
}

// ----------------------------------------------------------------- moving

bool GridView::cellShown(int row, int col) const {
  if (row < 0 || row >= g().Rows() || col < 0 || col >= g().Cols()) return false;
  return !g().RowHidden(row) && g().rowHeightPx(row) != 0 && !g().ColHidden(col) &&
         g().colWidthPx(col) != 0;
}

void GridView::userMoveTo(int row, int col, int rowSel, int colSel) {
  g().moveTo(row, col, rowSel, colSel);
  // The row is checked against the grid's size as it is after the move.
  if (row >= g().FixedRows() && row < g().Rows()) showCell(row, col >= 0 ? col : 0);
}

// Moves the current cell, or with extend only the far end of the selection, stepping over hidden
// and zero-sized rows and columns and staying out of the fixed ones. False means there was nowhere
// to go, which the Tab handling takes as the sign to leave the grid.
bool GridView::navigate(Move move, bool extend) {
  FlexGrid& grid = g();
  const int fr = grid.FixedRows(), fc = grid.FixedCols(), rows = grid.Rows(), cols = grid.Cols();
  if (rows <= fr || cols <= fc) return false;
  const bool listBox = grid.SelectionMode() == flexSelectionListBox;
  // An extending move goes on from the far end of the selection, not from the current cell.
  int r = extend ? grid.RowSel() : grid.Row();
  int c = extend ? grid.ColSel() : grid.Col();
  auto rowShown = [&](int rr) { return !grid.RowHidden(rr) && grid.rowHeightPx(rr) != 0; };
  auto colShown = [&](int cc) { return !grid.ColHidden(cc) && grid.colWidthPx(cc) != 0; };
  auto firstRow = [&] {
    for (int i = fr; i < rows; ++i)
      if (rowShown(i)) return i;
    return -1;
  };
  auto lastRow = [&] {
    for (int i = rows - 1; i >= fr; --i)
      if (rowShown(i)) return i;
    return -1;
  };
  auto firstCol = [&] {
    for (int i = fc; i < cols; ++i)
      if (colShown(i)) return i;
    return -1;
  };
  auto lastCol = [&] {
    for (int i = cols - 1; i >= fc; --i)
      if (colShown(i)) return i;
    return -1;
  };
  auto stepRow = [&](int from, int step) {
    for (int i = from + step; i >= fr && i < rows; i += step)
      if (rowShown(i)) return i;
    return -1;
  };
  auto stepCol = [&](int from, int step) {
    for (int i = from + step; i >= fc && i < cols; i += step)
      if (colShown(i)) return i;
    return -1;
  };
  if (firstRow() < 0 || firstCol() < 0) return false;
  // From no current cell every move lands on the first cell.
  if (r < fr || r >= rows || c < fc || c >= cols) {
    r = firstRow();
    c = firstCol();
    userMoveTo(r, c, -1, -1);
    return true;
  }
  int nr = r, nc = c;
  // One row less than a full page, so a row of the old page stays in sight: rows 10 to 19 give 9
  // steps. At least 1, or a very low view would not move at all. The steps count shown rows only.
  const int page = std::max(1, bottomRow() - topRow());
  switch (move) {
    case Move::Left: nc = stepCol(c, -1); break;
    case Move::Right: nc = stepCol(c, 1); break;
    case Move::Up: nr = stepRow(r, -1); break;
    case Move::Down: nr = stepRow(r, 1); break;
    case Move::Home: nc = firstCol(); break;
    case Move::End: nc = lastCol(); break;
    case Move::First: nr = firstRow(); nc = firstCol(); break;
    case Move::Last: nr = lastRow(); nc = lastCol(); break;
    case Move::PageUp:
      // The walk stops at the last row it can reach, so a page move near the edge lands there
      // instead of failing.
      for (int i = 0; i < page && stepRow(nr, -1) >= 0; ++i) nr = stepRow(nr, -1);
      break;
    case Move::PageDown:
      for (int i = 0; i < page && stepRow(nr, 1) >= 0; ++i) nr = stepRow(nr, 1);
      break;
    case Move::Next:
      // Past the last column it goes on in the first column of the next shown row. With rows 1 to
      // 2 and columns 0 to 2, from (2, 2) both steps give -1 and the move fails, so Tab leaves the
      // grid.
      nc = stepCol(c, 1);
      if (nc < 0) {
        nr = stepRow(r, 1);
        nc = firstCol();
      }
      break;
    case Move::Previous:
      nc = stepCol(c, -1);
      if (nc < 0) {
        nr = stepRow(r, -1);
        nc = lastCol();
      }
      break;
  }
  if (nr < 0 || nc < 0) return false;
  if (extend && !listBox) {
    // Row and Col stay as the anchor and only the far end moves. In list box mode there is no such
    // range, so an extending key moves like a plain one.
    g().moveTo(grid.Row(), grid.Col(), nr, nc);
    showCell(nr, nc);
  } else {
    userMoveTo(nr, nc, -1, -1);
  }
  return true;
}

// Names the QWidget version, which skips the overrides that would treat Tab as a move between
// cells.
void GridView::leaveGrid(bool forward) { QWidget::focusNextPrevChild(forward); }

// ----------------------------------------------------------------- keys

bool GridView::event(QEvent* e) {
  // Tab moves between cells: it must not reach the focus chain first.
  if (e->type() == QEvent::KeyPress) {
    auto* ke = static_cast<QKeyEvent*>(e);
    // Tab with Ctrl or Alt is left to Qt.
    if ((ke->key() == Qt::Key_Tab || ke->key() == Qt::Key_Backtab) &&
        !(ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
      keyPressEvent(ke);
      return true;
    }
  }
  return QTableView::event(e);
}

void GridView::keyPressEvent(QKeyEvent* e) {
  // Accepted even without a host, so the key does not travel on to the parent widget.
  e->accept();
  if (!host_) return;
  if (g().editing() && editor_ && editor_->isVisible()) {
    editor_->deliver(e);  // typed ahead of the focus moving to the editor
    return;
  }
  handleGridKey(e);
}

// Runs a key in a fixed order: KeyDown first, then the grid's own moves, then KeyPress, then
// opening the editor. The handlers take the code by reference and may zero it to stop the key.
// Navigation keys return before KeyPress.
void GridView::handleGridKey(QKeyEvent* e) {
  FlexGrid& grid = g();
  int code = 0, shift = 0, ascii = 0;
  host_->translateKey(*e, code, shift, ascii);
  const int key = e->key();
  const bool isTab = key == Qt::Key_Tab || key == Qt::Key_Backtab;
  if (code) {
    host_->raiseKeyDown(code, shift);
    // A handler that zeroed the key, or hid the window or moved the focus
    // (a pick on Enter or Space), ends the key here.
    if (!code || !keyStillOurs()) return;
  }
  const bool extend = (e->modifiers() & Qt::ShiftModifier) && !isTab;
  const bool ctrl = e->modifiers() & Qt::ControlModifier;
  const bool alt = e->modifiers() & Qt::AltModifier;
  switch (key) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab: {
      const bool forward = key == Qt::Key_Tab && !(e->modifiers() & Qt::ShiftModifier);
      if (!navigate(forward ? Move::Next : Move::Previous, false)) leaveGrid(forward);
      return;
    }
    case Qt::Key_Left: navigate(Move::Left, extend); return;
    case Qt::Key_Right: navigate(Move::Right, extend); return;
    case Qt::Key_Up: navigate(Move::Up, extend); return;
    case Qt::Key_Down:
      if (alt) {
        // openList() needs an open editor, so one is opened first unless an edit is already
        // running.
        if (!grid.ColComboList(grid.Col())().isEmpty() && (grid.editing() || grid.EditCell())) openList();
        return;
      }
      navigate(Move::Down, extend);
      return;
    case Qt::Key_Home: navigate(ctrl ? Move::First : Move::Home, extend); return;
    case Qt::Key_End: navigate(ctrl ? Move::Last : Move::End, extend); return;
    case Qt::Key_PageUp: navigate(Move::PageUp, extend); return;
    case Qt::Key_PageDown: navigate(Move::PageDown, extend); return;
    case Qt::Key_F2: grid.EditCell(); return;
    default: break;
  }
  if (!ascii || isTab) return;
  const int typed = ascii;
  host_->raiseKeyPress(ascii);
  if (!ascii || !keyStillOurs()) return;
  if (ascii == 13) {
    grid.EditCell();
  } else if (ascii >= 32) {
    // The event's own text is used while the handler left the character alone, as it may hold more
    // than the code can. A changed code wins: if a handler turns 97 into 65, the editor opens with
    // "A".
    const QString text = ascii == typed && !e->text().isEmpty() ? e->text() : QString(QChar(ascii));
    // editStarted() reads this flag to place the cursor, so it is set only for the length of the
    // call.
    openedByTyping_ = true;
    grid.EditCell(&text);
    openedByTyping_ = false;
  }
}

bool GridView::keyStillOurs() const {
  if (!host_ || !isVisible()) return false;
  const QWidget* now = QApplication::focusWidget();
  // Focus on the grid, on a child such as the editor, or on no widget at all still counts as ours.
  return !now || now == this || isAncestorOf(now);
}

void GridView::inputMethodEvent(QInputMethodEvent* e) {
  e->accept();
  if (!host_) return;
  // A character composed by an input method opens the editor with it.
  if (!e->commitString().isEmpty() && !g().editing()) {
    const QString text = e->commitString();
    openedByTyping_ = true;
    g().EditCell(&text);
    openedByTyping_ = false;
  }
  e->accept();
}

// Returns true when the key is used up and false when the line edit should have it. Keys that
// leave the cell commit first and raise KeyDown after, so a handler finds the new value in the
// grid. A refused commit swallows the key and the editor stays open.
bool GridView::handleEditorKey(QKeyEvent* e) {
  if (!host_) return true;
  FlexGrid& grid = g();
  int code = 0, shift = 0, ascii = 0;
  host_->translateKey(*e, code, shift, ascii);
  if (!grid.editing()) return true;  // the window's key handler ended the edit
  const int key = e->key();
  const bool alt = e->modifiers() & Qt::AltModifier;
  // While the list is open, Enter, Up and Down are not taken as grid keys.
  const bool listShown = completer_ && completer_->popup() && completer_->popup()->isVisible();
  switch (key) {
    case Qt::Key_Escape:
      grid.cancelEdit();
      return true;
    case Qt::Key_Return:
    case Qt::Key_Enter: {
      if (listShown) return false;
      if (!grid.commitEdit()) return true;
      // Committed and staying on the cell; the grid then sees the Enter as its own key.
      int c = code;
      // Raised on a copy that the handler may zero, which ends the key before KeyPress or any
      // move.
      if (c) host_->raiseKeyDown(c, shift);
      if (!c) return true;
      int a = 13;
      host_->raiseKeyPress(a);
      return true;
    }
    case Qt::Key_Tab:
    case Qt::Key_Backtab: {
      if (!grid.commitEdit()) return true;
      int c = code;
      if (c) host_->raiseKeyDown(c, shift);
      if (!c) return true;
      const bool forward = key == Qt::Key_Tab && !(e->modifiers() & Qt::ShiftModifier);
      if (!navigate(forward ? Move::Next : Move::Previous, false)) leaveGrid(forward);
      return true;
    }
    case Qt::Key_Up:
    case Qt::Key_Down: {
      if (alt && key == Qt::Key_Down) {
        openList();
        return true;
      }
      if (listShown) return false;
      if (!grid.commitEdit()) return true;
      int c = code;
      if (c) host_->raiseKeyDown(c, shift);
      if (c) navigate(key == Qt::Key_Up ? Move::Up : Move::Down, false);
      return true;
    }
    default:
      break;
  }
  return false;
}

void GridView::editorFocusLost(QFocusEvent* e) {
  if (!host_) return;
  FlexGrid& grid = g();
  // A focus change during validation must not start a second commit inside the first.
  if (!grid.editing() || grid.validating()) return;
  // A list popping up or another window taking over is no leaving of the cell.
  if (e->reason() == Qt::PopupFocusReason || e->reason() == Qt::ActiveWindowFocusReason) return;
  QWidget* now = QApplication::focusWidget();
  // Focus going to the grid or one of its children does not end the edit. If it went elsewhere, or
  // no widget has it, the edit is committed and the result is not looked at.
  if (now && (now == this || isAncestorOf(now))) return;
  grid.commitEdit();
}

void GridView::focusInEvent(QFocusEvent* e) {
  QTableView::focusInEvent(e);
  if (!host_) return;
  // An open editor gets the focus passed on, so typing goes to the cell being edited.
  if (g().editing() && editor_ && editor_->isVisible()) editor_->setFocus();
}

// ----------------------------------------------------------------- the editor's life

void GridView::editStarted() {
  FlexGrid& grid = g();
  if (!editor_) {
    editor_ = new GridEditor(*this, viewport());
    // textEdited fires for typing but not for setText(), so text set by the grid does not come
    // back to it as an edit.
    connect(editor_, &QLineEdit::textEdited, this, [this](const QString& text) {
      if (host_) g().editorTextChanged(text);
    });
  }
  editor_->setFont(font());
  editor_->setAlignment(qtAlignment(grid.cellAlignment(grid.editRow(), grid.editCol())) &
                        Qt::AlignHorizontal_Mask);
  editor_->setText(grid.EditText());
  // After a typed first character the cursor goes to the end, so the next one is appended.
  // Otherwise all is selected and typing replaces the old text.
  if (openedByTyping_) editor_->deselect(), editor_->end(false);
  else editor_->selectAll();
  const QString list = grid.ColComboList(grid.editCol());
  if (!list.isEmpty()) {
    if (!completer_) {
      completer_ = new QCompleter(this);
      // The whole list is offered whatever the text is. The completer is tied by setWidget() and
      // not setCompleter(), so the line edit does not pop it up while typing.
      completer_->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
      completer_->setWidget(editor_);
      connect(completer_, qOverload<const QString&>(&QCompleter::activated), this, [this](const QString& item) {
        if (!host_ || !editor_ || !g().editing()) return;
        editor_->setText(item);
        // setText() does not raise textEdited, so the grid is told of the pick here.
        g().editorTextChanged(item);
      });
    }
    // The list is split at each bar, so "A|B|C" gives three items. The completer is the model's
    // parent and deletes the old one when a new one is set, so models do not pile up.
    completer_->setModel(new QStringListModel(list.split(QLatin1Char('|')), completer_));
  }
  placeEditor();
  editor_->show();
  editor_->setFocus(Qt::OtherFocusReason);
}

void GridView::editTextChanged() {
  if (!editor_ || !g().editing()) return;
  // Set only when different, because setText() would move the cursor to the end while the user
  // types.
  if (editor_->text() != g().EditText()) editor_->setText(g().EditText());
}

void GridView::editEnded() {
  if (!editor_) return;
  // Read before hiding, since hiding moves the focus. The grid takes it back only if the editor
  // had it; when the user has gone to another control, it stays there.
  const bool hadFocus = editor_->hasFocus();
  if (completer_ && completer_->popup()) completer_->popup()->hide();
  editor_->hide();
  if (hadFocus) setFocus(Qt::OtherFocusReason);
}

void GridView::placeEditor() {
  if (!editor_ || !g().editing()) return;
  const QRect r = cellRect(g().editRow(), g().editCol());
  // With no valid rectangle, as for a hidden column, the editor keeps its old place.
  if (r.isValid()) editor_->setGeometry(r);
}

void GridView::openList() {
  FlexGrid& grid = g();
  // The completer outlives the edit and may still hold another column's list, so the column is
  // asked again. A second call while the list is open closes it.
  if (!grid.editing() || !completer_ || grid.ColComboList(grid.editCol())().isEmpty()) return;
  if (completer_->popup()->isVisible()) {
    completer_->popup()->hide();
    return;
  }
  completer_->setCompletionPrefix(QString());
  completer_->complete(editor_->rect());
}

// ----------------------------------------------------------------- mouse

void GridView::updateMouseCell(const QPoint& pos) {
  g().setMouseCell(gridRowAt(pos.y()), gridColAt(pos.x()));
}

// Settles an open edit before a click acts. False means the commit was refused: the editor gets
// the focus back and the caller drops the click.
bool GridView::commitBeforeMouse() {
  if (!g().editing()) return true;
  if (g().commitEdit()) return true;
  if (editor_) editor_->setFocus();
  return false;
}

void GridView::mousePressEvent(QMouseEvent* e) {
  if (!host_) return;
  const QPoint pos = e->position().toPoint();
  updateMouseCell(pos);
  // Cleared first, so a press that returns early below leads to no Click on release.
  pressedInside_ = false;
  if (e->button() != Qt::LeftButton) return;
  if (focusPolicy() != Qt::NoFocus && !hasFocus() && !(editor_ && editor_->hasFocus()))
    setFocus(Qt::MouseFocusReason);
  if (!commitBeforeMouse()) return;
  FlexGrid& grid = g();
  const int r = gridRowAt(pos.y()), c = gridColAt(pos.x());
  // Fixed cells are no place to click on; under the last row is (MouseRow tells).
  if (r >= 0 && c >= 0 && grid.isFixedCell(r, c)) return;
  pressedInside_ = true;
  if (r < 0 || c < 0) return;
  const bool shiftKey = e->modifiers() & Qt::ShiftModifier;
  const bool ctrlKey = e->modifiers() & Qt::ControlModifier;
  if (grid.SelectionMode() == flexSelectionListBox) {
    if (ctrlKey) {
      grid.setIsSelected(r, !grid.IsSelected(r));
    } else {
      // Shift selects from the anchor row to the clicked one: anchor 3 and a click on 6 give 3 to
      // 6, then a click on 2 gives 2 to 3, as Shift leaves the anchor alone. The anchor is checked
      // because rows may have been removed since.
      const int from = shiftKey && anchorRow_ >= grid.FixedRows() && anchorRow_ < grid.Rows() ? anchorRow_ : r;
      for (int i = grid.FixedRows(); i < grid.Rows(); ++i)
        grid.rows_[size_t(i)].selected = i >= std::min(from, r) && i <= std::max(from, r);
      if (!shiftKey) anchorRow_ = r;
    }
    userMoveTo(r, c, -1, -1);
    // The flags above were written straight into the rows, so the highlight has to be refreshed
    // here.
    syncCurrent();
    return;
  }
  if (shiftKey && grid.Row() >= grid.FixedRows()) {
    grid.moveTo(grid.Row(), grid.Col(), r, c);
    return;
  }
  anchorRow_ = r;
  anchorCol_ = c;
  userMoveTo(r, c, -1, -1);
}

void GridView::mouseMoveEvent(QMouseEvent* e) {
  if (!host_) return;
  const QPoint pos = e->position().toPoint();
  updateMouseCell(pos);
  FlexGrid& grid = g();
  // Dragging extends the selection only after a press that counted, and not during an edit or in
  // list box mode.
  if (!(e->buttons() & Qt::LeftButton) || !pressedInside_ || grid.editing() ||
      grid.SelectionMode() == flexSelectionListBox || grid.Row() < grid.FixedRows())
    return;
  const int r = gridRowAt(pos.y()), c = gridColAt(pos.x());
  // This also turns away the -1 of a pointer outside the cells.
  if (r < grid.FixedRows() || c < grid.FixedCols()) return;
  // Further moves within the same cell change nothing, so the grid is not called again.
  if (r != grid.RowSel() || c != grid.ColSel()) grid.moveTo(grid.Row(), grid.Col(), r, c);
}

void GridView::mouseReleaseEvent(QMouseEvent* e) {
  if (!host_) return;
  updateMouseCell(e->position().toPoint());
  if (e->button() != Qt::LeftButton) return;
  // Releasing outside the viewport cancels the click.
  const bool inside = pressedInside_ && viewport()->rect().contains(e->position().toPoint());
  pressedInside_ = false;
  // Qt sends a second release after a double click. It is swallowed, so the host gets Click then
  // DblClick, not another Click.
  if (skipNextClick_) {
    skipNextClick_ = false;
    return;
  }
  if (inside) host_->raiseClick();
}

void GridView::mouseDoubleClickEvent(QMouseEvent* e) {
  if (!host_) return;
  const QPoint pos = e->position().toPoint();
  updateMouseCell(pos);
  if (e->button() != Qt::LeftButton) return;
  FlexGrid& grid = g();
  const int r = gridRowAt(pos.y()), c = gridColAt(pos.x());
  // Set before the fixed-cell test, so that release is swallowed there too.
  skipNextClick_ = true;
  if (r >= 0 && c >= 0 && grid.isFixedCell(r, c)) return;
  pressedInside_ = true;
  host_->raiseDblClick();
  // The cell is edited only if it is still the current one after the DblClick handler has run.
  if (grid.Editable() == flexEDKbdMouse && r == grid.Row() && c == grid.Col() && !grid.editing())
    grid.EditCell();
}

void GridView::leaveEvent(QEvent* e) {
  QTableView::leaveEvent(e);
  if (!host_) return;
  g().setMouseCell(-1, -1);
}

void GridView::changeEvent(QEvent* e) {
  QTableView::changeEvent(e);
  if (!host_) return;
  if (e->type() == QEvent::FontChange) {
    applyDefaultSizes();
    applyLayout();
    placeEditor();
  }
}

// The caption row is the horizontal header. A click on a caption raises no
// Click (as on every fixed cell); with ExplorerBar it sorts by that column.
bool GridView::eventFilter(QObject* watched, QEvent* e) {
  // Returning true keeps an event from the header, false lets it through.
  if (watched != horizontalHeader()->viewport()) return QTableView::eventFilter(watched, e);
  if (!host_) return true;
  QHeaderView* header = horizontalHeader();
  auto cellAt = [&](QMouseEvent* me) {
    const int c = header->logicalIndexAt(me->position().toPoint());
    // A miss gives -1 for both row and column; a hit is grid row 0, the caption row.
    g().setMouseCell(c < 0 ? -1 : 0, c);
    return c;
  };
  // A press on a caption border resizes the column as usual.
  const bool resizing = header->viewport()->cursor().shape() == Qt::SplitHCursor ||
                        header->cursor().shape() == Qt::SplitHCursor;
  switch (e->type()) {
    case QEvent::MouseMove:
      cellAt(static_cast<QMouseEvent*>(e));
      return false;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
      auto* me = static_cast<QMouseEvent*>(e);
      const int c = cellAt(me);
      // The press goes on to the header, and with headerPressedInside_ normally false the release
      // does too, so a border drag begins and ends there.
      if (resizing && e->type() == QEvent::MouseButtonPress) return false;
      headerPressedInside_ = false;
      if (me->button() != Qt::LeftButton) return true;
      if (focusPolicy() != Qt::NoFocus && !hasFocus()) setFocus(Qt::MouseFocusReason);
      if (!commitBeforeMouse()) return true;
      // A double click leaves this false, so its release does not sort a second time.
      headerPressedInside_ = c >= 0 && e->type() == QEvent::MouseButtonPress;
      headerPressCol_ = c;
      return true;
    }
    case QEvent::MouseButtonRelease: {
      auto* me = static_cast<QMouseEvent*>(e);
      const int c = cellAt(me);
      if (!headerPressedInside_) return false;
      headerPressedInside_ = false;
      // Sorts only when the button comes up over the caption where it went down.
      if (me->button() == Qt::LeftButton && c == headerPressCol_) g().CaptionSort(c);
      return true;
    }
    default:
      return false;
  }
}
