// The document header on the screens the window runs on: in every mode no
// control covers another, every caption fits, and the codes and names the
// demo's documents hold can be read whole; the header keeps its place when
// the mode changes. (The screenshot test shows it on the smallest screen.)
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>

#include "receiving_testing.h"

namespace {

class HeaderLayout : public ReceivingTest {
 protected:
  // The window at the size of a screen, as it runs maximised there.
  fmBVR640& sized(const QSize& screen) {
    fmBVR640& w = window();
    w.WindowState = vbNormal;
    w.Move(0, 0, screen.width() * 15.0, screen.height() * 15.0);
    QCoreApplication::processEvents();
    return w;
  }
  void enter(fmBVR640& w, const QString& mode) {
    if (mode == "INITMODE") {
      w.SetInitMode();
    } else if (mode == "ADDNEWMODE") {
      w.SetADDNEWMODE();
    } else {
      fillList(w, 1);
      w.SetBrowseMode();
      if (mode == "UPDATEMODE") w.cmdUpdate_Click();
      if (mode == "PRINTCFGMODE") {
        prompts.answerBox(vbYes);  // the columns are to be chosen
        w.cmdPrint_Click();
      }
    }
    ASSERT_EQ(fmBVR640Probe::mode(w), mode);
    w.tabPage.CurrTab = 0;  // the header is looked at on its page in every mode
    QCoreApplication::processEvents();
  }
  // The longest texts the demo's documents put in the boxes.
  static void longestTexts(fmBVR640& w) {
    const std::pair<TextBox*, const char*> texts[] = {
        {&w.txtSInDate, "2026/12/28"},  {&w.txtSInNo, "A01A261228-015"}, {&w.txtSuppNo, "S01"},
        {&w.txtSuppName, "新鮮蔬果有限公司"}, {&w.txtSlipType, "6"},   {&w.txtSlipTypeName, "調撥進貨"},
        {&w.txtDeptNo, "A01002"},       {&w.txtDeptName, "信義店002"},    {&w.txtIsuDate, "2026/12/28"},
        {&w.txtSpoDate, "2026/12/28"},  {&w.txtPaid, "01"},               {&w.txtPaidName, "月結30天"},
        {&w.txtSlipDate, "2026/12/28"}, {&w.txtSendDate, "2026/12/28"},   {&w.txtPayDate, "2026/12/28"},
        {&w.txtTaxRate, "0.05"},        {&w.txtInvNo, "AB12345678"},      {&w.txtRemark, "急件 下午到"},
        {&w.txtTAmt, "1,234,567.00"},   {&w.txtTaxAmt, "61,728.35"},      {&w.txtAAmt, "1,296,295.35"},
    };
    for (const auto& [box, text] : texts) box->Text = QString::fromUtf8(text);
  }
  static std::vector<Control*> header(fmBVR640& w) {
    std::vector<Control*> all = {&w.lblSuppNo, &w.lblSlipDate, &w.lblSendDate, &w.lblPayDate, &w.txtSInDate,
                                 &w.txtSInNo, &w.txtSuppNo, &w.txtSuppName, &w.txtSlipType, &w.txtSlipTypeName,
                                 &w.txtDeptNo, &w.txtDeptName, &w.txtIsuDate, &w.txtSpoDate, &w.txtPaid,
                                 &w.txtPaidName, &w.txtSlipDate, &w.txtSendDate, &w.txtPayDate, &w.txtTaxRate,
                                 &w.txtInvNo, &w.txtRemark, &w.txtTAmt, &w.txtTaxAmt, &w.txtAAmt, &w.cmdCopyS,
                                 &w.cmdQrySIn, &w.cmdKiloTransfer, &w.fgSUPP};
    for (Label* l : w.lblSInDate.Items()) all.push_back(l);
    for (Label* l : w.lblPaid.Items()) all.push_back(l);
    for (Label* l : w.lblTaxRate.Items()) all.push_back(l);
    return all;
  }
  static QString id(const Control& c) {
    return c.Index() >= 0 ? QString("%1(%2)").arg(c.Name()).arg(c.Index()) : c.Name();
  }
  static QRect onWindow(Control& c) {
    QWidget* wd = c.widget();
    return QRect(wd->mapTo(wd->window(), QPoint(0, 0)), wd->size());
  }
  // What does not fit: the text of a caption or box wider than its room.
  static QString cut(Control& c) {
    QWidget* wd = c.widget();
    const QFontMetrics fm(wd->font());
    if (auto* l = qobject_cast<QLabel*>(wd)) {
      if (fm.horizontalAdvance(l->text()) > l->contentsRect().width()) return l->text();
    } else if (auto* e = qobject_cast<QLineEdit*>(wd)) {
      // The frame and the text margins of the box take 4 pixels a side.
      if (fm.horizontalAdvance(e->text()) > e->width() - 8) return e->text();
    }
    return QString();
  }
};
// The layout does not depend on the engine.
INSTANTIATE_TEST_SUITE_P(SQLite, HeaderLayout, ::testing::Values(testdb::Engine::SQLite));

TEST_P(HeaderLayout, FitsEveryScreenInEveryMode) {
  const QSize screens[] = {{1024, 768}, {1280, 1024}, {1366, 768}, {1600, 1000}};
  const QString modes[] = {"INITMODE", "BROWSEMODE", "ADDNEWMODE", "UPDATEMODE", "PRINTCFGMODE"};
  setPref("VELT", "ckTaxAmt", "Y");  // the tax amount too: every total shows
  for (const QSize& screen : screens) {
    fmBVR640& w = sized(screen);
    std::map<Control*, QPoint> first;  // where each control sits in the first mode
    for (const QString& mode : modes) {
      SCOPED_TRACE(QString("%1x%2 %3").arg(screen.width()).arg(screen.height()).arg(mode).toStdString());
      enter(w, mode);
      longestTexts(w);
      QCoreApplication::processEvents();
      std::vector<Control*> shown;
      for (Control* c : header(w))
        if (c->widget()->isVisible()) shown.push_back(c);
      for (size_t i = 0; i < shown.size(); ++i) {
        Control& a = *shown[i];
        EXPECT_EQ(cut(a), "") << qPrintable(id(a)) << " " << a.widget()->width();
        EXPECT_TRUE(onWindow(w.tabPage).contains(onWindow(a))) << qPrintable(id(a));
        for (size_t j = i + 1; j < shown.size(); ++j)
          EXPECT_FALSE(onWindow(a).intersects(onWindow(*shown[j])))
              << qPrintable(id(a)) << " covers " << qPrintable(id(*shown[j]));
        const QPoint at = onWindow(a).topLeft();
        if (!first.count(&a)) first[&a] = at;
        EXPECT_EQ(at, first[&a]) << qPrintable(id(a)) << " moved";
      }
    }
    DestroyDefaultInstances();
  }
}

}  // namespace
