#pragma once
// The material lists: one design that the material search (fmHelpVUR) and
// the lists by code, by name and by supplier item number (fmHelp,
// fmHelpVUR_S) share. A panel filling the window holds the list fgCode, one
// header row over the rows of a query; each row's name shows its tax kind or
// flag in parentheses ("白米(應稅)") and is handed back without it.
//
// A click, Enter or Space on a data row takes the pick and hides the window
// (a click or key without a pick leaves it like a cancel); Esc hides it
// without a pick; the close box unloads it, and the next use loads it again.
// Each window is created on first use and kept; its first showing is at its
// design position, every later one centred.

#include <QString>

#include "platform/forms.h"
#include "platform/grid_widget.h"

// What sets one member of the family apart: its place and size, the header
// captions, and where the name and its decoration are.
struct ListLayout {
  double left, top, width, height;                   // the window, in twips
  double listLeft, listTop, listWidth, listHeight;   // fgCode within the panel
  int borderStyle;
  QString formatString;  // the header captions, one per column
  int nameCol;           // the decorated name
  int decorationCol;     // what it is decorated with; -1: the list's last column
  QString fontName;      // empty: the default font
  double fontSize = 0;
};

class ListPicker : public Form {
 public:
  Panel elaFG{this, "elaFG"};
  FlexGridControl fgCode{elaFG, "fgCode"};

  // The window was left without a pick (set by every showing).
  bool mbCancel = true;

  // Loads the query's rows as plain texts into pFG after its header row (its
  // columns stay), each in the loaded state; pvRecCount, when given, becomes
  // the grid's new row count. False without rows; a failure is reported as
  // "FGLoad_NoRedraw", a line break, "pvSQL:" and the query.
  bool FGLoad_NoRedraw(FlexGrid& pFG, const QString& pvSQL, int* pvRecCount = nullptr);

  void fgCode_Click();
  void fgCode_KeyDown(int& KeyCode, int Shift);
  void Form_Load() override;
  void Form_Activate() override;
  void Form_KeyDown(int& KeyCode, int Shift) override;

 protected:
  ListPicker(const QString& name, ListLayout layout);
  void Design() override;

  // Where column col of a pick goes; nullptr for a column that is shown only.
  virtual QString* Result(int col) = 0;

  // The names of every data row followed by "(", their trimmed decoration
  // and ")"; a blank decoration leaves the name as it is.
  void DecorateNames();
  // The row's columns into their results, the name without its decoration.
  void TakePick(int row);
  // Row 1 current, the window shown modally and then centred, where it opens
  // the next time. False (reported as "ShowSelect") when it was up already.
  bool ShowList();
  // The caller's query listed (LoadFG), the names decorated, columns 0 to
  // lastFitted (-1: every column) fitted to their contents, and the list
  // shown. False when the query gave no rows (nothing shown) or the list
  // could not be shown.
  bool ShowQuery(const QString& pvSQL, int lastFitted);

  ListLayout mvLayout;
  // Clicks, Enter and Space leave without a pick.
  bool mbViewOnly = false;

 private:
  int decorationCol() const;
  // A click or Enter/Space: the current data row picked, unless view-only.
  void PickCurrentAndHide();
};
