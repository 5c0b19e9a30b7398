// The item grid's frame of behaviour: which cells may be edited, where the
// cursor goes after a cell, the keys, the row state after an edit, adding and
// deleting lines, and the quantity typed on the touch keypad. The decisions
// are the line rules'; these handlers read the cells and apply them.
#include "receiving/fmBVR640.h"

#include "dialogs/frmNumKey.h"
#include "entry/line_notices.h"
#include "entry/line_rules.h"
#include "entry/quotation.h"
#include "foundation/errors.h"
#include "foundation/globals.h"
#include "foundation/gridbind.h"
#include "foundation/window_helpers.h"
#include "platform/db.h"
#include "platform/err.h"
#include "platform/vb.h"

void fmBVR640::BindEntryEvents() {
  BVR_ON(cmdAddItem, Click);
  BVR_ON(cmdDelItem, Click);
  BVR_ON(cmdAddItem5, Click);
  BVR_ON(fgItem, BeforeEdit);
  BVR_ON(fgItem, ValidateEdit);
  BVR_ON(fgItem, AfterEdit);
  BVR_ON(fgItem, AfterRowColChange);
  BVR_ON(fgItem, KeyDown);
  BVR_ON(fgItem, KeyPress);
  BVR_ON(fgItem, Click);
  BVR_ON(cmdKiloTransfer, Click);
  BVR_ON(cmdVurF1, Click);
  BVR_ON(cmdVurF2, Click);
  BVR_ON(cmdVURF4, Click);
  BVR_ON(cmdAddSIN_PO, Click);
}

void fmBVR640::MarkLineChanged(int row) {
  if (row < fgItem.FixedRows() || row >= fgItem.Rows()) return;
  fgItem.RowData(row) = RowStateAfterChange(RowState(fgItem, row));
}

void fmBVR640::fgItem_BeforeEdit(int Row, int Col, bool& Cancel) {
  if (SlipTypeZeroesPrice(G.gvSlipType) && Row >= fgItem.FixedRows()) {
    // Whatever cell is tried, the line is priced at 0, and so is its amount.
    const QString zero = AmountText(LineAmount(CellNumber(fgItem.TextMatrix(Row, itemcol::InQty)), Decimal(),
                                               mvCalAmtMode),
                                    G.gsAmtFmt);
    const bool changed = fgItem.TextMatrix(Row, itemcol::InPrice)() != u"0" ||
                         fgItem.TextMatrix(Row, itemcol::InAmt)() != zero;
    fgItem.TextMatrix(Row, itemcol::InPrice) = QStringLiteral("0");
    if (changed) {
      fgItem.TextMatrix(Row, itemcol::InAmt) = zero;
      MarkLineChanged(Row);
      RefreshHeaderTotals();
    }
  }
  const EditAccess access =
      BeforeEditAccess(Col, mvCalAmtMode, mvFixedPrice, fgItem.TextMatrix(Row, itemcol::Fixed), G.gsGrpID);
  if (access.clearBar) elaMsg.Caption = QString();
  if (!access.caption.isEmpty()) elaMsg.Caption = access.caption;
  if (!access.bar.isEmpty()) DispElaMsg(elaMsg, access.bar);
  if (access.refuse) Cancel = true;
}

void fmBVR640::fgItem_AfterEdit(int Row, int Col) {
  (void)Col;
  MarkLineChanged(Row);
  fgItem.AutoSize(0, fgItem.Cols() - 1);
}

void fmBVR640::fgItem_AfterRowColChange(int OldRow, int OldCol, int NewRow, int NewCol) {
  elaMsg.Caption = QString();
  if (!mbItemFirstMove) {
    mbItemFirstMove = true;
    return;
  }
  if (OldRow != NewRow || OldCol >= NewCol) return;
  const int next = NextInputColumn(OldCol, NewCol, fgItem.TextMatrix(NewRow, itemcol::Fixed), mvCalAmtMode);
  // Setting the column raises this handler again from there.
  if (next >= 0) fgItem.Col = next;
}

void fmBVR640::SetItemColumn(int col) {
  // The column meant, not where the skipping would go from the column left:
  // this one move passes it by, as the grid's first move does.
  const bool firstMoveDone = mbItemFirstMove;
  mbItemFirstMove = false;
  fgItem.Col = col;
  if (firstMoveDone) mbItemFirstMove = true;
}

void fmBVR640::fgItem_KeyDown(int& KeyCode, int Shift) {
  (void)Shift;
  if (KeyCode == vbKeyF1) {
    SendKeys(QStringLiteral("%{DOWN}"));
    return;
  }
  if (KeyCode != vbKeyReturn) return;
  switch (EnterKeyAction(fgItem.Col(), fgItem.Row() == fgItem.Rows() - 1, fgItem.Editable() == flexEDKbdMouse)) {
    case EnterAction::Tab:
      SendKeys(QStringLiteral("{TAB}"));
      break;
    case EnterAction::AddLine:
      cmdAddItem_Click();
      break;
    case EnterAction::Nothing:
      break;
  }
}

void fmBVR640::fgItem_KeyPress(int& KeyAscii) {
  if (KeyAscii == vbKeyReturn) {
    KeyAscii = 0;
  } else if (KeyAscii >= 32 && fgItem.Col() < itemcol::VURNo_S && fgItem.Row() >= fgItem.FixedRows() &&
             fgItem.Editable() == flexEDKbdMouse) {
    // A new line starts on the hidden record column: what is typed there at
    // once goes to the line's first input cell instead of being lost.
    fgItem.Col = itemcol::VURNo_S;
  }
}

bool fmBVR640::AllowNewItem() {
  const QString refusal = NewItemRefusal(mvFixedPrice, txtDeptNo.Text, txtSuppNo.Text, txtSInDate.Text);
  if (refusal.isEmpty()) return true;
  DispElaMsg(elaMsg, refusal);
  return false;
}

void fmBVR640::cmdAddItem_Click() {
  elaMsg.Caption = QString();
  if (!AllowNewItem()) return;
  // Never a second empty line; the caption row's code column is not empty.
  if (vb::Trim(fgItem.TextMatrix(fgItem.Rows() - 1, itemcol::VURNo)).isEmpty()) return;
  FGAddItem(fgItem, itemcol::Seq);
  fgItem.Col = itemcol::RNo;
  fgItem.SetFocus();
}

void fmBVR640::cmdDelItem_Click() {
  elaMsg.Caption = QString();
  if (fgItem.Rows() <= fgItem.FixedRows()) return;
  FGDelItem(fgItem, itemcol::Seq);
  fgItem.SetFocus();
  RefreshHeaderTotals();
  // The list row is the edited document only while it is being updated; a
  // new document has no row of its own there yet.
  if (mvMode == u"UPDATEMODE" && fgList.Row() > 0) {
    Decimal TAmt, TaxAmt;
    CalTamt(TAmt, TaxAmt);
    fgList.TextMatrix(fgList.Row(), 11) = AmountText(TAmt, G.gsAmtFmt);
  }
}

void fmBVR640::fgItem_Click() {
  if (mvPOSMode != u"Y") return;
  if (mvMode != u"ADDNEWMODE" && mvMode != u"UPDATEMODE") return;
  if (fgItem.Col() != itemcol::InQty) return;
  const int r = fgItem.Row();
  if (r < 1 || r >= fgItem.Rows()) return;
  TouchQuantityEntry();
}

void fmBVR640::TouchQuantityEntry() {
  const int r = fgItem.Row();
  QString typed;
  if (!DefaultInstance<frmNumKey>().ShowInput(typed)) return;
  const QString vurNo = fgItem.TextMatrix(r, itemcol::VURNo);
  std::optional<MaterialLimits> material;
  vb::Err().Clear();
  if (!G.gConn) vb::Err().Raise(91, QStringLiteral("Object variable or With block variable not set"));
  if (!G.gConn || !ReadMaterialLimits(*G.gConn, vurNo, material)) {
    ErrReport(QStringLiteral("fmBVR640_fgItem_Click"));
    return;
  }
  const LineCells line{vurNo, fgItem.TextMatrix(r, itemcol::InQty), fgItem.TextMatrix(r, itemcol::InPrice),
                       fgItem.TextMatrix(r, itemcol::MinBuy)};
  const LineSettings settings{mvCalAmtMode, G.gsAmtFmt, mvPriceWarning, G.gsGrpID};
  const CellCheck check = TouchQuantityCheck(typed, line, material, settings);
  ShowLineNotices(elaMsg, check.notices);
  if (check.cancel) return;
  if (check.price) fgItem.TextMatrix(r, itemcol::InPrice) = *check.price;
  if (check.amount) fgItem.TextMatrix(r, itemcol::InAmt) = *check.amount;
  fgItem.TextMatrix(r, itemcol::InQty) = check.editText;
  MarkLineChanged(r);
  // The header follows the quantity at once, as after a typed one.
  if (check.retotal) RefreshHeaderTotals();
}
