#include "platform/text.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <QHash>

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

// The converters' error flag cannot be cleared, so every check uses a fresh
// converter; what single characters and byte runs give is kept per code page.
struct State {
  QString name;
  QByteArray icu;
  QHash<char32_t, QByteArray> chars;   // empty: the code page lacks it
  QHash<QByteArray, QString> runs;     // null QString: no character
};

bool openState(State& st, const QString& name) {
  if (name.trimmed().isEmpty()) return false;
  const QByteArray icu = icuName(name).toLatin1();
  QStringEncoder enc(icu.constData(), QStringConverter::Flag::Stateless);
  QStringDecoder dec(icu.constData(), QStringConverter::Flag::Stateless);
  if (!enc.isValid() || !dec.isValid()) return false;
  st = State{name.trimmed(), icu, {}, {}};
  return true;
}

State& state() {
  static State st;
  if (st.icu.isEmpty()) {
    const QString env = qEnvironmentVariable("BVR_CODEPAGE");
    if (env.trimmed().isEmpty() || !openState(st, env)) openState(st, QString::fromLatin1(kDefaultCodePage));
  }
  return st;
}

bool encodeWhole(const State& st, QStringView text, QByteArray* out) {
  QStringEncoder enc(st.icu.constData(), QStringConverter::Flag::Stateless);
  *out = enc.encode(text);
  return !enc.hasError();
}

// One code point (one or two UTF-16 units) in the code page; empty when the
// code page lacks it.
QByteArray encodeOne(State& st, QStringView cp) {
  if (cp.size() == 1 && cp[0].unicode() < 0x80) return QByteArray(1, char(cp[0].unicode()));
  const char32_t key = cp.size() == 2 ? QChar::surrogateToUcs4(cp[0], cp[1]) : cp[0].unicode();
  auto it = st.chars.constFind(key);
  if (it != st.chars.constEnd()) return *it;
  QByteArray b;
  if (!encodeWhole(st, cp, &b)) b.clear();
  st.chars.insert(key, b);
  return b;
}

int codePointSize(QStringView s, qsizetype i) {
  if (s[i].isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate()) return 2;
  return 1;
}

// The one character a short run of bytes makes, or a null QString.
QString decodeRun(State& st, const QByteArray& run) {
  auto it = st.runs.constFind(run);
  if (it != st.runs.constEnd()) return *it;
  QStringDecoder dec(st.icu.constData(), QStringConverter::Flag::Stateless);
  QString one = dec.decode(run);
  if (dec.hasError() || one.isEmpty() || one.size() != codePointSize(one, 0)) one = QString();
  st.runs.insert(run, one);
  return one;
}

}  // namespace

QString codePage() { return state().name; }

bool setCodePage(const QString& name) {
  State fresh;
  if (!openState(fresh, name)) return false;
  state() = std::move(fresh);
  return true;
}

QByteArray encode(const QString& text, bool* ok) {
  State& st = state();
  QByteArray out;
  if (encodeWhole(st, text, &out)) {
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
  {
    QStringDecoder dec(st.icu.constData(), QStringConverter::Flag::Stateless);
    const QString out = dec.decode(bytes);
    // The converter drops some bytes (0x80, 0xFF) without a word: every byte
    // must be accounted for.
    QByteArray back;
    encodeWhole(st, out, &back);
    if (!dec.hasError() && back.size() == bytes.size()) {
      if (ok) *ok = true;
      return out;
    }
  }
  // Slow path: the shortest run of bytes (up to 4) that makes one character is
  // taken; a byte that starts none becomes U+FFFD and the next byte is tried
  // afresh, so a broken lead byte never swallows the character after it.
  QString out;
  for (qsizetype i = 0; i < bytes.size();) {
    int used = 0;
    for (int n = 1; n <= 4 && i + n <= bytes.size(); ++n) {
      const QString one = decodeRun(st, bytes.mid(i, n));
      if (!one.isNull()) {
        out += one;
        used = n;
        break;
      }
    }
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

bool encodable(const QString& text) {
  State& st = state();
  for (qsizetype i = 0; i < text.size();) {
    const int n = codePointSize(text, i);
    if (text[i].unicode() >= 0x80 && encodeOne(st, QStringView(text).mid(i, n)).isEmpty()) return false;
    i += n;
  }
  return true;
}

bool ExportCheck::key(const QString& record, const QString& field, const QString& value) {
  if (encodable(value)) return true;
  if (!refused_) {
    refused_ = true;
    refusedRecord_ = record;
    refusedField_ = field;
    refusedValue_ = value;
  }
  return false;
}

void ExportCheck::text(const QString& record, const QString& value) {
  if (encodable(value) || changed_.contains(record)) return;
  changed_.insert(record);
  if (firstChanged_.size() < kShown) firstChanged_ << record;
}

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
