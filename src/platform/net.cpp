/*
 * Stores one local file on an FTP server through libcurl and reports the step at which a failure
 * happened. FtpPutFile checks its input, builds the URL from separate parts, sets up the handle
 * and blocks in curl_easy_perform. During the transfer readLocal feeds the file, while onReply
 * notes in a Progress how far the session came. Afterwards stepOf combines libcurl's result code
 * with that Progress, because some codes can arise at more than one step.
 */
#include "platform/net.h"

#include <curl/curl.h>

#include <QFile>
#include <memory>
#include <optional>

#include "platform/text.h"

namespace net {

namespace {

// While these are empty the real port and time-outs apply; once set they hold for later uploads
// until UseRealNetwork clears them.
std::optional<int> testPort;
std::optional<int> testTimeout;

// Seconds; a stalled upload of the daily files is never legitimate for longer.
constexpr long kConnectTimeout = 30;
constexpr long kReplyTimeout = 60;
constexpr long kStallTimeout = 60;

long timeout(long seconds) { return testTimeout ? *testTimeout : seconds; }

bool hasLineBreakOrNul(const QString& text) {
  return text.contains(u'\r') || text.contains(u'\n') || text.contains(QChar(u'\0'));
}

// What the server's replies tell of how far the session came: libcurl hands
// every reply line to the header callback.
struct Progress {
  bool loggedIn = false;  // 230 came
  bool inFolder = false;  // the folder change answered 250
  bool wantsFolder = false;
};

// libcurl takes a return value other than the byte count as a failure, so n goes back even for
// lines that are not understood. The data has no terminating NUL, hence the length test before
// data[3].
size_t onReply(char* data, size_t size, size_t count, void* user) {
  const size_t n = size * count;
  auto* p = static_cast<Progress*>(user);
  // The last line of a reply is "ddd text"; earlier lines of it are "ddd-text".
  if (n >= 4 && data[3] == ' ') {
    const int code = (data[0] - '0') * 100 + (data[1] - '0') * 10 + (data[2] - '0');
    // Codes before the login are not taken as folder replies: a 250 counts only once 230 has been
    // seen.
    if (!p->loggedIn) p->loggedIn = code == 230;
    else if (p->wantsFolder && code == 250) p->inFolder = true;
  }
  return n;
}

// Zero at the end of the file tells libcurl the data is complete. A read error aborts the transfer
// instead, which stepOf reports as Transfer.
size_t readLocal(char* buffer, size_t size, size_t count, void* user) {
  const qint64 n = static_cast<QFile*>(user)->read(buffer, static_cast<qint64>(size * count));
  return n < 0 ? CURL_READFUNC_ABORT : static_cast<size_t>(n);
}

FtpStep stepOf(CURLcode code, const Progress& p) {
  switch (code) {
    case CURLE_OK:
      return FtpStep::Done;
    case CURLE_URL_MALFORMAT:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_LOGIN_DENIED:
    case CURLE_FTP_WEIRD_PASS_REPLY:
      return FtpStep::Login;
    case CURLE_FTP_PORT_FAILED:
    case CURLE_FTP_ACCEPT_FAILED:
    case CURLE_FTP_ACCEPT_TIMEOUT:
    case CURLE_FTP_CANT_GET_HOST:
    case CURLE_FTP_COULDNT_SET_TYPE:
    case CURLE_UPLOAD_FAILED:
    case CURLE_READ_ERROR:
    case CURLE_ABORTED_BY_CALLBACK:
    case CURLE_REMOTE_DISK_FULL:
    case CURLE_PARTIAL_FILE:
      return FtpStep::Transfer;
    // Errors of any step: the replies seen so far tell which one it was.
    case CURLE_REMOTE_ACCESS_DENIED:
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_GOT_NOTHING:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_WEIRD_SERVER_REPLY:
      // A time-out after 230, with a folder wanted but no 250 yet, is ChangeDir; with no folder
      // wanted the same time-out is Transfer.
      if (!p.loggedIn) return FtpStep::Login;
      if (p.wantsFolder && !p.inFolder) return FtpStep::ChangeDir;
      return FtpStep::Transfer;
    default:
      return FtpStep::Unexpected;
  }
}

FtpResult failed(FtpStep step, const QString& detail, long code = 0) { return FtpResult{step, code, detail}; }

struct EasyDeleter {
  void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct UrlDeleter {
  void operator()(CURLU* u) const { curl_url_cleanup(u); }
};

}  // namespace

void UseTestPort(int port) { testPort = port; }
void UseTestTimeout(int seconds) { testTimeout = seconds; }
void UseRealNetwork() {
  testPort.reset();
  testTimeout.reset();
}

// The input checks run before any connection is made, and each reports the step its field belongs
// to: a bad folder name, for instance, gives ChangeDir with code 0.
FtpResult FtpPutFile(const FtpUpload& upload) {
  if (hasLineBreakOrNul(upload.user) || hasLineBreakOrNul(upload.password))
    return failed(FtpStep::Login, QStringLiteral("line break in the user name or password"));
  if (hasLineBreakOrNul(upload.folder))
    return failed(FtpStep::ChangeDir, QStringLiteral("line break in the folder name"));
  if (hasLineBreakOrNul(upload.remoteName) || upload.remoteName.isEmpty())
    return failed(FtpStep::Transfer, QStringLiteral("no file name or a line break in it"));

  QFile local(upload.localFile);
  if (!local.open(QIODevice::ReadOnly))
    return failed(FtpStep::Transfer, QStringLiteral("cannot read ") + upload.localFile + QStringLiteral(": ") +
                                         local.errorString());

  // The static runs the global initialisation once per process and keeps its result, so a failure
  // is reported again by each later call that gets here.
  static const CURLcode initialised = curl_global_init(CURL_GLOBAL_DEFAULT);
  if (initialised != CURLE_OK)
    return failed(FtpStep::Open, QString::fromUtf8(curl_easy_strerror(initialised)), initialised);
  std::unique_ptr<CURL, EasyDeleter> curl(curl_easy_init());
  std::unique_ptr<CURLU, UrlDeleter> url(curl_url());
  if (!curl || !url) return failed(FtpStep::Open, QStringLiteral("libcurl could not create a handle"));

  // The path after the first "/" is relative to the login folder; a folder
  // that starts with "/" is absolute.
  QByteArray path = "/";
  // The folder "a/b" gives "/a/b/" and "/data" gives "//data/", where the doubled slash marks it
  // as absolute. Slashes stay unencoded to keep the nesting.
  if (!upload.folder.isEmpty()) path += ansi::encode(upload.folder).toPercentEncoding("/") + '/';
  // Encoding works on the code page bytes, so libcurl decodes back to those same bytes and not to
  // UTF-8.
  path += ansi::encode(upload.remoteName).toPercentEncoding();
  // A colon means a bare IPv6 address, which a URL needs in brackets: "::1" becomes "[::1]".
  const QByteArray host = upload.host.contains(u':') && !upload.host.startsWith(u'[')
                              ? '[' + upload.host.toUtf8() + ']'
                              : upload.host.toUtf8();
  const QByteArray port = QByteArray::number(testPort ? *testPort : upload.port);
  if (curl_url_set(url.get(), CURLUPART_SCHEME, "ftp", 0) != CURLUE_OK ||
      curl_url_set(url.get(), CURLUPART_HOST, host.constData(), 0) != CURLUE_OK ||
      curl_url_set(url.get(), CURLUPART_PORT, port.constData(), 0) != CURLUE_OK ||
      curl_url_set(url.get(), CURLUPART_PATH, path.constData(), 0) != CURLUE_OK)
    return failed(FtpStep::Login, QStringLiteral("not a host name: ") + upload.host);

  // libcurl gets the addresses of progress, errorText and local, and url as a handle; they must
  // all stay alive until curl_easy_perform returns.
  Progress progress;
  progress.wantsFolder = !upload.folder.isEmpty();
  char errorText[CURL_ERROR_SIZE] = {0};
  const QByteArray user = ansi::encode(upload.user);
  const QByteArray password = ansi::encode(upload.password);
  CURL* c = curl.get();
  curl_easy_setopt(c, CURLOPT_CURLU, url.get());
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "ftp");
  // Keeps libcurl from using signals for its time-outs, which would affect the whole process.
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_VERBOSE, 0L);
  curl_easy_setopt(c, CURLOPT_PROXY, "");  // direct, whatever the environment says
  curl_easy_setopt(c, CURLOPT_USERNAME, user.constData());
  curl_easy_setopt(c, CURLOPT_PASSWORD, password.constData());
  curl_easy_setopt(c, CURLOPT_FTPPORT, "-");  // active mode on the control connection's address
  // One CWD for the whole folder matches the single 250 that onReply waits for; with a CWD per
  // level, the first level's 250 would already set inFolder.
  curl_easy_setopt(c, CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_SINGLECWD));
  curl_easy_setopt(c, CURLOPT_FTP_CREATE_MISSING_DIRS, static_cast<long>(CURLFTP_CREATE_DIR_NONE));
  curl_easy_setopt(c, CURLOPT_TRANSFERTEXT, 0L);
  curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
  curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(local.size()));
  curl_easy_setopt(c, CURLOPT_READFUNCTION, readLocal);
  curl_easy_setopt(c, CURLOPT_READDATA, &local);
  curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, onReply);
  curl_easy_setopt(c, CURLOPT_HEADERDATA, &progress);
  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorText);
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, timeout(kConnectTimeout));
  curl_easy_setopt(c, CURLOPT_SERVER_RESPONSE_TIMEOUT, timeout(kReplyTimeout));
  // This option takes milliseconds, unlike its neighbours: 60 seconds become 60000.
  curl_easy_setopt(c, CURLOPT_ACCEPTTIMEOUT_MS, timeout(kReplyTimeout) * 1000L);
  // Fewer than 1 byte per second over the stall time ends the upload. A slow transfer that keeps
  // moving has no overall limit.
  curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, timeout(kStallTimeout));

  const CURLcode code = curl_easy_perform(c);
  if (code == CURLE_OK) return FtpResult{};
  // The buffer stays empty when libcurl has nothing specific to say; the general text for the code
  // then stands in.
  const QString detail = errorText[0] ? QString::fromUtf8(errorText) : QString::fromUtf8(curl_easy_strerror(code));
  return failed(stepOf(code, progress), detail, code);
}

}  // namespace net
