#pragma once
// The upload of the transfer files to the FTP host of the workstation's send
// settings (application VELTSend, section FTP: FtpHostIP, FtpUserName,
// FtpPassword, SendDir): port 21, active mode, a binary store into SendDir.

#include <QString>
#include <optional>

// Stores the local file under remoteName in SendDir of the host (FtpHostIP
// when no host is given). True when stored. A refused step puts its reason
// into message ("無法開啟連線", "無法登入FTP", "無法CD到上傳目錄:" and SendDir,
// "無法存取檔案") and into the program log; anything else goes to the error
// file as "FTP_put-" and the remote name, and leaves message alone. The
// password is never logged or shown.
bool FTP_put(const QString& localPath, const QString& remoteName, QString& message,
             const std::optional<QString>& host = std::nullopt);
