// Showing the list's current document: the header boxes from the list row,
// the company name and header record from the database, the lines completed
// from the material master and the supplier's quotations, and the totals.
#include "receiving/fmBVR640.h"

#include <QStringList>

#include "entry/line_rules.h"
#include "entry/quotation_marks.h"
#include "foundation/dates.h"
#include "foundation/dialect.h"
#include "foundation/errors.h"
#include "foundation/globals.h"
#include "foundation/gridbind.h"
#include "foundation/literals.h"
#include "foundation/lookups.h"
#include "platform/db.h"
#include "platform/err.h"
#include "platform/vb.h"

namespace {

// Line query columns in item-grid order; the empty ones are completed after
// the load or stay empty.
const char* const kItemColumns[] = {
    "RNo",         "ItemNo",       "'' As VURNo_S", "VURNo",        "'' As VURName", "'' As VURDscp", "Unit",
    "InQty",       "InPrice",      "InAmt",         "VURFlag",      "LTYPE",         "DSpec",         "UQty",
    "UUnit",       "UserID",       "UpdUserID",     "FileDate",     "UpdDate",       "InQty As XX",   "RcvQty",
    "'' As Fixed", "'' As SPO_RNO", "QryQty",       "'' As MinBuy", "'' As InTax"};

// A statement on the main connection; null, with the error set, when it failed.
std::shared_ptr<db::Recordset> query(const QString& sql) {
  if (!G.gConn) {
    vb::Err().Raise(91, QStringLiteral("Object variable or With block variable not set"));
    return nullptr;
  }
  return G.gConn->Execute(sql);
}

// The line statement's SIN columns read set-based, by their item-grid
// column; column 19 repeats the quantity, the others start empty (or are
// completed afterwards).
constexpr std::pair<int, const char*> kLineColumns[] = {
    {0, "RNo"},     {1, "ItemNo"},    {3, "VURNo"},     {6, "Unit"},     {7, "InQty"},   {8, "InPrice"},
    {9, "InAmt"},   {10, "VURFlag"},  {11, "LTYPE"},    {12, "DSpec"},   {13, "UQty"},   {14, "UUnit"},
    {15, "UserID"}, {16, "UpdUserID"}, {17, "FileDate"}, {18, "UpdDate"}, {20, "RcvQty"}, {23, "QryQty"}};

void writeCompletion(FlexGrid& fg, int r, const QString& fixed, const VURInfo& material) {
  fg.TextMatrix(r, itemcol::Fixed) = fixed;
  fg.TextMatrix(r, itemcol::VURName) = material.VURName;
  fg.TextMatrix(r, 5) = material.VURDscp;
  fg.TextMatrix(r, itemcol::VURNo_S) = material.VURNo_S;
  fg.TextMatrix(r, itemcol::MinBuy) = vb::Text(material.MinBuy);
  fg.TextMatrix(r, itemcol::InTax) = vb::Text(material.InTax);
}

// The document's lines with their materials and quotation marks in one
// statement; the grid then as FGLoad and the completion of each line leave
// it. False, with the grid untouched, when the statement failed.
bool showLinesSetBased(FlexGrid& fg, const QString& where, const QuotationSettings& quotation, const QString& d,
                       const QString& s, const QString& p) {
  const QString code = SqlTrim(QStringLiteral("l.VURNo"));
  QStringList columns;
  for (const auto& [col, name] : kLineColumns) columns << QStringLiteral("l.") + QString::fromLatin1(name);
  QString sql = QStringLiteral(" Select ") + columns.join(QStringLiteral(", ")) + QStringLiteral(", ") +
                VURInfoColumns(QStringLiteral("v"));
  QString from = QStringLiteral(" From SIN l ") + QStringLiteral(" Left Join VUR v On v.VURNo = ") + code;
  if (QuotationMarksRead(quotation)) {
    sql += QStringLiteral(", qm.ForDept, qm.SuppForDept, qm.SuppGeneral");
    from += QStringLiteral(" Left Join ") +
            QuotationMarksTable(d, s, p, QStringLiteral("(Select ") + code + QStringLiteral(" From SIN l ") + where +
                                             u')') +
            QStringLiteral(" qm On qm.VURNo = ") + code;
  }
  auto rs = G.gConn->Execute(sql + from + where + QStringLiteral("  Order By l.ItemNo, l.RNo "));
  if (!rs) return false;
  struct Line {
    QStringList cells;
    VURInfo material;
    QString fixed;
  };
  const int lineColumns = int(std::size(kItemColumns));
  std::vector<Line> lines;
  const VURInfoReader material(*rs);
  const QuotationMarkReader mark(quotation, *rs);
  for (; !rs->EOF(); rs->MoveNext()) {
    Line line{QStringList(lineColumns), material.current(), mark.current()};
    for (int i = 0; i < int(std::size(kLineColumns)); ++i)
      line.cells[kLineColumns[i].first] = vb::Text(rs->Fields(i).Value());
    line.cells[19] = line.cells[itemcol::InQty];
    lines.push_back(std::move(line));
  }
  rs->Close();

  fg.Redraw = flexRDNone;
  fg.Rows = fg.FixedRows();
  if (!lines.empty()) fg.Cols = lineColumns;
  for (Line& line : lines) {
    const int r = fg.Rows();
    fg.AddItem(line.cells, r);
    fg.RowData(r) = int(fgRowLoaded);
  }
  fg.Redraw = flexRDDirect;
  if (fg.Rows() >= 2) fg.Row = 1;

  fg.Redraw = flexRDNone;
  for (int i = 0; i < int(lines.size()); ++i) {
    const Line& line = lines[size_t(i)];
    writeCompletion(fg, fg.FixedRows() + i, line.fixed, line.material);
  }
  fg.Redraw = flexRDDirect;
  return true;
}

// The lines loaded as they are stored, then each completed by its own
// look-up and quotation check. False after a failure (reported).
bool showLinesOneByOne(fmBVR640& w, const QString& where, const QString& d, const QString& s, const QString& p) {
  FlexGrid& fg = w.fgItem;
  QStringList columns;
  for (const char* c : kItemColumns) columns << QString::fromLatin1(c);
  const QString sql =
      QStringLiteral(" Select ") + columns.join(QStringLiteral(", ")) + QStringLiteral(" From SIN ") + where +
      QStringLiteral("  Order By ItemNo ");
  // FGLoad reports its own failure; a failed load leaves the grid as it was,
  // which is why the caller must not keep it.
  vb::Err().Clear();
  FGLoad(fg, sql);
  if (vb::Err().Number != 0) return false;

  fg.Redraw = flexRDNone;
  bool ok = true;
  for (int i = fg.FixedRows(); i < fg.Rows() && ok; ++i) {
    const QString c = fg.TextMatrix(i, itemcol::VURNo);
    VURInfo material;
    material.MinBuy = QString();
    material.InTax = QString();
    // The lookups report their own failures and leave the error set.
    ok = GetVURInfo(c, material.VURName, material.VURDscp, material.VURNo_S, nullptr, nullptr, &material.MinBuy,
                    &material.InTax);
    if (!ok) break;
    // The line keeps its stored price; only the quotation mark is wanted.
    QString f;
    Decimal price;
    vb::Err().Clear();
    w.CheckInuptVUR(d, s, p, c, price, f, false);
    ok = vb::Err().Number == 0;
    if (!ok) break;
    writeCompletion(fg, i, f, material);
  }
  fg.Redraw = flexRDDirect;
  return ok;
}

}  // namespace

QString fmBVR640::RecordCounter() const {
  return QStringLiteral("第") + QString::number(fgList.Row()) + u'/' + QString::number(fgList.Rows() - 1) +
         QStringLiteral("筆資料");
}

void fmBVR640::DataDisp() {
  elaMsg.Caption = QString();
  MousePointer = vbHourglass;
  const int r = fgList.Row;
  if (fgList.Rows() <= 1 || r < fgList.FixedRows() || r >= fgList.Rows()) {
    MousePointer = vbDefault;
    return;
  }
  vb::Err().Clear();

  const std::pair<TextBox*, int> fromList[] = {
      {&txtSInDate, 1},  {&txtDeptNo, 2},   {&txtSuppNo, 4},       {&txtTaxRate, 9},
      {&txtPaid, 10},    {&txtSInNo, 0},    {&txtSuppName, 5},     {&txtDeptName, 3},
      {&txtSlipType, 6}, {&txtSlipTypeName, 7}, {&txtRemark, 14},  {&txtInvNo, 8}};
  for (const auto& [box, col] : fromList) box->Text = fgList.TextMatrix(r, col);
  txtCompName.Text = QString();
  txtSlipDate.Text = fgList.TextMatrix(r, 19);
  txtSendDate.Text = fgList.TextMatrix(r, 20);
  txtPayDate.Text = fgList.TextMatrix(r, 21);

  auto rs = query(QStringLiteral(" Select compname From Corp ") + QStringLiteral("   Where CompNO = ") +
                  QuotStr(txtDeptNo.Text()));
  if (!rs) {
    ErrReport(QStringLiteral("DataDisp"));
    DisplayFailed();
    return;
  }
  if (!rs->EOF()) txtCompName.Text = vb::Text(rs->Fields(QStringLiteral("CompName")).Value());
  rs->Close();

  if (mbHaveSIN_H && !DispHeaderRecord(QStringLiteral("DataDisp"))) {
    DisplayFailed();
    return;
  }

  DisplaySucceeded();
  // Accepted documents stay as accepted, except for the privileged groups.
  if (mvFixedPrice == u"Y") {
    const QString g = vb::UCase(G.gsGrpID);
    // Other modes keep the update command off (a sort in the print-column mode shows documents too).
    if (g != u"ADMIN" && g != u"QMLOR" && g != u"SUPER")
      cmdUpdate.Enabled = vb::UCase(vb::Mid(txtSInNo.Text, 4, 1)) != u"B" && mvMode == u"BROWSEMODE";
  }

  if (!DataDispItem()) {
    DisplayFailed();
    return;
  }
  elaMsg.Caption = RecordCounter();
  MousePointer = vbDefault;
}

bool fmBVR640::DispHeaderRecord(const QString& procName) {
  auto rs = query(QStringLiteral("Select RNO , UserID , UpdUserID , spodate From SIN_H ") +
                  QStringLiteral(" Where SinNo = ") + QuotStr(txtSInNo.Text()));
  if (!rs) {
    ErrReport(procName);
    return false;
  }
  if (rs->EOF()) {
    txtRNO_H.Text = QString();
    txtUserID_H.Text = QString();
    txtSpoDate.Text = QString();
  } else {
    txtRNO_H.Text = vb::PlainNumber(vb::Val(rs->Fields(QStringLiteral("RNo")).Value()));
    const QString upd = vb::Text(rs->Fields(QStringLiteral("UpdUserID")).Value());
    txtUserID_H.Text = upd.isEmpty() ? vb::Text(rs->Fields(QStringLiteral("UserID")).Value()) : upd;
    txtSpoDate.Text = DBDateDisp(rs->Fields(QStringLiteral("SPODate")).Value());
  }
  rs->Close();
  return true;
}

bool fmBVR640::DataDispItem() {
  const QString d = DBDateSave(txtSInDate.Text);
  const QString s = vb::Trim(txtSuppNo.Text);
  const QString p = vb::Trim(txtDeptNo.Text);
  // The document's lines, their columns named through alias.
  auto where = [this](const QString& alias) {
    return QStringLiteral(" Where ") + alias + QStringLiteral("SInNo = ") + QuotStr(txtSInNo.Text()) +
           QStringLiteral("   And ") + alias + QStringLiteral("DeptNo = ") + QuotStr(txtDeptNo.Text());
  };
  const QuotationSettings quotation{mvFixedPrice, mvVURLock, mvNoUpdatePrice, txtSlipType.Text, G.gsGrpID};
  // Line by line only where the set-based reading cannot run: its statement
  // fails before the grid is touched, and the line-by-line reading then meets
  // the failure and reports it as it always has.
  vb::Err().Clear();
  if (!SetBasedReads() || !G.gConn || !showLinesSetBased(fgItem, where(QStringLiteral("l.")), quotation, d, s, p)) {
    vb::Err().Clear();
    if (!showLinesOneByOne(*this, where(QString()), d, s, p)) return false;
  }
  RefreshHeaderTotals();
  fgItem.AutoSize(0, fgItem.Cols() - 1);
  return true;
}


void fmBVR640::DisplayFailed() {
  for (TextBox* box : {&txtSInNo, &txtSInDate, &txtDeptNo, &txtDeptName, &txtSuppNo, &txtSuppName, &txtSlipType,
                       &txtSlipTypeName, &txtInvNo, &txtTaxRate, &txtPaid, &txtPaidName, &txtRemark, &txtSlipDate, &txtSendDate,
                       &txtPayDate, &txtCompName, &txtRNO_H, &txtUserID_H, &txtSpoDate, &txtTAmt, &txtTaxAmt,
                       &txtAAmt})
    box->Text = QString();
  fgItem.Rows = fgItem.FixedRows();
  mbDisplayFailed = true;
  cmdUpdate.Enabled = false;
  cmdDelete.Enabled = false;
  MousePointer = vbDefault;
}

void fmBVR640::DisplaySucceeded() {
  if (!mbDisplayFailed) return;
  mbDisplayFailed = false;
  if (mvMode == u"BROWSEMODE") {
    cmdUpdate.Enabled = true;
    cmdDelete.Enabled = true;
  }
}
