#pragma once
// Receiving documents stored as the save stores them (the table writers on
// the main connection), and the list row the document list shows for one.

#include <QList>
#include <QString>
#include <QStringList>

#include "foundation/gridbind.h"
#include "receiving_testing.h"
#include "storage/fdSIN.h"
#include "storage/fdSIN_H.h"

struct DocLine {
  int item = 1;
  QString vurNo;
  QString qty;
  QString price;
  QString amount;
  QString unit = QStringLiteral("斤");
  QString vurFlag = QStringLiteral("Y");
  QString ltype = QStringLiteral("01");
  QString dspec;
  QString uqty = QStringLiteral("1");
  QString uunit;
  QString inTax;  // stored in the line's InvNo
  QString paid;   // empty: the document's
  QString remark; // empty: the document's
};

inline DocLine Line(int item, const QString& vurNo, const QString& qty, const QString& price, const QString& amount,
                    const QString& unit = QStringLiteral("斤"), const QString& vurFlag = QStringLiteral("Y"),
                    const QString& ltype = QStringLiteral("01")) {
  DocLine l;
  l.item = item;
  l.vurNo = vurNo;
  l.qty = qty;
  l.price = price;
  l.amount = amount;
  l.unit = unit;
  l.vurFlag = vurFlag;
  l.ltype = ltype;
  return l;
}

struct Doc {
  QString sinNo;
  QString sinDate = QStringLiteral("2024/03/01");
  QString deptNo = QStringLiteral("A01001");
  QString suppNo = QStringLiteral("S01");
  QString slipType = QStringLiteral("1");
  QString taxRate = QStringLiteral("0.05");
  QString paid = QStringLiteral("01");
  QString remark;
  QString invNo;
  QString spoDate;
  QString slipDate;
  QString sendDate;
  QString payDate;
  QString userID = QStringLiteral("u1");
  QList<DocLine> lines;
};

class DocumentTest : public ReceivingTest {
 protected:
  // The lines, then (with header) the header row. Returns the lines' RNo.
  QStringList store(const Doc& d, bool header = true) {
    QStringList rnos;
    for (const DocLine& l : d.lines) {
      udtSIN r;
      r.SInDate = d.sinDate;
      r.SinNo = d.sinNo;
      r.DeptNo = d.deptNo;
      r.SuppNo = d.suppNo;
      r.SlipType = d.slipType;
      r.TaxRate = d.taxRate;
      r.Paid = l.paid.isEmpty() ? d.paid : l.paid;
      r.ItemNo = l.item;
      r.VURNo = l.vurNo;
      r.InQty = l.qty;
      r.Unit = l.unit;
      r.DUnit = QString();
      r.DSpec = l.dspec;
      r.InPrice = l.price;
      r.InAmt = l.amount;
      r.InvNo = l.inTax;
      r.UQty = l.uqty;
      r.UUnit = l.uunit;
      r.VURFlag = l.vurFlag;
      r.LTYPE = l.ltype;
      r.QryQty = l.qty;
      r.RcvQty = 0;
      r.Remark = l.remark.isEmpty() ? d.remark : l.remark;
      r.UserID = d.userID;
      r.UpdUserID = QString();
      EXPECT_TRUE(ADD_SIN(r, *G.gConn));
      rnos << vb::Text(r.RNo);
    }
    if (header) {
      udtSIN_H h;
      h.SPODate = d.spoDate;
      h.SinDate = d.sinDate;
      h.SlipDate = d.slipDate;
      h.SendDate = d.sendDate;
      h.PayDate = d.payDate;
      h.SINNO = d.sinNo;
      h.DeptNo = d.deptNo;
      h.SuppNO = d.suppNo;
      h.SlipType = d.slipType;
      h.TaxRate = d.taxRate;
      h.Paid = d.paid;
      h.InvNO = d.invNo;
      h.UpdUserID = QString();
      h.Remark = d.remark;
      h.UserID = d.userID;
      EXPECT_TRUE(ADD_SIN_H(h, *G.gConn));
    }
    return rnos;
  }

  // The row the document list shows for the document (the query's cells,
  // in the list's order); the names and sums as given.
  static QStringList listRow(const Doc& d, const QString& total = QString(), const QString& qty = QString()) {
    return {d.sinNo,   d.sinDate,   d.deptNo,    QStringLiteral("總店001"), d.suppNo, QStringLiteral("大華食品行"),
            d.slipType, QStringLiteral("進貨"), d.invNo, d.taxRate,  d.paid,     total,
            qty,       d.spoDate,   d.remark,    d.userID,  QString(), QString(), QString(),
            d.slipDate, d.sendDate, d.payDate};
  }

  // The listed documents, shown and opened for update at row.
  void listAndUpdate(fmBVR640& w, const QList<Doc>& docs, int row) {
    w.fgList.Rows = 1;
    for (const Doc& d : docs) w.fgList.AddItem(listRow(d, "100", "4"));
    w.fgList.Row = row;
    w.SetBrowseMode();
    w.DataDisp();
    w.cmdUpdate_Click();
    ASSERT_EQ(fmBVR640Probe::mode(w), "UPDATEMODE");
  }

  // The item grid's row r as texts, columns 0 to 25.
  static QStringList itemRow(fmBVR640& w, int r) {
    QStringList cells;
    for (int c = 0; c < w.fgItem.Cols(); ++c) cells << w.fgItem.TextMatrix(r, c);
    return cells;
  }
};
