// BVR380, the material window on its own, started as the demo starts it: a
// demo installation laid out by the demo set-up, the start-up from end to
// end, then the user's work on the demo materials; and a second start
// without the main menu, refused.
#include <QProcess>

#include "dialogs/dialogs_testing.h"
#include "foundation/globals.h"
#include "foundation/window_helpers.h"
#include "material/fmBVR380.h"
#include "material/material_testing.h"
#include "material/fmFixBuyPrice.h"
#include "material/sub_main.h"
#include "platform/settings.h"
#include "platform/system.h"
#include "storage/fmQuery.h"
#include "support/forms_testing.h"
#include "support/modal_driver.h"
#include "support/workstation_fixture.h"

namespace {

const QString kProgram = QStringLiteral("BVR380");

class MaterialProgram : public WorkstationTest {
 protected:
  void SetUp() override {
    WorkstationTest::SetUp();
    QProcess setup;
    setup.start(QStringLiteral(BVR_BINARY_DIR "/BVR640_setup_demo"), {program.root()});
    ASSERT_TRUE(setup.waitForFinished(60000));
    ASSERT_EQ(setup.exitCode(), 0) << setup.readAllStandardError().constData();
    sys::SetExeName(kProgram);
    // The instance lock of these starts stays private to the test.
    runtimeDir = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", program.root().toLocal8Bit());
    ResetProgramEnded();
    SetEndProgramHook([this] { ++programEnds; });
  }
  void TearDown() override {
    Form::SetModalHook(nullptr);
    DestroyDefaultInstances();
    SetEndProgramHook(nullptr);
    ResetProgramEnded();
    sys::ReleaseInstanceLock(kProgram);
    qputenv("XDG_RUNTIME_DIR", runtimeDir);
    Screen.MousePointer = vbDefault;
    WorkstationTest::TearDown();
  }
  static fmBVR380& window() { return DefaultInstance<fmBVR380>(); }
  // The query window confirmed without conditions: every material.
  static void queryAll(Control& button) {
    ModalDriver driver;
    driver.OnForm("fmQuery", [](Form& q) {
      ClearInputs(q);
      static_cast<fmQuery&>(q).cmdOK.PerformClick();
    });
    ClickOn(button);
  }

  QByteArray runtimeDir;
  int programEnds = 0;
};

TEST_F(MaterialProgram, StartsOnTheDemoDatabaseWithTheMaterialWindowOnItsOwn) {
  ASSERT_TRUE(sub_Main_BVR380()) << qPrintable(prompts.boxPrompts().join("\n"));
  EXPECT_TRUE(prompts.boxes().isEmpty()) << qPrintable(prompts.boxPrompts().join("\n"));
  fmBVR380& f = window();
  ASSERT_TRUE(QTest::qWaitForWindowActive(f.window(), 2000));
  EXPECT_FALSE(f.mbDialog);
  EXPECT_FALSE(f.ShownModally());
  EXPECT_EQ(f.mvMode, "INITMODE");
  EXPECT_EQ(G.gMainForm, nullptr);  // no receiving window behind it
  EXPECT_EQ(G.gsUserID, "U001");
  EXPECT_EQ(f.lblStatus.Caption(), "U001");
  EXPECT_EQ(f.lblHead(0).Caption(), kProgram);
  EXPECT_EQ(G.gsLogFile, program.bin() + "/../LOG/BVR380.LOG");
  EXPECT_EQ(GetSetting("SYS", "QM", "UserID", "unset"), "");  // the hand-over is taken
  for (CommandButton* b : {&f.cmdAddnew, &f.cmdQuery, &f.cmdUpdate, &f.cmdDelete, &f.cmdPrint, &f.cmdBrowse})
    EXPECT_EQ(b->Enabled(), b == &f.cmdAddnew || b == &f.cmdQuery) << b->Name().toStdString();

  // The query lists every demo material and shows the first; browse shows another.
  queryAll(f.cmdQuery);
  EXPECT_EQ(f.mvMode, "BROWSEMODE");
  EXPECT_GT(CountVUR(), 50);
  EXPECT_EQ(f.fgList.Rows() - 1, CountVUR());
  EXPECT_EQ(f.txtVURNo.Text(), "C0001");
  ClickOn(f.cmdNext);
  ClickOn(f.cmdBrowse);
  EXPECT_EQ(f.tabPage.CurrTab(), 0);
  EXPECT_EQ(f.txtVURNo.Text(), "C0002");
  EXPECT_EQ(f.txtVURName.Text(), "早餐三明治組");

  // The buy-price window opens from it and lists the same materials.
  ModalDriver driver;
  driver.OnForm("fmFixBuyPrice", [&](Form& w) {
    auto& prices = static_cast<fmFixBuyPrice&>(w);
    EXPECT_EQ(prices.lblHead(0).Caption(), kProgram);
    queryAll(prices.cmdQry);
    EXPECT_EQ(prices.fgList.Rows() - 1, CountVUR());
    ClickOn(prices.cmdExit);
  });
  ClickOn(f.cmdFixBuyPrice);
  EXPECT_EQ(driver.Opened(), QStringList({"fmFixBuyPrice"}));
  EXPECT_TRUE(prompts.boxes().isEmpty()) << qPrintable(prompts.boxPrompts().join("\n"));

  // Closing the window ends the program once the user says yes.
  EXPECT_EQ(programEnds, 0);
  prompts.answerBox(vbYes);
  CloseBox(f);
  EXPECT_EQ(prompts.boxPrompts(), QStringList({"確定要離開嗎?"}));
  EXPECT_EQ(programEnds, 1);
}

TEST_F(MaterialProgram, ASecondStartWithoutTheMainMenuIsRefused) {
  ASSERT_TRUE(sub_Main_BVR380()) << qPrintable(prompts.boxPrompts().join("\n"));
  DestroyDefaultInstances();
  ResetProgramSettings();
  sys::ReleaseInstanceLock(kProgram);

  EXPECT_FALSE(sub_Main_BVR380());
  EXPECT_EQ(programEnds, 1);
  ASSERT_EQ(prompts.boxes().size(), 2) << qPrintable(prompts.boxPrompts().join("\n"));
  EXPECT_TRUE(prompts.boxes()[0].prompt.startsWith("無法連線到主選單資料庫。\r\n"));
  EXPECT_EQ(prompts.boxes()[1].prompt, prompts.boxes()[0].prompt + "\r\n程式停止執行。");
  EXPECT_EQ(prompts.boxes()[1].buttons, vbCritical);
  EXPECT_FALSE(window().IsLoaded());
}

}  // namespace
