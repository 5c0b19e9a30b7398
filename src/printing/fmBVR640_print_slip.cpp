// The receiving slip: the shown document on the request-header preview, whose
// header block stands on every page, then the item table in 11 columns (or 9
// without stock-in flag and category), the total, the approval line and the
// workstation's standing remark.
#include "entry/line_rules.h"
#include "foundation/globals.h"
#include "platform/decimal.h"
#include "platform/settings.h"
#include "preview/frmPrintQ.h"
#include "printing/print_frame.h"
#include "receiving/fmBVR640.h"

namespace {

struct SlipColumns {
  const char16_t* captions;
  const char16_t* captionFormat;
  const char16_t* rowFormat;
  int lastColFromEnd;  // cells are collected up to Cols - 1 - this
  double fontSize;
  double lineSpacing;  // 0: left as the preview has it
};

const SlipColumns kWithCategory = {
    u"序號|廠商號|物料號|物  料  名  稱|規    格|單  位|數  量|單   價|金  額|入庫|大  類  別;",
    u"^600|^800|^800|^1800|^1000|^1000|^800|^800|^1000|^600|^1300;",
    u"^600|<800|<800|<1800|<1000|^1000|>800|>800|>1000|^600|^1300;",
    0,
    9,
    0,
};

const SlipColumns kWithoutCategory = {
    u"序號|廠商號|物料號|物  料  名  稱|規    格|單  位|數  量|單   價|金  額;",
    u"^600|^800|^1200|^1800|^1800|^1000|^1000|^1000|^1000;",
    u"^600|<800|<1200|<1800|<1800|^1000|>1000|>1000|>1000;",
    2,
    12,
    150,
};

QString ApprovalLine() {
  return QStringLiteral(" 核 准 :") + QString(26, u' ') + QStringLiteral("驗 收 :") + QString(24, u' ') +
         QStringLiteral("初 核:") + QString(27, u' ') + QStringLiteral("申請人： ");
}

}  // namespace

void fmBVR640::cmdPrintQ_Click() {
  const QString procName = QStringLiteral("fmBVR640_cmdPrintQ_Click");
  PrintTrap(procName, [&] {
    if (!DocumentPrintable(*this)) return true;
    frmPrintQ& frm = DefaultInstance<frmPrintQ>();
    PagePrinter& vsp = *frm.vsp;
    UseWorkstationPrinter(*this, vsp, procName);
    LookupRow supp;
    if (!LookupSUPP(*this, supp)) return false;

    const QString slipType = txtSlipTypeName.Text().trimmed();
    frm.CompName = txtCompName.Text();
    frm.SlipTypeName = slipType.isEmpty() ? QStringLiteral("採購單") : slipType;
    frm.DeptNo = txtDeptNo.Text();
    frm.DeptName = txtDeptName.Text();
    frm.SinNO = txtSInNo.Text();
    frm.SInDate = txtSInDate.Text();
    frm.IsuDate = txtIsuDate.Text();
    frm.SuppNo = txtSuppNo.Text();
    frm.SuppName = txtSuppName.Text();
    frm.PayType = supp(QStringLiteral("PayType"));
    frm.Remark = txtRemark.Text();

    // The slip offers no table to save: an earlier print's must not stay behind it.
    frm.ResetPage();
    vsp.setOrientation(0);
    vsp.StartDoc();

    const SlipColumns& set = checkNoPrintLType.Value() == vbChecked ? kWithoutCategory : kWithCategory;
    const QString captions = QString::fromUtf16(set.captions);
    const QString rowFormat = QString::fromUtf16(set.rowFormat);
    vsp.setTextAlign(7);
    vsp.setTableSep(QStringLiteral("|;"));
    vsp.setFontSize(set.fontSize);
    if (set.lineSpacing > 0) vsp.setLineSpacing(set.lineSpacing);
    if (!PrintTable(vsp, QString::fromUtf16(set.captionFormat), QString(), captions, 0, 0)) return false;

    // A deleted line is neither printed nor counted; an amount that is no
    // number counts 0.
    const LineCellRange cells{fgItem.Cols() - 1 - set.lastColFromEnd, {}};
    Decimal total;
    for (int r : PrintableLines(fgItem)) {
      total += CellNumber(fgItem.TextMatrix(r, itemcol::InAmt));
      if (!PrintTable(vsp, rowFormat, captions, LineCells(fgItem, r, cells), 0, 0, true)) return false;
    }

    vsp.setTextAlign(6);
    vsp.setFontSize(12);
    vsp.setCurrentY(vsp.CurrentY() + 100);
    vsp.Paragraph(QString(60, u' ') + QStringLiteral("採購總額：") + AmountText(total, G.gsAmtFmt));
    vsp.setCurrentY(vsp.CurrentY() + 200);
    vsp.Paragraph(ApprovalLine() + G.gsUserID);
    const QString remark =
        GetSetting(QStringLiteral("VUR"), QStringLiteral("BVR640"), QStringLiteral("Remark"), QString(""));
    if (!remark.isEmpty()) {
      vsp.setCurrentY(vsp.CurrentY() + 100);
      vsp.Paragraph(remark);
    }
    vsp.EndDoc();
    frm.Show(vbModeless);
    return true;
  });
}
