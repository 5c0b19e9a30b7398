// The receiving window's five modes, the switch between editing and browsing,
// the cancel command and the print buttons' visibility.
#include "receiving/fmBVR640.h"

#include "foundation/dates.h"
#include "foundation/dialect.h"
#include "foundation/errors.h"
#include "foundation/files.h"
#include "foundation/globals.h"
#include "foundation/literals.h"
#include "foundation/lookups.h"
#include "foundation/messages.h"
#include "foundation/window_helpers.h"
#include "platform/clock.h"
#include "platform/db.h"
#include "platform/err.h"
#include "platform/settings.h"
#include "platform/system.h"
#include "platform/vb.h"

namespace {

// A focus step whose failure (a window that cannot take the focus yet) is
// nobody's concern.
void focusQuietly(Control& c) {
  const vb::ErrObject saved = vb::Err();
  c.SetFocus();
  vb::Err() = saved;
}

}  // namespace

QString fmBVR640::ListSnapshotFile() {
  return sys::AppPath() + QString::fromLatin1(PATHSEP) + QStringLiteral("Fg") + sys::ExeName() +
         QStringLiteral(".Ptmp");
}

void fmBVR640::SetModeName(const char* mode) {
  mvMode = QString::fromLatin1(mode);
  lblMode.Caption = LocalMsg(mvMode);
  elaMsg.Caption = QString();
}

// The toolbar of a mode: the browse commands and moves, add and query, confirm and cancel.
void fmBVR640::EnableToolbar(bool browseButtons, bool addQuery, bool execCancel) {
  cmdAddnew.Enabled = addQuery;
  cmdQuery.Enabled = addQuery;
  for (CommandButton* b : {&cmdUpdate, &cmdDelete, &cmdPrint, &cmdBrowse, &cmdFirst, &cmdPrevious, &cmdNext, &cmdLast})
    b->Enabled = browseButtons;
  cmdExec.Enabled = execCancel;
  cmdCancel.Enabled = execCancel;
  // A document that could not be shown is neither changed nor deleted.
  if (mbDisplayFailed) {
    cmdUpdate.Enabled = false;
    cmdDelete.Enabled = false;
  }
}

void fmBVR640::SetInitMode() {
  Show();
  ClearInputs(*this);
  ColorBrowseCtrls(*this);
  SetModeName("INITMODE");
  EnableToolbar(false, true, false);
  EnableEdit(false);
  fgItem.Rows = fgItem.FixedRows();
  focusQuietly(cmdAddnew);
}

void fmBVR640::SetBrowseMode() {
  elaMsg.Caption = QString();
  ColorBrowseCtrls(*this);
  SetModeName("BROWSEMODE");
  EnableToolbar(true, true, false);
  EnableEdit(false);
  tabPage.CurrTab = 1;
  if (!fgList.SetFocus()) ErrReport(QStringLiteral("SetBrowseMode"));
}

void fmBVR640::SetADDNEWMODE() {
  ClearInputs(*this);
  // A new document's receiving date is always typed; the lock an update of a
  // transferred document set is that document's.
  txtSInDate.TabStop = true;
  ColorEditCtrls(*this);
  SetModeName("ADDNEWMODE");
  EnableToolbar(false, false, true);
  EnableEdit(true);
}

void fmBVR640::SetUpdateMode() {
  elaMsg.Caption = QString();
  ColorEditCtrls(*this);
  SetModeName("UPDATEMODE");
  EnableToolbar(false, false, true);
  EnableEdit(true);
}

void fmBVR640::SetPrintCfgMode() {
  elaMsg.Caption = QString();
  SetModeName("PRINTCFGMODE");
  if (!fgList.SaveGrid(ListSnapshotFile(), flexFileAll)) {
    vb::Err().Raise(75, QStringLiteral("Path/File access error: ") + ListSnapshotFile());
    ErrReport(QStringLiteral("SetPrintCfgMode"));
    // Without the snapshot no column choice could be undone: back to browsing.
    SetBrowseMode();
    return;
  }
  // Columns are picked by their captions.
  fgList.SelectionMode = flexSelectionByColumn;
  fgList.ExplorerBar = flexExSort;
  EnableToolbar(false, false, true);
  EnableEdit(false);
  focusQuietly(cmdExec);
}

void fmBVR640::EnableEdit(bool enable) {
  elaMsg.Caption = QString();
  mvImportSPODate.clear();
  mvImportDeptNo.clear();
  mvImportSuppNo.clear();
  for (TextBox* t : {&txtSpoDate, &txtDeptNo, &txtSuppNo}) t->Tag = QString();
  mvDefDeptNo = GetSetting(QStringLiteral("VUR"), QStringLiteral("A1"), QStringLiteral("DEFDEPTNO"), QString(""));
  if ((mvMode == u"INITMODE" || mvMode == u"ADDNEWMODE") && G.gsUserID != u"QMLOR" && !mvDefDeptNo.isEmpty())
    txtDeptNo.Text = mvDefDeptNo;
  if (!txtDeptNo.Text().isEmpty()) {
    QString name;
    if (GetDeptName(txtDeptNo.Text, name)) txtDeptName.Text = name;
  }

  // The line and picker buttons follow the edit state; the quotation picker
  // too, so that it never writes into a locked document.
  CommandButton* pickers[] = {&cmdVurF1, &cmdVurF2, &cmdVURF3, &cmdVURF4, &cmdVURF5, &cmdVURF6, &cmdAddSIN_PO};
  if (enable) {
    tabPage.CurrTab = 0;
    fgList.Enabled = false;
    cmdAddItem.Enabled = true;
    cmdDelItem.Enabled = true;
    fgItem.Editable = flexEDKbdMouse;
    if (mvMode == u"ADDNEWMODE") {
      if (!mbCopying) fgItem.Rows = 1;
      txtSlipType.Text = QStringLiteral("1");
      QString dscp;
      if (GetSlipTypeDscp(QStringLiteral("1"), dscp)) txtSlipTypeName.Text = dscp;
      G.gvSlipType = txtSlipType.Text;
      fgSUPP.Visible = true;
      const QString today = DBDateDisp(QVariant(vb::Date()));
      if (mvVURLock == u"Y") {
        txtSpoDate.Text = today;
        txtSInDate.Text = today;
        txtDeptNo.Text = G.gvDefCompNo;
        QString name;
        auto rs = G.gConn ? G.gConn->Execute(QStringLiteral(" Select Distinct Compno, ") +
                                             SqlConcat({QStringLiteral("CompSName"), QStringLiteral("deptno")}) +
                                             QStringLiteral(" as DeptName From Corp ") +
                                             QStringLiteral(" Where CompNo = ") + QuotStr(G.gvDefCompNo))
                          : nullptr;
        if (!rs) {
          ErrReport(QStringLiteral("EnableEdit"));
          return;
        }
        if (!rs->EOF()) name = vb::Text(rs->Fields(QStringLiteral("DeptName")).Value());
        rs->Close();
        txtDeptName.Text = name;
      } else {
        txtSInDate.Text = today;
      }
    } else {
      fgSUPP.Visible = false;
    }
    for (CommandButton* b : pickers) b->Enabled = true;
    focusQuietly(txtSInDate);
  } else {
    DispButton(mvMode == u"INITMODE");
    fgList.Enabled = true;
    cmdAddItem.Enabled = false;
    cmdDelItem.Enabled = false;
    fgItem.Editable = flexEDNone;
    for (CommandButton* b : pickers) b->Enabled = false;
    fgSUPP.Visible = false;
  }
  fgItem.AutoSize(0, fgItem.Cols() - 1);
}

void fmBVR640::DispButton(bool pbNoDisplay) {
  if (pbNoDisplay) {
    for (CommandButton* b : {&cmdPrintI1, &cmdPrintI2, &cmdPrintI3, &cmdPrintQ, &cmdPrintQ2, &cmdPrintQ2B,
                             &cmdPrintQ2_ALL})
      b->Visible = false;
    return;
  }
  cmdPrintI3.Visible = mvFixedPrice == u"Y";
  auto shown = [](const char* key) {
    return GetSetting(QStringLiteral("EXE"), sys::ExeName(), QString::fromLatin1(key), QString("")) == u"Y";
  };
  const std::pair<CommandButton*, const char*> buttons[] = {
      {&cmdPrintI1, "ckPrintI1"}, {&cmdPrintI2, "ckPrintI2"}, {&cmdPrintI3, "ckPrintI3"},
      {&cmdPrintI7, "ckPrintI7"}, {&cmdPrintI8, "ckPrintI8"}, {&cmdPrintI5, "ckPrintI5"},
      {&cmdPrintI6, "ckPrintI6"}, {&cmdPrintID, "ckPrintD"},  {&cmdPrintQ, "ckPrintQ"}};
  for (const auto& [button, key] : buttons) button->Visible = shown(key);
  const bool q2 = shown("ckPrintQ2");
  for (CommandButton* b : {&cmdPrintQ2, &cmdPrintQ2B, &cmdPrintQ2_ALL}) b->Visible = q2;
}

bool fmBVR640::GetSlipTypeDscp(const QString& code, QString& dscp) {
  auto rs = G.gConn ? G.gConn->Execute(QStringLiteral(" Select Dscp From xxCode ") +
                                       QStringLiteral(" Where CodeType = 'SlipType'") + QStringLiteral("   And Code = ") +
                                       QuotStr(code) + QStringLiteral(" order by code "))
                    : nullptr;
  if (!rs) {
    if (!G.gConn) vb::Err().Raise(91, QStringLiteral("Object variable or With block variable not set"));
    ErrReport(QStringLiteral("fmBVR640_GetSlipTypeDscp"));
    return false;
  }
  const bool found = !rs->EOF();
  if (found) dscp = vb::Text(rs->Fields(QStringLiteral("Dscp")).Value());
  rs->Close();
  return found;
}

bool fmBVR640::ExecLockEdit() { return true; }

void fmBVR640::cmdCancel_Click() {
  elaMsg.Caption = QString();
  if (mvMode == u"ADDNEWMODE") {
    if (fgList.Rows() > 1) {
      DataDisp();
      SetBrowseMode();
    } else {
      SetInitMode();
    }
  } else if (mvMode == u"UPDATEMODE") {
    DataDisp();
    SetBrowseMode();
  } else if (mvMode == u"PRINTCFGMODE") {
    if (!fgList.LoadGrid(ListSnapshotFile(), flexFileAll)) {
      vb::Err().Raise(53, QStringLiteral("File not found: ") + ListSnapshotFile());
      ErrReport(QStringLiteral("cmdCancel_Click"));
      return;
    }
    BrowseAfterListPrint();
  }
}

// The list picks rows and sorts by its captions again once a list print is over.
void fmBVR640::BrowseAfterListPrint() {
  fgList.ExplorerBar = flexExSort;
  fgList.SelectionMode = flexSelectionByRow;
  SetBrowseMode();
  G.gbPrintFieldMode = false;
  // The current row may have moved meanwhile: the shown document is its own,
  // so that an update or delete acts on the row it refreshes or removes.
  if (fgList.Row() >= fgList.FixedRows() && fgList.Row() < fgList.Rows()) DataDisp();
}
