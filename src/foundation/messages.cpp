/*
 * Opens the message database once and answers each message ID through one prepared command kept in
 * the globals. InitMsgDB must succeed first: it finds the file, checks that it really is an SQLite
 * database, and only then publishes connection, command and record set. Both public text functions
 * run the same lookup and differ in the name a failure is logged under.
 */
#include "foundation/messages.h"

#include <QFile>

#include "foundation/errors.h"
#include "foundation/files.h"
#include "foundation/globals.h"
#include "foundation/workstation.h"
#include "platform/db.h"
#include "platform/db_connstring.h"
#include "platform/err.h"
#include "platform/prompter.h"
#include "platform/system.h"
#include "platform/vb.h"

namespace {

const QString kLookup = QStringLiteral("Select * From Msg Where MsgID = ?");

// The file the suite installs is an SQLite database here: the Jet string's
// data source is opened as one. Anything else in that file is reported as
// the Jet provider would, as a database it does not recognise.
bool openMessageDatabase(db::Connection& conn, const QString& jetString) {
  const db::connstr::Parsed parsed = db::connstr::Parse(jetString);
  const QString file = parsed.value(QStringLiteral("Data Source"));
  QFile f(file);
  QByteArray header;
  if (f.open(QIODevice::ReadOnly)) header = f.read(16);
  // The size is given because the signature ends in a NUL that belongs to it. A file that can't be
  // opened or is shorter than 16 bytes fails this comparison too.
  if (header != QByteArray("SQLite format 3\0", 16)) {
    vb::Err().Raise(-2147467259, QStringLiteral("Unrecognized database format '%1'.").arg(file));
    return false;
  }
  QString value = file;
  // A semicolon would end the value early in the connection string, so a path such as a;b is
  // written as "a;b", with quotes inside it doubled.
  if (value.contains(u';') || value.contains(u'"') || value.trimmed() != value)
    value = u'"' + value.replace(QStringLiteral("\""), QStringLiteral("\"\"")) + u'"';
  if (!conn.Open(QStringLiteral("Provider=SQLite;Data Source=") + value + u';')) return false;
  // The file is read on first use: read it now, so a damaged one shows here.
  return conn.Execute(QStringLiteral("SELECT count(*) FROM sqlite_master")) != nullptr;
}

QString lookup(const QString& procName, const QString& msgID, const std::optional<QString>& p1,
               const std::optional<QString>& p2, const std::optional<QString>& p3) {
  // The command is null until InitMsgDB has succeeded; the lookup then logs error 91 and gives an
  // empty text.
  if (!G.gMsgCmd) {
    vb::Err().Raise(91, QStringLiteral("Object variable or With block variable not set"));
    ErrLog(procName);
    return QString();
  }
  G.gMsgCmd->Parameters(0).Value = msgID;
  std::shared_ptr<db::Recordset> rs = G.gMsgCmd->Execute();
  if (!rs) {
    ErrLog(procName);
    return QString();
  }
  G.gMsgRST = rs;
  // An unknown ID comes back unchanged, without its parameters, so the user still sees which
  // message was meant.
  if (rs->EOF()) return msgID;
  db::Field& field = rs->Fields(QStringLiteral("MsgText"));
  // A field without a name is taken as a failed read of MsgText.
  if (field.Name().isEmpty()) {
    ErrLog(procName);
    return QString();
  }
  QString text = vb::Text(field.Value());
  // The nesting makes p2 count only with p1, and p3 only with both. "%%1 of %%2" with "3" and "5"
  // gives "3 of 5". Replacement runs in sequence, so a "%%2" inside p1 is replaced by p2 as well.
  if (p1) {
    text = vb::Replace(text, QStringLiteral("%%1"), *p1);
    if (p2) {
      text = vb::Replace(text, QStringLiteral("%%2"), *p2);
      if (p3) text = vb::Replace(text, QStringLiteral("%%3"), *p3);
    }
  }
  return text;
}

}  // namespace

QString MsgDBConnectionString(const QString& path) {
  return QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;data source=") + path + u';';
}

bool InitMsgDB() {
  QString name = ReadINI(G.gsParamFile, QStringLiteral("PARAM"), QStringLiteral("QMMSG"));
  if (name.isEmpty()) name = QStringLiteral("QMMSG.MDB");
  // Always inside the program's folder, whatever the name says.
  const QString path = sys::AppPath() + QString::fromLatin1(PATHSEP) + name;
  if (!FileExists(path)) {
    G.gvMsg = QStringLiteral("Error Open MSGDB:") + path;
    MsgBox(G.gvMsg, vbInformation, sys::AppTitle());
    return false;
  }
  auto conn = db::Connection::Create();
  if (!openMessageDatabase(*conn, MsgDBConnectionString(path))) {
    ErrReport(QStringLiteral("InitMsgDB"));
    return false;
  }
  auto cmd = std::make_shared<db::Command>();
  cmd->ActiveConnection = conn;
  cmd->CommandText = kLookup;
  cmd->CommandTimeout = 5;
  // The parameter has no name; it is bound to the single question mark in kLookup by position, and
  // lookup sets it as Parameters(0).
  cmd->Parameters().Append(cmd->CreateParameter(QString(), db::adVarChar, db::adParamInput, 30));
  // The globals are set only after every step that can fail, so a failed start leaves them as they
  // were.
  G.gMsgConn = conn;
  G.gMsgCmd = cmd;
  // An empty record set keeps gMsgRST from being null before the first lookup replaces it.
  G.gMsgRST = std::make_shared<db::Recordset>();
  return true;
}

QString LocalMsg(const QString& msgID, const std::optional<QString>& p1, const std::optional<QString>& p2,
                 const std::optional<QString>& p3) {
  return lookup(QStringLiteral("LocalMsg"), msgID, p1, p2, p3);
}

QString QMMSG(const QString& msgID, const std::optional<QString>& p1, const std::optional<QString>& p2,
              const std::optional<QString>& p3) {
  return lookup(QStringLiteral("QMMSG"), msgID, p1, p2, p3);
}
