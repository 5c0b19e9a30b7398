// The start-up from end to end, headless, against a temporary program
// folder, settings store and database: a normal start, each refusal, the
// buttons the rights hide, a second instance, a database without a key the
// saves rely on.
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "foundation/gridbind.h"
#include "foundation/schema_keys.h"
#include "platform/system.h"
#include "receiving/sub_main.h"
#include "receiving_testing.h"
#include "storage/query_fixture.h"

namespace {

// Written to the parameter file as PwdKey and used to encrypt the DBPWD setting, so both sides
// must keep using this one constant or the stored password no longer decrypts.
const QString kKey = QStringLiteral("Q7m4L2");
const QString kApp = QStringLiteral("BVR");

// SetUp leaves everything a successful sub_Main() needs: parameter file, rights row, settings and
// hand-over. A test then spoils one of these and checks how the start ends. Tests with several
// starts call restart() between them.
class StartUp : public ReceivingTest {
 protected:
  void SetUp() override {
    ReceivingTest::SetUp();
    // Test programs run side by side: each start takes an instance lock of its own.
    exe = QStringLiteral("BVR640T%1").arg(QCoreApplication::applicationPid());
    // The rights row is stored under this name, and the lock is released by it later, so it has to
    // be set before the steps that follow.
    sys::SetExeName(exe);
    sys::SetLogonName(QStringLiteral("winuser"));
    program.writeParamFile({{"Calendar", "YYYY/MM/DD"}, {"AmtFmt", "#,##0"}, {"PwdKey", kKey}});
    db->exec(QStringLiteral("INSERT INTO QM_Right (GrpID, ProgID, RFlag, AFlag, QFlag, UFlag, DFlag, PFlag) "
                            "VALUES ('STAFF', '%1', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y')")
                 .arg(exe));
    // APID names the entry the start-up uses below QM_LOR: the connection string and the password
    // are both saved under the same kApp key.
    SaveSetting("SYS", "QM", "APID", kApp);
    SaveSetting("QM_LOR", "ADOCntStr", kApp, db->connectionString);
    SaveSetting("QM_LOR", "DBPWD", kApp, Encrypt(db->password, kKey));
    handOver("u1", "STAFF");
    forgetConnections();
  }
  // The start-up opens them itself.
  static void forgetConnections() {
    G.gConn.reset();
    G.gMsgConn.reset();
    G.gMsgCmd.reset();
  }
  void TearDown() override {
    // The name comes from the process id, so the next test in this process uses the same one. A
    // lock still held would make its start end as a second instance.
    sys::ReleaseInstanceLock(exe);
    ReceivingTest::TearDown();
  }
  // What the main menu leaves for one start.
  void handOver(const QString& user, const QString& group, std::optional<QString> menu = std::nullopt) {
    // Without a third argument the fixture's own connection string is handed over. A given value
    // is passed on even when it is a null QString, which is how the refusal test hands over
    // nothing.
    SaveSetting("SYS", "QM", "QMMENUCNTSTR", menu ? *menu : connectionString());
    SaveSetting("SYS", "QM", "GrpID", group);
    SaveSetting("SYS", "QM", "UserID", user);
  }
  void setRights(const QString& flags) {  // R, A, Q, U, D, P; '_' for NULL
    const QStringList names = {"RFlag", "AFlag", "QFlag", "UFlag", "DFlag", "PFlag"};
    // The string needs six characters, one for each flag in the order above. "-YYYYY" first gives
    // '-' in quotes, which replace() turns into an empty SQL string for RFlag, and sets the other
    // five to Y. The rows are chosen by program only, so this program's row changes whatever its
    // group.
    for (int i = 0; i < 6; ++i)
      db->exec(QString("UPDATE QM_Right SET %1 = %2 WHERE ProgID = '%3'")
                   .arg(names[i], flags[i] == u'_' ? QString("NULL") : QString("'%1'").arg(flags[i]).replace("'-'", "''"),
                        exe));
  }
  // Back to a program that has not started, for the next start in the same test.
  void restart() {
    DestroyDefaultInstances();
    ResetProgramEnded();
    sys::ReleaseInstanceLock(exe);
    // Tests with several starts compare exact numbers of boxes and program ends, so both begin at
    // zero again. Settings, rights and database rows are not restored here; the caller sets those
    // it needs.
    prompts.clear();
    programEnds = 0;
    forgetConnections();
  }
  fmBVR640* main() const { return G.gMainForm; }

  QString exe;
};
BVR_ENGINES(StartUp);

TEST_P(StartUp, ANormalStartShowsTheWindowForTheHandedOverUser) {
  // An ASSERT, because the checks below dereference the main window.
  ASSERT_TRUE(sub_Main()) << qPrintable(prompts.boxPrompts().join("\n"));
  EXPECT_EQ(programEnds, 0);
  EXPECT_TRUE(prompts.boxes().isEmpty()) << qPrintable(prompts.boxPrompts().join("\n"));
  ASSERT_TRUE(main());
  EXPECT_EQ(main(), &DefaultInstance<fmBVR640>());
  EXPECT_TRUE(Shown(*main()));
  EXPECT_EQ(fmBVR640Probe::mode(*main()), "INITMODE");
  EXPECT_EQ(G.gsUserID, "u1");
  EXPECT_EQ(G.gsGrpID, "STAFF");
  EXPECT_EQ(G.gsDBType, testdb::Dialect(GetParam()));
  EXPECT_EQ(main()->lblStatus.Caption(), "u1");
  EXPECT_EQ(main()->lblMode.ToolTipText(), testdb::Dialect(GetParam()));
  EXPECT_EQ(G.gsParamFile, program.bin() + "/../DAT/QMPARAM.INI");
  // The start makes the program's bin folder the current directory. Both paths are made canonical
  // so that a symbolic link in the temporary path does not make them differ.
  EXPECT_EQ(QFileInfo(QDir::currentPath()).canonicalFilePath(), QFileInfo(program.bin()).canonicalFilePath());
  EXPECT_EQ(G.gsAmtFmt, "#,##0");
  for (Control* c : std::initializer_list<Control*>{&main()->cmdAddnew, &main()->cmdQuery, &main()->cmdBrowse,
                                                    &main()->cmdUpdate, &main()->cmdDelete, &main()->cmdPrint})
    EXPECT_TRUE(c->Visible) << qPrintable(c->Name());
  // One hand-over serves one start.
  EXPECT_EQ(GetSetting("SYS", "QM", "UserID", "unset"), "");
  // The default "unset" would come back for an entry that is gone, so an empty result means the
  // entry is still there and was blanked.
  EXPECT_EQ(GetSetting("SYS", "QM", "GrpID", "unset"), "");
  EXPECT_EQ(GetSetting("SYS", "QM", "QMMENUCNTSTR", "unset"), "");
  // APID belongs to the installation and not to one hand-over, so it has to survive the start.
  EXPECT_EQ(GetSetting("SYS", "QM", "APID"), kApp);
}

TEST_P(StartUp, EachRefusalShowsItsReasonAndEndsTheProgram) {
  struct Case {
    QString name;
    std::function<void()> prepare;
    QString reason;
    // Set where the failure shows a box of its own before the closing one, which gives two boxes
    // instead of one.
    bool menuBoxFirst;
  };
  // A missing rights row is reported with the query text itself, so the two spaces before Where
  // and the letter case are part of the expected message.
  const QString rightsQuery = "Select * from QM_Right  Where GrpID = 'NOGRP' And ProgID = '" + exe + "'";
  // The first reason ends with its own line break, so its closing box has an empty line before the
  // final sentence; the other reasons have none.
  const Case cases[] = {
      {"no hand-over", [&] { handOver("", "", QString()); }, "無法連線到主選單資料庫。\r\n", true},
      {"unknown user", [&] { handOver("nobody", "STAFF"); }, "找不到這位使用者的資料。", false},
      {"no rights row", [&] { handOver("u1", "NOGRP"); }, rightsQuery, false},
      {"run flag N", [&] { setRights("NYYYYY"); }, "您沒有執行這個程式的權限。", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(qPrintable(c.name));
    // Good values come first and prepare() then spoils one, so no case inherits the fault of the
    // one before it.
    handOver("u1", "STAFF");
    setRights("YYYYYY");
    c.prepare();
    EXPECT_FALSE(sub_Main());
    EXPECT_EQ(programEnds, 1);
    ASSERT_EQ(prompts.boxes().size(), c.menuBoxFirst ? 2 : 1) << qPrintable(prompts.boxPrompts().join("\n"));
    const ScriptedPrompter::Box last = prompts.boxes().last();
    EXPECT_EQ(last.prompt, c.reason + "\r\n程式停止執行。");
    EXPECT_EQ(last.buttons, vbCritical);
    EXPECT_EQ(last.title, sys::AppTitle());
    if (c.menuBoxFirst) {
      // The first box holds the bare reason, and the closing box repeats it with the sentence
      // about the end appended.
      EXPECT_EQ(prompts.boxes()[0].prompt + "\r\n程式停止執行。", last.prompt);
    }
    restart();
  }
}

TEST_P(StartUp, RightsFlagsHideExactlyTheirButtons) {
  struct Case {
    QString flags;  // R A Q U D P; '_' NULL, '-' empty
    QStringList hidden;
  };
  // The run flag and the button flags follow different rules: an empty run flag passes, but an
  // empty button flag hides its button. The cases also hide buttons for a lower-case y, N, n and
  // NULL. In "YY_YYY" the third flag, Q, is NULL, and this one flag hides both the query and the
  // browse button.
  const Case cases[] = {
      {"-YYYYY", {}},  // an empty run flag lets the program run
      {"YyYYYY", {"cmdAddnew"}},
      {"YY_YYY", {"cmdQuery", "cmdBrowse"}},
      {"YYY-YY", {"cmdUpdate"}},
      {"YYYYNY", {"cmdDelete"}},
      {"YYYYYn", {"cmdPrint"}},
      {"Y-----", {"cmdAddnew", "cmdQuery", "cmdBrowse", "cmdUpdate", "cmdDelete", "cmdPrint"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(qPrintable(c.flags));
    handOver("u1", "STAFF");
    setRights(c.flags);
    ASSERT_TRUE(sub_Main()) << qPrintable(prompts.boxPrompts().join("\n"));
    for (const char* name : {"cmdAddnew", "cmdQuery", "cmdBrowse", "cmdUpdate", "cmdDelete", "cmdPrint"}) {
      Control* b = main()->FindControl(name);
      ASSERT_TRUE(b);
      // Checks both directions: a listed button must be hidden and an unlisted one must be
      // visible, so a flag that hides too much fails as well.
      EXPECT_EQ(b->Visible(), !c.hidden.contains(name)) << name;
    }
    EXPECT_TRUE(Shown(*main()));
    restart();
  }
}

TEST_P(StartUp, ASecondInstanceEndsSilently) {
  // Held until the test returns, this lock on the start-up's own path plays the instance that is
  // already running.
  sys::FileLock other(sys::InstanceLockPath(exe));
  ASSERT_TRUE(other.tryLock());
  EXPECT_FALSE(sub_Main());
  EXPECT_EQ(programEnds, 1);
  EXPECT_TRUE(prompts.boxes().isEmpty());
  EXPECT_EQ(main(), nullptr);
  // The hand-over is left for the instance that runs.
  EXPECT_EQ(GetSetting("SYS", "QM", "UserID"), "u1");
}

TEST_P(StartUp, WithoutAConnectionSettingTheProgramEndsAndWithoutMessagesItStarts) {
  SaveSetting("QM_LOR", "ADOCntStr", kApp, "");
  EXPECT_FALSE(sub_Main());
  EXPECT_EQ(programEnds, 1);
  EXPECT_EQ(prompts.boxPrompts(), QStringList{"未設定連線字串!\r\n請系統管理人員檢查主選單系統設定"});
  restart();

  // A missing message database is told and the start goes on.
  SaveSetting("QM_LOR", "ADOCntStr", kApp, db->connectionString);
  QFile::remove(program.bin() + "/QMMSG.MDB");
  // The hand-over is not written again after the first start, so this one can succeed only if the
  // missing connection setting ended the program before the hand-over was emptied.
  EXPECT_TRUE(sub_Main());
  ASSERT_EQ(prompts.boxes().size(), 1);
  EXPECT_TRUE(prompts.boxes()[0].prompt.startsWith("Error Open MSGDB:"));
  EXPECT_EQ(prompts.boxes()[0].buttons, vbInformation);
  EXPECT_EQ(main()->lblMode.Caption(), "");  // the mode's text comes from the messages
  EXPECT_EQ(fmBVR640Probe::mode(*main()), "INITMODE");
}

TEST_P(StartUp, WithoutTheHistoryKeyItSaysSoOnceListsAndSavesNothing) {
  setParam("UseSOut", "Y");
  // The table stays usable but loses its unique key, so reading works while the saves that rely on
  // the key must be refused.
  RecreateWithout(*db, "SUPP_S", "UNIQUE (SuppNo, VURNo)");
  AddQueryDocuments(*db);
  ASSERT_TRUE(sub_Main());
  ASSERT_EQ(prompts.boxes().size(), 1) << qPrintable(prompts.boxPrompts().join("\n"));
  const QString message = prompts.boxPrompts().at(0);
  EXPECT_TRUE(message.contains("SUPP_S (SuppNo, VURNo)：schema/tables.sql 的 CREATE TABLE SUPP_S … UNIQUE (SuppNo, VURNo)"))
      << qPrintable(message);
  EXPECT_FALSE(message.contains("xxNO"));
  fmBVR640& w = *main();
  EXPECT_TRUE(Shown(w));

  // The documents are listed and shown.
  {
    ModalDriver driver;
    ConfirmQuery(driver);
    Press(w.cmdQuery);
  }
  // The heading row counts too, so 4 means three documents, and the one in row 1 is shown in the
  // header fields.
  EXPECT_EQ(w.fgList.Rows(), 4);
  EXPECT_EQ(fmBVR640Probe::mode(w), "BROWSEMODE");
  EXPECT_EQ(w.txtSInNo.Text(), w.fgList.TextMatrix(1, 0));
  EXPECT_EQ(prompts.boxes().size(), 1) << qPrintable(prompts.boxPrompts().join("\n"));

  // A change and a new document are refused with the same box, before a statement.
  const auto written = [this] {
    // Joins row counts and quantity sums into one string to compare before and after. The sums are
    // needed because a changed quantity would leave the counts as they were.
    QStringList out;
    for (const char* sql : {"SELECT count(*) FROM SIN", "SELECT sum(InQty) FROM SIN", "SELECT count(*) FROM SIN_H",
                            "SELECT count(*) FROM SUPP_S", "SELECT count(*) FROM xxNO", "SELECT sum(VURQty) FROM VUR"})
      out << db->scalar(QString::fromLatin1(sql)).toString();
    return out.join(u'/');
  };
  const QString before = written();
  w.cmdUpdate_Click();
  ASSERT_EQ(fmBVR640Probe::mode(w), "UPDATEMODE");
  w.fgItem.TextMatrix(1, 7) = "11";
  // The row is marked changed by hand so that the update has a line to save; otherwise the refusal
  // could be mistaken for having nothing to do.
  w.fgItem.RowData(1) = int(fgRowChanged);
  // Update runs first because the window is already in that mode; the second pass cancels it and
  // opens a new document.
  for (const bool update : {true, false}) {
    SCOPED_TRACE(update ? "update" : "add");
    if (!update) {
      w.cmdCancel_Click();
      Press(w.cmdAddnew);
    }
    const QString mode = fmBVR640Probe::mode(w);
    prompts.clear();
    // An unchanged counter after the call shows that the refusal came before any statement was
    // sent, not from a rollback.
    const unsigned long long statements = db::StatementsRun();
    EXPECT_FALSE(update ? w.ExecUpdate() : w.ExecAddNew());
    EXPECT_EQ(db::StatementsRun(), statements);
    EXPECT_EQ(prompts.boxPrompts(), QStringList({message}));
    prompts.clear();
    // The same refusal is checked again through the button's handler, which must show the box once
    // and leave the mode as it was.
    w.cmdExec_Click();
    EXPECT_EQ(prompts.boxPrompts(), QStringList({message}));
    EXPECT_EQ(fmBVR640Probe::mode(w), mode);
    EXPECT_EQ(written(), before);
  }
  EXPECT_EQ(fmBVR640Probe::mode(w), "ADDNEWMODE");
}

}  // namespace
