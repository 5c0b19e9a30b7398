// The export buttons of the main window; each command is defined in its own file.
#include "receiving/fmBVR640.h"

void fmBVR640::BindExportEvents() {
  BVR_ON(cmdExportCSV1, Click);
  BVR_ON(cmdExportQRV, Click);
  BVR_ON(cmdSendData, Click);
}
