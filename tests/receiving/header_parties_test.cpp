// The department and supplier fields: their checks when they are left, the
// pickers and the tags they leave, the company rights, the FixedPrice and
// VURLOCK locks, the frequent-supplier list and the supplier label.
#include "header_testing.h"

namespace {

class Parties : public HeaderTest {
 protected:
  void SetUp() override {
    HeaderTest::SetUp();
    // A company outside u1's rights, a supplier whose code begins like S01
    // and has no tax rate, and one with a long name.
    db->exec("INSERT INTO Corp (CompNo, CompName, CompSName, DeptNo, StockNo, Remark) VALUES "
             "('B01001', '乙公司 總店', '乙店', '001', 1, '')");
    db->exec("INSERT INTO Supp (SuppNo, SuppName, SuppSName, TaxRate, MiscInfo) VALUES "
             "('S011', '大華二店', '大華二', NULL, ''), ('T01', 'ABCDEFGHIJXX食品', 'AB', 0.1, '')");
  }
};
BVR_ENGINES(Parties);

TEST_P(Parties, DepartmentCheckRefusesWithItsMessagesAndTakesTheName) {
  fmBVR640& w = adding();
  struct Case {
    const char* group;
    const char* defaultCompany;
    QString typed;
    QString refusal;  // empty: accepted
    QString shown;    // the field afterwards
    QString name;
  };
  const Case cases[] = {
      {"STAFF", "", "", "請輸入店別部門碼", "", ""},
      {"STAFF", "", "   ", "請輸入店別部門碼", "   ", ""},
      {"STAFF", "A01", "B01001", "部門代碼錯誤", "B01001", ""},
      // The default company is compared before the code is upper-cased.
      {"STAFF", "A01", "a01001", "部門代碼錯誤", "a01001", ""},
      {"STAFF", "", "A09001", "無此部門代號", "A09001", ""},
      {"STAFF", "", "B01001", "無該公司店別權限", "B01001", ""},
      {"ADMIN", "", "B01001", "", "B01001", "乙店001"},
      {"SUPER", "", "b01001", "", "B01001", "乙店001"},
      // The rights are asked before the code is upper-cased.
      {"STAFF", "", "a01002", "無該公司店別權限", "a01002", ""},
      {"VUR", "", "a01002", "", "A01002", "分店002"},
      {"STAFF", "A01", "A01001", "", "A01001", "總店001"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(qPrintable(c.typed + " / " + c.group + " / " + c.defaultCompany));
    G.gsGrpID = c.group;
    G.gvDefCompNo = c.defaultCompany;
    restart(w);
    w.txtDeptName.Text = QString();
    const int beeps = prompts.beeps();
    const bool refused = !c.refusal.isEmpty();
    EXPECT_EQ(stays(w, w.txtDeptNo, c.typed), refused);
    EXPECT_EQ(w.txtDeptNo.Text(), c.shown);
    EXPECT_EQ(w.txtDeptName.Text(), c.name);
    EXPECT_EQ(w.elaMsg.Caption(), c.refusal);
    EXPECT_EQ(prompts.beeps() - beeps, refused ? 2 : 0);
    EXPECT_EQ(w.txtDeptNo.Tag(), refused ? QString() : c.shown);
    if (refused && !c.typed.isEmpty()) {
      EXPECT_TRUE(selected(w.txtDeptNo));
    }
  }
  EXPECT_EQ(prompts.boxes().size(), 0);
}

TEST_P(Parties, AValueThatPassedIsNotLookedUpAgainUntilTheNextEdit) {
  fmBVR640& w = adding();
  // A missing department is refused every time.
  EXPECT_TRUE(stays(w, w.txtDeptNo, "A09001"));
  w.elaMsg.Caption = QString();
  PressKey(w, Qt::Key_Tab);
  EXPECT_EQ(w.ActiveControl(), &w.txtDeptNo);
  EXPECT_EQ(w.elaMsg.Caption(), "無此部門代號");

  // Once passed, the department and the supplier are not looked up again:
  // their rows may even go.
  EXPECT_FALSE(stays(w, w.txtDeptNo, "A01002"));
  EXPECT_FALSE(stays(w, w.txtSuppNo, "S02"));
  db->exec("DELETE FROM Corp WHERE CompNo = 'A01002'");
  db->exec("DELETE FROM Supp WHERE SuppNo = 'S02'");
  w.txtDeptName.Text = "kept";
  w.elaMsg.Caption = QString();
  EXPECT_FALSE(stays(w, w.txtDeptNo, "A01002"));
  EXPECT_FALSE(stays(w, w.txtSuppNo, "S02"));
  EXPECT_EQ(w.txtDeptName.Text(), "kept");
  EXPECT_EQ(w.elaMsg.Caption(), "");

  // A new edit checks every value again.
  fillList(w, 1);
  w.SetBrowseMode();
  w.txtDeptNo.Text = "A01002";
  w.txtSuppNo.Text = "S02";
  Press(w.cmdUpdate);
  ASSERT_EQ(fmBVR640Probe::mode(w), "UPDATEMODE");
  EXPECT_EQ(w.txtDeptNo.Tag(), "");
  EXPECT_TRUE(stays(w, w.txtDeptNo, "A01002"));
  EXPECT_EQ(w.elaMsg.Caption(), "無此部門代號");
  EXPECT_FALSE(stays(w, w.txtDeptNo, "A01001"));
  EXPECT_TRUE(stays(w, w.txtSuppNo, "S02"));
  EXPECT_EQ(w.elaMsg.Caption(), "無此廠商代號");
}

TEST_P(Parties, DepartmentPickerListsTheCompaniesOfTheUsersRights) {
  fmBVR640& w = adding();
  QStringList shown;

  // u1 may work for A01 only: B01001 is not offered, neither for the default company.
  answerPicker(shown, 3);
  w.txtDeptNo.DblClick();
  EXPECT_EQ(shown, QStringList({"A01", "A01001", "A01002"}));
  EXPECT_EQ(w.txtDeptNo.Text(), "A01002");
  EXPECT_EQ(w.txtDeptName.Text(), "分店002");
  EXPECT_EQ(w.txtDeptNo.Tag(), "A01002");
  G.gvDefCompNo = "B01";
  w.txtDeptNo.DblClick();  // nothing to offer: no window
  EXPECT_EQ(w.txtDeptNo.Text(), "A01002");
  G.gsGrpID = "ADMIN";  // the group exempts the check, not the list
  w.txtDeptNo.DblClick();

  // The administrator (user QMLOR) sees every company; the default company narrows it.
  G.gsUserID = "QMLOR";
  answerPicker(shown, 1);
  w.txtDeptNo.DblClick();
  EXPECT_EQ(shown, QStringList({"B01001"}));
  EXPECT_EQ(w.txtDeptNo.Text(), "B01001");

  // A cancelled picker leaves the typed text unchecked: leaving checks it.
  G.gsUserID = "u1";
  G.gsGrpID = "STAFF";
  G.gvDefCompNo = "";
  restart(w);
  focus(w, w.txtDeptNo);
  w.txtDeptNo.Text = "A09";
  answerPicker(shown, 0);
  PressKey(w, Qt::Key_F8);
  EXPECT_EQ(shown.size(), 3);
  EXPECT_EQ(w.txtDeptNo.Text(), "A09");
  EXPECT_EQ(w.txtDeptNo.Tag(), "");
  PressKey(w, Qt::Key_Tab);
  EXPECT_EQ(w.ActiveControl(), &w.txtDeptNo);
  EXPECT_EQ(w.elaMsg.Caption(), "無此部門代號");

  // Locked in browse: no picker.
  w.txtDeptNo.Text = "A01001";
  fillList(w, 1);
  w.SetBrowseMode();
  w.txtDeptNo.DblClick();
  EXPECT_EQ(driver.Opened().size(), 3);
}

TEST_P(Parties, FixedPriceLocksTheDepartmentForTypingAndKeepsThePicker) {
  setParam("FixedPrice", "Y");
  G.gvDefCompNo = "A01";
  fmBVR640& w = adding();
  ASSERT_TRUE(w.txtDeptNo.Locked());
  // A locked field is not checked when it is left.
  w.txtDeptNo.Text = "A09001";
  EXPECT_FALSE(stays(w, w.txtDeptNo, "A09001"));
  EXPECT_EQ(w.elaMsg.Caption(), "");

  // With lines the picker still offers the default company's departments.
  addLines(w, 1);
  QStringList shown;
  answerPicker(shown, 2);
  w.txtDeptNo.DblClick();
  EXPECT_EQ(shown, QStringList({"A01", "A01001", "A01002"}));
  EXPECT_EQ(w.txtDeptNo.Text(), "A01001");
  EXPECT_EQ(w.txtDeptNo.Tag(), "A01001");
}

TEST_P(Parties, VurLockKeepsTheDefaultDepartmentOfANewDocument) {
  setParam("VURLOCK", "Y");
  setParam("FixedPrice", "Y");
  G.gvDefCompNo = "A01";
  fmBVR640& w = adding();
  EXPECT_EQ(w.txtDeptNo.Text(), "A01");
  EXPECT_EQ(w.txtDeptName.Text(), "測試");
  EXPECT_TRUE(w.txtDeptNo.Locked());
  w.txtDeptNo.DblClick();  // no list: the driver has no step for one
  EXPECT_EQ(w.elaMsg.Caption(), "");
  addLines(w, 1);
  w.txtDeptNo.DblClick();
  EXPECT_EQ(w.elaMsg.Caption(), "已經輸入物料品項,不可以再改變部門");
  EXPECT_EQ(w.txtDeptNo.Text(), "A01");
  EXPECT_TRUE(driver.Opened().isEmpty());
}

TEST_P(Parties, SupplierCheckFindsByPrefixOrKeywordAndTakesNameAndTaxRate) {
  fmBVR640& w = adding();
  struct Case {
    QString typed;
    int pick;          // -1: no picker expected; 0: cancel it; n: pick row n
    QStringList list;  // what the picker offers
    QString refusal;
    QString code, name, taxRate;
  };
  const Case cases[] = {
      {"", -1, {}, "", "", "", "kept"},
      {"s02", -1, {}, "", "S02", "新鮮蔬果行", "0"},  // the one code beginning so
      {"S01", 0, {"S01", "S011"}, "", "S01", "大華食品行", "0.05"},  // cancelled: the code exists
      {"S01", 2, {"S01", "S011"}, "", "S011", "大華二店", "0"},      // no tax rate gives 0
      {"大華", 1, {"S01", "S011"}, "", "S01", "大華食品行", "0.05"},  // by name in the check
      {"/蔬果", 1, {"S02"}, "", "S02", "新鮮蔬果行", "0"},
      {"/ABCDEFGHIJ", 1, {"T01"}, "", "T01", "ABCDEFGHIJXX食品", "0.1"},
      // The check searches the whole keyword.
      {"/ABCDEFGHIJKL", -1, {}, "無此廠商代號", "/ABCDEFGHIJKL", "", "kept"},
      {"ZZ", -1, {}, "無此廠商代號", "ZZ", "", "kept"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(qPrintable(c.typed));
    restart(w);
    w.txtTaxRate.Text = "kept";
    QStringList shown;
    if (c.pick >= 0) answerPicker(shown, c.pick);
    const bool refused = !c.refusal.isEmpty();
    EXPECT_EQ(stays(w, w.txtSuppNo, c.typed), refused);
    EXPECT_EQ(shown, c.list);
    EXPECT_EQ(w.elaMsg.Caption(), c.refusal);
    EXPECT_EQ(w.txtSuppNo.Text(), c.code);
    EXPECT_EQ(w.txtSuppName.Text(), c.name);
    EXPECT_EQ(w.txtTaxRate.Text(), c.taxRate);
    EXPECT_EQ(w.txtSuppNo.Tag(), refused || c.code.isEmpty() ? QString() : c.code);
    if (refused) {
      EXPECT_TRUE(selected(w.txtSuppNo));
    }
  }
}

TEST_P(Parties, SupplierPickerTakesOrOffersAndSetsTheTagOnlyOnAPick) {
  fmBVR640& w = adding();
  QStringList shown;

  // An empty field lists every supplier.
  answerPicker(shown, 3);
  w.txtSuppNo.DblClick();
  EXPECT_EQ(shown, QStringList({"S01", "S011", "S02", "T01"}));
  EXPECT_EQ(w.txtSuppNo.Text(), "S02");
  EXPECT_EQ(w.txtSuppNo.Tag(), "S02");
  EXPECT_EQ(w.txtTaxRate.Text(), "0");

  // The picker cuts a keyword to ten characters; it searches codes only.
  w.txtSuppNo.Text = "/ABCDEFGHIJKL";
  answerPicker(shown, 1);
  w.txtSuppNo.DblClick();
  EXPECT_EQ(shown, QStringList({"T01"}));
  EXPECT_EQ(w.txtTaxRate.Text(), "0.1");
  w.txtSuppNo.Text = "大華";
  w.txtSuppNo.DblClick();  // no code begins so: no window
  EXPECT_EQ(w.txtTaxRate.Text(), "");

  // F8: the one supplier beginning so is taken without a window, the focus stays.
  restart(w);
  focus(w, w.txtSuppNo);
  w.txtSuppNo.Text = "S0";
  answerPicker(shown, 0);
  PressKey(w, Qt::Key_F8);
  EXPECT_EQ(shown, QStringList({"S01", "S011", "S02"}));
  EXPECT_EQ(w.txtSuppNo.Text(), "S0");
  EXPECT_EQ(w.txtSuppNo.Tag(), "");  // cancelled: leaving checks the text
  EXPECT_EQ(w.txtTaxRate.Text(), "");
  EXPECT_EQ(w.ActiveControl(), &w.txtSuppNo);
  answerPicker(shown, 0);
  PressKey(w, Qt::Key_Tab);
  EXPECT_EQ(w.ActiveControl(), &w.txtSuppNo);
  EXPECT_EQ(w.elaMsg.Caption(), "無此廠商代號");
  w.txtSuppNo.Text = "T";
  PressKey(w, Qt::Key_F8);
  EXPECT_EQ(w.txtSuppNo.Text(), "T01");
  EXPECT_EQ(w.txtSuppName.Text(), "ABCDEFGHIJXX食品");
  EXPECT_EQ(w.txtSuppNo.Tag(), "T01");
  EXPECT_EQ(w.txtTaxRate.Text(), "0.1");

  // Locked in browse: neither the double-click nor F8 does anything.
  fillList(w, 1);
  w.SetBrowseMode();
  w.tabPage.CurrTab = 0;
  w.txtSuppNo.Text = "S";
  w.txtSuppNo.DblClick();
  w.txtSuppNo.SetFocus();
  PressKey(w, Qt::Key_F8);
  EXPECT_EQ(w.txtSuppNo.Text(), "S");
  EXPECT_EQ(driver.Opened().size(), 4);
}

TEST_P(Parties, FixedPriceKeepsTheSupplierOfADocumentWithLines) {
  setParam("FixedPrice", "Y");
  fmBVR640& w = adding();
  EXPECT_FALSE(stays(w, w.txtSuppNo, "S02"));
  addLines(w, 1);
  w.txtSlipType.Text = QString();  // the slip type now holds the focus unless empty
  // Unchanged it passes; changed it is refused without selecting the text.
  EXPECT_FALSE(stays(w, w.txtSuppNo, "S02"));
  EXPECT_TRUE(stays(w, w.txtSuppNo, "S01"));
  EXPECT_EQ(w.elaMsg.Caption(), "已經輸入物料品項,不可以再改變廠商");
  EXPECT_EQ(w.txtSuppNo.SelLength(), 0);
  EXPECT_EQ(w.txtSuppName.Text(), "新鮮蔬果行");
  w.elaMsg.Caption = QString();
  w.txtSuppNo.DblClick();  // no picker
  EXPECT_EQ(w.elaMsg.Caption(), "已經輸入物料品項,不可以再改變廠商");
  // An emptied supplier passes.
  EXPECT_FALSE(stays(w, w.txtSuppNo, ""));

  // Deleted lines of an update still count until the save.
  fillList(w, 1);
  w.SetBrowseMode();
  w.txtDeptNo.Text = "A01001";
  w.txtSuppNo.Text = "S02";
  Press(w.cmdUpdate);
  ASSERT_EQ(fmBVR640Probe::mode(w), "UPDATEMODE");
  w.fgItem.RowHeight(1) = 1;
  w.fgItem.RowData(1) = -1;
  EXPECT_TRUE(stays(w, w.txtSuppNo, "S02"));  // the tags start empty in a new edit
  EXPECT_EQ(w.elaMsg.Caption(), "已經輸入物料品項,不可以再改變廠商");
}

TEST_P(Parties, FrequentSuppliersBySevenAndByClickAndTheLabelEmpties) {
  fmBVR640& w = adding();
  frequent(w, {"S02", "T01", "S011"});
  ASSERT_TRUE(w.fgSUPP.Visible());
  ASSERT_EQ(w.fgSUPP.Row(), 1);

  // F7 steps up to row 0 and stays there; tax rate and tag wait for the check.
  focus(w, w.txtSuppNo);
  w.txtTaxRate.Text = "kept";
  PressKey(w, Qt::Key_F7);
  EXPECT_EQ(w.fgSUPP.Row(), 0);
  EXPECT_EQ(w.txtSuppNo.Text(), "S02");
  EXPECT_EQ(w.txtSuppName.Text(), "名稱S02");
  PressKey(w, Qt::Key_F7);
  EXPECT_EQ(w.fgSUPP.Row(), 0);
  EXPECT_EQ(w.txtTaxRate.Text(), "kept");
  EXPECT_EQ(w.txtSuppNo.Tag(), "");
  PressKey(w, Qt::Key_Return);
  QCoreApplication::processEvents();
  EXPECT_EQ(w.ActiveControl(), &w.txtSlipType);
  EXPECT_EQ(w.txtSuppName.Text(), "新鮮蔬果行");
  EXPECT_EQ(w.txtTaxRate.Text(), "0");

  // A click takes code, name and tax rate and goes on to the slip type; the
  // code checked last is checked again when it is typed back.
  focus(w, w.txtRemark);
  ClickCell(w.fgSUPP, 2, 0);
  EXPECT_EQ(w.txtSuppNo.Text(), "S011");
  EXPECT_EQ(w.txtSuppName.Text(), "名稱S011");
  EXPECT_EQ(w.txtTaxRate.Text(), "0");
  EXPECT_EQ(w.txtSuppNo.Tag(), "");
  EXPECT_EQ(w.ActiveControl(), &w.txtSlipType);
  w.txtTaxRate.Text = "0.07";
  focus(w, w.txtSuppNo);
  w.txtSuppNo.Text = "S02";
  PressKey(w, Qt::Key_Return);
  QCoreApplication::processEvents();
  EXPECT_EQ(w.txtSuppName.Text(), "新鮮蔬果行");
  EXPECT_EQ(w.txtTaxRate.Text(), "0");
  // A code missing from the suppliers empties the tax rate.
  w.fgSUPP.TextMatrix(1, 0) = "X99";
  focus(w, w.txtRemark);
  ClickCell(w.fgSUPP, 1, 0);
  EXPECT_EQ(w.txtTaxRate.Text(), "");
  // Beside the rows: nothing taken, the focus still moves on.
  w.fgSUPP.Rows = 2;
  focus(w, w.txtRemark);
  ClickBelowRows(w.fgSUPP);
  EXPECT_EQ(w.txtSuppNo.Text(), "X99");
  EXPECT_EQ(w.ActiveControl(), &w.txtSlipType);

  // In browse F7 still steps on the locked field, and the label empties all three.
  fillList(w, 1);
  w.SetBrowseMode();
  w.tabPage.CurrTab = 0;
  w.txtSuppNo.SetFocus();
  PressKey(w, Qt::Key_F7);
  EXPECT_EQ(w.txtSuppNo.Text(), "S02");
  EXPECT_EQ(w.fgSUPP.Row(), 0);
  w.txtTaxRate.Text = "0.05";
  ClickOn(w.lblSuppNo);
  EXPECT_EQ(w.txtSuppNo.Text(), "");
  EXPECT_EQ(w.txtSuppName.Text(), "");
  EXPECT_EQ(w.txtTaxRate.Text(), "");
  // An empty list gives nothing to step to.
  w.fgSUPP.Rows = 0;
  PressKey(w, Qt::Key_F7);
  EXPECT_EQ(w.txtSuppNo.Text(), "");
}

}  // namespace
