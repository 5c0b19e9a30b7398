#pragma once
// What the dialog tests share: fresh windows and program settings per case,
// the scripted prompter, the fixture database as the main connection, a
// caller window with text boxes, and simulated keys and clicks.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <memory>

#include "foundation/connection.h"
#include "foundation/globals.h"
#include "foundation/literals.h"
#include "platform/db.h"
#include "platform/forms.h"
#include "platform/grid_widget.h"
#include "support/modal_driver.h"
#include "support/qt_print.h"
#include "support/test_db.h"
#include "support/workstation_fixture.h"

class DialogTest : public WorkstationTest {
 protected:
  void SetUp() override {
    WorkstationTest::SetUp();
    ResetProgramEnded();
    SetEndProgramHook([] {});
    G.gsErrFile = program.log() + QStringLiteral("/BVR640.ERR");
    G.gsCalendar = QStringLiteral("YYYY/MM/DD");
    G.gsDateSep = QStringLiteral("/");
  }
  void TearDown() override {
    Form::SetModalHook(nullptr);
    DestroyDefaultInstances();
    SetEndProgramHook(nullptr);
    ResetProgramEnded();
    WorkstationTest::TearDown();
  }

  // How many error boxes named procName were shown.
  int reports(const QString& procName) const {
    int n = 0;
    for (const QString& p : prompts.boxPrompts())
      if (p.contains(QStringLiteral("處理程序: (") + procName + QStringLiteral(")"))) ++n;
    return n;
  }
};

// The same body on every engine, with the fixture database as gConn.
class DialogDbTest : public DialogTest, public ::testing::WithParamInterface<testdb::Engine> {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    db = testdb::Create(GetParam());
    const QString cs = db->password.isEmpty() ? db->connectionString
                                              : db->connectionString + QStringLiteral(";Password=") + db->password;
    ASSERT_TRUE(ConnectADO(cs, G.gConn));
    SetDBType();
  }
  void TearDown() override {
    DialogTest::TearDown();
    db.reset();
  }

  std::shared_ptr<db::Recordset> open(const QString& sql) {
    auto rs = G.gConn->Execute(sql);
    EXPECT_TRUE(rs && rs->State() == db::adStateOpen) << qPrintable(sql);
    return rs;
  }
  // The codes of one code type, as the callers ask for them.
  static QString codesOf(const QString& type) {
    return QStringLiteral("SELECT Code, Dscp FROM xxCode WHERE CodeType = ") + QuotStr(type) +
           QStringLiteral(" ORDER BY Code");
  }
  // Adds codes of a type of the test's own.
  void addCodes(const QString& type, const QStringList& codes) {
    for (const QString& c : codes)
      db->exec(QStringLiteral("INSERT INTO xxCode (CodeType, Code, Dscp) VALUES (%1, %2, %3)")
                   .arg(QuotStr(type), QuotStr(c), QuotStr(QStringLiteral("說明") + c)));
  }

  std::unique_ptr<testdb::TestDatabase> db;
};

// The caller's window: the boxes a picker writes into.
class frmCaller : public Form {
 public:
  frmCaller() : Form("frmCaller") {}
  TextBox txtCode{this, "txtCode"};
  TextBox txtName{this, "txtName"};

 protected:
  void Design() override {
    Move(0, 0, 4000, 1500);
    txtCode.Move(120, 120, 1500, 315);
    txtName.Move(1800, 120, 2000, 315);
  }
};

// The window shown again after a hide can stay without an active window on
// the offscreen platform, which then gives no widget the focus: make it active.
inline void Activate(Form& f) {
  if (QApplication::activeWindow() != f.window()) QApplication::setActiveWindow(f.window());
}

// A key to the widget that has the focus (the window when none has), then
// whatever the key set off.
inline void PressKey(Form& f, Qt::Key key, Qt::KeyboardModifiers mods = {}, const QString& text = QString()) {
  Activate(f);
  QWidget* target = QApplication::focusWidget();
  if (!target || target->window() != f.window()) target = f.window();
  if (text.isEmpty()) QTest::keyClick(target, key, mods);
  else QTest::sendKeyEvent(QTest::Click, target, key, text, mods);
  QCoreApplication::processEvents();
}

// A click in the middle of a cell of a shown grid.
inline void ClickCell(FlexGridControl& g, int row, int col) {
  QTest::mouseClick(g.view()->viewport(), Qt::LeftButton, {}, g.view()->cellRect(row, col).center());
  QCoreApplication::processEvents();
}

// A click on the empty area under the last row.
inline void ClickBelowRows(FlexGridControl& g) {
  QWidget* vp = g.view()->viewport();
  QTest::mouseClick(vp, Qt::LeftButton, {}, QPoint(20, vp->height() - 5));
  QCoreApplication::processEvents();
}

inline void ClickOn(Control& c) {
  QTest::mouseClick(c.widget(), Qt::LeftButton);
  QCoreApplication::processEvents();
}

// The title-bar close.
inline void CloseBox(Form& f) {
  f.window()->close();
  QCoreApplication::processEvents();
}

inline bool Shown(Form& f) { return f.IsLoaded() && f.window() && f.window()->isVisible(); }
