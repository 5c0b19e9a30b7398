// Stand-ins for line entry until its rules are built: the add-line command
// appends an empty line, nothing more.
#include "receiving/fmBVR640.h"

#include "foundation/gridbind.h"

void fmBVR640::BindEntryEvents() { BVR_ON(cmdAddItem, Click); }

void fmBVR640::cmdAddItem_Click() {
  elaMsg.Caption = QString();
  const int last = fgItem.Rows() - 1;
  if (last >= fgItem.FixedRows() && fgItem.TextMatrix(last, 3)().isEmpty()) return;
  FGAddItem(fgItem, 1);
  fgItem.Col = 0;
  fgItem.SetFocus();
}
