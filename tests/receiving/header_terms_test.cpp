// The slip type, tax rate and payment fields: their checks, their pickers in
// every mode, the program-wide slip type and the FixedPrice lock.
#include "header_testing.h"

namespace {

class Terms : public HeaderTest {
 protected:
  void SetUp() override {
    HeaderTest::SetUp();
    db->exec("INSERT INTO xxCode (CodeType, Code, Dscp) VALUES ('SlipType', 'Z', '贈品'), "
             "('PaidMode', '02', '現金')");
  }
  // The last box was a critical one with OK, under the program's title.
  void expectCriticalBox(const QString& text) {
    ASSERT_FALSE(prompts.boxes().isEmpty());
    EXPECT_EQ(lastBox(), text);
    EXPECT_EQ(lastBoxButtons(), vbCritical + vbOKOnly);
    EXPECT_EQ(prompts.boxes().last().title, sys::AppTitle());
  }
};
BVR_ENGINES(Terms);

TEST_P(Terms, SlipTypeIsLookedUpAsTypedAndKeptProgramWide) {
  fmBVR640& w = adding();
  struct Case {
    QString typed;
    QString refusal;
    QString name;       // the name box afterwards
    QString slipType;   // gvSlipType afterwards
  };
  const Case cases[] = {
      {"", "", "進貨", "1"},  // empty passes and leaves the program's slip type
      {"Z", "", "贈品", "Z"},
      // Refused, but the program's slip type holds it already.
      {"9", "無此單據類別", "進貨", "9"},
      {"z", "無此單據類別", "進貨", "z"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(qPrintable(c.typed));
    restart(w);
    ASSERT_EQ(G.gvSlipType, "1");
    const bool refused = !c.refusal.isEmpty();
    EXPECT_EQ(stays(w, w.txtSlipType, c.typed), refused);
    EXPECT_EQ(w.txtSlipType.Text(), c.typed);
    EXPECT_EQ(w.txtSlipTypeName.Text(), c.name);
    EXPECT_EQ(G.gvSlipType, c.slipType);
    EXPECT_EQ(w.elaMsg.Caption(), c.refusal);
    if (refused) {
      EXPECT_TRUE(selected(w.txtSlipType));
    }
  }
  EXPECT_TRUE(prompts.boxes().isEmpty());
}

TEST_P(Terms, SlipTypeOfADocumentWithLinesStaysUnderFixedPrice) {
  setParam("FixedPrice", "Y");
  fmBVR640& w = adding();
  addLines(w, 1);
  // No picker, and every leave of a slip type is refused, unchanged or not.
  w.txtSlipType.DblClick();
  const QString locked = "已有明細資料,無法修改單據類別,可以刪除明細後,再修改單據類別";
  EXPECT_EQ(w.elaMsg.Caption(), locked);
  w.elaMsg.Caption = QString();
  EXPECT_TRUE(stays(w, w.txtSlipType, "1"));
  EXPECT_EQ(w.elaMsg.Caption(), locked);
  EXPECT_EQ(w.txtSlipType.SelLength(), 0);
  EXPECT_TRUE(stays(w, w.txtSlipType, "Z"));
  EXPECT_EQ(G.gvSlipType, "1");
  EXPECT_FALSE(stays(w, w.txtSlipType, ""));
}

TEST_P(Terms, PickersOpenInEveryModeAndChangeOnlyTheShownHeader) {
  fmBVR640& w = browsing();
  ASSERT_TRUE(w.txtSlipType.Locked());
  QStringList shown;
  answerPicker(shown, 2);
  w.txtSlipType.DblClick();
  EXPECT_EQ(shown, QStringList({"1", "Z"}));
  EXPECT_EQ(w.txtSlipType.Text(), "Z");
  EXPECT_EQ(w.txtSlipTypeName.Text(), "贈品");
  EXPECT_EQ(G.gvSlipType, "Z");
  // A cancelled picker still sets the program's slip type from the field.
  w.txtSlipType.Text = "1";
  answerPicker(shown, 0);
  w.txtSlipType.DblClick();
  EXPECT_EQ(G.gvSlipType, "1");

  answerPicker(shown, 2);
  w.txtPaid.DblClick();
  EXPECT_EQ(shown, QStringList({"01", "02"}));
  EXPECT_EQ(w.txtPaid.Text(), "02");
  EXPECT_EQ(w.txtPaidName.Text(), "現金");
  // F8 opens no payment picker.
  w.txtPaid.SetFocus();
  PressKey(w, Qt::Key_F8);
  EXPECT_EQ(driver.Opened().size(), 3);
}

TEST_P(Terms, TaxRateAndPaymentChecks) {
  fmBVR640& w = adding();
  struct Case {
    TextBox* box;
    QString typed;
    QString refusal;  // shown in a critical box
    QString shown;
  };
  const Case cases[] = {
      {&w.txtTaxRate, "", "", ""},
      {&w.txtTaxRate, "0.05", "", "0.05"},
      {&w.txtTaxRate, "-0.05", "", "-0.05"},  // neither bounded nor rounded
      {&w.txtTaxRate, "abc", "數字格式錯誤", "abc"},
      {&w.txtTaxRate, "5%", "數字格式錯誤", "5%"},
      {&w.txtTaxRate, "0,05", "數字格式錯誤", "0,05"},  // no decimal comma: it read as 5
      {&w.txtPaid, "", "", ""},
      {&w.txtPaid, "ab", "", "AB"},
      {&w.txtPaid, " 01 ", "", "01"},
      {&w.txtPaid, "99", "", "99"},  // not looked up
      {&w.txtPaid, "abc", "不能超過二碼", "ABC"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(qPrintable(c.box->Name() + ": " + c.typed));
    w.txtPaidName.Text = "kept";
    const int boxes = boxCount();
    const bool refused = !c.refusal.isEmpty();
    EXPECT_EQ(stays(w, *c.box, c.typed), refused);
    EXPECT_EQ(c.box->Text(), c.shown);
    EXPECT_EQ(boxCount() - boxes, refused ? 1 : 0);
    if (refused) {
      expectCriticalBox(c.refusal);
      EXPECT_EQ(G.gvMsg, c.refusal);
      EXPECT_TRUE(selected(*c.box));
      c.box->Text = QString();
    }
    EXPECT_EQ(w.txtPaidName.Text(), "kept");
  }
  EXPECT_EQ(w.elaMsg.Caption(), "");

  // Browsing checks nothing.
  w.txtTaxRate.Text = "abc";
  w.txtPaid.Text = "abc";
  fillList(w, 1);
  w.SetBrowseMode();
  w.tabPage.CurrTab = 0;
  const int boxes = boxCount();
  for (TextBox* box : {&w.txtTaxRate, &w.txtPaid}) {
    EXPECT_FALSE(stays(w, *box, "abc"));
    EXPECT_EQ(box->Text(), "abc");
  }
  EXPECT_EQ(boxCount(), boxes);
}

}  // namespace
