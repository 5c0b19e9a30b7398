#pragma once
// frmPickF1, the one-column item list at the bottom right: the first field
// of every record of an open record set, without a header row. A click on a
// row, Enter or Space picks the current row (a click under the last row does
// nothing); Esc and 離開 hide the window without a pick; the title-bar close
// unloads it.

#include <QString>
#include <memory>

#include "dialogs/frmCode.h"

namespace db {
class Recordset;
}

class frmPickF1 : public PickerWindow {
 public:
  frmPickF1();

  CommandButton cmdCancel{this, "cmdCancel"};

  // Lists field 0 of the records from the current one to the end (the record
  // set is left at its end); false, nothing shown, without records. True with
  // pvItem set when a row was picked; false leaves pvItem as it was.
  bool PickItem(const std::shared_ptr<db::Recordset>& pRST, QString& pvItem);

  // Handlers.
  void fgCode_Click();
  void fgCode_KeyDown(int& KeyCode, int Shift);
  void cmdCancel_Click();

 protected:
  void Design() override;
  void Form_Load() override;
  void Form_KeyDown(int& KeyCode, int Shift) override;

 private:
  void pick();
  // False on entry to PickItem, true after a pick.
  bool mbPicked = false;
};
