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
  vb::Err().Clear();
  std::shared_ptr<db::Recordset> rs;
  if (db::Connection* conn = MainConn()) rs = conn->Execute(sql);
  if (!rs) ErrReport(QString::fromLatin1(procName));
  return rs;
}

QString text(db::Recordset& rs, const char* field) { return vb::Text(rs.Fields(QString::fromLatin1(field)).Value()); }

}  // namespace

bool GetVURDscp(const QString& VURNo, QString& VURName, QString* Unit, double* UQty) {
  auto rs = lookup(QStringLiteral("Select *  From VUR ") + QStringLiteral(" Where VURNo = ") + QuotStr(VURNo),
                   "fmBVR640_GetVURDscp");
  if (!rs) return false;
  QString name, unit;
  double qty = 1;
  if (!rs->EOF()) {
    name = text(*rs, "VURName");
    unit = text(*rs, "Unit");
    qty = vb::Val(text(*rs, "UQty"));
  }
  if (qty < 1) qty = 1;
  VURName = name;
  if (Unit) *Unit = unit;
  if (UQty) *UQty = qty;
  return true;
}

bool GetDeptName(const QString& CompNo, QString& DeptName) {
  QString sql = QStringLiteral(" Select * From Corp ");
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
  if (rs->EOF()) {
    VURName.clear();
    VURDscp.clear();
    VURNo_S.clear();
    if (Unit) Unit->clear();
    for (QVariant* number : {Price, MinBuy, InTax, DUnit})
      if (number) *number = 0;
    return true;
  }
  VURName = text(*rs, "VURName");
  VURDscp = text(*rs, "VURDscp");
  VURNo_S = text(*rs, "VURNo_S");
  if (DUnit) *DUnit = text(*rs, "DUnit");
  if (Unit) *Unit = text(*rs, "Unit");
  if (InTax) *InTax = text(*rs, "InTax");
  if (Price) *Price = text(*rs, "price");
  if (MinBuy) *MinBuy = vb::Val(text(*rs, "MinBuy"));
  return true;
}

bool GetSuppName(const QString& SuppNo, QString& SuppName) {
  auto rs = lookup(QStringLiteral(" Select SuppName ,taxrate From Supp ") + QStringLiteral(" Where SuppNo  = ") +
                       QuotStr(SuppNo),
                   "fmBVR640_GetSuppName");
  if (!rs || rs->EOF()) return false;
  SuppName = text(*rs, "SuppName");
  return true;
}

DeptNameRead DeptNameReadOf(const QString& codeExpr, const QString& corpAlias) {
  DeptNameRead read;
  if (LookupsFoldCase()) {
    read.byKey = true;
    read.column = SqlUpper(SqlTrim(codeExpr));
    return read;
  }
  read.column = SqlConcat({corpAlias + QStringLiteral(".CompSName"), corpAlias + QStringLiteral(".DeptNo")});
  read.join = QStringLiteral(" Left Join Corp ") + corpAlias + QStringLiteral(" On ") + corpAlias +
              QStringLiteral(".CompNo = ") + SqlTrim(codeExpr) + u' ';
  return read;
}

bool DeptNamesByKey(QHash<QString, QString>& names) {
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
    if (!names.contains(key)) names.insert(key, text(*rs, "CompSName") + text(*rs, "DeptNo"));
  }
  return true;
}
