// Stand-in hook for the settings tab's handlers until they are built.
#include "receiving/fmBVR640.h"

void fmBVR640::BindSettingsTabEvents() {}
