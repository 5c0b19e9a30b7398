// The material window's load and set-up, its five modes, cancel, exit and
// close, the keys the window handles itself and the renumbering page prefill.
#include "foundation/codes.h"
#include "foundation/dates.h"
#include "foundation/dialect.h"
#include "foundation/errors.h"
#include "foundation/files.h"
#include "foundation/globals.h"
#include "foundation/literals.h"
#include "foundation/messages.h"
#include "foundation/startup.h"
#include "foundation/window_helpers.h"
#include "material/fmBVR380.h"
#include "platform/clock.h"
#include "platform/db.h"
#include "platform/err.h"
#include "platform/prompter.h"
#include "platform/settings.h"
#include "platform/system.h"
#include "platform/vb.h"

namespace {

// The field handlers compare mvMode with these same words as literals, and setModeCaption passes
// them to LocalMsg, so a change of spelling here must be made there too.
const QString kINITMODE = QStringLiteral("INITMODE");
const QString kBROWSEMODE = QStringLiteral("BROWSEMODE");
const QString kADDNEWMODE = QStringLiteral("ADDNEWMODE");
const QString kUPDATEMODE = QStringLiteral("UPDATEMODE");
const QString kPRINTCFGMODE = QStringLiteral("PRINTCFGMODE");
// The one user who may change a material's number, in update mode and on the
// renumbering page.
const QString kAdminUser = QStringLiteral("QMSA");

QString versionText() {
  return QString::number(sys::AppMajor()) + u'.' + QString::number(sys::AppMinor()) + u'.' +
         QString::number(sys::AppRevision());
}

// A work parameter upper-cased; "" when missing or empty.
QString upperParam(const QString& id) {
  QString value;
  // A failed lookup counts as an empty parameter, so whatever the call left in value is dropped.
  if (!getParamValue(id, value)) value.clear();
  return vb::UCase(value);
}

}  // namespace

void fmBVR380::Form_Load() {
  const QString exe = sys::ExeFilePath();
  if (FileExists(exe)) lblHead(0).ToolTipText = QStringLiteral("檔案日期:") + vb::CStr(sys::ExeFileDateTime());
  lblHead(1).ToolTipText = QStringLiteral("V") + versionText();
  lblHead(2).Caption = DBDateDisp(vb::Date());
  lblStatus.Caption = G.gsUserID;
  lblStatus.ToolTipText = G.gConn ? vb::Text(G.gConn->Properties(QStringLiteral("Data Source"))) : QString();
  elaMsg.Caption = QStringLiteral("V.") + versionText();
  lblMode.Caption = QString();
  // Sends keystrokes to the form ahead of the focused box; Form_KeyDown needs this for F2, F4 and
  // Esc.
  KeyPreview = true;
  DoEvents();
  InitForm();
}

void fmBVR380::InitForm() {
  QString store = upperParam(QStringLiteral("VURStore"));
  if (store.isEmpty()) store = QStringLiteral("N");
  // One of the two buttons shows at a time: "Y" brings up cmdVURMatList, while "N", an empty
  // parameter or any other value brings up cmdGeVURMatList.
  cmdVURMatList.Visible = store == u"Y";
  cmdGeVURMatList.Visible = store != u"Y";

  const QString section = sys::ExeName();
  // Settings are kept under the program's file name, so a renamed program reads its own set. The
  // test is for a capital "Y"; unlike the work parameters, the value is not upper-cased first.
  auto option = [&](CheckBox& box, const char* key) {
    const bool on = GetSetting(QStringLiteral("VUR"), section, QString::fromLatin1(key), QStringLiteral("N")) == u"Y";
    box.Value = on ? vbChecked : vbUnchecked;
  };
  option(checkNoPrice, "checkNoPrice");
  // The stored keys are spelled differently from the boxes (chk, not check), so renaming a box
  // must leave its key alone.
  option(checkMatPriceBySupp_PO, "chkMatPriceBySupp_PO");
  option(checkBuySuppNo, "chkBuySuppNO");

  mvUpdNoPrice = upperParam(QStringLiteral("UpdNoPrice"));
  gvCustApp = upperParam(QStringLiteral("CustApp"));
  mvFixedPrice = upperParam(QStringLiteral("FixedPrice"));

  // Must stay without a Where or Order By: RefreshFGListRow appends its own " Where RNo = " to
  // this text.
  mvListSQL = ListSQL();
  fgList.FormatString = ListHeader();
  // Hidden but still filled: DataDisp copies it to txtRNo, by which RefreshFGListRow finds the row
  // to reload.
  fgList.ColHidden(vlRNo) = true;
  fgList.ColAlignment(vlVURNo_S) = flexAlignLeftCenter;

  // The dialog stays hidden until ShowVUR shows it, and enters no mode here.
  if (!mbDialog) SetInitMode();

  // Kept as given: the folder names of this file system are case-sensitive.
  QString path;
  if (!getParamValue(QStringLiteral("ImageFilePath"), path)) path.clear();
  // PictureFolder puts the program folder in front and the file name is appended directly, so the
  // path has to end in a separator. Where PATHSEP is "/", the default becomes "../DAT/".
  if (path.isEmpty()) path = QStringLiteral("..\\DAT\\");
  mvImageFilePath = QString(path).replace(u'\\', QString::fromLatin1(PATHSEP));

  UpdateDB();
  tabPage.CurrTab = 0;
  TextDir.Text = GetSetting(QStringLiteral("VELT"), QStringLiteral("POS"), QStringLiteral("Path"), QString());
  WindowState = vbMaximized;
}

// Adds the columns an older VUR table lacks. ListSQL names all three, so the list query would fail
// without them.
void fmBVR380::UpdateDB() {
  struct Added {
    const char* probe;
    const char* column;
    ColumnKind kind;
    int size;
  };
  const Added added[] = {
      {"select InTax from VUR where 1 <> 1 ", "InTAX", ColumnKind::Text, 10},
      {"select MinBuy from VUR where 1 <> 1 ", "MinBuy", ColumnKind::Money, 0},
      {"select StoreID from VUR where 1 <> 1 ", "StoreID", ColumnKind::Text, 20},
  };
  db::Connection* conn = MainConn();
  if (!conn) {
    vb::Err().Clear();
    return;
  }
  for (const Added& a : added) {
    const QString column = QString::fromLatin1(a.column);
    vb::Err().Clear();
    G.gvSQL = QString::fromLatin1(a.probe);
    // The probe's condition is never true, so it fetches no rows and tests whether the statement
    // runs at all. Any failure is taken as a missing column. The error is cleared afterwards so
    // that this expected failure does not linger for a later check.
    const bool present = conn->ExecuteGuarded(G.gvSQL);
    vb::Err().Clear();
    if (present) continue;
    const bool ok = conn->ExecuteGuarded(SqlAddColumn(QStringLiteral("VUR"), column, a.kind, a.size));
    vb::Err().Clear();
    // A failed addition is logged and the loop goes on to the next column; the window still opens.
    WriteLog((ok ? QStringLiteral("更新VUR-新增欄位:(") : QStringLiteral("更新VUR-新增欄位失敗:(")) + column + u')');
  }
}

// ---- Modes ----------------------------------------------------------------

void fmBVR380::setModeCaption(const QString& mode) {
  elaMsg.Caption = QString();
  // Stored before the rest of a mode's set-up, because EnableEdit reads mvMode to tell adding from
  // updating.
  mvMode = mode;
  const QString caption = LocalMsg(mode);
  lblMode.Caption = caption.isEmpty() ? mode : caption;
}

// The modes use three patterns: init passes true, false, false; browse true, true, false; adding,
// updating and the print choice false, false, true. The states of cmdExec and cmdCancel also
// decide whether F2, F4 and Esc act in Form_KeyDown.
void fmBVR380::setCommands(bool addAndQuery, bool browse, bool confirm) {
  cmdAddnew.Enabled = addAndQuery;
  cmdQuery.Enabled = addAndQuery;
  for (CommandButton* b :
       {&cmdUpdate, &cmdDelete, &cmdPrint, &cmdBrowse, &cmdFirst, &cmdPrevious, &cmdNext, &cmdLast})
    b->Enabled = browse;
  cmdExec.Enabled = confirm;
  cmdCancel.Enabled = confirm;
}

void fmBVR380::SetInitMode() {
  setModeCaption(kINITMODE);
  // The window must be visible before cmdAddnew can take the focus at the end.
  Show();
  ClearInputs(*this);
  ColorBrowseCtrls(*this);
  setCommands(true, false, false);
  // Leaves just the header rows; cmdCancel_Click uses the same count to recognise an empty list.
  fgList.Rows = fgList.FixedRows();
  EnableEdit(false);
  elaMsg.Caption = QString();
  cmdAddnew.SetFocus();
}

void fmBVR380::SetBrowseMode() {
  setModeCaption(kBROWSEMODE);
  ColorBrowseCtrls(*this);
  setCommands(true, true, false);
  // Enables the list again, which has to happen before it is given the focus below.
  EnableEdit(false);
  tabPage.CurrTab = 1;
  elaMsg.Caption = QString();
  fgList.SetFocus();
}

void fmBVR380::SetADDNEWMODE() {
  setModeCaption(kADDNEWMODE);
  ClearInputs(*this);
  ColorEditCtrls(*this);
  setCommands(false, false, true);
  // Comes after ClearInputs, since it writes the user into txtUserID; the default tax kind below
  // follows the clearing for the same reason.
  EnableEdit(true);
  if (mvFixedPrice == u"Y") txtInTAX.Text = QStringLiteral("應稅");
  elaMsg.Caption = QString();
}

void fmBVR380::SetUpdateMode() {
  setModeCaption(kUPDATEMODE);
  ColorEditCtrls(*this);
  setCommands(false, false, true);
  // Runs after ColorEditCtrls so that the locked look of txtVURNo is the last one applied. The
  // boxes are not cleared in this mode: they hold the row being changed.
  EnableEdit(true);
  elaMsg.Caption = QString();
}

QString fmBVR380::SnapshotFile() {
  return sys::AppPath() + QString::fromLatin1(PATHSEP) + QStringLiteral("Fg") + sys::ExeName() +
         QStringLiteral(".Ptmp");
}

void fmBVR380::SetPrintCfgMode() {
  setModeCaption(kPRINTCFGMODE);
  // Saved before the user can rearrange anything, as cmdCancel_Click loads this file to undo the
  // choice.
  if (!fgList.SaveGrid(SnapshotFile())) {
    // The choice still works; only its cancel cannot put the list back.
    vb::Err().Raise(75, QStringLiteral("檔案無法寫入: ") + SnapshotFile());
    // 75 is Visual Basic's path/file access error, raised by hand so that ErrReport has an error
    // to show.
    ErrReport(QStringLiteral("SetPrintCfgMode"));
  }
  fgList.ExplorerBar = flexExSort;
  setCommands(false, false, true);
  EnableEdit(false);
  elaMsg.Caption = QString();
  cmdExec.SetFocus();
}

void fmBVR380::EnableEdit(bool flag) {
  elaMsg.Caption = QString();
  if (!flag) {
    fgList.Enabled = true;
    fgList.SelectionMode = flexSelectionListBox;
    return;
  }
  // With the list disabled the user cannot move to another row during an edit, which would part
  // the boxes from the row they belong to.
  fgList.Enabled = false;
  tabPage.CurrTab = 0;
  if (mvMode == kADDNEWMODE) {
    txtUserID.Text = G.gsUserID;
    txtVURNo.SetFocus();
    return;
  }
  txtUpdUserID.Text = G.gsUserID;
  // Everyone but the administrator starts one box further on, because the number itself is locked.
  if (!MayChangeNumber()) {
    txtVURNo.Locked = true;
    txtVURNo.BackColor = kLockedBackColor;
    txtVURNo_S.SetFocus();
  } else {
    txtVURNo.SetFocus();
  }
}

bool fmBVR380::MayChangeNumber() { return G.gsUserID == kAdminUser; }

bool fmBVR380::ExecLockEdit() { return true; }

void fmBVR380::ExecLockRelease() {}

// ---- Commands -------------------------------------------------------------

void fmBVR380::cmdAddnew_Click() {
  elaMsg.Caption = QString();
  SetADDNEWMODE();
}

void fmBVR380::cmdUpdate_Click() {
  elaMsg.Caption = QString();
  if (!ExecLockEdit()) return;
  SetUpdateMode();
  tabPage.CurrTab = 0;
}

// Run on both ways out of the dialog, cancel and exit, so that no values from an earlier choice
// remain in the result fields.
void fmBVR380::clearResults() {
  for (QVariant* text : {&gvVURNo, &gvVURName, &gvUnit, &gvLType, &gvVURFlag, &gvVURDscp, &gvVURNo_S, &gvInTax})
    *text = QString();
  gvUqty = 0;
  gvMinBuy = 0;
}

void fmBVR380::cmdCancel_Click() {
  elaMsg.Caption = QString();
  // Tested before the mode: a dialog is hidden whatever mode it is in, and its list and boxes are
  // not restored.
  if (mbDialog) {
    clearResults();
    Hide();
    return;
  }
  if (mvMode == kADDNEWMODE) {
    // An add begun on an empty list has no row to go back to. With one header row, Rows of 1
    // returns to init mode, while Rows of 5 redisplays the current row.
    if (fgList.Rows() <= fgList.FixedRows()) {
      SetInitMode();
      return;
    }
    DataDisp();
    SetBrowseMode();
  } else if (mvMode == kUPDATEMODE) {
    // Reads the row again from the list, which overwrites whatever was typed in the boxes.
    DataDisp();
    ExecLockRelease();
    SetBrowseMode();
  } else if (mvMode == kPRINTCFGMODE) {
    fgList.LoadGrid(SnapshotFile());
    fgList.ExplorerBar = flexExSort;
    SetBrowseMode();
    G.gbPrintFieldMode = false;
  }
}

void fmBVR380::cmdExit_Click() {
  elaMsg.Caption = QString();
  if (mbDialog) {
    clearResults();
    Hide();
    return;
  }
  if (MsgBox(QStringLiteral("確定要離開嗎?"), vbInformation + vbYesNo, sys::AppTitle()) == vbYes) EndProgram();
}

void fmBVR380::Form_QueryUnload(int& Cancel, int UnloadMode) {
  (void)UnloadMode;
  elaMsg.Caption = QString();
  // The close box behaves as the exit button, question included; after a No the window simply
  // stays open.
  cmdExit_Click();
  // Never unloaded by its close box: hidden as the dialog, or the program ends.
  Cancel = 1;
}

void fmBVR380::Form_KeyDown(int& KeyCode, int Shift) {
  (void)Shift;
  ListKeyDown(KeyCode);
  switch (KeyCode) {
    case vbKeyF4:
      // The key calls the handler directly, so the button's state has to be checked here.
      if (cmdCancel.Enabled) cmdCancel_Click();
      break;
    case vbKeyF2:
      if (cmdExec.Enabled) cmdExec_Click();
      break;
    case vbKeyEscape:
      // Opened from a line, the window is a dialog: Esc leaves it as its cancel does.
      if (mbDialog && cmdCancel.Enabled) {
        // Swallowed before the window hides, so the focused control does not act on Esc as well.
        KeyCode = 0;
        cmdCancel_Click();
      }
      break;
    default:
      break;
  }
}

void fmBVR380::tabPage_Switch(int OldTab, int NewTab, int& Cancel) {
  (void)OldTab;
  (void)Cancel;
  if (NewTab != 2) return;
  // Only the administrator renumbers, and never from the add-material dialog,
  // whose number is not saved yet: for anyone else the boxes stay shut and
  // nothing is looked up.
  const bool renumbering = MayChangeNumber() && !mbDialog;
  for (Control* c : std::initializer_list<Control*>{&textVURNo_Old, &textVURNo_New, &cmdUpdCheck})
    c->Enabled = renumbering;
  if (!renumbering) {
    for (TextBox* box : {&textVURNo_Old, &textVURNo_New}) box->BackColor = kLockedBackColor;
    return;
  }
  const QString number = txtVURNo.Text;
  textVURNo_Old.Text = number;
  QString name;
  if (!number.isEmpty()) {
    vb::Err().Clear();
    db::Connection* conn = MainConn();
    auto rs = conn ? conn->Execute(QStringLiteral("Select VurName From VUR ") + QStringLiteral(" Where VURNo = ") +
                                   QuotStr(number))
                   : nullptr;
    if (!rs) {
      ErrReport(QStringLiteral("tabPage_Switch"));
    } else if (rs->State() == db::adStateOpen && !rs->EOF()) {
      name = vb::Text(rs->Fields(0).Value());
    }
  }
  // Written even when nothing was found, so the name of the previous material does not stay beside
  // a new number.
  txtVURName_Old.Text = name;
}

void fmBVR380::elaMsg_Click() { elaMsg.Caption = QString(); }
