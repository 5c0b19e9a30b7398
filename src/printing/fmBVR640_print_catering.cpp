// The catering purchase order.
#include "receiving/fmBVR640.h"

// Not built yet: the layout prints nothing.
void fmBVR640::cmdPrintI3_Click() {}
// The hidden button runs the same command.
void fmBVR640::cmdPrintI3I_Click() { cmdPrintI3_Click(); }
