#pragma once
// Filling grids from queries and keeping each row's state for the next save.
//
// Every loader runs its query on G.gConn and adds one row per record, its
// cells set one by one from the fields in field order (a value holding a Tab
// never shifts the cells after it); a NULL gives an empty cell, a number its
// CStr text. The date-formatting loaders (LoadFG, LoadFGRow) show date fields
// through DBDateDisp, except time stamps named exactly "FileDate" or
// "UpdDate", which keep their date-and-time text. Every loaded row is in state
// fgRowLoaded. Drawing is held back while rows are added.
//
// A failing query is reported through ErrReport and leaves the grid's rows as
// they were; no loader raises anything to its caller.

#include <QString>
#include <memory>

class FlexGrid;
namespace db {
class Recordset;
}

// The row state kept in each row's RowData. A row whose RowData was never set
// counts as not deleted.
enum fgRowState : int {
  fgRowDeleted = -1,  // kept in the grid, 1 twip high, until the save deletes it
  fgRowAdded = 1,     // not yet in the database
  fgRowChanged = 2,   // loaded, then changed
  fgRowLoaded = 9,    // loaded, unchanged
};

// The state of a row: its RowData as a number, 0 when unset or not a number.
int RowState(const FlexGrid& fg, int row);

// Clears the grid down to its fixed rows (unless pbAppend) and loads the
// query's rows with date formatting; row 1 becomes current. True when at least
// one row was loaded.
bool LoadFG(FlexGrid& fg, const QString& pvSQL, bool pbAppend = false);

// Clears the grid down to its fixed rows and loads the query's rows as plain
// texts; row 1 becomes current. count (written only when rows came) is the
// number of rows loaded plus one.
bool FGLoad(FlexGrid& fg, const QString& pvSQL);
bool FGLoad(FlexGrid& fg, const QString& pvSQL, int& count);

// Replaces the grid by a caption row of the field names and the record set's
// rows from its current position on; columns take the fields' type codes and
// lose their formats. The record set is left open at its end. A closed or
// exhausted record set leaves the grid as it was. count = rows loaded.
bool FGLoadRST(FlexGrid& fg, const std::shared_ptr<db::Recordset>& rs);
bool FGLoadRST(FlexGrid& fg, const std::shared_ptr<db::Recordset>& rs, int& count);

// Deletes the current row by its state: an added row goes at once, a loaded or
// changed row is marked deleted and shrunk to 1 twip, a deleted row gives the
// message "ErrorFGDelItem". With seqCol >= 0 the rows not deleted are numbered
// 1, 2, 3... in that column again (a loaded row whose number changes becomes
// changed) and the nearest row not deleted becomes current.
void FGDelItem(FlexGrid& fg, int seqCol);

// Appends a row in state fgRowAdded carrying the next number in seqCol ("-1"
// in the first cell when seqCol < 0) and makes it current.
void FGAddItem(FlexGrid& fg, int seqCol);

// Replaces the current row by the query's rows (plain texts; LoadFGRow with
// date formatting); the last of them becomes current. Cols stays, so fields
// beyond it are not shown. No current row, or a query without rows, changes
// nothing. count = rows loaded.
bool FGLoadRow(FlexGrid& fg, const QString& pvSQL);
bool FGLoadRow(FlexGrid& fg, const QString& pvSQL, int& count);
bool LoadFGRow(FlexGrid& fg, const QString& pvSQL);
bool LoadFGRow(FlexGrid& fg, const QString& pvSQL, int& count);
