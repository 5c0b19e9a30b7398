/*
 * Reads single values from an INI parameter file and writes such files whole. The reader walks the
 * lines, tracks whether the current section is the wanted one and returns at the first matching
 * key. The writer checks names and values, builds the full text in memory and hands it over for
 * writing only when nothing was refused. Both use the same blank and quote helpers, so the writer
 * quotes the values that the reader would otherwise trim or unquote.
 */
#include "platform/inifile.h"

#include <QFile>

#include "platform/text.h"
#include "platform/whole_file.h"

namespace sys {
namespace {

// '\r' counts as a blank, which is how the CR of a CRLF line end disappears after the split on
// '\n'.
bool isBlank(QChar c) {
  return c == u' ' || c == u'\t' || c == u'\r' || c == u'\v' || c == u'\f';
}

QString trimBlanks(const QString& s) {
  qsizetype b = 0;
  qsizetype e = s.size();
  while (b < e && isBlank(s[b])) ++b;
  while (e > b && isBlank(s[e - 1])) --e;
  return s.mid(b, e - b);
}

bool isQuote(QChar c) { return c == u'"' || c == u'\''; }

// The size test keeps a lone quote character from matching itself as both ends.
bool isQuoted(const QString& v) {
  return v.size() >= 2 && isQuote(v.front()) && v.back() == v.front();
}

// The first maxChars characters; a surrogate pair is never split.
QString cutChars(const QString& v, qsizetype maxChars) {
  if (maxChars <= 0) return QString();
  if (v.size() <= maxChars) return v;
  qsizetype n = maxChars;
  // With maxChars 5 and a pair at positions 4 and 5, v[4] is the high half, so 4 units are
  // returned.
  if (v[n - 1].isHighSurrogate()) --n;
  return v.left(n);
}

}  // namespace

QString ReadProfileString(const QString& file, const QString& section, const QString& key,
                          const QString& defaultValue, int bufferSize) {
  QFile f(file);
  // The default is cut like a found value: bufferSize 128 leaves at most 127 units, and 1 or less
  // gives an empty string.
  if (file.isEmpty() || !f.open(QIODevice::ReadOnly)) return cutChars(defaultValue, bufferSize - 1);
  const QByteArray bytes = f.readAll();
  if (f.error() != QFileDevice::NoError) return cutChars(defaultValue, bufferSize - 1);

  const QString wantSection = trimBlanks(section);
  const QString wantKey = trimBlanks(key);
  bool inSection = false;
  // Lines are split on the raw bytes: a broken double-byte character can then
  // never swallow a line break. '[', ']' and '\' may be the second byte of a
  // double-byte character, so the structure is read only after decoding.
  for (const QByteArray& raw : bytes.split('\n')) {
    const QString line = trimBlanks(ansi::decode(raw));
    if (line.isEmpty() || line.front() == u';') continue;
    if (line.front() == u'[') {
      qsizetype close = line.indexOf(u']');
      // For "[A]" close is 2, so mid(1, 1) gives "A"; text after the bracket is ignored. Without a
      // bracket the rest of the line is the name.
      const QString name = trimBlanks(close < 0 ? line.mid(1) : line.mid(1, close - 1));
      inSection = name.compare(wantSection, Qt::CaseInsensitive) == 0;
      continue;
    }
    if (!inSection) continue;
    // The first '=' divides the line, so "a=b=c" has the key "a" and the value "b=c".
    const qsizetype eq = line.indexOf(u'=');
    if (eq < 0) continue;
    if (trimBlanks(line.left(eq)).compare(wantKey, Qt::CaseInsensitive) != 0) continue;
    QString value = trimBlanks(line.mid(eq + 1));
    // Trimming came before this, so blanks inside the quotes survive.
    if (isQuoted(value)) value = value.mid(1, value.size() - 2);
    const qsizetype nul = value.indexOf(QChar(u'\0'));
    if (nul >= 0) value.truncate(nul);
    return cutChars(value, bufferSize - 1);
  }
  return cutChars(defaultValue, bufferSize - 1);
}

bool WriteProfileFile(const QString& file, const QList<ProfileSection>& sections, QString* error) {
  auto fail = [&](const QString& why) {
    if (error) *error = why;
    return false;
  };
  auto hasBreak = [](const QString& s) {
    return s.contains(u'\n') || s.contains(u'\r') || s.contains(QChar(u'\0'));
  };

  QString text;
  for (const ProfileSection& sec : sections) {
    if (sec.name.isEmpty() || hasBreak(sec.name) || sec.name.contains(u']') ||
        trimBlanks(sec.name) != sec.name)
      return fail(QStringLiteral("參數檔區段名稱不正確: [%1]").arg(sec.name));
    text += u'[' + sec.name + QStringLiteral("]\r\n");
    for (const auto& [key, value] : sec.entries) {
      if (key.isEmpty() || hasBreak(key) || key.contains(u'=') || trimBlanks(key) != key ||
          key.front() == u';' || key.front() == u'[')
        return fail(QStringLiteral("參數檔項目名稱不正確: %1").arg(key));
      if (hasBreak(value)) return fail(QStringLiteral("參數檔的值不可含換行: %1").arg(key));
      QString v = value;
      // A value "x" with its own quotes is written as ""x""; the reader strips one pair and gets
      // the original back.
      if (!v.isEmpty() && (isBlank(v.front()) || isBlank(v.back()) || isQuoted(v)))
        v = u'"' + v + u'"';
      text += key + u'=' + v + QStringLiteral("\r\n");
    }
  }

  const QByteArray bytes = ansi::encode(text);
  // Decoding the bytes again and comparing finds characters that the code page replaced or lost.
  if (ansi::decode(bytes) != text)
    return fail(QStringLiteral("參數檔含有字碼頁 %1 沒有的字元").arg(ansi::codePage()));

  QString why;
  if (!WriteWholeFile(file, bytes, &why))
    return fail(QStringLiteral("參數檔無法寫入: %1 (%2)").arg(file, why));
  return true;
}

}  // namespace sys
