// The loopback peer of the socket tests (LoopbackPeer.h).
#include "LoopbackPeer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>

namespace sockpeer {

namespace {

// Returns the listening descriptor, which the caller must close. The zeroed address asks for port
// 0, so the kernel picks a free port and only getsockname after bind can tell its number.
int ListenOn(uint16_t* port) {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  listen(fd, 4);
  socklen_t len = sizeof a;
  getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  *port = ntohs(a.sin_port);
  return fd;
}

}  // namespace

LoopbackPeer::LoopbackPeer(Mode mode, std::string payload, int workMs)
    : mode_(mode), payload_(payload), workMs_(workMs) {
  // The port is stored and the socket listens before the thread starts, so a test may connect to
  // Port() as soon as the constructor returns.
  listenFd_ = ListenOn(&port_);
  thread_ = std::thread([this] { Run(); });
}

LoopbackPeer::~LoopbackPeer() {
  // Set before the shutdown, so a poll in Run that wakes from it finds the flag and returns
  // without accepting. The descriptor is closed only after the join, when the thread no longer
  // uses it.
  stop_ = true;
  shutdown(listenFd_, SHUT_RDWR);
  thread_.join();
  close(listenFd_);
}

std::string LoopbackPeer::Received() const { return std::string(received_, receivedLen_.load()); }

void LoopbackPeer::Run() {
  pollfd p{listenFd_, POLLIN, 0};
  // Bounded: ten seconds for the connection to come.
  if (poll(&p, 1, 10000) <= 0 || stop_) return;
  int fd = accept(listenFd_, nullptr, nullptr);
  if (fd < 0) return;
  if (mode_ == SEND_AND_CLOSE) {
    (void)!write(fd, payload_.data(), payload_.size());
    close(fd);
    return;
  }
  // The 10 ms poll bounds how long a stop request goes unnoticed; 1000 silent rounds end the
  // script after about ten seconds.
  for (int rounds = 0; rounds < 1000 && !stop_; ++rounds) {
    pollfd q{fd, POLLIN, 0};
    if (poll(&q, 1, 10) <= 0) continue;
    char buf[512];
    ssize_t n = read(fd, buf, sizeof buf);
    if (n <= 0) break;
    size_t at = receivedLen_.load();
    size_t room = sizeof received_ - at;
    // Clips what is recorded, not what is echoed: with 4000 bytes stored, a read of 512 keeps 96
    // and the echo still sends 512.
    size_t take = static_cast<size_t>(n) < room ? static_cast<size_t>(n) : room;
    std::memcpy(received_ + at, buf, take);
    // Stored after the copy, so Received(), which may run on another thread meanwhile, sees only
    // bytes that are already in place.
    receivedLen_ = at + take;
    if (mode_ == SILENT) continue;
    if (mode_ == WORK_THEN_ECHO) {
      const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(workMs_);
      while (std::chrono::steady_clock::now() < until) {
      }
    }
    (void)!write(fd, buf, static_cast<size_t>(n));
    // Checked after the write, so the bytes holding the '!' are echoed before the connection
    // closes.
    if (std::memchr(buf, '!', static_cast<size_t>(n)) != nullptr) break;  // "bye!" ends the echo
  }
  close(fd);
}

uint16_t ClosedPort() {
  uint16_t port = 0;
  int fd = ListenOn(&port);
  close(fd);
  return port;
}

bool SendDatagram(uint16_t port, const std::string& bytes) {
  int fd = socket(AF_INET, SOCK_DGRAM, 0);
  if (fd < 0) return false;
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(port);
  ssize_t n = sendto(fd, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&a), sizeof a);
  close(fd);
  return n == static_cast<ssize_t>(bytes.size());
}

Dialer::Dialer(uint16_t port, std::string payload) {
  // Port and payload are captured by copy because the thread outlives the constructor's
  // parameters.
  thread_ = std::thread([this, port, payload] {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(port);
    if (connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
      close(fd);
      return;
    }
    (void)!write(fd, payload.data(), payload.size());
    for (int rounds = 0; rounds < 200; ++rounds) {
      pollfd q{fd, POLLIN, 0};
      if (poll(&q, 1, 10) <= 0) continue;
      char buf[512];
      ssize_t n = read(fd, buf, sizeof buf);
      if (n <= 0) break;
      received_.append(buf, static_cast<size_t>(n));
    }
    close(fd);
  });
}

Dialer::~Dialer() {
  if (thread_.joinable()) thread_.join();
}

std::string Dialer::Received() {
  // Waits for the thread to finish, after which received_ needs no lock. The joinable check allows
  // repeated calls and the destructor's own join.
  if (thread_.joinable()) thread_.join();
  return received_;
}

}  // namespace sockpeer
