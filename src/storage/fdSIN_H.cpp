/*
 * Writes receiving headers to SIN_H from one column table that gives each column its insert form
 * and its update form. The one-row writers build their statements from it, and the multi-row
 * insert either sends the list through the set writer or calls ADD_SIN_H for each header. The
 * inserts pass duplicateNumber on unchanged, so a taken SINNO is detected in the shared writer,
 * not here.
 */
#include "storage/fdSIN_H.h"

#include "foundation/dialect.h"
#include "storage/table_writer.h"

namespace {

using F = ValueForm;

// The slip number and the creator stay as the insert wrote them.
const std::initializer_list<WriterColumn<udtSIN_H>> kColumns = {
    {"SPODate", &udtSIN_H::SPODate, F::Date, F::Date},
    {"SinDate", &udtSIN_H::SinDate, F::Date, F::Date},
    {"SlipDate", &udtSIN_H::SlipDate, F::Date, F::Date},
    {"SendDate", &udtSIN_H::SendDate, F::Date, F::Date},
    {"PayDate", &udtSIN_H::PayDate, F::Date, F::Date},
    {"SINNO", &udtSIN_H::SINNO, F::Text, F::Text},
    {"DeptNo", &udtSIN_H::DeptNo, F::Text, F::Text},
    {"SuppNO", &udtSIN_H::SuppNO, F::Text, F::Text},
    {"SlipType", &udtSIN_H::SlipType, F::Text, F::Text},
    {"TaxRate", &udtSIN_H::TaxRate, F::Number, F::Number},
    {"Paid", &udtSIN_H::Paid, F::Text, F::Text},
    {"InvNO", &udtSIN_H::InvNO, F::Text, F::Text},
    {"SlipNo", &udtSIN_H::SlipNo, F::Text, F::None},
    {"UpdUserID", &udtSIN_H::UpdUserID, F::Text, F::Text},
    {"Remark", &udtSIN_H::Remark, F::Text, F::Text},
    {"UserID", &udtSIN_H::UserID, F::Text, F::None},
    {"FileDate", &udtSIN_H::FileDate, F::Now, F::Kept},
    {"UpdDate", &udtSIN_H::UpdDate, F::None, F::Now},
};

}  // namespace

bool ADD_SIN_H(udtSIN_H& rec, db::Connection& conn, bool* duplicateNumber) {
  return WriterInsert(conn, QStringLiteral("SIN_H"), WriterInsertSql("SIN_H", kColumns, rec), rec.RNo,
                      QStringLiteral("ADD_SIN_H"), duplicateNumber);
}

// RNo selects the row and is not a column of the table above, so a rewrite cannot change a
// header's identity.
bool UPD_SIN_H(const udtSIN_H& rec, db::Connection& conn) {
  return WriterUpdate(conn, WriterUpdateSql("SIN_H", kColumns, rec, rec.RNo), QStringLiteral("UPD_SIN_H"));
}

bool ADD_SIN_H_ROWS(std::vector<udtSIN_H>& recs, db::Connection& conn, bool* duplicateNumber) {
  // SINNO alone is enough to match the returned identities to the records, because it is unique.
  if (SqlSetForms())
    return WriterInsertRows(conn, "SIN_H", kColumns, recs, {QStringLiteral("SINNO")}, QStringLiteral("ADD_SIN_H"),
                            duplicateNumber);
  // The loop ends at the first failure; headers before it already have rows and identities, which
  // the caller's rollback must undo.
  for (udtSIN_H& rec : recs)
    if (!ADD_SIN_H(rec, conn, duplicateNumber)) return false;
  return true;
}
