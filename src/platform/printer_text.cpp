/*
 * Turns a face name and point size into a cached QFont with its metrics, and breaks text into
 * lines by them. Font, line height, baseline and widths all come from the same cached record, so
 * wrapping and painting agree. Wrapping first splits at explicit line ends and hands just the
 * pieces that are too wide to QTextLayout. The caches are unlocked statics, so calls must not run
 * on several threads at once.
 */
#include "platform/printer_text.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QTextLayout>
#include <QTextOption>
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <tuple>

namespace pagetext {
namespace {

const QString kChinese = QStringLiteral("WenQuanYi Zen Hei");

// Each family is looked up once, so a font installed later goes unnoticed until the program
// restarts.
bool installed(const QString& family) {
  static std::map<QString, bool> known;
  auto it = known.find(family);
  if (it == known.end()) it = known.emplace(family, QFontDatabase::hasFamily(family)).first;
  return it->second;
}

struct Measured {
  QFont font;
  QFontMetricsF metrics;
};

// Entries are never erased, so the returned reference stays valid until the program ends.
const Measured& measured(const PrintFont& f) {
  using Key = std::tuple<QString, int, bool>;
  static std::map<Key, std::unique_ptr<Measured>> cache;
  // 10 points give 200 twips and 10.25 give 205; at least 1, because Qt refuses a pixel size of
  // zero. Sizes that round to the same twips share an entry.
  const int twips = std::max(1, static_cast<int>(std::lround(f.size * 20)));
  const Key key{f.name, twips, f.bold};
  auto it = cache.find(key);
  if (it != cache.end()) return *it->second;
  QFont font;
  font.setFamilies(familiesFor(f.name));
  font.setPixelSize(twips);
  font.setBold(f.bold);
  font.setHintingPreference(QFont::PreferNoHinting);
  font.setStyleStrategy(QFont::PreferOutline);
  auto m = std::make_unique<Measured>(Measured{font, QFontMetricsF(font)});
  return *cache.emplace(key, std::move(m)).first->second;
}

QString rightTrimmed(const QString& s) {
  qsizetype n = s.size();
  while (n > 0 && s.at(n - 1).isSpace()) --n;
  return s.left(n);
}

}  // namespace

QStringList familiesFor(const QString& faceName) {
  const QString face = faceName.trimmed();
  // The layouts' Latin faces; the Chinese faces are not installed here.
  static const std::map<QString, QString> latin = {
      {QStringLiteral("times new roman"), QStringLiteral("DejaVu Serif")},
      {QStringLiteral("tahoma"), QStringLiteral("DejaVu Sans")},
      {QStringLiteral("arial"), QStringLiteral("DejaVu Sans")},
  };
  QString family;
  auto it = latin.find(face.toLower());
  if (it != latin.end()) family = it->second;
  else if (!face.isEmpty() && face != kChinese && installed(face)) family = face;
  // A substitute may be missing too: "Arial" gives DejaVu Sans plus the Chinese font, or the
  // Chinese font alone when DejaVu Sans is not installed.
  if (!family.isEmpty() && installed(family)) return {family, kChinese};
  return {kChinese};
}

QFont qfont(const PrintFont& font) { return measured(font).font; }

double lineHeight(const PrintFont& font) { return measured(font).font.pixelSize(); }

// A 12-point line is 240 twips high, which puts its baseline at 201.6.
double baseline(const PrintFont& font) { return 0.84 * lineHeight(font); }

double width(const PrintFont& font, const QString& text) {
  if (text.isEmpty()) return 0;
  return measured(font).metrics.horizontalAdvance(text);
}

QStringList splitLines(const QString& text) {
  QStringList lines;
  QString line;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text.at(i);
    if (c == u'\r' || c == u'\n') {
      lines << line;
      line.clear();
      if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n') ++i;
    } else {
      line += c;
    }
  }
  // Appended even when empty, so the result has at least one line and "" gives one empty line.
  lines << line;
  return lines;
}

QStringList wrap(const PrintFont& font, const QString& text, double firstWidth,
                 double restWidth) {
  QStringList out;
  const QStringList pieces = splitLines(text);
  for (qsizetype p = 0; p < pieces.size(); ++p) {
    const QString& piece = pieces.at(p);
    // Just the first explicit line gets firstWidth; one that follows a line end starts at
    // restWidth.
    const double w0 = p == 0 ? firstWidth : restWidth;
    if (piece.isEmpty() || width(font, piece) <= w0) {
      out << piece;
      continue;
    }
    QTextLayout layout(piece, measured(font).font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    bool firstLine = p == 0;
    for (;;) {
      QTextLine line = layout.createLine();
      if (!line.isValid()) break;
      // A zero or negative width is raised to 1, and the layout still advances by breaking
      // anywhere.
      line.setLineWidth(std::max(1.0, firstLine ? firstWidth : restWidth));
      firstLine = false;
    }
    layout.endLayout();
    for (int i = 0; i < layout.lineCount(); ++i) {
      const QTextLine line = layout.lineAt(i);
      const QString part = piece.mid(line.textStart(), line.textLength());
      // Blanks at a break made here are dropped; those that end the piece itself are kept.
      out << (i + 1 < layout.lineCount() ? rightTrimmed(part) : part);
    }
  }
  return out;
}

}  // namespace pagetext
