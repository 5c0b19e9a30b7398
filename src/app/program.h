#pragma once
// What both executables do around their start-up: the Qt application under
// the program's name, the real dialogs, the event loop, and the settings
// released at the end.

#include <QString>

// Runs the program whose start-up is startUp; the process's exit code.
int RunProgram(int argc, char** argv, const QString& name, bool (*startUp)());
