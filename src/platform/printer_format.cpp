/*
 * Turns a table format into its columns, taking each entry apart from both ends and giving up on
 * the whole format at the first entry that breaks a rule, so a caller gets every column or
 * nothing.
 */
#include "platform/printer_format.h"

#include <QStringList>

namespace {
// Wider than any paper; also keeps the sums of widths far from overflow.
constexpr int kMaxWidth = 1000000;
}

std::optional<std::vector<TableColumn>> parseTableFormat(const QString& format) {
  if (!format.endsWith(u';')) return std::nullopt;
  const QString body = format.chopped(1);
  if (body.isEmpty() || body.contains(u';')) return std::nullopt;
  std::vector<TableColumn> columns;
  for (const QString& entry : body.split(u'|')) {
    if (entry.size() < 2) return std::nullopt;
    TableColumn column;
    switch (entry.at(0).unicode()) {
      case u'<': column.align = 0; break;
      case u'^': column.align = 1; break;
      case u'>': column.align = 2; break;
      default: return std::nullopt;
    }
    qsizetype end = entry.size();
    if (entry.endsWith(u'~')) {
      column.noWrap = true;
      --end;
    }
    // For ">1200~" end is 5, so this takes the 4 characters "1200"; "<~" passes the length test
    // above but leaves no digits here.
    const QString digits = entry.mid(1, end - 1);
    if (digits.isEmpty() || digits.size() > 7) return std::nullopt;
    for (QChar c : digits)
      if (c < u'0' || c > u'9') return std::nullopt;
    column.width = digits.toInt();
    if (column.width > kMaxWidth) return std::nullopt;
    columns.push_back(column);
  }
  return columns;
}
