// The document list: one row per receiving document that the query window's
// conditions match, with its names and sums, then the first document shown.
#include <QStringList>

#include "foundation/codes.h"
#include "foundation/dates.h"
#include "foundation/errors.h"
#include "foundation/globals.h"
#include "foundation/literals.h"
#include "foundation/lookups.h"
#include "platform/db.h"
#include "platform/err.h"
#include "platform/decimal.h"
#include "platform/vb.h"
#include "receiving/fmBVR640.h"
#include "storage/fmQuery.h"

namespace {

// List columns (the list layout's captions).
enum ListCol {
  lcSInNo = 0,
  lcSInDate = 1,
  lcDeptNo = 2,
  lcDeptName = 3,
  lcSuppNo = 4,
  lcSuppName = 5,
  lcSlipType = 6,
  lcSlipTypeName = 7,
  lcInvNo = 8,
  lcTaxRate = 9,
  lcPaid = 10,
  lcAmount = 11,
  lcQty = 12,
  lcSPODate = 13,
  lcRemark = 14,
  lcUserID = 15,
  lcFileDate = 16,
  lcUpdUserID = 17,
  lcUpdDate = 18,
  lcSlipDate = 19,
  lcSendDate = 20,
  lcPayDate = 21,
  lcColumns = 22,
};

const QString kFrom = QStringLiteral(" FROM (SIN i Left Join VUR s on i.vurno = s.vurno )  ");
const QString kJoinHeader = QStringLiteral("   Left Join SIN_H H on i.SinNo = h.SinNo ");
const QString kStampFormat = QStringLiteral("YYYY/MM/DD HH:mm:SS");
constexpr long kWeekendColor = 255;  // red

QString text(db::Recordset& rs, const char* field) { return vb::Text(rs.Fields(QString::fromLatin1(field)).Value()); }

bool hasRow(const db::Recordset& rs) { return rs.State() == db::adStateOpen && !rs.EOF(); }

QString dateDisp(const QString& value) { return value.isEmpty() ? value : DBDateDisp(QVariant(value)); }

// A sum as the database wrote it; NULL (no line) counts 0.
Decimal number(const QString& value) {
  bool ok = false;
  const Decimal d = Decimal::fromText(value, &ok);
  return ok ? d : Decimal::fromDouble(vb::Val(value));
}

// The values of a document's first line and of its header row.
struct DocumentHead {
  QString DeptNo, SInDate, SuppNo, SlipType, InvNO, TaxRate, Paid, Remark, FileDate, UpdDate, SlipDate, SendDate,
      PayDate, UserID, UpdUserID, SPODate;

  void read(db::Recordset& rs, bool withHeader);
};

struct HeadField {
  QString DocumentHead::*value;
  const char* name;
  bool headerOnly;  // only the header table has it
};
const HeadField kHeadFields[] = {
    {&DocumentHead::DeptNo, "DeptNo", false},       {&DocumentHead::SInDate, "SInDate", false},
    {&DocumentHead::SuppNo, "SuppNo", false},       {&DocumentHead::SlipType, "SlipType", false},
    {&DocumentHead::InvNO, "InvNO", false},         {&DocumentHead::TaxRate, "TaxRate", false},
    {&DocumentHead::Paid, "Paid", false},           {&DocumentHead::Remark, "Remark", false},
    {&DocumentHead::FileDate, "FileDate", false},   {&DocumentHead::UpdDate, "UpdDate", false},
    {&DocumentHead::SlipDate, "SlipDate", true},    {&DocumentHead::SendDate, "SendDate", true},
    {&DocumentHead::PayDate, "PayDate", true},      {&DocumentHead::UserID, "UserID", false},
    {&DocumentHead::UpdUserID, "UpdUserID", false}, {&DocumentHead::SPODate, "SPODate", true},
};

void DocumentHead::read(db::Recordset& rs, bool withHeader) {
  for (const HeadField& f : kHeadFields)
    if (withHeader || !f.headerOnly) this->*f.value = text(rs, f.name);
}

}  // namespace

bool fmBVR640::ExecQuery() {
  elaMsg.Caption = QString();
  QString step;
  auto stop = [&step] {
    ErrReport(QStringLiteral("ExecQuery:") + step);
    if (G.gRST) G.gRST->Close();
    return false;
  };

  QString where;
  double count = 0;
  if (!DefaultInstance<fmQuery>().SetQuery(QString(), where, count)) return false;

  step = QStringLiteral("Check01");
  const bool withHeader = mbHaveSIN_H;
  const QString sql =
      (withHeader ? QStringLiteral("SELECT Distinct i.SInNo ") : QStringLiteral("SELECT Distinct SInNo ")) + kFrom +
      (withHeader ? kJoinHeader : QString()) + where + QStringLiteral(" Order By i.SINNo  Desc  ");

  step = QStringLiteral("Check02");
  db::Connection* conn = MainConn();
  G.gRST = conn ? conn->Execute(sql) : nullptr;
  if (!G.gRST) return stop();
  fgList.Rows = 1;
  if (!hasRow(*G.gRST)) {
    G.gRST->Close();
    return false;
  }

  step = QStringLiteral("Check03");
  Decimal total;
  for (; !G.gRST->EOF(); G.gRST->MoveNext()) {
    const QString no = text(*G.gRST, "SinNO");
    step = QStringLiteral("Check031");

    // The header values come from the document's first line (lowest RNo) and,
    // where there is one, its header row.
    QString headSql;
    if (withHeader) {
      headSql = QStringLiteral("SELECT i.SInDate,  i.DeptNo, i.SuppNo,h.invno, ") +
                QStringLiteral(" i.SlipType, i.TaxRate, i.Paid , ") +
                QStringLiteral(
                    " h.Remark ,h.UserID,h.FileDate,h.UpdUserID,h.UpdDate, h.SlipDate , h.SendDate , "
                    "h.PayDate , h.spodate") +
                kFrom + kJoinHeader + QStringLiteral(" where i.sinno = ") + QuotStr(no) +
                QStringLiteral(" order by i.rno ");
      step = QStringLiteral("Check034");
    } else {
      headSql = QStringLiteral("SELECT  SInDate,  DeptNo, '' , SuppNo, ") +
                QStringLiteral(" '', SlipType, '' ,InvNo , TaxRate, Paid , ") +
                QStringLiteral(" '',i.Remark ,i.UserID,i.FileDate,i.UpdUserID,i.UpdDate ,'' ,'' ,''  ") + kFrom +
                QStringLiteral(" where sinno = ") + QuotStr(no) + QStringLiteral(" order by i.rno ");
      step = QStringLiteral("Check032");
    }
    std::shared_ptr<db::Recordset> rs = conn->Execute(headSql);
    if (!rs) return stop();
    step = withHeader ? QStringLiteral("Check035") : QStringLiteral("Check33");
    DocumentHead d;
    if (hasRow(*rs)) d.read(*rs, withHeader);
    rs->Close();

    step = QStringLiteral("Check036");
    d.SInDate = dateDisp(d.SInDate);
    step = QStringLiteral("Check037");
    d.SlipDate = dateDisp(d.SlipDate);
    step = QStringLiteral("Check038");
    d.SendDate = dateDisp(d.SendDate);
    step = QStringLiteral("Check039");
    d.PayDate = dateDisp(d.PayDate);
    step = QStringLiteral("Check040");
    d.SPODate = dateDisp(d.SPODate);
    step = QStringLiteral("Check041");
    d.FileDate = vb::Format(QVariant(d.FileDate), kStampFormat);
    d.UpdDate = vb::Format(QVariant(d.UpdDate), kStampFormat);

    step = QStringLiteral("Check042");
    QStringList cells(lcColumns);
    cells[lcDeptNo] = d.DeptNo;
    cells[lcSInNo] = no;
    cells[lcSInDate] = d.SInDate;
    cells[lcSuppNo] = d.SuppNo;
    cells[lcSlipType] = d.SlipType;
    cells[lcInvNo] = d.InvNO;
    cells[lcTaxRate] = d.TaxRate;
    cells[lcPaid] = d.Paid;
    cells[lcRemark] = d.Remark;
    cells[lcUserID] = d.UserID;
    cells[lcFileDate] = d.FileDate;
    cells[lcUpdUserID] = d.UpdUserID;
    cells[lcUpdDate] = d.UpdDate;
    cells[lcSlipDate] = d.SlipDate;
    cells[lcSendDate] = d.SendDate;
    cells[lcPayDate] = d.PayDate;
    cells[lcSPODate] = d.SPODate;
    fgList.AddItem(cells);
    const int r = fgList.Rows() - 1;

    // A code without its row leaves the name empty; a lookup that cannot run
    // (reported) stops the query rather than report once per document.
    step = QStringLiteral("Check043");
    QString suppName;
    vb::Err().Clear();
    GetSuppName(d.SuppNo, suppName);
    if (vb::Err().Number != 0) return stop();
    step = QStringLiteral("Check044");
    QString deptName;
    GetDeptName(d.DeptNo, deptName);
    if (vb::Err().Number != 0) return stop();
    step = QStringLiteral("Check045");
    QString slipTypeName;
    GetSlipTypeDscp(d.SlipType, slipTypeName);
    if (vb::Err().Number != 0) return stop();
    step = QStringLiteral("Check046");
    fgList.TextMatrix(r, lcSuppName) = suppName;
    fgList.TextMatrix(r, lcDeptName) = deptName;
    fgList.TextMatrix(r, lcSlipTypeName) = slipTypeName;

    // The sums cover the lines of the first line's department; the quantity
    // leaves the tax line out, the amount counts it.
    step = QStringLiteral("Check047");
    const QString sumSql = QStringLiteral(" Select Sum(INQTY) as TQTY,Sum(InAmt) as TAmt From SIN   ") +
                           QStringLiteral(" Where SInNo = ") + QuotStr(no) + QStringLiteral("   And deptno = ") +
                           QuotStr(d.DeptNo);
    const QString qtySql = sumSql + QStringLiteral("   and vurno <> 'TAX' ");
    step = QStringLiteral("Check048");
    rs = conn->Execute(qtySql);
    if (!rs) return stop();
    step = QStringLiteral("Check049");
    fgList.TextMatrix(r, lcQty) = hasRow(*rs) ? vb::Format(number(text(*rs, "TQTY")), G.gsAmtFmt) : QStringLiteral("0");
    rs->Close();

    step = QStringLiteral("Check050");
    rs = conn->Execute(sumSql);
    if (!rs) return stop();
    step = QStringLiteral("Check051:") + sumSql;
    const Decimal amount = hasRow(*rs) ? number(text(*rs, "Tamt")) : Decimal();
    rs->Close();
    fgList.TextMatrix(r, lcAmount) = vb::Format(amount, G.gsAmtFmt);
    total += amount;
  }
  G.gRST->Close();

  step = QStringLiteral("Check052");
  txtTotalPay.Text = vb::Format(total, QStringLiteral("#,0"));
  fgList.AutoSize(0, fgList.Cols() - 1);

  step = QStringLiteral("Check053");
  if (fgList.Rows() > 1) {
    fgList.Row = 1;
    HL_FG_Date(fgList, lcSInDate, std::nullopt, kWeekendColor);
    SetBrowseMode();
    DataDisp();
  }
  return true;
}
