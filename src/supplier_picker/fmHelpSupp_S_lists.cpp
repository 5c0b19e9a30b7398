// What the supplier item picker lists in each of its modes, each list read
// in a constant number of statements whatever its rows: the purchase history,
// the combination items and the supplier's quotations; and the materials a
// pick or a confirm hands back.
#include <QSet>

#include "entry/line_rules.h"
#include "foundation/dates.h"
#include "foundation/dialect.h"
#include "foundation/errors.h"
#include "foundation/globals.h"
#include "foundation/literals.h"
#include "platform/db.h"
#include "platform/err.h"
#include "platform/prompter.h"
#include "platform/vb.h"
#include "supplier_picker/fmHelpSupp_S.h"
#include "supplier_picker/picker_rules.h"

namespace {

QString fieldText(db::Recordset& rs, const char* name) {
  return vb::Text(rs.Fields(QString::fromLatin1(name)).Value());
}

// The statement on the main connection; null (reported under "ShowSelect") on failure.
std::shared_ptr<db::Recordset> listQuery(const QString& sql) {
  // Cleared first, so that what is reported below belongs to this statement and not to an earlier
  // error.
  vb::Err().Clear();
  G.gvSQL = sql;
  std::shared_ptr<db::Recordset> rs;
  if (G.gConn)
    rs = G.gConn->Execute(G.gvSQL);
  else
    vb::Err().Raise(91, QStringLiteral("Object variable or With block variable not set"));
  if (!rs) ErrReport(QStringLiteral("ShowSelect"));
  return rs;
}

// One empty cell for each pickcol column, so that the lists can fill cells by index. What a list
// does not fill stays empty: quantity and packs start that way in all three modes.
QStringList emptyCells() {
  QStringList cells;
  for (int c = 0; c < pickcol::Count; ++c) cells << QString();
  return cells;
}

// Returns false so that an opening call can end with it directly; the window is loaded by then but
// has not been shown.
bool nothingListed(const QString& msg) {
  G.gvMsg = msg;
  MsgBox(G.gvMsg, vbInformation);
  return false;
}

}  // namespace

// ---- The history mode ----------------------------------------------------------

bool fmHelpSupp_S::ShowSelect(FlexGrid& pFG, const QString& pvDeptNo, const QString& pvSuppNo, const QString& pvSInDate,
                              const QString& pvFixedPrice, bool pbMutiSelect) {
  // Must come first: it loads the window and empties the list to which the rows below are added.
  BeginMode(Mode::History, pFG, pvFixedPrice, pbMutiSelect);
  // Affects the sort order alone: by code when "Y", otherwise by remark and, within a remark, the
  // newest purchase first.
  const QString noBuyPrice = FlagParam("NOBuyPrice");
  // One statement: each purchase with its material's names, limits and, when
  // asked, whether a quotation holds on the receiving date.
  const QString quoted =
      pvFixedPrice == u"Y" ? QuotationMarkSql(QStringLiteral("s.VURNo"), pvDeptNo, pvSInDate) : QStringLiteral(" 'N' ");
  // The inner join leaves out purchases whose material is no longer on file. In SQL a comparison
  // with NULL is not true, so a material whose flag is NULL is left out together with the stopped
  // ones.
  auto rs =
      listQuery(QStringLiteral(" SELECT s.VURNo, s.BuyPrice, s.BuyDate, s.RNo, s.Remark, v.VURName, v.Unit,") +
                QStringLiteral(" v.BuyPrice AS VURBuyPrice, v.Remark AS VURRemark, v.MinBuy, v.InTax, v.DUnit,") +
                QStringLiteral(" v.PurQtyE, v.PurPriceB, v.PurPriceE, ") + quoted + QStringLiteral(" AS Quoted ") +
                QStringLiteral(" FROM Supp_S s JOIN VUR v ON s.VURNo = v.VURNo ") +
                QStringLiteral(" WHERE s.SuppNo = ") + QuotStr(pvSuppNo) + QStringLiteral(" AND v.VURFlag <> 'S' ") +
                (noBuyPrice == u"Y" ? QStringLiteral(" ORDER BY s.VURNo ")
                                    : QStringLiteral(" ORDER BY s.Remark, s.BuyDate DESC, s.VURNo ")));
  if (!rs) return false;

  struct Marks {
    bool red, quoted;
  };
  // Colours and closing marks are set after the rows are in, so what decides them is kept here in
  // the order of the rows.
  QList<Marks> marks;
  const bool currentPrice = G.gvCustApp == u"VASKELD9";
  // Drawing is off while rows are added, so the grid does not repaint for each one; it has to be
  // switched on again after the loop.
  fgCode.Redraw = flexRDNone;
  for (; !rs->EOF(); rs->MoveNext()) {
    QStringList cells = emptyCells();
    cells[pickcol::Code] = fieldText(*rs, "VURNo");
    cells[pickcol::Name] = NameWithRemark(fieldText(*rs, "VURName"), fieldText(*rs, "VURRemark"));
    cells[pickcol::Unit] = fieldText(*rs, "Unit");
    // The edition that buys at the master's price shows it where there is one.
    const QString master = fieldText(*rs, "VURBuyPrice");
    // With currentPrice set, a purchase at 10 of a material whose master price is 12 shows 12;
    // with a master price of 0 it shows 10. Otherwise the purchase's own price is shown.
    cells[pickcol::Price] = currentPrice && !CellNumber(master).isZero() ? master : fieldText(*rs, "BuyPrice");
    cells[pickcol::Date] = DBDateDisp(rs->Fields(QStringLiteral("BuyDate")).Value());
    cells[pickcol::RNo] = fieldText(*rs, "RNo");
    cells[pickcol::Remark] = fieldText(*rs, "Remark");
    cells[pickcol::MinBuy] = PickerNumber(fieldText(*rs, "MinBuy"));
    cells[pickcol::InTax] = fieldText(*rs, "InTax");
    cells[pickcol::DUnit] = fieldText(*rs, "DUnit");
    cells[pickcol::MaxQty] = fieldText(*rs, "PurQtyE");
    fgCode.AddItem(cells);
    MaterialLimits limits;
    limits.PurPriceB = CellNumber(fieldText(*rs, "PurPriceB"));
    limits.PurPriceE = CellNumber(fieldText(*rs, "PurPriceE"));
    // The limits are held against the price shown in the list, which may be the master's, and not
    // always against the price once paid.
    marks.append(
        {!PriceLimitWarning(limits, CellNumber(cells[pickcol::Price])).isEmpty(), fieldText(*rs, "Quoted") == u"Y"});
  }
  rs->Close();
  fgCode.Redraw = flexRDDirect;

  // Row 0 is the heading, so the last index is also the number of items: three purchases give
  // Rows() 4 and last 3.
  const int last = fgCode.Rows() - 1;
  if (last < 1) return nothingListed(QStringLiteral("無廠商進貨記錄"));
  fgCode.Row = 1;
  fgCode.Col = pickcol::Qty;
  // ShowList decides on the packs column once more: it comes back in multi select and stays hidden
  // in single select.
  for (int c : {pickcol::RNo, pickcol::Packs, pickcol::DUnit}) fgCode.ColHidden(c) = true;
  // White goes on before the loop below, so that the grey of a quoted row can cover these columns
  // too.
  for (int c : {pickcol::Qty, pickcol::Remark, pickcol::Packs})
    fgCode.Cell(flexcpBackColor, 1, c, last, c) = kPickWhite;
  for (int r = 1; r <= last; ++r) {
    // Grid row 1 belongs to the first record, hence the index one lower.
    const Marks& m = marks[r - 1];
    fgCode.RowData(r) = QString();
    if (m.red) fgCode.Cell(flexcpForeColor, r, pickcol::Code, r, pickcol::Price) = kPickRed;
    if (m.quoted) {
      // The mark in RowData is what closes the row, through RowClosed; the grey merely shows it.
      // The purchase date gives way to the quotation text.
      fgCode.RowData(r) = QString::fromUtf16(kNoInputMark);
      fgCode.Cell(flexcpBackColor, r, 0, r, pickcol::Count - 1) = kPickGrey;
      fgCode.TextMatrix(r, pickcol::Date) = QString::fromUtf16(kQuotedText);
    }
  }
  return ShowList();
}

// ---- The combination items -------------------------------------------------------

bool fmHelpSupp_S::ShowSelectSet(FlexGrid& pFG, const QString& pvDeptNo, const QString& pvSuppNo,
                                 const QString& pvSInDate, const QString& pvFixedPrice, bool pbMutiSelect) {
  (void)pvSuppNo;  // the same items for every supplier
  BeginMode(Mode::Combination, pFG, pvFixedPrice, pbMutiSelect);
  // An item is on file when the master holds it and it is not stopped; its
  // remark counts either way.
  const QString quoted = pvFixedPrice == u"Y" ? QuotationMarkSql(QStringLiteral("b.ItemNo"), pvDeptNo, pvSInDate)
                                              : QStringLiteral(" 'N' ");
  // VUR is joined twice. v takes only materials not stopped and supplies the data; r takes the
  // material whatever its flag, so a stopped item still shows its remark. The flag test stands in
  // the join and not in a WHERE, which would drop the items not on file. DISTINCT works on the
  // pair, so an item stored under two names is listed twice.
  auto rs = listQuery(
      QStringLiteral(" SELECT b.ItemNo, b.ItemName, v.VURNo AS OnFile, v.Unit, v.BuyPrice, v.BuyDate,") +
      QStringLiteral(" v.MinBuy, v.DUnit, r.Remark AS VURRemark, ") + quoted +
      QStringLiteral(" AS Quoted FROM (SELECT DISTINCT ItemNo, ItemName FROM vurboma) b ") +
      QStringLiteral(" LEFT JOIN VUR v ON v.VURNo = b.ItemNo AND v.VURFlag <> 'S' ") +
      QStringLiteral(" LEFT JOIN VUR r ON r.VURNo = b.ItemNo ") + QStringLiteral(" ORDER BY b.ItemNo, b.ItemName "));
  if (!rs) return false;

  QList<bool> onFile, quotedRows;
  fgCode.Redraw = flexRDNone;
  for (; !rs->EOF(); rs->MoveNext()) {
    QStringList cells = emptyCells();
    // The left join leaves OnFile NULL when no material that is in use matches the item.
    const bool found = !vb::IsNull(rs->Fields(QStringLiteral("OnFile")).Value());
    cells[pickcol::Code] = fieldText(*rs, "ItemNo");
    cells[pickcol::Name] = NameWithRemark(fieldText(*rs, "ItemName"), fieldText(*rs, "VURRemark"));
    if (found) {
      cells[pickcol::Unit] = fieldText(*rs, "Unit");
      cells[pickcol::Price] = PickerNumber(fieldText(*rs, "BuyPrice"));
      cells[pickcol::Date] = DBDateDisp(rs->Fields(QStringLiteral("BuyDate")).Value());
      cells[pickcol::MinBuy] = PickerNumber(fieldText(*rs, "MinBuy"));
      cells[pickcol::DUnit] = fieldText(*rs, "DUnit");
    } else {
      cells[pickcol::Price] = QStringLiteral("0");
      cells[pickcol::Remark] = QStringLiteral("未建檔");
      cells[pickcol::MinBuy] = QStringLiteral("0");
    }
    fgCode.AddItem(cells);
    onFile << found;
    // An item not on file does not count as quoted, so its "未建檔" remark is not replaced by the
    // quotation text below.
    quotedRows << (found && fieldText(*rs, "Quoted") == u"Y");
  }
  rs->Close();
  fgCode.Redraw = flexRDDirect;

  const int last = fgCode.Rows() - 1;
  if (last < 1) return nothingListed(QStringLiteral("未設定組合品項"));
  const QString closed = QString::fromUtf16(kNoInputMark);
  // The order of the three steps decides the colours: grey for rows not on file, then white over
  // the quantity and remark columns, then grey over the whole of a quoted row. Swapping the last
  // two would leave white cells in a quoted row.
  for (int r = 1; r <= last; ++r) {
    fgCode.RowData(r) = onFile[r - 1] ? QString() : closed;
    if (!onFile[r - 1]) fgCode.Cell(flexcpBackColor, r, 0, r, pickcol::Count - 1) = kPickGrey;
  }
  // An item not on file is grey but where the user would type.
  for (int c : {pickcol::Qty, pickcol::Remark}) fgCode.Cell(flexcpBackColor, 1, c, last, c) = kPickWhite;
  for (int r = 1; r <= last; ++r) {
    if (!quotedRows[r - 1]) continue;
    fgCode.RowData(r) = closed;
    fgCode.Cell(flexcpBackColor, r, 0, r, pickcol::Count - 1) = kPickGrey;
    fgCode.TextMatrix(r, pickcol::Remark) = QString::fromUtf16(kQuotedText);
  }
  return ShowList();
}

// ---- The supplier's quotations -----------------------------------------------------

bool fmHelpSupp_S::ShowSelectPO(FlexGrid& pFG, const QString& pvDeptNo, const QString& pvSuppNo,
                                const QString& pvSInDate, bool pbMutiSelect) {
  // The fixed-price flag is given as "Y" whatever the caller has, so the lines written carry the
  // mark and fgCode_BeforeEdit applies the fixed-price rules.
  BeginMode(Mode::Quotation, pFG, QStringLiteral("Y"), pbMutiSelect);
  // The company's or every company's quotations valid on the day.
  const QString date = QuotDate(pvSInDate);
  // Both ends count: a quotation from the 1st to the 10th holds on either day. The brackets keep
  // the OR together, as AND binds tighter. MarkCheaperSuppliers reuses this text, so its statement
  // must also call SUPP_PO p.
  const QString valid = QStringLiteral(" (p.DeptNo = ") + QuotStr(pvDeptNo) +
                        QStringLiteral(" OR p.DeptNo IS NULL OR p.DeptNo = '') AND p.PODateB <= ") + date +
                        QStringLiteral(" AND p.PODateE >= ") + date;
  // A missing remark sorts as an empty one on every database, so each picks
  // the same quotation of a material.
  auto rs = listQuery(QStringLiteral(" SELECT p.VURNo, p.POPrice, p.PODateB, p.Remark, p.RNo, v.VURName, v.Unit,") +
                      QStringLiteral(" v.Remark AS VURRemark, v.MinBuy, v.InTax, v.DUnit, v.PurQtyE ") +
                      QStringLiteral(" FROM SUPP_PO p JOIN VUR v ON p.VURNo = v.VURNo ") +
                      QStringLiteral(" WHERE p.SuppNo = ") + QuotStr(pvSuppNo) + QStringLiteral(" AND") + valid +
                      QStringLiteral(" AND p.BestBuy = 'Y' AND v.VURFlag <> 'S' ") +
                      QStringLiteral(" ORDER BY p.PODateB DESC, ") + SqlConcat({QStringLiteral("p.Remark")}) +
                      QStringLiteral(", p.VURNo, p.RNo "));
  if (!rs) return false;

  // Keeping the first row of a code is right only because the statement sorts by starting date,
  // newest first. Of two quotations starting on 1 May and 1 April, the May one is listed and the
  // other passed over.
  QSet<QString> listed;
  fgCode.Redraw = flexRDNone;
  for (; !rs->EOF(); rs->MoveNext()) {
    const QString code = fieldText(*rs, "VURNo");
    if (listed.contains(code)) continue;  // the newest quotation of the material is listed
    listed.insert(code);
    QStringList cells = emptyCells();
    cells[pickcol::Code] = code;
    cells[pickcol::Name] = NameWithRemark(fieldText(*rs, "VURName"), fieldText(*rs, "VURRemark"));
    cells[pickcol::Unit] = fieldText(*rs, "Unit");
    cells[pickcol::Price] = PickerNumber(fieldText(*rs, "POPrice"));
    cells[pickcol::Date] = DBDateDisp(rs->Fields(QStringLiteral("PODateB")).Value());
    cells[pickcol::RNo] = PickerNumber(fieldText(*rs, "RNo"));
    cells[pickcol::Remark] = fieldText(*rs, "Remark");
    cells[pickcol::MinBuy] = PickerNumber(fieldText(*rs, "MinBuy"));
    cells[pickcol::InTax] = fieldText(*rs, "InTax");
    cells[pickcol::DUnit] = fieldText(*rs, "DUnit");
    cells[pickcol::MaxQty] = PickerNumber(fieldText(*rs, "PurQtyE"));
    fgCode.AddItem(cells);
    // The row just added is the last one. An empty RowData leaves it open for input.
    fgCode.RowData(fgCode.Rows() - 1) = QString();
  }
  rs->Close();
  fgCode.Redraw = flexRDDirect;

  const int last = fgCode.Rows() - 1;
  if (last < 1) return nothingListed(QStringLiteral("無廠商進貨記錄"));
  fgCode.ColHidden(pickcol::RNo) = true;
  for (int c : {pickcol::Qty, pickcol::Remark, pickcol::Packs})
    fgCode.Cell(flexcpBackColor, 1, c, last, c) = kPickWhite;
  // Runs once the rows are in, because it compares with their prices, and before ShowList, whose
  // AutoSize then measures the hints too. On a failure the window is not shown.
  if (!MarkCheaperSuppliers(pvSuppNo, valid)) return false;
  return ShowList();
}

// Works in two passes: the sorted statement is cut down to one lowest price per material, then
// each listed row is compared with it. The statement covers whatever this supplier has quoted at
// any time, so it can return materials that are not listed; those match no row. The other
// suppliers' quotations need not be marked as best buy.
bool fmHelpSupp_S::MarkCheaperSuppliers(const QString& pvSuppNo, const QString& valid) {
  // Every other supplier's quotation of the listed materials, lowest first;
  // suppliers at the same price by code, so that every database names the same.
  auto rs = listQuery(QStringLiteral(" SELECT p.VURNo, p.POPrice, p.SuppNo, s.SuppNo AS Known, s.SuppName ") +
                      QStringLiteral(" FROM SUPP_PO p LEFT JOIN Supp s ON s.SuppNo = p.SuppNo ") +
                      QStringLiteral(" WHERE p.SuppNo <> ") + QuotStr(pvSuppNo) + QStringLiteral(" AND") + valid +
                      QStringLiteral(" AND p.POPrice IS NOT NULL AND p.VURNo IN (SELECT o.VURNo FROM SUPP_PO o ") +
                      QStringLiteral(" WHERE o.SuppNo = ") + QuotStr(pvSuppNo) + QStringLiteral(")") +
                      QStringLiteral(" ORDER BY p.VURNo, p.POPrice, p.SuppNo "));
  if (!rs) return false;
  struct Lowest {
    Decimal price;
    QString name;
  };
  QHash<QString, Lowest> lowest;
  for (; !rs->EOF(); rs->MoveNext()) {
    const QString code = fieldText(*rs, "VURNo");
    // Rows come by material and then by price, so the first one of a code is the cheapest and
    // later ones are passed over.
    if (lowest.contains(code)) continue;
    const QString suppNo = fieldText(*rs, "SuppNo");
    // Tells a supplier missing from Supp, whose number is shown instead, from one that is there
    // with an empty name.
    const bool known = !vb::IsNull(rs->Fields(QStringLiteral("Known")).Value());
    lowest.insert(code, {CellNumber(fieldText(*rs, "POPrice")), known ? fieldText(*rs, "SuppName") : suppNo});
  }
  rs->Close();
  for (int r = 1; r < fgCode.Rows(); ++r) {
    const auto it = lowest.constFind(fgCode.TextMatrix(r, pickcol::Code));
    // The other price must be strictly lower: against a listed 10, a 9.5 gets the hint and another
    // 10 does not.
    if (it == lowest.constEnd() || !(it->price < CellNumber(fgCode.TextMatrix(r, pickcol::Price)))) continue;
    G.gvMsg = QStringLiteral("最低價:") + NumberText(it->price) + u'-' + it->name;
    // The hint takes the place of the quotation's own remark in the list.
    fgCode.TextMatrix(r, pickcol::Remark) = G.gvMsg;
    fgCode.Cell(flexcpForeColor, r, pickcol::Remark) = kPickRed;
  }
  return true;
}

// ---- The materials handed back ---------------------------------------------------

std::optional<fmHelpSupp_S::Materials> fmHelpSupp_S::ReadMaterials(const QStringList& codes) {
  // Failures are left in vb::Err() and not reported here. ReadMaterial and cmdSelect_Click clear
  // it before the call and report under their own names.
  if (!G.gConn) {
    vb::Err().Raise(91, QStringLiteral("Object variable or With block variable not set"));
    return std::nullopt;
  }
  QStringList literals;
  for (const QString& c : codes) {
    const QString lit = QuotStr(c);
    // The history can list a material several times, so repeated codes are dropped: A, A and B
    // give two literals.
    if (!literals.contains(lit)) literals << lit;
  }
  Materials found;
  // An empty IN list is not valid standard SQL. The empty set returned here is a success with
  // nothing found, unlike the nullopt of a failure.
  if (literals.isEmpty()) return found;
  G.gvSQL = QStringLiteral(" SELECT VURNo, VURName, Unit, UUnit, LType, UQty, VURNo_S, VURFlag, MinBuy, InTax,") +
            QStringLiteral(" VURDscp, BuyPrice FROM VUR WHERE VURNo IN (") + literals.join(u',') + u')';
  auto rs = G.gConn->Execute(G.gvSQL);
  if (!rs) return std::nullopt;
  for (; !rs->EOF(); rs->MoveNext()) {
    Material m;
    m.vurNo = fieldText(*rs, "VURNo");
    m.name = fieldText(*rs, "VURName");
    m.unit = fieldText(*rs, "Unit");
    m.uUnit = fieldText(*rs, "UUnit");
    m.lType = fieldText(*rs, "LType");
    m.uQty = fieldText(*rs, "UQty");
    m.vurNo_S = fieldText(*rs, "VURNo_S");
    m.flag = fieldText(*rs, "VURFlag");
    m.minBuy = CellNumber(fieldText(*rs, "MinBuy"));
    m.inTax = fieldText(*rs, "InTax");
    m.dscp = fieldText(*rs, "VURDscp");
    m.buyPrice = fieldText(*rs, "BuyPrice");
    // Keyed by the trimmed code because FindMaterial trims what it looks for; a code padded with
    // spaces by the database is still found.
    found.insert(vb::Trim(m.vurNo), m);
  }
  rs->Close();
  return found;
}
