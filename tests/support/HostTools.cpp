// Host helpers of the tests (see HostTools.h).
#include "HostTools.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <vector>

namespace hosttools {

// mkdtemp overwrites the trailing XXXXXX in place, so it gets a writable, NUL-terminated copy
// rather than the string itself.
TempDir::TempDir(const std::string& tag) {
  std::string t = "/tmp/" + tag + "XXXXXX";
  std::vector<char> buf(t.begin(), t.end());
  buf.push_back('\0');
  char* d = ::mkdtemp(buf.data());
  // When no directory could be made, dir_ is /tmp itself; the destructor tests for that value so
  // that it never deletes the shared directory.
  dir_ = d ? d : "/tmp";
}

TempDir::~TempDir() {
  std::error_code ec;
  if (dir_ != "/tmp") std::filesystem::remove_all(dir_, ec);
}

// Runs `cmd` through the shell with stderr folded into stdout, so quoting is up to the caller. If
// popen fails, the result is returned as constructed.
CmdResult RunCmd(const std::string& cmd) {
  CmdResult r;
  FILE* p = ::popen((cmd + " 2>&1").c_str(), "r");
  if (!p) return r;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
  int st = ::pclose(p);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

// Starts argv[0] directly, without a shell, so each argument reaches the program unchanged. An
// empty argv returns the result as constructed.
CmdResult RunArgs(const std::vector<std::string>& argv, const std::vector<std::string>& env) {
  CmdResult r;
  if (argv.empty()) return r;
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  // This process's environment, with the variables of `env` set over it.
  std::vector<char*> envp;
  for (char** e = environ; *e != nullptr; ++e) {
    const char* eq = std::strchr(*e, '=');
    // The compared length includes the '=', so an override PATH=/x replaces PATH=/bin but leaves
    // PATH_INFO=y alone.
    size_t len = eq ? size_t(eq - *e) + 1 : std::strlen(*e);
    bool replaced = false;
    for (const std::string& v : env) replaced = replaced || v.compare(0, len, *e, len) == 0;
    if (!replaced) envp.push_back(*e);
  }
  for (const std::string& v : env) envp.push_back(const_cast<char*>(v.c_str()));
  envp.push_back(nullptr);

  int p[2];
  // Close-on-exec keeps the pipe's own descriptors out of the child; the duplicates made on 1 and
  // 2 lack the flag and stay open there.
  if (::pipe2(p, O_CLOEXEC) != 0) return r;
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_adddup2(&fa, p[1], 1);
  posix_spawn_file_actions_adddup2(&fa, p[1], 2);
  std::fflush(nullptr);
  pid_t pid = 0;
  int err = ::posix_spawnp(&pid, args[0], &fa, nullptr, args.data(), envp.data());
  posix_spawn_file_actions_destroy(&fa);
  ::close(p[1]);
  // posix_spawnp returns its error number instead of setting errno, and no child exists to wait
  // for.
  if (err != 0) {
    ::close(p[0]);
    r.out = "cannot start " + argv[0] + ": " + std::strerror(err);
    return r;
  }
  char buf[4096];
  ssize_t n;
  // Drains the pipe before waiting, since a child blocked on a full pipe would never exit. End of
  // file comes only once every write end is closed, this process's included.
  while ((n = ::read(p[0], buf, sizeof buf)) > 0 || (n < 0 && errno == EINTR))
    if (n > 0) r.out.append(buf, size_t(n));
  ::close(p[0]);
  int st = 0;
  while (::waitpid(pid, &st, 0) < 0 && errno == EINTR) {
  }
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

namespace {

bool Executable(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

// A name with a slash is checked as given; others are looked up in PATH first, then in the sbin
// directories. Returns "" when nothing executable is found.
std::string Search(const std::string& name) {
  if (name.empty()) return "";
  if (name.find('/') != std::string::npos) return Executable(name) ? name : "";
  std::vector<std::string> dirs;
  const char* path = std::getenv("PATH");
  // Empty PATH entries are dropped: "/a::/b" gives /a and /b.
  for (std::string rest = path ? path : ""; !rest.empty();) {
    size_t colon = rest.find(':');
    std::string dir = rest.substr(0, colon);
    rest = colon == std::string::npos ? "" : rest.substr(colon + 1);
    if (!dir.empty()) dirs.push_back(dir);
  }
  for (const char* dir : {"/usr/local/sbin", "/usr/sbin", "/sbin"}) dirs.emplace_back(dir);
  for (const std::string& dir : dirs)
    if (Executable(dir + "/" + name)) return dir + "/" + name;
  return "";
}

}  // namespace

std::string FindTool(const std::string& name) {
  static std::mutex lock;
  static std::map<std::string, std::string> found;
  std::lock_guard<std::mutex> hold(lock);
  auto it = found.find(name);
  if (it != found.end()) return it->second;
  std::string path = Search(name);
  // Only hits are cached, so a missing tool is searched for again on the next call.
  if (!path.empty()) found.emplace(name, path);
  return path;
}

std::string MissingTool(const std::string& name) {
  return "the judge program '" + name + "' is not installed (tools/deps.sh --tests installs it)";
}

std::vector<unsigned char> ReadHostFile(const std::string& path) {
  std::vector<unsigned char> out;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return out;
  struct stat st;
  // The size is only a first guess: the buffer is trimmed to what was read, and the loop below
  // picks up the rest.
  if (::fstat(fileno(f), &st) == 0 && st.st_size > 0) out.resize(static_cast<size_t>(st.st_size));
  size_t got = std::fread(out.data(), 1, out.size(), f);
  out.resize(got);
  // Whatever the file grew by since (or all of it, when its size is unknown).
  unsigned char more[4096];
  size_t n;
  while ((n = std::fread(more, 1, sizeof more, f)) > 0) out.insert(out.end(), more, more + n);
  std::fclose(f);
  return out;
}

bool WriteHostFile(const std::string& path, const std::vector<unsigned char>& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // Closes first, so the file is closed even after a short write, and an error while flushing
  // buffered bytes also counts as failure.
  return std::fclose(f) == 0 && ok;
}

std::string ReadText(const std::string& path) {
  const std::vector<unsigned char> bytes = ReadHostFile(path);
  // Tells an empty file, which gives "", from one that cannot be read.
  if (bytes.empty() && ::access(path.c_str(), R_OK) != 0) return "<absent>";
  return std::string(bytes.begin(), bytes.end());
}

size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  // Advances by one character, so overlapping matches count: "aa" occurs twice in "aaa".
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

}  // namespace hosttools
