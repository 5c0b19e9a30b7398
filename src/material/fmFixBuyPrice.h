#pragma once
// fmFixBuyPrice, the buy-price fixing window of the material window: the
// queried materials with their buy price in a grid, each price written to VUR
// as its cell is left. ShowForm tells the caller whether a price was saved
// during that showing. One instance, hidden after each use.
//
//   if (DefaultInstance<fmFixBuyPrice>().ShowForm()) ...  // a price changed

#include <QString>
#include <QVariant>
#include <optional>

#include "platform/forms.h"
#include "platform/grid_widget.h"

class fmFixBuyPrice : public Form {
 public:
  fmFixBuyPrice();

  // ---- Head: program code, title, today's date
  ControlArray<Label> lblHead{this, "lblHead", 0, 2};
  // ---- Body
  CommandButton cmdQry{this, "cmdQry"};
  TextBox txtFindVUR{this, "txtFindVUR"};
  CommandButton cmdFindVUR{this, "cmdFindVUR"};
  FlexGridControl fgList{this, "fgList"};
  // ---- Foot
  CommandButton cmdExit{this, "cmdExit"};
  Panel elaMsg{this, "elaMsg"};

  // The grid emptied, then the window shown modally; true when a price was
  // saved while it was open. pvLType is not used.
  bool ShowForm(const std::optional<QVariant>& pvLType = std::nullopt);
  void InitForm();

  // Handlers.
  void cmdQry_Click();
  void cmdFindVUR_Click();
  void cmdExit_Click();
  void fgList_KeyDown(int& KeyCode, int Shift);
  void fgList_KeyPress(int& KeyAscii);
  void fgList_ValidateEdit(int Row, int Col, bool& Cancel);

  // The one price column the grid lists and the edits write.
  static QString PriceColumn();

 protected:
  void Design() override;
  void Form_Load() override;

 private:
  bool mbPriceSaved = false;
};
