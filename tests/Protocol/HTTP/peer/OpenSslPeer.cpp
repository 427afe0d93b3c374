// The openssl command-line peers of the HTTP client's secure tests (see
// OpenSslPeer.h). Host code: child processes started with fork and exec,
// ended by their own process ids.
#include "OpenSslPeer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace httppeer {

namespace {

// Runs argv in dir with stdin from `in` (-1: /dev/null) and stdout and
// stderr to `out` (-1: /dev/null); the child's id, or -1.
pid_t Spawn(const std::vector<std::string>& argv, const std::string& dir, int in, int out,
            int closeInChild = -1) {
  // The pointers refer to the strings in argv, which outlive the call, and execvp needs the null
  // entry at the end. The list is built before the fork, so the child need not allocate for it.
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = fork();
  if (pid == 0) {
    // The child gives up the pipe end that only the parent reads from.
    if (closeInChild >= 0) close(closeInChild);
    int devnull = open("/dev/null", O_RDWR);
    dup2(in >= 0 ? in : devnull, 0);
    dup2(out >= 0 ? out : devnull, 1);
    // stderr shares the target of stdout, so error messages land in the same captured text.
    dup2(out >= 0 ? out : devnull, 2);
    // The working directory is what lets callers pass bare file names such as root.pem. Exit
    // status 126 means the directory could not be entered, 127 that the program could not be run.
    if (chdir(dir.c_str()) != 0) _exit(126);
    execvp(args[0], args.data());
    _exit(127);
  }
  return pid;
}

// Finds a port by binding to port 0 and releasing it again, because s_server has to be told a
// number. The address keeps the port after the close.
uint16_t FreePort() {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t n = sizeof a;
  getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n);
  close(fd);
  return ntohs(a.sin_port);
}

bool WriteFile(const std::string& path, const std::string& text) {
  std::ofstream f(path);
  f << text;
  return static_cast<bool>(f);
}

// A file that cannot be opened gives an empty vector, which CertFactory takes as a failure.
std::vector<unsigned char> ReadFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::vector<unsigned char>(std::istreambuf_iterator<char>(f),
                                    std::istreambuf_iterator<char>());
}

}  // namespace

bool RunOpenSsl(const std::vector<std::string>& args, const std::string& dir, std::string* pOut) {
  int p[2];
  if (pipe(p) != 0) return false;
  std::vector<std::string> argv = {"openssl"};
  argv.insert(argv.end(), args.begin(), args.end());
  pid_t pid = Spawn(argv, dir, -1, p[1], p[0]);
  // The parent's copy of the write end must go before the read loop, or the pipe would never
  // report its end and the loop would wait for ever.
  close(p[1]);
  std::string out;
  char buf[4096];
  // The output is drained before waitpid. The other way round, a child that filled the pipe would
  // block on its write while the parent waited for it to exit.
  for (ssize_t n; (n = read(p[0], buf, sizeof buf)) > 0;) out.append(buf, static_cast<size_t>(n));
  close(p[0]);
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid) return false;
  // The caller gets the output even when openssl exits with an error. It stays untouched when the
  // pipe, the fork or the wait fails.
  if (pOut != nullptr) *pOut = out;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "openssl %s failed:\n%s\n", args.empty() ? "" : args[0].c_str(),
                 out.c_str());
    return false;
  }
  return true;
}

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "tlspeerXXXXXX").string();
  // mkdtemp replaces the X characters in place, so it needs a writable copy with its own
  // terminating zero. If it fails, path_ stays empty and the destructor removes nothing.
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  if (mkdtemp(buf.data()) != nullptr) path_ = buf.data();
}

TempDir::~TempDir() {
  // The error_code overload reports a failed removal without throwing, which matters in a
  // destructor.
  std::error_code ec;
  if (!path_.empty()) std::filesystem::remove_all(path_, ec);
}

CertFactory::CertFactory(const std::string& dir) : dir_(dir) {
  // The steps are chained so that the first failure skips the rest. root.pem and root.key stay in
  // the directory, where Make signs with them.
  ok_ = WriteFile(dir_ + "/root.cnf",
                  "basicConstraints=critical,CA:TRUE\n"
                  "keyUsage=critical,keyCertSign,cRLSign\n"
                  "subjectKeyIdentifier=hash\n") &&
        RunOpenSsl({"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", "root.key", "-out",
                    "root.pem", "-days", "30", "-subj", "/CN=Test Root", "-addext",
                    "basicConstraints=critical,CA:TRUE", "-addext",
                    "keyUsage=critical,keyCertSign,cRLSign"},
                   dir_) &&
        RunOpenSsl({"x509", "-in", "root.pem", "-outform", "DER", "-out", "root.der"}, dir_);
  if (ok_) rootDer_ = ReadFile(dir_ + "/root.der");
  // An unreadable or empty DER file also counts as failure, so Ok() implies that RootDer() holds
  // bytes.
  ok_ = ok_ && !rootDer_.empty();
}

// Writes the extensions to a file, makes a key with a signing request, then signs. The name "a"
// gives a.ext, a.key, a.csr and a.pem, and a repeated name replaces the earlier files.
bool CertFactory::Make(const std::string& name, const CertSpec& spec) {
  std::string ext = "basicConstraints=CA:FALSE\n";
  // An empty field leaves its extension out altogether instead of writing an empty one. "DNS:a"
  // becomes the line subjectAltName=DNS:a.
  if (!spec.altNames.empty()) ext += "subjectAltName=" + spec.altNames + "\n";
  if (!spec.keyUsage.empty()) ext += "keyUsage=" + spec.keyUsage + "\n";
  if (!spec.extKeyUsage.empty()) ext += "extendedKeyUsage=" + spec.extKeyUsage + "\n";
  const std::string days = std::to_string(spec.days);
  if (!WriteFile(dir_ + "/" + name + ".ext", ext) ||
      !RunOpenSsl({"req", "-new", "-newkey", "rsa:" + std::to_string(spec.bits), "-nodes",
                   "-keyout", name + ".key", "-out", name + ".csr", "-subj", "/CN=" + spec.cn},
                  dir_))
    return false;
  // Both ways read the extensions from the .ext file, since the request carries none of them. Only
  // the signing key differs: the certificate's own here, the root's below.
  if (spec.selfSigned)
    return RunOpenSsl({"x509", "-req", "-in", name + ".csr", "-signkey", name + ".key", "-days",
                       days, "-extfile", name + ".ext", "-out", name + ".pem"},
                      dir_);
  return RunOpenSsl(
      {"x509", "-req", "-in", name + ".csr", "-CA", "root.pem", "-CAkey", "root.key",
       "-CAcreateserial", "-days", days, "-extfile", name + ".ext", "-out", name + ".pem"},
      dir_);
}

OpenSslServer::OpenSslServer(const std::string& dir, const std::string& name,
                             const std::vector<std::string>& extra, const std::string& cipher) {
  int in[2], out[2];
  // The child reads from in[0] and writes to out[1]; the test keeps in[1] and out[0]. Any early
  // return leaves port_ at 0.
  if (pipe(in) != 0) return;
  if (pipe(out) != 0) {
    close(in[0]);
    close(in[1]);
    return;
  }
  uint16_t port = FreePort();
  std::vector<std::string> argv = {
      "openssl", "s_server",    "-accept", "127.0.0.1:" + std::to_string(port),
      "-cert",   name + ".pem", "-key",    name + ".key",
      "-tls1",   "-cipher",     cipher};
  // The extra arguments come last, after the fixed ones.
  argv.insert(argv.end(), extra.begin(), extra.end());
  pid_ = Spawn(argv, dir, in[0], out[1]);
  // The child has its own copies of these two ends. If out[1] stayed open here, the reader thread
  // would not see the end of the output when the process dies.
  close(in[0]);
  close(out[1]);
  in_ = in[1];
  out_ = out[0];
  if (pid_ < 0) return;
  // The reader drains the pipe all the time, so a talkative server does not block on a full one.
  // output_ is shared with the test's thread and is touched only under mu_.
  reader_ = std::thread([this] {
    char buf[4096];
    for (ssize_t n; (n = read(out_, buf, sizeof buf)) > 0;) {
      std::lock_guard<std::mutex> lk(mu_);
      output_.append(buf, static_cast<size_t>(n));
    }
  });
  // s_server says "ACCEPT" once it listens.
  if (WaitFor("ACCEPT", 10000)) port_ = port;
}

// The process must end before the join, because the reader's read returns 0 only once the write
// end is gone. out_ is closed after the join since the reader uses it until then.
OpenSslServer::~OpenSslServer() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
  }
  if (in_ >= 0) close(in_);
  if (reader_.joinable()) reader_.join();
  if (out_ >= 0) close(out_);
}

std::string OpenSslServer::Output() {
  std::lock_guard<std::mutex> lk(mu_);
  return output_;
}

// Searches the whole output so far every 5 ms, so text printed before the call is found at once. A
// wait of 0 ms returns false without looking.
bool OpenSslServer::WaitFor(const std::string& text, int ms) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (std::chrono::steady_clock::now() < end) {
    if (Output().find(text) != std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

void OpenSslServer::Write(const std::string& text) {
  if (in_ >= 0 && write(in_, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
    std::fprintf(stderr, "s_server: its input took less than was written\n");
}

void OpenSslServer::Kill() {
  if (pid_ <= 0) return;
  kill(pid_, SIGKILL);
  int status = 0;
  waitpid(pid_, &status, 0);
  // The id is reaped and may be reused, so it is cleared to keep the destructor or a second Kill
  // from signalling it. Port() still returns the old number.
  pid_ = -1;
}

std::vector<uint16_t> ClientHelloSuites(const std::string& msgOutput) {
  std::vector<uint16_t> suites;
  size_t at = msgOutput.find("ClientHello");
  if (at == std::string::npos) return suites;
  at = msgOutput.find('\n', at);
  // The message's bytes follow as indented hexadecimal lines.
  std::vector<unsigned> b;
  std::istringstream lines(msgOutput.substr(at + 1));
  // The first line not indented by four blanks ends the message. A line "    01 00 00 2f" adds the
  // bytes 1, 0, 0 and 47.
  for (std::string line; std::getline(lines, line) && line.rfind("    ", 0) == 0;) {
    std::istringstream words(line);
    for (std::string w; words >> w;) b.push_back(static_cast<unsigned>(std::stoul(w, nullptr, 16)));
  }
  // Type and length (4), version (2), random (32), session id, suites.
  size_t pos = 4 + 2 + 32;
  if (b.size() <= pos) return suites;
  // Byte 38 holds the session id's length: 0 moves pos to 39, and 32 moves it to 71, where the
  // length of the suite list stands.
  pos += 1 + b[pos];
  if (b.size() < pos + 2) return suites;
  size_t n = (b[pos] << 8) | b[pos + 1];
  // The list length is in bytes, two to a suite. The bytes 00 04 00 2f 00 35 give n = 4 and the
  // suites 0x002f and 0x0035. The second condition keeps a dump that was cut short from being read
  // past its end.
  for (size_t i = 0; i + 1 < n && pos + 3 + i < b.size(); i += 2)
    suites.push_back(static_cast<uint16_t>((b[pos + 2 + i] << 8) | b[pos + 3 + i]));
  return suites;
}

}  // namespace httppeer
