// The receiving window's set-up: the load routine, the work parameters and
// workstation preferences turned into window state, the grid layouts and the
// list-row query, and the two material columns the window relies on.
#include "receiving/fmBVR640.h"

#include <QStringList>

#include "foundation/dates.h"
#include "foundation/dialect.h"
#include "foundation/errors.h"
#include "foundation/files.h"
#include "foundation/globals.h"
#include "foundation/gridbind.h"
#include "foundation/literals.h"
#include "foundation/window_helpers.h"
#include "foundation/workstation.h"
#include "foundation/startup.h"
#include "platform/clock.h"
#include "platform/db.h"
#include "platform/err.h"
#include "platform/settings.h"
#include "platform/system.h"
#include "platform/vb.h"

namespace {

// The position of a caption is its column number: 26 captions for the 26 columns of fgItem. The
// hidden columns, widths and formats in SetItemGridLayout go by these positions, so a caption
// inserted in the middle shifts them all.
const QStringList kItemCaptions = {
    "記錄序號", "序號",     "廠商料號", "物料編號", "物料名稱", "規格",     "單位",     "進貨數量", "單價",
    "金額",     "入庫/Y",   "大類別",   "用途",     "換算數量", "換算單位", "建檔人員", "修改人員", "建檔日期",
    "異動日期", "XX",       "驗收量",   "Fixed",    "SPO_RNO",  "QryQty",   "最小訂貨量", "稅別"};

// These 22 captions stand in the order of the columns that BuildListSQL selects. A column added or
// moved in one place has to change in the other, and in the column numbers of SetListGridLayout.
const QStringList kListCaptions = {
    "進貨單代號", "進貨日期", "部門代號", "部門名稱", "廠商代號", "廠商名稱",     "種類代碼", "單據種類",
    "發票號碼",   "稅率",     "付款",     "合  計",   "總數量",   "交貨日期",     "備註",     "建檔人員",
    "建檔日期",   "修改人員", "最後修改日期", "送單日期", "送件日期", "付款日期"};

// A work parameter, or its default when it is absent or empty.
QString param(const char* id, const QString& fallback, bool upper) {
  QString value;
  if (!getParamValue(QString::fromLatin1(id), value)) value = fallback;
  // The default is upper-cased along with a stored value, so callers that ask for it can compare
  // with "Y" alone.
  return upper ? vb::UCase(value) : value;
}

// A preference of this workstation under the program's own section.
QString programSetting(const char* app, const char* key, const QString& fallback = QString("")) {
  // Application, section and key must be the ones StoreSettingBox writes with; a mismatch would
  // bring back the default without an error.
  return GetSetting(QString::fromLatin1(app), sys::ExeName(), QString::fromLatin1(key), fallback);
}

int checkState(const QString& stored) {
  // For boxes stored as a number. "1" gives checked and "2" grayed; an empty text, "Y" or "7"
  // gives unchecked.
  const double n = vb::Round(vb::Val(stored));
  return (n == vbChecked || n == vbGrayed) ? int(n) : vbUnchecked;
}

// A statement whose failure only tells that something is missing: the error
// it leaves is not the caller's.
bool probe(const QString& sql) {
  if (!G.gConn) return false;
  const bool ok = G.gConn->Execute(sql) != nullptr;
  vb::Err().Clear();
  return ok;
}

}  // namespace

// Fills the head and status labels, which need no query, and then hands over to InitForm for all
// that depends on the database.
void fmBVR640::Form_Load() {
  const QString exe = sys::ExeFilePath();
  if (FileExists(exe)) lblHead(0).ToolTipText = QStringLiteral("檔案日期:") + vb::CStr(QVariant(sys::ExeFileDateTime()));
  const QString version = QString::number(sys::AppMajor()) + u'.' + QString::number(sys::AppMinor()) + u'.' +
                          QString::number(sys::AppRevision());
  lblHead(1).ToolTipText = QStringLiteral("V") + version;
  lblHead(2).Caption = DBDateDisp(QVariant(vb::Date()));
  lblStatus.Caption = G.gsUserID;
  // The data source names the server or the file; never the string and its password.
  lblStatus.ToolTipText = G.gConn ? vb::Text(G.gConn->Properties(QStringLiteral("Data Source"))) : QString();
  elaMsg.Caption = QStringLiteral("V.") + version;
  lblMode.Caption = QString();
  lblMode.ToolTipText = G.gsDBType;
  // The form sees a key before the control that has the focus.
  KeyPreview = true;
  // Lets the head of the window paint before the queries of InitForm keep it busy.
  DoEvents();
  InitForm();
}

// The order of the steps matters: the preferences set the amount format, and the probe sets
// mbHaveSIN_H, before the grid layouts use them, and SetInitMode comes after the layouts. Without
// a connection the error is reported and the window opens without the rest.
void fmBVR640::InitForm() {
  if (!G.gConn) {
    vb::Err().Raise(91, QStringLiteral("Object variable or With block variable not set"));
    ErrReport(QStringLiteral("InitForm"));
    WindowState = vbMaximized;
    return;
  }
  const QString Y = QStringLiteral("Y");

  // 1-3.
  txtIsuDate.Text = QString();
  txtSpoDate.Text = QString();
  // The key is checkExportQRV although the box is named checkExportVURF; the settings tab stores
  // it under the same key.
  const bool exportQRV = programSetting("VELT", "checkExportQRV") == Y;
  checkExportVURF.Value = exportQRV ? vbChecked : vbUnchecked;
  cmdExportQRV.Visible = exportQRV;
  mbCopying = false;

  // 4: parameters and preferences, each effect as it is read.
  mvPOSMode = param("POSMode", QStringLiteral("N"), false);
  checkNoPrintLType.Value = vb::UCase(programSetting("VELT", "checkNoPrintLType")) == Y ? vbChecked : vbUnchecked;
  mvCloseDate = param("CLOSEDATE", QString(), false);
  mvSinDeadLine = vb::Val(param("SIN_DeadLine", QString(), false));
  mvUseSPO = param("mvUseSPO", QStringLiteral("N"), true);
  // Tabs count from 0, so this is the fourth caption, the price-fix tab. It can be opened only
  // where purchase orders are in use.
  tabPage.TabEnabled(3) = mvUseSPO == Y;
  mvNoUpdatePrice = param("NoUpdatePrice", QStringLiteral("N"), true);
  const bool vurSet = programSetting("VELT", "ckInputVURSet", QStringLiteral("N")) == Y;
  ckInputVURSet.Value = vurSet ? vbChecked : vbUnchecked;
  cmdVURF6.Visible = vurSet;
  mvStockTrans = param("StockTrans", QString(), false);
  if (mvStockTrans.isEmpty()) cmdSendData.Visible = false;

  mvVURLock = param("VURLOCK", QStringLiteral("N"), true);
  // Members of these groups are freed from the lock "Y", while "S" binds them too. A parameter "Y"
  // becomes "N" for ADMIN, but "S" stays "S".
  if (mvVURLock != u"S" && (G.gsGrpID == u"ADMIN" || G.gsGrpID == u"QMLOR" || G.gsGrpID == u"SUPER"))
    mvVURLock = QStringLiteral("N");
  const bool locked = mvVURLock == Y || mvVURLock == u"S";
  // A lock only takes the two fields out of the Tab order here; it does not disable them.
  txtDeptNo.TabStop = !locked;
  txtSpoDate.TabStop = !locked;

  mvPriceWarning = param("PriceWarning", QStringLiteral("N"), true);
  mvNOBuyPrice = param("NOBuyPrice", QStringLiteral("N"), true);
  mvFixedPrice = param("FixedPrice", QStringLiteral("N"), true);
  const bool fixed = mvFixedPrice == Y;
  // Comes after the lock has set the Tab order, because fixed prices take the department out of it
  // whether locked or not.
  if (fixed) {
    txtDeptNo.TabStop = false;
    cmdVURF3.Visible = false;
    // In SQL a NULL matches no comparison with =, so supplier prices without a department get an
    // empty one. The error is cleared, and the window loads even if the statement fails.
    G.gConn->ExecuteGuarded(QStringLiteral("UPDATE SUPP_PO SET DEPTNO = ''  WHERE DEPTNO IS NULL "));
    vb::Err().Clear();
  }
  cmdAddSIN_PO.Visible = fixed;
  cmdPrintI3.Visible = fixed;
  cmdVURF5.Visible = fixed;

  // These two boxes are stored as numbers and not as "Y", so they are read through checkState.
  ckHelpSupp_NoMutiSelect.Value = checkState(programSetting("VELT", "ckHelpSupp_NoMutiSelect"));
  ckBVR655ADDContinue.Value = checkState(programSetting("VELT", "ckBVR655ADDContinue"));
  textKXPrinter.Text = GetSetting(QStringLiteral("VUR"), QStringLiteral("BVR640"), QStringLiteral("KXPrinter"), QString(""));

  // The choice also sets the global amount format: with the box ticked, 1234.56 shows as 1,235;
  // otherwise the format comes from the parameter file. SetItemGridLayout reads it further down.
  if (programSetting("VELT", "ckHidAmt") == Y) {
    ckHidAmt.Value = vbChecked;
    G.gsAmtFmt = QStringLiteral("#,##0");
  } else {
    ckHidAmt.Value = vbUnchecked;
    G.gsAmtFmt = ReadINI(G.gsParamFile, QStringLiteral("PARAM"), QStringLiteral("AmtFmt"));
  }
  const bool taxAmt = programSetting("VELT", "ckTaxAmt") == Y;
  ckTaxAmt.Value = taxAmt ? vbChecked : vbUnchecked;
  txtTaxAmt.Visible = taxAmt;
  lblTaxRate(1).Visible = taxAmt;
  ApplyHiddenField(ckHidIsuDate, "ckHidIsuDate", txtIsuDate, lblSInDate(4));
  ApplyHiddenField(ckHidSpoDate, "ckHidSpoDate", txtSpoDate, lblSInDate(5));
  ApplyHiddenField(ckHidInvNo, "ckHidInvNo", txtInvNo, lblSInDate(3));
  ApplyHiddenField(ckHidPaid, "ckHidPaid", txtPaid, lblPaid(6));
  ApplyHiddenField(ckHidTaxRate, "ckHidTaxRate", txtTaxRate, lblTaxRate(4));
  const std::pair<CheckBox*, const char*> prints[] = {
      {&ckPrintI1, "ckPrintI1"}, {&ckPrintD, "ckPrintD"}, {&ckPrintI2, "ckPrintI2"}, {&ckPrintI3, "ckPrintI3"},
      {&ckPrintI7, "ckPrintI7"}, {&ckPrintI8, "ckPrintI8"}, {&ckPrintI5, "ckPrintI5"}, {&ckPrintI6, "ckPrintI6"},
      {&ckPrintQ, "ckPrintQ"},   {&ckPrintQ2, "ckPrintQ2"}};
  // The print boxes are kept under "EXE", unlike the "VELT" preferences above. A value other than
  // "Y", including none at all, leaves the box unticked.
  for (const auto& [box, key] : prints) box->Value = programSetting("EXE", key) == Y ? vbChecked : vbUnchecked;
  mvFont = param("FontName", QStringLiteral("標楷體"), false);

  // 5: the optional receiving header table.
  mbHaveSIN_H = probe(QStringLiteral("Select * from SIN_H ") + QStringLiteral(" Where 1 <> 1 "));
  // The three dates exist only in the header table, so their fields and labels disappear together
  // without it.
  for (Control* c : std::initializer_list<Control*>{&lblSlipDate, &lblSendDate, &lblPayDate, &txtSlipDate,
                                                    &txtSendDate, &txtPayDate})
    c->Visible = mbHaveSIN_H;
  // Built once the probe has settled which of the two column sets applies; SetListGridLayout shows
  // or hides the matching date columns by the same flag.
  mvListSQL = BuildListSQL(mbHaveSIN_H);

  // 6.
  tabPage.Caption = QStringLiteral("資料視窗|瀏覽視窗|功能設定|修改單價|修改廠商記錄檔");
  tabPage.CurrTab = 0;

  // 7.
  mvUseSOut = param("UseSOut", QStringLiteral("N"), true);
  mvUseRcvWork = param("UseRcvWork", QStringLiteral("N"), true);
  mvSinBySubDept = param("SinBySubDept", QStringLiteral("N"), true);
  mvHeadOffice = param("HeadOffice", QStringLiteral("N"), true);

  // 8: the suppliers of the last 180 days, most lines first.
  const QString since = QuotDate(vb::Format(QVariant(vb::Date().addDays(-180)), QStringLiteral("YYYY/MM/DD")));
  // The test for NULL keeps suppliers without a type, and those with no SUPP row at all, which the
  // comparison with 'SS' alone would drop. Suppliers with equally many lines are ordered by
  // number.
  LoadFG(fgSUPP, QStringLiteral(" Select SIN.SUPPNo, SUPP.SUPPNAME From SIN Left Join SUPP On SIN.SUPPNo = SUPP.SUPPNo ") +
                     QStringLiteral(" Where SIN.SInDate >= ") + since +
                     QStringLiteral(" And (SUPP.supptype <> 'SS' Or SUPP.supptype Is Null) ") +
                     QStringLiteral(" Group By SIN.SUPPNo, SUPP.SUPPNAME ") +
                     QStringLiteral(" Order By Count(*) Desc, SIN.SUPPNo "));

  // 9-10.
  ClearInputs(*this);
  ColorBrowseCtrls(*this);
  // The layouts run after the preferences and the probe: this one takes the amount format, the
  // next one mbHaveSIN_H.
  SetItemGridLayout();
  SetListGridLayout();
  SetSideGridLayouts();

  // 11-14.
  mvCalAmtMode = param("CalAmtMode", QStringLiteral(" "), false);
  fgList.Rows = fgList.FixedRows();
  lblMode.Caption = QStringLiteral("初始模式");
  // One label serves both ways of working: it reads order date with fixed prices and delivery date
  // otherwise.
  lblSInDate(5).Caption = fixed ? QStringLiteral("訂購日期") : QStringLiteral("交貨日期");
  textRemark1.Text = GetSetting(QStringLiteral("VUR"), QStringLiteral("BVR640"), QStringLiteral("Remark"), QString(""));

  // 15-18.
  UpdateDB();
  const QString logo = sys::AppPath() + QString::fromLatin1(PATHSEP) + QStringLiteral("InvLogo.bmp");
  // The logo is optional; without the file the image is left as it is.
  if (FileExists(logo)) {
    Image1.Picture = LoadPicture(logo);
    vb::Err().Clear();  // an unreadable picture leaves the image empty
  }
  SetInitMode();
  WindowState = vbMaximized;
}

// Ticks the box and hides field and label when the stored value is exactly "Y". Otherwise only the
// box is cleared: the method never makes a field visible, so it relies on the fields being visible
// at load.
void fmBVR640::ApplyHiddenField(CheckBox& box, const char* key, Control& field, Control& label) {
  if (programSetting("VELT", key) == u"Y") {
    box.Value = vbChecked;
    field.Visible = false;
    label.Visible = false;
  } else {
    box.Value = vbUnchecked;
  }
}

void fmBVR640::UpdateDB() {
  // Nothing is tried on a connection or a material table that does not answer.
  if (!G.gConn || G.gConn->State() != db::adStateOpen) return;
  // The condition 1 <> 1 returns no rows, so the probe only asks whether the table can be read.
  // Without this test an unreadable table would look as if both columns were missing.
  if (!probe(QStringLiteral("select * from VUR where 1 <> 1 "))) return;
  struct Added {
    const char* column;
    ColumnKind kind;
    int size;
  };
  const Added columns[] = {{"InTAX", ColumnKind::Text, 10}, {"MinBuy", ColumnKind::Money, 0}};
  for (const Added& a : columns) {
    const QString column = QString::fromLatin1(a.column);
    // A column that can be selected is already there, so a later load adds nothing.
    if (probe(QStringLiteral("select ") + column + QStringLiteral(" from VUR where 1 <> 1 "))) continue;
    long long n = 0;
    const bool added = G.gConn->Execute(SqlAddColumn(QStringLiteral("VUR"), column, a.kind, a.size), n);
    // A failed addition goes to the log only; the next column is still tried and the window goes
    // on loading.
    vb::Err().Clear();
    WriteLog((added ? QStringLiteral("更新VUR-新增欄位:(") : QStringLiteral("更新VUR-新增欄位失敗:(")) + column +
             u')');
  }
}

void fmBVR640::SetItemGridLayout() {
  // One row is the caption row, so the grid starts without items.
  fgItem.Rows = 1;
  fgItem.Cols = 26;
  fgItem.FormatString = kItemCaptions.join(u'|');
  for (int c = 0; c < fgItem.Cols(); ++c) fgItem.FixedAlignment(c) = flexAlignCenterCenter;
  // Hidden columns still carry their values in each row, such as the record number in column 0.
  for (int c : {0, 13, 14, 16, 17, 18, 21, 19, 20, 22, 23}) fgItem.ColHidden(c) = true;
  // Pairs of column and width; a visible column not named here, such as 2 or 11, keeps the grid's
  // default width.
  const std::pair<int, int> widths[] = {{1, 900},  {3, 1200}, {4, 1600}, {5, 1000},  {6, 1200},  {7, 1200},
                                        {8, 1300}, {9, 1600}, {10, 900}, {12, 1600}, {24, 1200}, {25, 1200}};
  for (const auto& [c, w] : widths) fgItem.ColWidth(c) = w;
  fgItem.SelectionMode = flexSelectionFree;
  fgItem.Editable = flexEDKbd;
  fgItem.ColAlignment(2) = flexAlignLeftCenter;
  // The amount format is for amounts; a price keeps its decimals on screen too,
  // so what is shown is what is saved and multiplied.
  fgItem.ColFormat(9) = G.gsAmtFmt;
}

void fmBVR640::SetListGridLayout() {
  fgList.Cols = 22;
  fgList.FormatString = kListCaptions.join(u'|');
  for (int c = 0; c < fgList.Cols(); ++c) fgList.FixedAlignment(c) = flexAlignCenterCenter;
  fgList.Rows = fgList.FixedRows();
  // The codes of department, supplier and slip type are hidden; the name of each stands in the
  // next column, 3, 5 and 7.
  for (int c : {2, 4, 6}) fgList.ColHidden(c) = true;
  // Without SIN_H these three columns would hold only the empty placeholders from BuildListSQL.
  for (int c : {19, 20, 21}) fgList.ColHidden(c) = !mbHaveSIN_H;
  // A click on a caption sorts the list (the print-column mode uses it too);
  // documents are picked as whole rows, several at once for the batch prints.
  fgList.ExplorerBar = flexExSort;
  fgList.SelectionMode = flexSelectionByRow;
}

void fmBVR640::SetSideGridLayouts() {
  // The columns must stay in the order in which cmdQueryVUR_Click adds its cells. Cols is set
  // before FixedCols, which has to fit within it: eight fixed columns leave column 8, the price,
  // as the only one to edit.
  fgSupp_PO.Cols = 9;
  fgSupp_PO.Rows = 1;
  fgSupp_PO.FixedRows = 1;
  fgSupp_PO.FixedCols = 8;
  fgSupp_PO.FormatString = QStringLiteral("部門編號|進貨部門|廠商編號|進貨廠商|物料編號|物料名稱|單位|規格|單價");
  for (int c = 0; c < 8; ++c) fgSupp_PO.ColAlignment(c) = flexAlignCenterCenter;
  fgSupp_PO.ColAlignment(8) = flexAlignRightCenter;
  fgSupp_PO.Editable = flexEDKbdMouse;  // the fixed columns refuse; the price is typed
  fgSupp_PO.AutoSize(0, fgSupp_PO.Cols() - 1);

  fgSupp_S.Cols = 5;
  fgSupp_S.Rows = 1;
  fgSupp_S.FixedRows = 1;
  fgSupp_S.FixedCols = 0;
  fgSupp_S.FormatString = QStringLiteral("rno|物料編號|物料名稱|最近進貨日期|進貨單價");
  for (int c : {0, 4}) fgSupp_S.ColAlignment(c) = flexAlignRightCenter;
  for (int c : {1, 2, 3}) fgSupp_S.ColAlignment(c) = flexAlignLeftCenter;
  // The record number stays in the row, out of the user's sight.
  fgSupp_S.ColHidden(0) = true;
  fgSupp_S.SelectionMode = flexSelectionByRow;
  fgSupp_S.Editable = flexEDNone;
  fgSupp_S.AutoSize(0, fgSupp_S.Cols() - 1);
}

// Returns the list query without a Where or an Order By, so conditions can be appended to it. Both
// variants give 22 columns in the order of kListCaptions.
QString fmBVR640::BuildListSQL(bool withHeaderTable) const {
  // An empty text holds the place of a column that the query does not fill, so the columns after
  // it keep their numbers.
  const QString e = QStringLiteral("''");
  QStringList cols = {QStringLiteral("i.SInNo"),    QStringLiteral("i.SInDate"), QStringLiteral("i.DeptNo"),
                      e + QStringLiteral(" as DeptName"), QStringLiteral("i.SuppNo"), e + QStringLiteral(" as SuppName"),
                      QStringLiteral("i.SlipType"), e + QStringLiteral(" as SlipTypeName")};
  // With the header table, the delivery date, remark, users and dates come from the header row,
  // and the invoice number becomes a placeholder. Tax rate and payment are still read from the
  // lines.
  if (withHeaderTable) {
    cols << e + QStringLiteral(" as InvNo") << QStringLiteral("i.TaxRate") << QStringLiteral("i.Paid")
         << e + QStringLiteral(" as TAmt") << e + QStringLiteral(" as TQty") << QStringLiteral("h.spodate")
         << QStringLiteral("h.Remark") << QStringLiteral("h.UserID") << QStringLiteral("h.FileDate")
         << QStringLiteral("h.UpdUserID") << QStringLiteral("h.UpdDate") << QStringLiteral("h.SlipDate")
         << QStringLiteral("h.SendDate") << QStringLiteral("h.PayDate");
  } else {
    // Without the header table the same positions are filled from the lines, and the delivery,
    // slip, send and pay dates stay empty.
    cols << QStringLiteral("i.InvNo") << QStringLiteral("i.TaxRate") << QStringLiteral("i.Paid")
         << e + QStringLiteral(" as TAmt") << e + QStringLiteral(" as TQty") << e + QStringLiteral(" as SPODate")
         << QStringLiteral("i.Remark") << QStringLiteral("i.UserID") << QStringLiteral("i.FileDate")
         << QStringLiteral("i.UpdUserID") << QStringLiteral("i.UpdDate") << e + QStringLiteral(" as SlipDate")
         << e + QStringLiteral(" as SendDate") << e + QStringLiteral(" as PayDate");
  }
  // SIN holds one row per line, so Distinct folds a document of three lines into one list row as
  // long as the selected values agree on all three.
  QString sql = QStringLiteral(" Select Distinct ") + cols.join(QStringLiteral(", ")) +
                QStringLiteral(" From SIN i Left Join VUR s On i.vurno = s.vurno ");
  // A left join, so a document without a header row is still listed, with its header columns NULL.
  if (withHeaderTable) sql += QStringLiteral(" Left Join SIN_H h On i.SinNo = h.SinNo ");
  return sql;
}

// Only connects events; nothing here reads the database or a preference. That waits for Form_Load,
// so the window can be created before it is shown.
fmBVR640::fmBVR640() : Form("fmBVR640") {
  BVR_ON(cmdExec, Click);
  BVR_ON(cmdAddnew, Click);
  BVR_ON(cmdCopyS, Click);
  BVR_ON(cmdQuery, Click);
  BVR_ON(cmdQrySIn, Click);
  BVR_ON(cmdCancel, Click);
  BVR_ON(cmdUpdate, Click);
  BVR_ON(cmdDelete, Click);
  BVR_ON(cmdExit, Click);
  BVR_ON(cmdBrowse, Click);
  BVR_ON(cmdFirst, Click);
  BVR_ON(cmdLast, Click);
  BVR_ON(cmdNext, Click);
  BVR_ON(cmdPrevious, Click);
  BVR_ON(fgList, RowColChange);
  BVR_ON(fgList, AfterSort);
  BVR_ON(fgList, DblClick);
  BVR_ON(fgList, KeyPress);
  BVR_ON(elaMsg, Click);
  // Each part of the window connects its own controls through one of these hooks.
  BindHeaderEvents();
  BindSettingsTabEvents();
  BindPriceFixTabEvents();
  BindSupplierHistoryTabEvents();
  BindEntryEvents();
  BindSupplierPickerEvents();
  BindPrintEvents();
  BindListPrintEvents();
  BindExportEvents();
}

fmBVR640::~fmBVR640() {
  // The global pointer is cleared only if it names this window; a pointer to another main form
  // stays.
  if (G.gMainForm == this) G.gMainForm = nullptr;
}
