// Eight workstations saving receiving documents at the same time against one
// PostgreSQL server: each a program of its own (its window, connection,
// settings store and program folder), fifty documents each, all for the same
// company and day, their lines naming the same materials in opposite orders.
// Every number must be handed out once, every document stored whole, and the
// stock of every material must be the sum of what was received.
#include <QProcess>

#include "foundation/gridbind.h"
#include "foundation/messages.h"
#include "receiving/receiving_testing.h"

namespace {

constexpr int kWorkstations = 8;
constexpr int kDocuments = 50;
constexpr int kMaterials = 12;

QString material(int i) { return QStringLiteral("M1%1").arg(i, 2, 10, QLatin1Char('0')); }

// The document j of workstation k: its lines, the remark that names them.
struct Line {
  QString code;
  int qty = 0;
  int price = 0;
};
std::vector<Line> documentLines(int k, int j) {
  const int n = 3 + j % 6;
  const int start = (k * 7 + j * 3) % kMaterials;
  std::vector<Line> lines;
  for (int i = 0; i < n; ++i) {
    // Step 5 visits distinct materials; odd workstations walk backwards.
    const int m = ((start + (k % 2 ? -5 : 5) * i) % kMaterials + kMaterials) % kMaterials;
    lines.push_back({material(m), 1 + (k + j + i) % 9, 10 + i});
  }
  return lines;
}
QString documentRemark(int k, int j) {
  return QStringLiteral("ws%1 doc%2 lines%3").arg(k).arg(j).arg(documentLines(k, j).size());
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
  if (database.isEmpty()) GTEST_SKIP() << "run by Workstations.EightSaveFiftyDocumentsEachAtOnce";
  const int k = qEnvironmentVariableIntValue("BVR_WORKSTATION");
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
  for (int j = 0; j < kDocuments; ++j) {
    SCOPED_TRACE(j);
    w.txtSInDate.Text = "2024/03/15";
    w.txtDeptNo.Text = "A01001";
    w.txtSuppNo.Text = j % 2 ? "S02" : "S01";
    w.txtSlipType.Text = "1";
    w.txtRemark.Text = documentRemark(k, j);
    for (const Line& line : documentLines(k, j)) {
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

TEST(Workstations, EightSaveFiftyDocumentsEachAtOnce) {
  const auto engines = testdb::AvailableEngines();
  if (std::find(engines.begin(), engines.end(), testdb::Engine::PostgreSQL) == engines.end())
    GTEST_SKIP() << "no PostgreSQL server";
  auto db = testdb::Create(testdb::Engine::PostgreSQL);
  db->exec("UPDATE xxPARAM SET ParamValue = 'Y' WHERE ParamID = 'UseSOut'");
  for (int i = 0; i < kMaterials; ++i)
    db->exec(QStringLiteral("INSERT INTO VUR (VURNo, VURName, Unit, VURFlag) VALUES ('%1', '測試%1', '個', 'Y')")
                 .arg(material(i)));
  const QString database = db->password.isEmpty() ? db->connectionString
                                                  : db->connectionString + QStringLiteral(";Password=") + db->password;

  std::vector<std::unique_ptr<QProcess>> children;
  for (int k = 0; k < kWorkstations; ++k) {
    auto child = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("BVR_WORKSTATION_DB", database);
    env.insert("BVR_WORKSTATION", QString::number(k));
    child->setProcessEnvironment(env);
    child->setProcessChannelMode(QProcess::MergedChannels);
    child->start(QCoreApplication::applicationFilePath(), {"--gtest_filter=Workstation.SavesItsDocuments"});
    children.push_back(std::move(child));
  }
  for (int k = 0; k < kWorkstations; ++k) {
    QProcess& child = *children[k];
    ASSERT_TRUE(child.waitForFinished(300000)) << "workstation " << k << " did not end";
    EXPECT_EQ(child.exitCode(), 0) << "workstation " << k << ":\n" << child.readAll().toStdString();
  }

  EXPECT_EQ(db->scalar("SELECT count(*) FROM SIN_H").toInt(), kWorkstations * kDocuments);
  EXPECT_EQ(db->scalar("SELECT count(DISTINCT SINNO) FROM SIN_H").toInt(), kWorkstations * kDocuments);
  EXPECT_EQ(db->scalar("SELECT count(DISTINCT SinNo) FROM SIN").toInt(), kWorkstations * kDocuments);
  EXPECT_EQ(db->scalar("SELECT min(SINNO) FROM SIN_H").toString(), "A01-240315-001");
  EXPECT_EQ(db->scalar("SELECT max(SINNO) FROM SIN_H").toString(), "A01-240315-400");

  // Every document whole: its header, its lines under its number, its quantities.
  int expectedLines = 0;
  for (int k = 0; k < kWorkstations; ++k) {
    for (int j = 0; j < kDocuments; ++j) {
      const std::vector<Line> lines = documentLines(k, j);
      expectedLines += int(lines.size());
      int qty = 0;
      for (const Line& l : lines) qty += l.qty;
      const QString remark = documentRemark(k, j);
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
  EXPECT_EQ(db->scalar("SELECT count(*) FROM SUPP_S").toInt(), 2 * kMaterials);
  EXPECT_EQ(db->scalar("SELECT count(DISTINCT SuppNo || VURNo) FROM SUPP_S").toInt(), 2 * kMaterials);
}

}  // namespace
