// The multi-select confirm of the supplier item picker: the chosen rows
// become added lines of the receiving document, priced and rounded by the
// document's rules, the caller's blank line replaced, a material that went
// away left out, and the lines saved with the document.
#include "picker_testing.h"
#include "storage/stored_rows.h"

namespace {

class PickerConfirm : public PickerTest {
 protected:
  void SetUp() override {
    PickerTest::SetUp();
    history({.code = "F1", .name = "甲品", .buyPrice = "3", .dscp = "每箱10入", .inTax = "免稅"}, "2.5");
    history({.code = "F2", .name = "乙品", .unit = "包", .minBuy = "4"}, "1.005");
    history({.code = "F3", .name = "丙品"}, "7");
  }
  // The picker opened by the button; quantities by material code, then 確定.
  void confirm(fmBVR640& w, const QList<std::pair<QString, QString>>& quantities) {
    ModalDriver driver;
    driver.OnForm("fmHelpSupp_S", [quantities](Form&) {
      for (const auto& [code, qty] : quantities) picker().fgCode.TextMatrix(rowOf(code), 4) = qty;
      Press(picker().cmdSelect);
    });
    Press(w.cmdVURF3);
  }
  static QStringList line(fmBVR640& w, int r) {
    return row(w.fgItem, r, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 14, 21, 24, 25});
  }
};
BVR_ENGINES(PickerConfirm);

TEST_P(PickerConfirm, TheChosenRowsBecomeAddedLines) {
  fmBVR640& w = editing();
  blankLine(w);
  confirm(w, {{"F1", " 12 "}, {"F2", "8"}});
  ASSERT_EQ(w.fgItem.Rows(), 3);  // the blank line made way
  EXPECT_EQ(line(w, 1), QStringList({"1", "S-F1", "F1", "甲品", "每箱10入", "箱", "12", "2.5", "30.00", "Y", "05", "2",
                                     "公斤", "", "0", "免稅"}));
  EXPECT_EQ(line(w, 2), QStringList({"2", "S-F2", "F2", "乙品", "", "包", "8", "1.005", "8.04", "Y", "05", "2", "公斤",
                                     "", "4", "應稅"}));
  for (int r : {1, 2}) EXPECT_EQ(RowState(w.fgItem, r), fgRowAdded);
  EXPECT_EQ(w.txtTAmt.Text(), "38.04");  // the totals follow at once
  EXPECT_EQ(w.ActiveControl(), &w.fgItem);

  // Slip type "Z" prices them at 0; fixed prices mark them.
  G.gvSlipType = "Z";
  ModalDriver driver;
  driver.OnForm("fmHelpSupp_S", [](Form&) {
    picker().fgCode.TextMatrix(rowOf("F3"), 4) = "2";
    Press(picker().cmdSelect);
  });
  EXPECT_TRUE(picker().ShowSelect(w.fgItem, "A01001", "S01", "2024/02/15", "Y", true));
  ASSERT_EQ(w.fgItem.Rows(), 4);
  EXPECT_EQ(row(w.fgItem, 3, {1, 3, 7, 8, 9, 21}), QStringList({"3", "F3", "2", "0", "0.00", "Y"}));
}

TEST_P(PickerConfirm, AmountsFollowTheDocumentsRounding) {
  struct Case {
    const char* mode;
    const char* code;
    const char* qty;
    const char* amount;
  } cases[] = {
      {"1", "F1", "1", "2.00"},   {"2", "F1", "1", "3.00"},     {" ", "F1", "1", "2.50"},
      {"3", "F1", "1", "2.50"},   {"1", "F1", "-1", "-2.00"},   {"2", "F1", "-1", "-3.00"},
      {" ", "F1", "-1", "-2.50"}, {" ", "F3", "0.005", "0.04"},  // 0.035: halves up on the decimal value
  };
  fmBVR640& w = editing();
  for (const Case& c : cases) {
    SCOPED_TRACE(QStringLiteral("%1 %2 x %3").arg(c.mode, c.code, c.qty).toStdString());
    w.mvCalAmtMode = QString::fromLatin1(c.mode);
    confirm(w, {{QString::fromLatin1(c.code), QString::fromLatin1(c.qty)}});
    EXPECT_EQ(w.fgItem.TextMatrix(w.fgItem.Rows() - 1, 9), QString::fromLatin1(c.amount));
  }
  // 1 × 1.005 is 1.01 to the hundredth (the material's minimum is 4: the picker's checks are the typing's).
  w.mvCalAmtMode = " ";
  confirm(w, {{"F2", "1"}});
  EXPECT_EQ(w.fgItem.TextMatrix(w.fgItem.Rows() - 1, 9), "1.01");
}

TEST_P(PickerConfirm, TheCallersLastLineAndNothingChosen) {
  fmBVR640& w = editing();
  // Nothing chosen: nothing written, the blank line stays, and the call counts as a confirm.
  blankLine(w);
  ModalDriver driver;
  driver.OnForm("fmHelpSupp_S", [](Form&) { Press(picker().cmdSelect); });
  EXPECT_TRUE(picker().ShowSelect(w.fgItem, "A01001", "S01", "2024/02/15", "N", true));
  EXPECT_EQ(w.fgItem.Rows(), 2);

  // A stored line without a code stays for the save to deal with.
  w.fgItem.RowData(1) = int(fgRowLoaded);
  confirm(w, {{"F1", "1"}});
  ASSERT_EQ(w.fgItem.Rows(), 3);
  EXPECT_EQ(w.fgItem.TextMatrix(2, 3), "F1");

  // The tax line is kept; the lines follow it.
  w.cmdAddItem5_Click();
  ASSERT_EQ(w.fgItem.TextMatrix(3, 3), "TAX");
  confirm(w, {{"F3", "1"}});
  ASSERT_EQ(w.fgItem.Rows(), 5);
  EXPECT_EQ(row(w.fgItem, 4, {1, 3}), QStringList({"4", "F3"}));
}

TEST_P(PickerConfirm, AMaterialGoneMeanwhileIsToldAndLeftOut) {
  fmBVR640& w = editing();
  ModalDriver driver;
  driver.OnForm("fmHelpSupp_S", [&](Form&) {
    for (const char* code : {"F1", "F2", "F3"}) picker().fgCode.TextMatrix(rowOf(code), 4) = "4";
    db->exec("DELETE FROM VUR WHERE VURNo = 'F2'");
    Press(picker().cmdSelect);
  });
  Press(w.cmdVURF3);
  EXPECT_EQ(errorBoxes(), QStringList({"物料檔內無此物料: F2"}));
  ASSERT_EQ(w.fgItem.Rows(), 3);
  EXPECT_EQ(row(w.fgItem, 1, {1, 3, 4}), QStringList({"1", "F1", "甲品"}));
  EXPECT_EQ(row(w.fgItem, 2, {1, 3, 4}), QStringList({"2", "F3", "丙品"}));
}

TEST_P(PickerConfirm, TheStatementsDoNotGrowWithTheLines) {
  for (int i = 1; i <= 6; ++i) history({.code = QStringLiteral("N%1").arg(i)}, "1");
  fmBVR640& w = editing();
  const auto statements = [&](int lines) {
    ModalDriver driver;
    unsigned long long counted = 0;
    driver.OnForm("fmHelpSupp_S", [&](Form&) {
      for (int i = 1; i <= lines; ++i) picker().fgCode.TextMatrix(rowOf(QStringLiteral("N%1").arg(i)), 4) = "1";
      const unsigned long long before = db::StatementsRun();
      Press(picker().cmdSelect);
      counted = db::StatementsRun() - before;
    });
    const unsigned long long before = db::StatementsRun();
    Press(w.cmdVURF3);
    return std::pair{counted, db::StatementsRun() - before};
  };
  statements(1);  // the first opening loads the window
  const auto one = statements(1);
  const auto six = statements(6);
  EXPECT_EQ(six.first, one.first);
  EXPECT_EQ(six.second, one.second);  // the list is one read too, whatever its rows
  EXPECT_EQ(w.fgItem.Rows(), 9);
}

TEST_P(PickerConfirm, TheLinesAreSavedWithTheDocument) {
  fmBVR640& w = editing();
  blankLine(w);
  confirm(w, {{"F1", "3"}, {"F3", "2"}});
  Press(w.cmdExec);
  ASSERT_EQ(fmBVR640Probe::mode(w), "BROWSEMODE") << qPrintable(errorBoxes().join("\n"));
  const std::vector<StoredRow> lines = StoredRows("SELECT * FROM SIN ORDER BY ItemNo");
  ASSERT_EQ(lines.size(), 2u);
  ExpectColumns(lines[0], {{"ItemNo", "1"},
                           {"VURNo", "F1"},
                           {"InQty", "3"},
                           {"InPrice", "2.5"},
                           {"InAmt", "7.5"},
                           {"Unit", "箱"},
                           {"InvNo", "免稅"},
                           {"UQty", "2"},
                           {"UUnit", "公斤"},
                           {"VURFlag", "Y"}});
  ExpectColumns(lines[1], {{"ItemNo", "2"}, {"VURNo", "F3"}, {"InQty", "2"}, {"InPrice", "7"}, {"InAmt", "14"}});
}

}  // namespace
