// The daily transfer: the day picked in the calendar, its receiving lines,
// headers and issues as tagged sections on the second FTP host, the local
// copy gone and the shared settings untouched on every way out; the
// refusals before anything is done, a failed section that uploads nothing,
// and the data folder rule. Today is 2024/01/31.
#include <QDir>
#include <QTemporaryDir>

#include "dialogs/frmFgDate.h"
#include "dialogs/frmSure.h"
#include "export/export_file.h"
#include "export/export_testing.h"
#include "export/recordset_csv.h"
#include "export/transfer.h"
#include "platform/net.h"
#include "support/test_ftp.h"

namespace {

// The name is built from the picked day and the DefDeptNo parameter, so it has to agree with the
// clock and the 001 set in SetUp. It keeps the Gregorian date in either calendar.
const QString kFile = QStringLiteral("VUR20240131_001.DD");
const QString kPassword = QStringLiteral("pw-of-the-test");  // never in a log

class Transfer : public ExportTest {
 protected:
  void SetUp() override {
    ExportTest::SetUp();
    clock.set(QDateTime(QDate(2024, 1, 31), QTime(10, 0)));
    setParam("StockTrans", "Y");
    setParam("DefDeptNo", "001");
    // Without a server the FTP settings stay unset. Tests that upload begin with BVR_REQUIRE_FTP,
    // and the others still run.
    if (!testftp::Available()) return;
    net::UseTestPort(testftp::Main().port);
    sendDir = testftp::FreshFolder("in");
    // The first host is an address reserved for documentation, where no server answers. An upload
    // can therefore succeed only through HostIP2.
    ftp("FtpHostIP", "192.0.2.1");
    ftp("HostIP2", testftp::Main().host);
    ftp("FtpUserName", testftp::User());
    ftp("FtpPassword", testftp::Password());
    ftp("SendDir", sendDir);
  }
  void TearDown() override {
    // The port redirection is global state and must be undone, or it would reach into later tests.
    net::UseRealNetwork();
    ExportTest::TearDown();
  }
  static void ftp(const char* key, const QString& value) { SaveSetting("VELTSend", "FTP", key, value); }

  // A document of the day: its lines and header through the table writers.
  void document(const QString& sinNo, const QString& suppNo, const QString& day = "2024/01/31") {
    Doc d;
    d.sinNo = sinNo;
    d.sinDate = day;
    d.suppNo = suppNo;
    // Two lines per document, so the SIN section of one document has three rows with its header.
    d.lines = {Line(1, "M001", "10", "25", "250"), Line(2, "M002", "1", "700", "700", "箱")};
    store(d);
  }
  void issue(const QString& soutNo, const QString& day = "2024/01/31") {
    // UpdDate is left out on purpose of the column list, which is why the expected SOUT row ends
    // in NULL.
    db->exec("INSERT INTO SOUT (SOUTNo, SOUTDate, DeptNo, VURNo, OutQty, Unit, OutPrice, OutAmt, Ltype, Remark,"
             " UserID, FileDate) VALUES ('" + soutNo + "', '" + day + " 00:00:00', 'A01001', 'M001', 2.5, '斤',"
             " 25, 62.5, '01', '領料', 'u1', '2024/01/31 09:05:00')");
  }

  // The command run with the calendar answered (today picked, or nothing)
  // and the question answered; the message bar afterwards.
  QString send(fmBVR640& w, bool pick = true, bool confirm = true) {
    ModalDriver driver;
    // Return takes the day the calendar opens on, which is today by the test clock; Escape leaves
    // without a day.
    driver.OnForm("frmFgDate", [pick](Form& f) { PressKey(f, pick ? Qt::Key_Return : Qt::Key_Escape); });
    // Without a day no question follows, so its handler is registered only when a day is picked.
    if (pick)
      driver.OnForm("frmSure", [&, confirm](Form& f) {
        auto& sure = static_cast<frmSure&>(f);
        question = sure.elaMsg.Caption();
        Press(confirm ? sure.cmdOK : sure.cmdCancel);
      });
    // The bar is emptied first, so a message from an earlier run cannot pass for the result of
    // this one. An empty return means the command said nothing.
    w.elaMsg.Caption = QString();
    click(w);
    EXPECT_TRUE(w.Enabled());
    EXPECT_EQ(w.MousePointer(), vbDefault);
    return w.elaMsg.Caption();
  }

  // The button on the document-list page, pressed.
  static void click(fmBVR640& w) {
    w.tabPage.CurrTab = 1;
    Press(w.cmdSendData);
  }

  // The upload is read straight from the server's folder on disk and not through FTP.
  QByteArray uploaded(const QString& name = kFile) const {
    return ReadBytes(testftp::Root() + "/" + sendDir + "/" + name);
  }
  bool onServer(const QString& name = kFile) const {
    return QFile::exists(testftp::Root() + "/" + sendDir + "/" + name);
  }
  // The section a file holds under a tag: its lines up to the next tag.
  static QStringList section(const QByteArray& file, const QString& tag) {
    const QStringList lines = ansi::decode(file).split("\r\n");
    QStringList out;
    // A missing tag makes indexOf return -1, so i starts at 0 and the loop never runs; a tag on
    // the first line starts it at 1. The whole line has to match, so TABLECSV_SIN does not find
    // TABLECSV_SIN_H.
    for (qsizetype i = lines.indexOf(tag) + 1; i > 0 && i < lines.size() && !lines[i].startsWith("TABLECSV_"); ++i)
      if (!lines[i].isEmpty()) out << lines[i];
    return out;
  }
  static QStringList tags(const QByteArray& file) {
    return ansi::decode(file).split("\r\n").filter(QRegularExpression("^TABLECSV_"));
  }
  // What the writer makes of a query, as one section's bytes.
  QByteArray csvOf(const QString& sql) {
    const QString scratch = program.root() + "/expected.csv";
    // The writer leaves an existing file alone when a query has no rows, so an old scratch file
    // would otherwise be returned as the answer. It lies outside the data folder, where it would
    // disturb the checks for leftovers.
    QFile::remove(scratch);
    auto rs = G.gConn->Execute(sql);
    EXPECT_TRUE(rs && SaveRST2CSV(*rs, scratch));
    return ReadBytes(scratch);
  }
  QStringList dataFolderFiles() const { return QDir(program.dat()).entryList({"VUR*"}, QDir::Files); }
  // Every file of the settings store, as bytes.
  QByteArray settingsBytes() const {
    QByteArray all;
    // The file names are mixed in with the contents, so a settings file added or renamed shows up
    // as a change too.
    for (const QString& f : QDir(settings.folder()).entryList(QDir::Files)) all += f.toUtf8() + ReadBytes(settings.folder() + "/" + f);
    return all;
  }

  QString sendDir;
  QString question;
};
BVR_ENGINES(Transfer);

TEST_P(Transfer, UploadsTheDaysSectionsAndLeavesNothingBehind) {
  BVR_REQUIRE_FTP();
  document("A01A240131-001", "S01");
  // The document and the issue of the day before must stay out of the upload.
  document("A01A240130-001", "S01", "2024/01/30");
  issue("O1");
  issue("O0", "2024/01/30");
  fmBVR640& w = window();
  ASSERT_TRUE(w.cmdSendData.Visible());

  // The file name and the question follow the day picked, in either calendar.
  for (const QString& calendar : {QStringLiteral("YYYY/MM/DD"), QStringLiteral("CC/MM/DD")}) {
    SCOPED_TRACE(calendar.toStdString());
    G.gsCalendar = calendar;
    // The upload of the first pass is removed, so the second has to produce its own.
    QFile::remove(testftp::Root() + "/" + sendDir + "/" + kFile);
    EXPECT_EQ(send(w), "成功上傳檔案");
    // The question shows the day in the chosen calendar: 2024 - 1911 = 113.
    EXPECT_EQ(question, calendar == "CC/MM/DD" ? "是否要上傳113/01/31的進貨資料" : "是否要上傳2024/01/31的進貨資料");
    const QString day = " Where SINDate = '2024/01/31 00:00:00'";
    // The queries compare with the stored form of the day, midnight included, whichever calendar
    // is shown. The first two sections are compared with the writer's own output, while the SOUT
    // section is spelled out and so checks the format independently.
    EXPECT_EQ(uploaded(), "TABLECSV_SIN\r\n" + csvOf("Select *  From SIN" + day) + "TABLECSV_SIN_H\r\n" +
                              csvOf("Select *  From SIN_H" + day) + "TABLECSV_SOUT\r\n" +
                              reported("SOUTNo,SOUTDate,DeptNo,VURNo,OutQty,Unit,OutPrice,OutAmt,Ltype,Remark,UserID,"
                                       "FileDate,UpdDate")
                                  .toLatin1() +
                              "\r\n" +
                              ansi::encode("'O1','2024/01/31 00:00:00','A01001','M001',2.5,'斤',25,62.5,'01','領料',"
                                           "'u1','2024/01/31 09:05:00',NULL\r\n"));
    EXPECT_EQ(section(uploaded(), "TABLECSV_SIN").size(), 3);  // header and the day's two lines
    EXPECT_TRUE(dataFolderFiles().isEmpty());
    // The command sends to the second host, yet the first host's setting must read as before
    // afterwards.
    EXPECT_EQ(GetSetting("VELTSend", "FTP", "FtpHostIP"), "192.0.2.1");
  }
  EXPECT_TRUE(prompts.boxes().isEmpty());
}

TEST_P(Transfer, ATableWithoutRowsHasNoSectionAndADayWithoutRowsUploadsNothing) {
  BVR_REQUIRE_FTP();
  fmBVR640& w = window();
  issue("O1");
  EXPECT_EQ(send(w), "成功上傳檔案");
  // Tables without rows leave no tag either, so the file begins directly with SOUT.
  EXPECT_TRUE(uploaded().startsWith("TABLECSV_SOUT\r\n"));
  EXPECT_EQ(tags(uploaded()), QStringList{"TABLECSV_SOUT"});

  // Nothing on the day; a stale file in the data folder of the work parameter goes.
  QFile::remove(testftp::Root() + "/" + sendDir + "/" + kFile);
  db->exec("DELETE FROM SOUT");
  QTemporaryDir local;
  // The window is already open, so this parameter has to be read when the command runs and not
  // when the window loads.
  setParam("LocalDAT", local.path());
  WriteBytes(local.filePath(kFile), "stale\r\n");
  EXPECT_EQ(send(w), "無資料可以上傳");
  // The old file goes although nothing replaces it; left there, it could be taken for the data of
  // this day.
  EXPECT_FALSE(QFile::exists(local.filePath(kFile)));
  EXPECT_TRUE(QDir(local.path()).isEmpty());
  EXPECT_FALSE(onServer());
}

TEST_P(Transfer, WorkParametersNarrowTheReceivingSectionsOnly) {
  BVR_REQUIRE_FTP();
  struct Case {
    const char* name;
    QString param;     // set to "Y"
    QString custApp;
    QStringList docs;  // number / supplier
    QString kept;      // the only text the receiving rows hold
    QString left;
  };
  // In the second case the letter after 001 decides: the number with B is kept and the one with A
  // is left out, under the edition YLMA.
  const Case cases[] = {
      {"only supplier 999", "NOBuyPrice", "", {"A01A240131-001/999", "A01A240131-002/100"}, "'999'", "'100'"},
      {"only accepted documents", "FixedPrice", "YLMA", {"001B240131-001/S01", "001A240131-002/S01"}, "'001B240131-001'",
       "'001A240131-002'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    db->exec("DELETE FROM SIN");
    db->exec("DELETE FROM SIN_H");
    db->exec("DELETE FROM SOUT");
    // Both parameters are switched off before one is switched on, so no case inherits the filter
    // of the one before.
    setParam("NOBuyPrice", "N");
    setParam("FixedPrice", "N");
    setParam(c.param, "Y");
    G.gvCustApp = c.custApp;
    for (const QString& d : c.docs) document(d.section(u'/', 0, 0), d.section(u'/', 1, 1));
    issue("O1");
    issue("O2");
    DestroyDefaultInstances();  // the window reads the parameters at its load
    fmBVR640& w = window();
    EXPECT_EQ(send(w), "成功上傳檔案");
    const QByteArray file = uploaded();
    for (const char* tag : {"TABLECSV_SIN", "TABLECSV_SIN_H"}) {
      SCOPED_TRACE(tag);
      // The first line is the header, which holds neither text. The assertion after it stops an
      // empty section from passing unnoticed.
      const QStringList rows = section(file, tag).mid(1);
      ASSERT_FALSE(rows.isEmpty());
      for (const QString& row : rows) {
        EXPECT_TRUE(row.contains(c.kept)) << qPrintable(row);
        EXPECT_FALSE(row.contains(c.left)) << qPrintable(row);
      }
    }
    // The header and both issues: the filters on receiving do not touch this section.
    EXPECT_EQ(section(file, "TABLECSV_SOUT").size(), 3);  // the whole day
  }
}

TEST_P(Transfer, TheSharedSettingsStayAndNoLocalFileIsLeftOnEveryWayOut) {
  BVR_REQUIRE_FTP();
  document("A01A240131-001", "S01");
  fmBVR640& w = window();
  struct Case {
    const char* name;
    std::function<void()> change;
    bool pick, confirm;
    QString bar;
  };
  // The last two cases also set a wrong password. Had the command gone on to log in, the bar would
  // show the login failure, so an empty bar proves that it stopped before that.
  const Case cases[] = {
      {"uploaded", [] {}, true, true, "成功上傳檔案"},
      {"wrong password", [] { ftp("FtpPassword", kPassword); }, true, true, "無法登入FTP"},
      {"missing send folder", [] { ftp("SendDir", "missing"); }, true, true, "無法CD到上傳目錄:missing"},
      {"read-only user",
       [] {
         ftp("FtpUserName", testftp::ReadOnlyUser());
         ftp("FtpPassword", testftp::ReadOnlyPassword());
       },
       true, true, "無法存取檔案"},
      {"no day picked", [] { ftp("FtpPassword", kPassword); }, false, false, ""},
      {"not confirmed", [] { ftp("FtpPassword", kPassword); }, true, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from working settings, because the changes of the one before stay in the
    // store.
    ftp("FtpUserName", testftp::User());
    ftp("FtpPassword", testftp::Password());
    ftp("SendDir", sendDir);
    c.change();
    // With the log removed, what is found afterwards belongs to this case alone.
    QFile::remove(G.gsLogFile);
    EXPECT_EQ(send(w, c.pick, c.confirm), c.bar);
    EXPECT_EQ(GetSetting("VELTSend", "FTP", "FtpHostIP"), "192.0.2.1");
    EXPECT_TRUE(dataFolderFiles().isEmpty());
    // The three failures share this opening word and have to end the log with the same text as the
    // bar. The other ways out must not create a log at all.
    if (c.bar.startsWith("無法"))
      EXPECT_TRUE(ansi::decode(ReadBytes(G.gsLogFile)).endsWith("=> " + c.bar + "\r\n"));
    else
      EXPECT_FALSE(QFile::exists(G.gsLogFile));
    EXPECT_FALSE(ReadBytes(G.gsLogFile).contains(kPassword.toLatin1()));
    EXPECT_FALSE(ReadBytes(G.gsErrFile).contains(kPassword.toLatin1()));
  }
  EXPECT_TRUE(prompts.boxes().isEmpty());
}

TEST_P(Transfer, MissingSettingsStopTheCommandBeforeItChangesAnything) {
  // Needs no FTP server: nothing is sent.
  ftp("FtpHostIP", "192.0.2.1");
  // SetUp leaves these settings out when there is no server, so they are given here.
  ftp("HostIP2", "127.0.0.1");
  document("A01A240131-001", "S01");
  fmBVR640& w = window();
  struct Case {
    QString deptNo;
    QString hostIP2;
    QString notice;
  };
  // The number becomes part of a file name, so path separators, a drive colon, dots alone and line
  // breaks are refused. The last case has a valid number, which lets the check reach the missing
  // second host.
  const Case cases[] = {
      {"", "127.0.0.1", "未設定DefDeptNo參數"},
      {"../001", "127.0.0.1", "DefDeptNo參數不正確"},
      {"00/1", "127.0.0.1", "DefDeptNo參數不正確"},
      {"C:001", "127.0.0.1", "DefDeptNo參數不正確"},
      {"..", "127.0.0.1", "DefDeptNo參數不正確"},
      {"001\r\nDELE x", "127.0.0.1", "DefDeptNo參數不正確"},
      {"001", "", "第二台FTP未設定"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.notice.toStdString() + " " + c.deptNo.toStdString());
    setParam("DefDeptNo", QString(c.deptNo).replace("'", "''"));
    ftp("HostIP2", c.hostIP2);
    // The snapshot is taken after the test's own settings are written, so a difference can only
    // come from the command.
    const QByteArray before = settingsBytes();
    ModalDriver driver;
    QString shown;
    driver.OnForm("frmSure", [&](Form& f) {
      auto& sure = static_cast<frmSure&>(f);
      shown = sure.elaMsg.Caption();
      EXPECT_EQ(sure.Caption(), "訊息視窗");
      EXPECT_FALSE(sure.cmdCancel.Visible());
      EXPECT_EQ(sure.cmdOK.Caption(), "確定");
      Press(sure.cmdOK);
    });
    click(w);
    EXPECT_EQ(shown, c.notice);
    // The notice is the single window opened, which shows that the settings are checked before a
    // day is asked for.
    EXPECT_EQ(driver.Opened(), QStringList{"frmSure"});  // no calendar
    EXPECT_EQ(settingsBytes(), before);
    EXPECT_TRUE(QDir(program.dat()).entryList(QDir::Files | QDir::NoDotAndDotDot).filter("VUR").isEmpty());
  }
}

TEST_P(Transfer, ASectionThatFailsUploadsNothing) {
  BVR_REQUIRE_FTP();
  document("A01A240131-001", "S01");
  issue("O1");
  fmBVR640& w = window();
  db->exec("DROP TABLE SIN_H");  // the SIN section has rows, the next query fails
  EXPECT_EQ(send(w), "進貨資料轉出失敗");
  EXPECT_EQ(reports("GenSINFile"), 1);
  // The SIN section was already written when the next query failed, so the half-made file has to
  // be removed as well.
  EXPECT_TRUE(QDir(program.dat()).entryList(QDir::Files).filter("VUR").isEmpty());
  EXPECT_FALSE(onServer());
}

TEST_P(Transfer, ADepartmentNarrowsEverySectionAsTypedText) {
  document("A01A240131-001", "S01");
  issue("O1");
  fmBVR640& w = window();
  const QString folder = program.dat() + "/";
  struct Case {
    std::optional<QString> department;
    QStringList tags;
  };
  // The department matches as a leading text: A01 finds the issue of A01001. As a LIKE pattern A0_
  // would find it too, so the empty result shows that the underscore is taken literally.
  const Case cases[] = {
      {std::nullopt, {"TABLECSV_SIN", "TABLECSV_SIN_H", "TABLECSV_SOUT"}},
      {QString("A01"), {"TABLECSV_SIN", "TABLECSV_SIN_H", "TABLECSV_SOUT"}},
      {QString("A0_"), {}},  // a wildcard typed is a character, not a pattern
      {QString("A01%1"), {}},
      {QString("A02"), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.department.value_or("none").toStdString());
    // A day without matching rows still counts as success, so the return value does not tell
    // whether a file exists. The third case also finds the file of the second and has to remove
    // it.
    EXPECT_TRUE(fmBVR640Probe::genSINFile(w, folder, kFile, "2024/01/31", c.department));
    EXPECT_EQ(tags(ReadBytes(folder + kFile)), c.tags);
    EXPECT_EQ(QFile::exists(folder + kFile), !c.tags.isEmpty());
  }
  // Nothing to go by: nothing done.
  WriteBytes(folder + kFile, "kept\r\n");
  // An empty day or folder is refused before the old file is cleared, unlike a run that finds no
  // rows.
  EXPECT_FALSE(fmBVR640Probe::genSINFile(w, folder, kFile, ""));
  EXPECT_FALSE(fmBVR640Probe::genSINFile(w, "", kFile, "2024/01/31"));
  EXPECT_EQ(ReadBytes(folder + kFile), "kept\r\n");
  EXPECT_TRUE(prompts.boxes().isEmpty());
}

// A remark the code page lacks a character of is uploaded with '?' and told
// once; such a code uploads nothing.
TEST_P(Transfer, CharactersTheCodePageLacks) {
  BVR_REQUIRE_FTP();
  document("A01A240131-001", "S01");
  issue("O1");
  db->exec("UPDATE SOUT SET Remark = '𥚃飯'");
  fmBVR640& w = window();
  EXPECT_EQ(send(w), "成功上傳檔案");
  // Index 1 is the first row after the header; value() gives an empty text instead of failing when
  // the section is missing.
  EXPECT_TRUE(section(uploaded(), "TABLECSV_SOUT").value(1).contains("'?飯'"));
  ASSERT_EQ(prompts.boxes().size(), 1);
  EXPECT_TRUE(prompts.boxPrompts()[0].contains("已寫成「?」：出貨明細 O1 M001，共 1 筆"))
      << qPrintable(prompts.boxPrompts()[0]);

  // The first upload has to go, or the check at the end would find it.
  QFile::remove(testftp::Root() + "/" + sendDir + "/" + kFile);
  // VURNo is a code that identifies a material, so a '?' in it would point to another one or to
  // none; a remark stays usable. One such line stops the whole file, and the box names the
  // document, the item and the column.
  db->exec("UPDATE SIN SET VURNo = '𥚃飯' WHERE ItemNo = 2");
  prompts.clear();
  EXPECT_EQ(send(w), "進貨資料轉出失敗");
  ASSERT_EQ(prompts.boxes().size(), 1);
  EXPECT_TRUE(prompts.boxPrompts()[0].contains("進貨明細 A01A240131-001 2 的" + reported("VURNo") + "「𥚃飯」"))
      << qPrintable(prompts.boxPrompts()[0]);
  EXPECT_FALSE(onServer());
  EXPECT_TRUE(dataFolderFiles().isEmpty());
}

// The transfer file is made as the other exports are, and what a killed
// transfer left beside it goes.
TEST_P(Transfer, TheFileIsMadeAsTheOtherExportsAre) {
  document("A01A240131-001", "S01");
  fmBVR640& w = window();
  const QString folder = program.dat() + "/";
  ASSERT_TRUE(QDir().mkpath(folder));
  // The leftover bears the name of the transfer file with a temporary ending. The folder listing
  // at the end shows that the next run cleared it.
  WriteBytes(folder + kFile + ".bvrtmp-k1LLed", "half a file");
  ASSERT_TRUE(fmBVR640Probe::genSINFile(w, folder, kFile, "2024/01/31"));
  ASSERT_TRUE(WriteExportFile(folder + "VURMatList.txt", QStringList{"StoreID"}));
  // The file from the general export writer serves as the measure, so no fixed permissions are
  // assumed.
  EXPECT_EQ(QFileInfo(folder + kFile).permissions(), QFileInfo(folder + "VURMatList.txt").permissions());
  EXPECT_EQ(QDir(folder).entryList(QDir::Files, QDir::Name), QStringList({kFile, "VURMatList.txt"}));
}

// A closing slash is added only where it is missing. A LocalDAT of blanks is not empty, so it
// still wins over /d/ and then leads to the built-in folder; a blank setting ends there too.
TEST(TransferDataFolder, WorkParameterThenSettingThenTheBuiltInFolder) {
  TempProgramFolder program;
  const QString builtIn = program.dat() + "/";
  const struct {
    QString localDAT, dataDir, folder;
  } cases[] = {
      {"/x", "/d/", "/x/"},
      {"/x/", "", "/x/"},
      {"", "/d/", "/d/"},
      {"", "/d", "/d/"},
      {"", "   ", builtIn},
      {"", "", builtIn},
      {"  ", "/d/", builtIn},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TransferDataFolder(c.localDAT, c.dataDir), c.folder) << qPrintable(c.localDAT + "|" + c.dataDir);
}

}  // namespace
