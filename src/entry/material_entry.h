#pragma once
// Completing a receiving line from a material typed into the item grid's code
// columns: which cells each way of finding the material writes, the line's
// price, the groups that may add a missing material, and the direct lookup of
// a supplier item number. The grid handlers read the cells, call these and
// apply what they return.

#include <QList>
#include <QString>
#include <optional>
#include <utility>

#include "platform/decimal.h"

namespace db {
class Connection;
}
class fmHelpVUR;
class fmBVR380;

// How the material of a line was found.
enum class MaterialPath {
  Search,  // supplier item number column, "/" search through the picker
  Lookup,  // supplier item number column, typed number looked up in VUR
  Picked,  // material code column, taken from the picker
  New,     // material code column, added in the add-material dialog
};

// A material as its source gives it, every value as text.
struct MaterialValues {
  QString vurNo_S, vurNo, name, dscp, unit, buyPrice, flag, lType, dSpec, uQty, uUnit, minBuy, inTax;
};

// The columns the material lists by code share, in their order (PICKF1 to
// PICKF12): code, name, description, minimum order, unit, buy price,
// category, conversion unit and quantity, supplier item number, use text,
// stock-in flag. The tax kind follows where each list has it.
template <class List>
MaterialValues ListedMaterial(const List& p) {
  MaterialValues m;
  m.vurNo = p.PICKF1;
  m.name = p.PICKF2;
  m.dscp = p.PICKF3;
  m.minBuy = p.PICKF4;
  m.unit = p.PICKF5;
  m.buyPrice = p.PICKF6;
  m.lType = p.PICKF7;
  m.uUnit = p.PICKF8;
  m.uQty = p.PICKF9;
  m.vurNo_S = p.PICKF10;
  m.dSpec = p.PICKF11;
  m.flag = p.PICKF12;
  return m;
}

// The picker's pick (PICKF1..PICKF14).
MaterialValues PickedMaterial(const fmHelpVUR& pick);
// What the add-material dialog saved.
MaterialValues AddedMaterial(const fmBVR380& dlg);

// The cells the path writes from the material, the edited column's among them
// (that one goes into the editor): (column, text) in column order. The price,
// the fixed-price mark, the quantity and the amount are not among them.
QList<std::pair<int, QString>> MaterialColumns(MaterialPath path, const MaterialValues& m);

// The line's price: a binding quotation's price, else the material's buy
// price; 0 for a slip type that prices every line at 0. The price keeps its
// decimals, as every price in the grid does.
QString LinePrice(MaterialPath path, const MaterialValues& m, const QString& fixed, const Decimal& quoted,
                  const QString& slipType);

// May add a material that is not on file while prices are fixed ("ADMIN"
// exactly; "QMLOR", "VUR" and "SUPER" in any case).
bool GroupMayAddMaterial(const QString& grpID);

// The first material that is not stopped whose supplier item number is the
// typed text. False (the error in vb::Err) when the query failed; found is
// then empty as when there is none.
bool LookupSupplierItem(db::Connection& conn, const QString& typed, std::optional<MaterialValues>& found);
