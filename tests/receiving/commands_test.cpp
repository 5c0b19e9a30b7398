// The confirm command's rules (reconnect, closing date, change deadline, the
// focused box's check on F2) and its dispatch; the add, copy, query, update
// and receiving-history commands.
#include <atomic>
#include <thread>

#include "dialogs/fmSInLog.h"
#include "dialogs/frmMsg.h"
#include "dialogs/frmSure.h"
#include "foundation/gridbind.h"
#include "receiving_testing.h"
#include "storage/fmQuery.h"

namespace {

// With no department typed, the save refuses at its first checks.
const QStringList kSaveRefusals = {QStringLiteral("必需輸入日期!"), QStringLiteral("部門別代碼不可少於3碼")};
const QString kClosed = QStringLiteral("已經關帳,無法新增修改");

class Confirm : public ReceivingTest {
 protected:
  // The window in add mode with a document typed in.
  fmBVR640& adding(const QString& date) {
    fmBVR640& w = window();
    Press(w.cmdAddnew);
    w.txtSuppNo.Text = "S01";
    w.cmdAddItem_Click();
    w.fgItem.TextMatrix(1, 3) = "M001";
    // Typed once the focus is in the lines, so that the confirm's own checks see it.
    w.txtSInDate.Text = date;
    return w;
  }
  // The confirm ran through its checks to the save.
  bool reachedSave() {
    int n = 0;
    for (const QString& refusal : kSaveRefusals) n += boxesSaying(refusal);
    return n > saves_ ? (saves_ = n, true) : false;
  }
  void forgetBoxes() {
    prompts.clear();
    saves_ = 0;
  }
  int saves_ = 0;
};
BVR_ENGINES(Confirm);

TEST_P(Confirm, TheClosingDateRefusesItsOwnDayAndEveryEarlierOne) {
  setParam("CLOSEDATE", "2024/01/31");
  struct Case {
    QString calendar, typed;
    bool refused;
    bool unreadable = false;  // refused as a date that cannot be read, not as closed
  };
  const Case cases[] = {
      {"YYYY/MM/DD", "2024/01/31", true},       {"YYYY/MM/DD", "2024/02/01", false},
      {"YYYY/MM/DD", "", true, true},           {"YYYY/MM/DD", "20240130", true},
      {"YYYY/MM/DD", "20240201", false},        {"YYYY/MM/DD", "2024/1/5", true, true},
      {"YYYY/MM/DD", "2024/02/30", true, true}, {"CC/MM/DD", "113/01/31", true},
      {"CC/MM/DD", "113/02/01", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(qPrintable(c.calendar + " " + c.typed));
    G.gsCalendar = c.calendar;
    fmBVR640& w = adding(c.typed);
    forgetBoxes();
    Press(w.cmdExec);
    EXPECT_EQ(fmBVR640Probe::mode(w), "ADDNEWMODE");
    EXPECT_TRUE(w.cmdExec.Enabled);
    EXPECT_EQ(w.MousePointer(), vbDefault);
    EXPECT_EQ(w.txtSuppNo.Text(), "S01");
    EXPECT_EQ(w.fgItem.Rows(), 2);
    if (c.refused) {
      const QString msg = c.unreadable ? QStringLiteral("進貨日期格式錯誤或沒有輸入") : kClosed;
      ASSERT_EQ(prompts.boxes().size(), 1);
      EXPECT_EQ(prompts.boxes()[0].prompt, msg);
      EXPECT_EQ(prompts.boxes()[0].buttons, vbOKOnly);
      EXPECT_EQ(w.elaMsg.Caption(), msg);
      EXPECT_EQ(w.txtSInDate.SelLength(), w.txtSInDate.Text().size());
      EXPECT_FALSE(reachedSave());
    } else {
      EXPECT_TRUE(reachedSave());
      EXPECT_EQ(w.elaMsg.Caption(), "資料存檔失敗，請檢查後再試一次。");  // ErrorIO
    }
    DestroyDefaultInstances();
  }
  // A closing date kept as the ROC calendar shows dates.
  setParam("CLOSEDATE", "113/01/31");
  G.gsCalendar = "CC/MM/DD";
  for (const auto& [typed, refused] : {std::pair{"113/01/31", true}, {"113/02/01", false}}) {
    SCOPED_TRACE(typed);
    fmBVR640& w = adding(typed);
    forgetBoxes();
    Press(w.cmdExec);
    EXPECT_EQ(prompts.boxPrompts().contains(kClosed), refused);
    EXPECT_EQ(reachedSave(), !refused);
    DestroyDefaultInstances();
  }
  setParam("CLOSEDATE", "2024/01/31");
  // Without a closing date an empty date is no concern of the confirm.
  db->exec("UPDATE xxPARAM SET ParamValue = '' WHERE ParamID = 'CLOSEDATE'");
  G.gsCalendar = "YYYY/MM/DD";
  fmBVR640& w = adding("");
  forgetBoxes();
  Press(w.cmdExec);
  EXPECT_TRUE(reachedSave());
}

TEST_P(Confirm, TheChangeDeadlineIsTheDayOfTheFollowingMonth) {
  struct Case {
    QString deadline, group, date, today;
    bool refused;
    QString limit;
  };
  const Case cases[] = {
      {"5", "STAFF", "2024/03/20", "2024/04/05", false, ""},
      {"5", "STAFF", "2024/03/20", "2024/04/06", true, "2024/04/05"},
      {"31", "STAFF", "2024/02/10", "2024/04/02", false, ""},  // 2024/02/31 is 03/02, plus a month
      {"31", "STAFF", "2024/02/10", "2024/04/03", true, "2024/04/02"},
      {"31", "STAFF", "2024/01/10", "2024/03/01", true, "2024/02/29"},  // 01/31 plus a month
      {"31", "STAFF", "2023/12/31", "2024/02/01", true, "2024/01/31"},
      {"5", "ADMIN", "2023/01/20", "2024/04/06", false, ""},
      {"5", "admin", "2024/03/20", "2024/04/06", true, "2024/04/05"},
      {"5", "SUPER", "2024/03/20", "2024/04/06", true, "2024/04/05"},
      {"", "STAFF", "2020/01/01", "2024/04/06", false, ""},
      {"0", "STAFF", "2020/01/01", "2024/04/06", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(qPrintable(c.deadline + " " + c.group + " " + c.date + " on " + c.today));
    setParam("SIN_DeadLine", c.deadline);
    G.gsGrpID = c.group;
    clock.set(QDateTime(QDate::fromString(c.today, "yyyy/MM/dd"), QTime(9, 0)));
    fmBVR640& w = adding(c.date);
    forgetBoxes();
    ModalDriver driver;
    QString shown;
    if (c.refused)
      driver.OnForm("frmSure", [&](Form& f) {
        auto& sure = static_cast<frmSure&>(f);
        shown = sure.elaMsg.Caption();
        EXPECT_EQ(sure.Caption(), "訊息視窗");
        EXPECT_FALSE(sure.cmdCancel.Visible);
        EXPECT_EQ(sure.cmdOK.Caption(), "確定");
        Press(sure.cmdOK);
      });
    Press(w.cmdExec);
    EXPECT_EQ(fmBVR640Probe::mode(w), "ADDNEWMODE");
    EXPECT_TRUE(w.cmdExec.Enabled);
    if (c.refused) {
      EXPECT_EQ(shown, "已超過期限" + c.limit + ",無法修改或刪除此單");
      EXPECT_FALSE(reachedSave());
    } else {
      EXPECT_TRUE(reachedSave());
    }
    DestroyDefaultInstances();
  }
}

TEST_P(Confirm, ADeadlineOnADateThatIsNoDateRefusesWithAMessage) {
  setParam("SIN_DeadLine", "5");
  fmBVR640& w = adding("2024/13/01");
  ModalDriver driver;  // no deadline box
  Press(w.cmdExec);
  EXPECT_EQ(boxesSaying("進貨日期格式錯誤或沒有輸入"), 1);
  EXPECT_FALSE(reachedSave());
  EXPECT_TRUE(w.cmdExec.Enabled);
}

TEST_P(Confirm, AFailedReconnectKeepsTheDocumentAndTheConfirmCanBeRetried) {
  fmBVR640& w = adding("2024/03/15");
  const auto before = G.gConn;
  const QString good = G.gsADOCntStr;
  G.gsADOCntStr = "Provider=SQLite;Data Source=" + program.root() + "/no/such/folder/x.db;Password=secret";
  forgetBoxes();
  Press(w.cmdExec);
  ASSERT_EQ(prompts.boxes().size(), 1);
  const ScriptedPrompter::Box box = prompts.boxes()[0];
  EXPECT_TRUE(box.prompt.startsWith("連線失敗!\r\nProvider=SQLite;Data Source=")) << qPrintable(box.prompt);
  EXPECT_TRUE(box.prompt.endsWith("Password=\r\n")) << qPrintable(box.prompt);
  EXPECT_FALSE(box.prompt.contains("secret"));
  EXPECT_EQ(box.buttons, vbCritical);
  EXPECT_EQ(programEnds, 0);
  EXPECT_EQ(fmBVR640Probe::mode(w), "ADDNEWMODE");
  EXPECT_EQ(w.txtSuppNo.Text(), "S01");
  EXPECT_EQ(w.fgItem.TextMatrix(1, 3), "M001");
  EXPECT_TRUE(w.cmdExec.Enabled);
  EXPECT_FALSE(reachedSave());
  EXPECT_EQ(G.gConn, before);  // the old connection still serves the window
  QString dscp;
  EXPECT_TRUE(w.GetSlipTypeDscp("1", dscp));

  // Once the database answers again the same confirm goes on, on a new connection.
  G.gsADOCntStr = good;
  Press(w.cmdExec);
  EXPECT_TRUE(reachedSave());
  EXPECT_NE(G.gConn, before);
  EXPECT_EQ(G.gsDBType, testdb::Dialect(GetParam()));
}

TEST_P(Confirm, F2ChecksTheBoxBeingTypedInFirst) {
  fmBVR640& w = adding("2024/03/15");
  bool refuse = true;
  int checks = 0;
  w.txtSuppNo.Validate = [&](bool& Cancel) {
    ++checks;
    Cancel = refuse;
  };
  ASSERT_TRUE(w.txtSuppNo.SetFocus());
  PressKey(w, Qt::Key_F2);
  EXPECT_EQ(checks, 1);
  EXPECT_FALSE(reachedSave());
  EXPECT_EQ(w.ActiveControl(), &w.txtSuppNo);
  refuse = false;
  PressKey(w, Qt::Key_F2);
  EXPECT_EQ(checks, 2);
  EXPECT_TRUE(reachedSave());

  // An open cell edit is committed first; a refused commit saves nothing.
  w.fgItem.ValidateEdit = [](int, int, bool& Cancel) { Cancel = true; };
  ASSERT_TRUE(w.fgItem.SetFocus());
  w.fgItem.Select(1, 7);
  ASSERT_TRUE(w.fgItem.EditCell());
  PressKey(w, Qt::Key_F2);
  EXPECT_FALSE(reachedSave());
  EXPECT_TRUE(w.fgItem.editing());
}

TEST_P(Confirm, OutsideAddAndUpdateNothingIsSaved) {
  fmBVR640& w = window();
  w.cmdExec.Enabled = true;  // not reachable by the user in the initial mode
  w.cmdExec_Click();
  EXPECT_FALSE(reachedSave());
  EXPECT_EQ(fmBVR640Probe::mode(w), "INITMODE");
  EXPECT_TRUE(w.cmdExec.Enabled);
}

// The server closes the save's connection right after the commit, while the
// list-row refresh waits for a table another session holds locked; then it
// takes new connections again, or refuses them.
TEST_P(Confirm, ASaveThatCommittedIsNeverReportedAsFailedWhenItsConnectionGoes) {
  if (!isPostgres()) GTEST_SKIP() << "needs a server that closes a connection";
  setParam("FixedPrice", "N");
  // Said from another database of the server, as a database cannot refuse its own session.
  const auto allowConnections = [this](bool allow) {
    auto admin = db::Connection::Create();
    long long n = 0;
    const QString elsewhere =
        QString(connectionString()).replace("Initial Catalog=" + db->databaseName, "Initial Catalog=postgres");
    const QString sql = "ALTER DATABASE " + db->databaseName + " WITH ALLOW_CONNECTIONS " + (allow ? "true" : "false");
    EXPECT_TRUE(admin->Open(elsewhere) && admin->Execute(sql, n)) << qPrintable(admin->LastError().Description);
  };
  for (const bool reconnects : {true, false}) {
    SCOPED_TRACE(reconnects ? "the server answers again" : "the server refuses new connections");
    fmBVR640& w = adding("2024/03/15");
    w.txtDeptNo.Text = "A01001";
    w.txtTaxRate.Text = "0.05";
    for (auto [col, text] : {std::pair{7, "5"}, {8, "25"}, {9, "125"}, {10, "Y"}}) w.fgItem.TextMatrix(1, col) = text;
    std::atomic<bool> locked{false};
    std::thread server([&] {
      auto holder = db::Connection::Create();
      auto admin = db::Connection::Create();
      if (!holder->Open(connectionString()) || !admin->Open(connectionString()) || !holder->BeginTrans() ||
          !holder->Execute("LOCK TABLE xxCode IN ACCESS EXCLUSIVE MODE")) {
        locked = true;
        return;
      }
      locked = true;
      for (int i = 0; i < 200; ++i) {
        auto waiting = admin->Execute("SELECT pid FROM pg_locks WHERE relation = 'xxcode'::regclass AND NOT granted");
        if (waiting && !waiting->EOF()) {
          const QString pid = waiting->Fields(0).Value().toString();
          if (!reconnects) allowConnections(false);
          admin->Execute("SELECT pg_terminate_backend(" + pid + ")");
          break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
      }
      holder->RollbackTrans();
    });
    while (!locked) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    forgetBoxes();
    Press(w.cmdExec);
    server.join();
    if (!reconnects) allowConnections(true);

    const QString number = reconnects ? "A01-240315-001" : "A01-240315-002";
    EXPECT_EQ(db->scalar("SELECT count(*) FROM SIN_H WHERE SINNO = '" + number + "'").toInt(), 1);
    EXPECT_EQ(db->scalar("SELECT count(*) FROM SIN WHERE SinNo = '" + number + "'").toInt(), 1);
    EXPECT_EQ(fmBVR640Probe::mode(w), "BROWSEMODE");  // never the add mode with the stored document
    EXPECT_FALSE(w.cmdExec.Enabled);
    if (reconnects) {
      EXPECT_TRUE(prompts.boxes().isEmpty()) << qPrintable(prompts.boxPrompts().join("\n"));
      EXPECT_EQ(w.txtSInNo.Text(), number);
      EXPECT_EQ(w.fgList.FindRow(number), w.fgList.Rows() - 1);
      EXPECT_EQ(w.fgList.Rows(), 2);  // one row for it
      EXPECT_EQ(w.fgItem.TextMatrix(1, 3), "M001");
    } else {
      ASSERT_EQ(prompts.boxPrompts().size(), 1) << qPrintable(prompts.boxPrompts().join("\n"));
      EXPECT_TRUE(prompts.boxPrompts()[0].startsWith("進貨單已存檔，單號：" + number + "\r\n"));
      ASSERT_TRUE(ConnectADO(G.gsADOCntStr, G.gConn));  // as the next confirm would
    }
  }
}

class Commands : public ReceivingTest {};
BVR_ENGINES(Commands);

TEST_P(Commands, CopyTakesTheLinesNotDeletedAsNewLines) {
  fmBVR640& w = window();
  fillList(w, 1);
  w.SetBrowseMode();
  w.txtSuppNo.Text = "S01";
  w.txtSInNo.Text = "A01A250301-001";  // the listed document, which cancelling shows again
  // The shown document: a stored line, a line deleted in an update, a purchase-order line and the tax line.
  const QStringList lines[] = {
      {"11", "1", "S01-001", "M001", "高麗菜", "", "斤", "5", "25", "125"},
      {"12", "2", "", "M004", "白米", "", "包", "1", "1150", "1150"},
      {"13", "2", "", "M002", "雞蛋", "", "箱", "2", "700", "1400"},
      {"14", "3", "", "TAX", "", "", "", "1", "76", "76"},
  };
  const int states[] = {fgRowLoaded, fgRowDeleted, fgRowChanged, fgRowLoaded};
  for (int i = 0; i < 4; ++i) {
    w.fgItem.AddItem(lines[i]);
    w.fgItem.RowData(i + 1) = states[i];
    w.fgItem.TextMatrix(i + 1, 19) = lines[i][7];
  }
  w.fgItem.TextMatrix(3, 22) = "1";
  w.fgItem.RowHeight(2) = 1;

  w.tabPage.CurrTab = 0;  // the copy button is on the document page
  Press(w.cmdCopyS);
  EXPECT_EQ(fmBVR640Probe::mode(w), "ADDNEWMODE");
  EXPECT_FALSE(fmBVR640Probe::copying(w));
  EXPECT_EQ(w.txtSInNo.Text(), "");
  EXPECT_EQ(w.txtSuppNo.Text(), "");
  EXPECT_EQ(w.txtSInDate.Text(), "2024/03/15");
  ASSERT_EQ(w.fgItem.Rows(), 4);
  const char* codes[] = {"M001", "M002", "TAX"};
  for (int r = 1; r <= 3; ++r) {
    SCOPED_TRACE(r);
    EXPECT_EQ(w.fgItem.TextMatrix(r, 3), codes[r - 1]);
    EXPECT_EQ(RowState(w.fgItem, r), fgRowAdded);
    EXPECT_EQ(w.fgItem.TextMatrix(r, 0), "");
    EXPECT_EQ(w.fgItem.TextMatrix(r, 19), "");
  }
  EXPECT_EQ(w.fgItem.TextMatrix(1, 7), "5");
  EXPECT_EQ(w.fgItem.TextMatrix(1, 9), "125");
  EXPECT_EQ(w.fgItem.TextMatrix(2, 22), "1");  // still a purchase-order line
  EXPECT_EQ(w.txtTAmt.Text(), "1525");  // the copied goods lines' sum

  // A plain add starts with no lines; a copy in the initial mode too.
  PressKey(w, Qt::Key_F4);
  Press(w.cmdAddnew);
  EXPECT_EQ(w.fgItem.Rows(), 1);
  PressKey(w, Qt::Key_F4);
  w.SetInitMode();
  w.tabPage.CurrTab = 0;
  Press(w.cmdCopyS);
  EXPECT_EQ(fmBVR640Probe::mode(w), "ADDNEWMODE");
  EXPECT_EQ(w.fgItem.Rows(), 1);

  // Without the right to add documents there is no copy either.
  PressKey(w, Qt::Key_F4);
  w.SetInitMode();
  w.cmdAddnew.Visible = false;
  w.tabPage.CurrTab = 0;
  Press(w.cmdCopyS);
  EXPECT_EQ(fmBVR640Probe::mode(w), "INITMODE");
  EXPECT_EQ(w.elaMsg.Caption(), "沒有新增進貨單的權限");
}

TEST_P(Commands, AQueryThatFindsNothingGivesTheQueryButtonBack) {
  fmBVR640& w = window();
  ModalDriver driver;
  driver.OnForm("fmQuery", [](Form& f) {
    auto& q = static_cast<fmQuery&>(f);
    q.cmdOK.PerformClick();  // the fixture has no receiving lines
    q.cmdCancel.PerformClick();
  });
  Press(w.cmdQuery);
  EXPECT_EQ(boxesSaying("找不到資料"), 1);
  EXPECT_EQ(fmBVR640Probe::mode(w), "INITMODE");
  EXPECT_TRUE(w.cmdQuery.Enabled);
  EXPECT_EQ(w.ActiveControl(), &w.cmdQuery);
  EXPECT_EQ(w.MousePointer(), vbDefault);
}

TEST_P(Commands, UpdateChecksTheCompanyRightAndLocksTheDateOfATransferredDocument) {
  fmBVR640& w = window();
  fillList(w, 1);
  w.SetBrowseMode();
  w.txtSInDate.Text = "2024/03/01";
  w.txtSInNo.Text = "A01A250301-001";  // the listed document, which cancelling shows again

  // A department of a company the user may not work for.
  w.txtDeptNo.Text = "B01001";
  Press(w.cmdUpdate);
  EXPECT_EQ(fmBVR640Probe::mode(w), "BROWSEMODE");
  EXPECT_EQ(w.elaMsg.Caption(), "無該公司店別權限");
  G.gsGrpID = "VUR";  // exempt from that check
  Press(w.cmdUpdate);
  EXPECT_EQ(fmBVR640Probe::mode(w), "UPDATEMODE");
  EXPECT_FALSE(w.txtSInDate.Locked());
  PressKey(w, Qt::Key_F4);

  // Edition VASKELD9 keeps the receiving date of a document with a voucher.
  G.gsGrpID = "STAFF";
  w.txtDeptNo.Text = "A01001";
  db->exec("INSERT INTO SIN_H (SINNO, DeptNo, SlipNo) VALUES ('A01A250301-001', 'A01001', 'V0001')");
  G.gvCustApp = "VASKELD9";
  Press(w.cmdUpdate);
  EXPECT_EQ(fmBVR640Probe::mode(w), "UPDATEMODE");
  EXPECT_TRUE(w.txtSInDate.Locked());
  EXPECT_EQ(w.tabPage.CurrTab(), 0);
  PressKey(w, Qt::Key_F4);
  // A new document's date is open again, whatever the last update locked.
  Press(w.cmdAddnew);
  EXPECT_FALSE(w.txtSInDate.Locked());
  PressKey(w, Qt::Key_F4);
  G.gvCustApp = "";
  Press(w.cmdUpdate);
  EXPECT_FALSE(w.txtSInDate.Locked());
  PressKey(w, Qt::Key_F4);

  // The change deadline refuses the update too.
  fmBVR640Probe::setDeadline(w, 5);
  w.txtSInDate.Text = "2024/01/20";
  ModalDriver driver;
  driver.OnForm("frmSure", [](Form& f) { Press(static_cast<frmSure&>(f).cmdOK); });
  Press(w.cmdUpdate);
  EXPECT_EQ(fmBVR640Probe::mode(w), "BROWSEMODE");
}

class History : public ReceivingTest {
 protected:
  void line(const QString& date, const QString& vur, const QString& supp, double qty) {
    db->exec(QString("INSERT INTO SIN (SinNo, DeptNo, SuppNo, SInDate, VURNo, InQty, InPrice, InAmt) VALUES "
                     "('A01A%1-001', 'A01001', '%2', '%3 00:00:00', '%4', %5, 25, %6)")
                 .arg(QString(date).remove('/').mid(2), supp, date, vur)
                 .arg(qty)
                 .arg(qty * 25));
  }
};
BVR_ENGINES(History);

TEST_P(History, TheCurrentLinesMaterialOverSixMonthsNewestFirst) {
  line("2023/09/09", "M001", "S01", 1);  // before the six months
  line("2023/09/10", "M001", "S02", 2);
  line("2024/03/15", "M001", "S01", 3);
  line("2024/03/16", "M001", "S01", 4);  // after today
  line("2024/03/01", "M002", "S01", 5);  // another material
  fmBVR640& w = window();
  Press(w.cmdAddnew);
  w.txtSInDate.Text = "2024/03/10";
  w.txtSuppNo.Text = "S01";

  // No line, or a line without a material: nothing happens.
  ModalDriver driver;
  w.cmdQrySIn_Click();
  w.cmdAddItem_Click();
  w.cmdQrySIn_Click();
  EXPECT_TRUE(driver.Opened().isEmpty());

  w.fgItem.TextMatrix(1, 3) = " M001 ";
  driver.OnForm("fmSInLog", [&](Form& f) {
    auto& log = static_cast<fmSInLog&>(f);
    EXPECT_EQ(log.Label1.Caption(), "高麗菜");
    ASSERT_EQ(log.fgCode.Rows(), 3);
    EXPECT_EQ(log.fgCode.TextMatrix(1, 0), "2024/03/15");
    EXPECT_EQ(log.fgCode.TextMatrix(1, 3), "3");
    EXPECT_EQ(log.fgCode.TextMatrix(2, 0), "2023/09/10");
    EXPECT_EQ(log.fgCode.TextMatrix(2, 6), "S02");
    EXPECT_TRUE(log.chkViewAllSupp.Visible);
    Press(log.cmdExec);
  });
  Press(w.cmdQrySIn);
  EXPECT_TRUE(G.gvSQL.contains("VURNo = 'M001'")) << qPrintable(G.gvSQL);

  // A receiving date that is no date: the timed message for ten seconds.
  w.txtSInDate.Text = "2024/02/30";
  driver.OnForm("frmMsg", [&](Form& f) {
    EXPECT_EQ(static_cast<frmMsg&>(f).txtMsg.Text(), "進貨日期格式錯誤或沒有輸入");
    f.Unload();
  });
  Press(w.cmdQrySIn);
  EXPECT_EQ(driver.Opened(), (QStringList{"fmSInLog", "frmMsg"}));
}

}  // namespace
