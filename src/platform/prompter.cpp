/*
 * Sends the program's questions to the installed Prompter, or to a quiet one that logs message
 * boxes and cancels the other dialogs without waiting. The current pointer is never null, so
 * prompter() needs no test.
 */
#include "platform/prompter.h"

#include <QCoreApplication>
#include <cstdio>

// The default button of a box, as the window system would choose it.
int DefaultButtonAnswer(int buttons) {
  // Example: vbYesNo + vbQuestion + vbDefaultButton2 is 292; kind is 4 and def is 1, so the answer
  // is vbNo.
  const int kind = buttons & 7;
  const int def = (buttons & 0xF00) / 256;  // 0, 1 or 2
  // Rows follow the button sets 0 to 5; sets with fewer than three buttons repeat their last
  // answer.
  static const int answers[6][3] = {
      {vbOK, vbOK, vbOK},           {vbOK, vbCancel, vbCancel},
      {vbAbort, vbRetry, vbIgnore}, {vbYes, vbNo, vbCancel},
      {vbYes, vbNo, vbNo},          {vbRetry, vbCancel, vbCancel}};
  return answers[kind < 6 ? kind : 0][def < 3 ? def : 0];
}

namespace {

class QuietPrompter final : public Prompter {
 public:
  int MsgBox(const QString& prompt, int buttons, const QString& title) override {
    std::fprintf(stderr, "[%s] %s\n", qPrintable(title), qPrintable(prompt));
    return DefaultButtonAnswer(buttons);
  }
  bool InputBox(const QString&, const QString&, QString&) override { return false; }
  QString GetOpenFileName(const FileDialogRequest&) override { return {}; }
  QString GetSaveFileName(const FileDialogRequest&) override { return {}; }
  QString BrowseFolder(const QString&, const QString&) override { return {}; }
  bool PrintDialog(PrintDialogRequest&) override { return false; }
  void Beep() override {}
  void Pause(int) override {}
};

QuietPrompter quiet;
Prompter* current = &quiet;

}  // namespace

Prompter& prompter() { return *current; }

// The pointer is kept as it is, so p must outlive its use here.
void setPrompter(Prompter* p) { current = p ? p : &quiet; }

int MsgBox(const QString& prompt, int buttons, const QString& title) {
  QString caption = title;
  if (caption.isEmpty()) caption = QCoreApplication::applicationName();
  return prompter().MsgBox(prompt, buttons, caption);
}
