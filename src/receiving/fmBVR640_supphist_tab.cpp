// The supplier purchase-history tab: one supplier's history rows listed with
// the materials' names, and single rows deleted after a confirmation.
#include "receiving/fmBVR640.h"

#include "dialogs/frmCombo.h"
#include "dialogs/frmSure.h"
#include "foundation/errors.h"
#include "foundation/globals.h"
#include "foundation/gridbind.h"
#include "foundation/literals.h"
#include "foundation/lookups.h"
#include "foundation/window_helpers.h"
#include "platform/db.h"
#include "platform/err.h"
#include "platform/vb.h"

namespace {

// These two names identify the handlers when they pass an error to ErrReport.
const QString kSelectProc = QStringLiteral("fmBVR640_cmdSelectSupp_Click");
const QString kDeleteProc = QStringLiteral("fmBVR640_cmdDelSupp_S_Click");

}  // namespace

void fmBVR640::BindSupplierHistoryTabEvents() {
  BVR_ON(cmdSelectSupp, Click);
  BVR_ON(cmdDelSupp_S, Click);
}

void fmBVR640::ResetSupplierLabel() {
  lblSupp.Tag = QString();
  lblSupp.Caption = QStringLiteral("進貨廠商");
}

void fmBVR640::cmdSelectSupp_Click() {
  // Emptying the Tag first means that each early return below leaves cmdDelSupp_S_Click refusing
  // to delete, even while the grid still lists an earlier supplier's rows.
  ResetSupplierLabel();
  vb::Err().Clear();
  // Without a connection rs stays null, so a missing connection and a failed query share one error
  // branch; the former needs its own Raise there.
  auto rs = G.gConn ? G.gConn->Execute(QStringLiteral(" Select Distinct SuppNo,SuppName   From Supp order by suppno  "))
                    : nullptr;
  if (!rs) {
    if (!G.gConn) vb::Err().Raise(db::adErrInvalidConnection, QStringLiteral("沒有資料庫連線"));
    return ErrReport(kSelectProc);
  }
  if (rs->EOF()) {
    DispElaMsg(elaMsg, QStringLiteral("未設定廠商資料"));
    return;
  }
  QString code, name;
  const bool picked =
      DefaultInstance<frmCombo>().PickRST(rs, code, &name, QStringLiteral("代碼"), QStringLiteral("廠商"));
  rs->Close();
  if (!picked) return;
  lblSupp.Caption = code + QStringLiteral(" - ") + name;
  // The Tag keeps the bare supplier code for the delete handler's test, while the caption is
  // display text only.
  lblSupp.Tag = code;

  vb::Err().Clear();
  // Column order matters: the code below and the delete handler read rno, VURNo and VURName by
  // position as 0, 1 and 2. VURName is selected empty to reserve a column for the loop to fill.
  FGLoad(fgSupp_S, QStringLiteral(" Select rno, VURNo, '' as VURName, BuyDate, BUYPRICE From SUPP_S ") +
                       QStringLiteral(" Where SuppNo = ") + QuotStr(code) + QStringLiteral(" Order By VURNo "));
  if (vb::Err().Number != 0) return;  // the loader reported it
  if (fgSupp_S.Rows() <= fgSupp_S.FixedRows()) {
    DispElaMsg(elaMsg, QStringLiteral("沒有廠商進貨記錄"));
    return;
  }
  // A material whose name is not found keeps a blank name and stays listed. Sizing the columns
  // comes last so that the widths take the names into account.
  for (int r = fgSupp_S.FixedRows(); r < fgSupp_S.Rows(); ++r) {
    QString vurName;
    if (GetVURDscp(fgSupp_S.TextMatrix(r, 1), vurName)) fgSupp_S.TextMatrix(r, 2) = vurName;
  }
  fgSupp_S.AutoSize(0, fgSupp_S.Cols() - 1);
}

void fmBVR640::cmdDelSupp_S_Click() {
  if (lblSupp.Tag().isEmpty()) {
    DispElaMsg(elaMsg, QStringLiteral("請先選擇一個廠商"));
    return;
  }
  if (fgSupp_S.Rows() <= fgSupp_S.FixedRows()) {
    DispElaMsg(elaMsg, QStringLiteral("沒有該廠商的進貨記錄"));
    return;
  }
  const int r = fgSupp_S.Row();
  // The current row can lie on the heading or outside the data. With one fixed row and five rows
  // in all, 1 to 4 are accepted.
  if (r < fgSupp_S.FixedRows() || r >= fgSupp_S.Rows()) {
    DispElaMsg(elaMsg, QStringLiteral("請先選擇一個物料"));
    return;
  }
  // The row key goes into the statement as a number, or nothing is deleted.
  const QString rnoText = fgSupp_S.TextMatrix(r, 0);
  bool whole = false;
  // The whole trimmed text must convert: " 12 " gives 12, while "12a" or an empty cell leaves
  // whole false and ends in error 13.
  const qint64 rno = vb::Trim(rnoText).toLongLong(&whole);
  if (!whole) {
    vb::Err().Raise(13, QStringLiteral("進貨記錄的序號不是整數: ") + rnoText);
    return ErrReport(kDeleteProc);
  }
  const QString question = QStringLiteral("是否要刪從進貨記錄檔中刪除此物料?") + QStringLiteral("\r\n") +
                           fgSupp_S.TextMatrix(r, 1) + u'-' + fgSupp_S.TextMatrix(r, 2);
  if (!DefaultInstance<frmSure>().SHOWMSG(question, QStringLiteral("訊息視窗"), QStringLiteral("Y"), nullptr,
                                          QStringLiteral("確定"), QStringLiteral("取消"), false))
    return;
  vb::Err().Clear();
  long long deleted = 0;
  if (!G.gConn || !G.gConn->Execute(QStringLiteral("Delete from supp_s where rno = ") + QString::number(rno), deleted)) {
    if (!G.gConn) vb::Err().Raise(db::adErrInvalidConnection, QStringLiteral("沒有資料庫連線"));
    return ErrReport(kDeleteProc);
  }
  // The row leaves the grid only after the statement has run, so a failed delete keeps it listed.
  fgSupp_S.RemoveItem(r);
}
