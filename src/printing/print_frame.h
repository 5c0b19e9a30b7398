#pragma once
// What every document print of the main window shares: the guards, the
// printable lines of the item grid and their cells, the supplier and company
// lookups, the workstation's printer, the columns hidden for a print and the
// error trap. A layout command reads, in this order:
//
//   void fmBVR640::cmdPrintXX_Click() {
//     const QString procName = QStringLiteral("fmBVR640_cmdPrintXX_Click");
//     PrintTrap(procName, [&] {
//       if (!DocumentPrintable(*this)) return true;   // guards: nothing more to do
//       auto& frm = DefaultInstance<frmVSPBlank>();
//       UseWorkstationPrinter(*this, *frm.vsp, procName);
//       LookupRow supp;
//       if (!LookupSUPP(*this, supp)) return false;  // the trap reports it
//       HiddenColumns hidden(fgItem, {10, 11});      // only where the layout hides some
//       frm.ResetPage();  // or ResetPage(n) and AddFGLine where the CSV save is offered
//       ... StartDoc, title, header lines ...
//       for (int r : PrintableLines(fgItem))
//         if (!PrintTable(*frm.vsp, format, titles, LineCells(fgItem, r), 0, 0, true)) return false;
//       ... totals, EndDoc ...
//       frm.Show(vbModeless);  // the last step: a failed layout shows nothing
//       return true;
//     });
//   }
//
// A layout that neither resets nor feeds the preview's shadow grid still calls
// ResetPage() without a column count before it starts its document, so the
// preview's save can never write an earlier print's table under this one.

#include <QHash>
#include <QList>
#include <QString>
#include <functional>
#include <initializer_list>
#include <vector>

class FlexGrid;
class PagePrinter;
class fmBVR640;

// The guards shared by the layouts, in their order: no line in the item grid
// ("無資料" in a critical box), the add or update mode, an empty receiving
// date, an empty document number (silently). True when the print may go on.
bool DocumentPrintable(fmBVR640& w);

// A printable line: a row from 1 whose row height is not 0 (a deleted line
// has height 0).
bool IsPrintableLine(const FlexGrid& fg, int row);
// The printable lines in grid order.
QList<int> PrintableLines(const FlexGrid& fg);

// Which cells of a line a layout collects: the columns not hidden at that
// moment, from column 0 up to lastCol (the last column when negative),
// without the columns of skip.
struct LineCellRange {
  int lastCol = -1;
  QList<int> skip;
};
// The line's cells, each followed by "|", the last "|" replaced by ";": with
// the standard visible columns 15 cells. A cell text holding "|" or ";" is
// passed on as it stands. Empty when no column is collected.
QString LineCells(const FlexGrid& fg, int row, const LineCellRange& range = {});

// The first row a lookup found, its values as texts by column name in any
// letter case. A NULL, a missing column or a missing row read as empty.
class LookupRow {
 public:
  QString operator()(const QString& column) const;
  bool found() const { return found_; }

 private:
  friend bool LookupFirstRow(const QString& sql, const QString& key, LookupRow& row);
  QHash<QString, QString> values_;
  bool found_ = false;
};
// The SUPP row of the shown supplier (txtSuppNo) and the CORP row of the
// shown department (txtDeptNo), on gConn; the key is trimmed and bound. False
// only when the query failed, its error left in vb::Err() for the trap.
bool LookupSUPP(const fmBVR640& w, LookupRow& row);
bool LookupCORP(const fmBVR640& w, LookupRow& row);
// The same for any one-key statement with a single "?" (the layouts' own reads).
bool LookupFirstRow(const QString& sql, const QString& key, LookupRow& row);

// The printer named on the settings tab (textKXPrinter), when it names one.
// A printer that is not installed keeps the current device: the print goes
// on, the fact goes to the error file under procName, and the user can still
// pick a printer in the preview.
void UseWorkstationPrinter(const fmBVR640& w, PagePrinter& vsp, const QString& procName);

// Hides item-grid columns for the duration of a print: every column it hid
// is shown again when it goes out of scope, on the error path as on the
// normal one. Columns already hidden stay hidden.
class HiddenColumns {
 public:
  HiddenColumns(FlexGrid& fg, std::initializer_list<int> cols);
  HiddenColumns(FlexGrid& fg, const QList<int>& cols);
  ~HiddenColumns();
  HiddenColumns(const HiddenColumns&) = delete;
  HiddenColumns& operator=(const HiddenColumns&) = delete;

 private:
  FlexGrid& fg_;
  std::vector<int> hidden_;
};

// AddTable that fails as the program's operations do: a format the page
// printer refuses leaves its error in vb::Err() and gives false.
bool PrintTable(PagePrinter& vsp, const QString& format, const QString& header, const QString& body,
                int headerShade = 0, int bodyShade = 0, bool append = false);

// The error trap of a layout command. body returns false after a failure
// whose error it left in vb::Err(); that error is reported through ErrReport
// under procName. The body shows its preview as its last step, so a failed
// layout shows none.
void PrintTrap(const QString& procName, const std::function<bool()>& body);
