/*
 * Puts the program's questions to the user through modal Qt dialogs and turns the outcome into the
 * answer codes, strings and request fields the callers read. Each dialog is built over the window
 * in front, held by an Owned guard and shown through run(), which also gives the test hook its
 * turn. The dialog may be gone when run() returns, so alive() is checked before anything is read
 * from it. Outside the message box, a refused or vanished dialog gives false or an empty string
 * and leaves the caller's data untouched. The rest supplies Chinese texts for Qt's own labels and
 * converts filter strings.
 */
#include "platform/forms_prompter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QInputDialog>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPointer>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QTranslator>
#include <cstring>
#include <vector>

#include "platform/forms_screen.h"

namespace {

// Returned by reference, so SetDialogHook assigns the same object that run() calls; an empty
// function means no hook.
std::function<void(QDialog&)>& dialogHook() {
  static std::function<void(QDialog&)> hook;
  return hook;
}

// An open modal dialog comes first, so a second dialog stacks on it instead of on the window it
// blocks. With no active window the result is null and the dialog gets no parent.
QWidget* owner() {
  if (QWidget* w = QApplication::activeModalWidget()) return w;
  return QApplication::activeWindow();
}

// A dialog over the active window. Should that window go away while the dialog
// is open (its window unloaded by a timer), the dialog goes with it; the guard
// notices, and deletes it otherwise.
template <class D>
class Owned {
 public:
  explicit Owned(D* dialog) : p_(dialog) {}
  // QPointer turns null when the parent has already deleted the dialog, and deleting null does
  // nothing, so there is no double delete.
  ~Owned() { delete p_.data(); }
  Owned(const Owned&) = delete;
  Owned& operator=(const Owned&) = delete;
  // Neither operator checks for null: once run() has returned, ask alive() first.
  D* operator->() const { return p_.data(); }
  D& operator*() const { return *p_; }
  bool alive() const { return !p_.isNull(); }

 private:
  QPointer<D> p_;
};

int run(QDialog& dialog) {
  if (dialogHook()) {
    // The zero timer fires only when exec() runs its event loop, so the hook finds the dialog up.
    // With the dialog as context object, the call is dropped if the dialog dies first.
    QTimer::singleShot(0, &dialog, [&dialog] {
      if (dialogHook()) dialogHook()(dialog);
    });
  }
  return dialog.exec();
}

// A window manager puts an icon and up to four buttons beside the title of a
// small box, which then shows as "B...0": the box is made wide enough for its
// whole title beside them.
void keepTitleReadable(QMessageBox& box) {
  constexpr int kTitleBarButtons = 200;
  auto* grid = qobject_cast<QGridLayout*>(box.layout());
  // With any layout other than a grid the box keeps its natural width.
  if (!grid) return;
  QFont bold = box.font();
  bold.setBold(true);
  const int room = QFontMetrics(bold).horizontalAdvance(box.windowTitle()) + kTitleBarButtons;
  // An item of zero height in a new last row, spanning all columns, sets a minimum width for the
  // whole grid. A title 90 pixels wide asks for 290.
  grid->addItem(new QSpacerItem(room, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                grid->columnCount());
}

struct BoxButton {
  int answer;
  const char* text;
};

}  // namespace

void QtPrompter::SetDialogHook(std::function<void(QDialog&)> hook) { dialogHook() = std::move(hook); }

// The buttons number packs three choices: the low three bits pick the row of kinds, 0x70 the icon
// and 0x300 the default button. For example 292 (0x124) gives row 4 (Yes/No), icon 0x20 and
// default index 1, which is No.
int QtPrompter::MsgBox(const QString& prompt, int buttons, const QString& title) {
  static const std::vector<BoxButton> kinds[6] = {
      {{vbOK, "確定"}},
      {{vbOK, "確定"}, {vbCancel, "取消"}},
      {{vbAbort, "中止"}, {vbRetry, "重試"}, {vbIgnore, "略過"}},
      {{vbYes, "是"}, {vbNo, "否"}, {vbCancel, "取消"}},
      {{vbYes, "是"}, {vbNo, "否"}},
      {{vbRetry, "重試"}, {vbCancel, "取消"}}};
  // 6 and 7 have no row and fall back to the lone OK button, which keeps the index inside the
  // table.
  const int kind = (buttons & 7) < 6 ? (buttons & 7) : 0;
  const std::vector<BoxButton>& list = kinds[kind];

  Owned<QMessageBox> box(new QMessageBox(owner()));
  box->setWindowTitle(title);
  // Otherwise Qt guesses the format, and a prompt that looks like HTML would be shown as markup.
  box->setTextFormat(Qt::PlainText);
  QString text = prompt;
  box->setText(text.replace("\r\n", "\n"));
  switch (buttons & 0x70) {
    case vbCritical:
      box->setIcon(QMessageBox::Critical);
      break;
    case vbQuestion:
      box->setIcon(QMessageBox::Question);
      break;
    case vbExclamation:
      box->setIcon(QMessageBox::Warning);
      break;
    case vbInformation:
      box->setIcon(QMessageBox::Information);
      break;
    default:
      box->setIcon(QMessageBox::NoIcon);
  }
  // Pairs each button with its answer, because the result of exec() does not identify buttons
  // added with custom texts.
  std::vector<std::pair<QAbstractButton*, int>> made;
  int escapeAnswer = 0;
  for (const BoxButton& b : list) {
    // No and Abort get AcceptRole too: Qt takes a single button with a reject or no role as the
    // Esc button, and these boxes must not be left by Esc.
    const auto role = b.answer == vbCancel ? QMessageBox::RejectRole : QMessageBox::AcceptRole;
    QPushButton* button = box->addButton(QString::fromUtf8(b.text), role);
    made.emplace_back(button, b.answer);
    // Esc answers Cancel, or OK when OK is the only button; Yes/No boxes need an answer.
    if (b.answer == vbCancel || (kind == 0 && b.answer == vbOK)) {
      box->setEscapeButton(button);
      escapeAnswer = b.answer;
    }
  }
  const int def = (buttons & 0x300) / 256;
  // A default beyond the last button is clamped: index 3 in a Yes/No box becomes 1. Every row has
  // at least one button, so size() - 1 cannot wrap.
  box->setDefaultButton(static_cast<QPushButton*>(made[std::min<size_t>(def, made.size() - 1)].first));
  // Measures the title held by the box, so it has to follow setWindowTitle.
  keepTitleReadable(*box);
  run(*box);
  if (box.alive())
    for (const auto& [button, answer] : made)
      if (box->clickedButton() == button) return answer;
  // Closed without a button (only possible through code): never a Yes.
  if (escapeAnswer) return escapeAnswer;
  // Kinds 2 and 4 get here, having neither a Cancel nor a lone OK to fall back on.
  return kind == 4 ? vbNo : kind == 2 ? vbAbort : list.back().answer;
}

// The value is the preset text on entry and is replaced only on OK. OK on an empty field returns
// true with an empty value, so the result is what tells it from Cancel.
bool QtPrompter::InputBox(const QString& prompt, const QString& title, QString& value) {
  Owned<QInputDialog> dialog(new QInputDialog(owner()));
  dialog->setInputMode(QInputDialog::TextInput);
  dialog->setWindowTitle(title);
  dialog->setLabelText(prompt);
  dialog->setTextValue(value);
  dialog->setOkButtonText(QString::fromUtf8("確定"));
  dialog->setCancelButtonText(QString::fromUtf8("取消"));
  if (run(*dialog) != QDialog::Accepted || !dialog.alive()) return false;
  value = dialog->textValue();
  return true;
}

namespace {

QString fileDialog(const FileDialogRequest& request, bool save) {
  Owned<QFileDialog> dialog(new QFileDialog(owner(), request.title, request.initDir));
  // Qt's own dialog shows the labels set below; a native one may ignore them.
  dialog->setOption(QFileDialog::DontUseNativeDialog);
  dialog->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  // A name that does not exist yet is accepted as typed; nothing is asked.
  dialog->setFileMode(QFileDialog::AnyFile);
  dialog->setOption(QFileDialog::DontConfirmOverwrite);
  const QString filter = QtFileFilter(request.filter);
  if (!filter.isEmpty()) dialog->setNameFilters(filter.split(";;"));
  if (!request.fileName.isEmpty()) dialog->selectFile(request.fileName);
  dialog->setLabelText(QFileDialog::Accept, QString::fromUtf8(save ? "儲存" : "開啟"));
  dialog->setLabelText(QFileDialog::Reject, QString::fromUtf8("取消"));
  dialog->setLabelText(QFileDialog::FileName, QString::fromUtf8("檔案名稱:"));
  dialog->setLabelText(QFileDialog::FileType, QString::fromUtf8("檔案類型:"));
  dialog->setLabelText(QFileDialog::LookIn, QString::fromUtf8("查詢:"));
  if (run(*dialog) != QDialog::Accepted || !dialog.alive()) return {};
  // value(0) gives an empty string instead of failing when the list is empty.
  return dialog->selectedFiles().value(0);
}

}  // namespace

QString QtPrompter::GetOpenFileName(const FileDialogRequest& request) { return fileDialog(request, false); }

QString QtPrompter::GetSaveFileName(const FileDialogRequest& request) { return fileDialog(request, true); }

QString QtPrompter::BrowseFolder(const QString& title, const QString& startDir) {
  Owned<QFileDialog> dialog(new QFileDialog(owner(), title, startDir));
  dialog->setOption(QFileDialog::DontUseNativeDialog);
  dialog->setFileMode(QFileDialog::Directory);
  // Has an effect only in Directory mode, which is set just above.
  dialog->setOption(QFileDialog::ShowDirsOnly);
  dialog->setLabelText(QFileDialog::Accept, QString::fromUtf8("確定"));
  dialog->setLabelText(QFileDialog::Reject, QString::fromUtf8("取消"));
  if (run(*dialog) != QDialog::Accepted || !dialog.alive()) return {};
  return dialog->selectedFiles().value(0);
}

bool QtPrompter::PrintDialog(PrintDialogRequest& request) {
  QPrinter printer;
  // The dialog opens on what the page printer would print to: a PDF file
  // already chosen, or the device.
  if (!request.outputFile.isEmpty()) printer.setOutputFileName(request.outputFile);
  else if (!request.printer.isEmpty()) printer.setPrinterName(request.printer);
  printer.setCopyCount(std::max(1, request.copies));
  // The dialog keeps a pointer to the printer, so the printer is declared first and destroyed
  // last.
  Owned<QPrintDialog> dialog(new QPrintDialog(&printer, owner()));
  dialog->setWindowTitle(QString::fromUtf8("列印"));
  dialog->setOption(QAbstractPrintDialog::PrintPageRange);
  dialog->setMinMax(request.minPage, std::max(request.minPage, request.maxPage));
  // A range is preset only when it differs from the whole document: with pages 1 to 10, a request
  // for 3 to 5 opens on the range, one for 1 to 10 does not.
  if (request.fromPage != request.minPage || request.toPage != request.maxPage) {
    printer.setFromTo(request.fromPage, request.toPage);
    dialog->setPrintRange(QAbstractPrintDialog::PageRange);
  }
  if (run(*dialog) != QDialog::Accepted || !dialog.alive()) return false;
  // "Print to File (PDF)" leaves a PDF format and the file; a printer leaves its name.
  if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
    request.outputFile = printer.outputFileName();
  } else {
    request.outputFile.clear();
    request.printer = printer.printerName();
  }
  // Qt reports page 0 when no range is set; the request then gets the full range, so fromPage and
  // toPage are filled either way.
  if (dialog->printRange() == QAbstractPrintDialog::PageRange && printer.fromPage() > 0) {
    request.fromPage = printer.fromPage();
    request.toPage = printer.toPage();
  } else {
    request.fromPage = request.minPage;
    request.toPage = request.maxPage;
  }
  request.copies = printer.copyCount();
  return true;
}

void QtPrompter::Beep() { QApplication::beep(); }

void QtPrompter::Pause(int milliseconds) {
  // The windows keep painting while the program waits.
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < milliseconds) {
    const int left = int(milliseconds - timer.elapsed());
    // Excluded clicks and keys are not lost: they stay queued until events are next processed
    // without this flag.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, std::max(1, left));
    // processEvents returns once nothing is pending, so this sleep keeps the loop from spinning.
    // The slices of at most 10 ms let painting go on.
    QThread::msleep(std::min(10, std::max(0, left)));
  }
}

namespace {

// Texts of these dialogs that Qt's Traditional Chinese catalogue leaves in English.
class MissingQtTexts final : public QTranslator {
 public:
  explicit MissingQtTexts(QObject* parent) : QTranslator(parent) {}
  bool isEmpty() const override { return false; }
  // A null string sends Qt on to the next translator and finally to the source text. Context and
  // source must both match, so "Off" elsewhere is left alone.
  QString translate(const char* context, const char* sourceText, const char*, int) const override {
    struct Text {
      const char* context;
      const char* source;
      const char* text;
    };
    static const Text kTexts[] = {
        {"QPrintSettingsOutput", "Double Sided Printing", "雙面列印"},
        {"QPrintSettingsOutput", "Off", "關閉"},
        {"QPrintSettingsOutput", "Long side binding", "長邊裝訂"},
        {"QPrintSettingsOutput", "Short side binding", "短邊裝訂"},
        {"QAbstractFileIconProvider", "Folder", "資料夾"},
        {"QAbstractFileIconProvider", "Drive", "磁碟機"},
    };
    if (!context || !sourceText) return {};
    for (const Text& t : kTexts)
      if (std::strcmp(t.context, context) == 0 && std::strcmp(t.source, sourceText) == 0)
        return QString::fromUtf8(t.text);
    return {};
  }
};

}  // namespace

bool LoadQtTranslations() {
  // Set only on success, so a call that failed or came before the application object can be
  // repeated.
  static bool loaded = false;
  if (loaded || !QCoreApplication::instance()) return loaded;
  auto* qtbase = new QTranslator(QCoreApplication::instance());
  if (!qtbase->load(QStringLiteral("qtbase_zh_TW"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete qtbase;
    return false;
  }
  // The last one installed is asked first: Qt's own catalogue, then the gaps.
  QCoreApplication::installTranslator(new MissingQtTexts(QCoreApplication::instance()));
  QCoreApplication::installTranslator(qtbase);
  loaded = true;
  return true;
}

QString QtFileFilter(const QString& filter) {
  if (filter.isEmpty()) return {};
  const QStringList parts = filter.split('|');
  QStringList out;
  // Takes description and pattern in pairs; a last description without a pattern is dropped, so
  // "A|*.a|B" gives "A (*.a)".
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QStringList patterns = parts[i + 1].split(';', Qt::SkipEmptyParts);
    for (QString& p : patterns) p = p.trimmed();
    // The two-argument arg() substitutes in one pass, so a "%2" inside a description stays as it
    // is.
    out << QString("%1 (%2)").arg(parts[i], patterns.join(' '));
  }
  return out.join(";;");
}
