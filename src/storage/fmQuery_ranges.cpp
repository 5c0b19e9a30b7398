// The range boxes: receiving, slip, delivery and pay dates, and document
// numbers, each a from-box and a to-box that bound on their own.
#include "dialogs/frmFgDate.h"
#include "foundation/dates.h"
#include "foundation/window_helpers.h"
#include "platform/vb.h"
#include "storage/fmQuery.h"

// Handles the from and to boxes of the date ranges and the document numbers. A date comes from the
// shared calendar through PickDate or is typed, and on leaving the box CheckDate completes and
// verifies it. The document numbers get only the common field keys. The boxes keep readable text;
// BuildWhere converts the dates to their stored form when the query button is pressed.
void fmQuery::BindRangeEvents() {
  for (TextBox* t : {&txtSInDateB, &txtSInDateE, &txtSinNoB, &txtSinNoE, &txtSlipDateB, &txtSlipDateE,
                     &txtSendDateB, &txtSendDateE, &txtPayDateB, &txtPayDateE})
    BindFieldKeys(*t);
  BVR_ON(txtSInDateB, KeyDown);
  BVR_ON(txtSInDateE, KeyDown);
  BVR_ON(txtSInDateB, DblClick);
  BVR_ON(txtSInDateE, DblClick);
  BVR_ON(txtSlipDateB, DblClick);
  BVR_ON(txtSlipDateE, DblClick);
  BVR_ON(txtSendDateB, DblClick);
  BVR_ON(txtSendDateE, DblClick);
  BVR_ON(txtPayDateB, DblClick);
  BVR_ON(txtPayDateE, DblClick);
  // The document-number boxes bind no Validate, so whatever is typed there becomes a bound as it
  // stands.
  BVR_ON(txtSInDateB, Validate);
  BVR_ON(txtSInDateE, Validate);
  BVR_ON(txtSlipDateB, Validate);
  BVR_ON(txtSlipDateE, Validate);
  BVR_ON(txtSendDateB, Validate);
  BVR_ON(txtSendDateE, Validate);
  BVR_ON(txtPayDateB, Validate);
  BVR_ON(txtPayDateE, Validate);
}

// F8 opens the calendar in the receiving-date boxes only.
void fmQuery::txtSInDateB_KeyDown(int& KeyCode, int Shift) {
  (void)Shift;
  KeyToTab(KeyCode);
  // Going through the double-click handler keeps one path to the calendar for both key and mouse.
  if (KeyCode == vbKeyF8) txtSInDateB_DblClick();
}

void fmQuery::txtSInDateE_KeyDown(int& KeyCode, int Shift) {
  (void)Shift;
  KeyToTab(KeyCode);
  if (KeyCode == vbKeyF8) txtSInDateE_DblClick();
}

void fmQuery::PickDate(TextBox& box) {
  // The calendar opens on the month it showed last.
  frmFgDate& picker = DefaultInstance<frmFgDate>();
  // A calendar closed without a pick leaves the box as it was. The picker is one shared instance,
  // so its date is read straight after the call, before another box can use it.
  if (picker.PickDate()) box.Text = picker.DATEPICKED;
}

void fmQuery::txtSInDateB_DblClick() { PickDate(txtSInDateB); }
void fmQuery::txtSInDateE_DblClick() { PickDate(txtSInDateE); }
void fmQuery::txtSlipDateB_DblClick() { PickDate(txtSlipDateB); }
void fmQuery::txtSlipDateE_DblClick() { PickDate(txtSlipDateE); }
void fmQuery::txtSendDateB_DblClick() { PickDate(txtSendDateB); }
void fmQuery::txtSendDateE_DblClick() { PickDate(txtSendDateE); }
void fmQuery::txtPayDateB_DblClick() { PickDate(txtPayDateB); }
void fmQuery::txtPayDateE_DblClick() { PickDate(txtPayDateE); }

void fmQuery::CheckDate(TextBox& box, bool& Cancel) {
  const QString typed = box.Text();
  if (vb::Trim(typed).isEmpty()) return;  // no bound
  // The user could not correct a locked box, so refusing its text would hold the focus there for
  // good.
  if (box.Locked()) return;
  // Digits alone gain their separators; the box keeps the completed text,
  // not the stored form.
  const QString completed = dateAddSep(typed);
  // The test uses the same DBDateSave conversion as the clause, so a text accepted here does not
  // turn into a NULL bound that matches nothing.
  if (vb::IsDate(DBDateSave(completed))) {
    box.Text = completed;
    return;
  }
  DispElaMsg(elaMsg, QStringLiteral("日期格式錯誤"));
  // The text stays as typed, without added separators, and is selected so that the next key
  // replaces it.
  Refuse(box, Cancel);
}

// These handlers pass no procedure name, unlike the code checks, because CheckDate runs no query
// and has no database error to report.
void fmQuery::txtSInDateB_Validate(bool& Cancel) { CheckDate(txtSInDateB, Cancel); }
void fmQuery::txtSInDateE_Validate(bool& Cancel) { CheckDate(txtSInDateE, Cancel); }
void fmQuery::txtSlipDateB_Validate(bool& Cancel) { CheckDate(txtSlipDateB, Cancel); }
void fmQuery::txtSlipDateE_Validate(bool& Cancel) { CheckDate(txtSlipDateE, Cancel); }
void fmQuery::txtSendDateB_Validate(bool& Cancel) { CheckDate(txtSendDateB, Cancel); }
void fmQuery::txtSendDateE_Validate(bool& Cancel) { CheckDate(txtSendDateE, Cancel); }
void fmQuery::txtPayDateB_Validate(bool& Cancel) { CheckDate(txtPayDateB, Cancel); }
void fmQuery::txtPayDateE_Validate(bool& Cancel) { CheckDate(txtPayDateE, Cancel); }
