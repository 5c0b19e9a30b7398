#include "foundation/literals.h"

#include "foundation/errors.h"
#include "foundation/globals.h"
#include "platform/db.h"
#include "platform/err.h"
#include "platform/vb.h"

namespace {
constexpr long kErrInvalidArgument = 5;  // "Invalid procedure call or argument"
}  // namespace

QString QuotStr(const QVariant& value) {
  // Text() turns numbers into C-locale text, Null and Empty into "".
  QString s = vb::Text(value);
  // A NUL or half a surrogate pair would be cut or changed on the way to the
  // database. The literal keeps the text, so that the connection refuses the
  // whole statement and sends nothing.
  if (!db::IsSendableText(s))
    vb::Err().Raise(kErrInvalidArgument, QStringLiteral("文字含有資料庫無法照原樣存入的字元 (NUL 或不成對的代理字元)"));
  if (s.contains(u'\'')) s.replace(QStringLiteral("'"), QStringLiteral("''"));
  return QStringLiteral("'") + vb::Trim(s) + QStringLiteral("'");
}

QVariant Quot(const QVariant& value) { return QVariant(QuotStr(value)); }

QString QuotDate(const QVariant& value, const QString& provider) {
  if (!vb::IsDate(value)) return QStringLiteral("NULL");
  bool ok = false;
  const QDateTime dt = vb::CDate(value, &ok);
  if (!ok || !dt.isValid()) {
    vb::Err().Raise(13, QStringLiteral("Type mismatch"));
    ErrReport(QStringLiteral("QuotDate"));
    return QString();
  }
  const QString text = dt.toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"));
  if (G.gsDateQuote == u"TO_DATE" || provider == u"MSDAORA")
    return QStringLiteral("TO_DATE('") + text + QStringLiteral("','YYYY/MM/DD HH24:MI:SS')");
  return G.gsDateQuote + text + G.gsDateQuote;
}
