#pragma once
// frmCombo, the item-selection window at the bottom right of the screen: a
// list from a query or from an open record set, with a page-down button and
// a cancel button, and no title-bar buttons. Only a click on the list picks
// (Enter and Space do not); every click hides the window, also one that
// picks nothing. Esc and 取消 hide it without a pick.

#include <QString>
#include <memory>
#include <optional>

#include "dialogs/frmCode.h"

namespace db {
class Recordset;
}

class frmCombo : public PickerWindow {
 public:
  frmCombo();

  CommandButton cmdBottom{this, "cmdBottom"};
  CommandButton cmdCancel{this, "cmdCancel"};

  // The state of the last operation: whether a row was picked and its code.
  bool mbPicked = false;
  QString mvPickedCode;
  // The query DropDown last loaded; the same query is not run again.
  QString mvDropDownSQL;

  // Loads pvSQL (one column per field) and shows the list, also an empty one.
  // True with pvItem set when a row was picked; false leaves pvItem as it was.
  bool PickItem(const QString& pvSQL, QString& pvItem, const std::optional<QString>& pvLabel1 = std::nullopt,
                const std::optional<QString>& pvLabel2 = std::nullopt);
  // Shows the list of pvSQL without waiting; the headers become the field
  // names, then the labels. False (nothing shown) when a new query gives no
  // rows. A later click only records the pick in mbPicked and mvPickedCode:
  // nothing is written into the boxes.
  bool DropDown(const QString& pvSQL, TextBox& ptxt1, TextBox* ptxt2,
                const std::optional<QString>& pvLabel1 = std::nullopt,
                const std::optional<QString>& pvLabel2 = std::nullopt);
  // Loads pvSQL and shows the list at the bottom right, also an empty one. A
  // pick writes the code into ptxt1 and the description into ptxt2 (when
  // given) and gives true; a cancel writes nothing and gives false.
  bool ShowPick(const QString& pvSQL, TextBox& ptxt1, TextBox* ptxt2,
                const std::optional<QString>& pvLabel1 = std::nullopt,
                const std::optional<QString>& pvLabel2 = std::nullopt);
  // Lists fields 0 and 1 of the records from the current one to the end
  // (the record set is left at its end); false, nothing shown, without
  // records. A pick gives true with the code in pvItem and the description in
  // *pvF2 (when given); a cancel leaves both as they were.
  bool PickRST(const std::shared_ptr<db::Recordset>& pRST, QString& pvItem, QString* pvF2 = nullptr,
               const std::optional<QString>& pvLabel1 = std::nullopt,
               const std::optional<QString>& pvLabel2 = std::nullopt);

  // Handlers.
  void fgCode_Click();
  void cmdBottom_Click();
  void cmdCancel_Click();

 protected:
  void Design() override;
  void Form_Load() override;
  void Form_KeyDown(int& KeyCode, int Shift) override;
};
