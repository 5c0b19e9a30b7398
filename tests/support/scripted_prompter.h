#pragma once
// The test's Prompter: answers come from a queue per kind of question, and
// everything shown is recorded. Installed while the object lives.
//
// Unscripted questions: a message box answers its default button, an input
// box is confirmed with its proposed value, a print dialog is confirmed as
// proposed; a file or folder dialog is cancelled (no path is made up).

#include <QList>
#include <QQueue>
#include <QString>
#include <functional>
#include <optional>

#include "platform/prompter.h"

class ScriptedPrompter : public Prompter {
 public:
  struct Box {
    QString prompt;
    int buttons = 0;
    QString title;
  };
  struct Input {
    QString prompt;
    QString title;
    QString proposed;
  };
  enum class DialogKind { Open, Save, Folder };
  struct FileDialog {
    DialogKind kind;
    FileDialogRequest request;  // a folder dialog fills title and initDir
  };

  ScriptedPrompter();
  ~ScriptedPrompter() override;
  ScriptedPrompter(const ScriptedPrompter&) = delete;
  ScriptedPrompter& operator=(const ScriptedPrompter&) = delete;

  // Script, consumed in order.
  void answerBox(int answer);
  void answerInput(const QString& value);
  void cancelInput();
  void answerOpenFile(const QString& path);  // "" cancels
  void answerSaveFile(const QString& path);
  void answerFolder(const QString& path);
  // The answer may change the request (printer, pages, copies); its result confirms.
  void answerPrint(std::function<bool(PrintDialogRequest&)> answer);

  // What was shown.
  const QList<Box>& boxes() const { return boxes_; }
  const QList<Input>& inputs() const { return inputs_; }
  const QList<FileDialog>& fileDialogs() const { return fileDialogs_; }
  const QList<PrintDialogRequest>& printDialogs() const { return printDialogs_; }
  int beeps() const { return beeps_; }
  const QList<int>& pauses() const { return pauses_; }
  // Prompts of the boxes, in order.
  QStringList boxPrompts() const;
  // Scripted answers nobody asked for yet.
  int unusedAnswers() const;
  // Forgets records and script.
  void clear();

  // Prompter
  int MsgBox(const QString& prompt, int buttons, const QString& title) override;
  bool InputBox(const QString& prompt, const QString& title, QString& value) override;
  QString GetOpenFileName(const FileDialogRequest& request) override;
  QString GetSaveFileName(const FileDialogRequest& request) override;
  QString BrowseFolder(const QString& title, const QString& startDir) override;
  bool PrintDialog(PrintDialogRequest& request) override;
  void Beep() override;
  void Pause(int milliseconds) override;

 private:
  QString takePath(QQueue<QString>& queue);

  QQueue<int> boxAnswers_;
  QQueue<std::optional<QString>> inputAnswers_;
  QQueue<QString> openAnswers_, saveAnswers_, folderAnswers_;
  QQueue<std::function<bool(PrintDialogRequest&)>> printAnswers_;

  QList<Box> boxes_;
  QList<Input> inputs_;
  QList<FileDialog> fileDialogs_;
  QList<PrintDialogRequest> printDialogs_;
  int beeps_ = 0;
  QList<int> pauses_;
};
