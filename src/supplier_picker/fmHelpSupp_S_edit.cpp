// The supplier item picker's interactive half: which cells may be edited and
// how quantities are checked (typed, in packs, on the touch keypad), the
// single pick, moving with Enter, cancelling, and the confirm that writes the
// chosen rows as lines into the caller's item grid.
#include "dialogs/frmNumKey.h"
#include "dialogs/frmSure.h"
#include "entry/line_rules.h"
#include "foundation/errors.h"
#include "foundation/globals.h"
#include "foundation/gridbind.h"
#include "platform/err.h"
#include "platform/prompter.h"
#include "platform/vb.h"
#include "receiving/fmBVR640.h"
#include "supplier_picker/fmHelpSupp_S.h"
#include "supplier_picker/picker_rules.h"

namespace {

void quantityBox(const QString& msg) {
  DefaultInstance<frmSure>().SHOWMSG(msg, QStringLiteral("訊息視窗"), QStringLiteral("N"), nullptr,
                                     QStringLiteral("確定"), QStringLiteral("取消"), false);
}

void errorBox(const QString& msg) { MsgBox(msg, vbOKOnly + vbCritical); }

}  // namespace

// The mark is put into RowData by ShowSelect and ShowSelectSet. ShowSelectPO leaves it empty on
// its rows, so a quotation row is not closed.
bool fmHelpSupp_S::RowClosed(int row) const {
  return vb::Text(fgCode.RowData(row)) == QString::fromUtf16(kNoInputMark);
}

bool fmHelpSupp_S::Accepted(const QuantityEntry& entry) {
  switch (entry.outcome) {
    case QuantityEntry::Accepted:
      return true;
    case QuantityEntry::NotNumber:
      errorBox(entry.message);
      return false;
    case QuantityEntry::Refused:
      // A refusal without a message still refuses, just with no box.
      if (!entry.message.isEmpty()) quantityBox(entry.message);
      return false;
  }
  return false;
}

void fmHelpSupp_S::fgCode_BeforeEdit(int Row, int Col, bool& Cancel) {
  const PickerCellAccess access =
      PickerEditAccess(Col, RowClosed(Row), fvFixedPrice == u"Y", mbMutiSelect, mvMode != Mode::Combination,
                       fgCode.TextMatrix(Row, pickcol::DUnit), CellNumber(fgCode.TextMatrix(Row, pickcol::MinBuy)));
  // Message and refusal are handled apart: a box alone informs the user and lets the edit go on.
  if (!access.box.isEmpty()) {
    G.gvMsg = access.box;
    quantityBox(access.box);
  }
  if (access.refuse) Cancel = true;
}

void fmHelpSupp_S::fgCode_KeyPress(int& KeyAscii) {
  // Enter is the KeyDown handler's.
  if (KeyAscii == vbKeyReturn) KeyAscii = 0;
}

void fmHelpSupp_S::fgCode_ValidateEdit(int Row, int Col, bool& Cancel) {
  // EditText is what is being typed; the cell itself keeps its old value until the edit is
  // accepted.
  const QString t = vb::UCase(vb::Trim(fgCode.EditText));
  const Decimal maxQty = CellNumber(fgCode.TextMatrix(Row, pickcol::MaxQty));
  const Decimal minBuy = CellNumber(fgCode.TextMatrix(Row, pickcol::MinBuy));
  switch (Col) {
    case pickcol::Price:
      // A price touched is marked, whether it is taken or not.
      fgCode.Cell(flexcpForeColor, Row, pickcol::Price) = kPickRed;
      if (!IsNumberText(t)) {
        errorBox(QStringLiteral("數量一定要是數字"));
        Cancel = true;
      }
      break;
    case pickcol::Qty:
      if (!Accepted(CheckPickerQuantity(t, RowClosed(Row), maxQty, minBuy))) Cancel = true;
      break;
    case pickcol::Packs: {
      // The accepted packs are turned into a quantity and put in the quantity column, because
      // cmdSelect_Click reads that column and not the packs. Without a quantity in the entry the
      // column stays as it was.
      const QuantityEntry entry = CheckPickerPacks(t, RowClosed(Row), maxQty, minBuy);
      if (!Accepted(entry))
        Cancel = true;
      else if (entry.qty)
        fgCode.TextMatrix(Row, pickcol::Qty) = *entry.qty;
      break;
    }
    default:
      break;
  }
}

void fmHelpSupp_S::fgCode_Click() {
  // A click on the heading also gets here; ReturnData refuses row 0 and the window stays open.
  if (!mbMutiSelect) {
    ReturnData(fgCode.Row(), true);
    return;
  }
  if (mvPOSMode == u"Y" && fgCode.Col() == pickcol::Qty && fgCode.Row() >= fgCode.FixedRows()) TouchQuantityEntry();
}

void fmHelpSupp_S::TouchQuantityEntry() {
  // The row is fixed before the keypad opens, so the number goes to the row that was clicked.
  const int r = fgCode.Row();
  // Nothing can be keyed into a closed row: the keypad does not open.
  if (RowClosed(r)) return;
  QString typed;
  if (!DefaultInstance<frmNumKey>().ShowInput(typed)) return;
  const QuantityEntry entry = CheckPickerQuantity(typed, false, CellNumber(fgCode.TextMatrix(r, pickcol::MaxQty)),
                                                  CellNumber(fgCode.TextMatrix(r, pickcol::MinBuy)));
  // A cell written from code does not pass through fgCode_ValidateEdit, which is why the same
  // check against the maximum and the minimum purchase was made above.
  if (Accepted(entry)) fgCode.TextMatrix(r, pickcol::Qty) = typed;
}

void fmHelpSupp_S::fgCode_KeyDown(int& KeyCode, int Shift) {
  (void)Shift;
  if (KeyCode != vbKeyReturn && KeyCode != vbKeySpace) return;
  if (!mbMutiSelect) {
    // The key is used up here, so the grid does not act on it as well.
    KeyCode = 0;
    ReturnData(fgCode.Row(), true);
    return;
  }
  const int r = fgCode.Row();
  if (fgCode.Col() == pickcol::Price) {
    KeyCode = 0;
    fgCode.Col = pickcol::Qty;
  } else if (fgCode.Col() == pickcol::Qty) {
    KeyCode = 0;
    // Steps down a row and wraps from the last to the first item. With three items Rows() is 4:
    // from row 1 it goes to 2, and from row 3, as 3 + 1 is not below 4, back to row 1.
    fgCode.Row = r + 1 < fgCode.Rows() ? r + 1 : fgCode.FixedRows();
  }
}

void fmHelpSupp_S::cmdCancel_Click() {
  // Set before Hide, since hiding ends the modal show and ShowList then reads the flag.
  mbCancelled = true;
  DoEvents();
  Hide();
}

void fmHelpSupp_S::Form_KeyDown(int& KeyCode, int Shift) {
  (void)Shift;
  if (KeyCode != vbKeyEscape) return;
  KeyCode = 0;
  mbCancelled = true;
  Hide();
}

void fmHelpSupp_S::Form_QueryUnload(int& Cancel, int UnloadMode) {
  (void)Cancel, (void)UnloadMode;
  // Closing by the close box counts as a cancel. Cancel is left alone, so the unload goes ahead.
  mbCancelled = true;
}

// ---- The confirm in the history and quotation modes ------------------------------

void fmHelpSupp_S::RemoveBlankLastLine() {
  const int last = mFG->Rows() - 1;
  // A code of spaces counts as blank. In a grid with headings alone, last lies below FixedRows and
  // nothing is removed.
  if (last < mFG->FixedRows() || !vb::Trim(mFG->TextMatrix(last, itemcol::VURNo)).isEmpty()) return;
  const int state = RowState(*mFG, last);
  if (state == fgRowAdded || state == 0) mFG->RemoveItem(last);
}

bool fmHelpSupp_S::AppendPickedLine(const Decimal& qty, const Material& m) {
  // The price comes from PICKF4 and most cells below from the other results, so TakeResults must
  // have run for this same row first.
  const Decimal price = SlipTypeZeroesPrice(G.gvSlipType) ? Decimal() : CellNumber(PICKF4);
  const QString mode = G.gMainForm ? G.gMainForm->mvCalAmtMode : QStringLiteral(" ");
  // Worked out before the caller's grid is touched: a refused amount leaves it as it was, its
  // blank last line included.
  const Decimal amount = LineAmount(qty, price, mode);
  if (!amount.isValid()) {
    errorBox(QStringLiteral("金額超出範圍"));
    return false;
  }
  RemoveBlankLastLine();
  FGAddItem(*mFG, itemcol::Seq);
  // The line just appended is the last one, and the cells below are written to it by that index.
  const int r = mFG->Rows() - 1;
  mFG->TextMatrix(r, itemcol::VURNo) = PICKF1;
  mFG->TextMatrix(r, itemcol::VURName) = PICKF2;
  mFG->TextMatrix(r, linecol::Unit) = PICKF3;
  mFG->TextMatrix(r, itemcol::InPrice) = NumberText(price);
  mFG->TextMatrix(r, linecol::LType) = PICKF6;
  mFG->TextMatrix(r, linecol::UUnit) = PICKF5;
  mFG->TextMatrix(r, linecol::UQty) = PICKF7;
  mFG->TextMatrix(r, itemcol::VURNo_S) = PICKF8;
  mFG->TextMatrix(r, itemcol::VURFlag) = PICKF9;
  mFG->TextMatrix(r, itemcol::MinBuy) = NumberText(MinBuy);
  mFG->TextMatrix(r, itemcol::InTax) = InTax;
  if (fvFixedPrice == u"Y") mFG->TextMatrix(r, itemcol::Fixed) = QStringLiteral("Y");
  mFG->TextMatrix(r, itemcol::InAmt) = AmountText(amount, G.gsAmtFmt);
  mFG->TextMatrix(r, itemcol::InQty) = NumberText(qty);
  mFG->TextMatrix(r, linecol::Dscp) = m.dscp;
  return true;
}

void fmHelpSupp_S::cmdSelect_Click() {
  QList<int> rows;
  QStringList codes;
  for (int r = fgCode.FixedRows(); r < fgCode.Rows(); ++r) {
    // A quantity that reads as zero means the row was not chosen.
    if (CellNumber(fgCode.TextMatrix(r, pickcol::Qty)).isZero()) continue;
    rows << r;
    codes << fgCode.TextMatrix(r, pickcol::Code);
  }
  // The chosen materials in one statement, whatever their number.
  vb::Err().Clear();
  // With no row chosen this gives an empty set without running a statement; the loop below then
  // does nothing, and the window closes as confirmed with no line added.
  const auto found = ReadMaterials(codes);
  if (!found) {
    ErrReport(QStringLiteral("fmHelpSupp_S_cmdSelect_Click"));
    // The window stays open with the typed quantities, so the confirm can be tried again.
    return;
  }
  for (int r : rows) {
    const Material* m = FindMaterial(*found, fgCode.TextMatrix(r, pickcol::Code));
    if (!m) {
      // Written with another material's values it would be a wrong line.
      G.gvMsg = QStringLiteral("物料檔內無此物料");
      errorBox(G.gvMsg + QStringLiteral(": ") + fgCode.TextMatrix(r, pickcol::Code));
      continue;
    }
    // Fills the result fields that AppendPickedLine reads, so the two calls stay in this order.
    // After the loop the fields hold the last row taken.
    TakeResults(r, *m);
    // An amount that cannot be held is reported inside the call and the loop goes on with the next
    // row.
    AppendPickedLine(CellNumber(fgCode.TextMatrix(r, pickcol::Qty)), *m);
  }
  Hide();
}
