#pragma once
// frmSure, the program's one modal message and confirmation box: a message,
// optionally a list (a record set laid out transposed, or lines added one by
// one), and the buttons OK and Cancel or OK alone. One instance
// (DefaultInstance<frmSure>()), only hidden after an answer; its list stays
// from one call to the next until ClearMsgFrom or PickRST resets it. Enter
// presses the button that has the focus; Esc answers Cancel, or OK where OK
// stands alone. The title-bar close unloads the box and answers false.
//
//   if (DefaultInstance<frmSure>().SHOWMSG(G.gvMsg)) ...        // OK and Cancel
//   DefaultInstance<frmSure>().SHOWMSG(G.gvMsg, "訊息視窗", "N");  // OK alone

#include <QString>
#include <QVariant>
#include <memory>

#include "platform/forms.h"
#include "platform/grid_widget.h"

namespace db {
class Recordset;
}

class frmSure : public Form {
 public:
  frmSure();

  // The button bar across the bottom.
  Panel elaSure{this, "elaSure"};
  CommandButton cmdOK{elaSure, "cmdOK"};
  CommandButton cmdCancel{elaSure, "cmdCancel"};
  // The content above it: the message frame and the list panel.
  Panel vsElastic2{this, "vsElastic2"};
  Panel ela1{vsElastic2, "ela1"};
  Panel elaMsg{ela1, "elaMsg"};
  Panel elaList{vsElastic2, "elaList"};
  FlexGridControl fgList{elaList, "fgList"};

  // Emptied when the box loads; nothing else uses it.
  QVariant fvFormSize;

  // Shows pvMsg (a number as its text) under pvTitle and waits for the
  // answer: true when OK was pressed. pvReturn "N" (any case) shows OK alone.
  // pRST, when given, becomes the list (PickRST). pbShortSize asks for the low
  // box when the list has no rows. A Null message is reported and answers
  // false without showing the box.
  bool SHOWMSG(const QVariant& pvMsg, const QString& pvTitle = QStringLiteral("訊息視窗"),
               const QString& pvReturn = QStringLiteral("Y"),
               const std::shared_ptr<db::Recordset>& pRST = nullptr,
               const QString& pvButtonOKTitle = QStringLiteral("確定"),
               const QString& pvButtonCancelTitle = QStringLiteral("取消"), bool pbShortSize = false);
  // The list from the record set's current record to its end: one row per
  // field (its name in the fixed column 0), one column per record. The record
  // set is left at its end. Always false.
  bool PickRST(const std::shared_ptr<db::Recordset>& pRST);
  // One line of Tab-separated cells appended to the list; the list takes as
  // many columns as the line has cells.
  void AddLine(const QString& pvLine);
  // Empties the message and the list (font size back to 12).
  void ClearMsgFrom();
  // Fixed columns, fixed rows and font size of the list.
  void SetList(int pvFixedCols, int pvFixedRows, double pvFontSize);

  // Handlers.
  void cmdOK_Click();
  void cmdCancel_Click();

 protected:
  void Design() override;
  void Form_Load() override;
  void Form_Activate() override;
  void Form_KeyDown(int& KeyCode, int Shift) override;

 private:
  // The message frame over the content area of a box of that height.
  void placeContent(double height);

  bool mbAnswer = false;
};
