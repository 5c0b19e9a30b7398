#pragma once
// fmQuery, the query-conditions window: the user states which receiving
// documents to look at, and SetQuery hands back the WHERE clause built from
// the filled boxes with the number of receiving lines it matches.
//
// The clause is phrased over the aliases the caller's statement provides:
//   i  the receiving lines SIN (the driving table),
//   s  the material master VUR, left-joined on i.vurno = s.vurno,
//   h  the receiving headers SIN_H, left-joined on i.SinNo = h.SinNo, only
//      where the installation has that table.
// Every value in it is a literal made by the literal helpers, so nothing a
// user types reaches a statement as SQL.
//
// A caller that passes the table name "VUR" (the material windows) gets the
// material conditions instead: only the material number range, name and
// category are offered, the clause names VUR's own columns without an alias,
// and the count is of materials.
//
// One instance (DefaultInstance<fmQuery>()) for the whole run: loaded at the
// first query and never unloaded afterwards (every close only hides it), so
// the boxes keep their conditions from one query to the next.
//
//   QString where; double count = 0;
//   if (DefaultInstance<fmQuery>().SetQuery("", where, count)) ...

#include <QString>

#include "platform/forms.h"

class fmQuery : public Form {
 public:
  fmQuery();

  // Shows the window modally. True when the user confirmed: pvWhere then
  // begins " Where  1 = 1 " and pvRecCount holds the matching lines. False
  // (both left as passed) when the window was cancelled or closed otherwise,
  // or after an error. The table name is kept but changes nothing.
  bool SetQuery(const QString& pvQueryTable, QString& pvWhere, double& pvRecCount);

  // The conditions; one panel holds them, a status strip the messages.
  Frame fraQuery{this, "fraQuery"};
  Label lblSInDate{fraQuery, "lblSInDate"};
  TextBox txtSInDateB{fraQuery, "txtSInDateB"};
  Label lblSInDateTo{fraQuery, "lblSInDateTo"};
  TextBox txtSInDateE{fraQuery, "txtSInDateE"};
  Label lblSinNo{fraQuery, "lblSinNo"};
  TextBox txtSinNoB{fraQuery, "txtSinNoB"};
  Label lblSinNoTo{fraQuery, "lblSinNoTo"};
  TextBox txtSinNoE{fraQuery, "txtSinNoE"};
  // Any member of Label1 opens the material picker of the first material box.
  ControlArray<Label> Label1{fraQuery, "Label1", 0, 6};
  TextBox txtVURNoB{fraQuery, "txtVURNoB"};
  TextBox txtVurNameB{fraQuery, "txtVurNameB"};
  Label Label4{fraQuery, "Label4"};
  TextBox txtVURNoE{fraQuery, "txtVURNoE"};
  TextBox txtVurNameE{fraQuery, "txtVurNameE"};
  TextBox txtVURName{fraQuery, "txtVURName"};
  TextBox txtLType{fraQuery, "txtLType"};
  Label lblSuppNo{fraQuery, "lblSuppNo"};
  TextBox txtSuppNo{fraQuery, "txtSuppNo"};
  TextBox txtSuppName{fraQuery, "txtSuppName"};
  Label Label3{fraQuery, "Label3"};
  TextBox txtGLCOM1{fraQuery, "txtGLCOM1"};
  TextBox txtGlname1{fraQuery, "txtGlname1"};
  TextBox txtGLCOM2{fraQuery, "txtGLCOM2"};
  TextBox txtGlname2{fraQuery, "txtGlname2"};
  ControlArray<Label> lblPaid{fraQuery, "lblPaid", {6}};
  TextBox txtPaid{fraQuery, "txtPaid"};
  TextBox txtPaidName{fraQuery, "txtPaidName"};
  Label lblSlipDate{fraQuery, "lblSlipDate"};
  TextBox txtSlipDateB{fraQuery, "txtSlipDateB"};
  Label lblSlipDateTo{fraQuery, "lblSlipDateTo"};
  TextBox txtSlipDateE{fraQuery, "txtSlipDateE"};
  Label lblSendDate{fraQuery, "lblSendDate"};
  TextBox txtSendDateB{fraQuery, "txtSendDateB"};
  Label lblSendDateTo{fraQuery, "lblSendDateTo"};
  TextBox txtSendDateE{fraQuery, "txtSendDateE"};
  Label lblPayDate{fraQuery, "lblPayDate"};
  TextBox txtPayDateB{fraQuery, "txtPayDateB"};
  Label lblPayDateTo{fraQuery, "lblPayDateTo"};
  TextBox txtPayDateE{fraQuery, "txtPayDateE"};
  TextBox txtInvNO{fraQuery, "txtInvNO"};
  TextBox txtYES{fraQuery, "txtYES"};
  CommandButton cmdOK{this, "cmdOK"};
  CommandButton cmdCancel{this, "cmdCancel"};
  Panel elaMsg{this, "elaMsg"};
  Label lblMode{this, "lblMode"};

  // --- The window, the clause and the count.
  void cmdOK_Click();
  void cmdCancel_Click();

  // --- Codes, names and flags.
  void txtVURNoB_KeyDown(int& KeyCode, int Shift);
  void txtVURNoE_KeyDown(int& KeyCode, int Shift);
  void txtVurNameB_KeyDown(int& KeyCode, int Shift);
  void txtVurNameE_KeyDown(int& KeyCode, int Shift);
  void txtLType_KeyDown(int& KeyCode, int Shift);
  void txtSuppNo_KeyDown(int& KeyCode, int Shift);
  void txtVURNoB_DblClick();
  void txtVURNoE_DblClick();
  void txtLType_DblClick();
  void txtSuppNo_DblClick();
  void txtGLCOM1_DblClick();
  void txtGLCOM2_DblClick();
  void txtPaid_DblClick();
  void txtVURNoB_Validate(bool& Cancel);
  void txtVURNoE_Validate(bool& Cancel);
  void txtGLCOM1_Validate(bool& Cancel);
  void txtGLCOM2_Validate(bool& Cancel);
  void txtPaid_Validate(bool& Cancel);
  void Label1_Click(int Index);
  void lblSuppNo_Click();

  // --- Date and number ranges.
  void txtSInDateB_KeyDown(int& KeyCode, int Shift);
  void txtSInDateE_KeyDown(int& KeyCode, int Shift);
  void txtSInDateB_DblClick();
  void txtSInDateE_DblClick();
  void txtSlipDateB_DblClick();
  void txtSlipDateE_DblClick();
  void txtSendDateB_DblClick();
  void txtSendDateE_DblClick();
  void txtPayDateB_DblClick();
  void txtPayDateE_DblClick();
  void txtSInDateB_Validate(bool& Cancel);
  void txtSInDateE_Validate(bool& Cancel);
  void txtSlipDateB_Validate(bool& Cancel);
  void txtSlipDateE_Validate(bool& Cancel);
  void txtSendDateB_Validate(bool& Cancel);
  void txtSendDateE_Validate(bool& Cancel);
  void txtPayDateB_Validate(bool& Cancel);
  void txtPayDateE_Validate(bool& Cancel);

 protected:
  void Design() override;
  void Form_Load() override;
  void Form_Activate() override;
  void Form_QueryUnload(int& Cancel, int UnloadMode) override;

 private:
  // The event bindings of each concern.
  void BindCodeEvents();
  void BindRangeEvents();
  // Select on entry, Enter and arrows move on, Enter never reaches the box.
  void BindFieldKeys(TextBox& box);

  // Whether the conditions may name the header table h.
  bool HaveSIN_H();
  // Whether this showing builds the material conditions.
  bool MaterialQuery() const;
  // Offers only the material boxes, or every box again.
  void ArrangeFor(bool material);
  // The clause of the material boxes, over VUR's own columns.
  QString BuildVURWhere();
  // The clause of the boxes as they stand.
  QString BuildWhere(bool withHeader);

  // The pickers.
  void PickMaterial(TextBox& code, TextBox& name);
  void PickCategory();
  void PickSupplier();
  void PickDepartment(TextBox& code, TextBox& name);
  void PickDate(TextBox& box);
  // The Enter picker and F8 of a material-number box; false when the Enter
  // picker closed without a pick (the key then goes no further).
  bool MaterialKeyDown(TextBox& code, TextBox& name, int KeyCode);

  // The leave-checks. CheckName puts the name of the typed code beside it;
  // a code without row keeps the focus with the message missing.
  bool CheckName(TextBox& code, TextBox& name, const QString& sql, const QString& nameField, const QString& missing,
                 bool& Cancel, const QString& procName);
  void CheckMaterial(TextBox& code, TextBox& name, bool& Cancel, const QString& procName);
  void CheckDepartment(TextBox& code, TextBox& name, bool& Cancel, const QString& procName);
  void CheckDate(TextBox& box, bool& Cancel);
  // The box's whole text selected, the focus kept in it.
  void Refuse(TextBox& box, bool& Cancel);

  QString mvQueryTable;
  int mvMaxRows = 2000;
  QString mvWhere;
  double mvRecCount = 0;
  // Set by the query button when it stores a clause during this showing.
  bool mbConfirmed = false;
};
