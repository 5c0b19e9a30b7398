/*
 * Keeps one purchase-history row per supplier and material: a save rewrites the pair's row when
 * there is one and inserts it otherwise. SAVE_SUPP_S does this for one record by look-up, guarded
 * insert, second look-up and, where needed, update. SAVE_SUPP_S_ROWS merges repeated pairs and
 * sends insert-or-update statements where the dialect has the set forms, and elsewhere calls
 * SAVE_SUPP_S in turn. Either way a successful save leaves the stored row's identity in RNo.
 */
#include "storage/fdSUPP_S.h"

#include "foundation/dialect.h"
#include "foundation/errors.h"
#include "foundation/globals.h"
#include "foundation/literals.h"
#include "platform/db.h"
#include "platform/err.h"
#include "platform/vb.h"
#include "storage/table_writer.h"

#include <QHash>

namespace {

using F = ValueForm;

// A rewrite replaces quantity, price and date with the new record's values; nothing is added up.
// FileDate keeps the time of the first insert.
const std::initializer_list<WriterColumn<udtSUPP_S>> kColumns = {
    {"SInNo", &udtSUPP_S::SInNo, F::Text, F::Text},
    {"SuppNo", &udtSUPP_S::SuppNo, F::Text, F::Text},
    {"VURNo", &udtSUPP_S::VURNo, F::Text, F::Text},
    {"INQty", &udtSUPP_S::INQty, F::Number, F::Number},
    {"BUYPRICE", &udtSUPP_S::BUYPRICE, F::Number, F::Number},
    {"BuyDate", &udtSUPP_S::BuyDate, F::Date, F::Date},
    {"Remark", &udtSUPP_S::Remark, F::Text, F::Text},
    {"FileDate", &udtSUPP_S::FileDate, F::Now, F::Kept},
    {"UpdDate", &udtSUPP_S::UpdDate, F::None, F::Now},
};

// The conflict target of both save paths; on PostgreSQL it needs a unique index on exactly these
// two columns.
const QString kKey = QStringLiteral("SuppNo, VURNo");

// The identity of the row of rec's supplier and material (compared as the
// writers store them: trimmed), 0 when there is none; false after an error.
bool findPair(const udtSUPP_S& rec, db::Connection& conn, qlonglong& rno) {
  auto rs = conn.Execute(QStringLiteral("SELECT RNo FROM SUPP_S WHERE SuppNo = ") + QuotStr(rec.SuppNo) +
                         QStringLiteral(" AND VURNo = ") + QuotStr(rec.VURNo));
  if (!rs) return false;
  rno = rs->EOF() ? 0 : static_cast<qlonglong>(vb::Val(rs->Fields(0).Value()));
  return true;
}

}  // namespace

bool ADD_SUPP_S(udtSUPP_S& rec, db::Connection& conn) {
  return WriterInsert(conn, QStringLiteral("SUPP_S"), WriterInsertSql("SUPP_S", kColumns, rec), rec.RNo,
                      QStringLiteral("ADD_SUPP_S"));
}

bool UPD_SUPP_S(const udtSUPP_S& rec, db::Connection& conn) {
  return WriterUpdate(conn, WriterUpdateSql("SUPP_S", kColumns, rec, rec.RNo), QStringLiteral("UPD_SUPP_S"));
}

bool SAVE_SUPP_S(udtSUPP_S& rec, db::Connection& conn) {
  vb::Err().Clear();
  qlonglong found = 0;
  if (!findPair(rec, conn, found)) {
    ErrReport(QStringLiteral("fmBVR640_UpdSupp_S"));
    return false;
  }
  if (found == 0) {
    // The insert adds nothing when another workstation's row of the pair was
    // committed after the look-up (on PostgreSQL it waits for that row's
    // transaction to end); the identity read back then belongs to no row of
    // the pair, and that row is rewritten instead.
    QVariant readBack;
    const QString sql = WriterInsertSql("SUPP_S", kColumns, rec) + SqlOnConflictDoNothing(kKey);
    if (!InsertReadRNo(conn, QStringLiteral("SUPP_S"), sql, readBack)) {
      ErrReport(QStringLiteral("ADD_SUPP_S"));
      return false;
    }
    if (!findPair(rec, conn, found)) {
      ErrReport(QStringLiteral("fmBVR640_UpdSupp_S"));
      return false;
    }
    // The insert ran without an error, yet the pair has no row, so there is no identity to hand
    // back and the save must fail.
    if (found == 0) {
      vb::Err().Raise(db::adErrNoCurrentRecord, QStringLiteral("SUPP_S 新增的資料讀不到記錄序號"));
      ErrReport(QStringLiteral("ADD_SUPP_S"));
      return false;
    }
    // If 41 was read back and the pair's row is 41, the insert was ours and the save is done. If
    // the pair's row is 57, another workstation stored it, and the update below rewrites 57.
    if (found == static_cast<qlonglong>(vb::Val(vb::Text(readBack)))) {
      rec.RNo = found;
      return true;
    }
  }
  // Working on a copy keeps rec.RNo unchanged when the update fails.
  udtSUPP_S upd = rec;
  upd.RNo = found;
  if (!UPD_SUPP_S(upd, conn)) return false;
  rec.RNo = found;
  return true;
}

bool SAVE_SUPP_S_ROWS(std::vector<udtSUPP_S>& recs, db::Connection& conn) {
  if (!SqlSetForms()) {
    for (udtSUPP_S& rec : recs)
      if (!SAVE_SUPP_S(rec, conn)) return false;
    return true;
  }
  // Trimmed as the writers store them, so "A1 " and "A1" count as one pair and the keys agree with
  // the stored values.
  const auto pairOf = [](const udtSUPP_S& r) {
    return QStringList{vb::Trim(vb::Text(r.SuppNo)), vb::Trim(vb::Text(r.VURNo))};
  };
  // Each pair once, where it first came, with the last of its records.
  QHash<QStringList, size_t> at;
  // For pairs A, B, A, at gives A slot 0 and B slot 1, last becomes 2, 1 and again becomes true,
  // false. Merging is required: PostgreSQL refuses a statement whose conflict update would touch
  // one row twice.
  std::vector<size_t> last;
  std::vector<bool> again;
  for (size_t i = 0; i < recs.size(); ++i) {
    const auto it = at.constFind(pairOf(recs[i]));
    if (it == at.constEnd()) {
      at.insert(pairOf(recs[i]), last.size());
      last.push_back(i);
      again.push_back(false);
    } else {
      last[*it] = i;
      again[*it] = true;
    }
  }
  // On a conflict each updatable column takes the value offered for insert, and UpdDate takes the
  // server's time.
  QStringList assignments;
  for (const WriterColumn<udtSUPP_S>& c : kColumns) {
    const QString name = QString::fromLatin1(c.name);
    if (c.update == ValueForm::Now) assignments << name + QStringLiteral(" = ") + G.gsNowExpr;
    else if (c.update != ValueForm::Kept && c.update != ValueForm::None) assignments << name + QStringLiteral(" = ") + SqlInserted(name);
  }
  // UpdDate has no insert form in kColumns, so it is named here by hand and its value must close
  // each row below.
  const QString head = QStringLiteral("INSERT INTO SUPP_S ( ") + WriterInsertColumns(kColumns) +
                       QStringLiteral(", UpdDate ) VALUES ");
  const QString tail = SqlOnConflictUpdate(kKey, assignments) + SqlReturning(QStringLiteral("RNo, SuppNo, VURNo"));
  std::vector<qlonglong> rnos;
  for (size_t from = 0; from < last.size(); from += kRowsPerStatement) {
    QStringList rows;
    std::vector<QStringList> keys;
    for (size_t k = from; k < std::min(last.size(), from + kRowsPerStatement); ++k) {
      const udtSUPP_S& rec = recs[last[k]];
      // A pair that came more than once gets an update time even when its row is new, as an insert
      // followed by a rewrite would leave it.
      rows << QStringLiteral("( ") + WriterInsertValues(kColumns, rec) + QStringLiteral(", ") +
                  (again[k] ? G.gsNowExpr : QStringLiteral("NULL")) + QStringLiteral(" )");
      keys.push_back(pairOf(rec));
    }
    std::vector<qlonglong> ids;
    // The keys stand in the order of the rows, and the ids are appended chunk by chunk, so rnos
    // uses the same slots as last.
    if (!WriterInsertReturning(conn, head + rows.join(QStringLiteral(", ")) + tail, keys, ids,
                               QStringLiteral("fmBVR640_UpdSupp_S")))
      return false;
    rnos.insert(rnos.end(), ids.begin(), ids.end());
  }
  // Records are touched only after all statements have succeeded. Merged records share an
  // identity: in A, B, A the first and third get the same RNo.
  for (size_t i = 0; i < recs.size(); ++i) recs[i].RNo = rnos[at.value(pairOf(recs[i]))];
  return true;
}
