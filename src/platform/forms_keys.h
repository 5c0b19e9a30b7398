#pragma once
// Keys as the program's handlers see them: the original key codes and shift
// masks, the conversion from Qt's key events, simulated keystrokes and the
// event pump.

#include <QString>
#include <Qt>

class QKeyEvent;

constexpr int vbShiftMask = 1;
constexpr int vbCtrlMask = 2;
constexpr int vbAltMask = 4;

constexpr int vbKeyBack = 8;
constexpr int vbKeyTab = 9;
constexpr int vbKeyReturn = 13;
constexpr int vbKeyShift = 16;
constexpr int vbKeyControl = 17;
constexpr int vbKeyMenu = 18;
constexpr int vbKeyPause = 19;
constexpr int vbKeyCapital = 20;
constexpr int vbKeyEscape = 27;
constexpr int vbKeySpace = 32;
constexpr int vbKeyPageUp = 33;
constexpr int vbKeyPageDown = 34;
constexpr int vbKeyEnd = 35;
constexpr int vbKeyHome = 36;
constexpr int vbKeyLeft = 37;
constexpr int vbKeyUp = 38;
constexpr int vbKeyRight = 39;
constexpr int vbKeyDown = 40;
constexpr int vbKeyInsert = 45;
constexpr int vbKeyDelete = 46;
constexpr int vbKey0 = 48;  // to vbKey0 + 9
constexpr int vbKeyA = 65;  // to vbKeyA + 25
constexpr int vbKeyNumpad0 = 96;  // to vbKeyNumpad0 + 9
constexpr int vbKeyMultiply = 106;
constexpr int vbKeyAdd = 107;
constexpr int vbKeySubtract = 109;
constexpr int vbKeyDecimal = 110;
constexpr int vbKeyDivide = 111;
constexpr int vbKeyF1 = 112;  // to vbKeyF1 + 15
constexpr int vbKeyF2 = 113;
constexpr int vbKeyF3 = 114;
constexpr int vbKeyF4 = 115;
constexpr int vbKeyF5 = 116;
constexpr int vbKeyF6 = 117;
constexpr int vbKeyF7 = 118;
constexpr int vbKeyF8 = 119;
constexpr int vbKeyF9 = 120;
constexpr int vbKeyF10 = 121;
constexpr int vbKeyF11 = 122;
constexpr int vbKeyF12 = 123;

// The key code of a Qt key event (0 for a key without one).
int VBKeyCode(const QKeyEvent& event);
// The shift state: vbShiftMask + vbCtrlMask + vbAltMask.
int VBShift(Qt::KeyboardModifiers modifiers);
// The character code a key types (KeyPress), or 0 when it types none
// (arrows, function keys, Delete). Enter 13, Backspace 8, Esc 27.
int VBKeyAscii(const QKeyEvent& event);
// The Qt key of a typed character code, for delivering a changed KeyAscii.
Qt::Key QtKeyForAscii(int keyAscii);

// Simulated keystrokes in the language's notation: "{TAB}", "+{TAB}",
// "%{DOWN}", "{DOWN}", "~" (Enter), "^c", "{F4}", "{TAB 3}", plain text.
// They are queued and delivered to the control that has the focus once the
// current key's handlers have run, as real keys are: a simulated Tab
// validates like a real one. False (and nothing queued) for a string that
// cannot be read.
bool SendKeys(const QString& keys);

// Lets pending events run (painting, timers, queued keys) without taking new
// mouse or keyboard input.
void DoEvents();
