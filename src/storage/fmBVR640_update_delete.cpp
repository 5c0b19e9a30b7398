// Changing a stored receiving document: the update transaction rewrites,
// inserts or deletes its lines by their row states, posts them, rewrites or
// removes the header and marks the imported order lines; the delete
// transaction gives the stock back and removes the lines and the header.
// Each runs in one transaction that is committed or rolled back before it
// returns.
#include "receiving/fmBVR640.h"

#include "entry/line_rules.h"
#include "foundation/codes.h"
#include "foundation/errors.h"
#include "foundation/globals.h"
#include "foundation/gridbind.h"
#include "foundation/literals.h"
#include "foundation/window_helpers.h"
#include "platform/db.h"
#include "platform/err.h"
#include "platform/system.h"
#include "platform/vb.h"
#include "storage/fdSIN.h"
#include "storage/fdSIN_H.h"
#include "storage/save_order.h"

namespace {

QString cell(const FlexGrid& fg, int row, int col) { return fg.TextMatrix(row, col); }

}  // namespace

bool fmBVR640::ExecUpdate() {
  vb::Err().Clear();
  if (!DataCheck()) return false;

  // A document taken over by acceptance is changed by the managers only.
  const QString number = vb::Trim(txtSInNo.Text);
  if (!number.isEmpty() && vb::UCase(vb::Mid(number, 4, 1)) == u"B" && mvFixedPrice == u"Y") {
    const QString group = vb::UCase(G.gsGrpID);
    if (group != u"ADMIN" && group != u"SUPER") {
      DispElaMsg(elaMsg, QStringLiteral("此進貨單已驗收,不可再重複驗收"));
      return false;
    }
  }

  if (!G.gConn) {
    vb::Err().Raise(db::adErrInvalidConnection, QStringLiteral("沒有資料庫連線"));
    ErrReport(QStringLiteral("ExecUpdate"));
    return false;
  }
  db::Connection& conn = *G.gConn;
  vb::Err().Clear();
  if (!conn.BeginTrans()) {
    ErrReport(QStringLiteral("ExecUpdate"));
    return false;
  }
  if (!WriteChangedDocument()) {
    const vb::ErrObject reported = vb::Err();
    conn.RollbackTrans();
    vb::Err() = reported;
    return false;
  }
  if (!conn.CommitTrans()) {
    ErrReport(QStringLiteral("ExecUpdate"));  // the failed commit has rolled back
    return false;
  }
  MarkLinesStored();
  return true;
}

bool fmBVR640::WriteChangedDocument() {
  db::Connection& conn = *G.gConn;
  // What the changed and deleted lines hold before they are rewritten.
  if (!ReadStoredLines()) return false;

  udtSIN line;
  LineFromBoxes(line);
  line.UpdUserID = G.gsUserID;
  const bool headOffice = mvHeadOffice == u"Y";
  const auto lineGone = [this](int r) {
    vb::Err().Raise(db::adErrNoCurrentRecord, QStringLiteral("進貨明細已不在資料庫中: ") + cell(fgItem, r, itemcol::VURNo));
    ErrReport(QStringLiteral("ExecUpdate"));
    return false;
  };
  int live = 0;
  for (int r = fgItem.FixedRows(); r < fgItem.Rows(); ++r) {
    line.RNo = cell(fgItem, r, itemcol::RNo);
    LineFromRow(line, r);
    if (headOffice) line.RcvQty = line.InQty;
    if (vb::Trim(vb::Text(line.VURNo)).isEmpty()) continue;
    switch (RowState(fgItem, r)) {
      case fgRowChanged:
      case fgRowLoaded:
        ++live;
        // Removed meanwhile (another workstation deleted the document):
        // rewriting nothing while posting its stock would report a save
        // that did not happen.
        if (!StoredLineOf(r)) return lineGone(r);
        if (!UPD_SIN(line, conn)) return false;
        break;
      case fgRowAdded:
        ++live;
        if (!ADD_SIN(line, conn)) return false;
        fgItem.TextMatrix(r, itemcol::RNo) = vb::Text(line.RNo);
        break;
      case fgRowDeleted:
        // Gone meanwhile, or never stored: the lines shown are not what is stored.
        if (!DelByRNo("SIN", cell(fgItem, r, itemcol::RNo))) return vb::Err().Number == 0 ? lineGone(r) : false;
        break;
      default:
        break;
    }
  }

  if (!UpdateVUR() || !UpdSupp_S()) return false;
  if (!mbHaveSIN_H) return true;

  long long changed = 0;
  vb::Err().Clear();
  if (live == 0) {
    // Every line was deleted: the document goes with its header.
    if (!conn.Execute(QStringLiteral("Delete From SIN_H Where SinNo = ") + QuotStr(txtSInNo.Text()), changed)) {
      ErrReport(QStringLiteral("ExecUpdate"));
      return false;
    }
    return true;
  }

  udtSIN_H head;
  head.RNo = CellNumber(txtRNO_H.Text).toString();
  HeaderFromBoxes(head);
  head.UpdUserID = G.gsUserID;
  if (!UPD_SIN_H(head, conn)) return false;

  // The order lines of the imported materials are received, as in an add.
  return MarkImportedOrderLines(QStringLiteral("ExecUpdate"));
}

bool fmBVR640::ExecDelete() {
  vb::Err().Clear();
  if (!G.gConn) {
    vb::Err().Raise(db::adErrInvalidConnection, QStringLiteral("沒有資料庫連線"));
    ErrReport(QStringLiteral("ExecDelete"));
    return false;
  }
  db::Connection& conn = *G.gConn;
  if (!conn.BeginTrans()) {
    ErrReport(QStringLiteral("ExecDelete"));
    return false;
  }
  const auto fail = [&conn] {
    const vb::ErrObject reported = vb::Err();
    conn.RollbackTrans();
    vb::Err() = reported;
    return false;
  };
  const QString number = vb::Trim(txtSInNo.Text);
  if (number.isEmpty()) return fail();

  // The stock the lines brought in goes back out, line by line as shown.
  if (mvUseSOut == u"Y") {
    const std::vector<int> rows = RowsByMaterial(
        fgItem, [this](int r) {
          return vb::UCase(cell(fgItem, r, itemcol::VURFlag)) == u"Y" && !vb::Trim(cell(fgItem, r, itemcol::VURNo)).isEmpty();
        });
    for (int r : rows) {
      const QString qty = cell(fgItem, r, itemcol::InQty);
      vb::Err().Clear();
      if (!IsNumberText(qty)) {
        // Nothing is given back by guess: the document stays as it is.
        vb::Err().Raise(13,
                        QStringLiteral("第") + cell(fgItem, r, itemcol::Seq) + QStringLiteral("項的進貨數量不是數字"));
        ErrReport(QStringLiteral("ExecDelete"));
        return fail();
      }
      const QString sql = QStringLiteral(" update VUR Set ") + QStringLiteral(" VURQty = VURQty - ") +
                          CellNumber(qty).toString() + QStringLiteral(" ,") + QStringLiteral(" UpdUserID = ") +
                          QuotStr(G.gsUserID) + QStringLiteral(" ,") + QStringLiteral(" UpdDate = ") + G.gsNowExpr +
                          QStringLiteral(" Where VURNo = ") + QuotStr(cell(fgItem, r, itemcol::VURNo));
      long long changed = 0;
      if (!conn.Execute(sql, changed)) {
        ErrReport(QStringLiteral("ExecDelete"));
        return fail();
      }
    }
  }

  if (!DelByKey("SIN", "SInNo", number)) return fail();
  WriteAPLog(sys::ExeName(), QStringLiteral("Delete"), number);
  if (mbHaveSIN_H && !DelByKey("SIN_H", "SInNo", number)) return fail();
  vb::Err().Clear();
  if (!conn.CommitTrans()) {
    ErrReport(QStringLiteral("ExecDelete"));
    return false;
  }
  return true;
}
