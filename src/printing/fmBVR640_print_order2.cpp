// Purchase order form 2 and delivery notes 5 and 6.
#include "receiving/fmBVR640.h"

// Not built yet: the layouts print nothing.
void fmBVR640::cmdPrintI2_Click() {}
void fmBVR640::cmdPrintI5_Click() {}
void fmBVR640::cmdPrintI6_Click() {}
