/*
 * Runs scripted steps inside modal loops, so that a test can drive windows and dialogs that would
 * otherwise block it. The constructor installs two hooks that call back with each modal form or Qt
 * dialog; the front step of one shared queue must match what opened, then acts on it. Mismatches
 * and leftover steps become test failures. The hooks are static and hold this driver, so use one
 * driver at a time.
 */
#include "modal_driver.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QPointer>
#include <QTest>

#include "platform/forms_form.h"
#include "platform/forms_prompter.h"

ModalDriver::ModalDriver() {
  Form::SetModalHook([this](Form& f) { onForm(f); });
  QtPrompter::SetDialogHook([this](QDialog& d) { onDialog(d); });
}

ModalDriver::~ModalDriver() {
  // The hooks go first because they capture this object.
  Form::SetModalHook(nullptr);
  QtPrompter::SetDialogHook(nullptr);
  for (const Step& s : steps_)
    ADD_FAILURE() << "scripted modal step never reached: " << (s.form.isEmpty() ? "a dialog" : qPrintable(s.form));
}

// name must not be empty, since an empty form marks a dialog step.
ModalDriver& ModalDriver::OnForm(const QString& name, std::function<void(Form&)> act) {
  steps_.push_back({name, std::move(act), nullptr});
  return *this;
}

ModalDriver& ModalDriver::OnDialog(std::function<void(QDialog&)> act) {
  steps_.push_back({QString(), nullptr, std::move(act)});
  return *this;
}

void ModalDriver::onForm(Form& form) {
  opened_ << form.Name();
  // A mismatch leaves the front step queued, so a later window can still match it.
  if (steps_.empty() || steps_.front().form != form.Name()) {
    ADD_FAILURE() << "unexpected modal window " << qPrintable(form.Name());
    form.Hide();
    return;
  }
  // Taken off the queue before it runs: the step may itself open a modal window, which must find
  // the next step at the front.
  Step step = std::move(steps_.front());
  steps_.pop_front();
  if (QWidget* w = form.window()) (void)QTest::qWaitForWindowActive(w, 2000);
  step.formAct(form);
  if (form.IsLoaded() && form.ShownModally() && form.window() && form.window()->isVisible()) {
    ADD_FAILURE() << "the step left " << qPrintable(form.Name()) << " open";
    form.Hide();
  }
}

void ModalDriver::onDialog(QDialog& dialog) {
  opened_ << dialog.metaObject()->className();
  if (steps_.empty() || !steps_.front().form.isEmpty()) {
    ADD_FAILURE() << "unexpected dialog " << dialog.metaObject()->className() << " "
                  << qPrintable(dialog.windowTitle());
    dialog.reject();
    return;
  }
  Step step = std::move(steps_.front());
  steps_.pop_front();
  QPointer<QDialog> guard(&dialog);  // the step may see the dialog go with its window
  (void)QTest::qWaitForWindowActive(&dialog, 2000);
  step.dialogAct(dialog);
  if (guard && guard->isVisible()) {
    ADD_FAILURE() << "the step left the dialog open";
    guard->reject();
  }
}

namespace {
// Sorted by screen position because the platform's style decides the button order, not the order
// of creation.
QList<QAbstractButton*> buttonsOf(const QDialog& dialog) {
  QList<QAbstractButton*> out;
  if (auto* box = dialog.findChild<QDialogButtonBox*>()) out = box->buttons();
  if (out.isEmpty()) out = dialog.findChildren<QAbstractButton*>();
  std::sort(out.begin(), out.end(), [](QAbstractButton* a, QAbstractButton* b) {
    return a->mapToGlobal(QPoint()).x() < b->mapToGlobal(QPoint()).x();
  });
  return out;
}
}  // namespace

QStringList DialogButtonTexts(const QDialog& dialog) {
  QStringList texts;
  // The mnemonic mark goes, so "&Yes" reads "Yes".
  for (QAbstractButton* b : buttonsOf(dialog)) texts << b->text().remove('&');
  return texts;
}

void ClickDialogButton(QDialog& dialog, const QString& text) {
  for (QAbstractButton* b : buttonsOf(dialog)) {
    if (b->text().remove('&') == text) {
      QTest::mouseClick(b, Qt::LeftButton);
      return;
    }
  }
  ADD_FAILURE() << "no button " << qPrintable(text) << " in " << qPrintable(DialogButtonTexts(dialog).join(","));
  dialog.reject();
}
