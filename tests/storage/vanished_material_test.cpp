// A line whose material another workstation renumbered or deleted after the
// line was typed: the confirm refuses the whole save, names the material and
// writes nothing, in an add and in an update, on every engine.
#include "foundation/gridbind.h"
#include "receiving/document_fixture.h"
#include "storage/stored_rows.h"

namespace {

const QString kNumber = QStringLiteral("A01-240302-001");

class VanishedMaterial : public DocumentTest {
 protected:
  void SetUp() override {
    DocumentTest::SetUp();
    setParam("UseSOut", "Y");
    db->exec("UPDATE VUR SET VURQty = 100");
    for (const char* code : {"K1", "K2", "K3", "K4"})
      db->exec(QStringLiteral("INSERT INTO VUR (VURNo, VURName, Unit, VURFlag, VURQty) VALUES ('%1', '測試', '斤', 'Y', 100)")
                   .arg(code));
  }
  // Every row the saves write, and the stock.
  QString everything() {
    QString out;
    for (const char* sql : {"SELECT RNo, SinNo, ItemNo, VURNo, InQty FROM SIN ORDER BY RNo",
                            "SELECT RNo, SINNO, Remark FROM SIN_H ORDER BY RNo",
                            "SELECT RNo, SuppNo, VURNo, INQty, SInNo FROM SUPP_S ORDER BY RNo",
                            "SELECT VURNo, VURQty, BuyPrice, BuyDate, BuySuppNo FROM VUR ORDER BY VURNo"})
      for (const StoredRow& r : StoredRows(QString::fromLatin1(sql))) {
        for (const auto& [column, value] : r) out += column + "=" + value + " ";
        out += "\n";
      }
    return out;
  }
  static void typeLine(fmBVR640& w, const QString& code, const QString& qty) {
    FGAddItem(w.fgItem, 1);
    const int r = w.fgItem.Rows() - 1;
    for (auto [col, text] : {std::pair{3, code}, {6, QStringLiteral("斤")}, {7, qty}, {8, QStringLiteral("25")},
                             {9, QStringLiteral("100")}, {10, QStringLiteral("Y")}})
      w.fgItem.TextMatrix(r, col) = text;
  }
};
BVR_ENGINES(VanishedMaterial);

TEST_P(VanishedMaterial, ASaveNamingAMaterialThatWentIsRefusedAndWritesNothing) {
  struct Case {
    bool update;
    QString code;     // the material of line 2, gone before the confirm
    bool renumbered;  // else deleted
  };
  const Case cases[] = {{false, "K1", true}, {false, "K2", false}, {true, "K3", true}, {true, "K4", false}};
  int serial = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(qPrintable(c.code));
    fmBVR640& w = window();
    if (c.update) {
      // The line of the material that goes stays as loaded; another is changed.
      Doc d;
      d.sinNo = QStringLiteral("A01-240302-90%1").arg(++serial);
      d.sinDate = "2024/03/02";
      d.lines = {Line(1, "M001", "4", "25", "100"), Line(2, c.code, "6", "25", "150"),
                 Line(3, "TAX", "1", "13", "13", "", "N", "")};
      store(d);
      listAndUpdate(w, {d}, 1);
      w.fgItem.TextMatrix(1, 7) = "5";
      w.fgItem.RowData(1) = int(fgRowChanged);
    } else {
      w.SetBrowseMode();
      Press(w.cmdAddnew);
      w.txtSInDate.Text = "2024/03/02";
      w.txtDeptNo.Text = "A01001";
      w.txtSuppNo.Text = "S01";
      w.txtSlipType.Text = "1";
      typeLine(w, "M001", "4");
      typeLine(w, c.code, "6");
      typeLine(w, "TAX", "1");
    }
    const int rows = w.fgItem.Rows();
    // Another workstation renumbers the material, as the renumbering does, or deletes it.
    const QString renamed = c.code + QStringLiteral("9");
    if (c.renumbered) {
      for (const char* table : {"VUR", "SIN", "SUPP_S"})
        db->exec(QStringLiteral("UPDATE %1 SET VURNo = '%2' WHERE VURNo = '%3'").arg(table, renamed, c.code));
    } else {
      db->exec(QStringLiteral("DELETE FROM VUR WHERE VURNo = '%1'").arg(c.code));
    }
    const QString before = everything();
    prompts.clear();

    w.cmdExec_Click();
    EXPECT_EQ(prompts.boxPrompts(), QStringList({"物料檔內無此物料: " + c.code}));
    EXPECT_EQ(everything().toStdString(), before.toStdString());
    // The document stays on the window, on the line to fix.
    EXPECT_EQ(fmBVR640Probe::mode(w), c.update ? "UPDATEMODE" : "ADDNEWMODE");
    EXPECT_EQ(w.fgItem.Rows(), rows);
    EXPECT_EQ(w.fgItem.Row(), 2);
    EXPECT_TRUE(w.cmdExec.Enabled());

    // Fixed, it is saved.
    w.fgItem.TextMatrix(2, 3) = c.renumbered ? renamed : QStringLiteral("M004");
    if (c.update) w.fgItem.RowData(2) = int(fgRowChanged);
    prompts.clear();
    w.cmdExec_Click();
    EXPECT_TRUE(prompts.boxes().isEmpty()) << qPrintable(prompts.boxPrompts().join("\n"));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM SIN WHERE VURNo = '%1'").arg(c.code)).toInt(), 0);
    EXPECT_EQ(db->scalar("SELECT count(*) FROM SIN i WHERE i.VURNo <> 'TAX' AND NOT EXISTS "
                         "(SELECT 1 FROM VUR v WHERE v.VURNo = i.VURNo)")
                  .toInt(),
              0);
  }
}

}  // namespace
