// The supplier item picker on the supplier's purchase history, opened by
// "&3 廠商記錄檔" on the receiving window: which purchases are listed and in
// what order, what each row shows (names with remarks, prices outside the
// limits, the edition that shows the master's price, quotations), and leaving
// the list without a pick.
#include "picker_testing.h"

namespace {

class PickerHistory : public PickerTest {
 protected:
  // The purchases of the order cases: B2 and B3 with no remark, B1 with one, B4 stopped.
  void orderFixture() {
    history({.code = "B1", .name = "乙一"}, "10", "2024/02/01", "b");
    history({.code = "B2", .name = "乙二"}, "20", "2024/01/05");
    history({.code = "B3", .name = "乙三"}, "30", "2024/03/01");
    history({.code = "B4", .flag = "S"}, "40", "2024/03/02");
  }
};
BVR_ENGINES(PickerHistory);

TEST_P(PickerHistory, ThePurchasesOfMaterialsOnFileByRemarkThenNewestFirst) {
  orderFixture();
  addMaterial({.code = "B5",
               .name = "乙五",
               .unit = "包",
               .buyPrice = "99",
               .minBuy = "6",
               .dUnit = "袋",
               .purQtyE = "60",
               .inTax = "免稅"});
  bought("S01", "B5", "55.5", "2023/12/31");
  bought("S02", "B2", "1", "2024/03/05");  // another supplier's
  fmBVR640& w = editing();
  ModalDriver driver;
  driver.OnForm("fmHelpSupp_S", [&](Form& f) {
    fmHelpSupp_S& p = picker();
    EXPECT_EQ(f.Caption(), "代碼輸入輔助視窗");
    EXPECT_EQ(column(0), QStringList({"B3", "B2", "B5", "B1"}));
    EXPECT_EQ(column(6), QStringList({"2024/03/01", "2024/01/05", "2023/12/31", "2024/02/01"}));
    const int r = rowOf("B5");
    EXPECT_EQ(row(p.fgCode, r, {1, 2, 3, 4, 5, 8, 9, 10, 11, 12}),
              QStringList({"乙五", "包", "55.5", "", "", "", "6", "免稅", "袋", "60"}));
    EXPECT_EQ(row(p.fgCode, 0, {0, 3, 4, 5, 6, 7, 9, 12}),
              QStringList({"物料代號", "進價", "數量", "大單位", "採購日期", "", "最小進貨量", "最大訂購量"}));
    EXPECT_EQ(p.fgCode.RowData(r), QVariant(QString()));
    // Multi select: quantities and packs are typed, the source row and order unit stay out of sight.
    EXPECT_TRUE(p.vsElastic2.Visible());
    EXPECT_TRUE(p.cmdSelect.Visible());
    EXPECT_FALSE(p.cmdSelectSet.Visible());
    for (int c : {7, 11}) EXPECT_TRUE(p.fgCode.ColHidden(c)) << c;
    for (int c : {4, 5}) EXPECT_FALSE(p.fgCode.ColHidden(c)) << c;
    EXPECT_EQ(p.fgCode.Editable(), flexEDKbdMouse);
    EXPECT_EQ(p.fgCode.Row(), 1);
    EXPECT_EQ(p.fgCode.Col(), 4);
    for (int c : {4, 5, 8}) EXPECT_EQ(colour(flexcpBackColor, r, c), 0xFFFFFF) << c;
    keys::Key(Qt::Key_Escape);
  });
  Press(w.cmdVURF3);
  EXPECT_EQ(driver.Opened(), QStringList({"fmHelpSupp_S"}));
  EXPECT_EQ(w.fgItem.Rows(), 1);
  EXPECT_EQ(w.fgItem.Col(), 8);
  EXPECT_EQ(w.ActiveControl(), &w.fgItem);

  // By code alone, whatever the parameter's case.
  setParam("NOBuyPrice", "y");
  driver.OnForm("fmHelpSupp_S", [&](Form&) {
    EXPECT_EQ(column(0), QStringList({"B1", "B2", "B3", "B5"}));
    keys::Key(Qt::Key_Escape);
  });
  EXPECT_FALSE(picker().ShowSelect(w.fgItem, "A01001", "S01", "2024/02/15", "N", true));
}

TEST_P(PickerHistory, NothingToListShowsNoWindow) {
  orderFixture();
  bought("S02", "B4", "5", "2024/01/01");  // only a stopped material
  fmBVR640& w = editing();
  ModalDriver driver;  // no window may open
  for (const char* supp : {"S02", "S09"}) {
    prompts.clear();
    EXPECT_FALSE(picker().ShowSelect(w.fgItem, "A01001", QString::fromLatin1(supp), "2024/02/15", "N", true));
    EXPECT_EQ(errorBoxes(), QStringList({"無廠商進貨記錄"}));
    EXPECT_EQ(prompts.boxes().value(0).buttons, vbInformation);
  }
  EXPECT_EQ(picker().PICKF1, "");
}

TEST_P(PickerHistory, RowsShowRemarksPricesOutsideTheLimitsAndTheMastersPrice) {
  history({.code = "C1", .name = "散品", .buyPrice = "7", .remark = "散裝"}, "10");
  history({.code = "C2", .name = "空白", .remark = "   "}, "10");
  history({.code = "C3", .buyPrice = "12.5", .priceB = "11", .priceE = "20"}, "10");  // below the lower limit
  history({.code = "C4", .priceB = "11", .priceE = "20"}, "21");                      // above the upper one
  history({.code = "C5", .priceB = "11", .priceE = "20"}, "20");                      // on a limit
  history({.code = "C6"}, "1000");                                                    // no limits
  fmBVR640& w = editing();
  ModalDriver driver;
  QStringList prices;
  QList<bool> red;
  const auto look = [&](Form&) {
    EXPECT_EQ(picker().fgCode.TextMatrix(rowOf("C1"), 1), "散品(散裝)");
    EXPECT_EQ(picker().fgCode.TextMatrix(rowOf("C2"), 1), "空白");
    prices.clear();
    red.clear();
    for (const char* code : {"C1", "C3", "C4", "C5", "C6"}) {
      const int r = rowOf(QString::fromLatin1(code));
      prices << picker().fgCode.TextMatrix(r, 3);
      const bool on = colour(flexcpForeColor, r, 0) == 255;
      red << on;
      for (int c = 1; c <= 3; ++c) EXPECT_EQ(colour(flexcpForeColor, r, c) == 255, on) << code << c;
      EXPECT_NE(colour(flexcpForeColor, r, 4), 255) << code;
    }
    keys::Key(Qt::Key_Escape);
  };
  driver.OnForm("fmHelpSupp_S", look);
  picker().ShowSelect(w.fgItem, "A01001", "S01", "2024/02/15", "N", true);
  EXPECT_EQ(prices, QStringList({"10", "10", "21", "20", "1000"}));
  EXPECT_EQ(red, QList<bool>({false, true, true, false, false}));

  // This edition shows the master's current price where it has one, and
  // colours by the price shown.
  G.gvCustApp = "VASKELD9";
  driver.OnForm("fmHelpSupp_S", look);
  picker().ShowSelect(w.fgItem, "A01001", "S01", "2024/02/15", "N", true);
  EXPECT_EQ(prices, QStringList({"7", "12.5", "21", "20", "1000"}));
  EXPECT_EQ(red, QList<bool>({false, false, true, false, false}));
}

TEST_P(PickerHistory, MaterialsWithAQuotationOnTheDayAreClosed) {
  for (const char* code : {"Q1", "Q2", "Q3", "Q4", "Q5"}) history({.code = QString::fromLatin1(code)}, "10");
  quotation("S09", "Q1", "A01", "2024/02/01", "2024/02/15", "9", "N");  // any supplier, ends on the day
  quotation("S01", "Q2", "B01", "2024/01/01", "2024/12/31", "9");       // another company
  quotation("S01", "Q3", QVariant(), "2024/02/15", "2024/03/01", "9");  // every company, starts on the day
  quotation("S01", "Q4", "", "2024/01/01", "2024/02/14", "9");          // over the day before
  quotation("S01", "Q5", "", "2024/01/01", "2024/12/31", "9");
  fmBVR640& w = editing();
  ModalDriver driver;
  QStringList marks, dates;
  const auto look = [&](Form&) {
    marks.clear();
    dates.clear();
    for (int r = 1; r < picker().fgCode.Rows(); ++r) {
      marks << vb::Text(picker().fgCode.RowData(r));
      dates << picker().fgCode.TextMatrix(r, 6);
      const bool closed = marks.last() == "NoInput";
      for (int c = 0; c < 13; ++c) EXPECT_EQ(colour(flexcpBackColor, r, c) == 0xC0C0C0, closed) << r << "," << c;
    }
    keys::Key(Qt::Key_Escape);
  };
  driver.OnForm("fmHelpSupp_S", look);
  picker().ShowSelect(w.fgItem, "A01001", "S01", "2024/02/15", "Y", true);
  ASSERT_EQ(column(0), QStringList({"Q1", "Q2", "Q3", "Q4", "Q5"}));
  EXPECT_EQ(marks, QStringList({"NoInput", "", "NoInput", "", "NoInput"}));
  EXPECT_EQ(dates, QStringList({"有報價", "2024/01/10", "有報價", "2024/01/10", "有報價"}));

  // Only "Y" asks for the test; no date finds no quotation.
  for (const auto& [fixed, date] : {std::pair{"y", "2024/02/15"}, {"Y", ""}}) {
    driver.OnForm("fmHelpSupp_S", look);
    picker().ShowSelect(w.fgItem, "A01001", "S01", QString::fromLatin1(date), QString::fromLatin1(fixed), true);
    EXPECT_EQ(marks, QStringList({"", "", "", "", ""})) << fixed << date;
  }
}

TEST_P(PickerHistory, CancelClosesWithoutAPickOrALine) {
  history({.code = "D1"}, "10");
  fmBVR640& w = editing();
  blankLine(w);
  ModalDriver driver;
  driver.OnForm("fmHelpSupp_S", [](Form&) {
    picker().fgCode.TextMatrix(1, 4) = "3";
    keys::Key(Qt::Key_Escape);
  });
  driver.OnForm("fmHelpSupp_S", [](Form&) {
    picker().fgCode.TextMatrix(1, 4) = "3";
    Press(picker().cmdCancel);
  });
  driver.OnForm("fmHelpSupp_S", [](Form& f) {
    picker().fgCode.TextMatrix(1, 4) = "3";
    CloseBox(f);
  });
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_FALSE(picker().ShowSelect(w.fgItem, "A01001", "S01", "2024/02/15", "N", true));
    EXPECT_EQ(w.fgItem.Rows(), 2);
    EXPECT_EQ(w.fgItem.TextMatrix(1, 3), "");
    EXPECT_EQ(picker().PICKF1, "");
    EXPECT_FALSE(Shown(picker()));
  }
  // Closed by its close box, the window loads afresh at its next use.
  EXPECT_FALSE(picker().IsLoaded());
  driver.OnForm("fmHelpSupp_S", [](Form&) {
    EXPECT_EQ(picker().fgCode.TextMatrix(0, 0), "物料代號");
    EXPECT_EQ(column(0), QStringList({"D1"}));
    keys::Key(Qt::Key_Escape);
  });
  picker().ShowSelect(w.fgItem, "A01001", "S01", "2024/02/15", "N", true);
}

}  // namespace
