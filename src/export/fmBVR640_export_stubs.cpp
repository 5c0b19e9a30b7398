// Stand-in hook for the export buttons until the exports are built.
#include "receiving/fmBVR640.h"

void fmBVR640::BindExportEvents() {}
