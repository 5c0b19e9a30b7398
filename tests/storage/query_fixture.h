#pragma once
// The query tests' database: the suite's fixture plus three receiving
// documents, on every engine, opened as the main connection.
//
//   A01240101-001  2024/01/01  A01001  S01  paid 01  not accepted
//                  M001 (LTYPE 01) 10 x 25, M002 (05) 2 x 700, TAX 82
//                  header: invoice AB12345678, slip 2024/01/05,
//                  delivery 2023/12/30, pay 2024/02/01
//   A01B240115-001 2024/01/15  A01002  S02  unpaid   accepted
//                  M004 (05) 1 x 1150
//                  header: invoice CD0001, slip 2024/01/20,
//                  delivery 2024/01/14, pay 2024/02/15
//   A01A240201-001 2024/02/01  A01001  S01  paid 01  head office
//                  M001 (01) 5 x 25; no header row

#include <QStringList>
#include <functional>

#include "dialogs/dialogs_testing.h"
#include "foundation/literals.h"
#include "foundation/window_helpers.h"
#include "receiving/fmBVR640.h"
#include "storage/fmQuery.h"
#include "support/modal_driver.h"
#include "support/test_db.h"

inline const QString kDoc1 = QStringLiteral("A01240101-001");
inline const QString kDoc2 = QStringLiteral("A01B240115-001");
inline const QString kDoc3 = QStringLiteral("A01A240201-001");

// A date literal the fixture writes on every engine, or NULL for none.
inline QString QueryDateLit(const char* d) {
  return d && *d ? QStringLiteral("'%1 00:00:00'").arg(QString::fromUtf8(d)) : QStringLiteral("NULL");
}

// One receiving line (slip type 1, tax rate 0.05, user u1).
inline void AddQueryLine(testdb::TestDatabase& db, const QString& doc, const char* date, const char* dept,
                         const char* supp, const char* paid, int item, const char* vur, const char* ltype, double qty,
                         double amt) {
  db.exec(QStringLiteral("INSERT INTO SIN (SInDate, SinNo, DeptNo, SuppNo, SlipType, TaxRate, Paid, ItemNo, "
                         "VURNo, InQty, InPrice, InAmt, LTYPE, UserID) VALUES (%1, %2, %3, %4, '1', 0.05, %5, "
                         "%6, %7, %8, %9, %10, %11, 'u1')")
              .arg(QueryDateLit(date), QuotStr(doc), QuotStr(dept), QuotStr(QString::fromUtf8(supp)), QuotStr(paid))
              .arg(item)
              .arg(QuotStr(vur))
              .arg(qty)
              .arg(qty > 0 ? amt / qty : amt)
              .arg(amt)
              .arg(QuotStr(ltype)));
}

// The header row of a document.
inline void AddQueryHeader(testdb::TestDatabase& db, const QString& doc, const char* date, const char* dept,
                           const char* supp, const char* inv, const char* slip, const char* delivery,
                           const char* pay) {
  db.exec(QStringLiteral("INSERT INTO SIN_H (SINNO, SinDate, DeptNo, SuppNO, SlipType, TaxRate, InvNO, SlipDate, "
                         "SPODate, PayDate, UserID) VALUES (%1, %2, %3, %4, '1', 0.05, %5, %6, %7, %8, 'u1')")
              .arg(QuotStr(doc), QueryDateLit(date), QuotStr(dept), QuotStr(supp), QuotStr(inv), QueryDateLit(slip),
                   QueryDateLit(delivery), QueryDateLit(pay)));
}

// The three documents above.
inline void AddQueryDocuments(testdb::TestDatabase& db) {
  AddQueryLine(db, kDoc1, "2024/01/01", "A01001", "S01", "01", 1, "M001", "01", 10, 250);
  AddQueryLine(db, kDoc1, "2024/01/01", "A01001", "S01", "01", 2, "M002", "05", 2, 1400);
  AddQueryLine(db, kDoc1, "2024/01/01", "A01001", "S01", "01", 3, "TAX", "", 0, 82);
  AddQueryHeader(db, kDoc1, "2024/01/01", "A01001", "S01", "AB12345678", "2024/01/05", "2023/12/30", "2024/02/01");
  AddQueryLine(db, kDoc2, "2024/01/15", "A01002", "S02", "", 1, "M004", "05", 1, 1150);
  AddQueryHeader(db, kDoc2, "2024/01/15", "A01002", "S02", "CD0001", "2024/01/20", "2024/01/14", "2024/02/15");
  AddQueryLine(db, kDoc3, "2024/02/01", "A01001", "S01", "01", 1, "M001", "01", 5, 125);
}

// The next showing of the query window: its boxes emptied, then filled by
// fill and confirmed; after runs once the window has closed.
inline void ConfirmQuery(ModalDriver& driver, const std::function<void(fmQuery&)>& fill = {},
                         const std::function<void()>& after = {}) {
  driver.OnForm("fmQuery", [fill, after](Form& f) {
    auto& q = static_cast<fmQuery&>(f);
    ClearInputs(q);
    if (fill) fill(q);
    q.cmdOK.PerformClick();
    if (after) after();
  });
}

// The query window reads the main window's flag for the header table; the
// tests give it a main window that was told the table is there.
class QueryDbTest : public DialogDbTest {
 protected:
  void SetUp() override {
    DialogDbTest::SetUp();
    if (HasFatalFailure()) return;
    G.gsLogFile = program.log() + QStringLiteral("/BVR640.LOG");
    G.gsAmtFmt = QStringLiteral("#,0");
    G.gMainForm = &DefaultInstance<fmBVR640>();
    G.gMainForm->mbHaveSIN_H = true;
    AddQueryDocuments(*db);
  }

  void addLine(const QString& doc, const char* date, const char* dept, const char* supp, const char* paid, int item,
               const char* vur, const char* ltype, double qty, double amt) {
    AddQueryLine(*db, doc, date, dept, supp, paid, item, vur, ltype, qty, amt);
  }

  // The documents the clause selects, in number order.
  QStringList documents(const QString& where, bool withHeader = true) {
    QString sql = QStringLiteral("SELECT DISTINCT i.SinNo FROM (SIN i LEFT JOIN VUR s ON i.vurno = s.vurno) ");
    if (withHeader) sql += QStringLiteral(" LEFT JOIN SIN_H h ON i.SinNo = h.SinNo ");
    auto rs = G.gConn->Execute(sql + where + QStringLiteral(" ORDER BY i.SinNo"));
    EXPECT_TRUE(rs) << qPrintable(sql + where);
    QStringList out;
    for (; rs && !rs->EOF(); rs->MoveNext()) out << rs->Fields(0).Value().toString();
    return out;
  }
};
