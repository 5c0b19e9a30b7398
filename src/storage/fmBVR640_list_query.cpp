// The document list: one row per receiving document that the query window's
// conditions match, with its names and sums, then the first document shown.
#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QStringList>

#include "foundation/codes.h"
#include "foundation/dates.h"
#include "foundation/dialect.h"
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
  // The row's cells of these values (shown as they are), names and sums empty.
  QStringList cells(const QString& no) const;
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

QStringList DocumentHead::cells(const QString& no) const {
  QStringList cells(lcColumns);
  cells[lcDeptNo] = DeptNo;
  cells[lcSInNo] = no;
  cells[lcSInDate] = SInDate;
  cells[lcSuppNo] = SuppNo;
  cells[lcSlipType] = SlipType;
  cells[lcInvNo] = InvNO;
  cells[lcTaxRate] = TaxRate;
  cells[lcPaid] = Paid;
  cells[lcRemark] = Remark;
  cells[lcUserID] = UserID;
  cells[lcFileDate] = FileDate;
  cells[lcUpdUserID] = UpdUserID;
  cells[lcUpdDate] = UpdDate;
  cells[lcSlipDate] = SlipDate;
  cells[lcSendDate] = SendDate;
  cells[lcPayDate] = PayDate;
  cells[lcSPODate] = SPODate;
  return cells;
}

// ---- The set-based reading -------------------------------------------------

// Rows of the first statement: more than a list page shows.
constexpr int kFirstScreen = 100;
// Filling the grid yields to the window's events this often, and after
// this many rows at the latest.
constexpr int kChunkMs = 100;
constexpr int kChunkRows = 5000;

// The list in one statement: per document its first line (lowest RNo), its
// header row, the supplier and slip type names by join, the department name
// (or the key it is found by) and the sums over the first line's department
// by grouping. firstRows > 0 reads only the first documents; below only the
// documents numbered below it. The clause is the query window's, as built.
QString listStatement(bool withHeader, const QString& where, const DeptNameRead& dept, int firstRows,
                      const QString& below) {
  QString numbers = QStringLiteral("SELECT Distinct ") + (firstRows > 0 ? SqlTopRows(firstRows) : QString()) +
                    QStringLiteral("i.SInNo ") + kFrom + (withHeader ? kJoinHeader : QString()) + where;
  if (firstRows > 0) numbers += QStringLiteral(" Order By i.SINNo  Desc ") + SqlLimitRows(firstRows);
  if (!below.isEmpty())
    numbers = QStringLiteral("Select a.SInNo From (") + numbers + QStringLiteral(") a Where a.SInNo < ") +
              QuotStr(below);
  const QString trimmedDept = SqlTrim(QStringLiteral("f.DeptNo"));
  QString sql =
      QStringLiteral("With d As (") + numbers + QStringLiteral("), ") +
      QStringLiteral(" l As (Select n.SInNo, n.DeptNo, Min(n.RNo) As RNo, ") +
      QStringLiteral(" Sum(Case When n.VURNo <> 'TAX' Then n.InQty End) As TQty, Sum(n.InAmt) As TAmt ") +
      QStringLiteral(" From SIN n Where n.SInNo In (Select d.SInNo From d) Group By n.SInNo, n.DeptNo), ") +
      QStringLiteral(" k As (Select l.SInNo, Min(l.RNo) As RNo From l Group By l.SInNo) ") +
      QStringLiteral("Select f.SInNo, f.SInDate, f.DeptNo, f.SuppNo, f.SlipType, f.TaxRate, f.Paid, ");
  if (withHeader)
    sql += QStringLiteral(" h.InvNo, h.Remark, h.UserID, h.FileDate, h.UpdUserID, h.UpdDate, ") +
           QStringLiteral(" h.SlipDate, h.SendDate, h.PayDate, h.SPODate, ");
  else
    sql += QStringLiteral(" f.InvNo, f.Remark, f.UserID, f.FileDate, f.UpdUserID, f.UpdDate, ");
  sql += QStringLiteral(" p.SuppName, c.Dscp As SlipTypeDscp, ") + dept.column + QStringLiteral(" As DeptName, ") +
         SqlDecimalText(QStringLiteral("g.TQty")) + QStringLiteral(" As TQTY, ") +
         SqlDecimalText(QStringLiteral("g.TAmt")) + QStringLiteral(" As TAmt ") +
         QStringLiteral(" From k Join SIN f On f.RNo = k.RNo ") +
         QStringLiteral(" Left Join l g On g.SInNo = f.SInNo And g.DeptNo = ") + trimmedDept;
  if (withHeader) sql += QStringLiteral(" Left Join SIN_H h On h.SinNo = f.SInNo ");
  sql += QStringLiteral(" Left Join Supp p On p.SuppNo = ") + SqlTrim(QStringLiteral("f.SuppNo")) +
         QStringLiteral(" Left Join xxCode c On c.CodeType = 'SlipType' And c.Code = ") +
         SqlTrim(QStringLiteral("f.SlipType")) + dept.join + QStringLiteral(" Order By f.SInNo Desc ");
  return sql;
}

// List rows from the records of listStatement: each value turned into its
// cell as the per-document reading turns it. The conversions of a value
// repeat across documents (dates, names, sums), so each is made once.
class RowReader {
 public:
  RowReader(db::Recordset& rs, bool withHeader, bool deptByKey, const QHash<QString, QString>& deptNames)
      : deptByKey_(deptByKey), deptNames_(deptNames) {
    for (const HeadField& f : kHeadFields) {
      if (!withHeader && f.headerOnly) continue;
      Form form = Form::Text;
      for (auto date : {&DocumentHead::SInDate, &DocumentHead::SlipDate, &DocumentHead::SendDate,
                        &DocumentHead::PayDate, &DocumentHead::SPODate})
        if (f.value == date) form = Form::Date;
      if (f.value == &DocumentHead::FileDate || f.value == &DocumentHead::UpdDate) form = Form::Stamp;
      head_.push_back({f.value, &rs.Fields(QString::fromLatin1(f.name)), form});
    }
    no_ = &rs.Fields(QStringLiteral("SInNo"));
    suppName_ = &rs.Fields(QStringLiteral("SuppName"));
    slipType_ = &rs.Fields(QStringLiteral("SlipTypeDscp"));
    dept_ = &rs.Fields(QStringLiteral("DeptName"));
    qty_ = &rs.Fields(QStringLiteral("TQTY"));
    amount_ = &rs.Fields(QStringLiteral("TAmt"));
  }

  // The current record's row; amount is the number column 11 shows.
  QStringList row(Decimal& amount) {
    DocumentHead d;
    for (const Column& c : head_) d.*c.value = cell(c.field->Value(), c.form);
    QStringList cells = d.cells(vb::Text(no_->Value()));
    cells[lcSuppName] = vb::Text(suppName_->Value());
    const QString dept = vb::Text(dept_->Value());
    cells[lcDeptName] = deptByKey_ ? deptNames_.value(dept) : dept;
    cells[lcSlipTypeName] = vb::Text(slipType_->Value());
    cells[lcQty] = once(amounts_, vb::Text(qty_->Value()),
                        [](const QString& v) { return vb::Format(number(v), G.gsAmtFmt); });
    const QString sum = vb::Text(amount_->Value());
    amount = number(sum);
    cells[lcAmount] = once(amounts_, sum, [&amount](const QString&) { return vb::Format(amount, G.gsAmtFmt); });
    return cells;
  }

 private:
  // Dates in the display calendar, time stamps with their time, the rest as text.
  enum class Form { Text, Date, Stamp };
  struct Column {
    QString DocumentHead::*value;
    db::Field* field;
    Form form;
  };

  QString cell(const QVariant& v, Form form) {
    if (form == Form::Text) return vb::Text(v);
    auto make = [form](const QVariant& value) {
      const QString text = vb::Text(value);
      return form == Form::Date ? dateDisp(text) : vb::Format(QVariant(text), kStampFormat);
    };
    if (v.typeId() != QMetaType::QDateTime)
      return once(form == Form::Date ? dateTexts_ : stampTexts_, vb::Text(v),
                  [&make](const QString& text) { return make(QVariant(text)); });
    const QDateTime t = v.toDateTime();
    // PostgreSQL's 'infinity' and the like arrive as an invalid time: it has no
    // day number to make a key of.
    if (!t.isValid()) return make(v);
    QHash<qint64, QString>& made = form == Form::Date ? dates_ : stamps_;
    const qint64 key = ((t.date().toJulianDay() * 86400000 + t.time().msecsSinceStartOfDay()) << 2) | t.timeSpec();
    auto it = made.constFind(key);
    if (it == made.constEnd()) it = made.insert(key, make(v));
    return *it;
  }

  template <class F>
  static QString once(QHash<QString, QString>& made, const QString& value, F make) {
    auto it = made.constFind(value);
    if (it == made.constEnd()) it = made.insert(value, make(value));
    return *it;
  }

  std::vector<Column> head_;
  db::Field *no_, *suppName_, *slipType_, *dept_, *qty_, *amount_;
  bool deptByKey_;
  const QHash<QString, QString>& deptNames_;
  QHash<qint64, QString> dates_, stamps_;
  QHash<QString, QString> amounts_, dateTexts_, stampTexts_;
};

// While the list fills, the window answers, but nothing starts another query
// or prints, exports or snapshots a list that is not complete, and the list
// keeps its order. Everything is given back as it was.
class ListBusy {
 public:
  explicit ListBusy(fmBVR640& w) : w_(w) {
    active = true;
    explorerBar_ = w.fgList.ExplorerBar;
    w.fgList.ExplorerBar = flexExNone;
    commandBar_ = w.elaCBar.Enabled;
    w.elaCBar.Enabled = false;
    for (CommandButton* b : listCommands()) {
      enabled_.push_back(b->Enabled);
      b->Enabled = false;
    }
  }
  ~ListBusy() {
    active = false;
    if (!restore_) return;
    w_.fgList.ExplorerBar = explorerBar_;
    w_.elaCBar.Enabled = commandBar_;
    int i = 0;
    for (CommandButton* b : listCommands()) b->Enabled = enabled_[size_t(i++)];
  }
  // The window went away meanwhile (the program ended): nothing to give back.
  void abandon() { restore_ = false; }

  // True while a list is being filled: a second query does not start.
  static inline bool active = false;

 private:
  std::vector<CommandButton*> listCommands() const {
    return {&w_.cmdPrintQ2B, &w_.cmdPrintQ2_ALL, &w_.cmdSendData};
  }
  fmBVR640& w_;
  int explorerBar_ = flexExNone;
  bool commandBar_ = true;
  std::vector<bool> enabled_;
  bool restore_ = true;
};

enum class Listed { Rows, NoRows, Interrupted, CannotRun };

// The list read set-based. CannotRun when a statement failed: nothing is
// reported, and the per-document reading, which then meets the failure where
// it always did, takes over from the start.
Listed listSetBased(fmBVR640& w, const QString& where) {
  db::Connection* conn = G.gConn.get();
  if (!conn) return Listed::CannotRun;
  const bool withHeader = w.mbHaveSIN_H;
  const DeptNameRead dept = DeptNameReadOf(QStringLiteral("f.DeptNo"), QStringLiteral("cp"));
  QHash<QString, QString> deptNames;
  if (dept.byKey && !DeptNamesByKey(deptNames)) return Listed::CannotRun;

  // The first screenful, then the documents after it: the first statement
  // comes back at once however long the list.
  auto rs = conn->Execute(listStatement(withHeader, where, dept, kFirstScreen, QString()));
  if (!rs || rs->State() != db::adStateOpen) return Listed::CannotRun;
  w.fgList.Rows = 1;
  if (rs->EOF()) return Listed::NoRows;

  ListBusy busy(w);
  Decimal total;
  QString last;
  int listed = 0;
  // The weekend colour of a row follows from its date cell alone: each date
  // text is coloured once, by the helper, and its colour (or none) repeated.
  struct DateColour {
    bool set;
    QVariant colour;
  };
  QHash<QString, DateColour> dateColours;
  auto colour = [&](int r) {
    const QString date = w.fgList.TextMatrix(r, lcSInDate);
    const int lastCol = w.fgList.Cols() - 1;
    if (const auto it = dateColours.constFind(date); it != dateColours.constEnd()) {
      if (it->set) w.fgList.Cell(flexcpForeColor, r, w.fgList.FixedCols(), r, lastCol) = it->colour;
      return;
    }
    HL_FG_Date(w.fgList, lcSInDate, r, kWeekendColor);
    const bool set = w.fgList.hasCellColour(flexcpForeColor, r, w.fgList.FixedCols());
    dateColours.insert(date, {set, w.fgList.Cell(flexcpForeColor, r, w.fgList.FixedCols())});
  };
  // Adds the record set's rows, yielding to the window's events every few
  // milliseconds; false when the window went away meanwhile.
  auto fill = [&](db::Recordset& records, int count) {
    RowReader reader(records, withHeader, dept.byKey, deptNames);
    QElapsedTimer clock;
    clock.start();
    int chunk = 0;
    w.fgList.Redraw = flexRDNone;
    for (; !records.EOF(); records.MoveNext()) {
      Decimal amount;
      QStringList cells = reader.row(amount);
      last = cells[lcSInNo];
      total += amount;
      w.fgList.AddItem(std::move(cells));
      colour(w.fgList.Rows() - 1);
      ++listed;
      if (++chunk < kChunkRows && clock.elapsed() < kChunkMs) continue;
      w.fgList.Redraw = flexRDDirect;
      if (count > 0) w.elaMsg.Caption = QString::number(listed) + QStringLiteral(" / ") + QString::number(count);
      QCoreApplication::processEvents();
      if (ProgramEnded() || !w.IsLoaded()) return false;
      clock.restart();
      chunk = 0;
      w.fgList.Redraw = flexRDNone;
    }
    w.fgList.Redraw = flexRDDirect;
    return true;
  };
  if (!fill(*rs, 0)) {
    busy.abandon();
    return Listed::Interrupted;
  }
  rs->Close();
  w.tabPage.CurrTab = 1;
  QCoreApplication::processEvents();
  if (ProgramEnded() || !w.IsLoaded()) {
    busy.abandon();
    return Listed::Interrupted;
  }

  rs = conn->Execute(listStatement(withHeader, where, dept, 0, last));
  if (!rs || rs->State() != db::adStateOpen) return Listed::CannotRun;
  if (!fill(*rs, listed + int(rs->RecordCount()))) {
    busy.abandon();
    return Listed::Interrupted;
  }
  rs->Close();

  w.txtTotalPay.Text = vb::Format(total, QStringLiteral("#,0"));
  w.fgList.AutoSize(0, w.fgList.Cols() - 1);
  w.fgList.Row = 1;
  return Listed::Rows;
}

}  // namespace

bool fmBVR640::ExecQuery() {
  elaMsg.Caption = QString();
  if (ListBusy::active) return false;
  QString where;
  double count = 0;
  if (!DefaultInstance<fmQuery>().SetQuery(QString(), where, count)) return false;

  if (SetBasedReads()) {
    switch (listSetBased(*this, where)) {
      case Listed::Rows:
        SetBrowseMode();
        DataDisp();
        return true;
      case Listed::NoRows:
      case Listed::Interrupted:
        return false;
      case Listed::CannotRun:
        break;
    }
    vb::Err().Clear();
  }
  return ListPerDocument(where);
}

bool fmBVR640::ListPerDocument(const QString& where) {
  QString step;
  auto stop = [&step] {
    ErrReport(QStringLiteral("ExecQuery:") + step);
    if (G.gRST) G.gRST->Close();
    return false;
  };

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
    // where there is one, its header ro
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
    QStringList cells = d.cells(no);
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
