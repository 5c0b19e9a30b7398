#pragma once
// Real-window screenshots under the virtual display that scripts/test starts
// (BVR_TEST_DISPLAY, artifacts in BVR_TEST_ARTIFACTS). The test process runs
// headless, so a screenshot test runs itself again as a child on that display:
//
//   TEST(Shots, Keypad) {
//     if (screenshot::InChild()) { ...build and show the window...;
//                                  screenshot::Grab(window, "keypad"); return; }
//     if (!screenshot::Available()) GTEST_SKIP() << "no virtual display";
//     QImage shot = screenshot::RunInChild("keypad", QSize(329, 401));
//     ...
//   }

#include <QImage>
#include <QSize>
#include <QString>

class QWidget;

namespace screenshot {

// True when a virtual display was named (BVR_TEST_DISPLAY).
bool Available();
// True inside the child that takes the screenshot.
bool InChild();
// In the child: waits until the window is on screen and painted, grabs that
// part of the screen and writes it to <artifacts>/<name>.png.
bool Grab(QWidget* window, const QString& name);
// In the parent: runs the current test in a child on the virtual display and
// checks the picture it left: it exists, has the expected size in pixels and
// is not blank. Returns it (a null image after a failure).
QImage RunInChild(const QString& name, const QSize& expected);
// Where the pictures go.
QString ArtifactsDir();

}  // namespace screenshot
