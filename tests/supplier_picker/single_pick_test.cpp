// "&3 廠商記錄檔" with the settings' single select ("廠商紀錄檔使用單選"): one
// material picked from the purchase history goes into the current line,
// checked against the quotations, priced, its quantity asked for, and the
// line and totals marked as changed.
#include "picker_testing.h"

namespace {

class PickerSinglePick : public PickerTest {
 protected:
  void SetUp() override {
    PickerTest::SetUp();
    setPref("VELT", "ckHelpSupp_NoMutiSelect", "1");
    history({.code = "H1", .name = "甲品", .buyPrice = "99", .dscp = "規格一", .inTax = "免稅"}, "12.5");
    history({.code = "H2", .name = "乙品", .unit = "斤"}, "10");
    history({.code = "H3", .name = "丙品", .minBuy = "3", .dUnit = "件"}, "3.335");
  }
  // The current line: the first one, added by the line button.
  fmBVR640& withLine() {
    fmBVR640& w = editing();
    w.cmdAddItem_Click();
    w.fgItem.TextMatrix(1, 12) = "湯用";
    return w;
  }
  // The picker's next showing in single select: the material's row made current, then act.
  static void pick(ModalDriver& driver, const QString& code, const std::function<void()>& act) {
    driver.OnForm("fmHelpSupp_S", [code, act](Form&) {
      fmHelpSupp_S& p = picker();
      EXPECT_FALSE(p.vsElastic2.Visible());
      EXPECT_TRUE(p.fgCode.ColHidden(4));
      EXPECT_TRUE(p.fgCode.ColHidden(5));
      EXPECT_EQ(p.fgCode.Editable(), flexEDNone);
      p.fgCode.Row = rowOf(code);
      act();
    });
  }
  static QStringList written(fmBVR640& w) {
    return row(w.fgItem, 1, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 21, 24, 25});
  }
};
BVR_ENGINES(PickerSinglePick);

TEST_P(PickerSinglePick, APickFillsTheCurrentLine) {
  const std::pair<const char*, std::function<void()>> ways[] = {
      {"Enter", [] { keys::Key(Qt::Key_Return); }},
      {"Space", [] { keys::Key(Qt::Key_Space); }},
      {"click", [] { ClickCell(picker().fgCode, rowOf("H1"), 2); }},
  };
  for (const auto& [way, act] : ways) {
    SCOPED_TRACE(way);
    fmBVR640& w = withLine();
    ModalDriver driver;
    pick(driver, "H1", act);
    Press(w.cmdVURF3);
    EXPECT_FALSE(Shown(picker()));
    EXPECT_EQ(written(w), QStringList({"", "1", "S-H1", "H1", "甲品", "規格一", "箱", "1", "12.5", "12.50", "Y", "05",
                                       "湯用", "2", "公斤", "", "0", "免稅"}));
    EXPECT_EQ(w.txtTAmt.Text(), "12.50");
    EXPECT_EQ(w.ActiveControl(), &w.fgItem);
    Press(w.cmdCancel);
  }
}

TEST_P(PickerSinglePick, TheQuotationsPriceWinsAndSlipTypeZKeepsIt) {
  setParam("FixedPrice", "Y");
  quotation("S01", "H1", "A01", "2024/01/01", "2024/12/31", "11");
  fmBVR640& w = withLine();
  G.gvSlipType = "Z";
  ModalDriver driver;
  pick(driver, "H1", [] { keys::Key(Qt::Key_Return); });
  w.cmdVURF3_Click();  // the button itself is hidden under fixed prices
  EXPECT_EQ(row(w.fgItem, 1, {3, 7, 8, 9, 21}), QStringList({"H1", "1", "11", "11.00", "Y"}));

  // A material the quotation rule refuses leaves the line as it was.
  quotation("S02", "H2", "A01", "2024/01/01", "2024/12/31", "8");  // another supplier's only
  pick(driver, "H2", [] { keys::Key(Qt::Key_Return); });
  driver.OnForm("frmSure", [](Form& f) {
    EXPECT_EQ(static_cast<frmSure&>(f).elaMsg.Caption(), "該物料不是該供應商供貨,請檢查...");
    Press(static_cast<frmSure&>(f).cmdOK);
  });
  w.cmdVURF3_Click();
  EXPECT_EQ(row(w.fgItem, 1, {3, 7, 8, 9, 21}), QStringList({"H1", "1", "11", "11.00", "Y"}));
}

TEST_P(PickerSinglePick, TheQuantityByWeightOrPacks) {
  fmBVR640& w = withLine();
  ModalDriver driver;
  // Catties: the weight window gives the quantity.
  pick(driver, "H2", [] { keys::Key(Qt::Key_Return); });
  driver.OnForm("frmKiloInput", [](Form& f) {
    EXPECT_EQ(f.Caption(), "重量單位輔助輸入");
    keys::Type("2\n8\n\n");
  });
  Press(w.cmdVURF3);
  EXPECT_EQ(row(w.fgItem, 1, {3, 6, 7, 8, 9}), QStringList({"H2", "斤", "2.5", "10", "25.00"}));

  // Left without a weight, quantity and amount stay while the price is the new one.
  for (const auto& [col, text] : {std::pair{7, "4"}, {8, "1"}, {9, "4.00"}})
    w.fgItem.TextMatrix(1, col) = QString::fromLatin1(text);
  pick(driver, "H2", [] { keys::Key(Qt::Key_Return); });
  driver.OnForm("frmKiloInput", [](Form&) { keys::Key(Qt::Key_C, Qt::AltModifier); });
  Press(w.cmdVURF3);
  EXPECT_EQ(row(w.fgItem, 1, {7, 8, 9}), QStringList({"4", "10", "4.00"}));

  // Packs of the minimum on the keypad, rounded by the document's mode.
  for (const auto& [mode, amount] : {std::pair{"1", "10.00"}, {"2", "10.00"}, {" ", "10.01"}}) {
    w.mvCalAmtMode = QString::fromLatin1(mode);
    pick(driver, "H3", [] { keys::Key(Qt::Key_Return); });
    driver.OnForm("frmNumKey", [](Form& f) {
      EXPECT_EQ(f.Caption(), "請輸入件數");
      keys::Type("1\n");
    });
    Press(w.cmdVURF3);
    EXPECT_EQ(row(w.fgItem, 1, {3, 7, 8, 9}), QStringList({"H3", "3", "3.335", QString::fromLatin1(amount)})) << mode;
  }
}

TEST_P(PickerSinglePick, NoPickNoLine) {
  fmBVR640& w = editing();
  ModalDriver driver;
  // No current line: no picker at all.
  Press(w.cmdVURF3);
  EXPECT_TRUE(driver.Opened().isEmpty());
  EXPECT_EQ(w.fgItem.Col(), 8);
  EXPECT_EQ(w.ActiveControl(), &w.fgItem);

  Press(w.cmdCancel);
  fmBVR640& v = withLine();
  driver.OnForm("fmHelpSupp_S", [&](Form&) {
    FlexGrid& g = picker().fgCode;
    // The heading row picks nothing, and nor does a material gone from the master.
    g.Row = 0;
    keys::Key(Qt::Key_Return);
    EXPECT_TRUE(Shown(picker()));
    db->exec("DELETE FROM VUR WHERE VURNo = 'H2'");
    g.Row = rowOf("H2");
    keys::Key(Qt::Key_Space);
    ClickCell(picker().fgCode, rowOf("H2"), 1);
    EXPECT_TRUE(Shown(picker()));
    EXPECT_EQ(errorBoxes(), QStringList({"物料檔內無此物料", "物料檔內無此物料"}));
    keys::Key(Qt::Key_Escape);
  });
  Press(v.cmdVURF3);
  EXPECT_EQ(picker().PICKF1, "");
  EXPECT_EQ(row(v.fgItem, 1, {1, 3, 4, 12}), QStringList({"1", "", "", "湯用"}));
}

TEST_P(PickerSinglePick, ALoadedLineOverwrittenIsChanged) {
  fmBVR640& w = withLine();
  for (const auto& [col, text] : {std::pair{3, "M001"}, {7, "2"}, {8, "25"}, {9, "50.00"}})
    w.fgItem.TextMatrix(1, col) = QString::fromLatin1(text);
  w.fgItem.RowData(1) = int(fgRowLoaded);
  w.RefreshHeaderTotals();
  ASSERT_EQ(w.txtTAmt.Text(), "50.00");
  ModalDriver driver;
  pick(driver, "H1", [] { keys::Key(Qt::Key_Return); });
  Press(w.cmdVURF3);
  EXPECT_EQ(RowState(w.fgItem, 1), fgRowChanged);
  EXPECT_EQ(row(w.fgItem, 1, {3, 7, 9}), QStringList({"H1", "1", "12.50"}));
  EXPECT_EQ(w.txtTAmt.Text(), "12.50");
}

}  // namespace
