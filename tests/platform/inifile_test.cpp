/*
 * Writes INI files as raw bytes into a temporary folder, reads single keys back with
 * sys::ReadProfileString and compares the text. The code page is set to CP950 before a test body
 * runs, because ansi::encode builds the files with it and the reader decodes with it. The later
 * tests turn to sys::WriteProfileFile and judge it mainly through the reader, so a mistake in
 * reading can also fail a writing test. Failures have fixed outcomes: a read falls back to the
 * caller's default, and a refused write leaves the previous file in place.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/inifile.h"
#include "platform/text.h"

namespace {

class IniFileTest : public ::testing::Test {
 protected:
  // A failed ASSERT here keeps the test body from running. The code page is state outside the
  // fixture, so it is set again for each test.
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    ansi::setCodePage(QStringLiteral("CP950"));
  }
  // The QFile closes when it goes out of scope, so the bytes are written out before the caller
  // opens the returned path. Truncate lets a loop reuse the default name without leftovers from a
  // longer file.
  QString write(const QByteArray& bytes, const QString& name = QStringLiteral("QMPARAM.INI")) {
    const QString path = dir.path() + u'/' + name;
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
    return path;
  }
  QByteArray big5(const QString& s) { return ansi::encode(s); }
  QTemporaryDir dir;
};

struct ReadCase {
  const char* name;
  QByteArray file;
  QString section;
  QString key;
  QString expected;
};

TEST_F(IniFileTest, ReadsAsTheProfileFunctionsDo) {
  const QString longChinese = QString(200, QChar(0x5927));  // 大
  // The NUL case passes its length because the constructor for a plain C string would stop at the
  // NUL. The 200 Chinese characters take 400 bytes in CP950 and come back as 127 characters, or
  // 254 bytes, so the limit counts characters.
  const QList<ReadCase> cases = {
      {"plain", "[PARAM]\r\nCalendar=YYYY/MM/DD\r\n", "PARAM", "Calendar", "YYYY/MM/DD"},
      {"names ignore case", "[param]\nCALENDAR=CCMMDD\n", "Param", "calendar", "CCMMDD"},
      {"blanks around names and values", "  [ PARAM ]  \r\n\t DateSep \t=  -  \r\n", "PARAM",
       "DateSep", "-"},
      {"blanks inside the value stay", "[PARAM]\nCustName= A  B \n", "PARAM", "CustName", "A  B"},
      {"comment lines", "[PARAM]\n;AmtFmt=bad\n  ; AmtFmt=worse\nAmtFmt=#,##0\n", "PARAM",
       "AmtFmt", "#,##0"},
      {"a semicolon inside a value stays", "[PARAM]\nAmtFmt=#,##0;(#,##0)\n", "PARAM", "AmtFmt",
       "#,##0;(#,##0)"},
      {"double quotes dropped", "[PARAM]\nAmtFmt=\" #,##0 \"\n", "PARAM", "AmtFmt", " #,##0 "},
      {"single quotes dropped", "[PARAM]\nAmtFmt='#,##0'\n", "PARAM", "AmtFmt", "#,##0"},
      {"unmatched quotes stay", "[PARAM]\nAmtFmt=\"#,##0'\n", "PARAM", "AmtFmt", "\"#,##0'"},
      {"the value ends at a NUL", QByteArray("[PARAM]\nCustName=AB\0CD\n", 22), "PARAM",
       "CustName", "AB"},
      {"an '=' in the value stays", "[PARAM]\nQMMSG=a=b\n", "PARAM", "QMMSG", "a=b"},
      {"empty value", "[PARAM]\nCalendar=\n", "PARAM", "Calendar", ""},
      {"first key counts", "[PARAM]\nDateSep=-\nDateSep=.\n", "PARAM", "DateSep", "-"},
      {"a repeated section is searched too", "[PARAM]\nA=1\n[X]\nDateSep=.\n[PARAM]\nDateSep=-\n",
       "PARAM", "DateSep", "-"},
      {"key of another section", "[OTHER]\nDateSep=-\n[PARAM]\n", "PARAM", "DateSep", ""},
      {"key before any section", "DateSep=-\n[PARAM]\n", "PARAM", "DateSep", ""},
      {"missing section", "[OTHER]\nDateSep=-\n", "PARAM", "DateSep", ""},
      {"line without '='", "[PARAM]\nDateSep\n", "PARAM", "DateSep", ""},
      {"last line without line break", "[PARAM]\nDateSep=-", "PARAM", "DateSep", "-"},
      {"section header without ']'", "[PARAM\nDateSep=-\n", "PARAM", "DateSep", "-"},
      {"empty file", "", "PARAM", "DateSep", ""},
      {"200 characters read as 127", "[PARAM]\nCustName=" + QByteArray(200, 'x') + "\n", "PARAM",
       "CustName", QString(127, u'x')},
      {"127 characters read whole", "[PARAM]\nCustName=" + QByteArray(127, 'x') + "\n", "PARAM",
       "CustName", QString(127, u'x')},
      {"Chinese is cut by characters, not bytes",
       "[PARAM]\nCustName=" + ansi::encode(longChinese) + "\n", "PARAM", "CustName",
       longChinese.left(127)},
      {"Big5 value", "[PARAM]\nCustName=" + ansi::encode(QStringLiteral("大同商行")) + "\n", "PARAM",
       "CustName", QStringLiteral("大同商行")},
      // 設 ends in the byte of ']', 功 and 許 in that of '\'.
      {"a second byte like ']' does not end the section name",
       "[" + ansi::encode(QStringLiteral("設")) + "]\nK=v\n", QStringLiteral("設"), "K", "v"},
      {"a second byte like '\\' stays part of the value",
       "[PARAM]\nLogoFile=" + ansi::encode(QStringLiteral("功許.bmp")) + "\n", "PARAM",
       "LogoFile", QStringLiteral("功許.bmp")},
  };
  for (const ReadCase& c : cases) {
    const QString path = write(c.file);
    EXPECT_EQ(sys::ReadProfileString(path, c.section, c.key), c.expected) << c.name;
  }
}

TEST_F(IniFileTest, InvalidBytesNeverCrashOrSwallowOtherLines) {
  // A lone lead byte before the line break, stray high bytes, and a key made of garbage.
  QByteArray bytes = "[PARAM]\nCustName=\xA4\nAmtFmt=\xFF\xFE\x80#\n\xFF\xFF=1\nDateSep=-\n";
  const QString path = write(bytes);
  EXPECT_EQ(sys::ReadProfileString(path, "PARAM", "DateSep"), "-");
  // The lead byte 0xA4 may decode to one substitute character or to none, but it must not pair
  // with the line break and pull the next line into the value.
  EXPECT_LE(sys::ReadProfileString(path, "PARAM", "CustName").size(), 1);
  // '#' is 0x23, below the range of Big5 second bytes, so the stray byte 0x80 before it must not
  // consume it.
  EXPECT_TRUE(sys::ReadProfileString(path, "PARAM", "AmtFmt").endsWith(u'#'));
  // A file of nothing but noise.
  QByteArray noise;
  // 131 is odd, so the sequence 7, 138, 13 and so on visits all 256 byte values once per 256
  // steps. The noise therefore holds NULs, line breaks and brackets, yet is the same on every run.
  for (int i = 0; i < 4096; ++i) noise.append(char((i * 131 + 7) % 256));
  const QString noisy = write(noise, "noise.ini");
  EXPECT_EQ(sys::ReadProfileString(noisy, "PARAM", "DateSep", "dflt"), "dflt");
}

TEST_F(IniFileTest, MissingOrUnreadableFileGivesTheDefault) {
  const QList<QString> paths = {
      QString(),
      dir.path() + "/absent.ini",
      dir.path() + "/no/such/folder/QMPARAM.INI",
      dir.path(),  // a folder, not a file
  };
  for (const QString& p : paths) {
    EXPECT_EQ(sys::ReadProfileString(p, "PARAM", "Calendar"), "") << qPrintable(p);
    EXPECT_EQ(sys::ReadProfileString(p, "PARAM", "Calendar", "YYYY/MM/DD"), "YYYY/MM/DD");
  }
}

TEST_F(IniFileTest, BufferSizeLimitsTheValue) {
  const QString path = write("[PARAM]\nK=abcdef\n");
  // The size includes room for a terminating NUL: 4 leaves three characters, 1 leaves none. The
  // default is cut by the same rule, so 5 turns "longdefault" into "long".
  EXPECT_EQ(sys::ReadProfileString(path, "PARAM", "K", "", 4), "abc");
  EXPECT_EQ(sys::ReadProfileString(path, "PARAM", "K", "", 1), "");
  EXPECT_EQ(sys::ReadProfileString(path, "PARAM", "missing", "longdefault", 5), "long");
}

TEST_F(IniFileTest, WrittenFilesReadBackExactly) {
  // Padded, Blanks and the quoted values would change if written bare, since the reader trims
  // blanks and drops one matching pair of quotes. The writer has to protect them.
  const QList<std::pair<QString, QString>> values = {
      {"CustName", QStringLiteral("大同商行 總店")},
      {"AmtFmt", "#,##0;(#,##0)"},
      {"Padded", "  both ends  "},
      {"Quoted", "\"already quoted\""},
      {"SingleQuoted", "'x'"},
      {"Empty", ""},
      {"Blanks", "   "},
      {"LogoFile", QStringLiteral("C:\\LOGO\\功許.bmp")},
  };
  const QString path = dir.path() + "/out.ini";
  QString error;
  ASSERT_TRUE(sys::WriteProfileFile(
      path, {{"PARAM", values}, {QStringLiteral("設定"), {{"K", "v"}}}}, &error))
      << qPrintable(error);
  for (const auto& [key, value] : values)
    EXPECT_EQ(sys::ReadProfileString(path, "PARAM", key), value) << qPrintable(key);
  EXPECT_EQ(sys::ReadProfileString(path, QStringLiteral("設定"), "K"), "v");

  // The file is in the code page, not UTF-8.
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray bytes = f.readAll();
  // Reading back cannot show this, because a writer and a reader that both used UTF-8 would agree
  // with each other.
  EXPECT_TRUE(bytes.contains(ansi::encode(QStringLiteral("大同商行"))));
  EXPECT_FALSE(bytes.contains(QStringLiteral("大同商行").toUtf8()));
}

TEST_F(IniFileTest, WriterRefusesWhatTheFileCannotHoldAndKeepsTheOldFile) {
  const QString path = dir.path() + "/keep.ini";
  ASSERT_TRUE(sys::WriteProfileFile(path, {{"PARAM", {{"K", "old"}}}}));
  struct Bad {
    const char* why;
    sys::ProfileSection section;
  };
  // These entries would be lost or read back as something else. With key "A=B" and value "x" the
  // line would be A=B=x, which the reader splits at the first '=' into key A and value B=x.
  const QList<Bad> bad = {
      {"line break in a value", {"PARAM", {{"K", "a\nb"}}}},
      {"carriage return in a value", {"PARAM", {{"K", "a\rb"}}}},
      {"NUL in a value", {"PARAM", {{"K", QString("a") + QChar(u'\0')}}}},
      {"'=' in a key", {"PARAM", {{"A=B", "x"}}}},
      {"key that reads as a comment", {"PARAM", {{";K", "x"}}}},
      {"key that reads as a section", {"PARAM", {{"[K", "x"}}}},
      {"empty key", {"PARAM", {{"", "x"}}}},
      {"blank around a key", {"PARAM", {{" K", "x"}}}},
      {"']' in a section name", {"PA]RAM", {{"K", "x"}}}},
      {"empty section name", {"", {{"K", "x"}}}},
      {"character the code page lacks", {"PARAM", {{"K", QStringLiteral("한국")}}}},
  };
  for (const Bad& b : bad) {
    QString error;
    EXPECT_FALSE(sys::WriteProfileFile(path, {b.section}, &error)) << b.why;
    EXPECT_FALSE(error.isEmpty()) << b.why;
    EXPECT_EQ(sys::ReadProfileString(path, "PARAM", "K"), "old") << b.why;
  }
  QString error;
  EXPECT_FALSE(sys::WriteProfileFile(dir.path() + "/no/folder/x.ini", {{"P", {{"K", "v"}}}}, &error));
  EXPECT_FALSE(error.isEmpty());
  // The listing shows that neither the refused writes nor the missing folder left a partial or
  // temporary file behind.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"keep.ini"});
}

}  // namespace
