// Connection strings: the provider table, the driver strings built from the
// keywords, malformed input, and that a password never shows anywhere.

#include <gtest/gtest.h>

#include "platform/db.h"
#include "platform/db_connstring.h"

using db::connstr::Resolve;
using db::connstr::Endpoint;
using db::connstr::Target;

namespace {

// One connection string with what Resolve() must make of it. For a refused string the detail is
// empty and error holds the ADO number; for an accepted one error is 0.
struct Row {
  const char* text;
  Target target;
  const char* provider;
  const char* detail;  // file, "host|port|database" or the ODBC string
  long error;
};

// Reduces an endpoint to the one text that matters for its target, so that a single column can
// describe all of them. An invalid target gives an empty text.
QString detailOf(const Endpoint& s) {
  switch (s.target) {
    case Target::SQLite: return s.file;
    // A string without a port gives port 0 here, as in "dbhost|0|bvr"; the number is not filled in
    // by Resolve().
    case Target::PostgreSQL: return QStringLiteral("%1|%2|%3").arg(s.host).arg(s.port).arg(s.database);
    case Target::ODBC: return s.odbc;
    default: return QString();
  }
}

// Keywords match in any letter case and with blanks around them. ODBC-bound names are reported
// with their version, so "SQLOLEDB" becomes "SQLOLEDB.1", while "SQLite" stays as written. A
// string that parses but lacks a usable data source still reports its provider; one that cannot be
// parsed reports none, because the provider is not read from it. Passwords are left out of the
// expected driver strings.
const Row kRows[] = {
    {"Provider=SQLite;Data Source=/tmp/x/test.db", Target::SQLite, "SQLite", "/tmp/x/test.db", 0},
    {"provider=sqlite; data source = C:\\BVR\\a b.db ;", Target::SQLite, "SQLite", "C:\\BVR\\a b.db", 0},
    {"Provider=SQLite", Target::Invalid, "SQLite", "", db::adErrInvalidArgument},
    {"Provider=PostgreSQL;Data Source=127.0.0.1:5433;Initial Catalog=t_1;User ID=postgres",
     Target::PostgreSQL, "PostgreSQL", "127.0.0.1|5433|t_1", 0},
    {"Provider=PostgreSQL;Data Source=dbhost;Location=bvr;User ID=u;Password=pw", Target::PostgreSQL,
     "PostgreSQL", "dbhost|0|bvr", 0},
    {"Provider=PostgreSQL OLE DB Provider;Data Source=[::1]:6000;Location=x", Target::PostgreSQL,
     "PostgreSQL OLE DB Provider", "::1|6000|x", 0},
    {"Provider=PGNP.1;Data Source=h;Initial Catalog=d;Port=7000", Target::PostgreSQL, "PGNP.1", "h|7000|d", 0},
    // An unknown provider is taken as PostgreSQL when the word stands after the first character.
    {"Provider=Other;Extended Properties=PostgreSQL;Data Source=h;Initial Catalog=d", Target::PostgreSQL,
     "Other", "h|0|d", 0},
    {"Provider=PostgreSQL;Data Source=h:port", Target::Invalid, "PostgreSQL", "", db::adErrInvalidArgument},
    {"Provider=MSDASQL.1;Persist Security Info=False;Data Source=BVRDSN;User ID=sa;Password=x",
     Target::ODBC, "MSDASQL.1", "DSN=BVRDSN;UID=sa", 0},
    {"Provider=MSDASQL;Driver={PostgreSQL Unicode};Server=127.0.0.1;Port=5432;Database=d;UID=u;PWD=p",
     Target::ODBC, "MSDASQL.1", "Driver={PostgreSQL Unicode};Server=127.0.0.1;Port=5432;Database=d;UID=u", 0},
    {"Provider=MSDASQL;Extended Properties=\"DSN=pg;UID=u;PWD=secret\"", Target::ODBC, "MSDASQL.1",
     "DSN=pg;UID=u", 0},
    // Without a provider ADO uses the ODBC bridge.
    {"DSN=BVRDSN;UID=sa", Target::ODBC, "MSDASQL.1", "DSN=BVRDSN;UID=sa", 0},
    {"Provider=SQLOLEDB.1;Password=pw;Persist Security Info=True;User ID=sa;Initial Catalog=BVR;Data Source=SRV\\SQL",
     Target::ODBC, "SQLOLEDB.1", "Driver={ODBC Driver 18 for SQL Server};Server=SRV\\SQL;Database=BVR;UID=sa", 0},
    {"Provider=SQLOLEDB;Integrated Security=SSPI;Initial Catalog=BVR;Data Source=srv;Application Name=BVR640",
     Target::ODBC, "SQLOLEDB.1", "Driver={ODBC Driver 18 for SQL Server};Server=srv;Database=BVR;Trusted_Connection=yes;APP=BVR640", 0},
    {"Provider=SQLNCLI11;Data Source=srv,1433;Initial Catalog=BVR;User ID=u;Password=p", Target::ODBC,
     "SQLNCLI11.1", "Driver={ODBC Driver 18 for SQL Server};Server=srv,1433;Database=BVR;UID=u", 0},
    {"Provider=MSOLEDBSQL;Server=srv;Database=BVR;UID=u;Driver={FreeTDS}", Target::ODBC, "MSOLEDBSQL.1",
     "Driver={FreeTDS};Server=srv;Database=BVR;UID=u", 0},
    {"Provider=MSDAORA.1;Data Source=ORCL;User ID=scott;Password=tiger", Target::ODBC, "MSDAORA.1",
     "Driver={Oracle ODBC Driver};DBQ=ORCL;UID=scott", 0},
    {"Provider=Microsoft.Jet.OLEDB.4.0;data source=/opt/bvr/QMMSG.MDB;", Target::Invalid,
     "Microsoft.Jet.OLEDB.4.0", "", db::adErrProviderNotFound},
    {"Provider=Microsoft.ACE.OLEDB.12.0;Data Source=a.accdb;Jet OLEDB:Database Password=pw", Target::Invalid,
     "Microsoft.ACE.OLEDB.12.0", "", db::adErrProviderNotFound},
    {"Provider=Nonsense.1;Data Source=x", Target::Invalid, "Nonsense.1", "", db::adErrProviderNotFound},
    {"", Target::Invalid, "", "", db::adErrInvalidArgument},
    {"  ;  ", Target::Invalid, "", "", db::adErrInvalidArgument},
    {"Provider=SQLite;garbage;Data Source=x", Target::Invalid, "", "", db::adErrInvalidArgument},
    {"Provider=SQLite;Data Source=\"unterminated", Target::Invalid, "", "", db::adErrInvalidArgument},
    {"=value;Provider=SQLite", Target::Invalid, "", "", db::adErrInvalidArgument},
};

TEST(DbConnectionString, ProviderTable) {
  for (const Row& row : kRows) {
    // Names the connection string in a failure message, since all rows share the same checks.
    SCOPED_TRACE(row.text);
    const Endpoint s = Resolve(QString::fromUtf8(row.text));
    EXPECT_EQ(s.target, row.target);
    EXPECT_EQ(s.errorNumber, row.error);
    EXPECT_EQ(s.provider, QString::fromUtf8(row.provider));
    EXPECT_EQ(detailOf(s), QString::fromUtf8(row.detail));
    // A number alone is not enough: a refused string must also come with a text to show.
    if (row.error != 0) {
      EXPECT_FALSE(s.error.isEmpty());
    }
  }
}

TEST(DbConnectionString, PasswordNeverInBuiltStringsOrErrors) {
  // The password stands under different keywords, plain, quoted and inside Extended Properties, in
  // strings that resolve and in strings that fail, because an error text could quote the input as
  // easily as a built string could repeat it.
  const char* secrets[] = {
      "Provider=SQLOLEDB;Data Source=srv;User ID=sa;Password=S3cr#t;Initial Catalog=BVR",
      "Provider=MSDASQL;Driver={PostgreSQL Unicode};Server=h;PWD=S3cr#t;UID=u",
      "Provider=MSDASQL;Extended Properties=\"DSN=pg;PWD=S3cr#t\"",
      "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=a.mdb;Jet OLEDB:Database Password=S3cr#t",
      "Provider=PostgreSQL;Data Source=h:x1;password=S3cr#t",
      "Provider=SQLite;PASSWORD=S3cr#t;broken",
      "Provider=MSDAORA;Data Source=o;pwd=\"S3cr#t\"",
  };
  for (const char* text : secrets) {
    SCOPED_TRACE(text);
    const QString s = QString::fromUtf8(text);
    const Endpoint endpoint = Resolve(s);
    EXPECT_FALSE(endpoint.odbc.contains(u"S3cr#t"));
    EXPECT_FALSE(endpoint.error.contains(u"S3cr#t"));
    EXPECT_FALSE(endpoint.dataSource.contains(u"S3cr#t"));
    EXPECT_FALSE(db::connstr::WithoutPasswords(s).contains(u"S3cr#t"));
    if (endpoint.errorNumber == 0) {
      // Where the string resolves, the password must not be lost either: it travels in its own
      // field, apart from the driver string, and is needed there for the login.
      EXPECT_EQ(endpoint.password, QStringLiteral("S3cr#t"));
    }
  }
}

TEST(DbConnectionString, QuotingAndSpans) {
  // Inside quotes a semicolon is plain text and the closing character is written twice to stand
  // for itself: "x;y""z" gives x;y"z, and {a;b}}c} gives a;b}c. In a keyword a doubled equals sign
  // stands for one, so D==E=1 sets the keyword D=E to 1. Blanks around an unquoted value are
  // dropped.
  const auto p = db::connstr::Parse(
      QStringLiteral("A=\"x;y\"\"z\";B='it''s';C={a;b}}c};D==E=1; F = spaced out ;"));
  ASSERT_TRUE(p.ok);
  EXPECT_EQ(p.value(QStringLiteral("a")), QStringLiteral("x;y\"z"));
  EXPECT_EQ(p.value(QStringLiteral("B")), QStringLiteral("it's"));
  EXPECT_EQ(p.value(QStringLiteral("C")), QStringLiteral("a;b}c"));
  EXPECT_EQ(p.value(QStringLiteral("D=E")), QStringLiteral("1"));
  EXPECT_EQ(p.value(QStringLiteral("f")), QStringLiteral("spaced out"));
  // An unknown keyword gives an empty text and no error.
  EXPECT_TRUE(p.value(QStringLiteral("missing")).isEmpty());

  // The last of a repeated keyword counts.
  EXPECT_EQ(db::connstr::Parse(QStringLiteral("X=1;x=2")).value(QStringLiteral("X")), QStringLiteral("2"));
  // Text after a closing quote is an error, and the message shows no part of the string.
  const auto bad = db::connstr::Parse(QStringLiteral("Password=\"a\"b;X=1"));
  EXPECT_FALSE(bad.ok);
  // The check is for the bare letter, so the wording of the message may not contain a b anywhere
  // either.
  EXPECT_FALSE(bad.error.contains(u'b'));
}

TEST(DbConnectionString, WithoutPasswordsKeepsTheRestAsWritten) {
  // A password pair goes together with its semicolon, and the rest keeps its spelling and spacing.
  // The blank before pwd therefore stays and now stands before Data Source.
  EXPECT_EQ(db::connstr::WithoutPasswords(
                QStringLiteral("Provider=SQLOLEDB.1;Password=a;User ID=sa; pwd = x ;Data Source=s")),
            QStringLiteral("Provider=SQLOLEDB.1;User ID=sa; Data Source=s"));
  // The keyword need not be exactly Password: a longer one that ends in it is removed as well.
  EXPECT_EQ(db::connstr::WithoutPasswords(
                QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=a.mdb;Jet OLEDB:Database Password=x;")),
            QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=a.mdb;"));
  // A malformed string: every password value still goes.
  EXPECT_EQ(db::connstr::WithoutPasswords(QStringLiteral("Provider=SQLite;b;Password=x;Y=1")),
            QStringLiteral("Provider=SQLite;b;;Y=1"));
}

// Each level holds a password and the next level, quoted in the three ways
// in turn; only the close quote of a style is doubled inside it.
QString nested(int levels, int level = 1) {
  // nested(2) gives DSN=d1;PWD=secret1;Extended Properties='DSN=d2;PWD=secret2'. The innermost
  // level has no further properties and ends the recursion.
  QString text = QStringLiteral("DSN=d%1;PWD=secret%1").arg(level);
  if (level == levels) return text;
  static const QChar opens[] = {u'"', u'\'', u'{'};
  // Level 1 takes the single quote, level 2 the brace, level 3 the double quote, and then the
  // styles repeat.
  const QChar open = opens[level % 3];
  const QChar close = open == u'{' ? QChar(u'}') : open;
  // Doubling repeats at each outer level of the same style. With 25 levels the quote opened at
  // level 22 is closed inside seven such levels, so its closing mark grows to 128 characters.
  return text + QStringLiteral(";Extended Properties=") + open +
         nested(levels, level + 1).replace(close, QString(2, close)) + close;
}

TEST(DbConnectionString, WithoutPasswordsAtEveryDepthStaysShort) {
  struct Case {
    int levels;
    const char* expected;  // empty: too long to spell out
  };
  // Only the password pairs disappear; the semicolon before them stays, which is why each level
  // ends in one.
  const Case cases[] = {
      {1, "Provider=MSDASQL;DSN=d1;"},
      {2, "Provider=MSDASQL;DSN=d1;Extended Properties='DSN=d2;'"},
      {3, "Provider=MSDASQL;DSN=d1;Extended Properties='DSN=d2;Extended Properties={DSN=d3;}'"},
      {25, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.levels);
    const QString text = QStringLiteral("Provider=MSDASQL;") + nested(c.levels);
    const QString out = db::connstr::WithoutPasswords(text);
    EXPECT_FALSE(out.contains(u"secret")) << qPrintable(out);
    // Quoting the inner levels again must not make the text longer than it was, or deep nesting
    // would let it grow out of hand.
    EXPECT_LE(out.size(), text.size());
    if (*c.expected) {
      EXPECT_EQ(out, QString::fromUtf8(c.expected));
    }
  }
}

TEST(DbConnectionString, OdbcValuesAreBracedWhenNeeded) {
  // Braces are added only where the driver would misread the value: for a semicolon, a closing
  // brace, which is also doubled, or a leading blank.
  EXPECT_EQ(db::connstr::OdbcValue(QStringLiteral("plain")), QStringLiteral("plain"));
  EXPECT_EQ(db::connstr::OdbcValue(QStringLiteral("a;b")), QStringLiteral("{a;b}"));
  EXPECT_EQ(db::connstr::OdbcValue(QStringLiteral("x}y")), QStringLiteral("{x}}y}"));
  EXPECT_EQ(db::connstr::OdbcValue(QStringLiteral(" pad")), QStringLiteral("{ pad}"));
  // A value cannot smuggle in a keyword of its own.
  const Endpoint s = Resolve(QStringLiteral("Provider=SQLOLEDB;Data Source=\"srv;Trusted_Connection=yes\";User ID=u"));
  EXPECT_EQ(s.odbc, QStringLiteral("Driver={ODBC Driver 18 for SQL Server};Server={srv;Trusted_Connection=yes};UID=u"));
}

TEST(DbConnectionString, DsnStringsAsQtWantsThem) {
  using db::connstr::QtOdbcName;
  // Qt's ODBC driver puts "DSN=" in front of a name that holds no driver or server keyword. The
  // bare source name must therefore come first, even if DSN stood later in the string; a full
  // driver string passes unchanged.
  EXPECT_EQ(QtOdbcName(QStringLiteral("DSN=BVR;UID=sa")), QStringLiteral("BVR;UID=sa"));
  EXPECT_EQ(QtOdbcName(QStringLiteral("UID=sa;DSN=BVR")), QStringLiteral("BVR;UID=sa"));
  EXPECT_EQ(QtOdbcName(QStringLiteral("Driver={PostgreSQL Unicode};Server=h;UID=u")),
            QStringLiteral("Driver={PostgreSQL Unicode};Server=h;UID=u"));
}

}  // namespace
