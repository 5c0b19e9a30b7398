// Store purchase order 7 and store order form 8.
#include "receiving/fmBVR640.h"

// Not built yet: the layouts print nothing.
void fmBVR640::cmdPrintI7_Click() {}
void fmBVR640::cmdPrintI8_Click() {}
