#pragma once
// The material window: maintenance of the material table VUR (query, browse,
// add, change, delete, print), and the add-material dialog that line entry
// opens through ShowVUR when a typed material does not exist. Once opened as
// the dialog the window stays the dialog for the whole run.
//
// The implementation is split by concern: fmBVR380_design.cpp (controls and
// layout), fmBVR380_modes.cpp (load, set-up, modes, cancel, exit, keys),
// fmBVR380_save.cpp (the dialog, the confirm command and the save
// transactions), fmBVR380_fields.cpp (the entry rules of the boxes),
// fmBVR380_list.cpp (the list layout, the display of a record, the row reload),
// fmBVR380_browse.cpp (the query, the page toggle, the navigation and the
// list's events), fmBVR380_picture.cpp (the picture and the store boxes),
// fmBVR380_delete.cpp (the delete command), fmBVR380_renumber.cpp (a
// material's number changed in every table that carries it),
// fmBVR380_pos.cpp (the POS material lists), fmBVR380_stores.cpp (the store
// assignment on the list page and the POS export settings),
// fmBVR380_print.cpp (the list print, the quotation request, the receiving
// history and the buy-price window).

#include <QString>
#include <QVariant>

#include "platform/forms.h"
#include "platform/grid_widget.h"

struct udtVUR;
struct PosPriceRule;

// The columns of the material list fgList: one per VUR column, in the order
// of the list statement.
enum fgVURListCols : int {
  vlRNo = 0,  // hidden
  vlVURNo,
  vlVURNo_S,
  vlLType,
  vlVURName,
  vlVURDscp,
  vlUnit,
  vlBuyPrice,
  vlLastQty,
  vlLastAmt,
  vlInQty,
  vlInAmt,
  vlOUTQty,
  vlOutAmt,
  vlVURQty,
  vlQty1,  // to vlQty1 + 9: Qty10
  vlSafeQty = vlQty1 + 10,
  vlAvgPrice,
  vlSalePrice,
  vlPriceRate,
  vlBuyDate,
  vlBuySuppNo,
  vlVURFlag,
  vlUUnit,
  vlSUnit,
  vlDUnit,
  vlDSpec,
  vlUQty,
  vlPurPriceB,
  vlPurPriceE,
  vlPurQtyB,
  vlPurQtyE,
  vlMinBuy,
  vlInTax,
  vlImageFile,
  vlRemark,
  vlUserID,
  vlUpdUserID,
  vlFileDate,
  vlUpdDate,
  vlStoreID,
  vlColumns  // 50
};

class fmBVR380 : public Form {
 public:
  fmBVR380();

  // ---- Header
  Panel elaHead{this, "elaHead"};
  ControlArray<Label> lblHead{elaHead, "lblHead", 0, 2};

  // ---- Pages: 0 the material's boxes, 1 the list, 2 other work
  Panel elaMain{this, "elaMain"};
  IndexTab tabPage{elaMain, "tabPage"};
  Panel fraPage0{tabPage, "fraPage0"};
  Panel fraPage1{tabPage, "fraPage1"};
  Panel fraPage2{tabPage, "fraPage2"};
  IndexTab vsIndexTab1{fraPage0, "vsIndexTab1"};
  Panel fraSub1{vsIndexTab1, "fraSub1"};
  Panel fraSub2{vsIndexTab1, "fraSub2"};
  Panel fraSub3{vsIndexTab1, "fraSub3"};

  // The boxes, declared in their tab order.
  TextBox txtVURNo{fraPage0, "txtVURNo"};
  TextBox txtVURNo_S{fraPage0, "txtVURNo_S"};
  TextBox txtLType{fraPage0, "txtLType"};
  TextBox txtVURName{fraPage0, "txtVURName"};
  TextBox txtVURDscp{fraPage0, "txtVURDscp"};
  TextBox txtUnit{fraPage0, "txtUnit"};
  TextBox txtPurPriceB{fraPage0, "txtPurPriceB"};
  TextBox txtPurPriceE{fraPage0, "txtPurPriceE"};
  TextBox txtPurQtyB{fraPage0, "txtPurQtyB"};
  TextBox txtPurQtyE{fraPage0, "txtPurQtyE"};
  TextBox txtImageFile{fraPage0, "txtImageFile"};
  TextBox txtUUnit{fraSub1, "txtUUnit"};
  TextBox txtSUnit{fraSub1, "txtSUnit"};
  TextBox txtDUnit{fraSub1, "txtDUnit"};
  TextBox txtDSpec{fraSub1, "txtDSpec"};
  TextBox txtMinBuy{fraSub1, "txtMinBuy"};
  TextBox txtVURFlag{fraSub1, "txtVURFlag"};
  TextBox txtUQty{fraSub1, "txtUQty"};
  TextBox txtPriceRate{fraSub1, "txtPriceRate"};
  TextBox txtInTAX{fraSub1, "txtInTAX"};
  TextBox txtRemark{fraSub1, "txtRemark"};
  TextBox txtUserID{fraSub1, "txtUserID"};
  TextBox txtUpdUserID{fraSub1, "txtUpdUserID"};
  TextBox txtStoreID{fraSub1, "txtStoreID"};
  TextBox txtLastQty{fraSub2, "txtLastQty"};
  TextBox txtLastAmt{fraSub2, "txtLastAmt"};
  TextBox txtInQty{fraSub2, "txtInQty"};
  TextBox txtInAmt{fraSub2, "txtInAmt"};
  TextBox txtOutQty{fraSub2, "txtOutQty"};
  TextBox txtOutAmt{fraSub2, "txtOutAmt"};
  TextBox txtVURQty{fraSub2, "txtVURQty"};
  TextBox txtSafeQty{fraSub2, "txtSafeQty"};
  TextBox txtBuyDate{fraSub2, "txtBuyDate"};
  TextBox txtBuySuppNo{fraSub2, "txtBuySuppNo"};
  TextBox txtAvgPrice{fraSub2, "txtAvgPrice"};
  TextBox txtSalePrice{fraSub2, "txtSalePrice"};
  TextBox txtBuyPrice{fraSub2, "txtBuyPrice"};
  TextBox txtQty1{fraSub3, "txtQty1"};
  TextBox txtQty2{fraSub3, "txtQty2"};
  TextBox txtQty3{fraSub3, "txtQty3"};
  TextBox txtQty4{fraSub3, "txtQty4"};
  TextBox txtQty5{fraSub3, "txtQty5"};
  TextBox txtQty6{fraSub3, "txtQty6"};
  TextBox txtQty7{fraSub3, "txtQty7"};
  TextBox txtQty8{fraSub3, "txtQty8"};
  TextBox txtQty9{fraSub3, "txtQty9"};
  TextBox txtQty10{fraSub3, "txtQty10"};
  // Never shown: they carry the record's number and time stamps.
  TextBox txtRNo{fraPage0, "txtRNo"};
  TextBox txtFileDate{fraPage0, "txtFileDate"};
  TextBox txtUpdDate{fraPage0, "txtUpdDate"};
  Image Image1{fraPage0, "Image1"};

  // The captions beside the boxes, in the boxes' order on each page.
  ControlArray<Label> lblField0{fraPage0, "lblField0", 0, 10};
  ControlArray<Label> lblField1{fraSub1, "lblField1", 0, 12};
  ControlArray<Label> lblField2{fraSub2, "lblField2", 0, 12};
  ControlArray<Label> lblField3{fraSub3, "lblField3", 1, 10};
  ControlArray<Label> lblNote1{fraSub1, "lblNote1", 0, 2};

  // Page 1: the material list.
  FlexGridControl fgList{fraPage1, "fgList"};
  // The store assignment of the list's rows.
  CheckBox checkAllStore{fraPage1, "checkAllStore"};
  CheckBox checkAllVUR{fraPage1, "checkAllVUR"};
  CommandButton cmdToStore{fraPage1, "cmdToStore"};
  CommandButton cmdClearSetting{fraPage1, "cmdClearSetting"};

  // Page 2: renumbering and the POS material lists.
  Frame fraRenumber{fraPage2, "fraRenumber"};
  Label lblVURNo_Old{fraRenumber, "lblVURNo_Old"};
  TextBox textVURNo_Old{fraRenumber, "textVURNo_Old"};
  TextBox txtVURName_Old{fraRenumber, "txtVURName_Old"};
  Label lblVURNo_New{fraRenumber, "lblVURNo_New"};
  TextBox textVURNo_New{fraRenumber, "textVURNo_New"};
  CommandButton cmdUpdCheck{fraRenumber, "cmdUpdCheck"};
  ControlArray<Label> lblRenumberNote{fraRenumber, "lblRenumberNote", 0, 1};
  Frame fraPOS{fraPage2, "fraPOS"};
  Label lblTextDir{fraPOS, "lblTextDir"};
  TextBox TextDir{fraPOS, "TextDir"};
  CheckBox checkNoPrice{fraPOS, "checkNoPrice"};
  CheckBox checkMatPriceBySupp_PO{fraPOS, "checkMatPriceBySupp_PO"};
  CheckBox checkBuySuppNo{fraPOS, "checkBuySuppNo"};
  CommandButton cmdVURMatList{fraPOS, "cmdVURMatList"};
  CommandButton cmdGeVURMatList{fraPOS, "cmdGeVURMatList"};
  // Never shown: the POS materials of the per-store lists.
  FlexGridControl fgTemp{fraPage2, "fgTemp"};

  // ---- Command bar
  Panel elaCmd{this, "elaCmd"};
  CommandButton cmdAddnew{elaCmd, "cmdAddnew"};
  CommandButton cmdQuery{elaCmd, "cmdQuery"};
  CommandButton cmdUpdate{elaCmd, "cmdUpdate"};
  CommandButton cmdDelete{elaCmd, "cmdDelete"};
  CommandButton cmdPrint{elaCmd, "cmdPrint"};
  CommandButton cmdBrowse{elaCmd, "cmdBrowse"};
  CommandButton cmdFirst{elaCmd, "cmdFirst"};
  CommandButton cmdPrevious{elaCmd, "cmdPrevious"};
  CommandButton cmdNext{elaCmd, "cmdNext"};
  CommandButton cmdLast{elaCmd, "cmdLast"};
  CommandButton cmdFixBuyPrice{elaCmd, "cmdFixBuyPrice"};
  CommandButton cmdQrySIn{elaCmd, "cmdQrySIn"};
  CommandButton cmdSuppQuotForm{elaCmd, "cmdSuppQuotForm"};
  CommandButton cmdExec{elaCmd, "cmdExec"};
  CommandButton cmdCancel{elaCmd, "cmdCancel"};

  // ---- Status bar
  Panel elaStatus{this, "elaStatus"};
  Label lblMode{elaStatus, "lblMode"};
  Panel elaMsg{elaStatus, "elaMsg"};
  Label lblStatus{elaStatus, "lblStatus"};
  CommandButton cmdExit{elaStatus, "cmdExit"};

  // ---- Results of the add-material dialog, read by the caller once it closed.
  QVariant gvVURName;
  QVariant gvUnit;
  QVariant gvVURDscp;
  QVariant gvLType;
  QVariant gvVURFlag;
  QVariant gvVURNo;  // "" when nothing was added
  QVariant gvUqty;   // a number
  QVariant gvInPrice;
  QVariant gvVURNo_S;
  QVariant gvInTax;
  QVariant gvMinBuy;  // a number
  // The customer edition (work parameter CustApp, upper-cased).
  QVariant gvCustApp;

  // ---- Window state, shared by the window's parts.
  // "INITMODE", "BROWSEMODE", "ADDNEWMODE", "UPDATEMODE" or "PRINTCFGMODE";
  // also the message ID of the mode caption. Empty before the first mode.
  QString mvMode;
  // True once the window serves as the add-material dialog; never cleared.
  bool mbDialog = false;
  QString mvListSQL;
  // The picture folder, relative to the program's folder, ending with the separator.
  QString mvImageFilePath;
  QString mvUpdNoPrice;
  QString mvFixedPrice;

  // ---- Public operations
  void SetInitMode();
  void SetBrowseMode();
  void SetADDNEWMODE();
  void DataDisp();
  // Shows the window modally as the add-material dialog for the code pvVURNo;
  // the outcome is in the results above once it returns.
  void ShowVUR(const QVariant& pvVURNo);

  // ---- Modes and commands
  void SetUpdateMode();
  void SetPrintCfgMode();
  void EnableEdit(bool flag);
  bool ExecLockEdit();
  void ExecLockRelease();
  void InitForm();
  // Adds the columns InTax, MinBuy and StoreID to VUR where they are missing.
  void UpdateDB();
  void cmdAddnew_Click();
  void cmdUpdate_Click();
  void cmdCancel_Click();
  void cmdExit_Click();
  void cmdExec_Click();
  void tabPage_Switch(int OldTab, int NewTab, int& Cancel);
  void elaMsg_Click();

  // ---- Save path
  bool ExecAddNew();
  bool ExecUpdate();
  // Deletes the material shown (txtRNo), with its quotations and its store
  // assignments when asked, in one transaction; true once committed.
  bool ExecDelete(bool withQuotations = false, bool withStores = false);
  bool DataCheck();
  void FG2UDT(udtVUR& rec);
  void RefreshFGListRow();

  // ---- Delete and renumbering
  void cmdDelete_Click();
  void cmdUpdCheck_Click();
  void textVURNo_Old_Validate(bool& Cancel);
  // Whether the user may change a material's number: the administrator
  // alone, by an exact, case-sensitive comparison of the user ID.
  static bool MayChangeNumber();

  // ---- The list: query, navigation and its events
  void cmdQuery_Click();
  // The query window's material conditions, then the list loaded; false
  // when the conditions were cancelled or an error stopped it.
  bool ExecQuery();
  void cmdBrowse_Click();
  void cmdFirst_Click();
  void cmdPrevious_Click();
  void cmdNext_Click();
  void cmdLast_Click();
  void fgList_RowColChange();
  void fgList_DblClick();
  void fgList_KeyPress(int& KeyAscii);
  void fgList_BeforeSort(int Col, int& Order);
  void fgList_AfterSort(int Col, int Order);
  // Whether the list holds at least one material (row 0 is the header).
  bool HasRecords();

  // ---- Print, quotation request, receiving history, buy prices
  void cmdPrint_Click();
  void cmdQrySIn_Click();
  void cmdSuppQuotForm_Click();
  void cmdFixBuyPrice_Click();

  // ---- The picture and the store
  void Image1_Click();
  void Image1_DblClick();
  void txtImageFile_KeyDown(int& KeyCode, int Shift);
  void txtImageFile_Validate(bool& Cancel);
  void txtStoreID_DblClick();
  // The picture folder: the program's folder and mvImageFilePath.
  QString PictureFolder() const;
  // Whether a picture name is a bare file name, as the folder is joined to it.
  static bool IsPictureName(const QString& name);

  // ---- The POS material lists and the store assignment
  void cmdGeVURMatList_Click();
  void cmdVURMatList_Click();
  void cmdToStore_Click();
  void cmdClearSetting_Click();
  void checkNoPrice_Click();
  void checkMatPriceBySupp_PO_Click();
  void checkBuySuppNo_Click();
  void TextDir_DblClick();
  void TextDir_Validate(bool& Cancel);

  // ---- Entry rules of the boxes
  void txtLType_DblClick();
  void txtLType_KeyDown(int& KeyCode, int Shift);
  void txtUnit_DblClick();
  void txtUnit_KeyDown(int& KeyCode, int Shift);
  void txtUUnit_DblClick();
  void txtRemark_DblClick();
  void txtInTAX_DblClick();
  void txtVURFlag_KeyDown(int& KeyCode, int Shift);
  void txtVURFlag_KeyPress(int& KeyAscii);
  void txtVURFlag_Validate(bool& Cancel);
  // The leave check of the number boxes: empty or a number, else the focus stays.
  void NumberBox_Validate(TextBox& box, bool& Cancel);
  // Shows the box's page and gives it the focus.
  void focusBox(TextBox& box);

  // The list statement: every VUR column in list order, without a condition.
  static QString ListSQL();
  // The list header texts, joined by "|".
  static QString ListHeader();
  // The grid snapshot taken when the print-column choice starts.
  static QString SnapshotFile();

 protected:
  void Design() override;
  void Form_Load() override;
  void Form_Resize() override;
  void Form_KeyDown(int& KeyCode, int Shift) override;
  void Form_QueryUnload(int& Cancel, int UnloadMode) override;

 private:
  void bindFieldRules();
  void bindListEvents();
  void bindPictureAndStore();
  void bindRenumber();
  void bindPrintCommands();
  // The end of a list print: marks cleared, captions sorting again, browse
  // mode, and the outcome on the message bar.
  void ListPrintDone(bool printed);
  // The delete after its questions; false when it emptied the list (the
  // initial mode then keeps the delete button off).
  bool DeleteShown();
  // The renumbering after the right and the boxes are checked.
  void Renumber();
  // The list rows of the material of record number rno loaded again, and
  // the boxes when they show it.
  void FollowRenumber(const QString& rno, const QString& newNo);

  void bindPosLists();
  void bindStoreAssignment();
  // The start of both POS list commands from the folder on: the folder
  // (created when missing), the price rule and, for the quotation prices, the
  // picked day as a date literal. False when the command ends there.
  bool PosListStart(QString& folder, PosPriceRule& rule, QString& dayLiteral);
  // The chosen rows (every row with checkAllVUR) marked with dspec and the
  // store code, in the table, the list and the boxes of the record shown.
  void MarkListRows(const QString& dspec, const QString& store, const QString& procName);
  // The option box's state under its key of the settings store.
  void SaveOption(CheckBox& box, const QString& key);
  // The Home, End, Page Up and Page Down keys of the window.
  void ListKeyDown(int KeyCode);
  // One move of the list's current row; at the boundary the notice instead.
  void ListMove(int targetRow, bool atBoundary, const char* notice);
  // Copies the file chosen in the open dialog into the picture folder.
  void ChoosePicture();
  void layoutBoxes();
  void setModeCaption(const QString& mode);
  void setCommands(bool addAndQuery, bool browse, bool confirm);
  void clearResults();
  void setResults();
  // The code list of CodeType into the box.
  void pickCode(TextBox& box, const QString& codeType);
  // The boxes in the order of the list columns.
  std::vector<TextBox*> listBoxes();
  // "第r/n筆資料" for the list's current row.
  QString RecordCounter();
  // The boxes with the leave check, in tab order.
  std::vector<TextBox*> numberBoxes();
  // Set by DataCheck when a number box was refused: the confirm then stays
  // open for the correction instead of failing the save.
  bool mbNumberRefused = false;
  // The list row the boxes show; a row change to it again shows nothing anew.
  int mvShownRow = 0;
};
