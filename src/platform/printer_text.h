#pragma once
// Fonts and text measuring of the page printer. Every measure is in twips and
// comes from the font files alone (sizes in twips, no hinting, no screen
// resolution), so a document lays out the same with or without a display and
// the painted text matches the measured one on every device.

#include <QFont>
#include <QString>
#include <QStringList>

struct PrintFont {
  QString name = QStringLiteral("新細明體");
  double size = 10;  // points
  bool bold = false;
  bool operator==(const PrintFont&) const = default;
};

namespace pagetext {

// The installed family that draws a face name of the layouts. The Chinese
// faces (and any face that is not installed) become WenQuanYi Zen Hei; the
// Latin faces keep a Latin look, with the Chinese font behind them for CJK.
QStringList familiesFor(const QString& faceName);

// The font to measure and paint with: its pixel size is the size in twips.
QFont qfont(const PrintFont& font);

// Height of a single line: the font size itself (1 em; 12 points = 240
// twips), as the layouts were drawn for fonts of that height.
double lineHeight(const PrintFont& font);
// From a line's top to its baseline: the Chinese glyphs fill the line.
double baseline(const PrintFont& font);

// Advance width of one line of text, in twips.
double width(const PrintFont& font, const QString& text);

// Splits at CR LF, LF or CR. "a\r\n" gives "a" and "".
QStringList splitLines(const QString& text);

// Breaks text into lines: explicit line ends always break; a line longer than
// its width breaks at a word boundary, or anywhere (Chinese text) when a word
// does not fit. The first line may be given another width than the others.
// Every line takes at least one character, whatever the width.
QStringList wrap(const PrintFont& font, const QString& text, double firstWidth,
                 double restWidth);
inline QStringList wrap(const PrintFont& font, const QString& text, double width) {
  return wrap(font, text, width, width);
}

}  // namespace pagetext
