#pragma once
// The workstation parameter file (QMPARAM.INI and the like): an INI file in the
// ANSI code page, read the way the Windows profile functions read it.
//
// Reading rules:
// - "[section]" lines open a section; "key=value" lines inside it hold values.
//   Section and key names compare without regard to case.
// - Blanks (spaces and tabs) around names and values are dropped; a value
//   enclosed in a matching pair of double or single quotes loses the pair.
// - Lines whose first non-blank character is ';' are comments. A ';' inside a
//   value is part of the value.
// - A section may occur more than once; the first matching key, in file
//   order, counts.
// - The value is cut to bufferSize - 1 characters and taken up to the first NUL.
// - A missing or unreadable file, section or key gives the default.

#include <QList>
#include <QString>
#include <utility>

namespace sys {

QString ReadProfileString(const QString& file, const QString& section, const QString& key,
                          const QString& defaultValue = QString(), int bufferSize = 128);

struct ProfileSection {
  QString name;
  QList<std::pair<QString, QString>> entries;  // key, value in file order
};

// Writes a whole parameter file in the code page (to a temporary name, then
// renamed over the old one). A value with blanks at either end, or one that
// is itself quoted, is written inside double quotes so it reads back as given.
// Refuses (false, reason in error, nothing written) text the file cannot hold:
// line breaks or NUL anywhere, '=' or a leading ';' or '[' in a key, ']' in a
// section name, characters the code page lacks.
bool WriteProfileFile(const QString& file, const QList<ProfileSection>& sections,
                      QString* error = nullptr);

}  // namespace sys
