// The receiving, need and delivery dates of the header: their pickers and
// their checks, the closing date, one edition's rule against past dates, and
// the receiving date's colour while it is not today.
#include <QRegularExpression>
#include <optional>

#include "dialogs/frmFgDate.h"
#include "foundation/dates.h"
#include "foundation/globals.h"
#include "foundation/window_helpers.h"
#include "platform/clock.h"
#include "platform/prompter.h"
#include "platform/vb.h"
#include "receiving/fmBVR640.h"

#include <QRegularExpression>

namespace {

constexpr long kNotTodayBackColor = 0xC0E0FF;  // light orange
const QString kOrderDateLocked = QStringLiteral("已經輸入物料品項,不可以再改變訂購日期");
const QString kBadDate = QStringLiteral("日期格式錯誤");

// The stored date of a display text; invalid when the text is no date.
QDate storedDate(const QString& shown) {
  const QString stored = DBDateSave(shown);
  return stored.isEmpty() ? QDate() : vb::DateValue(QVariant(stored));
}

// A typed date completed with the separators, or nothing when it is no date.
std::optional<QString> completedDate(const QString& typed) {
  const QString t = dateAddSep(typed);
  if (!vb::IsDate(QVariant(DBDateSave(t)))) return std::nullopt;
  return t;
}

}  // namespace

void fmBVR640::BindDateEvents() {
  BVR_ON(txtSInDate, DblClick);
  BVR_ON(txtSInDate, Validate);
  BVR_ON(txtIsuDate, DblClick);
  BVR_ON(txtIsuDate, Validate);
  BVR_ON(txtSpoDate, DblClick);
  BVR_ON(txtSpoDate, Validate);
}

bool fmBVR640::PickHeaderDate(TextBox& box) {
  frmFgDate& picker = DefaultInstance<frmFgDate>();
  if (!picker.PickDate()) return false;
  box.Text = picker.DATEPICKED;
  return true;
}

void fmBVR640::ColorSInDate() {
  txtSInDate.BackColor = storedDate(txtSInDate.Text) == vb::Date() ? kEditBackColor : kNotTodayBackColor;
}

// Compared as dates: the closing day itself is closed, and so is a missing
// date. A date that cannot be read is left to the format test.
bool fmBVR640::ClosedOn(const QString& shown) const {
  if (mvCloseDate.isEmpty()) return false;
  if (vb::Trim(shown).isEmpty()) return true;
  const QString stored = DBDateSave(shown);
  if (stored.isEmpty()) return false;
  // The closing date is kept with a four-digit year or as the calendar shows dates.
  static const QRegularExpression fourDigitYear(QStringLiteral("^\\s*\\d{4}\\D"));
  QString close = mvCloseDate;
  if (!(fourDigitYear.match(close).hasMatch() && vb::IsDate(QVariant(close)))) {
    const QString calendar = DBDateSave(close);
    if (!calendar.isEmpty()) close = calendar;
  }
  if (vb::IsDate(QVariant(close))) return vb::DateValue(QVariant(stored)) <= vb::DateValue(QVariant(close));
  return close >= stored;  // a closing date that is no date compares as stored text
}

// The receiving date is checked when it is left, not when it is picked.
void fmBVR640::txtSInDate_DblClick() {
  if (txtSInDate.Locked()) return;
  if (!PickHeaderDate(txtSInDate)) return;
  ColorSInDate();
}

void fmBVR640::txtSInDate_Validate(bool& Cancel) {
  if (vb::Trim(txtSInDate.Text).isEmpty()) return;
  if (HeaderChecksIdle()) return;
  txtSInDate.Text = dateAddSep(txtSInDate.Text);
  if (ClosedOn(txtSInDate.Text)) {
    const QString msg = QStringLiteral("已經關帳,無法修改");
    MsgBox(msg, vbOKOnly);
    HeaderNotice(msg);
    SelectText(txtSInDate);
    Cancel = true;
    return;
  }
  // Four characters holding the separator (3/15) are no date of this field.
  const QString trimmed = vb::Trim(txtSInDate.Text);
  if (vb::Len(trimmed) == 4 && !vb::IsNumeric(QVariant(trimmed))) {
    SelectText(txtSInDate);
    Cancel = true;
    return;
  }
  const std::optional<QString> t = completedDate(txtSInDate.Text);
  if (!t) return RefuseInBox(txtSInDate, Cancel, kBadDate);
  txtSInDate.Text = *t;
  // This edition buys for today and later; its administrators may go back.
  const QString group = G.gsGrpID;
  if (G.gvCustApp == u"YLMA" && mvFixedPrice == u"Y" && vb::UCase(group) != u"ADMIN" && group != u"SUPER" &&
      storedDate(*t) < vb::Date()) {
    G.gvMsg = QStringLiteral("採購日期必需大於今日");
    MsgBox(G.gvMsg, vbCritical);
    Cancel = true;
    FocusItemGrid();
  }
}

void fmBVR640::txtIsuDate_DblClick() { PickHeaderDate(txtIsuDate); }

void fmBVR640::txtIsuDate_Validate(bool& Cancel) {
  if (vb::Trim(txtIsuDate.Text).isEmpty()) return;
  if (HeaderChecksIdle()) return;
  const std::optional<QString> t = completedDate(txtIsuDate.Text);
  if (!t) return RefuseInBox(txtIsuDate, Cancel, kBadDate);
  txtIsuDate.Text = *t;
  ColorSInDate();
}

// No lock test: under VURLOCK the picker is how the locked date is set.
void fmBVR640::txtSpoDate_DblClick() {
  if (mvFixedPrice == u"Y" && LinesPresent() && !txtSpoDate.Text().isEmpty()) return HeaderNotice(kOrderDateLocked);
  // A picked date is a date: its check passes on the tag.
  if (PickHeaderDate(txtSpoDate)) txtSpoDate.Tag = txtSpoDate.Text;
}

void fmBVR640::txtSpoDate_Validate(bool& Cancel) {
  if (vb::Trim(txtSpoDate.Text).isEmpty()) return;
  if (txtSpoDate.Text() == txtSpoDate.Tag()) return;
  if (HeaderChecksIdle()) return;
  // Under FixedPrice the order date of priced lines stays; the typed text is left for the user.
  if (mvFixedPrice == u"Y" && LinesPresent()) {
    HeaderNotice(kOrderDateLocked);
    Cancel = true;
    FocusItemGrid();
    return;
  }
  const std::optional<QString> t = completedDate(txtSpoDate.Text);
  if (!t) return RefuseInBox(txtSpoDate, Cancel, kBadDate);
  txtSpoDate.Text = *t;
  txtSpoDate.Tag = *t;
}
