#pragma once
// What the header-field tests share: the window in a mode, a field left by
// the Tab key as the user leaves it, lines in the item grid, the frequent
// suppliers, and what the message bar and the boxes said.

#include "dialogs/frmCode.h"
#include "foundation/window_helpers.h"
#include "receiving_testing.h"

class HeaderTest : public ReceivingTest {
 protected:
  // The window in add mode, its defaults filled in.
  fmBVR640& adding() {
    fmBVR640& w = window();
    Press(w.cmdAddnew);
    return w;
  }
  // The window in browse mode on a listed document.
  fmBVR640& browsing() {
    fmBVR640& w = window();
    fillList(w, 1);
    w.SetBrowseMode();
    w.tabPage.CurrTab = 0;
    return w;
  }

  // A fresh new document: cancel (which checks nothing) and add again.
  static void restart(fmBVR640& w) {
    if (w.cmdCancel.Enabled()) Press(w.cmdCancel);
    Press(w.cmdAddnew);
  }

  // A click on a row of the open code picker picks it; Esc cancels it.
  static void pickRow(int row) { ClickCell(DefaultInstance<frmCode>().fgCode, row, 0); }
  static void cancelPicker(Form& f) { PressKey(f, Qt::Key_Escape); }
  // The next code picker: its list goes into shown, then row (from 1) is
  // picked, or with 0 the picker is cancelled.
  void answerPicker(QStringList& shown, int row) {
    driver.OnForm("frmCode", [&shown, row](Form& f) {
      shown = listed(static_cast<frmCode&>(f));
      if (row > 0)
        pickRow(row);
      else
        cancelPicker(f);
    });
  }

  // Types text into box and presses Tab: true when the focus stayed in the box.
  static bool stays(fmBVR640& w, TextBox& box, const QString& text) {
    focus(w, box);
    box.Text = text;
    PressKey(w, Qt::Key_Tab);
    QCoreApplication::processEvents();
    return w.ActiveControl() == &box;
  }
  // The box gets the focus as from code (the box left is checked first).
  static void focus(fmBVR640& w, TextBox& box) {
    if (w.ActiveControl() != &box) box.SetFocus();
    ASSERT_EQ(w.ActiveControl(), &box) << qPrintable(box.Name());
  }
  // The whole text of the box is selected.
  static bool selected(TextBox& box) {
    return box.SelStart() == 0 && box.SelLength() == box.Text().size() && !box.Text().isEmpty();
  }

  // n lines in the item grid (material codes M001, M002...).
  static void addLines(fmBVR640& w, int n) {
    for (int i = 1; i <= n; ++i) {
      w.fgItem.AddItem(QString());
      w.fgItem.TextMatrix(w.fgItem.Rows() - 1, 3) = QStringLiteral("M00%1").arg(i);
    }
  }
  // The frequent-supplier list: one row per code, the name from the fixture or empty.
  static void frequent(fmBVR640& w, const QStringList& codes) {
    w.fgSUPP.Rows = 0;
    for (const QString& c : codes) w.fgSUPP.AddItem(c + u'\t' + QStringLiteral("名稱") + c);
    if (w.fgSUPP.Rows() > 1) w.fgSUPP.Row = 1;
  }

  // The codes a picker list shows, column 0 from row 1.
  static QStringList listed(frmCode& f) {
    QStringList codes;
    for (int r = 1; r < f.fgCode.Rows(); ++r) codes << f.fgCode.TextMatrix(r, 0);
    return codes;
  }

  int boxCount() const { return int(prompts.boxes().size()); }
  QString lastBox() const { return prompts.boxes().isEmpty() ? QString() : prompts.boxes().last().prompt; }
  int lastBoxButtons() const { return prompts.boxes().isEmpty() ? -1 : prompts.boxes().last().buttons; }

  // Every picker or calendar the case opens needs its scripted step.
  ModalDriver driver;
};
