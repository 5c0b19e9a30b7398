/*
 * Turns catties, taels and pack counts into quantities on exact decimals, and runs the windows
 * that ask for them. KiloWindow checks both boxes as they are left and resets them at each
 * activation; its two derived windows read them through Catties and Taels and convert on cmdOK.
 * The entry window hides with its result in gvQty, while the converter shows the kilograms and
 * stays open. InputQty is separate: it reads the material's pack size, asks on the keypad and
 * repeats until PackQuantity accepts the entry or finds nothing given.
 */
#include "entry/frmKiloInput.h"

#include <QRegularExpression>
#include <algorithm>

#include "dialogs/frmNumKey.h"
#include "foundation/errors.h"
#include "foundation/globals.h"
#include "foundation/literals.h"
#include "foundation/window_helpers.h"
#include "platform/db.h"
#include "platform/err.h"
#include "platform/prompter.h"
#include "platform/vb.h"

namespace {

const QString kOnlyNumbers = QStringLiteral("只能輸入數字");

// Taels as catties: a sixteenth has at most four more decimals, so this is exact.
Decimal taelsInCatties(const Decimal& taels) {
  // For example 5 taels give 0.3125 catties. The scale is capped at the most a Decimal can carry.
  return taels.divide(Decimal(kTaelsPerCatty), std::min(taels.scale() + 4, Decimal::kMaxScale));
}

}  // namespace

// ---- Arithmetic

bool IsWeightText(const QString& text) {
  // At least one digit is needed, so "." is refused, as are "1,000" and "1e3". The pattern sets no
  // limit on length; the Decimal test after it refuses a number too long to hold.
  static const QRegularExpression plain(QStringLiteral("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)$"));
  const QString t = vb::Trim(text);
  if (t.isEmpty()) return true;
  return plain.match(t).hasMatch() && Decimal::fromText(t).isValid();
}

Decimal WeightValue(const QString& text) {
  const QString t = vb::Trim(text);
  return t.isEmpty() ? Decimal(0) : Decimal::fromText(t);
}

Decimal WeightInUnit(const Decimal& catties, const Decimal& taels, const QString& unit) {
  // 2 catties and 8 taels come to 2.5 for "斤" and to 40 for another unit.
  if (unit == QStringLiteral("斤")) return catties + taelsInCatties(taels);
  return catties * Decimal(kTaelsPerCatty) + taels;
}

Decimal WeightInKilograms(const Decimal& catties, const Decimal& taels) {
  // 600 with three decimals is 0.600, the kilograms in a catty: 2 catties and 8 taels are 2.5 ×
  // 0.6 = 1.5.
  return (catties + taelsInCatties(taels)) * Decimal::fromParts(kGramsPerCatty, 3);
}

PackEntry PackQuantity(const Decimal& minBuy, const QString& entered, Decimal& qty) {
  // Zeroed first, so qty holds a value only when the result is Quantity.
  qty = Decimal(0);
  const QString t = vb::Trim(entered);
  if (t.isEmpty()) return PackEntry::Nothing;
  bool ok = false;
  const Decimal packs = Decimal::fromText(t, &ok);
  if (!ok) return PackEntry::Malformed;
  if (packs <= Decimal(0)) return PackEntry::Nothing;
  const Decimal product = minBuy * packs;
  // A product too large to hold counts as malformed, so InputQty asks again instead of returning
  // 0. Otherwise 3 packs of 12 give 36, and a fraction such as 1.5 packs gives 18.
  if (!product.isValid()) return PackEntry::Malformed;
  qty = product;
  return PackEntry::Quantity;
}

// ---- Packs on the keypad

namespace {

// MinBuy and DUnit of the material; false after a failure (reported).
bool readPackSize(const QString& vurNo, Decimal& minBuy, QString& dUnit, bool& found) {
  // A material that is not on file is no failure: the result is true with found left false, and
  // InputQty then gives 0 without an error report.
  found = false;
  if (!G.gConn) {
    vb::Err().Raise(91, QStringLiteral("Object variable or With block variable not set"));
    return false;
  }
  G.gvSQL = QStringLiteral(" Select minbuy, DUnit from vur ") + QStringLiteral(" where vurno = ") + QuotStr(vurNo);
  auto rs = G.gConn->Execute(G.gvSQL);
  if (!rs) return false;
  if (rs->State() == db::adStateOpen && !rs->EOF()) {
    found = true;
    bool ok = false;
    minBuy = Decimal::fromVariant(rs->Fields("minbuy").Value(), &ok);
    if (!ok) minBuy = Decimal(0);  // null counts 0
    dUnit = vb::Text(rs->Fields("DUnit").Value());
  }
  rs->Close();
  return true;
}

}  // namespace

Decimal InputQty(const QString& pvVURNo) {
  if (vb::Trim(pvVURNo).isEmpty()) return Decimal(0);
  Decimal minBuy;
  QString dUnit;
  bool found = false;
  if (!readPackSize(pvVURNo, minBuy, dUnit, found)) {
    ErrReport(QStringLiteral("InputQty"));
    return Decimal(0);
  }
  // Without a pack unit or a positive minimum there is nothing to multiply by, so the keypad is
  // not opened.
  if (!found || vb::Trim(dUnit).isEmpty() || minBuy <= Decimal(0)) return Decimal(0);
  const QString head = QStringLiteral("請輸入") + dUnit + QStringLiteral("數");
  for (;;) {
    QString entered;
    if (!DefaultInstance<frmNumKey>().ShowInput2(entered, head)) return Decimal(0);
    Decimal qty;
    switch (PackQuantity(minBuy, entered, qty)) {
      case PackEntry::Quantity: return qty;
      case PackEntry::Nothing: return Decimal(0);
      // This break leaves only the switch; control goes on to the message and round the loop
      // again.
      case PackEntry::Malformed: break;
    }
    // Never taken as "nothing entered": the count is asked for again.
    MsgBox(kOnlyNumbers + QStringLiteral(": ") + entered, vbExclamation);
  }
}

// ---- The shared window

KiloWindow::KiloWindow(const QString& name, const QString& caption, const QString& okCaption,
                       const QString& cancelCaption, double left, double top)
    : Form(name), caption_(caption), okCaption_(okCaption), cancelCaption_(cancelCaption), left_(left), top_(top) {
  // The box events are bound here for both windows. The button clicks are bound in the derived
  // constructors, where their handlers are declared.
  BVR_ON(txtKilogram, GotFocus);
  BVR_ON(txtKilo, GotFocus);
  BVR_ON(txtKilogram, KeyDown);
  BVR_ON(txtKilo, KeyDown);
  BVR_ON(txtKilogram, KeyPress);
  BVR_ON(txtKilo, KeyPress);
  BVR_ON(txtKilogram, Validate);
  BVR_ON(txtKilo, Validate);
}

void KiloWindow::Design() {
  Caption = caption_;
  BorderStyle = vbFixedSingle;
  MinButton = false;
  MaxButton = false;
  FontName = "新細明體";
  FontSize = 12;
  Move(left_, top_, 4905, 1560);

  txtKilogram.Move(120, 240, 1140, 450);
  txtKilogram.Alignment = vbRightJustify;
  txtKilogram.FontSize = 14.25;
  lblKilogram.Move(1320, 330, 360, 330);
  lblKilogram.Caption = "斤";
  txtKilo.Move(1740, 240, 1140, 450);
  txtKilo.Alignment = vbRightJustify;
  txtKilo.FontSize = 14.25;
  lblKilo.Move(2940, 330, 360, 330);
  lblKilo.Caption = "兩";
  cmdOK.Move(3480, 60, 1320, 420);
  cmdOK.Caption = okCaption_;
  Command1.Move(3480, 540, 1320, 420);
  Command1.Caption = cancelCaption_;
  Command1.Cancel = true;  // Esc leaves the window as its cancel does

  elaSBar.Align = 2;
  elaSBar.Height = 375;
  elaMsg.Align = 5;
}

void KiloWindow::Form_Load() {
  ClearInputs(*this);
  ColorEditCtrls(*this);
}

// Each activation starts again from 0 and 0, so a weight from the last opening is never confirmed
// by accident.
void KiloWindow::Form_Activate() {
  txtKilogram.Text = "0";
  txtKilo.Text = "0";
  txtKilogram.SetFocus();
  SelectText(txtKilogram);  // also when the box kept the focus from the last opening
}

void KiloWindow::Form_QueryUnload(int& Cancel, int UnloadMode) {
  // Only the user's close box is turned into a hide; an unload for another reason goes ahead. In
  // the entry window mbOK is still false then, so ShowForm reports no quantity.
  if (UnloadMode != vbFormControlMenu) return;
  Cancel = 1;
  Hide();
}

void KiloWindow::SelectBox(TextBox& box) { SelectText(box); }

void KiloWindow::txtKilogram_KeyDown(int& KeyCode, int Shift) {
  (void)Shift;
  KeyToTab(KeyCode);
}

void KiloWindow::txtKilo_KeyDown(int& KeyCode, int Shift) {
  (void)Shift;
  KeyToTab(KeyCode);
}

void KiloWindow::txtKilogram_KeyPress(int& KeyAscii) {
  // A zero KeyAscii drops the character, so Enter serves only KeyDown's move and never reaches the
  // box.
  if (KeyAscii == vbKeyReturn) KeyAscii = 0;
}

void KiloWindow::txtKilo_KeyPress(int& KeyAscii) {
  if (KeyAscii == vbKeyReturn) KeyAscii = 0;
}

// Setting Cancel in a Validate event keeps the focus in the box, and the selected text can be
// typed over at once. A blank box passes and counts 0.
void KiloWindow::CheckNumber(TextBox& box, bool& Cancel) {
  if (IsWeightText(box.Text())) return;
  G.gvMsg = kOnlyNumbers;
  DispElaMsg(elaMsg, G.gvMsg);
  SelectText(box);
  Cancel = true;
}

// ---- The weight entry

frmKiloInput::frmKiloInput() : KiloWindow("frmKiloInput", "重量單位輔助輸入", "&O 確定", "&C 取消", 9570, 4650) {
  BVR_ON(cmdOK, Click);
  BVR_ON(Command1, Click);
}

bool frmKiloInput::ShowForm(const QString& pvUnit) {
  mvUnit = pvUnit;
  // Cleared before showing, because only cmdOK_Click sets it; the modal Show returns once the
  // window is hidden.
  mbOK = false;
  Show(vbModal);
  FormBottomRight(*this);
  return mbOK;
}

void frmKiloInput::cmdOK_Click() {
  const Decimal qty = WeightInUnit(Catties(), Taels(), mvUnit);
  // The window stays open and neither gvQty nor mbOK changes, so the user can correct the weight
  // or cancel.
  if (!qty.isValid()) {  // too many digits to hold
    G.gvMsg = kOnlyNumbers;
    DispElaMsg(elaMsg, G.gvMsg);
    return;
  }
  gvQty = qty.toDouble();
  mbOK = true;
  Hide();
}

// Leaves mbOK false and gvQty at its last confirmed value, so callers must go by ShowForm's
// result.
void frmKiloInput::Command1_Click() { Hide(); }

// ---- The converter

frmKiloInputT::frmKiloInputT() : KiloWindow("frmKiloInputT", "台制單位轉換公制", "&O 計算", "&C 離開", 9570, 4650) {
  BVR_ON(cmdOK, Click);
  BVR_ON(Command1, Click);
}

// True however the window was left; it does not say whether anything was computed.
bool frmKiloInputT::ShowForm() {
  Show(vbModal);
  FormBottomRight(*this);
  return true;
}

void frmKiloInputT::cmdOK_Click() {
  const Decimal kg = WeightInKilograms(Catties(), Taels());
  if (!kg.isValid()) {
    G.gvMsg = kOnlyNumbers;
    DispElaMsg(elaMsg, G.gvMsg);
    return;
  }
  // 2 catties and 8 taels store 1.5 and show "1.5公斤". The window is not hidden, so another weight
  // can follow.
  gvQty = kg.toDouble();
  DispElaMsg(elaMsg, vb::CStr(gvQty) + QStringLiteral("公斤"));
}

void frmKiloInputT::Command1_Click() { Hide(); }
