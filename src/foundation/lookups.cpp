/*
 * Answers master-data questions by code: a single look-up builds a SELECT, runs it on the main
 * connection and copies the first record's fields into the caller's variables. These look-ups
 * share one runner that reports a failure itself, so a null record set needs no second report. For
 * many rows at once, SQL fragments are handed to the caller's own statement instead, and a map or
 * a reader turns its records into the same values. Both ways to a material's data end in vurInfo,
 * which keeps their results equal.
 */
#include "foundation/lookups.h"

#include "foundation/codes.h"
#include "foundation/dialect.h"
#include "foundation/errors.h"
#include "foundation/literals.h"
#include "platform/db.h"
#include "platform/err.h"
#include "platform/vb.h"

namespace {

// Runs a lookup on gConn; null (and the report under procName) on failure.
std::shared_ptr<db::Recordset> lookup(const QString& sql, const char* procName) {
  // An error left by an earlier call must not show up in this look-up's report.
  vb::Err().Clear();
  std::shared_ptr<db::Recordset> rs;
  if (db::Connection* conn = MainConn()) rs = conn->Execute(sql);
  if (!rs) ErrReport(QString::fromLatin1(procName));
  return rs;
}

QString text(db::Recordset& rs, const char* field) { return vb::Text(rs.Fields(QString::fromLatin1(field)).Value()); }

// GetVURInfo's texts and numbers of a material's VUR values, or of one VUR lacks.
VURInfo vurInfo(bool found, const QVariant& name, const QVariant& dscp, const QVariant& supplierCode,
                const QVariant& minBuy, const QVariant& inTax) {
  VURInfo info;
  // A material VUR lacks gets the number 0 here, while a found one gets its tax kind as text
  // below; callers must accept both types in InTax.
  if (!found) {
    info.MinBuy = 0;
    info.InTax = 0;
    return info;
  }
  info.VURName = vb::Text(name);
  info.VURDscp = vb::Text(dscp);
  info.VURNo_S = vb::Text(supplierCode);
  info.InTax = vb::Text(inTax);
  // Val goes through the text, so a null MinBuy becomes "" and then 0.
  info.MinBuy = vb::Val(vb::Text(minBuy));
  return info;
}

QVariant value(db::Recordset& rs, const char* field) { return rs.Fields(QString::fromLatin1(field)).Value(); }

}  // namespace

bool GetVURDscp(const QString& VURNo, QString& VURName, QString* Unit, double* UQty) {
  auto rs = lookup(QStringLiteral("Select *  From VUR ") + QStringLiteral(" Where VURNo = ") + QuotStr(VURNo),
                   "fmBVR640_GetVURDscp");
  if (!rs) return false;
  // Results are gathered in locals and handed over at the end, so a failed query leaves the
  // caller's variables as they were.
  QString name, unit;
  double qty = 1;
  if (!rs->EOF()) {
    name = text(*rs, "VURName");
    unit = text(*rs, "Unit");
    qty = vb::Val(text(*rs, "UQty"));
  }
  // Covers null as well: a null UQty reads as "" and gives 0, which becomes 1. A quantity of 0.5
  // also becomes 1, while 2.5 stays.
  if (qty < 1) qty = 1;
  VURName = name;
  if (Unit) *Unit = unit;
  if (UQty) *UQty = qty;
  return true;
}

bool GetDeptName(const QString& CompNo, QString& DeptName) {
  QString sql = QStringLiteral(" Select * From Corp ");
  // Both sides are folded, so the code "ab1" finds the row "AB1". Several rows may then match, and
  // the first one read gives the name.
  if (LookupsFoldCase())
    sql += QStringLiteral(" Where ") + SqlUpper(QStringLiteral("CompNO")) + QStringLiteral(" = ") +
           SqlUpper(QuotStr(CompNo));
  else
    sql += QStringLiteral(" Where CompNo  = ") + QuotStr(CompNo);
  auto rs = lookup(sql, "fmBVR640_GetDeptName");
  if (!rs) return false;
  if (rs->EOF()) {
    DeptName.clear();
    return false;
  }
  DeptName = text(*rs, "CompSName") + text(*rs, "DeptNo");
  return true;
}

bool GetVURInfo(const QString& VURNo, QString& VURName, QString& VURDscp, QString& VURNo_S, QString* Unit,
                QVariant* Price, QVariant* MinBuy, QVariant* InTax, QVariant* DUnit) {
  auto rs = lookup(QStringLiteral("Select VURNo_S , VURName , VURDscp , Unit ,buyprice as price, MinBuy , InTax  , "
                                  "DUnit From VUR ") +
                       QStringLiteral(" Where VURNo = ") + QuotStr(VURNo),
                   "fmBVR640_GetVURDscp");
  if (!rs) return false;
  const bool found = !rs->EOF();
  // The values are passed only when a record exists; at the end of the record set there is no
  // current record to read fields from.
  const VURInfo info = found ? vurInfo(true, value(*rs, "VURName"), value(*rs, "VURDscp"), value(*rs, "VURNo_S"),
                                       value(*rs, "MinBuy"), value(*rs, "InTax"))
                             : vurInfo(false, {}, {}, {}, {}, {});
  VURName = info.VURName;
  VURDscp = info.VURDscp;
  VURNo_S = info.VURNo_S;
  if (MinBuy) *MinBuy = info.MinBuy;
  if (InTax) *InTax = info.InTax;
  if (!found) {
    if (Unit) Unit->clear();
    // MinBuy and InTax already have their 0 from vurInfo; only the two values it doesn't carry are
    // set here.
    for (QVariant* number : {Price, DUnit})
      if (number) *number = 0;
    return true;
  }
  if (DUnit) *DUnit = text(*rs, "DUnit");
  if (Unit) *Unit = text(*rs, "Unit");
  if (Price) *Price = text(*rs, "price");
  return true;
}

bool GetSuppName(const QString& SuppNo, QString& SuppName) {
  auto rs = lookup(QStringLiteral(" Select SuppName ,taxrate From Supp ") + QStringLiteral(" Where SuppNo  = ") +
                       QuotStr(SuppNo),
                   "fmBVR640_GetSuppName");
  // A failed query and an unknown supplier both give false; only the failure has been reported.
  if (!rs || rs->EOF()) return false;
  SuppName = text(*rs, "SuppName");
  return true;
}

DeptNameRead DeptNameReadOf(const QString& codeExpr, const QString& corpAlias) {
  DeptNameRead read;
  if (LookupsFoldCase()) {
    read.byKey = true;
    // The trim mirrors QuotStr, which trims the code in the single look-up. The result is the key
    // to look up in the map from DeptNamesByKey, which is folded the same way.
    read.column = SqlUpper(SqlTrim(codeExpr));
    return read;
  }
  read.column = SqlConcat({corpAlias + QStringLiteral(".CompSName"), corpAlias + QStringLiteral(".DeptNo")});
  // A left join keeps the caller's row even when Corp has no such code.
  read.join = QStringLiteral(" Left Join Corp ") + corpAlias + QStringLiteral(" On ") + corpAlias +
              QStringLiteral(".CompNo = ") + SqlTrim(codeExpr) + u' ';
  return read;
}

bool DeptNamesByKey(QHash<QString, QString>& names) {
  // Emptied before the query, so after a failure the map holds no names from an earlier call.
  names.clear();
  vb::Err().Clear();
  db::Connection* conn = MainConn();
  // No order: the rows come as the look-up's own scan meets them.
  auto rs = conn ? conn->Execute(QStringLiteral("Select ") + SqlUpper(QStringLiteral("CompNo")) +
                                 QStringLiteral(" As CompKey, CompSName, DeptNo From Corp "))
                 : nullptr;
  if (!rs) return false;
  for (; !rs->EOF(); rs->MoveNext()) {
    const QString key = text(*rs, "CompKey");
    // With rows "ab1" and "AB1" both keys are "AB1", and the first row's name stays, just as
    // GetDeptName reads only the first record.
    if (!names.contains(key)) names.insert(key, text(*rs, "CompSName") + text(*rs, "DeptNo"));
  }
  return true;
}

QString VURInfoColumns(const QString& alias) {
  QStringList columns;
  for (const char* c : {"VURNo_S", "VURName", "VURDscp", "MinBuy", "InTax"})
    columns << alias + u'.' + QString::fromLatin1(c);
  // The joined row's own code serves as the found mark: it is null when the outer join met no
  // material, whereas a null VURName alone may belong to an existing one.
  columns << alias + QStringLiteral(".VURNo As VURInfoFound");
  return columns.join(QStringLiteral(", "));
}

// The fields are looked up by name once and kept as pointers, which saves the search on each
// record. The record set must therefore outlive the reader, and its statement must select the
// columns of VURInfoColumns.
VURInfoReader::VURInfoReader(db::Recordset& rs)
    : name_(&rs.Fields(QStringLiteral("VURName"))),
      dscp_(&rs.Fields(QStringLiteral("VURDscp"))),
      supplierCode_(&rs.Fields(QStringLiteral("VURNo_S"))),
      minBuy_(&rs.Fields(QStringLiteral("MinBuy"))),
      inTax_(&rs.Fields(QStringLiteral("InTax"))),
      found_(&rs.Fields(QStringLiteral("VURInfoFound"))) {}

// Reads the values afresh on each call, so the caller moves the record set and calls again for the
// next material.
VURInfo VURInfoReader::current() const {
  return vurInfo(!vb::IsNull(found_->Value()), name_->Value(), dscp_->Value(), supplierCode_->Value(),
                 minBuy_->Value(), inTax_->Value());
}
