#pragma once
// The program's start-up: one instance per workstation, the program-wide
// settings, the message database and the main connection, the work
// parameters, the user's right to run, and the program's main window shown.

#include <functional>

class Form;

// Runs the start-up in its fixed order for the program whose main window
// mainWindow creates (not yet loaded) once this is the only instance;
// beforeShow, when given, runs after the right to run is granted and before
// the window is shown. True when the window is up and the event loop is to
// run; false when the program has ended (a second instance, no connection, a
// refusal of the user's right).
bool StartProgram(const std::function<Form&()>& mainWindow, const std::function<void()>& beforeShow = {});

// BVR640: the start-up with the receiving window as the main window.
bool sub_Main();
