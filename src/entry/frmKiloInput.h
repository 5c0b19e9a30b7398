#pragma once
// Quantities counted in the Taiwanese weight units, catties (斤) and taels
// (兩), or in packs of a material's minimum order:
// - frmKiloInput asks for catties and taels and gives the weight in the
//   line's unit (catties for "斤", taels otherwise);
// - frmKiloInputT turns catties and taels into kilograms, for display only;
// - InputQty asks on the keypad for a number of packs and gives packs times
//   the minimum order.
// The arithmetic is done on exact decimals, by the functions below.

#include <QString>
#include <QVariant>

#include "platform/decimal.h"
#include "platform/forms.h"

constexpr int kTaelsPerCatty = 16;
constexpr int kGramsPerCatty = 600;

// What a weight box accepts: a blank text, or a plain decimal number with an
// optional sign and point ("12", "-0.5", ".5", "3.").
bool IsWeightText(const QString& text);
// The value of such a text; a blank one is 0.
Decimal WeightValue(const QString& text);
// Catties and taels in the line's unit: catties when the unit is exactly
// "斤", taels for any other unit.
Decimal WeightInUnit(const Decimal& catties, const Decimal& taels, const QString& unit);
// Catties and taels in kilograms.
Decimal WeightInKilograms(const Decimal& catties, const Decimal& taels);

// What a keypad entry of packs comes to.
enum class PackEntry {
  Quantity,   // packs times the minimum order
  Nothing,    // blank, zero or negative: no quantity given
  Malformed,  // not a number as a whole ("1.2.3", "."): to be asked again
};
PackEntry PackQuantity(const Decimal& minBuy, const QString& entered, Decimal& qty);

// The quantity of a line in packs of the material's minimum order: asks on the
// keypad for "請輸入" + pack unit + "數" and gives packs × MinBuy. 0 when no
// pack quantity applies (no such material, no pack unit, no minimum order) or
// nothing was entered (keypad left, blank, zero or less). An entry that is no
// number is refused and asked again. The receiving window's InputQty.
Decimal InputQty(const QString& pvVURNo);

// The two weight windows share their boxes, buttons, message bar and checks.
class KiloWindow : public Form {
 public:
  TextBox txtKilogram{this, "txtKilogram"};  // catties
  Label lblKilogram{this, "lblKilogram"};
  TextBox txtKilo{this, "txtKilo"};  // taels
  Label lblKilo{this, "lblKilo"};
  CommandButton cmdOK{this, "cmdOK"};
  CommandButton Command1{this, "Command1"};
  Panel elaSBar{this, "elaSBar"};
  Panel elaMsg{elaSBar, "elaMsg"};

  void txtKilogram_GotFocus() { SelectBox(txtKilogram); }
  void txtKilo_GotFocus() { SelectBox(txtKilo); }
  void txtKilogram_KeyDown(int& KeyCode, int Shift);
  void txtKilo_KeyDown(int& KeyCode, int Shift);
  void txtKilogram_KeyPress(int& KeyAscii);
  void txtKilo_KeyPress(int& KeyAscii);
  void txtKilogram_Validate(bool& Cancel) { CheckNumber(txtKilogram, Cancel); }
  void txtKilo_Validate(bool& Cancel) { CheckNumber(txtKilo, Cancel); }
  void Form_Load() override;
  void Form_Activate() override;
  // The close box only hides the window, as Command1 does.
  void Form_QueryUnload(int& Cancel, int UnloadMode) override;

 protected:
  KiloWindow(const QString& name, const QString& caption, const QString& okCaption, const QString& cancelCaption,
             double left, double top);
  void Design() override;
  // Catties and taels as typed; a blank box counts 0.
  Decimal Catties() const { return WeightValue(txtKilogram.Text()); }
  Decimal Taels() const { return WeightValue(txtKilo.Text()); }

 private:
  static void SelectBox(TextBox& box);
  void CheckNumber(TextBox& box, bool& Cancel);

  QString caption_, okCaption_, cancelCaption_;
  double left_, top_;
};

// The weight entry of a line whose unit is "斤" or "兩". Made at start-up and
// kept for the whole run.
class frmKiloInput : public KiloWindow {
 public:
  frmKiloInput();

  // The quantity last confirmed with "&O 確定" (a double); Empty until the
  // first confirmation. A cancel leaves it as it was.
  QVariant gvQty;

  // Asks for a weight in pvUnit. True when confirmed (gvQty then holds it),
  // false after "&C 取消" (or Esc) or the close box. The window is placed at the
  // bottom right afterwards, where it opens the next time.
  bool ShowForm(const QString& pvUnit);

  void cmdOK_Click();
  void Command1_Click();

 private:
  QString mvUnit;
  bool mbOK = false;
};

// The converter of catties and taels into kilograms; it stays open for
// further conversions and changes no document data.
class frmKiloInputT : public KiloWindow {
 public:
  frmKiloInputT();

  // The kilograms last computed (a double).
  QVariant gvQty;

  // Shows the converter modally; placed at the bottom right once it closed.
  bool ShowForm();

  void cmdOK_Click();
  void Command1_Click();
};
