#pragma once
// The main database connection: opened at start-up from the settings the
// suite's main menu leaves, with the scrambled password added, and the SQL
// dialect derived from its provider.

#include <QString>
#include <memory>

namespace db {
class Connection;
}

// Opens gConn from QM_LOR/ADOCntStr/<APID> (and the password QM_LOR/DBPWD/<APID>)
// and sets the dialect. A missing setting or a failed open shows its box and
// ends the program (false).
bool InitGCNT();
// A new connection in conn (the old object released), connection time-out 10 s,
// no command time-out, opened with the string. False, with the cause in the
// error file ("ConnectADO"), when it does not open; conn then holds the closed
// new object. A password in the string reaches the driver on its own.
bool ConnectADO(const QString& connectionString, std::shared_ptr<db::Connection>& conn);
// gsNowExpr, gsDateQuote, gsNewRNoSQL and gsDBType from the provider of gConn.
void SetDBType();
// The symmetric scrambler of the stored password: every character's code-page
// code XOR the key's, the key used cyclically. An empty key is a failure
// ("Encrypt") and gives an empty text.
QString Encrypt(const QString& text, const QString& key);

// The scrambling key: the installation's setting PwdKey in section PARAM of
// the parameter file (gsParamFile).
QString PasswordKey();
// The string with the password part appended when it names none (Password=
// in any case): ";Jet OLEDB:Database Password=" for a Jet string, else
// ";Password=", then the password and ";".
QString WithPasswordPart(const QString& connectionString, const QString& password);
// The form in which a connection string is shown or logged: the value of every
// password keyword (Password=, PWD=, Jet OLEDB:Database Password=, any case)
// left out, the keyword and everything else as it was.
QString ConnStrDisplay(const QString& connectionString);
