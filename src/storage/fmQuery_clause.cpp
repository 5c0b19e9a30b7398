// The query button: the WHERE clause of the filled boxes, the count of the
// lines (or materials) it matches, and the decision to let it through.
#include "foundation/codes.h"
#include "foundation/dates.h"
#include "foundation/dialect.h"
#include "foundation/errors.h"
#include "foundation/literals.h"
#include "platform/db.h"
#include "platform/prompter.h"
#include "platform/vb.h"
#include "storage/fmQuery.h"

namespace {

// A box counts when it holds more than blanks.
bool filled(const TextBox& box) { return !vb::Trim(box.Text()).isEmpty(); }

QString text(const TextBox& box) { return QuotStr(box.Text()); }
// The beginning of a value, for LIKE.
QString prefix(const TextBox& box) { return QuotStr(box.Text() + u'%'); }
// A text that is no date gives NULL, and its comparison matches nothing.
QString date(const TextBox& box) { return QuotDate(DBDateSave(box.Text())); }

void add(QString& where, const TextBox& box, const char* fragment, QString (*value)(const TextBox&)) {
  if (filled(box)) where += QString::fromUtf8(fragment) + value(box);
}

}  // namespace

QString fmQuery::BuildWhere(bool withHeader) {
  QString w = QStringLiteral(" Where  1 = 1 ");
  add(w, txtSuppNo, " And i.SuppNo = ", text);
  add(w, txtSinNoB, " And i.SINNo >= ", text);
  add(w, txtSinNoE, " And i.SINNo <= ", text);
  add(w, txtVURNoB, " And i.VURNo >= ", text);
  add(w, txtVURNoE, " And i.VURNo <= ", text);
  add(w, txtVURName, " And s.VURName Like ", prefix);
  add(w, txtLType, " And i.LType  like ", prefix);
  add(w, txtSInDateB, " And i.SInDate  >= ", date);
  add(w, txtSInDateE, " And i.SInDate  <= ", date);
  add(w, txtGLCOM1, "   and i.DeptNo  >= ", text);
  add(w, txtGLCOM2, "   and i.DeptNo   <= ", text);
  add(w, txtPaid, "   and i.Paid   = ", text);
  if (!withHeader) return w;

  add(w, txtInvNO, " And h.INVNO  like ", prefix);
  add(w, txtSlipDateB, " And h.SlipDate  >= ", date);
  add(w, txtSlipDateE, " And h.SlipDate  <= ", date);
  add(w, txtSendDateB, " And h.SPODate  >= ", date);
  add(w, txtSendDateE, " And h.SPODate  <= ", date);
  add(w, txtPayDateB, " And h.PayDate  >= ", date);
  add(w, txtPayDateE, " And h.PayDate  <= ", date);
  // The fourth character of the number: "B" accepted, "A" a head-office
  // document, which counts as accepted too.
  const QString state = SqlSubstr(QStringLiteral("i.SINNO"), 4, 1);
  if (txtYES.Text() == u"1")
    w += QStringLiteral(" AND (") + state + QStringLiteral(" ='B' OR ") + state + QStringLiteral(" = 'A')");
  else if (txtYES.Text() == u"2")
    w += QStringLiteral(" AND (") + state + QStringLiteral(" <> 'B' AND ") + state + QStringLiteral(" <> 'A')");
  return w;
}

QString fmQuery::BuildVURWhere() {
  QString w = QStringLiteral(" Where  1 = 1 ");
  add(w, txtVURNoB, " And VURNo >= ", text);
  add(w, txtVURNoE, " And VURNo <= ", text);
  add(w, txtVURName, " And VURName Like ", prefix);
  add(w, txtLType, " And LType like ", prefix);
  return w;
}

void fmQuery::cmdOK_Click() {
  QString where;
  QString sql = QStringLiteral("Select count(*) ");
  if (MaterialQuery()) {
    where = BuildVURWhere();
    sql += QStringLiteral("From VUR ") + where;
  } else {
    const bool withHeader = HaveSIN_H();
    where = BuildWhere(withHeader);
    sql += QStringLiteral("From (SIN i Left Join VUR s on i.vurno = s.vurno ) ");
    if (withHeader) sql += QStringLiteral("   left Join SIN_H h on ( i.SinNo = h.SinNo )");
    sql += where;
  }

  db::Connection* conn = MainConn();
  std::shared_ptr<db::Recordset> rs = conn ? conn->Execute(sql) : nullptr;
  if (!rs) {
    ErrReport(QStringLiteral("cmdOK_Click"));
    return;
  }
  double count = 0;
  if (rs->State() == db::adStateOpen && !rs->EOF()) count = vb::Val(vb::Text(rs->Fields(0).Value()));
  rs->Close();

  if (count < 1) {
    MsgBox(QStringLiteral("找不到資料"), vbOKOnly);
    return;
  }
  if (count > mvMaxRows) {
    const QString ask = QStringLiteral("資料筆數大於") + QString::number(mvMaxRows) + QStringLiteral("\r\n是否要瀏覽?");
    if (MsgBox(ask, vbYesNo + vbQuestion + vbDefaultButton2) == vbNo) return;
  }
  mvWhere = where;
  mvRecCount = count;
  mbConfirmed = true;
  Hide();
}
