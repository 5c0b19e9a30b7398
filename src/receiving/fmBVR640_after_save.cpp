// What follows a save that committed: the document's list row and the next
// mode, on the main connection. A server restarted right after the commit
// leaves that connection closed; a user told "error" then would type the
// stored document in again. So the follow-up holds its boxes back: when the
// connection turns out gone it is renewed once and the follow-up starts
// again from where it started, and when that fails too the user is told
// plainly that the document is stored under its number and only the display
// could not follow. A failure of any other kind shows its boxes as always.
// A save found stored after its commit reply was lost is told once the
// follow-up is done (by that message, when the display could not follow).
#include "receiving/fmBVR640.h"

#include <vector>

#include "foundation/globals.h"
#include "platform/db.h"
#include "platform/prompter.h"
#include "platform/system.h"

namespace {

// Holds back the boxes (and their beeps) while a step runs, to be shown
// afterwards or dropped; every other dialog still reaches the user.
class HeldBoxes final : public Prompter {
 public:
  HeldBoxes() : real_(prompter()) { setPrompter(this); }
  ~HeldBoxes() override { release(); }
  HeldBoxes(const HeldBoxes&) = delete;
  HeldBoxes& operator=(const HeldBoxes&) = delete;

  bool any() const { return !held_.empty(); }
  // The boxes held are dropped: the step is done again.
  void drop() {
    release();
    held_.clear();
  }
  // The boxes held, shown now in their order.
  void show() {
    release();
    for (const Held& h : held_) {
      if (h.beep)
        real_.Beep();
      else
        real_.MsgBox(h.prompt, h.buttons, h.title);
    }
    held_.clear();
  }

  int MsgBox(const QString& prompt, int buttons, const QString& title) override {
    held_.push_back({false, prompt, buttons, title});
    return DefaultButtonAnswer(buttons);
  }
  void Beep() override { held_.push_back({true, QString(), 0, QString()}); }
  bool InputBox(const QString& prompt, const QString& title, QString& value) override {
    return real_.InputBox(prompt, title, value);
  }
  QString GetOpenFileName(const FileDialogRequest& request) override { return real_.GetOpenFileName(request); }
  QString GetSaveFileName(const FileDialogRequest& request) override { return real_.GetSaveFileName(request); }
  QString BrowseFolder(const QString& title, const QString& startDir) override {
    return real_.BrowseFolder(title, startDir);
  }
  bool PrintDialog(PrintDialogRequest& request) override { return real_.PrintDialog(request); }
  void Pause(int milliseconds) override { real_.Pause(milliseconds); }

 private:
  struct Held {
    bool beep;
    QString prompt;
    int buttons;
    QString title;
  };
  void release() {
    if (&prompter() == this) setPrompter(&real_);
  }

  Prompter& real_;
  std::vector<Held> held_;
};

// A grid's rows as they were: texts, row data and hidden rows.
struct GridRows {
  explicit GridRows(const FlexGrid& g) : rows(g.Rows()), row(g.Row()) {
    for (int r = 0; r < rows; ++r) {
      QStringList line;
      for (int c = 0; c < g.Cols(); ++c) line << g.TextMatrix(r, c);
      cells.push_back(line);
      data.push_back(g.RowData(r));
      hidden.push_back(g.RowHidden(r));
    }
  }
  void restore(FlexGrid& g) const {
    g.Rows = rows;
    for (int r = 0; r < rows; ++r) {
      for (int c = 0; c < g.Cols() && c < cells[size_t(r)].size(); ++c) g.TextMatrix(r, c) = cells[size_t(r)][c];
      g.RowData(r) = data[size_t(r)];
      g.RowHidden(r) = hidden[size_t(r)];
    }
    if (g.Row() != row && row < rows) g.Row = row;
  }
  int rows, row;
  std::vector<QStringList> cells;
  std::vector<QVariant> data;
  std::vector<bool> hidden;
};

}  // namespace

bool fmBVR640::MainConnectionOpen() { return G.gConn && G.gConn->State() == db::adStateOpen; }

void fmBVR640::FollowSavedDocument(const std::function<void()>& follow) {
  const QString number = txtSInNo.Text;
  // Where the follow-up starts: the mode (first, so that putting the list's
  // row back shows nothing), the boxes, the list and the lines.
  const QString mode = mvMode;
  std::vector<std::pair<TextBox*, QString>> boxes;
  for (Control* c : Controls())
    if (auto* box = dynamic_cast<TextBox*>(c)) boxes.emplace_back(box, box->Text());
  const GridRows list(fgList), lines(fgItem);

  HeldBoxes first;
  follow();
  if (!first.any()) {
    first.drop();
    return TellCommitFound();
  }
  if (MainConnectionOpen()) {  // not the connection: shown as always
    first.show();
    return TellCommitFound();
  }

  first.drop();  // their errors are in the error file
  bool shown = false;
  if (OpenNewMainConnection()) {
    mvMode = mode;
    for (const auto& [box, text] : boxes) box->Text = text;
    list.restore(fgList);
    lines.restore(fgItem);
    HeldBoxes again;
    follow();
    shown = !again.any();
  }
  if (shown) return TellCommitFound();
  mvCommitFound.clear();  // said here too
  MsgBox(QStringLiteral("進貨單已存檔，單號：") + number + QStringLiteral("\r\n") +
             QStringLiteral("資料庫連線中斷，畫面無法更新。請重新查詢此單確認，不要重複輸入。"),
         vbExclamation, sys::AppTitle());
}
