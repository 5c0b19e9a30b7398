#pragma once
// Display values of master data by code, each one query on the main
// connection gConn: materials (VUR), departments (Corp), suppliers (Supp).
// An optional output (a null pointer) is not written.

#include <QHash>
#include <QString>
#include <QVariant>

namespace db {
class Field;
class Recordset;
}

// Name, unit and unit quantity of a material. A missing material gives an
// empty name and unit and the quantity 1; a quantity below 1 becomes 1.
// True also when the material does not exist; false only after an error.
bool GetVURDscp(const QString& VURNo, QString& VURName, QString* Unit = nullptr, double* UQty = nullptr);

// The department's short name directly followed by its DeptNo (a null part
// adds nothing). False, with an empty name, when the department does not
// exist. On PG_SQL (and SQLite) the code is compared without regard to case.
bool GetDeptName(const QString& CompNo, QString& DeptName);

// What the receiving lines copy from a material. Texts as texts; MinBuy as
// its number. A missing material empties the texts and the unit and gives the
// number 0 for price, minimum order, tax kind and packing unit. True also
// when the material does not exist; false only after an error.
bool GetVURInfo(const QString& VURNo, QString& VURName, QString& VURDscp, QString& VURNo_S,
                QString* Unit = nullptr, QVariant* Price = nullptr, QVariant* MinBuy = nullptr,
                QVariant* InTax = nullptr, QVariant* DUnit = nullptr);

// The supplier's name. False when the supplier does not exist; the name is
// then left as the caller passed it.
bool GetSuppName(const QString& SuppNo, QString& SuppName);

// --- The same look-ups for many rows at once (the document list, a shown
// document): one statement joins or reads the master table, and each row gets
// what its own look-up would give it.

// How a statement over many rows names each row's department as GetDeptName
// would. Where look-ups fold case, several Corp rows may answer one code
// (codes that differ in case) and the look-up takes the first it meets: the
// statement then selects the code's key (column, no join) and the name comes
// from DeptNamesByKey. Elsewhere the database compares, and the join (Corp
// under corpAlias, by its key) gives the name as column.
struct DeptNameRead {
  bool byKey = false;
  QString column;
  QString join;
};
DeptNameRead DeptNameReadOf(const QString& codeExpr, const QString& corpAlias);
// Every department's name under its key, read in one statement over Corp in
// the order a look-up meets the rows (the first row of a key keeps it). False
// after a failure (left in vb::Err, not reported).
bool DeptNamesByKey(QHash<QString, QString>& names);

// What GetVURInfo gives of a material that lines refer to: the texts, the
// minimum order as its number, the tax kind (0 for both when VUR lacks it).
struct VURInfo {
  QString VURName, VURDscp, VURNo_S;
  QVariant MinBuy, InTax;
};
// The VUR columns (table alias) a joined statement selects for VURInfoReader.
QString VURInfoColumns(const QString& alias);
// The material of a record set's current record; a record whose VUR columns
// are null stands for a material VUR lacks.
class VURInfoReader {
 public:
  explicit VURInfoReader(db::Recordset& rs);
  VURInfo current() const;

 private:
  const db::Field *name_, *dscp_, *supplierCode_, *minBuy_, *inTax_, *found_;
};
