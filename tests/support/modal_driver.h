#pragma once
// Scripts what happens when the code under test opens a window or a Qt dialog
// modally: the scripted step runs inside the modal loop, once the window is up,
// and normally ends with the window hidden (a click on its OK button...).
//
//   ModalDriver driver;
//   driver.OnForm("frmCode", [](Form& f) { QTest::keyClick(..., Qt::Key_Escape); });
//   driver.OnDialog([](QDialog& d) { ClickDialogButton(d, "是"); });
//   window.cmdExit_Click();
//
// A modal show without a scripted step, or a step that leaves its window open,
// fails the test and closes the window, so that a test never hangs.

#include <QDialog>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>

class Form;

class ModalDriver {
 public:
  ModalDriver();
  // A scripted step never reached fails the test.
  ~ModalDriver();
  ModalDriver(const ModalDriver&) = delete;
  ModalDriver& operator=(const ModalDriver&) = delete;

  // The next modal show of the window of that name runs act.
  ModalDriver& OnForm(const QString& name, std::function<void(Form&)> act);
  // The next Qt dialog (message box, input box, file, folder or print dialog) runs act.
  ModalDriver& OnDialog(std::function<void(QDialog&)> act);
  // What opened modally, in order: window names, and the class name of each Qt dialog.
  QStringList Opened() const { return opened_; }

 private:
  struct Step {
    QString form;  // empty for a Qt dialog
    std::function<void(Form&)> formAct;
    std::function<void(QDialog&)> dialogAct;
  };
  void onForm(Form& form);
  void onDialog(QDialog& dialog);

  std::deque<Step> steps_;
  QStringList opened_;
};

// Clicks the button of a dialog whose text (without "&") is text; fails the test when none is.
void ClickDialogButton(QDialog& dialog, const QString& text);
// The texts of a dialog's buttons, in their order on screen.
QStringList DialogButtonTexts(const QDialog& dialog);
