// The add-material dialog as line entry opens it: a new code saved, a cancel,
// a refused duplicate, a refused non-number, and what the caller reads back.
#include <QApplication>
#include <QWidget>

#include "material/fmBVR380.h"
#include "material/material_testing.h"
#include "support/modal_driver.h"

namespace {

class AddMaterialDialog : public MaterialWindowTest {
 protected:
  static fmBVR380& w() { return DefaultInstance<fmBVR380>(); }
  static void key(TextBox& box, Qt::Key k) {
    QTest::keyClick(box.widget(), k);
    QCoreApplication::processEvents();
  }
  // The ten results as the caller reads them, in one line.
  static QString results() {
    fmBVR380& f = w();
    QStringList out;
    for (const QVariant* v : {&f.gvVURNo, &f.gvVURName, &f.gvUnit, &f.gvVURDscp, &f.gvLType, &f.gvVURFlag,
                              &f.gvUqty, &f.gvVURNo_S, &f.gvInTax, &f.gvMinBuy})
      out << vb::Text(*v);
    return out.join(u'|');
  }
  // Results left by an earlier dialog, so that a clearing shows.
  static void staleResults() {
    fmBVR380& f = w();
    for (QVariant* v : {&f.gvVURNo, &f.gvVURName, &f.gvUnit, &f.gvVURDscp, &f.gvLType, &f.gvVURFlag, &f.gvVURNo_S,
                        &f.gvInTax})
      *v = QStringLiteral("old");
    f.gvUqty = 5.0;
    f.gvMinBuy = 5.0;
  }
  static void expectFailureValues() {
    EXPECT_EQ(results(), "||||||0|||0");
    EXPECT_EQ(w().gvUqty.typeId(), QMetaType::Int);
    EXPECT_EQ(w().gvMinBuy.typeId(), QMetaType::Int);
  }
  // Every box of the window but the number box is empty.
  static void expectEmptyBoxes() {
    for (Control* c : w().Controls()) {
      auto* box = dynamic_cast<TextBox*>(c);
      if (box && box != &w().txtVURNo && box->Name().startsWith(u"txt")) {
        EXPECT_EQ(box->Text(), "") << box->Name().toStdString();
      }
    }
  }
};

TEST_P(AddMaterialDialog, ANewCodeIsSavedAndItsValuesGoBack) {
  G.gsUserID = QStringLiteral("u1");
  setParam(QStringLiteral("FixedPrice"), QStringLiteral("Y"));  // the dialog presets no tax kind
  ModalDriver driver;
  driver.OnForm("fmBVR380", [&](Form&) {
    fmBVR380& f = w();
    EXPECT_TRUE(f.ShownModally());
    EXPECT_EQ(f.mvMode, "ADDNEWMODE");
    EXPECT_EQ(f.lblMode.Caption(), "新增模式");
    EXPECT_EQ(f.txtVURNo.Text(), "N900");
    EXPECT_TRUE(f.txtVURNo.Locked());
    EXPECT_FALSE(f.txtVURNo.TabStop());
    expectEmptyBoxes();
    for (CommandButton* b : {&f.cmdAddnew, &f.cmdQuery, &f.cmdUpdate, &f.cmdDelete, &f.cmdPrint, &f.cmdBrowse,
                             &f.cmdFirst, &f.cmdPrevious, &f.cmdNext, &f.cmdLast})
      EXPECT_FALSE(b->Enabled()) << b->Name().toStdString();
    EXPECT_TRUE(f.cmdExec.Enabled());
    EXPECT_TRUE(f.cmdCancel.Enabled());
    EXPECT_FALSE(f.cmdFixBuyPrice.Visible());
    EXPECT_FALSE(f.tabPage.TabEnabled(1));
    EXPECT_EQ(f.tabPage.CurrTab(), 0);

    f.txtVURNo_S.Text = " S-9 ";
    f.txtVURName.Text = "菠菜";
    f.txtVURDscp.Text = "每把300克";
    f.txtLType.Text = "01";
    f.txtUnit.Text = "把";
    f.txtVURFlag.Text = "Y";
    f.txtUQty.Text = "12";
    f.txtMinBuy.Text = "3";
    f.txtBuyPrice.Text = "12.345";
    f.txtLastAmt.Text = "1,234";
    f.txtLastQty.Text = "1,234";
    f.txtBuyDate.Text = "2024/03/01";
    f.txtSafeQty.Text = "abc";  // no check of its own: stored as 0
    key(f.txtVURName, Qt::Key_F2);
  });
  w().ShowVUR(QStringLiteral("N900"));

  EXPECT_FALSE(w().window()->isVisible());
  EXPECT_EQ(results(), "N900|菠菜|把|每把300克|01|Y|12| S-9 ||3");  // the texts as the boxes held them
  EXPECT_EQ(w().gvUqty.typeId(), QMetaType::Double);
  EXPECT_EQ(w().gvMinBuy.typeId(), QMetaType::Double);
  EXPECT_EQ(w().mvMode, "ADDNEWMODE");  // no browse mode behind the dialog

  const VurRow row = ReadVUR("N900");
  ASSERT_FALSE(row.isEmpty());
  const std::pair<const char*, const char*> stored[] = {
      {"VURNo_S", "S-9"},  {"VURName", "菠菜"}, {"Unit", "把"},       {"UQty", "12"},     {"MinBuy", "3"},
      {"BuyPrice", "12.35"}, {"LastAmt", "1234"}, {"LastQty", "1234"}, {"SafeQty", "0"},  {"BuyDate", "2024/03/01"},
      {"UserID", ""},      {"InTax", ""},      {"StoreID", ""},        {"PurPriceB", "0"},
  };
  for (const auto& [column, text] : stored) EXPECT_EQ(CellText(row.value(column)), QString::fromUtf8(text)) << column;
  EXPECT_EQ(vb::Val(w().txtRNo.Text()), vb::Val(row.value("RNo")));
  EXPECT_TRUE(prompts.boxes().isEmpty());

  // The next dialog starts over from empty boxes.
  driver.OnForm("fmBVR380", [&](Form&) {
    EXPECT_EQ(w().txtVURNo.Text(), "N901");
    expectEmptyBoxes();
    EXPECT_TRUE(w().cmdExec.Enabled());
    key(w().txtVURName, Qt::Key_F2);
  });
  w().ShowVUR(QStringLiteral("N901"));
  EXPECT_EQ(results(), "N901||||||0|||0");
  EXPECT_EQ(CellText(ReadVUR("N901").value("VURName")), "");
  EXPECT_TRUE(vb::IsNull(ReadVUR("N901").value("BuyDate")));
}

TEST_P(AddMaterialDialog, CancelEscExitAndTheCloseBoxAddNothing) {
  enum class Way { F4, Esc, Cancel, Exit, CloseBox };
  for (Way way : {Way::F4, Way::Esc, Way::Cancel, Way::Exit, Way::CloseBox}) {
    staleResults();
    ModalDriver driver;
    driver.OnForm("fmBVR380", [&](Form&) {
      fmBVR380& f = w();
      f.txtVURName.Text = "不要的";
      f.txtUQty.Text = "abc";  // cancel and exit do not check the box being left
      f.txtUQty.SetFocus();
      switch (way) {
        case Way::F4: key(f.txtUQty, Qt::Key_F4); break;
        case Way::Esc: key(f.txtUQty, Qt::Key_Escape); break;
        case Way::Cancel: f.cmdCancel.PerformClick(); break;
        case Way::Exit: f.cmdExit.PerformClick(); break;
        case Way::CloseBox: f.window()->close(); break;
      }
      QCoreApplication::processEvents();
    });
    w().ShowVUR(QStringLiteral("N902"));
    expectFailureValues();
    EXPECT_TRUE(w().IsLoaded());  // hidden, kept, still the dialog
    EXPECT_TRUE(w().mbDialog);
  }
  EXPECT_TRUE(ReadVUR("N902").isEmpty());
  EXPECT_EQ(programEnds, 0);
  EXPECT_TRUE(prompts.boxes().isEmpty());
}

TEST_P(AddMaterialDialog, AnExistingNumberIsRefused) {
  staleResults();
  ModalDriver driver;
  driver.OnForm("fmBVR380", [&](Form&) {
    w().txtVURName.Text = "第二個高麗菜";
    w().cmdExec.PerformClick();
  });
  w().ShowVUR(QStringLiteral("M001"));
  EXPECT_EQ(prompts.boxPrompts(),
            QStringList({"物料編號 [M001] 已經存在,不可重複新增", "資料存檔失敗，請檢查後再試一次。"}));
  EXPECT_EQ(prompts.boxes().at(0).buttons, vbCritical);
  expectFailureValues();
  EXPECT_EQ(CountVUR(), 4);
  EXPECT_EQ(CellText(ReadVUR("M001").value("VURName")), "高麗菜");
  EXPECT_FALSE(G.gConn->InTransaction());
}

TEST_P(AddMaterialDialog, ABlankCodeIsRefused) {
  ModalDriver driver;
  driver.OnForm("fmBVR380", [&](Form&) { key(w().txtVURName, Qt::Key_F2); });
  w().ShowVUR(QStringLiteral("   "));
  EXPECT_EQ(prompts.boxPrompts(), QStringList({"需輸入物料代號", "資料存檔失敗，請檢查後再試一次。"}));
  expectFailureValues();
  EXPECT_EQ(CountVUR(), 4);
}

TEST_P(AddMaterialDialog, ANonNumberIsRefusedAndCanBeCorrected) {
  ModalDriver driver;
  driver.OnForm("fmBVR380", [&](Form&) {
    fmBVR380& f = w();
    f.vsIndexTab1.CurrTab = 1;  // the box is on another sub-page
    f.txtVURName.SetFocus();
    f.txtUQty.Text = "abc";
    key(f.txtVURName, Qt::Key_F2);
    EXPECT_TRUE(f.window()->isVisible());  // still open, nothing saved
    EXPECT_TRUE(ReadVUR("N903").isEmpty());
    EXPECT_EQ(f.elaMsg.Caption(), "只能輸入數字..");
    EXPECT_EQ(prompts.beeps(), 2);
    EXPECT_EQ(f.vsIndexTab1.CurrTab(), 0);
    EXPECT_EQ(f.ActiveControl(), &f.txtUQty);
    EXPECT_EQ(f.txtUQty.SelLength(), 3);
    EXPECT_TRUE(f.cmdExec.Enabled());

    // A comma out of place is no thousands separator: refused too, not 15.
    f.txtUQty.Text = "1,5";
    key(f.txtUQty, Qt::Key_F2);
    EXPECT_TRUE(f.window()->isVisible());
    EXPECT_TRUE(ReadVUR("N903").isEmpty());

    f.txtUQty.Text = "2";
    key(f.txtUQty, Qt::Key_F2);
  });
  w().ShowVUR(QStringLiteral("N903"));
  EXPECT_TRUE(prompts.boxes().isEmpty());
  EXPECT_EQ(vb::Val(w().gvUqty), 2);
  EXPECT_EQ(CellText(ReadVUR("N903").value("UQty")), "2");
}

// A number with a comma is stored with a blank in its place; the line that
// asked for it gets the number as stored, and a second add of it is refused.
TEST_P(AddMaterialDialog, TheNumberGoesBackAsItIsStored) {
  ModalDriver driver;
  driver.OnForm("fmBVR380", [&](Form&) { key(w().txtVURName, Qt::Key_F2); });
  w().ShowVUR(QStringLiteral("N9,04"));
  EXPECT_EQ(vb::Text(w().gvVURNo), "N9 04");
  EXPECT_FALSE(ReadVUR("N9 04").isEmpty());

  driver.OnForm("fmBVR380", [&](Form&) { w().cmdExec.PerformClick(); });
  w().ShowVUR(QStringLiteral("N9,04"));
  EXPECT_EQ(prompts.boxPrompts().value(0), "物料編號 [N9 04] 已經存在,不可重複新增");
  expectFailureValues();
}

TEST_P(AddMaterialDialog, AFailedSaveReportsAndStoresNothing) {
  G.gsNewRNoSQL = QStringLiteral(" SELECT NULL AS NewRNo ");  // the row's number cannot be read back
  ModalDriver driver;
  driver.OnForm("fmBVR380", [&](Form&) { key(w().txtVURName, Qt::Key_F2); });
  w().ShowVUR(QStringLiteral("N904"));
  EXPECT_EQ(reports("ADD_VUR"), 1);
  EXPECT_EQ(prompts.boxPrompts().last(), "資料存檔失敗，請檢查後再試一次。");
  expectFailureValues();
  EXPECT_TRUE(ReadVUR("N904").isEmpty());
  EXPECT_FALSE(G.gConn->InTransaction());
}

BVR_ENGINES(AddMaterialDialog);

}  // namespace
