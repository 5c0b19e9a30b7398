// The add-material dialog, the confirm command in every mode, and the save
// transactions of one material.
#include "entry/line_rules.h"
#include "foundation/codes.h"
#include "foundation/dates.h"
#include "foundation/errors.h"
#include "foundation/globals.h"
#include "foundation/literals.h"
#include "foundation/messages.h"
#include "foundation/window_helpers.h"
#include "material/fdVUR.h"
#include "material/fmBVR380.h"
#include "platform/db.h"
#include "platform/err.h"
#include "platform/prompter.h"
#include "platform/system.h"
#include "platform/vb.h"
#include "preview/print_field.h"

namespace {

// A number typed into a box. A text the number test accepts is read whole,
// group separators included ("1,234" is 1234, not 1); any other text gives
// the number it starts with, or 0.
double boxNumber(const QString& text) {
  if (vb::IsNumeric(text) && IsNumberText(vb::Trim(text))) {
    bool ok = false;
    const double v = vb::CDbl(text, &ok);
    if (ok) return v;
  }
  return vb::Val(text);
}

// An amount: rounded to two decimals on the decimal value.
double boxAmount(const QString& text) { return vb::Val(vb::Format(QVariant(text), QStringLiteral("#0.00"))); }

void rollBack(db::Connection* conn) {
  if (conn && conn->InTransaction()) conn->RollbackTrans();
}

// The main connection with the save's transaction begun; null (reported)
// when it cannot be begun.
db::Connection* beginSave(const char* procName) {
  db::Connection* conn = MainConn();
  if (conn && conn->BeginTrans()) return conn;
  ErrReport(QString::fromLatin1(procName));
  return nullptr;
}

// Ends the save's transaction: committed when the write went through, rolled
// back otherwise. True once committed.
bool endSave(db::Connection* conn, bool written, const char* procName) {
  bool committed = false;
  if (written) {
    committed = conn->CommitTrans();
    if (!committed) ErrReport(QString::fromLatin1(procName));
  }
  if (!committed) rollBack(conn);
  return committed;
}

}  // namespace

void fmBVR380::ShowVUR(const QVariant& pvVURNo) {
  mbDialog = true;
  // Touching the first box loads the window; its set-up sees the dialog flag.
  txtVURNo.TabStop = false;
  if (!IsLoaded()) {
    vb::Err().Raise(400, QStringLiteral("物料視窗無法開啟"));
    ErrReport(QStringLiteral("fmBVR380_ShowVUR"));
    return;
  }
  cmdFixBuyPrice.Visible = false;
  ClearInputs(*this);
  ColorEditCtrls(*this);
  mvMode = QStringLiteral("ADDNEWMODE");
  const QString caption = LocalMsg(mvMode);
  lblMode.Caption = caption.isEmpty() ? mvMode : caption;
  elaMsg.Caption = QString();
  setCommands(false, false, true);
  txtVURNo.Text = vb::Text(pvVURNo);
  tabPage.TabEnabled(1) = false;
  Show(vbModal);
}

void fmBVR380::setResults() {
  gvVURNo = txtVURNo.Text();
  gvVURName = txtVURName.Text();
  gvUnit = txtUnit.Text();
  gvVURDscp = txtVURDscp.Text();
  gvLType = txtLType.Text();
  gvVURFlag = txtVURFlag.Text();
  gvUqty = boxNumber(txtUQty.Text);
  gvVURNo_S = txtVURNo_S.Text();
  gvInTax = txtInTAX.Text();
  gvMinBuy = boxNumber(txtMinBuy.Text);
}

void fmBVR380::cmdExec_Click() {
  elaMsg.Caption = QString();
  MousePointer = vbHourglass;
  cmdExec.Enabled = false;
  mbNumberRefused = false;
  if (mbDialog) {
    if (ExecAddNew()) {
      setResults();
    } else if (mbNumberRefused) {
      // The box keeps its text and the focus: the user corrects and confirms again.
      cmdExec.Enabled = true;
      MousePointer = vbDefault;
      return;
    } else {
      G.gvMsg = LocalMsg(QStringLiteral("ErrorIO"));
      MsgBox(G.gvMsg, vbCritical, sys::AppTitle());
      clearResults();
    }
    Hide();
  } else if (mvMode == u"ADDNEWMODE") {
    if (ExecAddNew()) {
      RefreshFGListRow();
      SetBrowseMode();
    } else {
      if (!mbNumberRefused) elaMsg.Caption = LocalMsg(QStringLiteral("ErrorIO"));
      cmdExec.Enabled = true;
    }
  } else if (mvMode == u"UPDATEMODE") {
    if (ExecUpdate()) {
      elaMsg.Caption = LocalMsg(QStringLiteral("UPDATED"));
      RefreshFGListRow();
      ExecLockRelease();
      SetBrowseMode();
    } else {
      ExecLockRelease();
      if (!mbNumberRefused) elaMsg.Caption = LocalMsg(QStringLiteral("ErrorIO"));
      cmdExec.Enabled = true;
    }
  } else if (mvMode == u"PRINTCFGMODE") {
    ListPrintDone(PrintReport(fgList, std::nullopt, std::nullopt, 10));
  } else {
    cmdExec.Enabled = true;
  }
  MousePointer = vbDefault;
}

bool fmBVR380::ExecAddNew() {
  if (!DataCheck()) return false;
  udtVUR rec;
  FG2UDT(rec);
  // Checked and handed back as it is stored, so the caller's line names a
  // material that exists.
  rec.VURNo = VURStoredText(rec.VURNo);
  db::Connection* conn = beginSave("ExecAddNew");
  if (!conn) return false;
  // Looked up inside the save's transaction; only a unique key on the table
  // keeps two workstations from adding the same number at the same moment.
  auto rs = conn->Execute(QStringLiteral("Select RNo From VUR Where VURNo = ") + QuotStr(rec.VURNo));
  if (!rs) {
    ErrReport(QStringLiteral("ExecAddNew"));
    rollBack(conn);
    return false;
  }
  if (rs->State() == db::adStateOpen && !rs->EOF()) {
    rollBack(conn);
    G.gvMsg = QStringLiteral("物料編號 [") + vb::Text(rec.VURNo) + QStringLiteral("] 已經存在,不可重複新增");
    MsgBox(G.gvMsg, vbCritical, sys::AppTitle());
    return false;
  }
  const bool written = ADD_VUR(rec, *conn);
  if (written) {
    txtRNo.Text = vb::Text(rec.RNo);
    txtVURNo.Text = vb::Text(rec.VURNo);
  }
  return endSave(conn, written, "ExecAddNew");
}

bool fmBVR380::ExecUpdate() {
  if (!DataCheck()) return false;
  udtVUR rec;
  FG2UDT(rec);
  db::Connection* conn = beginSave("ExecUpdate");
  if (!conn) return false;
  return endSave(conn, UPD_VUR(rec, *conn), "ExecUpdate");
}

bool fmBVR380::ExecDelete(bool withQuotations, bool withStores) {
  const QString rno = txtRNo.Text;
  if (rno.isEmpty()) return false;
  db::Connection* conn = beginSave("ExecDelete");
  if (!conn) return false;
  const QString number = txtVURNo.Text;
  bool deleted = !withQuotations || DelByKey("SUPP_PO", "VURNo", number);
  deleted = deleted && (!withStores || DelByKey("VURSTORE", "VURNo", number));
  return endSave(conn, deleted && DelByRNo("VUR", vb::Val(rno)), "ExecDelete");
}

std::vector<TextBox*> fmBVR380::numberBoxes() {
  return {&txtPurPriceB, &txtPurPriceE, &txtPurQtyB, &txtPurQtyE, &txtMinBuy, &txtUQty, &txtPriceRate};
}

bool fmBVR380::DataCheck() {
  elaMsg.Caption = QString();
  if (vb::Trim(txtVURNo.Text).isEmpty()) {
    G.gvMsg = QStringLiteral("需輸入物料代號");
    MsgBox(G.gvMsg, vbCritical, sys::AppTitle());
    focusBox(txtVURNo);
    return false;
  }
  // F2 saves without leaving the box, so the leave checks are run again here.
  for (TextBox* box : numberBoxes()) {
    bool refused = false;
    NumberBox_Validate(*box, refused);
    if (refused) {
      mbNumberRefused = true;
      focusBox(*box);
      SelectText(*box);
      return false;
    }
  }
  return true;
}

void fmBVR380::FG2UDT(udtVUR& rec) {
  auto text = [](TextBox& box) { return QVariant(vb::Trim(box.Text)); };
  auto number = [](TextBox& box) { return QVariant(boxNumber(box.Text)); };
  auto amount = [](TextBox& box) { return QVariant(boxAmount(box.Text)); };
  auto date = [](TextBox& box) { return QVariant(DBDateSave(box.Text)); };
  rec.RNo = number(txtRNo);
  rec.VURNo = text(txtVURNo);
  rec.VURNo_S = text(txtVURNo_S);
  rec.LTYPE = text(txtLType);
  rec.VURName = text(txtVURName);
  rec.VURDscp = text(txtVURDscp);
  rec.LastQty = number(txtLastQty);
  rec.LastAmt = amount(txtLastAmt);
  rec.InQty = number(txtInQty);
  rec.InAmt = amount(txtInAmt);
  rec.OUTQty = number(txtOutQty);
  rec.OutAmt = amount(txtOutAmt);
  rec.VURQty = number(txtVURQty);
  rec.Qty1 = number(txtQty1);
  rec.Qty2 = number(txtQty2);
  rec.Qty3 = number(txtQty3);
  rec.Qty4 = number(txtQty4);
  rec.Qty5 = number(txtQty5);
  rec.Qty6 = number(txtQty6);
  rec.Qty7 = number(txtQty7);
  rec.Qty8 = number(txtQty8);
  rec.Qty9 = number(txtQty9);
  rec.Qty10 = number(txtQty10);
  rec.SafeQty = number(txtSafeQty);
  rec.AvgPrice = amount(txtAvgPrice);
  rec.SalePrice = amount(txtSalePrice);
  rec.PriceRate = number(txtPriceRate);
  rec.BuyPrice = amount(txtBuyPrice);
  rec.BuyDate = date(txtBuyDate);
  rec.BuySuppNo = text(txtBuySuppNo);
  rec.VURFlag = text(txtVURFlag);
  rec.Unit = text(txtUnit);
  rec.UUnit = text(txtUUnit);
  rec.SUnit = text(txtSUnit);
  rec.DUnit = text(txtDUnit);
  rec.DSpec = text(txtDSpec);
  rec.UQty = number(txtUQty);
  rec.PurPriceB = amount(txtPurPriceB);
  rec.PurPriceE = amount(txtPurPriceE);
  rec.PurQtyB = number(txtPurQtyB);
  rec.PurQtyE = number(txtPurQtyE);
  rec.ImageFile = text(txtImageFile);
  rec.Remark = text(txtRemark);
  rec.UserID = text(txtUserID);
  rec.UpdUserID = text(txtUpdUserID);
  rec.FileDate = date(txtFileDate);
  rec.UpdDate = date(txtUpdDate);
  rec.MinBuy = number(txtMinBuy);
  rec.InTax = text(txtInTAX);
  rec.StoreID = text(txtStoreID);
}
