/*
 * Searches the materials by the text typed into a line and leaves the chosen one in the PICKF
 * members. ShowSelect resets the flags and results, picks a query by the leading "/" and
 * pbUseVURNo, loads the grid and then decides by its row count: no hit, a single hit taken at
 * once, or a list to choose from. The flags it leaves explain a false result, so they are read
 * after the call and before the next search.
 */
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

// Each search appends its own "and" condition and its order, so this text has to end inside the
// WHERE clause. The column order must stay that of the headings and of picks().
const QString kBaseSQL = QStringLiteral(
    " SELECT VURNO,VURNAME, VURDscp ,minbuy, Unit, buyprice, "
    "        ltype,uunit,uqty, VURNO_S, DSpec ,VURFlag , Remark , intax "
    " FROM VUR "
    " where vurflag <> 'S' ");

// A LIKE pattern of the typed text, wildcards only where the search puts them.
QString like(const QString& before, const QString& typed, const QString& after) {
  // The typed part is escaped before the search's own wildcards are joined on, since escaping
  // afterwards would disable those too. Quoting comes last and covers the whole pattern.
  return QuotStr(before + SqlLikeLiteral(typed) + after) + SqlLikeEscape();
}

}  // namespace

fmHelpVUR::fmHelpVUR()
    : ListPicker("fmHelpVUR",
                 ListLayout{6990, 3840, 8250, 5000, 0, 0, 8250, 5000, vbFixedSingle,
                            "物料代號|物料名稱|規格|最小叫貨量|單位|進價|大類別|換算單位|換算數量|廠商物料代號|叫貨規格|"
                            "入庫|備註|稅別",
                            kColName, kColFlag, "新細明體", 12}) {}

// The list fills the panel, which fills the window.
void fmHelpVUR::Form_Resize() { fgCode.Move(0, 0, elaFG.Width, elaFG.Height); }

std::array<QString*, 14> fmHelpVUR::picks() {
  return {&PICKF1, &PICKF2, &PICKF3,  &PICKF4,  &PICKF5,  &PICKF6,  &PICKF7,
          &PICKF8, &PICKF9, &PICKF10, &PICKF11, &PICKF12, &PICKF13, &PICKF14};
}

QString* fmHelpVUR::Result(int col) { return col >= 0 && col < kCols ? picks()[size_t(col)] : nullptr; }

bool fmHelpVUR::load(const QString& sql) { return LoadFG(fgCode, sql); }

bool fmHelpVUR::ShowSelect(const QVariant& pvQueryString, bool pbUseVURNo) {
  for (QString* p : picks()) p->clear();
  VURFound = false;
  VURExists = false;
  SearchFailed = false;
  vb::Err().Clear();
  // Presumed cancelled until a pick is made, so closing the list without choosing returns false.
  mbCancel = true;
  Load();

  const QString q = vb::Text(pvQueryString);
  const bool slash = vb::Left(q, 1) == QLatin1String("/");
  if (!slash && !pbUseVURNo) return false;
  // Mid counts from 1, so "/ab" gives "ab"; only the "/" searches use it.
  const QString x = vb::Mid(q, 2);

  fgCode.Rows = fgCode.FixedRows();
  if (slash && pbUseVURNo) {
    // The parentheses keep the three alternatives under the filter on stopped materials; without
    // them the last two would list stopped ones as well.
    G.gvSQL = kBaseSQL + " and( vurno like " + like("%", x, "%") + "    or vurname like " + like("%", x, "%") +
              "    or vurdscp like " + like("%", x, "%") + ")" + " Order By VURno";
    load(G.gvSQL);
  } else if (slash) {
    G.gvSQL = kBaseSQL + " and vurno_s LIke " + like("", x, "%") + " order by vurno ";
    load(G.gvSQL);
  } else {
    G.gvSQL = kBaseSQL + " and vurno like " + like("", q, "%") + " Order By VURno";
    // Names are tried only when the code prefix search returns false, so a text that begins some
    // code never lists materials by name.
    if (!load(G.gvSQL)) {
      G.gvSQL = kBaseSQL + " and vurname like " + like("", q, "%") + " Order By VURno";
      load(G.gvSQL);
    }
  }
  fgCode.AutoSize(0, 1);
  DecorateNames();

  // The heading takes one row: a count of 1 means no hit, and 2 means exactly one.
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
    // Err was cleared at the start, so a number still standing here tells a failed search from an
    // empty one.
    SearchFailed = vb::Err().Number != 0;  // a list query failed (reported)
    return false;
  }
  VURFound = true;
  if (fgCode.Rows() == 2) {
    TakePick(1);
    return true;
  }
  return ShowList() && !mbCancel;
}
