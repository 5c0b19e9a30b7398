// The real receiving window on a virtual display, started as the demo starts
// it: a demo installation, the start-up from end to end, and the window in
// add mode on the demo database.
#include <gtest/gtest.h>

#include <QColor>
#include <QFontDatabase>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include "foundation/globals.h"
#include "platform/forms.h"
#include "platform/system.h"
#include "receiving/fmBVR640.h"
#include "receiving/sub_main.h"
#include "support/screenshot.h"

namespace {

constexpr int kWidth = 1366, kHeight = 768;

int pixelsWhere(const QImage& shot, const QRect& area, const std::function<bool(QColor)>& test) {
  int n = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) n += test(QColor(shot.pixel(x, y)));
  return n;
}

// In the screenshot child: the demo installation started as the demo starts
// it, the window at the size of a screen, in add mode, grabbed as name.
void ShowTheDemoInAddMode(const QSize& screen, const QString& name) {
  ASSERT_FALSE(QFontDatabase::families(QFontDatabase::TraditionalChinese).isEmpty()) << "no Chinese font";
  QTemporaryDir install;
  QProcess setup;
  setup.start(QStringLiteral(BVR_BINARY_DIR "/BVR640_setup_demo"), {install.path()});
  ASSERT_TRUE(setup.waitForFinished(60000));
  ASSERT_EQ(setup.exitCode(), 0) << setup.readAllStandardError().constData();
  // The instance lock of this start stays private to it.
  qputenv("XDG_RUNTIME_DIR", install.path().toLocal8Bit());
  sys::SetAppPath(install.path() + QStringLiteral("/BIN"));
  sys::SetExeName(QStringLiteral("BVR640"));
  SetEndProgramHook([] {});
  ASSERT_TRUE(sub_Main());
  fmBVR640& w = *G.gMainForm;
  EXPECT_EQ(G.gsUserID, "U001");
  // The size of a small laptop screen; without a window manager nothing maximises.
  w.WindowState = vbNormal;
  w.Move(0, 0, screen.width() * 15.0, screen.height() * 15.0);
  w.cmdAddnew_Click();
  ASSERT_TRUE(screenshot::Grab(w.window(), name));
  DestroyDefaultInstances();
  ResetProgramSettings();  // the connections close before the program's end
  SetEndProgramHook(nullptr);
}

TEST(ReceivingScreenshot, TheWindowOnTheDemoDatabase) {
  if (screenshot::InChild()) return ShowTheDemoInAddMode(QSize(kWidth, kHeight), QStringLiteral("receiving_window"));
  if (!screenshot::Available()) GTEST_SKIP() << "no virtual display (BVR_TEST_DISPLAY)";
  const QImage shot = screenshot::RunInChild(QStringLiteral("receiving_window"), QSize(kWidth, kHeight));
  if (shot.isNull()) return;
  // The dark blue head bar across the top, with its white title.
  EXPECT_EQ(QColor(shot.pixel(kWidth / 2, 4)), QColor(0, 51, 102));
  const int white = pixelsWhere(shot, QRect(60, 2, 260, 34), [](QColor c) { return c.lightness() > 200; });
  EXPECT_GT(white, 60);
  // Dark strokes of the captions: the command bar, the tabs and the header labels.
  const auto dark = [](QColor c) { return c.lightness() < 90; };
  EXPECT_GT(pixelsWhere(shot, QRect(10, 330, 110, 120), dark), 100);
  EXPECT_GT(pixelsWhere(shot, QRect(140, 40, 500, 60), dark), 100);
  // The yellow of boxes open for typing in add mode.
  const int yellow = pixelsWhere(shot, QRect(140, 60, 900, 160),
                                 [](QColor c) { return c.red() > 240 && c.green() > 240 && c.blue() > 180 && c.blue() < 205; });
  EXPECT_GT(yellow, 500);
}

// The smallest screen the window is drawn for: the header two fields a row,
// nothing covering anything (the geometry is checked by the layout test).
TEST(ReceivingScreenshot, TheWindowOnASmallScreen) {
  const QSize small(1024, 768);
  if (screenshot::InChild()) return ShowTheDemoInAddMode(small, QStringLiteral("receiving_window_1024x768"));
  if (!screenshot::Available()) GTEST_SKIP() << "no virtual display (BVR_TEST_DISPLAY)";
  const QImage shot = screenshot::RunInChild(QStringLiteral("receiving_window_1024x768"), small);
  if (shot.isNull()) return;
  EXPECT_EQ(QColor(shot.pixel(small.width() / 2, 4)), QColor(0, 51, 102));
}

}  // namespace
