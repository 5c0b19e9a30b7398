#pragma once
// The material lists the line buttons open: fmHelp by code or by name,
// fmHelpVUR_S by supplier item number. The caller passes the query; its rows
// are listed as they come, the name decorated with the tax kind (the last
// column). A showing clears only PICKF1: the other results keep the last pick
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

class fmHelpVUR_S : public ListPicker {
 public:
  fmHelpVUR_S();

  // The picked row: supplier item number, code, name (without its tax kind),
  // description, unit, buy price, category, conversion unit and quantity,
  // use text, stock-in flag; the minimum order and the tax kind. The remark
  // is listed only.
  QString PICKF1, PICKF2, PICKF3, PICKF4, PICKF5, PICKF6, PICKF7, PICKF8, PICKF9, PICKF10, PICKF11, MinBuy, InTax;

  // As fmHelp's, in its one order; true when PICKF1 (the supplier item
  // number) was picked.
  bool ShowSelect(const QString& pvSQL, bool pbSupp_S);

 protected:
  QString* Result(int col) override;
};
