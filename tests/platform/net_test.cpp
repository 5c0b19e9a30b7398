// The FTP upload: stored byte for byte into a nested folder in active mode
// and binary, the step each refusal ends in (on the loopback server that
// scripts/test starts), line breaks refused before anything is sent, a
// server that stops answering at each step, and the test server still
// serving a session opened while an active-mode upload ended.
#include <gtest/gtest.h>

#include <curl/curl.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QRegularExpression>
#include <atomic>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <utility>

#include "platform/net.h"
#include "platform/text.h"
#include "support/qt_print.h"
#include "support/test_ftp.h"

namespace {

using net::FtpStep;

const char* StepName(FtpStep s) {
  switch (s) {
    case FtpStep::Done: return "Done";
    case FtpStep::Open: return "Open";
    case FtpStep::Login: return "Login";
    case FtpStep::ChangeDir: return "ChangeDir";
    case FtpStep::Transfer: return "Transfer";
    default: return "Unexpected";
  }
}

// Bytes a text-mode transfer or a code-page conversion would change.
const QByteArray kContent = QByteArray("line 1\r\nline 2\n\0\xff\xa4\xa4", 19);

class FtpUpload : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    local = dir.filePath("upload.bin");
    QFile f(local);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(kContent);
  }
  void TearDown() override { net::UseRealNetwork(); }

  // An upload to the listener as the main user, into folder.
  net::FtpUpload upload(const testftp::Listener& at, const QString& folder, const QString& name) const {
    net::UseTestPort(at.port);
    net::FtpUpload u;
    u.host = at.host;
    u.user = testftp::User();
    u.password = testftp::Password();
    u.folder = folder;
    u.remoteName = name;
    u.localFile = local;
    return u;
  }

  // An upload to a server of the test's own on loopback.
  net::FtpUpload loopback() const {
    net::FtpUpload u;
    u.host = "127.0.0.1";
    u.user = "u";
    u.password = "p";
    u.folder = "in";
    u.remoteName = "x.DD";
    u.localFile = local;
    return u;
  }

  QTemporaryDir dir;
  QString local;
};

TEST_F(FtpUpload, StoresTheFileInActiveModeAsBinaryIntoANestedFolder) {
  BVR_REQUIRE_FTP();
  // The listener without PASV and EPSV: only an active-mode client gets through.
  const QString base = testftp::FreshFolder("net");
  const QString folder = base + "/進貨/日報";  // the server reads the code page
  ASSERT_TRUE(QDir(testftp::Root()).mkpath(folder));
  const QString name = "VUR20240131_" + base + ".DD";
  const net::FtpResult r = net::FtpPutFile(upload(testftp::ActiveOnly(), folder, name));
  ASSERT_EQ(r.step, FtpStep::Done) << StepName(r.step) << " " << qPrintable(r.detail);

  QFile stored(testftp::Root() + "/" + folder + "/" + name);
  ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
  EXPECT_EQ(stored.readAll(), kContent);

  const QStringList session = testftp::SessionThatStored(name);
  ASSERT_FALSE(session.isEmpty());
  SCOPED_TRACE(qPrintable(session.join(" | ")));
  EXPECT_EQ(session.filter("CWD ").join(" | "), "CWD " + folder);  // one change, nothing made
  EXPECT_TRUE(session.filter(QRegularExpression("^MKD|^XMKD")).isEmpty());
  EXPECT_TRUE(session.filter(QRegularExpression("^PASV|^EPSV")).isEmpty());
  const qsizetype type = session.indexOf("TYPE I");
  const qsizetype port = session.indexOf(QRegularExpression("(EPRT|PORT) .*"));
  const qsizetype stor = session.indexOf("STOR " + name);
  EXPECT_GE(type, 0);
  EXPECT_GE(port, 0);
  EXPECT_LT(type, stor);
  EXPECT_LT(port, stor);
}

TEST_F(FtpUpload, EachRefusalEndsInItsStep) {
  BVR_REQUIRE_FTP();
  const QString folder = testftp::FreshFolder("net");
  struct Case {
    const char* name;
    std::function<void(net::FtpUpload&)> change;
    FtpStep step;
  };
  const Case cases[] = {
      {"wrong password", [](net::FtpUpload& u) { u.password = "wrong"; }, FtpStep::Login},
      {"unknown user", [](net::FtpUpload& u) { u.user = "nobody"; }, FtpStep::Login},
      {"nobody listening", [](net::FtpUpload&) { net::UseTestPort(1); }, FtpStep::Login},
      {"not a host name", [](net::FtpUpload& u) { u.host = "bad host/x"; }, FtpStep::Login},
      {"missing folder", [](net::FtpUpload& u) { u.folder = "missing"; }, FtpStep::ChangeDir},
      {"read-only user",
       [](net::FtpUpload& u) {
         u.user = testftp::ReadOnlyUser();
         u.password = testftp::ReadOnlyPassword();
       },
       FtpStep::Transfer},
      {"missing local file", [&](net::FtpUpload& u) { u.localFile = dir.filePath("none"); }, FtpStep::Transfer},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    net::FtpUpload u = upload(testftp::Main(), folder, "refused.DD");
    c.change(u);
    const net::FtpResult r = net::FtpPutFile(u);
    EXPECT_EQ(StepName(r.step), std::string(StepName(c.step))) << qPrintable(r.detail);
    EXPECT_FALSE(r.detail.contains(testftp::Password()));
  }
  EXPECT_FALSE(QFile::exists(testftp::Root() + "/" + folder + "/refused.DD"));
}

// A control connection to a listener of the test server, spoken to by hand.
class RawSession {
 public:
  explicit RawSession(const testftp::Listener& at) : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(at.port);
    ::inet_pton(AF_INET, qPrintable(at.host), &a.sin_addr);
    if (::connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) ::close(std::exchange(fd_, -1));
  }
  ~RawSession() {
    if (fd_ >= 0) ::close(fd_);
  }
  // The first line of the next reply; empty when none comes within ten seconds.
  std::string reply() {
    pollfd p{fd_, POLLIN, 0};
    for (size_t end; (end = buffer_.find("\r\n")) == std::string::npos;) {
      char chunk[512];
      const ssize_t n = fd_ >= 0 && ::poll(&p, 1, 10000) > 0 ? ::recv(fd_, chunk, sizeof chunk, 0) : 0;
      if (n <= 0) return {};
      buffer_.append(chunk, n);
    }
    const size_t end = buffer_.find("\r\n");
    const std::string line = buffer_.substr(0, end);
    buffer_.erase(0, end + 2);
    return line;
  }
  std::string command(const std::string& line) {
    const std::string sent = line + "\r\n";
    if (fd_ >= 0) ::send(fd_, sent.data(), sent.size(), MSG_NOSIGNAL);
    return reply();
  }

 private:
  int fd_;
  std::string buffer_;
};

TEST_F(FtpUpload, ASessionEndingAfterAnActiveModeStoreLeavesTheOtherSessionsServed) {
  BVR_REQUIRE_FTP();
  // Once its data connection is done, the server must forget the fd number
  // of it: a session opened meanwhile may have been given that number, and
  // the storing session's end must not take it off the server's loop.
  const QString folder = testftp::FreshFolder("net");
  const QByteArray url = "ftp://" + testftp::Main().host.toUtf8() + ':' + QByteArray::number(testftp::Main().port) +
                         '/' + folder.toUtf8() + "/stored.DD";
  const QByteArray user = testftp::User().toUtf8();
  const QByteArray password = testftp::Password().toUtf8();
  FILE* content = std::fopen(qPrintable(local), "rb");
  ASSERT_NE(content, nullptr);
  CURL* storing = curl_easy_init();
  ASSERT_NE(storing, nullptr);
  curl_easy_setopt(storing, CURLOPT_URL, url.constData());
  curl_easy_setopt(storing, CURLOPT_USERNAME, user.constData());
  curl_easy_setopt(storing, CURLOPT_PASSWORD, password.constData());
  curl_easy_setopt(storing, CURLOPT_PROXY, "");
  curl_easy_setopt(storing, CURLOPT_FTPPORT, "-");
  curl_easy_setopt(storing, CURLOPT_UPLOAD, 1L);
  curl_easy_setopt(storing, CURLOPT_READDATA, content);
  const CURLcode stored = curl_easy_perform(storing);  // the session stays open in the handle

  RawSession other(testftp::Main());
  const std::string greeting = other.reply();
  curl_easy_cleanup(storing);  // QUIT: the storing session ends
  std::fclose(content);
  ASSERT_EQ(stored, CURLE_OK) << curl_easy_strerror(stored);
  ASSERT_EQ(greeting.substr(0, 4), "220 ");
  ASSERT_EQ(other.command("USER " + user.toStdString()).substr(0, 4), "331 ");
  EXPECT_EQ(other.command("QUIT").substr(0, 4), "221 ");
}

// A server on loopback that answers the commands of one upload and stops
// answering at one of them ("greeting" for the first reply). It never opens a
// data connection: an upload that gets that far waits for one.
class StallingServer {
 public:
  explicit StallingServer(const std::string& stallAt) : stallAt_(stallAt) {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    ::bind(listener_, reinterpret_cast<sockaddr*>(&a), len);
    ::listen(listener_, 1);
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    thread_ = std::thread([this] { serve(); });
  }
  ~StallingServer() {
    stop_ = true;
    thread_.join();
    ::close(listener_);
  }
  int port() const { return port_; }

 private:
  bool wait(int fd) {
    pollfd p{fd, POLLIN, 0};
    while (!stop_)
      if (::poll(&p, 1, 50) > 0) return true;
    return false;
  }
  void reply(int fd, const std::string& text) { ::send(fd, text.data(), text.size(), MSG_NOSIGNAL); }
  void serve() {
    if (!wait(listener_)) return;
    const int fd = ::accept(listener_, nullptr, nullptr);
    if (stallAt_ != "greeting") reply(fd, "220 ready\r\n");
    std::string buffer;
    char chunk[512];
    while (wait(fd)) {
      const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
      if (n <= 0) break;
      buffer.append(chunk, n);
      for (size_t end; (end = buffer.find("\r\n")) != std::string::npos; buffer.erase(0, end + 2)) {
        const std::string command = buffer.substr(0, buffer.find_first_of(" \r"));
        if (command == stallAt_) continue;
        if (command == "USER") reply(fd, "331 password\r\n");
        else if (command == "PASS") reply(fd, "230 logged in\r\n");
        else if (command == "PWD") reply(fd, "257 \"/\"\r\n");
        else if (command == "CWD") reply(fd, "250 changed\r\n");
        else if (command == "STOR") reply(fd, "150 opening\r\n");
        else if (command == "QUIT") reply(fd, "221 bye\r\n");
        else reply(fd, "200 ok\r\n");  // EPRT, PORT, TYPE
      }
    }
    ::close(fd);
  }

  std::string stallAt_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

TEST_F(FtpUpload, AServerThatStopsAnsweringEndsTheUploadAtThatStep) {
  net::UseTestTimeout(1);
  const struct {
    const char* stallAt;
    FtpStep step;
  } cases[] = {
      {"greeting", FtpStep::Login},
      {"PASS", FtpStep::Login},
      {"CWD", FtpStep::ChangeDir},
      {"STOR", FtpStep::Transfer},
      {"none", FtpStep::Transfer},  // the data connection never comes
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stallAt);
    StallingServer server(c.stallAt);
    net::UseTestPort(server.port());
    const net::FtpResult r = net::FtpPutFile(loopback());
    EXPECT_EQ(StepName(r.step), std::string(StepName(c.step))) << qPrintable(r.detail);
  }
}

TEST_F(FtpUpload, LineBreaksAreRefusedBeforeAnythingIsSent) {
  // Nobody listens on the port: a connection attempt would end at the login.
  net::UseTestPort(1);
  struct Case {
    const char* name;
    std::function<void(net::FtpUpload&)> change;
    FtpStep step;
  };
  const Case cases[] = {
      {"user", [](net::FtpUpload& u) { u.user = "u\r\nDELE x"; }, FtpStep::Login},
      {"password", [](net::FtpUpload& u) { u.password = QString("p") + QChar(u'\0'); }, FtpStep::Login},
      {"folder", [](net::FtpUpload& u) { u.folder = "in\nDELE x"; }, FtpStep::ChangeDir},
      {"name", [](net::FtpUpload& u) { u.remoteName = "x\r.DD"; }, FtpStep::Transfer},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    net::FtpUpload u = loopback();
    c.change(u);
    const net::FtpResult r = net::FtpPutFile(u);
    EXPECT_EQ(StepName(r.step), std::string(StepName(c.step))) << qPrintable(r.detail);
    EXPECT_EQ(r.code, 0);  // libcurl never ran
  }
}

}  // namespace
