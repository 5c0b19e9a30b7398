#pragma once
// fmBVR640: the receiving window, the program's one main window.
//
// One class whose implementation is spread over the folders of the
// subsystems that own its parts. Each section of declarations below names the
// files that define it. Controls are laid out in receiving/fmBVR640_design.cpp.
//
// Event binding: the constructor binds the frame's handlers itself and then
// calls one Bind...Events() hook per later subsystem; each hook lives in that
// subsystem's folder and binds that subsystem's handlers.

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>
#include <utility>

#include "platform/decimal.h"
#include "platform/forms.h"
#include "platform/grid_widget.h"

enum class MaterialPath;  // entry/material_entry.h
struct MaterialValues;
class fmHelpSupp_S;  // supplier_picker/fmHelpSupp_S.h
struct udtSIN;  // storage/fdSIN.h
struct udtSIN_H;

class fmBVR640 : public Form {
 public:
  fmBVR640();
  ~fmBVR640() override;

  // =========================================================================
  // Controls. Containers come before what they hold; within the document page
  // the header boxes stand in their tab order.
  // =========================================================================

  // --- Head bar: program code, window title, date; the order-export button.
  Panel elaHead{this, "elaHead"};
  ControlArray<Label> lblHead{elaHead, "lblHead", 0, 2};
  CommandButton cmdExportQRV{elaHead, "cmdExportQRV"};

  // --- Command bar along the left edge.
  Panel elaCBar{this, "elaCBar"};
  CommandButton cmdAddnew{elaCBar, "cmdAddnew"};
  CommandButton cmdQuery{elaCBar, "cmdQuery"};
  CommandButton cmdUpdate{elaCBar, "cmdUpdate"};
  CommandButton cmdDelete{elaCBar, "cmdDelete"};
  CommandButton cmdPrint{elaCBar, "cmdPrint"};
  CommandButton cmdBrowse{elaCBar, "cmdBrowse"};
  CommandButton cmdFirst{elaCBar, "cmdFirst"};
  CommandButton cmdPrevious{elaCBar, "cmdPrevious"};
  CommandButton cmdNext{elaCBar, "cmdNext"};
  CommandButton cmdLast{elaCBar, "cmdLast"};
  CommandButton cmdExec{elaCBar, "cmdExec"};
  CommandButton cmdCancel{elaCBar, "cmdCancel"};
  CommandButton cmdAddSIN_PO{elaCBar, "cmdAddSIN_PO"};
  CommandButton cmdPrintP{elaCBar, "cmdPrintP"};
  CommandButton cmdPrintQ{elaCBar, "cmdPrintQ"};
  CommandButton cmdPrintQ2{elaCBar, "cmdPrintQ2"};
  CommandButton cmdExit{elaCBar, "cmdExit"};

  // --- Status bar along the bottom: user, message bar, mode.
  Panel elaSBar{this, "elaSBar"};
  Label lblStatus{elaSBar, "lblStatus"};
  Panel elaMsg{elaSBar, "elaMsg"};
  Label lblMode{elaSBar, "lblMode"};

  // --- The tab container: 0 document, 1 list, 2 settings, 3 price fix, 4 supplier history.
  IndexTab tabPage{this, "tabPage"};

  // Page 0: the document.
  Panel elaDocPage{tabPage, "elaDocPage"};
  ControlArray<Label> lblSInDate{elaDocPage, "lblSInDate", 0, 5};
  ControlArray<Label> lblPaid{elaDocPage, "lblPaid", {0, 1, 6}};
  ControlArray<Label> lblTaxRate{elaDocPage, "lblTaxRate", {0, 1, 2, 4}};
  Label lblSuppNo{elaDocPage, "lblSuppNo"};
  Label lblSlipDate{elaDocPage, "lblSlipDate"};
  Label lblSendDate{elaDocPage, "lblSendDate"};
  Label lblPayDate{elaDocPage, "lblPayDate"};
  // Header boxes in their tab order; the name boxes are display only.
  TextBox txtSInDate{elaDocPage, "txtSInDate"};
  TextBox txtSInNo{elaDocPage, "txtSInNo"};
  TextBox txtSuppNo{elaDocPage, "txtSuppNo"};
  TextBox txtSuppName{elaDocPage, "txtSuppName"};
  TextBox txtSlipType{elaDocPage, "txtSlipType"};
  TextBox txtSlipTypeName{elaDocPage, "txtSlipTypeName"};
  TextBox txtDeptNo{elaDocPage, "txtDeptNo"};
  TextBox txtDeptName{elaDocPage, "txtDeptName"};
  TextBox txtIsuDate{elaDocPage, "txtIsuDate"};
  TextBox txtSpoDate{elaDocPage, "txtSpoDate"};
  TextBox txtPaid{elaDocPage, "txtPaid"};
  TextBox txtPaidName{elaDocPage, "txtPaidName"};
  TextBox txtSlipDate{elaDocPage, "txtSlipDate"};
  TextBox txtSendDate{elaDocPage, "txtSendDate"};
  TextBox txtPayDate{elaDocPage, "txtPayDate"};
  TextBox txtTaxRate{elaDocPage, "txtTaxRate"};
  TextBox txtInvNo{elaDocPage, "txtInvNo"};
  TextBox txtRemark{elaDocPage, "txtRemark"};
  // The item grid and the line buttons under it.
  FlexGridControl fgItem{elaDocPage, "fgItem"};
  CommandButton cmdAddItem{elaDocPage, "cmdAddItem"};
  CommandButton cmdDelItem{elaDocPage, "cmdDelItem"};
  CommandButton cmdVurF1{elaDocPage, "cmdVurF1"};
  CommandButton cmdVurF2{elaDocPage, "cmdVurF2"};
  CommandButton cmdVURF3{elaDocPage, "cmdVURF3"};
  CommandButton cmdVURF4{elaDocPage, "cmdVURF4"};
  CommandButton cmdVURF5{elaDocPage, "cmdVURF5"};
  CommandButton cmdVURF6{elaDocPage, "cmdVURF6"};
  CommandButton cmdAddItem5{elaDocPage, "cmdAddItem5"};
  // Totals, display only.
  TextBox txtTAmt{elaDocPage, "txtTAmt"};
  TextBox txtTaxAmt{elaDocPage, "txtTaxAmt"};
  TextBox txtAAmt{elaDocPage, "txtAAmt"};
  // Beside the header: commands on the shown document, the frequent suppliers.
  CommandButton cmdCopyS{elaDocPage, "cmdCopyS"};
  CommandButton cmdQrySIn{elaDocPage, "cmdQrySIn"};
  CommandButton cmdKiloTransfer{elaDocPage, "cmdKiloTransfer"};
  FlexGridControl fgSUPP{elaDocPage, "fgSUPP"};
  // Document prints and the text export.
  CommandButton cmdPrintI1{elaDocPage, "cmdPrintI1"};
  CommandButton cmdPrintID{elaDocPage, "cmdPrintID"};
  CommandButton cmdPrintI2{elaDocPage, "cmdPrintI2"};
  CommandButton cmdPrintI5{elaDocPage, "cmdPrintI5"};
  CommandButton cmdPrintI3{elaDocPage, "cmdPrintI3"};
  CommandButton cmdPrintI3I{elaDocPage, "cmdPrintI3I"};
  CommandButton cmdPrintI7{elaDocPage, "cmdPrintI7"};
  CommandButton cmdPrintI8{elaDocPage, "cmdPrintI8"};
  CommandButton cmdPrintI6{elaDocPage, "cmdPrintI6"};
  CommandButton cmdExportCSV1{elaDocPage, "cmdExportCSV1"};
  CommandButton cmdExportCSV{elaDocPage, "cmdExportCSV"};
  // Hidden: values carried between the display, the save and the prints.
  TextBox txtCompName{elaDocPage, "txtCompName"};
  TextBox txtRNO_H{elaDocPage, "txtRNO_H"};
  TextBox txtUserID_H{elaDocPage, "txtUserID_H"};
  TextBox txtStockNo{elaDocPage, "txtStockNo"};
  Image Image1{elaDocPage, "Image1"};

  // Page 1: the document list.
  Panel elaListPage{tabPage, "elaListPage"};
  FlexGridControl fgList{elaListPage, "fgList"};
  CommandButton cmdPrintQ2B{elaListPage, "cmdPrintQ2B"};
  CommandButton cmdPrintQ2_ALL{elaListPage, "cmdPrintQ2_ALL"};
  CommandButton cmdSendData{elaListPage, "cmdSendData"};
  Label lblTotalPay{elaListPage, "lblTotalPay"};
  TextBox txtTotalPay{elaListPage, "txtTotalPay"};

  // Page 2: the workstation's settings.
  Panel elaSetPage{tabPage, "elaSetPage"};
  CheckBox ckHidIsuDate{elaSetPage, "ckHidIsuDate"};
  CheckBox ckHidSpoDate{elaSetPage, "ckHidSpoDate"};
  CheckBox ckHidInvNo{elaSetPage, "ckHidInvNo"};
  CheckBox ckHidPaid{elaSetPage, "ckHidPaid"};
  CheckBox ckHidTaxRate{elaSetPage, "ckHidTaxRate"};
  CheckBox ckTaxAmt{elaSetPage, "ckTaxAmt"};
  CheckBox ckInputVURSet{elaSetPage, "ckInputVURSet"};
  CheckBox ckHelpSupp_NoMutiSelect{elaSetPage, "ckHelpSupp_NoMutiSelect"};
  CheckBox ckBVR655ADDContinue{elaSetPage, "ckBVR655ADDContinue"};
  CheckBox ckHidAmt{elaSetPage, "ckHidAmt"};
  CheckBox ckPrintI1{elaSetPage, "ckPrintI1"};
  CheckBox ckPrintI3{elaSetPage, "ckPrintI3"};
  CheckBox ckPrintI7{elaSetPage, "ckPrintI7"};
  CheckBox ckPrintI8{elaSetPage, "ckPrintI8"};
  CheckBox checkNoPrintLType{elaSetPage, "checkNoPrintLType"};
  CheckBox ckPrintI5{elaSetPage, "ckPrintI5"};
  CheckBox ckPrintI2{elaSetPage, "ckPrintI2"};
  CheckBox ckPrintI6{elaSetPage, "ckPrintI6"};
  CheckBox ckPrintQ{elaSetPage, "ckPrintQ"};
  CheckBox ckPrintD{elaSetPage, "ckPrintD"};
  CheckBox ckPrintQ2{elaSetPage, "ckPrintQ2"};
  CheckBox checkExportVURF{elaSetPage, "checkExportVURF"};
  Label lblRemark1{elaSetPage, "lblRemark1"};
  TextBox textRemark1{elaSetPage, "textRemark1"};
  Label lblKXPrinter{elaSetPage, "lblKXPrinter"};
  TextBox textKXPrinter{elaSetPage, "textKXPrinter"};
  ControlArray<CommandButton> cmdListPrinter{elaSetPage, "cmdListPrinter", 0, 0};
  ControlArray<Label> lblNote{elaSetPage, "lblNote", 0, 10};

  // Page 3: one day's price correction.
  Panel elaPricePage{tabPage, "elaPricePage"};
  CommandButton cmdSelectSInDate{elaPricePage, "cmdSelectSInDate"};
  TextBox textSInDate{elaPricePage, "textSInDate"};
  CommandButton cmdQueryVUR{elaPricePage, "cmdQueryVUR"};
  FlexGridControl fgSupp_PO{elaPricePage, "fgSupp_PO"};
  CommandButton cmdUpdatePrice{elaPricePage, "cmdUpdatePrice"};

  // Page 4: a supplier's purchase history.
  Panel vsElastic3{tabPage, "vsElastic3"};
  CommandButton cmdSelectSupp{vsElastic3, "cmdSelectSupp"};
  Label lblSupp{vsElastic3, "lblSupp"};
  FlexGridControl fgSupp_S{vsElastic3, "fgSupp_S"};
  CommandButton cmdDelSupp_S{vsElastic3, "cmdDelSupp_S"};

  // =========================================================================
  // Public window values read by other windows through gMainForm.
  // =========================================================================
  QString mvCalAmtMode;       // work parameter CalAmtMode, as stored
  QString mvFont;             // work parameter FontName: the font of the printed documents
  bool mbHaveSIN_H = false;   // the receiving header table exists
  QString mvDefDeptNo;        // the workstation's default department, re-read by every EnableEdit

  // =========================================================================
  // Receiving frame (receiving/fmBVR640_setup.cpp, _modes.cpp, _events.cpp,
  // _commands.cpp, _update.cpp).
  // =========================================================================

  // Modes.
  void SetInitMode();
  void SetBrowseMode();
  void SetADDNEWMODE();
  // Shows or hides the print buttons by the workstation's settings.
  void DispButton(bool pbNoDisplay);

  // Commands.
  void cmdExec_Click();
  void cmdAddnew_Click();
  void cmdCopyS_Click();
  void cmdQuery_Click();
  void cmdQrySIn_Click();
  void cmdCancel_Click();
  void cmdUpdate_Click();
  void cmdExit_Click();

  // List navigation and window events.
  void cmdBrowse_Click();
  void cmdFirst_Click();
  void cmdLast_Click();
  void cmdNext_Click();
  void cmdPrevious_Click();
  void fgList_RowColChange();
  void fgList_AfterSort(int Col, int Order);
  void fgList_DblClick();
  void fgList_KeyPress(int& KeyAscii);
  void elaMsg_Click();
  void Form_Load() override;
  void Form_KeyDown(int& KeyCode, int Shift) override;
  void Form_QueryUnload(int& Cancel, int UnloadMode) override;

  // The slip type's description from the code table; false when it has none.
  bool GetSlipTypeDscp(const QString& code, QString& dscp);
  // Always grants the edit; the one place a record lock would be taken.
  bool ExecLockEdit();

  // The file the document list is saved to on entering the print-column mode.
  static QString ListSnapshotFile();

  // =========================================================================
  // Document display (receiving/fmBVR640_display.cpp).
  // =========================================================================
  // Shows the list's current row as the document: header boxes, header
  // record, lines completed from the materials and quotations, totals, the
  // record counter. A failure empties the document and keeps update and
  // delete off until a display succeeds.
  void DataDisp();

  // =========================================================================
  // Side tabs: the workstation's settings and the window's activation and tab
  // switch (receiving/fmBVR640_settings_tab.cpp), one day's price correction
  // (_pricefix_tab.cpp), a supplier's purchase history (_supphist_tab.cpp).
  // =========================================================================
  void Form_Activate() override;
  void tabPage_Switch(int OldTab, int NewTab, int& Cancel);
  // The check boxes with an effect at once; every box stores its state.
  void ckInputVURSet_Click();
  void checkExportVURF_Click();
  void cmdListPrinter_Click(int Index);
  void textRemark1_Change();
  void textRemark1_GotFocus();
  void textRemark1_KeyDown(int& KeyCode, int Shift);
  void textRemark1_KeyPress(int& KeyAscii);

  void cmdSelectSInDate_Click();
  void textSInDate_Validate(bool& Cancel);
  void cmdQueryVUR_Click();
  void fgSupp_PO_BeforeEdit(int Row, int Col, bool& Cancel);
  void fgSupp_PO_KeyDown(int& KeyCode, int Shift);
  void fgSupp_PO_KeyPress(int& KeyAscii);
  void fgSupp_PO_ValidateEdit(int Row, int Col, bool& Cancel);
  void cmdUpdatePrice_Click();

  void cmdSelectSupp_Click();
  void cmdDelSupp_S_Click();

  // =========================================================================
  // Storage and query. The add transaction: storage/fmBVR640_addnew.cpp; the
  // update transaction: storage/fmBVR640_update_delete.cpp; the list query:
  // storage/fmBVR640_list_query.cpp.
  // =========================================================================
  bool ExecAddNew();
  bool ExecUpdate();
  bool ExecQuery();
  // The list of the documents the clause matches read document by document:
  // the reading where the database's SQL cannot say the set-based one, and
  // the one that meets and reports a failure of it.
  bool ListPerDocument(const QString& where);
  void RefreshFGListRow();
  // The material master of the added and changed lines (stock, buy price,
  // date and supplier), inside the save's transaction; false, after its box,
  // when a line names a material VUR does not hold (LineMaterialsExist)
  // (storage/fmBVR640_postings.cpp).
  bool UpdateVUR();
  // The lines of the shown document as the database holds them (quantity,
  // material, stock flag), read inside the update's transaction before its
  // lines are written: UpdateVUR posts the difference to them, whatever
  // column 19 remembers.
  bool ReadStoredLines();

  // =========================================================================
  // The delete command (receiving/fmBVR640_update.cpp, with the update command).
  // =========================================================================
  void cmdDelete_Click();

  // =========================================================================
  // Line entry: the item grid's events, the line commands, the cell checks,
  // the totals and the tax line (entry/fmBVR640_items.cpp,
  // entry/fmBVR640_items_checks.cpp). The code columns 2 and 3 come in through
  // one call point, ValidateMaterialColumn: the material entry and the line
  // completion (entry/fmBVR640_codecols.cpp).
  // =========================================================================
  void cmdAddItem_Click();
  void cmdDelItem_Click();
  void cmdAddItem5_Click();
  // Appends the tax line to pFG, its number in column pvItemCol, unless the
  // document already has a positive tax line; the last row becomes current.
  void FGAddItem5(FlexGrid& pFG, int pvItemCol);

  void fgItem_BeforeEdit(int Row, int Col, bool& Cancel);
  void fgItem_ValidateEdit(int Row, int Col, bool& Cancel);
  void fgItem_AfterEdit(int Row, int Col);
  void fgItem_AfterRowColChange(int OldRow, int OldCol, int NewRow, int NewCol);
  // Makes col the item grid's current column, past the column skipping.
  void SetItemColumn(int col);
  void fgItem_KeyDown(int& KeyCode, int Shift);
  void fgItem_KeyPress(int& KeyAscii);
  void fgItem_Click();

  // The header totals refresh: txtTAmt, txtTaxAmt and txtAAmt from the grid's
  // lines and txtTaxRate. Every accepted edit, the line deletion, the
  // document display and the list-row refresh end with it.
  void RefreshHeaderTotals();
  // A loaded line (state 9) becomes changed (2) once any of its cells is
  // written, whatever wrote it; a row without a state becomes added.
  void MarkLineChanged(int row);
  // The quotation rule for a material going onto a line of the shown
  // document, with the window's work parameters and the confirmation box.
  bool CheckInuptVUR(const QString& SInDate, const QString& SuppNo, const QString& DeptNo, const QString& VURNo,
                     Decimal& Price, QString& Fixed, bool ShowMsg);

  // What the common opening of fgItem_ValidateEdit reads for the code columns.
  struct ItemEditValues {
    QString t;        // the editor text, trimmed
    QString SInDate;  // txtSInDate as "YYYY/MM/DD", empty when it is no date
    QString SuppNo;   // txtSuppNo, trimmed
    QString DeptNo;   // txtDeptNo, trimmed
  };

  // The quantity of a line in packs of the material's minimum order, asked on
  // the keypad; 0 when no pack quantity applies or none was given.
  Decimal InputQty(const QString& pvVURNo);
  // Opens the converter of catties and taels into kilograms.
  void cmdKiloTransfer_Click();

  // =========================================================================
  // Line entry: the material lists by code, by name and by supplier item
  // number (entry/fmBVR640_pickers.cpp), and the purchase-order import
  // (entry/fmBVR640_order_import.cpp).
  // =========================================================================
  void cmdVurF1_Click();
  void cmdVurF2_Click();
  // Hidden by the layout; nothing shows it.
  void cmdVURF4_Click();
  // The open order quantities of the header's order date, department and
  // supplier as fixed-price lines, once per editing (the import key).
  void cmdAddSIN_PO_Click();

 private:
  // The list by code (true) or by name into the current line.
  void PickByCodeOrName(bool byCode);
  // A material picked from a list into row r: the quotation check (refused:
  // nothing written), its cells, the price limits when asked, the quantity
  // and the amount, the totals; the cursor on the price.
  void FillPickedLine(int r, const MaterialValues& m, bool checkPriceLimit);

  // Columns 2 and 3 of fgItem_ValidateEdit: supplier item number and material
  // code. The common ending (AutoSize, pending events) follows in the caller.
  void ValidateMaterialColumn(int Row, int Col, bool& Cancel, const ItemEditValues& values);
  void SupplierItemEntry(int Row, bool& Cancel, const ItemEditValues& values);
  void MaterialCodeEntry(int Row, bool& Cancel, const ItemEditValues& values);
  // The line completion once a material was found: refused (nothing written)
  // when the quotation check refuses the material.
  void CompleteLine(int Row, int Col, bool& Cancel, const ItemEditValues& values, MaterialPath path,
                    const MaterialValues& material);
  // The cells into the row, the edited column's text into the editor.
  void WriteMaterialColumns(int Row, int Col, const QList<std::pair<int, QString>>& cells);
  // The price limits against the price the line holds; a warning only.
  void CheckLinePriceLimit(const QString& vurNo, int Row);
  // The quantity step (weight window or packs; no quantity given keeps qty)
  // and the amount, then the totals. positiveOnly: a weight of 0 or less is
  // no quantity either.
  void QuantityAndAmount(int Row, const QString& vurNo, std::optional<Decimal> qty, bool positiveOnly = false);
  // False (with the message on the bar) while a header field a new line needs is empty.
  bool AllowNewItem();
  // The sums over the grid's lines; FreeTaxAmt only when passed.
  void CalTamt(Decimal& TAmt, Decimal& TaxAmt, Decimal* FreeTaxAmt = nullptr);
  // The cell checks of columns 6 to 10; false after a database failure.
  bool ValidateLineColumn(int Row, int Col, bool& Cancel, const QString& editText);
  // The quantity typed on the touch keypad into column 7 of the current row.
  void TouchQuantityEntry();

  // Set by the first column change or the first cell check; never cleared.
  bool mbItemFirstMove = false;

 public:
  // =========================================================================
  // Supplier item buttons: lines from the supplier item picker
  // (supplier_picker/fmBVR640_supplier_items.cpp).
  // =========================================================================
  void cmdVURF3_Click();
  void cmdVURF5_Click();
  void cmdVURF6_Click();

 private:
  // Opens the picker on the supplier's history or quotations, multi or single
  // select by ckHelpSupp_NoMutiSelect; a single pick goes into the line that
  // was current. quotations: the picker's quotation mode, whose single pick
  // prices the line at 0 on slip type "Z".
  void OpenSupplierPicker(bool quotations, const QString& procName);
  // The picked material into row: checked against the quotations, priced,
  // its description from the material master, the quantity asked for.
  // Nothing is written without a pick or when the quotation check refuses.
  void WriteSupplierPick(int row, const fmHelpSupp_S& pick, bool zeroOnSlipTypeZ, const QString& procName);
  // After every supplier item button: the widths, the focus on the price
  // column and the header totals.
  void CloseSupplierPicker();

 public:

  // =========================================================================
  // Document prints: every button is bound in printing/fmBVR640_print_frame.cpp;
  // the frame the layouts share is printing/print_frame.h. Each group of
  // layouts is defined in its own file of printing/.
  // =========================================================================
  // The receiving slip (fmBVR640_print_slip.cpp).
  void cmdPrintQ_Click();
  // Purchase order form 1, two to a sheet, purchase request (fmBVR640_print_order1.cpp).
  void cmdPrintI1_Click();
  void cmdPrintID_Click();
  void cmdPrintP_Click();
  // Purchase order form 2, delivery notes 5 and 6 (fmBVR640_print_order2.cpp).
  void cmdPrintI2_Click();
  void cmdPrintI5_Click();
  void cmdPrintI6_Click();
  // The catering purchase order (fmBVR640_print_catering.cpp).
  void cmdPrintI3_Click();
  void cmdPrintI3I_Click();
  // Store purchase order 7, store order form 8 (fmBVR640_print_store.cpp).
  void cmdPrintI7_Click();
  void cmdPrintI8_Click();
  // The form-fill prints: the shown, every listed and the selected documents
  // (fmBVR640_print_formfill.cpp).
  void cmdPrintQ2_Click();
  void cmdPrintQ2_ALL_Click();
  void cmdPrintQ2B_Click();

  // =========================================================================
  // Browse-list print (printing/fmBVR640_list_print.cpp).
  // =========================================================================
  void cmdPrint_Click();
  void fgList_BeforeSort(int Col, int& Order);

  // =========================================================================
  // The shown document's text export (export/fmBVR640_text_export.cpp) and
  // the partner order file (export/fmBVR640_partner_file.cpp), bound in
  // export/fmBVR640_export_events.cpp.
  // =========================================================================
  void cmdExportCSV1_Click();
  void cmdExportQRV_Click();
  // One supplier's lines of one picked day as the partner's fixed-width file;
  // reports its own errors.
  void Export2File();

  // =========================================================================
  // The daily transfer file and its upload (export/fmBVR640_transfer.cpp).
  // =========================================================================
  void cmdSendData_Click();

  // The purchase-order import key: set by the import (line entry), emptied by
  // EnableEdit at every mode change, read by the save transactions.
  QString mvImportSPODate;
  QString mvImportDeptNo;
  QString mvImportSuppNo;

 protected:
  void Design() override;

 private:
  friend struct fmBVR640Probe;  // tests read the window state through it

  // --- Receiving frame: set-up (receiving/fmBVR640_setup.cpp).
  void InitForm();
  void UpdateDB();
  void SetItemGridLayout();
  void SetListGridLayout();
  void SetSideGridLayouts();
  QString BuildListSQL(bool withHeaderTable) const;
  void ApplyHiddenField(CheckBox& box, const char* key, Control& field, Control& label);

  // --- Receiving frame: modes and edit state (receiving/fmBVR640_modes.cpp).
  void SetUpdateMode();
  void SetPrintCfgMode();
  void EnableEdit(bool enable);
  void SetModeName(const char* mode);
  void EnableToolbar(bool browseButtons, bool addQuery, bool execCancel);
  void BrowseAfterListPrint();

  // --- Receiving frame: confirm checks (receiving/fmBVR640_commands.cpp, _update.cpp).
  bool ReconnectBeforeSave();
  bool OpenNewMainConnection();
  // The list row and the next mode after a save that committed (receiving/fmBVR640_after_save.cpp).
  void FollowSavedDocument(const std::function<void()>& follow);
  // False when there is none, or the server has closed it.
  static bool MainConnectionOpen();
  bool CloseDateRefuses();
  bool ChangeDeadlineRefuses();
  bool ValidateFocusedControl();
  void ListMove(int targetRow, bool atBoundary, const char* notice);

  // --- Design helpers (receiving/fmBVR640_design.cpp).
  void DesignCaptions();
  void DesignLayout();

  // --- Storage: the add transaction (storage/fmBVR640_addnew.cpp), and the
  // check and posting the save transactions share (storage/fmBVR640_postings.cpp).
  enum class SaveOutcome { Saved, Failed, NumberTaken };
  SaveOutcome WriteNewDocument();
  // The update transaction's writes inside the open transaction; false after
  // a failure (reported).
  bool WriteChangedDocument();
  // Its header rewritten, or removed with the last line (live 0), and the
  // imported order lines marked.
  bool WriteChangedHeader(int live);
  // Removes the shown document (storage/fmBVR640_update_delete.cpp): its
  // stock given back, its lines and header deleted, an audit row; one
  // transaction, true only when committed.
  bool ExecDelete();
  bool DataCheck();
  bool UpdSupp_S();
  // What both save transactions write of a grid row and of the header boxes
  // (the identities and the users are the caller's), and the order lines of
  // the imported materials marked received; false after a failure (reported
  // as procName).
  void LineFromBoxes(udtSIN& line) const;
  void LineFromRow(udtSIN& line, int r) const;
  void HeaderFromBoxes(udtSIN_H& head) const;
  bool MarkImportedOrderLines(const QString& procName);
  // After a committed save: the lines as stored (states 9, column 19 = the
  // quantity, deleted rows removed).
  void MarkLinesStored();
  struct StoredLine {
    Decimal qty;
    QString vurNo;    // trimmed
    QString vurFlag;  // trimmed, upper-cased
  };
  QHash<QString, StoredLine> mvStoredLines;  // by the line's SIN RNo (as text)
  // The stored line of row r; none for an added row or one not stored.
  const StoredLine* StoredLineOf(int r) const;
  // First in a save's transaction: the materials the rows name, locked in
  // code order where the database locks rows that way. False after the box
  // of a line whose material is missing, or after a failure (reported as
  // procName).
  bool LockLineMaterials(const QString& procName);
  // Every row the save keeps, but the tax line, names a material the
  // transaction found (those not looked up yet are read now); else the box
  // naming the first missing one and false.
  bool LineMaterialsExist();
  QSet<QString> mvMaterialsAsked;  // the materials the transaction looked up
  QSet<QString> mvMaterialsFound;  // those of them that VUR holds

  // --- A commit whose reply was lost with the connection
  // (storage/fmBVR640_lost_commit.cpp). What shows whether the add, update
  // or delete of a document was stored: its number, and for an update the
  // identities of the lines it added and deleted.
  struct CommitMarks {
    enum Kind { Add, Update, Delete } kind = Add;
    QString number;
    QList<qlonglong> added, deleted;
  };
  CommitMarks UpdateMarks() const;
  // After a failed commit: true when the connection had gone and the look-up
  // on a new one finds the work stored; otherwise false, the failure
  // reported, or (no look-up possible) the outcome remembered as unknown.
  bool CommitFailed(const CommitMarks& marks, const QString& procName);
  // Before the work on the shown document: the earlier commit of it whose
  // outcome is unknown looked up first.
  enum class EarlierCommit { None, Stored, Unknown };
  EarlierCommit LookUpEarlierCommit(CommitMarks::Kind kind);
  // Whether the work was stored, as the database shows now (on a new
  // connection when the main one has gone); nullopt when it cannot tell.
  std::optional<bool> CommitStored(const CommitMarks& marks, const QString& procName);
  // Once the window follows the work found stored, the user is told.
  void TellCommitFound();
  std::optional<CommitMarks> mvUnknownCommit;
  QString mvCommitFound;

  // --- Document display (receiving/fmBVR640_display.cpp).
  // The lines of the shown document, completed and totalled; false after a
  // failure (reported).
  bool DataDispItem();
  // The header record's number, last user and order date; false after a
  // failure (reported as procName).
  bool DispHeaderRecord(const QString& procName);
  // "第", the list's current row, "/", its documents and "筆資料".
  QString RecordCounter() const;
  // After a failed display: nothing of the document stays on the window, and
  // update and delete are off until a display succeeds.
  void DisplayFailed();
  // After a successful display: update and delete follow the mode again.
  void DisplaySucceeded();
  bool mbDisplayFailed = false;

  // --- The daily transfer file (export/fmBVR640_transfer.cpp): the day's
  // receiving lines, headers and issues as tagged sections of folder +
  // fileName, written under a temporary name and renamed when whole; no file
  // when the day has no rows. False, with nothing left behind, when an
  // argument is empty or a step failed (reported).
  bool GenSINFile(const QString& folder, const QString& fileName, const QString& day,
                  const std::optional<QString>& department = std::nullopt);

  // --- Hooks of the later subsystems, each defined in its own folder.
  void BindHeaderEvents();           // receiving: header fields
  void BindSettingsTabEvents();      // receiving: settings tab
  void BindPriceFixTabEvents();      // receiving: price-fix tab
  void BindSupplierHistoryTabEvents();  // receiving: supplier purchase-history tab
  void BindEntryEvents();            // entry: item grid and line commands
  void BindSupplierPickerEvents();   // supplier_picker: the supplier item buttons
  void BindPrintEvents();            // printing: document prints
  void BindListPrintEvents();        // printing: the browse-list print
  void BindExportEvents();           // export: text, partner and transfer files

  // --- Side tabs (receiving/fmBVR640_settings_tab.cpp, _pricefix_tab.cpp,
  // _supphist_tab.cpp).
  // Writes the box's state under its key, as the suite's programs read it.
  void StoreSettingBox(CheckBox& box);
  // The date check of textSInDate, also run by the tab's commands: false
  // (after the message) when the box holds no date.
  bool PriceFixDateAccepted();
  // The listed rows belong to the date they were listed for: another date in
  // the box empties the grid to its header row.
  void PriceFixGridFollowsDate();
  // The day's lines repriced inside the open transaction; false after a
  // failure (reported).
  bool WritePriceFix();
  // No supplier picked: the label's caption and tag.
  void ResetSupplierLabel();
  QString mvPriceFixDate;  // the stored date fgSupp_PO was listed for

  // --- Header fields: the keys they share and their common steps
  // (receiving/fmBVR640_header.cpp); department and supplier (_header_parties.cpp);
  // slip type, tax rate and payment (_header_terms.cpp); receiving, need and
  // delivery dates (_header_dates.cpp); document number, slip, send and pay
  // dates, invoice number and remark (_header_other.cpp).
  // Tags: txtDeptNo, txtSuppNo and txtSpoDate keep the value that last passed
  // their check or was picked; leaving the field with that value checks nothing.
  void BindHeaderField(TextBox& box, bool selectOnEntry, bool f8Picks);
  void BindPartyEvents();
  void BindTermsEvents();
  void BindDateEvents();
  void BindOtherHeaderEvents();
  // The document has lines: the item grid has rows under its header row
  // (deleted lines of an update stay there until the save).
  bool LinesPresent() const;
  // The initial and browse modes, in which the checks store nothing.
  bool HeaderChecksIdle() const;
  // A notice in the message bar (two beeps), kept in gvMsg.
  void HeaderNotice(const QString& msg);
  // A refused leave: the message in the bar or in a critical box, the text
  // selected (unless told otherwise), the focus kept.
  void RefuseInBar(TextBox& box, bool& Cancel, const QString& msg, bool select = true);
  void RefuseInBox(TextBox& box, bool& Cancel, const QString& msg);
  // The item grid takes the focus once the refused check is over.
  void FocusItemGrid();
  // frmCode's list into code and name; true when the user picked a row.
  bool PickCode(const QString& sql, TextBox& code, TextBox& name);

  // Department and supplier.
  void txtDeptNo_DblClick();
  void txtDeptNo_Validate(bool& Cancel);
  void txtSuppNo_KeyDown(int& KeyCode, int Shift);
  void txtSuppNo_DblClick();
  void txtSuppNo_Validate(bool& Cancel);
  void fgSUPP_Click();
  void lblSuppNo_Click();
  // Finds the supplier the field's text begins with (or names after "/"):
  // one is taken directly, several are offered in the picker. True when one
  // was taken or picked; failed after a statement failed.
  bool SearchSupplier(bool inCheck, bool& failed);
  // txtTaxRate from the supplier's row, emptied when there is none; false
  // when the statement failed.
  bool TakeSupplierTaxRate(const QString& suppNo);

  // Slip type, tax rate, payment.
  void txtSlipType_DblClick();
  void txtSlipType_Validate(bool& Cancel);
  void txtTaxRate_Validate(bool& Cancel);
  void txtPaid_DblClick();
  void txtPaid_Validate(bool& Cancel);

  // Receiving, need and delivery dates.
  void txtSInDate_DblClick();
  void txtSInDate_Validate(bool& Cancel);
  void txtIsuDate_DblClick();
  void txtIsuDate_Validate(bool& Cancel);
  void txtSpoDate_DblClick();
  void txtSpoDate_Validate(bool& Cancel);
  // The date picker into the box; true when a day was picked.
  bool PickHeaderDate(TextBox& box);
  // The receiving date's background: the edit colour on today, light orange
  // on any other day or a text that is no date.
  void ColorSInDate();
  // True when the closing date refuses this receiving date (display text).
  bool ClosedOn(const QString& shown) const;

  // Slip, send and pay dates, invoice number, remark.
  void HeaderDate_DblClick(TextBox& box);
  void HeaderDate_Validate(TextBox& box, bool& Cancel);
  void txtInvNo_Validate(bool& Cancel);
  void txtRemark_KeyPress(int& KeyAscii);

  // --- Window state (set-up and modes).
  QString mvMode;            // "INITMODE", "BROWSEMODE", "ADDNEWMODE", "UPDATEMODE", "PRINTCFGMODE"
  QString mvPOSMode;
  QString mvCloseDate;
  double mvSinDeadLine = 0;
  QString mvUseSPO;
  QString mvNoUpdatePrice;
  QString mvStockTrans;
  QString mvVURLock;
  QString mvPriceWarning;
  QString mvNOBuyPrice;
  QString mvFixedPrice;
  QString mvUseSOut;
  QString mvUseRcvWork;
  QString mvSinBySubDept;
  QString mvHeadOffice;
  QString mvListSQL;
  bool mbCopying = false;
};
