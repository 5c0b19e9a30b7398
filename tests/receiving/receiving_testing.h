#pragma once
// What the receiving window's tests share: a workstation (program folder,
// settings store, scripted prompter, fixed clock), the fixture database as
// the main connection on every engine, the message database, and the window
// loaded as the start-up would load it.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QTest>
#include <memory>

#include "dialogs/dialogs_testing.h"
#include "foundation/connection.h"
#include "foundation/globals.h"
#include "foundation/messages.h"
#include "platform/db.h"
#include "platform/err.h"
#include "platform/vb.h"
#include "platform/forms.h"
#include "platform/settings.h"
#include "platform/system.h"
#include "receiving/fmBVR640.h"
#include "support/modal_driver.h"
#include "support/qt_print.h"
#include "support/test_db.h"
#include "support/workstation_fixture.h"

// The window state the tests read and preset.
struct fmBVR640Probe {
  static const QString& mode(const fmBVR640& w) { return w.mvMode; }
  static const QString& closeDate(const fmBVR640& w) { return w.mvCloseDate; }
  static double deadline(const fmBVR640& w) { return w.mvSinDeadLine; }
  static const QString& vurLock(const fmBVR640& w) { return w.mvVURLock; }
  static const QString& fixedPrice(const fmBVR640& w) { return w.mvFixedPrice; }
  static const QString& listSQL(const fmBVR640& w) { return w.mvListSQL; }
  static bool copying(const fmBVR640& w) { return w.mbCopying; }
  // Every parameter field, in the order of the set-up's table.
  static QStringList parameters(const fmBVR640& w) {
    return {w.mvPOSMode,  w.mvCloseDate, QString::number(w.mvSinDeadLine), w.mvUseSPO, w.mvNoUpdatePrice,
            w.mvStockTrans, w.mvVURLock,  w.mvPriceWarning, w.mvNOBuyPrice, w.mvFixedPrice, w.mvFont,
            w.mvUseSOut,  w.mvUseRcvWork, w.mvSinBySubDept, w.mvHeadOffice, w.mvCalAmtMode};
  }
  static void setCloseDate(fmBVR640& w, const QString& v) { w.mvCloseDate = v; }
  static void setDeadline(fmBVR640& w, double v) { w.mvSinDeadLine = v; }
  static void updateDB(fmBVR640& w) { w.UpdateDB(); }
  static bool dataCheck(fmBVR640& w) { return w.DataCheck(); }
  static bool updSuppS(fmBVR640& w) { return w.UpdSupp_S(); }
  static bool execDelete(fmBVR640& w) { return w.ExecDelete(); }
  static bool genSINFile(fmBVR640& w, const QString& folder, const QString& fileName, const QString& day,
                         const std::optional<QString>& department = std::nullopt) {
    return w.GenSINFile(folder, fileName, day, department);
  }
};

class ReceivingTest : public WorkstationTest, public ::testing::WithParamInterface<testdb::Engine> {
 protected:
  void SetUp() override {
    WorkstationTest::SetUp();
    ResetProgramEnded();
    SetEndProgramHook([this] { ++programEnds; });
    G.gsErrFile = program.log() + QStringLiteral("/BVR640.ERR");
    G.gsLogFile = program.log() + QStringLiteral("/BVR640.LOG");
    G.gsParamFile = program.paramFile();
    G.gsCalendar = QStringLiteral("YYYY/MM/DD");
    G.gsDateSep = QStringLiteral("/");
    G.gsUserID = QStringLiteral("u1");
    G.gsGrpID = QStringLiteral("STAFF");
    db = testdb::Create(GetParam(), options());
    G.gsADOCntStr = connectionString();
    ASSERT_TRUE(ConnectADO(G.gsADOCntStr, G.gConn)) << qPrintable(G.gConn->LastError().Description);
    SetDBType();
    ASSERT_TRUE(testdb::CreateMessageDatabase(program.bin() + QStringLiteral("/QMMSG.MDB")));
    ASSERT_TRUE(InitMsgDB());
  }
  void TearDown() override {
    Form::SetModalHook(nullptr);
    DestroyDefaultInstances();
    SetEndProgramHook(nullptr);
    ResetProgramEnded();
    Screen.MousePointer = vbDefault;
    WorkstationTest::TearDown();
    db.reset();
  }

  virtual testdb::Options options() const { return testdb::Options(); }

  QString connectionString() const {
    return db->password.isEmpty() ? db->connectionString
                                  : db->connectionString + QStringLiteral(";Password=") + db->password;
  }
  bool isPostgres() const { return GetParam() == testdb::Engine::PostgreSQL; }

  // A work parameter as the suite's maintenance would store it.
  void setParam(const QString& id, const QString& value) {
    db->exec(QStringLiteral("DELETE FROM xxPARAM WHERE ParamID = '%1'").arg(id));
    db->exec(QStringLiteral("INSERT INTO xxPARAM (ParamID, ParamValue) VALUES ('%1', '%2')").arg(id, value));
  }
  // A preference of this workstation under the program's section.
  static void setPref(const QString& app, const QString& key, const QString& value) {
    SaveSetting(app, sys::ExeName(), key, value);
  }

  // The window loaded (its set-up run) and shown, as the start-up leaves it.
  fmBVR640& window() {
    fmBVR640& w = DefaultInstance<fmBVR640>();
    G.gMainForm = &w;
    w.Show();
    Activate(w);
    return w;
  }

  // List rows as a query would leave them: number, date, department, supplier.
  static void fillList(fmBVR640& w, int documents) {
    w.fgList.Rows = 1;
    for (int i = 1; i <= documents; ++i)
      w.fgList.AddItem(QStringList{QStringLiteral("A01A250301-00%1").arg(i), QStringLiteral("2024/03/0%1").arg(i),
                                   QStringLiteral("A01001"), QStringLiteral("總店001"), QStringLiteral("S01"),
                                   QStringLiteral("大華食品行")});
    w.fgList.Row = 1;
  }

  // How many error boxes named procName were shown.
  int reports(const QString& procName) const {
    int n = 0;
    for (const QString& p : prompts.boxPrompts())
      if (p.contains(QStringLiteral("處理程序: (") + procName + QStringLiteral(")"))) ++n;
    return n;
  }
  // The boxes shown that say text.
  int boxesSaying(const QString& text) const {
    int n = 0;
    for (const QString& p : prompts.boxPrompts()) n += p.contains(text);
    return n;
  }

  std::unique_ptr<testdb::TestDatabase> db;
  int programEnds = 0;
};

// Clicks a button as the user does: the focus (with the check of the box
// being left) and then the click.
inline void Press(CommandButton& b) {
  b.PerformClick();
  QCoreApplication::processEvents();
}
