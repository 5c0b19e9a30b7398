#pragma once
// The program-wide settings: one record, filled at start-up and read everywhere.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

namespace db {
class Connection;
class Command;
class Recordset;
}  // namespace db

class QWidget;
class fmBVR640;

struct ProgramSettings {
  // Paths and workstation values.
  QString gsParamFile;
  QString gsLogFile;
  QString gsErrFile;
  QString gsCustName;
  QString gsLogoFile;
  QString gsCalendar;
  QString gsDateSep;
  QString gsAmtFmt;
  QString gsUserID;
  QString gsGrpID;
  QString gsLoginWS;
  QString gsMenuCntStr;

  // Work parameters and the workstation's department.
  QString gvCustApp;
  QString gvDefDeptNo;
  QString gvDefCompNo;

  // The current slip type code of the receiving window.
  QString gvSlipType;

  // Main connection and SQL dialect.
  QString gsADOCntStr;
  QString gsDBPwd;
  std::shared_ptr<db::Connection> gConn;
  QString gsNowExpr;
  QString gsDateQuote;
  QString gsNewRNoSQL;
  QString gsDBType;
  // The tables whose unique key the saves rely on the database lacks, as the
  // start-up found them (foundation/save_keys.h).
  QStringList gvMissingKeys;

  // Message database.
  std::shared_ptr<db::Connection> gMsgConn;
  std::shared_ptr<db::Command> gMsgCmd;
  std::shared_ptr<db::Recordset> gMsgRST;

  // A record set shared by the list query.
  std::shared_ptr<db::Recordset> gRST;

  // True while the user picks the columns of a list to print by clicking its captions.
  bool gbPrintFieldMode = false;

  // The one receiving window.
  fmBVR640* gMainForm = nullptr;

  // Scratch values with no meaning between operations.
  QVariant gvTemp;
  QString gvMsg;
  QString gvSQL;
  long long gvRecordsAffected = 0;
};

extern ProgramSettings G;

// Back to a fresh record (tests, and nothing else).
void ResetProgramSettings();
