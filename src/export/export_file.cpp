/*
 * The overloads form a chain, text lines to encoded lines to one block of bytes, so a failed write
 * raises error 75 in one place.
 */
#include "export/export_file.h"

#include "platform/err.h"
#include "platform/text.h"
#include "platform/whole_file.h"

bool WriteExportFile(const QString& path, const QByteArray& bytes) {
  QString why;
  if (sys::WriteWholeFile(path, bytes, &why)) return true;
  vb::Err().Raise(75, QStringLiteral("檔案無法寫入: ") + path + QStringLiteral(" (") + why + QStringLiteral(")"));
  return false;
}

bool WriteExportFile(const QString& path, const QList<QByteArray>& lines) {
  QByteArray bytes;
  // The last line gets its CR LF too; an empty list gives an empty file.
  for (const QByteArray& line : lines) bytes += line + "\r\n";
  return WriteExportFile(path, bytes);
}

bool WriteExportFile(const QString& path, const QStringList& lines) {
  QList<QByteArray> encoded;
  encoded.reserve(lines.size());
  for (const QString& line : lines) encoded << ansi::encode(line);
  return WriteExportFile(path, encoded);
}
