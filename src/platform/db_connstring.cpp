/*
 * Splits an ADO connection string into key=value pairs and works out from its Provider which
 * engine and which settings it means. Parse is the base for the rest: Resolve looks up its pairs
 * to fill an Endpoint, and the build functions translate OLE DB keywords into an ODBC string or
 * into PostgreSQL's host, port and database. Each pair also keeps its positions in the text, which
 * WithoutPasswords and QtOdbcName use to cut and move parts without rewriting the others. Keys
 * compare without regard to case, and a lookup takes the last of several equal ones. Errors come
 * back as values, and no connection is opened here.
 */
#include "platform/db_connstring.h"

#include "platform/db.h"

#include <QRegularExpression>

namespace db::connstr {

namespace {

bool isBlank(QChar c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

// Positions count from 0 inside the parser and from 1 in the message.
QString malformed(int position) {
  return QStringLiteral("The connection string is malformed near character %1.").arg(position + 1);
}

}  // namespace

// Searched from the end, so a repeated key gives its last value. A key that is absent and one with
// an empty value both give an empty text; has tells them apart.
QString Parsed::value(const QString& key) const {
  for (auto it = pairs.crbegin(); it != pairs.crend(); ++it)
    if (it->key.compare(key, Qt::CaseInsensitive) == 0) return it->value;
  return QString();
}

bool Parsed::has(const QString& key) const {
  for (const Pair& p : pairs)
    if (p.key.compare(key, Qt::CaseInsensitive) == 0) return true;
  return false;
}

// key=value pairs separated by ';'. Values may be quoted with " or ' (the
// quote doubled inside) or braced as ODBC does ({...}, '}' doubled); "==" in a
// key stands for '='.
Parsed Parse(const QString& text) {
  // Reads one pair per turn of the loop: A==B=1;C="x;y" gives the key A=B with 1 and the key C
  // with x;y. At the first fault it returns with error set and the pairs found so far. Empty text,
  // or only blanks and semicolons, is good and gives no pairs.
  Parsed out;
  const int n = text.size();
  int i = 0;
  while (i < n) {
    while (i < n && (isBlank(text[i]) || text[i] == u';')) ++i;
    if (i >= n) break;
    const int start = i;
    QString key;
    bool haveEquals = false;
    while (i < n) {
      const QChar c = text[i];
      if (c == u'=') {
        // Checked before the single '=' is taken as the end of the key; otherwise a doubled one
        // would end it too early.
        if (i + 1 < n && text[i + 1] == u'=') {
          key += u'=';
          i += 2;
          continue;
        }
        haveEquals = true;
        ++i;
        break;
      }
      // A key that meets ';' before any '=' has no value and is reported below as malformed.
      if (c == u';') break;
      key += c;
      ++i;
    }
    key = key.trimmed();
    if (!haveEquals || key.isEmpty()) {
      out.error = malformed(start);
      return out;
    }
    while (i < n && isBlank(text[i])) ++i;
    const int valueStart = i;
    // Stays null for a value without quotes; withoutPasswords reads this to know whether quotes
    // must be put back.
    QChar quote;
    QString value;
    if (i < n && (text[i] == u'"' || text[i] == u'\'' || text[i] == u'{')) {
      const QChar open = text[i];
      quote = open;
      const QChar close = open == u'{' ? QChar(u'}') : open;
      const int quoteAt = i;
      ++i;
      bool closed = false;
      while (i < n) {
        if (text[i] == close) {
          // A doubled closing character stands for itself and does not end the value: {a}}b} gives
          // a}b. Inside quotes ';' is ordinary text.
          if (i + 1 < n && text[i + 1] == close) {
            value += close;
            i += 2;
            continue;
          }
          closed = true;
          ++i;
          break;
        }
        value += text[i];
        ++i;
      }
      if (!closed) {
        out.error = malformed(quoteAt);
        return out;
      }
      while (i < n && isBlank(text[i])) ++i;
      // Only blanks may stand between the closing quote and the next ';', so "a"b is malformed.
      if (i < n && text[i] != u';') {
        out.error = malformed(i);
        return out;
      }
    } else {
      const int from = i;
      while (i < n && text[i] != u';') ++i;
      // Quotes count only at the start of a value; further in they are plain characters. Blanks at
      // both ends are dropped, so a value that needs them must be quoted.
      value = text.mid(from, i - from).trimmed();
    }
    // i now stands on the ';' or at the end of the text, so the range from start to i covers the
    // pair without its separator. valueStart points at the opening quote, if there is one.
    out.pairs.append(Pair{key, value, start, i, valueStart, quote});
  }
  out.ok = true;
  return out;
}

// The test on the ending also catches longer keys such as "Jet OLEDB:Database Password".
bool IsPasswordKey(const QString& key) {
  const QString k = key.trimmed();
  return k.compare(u"pwd", Qt::CaseInsensitive) == 0 ||
         k.endsWith(u"password", Qt::CaseInsensitive);
}

namespace {

// Deeper than this, an "Extended Properties=" value that names a password is
// left out whole: no real string nests so far, and a damaged one must not
// cost more than a few passes over its text.
constexpr int kMaxNesting = 8;

// Whether a password keyword could stand anywhere in the text, at any depth:
// quoting only ever doubles quote characters, never letters.
bool namesPassword(const QString& text) {
  return text.contains(u"pwd", Qt::CaseInsensitive) || text.contains(u"password", Qt::CaseInsensitive);
}

// Copies the parts to keep from the original text, so their spelling and quoting do not change;
// copied is the place up to which the text has been dealt with. In A=1;PWD=x;B=2 the password runs
// from 4 to 9, so A=1; is copied, copied moves to 10 and B=2 follows at the end.
QString withoutPasswords(const QString& text, int depth) {
  // Without a password word the text is returned letter for letter, which also ends the descent
  // into nested values early.
  if (!namesPassword(text)) return text;
  const Parsed parsed = Parse(text);
  if (!parsed.ok) {
    // Cannot tell the parts apart: drop everything after any password keyword.
    static const QRegularExpression pw(QStringLiteral("(password|pwd)\\s*=[^;]*"),
                                       QRegularExpression::CaseInsensitiveOption);
    QString s = text;
    return s.replace(pw, QString());
  }
  QString out;
  int copied = 0;
  for (const Pair& p : parsed.pairs) {
    // The ODBC bridge passes a whole ODBC string in here.
    const bool nested = p.key.compare(u"Extended Properties", Qt::CaseInsensitive) == 0;
    if (IsPasswordKey(p.key) || (nested && depth >= kMaxNesting && namesPassword(p.value))) {
      out += text.mid(copied, p.start - copied);
      copied = p.end;
      // The separator goes with the pair, so no empty part is left behind.
      if (copied < text.size() && text[copied] == u';') ++copied;
    } else if (nested) {
      const QString inner = withoutPasswords(p.value, depth + 1);
      // An unchanged value is not copied now; copied stays where it is and the text goes out with
      // the next piece.
      if (inner == p.value) continue;
      // Back in its own quotes: the inner text only lost parts, so the quotes
      // doubled in it are the ones that were doubled before.
      out += text.mid(copied, p.valueStart - copied);
      if (p.quote.isNull()) {
        out += inner;
      } else {
        const QChar close = p.quote == u'{' ? QChar(u'}') : p.quote;
        out += p.quote + QString(inner).replace(close, QString(2, close)) + close;
      }
      copied = p.end;
    }
  }
  // Adds what follows the last cut, or the whole text when nothing was cut.
  out += text.mid(copied);
  return out;
}

}  // namespace

QString WithoutPasswords(const QString& text) { return withoutPasswords(text, 0); }

// Puts a value in braces only if it holds ';', '=', a brace or a blank at either end, and doubles
// '}' inside: a}b becomes {a}}b}, while plain names stay as they are.
QString OdbcValue(const QString& value) {
  const bool plain = !value.contains(u';') && !value.contains(u'{') && !value.contains(u'}') &&
                     !value.contains(u'=') && value.trimmed() == value;
  if (plain) return value;
  QString v = value;
  v.replace(QStringLiteral("}"), QStringLiteral("}}"));
  return u'{' + v + u'}';
}

namespace {

bool startsWith(const QString& s, const char* prefix) {
  return s.startsWith(QLatin1String(prefix), Qt::CaseInsensitive);
}

bool is(const QString& key, std::initializer_list<const char*> names) {
  for (const char* n : names)
    if (key.compare(QLatin1String(n), Qt::CaseInsensitive) == 0) return true;
  return false;
}

// The order of the list is the order of preference, whatever the order in the string. A key that
// is present but empty still wins: with "Data Source=;Server=x" the result is empty.
QString firstOf(const Parsed& p, std::initializer_list<const char*> keys) {
  for (const char* k : keys)
    if (p.has(QLatin1String(k))) return p.value(QLatin1String(k));
  return QString();
}

// Microsoft's providers report a version suffix when the string names none.
QString withVersion(const QString& name) {
  // SQLOLEDB becomes SQLOLEDB.1, while MSDASQL.1 stays as it is.
  static const QRegularExpression version(QStringLiteral("\\.\\d+$"));
  return version.match(name).hasMatch() ? name : name + QStringLiteral(".1");
}

// Driver names are always put in braces, as is usual in ODBC strings; other values only when
// OdbcValue finds it necessary.
void appendOdbc(QString& out, const QString& key, const QString& value) {
  if (!out.isEmpty()) out += u';';
  out += key + u'=' + (key.compare(u"driver", Qt::CaseInsensitive) == 0
                           ? u'{' + QString(value).replace(QStringLiteral("}"), QStringLiteral("}}")) + u'}'
                           : OdbcValue(value));
}

// The ODBC bridge: the string is an ODBC string already; the OLE DB names of
// the common keywords become their ODBC names.
bool buildBridge(const Parsed& p, Endpoint& endpoint) {
  QString out;
  for (const Pair& pair : p.pairs) {
    const QString& k = pair.key;
    // These keywords speak to the OLE DB layer and mean nothing to an ODBC driver. A password is
    // left out because Resolve has already stored it in the endpoint, and openSession hands it to
    // Qt separately.
    if (is(k, {"Provider", "Persist Security Info", "Prompt"}) || IsPasswordKey(k)) continue;
    if (is(k, {"Extended Properties"})) {
      const Parsed inner = Parse(pair.value);
      if (!inner.ok) {
        endpoint.errorNumber = adErrInvalidArgument;
        endpoint.error = QStringLiteral("The Extended Properties of the connection string are malformed.");
        return false;
      }
      for (const Pair& e : inner.pairs) {
        // A password inside Extended Properties replaces one given outside, which Resolve stored
        // earlier.
        if (IsPasswordKey(e.key)) {
          endpoint.password = e.value;
          continue;
        }
        appendOdbc(out, e.key, e.value);
      }
      continue;
    }
    if (is(k, {"Data Source"}))
      appendOdbc(out, QStringLiteral("DSN"), pair.value);
    else if (is(k, {"User ID"}))
      appendOdbc(out, QStringLiteral("UID"), pair.value);
    else if (is(k, {"Initial Catalog"}))
      appendOdbc(out, QStringLiteral("DATABASE"), pair.value);
    else
      appendOdbc(out, k, pair.value);
  }
  // Happens when the string holds nothing but skipped keywords, for example only a Provider.
  if (out.isEmpty()) {
    endpoint.errorNumber = adErrInvalidArgument;
    endpoint.error = QStringLiteral("The ODBC connection string names no data source or driver.");
    return false;
  }
  endpoint.odbc = out;
  return true;
}

// Needs endpoint.user to be filled already, as Resolve does. Each keyword is written only if it
// has a value, so the driver's own defaults stay in force for the rest.
void buildSqlServer(const Parsed& p, Endpoint& endpoint) {
  QString out;
  const QString driver = p.value(QStringLiteral("Driver"));
  appendOdbc(out, QStringLiteral("Driver"), driver.isEmpty() ? QString::fromLatin1(kSqlServerDriver) : driver);
  const QString server = firstOf(p, {"Data Source", "Server", "Address", "Addr", "Network Address"});
  if (!server.isEmpty()) appendOdbc(out, QStringLiteral("Server"), server);
  const QString database = firstOf(p, {"Initial Catalog", "Database"});
  if (!database.isEmpty()) appendOdbc(out, QStringLiteral("Database"), database);
  const QString integrated = p.value(QStringLiteral("Integrated Security"));
  // Integrated login excludes a user name: when it is asked for in any of these spellings, UID is
  // not written even if the string names a user.
  if (integrated.compare(u"SSPI", Qt::CaseInsensitive) == 0 ||
      integrated.compare(u"true", Qt::CaseInsensitive) == 0 ||
      integrated.compare(u"yes", Qt::CaseInsensitive) == 0 ||
      p.value(QStringLiteral("Trusted_Connection")).compare(u"yes", Qt::CaseInsensitive) == 0) {
    appendOdbc(out, QStringLiteral("Trusted_Connection"), QStringLiteral("yes"));
  } else if (!endpoint.user.isEmpty()) {
    appendOdbc(out, QStringLiteral("UID"), endpoint.user);
  }
  const QString app = p.value(QStringLiteral("Application Name"));
  if (!app.isEmpty()) appendOdbc(out, QStringLiteral("APP"), app);
  const QString ws = p.value(QStringLiteral("Workstation ID"));
  if (!ws.isEmpty()) appendOdbc(out, QStringLiteral("WSID"), ws);
  const QString encrypt = firstOf(p, {"Encrypt", "Use Encryption for Data"});
  if (!encrypt.isEmpty()) appendOdbc(out, QStringLiteral("Encrypt"), encrypt);
  const QString trust = firstOf(p, {"TrustServerCertificate", "Trust Server Certificate"});
  if (!trust.isEmpty()) appendOdbc(out, QStringLiteral("TrustServerCertificate"), trust);
  endpoint.odbc = out;
}

void buildOracle(const Parsed& p, Endpoint& endpoint) {
  QString out;
  const QString driver = p.value(QStringLiteral("Driver"));
  appendOdbc(out, QStringLiteral("Driver"), driver.isEmpty() ? QString::fromLatin1(kOracleDriver) : driver);
  const QString tns = firstOf(p, {"Data Source", "DBQ", "Server"});
  // Oracle's ODBC driver takes the net service name as DBQ, whichever of the three keywords
  // carried it.
  if (!tns.isEmpty()) appendOdbc(out, QStringLiteral("DBQ"), tns);
  if (!endpoint.user.isEmpty()) appendOdbc(out, QStringLiteral("UID"), endpoint.user);
  endpoint.odbc = out;
}

// The port may stand in its own keyword or behind the host name, so both are read and then checked
// together. It returns false only for a bad port.
bool buildPostgres(const Parsed& p, Endpoint& endpoint) {
  QString host = firstOf(p, {"Data Source", "Server", "Host"});
  QString port = p.value(QStringLiteral("Port"));
  // An IPv6 address needs brackets to be told from its port: in [::1]:5432 the bracket closes at
  // 4, so the port is the text from 6 on and the host is ::1.
  if (host.startsWith(u'[')) {  // [::1]:5432
    const int close = host.indexOf(u']');
    if (close > 0) {
      if (close + 1 < host.size() && host[close + 1] == u':') port = host.mid(close + 2);
      host = host.mid(1, close - 1);
    }
  } else if (host.count(u':') == 1) {
    // Exactly one colon means host:port. With more than one the text is an IPv6 address without a
    // port and is kept whole.
    const int colon = host.indexOf(u':');
    // Here an explicit Port keyword wins over the number behind the host.
    if (port.isEmpty()) port = host.mid(colon + 1);
    host = host.left(colon);
  }
  endpoint.host = host.trimmed();
  // A blank port leaves endpoint.port untouched, and openSession passes on only a port above 0, so
  // the driver then uses its default.
  if (!port.trimmed().isEmpty()) {
    bool ok = false;
    const int value = port.trimmed().toInt(&ok);
    if (!ok || value <= 0 || value > 65535) {
      endpoint.errorNumber = adErrInvalidArgument;
      endpoint.error = QStringLiteral("The port of the PostgreSQL server is not a number from 1 to 65535.");
      return false;
    }
    endpoint.port = value;
  }
  endpoint.database = firstOf(p, {"Initial Catalog", "Location", "Database"});
  return true;
}

QString reportedPostgres(const QString& provider) {
  // The short name is reported in one fixed spelling; any other provider name stays as it was
  // written.
  return provider.compare(u"postgresql", Qt::CaseInsensitive) == 0 ? QStringLiteral("PostgreSQL")
                                                                    : provider;
}

}  // namespace

// Tells by the provider which engine is meant and fills the endpoint for it. User, password and
// data source are read first because the build functions depend on them. The tests run in a fixed
// order, and the first match decides.
Endpoint Resolve(const QString& connectionString) {
  Endpoint endpoint;
  if (connectionString.trimmed().isEmpty()) {
    endpoint.errorNumber = adErrInvalidArgument;
    endpoint.error = QStringLiteral("The connection string is empty.");
    return endpoint;
  }
  const Parsed p = Parse(connectionString);
  if (!p.ok) {
    endpoint.errorNumber = adErrInvalidArgument;
    endpoint.error = p.error;
    return endpoint;
  }
  if (p.pairs.isEmpty()) {
    endpoint.errorNumber = adErrInvalidArgument;
    endpoint.error = QStringLiteral("The connection string is empty.");
    return endpoint;
  }
  // All spellings of the password key are equal here, and the last one in the string counts.
  for (const Pair& pair : p.pairs)
    if (IsPasswordKey(pair.key)) endpoint.password = pair.value;
  endpoint.user = firstOf(p, {"User ID", "UID", "User", "Username"});
  endpoint.dataSource = firstOf(p, {"Data Source", "Server", "Address", "Addr", "Network Address",
                                "Host", "DSN", "DBQ"});

  QString provider = p.value(QStringLiteral("Provider"));
  if (provider.isEmpty()) provider = QStringLiteral("MSDASQL");  // ADO's default provider

  // Returns a copy of the endpoint, so provider must be set before the call if the caller is to
  // see which one was refused.
  auto fail = [&](long number, const QString& text) {
    endpoint.target = Target::Invalid;
    endpoint.errorNumber = number;
    endpoint.error = text;
    return endpoint;
  };

  if (provider.compare(u"sqlite", Qt::CaseInsensitive) == 0 || startsWith(provider, "sqlite.")) {
    endpoint.provider = QStringLiteral("SQLite");
    endpoint.file = p.value(QStringLiteral("Data Source"));
    if (endpoint.file.isEmpty())
      return fail(adErrInvalidArgument, QStringLiteral("The SQLite connection string names no Data Source file."));
    endpoint.target = Target::SQLite;
    return endpoint;
  }
  // Recognised only to give a clearer message than the general one at the end.
  if (startsWith(provider, "microsoft.jet") || startsWith(provider, "microsoft.ace")) {
    endpoint.provider = provider;
    return fail(adErrProviderNotFound,
                QStringLiteral("Access database files cannot be opened on this platform (provider %1, file \"%2\"). "
                               "Use an SQLite file instead.")
                    .arg(provider, endpoint.dataSource));
  }
  if (startsWith(provider, "msdasql")) {
    endpoint.provider = withVersion(provider.toUpper());
    if (!buildBridge(p, endpoint)) return fail(endpoint.errorNumber, endpoint.error);
    endpoint.target = Target::ODBC;
    return endpoint;
  }
  if (startsWith(provider, "sqloledb") || startsWith(provider, "sqlncli") ||
      startsWith(provider, "msoledbsql")) {
    endpoint.provider = withVersion(provider.toUpper());
    buildSqlServer(p, endpoint);
    endpoint.target = Target::ODBC;
    return endpoint;
  }
  if (startsWith(provider, "msdaora")) {
    endpoint.provider = withVersion(provider.toUpper());
    buildOracle(p, endpoint);
    endpoint.target = Target::ODBC;
    return endpoint;
  }
  // Comes after the ODBC providers, so MSDASQL with a PostgreSQL driver stays on ODBC. An unknown
  // provider still counts as PostgreSQL if that name stands anywhere later in the string, for
  // example in a driver name.
  const bool pgProvider = provider.contains(u"postgres", Qt::CaseInsensitive) || startsWith(provider, "pgnp");
  if (pgProvider || connectionString.indexOf(u"postgresql", 1, Qt::CaseInsensitive) > 0) {
    endpoint.provider = reportedPostgres(provider);
    if (!buildPostgres(p, endpoint)) return fail(endpoint.errorNumber, endpoint.error);
    endpoint.target = Target::PostgreSQL;
    return endpoint;
  }
  endpoint.provider = provider;
  return fail(adErrProviderNotFound,
              QStringLiteral("Provider cannot be found. It may not be properly installed. (%1)").arg(provider));
}

// Qt puts "DSN=" before a name in which it sees no driver, server or .dsn file, so a string that
// already says DSN= would get it twice. The bare name is therefore moved to the front:
// UID=u;DSN=sales becomes sales;UID=u.
QString QtOdbcName(const QString& odbc) {
  if (odbc.contains(u"DRIVER=", Qt::CaseInsensitive) || odbc.contains(u"SERVER=", Qt::CaseInsensitive) ||
      odbc.contains(u".dsn", Qt::CaseInsensitive))
    return odbc;
  const Parsed p = Parse(odbc);
  if (!p.ok || !p.has(QStringLiteral("DSN"))) return odbc;
  QString rest;
  for (const Pair& pair : p.pairs) {
    if (pair.key.compare(u"DSN", Qt::CaseInsensitive) == 0) continue;
    // Copied from the original text by position, so the quoting of each value stays as it was.
    rest += u';' + odbc.mid(pair.start, pair.end - pair.start);
  }
  return OdbcValue(p.value(QStringLiteral("DSN"))) + rest;
}

}  // namespace db::connstr
