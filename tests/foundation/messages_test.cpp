// The message database: opening it, a missing or damaged file, and lookups
// with their placeholders.
#include <gtest/gtest.h>

#include "foundation/messages.h"
#include "foundation_testing.h"
#include "platform/db.h"
#include "platform/err.h"
#include "platform/system.h"

namespace {

// Fixture whose tests build, omit or damage the message file in the program's folder before
// calling InitMsgDB, then look at the prompts, the shared G.gMsg objects and the error log.
class Messages : public FoundationTest {
 protected:
  void SetUp() override {
    FoundationTest::SetUp();
    // InitMsgDB takes the file name from the QMMSG entry of this parameter file, so the path must
    // be set before it is called.
    G.gsParamFile = program.paramFile();
  }
  QString msgFile(const QString& name = QStringLiteral("QMMSG.MDB")) { return program.bin() + "/" + name; }
  // The suite's messages and a few of our own.
  void createDatabase(const QString& path) {
    QString error;
    // A failing ASSERT leaves only this helper, and the calling test carries on after it.
    ASSERT_TRUE(testdb::CreateMessageDatabase(path, &error)) << error.toStdString();
    auto c = db::Connection::Create();
    ASSERT_TRUE(c->Open("Provider=SQLite;Data Source=" + path));
    // The rows are joined to the statement by plain concatenation, not by a formatting call, so
    // both percent signs of %%1 reach the table.
    for (const char* row : {"('TWICE', '%%1 與 %%1')", "('P2', 'a %%2 b')", "('P3', '%%1-%%2-%%3')",
                            "('NULLTEXT', NULL)", "('CASE', '%%1 %%A %1')"}) {
      long long n = 0;
      ASSERT_TRUE(c->Execute(QStringLiteral("INSERT INTO Msg (MsgID, MsgText) VALUES ") + row, n));
    }
  }
  // Counts log entries by the routine name that ends a line in parentheses; for LocalMsg it looks
  // for "(LocalMsg)" and a line break.
  int errBlocks(const char* name) { return errBytes().count(QByteArray("(") + name + ")\r\n"); }
};

TEST_F(Messages, LookupsFillThePlaceholders) {
  createDatabase(msgFile());
  ASSERT_TRUE(InitMsgDB());
  EXPECT_TRUE(prompts.boxes().isEmpty());
  ASSERT_NE(G.gMsgCmd, nullptr);
  // The key is bound to the question mark and is not part of the statement text, so the key
  // O'Brien below needs no doubled apostrophe.
  EXPECT_EQ(G.gMsgCmd->CommandText, "Select * From Msg Where MsgID = ?");
  EXPECT_EQ(G.gMsgCmd->CommandTimeout, 5);
  ASSERT_EQ(G.gMsgCmd->Parameters().Count(), 1);
  EXPECT_EQ(G.gMsgCmd->Parameters(0).Type, db::adVarChar);
  EXPECT_EQ(G.gMsgCmd->Parameters(0).Size, 30);
  EXPECT_TRUE(G.gMsgCmd->Parameters(0).Name.isEmpty());
  ASSERT_NE(G.gMsgRST, nullptr);
  // The record set exists but stays closed until a lookup opens it, as the end of this test shows.
  EXPECT_EQ(G.gMsgRST->State(), db::adStateClosed);

  struct Case {
    QString id;
    std::optional<QString> p1, p2, p3;
    QString text;
  };
  // Values are filled in the order p1, p2, p3, stopping at the first one not given, and every
  // occurrence is replaced. With p1 = "%%2" and p2 = "b", "%%1-%%2-%%3" becomes "%%2-%%2-%%3" and
  // then "b-b-%%3".
  const QList<Case> cases = {
      {"ProgStopRun", {}, {}, {}, "程式停止執行。"},
      {"TWICE", "X", {}, {}, "X 與 X"},
      {"P2", {}, "Y", {}, "a %%2 b"},           // p2 without p1 replaces nothing
      {"P2", "x", "Y", {}, "a Y b"},            // p1 given, no %%1 in the text
      {"P3", "1", {}, "3", "1-%%2-%%3"},
      {"P3", "1", "2", "3", "1-2-3"},
      {"P3", "%%2", "b", {}, "b-b-%%3"},        // a value holding a placeholder is filled later
      {"CASE", "v", {}, {}, "v %%A %1"},
      {"NULLTEXT", "v", {}, {}, ""},
      {"NoSuchKey", "v", {}, {}, "NoSuchKey"},  // the key itself
      {"O'Brien", {}, {}, {}, "O'Brien"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LocalMsg(c.id, c.p1, c.p2, c.p3), c.text) << c.id.toStdString();
    EXPECT_EQ(QMMSG(c.id, c.p1, c.p2, c.p3), c.text) << c.id.toStdString();
  }
  // Each lookup leaves its result in the shared record set.
  LocalMsg("TWICE");
  ASSERT_EQ(G.gMsgRST->State(), db::adStateOpen);
  EXPECT_EQ(G.gMsgRST->Fields("MsgID").Value().toString(), "TWICE");
  // An unknown key is no error: it comes back as the text and nothing is logged.
  EXPECT_TRUE(errBytes().isEmpty());
}

TEST_F(Messages, AMissingFileIsAnInformationAndEveryLookupIsLogged) {
  EXPECT_FALSE(InitMsgDB());
  ASSERT_EQ(prompts.boxes().size(), 1);
  EXPECT_EQ(prompts.boxes()[0].prompt, "Error Open MSGDB:" + msgFile());
  EXPECT_EQ(prompts.boxes()[0].buttons, vbInformation);
  EXPECT_EQ(prompts.boxes()[0].title, sys::AppTitle());
  EXPECT_EQ(G.gvMsg, "Error Open MSGDB:" + msgFile());
  EXPECT_EQ(G.gMsgConn, nullptr);
  EXPECT_EQ(G.gMsgCmd, nullptr);

  // Without a database the result is empty, not the key as for an unknown key in an open one. Each
  // function logs the failure under its own name.
  EXPECT_EQ(LocalMsg("ProgStopRun"), "");
  EXPECT_EQ(QMMSG("Connect_QMMENU_Fail"), "");
  EXPECT_EQ(errBlocks("LocalMsg"), 1);
  EXPECT_EQ(errBlocks("QMMSG"), 1);
  EXPECT_EQ(prompts.boxes().size(), 1);  // lookups show nothing
}

TEST_F(Messages, TheNameIsAlwaysInTheProgramsFolder) {
  const QString elsewhere = program.root() + "/elsewhere.db";
  createDatabase(elsewhere);
  // Even a full path is appended to the program's folder, so this database is not found although
  // it exists.
  program.writeParamFile({{"QMMSG", elsewhere}});
  EXPECT_FALSE(InitMsgDB());
  ASSERT_EQ(prompts.boxes().size(), 1);
  EXPECT_EQ(prompts.boxes()[0].prompt, "Error Open MSGDB:" + program.bin() + "/" + elsewhere);

  prompts.clear();
  createDatabase(msgFile("MSG.DB"));
  program.writeParamFile({{"QMMSG", "MSG.DB"}});
  EXPECT_TRUE(InitMsgDB());
  EXPECT_EQ(LocalMsg("ErrorNoUserRec"), "找不到這位使用者的資料。");

  // A folder of that name is no file.
  QDir().mkpath(msgFile("FOLDER.MDB"));
  program.writeParamFile({{"QMMSG", "FOLDER.MDB"}});
  EXPECT_FALSE(InitMsgDB());
  // The information box is the one for a missing file, so a folder is handled as if nothing were
  // there.
  EXPECT_EQ(prompts.boxes().last().buttons, vbInformation);
}

TEST_F(Messages, ADamagedFileIsReportedAndTheStartUpGoesOn) {
  // Three kinds of damage: a Jet header alone, an empty file, and an SQLite header followed by
  // filler. The lengths are passed because a QByteArray made from a plain C string would stop at
  // the first NUL.
  for (const QByteArray& bytes : {QByteArray("Standard Jet DB\0\0\0\0\0\0\0\0", 24), QByteArray(),
                                  QByteArray("SQLite format 3\0", 16) + QByteArray(4000, '\x5a')}) {
    prompts.clear();
    // Each round starts from reset settings; the two paths are assigned afterwards so that they
    // hold whatever the reset does to them.
    ResetProgramSettings();
    G.gsParamFile = program.paramFile();
    G.gsErrFile = program.log() + "/BVR640.ERR";
    WriteBytes(msgFile(), bytes);
    EXPECT_FALSE(InitMsgDB()) << bytes.size();
    ASSERT_EQ(prompts.boxes().size(), 1);
    // This is the error report naming the routine, not the information box shown for a missing
    // file.
    EXPECT_TRUE(prompts.boxes()[0].prompt.startsWith(u"處理程序: (InitMsgDB)")) << prompts.boxes()[0].prompt.toStdString();
    EXPECT_EQ(G.gMsgCmd, nullptr);
    EXPECT_EQ(LocalMsg("ProgStopRun"), "");
  }
}

TEST_F(Messages, ALookupThatFailsIsLoggedAndEmpty) {
  // A message database without the Msg table opens, but no lookup can run.
  const QString path = msgFile();
  {
    // Creates an empty file; the end of the block closes it before the connection opens it.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  auto c = db::Connection::Create();
  ASSERT_TRUE(c->Open("Provider=SQLite;Data Source=" + path));
  long long n = 0;
  // A table of any name makes this a real database. Left at zero bytes, the file would be refused
  // by InitMsgDB, as the damaged-file test shows.
  ASSERT_TRUE(c->Execute("CREATE TABLE Other (x integer)", n));
  c->Close();
  // Opening succeeds because the missing Msg table is noticed only when a lookup runs its Select.
  ASSERT_TRUE(InitMsgDB());
  EXPECT_EQ(LocalMsg("ProgStopRun"), "");
  EXPECT_EQ(errBlocks("LocalMsg"), 1);
  EXPECT_TRUE(prompts.boxes().isEmpty());
}

// Only the text is compared and nothing is opened, so the path need not exist.
TEST(MessageDatabaseString, IsTheJetString) {
  EXPECT_EQ(MsgDBConnectionString("/opt/BIN/QMMSG.MDB"), "Provider=Microsoft.Jet.OLEDB.4.0;data source=/opt/BIN/QMMSG.MDB;");
}

}  // namespace
