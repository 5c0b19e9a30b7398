/*
 * Fills a FlexGrid from a query or an open record set and keeps a state in the RowData of the rows
 * it makes. The query loaders run their SQL on G.gConn, RowBuilder turns the fields into cell
 * text, and addRecords puts the rows in as fgRowLoaded. FGAddItem and FGDelItem build on these
 * states: a loaded row is only marked when deleted, and renumbering turns a loaded row into a
 * changed one. Both treat row 0 as the caption row.
 */
#include "foundation/gridbind.h"

#include <vector>

#include "foundation/dates.h"
#include "foundation/errors.h"
#include "foundation/globals.h"
#include "platform/db.h"
#include "platform/err.h"
#include "platform/grid.h"
#include "platform/prompter.h"
#include "platform/vb.h"

namespace {

// Plain turns every field into text with vb::Text; Dates sends the date fields through DBDateDisp
// instead.
enum class CellForm { Plain, Dates };

// How each field of a record set becomes cell text; decided once per query,
// since names and types do not change from record to record.
class RowBuilder {
 public:
  RowBuilder(db::Recordset& rs, CellForm form) : rs_(rs) {
    const int n = rs.Fields().Count();
    asDate_.reserve(size_t(n));
    for (int i = 0; i < n; ++i) {
      db::Field& f = rs.Fields(i);
      bool date = false;
      if (form == CellForm::Dates) {
        const long type = f.Type();
        if (type == db::adDBDate) {
          date = true;
        } else if (type == db::adDate || type == db::adDBTimeStamp) {
          // The audit stamps keep their time; the names are compared as reported.
          const QString name = f.Name();
          date = name != QLatin1String("FileDate") && name != QLatin1String("UpdDate");
        }
      }
      asDate_.push_back(date);
    }
  }

  // Reads whatever record rs_ stands on, so the caller moves the record set between calls and must
  // keep it alive as long as the builder.
  QStringList cells() const {
    QStringList out;
    out.reserve(qsizetype(asDate_.size()));
    for (size_t i = 0; i < asDate_.size(); ++i) {
      const QVariant v = rs_.Fields(int(i)).Value();
      out << (asDate_[i] ? DBDateDisp(v) : vb::Text(v));
    }
    return out;
  }

 private:
  db::Recordset& rs_;
  std::vector<bool> asDate_;
};

// One row per record from the current one to the end, appended (at < 0) or
// inserted from row at on, each in state fgRowLoaded. The number of rows.
int addRecords(FlexGrid& fg, db::Recordset& rs, CellForm form, int at = -1) {
  const RowBuilder row(rs, form);
  int n = 0;
  for (; !rs.EOF(); rs.MoveNext(), ++n) {
    // Inserting at + n keeps the order of the records: with at = 3 they go to rows 3, 4, 5, and
    // the row that was at 3 moves down.
    const int r = at < 0 ? fg.Rows() : at + n;
    fg.AddItem(row.cells(), r);
    fg.RowData(r) = int(fgRowLoaded);
  }
  return n;
}

// The query on the main connection; null (with the error set) when it failed.
std::shared_ptr<db::Recordset> runQuery(const QString& sql) {
  if (!G.gConn) {
    vb::Err().Raise(91, QStringLiteral("Object variable or With block variable not set"));
    return nullptr;
  }
  return G.gConn->Execute(sql);
}

// True when the record set has a current record. A statement that returned no
// record set at all is an error (set by EOF), as reading it was.
bool hasRecord(db::Recordset& rs, bool& failed) {
  // EOF is asked before State because on a result without a record set it sets the error that the
  // caller then reports.
  const bool eof = rs.EOF();
  failed = rs.State() != db::adStateOpen;
  return !eof && !failed;
}

QString reportName(const char* name, const QString& sql) {
  return QLatin1String(name) + QStringLiteral("\r\npvSQL:") + sql;
}

// LoadFG and FGLoad.
bool loadGrid(FlexGrid& fg, const QString& sql, bool append, CellForm form, int* count,
              const char* name) {
  bool result = false;
  auto rs = runQuery(sql);
  bool failed = !rs;
  if (rs) {
    fg.Redraw = flexRDNone;
    // This happens before the records are looked at, so a query without records leaves only the
    // captions, returns false without a report and does not touch count.
    if (!append) fg.Rows = fg.FixedRows();
    if (hasRecord(*rs, failed)) {
      fg.Cols = rs->Fields().Count();
      const int n = addRecords(fg, *rs, form);
      // One more than the records added: 3 records give 4. loadRow and loadRecordset give the
      // plain number.
      if (count) *count = n + 1;
      result = true;
    }
  }
  // An empty result does not count as a failure; only a failed query or a statement without a
  // record set is reported.
  if (failed) ErrReport(reportName(name, sql));
  if (rs) rs->Close();
  fg.Redraw = flexRDDirect;
  if (fg.Rows() >= 2) fg.Row = 1;
  return result;
}

// FGLoadRow and LoadFGRow.
bool loadRow(FlexGrid& fg, const QString& sql, CellForm form, int* count, const char* name) {
  // Without a current row the query is not even run, and nothing is reported.
  if (fg.Row() < 0) return false;
  bool result = false;
  auto rs = runQuery(sql);
  bool failed = !rs;
  if (rs) {
    fg.Redraw = flexRDNone;
    if (hasRecord(*rs, failed)) {
      const int r = fg.Row();
      if (r < fg.FixedRows()) {
        // A caption row cannot be replaced: the rows would go in above the captions.
        vb::Err().Raise(381, QStringLiteral("Invalid Row value"));
        failed = true;
      } else {
        // The old row goes only now that a record is known to replace it; a query without records
        // leaves it in place.
        fg.RemoveItem();
        const int n = addRecords(fg, *rs, form, r);
        if (count) *count = n;
        // The last of the new rows becomes current: r = 4 with 3 records fills rows 4 to 6 and
        // selects 6.
        fg.Row = r + n - 1;
        result = true;
      }
    }
  }
  if (failed) ErrReport(QLatin1String(name));
  if (rs) rs->Close();
  fg.Redraw = flexRDDirect;
  return result;
}

bool loadRecordset(FlexGrid& fg, const std::shared_ptr<db::Recordset>& rs, int* count) {
  bool result = false;
  // A null, closed or empty record set gives false without a report, and the grid keeps its
  // contents. The record set belongs to the caller: it is read to its end here but not closed.
  if (rs && rs->State() == db::adStateOpen && !rs->EOF()) {
    fg.Redraw = flexRDNone;
    fg.Rows = 1;
    const int n = rs->Fields().Count();
    fg.Cols = n;
    for (int i = 0; i < n; ++i) {
      fg.ColDataType(i) = int(rs->Fields(i).Type());
      fg.ColFormat(i) = QString();
    }
    for (int i = 0; i < n; ++i) fg.TextMatrix(0, i) = rs->Fields(i).Name();
    const int loaded = addRecords(fg, *rs, CellForm::Plain);
    if (count) *count = loaded;
    result = true;
  }
  fg.Redraw = flexRDDirect;
  return result;
}

}  // namespace

int RowState(const FlexGrid& fg, int row) {
  bool ok = false;
  const QVariant v = fg.RowData(row);
  if (vb::IsEmpty(v)) return 0;
  const int state = vb::CInt(v, &ok);
  return ok ? state : 0;
}

bool LoadFG(FlexGrid& fg, const QString& pvSQL, bool pbAppend) {
  return loadGrid(fg, pvSQL, pbAppend, CellForm::Dates, nullptr, "LoadFG");
}

bool FGLoad(FlexGrid& fg, const QString& pvSQL) {
  return loadGrid(fg, pvSQL, false, CellForm::Plain, nullptr, "FGLoad");
}

bool FGLoad(FlexGrid& fg, const QString& pvSQL, int& count) {
  return loadGrid(fg, pvSQL, false, CellForm::Plain, &count, "FGLoad");
}

bool FGLoadRST(FlexGrid& fg, const std::shared_ptr<db::Recordset>& rs) {
  return loadRecordset(fg, rs, nullptr);
}

bool FGLoadRST(FlexGrid& fg, const std::shared_ptr<db::Recordset>& rs, int& count) {
  return loadRecordset(fg, rs, &count);
}

void FGDelItem(FlexGrid& fg, int seqCol) {
  if (fg.Rows() > 1) {
    const int r = fg.Row();
    const int state = RowState(fg, r);
    bool removed = false;
    switch (state) {
      // A row added in the grid can vanish at once. A loaded or changed one stays, marked and
      // shrunk to height 1, so its deletion can still be read from the grid.
      case fgRowAdded:
        fg.RemoveItem();
        removed = true;
        break;
      case fgRowLoaded:
      case fgRowChanged:
        fg.RowData(r) = int(fgRowDeleted);
        fg.RowHeight(r) = 1;
        break;
      case fgRowDeleted:
        MsgBox(QStringLiteral("ErrorFGDelItem"), vbQuestion + vbOKOnly);
        fg.Redraw = flexRDDirect;
        return;
      default: break;  // not a row of ours: left as it is
    }
    fg.Redraw = flexRDNone;
    if (fg.Rows() >= 2 && seqCol >= 0) {
      int n = 0;
      // Numbers the rows that are not deleted from 1 without gaps: after row 2 of 1, 2, 3 is
      // marked, the third row gets 2. Only a cell whose number differs is written, so rows above
      // the gap stay fgRowLoaded, while a loaded row with a new number becomes fgRowChanged.
      for (int i = 1; i < fg.Rows(); ++i) {
        const int s = RowState(fg, i);
        if (s == fgRowDeleted) continue;
        const QString number = QString::number(++n);
        if (fg.TextMatrix(i, seqCol)() != number) {
          fg.TextMatrix(i, seqCol) = number;
          if (s == fgRowLoaded) fg.RowData(i) = int(fgRowChanged);
        }
      }
      if (!removed && r >= 0) {
        // The marked row cannot stay current: the nearest undeleted row below it is taken, else
        // the nearest above, else row 0. With rows 1 to 3 and row 3 marked, the search ends at 2.
        int next = -1;
        for (int i = r; i < fg.Rows() && next < 0; ++i)
          if (RowState(fg, i) != fgRowDeleted) next = i;
        for (int i = r; i >= 1 && next < 0; --i)
          if (RowState(fg, i) != fgRowDeleted) next = i;
        fg.Row = next < 0 ? 0 : next;
      }
    }
  }
  fg.Redraw = flexRDDirect;
}

void FGAddItem(FlexGrid& fg, int seqCol) {
  // The new row's number follows the undeleted rows: three rows with one of them deleted give 3.
  int n = 1;
  for (int i = 1; i < fg.Rows(); ++i)
    if (RowState(fg, i) != fgRowDeleted) ++n;
  QStringList cells;
  // The cells before the number column are filled with empty texts, so seqCol 2 and n 3 give "",
  // "", "3". With a negative seqCol the first cell gets "-1" instead.
  if (seqCol < 0) {
    cells << QStringLiteral("-1");
  } else {
    for (int i = 0; i < seqCol; ++i) cells << QString();
    cells << QString::number(n);
  }
  fg.AddItem(std::move(cells));
  fg.RowData(fg.Rows() - 1) = int(fgRowAdded);
  fg.Row = fg.Rows() - 1;
}

bool FGLoadRow(FlexGrid& fg, const QString& pvSQL) {
  return loadRow(fg, pvSQL, CellForm::Plain, nullptr, "basADOFG_FGLoadRow");
}

bool FGLoadRow(FlexGrid& fg, const QString& pvSQL, int& count) {
  return loadRow(fg, pvSQL, CellForm::Plain, &count, "basADOFG_FGLoadRow");
}

bool LoadFGRow(FlexGrid& fg, const QString& pvSQL) {
  return loadRow(fg, pvSQL, CellForm::Dates, nullptr, "basADOFG_LoadFGRow");
}

bool LoadFGRow(FlexGrid& fg, const QString& pvSQL, int& count) {
  return loadRow(fg, pvSQL, CellForm::Dates, &count, "basADOFG_LoadFGRow");
}
