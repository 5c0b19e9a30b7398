// The material's picture, copied into the picture folder and shown beside
// its name, and the store box with its picker over the company table.
#include <QFile>

#include "dialogs/frmCombo.h"
#include "foundation/dialect.h"
#include "foundation/errors.h"
#include "foundation/files.h"
#include "foundation/globals.h"
#include "foundation/window_helpers.h"
#include "material/fmBVR380.h"
#include "platform/err.h"
#include "platform/prompter.h"
#include "platform/system.h"
#include "platform/vb.h"
#include "platform/whole_file.h"

namespace {

// The source onto the target through a temporary file beside it, so that a
// failed copy leaves the target as it was.
bool copyOver(const QString& source, const QString& target) {
  QFile in(source);
  if (!in.open(QIODevice::ReadOnly)) return false;
  const QByteArray bytes = in.readAll();
  if (in.error() != QFileDevice::NoError) return false;
  return sys::WriteWholeFile(target, bytes, nullptr);
}

}  // namespace

void fmBVR380::bindPictureAndStore() {
  BVR_ON(Image1, Click);
  BVR_ON(Image1, DblClick);
  BVR_ON(txtImageFile, KeyDown);
  BVR_ON(txtImageFile, Validate);
  BVR_ON(txtStoreID, DblClick);
}

QString fmBVR380::PictureFolder() const {
  return sys::AppPath() + QString::fromLatin1(PATHSEP) + mvImageFilePath;
}

bool fmBVR380::IsPictureName(const QString& name) {
  return !name.isEmpty() && !name.contains(u'/') && !name.contains(u'\\') && name != u"." && name != u"..";
}

void fmBVR380::Image1_Click() {}

void fmBVR380::Image1_DblClick() { ChoosePicture(); }

void fmBVR380::txtImageFile_KeyDown(int& KeyCode, int Shift) {
  (void)Shift;
  KeyToTab(KeyCode);
  if (KeyCode == vbKeyF1) ChoosePicture();
}

// Works in every mode; the name reaches the table only with a save.
void fmBVR380::ChoosePicture() {
  FileDialogRequest request;
  request.filter = QStringLiteral("Picture|*.bmp;*.jpg");
  const QString source = prompter().GetOpenFileName(request);
  if (source.isEmpty()) return;
  QString name = GetFileName(source);
  // A file at the root keeps its separator in GetFileName.
  if (!IsPictureName(name)) name = name.mid(int(std::max(name.lastIndexOf(u'/'), name.lastIndexOf(u'\\'))) + 1);
  if (!IsPictureName(name)) return;
  const QString target = PictureFolder() + name;
  if (FileExists(target) &&
      MsgBox(QStringLiteral("檔案已存在，是否要覆蓋原有的檔案"), vbCritical + vbOKCancel, sys::AppTitle()) == vbCancel)
    return;
  if (!copyOver(source, target)) {
    DispElaMsg(elaMsg, QStringLiteral("無法複製圖檔:") + name);
    return;
  }
  txtImageFile.Text = name;
  // A file that is no picture shows none; the choice reports nothing.
  Image1.Picture = LoadPicture(target);
  vb::Err().Clear();
}

void fmBVR380::txtImageFile_Validate(bool& Cancel) {
  // Checked as the save will store it.
  const QString name = vb::Trim(txtImageFile.Text);
  if (name.isEmpty()) return;
  const QString path = PictureFolder() + name;
  if (IsPictureName(name) && FileExists(path)) {
    vb::Err().Clear();
    Image1.Picture = LoadPicture(path);
    if (vb::Err().Number != 0) ErrReport(QStringLiteral("txtImageFile_Validate"));
    return;
  }
  DispElaMsg(elaMsg, QStringLiteral("檔案不存在，請再確認"));
  SelectText(txtImageFile);
  Cancel = true;
}

// Any text is accepted: the picker only helps to find a store's code.
void fmBVR380::txtStoreID_DblClick() {
  if (mvMode != u"ADDNEWMODE" && mvMode != u"UPDATEMODE") return;
  G.gvSQL = QStringLiteral("Select Remark,Compname From corp  where ") + SqlLength(QStringLiteral("CompNO")) +
            QStringLiteral(" = 3 order by Compno ");
  DefaultInstance<frmCombo>().ShowPick(G.gvSQL, txtStoreID, nullptr);
}
