#pragma once
// The file and folder dialogs of the exports: the caller sets the inputs it
// needs right before a call (nothing resets them), then tests the result for
// the empty text, which is what Cancel gives. Both dialogs go through the
// program's Prompter and open over the window that is active, which is the
// owner for every caller.
//
//   glDlgOwner = this;
//   gsDlgFilter = QStringLiteral("文字檔案(*.txt)|*.txt");
//   const QString path = OpenFileDlg(sys::AppPath());

#include <QString>

class Form;

// The window the dialog belongs to.
extern Form* glDlgOwner;
// Description and pattern pairs separated by "|", no trailing "|".
extern QString gsDlgFilter;
// Caption of the open-file dialog; empty gives the dialog's own.
extern QString gsDlgTitle;
// The prompt of the folder dialog.
extern QString gsBrowseTitle;
// Kept for the callers that set it: every folder offered here is a file-system folder.
extern bool gbBrowseDirOnly;

// The chosen path, or "" after Cancel. A name that does not exist yet is
// taken as typed: nothing is created, no extension is added and nothing is
// asked about an existing file. After a confirmed choice fileTitle (when
// given) gets the chosen name without its folder; after Cancel it is left alone.
QString OpenFileDlg(const QString& initialDir, QString* fileTitle = nullptr);
// The filter with every "|" replaced by a NUL; its length stays.
QString FilterToNul(const QString& filter);
// The chosen folder as the platform names it (no separator added, a root
// keeps its own), or "" after Cancel.
QString BrowseFolder();
