/*
 * Runs the gateway script as a child process and gathers its output, and holds loopback ports that
 * never answer. The Peer constructor joins the child's standard output and error to one pipe,
 * starts a thread that cuts the bytes into lines, and takes the port from the line that announces
 * it. That thread and the waiting methods share the lines and the end flag under one mutex, and a
 * condition variable wakes the waiters after each read and at the end.
 */
#include "BlogGatewayPeer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

extern char** environ;

namespace bloggateway {

Peer::Peer(const std::string& dir, const std::vector<std::string>& args) : dir_(dir) {
  std::vector<std::string> argv = {"python3", BLOG_GATEWAY_SCRIPT, "--dir",
                                   dir,       "--listen",          "localhost:0"};
  argv.insert(argv.end(), args.begin(), args.end());
  // These pointers lead into the strings of argv, so argv must stay unchanged until the spawn.
  std::vector<char*> cargs;
  for (std::string& a : argv) cargs.push_back(a.data());
  cargs.push_back(nullptr);
  int p[2];
  // Close-on-exec keeps the pipe's own descriptors out of the child; the copies made as 1 and 2
  // stay open there. With the parent's write end closed too, the reader sees the end once the last
  // holder of those copies is gone.
  if (::pipe2(p, O_CLOEXEC) != 0) return;
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_adddup2(&fa, p[1], 1);
  posix_spawn_file_actions_adddup2(&fa, p[1], 2);
  std::fflush(nullptr);
  const int err = ::posix_spawnp(&pid_, cargs[0], &fa, nullptr, cargs.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  ::close(p[1]);
  if (err != 0) {
    pid_ = -1;
    ::close(p[0]);
    return;
  }
  reader_ = std::thread([this, fd = p[0]] { Read(fd); });
  const std::string mark = "blog-gateway: listening on ";
  if (!WaitFor(mark)) return;
  const std::string line = Lines(mark).front();
  // The last colon is the one before the port: a line ending in "localhost:40123" gives 40123.
  port_ = std::atoi(line.c_str() + line.rfind(':') + 1);
}

Peer::~Peer() {
  if (pid_ > 0) {
    ::kill(pid_, SIGTERM);
    int st = 0;
    while (::waitpid(pid_, &st, 0) < 0 && errno == EINTR) {
    }
  }
  // The thread uses the mutex and the lines, so it must finish before the members are destroyed.
  if (reader_.joinable()) reader_.join();
}

std::string Peer::address() const { return "localhost:" + std::to_string(port_); }

void Peer::Read(int fd) {
  std::string pending;
  char buf[4096];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    pending.append(buf, size_t(n));
    std::lock_guard<std::mutex> lock(mu_);
    // A read may stop inside a line: "ab\ncd" stores "ab" and keeps "cd" for the next read.
    for (size_t eol; (eol = pending.find('\n')) != std::string::npos;) {
      lines_.push_back(pending.substr(0, eol));
      pending.erase(0, eol + 1);
    }
    cv_.notify_all();
  }
  ::close(fd);
  std::lock_guard<std::mutex> lock(mu_);
  if (!pending.empty()) lines_.push_back(pending);
  ended_ = true;
  cv_.notify_all();
}

bool Peer::WaitFor(const std::string& part, size_t count) {
  std::unique_lock<std::mutex> lock(mu_);
  for (;;) {
    size_t seen = 0;
    for (const std::string& l : lines_) seen += l.find(part) != std::string::npos;
    if (seen >= count) return true;
    // Tested after the count, so lines logged just before the end still satisfy the wait.
    if (ended_) return false;
    cv_.wait(lock);
  }
}

// Takes no lock itself: the caller must hold mu_.
bool Peer::Settled() const {
  size_t requests = 0, answers = 0;
  for (const std::string& l : lines_) {
    requests += l.rfind("blog-gateway: GET ", 0) == 0 || l.rfind("blog-gateway: POST ", 0) == 0;
    answers += l.rfind("blog-gateway: answered ", 0) == 0 ||
               l.rfind("blog-gateway: dropped the connection", 0) == 0;
  }
  return answers >= requests;
}

bool Peer::Settle() {
  std::unique_lock<std::mutex> lock(mu_);
  for (;;) {
    if (Settled()) return true;
    if (ended_) return false;
    cv_.wait(lock);
  }
}

std::vector<std::string> Peer::Lines(const std::string& part) {
  std::lock_guard<std::mutex> lock(mu_);
  std::vector<std::string> out;
  for (const std::string& l : lines_)
    if (l.find(part) != std::string::npos) out.push_back(l);
  return out;
}

std::string Peer::Log() {
  std::lock_guard<std::mutex> lock(mu_);
  std::string out;
  for (const std::string& l : lines_) out += l + "\n";
  return out;
}

MutePort::MutePort(Kind kind) {
  fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd_ < 0) return;
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  // Port 0 lets the kernel choose a free port, which getsockname then reports.
  if (::bind(fd_, reinterpret_cast<sockaddr*>(&a), len) != 0) return;
  if (kind == kSilent && ::listen(fd_, 8) != 0) return;
  if (::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len) != 0) return;
  port_ = ntohs(a.sin_port);
}

MutePort::~MutePort() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace bloggateway
