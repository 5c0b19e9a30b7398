#pragma once
// The common base of tests that run the program's procedures: a temporary
// program folder and settings store, the scripted prompter, a fixed clock and
// fresh program-wide settings. The working folder is put back afterwards.
//
//   class MyTest : public WorkstationTest {};
//   TEST_F(MyTest, Case) { program.writeParamFile({{"Calendar", ""}}); ... }

#include <gtest/gtest.h>

#include <QString>

#include "support/fixed_clock.h"
#include "support/program_folder.h"
#include "support/scripted_prompter.h"
#include "support/settings_fixture.h"

class WorkstationTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  TempSettingsStore settings;
  TempProgramFolder program;
  ScriptedPrompter prompts;
  FixedClock clock;

 private:
  QString workingFolder_;
};
