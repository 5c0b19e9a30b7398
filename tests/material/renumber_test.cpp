// The renumbering page: a material's number changed in every table that
// carries it, or in none; its refusals; the window following the change;
// and the old-number box.
#include <QSqlQuery>
#include <QTabBar>

#include "dialogs/dialogs_testing.h"
#include "dialogs/frmMsg.h"
#include "material/fmBVR380.h"
#include "material/material_testing.h"
#include "platform/system.h"
#include "support/modal_driver.h"

namespace {

const QString kDone = QStringLiteral("物料資料更新完成");
// The tables the renumbering changes, in the order of counts().
const char* const kTables[] = {"VUR", "SIN", "SOUT", "SUPP_S", "STOCK", "STOCK_C", "SUPP_PO", "SIN_PO", "VURStore"};

class MaterialRenumber : public MaterialWindowTest {
 protected:
  // A database without the table sale. M01 (category A) has rows in every
  // other table, its receiving and issue lines under category X; M03
  // (category B) is another material; M09 is in no VUR row but has a
  // receiving line (category Z) and a stock row.
  void SetUp() override {
    MaterialWindowTest::SetUp();
    if (HasFatalFailure()) return;
    db->exec("DROP TABLE sale");
    seed();
    G.gsUserID = QStringLiteral("QMSA");
  }
  void seed() {
    for (const char* table : kTables) db->exec(QStringLiteral("DELETE FROM ") + QString::fromLatin1(table));
    db->exec("DELETE FROM xxAPLOG");
    db->exec("INSERT INTO VUR (VURNo, VURName, LTYPE, Unit, VURFlag) VALUES "
             "('M01', '白菜', 'A', '斤', 'Y'), ('M03', '雞蛋', 'B', '盒', 'Y')");
    db->exec("INSERT INTO SIN (SinNo, DeptNo, SuppNo, ItemNo, VURNo, InQty, LTYPE) VALUES "
             "('A1', 'A01001', 'S01', 1, 'M01', 1, 'X'), ('A1', 'A01001', 'S01', 2, 'M01', 2, 'X'), "
             "('A1', 'A01001', 'S01', 3, 'M03', 3, 'B'), ('A2', 'A01001', 'S01', 1, 'M09', 4, 'Z')");
    db->exec("INSERT INTO SOUT (SOUTNo, DeptNo, VURNo, OutQty, Ltype) VALUES ('O1', 'A01001', 'M01', 1, 'X')");
    db->exec("INSERT INTO SUPP_S (SuppNo, VURNo, BUYPRICE) VALUES ('S01', 'M01', 10)");
    db->exec("INSERT INTO STOCK (VURNo, VurDate, VURQty) VALUES "
             "('M01', '2024/01/01', 1), ('M01', '2024/02/01', 2), ('M09', '2024/02/01', 3)");
    db->exec("INSERT INTO STOCK_C (VURNo, CQty) VALUES ('M01', 1)");
    db->exec("INSERT INTO SUPP_PO (SuppNo, VURNo, POPrice) VALUES ('S01', 'M01', 10)");
    db->exec("INSERT INTO SIN_PO (DeptNo, SuppNo, VURNo, Qty) VALUES ('A01001', 'S01', 'M01', 1)");
    db->exec("INSERT INTO VURStore (VURNo, CompNo) VALUES ('M01', 'A01')");
  }
  // The number's rows in each table, in the order of kTables.
  QString counts(const QString& no) {
    QStringList out;
    for (const char* table : kTables)
      out << db->scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE VURNo = '%2'").arg(table, no)).toString();
    return out.join(u'/');
  }
  // The categories of the number's receiving lines and issue lines.
  QString categories(const QString& no) {
    QStringList out;
    for (const char* table : {"SIN", "SOUT"}) {
      QStringList of;
      QSqlQuery q(db->qt());
      EXPECT_TRUE(q.exec(QStringLiteral("SELECT LTYPE FROM %1 WHERE VURNo = '%2' ORDER BY RNo").arg(table, no)));
      while (q.next()) of << q.value(0).toString();
      out << of.join(u',');
    }
    return out.join(u'|');
  }
  // Every row of every table the renumbering may touch.
  QStringList everything() {
    QStringList out;
    for (const char* table : kTables) {
      const bool lined = QByteArray(table) == "SIN" || QByteArray(table) == "SOUT";
      QSqlQuery q(db->qt());
      EXPECT_TRUE(q.exec(QStringLiteral("SELECT RNo, VURNo%1 FROM %2 ORDER BY RNo")
                             .arg(lined ? QStringLiteral(", LTYPE") : QString(), table)));
      while (q.next())
        out << QStringLiteral("%1 %2 %3 %4")
                   .arg(table, q.value(0).toString(), q.value(1).toString(), lined ? q.value(2).toString() : "");
    }
    return out;
  }
  QStringList audit() {
    QStringList out;
    QSqlQuery q(db->qt());
    EXPECT_TRUE(q.exec("SELECT UserID, ProgID, ActionID, LogMsg FROM xxAPLOG ORDER BY RNo"));
    while (q.next())
      out << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString()}
                 .join(u'|');
    return out;
  }
  static QString audited(const QString& message) {
    return QStringLiteral("QMSA|") + sys::ExeName() + QStringLiteral("|修改物料編號|") + message;
  }
  // The list of every material, M01 shown, on the renumbering page.
  fmBVR380& onPage() {
    fmBVR380& f = browse();
    f.tabPage.CurrTab = 2;
    return f;
  }
};

TEST_P(MaterialRenumber, TheNumberChangesInEveryTableThatCarriesIt) {
  fmBVR380& f = onPage();
  EXPECT_EQ(f.textVURNo_Old.Text(), "M01");
  f.textVURNo_New.Text = "M02";
  ASSERT_TRUE(f.cmdUpdCheck.SetFocus());
  const unsigned long long before = db::StatementsRun();
  ClickOn(f.cmdUpdCheck);
  const unsigned long long statements = db::StatementsRun() - before;

  EXPECT_EQ(counts("M01"), "0/0/0/0/0/0/0/0/0");
  EXPECT_EQ(counts("M02"), "1/2/1/1/2/1/1/1/1");
  EXPECT_EQ(categories("M02"), "A,A|A");
  EXPECT_EQ(counts("M03"), "1/1/0/0/0/0/0/0/0");
  EXPECT_EQ(prompts.boxPrompts(), QStringList({kDone}));
  EXPECT_EQ(prompts.boxes().at(0).buttons, vbInformation);
  EXPECT_EQ(audit(), QStringList({audited("M01->M02")}));
  EXPECT_EQ(int(f.MousePointer), vbDefault);
  // The list row and the boxes show the new number, so an update writes it.
  EXPECT_EQ(f.fgList.TextMatrix(1, vlVURNo), "M02");
  EXPECT_EQ(f.fgList.TextMatrix(1, vlVURName), "白菜");
  EXPECT_EQ(f.fgList.Row(), 1);
  EXPECT_EQ(f.txtVURNo.Text(), "M02");
  EXPECT_EQ(f.fgList.Rows(), 3);

  // Thirty more lines take no more statements.
  for (int i = 0; i < 30; ++i)
    db->exec(QStringLiteral("INSERT INTO SIN (SinNo, DeptNo, ItemNo, VURNo) VALUES ('B1', 'A01001', %1, 'M02')").arg(i));
  f.textVURNo_Old.Text = "M02";
  f.textVURNo_New.Text = "M01";
  const unsigned long long again = db::StatementsRun();
  ClickOn(f.cmdUpdCheck);
  EXPECT_EQ(db::StatementsRun() - again, statements);
  EXPECT_EQ(counts("M01"), "1/32/1/1/2/1/1/1/1");
}

TEST_P(MaterialRenumber, RefusalsAndSpecialCases) {
  struct Case {
    const char* name;
    QString user, oldNo, newNo;
    QStringList boxes;
    bool taken = false;       // the timed message that the number is taken
    QString renumbered = {};  // the number the rows end under; "" when nothing changes
    QString counts = {};      // the rows under it
    QString categories = {};  // its receiving and issue lines' categories
    QString audit = {};       // the audit message; "" for none
  };
  const QString same = QStringLiteral("物料編號相同,只更新 [大類別]");
  const QString noRight = QStringLiteral("沒有修改物料編號的權限");
  const Case cases[] = {
      {"the new number is taken", "QMSA", "M01", "M03", {}, true},
      {"the same number", "QMSA", "M01", "M01", {same, kDone}, false, "M01", "1/2/1/1/2/1/1/1/1", "A,A|A", "M01->M01"},
      {"blanks around", "QMSA", " M01 ", "M02", {kDone}, false, "M02", "1/2/1/1/2/1/1/1/1", "A,A|A", "M01 ->M02"},
      {"no old number", "QMSA", " ", "", {"沒有輸入舊物料編號"}},
      {"no new number", "QMSA", "M01", " ", {"沒有輸入新物料編號"}},
      {"an old number without a material", "QMSA", "M09", "M10", {kDone}, false, "M10", "0/1/0/0/1/0/0/0/0", "Z|",
       "M09->M10"},
      {"the user in lower case", "qmsa", "M01", "M02", {noRight}},
      {"another user", "u1", "M01", "M02", {noRight}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DestroyDefaultInstances();
    seed();
    prompts.clear();
    G.gsUserID = c.user;
    fmBVR380& f = onPage();
    f.textVURNo_Old.Text = c.oldNo;
    f.textVURNo_New.Text = c.newNo;
    const QStringList before = everything();
    ModalDriver driver;
    if (c.taken)
      driver.OnForm("frmMsg", [&](Form& w) {
        auto& box = static_cast<frmMsg&>(w);
        EXPECT_EQ(box.txtMsg.Text(), "已有該物料編號,請重新編號----");
        EXPECT_EQ(int(f.MousePointer), vbHourglass);
        int ticks = 0;
        while (box.IsLoaded() && ticks < 100) {
          box.Timer1_Timer();
          ++ticks;
        }
        EXPECT_EQ(ticks, 30);
      });
    f.cmdUpdCheck_Click();
    EXPECT_EQ(prompts.boxPrompts(), c.boxes);
    if (!c.boxes.isEmpty() && c.renumbered.isEmpty()) {
      EXPECT_EQ(prompts.boxes().at(0).buttons, vbExclamation);
    }
    if (c.renumbered.isEmpty()) {
      EXPECT_EQ(everything(), before);
    } else {
      EXPECT_EQ(counts(c.renumbered), c.counts);
      EXPECT_EQ(categories(c.renumbered), c.categories);
    }
    EXPECT_EQ(audit(), c.audit.isEmpty() ? QStringList() : QStringList({audited(c.audit)}));
    EXPECT_EQ(int(f.MousePointer), vbDefault);
  }
}

TEST_P(MaterialRenumber, AnErrorPartWayChangesNothing) {
  struct Case {
    const char* name;
    QString refusal;  // prepares the failure
    QString reportedAs;
  };
  const Case cases[] = {
      // One history row per supplier and material: the fourth statement fails.
      {"the history holds the new number", "INSERT INTO SUPP_S (SuppNo, VURNo) VALUES ('S01', 'M02')",
       "fmBVR380_cmdUpdCheck_Click"},
      {"the audit row cannot be written", "DROP TABLE xxAPLOG", "WriteAPLog"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DestroyDefaultInstances();
    seed();
    db->exec(c.refusal);
    prompts.clear();
    fmBVR380& f = onPage();
    f.textVURNo_New.Text = "M02";
    const QStringList before = everything();
    f.cmdUpdCheck_Click();
    EXPECT_EQ(everything(), before);
    EXPECT_EQ(prompts.boxes().size(), 1);
    EXPECT_EQ(reports(c.reportedAs), 1);
    EXPECT_FALSE(G.gConn->InTransaction());
    EXPECT_EQ(f.txtVURNo.Text(), "M01");
    EXPECT_EQ(f.fgList.TextMatrix(1, vlVURNo), "M01");
    EXPECT_EQ(int(f.MousePointer), vbDefault);
  }
  EXPECT_EQ(db->scalar("SELECT count(*) FROM VUR WHERE VURNo = 'M02'").toInt(), 0);
}

TEST_P(MaterialRenumber, TheOldNumberIsLookedUpAsItsBoxIsLeft) {
  fmBVR380& f = onPage();
  ASSERT_TRUE(f.textVURNo_New.SetFocus());
  ASSERT_TRUE(f.textVURNo_Old.SetFocus());
  EXPECT_EQ(f.textVURNo_Old.SelLength(), 3);
  f.txtVURName_Old.Text = "";
  f.textVURNo_Old.Text = " M03 ";
  PressKey(f, Qt::Key_Return);
  EXPECT_EQ(f.ActiveControl(), &f.textVURNo_New);
  EXPECT_EQ(f.textVURNo_Old.Text(), "M03");
  EXPECT_EQ(f.txtVURName_Old.Text(), "雞蛋");

  // Unknown: said so, the name stays and the focus moves on all the same.
  PressKey(f, Qt::Key_Up);
  EXPECT_EQ(f.ActiveControl(), &f.textVURNo_Old);
  f.textVURNo_Old.Text = "M77";
  PressKey(f, Qt::Key_Down);
  EXPECT_EQ(prompts.boxPrompts(), QStringList({"物料編號沒有建檔"}));
  EXPECT_EQ(prompts.boxes().at(0).buttons, vbExclamation);
  EXPECT_EQ(f.txtVURName_Old.Text(), "雞蛋");
  EXPECT_EQ(f.ActiveControl(), &f.textVURNo_New);

  // Empty: the name goes.
  ASSERT_TRUE(f.textVURNo_Old.SetFocus());
  f.textVURNo_Old.Text = "  ";
  PressKey(f, Qt::Key_Return);
  EXPECT_EQ(f.txtVURName_Old.Text(), "");
  EXPECT_EQ(f.ActiveControl(), &f.textVURNo_New);
  EXPECT_EQ(prompts.boxes().size(), 1);
}

// Only the administrator, outside the add-material dialog, may use the page's
// renumbering boxes; for anyone else they are shut and the way to the folder
// box below them is free.
TEST_P(MaterialRenumber, OnlyTheAdministratorOutsideTheDialogUsesTheBoxes) {
  struct Case {
    const char* user;
    bool dialog;
    bool open;
  };
  const Case cases[] = {{"U001", true, false}, {"U001", false, false}, {"QMSA", true, false}, {"QMSA", false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.user << (c.dialog ? " in the dialog" : " on its own"));
    DestroyDefaultInstances();
    prompts.clear();
    G.gsUserID = QString::fromLatin1(c.user);
    const auto onPage2 = [&](fmBVR380& f) {
      // A click on the page's tab, then on the folder box, typing at once.
      QTabBar* tabs = f.tabPage.widget()->findChild<QTabBar*>();
      ASSERT_TRUE(tabs);
      const unsigned long long before = db::StatementsRun();
      QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(2).center());
      QCoreApplication::processEvents();
      ASSERT_EQ(f.tabPage.CurrTab(), 2);
      for (Control* box : std::initializer_list<Control*>{&f.textVURNo_Old, &f.textVURNo_New, &f.cmdUpdCheck})
        EXPECT_EQ(box->Enabled(), c.open) << box->Name().toStdString();
      if (c.open) {
        EXPECT_EQ(f.textVURNo_Old.Text(), "M01");
        ASSERT_TRUE(f.textVURNo_Old.SetFocus());
        f.textVURNo_Old.Text = "M77";
      } else {
        EXPECT_EQ(db::StatementsRun(), before);
        EXPECT_NE(f.ActiveControl(), &f.textVURNo_Old);
      }
      ClickOn(f.TextDir);
      QTest::keyClicks(f.TextDir.widget(), "/tmp/pos");
      EXPECT_EQ(f.ActiveControl(), &f.TextDir);
      EXPECT_EQ(f.TextDir.Text(), "/tmp/pos");
      EXPECT_EQ(prompts.boxPrompts(), c.open ? QStringList({"物料編號沒有建檔"}) : QStringList());
    };
    if (c.dialog) {
      ModalDriver driver;
      driver.OnForm("fmBVR380", [&](Form& w) {
        onPage2(static_cast<fmBVR380&>(w));
        ClickOn(static_cast<fmBVR380&>(w).cmdCancel);
      });
      DefaultInstance<fmBVR380>().ShowVUR(QStringLiteral("N900"));
    } else {
      onPage2(browse());
    }
  }
}

BVR_ENGINES(MaterialRenumber);

}  // namespace
