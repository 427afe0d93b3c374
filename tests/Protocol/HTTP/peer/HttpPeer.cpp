// The scripted HTTP server and the python3 server of the HTTP client's
// tests (HttpPeer.h).
#include "HttpPeer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <strings.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>

namespace httppeer {

namespace {

// Binding with port 0, left by the zeroed address, makes the kernel choose a free port.
// getsockname then reads the choice back, and the caller gets it in host byte order.
int ListenOn(uint16_t* port) {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  int one = 1;
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  listen(fd, 8);
  socklen_t len = sizeof a;
  getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  *port = ntohs(a.sin_port);
  return fd;
}

// The length of a complete request at the start of `in`, 0 when it is not
// complete yet.
size_t RequestLength(const std::string& in) {
  // With a 40-byte header block announcing Content-Length: 5, a buffer of 43 bytes gives 0 and one
  // of 45 or more gives 45. Bytes past that belong to the next request.
  size_t end = in.find("\r\n\r\n");
  if (end == std::string::npos) return 0;
  size_t header = end + 4;
  size_t body = 0;
  for (size_t p = 0; p < header;) {
    size_t eol = in.find("\r\n", p);
    if (eol == std::string::npos || eol >= header) break;
    std::string line = in.substr(p, eol - p);
    // Header names are compared without regard to case. The 15 is the length of the name with its
    // colon, and strtoul skips the blank after it. Without such a line the body counts as empty.
    if (strncasecmp(line.c_str(), "Content-Length:", 15) == 0)
      body = std::strtoul(line.c_str() + 15, nullptr, 10);
    p = eol + 2;
  }
  return in.size() >= header + body ? header + body : 0;
}

// A single write may take only part of the text, so the rest is offered again until all is gone.
// An error ends the loop and drops what is left.
void WriteAll(int fd, const std::string& s) {
  size_t done = 0;
  while (done < s.size()) {
    ssize_t n = write(fd, s.data() + done, s.size() - done);
    if (n <= 0) return;
    done += static_cast<size_t>(n);
  }
}

}  // namespace

Response Whole(const std::string& text, bool closeAfter) {
  Response r;
  r.pieces = {text};
  r.closeAfter = closeAfter;
  return r;
}

HttpServer::HttpServer() {
  // WriteAll uses plain write, which would raise SIGPIPE and end the whole test process when the
  // client has already closed. Ignored, the signal becomes an error return.
  signal(SIGPIPE, SIG_IGN);
  listenFd_ = ListenOn(&port_);
  // The thread comes last because Run uses listenFd_ at once. port_ is not written after this
  // either, so Port() needs no lock.
  thread_ = std::thread([this] { Run(); });
}

// Run looks at stop_ between its short polls, and the join must come before the close because the
// thread still polls listenFd_.
HttpServer::~HttpServer() {
  stop_ = true;
  thread_.join();
  close(listenFd_);
}

void HttpServer::Add(const Response& r) {
  std::lock_guard<std::mutex> lk(mu_);
  script_.push_back(r);
}

std::vector<Request> HttpServer::Requests() {
  std::lock_guard<std::mutex> lk(mu_);
  return requests_;
}

// Answers each complete request held in c.in, so several that arrived in one read are served in
// one call. It returns true once only an incomplete request, or nothing, remains.
bool HttpServer::Serve(Conn& c) {
  for (;;) {
    size_t n = RequestLength(c.in);
    if (n == 0) return true;
    Response r;
    bool have = false;
    {
      // The lock covers just the record and the script, not the writes below, so Add and Requests
      // do not wait through the pauses.
      std::lock_guard<std::mutex> lk(mu_);
      requests_.push_back(Request{c.id, c.in.substr(0, n)});
      if (!script_.empty()) {
        r = script_.front();
        script_.pop_front();
        have = true;
      }
    }
    c.in.erase(0, n);
    // A request that finds the script empty is recorded and left unanswered with its connection
    // open. A silent response does the same but uses up its place in the script.
    if (!have || r.silent) continue;
    for (size_t i = 0; i < r.pieces.size(); ++i) {
      // Three pieces with the default gap take two pauses, 60 ms together. The one server thread
      // sleeps here, so other connections wait too.
      if (i > 0) std::this_thread::sleep_for(std::chrono::milliseconds(r.gapMs));
      WriteAll(c.fd, r.pieces[i]);
    }
    if (!r.endless.empty()) {
      WriteEndless(c.fd, r.endless);
      return false;
    }
    if (r.closeAfter) return false;
  }
}

void HttpServer::WriteEndless(int fd, const std::string& tail) {
  std::string block;
  while (block.size() < 16384) block += tail;
  // The tail must not be empty, or the block above would never fill; Serve checks that. The 10 ms
  // poll and the non-blocking send let the thread notice stop_ even when the client has stopped
  // reading.
  while (!stop_) {
    pollfd p{fd, POLLOUT, 0};
    if (poll(&p, 1, 10) <= 0) continue;
    if (p.revents & (POLLERR | POLLHUP)) return;
    ssize_t n = send(fd, block.data(), block.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) continue;
    if (n <= 0) return;  // the client closed the connection
    endlessBytes_ += static_cast<size_t>(n);
  }
}

void HttpServer::Run() {
  std::vector<Conn> conns;
  while (!stop_) {
    // The list is rebuilt each round with the listener at 0 and conns[i - 1] at i. A connection
    // accepted below is appended behind these, so the pairing holds and it is first polled in the
    // next round.
    std::vector<pollfd> fds;
    fds.push_back(pollfd{listenFd_, POLLIN, 0});
    for (const Conn& c : conns) fds.push_back(pollfd{c.fd, POLLIN, 0});
    if (poll(fds.data(), fds.size(), 10) <= 0) continue;
    if (fds[0].revents & POLLIN) {
      int fd = accept(listenFd_, nullptr, nullptr);
      if (fd >= 0) conns.push_back(Conn{fd, connections_++, ""});
    }
    for (size_t i = 1; i < fds.size(); ++i) {
      // A hang-up or error also leads to the read, which then returns 0 or less and so closes the
      // connection.
      if ((fds[i].revents & (POLLIN | POLLHUP | POLLERR)) == 0) continue;
      Conn& c = conns[i - 1];
      char buf[4096];
      ssize_t n = read(c.fd, buf, sizeof buf);
      bool keep = n > 0;
      if (keep) {
        c.in.append(buf, static_cast<size_t>(n));
        keep = Serve(c);
      }
      if (!keep) {
        close(c.fd);
        // The entry is only marked here, since erasing it would shift the indexes the loop still
        // uses. The marked ones are dropped after the loop.
        c.fd = -1;
        ++closed_;
      }
    }
    std::vector<Conn> open;
    for (Conn& c : conns)
      if (c.fd >= 0) open.push_back(c);
    conns.swap(open);
  }
  // Connections still open when the server stops are closed without being counted in closed_.
  for (Conn& c : conns) close(c.fd);
}

PythonServer::PythonServer(const std::string& dir) {
  uint16_t port = 0;
  int fd = ListenOn(&port);
  close(fd);
  pid_t pid = fork();
  if (pid == 0) {
    std::string p = std::to_string(port);
    execlp("python3", "python3", "-m", "http.server", p.c_str(), "--bind", "127.0.0.1",
           "--directory", dir.c_str(), static_cast<char*>(nullptr));
    // Reached only when execlp fails. _exit skips the exit handlers and stream buffers copied from
    // the parent, and the parent notices the ended child in its wait loop.
    _exit(127);
  }
  if (pid < 0) return;
  pid_ = pid;
  // Ready once it accepts a connection (at most ten seconds).
  for (int i = 0; i < 1000; ++i) {
    int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(port);
    bool up = connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    close(s);
    if (up) {
      port_ = port;
      return;
    }
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      // The child is already reaped, so its id is forgotten and the destructor will not signal it.
      pid_ = -1;
      return;  // it ended: python3 or its http.server is missing
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

// A child that never accepted a connection in time leaves port_ at 0 but pid_ set, so it is still
// ended and reaped here.
PythonServer::~PythonServer() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  int status = 0;
  waitpid(pid_, &status, 0);
}

}  // namespace httppeer
