// The blog gateway of tools/blog-gateway.py as a peer of the handset tests:
// started on a port of its own choice with its certificates in a scratch
// folder, its log (standard output and error) read on a thread as it
// comes, and waited for line by line. Waits end on the gateway's own
// lines or on its end, never on a span of time.
//
// Beside it, a port of localhost that answers no request: one that refuses
// every connection, or one that takes connections and never says a word.
//
// Relies on python3 and the openssl program (the gateway's judges), the
// gateway script of the source tree and the host's sockets.
#pragma once

#include <sys/types.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace bloggateway {

class Peer {
 public:
  // Starts the gateway on localhost with `args` added to its command line
  // and waits for it to listen; ok() says whether it does.
  Peer(const std::string& dir, const std::vector<std::string>& args);
  ~Peer();
  Peer(const Peer&) = delete;
  Peer& operator=(const Peer&) = delete;

  bool ok() const { return port_ != 0; }
  // "localhost:PORT", as the handset's --blog-gateway takes it.
  std::string address() const;
  // The root certificate (DER) the phone is to trust.
  std::string rootDer() const { return dir_ + "/root.der"; }
  // Waits until the log holds `count` lines containing `part` (true) or
  // the gateway ended first (false).
  bool WaitFor(const std::string& part, size_t count = 1);
  // Waits until every request logged has its answer (or its dropped
  // connection) logged too: once the phone is done, what the gateway
  // received is all in the log. False when the gateway ended first.
  bool Settle();
  // The lines logged so far that contain `part`.
  std::vector<std::string> Lines(const std::string& part);
  std::string Log();

 private:
  void Read(int fd);
  bool Settled() const;

  std::string dir_;
  pid_t pid_ = -1;
  int port_ = 0;
  std::thread reader_;
  std::mutex mu_;
  std::condition_variable cv_;
  std::vector<std::string> lines_;
  bool ended_ = false;
};

// A port of 127.0.0.1 held for the life of the object: bound but not
// listening, so that a connection to it is refused, or listening with
// nobody to accept, so that a connection is made (by the kernel) and then
// hears nothing.
class MutePort {
 public:
  enum Kind { kRefusing, kSilent };
  explicit MutePort(Kind kind);
  ~MutePort();
  MutePort(const MutePort&) = delete;
  MutePort& operator=(const MutePort&) = delete;

  bool ok() const { return port_ != 0; }
  std::string address() const { return "localhost:" + std::to_string(port_); }

 private:
  int fd_ = -1;
  int port_ = 0;
};

}  // namespace bloggateway
