#pragma once
// The receiving-line table SIN: the record one line travels in and its two
// writers. Both run on the connection they are given, inside the caller's
// transaction; neither begins, commits or rolls back.

#include <QSet>
#include <QVariant>
#include <vector>

namespace db {
class Connection;
}

// One receiving line, member by member as the SIN columns. Dates are stored
// date texts (YYYY/MM/DD) or unset, written as date literals or NULL; texts
// are written trimmed, an unset text as ''; numbers as the number their text
// starts with, 0 when none. FileDate and UpdDate are carried, never written:
// the server stamps them.
struct udtSIN {
  QVariant RNo;  // set by ADD_SIN; the key of UPD_SIN
  QVariant SPODate;
  QVariant SInDate;
  QVariant SinNo;
  QVariant DeptNo;
  QVariant SuppNo;
  QVariant SlipType;
  QVariant TaxRate;
  QVariant Paid;
  QVariant ItemNo;
  QVariant VURNo;  // "TAX" on the document's tax line
  QVariant InQty;
  QVariant Unit;
  QVariant DUnit;
  QVariant DSpec;
  QVariant InPrice;
  QVariant InAmt;
  QVariant InvNo;  // the line's tax kind
  QVariant UQty;
  QVariant UUnit;
  QVariant VURFlag;
  QVariant LTYPE;
  QVariant QryQty;  // insert only
  QVariant RcvQty;
  QVariant Remark;
  QVariant UserID;  // insert only
  QVariant UpdUserID;
  QVariant FileDate;
  QVariant UpdDate;
  QVariant SlipDate;
  QVariant SendDate;
};

// Inserts one line (FileDate from the server's clock, UpdDate NULL) and puts
// the new row's identity into rec.RNo. A failed statement or read-back, or an
// identity the database did not give, is reported as "ADD_SIN" and gives
// false with rec.RNo as it was.
bool ADD_SIN(udtSIN& rec, db::Connection& conn);

// Rewrites the line whose RNo is the numeric value of rec.RNo; QryQty, UserID
// and FileDate keep their stored values, UpdDate takes the server's time. True
// when the statement ran, whether or not a row matched; a failure is reported
// as "UPD_SIN".
bool UPD_SIN(const udtSIN& rec, db::Connection& conn);

// The lines of one save, many at a time. Where the dialect has the set forms
// these send one statement per few hundred lines; elsewhere they call the
// one-row writers line by line. The rows written are those of the one-row
// writers.
//
// Inserts every line; each record's RNo then holds its row's identity. A
// failure is reported as "ADD_SIN".
bool ADD_SIN_ROWS(std::vector<udtSIN>& recs, db::Connection& conn);
// Rewrites the row of every line; found holds the identities of the rows
// rewritten (a row deleted meanwhile is missing; line by line every line
// counts as rewritten). A failure is reported as "UPD_SIN".
bool UPD_SIN_ROWS(const std::vector<udtSIN>& recs, db::Connection& conn, QSet<qlonglong>& found);
// Deletes the lines of the identities rnos (at least 1 each); found holds
// those that were there. A failure is reported as "DelByRNo".
bool DEL_SIN_ROWS(const std::vector<qlonglong>& rnos, db::Connection& conn, QSet<qlonglong>& found);
