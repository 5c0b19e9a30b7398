#pragma once
// What the preview tests share: fresh windows and program settings per case,
// the scripted prompter, and readers of the laid-out pages and printed PDFs.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QString>
#include <QStringList>
#include <vector>

#include "platform/forms.h"
#include "platform/printer.h"
#include "support/qt_print.h"
#include "support/workstation_fixture.h"

class PreviewTest : public WorkstationTest {
 protected:
  void SetUp() override {
    WorkstationTest::SetUp();
    ResetProgramEnded();
    SetEndProgramHook([] {});
  }
  void TearDown() override {
    Form::SetModalHook(nullptr);
    DestroyDefaultInstances();
    SetEndProgramHook(nullptr);
    ResetProgramEnded();
    PagePrinter::SetTestDevices(std::nullopt);
    WorkstationTest::TearDown();
  }
};

// A document of `pages` pages, each with one line naming it.
template <class Window>
void DrawPages(Window& frm, int pages) {
  frm.vsp->StartDoc();
  for (int i = 1; i <= pages; ++i) {
    if (i > 1) frm.vsp->NewPage();
    frm.vsp->Paragraph(QStringLiteral("第%1頁").arg(i));
  }
  frm.vsp->EndDoc();
}

// The texts laid out on a page, in order: the document's own, or its overlay.
inline std::vector<PrintedText> Texts(const PrintedPage& page, bool overlay) {
  std::vector<PrintedText> out;
  for (const PrintedText& t : page.texts)
    if (t.overlay == overlay) out.push_back(t);
  return out;
}

inline QStringList TextLines(const PrintedPage& page, bool overlay) {
  QStringList out;
  for (const PrintedText& t : Texts(page, overlay)) out << t.text;
  return out;
}

// The first text on the page that starts with prefix; nullptr when none.
inline const PrintedText* FindText(const PrintedPage& page, const QString& prefix) {
  for (const PrintedText& t : page.texts)
    if (t.text.startsWith(prefix)) return &t;
  return nullptr;
}

// The rows of the laid-out table cells of a page, each as its cell texts
// joined by "|".
inline QStringList CellRows(const PrintedPage& page) {
  QStringList rows;
  int table = -1, row = -1;
  for (const PrintedCell& c : page.cells) {
    if (c.table != table || c.row != row) {
      rows << c.text;
      table = c.table;
      row = c.row;
    } else {
      rows.last() += QLatin1Char('|') + c.text;
    }
  }
  return rows;
}

// The output of a command line tool, empty when it failed.
inline QString ToolOutput(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  if (!p.waitForFinished(60000) || p.exitCode() != 0) return QString();
  return QString::fromUtf8(p.readAllStandardOutput());
}

inline int PdfPageCount(const QString& file) {
  for (const QString& line : ToolOutput("pdfinfo", {file}).split('\n'))
    if (line.startsWith("Pages:")) return line.mid(6).trimmed().toInt();
  return -1;
}

// In Qt's print dialog, as the user does it: the PDF output (the last entry of
// the printer list) into path, pages from..to, then the print button.
inline void ChoosePdfOutput(QDialog& dialog, const QString& path, int from, int to) {
  auto* printers = dialog.findChild<QComboBox*>("printers");
  ASSERT_NE(printers, nullptr);
  printers->setCurrentIndex(printers->count() - 1);
  dialog.findChild<QLineEdit*>("filename")->setText(path);
  dialog.findChild<QRadioButton*>("printRange")->setChecked(true);
  dialog.findChild<QSpinBox*>("from")->setValue(from);
  dialog.findChild<QSpinBox*>("to")->setValue(to);
  dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
}
