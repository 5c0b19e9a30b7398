// Stand-in for the material entry of the code columns until it is built: a
// typed code or supplier item number is not looked up, so it is refused with
// a notice rather than taken unchecked (Esc leaves the cell as it was).
#include "receiving/fmBVR640.h"

#include "foundation/window_helpers.h"

void fmBVR640::ValidateMaterialColumn(int Row, int Col, bool& Cancel, const ItemEditValues& values) {
  (void)Row;
  (void)Col;
  (void)values;
  DispElaMsg(elaMsg, QStringLiteral("尚未提供物料輸入功能。"));
  Cancel = true;
}
