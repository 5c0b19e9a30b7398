#pragma once
// The per-user settings store, addressed by application, section and key.
// The suite's other programs read and write the same entries (the main menu
// leaves the connection and the user hand-over here), so where and how they
// are kept is shared with them:
//
// Windows: the registry, one string value per key under
//   HKEY_CURRENT_USER\Software\VB and VBA Program Settings\<app>\<section>
//
// Elsewhere: one text file per application.
//   Folder   $BVR_SETTINGS_DIR when set, else "~/.config/VB and VBA Program Settings".
//   File     <folder>/<app>.ini; an existing file whose name differs only in
//            letter case is used instead.
//   Coding   UTF-8 without byte-order mark. Every line ends with LF; a CR just
//            before the LF is dropped.
//   Lines    "[section]" opens a section; "key=value" is an entry of the section
//            above it. The key ends at the first '=' that is not escaped; the
//            value is the rest of the line. Nothing is trimmed: blanks are part
//            of names and values. Empty lines, lines starting with ';' and
//            entries before the first section are ignored.
//   Escapes  In section names, keys and values: "\\" a backslash, "\n" LF,
//            "\r" CR, "\0" NUL; a backslash before any other character stands
//            for that character, and one at the end of a line for itself.
//            Writers also escape '=' in keys ("\=") and a leading ';' or '['
//            of a key ("\;", "\[").
//   Names    Sections and keys compare without regard to letter case. When a
//            section occurs twice its entries are merged; the first entry of a
//            key counts.
//   Whole    A last line without its LF is what an interrupted write left and
//            is ignored; everything before it reads as usual.
//   Writing  A writer holds an exclusive flock(2) on "<folder>/settings.lock"
//            (made when missing, never removed) while it reads, changes and
//            rewrites a file. It writes the whole file under a temporary name
//            in the same folder (sys::WriteWholeFile: "<file>.bvrtmp-XXXXXX",
//            the stale ones of the same file removed first), syncs it and
//            renames it over the old one, so readers, who take no lock, always
//            find the old or the new file, whole (a reader opens the file; it
//            does not test the name first). New files are readable by their
//            user only. Comment lines are not kept by a rewrite.

#include <QString>

// The value, or defaultValue when the entry (or the whole store) is missing or
// cannot be read. An entry saved as "" reads as "".
QString GetSetting(const QString& app, const QString& section, const QString& key,
                   const QString& defaultValue = QString(""));

// Both return false when the store cannot be written; the reason is left in
// vb::Err() and the store is as it was.
bool SaveSetting(const QString& app, const QString& section, const QString& key,
                 const QString& value);
// An empty key deletes the whole section. Deleting what is not there is no error.
bool DeleteSetting(const QString& app, const QString& section, const QString& key = QString());

// The folder of the settings files (not used on Windows).
QString SettingsFolder();
