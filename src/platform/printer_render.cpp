// Painting the laid-out pages, and the printers they go to: the preview, a
// printer device, a PDF file.
#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QBuffer>
#include <algorithm>
#include <utility>

#include "platform/printer.h"
#include "platform/prompter.h"
#include "platform/system.h"
#include "platform/whole_file.h"

namespace {

// Shared by every PagePrinter. A set but empty list means no printers, which differs from nullopt,
// where the system is asked.
std::optional<QStringList> testDevices;

QStringList installedDevices() {
  return testDevices ? *testDevices : QPrinterInfo::availablePrinterNames();
}

QColor fromBgr(int color) {
  return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

// The size is given upright because the orientation turns it: a landscape page of 16838 x 11906
// twips goes in as 8.27 x 11.69 inches. Margins are zero since item positions count from the
// paper's edge.
QPageLayout layoutOf(const PrintedPage& page) {
  const double shortSide = std::min(page.size.width(), page.size.height());
  const double longSide = std::max(page.size.width(), page.size.height());
  const QPageSize size(QSizeF(shortSide / 1440, longSide / 1440), QPageSize::Inch);
  return QPageLayout(size, page.orientation == 1 ? QPageLayout::Landscape : QPageLayout::Portrait,
                     QMarginsF(0, 0, 0, 0));
}

// Centres the block of lines vertically in the row. The last line counts without extra spacing:
// two lines of single height 240 at 150 percent need 360 + 240 = 600, so a row of 780 leaves 90
// above them.
void paintCell(QPainter& painter, const PrintedCell& cell) {
  const double single = pagetext::lineHeight(cell.font);
  const double advance = single * cell.lineSpacing / 100;
  const double block = static_cast<double>(cell.lines.size() - 1) * advance + single;
  const double top = cell.rect.top() + (cell.rect.height() - block) / 2;
  const double baseline = pagetext::baseline(cell.font);
  painter.save();
  if (cell.noWrap) painter.setClipRect(cell.rect, Qt::IntersectClip);
  painter.setFont(pagetext::qfont(cell.font));
  for (qsizetype i = 0; i < cell.lines.size(); ++i) {
    const QString& line = cell.lines.at(i);
    // An empty line draws nothing but keeps its place, since the position comes from i.
    if (line.isEmpty()) continue;
    const double w = pagetext::width(cell.font, line);
    double x = cell.rect.left() + PagePrinter::kCellPadX;
    if (cell.align == 1) x = cell.rect.left() + (cell.rect.width() - w) / 2;
    else if (cell.align == 2) x = cell.rect.right() - PagePrinter::kCellPadX - w;
    painter.drawText(QPointF(x, top + static_cast<double>(i) * advance + baseline), line);
  }
  painter.restore();
}

// Writes through a temporary name so that a failure never leaves half a file.
bool replaceWith(const QString& temporary, const QString& target) {
  // QFile::rename does not overwrite an existing file, so the target has to go first.
  QFile::remove(target);
  if (QFile::rename(temporary, target)) return true;
  QFile::remove(temporary);
  return false;
}

}  // namespace

// Item coordinates stay in twips; the painter's scale converts them. The negated test also turns
// away a scale that is NaN.
void PagePrinter::paintPage(QPainter& painter, int pageNo, double scale) const {
  if (pageNo < 1 || pageNo > PageCount() || !(scale > 0)) return;
  const PrintedPage& page = m_pages[pageNo - 1];
  painter.save();
  painter.scale(scale, scale);
  painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                         QPainter::SmoothPixmapTransform);
  QPen pen(Qt::black);
  // The width is in twips because the painter is scaled: at 96 dpi a pixel is 15 twips and wins
  // over 10, at 1200 dpi it is 1.2 and the pen stays 10.
  pen.setWidthF(std::max(10.0, 1 / scale));  // half a point, at least one device pixel
  // The first pass paints the content, the second the overlay. Within a pass the shades come
  // first, or they would cover the lines and text.
  for (const bool overlay : {false, true}) {
    for (const PrintedBox& box : page.boxes)
      if (box.overlay == overlay) painter.fillRect(box.rect, fromBgr(box.color));
    for (const PrintedPicture& picture : page.pictures)
      if (picture.overlay == overlay) painter.drawImage(picture.rect, picture.picture);
    painter.setPen(pen);
    for (const PrintedLine& line : page.lines)
      if (line.overlay == overlay) painter.drawLine(line.line);
    for (const PrintedCell& cell : page.cells)
      if (cell.overlay == overlay) paintCell(painter, cell);
    for (const PrintedText& text : page.texts) {
      if (text.overlay != overlay) continue;
      painter.setFont(pagetext::qfont(text.font));
      // drawText places the baseline, while the rectangle holds the line's top, hence the added
      // offset.
      painter.drawText(QPointF(text.rect.left(), text.rect.top() + pagetext::baseline(text.font)),
                       text.text);
    }
  }
  painter.restore();
}

// Expects a range already clamped to existing pages. Copies come out collated: pages 2 to 3 twice
// print as 2, 3, 2, 3.
bool PagePrinter::printPages(QPagedPaintDevice& device, int from, int to, int copies) const {
  device.setPageLayout(layoutOf(m_pages[from - 1]));
  QPainter painter;
  if (!painter.begin(&device)) return false;
  bool first = true;
  for (int copy = 0; copy < copies; ++copy) {
    for (int p = from; p <= to; ++p) {
      // The first page exists once the painter has begun, so its layout is set before that; each
      // later layout must be set before the newPage it applies to.
      if (!first) {
        device.setPageLayout(layoutOf(m_pages[p - 1]));
        if (!device.newPage()) {
          painter.end();
          return false;
        }
      }
      first = false;
      paintPage(painter, p, device.logicalDpiX() / 1440.0);
    }
  }
  return painter.end();
}

bool PagePrinter::PrintDoc() { return PrintDoc(1, PageCount()); }

// Unlike in SavePdf, a to of 0 is an empty range here and returns false. The dialog's choice is
// used up even then.
bool PagePrinter::PrintDoc(int from, int to) {
  // The file chosen in the print dialog serves this print alone.
  const std::optional<QString> chosen = std::exchange(m_chosenFile, std::nullopt);
  from = std::max(from, 1);
  to = std::min(to, PageCount());
  if (from > to) return false;
  // A chosen "" still counts as a choice: it sends this print to the device even when m_outputFile
  // is set.
  const QString file = chosen ? *chosen : m_outputFile;
  if (!file.isEmpty()) {
    const QString temporary = file + QStringLiteral(".part");
    bool done = false;
    {
      // The inner block destroys the printer before the temporary file is renamed or removed.
      QPrinter printer(QPrinter::HighResolution);
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setOutputFileName(temporary);
      printer.setFullPage(true);
      printer.setCreator(sys::AppTitle());
      // In a file the copies are repeated pages.
      done = printPages(printer, from, to, m_copies);
    }
    if (!done) {
      QFile::remove(temporary);
      return false;
    }
    return replaceWith(temporary, file);
  }
  const QString name = Device();
  const QPrinterInfo info = QPrinterInfo::printerInfo(name);
  if (name.isEmpty() || info.isNull()) return false;
  QPrinter printer(info, QPrinter::HighResolution);
  printer.setFullPage(true);
  printer.setCopyCount(m_copies);
  // Copies are made either by the printer or by the loop in printPages; with both, 3 copies would
  // become 9.
  const int copies = printer.supportsMultipleCopies() ? 1 : m_copies;
  if (copies > 1) printer.setCopyCount(1);
  return printPages(printer, from, to, copies);
}

// Follows the same precedence as PrintDoc but leaves the dialog's choice in place.
QString PagePrinter::PrintTarget() const {
  const QString file = m_chosenFile ? *m_chosenFile : m_outputFile;
  return file.isEmpty() ? Device() : file;
}

bool PagePrinter::SavePdf(const QString& path, int from, int to) const {
  if (to == 0) to = PageCount();
  from = std::max(from, 1);
  to = std::min(to, PageCount());
  if (from > to) return false;
  // The PDF is built in memory, so a failure while painting leaves the file at path alone.
  QByteArray pdf;
  {
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(1200);
    writer.setCreator(sys::AppTitle());
    if (!printPages(writer, from, to, 1)) return false;
  }
  return sys::WriteWholeFile(path, pdf, nullptr);
}

// ---- devices and the print dialog -------------------------------------------------

void PagePrinter::SetTestDevices(std::optional<QStringList> names) { testDevices = std::move(names); }

int PagePrinter::NDevices() const { return static_cast<int>(installedDevices().size()); }

QString PagePrinter::Devices(int index) const { return installedDevices().value(index); }

// A name stored by setDevice is returned without checking that it is still installed; PrintDoc
// finds that out through the null printer info.
QString PagePrinter::Device() const {
  if (!m_device.isEmpty()) return m_device;
  if (testDevices) return testDevices->value(0);
  return QPrinterInfo::defaultPrinterName();
}

bool PagePrinter::setDevice(const QString& name) {
  if (name.isEmpty() || !installedDevices().contains(name)) return false;
  m_device = name;
  return true;
}

bool PagePrinter::PrintDialog(int from, int to) {
  PrintDialogRequest request;
  request.printers = installedDevices();
  request.printer = Device();
  request.outputFile = m_outputFile;
  request.minPage = 1;
  // At least 1 even for an empty document, because std::clamp needs an upper bound not below the
  // lower one.
  request.maxPage = std::max(1, PageCount());
  request.fromPage = std::clamp(from, 1, request.maxPage);
  // With 5 pages, from 3 and to 2 propose 3 to 3, and a to of 9 becomes 5.
  request.toPage = to <= 0 ? request.maxPage : std::clamp(to, request.fromPage, request.maxPage);
  request.copies = m_copies;
  // The prompter changes the request in place; on cancel none of it is stored.
  if (!prompter().PrintDialog(request)) return false;
  int first = std::clamp(request.fromPage, 1, request.maxPage);
  int last = std::clamp(request.toPage, 1, request.maxPage);
  if (first > last) std::swap(first, last);
  m_fromPage = first;
  m_toPage = last;
  setCopies(request.copies);
  // Stored even when empty, which marks the device as chosen.
  m_chosenFile = request.outputFile;
  if (request.outputFile.isEmpty() && !request.printer.isEmpty()) setDevice(request.printer);
  return true;
}
