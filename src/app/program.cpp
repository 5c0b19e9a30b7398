#include "app/program.h"

#include "platform/system.h"
#include <QApplication>

#include "foundation/globals.h"
#include "platform/forms.h"
#include "platform/forms_prompter.h"
#include "platform/prompter.h"

int RunProgram(int argc, char** argv, const QString& name, bool (*startUp)()) {
  sys::CacheLocalTimeZone();
  QApplication app(argc, argv);
  LoadQtTranslations();
  QApplication::setApplicationName(name);
  // The program ends through its own exit command, never by a last window closing.
  app.setQuitOnLastWindowClosed(false);
  static QtPrompter qtPrompter;
  setPrompter(&qtPrompter);
  // Once the program has ended no window runs anything more; leaving the event
  // loop here lets the connections close while their drivers are still loaded.
  SetEndProgramHook([] { QCoreApplication::exit(0); });
  const int rc = startUp() ? app.exec() : 0;
  ResetProgramSettings();
  return rc;
}
