// The document list of the receiving window: one row per document the query
// window's conditions match, with names, sums, weekend colouring, the browse
// mode and the first document shown; cancelled, empty and failing queries.
#include <functional>

#include "foundation/window_helpers.h"
#include "receiving/receiving_testing.h"
#include "storage/fmQuery.h"
#include "storage/query_fixture.h"

namespace {

class ListQuery : public ReceivingTest {
 protected:
  void SetUp() override {
    ReceivingTest::SetUp();
    if (HasFatalFailure()) return;
    program.writeParamFile({{"AmtFmt", "#,##0.00"}});
    AddQueryDocuments(*db);
  }

  // One query: the conditions filled in the query window, then its query
  // button; after lets the test act once the window has closed.
  bool query(fmBVR640& w, const std::function<void(fmQuery&)>& fill,
             const std::function<void()>& after = [] {}) {
    ModalDriver driver;
    ConfirmQuery(driver, fill, after);
    return w.ExecQuery();
  }
  bool queryAll(fmBVR640& w) {
    return query(w, [](fmQuery&) {});
  }

  static QStringList row(const fmBVR640& w, int r) {
    QStringList cells;
    for (int c = 0; c < w.fgList.Cols(); ++c) cells << w.fgList.TextMatrix(r, c);
    return cells;
  }
  static QStringList column(const fmBVR640& w, int c) {
    QStringList cells;
    for (int r = 1; r < w.fgList.Rows(); ++r) cells << w.fgList.TextMatrix(r, c);
    return cells;
  }
};
BVR_ENGINES(ListQuery);

TEST_P(ListQuery, OneRowPerDocumentWithItsHeaderNamesAndSums) {
  db->exec("UPDATE SIN_H SET Remark = '急件', FileDate = '2024/01/01 08:30:05', UpdUserID = 'u2', "
           "UpdDate = '2024/01/02 17:04:09', SendDate = '2024/01/06 00:00:00' WHERE SINNO = '" + kDoc1 + "'");
  db->exec("UPDATE SIN SET Remark = '行備註', InvNo = '應稅' WHERE SinNo = '" + kDoc3 + "'");
  fmBVR640& w = window();
  ASSERT_TRUE(w.mbHaveSIN_H);
  ASSERT_TRUE(queryAll(w));

  // The highest number first; each document once, however many lines match.
  EXPECT_EQ(column(w, 0), (QStringList{kDoc2, kDoc3, kDoc1}));
  EXPECT_EQ(row(w, 3), (QStringList{kDoc1, "2024/01/01", "A01001", "總店001", "S01", "大華食品行", "1", "進貨",
                                    "AB12345678", "0.05", "01", "1,732.00", "12.00", "2023/12/30", "急件", "u1",
                                    "2024/01/01 08:30:05", "u2", "2024/01/02 17:04:09", "2024/01/05", "2024/01/06",
                                    "2024/02/01"}));
  // A document without header row: the header's columns stay empty, the
  // lines' own invoice and remark are not taken.
  const QStringList noHeader = row(w, 2);
  EXPECT_EQ(noHeader.mid(0, 13), (QStringList{kDoc3, "2024/02/01", "A01001", "總店001", "S01", "大華食品行", "1",
                                              "進貨", "", "0.05", "01", "125.00", "5.00"}));
  EXPECT_EQ(noHeader.mid(13), QStringList(9, QString()));
  EXPECT_EQ(row(w, 1).mid(1, 13), (QStringList{"2024/01/15", "A01002", "分店002", "S02", "新鮮蔬果行", "1", "進貨",
                                               "CD0001", "0.05", "", "1,150.00", "1.00", "2024/01/14"}));
  EXPECT_EQ(w.txtTotalPay.Text(), "3,007");
  // The first document shown.
  EXPECT_EQ(w.txtSInNo.Text(), kDoc2);
  EXPECT_EQ(w.elaMsg.Caption(), "第1/3筆資料");
  EXPECT_TRUE(prompts.boxes().isEmpty()) << qPrintable(prompts.boxPrompts().join(" | "));
}

TEST_P(ListQuery, SumsNamesAndColoursOfTheHarderDocuments) {
  // Lines of two departments: the first line's department and its lines only.
  AddQueryLine(*db, "A01240301-001", "2024/03/01", "A01001", "S99", "", 1, "M001", "01", 4, 100);
  AddQueryLine(*db, "A01240301-001", "2024/03/01", "A01002", "S99", "", 2, "M002", "05", 1, 700);
  // Only the tax line, on a Saturday.
  AddQueryLine(*db, "A01240302-001", "2024/03/02", "A01001", "S01", "", 1, "TAX", "", 1, 50);
  fmBVR640& w = window();
  ASSERT_TRUE(queryAll(w));

  ASSERT_EQ(column(w, 0), (QStringList{kDoc2, kDoc3, "A01240302-001", "A01240301-001", kDoc1}));
  EXPECT_EQ(column(w, 2), (QStringList{"A01002", "A01001", "A01001", "A01001", "A01001"}));
  EXPECT_EQ(column(w, 11), (QStringList{"1,150.00", "125.00", "50.00", "100.00", "1,732.00"}));
  EXPECT_EQ(column(w, 12), (QStringList{"1.00", "5.00", "0.00", "4.00", "12.00"}));
  // A supplier the supplier table lacks has no name, whatever the row above shows.
  EXPECT_EQ(column(w, 5), (QStringList{"新鮮蔬果行", "大華食品行", "大華食品行", "", "大華食品行"}));
  EXPECT_EQ(w.txtTotalPay.Text(), "3,157");

  // Weekend dates in red across the data columns, the others in the window text colour.
  for (int r = 1; r < w.fgList.Rows(); ++r)
    for (int c : {1, 11, 21}) {
      SCOPED_TRACE(QString("row %1 col %2").arg(r).arg(c).toStdString());
      EXPECT_EQ(w.fgList.Cell(flexcpForeColor, r, c)().toLongLong(), r == 3 ? 255 : vbWindowText);
    }

  // Browse mode on the list page, row 1 selected and shown once.
  EXPECT_EQ(fmBVR640Probe::mode(w), "BROWSEMODE");
  EXPECT_EQ(w.tabPage.CurrTab(), 1);
  EXPECT_EQ(w.fgList.Row(), 1);
  EXPECT_EQ(w.txtSInNo.Text(), kDoc2);
  EXPECT_EQ(w.elaMsg.Caption(), "第1/5筆資料");
}

// PostgreSQL keeps time stamps no date can hold ('infinity'): the list shows
// them as any date it cannot read, and lists the document as usual.
TEST_P(ListQuery, TimeStampsBeyondEveryDateAreListed) {
  if (!isPostgres()) GTEST_SKIP() << "only PostgreSQL has such time stamps";
  db->exec("UPDATE SIN_H SET SendDate = 'infinity', PayDate = '-infinity', FileDate = 'infinity' "
           "WHERE SINNO = '" + kDoc1 + "'");
  fmBVR640& w = window();
  ASSERT_TRUE(queryAll(w));
  ASSERT_EQ(column(w, 0), (QStringList{kDoc2, kDoc3, kDoc1}));
  const QStringList cells = row(w, 3);
  EXPECT_EQ(cells.mid(0, 2), (QStringList{kDoc1, "2024/01/01"}));
  EXPECT_EQ(cells.mid(16, 1), QStringList{"0000/00/00"});
  EXPECT_EQ(cells.mid(19, 3), (QStringList{"2024/01/05", "", ""}));
}

TEST_P(ListQuery, AMaterialConditionListsItsDocumentsWithAllTheirLines) {
  fmBVR640& w = window();
  ASSERT_TRUE(query(w, [](fmQuery& q) {
    q.txtVURNoB.Text = "M002";
    q.txtVURNoE.Text = "M002";
  }));
  EXPECT_EQ(column(w, 0), QStringList{kDoc1});
  EXPECT_EQ(row(w, 1).mid(11, 2), (QStringList{"1,732.00", "12.00"}));
  EXPECT_EQ(w.txtTotalPay.Text(), "1,732");
}

TEST_P(ListQuery, WithoutTheHeaderTableTheLinesGiveTheHeaderValues) {
  db->exec("UPDATE SIN SET Remark = '行備註', InvNo = 'T1', UpdUserID = 'u3', FileDate = '2024/01/01 09:00:00' "
           "WHERE SinNo = '" + kDoc1 + "'");
  db->exec("DROP TABLE SIN_H");
  fmBVR640& w = window();
  ASSERT_FALSE(w.mbHaveSIN_H);
  ASSERT_TRUE(queryAll(w));

  EXPECT_EQ(column(w, 0), (QStringList{kDoc2, kDoc3, kDoc1}));
  EXPECT_EQ(row(w, 3), (QStringList{kDoc1, "2024/01/01", "A01001", "總店001", "S01", "大華食品行", "1", "進貨", "T1",
                                    "0.05", "01", "1,732.00", "12.00", "", "行備註", "u1", "2024/01/01 09:00:00",
                                    "u3", "", "", "", ""}));
  EXPECT_EQ(w.txtTotalPay.Text(), "3,007");
}

TEST_P(ListQuery, CancelledOrEmptyQueriesLeaveTheListAsItWas) {
  fmBVR640& w = window();
  ASSERT_TRUE(queryAll(w));
  const QStringList listed = column(w, 0);
  w.fgList.Row = 2;
  w.txtSInNo.Text = "";  // nothing shows a document again

  // Conditions that match nothing keep the query window open; the user cancels.
  {
    ModalDriver driver;
    driver.OnForm("fmQuery", [&](Form& f) {
      auto& q = static_cast<fmQuery&>(f);
      q.txtSuppNo.Text = "S99";
      q.cmdOK.PerformClick();
      EXPECT_TRUE(Shown(q));
      q.cmdCancel.PerformClick();
    });
    Press(w.cmdQuery);
  }
  EXPECT_EQ(boxesSaying("找不到資料"), 1);
  EXPECT_EQ(column(w, 0), listed);
  EXPECT_EQ(w.fgList.Row(), 2);
  EXPECT_EQ(w.txtTotalPay.Text(), "3,007");
  EXPECT_EQ(fmBVR640Probe::mode(w), "BROWSEMODE");
  EXPECT_EQ(w.txtSInNo.Text(), "");
  // The query button is given back.
  EXPECT_TRUE(w.cmdQuery.Enabled);
  EXPECT_EQ(w.ActiveControl(), &w.cmdQuery);
  EXPECT_EQ(w.MousePointer(), vbDefault);
}

TEST_P(ListQuery, DocumentsGoneBeforeTheListEmptyIt) {
  fmBVR640& w = window();
  // Another workstation deletes the lines between the count and the list.
  EXPECT_FALSE(query(w, [](fmQuery&) {}, [&] { db->exec("DELETE FROM SIN"); }));
  EXPECT_EQ(w.fgList.Rows(), 1);
  EXPECT_EQ(w.txtTotalPay.Text(), "");
  EXPECT_EQ(fmBVR640Probe::mode(w), "INITMODE");
  EXPECT_EQ(w.txtSInNo.Text(), "");
}

TEST_P(ListQuery, AFailingQueryIsReportedAndKeepsTheList) {
  fmBVR640& w = window();
  ASSERT_TRUE(queryAll(w));
  const QStringList listed = column(w, 0);

  EXPECT_FALSE(query(w, [](fmQuery&) {}, [&] { db->exec("DROP TABLE SIN_H"); }));
  EXPECT_EQ(reports("ExecQuery:Check02"), 1);
  EXPECT_EQ(column(w, 0), listed);
  EXPECT_EQ(w.txtTotalPay.Text(), "3,007");
  EXPECT_EQ(fmBVR640Probe::mode(w), "BROWSEMODE");
}

// A name that cannot be looked up stops the list at its first document: one
// report of the lookup and one of the query, not one per document.
TEST_P(ListQuery, AFailingNameLookupStopsTheList) {
  fmBVR640& w = window();
  EXPECT_FALSE(query(w, [](fmQuery&) {}, [&] { db->exec("DROP TABLE Supp"); }));
  EXPECT_EQ(reports("fmBVR640_GetSuppName"), 1);
  EXPECT_EQ(reports("ExecQuery:Check043"), 1);
  EXPECT_EQ(prompts.boxes().size(), 2) << qPrintable(prompts.boxPrompts().join("|"));
}

}  // namespace
