#include "foundation/window_helpers.h"

#include "platform/err.h"
#include "platform/forms.h"
#include "platform/prompter.h"
#include "platform/vb.h"

namespace {

// The helpers that work through every control skip what a control cannot do
// and report nothing: whatever error such a step leaves is not the caller's.
class KeepCallersError {
 public:
  KeepCallersError() : saved_(vb::Err()) {}
  ~KeepCallersError() { vb::Err() = saved_; }
  KeepCallersError(const KeepCallersError&) = delete;
  KeepCallersError& operator=(const KeepCallersError&) = delete;

 private:
  vb::ErrObject saved_;
};

// Name prefixes are compared exactly, in lower case.
bool hasPrefix(const Control& c, const char* prefix) {
  return c.Name().left(3) == QLatin1String(prefix);
}

}  // namespace

void SelectText(TextBox& ctl) {
  ctl.SelStart = 0;
  ctl.SelLength = ctl.Text().size();
}

void KeyToTab(int KeyCode) {
  switch (KeyCode) {
    case vbKeyReturn:
    case vbKeyDown: SendKeys(QStringLiteral("{TAB}")); break;
    case vbKeyUp: SendKeys(QStringLiteral("+{TAB}")); break;
    default: break;
  }
}

void FormBottomRight(Form& frm) {
  KeepCallersError keep;
  frm.Left = Screen.Width() - frm.Width();
  frm.Top = Screen.Height() - frm.Height() - kScreenBottomAllowance;
}

void CenterForm(Form& frm) {
  KeepCallersError keep;
  frm.Left = (Screen.Width() - frm.Width()) / 2;
  frm.Top = (Screen.Height() - frm.Height() - kScreenBottomAllowance) / 2;
}

void ColorEditCtrls(Form& frm) {
  KeepCallersError keep;
  for (Control* c : frm.Controls()) {
    if (auto* txt = dynamic_cast<TextBox*>(c)) {
      // A box taken out of the tab order is read-only in the edit modes.
      const bool locked = !txt->TabStop();
      txt->Locked = locked;
      txt->BackColor = locked ? kLockedBackColor : kEditBackColor;
    } else if (auto* cbo = dynamic_cast<ComboBox*>(c)) {
      cbo->Enabled = true;
      cbo->BackColor = kEditBackColor;
    } else if (dynamic_cast<OptionButton*>(c)) {
      c->Enabled = true;
    }
  }
}

void ColorBrowseCtrls(Form& frm) {
  KeepCallersError keep;
  for (Control* c : frm.Controls()) {
    if (hasPrefix(*c, "txt")) {
      if (auto* txt = dynamic_cast<TextBox*>(c)) txt->Locked = true;
      c->BackColor = kLockedBackColor;
    } else if (hasPrefix(*c, "cbo")) {
      c->Enabled = false;
      c->BackColor = kLockedBackColor;
    } else if (hasPrefix(*c, "opt") || hasPrefix(*c, "chk")) {
      c->Enabled = false;
    }
  }
}

void ClearInputs(Form& frm) {
  KeepCallersError keep;
  for (Control* c : frm.Controls()) {
    if (!hasPrefix(*c, "txt") && !hasPrefix(*c, "cbo")) continue;
    if (auto* txt = dynamic_cast<TextBox*>(c)) txt->Text = QString();
    else if (auto* cbo = dynamic_cast<ComboBox*>(c)) cbo->Text = QString();  // a list-only box refuses
  }
}

void DispElaMsg(Panel& ela, const QVariant& msg, int beeps) {
  ela.Caption = vb::Text(msg);
  ela.FloodPercent = 100;
  DoEvents();  // repaint the bar now, before the pause
  for (int i = 0; i < beeps; ++i) prompter().Beep();
  prompter().Pause(200);
  ela.FloodPercent = 0;
}

BusyWindow::BusyWindow(Form& f) : f_(f) {
  f_.Enabled = false;
  f_.MousePointer = vbHourglass;
}

BusyWindow::~BusyWindow() {
  f_.Enabled = true;
  f_.MousePointer = vbDefault;
}
