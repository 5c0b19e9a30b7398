// The slip, send and pay dates, the invoice number, the document number and
// the remark, whose Enter starts the first line of a new document.
#include "dialogs/frmFgDate.h"
#include "header_testing.h"

namespace {

class OtherFields : public HeaderTest {};
BVR_ENGINES(OtherFields);

TEST_P(OtherFields, SlipSendAndPayDatesAreCompletedOrRefused) {
  fmBVR640& w = adding();
  ASSERT_TRUE(w.txtPayDate.Visible());  // the fixture has the header table
  struct Case {
    QString typed;
    bool refused;
    QString shown;
  };
  const Case cases[] = {
      {"20240305", false, "2024/03/05"}, {"2024/03/05", false, "2024/03/05"}, {"   ", false, "   "},
      {"", false, ""},
      // No completion of a year, a century or a missing digit; a refused text stays as typed.
      {"240305", true, "240305"},        {"0305", true, "0305"},             {"2024/3/5", true, "2024/3/5"},
      {"2024-03-05", true, "2024-03-05"}, {"2024/02/30", true, "2024/02/30"},
  };
  for (TextBox* box : {&w.txtSlipDate, &w.txtSendDate, &w.txtPayDate}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(qPrintable(box->Name() + ": " + c.typed));
      const int boxes = boxCount();
      EXPECT_EQ(stays(w, *box, c.typed), c.refused);
      EXPECT_EQ(box->Text(), c.shown);
      EXPECT_EQ(boxCount() - boxes, c.refused ? 1 : 0);
      if (c.refused) {
        EXPECT_EQ(lastBox(), "日期格式錯誤");
        EXPECT_EQ(lastBoxButtons(), vbCritical);
        EXPECT_TRUE(selected(*box));
        box->Text = QString();
      }
    }
  }
}

TEST_P(OtherFields, DatePickersWriteEvenIntoALockedBoxAndF8OpensNone) {
  fmBVR640& w = browsing();
  ASSERT_TRUE(w.txtSendDate.Locked());
  driver.OnForm("frmFgDate", [](Form& f) { PressKey(f, Qt::Key_Return); });  // today
  driver.OnForm("frmFgDate", [](Form& f) { PressKey(f, Qt::Key_Escape); });
  w.txtSendDate.DblClick();
  EXPECT_EQ(w.txtSendDate.Text(), "2024/03/15");
  w.txtSendDate.DblClick();  // cancelled: kept
  EXPECT_EQ(w.txtSendDate.Text(), "2024/03/15");
  for (TextBox* box : {&w.txtSlipDate, &w.txtSendDate, &w.txtPayDate, &w.txtSInNo, &w.txtInvNo, &w.txtRemark}) {
    box->SetFocus();
    PressKey(w, Qt::Key_F8);
  }
  EXPECT_EQ(driver.Opened().size(), 2);
}

TEST_P(OtherFields, InvoiceNumberHasTenCharactersInEveryMode) {
  fmBVR640& w = adding();
  struct Case {
    QString typed;
    bool refused;
  };
  const Case cases[] = {
      {"", false},          {"1234567890", false}, {"AB12345678", false}, {" 1234567890 ", false},
      {"123456789", true},  {"12345678901", true}, {"AB 1234567", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(qPrintable(c.typed));
    w.elaMsg.Caption = QString();
    EXPECT_EQ(stays(w, w.txtInvNo, c.typed), c.refused);
    EXPECT_EQ(w.txtInvNo.Text(), c.typed);  // kept as typed, spaces included
    EXPECT_EQ(w.elaMsg.Caption(), c.refused ? "發票輸入是否為10碼,請檢查...." : "");
    if (c.refused) {
      EXPECT_TRUE(selected(w.txtInvNo));
      w.txtInvNo.Text = QString();
    }
  }
  EXPECT_TRUE(prompts.boxes().isEmpty());

  // A shown invoice number of another length holds the focus in browse too.
  fillList(w, 1);
  w.SetBrowseMode();
  w.tabPage.CurrTab = 0;
  w.txtInvNo.Text = "12345";
  ClickOn(w.txtInvNo);
  ClickOn(w.txtRemark);
  EXPECT_EQ(w.ActiveControl(), &w.txtInvNo);
  EXPECT_EQ(w.elaMsg.Caption(), "發票輸入是否為10碼,請檢查....");
}

TEST_P(OtherFields, ConfirmWithARefusedBoxShowsTheMessageAndSavesNothing) {
  fmBVR640& w = adding();
  focus(w, w.txtPayDate);
  w.txtPayDate.Text = "2024/3/5";
  Press(w.cmdExec);
  EXPECT_EQ(prompts.boxPrompts(), QStringList({"日期格式錯誤"}));
  EXPECT_EQ(fmBVR640Probe::mode(w), "ADDNEWMODE");
  EXPECT_EQ(w.ActiveControl(), &w.txtPayDate);
  // The cancel button leaves the unfinished header without its check.
  Press(w.cmdCancel);
  EXPECT_EQ(fmBVR640Probe::mode(w), "INITMODE");
  EXPECT_EQ(prompts.boxes().size(), 1);
}

TEST_P(OtherFields, EnterInTheRemarkStartsTheFirstLineOfANewDocument) {
  fmBVR640& w = adding();
  // The payment code is checked on the way; its refusal does not stop the line.
  w.txtPaid.Text = "abc";
  focus(w, w.txtRemark);
  PressKey(w, Qt::Key_Return);
  QCoreApplication::processEvents();
  EXPECT_EQ(prompts.boxPrompts(), QStringList({"不能超過二碼"}));
  EXPECT_EQ(w.txtPaid.Text(), "ABC");
  EXPECT_EQ(w.fgItem.Rows(), 2);
  EXPECT_EQ(w.ActiveControl(), &w.fgItem);
  EXPECT_EQ(w.txtRemark.Text(), "");  // the Enter itself is swallowed

  // With a line, Enter only moves on.
  w.txtPaid.Text = "01";
  focus(w, w.txtRemark);
  PressKey(w, Qt::Key_Return);
  QCoreApplication::processEvents();
  EXPECT_EQ(w.fgItem.Rows(), 2);
  EXPECT_NE(w.ActiveControl(), &w.txtRemark);
  EXPECT_EQ(prompts.boxes().size(), 1);

  // Browsing a document: no line, the Enter moves on.
  w.fgItem.Rows = 1;
  fillList(w, 1);
  w.SetBrowseMode();
  w.tabPage.CurrTab = 0;
  w.txtInvNo.Text = QString();
  w.txtRemark.SetFocus();
  PressKey(w, Qt::Key_Return);
  QCoreApplication::processEvents();
  EXPECT_EQ(w.fgItem.Rows(), 1);
  EXPECT_NE(w.ActiveControl(), &w.txtRemark);

  // The document number is locked in every mode and moves on with Enter.
  EXPECT_TRUE(w.txtSInNo.Locked());
  w.txtSInNo.Text = "A01A240315-001";
  w.txtSInNo.SetFocus();
  EXPECT_TRUE(selected(w.txtSInNo));
  PressKey(w, Qt::Key_Return);
  QCoreApplication::processEvents();
  EXPECT_EQ(w.ActiveControl(), &w.txtSuppNo);
  EXPECT_EQ(w.txtSInNo.Text(), "A01A240315-001");
}

}  // namespace
