// The form-fill prints on pre-printed stationery: the shown document, every
// listed document and the selected ones.
#include "receiving/fmBVR640.h"

// Not built yet: the layouts print nothing.
void fmBVR640::cmdPrintQ2_Click() {}
void fmBVR640::cmdPrintQ2_ALL_Click() {}
void fmBVR640::cmdPrintQ2B_Click() {}
