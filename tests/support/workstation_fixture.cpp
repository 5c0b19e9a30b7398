/*
 * Clears process-wide state both before and after each test, so names, errors and settings don't
 * carry over.
 */
#include "support/workstation_fixture.h"

#include <QDir>

#include "foundation/globals.h"
#include "platform/err.h"
#include "platform/system.h"

void WorkstationTest::SetUp() {
  workingFolder_ = QDir::currentPath();
  sys::SetLogonName(std::nullopt);
  sys::SetComputerName(std::nullopt);
  vb::Err().Clear();
  ResetProgramSettings();
}

void WorkstationTest::TearDown() {
  ResetProgramSettings();
  vb::Err().Clear();
  sys::SetLogonName(std::nullopt);
  sys::SetComputerName(std::nullopt);
  // GoogleTest calls TearDown before destroying the fixture, so members such as program still
  // exist here.
  QDir::setCurrent(workingFolder_);
}
