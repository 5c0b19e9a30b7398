// The upload of the transfer files: the send settings it reads, the host
// given in their place, and the reason each refused step hands back and logs.
#include "export/export_testing.h"
#include "export/ftp_put.h"
#include "platform/net.h"
#include "support/test_ftp.h"

namespace {

// Uploads a small file to a test FTP server through FTP_put and reads it back from the server's
// own folder. SetUp points the network layer at the server's port and saves host, user, password
// and target folder as settings, which the tests then change to steer one upload. A refusal is
// checked in three places: the return value, the message and the log.
class FtpPut : public WorkstationTest {
 protected:
  void SetUp() override {
    WorkstationTest::SetUp();
    G.gsLogFile = program.log() + "/BVR640.LOG";
    G.gsErrFile = program.log() + "/BVR640.ERR";
    // Without a server nothing below is set up, so a test starts with BVR_REQUIRE_FTP before it
    // relies on folder or local.
    if (!testftp::Available()) return;
    net::UseTestPort(testftp::Main().port);
    folder = testftp::FreshFolder("put");
    save("FtpHostIP", testftp::Main().host);
    save("FtpUserName", testftp::User());
    save("FtpPassword", testftp::Password());
    save("SendDir", folder);
    local = program.dat() + "/VUR20240131_001.DD";
    WriteBytes(local, "TABLECSV_SOUT\r\n");
  }
  void TearDown() override {
    net::UseRealNetwork();
    WorkstationTest::TearDown();
  }
  static void save(const char* key, const QString& value) { SaveSetting("VELTSend", "FTP", key, value); }
  QByteArray stored(const QString& name) const { return ReadBytes(testftp::Root() + "/" + folder + "/" + name); }

  QString folder;
  QString local;
};

TEST_F(FtpPut, StoresIntoSendDirOfTheSettingsHostOrOfTheHostGiven) {
  BVR_REQUIRE_FTP();
  QString message = "kept";
  ASSERT_TRUE(FTP_put(local, "a.DD", message));
  EXPECT_EQ(stored("a.DD"), "TABLECSV_SOUT\r\n");
  EXPECT_EQ(message, "kept");

  save("FtpHostIP", "192.0.2.1");  // documentation address: never reached
  ASSERT_TRUE(FTP_put(local, "b.DD", message, testftp::Main().host));
  EXPECT_EQ(stored("b.DD"), "TABLECSV_SOUT\r\n");
  // The host passed as an argument serves that one call and is not written back to the settings.
  EXPECT_EQ(GetSetting("VELTSend", "FTP", "FtpHostIP"), "192.0.2.1");
  EXPECT_TRUE(ReadBytes(G.gsLogFile).isEmpty());
}

TEST_F(FtpPut, ARefusedStepHandsBackAndLogsItsReason) {
  BVR_REQUIRE_FTP();
  struct Case {
    const char* key;
    QString value;
    QString reason;
  };
  const Case cases[] = {
      {"FtpPassword", "wrong-secret", "無法登入FTP"},
      {"FtpUserName", "u\r\nDELE x", "無法登入FTP"},
      {"SendDir", "missing", "無法CD到上傳目錄:missing"},
      {"SendDir", "", "無法CD到上傳目錄:"},
      {"FtpUserName", testftp::ReadOnlyUser(), "無法存取檔案"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason.toStdString() + " " + c.key);
    // Good settings are restored for each row, so the row's own value is the one thing that can
    // cause the refusal.
    save("FtpUserName", testftp::User());
    save("FtpPassword", testftp::Password());
    save("SendDir", folder);
    // The read-only user must get past the login with its own password, or the row would end at
    // 無法登入FTP instead of at the store.
    if (c.value == testftp::ReadOnlyUser()) save("FtpPassword", testftp::ReadOnlyPassword());
    save(c.key, c.value);
    QString message;
    EXPECT_FALSE(FTP_put(local, "refused.DD", message));
    EXPECT_EQ(message, c.reason);
    EXPECT_TRUE(ansi::decode(ReadBytes(G.gsLogFile)).endsWith("=> " + c.reason + "\r\n"));
  }
  // The log grows across the rows: five refusals, one reason each.
  EXPECT_EQ(ReadBytes(G.gsLogFile).count("=> "), 5);
  EXPECT_FALSE(ReadBytes(G.gsLogFile).contains("secret"));
  EXPECT_FALSE(ReadBytes(G.gsErrFile).contains("secret"));
  EXPECT_TRUE(stored("refused.DD").isEmpty());
  EXPECT_TRUE(prompts.boxes().isEmpty());
}

}  // namespace
