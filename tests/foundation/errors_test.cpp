// Error reports, the error file and the program log: the bytes written, the
// boxes shown, and appends that never mix.
#include <gtest/gtest.h>

#include <QDir>
#include <QThread>
#include <vector>

#include "foundation/errors.h"
#include "foundation_testing.h"
#include "platform/err.h"
#include "platform/forms_screen.h"
#include "platform/system.h"

namespace {

// The fixed texts of the error block in CP950, written out so the test does
// not lean on the program's own converter.
const QByteArray kStamp("**\xb0\x4f\xbf\xfd\xae\xc9\xb6\xa1 - ");       // **記錄時間 -
const QByteArray kProc("\xb3\x42\xb2\x7a\xb5\x7b\xa7\xc7: (");           // 處理程序: (
const QByteArray kCode("\xb0\xf5\xa6\xe6\xbf\xf9\xbb\x7e, \xa5\x4e\xbd\x58: ");  // 執行錯誤, 代碼:
const QByteArray kMsg("\xb0\x54\xae\xa7: ");                              // 訊息:
const QByteArray kAsk("  \xac\x4f\xa7\x5f\xad\x6e\xc4\x7e\xc4\xf2\xb0\xf5\xa6\xe6\xa7\x40\xb7\x7e?");  // 是否要繼續執行作業?

// Builds the bytes that one reported error must leave in the error file. The description stands on
// its own line, five spaces in, and an empty line closes the block. An empty name therefore gives
// "()", and an empty description leaves just the five spaces.
QByteArray block(const QByteArray& stamp, const QByteArray& name, const QByteArray& number, const QByteArray& desc) {
  return kStamp + stamp + " \r\n" + kProc + name + ")\r\n" + kCode + number + "\r\n" + kMsg + "\r\n" + "     " + desc +
         "\r\n\r\n";
}

class ErrorReports : public FoundationTest {};

TEST_F(ErrorReports, ReportWritesTheBlockAndShowsItsBody) {
  // Raise just fills the error object here and the test runs on; the reporter takes the number and
  // description from it.
  vb::Err().Raise(-2147217900, QStringLiteral("找不到資料表 SIN_H"));
  // Set beforehand so that the default pointer found below must come from ErrReport.
  Screen.MousePointer = vbHourglass;
  ErrReport(QStringLiteral("basADODB_getXXNo"));

  // The description is spelled in CP950 bytes as well, since the error file holds that code page
  // while the box gets the Unicode text.
  const QByteArray expected = block("24/03/15, 10:30:00", "basADODB_getXXNo", "-2147217900",
                                    "\xa7\xe4\xa4\xa3\xa8\xec\xb8\xea\xae\xc6\xaa\xed SIN_H");
  EXPECT_EQ(errBytes(), expected);
  ASSERT_EQ(prompts.boxes().size(), 1);
  EXPECT_EQ(prompts.boxes()[0].prompt,
            QStringLiteral("處理程序: (basADODB_getXXNo)\r\n執行錯誤, 代碼: -2147217900\r\n訊息: \r\n"
                           "     找不到資料表 SIN_H\r\n\r\n"));
  EXPECT_EQ(prompts.boxes()[0].buttons, vbExclamation | vbOKOnly);
  EXPECT_EQ(prompts.boxes()[0].title, sys::AppTitle());
  EXPECT_EQ(prompts.beeps(), 1);
  EXPECT_EQ(Screen.MousePointer(), vbDefault);
  // The caller's trap still sees its error.
  EXPECT_EQ(vb::Err().Number, -2147217900);
}

TEST_F(ErrorReports, BlocksFollowEachOtherAndEmptyPartsStayEmpty) {
  vb::Err().Raise(5, QStringLiteral("Invalid procedure call or argument"));
  ErrLog(QStringLiteral("LocalMsg"));
  // 3661 seconds are 1 h 1 min 1 s, so the second stamp must read 11:31:01 after 10:30:00.
  clock.advance(3661);
  vb::Err().Raise(0, QString());
  ErrLog(QString());
  EXPECT_EQ(errBytes(), block("24/03/15, 10:30:00", "LocalMsg", "5", "Invalid procedure call or argument") +
                            block("24/03/15, 11:31:01", "", "0", ""));
  // The log-only reporter neither beeps nor shows anything.
  EXPECT_TRUE(prompts.boxes().isEmpty());
  EXPECT_EQ(prompts.beeps(), 0);
}

TEST_F(ErrorReports, LogOnlyLeavesTheMousePointer) {
  Screen.MousePointer = vbHourglass;
  vb::Err().Raise(3021, QStringLiteral("No current record"));
  ErrLog(QStringLiteral("getParamValue"));
  EXPECT_EQ(Screen.MousePointer(), vbHourglass);
  // Screen is global and ErrLog has left the hourglass on, so the test itself puts the pointer
  // back.
  Screen.MousePointer = vbDefault;
}

TEST_F(ErrorReports, AskReturnsTheAnswer) {
  vb::Err().Raise(482, QStringLiteral("Printer error"));
  prompts.answerBox(vbNo);
  prompts.answerBox(vbYes);
  EXPECT_EQ(ErrReportAsk(QStringLiteral("frmPrint_NewPage")), vbNo);
  EXPECT_EQ(ErrReportAsk(QStringLiteral("frmPrint_NewPage")), vbYes);
  ASSERT_EQ(prompts.boxes().size(), 2);
  EXPECT_EQ(prompts.boxes()[0].prompt, QStringLiteral("處理程序: (frmPrint_NewPage)\r\n執行錯誤, 代碼: 482\r\n訊息: \r\n"
                                                      "     Printer error\r\n\r\n  是否要繼續執行作業?"));
  EXPECT_EQ(prompts.boxes()[0].buttons, vbExclamation | vbYesNo);
  EXPECT_EQ(prompts.beeps(), 2);
  // The question is not written to the file.
  const QByteArray one = block("24/03/15, 10:30:00", "frmPrint_NewPage", "482", "Printer error");
  EXPECT_EQ(errBytes(), one + one);
  EXPECT_FALSE(errBytes().contains(kAsk));
}

TEST_F(ErrorReports, WithoutTheLogFolderTheBoxStillComesAndNothingIsWritten) {
  // The log and the error file both lie in this folder, so without it the appends below have to
  // fail.
  ASSERT_TRUE(QDir(program.log()).removeRecursively());
  vb::Err().Raise(3709, QStringLiteral("The connection cannot be used"));
  ErrReport(QStringLiteral("FGLoad"));
  ASSERT_EQ(prompts.boxes().size(), 1);
  EXPECT_TRUE(prompts.boxes()[0].prompt.contains(u"3709"));
  // The failed write to the error file must not replace the error being reported, which the caller
  // may still examine.
  EXPECT_EQ(vb::Err().Number, 3709);

  WriteLog(QStringLiteral("入庫單已新增"));
  EXPECT_EQ(prompts.boxes().size(), 1);
  EXPECT_FALSE(QDir(program.log()).exists());
}

TEST_F(ErrorReports, LogLinesAreStampedAndWrittenAsGiven) {
  WriteLog(QStringLiteral("更新VUR-新增欄位:(InTAX)"));
  clock.advance(1);
  // A line break inside the text is kept and gets no stamp of its own: one call gives one stamp
  // and one closing CR LF.
  WriteLog(QStringLiteral("two\r\nlines"));
  const QString other = program.log() + QStringLiteral("/OTHER.LOG");
  WriteLog(QStringLiteral("x"), other);
  EXPECT_EQ(logBytes(), QByteArray("2024-03-15 10:30:00 => \xa7\xf3\xb7\x73VUR-\xb7\x73\xbc\x57\xc4\xe6\xa6\xec:(InTAX)\r\n"
                                   "2024-03-15 10:30:01 => two\r\nlines\r\n"));
  EXPECT_EQ(ReadBytes(other), QByteArray("2024-03-15 10:30:01 => x\r\n"));
  EXPECT_TRUE(errBytes().isEmpty());
}

TEST_F(ErrorReports, ALostLogLineIsAnErrorFileEntryWithoutBox) {
  // Just the target folder is missing here. The LOG folder exists, so the failure, 76 for a path
  // not found, can be recorded in the error file.
  WriteLog(QStringLiteral("x"), program.root() + QStringLiteral("/NOFOLDER/A.LOG"));
  const QString err = QString::fromLatin1(errBytes());
  EXPECT_TRUE(errBytes().contains(kProc + "WriteLog)\r\n" + kCode + "76\r\n")) << err.toStdString();
  EXPECT_TRUE(prompts.boxes().isEmpty());
  EXPECT_EQ(prompts.beeps(), 0);
}

TEST_F(ErrorReports, TextLinesAreAppendedPlainAndAFailureIsReported) {
  const QString file = program.root() + QStringLiteral("/export.txt");
  WriteTEXT(QStringLiteral("S01,高麗菜,25"), file);
  WriteTEXT(QString(), file);
  EXPECT_EQ(ReadBytes(file), QByteArray("S01,\xb0\xaa\xc4\x52\xb5\xe6,25\r\n\r\n"));

  WriteTEXT(QStringLiteral("lost"), program.root() + QStringLiteral("/NOFOLDER/x.txt"));
  ASSERT_EQ(prompts.boxes().size(), 1);
  EXPECT_TRUE(prompts.boxes()[0].prompt.startsWith(u"處理程序: (WriteTEXT)\r\n執行錯誤, 代碼: 76\r\n"));
  EXPECT_TRUE(errBytes().contains(kProc + "WriteTEXT)"));
}

TEST_F(ErrorReports, AFolderIsNoFileToAppendTo) {
  EXPECT_FALSE(AppendBytes(program.log(), "x"));
  EXPECT_NE(vb::Err().Number, 0);
  // This second failure must set its own number, 52 for a bad file name, over the one left by the
  // call above.
  EXPECT_FALSE(AppendBytes(QString(), "x"));
  EXPECT_EQ(vb::Err().Number, 52);
}

// Writers that append at the same moment (threads here, programs in use)
// each land whole: no block is split by another.
TEST_F(ErrorReports, ConcurrentAppendsNeverInterleave) {
  const QString file = program.log() + QStringLiteral("/shared.LOG");
  constexpr int kWriters = 4;
  constexpr int kBlocks = 200;
  std::vector<QThread*> threads;
  for (int w = 0; w < kWriters; ++w) {
    threads.push_back(QThread::create([file, w] {
      for (int i = 0; i < kBlocks; ++i) {
        // Each writer has its own digit and letter, so a piece of another writer's block inside
        // this one would show.
        QByteArray line = QByteArray::number(w) + ':' + QByteArray(3000, char('a' + w)) + "\r\n";
        AppendBytes(file, line);
      }
    }));
    threads.back()->start();
  }
  for (QThread* t : threads) {
    // A QThread must have finished before it is deleted, and the writers must be done before the
    // file is read.
    t->wait();
    delete t;
  }
  const QList<QByteArray> lines = ReadBytes(file).split('\n');
  // 4 x 200 blocks each end in LF, so the split gives 801 parts. The test stops here on a mismatch
  // because the loop below indexes by this count.
  ASSERT_EQ(lines.size(), kWriters * kBlocks + 1);  // the last one is empty
  std::vector<int> perWriter(kWriters, 0);
  for (int i = 0; i < kWriters * kBlocks; ++i) {
    const QByteArray& l = lines[i];
    // One digit, the colon, 3000 letters and the CR that the split at LF leaves behind make 3003.
    ASSERT_EQ(l.size(), 3003) << "line " << i;
    // Reads a single digit, so kWriters may not exceed 10; the range check below guards the index
    // into perWriter.
    const int w = l[0] - '0';
    ASSERT_TRUE(w >= 0 && w < kWriters);
    EXPECT_EQ(l.mid(2, 3000), QByteArray(3000, char('a' + w)));
    ++perWriter[w];
  }
  for (int n : perWriter) EXPECT_EQ(n, kBlocks);
}

}  // namespace
