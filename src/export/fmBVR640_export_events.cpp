// The export buttons of the receiving window.
#include "receiving/fmBVR640.h"

void fmBVR640::BindExportEvents() {
  BVR_ON(cmdSendData, Click);
}
