#pragma once
// The daily transfer file's rules that do not need the window.

#include <QString>

// The local folder the transfer file is written in, with its separator:
// the work parameter LocalDAT when not empty, else the setting DataDir; a
// folder of blanks or none gives the built-in one ("D:\VELT\DAT" on Windows,
// elsewhere the DAT folder beside the program's folder).
QString TransferDataFolder(const QString& localDAT, const QString& dataDir);
