/*
 * Fills the program-wide settings in G at start-up and decides whether the user may run the
 * program. Paths, the parameter file and the Windows logon come first; the work parameters need an
 * open G.gConn. The rights step replaces G.gsUserID with the user handed over by the main menu.
 * Since InitVELT tests that user, whichever step set it last decides whose name is compared.
 */
#include "foundation/startup.h"

#include <QFile>
#include <QFileInfo>

#include "foundation/connection.h"
#include "foundation/dialect.h"
#include "foundation/errors.h"
#include "foundation/files.h"
#include "foundation/globals.h"
#include "foundation/literals.h"
#include "foundation/messages.h"
#include "foundation/save_keys.h"
#include "foundation/workstation.h"
#include "platform/db.h"
#include "platform/err.h"
#include "platform/forms_control.h"
#include "platform/forms_form.h"
#include "platform/prompter.h"
#include "platform/settings.h"
#include "platform/system.h"
#include "platform/vb.h"

namespace {

const QString kCRLF = QStringLiteral("\r\n");

// Files lie in sister folders of the program's own: with the program in X/BIN, the folder DAT
// gives X/BIN/../DAT/file.
QString beside(const QString& folder, const QString& file) {
  const QString sep = QString::fromLatin1(PATHSEP);
  return sys::AppPath() + sep + QStringLiteral("..") + sep + folder + sep + file;
}

// The whole file goes, not just its oldest part. With sizeKB 100 the limit is 102400 bytes, and a
// file of exactly that size stays. The product is taken in 64 bits so that a large limit cannot
// overflow.
void killBig(const QString& file, long sizeKB) {
  const QFileInfo info(file);
  if (file.isEmpty() || !info.exists() || !info.isFile()) return;
  if (info.size() > static_cast<qint64>(sizeKB) * 1024) QFile::remove(file);
}

// A field of the current record as text (Null as ""); false, with the reason
// in the current error, when the record set has no such field.
bool fieldText(db::Recordset& rs, const QString& name, QString& out) {
  db::Field& f = rs.Fields(name);
  if (f.Name().isEmpty()) return false;
  out = vb::Text(f.Value());
  return true;
}

// A window need not have every button. The error state is put back afterwards, so a search that
// finds nothing leaves no error behind for the caller.
void hide(Form* window, const char* name) {
  if (!window) return;
  const vb::ErrObject saved = vb::Err();
  if (Control* c = window->FindControl(QString::fromLatin1(name))) c->Visible = false;
  vb::Err() = saved;
}

void raiseNotSet() { vb::Err().Raise(91, QStringLiteral("Object variable or With block variable not set")); }

}  // namespace

void KillBigLog(long sizeKB) { killBig(G.gsLogFile, sizeKB); }

void KillBigErr(long sizeKB) { killBig(G.gsErrFile, sizeKB); }

void InitGlobal(const QString& fileName) {
  G.gsParamFile = beside(QStringLiteral("DAT"), fileName);
  G.gsLogFile = beside(QStringLiteral("LOG"), sys::ExeName() + QStringLiteral(".LOG"));
  G.gsErrFile = beside(QStringLiteral("LOG"), sys::ExeName() + QStringLiteral(".ERR"));
  // The cut reads the paths from G, so it has to follow the two assignments above.
  KillBigLog(100);
  KillBigErr(100);
  const QString param = QStringLiteral("PARAM");
  G.gsCustName = ReadINI(G.gsParamFile, param, QStringLiteral("CustName"));
  G.gsCalendar = ReadINI(G.gsParamFile, param, QStringLiteral("Calendar"));
  // An absent key and an empty one read alike, so both get the default.
  if (G.gsCalendar.isEmpty()) G.gsCalendar = QStringLiteral("YYYY/MM/DD");
  G.gsDateSep = ReadINI(G.gsParamFile, param, QStringLiteral("DateSep"));
  if (G.gsDateSep.isEmpty()) G.gsDateSep = QStringLiteral("/");
  G.gsLogoFile = ReadINI(G.gsParamFile, param, QStringLiteral("LogoFile"));
  G.gsUserID = vb::Left(GetWinUser(), 20);
  G.gsLoginWS = GetPCName();
  G.gsAmtFmt = ReadINI(G.gsParamFile, param, QStringLiteral("AmtFmt"));
  G.gsDateQuote = QStringLiteral("'");
}

// Leaves its statement in G.gvSQL, replacing whatever the caller had there.
bool getParamValue(const QString& paramID, QString& value) {
  G.gvSQL = QStringLiteral("Select * From xxPARAM Where ParamID = ") + QuotStr(paramID);
  // The second condition also finds an ID stored in another letter case, such as CustApp for
  // CUSTAPP. Should several rows match, the first one returned decides.
  if (LookupsFoldCase())
    G.gvSQL += QStringLiteral(" OR ") + SqlUpper(QStringLiteral("ParamID")) + QStringLiteral(" = ") +
               QuotStr(vb::UCase(paramID));
  if (!G.gConn) {
    raiseNotSet();
    ErrLog(QStringLiteral("getParamValue"));
    return false;
  }
  std::shared_ptr<db::Recordset> rs = G.gConn->Execute(G.gvSQL);
  if (!rs) {
    ErrLog(QStringLiteral("getParamValue"));
    return false;
  }
  bool found = false;
  if (!rs->EOF()) {
    QString text;
    if (!fieldText(*rs, QStringLiteral("ParamValue"), text)) {
      ErrLog(QStringLiteral("getParamValue"));
      return false;
    }
    // An empty ParamValue still overwrites value, although the result is then false; callers with
    // a default must set it after the call.
    value = text;
    found = !text.isEmpty();
  }
  rs->Close();
  return found;
}

void InitVELT() {
  const QString d = GetSetting(QStringLiteral("VUR"), QStringLiteral("A1"), QStringLiteral("DEFDEPTNO"), QString(""));
  // The user QMLOR works without a default department, whatever the workstation has stored.
  if (G.gsUserID != u"QMLOR" && !d.isEmpty()) {
    G.gvDefDeptNo = d;
    G.gvDefCompNo = d;
  } else {
    G.gvDefDeptNo.clear();
    G.gvDefCompNo.clear();
  }
  // Department and company come from the same setting: "A01200" stays the department and gives the
  // company "A01".
  if (G.gvDefCompNo.size() > 3) G.gvDefCompNo = vb::Left(G.gvDefCompNo, 3);
  // Without a row, or after a failure, the old code would remain in the variable, so it is cleared
  // here.
  if (!getParamValue(QStringLiteral("CUSTAPP"), G.gvCustApp)) G.gvCustApp.clear();
  G.gvCustApp = vb::UCase(G.gvCustApp);
  // What else the programs need of the database: told once, at start-up.
  CheckSaveKeys();
}

// Checks in a fixed order: hand-over, menu connection, user, then the group's right to the
// program. Buttons are hidden only after all of these have passed, so a refused start leaves the
// window untouched.
bool SetRight(const QString& progID, QString& errMsg, Form* window) {
  errMsg.clear();
  const QString app = QStringLiteral("SYS");
  const QString qm = QStringLiteral("QM");
  // All three values must be read before they are wiped below. The wipe comes before the
  // connection is tried, so a start that fails uses up the hand-over too, and the next one needs a
  // new one from the menu.
  G.gsMenuCntStr = GetSetting(app, qm, QStringLiteral("QMMENUCNTSTR"), QString(""));
  G.gsGrpID = GetSetting(app, qm, QStringLiteral("GrpID"), QString(""));
  G.gsUserID = GetSetting(app, qm, QStringLiteral("UserID"), QString(""));
  // One hand-over serves one start.
  SaveSetting(app, qm, QStringLiteral("QMMENUCNTSTR"), QString(""));
  SaveSetting(app, qm, QStringLiteral("GrpID"), QString(""));
  SaveSetting(app, qm, QStringLiteral("UserID"), QString(""));

  std::shared_ptr<db::Connection> menu;
  // This failure shows its own box and also fills errMsg.
  if (!ConnectADO(G.gsMenuCntStr, menu)) {
    G.gvMsg = QMMSG(QStringLiteral("Connect_QMMENU_Fail")) + kCRLF + ConnStrDisplay(G.gsMenuCntStr);
    MsgBox(G.gvMsg, vbCritical, sys::AppTitle());
    errMsg = G.gvMsg;
    return false;
  }

  // For failures of the database, not refusals: the error is reported here and errMsg stays empty,
  // so an empty reason with a false result means the user has been told already.
  auto failed = [&] {
    ErrReport(QStringLiteral("SetRight"));
    errMsg.clear();
    return false;
  };

  std::shared_ptr<db::Recordset> rs =
      menu->Execute(QStringLiteral("Select * from QM_User ") + QStringLiteral(" Where UserID = ") + QuotStr(G.gsUserID));
  if (!rs) return failed();
  if (rs->EOF()) {
    errMsg = LocalMsg(QStringLiteral("ErrorNoUserRec"));
    return false;
  }
  rs->Close();

  // The rights depend on group and program alone; the query before only proves that the user
  // exists in the menu database.
  const QString rightSQL = QStringLiteral("Select * from QM_Right ") + QStringLiteral(" Where GrpID = ") +
                           QuotStr(G.gsGrpID) + QStringLiteral(" And ProgID = ") + QuotStr(progID);
  rs = menu->Execute(rightSQL);
  if (!rs) return failed();
  if (rs->EOF()) {
    errMsg = rightSQL;
    return false;
  }
  QString r, a, q, u, d, p;
  // All six flags are read before any is acted on, so a missing column stops the start instead of
  // leaving some buttons hidden and others not.
  if (!fieldText(*rs, QStringLiteral("RFlag"), r) || !fieldText(*rs, QStringLiteral("AFlag"), a) ||
      !fieldText(*rs, QStringLiteral("QFlag"), q) || !fieldText(*rs, QStringLiteral("UFlag"), u) ||
      !fieldText(*rs, QStringLiteral("DFlag"), d) || !fieldText(*rs, QStringLiteral("PFlag"), p))
    return failed();
  rs->Close();
  // Only an exact "N" refuses the run; an empty or Null flag lets the program start. The button
  // flags work the other way round: anything but an exact "Y" hides the button.
  if (r == u"N") {
    errMsg = LocalMsg(QStringLiteral("ErrorNoRunRight"));
    return false;
  }
  if (a != u"Y") hide(window, "cmdAddnew");
  if (q != u"Y") {
    hide(window, "cmdQuery");
    hide(window, "cmdBrowse");
  }
  // The day's price correction changes saved receipts: it goes with the update right.
  if (u != u"Y") {
    hide(window, "cmdUpdate");
    hide(window, "cmdUpdatePrice");
  }
  // Deleting purchase-history rows goes with the delete right.
  if (d != u"Y") {
    hide(window, "cmdDelete");
    hide(window, "cmdDelSupp_S");
  }
  if (p != u"Y") hide(window, "cmdPrint");
  return true;
}
