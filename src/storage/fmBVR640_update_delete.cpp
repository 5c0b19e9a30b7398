// Changing a stored receiving document: the update transaction rewrites,
// inserts or deletes its lines by their row states, posts them, rewrites or
// removes the header and marks the imported order lines; the delete
// transaction gives the stock back and removes the lines and the header.
// Each runs in one transaction that is committed or rolled back before it
// returns, and sends the same statements whatever the number of lines where
// the database has the set forms.
#include "receiving/fmBVR640.h"

#include "entry/line_rules.h"
#include "foundation/codes.h"
#include "foundation/dialect.h"
#include "foundation/errors.h"
#include "foundation/globals.h"
#include "foundation/gridbind.h"
#include "foundation/literals.h"
#include "foundation/save_keys.h"
#include "foundation/window_helpers.h"
#include "platform/db.h"
#include "platform/err.h"
#include "platform/system.h"
#include "platform/vb.h"
#include "storage/fdSIN.h"
#include "storage/fdSIN_H.h"
#include "storage/save_order.h"
#include "storage/table_writer.h"

#include <QHash>
#include <QSet>

namespace {

QString cell(const FlexGrid& fg, int row, int col) { return fg.TextMatrix(row, col); }

}  // namespace

bool fmBVR640::ExecUpdate() {
  vb::Err().Clear();
  if (!SaveKeysPresent({kSUPP_SKey})) return false;
  switch (LookUpEarlierCommit(CommitMarks::Update)) {
    case EarlierCommit::Stored:
      MarkLinesStored();
      return true;
    case EarlierCommit::Unknown: return false;
    case EarlierCommit::None: break;
  }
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
  if (!conn.CommitTrans() && !CommitFailed(UpdateMarks(), QStringLiteral("ExecUpdate"))) return false;
  MarkLinesStored();
  return true;
}

bool fmBVR640::WriteChangedDocument() {
  db::Connection& conn = *G.gConn;
  if (!LockLineMaterials(QStringLiteral("ExecUpdate"))) return false;
  // What the changed and deleted lines hold before they are rewritten.
  if (!ReadStoredLines()) return false;

  udtSIN base;
  LineFromBoxes(base);
  base.UpdUserID = G.gsUserID;
  const bool headOffice = mvHeadOffice == u"Y";
  const auto lineGone = [this](int r) {
    vb::Err().Raise(db::adErrNoCurrentRecord, QStringLiteral("進貨明細已不在資料庫中: ") + cell(fgItem, r, itemcol::VURNo));
    ErrReport(QStringLiteral("ExecUpdate"));
    return false;
  };
  // The lines by their states, checked in grid order against what is stored:
  // a line removed meanwhile (another workstation deleted the document) must
  // not be rewritten as nothing while its stock is posted.
  std::vector<udtSIN> rewritten, added;
  std::vector<int> rewrittenRows, addedRows, deletedRows;
  std::vector<qlonglong> deleted;
  QHash<qlonglong, size_t> rewrittenAt;  // a line shown twice is written as its last row
  int live = 0;
  for (int r = fgItem.FixedRows(); r < fgItem.Rows(); ++r) {
    udtSIN line = base;
    line.RNo = cell(fgItem, r, itemcol::RNo);
    LineFromRow(line, r);
    if (headOffice) line.RcvQty = line.InQty;
    if (vb::Trim(vb::Text(line.VURNo)).isEmpty()) continue;
    switch (RowState(fgItem, r)) {
      case fgRowChanged:
      case fgRowLoaded: {
        ++live;
        if (!StoredLineOf(r)) return lineGone(r);
        const qlonglong rno = static_cast<qlonglong>(vb::Val(line.RNo));
        const auto at = rewrittenAt.constFind(rno);
        if (at != rewrittenAt.constEnd()) {
          rewritten[*at] = line;
          rewrittenRows[*at] = r;
        } else {
          rewrittenAt.insert(rno, rewritten.size());
          rewritten.push_back(line);
          rewrittenRows.push_back(r);
        }
        break;
      }
      case fgRowAdded:
        ++live;
        added.push_back(line);
        addedRows.push_back(r);
        break;
      case fgRowDeleted:
        // Gone meanwhile, or never stored: the lines shown are not what is stored.
        if (!StoredLineOf(r)) return lineGone(r);
        deleted.push_back(static_cast<qlonglong>(vb::Val(line.RNo)));
        deletedRows.push_back(r);
        break;
      default:
        break;
    }
  }

  QSet<qlonglong> found;
  if (!rewritten.empty()) {
    if (!UPD_SIN_ROWS(rewritten, conn, found)) return false;
    for (size_t i = 0; i < rewritten.size(); ++i)
      if (!found.contains(static_cast<qlonglong>(vb::Val(rewritten[i].RNo)))) return lineGone(rewrittenRows[i]);
  }
  if (!added.empty()) {
    if (!ADD_SIN_ROWS(added, conn)) return false;
    for (size_t i = 0; i < added.size(); ++i) fgItem.TextMatrix(addedRows[i], itemcol::RNo) = vb::Text(added[i].RNo);
  }
  if (!deleted.empty()) {
    if (!DEL_SIN_ROWS(deleted, conn, found)) return false;
    for (size_t i = 0; i < deleted.size(); ++i)
      if (!found.contains(deleted[i])) return lineGone(deletedRows[i]);
  }

  if (mbHaveSIN_H && !WriteChangedHeader(live)) return false;
  // The postings every workstation shares come last; nothing of the
  // transaction shows before its commit.
  return UpdateVUR() && UpdSupp_S();
}

bool fmBVR640::WriteChangedHeader(int live) {
  long long changed = 0;
  vb::Err().Clear();
  if (live == 0) {
    // Every line was deleted: the document goes with its header.
    if (!G.gConn->Execute(QStringLiteral("Delete From SIN_H Where SinNo = ") + QuotStr(txtSInNo.Text()), changed)) {
      ErrReport(QStringLiteral("ExecUpdate"));
      return false;
    }
    return true;
  }

  udtSIN_H head;
  head.RNo = CellNumber(txtRNO_H.Text).toString();
  HeaderFromBoxes(head);
  head.UpdUserID = G.gsUserID;
  if (!UPD_SIN_H(head, *G.gConn)) return false;

  // The order lines of the imported materials are received, as in an add.
  return MarkImportedOrderLines(QStringLiteral("ExecUpdate"));
}

bool fmBVR640::ExecDelete() {
  vb::Err().Clear();
  switch (LookUpEarlierCommit(CommitMarks::Delete)) {
    case EarlierCommit::Stored: return true;
    case EarlierCommit::Unknown: return false;
    case EarlierCommit::None: break;
  }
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

  // The stock the lines brought in goes back out, the lines as shown.
  std::vector<std::pair<QString, Decimal>> materials;  // in code order, the lines of each added up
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
      const QString code = vb::Trim(cell(fgItem, r, itemcol::VURNo));
      if (materials.empty() || materials.back().first != code) materials.push_back({code, Decimal()});
      materials.back().second += CellNumber(qty);
    }
  }

  // The materials locked before the lines, in code order, as the saves and
  // the renumbering take them.
  QStringList codes;
  for (const auto& [code, qty] : materials) codes << QuotStr(code);
  if (!WriterLockInKeyOrder(conn, QStringLiteral("VUR"), QStringLiteral("VURNo"), codes)) {
    ErrReport(QStringLiteral("ExecDelete"));
    return fail();
  }

  if (!DelByKey("SIN", "SInNo", number)) return fail();
  WriteAPLog(sys::ExeName(), QStringLiteral("Delete"), number);
  if (mbHaveSIN_H && !DelByKey("SIN_H", "SInNo", number)) return fail();

  if (!materials.empty()) {
    const QString stamps = QStringLiteral(" UpdUserID = ") + QuotStr(G.gsUserID) + QStringLiteral(" ,") +
                           QStringLiteral(" UpdDate = ") + G.gsNowExpr;
    bool given = true;
    if (SqlSetForms()) {
      std::vector<QStringList> values;
      for (const auto& [code, qty] : materials) values.push_back({QuotStr(code), qty.toString()});
      given = WriterUpdateFromValues(conn, QStringLiteral("VUR"), QStringLiteral("VURNo"),
                                     QStringLiteral(" VURQty = VURQty - v.column2 ,") + stamps, values);
    } else {
      for (const auto& [code, qty] : materials) {
        long long changed = 0;
        given = given && conn.Execute(QStringLiteral(" update VUR Set ") + QStringLiteral(" VURQty = VURQty - ") +
                                          qty.toString() + QStringLiteral(" ,") + stamps +
                                          QStringLiteral(" Where VURNo = ") + QuotStr(code),
                                      changed);
      }
    }
    if (!given) {
      ErrReport(QStringLiteral("ExecDelete"));
      return fail();
    }
  }
  vb::Err().Clear();
  return conn.CommitTrans() || CommitFailed({CommitMarks::Delete, number, {}, {}}, QStringLiteral("ExecDelete"));
}
