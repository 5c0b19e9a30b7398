#pragma once
// FlexGridControl: a FlexGrid on a form. Window code declares it like any
// other control and uses the grid's members on it:
//
//   FlexGridControl fgItem{this, "fgItem"};
//   fgItem.Rows = 1;  fgItem.TextMatrix(r, 3) = "TAX";  BVR_ON(fgItem, ValidateEdit);
//
// The data lives in the grid object itself; the widget (a table view) only
// shows it, and exists while the window is loaded. Unloading the window puts
// the grid back to a new one, as every control returns to its design.
//
// Keys, with the window's key preview first as for every control:
// - On the grid: KeyDown(KeyCode, Shift), then KeyPress(KeyAscii) for keys that
//   type a character (Enter 13 among them). Zeroing KeyCode stops the key;
//   zeroing KeyAscii stops the character. Then the grid acts: arrows, Home,
//   End, PgUp, PgDn move; Tab and Shift+Tab move to the next or previous cell
//   (past the last cell the focus goes on to the next control); F2 and Enter
//   open the editor on an editable cell; a typed character opens it holding
//   that character; Alt+Down opens it with the column's list dropped.
// - While the editor is open, the keys are the editor's: the grid raises no
//   KeyDown or KeyPress for them. Esc abandons the edit. Enter commits and the
//   cursor stays on the cell; once the commit went through, the grid raises
//   KeyDown(13) and KeyPress(13) as for an Enter on the grid (without opening
//   the editor again), so the handlers that move on after Enter work the
//   same with and without an edit. Tab, Shift+Tab, Up and Down commit and
//   then act as on the grid (KeyDown first). A refused commit (Cancel in
//   ValidateEdit) keeps the editor open and the key goes no further.
// - Leaving the grid with the editor open (a click elsewhere) commits the edit;
//   refused, the editor stays open with its text.
// Mouse: a click makes the cell under it current (AfterRowColChange), then
// raises Click; a click under the last row raises Click with MouseRow -1 and
// moves nothing. Fixed cells take no clicks: a click on a caption raises no
// Click and, with ExplorerBar, sorts (BeforeSort, where a handler may use the
// click instead, and AfterSort). A double click raises DblClick and, with
// Editable 2, opens the editor.

#include <QPointer>

#include "platform/forms_control.h"
#include "platform/grid.h"
#include "platform/grid_view.h"

class FlexGridControl : public Control, public FlexGrid, private GridHost {
 public:
  FlexGridControl(Form* form, const QString& name);
  FlexGridControl(Control& container, const QString& name);
  ~FlexGridControl() override;

  QString TypeName() const override { return "FlexGrid"; }
  bool RaisesOwnKeyEvents() const override { return true; }

  // The view while the window is loaded (tests drive it), else nullptr.
  GridView* view() const { return view_; }
  QFont gridFont() const override;

 protected:
  QWidget* CreateWidget(QWidget* parent) override;
  void ResetState() override;
  long DefaultBackColor() const override { return vbWindowBackground; }
  long DefaultForeColor() const override { return vbWindowText; }

  void touch() const override;
  void gridReset() override;
  void gridRowsInserted(int first, int count) override;
  void gridRowsRemoved(int first, int count) override;
  void gridCellsChanged(int row1, int col1, int row2, int col2) override;
  void gridRowLayoutChanged(int row) override;
  void gridColLayoutChanged(int col) override;
  void gridCurrentChanged() override;
  void gridEditStarted() override;
  void gridEditTextChanged() override;
  void gridEditEnded() override;
  void gridRedrawChanged(bool on) override;
  int topRow() const override;
  void scrollTopRow(int row) override;
  int bottomRow() const override;
  bool rowIsVisible(int row) const override;
  void showCell(int row, int col) override;

 private:
  FlexGrid& grid() override { return *this; }
  void translateKey(const QKeyEvent& event, int& keyCode, int& shift, int& keyAscii) override;
  void raiseKeyDown(int& keyCode, int shift) override;
  void raiseKeyPress(int& keyAscii) override;
  void raiseClick() override;
  void raiseDblClick() override;

  QPointer<GridView> view_;
};
