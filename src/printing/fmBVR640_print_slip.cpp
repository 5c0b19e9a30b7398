// The receiving slip.
#include "receiving/fmBVR640.h"

// Not built yet: the layout prints nothing.
void fmBVR640::cmdPrintQ_Click() {}
