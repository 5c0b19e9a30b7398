/*
 * Runs the preview windows: a page printer (vsp) under a button bar, and a hidden grid (fgList)
 * that holds table text for the CSV save. The style given to the constructor decides layout and
 * reset values. For a table, ResetPage empties the grid, AddFGLine fills it row by row, and
 * SaveCSV or the save button writes it out. The print buttons share printPages, which raises an
 * error but leaves reporting it to the button's handler. Report windows add the title, time and
 * edition helpers that their EndDoc handlers call.
 */
#include "preview/preview_window.h"

#include <QPainter>
#include <QPolygonF>
#include <algorithm>

#include "foundation/errors.h"
#include "foundation/startup.h"
#include "foundation/files.h"
#include "platform/clock.h"
#include "platform/err.h"
#include "platform/prompter.h"
#include "platform/system.h"
#include "platform/text.h"
#include "platform/vb.h"

namespace {

constexpr long kWindowColor = 0x800000;
constexpr long kButtonColor = 0xC0C0C0;
constexpr long kPaperBackdrop = 0x808080;  // around the paper on screen
const QString kCaption = QStringLiteral("報表預覽畫面");
const QString kCsvFilter = QStringLiteral("csv檔案(*.csv)|*.csv|所有檔案|*.*|");

// The pictures of the four page buttons: a bar and a triangle pointing to the
// first or last page, a triangle alone for the previous or next one.
QImage pagePicture(bool forward, bool toEnd) {
  QImage image(24, 24, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0, 0, 128));
  // Forward, the triangle runs from x 7 to its tip at 17 and the bar fills 17 to 20; backward, the
  // tip is at 7 and the bar fills 4 to 7. Tip and bar touch either way.
  const double tip = forward ? 17 : 7, base = forward ? 7 : 17;
  p.drawPolygon(QPolygonF({QPointF(base, 4), QPointF(tip, 12), QPointF(base, 20)}));
  if (toEnd) p.drawRect(QRectF(forward ? 17 : 4, 4, 3, 16));
  return image;
}

}  // namespace

PreviewWindow::PreviewWindow(const QString& name, const PreviewStyle& style) : Form(name), style_(style) {
  BVR_ON(cmdSetupPrinter, Click);
  BVR_ON(cmdFirst, Click);
  BVR_ON(cmdPrevious, Click);
  BVR_ON(cmdNext, Click);
  BVR_ON(cmdLast, Click);
  BVR_ON(cmdSaveDoc, Click);
  BVR_ON(cmdPrintPage, Click);
  BVR_ON(cmdPrint, Click);
  BVR_ON(cmdExit, Click);
  BVR_ON(vsFrame, Click);
}

// Gives error reports their source, such as "frmPrint_SaveCSV", so one shared method is told apart
// by window.
QString PreviewWindow::procName(const char* procedure) const {
  return Name() + QLatin1Char('_') + QLatin1String(procedure);
}

void PreviewWindow::Design() {
  const bool report = style_.report;
  Caption = kCaption;
  BorderStyle = vbFixedSingle;
  if (report) {
    MinButton = false;
    MaxButton = false;
  }
  BackColor = kWindowColor;
  Move(0, 0, report ? 10335 : 11820, report ? 8460 : 8115);
  WindowState = vbMaximized;

  vsFrame.Align = 1;
  vsFrame.Height = 600;
  vsFrame.BackColor = vbButtonFace;
  struct Place {
    CommandButton* button;
    double left, width, height;
  };
  // Left, width and height of each button; the top is 90 for all. Where the style has its own
  // field, the place differs between windows of the same kind.
  const Place places[] = {
      {&cmdSetupPrinter, report ? 90.0 : 105.0, report ? 1335.0 : 1530.0, 465},
      {&cmdFirst, report ? 1950.0 : 2235.0, report ? 570.0 : 645.0, 420},
      {&cmdPrevious, report ? 2520.0 : 2880.0, report ? 570.0 : 660.0, 420},
      {&cmdNext, report ? 3180.0 : 3630.0, report ? 570.0 : 660.0, 420},
      {&cmdLast, report ? 3750.0 : 4290.0, report ? 570.0 : 645.0, 420},
      {&cmdSaveDoc, style_.saveDocLeft, style_.saveDocWidth, 465},
      {&cmdPrintPage, style_.printPageLeft, report ? 1140.0 : 1305.0, 465},
      {&cmdPrint, style_.printLeft, report ? 1140.0 : 990.0, 465},
      {&cmdExit, report ? 9150.0 : 10470.0, report ? 1110.0 : 1260.0, 450},
  };
  for (const Place& p : places) p.button->Move(p.left, 90, p.width, p.height);
  for (CommandButton* b : {&cmdSetupPrinter, &cmdSaveDoc, &cmdPrintPage, &cmdPrint}) {
    b->FontName = "Times New Roman";
    b->FontSize = 11.25;
    b->BackColor = kButtonColor;
  }
  cmdSetupPrinter.Caption = "指定印表機";
  cmdSaveDoc.Caption = "存檔";
  cmdPrintPage.Caption = "列印本頁";
  cmdPrint.Caption = "&P 列印";
  cmdFirst.ToolTipText = "第一頁";
  cmdPrevious.ToolTipText = "上一頁";
  cmdNext.ToolTipText = "下一頁";
  cmdLast.ToolTipText = "最後一頁";
  cmdFirst.Picture = pagePicture(false, true);
  cmdPrevious.Picture = pagePicture(false, false);
  cmdNext.Picture = pagePicture(true, false);
  cmdLast.Picture = pagePicture(true, true);
  cmdExit.Caption = "離開";
  cmdExit.FontName = "細明體";
  cmdExit.FontSize = 12;
  cmdExit.BackColor = kButtonColor;
  cmdExit.Cancel = true;
  cmdExit.CausesValidation = false;
  // Holds only until the first ResetPage, which shows or hides the button by whether a column
  // count was given.
  cmdSaveDoc.Visible = style_.saveDocAtDesign;

  elaMin.Align = 5;
  elaMin.BackColor = kWindowColor;
  if (report) {
    vsp.Move(60, 30, 10215, 7770);
    fgList.Move(270, 120, 3945, 4545);
  } else {
    vsp.Move(75, 30, 11670, 7425);
    fgList.Move(0, 0, 3945, 4545);
  }
  vsp.BackColor = kPaperBackdrop;
  fgList.Visible = false;
}

// The page printer takes the room below the button bar.
void PreviewWindow::Form_Resize() {
  // Takes the left margin off both sides: a blank window 11820 wide leaves 11670, the width Design
  // sets. The floor of 0 keeps a very small window from giving a negative size.
  const double left = style_.report ? 60 : 75;
  vsp.Move(left, 30, std::max(0.0, elaMin.Width - 2 * left), std::max(0.0, elaMin.Height - 60));
}

void PreviewWindow::Form_QueryUnload(int& Cancel, int UnloadMode) {
  // Closing from the window's own menu or close box only hides it, so its document and fields stay
  // for the next use. Other unload reasons go through.
  if (UnloadMode != vbFormControlMenu) return;
  Cancel = 1;
  Hide();
}

// Shared by ResetPage and the load of report windows. Loading passes withBoldAndAlign false, which
// leaves bold and alignment as they are.
void PreviewWindow::applyResetSettings(double fontSize, bool withBoldAndAlign) {
  PagePrinter& p = *vsp;
  p.SettingA = false;
  p.SettingB = true;
  p.setPreviewPage(1);
  p.setTableSep(style_.separators);
  // Windows without reportReset keep their margins, font and zoom; only the settings above are
  // reset.
  if (!style_.reportReset) return;
  p.setLineSpacing(120);
  p.SettingD = 70;
  p.setTableBorder(PagePrinter::kBorderAll);
  p.setMarginTop(1200);
  p.setMarginBottom(1000);
  p.setFontName(style_.resetFont);
  p.setFontSize(fontSize);
  if (withBoldAndAlign) p.setFontBold(false);
  p.setZoom(80);
  p.SettingC = 6000;
  p.setZoomMode(PagePrinter::kZoomWholePage);
  if (withBoldAndAlign) p.setTextAlign(6);
}

// ---- the public operations --------------------------------------------------------

void PreviewWindow::ResetPage(std::optional<int> pvFGCols) {
  // A negative count is logged and nothing is reset, so the rows of the previous table remain.
  if (pvFGCols && *pvFGCols < 0) {
    vb::Err().Raise(380, QStringLiteral("欄數不正確: %1").arg(*pvFGCols));
    ErrLog(procName("ResetPage"));
    return;
  }
  applyResetSettings(10, true);
  fgList.ClipSeparators = vsp->TableSep();
  // Without a count the grid gets 100 columns and the save button is hidden; any count given, even
  // 0, shows it.
  fgList.Cols = pvFGCols.value_or(100);
  cmdSaveDoc.Visible = pvFGCols.has_value();
  fgList.Rows = 0;
}

void PreviewWindow::AddFGLine(const QString& pvLine) {
  // Read again for each line, in case the caller changed the separators after ResetPage. There
  // must be at least two characters: the second one ends a row.
  const QString separators = vsp->TableSep();
  fgList.ClipSeparators = separators;
  QString line = pvLine;
  // With "#;" as separators, "A#B;" is added as "A#B". Only one closing row separator is dropped.
  if (!line.isEmpty() && line.back() == separators.at(1)) line.chop(1);
  fgList.AddItem(line);
}

namespace {

// A printed table holds nothing a reader matches on: every cell is text, in
// which what the code page lacks is written '?'.
ansi::ExportCheck csvCheck(FlexGrid& grid) {
  ansi::ExportCheck check;
  for (int r = 0; r < grid.Rows(); ++r) {
    // Rows are named from 1, so grid row 0 is reported as "第 1 列".
    const QString record = QStringLiteral("第 %1 列").arg(r + 1);
    for (int c = 0; c < grid.Cols(); ++c) check.text(record, grid.TextMatrix(r, c));
  }
  return check;
}

}  // namespace

// A folder that does not exist, or an empty name, ends the call without a message. The title
// serves as the name only when none is passed; a name passed empty is not replaced by it.
void PreviewWindow::SaveCSV(const QString& pvPath, const std::optional<QString>& pvFileName) {
  if (!DirExists(pvPath)) return;
  const QString name = pvFileName.value_or(fvHeader);
  if (name.isEmpty()) return;
  const QString file = AddSep(pvPath, PATHSEP) + name + QStringLiteral(".CSV");
  // Collected from the grid before the save, but told to the user only when the file was written.
  const ansi::ExportCheck check = csvCheck(fgList);
  if (!fgList.SaveGrid(file, flexFileCommaText)) {
    vb::Err().Raise(75, QStringLiteral("檔案無法寫入: %1").arg(file));
    return ErrReport(procName("SaveCSV"));
  }
  TellCodePageChanges(check, file);
}

void PreviewWindow::PrintTXT(TextBox& pTxtCtrl, const std::optional<QString>& pvPaperType) {
  // Loading comes first because Form_Load applies its own settings, which would otherwise replace
  // the ones made below.
  Load();
  // Only the exact text "Landscape" selects 1; any other text, or none, gives 0.
  vsp->setOrientation(pvPaperType && *pvPaperType == QStringLiteral("Landscape") ? 1 : 0);
  if (style_.report) {
    vsp->setZoom(45);
    vsp->setMarginLeft(1200);
    vsp->setMarginRight(1200);
    vsp->setLineSpacing(54);
    vsp->setFontSize(9);
  } else {
    vsp->setFontName(QStringLiteral("標楷體"));
    vsp->setFontSize(10);
  }
  const QString text = pTxtCtrl.Text;
  vsp->StartDoc();
  vsp->Text(text);
  vsp->EndDoc();
  Show(vbModeless);
}

// ---- printing -----------------------------------------------------------------------

bool PreviewWindow::printPages(int from, int to, bool askForTarget) {
  // Returns false only when PrintDoc fails, with error 482 already raised. Callers must report on
  // false and stay silent on true, which also covers an empty document and a cancelled dialog.
  PagePrinter& p = *vsp;
  if (p.PageCount() == 0) return true;  // nothing to print is no failure
  if (askForTarget && p.PrintTarget().isEmpty()) {
    // No printer named, installed or default: the user picks one, or a PDF file.
    if (!p.PrintDialog(from, to)) return true;  // cancelled: nothing printed, nothing said
    // The dialog may have changed the range: a request for page 3 alone can come back as 1 to 5.
    from = p.FromPage();
    to = p.ToPage();
  }
  // Taken after the dialog, so that the error text names the target finally chosen.
  const QString target = p.PrintTarget();
  if (p.PrintDoc(from, to)) return true;
  vb::Err().Raise(482, QStringLiteral("無法列印到: %1").arg(target));
  return false;
}

void PreviewWindow::cmdPrint_Click() {
  // Disabled so that a second click cannot start another print. A failure comes back as a return
  // value, so the button and the pointer are restored in that case too.
  cmdPrint.Enabled = false;
  MousePointer = vbHourglass;
  if (!printPages(1, vsp->PageCount(), true)) ErrReportAsk(procName("cmdPrint_Click"));
  cmdPrint.Enabled = true;
  MousePointer = vbDefault;
}

void PreviewWindow::cmdPrintPage_Click() {
  const int page = vsp->PreviewPage();
  if (!printPages(page, page, true)) ErrReport(procName("cmdPrintPage_Click"));
}

void PreviewWindow::cmdSetupPrinter_Click() {
  if (vsp->PageCount() == 0) return;
  if (!vsp->PrintDialog()) return;
  // The dialog has just been confirmed, so printPages is told not to ask for a target again.
  if (!printPages(vsp->FromPage(), vsp->ToPage(), false)) ErrReport(procName("cmdSetupPrinter_Click"));
}

// ---- navigation, zoom, closing ------------------------------------------------------

void PreviewWindow::cmdFirst_Click() { vsp->setPreviewPage(1); }

void PreviewWindow::cmdPrevious_Click() {
  if (vsp->PreviewPage() == 1) return;
  vsp->setPreviewPage(vsp->PreviewPage() - 1);
}

void PreviewWindow::cmdNext_Click() {
  // Stops at the last page, as cmdPrevious_Click stops at page 1.
  if (vsp->PreviewPage() == vsp->PageCount()) return;
  vsp->setPreviewPage(vsp->PreviewPage() + 1);
}

void PreviewWindow::cmdLast_Click() { vsp->setPreviewPage(vsp->PageCount()); }

void PreviewWindow::vsFrame_Click() {
  // A click on the bar toggles: from percent to whole page, and from any other mode to percent.
  vsp->setZoomMode(vsp->ZoomMode() != PagePrinter::kZoomPercent ? PagePrinter::kZoomPercent
                                                                 : PagePrinter::kZoomWholePage);
}

// Hides like the close box does, so the document is kept.
void PreviewWindow::cmdExit_Click() { Hide(); }

// ---- the CSV save ---------------------------------------------------------------------

void PreviewWindow::cmdSaveDoc_Click() {
  FileDialogRequest request;
  // The title may be database text: only what a file name can hold is proposed.
  const QString proposed = CleanFileName(fvHeader);
  // A title that leaves no usable file name is replaced by the program's name followed by "報表輸出".
  request.fileName = IsFileNamePart(proposed) ? proposed : sys::ExeName() + QStringLiteral("報表輸出");
  request.filter = kCsvFilter;
  const QString file = prompter().GetSaveFileName(request);
  // No name came back from the dialog, so nothing is written.
  if (file.isEmpty()) return;
  const ansi::ExportCheck check = csvCheck(fgList);
  if (!fgList.SaveGrid(file, flexFileCommaText)) {
    vb::Err().Raise(75, QStringLiteral("檔案無法寫入: %1").arg(file));
    return ErrReport(procName("cmdSaveDoc_Click"));
  }
  TellCodePageChanges(check, file);
}

// ---- blank windows ------------------------------------------------------------------

void BlankPreviewWindow::Form_Load() {
  // Sets only the view; margins, font and separators wait for ResetPage or the caller.
  Caption = kCaption;
  vsp->SettingB = true;
  vsp->setPreviewPage(1);
  vsp->setZoom(80);
  vsp->SettingC = 6000;
  vsp->setZoomMode(PagePrinter::kZoomWholePage);
}

bool BlankPreviewWindow::IsPrinterInstalled(const QString& pvPrinter) {
  // The name must match exactly, including upper and lower case.
  for (int i = 0; i < vsp->NDevices(); ++i)
    if (vsp->Devices(i) == pvPrinter) return true;
  return false;
}

void BlankPreviewWindow::PrintFile(const QString& pvFileName, const std::optional<QString>& pvPaperType) {
  // Loaded before the settings for the same reason as in PrintTXT. The window is shown only if the
  // file could be read.
  Load();
  vsp->setOrientation(pvPaperType && *pvPaperType == QStringLiteral("Landscape") ? 1 : 0);
  vsp->setFontName(QStringLiteral("標楷體"));
  vsp->setFontSize(10);
  if (!vsp->PrintFile(pvFileName)) {
    vb::Err().Raise(53, QStringLiteral("檔案無法讀取: %1").arg(pvFileName));
    ErrReport(procName("PrintFile"));
    return;
  }
  Show(vbModeless);
}

// ---- report windows -------------------------------------------------------------------

namespace {

// What report windows have in common; only the button places and the save button's first state
// come from the concrete window. In "#;" the second character ends a row, as AddFGLine expects.
PreviewStyle reportStyle(const ReportPreviewWindow::Buttons& b) {
  PreviewStyle s;
  s.report = true;
  s.reportReset = true;
  s.separators = QStringLiteral("#;");
  s.resetFont = QStringLiteral("標楷體");
  s.saveDocAtDesign = b.saveDocAtDesign;
  s.saveDocLeft = b.saveDocLeft;
  s.saveDocWidth = b.saveDocWidth;
  s.printPageLeft = b.printPageLeft;
  s.printLeft = b.printLeft;
  return s;
}

}  // namespace

ReportPreviewWindow::ReportPreviewWindow(const QString& name, const Buttons& buttons)
    : PreviewWindow(name, reportStyle(buttons)) {}

// For Form_Load of the report windows, which differ only in the font size they pass.
void ReportPreviewWindow::loadReportSettings(double fontSize) {
  Caption = kCaption;
  applyResetSettings(fontSize, false);
}

// Leaves font size 8, bold and alignment 2 behind. EndDoc handlers that draw after it depend on
// this or set their own.
void ReportPreviewWindow::writeTitleAndTime(PagePrinter& p) {
  p.setFontSize(15);
  p.setFontBold(true);
  p.setTextAlign(7);
  p.setCurrentY(700);
  p.setCurrentX(p.MarginLeft());
  p.Text(fvHeader);
  // Measured from the top margin: with the reset value of 1200 the time is printed at Y 900.
  p.setCurrentY(p.MarginTop() - 300);
  p.setFontSize(8);
  p.setTextAlign(2);
  p.Text(PrintTimeText());
}

void ReportPreviewWindow::readCustApp() {
  QString value;
  // A missing parameter gives an empty code, which matches no edition. The value is upper-cased,
  // so the constants it is compared with must be upper case too.
  gvCustApp = getParamValue(QStringLiteral("CUSTAPP"), value) ? vb::UCase(value) : QString();
}

// Reads the clock at each call. The title is written page by page, so the pages of a long document
// can show different times.
QString PrintTimeText() { return QStringLiteral("列印時間: ") + vb::CStr(QVariant(vb::Now())); }

// Page 2 of 5 gives "頁次:2/5".
QString PageText(int page, int pages) {
  return QStringLiteral("頁次:%1/%2").arg(page).arg(pages);
}
