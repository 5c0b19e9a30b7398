/*
 * Fills one upload request from the workstation's settings, runs it and turns the step it ended at
 * into a result: stored, refused with a text for the user, or an unexpected error for the error
 * file.
 */
#include "export/ftp_put.h"

#include "foundation/errors.h"
#include "platform/err.h"
#include "platform/net.h"
#include "platform/settings.h"

namespace {

QString sendSetting(const char* key) {
  return GetSetting(QStringLiteral("VELTSend"), QStringLiteral("FTP"), QString::fromLatin1(key));
}

}  // namespace

bool FTP_put(const QString& localPath, const QString& remoteName, QString& message,
             const std::optional<QString>& host) {
  net::FtpUpload upload;
  // A given host is taken even when it is empty, without falling back to FtpHostIP, so the caller
  // has to check it first.
  upload.host = host ? *host : sendSetting("FtpHostIP");
  upload.port = 21;
  upload.user = sendSetting("FtpUserName");
  upload.password = sendSetting("FtpPassword");
  upload.folder = sendSetting("SendDir");
  upload.remoteName = remoteName;
  upload.localFile = localPath;

  // The folder change is not optional: without a folder the file would land
  // wherever the login leaves it.
  const net::FtpResult result = upload.folder.isEmpty() ? net::FtpResult{net::FtpStep::ChangeDir, 0, QString()}
                                                        : net::FtpPutFile(upload);
  QString reason;
  switch (result.step) {
    case net::FtpStep::Done:
      return true;
    case net::FtpStep::Open:
      reason = QStringLiteral("無法開啟連線");
      break;
    case net::FtpStep::Login:
      reason = QStringLiteral("無法登入FTP");
      break;
    case net::FtpStep::ChangeDir:
      reason = QStringLiteral("無法CD到上傳目錄:") + upload.folder;
      break;
    case net::FtpStep::Transfer:
      reason = QStringLiteral("無法存取檔案");
      break;
    case net::FtpStep::Unexpected:
      // message stays as the caller passed it, so a caller that shows it needs a text of its own
      // for this case.
      vb::Err().Raise(result.code, result.detail, QStringLiteral("libcurl"));
      ErrLog(QStringLiteral("FTP_put-") + remoteName);
      return false;
  }
  WriteLog(reason);
  message = reason;
  return false;
}
