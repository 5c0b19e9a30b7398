// The material list's layout, the display of its current row in the boxes,
// and the reload of one row after a material was added or changed.
#include <QStringList>

#include "foundation/errors.h"
#include "foundation/files.h"
#include "foundation/globals.h"
#include "foundation/gridbind.h"
#include "material/fmBVR380.h"
#include "platform/err.h"
#include "platform/vb.h"

namespace {

// Column n of the statement is column n of the list.
const char* const kListColumns[vlColumns] = {
    "RNo",      "VURNo",     "VURNo_S",   "LType",     "VURName",   "VURDscp",   "UNIT",     "BUYPRICE",
    "LastQty",  "LastAmt",   "InQty",     "InAmt",     "OUTQty",    "OutAmt",    "VURQty",   "Qty1",
    "Qty2",     "Qty3",      "Qty4",      "Qty5",      "Qty6",      "Qty7",      "Qty8",     "Qty9",
    "Qty10",    "SafeQty",   "AvgPrice",  "SalePrice", "PriceRate", "BuyDate",   "BuySuppNo", "VURFlag",
    "UUnit",    "SUnit",     "DUnit",     "DSpec",     "UQty",      "PurPriceB", "PurPriceE", "PurQtyB",
    "PurQtyE",  "minbuy",    "intax",     "ImageFile", "Remark",    "UserID",    "UpdUserID", "FileDate",
    "UpdDate",  "STOREID",
};

const char* const kListHeaders[vlColumns] = {
    "記錄序號", "物料編號", "客商物料編號", "大類別", "物料名稱", "物料規格說明", "進貨單位", "最近購入價格",
    " 上期庫存", "上期庫存金額", "進貨數量", "進貨金額", "領貨數量", "領貨金額", "總庫存量", "部門1庫存量",
    "部門2庫存量", "部門3庫存量", "部門4庫存量", "部門5庫存量", "部門6庫存量", "部門7庫存量", "部門8庫存量",
    "部門9庫存量", "部門10庫存量", "安全庫存量", "平均價格", "售價", "加成比率", "最近採購日期",
    "最近採購客商代號", "是否入庫", "耗用單位", "售出單位", "叫貨單位", "叫貨規格", "換算數量", "單價下限",
    "單價上限", "採購量下限", "採購量上限", "最少叫貨數量", "稅別", "圖檔連結", "備註說明", "建檔人員",
    "最後修改人員", "建檔日期", "修改日期", "適用店別",
};

bool isAmountColumn(int col) {
  return col == vlBuyPrice || col == vlLastAmt || col == vlInAmt || col == vlOutAmt || col == vlAvgPrice;
}

}  // namespace

QString fmBVR380::ListSQL() {
  QStringList columns;
  for (const char* c : kListColumns) columns << QString::fromLatin1(c);
  return QStringLiteral("Select ") + columns.join(QStringLiteral(", ")) + QStringLiteral(" From VUR");
}

QString fmBVR380::ListHeader() {
  QStringList headers;
  for (const char* h : kListHeaders) headers << QString::fromUtf8(h);
  return headers.join(u'|');
}

std::vector<TextBox*> fmBVR380::listBoxes() {
  return {&txtRNo,      &txtVURNo,     &txtVURNo_S,   &txtLType,     &txtVURName,  &txtVURDscp,   &txtUnit,
          &txtBuyPrice, &txtLastQty,   &txtLastAmt,   &txtInQty,     &txtInAmt,    &txtOutQty,    &txtOutAmt,
          &txtVURQty,   &txtQty1,      &txtQty2,      &txtQty3,      &txtQty4,     &txtQty5,      &txtQty6,
          &txtQty7,     &txtQty8,      &txtQty9,      &txtQty10,     &txtSafeQty,  &txtAvgPrice,  &txtSalePrice,
          &txtPriceRate, &txtBuyDate,  &txtBuySuppNo, &txtVURFlag,   &txtUUnit,    &txtSUnit,     &txtDUnit,
          &txtDSpec,    &txtUQty,      &txtPurPriceB, &txtPurPriceE, &txtPurQtyB,  &txtPurQtyE,   &txtMinBuy,
          &txtInTAX,    &txtImageFile, &txtRemark,    &txtUserID,    &txtUpdUserID, &txtFileDate, &txtUpdDate,
          &txtStoreID};
}

QString fmBVR380::RecordCounter() {
  return QStringLiteral("第") + QString::number(fgList.Row()) + u'/' + QString::number(fgList.Rows() - 1) +
         QStringLiteral("筆資料");
}

void fmBVR380::DataDisp() {
  elaMsg.Caption = QString();
  MousePointer = vbHourglass;
  const int r = fgList.Row;
  if (fgList.Rows() <= fgList.FixedRows() || r < fgList.FixedRows()) {
    MousePointer = vbDefault;
    return;
  }
  mvShownRow = r;
  const std::vector<TextBox*> boxes = listBoxes();
  for (int c = 0; c < vlColumns; ++c) {
    const QString cell = fgList.TextMatrix(r, c);
    boxes[size_t(c)]->Text = isAmountColumn(c) ? vb::Format(QVariant(cell), G.gsAmtFmt) : cell;
  }
  const QString file = txtImageFile.Text;
  const QString path = PictureFolder() + file;
  // A stored name with a folder part names no picture of the folder.
  if (!file.isEmpty() && IsPictureName(file) && FileExists(path)) {
    vb::Err().Clear();
    Image1.Picture = LoadPicture(path);
    if (vb::Err().Number != 0) {
      ErrReport(QStringLiteral("DataDisp"));
      MousePointer = vbDefault;
      return;
    }
  } else {
    Image1.Picture = QImage();
  }
  elaMsg.Caption = RecordCounter();
  MousePointer = vbDefault;
}

void fmBVR380::RefreshFGListRow() {
  if (mvMode == u"ADDNEWMODE") {
    fgList.AddItem(QStringLiteral("0\t\t"));
    fgList.Row = fgList.Rows() - 1;
  }
  // The dates of the row come in the display calendar, as a query shows
  // them, so that the row shown and saved again keeps its purchase date.
  LoadFGRow(fgList, mvListSQL + QStringLiteral(" Where RNo = ") + vb::PlainNumber(vb::Val(txtRNo.Text())));
  // The boxes hold the material just saved, the one of this row.
  mvShownRow = fgList.Row;
  elaMsg.Caption = RecordCounter();
}
