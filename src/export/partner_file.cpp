/*
 * Fits one value into a fixed number of bytes of the ANSI code page; the three builders differ
 * only in side and filler.
 */
#include "export/partner_file.h"

#include "platform/text.h"
#include "platform/vb.h"

namespace {

enum class Align { Left, Right };

QByteArray fit(const QVariant& value, int n, Align align, char fill) {
  if (n <= 0) return QByteArray();
  if (vb::IsNull(value)) return QByteArray(n, fill);
  const QString text = vb::Text(value);
  // padRight also cuts, so a longer text ends here and the fill count below cannot be negative.
  if (align == Align::Left || ansi::byteLength(text) > n) return ansi::padRight(text, n);
  QByteArray bytes = ansi::encode(text);
  bytes.prepend(QByteArray(n - bytes.size(), fill));
  return bytes;
}

}  // namespace

QByteArray PadRightB(const QVariant& value, int n) { return fit(value, n, Align::Left, ' '); }
QByteArray PadLeftB(const QVariant& value, int n) { return fit(value, n, Align::Right, ' '); }
QByteArray PadZeroB(const QVariant& value, int n) { return fit(value, n, Align::Right, '0'); }
