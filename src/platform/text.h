#pragma once
// The ANSI code page of the workstation (Big5/CP950 by default): the form in
// which parameter files, logs and export files are read and written.

#include <QByteArray>
#include <QString>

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
