// The material search picker on the fixture database: the search modes, a
// single hit taken at once, no hit (stopped or missing), picks from the list
// by key and click, leaving it, and typed wildcards kept literal.
#include "entry/entry_testing.h"
#include "entry/fmHelpVUR.h"
#include "foundation/dialect.h"
#include "foundation/literals.h"
#include "foundation/window_helpers.h"

using keys::Key;

namespace {

class MaterialSearch : public DataTest {
 protected:
  FreshWindows windows;
  fmHelpVUR& frm = DefaultInstance<fmHelpVUR>();

  void addMaterial(const QString& code, const QString& name, const QString& dscp = QString(),
                   const QString& flag = "Y", const QString& supplierNo = QString()) {
    db->exec(QStringLiteral("INSERT INTO VUR (VURNo, VURNo_S, VURName, VURDscp, Unit, BuyPrice, VURFlag) "
                            "VALUES (%1, %2, %3, %4, '個', 10, %5)")
                 .arg(QuotStr(code), QuotStr(supplierNo), QuotStr(name), QuotStr(dscp), QuotStr(flag)));
  }
  QStringList picks() const {
    return {frm.PICKF1, frm.PICKF2,  frm.PICKF3,  frm.PICKF4,  frm.PICKF5,  frm.PICKF6,  frm.PICKF7,
            frm.PICKF8, frm.PICKF9, frm.PICKF10, frm.PICKF11, frm.PICKF12, frm.PICKF13, frm.PICKF14};
  }
  QStringList listed(int col) const {
    QStringList out;
    for (int r = 1; r < frm.fgCode.Rows(); ++r) out << frm.fgCode.TextMatrix(r, col);
    return out;
  }
  static bool Shown(Form& f) { return f.IsLoaded() && f.window() && f.window()->isVisible(); }
};

TEST_P(MaterialSearch, ASingleHitIsTakenWithoutTheList) {
  addMaterial("A1", "乙");
  addMaterial("B1", "A1號");
  struct Case {
    const char* typed;
    bool useVURNo;
    const char* code;
  } cases[] = {
      {"M002", true, "M002"},     {" M002", true, "M002"},   // code prefix, blanks before it trimmed
      {"高麗", true, "M001"},     {"A1", true, "A1"},        // name prefix only when no code begins so
      {"A1號", true, "B1"},       {"/米", true, "M004"},     // keyword in the name
      {"/15台", true, "M002"},    {"/04", true, "M004"},     // in the description, in the code
      {"/S01-002", false, "M002"},                           // supplier item number prefix
  };
  ModalDriver driver;  // the list never opens
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    EXPECT_TRUE(frm.ShowSelect(QString::fromUtf8(c.typed), c.useVURNo));
    EXPECT_EQ(frm.PICKF1, QString::fromUtf8(c.code));
    EXPECT_TRUE(frm.VURFound);
    EXPECT_FALSE(frm.VURExists);
  }
  ASSERT_TRUE(frm.ShowSelect("M002", true));
  EXPECT_EQ(picks(), QStringList({"M002", "雞蛋", "每箱15台斤", "2", "箱", "700", "05", "箱", "1", "S01-002", "", "Y",
                                  "", "應稅"}));
  EXPECT_FALSE(Shown(frm));
}

TEST_P(MaterialSearch, NoHitTellsAStoppedMaterialFromAMissingOne) {
  struct Case {
    const char* typed;
    bool useVURNo;
    bool exists;
  } cases[] = {
      {"M003", true, true},     // stopped: never listed, yet on file
      {"ZZZ", true, false},     // not on file
      {"/M003", true, false},   // a keyword search looks up the whole text, slash included
      {"/ZZ", false, false},    // supplier item numbers: no code lookup
      {"M001", false, false},   // no slash in the supplier column: no search at all
      {"/S01-003", false, false},
  };
  ModalDriver driver;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    frm.PICKF1 = "left over";
    EXPECT_FALSE(frm.ShowSelect(QString::fromUtf8(c.typed), c.useVURNo));
    EXPECT_FALSE(frm.VURFound);
    EXPECT_EQ(frm.VURExists, c.exists);
    EXPECT_TRUE(frm.mbCancel);
    EXPECT_EQ(frm.PICKF1, "");
  }
  EXPECT_TRUE(prompts.boxes().isEmpty());
}

TEST_P(MaterialSearch, EnterSpaceAndClickPickTheSameRow) {
  ModalDriver driver;
  QStringList byEnter, bySpace, byClick;
  driver.OnForm("fmHelpVUR", [&](Form&) {
    EXPECT_EQ(frm.Caption(), "代碼輸入輔助視窗");
    EXPECT_EQ(frm.fgCode.TextMatrix(0, 0), "物料代號");
    EXPECT_EQ(frm.fgCode.TextMatrix(0, 13), "稅別");
    EXPECT_EQ(listed(0), QStringList({"M001", "M002", "M004"}));  // by code, the stopped one left out
    EXPECT_EQ(listed(1), QStringList({"高麗菜(Y)", "雞蛋(Y)", "白米(N)"}));
    EXPECT_EQ(frm.fgCode.Row(), 1);
    Key(Qt::Key_Down);
    Key(Qt::Key_Down);
    Key(Qt::Key_Return);
  });
  ASSERT_TRUE(frm.ShowSelect("M00", true));
  byEnter = picks();
  EXPECT_EQ(byEnter.mid(0, 3), QStringList({"M004", "白米", "每包30公斤"}));
  EXPECT_EQ(frm.PICKF12, "N");
  EXPECT_EQ(frm.PICKF14, "免稅");
  EXPECT_FALSE(frm.mbCancel);

  driver.OnForm("fmHelpVUR", [&](Form&) {
    Key(Qt::Key_Down);
    Key(Qt::Key_Down);
    Key(Qt::Key_Space);
  });
  ASSERT_TRUE(frm.ShowSelect("/", true));
  bySpace = picks();

  driver.OnForm("fmHelpVUR", [&](Form&) {
    QTest::mouseClick(frm.fgCode.view()->viewport(), Qt::LeftButton, {}, frm.fgCode.view()->cellRect(3, 2).center());
    DoEvents();
  });
  ASSERT_TRUE(frm.ShowSelect("", true));
  byClick = picks();
  EXPECT_EQ(bySpace, byEnter);
  EXPECT_EQ(byClick, byEnter);

  // Other keys do nothing; Esc leaves.
  driver.OnForm("fmHelpVUR", [&](Form& f) {
    Key(Qt::Key_A);
    Key(Qt::Key_F2);
    EXPECT_TRUE(Shown(f));
    Key(Qt::Key_Escape);
  });
  EXPECT_FALSE(frm.ShowSelect("/每", true));  // 雞蛋 and 白米
  EXPECT_EQ(driver.Opened().size(), 4);
}

TEST_P(MaterialSearch, LeavingTheListPicksNothing) {
  ModalDriver driver;
  driver.OnForm("fmHelpVUR", [&](Form& f) {
    // The first list opens where the window was designed.
    EXPECT_DOUBLE_EQ(f.Left, 6990);
    EXPECT_DOUBLE_EQ(f.Top, 3840);
    Key(Qt::Key_Down);
    Key(Qt::Key_Escape);
  });
  EXPECT_FALSE(frm.ShowSelect("M00", true));
  EXPECT_TRUE(frm.VURFound);
  EXPECT_TRUE(frm.mbCancel);
  EXPECT_EQ(picks(), QStringList(14, QString()));
  // Closed, it is placed in the middle of the screen for the next list.
  EXPECT_DOUBLE_EQ(frm.Left, (Screen.Width() - frm.Width()) / 2);
  EXPECT_DOUBLE_EQ(frm.Top, (Screen.Height() - frm.Height() - kScreenBottomAllowance) / 2);

  // The close box unloads it; the search loads it again, hidden and centred.
  driver.OnForm("fmHelpVUR", [&](Form& f) {
    f.window()->close();
    DoEvents();
  });
  EXPECT_FALSE(frm.ShowSelect("/S01", false));
  EXPECT_TRUE(frm.VURFound);
  EXPECT_EQ(frm.PICKF1, "");
  EXPECT_TRUE(frm.IsLoaded());
  EXPECT_FALSE(Shown(frm));
  EXPECT_EQ(frm.fgCode.TextMatrix(0, 1), "物料名稱");
  EXPECT_DOUBLE_EQ(frm.Left, (Screen.Width() - frm.Width()) / 2);

  // And it serves the next search as before.
  driver.OnForm("fmHelpVUR", [&](Form&) { Key(Qt::Key_Return); });
  EXPECT_TRUE(frm.ShowSelect("/S01", false));
  EXPECT_EQ(frm.PICKF1, "M001");
}

TEST_P(MaterialSearch, TypedWildcardsAndApostrophesAreLiteral) {
  addMaterial("P%1", "百分百");
  addMaterial("PX1", "平常");
  addMaterial("P_1", "底線");
  addMaterial("PA1", "一般");
  addMaterial("P!1", "驚嘆", "", "Y", "S_9");
  addMaterial("Q1", "O'Neil 牌", "30% 濃度");
  addMaterial("Q2", "Q2", "", "Y", "SA9");
  addMaterial("Q3", "Q3", "300 濃度");
  struct Case {
    const char* typed;
    bool useVURNo;
    const char* code;
  } cases[] = {
      {"P%", true, "P%1"}, {"P_", true, "P_1"},      {"P!", true, "P!1"},    {"/_", true, "P_1"},
      {"/!", true, "P!1"}, {"/0% 濃", true, "Q1"},   {"/'", true, "Q1"},     {"O'N", true, "Q1"},
      {"/S_", false, "P!1"},
  };
  ModalDriver driver;  // each is a single hit: a widened search would open the list
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    EXPECT_TRUE(frm.ShowSelect(QString::fromUtf8(c.typed), c.useVURNo));
    EXPECT_EQ(frm.PICKF1, QString::fromUtf8(c.code));
  }
  // Nothing matches a literal pattern that a wildcard would have matched.
  EXPECT_FALSE(frm.ShowSelect("%1", true));
  EXPECT_FALSE(frm.VURFound);
  EXPECT_FALSE(frm.ShowSelect("/P_X", true));
  EXPECT_TRUE(prompts.boxes().isEmpty());
}

TEST_P(MaterialSearch, AnEmptyTextOrASlashAloneListsEveryMaterialNotStopped) {
  ModalDriver driver;
  for (const char* typed : {"", "   ", "/"}) {
    SCOPED_TRACE(typed);
    driver.OnForm("fmHelpVUR", [&](Form&) {
      EXPECT_EQ(listed(0), QStringList({"M001", "M002", "M004"}));
      Key(Qt::Key_Escape);
    });
    EXPECT_FALSE(frm.ShowSelect(QString::fromLatin1(typed), true));
  }
  // With one such material left it is taken at once.
  db->exec("UPDATE VUR SET VURFlag = 'S' WHERE VURNo IN ('M002', 'M004')");
  EXPECT_TRUE(frm.ShowSelect("", true));
  EXPECT_EQ(frm.PICKF1, "M001");
  EXPECT_EQ(driver.Opened().size(), 3);
}

BVR_ENGINES(MaterialSearch);

// How each database is told that typed text is literal in a LIKE pattern.
TEST(LikePattern, TypedWildcardsAreEscapedForEachDialect) {
  struct Case {
    const char* dbType;
    const char* literal;
    const char* escape;
  } cases[] = {
      {kSQLITE, "a!%b!_c!!d[e", " ESCAPE '!'"}, {kPG_SQL, "a!%b!_c!!d[e", " ESCAPE '!'"},
      {kORACLE, "a!%b!_c!!d[e", " ESCAPE '!'"}, {kMS_SQL, "a!%b!_c!!d![e", " ESCAPE '!'"},
      {kSQL_DB, "a!%b!_c!!d![e", " ESCAPE '!'"}, {kACCESS, "a[%]b[_]c!d[[]e", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dbType);
    G.gsDBType = c.dbType;
    EXPECT_EQ(SqlLikeLiteral("a%b_c!d[e"), QString::fromLatin1(c.literal));
    EXPECT_EQ(SqlLikeEscape(), QString::fromLatin1(c.escape));
    EXPECT_EQ(SqlLikeLiteral("白米 10kg"), "白米 10kg");
  }
  ResetProgramSettings();
}

}  // namespace
