// The supplier item picker's window: its layout and load, the set-up and the
// tail its modes share, the history mode, and the results of a pick.
#include "supplier_picker/fmHelpSupp_S.h"

#include "entry/line_rules.h"
#include "foundation/dates.h"
#include "foundation/errors.h"
#include "foundation/globals.h"
#include "foundation/literals.h"
#include "foundation/startup.h"
#include "foundation/window_helpers.h"
#include "platform/db.h"
#include "platform/err.h"
#include "platform/prompter.h"
#include "platform/vb.h"
#include "supplier_picker/picker_rules.h"

namespace {

constexpr double kWidth = 14265;
constexpr double kHeight = 7740;
constexpr double kBarHeight = 765;

QString fieldText(db::Recordset& rs, const char* name) {
  return vb::Text(rs.Fields(QString::fromLatin1(name)).Value());
}

// A work parameter of the picker: "N" when missing or empty, upper-cased.
QString flagParam(const char* id) {
  QString value;
  if (!getParamValue(QString::fromLatin1(id), value)) value = QStringLiteral("N");
  return vb::UCase(value);
}

}  // namespace

fmHelpSupp_S::fmHelpSupp_S() : Form("fmHelpSupp_S") {
  BVR_ON(fgCode, BeforeEdit);
  BVR_ON(fgCode, KeyPress);
  BVR_ON(fgCode, ValidateEdit);
  BVR_ON(fgCode, Click);
  BVR_ON(fgCode, KeyDown);
  BVR_ON(cmdSelect, Click);
  BVR_ON(cmdCancel, Click);
}

void fmHelpSupp_S::Design() {
  BorderStyle = vbFixedDialog;
  MinButton = false;
  MaxButton = false;
  ShowInTaskbar = false;
  FontName = "新細明體";
  FontSize = 12;
  Move(0, 0, kWidth, kHeight);
  vsElastic2.Move(0, kHeight - kBarHeight, kWidth, kBarHeight);
  vsElastic2.Align = 2;
  vsElastic1.Move(0, 0, kWidth, kHeight - kBarHeight);
  vsElastic1.Align = 5;
  fgCode.Move(330, 180, 13650, 6675);
  const std::pair<CommandButton*, double> buttons[] = {{&cmdSelect, 540}, {&cmdSelectSet, 2490}, {&cmdCancel, 6210}};
  for (const auto& [b, left] : buttons) b->Move(left, 90, 1845, 585);
  cmdSelect.Caption = QStringLiteral("確定");
  cmdSelectSet.Caption = QStringLiteral("確定");
  cmdCancel.Caption = QStringLiteral("取消");
}

void fmHelpSupp_S::Form_Load() {
  mvPOSMode = flagParam("POSMode");
  Caption = QStringLiteral("代碼輸入輔助視窗");
  fgCode.FixedCols = 0;
  fgCode.FormatString =
      QStringLiteral("物料代號|物料名稱|單位|進價|數量|大單位|採購日期||備註|最小進貨量|稅別|叫貨單位|最大訂購量");
  fgCode.Rows = 1;
  fgCode.FixedRows = 1;
  KeyPreview = true;
}

void fmHelpSupp_S::Form_Activate() {
  // The list has the keys from the start.
  if (fgCode.CanTakeFocusNow() && !fgCode.SetFocus()) vb::Err().Clear();
}

// ---- The set-up and the tail of every mode ---------------------------------------

void fmHelpSupp_S::BeginMode(Mode mode, FlexGrid& pFG, const QString& fixedPrice, bool multiSelect) {
  mvMode = mode;
  cmdSelect.Visible = mode != Mode::Combination;
  cmdSelectSet.Visible = mode == Mode::Combination;
  fvFixedPrice = fixedPrice;
  mbCancelled = false;
  mbMutiSelect = multiSelect;
  mFG = &pFG;
  PICKF1.clear();
  Load();
  if (mode == Mode::Quotation)
    CenterForm(*this);
  else
    FormBottomRight(*this);
  fgCode.Rows = fgCode.FixedRows();
  fgCode.Cols = pickcol::Count;
}

bool fmHelpSupp_S::ShowList() {
  vsElastic2.Visible = mbMutiSelect;
  fgCode.SelectionMode = mbMutiSelect ? flexSelectionFree : flexSelectionByRow;
  fgCode.ColHidden(pickcol::Qty) = !mbMutiSelect;
  fgCode.ColHidden(pickcol::Packs) = !mbMutiSelect;
  fgCode.Editable = mbMutiSelect ? flexEDKbdMouse : flexEDNone;
  fgCode.Row = 0;
  if (mvMode == Mode::History) {
    fgCode.Row = 1;
    fgCode.Col = pickcol::Qty;
  }
  fgCode.AutoSize(0, pickcol::Count - 1);
  Show(vbModal);
  return !mbCancelled;
}

// ---- The history mode ----------------------------------------------------------

bool fmHelpSupp_S::ShowSelect(FlexGrid& pFG, const QString& pvDeptNo, const QString& pvSuppNo,
                              const QString& pvSInDate, const QString& pvFixedPrice, bool pbMutiSelect) {
  BeginMode(Mode::History, pFG, pvFixedPrice, pbMutiSelect);
  const QString noBuyPrice = flagParam("NOBuyPrice");
  // One statement: each purchase with its material's names, limits and, when
  // asked, whether a quotation holds on the receiving date.
  const QString quoted = pvFixedPrice == u"Y" ? QuotationMarkSql(QStringLiteral("s.VURNo"), pvDeptNo, pvSInDate)
                                              : QStringLiteral(" 'N' ");
  G.gvSQL = QStringLiteral(" SELECT s.VURNo, s.BuyPrice, s.BuyDate, s.RNo, s.Remark, v.VURName, v.Unit,") +
            QStringLiteral(" v.BuyPrice AS VURBuyPrice, v.Remark AS VURRemark, v.MinBuy, v.InTax, v.DUnit,") +
            QStringLiteral(" v.PurQtyE, v.PurPriceB, v.PurPriceE, ") + quoted + QStringLiteral(" AS Quoted ") +
            QStringLiteral(" FROM Supp_S s JOIN VUR v ON s.VURNo = v.VURNo ") +
            QStringLiteral(" WHERE s.SuppNo = ") + QuotStr(pvSuppNo) + QStringLiteral(" AND v.VURFlag <> 'S' ") +
            (noBuyPrice == u"Y" ? QStringLiteral(" ORDER BY s.VURNo ")
                                : QStringLiteral(" ORDER BY s.Remark, s.BuyDate DESC, s.VURNo "));
  vb::Err().Clear();
  auto rs = G.gConn ? G.gConn->Execute(G.gvSQL) : nullptr;
  if (!G.gConn) vb::Err().Raise(91, QStringLiteral("Object variable or With block variable not set"));
  if (!rs) {
    ErrReport(QStringLiteral("ShowSelect"));
    return false;
  }

  struct Marks {
    bool red, quoted;
  };
  QList<Marks> marks;
  const bool currentPrice = G.gvCustApp == u"VASKELD9";
  fgCode.Redraw = flexRDNone;
  for (; !rs->EOF(); rs->MoveNext()) {
    QStringList cells;
    for (int c = 0; c < pickcol::Count; ++c) cells << QString();
    cells[pickcol::Code] = fieldText(*rs, "VURNo");
    cells[pickcol::Name] = NameWithRemark(fieldText(*rs, "VURName"), fieldText(*rs, "VURRemark"));
    cells[pickcol::Unit] = fieldText(*rs, "Unit");
    // The edition that buys at the master's price shows it where there is one.
    const QString master = fieldText(*rs, "VURBuyPrice");
    cells[pickcol::Price] = currentPrice && !CellNumber(master).isZero() ? master : fieldText(*rs, "BuyPrice");
    cells[pickcol::Date] = DBDateDisp(rs->Fields(QStringLiteral("BuyDate")).Value());
    cells[pickcol::RNo] = fieldText(*rs, "RNo");
    cells[pickcol::Remark] = fieldText(*rs, "Remark");
    cells[pickcol::MinBuy] = PickerNumber(fieldText(*rs, "MinBuy"));
    cells[pickcol::InTax] = fieldText(*rs, "InTax");
    cells[pickcol::DUnit] = fieldText(*rs, "DUnit");
    cells[pickcol::MaxQty] = fieldText(*rs, "PurQtyE");
    fgCode.AddItem(cells);
    MaterialLimits limits;
    limits.PurPriceB = CellNumber(fieldText(*rs, "PurPriceB"));
    limits.PurPriceE = CellNumber(fieldText(*rs, "PurPriceE"));
    marks.append({!PriceLimitWarning(limits, CellNumber(cells[pickcol::Price])).isEmpty(),
                  fieldText(*rs, "Quoted") == u"Y"});
  }
  rs->Close();
  fgCode.Redraw = flexRDDirect;

  const int last = fgCode.Rows() - 1;
  if (last < 1) {
    G.gvMsg = QStringLiteral("無廠商進貨記錄");
    MsgBox(G.gvMsg, vbInformation);
    return false;
  }
  fgCode.Row = 1;
  fgCode.Col = pickcol::Qty;
  for (int c : {pickcol::RNo, pickcol::Packs, pickcol::DUnit}) fgCode.ColHidden(c) = true;
  for (int c : {pickcol::Qty, pickcol::Remark, pickcol::Packs}) fgCode.Cell(flexcpBackColor, 1, c, last, c) = kPickWhite;
  for (int r = 1; r <= last; ++r) {
    const Marks& m = marks[r - 1];
    fgCode.RowData(r) = QString();
    if (m.red) fgCode.Cell(flexcpForeColor, r, pickcol::Code, r, pickcol::Price) = kPickRed;
    if (m.quoted) {
      fgCode.RowData(r) = QString::fromUtf16(kNoInputMark);
      fgCode.Cell(flexcpBackColor, r, 0, r, pickcol::Count - 1) = kPickGrey;
      fgCode.TextMatrix(r, pickcol::Date) = QString::fromUtf16(kQuotedText);
    }
  }
  return ShowList();
}

// ---- Results -----------------------------------------------------------------------

std::optional<fmHelpSupp_S::Materials> fmHelpSupp_S::ReadMaterials(const QStringList& codes) {
  if (!G.gConn) {
    vb::Err().Raise(91, QStringLiteral("Object variable or With block variable not set"));
    return std::nullopt;
  }
  QStringList literals;
  for (const QString& c : codes) {
    const QString lit = QuotStr(c);
    if (!literals.contains(lit)) literals << lit;
  }
  Materials found;
  if (literals.isEmpty()) return found;
  G.gvSQL = QStringLiteral(" SELECT VURNo, VURName, Unit, UUnit, LType, UQty, VURNo_S, VURFlag, MinBuy, InTax,") +
            QStringLiteral(" VURDscp FROM VUR WHERE VURNo IN (") + literals.join(u',') + u')';
  auto rs = G.gConn->Execute(G.gvSQL);
  if (!rs) return std::nullopt;
  for (; !rs->EOF(); rs->MoveNext()) {
    Material m;
    m.vurNo = fieldText(*rs, "VURNo");
    m.name = fieldText(*rs, "VURName");
    m.unit = fieldText(*rs, "Unit");
    m.uUnit = fieldText(*rs, "UUnit");
    m.lType = fieldText(*rs, "LType");
    m.uQty = fieldText(*rs, "UQty");
    m.vurNo_S = fieldText(*rs, "VURNo_S");
    m.flag = fieldText(*rs, "VURFlag");
    m.minBuy = CellNumber(fieldText(*rs, "MinBuy"));
    m.inTax = fieldText(*rs, "InTax");
    m.dscp = fieldText(*rs, "VURDscp");
    found.insert(vb::Trim(m.vurNo), m);
  }
  rs->Close();
  return found;
}

const fmHelpSupp_S::Material* fmHelpSupp_S::FindMaterial(const Materials& found, const QString& code) {
  const QString key = vb::Trim(code);
  auto it = found.constFind(key);
  if (it != found.constEnd()) return &*it;
  // A database that compares codes without regard to case found it so.
  for (auto i = found.constBegin(); i != found.constEnd(); ++i)
    if (i.key().compare(key, Qt::CaseInsensitive) == 0) return &*i;
  return nullptr;
}

void fmHelpSupp_S::TakeResults(int row, const Material& m) {
  PICKF1 = fgCode.TextMatrix(row, pickcol::Code);
  PICKF2 = m.name;
  PICKF3 = m.unit;
  PICKF4 = fgCode.TextMatrix(row, pickcol::Price);
  PICKF5 = m.uUnit;
  PICKF6 = m.lType;
  PICKF7 = m.uQty;
  PICKF8 = m.vurNo_S;
  PICKF9 = vb::UCase(m.flag);
  InTax = m.inTax;
  MinBuy = m.minBuy;
}

bool fmHelpSupp_S::ReturnData(int row, bool hide) {
  if (row < 1 || row >= fgCode.Rows()) return false;
  const QString code = fgCode.TextMatrix(row, pickcol::Code);
  vb::Err().Clear();
  const auto found = ReadMaterials({code});
  if (!found) {
    ErrReport(QStringLiteral("fmHelpSupp_S_ReturnData"));
    return false;
  }
  const Material* m = FindMaterial(*found, code);
  if (!m) {
    // Nothing of another material is handed back under this code.
    G.gvMsg = QStringLiteral("物料檔內無此物料");
    MsgBox(G.gvMsg, vbOKOnly + vbCritical);
    return false;
  }
  TakeResults(row, *m);
  if (hide) Hide();
  return true;
}
