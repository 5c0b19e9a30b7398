#pragma once
// The material lists the branch point-of-sale systems load: "VURMatList.txt"
// for every store (each line names the store it is meant for, empty for all)
// with the extract "VUR.txt", or one "VURMatList_<store>.txt" per store. A
// list is a header line and one line of seven columns per material: texts in
// apostrophes without commas, the unit price as a plain number.
//
// The statements read the main connection; the lines and prices are built
// from what they returned, so the rules can be tried without a window.

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

#include "export/recordset_csv.h"
#include "platform/decimal.h"

namespace ansi {
class ExportCheck;
}

// The list a line or a price is made for.
enum class PosList {
  AllStores,  // "VURMatList.txt"
  PerStore,   // "VURMatList_<store>.txt"
};

// The edition whose per-store prices keep four decimals like the list of all stores.
inline constexpr char kPosEditionFourDecimals[] = "VASKELD9";

// One material sent to the POS, as PosMaterialsSQL returns it.
struct PosMaterial {
  QString LType;
  QString StoreID;  // empty: every store
  QString VURNo;
  QString VURName;
  Decimal UQty;  // consumption units in one receiving unit
  QString VURDscp;
  QString UUnit;
  Decimal BuyPrice;
  Decimal AvgPrice;
  Decimal SalePrice;
  QString BuySuppNo;
};

// The eleven texts of a row in PosMaterialsSQL's order (a null as ""); a
// number is the number its text starts with, 0 when it starts with none.
PosMaterial PosMaterialOf(const QStringList& cells);

// The materials whose DSpec is "POS": LType, StoreID, VURNo, VURName, UQty,
// VURDscp, UUnit, BuyPrice, AvgPrice, SalePrice, BuySuppNo; not ordered.
QString PosMaterialsSQL();
// The POS materials in the order the database returned them. False (the
// error in vb::Err()) when the statement failed.
bool ReadPosMaterials(QList<PosMaterial>& materials);
// The master extract of the POS materials, seventeen columns, by VURNo.
QString PosExtractSQL();

// A store with a list of its own: its company code and its store code.
struct PosStore {
  QString CompNo;
  QString Remark;
};
// The companies with a three-character code, a store code in Remark and
// materials in VURStore, by company code. False (the error in vb::Err())
// when the statement failed.
bool ReadPosStores(QList<PosStore>& stores);

// The best-buy quotation valid on day (a date literal) of each POS material:
// the one that started last, of the equal ones the one entered last. Its
// POPrice, empty as 0, by the material's VURNo. False (the error in vb::Err())
// when the statement failed.
bool ReadPosQuotations(const QString& dayLiteral, QHash<QString, Decimal>& prices);
// Which POS materials VURStore puts on which company's list: one entry
// VURNo + "\t" + CompNo per assignment, with the values as VUR and Corp hold
// them. False (the error in vb::Err()) when the statement failed.
bool ReadPosAssignments(QSet<QString>& assigned);
// The key of one assignment in ReadPosAssignments' set.
QString PosAssignmentKey(const QString& vurNo, const QString& compNo);

// How the installation prices its lists.
struct PosPriceRule {
  PosList list = PosList::AllStores;
  bool pricesWanted = true;  // neither UpdNoPrice "Y" nor checkNoPrice
  bool byQuotation = false;  // prices wanted and checkMatPriceBySupp_PO
  QString edition;           // the customer edition, upper-cased
};

// The MatPrice of one material. quotation is the best quotation's price when
// the rule takes prices from the quotations (none: no valid quotation, 0).
Decimal PosUnitPrice(const PosPriceRule& rule, const PosMaterial& m, const std::optional<Decimal>& quotation);

// A text column of a list: line breaks removed, every comma a blank, blanks
// trimmed, apostrophes doubled, in apostrophes ("A,B" is 'A B').
QString PosText(const QString& value);
// "StoreID,MatType,MatNo,MatName,MatUnit,MatPrice,Remark".
QString PosListHeader();
// The line of one material for storeId; bySupplier writes BuySuppNo as the
// MatType instead of LType.
QString PosListLine(const QString& storeId, const PosMaterial& m, bool bySupplier, const Decimal& price);

// Whether the line of m for storeId can be written in the code page: the
// store, the type and the material number are codes the POS matches on (false
// refuses the export); the name, the unit and the description may lose
// characters, which check notes.
bool PosLineEncodable(ansi::ExportCheck& check, const QString& storeId, const PosMaterial& m, bool bySupplier);
// The extract's rows are materials; its names, descriptions, units and
// remarks are free text.
CsvColumns PosExtractColumns();

// "VURMatList_" + store code + ".txt".
QString PosStoreFileName(const QString& storeCode);
