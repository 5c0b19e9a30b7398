// After each supplier item button the cursor is on the line's price, whatever
// column was current when the button was pressed and wherever the column
// skipping would go from there: the next keys typed go into the price.
#include "picker_testing.h"

namespace {

class PickerPriceCursor : public PickerTest {
 protected:
  void SetUp() override {
    PickerTest::SetUp();
    history({.code = "H1", .name = "甲品"}, "12.5");
  }
  static void expectOnPrice(fmBVR640& w, int r) {
    EXPECT_EQ(w.ActiveControl(), &w.fgItem);
    EXPECT_EQ(w.fgItem.Row(), r);
    EXPECT_EQ(w.fgItem.Col(), 8);
  }
};
BVR_ENGINES(PickerPriceCursor);

TEST_P(PickerPriceCursor, AfterAPurchasePickOrNone) {
  setPref("VELT", "ckHelpSupp_NoMutiSelect", "1");
  fmBVR640& w = editing();
  ModalDriver driver;
  // The new line's cursor is on its first column, from where the skipping goes to column 2.
  keys::KeyOn(w, Qt::Key_A, Qt::AltModifier);
  ASSERT_EQ(w.fgItem.Col(), 0);
  driver.OnForm("fmHelpSupp_S", [](Form&) {
    picker().fgCode.Row = rowOf("H1");
    keys::Key(Qt::Key_Return);
  });
  keys::KeyOn(w, Qt::Key_3, Qt::AltModifier);
  EXPECT_EQ(w.fgItem.TextMatrix(1, 3), "H1");
  expectOnPrice(w, 1);
  keys::TypeOn(w, "3\n");
  EXPECT_EQ(row(w.fgItem, 1, {7, 8, 9}), QStringList({"1", "3", "3.00"}));

  // Left without a pick: the same.
  w.fgItem.Col = 0;
  driver.OnForm("fmHelpSupp_S", [](Form&) { keys::Key(Qt::Key_Escape); });
  keys::KeyOn(w, Qt::Key_3, Qt::AltModifier);
  expectOnPrice(w, 1);
}

TEST_P(PickerPriceCursor, AfterAMultiSelectConfirm) {
  fmBVR640& w = editing();
  ModalDriver driver;
  keys::KeyOn(w, Qt::Key_A, Qt::AltModifier);
  driver.OnForm("fmHelpSupp_S", [](Form&) {
    keys::Type("2\n");
    ClickOn(picker().cmdSelect);
  });
  keys::KeyOn(w, Qt::Key_3, Qt::AltModifier);
  ASSERT_EQ(w.fgItem.Rows(), 2);
  expectOnPrice(w, 1);
  keys::TypeOn(w, "3\n");
  EXPECT_EQ(row(w.fgItem, 1, {3, 7, 8, 9}), QStringList({"H1", "2", "3", "6.00"}));
}

TEST_P(PickerPriceCursor, AfterAQuotationPickOrConfirm) {
  setParam("FixedPrice", "Y");
  setPref("VELT", "ckHelpSupp_NoMutiSelect", "1");
  quotation("S01", "H1", "A01", "2024/01/01", "2024/12/31", "11");
  fmBVR640& w = editing();
  ModalDriver driver;
  keys::KeyOn(w, Qt::Key_A, Qt::AltModifier);
  driver.OnForm("fmHelpSupp_S", [](Form&) {
    picker().fgCode.Row = 1;
    keys::Key(Qt::Key_Return);
  });
  keys::KeyOn(w, Qt::Key_5, Qt::AltModifier);
  EXPECT_EQ(row(w.fgItem, 1, {3, 8, 21}), QStringList({"H1", "11", "Y"}));
  expectOnPrice(w, 1);

  // From the quantity of a quotation-priced line the skipping would pass over
  // the price of the new line, quotation-priced too.
  w.ckHelpSupp_NoMutiSelect.Value = vbUnchecked;
  w.fgItem.Col = 0;
  keys::TypeOn(w, "\n\n\n");
  ASSERT_EQ(w.fgItem.Col(), 7);
  driver.OnForm("fmHelpSupp_S", [](Form&) {
    picker().fgCode.Select(1, 4);
    keys::Type("4\n");
    ClickOn(picker().cmdSelect);
  });
  keys::KeyOn(w, Qt::Key_5, Qt::AltModifier);
  ASSERT_EQ(w.fgItem.Rows(), 3);
  EXPECT_EQ(row(w.fgItem, 2, {3, 7, 8, 21}), QStringList({"H1", "4", "11", "Y"}));
  expectOnPrice(w, 2);
}

TEST_P(PickerPriceCursor, AfterACombinationConfirm) {
  addMaterial({.code = "X", .name = "X餐", .buyPrice = "10"});
  db->exec("INSERT INTO vurboma (ItemNo, ItemName, VURNo, VURName, uQty1) VALUES ('X', 'X餐', 'H1', '', 2)");
  setPref("VELT", "ckInputVURSet", "Y");
  fmBVR640& w = editing();
  ModalDriver driver;
  // From the material code the skipping would go to the quantity.
  keys::KeyOn(w, Qt::Key_A, Qt::AltModifier);
  w.fgItem.TextMatrix(1, 3) = "H1";
  keys::TypeOn(w, "\n\n");
  ASSERT_EQ(w.fgItem.Col(), 3);
  driver.OnForm("fmHelpSupp_S", [](Form&) {
    picker().fgCode.Select(1, 4);
    keys::Type("1\n");
    ClickOn(picker().cmdSelectSet);
  });
  keys::KeyOn(w, Qt::Key_6, Qt::AltModifier);
  ASSERT_EQ(w.fgItem.Rows(), 4);
  EXPECT_EQ(row(w.fgItem, 3, {3, 5, 7, 8}), QStringList({"H1", "組合品項", "2", "0"}));
  expectOnPrice(w, 3);
  keys::TypeOn(w, "4\n");
  EXPECT_EQ(row(w.fgItem, 3, {7, 8, 9}), QStringList({"2", "4", "8.00"}));
}

}  // namespace
