// Stand-in hook for the supplier purchase-history tab's handlers until they are built.
#include "receiving/fmBVR640.h"

void fmBVR640::BindSupplierHistoryTabEvents() {}

void fmBVR640::ResetSupplierLabel() {
  lblSupp.Tag = QString();
  lblSupp.Caption = QStringLiteral("進貨廠商");
}
