#include <gtest/gtest.h>

#include <QTest>

#include "platform/forms.h"

namespace {

class frmProbe : public Form {
 public:
  frmProbe() : Form("frmProbe") { BVR_ON(cmdOK, Click); }
  TextBox txtA{this, "txtA"};
  CommandButton cmdOK{this, "cmdOK"};
  int loads = 0, activates = 0;
  void Form_Load() override { ++loads; }
  void Form_Activate() override { ++activates; }
  void cmdOK_Click() { Hide(); }

 protected:
  void Design() override {
    Caption = "測試";
    Move(0, 0, 4500, 3000);
    txtA.Move(120, 120, 2000, 315);
    cmdOK.Move(120, 600, 1200, 400);
    cmdOK.Caption = "&O 確定";
  }
};

TEST(FormsLifecycle, Smoke) {
  frmProbe f;
  EXPECT_FALSE(f.IsLoaded());
  f.txtA.Text = "x";
  EXPECT_TRUE(f.IsLoaded());
  EXPECT_EQ(f.loads, 1);
  EXPECT_EQ(f.txtA.Text(), "x");
  Form::SetModalHook([](Form& w) {
    auto& p = static_cast<frmProbe&>(w);
    QTest::mouseClick(p.cmdOK.widget(), Qt::LeftButton);
  });
  f.Show(vbModal);
  Form::SetModalHook(nullptr);
  EXPECT_FALSE(f.Visible);
  EXPECT_EQ(f.activates, 1);
  EXPECT_EQ(f.cmdOK.Left(), 120);
  EXPECT_EQ(f.Width(), 4500);
}

}  // namespace
