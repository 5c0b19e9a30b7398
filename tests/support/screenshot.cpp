/*
 * Takes pictures of real windows by running a test twice: the headless parent starts its own
 * executable again for just the current test, and that child shows the window on a virtual X
 * display. BVR_SCREENSHOT_CHILD in the child's environment tells the two runs apart. The picture
 * travels as a PNG file whose path both sides build from ArtifactsDir and the name, so Grab and
 * RunInChild must be given the same name. The parent then checks the file.
 */
#include "screenshot.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QSet>
#include <QTest>
#include <QWidget>

namespace screenshot {

namespace {
const char* kChildVariable = "BVR_SCREENSHOT_CHILD";
}

bool Available() { return !qEnvironmentVariableIsEmpty("BVR_TEST_DISPLAY"); }

bool InChild() { return !qEnvironmentVariableIsEmpty(kChildVariable); }

QString ArtifactsDir() {
  QString dir = qEnvironmentVariable("BVR_TEST_ARTIFACTS");
  if (dir.isEmpty()) dir = QDir(QString(BVR_BINARY_DIR)).filePath("test-artifacts");
  QDir().mkpath(dir);
  return dir;
}

bool Grab(QWidget* window, const QString& name) {
  if (!window) return false;
  if (!QTest::qWaitForWindowExposed(window, 10000)) return false;
  // Let the window paint itself completely before the screen is read.
  for (int i = 0; i < 10; ++i) {
    QCoreApplication::processEvents();
    QTest::qWait(50);
  }
  QScreen* screen = window->screen();
  // geometry() is in screen coordinates only for a top-level window, and window id 0 grabs from
  // the whole screen.
  const QRect r = window->geometry();
  const QPixmap shot = screen->grabWindow(0, r.x(), r.y(), r.width(), r.height());
  return shot.save(QDir(ArtifactsDir()).filePath(name + ".png"));
}

namespace {

// A display of the child's own, so screenshot tests that run at the same time
// never paint over each other. Xvfb picks a free display number itself.
class PrivateDisplay {
 public:
  PrivateDisplay() {
    server_.setProgram("Xvfb");
    server_.setArguments({"-displayfd", "1", "-screen", "0", "1600x1000x24", "-nolisten", "tcp"});
    server_.start();
    if (!server_.waitForStarted(10000)) return;
    // Xvfb writes its number and a newline once it is ready, possibly in pieces: "99" and a
    // newline give ":99". Without a number display_ stays empty.
    QByteArray out;
    while (!out.contains('\n') && server_.waitForReadyRead(10000)) out += server_.readAllStandardOutput();
    bool ok = false;
    const int number = out.trimmed().toInt(&ok);
    if (ok) display_ = QString(":%1").arg(number);
  }
  ~PrivateDisplay() {
    if (server_.state() != QProcess::NotRunning) {
      server_.terminate();
      if (!server_.waitForFinished(5000)) server_.kill();
      server_.waitForFinished(5000);
    }
  }
  // The private display, or the shared one of the test run when Xvfb cannot start.
  QString display() const {
    return display_.isEmpty() ? qEnvironmentVariable("BVR_TEST_DISPLAY") : display_;
  }

 private:
  QProcess server_;
  QString display_;
};

}  // namespace

// Call it inside a running test and with a non-empty name: an empty one would make InChild false
// in the child, which would then start a child of its own. A wrong size or a blank picture fails
// the test but is still returned.
QImage RunInChild(const QString& name, const QSize& expected) {
  const QString path = QDir(ArtifactsDir()).filePath(name + ".png");
  // A picture left by an earlier run must not pass for a new one.
  QFile::remove(path);
  const auto* info = testing::UnitTest::GetInstance()->current_test_info();
  QProcess child;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "xcb");
  PrivateDisplay display;
  env.insert("DISPLAY", display.display());
  env.insert("QT_FONT_DPI", "96");  // 15 twips per pixel, as the sizes expect
  env.insert(kChildVariable, name);
  child.setProcessEnvironment(env);
  child.setProcessChannelMode(QProcess::MergedChannels);
  child.start(QCoreApplication::applicationFilePath(),
              {QString("--gtest_filter=%1.%2").arg(info->test_suite_name(), info->name())});
  const bool finished = child.waitForFinished(120000);
  const QString output = QString::fromLocal8Bit(child.readAll());
  if (!finished) child.kill();
  EXPECT_TRUE(finished && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0)
      << "screenshot child failed:\n"
      << qPrintable(output);
  QImage image(path);
  EXPECT_FALSE(image.isNull()) << "no screenshot at " << qPrintable(path) << "\n" << qPrintable(output);
  if (image.isNull()) return image;
  EXPECT_EQ(image.size(), expected) << qPrintable(path);
  // Every second pixel in both directions is enough: 329 x 401 gives 165 x 201 samples.
  QSet<QRgb> colours;
  for (int y = 0; y < image.height(); y += 2)
    for (int x = 0; x < image.width(); x += 2) colours.insert(image.pixel(x, y));
  EXPECT_GT(colours.size(), 8) << "the screenshot is blank: " << qPrintable(path);
  return image;
}

}  // namespace screenshot
