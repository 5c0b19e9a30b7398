// The receiving window as drawn: captions, tool tips, colours and the layout.
//
// The window runs maximised on screens from 1366 x 768 up, so the frame is
// held by layouts rather than fixed positions: the head bar on top, the
// command bar down the left edge, the status bar at the bottom and the tab
// container taking the rest. A control that the set-up hides leaves no gap.
#include <QApplication>
#include <QBoxLayout>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

#include "receiving/fmBVR640.h"

namespace {

constexpr long kHeadBack = RGB(0, 51, 102);   // dark blue head bar
constexpr long kHeadText = RGB(255, 255, 255);

QImage standardPicture(QStyle::StandardPixmap which) {
  return QApplication::style()->standardIcon(which).pixmap(20, 20).toImage();
}

// Labels in a layout sit on the middle line of the box beside them.
void middle(Label& l, Qt::Alignment horizontal = Qt::AlignLeft) {
  if (auto* w = qobject_cast<QLabel*>(l.widget())) w->setAlignment(horizontal | Qt::AlignVCenter);
}

void widthAtLeast(Control& c, int pixels) {
  if (c.widget()) c.widget()->setMinimumWidth(pixels);
}

void fixedWidth(Control& c, int pixels) {
  if (c.widget()) c.widget()->setFixedWidth(pixels);
}

void expanding(Control& c) {
  if (c.widget()) c.widget()->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

QBoxLayout* row(QWidget* parent = nullptr) {
  auto* l = new QHBoxLayout(parent);
  l->setContentsMargins(parent ? 6 : 0, parent ? 4 : 0, parent ? 6 : 0, parent ? 4 : 0);
  l->setSpacing(6);
  return l;
}

QBoxLayout* column(QWidget* parent = nullptr) {
  auto* l = new QVBoxLayout(parent);
  l->setContentsMargins(parent ? 6 : 0, parent ? 6 : 0, parent ? 6 : 0, parent ? 6 : 0);
  l->setSpacing(6);
  return l;
}

void add(QBoxLayout* l, Control& c, int stretch = 0) { l->addWidget(c.widget(), stretch); }

// The top of the document page: the header fields, the totals with the
// document buttons, and the frequent suppliers. Where the page is wide enough
// the fields stand three to a row beside the totals and the suppliers; on a
// narrower page (a 1024-pixel screen) two to a row with the document buttons
// under them and the suppliers under the totals, so that nothing overlaps.
// Each field is a caption right-aligned, its box and, for a code, the name
// beside it; the suppliers keep their room while hidden, so the header stays
// where it is when the mode changes.
class DocumentTop : public QObject {
 public:
  struct Field {
    Label* caption;
    TextBox* box;
    int boxWidth;  // 0: the box takes the rest of its row
    TextBox* name = nullptr;
    int nameWidth = 0;  // the least room of the name
  };
  DocumentTop(QWidget* page, QGridLayout* top, int pageMargins, std::vector<Field> fields,
              std::vector<std::pair<Label*, TextBox*>> totals, std::vector<QWidget*> buttons, QWidget* suppliers)
      : QObject(page),
        page_(page),
        top_(top),
        fields_(std::move(fields)),
        totals_(std::move(totals)),
        buttons_(std::move(buttons)),
        suppliers_(suppliers) {
    QSizePolicy keep = suppliers_->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    suppliers_->setSizePolicy(keep);
    for (const Field& f : fields_) {
      middle(*f.caption, Qt::AlignRight);
      if (f.boxWidth > 0) f.box->widget()->setFixedWidth(f.boxWidth);
      if (f.name) f.name->widget()->setMinimumWidth(f.nameWidth);
    }
    for (const auto& [caption, box] : totals_) middle(*caption, Qt::AlignRight);
    arrange(true);
    wideWidth_ = top_->minimumSize().width() + pageMargins;
    page_->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Resize && (page_->width() >= wideWidth_) != wide_) {
      arrange(!wide_);
      if (page_->layout()) page_->layout()->activate();
    }
    return false;
  }

 private:
  void arrange(bool wide) {
    wide_ = wide;
    while (QLayoutItem* item = top_->takeAt(0)) delete item;  // sub-layouts go, the widgets stay
    const int groups = wide ? 3 : 2;
    auto* header = new QGridLayout;
    header->setHorizontalSpacing(6);
    header->setVerticalSpacing(5);
    int slot = 0;
    for (const Field& f : fields_) {
      const int r = slot / groups, group = slot % groups;
      const int span = f.boxWidth > 0 ? 1 : groups - group;
      header->addWidget(f.caption->widget(), r, group * 2);
      auto* cell = new QHBoxLayout;
      cell->setSpacing(4);
      cell->addWidget(f.box->widget(), f.boxWidth > 0 ? 0 : 1);
      if (f.name) cell->addWidget(f.name->widget(), 1);
      else if (f.boxWidth > 0) cell->addStretch(1);
      header->addLayout(cell, r, group * 2 + 1, 1, span * 2 - 1);
      slot += span;
    }
    for (int g = 0; g < groups; ++g) header->setColumnStretch(g * 2 + 1, 1);

    auto* totals = new QGridLayout;
    totals->setVerticalSpacing(4);
    int r = 0;
    for (const auto& [caption, box] : totals_) {
      totals->addWidget(caption->widget(), r, 0);
      totals->addWidget(box->widget(), r++, 1);
    }
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(4);
    if (wide) {
      // Two beside each other under the totals, the last under them.
      for (size_t i = 0; i + 1 < buttons_.size(); ++i) buttons->addWidget(buttons_[i]);
      totals->addLayout(buttons, r++, 0, 1, 2);
      totals->addWidget(buttons_.back(), r++, 0, 1, 2);
    } else {
      for (QWidget* b : buttons_) buttons->addWidget(b);
      buttons->addStretch(1);
      header->addLayout(buttons, (slot + groups - 1) / groups, 0, 1, groups * 2);
    }
    totals->setRowStretch(r, 1);

    top_->addLayout(header, 0, 0, wide ? 1 : 2, 1);
    top_->addLayout(totals, 0, 1);
    top_->addWidget(suppliers_, wide ? 0 : 1, wide ? 2 : 1, Qt::AlignTop);
    top_->setColumnStretch(0, 1);
    top_->setRowStretch(1, wide ? 0 : 1);
  }

  QWidget* page_;
  QGridLayout* top_;
  std::vector<Field> fields_;
  std::vector<std::pair<Label*, TextBox*>> totals_;
  std::vector<QWidget*> buttons_;
  QWidget* suppliers_;
  bool wide_ = true;
  int wideWidth_ = 0;
};

}  // namespace

void fmBVR640::Design() {
  Caption = QStringLiteral("BVR640 進貨作業");
  FontName = QStringLiteral("新細明體");
  FontSize = 11;
  Move(0, 0, 19200, 11400);  // 1280 x 760 pixels before it is maximised
  DesignCaptions();
  DesignLayout();
}

void fmBVR640::DesignCaptions() {
  // Head bar.
  elaHead.BackColor = kHeadBack;
  lblHead(0).Caption = QStringLiteral("BVR640");
  lblHead(1).Caption = QStringLiteral("進貨作業");
  lblHead(2).Caption = QString();
  for (Label* l : lblHead.Items()) {
    l->BackStyle = 0;
    l->ForeColor = kHeadText;
    l->FontBold = true;
  }
  lblHead(1).FontSize = 16;
  cmdExportQRV.Caption = QStringLiteral(" 轉出叫貨採購單");

  // Command bar.
  cmdAddnew.Caption = QStringLiteral("&A新增");
  cmdQuery.Caption = QStringLiteral("&Q查詢");
  cmdUpdate.Caption = QStringLiteral("&U修正");
  cmdDelete.Caption = QStringLiteral("&D刪除");
  cmdPrint.Caption = QStringLiteral("&P列印");
  cmdBrowse.Caption = QStringLiteral("&B瀏覽");
  cmdFirst.Picture = standardPicture(QStyle::SP_MediaSkipBackward);
  cmdPrevious.Picture = standardPicture(QStyle::SP_MediaSeekBackward);
  cmdNext.Picture = standardPicture(QStyle::SP_MediaSeekForward);
  cmdLast.Picture = standardPicture(QStyle::SP_MediaSkipForward);
  cmdFirst.ToolTipText = QStringLiteral("第一筆 (Home)");
  cmdPrevious.ToolTipText = QStringLiteral("上一筆 (Page Up)");
  cmdNext.ToolTipText = QStringLiteral("下一筆 (Page Down)");
  cmdLast.ToolTipText = QStringLiteral("最後一筆 (End)");
  cmdExec.Caption = QStringLiteral("&Y確認");
  cmdExec.ToolTipText = QStringLiteral("確認存檔 (F2)");
  cmdCancel.Caption = QStringLiteral("&X取消");
  cmdCancel.ToolTipText = QStringLiteral("取消 (F4)");
  cmdAddSIN_PO.Caption = QStringLiteral("帶入訂購單");
  cmdPrintP.Caption = QStringLiteral(" 請購單");
  cmdPrintQ.Caption = QStringLiteral("單據列印");
  cmdPrintQ2.Caption = QStringLiteral("單據套表");
  cmdExit.Caption = QStringLiteral("&Z結束");

  // Status bar.
  lblStatus.Caption = QString();
  lblMode.Caption = QString();
  elaMsg.BackColor = vbWindowBackground;

  // Tab pages.
  tabPage.Caption = QStringLiteral("資料視窗|瀏覽視窗|功能設定|修改單價|修改廠商記錄檔");

  // Document page: header captions.
  lblSInDate(0).Caption = QStringLiteral("進貨日期");
  lblSInDate(1).Caption = QStringLiteral("進貨單號:");
  lblSInDate(2).Caption = QStringLiteral("備註");
  lblSInDate(3).Caption = QStringLiteral("發票號碼");
  lblSInDate(4).Caption = QStringLiteral("需求日期");
  lblSInDate(5).Caption = QStringLiteral("交貨日期");
  lblPaid(0).Caption = QStringLiteral("部門");
  lblPaid(1).Caption = QStringLiteral("單據類別");
  lblPaid(6).Caption = QStringLiteral("付帳");
  lblTaxRate(0).Caption = QStringLiteral("進貨金額");
  lblTaxRate(1).Caption = QStringLiteral("稅金:");
  lblTaxRate(2).Caption = QStringLiteral("合計");
  lblTaxRate(4).Caption = QStringLiteral("稅率:");
  lblSuppNo.Caption = QStringLiteral("廠商");
  lblSlipDate.Caption = QStringLiteral("送單日期");
  lblSendDate.Caption = QStringLiteral("送件日期");
  lblPayDate.Caption = QStringLiteral("付款日期");

  // Display-only boxes stay out of the tab order, so the edit colouring locks them.
  for (TextBox* t : {&txtSInNo, &txtSuppName, &txtSlipTypeName, &txtDeptName, &txtPaidName, &txtTAmt,
                     &txtTaxAmt, &txtAAmt, &txtCompName, &txtRNO_H, &txtUserID_H, &txtStockNo, &txtTotalPay})
    t->TabStop = false;
  for (TextBox* t : {&txtTAmt, &txtTaxAmt, &txtAAmt, &txtTotalPay}) t->Alignment = vbRightJustify;
  for (Control* c : std::initializer_list<Control*>{&txtCompName, &txtRNO_H, &txtUserID_H, &txtStockNo, &Image1})
    c->Visible = false;

  // Line buttons; the supplier-code picker button is not offered.
  cmdAddItem.Caption = QStringLiteral("&A 新增明細");
  cmdDelItem.Caption = QStringLiteral("&D 刪除明細");
  cmdVurF1.Caption = QStringLiteral("&1 物料代號");
  cmdVurF2.Caption = QStringLiteral("&2 物料名稱");
  cmdVURF3.Caption = QStringLiteral("&3 廠商記錄檔");
  cmdVURF4.Caption = QStringLiteral("&4 廠商代號");
  cmdVURF4.Visible = false;
  cmdVURF5.Caption = QStringLiteral("&5 廠商報價");
  cmdVURF6.Caption = QStringLiteral("&6 組合品項");
  cmdAddItem5.Caption = QStringLiteral("5%稅新增");

  // The frequent suppliers: code and name, no caption row, the most frequent first.
  fgSUPP.FixedRows = 0;
  fgSUPP.FixedCols = 0;
  fgSUPP.Cols = 2;
  fgSUPP.Rows = 0;
  fgSUPP.ColWidth(0) = 1050;
  fgSUPP.ColWidth(1) = 2400;
  fgSUPP.SelectionMode = flexSelectionByRow;
  fgSUPP.ToolTipText = QStringLiteral("常用廠商 (最近180天)");

  cmdCopyS.Caption = QStringLiteral("進貨複製");
  cmdQrySIn.Caption = QStringLiteral("&I 進貨明細");
  cmdKiloTransfer.Caption = QStringLiteral("公制單位轉換");

  cmdPrintI1.Caption = QStringLiteral("&印訂購單1");
  cmdPrintID.Caption = QStringLiteral("&印訂購單D");
  cmdPrintI2.Caption = QStringLiteral("&印訂購單2");
  cmdPrintI5.Caption = QStringLiteral("&印出貨單5");
  cmdPrintI3.Caption = QStringLiteral("&印採購單3");
  cmdPrintI3I.Caption = QStringLiteral("&印採購單3I");
  cmdPrintI7.Caption = QStringLiteral("&印採購單7");
  cmdPrintI8.Caption = QStringLiteral("&印採購單8");
  cmdPrintI6.Caption = QStringLiteral("&印出貨單6");
  cmdExportCSV1.Caption = QStringLiteral("轉出[文字檔]");
  cmdExportCSV.Caption = QStringLiteral("轉出CSV");
  // The document prints show once the workstation's settings ask for them.
  for (CommandButton* b : {&cmdPrintI1, &cmdPrintID, &cmdPrintI2, &cmdPrintI5, &cmdPrintI3, &cmdPrintI3I, &cmdPrintI7,
                           &cmdPrintI8, &cmdPrintI6, &cmdPrintQ, &cmdPrintQ2, &cmdPrintQ2B, &cmdPrintQ2_ALL,
                           &cmdExportCSV})
    b->Visible = false;

  // Buttons that work with an unfinished header leave its check for later.
  for (Control* c : std::initializer_list<Control*>{
           &cmdAddnew,   &cmdQuery,    &cmdCancel,     &cmdExit,       &cmdCopyS,    &cmdAddSIN_PO,
           &cmdAddItem,  &cmdAddItem5, &cmdDelItem,    &cmdVurF1,      &cmdVurF2,    &cmdVURF3,
           &cmdVURF4,    &cmdVURF5,    &cmdVURF6,      &cmdKiloTransfer, &cmdExportQRV, &cmdExportCSV,
           &cmdExportCSV1, &cmdPrintQ, &cmdPrintQ2,    &cmdPrintQ2B,   &cmdPrintP,   &cmdPrintI1,
           &cmdPrintI2,  &cmdPrintI3,  &cmdPrintI3I,   &cmdPrintI5,    &cmdPrintI6,  &cmdPrintI7,
           &cmdPrintI8,  &cmdPrintID,  &cmdPrint,    &elaMsg})
    c->CausesValidation = false;

  // List page.
  cmdPrintQ2B.Caption = QStringLiteral("單據套表-批次");
  cmdPrintQ2_ALL.Caption = QStringLiteral("批次列印套表");
  cmdSendData.Caption = QStringLiteral("上傳進貨資料");
  lblTotalPay.Caption = QStringLiteral("總金額:");

  // Settings page, top to bottom, left column first.
  const std::pair<CheckBox*, const char*> boxes[] = {
      {&ckHidIsuDate, "不顯示需求日期"},
      {&ckHidSpoDate, "不顯示交貨日期"},
      {&ckHidInvNo, "不顯示發票號碼"},
      {&ckHidPaid, "不顯示  已付發票 "},
      {&ckHidTaxRate, "不顯示  稅率"},
      {&ckTaxAmt, "顯示稅率金額"},
      {&ckInputVURSet, "使用組合品項輸入"},
      {&ckHelpSupp_NoMutiSelect, "廠商紀錄檔使用單選"},
      {&ckBVR655ADDContinue, "連續新增模式"},
      {&ckHidAmt, "不顯示小數點欄位"},
      {&ckPrintI1, "訂購單(1)"},
      {&ckPrintI3, "訂購單(3)"},
      {&ckPrintI7, "訂購單(7)"},
      {&ckPrintI8, "訂購單(8)"},
      {&checkNoPrintLType, "單據列印不印大類別和入庫"},
      {&ckPrintI5, "訂購單(5)"},
      {&ckPrintI2, "訂購單(2)"},
      {&ckPrintI6, "訂購單(6)"},
      {&ckPrintQ, "單據列印"},
      {&ckPrintD, "訂購單D"},
      {&ckPrintQ2, "單據套表"},
      {&checkExportVURF, "轉出叫貨採購單(Kestrov)"},
  };
  for (const auto& [box, caption] : boxes) box->Caption = QString::fromUtf8(caption);
  lblRemark1.Caption = QStringLiteral("預設備註:");
  lblKXPrinter.Caption = QStringLiteral("KX印表機名稱:");
  cmdListPrinter(0).Caption = QStringLiteral("...");
  const char* notes[] = {
      "BVR640 :特定作業參數檔設定",
      "UseRcvWork使用驗收(若設定Y,庫存量會在驗收BVR725時才寫入進貨量,若要在BVR640進貨時寫入,則要設定 N)",
      "UseSOut使用領貨(若設定Y,BVR380物料檔才會寫入總庫存量)",
      "SinBySubDept各部門分別進貨(子部門分別進貨，且不是總倉時，不做總庫存量的變更)",
      "金額欄位 CalAmtMode (1=去尾，2=四捨五入,3自行輸入)",
      "LType  物料大類別碼(參照 作業參數檔維護)",
      "付款:必需到 [代碼檔] 維護,新增PaidMode, 01,02...",
      "判斷若是總公司  [參數檔設定] HeadOffice  = Y  編碼第四碼 - : A",
      "DefDeptNo 預設部門碼(應設分公司代碼3碼)",
      "廠商,物料-全文速查碼,輸入 / 再輸入[關鍵字]",
      "[廠商記錄檔]出現紅色字,表示該單價高於物料主檔上限",
  };
  for (int i = 0; i <= lblNote.UBound(); ++i) {
    lblNote(i).Caption = QString::fromUtf8(notes[i]);
    lblNote(i).WordWrap = true;
  }
  lblNote(0).FontBold = true;

  // Price-fix page.
  cmdSelectSInDate.Caption = QStringLiteral("進貨日期");
  cmdQueryVUR.Caption = QStringLiteral("查詢物料");
  cmdUpdatePrice.Caption = QStringLiteral("確認修改");

  // Supplier-history page, placed as drawn.
  cmdSelectSupp.Caption = QStringLiteral("選擇廠商");
  cmdSelectSupp.Move(600, 525, 2130, 810);
  lblSupp.Caption = QStringLiteral("進貨廠商");
  lblSupp.BackStyle = 0;
  lblSupp.FontName = QStringLiteral("新細明體");
  lblSupp.FontSize = 14.25;
  lblSupp.FontBold = true;
  lblSupp.ForeColor = RGB(0, 0, 192);
  lblSupp.Move(3240, 705);
  lblSupp.AutoSize = true;
  fgSupp_S.Move(600, 1530, 6105, 4845);
  cmdDelSupp_S.Caption = QStringLiteral("刪除廠商進貨記錄");
  cmdDelSupp_S.Move(6900, 5460, 2580, 885);
}

void fmBVR640::DesignLayout() {
  // --- Head bar.
  QBoxLayout* head = row(elaHead.widget());
  head->setContentsMargins(10, 4, 10, 4);
  add(head, lblHead(0));
  head->addSpacing(16);
  add(head, lblHead(1));
  head->addStretch(1);
  add(head, cmdExportQRV);
  head->addSpacing(16);
  add(head, lblHead(2));
  for (Label* l : lblHead.Items()) middle(*l);

  // --- Command bar: the document commands, the list moves, confirm and cancel,
  // the order import and the bar's prints, and the exit at the bottom.
  QBoxLayout* bar = column(elaCBar.widget());
  for (CommandButton* b : {&cmdAddnew, &cmdQuery, &cmdUpdate, &cmdDelete, &cmdPrint, &cmdBrowse}) add(bar, *b);
  auto* moves = new QGridLayout;
  moves->setSpacing(4);
  moves->addWidget(cmdFirst.widget(), 0, 0);
  moves->addWidget(cmdPrevious.widget(), 0, 1);
  moves->addWidget(cmdNext.widget(), 1, 0);
  moves->addWidget(cmdLast.widget(), 1, 1);
  bar->addLayout(moves);
  bar->addSpacing(8);
  add(bar, cmdExec);
  add(bar, cmdCancel);
  bar->addSpacing(8);
  for (CommandButton* b : {&cmdAddSIN_PO, &cmdPrintP, &cmdPrintQ, &cmdPrintQ2}) add(bar, *b);
  bar->addStretch(1);
  add(bar, cmdExit);
  fixedWidth(elaCBar, 128);
  for (Control* c : Controls())
    if (c->Container() == &elaCBar && c->widget()) c->widget()->setMinimumHeight(30);

  // --- Status bar: who, the message bar, the mode.
  QBoxLayout* status = row(elaSBar.widget());
  status->setContentsMargins(6, 2, 6, 2);
  add(status, lblStatus);
  add(status, elaMsg, 1);
  add(status, lblMode);
  middle(lblStatus);
  middle(lblMode, Qt::AlignHCenter);
  fixedWidth(lblStatus, 140);
  fixedWidth(lblMode, 130);
  if (elaMsg.widget()) elaMsg.widget()->setMinimumHeight(24);

  // --- The window: head bar, command bar beside the tabs, status bar.
  auto* frame = new QVBoxLayout(window());
  // The window is maximised; its size is the screen's, not the sum of its parts.
  frame->setSizeConstraint(QLayout::SetNoConstraint);
  frame->setContentsMargins(0, 0, 0, 0);
  frame->setSpacing(0);
  add(frame, elaHead);
  auto* middleRow = new QHBoxLayout;
  middleRow->setContentsMargins(0, 0, 0, 0);
  middleRow->setSpacing(0);
  add(middleRow, elaCBar);
  add(middleRow, tabPage, 1);
  frame->addLayout(middleRow, 1);
  add(frame, elaSBar);
  expanding(tabPage);

  // --- Document page: header fields, totals and frequent suppliers on top,
  // the document prints, the item grid, the line buttons.
  QBoxLayout* doc = column(elaDocPage.widget());
  auto* top = new QGridLayout;
  top->setHorizontalSpacing(10);
  top->setVerticalSpacing(5);
  doc->addLayout(top);
  // In the tab order. A name shows eight characters at least, the supplier's
  // ten, so that the one taken can be told.
  constexpr int date = 104, code = 72, name = 84, supplierName = 130;
  for (TextBox* t : {&txtTAmt, &txtTaxAmt, &txtAAmt}) fixedWidth(*t, 120);
  fixedWidth(fgSUPP, 240);
  if (fgSUPP.widget()) fgSUPP.widget()->setFixedHeight(150);
  new DocumentTop(elaDocPage.widget(), top, doc->contentsMargins().left() + doc->contentsMargins().right(),
                  {{&lblSInDate(0), &txtSInDate, date},
                   {&lblSInDate(1), &txtSInNo, 150},
                   {&lblSuppNo, &txtSuppNo, code, &txtSuppName, supplierName},
                   {&lblPaid(1), &txtSlipType, code, &txtSlipTypeName, name},
                   {&lblPaid(0), &txtDeptNo, code, &txtDeptName, name},
                   {&lblSInDate(4), &txtIsuDate, date},
                   {&lblSInDate(5), &txtSpoDate, date},
                   {&lblPaid(6), &txtPaid, code, &txtPaidName, name},
                   {&lblSlipDate, &txtSlipDate, date},
                   {&lblSendDate, &txtSendDate, date},
                   {&lblPayDate, &txtPayDate, date},
                   {&lblTaxRate(4), &txtTaxRate, code},
                   {&lblSInDate(3), &txtInvNo, 150},
                   {&lblSInDate(2), &txtRemark, 0}},
                  {{&lblTaxRate(0), &txtTAmt}, {&lblTaxRate(1), &txtTaxAmt}, {&lblTaxRate(2), &txtAAmt}},
                  {cmdCopyS.widget(), cmdQrySIn.widget(), cmdKiloTransfer.widget()}, fgSUPP.widget());

  QBoxLayout* prints = row();
  for (CommandButton* b : {&cmdPrintI1, &cmdPrintID, &cmdPrintI2, &cmdPrintI5, &cmdPrintI3, &cmdPrintI3I, &cmdPrintI7,
                           &cmdPrintI8, &cmdPrintI6, &cmdExportCSV1, &cmdExportCSV})
    add(prints, *b);
  prints->addStretch(1);
  doc->addLayout(prints);

  expanding(fgItem);
  add(doc, fgItem, 1);

  QBoxLayout* lines = row();
  for (CommandButton* b : {&cmdAddItem, &cmdDelItem, &cmdVurF1, &cmdVurF2, &cmdVURF3, &cmdVURF4, &cmdVURF5, &cmdVURF6,
                           &cmdAddItem5})
    add(lines, *b);
  lines->addStretch(1);
  doc->addLayout(lines);

  // --- List page: the list, its batch prints and upload, the listed total.
  QBoxLayout* list = column(elaListPage.widget());
  expanding(fgList);
  add(list, fgList, 1);
  QBoxLayout* listBar = row();
  for (CommandButton* b : {&cmdPrintQ2B, &cmdPrintQ2_ALL, &cmdSendData}) add(listBar, *b);
  listBar->addStretch(1);
  middle(lblTotalPay, Qt::AlignRight);
  add(listBar, lblTotalPay);
  add(listBar, txtTotalPay);
  fixedWidth(txtTotalPay, 140);
  list->addLayout(listBar);

  // --- Settings page: the check boxes in two columns, the remark and printer,
  // then the notes on the work parameters.
  QBoxLayout* set = column(elaSetPage.widget());
  set->setContentsMargins(16, 12, 16, 12);
  auto* checks = new QGridLayout;
  checks->setHorizontalSpacing(40);
  checks->setVerticalSpacing(4);
  const CheckBox* order[] = {&ckHidIsuDate, &ckHidSpoDate, &ckHidInvNo, &ckHidPaid, &ckHidTaxRate, &ckTaxAmt,
                             &ckInputVURSet, &ckHelpSupp_NoMutiSelect, &ckBVR655ADDContinue, &ckHidAmt,
                             &ckPrintI1, &ckPrintI3, &ckPrintI7, &ckPrintI8, &checkNoPrintLType, &ckPrintI5,
                             &ckPrintI2, &ckPrintI6, &ckPrintQ, &ckPrintD, &ckPrintQ2, &checkExportVURF};
  const int perColumn = 11;
  for (int i = 0; i < int(std::size(order)); ++i) checks->addWidget(order[i]->widget(), i % perColumn, i / perColumn);
  checks->setColumnStretch(2, 1);
  set->addLayout(checks);
  set->addSpacing(10);
  auto* texts = new QGridLayout;
  texts->setHorizontalSpacing(6);
  middle(lblRemark1, Qt::AlignRight);
  middle(lblKXPrinter, Qt::AlignRight);
  texts->addWidget(lblRemark1.widget(), 0, 0);
  texts->addWidget(textRemark1.widget(), 0, 1, 1, 2);
  texts->addWidget(lblKXPrinter.widget(), 1, 0);
  texts->addWidget(textKXPrinter.widget(), 1, 1);
  texts->addWidget(cmdListPrinter(0).widget(), 1, 2);
  fixedWidth(cmdListPrinter(0), 36);
  widthAtLeast(textRemark1, 420);
  widthAtLeast(textKXPrinter, 380);
  texts->setColumnStretch(3, 1);
  set->addLayout(texts);
  set->addSpacing(10);
  for (Label* note : lblNote.Items()) add(set, *note);
  set->addStretch(1);

  // --- Price-fix page: the date and the commands above the grid.
  QBoxLayout* price = column(elaPricePage.widget());
  QBoxLayout* priceBar = row();
  add(priceBar, cmdSelectSInDate);
  add(priceBar, textSInDate);
  fixedWidth(textSInDate, 120);
  add(priceBar, cmdQueryVUR);
  priceBar->addStretch(1);
  add(priceBar, cmdUpdatePrice);
  price->addLayout(priceBar);
  expanding(fgSupp_PO);
  add(price, fgSupp_PO, 1);

  // Everything typed sits on the middle line of its row.
  for (Control* c : Controls())
    if (auto* edit = qobject_cast<QLineEdit*>(c->widget())) edit->setMinimumHeight(26);
}
