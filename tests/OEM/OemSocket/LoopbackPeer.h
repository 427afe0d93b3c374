// Peers on the host's loopback network for the socket tests: host threads
// (never system code). LoopbackPeer accepts one TCP connection and plays a
// script: echo what it receives (at once, or after working on it for a
// while, as a peer slowed down by a busy machine would), read and never
// answer, or send bytes and close. Dialer connects to a port of the phone's
// side and sends bytes.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

namespace sockpeer {

class LoopbackPeer {
 public:
  // WORK_THEN_ECHO keeps its CPU busy for workMs of real time before each
  // echo; SILENT reads until the connection ends and answers nothing.
  enum Mode { ECHO, SEND_AND_CLOSE, WORK_THEN_ECHO, SILENT };
  // Listens on 127.0.0.1 at a free port.
  LoopbackPeer(Mode mode, std::string payload = "", int workMs = 0);
  ~LoopbackPeer();
  uint16_t Port() const { return port_; }
  // Bytes the peer received.
  std::string Received() const;

 private:
  void Run();
  Mode mode_;
  std::string payload_;
  int workMs_;
  int listenFd_ = -1;
  uint16_t port_ = 0;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  mutable std::atomic<size_t> receivedLen_{0};
  char received_[4096] = {};
};

// A loopback port nobody listens on.
uint16_t ClosedPort();

// Sends one datagram from a host socket to 127.0.0.1:port, at once, from
// the calling thread; whether it went.
bool SendDatagram(uint16_t port, const std::string& bytes);

// Connects to 127.0.0.1:port from a host thread, sends payload, then reads
// until the other side closes (or two seconds pass) and closes.
class Dialer {
 public:
  Dialer(uint16_t port, std::string payload);
  ~Dialer();
  // Bytes the dialer received before the close.
  std::string Received();

 private:
  std::thread thread_;
  std::string received_;
};

}  // namespace sockpeer
