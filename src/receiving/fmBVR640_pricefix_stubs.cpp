// Stand-in hook for the price-fix tab's handlers until they are built.
#include "receiving/fmBVR640.h"

void fmBVR640::BindPriceFixTabEvents() {}
