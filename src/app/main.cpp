// BVR640, the purchase-receiving workstation.
#include "app/program.h"
#include "receiving/sub_main.h"

int main(int argc, char** argv) { return RunProgram(argc, argv, QStringLiteral("BVR640"), sub_Main); }
