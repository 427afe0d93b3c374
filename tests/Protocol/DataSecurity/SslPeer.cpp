// Server peers and certificates of the SSL client's tests (see SslPeer.h).
#include "SslPeer.h"

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/rsa.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

namespace ssltest {

namespace {
EVP_PKEY* Key(const Cert* c) { return static_cast<EVP_PKEY*>(c->key); }
X509* X(const Cert* c) { return static_cast<X509*>(c->x509); }
}  // namespace

Cert MakeCert(const char* cn, int bits, const Cert* issuer, long notBefore, long notAfter) {
  Cert c;
  EVP_PKEY* key = EVP_RSA_gen(static_cast<unsigned>(bits));
  X509* x = X509_new();
  c.key = key;
  c.x509 = x;
  X509_set_version(x, 2);
  static long serial = 1;
  ASN1_INTEGER_set(X509_get_serialNumber(x), serial++);
  X509_gmtime_adj(X509_getm_notBefore(x), notBefore);
  X509_gmtime_adj(X509_getm_notAfter(x), notAfter);
  X509_set_pubkey(x, key);
  X509_NAME* name = X509_get_subject_name(x);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(cn), -1,
                             -1, 0);
  X509_set_issuer_name(x, issuer != nullptr ? X509_get_subject_name(X(issuer)) : name);
  if (issuer == nullptr) {
    // A root: marked as an authority so chains may end in it.
    X509_EXTENSION* ext =
        X509V3_EXT_conf_nid(nullptr, nullptr, NID_basic_constraints, "critical,CA:TRUE");
    X509_add_ext(x, ext, -1);
    X509_EXTENSION_free(ext);
  }
  X509_sign(x, issuer != nullptr ? Key(issuer) : key, EVP_sha1());
  int n = i2d_X509(x, nullptr);
  c.der.resize(n);
  unsigned char* p = c.der.data();
  i2d_X509(x, &p);
  // The PKCS #1 form of the private key, as user certificates keep it.
  unsigned char* kd = nullptr;
  int kn = i2d_PrivateKey(key, &kd);
  if (kn > 0) c.keyDer.assign(kd, kd + kn);
  OPENSSL_free(kd);
  return c;
}

void FreeCert(Cert* c) {
  EVP_PKEY_free(Key(c));
  X509_free(X(c));
  c->key = nullptr;
  c->x509 = nullptr;
}

namespace {
SSL_CTX* AsCtx(void* p) { return static_cast<SSL_CTX*>(p); }
SSL* AsSsl(void* p) { return static_cast<SSL*>(p); }
BIO* AsBio(void* p) { return static_cast<BIO*>(p); }
}  // namespace

LibSslPeer::LibSslPeer(const Cert& server, void* sharedCtx) {
  SSL_CTX* ctx = AsCtx(sharedCtx);
  if (ctx == nullptr) {
    ctx = SSL_CTX_new(TLS_server_method());
    ownCtx_ = true;
    SSL_CTX_set_security_level(ctx, 0);
    SSL_CTX_set_min_proto_version(ctx, TLS1_VERSION);
    SSL_CTX_set_max_proto_version(ctx, TLS1_VERSION);
    SSL_CTX_set_cipher_list(ctx, "AES128-SHA:@SECLEVEL=0");
    SSL_CTX_set_options(ctx, SSL_OP_NO_TICKET);
    SSL_CTX_set_session_id_context(ctx, reinterpret_cast<const unsigned char*>("ssltest"), 7);
    SSL_CTX_use_certificate(ctx, X(&server));
    SSL_CTX_use_PrivateKey(ctx, Key(&server));
  }
  ctx_ = ctx;
  SSL* ssl = SSL_new(ctx);
  BIO* in = BIO_new(BIO_s_mem());
  BIO* out = BIO_new(BIO_s_mem());
  SSL_set_bio(ssl, in, out);
  SSL_set_accept_state(ssl);
  ssl_ = ssl;
  in_ = in;
  out_ = out;
}

LibSslPeer::~LibSslPeer() {
  SSL_free(AsSsl(ssl_));
  if (ownCtx_) SSL_CTX_free(AsCtx(ctx_));
}

Wire LibSslPeer::Drain() {
  Wire b;
  unsigned char buf[4096];
  int n;
  while ((n = BIO_read(AsBio(out_), buf, sizeof buf)) > 0) b.insert(b.end(), buf, buf + n);
  return b;
}

Wire LibSslPeer::Feed(const Wire& fromClient) {
  if (!fromClient.empty())
    BIO_write(AsBio(in_), fromClient.data(), static_cast<int>(fromClient.size()));
  if (!SSL_is_init_finished(AsSsl(ssl_))) SSL_do_handshake(AsSsl(ssl_));
  ERR_clear_error();
  return Drain();
}

bool LibSslPeer::HandshakeDone() const { return SSL_is_init_finished(AsSsl(ssl_)) == 1; }

std::string LibSslPeer::Read() {
  std::string s;
  char buf[4096];
  int n;
  while ((n = SSL_read(AsSsl(ssl_), buf, sizeof buf)) > 0) s.append(buf, n);
  ERR_clear_error();
  return s;
}

Wire LibSslPeer::Write(const std::string& text) {
  SSL_write(AsSsl(ssl_), text.data(), static_cast<int>(text.size()));
  return Drain();
}

bool LibSslPeer::SessionReused() const { return SSL_session_reused(AsSsl(ssl_)) == 1; }

bool LibSslPeer::GotCloseNotify() {
  char buf[16];
  SSL_read(AsSsl(ssl_), buf, sizeof buf);
  ERR_clear_error();
  return (SSL_get_shutdown(AsSsl(ssl_)) & SSL_RECEIVED_SHUTDOWN) != 0;
}

}  // namespace ssltest
