// The gateway, the origin server and the relay around it (WapGateway.h).
#include "WapGateway.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <sstream>

namespace wappeer {

namespace {

using Clock = std::chrono::steady_clock;

// Runs a WAP gateway as two child processes and puts an HTTP server and a datagram relay around
// it. WapGateway picks a free address and ports, writes the configuration, starts bearerbox, waits
// for its box port, starts wapbox and then probes until a datagram comes back. OriginServer and
// UdpRelay each run one thread that polls in 10 ms steps; a mutex guards what that thread shares
// with the test, and the destructor joins it before closing the sockets. Two helpers read WTP
// header fields from raw datagrams.
sockaddr_in At(uint32_t ip, uint16_t port) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(ip);
  a.sin_port = htons(port);
  return a;
}

constexpr uint32_t kLoopback = 0x7F000001;

// A TCP port on 127.0.0.1 that nobody holds now (0 when none was found).
uint16_t FreeTcpPort() {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return 0;
  sockaddr_in a = At(kLoopback, 0);
  uint16_t port = 0;
  socklen_t len = sizeof a;
  // Port 0 lets the host choose and getsockname tells what it chose; the close below gives the
  // port up so that a box can bind it.
  if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
      getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0)
    port = ntohs(a.sin_port);
  close(fd);
  return port;
}

// TRUE when nobody holds UDP port on ip.
bool UdpFree(uint32_t ip, uint16_t port) {
  int fd = socket(AF_INET, SOCK_DGRAM, 0);
  if (fd < 0) return false;
  sockaddr_in a = At(ip, port);
  // The bind itself is the check: it fails while another socket holds this address and port.
  const bool ok = bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  close(fd);
  return ok;
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string IpText(uint32_t ip) {
  return std::to_string(ip >> 24) + "." + std::to_string((ip >> 16) & 0xFF) + "." +
         std::to_string((ip >> 8) & 0xFF) + "." + std::to_string(ip & 0xFF);
}

// Ends a child of the test: asked first, then forced; always reaped.
void Stop(pid_t pid) {
  // A box that never started or was already reaped has -1 here. Passed on, 0 or -1 would make kill
  // signal the test's own process group or every process it may signal.
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  const auto deadline = Clock::now() + std::chrono::seconds(3);
  int status = 0;
  while (Clock::now() < deadline) {
    if (waitpid(pid, &status, WNOHANG) == pid) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // SIGKILL cannot be caught or ignored, so the wait below needs no time limit.
  kill(pid, SIGKILL);
  waitpid(pid, &status, 0);
}

}  // namespace

// ---- The gateway --------------------------------------------------------------------

WapGateway::WapGateway() { ready_ = Start() && Probe(); }

WapGateway::~WapGateway() {
  // The reverse of the start order, as the wapbox is a client of the bearerbox. The scratch
  // directory dir_ is a member and so is destroyed after this body, when both boxes have ended.
  Stop(wapbox_);
  Stop(bearerbox_);
}

std::string WapGateway::WapboxLog() const { return ReadAll(dir_.Path("wapbox.log")); }

std::string WapGateway::BearerboxLog() const { return ReadAll(dir_.Path("bearerbox.log")); }

pid_t WapGateway::Spawn(const std::string& program, const std::string& out) {
  // Both paths are built before the fork: another thread may hold the heap's lock at that moment,
  // and the child would then hang on its first allocation.
  const std::string conf = dir_.Path("gateway.conf");
  const std::string output = dir_.Path(out);
  const pid_t pid = fork();
  if (pid == 0) {
    const int fd = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) {
      // Standard output and standard error both go to the file, whose text Start and Probe put
      // into error_ when a box ends early.
      dup2(fd, 1);
      dup2(fd, 2);
    }
    // Its own process group, so that a signal meant for the test (an
    // interrupt at the terminal) does not go to the boxes too; and ended
    // with the test, should the test die before it stops them.
    setpgid(0, 0);
    // The setting survives execl. Linux ties it to the thread that forked, not to the whole
    // process, so a WapGateway must be built on a thread that lives as long as the gateway is
    // needed.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    execl(program.c_str(), program.c_str(), conf.c_str(), static_cast<char*>(nullptr));
    // Reached only when execl failed. _exit leaves out the exit handlers and the stdio buffers
    // copied from the test; the parent then sees a box that ended at start.
    _exit(127);
  }
  return pid;
}

bool WapGateway::Start() {
  const std::string bearerbox = hosttools::FindTool("bearerbox");
  const std::string wapbox = hosttools::FindTool("wapbox");
  if (bearerbox.empty() || wapbox.empty()) {
    error_ = hosttools::MissingTool(bearerbox.empty() ? "bearerbox" : "wapbox");
    return false;
  }
  // A loopback address of this run's own, its datagram ports free.
  const uint32_t pid = static_cast<uint32_t>(getpid());
  for (uint32_t i = 0; i < 64 && ip_ == 0; ++i) {
    const uint32_t n = pid + i * 7919;
    const uint32_t ip = 0x7F010000 | (((n / 254) % 256) << 8) | (n % 254 + 1);
    if (UdpFree(ip, 9200) && UdpFree(ip, 9201)) ip_ = ip;
  }
  const uint16_t adminPort = FreeTcpPort();
  const uint16_t boxPort = FreeTcpPort();
  // Each port is given up before the next one is asked for, so the host may hand out the same
  // number twice; hence the comparison.
  if (ip_ == 0 || adminPort == 0 || boxPort == 0 || adminPort == boxPort) {
    error_ = "no free loopback address or ports for the gateway";
    return false;
  }
  address_ = IpText(ip_);
  std::ofstream conf(dir_.Path("gateway.conf"));
  conf << "group = core\n"
       << "admin-port = " << adminPort << "\n"
       << "admin-password = gateway-test\n"
       << "admin-deny-ip = \"*.*.*.*\"\n"
       << "admin-allow-ip = \"127.0.0.1\"\n"
       << "wapbox-port = " << boxPort << "\n"
       << "box-deny-ip = \"*.*.*.*\"\n"
       << "box-allow-ip = \"127.0.0.1\"\n"
       << "wdp-interface-name = \"" << address_ << "\"\n"
       << "log-file = \"" << dir_.Path("bearerbox.log") << "\"\n"
       << "log-level = 0\n"
       << "\n"
       << "group = wapbox\n"
       << "bearerbox-host = \"127.0.0.1\"\n"
       << "log-file = \"" << dir_.Path("wapbox.log") << "\"\n"
       << "log-level = 0\n"
       << "syslog-level = none\n";
  // Closing flushes the text, so the check below catches a failed open, write or flush alike.
  conf.close();
  if (!conf) {
    error_ = "the gateway's configuration could not be written";
    return false;
  }
  bearerbox_ = Spawn(bearerbox, "bearerbox.out");
  // The wapbox connects to a running bearerbox: its box port listens first.
  const auto deadline = Clock::now() + std::chrono::seconds(15);
  bool listening = false;
  while (!listening && Clock::now() < deadline) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a = At(kLoopback, boxPort);
    listening = connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    close(fd);
    int status = 0;
    // A bearerbox that has ended will not open its port, so the wait stops at once. This waitpid
    // also reaps it, and setting -1 keeps Stop from signalling a process id the system may have
    // given to another process.
    if (!listening && waitpid(bearerbox_, &status, WNOHANG) == bearerbox_) {
      bearerbox_ = -1;
      error_ = "bearerbox ended at start: " + ReadAll(dir_.Path("bearerbox.out"));
      return false;
    }
    if (!listening) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  if (!listening) {
    error_ = "bearerbox did not open its box port";
    return false;
  }
  wapbox_ = Spawn(wapbox, "wapbox.out");
  return wapbox_ > 0;
}

// The gateway is ready once a connectionless request gets its answer (an
// error page: the origin named is nobody).
bool WapGateway::Probe() {
  int fd = socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in self = At(kLoopback, 0);
  if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&self), sizeof self) != 0) {
    if (fd >= 0) close(fd);
    error_ = "no socket for the gateway's probe";
    return false;
  }
  const std::string uri = "http://127.0.0.1:1/";
  // A connectionless WSP Get: transaction id, PDU type, URI length, then the URI. WSP writes the
  // length as a variable-length integer, which is a single octet only below 128; the URI here has
  // 19.
  std::string get = {0x01, 0x40, static_cast<char>(uri.size())};
  get += uri;
  const sockaddr_in gw = At(ip_, 9200);
  const auto deadline = Clock::now() + std::chrono::seconds(20);
  bool answered = false;
  // The request goes out again in each round of up to 250 ms, since one sent before the wapbox is
  // ready may simply be lost.
  while (!answered && Clock::now() < deadline) {
    (void)!sendto(fd, get.data(), get.size(), 0, reinterpret_cast<const sockaddr*>(&gw), sizeof gw);
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 250) > 0) {
      char buf[65536];
      answered = recv(fd, buf, sizeof buf, 0) > 0;
    }
    int status = 0;
    if (!answered && waitpid(wapbox_, &status, WNOHANG) == wapbox_) {
      wapbox_ = -1;
      error_ = "wapbox ended at start: " + ReadAll(dir_.Path("wapbox.out"));
      break;
    }
  }
  close(fd);
  // Keeps the more exact message when the loop ended because the wapbox did.
  if (!answered && error_.empty()) error_ = "the gateway did not answer within 20 s";
  return answered;
}

// ---- The origin server -----------------------------------------------------------------

OriginServer::OriginServer() {
  listenFd_ = socket(AF_INET, SOCK_STREAM, 0);
  int one = 1;
  setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in a = At(kLoopback, 0);
  socklen_t len = sizeof a;
  if (listenFd_ < 0 || bind(listenFd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
      listen(listenFd_, 8) != 0 ||
      getsockname(listenFd_, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
    if (listenFd_ >= 0) close(listenFd_);
    listenFd_ = -1;
    return;
  }
  port_ = ntohs(a.sin_port);
  // Started last, when the descriptor and the port that other methods read are set. After a
  // failure there is no thread, and the destructor finds nothing to join.
  thread_ = std::thread([this] { Run(); });
}

OriginServer::~OriginServer() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
  if (listenFd_ >= 0) close(listenFd_);
}

std::string OriginServer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void OriginServer::AddPage(const std::string& path, const std::string& contentType,
                           const std::string& body) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Adding a path again replaces its page; the lock lets this happen while the server is running.
  pages_[path] = Page{contentType, body};
}

void OriginServer::AddEcho(const std::string& path, const std::string& contentType) {
  std::lock_guard<std::mutex> lock(mutex_);
  echoes_[path] = contentType;
}

std::vector<OriginServer::Request> OriginServer::Requests() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return requests_;
}

void OriginServer::Run() {
  while (!stop_) {
    pollfd p{listenFd_, POLLIN, 0};
    if (poll(&p, 1, 10) <= 0) continue;
    const int fd = accept(listenFd_, nullptr, nullptr);
    // Served on this same thread, so connections are handled one at a time and the next waits
    // until this one is closed.
    if (fd >= 0) Serve(fd);
  }
}

// One request on a fresh connection, answered and closed.
void OriginServer::Serve(int fd) {
  std::string in;
  size_t headerEnd = std::string::npos;
  size_t wanted = 0;
  const auto deadline = Clock::now() + std::chrono::seconds(10);
  while (Clock::now() < deadline && !stop_) {
    // Tested before polling, because a client that has sent its whole request just waits for the
    // answer. With the blank line found at 40 and a content length of 5, the request is complete
    // at 49 octets.
    if (headerEnd != std::string::npos && in.size() >= headerEnd + 4 + wanted) break;
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 10) <= 0) continue;
    char buf[8192];
    const ssize_t n = recv(fd, buf, sizeof buf, 0);
    if (n <= 0) break;
    in.append(buf, static_cast<size_t>(n));
    if (headerEnd == std::string::npos) {
      headerEnd = in.find("\r\n\r\n");
      if (headerEnd != std::string::npos) {
        // Header names are matched without regard to case. Only this copy is lowered; the recorded
        // request keeps its spelling.
        std::string lower = in.substr(0, headerEnd);
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        const size_t cl = lower.find("\r\ncontent-length:");
        // 17 is the length of the search text, whose leading line break keeps a longer name that
        // ends in "content-length" from matching. Without the header wanted stays 0 and no body is
        // waited for.
        if (cl != std::string::npos) wanted = std::stoul(lower.substr(cl + 17));
      }
    }
  }
  Request r;
  // When the headers never came to an end, the request is still recorded, with empty fields.
  if (headerEnd != std::string::npos) {
    const std::string line = in.substr(0, in.find("\r\n"));
    const size_t sp1 = line.find(' ');
    const size_t sp2 = line.find(' ', sp1 + 1);
    r.method = line.substr(0, sp1);
    // For "GET /a HTTP/1.1" the spaces are at 3 and 6, so two characters from 4 on give "/a".
    r.path = sp1 == std::string::npos ? "" : line.substr(sp1 + 1, sp2 - sp1 - 1);
    r.headers = in.substr(0, headerEnd + 4);
    r.body = in.substr(headerEnd + 4);
  }
  std::string status = "404 Not Found";
  std::string type = "text/plain";
  std::string body = "not here\n";
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Recorded before the answer is sent, so a test that has seen the answer finds the request in
    // Requests().
    requests_.push_back(r);
    auto page = pages_.find(r.path);
    auto echo = echoes_.find(r.path);
    // For a POST an echo wins over a page at the same path; other methods do not see echoes at
    // all.
    if (r.method == "POST" && echo != echoes_.end()) {
      status = "200 OK";
      type = echo->second;
      body = r.body;
    } else if (page != pages_.end()) {
      status = "200 OK";
      type = page->second.contentType;
      body = page->second.body;
    }
  }
  const std::string out = "HTTP/1.1 " + status + "\r\nContent-Type: " + type +
                          "\r\nContent-Length: " + std::to_string(body.size()) +
                          "\r\nConnection: close\r\n\r\n" + body;
  size_t sent = 0;
  while (sent < out.size()) {
    // send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a client that hung
    // up into an error here, where SIGPIPE would end the test process.
    const ssize_t n = send(fd, out.data() + sent, out.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) break;
    sent += static_cast<size_t>(n);
  }
  shutdown(fd, SHUT_WR);
  close(fd);
}

// ---- The relay -------------------------------------------------------------------------

UdpRelay::UdpRelay(uint32_t gatewayIp, uint16_t gatewayPort)
    : gatewayIp_(gatewayIp), gatewayPort_(gatewayPort) {
  phoneFd_ = socket(AF_INET, SOCK_DGRAM, 0);
  gatewayFd_ = socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in a = At(kLoopback, 0);
  sockaddr_in b = At(kLoopback, 0);
  socklen_t len = sizeof a;
  if (phoneFd_ < 0 || gatewayFd_ < 0 ||
      bind(phoneFd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
      bind(gatewayFd_, reinterpret_cast<sockaddr*>(&b), sizeof b) != 0 ||
      getsockname(phoneFd_, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
    if (phoneFd_ >= 0) close(phoneFd_);
    if (gatewayFd_ >= 0) close(gatewayFd_);
    // Both become -1 even if only one socket failed, so Bound() is false and the destructor does
    // not close a descriptor twice.
    phoneFd_ = gatewayFd_ = -1;
    return;
  }
  port_ = ntohs(a.sin_port);
  thread_ = std::thread([this] { Run(); });
}

UdpRelay::~UdpRelay() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
  if (phoneFd_ >= 0) close(phoneFd_);
  if (gatewayFd_ >= 0) close(gatewayFd_);
}

void UdpRelay::SetFilter(Filter filter) {
  std::lock_guard<std::mutex> lock(mutex_);
  filter_ = std::move(filter);
}

std::vector<UdpRelay::Passed> UdpRelay::Log() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return log_;
}

void UdpRelay::Run() {
  while (!stop_) {
    pollfd p[2] = {{phoneFd_, POLLIN, 0}, {gatewayFd_, POLLIN, 0}};
    if (poll(p, 2, 10) <= 0) continue;
    for (int side = 0; side < 2; ++side) {
      if ((p[side].revents & POLLIN) == 0) continue;
      const bool toGateway = side == 0;
      char buf[65536];
      sockaddr_in from{};
      socklen_t len = sizeof from;
      const ssize_t n =
          recvfrom(p[side].fd, buf, sizeof buf, 0, reinterpret_cast<sockaddr*>(&from), &len);
      if (n < 0) continue;
      Passed d{toGateway, std::string(buf, static_cast<size_t>(n)), false};
      Filter filter;
      size_t before = 0;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        // Learned anew from each datagram, so answers follow a phone that changes its port.
        if (toGateway) phonePort_ = ntohs(from.sin_port);
        filter = filter_;
        // Counted per direction, with dropped datagrams included. A filter that returns toGateway
        // && before == 0 drops the phone's first datagram and lets the repeat through, as before
        // is then 1.
        before = sent_[side];
        ++sent_[side];
      }
      // Called without the lock, so a filter may itself use Log() or SetFilter(). With no filter
      // set, nothing is dropped.
      d.dropped = filter && filter(toGateway, d.bytes, before);
      // Logged before it is passed on, so that whoever gets it finds it in
      // the log.
      {
        std::lock_guard<std::mutex> lock(mutex_);
        log_.push_back(d);
      }
      if (!d.dropped) {
        // What came in on one socket leaves by the other, so the gateway sees gatewayFd_ as its
        // client and sends its answers there. phonePort_ needs no lock here because only this
        // thread uses it.
        const sockaddr_in to = toGateway ? At(gatewayIp_, gatewayPort_) : At(kLoopback, phonePort_);
        (void)!sendto(toGateway ? gatewayFd_ : phoneFd_, d.bytes.data(), d.bytes.size(), 0,
                      reinterpret_cast<const sockaddr*>(&to), sizeof to);
      }
    }
  }
}

int WtpPduType(const std::string& d) {
  size_t at = 0;
  // A leading zero octet marks a concatenation. The first PDU's length follows in one octet, or in
  // two when the top bit is set, so the PDU starts at 2 or 3.
  if (!d.empty() && d[0] == 0) at = d.size() > 1 && (static_cast<uint8_t>(d[1]) & 0x80) ? 3 : 2;
  if (d.size() < at + 3) return -1;
  // The type is the four bits below the top one: 0x0A gives 1, an Invoke.
  return (static_cast<uint8_t>(d[at]) >> 3) & 0x0F;
}

int WtpTid(const std::string& d) {
  size_t at = 0;
  if (!d.empty() && d[0] == 0) at = d.size() > 1 && (static_cast<uint8_t>(d[1]) & 0x80) ? 3 : 2;
  // The first octet and the two of the TID must be there.
  if (d.size() < at + 3) return -1;
  // High octet first, with the top bit kept: 0x80 0x01 gives 0x8001.
  return (static_cast<uint8_t>(d[at + 1]) << 8) | static_cast<uint8_t>(d[at + 2]);
}

}  // namespace wappeer
