/*
 * Checks the ansi functions that turn Unicode text into the bytes of a code page and back, and
 * that count, cut and pad by those bytes. The code page is one setting for the whole process, so
 * the fixture selects CP950 before a test and puts it back afterwards. Tables of cases drive the
 * conversions. The last test starts this same program again, because a first use happens only once
 * per process.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>

#include "platform/text.h"

#include "support/qt_print.h"

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }
QByteArray H(const char* hex) { return QByteArray::fromHex(hex); }

class CodePage : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(ansi::setCodePage("CP950")); }
  void TearDown() override { ansi::setCodePage("CP950"); }
};

}  // namespace

TEST_F(CodePage, EncodesAndDecodesTheWindowsTable) {
  struct Case {
    const char* text;
    const char* hex;
  } cases[] = {
      {"中文", "a4a4a4e5"},       {"A1 ", "413120"},   {"進貨單", "b669b366b3e6"},
      {"€", "a3e1"},              {"斤兩箱", "a4e7a8e2bd63"}, {"", ""},
      {"中A", "a4a441"},         {"\u0080\uf8f8", "80ff"},  // single bytes the Windows table maps
  };
  for (const auto& c : cases) {
    // ok starts as the opposite of what is expected, so an encode that leaves it alone fails the
    // test.
    bool ok = false;
    EXPECT_EQ(ansi::encode(U(c.text), &ok), H(c.hex)) << c.text;
    EXPECT_TRUE(ok) << c.text;
    EXPECT_EQ(ansi::decode(H(c.hex), &ok), U(c.text)) << c.hex;
    EXPECT_TRUE(ok) << c.hex;
  }
  EXPECT_EQ(ansi::codePage(), "CP950");
}

TEST_F(CodePage, MissingCharactersBecomeOneQuestionMarkEach) {
  struct Case {
    const char* text;
    const char* bytes;
  } cases[] = {
      {"a😀b", "a?b"},  // a character outside the BMP is one '?', not two
      {"ä中", "?\xa4\xa4"},
      {"한국", "??"},
      {"\xe2\x82\xa9", "?"},
  };
  for (const auto& c : cases) {
    bool ok = true;
    EXPECT_EQ(ansi::encode(U(c.text), &ok), QByteArray(c.bytes)) << c.text;
    EXPECT_FALSE(ok) << c.text;
    // The counted length must match what encode writes: a😀b is three bytes, since the surrogate
    // pair becomes one '?'.
    EXPECT_EQ(ansi::byteLength(U(c.text)), int(qstrlen(c.bytes))) << c.text;
  }
}

TEST_F(CodePage, BadBytesBecomeReplacementCharacters) {
  const QString r = QString(QChar(QChar::ReplacementCharacter));
  struct Case {
    const char* hex;
    QString text;
  } cases[] = {
      {"a4", r},                       // a lead byte cut at the end
      {"41a4", U("A") + r},
      {"a4a4a4", U("中") + r},
      {"a47f41", r + QChar(0x7f) + U("A")},  // a bad pair does not swallow the next byte
      {"a4a4a4a4a4", U("中中") + r},
      {"a400a4a4", r + QString(QChar(0)) + U("中")},
  };
  for (const auto& c : cases) {
    bool ok = true;
    // Only the byte that starts no valid pair is replaced. In a47f41 the a4 becomes one
    // replacement character, and 7f and 41 then decode on their own.
    EXPECT_EQ(ansi::decode(H(c.hex), &ok), c.text) << c.hex;
    EXPECT_FALSE(ok) << c.hex;
  }
}

TEST_F(CodePage, CutsAndPadsByBytesWithoutSplittingACharacter) {
  EXPECT_EQ(ansi::byteLength(U("中文AB")), 6);
  struct Case {
    const char* text;
    int bytes;
    const char* left;
  } cases[] = {
      {"中文AB", 6, "中文AB"}, {"中文AB", 5, "中文A"}, {"中文AB", 3, "中"},
      {"中文AB", 1, ""},       {"A中", 2, "A"},       {"abc", 0, ""},
      {"abc", -1, ""},         {"a😀b", 2, "a😀"},
  };
  // The left column gives only the length of the expected prefix. A character that does not fit
  // whole is dropped: five bytes of 中文AB hold 2 + 2 + 1. The emoji counts as the one '?' it
  // encodes to, so two bytes hold a😀.
  for (const auto& c : cases) EXPECT_EQ(ansi::leftBytes(U(c.text), c.bytes), U(c.text).left(U(c.left).size())) << c.text << c.bytes;

  EXPECT_EQ(ansi::padRight(U("中文"), 6), H("a4a4a4e52020"));
  EXPECT_EQ(ansi::padRight(U("中文"), 3), H("a4a420"));  // the cut character leaves a blank
  EXPECT_EQ(ansi::padLeft(U("12"), 5), QByteArray("   12"));
  EXPECT_EQ(ansi::padLeft(U("A中"), 2), QByteArray(" A"));
  EXPECT_EQ(ansi::padRight(U("abc"), 0), QByteArray());
  EXPECT_EQ(ansi::padRight(U("a😀"), 3), QByteArray("a? "));
  EXPECT_EQ(ansi::charByteLength(U("A中"), 0), 1);
  EXPECT_EQ(ansi::charByteLength(U("A中"), 1), 2);
  EXPECT_EQ(ansi::charByteLength(U("A中"), 2), 0);
}

TEST_F(CodePage, ChangingTheCodePage) {
  EXPECT_FALSE(ansi::setCodePage("no-such-code-page"));
  EXPECT_EQ(ansi::codePage(), "CP950");  // the setting stays
  EXPECT_FALSE(ansi::setCodePage(""));
  ASSERT_TRUE(ansi::setCodePage("UTF-8"));
  EXPECT_EQ(ansi::codePage(), "UTF-8");
  EXPECT_EQ(ansi::byteLength(U("中")), 3);
  // Both characters take three bytes in UTF-8, so the second does not fit in the one byte left of
  // four.
  EXPECT_EQ(ansi::leftBytes(U("中文"), 4), U("中"));
  EXPECT_EQ(ansi::decode(H("e4b8ade6")), U("中") + QChar(QChar::ReplacementCharacter));
}

// The environment names the code page at first use; a name the converter does
// not know leaves the default. Run in a child process, whose first use it is.
TEST(CodePageSetting, ReadFromTheEnvironmentAtFirstUse) {
  // Set for the child below: it makes the child check its code page and return instead of starting
  // children of its own.
  const QByteArray want = qgetenv("BVR_TEXT_CHILD_EXPECT");
  if (!want.isEmpty()) {
    EXPECT_EQ(ansi::codePage(), QString::fromLatin1(want));
    return;
  }
  const struct {
    const char* env;
    const char* expect;
  } cases[] = {{"UTF-8", "UTF-8"}, {"no-such-code-page", "CP950"}, {"", "CP950"}};
  for (const auto& c : cases) {
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("BVR_CODEPAGE", c.env);
    env.insert("BVR_TEXT_CHILD_EXPECT", c.expect);
    child.setProcessEnvironment(env);
    // The filter runs this test alone, so no fixture can set the code page before the child reads
    // it from its environment.
    child.start(QCoreApplication::applicationFilePath(),
                {"--gtest_filter=CodePageSetting.ReadFromTheEnvironmentAtFirstUse"});
    ASSERT_TRUE(child.waitForFinished(60000));
    EXPECT_EQ(child.exitCode(), 0) << c.env << "\n" << child.readAll().toStdString();
  }
}
