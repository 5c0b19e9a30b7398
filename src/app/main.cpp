#include "platform/system.h"
#include <QApplication>

#include "platform/forms_prompter.h"
#include "platform/prompter.h"
#include "receiving/sub_main.h"

int main(int argc, char** argv) {
  sys::CacheLocalTimeZone();
  QApplication app(argc, argv);
  QApplication::setApplicationName("BVR640");
  // The program ends through its own exit command, never by a last window closing.
  app.setQuitOnLastWindowClosed(false);
  static QtPrompter qtPrompter;
  setPrompter(&qtPrompter);
  if (!sub_Main()) return 0;
  return app.exec();
}
