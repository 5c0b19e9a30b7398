#include "material/fmFixBuyPrice.h"

#include "entry/line_rules.h"
#include "foundation/codes.h"
#include "foundation/dates.h"
#include "foundation/errors.h"
#include "foundation/globals.h"
#include "foundation/gridbind.h"
#include "foundation/window_helpers.h"
#include "platform/clock.h"
#include "platform/db.h"
#include "platform/decimal.h"
#include "platform/err.h"
#include "platform/system.h"
#include "platform/vb.h"
#include "storage/fmQuery.h"

namespace {

constexpr int kErrFormShown = 400;  // a window already up cannot be shown modally

// Columns of fgList.
constexpr int kRNo = 0, kVURNo = 1, kVURName = 2, kPrice = 3;

}  // namespace

fmFixBuyPrice::fmFixBuyPrice() : Form("fmFixBuyPrice") {
  BVR_ON(cmdQry, Click);
  BVR_ON(cmdFindVUR, Click);
  BVR_ON(cmdExit, Click);
  BVR_ON(fgList, KeyDown);
  BVR_ON(fgList, KeyPress);
  BVR_ON(fgList, ValidateEdit);
}

// The list shows and the edits write the buy price: the price the user sees
// is the one that changes.
QString fmFixBuyPrice::PriceColumn() { return QStringLiteral("BuyPrice"); }

void fmFixBuyPrice::Design() {
  Caption = QStringLiteral("fmFixBuyPrice");
  BorderStyle = vbFixedSingle;
  MinButton = false;
  MaxButton = false;
  FontName = QStringLiteral("新細明體");
  FontSize = 12;
  Move(0, 0, 7860, 8100);

  lblHead(0).Move(120, 120, 1500, 360);
  lblHead(0).Caption = QStringLiteral("BVR380");
  lblHead(0).FontBold = true;
  lblHead(1).Move(1800, 90, 4200, 420);
  lblHead(1).Caption = QStringLiteral("修改物料單價");
  lblHead(1).Alignment = vbCenter;
  lblHead(1).FontSize = 14;
  lblHead(1).FontBold = true;
  lblHead(2).Move(6000, 120, 1740, 360);
  lblHead(2).Alignment = vbRightJustify;

  cmdQry.Move(120, 660, 1200, 420);
  cmdQry.Caption = QStringLiteral("查詢");
  txtFindVUR.Move(3900, 690, 2400, 360);
  cmdFindVUR.Move(6420, 660, 1200, 420);
  cmdFindVUR.Caption = QStringLiteral("尋找");
  fgList.Move(120, 1200, 7500, 5760);

  cmdExit.Move(120, 7080, 1320, 450);
  cmdExit.Caption = QStringLiteral("&Z離開");
  elaMsg.Move(1560, 7080, 6060, 450);
}

void fmFixBuyPrice::Form_Load() {
  lblHead(2).Caption = DBDateDisp(QVariant(vb::Date()));
  elaMsg.Caption = QStringLiteral("V.") + QString::number(sys::AppMajor()) + u'.' + QString::number(sys::AppMinor()) +
                   u'.' + QString::number(sys::AppRevision());
  InitForm();
}

void fmFixBuyPrice::InitForm() {
  fgList.Rows = 1;
  fgList.FormatString = QStringLiteral("RNO|編號|名稱|單價");
  const int widths[] = {1500, 1500, 3000, 2000};
  for (int c = 0; c < 4; ++c) fgList.ColWidth(c) = widths[c];
  // The captions alone are centred; the fixed code and name keep their column's alignment.
  fgList.Cell(flexcpAlignment, 0, 0, 0, kPrice) = flexAlignCenterCenter;
  fgList.ColHidden(kRNo) = true;
  fgList.ColAlignment(kVURNo) = flexAlignLeftCenter;
  fgList.ColAlignment(kVURName) = flexAlignLeftCenter;
  fgList.ColAlignment(kPrice) = flexAlignRightCenter;
  // Code and name stay as listed; only the price opens for typing.
  fgList.FixedCols = kPrice;
  fgList.Editable = flexEDKbdMouse;
}

bool fmFixBuyPrice::ShowForm(const std::optional<QVariant>& pvLType) {
  (void)pvLType;
  Load();
  fgList.Rows = fgList.FixedRows();
  mbPriceSaved = false;
  CenterForm(*this);
  vb::Err().Clear();
  Show(vbModal);
  if (vb::Err().Number == kErrFormShown) {
    ErrReport(QStringLiteral("fmFixBuyPrice_ShowForm"));
    return false;
  }
  return mbPriceSaved;
}

void fmFixBuyPrice::cmdQry_Click() {
  QString where;
  double count = 0;
  if (!DefaultInstance<fmQuery>().SetQuery(QStringLiteral("VUR"), where, count)) return;
  // A refused statement is reported by the loader and leaves the grid as it was.
  G.gvSQL = QStringLiteral("Select rno , VURNo , VURName , ") + PriceColumn() + QStringLiteral(" From VUR ") + where +
            QStringLiteral(" Order by VURNo ");
  // The price is the one cell to type in: it is current, as the grid would
  // have it past its fixed columns.
  if (FGLoad(fgList, G.gvSQL)) fgList.Col = kPrice;
}

void fmFixBuyPrice::cmdFindVUR_Click() {
  const QString find = txtFindVUR.Text;
  if (find.isEmpty()) return;
  if (fgList.Rows() <= fgList.FixedRows()) {
    G.gvMsg = QStringLiteral("請先查出要修改的物料");
    DispElaMsg(elaMsg, G.gvMsg);
    return;
  }
  // As typed and case-sensitive: "A" finds "Apple", not "abc".
  for (int r = fgList.FixedRows(); r < fgList.Rows(); ++r) {
    if (fgList.TextMatrix(r, kVURNo)().startsWith(find) || fgList.TextMatrix(r, kVURName)().startsWith(find)) {
      fgList.TopRow = r;
      fgList.Row = r;
      return;
    }
  }
  G.gvMsg = QStringLiteral("找不到特定的物料");
  DispElaMsg(elaMsg, G.gvMsg);
}

void fmFixBuyPrice::cmdExit_Click() { Hide(); }

void fmFixBuyPrice::fgList_KeyDown(int& KeyCode, int Shift) {
  (void)Shift;
  if (KeyCode == vbKeyF1) SendKeys(QStringLiteral("%{DOWN}"));
  else if (KeyCode == vbKeyReturn) SendKeys(QStringLiteral("{TAB}"));
}

void fmFixBuyPrice::fgList_KeyPress(int& KeyAscii) {
  if (KeyAscii == vbKeyReturn) KeyAscii = 0;
}

// The price reaches the statement as the number it reads as ("1,000" is
// 1000), written in the C locale; a text that is no number never does. A
// price is a plain signed number: the bracketed "(5)" is a slip, not -5.
void fmFixBuyPrice::fgList_ValidateEdit(int Row, int Col, bool& Cancel) {
  if (Col != kPrice) return;
  const QString text = vb::Trim(fgList.EditText);
  bool ok = false;
  const Decimal price = Decimal::fromText(text, &ok);
  if (!ok || !IsNumberText(text) || text.startsWith(u'(')) {
    G.gvMsg = QStringLiteral("單價一定要是數字");
    DispElaMsg(elaMsg, G.gvMsg);
    Cancel = true;
    return;
  }
  const qlonglong rno = qlonglong(vb::Val(fgList.TextMatrix(Row, kRNo)));
  G.gvSQL = QStringLiteral("Update VUR set ") + PriceColumn() + QStringLiteral(" = ") + price.toString() +
            QStringLiteral(" Where Rno = ") + QString::number(rno);
  vb::Err().Clear();
  db::Connection* conn = MainConn();
  long long changed = 0;
  if (!conn || !conn->Execute(G.gvSQL, changed)) {
    ErrReport(QStringLiteral("fmFixBuyPrice_fgList_ValidateEdit"));
    return;
  }
  if (changed < 1) {
    G.gvMsg = QStringLiteral("更新單價失敗");
  } else {
    G.gvMsg = QStringLiteral("成功更新單價");
    mbPriceSaved = true;
  }
  DispElaMsg(elaMsg, G.gvMsg);
}
