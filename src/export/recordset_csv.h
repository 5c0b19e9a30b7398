#pragma once
// The comma-separated form of a record set that the daily transfer file and
// the POS material list are written in: a header line of the field names,
// then one line per row, texts and dates as SQL literals, numbers plain.
// Lines end with CR LF, in the ANSI code page, without a byte-order mark.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace ansi {
class ExportCheck;
}
namespace db {
class Recordset;
}

// How an export names a record set's rows in its messages, and which of its
// text columns are free text (names, descriptions, remarks): a character the
// code page lacks is written '?' there, and refuses the export in any other
// column, the field names included.
struct CsvColumns {
  QString rows;       // what a row is ("物料"); rows without key columns are counted
  QStringList keys;   // the columns whose values name a row
  QStringList texts;  // the free-text columns; names in any letter case
};

// The lines of rs from its current record to its end, as SaveRST2CSV writes
// them; rs is left at its end and open. False when a key field cannot be
// written (check says which; bytes are then incomplete) or a field cannot be
// read (the error left in vb::Err()).
bool RecordsetCsv(db::Recordset& rs, const CsvColumns& columns, ansi::ExportCheck& check, QByteArray& bytes);

// Writes rs from its current record to its end into path: a new file (an
// existing one replaced only once every line is written), or at the end of
// the file when append is true (created when missing). A first field named
// RNo (any letter case) is left out. rs is left at its end and open. False
// without opening the file when rs is already at its end; false after a
// failure, reported as "SaveRST2CSV", or after a key field that cannot be
// written, reported by naming it (nothing is written then). Text fields that
// lost characters are told once the file is written.
bool SaveRST2CSV(db::Recordset& rs, const QString& path, bool append = false, const CsvColumns& columns = {});
