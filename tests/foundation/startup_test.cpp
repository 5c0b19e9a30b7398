// The start-up's own steps: paths and parameters, the cut of the log files,
// the work parameters, the default department and the right to run.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include "foundation/connection.h"
#include "foundation/dialect.h"
#include "foundation/messages.h"
#include "foundation/startup.h"
#include "foundation_testing.h"
#include "platform/err.h"
#include "platform/forms.h"
#include "platform/settings.h"
#include "platform/system.h"

namespace {

// Resolves the ".." parts so that two spellings of one path compare equal. Qt returns an empty
// string for a path that does not exist.
QString canonical(const QString& path) { return QFileInfo(path).canonicalFilePath(); }

class StartUp : public FoundationTest {};

// Covers three rules for the values read: an empty Calendar or DateSep falls back to its default,
// LogoFile is cut from 200 to 127 characters, and the logon name is cut from 25 to 20.
TEST_F(StartUp, InitGlobalFillsPathsAndParameters) {
  program.writeParamFile({{"CustName", "大同商行"},
                          {"Calendar", ""},
                          {"DateSep", ""},
                          {"LogoFile", QString(200, u'L')},
                          {"AmtFmt", "#,##0"}});
  sys::SetLogonName(QString(25, u'u'));
  sys::SetComputerName("POS-07");
  InitGlobal();
  // The path is kept as it was put together, with its ".." unresolved; the next line checks that
  // it still leads to the real file.
  EXPECT_EQ(G.gsParamFile, program.bin() + "/../DAT/QMPARAM.INI");
  EXPECT_EQ(canonical(G.gsParamFile), canonical(program.paramFile()));
  EXPECT_EQ(G.gsLogFile, program.bin() + "/../LOG/BVR640.LOG");
  EXPECT_EQ(G.gsErrFile, program.bin() + "/../LOG/BVR640.ERR");
  EXPECT_EQ(G.gsCustName, "大同商行");
  EXPECT_EQ(G.gsCalendar, "YYYY/MM/DD");
  EXPECT_EQ(G.gsDateSep, "/");
  EXPECT_EQ(G.gsLogoFile, QString(127, u'L'));
  EXPECT_EQ(G.gsAmtFmt, "#,##0");
  EXPECT_EQ(G.gsUserID, QString(20, u'u'));
  EXPECT_EQ(G.gsLoginWS, "POS-07");
  EXPECT_EQ(G.gsDateQuote, "'");

  // Another parameter file name, and one that is missing.
  program.writeParamFile({{"Calendar", "CC/MM/DD"}, {"DateSep", "-"}});
  // Renaming takes the file away from its usual name, so the values below can only have come from
  // the name passed in.
  QFile::rename(program.paramFile(), program.dat() + "/OTHER.INI");
  InitGlobal("OTHER.INI");
  EXPECT_EQ(G.gsCalendar, "CC/MM/DD");
  EXPECT_EQ(G.gsDateSep, "-");
  // The new file has no CustName, and the name read by the first call must not survive.
  EXPECT_EQ(G.gsCustName, "");
  InitGlobal("MISSING.INI");
  EXPECT_EQ(G.gsCalendar, "YYYY/MM/DD");
  EXPECT_EQ(G.gsDateSep, "/");
  EXPECT_TRUE(prompts.boxes().isEmpty());
}

TEST_F(StartUp, BigLogFilesAreDeletedAtStartUp) {
  const QString log = program.log() + "/BVR640.LOG";
  const QString err = program.log() + "/BVR640.ERR";
  // The limit is 100 * 1024 = 102400 bytes: 102401 is over it and is deleted, while 102400 is
  // kept.
  WriteBytes(log, QByteArray(102401, 'x'));
  WriteBytes(err, QByteArray(102400, 'x'));
  InitGlobal();
  EXPECT_FALSE(QFile::exists(log));
  EXPECT_EQ(QFileInfo(err).size(), 102400);  // exactly the limit stays
  WriteBytes(err, QByteArray(102401, 'x'));
  InitGlobal();
  EXPECT_FALSE(QFile::exists(err));

  // Other limits; a missing file and a folder are passed over.
  WriteBytes(G.gsLogFile, QByteArray(1025, 'x'));
  // The argument counts units of 1024 bytes. 1025 bytes is below 2 * 1024 = 2048 and stays, but is
  // above 1 * 1024 and goes at the next call.
  KillBigLog(2);
  EXPECT_TRUE(QFile::exists(G.gsLogFile));
  KillBigLog(1);
  EXPECT_FALSE(QFile::exists(G.gsLogFile));
  // The error file was deleted further up, so this call meets a path with nothing there.
  KillBigErr(1);
  QDir().mkpath(err);
  KillBigErr(0);
  EXPECT_TRUE(QFileInfo(err).isDir());
  EXPECT_TRUE(prompts.boxes().isEmpty());
}

// Everything that needs the main connection, on every engine.
class StartUpOnEngines : public FoundationTest, public ::testing::WithParamInterface<DbKind> {
 protected:
  // SetDBType comes after the connection, since the SQL built later depends on the dialect it
  // sets.
  void SetUp() override {
    FoundationTest::SetUp();
    t = std::make_unique<KindDatabase>(GetParam());
    ASSERT_TRUE(ConnectADO(WithPasswordPart(t->connectionString, t->password), G.gConn)) << errBytes().toStdString();
    SetDBType();
  }
  // Runs on the main connection, the same one the code under test uses. A failed ASSERT in here
  // leaves only this helper; the calling test carries on.
  void exec(const QString& sql) {
    long long n = 0;
    ASSERT_TRUE(G.gConn->Execute(sql, n)) << sql.toStdString() << ": " << vb::Err().Description.toStdString();
  }
  std::unique_ptr<KindDatabase> t;
};
BVR_DB_KINDS(StartUpOnEngines);

TEST_P(StartUpOnEngines, WorkParameters) {
  exec("UPDATE xxPARAM SET ParamValue = 'Y' WHERE ParamID = 'FixedPrice'");
  exec("INSERT INTO xxPARAM (ParamID, ParamValue) VALUES ('lowerid', 'low')");
  exec("INSERT INTO xxPARAM (ParamID, ParamValue) VALUES ('NullOne', NULL)");
  exec("INSERT INTO xxPARAM (ParamID, ParamValue) VALUES ('It''s', 'apostrophe')");
  struct Case {
    QString id;
    bool found;
    QString value;  // what the caller's "before" turns into
  };
  // The result is true only for a value that is not empty. The caller's variable is still
  // overwritten when a row exists, so CUSTAPP returns false and yields "", while NoSuchParam
  // returns false and leaves "before".
  const QList<Case> cases = {
      {"FixedPrice", true, "Y"},
      {"VURLOCK", true, "N"},
      {"CUSTAPP", false, ""},          // a row with an empty value
      {"NullOne", false, ""},          // a null value reads as empty
      {"NoSuchParam", false, "before"},  // no row: the caller's value stays
      {"LOWERID", true, "low"},        // stored in lower case, asked in upper
      {"It's", true, "apostrophe"},
  };
  for (const Case& c : cases) {
    QString v = "before";
    EXPECT_EQ(getParamValue(c.id, v), c.found) << c.id.toStdString();
    EXPECT_EQ(v, c.value) << c.id.toStdString();
  }
  // G.gvSQL holds the statement of the last lookup, so the case with the apostrophe has to stay at
  // the end of the list.
  EXPECT_TRUE(G.gvSQL.contains("upper(ParamID) = 'IT''S'")) << G.gvSQL.toStdString();
  EXPECT_TRUE(errBytes().isEmpty());
  EXPECT_TRUE(prompts.boxes().isEmpty());
}

TEST_P(StartUpOnEngines, WithoutTheParameterTableTheFailureIsOnlyLogged) {
  exec("DROP TABLE xxPARAM");
  QString v = "kept";
  EXPECT_FALSE(getParamValue("CUSTAPP", v));
  EXPECT_NE(vb::Err().Number, 0);  // the database layer's failure is the current error
  EXPECT_EQ(v, "kept");
  EXPECT_TRUE(errBytes().contains("(getParamValue)\r\n"));
  EXPECT_TRUE(prompts.boxes().isEmpty());
  // The start-up goes on with an empty edition code.
  G.gvCustApp = "OLD";
  InitVELT();
  // The earlier "OLD" shows that InitVELT clears the code instead of leaving it when the parameter
  // cannot be read.
  EXPECT_EQ(G.gvCustApp, "");
}

TEST_P(StartUpOnEngines, DefaultDepartmentAndEdition) {
  exec("UPDATE xxPARAM SET ParamValue = 'ylma' WHERE ParamID = 'CUSTAPP'");
  struct Case {
    QString user;
    QString defDept;
    QString dept, comp;
  };
  // The company is the first three characters of the department: A0101 gives A01, and the shorter
  // A0 is taken whole. For QMLOR the saved department is ignored.
  const QList<Case> cases = {
      {"clerk", "A0101", "A0101", "A01"},
      {"clerk", "A0", "A0", "A0"},
      {"clerk", "", "", ""},
      {"QMLOR", "A0101", "", ""},
      {"qmlor", "A0101", "A0101", "A01"},  // only the exact name is the built-in user
  };
  for (const Case& c : cases) {
    G.gsUserID = c.user;
    SaveSetting("VUR", "A1", "DEFDEPTNO", c.defDept);
    InitVELT();
    EXPECT_EQ(G.gvDefDeptNo, c.dept) << c.user.toStdString() << " " << c.defDept.toStdString();
    EXPECT_EQ(G.gvDefCompNo, c.comp) << c.user.toStdString() << " " << c.defDept.toStdString();
    // Stored as ylma and compared in upper case, so InitVELT has to convert it.
    EXPECT_EQ(G.gvCustApp, "YLMA");
  }
  DeleteSetting("VUR", "A1");
  InitVELT();
  EXPECT_EQ(G.gvDefDeptNo, "");
  exec("UPDATE xxPARAM SET ParamValue = NULL WHERE ParamID = 'CUSTAPP'");
  InitVELT();
  EXPECT_EQ(G.gvCustApp, "");
}

// A window with the rights' buttons, all but the print button.
class frmRights : public Form {
 public:
  frmRights() : Form("frmRights") {}
  CommandButton cmdAddnew{this, "cmdAddnew"};
  CommandButton cmdQuery{this, "cmdQuery"};
  CommandButton cmdBrowse{this, "cmdBrowse"};
  CommandButton cmdUpdate{this, "cmdUpdate"};
  CommandButton cmdDelete{this, "cmdDelete"};

  // The names come in the fixed order of the loop, which the list comparisons in the tests rely
  // on.
  QStringList hidden() {
    QStringList out;
    for (CommandButton* b : {&cmdAddnew, &cmdQuery, &cmdBrowse, &cmdUpdate, &cmdDelete})
      if (!b->Visible) out << b->Name();
    return out;
  }
};

class Rights : public StartUpOnEngines {
 protected:
  // The parameter file is set by hand because these tests do not call InitGlobal. The message
  // database has to exist before InitMsgDB opens it.
  void SetUp() override {
    StartUpOnEngines::SetUp();
    G.gsParamFile = program.paramFile();
    QString error;
    ASSERT_TRUE(testdb::CreateMessageDatabase(program.bin() + "/QMMSG.MDB", &error)) << error.toStdString();
    ASSERT_TRUE(InitMsgDB());
    SaveSetting("SYS", "QM", "APID", "BVR");
  }
  // What the main menu hands over.
  void handOver(const QString& user = "u1", const QString& group = "STAFF") {
    // SetRight empties these three settings when it takes them, so a test has to call this again
    // before each further start.
    SaveSetting("SYS", "QM", "QMMENUCNTSTR", WithPasswordPart(t->connectionString, t->password));
    SaveSetting("SYS", "QM", "GrpID", group);
    SaveSetting("SYS", "QM", "UserID", user);
  }
  void flags(const QString& assignments) { exec("UPDATE QM_Right SET " + assignments + " WHERE GrpID = 'STAFF'"); }
  frmRights w;
  QString errMsg = "old";
};
BVR_DB_KINDS(Rights);

TEST_P(Rights, TheHandOverIsTakenOnceAndEveryFlagYHidesNothing) {
  handOver();
  // A different name beforehand shows that the user handed over replaces the one from the logon.
  G.gsUserID = "logon";
  ASSERT_TRUE(SetRight("BVR640", errMsg, &w)) << errBytes().toStdString();
  EXPECT_EQ(errMsg, "");
  EXPECT_EQ(G.gsUserID, "u1");
  EXPECT_EQ(G.gsGrpID, "STAFF");
  EXPECT_EQ(G.gsMenuCntStr, WithPasswordPart(t->connectionString, t->password));
  EXPECT_TRUE(w.hidden().isEmpty());
  EXPECT_TRUE(prompts.boxes().isEmpty());
  // The default "missing" would come back for a deleted key, so "" means the key remains with an
  // empty value.
  for (const char* key : {"QMMENUCNTSTR", "GrpID", "UserID"}) EXPECT_EQ(GetSetting("SYS", "QM", key, "missing"), "") << key;
  EXPECT_EQ(GetSetting("SYS", "QM", "APID"), "BVR");

  // A second start without the main menu: nothing to connect with.
  EXPECT_FALSE(SetRight("BVR640", errMsg, &w));
  ASSERT_EQ(prompts.boxes().size(), 1);
  const QString expected = QStringLiteral("無法連線到主選單資料庫。\r\n");
  EXPECT_EQ(prompts.boxes()[0].prompt, expected);
  EXPECT_EQ(prompts.boxes()[0].buttons, vbCritical);
  EXPECT_EQ(errMsg, expected);
  EXPECT_TRUE(errBytes().contains("(ConnectADO)"));
}

TEST_P(Rights, FlagsHideTheirButtons) {
  // Only a capital Y keeps a button: the lower-case y, NULL, N and the empty string each hide
  // theirs. DFlag is Y, so cmdDelete is not among the hidden names.
  flags("AFlag = 'y', QFlag = NULL, UFlag = 'N', DFlag = 'Y', PFlag = ''");
  handOver();
  ASSERT_TRUE(SetRight("BVR640", errMsg, &w));
  EXPECT_EQ(w.hidden(), QStringList({"cmdAddnew", "cmdQuery", "cmdBrowse", "cmdUpdate"}));
  EXPECT_TRUE(prompts.boxes().isEmpty());  // the missing print button is passed over

  // An empty run flag lets the program run.
  flags("RFlag = '', DFlag = 'N'");
  handOver();
  // A new window is needed because the first one already has hidden buttons.
  frmRights other;
  ASSERT_TRUE(SetRight("BVR640", errMsg, &other));
  EXPECT_TRUE(other.hidden().contains("cmdDelete"));
  // No window: nothing to hide.
  handOver();
  EXPECT_TRUE(SetRight("BVR640", errMsg, nullptr));
}

TEST_P(Rights, Refusals) {
  handOver("nobody");
  EXPECT_FALSE(SetRight("BVR640", errMsg, &w));
  EXPECT_EQ(errMsg, "找不到這位使用者的資料。");

  handOver("u1", "O'Group");
  EXPECT_FALSE(SetRight("BVR999", errMsg, &w));
  // When no rights row matches, the message is the query itself, with the apostrophe in the group
  // name doubled.
  EXPECT_EQ(errMsg, "Select * from QM_Right  Where GrpID = 'O''Group' And ProgID = 'BVR999'");

  flags("RFlag = 'N'");
  handOver();
  EXPECT_FALSE(SetRight("BVR640", errMsg, &w));
  EXPECT_EQ(errMsg, "您沒有執行這個程式的權限。");
  // The run flag is decided before any button is touched, so a refused start leaves the window as
  // it was.
  EXPECT_TRUE(w.hidden().isEmpty());
  EXPECT_TRUE(prompts.boxes().isEmpty());  // the caller shows the reason
}

TEST_P(Rights, AMenuDatabaseWithoutTheRightsTableIsAFailure) {
  exec("DROP TABLE QM_Right");
  handOver();
  EXPECT_FALSE(SetRight("BVR640", errMsg, &w));
  // This failure goes to a box of its own; errMsg is merely cleared of its earlier "old".
  EXPECT_EQ(errMsg, "");
  ASSERT_EQ(prompts.boxes().size(), 1);
  EXPECT_TRUE(prompts.boxes()[0].prompt.startsWith(u"處理程序: (SetRight)"));
}

TEST_P(Rights, TheFailureBoxNeverShowsThePassword) {
  // The data source names a file that was never made, so the connection fails with a password in
  // its string.
  SaveSetting("SYS", "QM", "QMMENUCNTSTR", "Provider=SQLite;Data Source=" + program.root() + "/none.db;Password=menuPw9");
  EXPECT_FALSE(SetRight("BVR640", errMsg, &w));
  ASSERT_EQ(prompts.boxes().size(), 1);
  // The word Password= stays in the message but its value is taken out; the next line checks the
  // same for the error file.
  EXPECT_EQ(errMsg, "無法連線到主選單資料庫。\r\nProvider=SQLite;Data Source=" + program.root() + "/none.db;Password=");
  EXPECT_FALSE(errBytes().contains("menuPw9"));
}

}  // namespace
