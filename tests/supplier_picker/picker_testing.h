#pragma once
// What the supplier item picker's tests share: the receiving window in add
// mode on supplier S01, materials and purchase history of the test's own,
// and the picker driven from inside its modal show.

#include <QStringList>

#include "dialogs/frmNumKey.h"
#include "dialogs/frmSure.h"
#include "entry/entry_testing.h"
#include "foundation/gridbind.h"
#include "foundation/literals.h"
#include "receiving/receiving_testing.h"
#include "supplier_picker/fmHelpSupp_S.h"

// A material of the test's own; the values a case does not care about are plain.
struct Material {
  QString code;
  QString name = QStringLiteral("品名");
  QString unit = QStringLiteral("箱");
  QString buyPrice = QStringLiteral("0");
  QString flag = QStringLiteral("Y");
  QString minBuy = QStringLiteral("0");
  QString dUnit{};
  QString purQtyE = QStringLiteral("0");
  QString priceB = QStringLiteral("0");
  QString priceE = QStringLiteral("0");
  QString remark{};
  QString dscp{};
  QString inTax = QStringLiteral("應稅");
};

class PickerTest : public ReceivingTest {
 protected:
  void SetUp() override {
    ReceivingTest::SetUp();
    program.writeParamFile({{"AmtFmt", "#,##0.00"}});
  }

  void addMaterial(const Material& m) {
    db->exec(QStringLiteral("INSERT INTO VUR (VURNo, VURNo_S, LTYPE, VURName, VURDscp, Unit, BuyPrice, VURFlag, UUnit, "
                            "DUnit, UQty, PurPriceB, PurPriceE, PurQtyE, MinBuy, InTax, Remark) VALUES "
                            "(%1, %2, '05', %3, %4, %5, %6, %7, '公斤', %8, 2, %9, %10, %11, %12, %13, %14)")
                 .arg(QuotStr(m.code), QuotStr("S-" + m.code), QuotStr(m.name), QuotStr(m.dscp), QuotStr(m.unit),
                      m.buyPrice, QuotStr(m.flag), QuotStr(m.dUnit), m.priceB)
                 .arg(m.priceE, m.purQtyE, m.minBuy, QuotStr(m.inTax), QuotStr(m.remark)));
  }
  // A purchase of the supplier.
  void bought(const QString& supp, const QString& code, const QString& price, const QString& date,
              const QString& remark = QString()) {
    db->exec(QStringLiteral("INSERT INTO SUPP_S (SuppNo, VURNo, BUYPRICE, BuyDate, Remark) VALUES (%1, %2, %3, %4, %5)")
                 .arg(QuotStr(supp), QuotStr(code), price, QuotDate(date), QuotStr(remark)));
  }
  // A material bought once from S01.
  void history(const Material& m, const QString& price, const QString& date = QStringLiteral("2024/01/10"),
               const QString& remark = QString()) {
    addMaterial(m);
    bought("S01", m.code, price, date, remark);
  }
  void quotation(const QString& supp, const QString& code, const QVariant& dept, const QString& from, const QString& to,
                 const QString& price, const QString& bestBuy = QStringLiteral("Y"),
                 const QVariant& remark = QString()) {
    db->exec(QStringLiteral("INSERT INTO SUPP_PO (SuppNo, VURNo, DeptNo, PODateB, PODateE, POPrice, BestBuy, Remark) "
                            "VALUES (%1, %2, %3, %4, %5, %6, %7, %8)")
                 .arg(QuotStr(supp), QuotStr(code), dept.isNull() ? QStringLiteral("NULL") : QuotStr(dept),
                      QuotDate(from), QuotDate(to), price, QuotStr(bestBuy),
                      remark.isNull() ? QStringLiteral("NULL") : QuotStr(remark)));
  }

  // The window in add mode with the header the buttons read.
  fmBVR640& editing() {
    fmBVR640& w = window();
    Press(w.cmdAddnew);
    w.txtSInDate.Text = "2024/02/15";
    w.txtDeptNo.Text = "A01001";
    w.txtSuppNo.Text = "S01";
    w.txtSlipType.Text = "1";
    w.txtTaxRate.Text = "0.05";
    w.txtPaid.Text = "01";
    return w;
  }
  // The blank line the add button leaves.
  static void blankLine(fmBVR640& w) {
    FGAddItem(w.fgItem, 1);
    w.fgItem.Col = 0;
  }

  static fmHelpSupp_S& picker() { return DefaultInstance<fmHelpSupp_S>(); }
  static QStringList column(int col) {
    QStringList out;
    for (int r = 1; r < picker().fgCode.Rows(); ++r) out << picker().fgCode.TextMatrix(r, col);
    return out;
  }
  static QStringList row(FlexGrid& g, int r, const QList<int>& cols) {
    QStringList out;
    for (int c : cols) out << g.TextMatrix(r, c);
    return out;
  }
  // A colour setting of a list cell.
  static long long colour(int setting, int r, int c) {
    const FlexGrid& g = picker().fgCode;
    return g.Cell(setting, r, c).toLongLong();
  }
  // The list row of a material.
  static int rowOf(const QString& code) { return picker().fgCode.FindRow(code, 1, 0); }

  // An edit of a list cell as typing it and pressing Enter would make it:
  // true when the editor closed with the text taken.
  static bool edit(int r, int c, const QString& text) {
    FlexGrid& g = picker().fgCode;
    g.Select(r, c);
    if (!g.EditCell(&text)) return false;
    if (g.commitEdit()) return true;
    g.cancelEdit();
    return false;
  }
  // The quantity box's next showing: its text noted and closed.
  static void quantityBox(ModalDriver& driver, QStringList& seen) {
    driver.OnForm("frmSure", [&seen](Form& f) {
      auto& sure = static_cast<frmSure&>(f);
      seen << sure.elaMsg.Caption();
      EXPECT_EQ(sure.Caption(), "訊息視窗");
      EXPECT_FALSE(sure.cmdCancel.Visible());
      Press(sure.cmdOK);
    });
  }
  // The keypad's next showing: the keys pressed in order ("OK" confirms, "exit" leaves).
  static void keypad(ModalDriver& driver, const QString& keys, bool confirm = true) {
    driver.OnForm("frmNumKey", [keys, confirm](Form& f) {
      auto& k = static_cast<frmNumKey&>(f);
      for (QChar ch : keys) ClickOn(ch == u'.' ? static_cast<Control&>(k.cmdDot) : k.cmdNum(ch.digitValue()));
      ClickOn(confirm ? k.cmdEnter : k.cmdExit);
    });
  }
  // The boxes shown through the prompter (the error boxes), in order.
  QStringList errorBoxes() const { return prompts.boxPrompts(); }
};
