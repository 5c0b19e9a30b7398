// The query-conditions window: the clause of each condition run over the
// fixture documents, the count and its question, the window's life, and the
// boxes' keys, pickers and checks, on every engine.
#include <QFile>
#include <functional>

#include "dialogs/frmCode.h"
#include "dialogs/frmCombo.h"
#include "dialogs/frmFgDate.h"
#include "foundation/window_helpers.h"
#include "platform/settings.h"
#include "platform/vb.h"
#include "storage/fmQuery.h"
#include "storage/query_fixture.h"

namespace {

// Drives the shared query window through modal showings and checks what it hands back: the where
// clause, the line count and whether the user confirmed. A test passes a fill step to only() or
// query(), which put it in front of a click on the query button, and show() runs the result inside
// SetQuery. The returned clause is then executed against the fixture database, so a condition is
// judged by the rows it selects as well as by its text. The window is one default instance that
// keeps its text between showings, so tests either empty the boxes first or rely on what the last
// showing left. A second fixture further down keeps the window open without a modal loop and works
// the boxes by keys and clicks.
class QueryConditions : public QueryDbTest {
 protected:
  // A reference to the shared default instance, not a copy, so text set here is what the next
  // SetQuery shows.
  fmQuery& q = DefaultInstance<fmQuery>();

  // The starting values are markers that no successful query gives: a clause always begins with "
  // Where" and a count is never negative. A Result that still holds them proves SetQuery left its
  // output arguments alone.
  struct Result {
    bool ok = false;
    QString where = QStringLiteral("unchanged");
    double count = -1;
  };

  // One showing of the window: act runs inside it and must close it.
  Result show(const std::function<void()>& act, const QString& table = QString()) {
    // SetQuery does not return until the window closes, so the driver needs its handler before the
    // call. An act that neither confirms nor cancels would leave the test waiting in the modal
    // loop.
    ModalDriver driver;
    driver.OnForm("fmQuery", [&](Form&) { act(); });
    Result r;
    r.ok = q.SetQuery(table, r.where, r.count);
    return r;
  }
  // One query: fill, then the query button.
  Result query(const std::function<void()>& fill, const QString& table = QString()) {
    return show(
        [&] {
          fill();
          q.cmdOK.PerformClick();
        },
        table);
  }
  // Checks the return value and both outputs together, because a caller that ignored the return
  // value would otherwise see a half-written clause or count.
  static void expectNothingHandedBack(const Result& r) {
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.where, "unchanged");
    EXPECT_EQ(r.count, -1);
  }

  // Every box emptied first, then the one condition.
  Result only(const std::function<void()>& fill) {
    // The clearing happens inside the showing, after loading has set any department presets, so
    // those cannot add a second condition to the one under test.
    return query([&] {
      ClearInputs(q);
      fill();
    });
  }
};

TEST_P(QueryConditions, EachConditionAloneSelectsItsDocuments) {
  // One condition with the documents it must select. The fill takes the form as a parameter, so
  // the table's lambdas need no capture.
  struct Case {
    const char* name;
    std::function<void(fmQuery&)> fill;
    QStringList docs;
  };
  const QStringList all{kDoc1, kDoc3, kDoc2};  // number order: digits before letters
  // The paired cases pin the range ends. Receiving from 2024/01/15 gives kDoc3 and kDoc2, and
  // receiving to the same day gives kDoc1 and kDoc2, so kDoc2 lies on that day and both ends are
  // inclusive. kDoc1 answers both material from M002 and material to M001, because one matching
  // line is enough to select a document. kDoc3 appears in neither slip date range, so having no
  // comparable slip date drops it from both.
  const std::vector<Case> cases{
      {"supplier", [](fmQuery& f) { f.txtSuppNo.Text = " S01 "; }, {kDoc1, kDoc3}},
      {"number from", [](fmQuery& f) { f.txtSinNoB.Text = "A01A"; }, {kDoc3, kDoc2}},
      {"number to", [](fmQuery& f) { f.txtSinNoE.Text = kDoc1; }, {kDoc1}},
      {"material from", [](fmQuery& f) { f.txtVURNoB.Text = "M002"; }, {kDoc1, kDoc2}},
      {"material to", [](fmQuery& f) { f.txtVURNoE.Text = "M001"; }, {kDoc1, kDoc3}},
      {"material name prefix", [](fmQuery& f) { f.txtVURName.Text = "高麗"; }, {kDoc1, kDoc3}},
      {"category prefix", [](fmQuery& f) { f.txtLType.Text = "05"; }, {kDoc1, kDoc2}},
      {"receiving date from", [](fmQuery& f) { f.txtSInDateB.Text = "2024/01/15"; }, {kDoc3, kDoc2}},
      {"receiving date to, the day included", [](fmQuery& f) { f.txtSInDateE.Text = "2024/01/15"; }, {kDoc1, kDoc2}},
      {"department from", [](fmQuery& f) { f.txtGLCOM1.Text = "A01002"; }, {kDoc2}},
      {"department to", [](fmQuery& f) { f.txtGLCOM2.Text = "A01001"; }, {kDoc1, kDoc3}},
      {"payment state", [](fmQuery& f) { f.txtPaid.Text = "01"; }, {kDoc1, kDoc3}},
      {"invoice prefix", [](fmQuery& f) { f.txtInvNO.Text = "AB"; }, {kDoc1}},
      {"slip date from", [](fmQuery& f) { f.txtSlipDateB.Text = "2024/01/10"; }, {kDoc2}},
      {"slip date to", [](fmQuery& f) { f.txtSlipDateE.Text = "2024/01/10"; }, {kDoc1}},
      {"delivery date from is the order date", [](fmQuery& f) { f.txtSendDateB.Text = "2024/01/01"; }, {kDoc2}},
      {"delivery date to", [](fmQuery& f) { f.txtSendDateE.Text = "2023/12/31"; }, {kDoc1}},
      {"pay date from", [](fmQuery& f) { f.txtPayDateB.Text = "2024/02/10"; }, {kDoc2}},
      {"pay date to", [](fmQuery& f) { f.txtPayDateE.Text = "2024/02/10"; }, {kDoc1}},
      {"accepted", [](fmQuery& f) { f.txtYES.Text = "1"; }, {kDoc3, kDoc2}},
      {"not accepted", [](fmQuery& f) { f.txtYES.Text = "2"; }, {kDoc1}},
      {"state with a blank adds nothing", [](fmQuery& f) { f.txtYES.Text = " 1"; }, all},
      {"state 3 adds nothing", [](fmQuery& f) { f.txtYES.Text = "3"; }, all},
      {"blank boxes add nothing", [](fmQuery& f) { f.txtSuppNo.Text = "   "; f.txtSInDateE.Text = " "; }, all},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Result r = only([&] { c.fill(q); });
    ASSERT_TRUE(r.ok);
    // The always-true opening lets conditions be appended in the same form, and keeps the clause
    // valid when no box adds one.
    EXPECT_TRUE(r.where.startsWith(" Where  1 = 1 ")) << qPrintable(r.where);
    EXPECT_EQ(documents(r.where), c.docs) << qPrintable(r.where);
  }
  // Checked once for the whole table: no case came up empty or passed the line limit, either of
  // which would have raised a message box.
  EXPECT_TRUE(prompts.boxes().isEmpty());
}

TEST_P(QueryConditions, ConditionsCombineAndCountLines) {
  Result r = only([] {});
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.where, " Where  1 = 1 ");
  EXPECT_EQ(r.count, 5);  // every receiving line

  // The conditions narrow each other. Supplier S01 alone gives kDoc1 and kDoc3, the date from
  // 2024/01/15 gives kDoc3 and kDoc2, and accepted gives kDoc3 and kDoc2, so only kDoc3 meets all
  // three.
  r = only([&] {
    q.txtSuppNo.Text = "S01";
    q.txtSInDateB.Text = "2024/01/15";
    q.txtYES.Text = "1";
  });
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(documents(r.where), QStringList{kDoc3});
  EXPECT_EQ(r.count, 1);

  // Equal from and to values select exactly one department. The count is of lines, not documents,
  // which is why two documents give 3.
  r = only([&] {
    q.txtVURNoB.Text = "M001";
    q.txtVURNoE.Text = "M002";
    q.txtGLCOM1.Text = "A01001";
    q.txtGLCOM2.Text = "A01001";
  });
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(documents(r.where), (QStringList{kDoc1, kDoc3}));
  EXPECT_EQ(r.count, 3);  // the lines of M001 and M002, not the tax line
}

TEST_P(QueryConditions, TypedTextOnlyEverBecomesALiteral) {
  // A supplier whose number holds an apostrophe must be found by typing it as it is. The clause
  // doubles the quote to 'S''03', which the engine reads back as S'03.
  addLine("A01240301-001", "2024/03/01", "A01001", "S'03", "", 1, "M001", "01", 1, 25);
  Result r = only([&] { q.txtSuppNo.Text = "S'03"; });
  ASSERT_TRUE(r.ok);
  EXPECT_TRUE(r.where.contains("i.SuppNo = 'S''03'")) << qPrintable(r.where);
  EXPECT_EQ(documents(r.where), QStringList{"A01240301-001"});

  // Prefix conditions put their own % after the typed text, inside the quotes, so AB becomes
  // 'AB%'.
  r = only([&] { q.txtInvNO.Text = "AB"; });
  EXPECT_TRUE(r.where.contains("h.INVNO  like 'AB%'")) << qPrintable(r.where);

  // Text built to widen the statement matches nothing: the window says so and stays.
  r = show([&] {
    ClearInputs(q);
    // With its quotes doubled the whole text is one name prefix, so the OR never becomes part of
    // the statement. Had it done so, rows would have matched and the window would have closed.
    q.txtVURName.Text = "x' OR '1'='1";
    q.cmdOK.PerformClick();
    EXPECT_TRUE(Shown(q));
    EXPECT_EQ(prompts.boxPrompts(), QStringList{"找不到資料"});
    q.cmdCancel.PerformClick();
  });
  expectNothingHandedBack(r);
  // The five fixture lines and the one added at the start of this test: running the queries
  // changed no rows.
  EXPECT_EQ(db->scalar("SELECT count(*) FROM SIN").toInt(), 6);
}

TEST_P(QueryConditions, NothingFoundKeepsTheWindowOpen) {
  const Result r = show([&] {
    ClearInputs(q);
    // A date that is no date compares with NULL.
    q.txtSInDateE.Text = "2024/13/01";
    q.txtSuppNo.Text = "S01";
    q.cmdOK.PerformClick();
    // The size is asserted before the first box is read, since indexing an empty list would end
    // the run instead of failing the test.
    ASSERT_EQ(prompts.boxes().size(), 1);
    EXPECT_EQ(prompts.boxes()[0].prompt, "找不到資料");
    EXPECT_EQ(prompts.boxes()[0].buttons, vbOKOnly);
    EXPECT_TRUE(Shown(q));
    EXPECT_EQ(q.txtSInDateE.Text(), "2024/13/01");
    // Corrected, the same showing lets the query through.
    q.txtSInDateE.Text = "2024/01/31";
    q.cmdOK.PerformClick();
  });
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.count, 3);
  EXPECT_TRUE(r.where.contains("i.SInDate  <= ")) << qPrintable(r.where);
}

TEST_P(QueryConditions, AboveTwoThousandLinesTheUserIsAsked) {
  // The recursion starts at 1 and adds a row while x is below 2000, so it yields exactly 2000
  // lines. S99 is a supplier of its own, which keeps the fixture lines out of the count.
  db->exec("INSERT INTO SIN (SinNo, DeptNo, SuppNo, VURNo, InQty, InAmt) "
           "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 2000) "
           "SELECT 'A01240301-001', 'A01001', 'S99', 'M001', 1, 25 FROM n");
  const auto bySupplier = [&] { q.txtSuppNo.Text = "S99"; };
  Result r = only(bySupplier);
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.count, 2000);  // exactly the threshold passes unasked
  EXPECT_TRUE(prompts.boxes().isEmpty());

  // One more line takes the count to 2001, the first value above the limit.
  addLine("A01240301-001", "", "A01001", "S99", "", 2001, "M001", "01", 1, 25);
  // Answers are queued and used in order: the first click on the query button gets No, the second
  // gets Yes.
  prompts.answerBox(vbNo);
  prompts.answerBox(vbYes);
  // Uses show() without clearing, so the boxes still hold S99 from the query before and both
  // clicks run the same count.
  r = show([&] {
    q.cmdOK.PerformClick();
    EXPECT_TRUE(Shown(q));  // No: back to the conditions
    q.cmdOK.PerformClick();
  });
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.count, 2001);
  ASSERT_EQ(prompts.boxes().size(), 2);
  EXPECT_EQ(prompts.boxes()[0].prompt, "資料筆數大於2000\r\n是否要瀏覽?");
  // The second button of a Yes/No box is No, so pressing Enter without reading does not start the
  // long listing.
  EXPECT_EQ(prompts.boxes()[0].buttons, vbYesNo + vbQuestion + vbDefaultButton2);
}

TEST_P(QueryConditions, WithoutTheHeaderTableItsBoxesAddNothing) {
  // The main window's flag decides, not the table: a main window that found
  // no header table at its set-up gets no header conditions.
  G.gMainForm->mbHaveSIN_H = false;
  // Values picked to match nothing, the accepted state aside. If a single one of the dates or the
  // invoice number reached the clause, the query would find no rows and r.ok would be false.
  const auto headerBoxes = [&] {
    q.txtInvNO.Text = "ZZ";
    q.txtSlipDateB.Text = "2099/01/01";
    q.txtSendDateE.Text = "2000/01/01";
    q.txtPayDateB.Text = "2099/01/01";
    q.txtYES.Text = "1";
  };
  Result r = only(headerBoxes);
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.where, " Where  1 = 1 ");

  // The first query only shows that the clause is bare. With the table gone, a count that still
  // joined it would fail, so this also proves the join is left out.
  db->exec("DROP TABLE SIN_H");
  r = only(headerBoxes);
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.where, " Where  1 = 1 ");
  EXPECT_EQ(r.count, 5);  // the count ran without the header join
  EXPECT_EQ(documents(r.where, false).size(), 3);

  // Without a main window nothing names the header table either.
  G.gMainForm = nullptr;
  r = only(headerBoxes);
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.where, " Where  1 = 1 ");
}

TEST_P(QueryConditions, CancelAndOtherClosesHandBackNothing) {
  // A confirmed query first, so that there are earlier conditions for the next showing to keep.
  Result r = only([&] { q.txtSuppNo.Text = "S02"; });
  ASSERT_TRUE(r.ok);

  r = show([&] {
    EXPECT_EQ(q.txtSuppNo.Text(), "S02");  // the last conditions are still there
    q.txtSuppNo.Text = "S01";
    q.cmdCancel.PerformClick();
  });
  // Cancel hands back nothing but does not undo the typing: S01 stays in the box, and the window
  // stays loaded so that it can.
  expectNothingHandedBack(r);
  EXPECT_TRUE(q.IsLoaded());
  EXPECT_EQ(q.txtSuppNo.Text(), "S01");

  // Closing the window (Alt+F4) only hides it, and confirms nothing.
  expectNothingHandedBack(show([&] { q.window()->close(); }));
  EXPECT_TRUE(q.IsLoaded());
}

TEST_P(QueryConditions, AFailingCountIsReportedAndTheWindowStays) {
  // The count reads the material table, so dropping it makes the statement fail at run time. The
  // error must be caught in the click handler, reported once under its name, and leave the window
  // usable.
  db->exec("DROP TABLE VUR");
  expectNothingHandedBack(show([&] {
    q.cmdOK.PerformClick();
    EXPECT_EQ(reports("cmdOK_Click"), 1);
    EXPECT_TRUE(Shown(q));
    q.cmdCancel.PerformClick();
  }));
}

TEST_P(QueryConditions, TheFirstLoadPresetsTheDepartments) {
  // The settings and globals have to be in place before the first showing, because loading the
  // window is what reads them.
  ASSERT_TRUE(SaveSetting("VUR", "A1", "DEFDEPTNO", "A01001"));
  G.gsUserID = "u1";
  G.gvDefCompNo = "A01";
  Result r = query([&] {
    EXPECT_EQ(q.txtGLCOM1.Text(), "A01");
    EXPECT_EQ(q.txtGLCOM2.Text(), "A01001");
    EXPECT_EQ(q.txtGlname1.Text(), "測試");
    EXPECT_EQ(q.txtGlname2.Text(), "總店001");
    EXPECT_TRUE(q.txtGlname1.Locked());  // a name box only shows
    EXPECT_FALSE(q.txtGLCOM1.Locked());
    q.txtGLCOM1.Text = "";
  });
  // Loading also publishes the stored department as the global default, which the department
  // checks and pickers use later.
  EXPECT_EQ(G.gvDefDeptNo, "A01001");
  EXPECT_EQ(documents(r.where), (QStringList{kDoc1, kDoc3}));
  QFile log(G.gsLogFile);
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  EXPECT_TRUE(log.readAll().contains("CheckPoint3"));

  // Presets are made once: the next showing keeps what the user left.
  query([&] { EXPECT_EQ(q.txtGLCOM1.Text(), ""); });
}

TEST_P(QueryConditions, TheBuiltInUserGetsOnlyTheCompanyPreset) {
  ASSERT_TRUE(SaveSetting("VUR", "A1", "DEFDEPTNO", "A01001"));
  G.gsUserID = "QMLOR";
  G.gvDefCompNo = "A01";
  // The same stored department as in the test before, but for this user id the second box stays
  // empty and only the company is filled in.
  query([&] {
    EXPECT_EQ(q.txtGLCOM1.Text(), "A01");
    EXPECT_EQ(q.txtGLCOM2.Text(), "");
  });
}

TEST_P(QueryConditions, TheMaterialWindowsGetConditionsOverTheMaterials) {
  // The department preset and the receiving boxes play no part for them.
  ASSERT_TRUE(SaveSetting("VUR", "A1", "DEFDEPTNO", "A01002"));
  db->exec("INSERT INTO VUR (VURNo, VURName, LTYPE, VURFlag) VALUES ('M005', 'Bob''s 麵粉', '07', 'Y')");
  // Runs the clause over the material table alone, with no alias and no join, as its own proof
  // that the clause is valid there. A failed Execute gives an empty result, which the check
  // reports together with the clause.
  const auto materials = [&](const QString& where) {
    QStringList out;
    auto rs = G.gConn->Execute("SELECT VURNo FROM VUR " + where + " ORDER BY VURNo");
    EXPECT_TRUE(rs) << qPrintable(where);
    for (; rs && !rs->EOF(); rs->MoveNext()) out << rs->Fields(0).Value().toString();
    return out;
  };
  struct Case {
    const char* name;
    std::function<void(fmQuery&)> fill;
    QStringList vurs;
  };
  const QStringList all{"M001", "M002", "M003", "M004", "M005"};
  // The preset department is visible in its box, yet the clause stays bare and all five materials
  // are counted. The table name passed to SetQuery decides which boxes take part.
  const Result first = query([&] { EXPECT_EQ(q.txtGLCOM1.Text(), "A01002"); }, QStringLiteral("VUR"));
  ASSERT_TRUE(first.ok);
  EXPECT_EQ(first.where, " Where  1 = 1 ");
  EXPECT_EQ(first.count, 5);

  const std::vector<Case> cases{
      {"number from", [](fmQuery& f) { f.txtVURNoB.Text = "M003"; }, {"M003", "M004", "M005"}},
      {"number range", [](fmQuery& f) { f.txtVURNoB.Text = "M002"; f.txtVURNoE.Text = "M003"; }, {"M002", "M003"}},
      {"name prefix", [](fmQuery& f) { f.txtVURName.Text = "雞"; }, {"M002"}},
      {"category prefix", [](fmQuery& f) { f.txtLType.Text = "05"; }, {"M002", "M003", "M004"}},
      {"an apostrophe in a name", [](fmQuery& f) { f.txtVURName.Text = "Bob's"; }, {"M005"}},
      {"receiving boxes add nothing",
       [](fmQuery& f) {
         f.txtSuppNo.Text = "S99";
         f.txtSInDateB.Text = "2099/01/01";
         f.txtYES.Text = "1";
       },
       all},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // query() rather than only(), because only() takes no table name. The boxes are therefore
    // emptied inside the step, after the layout checks.
    const Result r = query(
        [&] {
          EXPECT_FALSE(q.txtSuppNo.Visible());
          EXPECT_FALSE(q.txtGLCOM1.Visible());
          EXPECT_TRUE(q.txtVURNoB.Visible());
          EXPECT_EQ(q.txtVURNoB.Top(), q.txtSInDateB.Top());  // on the first row
          ClearInputs(q);
          c.fill(q);
        },
        QStringLiteral("VUR"));
    ASSERT_TRUE(r.ok);
    EXPECT_TRUE(r.where.startsWith(" Where  1 = 1 ")) << qPrintable(r.where);
    // A dot would mean a column with a table alias such as i. or h., as the receiving clauses
    // have, and the material statement defines no such alias.
    EXPECT_FALSE(r.where.contains(".")) << qPrintable(r.where);
    EXPECT_EQ(materials(r.where), c.vurs) << qPrintable(r.where);
    EXPECT_EQ(r.count, c.vurs.size());
  }

  // Nothing matching keeps the window open.
  const Result none = show(
      [&] {
        ClearInputs(q);
        q.txtLType.Text = "99";
        q.cmdOK.PerformClick();
        EXPECT_TRUE(Shown(q));
        EXPECT_EQ(prompts.boxPrompts(), QStringList{"找不到資料"});
        q.cmdCancel.PerformClick();
      },
      QStringLiteral("VUR"));
  expectNothingHandedBack(none);

  // The receiving query that follows has its boxes back, where they were.
  const Result receiving = query([&] {
    EXPECT_TRUE(q.txtSuppNo.Visible());
    // The material showings moved this box up to the first row. The shared window must move it
    // back, or later receiving queries would show overlapping boxes.
    EXPECT_GT(q.txtVURNoB.Top(), q.txtSinNoB.Top());
    ClearInputs(q);
    q.txtGLCOM1.Text = "A01002";
  });
  ASSERT_TRUE(receiving.ok);
  EXPECT_EQ(documents(receiving.where), QStringList{kDoc2});
}

// TEST_P only defines a pattern. This line supplies the engines as parameters, and without it none
// of the tests above would run.
BVR_ENGINES(QueryConditions);

// --- The boxes while the user fills them.

class QueryFields : public QueryDbTest {
 protected:
  // An ASSERT that fails in the base only returns from the base, so the failure is checked before
  // going on without a database. The window is then shown non-modally and must become active,
  // since key and focus tests mean nothing in an inactive window.
  void SetUp() override {
    QueryDbTest::SetUp();
    if (HasFatalFailure()) return;
    q.Show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(q.window(), 2000));
  }

  QWidget* focus() const { return QApplication::focusWidget(); }
  void focusOn(TextBox& box) {
    Activate(q);
    ASSERT_TRUE(box.SetFocus());
    QCoreApplication::processEvents();
  }
  // Text typed over the box's content.
  void type(TextBox& box, const QString& text) {
    // Characters go in as key events carrying their text, so the box's key handling runs as it
    // would for a user. Key_unknown lets Chinese characters pass, which have no key code of their
    // own.
    focusOn(box);
    box.Text = "";
    for (QChar ch : text) QTest::sendKeyEvent(QTest::Click, box.widget(), Qt::Key_unknown, QString(ch), {});
    QCoreApplication::processEvents();
  }
  void press(Qt::Key key, Qt::KeyboardModifiers mods = {}) { PressKey(q, key, mods); }
  void dblClick(Control& c) {
    QTest::mouseDClick(c.widget(), Qt::LeftButton);
    QCoreApplication::processEvents();
  }
  // Also true for an empty box, so it says something only where the text is known not to be empty.
  bool selectedAll(TextBox& box) { return box.SelStart() == 0 && box.SelLength() == box.Text().size(); }
  // A picker's step, after which the query window is the active one again, as
  // the desktop makes it when a dialog closes (the offscreen platform does not).
  std::function<void(Form&)> thenBack(std::function<void()> act) {
    // The step is captured by value because it runs later, when the picker opens and the lambda
    // passed in may be gone.
    return [this, act](Form&) {
      act();
      Activate(q);
    };
  }

  fmQuery& q = DefaultInstance<fmQuery>();
};

TEST_P(QueryFields, DateBoxesCompleteOrRefuseWhatWasTyped) {
  struct Case {
    const char* typed;
    const char* kept;  // nullptr: refused
  };
  // Eight digits are completed with slashes, and a full date or blanks pass unchanged. Shorter
  // forms are refused rather than guessed at, and 2024/02/30 shows that the calendar is checked,
  // not just the shape.
  const std::vector<Case> cases{
      {"20240115", "2024/01/15"}, {"2024/01/15", "2024/01/15"}, {"", ""},           {"   ", "   "},
      {"240115", nullptr},        {"0115", nullptr},            {"2024/1/15", nullptr},
      {"202401", nullptr},        {"2024/02/30", nullptr},      {"2024/1/5", nullptr},
  };
  for (TextBox* box : {&q.txtSInDateB, &q.txtSlipDateE, &q.txtPayDateB}) {
    for (const Case& c : cases) {
      SCOPED_TRACE((box->Name() + " " + c.typed).toStdString());
      // The message stays until something replaces it, so it is emptied to keep one case from
      // passing on the text of the last.
      q.elaMsg.Caption = "";
      type(*box, c.typed);
      press(Qt::Key_Tab);
      if (c.kept) {
        EXPECT_NE(focus(), box->widget());
        EXPECT_EQ(box->Text(), c.kept);
        EXPECT_EQ(q.elaMsg.Caption(), "");
      } else {
        EXPECT_EQ(focus(), box->widget());
        EXPECT_EQ(box->Text(), c.typed);
        EXPECT_TRUE(selectedAll(*box));
        EXPECT_EQ(q.elaMsg.Caption(), "日期格式錯誤");
      }
      // A refused date holds the focus in its box, so it must be emptied before the next case or
      // the next box can take over.
      box->Text = "";
    }
  }
  // A from-date after the to-date is no error.
  type(q.txtSInDateB, "20240301");
  press(Qt::Key_Tab);
  type(q.txtSInDateE, "20240101");
  press(Qt::Key_Tab);
  EXPECT_EQ(q.txtSInDateE.Text(), "2024/01/01");
  EXPECT_NE(focus(), q.txtSInDateE.widget());
}

TEST_P(QueryFields, ARefusedDateHoldsTheQueryButCancelStillCloses) {
  ModalDriver driver;
  // SetUp has already shown the window without a modal loop. It is hidden so that SetQuery can
  // show it modally.
  q.Hide();
  driver.OnForm("fmQuery", [&](Form&) {
    type(q.txtSInDateE, "2024/02/30");
    // The click first has to take the focus from the date box. The leave-check refuses, so the
    // button's own work never starts.
    q.cmdOK.PerformClick();
    EXPECT_TRUE(Shown(q));
    EXPECT_EQ(focus(), q.txtSInDateE.widget());
    EXPECT_EQ(q.elaMsg.Caption(), "日期格式錯誤");
    EXPECT_TRUE(prompts.boxes().isEmpty());  // no count ran
    q.cmdCancel.PerformClick();
  });
  QString where;
  double count = 0;
  EXPECT_FALSE(q.SetQuery(QString(), where, count));
  EXPECT_EQ(prompts.beeps(), 2);
}

TEST_P(QueryFields, EnterAndArrowsMoveF8OpensTheCalendar) {
  focusOn(q.txtSInDateB);
  press(Qt::Key_Return);
  EXPECT_EQ(focus(), q.txtSInDateE.widget());
  press(Qt::Key_Up);
  EXPECT_EQ(focus(), q.txtSInDateB.widget());
  press(Qt::Key_Down);
  EXPECT_EQ(focus(), q.txtSInDateE.widget());
  EXPECT_EQ(q.txtSInDateE.Text(), "");  // Enter never reached the box

  ModalDriver driver;
  frmFgDate& cal = DefaultInstance<frmFgDate>();
  driver.OnForm("frmFgDate", thenBack([&] {  // it opens on this month: pick the 15th
    // Row 0 holds the headings, so the search starts at 1. The return leaves the step as soon as
    // the day is clicked, and the expected 2024/03/15 relies on the fixture's current month being
    // March 2024.
    for (int r = 1; r < cal.fgCal.Rows(); ++r)
      for (int c = 0; c < 7; ++c)
        if (vb::Trim(cal.fgCal.TextMatrix(r, c)) == u"15") return ClickCell(cal.fgCal, r, c);
  }));
  press(Qt::Key_F8);
  EXPECT_EQ(q.txtSInDateE.Text(), "2024/03/15");
  EXPECT_EQ(focus(), q.txtSInDateE.widget());

  // The header dates have a calendar by double-click only.
  focusOn(q.txtPayDateB);
  press(Qt::Key_F8);
  // Still one entry: F8 on the pay date opened nothing.
  EXPECT_EQ(driver.Opened(), QStringList{"frmFgDate"});
  driver.OnForm("frmFgDate", thenBack([&] { PressKey(cal, Qt::Key_Escape); }));
  q.txtPayDateB.Text = "2024/01/01";
  dblClick(q.txtPayDateB);
  EXPECT_EQ(q.txtPayDateB.Text(), "2024/01/01");
}

TEST_P(QueryFields, DocumentNumbersTakeAnyText) {
  type(q.txtSinNoB, "不是單號'");
  press(Qt::Key_Return);
  EXPECT_EQ(focus(), q.txtSinNoE.widget());
  EXPECT_EQ(q.txtSinNoB.Text(), "不是單號'");
  EXPECT_EQ(q.elaMsg.Caption(), "");
}

TEST_P(QueryFields, DepartmentsAreCheckedAgainstTheDefaultCompany) {
  struct Case {
    const char* defDept;
    const char* typed;
    const char* message;  // nullptr: accepted
    const char* name;
  };
  // The first three characters are compared with those of the default department before the code
  // is looked up. With A01, B01001 fails that comparison, while A01009 passes it and fails the
  // lookup. With no default the comparison is skipped, so B01001 gets the lookup's message
  // instead. A leading blank is not trimmed, so " A01001" fails as another company.
  const std::vector<Case> cases{
      {"", "A01002", nullptr, "分店"},
      {"", "B01001", "無此公司代號", "old"},
      {"A01", "B01001", "部門代碼錯誤", "old"},
      {"A01", "A01001", nullptr, "總店"},
      {"A01", " A01001", "部門代碼錯誤", "old"},
      {"A0100", "A01002", nullptr, "分店"},  // same company, another department
      {"A01", "A01009", "無此公司代號", "old"},
      {"A01", "   ", nullptr, "old"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.defDept) + " / " + c.typed);
    G.gvDefDeptNo = c.defDept;
    // A marker that tells whether the check wrote a name: it survives both refusals and blank
    // input.
    q.txtGlname2.Text = "old";
    q.elaMsg.Caption = "";
    type(q.txtGLCOM2, c.typed);
    press(Qt::Key_Tab);
    EXPECT_EQ(q.txtGlname2.Text(), c.name);
    if (c.message) {
      EXPECT_EQ(focus(), q.txtGLCOM2.widget());
      EXPECT_EQ(q.elaMsg.Caption(), c.message);
      EXPECT_TRUE(selectedAll(q.txtGLCOM2));
    } else {
      EXPECT_NE(focus(), q.txtGLCOM2.widget());
    }
    q.txtGLCOM2.Text = "";
  }
}

TEST_P(QueryFields, TheDepartmentPickerShowsNameAndDepartment) {
  ModalDriver driver;
  frmCode& picker = DefaultInstance<frmCode>();
  driver.OnForm("frmCode", thenBack([&] {
    EXPECT_EQ(picker.fgCode.Rows(), 4);  // header and the three Corp rows
    ClickCell(picker.fgCode, 2, 0);
  }));
  dblClick(q.txtGLCOM1);
  EXPECT_EQ(q.txtGLCOM1.Text(), "A01001");
  // The picker joins name and department to 總店001, whereas the leave-check for a typed code writes
  // only 總店.
  EXPECT_EQ(q.txtGlname1.Text(), "總店001");

  // With a default department only its own codes are offered.
  G.gvDefDeptNo = "A01002";
  driver.OnForm("frmCode", thenBack([&] {
    EXPECT_EQ(picker.fgCode.Rows(), 2);
    ClickCell(picker.fgCode, 1, 0);
  }));
  dblClick(q.txtGLCOM2);
  EXPECT_EQ(q.txtGLCOM2.Text(), "A01002");
  EXPECT_EQ(q.txtGlname2.Text(), "分店002");
}

TEST_P(QueryFields, PaymentStateIsUpperCaseAndAtMostTwo) {
  type(q.txtPaid, "ab");
  press(Qt::Key_Tab);
  EXPECT_EQ(q.txtPaid.Text(), "AB");
  EXPECT_NE(focus(), q.txtPaid.widget());

  // Blanks are trimmed before the length is judged, so three typed characters with one letter
  // among them are accepted as C.
  type(q.txtPaid, " c ");
  press(Qt::Key_Tab);
  EXPECT_EQ(q.txtPaid.Text(), "C");

  type(q.txtPaid, "abc");
  press(Qt::Key_Tab);
  // The upper-casing comes before the length check, so even the refused text comes back changed.
  EXPECT_EQ(q.txtPaid.Text(), "ABC");
  EXPECT_EQ(focus(), q.txtPaid.widget());
  EXPECT_TRUE(selectedAll(q.txtPaid));
  ASSERT_EQ(prompts.boxes().size(), 1);
  EXPECT_EQ(prompts.boxes()[0].prompt, "不能超過二碼");
  EXPECT_EQ(prompts.boxes()[0].buttons, vbCritical);

  ModalDriver driver;
  frmCode& picker = DefaultInstance<frmCode>();
  driver.OnForm("frmCode", thenBack([&] { ClickCell(picker.fgCode, 1, 0); }));
  q.txtPaid.Text = "";
  dblClick(q.txtPaid);
  EXPECT_EQ(q.txtPaid.Text(), "01");
  EXPECT_EQ(q.txtPaidName.Text(), "月結");
}

TEST_P(QueryFields, MaterialNumbersPickAndCheck) {
  ModalDriver driver;
  frmCode& picker = DefaultInstance<frmCode>();

  // Two or three characters on Enter: the picker starts on the first match.
  driver.OnForm("frmCode", thenBack([&] {
    EXPECT_EQ(picker.fgCode.TextMatrix(picker.fgCode.Row(), 0), "M001");
    PressKey(picker, Qt::Key_Down);
    PressKey(picker, Qt::Key_Return);
  }));
  type(q.txtVURNoB, "M0");
  press(Qt::Key_Return);
  EXPECT_EQ(q.txtVURNoB.Text(), "M002");
  EXPECT_EQ(q.txtVurNameB.Text(), "雞蛋");  // filled by the leave-check
  EXPECT_EQ(focus(), q.txtVURNoE.widget());

  // Closed without a pick: the focus and the text stay.
  driver.OnForm("frmCode", thenBack([&] { PressKey(picker, Qt::Key_Escape); }));
  type(q.txtVURNoE, "M00");
  press(Qt::Key_Return);
  EXPECT_EQ(focus(), q.txtVURNoE.widget());
  EXPECT_EQ(q.txtVURNoE.Text(), "M00");

  // One character, or four, move on without a picker.
  q.txtVurNameE.Text = "old";
  type(q.txtVURNoE, "M004");
  press(Qt::Key_Return);
  EXPECT_EQ(q.txtVurNameE.Text(), "白米");
  EXPECT_EQ(focus(), q.txtVURName.widget());
  // A single character opens no picker, so Enter tries to move on and the leave-check looks up M
  // as a whole number. The name left by M004 stays, since a refusal does not touch it.
  type(q.txtVURNoE, "M");
  press(Qt::Key_Return);
  EXPECT_EQ(focus(), q.txtVURNoE.widget());  // refused by the check, not a picker
  EXPECT_EQ(q.elaMsg.Caption(), "無此物料代號");
  EXPECT_EQ(q.txtVurNameE.Text(), "白米");
  EXPECT_TRUE(selectedAll(q.txtVURNoE));
  // Without this the refused text would hold the focus and the name box below could not be
  // reached.
  q.txtVURNoE.Text = "";

  // F8 opens the picker of its side once, also from the name box.
  driver.OnForm("frmCode", thenBack([&] { ClickCell(picker.fgCode, 3, 0); }));
  focusOn(q.txtVurNameE);
  press(Qt::Key_F8);
  EXPECT_EQ(q.txtVURNoE.Text(), "M003");
  EXPECT_EQ(q.txtVurNameE.Text(), "舊醬料");
  EXPECT_EQ(focus(), q.txtVurNameE.widget());
  // The openings for M0, M00 and F8. It confirms that M004 and M opened no picker.
  EXPECT_EQ(driver.Opened().size(), 3);
}

TEST_P(QueryFields, LabelsAndCodePickers) {
  ModalDriver driver;
  frmCode& picker = DefaultInstance<frmCode>();
  frmCombo& combo = DefaultInstance<frmCombo>();

  // Any label of the group opens the first material picker, the invoice label too.
  driver.OnForm("frmCode", thenBack([&] { ClickCell(picker.fgCode, 1, 0); }));
  ClickOn(q.Label1(5));
  EXPECT_EQ(q.txtVURNoB.Text(), "M001");
  EXPECT_EQ(q.txtVurNameB.Text(), "高麗菜");

  driver.OnForm("frmCode", thenBack([&] { ClickCell(picker.fgCode, 2, 0); }));
  ClickOn(q.lblSuppNo);
  EXPECT_EQ(q.txtSuppNo.Text(), "S02");
  EXPECT_EQ(q.txtSuppName.Text(), "新鮮蔬果行");

  // The payment label does nothing; a supplier typed by hand is not looked up.
  ClickOn(q.lblPaid(6));
  type(q.txtSuppNo, "S99");
  press(Qt::Key_Return);
  // The name still belongs to S02 although the number is now S99, because leaving the supplier box
  // runs no lookup.
  EXPECT_EQ(q.txtSuppName.Text(), "新鮮蔬果行");
  EXPECT_EQ(focus(), q.txtGLCOM1.widget());

  // The category comes from the bottom-right list, without a name box.
  driver.OnForm("frmCombo", thenBack([&] { ClickCell(combo.fgCode, 2, 0); }));
  focusOn(q.txtLType);
  press(Qt::Key_F8);
  EXPECT_EQ(q.txtLType.Text(), "05");
  EXPECT_EQ(focus(), q.txtLType.widget());
  EXPECT_EQ(driver.Opened(), (QStringList{"frmCode", "frmCode", "frmCombo"}));
}

TEST_P(QueryFields, APickerOverNoRowsShowsNothing) {
  // With the table empty the picker has nothing to offer. It must return without opening and
  // without clearing the number or the name already there.
  db->exec("DELETE FROM Supp");
  q.txtSuppNo.Text = "S01";
  q.txtSuppName.Text = "x";
  ModalDriver driver;  // no window may open
  dblClick(q.txtSuppNo);
  EXPECT_EQ(q.txtSuppNo.Text(), "S01");
  EXPECT_EQ(q.txtSuppName.Text(), "x");
  EXPECT_TRUE(driver.Opened().isEmpty());
}

// Supplies the engines for the keyboard and picker tests too, since each TEST_P suite needs its
// own instantiation.
BVR_ENGINES(QueryFields);

}  // namespace
