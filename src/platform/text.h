#pragma once
// The ANSI code page of the workstation (Big5/CP950 by default): the form in
// which parameter files, logs and export files are read and written.

#include <QByteArray>
#include <QString>

namespace ansi {

// The code page name as ICU knows it ("CP950"). One setting for the whole program.
QString codePage();
void setCodePage(const QString& name);

// Characters the code page lacks become '?'; bytes that do not decode become U+FFFD.
QByteArray encode(const QString& text);
QString decode(const QByteArray& bytes);

// Length of the text in code-page bytes.
int byteLength(const QString& text);

// The longest leading part of the text that fits in maxBytes bytes; a
// double-byte character is never split.
QString leftBytes(const QString& text, int maxBytes);

// Exactly width bytes: cut as leftBytes, then filled with blanks on the right
// (padRight) or on the left (padLeft). A cut double-byte character leaves a blank.
QByteArray padRight(const QString& text, int width);
QByteArray padLeft(const QString& text, int width);

}  // namespace ansi
