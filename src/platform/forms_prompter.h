#pragma once
// The real Prompter: Qt dialogs with the program's Traditional Chinese buttons.
// The program's main installs it with setPrompter.

#include <QString>
#include <functional>

#include "platform/prompter.h"

class QDialog;

class QtPrompter final : public Prompter {
 public:
  int MsgBox(const QString& prompt, int buttons, const QString& title) override;
  bool InputBox(const QString& prompt, const QString& title, QString& value) override;
  QString GetOpenFileName(const FileDialogRequest& request) override;
  QString GetSaveFileName(const FileDialogRequest& request) override;
  QString BrowseFolder(const QString& title, const QString& startDir) override;
  bool PrintDialog(PrintDialogRequest& request) override;
  void Beep() override;
  void Pause(int milliseconds) override;

  // Test seam: called once each dialog is up (inside its modal loop); the hook
  // answers it (accept, reject, click a button).
  static void SetDialogHook(std::function<void(QDialog&)> hook);
};

// Qt's own texts (the buttons and labels of the print, file and folder
// dialogs) in Traditional Chinese, whatever the system's language. Called once,
// right after the QApplication is made; later calls do nothing. False when Qt's
// translations are not installed: the dialogs then keep Qt's English.
bool LoadQtTranslations();

// "desc|*.bmp;*.jpg|desc2|*.*" as Qt's filter: "desc (*.bmp *.jpg);;desc2 (*.*)".
// An empty filter gives "".
QString QtFileFilter(const QString& filter);
