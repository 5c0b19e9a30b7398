/*
 * Reads the materials marked POS with their stores, quotations and assignments, and turns a
 * material into a price and a line of text. The Read functions share one row loop, which returns
 * false on failure and leaves the error in place. The price comes from PosUnitPrice first, since
 * PosListLine writes it as given. PosLineEncodable has to be asked with the same store and
 * bySupplier as PosListLine, so that the codes checked are the codes written.
 */
#include "export/pos_lists.h"

#include "entry/line_rules.h"
#include "foundation/codes.h"
#include "foundation/dialect.h"
#include "foundation/literals.h"
#include "platform/db.h"
#include "platform/err.h"
#include "platform/text.h"
#include "platform/vb.h"

namespace {

QString posCondition(const QString& column) { return column + QStringLiteral(" = ") + QuotStr(QStringLiteral("POS")); }

QString fieldText(db::Recordset& rs, int i) { return vb::Text(rs.Fields(i).Value()); }

// The statement's rows, one call of each per row; false (the error left) when it failed.
template <class Fn>
bool eachRow(const QString& sql, Fn&& fn) {
  db::Connection* conn = MainConn();
  if (!conn) return false;
  // Cleared so that an error found after a false return belongs to this statement.
  vb::Err().Clear();
  auto rs = conn->Execute(sql);
  if (!rs) return false;
  if (rs->State() != db::adStateOpen) {
    rs->EOF();  // leaves the error of a statement that returned no rows
    return false;
  }
  for (; !rs->EOF(); rs->MoveNext()) fn(*rs);
  rs->Close();
  return true;
}

// floor(p × 10^digits ÷ uqty + 0.5) ÷ 10^digits, exactly: a half goes up, below zero too.
Decimal perUnit(const Decimal& p, const Decimal& uqty, int digits) {
  // Numerator and divisor are doubled to bring the half in without a fraction. 10 ÷ 3 with one
  // digit: (10 × 10 × 2 + 3) ÷ 6 = 33.8, floor 33, so 3.3. uqty must be above zero, and any digits
  // other than 4 scale by 10.
  const Decimal scale = digits == 4 ? Decimal(10000) : Decimal(10);
  return (p * scale * Decimal(2) + uqty).divide(uqty * Decimal(2), 0, Decimal::Rounding::Floor).divide(scale, digits);
}

}  // namespace

PosMaterial PosMaterialOf(const QStringList& cells) {
  // A short row gives empty texts for the cells it lacks. The positions below are the column order
  // of PosMaterialsSQL, so both change together.
  auto text = [&](int i) { return i < cells.size() ? cells[i] : QString(); };
  auto number = [&](int i) { return CellNumber(text(i)); };
  PosMaterial m;
  m.LType = text(0);
  m.StoreID = text(1);
  m.VURNo = text(2);
  m.VURName = text(3);
  m.UQty = number(4);
  m.VURDscp = text(5);
  m.UUnit = text(6);
  m.BuyPrice = number(7);
  m.AvgPrice = number(8);
  m.SalePrice = number(9);
  m.BuySuppNo = text(10);
  return m;
}

QString PosMaterialsSQL() {
  return QStringLiteral("Select LType, StoreID, VURNo, VURName, UQty, VURDscp, UUnit, BuyPrice, AvgPrice, SalePrice, "
                        "BuySuppNo From VUR Where ") +
         posCondition(QStringLiteral("DSpec"));
}

bool ReadPosMaterials(QList<PosMaterial>& materials) {
  materials.clear();
  return eachRow(PosMaterialsSQL(), [&](db::Recordset& rs) {
    QStringList cells;
    for (int i = 0; i < rs.Fields().Count(); ++i) cells << fieldText(rs, i);
    materials.append(PosMaterialOf(cells));
  });
}

QString PosExtractSQL() {
  return QStringLiteral("Select VURNo, VURNo_S, LType, VURName, VURDscp, BuyPrice, PriceRate, BuyDate, BuySuppNo, "
                        "VURFlag, Unit, UUnit, SUnit, DUnit, DSpec, UQty, Remark From VUR Where ") +
         posCondition(QStringLiteral("DSpec")) + QStringLiteral(" Order By VURNo");
}

bool ReadPosStores(QList<PosStore>& stores) {
  stores.clear();
  const QString sql = QStringLiteral("Select CompNo, Remark From Corp Where ") + SqlLength(QStringLiteral("CompNo")) +
                      QStringLiteral(" = 3 And ") + SqlHasText(QStringLiteral("Remark")) +
                      QStringLiteral(" And CompNo In (Select CompNo From VURStore) Order By CompNo");
  return eachRow(sql, [&](db::Recordset& rs) { stores.append({fieldText(rs, 0), fieldText(rs, 1)}); });
}

bool ReadPosQuotations(const QString& dayLiteral, QHash<QString, Decimal>& prices) {
  prices.clear();
  // One statement for every material; the first row of each is its best.
  const QString sql =
      QStringLiteral("Select v.VURNo, p.POPrice From SUPP_PO p, VUR v Where v.VURNo = p.VURNo And ") +
      posCondition(QStringLiteral("v.DSpec")) + QStringLiteral(" And p.BestBuy = ") + QuotStr(QStringLiteral("Y")) +
      QStringLiteral(" And p.PODateB <= ") + dayLiteral + QStringLiteral(" And p.PODateE >= ") + dayLiteral +
      QStringLiteral(" Order By v.VURNo, p.PODateB Desc, p.RNo Desc");
  return eachRow(sql, [&](db::Recordset& rs) {
    const QString vurNo = fieldText(rs, 0);
    // Rows come with the latest start first, so later rows of a material are passed over: with
    // starts of 1 March at 12 and 1 February at 10, 12 stays.
    if (!prices.contains(vurNo)) prices.insert(vurNo, CellNumber(fieldText(rs, 1)));
  });
}

// The tab keeps the two codes apart; joined directly, "A1" with "23" and "A12" with "3" would be
// the same key.
QString PosAssignmentKey(const QString& vurNo, const QString& compNo) { return vurNo + u'\t' + compNo; }

bool ReadPosAssignments(QSet<QString>& assigned) {
  assigned.clear();
  // The values come from VUR and Corp, so they match the materials and stores
  // read by the other statements as the database compares them.
  const QString sql = QStringLiteral("Select v.VURNo, c.CompNo From VURStore s, VUR v, Corp c "
                                     "Where v.VURNo = s.VURNo And c.CompNo = s.CompNo And ") +
                      posCondition(QStringLiteral("v.DSpec"));
  return eachRow(sql, [&](db::Recordset& rs) { assigned.insert(PosAssignmentKey(fieldText(rs, 0), fieldText(rs, 1))); });
}

Decimal PosUnitPrice(const PosPriceRule& rule, const PosMaterial& m, const std::optional<Decimal>& quotation) {
  const Decimal zero;
  // The first of BuyPrice and AvgPrice above zero wins, else SalePrice as it stands: 0, 12.5 and
  // 20 give 12.5.
  Decimal p = m.BuyPrice > zero ? m.BuyPrice : m.AvgPrice > zero ? m.AvgPrice : m.SalePrice;
  // Leaves before the zero replacement below, so a list without prices carries 0.
  if (!rule.pricesWanted) return zero;
  // A missing quotation counts as 0; it does not bring back the material's own price.
  if (rule.byQuotation) p = quotation.value_or(zero);
  // Held as the language's four-decimal fixed point.
  p = p.round(4, Decimal::Rounding::HalfEven);
  const bool fourDecimals = rule.list == PosList::AllStores || rule.edition == QLatin1String(kPosEditionFourDecimals);
  // A UQty of zero or less leaves the price per receiving unit, with up to four decimals on either
  // list.
  if (m.UQty > zero) p = perUnit(p, m.UQty, fourDecimals ? 4 : 1);
  // 0.4 over 10 units is 0.04, which rounds to 0 at one digit; such a price is replaced so that a
  // wanted price is not zero on these lists.
  if (!fourDecimals && p.isZero()) p = Decimal::fromParts(1, 1);
  return p;
}

// Commas turn into blanks before trimming, so one at either end vanishes, and apostrophes are
// doubled before the outer pair is added: "5' pipe," becomes '5'' pipe'.
QString PosText(const QString& value) {
  QString s = value;
  s.remove(QStringLiteral("\r\n"));
  s.remove(u'\r');
  s.remove(u'\n');
  s.replace(u',', u' ');
  s = vb::Trim(s);
  s.replace(QStringLiteral("'"), QStringLiteral("''"));
  return u'\'' + s + u'\'';
}

QString PosListHeader() { return QStringLiteral("StoreID,MatType,MatNo,MatName,MatUnit,MatPrice,Remark"); }

// The cells stand in the order of PosListHeader, so a new column belongs in both.
QString PosListLine(const QString& storeId, const PosMaterial& m, bool bySupplier, const Decimal& price) {
  QString line = QStringList{PosText(storeId),   PosText(bySupplier ? m.BuySuppNo : m.LType),
                             PosText(m.VURNo),   PosText(m.VURName),
                             PosText(m.UUnit),   price.toString(),
                             PosText(m.VURDscp)}
                     .join(u',');
  line.remove(QStringLiteral("\r\n"));
  line.remove(u'\n');
  line.remove(u'\r');
  return line;
}

bool PosLineEncodable(ansi::ExportCheck& check, const QString& storeId, const PosMaterial& m, bool bySupplier) {
  const QString record = QStringLiteral("物料 ") + m.VURNo;
  if (!check.key(record, QStringLiteral("店別"), storeId) ||
      !check.key(record, bySupplier ? QStringLiteral("供應商") : QStringLiteral("類別"),
                 bySupplier ? m.BuySuppNo : m.LType) ||
      !check.key(record, QStringLiteral("物料代號"), m.VURNo))
    return false;
  for (const QString* text : {&m.VURName, &m.UUnit, &m.VURDscp}) check.text(record, *text);
  return true;
}

// Text columns outside the last list, VURNo included, have to survive the code page whole, or
// RecordsetCsv refuses the extract.
CsvColumns PosExtractColumns() {
  return {QStringLiteral("物料"),
          {QStringLiteral("VURNo")},
          {QStringLiteral("VURName"), QStringLiteral("VURDscp"), QStringLiteral("Unit"), QStringLiteral("UUnit"),
           QStringLiteral("SUnit"), QStringLiteral("DUnit"), QStringLiteral("Remark")}};
}

QString PosStoreFileName(const QString& storeCode) {
  return QStringLiteral("VURMatList_") + storeCode + QStringLiteral(".txt");
}
