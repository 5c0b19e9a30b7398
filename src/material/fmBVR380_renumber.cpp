// The renumbering page: a material's number changed in the material table
// and in every table that carries it, with one audit row, all in one
// transaction; given the same number twice, the material's category copied
// into its receiving and issue lines. Only the administrator may do it.
#include "dialogs/frmMsg.h"
#include "foundation/codes.h"
#include "foundation/errors.h"
#include "foundation/gridbind.h"
#include "foundation/literals.h"
#include "foundation/window_helpers.h"
#include "material/fdVUR.h"
#include "material/fmBVR380.h"
#include "platform/db.h"
#include "platform/err.h"
#include "platform/prompter.h"
#include "platform/system.h"
#include "platform/vb.h"

namespace {

const QString kRenumberProc = QStringLiteral("fmBVR380_cmdUpdCheck_Click");

// The tables every database of the suite has; SIN and SOUT take the
// material's category with the new number. VUR comes first: the material's
// row is locked before its lines are touched, as a receiving save locks the
// materials of its lines before it writes them, so the two run one after the
// other and a save never stores a line under a number that has just gone.
struct RequiredTable {
  const char* head;
  bool category;
};
const RequiredTable kRequired[] = {
    {"UPDATE VUR Set VURNo = ", false},   {"UPDATE SIN Set VURNo = ", true},
    {"UPDATE SOUT Set VURNo = ", true},   {"UPDATE Supp_S Set VURNo = ", false},
    {"UPDATE STOCK Set VURNo = ", false}, {"UPDATE STOCK_C Set VURNo = ", false},
};

// The tables a database may lack, each found by a query that returns no row.
struct OptionalTable {
  const char* probe;
  const char* head;
};
const OptionalTable kOptional[] = {
    {"Select * from Supp_PO ", "UPDATE SUPP_PO Set VURNo = "},
    {"Select * from sale ", "UPDATE sale Set VURNo = "},
    {"Select * from SIN_PO ", "UPDATE SIN_PO Set VURNo = "},
    {"Select * from vurstore ", "UPDATE vurstore Set VURNo = "},
};

// A material number as the material writer stores it, as a literal.
QString numberLiteral(const QString& number) { return QuotStr(VURStoredText(number)); }

void numberTaken() { DefaultInstance<frmMsg>().SHOWMSG(QStringLiteral("已有該物料編號,請重新編號----"), 30); }

}  // namespace

void fmBVR380::bindRenumber() {
  BVR_ON(cmdUpdCheck, Click);
  BVR_ON(textVURNo_Old, Validate);
  for (TextBox* box : {&textVURNo_Old, &textVURNo_New}) {
    box->GotFocus = [box] { SelectText(*box); };
    box->KeyDown = [](int& KeyCode, int) { KeyToTab(KeyCode); };
    box->KeyPress = [](int& KeyAscii) {
      if (KeyAscii == vbKeyReturn) KeyAscii = 0;
    };
  }
}

void fmBVR380::cmdUpdCheck_Click() {
  MousePointer = vbHourglass;
  DoEvents();
  Renumber();
  MousePointer = vbDefault;
}

void fmBVR380::Renumber() {
  if (!MayChangeNumber()) {
    MsgBox(QStringLiteral("沒有修改物料編號的權限"), vbExclamation);
    return;
  }
  const QString oldNo = vb::Trim(textVURNo_Old.Text);
  const QString newNo = vb::Trim(textVURNo_New.Text);
  if (oldNo.isEmpty()) {
    MsgBox(QStringLiteral("沒有輸入舊物料編號"), vbExclamation);
    return;
  }
  if (newNo.isEmpty()) {
    MsgBox(QStringLiteral("沒有輸入新物料編號"), vbExclamation);
    return;
  }
  vb::Err().Clear();
  db::Connection* conn = MainConn();
  const auto failed = [conn] {
    const vb::ErrObject reported = vb::Err();
    if (conn && conn->InTransaction()) conn->RollbackTrans();
    vb::Err() = reported;
    ErrReport(kRenumberProc);
  };
  if (!conn) return failed();
  const QString oldLiteral = numberLiteral(oldNo);
  const QString newLiteral = numberLiteral(newNo);
  const QString lookup = QStringLiteral("Select * From VUR Where VURNo = ");

  // An old number missing from the materials still renumbers the other
  // tables, without a category.
  QString category;
  QString rno;
  auto rs = conn->Execute(lookup + oldLiteral);
  if (!rs) return failed();
  if (rs->State() == db::adStateOpen && !rs->EOF()) {
    category = vb::Text(rs->Fields(QStringLiteral("LTYPE")).Value());
    rno = vb::Text(rs->Fields(QStringLiteral("RNo")).Value());
  }
  rs = conn->Execute(lookup + newLiteral);
  if (!rs) return failed();
  const bool sameNumber = newNo == oldNo;
  if (rs->State() == db::adStateOpen && !rs->EOF()) {
    if (!sameNumber) return numberTaken();
    MsgBox(QStringLiteral("物料編號相同,只更新 [大類別]"), vbInformation);
  }
  rs.reset();

  // Probed before the transaction: a failed statement would spoil it on
  // PostgreSQL. A probe's failure only means the table is missing.
  std::vector<const OptionalTable*> present;
  for (const OptionalTable& t : kOptional) {
    if (conn->ExecuteGuarded(QString::fromLatin1(t.probe) + QStringLiteral(" Where 1 <> 1 "))) present.push_back(&t);
    vb::Err().Clear();
  }

  if (!conn->BeginTrans()) return failed();
  if (!sameNumber) {
    // Another workstation may have taken the number since it was looked up.
    auto taken = conn->Execute(QStringLiteral("Select RNo From VUR Where VURNo = ") + newLiteral);
    if (!taken) return failed();
    if (taken->State() == db::adStateOpen && !taken->EOF()) {
      conn->RollbackTrans();
      return numberTaken();
    }
  }
  // One statement per table, whatever the number of rows it changes.
  const auto update = [&](const char* head, bool withCategory) {
    QString sql = QString::fromLatin1(head) + newLiteral;
    if (withCategory && !category.isEmpty()) sql += QStringLiteral(", Ltype = ") + QuotStr(category);
    sql += QStringLiteral(" WHERE VURNo = ") + oldLiteral;
    long long changed = 0;
    return conn->Execute(sql, changed);
  };
  for (const RequiredTable& t : kRequired)
    if (!update(t.head, t.category)) return failed();
  for (const OptionalTable* t : present)
    if (!update(t->head, false)) return failed();
  // The audit row goes with the change: without it nothing is renumbered.
  WriteAPLog(sys::ExeName(), QStringLiteral("修改物料編號"), textVURNo_Old.Text() + QStringLiteral("->") +
                                                                   textVURNo_New.Text());
  if (vb::Err().Number != 0) {
    conn->RollbackTrans();
    return;
  }
  if (!conn->CommitTrans()) return failed();

  if (!rno.isEmpty() && !sameNumber) FollowRenumber(rno, VURStoredText(newNo));
  MsgBox(QStringLiteral("物料資料更新完成"), vbInformation);
}

// An update of the record still shown would write the old number back.
void fmBVR380::FollowRenumber(const QString& rno, const QString& newNo) {
  const double number = vb::Val(rno);
  const int current = fgList.Row();
  const int shown = mvShownRow;
  bool reloaded = false;
  for (int r = fgList.FixedRows(); r < fgList.Rows(); ++r) {
    if (vb::Val(fgList.TextMatrix(r, vlRNo)) != number) continue;
    // The row changes show no record while the rows are reloaded.
    mvShownRow = r;
    fgList.Row = r;
    LoadFGRow(fgList, mvListSQL + QStringLiteral(" Where RNo = ") + vb::PlainNumber(number));
    reloaded = true;
  }
  if (reloaded) {
    mvShownRow = current;
    fgList.Row = current;
  }
  mvShownRow = shown;
  if (vb::Val(txtRNo.Text()) != number || txtRNo.Text().isEmpty()) return;
  if (mvMode == u"BROWSEMODE")
    DataDisp();
  else
    txtVURNo.Text = newNo;
}

void fmBVR380::textVURNo_Old_Validate(bool& Cancel) {
  (void)Cancel;  // the focus always moves on
  const QString number = vb::Trim(textVURNo_Old.Text);
  if (number.isEmpty()) {
    txtVURName_Old.Text = QString();
    return;
  }
  vb::Err().Clear();
  db::Connection* conn = MainConn();
  auto rs = conn ? conn->Execute(QStringLiteral("Select * From VUR Where VURNO = ") + numberLiteral(number)) : nullptr;
  if (!rs) {
    ErrReport(QStringLiteral("fmBVR380_textVURNo_Old_Validate"));
    return;
  }
  if (rs->State() != db::adStateOpen || rs->EOF()) {
    MsgBox(QStringLiteral("物料編號沒有建檔"), vbExclamation);
    return;
  }
  textVURNo_Old.Text = number;
  txtVURName_Old.Text = vb::Text(rs->Fields(QStringLiteral("VURName")).Value());
}
