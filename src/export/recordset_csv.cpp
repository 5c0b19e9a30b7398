/*
 * Turns a record set into comma-separated lines in the ANSI code page: a header of field names,
 * then one line per row. RecordsetCsv only appends to the caller's bytes; SaveRST2CSV wraps it
 * with the open check, the file write and the reports. Values are written by type class, and the
 * ExportCheck passed along settles whether a lost character is noted or refuses the whole export.
 */
#include "export/recordset_csv.h"

#include "export/export_file.h"
#include "foundation/errors.h"
#include "foundation/files.h"
#include "foundation/literals.h"
#include "platform/db.h"
#include "platform/err.h"
#include "platform/text.h"
#include "platform/vb.h"

namespace {

enum class ValueClass { Text, Date, Number, Other };

// Type codes outside these lists end as Other and are written without quotes.
ValueClass classOf(long t) {
  switch (t) {
    case db::adBSTR:
    case db::adChar:
    case db::adWChar:
    case db::adVarChar:
    case db::adLongVarChar:
    case db::adVarWChar:
    case db::adLongVarWChar:
      return ValueClass::Text;
    case db::adDate:
    case db::adDBDate:
    case db::adDBTime:
    case db::adDBTimeStamp:
      return ValueClass::Date;
    case db::adSmallInt:
    case db::adInteger:
    case db::adSingle:
    case db::adDouble:
    case db::adCurrency:
    case db::adDecimal:
    case db::adTinyInt:
    case db::adUnsignedTinyInt:
    case db::adUnsignedSmallInt:
    case db::adUnsignedInt:
    case db::adBigInt:
    case db::adUnsignedBigInt:
    case db::adNumeric:
      return ValueClass::Number;
    default:
      return ValueClass::Other;
  }
}

// One value as the file holds it, by the field's ADO type code.
QString csvValue(const QVariant& value, long adType) {
  const QString text = vb::Text(value);
  QString out;
  switch (classOf(adType)) {
    case ValueClass::Text:
      out = QuotStr(text);
      break;
    case ValueClass::Date:
      // An empty date is written as NULL, whereas an empty text becomes a quoted empty literal and
      // an empty number 0.
      out = text.isEmpty() ? QStringLiteral("NULL")
                           : QuotStr(vb::Format(vb::IsDateValue(value) ? value : QVariant(text),
                                                QStringLiteral("YYYY/MM/DD hh:mm:ss")));
      break;
    case ValueClass::Number:
      out = vb::Format(vb::Val(text), QStringLiteral("General Number"));
      break;
    case ValueClass::Other:
      out = text;
      break;
  }
  // Runs on the finished value, so a line break inside a text cannot split a row: A and B on two
  // lines are written as 'AB'.
  out.remove(u'\r');
  out.remove(u'\n');
  return out;
}

}  // namespace

// Reads from the current row to the end. On false, bytes may already hold part of the output, so
// the caller has to drop it.
bool RecordsetCsv(db::Recordset& rs, const CsvColumns& columns, ansi::ExportCheck& check, QByteArray& bytes) {
  db::FieldCollection& fields = rs.Fields();
  const int count = fields.Count();
  // RNO is left out only as the first column: RNo, SinNo, ItemNo gives the header SinNo,ItemNo.
  const int first = count > 0 && vb::UCase(fields.Item(0).Name()) == u"RNO" ? 1 : 0;
  const QString crlf = QStringLiteral("\r\n");

  QStringList cells;
  for (int i = first; i < count; ++i) {
    cells << fields.Item(i).Name();
    if (!check.key(QStringLiteral("表頭"), QStringLiteral("欄位名稱"), cells.last())) return false;
  }
  bytes += ansi::encode(cells.join(u',') + crlf);

  std::vector<long> types;
  std::vector<bool> freeText;
  // Counted from field 0, unlike types and freeText, which begin at first and are read with i -
  // first.
  QList<int> keys;
  for (int i = first; i < count; ++i) {
    types.push_back(fields.Item(i).Type());
    freeText.push_back(columns.texts.contains(fields.Item(i).Name(), Qt::CaseInsensitive));
  }
  for (const QString& k : columns.keys)
    for (int i = 0; i < count; ++i)
      if (fields.Item(i).Name().compare(k, Qt::CaseInsensitive) == 0) keys << i;

  // The check inside the loop must see only errors from reading and formatting these rows.
  vb::Err().Clear();
  for (int row = 1; !rs.EOF(); ++row, rs.MoveNext()) {
    cells.clear();
    for (int i = first; i < count; ++i) cells << csvValue(fields.Item(i).Value(), types[i - first]);
    if (vb::Err().Number != 0) return false;
    bool whole = false;
    bytes += ansi::encode(cells.join(u',') + crlf, &whole);
    if (whole) continue;
    // Only a line that lost characters is looked at field by field.
    QStringList name;
    for (int k : keys) name << vb::Text(fields.Item(k).Value());
    // Keys S001 and 2 under rows named 進貨明細 give "進貨明細 S001 2"; without keys the row number
    // serves.
    const QString record = (columns.rows.isEmpty() ? QString() : columns.rows + u' ') +
                           (keys.isEmpty() ? QStringLiteral("第 %1 筆").arg(row) : name.join(u' '));
    for (int i = first; i < count; ++i) {
      // Dates and numbers are written in digits whatever they hold.
      const ValueClass kind = classOf(types[size_t(i - first)]);
      if (kind == ValueClass::Date || kind == ValueClass::Number) continue;
      const QString value = vb::Text(fields.Item(i).Value());
      if (freeText[size_t(i - first)]) check.text(record, value);
      else if (!check.key(record, fields.Item(i).Name(), value)) return false;
    }
  }
  return true;
}

bool SaveRST2CSV(db::Recordset& rs, const QString& path, bool append, const CsvColumns& columns) {
  const QString procName = QStringLiteral("SaveRST2CSV");
  if (rs.State() != db::adStateOpen) {
    rs.EOF();  // leaves the closed record set's error for the report
    ErrReport(procName);
    return false;
  }
  // An empty record set returns false without a report and leaves the file as it was.
  if (rs.EOF()) return false;

  ansi::ExportCheck check;
  QByteArray bytes;
  // All bytes are made before the file is touched, so a refusal leaves an existing file unchanged.
  if (!RecordsetCsv(rs, columns, check, bytes)) {
    if (check.refused()) ReportCodePageRefusal(check, path);
    else ErrReport(procName);
    return false;
  }
  if (!(append ? AppendBytes(path, bytes) : WriteExportFile(path, bytes))) {
    ErrReport(procName);
    return false;
  }
  TellCodePageChanges(check, path);
  return true;
}
