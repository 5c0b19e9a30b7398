#pragma once
// Company rights of users: the optional table UserRight lists the companies
// (three-character codes) each user may work for. Without the table every
// user may work for every company; any other failure refuses.

#include <QString>
#include <memory>

#include "foundation/codes.h"

namespace db {
class Connection;
}

// True when the table UserRight exists on conn, decided from the database's
// catalogue. A failed catalogue query is no answer: it gives false with
// *failed set (and the error in vb::Err()); without `failed` nothing tells
// it from a missing table.
bool CheckTableUserRight(const std::shared_ptr<db::Connection>& conn, bool* failed = nullptr);

// sqlHead with " where 1 = 1 " and, unless the table is missing or the user
// exempt, the condition that the first three characters of fieldName are one
// of the user's companies (" and 1 <> 1 " for a user without any, and after a
// failure, which is reported).
QString GetUserRight(const QString& sqlHead, SqlName fieldName, const std::shared_ptr<db::Connection>& conn);

// True when the user may work for the company of CompNo, which is cut to its
// first three characters in place. A code shorter than three characters is
// refused. A failure is reported and refuses.
bool CheckUserRight(QString& CompNo, const std::shared_ptr<db::Connection>& conn);
