#pragma once
// What the document print tests share: the receiving window offscreen with a
// stored document shown in browse mode (every print button shown), readers
// of the preview's recorded pages, and the guard table every layout runs.
//
//   class MyLayout : public PrintTest {};
//   BVR_ENGINES(MyLayout);
//   TEST_P(MyLayout, Guards) {
//     fmBVR640& w = show();
//     expectPrintGuards(w, DefaultInstance<frmVSPBlank>(), [&] { Press(w.cmdPrintI1); });
//   }

#include <QFile>
#include <QList>
#include <QStringDecoder>
#include <QStringEncoder>
#include <functional>
#include <optional>

#include "foundation/gridbind.h"
#include "platform/grid.h"
#include "platform/printer.h"
#include "platform/text.h"
#include "preview/preview_testing.h"
#include "preview/preview_window.h"
#include "receiving/document_fixture.h"

class PrintTest : public DocumentTest {
 protected:
  void SetUp() override {
    DocumentTest::SetUp();
    program.writeParamFile({{"AmtFmt", "#,##0"}});
    for (const char* key : {"ckPrintI1", "ckPrintI2", "ckPrintI3", "ckPrintI5", "ckPrintI6", "ckPrintI7",
                            "ckPrintI8", "ckPrintD", "ckPrintQ", "ckPrintQ2"})
      setPref("EXE", key, "Y");
  }
  void TearDown() override {
    PagePrinter::SetTestDevices(std::nullopt);
    DocumentTest::TearDown();
  }

  // A document of supplier S01 at department A01001: two goods lines and the
  // tax line (amounts 600, 1300 and 450).
  static Doc document() {
    Doc d;
    d.sinNo = "A01A240301-001";
    d.sinDate = "2024/03/01";
    d.remark = "急件";
    DocLine egg = Line(2, "M002", "2", "650", "1300", "箱", "Y", "05");
    egg.dspec = "冷藏";
    d.lines = {Line(1, "M001", "10", "60", "600"), egg, Line(3, "TAX", "1", "450", "450", "", "N", "")};
    return d;
  }
  // A document of n goods lines, long enough to run over pages.
  static Doc longDocument(int n) {
    Doc d = document();
    d.lines.clear();
    for (int i = 1; i <= n; ++i) d.lines << Line(i, "M001", "1", "25", "25");
    return d;
  }

  // d stored and shown on the window, in browse mode as after a query.
  fmBVR640& show(const Doc& d = document()) {
    store(d);
    fmBVR640& w = window();
    w.fgList.Rows = 1;
    w.fgList.AddItem(listRow(d));
    w.fgList.Row = 1;
    w.SetBrowseMode();
    w.DataDisp();
    EXPECT_EQ(w.txtSInNo.Text(), d.sinNo);
    return w;
  }
  // The shown document displayed again, as the list shows it.
  static void reshow(fmBVR640& w) {
    w.SetBrowseMode();
    w.DataDisp();
  }
  // The line of row r deleted as the line command deletes it (state -1, height 0).
  static void deleteLine(fmBVR640& w, int r) {
    w.fgItem.Row = r;
    FGDelItem(w.fgItem, -1);
  }

  static bool shown(Form& f) { return f.IsLoaded() && f.Visible(); }

  // A layout's button pressed where it stands, on the document page.
  static void pressOnDocumentPage(fmBVR640& w, CommandButton& b) {
    w.tabPage.CurrTab = 0;
    Press(b);
  }

  // Error file entries written under procName.
  int errorFileEntries(const QString& procName) const {
    QFile f(G.gsErrFile);
    if (!f.open(QIODevice::ReadOnly)) return 0;
    return ansi::decode(f.readAll()).count(QStringLiteral("處理程序: (") + procName + QStringLiteral(")"));
  }

  // The guards every document print shares, run over one layout command on
  // a preview nothing has drawn on yet: a grid with only its title row shows
  // one critical "無資料" box; the add and update modes, a receiving date of
  // blanks and a document number of blanks stop without a box. No case shows
  // the preview or draws on it; the document as shown then prints.
  void expectPrintGuards(fmBVR640& w, PreviewWindow& preview, const std::function<void()>& click) {
    struct Case {
      const char* name;
      std::function<void()> change;
      bool box;
    };
    const Case cases[] = {
        {"only the title row", [&] { w.fgItem.Rows = w.fgItem.FixedRows(); }, true},
        {"entry mode", [&] { w.fgItem.Editable = flexEDKbdMouse; }, false},
        {"blank receiving date", [&] { w.txtSInDate.Text = "   "; }, false},
        {"blank document number", [&] { w.txtSInNo.Text = "  "; }, false},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      reshow(w);
      prompts.clear();
      c.change();
      click();
      ASSERT_EQ(prompts.boxes().size(), c.box ? 1 : 0);
      if (c.box) {
        EXPECT_EQ(prompts.boxes()[0].prompt, "無資料");
        EXPECT_EQ(prompts.boxes()[0].buttons, vbOKOnly + vbCritical);
        EXPECT_EQ(prompts.boxes()[0].title, sys::AppTitle());
      }
      EXPECT_FALSE(shown(preview));
      EXPECT_EQ(preview.vsp.printer().PageCount(), 0);
    }
    reshow(w);
    prompts.clear();
    click();
    EXPECT_TRUE(shown(preview));
    EXPECT_GT(preview.vsp.printer().PageCount(), 0);
    EXPECT_TRUE(prompts.boxes().isEmpty());
  }
};

// The cells of one page, optionally of one table row: (table, row) as recorded.
inline std::vector<PrintedCell> RowCells(const PrintedPage& page, int table, int row) {
  std::vector<PrintedCell> out;
  for (const PrintedCell& c : page.cells)
    if (c.table == table && c.row == row) out.push_back(c);
  return out;
}

// A text's font size, bold, alignment code and line spacing (its line height
// against the single height of its size).
inline void ExpectTextStyle(const PrintedText& t, double size, bool bold, int align, double lineSpacing) {
  SCOPED_TRACE(t.text.toStdString());
  EXPECT_EQ(t.font.size, size);
  EXPECT_EQ(t.font.bold, bold);
  EXPECT_EQ(t.align, align);
  EXPECT_EQ(t.rect.height(), size * 20 * lineSpacing / 100);
}

// A table row's cell widths and alignments (0 left, 1 centre, 2 right) as a
// format gives them.
inline void ExpectRowFormat(const std::vector<PrintedCell>& cells, const QList<double>& widths,
                            const QList<int>& aligns) {
  ASSERT_EQ(cells.size(), size_t(widths.size()));
  for (size_t i = 0; i < cells.size(); ++i) {
    EXPECT_EQ(cells[i].rect.width(), widths[i]) << i;
    EXPECT_EQ(cells[i].align, aligns[i]) << i;
  }
}

inline QStringList CellTexts(const std::vector<PrintedCell>& cells) {
  QStringList out;
  for (const PrintedCell& c : cells) out << c.text;
  return out;
}

// The lines of the CSV file that SaveCSV writes from the preview's table into
// folder, read back in CP950; the bytes must be exactly the encoded text.
inline QStringList SavedCsvLines(PreviewWindow& preview, const QString& folder,
                                 const std::optional<QString>& name = std::nullopt) {
  preview.SaveCSV(folder, name);
  QFile f(folder + QLatin1Char('/') + name.value_or(preview.fvHeader) + QStringLiteral(".CSV"));
  EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
  const QByteArray bytes = f.readAll();
  QStringDecoder cp950("CP950");
  const QString text = cp950(bytes);
  EXPECT_FALSE(cp950.hasError());
  QStringEncoder back("CP950");
  EXPECT_EQ(QByteArray(back(text)), bytes);
  QStringList lines = text.split(QStringLiteral("\r\n"));
  EXPECT_EQ(lines.takeLast(), "");
  return lines;
}

// A CSV line of n cells: the given ones, then empty cells.
inline QString CsvLine(const QStringList& cells, int n) {
  QStringList all = cells;
  while (all.size() < n) all << QString();
  return all.join(QLatin1Char(','));
}
