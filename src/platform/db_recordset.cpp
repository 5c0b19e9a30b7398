/*
 * Holds a query result in memory and walks through it forwards, in the manner of an ADO recordset.
 * setResult takes over columns and rows, goes to the first row and makes one Field per column. A
 * Field is just a pointer to its recordset and a column index, so Value reads from whatever row
 * the position is on, until MoveNext reaches EOF or Close drops the data. Failures go through
 * fail, which keeps them in the recordset and raises them in vb::Err(); a failed Item lookup
 * returns the placeholder missing_.
 */
#include "platform/db.h"
#include "platform/db_internal.h"
#include "platform/err.h"

namespace db {

QString Field::Name() const {
  if (!rs_ || index_ < 0) return QString();
  return rs_->columns_[index_].name;
}

long Field::Type() const {
  if (!rs_ || index_ < 0) return adEmpty;
  return rs_->columns_[index_].type;
}

QVariant Field::Value() const {
  if (!rs_) return QVariant();
  if (index_ < 0) {
    rs_->fail(adErrItemNotFound,
              QStringLiteral("Item cannot be found in the collection corresponding to the requested name or ordinal."));
    return QVariant();
  }
  if (!rs_->open_) {
    rs_->fail(adErrObjectClosed, QStringLiteral("Operation is not allowed when the object is closed."));
    return QVariant();
  }
  // A position equal to the row count is EOF. An empty result starts there, so its values are
  // refused at once.
  if (rs_->pos_ >= rs_->rows_.size()) {
    rs_->fail(adErrNoCurrentRecord,
              QStringLiteral("Either BOF or EOF is True, or the current record has been deleted. "
                             "Requested operation requires a current record."));
    return QVariant();
  }
  return rs_->rows_[rs_->pos_][index_];
}

int FieldCollection::Count() const {
  return rs_ && rs_->open_ ? static_cast<int>(rs_->columns_.size()) : 0;
}

Field& FieldCollection::Item(int index) {
  if (!rs_->open_) {
    rs_->fail(adErrObjectClosed, QStringLiteral("Operation is not allowed when the object is closed."));
    return rs_->missing_;
  }
  if (index < 0 || index >= static_cast<int>(rs_->fieldObjects_.size())) {
    rs_->fail(adErrItemNotFound,
              QStringLiteral("Item cannot be found in the collection corresponding to the requested name or ordinal."));
    return rs_->missing_;
  }
  return rs_->fieldObjects_[index];
}

Field& FieldCollection::Item(const QString& name) {
  if (!rs_->open_) {
    rs_->fail(adErrObjectClosed, QStringLiteral("Operation is not allowed when the object is closed."));
    return rs_->missing_;
  }
  // With two columns of the same name the first one wins. columns_ and fieldObjects_ run in step,
  // so an index into one serves the other.
  for (size_t i = 0; i < rs_->columns_.size(); ++i)
    if (rs_->columns_[i].name.compare(name, Qt::CaseInsensitive) == 0) return rs_->fieldObjects_[i];
  rs_->fail(adErrItemNotFound,
            QStringLiteral("Item cannot be found in the collection corresponding to the requested name or ordinal. (%1)")
                .arg(name));
  return rs_->missing_;
}

Recordset::Recordset() {
  fields_.rs_ = this;
  missing_.rs_ = this;
  missing_.index_ = -1;
}

void Recordset::setResult(std::vector<Column> columns, std::vector<QVariantList> rows) {
  columns_ = std::move(columns);
  rows_ = std::move(rows);
  pos_ = 0;
  open_ = true;
  // Rebuilt for each result, so references that Item handed out for an earlier result no longer
  // hold.
  fieldObjects_.assign(columns_.size(), Field());
  for (size_t i = 0; i < fieldObjects_.size(); ++i) {
    fieldObjects_[i].rs_ = this;
    fieldObjects_[i].index_ = static_cast<int>(i);
  }
}

bool Recordset::fail(long number, const QString& description) const {
  error_.Number = number;
  error_.Description = description;
  error_.Source = QStringLiteral("ADODB.Recordset");
  vb::Err().Raise(number, description, error_.Source);
  // The constant false lets a bool method report and leave in one statement.
  return false;
}

long Recordset::State() const { return open_ ? adStateOpen : adStateClosed; }

bool Recordset::EOF() const {
  if (!open_) {
    fail(adErrObjectClosed, QStringLiteral("Operation is not allowed when the object is closed."));
    // True on a closed recordset, so that a loop running until EOF ends.
    return true;
  }
  return pos_ >= rows_.size();
}

bool Recordset::BOF() const {
  if (!open_) {
    fail(adErrObjectClosed, QStringLiteral("Operation is not allowed when the object is closed."));
    return true;
  }
  return rows_.empty();
}

bool Recordset::MoveNext() {
  if (!open_) return fail(adErrObjectClosed, QStringLiteral("Operation is not allowed when the object is closed."));
  if (pos_ >= rows_.size())
    return fail(adErrNoCurrentRecord,
                QStringLiteral("Either BOF or EOF is True, or the current record has been deleted. "
                               "Requested operation requires a current record."));
  // From the last row this still succeeds and lands on EOF: with two rows, two calls succeed and
  // the third fails.
  ++pos_;
  return true;
}

long Recordset::RecordCount() const { return open_ ? static_cast<long>(rows_.size()) : -1; }

void Recordset::Close() {
  open_ = false;
  columns_.clear();
  rows_.clear();
  fieldObjects_.clear();
  pos_ = 0;
}

}  // namespace db
