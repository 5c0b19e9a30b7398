#include "platform/text.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <memory>

namespace ansi {

namespace {

constexpr char kDefaultCodePage[] = "CP950";

// ICU's "CP950" is IBM's table; the files of the workstations come from the
// Windows ANSI code page 950 (euro sign at A3E1 and the Microsoft extensions),
// which ICU calls "windows-950".
QString icuName(const QString& name) {
  const QString n = name.trimmed().toUpper();
  if (n == "CP950" || n == "950" || n == "MS950" || n == "BIG5") return QStringLiteral("windows-950");
  return name.trimmed();
}

struct State {
  QString name;
  std::unique_ptr<QStringEncoder> enc;
  std::unique_ptr<QStringDecoder> dec;
};

bool openState(State& st, const QString& name) {
  const QByteArray icu = icuName(name).toLatin1();
  auto enc = std::make_unique<QStringEncoder>(icu.constData(), QStringConverter::Flag::Stateless);
  auto dec = std::make_unique<QStringDecoder>(icu.constData(), QStringConverter::Flag::Stateless);
  if (name.trimmed().isEmpty() || !enc->isValid() || !dec->isValid()) return false;
  st.name = name.trimmed();
  st.enc = std::move(enc);
  st.dec = std::move(dec);
  return true;
}

State& state() {
  static State st;
  if (!st.enc) {
    const QString env = qEnvironmentVariable("BVR_CODEPAGE");
    if (env.trimmed().isEmpty() || !openState(st, env)) openState(st, QString::fromLatin1(kDefaultCodePage));
  }
  return st;
}

// One code point (one or two UTF-16 units) in the code page; empty when the
// code page lacks it.
QByteArray encodeOne(State& st, QStringView cp) {
  if (cp.size() == 1 && cp[0].unicode() < 0x80) return QByteArray(1, char(cp[0].unicode()));
  st.enc->resetState();
  QByteArray b = st.enc->encode(cp);
  const bool bad = st.enc->hasError();
  st.enc->resetState();
  return bad ? QByteArray() : b;
}

int codePointSize(const QString& s, qsizetype i) {
  if (s[i].isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate()) return 2;
  return 1;
}

}  // namespace

QString codePage() { return state().name; }

bool setCodePage(const QString& name) {
  State fresh;
  if (!openState(fresh, name)) return false;
  State& st = state();
  st = std::move(fresh);
  return true;
}

QByteArray encode(const QString& text, bool* ok) {
  State& st = state();
  st.enc->resetState();
  QByteArray out = st.enc->encode(text);
  const bool bad = st.enc->hasError();
  st.enc->resetState();
  if (!bad) {
    if (ok) *ok = true;
    return out;
  }
  // Slow path: character by character, so that each missing one is exactly '?'.
  out.clear();
  for (qsizetype i = 0; i < text.size();) {
    const int n = codePointSize(text, i);
    const QByteArray b = encodeOne(st, QStringView(text).mid(i, n));
    out += b.isEmpty() ? QByteArray("?") : b;
    i += n;
  }
  if (ok) *ok = false;
  return out;
}

QByteArray encode(const QString& text) { return encode(text, nullptr); }

QString decode(const QByteArray& bytes, bool* ok) {
  State& st = state();
  st.dec->resetState();
  QString out = st.dec->decode(bytes);
  const bool bad = st.dec->hasError();
  st.dec->resetState();
  if (!bad) {
    if (ok) *ok = true;
    return out;
  }
  // Slow path: the shortest run of bytes (up to 4) that makes one character is
  // taken; a byte that starts none becomes U+FFFD and the next byte is tried
  // afresh, so a broken lead byte never swallows the character after it.
  out.clear();
  for (qsizetype i = 0; i < bytes.size();) {
    int used = 0;
    for (int n = 1; n <= 4 && i + n <= bytes.size(); ++n) {
      st.dec->resetState();
      const QString one = st.dec->decode(QByteArrayView(bytes.constData() + i, n));
      const bool err = st.dec->hasError();
      if (!err && !one.isEmpty() && one.size() == codePointSize(one, 0)) {
        out += one;
        used = n;
        break;
      }
    }
    st.dec->resetState();
    if (used == 0) {
      out += QChar(QChar::ReplacementCharacter);
      used = 1;
    }
    i += used;
  }
  if (ok) *ok = false;
  return out;
}

QString decode(const QByteArray& bytes) { return decode(bytes, nullptr); }

int byteLength(const QString& text) { return int(encode(text).size()); }

int charByteLength(const QString& text, int index) {
  if (index < 0 || index >= text.size()) return 0;
  State& st = state();
  const QByteArray b = encodeOne(st, QStringView(text).mid(index, codePointSize(text, index)));
  return b.isEmpty() ? 1 : int(b.size());
}

QString leftBytes(const QString& text, int maxBytes) {
  if (maxBytes <= 0) return QString();
  State& st = state();
  int used = 0;
  qsizetype i = 0;
  while (i < text.size()) {
    const int n = codePointSize(text, i);
    const QByteArray b = encodeOne(st, QStringView(text).mid(i, n));
    const int len = b.isEmpty() ? 1 : int(b.size());
    if (used + len > maxBytes) break;
    used += len;
    i += n;
  }
  return text.left(i);
}

QByteArray padRight(const QString& text, int width) {
  if (width <= 0) return QByteArray();
  QByteArray b = encode(leftBytes(text, width));
  b.append(QByteArray(width - b.size(), ' '));
  return b;
}

QByteArray padLeft(const QString& text, int width) {
  if (width <= 0) return QByteArray();
  QByteArray b = encode(leftBytes(text, width));
  b.prepend(QByteArray(width - b.size(), ' '));
  return b;
}

}  // namespace ansi
