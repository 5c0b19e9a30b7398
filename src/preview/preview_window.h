#pragma once
// The shell every preview window shares: a button bar over the page printer
// `vsp`, on which the caller draws the whole document, and the hidden shadow
// grid `fgList`, which the caller fills with the same table lines and which
// the CSV save writes out.
//
// A print follows one order: take the window (the shared instance,
// DefaultInstance<frmVSPBlank>(), or a new one), set fvHeader and the window's
// own fields, ResetPage (with the CSV column count, or none), set up vsp and
// start the document, draw it (every table line also to AddFGLine), end it,
// show the window. The first use (vsp->..., a reset, Show) loads the window,
// so its load settings come before any reset. Closing only hides the window: document, settings, fields
// and shadow grid stay for the next print on the same instance.
//
// Choices made for this program, kept here:
// - The CSV save writes only when the user confirmed the save dialog, to the
//   name chosen there (nothing is added to it); a cancel writes nothing.
//   Its dialog proposes fvHeader without the characters a file name cannot
//   hold (the program's name when nothing is left), since a title can be
//   database text.
// - The title-bar close hides the window like cmdExit, so a shared window and
//   its document are never dropped under a caller.
// - The shadow grid is never shown.
// - After a failed print all, cmdPrint and the pointer are restored whatever
//   the answer to the error box, so the shared window stays usable.
// - Print all and print this page on a printer with nowhere to print (no
//   device, as on a machine without a default printer) open the print dialog
//   first, where the user can also choose a PDF file.

#include <QString>
#include <QVariant>
#include <optional>

#include "platform/forms.h"
#include "platform/grid_widget.h"
#include "preview/printer_control.h"

// What the five preview windows do differently from each other.
struct PreviewStyle {
  bool report = false;             // frmPrint, frmPrintSign (else a blank window)
  bool reportReset = false;        // the reset also sets line spacing, margins, font, zoom...
  QString separators = "|;";       // table separators of the reset
  QString resetFont;               // font name of the report settings
  bool saveDocAtDesign = false;    // cmdSaveDoc visible before any reset
  double saveDocLeft = 5850, saveDocWidth = 840;  // report windows differ
  double printPageLeft = 6690, printLeft = 7980;
};

class PreviewWindow : public Form {
 public:
  // The button bar; a click on it (outside its buttons) toggles the zoom mode.
  Panel vsFrame{this, "vsFrame"};
  CommandButton cmdSetupPrinter{vsFrame, "cmdSetupPrinter"};
  CommandButton cmdFirst{vsFrame, "cmdFirst"};
  CommandButton cmdPrevious{vsFrame, "cmdPrevious"};
  CommandButton cmdNext{vsFrame, "cmdNext"};
  CommandButton cmdLast{vsFrame, "cmdLast"};
  CommandButton cmdSaveDoc{vsFrame, "cmdSaveDoc"};
  CommandButton cmdPrintPage{vsFrame, "cmdPrintPage"};
  CommandButton cmdPrint{vsFrame, "cmdPrint"};
  CommandButton cmdExit{vsFrame, "cmdExit"};
  Panel elaMin{this, "elaMin"};
  PagePrinterControl vsp{elaMin, "vsp"};
  FlexGridControl fgList{elaMin, "fgList"};

  // The document's title: the proposed CSV file name, and the printed title
  // of the report windows.
  QString fvHeader;
  // The caller's program identifier; kept, not read.
  QVariant fvProgID;

  // Prints the text box's whole text as a new document and shows the window
  // modelessly; "Landscape" (exactly) as the paper prints landscape.
  void PrintTXT(TextBox& pTxtCtrl, const std::optional<QString>& pvPaperType = std::nullopt);
  // Prepares a new document: the reset settings of the window, and the shadow
  // grid emptied with pvFGCols columns (cmdSaveDoc shown), or 100 columns
  // (cmdSaveDoc hidden) without a count.
  void ResetPage(std::optional<int> pvFGCols = std::nullopt);
  // One table line into the shadow grid, split at vsp's column separator;
  // one row separator at its end is dropped.
  void AddFGLine(const QString& pvLine);
  // Writes the shadow grid to <pvPath>/<name>.CSV without asking, name being
  // pvFileName or else fvHeader. Nothing when the folder does not exist or
  // the name is empty.
  void SaveCSV(const QString& pvPath, const std::optional<QString>& pvFileName = std::nullopt);

  // Handlers (public: callers and tests click through them).
  void cmdPrint_Click();
  void cmdPrintPage_Click();
  void cmdSetupPrinter_Click();
  void cmdFirst_Click();
  void cmdPrevious_Click();
  void cmdNext_Click();
  void cmdLast_Click();
  void cmdSaveDoc_Click();
  void cmdExit_Click();
  void vsFrame_Click();

 protected:
  PreviewWindow(const QString& name, const PreviewStyle& style);

  void Design() override;
  void Form_Resize() override;
  void Form_QueryUnload(int& Cancel, int UnloadMode) override;

  // The page printer settings of the reset, in their order: preview page and
  // separators, then on the windows that have them the report settings (line
  // spacing to text alignment) in fontSize points. The load of the report
  // windows leaves out bold and alignment.
  void applyResetSettings(double fontSize, bool withBoldAndAlign);
  // The error trap's procedure name: the window's name and the procedure's.
  QString procName(const char* procedure) const;
  // Prints the pages from..to; on failure the error is set for the trap.
  // With askForTarget, a printer that has no device and no file to print to
  // first shows the print dialog, whose choice (device or PDF file, pages,
  // copies) is printed; a cancel prints nothing and is no failure.
  bool printPages(int from, int to, bool askForTarget);

  PreviewStyle style_;
};

// The blank windows: frmVSPBlank, frmVSPBlankLogo, frmPrintQ.
class BlankPreviewWindow : public PreviewWindow {
 public:
  // Whether a printer of exactly that name is installed.
  bool IsPrinterInstalled(const QString& pvPrinter);
  // Prints a text file through the page printer and shows the window modelessly.
  void PrintFile(const QString& pvFileName, const std::optional<QString>& pvPaperType = std::nullopt);

 protected:
  using PreviewWindow::PreviewWindow;
  void Form_Load() override;
};

// The report windows: frmPrint, frmPrintSign. Both decorate every page when a
// document ends.
class ReportPreviewWindow : public PreviewWindow {
 public:
  // The window's own copy of the customer edition: CUSTAPP upper-cased, read
  // at the end of every document.
  QString gvCustApp;
  // ReportHeader as last read; empty when the firm name was printed instead.
  QString gvReportHeader;

  // Where the two report windows place the buttons that differ between them.
  struct Buttons {
    double saveDocLeft, saveDocWidth, printPageLeft, printLeft;
    bool saveDocAtDesign;
  };

 protected:
  ReportPreviewWindow(const QString& name, const Buttons& buttons);
  // Caption, and the reset settings but bold and alignment, at fontSize.
  void loadReportSettings(double fontSize);
  void readCustApp();
  // The title fvHeader and the print time, placed alike on both windows.
  void writeTitleAndTime(PagePrinter& p);
};

// The print time as the decorations write it: "列印時間: " and the date and time.
QString PrintTimeText();
// "頁次:" i "/" n.
QString PageText(int page, int pages);
