// A document of 300 lines is saved, updated and deleted with as many
// statements as a document of one line, on every engine, one of 501 lines
// (more than one multi-row statement takes) is written whole, and the rows it
// leaves are those of the line-by-line form: each line's identity in its own
// grid row, the stock of every material the sum of its lines, the buy price
// of its last priced line, one history row per material from its last line;
// and the same documents saved line by line, as on the databases without the
// set forms, leave every table as the set forms do.
#include <map>
#include <set>

#include "entry/line_rules.h"
#include "foundation/dialect.h"
#include "foundation/gridbind.h"
#include "receiving/document_fixture.h"
#include "storage/stored_rows.h"

namespace {

constexpr int kMaterials = 12;
const QString kDay = QStringLiteral("240315");

// Line i (from 1) of a generated document: materials repeat, some lines
// keep no stock, some have no price.
struct GenLine {
  QString code;
  int qty;
  QString price;
  QString flag;
};
GenLine lineOf(int i) {
  return {QStringLiteral("T%1").arg((i * 5) % kMaterials + 1, 2, 10, QLatin1Char('0')), 1 + i % 7,
          i % 9 == 0 ? QStringLiteral("0") : QStringLiteral("%1.2345").arg(10 + i % 4),
          i % 11 == 0 ? QStringLiteral("N") : QStringLiteral("Y")};
}

// The header and the n generated lines of a new document; every third line
// imported from the purchase order where imported.
void typeDocument(fmBVR640& w, int n, bool imported = false) {
  w.txtSInDate.Text = "2024/03/15";
  w.txtDeptNo.Text = "A01001";
  w.txtSuppNo.Text = "S01";
  w.txtSlipType.Text = "1";
  w.txtTaxRate.Text = "0.05";
  for (int i = 1; i <= n; ++i) {
    const GenLine l = lineOf(i);
    FGAddItem(w.fgItem, 1);
    const int r = w.fgItem.Rows() - 1;
    for (auto [col, text] : {std::pair{3, l.code}, {7, QString::number(l.qty)}, {8, l.price},
                             {9, (CellNumber(l.price) * Decimal(l.qty)).toString()}, {10, l.flag},
                             {22, QString::number(imported && i % 3 == 0)}})
      w.fgItem.TextMatrix(r, col) = text;
  }
}

// What the per-line form leaves for one material of a document of n lines.
struct MaterialEffect {
  Decimal stock;        // added to VURQty
  QString buyPrice;     // "" when no line of it has a price
  int lines = 0;
  GenLine last;
};
std::map<QString, MaterialEffect> effects(int n) {
  std::map<QString, MaterialEffect> out;
  for (int i = 1; i <= n; ++i) {
    const GenLine l = lineOf(i);
    MaterialEffect& e = out[l.code];
    if (l.flag == u"Y") e.stock += Decimal(l.qty);
    if (l.price != u"0") e.buyPrice = CellNumber(l.price).roundHalfUp(3).toString();
    ++e.lines;
    e.last = l;
  }
  return out;
}

// The materials of the generated lines, kept in stock, and a history row a
// save rewrites.
class GeneratedDocuments : public DocumentTest {
 protected:
  void stockMaterials() {
    setParam("UseSOut", "Y");
    for (int m = 1; m <= kMaterials; ++m)
      db->exec(QStringLiteral("INSERT INTO VUR (VURNo, VURName, Unit, VURFlag, VURQty, BuyPrice) "
                              "VALUES ('T%1', '測試', '個', 'Y', 100, 1)")
                   .arg(m, 2, 10, QLatin1Char('0')));
    db->exec("INSERT INTO SUPP_S (SInNo, SuppNo, VURNo, INQty, BUYPRICE, Remark) VALUES ('OLD', 'S01', 'T03', 1, 1, '')");
  }
};

class SaveStatements : public GeneratedDocuments {
 protected:
  void SetUp() override {
    GeneratedDocuments::SetUp();
    stockMaterials();
    // A counter the day has drawn from: every save draws the same way.
    db->exec("INSERT INTO xxNO (NoCode, NoBy, NoNext) VALUES ('A01', '240315', 1)");
  }

  static unsigned long long statementsOf(const std::function<bool()>& run, bool& ok) {
    const unsigned long long before = db::StatementsRun();
    ok = run();
    return db::StatementsRun() - before;
  }

  std::map<QString, StoredRow> byMaterial(const QString& sql) {
    std::map<QString, StoredRow> out;
    for (const StoredRow& r : StoredRows(sql)) out[r.at("VURNO")] = r;
    return out;
  }

  struct Counts {
    unsigned long long add = 0, update = 0, remove = 0;
  };

  // Saves, updates and deletes a generated document of n lines, checking the
  // rows after each step; the statements each step sent.
  Counts run(int n) {
    Counts c;
    fmBVR640& w = window();
    Press(w.cmdAddnew);
    typeDocument(w, n);
    const auto vurBefore = byMaterial("SELECT VURNo, VURQty, BuyPrice FROM VUR");
    const auto historyBefore = byMaterial("SELECT * FROM SUPP_S");
    bool ok = false;
    c.add = statementsOf([&] { return w.ExecAddNew(); }, ok);
    EXPECT_TRUE(ok) << qPrintable(prompts.boxPrompts().join("\n"));
    const QString number = w.txtSInNo.Text;

    // Each line's identity is that of its own row.
    std::map<QString, QString> rnoOfItem;
    for (const StoredRow& r : StoredRows("SELECT RNo, ItemNo, VURNo, InQty, QryQty, InPrice, VURFlag FROM SIN WHERE SinNo = ?",
                                         {number})) {
      const GenLine l = lineOf(r.at("ITEMNO").toInt());
      ExpectColumns(r, {{"VURNo", l.code}, {"InQty", QString::number(l.qty)}, {"QryQty", QString::number(l.qty)},
                        {"InPrice", CellNumber(l.price).toString()}, {"VURFlag", l.flag}});
      rnoOfItem[r.at("ITEMNO")] = r.at("RNO");
    }
    EXPECT_EQ(int(rnoOfItem.size()), n);
    std::set<QString> identities;
    for (const auto& [item, rno] : rnoOfItem) identities.insert(rno);
    EXPECT_EQ(int(identities.size()), n);
    for (int r = 1; r < w.fgItem.Rows(); ++r)
      EXPECT_EQ(w.fgItem.TextMatrix(r, 0)(), rnoOfItem[w.fgItem.TextMatrix(r, 1)]) << "line " << r;

    // Stock, buy price and history by material.
    const auto fx = effects(n);
    const auto vur = byMaterial("SELECT VURNo, VURQty, BuyPrice, BuySuppNo FROM VUR");
    const auto history = byMaterial("SELECT * FROM SUPP_S");
    for (const auto& [code, e] : fx) {
      SCOPED_TRACE(code.toStdString());
      const StoredRow& before = vurBefore.at(code);
      ExpectColumns(vur.at(code), {{"VURQty", (CellNumber(before.at("VURQTY")) + e.stock).toString()},
                                   {"BuyPrice", e.buyPrice.isEmpty() ? before.at("BUYPRICE") : e.buyPrice},
                                   {"BuySuppNo", "S01"}});
      const StoredRow& h = history.at(code);
      ExpectColumns(h, {{"SInNo", number}, {"INQty", QString::number(e.last.qty)},
                        {"BUYPRICE", CellNumber(e.last.price).toString()}});
      const bool existed = historyBefore.count(code) > 0;
      if (existed) {
        EXPECT_EQ(h.at("RNO"), historyBefore.at(code).at("RNO"));
      }
      EXPECT_EQ(h.at("UPDDATE") == "NULL", !existed && e.lines == 1);
    }
    std::set<QString> pairs;
    for (const auto& [code, row] : historyBefore) pairs.insert(code);
    for (const auto& [code, e] : fx) pairs.insert(code);
    EXPECT_EQ(history.size(), pairs.size());

    // Every line one more: the stock follows, the requested quantity stays.
    w.RefreshFGListRow();
    w.SetBrowseMode();
    w.DataDisp();
    w.cmdUpdate_Click();
    EXPECT_EQ(fmBVR640Probe::mode(w), "UPDATEMODE");
    for (int r = 1; r < w.fgItem.Rows(); ++r) {
      w.fgItem.TextMatrix(r, 7) = QString::number(lineOf(w.fgItem.TextMatrix(r, 1)().toInt()).qty + 1);
      w.fgItem.RowData(r) = int(fgRowChanged);
    }
    c.update = statementsOf([&] { return w.ExecUpdate(); }, ok);
    EXPECT_TRUE(ok) << qPrintable(prompts.boxPrompts().join("\n"));
    for (const StoredRow& r : StoredRows("SELECT ItemNo, InQty, QryQty FROM SIN WHERE SinNo = ?", {number})) {
      const int qty = lineOf(r.at("ITEMNO").toInt()).qty;
      ExpectColumns(r, {{"InQty", QString::number(qty + 1)}, {"QryQty", QString::number(qty)}});
    }
    const auto updated = byMaterial("SELECT VURNo, VURQty FROM VUR");
    std::map<QString, int> stockLines;
    for (int i = 1; i <= n; ++i)
      if (lineOf(i).flag == u"Y") ++stockLines[lineOf(i).code];
    for (const auto& [code, row] : vur)
      EXPECT_EQ(updated.at(code).at("VURQTY"), (CellNumber(row.at("VURQTY")) + Decimal(stockLines[code])).toString())
          << qPrintable(code);

    // The delete gives it all back.
    c.remove = statementsOf([&] { return fmBVR640Probe::execDelete(w); }, ok);
    EXPECT_TRUE(ok) << qPrintable(prompts.boxPrompts().join("\n"));
    const auto deleted = byMaterial("SELECT VURNo, VURQty FROM VUR");
    for (const auto& [code, row] : vurBefore) EXPECT_EQ(deleted.at(code).at("VURQTY"), row.at("VURQTY")) << qPrintable(code);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM SIN WHERE SinNo = '%1'").arg(number)).toInt(), 0);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM SIN_H WHERE SINNO = '%1'").arg(number)).toInt(), 0);
    DestroyDefaultInstances();
    return c;
  }
};
BVR_ENGINES(SaveStatements);

TEST_P(SaveStatements, ThreeHundredLinesTakeAsManyStatementsAsOne) {
  const Counts one = run(1);
  const Counts many = run(300);
  EXPECT_EQ(many.add, one.add);
  EXPECT_EQ(many.update, one.update);
  EXPECT_EQ(many.remove, one.remove);
  EXPECT_LE(one.add, 8u);
  std::printf("statements: add %llu, update %llu, delete %llu\n", one.add, one.update, one.remove);
  // Past the rows one multi-row statement takes: every line stored, changed
  // and deleted in its own row, the stock exact.
  run(501);
}

// The same documents saved, changed and deleted line by line (as on the
// databases without the set forms) and with the set forms, each on a fresh
// database: every table ends the same, but for the identities a history
// insert-or-update draws for a row it then only rewrites.
class LineByLine : public GeneratedDocuments {
 protected:
  // What the tables hold, the time stamps as "set" or NULL.
  static QString dump() {
    const auto rows = [](const QString& sql, const QStringList& leftOut = {}) {
      QString out = sql + "\n";
      for (StoredRow r : StoredRows(sql)) {
        for (const char* stamp : {"FILEDATE", "UPDDATE"})
          if (r.count(stamp) && r[stamp] != "NULL") r[stamp] = "set";
        for (const auto& [column, value] : r)
          if (!leftOut.contains(column)) out += column + "=" + value + " ";
        out += "\n";
      }
      return out;
    };
    return rows("SELECT * FROM SIN ORDER BY RNo") + rows("SELECT * FROM SIN_H ORDER BY RNo") +
           rows("SELECT VURNo, VURQty, BuyPrice, BuyDate, BuySuppNo, UpdUserID, UpdDate FROM VUR ORDER BY VURNo") +
           rows("SELECT * FROM SUPP_S ORDER BY SuppNo, VURNo", {"RNO"}) +
           rows("SELECT RNo, VURNo, Remark FROM SIN_PO ORDER BY RNo") + rows("SELECT NoCode, NoBy, NoNext FROM xxNO") +
           rows("SELECT ActionID, LogMsg FROM xxAPLOG ORDER BY RNo");
  }

  // A document of 40 lines saved, then changed (quantities, a material, a
  // stock flag, two lines deleted, two added), and one of 10 lines saved and
  // deleted; the dialect of the transactions ACCESS (no set forms) or as the
  // database is.
  QString scenario(bool lineByLine) {
    stockMaterials();
    for (const char* code : {"T02", "T03", "T07"})
      db->exec(QStringLiteral("INSERT INTO SIN_PO (SPODate, DeptNo, SuppNo, VURNo, Qty, Remark) VALUES "
                              "('2026/03/02 00:00:00', 'A01001', 'S01', '%1', 5, '')")
                   .arg(code));
    const auto exec = [lineByLine](const std::function<bool()>& f) {
      const QString dialect = G.gsDBType;
      if (lineByLine) G.gsDBType = QString::fromLatin1(kACCESS);
      const bool ok = f();
      G.gsDBType = dialect;
      return ok;
    };
    fmBVR640& w = window();
    Press(w.cmdAddnew);
    typeDocument(w, 40, true);
    w.mvImportSPODate = "2026/03/02";
    w.mvImportSuppNo = "S01";
    w.mvImportDeptNo = "A01001";
    EXPECT_TRUE(exec([&] { return w.ExecAddNew(); })) << qPrintable(prompts.boxPrompts().join("\n"));

    w.RefreshFGListRow();
    w.SetBrowseMode();
    w.DataDisp();
    w.cmdUpdate_Click();
    const auto change = [&w](int r, int col, const QString& text) {
      w.fgItem.TextMatrix(r, col) = text;
      w.fgItem.RowData(r) = int(fgRowChanged);
    };
    change(1, 7, "9");
    change(2, 3, "T05");
    change(3, 10, "N");
    change(6, 8, "0");
    for (int r : {4, 7}) {
      w.fgItem.Row = r;
      w.cmdDelItem_Click();
    }
    for (const char* code : {"T07", "T03"}) {
      FGAddItem(w.fgItem, 1);
      const int r = w.fgItem.Rows() - 1;
      for (auto [col, text] : {std::pair{3, QString::fromLatin1(code)}, {7, QStringLiteral("4")},
                               {8, QStringLiteral("9.5")}, {9, QStringLiteral("38")}, {10, QStringLiteral("Y")},
                               {22, QStringLiteral("1")}})
        w.fgItem.TextMatrix(r, col) = text;
    }
    w.mvImportSPODate = "2026/03/02";
    w.mvImportSuppNo = "S01";
    w.mvImportDeptNo = "A01001";
    EXPECT_TRUE(exec([&] { return w.ExecUpdate(); })) << qPrintable(prompts.boxPrompts().join("\n"));

    w.SetBrowseMode();
    Press(w.cmdAddnew);
    typeDocument(w, 10, true);
    EXPECT_TRUE(exec([&] { return w.ExecAddNew(); })) << qPrintable(prompts.boxPrompts().join("\n"));
    EXPECT_TRUE(exec([&] { return fmBVR640Probe::execDelete(w); })) << qPrintable(prompts.boxPrompts().join("\n"));
    DestroyDefaultInstances();
    return dump();
  }
};
BVR_ENGINES(LineByLine);

TEST_P(LineByLine, TheSetFormsLeaveTheRowsTheLineByLineFormLeaves) {
  const QString lineByLine = scenario(true);
  db = testdb::Create(GetParam());
  G.gsADOCntStr = connectionString();
  ASSERT_TRUE(ConnectADO(G.gsADOCntStr, G.gConn));
  SetDBType();
  EXPECT_EQ(scenario(false).toStdString(), lineByLine.toStdString());
  EXPECT_TRUE(lineByLine.contains("SINNO=A01-240315-001")) << qPrintable(lineByLine);
}

}  // namespace
