// A peer on the host's loopback network for the socket tests: a host
// thread (never system code) that accepts one TCP connection and plays a
// script: echo what it receives, or send bytes and close.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

namespace sockpeer {

class LoopbackPeer {
 public:
  enum Mode { ECHO, SEND_AND_CLOSE };
  // Listens on 127.0.0.1 at a free port.
  LoopbackPeer(Mode mode, std::string payload = "");
  ~LoopbackPeer();
  uint16_t Port() const { return port_; }
  // Bytes the peer received.
  std::string Received() const;

 private:
  void Run();
  Mode mode_;
  std::string payload_;
  int listenFd_ = -1;
  uint16_t port_ = 0;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  mutable std::atomic<size_t> receivedLen_{0};
  char received_[4096] = {};
};

// A loopback port nobody listens on.
uint16_t ClosedPort();

}  // namespace sockpeer
