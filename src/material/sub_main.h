#pragma once
// BVR380, the material master program: the material window on its own,
// started as BVR640 is (one instance, settings, message database,
// connection, work parameters, the main menu's hand-over and the right to
// run under its own executable name).

// True when the window is up in its initial mode and the event loop is to
// run; false when the program has ended.
bool sub_Main_BVR380();
