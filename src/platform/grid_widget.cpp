/*
 * Joins the grid's data object to its Qt view and to the control's events. Change notices from the
 * FlexGrid base go to the view when there is one and are dropped otherwise; questions about
 * scrolling and visibility then fall back to the base's answers. In the other direction the view
 * calls the GridHost methods, which translate Qt keys and raise the control's events. Both
 * directions hang on view_, which CreateWidget sets and ResetState clears.
 */
#include "platform/grid_widget.h"

#include <QKeyEvent>

#include "platform/forms_keys.h"

FlexGridControl::FlexGridControl(Form* form, const QString& name) : Control(form, name) {}

FlexGridControl::FlexGridControl(Control& container, const QString& name) : Control(container, name) {}

// Qt deletes the view, perhaps after this object is gone, so the view has to drop its reference to
// the grid first.
FlexGridControl::~FlexGridControl() {
  if (view_) view_->detachHost();
}

QWidget* FlexGridControl::CreateWidget(QWidget* parent) {
  view_ = new GridView(*this, parent);
  return view_;
}

// The view is let go before the grid is reset: whatever resetGrid reports then finds view_ null
// and cannot reach the old widget.
void FlexGridControl::ResetState() {
  if (view_) view_->detachHost();
  view_ = nullptr;
  resetGrid();
}

QFont FlexGridControl::gridFont() const { return view_ ? view_->font() : FlexGrid::gridFont(); }

// Touching the grid loads its window, as touching any control does. While the
// window is being made, the view reads the grid without that.
void FlexGridControl::touch() const {
  if (!widget()) Touch();
}

void FlexGridControl::gridReset() {
  if (view_) view_->resync();
}
void FlexGridControl::gridRowsInserted(int first, int count) {
  if (view_) view_->rowsInserted(first, count);
}
void FlexGridControl::gridRowsRemoved(int first, int count) {
  if (view_) view_->rowsRemoved(first, count);
}
void FlexGridControl::gridCellsChanged(int row1, int col1, int row2, int col2) {
  if (view_) view_->cellsChanged(row1, col1, row2, col2);
}
void FlexGridControl::gridRowLayoutChanged(int row) {
  if (view_) view_->rowLayoutChanged(row);
}
void FlexGridControl::gridColLayoutChanged(int col) {
  if (view_) view_->colLayoutChanged(col);
}
void FlexGridControl::gridCurrentChanged() {
  if (view_) view_->syncCurrent();
}
void FlexGridControl::gridEditStarted() {
  if (view_) view_->editStarted();
}
void FlexGridControl::gridEditTextChanged() {
  if (view_) view_->editTextChanged();
}
void FlexGridControl::gridEditEnded() {
  if (view_) view_->editEnded();
}
void FlexGridControl::gridRedrawChanged(bool on) {
  if (view_) view_->redrawChanged(on);
}

int FlexGridControl::topRow() const { return view_ ? view_->topRow() : FlexGrid::topRow(); }

void FlexGridControl::scrollTopRow(int row) {
  if (view_) view_->setTopRow(row);
  else FlexGrid::scrollTopRow(row);
}

int FlexGridControl::bottomRow() const { return view_ ? view_->bottomRow() : FlexGrid::bottomRow(); }

bool FlexGridControl::rowIsVisible(int row) const {
  return view_ ? view_->rowIsVisible(row) : FlexGrid::rowIsVisible(row);
}

void FlexGridControl::showCell(int row, int col) {
  if (view_) view_->showCell(row, col);
  else FlexGrid::showCell(row, col);
}

void FlexGridControl::translateKey(const QKeyEvent& event, int& keyCode, int& shift, int& keyAscii) {
  keyCode = VBKeyCode(event);
  shift = VBShift(event.modifiers());
  keyAscii = VBKeyAscii(event);
}

// The references are passed straight on, so a handler that zeroes the key changes the variable the
// view goes on to test.
void FlexGridControl::raiseKeyDown(int& keyCode, int shift) { KeyDown(keyCode, shift); }
void FlexGridControl::raiseKeyPress(int& keyAscii) { KeyPress(keyAscii); }
void FlexGridControl::raiseClick() { Click(); }
void FlexGridControl::raiseDblClick() { DblClick(); }
