/*
 * Tests and shapes path texts, and tells the user about characters an export could not write. The
 * two code page messages are built from an ExportCheck and both go through tell, which shows the
 * box first and logs the same text once it is closed.
 */
#include "foundation/files.h"

#include <QFileInfo>

#include "foundation/errors.h"
#include "platform/prompter.h"
#include "platform/text.h"

bool DirExists(const QString& path) {
  // A NUL ends a path for the system, so a text holding one is refused before the look-up.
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
  // A path that ends in a separator gives an empty name: in "ab/" the hit is at 2 and mid(3) is
  // empty.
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
  // The result may be empty or "..", so it does not have to pass IsFileNamePart.
  QString out;
  for (QChar c : text)
    if (!QStringView(u"/\\:*?\"<>|").contains(c) && c.category() != QChar::Other_Control) out += c;
  return out;
}

QString AddSep(const QString& path, const QString& sep) {
  if (path.isEmpty()) return path;
  return path.right(1) == sep ? path : path + sep;
}

namespace {

// One text for the box and the log.
void tell(const QString& text, int icon) {
  MsgBox(text, vbOKOnly | icon);
  // The line break becomes a blank so that the log entry stays on one line.
  WriteLog(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral(" ")));
}

}  // namespace

void ReportCodePageRefusal(const ansi::ExportCheck& check, const QString& where) {
  tell(check.refusedRecord() + QStringLiteral(" 的") + check.refusedField() + QStringLiteral("「") +
           check.refusedValue() + QStringLiteral("」含有 ") + ansi::codePage() +
           QStringLiteral(" 無法表示的字，檔案沒有寫出。\r\n") + where,
       vbExclamation);
}

void TellCodePageChanges(const ansi::ExportCheck& check, const QString& where) {
  if (check.changedCount() == 0) return;
  QString records = check.firstChanged().join(QStringLiteral("、"));
  // The ellipsis shows that more records changed than are named; the total below counts them all.
  if (check.changedCount() > check.firstChanged().size()) records += QStringLiteral("…");
  tell(QStringLiteral("下列資料的文字含有 ") + ansi::codePage() + QStringLiteral(" 無法表示的字，已寫成「?」：") +
           records + QStringLiteral("，共 ") + QString::number(check.changedCount()) + QStringLiteral(" 筆。\r\n") +
           where,
       vbInformation);
}
