/*
 * Translates keyboard input between Qt and the program's own key codes, in both directions. A Qt
 * key event goes through VBKeyCode, VBShift and VBKeyAscii to become a key code, a shift mask and
 * a character code, while QtKeyForAscii leads from a character back to a Qt key. SendKeys has
 * parseKeys read its notation into keystrokes, using namedKey for the key and finish for the
 * modifiers, and hands the list to the FormRuntime instance. DoEvents is separate and pumps Qt's
 * event queue.
 */
#include "platform/forms_keys.h"

#include <QCoreApplication>
#include <QHash>
#include <QKeyEvent>

#include "platform/forms_runtime.h"

int VBKeyCode(const QKeyEvent& event) {
  const int k = event.key();
  // The keypad is tested first because its digits and operators have codes of their own: keypad 5
  // gives 96 + 5 = 101, while 5 on the main row gives 53. Keypad keys not listed here, such as
  // Enter and the arrows, fall through to the shared table.
  if (event.modifiers() & Qt::KeypadModifier) {
    if (k >= Qt::Key_0 && k <= Qt::Key_9) return vbKeyNumpad0 + (k - Qt::Key_0);
    switch (k) {
      case Qt::Key_Asterisk:
        return vbKeyMultiply;
      case Qt::Key_Plus:
        return vbKeyAdd;
      case Qt::Key_Minus:
        return vbKeySubtract;
      case Qt::Key_Period:
      case Qt::Key_Comma:
        return vbKeyDecimal;
      case Qt::Key_Slash:
        return vbKeyDivide;
      default:
        break;
    }
  }
  // Qt numbers these keys by their ASCII values, which are also the codes wanted, so they pass
  // unchanged.
  if ((k >= Qt::Key_A && k <= Qt::Key_Z) || (k >= Qt::Key_0 && k <= Qt::Key_9)) return k;
  if (k >= Qt::Key_F1 && k <= Qt::Key_F16) return vbKeyF1 + (k - Qt::Key_F1);
  // Qt reports a shifted key by the symbol it types, so both symbols of a key map to one code:
  // Key_Exclam gives 49, the code of the 1 key. Key_Plus and Key_Asterisk get here only without
  // the keypad modifier, hence 187 and 56 rather than the keypad codes.
  static const QHash<int, int> codes = {
      {Qt::Key_Backspace, vbKeyBack}, {Qt::Key_Tab, vbKeyTab}, {Qt::Key_Backtab, vbKeyTab},
      {Qt::Key_Clear, 12}, {Qt::Key_Return, vbKeyReturn}, {Qt::Key_Enter, vbKeyReturn},
      {Qt::Key_Shift, vbKeyShift}, {Qt::Key_Control, vbKeyControl}, {Qt::Key_Alt, vbKeyMenu},
      {Qt::Key_Pause, vbKeyPause}, {Qt::Key_CapsLock, vbKeyCapital}, {Qt::Key_Escape, vbKeyEscape},
      {Qt::Key_Space, vbKeySpace}, {Qt::Key_PageUp, vbKeyPageUp}, {Qt::Key_PageDown, vbKeyPageDown},
      {Qt::Key_End, vbKeyEnd}, {Qt::Key_Home, vbKeyHome}, {Qt::Key_Left, vbKeyLeft},
      {Qt::Key_Up, vbKeyUp}, {Qt::Key_Right, vbKeyRight}, {Qt::Key_Down, vbKeyDown},
      {Qt::Key_Print, 44}, {Qt::Key_Insert, vbKeyInsert}, {Qt::Key_Delete, vbKeyDelete},
      {Qt::Key_Help, 47}, {Qt::Key_Menu, 93}, {Qt::Key_NumLock, 144}, {Qt::Key_ScrollLock, 145},
      // The punctuation keys of a US keyboard, shifted or not.
      {Qt::Key_Semicolon, 186}, {Qt::Key_Colon, 186}, {Qt::Key_Equal, 187}, {Qt::Key_Plus, 187},
      {Qt::Key_Comma, 188}, {Qt::Key_Less, 188}, {Qt::Key_Minus, 189}, {Qt::Key_Underscore, 189},
      {Qt::Key_Period, 190}, {Qt::Key_Greater, 190}, {Qt::Key_Slash, 191}, {Qt::Key_Question, 191},
      {Qt::Key_QuoteLeft, 192}, {Qt::Key_AsciiTilde, 192}, {Qt::Key_BracketLeft, 219},
      {Qt::Key_BraceLeft, 219}, {Qt::Key_Backslash, 220}, {Qt::Key_Bar, 220},
      {Qt::Key_BracketRight, 221}, {Qt::Key_BraceRight, 221}, {Qt::Key_Apostrophe, 222},
      {Qt::Key_QuoteDbl, 222},
      // Shifted digits.
      {Qt::Key_Exclam, 49}, {Qt::Key_At, 50}, {Qt::Key_NumberSign, 51}, {Qt::Key_Dollar, 52},
      {Qt::Key_Percent, 53}, {Qt::Key_AsciiCircum, 54}, {Qt::Key_Ampersand, 55},
      {Qt::Key_Asterisk, 56}, {Qt::Key_ParenLeft, 57}, {Qt::Key_ParenRight, 48}};
  return codes.value(k, 0);
}

int VBShift(Qt::KeyboardModifiers modifiers) {
  int shift = 0;
  if (modifiers & Qt::ShiftModifier) shift |= vbShiftMask;
  if (modifiers & Qt::ControlModifier) shift |= vbCtrlMask;
  if (modifiers & Qt::AltModifier) shift |= vbAltMask;
  return shift;
}

// Works from the text of the event, not its key, so the case of a letter is kept: a gives 97 and A
// gives 65. Only the first UTF-16 unit is read.
int VBKeyAscii(const QKeyEvent& event) {
  const QString text = event.text();
  if (text.isEmpty()) return 0;
  const auto mods = event.modifiers();
  int c = text[0].unicode();
  // Delete can carry the text 127, and Tab the text 9; neither counts as a typed character here.
  if (c == 127 || event.key() == Qt::Key_Tab || event.key() == Qt::Key_Backtab) return 0;
  // Ctrl+C gives 3 whether the event's text is the letter or already the control character 3.
  // Other printable characters under Ctrl give 0.
  if (mods & Qt::ControlModifier) {
    if (c >= 'a' && c <= 'z') return c - 'a' + 1;
    if (c >= 'A' && c <= 'Z') return c - 'A' + 1;
    return c < 32 ? c : 0;
  }
  if (mods & Qt::AltModifier) return 0;  // Alt+key is a menu key, not a character
  return c;
}

Qt::Key QtKeyForAscii(int keyAscii) {
  switch (keyAscii) {
    case 8:
      return Qt::Key_Backspace;
    case 9:
      return Qt::Key_Tab;
    case 13:
      return Qt::Key_Return;
    case 27:
      return Qt::Key_Escape;
    default:
      break;
  }
  // Control characters go back to their letter, so 3 becomes Key_C. The Ctrl modifier is not part
  // of the result.
  if (keyAscii >= 1 && keyAscii <= 26) return Qt::Key(Qt::Key_A + keyAscii - 1);
  if (keyAscii >= 'a' && keyAscii <= 'z') return Qt::Key(Qt::Key_A + keyAscii - 'a');
  if (keyAscii > 0 && keyAscii < 0x10000) return Qt::Key(QChar(keyAscii).toUpper().unicode());
  return Qt::Key_unknown;
}

namespace {

using KeyStroke = FormRuntime::KeyStroke;

// Fills in the key and its text for one name, ignoring case, and leaves the modifiers to finish.
// Returns false for an unknown name.
bool namedKey(const QString& name, KeyStroke& k) {
  static const QHash<QString, Qt::Key> keys = {
      {"BACKSPACE", Qt::Key_Backspace}, {"BS", Qt::Key_Backspace}, {"BKSP", Qt::Key_Backspace},
      {"BREAK", Qt::Key_Pause}, {"CAPSLOCK", Qt::Key_CapsLock}, {"DELETE", Qt::Key_Delete},
      {"DEL", Qt::Key_Delete}, {"DOWN", Qt::Key_Down}, {"END", Qt::Key_End}, {"ENTER", Qt::Key_Return},
      {"ESC", Qt::Key_Escape}, {"HELP", Qt::Key_Help}, {"HOME", Qt::Key_Home}, {"INSERT", Qt::Key_Insert},
      {"INS", Qt::Key_Insert}, {"LEFT", Qt::Key_Left}, {"NUMLOCK", Qt::Key_NumLock},
      {"PGDN", Qt::Key_PageDown}, {"PGUP", Qt::Key_PageUp}, {"PRTSC", Qt::Key_Print},
      {"RIGHT", Qt::Key_Right}, {"SCROLLLOCK", Qt::Key_ScrollLock}, {"TAB", Qt::Key_Tab},
      {"UP", Qt::Key_Up}};
  const QString upper = name.toUpper();
  if (keys.contains(upper)) {
    k.key = keys.value(upper);
    // The text is what VBKeyAscii later reads, so a simulated Enter needs "\r" to yield 13. Names
    // without text here, such as DOWN, type no character.
    k.text = k.key == Qt::Key_Return      ? "\r"
             : k.key == Qt::Key_Tab       ? "\t"
             : k.key == Qt::Key_Escape    ? QString(QChar(27))
             : k.key == Qt::Key_Backspace ? QString(QChar(8))
                                          : QString();
    return true;
  }
  // At least two characters are required, so a lone F goes on to the single-character case and
  // types the letter. F4 gives Key_F1 + 3; F17 is refused.
  if (upper.size() >= 2 && upper[0] == 'F') {
    bool ok = false;
    const int n = upper.mid(1).toInt(&ok);
    if (ok && n >= 1 && n <= 16) {
      k.key = Qt::Key(Qt::Key_F1 + n - 1);
      return true;
    }
  }
  if (name.size() == 1) {
    k.key = QtKeyForAscii(name[0].unicode());
    k.text = name;
    return true;
  }
  return false;
}

// Adds the modifiers and adjusts key and text to what a real key press would carry. Alt comes
// last, so it also removes a control character made just before.
KeyStroke finish(KeyStroke k, Qt::KeyboardModifiers mods) {
  k.modifiers |= mods;
  // Qt reports Shift+Tab as a key of its own, Key_Backtab.
  if (k.key == Qt::Key_Tab && (k.modifiers & Qt::ShiftModifier)) {
    k.key = Qt::Key_Backtab;
    k.text.clear();
  }
  // A letter under Ctrl becomes its control character: c gives 99 - 97 + 1 = 3.
  if ((k.modifiers & Qt::ControlModifier) && k.text.size() == 1 && k.text[0].isLetter())
    k.text = QString(QChar(k.text[0].toLower().unicode() - 'a' + 1));
  if (k.modifiers & Qt::AltModifier) k.text.clear();
  return k;
}

// Appends the strokes of s to out, each with the modifiers in outer added. On false, out may
// already hold the strokes read before the bad part, so the caller must discard it.
bool parseKeys(const QString& s, Qt::KeyboardModifiers outer, std::vector<KeyStroke>& out) {
  // Modifiers waiting for the next key or group; they are cleared once used, so "+ab" shifts only
  // a, while "+(ab)" shifts both.
  Qt::KeyboardModifiers pending;
  int i = 0;
  const int n = int(s.size());
  while (i < n) {
    const QChar ch = s[i];
    if (ch == '+' || ch == '^' || ch == '%') {
      pending |= ch == '+' ? Qt::ShiftModifier : ch == '^' ? Qt::ControlModifier : Qt::AltModifier;
      ++i;
      continue;
    }
    if (ch == '(') {
      // The group ends at the first closing parenthesis, so groups do not nest: "((a)b)" leaves an
      // unclosed "(a" for the inner call and is refused.
      const int close = int(s.indexOf(')', i + 1));
      if (close < 0 || !parseKeys(s.mid(i + 1, close - i - 1), outer | pending, out)) return false;
      pending = {};
      i = close + 1;
      continue;
    }
    KeyStroke k{Qt::Key_unknown, {}, {}};
    int repeat = 1;
    if (ch == '{') {
      // "{}}" names the brace itself.
      const int close = int(s.indexOf('}', s.mid(i + 1, 1) == "}" ? i + 2 : i + 1));
      if (close < 0) return false;
      QString name = s.mid(i + 1, close - i - 1);
      const int space = int(name.lastIndexOf(' '));
      // A space at position 0 is the key itself, not a separator, so "{ }" types a space. "{TAB
      // 3}" splits into TAB and 3; a count of 0 is accepted and adds no stroke.
      if (space > 0) {
        bool ok = false;
        repeat = name.mid(space + 1).toInt(&ok);
        if (!ok || repeat < 0) return false;
        name = name.left(space);
      }
      if (!namedKey(name, k)) return false;
      i = close + 1;
    } else if (ch == '~') {
      namedKey("ENTER", k);
      ++i;
    } else if (ch == ')' || ch == '}') {
      return false;
    } else {
      namedKey(QString(ch), k);
      ++i;
    }
    for (int r = 0; r < repeat; ++r) out.push_back(finish(k, outer | pending));
    pending = {};
  }
  return true;
}

}  // namespace

// Parses into a local list first, so that an error late in the string queues nothing of what came
// before it.
bool SendKeys(const QString& keys) {
  std::vector<KeyStroke> strokes;
  if (!parseKeys(keys, {}, strokes)) return false;
  FormRuntime::instance().queueKeys(strokes);
  return true;
}

// User input is held back, not lost: Qt delivers it when events are next processed without this
// flag.
void DoEvents() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }
