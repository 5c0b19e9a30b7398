// The update and delete commands: the user's company right, the acceptance
// mark, the change deadline and the voucher mark of one edition decide
// whether the shown document opens for changes or may be deleted.
#include "receiving/fmBVR640.h"

#include <algorithm>

#include "foundation/globals.h"
#include "foundation/literals.h"
#include "foundation/messages.h"
#include "foundation/rights.h"
#include "foundation/window_helpers.h"
#include "platform/db.h"
#include "platform/err.h"
#include "platform/prompter.h"
#include "platform/vb.h"

namespace {

// The voucher the document was transferred to; empty when none, also on a
// database without the header table.
QString slipNumberOf(const QString& sinNo) {
  if (!G.gConn) return QString();
  auto rs = G.gConn->Execute(QStringLiteral("Select slipno from sin_h ") + QStringLiteral(" where  sinno = ") +
                             QuotStr(sinNo));
  QString slip;
  if (rs && !rs->EOF()) slip = vb::Text(rs->Fields(QStringLiteral("SlipNo")).Value());
  vb::Err().Clear();
  return slip;
}

}  // namespace

void fmBVR640::cmdUpdate_Click() {
  elaMsg.Caption = QString();
  const QString g = G.gsGrpID;
  if (g != u"QMLOR" && g != u"ADMIN" && g != u"VUR" && g != u"SUPER") {
    QString company = txtDeptNo.Text;
    if (!CheckUserRight(company, G.gConn)) {
      G.gvMsg = QStringLiteral("無該公司店別權限");
      DispElaMsg(elaMsg, G.gvMsg);
      return;
    }
  }
  if (ChangeDeadlineRefuses()) return;
  // A transferred document of this edition keeps its receiving date.
  const bool transferred = G.gvCustApp == u"VASKELD9" && !slipNumberOf(txtSInNo.Text).isEmpty();
  txtSInDate.TabStop = !transferred;
  if (!ExecLockEdit()) return;
  SetUpdateMode();
  tabPage.CurrTab = 0;
  vb::Err().Clear();  // the update command reports nothing
}

void fmBVR640::cmdDelete_Click() {
  elaMsg.Caption = QString();
  const QString number = vb::Trim(txtSInNo.Text);
  const auto done = [this] { cmdDelete.Enabled = true; };
  // One that went with a lost commit is renewed: its rights and look-up need it.
  if (!MainConnectionOpen()) OpenNewMainConnection();
  const QString g = G.gsGrpID;
  if (g != u"QMLOR" && g != u"ADMIN" && g != u"SUPER") {
    QString company = txtDeptNo.Text;
    if (!CheckUserRight(company, G.gConn)) {
      G.gvMsg = QStringLiteral("無該公司店別權限");
      DispElaMsg(elaMsg, G.gvMsg);
      return done();
    }
  }
  const QString group = vb::UCase(g);
  if (!number.isEmpty() && vb::UCase(vb::Mid(number, 4, 1)) == u"B" && group != u"ADMIN" && group != u"QMLOR" &&
      group != u"SUPER") {
    DispElaMsg(elaMsg, QStringLiteral("此進貨單已驗收,不得刪除"));
    return;
  }
  if (ChangeDeadlineRefuses()) return;

  cmdDelete.Enabled = false;
  if (fgList.Rows() < 2) {
    elaMsg.Caption = LocalMsg(QStringLiteral("NoDataToDelete"));
    return;
  }
  const QString shown = txtSInNo.Text;
  if (G.gvCustApp == u"VASKELD9" && !slipNumberOf(shown).isEmpty()) {
    MsgBox(QStringLiteral("已轉過傳票,無法刪除進貨單"), vbOKOnly);
    return done();
  }
  DispElaMsg(elaMsg, QStringLiteral("確定要刪除此進貨單號 : ") + shown);
  if (MsgBox(LocalMsg(QStringLiteral("ConfirmDelete")), vbQuestion + vbYesNo) != vbYes) return done();

  const QString deleted = QStringLiteral("進貨單號 : ") + shown + QStringLiteral("已刪除");
  DispElaMsg(elaMsg, deleted);
  if (!ExecDelete()) {
    // The document stays listed and shown; the bar must not claim the delete.
    elaMsg.Caption = QString();
    if (!mvUnknownCommit) MsgBox(LocalMsg(QStringLiteral("ErrorDelRec")), vbCritical);  // else said unknown
    return done();
  }
  TellCommitFound();
  fgList.RemoveItem(fgList.Row());
  SetInitMode();
  DispElaMsg(elaMsg, deleted);
  if (fgList.Rows() < 2) {
    SetInitMode();
    return;
  }
  if (fgList.Row() < fgList.FixedRows()) fgList.Row = fgList.Rows() - 1;
  SetBrowseMode();
  DataDisp();
  // The shown document is the bottom row in view.
  const int visible = std::max(1, fgList.BottomRow() - fgList.TopRow() + 1);
  fgList.TopRow = std::max(fgList.FixedRows(), fgList.Row() - visible + 1);
  done();
}
