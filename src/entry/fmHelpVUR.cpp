#include "entry/fmHelpVUR.h"

#include "foundation/dialect.h"
#include "foundation/errors.h"
#include "foundation/globals.h"
#include "foundation/gridbind.h"
#include "foundation/literals.h"
#include "foundation/window_helpers.h"
#include "platform/db.h"
#include "platform/err.h"
#include "platform/vb.h"

namespace {

// List columns; their order is the order of PICKF1..PICKF14.
constexpr int kColName = 1;
constexpr int kColFlag = 11;
constexpr int kCols = 14;

const QString kBaseSQL = QStringLiteral(
    " SELECT VURNO,VURNAME, VURDscp ,minbuy, Unit, buyprice, "
    "        ltype,uunit,uqty, VURNO_S, DSpec ,VURFlag , Remark , intax "
    " FROM VUR "
    " where vurflag <> 'S' ");

// A LIKE pattern of the typed text, wildcards only where the search puts them.
QString like(const QString& before, const QString& typed, const QString& after) {
  return QuotStr(before + SqlLikeLiteral(typed) + after) + SqlLikeEscape();
}

}  // namespace

fmHelpVUR::fmHelpVUR() : Form("fmHelpVUR") {
  BVR_ON(fgCode, Click);
  BVR_ON(fgCode, KeyDown);
}

void fmHelpVUR::Design() {
  BorderStyle = vbFixedSingle;
  MinButton = false;
  MaxButton = false;
  ShowInTaskbar = false;
  KeyPreview = true;
  FontName = "新細明體";
  FontSize = 12;
  Move(6990, 3840, 8250, 5000);
  elaFG.Align = 5;
  fgCode.Move(0, 0, 8250, 5000);
}

// The list fills the panel, which fills the window.
void fmHelpVUR::Form_Resize() { fgCode.Move(0, 0, elaFG.Width, elaFG.Height); }

void fmHelpVUR::Form_Load() {
  Caption = "代碼輸入輔助視窗";
  fgCode.Editable = flexEDNone;
  fgCode.SelectionMode = flexSelectionByRow;
  fgCode.FixedCols = 0;
  fgCode.FormatString =
      "物料代號|物料名稱|規格|最小叫貨量|單位|進價|大類別|換算單位|換算數量|廠商物料代號|叫貨規格|入庫|備註|稅別";
  fgCode.Rows = 1;
}

std::array<QString*, 14> fmHelpVUR::picks() {
  return {&PICKF1, &PICKF2, &PICKF3,  &PICKF4,  &PICKF5,  &PICKF6,  &PICKF7,
          &PICKF8, &PICKF9, &PICKF10, &PICKF11, &PICKF12, &PICKF13, &PICKF14};
}

void fmHelpVUR::clearPicks() {
  for (QString* p : picks()) p->clear();
}

void fmHelpVUR::pickRow(int row) {
  const auto p = picks();
  for (int i = 0; i < kCols; ++i) *p[size_t(i)] = fgCode.TextMatrix(row, i);
  // The list shows the name followed by its flag; the caller gets the name.
  const QString flag = vb::Trim(fgCode.TextMatrix(row, kColFlag));
  if (!flag.isEmpty()) PICKF2 = vb::Left(PICKF2, vb::Len(PICKF2) - vb::Len(flag) - 2);
}

void fmHelpVUR::decorateNames() {
  for (int r = fgCode.FixedRows(); r < fgCode.Rows(); ++r) {
    const QString flag = vb::Trim(fgCode.TextMatrix(r, kColFlag));
    if (!flag.isEmpty()) fgCode.TextMatrix(r, kColName) = fgCode.TextMatrix(r, kColName) + "(" + flag + ")";
  }
}

bool fmHelpVUR::load(const QString& sql) { return LoadFG(fgCode, sql); }

bool fmHelpVUR::ShowSelect(const QVariant& pvQueryString, bool pbUseVURNo) {
  clearPicks();
  VURFound = false;
  VURExists = false;
  SearchFailed = false;
  vb::Err().Clear();
  mbCancel = true;
  Load();

  const QString q = vb::Text(pvQueryString);
  const bool slash = vb::Left(q, 1) == QLatin1String("/");
  if (!slash && !pbUseVURNo) return false;
  const QString x = vb::Mid(q, 2);

  fgCode.Rows = fgCode.FixedRows();
  if (slash && pbUseVURNo) {
    G.gvSQL = kBaseSQL + " and( vurno like " + like("%", x, "%") + "    or vurname like " + like("%", x, "%") +
              "    or vurdscp like " + like("%", x, "%") + ")" + " Order By VURno";
    load(G.gvSQL);
  } else if (slash) {
    G.gvSQL = kBaseSQL + " and vurno_s LIke " + like("", x, "%") + " order by vurno ";
    load(G.gvSQL);
  } else {
    G.gvSQL = kBaseSQL + " and vurno like " + like("", q, "%") + " Order By VURno";
    if (!load(G.gvSQL)) {
      G.gvSQL = kBaseSQL + " and vurname like " + like("", q, "%") + " Order By VURno";
      load(G.gvSQL);
    }
  }
  fgCode.AutoSize(0, 1);
  decorateNames();

  if (fgCode.Rows() <= 1) {
    if (pbUseVURNo) {
      // Stopped materials are never listed: tell them from missing ones.
      std::shared_ptr<db::Recordset> rs;
      if (G.gConn) rs = G.gConn->Execute("select rno from vur where vurno = " + QuotStr(q));
      else vb::Err().Raise(91, QStringLiteral("Object variable or With block variable not set"));
      if (!rs) {
        ErrReport(QStringLiteral("ShowSelect"));
        SearchFailed = true;
        return false;
      }
      VURExists = rs->State() == db::adStateOpen && !rs->EOF();
      rs->Close();
    }
    SearchFailed = vb::Err().Number != 0;  // a list query failed (reported)
    return false;
  }
  VURFound = true;
  if (fgCode.Rows() == 2) {
    pickRow(1);
    return true;
  }
  fgCode.Row = 1;
  fgCode.Col = 0;  // a current cell, so that the first arrow key moves from it
  Show(vbModal);
  // Placed now, so that the next list opens in the middle of the screen.
  CenterForm(*this);
  return !mbCancel;
}

bool fmHelpVUR::FGLoad_NoRedraw(FlexGrid& pFG, const QString& pvSQL, int* pvRecCount) {
  return pvRecCount ? FGLoad(pFG, pvSQL, *pvRecCount) : FGLoad(pFG, pvSQL);
}

void fmHelpVUR::fgCode_Click() {
  if (fgCode.Row() > 0) pickRow(fgCode.Row());
  mbCancel = false;
  Hide();
}

void fmHelpVUR::fgCode_KeyDown(int& KeyCode, int Shift) {
  (void)Shift;
  if (KeyCode != vbKeyReturn && KeyCode != vbKeySpace) return;
  KeyCode = 0;
  if (fgCode.Row() > 0) pickRow(fgCode.Row());
  mbCancel = false;
  Hide();
}

void fmHelpVUR::Form_KeyDown(int& KeyCode, int Shift) {
  (void)Shift;
  if (KeyCode != vbKeyEscape) return;
  KeyCode = 0;
  Hide();
}
