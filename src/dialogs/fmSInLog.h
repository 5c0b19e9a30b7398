#pragma once
// fmSInLog, the recent receiving history of one material: one row per
// receiving line the caller's query finds, with date, supplier, department,
// quantity, price and amount, under the material's name. It can be narrowed
// to the caller's supplier and printed. One instance, hidden after each use.
//
//   DefaultInstance<fmSInLog>().ShowSelect(G.gvSQL, false, vurNo, suppNo);

#include <QString>
#include <QVariant>
#include <optional>

#include "platform/forms.h"
#include "platform/grid_widget.h"

class fmSInLog : public Form {
 public:
  fmSInLog();

  Panel vsElastic1{this, "vsElastic1"};
  Label Label1{vsElastic1, "Label1"};
  CheckBox chkViewAllSupp{vsElastic1, "chkViewAllSupp"};
  FlexGridControl fgCode{vsElastic1, "fgCode"};
  CommandButton cmdPrint{vsElastic1, "cmdPrint"};
  CommandButton cmdExec{vsElastic1, "cmdExec"};

  // Filled from the current row when the user closes the window with Enter
  // or Space; no caller reads them.
  QVariant fvCode;
  QVariant PICKF1, PICKF2, PICKF3, PICKF4, PICKF5, PICKF6, PICKF7;

  // Runs pvSQL (rows with SInDate, SuppNo, DeptNo, InQty, InPrice, InAmt) and
  // shows the rows modally under the name of material pvVURNo; with pvSuppNo
  // the filter to that supplier is offered. True when rows were found and
  // shown; without rows the box "無進貨記錄" and false. pbSupp_S is not used.
  bool ShowSelect(const QString& pvSQL, bool pbSupp_S = false,
                  const std::optional<QVariant>& pvVURNo = std::nullopt,
                  const std::optional<QVariant>& pvSuppNo = std::nullopt);

  // Handlers.
  void chkViewAllSupp_Click();
  void cmdPrint_Click();
  void cmdExec_Click();
  void fgCode_Click();
  void fgCode_KeyDown(int& KeyCode, int Shift);

 protected:
  void Design() override;
  void Form_Load() override;
  void Form_KeyDown(int& KeyCode, int Shift) override;

 private:
  QVariant mvSuppNo;
};
