// The daily transfer: one day's receiving lines, headers and issues written
// as tagged CSV sections and uploaded to the second FTP host.
#include <QDir>
#include <QFile>

#include "dialogs/frmFgDate.h"
#include "dialogs/frmSure.h"
#include "export/export_file.h"
#include "export/ftp_put.h"
#include "export/recordset_csv.h"
#include "export/transfer.h"
#include "foundation/dates.h"
#include "foundation/dialect.h"
#include "foundation/errors.h"
#include "foundation/files.h"
#include "foundation/globals.h"
#include "foundation/literals.h"
#include "foundation/startup.h"
#include "foundation/window_helpers.h"
#include "platform/db.h"
#include "platform/err.h"
#include "platform/settings.h"
#include "platform/system.h"
#include "platform/text.h"
#include "platform/vb.h"
#include "receiving/fmBVR640.h"

namespace {

// The one-button box of the command's refusals.
void notice(const QString& msg) {
  DefaultInstance<frmSure>().SHOWMSG(msg, QStringLiteral("訊息視窗"), QStringLiteral("N"));
}

bool fileFailure(const QString& what, const QString& path) {
  vb::Err().Raise(75, QStringLiteral("Path/File access error: ") + what + QStringLiteral(" ") + path);
  return false;
}

}  // namespace

// An empty LocalDAT gives way to DataDir, and a choice that is blank after trimming gives way to
// the built-in folder. With "" and "E:\OUT" the E:\OUT folder is taken; with two blanks and
// "E:\OUT" it is the built-in one, because blanks are not empty in the first test.
QString TransferDataFolder(const QString& localDAT, const QString& dataDir) {
  QString folder = localDAT.isEmpty() ? dataDir : localDAT;
  if (vb::Trim(folder).isEmpty()) {
#ifdef Q_OS_WIN
    folder = QStringLiteral("D:\\VELT\\DAT");
#else
    folder = QDir::cleanPath(sys::AppPath() + QStringLiteral("/../DAT"));
#endif
  }
  // The callers append the file name directly, so the folder has to end in a separator.
  return AddSep(folder, QString::fromLatin1(PATHSEP));
}

// The settings are checked before the user is asked for anything. Then one day's file is made,
// uploaded and deleted again; the local copy only serves the upload.
void fmBVR640::cmdSendData_Click() {
  QString deptNo;
  getParamValue(QStringLiteral("DefDeptNo"), deptNo);
  if (deptNo.isEmpty()) return notice(QStringLiteral("未設定DefDeptNo參數"));
  // It becomes part of a local path and of the name stored on the server.
  if (!IsFileNamePart(deptNo)) return notice(QStringLiteral("DefDeptNo參數不正確"));

  QString localDAT;
  getParamValue(QStringLiteral("LocalDAT"), localDAT);
  const QString folder =
      TransferDataFolder(localDAT, GetSetting(QStringLiteral("VELT"), QStringLiteral("VELTSend"), QStringLiteral("DataDir")));
  // The second host goes to the upload as its host: the shared FtpHostIP,
  // which the suite's other programs read, is never changed.
  const QString host = GetSetting(QStringLiteral("VELTSend"), QStringLiteral("FTP"), QStringLiteral("HostIP2"));
  if (host.isEmpty()) return notice(QStringLiteral("第二台FTP未設定"));

  frmFgDate& calendar = DefaultInstance<frmFgDate>();
  if (!calendar.PickDate()) return;
  const QString shown = calendar.DATEPICKED;
  // The question shows the picked text; the queries take the converted day, and the file name
  // takes it without slashes.
  const QString day = DBDateSave(shown);
  if (day.isEmpty()) return;
  if (!DefaultInstance<frmSure>().SHOWMSG(QStringLiteral("是否要上傳") + shown + QStringLiteral("的進貨資料")))
    return;

  // No branch below returns early, so the window is enabled again whatever the outcome.
  Enabled = false;
  MousePointer = vbHourglass;
  // remove() changes its string in place, hence the copy: day keeps its slashes for the queries.
  // 2024/03/05 and department A01 give VUR20240305_A01.DD.
  const QString fileName = QStringLiteral("VUR") + QString(day).remove(u'/') + u'_' + deptNo + QStringLiteral(".DD");
  const QString path = folder + fileName;
  // Three outcomes: false is a failure, true with a file means data, true without one means that
  // the day had no rows.
  if (!GenSINFile(folder, fileName, day)) {
    DispElaMsg(elaMsg, QStringLiteral("進貨資料轉出失敗"));
  } else if (FileExists(path)) {
    DispElaMsg(elaMsg, QStringLiteral("開始上傳檔案.."));
    QString reason;
    // An unexpected transfer error leaves reason empty, so a general text stands in for it.
    if (FTP_put(path, fileName, reason, host))
      DispElaMsg(elaMsg, QStringLiteral("成功上傳檔案"));
    else
      DispElaMsg(elaMsg, reason.isEmpty() ? QStringLiteral("無法存取檔案") : reason);
  } else {
    DispElaMsg(elaMsg, QStringLiteral("無資料可以上傳"));
  }

  // Runs after a failed upload too; sending again makes the file anew from the database.
  if (FileExists(path) && !QFile::remove(path)) {
    fileFailure(QStringLiteral("cannot delete"), path);
    ErrReport(QStringLiteral("fmBVR640_cmdSendData_Click"));
  }
  Enabled = true;
  MousePointer = vbDefault;
}

// Without a department no DeptNo condition is added. Failures are reported here, except for an
// empty argument, which only returns false.
bool fmBVR640::GenSINFile(const QString& folder, const QString& fileName, const QString& day,
                          const std::optional<QString>& department) {
  const QString procName = QStringLiteral("GenSINFile");
  if (folder.isEmpty() || fileName.isEmpty() || day.isEmpty()) return false;
  const QString path = folder + fileName;
  // An old file must go first: the caller takes an existing path for fresh data, and a day without
  // rows would otherwise send the old contents.
  if (FileExists(path) && !QFile::remove(path)) {
    fileFailure(QStringLiteral("cannot delete"), path);
    ErrReport(procName);
    return false;
  }

  QString deptPart;
  if (department)
    deptPart = QStringLiteral(" And DeptNo Like ") + QuotStr(SqlLikeLiteral(*department) + u'%') + SqlLikeEscape();
  // Split here because the conditions added below concern the receiving tables; SOUT keeps
  // deptPart alone.
  QString receivingPart = deptPart;
  if (mvFixedPrice == u"Y" && G.gvCustApp == u"YLMA") {
    // Only what the acceptance program accepted: the company code and "B".
    QString company;
    if (department) company = *department;
    else getParamValue(QStringLiteral("DefDeptNo"), company);
    // With company A0123 the first four characters of sinno have to be A01B.
    receivingPart += QStringLiteral(" and ") + SqlLeft(QStringLiteral("sinno"), 4) + QStringLiteral(" = ") +
                     QuotStr(vb::Left(company, 3) + u'B');
  }
  if (mvNOBuyPrice == u"Y") receivingPart += QStringLiteral(" and SUPPNO = '999' ");
  const QString dayLiteral = QuotDate(day);
  // Remarks and units lose what the code page lacks; every other text is a
  // number or a code the receiving site matches on.
  const struct {
    const char* tag;
    QString sql;
    CsvColumns columns;
  } sections[] = {
      {"TABLECSV_SIN", QStringLiteral("Select *  From SIN Where SINDate = ") + dayLiteral + receivingPart,
       {QStringLiteral("進貨明細"), {QStringLiteral("SinNo"), QStringLiteral("ItemNo")},
        {QStringLiteral("Unit"), QStringLiteral("DUnit"), QStringLiteral("UUnit"), QStringLiteral("Remark")}}},
      {"TABLECSV_SIN_H", QStringLiteral("Select *  From SIN_H Where SINDate = ") + dayLiteral + receivingPart,
       {QStringLiteral("進貨單"), {QStringLiteral("SINNO")}, {QStringLiteral("Remark")}}},
      {"TABLECSV_SOUT", QStringLiteral("Select *  From SOUT Where SOUTDate = ") + dayLiteral + deptPart,
       {QStringLiteral("出貨明細"), {QStringLiteral("SOUTNo"), QStringLiteral("VURNo")},
        {QStringLiteral("Unit"), QStringLiteral("Remark")}}},
  };

  // Made whole before it is written, so that no half file is ever uploaded.
  ansi::ExportCheck check;
  QByteArray bytes;
  for (const auto& s : sections) {
    const std::shared_ptr<db::Recordset> rs = G.gConn ? G.gConn->Execute(s.sql) : nullptr;
    if (!rs) {
      // A failed statement leaves its own error; a missing connection has none, so one is raised
      // for the report.
      if (!G.gConn) vb::Err().Raise(91, QStringLiteral("Object variable or With block variable not set"));
      ErrReport(procName);
      return false;
    }
    // A table without rows gives no tag, so a tag is followed by a header line and at least one
    // row.
    if (rs->State() != db::adStateOpen || rs->EOF()) continue;
    bytes += QByteArray(s.tag) + "\r\n";
    if (!RecordsetCsv(*rs, s.columns, check, bytes)) {
      // A code that the code page cannot hold and a read error both come back as false; refused()
      // tells them apart.
      if (check.refused()) ReportCodePageRefusal(check, path);
      else ErrReport(procName);
      return false;
    }
    rs->Close();
  }
  if (bytes.isEmpty()) return true;
  if (!WriteExportFile(path, bytes)) {
    ErrReport(procName);
    return false;
  }
  TellCodePageChanges(check, path);
  return true;
}
