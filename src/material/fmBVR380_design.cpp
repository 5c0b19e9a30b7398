// The material window as drawn: header, pages with the material's boxes, the
// list page, the page of other work, the command bar and the status bar.
#include <QApplication>
#include <QStyle>
#include <algorithm>

#include "material/fmBVR380.h"

namespace {

// The distance between the tops of two rows. With boxes 330 high it leaves 120 free between them,
// so a taller kBoxHeight needs a larger step before the rows touch.
constexpr double kRowStep = 450;
constexpr double kBoxHeight = 330;
// Fits the buttons placed in Design: 120 margin, 1380 button, 120 margin. Widening a command
// button means widening this too.
constexpr double kCmdBarWidth = 1620;

// Takes the icon from the running application's style, so it can be called only while the
// QApplication exists. The 20 by 20 is the size asked for; a style with a smaller icon returns it
// unenlarged.
QImage standardPicture(QStyle::StandardPixmap which) {
  return QApplication::style()->standardIcon(which).pixmap(20, 20).toImage();
}

// One row for placeColumn. The pointers refer to the window's own controls and own nothing; the
// caption is UTF-8 text, converted when it is set.
struct Place {
  TextBox* box;
  Label* label;
  const char* caption;
};

// Label and box side by side, one row per field, from the top of the page.
void placeColumn(std::initializer_list<Place> places, double labelLeft, double labelWidth, double boxWidth,
                 double top = 150) {
  // The running top of the row. With left 150, label width 1500 and box width 3300, the boxes
  // start at 150 + 1500 + 60 = 1710 and end at 5010; the rows start at 150, 600, 1050 and so on.
  double y = top;
  for (const Place& p : places) {
    // The label sits 30 lower than its box so that the two texts look level.
    p.label->Move(labelLeft, y + 30, labelWidth, 300);
    p.label->Caption = QString::fromUtf8(p.caption);
    p.label->Alignment = vbRightJustify;
    p.box->Move(labelLeft + labelWidth + 60, y, boxWidth, kBoxHeight);
    y += kRowStep;
  }
}

}  // namespace

// Connects the events only; controls get their places and captions in Design. The commands bound
// here are those without a binder of their own, and each bind call connects the group handled by
// one part of the window. A new handler has no effect until it is bound in one of these places.
fmBVR380::fmBVR380() : Form("fmBVR380") {
  BVR_ON(cmdAddnew, Click);
  BVR_ON(cmdUpdate, Click);
  BVR_ON(cmdDelete, Click);
  BVR_ON(cmdExec, Click);
  BVR_ON(cmdCancel, Click);
  BVR_ON(cmdExit, Click);
  BVR_ON(elaMsg, Click);
  BVR_ON(tabPage, Switch);
  bindRenumber();
  bindFieldRules();
  bindListEvents();
  bindPictureAndStore();
  bindPosLists();
  bindStoreAssignment();

  bindPrintCommands();
}

// Gives the controls their starting layout and captions. The sizes of the pages, the list and the
// status bar are provisional, as Form_Resize computes them again from the panels.
void fmBVR380::Design() {
  Caption = "fmBVR380";
  Move(0, 0, 15360, 10950);
  FontName = "新細明體";
  FontSize = 10;

  elaHead.Align = 1;
  elaHead.Height = 600;
  lblHead(0).Move(150, 150, 1500, 330);
  lblHead(0).Caption = "BVR380";
  lblHead(0).FontBold = true;
  lblHead(1).Move(3600, 90, 7200, 420);
  lblHead(1).Caption = "物料主檔維護作業";
  lblHead(1).Alignment = vbCenter;
  lblHead(1).FontSize = 16;
  lblHead(1).FontBold = true;
  lblHead(2).Move(11400, 150, 2100, 330);
  lblHead(2).Alignment = vbRightJustify;

  elaStatus.Align = 2;
  elaStatus.Height = 510;
  lblMode.Move(60, 90, 1800, 330);
  lblMode.BorderStyle = 1;
  lblMode.Alignment = vbCenter;
  elaMsg.Move(1920, 45, 8400, 420);
  lblStatus.Move(10380, 90, 1800, 330);
  lblStatus.BorderStyle = 1;
  cmdExit.Move(12240, 30, 1320, 450);
  cmdExit.Caption = "&Z結束";
  // Moving to this button does not run the leave check of the box being left, so a refused entry
  // cannot keep the user from leaving.
  cmdExit.CausesValidation = false;

  elaCmd.Align = 4;
  elaCmd.Width = kCmdBarWidth;
  // The running top of the command bar, carried through all the button groups below. Six commands
  // of 510 bring it from 150 to 3210, so an added command moves everything under it down.
  double y = 150;
  const std::pair<CommandButton*, const char*> commands[] = {{&cmdAddnew, "&A新增"}, {&cmdQuery, "&Q查詢"},
                                                             {&cmdUpdate, "&U修正"}, {&cmdDelete, "&D刪除"},
                                                             {&cmdPrint, "&P列印"},  {&cmdBrowse, "&B瀏覽"}};
  for (const auto& [button, caption] : commands) {
    button->Move(120, y, 1380, 450);
    button->Caption = QString::fromUtf8(caption);
    y += 510;
  }
  cmdFirst.Move(120, y, 660, 420);
  cmdPrevious.Move(840, y, 660, 420);
  cmdNext.Move(120, y + 480, 660, 420);
  cmdLast.Move(840, y + 480, 660, 420);
  cmdFirst.Picture = standardPicture(QStyle::SP_MediaSkipBackward);
  cmdPrevious.Picture = standardPicture(QStyle::SP_MediaSeekBackward);
  cmdNext.Picture = standardPicture(QStyle::SP_MediaSeekForward);
  cmdLast.Picture = standardPicture(QStyle::SP_MediaSkipForward);
  cmdFirst.ToolTipText = "第一筆";
  cmdPrevious.ToolTipText = "上一筆";
  cmdNext.ToolTipText = "下一筆";
  cmdLast.ToolTipText = "最後一筆";
  // The second row of arrows ends at y + 900, which leaves a gap of 180 before the next group.
  y += 1080;
  cmdFixBuyPrice.Move(120, y, 1380, 450);
  cmdFixBuyPrice.Caption = "修改單價";
  cmdQrySIn.Move(120, y + 510, 1380, 450);
  cmdQrySIn.Caption = "&I 進貨明細";
  cmdSuppQuotForm.Move(120, y + 1020, 1380, 450);
  cmdSuppQuotForm.Caption = "詢價單";
  y += 1740;
  cmdExec.Move(120, y, 1380, 510);
  cmdExec.Caption = "&Y確認";
  cmdCancel.Move(120, y + 570, 1380, 510);
  cmdCancel.Caption = "&X取消";
  // These act at once: the box being left keeps its text unchecked.
  cmdAddnew.CausesValidation = false;
  cmdQuery.CausesValidation = false;
  cmdCancel.CausesValidation = false;

  elaMain.Align = 5;
  tabPage.Move(60, 60, 13500, 9100);
  // The order of the captions is the order of the pages. Other methods test and set CurrTab by
  // number, 0 for the boxes and 1 for the list, so a page inserted in front would break them.
  tabPage.Caption = "資料視窗|瀏覽視窗|其它作業";

  layoutBoxes();

  fgList.Move(60, 60, 13300, 8500);
  // The enumerators are used as column indexes, so the count follows the enum when a column is
  // added before vlColumns.
  fgList.Cols = vlColumns;
  // Only the header row, which HasRecords takes as an empty list.
  fgList.Rows = 1;
  fgList.FixedCols = 0;

  fraRenumber.Move(150, 150, 6300, 2850);
  fraRenumber.Caption = "物料編號修改";
  lblVURNo_Old.Move(150, 480, 1800, 300);
  lblVURNo_Old.Caption = "物料編號(舊)：";
  textVURNo_Old.Move(1950, 450, 1900, kBoxHeight);
  txtVURName_Old.Move(3900, 450, 2250, kBoxHeight);
  txtVURName_Old.TabStop = false;
  // Locked and out of the tab order: the box shows a name and takes no typing.
  txtVURName_Old.Locked = true;
  lblVURNo_New.Move(150, 930, 1800, 300);
  lblVURNo_New.Caption = "物料編號(新)：";
  textVURNo_New.Move(1950, 900, 1900, kBoxHeight);
  cmdUpdCheck.Move(3900, 870, 1500, 420);
  cmdUpdCheck.Caption = "確定修改";
  lblRenumberNote(0).Move(150, 1410, 6000, 600);
  // A text for the user only. The right itself is decided by MayChangeNumber, so the wording has
  // to follow any change there.
  lblRenumberNote(0).Caption = "物料編號,在 [修正]模式,無法修改,只適用[QMSA]權限";
  lblRenumberNote(0).WordWrap = true;
  lblRenumberNote(1).Move(150, 2100, 6000, 600);
  lblRenumberNote(1).Caption = "若該物料要隱藏,[入庫/不入庫]欄,輸入S";
  lblRenumberNote(1).WordWrap = true;

  fraPOS.Move(6600, 150, 6600, 3300);
  fraPOS.Caption = "POS 物料檔";
  lblTextDir.Move(150, 480, 1500, 300);
  lblTextDir.Caption = "檔案存放目錄：";
  TextDir.Move(1650, 450, 4800, kBoxHeight);
  checkNoPrice.Move(150, 900, 6300, 330);
  checkNoPrice.Caption = "不轉出物料單價";
  checkMatPriceBySupp_PO.Move(150, 1290, 6300, 330);
  checkMatPriceBySupp_PO.Caption = "依報價檔轉出物料單價";
  checkBuySuppNo.Move(150, 1680, 6300, 330);
  checkBuySuppNo.Caption = "以供應商寫至前台類別MatType欄";
  cmdGeVURMatList.Move(150, 2250, 3000, 510);
  cmdGeVURMatList.Caption = "開始轉檔";
  cmdVURMatList.Move(3300, 2250, 3150, 510);
  cmdVURMatList.Caption = "開始轉檔   (指定店別使用的物料)";
  fgTemp.Visible = false;

  // These four controls get no place here; Form_Resize puts them under the list.
  checkAllStore.Caption = "所有分店";
  checkAllVUR.Caption = "所有物料";
  cmdToStore.Caption = "設定要下載到分店的物料";
  cmdClearSetting.Caption = "清除設定";
  // They act on the list: a folder typed on the other page stays unchecked.
  cmdToStore.CausesValidation = false;
  cmdClearSetting.CausesValidation = false;
}

// Places each box with its label, column by column. The sequence here sets positions only, while
// the tab order comes from the declarations in the header. The label indexes run on from the left
// column to the right one, so a field added in the middle shifts the indexes after it, including
// those underlined below.
void fmBVR380::layoutBoxes() {
  placeColumn({{&txtVURNo, &lblField0(0), "物料編號:"},
               {&txtVURNo_S, &lblField0(1), "廠商物料編號:"},
               {&txtLType, &lblField0(2), "大類別:"},
               {&txtVURName, &lblField0(3), "物料名稱:"},
               {&txtVURDscp, &lblField0(4), "規格說明:"},
               {&txtUnit, &lblField0(5), "進貨單位:"}},
              150, 1500, 3300);
  placeColumn({{&txtPurPriceB, &lblField0(6), "單價下限:"},
               {&txtPurPriceE, &lblField0(7), "單價上限:"},
               {&txtPurQtyB, &lblField0(8), "進貨數量下限:"},
               {&txtPurQtyE, &lblField0(9), "進貨數量上限:"},
               {&txtImageFile, &lblField0(10), "影像檔名稱:"}},
              5250, 1600, 2400);
  Image1.Move(9750, 150, 2700, 2550);
  // Scales the picture to the frame, whatever the size of the file.
  Image1.Stretch = true;
  Image1.BorderStyle = 1;
  // Hidden but needed: the record's number travels in txtRNo, and ExecDelete works on the material
  // it names.
  for (TextBox* hidden : {&txtRNo, &txtFileDate, &txtUpdDate}) {
    hidden->Move(0, 0, 900, kBoxHeight);
    hidden->Visible = false;
    hidden->TabStop = false;
  }

  // Starts below the six rows above, the last of which ends at 150 + 5 * 450 + 330 = 2730.
  vsIndexTab1.Move(150, 2940, 13050, 5550);
  vsIndexTab1.Caption = "其它&1|庫存資料&2|部門庫存&3";

  placeColumn({{&txtUUnit, &lblField1(0), "耗用單位:"},
               {&txtSUnit, &lblField1(1), "售出單位:"},
               {&txtDUnit, &lblField1(2), "叫貨單位:"},
               {&txtDSpec, &lblField1(3), "叫貨規格:"},
               {&txtMinBuy, &lblField1(4), "最小進貨數量:"},
               {&txtVURFlag, &lblField1(5), "是否入庫:"},
               {&txtUQty, &lblField1(6), "換算數量:"}},
              150, 1650, 2100);
  placeColumn({{&txtPriceRate, &lblField1(7), "加成比率:"},
               {&txtInTAX, &lblField1(8), "稅別:"},
               {&txtRemark, &lblField1(9), "備註說明:"},
               {&txtUserID, &lblField1(10), "建檔人員:"},
               {&txtUpdUserID, &lblField1(11), "修改人員:"},
               {&txtStoreID, &lblField1(12), "適用店別:"}},
              6300, 1350, 2250);
  // The notes are tied to their rows by number, counted from 0: row 4 is txtMinBuy, row 5
  // txtVURFlag, and row 1 of the right column txtInTAX. A row inserted above them needs these
  // factors raised as well.
  lblNote1(0).Move(4020, 150 + 4 * kRowStep + 30, 2200, 300);
  lblNote1(0).Caption = "進貨數量:以倍數為進貨數量";
  lblNote1(0).FontSize = 9;
  lblNote1(1).Move(4020, 150 + 5 * kRowStep + 30, 900, 300);
  lblNote1(1).Caption = "(Y/N)";
  lblNote1(2).Move(10020, 150 + kRowStep + 30, 2900, 300);
  lblNote1(2).Caption = "代碼檔:VURTAX:應稅/零稅率";
  lblNote1(2).FontSize = 9;
  // Has to follow placeColumn, whose Move would set the width back to 2250.
  txtRemark.Width = 3500;
  txtUserID.TabStop = false;
  txtUpdUserID.TabStop = false;
  // The boxes that open a list on a double click.
  for (Label* l : {&lblField0(2), &lblField0(5), &lblField1(0), &lblField1(8), &lblField1(12)}) l->FontUnderline = true;

  placeColumn({{&txtLastQty, &lblField2(0), "上期庫存:"},
               {&txtLastAmt, &lblField2(1), "庫存金額:"},
               {&txtInQty, &lblField2(2), "進貨數量:"},
               {&txtInAmt, &lblField2(3), "進貨金額:"},
               {&txtOutQty, &lblField2(4), "領貨數量:"},
               {&txtOutAmt, &lblField2(5), "領貨金額:"},
               {&txtVURQty, &lblField2(6), "總庫存量:"}},
              150, 1650, 2400);
  placeColumn({{&txtSafeQty, &lblField2(7), "安全庫存量:"},
               {&txtBuyDate, &lblField2(8), "最近採購日期:"},
               {&txtBuySuppNo, &lblField2(9), "最近採購廠商:"},
               {&txtAvgPrice, &lblField2(10), "平均價格:"},
               {&txtSalePrice, &lblField2(11), "售價:"},
               {&txtBuyPrice, &lblField2(12), "最近購入價格:"}},
              6300, 1650, 2400);

  // This label array starts at 1, so that an index equals the department's number.
  placeColumn({{&txtQty1, &lblField3(1), "部門1庫存量:"},
               {&txtQty2, &lblField3(2), "部門2庫存量:"},
               {&txtQty3, &lblField3(3), "部門3庫存量:"},
               {&txtQty4, &lblField3(4), "部門4庫存量:"},
               {&txtQty5, &lblField3(5), "部門5庫存量:"}},
              150, 1650, 2400);
  placeColumn({{&txtQty6, &lblField3(6), "部門6庫存量:"},
               {&txtQty7, &lblField3(7), "部門7庫存量:"},
               {&txtQty8, &lblField3(8), "部門8庫存量:"},
               {&txtQty9, &lblField3(9), "部門9庫存量:"},
               {&txtQty10, &lblField3(10), "部門10庫存量:"}},
              6300, 1650, 2400);
}

// The pages take the room between the bars; the list fills its page.
void fmBVR380::Form_Resize() {
  // Leaves a margin of 60 on both sides: a panel 13740 wide gives 13620. The lower limit keeps the
  // sizes positive when the window is made very small.
  const double w = std::max(3000.0, double(elaMain.Width) - 120);
  const double h = std::max(3000.0, double(elaMain.Height) - 120);
  tabPage.Move(60, 60, w, h);
  // The store assignment under the list.
  const double y = std::max(1200.0, double(fraPage1.Height) - 540);
  fgList.Move(60, 60, std::max(1000.0, w - 240), y - 150);
  checkAllStore.Move(60, y + 60, 1500, 330);
  checkAllVUR.Move(1620, y + 60, 1500, 330);
  cmdToStore.Move(3240, y, 3000, 450);
  cmdClearSetting.Move(6360, y, 1500, 450);
  const double right = elaStatus.Width;
  // The three steps run from right to left, each using the position just set, so their order
  // matters. A bar 15360 wide puts the exit button at 13950 and the status label at 12090, and
  // makes the message bar 10110 wide. At the limit of 12240 the results are the places given in
  // Design, and a narrower window cuts the bar off at the right.
  cmdExit.Left = std::max(12240.0, right - 1410);
  lblStatus.Left = double(cmdExit.Left) - 1860;
  elaMsg.Width = std::max(3000.0, double(lblStatus.Left) - 1980);
}
