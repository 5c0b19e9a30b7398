#pragma once
// The table format of the page printer: per column an alignment ("<" left,
// "^" centre, ">" right), the width in twips and an optional "~" (the cell
// does not wrap; what does not fit is clipped), columns separated by "|" and
// the whole ended by ";". A column of width 0 is hidden: it takes its cell
// from the row text but prints nothing.

#include <QString>
#include <optional>
#include <vector>

struct TableColumn {
  int align = 0;  // 0 left, 1 centre, 2 right
  int width = 0;  // twips
  bool noWrap = false;
  bool operator==(const TableColumn&) const = default;
};

// Nothing for a malformed format (empty, an entry without alignment or width,
// a negative or absurd width, text after the ";" or no ";" at all).
std::optional<std::vector<TableColumn>> parseTableFormat(const QString& format);
