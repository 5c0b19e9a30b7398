// The delete command: the material shown goes after its stock check, with
// its quotations and store assignments when the user agrees. Every question
// is asked before anything is deleted, and the deletes are one transaction
// (ExecDelete), so a "No" at the end or a refused delete leaves all in place.
#include "dialogs/frmMsg.h"
#include "foundation/codes.h"
#include "foundation/errors.h"
#include "foundation/literals.h"
#include "foundation/messages.h"
#include "material/fdVUR.h"
#include "material/fmBVR380.h"
#include "platform/db.h"
#include "platform/err.h"
#include "platform/prompter.h"
#include "platform/vb.h"

namespace {

const QString kDeleteProc = QStringLiteral("cmdDelete_Click");

bool askedYes(const QString& prompt) { return MsgBox(prompt, vbQuestion + vbYesNo) == vbYes; }

// The first row of the statement, or null (reported) when it failed.
std::shared_ptr<db::Recordset> firstRows(db::Connection& conn, const QString& sql) {
  auto rs = conn.Execute(sql);
  if (!rs) ErrReport(kDeleteProc);
  return rs;
}

bool hasRow(const db::Recordset& rs) { return rs.State() == db::adStateOpen && !rs.EOF(); }

QString condition(const QString& number) { return QStringLiteral(" Where VURNo = ") + QuotStr(number); }

}  // namespace

void fmBVR380::cmdDelete_Click() {
  elaMsg.Caption = QString();
  cmdDelete.Enabled = false;
  if (!HasRecords()) {
    elaMsg.Caption = LocalMsg(QStringLiteral("NoDataToDelete"));
    return;
  }
  // The initial mode, entered once the last material went, keeps the button off.
  if (DeleteShown()) cmdDelete.Enabled = true;
}

bool fmBVR380::DeleteShown() {
  const QString confirm = LocalMsg(QStringLiteral("ConfirmDelete"));
  if (!askedYes(confirm)) return true;
  vb::Err().Clear();
  db::Connection* conn = MainConn();
  if (!conn) {
    ErrReport(kDeleteProc);
    return true;
  }
  const QString where = condition(txtVURNo.Text);

  // Only the newest stock row counts.
  auto stock = firstRows(*conn, QStringLiteral("Select * from Stock ") + where +
                                    QStringLiteral(" Order by VurDate Desc "));
  if (!stock) return true;
  if (hasRow(*stock) && (vb::Val(stock->Fields(QStringLiteral("VURQty")).Value()) != 0 ||
                         vb::Val(stock->Fields(QStringLiteral("VURAmt")).Value()) != 0)) {
    stock->Close();
    DefaultInstance<frmMsg>().SHOWMSG(QStringLiteral("此物料尚有庫存，若刪除後，報表的結果會不正確\r\n"), 30);
    return true;
  }
  stock->Close();

  bool withQuotations = false;
  auto quotations = firstRows(*conn, QStringLiteral("Select * from SUPP_PO ") + where);
  if (!quotations) return true;
  if (hasRow(*quotations)) {
    quotations->Close();
    if (!askedYes(QStringLiteral("此物料有報價檔,是否確定要刪除,請按 [是]刪除 或 [否]離開 ") + confirm)) return true;
    withQuotations = true;
  }

  bool withStores = false;
  if (CheckVuRStore()) {
    auto stores = firstRows(*conn, QStringLiteral("Select * from VURSTORE ") + where);
    if (!stores) return true;
    if (hasRow(*stores)) {
      stores->Close();
      if (!askedYes(QStringLiteral("此物料有分店物料設定檔,是否確定要刪除,請按 [是]刪除 或 [否]離開 ") + confirm))
        return true;
      withStores = true;
    }
  }

  if (!askedYes(confirm)) return true;
  if (!ExecDelete(withQuotations, withStores)) {
    MsgBox(LocalMsg(QStringLiteral("ErrorDelRec")), vbCritical);
    return true;
  }
  fgList.RemoveItem(fgList.Row());
  if (!HasRecords()) {
    SetInitMode();
    return false;
  }
  if (fgList.Row() < fgList.FixedRows()) fgList.Row = fgList.Rows() - 1;
  DataDisp();
  fgList.IsSelected(fgList.Row()) = true;
  return true;
}
