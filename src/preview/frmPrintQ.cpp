/*
 * Writes the request header each time the page printer starts a page. Each field goes through Text
 * on its way to the page. Rows are placed by moving down from the current Y, so the block follows
 * wherever the two title paragraphs end.
 */
#include "preview/frmPrintQ.h"

#include "platform/vb.h"

frmPrintQ::frmPrintQ() : BlankPreviewWindow("frmPrintQ", PreviewStyle{}) { BVR_ON(vsp, NewPage); }

void frmPrintQ::vsp_NewPage() {
  using vb::Text;
  PagePrinter& p = *vsp;
  p.setTextAlign(7);
  p.setFontSize(14);
  p.setFontBold(true);
  p.Paragraph(Text(CompName));
  p.Paragraph(Text(SlipTypeName));
  p.setTextAlign(6);
  p.setFontSize(12);
  p.setFontBold(false);
  p.setCurrentX(600);
  p.Text(QStringLiteral("請購單位：") + Text(DeptNo) + QStringLiteral("  ") + Text(DeptName));
  // Only X moves within a pair, from 600 to 7600; Y moves on by 300 between rows.
  p.setCurrentX(7600);
  p.Text(QStringLiteral("請購編號：") + Text(SinNO));
  p.setCurrentY(p.CurrentY() + 300);
  p.setCurrentX(600);
  p.Text(QStringLiteral("進貨日期：") + Text(SInDate));
  p.setCurrentX(7600);
  p.Text(QStringLiteral("需求日期：") + Text(IsuDate));
  p.setCurrentX(600);
  p.setCurrentY(p.CurrentY() + 300);
  p.Text(QStringLiteral("建議供應商：") + Text(SuppNo) + QStringLiteral(" ") + Text(SuppName));
  p.setCurrentX(7600);
  p.Text(QStringLiteral("付款條件：") + Text(PayType));
  p.setCurrentY(p.CurrentY() + 300);
  p.setCurrentX(600);
  p.Text(QStringLiteral("備註：") + Text(Remark));
  // Together with the 400 below, the caller starts 500 under the remark's position.
  p.setCurrentY(p.CurrentY() + 100);
  p.setCurrentX(600);
  p.setCurrentY(p.CurrentY() + 400);
}
