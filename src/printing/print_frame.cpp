/*
 * Turns the shown document into table rows for the page printer and carries failures back to one
 * trap. Grid rows with a height become delimited texts, while supplier and company records become
 * maps of texts. A step that fails returns false and leaves its error in the shared vb::Err(),
 * which PrintTrap reports at the end. Columns have to be hidden before the line texts are built,
 * because visibility is tested cell by cell.
 */
#include "printing/print_frame.h"

#include <algorithm>

#include "foundation/codes.h"
#include "foundation/errors.h"
#include "platform/db.h"
#include "platform/err.h"
#include "platform/grid.h"
#include "platform/printer.h"
#include "platform/prompter.h"
#include "platform/system.h"
#include "platform/vb.h"
#include "receiving/fmBVR640.h"

bool DocumentPrintable(fmBVR640& w) {
  if (w.fgItem.Rows() == w.fgItem.FixedRows()) {
    MsgBox(QStringLiteral("無資料"), vbOKOnly + vbCritical, sys::AppTitle());
    return false;
  }
  if (w.fgItem.Editable() == flexEDKbdMouse) return false;
  if (w.txtSInDate.Text().trimmed().isEmpty()) return false;
  if (w.txtSInNo.Text().trimmed().isEmpty()) return false;
  return true;
}

bool IsPrintableLine(const FlexGrid& fg, int row) { return row >= 1 && row < fg.Rows() && fg.RowHeight(row) != 0; }

QList<int> PrintableLines(const FlexGrid& fg) {
  QList<int> rows;
  for (int r = 1; r < fg.Rows(); ++r)
    if (IsPrintableLine(fg, r)) rows << r;
  return rows;
}

QString LineCells(const FlexGrid& fg, int row, const LineCellRange& range) {
  // Clamped to the grid: with 20 columns, both -1 and 30 give 19.
  const int last = range.lastCol < 0 ? fg.Cols() - 1 : std::min(range.lastCol, fg.Cols() - 1);
  QString line;
  for (int c = 0; c <= last; ++c) {
    if (fg.ColHidden(c) || range.skip.contains(c)) continue;
    line += fg.TextMatrix(row, c) + QLatin1Char('|');
  }
  // Visible cells "A", "" and "5" build "A||5|" and end as "A||5;". An empty cell keeps its bar,
  // so later cells stay in their columns.
  if (!line.isEmpty()) line.back() = QLatin1Char(';');
  return line;
}

// ---- lookups ----------------------------------------------------------------------

QString LookupRow::operator()(const QString& column) const { return values_.value(column.toLower()); }

bool LookupFirstRow(const QString& sql, const QString& key, LookupRow& row) {
  // Emptied first, so a reused row never shows the previous lookup's values after a failure.
  row = LookupRow();
  vb::Err().Clear();
  db::Connection* conn = MainConn();
  if (!conn) return false;
  const std::shared_ptr<db::Recordset> rs = conn->Execute(sql, {key.trimmed()});
  if (!rs) return false;
  // No match still counts as success; callers tell it apart through found().
  if (rs->EOF()) return true;
  row.found_ = true;
  db::FieldCollection& fields = rs->Fields();
  for (int i = 0; i < fields.Count(); ++i)
    row.values_.insert(fields.Item(i).Name().toLower(), vb::Text(fields.Item(i).Value()));
  return true;
}

bool LookupSUPP(const fmBVR640& w, LookupRow& row) {
  return LookupFirstRow(QStringLiteral("Select * From SUPP Where SuppNo = ?"), w.txtSuppNo.Text(), row);
}

bool LookupCORP(const fmBVR640& w, LookupRow& row) {
  return LookupFirstRow(QStringLiteral("Select * From CORP Where CompNo = ?"), w.txtDeptNo.Text(), row);
}

// ---- printer, columns, tables, the trap ---------------------------------------------

void UseWorkstationPrinter(const fmBVR640& w, PagePrinter& vsp, const QString& procName) {
  const QString name = w.textKXPrinter.Text();
  if (name.isEmpty() || vsp.setDevice(name)) return;
  // Raised only to give ErrLog something to write, then cleared so that a later failure is not
  // reported as this one.
  vb::Err().Raise(482, QStringLiteral("印表機未安裝: %1，使用目前的印表機 %2").arg(name, vsp.Device()));
  ErrLog(procName);
  vb::Err().Clear();
}

HiddenColumns::HiddenColumns(FlexGrid& fg, std::initializer_list<int> cols) : HiddenColumns(fg, QList<int>(cols)) {}

HiddenColumns::HiddenColumns(FlexGrid& fg, const QList<int>& cols) : fg_(fg) {
  for (int c : cols) {
    // A column listed twice is already hidden the second time, so it is recorded once.
    if (c < 0 || c >= fg.Cols() || fg.ColHidden(c)) continue;
    fg.ColHidden(c) = true;
    hidden_.push_back(c);
  }
}

HiddenColumns::~HiddenColumns() {
  // Works through a reference, so the grid must outlive this object.
  for (int c : hidden_) fg_.ColHidden(c) = false;
}

bool PrintTable(PagePrinter& vsp, const QString& format, const QString& header, const QString& body,
                int headerShade, int bodyShade, bool append) {
  if (vsp.AddTable(format, header, body, headerShade, bodyShade, append)) return true;
  vb::Err().Raise(5, QStringLiteral("表格格式不正確: %1").arg(format));
  return false;
}

void PrintTrap(const QString& procName, const std::function<bool()>& body) {
  vb::Err().Clear();
  if (!body()) ErrReport(procName);
}
