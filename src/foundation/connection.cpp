#include "foundation/connection.h"

#include <QRegularExpression>

#include "foundation/dialect.h"
#include "foundation/errors.h"
#include "foundation/globals.h"
#include "foundation/workstation.h"
#include "platform/db.h"
#include "platform/db_connstring.h"
#include "platform/err.h"
#include "platform/forms_form.h"
#include "platform/prompter.h"
#include "platform/settings.h"
#include "platform/system.h"
#include "platform/vb.h"

namespace {

const QString kCRLF = QStringLiteral("\r\n");

// A value the connection-string reader takes back as it was: quoted when a
// ';', a quote or blanks at either end would change it.
QString stringValue(const QString& value) {
  const bool plain = !value.contains(u';') && !value.startsWith(u'"') && !value.startsWith(u'\'') &&
                     !value.startsWith(u'{') && value.trimmed() == value;
  if (plain) return value;
  return u'"' + QString(value).replace(QStringLiteral("\""), QStringLiteral("\"\"")) + u'"';
}

// Where the value of the key=value part starting at start begins ("==" in a
// key stands for '=').
int valueStart(const QString& text, int start, int end) {
  for (int i = start; i < end; ++i) {
    if (text[i] != u'=') continue;
    if (i + 1 < end && text[i + 1] == u'=') {
      ++i;
      continue;
    }
    return i + 1;
  }
  return end;
}

// A string the reader cannot take apart: each ';'-separated part whose key
// names a password loses its value; a quoted value may hold ';', so then
// everything after the keyword goes.
QString displayMalformed(const QString& text) {
  QString out;
  int i = 0;
  while (i <= text.size()) {
    int semi = text.indexOf(u';', i);
    if (semi < 0) semi = text.size();
    const QString part = text.mid(i, semi - i);
    const int eq = part.indexOf(u'=');
    if (eq >= 0 && db::connstr::IsPasswordKey(part.left(eq))) {
      out += part.left(eq + 1);
      const QString value = part.mid(eq + 1).trimmed();
      if (value.startsWith(u'"') || value.startsWith(u'\'') || value.startsWith(u'{')) return out;
    } else {
      out += part;
    }
    if (semi < text.size()) out += u';';
    i = semi + 1;
  }
  return out;
}

}  // namespace

// A "Password=" inside another value (a missing ";", a quoted part) still
// hides what follows it up to the next ";".
static QString withoutStrayPasswords(QString shown) {
  static const QRegularExpression stray(QStringLiteral("(password\\s*=)[^;]*"),
                                        QRegularExpression::CaseInsensitiveOption);
  return shown.replace(stray, QStringLiteral("\\1"));
}

QString ConnStrDisplay(const QString& connectionString) {
  const db::connstr::Parsed parsed = db::connstr::Parse(connectionString);
  if (!parsed.ok) return withoutStrayPasswords(displayMalformed(connectionString));
  QString out;
  int copied = 0;
  for (const db::connstr::Pair& p : parsed.pairs) {
    const int from = valueStart(connectionString, p.start, p.end);
    if (db::connstr::IsPasswordKey(p.key)) {
      out += connectionString.mid(copied, from - copied);
      copied = p.end;
    } else if (p.key.compare(u"Extended Properties", Qt::CaseInsensitive) == 0) {
      // The ODBC bridge carries a whole ODBC string in here.
      const QString inner = ConnStrDisplay(p.value);
      if (inner == p.value) continue;
      out += connectionString.mid(copied, from - copied) + stringValue(inner);
      copied = p.end;
    }
  }
  return withoutStrayPasswords(out + connectionString.mid(copied));
}

QString WithPasswordPart(const QString& connectionString, const QString& password) {
  if (connectionString.contains(QStringLiteral("Password="), Qt::CaseInsensitive)) return connectionString;
  const bool jet = connectionString.indexOf(QStringLiteral(".Jet."), 1, Qt::CaseInsensitive) > 0;
  return connectionString + (jet ? QStringLiteral(";Jet OLEDB:Database Password=") : QStringLiteral(";Password=")) +
         stringValue(password) + u';';
}

QString PasswordKey() { return ReadINI(G.gsParamFile, QStringLiteral("PARAM"), QStringLiteral("PwdKey")); }

QString Encrypt(const QString& text, const QString& key) {
  if (text.isEmpty()) return QString();
  if (key.isEmpty()) {
    vb::Err().Raise(5, QStringLiteral("Invalid procedure call or argument: the password key (PwdKey of section PARAM "
                                      "of the parameter file) is not set"));
    ErrReport(QStringLiteral("Encrypt"));
    return QString();
  }
  QString out;
  for (int i = 0; i < text.size(); ++i) {
    bool ok = false;
    const int c = vb::Asc(text.mid(i, 1), &ok);
    bool okKey = false;
    const int k = vb::Asc(key.mid(i % key.size(), 1), &okKey);
    bool okChr = false;
    const QString ch = ok && okKey ? vb::Chr(c ^ k, &okChr) : QString();
    if (!okChr) {
      vb::Err().Raise(5, QStringLiteral("Invalid procedure call or argument"));
      ErrReport(QStringLiteral("Encrypt"));
      return QString();
    }
    out += ch;
  }
  return out;
}

bool ConnectADO(const QString& connectionString, std::shared_ptr<db::Connection>& conn) {
  conn = db::Connection::Create();
  conn->ConnectionTimeout = 10;
  conn->CommandTimeout = 0;
  // The layer takes any password out of the string and hands it to the
  // driver on its own; its error texts never carry it.
  if (!conn->Open(connectionString)) {
    ErrLog(QStringLiteral("ConnectADO"));
    return false;
  }
  return true;
}

void SetDBType() {
  if (!G.gConn) {
    vb::Err().Raise(91, QStringLiteral("Object variable or With block variable not set"));
    ErrReport(QStringLiteral("basADODB_SetDBType"));
    return;
  }
  const DialectRow row = DialectRowOf(DialectKey(G.gConn->Provider(), G.gConn->ConnectionString()));
  G.gsNowExpr = row.nowExpr;
  G.gsDateQuote = row.dateQuote;
  G.gsNewRNoSQL = row.newRNoSQL;
  G.gsDBType = row.dbType;
}

bool InitGCNT() {
  const QString key = GetSetting(QStringLiteral("SYS"), QStringLiteral("QM"), QStringLiteral("APID"), QString(""));
  G.gsADOCntStr = GetSetting(QStringLiteral("QM_LOR"), QStringLiteral("ADOCntStr"), key, QString(""));
  const QString scrambled = GetSetting(QStringLiteral("QM_LOR"), QStringLiteral("DBPWD"), key, QString(""));
  G.gsDBPwd = Encrypt(scrambled, PasswordKey());
  if (G.gsADOCntStr.isEmpty()) {
    MsgBox(QStringLiteral("未設定連線字串!") + kCRLF + QStringLiteral("請系統管理人員檢查主選單系統設定"), vbCritical,
           sys::AppTitle());
    EndProgram();
    return false;
  }
  G.gsADOCntStr = WithPasswordPart(G.gsADOCntStr, G.gsDBPwd);
  if (!ConnectADO(G.gsADOCntStr, G.gConn)) {
    MsgBox(QStringLiteral("連線失敗!") + kCRLF + ConnStrDisplay(G.gsADOCntStr) + kCRLF, vbCritical, sys::AppTitle());
    EndProgram();
    return false;
  }
  SetDBType();
  return true;
}
