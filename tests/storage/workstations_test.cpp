// Workstations saving receiving documents at the same time against one
// PostgreSQL server: each a program of its own (its window, connection,
// settings store and program folder), all for the same company and day,
// their lines naming the same materials in different orders. Every number
// must be handed out once, every document stored whole, the stock of every
// material must be the sum of what was received, and no workstation may meet
// a deadlock. Eight save fifty documents of 3 to 8 lines; sixteen save a
// hundred of twenty lines.
#include <QProcess>

#include "foundation/gridbind.h"
#include "foundation/messages.h"
#include "foundation/numbering.h"
#include "receiving/receiving_testing.h"

namespace {

QString material(int i) { return QStringLiteral("M1%1").arg(i, 2, 10, QLatin1Char('0')); }

// How many documents each workstation saves, and their lines: 0 for 3 to 8
// lines over twelve materials, else that many over thirty.
struct Load {
  int workstations = 8;
  int documents = 50;
  int lines = 0;
  int materials() const { return lines ? 30 : 12; }
};

// The document j of workstation k: its lines, the remark that names them.
struct Line {
  QString code;
  int qty = 0;
  int price = 0;
};
std::vector<Line> documentLines(const Load& load, int k, int j) {
  const int materials = load.materials();
  const int n = load.lines ? load.lines : 3 + j % 6;
  // Steps coprime with the materials visit distinct ones; odd workstations walk backwards.
  const int step = load.lines ? 7 : 5;
  const int start = (k * 7 + j * 3) % materials;
  std::vector<Line> lines;
  for (int i = 0; i < n; ++i) {
    const int m = ((start + (k % 2 ? -step : step) * i) % materials + materials) % materials;
    lines.push_back({material(m), 1 + (k + j + i) % 9, 10 + i});
  }
  return lines;
}
QString documentRemark(const Load& load, int k, int j) {
  return QStringLiteral("ws%1 doc%2 lines%3").arg(k).arg(j).arg(documentLines(load, k, j).size());
}

// One workstation: the program's start-up state on the database the parent
// names, then the documents typed and confirmed one after the other.
class Workstation : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    G.gsLogFile = program.log() + QStringLiteral("/BVR640.LOG");
    G.gsParamFile = program.paramFile();
    G.gsGrpID = QStringLiteral("STAFF");
  }
};

TEST_F(Workstation, SavesItsDocuments) {
  const QString database = qEnvironmentVariable("BVR_WORKSTATION_DB");
  if (database.isEmpty()) GTEST_SKIP() << "run by the Workstations tests";
  const int k = qEnvironmentVariableIntValue("BVR_WORKSTATION");
  Load load;
  load.documents = qEnvironmentVariableIntValue("BVR_WORKSTATION_DOCUMENTS");
  load.lines = qEnvironmentVariableIntValue("BVR_WORKSTATION_LINES");
  G.gsUserID = QStringLiteral("ws%1").arg(k);
  G.gsADOCntStr = database;
  ASSERT_TRUE(ConnectADO(G.gsADOCntStr, G.gConn)) << qPrintable(G.gConn->LastError().Description);
  SetDBType();
  ASSERT_TRUE(testdb::CreateMessageDatabase(program.bin() + QStringLiteral("/QMMSG.MDB")));
  ASSERT_TRUE(InitMsgDB());

  fmBVR640& w = DefaultInstance<fmBVR640>();
  G.gMainForm = &w;
  w.Show();
  Activate(w);
  w.ckBVR655ADDContinue.Value = vbChecked;
  Press(w.cmdAddnew);
  for (int j = 0; j < load.documents; ++j) {
    SCOPED_TRACE(j);
    w.txtSInDate.Text = "2024/03/15";
    w.txtDeptNo.Text = "A01001";
    w.txtSuppNo.Text = j % 2 ? "S02" : "S01";
    w.txtSlipType.Text = "1";
    w.txtRemark.Text = documentRemark(load, k, j);
    for (const Line& line : documentLines(load, k, j)) {
      FGAddItem(w.fgItem, 1);
      const int r = w.fgItem.Rows() - 1;
      w.fgItem.TextMatrix(r, 3) = line.code;
      w.fgItem.TextMatrix(r, 7) = QString::number(line.qty);
      w.fgItem.TextMatrix(r, 8) = QString::number(line.price);
      w.fgItem.TextMatrix(r, 9) = QString::number(line.qty * line.price);
      w.fgItem.TextMatrix(r, 10) = "Y";
    }
    w.cmdExec_Click();
    ASSERT_EQ(fmBVR640Probe::mode(w), "ADDNEWMODE");
    ASSERT_EQ(w.fgItem.Rows(), 1) << "not saved: " << qPrintable(prompts.boxPrompts().join("\n"));
    ASSERT_TRUE(prompts.boxes().isEmpty()) << qPrintable(prompts.boxPrompts().join("\n"));
  }
}

// The workstations of load, started at once, and what they stored.
void saveAtOnce(const Load& load) {
  const auto engines = testdb::AvailableEngines();
  if (std::find(engines.begin(), engines.end(), testdb::Engine::PostgreSQL) == engines.end())
    GTEST_SKIP() << "no PostgreSQL server";
  auto db = testdb::Create(testdb::Engine::PostgreSQL);
  db->exec("UPDATE xxPARAM SET ParamValue = 'Y' WHERE ParamID = 'UseSOut'");
  for (int i = 0; i < load.materials(); ++i)
    db->exec(QStringLiteral("INSERT INTO VUR (VURNo, VURName, Unit, VURFlag) VALUES ('%1', '測試%1', '個', 'Y')")
                 .arg(material(i)));
  const QString database = db->password.isEmpty() ? db->connectionString
                                                  : db->connectionString + QStringLiteral(";Password=") + db->password;

  std::vector<std::unique_ptr<QProcess>> children;
  for (int k = 0; k < load.workstations; ++k) {
    auto child = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("BVR_WORKSTATION_DB", database);
    env.insert("BVR_WORKSTATION", QString::number(k));
    env.insert("BVR_WORKSTATION_DOCUMENTS", QString::number(load.documents));
    env.insert("BVR_WORKSTATION_LINES", QString::number(load.lines));
    child->setProcessEnvironment(env);
    child->setProcessChannelMode(QProcess::MergedChannels);
    child->start(QCoreApplication::applicationFilePath(), {"--gtest_filter=Workstation.SavesItsDocuments"});
    children.push_back(std::move(child));
  }
  for (int k = 0; k < load.workstations; ++k) {
    QProcess& child = *children[k];
    ASSERT_TRUE(child.waitForFinished(300000)) << "workstation " << k << " did not end";
    EXPECT_EQ(child.exitCode(), 0) << "workstation " << k << ":\n" << child.readAll().toStdString();
  }

  const int documents = load.workstations * load.documents;
  EXPECT_EQ(db->scalar("SELECT count(*) FROM SIN_H").toInt(), documents);
  EXPECT_EQ(db->scalar("SELECT count(DISTINCT SINNO) FROM SIN_H").toInt(), documents);
  EXPECT_EQ(db->scalar("SELECT count(DISTINCT SinNo) FROM SIN").toInt(), documents);
  EXPECT_EQ(db->scalar("SELECT min(SINNO) FROM SIN_H").toString(), "A01-" + NoText("240315", 1));
  EXPECT_EQ(db->scalar("SELECT max(SINNO) FROM SIN_H").toString(), "A01-" + NoText("240315", documents));

  // Every document whole: its header, its lines under its number, its quantities.
  int expectedLines = 0;
  for (int k = 0; k < load.workstations; ++k) {
    for (int j = 0; j < load.documents; ++j) {
      const std::vector<Line> lines = documentLines(load, k, j);
      expectedLines += int(lines.size());
      int qty = 0;
      for (const Line& l : lines) qty += l.qty;
      const QString remark = documentRemark(load, k, j);
      const QString of = QStringLiteral(" FROM SIN i JOIN SIN_H h ON h.SINNO = i.SinNo WHERE h.Remark = '%1' "
                                        "AND h.UserID = 'ws%2' AND i.Remark = h.Remark AND i.SuppNo = h.SuppNO")
                             .arg(remark)
                             .arg(k);
      EXPECT_EQ(db->scalar("SELECT count(*)" + of).toInt(), int(lines.size())) << qPrintable(remark);
      EXPECT_EQ(db->scalar("SELECT sum(i.InQty)" + of).toInt(), qty) << qPrintable(remark);
    }
  }
  EXPECT_EQ(db->scalar("SELECT count(*) FROM SIN").toInt(), expectedLines);

  // Stock is what was received; one history row per supplier and material.
  EXPECT_EQ(db->scalar("SELECT count(*) FROM VUR v WHERE v.VURNo LIKE 'M1%' AND v.VURQty <> "
                       "(SELECT COALESCE(sum(i.InQty), 0) FROM SIN i WHERE i.VURNo = v.VURNo)")
                .toInt(),
            0);
  EXPECT_GT(db->scalar("SELECT sum(VURQty) FROM VUR").toInt(), 0);
  EXPECT_EQ(db->scalar("SELECT count(*) FROM SUPP_S").toInt(), 2 * load.materials());
  EXPECT_EQ(db->scalar("SELECT count(DISTINCT SuppNo || VURNo) FROM SUPP_S").toInt(), 2 * load.materials());
}

TEST(Workstations, EightSaveFiftyDocumentsEachAtOnce) { saveAtOnce(Load{}); }

TEST(Workstations, SixteenSaveAHundredDocumentsOfTwentyLinesEachAtOnce) { saveAtOnce(Load{16, 100, 20}); }

}  // namespace
