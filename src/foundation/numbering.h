#pragma once
// Document numbers: the next serial number of a pair of keys, a counter code
// (NoCode) and a "by" key (NoBy), handed out once and never twice.
//
// Two ways, chosen by the dialect: the counter table xxNO in the database
// itself (getNoMDB), or the server's stored procedure "getNoNext".
//
// The functions without a connection work on the main connection gConn; the
// ones that take a connection serve other threads (each with a connection of
// its own): they read the dialect and user settings of G but write nothing
// in G. A failure is reported as on the main thread, through the prompter.

#include <QString>
#include <memory>

namespace db {
class Connection;
}

// The next number of the pair: its number and its text. False when the
// numbering failed (an audit row says so) or an unexpected error occurred.
bool getXXNo(const QString& NoCode, const QString& NoBy, long& NoNext, QString& NoStr);
bool getXXNo(const std::shared_ptr<db::Connection>& conn, const QString& NoCode, const QString& NoBy, long& NoNext,
             QString& NoStr);

// The counter table: creates the pair's row when it is missing, takes the next
// number and advances the counter in a transaction of its own, so a number
// once taken stays taken. Refused inside an open transaction of the caller,
// whose rollback would hand the number out again.
bool getNoMDB(const QString& NoCode, const QString& NoBy, long& NoNext, QString* NoStr = nullptr);
bool getNoMDB(const std::shared_ptr<db::Connection>& conn, const QString& NoCode, const QString& NoBy, long& NoNext,
              QString* NoStr = nullptr);

// The server's procedure "getNoNext": parameter 1 takes NoCode, 2 NoBy; the
// outputs "@pNoStr" and "@pNoNext" come back as the server made them.
bool getNoNext(const QString& NoCode, const QString& NoBy, QString& NoStr, long* NoNext = nullptr);
bool getNoNext(const std::shared_ptr<db::Connection>& conn, const QString& NoCode, const QString& NoBy, QString& NoStr,
               long* NoNext = nullptr);

// The text of number n of the counter table: NoBy, "-" and three digits up
// to 999; NoBy and at least four digits from 1000 on.
QString NoText(const QString& NoBy, long n);
