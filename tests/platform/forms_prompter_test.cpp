// The real Prompter over Qt dialogs: the buttons, icons and default button of
// each message box kind, input boxes, file, folder and print dialogs, Qt's own
// dialog texts in Chinese, the pause.
#include <QAbstractButton>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>

#include "platform/forms_prompter.h"
#include "support/forms_testing.h"
#include "support/modal_driver.h"

namespace {

// The dialogs are modal, so a call to the prompter returns only after its dialog has closed. Each
// test therefore hands the driver a handler first and makes the call second; the handler runs
// while the dialog is open and has to see it closed.
class FormsPrompter : public FormsTest {
 protected:
  QtPrompter prompter;
  ModalDriver driver;
};

// Runs one table of cases through MsgBox. Each number adds up a button set, an icon and a default
// button: vbYesNo + vbQuestion + vbDefaultButton2 is 4 + 32 + 256 = 292, which must give two
// buttons, the question icon and 否 as default.
TEST_F(FormsPrompter, MessageBoxKinds) {
  struct Case {
    int buttons;
    QStringList texts;
    QMessageBox::Icon icon;
    QString defaultText;
    // Several rows click a button other than the default, so the answer must come from the click.
    QString click;
    int answer;
  };
  const Case cases[] = {
      {vbOKOnly + vbCritical, {"確定"}, QMessageBox::Critical, "確定", "確定", vbOK},
      {vbOKOnly, {"確定"}, QMessageBox::NoIcon, "確定", "確定", vbOK},
      {vbOKOnly + vbQuestion, {"確定"}, QMessageBox::Question, "確定", "確定", vbOK},
      {vbOKCancel + vbExclamation, {"確定", "取消"}, QMessageBox::Warning, "確定", "取消", vbCancel},
      {vbYesNo + vbQuestion + vbDefaultButton2, {"是", "否"}, QMessageBox::Question, "否", "是", vbYes},
      {vbYesNo + vbInformation, {"是", "否"}, QMessageBox::Information, "是", "否", vbNo},
      {vbYesNoCancel + vbDefaultButton3, {"是", "否", "取消"}, QMessageBox::NoIcon, "取消", "否", vbNo},
      {vbAbortRetryIgnore, {"中止", "重試", "略過"}, QMessageBox::NoIcon, "中止", "略過", vbIgnore},
      {vbRetryCancel + vbCritical, {"重試", "取消"}, QMessageBox::Critical, "重試", "重試", vbRetry},
  };
  for (const Case& c : cases) {
    driver.OnDialog([&](QDialog& d) {
      auto& box = static_cast<QMessageBox&>(d);
      EXPECT_EQ(box.windowTitle(), "BVR640");
      // The prompt is passed with "\r\n" and must arrive with a plain "\n".
      EXPECT_EQ(box.text(), "第一行\n第二行");
      EXPECT_EQ(box.icon(), c.icon);
      QStringList texts = DialogButtonTexts(box);
      QStringList expected = c.texts;
      // The order of the buttons depends on the platform's style, so both lists are sorted and
      // only the set is compared.
      texts.sort();
      expected.sort();
      EXPECT_EQ(texts, expected);
      // The next line uses the pointer, so a missing default button has to end the handler here.
      ASSERT_NE(box.defaultButton(), nullptr);
      EXPECT_EQ(box.defaultButton()->text(), c.defaultText);
      ClickDialogButton(box, c.click);
    });
    EXPECT_EQ(prompter.MsgBox("第一行\r\n第二行", c.buttons, "BVR640"), c.answer) << c.buttons;
  }
}

TEST_F(FormsPrompter, ASmallBoxLeavesItsTitleRoomBesideTheTitleBarButtons) {
  // The message is the same short one for both titles, so only the title can make the second box
  // wider.
  for (const QString& title : {QString("BVR640"), QString("BVR640 進貨作業 - 確認存檔")}) {
    int width = 0, titleWidth = 0;
    driver.OnDialog([&](QDialog& d) {
      width = d.width();
      // Bold text is usually the wider one, so measuring the title in bold keeps the bound on the
      // strict side.
      QFont bold = d.font();
      bold.setBold(true);
      titleWidth = QFontMetrics(bold).horizontalAdvance(d.windowTitle());
      ClickDialogButton(d, "確定");
    });
    prompter.MsgBox("需輸入廠商代號", vbCritical, title);
    // An icon and four buttons of a title bar take up to 160 pixels.
    EXPECT_GE(width, titleWidth + 160) << qPrintable(title);
  }
}

TEST_F(FormsPrompter, EscapeAnswersCancelButNeverYes) {
  driver.OnDialog([](QDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); });
  EXPECT_EQ(prompter.MsgBox("?", vbOKCancel, "t"), vbCancel);
  // With OK as the sole button, Esc counts as that button.
  driver.OnDialog([](QDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); });
  EXPECT_EQ(prompter.MsgBox("!", vbOKOnly, "t"), vbOK);
  // A Yes/No box ignores Esc: it waits for an answer.
  driver.OnDialog([](QDialog& d) {
    QTest::keyClick(&d, Qt::Key_Escape);
    // Still visible after Esc means the key was swallowed, so the handler has to press a button
    // itself or MsgBox would go on waiting.
    EXPECT_TRUE(d.isVisible());
    ClickDialogButton(d, "否");
  });
  EXPECT_EQ(prompter.MsgBox("確定要離開嗎?", vbYesNo + vbInformation, "t"), vbNo);
  // Closed by code without an answer, it is a No.
  driver.OnDialog([](QDialog& d) { d.done(0); });
  EXPECT_EQ(prompter.MsgBox("確定要離開嗎?", vbYesNo, "t"), vbNo);
}

TEST_F(FormsPrompter, InputBox) {
  driver.OnDialog([](QDialog& d) {
    auto& input = static_cast<QInputDialog&>(d);
    EXPECT_EQ(input.labelText(), "請輸入數量");
    EXPECT_EQ(input.textValue(), "3");
    EXPECT_EQ(input.okButtonText(), "確定");
    EXPECT_EQ(input.cancelButtonText(), "取消");
    input.setTextValue("12");
    input.accept();
  });
  // The string goes both ways: its content is the text offered at first, and an accepted dialog
  // puts the new text in it.
  QString value = "3";
  EXPECT_TRUE(prompter.InputBox("請輸入數量", "數量", value));
  EXPECT_EQ(value, "12");
  driver.OnDialog([](QDialog& d) { d.reject(); });
  EXPECT_FALSE(prompter.InputBox("請輸入數量", "數量", value));
  // After a cancel the string still holds the 12 of the earlier call, so a caller must look at the
  // result and not at the text.
  EXPECT_EQ(value, "12");
}

TEST(FormsFileFilter, PipeFormToQtForm) {
  // The pipe form alternates names and patterns. Semicolons between patterns become spaces, and
  // pairs are joined with ";;". A name without a pattern gives no filter at all.
  EXPECT_EQ(QtFileFilter("Picture|*.bmp;*.jpg"), "Picture (*.bmp *.jpg)");
  EXPECT_EQ(QtFileFilter("文字檔|*.txt|所有檔案|*.*"), "文字檔 (*.txt);;所有檔案 (*.*)");
  EXPECT_EQ(QtFileFilter(""), "");
  EXPECT_EQ(QtFileFilter("no pattern"), "");
}

TEST_F(FormsPrompter, FileDialogsGiveThePathOrNothing) {
  QTemporaryDir dir;
  FileDialogRequest save{"匯出", dir.path(), "out.txt", "文字檔|*.txt|所有檔案|*.*"};
  driver.OnDialog([&](QDialog& d) {
    auto& fd = static_cast<QFileDialog&>(d);
    EXPECT_EQ(fd.windowTitle(), "匯出");
    EXPECT_EQ(fd.acceptMode(), QFileDialog::AcceptSave);
    EXPECT_EQ(fd.nameFilters(), QStringList({"文字檔 (*.txt)", "所有檔案 (*.*)"}));
    // The temporary folder may be reached through a symbolic link, so both sides are resolved
    // before they are compared.
    EXPECT_EQ(QDir(fd.directory()).canonicalPath(), QDir(dir.path()).canonicalPath());
    // accept() is protected in QFileDialog but public in QDialog. The call is virtual, so the file
    // dialog's own version still runs.
    static_cast<QDialog&>(fd).accept();
  });
  EXPECT_EQ(QFileInfo(prompter.GetSaveFileName(save)).fileName(), "out.txt");
  driver.OnDialog([](QDialog& d) { d.reject(); });
  EXPECT_EQ(prompter.GetSaveFileName(save), "");  // a cancel can be told apart

  // Open takes a name that does not exist yet, as typed.
  FileDialogRequest open{"", dir.path(), "", "Picture|*.bmp;*.jpg"};
  driver.OnDialog([&](QDialog& d) {
    auto& fd = static_cast<QFileDialog&>(d);
    EXPECT_EQ(fd.acceptMode(), QFileDialog::AcceptOpen);
    // The line edit is found by the object name it has in Qt's own file dialog; a native dialog
    // would have no such child.
    fd.findChild<QLineEdit*>("fileNameEdit")->setText("new.bmp");  // typed by the user
    static_cast<QDialog&>(fd).accept();
  });
  EXPECT_EQ(QFileInfo(prompter.GetOpenFileName(open)).fileName(), "new.bmp");

  driver.OnDialog([&](QDialog& d) {
    auto& fd = static_cast<QFileDialog&>(d);
    EXPECT_EQ(fd.fileMode(), QFileDialog::Directory);
    EXPECT_EQ(fd.windowTitle(), "選擇目錄");
    // Accepted with nothing picked, the dialog gives the folder it was opened in.
    static_cast<QDialog&>(fd).accept();
  });
  EXPECT_EQ(QDir(prompter.BrowseFolder("選擇目錄", dir.path())).canonicalPath(), QDir(dir.path()).canonicalPath());
  driver.OnDialog([](QDialog& d) { d.reject(); });
  EXPECT_EQ(prompter.BrowseFolder("選擇目錄", dir.path()), "");
}

TEST_F(FormsPrompter, PrintDialogReadsTheRangeBack) {
  PrintDialogRequest request;
  request.minPage = 1;
  request.maxPage = 9;
  // fromPage and toPage go in as the first proposal and come back as the user's choice, while
  // minPage and maxPage are the limits.
  request.fromPage = 1;
  request.toPage = 9;
  driver.OnDialog([](QDialog& d) {
    auto& pd = static_cast<QPrintDialog&>(d);
    EXPECT_EQ(pd.minPage(), 1);
    EXPECT_EQ(pd.maxPage(), 9);
    // The user picks pages 2 to 4.
    pd.findChild<QRadioButton*>("printRange")->setChecked(true);
    // The page numbers count only while the range button is checked; otherwise the dialog stands
    // for all pages.
    pd.findChild<QSpinBox*>("from")->setValue(2);
    pd.findChild<QSpinBox*>("to")->setValue(4);
    pd.accept();
  });
  EXPECT_TRUE(prompter.PrintDialog(request));
  EXPECT_EQ(request.fromPage, 2);
  EXPECT_EQ(request.toPage, 4);
  driver.OnDialog([](QDialog& d) { d.reject(); });
  EXPECT_FALSE(prompter.PrintDialog(request));
}

TEST_F(FormsPrompter, QtsOwnDialogTextsAreChinese) {
  ASSERT_TRUE(LoadQtTranslations());
  // Latin letters in a title, a button's text (but its "(&P)" shortcut) or tool tip.
  auto english = [](const QDialog& d) {
    QStringList texts{d.windowTitle()};
    for (const QAbstractButton* b : d.findChildren<QAbstractButton*>()) texts << b->text() << b->toolTip();
    for (const QTreeView* v : d.findChildren<QTreeView*>())
      for (int c = 0; c < v->model()->columnCount(); ++c) texts << v->model()->headerData(c, Qt::Horizontal).toString();
    QStringList found;
    // Each text is taken as a copy because remove() changes the string it is called on.
    for (QString t : texts)
      if (t.remove(QRegularExpression("\\(&.\\)")).remove('&').contains(QRegularExpression("[A-Za-z]"))) found << t;
    return found;
  };
  driver.OnDialog([&](QDialog& d) {
    // Comparing with an empty list, and not just testing for emptiness, makes a failure print the
    // offending texts.
    EXPECT_EQ(english(d), QStringList());
    d.reject();
  });
  PrintDialogRequest print;
  prompter.PrintDialog(print);
  QTemporaryDir dir;
  driver.OnDialog([&](QDialog& d) {
    EXPECT_EQ(english(d), QStringList());
    d.reject();
  });
  // The Latin "csv" in the filter's name does no harm: filters are shown in a combo box, which the
  // helper does not read.
  prompter.GetSaveFileName({"", dir.path(), "out.csv", "csv檔案(*.csv)|*.csv|所有檔案|*.*|"});
}

TEST_F(FormsPrompter, PauseKeepsEventsRunning) {
  bool painted = false;
  // Due after 10 of the 80 milliseconds, this timer can fire in time only if Pause runs the event
  // loop instead of just sleeping.
  QTimer::singleShot(10, [&] { painted = true; });
  QElapsedTimer t;
  t.start();
  prompter.Pause(80);
  EXPECT_GE(t.elapsed(), 80);
  EXPECT_TRUE(painted);
  prompter.Beep();
}

}  // namespace

namespace {

// A form that unloads itself from its own timer. The test gives the timer its interval only once
// the box is open.
class frmTimed : public Form {
 public:
  frmTimed() : Form("frmTimed") { Timer1.Timer = [this] { Unload(); }; }
  TimerControl Timer1{this, "Timer1"};
};

TEST_F(FormsPrompter, AMessageBoxOverAWindowThatUnloadsGoesWithIt) {
  frmTimed f;
  ASSERT_TRUE(ShowActive(f));
  // A QPointer turns null when its object is destroyed, so it can still be asked about the box
  // after that.
  QPointer<QDialog> seen;
  driver.OnDialog([&](QDialog& d) {
    seen = &d;
    f.Timer1.Interval = 10;  // the window's timer unloads it while the box is open
    EXPECT_TRUE(QTest::qWaitFor([&] { return !f.IsLoaded(); }, 2000));
    // deleteLater() only posts an event, which a nested loop may leave waiting. Sending it here
    // destroys the box while MsgBox is still on the stack, the hardest moment for it. The
    // reference d must not be used after this.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  });
  EXPECT_EQ(prompter.MsgBox("訊息", vbOKCancel, "t"), vbCancel);  // no answer: the cancel
  EXPECT_TRUE(seen.isNull());
}

}  // namespace
