#pragma once
// FTP upload over libcurl: one local file stored into a folder of a server,
// in active mode (the server connects back for the data) as a binary transfer.
//
// - User and password go to libcurl through its own options, never inside a
//   URL, and libcurl's trace stays off: the password appears nowhere but on
//   the control connection.
// - User, password, folder and file name reach the server in the ANSI code
//   page (platform/text), as the suite's other FTP clients send them; folder
//   and name are percent-encoded into libcurl's URL for that. The folder is
//   entered with one CWD ("a/b" for a nested one); nothing is created there.
//   CR, LF and NUL in the user, password, folder or name are refused before
//   anything is sent.
// - Connecting, every server reply and the data connection have time-outs, so
//   a dead or stalled server ends the upload at the step it stopped in.
// - Synchronous: the call returns when the file is stored or the upload failed.

#include <QString>

namespace net {

struct FtpUpload {
  QString host;  // name or address
  int port = 21;
  QString user;
  QString password;
  QString folder;  // empty: the login folder, no CWD
  QString remoteName;
  QString localFile;
};

// Where an upload ended.
enum class FtpStep {
  Done,        // the file is stored
  Open,        // the FTP client could not be created
  Login,       // the host not found, no connection, no greeting, login refused
  ChangeDir,   // the change into the folder refused
  Transfer,    // the data connection, the type, the store, or reading the local file
  Unexpected,  // anything else; detail says what
};

struct FtpResult {
  FtpStep step = FtpStep::Done;
  long code = 0;   // libcurl's result code; 0 when libcurl gave none
  QString detail;  // libcurl's description (never holds the password)
};

FtpResult FtpPutFile(const FtpUpload& upload);

// Test seams, like the clock's: every connection goes to this port instead
// of the one asked for, and every time-out is cut to the given seconds.
void UseTestPort(int port);
void UseTestTimeout(int seconds);
void UseRealNetwork();

}  // namespace net
