#pragma once
// The message database: the texts the program shows, one row per message ID
// in table Msg (MsgID, MsgText), with the placeholders %%1, %%2 and %%3.
//
// The file (the parameter QMMSG, "QMMSG.MDB" by default, always in the
// program's folder) is opened through the Jet string the suite has always
// used; on this platform the file is an SQLite database, and that string is
// handed to the database layer as an SQLite one.

#include <QString>
#include <optional>

// Opens the message database and prepares the lookup. A missing file is an
// information box and false; a damaged one is reported as "InitMsgDB".
bool InitMsgDB();
// The text of msgID with %%1 replaced by p1 when given; only then %%2 by p2
// when given, and only then %%3 by p3. A key without a row comes back as the
// key. A failed lookup is logged ("LocalMsg") and gives an empty text.
QString LocalMsg(const QString& msgID, const std::optional<QString>& p1 = std::nullopt,
                 const std::optional<QString>& p2 = std::nullopt,
                 const std::optional<QString>& p3 = std::nullopt);
// The same, logging a failure as "QMMSG".
QString QMMSG(const QString& msgID, const std::optional<QString>& p1 = std::nullopt,
              const std::optional<QString>& p2 = std::nullopt,
              const std::optional<QString>& p3 = std::nullopt);

// The ADO string of the message database at path, as the suite writes it.
QString MsgDBConnectionString(const QString& path);
