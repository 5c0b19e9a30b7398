// The code columns of the item grid driven by keys on the receiving window:
// a supplier item number looked up or searched, a material code taken from
// the search (one hit, a pick, a list left), a stopped material, the
// quotation rule, a material added on the spot and the dialog cancelled, and
// the quantity asked in catties and taels or in packs.
#include "dialogs/frmNumKey.h"
#include "dialogs/frmSure.h"
#include "entry/entry_testing.h"
#include "entry/fmHelpVUR.h"
#include "entry/frmKiloInput.h"
#include "material/fmBVR380.h"
#include "receiving/receiving_testing.h"
#include "storage/stored_rows.h"

namespace {

class CodeColumns : public ReceivingTest {
 protected:
  void SetUp() override {
    ReceivingTest::SetUp();
    program.writeParamFile({{"AmtFmt", "#,##0.00"}});
    clock.set(QDateTime(QDate(2026, 3, 15), QTime(9, 0)));  // within the fixture's quotation
  }

  // The window in add mode with the header a line needs.
  fmBVR640& editing() {
    fmBVR640& w = window();
    Press(w.cmdAddnew);
    w.txtSuppNo.Text = "S01";
    w.txtDeptNo.Text = "A01001";
    w.txtTaxRate.Text = "0.05";
    return w;
  }
  // A new line, the cursor on its code column (2 or 3).
  static int newLine(fmBVR640& w, int col) {
    w.cmdAddItem_Click();
    keys::TypeOn(w, col == 2 ? "\n" : "\n\n");
    EXPECT_EQ(w.fgItem.Col(), col);
    return w.fgItem.Rows() - 1;
  }
  // Back to a code column of the current line.
  static void toColumn(fmBVR640& w, int col) {
    w.fgItem.Col = col;
    Activate(w);
  }
  static QString cell(fmBVR640& w, int r, int c) { return w.fgItem.TextMatrix(r, c); }
  static QStringList row(fmBVR640& w, int r) {
    QStringList cells;
    for (int c = 0; c < w.fgItem.Cols(); ++c) cells << cell(w, r, c);
    return cells;
  }
  // The cells the material entry writes, in column order: 2 to 14, 21, 24, 25.
  static QStringList material(fmBVR640& w, int r) {
    QStringList cells;
    for (int c : {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 21, 24, 25}) cells << cell(w, r, c);
    return cells;
  }
  static int materials() {
    auto rs = G.gConn->Execute(QStringLiteral("SELECT count(*) FROM VUR"));
    return rs && !rs->EOF() ? int(vb::Val(rs->Fields(0).Value())) : -1;
  }
  static QStringList totals(fmBVR640& w) { return {w.txtTAmt.Text, w.txtTaxAmt.Text, w.txtAAmt.Text}; }

  // The keypad's next showing: its heading checked, the keys typed.
  static void packs(ModalDriver& driver, const QString& heading, const QString& typed) {
    driver.OnForm("frmNumKey", [heading, typed](Form& f) {
      EXPECT_EQ(f.Caption(), heading);
      keys::Type(typed);
    });
  }
  // The weight window's next showing, for the unit, with the keys typed.
  static void weight(ModalDriver& driver, const QString& unit, const QString& typed) {
    driver.OnForm("frmKiloInput", [unit, typed](Form& f) {
      EXPECT_EQ(f.Caption(), "重量單位輔助輸入");
      (void)unit;
      keys::Type(typed);
    });
  }
  // The confirmation box's next showing: text and title checked, OK pressed.
  static void box(ModalDriver& driver, const QString& text, const QString& title, bool okAlone) {
    driver.OnForm("frmSure", [=](Form& f) {
      auto& sure = static_cast<frmSure&>(f);
      EXPECT_EQ(sure.elaMsg.Caption(), text);
      EXPECT_EQ(sure.Caption(), title);
      EXPECT_EQ(sure.cmdCancel.Visible(), !okAlone);
      Press(sure.cmdOK);
    });
  }
  // The search list's next showing: the codes listed, then the keys.
  static void list(ModalDriver& driver, const QStringList& codes, std::function<void()> act) {
    driver.OnForm("fmHelpVUR", [codes, act](Form& f) {
      auto& pick = static_cast<fmHelpVUR&>(f);
      QStringList listed;
      for (int r = 1; r < pick.fgCode.Rows(); ++r) listed << pick.fgCode.TextMatrix(r, 0);
      EXPECT_EQ(listed, codes);
      act();
    });
  }
};
BVR_ENGINES(CodeColumns);

TEST_P(CodeColumns, SupplierItemNumbersLookedUpAndSearched) {
  db->exec("UPDATE VUR SET VURNo_S = 'S01-003' WHERE VURNo = 'M003'");
  fmBVR640& w = editing();
  ModalDriver driver;
  const int r = newLine(w, 2);

  // A number on file: the material's cells, and its packs on the keypad.
  packs(driver, "請輸入件數", "3\n");
  keys::TypeOn(w, "S01-002\n");
  EXPECT_FALSE(w.fgItem.editing());
  EXPECT_EQ(material(w, r), QStringList({"S01-002", "M002", "雞蛋", "每箱15台斤", "箱", "6", "700", "4,200.00", "Y",
                                         "05", "", "1", "", "", "2", "應稅"}));
  EXPECT_EQ(totals(w), QStringList({"4,200.00", "210.00", "4,200.00"}));
  EXPECT_EQ(w.fgItem.Col(), 8);  // the quantity was asked; Enter went on to the price

  // The number of a stopped material is not found; the editor stays open, emptied.
  toColumn(w, 2);
  keys::TypeOn(w, "S01-003\n");
  EXPECT_TRUE(w.fgItem.editing());
  EXPECT_EQ(w.fgItem.EditText(), "");
  EXPECT_EQ(w.elaMsg.Caption(), "沒有找到這個料號");
  keys::KeyOn(w, Qt::Key_Escape);
  EXPECT_EQ(cell(w, r, 2), "S01-002");

  // "/" searches the numbers' beginnings; the pick is weighed in catties.
  list(driver, {"M001", "M002"}, [] { keys::Key(Qt::Key_Return); });
  weight(driver, "斤", "2\n8\n\n");
  toColumn(w, 2);
  keys::TypeOn(w, "/S01-00\n");
  EXPECT_EQ(material(w, r), QStringList({"S01-001", "M001", "高麗菜", "", "斤", "2.5", "25", "62.50", "Y", "01", "",
                                         "1", "", "", "0", "應稅"}));

  // Weight window left: the line keeps its quantity, priced anew.
  db->exec("UPDATE VUR SET BuyPrice = 30 WHERE VURNo = 'M001'");
  driver.OnForm("frmKiloInput", [](Form&) { keys::Key(Qt::Key_C, Qt::AltModifier); });
  toColumn(w, 2);
  keys::TypeOn(w, "S01-001\n");
  EXPECT_EQ(cell(w, r, 7), "2.5");
  EXPECT_EQ(cell(w, r, 8), "30");
  EXPECT_EQ(cell(w, r, 9), "75.00");

  // A search without a hit empties the number only; an empty number is taken as it is.
  const QStringList before = row(w, r);
  toColumn(w, 2);
  keys::TypeOn(w, "/ZZ\n");
  EXPECT_FALSE(w.fgItem.editing());
  QStringList expected = before;
  expected[2] = "";
  EXPECT_EQ(row(w, r), expected);
  toColumn(w, 2);
  keys::TypeOn(w, " \n");
  EXPECT_FALSE(w.fgItem.editing());
  EXPECT_EQ(row(w, r), expected);

  // A table that cannot be read: reported, nothing taken, the number kept in the editor.
  db->exec("ALTER TABLE VUR RENAME TO VUR_GONE");
  toColumn(w, 2);
  keys::TypeOn(w, "S01-002\n");
  EXPECT_EQ(reports("fgItem_ValidateEdit"), 1);
  EXPECT_TRUE(w.fgItem.editing());
  EXPECT_EQ(w.fgItem.EditText(), "S01-002");
  keys::KeyOn(w, Qt::Key_Escape);
  db->exec("ALTER TABLE VUR_GONE RENAME TO VUR");
  EXPECT_EQ(row(w, r), expected);
  EXPECT_EQ(prompts.boxes().size(), 1);  // the error report alone
}

TEST_P(CodeColumns, ANumberTypedRightAfterAddingALineGoesToItsFirstInputCell) {
  fmBVR640& w = editing();
  ModalDriver driver;
  QList<QStringList> lines;
  // Typed at once on the new line, and typed after Enter took the cursor to the number.
  for (const QString& first : {QString(), QString("\n")}) {
    SCOPED_TRACE(first.isEmpty() ? "at once" : "after Enter");
    Press(w.cmdAddItem);
    packs(driver, "請輸入件數", "2\n");
    keys::TypeOn(w, first + "S01-002\n");
    EXPECT_FALSE(w.fgItem.editing());
    lines << row(w, w.fgItem.Rows() - 1);
  }
  ASSERT_EQ(lines.size(), 2);
  EXPECT_EQ(lines[0][2], "S01-002");
  EXPECT_EQ(lines[0].mid(2), lines[1].mid(2));  // the same line but for its number
  EXPECT_EQ(cell(w, 1, 7), "4");  // two packs of two
  EXPECT_EQ(w.fgItem.Col(), 8);
}

TEST_P(CodeColumns, MaterialCodesTakenListedAndStopped) {
  fmBVR640& w = editing();
  ModalDriver driver;

  // One hit is taken at once; no pack unit, so quantity 1 without a prompt.
  const int r1 = newLine(w, 3);
  keys::TypeOn(w, "M004\n");
  EXPECT_EQ(material(w, r1), QStringList({"", "M004", "白米", "每包30公斤", "包", "1", "1150", "1,150.00", "N", "05",
                                          "", "1", "包", "", "0", "免稅"}));
  // A price typed afterwards is replaced when the code is checked again.
  keys::TypeOn(w, "1000\n");
  EXPECT_EQ(cell(w, r1, 9), "1,000.00");
  toColumn(w, 3);
  keys::TypeOn(w, "M004\n");
  EXPECT_EQ(cell(w, r1, 8), "1150");
  EXPECT_EQ(cell(w, r1, 9), "1,150.00");

  // A pick from the list, asked in packs.
  const int r2 = newLine(w, 3);
  list(driver, {"M001", "M002", "M004"}, [] {
    keys::Key(Qt::Key_Down);
    keys::Key(Qt::Key_Space);
  });
  packs(driver, "請輸入件數", "1.5\n");
  keys::TypeOn(w, "M00\n");
  EXPECT_EQ(material(w, r2), QStringList({"S01-002", "M002", "雞蛋", "每箱15台斤", "箱", "3", "700", "2,100.00", "Y",
                                          "05", "", "1", "箱", "", "2", "應稅"}));
  EXPECT_EQ(totals(w), QStringList({"3,250.00", "163.00", "3,250.00"}));

  // The list left by Esc: the line keeps its material, quantity and amount;
  // its own price is within the limits, so no warning.
  const QStringList kept = row(w, r2);
  list(driver, {"M001", "M002", "M004"}, [] { keys::Key(Qt::Key_Escape); });
  toColumn(w, 3);
  keys::TypeOn(w, "M00\n");
  EXPECT_FALSE(w.fgItem.editing());
  EXPECT_EQ(row(w, r2), kept);

  // A stopped material: the box, and the line keeps its material.
  box(driver, "該品項已停止供貨", "", true);
  toColumn(w, 3);
  keys::TypeOn(w, "M003\n");
  EXPECT_FALSE(w.fgItem.editing());
  EXPECT_EQ(row(w, r2), kept);

  // On an empty line, an empty code lists everything; left, the line stays empty.
  const int r3 = newLine(w, 3);
  list(driver, {"M001", "M002", "M004"}, [] { keys::Key(Qt::Key_Escape); });
  keys::TypeOn(w, " \n");
  EXPECT_FALSE(w.fgItem.editing());
  EXPECT_EQ(cell(w, r3, 3), "");
  EXPECT_EQ(cell(w, r3, 9), "");
  EXPECT_EQ(totals(w), QStringList({"3,250.00", "163.00", "3,250.00"}));
  EXPECT_TRUE(prompts.boxes().isEmpty());

  // A search that cannot be run: reported, and the line keeps its material;
  // nothing is offered for adding.
  db->exec("ALTER TABLE VUR RENAME TO VUR_GONE");
  w.fgItem.Row = r2;
  toColumn(w, 3);
  keys::TypeOn(w, "M00\n");
  db->exec("ALTER TABLE VUR_GONE RENAME TO VUR");
  EXPECT_FALSE(w.fgItem.editing());
  EXPECT_EQ(row(w, r2), kept);
  EXPECT_FALSE(driver.Opened().contains("fmBVR380"));
  EXPECT_GE(prompts.boxes().size(), 1);
}

TEST_P(CodeColumns, QuotationsSetThePriceAndMayRefuseTheMaterial) {
  setParam("FixedPrice", "Y");
  db->exec("UPDATE SUPP_PO SET POPrice = 950");
  fmBVR640& w = editing();
  w.txtDeptNo.Text = "A01001";
  ModalDriver driver;

  // The supplier's quotation fixes the price; a price beyond the material's limits is warned about.
  const int r = newLine(w, 3);
  box(driver, "超出採購單價上限\r\n單價上限為900", "訊息視窗", false);
  packs(driver, "請輸入件數", "2\n");
  keys::TypeOn(w, "M002\n");
  EXPECT_EQ(cell(w, r, 8), "950");
  EXPECT_EQ(cell(w, r, 21), "Y");
  EXPECT_EQ(cell(w, r, 9), "3,800.00");
  EXPECT_EQ(w.fgItem.Col(), 10);  // the quotation price is passed over

  // The list left on a quoted line checks the quotation again; the amount follows the new price.
  db->exec("UPDATE SUPP_PO SET POPrice = 650");
  list(driver, {"M001", "M002", "M004"}, [] { keys::Key(Qt::Key_Escape); });
  toColumn(w, 3);
  keys::TypeOn(w, "M00\n");
  EXPECT_EQ(cell(w, r, 3), "M002");
  EXPECT_EQ(cell(w, r, 7), "4");
  EXPECT_EQ(cell(w, r, 8), "650");
  EXPECT_EQ(cell(w, r, 9), "2,600.00");
  EXPECT_EQ(totals(w), QStringList({"2,600.00", "130.00", "2,600.00"}));

  // Slip type Z: price 0 whatever the quotation.
  G.gvSlipType = "Z";
  box(driver, "超出採購單價下限\r\n單價下限為500", "訊息視窗", false);  // the limits see the price 0
  packs(driver, "請輸入件數", "1\n");
  toColumn(w, 2);
  keys::TypeOn(w, "S01-002\n");
  EXPECT_EQ(cell(w, r, 8), "0");
  EXPECT_EQ(cell(w, r, 9), "0.00");
  G.gvSlipType = "1";

  // Only some groups add a material while prices are fixed; the others are refused.
  const QStringList before = row(w, r);
  for (const char* group : {"STAFF", "admin"}) {
    G.gsGrpID = group;
    toColumn(w, 3);
    keys::TypeOn(w, "N100\n");
    EXPECT_TRUE(w.fgItem.editing()) << group;
    EXPECT_EQ(w.fgItem.EditText(), "");
    EXPECT_EQ(w.elaMsg.Caption(), "非管理者不得新增物料");
    keys::KeyOn(w, Qt::Key_Escape);
    EXPECT_EQ(row(w, r), before);
  }
  G.gsGrpID = "super";
  driver.OnForm("fmBVR380", [](Form& f) {
    EXPECT_EQ(static_cast<fmBVR380&>(f).txtVURNo.Text(), "N100");
    keys::Key(Qt::Key_F4);
  });
  toColumn(w, 3);
  keys::TypeOn(w, "N100\n");
  EXPECT_FALSE(w.fgItem.editing());
  EXPECT_EQ(row(w, r), before);
}

TEST_P(CodeColumns, AMaterialWithoutQuotationIsRefusedUnderTheLock) {
  setParam("FixedPrice", "Y");
  setParam("VURLOCK", "Y");
  fmBVR640& w = editing();
  w.txtSInDate.Text = "2026/03/15";
  ModalDriver driver;
  const int r = newLine(w, 3);
  box(driver, "該物料不是該供應商供貨,請檢查...", "", true);
  keys::TypeOn(w, "M004\n");
  EXPECT_TRUE(w.fgItem.editing());
  EXPECT_EQ(w.fgItem.EditText(), "");
  keys::KeyOn(w, Qt::Key_Escape);
  EXPECT_EQ(cell(w, r, 3), "");
  EXPECT_EQ(cell(w, r, 4), "");
  EXPECT_EQ(cell(w, r, 9), "");
}

TEST_P(CodeColumns, AMissingMaterialIsAddedOnTheSpotOrTheLineStaysAsItWas) {
  fmBVR640& w = editing();
  ModalDriver driver;
  const int r1 = newLine(w, 3);
  keys::TypeOn(w, "M004\n");
  keys::TypeOn(w, "1000\n");
  ASSERT_EQ(cell(w, r1, 9), "1,000.00");

  // Cancelled: the line holds what it held, nothing is asked, the totals stay.
  // A "/" search without a hit offers the whole text as the new code.
  const QStringList before = row(w, r1);
  const QStringList totalsBefore = totals(w);
  driver.OnForm("fmBVR380", [](Form& f) {
    EXPECT_EQ(static_cast<fmBVR380&>(f).txtVURNo.Text(), "/無此物");
    keys::Key(Qt::Key_F4);
  });
  toColumn(w, 3);
  keys::TypeOn(w, "/無此物\n");
  EXPECT_FALSE(w.fgItem.editing());
  EXPECT_EQ(row(w, r1), before);
  EXPECT_EQ(totals(w), totalsBefore);
  EXPECT_EQ(materials(), 4);

  // Saved: the new material's cells; its unit is weighed; the price stays as it was.
  driver.OnForm("fmBVR380", [](Form& f) {
    auto& d = static_cast<fmBVR380&>(f);
    d.txtVURNo_S.Text = "S01-900";
    d.txtVURName.Text = "菠菜";
    d.txtVURDscp.Text = "每把300克";
    d.txtLType.Text = "01";
    d.txtUnit.Text = "斤";
    d.txtVURFlag.Text = "Y";
    d.txtUQty.Text = "2";
    d.txtMinBuy.Text = "0.5";
    d.txtInTAX.Text = "應稅";
    keys::Key(Qt::Key_F2);
  });
  weight(driver, "斤", "1\n8\n\n");
  toColumn(w, 3);
  keys::TypeOn(w, "N100\n");
  EXPECT_FALSE(w.fgItem.editing());
  EXPECT_EQ(material(w, r1), QStringList({"S01-900", "N100", "菠菜", "每把300克", "斤", "1.5", "1000", "1,500.00", "Y",
                                          "01", "", "2", "包", "", "0.5", "應稅"}));
  EXPECT_EQ(materials(), 5);
  EXPECT_EQ(totals(w), QStringList({"1,500.00", "75.00", "1,500.00"}));
}

TEST_P(CodeColumns, ThePackKeypadAndTheConverterButton) {
  fmBVR640& w = editing();
  ModalDriver driver;
  packs(driver, "請輸入件數", "4\n");
  EXPECT_EQ(w.InputQty("M002").toString(), "8");
  EXPECT_TRUE(w.InputQty("M004").isZero());  // no pack unit: nothing asked

  driver.OnForm("frmKiloInputT", [](Form&) { keys::Key(Qt::Key_C, Qt::AltModifier); });
  Press(w.cmdKiloTransfer);
  EXPECT_EQ(driver.Opened().last(), "frmKiloInputT");
}

// A whole document from the keyboard: the header, five lines found five
// ways (a supplier item number, a code, a number search weighed in catties, a
// material added on the spot, a keyword search), saved with Alt+Y.
TEST_P(CodeColumns, AFiveLineDocumentKeyedAndSaved) {
  fmBVR640& w = window();
  ModalDriver driver;
  const auto enter = [&w] { keys::KeyOn(w, Qt::Key_Return); };
  // Enter on through the line's remaining columns: the last one adds the next line.
  const auto nextLine = [&] {
    const int rows = w.fgItem.Rows();
    for (int i = 0; i < 8 && w.fgItem.Rows() == rows; ++i) enter();
    ASSERT_EQ(w.fgItem.Rows(), rows + 1);
    enter();  // from the line number to the supplier item number
    ASSERT_EQ(w.fgItem.Col(), 2);
  };

  enter();  // the add button has the focus
  keys::TypeOn(w, "20260315\nS01\n1\nA01001\n");
  for (int i = 0; i < 15 && w.ActiveControl() != &w.fgItem; ++i) enter();
  ASSERT_EQ(w.ActiveControl(), &w.fgItem);
  ASSERT_EQ(w.fgItem.Col(), 2);

  // 1. A supplier item number, 3 packs of 2.
  packs(driver, "請輸入件數", "3\n");
  keys::TypeOn(w, "S01-002\n");
  nextLine();
  // 2. A material code, one hit; its price typed over.
  enter();
  keys::TypeOn(w, "M004\n");
  ASSERT_EQ(w.fgItem.Col(), 8);
  keys::TypeOn(w, "1100\n");
  nextLine();
  // 3. A number search, the pick weighed: 2 catties 8 taels.
  list(driver, {"M001", "M002"}, [] { keys::Key(Qt::Key_Return); });
  weight(driver, "斤", "2\n8\n\n");
  keys::TypeOn(w, "/S01-00\n");
  nextLine();
  // 4. A material not on file, added in the dialog; its price typed.
  driver.OnForm("fmBVR380", [](Form& f) {
    EXPECT_EQ(f.ActiveControl()->Name(), "txtVURNo_S");
    keys::Type("S01-900\n01\n菠菜\n每把300克\n把\n");
    keys::Key(Qt::Key_F2);
  });
  enter();
  keys::TypeOn(w, "N100\n");
  ASSERT_EQ(w.fgItem.Col(), 8);
  keys::TypeOn(w, "18\n");
  nextLine();
  // 5. A keyword search with a single hit, 1 pack of 2.
  packs(driver, "請輸入件數", "1\n");
  enter();
  keys::TypeOn(w, "/雞\n");

  keys::KeyOn(w, Qt::Key_Y, Qt::AltModifier);

  EXPECT_EQ(fmBVR640Probe::mode(w), "BROWSEMODE");
  EXPECT_TRUE(prompts.boxes().isEmpty()) << qPrintable(prompts.boxPrompts().join("\n"));
  const QString number = w.txtSInNo.Text;
  ASSERT_FALSE(number.isEmpty());
  QStringList stored;
  const char* const columns[] = {"ITEMNO", "VURNO",   "INQTY", "UNIT",   "INPRICE",
                                 "INAMT",  "VURFLAG", "LTYPE", "SUPPNO", "DEPTNO"};
  for (const StoredRow& row : StoredRows("SELECT * FROM SIN WHERE SInNo = ? ORDER BY ItemNo", {number})) {
    QStringList cells;
    for (const char* column : columns) cells << row.at(QString::fromLatin1(column));
    stored << cells.join(u'|');
  }
  EXPECT_EQ(stored, QStringList({"1|M002|6|箱|700|4200|Y|05|S01|A01001", "2|M004|1|包|1100|1100|N|05|S01|A01001",
                                 "3|M001|2.5|斤|25|62.5|Y|01|S01|A01001", "4|N100|1|把|18|18||01|S01|A01001",
                                 "5|M002|2|箱|700|1400|Y|05|S01|A01001"}));
  EXPECT_EQ(db->scalar("SELECT VURName FROM VUR WHERE VURNo = 'N100'").toString(), "菠菜");
  EXPECT_EQ(driver.Opened(), QStringList({"frmNumKey", "fmHelpVUR", "frmKiloInput", "fmBVR380", "frmNumKey"}));
}

}  // namespace
