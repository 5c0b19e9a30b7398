// The branch POS lists written from the material window's third page: the
// list for every store with the master extract, the lists per store, the
// quotation prices of a picked day, the start checks, and a list that cannot
// be written. Files are read back as bytes of the code page.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "dialogs/dialogs_testing.h"
#include "dialogs/frmSure.h"
#include "material/fmBVR380.h"
#include "material/material_testing.h"
#include "platform/text.h"
#include "support/modal_driver.h"

namespace {

const QByteArray kHeader = "StoreID,MatType,MatNo,MatName,MatUnit,MatPrice,Remark\r\n";
const QString kDone = QStringLiteral("物料轉出完成，檔案:");

class PosLists : public MaterialWindowTest {
 protected:
  void SetUp() override {
    MaterialWindowTest::SetUp();
    if (HasFatalFailure()) return;
    G.gsCalendar = QStringLiteral("YYYY/MM/DD");
    G.gsDateSep = QStringLiteral("/");
    clock.set(QDateTime(QDate(2024, 3, 10), QTime(9, 0)));
    folder = out.filePath("pos");
    ASSERT_TRUE(QDir().mkdir(folder));
    db->exec("DELETE FROM VUR");
    db->exec("DELETE FROM SUPP_PO");
    material("M01", "Beef, frozen", "it''s", "100");
  }

  // A POS material of unit KG, category 01, latest supplier S9, UQty 3.
  void material(const QString& no, const QString& name, const QString& dscp, const QString& buyPrice,
                const QString& dspec = "POS") {
    db->exec("INSERT INTO VUR (VURNo, LTYPE, VURName, VURDscp, UQty, UUnit, BuyPrice, BuySuppNo, DSpec, VURFlag) "
             "VALUES ('" + no + "', '01', '" + name + "', '" + dscp + "', 3, 'KG', " + buyPrice + ", 'S9', '" +
             dspec + "', 'Y')");
  }
  void quotation(const QString& vurNo, const QString& from, const QString& to, const QString& bestBuy,
                 const QString& price) {
    db->exec("INSERT INTO SUPP_PO (SuppNo, VURNo, DeptNo, PODateB, PODateE, POPrice, BestBuy) VALUES ('S01', '" +
             vurNo + "', '', '" + from + " 00:00:00', '" + to + " 00:00:00', " + price + ", '" + bestBuy + "')");
  }
  // Stores (company code, store code) with the materials VURStore gives them.
  void store(const QString& compNo, const QString& code, const QStringList& materials) {
    db->exec("INSERT INTO Corp (CompNo, CompName, Remark) VALUES ('" + compNo + "', '分店', '" + code + "')");
    for (const QString& m : materials)
      db->exec("INSERT INTO VURStore (VURNo, CompNo) VALUES ('" + m + "', '" + compNo + "')");
  }

  fmBVR380& window() {
    fmBVR380& f = open();
    f.tabPage.CurrTab = 2;
    f.TextDir.Text = folder;
    return f;
  }
  // A command clicked; a box expected with the text (none: no box may show),
  // the calendar answered with today when pick.
  void run(fmBVR380& f, void (fmBVR380::*command)(), const QString& box = QString(), bool pick = false) {
    ModalDriver driver;
    if (pick) driver.OnForm("frmFgDate", [](Form& cal) { PressKey(cal, Qt::Key_Return); });
    if (!box.isEmpty())
      driver.OnForm("frmSure", [box](Form& w) {
        auto& sure = static_cast<frmSure&>(w);
        EXPECT_EQ(sure.elaMsg.Caption(), box);
        EXPECT_FALSE(sure.cmdCancel.Visible());
        sure.cmdOK.PerformClick();
      });
    (f.*command)();
    EXPECT_TRUE(f.Enabled());
    EXPECT_EQ(int(f.MousePointer), vbDefault);
  }
  void allStores(fmBVR380& f, bool pick = false) { run(f, &fmBVR380::cmdGeVURMatList_Click, QString(), pick); }
  void perStore(fmBVR380& f, const QString& box = QStringLiteral("轉檔作業完成"), bool pick = false) {
    run(f, &fmBVR380::cmdVURMatList_Click, box, pick);
  }

  QString path(const QString& name) const { return folder + "/" + name; }
  QByteArray bytes(const QString& name) const {
    QFile file(path(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
  }
  QStringList files() const {
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    names.sort();
    return names;
  }
  // The lines after the header, in any order (the list keeps the database's).
  QStringList body(const QString& name) const {
    QStringList lines = ansi::decode(bytes(name)).split("\r\n");
    EXPECT_EQ(lines.value(0), "StoreID,MatType,MatNo,MatName,MatUnit,MatPrice,Remark");
    EXPECT_EQ(lines.last(), "");
    lines = lines.mid(1, lines.size() - 2);
    lines.sort();
    return lines;
  }
  QString named(const char* name) const { return isPostgres() ? QString(name).toLower() : QString(name); }

  QTemporaryDir out;
  QString folder;
};
BVR_ENGINES(PosLists);

TEST_P(PosLists, TheListForEveryStoreAndTheExtract) {
  fmBVR380& f = window();
  allStores(f);
  EXPECT_EQ(bytes("VURMatList.txt"), kHeader + "'','01','M01','Beef  frozen','KG',33.3333,'it''s'\r\n");
  QStringList names;
  for (const char* n : {"VURNo", "VURNo_S", "LTYPE", "VURName", "VURDscp", "BuyPrice", "PriceRate", "BuyDate",
                        "BuySuppNo", "VURFlag", "Unit", "UUnit", "SUnit", "DUnit", "DSpec", "UQty", "Remark"})
    names << named(n);
  const QByteArray extractHeader = names.join(',').toLatin1() + "\r\n";
  EXPECT_EQ(bytes("VUR.txt"), extractHeader + "'M01','','01','Beef, frozen','it''s',100,0,NULL,'S9','Y','','KG','','',"
                                               "'POS',3,''\r\n");
  EXPECT_EQ(f.elaMsg.Caption(), kDone + path("VUR.txt"));
  EXPECT_TRUE(prompts.boxes().isEmpty());

  // Run again with the supplier as the category and a second material whose
  // name needs the code page and whose text breaks a line: both files replaced.
  db->exec("INSERT INTO VUR (VURNo, LTYPE, VURName, VURDscp, UUnit, SalePrice, StoreID, DSpec, VURFlag) VALUES "
           "('M02', '05', '牛肉', 'thin\r\nsliced', '斤', 12.5, ' T01 ', 'POS', 'Y')");
  f.checkBuySuppNo.Value = vbChecked;
  allStores(f);
  EXPECT_EQ(body("VURMatList.txt"), QStringList({"'','S9','M01','Beef  frozen','KG',33.3333,'it''s'",
                                                 "'T01','','M02','牛肉','斤',12.5,'thinsliced'"}));
  EXPECT_TRUE(bytes("VURMatList.txt").contains("'\xa4\xfb\xa6\xd7'"));
  const QStringList extract = ansi::decode(bytes("VUR.txt")).split("\r\n");
  ASSERT_EQ(extract.size(), 4);
  EXPECT_EQ(extract[0] + "\r\n", QString::fromLatin1(extractHeader));
  EXPECT_TRUE(extract[1].startsWith("'M01',"));
  EXPECT_TRUE(extract[2].startsWith("'M02','','05','牛肉','thinsliced',0,")) << qPrintable(extract[2]);
  EXPECT_EQ(files(), QStringList({"VUR.txt", "VURMatList.txt"}));
}

TEST_P(PosLists, TheListsPerStoreHoldTheirAssignedPosMaterials) {
  setParam("VURStore", "Y");
  material("M02", "Pork", "", "50", "Y");  // no POS material
  material("M03", "Lamb", "", "0.2");
  store("001", "T01", {"M01", "M03"});
  store("002", "T02", {"M02"});
  fmBVR380& f = window();
  EXPECT_TRUE(f.cmdVURMatList.Visible());
  EXPECT_FALSE(f.cmdGeVURMatList.Visible());
  perStore(f);
  EXPECT_EQ(body("VURMatList_T01.txt"), QStringList({"'T01','01','M01','Beef  frozen','KG',33.3,'it''s'",
                                                     "'T01','01','M03','Lamb','KG',0.1,''"}));
  EXPECT_EQ(bytes("VURMatList_T02.txt"), kHeader);
  EXPECT_EQ(f.elaMsg.Caption(), kDone + "VURMatList_T02.txt");
  EXPECT_EQ(files(), QStringList({"VURMatList_T01.txt", "VURMatList_T02.txt"}));
  // The POS materials, every value as text, from row 0 on.
  EXPECT_EQ(f.fgTemp.FixedRows(), 0);
  EXPECT_EQ(f.fgTemp.Rows(), 2);
  EXPECT_EQ(f.fgTemp.Cols(), 11);

  // The edition with four decimals, and a store code that is no file name:
  // skipped and named, and then no completion box.
  setParam("CUSTAPP", "vaskeld9");
  store("003", "../x", {"M01"});
  DestroyDefaultInstances();
  fmBVR380& g = window();
  perStore(g, "分店代號不可作為檔名:../x");
  EXPECT_EQ(body("VURMatList_T01.txt"), QStringList({"'T01','01','M01','Beef  frozen','KG',33.3333,'it''s'",
                                                     "'T01','01','M03','Lamb','KG',0.0667,''"}));
  EXPECT_EQ(files(), QStringList({"VURMatList_T01.txt", "VURMatList_T02.txt"}));
  EXPECT_EQ(QDir(out.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"pos"});
}

TEST_P(PosLists, PerStoreNeedsItsTablesAndStores) {
  setParam("VURStore", "Y");
  fmBVR380& f = window();
  // No store has assigned materials.
  perStore(f, "請先執行BVR0915,設定分店要用的物料");
  // No POS material at all.
  db->exec("UPDATE VUR SET DSpec = 'Y'");
  store("001", "T01", {"M01"});
  perStore(f, QString());
  EXPECT_EQ(f.elaMsg.Caption(), "沒有設定任何物料要下庫到分店");
  // Without the store table nothing else is looked at, not even the folder.
  db->exec("DROP TABLE VURStore");
  f.TextDir.Text = "";
  f.elaMsg.Caption = "";
  perStore(f, "請先執行BVR0915");
  EXPECT_EQ(f.elaMsg.Caption(), "");
  EXPECT_TRUE(files().isEmpty());
}

TEST_P(PosLists, QuotationPricesOfThePickedDay) {
  material("M02", "Pork", "", "100");
  quotation("M01", "2024/03/01", "2024/03/10", "Y", "99");  // the same start, entered first
  quotation("M01", "2024/03/01", "2024/03/10", "Y", "90");
  quotation("M01", "2024/02/01", "2024/12/31", "Y", "80");
  quotation("M01", "2024/03/11", "2024/12/31", "Y", "70");
  quotation("M01", "2024/03/05", "2024/03/31", "N", "60");
  quotation("M02", "2024/03/11", "2024/03/31", "Y", "60");
  store("001", "T01", {"M01", "M02"});
  fmBVR380& f = window();
  f.checkMatPriceBySupp_PO.Value = vbChecked;
  allStores(f, true);
  EXPECT_EQ(body("VURMatList.txt"), QStringList({"'','01','M01','Beef  frozen','KG',30,'it''s'",
                                                 "'','01','M02','Pork','KG',0,''"}));
  perStore(f, "轉檔作業完成", true);
  EXPECT_EQ(body("VURMatList_T01.txt"), QStringList({"'T01','01','M01','Beef  frozen','KG',30,'it''s'",
                                                     "'T01','01','M02','Pork','KG',0.1,''"}));

  // The calendar closed: nothing written.
  QFile::remove(path("VURMatList.txt"));
  {
    ModalDriver driver;
    driver.OnForm("frmFgDate", [](Form& cal) { PressKey(cal, Qt::Key_Escape); });
    driver.OnForm("frmSure", [](Form& w) {
      EXPECT_EQ(static_cast<frmSure&>(w).elaMsg.Caption(), "請指定有效報價日期");
      static_cast<frmSure&>(w).cmdOK.PerformClick();
    });
    f.cmdGeVURMatList_Click();
  }
  EXPECT_FALSE(QFile::exists(path("VURMatList.txt")));

  // No prices wanted: no day is asked, every price 0, also per store.
  for (bool byParameter : {false, true}) {
    SCOPED_TRACE(byParameter ? "UpdNoPrice" : "checkNoPrice");
    DestroyDefaultInstances();
    setParam("UpdNoPrice", byParameter ? "y" : "");
    fmBVR380& g = window();
    g.checkMatPriceBySupp_PO.Value = vbChecked;
    g.checkNoPrice.Value = byParameter ? vbUnchecked : vbChecked;
    allStores(g);
    EXPECT_EQ(body("VURMatList.txt"), QStringList({"'','01','M01','Beef  frozen','KG',0,'it''s'",
                                                   "'','01','M02','Pork','KG',0,''"}));
    perStore(g);
    EXPECT_EQ(body("VURMatList_T01.txt"), QStringList({"'T01','01','M01','Beef  frozen','KG',0,'it''s'",
                                                       "'T01','01','M02','Pork','KG',0,''"}));
  }
}

TEST_P(PosLists, TheFolderIsCheckedBeforeAnythingElse) {
  fmBVR380& f = window();
  f.checkMatPriceBySupp_PO.Value = vbChecked;  // a day would be asked after the folder
  f.TextDir.Text = "   ";
  allStores(f);
  EXPECT_EQ(f.elaMsg.Caption(), "請先指定檔案存放的目錄");
  f.TextDir.Text = out.filePath("no/such");
  allStores(f);
  EXPECT_EQ(f.elaMsg.Caption(), "所指定的目錄不存在，且無法建立");
  EXPECT_FALSE(QFile::exists(out.filePath("no")));
  EXPECT_TRUE(files().isEmpty());

  // A missing folder whose parent exists is made and used.
  f.checkMatPriceBySupp_PO.Value = vbUnchecked;
  folder = out.filePath("pos/new");
  f.TextDir.Text = " " + folder + " ";
  allStores(f);
  EXPECT_EQ(bytes("VURMatList.txt"), kHeader + "'','01','M01','Beef  frozen','KG',33.3333,'it''s'\r\n");
  EXPECT_EQ(f.elaMsg.Caption(), kDone + path("VUR.txt"));
}

TEST_P(PosLists, AListThatCannotBeWrittenStopsTheCommandAndKeepsTheOldFiles) {
  // A folder in the list's place cannot be replaced, not even by root.
  ASSERT_TRUE(QDir().mkpath(path("VURMatList.txt/kept")));
  QFile old(path("VUR.txt"));
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  old.write("an older extract\r\n");
  old.close();
  fmBVR380& f = window();
  allStores(f);
  EXPECT_EQ(reports("fmBVR380_cmdGeVURMatList_Click"), 1);
  EXPECT_TRUE(prompts.boxPrompts().value(0).contains(path("VURMatList.txt")));
  EXPECT_EQ(bytes("VUR.txt"), "an older extract\r\n");
  EXPECT_TRUE(QFileInfo(path("VURMatList.txt/kept")).isDir());
  EXPECT_FALSE(f.elaMsg.Caption().startsWith(kDone));
  EXPECT_EQ(files(), QStringList({"VUR.txt", "VURMatList.txt"}));

  // Per store: the first list is written, the second stops the command.
  setParam("VURStore", "Y");
  store("001", "T01", {"M01"});
  store("002", "T02", {"M01"});
  store("003", "T03", {"M01"});
  ASSERT_TRUE(QDir().mkpath(path("VURMatList_T02.txt")));
  prompts.clear();
  perStore(f, QString());
  EXPECT_EQ(reports("fmBVR380_cmdVURMatList_Click"), 1);
  EXPECT_EQ(bytes("VURMatList_T01.txt"), kHeader + "'T01','01','M01','Beef  frozen','KG',33.3,'it''s'\r\n");
  EXPECT_FALSE(QFile::exists(path("VURMatList_T03.txt")));
  EXPECT_EQ(f.elaMsg.Caption(), kDone + "VURMatList_T01.txt");
}

// A name the code page lacks a character of goes into the list and the
// extract with '?' and is told once; such a code leaves every file as it was.
TEST_P(PosLists, CharactersTheCodePageLacks) {
  db->exec("UPDATE VUR SET VURName = '𥚃飯' WHERE VURNo = 'M01'");
  fmBVR380& f = window();
  allStores(f);
  EXPECT_EQ(bytes("VURMatList.txt"), kHeader + "'','01','M01','?\xb6\xba','KG',33.3333,'it''s'\r\n");
  EXPECT_TRUE(bytes("VUR.txt").contains("\r\n'M01','','01','?\xb6\xba',"));
  ASSERT_EQ(prompts.boxes().size(), 1);
  EXPECT_TRUE(prompts.boxPrompts()[0].contains("已寫成「?」：物料 M01，共 1 筆")) << qPrintable(prompts.boxPrompts()[0]);
  const QByteArray list = bytes("VURMatList.txt"), extract = bytes("VUR.txt");

  material("𥚃飯", "Pork", "", "10");
  store("001", "T01", {"M01", "𥚃飯"});
  for (auto command : {&fmBVR380::cmdGeVURMatList_Click, &fmBVR380::cmdVURMatList_Click}) {
    prompts.clear();
    run(f, command);
    ASSERT_EQ(prompts.boxes().size(), 1);
    EXPECT_TRUE(prompts.boxPrompts()[0].contains("物料 𥚃飯 的物料代號「𥚃飯」")) << qPrintable(prompts.boxPrompts()[0]);
    EXPECT_EQ(bytes("VURMatList.txt"), list);
    EXPECT_EQ(bytes("VUR.txt"), extract);
    EXPECT_EQ(files(), QStringList({"VUR.txt", "VURMatList.txt"}));
  }
}

TEST_P(PosLists, TheStatementsDoNotGrowWithStoresOrMaterials) {
  setParam("VURStore", "Y");
  quotation("M01", "2024/03/01", "2024/03/31", "Y", "90");
  store("001", "T01", {"M01"});
  fmBVR380& f = window();
  f.checkMatPriceBySupp_PO.Value = vbChecked;
  auto statements = [&](void (fmBVR380::*command)(), const QString& box) {
    const unsigned long long before = db::StatementsRun();
    run(f, command, box, true);
    return db::StatementsRun() - before;
  };
  const auto allOne = statements(&fmBVR380::cmdGeVURMatList_Click, QString());
  const auto perOne = statements(&fmBVR380::cmdVURMatList_Click, "轉檔作業完成");
  QStringList all{"M01"};
  for (int i = 2; i <= 9; ++i) {
    const QString no = QString("M%1").arg(i, 2, 10, QLatin1Char('0'));
    material(no, "Pork", "", "10");
    quotation(no, "2024/03/01", "2024/03/31", "Y", "9");
    all << no;
  }
  for (int s = 2; s <= 6; ++s) store(QString("00%1").arg(s), QString("T0%1").arg(s), all);
  EXPECT_EQ(statements(&fmBVR380::cmdGeVURMatList_Click, QString()), allOne);
  EXPECT_EQ(statements(&fmBVR380::cmdVURMatList_Click, "轉檔作業完成"), perOne);
  EXPECT_EQ(body("VURMatList_T06.txt").size(), 9);
}

}  // namespace
