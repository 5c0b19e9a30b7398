#pragma once
// The program's start-up: one instance per workstation, the program-wide
// settings, the message database and the main connection, the work
// parameters, the user's right to run, and the receiving window shown.

// Runs the start-up in its fixed order. True when the window is up and the
// event loop is to run; false when the program has ended (a second instance,
// no connection, a refusal of the user's right).
bool sub_Main();
