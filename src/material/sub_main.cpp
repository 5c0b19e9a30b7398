#include "material/sub_main.h"

#include "material/fmBVR380.h"
#include "receiving/sub_main.h"

bool sub_Main_BVR380() {
  // Not the dialog: its load shows it in the initial mode, and its exit ends the program.
  return StartProgram([]() -> Form& { return DefaultInstance<fmBVR380>(); });
}
