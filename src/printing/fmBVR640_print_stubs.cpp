// Stand-in hook for the document print buttons until their layouts are built.
#include "receiving/fmBVR640.h"

void fmBVR640::BindPrintEvents() {}
