// The header fields of the receiving window: the keys every field shares
// (select on entry, Enter and the arrows move on, Enter swallowed, F8 as the
// double-click) and the steps their checks have in common.
#include <QTimer>

#include "dialogs/frmCode.h"
#include "foundation/globals.h"
#include "foundation/window_helpers.h"
#include "platform/err.h"
#include "platform/prompter.h"
#include "receiving/fmBVR640.h"

void fmBVR640::BindHeaderEvents() {
  struct Field {
    TextBox* box;
    bool selectOnEntry;
    bool f8Picks;
  };
  const Field fields[] = {
      {&txtSInNo, true, false},    {&txtSInDate, true, true},   {&txtIsuDate, false, true},
      {&txtSpoDate, false, true},  {&txtSlipType, true, true},  {&txtDeptNo, true, true},
      {&txtSuppNo, true, false},   {&txtTaxRate, true, false},  {&txtPaid, true, false},
      {&txtSlipDate, true, false}, {&txtSendDate, true, false}, {&txtPayDate, true, false},
      {&txtRemark, true, false},   {&txtInvNo, true, false},
  };
  for (const Field& f : fields) BindHeaderField(*f.box, f.selectOnEntry, f.f8Picks);
  BindPartyEvents();
  BindTermsEvents();
  BindDateEvents();
  BindOtherHeaderEvents();
}

void fmBVR640::BindHeaderField(TextBox& box, bool selectOnEntry, bool f8Picks) {
  TextBox* b = &box;
  if (selectOnEntry) box.GotFocus = [b] { SelectText(*b); };
  box.KeyDown = [b, f8Picks](int& KeyCode, int Shift) {
    (void)Shift;
    KeyToTab(KeyCode);
    if (f8Picks && KeyCode == vbKeyF8) {
      b->DblClick();
      vb::Err().Clear();  // a picker that failed is no concern of the key
    }
  };
  box.KeyPress = [](int& KeyAscii) {
    if (KeyAscii == vbKeyReturn) KeyAscii = 0;
  };
}

bool fmBVR640::LinesPresent() const { return fgItem.Rows() > fgItem.FixedRows(); }

bool fmBVR640::HeaderChecksIdle() const { return mvMode == u"INITMODE" || mvMode == u"BROWSEMODE"; }

void fmBVR640::HeaderNotice(const QString& msg) {
  G.gvMsg = msg;
  DispElaMsg(elaMsg, G.gvMsg);
}

void fmBVR640::RefuseInBar(TextBox& box, bool& Cancel, const QString& msg, bool select) {
  HeaderNotice(msg);
  if (select) SelectText(box);
  Cancel = true;
}

void fmBVR640::RefuseInBox(TextBox& box, bool& Cancel, const QString& msg) {
  G.gvMsg = msg;
  MsgBox(G.gvMsg, vbCritical);
  SelectText(box);
  Cancel = true;
}

// The refused field gets the focus back first; the grid takes it afterwards,
// without checking that field once more on the way.
void fmBVR640::FocusItemGrid() {
  QWidget* anchor = fgItem.widget();
  if (!anchor) return;
  QTimer::singleShot(0, anchor, [this] {
    const bool checks = fgItem.CausesValidation;
    fgItem.CausesValidation = false;
    const vb::ErrObject saved = vb::Err();
    fgItem.SetFocus();
    vb::Err() = saved;
    fgItem.CausesValidation = checks;
  });
}

bool fmBVR640::PickCode(const QString& sql, TextBox& code, TextBox& name) {
  frmCode& picker = DefaultInstance<frmCode>();
  picker.ShowPick(sql, code, &name);
  return !picker.fvCode.isEmpty();
}
