/*
 * Saves material records to the table VUR and probes whether the table VURStore can be read. Lists
 * tie each column to a member of the record and to the form its value takes in SQL, and both
 * statements are built by walking the shared leading columns and then their own rest. A column
 * added to a list thus reaches the statement without further code. The insert leaves RNo to the
 * table; the update finds its row by it.
 */
#include "material/fdVUR.h"

#include <QStringList>
#include <initializer_list>

#include "foundation/codes.h"
#include "foundation/errors.h"
#include "foundation/globals.h"
#include "foundation/literals.h"
#include "platform/db.h"
#include "platform/err.h"
#include "platform/vb.h"
#include "storage/table_writer.h"

// Stored texts never hold a line break or a comma: the material lists the
// program writes are comma-separated, one material a line.
QString VURStoredText(const QVariant& v) {
  // Line breaks vanish while a comma becomes a space: "M6,", a line break and "zinc" are stored as
  // "M6 zinc". A break without a comma joins its neighbours directly, so "M6", a break and "zinc"
  // give "M6zinc".
  QString s = vb::Text(v);
  s.remove(QStringLiteral("\r\n"));
  s.remove(u'\r');
  s.remove(u'\n');
  s.replace(u',', u' ');
  return s;
}

namespace {

using Kind = ValueForm;

struct Column {
  const char* name;
  Kind kind;
  // A pointer to member, not a value: the lists are built once and serve whichever record is
  // passed in.
  QVariant udtVUR::*field;
};

QString textLiteral(const QVariant& v) { return QuotStr(VURStoredText(v)); }

// Text takes the path through VURStoredText, so no text column can be written with a comma or line
// break in it. The other forms are left to the writer, which also gets the column's name.
QString valueOf(const udtVUR& rec, const Column& c) {
  return c.kind == Kind::Text ? textLiteral(rec.*c.field) : WriterValue(c.kind, rec.*c.field, c.name);
}

#define F(name) &udtVUR::name

// The first columns of both statements, in their order.
const std::initializer_list<Column> kLeadingColumns = {
    {"VURNo", Kind::Text, F(VURNo)},          {"VURNo_S", Kind::Text, F(VURNo_S)},
    {"LTYPE", Kind::Text, F(LTYPE)},          {"VURName", Kind::Text, F(VURName)},
    {"VURDscp", Kind::Text, F(VURDscp)},      {"LastQty", Kind::Number, F(LastQty)},
    {"LastAmt", Kind::Number, F(LastAmt)},    {"InQty", Kind::Number, F(InQty)},
    {"InAmt", Kind::Number, F(InAmt)},        {"OUTQty", Kind::Number, F(OUTQty)},
    {"OutAmt", Kind::Number, F(OutAmt)},      {"VURQty", Kind::Number, F(VURQty)},
    {"Qty1", Kind::Number, F(Qty1)},          {"Qty2", Kind::Number, F(Qty2)},
    {"Qty3", Kind::Number, F(Qty3)},          {"Qty4", Kind::Number, F(Qty4)},
    {"Qty5", Kind::Number, F(Qty5)},          {"Qty6", Kind::Number, F(Qty6)},
    {"Qty7", Kind::Number, F(Qty7)},          {"Qty8", Kind::Number, F(Qty8)},
    {"Qty9", Kind::Number, F(Qty9)},          {"Qty10", Kind::Number, F(Qty10)},
    {"SafeQty", Kind::Number, F(SafeQty)},    {"AvgPrice", Kind::Number, F(AvgPrice)},
    {"SalePrice", Kind::Number, F(SalePrice)}, {"PriceRate", Kind::Number, F(PriceRate)},
    {"BuyPrice", Kind::Number, F(BuyPrice)},  {"BuyDate", Kind::Date, F(BuyDate)},
    {"BuySuppNo", Kind::Text, F(BuySuppNo)},  {"VURFlag", Kind::Text, F(VURFlag)},
    {"Unit", Kind::Text, F(Unit)},            {"UUnit", Kind::Text, F(UUnit)},
    {"SUnit", Kind::Text, F(SUnit)},          {"DUnit", Kind::Text, F(DUnit)},
    {"DSpec", Kind::Text, F(DSpec)},
};

// The rest of the insert. RNo and UpdDate are left to the table.
const std::initializer_list<Column> kInsertRest = {
    {"UQty", Kind::Number, F(UQty)},          {"PurPriceB", Kind::Number, F(PurPriceB)},
    {"PurPriceE", Kind::Number, F(PurPriceE)}, {"PurQtyB", Kind::Number, F(PurQtyB)},
    {"PurQtyE", Kind::Number, F(PurQtyE)},    {"MinBuy", Kind::Number, F(MinBuy)},
    {"InTax", Kind::Text, F(InTax)},          {"ImageFile", Kind::Text, F(ImageFile)},
    {"Remark", Kind::Text, F(Remark)},        {"UserID", Kind::Text, F(UserID)},
    {"UpdUserID", Kind::Text, F(UpdUserID)},  {"FileDate", Kind::Now, F(FileDate)},
    {"StoreID", Kind::Text, F(StoreID)},
};

// The rest of the update.
const std::initializer_list<Column> kUpdateRest = {
    {"StoreID", Kind::Text, F(StoreID)},      {"UQty", Kind::Number, F(UQty)},
    {"PurPriceB", Kind::Number, F(PurPriceB)}, {"PurPriceE", Kind::Number, F(PurPriceE)},
    {"PurQtyB", Kind::Number, F(PurQtyB)},    {"PurQtyE", Kind::Number, F(PurQtyE)},
    {"MinBuy", Kind::Number, F(MinBuy)},      {"InTax", Kind::Text, F(InTax)},
    {"ImageFile", Kind::Text, F(ImageFile)},  {"Remark", Kind::Text, F(Remark)},
    {"UserID", Kind::Text, F(UserID)},        {"UpdUserID", Kind::Text, F(UpdUserID)},
    {"FileDate", Kind::Kept, F(FileDate)},    {"UpdDate", Kind::Now, F(UpdDate)},
};

#undef F

}  // namespace

bool ADD_VUR(udtVUR& rec, db::Connection& conn) {
  vb::Err().Clear();
  QStringList names, values;
  // Name and value are added in the same pass, which keeps the two lists of the INSERT in step.
  // FileDate has the form Now here but Kept in the update, where UpdDate takes the Now instead.
  for (const auto& part : {kLeadingColumns, kInsertRest})
    for (const Column& c : part) {
      names << QString::fromLatin1(c.name);
      values << valueOf(rec, c);
    }
  const QString sql = QStringLiteral("INSERT INTO VUR ( ") + names.join(QStringLiteral(", ")) +
                      QStringLiteral(" ) VALUES ( ") + values.join(QStringLiteral(", ")) + QStringLiteral(") ");
  // RNo is in neither column list, so it is handed over separately from the statement.
  return WriterInsert(conn, QStringLiteral("VUR"), sql, rec.RNo, QStringLiteral("ADD_VUR"));
}

// The row is found by RNo alone, and VURNo is among the assigned columns, so an update can also
// give a material a new number. Every listed column is assigned, so rec must be filled completely:
// a member left empty does not mean that its column is skipped.
bool UPD_VUR(const udtVUR& rec, db::Connection& conn) {
  vb::Err().Clear();
  QStringList assignments;
  for (const auto& part : {kLeadingColumns, kUpdateRest})
    for (const Column& c : part) assignments << QString::fromLatin1(c.name) + QStringLiteral(" = ") + valueOf(rec, c);
  // Taking the numeric value means that only a number can reach the WHERE clause. An RNo that is
  // Null or empty becomes 0, which keeps the statement valid and normally ends in the not-found
  // branch below.
  const QString rno = vb::PlainNumber(vb::Val(vb::Text(rec.RNo)));
  const QString sql = QStringLiteral("UPDATE VUR SET ") + assignments.join(QStringLiteral(", ")) +
                      QStringLiteral(" WHERE RNo = ") + rno;
  long long affected = 0;
  if (!conn.Execute(sql, affected)) {
    ErrReport(QStringLiteral("UPD_VUR"));
    return false;
  }
  // An UPDATE that matches no row is a success to the engine, so the error has to be raised by
  // hand; otherwise the user would believe the changes were stored.
  if (affected < 1) {
    // Another workstation deleted the material meanwhile: nothing was saved.
    vb::Err().Raise(db::adErrNoCurrentRecord, QStringLiteral("找不到要修改的物料 (記錄序號 %1)").arg(rno));
    ErrReport(QStringLiteral("UPD_VUR"));
    return false;
  }
  return true;
}

// The condition 1 <> 1 matches no row, so the statement costs little and succeeds only if the
// table can be read. A missing connection or any other failure also gives false.
bool CheckVuRStore() {
  vb::Err().Clear();
  G.gvSQL = QStringLiteral("select * from VURStore ") + QStringLiteral(" where 1 <> 1 ");
  db::Connection* conn = MainConn();
  const bool ok = conn && conn->ExecuteGuarded(G.gvSQL);
  // A table that is not there is an answer here, not an error, so nothing may remain in vb::Err()
  // for the caller to trip over. An error the caller had before is lost as well.
  vb::Err().Clear();
  return ok;
}
