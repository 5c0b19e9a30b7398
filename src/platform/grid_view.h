#pragma once
// The display of a FlexGrid: a QTableView over a thin Qt model that reads the
// grid's own rows (no copy of the data), and the cell editor. Window code uses
// FlexGridControl (grid_widget.h); these classes are its inside.

#include <QAbstractTableModel>
#include <QLineEdit>
#include <QPointer>
#include <QTableView>

#include "platform/grid.h"

class QCompleter;
class QKeyEvent;

// What the display needs from the control that owns it. The window's key
// preview has seen every key before it reaches the grid.
class GridHost {
 public:
  virtual ~GridHost() = default;
  virtual FlexGrid& grid() = 0;
  // Key code, shift state and typed character (0: none) of a key event.
  virtual void translateKey(const QKeyEvent& event, int& keyCode, int& shift, int& keyAscii) = 0;
  // The grid's own events; the key events may zero their argument.
  virtual void raiseKeyDown(int& keyCode, int shift) = 0;
  virtual void raiseKeyPress(int& keyAscii) = 0;
  virtual void raiseClick() = 0;
  virtual void raiseDblClick() = 0;
};

// Grid rows and columns as Qt sees them. With fixed rows, grid row 0 becomes
// the horizontal header and view row v is grid row v + 1; further fixed rows
// and fixed columns are ordinary rows drawn as captions.
class GridTableModel : public QAbstractTableModel {
 public:
  explicit GridTableModel(FlexGrid& grid, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  int headerRows() const { return headerRows_; }
  int gridRow(int viewRow) const { return viewRow + headerRows_; }
  int viewRow(int gridRow) const { return gridRow - headerRows_; }
  // The grid goes away: no rows, no data from here on.
  void detach();

  // Followers of the grid's changes (grid coordinates).
  void resync();
  void rowsInserted(int first, int count);
  void rowsRemoved(int first, int count);
  void cellsChanged(int row1, int col1, int row2, int col2);

 private:
  QVariant cellData(int row, int col, int role) const;
  const FlexGrid* g_;
  int rows_ = 0;  // as last told to the view
  int cols_ = 0;
  int headerRows_ = 0;
};

class GridView;

// The cell editor. Its keys go to the view first (key preview, commit keys);
// Tab is one of them, not a focus move.
class GridEditor : public QLineEdit {
 public:
  GridEditor(GridView& view, QWidget* parent);
  // A key that reached the view while the editor is open.
  void deliver(QKeyEvent* e) { keyPressEvent(e); }

 protected:
  bool event(QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;

 private:
  GridView& view_;
};

class GridView : public QTableView {
 public:
  GridView(GridHost& host, QWidget* parent = nullptr);
  ~GridView() override;
  // The control lets go of its view (its window is being unloaded): the view
  // shows nothing more and takes no input until Qt deletes it.
  void detachHost();

  GridTableModel& tableModel() { return *model_; }
  GridEditor* editor() const { return editor_; }
  // The grid cell under a point of the viewport; -1 outside.
  int gridRowAt(int y) const;
  int gridColAt(int x) const;
  QRect cellRect(int row, int col) const;  // in viewport coordinates

  // Followers of the grid.
  void resync();
  void rowsInserted(int first, int count);
  void rowsRemoved(int first, int count);
  void cellsChanged(int row1, int col1, int row2, int col2);
  void rowLayoutChanged(int row);
  void colLayoutChanged(int col);
  void syncCurrent();
  void redrawChanged(bool on);
  void editStarted();
  void editTextChanged();
  void editEnded();

  int topRow() const;
  void setTopRow(int row);
  int bottomRow() const;
  bool rowIsVisible(int row) const;
  void showCell(int row, int col);

 protected:
  bool event(QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void inputMethodEvent(QInputMethodEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void leaveEvent(QEvent* e) override;
  void changeEvent(QEvent* e) override;
  void scrollContentsBy(int dx, int dy) override;
  void resizeEvent(QResizeEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;

 private:
  friend class GridEditor;
  enum class Move { Left, Right, Up, Down, Home, End, PageUp, PageDown, First, Last, Next, Previous };
  FlexGrid& g() { return host_->grid(); }
  const FlexGrid& g() const { return host_->grid(); }
  void afterRowsMoved();
  void applyLayout();
  void applyColumn(int col);
  void applyRow(int row);
  void applyDefaultSizes();
  void applySelectionBehaviour();
  bool cellShown(int row, int col) const;
  // Moves the cursor as a key would; false when there is nowhere to go.
  bool navigate(Move move, bool extend);
  void userMoveTo(int row, int col, int rowSel, int colSel);
  void handleGridKey(QKeyEvent* e);
  // False once a key's handler hid the window or moved the focus elsewhere.
  bool keyStillOurs() const;
  // True when the editor took the key; false to let it type.
  bool handleEditorKey(QKeyEvent* e);
  void editorFocusLost(QFocusEvent* e);
  void leaveGrid(bool forward);
  void headerPressed(QMouseEvent* e);
  void headerReleased(QMouseEvent* e);
  void placeEditor();
  void openList();
  void updateMouseCell(const QPoint& viewportPos);
  bool commitBeforeMouse();

  GridHost* host_;
  GridTableModel* model_;
  QPointer<GridEditor> editor_;
  QCompleter* completer_ = nullptr;
  bool pressedInside_ = false;
  bool skipNextClick_ = false;
  bool openedByTyping_ = false;
  bool headerPressedInside_ = false;
  int headerPressCol_ = -1;
  int anchorRow_ = -1;
  int anchorCol_ = -1;
  bool syncing_ = false;
};
