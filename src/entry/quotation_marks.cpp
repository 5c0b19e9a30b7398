#include "entry/quotation_marks.h"

#include <QSet>

#include "foundation/literals.h"
#include "platform/db.h"
#include "platform/err.h"
#include "platform/vb.h"

namespace {

bool flag(const db::Field& f) {
  const QVariant v = f.Value();
  if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int) return v.toLongLong() > 0;
  return vb::Val(vb::Text(v)) > 0;
}

// The check's mark of a material with valid quotations: the company's own
// ones count when it has any, else the general ones; the supplier must hold one.
QString quotedMark(bool forDept, bool suppForDept, bool suppGeneral) {
  return (forDept ? suppForDept : suppGeneral) ? QStringLiteral("Y") : QString();
}

// The check's mark of a material without any valid quotation: a line let
// through without one is marked fixed where its price is then held at 0.
QString unquotedMark(const QuotationSettings& settings) {
  const bool letThrough = settings.VURLock != u"Y" && settings.VURLock != u"S";
  return letThrough && settings.NoUpdatePrice == u"Y" ? QStringLiteral("Y") : QString();
}

}  // namespace

bool QuotationMarksRead(const QuotationSettings& settings) { return settings.FixedPrice != u"N"; }

QString QuotationMarksTable(const QString& SInDate, const QString& SuppNo, const QString& DeptNo,
                            const QString& materials) {
  // The check's two readings at once, per material: whether the company has
  // quotations of its own, and whether the supplier holds one of the
  // company's or one for every company.
  const QString dept = QuotStr(vb::Left(DeptNo, 3));
  const QString supp = QuotStr(SuppNo);
  const QString general = QStringLiteral("(q.DeptNo = '' Or q.DeptNo Is Null)");
  const QString date = QuotDate(SInDate);
  return QStringLiteral("(Select q.VURNo, ") + QStringLiteral(" Max(Case When q.DeptNo = ") + dept +
         QStringLiteral(" Then 1 Else 0 End) As ForDept, ") + QStringLiteral(" Max(Case When q.DeptNo = ") + dept +
         QStringLiteral(" And q.SuppNo = ") + supp + QStringLiteral(" Then 1 Else 0 End) As SuppForDept, ") +
         QStringLiteral(" Max(Case When ") + general + QStringLiteral(" And q.SuppNo = ") + supp +
         QStringLiteral(" Then 1 Else 0 End) As SuppGeneral ") + QStringLiteral(" From SUPP_PO q ") +
         QStringLiteral(" Where q.VURNo In ") + materials + QStringLiteral(" And q.bestbuy = 'Y' ") +
         QStringLiteral(" And q.PODateB <= ") + date + QStringLiteral(" And q.PODateE >= ") + date +
         QStringLiteral(" And (q.DeptNo = ") + dept + QStringLiteral(" Or ") + general + QStringLiteral(") ") +
         QStringLiteral(" And Exists (Select v.VURNo From VUR v Where v.VURNo = q.VURNo And v.VURFlag <> 'S') ") +
         QStringLiteral(" Group By q.VURNo)");
}

QuotationMarkReader::QuotationMarkReader(const QuotationSettings& settings, db::Recordset& rs) : settings_(settings) {
  if (!QuotationMarksRead(settings)) return;
  forDept_ = &rs.Fields(QStringLiteral("ForDept"));
  suppForDept_ = &rs.Fields(QStringLiteral("SuppForDept"));
  suppGeneral_ = &rs.Fields(QStringLiteral("SuppGeneral"));
}

QString QuotationMarkReader::current() const {
  if (!forDept_) return QString();
  if (vb::IsNull(forDept_->Value())) return unquotedMark(settings_);
  return quotedMark(flag(*forDept_), flag(*suppForDept_), flag(*suppGeneral_));
}

bool ReadQuotationMarks(db::Connection& conn, const QuotationSettings& settings, const QString& SInDate,
                        const QString& SuppNo, const QString& DeptNo, const QStringList& VURNos,
                        QHash<QString, QString>& marks) {
  marks.clear();
  if (!QuotationMarksRead(settings)) return true;
  QStringList codes;
  QSet<QString> seen;
  for (const QString& c : VURNos) {
    const QString code = vb::Trim(c);
    if (seen.contains(code)) continue;
    seen.insert(code);
    codes << QuotStr(code);
  }
  if (codes.isEmpty()) return true;
  vb::Err().Clear();
  auto rs = conn.Execute(QStringLiteral("Select m.VURNo, m.ForDept, m.SuppForDept, m.SuppGeneral From ") +
                         QuotationMarksTable(SInDate, SuppNo, DeptNo,
                                             u'(' + codes.join(QStringLiteral(", ")) + u')') +
                         QStringLiteral(" m"));
  if (!rs) return false;
  const QuotationMarkReader mark(settings, *rs);
  const db::Field& code = rs->Fields(QStringLiteral("VURNo"));
  for (; !rs->EOF(); rs->MoveNext()) marks.insert(vb::Text(code.Value()), mark.current());
  rs->Close();
  return true;
}

QString MarkOf(const QuotationSettings& settings, const QHash<QString, QString>& marks, const QString& VURNo) {
  if (!QuotationMarksRead(settings)) return QString();
  const auto it = marks.constFind(vb::Trim(VURNo));
  return it != marks.constEnd() ? *it : unquotedMark(settings);
}
