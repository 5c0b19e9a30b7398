/*
 * Fills the Prompter's dialogs from the global title, filter and prompt, read afresh at each call,
 * and returns the chosen path.
 */
#include "export/comdlg.h"

#include <QFileInfo>

#include "platform/prompter.h"

Form* glDlgOwner = nullptr;
QString gsDlgFilter;
QString gsDlgTitle;
QString gsBrowseTitle;
bool gbBrowseDirOnly = false;

QString OpenFileDlg(const QString& initialDir, QString* fileTitle) {
  FileDialogRequest request;
  request.title = gsDlgTitle;
  request.initDir = initialDir;
  request.filter = gsDlgFilter;
  const QString path = prompter().GetOpenFileName(request);
  if (path.isEmpty()) return QString();
  if (fileTitle) *fileTitle = QFileInfo(path).fileName();
  return path;
}

QString FilterToNul(const QString& filter) {
  QString out = filter;
  // The result holds embedded NULs, so code reading it as a C string would stop at the first one.
  out.replace(QLatin1Char('|'), QChar(0));
  return out;
}

QString BrowseFolder() { return prompter().BrowseFolder(gsBrowseTitle, QString()); }
