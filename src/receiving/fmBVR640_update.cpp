// The update command: the user's company right, the change deadline and the
// voucher mark of one edition decide whether the shown document opens for
// changes.
#include "receiving/fmBVR640.h"

#include "foundation/globals.h"
#include "foundation/literals.h"
#include "foundation/rights.h"
#include "foundation/window_helpers.h"
#include "platform/db.h"
#include "platform/err.h"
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
