#pragma once
// The order in which the save transactions post their lines: by material
// code. Two workstations saving at the same time then take the locks of the
// material, history and order rows in the same order and never wait for each
// other in a circle. Lines of one material keep their grid order, so the last
// of them still decides what is overwritten (the buy price, the history row).

#include <algorithm>
#include <vector>

#include "entry/line_rules.h"
#include "platform/grid.h"
#include "platform/vb.h"

// The item-grid rows below the fixed rows that pass, ordered by material code.
template <class Pred>
std::vector<int> RowsByMaterial(const FlexGrid& fg, Pred pass) {
  std::vector<int> rows;
  for (int r = fg.FixedRows(); r < fg.Rows(); ++r)
    if (pass(r)) rows.push_back(r);
  const auto code = [&fg](int r) { return vb::Trim(fg.TextMatrix(r, itemcol::VURNo)); };
  std::stable_sort(rows.begin(), rows.end(), [&](int a, int b) { return code(a) < code(b); });
  return rows;
}
