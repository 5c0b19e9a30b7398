/*
 * Stands in for the user: each question is recorded first, then answered from the queue of its
 * kind, or by a default when that queue is empty. Separate queues mean that a test scripts the
 * order within a kind, not between kinds. The object installs itself as the program's prompter on
 * construction, so the code under test reaches it without being told. Leftover answers raise no
 * failure by themselves; a test has to check unusedAnswers().
 */
#include "support/scripted_prompter.h"

ScriptedPrompter::ScriptedPrompter() { setPrompter(this); }

ScriptedPrompter::~ScriptedPrompter() {
  // A prompter installed later stays in place.
  if (&prompter() == this) setPrompter(nullptr);
}

void ScriptedPrompter::answerBox(int answer) { boxAnswers_.enqueue(answer); }
void ScriptedPrompter::answerInput(const QString& value) { inputAnswers_.enqueue(value); }
// nullopt is a cancel, unlike an empty string, which confirms an empty value.
void ScriptedPrompter::cancelInput() { inputAnswers_.enqueue(std::nullopt); }
void ScriptedPrompter::answerOpenFile(const QString& path) { openAnswers_.enqueue(path); }
void ScriptedPrompter::answerSaveFile(const QString& path) { saveAnswers_.enqueue(path); }
void ScriptedPrompter::answerFolder(const QString& path) { folderAnswers_.enqueue(path); }
void ScriptedPrompter::answerPrint(std::function<bool(PrintDialogRequest&)> answer) {
  printAnswers_.enqueue(std::move(answer));
}

QStringList ScriptedPrompter::boxPrompts() const {
  QStringList out;
  for (const Box& b : boxes_) out << b.prompt;
  return out;
}

int ScriptedPrompter::unusedAnswers() const {
  return int(boxAnswers_.size() + inputAnswers_.size() + openAnswers_.size() +
             saveAnswers_.size() + folderAnswers_.size() + printAnswers_.size());
}

void ScriptedPrompter::clear() {
  boxAnswers_.clear();
  inputAnswers_.clear();
  openAnswers_.clear();
  saveAnswers_.clear();
  folderAnswers_.clear();
  printAnswers_.clear();
  boxes_.clear();
  inputs_.clear();
  fileDialogs_.clear();
  printDialogs_.clear();
  beeps_ = 0;
  pauses_.clear();
}

int ScriptedPrompter::MsgBox(const QString& prompt, int buttons, const QString& title) {
  boxes_.append(Box{prompt, buttons, title});
  // The scripted answer is returned as it is, without a check that the box offers that button.
  return boxAnswers_.isEmpty() ? DefaultButtonAnswer(buttons) : boxAnswers_.dequeue();
}

bool ScriptedPrompter::InputBox(const QString& prompt, const QString& title, QString& value) {
  // Recorded before value is overwritten, so the entry keeps the proposed text; a cancel leaves
  // value untouched.
  inputs_.append(Input{prompt, title, value});
  if (inputAnswers_.isEmpty()) return true;
  const std::optional<QString> answer = inputAnswers_.dequeue();
  if (!answer) return false;
  value = *answer;
  return true;
}

QString ScriptedPrompter::takePath(QQueue<QString>& queue) {
  // An empty path means cancelled, whether scripted or for lack of a script.
  return queue.isEmpty() ? QString() : queue.dequeue();
}

QString ScriptedPrompter::GetOpenFileName(const FileDialogRequest& request) {
  fileDialogs_.append(FileDialog{DialogKind::Open, request});
  return takePath(openAnswers_);
}

QString ScriptedPrompter::GetSaveFileName(const FileDialogRequest& request) {
  fileDialogs_.append(FileDialog{DialogKind::Save, request});
  return takePath(saveAnswers_);
}

QString ScriptedPrompter::BrowseFolder(const QString& title, const QString& startDir) {
  FileDialogRequest request;
  request.title = title;
  request.initDir = startDir;
  fileDialogs_.append(FileDialog{DialogKind::Folder, request});
  return takePath(folderAnswers_);
}

bool ScriptedPrompter::PrintDialog(PrintDialogRequest& request) {
  // A copy from before the answer edits the request.
  printDialogs_.append(request);
  if (printAnswers_.isEmpty()) return true;
  return printAnswers_.dequeue()(request);
}

void ScriptedPrompter::Beep() { ++beeps_; }

// Only noted, so tests do not wait.
void ScriptedPrompter::Pause(int milliseconds) { pauses_.append(milliseconds); }
