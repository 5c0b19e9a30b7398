// The shown document's lines as a comma-separated text file the user names:
// number, date, department, item, the material's supplier code, name and
// unit, quantity, price and amount. No quoting: the receiving partners read
// the file as it has always been written.
#include <QFile>

#include "dialogs/frmSure.h"
#include "export/comdlg.h"
#include "export/export_file.h"
#include "foundation/dates.h"
#include "foundation/errors.h"
#include "foundation/files.h"
#include "foundation/globals.h"
#include "foundation/literals.h"
#include "foundation/lookups.h"
#include "foundation/window_helpers.h"
#include "platform/db.h"
#include "platform/err.h"
#include "platform/system.h"
#include "platform/text.h"
#include "platform/vb.h"
#include "receiving/fmBVR640.h"

namespace {

const QString kProc = QStringLiteral("fmBVR640_cmdExportCSV1_Click");

// A number column in the general number form: 12.50 → 12.5, 3.00 → 3.
QString NumberField(db::Recordset& rs, const char* name) {
  return vb::CStr(vb::Val(vb::Text(rs.Fields(QString::fromLatin1(name)).Value())));
}

}  // namespace

void fmBVR640::cmdExportCSV1_Click() {
  if (fgList.Rows() <= 1) return;
  glDlgOwner = this;
  gsDlgFilter = QStringLiteral("文字檔案(*.txt)|*.txt");
  QString fileName = OpenFileDlg(sys::AppPath());
  const qsizetype nul = fileName.indexOf(QChar(0));
  if (nul >= 0) fileName.truncate(nul);
  fileName = vb::Trim(fileName);
  if (fileName.isEmpty()) {
    DispElaMsg(elaMsg, QStringLiteral("沒有檔名或取消轉出文字檔.."));
    return;
  }
  if (!vb::LCase(fileName).contains(QStringLiteral(".txt"))) fileName += QStringLiteral(".txt");
  DispElaMsg(elaMsg, QString());

  vb::Err().Clear();
  BusyWindow busy(*this);
  const QString sinNo = txtSInNo.Text;
  const QString deptNo = txtDeptNo.Text;
  const QString shownDate = txtSInDate.Text;

  auto rs = G.gConn ? G.gConn->Execute(QStringLiteral("Select ItemNo, VURNo, InQty, InPrice, InAmt From SIN "
                                                      "Where SInNo = ") +
                                       QuotStr(sinNo) + QStringLiteral(" Order By ItemNo"))
                    : nullptr;
  if (!rs) {
    if (!G.gConn) vb::Err().Raise(db::adErrInvalidConnection, QStringLiteral("沒有資料庫連線"));
    return ErrReport(kProc);
  }
  // A document without lines leaves no file, not even the old one.
  if (rs->EOF()) {
    if (FileExists(fileName) && !QFile::remove(fileName)) {
      vb::Err().Raise(75, QStringLiteral("檔案無法刪除: ") + fileName);
      ErrReport(kProc);
    }
    return;
  }
  const QDate sinDate = vb::DateValue(DBDateSave(shownDate));
  if (!sinDate.isValid()) {
    vb::Err().Raise(13, QStringLiteral("進貨日期無法讀取: ") + shownDate);
    return ErrReport(kProc);
  }
  const QString day = sinDate.toString(QStringLiteral("yyyyMMdd"));

  // The numbers and codes are what the partner matches on; names and units
  // may lose what the code page lacks.
  ansi::ExportCheck check;
  QStringList lines;
  for (; !rs->EOF(); rs->MoveNext()) {
    // A material missing from the master gives empty fields; a lookup that
    // fails (reported by it) stops the export, so no line is silently missing.
    QString name, dscp, vurNoS, unit;
    if (!GetVURInfo(vb::Text(rs->Fields(QStringLiteral("VURNo")).Value()), name, dscp, vurNoS, &unit)) return;
    const QString itemNo = NumberField(*rs, "ItemNo");
    const QString record = QStringLiteral("進貨單號 ") + sinNo + QStringLiteral(" 序號 ") + itemNo;
    if (!check.key(record, QStringLiteral("進貨單號"), sinNo) || !check.key(record, QStringLiteral("部門"), deptNo) ||
        !check.key(record, QStringLiteral("廠商料號"), vurNoS)) {
      MousePointer = vbDefault;
      return ReportCodePageRefusal(check, fileName);
    }
    check.text(record, name);
    check.text(record, unit);
    lines << QStringList{sinNo,
                         day,
                         deptNo,
                         itemNo,
                         vurNoS,
                         name,
                         unit,
                         NumberField(*rs, "InQty"),
                         NumberField(*rs, "InPrice"),
                         NumberField(*rs, "InAmt")}
                 .join(u',');
  }
  if (!WriteExportFile(fileName, lines)) return ErrReport(kProc);
  MousePointer = vbDefault;
  DefaultInstance<frmSure>().SHOWMSG(QStringLiteral("轉檔完成"), QStringLiteral("訊息視窗"), QStringLiteral("N"),
                                     nullptr, QStringLiteral("確定"), QStringLiteral("取消"), false);
  TellCodePageChanges(check, fileName);
}
