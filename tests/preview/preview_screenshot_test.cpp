// The preview window on a real display: the button bar, and the page with its
// Chinese text painted in the page printer's area.
#include <QColor>
#include <QImage>

#include "preview/frmVSPBlank.h"
#include "preview/preview_testing.h"
#include "support/screenshot.h"

namespace {

class PreviewScreenshot : public PreviewTest {};

TEST_F(PreviewScreenshot, PageOnTheScreen) {
  if (screenshot::InChild()) {
    auto& frm = DefaultInstance<frmVSPBlank>();
    frm.Load();
    frm.WindowState = vbNormal;
    // Away from the other screenshot tests' windows, which may be up at the same time.
    frm.Move(13500, 4500, 9000, 7500);
    frm.vsp->setFontName("標楷體");
    frm.vsp->setFontSize(48);
    frm.vsp->setTextAlign(7);
    frm.vsp->StartDoc();
    frm.vsp->Paragraph("採購訂貨單");
    frm.vsp->EndDoc();
    frm.Show();
    ASSERT_TRUE(screenshot::Grab(frm.window(), "preview_window"));
    return;
  }
  if (!screenshot::Available()) GTEST_SKIP() << "no virtual display (BVR_TEST_DISPLAY)";
  const QImage shot = screenshot::RunInChild("preview_window", QSize(600, 500));
  if (shot.isNull()) return;
  // The paper is white in the middle of the page printer's area, and the
  // title near its top left dark strokes on it.
  EXPECT_EQ(QColor(shot.pixel(300, 300)), QColor(Qt::white));
  int dark = 0;
  for (int y = 60; y < 160; ++y)
    for (int x = 150; x < 450; ++x) dark += qGray(shot.pixel(x, y)) < 100;
  EXPECT_GT(dark, 100);
  // Grey around the paper; the button bar and its buttons are grey too.
  EXPECT_EQ(QColor(shot.pixel(40, 300)), QColor(0x80, 0x80, 0x80));
  EXPECT_GT(qGray(shot.pixel(20, 20)), 150);
  EXPECT_GT(qGray(shot.pixel(130, 4)), 150);
}

}  // namespace
