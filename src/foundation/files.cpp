#include "foundation/files.h"

#include <QFileInfo>

bool DirExists(const QString& path) {
  if (path.isEmpty() || path.contains(QChar(u'\0'))) return false;
  return QFileInfo(path).isDir();
}

bool FileExists(const QString& path) {
  if (path.isEmpty() || path.contains(QChar(u'\0'))) return false;
  const QFileInfo info(path);
  return info.exists() && !info.isDir();
}

QString GetFileName(const QString& path) {
  if (path.isEmpty()) return QString("");
  for (qsizetype i = path.size() - 1; i > 0; --i)
    if (path[i] == u'/' || path[i] == u'\\') return path.mid(i + 1);
  return path;
}

bool IsFileNamePart(const QString& name) {
  if (name.isEmpty() || name == u"." || name == u"..") return false;
  for (QChar c : name)
    if (c == u'/' || c == u'\\' || c == u':' || c.category() == QChar::Other_Control) return false;
  return true;
}

QString CleanFileName(const QString& text) {
  QString out;
  for (QChar c : text)
    if (!QStringView(u"/\\:*?\"<>|").contains(c) && c.category() != QChar::Other_Control) out += c;
  return out;
}

QString AddSep(const QString& path, const QString& sep) {
  if (path.isEmpty()) return path;
  return path.right(1) == sep ? path : path + sep;
}
