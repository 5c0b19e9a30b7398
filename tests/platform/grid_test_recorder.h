/*
 * Installs its own handlers on a grid at construction and turns each call into a log line that
 * tests compare as a list. A handler writes its entry before it runs the test's optional callback,
 * so events the callback sets off land after the one that caused them. The handlers keep a pointer
 * to the recorder, so it must stay in place while the grid can raise events.
 */
#pragma once
// Records every event a FlexGrid raises, in order, as short texts such as
// "ValidateEdit(1,3)", so a test sees an event fired twice, late or never.

#include <QString>
#include <QStringList>
#include <functional>

#include "platform/grid.h"
#include "support/forms_testing.h"

struct GridRecorder {
  QStringList log;
  // Optional behaviour of the handlers.
  std::function<void(int, int, bool&)> onBeforeEdit, onValidateEdit;
  std::function<void(int, int)> onAfterEdit;
  std::function<void(int, int, int, int)> onAfterRowColChange;
  std::function<void(int, int&)> onBeforeSort;

  explicit GridRecorder(FlexGrid& g) : grid(g) {
    g.BeforeEdit = [this](int r, int c, bool& cancel) {
      add("BeforeEdit", {r, c});
      if (onBeforeEdit) onBeforeEdit(r, c, cancel);
    };
    g.StartEdit = [this](int r, int c, bool&) { add("StartEdit", {r, c}); };
    // The editor's text is read before the callback: one that changes "2" to "5" still logs
    // "ValidateEdit(1,7) 2".
    g.ValidateEdit = [this](int r, int c, bool& cancel) {
      add("ValidateEdit", {r, c}, grid.EditText());
      if (onValidateEdit) onValidateEdit(r, c, cancel);
    };
    g.AfterEdit = [this](int r, int c) {
      add("AfterEdit", {r, c}, grid.TextMatrix(r, c));
      if (onAfterEdit) onAfterEdit(r, c);
    };
    g.RowColChange = [this] { add("RowColChange", {}); };
    g.AfterRowColChange = [this](int r0, int c0, int r1, int c1) {
      add("AfterRowColChange", {r0, c0, r1, c1});
      if (onAfterRowColChange) onAfterRowColChange(r0, c0, r1, c1);
    };
    g.BeforeSort = [this](int c, int& order) {
      add("BeforeSort", {c, order});
      if (onBeforeSort) onBeforeSort(c, order);
    };
    g.AfterSort = [this](int c, int order) { add("AfterSort", {c, order}); };
  }

  // A null text adds nothing, while an empty one that is not null leaves a trailing space.
  void add(const QString& name, std::initializer_list<int> args, const QString& text = QString()) {
    QStringList parts;
    for (int a : args) parts << QString::number(a);
    QString entry = name + "(" + parts.join(",") + ")";
    if (!text.isNull()) entry += " " + text;
    log << entry;
  }
  // The log without the RowColChange entries that accompany every move.
  QStringList moves() const {
    QStringList out;
    for (const QString& e : log)
      if (e != "RowColChange()") out << e;
    return out;
  }
  // Clears the dropped RowColChange entries too, so the next call sees later events only.
  QStringList take() {
    QStringList out = moves();
    log.clear();
    return out;
  }

  FlexGrid& grid;
};
