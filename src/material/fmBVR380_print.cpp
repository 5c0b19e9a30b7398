// The commands of the bar that work on the material list: its print with all
// or with picked columns, the supplier quotation request, the receiving
// history of the current material and the buy-price window.
#include <QStringList>

#include "dialogs/fmSInLog.h"
#include "foundation/errors.h"
#include "foundation/globals.h"
#include "foundation/literals.h"
#include "foundation/messages.h"
#include "foundation/window_helpers.h"
#include "material/fmBVR380.h"
#include "material/fmFixBuyPrice.h"
#include "platform/clock.h"
#include "platform/err.h"
#include "platform/printer.h"
#include "platform/prompter.h"
#include "platform/system.h"
#include "platform/vb.h"
#include "preview/frmPrintSign.h"
#include "preview/print_field.h"

namespace {

constexpr int kYellow = 65535;
constexpr int kErrFormShown = 400;  // a window already up cannot be shown modally

// The request's table. The supplier-code column has no alignment of its own
// in the form; the page printer wants one, and left is what it prints as.
const QString kQuotFormat = QStringLiteral("<1200|<1500~|<2200~|<1700~|<600|>1500|>1200;");
const QString kQuotTitle = QStringLiteral("物料代號|客戶料號/類別|物料名稱|規格|單位|報  價|備  註;");
// The list columns the request shows, then its empty price and remark.
constexpr int kQuotColumns[] = {vlVURNo, vlVURNo_S, vlVURName, vlVURDscp, vlUnit};

}  // namespace

void fmBVR380::bindPrintCommands() {
  BVR_ON(cmdPrint, Click);
  BVR_ON(cmdQrySIn, Click);
  BVR_ON(cmdSuppQuotForm, Click);
  BVR_ON(cmdFixBuyPrice, Click);
}

// ---- The list print ------------------------------------------------------------

void fmBVR380::cmdPrint_Click() {
  elaMsg.Caption = QString();
  MousePointer = vbHourglass;
  SetPrintCfgMode();
  if (MsgBox(QStringLiteral("是否要選擇列印欄位?"), vbYesNo + vbQuestion + vbDefaultButton2, sys::AppTitle()) == vbYes) {
    // The confirm or the cancel command ends the picking.
    elaMsg.Caption = QStringLiteral("請點選標題區選擇要列印的欄位");
    G.gbPrintFieldMode = true;
  } else {
    SetPrintField(fgList, 0, true);
    ListPrintDone(PrintReport(fgList, sys::AppTitle(), std::nullopt, 11));
  }
  MousePointer = vbDefault;
}

void fmBVR380::ListPrintDone(bool printed) {
  ReturnPrintField(fgList);
  fgList.ExplorerBar = flexExSort;
  G.gbPrintFieldMode = false;
  SetBrowseMode();
  // After the mode, which empties the bar, so that the user sees how it went.
  elaMsg.Caption = LocalMsg(printed ? QStringLiteral("PrintOK") : QStringLiteral("ErrorPrint"));
}

// ---- The receiving history -----------------------------------------------------

void fmBVR380::cmdQrySIn_Click() {
  const int r = fgList.Row();
  if (!HasRecords() || r < fgList.FixedRows() || r >= fgList.Rows()) return;
  const QString vurNo = fgList.TextMatrix(r, vlVURNo);
  // Three calendar months back, the day clamped to a shorter month's end.
  const QDate today = vb::Date();
  const QString from = QuotDate(vb::Format(QVariant(vb::DateAdd(QStringLiteral("m"), -3, QVariant(today))),
                                           QStringLiteral("YYYY/MM/DD")));
  const QString to = QuotDate(vb::Format(QVariant(today), QStringLiteral("YYYY/MM/DD")));
  vb::Err().Clear();
  const QString material = QuotStr(vurNo);
  if (vb::Err().Number != 0 || from.isEmpty() || to.isEmpty()) {
    ErrReport(QStringLiteral("fmBVR380_cmdQrySIn_Click"));
    return;
  }
  G.gvSQL = QStringLiteral("Select SInDate,SuppNo,DeptNo,InQty,InPrice,InAmt From SIN") +
            QStringLiteral(" Where SIndate >= ") + from + QStringLiteral("   And SInDate <=") + to +
            QStringLiteral("   And VURNo = ") + material;
  DefaultInstance<fmSInLog>().ShowSelect(G.gvSQL, false, QVariant(vurNo));
}

// ---- The supplier quotation request ----------------------------------------------

void fmBVR380::cmdSuppQuotForm_Click() {
  if (!HasRecords()) {
    G.gvMsg = QStringLiteral("請先查詢要列印的物料資料");
    DispElaMsg(elaMsg, G.gvMsg);
    return;
  }
  frmPrintSign& frm = DefaultInstance<frmPrintSign>();
  frm.ResetPage(30);
  frm.fvHeader = QStringLiteral("客商詢價單");
  frm.fvProgID = QStringLiteral("BVR380(A)");
  PagePrinter& p = *frm.vsp;
  p.StartDoc();
  QString remark;
  if (!prompter().InputBox(QStringLiteral("請輸入注意事項"), QString(), remark)) remark.clear();

  // Blank places for the customer and the validity, filled in by hand.
  p.setTextAlign(6);
  p.setFontName(QStringLiteral("標楷體"));
  p.setFontSize(12);
  p.setFontBold(true);
  p.setCurrentY(p.CurrentY() + 100);
  p.setCurrentX(1000);
  p.Paragraph(QStringLiteral("客 戶:") + QString(13, u' ') + QStringLiteral("報價有效日期 ：") + QString(12, u' ') +
              QStringLiteral("- "));
  p.setCurrentY(p.CurrentY() + 50);
  p.setFontSize(10);
  p.setFontBold(false);
  p.setTableSep(QStringLiteral("|;"));
  p.setTextAlign(7);
  p.AddTable(kQuotFormat, QString(), kQuotTitle, 0, kYellow);
  frm.AddFGLine(kQuotTitle);

  // The rows picked in the list stay out of the request.
  for (int r = fgList.FixedRows(); r < fgList.Rows(); ++r) {
    if (fgList.IsSelected(r)) continue;
    QStringList cells;
    for (int c : kQuotColumns) cells << fgList.TextMatrix(r, c);
    const QString line = cells.join(u'|') + QStringLiteral("||;");
    p.AddTable(kQuotFormat, kQuotTitle, line, kYellow, 0, true);
    frm.AddFGLine(line);
  }

  const QString note = QStringLiteral("[注意事項]: ") + remark;
  p.setTextAlign(6);
  p.setFontSize(11);
  p.setFontBold(true);
  p.setCurrentY(p.CurrentY() + 150);
  p.setCurrentX(1000);
  p.Paragraph(note);
  frm.AddFGLine(note);
  p.EndDoc();
  vb::Err().Clear();
  frm.Show(vbModal);
  // Only the show itself is this command's to report; the preview reports its own.
  if (vb::Err().Number == kErrFormShown) ErrReport(QStringLiteral("fmBVR380_cmdSuppQuotForm_Click"));
}

// ---- The buy prices --------------------------------------------------------------

void fmBVR380::cmdFixBuyPrice_Click() {
  if (!DefaultInstance<fmFixBuyPrice>().ShowForm()) return;
  // The list keeps the prices it was loaded with until the next query.
  if (mvMode != u"INITMODE") MsgBox(QStringLiteral("單價已被修改，請重新查詢"), vbOKOnly, sys::AppTitle());
}
