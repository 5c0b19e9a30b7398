// A whole header filled from the keyboard alone: typed values, Enter to move
// on, F7 for a frequent supplier, F8 for the pickers, and Enter in the remark
// to the first item line.
#include "dialogs/frmFgDate.h"
#include "header_testing.h"

namespace {

class HeaderKeyboard : public HeaderTest {
 protected:
  // Types text into the focused box, one key event per character (with its
  // text, so that Chinese goes in as well).
  static void type(fmBVR640& w, const QString& text) {
    for (const QChar ch : text) {
      const Qt::Key key = ch.isDigit() ? Qt::Key(Qt::Key_0 + ch.digitValue())
                          : (ch.toUpper() >= u'A' && ch.toUpper() <= u'Z')
                              ? Qt::Key(Qt::Key_A + (ch.toUpper().unicode() - u'A'))
                              : Qt::Key_unknown;
      PressKey(w, key, {}, QString(ch));
    }
  }
  static void enter(fmBVR640& w) {
    PressKey(w, Qt::Key_Return);
    QCoreApplication::processEvents();
  }
  // The next picker or calendar is answered by keys: Down n times, then Enter.
  void answerByKeys(const char* window, int downs, Qt::Key move = Qt::Key_Down) {
    driver.OnForm(window, [downs, move](Form& f) {
      for (int i = 0; i < downs; ++i) PressKey(f, move);
      PressKey(f, Qt::Key_Return);
    });
  }
};
BVR_ENGINES(HeaderKeyboard);

TEST_P(HeaderKeyboard, FillsTheWholeHeaderFromTheFirstFieldToTheFirstLine) {
  db->exec("INSERT INTO xxCode (CodeType, Code, Dscp) VALUES ('SlipType', 'Z', '贈品')");
  fmBVR640& w = window();
  frequent(w, {"S02", "S01"});
  ASSERT_EQ(w.ActiveControl(), &w.cmdAddnew);
  enter(w);  // the add button has the focus
  ASSERT_EQ(fmBVR640Probe::mode(w), "ADDNEWMODE");
  ASSERT_EQ(w.ActiveControl(), &w.txtSInDate);

  type(w, "20240314");  // replaces today's date, which entry selected
  enter(w);
  EXPECT_EQ(w.ActiveControl(), &w.txtSuppNo);  // past the document number
  PressKey(w, Qt::Key_F7);                     // the frequent supplier above
  enter(w);
  EXPECT_EQ(w.ActiveControl(), &w.txtSlipType);
  answerByKeys("frmCode", 1);
  PressKey(w, Qt::Key_F8);
  enter(w);
  EXPECT_EQ(w.ActiveControl(), &w.txtDeptNo);
  answerByKeys("frmCode", 1);
  PressKey(w, Qt::Key_F8);
  enter(w);
  EXPECT_EQ(w.ActiveControl(), &w.txtIsuDate);
  type(w, "20240320");
  enter(w);
  EXPECT_EQ(w.ActiveControl(), &w.txtSpoDate);
  answerByKeys("frmFgDate", 1, Qt::Key_Right);
  PressKey(w, Qt::Key_F8);
  enter(w);
  EXPECT_EQ(w.ActiveControl(), &w.txtPaid);
  type(w, "01");
  enter(w);
  EXPECT_EQ(w.ActiveControl(), &w.txtSlipDate);
  type(w, "20240310");
  enter(w);
  type(w, "20240311");
  enter(w);
  type(w, "20240331");
  enter(w);
  EXPECT_EQ(w.ActiveControl(), &w.txtTaxRate);
  type(w, "0.05");
  enter(w);
  type(w, "AB12345678");
  enter(w);
  EXPECT_EQ(w.ActiveControl(), &w.txtRemark);
  // Up goes back a field and Down comes again.
  PressKey(w, Qt::Key_Up);
  QCoreApplication::processEvents();
  EXPECT_EQ(w.ActiveControl(), &w.txtInvNo);
  PressKey(w, Qt::Key_Down);
  QCoreApplication::processEvents();
  EXPECT_EQ(w.ActiveControl(), &w.txtRemark);
  type(w, "急件 下午到");
  enter(w);

  EXPECT_EQ(w.ActiveControl(), &w.fgItem);
  EXPECT_EQ(w.fgItem.Rows(), 2);
  const std::pair<TextBox*, QString> expected[] = {
      {&w.txtSInDate, "2024/03/14"}, {&w.txtSuppNo, "S02"},       {&w.txtSuppName, "新鮮蔬果行"},
      {&w.txtSlipType, "Z"},         {&w.txtSlipTypeName, "贈品"}, {&w.txtDeptNo, "A01001"},
      {&w.txtDeptName, "總店001"},   {&w.txtIsuDate, "2024/03/20"}, {&w.txtSpoDate, "2024/03/16"},
      {&w.txtPaid, "01"},            {&w.txtSlipDate, "2024/03/10"}, {&w.txtSendDate, "2024/03/11"},
      {&w.txtPayDate, "2024/03/31"}, {&w.txtTaxRate, "0.05"},      {&w.txtInvNo, "AB12345678"},
      {&w.txtRemark, "急件 下午到"},
  };
  for (const auto& [box, text] : expected) EXPECT_EQ(box->Text(), text) << qPrintable(box->Name());
  EXPECT_EQ(G.gvSlipType, "Z");
  EXPECT_EQ(w.txtSInDate.BackColor(), 0xC0E0FF);  // not today, told by the need date's check
  EXPECT_TRUE(prompts.boxes().isEmpty());
  EXPECT_EQ(w.elaMsg.Caption(), "");
  EXPECT_EQ(driver.Opened(), QStringList({"frmCode", "frmCode", "frmFgDate"}));
}

}  // namespace
