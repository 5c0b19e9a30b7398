// The document number, the slip, send and pay dates, the invoice number and
// the remark of the header. Enter in the remark starts the first line.
#include "foundation/dates.h"
#include "platform/grid.h"
#include "platform/vb.h"
#include "receiving/fmBVR640.h"

void fmBVR640::BindOtherHeaderEvents() {
  for (TextBox* box : {&txtSlipDate, &txtSendDate, &txtPayDate}) {
    box->DblClick = [this, box] { HeaderDate_DblClick(*box); };
    box->Validate = [this, box](bool& Cancel) { HeaderDate_Validate(*box, Cancel); };
  }
  BVR_ON(txtInvNo, Validate);
  BVR_ON(txtRemark, KeyPress);
}

// Opens in every mode, also on a locked box.
void fmBVR640::HeaderDate_DblClick(TextBox& box) { PickHeaderDate(box); }

void fmBVR640::HeaderDate_Validate(TextBox& box, bool& Cancel) {
  if (vb::Trim(box.Text).isEmpty()) return;
  if (box.Locked()) return;
  const QString t = dateAddSep(box.Text);
  if (vb::IsDate(QVariant(DBDateSave(t)))) {
    box.Text = t;
    return;
  }
  RefuseInBox(box, Cancel, QStringLiteral("日期格式錯誤"));
}

// Checked in every mode, a shown invoice number too.
void fmBVR640::txtInvNo_Validate(bool& Cancel) {
  const QString t = vb::Trim(txtInvNo.Text);
  if (t.isEmpty() || vb::Len(t) == 10) return;
  RefuseInBar(txtInvNo, Cancel, QStringLiteral("發票輸入是否為10碼,請檢查...."));
}

// Enter in the last header field of a document without lines starts the
// first line; the payment code is checked on the way, whatever it says.
void fmBVR640::txtRemark_KeyPress(int& KeyAscii) {
  if (KeyAscii != vbKeyReturn) return;
  KeyAscii = 0;
  if (fgItem.Rows() != fgItem.FixedRows() || fgItem.Editable() != flexEDKbdMouse) return;
  bool ignored = false;
  txtPaid_Validate(ignored);
  cmdAddItem_Click();
}
