#pragma once
// The material list the line buttons open, by code or by name. The caller
// passes the query; its rows are listed as they come, the name decorated with
// the tax kind (the last column). A showing clears only PICKF1: the other results keep the last pick
// until the next one, so callers go by the result, never by the values alone.

#include <QString>

#include "entry/list_picker.h"

class fmHelp : public ListPicker {
 public:
  fmHelp();

  // The picked row's thirteen columns in order, the name without its tax kind.
  QString PICKF1, PICKF2, PICKF3, PICKF4, PICKF5, PICKF6, PICKF7, PICKF8, PICKF9, PICKF10, PICKF11, PICKF12, PICKF13;

  // pbIsVURNo true: the query gives the code first, then the name; false:
  // the name first. pbSupp_S: clicks and keys only close the list. True when
  // the list was left with PICKF1 filled; false when the query gave no rows
  // (nothing shown), when it was left without a pick, or on an error.
  bool ShowSelect(const QString& pvSQL, bool pbIsVURNo, bool pbSupp_S);

 protected:
  QString* Result(int col) override;
};
