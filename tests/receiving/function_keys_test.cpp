// One key press, one command: the window's keys with real message boxes and
// pickers, which take the activation away while they are up (the recording
// prompter shows no window and so cannot show a key run twice).
#include "foundation/gridbind.h"
#include "platform/forms_prompter.h"
#include "receiving_testing.h"

namespace {

class FunctionKeys : public ReceivingTest {
 protected:
  void SetUp() override {
    ReceivingTest::SetUp();
    clock.set(QDateTime(QDate(2024, 3, 15), QTime(9, 0)));
    setPrompter(&real);
  }
  void TearDown() override {
    setPrompter(&prompts);
    ReceivingTest::TearDown();
  }
  // The next number the company's counter hands out.
  int counter() { return db->scalar("SELECT COALESCE(MAX(NoNext), 1) FROM xxNO WHERE NoCode = 'A01'").toInt(); }

  // A new document with a line and no supplier.
  fmBVR640& withoutSupplier() {
    fmBVR640& w = window();
    Press(w.cmdAddnew);
    w.txtSInDate.Text = "2024/03/15";
    w.txtDeptNo.Text = "A01001";
    w.txtTaxRate.Text = "0.05";
    FGAddItem(w.fgItem, 1);
    for (auto [col, text] : {std::pair{3, "M001"}, {7, "5"}, {8, "25"}, {9, "125"}, {10, "Y"}})
      w.fgItem.TextMatrix(1, col) = text;
    return w;
  }

  QtPrompter real;
};
BVR_ENGINES(FunctionKeys);

TEST_P(FunctionKeys, EachKeyRunsItsCommandOnce) {
  struct Case {
    const char* name;
    Qt::Key key;
    std::function<Control&(fmBVR640&)> place;
    QString opens;  // the window the command opens once; "" for a message box
  };
  const Case cases[] = {
      {"F2 in the remark", Qt::Key_F2, [](fmBVR640& w) -> Control& { return w.txtRemark; }, ""},
      {"F2 in a header box", Qt::Key_F2, [](fmBVR640& w) -> Control& { return w.txtInvNo; }, ""},
      {"F2 in the item grid", Qt::Key_F2, [](fmBVR640& w) -> Control& { return w.fgItem; }, ""},
      {"F2 in an item cell being typed in", Qt::Key_F2,
       [](fmBVR640& w) -> Control& {
         w.fgItem.SetFocus();
         w.fgItem.Row = 1;
         w.fgItem.Col = 7;
         w.fgItem.EditCell();
         return w.fgItem;
       },
       ""},
      {"F8 in the department", Qt::Key_F8, [](fmBVR640& w) -> Control& { return w.txtDeptNo; }, "frmCode"},
      {"F8 in the supplier", Qt::Key_F8, [](fmBVR640& w) -> Control& { return w.txtSuppNo; }, "frmCode"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fmBVR640& w = withoutSupplier();
    Control& place = c.place(w);
    if (!w.fgItem.editing()) place.SetFocus();
    Activate(w);
    const int before = counter();
    {
      ModalDriver driver;
      if (c.opens.isEmpty()) {
        driver.OnDialog([](QDialog& d) {
          EXPECT_TRUE(DialogButtonTexts(d).contains("確定"));
          ClickDialogButton(d, "確定");
        });
      } else {
        driver.OnForm(c.opens, [](Form& f) { PressKey(f, Qt::Key_Escape); });
      }
      QTest::keyClick(QApplication::focusWidget(), c.key);
      QCoreApplication::processEvents();
      EXPECT_EQ(driver.Opened().size(), 1) << qPrintable(driver.Opened().join(","));
    }
    EXPECT_LE(counter() - before, 1);
    EXPECT_EQ(fmBVR640Probe::mode(w), "ADDNEWMODE");
    DestroyDefaultInstances();
  }
}

}  // namespace
