// The timed message box: ticks, beeps and the closing second, early closing by
// a key or a click, what it shows, the real timer, and bad seconds.
#include <QPlainTextEdit>

#include "dialogs/frmMsg.h"
#include "dialogs_testing.h"

namespace {

// Handlers given to OnForm wait in a queue and run one per showing, from inside the modal SHOWMSG
// call, so each must be queued before the call and must see the box closed.
class TimedBox : public DialogTest {
 protected:
  frmMsg& f = DefaultInstance<frmMsg>();
  ModalDriver driver;
};

TEST_F(TimedBox, BeepsEverySecondButTheLastAndClosesAfterTheSeconds) {
  struct Case {
    std::optional<QVariant> seconds;
    int ticks;  // the tick that closes the box
  };
  // An omitted value closes on tick 3; 0 and -4 still need one tick. Halves go to the even
  // neighbour: 2.5 closes on tick 2, "3.5" on tick 4.
  const Case cases[] = {{std::nullopt, 3}, {1, 1}, {0, 1}, {-4, 1}, {30, 30}, {2.5, 2}, {QString("3.5"), 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seconds ? qPrintable(c.seconds->toString()) : "omitted");
    const int beepsBefore = prompts.beeps();
    int ticks = 0;
    driver.OnForm("frmMsg", [&](Form&) {
      EXPECT_EQ(f.Timer1.Interval(), 1000);
      // Ticks are called by hand so that the 30-second case does not take 30 seconds. The cap of
      // 100 ends the loop if the box never unloads.
      while (f.IsLoaded() && ticks < 100) {
        f.Timer1_Timer();
        ++ticks;
      }
    });
    f.SHOWMSG("日期錯誤", c.seconds);
    EXPECT_EQ(ticks, c.ticks);
    // The closing tick is silent: 30 ticks give 29 beeps, one tick none. The counter runs on
    // across the cases, hence the difference.
    EXPECT_EQ(prompts.beeps() - beepsBefore, c.ticks - 1);
    EXPECT_FALSE(f.IsLoaded());  // unloaded, not hidden
  }
}

TEST_F(TimedBox, AKeyOrAClickOnTheMessageClosesAtOnce) {
  for (Qt::Key key : {Qt::Key_Return, Qt::Key_Escape, Qt::Key_A}) {
    driver.OnForm("frmMsg", [&](Form&) { PressKey(f, key); });
    f.SHOWMSG("日期錯誤", 10);
    EXPECT_FALSE(f.IsLoaded());
  }
  driver.OnForm("frmMsg", [&](Form&) {
    ClickOn(f.lblCustName);
    ClickOn(f.imgLogo);
    EXPECT_TRUE(Shown(f));
    ClickOn(f.txtMsg);
  });
  f.SHOWMSG("日期錯誤", 10);
  EXPECT_FALSE(f.IsLoaded());
  driver.OnForm("frmMsg", [&](Form&) {
    QTest::mouseClick(f.Frame1.widget(), Qt::LeftButton, {}, QPoint(20, 200));  // beside the picture
  });
  f.SHOWMSG("日期錯誤", 10);
  EXPECT_FALSE(f.IsLoaded());
}

TEST_F(TimedBox, ShowsTheLinesReadOnlyAndReadsTheFirmNameAtEveryShowing) {
  G.gsCustName = "測試餐廳";
  driver.OnForm("frmMsg", [&](Form&) {
    auto* box = qobject_cast<QPlainTextEdit*>(f.txtMsg.widget());
    ASSERT_NE(box, nullptr);
    // The CR LF pair counts as one line break, so two lines make two blocks.
    EXPECT_EQ(box->blockCount(), 2);
    EXPECT_TRUE(box->isReadOnly());
    EXPECT_EQ(f.lblCustName.Caption(), "測試餐廳");
    EXPECT_EQ(f.lblMsg.Caption(), "BVR640");
    EXPECT_EQ(f.Caption(), "");
    EXPECT_FALSE(f.window()->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_DOUBLE_EQ(f.Left(), (Screen.Width() - f.Width()) / 2);
    ClickOn(f.txtMsg);
  });
  f.SHOWMSG("第一行\r\n第二行", 30);
  G.gsCustName = "分店";
  driver.OnForm("frmMsg", [&](Form&) {
    EXPECT_EQ(f.lblCustName.Caption(), "分店");
    EXPECT_EQ(f.txtMsg.Text(), "下一則");
    PressKey(f, Qt::Key_Space);
  });
  f.SHOWMSG("下一則");
}

TEST_F(TimedBox, TheTimerClosesTheBoxByItself) {
  bool closed = false;
  // qWaitFor keeps processing events for up to 5000 ms, which lets the real timer fire while the
  // handler waits.
  driver.OnForm("frmMsg", [&](Form&) { closed = QTest::qWaitFor([&] { return !f.IsLoaded(); }, 5000); });
  f.SHOWMSG("一秒", 1);
  EXPECT_TRUE(closed);
  EXPECT_EQ(prompts.beeps(), 0);
}

TEST_F(TimedBox, SecondsThatAreNoNumberAreReportedAndNothingShows) {
  f.SHOWMSG("x", QString("abc"));
  // 40000 is a number, yet it is turned down just as "abc" is, which makes two reports.
  f.SHOWMSG("x", 40000);
  EXPECT_EQ(reports("frmMsg_ShowMsg"), 2);
  EXPECT_TRUE(driver.Opened().isEmpty());
}

}  // namespace
