// The partner order file, driven on the window: the supplier and day picked,
// the save dialog and the overwrite question answered, the 89-byte records
// read back byte for byte; the lines it refuses and the ways it ends
// without writing. The field builders as a table of byte results.
#include <QDir>
#include <QFile>
#include <functional>

#include "dialogs/frmPickF2.h"
#include "dialogs/frmSure.h"
#include "export/partner_file.h"
#include "foundation/literals.h"
#include "platform/text.h"
#include "receiving/document_fixture.h"

namespace {

// 牛肉豬雞 in the code page.
const QByteArray kMeats("\xa4\xfb\xa6\xd7\xbd\xde\xc2\xfb");

// Checks the fixed-width partner order file from its field builders up to the whole export
// command. The window tests store document lines, queue the answers to the supplier list,
// calendar, save dialog and message boxes, and then press the export button, which runs through
// all of them in that order. The file is read back as a header, one record per exported line and a
// trailer with the count. Other tests make the export stop or refuse and check that an existing
// file keeps its bytes and no stray file appears.
TEST(FieldBuilders, FitAValueIntoExactlyItsBytes) {
  struct Case {
    const char* name;
    std::function<QByteArray(const QVariant&, int)> pad;
    QVariant value;
    int n;
    QByteArray bytes;
  };
  // Widths count bytes of the code page, where 牛肉 takes four, so width 6 leaves two blanks. "a牛"
  // takes three: width 2 would keep half of 牛, and a blank stands in that place.
  const Case cases[] = {
      {"right", PadRightB, "ab", 5, "ab   "},
      {"left", PadLeftB, "ab", 5, "   ab"},
      {"zero", PadZeroB, "7", 4, "0007"},
      {"zero, a number", PadZeroB, 12, 7, "0000012"},
      {"right, cut", PadRightB, "abcdef", 3, "abc"},
      {"left, cut keeps the first bytes", PadLeftB, "abcdef", 3, "abc"},
      {"zero, cut keeps the first bytes", PadZeroB, "12345", 3, "123"},
      {"zero, null", PadZeroB, QVariant::fromValue(nullptr), 3, "000"},
      {"left, null", PadLeftB, QVariant::fromValue(nullptr), 2, "  "},
      {"right, double-byte exactly", PadRightB, QString("牛肉豬雞"), 8, kMeats},
      {"left, double-byte with room", PadLeftB, QString("牛肉"), 6, "  \xa4\xfb\xa6\xd7"},
      {"right, a split character leaves a blank", PadRightB, QString("a牛"), 2, "a "},
      {"left, a split character leaves a blank", PadLeftB, QString("a牛"), 2, "a "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.pad(c.value, c.n), c.bytes);
  }
}

// Fixture for the export command on each engine. Its helpers queue answers on the driver or the
// prompter and return at once; the answers are used up while the button press runs, so they have
// to be queued before it and in the order the command asks.
class PartnerFile : public DocumentTest {
 protected:
  void SetUp() override {
    DocumentTest::SetUp();
    // The fixed time shows up in the file: 20240105 in the suggested name, and 20240105090807 in
    // the header record.
    clock.set(QDateTime(QDate(2024, 1, 5), QTime(9, 8, 7)));
    setPref("VELT", "checkExportQRV", "Y");
    setPref("VELT", "QRVPartyCode1", "P1");
    setPref("VELT", "QRVPartyCode2", "P2");
    db->exec("INSERT INTO VUR (VURNo, VURName, VURFlag, MinBuy) VALUES ('M25', '半箱', 'Y', 2.5)");
    ASSERT_TRUE(QDir().mkpath(program.dat()));
    path = program.dat() + "/QRV_QRV.20240105.TXT";
  }

  // Supplier S01's document of the day at department 0012, first stored the day before.
  void storeLines(const QList<DocLine>& lines, const QString& sinNo = "001A240105-001") {
    Doc d;
    d.sinNo = sinNo;
    d.sinDate = "2024/01/05";
    d.deptNo = "0012";
    d.suppNo = "S01";
    d.lines = lines;
    store(d);
    // Moves the stored date back a day, so that 20240104 in a detail record can be told from the
    // document's own date, 20240105.
    db->exec("UPDATE SIN SET FileDate = " + QuotDate(QDateTime(QDate(2024, 1, 4), QTime(16, 30, 0))));
  }

  // The supplier picked from the list (empty: the picker cancelled).
  void pickSupplier(const QString& code) {
    // The code is captured by value because the callback runs later, inside the button press, when
    // the caller's argument may be gone.
    driver.OnForm("frmPickF2", [code](Form& f) {
      auto& p = static_cast<frmPickF2&>(f);
      EXPECT_EQ(p.fgCode.TextMatrix(0, 0), "代碼");
      EXPECT_EQ(p.fgCode.TextMatrix(0, 1), "廠商名稱");
      // Row 0 holds the headings. An empty code skips the loop and cancels; a code not in the list
      // fails the test but still cancels, so the modal form closes.
      for (int r = 1; !code.isEmpty() && r < p.fgCode.Rows(); ++r)
        if (p.fgCode.TextMatrix(r, 0) == code) return ClickCell(p.fgCode, r, 0);
      EXPECT_TRUE(code.isEmpty()) << "not listed: " << code.toStdString();
      ClickOn(p.cmdCancel);
    });
  }
  // The calendar: today's day picked, or closed without a pick.
  void pickDay(bool pick = true) {
    driver.OnForm("frmFgDate", [pick](Form& f) { PressKey(f, pick ? Qt::Key_Return : Qt::Key_Escape); });
  }
  // The next box: its text noted (and whether it offered OK alone), then OK or Cancel.
  void answerBox(QString* text, bool ok = true, bool* okAlone = nullptr) {
    // The callback writes through the captured pointers when the box appears, so the caller's
    // variables must live until the press has returned.
    driver.OnForm("frmSure", [text, ok, okAlone](Form& f) {
      auto& sure = static_cast<frmSure&>(f);
      *text = sure.elaMsg.Caption();
      if (okAlone) *okAlone = !sure.cmdCancel.Visible();
      EXPECT_EQ(sure.Caption(), "訊息視窗");
      EXPECT_EQ(sure.cmdOK.Caption(), "確定");
      Press(ok ? sure.cmdOK : sure.cmdCancel);
    });
  }

  fmBVR640& shown() {
    fmBVR640& w = window();
    EXPECT_TRUE(w.cmdExportQRV.Visible());
    return w;
  }
  // One export of supplier's lines of today into path; the closing box's text.
  QString exportFile(fmBVR640& w, const QString& supplier = "S01") {
    pickSupplier(supplier);
    pickDay();
    prompts.answerSaveFile(path);
    QString closing;
    bool okAlone = false;
    answerBox(&closing, true, &okAlone);
    Press(w.cmdExportQRV);
    expectCommandEnded(w);
    // The closing box only informs, so it has no Cancel, unlike the overwrite question.
    EXPECT_TRUE(okAlone);
    return closing;
  }
  // However the command ends, the status text must be cleared and the mouse pointer put back.
  static void expectCommandEnded(fmBVR640& w) {
    EXPECT_EQ(w.elaMsg.Caption(), "");
    EXPECT_EQ(Screen.MousePointer(), vbDefault);
  }

  // The records of the file, each checked for its 89 bytes and CR LF.
  QList<QByteArray> records() const {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray all = f.readAll();
    EXPECT_TRUE(all.endsWith("\r\n"));
    QList<QByteArray> out = all.split('\n');
    // The last record ends in a line feed too, so the split leaves an empty piece behind it: three
    // records give four pieces.
    out.removeLast();
    for (QByteArray& r : out) {
      EXPECT_TRUE(r.endsWith('\r'));
      r.chop(1);
      EXPECT_EQ(r.size(), 89) << r.toStdString();
    }
    return out;
  }
  // Positions from to to (counted from 1) of a record.
  static QByteArray at(const QByteArray& record, int from, int to) { return record.mid(from - 1, to - from + 1); }

  QStringList datFiles() const { return QDir(program.dat()).entryList(QDir::Files); }

  ModalDriver driver;
  QString path;
};
BVR_ENGINES(PartnerFile);

TEST_P(PartnerFile, TheWorkedLineInEitherCalendar) {
  storeLines({Line(1, "M001", "12.5", "35.25", "440.63")});
  // The calendar setting must not reach the file: both passes expect the same bytes.
  for (const char* calendar : {"YYYY/MM/DD", "CC/MM/DD"}) {
    SCOPED_TRACE(calendar);
    G.gsCalendar = calendar;
    // A file left from the first pass would bring up the overwrite question, for which no answer
    // is queued.
    QFile::remove(path);
    prompts.clear();
    fmBVR640& w = shown();
    EXPECT_EQ(exportFile(w), "轉出筆數:1");
    EXPECT_EQ(records(),
              QList<QByteArray>({"1P1      P2      20240105090807" + QByteArray(58, ' '),
                                 "   001A24010500100010000012024010420240105M001        1    12   1250      3525      3525 ",
                                 "20000001" + QByteArray(81, ' ')}));
    ASSERT_EQ(prompts.fileDialogs().size(), 1);
    const FileDialogRequest& asked = prompts.fileDialogs()[0].request;
    EXPECT_EQ(prompts.fileDialogs()[0].kind, ScriptedPrompter::DialogKind::Save);
    EXPECT_EQ(QDir(asked.initDir).canonicalPath(), QDir(program.dat()).canonicalPath());
    EXPECT_EQ(asked.fileName, "QRV_QRV.20240105.TXT");
    EXPECT_EQ(asked.filter, "叫貨採購單(QRV*.txt)|QRV*.txt|所有檔案(*)|*.*");
    // The finished file stands alone in the folder, so no working file is left beside it.
    EXPECT_EQ(datFiles(), QStringList({"QRV_QRV.20240105.TXT"}));
  }
  QFile log(G.gsLogFile);
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  EXPECT_TRUE(ansi::decode(log.readAll()).contains("=> FileName=" + path + "\r\n"));
  EXPECT_TRUE(prompts.boxes().isEmpty());
}

TEST_P(PartnerFile, EachFieldOfADetailRecord) {
  struct Case {
    QString vurNo, qty, price;
    int from, to;
    QByteArray bytes;
  };
  // The quantity is rounded to two places before it is split: 2.995 becomes 3.00, written as 3 in
  // positions 56 to 61 and as 300 hundredths in 62 to 68. The price follows in hundredths, twice,
  // in 69 to 78 and 79 to 88: 12.5 gives 1250, and 0.005 rounds up to 1. The row of nines is the
  // largest that fits, since 99999.994 rounds down to 99999.99.
  const Case cases[] = {
      {"M001", "1", "12.5", 69, 88, "      1250      1250"},
      {"M001", "2.995", "1", 56, 68, "     3    300"},  // rounded first: not 2 and 00
      {"M001", "0.004", "0.005", 56, 88, "     0    000       001       001"},
      {"M001", "99999.994", "99999999.99", 56, 88, " 99999999999999999999999999999999"},
      {"ABCDEFGHIJ", "1", "1", 43, 55, "ABCDEFGH    1"},  // cut to its first 8, missing from VUR
      {"M25", "1", "1", 51, 55, "  2.5"},
      {"M002", "1", "1", 51, 55, "    2"},
      {"牛肉豬雞", "1", "1", 43, 50, kMeats},
      {"TAX", "1", "45", 43, 50, "TAX     "},
  };
  // Stored last item first: the records follow the item numbers all the same.
  QList<DocLine> lines;
  // The item number is taken from the size before the line is prepended, so the first case gets
  // item 1 although it ends up last in the list. Record i + 1 therefore belongs to case i.
  for (const Case& c : cases) lines.prepend(Line(int(lines.size()) + 1, c.vurNo, c.qty, c.price, "1"));
  storeLines(lines);
  fmBVR640& w = shown();
  EXPECT_EQ(exportFile(w), QString("轉出筆數:%1").arg(std::size(cases)));
  const QList<QByteArray> got = records();
  // The two extra records are the header and the trailer.
  ASSERT_EQ(got.size(), int(std::size(cases)) + 2);
  for (int i = 0; i < int(std::size(cases)); ++i) {
    SCOPED_TRACE(cases[i].vurNo.toStdString() + " " + cases[i].qty.toStdString());
    EXPECT_EQ(at(got[i + 1], cases[i].from, cases[i].to), cases[i].bytes);
    EXPECT_EQ(at(got[i + 1], 17, 20), QByteArray::number(i + 1).rightJustified(4, '0'));
  }
}

TEST_P(PartnerFile, OnlyLinesWithAQuantityAreCounted) {
  struct Case {
    const char* supplier;
    QList<DocLine> lines;
    QList<QByteArray> numbers;  // positions 1-20 of the details
    QByteArray count;
  };
  // A supplier without lines still gets a file, with header, trailer and a count of zero. In the
  // second case item 2 has quantity 0 and is left out, and the running number closes the gap:
  // items 1 and 3 become 0001 and 0002.
  const Case cases[] = {
      {"S02", {}, {}, "0000000"},
      {"S01",
       {Line(1, "M001", "1", "1", "1"), Line(2, "M001", "0", "1", "0"), Line(3, "M001", "2", "1", "2")},
       {"   001A2401050010001", "   001A2401050010002"},
       "0000002"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.supplier);
    // Both tables are emptied because the next pass stores the same document number again.
    db->exec("DELETE FROM SIN");
    db->exec("DELETE FROM SIN_H");
    storeLines(c.lines);
    fmBVR640& w = shown();
    EXPECT_EQ(exportFile(w, c.supplier), "轉出筆數:" + QString::number(c.numbers.size()));
    const QList<QByteArray> got = records();
    ASSERT_EQ(got.size(), c.numbers.size() + 2);
    for (int i = 0; i < c.numbers.size(); ++i) EXPECT_EQ(at(got[i + 1], 1, 20), c.numbers[i]);
    EXPECT_EQ(got.last(), "2" + c.count + QByteArray(81, ' '));
    QFile::remove(path);
  }
}

TEST_P(PartnerFile, ALineThatDoesNotFitRefusesTheExport) {
  struct Case {
    const char* name;
    QString sinNo;
    DocLine line;    // stored after a line that fits
    QString minBuy;  // of M001
    int refused = 2;  // the item named
  };
  // Each value is just past its field. 99999.995 rounds up to 100000.00, one digit too many, where
  // 99999.994 still fits. A price of 100000000 has nine digits before the point against eight in
  // the largest that fits. The document number has seventeen characters for sixteen positions and
  // spoils every line, so the first item is named instead of the second.
  const Case cases[] = {
      {"quantity of six places", "001A240105-001", Line(2, "M001", "123456", "1", "1"), "0"},
      {"quantity rounding up to six places", "001A240105-001", Line(2, "M001", "99999.995", "1", "1"), "0"},
      {"price of nine places", "001A240105-001", Line(2, "M001", "1", "100000000", "1"), "0"},
      {"negative price", "001A240105-001", Line(2, "M001", "1", "-0.5", "1"), "0"},
      {"negative quantity", "001A240105-001", Line(2, "M001", "-2.5", "1", "1"), "0"},
      {"minimum order of six places", "001A240105-001", Line(2, "M001", "1", "1", "1"), "123456"},
      {"document of seventeen places", "A0123456789012345", Line(2, "M001", "1", "1", "1"), "0", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    db->exec("DELETE FROM SIN");
    db->exec("DELETE FROM SIN_H");
    db->exec("UPDATE VUR SET MinBuy = " + c.minBuy + " WHERE VURNo = 'M001'");
    storeLines({Line(1, "M002", "1", "1", "1"), c.line}, c.sinNo);
    // An older file is put in place to show that a refusal leaves it as it was, even after the
    // user agreed to replace it.
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("yesterday's file\r\n");
    old.close();

    fmBVR640& w = shown();
    pickSupplier("S01");
    pickDay();
    prompts.answerSaveFile(path);
    QString question, refusal;
    // Both flags start at the opposite of what is expected, so a box that did not appear fails the
    // checks below.
    bool questionOkAlone = true, refusalOkAlone = false;
    // The overwrite question comes before the refusal, so the two answers must be queued in this
    // order.
    answerBox(&question, true, &questionOkAlone);  // 確定: export again
    answerBox(&refusal, true, &refusalOkAlone);
    Press(w.cmdExportQRV);
    expectCommandEnded(w);
    EXPECT_EQ(question, "檔案已存在, 是否要重轉?(" + path + ")\r\n");
    EXPECT_EQ(refusal, "數值超出欄位長度,進貨單號:" + c.sinNo + " ,序號:" + QString::number(c.refused));
    EXPECT_FALSE(questionOkAlone);
    EXPECT_TRUE(refusalOkAlone);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "yesterday's file\r\n");
    old.close();
    EXPECT_EQ(datFiles(), QStringList({"QRV_QRV.20240105.TXT"}));
  }
}

// Every field is a number or a code: one the code page lacks a character of
// refuses the export and the old file stays. Names are not in the file.
TEST_P(PartnerFile, ACodeTheCodePageLacksRefusesTheExport) {
  db->exec("UPDATE VUR SET VURName = '𥚃飯' WHERE VURNo = 'M25'");
  storeLines({Line(1, "M25", "1", "1", "1")});
  fmBVR640& w = shown();
  EXPECT_EQ(exportFile(w), "轉出筆數:1");
  EXPECT_TRUE(prompts.boxes().isEmpty());
  // Kept as the baseline: the refused second export must leave these records in the file.
  const QList<QByteArray> before = records();

  db->exec("INSERT INTO SIN (SInDate, SinNo, DeptNo, SuppNo, ItemNo, VURNo, InQty, InPrice, InAmt) VALUES (" +
           QuotDate(QDate(2024, 1, 5)) + ", '001A240105-001', '0012', 'S01', 2, '𥚃飯', 1, 1, 1)");
  pickSupplier("S01");
  pickDay();
  prompts.answerSaveFile(path);
  QString question;
  answerBox(&question);
  Press(w.cmdExportQRV);
  expectCommandEnded(w);
  EXPECT_EQ(records(), before);
  // This refusal arrives as a box of the prompter, not as the frmSure form that the overflow
  // refusal uses.
  ASSERT_EQ(prompts.boxes().size(), 1);
  EXPECT_TRUE(prompts.boxPrompts()[0].contains("進貨單號 001A240105-001 序號 2 的物料代號「𥚃飯」"))
      << qPrintable(prompts.boxPrompts()[0]);
  EXPECT_EQ(datFiles(), QStringList({"QRV_QRV.20240105.TXT"}));
}

TEST_P(PartnerFile, TheRunningNumberIsNeverCut) {
  // Stores 10000 lines in one statement, one more than the four digits of the running number can
  // hold.
  db->exec("INSERT INTO SIN (SInDate, SinNo, DeptNo, SuppNo, ItemNo, VURNo, InQty, InPrice, InAmt) "
           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10000) "
           "SELECT " + QuotDate(QDate(2024, 1, 5)) + ", '001A240105-001', '0012', 'S01', i, 'M001', 1, 1, 1 FROM n");
  fmBVR640& w = shown();
  pickSupplier("S01");
  pickDay();
  prompts.answerSaveFile(path);
  QString refusal;
  answerBox(&refusal);
  Press(w.cmdExportQRV);
  EXPECT_EQ(refusal, "數值超出欄位長度,進貨單號:001A240105-001 ,序號:10000");
  // The first 9999 lines would fit, yet no partial file may remain.
  EXPECT_TRUE(datFiles().isEmpty());

  db->exec("DELETE FROM SIN WHERE ItemNo = 10000");
  EXPECT_EQ(exportFile(w), "轉出筆數:9999");
  const QList<QByteArray> got = records();
  ASSERT_EQ(got.size(), 10001);
  // The header is record 0, so record 9999 is the last detail.
  EXPECT_EQ(at(got[9999], 17, 20), "9999");
  EXPECT_EQ(got.last(), "20009999" + QByteArray(81, ' '));
}

TEST_P(PartnerFile, AFileThatCannotBeWrittenIsReported) {
  storeLines({Line(1, "M001", "1", "1", "1")});
  fmBVR640& w = shown();
  pickSupplier("S01");
  pickDay();
  // The folder "missing" does not exist and opening a file does not create it, so the write fails.
  // The failure must be logged once and shown in one box.
  path = program.dat() + "/missing/QRV_QRV.20240105.TXT";
  prompts.answerSaveFile(path);
  Press(w.cmdExportQRV);
  expectCommandEnded(w);
  EXPECT_EQ(reports("fmBVR640_Export2File"), 1);
  EXPECT_EQ(prompts.boxes().size(), 1);
  EXPECT_TRUE(datFiles().isEmpty());
}

TEST_P(PartnerFile, EndsWithoutWritingWhenAnAnswerStopsIt) {
  storeLines({Line(1, "M001", "1", "1", "1")});
  fmBVR640& w = shown();
  QFile old(path);
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  old.write("kept");
  old.close();
  QString question;
  struct Case {
    const char* name;
    std::function<void()> script;
  };
  // The rows stop the command one question later each time, and each queues just the answers used
  // up to that point. The row that deletes the suppliers has to stay last, because the others need
  // S01 in the list.
  const Case cases[] = {
      {"no supplier picked", [&] { pickSupplier(""); }},
      {"no day picked",
       [&] {
         pickSupplier("S01");
         pickDay(false);
       }},
      {"the save dialog cancelled",
       [&] {
         pickSupplier("S01");
         pickDay();
         prompts.answerSaveFile("");
       }},
      {"the old file kept",
       [&] {
         pickSupplier("S01");
         pickDay();
         prompts.answerSaveFile(path);
         answerBox(&question, false);
       }},
      {"no supplier at all", [&] { db->exec("DELETE FROM Supp"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.script();
    // Text left by an earlier command, so the check for an empty caption proves that this command
    // cleared it.
    w.elaMsg.Caption = "earlier";
    Press(w.cmdExportQRV);
    expectCommandEnded(w);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "kept");
    old.close();
    EXPECT_EQ(datFiles(), QStringList({"QRV_QRV.20240105.TXT"}));
    // A cancelled dialog gives an empty path, so the program folder and the working directory are
    // searched too for a file written under the bare name.
    EXPECT_TRUE(QDir(program.bin()).entryList({"QRV*"}, QDir::Files).isEmpty());
    EXPECT_TRUE(QDir::current().entryList({"QRV*"}, QDir::Files).isEmpty());
  }
  EXPECT_TRUE(prompts.boxes().isEmpty());
  // No answer left over means that each row got as far as its last scripted question.
  EXPECT_EQ(prompts.unusedAnswers(), 0);
}

}  // namespace
