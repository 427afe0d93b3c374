// The scripted WAP peer (UdpPeer.h).
#include "UdpPeer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace wappeer {

namespace {

// Runs a loopback UDP socket on a thread that records each datagram, then asks the current script
// for answers and sends them back to the sender's port. The mutex guards the script and the
// record, which the test's thread and the peer's thread share. Destruction stops and joins the
// thread before the socket is closed.
sockaddr_in LoopbackAt(uint16_t port) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(port);
  return a;
}

}  // namespace

UdpPeer::UdpPeer(uint16_t port) {
  fd_ = socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in a = LoopbackAt(port);
  if (fd_ < 0 || bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
    return;
  }
  // With port 0 the host chooses during bind, so the real port is read back here.
  socklen_t len = sizeof a;
  getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
  port_ = ntohs(a.sin_port);
  thread_ = std::thread([this] { Run(); });
}

UdpPeer::~UdpPeer() {
  // An idle Run sees the flag within about 10 ms; fd_ stays open until the thread has ended.
  stop_ = true;
  if (thread_.joinable()) thread_.join();
  if (fd_ >= 0) close(fd_);
}

void UdpPeer::SetScript(Script script) {
  std::lock_guard<std::mutex> lock(mutex_);
  script_ = std::move(script);
}

std::vector<Datagram> UdpPeer::Received() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return received_;
}

size_t UdpPeer::Count() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return received_.size();
}

uint16_t UdpPeer::LastSender() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return received_.empty() ? 0 : received_.back().fromPort;
}

void UdpPeer::SendTo(uint16_t port, const Bytes& bytes) {
  sockaddr_in a = LoopbackAt(port);
  (void)!sendto(fd_, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&a), sizeof a);
}

void UdpPeer::Run() {
  while (!stop_) {
    pollfd p{fd_, POLLIN, 0};
    if (poll(&p, 1, 10) <= 0) continue;
    char buf[65536];
    sockaddr_in from{};
    socklen_t len = sizeof from;
    ssize_t n = recvfrom(fd_, buf, sizeof buf, 0, reinterpret_cast<sockaddr*>(&from), &len);
    if (n < 0) continue;
    Datagram d;
    d.bytes.assign(buf, static_cast<size_t>(n));
    d.fromPort = ntohs(from.sin_port);
    // Copied under the lock but called outside it, so that a script may call Count() or
    // SetScript() without a deadlock.
    Script script;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      received_.push_back(d);
      script = script_;
    }
    if (!script) continue;
    for (const Bytes& answer : script(d)) SendTo(d.fromPort, answer);
  }
}

Bytes Octets(std::initializer_list<int> octets) {
  Bytes b;
  for (int o : octets) b.push_back(static_cast<char>(o & 0xFF));
  return b;
}

Bytes Pattern(size_t n, uint8_t first) {
  Bytes b(n, '\0');
  // Wraps at 256: n 4 and first 254 give 254, 255, 0, 1.
  for (size_t i = 0; i < n; ++i) b[i] = static_cast<char>(static_cast<uint8_t>(first + i));
  return b;
}

}  // namespace wappeer
