/*
 * Starting from the constructor, a listening socket on a kernel-chosen port and one worker thread
 * relay bytes between each accepted client and a fresh connection to the upstream port. The worker
 * loops in run: deliver writes the chunks that are due, ppoll sleeps until the next due time or
 * socket event, then accept and pump take in new connections and bytes. Only the worker touches
 * the links while it runs, so they need no lock; stop_ and a pipe are how the destructor reaches
 * it.
 */
#pragma once
// A TCP proxy on loopback that holds every chunk of bytes for a fixed delay
// in each direction before passing it on, as a branch's line to the head
// office does: a round trip through it costs twice the delay more, however
// much travels at once. One thread serves every connection.

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <deque>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

class DelayProxy {
 public:
  using Clock = std::chrono::steady_clock;

  // Port 0 lets the kernel choose a free port, which getsockname reads back. The thread starts
  // last because run uses the listening socket and the pipe at once.
  DelayProxy(int upstreamPort, std::chrono::microseconds delay) : upstream_(upstreamPort), delay_(delay) {
    listen_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a = loopback(0);
    if (listen_ < 0 || ::bind(listen_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(listen_, 64) != 0)
      throw std::runtime_error("the delay proxy cannot listen");
    socklen_t len = sizeof a;
    ::getsockname(listen_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    if (::pipe(wake_) != 0) throw std::runtime_error("the delay proxy has no pipe");
    thread_ = std::thread([this] { run(); });
  }
  // stop_ is set before the pipe is written, so the woken loop sees it and ends. The join must
  // come before the closes, since the worker uses these descriptors; chunks still waiting are
  // dropped.
  ~DelayProxy() {
    stop_ = true;
    const char c = 0;
    (void)!::write(wake_[1], &c, 1);
    thread_.join();
    for (auto& link : links_) {
      ::close(link->client.fd);
      ::close(link->server.fd);
    }
    ::close(listen_);
    ::close(wake_[0]);
    ::close(wake_[1]);
  }
  DelayProxy(const DelayProxy&) = delete;
  DelayProxy& operator=(const DelayProxy&) = delete;

  int port() const { return port_; }

 private:
  struct Chunk {
    // Every chunk gets the same delay on a steady clock, so a queue is in due order and checking
    // its front is enough.
    Clock::time_point due;
    std::string bytes;
  };
  // One end of a link: what waits to be written to it, and whether it has
  // sent all it will.
  struct End {
    int fd = -1;
    std::deque<Chunk> out;
    bool eof = false;
    bool shut = false;
  };
  struct Link {
    End client, server;
    bool done() const {
      return client.eof && server.eof && client.out.empty() && server.out.empty();
    }
  };

  static sockaddr_in loopback(int port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return a;
  }
  // Without TCP_NODELAY small writes could be held back, adding to the set delay; non-blocking
  // mode keeps one full socket from stalling every link.
  static void tune(int fd) {
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
  }

  void accept() {
    const int client = ::accept(listen_, nullptr, nullptr);
    if (client < 0) return;
    const int server = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a = loopback(upstream_);
    // The socket is still blocking here, so connect returns a final result, and the other links
    // wait meanwhile.
    if (server < 0 || ::connect(server, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
      ::close(client);
      if (server >= 0) ::close(server);
      return;
    }
    tune(client);
    tune(server);
    auto link = std::make_unique<Link>();
    link->client.fd = client;
    link->server.fd = server;
    links_.push_back(std::move(link));
  }

  // Reads what from has sent and queues it, due after the delay, for to.
  void pump(End& from, End& to) {
    char buffer[65536];
    const ssize_t n = ::read(from.fd, buffer, sizeof buffer);
    if (n > 0) to.out.push_back({Clock::now() + delay_, std::string(buffer, static_cast<size_t>(n))});
    else if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) from.eof = true;
  }

  // Writes to to what is due; next becomes the time of the next chunk waiting.
  void deliver(End& to, const End& from, Clock::time_point now, Clock::time_point& next) {
    while (!to.out.empty() && to.out.front().due <= now) {
      Chunk& c = to.out.front();
      const ssize_t n = ::write(to.fd, c.bytes.data(), c.bytes.size());
      if (n < 0) {
        if (errno == EAGAIN || errno == EWOULDBLOCK) break;
        to.out.clear();  // the peer is gone
        // Marking this end finished lets the opposite one be shut for writing, and done() come
        // true once that one ends too.
        to.eof = true;
        break;
      }
      c.bytes.erase(0, static_cast<size_t>(n));
      // A partial write means the socket buffer is full: if 40000 of 65536 bytes went, the other
      // 25536 stay at the front, still due.
      if (!c.bytes.empty()) break;
      to.out.pop_front();
    }
    if (!to.out.empty() && to.out.front().due < next) next = to.out.front().due;
    // The end of the stream is passed on only after the queued bytes, and shut keeps it to once.
    if (to.out.empty() && from.eof && !to.shut) {
      ::shutdown(to.fd, SHUT_WR);
      to.shut = true;
    }
  }

  void run() {
    while (!stop_) {
      const Clock::time_point now = Clock::now();
      Clock::time_point next = now + std::chrono::seconds(1);
      for (auto it = links_.begin(); it != links_.end();) {
        Link& link = **it;
        deliver(link.server, link.client, now, next);
        deliver(link.client, link.server, now, next);
        if (link.done()) {
          ::close(link.client.fd);
          ::close(link.server.fd);
          it = links_.erase(it);
        } else {
          ++it;
        }
      }
      std::vector<pollfd> fds{{listen_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
      for (auto& link : links_) {
        const auto events = [now](const End& e) {
          // POLLOUT is asked for only when the front chunk is due; otherwise a writable socket
          // would end the sleep at once.
          return short((e.eof ? 0 : POLLIN) | (!e.out.empty() && e.out.front().due <= now ? POLLOUT : 0));
        };
        fds.push_back({link->client.fd, events(link->client), 0});
        fds.push_back({link->server.fd, events(link->server), 0});
      }
      // A due time may already have passed, and ppoll rejects a negative timeout, hence the floor
      // of 0. Nanoseconds keep short delays exact: 1500 microseconds become 0 s and 1500000 ns.
      const auto wait = std::max<long long>(
          0, std::chrono::duration_cast<std::chrono::nanoseconds>(next - Clock::now()).count());
      const timespec ts{static_cast<time_t>(wait / 1000000000), static_cast<long>(wait % 1000000000)};
      if (::ppoll(fds.data(), fds.size(), &ts, nullptr) < 0) continue;
      if (fds[0].revents & POLLIN) accept();
      // Link i has entries 2 + 2i and 3 + 2i. A link accepted just now has none: with one polled
      // link fds holds 4, so i = 1 fails 5 < 4 and waits for the next pass.
      for (size_t i = 0; i < links_.size() && 3 + 2 * i < fds.size(); ++i) {
        Link& link = *links_[i];
        if (!link.client.eof && (fds[2 + 2 * i].revents & (POLLIN | POLLHUP | POLLERR))) pump(link.client, link.server);
        if (!link.server.eof && (fds[3 + 2 * i].revents & (POLLIN | POLLHUP | POLLERR))) pump(link.server, link.client);
      }
    }
  }

  int upstream_;
  std::chrono::microseconds delay_;
  int listen_ = -1;
  int port_ = 0;
  int wake_[2] = {-1, -1};
  std::atomic<bool> stop_{false};
  std::vector<std::unique_ptr<Link>> links_;
  std::thread thread_;
};
