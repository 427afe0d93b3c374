// A scripted HTTP/1.1 server on the host's loopback network for the HTTP
// client's tests: a host thread (never system code) that accepts
// connections, reads each request (its header block and the body its
// Content-Length announces), records it with the connection it came on,
// and answers with the next scripted response, written in the scripted
// pieces with a pause between them so that they reach the client in
// separate reads. A connection stays open for the next request unless the
// response says to close it. A hostile response may go on for ever: after
// its pieces, the same bytes again and again until the client closes the
// connection (or the server stops).
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httppeer {

struct Response {
  std::vector<std::string> pieces;  // written one after the other
  int gapMs = 30;                   // real-time pause between two pieces
  bool closeAfter = false;          // close the connection once written
  bool silent = false;              // read the request, answer nothing
  std::string endless;              // written again and again after the pieces
};

// A response of one piece.
Response Whole(const std::string& text, bool closeAfter = false);

struct Request {
  int connection;    // 0 for the first connection accepted, 1 for the next, ...
  std::string text;  // header block and body as received
};

class HttpServer {
 public:
  HttpServer();
  ~HttpServer();
  uint16_t Port() const { return port_; }
  // Responses are taken in the order they were added, one per request.
  void Add(const Response& r);
  std::vector<Request> Requests();
  int Connections() const { return connections_.load(); }
  // Connections the client closed (or that were closed after a response).
  int Closed() const { return closed_.load(); }
  // Bytes written of endless tails so far.
  size_t EndlessBytes() const { return endlessBytes_.load(); }

 private:
  void Run();
  struct Conn {
    int fd;
    int id;
    std::string in;
  };
  bool Serve(Conn& c);  // false when the connection is to be closed
  // Writes the tail until the peer closes or the server stops.
  void WriteEndless(int fd, const std::string& tail);
  int listenFd_ = -1;
  uint16_t port_ = 0;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::atomic<int> connections_{0};
  std::atomic<int> closed_{0};
  std::atomic<size_t> endlessBytes_{0};
  std::mutex mu_;
  std::deque<Response> script_;
  std::vector<Request> requests_;
};

// A python3 http.server serving `dir` on a loopback port (started on
// construction, ended on destruction); Port() is 0 when it did not start.
class PythonServer {
 public:
  explicit PythonServer(const std::string& dir);
  ~PythonServer();
  uint16_t Port() const { return port_; }

 private:
  int pid_ = -1;
  uint16_t port_ = 0;
};

}  // namespace httppeer
