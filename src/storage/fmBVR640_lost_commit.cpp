// A commit whose reply was lost. When the connection breaks while a save
// commits, the server may have made it durable or not; reported as failed, a
// second confirm would store the document again under the next number, add
// an update's new lines again, or give a deleted document's stock back
// twice. So a failed commit on a connection that is gone is looked up on a
// new one: found stored, the work is done; not found, the failure stands as
// always. When no look-up can be made (the server is still away), the window
// remembers the number, and the next confirm of that document looks it up
// before anything is written.
//
// An update that only rewrites lines has no such mark, and needs none: done
// again it leaves what it left the first time.
#include "receiving/fmBVR640.h"

#include <QSet>
#include <algorithm>
#include <utility>

#include "entry/line_rules.h"
#include "foundation/errors.h"
#include "foundation/globals.h"
#include "foundation/gridbind.h"
#include "foundation/literals.h"
#include "platform/db.h"
#include "platform/err.h"
#include "platform/prompter.h"
#include "platform/system.h"
#include "platform/vb.h"

namespace {

// What the user is told of a document whose commit reply was lost: found
// stored (or deleted), or not known yet.
QString foundText(bool deleting, const QString& number) {
  if (deleting)
    return QStringLiteral("進貨單已刪除，單號：") + vb::Trim(number) + QStringLiteral("\r\n") +
           QStringLiteral("刪除時資料庫連線中斷，經查詢此單已刪除。");
  return QStringLiteral("進貨單已存檔，單號：") + vb::Trim(number) + QStringLiteral("\r\n") +
         QStringLiteral("存檔時資料庫連線中斷，經查詢此單已存檔，不要重複輸入。");
}
QString unknownText(bool deleting, const QString& number) {
  if (deleting)
    return QStringLiteral("資料庫連線中斷，無法確認進貨單是否已刪除，單號：") + vb::Trim(number) +
           QStringLiteral("\r\n") + QStringLiteral("請待連線恢復後再按刪除：會先查詢此單，已刪除就不再刪除。");
  return QStringLiteral("資料庫連線中斷，無法確認進貨單是否已存檔，單號：") + vb::Trim(number) +
         QStringLiteral("\r\n") + QStringLiteral("請保留畫面，待連線恢復後再按確認：會先查詢此單，已存檔就不再存檔。");
}

}  // namespace

fmBVR640::CommitMarks fmBVR640::UpdateMarks() const {
  CommitMarks m{CommitMarks::Update, txtSInNo.Text(), {}, {}};
  for (int r = fgItem.FixedRows(); r < fgItem.Rows(); ++r) {
    if (vb::Trim(fgItem.TextMatrix(r, itemcol::VURNo)).isEmpty()) continue;  // not written
    const qlonglong rno = static_cast<qlonglong>(vb::Val(fgItem.TextMatrix(r, itemcol::RNo)));
    if (RowState(fgItem, r) == fgRowAdded) m.added << rno;
    if (RowState(fgItem, r) == fgRowDeleted) m.deleted << rno;
  }
  return m;
}

// A transaction is stored whole or not at all, and the number of an add is
// drawn for it alone, so any row of it tells.
std::optional<bool> fmBVR640::CommitStored(const CommitMarks& m, const QString& procName) {
  if (!MainConnectionOpen() && !OpenNewMainConnection()) return std::nullopt;
  vb::Err().Clear();
  auto rs = G.gConn->Execute(QStringLiteral("SELECT RNo FROM SIN WHERE SinNo = ") + QuotStr(m.number));
  QSet<qlonglong> lines;
  for (; rs && !rs->EOF(); rs->MoveNext()) lines.insert(static_cast<qlonglong>(vb::Val(rs->Fields(0).Value())));
  long headers = 0;
  if (rs && mbHaveSIN_H) {
    rs = G.gConn->Execute(QStringLiteral("SELECT count(*) FROM SIN_H WHERE SINNO = ") + QuotStr(m.number));
    if (rs && !rs->EOF()) headers = static_cast<long>(vb::Val(rs->Fields(0).Value()));
  }
  if (!rs) {
    ErrLog(procName);
    return std::nullopt;
  }
  const auto kept = [&lines](qlonglong rno) { return lines.contains(rno); };
  switch (m.kind) {
    case CommitMarks::Add:
      return !lines.isEmpty() || headers > 0;
    case CommitMarks::Delete:
      return lines.isEmpty() && headers == 0;
    case CommitMarks::Update:
      if (!m.added.isEmpty()) return std::any_of(m.added.begin(), m.added.end(), kept);
      return std::none_of(m.deleted.begin(), m.deleted.end(), kept);
  }
  return std::nullopt;
}

bool fmBVR640::CommitFailed(const CommitMarks& marks, const QString& procName) {
  const vb::ErrObject failure = vb::Err();
  const bool marked = marks.kind != CommitMarks::Update || !marks.added.isEmpty() || !marks.deleted.isEmpty();
  // A connection that still answers has rolled the transaction back.
  if (MainConnectionOpen() || !marked) {
    ErrReport(procName);
    return false;
  }
  const bool deleting = marks.kind == CommitMarks::Delete;
  const std::optional<bool> stored = CommitStored(marks, procName);
  if (stored == true) {
    vb::Err().Clear();
    mvCommitFound = foundText(deleting, marks.number);
    return true;
  }
  vb::Err() = failure;
  if (stored == false) {
    ErrReport(procName);
    return false;
  }
  ErrLog(procName);
  mvUnknownCommit = marks;
  MsgBox(unknownText(deleting, marks.number), vbExclamation, sys::AppTitle());
  return false;
}

fmBVR640::EarlierCommit fmBVR640::LookUpEarlierCommit(CommitMarks::Kind kind) {
  mvCommitFound.clear();
  if (!mvUnknownCommit) return EarlierCommit::None;
  // Forgotten once looked at: with another document on the window, the one
  // it was for has left it.
  const CommitMarks marks = *std::exchange(mvUnknownCommit, std::nullopt);
  if (marks.kind != kind || vb::Trim(marks.number) != vb::Trim(txtSInNo.Text)) return EarlierCommit::None;
  const QString procName = kind == CommitMarks::Add      ? QStringLiteral("ExecAddNew")
                           : kind == CommitMarks::Update ? QStringLiteral("ExecUpdate")
                                                         : QStringLiteral("ExecDelete");
  const bool deleting = marks.kind == CommitMarks::Delete;
  const std::optional<bool> stored = CommitStored(marks, procName);
  vb::Err().Clear();
  if (stored == true) {
    mvCommitFound = foundText(deleting, marks.number);
    return EarlierCommit::Stored;
  }
  if (stored == false) return EarlierCommit::None;
  mvUnknownCommit = marks;
  MsgBox(unknownText(deleting, marks.number), vbExclamation, sys::AppTitle());
  return EarlierCommit::Unknown;
}

void fmBVR640::TellCommitFound() {
  if (mvCommitFound.isEmpty()) return;
  const QString text = std::exchange(mvCommitFound, QString());
  MsgBox(text, vbInformation, sys::AppTitle());
}
