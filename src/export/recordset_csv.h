#pragma once
// The comma-separated form of a record set that the daily transfer file and
// the POS material list are written in: a header line of the field names,
// then one line per row, texts and dates as SQL literals, numbers plain.
// Lines end with CR LF, in the ANSI code page, without a byte-order mark.

#include <QString>

namespace db {
class Recordset;
}

// Writes rs from its current record to its end into path: a new file (an
// existing one replaced only once every line is written), or at the end of
// the file when append is true (created when missing). A first field named
// RNo (any letter case) is left out. rs is left at its end and open. False
// without opening the file when rs is already at its end; false after a
// failure, reported as "SaveRST2CSV".
bool SaveRST2CSV(db::Recordset& rs, const QString& path, bool append = false);
