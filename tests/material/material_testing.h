#pragma once
// What the material tests share: reading a VUR row back through the program's
// own connection, and a workstation with the material window on a fresh
// database of each engine.

#include <QHeaderView>
#include <QMap>
#include <QString>
#include <QVariant>

#include "support/data_fixture.h"
#include "foundation/globals.h"
#include "foundation/gridbind.h"
#include "foundation/messages.h"
#include "material/fmBVR380.h"
#include "platform/db.h"
#include "platform/vb.h"
#include "support/forms_testing.h"
#include "support/test_db.h"

// One VUR row by column name (any letter case); numbers as numbers.
struct VurRow {
  QMap<QString, QVariant> cells;
  bool isEmpty() const { return cells.isEmpty(); }
  QVariant value(const QString& column) const { return cells.value(column.toUpper()); }
};

inline VurRow ReadVUR(const QString& vurNo) {
  VurRow row;
  auto rs = G.gConn->Execute(QStringLiteral("SELECT * FROM VUR WHERE VURNo = ?"), {vurNo});
  if (!rs || rs->State() != db::adStateOpen || rs->EOF()) return row;
  for (int i = 0; i < rs->Fields().Count(); ++i) {
    db::Field& f = rs->Fields(i);
    QVariant v = f.Value();
    const long t = f.Type();
    const bool number = t == db::adNumeric || t == db::adDecimal || t == db::adDouble || t == db::adSingle ||
                        t == db::adInteger || t == db::adBigInt || t == db::adSmallInt || t == db::adCurrency;
    if (number && !vb::IsNull(v)) v = vb::Val(v);
    row.cells.insert(f.Name().toUpper(), v);
  }
  return row;
}

// The text a cell compares by: numbers in their shortest form, dates as
// "YYYY/MM/DD" (with the time when they have one), a null as "".
inline QString CellText(const QVariant& v) {
  if (vb::IsDateValue(v)) return vb::CStr(v);
  return vb::Text(v);
}

// A click on the caption of a grid's column, as the user makes it.
inline void ClickCaption(FlexGridControl& g, int col) {
  if (g.Rows() > g.FixedRows()) g.ShowCell(g.FixedRows(), col);
  QHeaderView* header = g.view()->horizontalHeader();
  const QPoint at(header->sectionViewportPosition(col) + header->sectionSize(col) / 2, header->height() / 2);
  QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
  QCoreApplication::processEvents();
}

inline int CountVUR() {
  auto rs = G.gConn->Execute(QStringLiteral("SELECT count(*) FROM VUR"));
  return rs && !rs->EOF() ? int(vb::Val(rs->Fields(0).Value())) : -1;
}

// A workstation on a fresh database with the message database open, fresh
// windows for every case, and the end of the program observed.
class MaterialWindowTest : public DataTest {
 protected:
  void SetUp() override {
    DataTest::SetUp();
    G.gsLogFile = program.log() + QStringLiteral("/BVR640.LOG");
    G.gsAmtFmt = QStringLiteral("#,##0");
    QString error;
    ASSERT_TRUE(testdb::CreateMessageDatabase(program.bin() + QStringLiteral("/QMMSG.MDB"), &error))
        << error.toStdString();
    ASSERT_TRUE(InitMsgDB());
    ResetProgramEnded();
    SetEndProgramHook([this] { ++programEnds; });
  }
  void TearDown() override {
    Form::SetModalHook(nullptr);
    DestroyDefaultInstances();
    SetEndProgramHook(nullptr);
    ResetProgramEnded();
    Screen.MousePointer = vbDefault;
    DataTest::TearDown();
  }
  // The window on its own (not as the dialog), in its initial mode.
  fmBVR380& open() {
    fmBVR380& f = DefaultInstance<fmBVR380>();
    f.Load();
    EXPECT_TRUE(QTest::qWaitForWindowActive(f.window(), 2000));
    return f;
  }
  // The list as a query leaves it: every material, the first one shown.
  fmBVR380& browse() {
    fmBVR380& f = open();
    EXPECT_TRUE(LoadFG(f.fgList, f.mvListSQL + QStringLiteral(" Order By vurno ")));
    f.fgList.Row = 1;
    f.SetBrowseMode();
    f.DataDisp();
    return f;
  }
  // A work parameter of the fixture's table.
  void setParam(const QString& id, const QString& value) {
    db->exec(QStringLiteral("DELETE FROM xxPARAM WHERE ParamID = '%1'").arg(id));
    db->exec(QStringLiteral("INSERT INTO xxPARAM (ParamID, ParamValue) VALUES ('%1', '%2')").arg(id, value));
  }
  int programEnds = 0;
};
