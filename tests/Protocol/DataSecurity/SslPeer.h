// Server peers of the SSL client's tests and the certificates they use,
// made with libssl and libcrypto. This header names none of their types,
// so it can sit beside the client's own ASN.1 declarations.
#pragma once

#include <string>
#include <vector>

namespace ssltest {

typedef std::vector<unsigned char> Wire;

// A key pair and certificate.
struct Cert {
  void* key = nullptr;   // EVP_PKEY
  void* x509 = nullptr;  // X509
  Wire der;
  Wire keyDer;  // PKCS #1 RSAPrivateKey
};
// An RSA key of bits and a certificate for it, signed by issuer (self-signed
// when null), valid from notBefore to notAfter seconds around now.
Cert MakeCert(const char* cn, int bits, const Cert* issuer, long notBefore = -86400,
              long notAfter = 86400L * 3650);
void FreeCert(Cert* c);
// The DER bytes of a self-signed certificate whose subject's common name
// is cn (none when null) and, when altNames is given, with a
// subjectAltName extension of these entries: kind 2 a dNSName of the bytes
// as they stand (a zero byte too), kind 7 an iPAddress of the bytes.
struct AltName {
  int kind;
  std::string bytes;
};
Wire MakeNamedCertDer(const char* cn, const std::vector<AltName>* altNames);

// A peer (SSL 3.0 / TLS 1.0 server) fed by the driver.
class Peer {
 public:
  virtual ~Peer() = default;
  // Takes the bytes the client sent; returns the bytes the server answers.
  virtual Wire Feed(const Wire& fromClient) = 0;
  virtual bool HandshakeDone() const = 0;
};

// TLS 1.0 over libssl as the server (AES128-SHA, the one suite of the six
// libssl still speaks), with its session cache.
class LibSslPeer : public Peer {
 public:
  explicit LibSslPeer(const Cert& server, void* sharedCtx = nullptr);
  ~LibSslPeer() override;
  Wire Feed(const Wire& fromClient) override;
  bool HandshakeDone() const override;
  // Application data the server read, and a write of its own.
  std::string Read();
  Wire Write(const std::string& text);
  bool SessionReused() const;
  // 1 once the client's close notify arrived.
  bool GotCloseNotify();
  // Counts the connection as shut down both ways, so that freeing it keeps
  // its session in the shared cache for the next connection to resume.
  void MarkShutDown();
  void* Ctx() const { return ctx_; }

 private:
  Wire Drain();
  void* ctx_ = nullptr;
  bool ownCtx_ = false;
  void* ssl_ = nullptr;
  void* in_ = nullptr;
  void* out_ = nullptr;
};

// A server of SSL 3.0 or TLS 1.0 written here from libcrypto's digests,
// HMAC, ciphers and RSA for the suites and version libssl no longer speaks:
// RSA key exchange with one of 0x0004, 0x0005, 0x0008, 0x0009, 0x000A,
// 0x002F. With tempKeyBits it sends a ServerKeyExchange with a temporary RSA
// key of that size signed by the certificate's key (the export suite's
// rule for certificate keys above 512 bits). Any fault it finds in the
// client's bytes ends it with Failed() and a reason.
class ScratchPeer : public Peer {
 public:
  ScratchPeer(const Cert& server, unsigned version, unsigned suite, int tempKeyBits = 0);
  ~ScratchPeer() override;
  Wire Feed(const Wire& fromClient) override;
  bool HandshakeDone() const override { return done_; }
  bool Failed() const { return !why_.empty(); }
  const std::string& Why() const { return why_; }
  std::string Read();  // application data received so far
  Wire Write(const std::string& text);
  // The session id the server gave.
  const Wire& SessionId() const { return sid_; }

 private:
  struct Impl;
  Impl* p_;
  bool done_ = false;
  std::string why_;
  Wire sid_;
};

}  // namespace ssltest
