// The commands that finish or start a unit of work: confirm (with the
// closing-date and change-deadline rules and the reconnect before a save),
// add, copy, query, and the receiving history of the current line.
#include "receiving/fmBVR640.h"

#include "dialogs/fmSInLog.h"
#include "dialogs/frmMsg.h"
#include "dialogs/frmSure.h"
#include "foundation/connection.h"
#include "foundation/dates.h"
#include "foundation/errors.h"
#include "foundation/globals.h"
#include "foundation/gridbind.h"
#include "foundation/literals.h"
#include "foundation/messages.h"
#include "foundation/window_helpers.h"
#include "platform/clock.h"
#include "platform/db.h"
#include "platform/err.h"
#include "platform/prompter.h"
#include "platform/system.h"
#include "platform/vb.h"
#include "preview/print_field.h"

namespace {

const QString kCRLF = QStringLiteral("\r\n");

// The receiving date of the header as a date; invalid when the box holds none.
QDate storedDate(const QString& shown) {
  const QString stored = DBDateSave(shown);
  return stored.isEmpty() ? QDate() : vb::DateValue(QVariant(stored));
}

}  // namespace

void fmBVR640::cmdExec_Click() {
  elaMsg.Caption = QString();
  MousePointer = vbHourglass;
  cmdExec.Enabled = false;

  const auto refuse = [this] {
    cmdExec.Enabled = true;
    MousePointer = vbDefault;
  };
  if (!ReconnectBeforeSave()) return refuse();
  txtSInDate.Text = dateAddSep(txtSInDate.Text);
  if (CloseDateRefuses() || ChangeDeadlineRefuses()) return refuse();

  if (mvMode == u"ADDNEWMODE") {
    if (ExecAddNew()) {
      elaMsg.Caption = LocalMsg(QStringLiteral("ADDED"));
      FollowSavedDocument([this] {
        RefreshFGListRow();
        if (ckBVR655ADDContinue.Value() == vbChecked)
          SetADDNEWMODE();
        else
          SetBrowseMode();
      });
    } else {
      elaMsg.Caption = LocalMsg(QStringLiteral("ErrorIO"));
      cmdExec.Enabled = true;
    }
  } else if (mvMode == u"UPDATEMODE") {
    if (ExecUpdate()) {
      elaMsg.Caption = LocalMsg(QStringLiteral("UPDATED"));
      FollowSavedDocument([this] {
        RefreshFGListRow();
        SetBrowseMode();
      });
    } else {
      elaMsg.Caption = LocalMsg(QStringLiteral("ErrorIO"));
      cmdExec.Enabled = true;
    }
  } else if (mvMode == u"PRINTCFGMODE") {
    const bool printed = PrintReport(fgList, std::nullopt, std::nullopt, 10);
    ReturnPrintField(fgList);
    BrowseAfterListPrint();
    // After the mode and the shown document, which write over the bar.
    elaMsg.Caption = LocalMsg(printed ? QStringLiteral("PrintOK") : QStringLiteral("ErrorPrint"));
  } else {
    cmdExec.Enabled = true;
  }
  MousePointer = vbDefault;
}

// A new main connection before every save. One that cannot be opened keeps
// the document on the window (and the old connection), so the user can
// confirm again once the database answers.
bool fmBVR640::ReconnectBeforeSave() {
  if (OpenNewMainConnection()) return true;
  MsgBox(QStringLiteral("連線失敗!") + kCRLF + ConnStrDisplay(G.gsADOCntStr) + kCRLF, vbCritical, sys::AppTitle());
  return false;
}

// A new main connection, its dialect read again; the old one stays when the
// new one does not open (the cause is in the error file).
bool fmBVR640::OpenNewMainConnection() {
  std::shared_ptr<db::Connection> fresh;
  if (!ConnectADO(G.gsADOCntStr, fresh)) return false;
  G.gConn = fresh;
  SetDBType();
  return true;
}

// The closing date refuses its own day and every earlier one, compared as
// dates; with a closing date set, a missing receiving date is refused too.
bool fmBVR640::CloseDateRefuses() {
  if (mvCloseDate.isEmpty()) return false;
  const QString stored = DBDateSave(txtSInDate.Text);
  if (stored.isEmpty()) {
    // Which period a date that cannot be read falls into is unknown: it is
    // refused as what it is, not as closed.
    const QString msg = QStringLiteral("進貨日期格式錯誤或沒有輸入");
    MsgBox(msg);
    DispElaMsg(elaMsg, msg);
    SelectText(txtSInDate);
    return true;
  }
  if (!ClosedOn(txtSInDate.Text)) return false;
  const QString msg = QStringLiteral("已經關帳,無法新增修改");
  MsgBox(msg);
  DispElaMsg(elaMsg, msg);
  SelectText(txtSInDate);
  return true;
}

// A saved document may be changed up to the limit: the deadline day of the
// month after its receiving month. The group ADMIN is never refused.
bool fmBVR640::ChangeDeadlineRefuses() {
  if (vb::Trim(txtSInDate.Text).isEmpty() || !(mvSinDeadLine > 0) || G.gsGrpID == u"ADMIN") return false;
  const QDate d = storedDate(txtSInDate.Text);
  if (!d.isValid()) {
    G.gvMsg = QStringLiteral("進貨日期格式錯誤或沒有輸入");
    MsgBox(G.gvMsg, vbCritical);
    SelectText(txtSInDate);
    return true;
  }
  const QDate day = vb::DateSerial(d.year(), d.month(), vb::CInt(QVariant(mvSinDeadLine)));
  const QDate limit = vb::DateAdd(QStringLiteral("m"), 1, QVariant(day)).date();
  if (!(limit < vb::Date())) return false;
  G.gvMsg = QStringLiteral("已超過期限") + vb::Format(QVariant(limit), QStringLiteral("YYYY/MM/DD")) +
            QStringLiteral(",無法修改或刪除此單");
  DefaultInstance<frmSure>().SHOWMSG(G.gvMsg, QStringLiteral("訊息視窗"), QStringLiteral("N"), nullptr,
                                     QStringLiteral("確定"), QStringLiteral("取消"), false);
  return true;
}

void fmBVR640::cmdAddnew_Click() {
  elaMsg.Caption = QString();
  SetADDNEWMODE();
  vb::Err().Clear();  // the add command ignores its errors
}

void fmBVR640::cmdCopyS_Click() {
  // A copy is a new document: only who may add documents may copy one.
  if (!cmdAddnew.Visible()) {
    DispElaMsg(elaMsg, QStringLiteral("沒有新增進貨單的權限"));
    return;
  }
  mbCopying = true;
  cmdAddnew_Click();
  // The copy is a new document: lines deleted from the shown one stay behind,
  // and the others lose their stored record and quantity, so that the save
  // inserts them and posts their whole quantities.
  for (int r = fgItem.Rows() - 1; r >= fgItem.FixedRows(); --r) {
    if (RowState(fgItem, r) == fgRowDeleted) {
      fgItem.RemoveItem(r);
      continue;
    }
    fgItem.RowData(r) = int(fgRowAdded);
    fgItem.TextMatrix(r, 0) = QString();
    fgItem.TextMatrix(r, 19) = QString();
  }
  mbCopying = false;
  RefreshHeaderTotals();  // the copied lines' sums, under the emptied header
}

void fmBVR640::cmdQuery_Click() {
  elaMsg.Caption = QString();
  MousePointer = vbHourglass;
  cmdQuery.Enabled = false;
  if (!ExecQuery()) {
    cmdQuery.Enabled = true;
    const vb::ErrObject saved = vb::Err();
    cmdQuery.SetFocus();
    vb::Err() = saved;
  }
  MousePointer = vbDefault;
}

void fmBVR640::cmdQrySIn_Click() {
  if (fgItem.Rows() <= fgItem.FixedRows()) return;
  const int r = fgItem.Row();
  if (r < fgItem.FixedRows() || r >= fgItem.Rows()) return;
  const QString code = vb::Trim(fgItem.TextMatrix(r, 3));
  if (code.isEmpty()) return;
  const QString stored = DBDateSave(txtSInDate.Text);
  if (!vb::IsDate(QVariant(stored))) {
    G.gvMsg = QStringLiteral("進貨日期格式錯誤或沒有輸入");
    DefaultInstance<frmMsg>().SHOWMSG(G.gvMsg, QVariant(10));
    return;
  }
  const QDateTime start = vb::DateAdd(QStringLiteral("m"), -6, QVariant(stored));
  const QString ymd = QStringLiteral("YYYY/MM/DD");
  G.gvSQL = QStringLiteral(" Select SInDate, SuppNo, DeptNo, InQty, InPrice, InAmt From SIN ") +
            QStringLiteral(" Where SInDate >= ") + QuotDate(vb::Format(QVariant(start), ymd)) +
            QStringLiteral(" And SInDate <= ") + QuotDate(vb::Format(QVariant(vb::Date()), ymd)) +
            QStringLiteral(" And VURNo = ") + QuotStr(code) + QStringLiteral(" Order By SInDate Desc ");
  QVariant supp = txtSuppNo.Text();
  QVariant vurNo = code;
  DefaultInstance<fmSInLog>().ShowSelect(G.gvSQL, false, vurNo, supp);
}
