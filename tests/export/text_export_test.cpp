// The shown document's text export, driven on the window: the ten fields
// read back byte for byte in the code page, the chosen names, the ways it
// ends without a file, and a material lookup that fails.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "dialogs/frmSure.h"
#include "foundation/foundation_testing.h"  // ReadBytes
#include "platform/text.h"
#include "receiving/document_fixture.h"

namespace {

const QString kDone = QStringLiteral("轉檔完成");

class TextExport : public DocumentTest {
 protected:
  void SetUp() override {
    DocumentTest::SetUp();
    db->exec("INSERT INTO VUR (VURNo, VURNo_S, VURName, Unit, VURFlag) VALUES ('M01', 'S01', '牛肉', 'KG', 'Y')");
  }

  static Doc document() {
    Doc d;
    d.sinNo = "001A240105-001";
    d.sinDate = "2024/01/05";
    d.deptNo = "0012";
    d.lines = {Line(1, "M01", "12.50", "100.00", "1250.00")};
    return d;
  }

  // d stored and shown (its date as the list shows it), in browse mode.
  fmBVR640& show(const Doc& d, const QString& shownDate = QString()) {
    store(d);
    fmBVR640& w = window();
    w.fgList.Rows = 1;
    QStringList row = listRow(d);
    if (!shownDate.isEmpty()) row[1] = shownDate;
    w.fgList.AddItem(row);
    w.fgList.Row = 1;
    w.SetBrowseMode();
    w.DataDisp();
    w.tabPage.CurrTab = 0;  // the button is on the document's page
    EXPECT_EQ(w.txtSInNo.Text(), d.sinNo);
    return w;
  }

  // The export with the dialog answered by path; the closing box expected or not.
  void exportTo(fmBVR640& w, const QString& path, bool done = true) {
    prompts.answerOpenFile(path);
    if (done)
      driver.OnForm("frmSure", [](Form& f) {
        auto& sure = static_cast<frmSure&>(f);
        EXPECT_EQ(sure.elaMsg.Caption(), kDone);
        EXPECT_EQ(sure.Caption(), "訊息視窗");
        EXPECT_EQ(sure.cmdOK.Caption(), "確定");
        EXPECT_FALSE(sure.cmdCancel.Visible());
        Press(sure.cmdOK);
      });
    Press(w.cmdExportCSV1);
    EXPECT_TRUE(w.Enabled());
    EXPECT_EQ(w.MousePointer(), vbDefault);
  }

  static QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
  }
  // The files of a folder, leftovers of a temporary file included.
  static QStringList filesIn(const QString& folder) {
    QStringList names = QDir(folder).entryList(QDir::Files);
    names.sort(Qt::CaseSensitive);
    return names;
  }

  QTemporaryDir out;
  ModalDriver driver;
};
BVR_ENGINES(TextExport);

TEST_P(TextExport, WritesTheLinesAsTenFieldsInEitherCalendar) {
  struct Case {
    const char* calendar;
    const char* shown;
  };
  for (const Case& c : {Case{"YYYY/MM/DD", "2024/01/05"}, Case{"CC/MM/DD", "113/01/05"}}) {
    SCOPED_TRACE(c.calendar);
    DestroyDefaultInstances();
    db->exec("DELETE FROM SIN");
    db->exec("DELETE FROM SIN_H");
    G.gsCalendar = c.calendar;
    fmBVR640& w = show(document(), c.shown);
    ASSERT_EQ(w.txtSInDate.Text(), c.shown);
    const QString path = out.filePath("lines.txt");
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("an older export\r\nwith two lines\r\n");
    old.close();
    prompts.clear();

    exportTo(w, path);
    EXPECT_EQ(bytesOf(path), QByteArray("001A240105-001,20240105,0012,1,S01,\xa4\xfb\xa6\xd7,KG,12.5,100,1250\r\n"));
    ASSERT_EQ(prompts.fileDialogs().size(), 1);
    const auto& asked = prompts.fileDialogs()[0];
    EXPECT_EQ(asked.kind, ScriptedPrompter::DialogKind::Open);
    EXPECT_EQ(asked.request.initDir, sys::AppPath());
    EXPECT_EQ(asked.request.filter, "文字檔案(*.txt)|*.txt");
    EXPECT_TRUE(prompts.boxes().isEmpty());  // the old file went without a question
    EXPECT_EQ(filesIn(out.path()), QStringList({"lines.txt"}));
    EXPECT_EQ(w.elaMsg.Caption(), "");
  }
}

TEST_P(TextExport, MissingMaterialsAndTheTaxLineKeepTheirLines) {
  Doc d = document();
  d.lines = {Line(1, "M01", "3.00", "-2.5", "-7.5"), Line(2, "M99", "1", "0.125", "0.13"),
             Line(3, "TAX", "1", "45", "45", "", "N", "")};
  fmBVR640& w = show(d);
  const QString path = out.filePath("lines.txt");
  exportTo(w, path);
  EXPECT_EQ(bytesOf(path), QByteArray("001A240105-001,20240105,0012,1,S01,\xa4\xfb\xa6\xd7,KG,3,-2.5,-7.5\r\n"
                                      "001A240105-001,20240105,0012,2,,,,1,0.125,0.13\r\n"
                                      "001A240105-001,20240105,0012,3,,,,1,45,45\r\n"));
}

TEST_P(TextExport, TxtIsAddedOnlyWhereTheNameHasItNowhere) {
  fmBVR640& w = show(document());
  ASSERT_TRUE(QDir(out.path()).mkpath("out"));
  ASSERT_TRUE(QDir(out.path()).mkpath("my.txt"));
  const std::pair<QString, QString> cases[] = {
      {"out/lines", "out/lines.txt"},
      {"out/LINES.TXT", "out/LINES.TXT"},
      {"my.txt/lines", "my.txt/lines"},
      {QString("out/tail") + QChar(0) + QChar(0) + "  ", "out/tail.txt"},  // cut at the first NUL
      {"out/blanks  ", "out/blanks.txt"},
  };
  for (const auto& [answer, written] : cases) {
    SCOPED_TRACE(written.toStdString());
    exportTo(w, out.filePath(answer));
    EXPECT_TRUE(QFile::exists(out.filePath(written)));
  }
  EXPECT_EQ(filesIn(out.filePath("out")), QStringList({"LINES.TXT", "blanks.txt", "lines.txt", "tail.txt"}));
}

TEST_P(TextExport, EndsWithoutAFileWhenThereIsNothingToWrite) {
  Doc d = document();
  fmBVR640& w = show(d);
  const QString path = out.filePath("lines.txt");

  // Cancel: a word on the bar.
  exportTo(w, "", false);
  EXPECT_EQ(w.elaMsg.Caption(), "沒有檔名或取消轉出文字檔..");
  EXPECT_EQ(prompts.fileDialogs().size(), 1);

  // A document without lines: the old file is gone and nothing is said.
  QFile old(path);
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  old.write("old");
  old.close();
  db->exec("DELETE FROM SIN");
  exportTo(w, path, false);
  EXPECT_FALSE(QFile::exists(path));
  EXPECT_TRUE(prompts.boxes().isEmpty());
  EXPECT_EQ(prompts.fileDialogs().size(), 2);

  // Only the list's header row: not even the dialog.
  w.fgList.Rows = 1;
  prompts.answerOpenFile(path);
  Press(w.cmdExportCSV1);
  EXPECT_EQ(prompts.fileDialogs().size(), 2);
  EXPECT_EQ(prompts.unusedAnswers(), 1);
}

TEST_P(TextExport, AFailedMaterialLookupLeavesNoFile) {
  Doc d = document();
  d.lines << Line(2, "M01", "1", "1", "1");
  fmBVR640& w = show(d);
  db->exec("DROP TABLE VUR");
  const QString path = out.filePath("lines.txt");
  exportTo(w, path, false);
  EXPECT_FALSE(QFile::exists(path));
  EXPECT_TRUE(filesIn(out.path()).isEmpty());
  EXPECT_EQ(reports("fmBVR640_GetVURDscp"), 1);  // once: the export stopped there
  EXPECT_EQ(prompts.boxes().size(), 1);
}

// A name the code page lacks a character of is written with '?' and its lines
// are told once, in a box and in the log; such a code refuses the export and
// the old file stays.
TEST_P(TextExport, CharactersTheCodePageLacks) {
  db->exec("UPDATE VUR SET VURName = '𥚃飯' WHERE VURNo = 'M01'");
  Doc d = document();
  d.lines << Line(2, "M01", "1", "1", "1");
  fmBVR640& w = show(d);
  const QString path = out.filePath("lines.txt");
  exportTo(w, path);
  const QByteArray written("001A240105-001,20240105,0012,1,S01,?\xb6\xba,KG,12.5,100,1250\r\n"
                           "001A240105-001,20240105,0012,2,S01,?\xb6\xba,KG,1,1,1\r\n");
  EXPECT_EQ(bytesOf(path), written);
  ASSERT_EQ(prompts.boxes().size(), 1);
  const QString told = prompts.boxPrompts()[0];
  EXPECT_TRUE(told.contains("已寫成「?」：進貨單號 001A240105-001 序號 1、進貨單號 001A240105-001 序號 2，共 2 筆"))
      << qPrintable(told);
  EXPECT_TRUE(told.contains(path));
  EXPECT_TRUE(ansi::decode(ReadBytes(G.gsLogFile)).contains("序號 2，共 2 筆")) << qPrintable(G.gsLogFile);

  db->exec("UPDATE VUR SET VURNo_S = '𥚃飯' WHERE VURNo = 'M01'");
  prompts.clear();
  exportTo(w, path, false);
  EXPECT_EQ(bytesOf(path), written);
  ASSERT_EQ(prompts.boxes().size(), 1);
  EXPECT_TRUE(prompts.boxPrompts()[0].contains("進貨單號 001A240105-001 序號 1 的廠商料號「𥚃飯」"))
      << qPrintable(prompts.boxPrompts()[0]);
  EXPECT_EQ(filesIn(out.path()), QStringList({"lines.txt"}));
}

TEST_P(TextExport, AFileThatCannotBeWrittenIsReported) {
  fmBVR640& w = show(document());
  exportTo(w, out.filePath("missing/lines.txt"), false);
  EXPECT_EQ(reports("fmBVR640_cmdExportCSV1_Click"), 1);
  EXPECT_EQ(prompts.boxes().size(), 1);
  EXPECT_TRUE(filesIn(out.path()).isEmpty());
}

}  // namespace
