// The loopback TLS 1.0 server of the HTTP client's tests.
#include "TlsPeer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

namespace httppeer {

namespace {

// A 2048-bit RSA key and a self-signed certificate "server.test" for it
// with the subjectAltName entries altNames.
X509* MakeSelfSigned(EVP_PKEY** ppKey, const std::string& altNames) {
  // The caller owns both the key and the certificate and frees them.
  EVP_PKEY* key = EVP_RSA_gen(2048);
  X509* x = X509_new();
  // The field counts from zero, so 2 means X.509 version 3, which extensions need.
  X509_set_version(x, 2);
  ASN1_INTEGER_set(X509_get_serialNumber(x), 7);
  // Validity begins a day in the past, so a client whose clock runs a little behind still accepts
  // the certificate.
  X509_gmtime_adj(X509_getm_notBefore(x), -86400);
  X509_gmtime_adj(X509_getm_notAfter(x), 86400L * 3650);
  X509_set_pubkey(x, key);
  X509_NAME* name = X509_get_subject_name(x);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>("server.test"), -1, -1, 0);
  // Issuer and subject are the same name, as a self-signed certificate requires.
  X509_set_issuer_name(x, name);
  X509V3_CTX v3;
  X509V3_set_ctx(&v3, x, x, nullptr, nullptr, 0);
  X509_EXTENSION* san = X509V3_EXT_conf_nid(nullptr, &v3, NID_subject_alt_name, altNames.c_str());
  X509_add_ext(x, san, -1);
  // X509_add_ext stores a copy, so this one is still ours to free.
  X509_EXTENSION_free(san);
  // The signature covers all the fields set above, so signing has to come last.
  X509_sign(x, key, EVP_sha256());
  *ppKey = key;
  return x;
}

// Waits up to ms for the descriptor to be readable.
bool Readable(int fd, int ms) {
  // A timeout and a poll error both give false. A closed connection counts as readable, so the
  // read that follows sees the end.
  pollfd p{fd, POLLIN, 0};
  return poll(&p, 1, ms) > 0;
}

}  // namespace

TlsServer::TlsServer(std::string response, bool asProxy, const std::string& altNames)
    : response_(std::move(response)), asProxy_(asProxy) {
  EVP_PKEY* key = nullptr;
  X509* cert = MakeSelfSigned(&key, altNames);
  unsigned char* der = nullptr;
  // With der null, i2d_X509 allocates the buffer itself, hence the OPENSSL_free below.
  int len = i2d_X509(cert, &der);
  if (len > 0) der_.assign(der, der + len);
  OPENSSL_free(der);
  SSL_CTX* ctx = SSL_CTX_new(TLS_server_method());
  // OpenSSL 3 refuses TLS 1.0 at its higher security levels, so level 0 comes first. Equal minimum
  // and maximum versions then leave TLS 1.0 as the only choice.
  SSL_CTX_set_security_level(ctx, 0);
  SSL_CTX_set_min_proto_version(ctx, TLS1_VERSION);
  SSL_CTX_set_max_proto_version(ctx, TLS1_VERSION);
  SSL_CTX_set_cipher_list(ctx, "AES128-SHA:@SECLEVEL=0");
  SSL_CTX_use_certificate(ctx, cert);
  SSL_CTX_use_PrivateKey(ctx, key);
  // The context holds its own references to the certificate and the key, so the local ones can go.
  X509_free(cert);
  EVP_PKEY_free(key);
  ctx_ = ctx;
  listenFd_ = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(listenFd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
  listen(listenFd_, 4);
  socklen_t n = sizeof a;
  getsockname(listenFd_, reinterpret_cast<sockaddr*>(&a), &n);
  port_ = ntohs(a.sin_port);
  // Started last, because Run uses the context and the listening socket at once.
  thread_ = std::thread([this] { Run(); });
}

// The thread must be joined before the socket and the context are released, as Run uses both. Its
// waits for bytes last 20 ms at a time, so it soon sees stop_.
TlsServer::~TlsServer() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
  close(listenFd_);
  SSL_CTX_free(static_cast<SSL_CTX*>(ctx_));
}

std::string TlsServer::ConnectRequest() {
  std::lock_guard<std::mutex> lk(mu_);
  return connect_;
}

std::string TlsServer::Request() {
  std::lock_guard<std::mutex> lk(mu_);
  return request_;
}

void TlsServer::Run() {
  int fd = -1;
  // Only one connection is accepted in the server's life; a stop before it comes ends the thread
  // here.
  while (!stop_ && fd < 0)
    if (Readable(listenFd_, 20)) fd = accept(listenFd_, nullptr, nullptr);
  if (fd < 0) return;
  if (asProxy_) {
    // Byte by byte, so that nothing of the handshake is taken with it.
    std::string head;
    while (!stop_ && head.find("\r\n\r\n") == std::string::npos) {
      if (!Readable(fd, 20)) continue;
      char ch;
      if (recv(fd, &ch, 1, 0) != 1) break;
      head += ch;
    }
    {
      // The request is stored in one go after the loop, so ConnectRequest() is empty until reading
      // has ended.
      std::lock_guard<std::mutex> lk(mu_);
      connect_ = head;
    }
    const char kEstablished[] = "HTTP/1.1 200 Connection established\r\n\r\n";
    // The size leaves out the terminating zero, which the client would otherwise take for the
    // first byte of the TLS stream.
    send(fd, kEstablished, sizeof kEstablished - 1, 0);
  }
  SSL* ssl = SSL_new(static_cast<SSL_CTX*>(ctx_));
  SSL_set_fd(ssl, fd);
  // The socket stays blocking; each step waits for the client's bytes
  // first so that the thread can still see stop_.
  bool ok = false;
  // Repeats only the wait for the client's first bytes; SSL_accept is called at most once.
  while (!stop_) {
    if (!Readable(fd, 20)) continue;
    ok = SSL_accept(ssl) == 1;
    break;
  }
  handshakeDone_ = ok;
  std::string in;
  while (ok && !stop_ && in.find("\r\n\r\n") == std::string::npos) {
    // Bytes libssl has already decrypted no longer show up in poll, so they are asked for first.
    // If a 1500-byte request comes in one record, the first read takes 1024 bytes and the other
    // 476 are pending.
    if (SSL_pending(ssl) == 0 && !Readable(fd, 20)) continue;
    char buf[1024];
    int n = SSL_read(ssl, buf, sizeof buf);
    if (n <= 0) {
      ok = false;
      break;
    }
    in.append(buf, static_cast<size_t>(n));
    std::lock_guard<std::mutex> lk(mu_);
    // The copy grows with each read, so Request() may return a part of the header block while the
    // rest is still on its way.
    request_ = in;
  }
  if (ok) {
    SSL_write(ssl, response_.data(), static_cast<int>(response_.size()));
    // One call sends the close notify and does not wait for the client's own.
    SSL_shutdown(ssl);
  }
  // Waits for the client's end before closing.
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  // Incoming bytes are read and dropped for up to two seconds. Closing a socket with unread data
  // can reset the connection and cost the client the end of the response.
  while (!stop_ && std::chrono::steady_clock::now() < until) {
    if (!Readable(fd, 20)) continue;
    char buf[512];
    if (recv(fd, buf, sizeof buf, 0) <= 0) break;
  }
  // SSL_free leaves a descriptor given by SSL_set_fd open, so it is closed separately.
  SSL_free(ssl);
  close(fd);
  ERR_clear_error();
}

}  // namespace httppeer
