// Workstations saving receiving documents at the same time against one
// PostgreSQL server: each a program of its own (its window, connection,
// settings store and program folder), all for the same company and day,
// their lines naming the same materials in different orders. Every number
// must be handed out once, every document stored whole, the stock of every
// material must be the sum of what was received, and no workstation may meet
// a deadlock. Eight save fifty documents of 3 to 8 lines; sixteen save a
// hundred of twenty lines; sixteen save while another workstation renumbers
// one of their materials back and forth, on every engine.
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include "foundation/gridbind.h"
#include "foundation/messages.h"
#include "foundation/numbering.h"
#include "material/fmBVR380.h"
#include "receiving/receiving_testing.h"

namespace {

QString material(int i) { return QStringLiteral("M1%1").arg(i, 2, 10, QLatin1Char('0')); }

// The material renumbered beside the saves, and its other number.
const QString kRenumbered = material(10);
const QString kRenamed = QStringLiteral("M910");

// How many documents each workstation saves, and their lines: 0 for 3 to 8
// lines over twelve materials, else that many over thirty.
struct Load {
  int workstations = 8;
  int documents = 50;
  int lines = 0;
  bool renumbering = false;  // one more workstation renumbers kRenumbered meanwhile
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
    // A material renumbered away since the line was typed refuses the save;
    // the document stays, and is confirmed again once the number is back.
    const QStringList gone{QStringLiteral("物料檔內無此物料: ") + kRenumbered};
    for (int again = 0; again < 2000 && w.fgItem.Rows() > 1 && prompts.boxPrompts() == gone; ++again) {
      prompts.clear();
      QThread::msleep(10);
      w.cmdExec_Click();
    }
    ASSERT_EQ(fmBVR640Probe::mode(w), "ADDNEWMODE");
    ASSERT_EQ(w.fgItem.Rows(), 1) << "not saved: " << qPrintable(prompts.boxPrompts().join("\n"));
    ASSERT_TRUE(prompts.boxes().isEmpty()) << qPrintable(prompts.boxPrompts().join("\n"));
  }
}

// The workstation that renumbers kRenumbered and back, until the file the
// parent names exists.
TEST_F(Workstation, RenumbersUntilStopped) {
  const QString stop = qEnvironmentVariable("BVR_RENUMBER_STOP");
  if (stop.isEmpty()) GTEST_SKIP() << "run by the Workstations tests";
  G.gsUserID = QStringLiteral("QMSA");
  G.gsADOCntStr = qEnvironmentVariable("BVR_WORKSTATION_DB");
  ASSERT_TRUE(ConnectADO(G.gsADOCntStr, G.gConn)) << qPrintable(G.gConn->LastError().Description);
  SetDBType();
  ASSERT_TRUE(testdb::CreateMessageDatabase(program.bin() + QStringLiteral("/QMMSG.MDB")));
  ASSERT_TRUE(InitMsgDB());
  fmBVR380& f = DefaultInstance<fmBVR380>();
  int done = 0;
  do {
    f.textVURNo_Old.Text = done % 2 ? kRenamed : kRenumbered;
    f.textVURNo_New.Text = done % 2 ? kRenumbered : kRenamed;
    prompts.clear();
    f.cmdUpdCheck_Click();
    ASSERT_EQ(prompts.boxPrompts(), QStringList({"物料資料更新完成"})) << "renumbering " << done;
    ++done;
    QThread::msleep(20);
  } while (!QFile::exists(stop));
  std::printf("renumbered %d times\n", done);
}

// The workstations of load, started at once, and what they stored.
void saveAtOnce(const Load& load, testdb::Engine engine = testdb::Engine::PostgreSQL) {
  const auto engines = testdb::AvailableEngines();
  if (std::find(engines.begin(), engines.end(), engine) == engines.end()) GTEST_SKIP() << "no PostgreSQL server";
  auto db = testdb::Create(engine);
  db->exec("UPDATE xxPARAM SET ParamValue = 'Y' WHERE ParamID = 'UseSOut'");
  for (int i = 0; i < load.materials(); ++i)
    db->exec(QStringLiteral("INSERT INTO VUR (VURNo, VURName, Unit, VURFlag) VALUES ('%1', '測試%1', '個', 'Y')")
                 .arg(material(i)));
  const QString database = db->password.isEmpty() ? db->connectionString
                                                  : db->connectionString + QStringLiteral(";Password=") + db->password;

  const QTemporaryDir folder;
  const QString stop = folder.filePath(QStringLiteral("stop"));
  const auto start = [&](int k, const char* test) {
    auto child = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("BVR_WORKSTATION_DB", database);
    env.insert("BVR_WORKSTATION", QString::number(k));
    env.insert("BVR_WORKSTATION_DOCUMENTS", QString::number(load.documents));
    env.insert("BVR_WORKSTATION_LINES", QString::number(load.lines));
    env.insert("BVR_RENUMBER_STOP", stop);
    child->setProcessEnvironment(env);
    child->setProcessChannelMode(QProcess::MergedChannels);
    child->start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=Workstation.") + test});
    return child;
  };
  std::vector<std::unique_ptr<QProcess>> children;
  for (int k = 0; k < load.workstations; ++k) children.push_back(start(k, "SavesItsDocuments"));
  std::unique_ptr<QProcess> renumbering;
  if (load.renumbering) renumbering = start(load.workstations, "RenumbersUntilStopped");
  for (int k = 0; k < load.workstations; ++k) {
    QProcess& child = *children[k];
    ASSERT_TRUE(child.waitForFinished(300000)) << "workstation " << k << " did not end";
    EXPECT_EQ(child.exitCode(), 0) << "workstation " << k << ":\n" << child.readAll().toStdString();
  }
  if (renumbering) {
    QFile(stop).open(QIODevice::WriteOnly);
    ASSERT_TRUE(renumbering->waitForFinished(60000)) << "the renumbering did not end";
    const QString out = QString::fromLocal8Bit(renumbering->readAll());
    EXPECT_EQ(renumbering->exitCode(), 0) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("renumbered "))) << out.toStdString();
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

  // Every line names a material and the stock is what was received under it;
  // one history row per supplier and material.
  EXPECT_EQ(db->scalar("SELECT count(*) FROM SIN i WHERE NOT EXISTS (SELECT 1 FROM VUR v WHERE v.VURNo = i.VURNo)")
                .toInt(),
            0);
  EXPECT_EQ(db->scalar("SELECT count(*) FROM VUR v WHERE v.VURQty <> "
                       "(SELECT COALESCE(sum(i.InQty), 0) FROM SIN i WHERE i.VURNo = v.VURNo)")
                .toInt(),
            0);
  EXPECT_GT(db->scalar("SELECT sum(VURQty) FROM VUR").toInt(), 0);
  EXPECT_EQ(db->scalar("SELECT count(*) FROM SUPP_S s WHERE NOT EXISTS (SELECT 1 FROM VUR v WHERE v.VURNo = s.VURNo)")
                .toInt(),
            0);
  EXPECT_EQ(db->scalar("SELECT count(*) FROM SUPP_S").toInt(), 2 * load.materials());
  EXPECT_EQ(db->scalar("SELECT count(DISTINCT SuppNo || VURNo) FROM SUPP_S").toInt(), 2 * load.materials());
}

TEST(Workstations, EightSaveFiftyDocumentsEachAtOnce) { saveAtOnce(Load{}); }

TEST(Workstations, SixteenSaveAHundredDocumentsOfTwentyLinesEachAtOnce) { saveAtOnce(Load{16, 100, 20}); }

class WorkstationsRenumbering : public ::testing::TestWithParam<testdb::Engine> {};
BVR_ENGINES(WorkstationsRenumbering);

TEST_P(WorkstationsRenumbering, SixteenSaveWhileAMaterialIsRenumberedBackAndForth) {
  saveAtOnce(Load{16, 20, 20, true}, GetParam());
}

}  // namespace
