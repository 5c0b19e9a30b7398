// A save, an update and a delete whose commit reply is lost with the
// connection, on every engine: the commit carried out or not, and the server
// answering again at once or only later. Whatever happened, the document is
// stored (or deleted) once, its stock posted once, and the user is told what
// became of it.
#include "foundation/gridbind.h"
#include "receiving/document_fixture.h"
#include "storage/stored_rows.h"

namespace {

const QString kNumber = QStringLiteral("A01-240315-001");
const QString kSaved = QStringLiteral("進貨單已存檔，單號：");
const QString kUnknown = QStringLiteral("資料庫連線中斷，無法確認進貨單是否已");

struct Case {
  bool committed;  // the server made the commit durable before the connection went
  bool away;       // the server takes no new connection until the test says
  const char* name() const {
    static const char* names[] = {"rolled back, server back at once", "committed, server back at once",
                                  "rolled back, server away", "committed, server away"};
    return names[int(committed) + 2 * int(away)];
  }
};
const Case kCases[] = {{true, false}, {false, false}, {true, true}, {false, true}};

class LostCommit : public DocumentTest {
 protected:
  void SetUp() override {
    DocumentTest::SetUp();
    setParam("FixedPrice", "N");
    setParam("UseSOut", "Y");
    db->exec("UPDATE VUR SET VURQty = 100");
  }

  // The next commit loses its reply; with the server away no connection
  // opens until the test brings it back.
  void loseReply(const Case& c) {
    db::LoseNextCommitReply(c.committed, [this, c] {
      if (c.away) G.gsADOCntStr = "Provider=SQLite;Data Source=" + program.root() + "/no-server.db";
    });
  }

  int count(const QString& sql) { return db->scalar(sql).toInt(); }
  QString stock(const QString& code) {
    return Decimal::fromVariant(db->scalar("SELECT VURQty FROM VUR WHERE VURNo = '" + code + "'")).toString();
  }
  // The document stored, its materials' stock at 100, and opened for update.
  fmBVR640& opened(const Doc& d) {
    store(d);
    db->exec("UPDATE VUR SET VURQty = 100");
    fmBVR640& w = window();
    listAndUpdate(w, {d}, 1);
    return w;
  }
  // The boxes shown since last asked, but the delete's question.
  QStringList boxes() {
    QStringList shown = prompts.boxPrompts();
    shown.removeAll("確定要刪除這筆資料嗎？");
    prompts.clear();
    return shown;
  }

  // After the first try, whose commit reply was lost: what the user was told,
  // then (where the work may not be done) the window as it was left checked
  // by kept, and the work tried again with the server back. Then the user
  // is told it was done only where the lost commit is what did it.
  void expectDoneOnce(const Case& c, const QString& number, const QString& work, const QString& procName,
                      const QString& doneText, const std::function<void()>& kept,
                      const std::function<void()>& again) {
    QStringList shown = boxes();
    if (c.away) {
      // Only that: no failure is claimed while the outcome is unknown.
      ASSERT_EQ(shown.size(), 1) << qPrintable(shown.join("\n"));
      EXPECT_TRUE(shown[0].startsWith(kUnknown + work + "，單號：" + number)) << qPrintable(shown[0]);
    } else if (!c.committed) {
      // The failure as always.
      EXPECT_EQ(shown.filter("處理程序: (" + procName + ")").size(), 1) << qPrintable(shown.join("\n"));
      EXPECT_EQ(shown.filter("server closed the connection unexpectedly").size(), 1);
    }
    if (c.away || !c.committed) {
      kept();
      G.gsADOCntStr = connectionString();
      again();
      shown = boxes();
    }
    if (c.committed) {
      ASSERT_EQ(shown.size(), 1) << qPrintable(shown.join("\n"));
      EXPECT_TRUE(shown[0].startsWith(doneText + number + "\r\n")) << qPrintable(shown[0]);
    } else {
      EXPECT_TRUE(shown.isEmpty()) << qPrintable(shown.join("\n"));
    }
  }
};
BVR_ENGINES(LostCommit);

TEST_P(LostCommit, ANewDocumentIsStoredOnceAndTheUserToldSo) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name());
    fmBVR640& w = window();
    Press(w.cmdAddnew);
    w.txtSInDate.Text = "2024/03/15";
    w.txtDeptNo.Text = "A01001";
    w.txtSuppNo.Text = "S01";
    w.txtTaxRate.Text = "0.05";
    for (const auto& [code, qty] : {std::pair{"M001", "5"}, {"M002", "2"}}) {
      FGAddItem(w.fgItem, 1);
      const int r = w.fgItem.Rows() - 1;
      for (auto [col, text] : {std::pair{3, QString(code)}, {7, QString(qty)}, {8, QString("10")}, {10, QString("Y")}})
        w.fgItem.TextMatrix(r, col) = text;
    }
    prompts.clear();
    loseReply(c);
    Press(w.cmdExec);

    const auto kept = [&] {
      EXPECT_EQ(fmBVR640Probe::mode(w), "ADDNEWMODE");
      if (!c.committed) {
        EXPECT_EQ(count("SELECT count(*) FROM SIN"), 0);
      }
      if (!c.away) return;
      Press(w.cmdExec);  // the server still away
      EXPECT_EQ(boxes().filter("連線失敗!").size(), 1);
      EXPECT_EQ(fmBVR640Probe::mode(w), "ADDNEWMODE");
    };
    expectDoneOnce(c, kNumber, "存檔", "ExecAddNew", kSaved, kept, [&] { Press(w.cmdExec); });
    EXPECT_EQ(fmBVR640Probe::mode(w), "BROWSEMODE");
    EXPECT_EQ(w.fgList.FindRow(kNumber), 1);
    EXPECT_EQ(count("SELECT count(*) FROM SIN_H"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM SIN_H WHERE SINNO = '" + kNumber + "'"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM SIN WHERE SinNo = '" + kNumber + "'"), 2);
    EXPECT_EQ(stock("M001"), "105");
    EXPECT_EQ(stock("M002"), "102");
    EXPECT_EQ(GetSetting(sys::ExeName(), "240315", "SInNO", QString("")), "");

    DestroyDefaultInstances();
    for (const char* sql : {"DELETE FROM SIN", "DELETE FROM SIN_H", "DELETE FROM SUPP_S", "DELETE FROM xxNO",
                            "UPDATE VUR SET VURQty = 100"})
      db->exec(sql);
  }
}

// Cabbage 4 and eggs 6, both kept in stock.
Doc storedDocument() {
  Doc d;
  d.sinNo = "A01-240302-001";
  d.sinDate = "2024/03/02";
  d.lines = {Line(1, "M001", "4", "25", "100"), Line(2, "M002", "6", "700", "4200", "箱")};
  return d;
}

// The update that deletes the eggs and adds rice: nothing of it may be done twice.
TEST_P(LostCommit, AnUpdateThatAddsAndDeletesLinesIsStoredOnce) {
  const Doc d = storedDocument();
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name());
    fmBVR640& w = opened(d);
    w.fgItem.Row = 2;
    w.cmdDelItem_Click();
    FGAddItem(w.fgItem, 1);
    const int r = w.fgItem.Rows() - 1;
    for (auto [col, text] : {std::pair{3, "M004"}, {7, "3"}, {8, "1150"}, {9, "3450"}, {10, "Y"}})
      w.fgItem.TextMatrix(r, col) = text;
    prompts.clear();
    loseReply(c);
    Press(w.cmdExec);

    expectDoneOnce(
        c, d.sinNo, "存檔", "ExecUpdate", kSaved, [&] { EXPECT_EQ(fmBVR640Probe::mode(w), "UPDATEMODE"); },
        [&] { Press(w.cmdExec); });
    EXPECT_EQ(fmBVR640Probe::mode(w), "BROWSEMODE");
    std::vector<StoredRow> lines = StoredRows("SELECT VURNo, InQty FROM SIN WHERE SinNo = ? ORDER BY VURNo", {d.sinNo});
    ASSERT_EQ(lines.size(), 2u);
    ExpectColumns(lines[0], {{"VURNo", "M001"}, {"InQty", "4"}});
    ExpectColumns(lines[1], {{"VURNo", "M004"}, {"InQty", "3"}});
    EXPECT_EQ(w.fgItem.Rows(), 3);  // the window shows what is stored
    EXPECT_EQ(stock("M001"), "100");
    EXPECT_EQ(stock("M002"), "94");
    EXPECT_EQ(stock("M004"), "103");

    DestroyDefaultInstances();
    for (const char* sql : {"DELETE FROM SIN", "DELETE FROM SIN_H", "DELETE FROM SUPP_S"}) db->exec(sql);
  }
}

// A delete done twice would give the stock back twice.
TEST_P(LostCommit, ADeleteGivesTheStockBackOnce) {
  const Doc d = storedDocument();
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name());
    fmBVR640& w = opened(d);
    PressKey(w, Qt::Key_F4);  // back to browse mode, the document shown
    ASSERT_EQ(fmBVR640Probe::mode(w), "BROWSEMODE");
    prompts.clear();
    prompts.answerBox(vbYes);
    loseReply(c);
    Press(w.cmdDelete);

    const auto kept = [&] {
      EXPECT_EQ(w.txtSInNo.Text(), d.sinNo);
      prompts.answerBox(vbYes);
    };
    expectDoneOnce(c, d.sinNo, "刪除", "ExecDelete", "進貨單已刪除，單號：", kept, [&] { Press(w.cmdDelete); });
    EXPECT_EQ(fmBVR640Probe::mode(w), "INITMODE");
    EXPECT_EQ(w.fgList.Rows(), 1);
    EXPECT_EQ(count("SELECT count(*) FROM SIN"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM SIN_H"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM xxAPLOG WHERE ActionID = 'Delete'"), 1);
    EXPECT_EQ(stock("M001"), "96");
    EXPECT_EQ(stock("M002"), "94");

    DestroyDefaultInstances();
    db->exec("DELETE FROM xxAPLOG");
  }
}

}  // namespace
