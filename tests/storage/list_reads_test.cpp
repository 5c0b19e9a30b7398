// The document list and a shown document read set-based: the list is the
// list the per-document reading gives, cell by cell and colour by colour, on
// documents whose lines disagree with each other, lack their header row or
// material, or name departments that Corp holds in two letter cases; the
// statements sent stay the same however many documents and lines there are;
// and the window answers while a long list fills.
#include <QTimer>
#include <functional>

#include "foundation/window_helpers.h"
#include "receiving/receiving_testing.h"
#include "storage/fmQuery.h"
#include "storage/query_fixture.h"

namespace {

class ListReads : public ReceivingTest {
 protected:
  void SetUp() override {
    ReceivingTest::SetUp();
    if (HasFatalFailure()) return;
    program.writeParamFile({{"AmtFmt", "#,##0.00"}});
  }

  // n documents A01A2403-0001 ... of one line each, by multi-row inserts.
  void addDocuments(int n) {
    QStringList rows;
    auto flush = [&] {
      if (rows.isEmpty()) return;
      db->exec(QStringLiteral("INSERT INTO SIN (SInDate, SinNo, DeptNo, SuppNo, SlipType, TaxRate, Paid, ItemNo, "
                              "VURNo, InQty, InPrice, InAmt, LTYPE, UserID) VALUES ") +
               rows.join(QStringLiteral(", ")));
      rows.clear();
    };
    for (int d = 1; d <= n; ++d) {
      rows << QStringLiteral("('2024/03/%1 00:00:00', 'A01A2403-%2', 'A01001', 'S01', '1', 0.05, '01', 1, 'M001', "
                             "2, 12.5, 25, '01', 'u1')")
                  .arg(d % 28 + 1, 2, 10, QLatin1Char('0'))
                  .arg(d, 4, 10, QLatin1Char('0'));
      if (rows.size() == 200) flush();
    }
    flush();
  }

  // ExecQuery from the initial mode with every document listed; the
  // statements it sent.
  unsigned long long listAll(fmBVR640& w) {
    w.SetInitMode();
    ModalDriver driver;
    ConfirmQuery(driver);
    prompts.answerBox(vbYes);  // more than 2000 lines: list them all
    const unsigned long long before = db::StatementsRun();
    EXPECT_TRUE(w.ExecQuery());
    return db::StatementsRun() - before;
  }
};
BVR_ENGINES(ListReads);

// Documents the per-document reading and a set-based one could read apart.
void AddAwkwardDocuments(testdb::TestDatabase& db) {
  // Lines stored out of their order, of two departments, dates, suppliers
  // and payment codes: the first stored line (a Saturday) gives the row, the
  // sums count its department's lines only.
  AddQueryLine(db, "A01A240302-001", "2024/03/02", "A01002", "S02", "", 2, "M002", "05", 2, 1400);
  AddQueryLine(db, "A01A240302-001", "2024/03/01", "A01001", "S01", "01", 1, "M001", "01", 10, 250);
  AddQueryLine(db, "A01A240302-001", "2024/03/02", "A01002", "S02", "", 3, "TAX", "", 1, 70);
  AddQueryHeader(db, "A01A240302-001", "2024/03/02", "A01002", "S02", "", "", "", "");
  // No header row, while the table exists; lines without remark.
  AddQueryLine(db, "A01A240302-002", "2024/03/04", "A01001", "S01", "01", 1, "M004", "05", 1, 1150);
  // A department typed in lower case, and one Corp holds in both cases
  // (the lower-case row first): the look-up takes the first row it meets.
  db.exec("INSERT INTO Corp (CompNo, CompName, CompSName, DeptNo) VALUES ('a01009', '小寫', '小寫', '9'), "
          "('A01009', '大寫', '大寫', '9')");
  AddQueryLine(db, "A01A240302-003", "2024/03/05", "a01001", "S01", "01", 1, "M001", "01", 1, 25);
  AddQueryLine(db, "A01A240302-004", "2024/03/05", "A01009", "S01", "01", 1, "M001", "01", 1, 25);
  AddQueryHeader(db, "A01A240302-004", "2024/03/05", "A01009", "S01", "X1", "2024/03/06", "2024/03/03", "");
  // A material deleted from VUR since, and the tax line alone (a Sunday).
  AddQueryLine(db, "A01A240302-005", "2024/03/06", "A01001", "S01", "01", 1, "M999", "01", 3, 30);
  AddQueryLine(db, "A01A240302-006", "2024/03/10", "A01001", "S01", "01", 1, "TAX", "", 1, 50);
  // A supplier and a slip type their tables lack; decimals that doubles
  // would not add up exactly.
  AddQueryLine(db, "A01A240302-007", "2024/03/07", "A01001", "S99", "01", 1, "M001", "01", 0.1, 0.1);
  AddQueryLine(db, "A01A240302-007", "2024/03/07", "A01001", "S99", "01", 2, "M002", "05", 0.2, 0.2);
  AddQueryLine(db, "A01A240302-007", "2024/03/07", "A01001", "S99", "01", 3, "M004", "05", 1, 1);
  db.exec("UPDATE SIN SET InAmt = 12345678.9012 WHERE SinNo = 'A01A240302-007' AND ItemNo = 3");
  db.exec("UPDATE SIN SET SlipType = '9', Remark = '行' WHERE SinNo = 'A01A240302-007'");
  AddQueryHeader(db, "A01A240302-007", "2024/03/07", "A01001", "S99", "", "", "", "");
  db.exec("UPDATE SIN_H SET Remark = '頭', UpdUserID = 'u2', UpdDate = '2024/03/08 09:10:11' "
          "WHERE SINNO = 'A01A240302-007'");
}

class ListOracle : public ListReads {
 protected:
  void SetUp() override {
    ListReads::SetUp();
    if (HasFatalFailure()) return;
    program.writeParamFile({{"AmtFmt", "#,##0.0000"}});
    AddQueryDocuments(*db);
    AddAwkwardDocuments(*db);
  }

  // The clause the query window builds of fill.
  QString clause(const std::function<void(fmQuery&)>& fill) {
    ModalDriver driver;
    ConfirmQuery(driver, fill);
    QString where;
    double count = 0;
    EXPECT_TRUE(DefaultInstance<fmQuery>().SetQuery(QString(), where, count));
    return where;
  }

  // What the window shows of the list: every cell with its colour, the
  // widths, the total, the document shown and the counter.
  static QStringList shown(fmBVR640& w) {
    QStringList out;
    for (int r = 0; r < w.fgList.Rows(); ++r)
      for (int c = 0; c < w.fgList.Cols(); ++c)
        out << QStringLiteral("%1,%2 %3 %4")
                   .arg(r)
                   .arg(c)
                   .arg(w.fgList.TextMatrix(r, c))
                   .arg(QVariant(w.fgList.Cell(flexcpForeColor, r, c)).toLongLong());
    for (int c = 0; c < w.fgList.Cols(); ++c) out << QStringLiteral("width %1 %2").arg(c).arg(w.fgList.ColWidth(c));
    out << w.txtTotalPay.Text() << w.txtSInNo.Text() << w.txtDeptName.Text() << w.txtCompName.Text()
        << w.elaMsg.Caption() << QString::number(w.fgList.Row()) << fmBVR640Probe::mode(w);
    for (int r = 0; r < w.fgItem.Rows(); ++r)
      for (int c = 0; c < w.fgItem.Cols(); ++c) out << w.fgItem.TextMatrix(r, c);
    return out;
  }

  // The list of the conditions fill read set-based, then document by
  // document (from the same mode); both as shown.
  void compare(const std::function<void(fmQuery&)>& fill, int listed) {
    fmBVR640& w = window();
    const QString where = clause(fill);
    w.SetInitMode();
    ModalDriver driver;
    ConfirmQuery(driver, fill);
    const unsigned long long before = db::StatementsRun();
    ASSERT_TRUE(w.ExecQuery());
    EXPECT_LT(db::StatementsRun() - before, 12u);  // read set-based, not document by document
    const QStringList setBased = shown(w);
    ASSERT_EQ(w.fgList.Rows(), listed + 1);

    w.SetInitMode();
    w.fgList.Rows = 1;
    ASSERT_TRUE(w.ListPerDocument(where));
    const QStringList perDocument = shown(w);
    ASSERT_EQ(setBased.size(), perDocument.size());
    for (int i = 0; i < setBased.size(); ++i) EXPECT_EQ(setBased[i], perDocument[i]);
    EXPECT_TRUE(prompts.boxes().isEmpty()) << qPrintable(prompts.boxPrompts().join(" | "));
  }

  QStringList column(fmBVR640& w, int c) {
    QStringList cells;
    for (int r = 1; r < w.fgList.Rows(); ++r) cells << w.fgList.TextMatrix(r, c);
    return cells;
  }
};
BVR_ENGINES(ListOracle);

TEST_P(ListOracle, TheListIsTheListOfThePerDocumentReading) {
  compare([](fmQuery&) {}, 10);
  // What the awkward documents show, so that both readings are not wrong alike.
  fmBVR640& w = DefaultInstance<fmBVR640>();
  EXPECT_EQ(column(w, 0).mid(0, 7), (QStringList{"A01B240115-001", "A01A240302-007", "A01A240302-006",
                                                 "A01A240302-005", "A01A240302-004", "A01A240302-003",
                                                 "A01A240302-002"}));
  const int first = w.fgList.FindRow("A01A240302-001");
  ASSERT_GT(first, 0);
  EXPECT_EQ(w.fgList.TextMatrix(first, 1), "2024/03/02");
  EXPECT_EQ(w.fgList.TextMatrix(first, 2), "A01002");
  EXPECT_EQ(w.fgList.TextMatrix(first, 11), "1,470.0000");
  EXPECT_EQ(w.fgList.TextMatrix(first, 12), "2.0000");
  EXPECT_EQ(QVariant(w.fgList.Cell(flexcpForeColor, first, 5)).toLongLong(), 255);
  EXPECT_EQ(w.fgList.TextMatrix(w.fgList.FindRow("A01A240302-003"), 3), "總店001");
  EXPECT_EQ(w.fgList.TextMatrix(w.fgList.FindRow("A01A240302-004"), 3), "小寫9");
  const int decimals = w.fgList.FindRow("A01A240302-007");
  EXPECT_EQ(QString(w.fgList.TextMatrix(decimals, 11)), "12,345,679.2012");
  EXPECT_EQ(w.fgList.TextMatrix(decimals, 12), "1.3000");
  EXPECT_EQ(w.fgList.TextMatrix(decimals, 5), "");
  EXPECT_EQ(w.fgList.TextMatrix(decimals, 7), "");
}

TEST_P(ListOracle, ConditionsOnLinesAndHeadersListTheSameRows) {
  // A material on one line lists the document with the sums of all its lines.
  compare(
      [](fmQuery& q) {
        q.txtVURNoB.Text = "M002";
        q.txtVURNoE.Text = "M002";
      },
      3);
  // A date only a later line has: the row still shows the first line's date.
  compare(
      [](fmQuery& q) {
        q.txtSInDateB.Text = "2024/03/01";
        q.txtSInDateE.Text = "2024/03/01";
      },
      1);
  compare([](fmQuery& q) { q.txtInvNO.Text = "X"; }, 1);
}

TEST_P(ListOracle, WithoutTheHeaderTableTheLinesGiveTheSameRows) {
  db->exec("DROP TABLE SIN_H");
  compare([](fmQuery&) {}, 10);
}

TEST_P(ListReads, StatementsDoNotGrowWithTheDocumentsOrTheirLines) {
  fmBVR640& w = window();
  addDocuments(5);
  const unsigned long long five = listAll(w);
  ASSERT_EQ(w.fgList.Rows(), 6);
  db->exec("DELETE FROM SIN");
  addDocuments(500);
  EXPECT_EQ(listAll(w), five);
  EXPECT_EQ(w.fgList.Rows(), 501);
}

// A long list shows its first screenful at once and fills while the window
// answers; meanwhile no second query starts and nothing prints, exports or
// sorts the list; afterwards everything is as it was and the first document
// is shown.
TEST_P(ListReads, ALongListFillsWhileTheWindowAnswers) {
  addDocuments(5300);
  fmBVR640& w = window();
  struct Seen {
    int rows;
    QString message;
    int tab;
    bool commandBar, listCommands;
    int explorerBar;
  };
  QList<Seen> seen;
  bool secondQuery = true;
  QTimer watch;
  watch.setInterval(0);
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (w.fgList.Rows() <= 1 || w.fgList.Rows() > 5300) return;
    seen << Seen{w.fgList.Rows() - 1, w.elaMsg.Caption(), w.tabPage.CurrTab(), w.elaCBar.Enabled(),
                 w.cmdPrintQ2B.Enabled() || w.cmdPrintQ2_ALL.Enabled() || w.cmdSendData.Enabled(),
                 w.fgList.ExplorerBar()};
    if (seen.size() == 1) secondQuery = w.ExecQuery();  // never reaches the query window
  });
  w.cmdSendData.Enabled = true;
  ModalDriver driver;
  ConfirmQuery(driver, {}, [&] { watch.start(); });
  prompts.answerBox(vbYes);  // more than 2000 lines
  ASSERT_TRUE(w.ExecQuery());
  watch.stop();

  ASSERT_FALSE(seen.isEmpty());
  EXPECT_LT(seen.first().rows, 5300);
  EXPECT_EQ(seen.first().tab, 1);
  EXPECT_FALSE(secondQuery);
  EXPECT_EQ(driver.Opened(), QStringList{"fmQuery"});
  int progress = 0;
  for (const Seen& s : seen) {
    EXPECT_FALSE(s.commandBar);
    EXPECT_FALSE(s.listCommands);
    EXPECT_EQ(s.explorerBar, flexExNone);
    if (s.message.endsWith(QStringLiteral(" / 5300"))) ++progress;
  }
  EXPECT_GT(progress, 0) << "no progress shown";

  EXPECT_EQ(w.fgList.Rows(), 5301);
  EXPECT_EQ(w.fgList.TextMatrix(1, 0), "A01A2403-5300");
  EXPECT_EQ(w.fgList.TextMatrix(5300, 0), "A01A2403-0001");
  EXPECT_TRUE(w.elaCBar.Enabled());
  EXPECT_TRUE(w.cmdSendData.Enabled());
  EXPECT_EQ(w.fgList.ExplorerBar(), flexExSort);
  EXPECT_EQ(fmBVR640Probe::mode(w), "BROWSEMODE");
  EXPECT_EQ(w.txtSInNo.Text(), "A01A2403-5300");
  EXPECT_EQ(w.elaMsg.Caption(), "第1/5300筆資料");
  EXPECT_EQ(w.txtTotalPay.Text(), "132,500");
}

}  // namespace
