// "&6 組合品項": the picker over the combination items, and the confirm that
// turns a chosen quantity into the item's own line and one line per
// component material (the component's quantity per item times the chosen
// quantity), added to the lines already on the document.
#include "picker_testing.h"
#include "storage/stored_rows.h"

namespace {

class PickerCombinations : public PickerTest {
 protected:
  void component(const QString& item, const QString& itemName, const QString& code, const QString& perItem) {
    db->exec(QStringLiteral("INSERT INTO vurboma (ItemNo, ItemName, VURNo, VURName, uQty1) VALUES (%1, %2, %3, '', %4)")
                 .arg(QuotStr(item), QuotStr(itemName), QuotStr(code), perItem));
  }
  // Items X (C twice, D once) and Y (C twice), all on file.
  void sets() {
    addMaterial({.code = "X", .name = "X餐", .buyPrice = "10", .dscp = "套餐"});
    addMaterial({.code = "Y", .name = "Y餐", .buyPrice = "4"});
    addMaterial({.code = "C", .name = "配料C", .buyPrice = "3", .dscp = "C規格"});
    addMaterial({.code = "D", .name = "配料D", .buyPrice = "5"});
    component("X", "X餐", "D", "1");
    component("X", "X餐", "C", "2");
    component("Y", "Y餐", "C", "2");
  }
  // The picker opened by the button; quantities by item, then 確定.
  void confirm(fmBVR640& w, const QList<std::pair<QString, QString>>& quantities) {
    ModalDriver driver;
    driver.OnForm("fmHelpSupp_S", [quantities](Form&) {
      EXPECT_TRUE(picker().vsElastic2.Visible());  // always multi select
      EXPECT_TRUE(picker().cmdSelectSet.Visible());
      EXPECT_FALSE(picker().cmdSelect.Visible());
      for (const auto& [code, qty] : quantities) picker().fgCode.TextMatrix(rowOf(code), 4) = qty;
      Press(picker().cmdSelectSet);
    });
    w.cmdVURF6_Click();
    EXPECT_EQ(driver.Opened(), QStringList({"fmHelpSupp_S"}));
  }
  static QStringList line(fmBVR640& w, int r) { return row(w.fgItem, r, {1, 3, 4, 5, 7, 8, 9, 21}); }
};
BVR_ENGINES(PickerCombinations);

TEST_P(PickerCombinations, TheItemsOnFileClosedOrQuoted) {
  setParam("POSMode", "Y");
  fmBVR640& w = editing();
  ModalDriver driver;
  EXPECT_FALSE(picker().ShowSelectSet(w.fgItem, "A01001", "S01", "2024/02/15", "N", true));
  EXPECT_EQ(errorBoxes(), QStringList({"未設定組合品項"}));

  addMaterial(
      {.code = "K1", .name = "甲", .unit = "份", .buyPrice = "12.5", .minBuy = "2", .dUnit = "盒", .remark = "熱"});
  db->exec("UPDATE VUR SET BuyDate = " + QuotDate("2024/01/20") + " WHERE VURNo = 'K1'");
  addMaterial({.code = "K2", .buyPrice = "8", .flag = "S", .minBuy = "3", .remark = "停"});
  addMaterial({.code = "K3", .buyPrice = "6"});
  component("K1", "甲套", "C", "1");
  component("K2", "乙套", "C", "1");
  component("K3", "丙套", "C", "1");
  component("K3", "丙套餐", "C", "1");  // the same item under another name
  component("K4", "丁套", "C", "1");    // not on file at all
  quotation("S09", "K3", "A01", "2024/01/01", "2024/02/15", "5", "N");
  const auto look = [&](const QStringList& marks, const QStringList& remarks) {
    driver.OnForm("fmHelpSupp_S", [&, marks, remarks](Form&) {
      fmHelpSupp_S& p = picker();
      EXPECT_EQ(column(0), QStringList({"K1", "K2", "K3", "K3", "K4"}));
      EXPECT_EQ(column(1), QStringList({"甲套(熱)", "乙套(停)", "丙套", "丙套餐", "丁套"}));
      EXPECT_EQ(row(p.fgCode, 1, {2, 3, 6, 8, 9, 11}),
                QStringList({"份", "12.5", "2024/01/20", remarks[0], "2", "盒"}));
      EXPECT_EQ(row(p.fgCode, 2, {2, 3, 6, 8, 9, 11}), QStringList({"", "0", "", "未建檔", "0", ""}));
      EXPECT_EQ(column(8), remarks);
      QStringList seen;
      for (int r = 1; r < p.fgCode.Rows(); ++r) {
        seen << vb::Text(p.fgCode.RowData(r));
        const bool closed = seen.last() == "NoInput";
        const bool quoted = p.fgCode.TextMatrix(r, 8) == "有報價";
        for (int c = 0; c < 13; ++c) {
          const bool white = !quoted && (c == 4 || c == 8);
          EXPECT_EQ(colour(flexcpBackColor, r, c), white    ? 0xFFFFFF
                                                   : closed ? 0xC0C0C0
                                                            : colour(flexcpBackColor, r, c))
              << r << "," << c;
        }
        // A closed item takes nothing, the keypad included.
        if (closed) {
          for (int c = 3; c <= 6; ++c) EXPECT_FALSE(edit(r, c, "1")) << r << "," << c;
          ClickCell(p.fgCode, r, 4);
        }
      }
      EXPECT_EQ(seen, marks);
      // The items take their prices from the master: the price cell stays.
      EXPECT_FALSE(edit(1, 3, "1"));
      keys::Key(Qt::Key_Escape);
    });
  };
  look({"", "NoInput", "", "", "NoInput"}, {"", "未建檔", "", "", "未建檔"});
  EXPECT_FALSE(picker().ShowSelectSet(w.fgItem, "A01001", "S01", "2024/02/15", "N", true));
  look({"", "NoInput", "NoInput", "NoInput", "NoInput"}, {"", "未建檔", "有報價", "有報價", "未建檔"});
  EXPECT_FALSE(picker().ShowSelectSet(w.fgItem, "A01001", "S02", "2024/02/15", "Y", true));
  EXPECT_EQ(driver.Opened().count("frmNumKey"), 0);
}

TEST_P(PickerCombinations, ComponentsCollectEveryItemsQuantity) {
  sets();
  fmBVR640& w = editing();
  // On the document already: a loaded line of X, a deleted line of Y, an ordinary line of C.
  FGAddItem(w.fgItem, 1);
  for (const auto& [col, text] : {std::pair{3, "X"}, {7, "2"}, {8, "10"}, {9, "20.00"}})
    w.fgItem.TextMatrix(1, col) = QString::fromUtf8(text);
  w.fgItem.RowData(1) = int(fgRowLoaded);
  FGAddItem(w.fgItem, 1);
  w.fgItem.TextMatrix(2, 3) = "Y";
  w.fgItem.RowData(2) = int(fgRowLoaded);
  w.fgItem.Row = 2;
  w.cmdDelItem_Click();
  ASSERT_EQ(RowState(w.fgItem, 2), fgRowDeleted);
  FGAddItem(w.fgItem, 1);
  for (const auto& [col, text] : {std::pair{3, "C"}, {7, "1"}, {8, "3"}, {9, "3.00"}})
    w.fgItem.TextMatrix(3, col) = QString::fromUtf8(text);
  blankLine(w);

  confirm(w, {{"X", "3"}, {"Y", "1"}});
  // The blank line made way; X grew, Y got a line of its own, C and D one each.
  ASSERT_EQ(w.fgItem.Rows(), 7);
  EXPECT_EQ(line(w, 1), QStringList({"1", "X", "", "", "5", "10", "50.00", ""}));
  EXPECT_EQ(RowState(w.fgItem, 1), fgRowChanged);
  EXPECT_EQ(row(w.fgItem, 2, {3, 7}), QStringList({"Y", ""}));
  EXPECT_EQ(line(w, 3), QStringList({"2", "C", "", "", "1", "3", "3.00", ""}));
  EXPECT_EQ(line(w, 4), QStringList({"3", "Y", "Y餐", "", "1", "4", "4.00", ""}));
  EXPECT_EQ(line(w, 5), QStringList({"4", "C", "配料C", "組合品項", "8", "0", "0.00", ""}));
  EXPECT_EQ(line(w, 6), QStringList({"5", "D", "配料D", "組合品項", "3", "0", "0.00", ""}));
  for (int r : {4, 5, 6}) EXPECT_EQ(RowState(w.fgItem, r), fgRowAdded) << r;
  EXPECT_EQ(w.txtTAmt.Text(), "57.00");

  // Again: the component line collects, the item line grows.
  confirm(w, {{"Y", "2"}});
  EXPECT_EQ(w.fgItem.Rows(), 7);
  EXPECT_EQ(row(w.fgItem, 4, {3, 7, 9}), QStringList({"Y", "3", "12.00"}));
  EXPECT_EQ(row(w.fgItem, 5, {3, 7}), QStringList({"C", "12"}));
}

TEST_P(PickerCombinations, NewLinesAndTheCallersLastLine) {
  sets();
  fmBVR640& w = editing();
  // Nothing chosen: the blank added line still goes.
  w.ckHelpSupp_NoMutiSelect.Value = vbChecked;
  blankLine(w);
  confirm(w, {});
  EXPECT_EQ(w.fgItem.Rows(), 1);

  // A tax line stays last but one; an item not on file has no line, its components have.
  component("Z", "Z餐", "C", "1");
  w.fgItem.Rows = 1;
  FGAddItem(w.fgItem, 1);
  w.fgItem.TextMatrix(1, 3) = "TAX";
  G.gvSlipType = "Z";  // the items keep the master's price
  w.mvCalAmtMode = "1";
  ModalDriver driver;
  driver.OnForm("fmHelpSupp_S", [](Form&) {
    picker().fgCode.TextMatrix(rowOf("Z"), 4) = "2";
    picker().fgCode.TextMatrix(rowOf("X"), 4) = "0.25";
    Press(picker().cmdSelectSet);
  });
  EXPECT_TRUE(picker().ShowSelectSet(w.fgItem, "A01001", "S01", "2024/02/15", "Y", true));
  ASSERT_EQ(w.fgItem.Rows(), 5);
  EXPECT_EQ(w.fgItem.TextMatrix(1, 3), "TAX");
  EXPECT_EQ(
      row(w.fgItem, 2, {1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 13, 14, 21, 24, 25}),
      QStringList({"2", "S-X", "X", "套餐", "箱", "0.25", "10", "2.00", "Y", "05", "2", "公斤", "Y", "0", "應稅"}));
  EXPECT_EQ(row(w.fgItem, 3, {3, 5, 7, 8, 21}), QStringList({"C", "組合品項", "2.5", "0", "Y"}));  // 0.5 for X, 2 for Z
  EXPECT_EQ(row(w.fgItem, 4, {3, 5, 7, 8}), QStringList({"D", "組合品項", "0.25", "0"}));

  // A line of its own, not for a material off file.
  EXPECT_FALSE(picker().NewItem("Z", false));
  EXPECT_EQ(w.fgItem.Rows(), 5);
  EXPECT_TRUE(picker().NewItem("Y", false));
  EXPECT_EQ(row(w.fgItem, 5, {1, 3, 5, 7, 8, 9, 21}), QStringList({"5", "Y", "", "", "4", "", "Y"}));
}

TEST_P(PickerCombinations, TheLinesAreSavedWithTheDocument) {
  sets();
  fmBVR640& w = editing();
  blankLine(w);
  confirm(w, {{"X", "2"}});
  Press(w.cmdExec);
  ASSERT_EQ(fmBVR640Probe::mode(w), "BROWSEMODE") << qPrintable(errorBoxes().join("\n"));
  const std::vector<StoredRow> lines = StoredRows("SELECT * FROM SIN ORDER BY ItemNo");
  ASSERT_EQ(lines.size(), 3u);
  ExpectColumns(lines[0], {{"VURNo", "X"}, {"InQty", "2"}, {"InPrice", "10"}, {"InAmt", "20"}});
  ExpectColumns(lines[1], {{"VURNo", "C"}, {"InQty", "4"}, {"InPrice", "0"}, {"InAmt", "0"}});
  ExpectColumns(lines[2], {{"VURNo", "D"}, {"InQty", "2"}, {"InPrice", "0"}, {"InAmt", "0"}});
}

}  // namespace
