// The add-material dialog on a real display: its Chinese captions, the grey
// number box and the yellow boxes open for typing.
#include <QColor>
#include <QImage>

#include "material/fmBVR380.h"
#include "material/material_testing.h"
#include "support/screenshot.h"

namespace {

class MaterialShot : public MaterialWindowTest {};

int pixelsOf(const QImage& image, const QRect& area, const QColor& colour) {
  int n = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) n += QColor(image.pixel(x, y)) == colour;
  return n;
}

TEST_P(MaterialShot, TheDialogOnTheScreen) {
  if (GetParam() != testdb::Engine::SQLite) GTEST_SKIP() << "one picture is enough";
  if (screenshot::InChild()) {
    auto& f = DefaultInstance<fmBVR380>();
    bool grabbed = false;
    Form::SetModalHook([&](Form& shown) {
      shown.WindowState = vbNormal;
      shown.Move(0, 0, 15360, 10950);
      f.txtVURName.Text = "菠菜";
      f.txtUnit.Text = "把";
      f.txtVURDscp.Text = "每把300克";
      grabbed = screenshot::Grab(shown.window(), "material_dialog");
      shown.Hide();
    });
    f.ShowVUR(QStringLiteral("N900"));
    ASSERT_TRUE(grabbed);
    return;
  }
  if (!screenshot::Available()) GTEST_SKIP() << "no virtual display (BVR_TEST_DISPLAY)";
  const QImage shot = screenshot::RunInChild("material_dialog", QSize(1024, 730));
  if (shot.isNull()) return;
  // The field page: boxes open for typing in light yellow, the number box grey.
  const QRect fields(0, 60, 880, 600);
  EXPECT_GT(pixelsOf(shot, fields, QColor(255, 255, 192)), 20000);
  EXPECT_GT(pixelsOf(shot, fields, QColor(0xE0, 0xE0, 0xE0)), 2000);
  // The title strokes in the header.
  int dark = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 240; x < 720; ++x) dark += qGray(shot.pixel(x, y)) < 100;
  EXPECT_GT(dark, 100);
}

BVR_ENGINES(MaterialShot);

}  // namespace
