// A scripted WAP peer on the host's loopback network: a host thread (never
// system code) with one UDP socket on 127.0.0.1. It records every datagram
// it receives with the sender's port, and answers each one with what its
// script returns (datagrams built byte for byte by the test), sent back to
// the sender. The test may also send datagrams of its own at any time.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace wappeer {

using Bytes = std::string;

struct Datagram {
  Bytes bytes;
  uint16_t fromPort = 0;
};

class UdpPeer {
 public:
  // The answers to one received datagram (none: an empty list).
  using Script = std::function<std::vector<Bytes>(const Datagram&)>;

  // Binds 127.0.0.1 at port (0: a free port the host picks).
  explicit UdpPeer(uint16_t port = 0);
  ~UdpPeer();
  UdpPeer(const UdpPeer&) = delete;
  UdpPeer& operator=(const UdpPeer&) = delete;

  uint16_t Port() const { return port_; }
  // FALSE when the port could not be bound.
  bool Bound() const { return fd_ >= 0; }
  void SetScript(Script script);
  // Everything received so far, in order.
  std::vector<Datagram> Received() const;
  size_t Count() const;
  // The port of the last sender (0 before any datagram).
  uint16_t LastSender() const;
  // Sends bytes to 127.0.0.1 at port.
  void SendTo(uint16_t port, const Bytes& bytes);

 private:
  void Run();
  int fd_ = -1;
  uint16_t port_ = 0;
  std::atomic<bool> stop_{false};
  mutable std::mutex mutex_;
  std::vector<Datagram> received_;
  Script script_;
  std::thread thread_;
};

// Bytes from a list of octets.
Bytes Octets(std::initializer_list<int> octets);
// n octets counting up from first (mod 256).
Bytes Pattern(size_t n, uint8_t first = 0);

}  // namespace wappeer
