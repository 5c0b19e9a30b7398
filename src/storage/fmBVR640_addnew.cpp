// Saving a new receiving document: the checks before the transaction, the
// document number and its reservation in the settings store, and the one
// transaction that writes the lines, the postings, the header and the
// purchase-order marks.
//
// The reservation: a number drawn for a save that was refused or whose
// transaction failed stays in the user's settings (application the program,
// section the receiving day YYMMDD, key "SInNO"), so the next save of that
// company and day takes it again instead of leaving a gap. Only a committed
// save drops it.
#include "receiving/fmBVR640.h"

#include "dialogs/frmSure.h"
#include "entry/line_rules.h"
#include "foundation/dates.h"
#include "foundation/errors.h"
#include "foundation/globals.h"
#include "foundation/gridbind.h"
#include "foundation/literals.h"
#include "foundation/numbering.h"
#include "foundation/save_keys.h"
#include "foundation/startup.h"
#include "platform/db.h"
#include "platform/err.h"
#include "platform/prompter.h"
#include "platform/settings.h"
#include "platform/system.h"
#include "platform/vb.h"
#include "storage/fdSIN.h"
#include "storage/fdSIN_H.h"

namespace {


// Numbers drawn in one save before it gives up: the counter may lag behind
// documents stored by other means, but it can never be searched forever.
constexpr int kMaxDraws = 100;
// Saves under a new number after the header met its number stored meanwhile.
constexpr int kMaxNumberTaken = 5;

const QString kCRLF = QStringLiteral("\r\n");
const QString kReservationKey = QStringLiteral("SInNO");

QString cell(const FlexGrid& fg, int row, int col) { return fg.TextMatrix(row, col); }

}  // namespace

bool fmBVR640::ExecAddNew() {
  vb::Err().Clear();
  if (!SaveKeysPresent({kSUPP_SKey, kXXNOKey, kSIN_HKey})) return false;
  const QString app = sys::ExeName();
  QString section;  // the receiving day's section of the reservation

  const auto save = [&]() -> bool {
    const QString sinDate = DBDateSave(txtSInDate.Text);
    if (sinDate.isEmpty()) {
      MsgBox(QStringLiteral("必需輸入日期!"), vbCritical + vbOKOnly);
      return false;
    }
    section = vb::Format(QVariant(sinDate), QStringLiteral("YYMMDD"));
    switch (LookUpEarlierCommit(CommitMarks::Add)) {
      case EarlierCommit::Stored: return true;
      case EarlierCommit::Unknown: return false;
      case EarlierCommit::None: break;
    }
    if (txtDeptNo.Text().size() < 3) {
      MsgBox(QStringLiteral("部門別代碼不可少於3碼"), vbCritical + vbOKOnly);
      return false;
    }
    if (txtSpoDate.Text().isEmpty()) txtSpoDate.Text = txtSInDate.Text();
    if (!G.gConn) {
      vb::Err().Raise(db::adErrInvalidConnection, QStringLiteral("沒有資料庫連線"));
      ErrReport(QStringLiteral("ExecAddNew"));
      return false;
    }
    db::Connection& conn = *G.gConn;

    // The supplier's amount limit of one document.
    QString limitOn;
    getParamValue(QStringLiteral("SinAmtLT"), limitOn);
    vb::Err().Clear();
    if (vb::UCase(limitOn) == u"Y") {
      Decimal total;
      for (int r = fgItem.FixedRows(); r < fgItem.Rows(); ++r)
        if (RowState(fgItem, r) != fgRowDeleted) total += CellNumber(cell(fgItem, r, itemcol::InAmt));
      auto rs = conn.Execute(QStringLiteral("Select miscinfo from supp ") + QStringLiteral(" Where SuppNo = ") +
                             QuotStr(txtSuppNo.Text()));
      if (!rs) {
        ErrReport(QStringLiteral("ExecAddNew"));
        return false;
      }
      const Decimal limit = rs->EOF() ? Decimal() : CellNumber(vb::Text(rs->Fields(0).Value()));
      if (total > limit && limit > Decimal() && vb::UCase(G.gsGrpID) != u"ADMIN") {
        const QString msg = QStringLiteral("此採購單超過限額，無法存檔") + kCRLF + QStringLiteral("採購單金額:") +
                            vb::Format(total, G.gsAmtFmt) + kCRLF + QStringLiteral("廠商限額:") +
                            vb::Format(limit, G.gsAmtFmt);
        DefaultInstance<frmSure>().SHOWMSG(msg, QStringLiteral("訊息視窗"), QStringLiteral("N"), nullptr,
                                           QStringLiteral("確定"), QStringLiteral("取消"), false);
        return false;
      }
    }

    // The number: the company's reservation of the day when SIN does not
    // hold it, else the next free serial of the company and day.
    const QString company = vb::Left(txtDeptNo.Text, 3);
    const QString prefix = company + (vb::UCase(mvHeadOffice) == u"Y" ? QStringLiteral("A") : QStringLiteral("-"));
    QString reserved = GetSetting(app, section, kReservationKey, QString(""));
    if (vb::Left(reserved, 4) != prefix) reserved.clear();  // another company's or office's number
    bool checked = false;
    for (int numberTaken = 0;; ++numberTaken) {
      bool found = false;
      for (int draws = 0; draws < kMaxDraws && !found; ++draws) {
        QString number = reserved;
        if (number.isEmpty()) {
          long next = 0;
          QString serial;
          if (!getXXNo(company, section, next, serial) || serial.isEmpty()) {
            MsgBox(QStringLiteral("無法取得進貨單號，單據沒有存檔。"), vbCritical + vbOKOnly);
            return false;
          }
          number = prefix + serial;
        }
        txtSInNo.Text = number;
        vb::Err().Clear();
        auto rs = conn.Execute(QStringLiteral("select * from SIN ") + QStringLiteral(" Where SinNo = ") +
                               QuotStr(number));
        if (!rs) {
          ErrReport(QStringLiteral("ExecAddNew"));
          return false;
        }
        found = rs->EOF();
        reserved.clear();  // a number in use is given up
      }
      if (!found) {
        MsgBox(QStringLiteral("找不到可用的進貨單號，單據沒有存檔。"), vbCritical + vbOKOnly);
        return false;
      }
      if (!SaveSetting(app, section, kReservationKey, txtSInNo.Text)) {
        ErrReport(QStringLiteral("ExecAddNew"));
        return false;
      }
      if (!checked && !DataCheck()) return false;
      checked = true;

      vb::Err().Clear();
      if (!conn.BeginTrans()) {
        ErrReport(QStringLiteral("ExecAddNew"));
        return false;
      }
      const SaveOutcome outcome = WriteNewDocument();
      if (outcome == SaveOutcome::Saved) {
        if (conn.CommitTrans()) return true;
        return CommitFailed({CommitMarks::Add, txtSInNo.Text(), {}, {}}, QStringLiteral("ExecAddNew"));
      }
      conn.RollbackTrans();
      vb::Err().Clear();
      if (outcome == SaveOutcome::Failed) return false;
      // Another workstation stored the number meanwhile: a new one is drawn.
      if (numberTaken + 1 >= kMaxNumberTaken) {
        MsgBox(QStringLiteral("找不到可用的進貨單號，單據沒有存檔。"), vbCritical + vbOKOnly);
        return false;
      }
    }
  };

  const bool saved = save();
  if (saved) {
    MarkLinesStored();
    const vb::ErrObject reported = vb::Err();
    DeleteSetting(app, section);
    vb::Err() = reported;
  }
  return saved;
}

// Inside the open transaction: every step that refuses has reported why.
fmBVR640::SaveOutcome fmBVR640::WriteNewDocument() {
  db::Connection& conn = *G.gConn;
  mvStoredLines.clear();  // no line of a new document is stored yet
  if (!LockLineMaterials(QStringLiteral("ExecAddNew"))) return SaveOutcome::Failed;

  udtSIN base;
  LineFromBoxes(base);
  base.RcvQty = 0;
  base.UserID = G.gsUserID;
  base.UpdUserID = QString();
  std::vector<udtSIN> lines;
  std::vector<int> rows;
  for (int r = fgItem.FixedRows(); r < fgItem.Rows(); ++r) {
    // A row the user deleted is no line of the document.
    if (RowState(fgItem, r) == fgRowDeleted) continue;
    udtSIN line = base;
    LineFromRow(line, r);
    line.QryQty = line.InQty;
    if (vb::Trim(vb::Text(line.VURNo)).isEmpty()) continue;
    lines.push_back(line);
    rows.push_back(r);
  }
  if (!ADD_SIN_ROWS(lines, conn)) return SaveOutcome::Failed;
  for (size_t i = 0; i < lines.size(); ++i) fgItem.TextMatrix(rows[i], itemcol::RNo) = vb::Text(lines[i].RNo);

  if (mbHaveSIN_H) {
    std::vector<udtSIN_H> head(1);
    HeaderFromBoxes(head[0]);
    head[0].UpdUserID = QString();
    head[0].UserID = G.gsUserID;
    bool numberTaken = false;
    if (!ADD_SIN_H_ROWS(head, conn, &numberTaken)) return numberTaken ? SaveOutcome::NumberTaken : SaveOutcome::Failed;
    if (!MarkImportedOrderLines(QStringLiteral("ExecAddNew"))) return SaveOutcome::Failed;
  }
  // The postings every workstation shares come last; nothing of the
  // transaction shows before its commit.
  if (!UpdateVUR() || !UpdSupp_S()) return SaveOutcome::Failed;
  return SaveOutcome::Saved;
}
