#pragma once
// The workstation: its parameter file, its logged-on user and name, and the pause.

#include <QString>

// One value of the parameter file; empty when the file, section or key is
// absent. At most 127 characters. Never fails.
QString ReadINI(const QString& file, const QString& section, const QString& key);

// The logon name and the computer name, as the platform reports them.
QString GetWinUser();
QString GetPCName();

// Blocks the calling thread for the given seconds (fractions allowed).
void SleepSec(float seconds);
// The whole milliseconds SleepSec waits for.
int SleepSecMilliseconds(float seconds);
