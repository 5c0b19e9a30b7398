// The date picker and the code picker on a real display, with their
// Traditional Chinese captions, headers and rows.
#include <QColor>
#include <QImage>

#include "dialogs/frmCode.h"
#include "dialogs/frmFgDate.h"
#include "dialogs_testing.h"
#include "support/screenshot.h"

namespace {

class DialogsScreenshot : public DialogTest {};

// Pixels of a rectangle of the picture that pass the test.
template <class Test>
int Count(const QImage& shot, const QRect& area, Test test) {
  int n = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) n += test(QColor(shot.pixel(x, y)));
  return n;
}

TEST_F(DialogsScreenshot, DatePicker) {
  if (screenshot::InChild()) {
    auto& f = DefaultInstance<frmFgDate>();
    f.DoCalendar(QDate(2024, 5, 3));
    f.Move(300, 300);
    f.Show();
    ASSERT_TRUE(screenshot::Grab(f.window(), "date_picker"));
    return;
  }
  if (!screenshot::Available()) GTEST_SKIP() << "no virtual display (BVR_TEST_DISPLAY)";
  const QImage shot = screenshot::RunInChild("date_picker", QSize(470, 343));
  if (shot.isNull()) return;
  // The window's blue, the yellow month title, the weekday names and days.
  EXPECT_EQ(QColor(shot.pixel(2, 2)), QColor(0, 0, 128));
  const auto yellow = [](const QColor& c) { return c.red() > 200 && c.green() > 200 && c.blue() < 100; };
  EXPECT_GT(Count(shot, QRect(45, 6, 182, 31), yellow), 40);
  const auto dark = [](const QColor& c) { return qGray(c.rgb()) < 100; };
  EXPECT_GT(Count(shot, QRect(4, 45, 460, 18), dark), 40);   // 週日 ... 週六
  EXPECT_GT(Count(shot, QRect(4, 70, 460, 250), dark), 100);  // the days
}

TEST_F(DialogsScreenshot, CodePicker) {
  if (screenshot::InChild()) {
    auto db = testdb::Create(testdb::Engine::SQLite);
    ASSERT_TRUE(ConnectADO(db->connectionString, G.gConn));
    SetDBType();
    frmCaller caller;
    bool grabbed = false;
    Form::SetModalHook([&](Form& w) {
      w.Move(300, 300);
      grabbed = screenshot::Grab(w.window(), "code_picker");
      w.Hide();
    });
    DefaultInstance<frmCode>().ShowPick(
        "SELECT Code, Dscp FROM xxCode WHERE CodeType IN ('LTYPE', 'PaidMode', 'VURTAX') ORDER BY Code",
        caller.txtCode, &caller.txtName);
    Form::SetModalHook(nullptr);
    ASSERT_TRUE(grabbed);
    return;
  }
  if (!screenshot::Available()) GTEST_SKIP() << "no virtual display (BVR_TEST_DISPLAY)";
  const QImage shot = screenshot::RunInChild("code_picker", QSize(565, 517));
  if (shot.isNull()) return;
  const auto dark = [](const QColor& c) { return qGray(c.rgb()) < 100; };
  EXPECT_GT(Count(shot, QRect(6, 9, 200, 20), dark), 30);    // 代碼 說明
  EXPECT_GT(Count(shot, QRect(6, 32, 200, 90), dark), 100);  // 蔬菜, 乾貨, 月結, 應稅...
  // Below the rows the list is empty.
  EXPECT_LT(Count(shot, QRect(20, 300, 400, 150), dark), 5);
}

}  // namespace
