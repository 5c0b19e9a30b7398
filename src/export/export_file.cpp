#include "export/export_file.h"

#include <QSaveFile>

#include "platform/err.h"
#include "platform/text.h"

bool WriteExportFile(const QString& path, const QList<QByteArray>& lines) {
  QByteArray bytes;
  for (const QByteArray& line : lines) bytes += line + "\r\n";
  QSaveFile file(path);
  if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit()) return true;
  vb::Err().Raise(75, QStringLiteral("檔案無法寫入: ") + path + QStringLiteral(" (") + file.errorString() +
                          QStringLiteral(")"));
  file.cancelWriting();
  return false;
}

bool WriteExportFile(const QString& path, const QStringList& lines) {
  QList<QByteArray> encoded;
  encoded.reserve(lines.size());
  for (const QString& line : lines) encoded << ansi::encode(line);
  return WriteExportFile(path, encoded);
}
