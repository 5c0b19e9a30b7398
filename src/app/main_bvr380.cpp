// BVR380, the material master program.
#include "app/program.h"
#include "material/sub_main.h"

int main(int argc, char** argv) { return RunProgram(argc, argv, QStringLiteral("BVR380"), sub_Main_BVR380); }
