// BVR640_setup_demo <installation folder> [--reset]
//
// Lays out a demo installation the way the suite leaves one on a workstation:
//   <folder>/BIN/QMMSG.MDB          the message database (rebuilt every time)
//   <folder>/DAT/QMPARAM.INI        the workstation parameter file
//   <folder>/DAT/BVR640DEMO.DB      the SQLite demo database (kept when it exists,
//                                   rebuilt with --reset)
//   <folder>/LOG/                   log and error files
// and writes the settings the suite's main menu would leave: the connection
// string with its scrambled password, the one-shot hand-over of user, group
// and menu connection, and the workstation's default department. A new
// database comes with the receiving window's document print buttons on, as
// at a workstation that prints those forms; later choices on its settings
// tab are kept.

#include "platform/system.h"
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <cstdio>

#include "foundation/connection.h"
#include "platform/inifile.h"
#include "platform/settings.h"
#include "platform/sqlscript.h"

namespace {

// Installation values; the password key must match the main menu's.
const QString kAppID = "BVR";
const QString kPasswordKey = "Q7m4L2";
const QString kDemoUser = "U001";
const QString kDemoGroup = "ADMIN";
const QString kDemoDept = "A01001";
// The receiving window's print-button preferences (application EXE, section
// the program's name), one per key of its settings tab.
const char* const kPrintButtons[] = {"ckPrintI1", "ckPrintI2", "ckPrintI3", "ckPrintI5", "ckPrintI6",
                                     "ckPrintI7", "ckPrintI8", "ckPrintD",  "ckPrintQ",  "ckPrintQ2"};

bool fail(const QString& what) {
  std::fprintf(stderr, "BVR640_setup_demo: %s\n", qPrintable(what));
  return false;
}

bool runScripts(const QString& file, const QStringList& scripts,
                const QMap<QString, QString>& tokens) {
  const QString name = "setup_" + QFileInfo(file).baseName();
  bool ok = true;
  {
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", name);
    db.setDatabaseName(file);
    if (!db.open()) return fail(db.lastError().text());
    for (const QString& script : scripts) {
      QString error;
      if (!RunSqlScript(db, SchemaDir() + "/" + script, "SQLITE", &error, tokens)) {
        ok = fail(error);
        break;
      }
    }
    db.close();
  }
  QSqlDatabase::removeDatabase(name);
  if (!ok) QFile::remove(file);
  return ok;
}

bool setUp(const QString& folder, bool reset) {
  const QString bin = folder + "/BIN", dat = folder + "/DAT", log = folder + "/LOG";
  for (const QString& d : {bin, dat, log})
    if (!QDir().mkpath(d)) return fail("cannot create " + d);

  const QString msgDb = bin + "/QMMSG.MDB";
  QFile::remove(msgDb);
  if (!runScripts(msgDb, {"messages.sql"}, {})) return false;

  const QString demoDb = dat + "/BVR640DEMO.DB";
  if (reset) QFile::remove(demoDb);
  if (!QFile::exists(demoDb)) {
    // The material table without the columns the program adds itself, as an
    // older installation has it.
    if (!runScripts(demoDb, {"tables.sql", "demo.sql"}, VurWithoutAddedColumns())) return false;
    for (const char* key : kPrintButtons) {
      if (SaveSetting("EXE", "BVR640", key, "Y")) continue;
      QFile::remove(demoDb);  // the next run lays it out again, with these
      return fail("cannot write the settings store in " + SettingsFolder());
    }
  }

  const QList<sys::ProfileSection> param = {
      {"PARAM",
       {{"CustName", "示範餐飲股份有限公司"},
        {"CorpName", "示範餐飲"},
        {"Calendar", "YYYY/MM/DD"},
        {"DateSep", "/"},
        {"LogoFile", ""},
        {"AmtFmt", "#,##0"},
        {"QMMSG", "QMMSG.MDB"},
        {"PwdKey", kPasswordKey}}}};
  QString error;
  if (!sys::WriteProfileFile(dat + "/QMPARAM.INI", param, &error)) return fail(error);

  const QString cnt = "Provider=SQLite;Data Source=" + QDir::cleanPath(QFileInfo(demoDb).absoluteFilePath());
  bool ok = SaveSetting("SYS", "QM", "APID", kAppID) &&
            SaveSetting("QM_LOR", "ADOCntStr", kAppID, cnt) &&
            SaveSetting("QM_LOR", "DBPWD", kAppID, Encrypt("", kPasswordKey)) &&
            SaveSetting("SYS", "QM", "QMMENUCNTSTR", cnt) &&
            SaveSetting("SYS", "QM", "GrpID", kDemoGroup) &&
            SaveSetting("SYS", "QM", "UserID", kDemoUser) &&
            SaveSetting("VUR", "A1", "DEFDEPTNO", kDemoDept);
  if (!ok) return fail("cannot write the settings store in " + SettingsFolder());
  std::printf("Demo installation ready in %s (user %s, database %s)\n", qPrintable(folder),
              qPrintable(kDemoUser), qPrintable(demoDb));
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  sys::CacheLocalTimeZone();
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() < 2) {
    std::fprintf(stderr, "usage: BVR640_setup_demo <installation folder> [--reset]\n");
    return 2;
  }
  return setUp(QDir(args[1]).absolutePath(), args.contains("--reset")) ? 0 : 1;
}
