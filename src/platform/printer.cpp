// The document model and layout engine of the page printer.
#include "platform/printer.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kShortSide = 11906;  // A4 in twips
constexpr double kLongSide = 16838;

// A separator at the end closes the last row and does not open another: with ';', "a;b;" gives two
// rows, while "a;;b" keeps its empty middle row. Empty text gives no rows.
QStringList splitRows(const QString& text, QChar separator) {
  if (text.isEmpty()) return {};
  QStringList rows = text.split(separator);
  if (rows.last().isEmpty()) rows.removeLast();
  return rows;
}

// Rejects NaN, infinities and negative values; the margin setters then keep their previous value.
bool usable(double twips) { return std::isfinite(twips) && twips >= 0; }

// The NewPage event is never raised from inside its own handler.
struct Depth {
  explicit Depth(int& d) : depth(d) { ++depth; }
  ~Depth() { --depth; }
  int& depth;
};

}  // namespace

PagePrinter::PagePrinter(QObject* parent) : QObject(parent) {}

PagePrinter::~PagePrinter() = default;

// ---- document ---------------------------------------------------------------

void PagePrinter::StartDoc() {
  // Ignored inside a NewPage handler: clearing m_pages there would take the pages away from a
  // table or paragraph that is still being laid out.
  if (m_eventDepth > 0) return;
  m_pages.clear();
  m_overlay = -1;
  // Without this, an appending AddTable could continue a table of the previous document.
  m_table.reset();
  m_tableCount = 0;
  m_docOpen = true;
  beginPage();
  raiseNewPage();
}

void PagePrinter::NewPage() {
  // During an overlay drawing is tied to an existing page, so no page is added. From inside a
  // NewPage handler a page is added, but raiseNewPage stays silent.
  if (!m_docOpen || m_overlay >= 0) return;
  beginPage();
  raiseNewPage();
}

void PagePrinter::EndDoc() {
  if (!m_docOpen) return;
  // Closed before the event goes out, so an EndDoc called from its handler returns at once. The
  // pages stay for preview and overlays.
  m_docOpen = false;
  m_openLine = false;
  Q_EMIT EndDocEvent();
  Q_EMIT previewChanged();
}

int PagePrinter::PreviewPage() const {
  // The inner max keeps the upper bound at 1 when there are no pages, since clamp needs its bounds
  // in order.
  return std::clamp(m_previewPage, 1, std::max(1, PageCount()));
}

void PagePrinter::setPreviewPage(int page) {
  const int before = PreviewPage();
  m_previewPage = std::max(1, page);
  // With no pages yet the wanted number is kept as it is: after setPreviewPage(5) PreviewPage
  // gives 1, and 5 once five pages exist.
  if (PageCount() > 0) m_previewPage = std::min(m_previewPage, PageCount());
  if (PreviewPage() != before) Q_EMIT previewChanged();
}

bool PagePrinter::canDraw() const { return m_overlay >= 0 || (m_docOpen && !m_pages.empty()); }

// Callers check canDraw first, since back() on an empty list is undefined. beginPage may move the
// pages in memory, so a reference from here must not be kept across a page break.
PrintedPage& PagePrinter::page() { return m_overlay >= 0 ? m_pages[m_overlay] : m_pages.back(); }

void PagePrinter::beginPage() {
  PrintedPage p;
  // Each page records the orientation and size in force when it begins; a later change of
  // orientation affects only the pages after it.
  p.orientation = m_orientation;
  p.size = QSizeF(PageWidth(), PageHeight());
  m_pages.push_back(std::move(p));
  m_x = m_marginLeft;
  m_y = m_marginTop;
  m_xSet = false;
  m_openLine = false;
}

void PagePrinter::raiseNewPage() {
  // A handler may write enough to need further pages; those begin without another event, which
  // stops the recursion.
  if (m_eventDepth > 0) return;
  Depth depth(m_eventDepth);
  Q_EMIT NewPageEvent();
}

PagePrinter::TextSettings PagePrinter::textSettings() const {
  return {m_font, m_lineSpacing, m_textAlign, m_tableSep, m_tableBorder};
}

void PagePrinter::restore(const TextSettings& s) {
  m_font = s.font;
  m_lineSpacing = s.lineSpacing;
  m_textAlign = s.textAlign;
  m_tableSep = s.tableSep;
  m_tableBorder = s.tableBorder;
}

// An automatic break: what the page handler writes stays on the new page, the
// settings it changed do not leak into the interrupted table or paragraph.
void PagePrinter::breakPage() {
  const TextSettings settings = textSettings();
  const double x = m_x;
  const bool xSet = m_xSet;
  beginPage();
  raiseNewPage();
  restore(settings);
  // Y is not restored: closing a line the handler left open moves m_y below it, so the interrupted
  // content continues under what the handler wrote.
  closeOpenLine();
  m_x = x;  // the line carries on where the caller put it
  m_xSet = xSet;
}

// ---- page geometry ------------------------------------------------------------

void PagePrinter::setOrientation(int orientation) {
  if (orientation == 0 || orientation == 1) m_orientation = orientation;
}

double PagePrinter::PageWidth() const { return m_orientation == 1 ? kLongSide : kShortSide; }

double PagePrinter::PageHeight() const { return m_orientation == 1 ? kShortSide : kLongSide; }

void PagePrinter::setMarginLeft(double twips) {
  if (usable(twips)) m_marginLeft = twips;
}
void PagePrinter::setMarginTop(double twips) {
  if (usable(twips)) m_marginTop = twips;
}
void PagePrinter::setMarginRight(double twips) {
  if (usable(twips)) m_marginRight = twips;
}
void PagePrinter::setMarginBottom(double twips) {
  if (usable(twips)) m_marginBottom = twips;
}

void PagePrinter::setCurrentX(double twips) {
  if (!std::isfinite(twips)) return;
  m_x = twips;
  // Lets a following Paragraph start at this X, where it would otherwise return to the left margin
  // after an open line.
  m_xSet = true;
}

void PagePrinter::setCurrentY(double twips) {
  if (!std::isfinite(twips)) return;
  m_y = twips;
  // The open line is dropped, not closed: its bottom must not push the Y just set further down.
  m_openLine = false;
}

// ---- text ---------------------------------------------------------------------

void PagePrinter::setFontSize(double points) {
  // NaN fails both comparisons and is ignored like any other value out of range.
  if (points > 0 && points <= 1000) m_font.size = points;
}

void PagePrinter::setLineSpacing(double percent) {
  if (percent > 0 && percent <= 1000) m_lineSpacing = percent;
}

void PagePrinter::setTextAlign(int code) {
  // The layout code uses the code modulo 3 for the horizontal place: 0 left, 1 centred, 2 right.
  // Code 4 therefore centres as 1 does.
  if (code >= 0 && code <= 8) m_textAlign = code;
}

void PagePrinter::Paragraph(const QString& text) { write(text, true); }

void PagePrinter::Text(const QString& text) { write(text, false); }

void PagePrinter::closeOpenLine() {
  if (!m_openLine) return;
  m_y = m_openLineBottom;
  m_openLine = false;
}

void PagePrinter::endLine() {
  // The current font sets the minimum advance, so ending a line without text still moves down one
  // line. If taller text stands on the open line, its bottom wins.
  double bottom = m_y + pagetext::lineHeight(m_font) * m_lineSpacing / 100;
  if (m_openLine) bottom = std::max(bottom, m_openLineBottom);
  m_y = bottom;
  m_x = m_marginLeft;
  m_xSet = false;
  m_openLine = false;
}

void PagePrinter::writeLine(const QString& text) {
  // The test is on the line's top alone, whereas AddTable compares a whole row's height with the
  // limit.
  if (mayBreak() && m_y >= pageLimit()) breakPage();
  const double w = pagetext::width(m_font, text);
  const double h = pagetext::lineHeight(m_font) * m_lineSpacing / 100;
  double x = m_x;
  // Centred and right-aligned text ignores m_x. With a left margin of 1000, a right edge of 10906
  // and a width of 2000, centred text starts at (1000 + 10906 - 2000) / 2 = 4953.
  switch (m_textAlign % 3) {
    case 1: x = (m_marginLeft + rightEdge() - w) / 2; break;
    case 2: x = rightEdge() - w; break;
    default: break;
  }
  page().texts.push_back({text, QRectF(x, m_y, w, h), m_font, m_textAlign, m_overlay >= 0});
  // The next Text continues right behind this piece, on the same line.
  m_x = x + w;
  m_xSet = false;
  // Keeps the lowest bottom of all pieces on the line, so mixed font sizes do not overlap the next
  // line.
  m_openLineBottom = m_openLine ? std::max(m_openLineBottom, m_y + h) : m_y + h;
  m_openLine = true;
}

void PagePrinter::write(const QString& text, bool paragraph) {
  // Paragraph starts below an open line, wraps and ends its last line. Text joins the open line,
  // does not wrap and leaves its last line open: "a\nb" ends the line after "a" but not after "b".
  if (!canDraw()) return;
  if (paragraph && m_openLine) {
    closeOpenLine();
    if (!m_xSet) m_x = m_marginLeft;
  }
  const QStringList pieces = pagetext::splitLines(text);
  for (qsizetype i = 0; i < pieces.size(); ++i) {
    const bool last = i + 1 == pieces.size();
    QStringList lines{pieces.at(i)};
    if (paragraph) {
      // A paragraph that would start at or past the right margin begins on the next line.
      if (m_textAlign % 3 == 0 && m_x >= rightEdge() && !pieces.at(i).isEmpty()) endLine();
      const double rest = rightEdge() - m_marginLeft;
      // Only the first line is shortened by the current X. With margins at 1000 and 9000 and m_x
      // at 3000, the first line gets 6000 and the others 8000.
      const double first = m_textAlign % 3 == 0 ? rightEdge() - m_x : rest;
      lines = pagetext::wrap(m_font, pieces.at(i), first, rest);
    }
    for (qsizetype j = 0; j < lines.size(); ++j) {
      // An empty line stores no text, yet endLine still advances past it.
      if (!lines.at(j).isEmpty()) writeLine(lines.at(j));
      if (j + 1 < lines.size()) endLine();
    }
    if (!last || paragraph) endLine();
  }
}

// ---- tables -------------------------------------------------------------------

void PagePrinter::setTableSep(const QString& separators) {
  // The first character separates cells and the second separates rows, so they have to differ.
  // Other input leaves the setting alone.
  if (separators.size() == 2 && separators.at(0) != separators.at(1)) m_tableSep = separators;
}

void PagePrinter::setTableBorder(int code) {
  if (code == kBorderNone || code == kBorderBox || code == kBorderAll) m_tableBorder = code;
}

PagePrinter::Row PagePrinter::layoutRow(const QString& text, const Table& table, bool header,
                                        int shade, int border) const {
  // Cells are laid out from x 0 and y 0 because the row's place is not known until the page break
  // is decided; placeRow shifts them. Missing cells become empty and surplus ones are dropped.
  Row row;
  row.header = header;
  row.shade = shade;
  const QStringList cells = text.split(m_tableSep.at(0));
  const double advance = pagetext::lineHeight(m_font) * m_lineSpacing / 100;
  qsizetype lines = 1;
  double x = 0;
  for (size_t c = 0; c < table.columns.size(); ++c) {
    const TableColumn& column = table.columns[c];
    // A zero-width column produces no cell, but c still counts it, so cell.col stays the index
    // within the format.
    if (column.width == 0) continue;
    PrintedCell cell;
    cell.text = static_cast<qsizetype>(c) < cells.size() ? cells.at(c) : QString();
    // Text wraps within the width less the padding on both sides, with 1 twip as the least, so a
    // very narrow column never gives wrap a negative width.
    cell.lines = column.noWrap
                     ? pagetext::splitLines(cell.text)
                     : pagetext::wrap(m_font, cell.text, std::max(1.0, column.width - 2 * kCellPadX));
    cell.rect = QRectF(x, 0, column.width, 0);
    cell.font = m_font;
    cell.lineSpacing = m_lineSpacing;
    cell.align = column.align;
    cell.noWrap = column.noWrap;
    cell.col = static_cast<int>(c);
    cell.header = header;
    cell.overlay = m_overlay >= 0;
    lines = std::max(lines, cell.lines.size());
    row.cells.push_back(std::move(cell));
    x += column.width;
  }
  // The cell with the most lines sets the height: three lines with an advance of 240 make 720,
  // plus vertical padding when there is a border.
  row.height = static_cast<double>(lines) * advance + (border == kBorderNone ? 0 : 2 * kCellPadY);
  return row;
}

void PagePrinter::placeRow(Row& row, Table& table, double left) {
  const double top = m_y;
  double width = 0;
  for (const TableColumn& column : table.columns) width += column.width;
  // One box spans all columns behind the row; a shade of 0 means none.
  if (row.shade != 0 && width > 0)
    page().boxes.push_back({QRectF(left, top, width, row.height), row.shade, m_overlay >= 0});
  for (PrintedCell& cell : row.cells) {
    cell.rect = QRectF(left + cell.rect.left(), top, cell.rect.width(), row.height);
    cell.table = table.id;
    cell.row = table.rows;
    page().cells.push_back(cell);
  }
  // Repeated headers come through here too and take a row number of their own.
  ++table.rows;
  m_y = top + row.height;
}

void PagePrinter::addLine(double x1, double y1, double x2, double y2) {
  // Rows of appended calls share their edges: draw each edge once.
  std::vector<PrintedLine>& lines = page().lines;
  const QLineF line(x1, y1, x2, y2);
  const bool overlay = m_overlay >= 0;
  // Looking back over the last 64 lines only keeps the cost per line constant in long tables; with
  // 100 lines the search starts at 36.
  const size_t from = lines.size() > 64 ? lines.size() - 64 : 0;
  for (size_t i = from; i < lines.size(); ++i)
    if (lines[i].line == line && lines[i].overlay == overlay) return;
  lines.push_back({line, overlay});
}

void PagePrinter::drawBorders(double left, const std::vector<TableColumn>& columns, double top,
                              const std::vector<double>& rowBottoms, int border) {
  // Frames just the part of a table on the current page, from top to the last row bottom. AddTable
  // calls this before each break and once at the end.
  if (border == kBorderNone || rowBottoms.empty()) return;
  std::vector<double> edges{left};
  // Zero-width columns add no edge: left 1000 with widths 500, 0 and 700 gives 1000, 1500 and
  // 2200.
  for (const TableColumn& column : columns)
    if (column.width > 0) edges.push_back(edges.back() + column.width);
  if (edges.size() < 2) return;
  const double right = edges.back(), bottom = rowBottoms.back();
  addLine(left, top, right, top);
  if (border == kBorderAll) {
    for (double y : rowBottoms) addLine(left, y, right, y);
    for (double x : edges) addLine(x, top, x, bottom);
  } else {
    addLine(left, bottom, right, bottom);
    addLine(left, top, left, bottom);
    addLine(right, top, right, bottom);
  }
}

bool PagePrinter::AddTable(const QString& format, const QString& header, const QString& body,
                           int headerShade, int bodyShade, bool append) {
  const auto columns = parseTableFormat(format);
  // Both checks come before any change, so a false result leaves the document and cursor as they
  // were.
  if (!columns || !canDraw()) return false;
  closeOpenLine();

  // Continuing keeps the table's id and row count and prints no header at the start. The header
  // and columns of this call still replace the old ones and serve for headers repeated after a
  // break. Without an earlier table, append starts a new one.
  const bool continuing = append && m_table.has_value();
  Table table;
  if (continuing) table = *m_table;
  else table.id = ++m_tableCount;
  const QChar rowSep = m_tableSep.at(1);
  table.header = splitRows(header, rowSep);
  table.headerShade = headerShade;
  table.columns = *columns;
  const int border = m_tableBorder;

  double width = 0;
  for (const TableColumn& column : table.columns) width += column.width;
  double left = m_marginLeft;
  if (m_textAlign % 3 == 1) left = (m_marginLeft + rightEdge() - width) / 2;
  else if (m_textAlign % 3 == 2) left = rightEdge() - width;
  // Wider than the margins allow, a centred or right table spreads into the
  // margins; wider than the paper, it starts at the paper's edge.
  left = std::max(left, 0.0);

  std::vector<Row> rows;
  size_t headerRows = 0;
  if (!continuing) {
    for (const QString& text : table.header) rows.push_back(layoutRow(text, table, true, headerShade, border));
    headerRows = rows.size();
  }
  for (const QString& text : splitRows(body, rowSep))
    rows.push_back(layoutRow(text, table, false, bodyShade, border));

  double top = m_y;
  std::vector<double> bottoms;
  for (size_t i = 0; i < rows.size(); ++i) {
    // A new table's header stays with its first row.
    double need = rows[i].height;
    // With two header rows of 300 and a first body row of 400, need is 1000. The min covers a
    // table without body rows.
    if (i == 0 && headerRows > 0)
      for (size_t k = 1; k < std::min(rows.size(), headerRows + 1); ++k) need += rows[k].height;
    // A row taller than a whole page is placed on an empty page anyway; breaking there would only
    // leave a blank page.
    const bool pageEmpty = page().texts.empty() && page().cells.empty() && page().pictures.empty();
    // Header rows after the first never break on their own, since row 0 already reserved room for
    // all of them.
    if (mayBreak() && m_y + need > pageLimit() && !pageEmpty && (i >= headerRows || i == 0)) {
      // The frame must be drawn before breakPage, because afterwards page() is the new page.
      drawBorders(left, table.columns, top, bottoms, border);
      bottoms.clear();
      m_table = table;
      breakPage();
      // Read after the break, since the NewPage handler may have moved m_y down with its own
      // content.
      top = m_y;
      // If the row that moved is the header itself, it is about to be placed and needs no repeat.
      if (!rows[i].header) {
        for (const QString& text : table.header) {
          Row repeated = layoutRow(text, table, true, table.headerShade, border);
          placeRow(repeated, table, left);
          bottoms.push_back(m_y);
        }
      }
    }
    placeRow(rows[i], table, left);
    bottoms.push_back(m_y);
  }
  drawBorders(left, table.columns, top, bottoms, border);
  // Stored last, so that a table drawn by a NewPage handler does not become the one a later append
  // continues.
  m_table = table;
  m_x = m_marginLeft;
  m_xSet = false;
  return true;
}

// ---- overlay and pictures -------------------------------------------------------

bool PagePrinter::StartOverlay(int pageNo) {
  if (pageNo < 1 || pageNo > PageCount()) return false;
  // Saved only on entry: going from one overlay page to another without EndOverlay keeps the
  // body's position, not the overlay's.
  if (m_overlay < 0) m_beforeOverlay = {m_x, m_y, m_xSet, m_openLine, m_openLineBottom};
  m_overlay = pageNo - 1;
  m_openLine = false;
  return true;
}

void PagePrinter::EndOverlay() {
  if (m_overlay < 0) return;
  m_overlay = -1;
  // Puts the cursor and the open line back, so body text resumes where StartOverlay interrupted
  // it.
  m_x = m_beforeOverlay.x;
  m_y = m_beforeOverlay.y;
  m_xSet = m_beforeOverlay.xSet;
  m_openLine = m_beforeOverlay.openLine;
  m_openLineBottom = m_beforeOverlay.openLineBottom;
  Q_EMIT previewChanged();
}

void PagePrinter::DrawPicture(const QImage& picture) {
  if (!canDraw() || picture.isNull()) return;
  // The two corners may come in any order; normalized() swaps them so that width and height are
  // positive.
  const QRectF rect = QRectF(QPointF(X1, Y1), QPointF(X2, Y2)).normalized();
  if (!std::isfinite(rect.width()) || !std::isfinite(rect.height()) || rect.width() <= 0 ||
      rect.height() <= 0)
    return;
  page().pictures.push_back({picture, rect, m_overlay >= 0});
}

// ---- preview display ------------------------------------------------------------

void PagePrinter::setZoom(int percent) {
  // An unchanged value returns early too, so setting the same zoom again raises no previewChanged.
  if (percent < 1 || percent > 1000 || percent == m_zoom) return;
  m_zoom = percent;
  Q_EMIT previewChanged();
}

void PagePrinter::setZoomMode(int mode) {
  if ((mode != kZoomPercent && mode != kZoomWholePage) || mode == m_zoomMode) return;
  m_zoomMode = mode;
  Q_EMIT previewChanged();
}

void PagePrinter::setCopies(int copies) {
  if (copies >= 1 && copies <= 999) m_copies = copies;
}
