// The document list read set-based: the window answers while a long list
// fills.
#include <QTimer>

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
};
BVR_ENGINES(ListReads);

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
  int queryWindows = 0;
  driver.OnForm("fmQuery", [&](Form& f) {
    ++queryWindows;
    auto& q = static_cast<fmQuery&>(f);
    ClearInputs(q);
    q.cmdOK.PerformClick();
    watch.start();
  });
  prompts.answerBox(vbYes);  // more than 2000 lines
  ASSERT_TRUE(w.ExecQuery());
  watch.stop();

  ASSERT_FALSE(seen.isEmpty());
  EXPECT_LT(seen.first().rows, 5300);
  EXPECT_EQ(seen.first().tab, 1);
  EXPECT_FALSE(secondQuery);
  EXPECT_EQ(queryWindows, 1);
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
