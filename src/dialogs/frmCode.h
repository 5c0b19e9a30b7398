#pragma once
// The code pickers. Four small windows offer a list of codes with their
// descriptions and hand back the row the user picked: frmCode (here),
// frmCombo, frmPickF2 and frmPickF1. They share the list `fgCode`, the keys
// and the life cycle: each is one instance (DefaultInstance<frmCode>()),
// loaded on first use, shown modally by a public operation, only hidden by a
// pick, Esc or its cancel button, and kept with its list for the next call.
// The title-bar close (where a window has one) unloads it: the operation
// returns without a pick and the next call loads the window afresh.
//
// Queries come from the callers, built with the literal helpers; the pickers
// run them as given on the main connection and never build SQL themselves.
//
// frmCode, the code-input window in the middle of the screen:
//   ShowPick  writes a pick straight into the caller's text boxes; true
//             whenever the query gave rows (picked or not), false (window
//             not shown) when it gave none.
//   PickItem  returns the picked code; it can start on the first code that
//             begins with a given text (letter case ignored).

#include <QColor>
#include <QImage>
#include <QString>
#include <optional>

#include "platform/forms.h"
#include "platform/grid_widget.h"

// What the four pickers have in common: the list and its look.
class PickerWindow : public Form {
 public:
  FlexGridControl fgCode{this, "fgCode"};

 protected:
  explicit PickerWindow(const QString& name) : Form(name) {}

  // A fixed dialog of width × height twips without minimise or maximise
  // button and outside the task bar, in the pickers' font, with the list at
  // the given place: fixedRows header rows (0 or 1), cols columns, whole rows
  // selected, nothing editable.
  void DesignPicker(double width, double height, double listLeft, double listTop, double listWidth,
                    double listHeight, int fixedRows, int cols);
  // The header texts "代碼" and "說明" of a newly loaded list.
  void WriteDefaultHeaders();
  // The labels that were given become the header texts of columns 0 and 1.
  void SetHeaders(const std::optional<QString>& pvLabel1, const std::optional<QString>& pvLabel2);
  // A list just filled: without a current data row the first one becomes
  // current, the current cell goes to column 0 so the chosen row shows, and
  // the list shows from row top (the first data row when negative) at the
  // next showing, since a list scrolls only once it is on the screen.
  void StartList(int top = -1);
  // True when the current row is at or below row first.
  bool RowCurrentFrom(int first);
  // The text of a column of the current row.
  QString CurrentText(int col);
  // The modal show; false, with the error reported under procName, when the
  // window could not be shown (it was up already, without waiting).
  bool ShowModal(const QString& procName);

  void Form_Activate() override;

 private:
  int pendingTop_ = -1;
};

// The small arrow pictures of the dialogs' buttons (a filled triangle
// pointing that way; with a bar across its tip for Qt::DownArrow paging).
QImage ArrowPicture(Qt::ArrowType direction, const QColor& color, int size = 28);

// FGLoad_NoRedraw of frmCode and frmPickF2: runs pvSQL on the main
// connection, cuts pFG to its header row (its columns stay) and appends one
// row per record, the fields in order (Null gives an empty cell, fields
// beyond the columns are dropped), each row in state 9. True when at least
// one record came; pvRecCount then holds the grid's row count. A failing
// query is reported as "FGLoad_NoRedraw", CR LF, "pvSQL:" and the query, and
// leaves the grid as it was.
bool LoadPickerRows(FlexGrid& pFG, const QString& pvSQL, int* pvRecCount);

class frmCode : public PickerWindow {
 public:
  frmCode();

  // The code of the last pick; emptied when an operation starts.
  QString fvCode;

  // Loads pvSQL (one column per field) and shows the list where the window
  // stands. With pvStart, the first row whose code begins with it is current
  // and scrolled to the top; without one, or when none begins with it, row 1.
  // True with pvItem set when a code was picked; false leaves pvItem as it was.
  bool PickItem(const QString& pvSQL, QString& pvItem, const QString& pvStart);
  // Loads pvSQL into the list's columns; false (nothing shown, the boxes
  // untouched) when it gave no rows. Otherwise shows the list: a pick writes
  // the code into ptxt1 and the description into ptxt2 (when given), a cancel
  // writes nothing; true either way. Labels replace the header texts and stay
  // for later calls until the window is loaded again.
  bool ShowPick(const QString& pvSQL, TextBox& ptxt1, TextBox* ptxt2,
                const std::optional<QString>& pvLabel1 = std::nullopt,
                const std::optional<QString>& pvLabel2 = std::nullopt);
  bool FGLoad_NoRedraw(FlexGrid& pFG, const QString& pvSQL) { return LoadPickerRows(pFG, pvSQL, nullptr); }
  bool FGLoad_NoRedraw(FlexGrid& pFG, const QString& pvSQL, int& pvRecCount) {
    return LoadPickerRows(pFG, pvSQL, &pvRecCount);
  }

  // Handlers.
  void fgCode_Click();
  void fgCode_KeyDown(int& KeyCode, int Shift);

 protected:
  void Design() override;
  void Form_Load() override;
  void Form_KeyDown(int& KeyCode, int Shift) override;

 private:
  void pick();

  // The caller's boxes during a ShowPick; none otherwise.
  TextBox* mvTxt1 = nullptr;
  TextBox* mvTxt2 = nullptr;
};
