// The query-conditions window: its look, its life (loaded once, only ever
// hidden) and SetQuery.
#include "foundation/errors.h"
#include "foundation/globals.h"
#include "foundation/lookups.h"
#include "foundation/window_helpers.h"
#include "platform/err.h"
#include "platform/settings.h"
#include "platform/vb.h"
#include "receiving/fmBVR640.h"
#include "storage/fmQuery.h"

namespace {
constexpr long kQueryBackColor = 0xFFFFC0;  // light cyan
constexpr int kErrFormShown = 400;          // a window already up cannot be shown modally

// The rows of the conditions, from the top of the panel.
constexpr double kRowTop = 150;
constexpr double kRowStep = 480;
constexpr double kBoxHeight = 360;
constexpr double kLabelLeft = 240;
constexpr double kBoxLeft = 1800;

double rowTop(int row) { return kRowTop + (row - 1) * kRowStep; }

void placeLabel(Label& l, int row, const QString& caption, double left = kLabelLeft, double width = 1500) {
  l.Caption = caption;
  l.BackStyle = 0;
  l.Move(left, rowTop(row) + 45, width, kBoxHeight);
}

void placeBox(TextBox& t, int row, double left, double width) { t.Move(left, rowTop(row), width, kBoxHeight); }

// A range on one row: from-box, "-至-", to-box.
void placeRange(Label& label, const QString& caption, TextBox& from, Label& to, TextBox& upto, int row) {
  placeLabel(label, row, caption);
  placeBox(from, row, kBoxLeft, 1800);
  placeLabel(to, row, QStringLiteral("-至-"), 3700, 500);
  to.Alignment = vbCenter;
  placeBox(upto, row, 4300, 1800);
}
}  // namespace

fmQuery::fmQuery() : Form("fmQuery") {
  BVR_ON(cmdOK, Click);
  BVR_ON(cmdCancel, Click);
  BindCodeEvents();
  BindRangeEvents();
}

void fmQuery::BindFieldKeys(TextBox& box) {
  TextBox* b = &box;
  box.GotFocus = [b] { SelectText(*b); };
  box.KeyDown = [](int& KeyCode, int Shift) {
    (void)Shift;
    KeyToTab(KeyCode);
  };
  box.KeyPress = [](int& KeyAscii) {
    if (KeyAscii == vbKeyReturn) KeyAscii = 0;
  };
}

void fmQuery::Design() {
  Caption = QStringLiteral("查詢條件輸入");
  BorderStyle = vbFixedDialog;
  ControlBox = false;
  MinButton = false;
  MaxButton = false;
  BackColor = kQueryBackColor;
  FontName = QStringLiteral("新細明體");
  FontSize = 11.25;
  Move(0, 0, 10680, 7905);

  fraQuery.Move(0, 0, 10680, 6480);
  fraQuery.BackColor = kQueryBackColor;
  fraQuery.BorderStyle = 0;

  placeRange(lblSInDate, QStringLiteral("進貨日期"), txtSInDateB, lblSInDateTo, txtSInDateE, 1);
  placeRange(lblSinNo, QStringLiteral("進貨單號"), txtSinNoB, lblSinNoTo, txtSinNoE, 2);

  // Label1(0) is a sliver above the material row.
  Label1(0).Caption = QStringLiteral("物料編號:");
  Label1(0).BackStyle = 0;
  Label1(0).Move(kLabelLeft, rowTop(3) - 60, 1500, 45);
  placeLabel(Label1(4), 3, QStringLiteral("物料代號"));
  Label1(4).FontUnderline = true;
  placeBox(txtVURNoB, 3, kBoxLeft, 1300);
  placeBox(txtVurNameB, 3, 3150, 2000);
  placeLabel(Label4, 3, QStringLiteral("-至-"), 5200, 500);
  Label4.Alignment = vbCenter;
  placeBox(txtVURNoE, 3, 5750, 1300);
  placeBox(txtVurNameE, 3, 7100, 2000);

  placeLabel(Label1(3), 4, QStringLiteral("物料名稱"));
  placeBox(txtVURName, 4, kBoxLeft, 3350);
  placeLabel(Label1(1), 5, QStringLiteral("大類別"));
  placeBox(txtLType, 5, kBoxLeft, 1300);
  placeLabel(lblSuppNo, 6, QStringLiteral("廠商代號"));
  lblSuppNo.FontUnderline = true;
  placeBox(txtSuppNo, 6, kBoxLeft, 1300);
  placeBox(txtSuppName, 6, 3150, 3500);

  placeLabel(Label3, 7, QStringLiteral(" 部門別"));
  placeBox(txtGLCOM1, 7, kBoxLeft, 1300);
  placeBox(txtGlname1, 7, 3150, 2000);
  placeLabel(Label1(2), 7, QStringLiteral("-至-"), 5200, 500);
  Label1(2).Alignment = vbCenter;
  placeBox(txtGLCOM2, 7, 5750, 1300);
  placeBox(txtGlname2, 7, 7100, 2000);

  placeLabel(lblPaid(6), 8, QStringLiteral("付帳情形"));
  lblPaid(6).FontUnderline = true;
  placeBox(txtPaid, 8, kBoxLeft, 800);
  placeBox(txtPaidName, 8, 2650, 2500);

  placeRange(lblSlipDate, QStringLiteral("送單日期"), txtSlipDateB, lblSlipDateTo, txtSlipDateE, 9);
  placeRange(lblSendDate, QStringLiteral("交貨日期"), txtSendDateB, lblSendDateTo, txtSendDateE, 10);
  placeRange(lblPayDate, QStringLiteral("付款日期"), txtPayDateB, lblPayDateTo, txtPayDateE, 11);

  placeLabel(Label1(5), 12, QStringLiteral("發票號碼 "));
  placeBox(txtInvNO, 12, kBoxLeft, 2500);
  placeLabel(Label1(6), 13, QStringLiteral("單據型態(B,A已驗收:1,未驗收 :2)"), kLabelLeft, 3600);
  placeBox(txtYES, 13, 3900, 600);

  cmdOK.Caption = QStringLiteral("&Y查詢");
  cmdOK.Move(6600, 6780, 1800, 540);
  cmdCancel.Caption = QStringLiteral("&X取消");
  cmdCancel.Move(8580, 6780, 1800, 540);
  // Cancel leaves at any time, also from a box whose check refuses.
  cmdCancel.CausesValidation = false;

  elaMsg.Move(0, 7530, 8400, 375);
  lblMode.Move(8400, 7530, 2280, 375);
  lblMode.BorderStyle = 1;

  // The name boxes beside codes only show; the editing colour locks them.
  for (TextBox* t : {&txtSuppName, &txtGlname1, &txtGlname2, &txtPaidName}) t->TabStop = false;

  // Receiving dates first, document numbers second, the header dates at 12
  // to 17 and the invoice number at 18.
  int tab = 0;
  for (TextBox* t : {&txtSInDateB, &txtSInDateE, &txtSinNoB, &txtSinNoE, &txtVURNoB, &txtVURNoE, &txtVURName,
                     &txtLType, &txtSuppNo, &txtGLCOM1, &txtGLCOM2, &txtPaid, &txtSlipDateB, &txtSlipDateE,
                     &txtSendDateB, &txtSendDateE, &txtPayDateB, &txtPayDateE, &txtInvNO, &txtYES, &txtVurNameB,
                     &txtVurNameE})
    t->TabIndex = tab++;
  cmdOK.TabIndex = tab++;
  cmdCancel.TabIndex = tab++;
}

void fmQuery::Form_Load() {
  ClearInputs(*this);
  G.gvDefDeptNo = GetSetting(QStringLiteral("VUR"), QStringLiteral("A1"), QStringLiteral("DEFDEPTNO"), QString());
  if (G.gsUserID != u"QMLOR" && !G.gvDefDeptNo.isEmpty()) {
    txtGLCOM1.Text = G.gvDefDeptNo;
    txtGLCOM2.Text = G.gvDefDeptNo;
  }
  // The range then runs from the company to the default department.
  if (!G.gvDefCompNo.isEmpty()) txtGLCOM1.Text = G.gvDefCompNo;
  WriteLog(QStringLiteral("CheckPoint1"));
  QString name;
  if (!txtGLCOM1.Text().isEmpty() && GetDeptName(txtGLCOM1.Text(), name)) txtGlname1.Text = name;
  WriteLog(QStringLiteral("CheckPoint2"));
  if (!txtGLCOM2.Text().isEmpty() && GetDeptName(txtGLCOM2.Text(), name)) txtGlname2.Text = name;
  WriteLog(QStringLiteral("CheckPoint3"));
}

void fmQuery::Form_Activate() {
  CenterForm(*this);
  ColorEditCtrls(*this);
}

void fmQuery::Form_QueryUnload(int& Cancel, int UnloadMode) {
  (void)UnloadMode;
  // The window lives as long as the program, keeping its conditions.
  Cancel = 1;
  Hide();
}

void fmQuery::cmdCancel_Click() { Hide(); }

bool fmQuery::SetQuery(const QString& pvQueryTable, QString& pvWhere, double& pvRecCount) {
  bool result = false;
  Load();
  mvQueryTable = pvQueryTable;
  ArrangeFor(MaterialQuery());
  mvMaxRows = 2000;
  mbConfirmed = false;
  vb::Err().Clear();
  Show(vbModal);
  if (vb::Err().Number == kErrFormShown) {
    ErrReport(QStringLiteral("SetQuery"));
    Unload();
    return false;
  }
  // Only a clause the query button stored in this showing counts: the cancel
  // button, or any other way of closing, hands back nothing.
  if (mbConfirmed) {
    pvWhere = mvWhere;
    pvRecCount = mvRecCount;
    result = true;
  }
  Unload();
  return result;
}

bool fmQuery::HaveSIN_H() {
  // The main window found out at its set-up whether the installation has the
  // header table; without a main window nothing may name it.
  return G.gMainForm && G.gMainForm->mbHaveSIN_H;
}
