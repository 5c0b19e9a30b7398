// Stand-in hook for the header fields' handlers until they are built.
#include "receiving/fmBVR640.h"

void fmBVR640::BindHeaderEvents() {}
