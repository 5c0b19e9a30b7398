// The editing lifecycle of FlexGrid: open, validate and commit, abandon.
#include "platform/grid.h"

namespace {

struct FlagGuard {
  bool& flag;
  explicit FlagGuard(bool& f) : flag(f) { flag = true; }
  ~FlagGuard() { flag = false; }
};

}  // namespace

bool FlexGrid::EditCell(const QString* typed) {
  touch();
  if (editing_) return true;
  const int r = row_, c = col_;
  if (editable_ == flexEDNone || !validRow(r) || !validCol(c) || isFixedCell(r, c)) return false;
  // A hidden cell has nowhere to show an editor.
  if (rows_[size_t(r)].hidden || cols_[size_t(c)].hidden || rows_[size_t(r)].heightPx == 0 ||
      cols_[size_t(c)].widthPx == 0)
    return false;
  bool cancel = false;
  BeforeEdit(r, c, cancel);
  if (cancel || !validRow(r) || !validCol(c)) return false;
  editing_ = true;
  editRow_ = r;
  editCol_ = c;
  editText_ = typed ? *typed : cellText(r, c);
  cancel = false;
  StartEdit(r, c, cancel);
  if (!editing_) return false;
  if (cancel) {
    editing_ = false;
    return false;
  }
  gridEditStarted();
  return true;
}

bool FlexGrid::commitEdit() {
  touch();
  if (!editing_) return true;
  // The editor may lose the focus to a window opened by ValidateEdit itself;
  // that is no second commit.
  if (validating_) return false;
  bool cancel = false;
  {
    FlagGuard guard(validating_);
    ValidateEdit(editRow_, editCol_, cancel);
  }
  if (!editing_) return true;  // the handler ended the edit (rows removed, grid reloaded)
  if (cancel) {
    gridEditTextChanged();
    return false;
  }
  editing_ = false;
  const int r = editRow_, c = editCol_;
  gridEditEnded();
  setTextMatrix(r, c, editText_);
  AfterEdit(r, c);
  return true;
}

void FlexGrid::cancelEdit() {
  touch();
  if (!editing_) return;
  editing_ = false;
  gridEditEnded();
}

QString FlexGrid::getEditText() const {
  touch();
  return editing_ ? editText_ : QString();
}

void FlexGrid::setEditText(const QString& text) {
  touch();
  if (!editing_) return;
  editText_ = text;
  gridEditTextChanged();
}

void FlexGrid::endEditIfGone() {
  if (editing_ && (!validRow(editRow_) || !validCol(editCol_) || isFixedCell(editRow_, editCol_)))
    cancelEdit();
}
