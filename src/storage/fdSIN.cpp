/*
 * Writes receiving lines to SIN and deletes them, singly or for a whole save. One column table
 * drives the inserts and updates, pairing each column with a record member, its form on insert and
 * its form on update. The multi-row calls ask SqlSetForms first: where it holds they hand over the
 * whole list, elsewhere they work line by line and stop at the first error. Lines written before
 * such an error stay in the caller's transaction, so a false result has to be rolled back there.
 */
#include "storage/fdSIN.h"

#include "foundation/codes.h"
#include "foundation/dialect.h"
#include "platform/db.h"
#include "platform/err.h"
#include "platform/vb.h"
#include "storage/table_writer.h"

namespace {

using F = ValueForm;

// QryQty and UserID stay as the insert wrote them; the server stamps the times.
const std::initializer_list<WriterColumn<udtSIN>> kColumns = {
    {"SPODate", &udtSIN::SPODate, F::Date, F::Date},
    {"SInDate", &udtSIN::SInDate, F::Date, F::Date},
    {"SinNo", &udtSIN::SinNo, F::Text, F::Text},
    {"DeptNo", &udtSIN::DeptNo, F::Text, F::Text},
    {"SuppNo", &udtSIN::SuppNo, F::Text, F::Text},
    {"SlipType", &udtSIN::SlipType, F::Text, F::Text},
    {"TaxRate", &udtSIN::TaxRate, F::Number, F::Number},
    {"Paid", &udtSIN::Paid, F::Text, F::Text},
    {"ItemNo", &udtSIN::ItemNo, F::Number, F::Number},
    {"VURNo", &udtSIN::VURNo, F::Text, F::Text},
    {"InQty", &udtSIN::InQty, F::Number, F::Number},
    {"Unit", &udtSIN::Unit, F::Text, F::Text},
    {"DUnit", &udtSIN::DUnit, F::Text, F::Text},
    {"DSpec", &udtSIN::DSpec, F::Text, F::Text},
    {"InPrice", &udtSIN::InPrice, F::Number, F::Number},
    {"InAmt", &udtSIN::InAmt, F::Number, F::Number},
    {"InvNo", &udtSIN::InvNo, F::Text, F::Text},
    {"UQty", &udtSIN::UQty, F::Number, F::Number},
    {"UUnit", &udtSIN::UUnit, F::Text, F::Text},
    {"VURFlag", &udtSIN::VURFlag, F::Text, F::Text},
    {"LTYPE", &udtSIN::LTYPE, F::Text, F::Text},
    {"QryQty", &udtSIN::QryQty, F::Number, F::None},
    {"RcvQty", &udtSIN::RcvQty, F::Number, F::Number},
    {"Remark", &udtSIN::Remark, F::Text, F::Text},
    {"UserID", &udtSIN::UserID, F::Text, F::None},
    {"UpdUserID", &udtSIN::UpdUserID, F::Text, F::Text},
    {"SlipDate", &udtSIN::SlipDate, F::Date, F::Date},
    {"SendDate", &udtSIN::SendDate, F::Date, F::Date},
    {"FileDate", &udtSIN::FileDate, F::Now, F::Kept},
    {"UpdDate", &udtSIN::UpdDate, F::None, F::Now},
};

}  // namespace

// RNo is not in kColumns, so a value already in rec.RNo is not inserted; the member is passed only
// to receive the new identity.
bool ADD_SIN(udtSIN& rec, db::Connection& conn) {
  return WriterInsert(conn, QStringLiteral("SIN"), WriterInsertSql("SIN", kColumns, rec), rec.RNo,
                      QStringLiteral("ADD_SIN"));
}

// Every column with an update form is rewritten, not just changed ones, so rec must carry the
// complete line; a member left unset overwrites the stored value.
bool UPD_SIN(const udtSIN& rec, db::Connection& conn) {
  return WriterUpdate(conn, WriterUpdateSql("SIN", kColumns, rec, rec.RNo), QStringLiteral("UPD_SIN"));
}

namespace {

// What tells the lines of one insert apart: their item number, and where two
// share it, what the stock of a later update is taken from.
const QStringList kLineMatch = {QStringLiteral("ItemNo"), QStringLiteral("VURNo"), QStringLiteral("InQty"),
                                QStringLiteral("VURFlag")};

}  // namespace

// Line by line, a failure on the second of three records leaves the first with its new RNo and the
// other two as they were. kLineMatch serves the set insert alone, since a one-row insert reads
// back its own identity.
bool ADD_SIN_ROWS(std::vector<udtSIN>& recs, db::Connection& conn) {
  if (SqlSetForms()) return WriterInsertRows(conn, "SIN", kColumns, recs, kLineMatch, QStringLiteral("ADD_SIN"));
  for (udtSIN& rec : recs)
    if (!ADD_SIN(rec, conn)) return false;
  return true;
}

bool UPD_SIN_ROWS(const std::vector<udtSIN>& recs, db::Connection& conn, QSet<qlonglong>& found) {
  if (SqlSetForms()) return WriterUpdateRows(conn, "SIN", kColumns, recs, found, QStringLiteral("UPD_SIN"));
  // Emptied first so that identities from an earlier call cannot pass for rows of this one.
  found.clear();
  for (const udtSIN& rec : recs) {
    if (!UPD_SIN(rec, conn)) return false;
    found.insert(static_cast<qlonglong>(vb::Val(rec.RNo)));
  }
  return true;
}

bool DEL_SIN_ROWS(const std::vector<qlonglong>& rnos, db::Connection& conn, QSet<qlonglong>& found) {
  if (SqlSetForms()) return WriterDeleteRows(conn, QStringLiteral("SIN"), rnos, found, QStringLiteral("DelByRNo"));
  found.clear();
  for (qlonglong rno : rnos) {
    // A false from DelByRNo with no error number means the row was not there, and the loop goes
    // on. For rnos 5 and 6 with 6 already gone, found holds 5 and the result is true.
    if (DelByRNo("SIN", rno)) found.insert(rno);
    else if (vb::Err().Number != 0) return false;
  }
  return true;
}
