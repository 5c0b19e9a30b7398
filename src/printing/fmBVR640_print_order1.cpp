// Purchase order form 1, two to a sheet, and the purchase request.
#include "receiving/fmBVR640.h"

// Not built yet: the layouts print nothing.
void fmBVR640::cmdPrintI1_Click() {}
void fmBVR640::cmdPrintID_Click() {}
void fmBVR640::cmdPrintP_Click() {}
