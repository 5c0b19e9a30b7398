#include "foundation/workstation.h"

#include "platform/inifile.h"
#include "platform/system.h"

namespace {

// What a fixed 255-character buffer hands back: the text before the first NUL.
QString fromNameBuffer(const QString& name) {
  QString s = name;
  const qsizetype nul = s.indexOf(QChar(u'\0'));
  if (nul >= 0) s.truncate(nul);
  return s.left(254);
}

}  // namespace

QString ReadINI(const QString& file, const QString& section, const QString& key) {
  return sys::ReadProfileString(file, section, key, QString(""), 128);
}

QString GetWinUser() { return fromNameBuffer(sys::LogonName()); }

QString GetPCName() { return fromNameBuffer(sys::ComputerName()); }

int SleepSecMilliseconds(float seconds) {
  // The product is taken in single precision, so 0.7 gives 700, not 699.
  const float ms = seconds * 1000.0f;
  // A negative wait would block for weeks on the original platform: no wait.
  if (!(ms > 0.0f)) return 0;
  if (ms >= 2147483647.0f) return 2147483647;
  return static_cast<int>(ms);
}

void SleepSec(float seconds) { sys::SleepMs(SleepSecMilliseconds(seconds)); }
