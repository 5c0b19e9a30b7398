// The department and supplier of the receiving document: their pickers, their
// checks when they are left, the frequent-supplier list and the supplier label.
#include <algorithm>
#include <memory>

#include "dialogs/frmCode.h"
#include "foundation/dialect.h"
#include "foundation/errors.h"
#include "foundation/globals.h"
#include "foundation/literals.h"
#include "foundation/lookups.h"
#include "foundation/rights.h"
#include "foundation/window_helpers.h"
#include "platform/db.h"
#include "platform/err.h"
#include "platform/vb.h"
#include "receiving/fmBVR640.h"

namespace {

const QString kDeptLocked = QStringLiteral("已經輸入物料品項,不可以再改變部門");
const QString kSuppLocked = QStringLiteral("已經輸入物料品項,不可以再改變廠商");

// A supplier's TaxRate as the tax-rate box shows it: its number, 0 for an
// empty or non-numeric value.
QString taxRateText(const QVariant& value) {
  const QString t = vb::Text(value);
  if (vb::Trim(t).isEmpty() || !vb::IsNumeric(QVariant(t))) return QStringLiteral("0");
  return vb::CStr(vb::Val(t));
}

// Groups that may work for every company.
bool rightsExempt(const QString& group) {
  return group == u"QMLOR" || group == u"ADMIN" || group == u"VUR" || group == u"SUPER";
}

std::shared_ptr<db::Recordset> query(const QString& sql) {
  if (!G.gConn) {
    vb::Err().Raise(91, QStringLiteral("Object variable or With block variable not set"));
    return nullptr;
  }
  return G.gConn->Execute(sql);
}

}  // namespace

void fmBVR640::BindPartyEvents() {
  BVR_ON(txtDeptNo, DblClick);
  BVR_ON(txtDeptNo, Validate);
  BVR_ON(txtSuppNo, KeyDown);
  BVR_ON(txtSuppNo, DblClick);
  BVR_ON(txtSuppNo, Validate);
  BVR_ON(fgSUPP, Click);
  BVR_ON(lblSuppNo, Click);
}

// --- Department

void fmBVR640::txtDeptNo_DblClick() {
  const bool fixedWithLines = mvFixedPrice == u"Y" && LinesPresent() && !txtDeptNo.Text().isEmpty();
  // Under VURLOCK a new document keeps the workstation's department.
  if ((mvVURLock == u"Y" || mvVURLock == u"S") && mvMode == u"ADDNEWMODE" && !G.gvDefCompNo.isEmpty()) {
    if (fixedWithLines) HeaderNotice(kDeptLocked);
    return;
  }
  // In the edit modes the picker is the way to change a department locked for typing.
  if (mvMode != u"ADDNEWMODE" && mvMode != u"UPDATEMODE" && txtDeptNo.Locked()) return;
  // The user's company rights apply to every list, the default company's included.
  QString sql = GetUserRight(QStringLiteral(" Select Distinct Compno, ") +
                                 SqlConcat({QStringLiteral("CompSName"), QStringLiteral("deptno")}) +
                                 QStringLiteral(" From Corp   "),
                             "COMPNO", G.gConn);
  if (!G.gvDefCompNo.isEmpty()) sql += QStringLiteral(" and  COMPNO  like ") + QuotStr(G.gvDefCompNo + u'%');
  sql += QStringLiteral(" order by compno");
  if (PickCode(sql, txtDeptNo, txtDeptName)) txtDeptNo.Tag = txtDeptNo.Text;
}

void fmBVR640::txtDeptNo_Validate(bool& Cancel) {
  if (txtDeptNo.Locked()) return;
  const QString typed = txtDeptNo.Text;
  if (vb::Trim(typed).isEmpty()) return RefuseInBar(txtDeptNo, Cancel, QStringLiteral("請輸入店別部門碼"));
  if (typed == txtDeptNo.Tag()) return;
  // Compared as typed: a lower-case code of the default company is refused.
  if (!G.gvDefCompNo.isEmpty() && vb::Left(typed, 3) != G.gvDefCompNo)
    return RefuseInBar(txtDeptNo, Cancel, QStringLiteral("部門代碼錯誤"));
  QString name;
  if (!GetDeptName(typed, name)) return RefuseInBar(txtDeptNo, Cancel, QStringLiteral("無此部門代號"));
  if (!rightsExempt(G.gsGrpID)) {
    QString company = typed;
    if (!CheckUserRight(company, G.gConn)) return RefuseInBar(txtDeptNo, Cancel, QStringLiteral("無該公司店別權限"));
  }
  txtDeptNo.Text = vb::UCase(typed);
  if (HeaderChecksIdle()) return;
  if (mvFixedPrice == u"Y" && LinesPresent() && !txtDeptNo.Text().isEmpty())
    return RefuseInBar(txtDeptNo, Cancel, kDeptLocked, false);
  if (!GetDeptName(txtDeptNo.Text, name)) return RefuseInBar(txtDeptNo, Cancel, QStringLiteral("無此部門代號"));
  txtDeptName.Text = name;
  txtDeptNo.Tag = txtDeptNo.Text;
}

// --- Supplier

bool fmBVR640::SearchSupplier(bool inCheck, bool& failed) {
  failed = false;
  const QString k = vb::Trim(txtSuppNo.Text);
  const QString head = QStringLiteral(" Select Distinct SuppNo,SuppName From Supp ");
  const QString byCode = QStringLiteral(" Where SuppNO Like ");
  const QString orName = QStringLiteral("    Or SuppName Like ");
  const QString order = QStringLiteral(" order by suppno ");
  QString list;
  if (k.isEmpty()) {
    list = QStringLiteral(" Select Distinct SuppNo,SuppName   From Supp ") + order;
  } else if (k.startsWith(u'/')) {
    // A keyword in the code or the name; the picker searches its first ten characters.
    QString keyword = vb::Mid(k, 2);
    if (!inCheck) keyword = vb::Left(keyword, 10);
    const QString pattern = QuotStr(u'%' + keyword + u'%');
    list = head + byCode + pattern + orName + pattern + order;
  } else {
    const QString prefix = QuotStr(k + u'%');
    auto rs = query((inCheck ? QStringLiteral(" Select count(*) as CountRec From Supp ")
                             : QStringLiteral("select count(*) as countRec from supp ")) +
                    byCode + prefix);
    if (!rs) {
      failed = true;
      return false;
    }
    const double count = rs->EOF() ? 0 : vb::Val(rs->Fields(QStringLiteral("CountRec")).Value());
    rs->Close();
    if (count == 1) {
      // The one supplier whose code begins so is taken without a list.
      rs = query(head + byCode + prefix);
      if (!rs) {
        failed = true;
        return false;
      }
      if (rs->EOF()) return false;
      txtSuppNo.Text = vb::Text(rs->Fields(QStringLiteral("SuppNo")).Value());
      txtSuppName.Text = vb::Text(rs->Fields(QStringLiteral("SuppName")).Value());
      return true;
    }
    list = head + byCode + prefix;
    if (inCheck) list += orName + QuotStr(u'%' + k + u'%');
    list += order;
  }
  return PickCode(list, txtSuppNo, txtSuppName);
}

bool fmBVR640::TakeSupplierTaxRate(const QString& suppNo) {
  auto rs = query(QStringLiteral(" Select * From Supp ") + QStringLiteral(" Where SuppNO = ") + QuotStr(suppNo));
  if (!rs) return false;
  txtTaxRate.Text = rs->EOF() ? QString() : taxRateText(rs->Fields(QStringLiteral("TaxRate")).Value());
  return true;
}

void fmBVR640::txtSuppNo_DblClick() {
  if (txtSuppNo.Locked()) return;
  if (mvFixedPrice == u"Y" && LinesPresent() && !txtSuppNo.Text().isEmpty()) return HeaderNotice(kSuppLocked);
  bool failed = false;
  if (SearchSupplier(false, failed)) txtSuppNo.Tag = txtSuppNo.Text;
  TakeSupplierTaxRate(txtSuppNo.Text);
  vb::Err().Clear();  // the picker passes over a step that failed
}

void fmBVR640::txtSuppNo_KeyDown(int& KeyCode, int Shift) {
  (void)Shift;
  KeyToTab(KeyCode);
  if (KeyCode == vbKeyF8) {
    if (txtSuppNo.Locked()) return;
    txtSuppNo_DblClick();
    const vb::ErrObject saved = vb::Err();
    txtSuppNo.SetFocus();
    vb::Err() = saved;
  } else if (KeyCode == vbKeyF7) {
    // One frequent supplier up the list; the next check fills its tax rate.
    if (fgSUPP.Rows() < 1) return;
    const int r = std::max(0, fgSUPP.Row() - 1);
    fgSUPP.Row = r;
    txtSuppNo.Text = fgSUPP.TextMatrix(r, 0);
    txtSuppName.Text = fgSUPP.TextMatrix(r, 1);
    // Checked again even when it is the code checked last: its tax rate may
    // have been replaced meanwhile.
    txtSuppNo.Tag = QString();
  }
}

void fmBVR640::txtSuppNo_Validate(bool& Cancel) {
  if (vb::Trim(txtSuppNo.Text).isEmpty()) return;
  txtSuppNo.Text = vb::UCase(txtSuppNo.Text);
  if (txtSuppNo.Text() == txtSuppNo.Tag()) return;
  if (HeaderChecksIdle()) return;
  if (mvFixedPrice == u"Y" && LinesPresent() && !txtSuppNo.Text().isEmpty())
    return RefuseInBar(txtSuppNo, Cancel, kSuppLocked, false);
  bool failed = false;
  SearchSupplier(true, failed);
  if (failed) return ErrReport(QStringLiteral("txtSuppNo_Validate"));
  QString name;
  if (GetSuppName(txtSuppNo.Text, name))
    txtSuppName.Text = name;
  else
    RefuseInBar(txtSuppNo, Cancel, QStringLiteral("無此廠商代號"));
  auto rs = query(QStringLiteral(" Select SuppName ,taxrate From Supp ") + QStringLiteral(" Where SuppNo  = ") +
                  QuotStr(txtSuppNo.Text()));
  if (!rs) return ErrReport(QStringLiteral("txtSuppNo_Validate"));
  if (rs->EOF()) return;
  txtSuppNo.Tag = txtSuppNo.Text;
  txtTaxRate.Text = taxRateText(rs->Fields(QStringLiteral("TaxRate")).Value());
}

// A frequent supplier clicked: code, name and tax rate, even with lines
// entered; the next check of the field looks at it again.
void fmBVR640::fgSUPP_Click() {
  if (fgSUPP.MouseRow() >= 0) {
    const int r = fgSUPP.Row();
    txtSuppNo.Text = fgSUPP.TextMatrix(r, 0);
    txtSuppName.Text = fgSUPP.TextMatrix(r, 1);
    txtSuppNo.Tag = QString();  // the code typed back later is checked again
    if (!TakeSupplierTaxRate(txtSuppNo.Text)) ErrReport(QStringLiteral("fmBVR640_fgSUPP_Click"));
  }
  const vb::ErrObject saved = vb::Err();
  txtSlipType.SetFocus();
  vb::Err() = saved;
}

void fmBVR640::lblSuppNo_Click() {
  txtSuppNo.Text = QString();
  txtSuppName.Text = QString();
  txtTaxRate.Text = QString();
  txtSuppNo.Tag = QString();  // a code typed again fills its name and tax rate again
}
