#pragma once
// Path and file tests shared by every window, and what the exports tell
// about characters the code page lacks.

#include <QString>

namespace ansi {
class ExportCheck;
}

// The separator the program writes between folder and file names.
#ifdef Q_OS_WIN
inline constexpr char PATHSEP[] = "\\";
#else
inline constexpr char PATHSEP[] = "/";
#endif

// True when the path exists and is a folder; false on any failure.
bool DirExists(const QString& path);
// True when the path exists and is not a folder; false on any failure.
bool FileExists(const QString& path);
// The part after the last "/" or "\"; the whole path when there is none, or
// when the only one is the first character; empty for an empty path.
QString GetFileName(const QString& path);
// True when the text can stand as one name inside a folder: not empty, not
// "." or "..", without "/", "\", ":" and control characters.
bool IsFileNamePart(const QString& name);
// The text without the characters a file name may not hold on either system
// ("/", "\", ":", "*", "?", quotes, "<", ">", "|" and control characters).
QString CleanFileName(const QString& text);
// The path with sep appended unless its last character already is sep; an
// empty path stays empty.
QString AddSep(const QString& path, const QString& sep);

// An export that a key field refused: a box naming the record, the field and
// its value, and that nothing was written to where (a file or a folder); the
// same line in the program log.
void ReportCodePageRefusal(const ansi::ExportCheck& check, const QString& where);
// After an export whose text fields lost characters: one box naming the first
// few records written with '?' and how many there were, and the same line in
// the program log. Nothing when no record changed.
void TellCodePageChanges(const ansi::ExportCheck& check, const QString& where);
