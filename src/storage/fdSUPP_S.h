#pragma once
// The purchase-history table SUPP_S, one row per supplier and material: the
// record and its writers. They run on the connection they are given, inside
// the caller's transaction; none begins, commits or rolls back.

#include <QVariant>
#include <vector>

namespace db {
class Connection;
}

// The latest purchase of one material from one supplier, member by member as
// the SUPP_S columns; values are written as the line writer writes them
// (fdSIN.h). Remark is the supplier's item code.
struct udtSUPP_S {
  QVariant RNo;  // set by ADD_SUPP_S and SAVE_SUPP_S; the key of UPD_SUPP_S
  QVariant SInNo;
  QVariant SuppNo;
  QVariant VURNo;
  QVariant INQty;
  QVariant BUYPRICE;
  QVariant BuyDate;
  QVariant Remark;
  QVariant FileDate;
  QVariant UpdDate;
};

// Inserts one row (FileDate from the server's clock) and puts the new row's
// identity into rec.RNo. A failure, the supplier and material having a row
// already among them, is reported as "ADD_SUPP_S" and gives false with
// rec.RNo as it was.
bool ADD_SUPP_S(udtSUPP_S& rec, db::Connection& conn);

// Rewrites the row whose RNo is the numeric value of rec.RNo, supplier and
// material included; FileDate keeps its value, UpdDate takes the server's
// time. True when the statement ran, whether or not a row matched; a failure
// is reported as "UPD_SUPP_S".
bool UPD_SUPP_S(const udtSUPP_S& rec, db::Connection& conn);

// The row of rec's supplier and material written from rec: rewritten as
// UPD_SUPP_S does when there is one, else inserted as ADD_SUPP_S does. Safe
// against another workstation inserting the same pair at the same time: its
// row, once committed, is rewritten instead of meeting a second insert.
// rec.RNo (ignored on entry) ends as the row's identity. A failure is
// reported under the name of the writer that failed.
bool SAVE_SUPP_S(udtSUPP_S& rec, db::Connection& conn);

// The history of the added lines of one save, given in material order: the
// row of each supplier and material ends as SAVE_SUPP_S leaves it line by
// line, the last line of a pair deciding, and each record's RNo holds its
// pair's row. Where the dialect has the set forms one insert-or-update under
// the pair's key writes them all (a pair two lines of the save wrote counts
// as updated, as the line-by-line form leaves it); a failure of it is
// reported as "fmBVR640_UpdSupp_S". Elsewhere SAVE_SUPP_S runs line by line.
bool SAVE_SUPP_S_ROWS(std::vector<udtSUPP_S>& recs, db::Connection& conn);
