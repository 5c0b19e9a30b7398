// Printing a text file through the page printer.
#include <QFile>

#include "platform/printer.h"
#include "platform/text.h"

namespace {

QString expandTabs(const QString& line) {
  if (!line.contains(u'\t')) return line;
  QString out;
  for (QChar c : line) {
    // A tab reaches the next multiple of 8: after 3 characters it adds 5 spaces, after 8 it adds a
    // full 8.
    if (c == u'\t') out += QString(8 - out.size() % 8, u' ');
    else out += c;
  }
  return out;
}

}  // namespace

// The file is read and checked before StartDoc, so one that cannot be read leaves the document
// already laid out as it was.
bool PagePrinter::PrintFile(const QString& path) {
  if (m_eventDepth > 0) return false;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  const QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError) return false;
  QStringList lines = pagetext::splitLines(ansi::decode(bytes));
  if (lines.size() > 1 && lines.last().isEmpty()) lines.removeLast();  // the last line's end
  StartDoc();
  for (const QString& line : lines) Paragraph(expandTabs(line));
  EndDoc();
  return true;
}
