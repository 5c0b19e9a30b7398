// The entry rules of the material's boxes: focus moves, the number check as
// the box is left, the stock-in flag, and the code lists.
#include <QApplication>

#include "dialogs/frmCombo.h"
#include "dialogs/frmPickF1.h"
#include "material/fmBVR380.h"
#include "material/material_testing.h"
#include "support/modal_driver.h"

namespace {

class MaterialFields : public MaterialWindowTest {
 protected:
  // The window on its own, in add mode unless told otherwise.
  fmBVR380& open(bool addMode = true) {
    fmBVR380& f = MaterialWindowTest::open();
    if (addMode) f.cmdAddnew_Click();
    return f;
  }
  static QWidget* focus() { return QApplication::focusWidget(); }
  static void press(Qt::Key k) {
    QTest::keyClick(focus(), k);
    QCoreApplication::processEvents();
  }
  // A key on the box, with its window made active again after a picker hid.
  static void pressOn(TextBox& box, Qt::Key k) {
    if (QApplication::activeWindow() != box.Parent().window()) QApplication::setActiveWindow(box.Parent().window());
    box.SetFocus();
    QTest::keyClick(box.widget(), k);
    QCoreApplication::processEvents();
  }
  static void type(const QString& text) {
    QTest::keyClicks(focus(), text);
    QCoreApplication::processEvents();
  }
  // The codes a picker lists, column by column of each row.
  static QStringList listed(FlexGrid& g) {
    QStringList out;
    for (int r = g.FixedRows(); r < g.Rows(); ++r) {
      QStringList cells;
      for (int c = 0; c < g.Cols(); ++c) cells << g.TextMatrix(r, c);
      out << cells.join(u'|');
    }
    return out;
  }
  static void clickRow(FlexGridControl& g, int row) {
    QTest::mouseClick(g.view()->viewport(), Qt::LeftButton, {}, g.view()->cellRect(row, 0).center());
    QCoreApplication::processEvents();
  }
};

TEST_P(MaterialFields, EnterAndTheArrowsMoveTheFocus) {
  fmBVR380& f = open();
  f.txtVURNo.Text = "ABC";
  ASSERT_TRUE(f.txtVURName.SetFocus());
  ASSERT_TRUE(f.txtVURNo.SetFocus());
  EXPECT_EQ(f.txtVURNo.SelLength(), 3);
  type("X");  // the whole text is replaced
  EXPECT_EQ(f.txtVURNo.Text(), "X");
  press(Qt::Key_Return);
  EXPECT_EQ(f.ActiveControl(), &f.txtVURNo_S);
  EXPECT_EQ(f.txtVURNo.Text(), "X");
  press(Qt::Key_Up);
  EXPECT_EQ(f.ActiveControl(), &f.txtVURNo);
  press(Qt::Key_Down);
  EXPECT_EQ(f.ActiveControl(), &f.txtVURNo_S);

  ASSERT_TRUE(f.txtRemark.SetFocus());
  press(Qt::Key_Return);  // past the two user boxes
  EXPECT_EQ(f.ActiveControl(), &f.txtStoreID);

  ASSERT_TRUE(f.txtInTAX.SetFocus());
  for (Qt::Key k : {Qt::Key_Return, Qt::Key_Down, Qt::Key_Up}) {
    press(k);
    EXPECT_EQ(f.ActiveControl(), &f.txtInTAX);
  }
  EXPECT_EQ(prompts.beeps(), 0);
}

TEST_P(MaterialFields, NumberBoxesRefuseWhatIsNoNumber) {
  fmBVR380& f = open();
  for (const char* text : {"1.5", "-2", "0", "", "   ", "1,234"}) {
    f.txtPriceRate.Text = QString::fromLatin1(text);
    ASSERT_TRUE(f.txtPriceRate.SetFocus());
    EXPECT_TRUE(f.txtUQty.SetFocus()) << text;
  }
  EXPECT_EQ(f.elaMsg.Caption(), "");
  // The boxes without the check take anything.
  for (TextBox* box : {&f.txtSafeQty, &f.txtQty3}) {
    box->Text = "abc";
    f.focusBox(*box);
    EXPECT_TRUE(f.txtVURName.SetFocus()) << box->Name().toStdString();
  }

  f.txtMinBuy.Text = "";
  f.focusBox(f.txtMinBuy);
  EXPECT_TRUE(f.txtUQty.SetFocus());
  f.txtMinBuy.Text = "x";
  ASSERT_TRUE(f.txtMinBuy.SetFocus());
  EXPECT_FALSE(f.txtUQty.SetFocus());
  EXPECT_EQ(f.ActiveControl(), &f.txtMinBuy);
  f.txtMinBuy.Text = "0";

  f.txtPriceRate.Text = "abc";
  ASSERT_TRUE(f.txtPriceRate.SetFocus());
  prompts.clear();
  f.cmdExec.PerformClick();  // refused: the click does nothing
  EXPECT_EQ(f.ActiveControl(), &f.txtPriceRate);
  EXPECT_EQ(f.elaMsg.Caption(), "只能輸入數字..");
  EXPECT_EQ(prompts.beeps(), 2);
  EXPECT_EQ(f.txtPriceRate.SelLength(), 3);
  EXPECT_TRUE(prompts.boxes().isEmpty());  // no save was tried
  EXPECT_EQ(f.mvMode, "ADDNEWMODE");
  f.cmdCancel.PerformClick();  // cancel does not check
  EXPECT_EQ(f.mvMode, "INITMODE");
}

TEST_P(MaterialFields, TheStockInFlagCyclesWithTheSpaceBar) {
  fmBVR380& f = open();
  f.txtVURFlag.Text = "N";
  f.focusBox(f.txtVURFlag);
  QStringList seen;
  for (int i = 0; i < 3; ++i) {
    press(Qt::Key_Space);
    seen << f.txtVURFlag.Text();
  }
  EXPECT_EQ(seen, QStringList({"Y", "", "N"}));
  for (auto [from, to] : {std::pair{"n", "Y"}, {"S", "Y"}, {"y", ""}}) {
    f.txtVURFlag.Text = QString::fromLatin1(from);
    press(Qt::Key_Space);
    EXPECT_EQ(f.txtVURFlag.Text(), QString::fromLatin1(to)) << from;
  }
  f.txtVURFlag.Text = "";
  f.txtVURFlag.SetFocus();
  type("s");
  EXPECT_TRUE(f.txtUQty.SetFocus());
  EXPECT_EQ(f.txtVURFlag.Text(), "S");  // a hidden material
  f.txtVURFlag.Text = "";
  f.focusBox(f.txtVURFlag);
  EXPECT_TRUE(f.txtUQty.SetFocus());
  EXPECT_EQ(f.txtVURFlag.Text(), "");

  f.cmdCancel_Click();
  f.SetBrowseMode();
  f.txtVURFlag.Text = "N";
  f.focusBox(f.txtVURFlag);
  press(Qt::Key_Space);
  EXPECT_EQ(f.txtVURFlag.Text(), "N");  // only while a record is open
}

TEST_P(MaterialFields, CodeListsReplaceTheBoxText) {
  fmBVR380& f = open();
  auto& combo = DefaultInstance<frmCombo>();
  ModalDriver driver;
  f.txtLType.Text = "舊類別";
  driver.OnForm("frmCombo", [&](Form&) {
    EXPECT_EQ(listed(combo.fgCode), QStringList({"01|蔬菜", "05|乾貨"}));
    clickRow(combo.fgCode, 2);
  });
  pressOn(f.txtLType, Qt::Key_F8);
  EXPECT_EQ(f.txtLType.Text(), "05");

  driver.OnForm("frmCombo", [&](Form&) {
    EXPECT_EQ(listed(combo.fgCode).first(), "件|件");
    QTest::keyClick(combo.fgCode.view(), Qt::Key_Escape);
  });
  f.txtUnit.Text = "斤";
  pressOn(f.txtUnit, Qt::Key_F8);
  EXPECT_EQ(f.txtUnit.Text(), "斤");  // a cancel leaves the box

  driver.OnForm("frmCombo", [&](Form&) {
    EXPECT_EQ(listed(combo.fgCode), QStringList({"免稅|免稅", "應稅|應稅"}));
    clickRow(combo.fgCode, 1);
  });
  f.txtRemark.Text = "冷藏";
  f.txtRemark.DblClick();
  EXPECT_EQ(f.txtRemark.Text(), "免稅");

  // In browse mode the list still writes into the locked box.
  f.cmdCancel_Click();
  f.SetBrowseMode();
  ASSERT_TRUE(f.txtUUnit.Locked());
  driver.OnForm("frmCombo", [&](Form&) { clickRow(combo.fgCode, 3); });
  f.txtUUnit.DblClick();
  EXPECT_EQ(f.txtUUnit.Text(), "斤");
}

TEST_P(MaterialFields, TheTaxKindPickerListsTheCodesAlone) {
  fmBVR380& f = open();
  auto& picker = DefaultInstance<frmPickF1>();
  ModalDriver driver;
  driver.OnForm("frmPickF1", [&](Form&) {
    EXPECT_EQ(listed(picker.fgCode), QStringList({"免稅", "應稅"}));
    clickRow(picker.fgCode, 1);
  });
  f.txtInTAX.DblClick();
  EXPECT_EQ(f.txtInTAX.Text(), "應稅");

  db->exec(QStringLiteral("DELETE FROM xxCode WHERE CodeType = 'VURTAX'"));
  f.txtInTAX.DblClick();  // no codes: no list
  EXPECT_EQ(f.txtInTAX.Text(), "應稅");

  f.cmdCancel_Click();
  f.SetBrowseMode();
  f.txtInTAX.Text = "";
  f.txtInTAX.DblClick();  // locked: nothing opens
  EXPECT_EQ(f.txtInTAX.Text(), "");
  EXPECT_EQ(driver.Opened(), QStringList({"frmPickF1"}));
}

BVR_ENGINES(MaterialFields);

}  // namespace
