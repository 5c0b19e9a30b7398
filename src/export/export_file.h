#pragma once
// The files the exports hand over: lines in the ANSI code page, each ended by
// CR LF, no byte-order mark. A file is written under a temporary name in the
// target folder and renamed over the target once complete, so a failure
// never leaves half a file (nor an old file half replaced); what a killed
// export left there is removed by the next (sys::WriteWholeFile).

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// False (and the reason in vb::Err(), the target as it was) when the file
// cannot be written whole.
bool WriteExportFile(const QString& path, const QByteArray& bytes);
bool WriteExportFile(const QString& path, const QList<QByteArray>& lines);
bool WriteExportFile(const QString& path, const QStringList& lines);
