// How the material's boxes behave while the user works in them: entering
// selects the text, Enter and the arrows move on, the number boxes refuse
// what is no number, the code lists fill a box from the code table, and the
// stock-in flag cycles with the space bar.
#include "dialogs/frmCombo.h"
#include "dialogs/frmPickF1.h"
#include "entry/line_rules.h"
#include "foundation/codes.h"
#include "foundation/globals.h"
#include "foundation/literals.h"
#include "foundation/window_helpers.h"
#include "material/fmBVR380.h"
#include "platform/db.h"
#include "platform/err.h"
#include "platform/vb.h"

namespace {

QString codeListSQL(const QString& codeType) {
  return QStringLiteral("Select Code, Dscp From xxCode") + QStringLiteral(" WHERE CodeType = ") + QuotStr(codeType) +
         QStringLiteral(" Order By Code ");
}

}  // namespace

void fmBVR380::bindFieldRules() {
  // Every box but the tax kind selects its text on entry, moves on with
  // Enter and the arrows, and swallows the typed Enter.
  for (TextBox* box : listBoxes()) {
    if (box == &txtInTAX) continue;
    box->GotFocus = [box] { SelectText(*box); };
    if (box != &txtLType && box != &txtUnit && box != &txtVURFlag)
      box->KeyDown = [](int& KeyCode, int) { KeyToTab(KeyCode); };
    if (box != &txtVURFlag)
      box->KeyPress = [](int& KeyAscii) {
        if (KeyAscii == vbKeyReturn) KeyAscii = 0;
      };
  }
  for (TextBox* box : numberBoxes()) box->Validate = [this, box](bool& Cancel) { NumberBox_Validate(*box, Cancel); };
  BVR_ON(txtLType, DblClick);
  BVR_ON(txtLType, KeyDown);
  BVR_ON(txtUnit, DblClick);
  BVR_ON(txtUnit, KeyDown);
  BVR_ON(txtUUnit, DblClick);
  BVR_ON(txtRemark, DblClick);
  BVR_ON(txtInTAX, DblClick);
  BVR_ON(txtVURFlag, KeyDown);
  BVR_ON(txtVURFlag, KeyPress);
  BVR_ON(txtVURFlag, Validate);
}

void fmBVR380::NumberBox_Validate(TextBox& box, bool& Cancel) {
  const QString text = box.Text;
  // Commas only as thousands separators: "1,5" is a slip, not fifteen.
  if (vb::Trim(text).isEmpty() || (vb::IsNumeric(text) && IsNumberText(vb::Trim(text)))) return;
  G.gvMsg = QStringLiteral("只能輸入數字..");
  DispElaMsg(elaMsg, G.gvMsg);
  SelectText(box);
  Cancel = true;
}

void fmBVR380::focusBox(TextBox& box) {
  tabPage.CurrTab = 0;
  if (box.Container() == &fraSub1) vsIndexTab1.CurrTab = 0;
  else if (box.Container() == &fraSub2) vsIndexTab1.CurrTab = 1;
  else if (box.Container() == &fraSub3) vsIndexTab1.CurrTab = 2;
  box.SetFocus();
}

// The list opens in every mode and writes into a locked box too.
void fmBVR380::pickCode(TextBox& box, const QString& codeType) {
  G.gvSQL = codeListSQL(codeType);
  DefaultInstance<frmCombo>().ShowPick(G.gvSQL, box, nullptr);
}

void fmBVR380::txtLType_DblClick() { pickCode(txtLType, QStringLiteral("LTYPE")); }

void fmBVR380::txtLType_KeyDown(int& KeyCode, int Shift) {
  (void)Shift;
  KeyToTab(KeyCode);
  if (KeyCode == vbKeyF8) txtLType_DblClick();
}

void fmBVR380::txtUnit_DblClick() { pickCode(txtUnit, QStringLiteral("SUNIT")); }

void fmBVR380::txtUnit_KeyDown(int& KeyCode, int Shift) {
  (void)Shift;
  KeyToTab(KeyCode);
  if (KeyCode == vbKeyF8) txtUnit_DblClick();
}

void fmBVR380::txtUUnit_DblClick() { pickCode(txtUUnit, QStringLiteral("SUNIT")); }

// The remark takes a tax kind code, as the list of the tax kinds offers it.
void fmBVR380::txtRemark_DblClick() { pickCode(txtRemark, QStringLiteral("VURTAX")); }

void fmBVR380::txtInTAX_DblClick() {
  if (txtInTAX.Locked) return;
  G.gvSQL = codeListSQL(QStringLiteral("VURTAX"));
  db::Connection* conn = MainConn();
  auto rs = conn ? conn->Execute(G.gvSQL) : nullptr;
  vb::Err().Clear();
  if (!rs) return;
  QString code;
  if (DefaultInstance<frmPickF1>().PickItem(rs, code)) txtInTAX.Text = code;
}

void fmBVR380::txtVURFlag_KeyDown(int& KeyCode, int Shift) {
  (void)Shift;
  KeyToTab(KeyCode);
  if (KeyCode != vbKeySpace || (mvMode != u"ADDNEWMODE" && mvMode != u"UPDATEMODE")) return;
  const QString flag = vb::UCase(txtVURFlag.Text);
  QString next = QStringLiteral("Y");
  if (flag == u"Y") next = QString();
  else if (flag.isEmpty()) next = QStringLiteral("N");
  txtVURFlag.Text = next;
}

void fmBVR380::txtVURFlag_KeyPress(int& KeyAscii) {
  if (KeyAscii == vbKeyReturn || KeyAscii == vbKeySpace) KeyAscii = 0;
}

void fmBVR380::txtVURFlag_Validate(bool& Cancel) {
  (void)Cancel;
  const QString flag = txtVURFlag.Text;
  if (!vb::Trim(flag).isEmpty()) txtVURFlag.Text = vb::UCase(flag);
}
