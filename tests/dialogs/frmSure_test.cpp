// The confirmation box: defaults, the answer, the button layouts, the message
// frame, the transposed record-set list and the lines a caller adds, the
// heights, reuse of the list and the title-bar close.
#include "dialogs/frmSure.h"
#include "dialogs_testing.h"
#include "platform/vb.h"

namespace {

class SureBox : public DialogTest {
 protected:
  frmSure& f = DefaultInstance<frmSure>();
  ModalDriver driver;

  // The three gaps of the bar when both buttons show.
  void expectThreeGaps() {
    const double w = f.elaSure.Width();
    const double gap = f.cmdOK.Left();
    EXPECT_NEAR(f.cmdCancel.Left() - (f.cmdOK.Left() + f.cmdOK.Width()), gap, 15);
    EXPECT_NEAR(w - (f.cmdCancel.Left() + f.cmdCancel.Width()), gap, 15);
  }
};

TEST_F(SureBox, DefaultsAndTheAnswer) {
  driver.OnForm("frmSure", [&](Form&) {
    EXPECT_EQ(f.Caption(), "訊息視窗");
    EXPECT_EQ(f.elaMsg.Caption(), "是否存檔?");
    EXPECT_EQ(f.cmdOK.Caption(), "確定");
    EXPECT_EQ(f.cmdCancel.Caption(), "取消");
    EXPECT_TRUE(f.cmdCancel.Visible());
    EXPECT_TRUE(f.ela1.Visible());
    EXPECT_FALSE(f.elaList.Visible());
    EXPECT_EQ(f.Height(), 5910);
    EXPECT_EQ(f.Width(), 6195);
    expectThreeGaps();
    PressKey(f, Qt::Key_Return);  // the focused button: OK
  });
  EXPECT_TRUE(f.SHOWMSG("是否存檔?"));

  driver.OnForm("frmSure", [&](Form&) { ClickOn(f.cmdCancel); });
  EXPECT_FALSE(f.SHOWMSG("是否存檔?"));
  // Enter on the button that has the focus, Cancel here.
  driver.OnForm("frmSure", [&](Form&) {
    f.cmdCancel.SetFocus();
    PressKey(f, Qt::Key_Return);
  });
  EXPECT_FALSE(f.SHOWMSG("是否存檔?"));
  driver.OnForm("frmSure", [&](Form&) {
    EXPECT_EQ(f.Caption(), "刪除");
    EXPECT_EQ(f.cmdOK.Caption(), "是");
    EXPECT_EQ(f.cmdCancel.Caption(), "否");
    ClickOn(f.cmdOK);
  });
  EXPECT_TRUE(f.SHOWMSG("是否刪除?", "刪除", "Y", nullptr, "是", "否"));
}

TEST_F(SureBox, EscLeavesTheBoxAsItsCancelDoes) {
  struct Case {
    QString mode;
    CommandButton* focus;
    bool answer;
  };
  // A question is answered No, whichever button has the focus; a notice is
  // closed as by its one button.
  const Case cases[] = {{"Y", &f.cmdOK, false}, {"Y", &f.cmdCancel, false}, {"N", &f.cmdOK, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE((c.mode + " " + c.focus->Name()).toStdString());
    driver.OnForm("frmSure", [&](Form&) {
      c.focus->SetFocus();
      PressKey(f, Qt::Key_Escape);
    });
    EXPECT_EQ(f.SHOWMSG("是否刪除?", "刪除", c.mode), c.answer);
    EXPECT_FALSE(Shown(f));
  }
}

TEST_F(SureBox, ReturnModeNShowsOKAloneInTheMiddle) {
  struct Case {
    QString mode;
    bool both;
  };
  const Case cases[] = {{"N", false}, {"n", false}, {"Y", true}, {"", true}, {"X", true}};
  for (const Case& c : cases) {
    driver.OnForm("frmSure", [&](Form&) {
      EXPECT_EQ(f.cmdCancel.Visible(), c.both) << qPrintable(c.mode);
      if (c.both) expectThreeGaps();
      else EXPECT_NEAR(f.cmdOK.Left(), (f.elaSure.Width() - f.cmdOK.Width()) / 2, 15);
      ClickOn(f.cmdOK);
    });
    EXPECT_TRUE(f.SHOWMSG("訊息", "訊息視窗", c.mode));
  }
}

TEST_F(SureBox, TheMessageAsTextAndABlankOneHidesItsFrame) {
  driver.OnForm("frmSure", [&](Form&) {
    EXPECT_EQ(f.elaMsg.Caption(), "12.5");
    ClickOn(f.cmdOK);
  });
  f.SHOWMSG(12.5, "", "N");
  EXPECT_EQ(f.Caption(), "");  // an empty title is a title
  driver.OnForm("frmSure", [&](Form&) {
    EXPECT_FALSE(f.ela1.Visible());
    ClickOn(f.cmdOK);
  });
  f.SHOWMSG("   ", "訊息視窗", "N");

  // A Null message is reported; the box is not shown.
  EXPECT_FALSE(f.SHOWMSG(vb::Null()));
  EXPECT_EQ(reports("frmSure_ShowMsg"), 1);
}

TEST_F(SureBox, AddedLinesStayFromOneCallToTheNext) {
  f.AddLine("品名\t數量");
  f.AddLine("高麗菜\t10\t斤");  // more cells widen the list
  EXPECT_EQ(f.fgList.Rows(), 2);
  EXPECT_EQ(f.fgList.Cols(), 3);
  EXPECT_EQ(f.fgList.TextMatrix(1, 2), "斤");
  for (int i = 0; i < 2; ++i) {
    driver.OnForm("frmSure", [&](Form&) {
      EXPECT_TRUE(f.elaList.Visible());
      EXPECT_EQ(f.fgList.TextMatrix(0, 0), "品名");
      EXPECT_EQ(f.Height(), 5910);
      ClickOn(f.cmdOK);
    });
    EXPECT_TRUE(f.SHOWMSG("明細", "訊息視窗", "N", nullptr, "確定", "取消", true));
  }
  f.AddLine("雞蛋");  // fewer narrow it
  EXPECT_EQ(f.fgList.Cols(), 1);

  // A list of one column stays hidden, yet the box keeps its full height.
  driver.OnForm("frmSure", [&](Form&) {
    EXPECT_FALSE(f.elaList.Visible());
    EXPECT_EQ(f.Height(), 5910);
    ClickOn(f.cmdOK);
  });
  f.SHOWMSG("明細", "訊息視窗", "N", nullptr, "確定", "取消", true);

  f.SetList(1, 1, 9);
  EXPECT_EQ(f.fgList.FixedCols(), 1);
  EXPECT_EQ(f.fgList.FixedRows(), 1);
  EXPECT_EQ(f.fgList.FontSize(), 9);
  f.ClearMsgFrom();
  EXPECT_EQ(f.fgList.Rows(), 0);
  EXPECT_EQ(f.fgList.Cols(), 0);
  EXPECT_EQ(f.fgList.FixedCols(), 0);
  EXPECT_EQ(f.fgList.FontSize(), 12);
  EXPECT_EQ(f.elaMsg.Caption(), "");
  driver.OnForm("frmSure", [&](Form&) {
    EXPECT_EQ(f.Height(), 4200);  // short: no list rows
    ClickOn(f.cmdOK);
  });
  f.SHOWMSG("短", "訊息視窗", "N", nullptr, "確定", "取消", true);
}

TEST_F(SureBox, TheCloseBoxAnswersFalseAndTheNextCallStartsEmpty) {
  f.AddLine("a\tb");
  driver.OnForm("frmSure", [&](Form&) { ClickOn(f.cmdOK); });
  EXPECT_TRUE(f.SHOWMSG("一"));
  driver.OnForm("frmSure", [&](Form&) { CloseBox(f); });
  EXPECT_FALSE(f.SHOWMSG("二"));
  EXPECT_FALSE(f.IsLoaded());
  driver.OnForm("frmSure", [&](Form&) {
    EXPECT_EQ(f.fgList.Rows(), 0);
    EXPECT_FALSE(f.elaList.Visible());
    EXPECT_TRUE(f.fvFormSize.isNull());
    ClickOn(f.cmdOK);
  });
  EXPECT_TRUE(f.SHOWMSG("三"));
}

class SureBoxList : public DialogDbTest {};

TEST_P(SureBoxList, ARecordSetIsListedTransposed) {
  auto& f = DefaultInstance<frmSure>();
  auto rs = open("SELECT VURNo, VURName FROM VUR WHERE VURNo <> 'M004' ORDER BY VURNo");
  ModalDriver driver;
  driver.OnForm("frmSure", [&](Form&) {
    EXPECT_TRUE(f.elaList.Visible());
    EXPECT_EQ(f.Height(), 5910);
    ClickOn(f.cmdOK);
  });
  EXPECT_TRUE(f.SHOWMSG("物料", "訊息視窗", "N", rs, "確定", "取消", true));
  EXPECT_TRUE(rs->EOF());
  ASSERT_EQ(f.fgList.Rows(), 2);  // one row per field
  ASSERT_EQ(f.fgList.Cols(), 4);  // the names, then one column per record
  EXPECT_EQ(f.fgList.FixedCols(), 1);
  EXPECT_EQ(f.fgList.TextMatrix(0, 0)().toLower(), "vurno");
  EXPECT_EQ(f.fgList.TextMatrix(0, 1), "M001");
  EXPECT_EQ(f.fgList.TextMatrix(1, 3), "舊醬料");
  EXPECT_EQ(f.fgList.ColAlignment(2), flexAlignLeftCenter);

  // A record set at its end empties the list.
  EXPECT_FALSE(f.PickRST(rs));
  EXPECT_EQ(f.fgList.Rows(), 0);
  EXPECT_EQ(f.fgList.Cols(), 1);
}

BVR_ENGINES(SureBoxList);

}  // namespace
