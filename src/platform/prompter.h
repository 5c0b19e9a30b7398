#pragma once
// Every question the program asks the user goes through one Prompter, so a
// test can answer from a script and see what was shown.

#include <QString>
#include <QStringList>

// Message box buttons and icons, with the values the program has always used.
constexpr int vbOKOnly = 0;
constexpr int vbOKCancel = 1;
constexpr int vbAbortRetryIgnore = 2;
constexpr int vbYesNoCancel = 3;
constexpr int vbYesNo = 4;
constexpr int vbRetryCancel = 5;
constexpr int vbCritical = 16;
constexpr int vbQuestion = 32;
constexpr int vbExclamation = 48;
constexpr int vbInformation = 64;
constexpr int vbDefaultButton1 = 0;
constexpr int vbDefaultButton2 = 256;
constexpr int vbDefaultButton3 = 512;

// Answers.
constexpr int vbOK = 1;
constexpr int vbCancel = 2;
constexpr int vbAbort = 3;
constexpr int vbRetry = 4;
constexpr int vbIgnore = 5;
constexpr int vbYes = 6;
constexpr int vbNo = 7;

struct FileDialogRequest {
  QString title;
  QString initDir;
  QString fileName;  // proposed name
  QString filter;    // "desc|pattern|desc|pattern" as the windows give it
};

struct PrintDialogRequest {
  QStringList printers;  // installed devices
  QString printer;       // chosen device (in/out)
  // in: the file printed to now, if any; out: the PDF file chosen in place of
  // a device, "" when a device was chosen.
  QString outputFile;
  int minPage = 1;
  int maxPage = 1;
  int fromPage = 1;      // in/out
  int toPage = 1;        // in/out
  int copies = 1;        // in/out
};

class Prompter {
 public:
  virtual ~Prompter() = default;
  // buttons: a sum of the vb* constants above; returns one of vbOK..vbNo.
  virtual int MsgBox(const QString& prompt, int buttons, const QString& title) = 0;
  // false when cancelled; value holds the default on entry and the answer on exit.
  virtual bool InputBox(const QString& prompt, const QString& title, QString& value) = 0;
  // The chosen path, or "" on cancel.
  virtual QString GetOpenFileName(const FileDialogRequest& request) = 0;
  virtual QString GetSaveFileName(const FileDialogRequest& request) = 0;
  virtual QString BrowseFolder(const QString& title, const QString& startDir) = 0;
  // true when confirmed; the request carries the choice back.
  virtual bool PrintDialog(PrintDialogRequest& request) = 0;
  virtual void Beep() = 0;
  // The short pause of a status flash; the real one keeps the window painted.
  virtual void Pause(int milliseconds) = 0;
};

// The answer of a box closed with its default button (buttons as for MsgBox).
int DefaultButtonAnswer(int buttons);

// The prompter in use. Before the windows install theirs, a quiet one answers
// every box with its default button and logs it to stderr.
Prompter& prompter();
// Installs p (not owned); nullptr goes back to the quiet default.
void setPrompter(Prompter* p);

// Convenience with the program's title as caption.
int MsgBox(const QString& prompt, int buttons = vbOKOnly, const QString& title = QString());
