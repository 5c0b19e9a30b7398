#pragma once
// The ANSI code page of the workstation (Big5/CP950 by default): the form in
// which parameter files, logs and export files are read and written.

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QStringList>

namespace ansi {

// The code page name ("CP950" by default; the environment variable
// BVR_CODEPAGE, read at first use, names another). One setting for the whole
// program. "CP950" means the Windows table (ICU's "windows-950"). A name the
// converter does not know is refused (false) and the setting stays.
QString codePage();
bool setCodePage(const QString& name);

// Characters the code page lacks become '?' (one per character, *ok = false);
// bytes that do not decode become U+FFFD (one per bad byte, *ok = false), and a
// double-byte character cut at the end is one U+FFFD.
QByteArray encode(const QString& text);
QByteArray encode(const QString& text, bool* ok);
QString decode(const QByteArray& bytes);
QString decode(const QByteArray& bytes, bool* ok);

// Whether the code page has every character of the text.
bool encodable(const QString& text);

// What one export could not put into the code page. A key field (a number or
// code that the reader matches on) with a character the code page lacks
// refuses the export: nothing is written. A text field (a name, description,
// remark or address) is written with '?' for such a character, and its record
// is noted so that the user can be told which ones changed.
class ExportCheck {
 public:
  // False when the code page lacks a character of value; the first such field
  // is kept for the message.
  bool key(const QString& record, const QString& field, const QString& value);
  // Notes record (once) when the code page lacks a character of value.
  void text(const QString& record, const QString& value);

  bool refused() const { return refused_; }
  const QString& refusedRecord() const { return refusedRecord_; }
  const QString& refusedField() const { return refusedField_; }
  const QString& refusedValue() const { return refusedValue_; }

  // The records written with '?': the first few, in order, and how many.
  static constexpr int kShown = 5;
  const QStringList& firstChanged() const { return firstChanged_; }
  int changedCount() const { return int(changed_.size()); }

 private:
  bool refused_ = false;
  QString refusedRecord_, refusedField_, refusedValue_;
  QStringList firstChanged_;
  QSet<QString> changed_;
};

// Length of the text in code-page bytes.
int byteLength(const QString& text);
// Bytes of the character at index (1 for a missing character, written '?').
int charByteLength(const QString& text, int index);

// The longest leading part of the text that fits in maxBytes bytes; a
// double-byte character is never split.
QString leftBytes(const QString& text, int maxBytes);

// Exactly width bytes: cut as leftBytes, then filled with blanks on the right
// (padRight) or on the left (padLeft). A cut double-byte character leaves a blank.
QByteArray padRight(const QString& text, int width);
QByteArray padLeft(const QString& text, int width);

}  // namespace ansi
