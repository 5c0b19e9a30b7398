/*
 * Turns a material from one of several sources into the cells and the price of a receiving line.
 * PickedMaterial, AddedMaterial and LookupSupplierItem each bring their source into the common
 * MaterialValues. MaterialColumns and LinePrice then derive the column texts and the unit price
 * from it, with MaterialPath selecting what differs between the sources. Nothing here writes to
 * the grid: the results are returned for the caller to apply.
 */
#include "entry/material_entry.h"

#include <QHash>

#include "entry/fmHelpVUR.h"
#include "entry/line_rules.h"
#include "foundation/literals.h"
#include "material/fmBVR380.h"
#include "platform/db.h"
#include "platform/vb.h"

namespace {

// A number as the grid keeps it: plain, "0" for an empty or non-numeric text.
QString plainNumber(const QString& text) { return NumberText(CellNumber(text)); }

}  // namespace

// The tax kind is replaced after ListedMaterial has filled the rest, so this order matters.
MaterialValues PickedMaterial(const fmHelpVUR& p) {
  MaterialValues m = ListedMaterial(p);
  m.inTax = p.PICKF14;
  return m;
}

// The purchase price, use text and conversion unit are not set here, so LinePrice has no dialog
// price to return for such a material.
MaterialValues AddedMaterial(const fmBVR380& d) {
  MaterialValues m;
  m.vurNo = vb::Text(d.gvVURNo);
  m.vurNo_S = vb::Text(d.gvVURNo_S);
  m.name = vb::Text(d.gvVURName);
  m.dscp = vb::Text(d.gvVURDscp);
  m.unit = vb::Text(d.gvUnit);
  m.flag = vb::Text(d.gvVURFlag);
  m.lType = vb::Text(d.gvLType);
  m.uQty = vb::Text(d.gvUqty);
  m.minBuy = vb::Text(d.gvMinBuy);
  m.inTax = vb::Text(d.gvInTax);
  return m;
}

// Pairs of column and text in ascending column order. A column that a path skips has no pair at
// all, which differs from a pair with an empty text that would blank the cell. The price is not
// among them; it comes from LinePrice.
QList<std::pair<int, QString>> MaterialColumns(MaterialPath path, const MaterialValues& m) {
  using namespace itemcol;
  QList<std::pair<int, QString>> cells;
  // A typed supplier item number stays as typed.
  if (path != MaterialPath::Lookup) cells.append({VURNo_S, m.vurNo_S});
  cells.append({VURNo, m.vurNo});
  cells.append({VURName, m.name});
  cells.append({VURDscp, m.dscp});
  cells.append({Unit, m.unit});
  cells.append({VURFlag, m.flag});
  cells.append({LType, m.lType});
  // The add-material dialog has no use text and returns no conversion unit.
  if (path != MaterialPath::New) cells.append({DSpec, m.dSpec});
  cells.append({UQty, m.uQty});
  if (path == MaterialPath::Picked) cells.append({UUnit, m.uUnit});
  // The search shows the minimum order as the picker lists it.
  cells.append({MinBuy, path == MaterialPath::Search ? m.minBuy : plainNumber(m.minBuy)});
  cells.append({InTax, m.inTax});
  return cells;
}

// The order of the tests is the precedence: slip type "Z" gives "0" even when fixed is "Y" with a
// quoted 12.50, which otherwise gives "12.5". Without either, a looked-up price is normalized
// ("1,250.00" becomes "1250", empty becomes "0"), while the other paths pass the text on
// unchanged.
QString LinePrice(MaterialPath path, const MaterialValues& m, const QString& fixed, const Decimal& quoted,
                  const QString& slipType) {
  if (SlipTypeZeroesPrice(slipType)) return QStringLiteral("0");
  if (fixed == u"Y") return NumberText(quoted);
  return path == MaterialPath::Lookup ? plainNumber(m.buyPrice) : m.buyPrice;
}

bool GroupMayAddMaterial(const QString& grpID) {
  // Compared before upper-casing, so "admin" is refused although "super" passes below.
  if (grpID == u"ADMIN") return true;
  const QString g = vb::UCase(grpID);
  return g == u"QMLOR" || g == u"VUR" || g == u"SUPER";
}

// False means only that the query could not be executed. No match returns true with found empty,
// so callers must test both. When several rows match, the first one is used.
bool LookupSupplierItem(db::Connection& conn, const QString& typed, std::optional<MaterialValues>& found) {
  found.reset();
  // By SQL's rules for NULL, the <> test also leaves out rows whose vurflag is NULL.
  auto rs = conn.Execute(QStringLiteral("Select * ") + QStringLiteral("  from VUR ") +
                         QStringLiteral(" Where VURNo_S = ") + QuotStr(typed) +
                         QStringLiteral("   and vurflag <> 'S' "));
  if (!rs) return false;
  if (rs->State() != db::adStateOpen || rs->EOF()) return true;
  // By name, so that a column the table lacks reads as an empty text.
  QHash<QString, QString> row;
  // Keys are upper-cased to match the names asked for below, whatever case the database reports.
  for (int i = 0; i < rs->Fields().Count(); ++i)
    row.insert(rs->Fields(i).Name().toUpper(), vb::Text(rs->Fields(i).Value()));
  const auto text = [&row](const char* name) { return row.value(QString::fromLatin1(name)); };
  MaterialValues m;
  m.vurNo_S = text("VURNO_S");
  m.vurNo = text("VURNO");
  m.name = text("VURNAME");
  m.dscp = text("VURDSCP");
  m.unit = text("UNIT");
  m.buyPrice = text("BUYPRICE");
  m.flag = text("VURFLAG");
  m.lType = text("LTYPE");
  m.dSpec = text("DSPEC");
  m.uQty = text("UQTY");
  m.uUnit = text("UUNIT");
  m.minBuy = text("MINBUY");
  m.inTax = text("INTAX");
  rs->Close();
  found = m;
  return true;
}
