// Moving through the document list by buttons and keys, the list's own
// events, the browse button's tab switch, the message bar, and leaving the
// program by the close box or the exit command.
#include "receiving_testing.h"

namespace {

class ListEvents : public ReceivingTest {};
BVR_ENGINES(ListEvents);

TEST_P(ListEvents, MovesStopAtTheEndsWithTheirNotices) {
  fmBVR640& w = window();
  fillList(w, 3);
  w.SetBrowseMode();
  struct Step {
    CommandButton* button;
    int row;           // the current row afterwards
    QString notice;    // the message bar afterwards: a notice, or the counter of the document shown
    bool shown;        // the step showed the row's document
  };
  const Step steps[] = {
      {&w.cmdFirst, 1, "已經是第一筆資料了。", false}, {&w.cmdPrevious, 1, "已經是第一筆資料了。", false},
      {&w.cmdNext, 2, "第2/3筆資料", true},           {&w.cmdNext, 3, "第3/3筆資料", true},
      {&w.cmdNext, 3, "已經是最後一筆資料了。", false}, {&w.cmdLast, 3, "已經是最後一筆資料了。", false},
      {&w.cmdPrevious, 2, "第2/3筆資料", true},       {&w.cmdFirst, 1, "第1/3筆資料", true},
      {&w.cmdLast, 3, "第3/3筆資料", true},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(qPrintable(s.button->Name()));
    w.txtSInNo.Text = "";
    Press(*s.button);
    EXPECT_EQ(w.fgList.Row(), s.row);
    EXPECT_EQ(w.elaMsg.Caption(), s.notice);
    EXPECT_EQ(w.txtSInNo.Text(), s.shown ? w.fgList.TextMatrix(s.row, 0) : QString());
  }
  EXPECT_EQ(w.ActiveControl(), &w.fgList);  // the list is in front

  // The keys: Home and End on any page; Page Up and Page Down on the document page only.
  PressKey(w, Qt::Key_Home);
  EXPECT_EQ(w.fgList.Row(), 1);
  w.tabPage.CurrTab = 0;
  w.cmdBrowse.SetFocus();
  PressKey(w, Qt::Key_End);
  EXPECT_EQ(w.fgList.Row(), 3);
  PressKey(w, Qt::Key_PageUp);
  EXPECT_EQ(w.fgList.Row(), 2);
  PressKey(w, Qt::Key_PageDown);
  EXPECT_EQ(w.fgList.Row(), 3);
  w.tabPage.CurrTab = 2;
  PressKey(w, Qt::Key_PageUp);
  EXPECT_EQ(w.fgList.Row(), 3);

  // Without the notices in the message database their names show.
  long long n = 0;
  ASSERT_TRUE(G.gMsgConn->Execute("DELETE FROM Msg WHERE MsgID IN ('RecBOF', 'RecEOF')", n));
  Press(w.cmdNext);
  EXPECT_EQ(w.elaMsg.Caption(), "RecEOF");
  PressKey(w, Qt::Key_Home);
  Press(w.cmdPrevious);
  EXPECT_EQ(w.elaMsg.Caption(), "RecBOF");

  // Outside browse the keys do nothing, and a row change shows nothing.
  Press(w.cmdAddnew);
  PressKey(w, Qt::Key_End);
  PressKey(w, Qt::Key_PageDown);
  w.fgList.Row = 2;
  EXPECT_EQ(w.fgList.Row(), 2);
  EXPECT_EQ(w.txtSInNo.Text(), "");
}

TEST_P(ListEvents, AnEmptyListMovesNowhereAndSaysNothing) {
  fmBVR640& w = window();
  w.SetBrowseMode();
  for (CommandButton* b : {&w.cmdFirst, &w.cmdPrevious, &w.cmdNext, &w.cmdLast}) {
    w.elaMsg.Caption = "x";
    Press(*b);
    EXPECT_EQ(w.elaMsg.Caption(), "") << qPrintable(b->Name());
    EXPECT_EQ(w.fgList.Rows(), 1);
  }
  // Sorting an empty list still shows (nothing): the message bar is emptied.
  w.elaMsg.Caption = "x";
  w.fgList_AfterSort(0, flexSortGenericAscending);
  EXPECT_EQ(w.elaMsg.Caption(), "");
}

TEST_P(ListEvents, SortingSelectsTheFirstDocumentAndShowsIt) {
  fmBVR640& w = window();
  fillList(w, 3);
  w.SetBrowseMode();
  Press(w.cmdLast);
  w.fgList.CaptionSort(1);
  w.fgList.CaptionSort(1);  // descending
  EXPECT_EQ(w.fgList.Row(), 1);
  EXPECT_EQ(w.fgList.TextMatrix(1, 1), "2024/03/03");
  EXPECT_EQ(w.txtSInNo.Text(), "A01A250301-003");
  EXPECT_EQ(w.elaMsg.Caption(), "第1/3筆資料");
}

TEST_P(ListEvents, BrowseButtonDoubleClickAndEnterSwitchThePages) {
  fmBVR640& w = window();
  fillList(w, 2);
  w.SetBrowseMode();
  ASSERT_EQ(w.tabPage.CurrTab(), 1);
  Press(w.cmdBrowse);
  EXPECT_EQ(w.tabPage.CurrTab(), 0);
  EXPECT_EQ(w.ActiveControl(), &w.cmdBrowse);
  Press(w.cmdBrowse);
  EXPECT_EQ(w.tabPage.CurrTab(), 1);
  EXPECT_EQ(w.ActiveControl(), &w.fgList);
  w.tabPage.CurrTab = 3;
  w.cmdBrowse_Click();
  EXPECT_EQ(w.tabPage.CurrTab(), 0);

  // A double click needs the browse button; Enter on the list does not.
  w.tabPage.CurrTab = 1;
  w.fgList.DblClick();
  EXPECT_EQ(w.tabPage.CurrTab(), 0);
  w.SetInitMode();
  w.tabPage.CurrTab = 1;
  w.fgList.DblClick();
  EXPECT_EQ(w.tabPage.CurrTab(), 1);
  int enter = vbKeyReturn;
  w.fgList.KeyPress(enter);
  EXPECT_EQ(w.tabPage.CurrTab(), 0);
  int other = 'a';
  w.fgList.KeyPress(other);
  EXPECT_EQ(w.tabPage.CurrTab(), 0);
}

TEST_P(ListEvents, AClickOnTheMessageBarEmptiesIt) {
  fmBVR640& w = window();
  w.elaMsg.Caption = "已經是最後一筆資料了。";
  ClickOn(w.elaMsg);
  EXPECT_EQ(w.elaMsg.Caption(), "");
}

TEST_P(ListEvents, LeavingAsksAndTheCloseBoxNeverClosesByItself) {
  fmBVR640& w = window();
  w.textKXPrinter.Text = "KX-P1131";
  prompts.answerBox(vbNo);
  CloseBox(w);
  ASSERT_EQ(prompts.boxes().size(), 1);
  EXPECT_EQ(prompts.boxes()[0].prompt, "確定要離開嗎?");
  EXPECT_EQ(prompts.boxes()[0].buttons, vbYesNo + vbInformation);
  EXPECT_EQ(prompts.boxes()[0].title, sys::AppTitle());
  EXPECT_TRUE(Shown(w));
  EXPECT_EQ(programEnds, 0);
  // The printer name is kept even when the user stays.
  EXPECT_EQ(GetSetting("VUR", "BVR640", "KXPrinter"), "KX-P1131");

  w.textKXPrinter.Text = "";
  prompts.answerBox(vbYes);
  Press(w.cmdExit);
  EXPECT_EQ(programEnds, 1);
  EXPECT_EQ(GetSetting("VUR", "BVR640", "KXPrinter", "unset"), "");
}

}  // namespace
