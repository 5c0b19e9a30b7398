/*
 * Runs a statement text or a stored procedure with a list of parameters that are looked up by
 * position or name. The collection holds a pointer back to its command, so a failed lookup or
 * Refresh is recorded as the command's own error. Refresh may fill the list from the server before
 * the values are set. Execute then either passes the input values to the connection or builds an
 * ODBC call, whose results are written back into the same parameters.
 */
#include "platform/db.h"
#include "platform/db_internal.h"
#include "platform/err.h"

#include <QSqlError>
#include <QSqlQuery>

namespace db {

namespace {

// One leading "@" is ignored on either side, as is case.
bool nameMatches(const QString& a, const QString& b) {
  auto bare = [](const QString& s) { return s.startsWith(u'@') ? s.mid(1) : s; };
  return a.compare(b, Qt::CaseInsensitive) == 0 || bare(a).compare(bare(b), Qt::CaseInsensitive) == 0;
}

const QString kNotFound = QStringLiteral(
    "Item cannot be found in the collection corresponding to the requested name or ordinal.");

}  // namespace

Parameter& ParameterCollection::Item(int index) {
  if (index < 0 || index >= Count()) {
    if (cmd_) cmd_->fail(adErrItemNotFound, kNotFound);
    // Reset at each miss, so a value written through an earlier failed lookup does not show up
    // here. Writing to it never reaches the statement.
    missing_ = Parameter();
    return missing_;
  }
  return items_[index];
}

Parameter& ParameterCollection::Item(const QString& name) {
  // Exact names go first: with "@id" and "id" both listed, asking for "id" finds the second even
  // though "@id" stands before it.
  for (Parameter& p : items_)
    if (p.Name.compare(name, Qt::CaseInsensitive) == 0) return p;
  for (Parameter& p : items_)
    if (nameMatches(p.Name, name)) return p;
  if (cmd_) cmd_->fail(adErrItemNotFound, kNotFound + QStringLiteral(" (%1)").arg(name));
  missing_ = Parameter();
  return missing_;
}

bool ParameterCollection::Refresh() {
  Command& cmd = *cmd_;
  cmd.error_ = Error();
  const auto& conn = cmd.ActiveConnection;
  if (!conn || conn->State() != adStateOpen)
    return cmd.fail(adErrInvalidConnection, QStringLiteral("The command has no open connection."));
  if (conn->engine() != Connection::Engine::ODBC)
    return cmd.fail(adErrFeatureNotAvailable,
                    QStringLiteral("Stored procedures cannot be called through the %1 provider (\"%2\").")
                        .arg(conn->Provider(), cmd.CommandText));
  std::vector<detail::ProcedureColumn> columns;
  QString error;
  const QSqlDatabase db = conn->session()->db();
  bool ok = detail::odbcProcedureColumns(db, cmd.CommandText, columns, error);
  if (!ok && cmd.CommandText != cmd.CommandText.toLower()) {
    // PostgreSQL keeps unquoted names in lower case.
    QString lowerError;
    // The retry has its own error text, so when both spellings fail the error of the name as given
    // is reported.
    ok = detail::odbcProcedureColumns(db, cmd.CommandText.toLower(), columns, lowerError);
  }
  if (!ok) return cmd.fail(errStatementFailed, error);
  // The old list goes only after the server has answered; a failed Refresh keeps it. Success drops
  // the values already set and invalidates references obtained from Item.
  items_.clear();
  for (const detail::ProcedureColumn& c : columns) {
    Parameter p;
    p.Name = c.name;
    p.Type = c.type;
    p.Direction = c.direction;
    p.Size = c.size;
    items_.push_back(p);
  }
  return true;
}

// The lookups and Refresh need this pointer; it stays valid because a command cannot be copied.
Command::Command() { parameters_.cmd_ = this; }

bool Command::fail(long number, const QString& description) {
  error_.Number = number;
  error_.Description = description;
  error_.Source = QStringLiteral("ADODB.Command");
  vb::Err().Raise(number, description, error_.Source);
  return false;
}

Parameter Command::CreateParameter(const QString& name, long type, long direction, long size,
                                   const QVariant& value) const {
  Parameter p;
  p.Name = name;
  p.Type = type;
  p.Direction = direction;
  p.Size = size;
  p.Value = value;
  return p;
}

std::shared_ptr<Recordset> Command::Execute() {
  error_ = Error();
  if (!ActiveConnection || ActiveConnection->State() != adStateOpen) {
    fail(adErrInvalidConnection, QStringLiteral("The command has no open connection."));
    return nullptr;
  }
  if (CommandType == adCmdStoredProc) return executeProcedure();
  if (CommandType != adCmdText && CommandType != adCmdUnknown) {
    fail(adErrFeatureNotAvailable, QStringLiteral("Only statement texts and stored procedures can be run."));
    return nullptr;
  }
  Params values;
  // Outputs take no placeholder here: input a, output b, input c binds two values, a and c.
  for (const Parameter& p : parameters_.items_)
    if (p.Direction == adParamInput || p.Direction == adParamInputOutput) values.append(p.Value);
  auto rs = ActiveConnection->run(CommandText, values, CommandTimeout, nullptr);
  if (!rs) {
    // The statement failed on the connection, so its error is copied for callers who ask the
    // command.
    error_ = ActiveConnection->LastError();
  }
  return rs;
}

// ODBC's call escape: {? = call name(?, ...)} when the procedure has a return
// value; outputs are read back into the parameters.
std::shared_ptr<Recordset> Command::executeProcedure() {
  auto& conn = ActiveConnection;
  if (conn->engine() != Connection::Engine::ODBC) {
    fail(adErrFeatureNotAvailable, QStringLiteral("Stored procedures cannot be called through the %1 provider (\"%2\").")
                                       .arg(conn->Provider(), CommandText));
    return nullptr;
  }
  auto& items = parameters_.items_;
  // A return value counts as such only in first place.
  const bool hasReturn = !items.empty() && items.front().Direction == adParamReturnValue;
  QString call = hasReturn ? QStringLiteral("{? = call ") : QStringLiteral("{call ");
  call += CommandText + u'(';
  // A return value and two more parameters give {? = call name(?,?)}. The leading mark belongs to
  // item 0, so positions in the list and in the call agree when binding.
  for (size_t i = hasReturn ? 1 : 0; i < items.size(); ++i) {
    call += u'?';
    if (i + 1 < items.size()) call += u',';
  }
  call += QStringLiteral(")}");

  QSqlQuery q(conn->session()->db());
  q.setForwardOnly(true);
  // Keeps decimals from being rounded through a double.
  q.setNumericalPrecisionPolicy(QSql::HighPrecision);
  bool ok = q.prepare(call);
  if (ok) {
    for (size_t i = 0; i < items.size(); ++i) {
      const Parameter& p = items[i];
      QSql::ParamType dir = QSql::In;
      QVariant v = p.Value;
      switch (p.Direction) {
        case adParamOutput:
        case adParamReturnValue:
          dir = QSql::Out;
          break;
        case adParamInputOutput:
          dir = QSql::InOut;
          break;
        default:
          break;
      }
      if (dir != QSql::In) {
        // Qt sizes an output text buffer by the bound value.
        const bool text = p.Type == adVarChar || p.Type == adVarWChar || p.Type == adChar || p.Type == adWChar ||
                          p.Type == adLongVarChar || p.Type == adLongVarWChar;
        if (text) {
          const QString current = v.toString();
          // Size 20 stays 20, an unset size becomes 255, and 20000 is held to 8000.
          const long size = qBound(1L, p.Size > 0 ? p.Size : 255L, 8000L);
          // "AB" with size 5 gets three spaces; a text already longer is left whole.
          v = current.size() >= size ? current : current + QString(size - current.size(), u' ');
        } else if (!v.isValid() || v.isNull()) {
          v = p.Type == adDouble || p.Type == adNumeric ? QVariant(0.0) : QVariant(0);
        }
      } else if (!v.isValid() || v.typeId() == QMetaType::Nullptr) {
        // An invalid QVariant has no type to bind, so a missing input goes as a null string.
        v = QVariant(QMetaType::fromType<QString>());
      }
      q.bindValue(static_cast<int>(i), v, dir);
    }
    detail::odbcQueryTimeout(q, CommandTimeout);
    ok = q.exec();
  }
  if (!ok) {
    conn->failQt(q.lastError());
    error_ = conn->LastError();
    return nullptr;
  }
  for (size_t i = 0; i < items.size(); ++i) {
    Parameter& p = items[i];
    if (p.Direction == adParamInput) continue;
    QVariant v = q.boundValue(static_cast<int>(i));
    // Takes off the padding added before the call, along with other blanks at both ends.
    if (v.typeId() == QMetaType::QString) v = v.toString().trimmed();
    p.Value = v;
  }
  // A closed record set only signals success; the outputs are in the parameters.
  auto rs = std::make_shared<Recordset>();
  return rs;
}

}  // namespace db
