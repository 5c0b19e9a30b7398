#pragma once
// PagePrinter: the page printer behind every preview window. The caller
// builds a document of pages in twips, measured from the page's left and top
// edge (not from the margins); the pages are kept as laid-out items (texts,
// table cells, lines, shade boxes, pictures), which the tests read back and
// which are painted on the preview, sent to a printer or written as PDF.
//
// The settings (page, fonts, alignment, tables, preview) are state of the
// instance: StartDoc clears the document, never the settings, so a preview
// window's next print inherits what the previous one left.
//
// Decisions where the callers leave the meaning open, kept in this one place:
//
// Text alignment codes 0-8: horizontal = code mod 3; the vertical part does not
// move anything (a line's top is always at CurrentY).
//   left    (0, 3, 6): text starts at CurrentX; a table starts at the left margin.
//   centred (1, 4, 7): text and tables are centred between the margins.
//   right   (2, 5, 8): text and tables end at the right margin.
// A centred or right table wider than the space between the margins reaches
// into them; one wider than the paper starts at the paper's left edge.
// The codes the program uses: 6 running text and labels, 7 titles and tables,
// 8 totals and page texts ending at the right margin, 1 the centred header
// line, 2 print time and page texts at the right margin.
//
// Table borders: 0 none, 4 a box around the rows of each AddTable call (per
// page), 7 a box with every inner line. Other codes are refused.
//
// Shades are colours in BGR order (255 red, 65535 yellow, 16777215 white);
// 0 means no fill, so a caption never prints black on black.
//
// LineSpacing is a percentage of the single line height, which is the font
// size (12 points = 240 twips): a line of text, and each text line of a table
// cell, takes that much height. The rows of a bordered table add kCellPadY
// above and below their text; borderless rows are only their text lines, so
// positioned forms keep their pitch.
//
// Text never wraps: it is a positioned label and runs on past the margin.
// A Paragraph wraps at the right margin, continuing at the left margin. Both
// end the line at a CR LF inside the text.
//
// The open line: text written with Text leaves its line open. A Paragraph or a
// table that follows starts below that line (below the tallest text on it)
// unless CurrentY was set in between. A Paragraph pushed below an open line
// starts at the left margin unless CurrentX was set since the text.
//
// Page breaks: a table row that does not end above the bottom margin, or a
// line of text that would start below it, goes to the next page (the NewPage
// event, then the table's header, then the row). A row taller than a page
// prints once on its own page. The NewPage event is never raised while its own
// handler runs, and the text and table settings the handler changes are put
// back after an automatic break, so the interrupted table carries on as the
// caller set it. Nothing breaks while an overlay is being drawn.
//
// Font sizes not above 0 (or above 1000 points) are refused: the size stays.
// The default page is A4 (11906 x 16838 twips) with margins of 1440.

#include <QImage>
#include <QLineF>
#include <QObject>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "platform/printer_format.h"
#include "platform/printer_text.h"

class QPainter;
class QPagedPaintDevice;

// The laid-out items of one page. overlay marks what was drawn above the page
// after the document (StartOverlay); it is painted over the content.
struct PrintedText {
  QString text;  // one line
  QRectF rect;   // left, line top, width, line height (with the line spacing)
  PrintFont font;
  int align = 0;  // the TextAlign code in force
  bool overlay = false;
};

struct PrintedCell {
  QString text;       // the cell's text as given
  QStringList lines;  // as laid out in the cell
  QRectF rect;        // the cell, the row's full height
  PrintFont font;
  double lineSpacing = 100;
  int align = 0;  // 0 left, 1 centre, 2 right (from the format)
  bool noWrap = false;
  int table = 0;  // numbered from 1 in the document; appended rows share the number
  int row = 0;    // row of that table, from 0, headers included
  int col = 0;    // column of the format, from 0 (hidden columns counted)
  bool header = false;
  bool overlay = false;
};

struct PrintedLine {
  QLineF line;
  bool overlay = false;
};

struct PrintedBox {
  QRectF rect;
  int color = 0;  // BGR
  bool overlay = false;
};

struct PrintedPicture {
  QImage picture;
  QRectF rect;
  bool overlay = false;
};

struct PrintedPage {
  int orientation = 0;
  QSizeF size;  // twips
  std::vector<PrintedText> texts;
  std::vector<PrintedCell> cells;
  std::vector<PrintedLine> lines;
  std::vector<PrintedBox> boxes;
  std::vector<PrintedPicture> pictures;
};

class PagePrinter : public QObject {
  Q_OBJECT

 public:
  static constexpr int kBorderNone = 0;
  static constexpr int kBorderBox = 4;
  static constexpr int kBorderAll = 7;
  static constexpr int kZoomPercent = 0;
  static constexpr int kZoomWholePage = 3;
  // Space between a cell's edge and its text, in twips (kCellPadY only when
  // the table has a border).
  static constexpr double kCellPadX = 60;
  static constexpr double kCellPadY = 30;

  explicit PagePrinter(QObject* parent = nullptr);
  ~PagePrinter() override;

  // Document. StartDoc starts an empty document and raises NewPageEvent as
  // page 1 begins; NewPage ends the page and starts the next (CurrentX, CurrentY
  // at the left and top margins); EndDoc raises EndDocEvent.
  void StartDoc();
  void NewPage();
  void EndDoc();
  void Prepare() {}  // the preparatory call some prints make; it has no effect
  int PageCount() const { return static_cast<int>(m_pages.size()); }
  int PreviewPage() const;
  void setPreviewPage(int page);

  // Page geometry and position, in twips.
  int Orientation() const { return m_orientation; }
  void setOrientation(int orientation);  // 0 portrait, 1 landscape
  double PageWidth() const;
  double PageHeight() const;
  double MarginLeft() const { return m_marginLeft; }
  double MarginTop() const { return m_marginTop; }
  double MarginRight() const { return m_marginRight; }
  double MarginBottom() const { return m_marginBottom; }
  void setMarginLeft(double twips);
  void setMarginTop(double twips);
  void setMarginRight(double twips);
  void setMarginBottom(double twips);
  double CurrentX() const { return m_x; }
  double CurrentY() const { return m_y; }
  void setCurrentX(double twips);
  void setCurrentY(double twips);

  // Text.
  QString FontName() const { return m_font.name; }
  double FontSize() const { return m_font.size; }
  bool FontBold() const { return m_font.bold; }
  void setFontName(const QString& name) { m_font.name = name; }
  void setFontSize(double points);
  void setFontBold(bool bold) { m_font.bold = bold; }
  double LineSpacing() const { return m_lineSpacing; }
  void setLineSpacing(double percent);
  int TextAlign() const { return m_textAlign; }
  void setTextAlign(int code);
  void Paragraph(const QString& text);  // writes and ends the line
  void Text(const QString& text);       // writes; the line stays open

  // Tables.
  QString TableSep() const { return m_tableSep; }  // column, row separator
  void setTableSep(const QString& separators);      // two different characters
  int TableBorder() const { return m_tableBorder; }
  void setTableBorder(int code);
  // Adds the body's rows (split at the row separator, cells at the column
  // separator). A new table prints its header above the body; with append the
  // rows continue the previous table. The header is repeated at the top of
  // every page the table breaks onto. Cells beyond the format are dropped and
  // missing ones print empty. False, with nothing added, for a malformed format.
  bool AddTable(const QString& format, const QString& header, const QString& body,
                int headerShade = 0, int bodyShade = 0, bool append = false);

  // Overlay: drawing goes onto page `page` (from 1), above its content.
  bool StartOverlay(int page);
  void EndOverlay();

  // Pictures: stretched into the rectangle X1, Y1 - X2, Y2 (twips).
  double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
  void DrawPicture(const QImage& picture);

  // Preview display.
  int Zoom() const { return m_zoom; }
  void setZoom(int percent);
  int ZoomMode() const { return m_zoomMode; }
  void setZoomMode(int mode);  // kZoomPercent or kZoomWholePage
  // Settings the windows set and nothing reads.
  bool SettingA = false;
  bool SettingB = false;
  double SettingC = 0;
  double SettingD = 0;
  double TitleRow = 0;

  // Installed printers and the chosen one.
  int NDevices() const;
  QString Devices(int index) const;  // "" out of range
  QString Device() const;
  bool setDevice(const QString& name);  // false (device kept) when not installed
  // Tests replace the installed printers with a fixed list; nullopt restores them.
  static void SetTestDevices(std::optional<QStringList> names);

  // Printing. PrintDialog asks for the device or a PDF file, the page range
  // (proposing from..to, 0 = the last page) and the copies, through the
  // prompter; true when confirmed. A chosen device and the copies are kept; a
  // chosen PDF file serves the next PrintDoc only, so that a later print on
  // the same printer never writes over it unasked.
  bool PrintDialog(int from = 1, int to = 0);
  int FromPage() const { return m_fromPage; }
  int ToPage() const { return m_toPage; }
  int Copies() const { return m_copies; }
  void setCopies(int copies);
  bool PrintDoc();                  // every page, no dialog
  bool PrintDoc(int from, int to);  // that range, no dialog
  // When set, PrintDoc writes a PDF file there instead of using the device.
  QString OutputFileName() const { return m_outputFile; }
  void setOutputFileName(const QString& path) { m_outputFile = path; }
  // What the next PrintDoc prints to: a file's path or a device's name; ""
  // when there is neither (no printer named, installed or default).
  QString PrintTarget() const;
  // The pages from..to (0 = last) as a PDF file, replaced whole or not at all.
  bool SavePdf(const QString& path, int from = 1, int to = 0) const;
  // Lays a text file (in the ANSI code page) out as a document of its own.
  bool PrintFile(const QString& path);

  // Paints page `page` (from 1) at `scale` device units per twip, origin at the
  // page's top left corner. The paper itself is not painted.
  void paintPage(QPainter& painter, int page, double scale) const;

  const std::vector<PrintedPage>& pages() const { return m_pages; }

 Q_SIGNALS:
  void NewPageEvent();
  void EndDocEvent();
  void previewChanged();  // document, preview page or zoom changed

 private:
  struct TextSettings {
    PrintFont font;
    double lineSpacing;
    int textAlign;
    QString tableSep;
    int tableBorder;
  };
  struct Row {
    std::vector<PrintedCell> cells;
    double height = 0;
    bool header = false;
    int shade = 0;
  };
  struct Table {
    int id = 0;
    int rows = 0;  // rows placed so far
    QStringList header;
    int headerShade = 0;
    std::vector<TableColumn> columns;
  };

  bool canDraw() const;
  PrintedPage& page();
  void beginPage();
  void raiseNewPage();
  void breakPage();
  TextSettings textSettings() const;
  void restore(const TextSettings& s);
  double rightEdge() const { return PageWidth() - m_marginRight; }
  double pageLimit() const { return PageHeight() - m_marginBottom; }
  bool mayBreak() const { return m_overlay < 0 && m_eventDepth == 0; }
  void closeOpenLine();
  void endLine();
  void writeLine(const QString& text);
  void write(const QString& text, bool paragraph);
  Row layoutRow(const QString& text, const Table& table, bool header, int shade, int border) const;
  void placeRow(Row& row, Table& table, double left);
  void drawBorders(double left, const std::vector<TableColumn>& columns, double top,
                   const std::vector<double>& rowBottoms, int border);
  void addLine(double x1, double y1, double x2, double y2);
  bool printPages(QPagedPaintDevice& device, int from, int to, int copies) const;

  std::vector<PrintedPage> m_pages;
  bool m_docOpen = false;
  int m_overlay = -1;  // page index while an overlay is drawn
  int m_eventDepth = 0;
  int m_tableCount = 0;
  std::optional<Table> m_table;  // the table an append continues

  int m_orientation = 0;
  double m_marginLeft = 1440, m_marginTop = 1440, m_marginRight = 1440, m_marginBottom = 1440;
  double m_x = 1440, m_y = 1440;
  bool m_xSet = false;  // CurrentX set since the last text
  bool m_openLine = false;
  double m_openLineBottom = 0;
  struct Saved {
    double x, y;
    bool xSet, openLine;
    double openLineBottom;
  };
  Saved m_beforeOverlay{};

  PrintFont m_font;
  double m_lineSpacing = 100;
  int m_textAlign = 0;
  QString m_tableSep = QStringLiteral("|;");
  int m_tableBorder = kBorderAll;

  int m_previewPage = 1;
  int m_zoom = 100;
  int m_zoomMode = kZoomPercent;

  QString m_device;
  int m_fromPage = 1, m_toPage = 1, m_copies = 1;
  QString m_outputFile;
  // The print dialog's choice for the next PrintDoc: a PDF file, or "" for the device.
  std::optional<QString> m_chosenFile;
};
