#pragma once
// The start-up's own steps: the program-wide paths and parameters, the size
// limit of the log files, the work parameters and the user's right to run.

#include <QString>

class Form;

// Paths (gsParamFile, gsLogFile, gsErrFile), the cut of the log files, and
// the parameters of section PARAM of the parameter file fileName (in ..\DAT\).
void InitGlobal(const QString& fileName = QStringLiteral("QMPARAM.INI"));
// Deletes gsLogFile / gsErrFile when it is larger than sizeKB * 1024 bytes.
void KillBigLog(long sizeKB = 100);
void KillBigErr(long sizeKB = 100);
// The workstation's default department and the customer edition code; then
// whether the database holds the keys the saves rely on (CheckSaveKeys).
void InitVELT();
// The work parameter paramID of table xxPARAM. A row puts its ParamValue into
// value; true when that is not empty. No row leaves value as it was. A failure
// is logged ("getParamValue") and gives false.
bool getParamValue(const QString& paramID, QString& value);
// Takes over user, group and menu connection from the main menu's hand-over,
// checks the right to run progID and hides the buttons of window whose right
// is missing. False, with the reason in errMsg, when the program may not run.
bool SetRight(const QString& progID, QString& errMsg, Form* window);
