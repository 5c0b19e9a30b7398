// The item grid's cell checks (the frame of ValidateEdit and the quantity,
// price, amount and stock-in flag columns), the document's totals and the tax
// line, and the quotation rule with the window's settings.
#include "receiving/fmBVR640.h"

#include "entry/line_notices.h"
#include "entry/line_rules.h"
#include "entry/quotation.h"
#include "foundation/dates.h"
#include "foundation/errors.h"
#include "foundation/globals.h"
#include "foundation/gridbind.h"
#include "foundation/window_helpers.h"
#include "platform/db.h"
#include "platform/err.h"
#include "platform/vb.h"

void fmBVR640::fgItem_ValidateEdit(int Row, int Col, bool& Cancel) {
  elaMsg.Caption = QString();
  mbItemFirstMove = true;
  const QString editText = fgItem.EditText;
  const ItemEditValues values{vb::Trim(editText), DBDateSave(txtSInDate.Text), vb::Trim(txtSuppNo.Text),
                              vb::Trim(txtDeptNo.Text)};
  switch (Col) {
    case itemcol::VURNo_S:
    case itemcol::VURNo:
      ValidateMaterialColumn(Row, Col, Cancel, values);
      break;
    case 6:
    case itemcol::InQty:
    case itemcol::InPrice:
    case itemcol::InAmt:
    case itemcol::VURFlag:
      if (!ValidateLineColumn(Row, Col, Cancel, editText)) {
        // Nothing was written; the typed text stays in the editor for another try.
        ErrReport(QStringLiteral("fgItem_ValidateEdit"));
        Cancel = true;
      }
      break;
    default:
      RefreshHeaderTotals();
      break;
  }
  // The common ending.
  const vb::ErrObject saved = vb::Err();
  fgItem.AutoSize(0, fgItem.Cols() - 1);
  DoEvents();
  vb::Err() = saved;
}

bool fmBVR640::ValidateLineColumn(int Row, int Col, bool& Cancel, const QString& editText) {
  const LineCells line{fgItem.TextMatrix(Row, itemcol::VURNo), fgItem.TextMatrix(Row, itemcol::InQty),
                       fgItem.TextMatrix(Row, itemcol::InPrice), fgItem.TextMatrix(Row, itemcol::MinBuy)};
  const LineSettings settings{mvCalAmtMode, G.gsAmtFmt, mvPriceWarning, G.gsGrpID};
  std::optional<MaterialLimits> material;
  if (Col == itemcol::InQty || Col == itemcol::InPrice) {
    vb::Err().Clear();
    if (!G.gConn) {
      vb::Err().Raise(91, QStringLiteral("Object variable or With block variable not set"));
      return false;
    }
    // A text that is no number is refused before the material is read.
    if (IsNumberText(vb::Trim(editText)) && !ReadMaterialLimits(*G.gConn, line.vurNo, material)) return false;
  }
  CellCheck check;
  switch (Col) {
    case itemcol::InQty:
      check = QuantityCheck(editText, line, material, settings);
      break;
    case itemcol::InPrice:
      check = PriceCheck(editText, line, material, settings);
      break;
    case itemcol::InAmt:
      check = AmountCheck(editText, line);
      break;
    case itemcol::VURFlag:
      check = StockFlagCheck(editText);
      break;
    default:  // the unit: no rule of its own
      RefreshHeaderTotals();
      return true;
  }
  ShowLineNotices(elaMsg, check.notices);
  if (check.price) fgItem.TextMatrix(Row, itemcol::InPrice) = *check.price;
  if (check.amount) fgItem.TextMatrix(Row, itemcol::InAmt) = *check.amount;
  if (check.price || check.amount) MarkLineChanged(Row);
  fgItem.EditText = check.editText;
  if (check.cancel) Cancel = true;
  // A typed amount counts in the totals as it will be committed, not as the
  // cell held it before.
  if (Col == itemcol::InAmt && !check.cancel) fgItem.TextMatrix(Row, itemcol::InAmt) = check.editText;
  if (check.retotal) RefreshHeaderTotals();
  return true;
}

// ---- Totals and the tax line ---------------------------------------------------

void fmBVR640::CalTamt(Decimal& TAmt, Decimal& TaxAmt, Decimal* FreeTaxAmt) {
  const LineTotals t = SumItemLines(fgItem);
  TAmt = t.TAmt;
  TaxAmt = t.TaxAmt;
  if (FreeTaxAmt) *FreeTaxAmt = t.FreeTaxAmt;
}

void fmBVR640::RefreshHeaderTotals() {
  Decimal TAmt, TaxAmt;
  CalTamt(TAmt, TaxAmt);
  const HeaderTotals h = RefreshedTotals({TAmt, TaxAmt, Decimal()}, txtTaxRate.Text, G.gsAmtFmt);
  txtTAmt.Text = h.TAmt;
  txtTaxAmt.Text = h.TaxAmt;
  txtAAmt.Text = h.AAmt;
}

void fmBVR640::cmdAddItem5_Click() {
  elaMsg.Caption = QString();
  const QString refusal = TaxLineRefusal(mvMode, fgItem.TextMatrix(fgItem.Rows() - 1, itemcol::VURNo));
  if (!refusal.isEmpty()) {
    DispElaMsg(elaMsg, refusal);
    return;
  }
  FGAddItem5(fgItem, itemcol::Seq);
  fgItem.Col = itemcol::RNo;
  fgItem.SetFocus();
}

void fmBVR640::FGAddItem5(FlexGrid& pFG, int pvItemCol) {
  const TaxLinePlan plan = PlanTaxLine(SumItemLines(pFG), txtTaxRate.Text, G.gsAmtFmt);
  if (plan.add) {
    txtTAmt.Text = plan.header.TAmt;
    txtTaxAmt.Text = plan.header.TaxAmt;
    txtAAmt.Text = plan.header.AAmt;
    // The next number after the lines shown, state added.
    FGAddItem(pFG, pvItemCol);
    const int r = pFG.Rows() - 1;
    pFG.TextMatrix(r, itemcol::VURNo) = QString::fromUtf16(kTaxLineCode);
    pFG.TextMatrix(r, itemcol::VURName) = QString::fromUtf16(kTaxLineName);
    pFG.TextMatrix(r, itemcol::InQty) = QStringLiteral("1");
    pFG.TextMatrix(r, itemcol::InPrice) = txtTaxAmt.Text;
    pFG.TextMatrix(r, itemcol::InAmt) = txtTaxAmt.Text;
  }
  pFG.Row = pFG.Rows() - 1;
}

// ---- The quotation rule ----------------------------------------------------------

bool fmBVR640::CheckInuptVUR(const QString& SInDate, const QString& SuppNo, const QString& DeptNo,
                             const QString& VURNo, Decimal& Price, QString& Fixed, bool ShowMsg) {
  if (!G.gConn) {
    vb::Err().Raise(91, QStringLiteral("Object variable or With block variable not set"));
    ErrReport(QStringLiteral("fmBVR640_CheckInuptVUR"));
    Price = Decimal();
    return false;
  }
  const QuotationSettings settings{mvFixedPrice, mvVURLock, mvNoUpdatePrice, txtSlipType.Text, G.gsGrpID};
  return ::CheckInuptVUR(*G.gConn, settings, SInDate, SuppNo, DeptNo, VURNo, Price, Fixed, ShowMsg,
                         ConfirmationBox());
}
