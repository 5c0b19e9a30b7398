#include "export/recordset_csv.h"

#include <QSaveFile>

#include "foundation/errors.h"
#include "foundation/literals.h"
#include "platform/db.h"
#include "platform/err.h"
#include "platform/text.h"
#include "platform/vb.h"

namespace {

enum class ValueClass { Text, Date, Number, Other };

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

// The new file goes through a temporary one, so a failure keeps what was there.
bool writeNew(const QString& path, const QByteArray& bytes) {
  QSaveFile out(path);
  if (out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size() && out.commit()) return true;
  vb::Err().Raise(75, QStringLiteral("Path/File access error: ") + path + QStringLiteral(" (") + out.errorString() +
                          QStringLiteral(")"));
  return false;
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
  out.remove(u'\r');
  out.remove(u'\n');
  return out;
}

}  // namespace

bool SaveRST2CSV(db::Recordset& rs, const QString& path, bool append) {
  const QString procName = QStringLiteral("SaveRST2CSV");
  if (rs.State() != db::adStateOpen) {
    rs.EOF();  // leaves the closed record set's error for the report
    ErrReport(procName);
    return false;
  }
  if (rs.EOF()) return false;

  db::FieldCollection& fields = rs.Fields();
  const int count = fields.Count();
  const int first = count > 0 && vb::UCase(fields.Item(0).Name()) == u"RNO" ? 1 : 0;
  const QString crlf = QStringLiteral("\r\n");

  QStringList cells;
  for (int i = first; i < count; ++i) cells << fields.Item(i).Name();
  QByteArray bytes = ansi::encode(cells.join(u',') + crlf);

  std::vector<long> types;
  for (int i = first; i < count; ++i) types.push_back(fields.Item(i).Type());
  vb::Err().Clear();
  while (!rs.EOF()) {
    cells.clear();
    for (int i = first; i < count; ++i) cells << csvValue(fields.Item(i).Value(), types[i - first]);
    if (vb::Err().Number != 0) {
      ErrReport(procName);
      return false;
    }
    bytes += ansi::encode(cells.join(u',') + crlf);
    rs.MoveNext();
  }

  if (!(append ? AppendBytes(path, bytes) : writeNew(path, bytes))) {
    ErrReport(procName);
    return false;
  }
  return true;
}
