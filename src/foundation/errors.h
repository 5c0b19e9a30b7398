#pragma once
// The one way the program reports failures, and its two append-only text
// files: the error file (gsErrFile) and the program log (gsLogFile).
//
// Every write appends text in the ANSI code page with one write call on a
// file opened for appending, so two programs writing the same file never mix
// half lines. A file that does not exist is created; its folder is not.
//
// The reporters take the current error (vb::Err(): number and description)
// when they start; a failure of their own steps loses only the file entry.

#include <QByteArray>
#include <QDateTime>
#include <QString>

// Beep, append the error block to the error file, show it in a warning box
// (OK only, the program's title as caption), put the mouse pointer back.
void ErrReport(const QString& procName);
// As ErrReport, but the box asks whether to go on: vbYes (6) or vbNo (7).
int ErrReportAsk(const QString& procName);
// The error block to the error file only: no beep, no box.
void ErrLog(const QString& procName);

// One program log line "YYYY-MM-DD HH:MM:SS => text" to file, or to gsLogFile
// when file is empty. A failure goes to ErrLog("WriteLog").
void WriteLog(const QString& text, const QString& file = QString());
// The text and CR LF appended to file. A failure goes to ErrReport("WriteTEXT")
// and gives false.
bool WriteTEXT(const QString& text, const QString& file);

// The texts the reporters build, for the few callers that need them.
// Lines 2 to 6 of the error block (the box text), each ended by CR LF.
QString ErrBlockBody(const QString& procName, long number, const QString& description);
// Line 1 of the error block, with its CR LF.
QString ErrBlockStamp(const QDateTime& at);

// Appends bytes to a file in one write call. False (the reason in vb::Err())
// when the file cannot be opened or fully written.
bool AppendBytes(const QString& file, const QByteArray& bytes);
