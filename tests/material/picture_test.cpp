// The material's picture (chosen, copied into the picture folder, checked
// when typed, shown) and the store box with its picker.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "dialogs/dialogs_testing.h"
#include "dialogs/frmCombo.h"
#include "material/fmBVR380.h"
#include "material/material_testing.h"
#include "platform/system.h"
#include "support/modal_driver.h"

namespace {

// A file that cannot be opened reads as an empty array, just like an empty file, so one side of a
// comparison has to be known to exist; picture() reports a failed save for that reason.
QByteArray bytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// What a picture mostly is: 'r', 'g' or 'b' by its middle pixel, '-' for none.
char colourOf(const QImage& picture) {
  if (picture.isNull()) return '-';
  // A saved JPEG does not keep its colours exactly, so the channels are compared with the midpoint
  // 128 rather than with pure values. A mixture gives '?', which no expectation asks for.
  const QRgb p = picture.pixel(picture.width() / 2, picture.height() / 2);
  if (qRed(p) > 128 && qGreen(p) < 128 && qBlue(p) < 128) return 'r';
  if (qBlue(p) > 128 && qRed(p) < 128 && qGreen(p) < 128) return 'b';
  if (qGreen(p) > 128 && qRed(p) < 128 && qBlue(p) < 128) return 'g';
  return '?';
}

class MaterialPicture : public MaterialWindowTest {
 protected:
  void SetUp() override {
    MaterialWindowTest::SetUp();
    // An ASSERT that fails in the base class only leaves that function, so the failure has to be
    // looked up here before going on.
    if (HasFatalFailure()) return;
    ASSERT_TRUE(pics.isValid());
  }

  // Browsing, with the page of the boxes and the picture in front.
  fmBVR380& onBoxes() {
    fmBVR380& f = browse();
    f.tabPage.CurrTab = 0;
    return f;
  }
  // A picture file of one colour.
  static QString picture(const QString& path, Qt::GlobalColor colour) {
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(colour);
    // Qt picks the file format from the suffix of the path, so the same helper writes .jpg and
    // .png. The path is handed back so that a call can stand inside answerOpenFile.
    EXPECT_TRUE(image.save(path)) << path.toStdString();
    return path;
  }
  QString dat() const { return program.dat(); }
  // Sorted by name, so two snapshots of a folder compare equal exactly when they hold the same
  // file names.
  static QStringList entries(const QString& folder) { return QDir(folder).entryList(QDir::Files, QDir::Name); }
  static void doubleClick(Control& c) {
    QTest::mouseDClick(c.widget(), Qt::LeftButton);
    QCoreApplication::processEvents();
  }

  // Sources are made in a directory of their own, so a file found in the picture folder must have
  // been copied there.
  QTemporaryDir pics;
};

TEST_P(MaterialPicture, AChosenPictureIsCopiedIntoThePictureFolder) {
  fmBVR380& f = onBoxes();  // the choice works in browse mode too
  const QString source = picture(pics.filePath("a.jpg"), Qt::red);
  const QStringList before = entries(dat());
  prompts.answerOpenFile(source);
  doubleClick(f.Image1);
  ASSERT_EQ(prompts.fileDialogs().size(), 1);
  EXPECT_EQ(prompts.fileDialogs()[0].request.filter, "Picture|*.bmp;*.jpg");
  EXPECT_EQ(bytes(sys::AppPath() + "/../DAT/a.jpg"), bytes(source));
  EXPECT_EQ(f.txtImageFile.Text(), "a.jpg");
  EXPECT_EQ(colourOf(f.Image1.Picture()), 'r');
  EXPECT_TRUE(prompts.boxes().isEmpty());

  // The same name again asks first; Cancel changes nothing at all.
  picture(source, Qt::blue);
  // A name different from the chosen file's; with "a.jpg" left in the box, a wrong update after
  // Cancel would go unnoticed.
  f.txtImageFile.Text = "keep.jpg";
  const QStringList withA = entries(dat());
  EXPECT_EQ(withA.size(), before.size() + 1);
  const QByteArray red = bytes(dat() + "/a.jpg");
  prompts.answerOpenFile(source);
  prompts.answerBox(vbCancel);
  // F1 in the name box is the second way to the file dialog, beside the double click on the
  // picture, so the box needs the focus first.
  ASSERT_TRUE(f.txtImageFile.SetFocus());
  PressKey(f, Qt::Key_F1);
  ASSERT_EQ(prompts.boxes().size(), 1);
  EXPECT_EQ(prompts.boxes()[0].prompt, "檔案已存在，是否要覆蓋原有的檔案");
  EXPECT_EQ(prompts.boxes()[0].buttons, vbCritical + vbOKCancel);
  EXPECT_EQ(prompts.boxes()[0].title, sys::AppTitle());
  EXPECT_EQ(f.txtImageFile.Text(), "keep.jpg");
  EXPECT_EQ(colourOf(f.Image1.Picture()), 'r');
  EXPECT_EQ(entries(dat()), withA);
  EXPECT_EQ(bytes(dat() + "/a.jpg"), red);

  // OK replaces it, and nothing else is left in the folder.
  prompts.answerOpenFile(source);
  prompts.answerBox(vbOK);
  PressKey(f, Qt::Key_F1);
  EXPECT_EQ(bytes(dat() + "/a.jpg"), bytes(source));
  EXPECT_EQ(f.txtImageFile.Text(), "a.jpg");
  EXPECT_EQ(colourOf(f.Image1.Picture()), 'b');
  EXPECT_EQ(entries(dat()), withA);

  // A cancelled dialog changes nothing either.
  f.txtImageFile.Text = "keep.jpg";
  prompts.answerOpenFile("");
  doubleClick(f.Image1);
  EXPECT_EQ(f.txtImageFile.Text(), "keep.jpg");
  EXPECT_EQ(colourOf(f.Image1.Picture()), 'b');
  EXPECT_EQ(entries(dat()), withA);
  // The log is not cleared in between: first choice, overwrite refused, overwrite accepted, dialog
  // cancelled.
  EXPECT_EQ(prompts.fileDialogs().size(), 4);
}

TEST_P(MaterialPicture, ACopyThatFailsIsToldAndChangesNothing) {
  setParam(QStringLiteral("ImageFilePath"), QStringLiteral("PICS\\"));  // no such folder
  fmBVR380& f = onBoxes();
  f.txtImageFile.Text = "old.jpg";
  prompts.answerOpenFile(picture(pics.filePath("a.jpg"), Qt::red));
  doubleClick(f.Image1);
  EXPECT_EQ(f.elaMsg.Caption(), "無法複製圖檔:a.jpg");
  EXPECT_EQ(f.txtImageFile.Text(), "old.jpg");
  // The chosen file itself was readable and only its destination was missing, so the picture may
  // change only after a successful copy.
  EXPECT_TRUE(f.Image1.Picture().isNull());
  EXPECT_FALSE(QFile::exists(program.bin() + "/PICS"));
  EXPECT_TRUE(prompts.boxes().isEmpty());
}

TEST_P(MaterialPicture, ATypedNameMustBeAPictureOfTheFolder) {
  picture(dat() + "/a.jpg", Qt::green);
  picture(program.root() + "/x.jpg", Qt::red);  // ../x.jpg from the picture folder
  // This file exists but holds no image: the name passes the check for existence, then loading it
  // fails, which clears the picture and files one report.
  QFile bad(dat() + "/bad.jpg");
  ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
  bad.write("no picture");
  bad.close();
  fmBVR380& f = open();
  f.cmdAddnew_Click();
  struct Case {
    const char* typed;
    bool accepted;
    char shows;  // the picture after the attempt
    int reports;
  };
  // The order matters, because all cases share one window and each picture depends on the one
  // before: a.jpg brings green, refused and blank names leave it, and bad.jpg comes last because
  // it clears it.
  const Case cases[] = {
      {"a.jpg", true, 'g', 0},
      {"b.jpg", false, 'g', 0},
      {"../x.jpg", false, 'g', 0},
      {"..", false, 'g', 0},
      {"", true, 'g', 0},  // the picture stays
      {"  ", true, 'g', 0},
      {"bad.jpg", true, '-', 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    f.elaMsg.Caption = "";
    f.focusBox(f.txtImageFile);
    f.txtImageFile.Text = QString::fromUtf8(c.typed);
    // Moving the focus to the next box is what runs the check of the typed name; SetFocus returns
    // false when the check holds the focus back.
    EXPECT_EQ(f.txtVURName.SetFocus(), c.accepted);
    EXPECT_EQ(f.ActiveControl(), c.accepted ? &f.txtVURName : &f.txtImageFile);
    EXPECT_EQ(f.elaMsg.Caption(), c.accepted ? "" : "檔案不存在，請再確認");
    if (!c.accepted) {
      // The whole refused name is selected, so that typing replaces it.
      EXPECT_EQ(f.txtImageFile.SelLength(), f.txtImageFile.Text().size());
    }
    EXPECT_EQ(colourOf(f.Image1.Picture()), c.shows);
    EXPECT_EQ(reports("txtImageFile_Validate"), c.reports);
    // A blank name is accepted, so no refused text is left to hold the focus when the next case
    // begins.
    f.txtImageFile.Text = "";
  }
}

TEST_P(MaterialPicture, TheRecordShownBringsItsPicture) {
  picture(dat() + "/m1.png", Qt::red);
  // This file really exists, so the missing picture of M003 comes from its path leaving the folder
  // and not from an absent file.
  picture(program.root() + "/x.jpg", Qt::blue);
  db->exec("UPDATE VUR SET ImageFile = 'm1.png' WHERE VURNo = 'M001'");
  db->exec("UPDATE VUR SET ImageFile = 'gone.png' WHERE VURNo = 'M002'");
  db->exec("UPDATE VUR SET ImageFile = '../x.jpg' WHERE VURNo = 'M003'");
  // Opened after the updates, because browse() loads the list and shows its first row, M001, at
  // once.
  fmBVR380& f = onBoxes();
  EXPECT_EQ(colourOf(f.Image1.Picture()), 'r');
  f.cmdAddnew_Click();  // the boxes cleared, the picture kept
  EXPECT_EQ(f.txtImageFile.Text(), "");
  EXPECT_EQ(colourOf(f.Image1.Picture()), 'r');
  f.cmdCancel_Click();
  for (int row : {2, 3}) {
    // Setting the row is enough to show the record; the red picture of the first row must not
    // remain for a file that is gone or outside the folder.
    f.fgList.Row = row;
    EXPECT_EQ(colourOf(f.Image1.Picture()), '-') << row;
  }
  EXPECT_TRUE(prompts.boxes().isEmpty());
}

TEST_P(MaterialPicture, TheStorePickerListsTheStoresWhileARecordIsOpen) {
  // Only B02 of these three may be listed: its company code has three characters, while C1 has two
  // and C0001 has five. The picker shows the Remark value as the store code, so B02 appears as
  // 002.
  db->exec("INSERT INTO Corp (CompNo, CompName, CompSName, DeptNo, StockNo, Remark) VALUES "
           "('B02', '第二公司', '第二', '', 0, '002'), ('C1', '短碼', '短', '', 0, '009'), "
           "('C0001', '長碼', '長', '', 0, '008')");
  fmBVR380& f = onBoxes();
  ModalDriver driver;  // a picker opened without a step fails the test
  doubleClick(f.txtStoreID);
  EXPECT_TRUE(driver.Opened().isEmpty());

  f.cmdAddnew_Click();
  auto& combo = DefaultInstance<frmCombo>();
  // The step runs while the double click below is still waiting on the picker, so it has to be
  // registered first.
  driver.OnForm("frmCombo", [&](Form&) {
    QStringList listed;
    for (int r = combo.fgCode.FixedRows(); r < combo.fgCode.Rows(); ++r)
      listed << combo.fgCode.TextMatrix(r, 0) + "|" + combo.fgCode.TextMatrix(r, 1);
    EXPECT_EQ(listed, QStringList({"001|測試公司", "002|第二公司"}));
    // Row 0 holds the captions, so row 2 is the second store; the click both chooses it and ends
    // the picker.
    ClickCell(combo.fgCode, 2, 0);
  });
  f.focusBox(f.txtStoreID);
  doubleClick(f.txtStoreID);
  EXPECT_EQ(f.txtStoreID.Text(), "002");

  // Any text goes.
  Activate(f);
  // This text matches no store, yet the focus may leave the box and no message comes up.
  f.txtStoreID.Text = "不是店別";
  ASSERT_TRUE(f.txtStoreID.SetFocus());
  EXPECT_TRUE(f.txtRemark.SetFocus());
  EXPECT_TRUE(prompts.boxes().isEmpty());
}

BVR_ENGINES(MaterialPicture);

}  // namespace
