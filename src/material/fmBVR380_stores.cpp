// The store assignment of the list page, which marks materials for the POS
// of one store or of every store, and the settings of the POS lists: the
// three option boxes and the export folder, kept in the settings store.
#include <cmath>

#include "dialogs/frmCombo.h"
#include "export/comdlg.h"
#include "foundation/codes.h"
#include "foundation/errors.h"
#include "foundation/files.h"
#include "foundation/globals.h"
#include "foundation/literals.h"
#include "foundation/window_helpers.h"
#include "material/fmBVR380.h"
#include "platform/db.h"
#include "platform/err.h"
#include "platform/settings.h"
#include "platform/system.h"
#include "platform/vb.h"

namespace {

const QString kFolderApp = QStringLiteral("VELT");
const QString kFolderSection = QStringLiteral("POS");
const QString kFolderKey = QStringLiteral("Path");

}  // namespace

void fmBVR380::bindStoreAssignment() {
  BVR_ON(cmdToStore, Click);
  BVR_ON(cmdClearSetting, Click);
  BVR_ON(checkNoPrice, Click);
  BVR_ON(checkMatPriceBySupp_PO, Click);
  BVR_ON(checkBuySuppNo, Click);
  BVR_ON(TextDir, DblClick);
  BVR_ON(TextDir, Validate);
}

// ---- Store assignment -------------------------------------------------------

void fmBVR380::cmdToStore_Click() {
  if (!HasRecords()) return;
  QString store;
  if (checkAllStore.Value() != vbChecked &&
      !DefaultInstance<frmCombo>().PickItem(QStringLiteral("Select distinct remark from corp ") +
                                                QStringLiteral(" where remark <> '' ") +
                                                QStringLiteral(" order by remark "),
                                            store))
    return;
  MarkListRows(QStringLiteral("POS"), store, QStringLiteral("fmBVR380_cmdToStore_Click"));
}

void fmBVR380::cmdClearSetting_Click() {
  if (!HasRecords()) return;
  MarkListRows(QStringLiteral("Y"), QString(), QStringLiteral("fmBVR380_cmdClearSetting_Click"));
}

void fmBVR380::MarkListRows(const QString& dspec, const QString& store, const QString& procName) {
  BusyWindow busy(*this);
  vb::Err().Clear();
  const QString assignment = QStringLiteral("Update vur set dspec = ") + QuotStr(dspec) +
                             QStringLiteral(" , STOREID = ") + QuotStr(store) + QStringLiteral(" , upddate = ") +
                             G.gsNowExpr + QStringLiteral(" where rno = ");
  db::Connection* conn = MainConn();
  if (vb::Err().Number != 0 || !conn) return ErrReport(procName);
  // The code as the literal stores it, so the window shows what the table holds.
  const QString stored = vb::Trim(store);
  const double shown = vb::Val(txtRNo.Text());
  const bool allRows = checkAllVUR.Value() == vbChecked;
  // One statement a row, each complete by itself: the rows done before a
  // failure stay done.
  for (int r = fgList.FixedRows(); r < fgList.Rows(); ++r) {
    if (!allRows && !fgList.IsSelected(r)) continue;
    const double rno = vb::Val(fgList.TextMatrix(r, vlRNo));
    // No stored record behind the row.
    if (rno < 1 || rno != std::floor(rno)) continue;
    long long changed = 0;
    if (!conn->Execute(assignment + QString::number(qint64(rno)), changed)) return ErrReport(procName);
    if (changed > 0) {
      if (rno == shown) {
        txtDSpec.Text = dspec;
        txtStoreID.Text = stored;
      }
      fgList.TextMatrix(r, vlDSpec) = dspec;
      fgList.TextMatrix(r, vlStoreID) = stored;
    }
    DoEvents();
  }
  fgList.Row = fgList.FixedRows();
}

// ---- The POS list settings --------------------------------------------------

void fmBVR380::SaveOption(CheckBox& box, const QString& key) {
  const QString value = box.Value() == vbChecked ? QStringLiteral("Y") : QStringLiteral("N");
  if (!SaveSetting(QStringLiteral("VUR"), sys::ExeName(), key, value))
    ErrReport(QStringLiteral("fmBVR380_") + box.Name() + QStringLiteral("_Click"));
}

void fmBVR380::checkNoPrice_Click() { SaveOption(checkNoPrice, QStringLiteral("checkNoPrice")); }

void fmBVR380::checkMatPriceBySupp_PO_Click() {
  SaveOption(checkMatPriceBySupp_PO, QStringLiteral("chkMatPriceBySupp_PO"));
}

void fmBVR380::checkBuySuppNo_Click() { SaveOption(checkBuySuppNo, QStringLiteral("chkBuySuppNO")); }

void fmBVR380::TextDir_DblClick() {
  glDlgOwner = this;
  gsBrowseTitle = QStringLiteral("選擇目錄");
  gbBrowseDirOnly = true;
  // A cancelled dialog empties the folder too.
  TextDir.Text = BrowseFolder();
  if (!SaveSetting(kFolderApp, kFolderSection, kFolderKey, TextDir.Text))
    ErrReport(QStringLiteral("fmBVR380_TextDir_DblClick"));
}

void fmBVR380::TextDir_Validate(bool& Cancel) {
  const QString folder = vb::Trim(TextDir.Text);
  if (folder.isEmpty()) return;
  if (!DirExists(folder)) {
    DispElaMsg(elaMsg, QStringLiteral("所指定的目錄不存在"));
    SelectText(TextDir);
    Cancel = true;
    return;
  }
  TextDir.Text = folder;
  if (!SaveSetting(kFolderApp, kFolderSection, kFolderKey, folder)) ErrReport(QStringLiteral("fmBVR380_TextDir_Validate"));
}
