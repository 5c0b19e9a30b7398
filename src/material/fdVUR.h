#pragma once
// The material table VUR: the record that carries one material between the
// material window and the table, and its two writers. Both run on the
// connection they are given, inside the caller's transaction; neither opens,
// commits or rolls one back.

#include <QVariant>

namespace db {
class Connection;
}

// One material, field by field as the VUR columns. Texts are written as text
// literals (line breaks dropped, commas turned into blanks, trimmed), numbers
// as the number their text starts with, BuyDate (stored form YYYY/MM/DD) as a
// date literal or NULL. FileDate and UpdDate are carried, never written.
struct udtVUR {
  QVariant RNo;  // 0 for a new material until ADD_VUR fills it
  QVariant VURNo;
  QVariant VURNo_S;
  QVariant LTYPE;
  QVariant VURName;
  QVariant VURDscp;
  QVariant LastQty;
  QVariant LastAmt;
  QVariant InQty;
  QVariant InAmt;
  QVariant OUTQty;
  QVariant OutAmt;
  QVariant VURQty;
  QVariant Qty1;
  QVariant Qty2;
  QVariant Qty3;
  QVariant Qty4;
  QVariant Qty5;
  QVariant Qty6;
  QVariant Qty7;
  QVariant Qty8;
  QVariant Qty9;
  QVariant Qty10;
  QVariant SafeQty;
  QVariant AvgPrice;
  QVariant SalePrice;
  QVariant PriceRate;
  QVariant BuyPrice;
  QVariant BuyDate;
  QVariant BuySuppNo;
  QVariant VURFlag;  // "Y", "N", empty, or "S" for a material hidden from the pickers
  QVariant Unit;
  QVariant UUnit;
  QVariant SUnit;
  QVariant DUnit;
  QVariant DSpec;
  QVariant UQty;
  QVariant PurPriceB;
  QVariant PurPriceE;
  QVariant PurQtyB;
  QVariant PurQtyE;
  QVariant ImageFile;
  QVariant Remark;
  QVariant UserID;
  QVariant UpdUserID;
  QVariant FileDate;
  QVariant UpdDate;
  QVariant InTax;
  QVariant MinBuy;
  QVariant StoreID;
};

// A text as the writers store it: line breaks removed, commas as blanks.
QString VURStoredText(const QVariant& v);

// Inserts one row (FileDate from the server's clock) and puts the row's new
// RNo, read back the way the dialect does it safely, into rec.RNo. A failed
// insert or a missing identity is reported as "ADD_VUR" and gives false with
// rec.RNo as it was; the caller rolls its transaction back.
bool ADD_VUR(udtVUR& rec, db::Connection& conn);

// Rewrites the row of rec.RNo (UpdDate from the server's clock, FileDate kept).
// A failed statement, or one that matched no row, is reported as "UPD_VUR"
// and gives false.
bool UPD_VUR(const udtVUR& rec, db::Connection& conn);

// True when the optional table VURStore can be queried on gConn. Shows nothing.
bool CheckVuRStore();
