/*
 * Shows a modal message whose lifetime is counted by a one-second timer. SHOWMSG checks the
 * seconds, resets the count, starts the timer and waits in Show. Timer1_Timer, a click or a typed
 * key unloads the box, which ends that wait. As each closing unloads it, Form_Load sets up the
 * captions and position again for the next message.
 */
#include "dialogs/frmMsg.h"

#include <QPainter>
#include <algorithm>

#include "foundation/errors.h"
#include "foundation/globals.h"
#include "platform/err.h"
#include "platform/prompter.h"
#include "platform/system.h"
#include "platform/vb.h"

namespace {

constexpr long kPanelColor = RGB(0, 0, 192);
constexpr long kLabelColor = RGB(128, 255, 255);
constexpr int kErrFormShown = 400;  // a window already up cannot be shown modally

// A warning sign: a yellow disc with a red bar and dot.
QImage warningPicture() {
  QImage image(41, 39, QImage::Format_ARGB32_Premultiplied);
  // A new QImage holds undefined pixels; clearing them lets the panel show around the disc.
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 255, 0));
  p.drawEllipse(QRectF(1, 0, 39, 39));
  p.setBrush(QColor(192, 0, 0));
  // Bar and dot are 6 wide from 17.5, so both centre on 20.5, the middle of the disc (1 + 39 / 2).
  p.drawRoundedRect(QRectF(17.5, 6, 6, 19), 2, 2);
  p.drawEllipse(QRectF(17.5, 28, 6, 6));
  return image;
}

}  // namespace

frmMsg::frmMsg() : Form("frmMsg") {
  BVR_ON(Timer1, Timer);
  BVR_ON(txtMsg, Click);
  BVR_ON(Frame1, Click);
}

void frmMsg::Design() {
  BorderStyle = vbFixedDialog;
  Caption = QString();
  ControlBox = false;
  MinButton = false;
  MaxButton = false;
  ShowInTaskbar = false;
  // Lets Form_KeyPress see a key before the focused control does.
  KeyPreview = true;
  BackColor = kPanelColor;
  Move(0, 0, 6795, 3885);

  Frame1.Move(60, 0, 6660, 3810);
  Frame1.BackColor = kPanelColor;
  Frame1.BorderStyle = 0;
  Timer1.Interval = 0;

  txtMsg.MultiLine = true;
  txtMsg.Locked = true;
  txtMsg.Move(1020, 660, 4785, 2835);
  txtMsg.BackColor = RGB(255, 255, 192);
  txtMsg.ForeColor = RGB(192, 0, 0);
  txtMsg.FontName = "Times New Roman";
  txtMsg.FontSize = 15.75;
  txtMsg.FontBold = true;

  imgLogo.Move(180, 750, 615, 585);
  imgLogo.Stretch = true;
  imgLogo.Picture = warningPicture();

  lblCustName.Move(150, 210, 2625, 375);
  lblCustName.BackStyle = 0;
  lblCustName.ForeColor = kLabelColor;
  lblCustName.FontName = "Arial";
  lblCustName.FontSize = 14.25;

  lblMsg.Move(5295, 150);
  lblMsg.BackStyle = 0;
  lblMsg.Alignment = vbRightJustify;
  lblMsg.AutoSize = true;
  lblMsg.ForeColor = kLabelColor;
  lblMsg.FontName = "Times New Roman";
  lblMsg.FontSize = 18;
  lblMsg.FontBold = true;
}

void frmMsg::Form_Load() {
  Move((Screen.Width() - Width()) / 2, (Screen.Height() - Height()) / 2);
  lblCustName.Caption = G.gsCustName;
  // The file description of the program's build: its name.
  lblMsg.Caption = sys::AppTitle();
  // Sized to its text, it keeps its right edge inside the panel.
  lblMsg.Left = std::min(5295.0, Frame1.Width() - 90 - lblMsg.Width());
  txtMsg.Text = QString();
}

// The seconds are converted before the box is touched, so a bad value changes nothing. 100000 is
// numeric but too large and reports error 6; text such as abc reports 13.
void frmMsg::SHOWMSG(const QString& pvMsg, const std::optional<QVariant>& pvSeconds) {
  qint16 seconds = 3;
  if (pvSeconds) {
    bool ok = false;
    seconds = vb::CInt(*pvSeconds, &ok);
    if (!ok) {
      if (vb::IsNumeric(*pvSeconds)) vb::Err().Raise(6, QStringLiteral("Overflow"));
      else vb::Err().Raise(13, QStringLiteral("Type mismatch"));
      ErrReport(QStringLiteral("frmMsg_ShowMsg"));
      return;
    }
  }
  mvSeconds = seconds;
  mvTicks = 0;
  Timer1.Interval = 1000;  // loads the box and starts the count
  // Must follow the loading of the box, because Form_Load empties the text.
  txtMsg.Text = pvMsg;
  vb::Err().Clear();
  Show(vbModal);
  if (vb::Err().Number == kErrFormShown) ErrReport(QStringLiteral("frmMsg_ShowMsg"));
}

// With 3 seconds, ticks 1 and 2 beep and tick 3 closes the box. A value of 1, 0 or less closes it
// on the first tick, without a beep.
void frmMsg::Timer1_Timer() {
  ++mvTicks;
  if (mvTicks < mvSeconds) prompter().Beep();
  else Unload();
}

void frmMsg::txtMsg_Click() { Unload(); }

void frmMsg::Frame1_Click() { Unload(); }

void frmMsg::Form_KeyPress(int& KeyAscii) {
  KeyAscii = 0;
  Unload();
}
