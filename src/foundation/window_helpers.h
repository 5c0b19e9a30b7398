#pragma once
// Helpers every window shares: the keyboard conventions of input fields, the
// placement of dialogs, the edit and browse colouring of a window's fields,
// emptying its inputs and the status message of its message bar.

#include <QVariant>

class Form;
class Panel;
class TextBox;

// Background colours of input fields (BGR).
constexpr long kEditBackColor = 0xC0FFFF;    // light yellow: open for typing
constexpr long kLockedBackColor = 0xE0E0E0;  // light grey: locked or disabled

// Twips kept free at the bottom of the screen when a window is placed.
constexpr double kScreenBottomAllowance = 375;

// Selects the whole text of the box (GotFocus of every input field).
void SelectText(TextBox& ctl);
// Enter and Down queue a Tab, Up a Shift+Tab; the key itself is not changed.
// The simulated key arrives after the current key's handlers, so the box
// being left runs its Validate then.
void KeyToTab(int KeyCode);

// Places the window at the bottom right of the screen, or in its middle,
// leaving the bottom allowance free.
void FormBottomRight(Form& frm);
void CenterForm(Form& frm);

// Edit colouring by kind of control: text boxes out of the tab order are
// locked on grey, the other text boxes open on yellow; combo boxes enabled on
// yellow; option buttons enabled. Everything else stays as it is.
void ColorEditCtrls(Form& frm);
// Browse colouring by name prefix: "txt" locked on grey, "cbo" disabled on
// grey, "opt" and "chk" disabled.
void ColorBrowseCtrls(Form& frm);
// Empties every control whose name begins with "txt" or "cbo".
void ClearInputs(Form& frm);

// Shows a status message on the message bar: caption, the flood bar full,
// pending events run, the beeps, a short pause, the flood bar empty again.
// The caption stays until the next message.
void DispElaMsg(Panel& ela, const QVariant& msg, int beeps = 2);

// A long command's window: disabled under the hourglass while the object
// lives, enabled with the normal pointer again however the command ends.
class BusyWindow {
 public:
  explicit BusyWindow(Form& f);
  ~BusyWindow();
  BusyWindow(const BusyWindow&) = delete;
  BusyWindow& operator=(const BusyWindow&) = delete;

 private:
  Form& f_;
};
