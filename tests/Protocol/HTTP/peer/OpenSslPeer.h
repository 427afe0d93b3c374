// Real TLS peers for the HTTP client's secure tests, made with the openssl
// command line: certificates it makes in a directory of the test's own (a
// root, and server certificates signed by it or by themselves, with the
// names, key usages, key sizes and validity a test asks for), and openssl
// s_server processes speaking TLS 1.0 on a loopback port with them. The
// test starts each process and ends it (by its id) when the peer goes; a
// missing openssl makes every step fail, and so the test.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httppeer {

// Runs `openssl args...` in dir; true when it exited with 0. What it
// printed goes to *pOut when given.
bool RunOpenSsl(const std::vector<std::string>& args, const std::string& dir,
                std::string* pOut = nullptr);

// A fresh directory under the system's temporary one, removed with what it
// holds when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

// What a server certificate is made with.
struct CertSpec {
  std::string cn;           // the subject's common name
  std::string altNames;     // the subjectAltName value ("DNS:a,IP:1.2.3.4"), "" none
  int bits = 2048;          // RSA key size
  std::string keyUsage;     // the keyUsage value, "" none
  std::string extKeyUsage;  // the extendedKeyUsage value, "" none
  int days = 30;            // validity from now; -1: expired a day ago
  bool selfSigned = false;  // signed by itself instead of the root
};

// A root "Test Root" (2048 bits) made in dir at construction, and the
// server certificates made under it: dir/NAME.pem and dir/NAME.key.
class CertFactory {
 public:
  explicit CertFactory(const std::string& dir);
  bool Ok() const { return ok_; }
  // The root's DER bytes (empty when it could not be made).
  const std::vector<unsigned char>& RootDer() const { return rootDer_; }
  bool Make(const std::string& name, const CertSpec& spec);
  const std::string& Dir() const { return dir_; }

 private:
  std::string dir_;
  bool ok_ = false;
  std::vector<unsigned char> rootDer_;
};

// openssl s_server on 127.0.0.1 with dir/NAME.pem and dir/NAME.key, TLS 1.0
// only, the suites `cipher`, and the further arguments `extra` (-www to
// answer each GET with its status page and close with a close notify;
// -msg to print every handshake message it reads). Its standard input is
// a pipe the test may write to, its output is kept.
class OpenSslServer {
 public:
  OpenSslServer(const std::string& dir, const std::string& name,
                const std::vector<std::string>& extra,
                const std::string& cipher = "AES128-SHA:@SECLEVEL=0");
  ~OpenSslServer();
  // 0 when the server did not come up within ten seconds.
  uint16_t Port() const { return port_; }
  std::string Output();
  // Waits (real time) until the output holds text; false after ms.
  bool WaitFor(const std::string& text, int ms);
  void Write(const std::string& text);
  // Ends the process at once: its connections close without a close
  // notify.
  void Kill();

 private:
  pid_t pid_ = -1;
  int in_ = -1;
  int out_ = -1;
  uint16_t port_ = 0;
  std::thread reader_;
  std::mutex mu_;
  std::string output_;
};

// The cipher suites of the first ClientHello in an s_server -msg output,
// in the order offered; empty when there is none.
std::vector<uint16_t> ClientHelloSuites(const std::string& msgOutput);

}  // namespace httppeer
