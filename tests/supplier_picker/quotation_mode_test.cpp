// "&5 廠商報價": the picker over the supplier's best-buy quotations for the
// document's company and day, one row per material at its newest quotation,
// hints of cheaper suppliers, and lines that carry the quotation's price.
#include "picker_testing.h"

namespace {

class PickerQuotations : public PickerTest {
 protected:
  void SetUp() override {
    PickerTest::SetUp();
    setParam("FixedPrice", "Y");
    db->exec("INSERT INTO Supp (SuppNo, SuppName, TaxRate) VALUES ('S05', '甲商行', 0), ('S06', '乙商行', 0)");
  }
  void quoted(const QString& code, const QString& price, const QString& from = "2024/01/01",
              const QVariant& dept = "A01", const QVariant& remark = QString()) {
    quotation("S01", code, dept, from, "2024/12/31", price, "Y", remark);
  }
  void other(const QString& supp, const QString& code, const QString& price, const QString& bestBuy = "N",
             const QVariant& dept = "") {
    quotation(supp, code, dept, "2024/01/01", "2024/12/31", price, bestBuy);
  }
  // The picker opened by the button; act runs inside its show.
  void open(fmBVR640& w, const std::function<void()>& act) {
    ModalDriver driver;
    driver.OnForm("fmHelpSupp_S", [act](Form&) { act(); });
    Press(w.cmdVURF5);
    EXPECT_EQ(driver.Opened(), QStringList({"fmHelpSupp_S"}));
  }
};
BVR_ENGINES(PickerQuotations);

TEST_P(PickerQuotations, EachQuotedMaterialOnceAtItsNewestPriceWithCheaperSuppliers) {
  for (const char* code : {"P1", "P2", "P3", "P4", "P5", "P6", "X1", "X2", "X3", "X4"})
    addMaterial({.code = QString::fromLatin1(code),
                 .name = QStringLiteral("品") + code,
                 .minBuy = "2",
                 .dUnit = "件",
                 .purQtyE = "90",
                 .remark = code == QLatin1String("P2") ? "散" : ""});
  db->exec("UPDATE VUR SET VURFlag = 'S' WHERE VURNo = 'X3'");
  quoted("P1", "10");
  quoted("P1", "11", "2024/02/01");
  other("S05", "P1", "9.5");  // lower, not best buy: still a hint
  quoted("P2", "20");
  other("S09", "P2", "19.5", "Y", QVariant());  // a supplier not on file
  quoted("P3", "30", "2024/01/01", "A01", "備1");
  other("S05", "P3", "30");             // the same price: no hint
  other("S06", "P3", "1", "Y", "B01");  // another company's
  quoted("P4", "40");
  other("S05", "P4", "35");
  other("S06", "P4", "32");  // the lowest
  quoted("P5", "50", "2024/01/01", "A01", "b");
  quoted("P5", "49", "2024/01/01", QVariant(), QVariant());  // no remark sorts first
  quoted("P6", "80");
  other("S06", "P6", "70");
  other("S05", "P6", "70");                                              // tied: by supplier code
  quoted("X1", "60", "2024/01/01", "B01");                               // another company
  quotation("S01", "X2", "A01", "2024/01/01", "2024/12/31", "70", "N");  // not best buy
  quoted("X3", "80");                                                    // stopped
  quotation("S01", "X4", "A01", "2024/01/01", "2024/02/14", "90");       // over the day before
  fmBVR640& w = editing();
  open(w, [&] {
    fmHelpSupp_S& p = picker();
    EXPECT_EQ(column(0), QStringList({"P1", "P2", "P4", "P5", "P6", "P3"}));
    EXPECT_EQ(column(3), QStringList({"11", "20", "40", "49", "80", "30"}));
    EXPECT_EQ(column(8),
              QStringList({"最低價:9.5-甲商行", "最低價:19.5-S09", "最低價:32-乙商行", "", "最低價:70-甲商行", "備1"}));
    EXPECT_EQ(row(p.fgCode, 1, {1, 2, 6, 9, 10, 11, 12}),
              QStringList({"品P1", "箱", "2024/02/01", "2", "應稅", "件", "90"}));
    EXPECT_EQ(p.fgCode.TextMatrix(rowOf("P2"), 1), "品P2(散)");
    for (int r = 1; r < p.fgCode.Rows(); ++r) {
      EXPECT_EQ(colour(flexcpForeColor, r, 8) == 255, !column(8)[r - 1].startsWith("備") && !column(8)[r - 1].isEmpty())
          << r;
      EXPECT_EQ(vb::Text(p.fgCode.RowData(r)), "");
      for (int c : {4, 5, 8}) EXPECT_EQ(colour(flexcpBackColor, r, c), 0xFFFFFF);
    }
    EXPECT_TRUE(p.fgCode.ColHidden(7));
    EXPECT_EQ(p.fgCode.Row(), 0);
    // The quotation's price is fixed; quantities and packs are typed.
    EXPECT_FALSE(edit(1, 3, "1"));
    EXPECT_TRUE(edit(1, 5, "3"));
    EXPECT_EQ(p.fgCode.TextMatrix(1, 4), "6");
    keys::Key(Qt::Key_Escape);
  });
}

TEST_P(PickerQuotations, NothingQuotedShowsNoWindow) {
  addMaterial({.code = "P1"});
  quoted("P1", "10");
  fmBVR640& w = editing();
  ModalDriver driver;  // no window may open
  w.txtSuppNo.Text = "S02";
  Press(w.cmdVURF5);
  w.txtSuppNo.Text = "S01";
  w.txtSInDate.Text = "";
  Press(w.cmdVURF5);
  EXPECT_EQ(errorBoxes(), QStringList({"無廠商進貨記錄", "無廠商進貨記錄"}));
}

TEST_P(PickerQuotations, TheLinesCarryTheQuotationsPrice) {
  history({.code = "P1", .name = "甲品"}, "99");
  quoted("P1", "12.5");
  fmBVR640& w = editing();
  blankLine(w);
  open(w, [] {
    picker().fgCode.TextMatrix(1, 4) = "4";
    Press(picker().cmdSelect);
  });
  ASSERT_EQ(w.fgItem.Rows(), 2);
  EXPECT_EQ(row(w.fgItem, 1, {1, 3, 4, 7, 8, 9, 21}), QStringList({"1", "P1", "甲品", "4", "12.5", "50.00", "Y"}));
}

TEST_P(PickerQuotations, ASinglePickOnSlipTypeZIsPricedAtZero) {
  setPref("VELT", "ckHelpSupp_NoMutiSelect", "1");
  addMaterial({.code = "P1", .name = "甲品"});
  quoted("P1", "12.5");
  fmBVR640& w = editing();
  w.cmdAddItem_Click();
  G.gvSlipType = "Z";
  open(w, [] {
    // The heading row is current at first: Enter there picks nothing.
    keys::Key(Qt::Key_Return);
    EXPECT_TRUE(Shown(picker()));
    picker().fgCode.Row = 1;
    keys::Key(Qt::Key_Return);
  });
  EXPECT_EQ(row(w.fgItem, 1, {3, 4, 7, 8, 9, 21}), QStringList({"P1", "甲品", "1", "0", "0.00", "Y"}));
}

}  // namespace
