// A TLS 1.0 server on the host's loopback network for the HTTP client's
// secure requests: a host thread (never system code) over libssl with a
// certificate of its own made at construction. It accepts one connection,
// completes the handshake, reads one request's header block, answers with
// the scripted response and ends with its close notify. As a proxy it first
// reads a plain CONNECT request and answers 200, then speaks TLS on the same
// connection.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httppeer {

class TlsServer {
 public:
  // altNames: the subjectAltName of the server's certificate, in the
  // command line's notation.
  explicit TlsServer(std::string response, bool asProxy = false,
                     const std::string& altNames = "DNS:server.test,IP:127.0.0.1");
  ~TlsServer();
  uint16_t Port() const { return port_; }
  // The DER bytes of the server's self-signed certificate.
  const std::vector<unsigned char>& CertDer() const { return der_; }
  // The request as read, empty until it came.
  std::string Request();
  bool HandshakeDone() const { return handshakeDone_.load(); }
  // The plain CONNECT request a proxy read.
  std::string ConnectRequest();

 private:
  void Run();
  std::string response_;
  bool asProxy_;
  std::string connect_;
  void* ctx_ = nullptr;  // SSL_CTX
  std::vector<unsigned char> der_;
  int listenFd_ = -1;
  uint16_t port_ = 0;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::atomic<bool> handshakeDone_{false};
  std::mutex mu_;
  std::string request_;
};

}  // namespace httppeer
