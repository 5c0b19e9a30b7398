// The file and folder dialogs of the exports over the real Qt dialogs: what
// they are opened with, a typed new name taken as it stands, Cancel, and the
// folder as the dialog names it.
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>

#include "export/comdlg.h"
#include "platform/forms_prompter.h"
#include "support/forms_testing.h"
#include "support/modal_driver.h"

namespace {

// Opens the real Qt file and folder dialogs and checks both what they show and what the calls hand
// back. The fixture installs its own QtPrompter and fills the global filter and browse title,
// which come out again as the dialog's name filter and window title. Each test queues a callback
// on the driver before it calls OpenFileDlg or BrowseFolder, since the dialog is modal and the
// call returns after the callback has accepted or rejected it.
class ComDlg : public FormsTest {
 protected:
  void SetUp() override {
    FormsTest::SetUp();
    setPrompter(&qt);
    gsDlgTitle.clear();
    gsDlgFilter = QStringLiteral("文字檔案(*.txt)|*.txt");
    gsBrowseTitle = QStringLiteral("選擇目錄");
  }
  void TearDown() override {
    // The prompter is a member of this fixture, so the global pointer is taken back before the
    // member is destroyed.
    setPrompter(nullptr);
    FormsTest::TearDown();
  }
  // Resolves symbolic links, so a temporary folder reached through a link still compares equal. A
  // missing folder gives an empty string.
  static QString canonical(const QString& path) { return QDir(path).canonicalPath(); }

  QtPrompter qt;
  ModalDriver driver;
  QTemporaryDir dir;
};

TEST(FilterToNul, EveryBarBecomesOneNul) {
  const QString withNul = QStringLiteral("文字檔案(*.txt)") + QChar(0) + QStringLiteral("*.txt");
  const std::pair<QString, QString> cases[] = {
      {QStringLiteral("文字檔案(*.txt)|*.txt"), withNul},
      {QStringLiteral("a|b|c|d"), QStringLiteral("a") + QChar(0) + "b" + QChar(0) + "c" + QChar(0) + "d"},
      {QStringLiteral("abc"), QStringLiteral("abc")},
      {QString(), QString()},
  };
  for (const auto& [in, out] : cases) {
    SCOPED_TRACE(in.toStdString());
    EXPECT_EQ(FilterToNul(in), out);
    // One NUL for one bar keeps the length: "a|b|c|d" stays at seven characters. A result cut at
    // its first NUL would show here.
    EXPECT_EQ(FilterToNul(in).size(), in.size());
  }
}

TEST_F(ComDlg, OpenFileTakesATypedNewNameAsItStands) {
  driver.OnDialog([&](QDialog& d) {
    auto& fd = static_cast<QFileDialog&>(d);
    EXPECT_EQ(fd.acceptMode(), QFileDialog::AcceptOpen);
    EXPECT_EQ(fd.nameFilters(), QStringList({"文字檔案(*.txt) (*.txt)"}));
    EXPECT_EQ(canonical(fd.directory().path()), canonical(dir.path()));
    fd.findChild<QLineEdit*>("fileNameEdit")->setText("lines");  // typed, without ".txt"
    d.accept();
  });
  QString title = QStringLiteral("old");
  const QString path = OpenFileDlg(dir.path(), &title);
  EXPECT_EQ(canonical(QFileInfo(path).path()), canonical(dir.path()));
  EXPECT_EQ(QFileInfo(path).fileName(), "lines");
  EXPECT_EQ(title, "lines");
  EXPECT_FALSE(QFileInfo::exists(path));
  EXPECT_FALSE(path.contains(QChar(0)));
}

TEST_F(ComDlg, CancelGivesNothingAndLeavesTheTitle) {
  driver.OnDialog([](QDialog& d) { d.reject(); });
  QString title = QStringLiteral("old");
  EXPECT_EQ(OpenFileDlg(dir.path(), &title), "");
  EXPECT_EQ(title, "old");

  driver.OnDialog([](QDialog& d) { d.reject(); });
  EXPECT_EQ(BrowseFolder(), "");
}

TEST_F(ComDlg, BrowseFolderGivesTheFolderAsTheDialogNamesIt) {
  ASSERT_TRUE(QDir(dir.path()).mkdir("POS"));
  const QString pos = dir.path() + QStringLiteral("/POS");
  // The root is the one folder whose name is itself a separator, so stripping a trailing slash
  // must spare it.
  for (const QString& folder : {pos, QStringLiteral("/")}) {
    SCOPED_TRACE(folder.toStdString());
    driver.OnDialog([&](QDialog& d) {
      auto& fd = static_cast<QFileDialog&>(d);
      EXPECT_EQ(fd.fileMode(), QFileDialog::Directory);
      EXPECT_EQ(fd.windowTitle(), "選擇目錄");
      fd.setDirectory(folder);
      d.accept();
    });
    const QString chosen = BrowseFolder();
    EXPECT_EQ(canonical(chosen), canonical(folder));
    if (folder == "/") EXPECT_EQ(chosen, "/");  // a root keeps its separator
    else EXPECT_FALSE(chosen.endsWith('/'));     // and nothing else gets one
  }
}

}  // namespace
