// The receiving, need and delivery dates: completion and the format test, the
// closing date compared as dates, one edition's rule against past dates, the
// pickers, the delivery date's tag and FixedPrice lock, and the colour of a
// receiving date that is not today. Today is 2024/03/15 (a Friday).
#include "dialogs/frmFgDate.h"
#include "header_testing.h"

namespace {

constexpr long kNotToday = 0xC0E0FF;

class Dates : public HeaderTest {
 protected:
  // The next calendar picks that day of the month it shows (March 2024).
  void expectCalendarPick(int day) {
    driver.OnForm("frmFgDate", [day](Form& f) {
      FlexGridControl& cal = static_cast<frmFgDate&>(f).fgCal;
      for (int r = 1; r < cal.Rows(); ++r)
        for (int c = 0; c < cal.Cols(); ++c)
          if (cal.TextMatrix(r, c) == QStringLiteral(" %1").arg(day)) return ClickCell(cal, r, c);
      ADD_FAILURE() << "no day " << day;
      PressKey(f, Qt::Key_Escape);
    });
  }
  void expectCalendarCancel() {
    driver.OnForm("frmFgDate", [](Form& f) { PressKey(f, Qt::Key_Escape); });
  }
};
BVR_ENGINES(Dates);

TEST_P(Dates, ReceivingDateCompletionFormatAndClosingDate) {
  fmBVR640& w = adding();
  enum Outcome { Accepted, Closed, BadFormat, Silent };
  struct Case {
    QString closeDate;
    QString typed;
    Outcome outcome;
    QString shown;  // the field afterwards
  };
  const Case cases[] = {
      {"", "20240305", Accepted, "2024/03/05"},
      {"", "2024/03/05", Accepted, "2024/03/05"},
      {"", "   ", Accepted, "   "},
      {"", "2024/3/5", BadFormat, "2024/3/5"},   // eight characters with the separator
      {"", "2024/02/30", BadFormat, "2024/02/30"},
      {"", "0315", BadFormat, ""},     // emptied by the completion
      {"", "2024031", BadFormat, ""},  // seven digits: emptied too
      {"", "3/15", Silent, "3/15"},
      // The closing day and every day before it are closed, compared as dates.
      {"2024/03/31", "2024/03/31", Closed, "2024/03/31"},
      {"2024/03/31", "20240330", Closed, "2024/03/30"},
      {"2024/03/31", "2024/04/01", Accepted, "2024/04/01"},
      {"2024/3/31", "2024/04/01", Accepted, "2024/04/01"},
      {"2024/3/31", "2024/03/31", Closed, "2024/03/31"},
      {"2024/03/31", "0315", Closed, ""},  // nothing left is closed too
      // A text that is no date gets the format message, not the closing one.
      {"2024/03/31", "2024/3/5", BadFormat, "2024/3/5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(qPrintable(c.closeDate + " / " + c.typed));
    fmBVR640Probe::setCloseDate(w, c.closeDate);
    w.elaMsg.Caption = QString();
    const int boxes = boxCount();
    EXPECT_EQ(stays(w, w.txtSInDate, c.typed), c.outcome != Accepted);
    EXPECT_EQ(w.txtSInDate.Text(), c.shown);
    switch (c.outcome) {
      case Accepted:
      case Silent:
        EXPECT_EQ(boxCount(), boxes);
        EXPECT_EQ(w.elaMsg.Caption(), "");
        break;
      case Closed:
        EXPECT_EQ(boxCount(), boxes + 1);
        EXPECT_EQ(lastBox(), "已經關帳,無法修改");
        EXPECT_EQ(lastBoxButtons(), vbOKOnly);
        EXPECT_EQ(w.elaMsg.Caption(), "已經關帳,無法修改");
        break;
      case BadFormat:
        EXPECT_EQ(boxCount(), boxes + 1);
        EXPECT_EQ(lastBox(), "日期格式錯誤");
        EXPECT_EQ(lastBoxButtons(), vbCritical);
        break;
    }
    if (c.outcome != Accepted && !c.shown.isEmpty()) {
      EXPECT_TRUE(selected(w.txtSInDate));
    }
  }
}

TEST_P(Dates, OneEditionRefusesPastReceivingDatesToAllButItsAdministrators) {
  setParam("FixedPrice", "Y");
  G.gvCustApp = "YLMA";
  fmBVR640& w = adding();
  struct Case {
    const char* group;
    QString typed;
    bool refused;
  };
  const Case cases[] = {
      {"STAFF", "2024/03/14", true}, {"STAFF", "2024/03/15", false}, {"ADMIN", "2024/03/14", false},
      {"admin", "2024/03/14", false}, {"SUPER", "2024/03/14", false}, {"super", "2024/03/14", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.group);
    G.gsGrpID = c.group;
    const int boxes = boxCount();
    stays(w, w.txtSInDate, c.typed);
    QCoreApplication::processEvents();
    if (c.refused) {
      EXPECT_EQ(boxCount(), boxes + 1);
      EXPECT_EQ(lastBox(), "採購日期必需大於今日");
      EXPECT_EQ(lastBoxButtons(), vbCritical);
      EXPECT_EQ(w.ActiveControl(), &w.fgItem);  // the focus goes on to the lines
    } else {
      EXPECT_EQ(boxCount(), boxes);
      EXPECT_EQ(w.ActiveControl(), &w.txtSuppNo);
    }
    EXPECT_EQ(w.txtSInDate.Text(), c.typed);
  }
  // Other editions, and FixedPrice off, accept the past.
  G.gsGrpID = "STAFF";
  G.gvCustApp = "";
  EXPECT_FALSE(stays(w, w.txtSInDate, "2024/03/01"));
}

TEST_P(Dates, BrowsingChecksNoDate) {
  fmBVR640& w = browsing();
  for (TextBox* box : {&w.txtSInDate, &w.txtIsuDate, &w.txtSpoDate, &w.txtSlipDate}) {
    EXPECT_FALSE(stays(w, *box, "3/15")) << qPrintable(box->Name());
    EXPECT_EQ(box->Text(), "3/15");
  }
  EXPECT_TRUE(prompts.boxes().isEmpty());
}

TEST_P(Dates, ReceivingDatePickerColoursADayThatIsNotToday) {
  fmBVR640& w = adding();
  ASSERT_EQ(w.txtSInDate.BackColor(), kEditBackColor);
  expectCalendarPick(14);
  w.txtSInDate.DblClick();
  EXPECT_EQ(w.txtSInDate.Text(), "2024/03/14");
  EXPECT_EQ(w.txtSInDate.BackColor(), kNotToday);
  // F8 opens it as well; a cancel changes nothing.
  focus(w, w.txtSInDate);
  expectCalendarCancel();
  PressKey(w, Qt::Key_F8);
  EXPECT_EQ(w.txtSInDate.Text(), "2024/03/14");
  expectCalendarPick(15);
  PressKey(w, Qt::Key_F8);
  EXPECT_EQ(w.txtSInDate.BackColor(), kEditBackColor);

  // A typed day is coloured once the need date is checked.
  w.txtSInDate.Text = "2024/03/01";
  EXPECT_EQ(w.txtSInDate.BackColor(), kEditBackColor);
  EXPECT_FALSE(stays(w, w.txtIsuDate, "20240320"));
  EXPECT_EQ(w.txtIsuDate.Text(), "2024/03/20");
  EXPECT_EQ(w.txtSInDate.BackColor(), kNotToday);
  // An empty or unreadable receiving date is no day of today either.
  w.txtSInDate.Text = QString();
  w.txtSInDate.BackColor = kEditBackColor;
  EXPECT_FALSE(stays(w, w.txtIsuDate, "2024/03/21"));
  EXPECT_EQ(w.txtSInDate.BackColor(), kNotToday);
  EXPECT_TRUE(prompts.boxes().isEmpty());
  // A need date that is no date.
  EXPECT_TRUE(stays(w, w.txtIsuDate, "2024/02/30"));
  EXPECT_EQ(lastBox(), "日期格式錯誤");
  EXPECT_EQ(lastBoxButtons(), vbCritical);
  w.txtIsuDate.Text = QString();

  // Locked in browse: the receiving date's picker does nothing, the need date's opens.
  fillList(w, 1);
  w.SetBrowseMode();
  w.txtSInDate.DblClick();
  expectCalendarPick(10);
  w.txtIsuDate.DblClick();
  EXPECT_EQ(w.txtIsuDate.Text(), "2024/03/10");
  EXPECT_EQ(driver.Opened().size(), 4);
}

TEST_P(Dates, DeliveryDateTagAndTheFixedPriceLock) {
  setParam("FixedPrice", "Y");
  fmBVR640& w = adding();
  // Without lines a changed date is checked normally and becomes the tag.
  EXPECT_TRUE(stays(w, w.txtSpoDate, "2024/3/1"));
  EXPECT_EQ(lastBox(), "日期格式錯誤");
  EXPECT_FALSE(stays(w, w.txtSpoDate, "20240301"));
  EXPECT_EQ(w.txtSpoDate.Text(), "2024/03/01");
  EXPECT_EQ(w.txtSpoDate.Tag(), "2024/03/01");

  // With lines the non-empty date stays: no picker, and no typed change.
  addLines(w, 1);
  w.txtSpoDate.DblClick();
  const QString locked = "已經輸入物料品項,不可以再改變訂購日期";
  EXPECT_EQ(w.elaMsg.Caption(), locked);
  EXPECT_FALSE(stays(w, w.txtSpoDate, "2024/03/01"));  // unchanged: the tag
  w.elaMsg.Caption = QString();
  focus(w, w.txtSpoDate);
  w.txtSpoDate.Text = "2024/03/02";
  PressKey(w, Qt::Key_Tab);
  QCoreApplication::processEvents();
  EXPECT_EQ(w.elaMsg.Caption(), locked);
  EXPECT_EQ(w.ActiveControl(), &w.fgItem);   // refused, the focus goes to the lines
  EXPECT_EQ(w.txtSpoDate.Text(), "2024/03/02");  // the typed text is left
  // An emptied date passes; an empty one can be picked, and the pick passes on its tag.
  EXPECT_FALSE(stays(w, w.txtSpoDate, ""));
  expectCalendarPick(5);
  w.txtSpoDate.DblClick();
  EXPECT_EQ(w.txtSpoDate.Text(), "2024/03/05");
  EXPECT_EQ(w.txtSpoDate.Tag(), "2024/03/05");
  w.elaMsg.Caption = QString();
  EXPECT_FALSE(stays(w, w.txtSpoDate, "2024/03/05"));
  EXPECT_EQ(w.elaMsg.Caption(), "");
  // Emptied again, a date typed by hand is refused.
  EXPECT_FALSE(stays(w, w.txtSpoDate, ""));
  EXPECT_FALSE(stays(w, w.txtSpoDate, "2024/03/06"));
  EXPECT_EQ(w.ActiveControl(), &w.fgItem);
  EXPECT_EQ(w.elaMsg.Caption(), locked);
}

TEST_P(Dates, UnderVurLockTheDeliveryDateIsSetByThePickerOnly) {
  setParam("VURLOCK", "Y");
  fmBVR640& w = adding();
  EXPECT_EQ(w.txtSpoDate.Text(), "2024/03/15");
  EXPECT_TRUE(w.txtSpoDate.Locked());
  focus(w, w.txtSpoDate);
  expectCalendarPick(20);
  PressKey(w, Qt::Key_F8);
  EXPECT_EQ(w.txtSpoDate.Text(), "2024/03/20");
  EXPECT_EQ(w.txtSpoDate.Tag(), "2024/03/20");
  PressKey(w, Qt::Key_Return);
  QCoreApplication::processEvents();
  EXPECT_NE(w.ActiveControl(), &w.txtSpoDate);
  EXPECT_TRUE(prompts.boxes().isEmpty());
}

}  // namespace
