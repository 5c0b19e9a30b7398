// Windows: load on first touch, modal show, hide and reuse, unload and reload,
// the close refused by Form_QueryUnload, the end of the program.
#include <QEventLoop>
#include <QTimer>

#include "support/forms_testing.h"
#include "support/modal_driver.h"
#include "platform/err.h"

namespace {

class frmProbe : public Form {
 public:
  frmProbe() : Form("frmProbe") {
    BVR_ON(cmdOK, Click);
    BVR_ON(cmdUnload, Click);
  }
  TextBox txtA{this, "txtA"};
  CommandButton cmdOK{this, "cmdOK"};
  CommandButton cmdUnload{this, "cmdUnload"};

  QStringList log;
  bool refuseClose = false;  // Form_QueryUnload: Cancel
  bool hideOnClose = false;  // Form_QueryUnload: hide instead
  int lastUnloadMode = -1;
  QString answer;            // a public result field, as the dialogs have

  void Form_Load() override {
    log << "Load";
    txtA.Text = "loaded";
  }
  void Form_Activate() override { log << "Activate"; }
  void Form_QueryUnload(int& Cancel, int UnloadMode) override {
    log << "QueryUnload";
    lastUnloadMode = UnloadMode;
    if (refuseClose) Cancel = true;
    if (hideOnClose) {
      Cancel = true;
      Hide();
    }
  }
  void Form_Unload(int&) override { log << "Unload"; }
  void cmdOK_Click() {
    answer = txtA.Text;
    Hide();
  }
  void cmdUnload_Click() { Unload(); }

 protected:
  void Design() override {
    Caption = "測試視窗";
    BorderStyle = vbFixedDialog;
    Move(1500, 1200, 4500, 3000);
    txtA.Move(120, 120, 2000, 315);
    txtA.Text = "design";
    cmdOK.Move(120, 600, 1200, 400);
    cmdOK.Caption = "&O 確定";
    cmdUnload.Move(1500, 600, 1200, 400);
  }
};

using FormsLifecycle = FormsTest;

TEST_F(FormsLifecycle, TouchLoadsOnceAndDesignComesFirst) {
  frmProbe f;
  EXPECT_FALSE(f.IsLoaded());
  EXPECT_EQ(f.window(), nullptr);
  EXPECT_EQ(f.txtA.Text(), "loaded");  // reading a property loads, after the design
  EXPECT_TRUE(f.IsLoaded());
  f.txtA.Visible = false;
  f.Caption();
  EXPECT_EQ(f.log, QStringList({"Load"}));
  EXPECT_FALSE(f.Visible);  // loading shows nothing
  EXPECT_EQ(f.Caption(), "測試視窗");
}

TEST_F(FormsLifecycle, ModalShowReturnsOnHideAndKeepsTheInstance) {
  frmProbe f;
  ModalDriver driver;
  driver.OnForm("frmProbe", [](Form& w) {
    auto& p = static_cast<frmProbe&>(w);
    p.txtA.Text = "first";
    QTest::mouseClick(p.cmdOK.widget(), Qt::LeftButton);
  });
  f.Show(vbModal);
  EXPECT_EQ(f.answer, "first");
  EXPECT_TRUE(f.IsLoaded());
  EXPECT_FALSE(f.Visible);

  // Shown again: no new load, the state of the last showing is still there.
  driver.OnForm("frmProbe", [](Form& w) {
    auto& p = static_cast<frmProbe&>(w);
    EXPECT_EQ(p.txtA.Text(), "first");
    p.cmdOK.PerformClick();
  });
  f.Show(vbModal);
  EXPECT_EQ(f.log, QStringList({"Load", "Activate", "Activate"}));
  EXPECT_EQ(driver.Opened(), QStringList({"frmProbe", "frmProbe"}));
}

TEST_F(FormsLifecycle, TitleBarCloseUnloadsAndTheNextUseLoadsAfresh) {
  frmProbe f;
  ModalDriver driver;
  driver.OnForm("frmProbe", [](Form& w) {
    static_cast<frmProbe&>(w).txtA.Text = "typed";
    w.window()->close();  // the title-bar close
  });
  f.Show(vbModal);
  EXPECT_FALSE(f.IsLoaded());
  EXPECT_EQ(f.lastUnloadMode, vbFormControlMenu);
  EXPECT_EQ(f.log, QStringList({"Load", "Activate", "QueryUnload", "Unload"}));

  // The next touch loads again: the design values and Form_Load are back.
  EXPECT_EQ(f.txtA.Text(), "loaded");
  EXPECT_EQ(f.log.count("Load"), 2);
  f.log.clear();
  EXPECT_TRUE(f.Unload());
  EXPECT_EQ(f.lastUnloadMode, vbFormCode);
  EXPECT_EQ(f.log, QStringList({"QueryUnload", "Unload"}));
}

TEST_F(FormsLifecycle, UnloadFromAHandlerEndsTheModalShow) {
  frmProbe f;
  ModalDriver driver;
  driver.OnForm("frmProbe", [](Form& w) {
    QTest::mouseClick(static_cast<frmProbe&>(w).cmdUnload.widget(), Qt::LeftButton);
  });
  f.Show(vbModal);
  EXPECT_FALSE(f.IsLoaded());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(f.txtA.Text(), "loaded");
}

TEST_F(FormsLifecycle, QueryUnloadCanRefuseOrHideInstead) {
  frmProbe f;
  f.refuseClose = true;
  ASSERT_TRUE(ShowActive(f));
  f.window()->close();
  EXPECT_TRUE(f.IsLoaded());
  EXPECT_TRUE(f.Visible);
  EXPECT_FALSE(f.Unload());
  EXPECT_TRUE(f.IsLoaded());
  EXPECT_EQ(f.log.count("Unload"), 0);
  f.Hide();

  // Refusing and hiding ends a modal show, and the window stays loaded.
  f.refuseClose = false;
  f.hideOnClose = true;
  ModalDriver driver;
  driver.OnForm("frmProbe", [](Form& w) { w.window()->close(); });
  f.Show(vbModal);
  EXPECT_TRUE(f.IsLoaded());
  EXPECT_FALSE(f.Visible);
  EXPECT_EQ(f.log.count("Load"), 1);
}

TEST_F(FormsLifecycle, AWindowAlreadyShownCannotBeShownModally) {
  frmProbe f;
  f.Show();
  vb::Err().Clear();
  f.Show(vbModal);  // returns at once instead of waiting forever
  EXPECT_EQ(vb::Err().Number, 400);
  vb::Err().Clear();
}

TEST_F(FormsLifecycle, NestedModalWindowsReturnInOrder) {
  frmProbe outer, inner;
  ModalDriver driver;
  QStringList order;
  driver.OnForm("frmProbe", [&](Form&) {
    order << "outer up";
    inner.Show(vbModal);
    order << "inner returned";
    outer.Hide();
  });
  driver.OnForm("frmProbe", [&](Form&) {
    order << "inner up";
    inner.Hide();
  });
  outer.Show(vbModal);
  order << "outer returned";
  EXPECT_EQ(order, QStringList({"outer up", "inner up", "inner returned", "outer returned"}));
}

class frmSingle : public Form {
 public:
  frmSingle() : Form("frmSingle") { ++made; }
  ~frmSingle() override { --made; }
  static int made;
};
int frmSingle::made = 0;

TEST_F(FormsLifecycle, DefaultInstanceIsMadeOnFirstUseAndKept) {
  EXPECT_EQ(frmSingle::made, 0);
  frmSingle& a = DefaultInstance<frmSingle>();
  EXPECT_EQ(&a, &DefaultInstance<frmSingle>());
  EXPECT_EQ(frmSingle::made, 1);
  EXPECT_FALSE(a.IsLoaded());
  DestroyDefaultInstances();
  EXPECT_EQ(frmSingle::made, 0);
  DefaultInstance<frmSingle>();
  EXPECT_EQ(frmSingle::made, 1);
}

TEST_F(FormsLifecycle, EndProgramStopsEveryEventAndEveryModalShow) {
  frmProbe f, other;
  int clicksAfterEnd = 0;
  other.cmdOK.Click = [&] { ++clicksAfterEnd; };
  other.Show();
  ModalDriver driver;
  driver.OnForm("frmProbe", [&](Form&) { EndProgram(); });
  f.Show(vbModal);  // returns: the program ended inside it
  EXPECT_EQ(programEnds, 1);
  EXPECT_TRUE(ProgramEnded());
  EXPECT_FALSE(f.IsLoaded());
  EXPECT_FALSE(other.IsLoaded());
  other.cmdOK.Click();  // raised by nobody any more
  EXPECT_EQ(clicksAfterEnd, 0);
  EXPECT_EQ(f.log.count("QueryUnload"), 0);  // no window event on the way out
  f.txtA.Text = "x";                          // touching loads nothing
  EXPECT_FALSE(f.IsLoaded());
}

TEST_F(FormsLifecycle, WindowStyleFollowsTheDesign) {
  frmProbe dialog;
  dialog.Load();
  dialog.Show();
  const Qt::WindowFlags flags = dialog.window()->windowFlags();
  EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Dialog);  // not in the task bar
  EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
  EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
  EXPECT_FALSE(dialog.ShowInTaskbar);
  EXPECT_EQ(dialog.window()->minimumSize(), dialog.window()->maximumSize());  // fixed border

  frmProbe main;
  main.Load();
  main.BorderStyle = vbSizable;
  main.ControlBox = true;
  main.WindowState = vbMaximized;
  main.Show();
  EXPECT_EQ(main.window()->windowFlags() & Qt::WindowType_Mask, Qt::Window);
  EXPECT_TRUE(main.window()->isMaximized());
  EXPECT_EQ(main.WindowState, vbMaximized);

  frmProbe bare;
  bare.Load();
  bare.ControlBox = false;
  bare.Show();
  EXPECT_FALSE(bare.window()->windowFlags() & Qt::WindowCloseButtonHint);
  EXPECT_TRUE(bare.window()->windowFlags() & Qt::WindowTitleHint);  // it has a caption

  frmProbe box;  // no caption, no buttons: no title bar either
  box.Load();
  box.ControlBox = false;
  box.Caption = "";
  box.Show();
  EXPECT_FALSE(box.window()->windowFlags() & Qt::WindowTitleHint);
}

TEST_F(FormsLifecycle, GeometryIsInTwips) {
  frmProbe f;
  EXPECT_EQ(TwipsPerPixelX(), 15.0);  // the offscreen screen has 96 dpi
  EXPECT_EQ(f.Left(), 1500);
  EXPECT_EQ(f.Width(), 4500);
  EXPECT_EQ(f.window()->size(), QSize(300, 200));
  EXPECT_EQ(f.cmdOK.widget()->geometry(), QRect(8, 40, 80, 27));  // 120/15, 600/15, 1200/15, 400/15
  // A value that is no whole number of pixels reads back as it was set.
  f.cmdOK.Left = 815;
  EXPECT_EQ(f.cmdOK.Left(), 815);
  f.cmdOK.Width = f.cmdOK.Width + 150;
  EXPECT_EQ(f.cmdOK.Width(), 1350);
  // Moved by other means, the control reports where it is.
  f.cmdOK.widget()->move(20, 30);
  EXPECT_EQ(f.cmdOK.Left(), 300);
  EXPECT_EQ(f.cmdOK.Top(), 450);
  // The screen: offscreen's 800 x 800 pixels.
  EXPECT_EQ(Screen.Width(), 800 * 15);
  EXPECT_EQ(Screen.Height(), 800 * 15);
  // Placing a window from the screen size, as the placement helpers do.
  f.Left = (Screen.Width - f.Width) / 2;
  f.Top = (Screen.Height - f.Height - 375) / 2;
  EXPECT_EQ(f.Left(), (12000 - 4500) / 2);
  EXPECT_EQ(f.Top(), (12000.0 - 3000 - 375) / 2);
}

TEST_F(FormsLifecycle, MousePointerOnWindowAndScreen) {
  frmProbe f;
  f.MousePointer = vbHourglass;
  EXPECT_EQ(f.window()->cursor().shape(), Qt::WaitCursor);
  f.MousePointer = vbDefault;
  EXPECT_EQ(f.window()->cursor().shape(), Qt::ArrowCursor);
  Screen.MousePointer = vbHourglass;
  Screen.MousePointer = vbHourglass;
  ASSERT_NE(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
  Screen.MousePointer = vbDefault;  // one reset is enough, however often it was set
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(FormsLifecycle, DisabledWindowTakesNoClicks) {
  frmProbe f;
  int clicks = 0;
  f.cmdUnload.Click = [&] { ++clicks; };
  ASSERT_TRUE(ShowActive(f));
  f.Enabled = false;
  QTest::mouseClick(f.cmdUnload.widget(), Qt::LeftButton);
  EXPECT_EQ(clicks, 0);
  f.Enabled = true;
  QTest::mouseClick(f.cmdUnload.widget(), Qt::LeftButton);
  EXPECT_EQ(clicks, 1);
}

}  // namespace
