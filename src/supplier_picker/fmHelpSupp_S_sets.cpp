// The confirm of the combination items: each chosen item gets its own line
// (or adds to the one already there) and each of its components one line
// marked "組合品項", collecting the component's quantity per item times the
// chosen quantity of every item that holds it.
#include "entry/line_rules.h"
#include "foundation/errors.h"
#include "foundation/globals.h"
#include "foundation/gridbind.h"
#include "foundation/literals.h"
#include "platform/db.h"
#include "platform/err.h"
#include "platform/prompter.h"
#include "platform/vb.h"
#include "receiving/fmBVR640.h"
#include "supplier_picker/fmHelpSupp_S.h"
#include "supplier_picker/picker_rules.h"

namespace {

const QString kComponentMark = QStringLiteral("組合品項");

struct Component {
  QString vurNo;
  Decimal perItem;
};

// The components of the items, each item's by material code, in one
// statement; none after a failure (vb::Err() set).
std::optional<QHash<QString, QList<Component>>> readComponents(const QStringList& items) {
  QHash<QString, QList<Component>> out;
  QStringList literals;
  for (const QString& i : items) literals << QuotStr(i);
  if (literals.isEmpty()) return out;
  if (!G.gConn) {
    vb::Err().Raise(91, QStringLiteral("Object variable or With block variable not set"));
    return std::nullopt;
  }
  G.gvSQL = QStringLiteral("Select ItemNo, vurno, vurname, uQty1 from vurboma ") +
            QStringLiteral(" Where ItemNo IN (") + literals.join(u',') + QStringLiteral(") ORDER BY ItemNo, VURNO ");
  auto rs = G.gConn->Execute(G.gvSQL);
  if (!rs) return std::nullopt;
  for (; !rs->EOF(); rs->MoveNext())
    out[vb::Trim(vb::Text(rs->Fields(QStringLiteral("ItemNo")).Value()))].append(
        {vb::Text(rs->Fields(QStringLiteral("vurno")).Value()),
         CellNumber(vb::Text(rs->Fields(QStringLiteral("uQty1")).Value()))});
  rs->Close();
  return out;
}

}  // namespace

int fmHelpSupp_S::FindLine(const QString& code, bool component) const {
  for (int r = mFG->FixedRows(); r < mFG->Rows(); ++r) {
    // A line deleted before the save would take the quantity with it.
    if (RowState(*mFG, r) == fgRowDeleted) continue;
    if (mFG->TextMatrix(r, itemcol::VURNo) != code) continue;
    if (!component || mFG->TextMatrix(r, linecol::Dscp) == kComponentMark) return r;
  }
  return -1;
}

void fmHelpSupp_S::AppendItemLine(const QString& vurNo, const Material& m, bool component) {
  FGAddItem(*mFG, itemcol::Seq);
  const int r = mFG->Rows() - 1;
  mFG->TextMatrix(r, itemcol::VURNo) = vurNo;
  mFG->TextMatrix(r, itemcol::VURName) = m.name;
  mFG->TextMatrix(r, linecol::Unit) = m.unit;
  mFG->TextMatrix(r, itemcol::InPrice) = component ? QStringLiteral("0") : PickerNumber(m.buyPrice);
  mFG->TextMatrix(r, linecol::LType) = m.lType;
  mFG->TextMatrix(r, linecol::UUnit) = m.uUnit;
  mFG->TextMatrix(r, linecol::UQty) = PickerNumber(m.uQty);
  mFG->TextMatrix(r, itemcol::VURNo_S) = m.vurNo_S;
  mFG->TextMatrix(r, itemcol::VURFlag) = m.flag;
  mFG->TextMatrix(r, itemcol::MinBuy) = NumberText(m.minBuy);
  mFG->TextMatrix(r, itemcol::InTax) = m.inTax;
  mFG->TextMatrix(r, linecol::Dscp) = component ? kComponentMark : m.dscp;
  if (fvFixedPrice == u"Y") mFG->TextMatrix(r, itemcol::Fixed) = QStringLiteral("Y");
}

bool fmHelpSupp_S::NewItem(const QString& pvVURNo, bool pbS2Item) {
  std::optional<Material> m;
  if (!mFG || !ReadMaterial(pvVURNo, QStringLiteral("fmHelpSupp_S_NewItem"), m) || !m) return false;
  AppendItemLine(pvVURNo, *m, pbS2Item);
  return true;
}

void fmHelpSupp_S::SetItemQty(int row, const Decimal& qty) {
  if (qty.isZero() || row < mFG->FixedRows() || row >= mFG->Rows()) return;
  const Decimal n = CellNumber(mFG->TextMatrix(row, itemcol::InQty)) + qty;
  const QString mode = G.gMainForm ? G.gMainForm->mvCalAmtMode : QStringLiteral(" ");
  const Decimal amount = LineAmount(n, CellNumber(mFG->TextMatrix(row, itemcol::InPrice)), mode);
  if (!amount.isValid()) {
    MsgBox(QStringLiteral("金額超出範圍: ") + mFG->TextMatrix(row, itemcol::VURNo), vbOKOnly + vbCritical);
    return;
  }
  mFG->TextMatrix(row, itemcol::InAmt) = AmountText(amount, G.gsAmtFmt);
  mFG->TextMatrix(row, itemcol::InQty) = NumberText(n);
  // A stored line's new quantity must reach the stock postings.
  mFG->RowData(row) = RowStateAfterChange(RowState(*mFG, row));
}

void fmHelpSupp_S::cmdSelectSet_Click() {
  RemoveBlankLastLine();
  QList<std::pair<QString, Decimal>> chosen;
  QStringList items;
  for (int r = fgCode.FixedRows(); r < fgCode.Rows(); ++r) {
    const Decimal q = CellNumber(fgCode.TextMatrix(r, pickcol::Qty));
    if (q.isZero()) continue;
    chosen.append({fgCode.TextMatrix(r, pickcol::Code), q});
    items << fgCode.TextMatrix(r, pickcol::Code);
  }
  // The components and every material a line may be made of, in two
  // statements whatever their number.
  vb::Err().Clear();
  const auto components = readComponents(items);
  QStringList codes = items;
  if (components)
    for (const QList<Component>& list : *components)
      for (const Component& c : list) codes << c.vurNo;
  const auto found = components ? ReadMaterials(codes) : std::nullopt;
  if (!found) {
    ErrReport(QStringLiteral("fmHelpSupp_S_cmdSelectSet_Click"));
    return;
  }
  const auto newLine = [&](const QString& code, bool component) {
    const Material* m = FindMaterial(*found, code);
    if (!m) return -1;
    AppendItemLine(code, *m, component);
    return mFG->Rows() - 1;
  };
  for (const auto& [item, q] : chosen) {
    int line = FindLine(item, false);
    if (line < 0) line = newLine(item, false);
    SetItemQty(line, q);
  }
  for (const auto& [item, q] : chosen) {
    for (const Component& c : components->value(vb::Trim(item))) {
      int line = FindLine(c.vurNo, true);
      if (line < 0) line = newLine(c.vurNo, true);
      SetItemQty(line, c.perItem * q);
    }
  }
  Hide();
}
