#pragma once
// The receiving-header table SIN_H, one row per receiving document: the
// record and its two writers. Both run on the connection they are given,
// inside the caller's transaction; neither begins, commits or rolls back.

#include <QVariant>
#include <vector>

namespace db {
class Connection;
}

// One receiving header, member by member as the SIN_H columns; values are
// written as the line writer writes them (fdSIN.h).
struct udtSIN_H {
  QVariant RNo;  // set by ADD_SIN_H; the key of UPD_SIN_H
  QVariant SPODate;
  QVariant SinDate;
  QVariant SlipDate;
  QVariant SendDate;
  QVariant PayDate;
  QVariant SINNO;
  QVariant DeptNo;
  QVariant SuppNO;
  QVariant SlipType;
  QVariant TaxRate;
  QVariant Paid;
  QVariant InvNO;
  QVariant SlipNo;  // insert only: the voucher transfer owns it afterwards
  QVariant UpdUserID;
  QVariant Remark;
  QVariant UserID;  // insert only
  QVariant FileDate;
  QVariant UpdDate;
};

// Inserts one header (FileDate from the server's clock) and puts the new
// row's identity into rec.RNo. A failure is reported as "ADD_SIN_H" and gives
// false with rec.RNo as it was. SINNO is unique: a number another workstation
// has stored makes the insert fail; with duplicateNumber given, that failure
// sets it and is only logged, so the caller can save under a new number.
bool ADD_SIN_H(udtSIN_H& rec, db::Connection& conn, bool* duplicateNumber = nullptr);

// Rewrites the header whose RNo is the numeric value of rec.RNo; SlipNo,
// UserID and FileDate keep their stored values, UpdDate takes the server's
// time. True when the statement ran, whether or not a row matched; a failure
// is reported as "UPD_SIN_H".
bool UPD_SIN_H(const udtSIN_H& rec, db::Connection& conn);

// As ADD_SIN_H for each header of recs; where the dialect has the set forms
// the insert returns the identities itself, one statement for them all.
bool ADD_SIN_H_ROWS(std::vector<udtSIN_H>& recs, db::Connection& conn, bool* duplicateNumber = nullptr);
