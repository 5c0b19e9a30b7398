/*
 * Collects an entry in txtDisp from on-screen buttons and the keyboard. ShowInput, ShowInput2 and
 * EnterPWD differ only in their texts and mask and share showEntry, which prepares the window and
 * waits in a modal Show. Buttons and key handlers change the same text, and confirming or leaving
 * hides the window. mvConfirmed then tells showEntry whether to hand the text to the caller.
 */
#include "dialogs/frmNumKey.h"

#include "dialogs/frmCode.h"
#include "foundation/errors.h"
#include "foundation/window_helpers.h"
#include "platform/err.h"
#include "platform/vb.h"

namespace {
constexpr int kErrFormShown = 400;  // a window already up cannot be shown modally
const QString kNumCaption = QStringLiteral("數字輸入視窗");

// Where the digit buttons sit: three columns, 7 8 9 on top, 0 00 . at the bottom.
constexpr double kKeyLeft = 90, kKeyTop = 900, kKeyStep = 1110, kKeySize = 1000;
}  // namespace

frmNumKey::frmNumKey() : Form("frmNumKey") {
  BVR_ON(cmdNum, Click);
  BVR_ON(cmdDot, Click);
  BVR_ON(cmdBack, Click);
  BVR_ON(cmdDel, Click);
  BVR_ON(cmdEnter, Click);
  BVR_ON(cmdExit, Click);
}

void frmNumKey::Design() {
  BorderStyle = vbFixedDialog;
  ControlBox = false;
  MinButton = false;
  MaxButton = false;
  ShowInTaskbar = false;
  BackColor = RGB(192, 192, 192);
  FontName = "新細明體";
  Move(0, 0, 4935, 6015);

  txtDisp.Move(30, 30, 4875, 765);
  txtDisp.Alignment = vbRightJustify;
  txtDisp.FontName = "Times New Roman";
  txtDisp.FontSize = 36;
  txtDisp.FontBold = true;
  txtDisp.BackColor = RGB(255, 255, 192);
  // Keeps the user from editing the box directly; typed characters arrive through Form_KeyPress,
  // and code can still set the text.
  txtDisp.Locked = true;

  auto place = [](CommandButton& b, int col, int row) {
    b.Move(kKeyLeft + col * kKeyStep, kKeyTop + row * kKeyStep, kKeySize, kKeySize);
    b.FontName = "Times New Roman";
    b.FontSize = 24;
    b.FontBold = true;
  };
  // Digits count upwards from the bottom left of the three upper rows: 1 gets column 0, row 2; 5
  // gets column 1, row 1; 9 gets column 2, row 0.
  for (int i = 1; i <= 9; ++i) place(cmdNum(i), (i - 1) % 3, 2 - (i - 1) / 3);
  place(cmdNum(0), 0, 3);
  place(cmdNum(10), 1, 3);
  place(cmdDot, 2, 3);
  for (int i = 0; i <= 9; ++i) cmdNum(i).Caption = QString::number(i);
  cmdNum(10).Caption = QStringLiteral("00");
  cmdDot.Caption = QStringLiteral(".");

  const double right = kKeyLeft + 3 * kKeyStep + 180;
  struct Command {
    CommandButton* button;
    double top, height;
    const char* caption;
  };
  // The last button ends at 3715 + 1515 = 5230, level with the bottom digit row (900 + 3 * 1110 +
  // 1000). cmdBack has no caption because it gets an arrow picture below.
  const Command commands[] = {
      {&cmdBack, 900, 828, nullptr},
      {&cmdDel, 1838, 828, "清除"},
      {&cmdExit, 2776, 828, "離開"},
      {&cmdEnter, 3715, 1515, "確定"},
  };
  for (const Command& c : commands) {
    c.button->Move(right, c.top, 1035, c.height);
    c.button->FontName = "Times New Roman";
    c.button->FontSize = 18;
    c.button->FontBold = true;
    if (c.caption) c.button->Caption = QString::fromUtf8(c.caption);
  }
  cmdBack.Picture = ArrowPicture(Qt::LeftArrow, QColor(0, 0, 128), 40);
  cmdBack.ToolTipText = QStringLiteral("倒退");
  cmdEnter.Default = true;

  elaSBar.Move(0, 5415, 4935, 600);
  elaSBar.Align = 2;
  elaMsg.Align = 5;
  elaMsg.FontSize = 12;
}

void frmNumKey::Form_Load() {
  KeyPreview = true;
  elaMsg.Caption = kNumCaption;
}

bool frmNumKey::ShowInput(QString& pvInputText, const std::optional<QVariant>& pvDefault) {
  return showEntry(pvInputText, kNumCaption, QStringLiteral("請輸入數字.."), QString(), pvDefault,
                   "frmNumKey_ShowInput");
}

bool frmNumKey::ShowInput2(QString& pvInputText, const QString& pvHead, const std::optional<QVariant>& pvDefault) {
  const QString head = vb::Trim(pvHead).isEmpty() ? kNumCaption : pvHead;
  return showEntry(pvInputText, head, head, QString(), pvDefault, "frmNumKey_ShowInput2");
}

bool frmNumKey::EnterPWD(QString& pvInputText, const std::optional<QVariant>& pvDefault) {
  return showEntry(pvInputText, QStringLiteral("密碼輸入視窗"), QStringLiteral("請輸入密碼"), QStringLiteral("*"),
                   pvDefault, "frmNumKey_EnterPWD");
}

bool frmNumKey::showEntry(QString& pvInputText, const QString& caption, const QString& status,
                          const QString& mask, const std::optional<QVariant>& pvDefault, const char* procName) {
  // Loading comes first because Form_Load writes its own text into elaMsg, which would otherwise
  // replace the status set here.
  Load();
  Caption = caption;
  elaMsg.Caption = status;
  txtDisp.PasswordChar = mask;
  txtDisp.Text = pvDefault ? vb::Text(*pvDefault) : QString();
  // The window is reused, so a confirmation from an earlier entry must not count for this one.
  mvConfirmed = false;
  FormBottomRight(*this);
  // Cleared so that a 400 seen after Show can only come from this Show.
  vb::Err().Clear();
  Show(vbModal);
  if (vb::Err().Number == kErrFormShown) {
    ErrReport(QLatin1String(procName));
    return false;
  }
  if (!mvConfirmed) return false;
  pvInputText = txtDisp.Text;
  return true;
}

void frmNumKey::append(const QString& text) { txtDisp.Text = txtDisp.Text() + text; }

// The index equals the digit for 0 to 9; index 10 is the double-zero key.
void frmNumKey::cmdNum_Click(int Index) {
  append(Index == 10 ? QStringLiteral("00") : QString::number(Index));
  // Enter or Space then confirms.
  if (!cmdEnter.SetFocus()) vb::Err().Clear();
}

void frmNumKey::cmdDot_Click() { append(QStringLiteral(".")); }

// Removes a single character, so an entry of 100 made with the double-zero key becomes 10. An
// empty entry stays empty.
void frmNumKey::cmdBack_Click() {
  const QString text = txtDisp.Text;
  if (!text.isEmpty()) txtDisp.Text = text.left(text.size() - 1);
}

void frmNumKey::cmdDel_Click() { txtDisp.Text = QString(); }

void frmNumKey::cmdEnter_Click() {
  mvConfirmed = true;
  Hide();
}

void frmNumKey::cmdExit_Click() { Hide(); }

void frmNumKey::Form_KeyDown(int& KeyCode, int) {
  switch (KeyCode) {
    case vbKeyReturn: cmdEnter_Click(); break;
    case vbKeyEscape: cmdExit_Click(); break;
    case vbKeyDelete: cmdDel_Click(); break;
    default: return;
  }
  KeyCode = 0;
}

// Digits are handled as characters, so the main keyboard and the numeric pad behave alike. Delete
// has to stay in Form_KeyDown: its key code is 46, the same number as the character code of the
// point. Characters not listed here pass on unchanged.
void frmNumKey::Form_KeyPress(int& KeyAscii) {
  if (KeyAscii >= '0' && KeyAscii <= '9') append(QString(QChar(KeyAscii)));
  else if (KeyAscii == '.') append(QStringLiteral("."));
  else if (KeyAscii == vbKeyBack) cmdBack_Click();
  else return;
  KeyAscii = 0;
}
