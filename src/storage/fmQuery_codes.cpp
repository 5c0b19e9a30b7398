// The boxes for codes, names and flags: materials, category, supplier,
// departments, payment state, invoice number and document state.
#include "dialogs/frmCode.h"
#include "dialogs/frmCombo.h"
#include "foundation/codes.h"
#include "foundation/dialect.h"
#include "foundation/errors.h"
#include "foundation/globals.h"
#include "foundation/literals.h"
#include "foundation/window_helpers.h"
#include "platform/db.h"
#include "platform/prompter.h"
#include "platform/vb.h"
#include "storage/fmQuery.h"

namespace {
// Fills the code, name and flag boxes from pickers and checks typed codes when the user leaves a
// box. Double-clicks, label clicks and F8 lead to the same Pick methods, which hand a picker
// dialog the box to fill and, where there is one, the name box beside it. The Validate handlers
// for materials and departments go through CheckMaterial or CheckDepartment to CheckName, which
// looks the code up and either shows its name or holds the focus. Supplier and category have no
// leave-check, so an unknown code there simply reaches the clause. The boxes themselves are the
// only result: BuildWhere and BuildVURWhere read them later.
const QString kMaterialList = QStringLiteral(" Select Distinct Vurno,Vurname From Vur order by vurno  ");
const QString kMaterialStart = QStringLiteral("Select VURNO, VURNAME From VUR Order By VURno ");
}  // namespace

void fmQuery::BindCodeEvents() {
  for (TextBox* t : {&txtVURNoB, &txtVURNoE, &txtVurNameB, &txtVurNameE, &txtVURName, &txtLType, &txtSuppNo,
                     &txtGLCOM1, &txtGLCOM2, &txtPaid, &txtInvNO, &txtYES})
    BindFieldKeys(*t);
  BVR_ON(txtVURNoB, KeyDown);
  BVR_ON(txtVURNoE, KeyDown);
  BVR_ON(txtVurNameB, KeyDown);
  BVR_ON(txtVurNameE, KeyDown);
  BVR_ON(txtLType, KeyDown);
  BVR_ON(txtSuppNo, KeyDown);
  BVR_ON(txtVURNoB, DblClick);
  BVR_ON(txtVURNoE, DblClick);
  BVR_ON(txtLType, DblClick);
  BVR_ON(txtSuppNo, DblClick);
  BVR_ON(txtGLCOM1, DblClick);
  BVR_ON(txtGLCOM2, DblClick);
  BVR_ON(txtPaid, DblClick);
  BVR_ON(txtVURNoB, Validate);
  BVR_ON(txtVURNoE, Validate);
  BVR_ON(txtGLCOM1, Validate);
  BVR_ON(txtGLCOM2, Validate);
  BVR_ON(txtPaid, Validate);
  // Label1 is a control array, so its one handler serves the whole group and receives the index of
  // the label clicked.
  BVR_ON(Label1, Click);
  BVR_ON(lblSuppNo, Click);
}

// --- Pickers

void fmQuery::PickMaterial(TextBox& code, TextBox& name) {
  DefaultInstance<frmCode>().ShowPick(kMaterialList, code, &name);
}

// No name box goes with the category, hence the nullptr. The clause compares the box as a prefix,
// so a picked "A" also matches lines whose category is "AB".
void fmQuery::PickCategory() {
  DefaultInstance<frmCombo>().ShowPick(QStringLiteral("Select Code, Dscp From xxCode") +
                                           QStringLiteral(" WHERE CodeType = 'LTYPE'") +
                                           QStringLiteral(" Order By Code "),
                                       txtLType, nullptr);
}

void fmQuery::PickSupplier() {
  DefaultInstance<frmCode>().ShowPick(QStringLiteral(" Select Distinct SuppNo,SuppName From Supp order by suppno  "),
                                      txtSuppNo, &txtSuppName);
}

void fmQuery::PickDepartment(TextBox& code, TextBox& name) {
  // The name column is the short name followed directly by the DeptNo.
  QString sql = QStringLiteral(" Select Distinct Compno, ") +
                SqlConcat({QStringLiteral("CompSName"), QStringLiteral("DeptNo")}) + QStringLiteral("  From Corp ");
  // This list can be narrower than the leave-check. With a default of "A0102" it offers only codes
  // beginning with all five characters, while CheckDepartment compares the first three and so lets
  // a typed "A0109" go on to the lookup.
  if (!G.gvDefDeptNo.isEmpty()) sql += QStringLiteral("Where COMPNO LIKE  ") + QuotStr(G.gvDefDeptNo + u'%');
  sql += QStringLiteral(" order by compno ");
  DefaultInstance<frmCode>().ShowPick(sql, code, &name);
}

void fmQuery::txtVURNoB_DblClick() { PickMaterial(txtVURNoB, txtVurNameB); }
void fmQuery::txtVURNoE_DblClick() { PickMaterial(txtVURNoE, txtVurNameE); }
void fmQuery::txtLType_DblClick() { PickCategory(); }
void fmQuery::txtSuppNo_DblClick() { PickSupplier(); }
void fmQuery::txtGLCOM1_DblClick() { PickDepartment(txtGLCOM1, txtGlname1); }
void fmQuery::txtGLCOM2_DblClick() { PickDepartment(txtGLCOM2, txtGlname2); }

// The list is an aid only: txtPaid_Validate checks the length of a typed code and does not look it
// up.
void fmQuery::txtPaid_DblClick() {
  DefaultInstance<frmCode>().ShowPick(QStringLiteral(" Select Code,Dscp from xxCode ") +
                                          QStringLiteral(" Where CodeType = 'PaidMode'") +
                                          QStringLiteral(" order by code "),
                                      txtPaid, &txtPaidName);
}

void fmQuery::Label1_Click(int Index) {
  (void)Index;  // every label of the group opens the first material picker
  PickMaterial(txtVURNoB, txtVurNameB);
}

void fmQuery::lblSuppNo_Click() { PickSupplier(); }

// --- Keys

bool fmQuery::MaterialKeyDown(TextBox& code, TextBox& name, int KeyCode) {
  const QString typed = code.Text();
  // Two or three characters are the beginning of a number: pick the rest.
  if (KeyCode == vbKeyReturn && vb::Len(typed) > 1 && vb::Len(typed) < 4) {
    QString item;
    // With "AB" typed, Enter opens the picker on "AB"; "A" or "ABCD" skips it and just moves on.
    // Closing without a pick returns before KeyToTab, so the focus stays and the typed beginning
    // is kept.
    if (!DefaultInstance<frmCode>().PickItem(kMaterialStart, item, typed)) return false;
    // Only the number is set here. Its name is filled in by CheckMaterial once the box is left.
    code.Text = item;
  }
  if (KeyCode == vbKeyF8) PickMaterial(code, name);
  KeyToTab(KeyCode);
  return true;
}

void fmQuery::txtVURNoB_KeyDown(int& KeyCode, int Shift) {
  (void)Shift;
  // The result can be ignored, because MaterialKeyDown has already done the moving on itself.
  MaterialKeyDown(txtVURNoB, txtVurNameB, KeyCode);
}

void fmQuery::txtVURNoE_KeyDown(int& KeyCode, int Shift) {
  (void)Shift;
  MaterialKeyDown(txtVURNoE, txtVurNameE, KeyCode);
}

// F8 in a name box picks for the number box too, so the pair stays together. The clause reads only
// the number; this name is for display.
void fmQuery::txtVurNameB_KeyDown(int& KeyCode, int Shift) {
  (void)Shift;
  if (KeyCode == vbKeyF8) PickMaterial(txtVURNoB, txtVurNameB);
  KeyToTab(KeyCode);
}

void fmQuery::txtVurNameE_KeyDown(int& KeyCode, int Shift) {
  (void)Shift;
  if (KeyCode == vbKeyF8) PickMaterial(txtVURNoE, txtVurNameE);
  KeyToTab(KeyCode);
}

void fmQuery::txtLType_KeyDown(int& KeyCode, int Shift) {
  (void)Shift;
  if (KeyCode == vbKeyF8) PickCategory();
  KeyToTab(KeyCode);
}

void fmQuery::txtSuppNo_KeyDown(int& KeyCode, int Shift) {
  (void)Shift;
  if (KeyCode == vbKeyF8) PickSupplier();
  KeyToTab(KeyCode);
}

// --- Leave-checks

void fmQuery::Refuse(TextBox& box, bool& Cancel) {
  SelectText(box);
  // Cancel is the event's own reference, passed down through the check methods; setting it is what
  // keeps the focus in the box.
  Cancel = true;
}

// There are three outcomes: a row fills the name box and returns true, no row refuses the code,
// and a failed query or absent connection returns false with Cancel untouched. Callers that need
// to tell the last two apart must look at Cancel.
bool fmQuery::CheckName(TextBox& code, TextBox& name, const QString& sql, const QString& nameField,
                        const QString& missing, bool& Cancel, const QString& procName) {
  db::Connection* conn = MainConn();
  auto rs = conn ? conn->Execute(sql) : nullptr;
  if (!rs) {
    // A database error must not trap the user in a box whose code cannot be checked, so nothing is
    // refused here.
    ErrReport(procName);  // the focus moves on
    return false;
  }
  const bool found = !rs->EOF();
  // The field has to be read before the recordset is closed below.
  if (found) name.Text = vb::Text(rs->Fields(nameField).Value());
  rs->Close();
  if (found) return true;
  DispElaMsg(elaMsg, missing);
  Refuse(code, Cancel);
  return false;
}

void fmQuery::CheckMaterial(TextBox& code, TextBox& name, bool& Cancel, const QString& procName) {
  const QString typed = code.Text();
  if (vb::Trim(typed).isEmpty()) return;
  // The result is not needed, since a refusal travels back through Cancel.
  CheckName(code, name, QStringLiteral("Select VURName From VUR ") + QStringLiteral(" Where  VURNO = ") + QuotStr(typed),
            QStringLiteral("VURName"), QStringLiteral("無此物料代號"), Cancel, procName);
}

void fmQuery::CheckDepartment(TextBox& code, TextBox& name, bool& Cancel, const QString& procName) {
  const QString typed = code.Text();
  if (vb::Trim(typed).isEmpty()) return;
  // A workstation with a default department queries its own company only.
  if (!G.gvDefDeptNo.isEmpty() && vb::Left(typed, 3) != vb::Left(G.gvDefDeptNo, 3)) {
    // Refused without a query: with a default of "A01", a typed "B0105" stops here even if Corp
    // has that code.
    DispElaMsg(elaMsg, QStringLiteral("部門代碼錯誤"));
    Refuse(code, Cancel);
    return;
  }
  CheckName(code, name,
            QStringLiteral("Select CompSName From Corp ") + QStringLiteral(" Where  CompNo = ") + QuotStr(typed),
            QStringLiteral("CompSName"), QStringLiteral("無此公司代號"), Cancel, procName);
}

void fmQuery::txtVURNoB_Validate(bool& Cancel) {
  CheckMaterial(txtVURNoB, txtVurNameB, Cancel, QStringLiteral("txtVURNoB_Validate"));
}

void fmQuery::txtVURNoE_Validate(bool& Cancel) {
  CheckMaterial(txtVURNoE, txtVurNameE, Cancel, QStringLiteral("txtVURNoE_Validate"));
}

void fmQuery::txtGLCOM1_Validate(bool& Cancel) {
  CheckDepartment(txtGLCOM1, txtGlname1, Cancel, QStringLiteral("txtGLCOM1_Validate"));
}

void fmQuery::txtGLCOM2_Validate(bool& Cancel) {
  CheckDepartment(txtGLCOM2, txtGlname2, Cancel, QStringLiteral("txtGLCOM2_Validate"));
}

void fmQuery::txtPaid_Validate(bool& Cancel) {
  if (vb::Trim(txtPaid.Text()).isEmpty()) return;
  // The normalised code is written back because the clause compares the box text with "=": " a"
  // becomes "A". Trimming first also means blanks do not count towards the two characters allowed
  // below.
  txtPaid.Text = vb::UCase(vb::Trim(txtPaid.Text()));
  if (vb::Len(txtPaid.Text()) > 2) {
    MsgBox(QStringLiteral("不能超過二碼"), vbCritical + vbOKOnly);
    Refuse(txtPaid, Cancel);
  }
}
