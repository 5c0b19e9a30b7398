#pragma once
// frmPickF2, the code-input window at the bottom right: a list the caller
// filled beforehand (PickList), an open record set (PickRST) or a query
// (ShowPick). The pick lands in PickCode and PickDscp. A click on a data
// row, Enter or Space picks the current row; Esc and 取消 hide the window
// without a pick; the title-bar close unloads it.
//
// Before PickList the caller fills the list itself:
//   frmPickF2& f = DefaultInstance<frmPickF2>();
//   f.Load();
//   f.fgCode.Rows = 1;
//   f.fgCode.AddItem(code + "\t" + description);
//   if (f.PickList()) use(f.PickCode, f.PickDscp);

#include <QString>
#include <memory>
#include <optional>

#include "dialogs/frmCode.h"

namespace db {
class Recordset;
}

class frmPickF2 : public PickerWindow {
 public:
  frmPickF2();

  CommandButton cmdCancel{this, "cmdCancel"};

  // Columns 0 and 1 of the row last picked.
  QString PickCode;
  QString PickDscp;

  // Shows the list as the caller filled it. True with PickCode and PickDscp
  // set when a row was picked; false with both empty.
  bool PickList(const std::optional<QString>& pvColHead1 = std::nullopt,
                const std::optional<QString>& pvColHead2 = std::nullopt);
  // Lists the record set from its current record on (headers the field
  // names, then the column heads given). True with PickCode and PickDscp set
  // when a row was picked; false with PickCode empty and PickDscp as it was.
  // A record set without records shows nothing and gives false.
  bool PickRST(const std::shared_ptr<db::Recordset>& pRST, const std::optional<QString>& pvColHead1 = std::nullopt,
               const std::optional<QString>& pvColHead2 = std::nullopt);
  // Loads pvSQL into the list's columns and shows it, also when empty. A pick
  // writes the code into ptxt1 and the description into ptxt2 (when given)
  // and gives true; otherwise false and nothing written.
  bool ShowPick(const QString& pvSQL, TextBox& ptxt1, TextBox* ptxt2,
                const std::optional<QString>& pvLabel1 = std::nullopt,
                const std::optional<QString>& pvLabel2 = std::nullopt);
  bool FGLoad_NoRedraw(FlexGrid& pFG, const QString& pvSQL) { return LoadPickerRows(pFG, pvSQL, nullptr); }
  bool FGLoad_NoRedraw(FlexGrid& pFG, const QString& pvSQL, int& pvRecCount) {
    return LoadPickerRows(pFG, pvSQL, &pvRecCount);
  }

  // Handlers.
  void fgCode_Click();
  void fgCode_KeyDown(int& KeyCode, int Shift);
  void cmdCancel_Click();

 protected:
  void Design() override;
  void Form_Load() override;
  void Form_KeyDown(int& KeyCode, int Shift) override;

 private:
  // True from the start of an operation until a pick.
  bool mbNoPick = true;
};
