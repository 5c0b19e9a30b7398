// The terms of the receiving document: slip type, tax rate and payment code.
#include "dialogs/frmCode.h"
#include "entry/line_rules.h"
#include "foundation/globals.h"
#include "platform/err.h"
#include "platform/vb.h"
#include "receiving/fmBVR640.h"

namespace {
const QString kSlipTypeLocked = QStringLiteral("已有明細資料,無法修改單據類別,可以刪除明細後,再修改單據類別");
}  // namespace

void fmBVR640::BindTermsEvents() {
  BVR_ON(txtSlipType, DblClick);
  BVR_ON(txtSlipType, Validate);
  BVR_ON(txtTaxRate, Validate);
  BVR_ON(txtPaid, DblClick);
  BVR_ON(txtPaid, Validate);
}

// Opens in every mode: in browse a pick changes only what the header shows.
void fmBVR640::txtSlipType_DblClick() {
  if (mvFixedPrice == u"Y" && LinesPresent()) return HeaderNotice(kSlipTypeLocked);
  DefaultInstance<frmCode>().ShowPick(QStringLiteral(" Select Code,Dscp from xxCode ") +
                                          QStringLiteral(" Where CodeType = 'SlipType'") +
                                          QStringLiteral(" order by code "),
                                      txtSlipType, &txtSlipTypeName);
  G.gvSlipType = txtSlipType.Text;
  vb::Err().Clear();  // the picker passes over a step that failed
}

void fmBVR640::txtSlipType_Validate(bool& Cancel) {
  if (vb::Trim(txtSlipType.Text).isEmpty()) return;
  if (HeaderChecksIdle()) return;
  // Lines priced under one slip type keep it: every leave is refused while they exist.
  if (mvFixedPrice == u"Y" && LinesPresent()) return RefuseInBar(txtSlipType, Cancel, kSlipTypeLocked, false);
  G.gvSlipType = txtSlipType.Text;
  QString dscp;
  if (GetSlipTypeDscp(txtSlipType.Text, dscp))
    txtSlipTypeName.Text = dscp;
  else
    RefuseInBar(txtSlipType, Cancel, QStringLiteral("無此單據類別"));
}

// Any number passes, a negative one too; the text stays as typed.
void fmBVR640::txtTaxRate_Validate(bool& Cancel) {
  if (vb::Trim(txtTaxRate.Text).isEmpty()) return;
  if (HeaderChecksIdle()) return;
  // Read as the totals and the save read it: "1,5" is no rate of 15.
  if (!IsNumberText(vb::Trim(txtTaxRate.Text))) RefuseInBox(txtTaxRate, Cancel, QStringLiteral("數字格式錯誤"));
}

void fmBVR640::txtPaid_DblClick() {
  DefaultInstance<frmCode>().ShowPick(QStringLiteral(" Select Code,Dscp from xxCode ") +
                                          QStringLiteral(" Where CodeType = 'PaidMode'") +
                                          QStringLiteral(" order by code "),
                                      txtPaid, &txtPaidName);
}

// The code is not looked up: any one or two characters pass.
void fmBVR640::txtPaid_Validate(bool& Cancel) {
  if (vb::Trim(txtPaid.Text).isEmpty()) return;
  if (HeaderChecksIdle()) return;
  txtPaid.Text = vb::Trim(vb::UCase(txtPaid.Text));
  if (vb::Len(txtPaid.Text()) > 2) RefuseInBox(txtPaid, Cancel, QStringLiteral("不能超過二碼"));
}
