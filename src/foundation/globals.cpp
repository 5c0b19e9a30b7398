/*
 * Holds the shared settings record and resets it to its defaults.
 */
#include "foundation/globals.h"

ProgramSettings G;

void ResetProgramSettings() { G = ProgramSettings(); }
