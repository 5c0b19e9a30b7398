/*
 * Exercises a scripted replacement for interactive dialogs. While a ScriptedPrompter is in scope,
 * prompter() returns it, so MsgBox and the calls made through prompter() reach it instead of a
 * user. Answers are queued beforehand by kind of dialog and used up in order; an unscripted call
 * falls back to a fixed result. The same object records what was asked, and the tests read those
 * records afterwards.
 */
#include <gtest/gtest.h>

#include "support/scripted_prompter.h"

namespace {

TEST(ScriptedPrompterTest, UnscriptedBoxesAnswerTheirDefaultButton) {
  ScriptedPrompter prompts;
  struct Case {
    int buttons;
    int answer;
  };
  // A button value is a sum of a button set, an optional icon and an optional default position.
  // vbYesNo + vbDefaultButton2 therefore answers with the second of Yes and No, vbNo, while
  // vbYesNo + vbQuestion has no position and answers with the first, vbYes.
  const QList<Case> cases = {
      {vbOKOnly, vbOK},
      {vbOKCancel + vbQuestion, vbOK},
      {vbOKCancel + vbDefaultButton2, vbCancel},
      {vbYesNo + vbQuestion, vbYes},
      {vbYesNo + vbDefaultButton2, vbNo},
      {vbYesNoCancel + vbDefaultButton3, vbCancel},
      {vbAbortRetryIgnore + vbDefaultButton2, vbRetry},
      {vbRetryCancel + vbCritical, vbRetry},
  };
  for (const Case& c : cases) EXPECT_EQ(MsgBox("q", c.buttons), c.answer) << c.buttons;
  EXPECT_EQ(prompts.boxes().size(), cases.size());
}

TEST(ScriptedPrompterTest, ScriptedAnswersComeInOrderAndEverythingIsRecorded) {
  ScriptedPrompter prompts;
  prompts.answerBox(vbNo);
  prompts.answerBox(vbCancel);
  prompts.answerInput("typed");
  prompts.cancelInput();
  prompts.answerSaveFile("/tmp/out.txt");
  prompts.answerPrint([](PrintDialogRequest& r) {
    r.copies = 3;
    return true;
  });

  EXPECT_EQ(MsgBox("first", vbYesNo + vbQuestion, "T"), vbNo);
  EXPECT_EQ(MsgBox("second", vbOKCancel), vbCancel);
  EXPECT_EQ(MsgBox("third", vbYesNo), vbYes);  // script used up: default button
  ASSERT_EQ(prompts.boxes().size(), 3);
  EXPECT_EQ(prompts.boxes()[0].title, "T");
  EXPECT_EQ(prompts.boxes()[0].buttons, vbYesNo + vbQuestion);
  EXPECT_EQ(prompts.boxes()[1].title, "BVR640");  // the program's title by default
  EXPECT_EQ(prompts.boxPrompts(), (QStringList{"first", "second", "third"}));

  QString value = "proposed";
  EXPECT_TRUE(prompter().InputBox("p", "t", value));
  EXPECT_EQ(value, "typed");
  // A cancelled input must leave the caller's string untouched, so it gets a new value that
  // differs from the earlier answer.
  value = "kept";
  EXPECT_FALSE(prompter().InputBox("p", "t", value));
  EXPECT_EQ(value, "kept");
  EXPECT_TRUE(prompter().InputBox("p", "t", value));  // unscripted: confirmed as proposed
  EXPECT_EQ(value, "kept");
  EXPECT_EQ(prompts.inputs().size(), 3);

  FileDialogRequest req;
  req.initDir = "/data";
  EXPECT_EQ(prompter().GetSaveFileName(req), "/tmp/out.txt");
  EXPECT_EQ(prompter().GetOpenFileName(req), "");  // unscripted: cancelled
  EXPECT_EQ(prompter().BrowseFolder("pick", "/start"), "");
  // Save, open and folder dialogs share one list in call order, so index 2 is the BrowseFolder
  // call, with its start folder recorded as initDir.
  ASSERT_EQ(prompts.fileDialogs().size(), 3);
  EXPECT_EQ(prompts.fileDialogs()[2].kind, ScriptedPrompter::DialogKind::Folder);
  EXPECT_EQ(prompts.fileDialogs()[2].request.initDir, "/start");

  PrintDialogRequest pr;
  EXPECT_TRUE(prompter().PrintDialog(pr));
  EXPECT_EQ(pr.copies, 3);

  prompter().Beep();
  prompter().Beep();
  prompter().Pause(200);
  EXPECT_EQ(prompts.beeps(), 2);
  EXPECT_EQ(prompts.pauses(), QList<int>{200});
  EXPECT_EQ(prompts.unusedAnswers(), 0);
}

TEST(ScriptedPrompterTest, GoesAwayWithItsScope) {
  {
    ScriptedPrompter prompts;
    EXPECT_EQ(&prompter(), &prompts);
  }
  // The pointer cast gives null when the current prompter is of another type, so this fails if the
  // scripted one stays installed after its destruction.
  EXPECT_EQ(dynamic_cast<ScriptedPrompter*>(&prompter()), nullptr);
}

}  // namespace
