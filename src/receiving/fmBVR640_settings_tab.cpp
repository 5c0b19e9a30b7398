// The settings tab: this workstation's preferences, each stored the moment it
// changes under the keys the suite's other programs and the set-up read; the
// window's placement when it is activated; the tab switch that resets the
// supplier-history tab.
#include "receiving/fmBVR640.h"

#include "dialogs/frmPickF2.h"
#include "foundation/errors.h"
#include "foundation/window_helpers.h"
#include "platform/err.h"
#include "platform/settings.h"
#include "platform/system.h"
#include "preview/frmPrint.h"

namespace {

// What a box writes: "Y"/"N", "Y"/"", or its value as decimal text ("1"/"0").
enum class Written { YesNo, YesEmpty, Value };

struct SettingBox {
  CheckBox fmBVR640::*box;
  const char* app;  // the section is the program's name
  const char* key;
  Written written;
  bool reports;  // a failed write is reported under the handler's name
};

const SettingBox kSettingBoxes[] = {
    {&fmBVR640::ckHidIsuDate, "VELT", "ckHidIsuDate", Written::YesEmpty, false},
    {&fmBVR640::ckHidSpoDate, "VELT", "ckHidSpoDate", Written::YesEmpty, false},
    {&fmBVR640::ckHidInvNo, "VELT", "ckHidInvNo", Written::YesEmpty, false},
    {&fmBVR640::ckHidPaid, "VELT", "ckHidPaid", Written::YesEmpty, false},
    {&fmBVR640::ckHidTaxRate, "VELT", "ckHidTaxRate", Written::YesEmpty, false},
    {&fmBVR640::ckTaxAmt, "VELT", "ckTaxAmt", Written::YesEmpty, false},
    {&fmBVR640::ckInputVURSet, "VELT", "ckInputVURSet", Written::YesNo, false},
    {&fmBVR640::ckHelpSupp_NoMutiSelect, "VELT", "ckHelpSupp_NoMutiSelect", Written::Value, false},
    {&fmBVR640::ckBVR655ADDContinue, "VELT", "ckBVR655ADDContinue", Written::Value, false},
    {&fmBVR640::ckHidAmt, "VELT", "ckHidAmt", Written::YesEmpty, false},
    {&fmBVR640::ckPrintI1, "EXE", "ckPrintI1", Written::YesEmpty, true},
    {&fmBVR640::ckPrintI3, "EXE", "ckPrintI3", Written::YesEmpty, true},
    {&fmBVR640::ckPrintI7, "EXE", "ckPrintI7", Written::YesEmpty, false},
    {&fmBVR640::ckPrintI8, "EXE", "ckPrintI8", Written::YesEmpty, false},
    {&fmBVR640::checkNoPrintLType, "VELT", "checkNoPrintLType", Written::YesNo, false},
    {&fmBVR640::ckPrintI5, "EXE", "ckPrintI5", Written::YesEmpty, true},
    {&fmBVR640::ckPrintI2, "EXE", "ckPrintI2", Written::YesEmpty, true},
    {&fmBVR640::ckPrintI6, "EXE", "ckPrintI6", Written::YesEmpty, true},
    {&fmBVR640::ckPrintQ, "EXE", "ckPrintQ", Written::YesEmpty, true},
    {&fmBVR640::ckPrintD, "EXE", "ckPrintD", Written::YesEmpty, true},
    {&fmBVR640::ckPrintQ2, "EXE", "ckPrintQ2", Written::YesEmpty, true},
    {&fmBVR640::checkExportVURF, "VELT", "checkExportQRV", Written::YesNo, false},
};

QString writtenValue(int value, Written written) {
  const bool checked = value == vbChecked;
  switch (written) {
    case Written::YesNo: return checked ? QStringLiteral("Y") : QStringLiteral("N");
    case Written::YesEmpty: return checked ? QStringLiteral("Y") : QString("");
    case Written::Value: break;
  }
  return QString::number(value);
}

const QString kRemarkApp = QStringLiteral("VUR");
const QString kRemarkSection = QStringLiteral("BVR640");

// The remark stored again after a key; a failure is the change's to report.
void storeRemarkQuietly(const QString& text) {
  const vb::ErrObject saved = vb::Err();
  SaveSetting(kRemarkApp, kRemarkSection, QStringLiteral("Remark"), text);
  vb::Err() = saved;
}

}  // namespace

void fmBVR640::BindSettingsTabEvents() {
  for (const SettingBox& s : kSettingBoxes) {
    CheckBox* box = &(this->*s.box);
    box->Click = [this, box] { StoreSettingBox(*box); };
  }
  BVR_ON(ckInputVURSet, Click);
  BVR_ON(checkExportVURF, Click);
  BVR_ON(cmdListPrinter, Click);
  BVR_ON(textRemark1, Change);
  BVR_ON(textRemark1, GotFocus);
  BVR_ON(textRemark1, KeyDown);
  BVR_ON(textRemark1, KeyPress);
  BVR_ON(tabPage, Switch);
}

void fmBVR640::StoreSettingBox(CheckBox& box) {
  for (const SettingBox& s : kSettingBoxes) {
    if (&(this->*s.box) != &box) continue;
    const vb::ErrObject saved = vb::Err();
    if (SaveSetting(QString::fromLatin1(s.app), sys::ExeName(), QString::fromLatin1(s.key),
                    writtenValue(box.Value(), s.written)))
      return;
    if (s.reports) ErrReport(QStringLiteral("fmBVR640_") + box.Name() + QStringLiteral("_Click"));
    else vb::Err() = saved;
    return;
  }
}

void fmBVR640::ckInputVURSet_Click() {
  StoreSettingBox(ckInputVURSet);
  const bool on = ckInputVURSet.Value() == vbChecked;
  cmdVURF6.Visible = on;
  if (on) cmdVURF6.Enabled = mvMode != u"INITMODE" && mvMode != u"BROWSEMODE" && mvMode != u"PRINTCFGMODE";
}

void fmBVR640::checkExportVURF_Click() {
  StoreSettingBox(checkExportVURF);
  cmdExportQRV.Visible = checkExportVURF.Value() == vbChecked;
}

// The printers of the workstation; a cancelled pick clears the printer, so
// the document prints go to the default printer.
void fmBVR640::cmdListPrinter_Click(int Index) {
  (void)Index;
  frmPickF2& picker = DefaultInstance<frmPickF2>();
  picker.Load();
  picker.fgCode.Rows = 1;
  PagePrinterControl& vsp = DefaultInstance<frmPrint>().vsp;
  const int devices = vsp->NDevices();
  for (int i = 0; i < devices; ++i) picker.fgCode.AddItem(QString::number(i) + u'\t' + vsp->Devices(i));
  textKXPrinter.Text = picker.PickList(QString(""), QStringLiteral("印表機名稱")) ? picker.PickDscp : QString();
  vb::Err().Clear();
  if (!SaveSetting(kRemarkApp, kRemarkSection, QStringLiteral("KXPrinter"), textKXPrinter.Text))
    ErrReport(QStringLiteral("cmdListPrinter_Click"));
}

void fmBVR640::textRemark1_Change() {
  if (!SaveSetting(kRemarkApp, kRemarkSection, QStringLiteral("Remark"), textRemark1.Text))
    ErrReport(QStringLiteral("fmBVR640_textRemark1_Change"));
}

void fmBVR640::textRemark1_GotFocus() { SelectText(textRemark1); }

void fmBVR640::textRemark1_KeyDown(int& KeyCode, int Shift) {
  (void)Shift;
  KeyToTab(KeyCode);
  storeRemarkQuietly(textRemark1.Text);
}

// Enter does what it does in the header's remark.
void fmBVR640::textRemark1_KeyPress(int& KeyAscii) {
  txtRemark_KeyPress(KeyAscii);
  storeRemarkQuietly(textRemark1.Text);
}

// A maximised window stays as it is: moving it would undo the maximising.
void fmBVR640::Form_Activate() {
  if (WindowState() == vbMaximized) return;
  FormBottomRight(*this);
}

void fmBVR640::tabPage_Switch(int OldTab, int NewTab, int& Cancel) {
  (void)Cancel;
  if (NewTab != 4 || OldTab == NewTab) return;
  ResetSupplierLabel();
  fgSupp_S.Rows = fgSupp_S.FixedRows();
}
