// The document print buttons of the main window. Each layout group defines
// its handlers in its own file; the frame they share is print_frame.h.
#include "receiving/fmBVR640.h"

void fmBVR640::BindPrintEvents() {
  BVR_ON(cmdPrintQ, Click);
  BVR_ON(cmdPrintI1, Click);
  BVR_ON(cmdPrintID, Click);
  BVR_ON(cmdPrintP, Click);
  BVR_ON(cmdPrintI2, Click);
  BVR_ON(cmdPrintI5, Click);
  BVR_ON(cmdPrintI6, Click);
  BVR_ON(cmdPrintI3, Click);
  BVR_ON(cmdPrintI3I, Click);
  BVR_ON(cmdPrintI7, Click);
  BVR_ON(cmdPrintI8, Click);
  BVR_ON(cmdPrintQ2, Click);
  BVR_ON(cmdPrintQ2_ALL, Click);
  BVR_ON(cmdPrintQ2B, Click);
}
