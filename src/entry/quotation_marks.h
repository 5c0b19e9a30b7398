#pragma once
// The quotation marks of a shown document's lines, read for all its materials
// at once from SUPP_PO: for each material the mark (column 21 of the item
// grid) that CheckInuptVUR, asked without messages, leaves in Fixed.
// CheckInuptVUR itself stays the check of a line being typed.

#include <QHash>
#include <QString>
#include <QStringList>

#include "entry/quotation.h"

namespace db {
class Connection;
class Field;
class Recordset;
}

// A derived table, one row per material of materials (an IN list or a
// subquery of codes) that has a valid quotation on SInDate ("YYYY/MM/DD") for
// the company of DeptNo (its first three characters) or for every company,
// with what the check of a line of supplier SuppNo reads from them: VURNo,
// ForDept, SuppForDept and SuppGeneral. A statement left-joins it on the
// line's material code, trimmed.
QString QuotationMarksTable(const QString& SInDate, const QString& SuppNo, const QString& DeptNo,
                            const QString& materials);
// The mark of a record set's current line from the table's columns (null
// when its material has no valid quotation at all).
class QuotationMarkReader {
 public:
  QuotationMarkReader(const QuotationSettings& settings, db::Recordset& rs);
  QString current() const;

 private:
  const QuotationSettings& settings_;
  const db::Field *forDept_ = nullptr, *suppForDept_ = nullptr, *suppGeneral_ = nullptr;
};
// Without fixed prices every mark is empty and nothing need be read.
bool QuotationMarksRead(const QuotationSettings& settings);

// The marks of the materials VURNos on their own, in one statement (none
// without fixed prices), under each code trimmed; MarkOf gives a code's mark.
// False after a database failure (left in vb::Err, not reported).
bool ReadQuotationMarks(db::Connection& conn, const QuotationSettings& settings, const QString& SInDate,
                        const QString& SuppNo, const QString& DeptNo, const QStringList& VURNos,
                        QHash<QString, QString>& marks);
QString MarkOf(const QuotationSettings& settings, const QHash<QString, QString>& marks, const QString& VURNo);
