// The price-fix tab: one day's receipts of purchase-order lines ordered at
// the price 1, listed with the price of the latest earlier receipt as the
// proposal, and the confirmed prices written into that day's receiving lines
// in one transaction.
#include "receiving/fmBVR640.h"

#include <QHash>
#include <utility>
#include <vector>

#include "dialogs/frmFgDate.h"
#include "entry/line_rules.h"
#include "foundation/dates.h"
#include "foundation/errors.h"
#include "foundation/globals.h"
#include "foundation/literals.h"
#include "foundation/lookups.h"
#include "foundation/messages.h"
#include "foundation/window_helpers.h"
#include "platform/db.h"
#include "platform/err.h"
#include "platform/prompter.h"
#include "platform/vb.h"

namespace {

// Columns of fgSupp_PO.
constexpr int kDeptNo = 0, kSuppNo = 2, kVURNo = 4, kPrice = 8;

// ErrReport gets these names, so a report says which command failed. WritePriceFix uses the update
// name too, because it runs on behalf of that command.
const QString kQueryProc = QStringLiteral("fmBVR640_cmdQueryVUR_Click");
const QString kUpdateProc = QStringLiteral("fmBVR640_cmdUpdatePrice_Click");

// The whole window stays disabled while a command of the tab runs, however it ends.
class DisabledWhileRunning {
 public:
  // Disabling in the constructor and enabling in the destructor covers the early returns of both
  // commands, so no return path has to enable the window itself.
  explicit DisabledWhileRunning(Form& f) : f_(f) { f_.Enabled = false; }
  ~DisabledWhileRunning() { f_.Enabled = true; }
  // A copy would enable the window when it was destroyed, while the command was still running.
  DisabledWhileRunning(const DisabledWhileRunning&) = delete;
  DisabledWhileRunning& operator=(const DisabledWhileRunning&) = delete;

 private:
  Form& f_;
};

// The separator keeps the parts apart: supplier "1" with department "23" and supplier "12" with
// department "3" would otherwise share the key "123". The listing must build its lookup key in the
// same order as the proposals were stored.
QString comboKey(const QString& supp, const QString& dept, const QString& vur) {
  return supp + QChar(0x1f) + dept + QChar(0x1f) + vur;
}

// The order lines of the day priced 1, as the listing and the proposals read them.
QString orderedAtOne(const QString& day, const QString& join = QString()) {
  // The day arrives as a finished date literal from QuotDate and goes into the text as it stands.
  // A join stands between From and Where, so its condition can name p.
  return QStringLiteral(" From sin_PO p ") + join + QStringLiteral(" Where p.SPODate >= ") + day +
         QStringLiteral(" And p.SPODate <= ") + day + QStringLiteral(" And p.Price = 1 ");
}

// Ties the SIN row under the given alias to the order line p. All three parts must match, as a
// receipt from another supplier or for another department is a different combination. The leading
// space lets the text follow "On" or "And" directly.
QString sameCombination(const QString& alias) {
  return QStringLiteral(" ") + alias + QStringLiteral(".VURNo = p.VURNo And ") + alias +
         QStringLiteral(".SuppNo = p.SuppNo And ") + alias + QStringLiteral(".DeptNo = p.DeptNo ");
}

// A name looked up once per code of a listing; the code itself when none is found.
template <class Lookup>
QString nameOnce(QHash<QString, QString>& names, const QString& code, Lookup lookup) {
  // A failed lookup is stored as well, with the code as its name, so a code without a name is not
  // looked up again on every row.
  auto it = names.constFind(code);
  if (it != names.constEnd()) return *it;
  QString name;
  if (!lookup(code, name)) name = code;
  names.insert(code, name);
  return name;
}

}  // namespace

void fmBVR640::BindPriceFixTabEvents() {
  BindHeaderField(textSInDate, true, false);
  BVR_ON(cmdSelectSInDate, Click);
  BVR_ON(textSInDate, Validate);
  BVR_ON(cmdQueryVUR, Click);
  BVR_ON(fgSupp_PO, BeforeEdit);
  BVR_ON(fgSupp_PO, KeyDown);
  BVR_ON(fgSupp_PO, KeyPress);
  BVR_ON(fgSupp_PO, ValidateEdit);
  BVR_ON(cmdUpdatePrice, Click);
}

// A cancelled pick leaves both date and grid as they were. The picked date is set from code, so
// the grid is checked against it here and not left to the validation of the field.
void fmBVR640::cmdSelectSInDate_Click() {
  frmFgDate& picker = DefaultInstance<frmFgDate>();
  if (!picker.PickDate()) return;
  textSInDate.Text = picker.DATEPICKED;
  PriceFixGridFollowsDate();
}

// A refused date leaves the listing alone; only an accepted one can empty it.
void fmBVR640::textSInDate_Validate(bool& Cancel) {
  HeaderDate_Validate(textSInDate, Cancel);
  if (!Cancel) PriceFixGridFollowsDate();
}

// Runs the field's own validation by hand, so that a command does not depend on the focus having
// left the date. On refusal the focus goes back to the date and the caller stops.
bool fmBVR640::PriceFixDateAccepted() {
  bool cancel = false;
  textSInDate_Validate(cancel);
  if (!cancel) return true;
  // Moving the focus can run other handlers, so the error state left by the validation is put back
  // afterwards.
  const vb::ErrObject saved = vb::Err();
  textSInDate.SetFocus();
  vb::Err() = saved;
  return false;
}

// Empties the grid when its rows belong to another date than the one now entered. Both sides are
// compared in the stored form, so the same day typed differently keeps its rows and the prices
// already typed into them.
void fmBVR640::PriceFixGridFollowsDate() {
  if (fgSupp_PO.Rows() > fgSupp_PO.FixedRows() && DBDateSave(textSInDate.Text) != mvPriceFixDate)
    fgSupp_PO.Rows = fgSupp_PO.FixedRows();
}

void fmBVR640::cmdQueryVUR_Click() {
  elaMsg.Caption = QString();
  if (vb::Trim(textSInDate.Text).isEmpty() || !PriceFixDateAccepted()) return;
  const QString stored = DBDateSave(textSInDate.Text);
  DisabledWhileRunning off(*this);
  // Rows and remembered date go before the first statement that can fail, so a failed query leaves
  // no old rows that could be written to the new day.
  fgSupp_PO.Rows = fgSupp_PO.FixedRows();
  mvPriceFixDate.clear();
  if (!G.gConn) {
    vb::Err().Raise(db::adErrInvalidConnection, QStringLiteral("沒有資料庫連線"));
    return ErrReport(kQueryProc);
  }
  const QString day = QuotDate(stored);

  // The combinations of the day, each marked when it was received that day.
  vb::Err().Clear();
  auto combos = G.gConn->Execute(
      QStringLiteral(" Select Distinct p.SuppNo, p.DeptNo, p.VURNo, Case When Exists (Select 1 From SIN i Where "
                     "i.SInDate = ") +
      day + QStringLiteral(" And") + sameCombination(QStringLiteral("i")) +
      QStringLiteral(") Then 1 Else 0 End As Received ") + orderedAtOne(day) +
      QStringLiteral(" Order By p.SuppNo, p.DeptNo, p.VURNo "));
  if (!combos) return ErrReport(kQueryProc);
  // No order line of that day has the price 1. The grid stays empty and no date is remembered.
  if (combos->EOF()) {
    G.gvMsg = QStringLiteral("沒有可以修改單價的物料");
    DispElaMsg(elaMsg, G.gvMsg);
    return;
  }

  // The price of the latest earlier receipt of each combination.
  auto earlier = G.gConn->Execute(
      QStringLiteral(" Select p.SuppNo, p.DeptNo, p.VURNo, e.InPrice ") +
      orderedAtOne(day, QStringLiteral("Inner Join SIN e On") + sameCombination(QStringLiteral("e"))) +
      QStringLiteral(" And e.SInDate = (Select Max(m.SInDate) From SIN m Where m.SInDate < ") + day +
      QStringLiteral(" And") + sameCombination(QStringLiteral("m")) + QStringLiteral(") "));
  if (!earlier) return ErrReport(kQueryProc);
  // Proposed price by combination. With earlier receipts on 1 May and 3 May and a listing for 5
  // May, the subquery picks 3 May, and the price of that receipt is proposed.
  QHash<QString, QString> proposals;
  for (; !earlier->EOF(); earlier->MoveNext()) {
    const QString key = comboKey(vb::Text(earlier->Fields(0).Value()), vb::Text(earlier->Fields(1).Value()),
                                 vb::Text(earlier->Fields(2).Value()));
    // Several receipts on that latest date, or several order lines of the day, return a
    // combination more than once; the first row read decides.
    if (!proposals.contains(key)) proposals.insert(key, NumberText(CellNumber(vb::Text(earlier->Fields(3).Value()))));
  }
  earlier->Close();

  QHash<QString, QString> depts, supps;
  for (; !combos->EOF(); combos->MoveNext()) {
    // An order line with no receipt on that day has no receiving line to reprice, so it is not
    // listed.
    if (vb::Val(vb::Text(combos->Fields(3).Value())) != 1) continue;
    const QString supp = vb::Text(combos->Fields(0).Value());
    const QString dept = vb::Text(combos->Fields(1).Value());
    const QString vur = vb::Text(combos->Fields(2).Value());
    QString name, dscp, vurNoS, unit;
    // A material that is not found still gets its row, with these cells blank, because its
    // receiving lines can be repriced by number alone.
    if (!GetVURInfo(vur, name, dscp, vurNoS, &unit)) name = dscp = unit = QString();
    // The cells follow the nine columns laid out in SetSideGridLayouts, and WritePriceFix reads
    // them back by kDeptNo, kSuppNo, kVURNo and kPrice. Without an earlier receipt the proposal is
    // "1", the price ordered at.
    fgSupp_PO.AddItem(QStringList{dept, nameOnce(depts, dept, GetDeptName), supp, nameOnce(supps, supp, GetSuppName),
                                  vur, name, unit, dscp,
                                  proposals.value(comboKey(supp, dept, vur), QStringLiteral("1"))});
  }
  combos->Close();
  // Remembered only once the listing is complete; this is the day WritePriceFix writes to.
  mvPriceFixDate = stored;
  fgSupp_PO.AutoSize(0, fgSupp_PO.Cols() - 1);
}

// The first eight columns are fixed already; this is the guard behind them.
void fmBVR640::fgSupp_PO_BeforeEdit(int Row, int Col, bool& Cancel) {
  (void)Row;
  if (Col == kPrice) return;
  G.gvMsg = QMMSG(QStringLiteral("CanNotEditThisCol"));
  elaMsg.Caption = G.gvMsg;
  Cancel = true;
}

void fmBVR640::fgSupp_PO_KeyDown(int& KeyCode, int Shift) {
  (void)Shift;
  // F1 sends Alt+Down, and Enter sends Down to move to the next row, so prices can be typed one
  // under the other.
  if (KeyCode == vbKeyF1) SendKeys(QStringLiteral("%{DOWN}"));
  else if (KeyCode == vbKeyReturn) SendKeys(QStringLiteral("{DOWN}"));
}

void fmBVR640::fgSupp_PO_KeyPress(int& KeyAscii) {
  // KeyDown has already turned Enter into a move down; the character is swallowed so that the grid
  // does not act on it as well.
  if (KeyAscii == vbKeyReturn) KeyAscii = 0;
}

// Read as the confirm reads it: "1,250" is 1250 here and there.
void fmBVR640::fgSupp_PO_ValidateEdit(int Row, int Col, bool& Cancel) {
  (void)Row;
  if (Col != kPrice) return;
  // EditText is what is being typed and is not yet in the cell. "0" is accepted, "-1" and "ABC"
  // are refused, and a refusal keeps the editor open.
  const QString t = vb::UCase(vb::Trim(fgSupp_PO.EditText));
  QString refusal;
  if (!IsNumberText(t)) refusal = QStringLiteral("單價一定要是數字");
  else if (CellNumber(t) < Decimal(0)) refusal = QStringLiteral("單價不可以小於零");
  if (refusal.isEmpty()) return;
  G.gvMsg = refusal;
  DispElaMsg(elaMsg, G.gvMsg);
  Cancel = true;
}

// The listed date's lines, all or none: a day is never left half repriced.
void fmBVR640::cmdUpdatePrice_Click() {
  elaMsg.Caption = QString();
  if (vb::Trim(textSInDate.Text).isEmpty() || fgSupp_PO.Rows() <= fgSupp_PO.FixedRows()) return;
  if (!PriceFixDateAccepted()) return;
  // Rows listed for another date must not be confirmed under this one, so they are dropped and the
  // grid is tested again before anything is written.
  PriceFixGridFollowsDate();
  if (fgSupp_PO.Rows() <= fgSupp_PO.FixedRows()) return;
  // A closed day is refused before the transaction starts and while the window is still enabled,
  // so the date can be selected for correction.
  if (ClosedOn(textSInDate.Text)) {
    const QString msg = QStringLiteral("已經關帳,無法新增修改");
    MsgBox(msg);
    DispElaMsg(elaMsg, msg);
    SelectText(textSInDate);
    return;
  }
  DisabledWhileRunning off(*this);
  if (!G.gConn) {
    vb::Err().Raise(db::adErrInvalidConnection, QStringLiteral("沒有資料庫連線"));
    return ErrReport(kUpdateProc);
  }
  db::Connection& conn = *G.gConn;
  vb::Err().Clear();
  if (!conn.BeginTrans()) return ErrReport(kUpdateProc);
  if (!WritePriceFix()) {
    // WritePriceFix has already reported its error. It is kept across the rollback, which could
    // replace it with one of its own.
    const vb::ErrObject reported = vb::Err();
    conn.RollbackTrans();
    vb::Err() = reported;
    elaMsg.Caption = QString();  // the progress shown is rolled back
    return;
  }
  if (!conn.CommitTrans()) {
    elaMsg.Caption = QString();
    return ErrReport(kUpdateProc);  // the failed commit has rolled back
  }
  G.gvMsg = QStringLiteral("單價修改完成");
  DispElaMsg(elaMsg, G.gvMsg);
}

// Needs an open connection and a transaction begun by the caller. It reports its own failures and
// returns false, but leaves the rollback to the caller.
bool fmBVR640::WritePriceFix() {
  db::Connection& conn = *G.gConn;
  // The day comes from the listing and not from the text box, because the rows belong to the
  // listed day.
  const QString day = QuotDate(mvPriceFixDate);
  const auto failed = [] {
    ErrReport(kUpdateProc);
    return false;
  };
  for (int r = fgSupp_PO.FixedRows(); r < fgSupp_PO.Rows(); ++r) {
    const QString priceText = fgSupp_PO.TextMatrix(r, kPrice);
    const Decimal price = CellNumber(priceText);
    // Checked again because a proposal put there by the listing has not passed ValidateEdit unless
    // the user edited it.
    if (!IsNumberText(priceText) || price < Decimal(0)) {
      vb::Err().Raise(13, QStringLiteral("單價一定要是數字: ") + priceText);
      return failed();
    }
    const QString vur = fgSupp_PO.TextMatrix(r, kVURNo);
    const QString supp = fgSupp_PO.TextMatrix(r, kSuppNo);
    const QString dept = fgSupp_PO.TextMatrix(r, kDeptNo);
    auto rs = conn.Execute(QStringLiteral(" Select RNo, InQty From SIN Where sindate = ") + day +
                           QStringLiteral(" And suppno = ") + QuotStr(supp) + QStringLiteral(" And deptno = ") +
                           QuotStr(dept) + QStringLiteral(" And vurno = ") +
                           QuotStr(vur));
    if (!rs) return failed();
    // The lines are collected and the recordset closed before the first update, so SIN is not
    // changed while it is still being read.
    std::vector<std::pair<qint64, Decimal>> lines;
    for (; !rs->EOF(); rs->MoveNext()) {
      bool whole = false;
      const qint64 rno = vb::Trim(vb::Text(rs->Fields(0).Value())).toLongLong(&whole);
      // A failed conversion gives 0, and an update with that number would miss the line without
      // notice, so the whole run stops instead.
      if (!whole) {
        vb::Err().Raise(13, QStringLiteral("進貨明細的記錄序號不是整數"));
        return failed();
      }
      lines.emplace_back(rno, CellNumber(vb::Text(rs->Fields(1).Value())));
    }
    rs->Close();
    for (const auto& [rno, qty] : lines) {
      // The amount is worked out anew from the line's own quantity, so price and amount stay in
      // step. An invalid result means overflow and ends the run.
      const Decimal amount = LineAmount(qty, price, mvCalAmtMode);
      if (!amount.isValid()) {
        vb::Err().Raise(6, QStringLiteral("溢位: ") + vur);
        return failed();
      }
      long long changed = 0;
      // The parsed price goes into the statement, not the cell text: "1,250" becomes 1250, where
      // the comma would break the SQL.
      if (!conn.Execute(QStringLiteral(" Update SIN Set InPrice = ") + price.toString() + QStringLiteral(", InAmt = ") +
                            amount.toString() + QStringLiteral(", UpdDate = ") + G.gsNowExpr +
                            QStringLiteral(" Where RNo = ") + QString::number(rno),
                        changed))
        return failed();
    }
    elaMsg.Caption = QStringLiteral("修改單價:物料") + vur + QStringLiteral(",廠商-") + supp + QStringLiteral(",單價-") +
                     priceText;
    // Lets the progress text paint between rows; the disabled window keeps the user from starting
    // another command meanwhile.
    DoEvents();
  }
  return true;
}
