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

// A null issuer makes a self-signed root: the subject name doubles as the issuer name and the new
// key signs. Otherwise the issuer's name and key are used, so issuer must still hold both.
// notBefore and notAfter are seconds from now, so -172800 and -86400 give a certificate that
// expired yesterday. The caller releases key and x509 with FreeCert.
Cert MakeCert(const char* cn, int bits, const Cert* issuer, long notBefore, long notAfter) {
  Cert c;
  EVP_PKEY* key = EVP_RSA_gen(static_cast<unsigned>(bits));
  X509* x = X509_new();
  c.key = key;
  c.x509 = x;
  // The version field counts from zero, so 2 means X.509 v3, which extensions need.
  X509_set_version(x, 2);
  // The counter runs across calls, so two certificates of the same issuer never share a serial
  // number within a run.
  static long serial = 1;
  ASN1_INTEGER_set(X509_get_serialNumber(x), serial++);
  X509_gmtime_adj(X509_getm_notBefore(x), notBefore);
  X509_gmtime_adj(X509_getm_notAfter(x), notAfter);
  X509_set_pubkey(x, key);
  X509_NAME* name = X509_get_subject_name(x);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(cn),
                             -1, -1, 0);
  X509_set_issuer_name(x, issuer != nullptr ? X509_get_subject_name(X(issuer)) : name);
  if (issuer == nullptr) {
    // A root: marked as an authority so chains may end in it.
    X509_EXTENSION* ext =
        X509V3_EXT_conf_nid(nullptr, nullptr, NID_basic_constraints, "critical,CA:TRUE");
    X509_add_ext(x, ext, -1);
    // X509_add_ext stored a copy, so this one is still ours to free.
    X509_EXTENSION_free(ext);
  }
  // Signing comes after every field and extension is set, because the signature covers them all; a
  // later change would make it invalid.
  X509_sign(x, issuer != nullptr ? Key(issuer) : key, EVP_sha1());
  // The first call only measures the encoding, the second writes it. i2d_X509 moves the pointer it
  // is given past the end, hence the separate p.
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

// Builds a self-signed certificate valid from a day ago to a day ahead and returns only its DER. A
// null cn leaves subject and issuer empty. A null altNames leaves the extension out, while an
// empty vector still adds one without names.
Wire MakeNamedCertDer(const char* cn, const std::vector<AltName>* altNames) {
  // Generated on the first call and shared by all later ones, so a test can make many certificates
  // without paying for a key each time.
  static EVP_PKEY* key = EVP_RSA_gen(1024);  // the names are what counts here
  X509* x = X509_new();
  X509_set_version(x, 2);
  ASN1_INTEGER_set(X509_get_serialNumber(x), 99);
  X509_gmtime_adj(X509_getm_notBefore(x), -86400);
  X509_gmtime_adj(X509_getm_notAfter(x), 86400);
  X509_set_pubkey(x, key);
  X509_NAME* name = X509_get_subject_name(x);
  if (cn != nullptr)
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(cn),
                               -1, -1, 0);
  X509_set_issuer_name(x, name);
  if (altNames != nullptr) {
    GENERAL_NAMES* names = sk_GENERAL_NAME_new_null();
    for (const AltName& a : *altNames) {
      // A DNS name is stored as an IA5String, every other kind as an octet string, such as the 4
      // raw bytes of an IPv4 address.
      ASN1_OCTET_STRING* v = a.kind == GEN_DNS ? ASN1_IA5STRING_new() : ASN1_OCTET_STRING_new();
      ASN1_STRING_set(v, a.bytes.data(), static_cast<int>(a.bytes.size()));
      GENERAL_NAME* g = GENERAL_NAME_new();
      // set0 and push hand over ownership: v belongs to g and g to names, so the one
      // GENERAL_NAMES_free below releases them all. The certificate keeps its own encoded copy.
      GENERAL_NAME_set0_value(g, a.kind, v);
      sk_GENERAL_NAME_push(names, g);
    }
    X509_add1_ext_i2d(x, NID_subject_alt_name, names, 0, X509V3_ADD_DEFAULT);
    GENERAL_NAMES_free(names);
  }
  X509_sign(x, key, EVP_sha256());
  Wire der(static_cast<size_t>(i2d_X509(x, nullptr)));
  unsigned char* p = der.data();
  i2d_X509(x, &p);
  X509_free(x);
  return der;
}

// Clearing both pointers makes a second call harmless, since OpenSSL's free functions accept null.
// The DER bytes stay usable.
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

// With a sharedCtx the peer takes over that context's settings, certificate and session cache, and
// server is not used. This is how a second peer can resume a session the first one set up.
LibSslPeer::LibSslPeer(const Cert& server, void* sharedCtx) {
  SSL_CTX* ctx = AsCtx(sharedCtx);
  if (ctx == nullptr) {
    ctx = SSL_CTX_new(TLS_server_method());
    ownCtx_ = true;
    // Level 0 is needed for TLS 1.0 with its MD5 and SHA-1 signatures, and for the short RSA keys
    // some tests use.
    SSL_CTX_set_security_level(ctx, 0);
    SSL_CTX_set_min_proto_version(ctx, TLS1_VERSION);
    SSL_CTX_set_max_proto_version(ctx, TLS1_VERSION);
    SSL_CTX_set_cipher_list(ctx, "AES128-SHA:@SECLEVEL=0");
    // Without tickets, resumption can only go through the session id and the cache in this
    // context.
    SSL_CTX_set_options(ctx, SSL_OP_NO_TICKET);
    // The id context is the 7 bytes of the name. Sessions are resumed only under the same id
    // context, which peers sharing the SSL_CTX have in common.
    SSL_CTX_set_session_id_context(ctx, reinterpret_cast<const unsigned char*>("ssltest"), 7);
    SSL_CTX_use_certificate(ctx, X(&server));
    SSL_CTX_use_PrivateKey(ctx, Key(&server));
  }
  ctx_ = ctx;
  SSL* ssl = SSL_new(ctx);
  BIO* in = BIO_new(BIO_s_mem());
  BIO* out = BIO_new(BIO_s_mem());
  // The SSL object now owns both BIOs. in_ and out_ are only borrowed, and the destructor must not
  // free them.
  SSL_set_bio(ssl, in, out);
  SSL_set_accept_state(ssl);
  ssl_ = ssl;
  in_ = in;
  out_ = out;
}

LibSslPeer::~LibSslPeer() {
  SSL_free(AsSsl(ssl_));
  // Only the peer that created the context drops this reference. A borrowing peer's SSL object
  // holds its own, so the order in which the two are destroyed does not matter.
  if (ownCtx_) SSL_CTX_free(AsCtx(ctx_));
}

Wire LibSslPeer::Drain() {
  Wire b;
  unsigned char buf[4096];
  int n;
  while ((n = BIO_read(AsBio(out_), buf, sizeof buf)) > 0) b.insert(b.end(), buf, buf + n);
  return b;
}

// Passes the bytes to the server, moves the handshake on as far as they allow and returns what the
// server wants to send. Once the handshake is finished the bytes just wait in the BIO until Read
// or GotCloseNotify has libssl process them.
Wire LibSslPeer::Feed(const Wire& fromClient) {
  if (!fromClient.empty())
    BIO_write(AsBio(in_), fromClient.data(), static_cast<int>(fromClient.size()));
  if (!SSL_is_init_finished(AsSsl(ssl_))) SSL_do_handshake(AsSsl(ssl_));
  // Running out of input is the normal end of a step here, so whatever was queued is dropped
  // rather than left for a later OpenSSL call to report.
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

// SSL_free removes a session from the cache when its connection was not shut down. Setting these
// flags sends nothing but lets the session stay resumable after this peer is gone.
void LibSslPeer::MarkShutDown() {
  SSL_set_shutdown(AsSsl(ssl_), SSL_SENT_SHUTDOWN | SSL_RECEIVED_SHUTDOWN);
}

bool LibSslPeer::GotCloseNotify() {
  char buf[16];
  // The alert is only noticed when libssl reads the record. This read also takes up to 16 bytes of
  // pending application data, so call Read first when data may be waiting.
  SSL_read(AsSsl(ssl_), buf, sizeof buf);
  ERR_clear_error();
  return (SSL_get_shutdown(AsSsl(ssl_)) & SSL_RECEIVED_SHUTDOWN) != 0;
}

}  // namespace ssltest

// ---- The scratch server ------------------------------------------------------------------
#include <openssl/core_names.h>
#include <openssl/hmac.h>
#include <openssl/kdf.h>
#include <openssl/rand.h>

#include <cstring>
#include <initializer_list>

namespace ssltest {

namespace {

Wire Hash(const char* md, const Wire& in) {
  unsigned char out[EVP_MAX_MD_SIZE];
  unsigned int n = 0;
  EVP_Digest(in.data(), in.size(), out, &n, EVP_get_digestbyname(md), nullptr);
  return Wire(out, out + n);
}

Wire Cat(std::initializer_list<Wire> parts) {
  Wire w;
  for (const Wire& p : parts) w.insert(w.end(), p.begin(), p.end());
  return w;
}

Wire Fill(unsigned char v, size_t n) { return Wire(n, v); }
// The terminating zero is left out, as PRF labels and the SSL 3.0 sender names are hashed without
// it.
Wire Text(const char* s) { return Wire(s, s + strlen(s)); }

// P_hash of an empty secret, which libcrypto's TLS PRF refuses.
Wire PHashEmpty(const char* md, const Wire& labelSeed, size_t n) {
  const EVP_MD* h = EVP_get_digestbyname(md);
  // Gives HMAC a non-null key pointer to go with the key length of 0.
  unsigned char key = 0;
  unsigned char a[EVP_MAX_MD_SIZE];
  unsigned int aLen = 0;
  // a holds A(1), the HMAC of label and seed. Each round outputs HMAC(A(i) + labelSeed) and then
  // turns A(i) into A(i+1). For n = 16, MD5 needs one round and SHA-1's 20 bytes are cut to 16.
  HMAC(h, &key, 0, labelSeed.data(), labelSeed.size(), a, &aLen);
  Wire out;
  while (out.size() < n) {
    Wire in = Cat({Wire(a, a + aLen), labelSeed});
    unsigned char b[EVP_MAX_MD_SIZE];
    unsigned int bLen = 0;
    HMAC(h, &key, 0, in.data(), in.size(), b, &bLen);
    out.insert(out.end(), b, b + bLen);
    HMAC(h, &key, 0, a, aLen, a, &aLen);
  }
  out.resize(n);
  return out;
}

// The TLS 1.0 PRF: the XOR of an MD5 and a SHA-1 expansion, each keyed with half of the secret.
// Both halves of an empty secret are empty, so the first branch gives both expansions the same
// key. A failed derivation returns an empty Wire.
Wire Prf(const Wire& secret, const char* label, const Wire& seed, size_t n) {
  if (secret.empty()) {
    Wire ls = Cat({Text(label), seed});
    Wire md5 = PHashEmpty("MD5", ls, n);
    Wire sha = PHashEmpty("SHA1", ls, n);
    for (size_t i = 0; i < n; ++i) md5[i] ^= sha[i];
    return md5;
  }
  EVP_KDF* kdf = EVP_KDF_fetch(nullptr, "TLS1-PRF", nullptr);
  EVP_KDF_CTX* ctx = EVP_KDF_CTX_new(kdf);
  Wire ls = Cat({Text(label), seed});
  Wire sec = secret;
  OSSL_PARAM params[] = {
      OSSL_PARAM_construct_utf8_string(OSSL_KDF_PARAM_DIGEST, const_cast<char*>("MD5-SHA1"), 0),
      OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_SECRET, sec.data(), sec.size()),
      OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_SEED, ls.data(), ls.size()),
      OSSL_PARAM_construct_end()};
  Wire out(n);
  if (EVP_KDF_derive(ctx, out.data(), n, params) != 1) out.clear();
  EVP_KDF_CTX_free(ctx);
  EVP_KDF_free(kdf);
  return out;
}

// SSL 3.0's expansion: MD5(secret, SHA-1('A', secret, r1, r2)), 'BB', ...
Wire Ssl3Expand(const Wire& secret, const Wire& r1, const Wire& r2, size_t n) {
  // Each round adds 16 bytes, so a 48-byte master secret takes three, with the prefixes 'A', 'BB'
  // and 'CCC'. The order of r1 and r2 is the caller's concern: the master secret takes the
  // client's random first, the key block the server's.
  Wire out;
  for (int i = 1; out.size() < n; ++i) {
    Wire inner =
        Hash("SHA1", Cat({Fill(static_cast<unsigned char>('A' + i - 1), i), secret, r1, r2}));
    Wire block = Hash("MD5", Cat({secret, inner}));
    out.insert(out.end(), block.begin(), block.end());
  }
  out.resize(n);
  return out;
}

// One row per suite the scratch server can speak. For the exportable one, material is only the 5
// secret bytes cut from the key block; DeriveKeys stretches them to the real DES key.
struct SuiteInfo {
  unsigned id;
  const char* cipher;
  const char* mac;
  size_t material;  // key material
  size_t iv;        // 0: stream
  bool exportable;
};
const SuiteInfo kSuites[] = {
    {0x0004, "RC4", "MD5", 16, 0, false},           {0x0005, "RC4", "SHA1", 16, 0, false},
    {0x0008, "DES-CBC", "SHA1", 5, 8, true},        {0x0009, "DES-CBC", "SHA1", 8, 8, false},
    {0x000A, "DES-EDE3-CBC", "SHA1", 24, 8, false}, {0x002F, "AES-128-CBC", "SHA1", 16, 16, false}};

// The state of one direction. The cipher context lives across records, so CBC chaining and the RC4
// stream continue from one record to the next. For the write side a null ctx means that records
// still go out in plaintext.
struct Direction {
  EVP_CIPHER_CTX* ctx = nullptr;
  Wire macSecret;
  uint64_t seq = 0;
  Wire pendingKey;  // the write side starts at the server's change cipher spec
  Wire pendingIv;
};

}  // namespace

struct ScratchPeer::Impl {
  // Borrowed: the Cert must outlive the peer, because its DER and key are used when the handshake
  // messages arrive.
  const Cert* cert;
  unsigned version;
  SuiteInfo suite{};
  EVP_PKEY* temp = nullptr;
  // transcript collects the handshake messages of both sides with their 4-byte headers but without
  // record headers, just as the Finished hashes need them.
  Wire cr, sr, master, transcript, inbox, app;
  Direction rd, wr;  // client to server, server to client
  bool clientCcs = false;
  int state = 0;  // 0 hello, 1 key exchange, 2 finished, 3 data

  size_t MacLen() const { return std::string(suite.mac) == "MD5" ? 16 : 20; }

  // Computes the MAC over the plaintext and its length, using the current sequence number as 8
  // big-endian bytes. It does not advance the number; Record and NextRecord do that once per
  // protected record.
  Wire Mac(Direction& d, unsigned char type, const Wire& data) {
    Wire seq(8);
    for (int i = 0; i < 8; ++i) seq[i] = static_cast<unsigned char>(d.seq >> (56 - 8 * i));
    Wire len = {static_cast<unsigned char>(data.size() >> 8),
                static_cast<unsigned char>(data.size())};
    Wire ver = {static_cast<unsigned char>(version >> 8), static_cast<unsigned char>(version)};
    // SSL 3.0 uses two nested hashes with 48 pad bytes for MD5 or 40 for SHA-1, and leaves the
    // version out. TLS 1.0 uses HMAC and includes the version.
    if (version == 0x0300) {
      size_t pad = MacLen() == 16 ? 48 : 40;
      Wire inner = Hash(suite.mac, Cat({d.macSecret, Fill(0x36, pad), seq, Wire{type}, len, data}));
      return Hash(suite.mac, Cat({d.macSecret, Fill(0x5C, pad), inner}));
    }
    Wire in = Cat({seq, Wire{type}, ver, len, data});
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    HMAC(EVP_get_digestbyname(suite.mac), d.macSecret.data(), static_cast<int>(d.macSecret.size()),
         in.data(), in.size(), out, &n);
    return Wire(out, out + n);
  }

  // Wraps the body in a single record without splitting it. Once wr.ctx is set, the order is MAC,
  // padding, encryption, and NextRecord undoes the same layout for the client's records.
  Wire Record(unsigned char type, const Wire& body) {
    Wire b = body;
    if (wr.ctx != nullptr) {
      Wire mac = Mac(wr, type, body);
      b.insert(b.end(), mac.begin(), mac.end());
      if (suite.iv != 0) {
        // The padding is p bytes plus the length byte, all of value p. A TLS Finished of 16 bytes
        // with a 20-byte MAC makes 36; 37 % 16 is 5, so p is 11 and 12 bytes bring it to 48. If
        // the data and the length byte already fill a block, p becomes 0 and one byte is added.
        size_t p = suite.iv - (b.size() + 1) % suite.iv;
        if (p == suite.iv) p = 0;
        b.insert(b.end(), p + 1, static_cast<unsigned char>(p));
      }
      int n = 0;
      EVP_CipherUpdate(wr.ctx, b.data(), &n, b.data(), static_cast<int>(b.size()));
      ++wr.seq;
    }
    Wire r = {type, static_cast<unsigned char>(version >> 8), static_cast<unsigned char>(version),
              static_cast<unsigned char>(b.size() >> 8), static_cast<unsigned char>(b.size())};
    r.insert(r.end(), b.begin(), b.end());
    return r;
  }

  // Takes one complete record off the inbox; false when none is whole.
  bool NextRecord(unsigned char* type, Wire* body, std::string* why) {
    // An incomplete record stays in the inbox for the next Feed. A record that is whole but bad is
    // still removed and returns true with *why set, so the caller must look at both.
    if (inbox.size() < 5) return false;
    size_t n = (inbox[3] << 8) | inbox[4];
    if (inbox.size() < 5 + n) return false;
    *type = inbox[0];
    unsigned ver = (inbox[1] << 8) | inbox[2];
    Wire b(inbox.begin() + 5, inbox.begin() + 5 + n);
    inbox.erase(inbox.begin(), inbox.begin() + 5 + n);
    if (ver != version) *why = "record version";
    // Decryption starts with the client's change cipher spec, not when the keys are derived,
    // because that record itself still arrives in plaintext.
    if (clientCcs && *type != 20) {
      int out = 0;
      EVP_CipherUpdate(rd.ctx, b.data(), &out, b.data(), static_cast<int>(b.size()));
      size_t pad = 0;
      if (suite.iv != 0) {
        if (b.empty() || b.size() % suite.iv != 0) {
          *why = "block length";
          return true;
        }
        // The last byte is the padding length without itself: 11 means 12 bytes to drop. In a
        // 48-byte record with a 20-byte MAC that leaves 16 bytes of plaintext.
        pad = b.back() + 1u;
      }
      // Keeps the iterator arithmetic below from running in front of the buffer.
      if (b.size() < MacLen() + pad) {
        *why = "short record";
        return true;
      }
      Wire plain(b.begin(), b.end() - MacLen() - pad);
      Wire mac(b.end() - MacLen() - pad, b.end() - pad);
      if (Mac(rd, *type, plain) != mac) *why = "record MAC";
      ++rd.seq;
      b = plain;
    }
    *body = b;
    return true;
  }

  EVP_CIPHER_CTX* Cipher(const Wire& key, const Wire& iv, bool enc) {
    // RC4 and DES-CBC belong to OpenSSL 3's legacy provider, which has to be loaded for this fetch
    // to find them.
    EVP_CIPHER* c = EVP_CIPHER_fetch(nullptr, suite.cipher, nullptr);
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    EVP_CipherInit_ex2(ctx, c, key.data(), iv.empty() ? nullptr : iv.data(), enc ? 1 : 0, nullptr);
    // The record code does its own padding. With OpenSSL's switched on, decryption would hold back
    // the last block until a final call that is never made here.
    EVP_CIPHER_CTX_set_padding(ctx, 0);
    EVP_CIPHER_free(c);
    return ctx;
  }

  void DeriveKeys() {
    size_t mac = MacLen();
    // The block is cut in a fixed order: client and server MAC secrets, then both keys, then both
    // IVs. AES-128 with SHA-1 needs 2 * (20 + 16 + 16) = 104 bytes, with the pieces at 0, 20, 40,
    // 56, 72 and 88.
    size_t total = 2 * (mac + suite.material + suite.iv);
    Wire block = version == 0x0300 ? Ssl3Expand(master, sr, cr, total)
                                   : Prf(master, "key expansion", Cat({sr, cr}), total);
    auto at = [&](size_t off, size_t n) {
      return Wire(block.begin() + off, block.begin() + off + n);
    };
    Wire cmac = at(0, mac), smac = at(mac, mac);
    Wire ckey = at(2 * mac, suite.material), skey = at(2 * mac + suite.material, suite.material);
    Wire civ = at(2 * (mac + suite.material), suite.iv);
    Wire siv = at(2 * (mac + suite.material) + suite.iv, suite.iv);
    // Export suites use the 5-byte keys only as input for the final ones, and replace the IVs from
    // the block with values made from the two public randoms alone.
    if (suite.exportable) {
      if (version == 0x0300) {
        // SSL 3.0 swaps the randoms between the two directions. The digest has 16 bytes, of which
        // DES reads the first 8 as its key.
        ckey = Hash("MD5", Cat({ckey, cr, sr}));
        skey = Hash("MD5", Cat({skey, sr, cr}));
        Wire s = Hash("MD5", Cat({sr, cr}));
        siv = Wire(s.begin(), s.begin() + 8);
        Wire c = Hash("MD5", Cat({cr, sr}));
        civ = Wire(c.begin(), c.begin() + 8);
      } else {
        // TLS 1.0 keeps the randoms in the same order for both keys and tells the directions apart
        // by label.
        ckey = Prf(ckey, "client write key", Cat({cr, sr}), 8);
        skey = Prf(skey, "server write key", Cat({cr, sr}), 8);
        // The IV block has an empty secret by definition, which is the case that takes Prf through
        // PHashEmpty.
        Wire ivs = Prf(Wire(), "IV block", Cat({cr, sr}), 16);
        civ = Wire(ivs.begin(), ivs.begin() + 8);
        siv = Wire(ivs.begin() + 8, ivs.end());
      }
    }
    rd.macSecret = cmac;
    wr.macSecret = smac;
    rd.ctx = Cipher(ckey, civ, false);
    // The write key is only stored: a non-null wr.ctx would make Record encrypt the server's
    // change cipher spec, which must go out in plaintext.
    wr.pendingKey = skey;
    wr.pendingIv = siv;
  }

  // Covers the transcript as it stands at the call, so the moment matters: the client's value is
  // computed before its Finished is appended, the server's after. The result is 36 bytes for SSL
  // 3.0 and 12 for TLS 1.0.
  Wire Finished(bool client) {
    if (version == 0x0300) {
      Wire sender = Text(client ? "CLNT" : "SRVR");
      Wire md5 = Hash("MD5", Cat({master, Fill(0x5C, 48),
                                  Hash("MD5", Cat({transcript, sender, master, Fill(0x36, 48)}))}));
      Wire sha =
          Hash("SHA1", Cat({master, Fill(0x5C, 40),
                            Hash("SHA1", Cat({transcript, sender, master, Fill(0x36, 40)}))}));
      return Cat({md5, sha});
    }
    return Prf(master, client ? "client finished" : "server finished",
               Cat({Hash("MD5", transcript), Hash("SHA1", transcript)}), 12);
  }
};

ScratchPeer::ScratchPeer(const Cert& server, unsigned version, unsigned suite, int tempKeyBits)
    : p_(new Impl()) {
  p_->cert = &server;
  p_->version = version;
  // The id has to be one of kSuites, because MacLen and Cipher use the cipher and MAC names
  // without a check.
  for (const SuiteInfo& s : kSuites)
    if (s.id == suite) p_->suite = s;
  // A temporary key makes the server send a ServerKeyExchange, and the client's premaster secret
  // is then decrypted with it instead of the certificate's key. Zero bits means no such message.
  if (tempKeyBits != 0) p_->temp = EVP_RSA_gen(static_cast<unsigned>(tempKeyBits));
}

ScratchPeer::~ScratchPeer() {
  EVP_CIPHER_CTX_free(p_->rd.ctx);
  EVP_CIPHER_CTX_free(p_->wr.ctx);
  EVP_PKEY_free(p_->temp);
  delete p_;
}

namespace {

// The header is the type and a 24-bit big-endian length of the body alone.
Wire Handshake(unsigned char type, const Wire& body) {
  Wire m = {type, static_cast<unsigned char>(body.size() >> 16),
            static_cast<unsigned char>(body.size() >> 8), static_cast<unsigned char>(body.size())};
  m.insert(m.end(), body.begin(), body.end());
  return m;
}

Wire Be16(size_t v) { return {static_cast<unsigned char>(v >> 8), static_cast<unsigned char>(v)}; }
Wire Be24(size_t v) {
  return {static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 8),
          static_cast<unsigned char>(v)};
}

// Gives the shortest big-endian form, without leading zero bytes, so the length written before it
// must come from BN_num_bytes too.
Wire Bn(const BIGNUM* bn) {
  Wire w(BN_num_bytes(bn));
  BN_bn2bin(bn, w.data());
  return w;
}

}  // namespace

Wire ScratchPeer::Feed(const Wire& fromClient) {
  Impl& s = *p_;
  s.inbox.insert(s.inbox.end(), fromClient.begin(), fromClient.end());
  Wire out;
  unsigned char type = 0;
  Wire body;
  // The first failure recorded in why_ ends the reading for good: later calls only add to the
  // inbox. A failed check inside a branch does not leave it at once; the loop stops at this test.
  while (why_.empty() && s.NextRecord(&type, &body, &why_)) {
    if (!why_.empty()) break;
    if (type == 20) {
      if (body != Wire{1}) why_ = "change cipher spec";
      s.clientCcs = true;
      // Record numbering starts again at 0 under the new keys, so the client's Finished is checked
      // with sequence number 0.
      s.rd.seq = 0;
      continue;
    }
    if (type == 23) {
      s.app.insert(s.app.end(), body.begin(), body.end());
      continue;
    }
    if (type == 21) continue;
    if (type != 22 || body.size() < 4) {
      why_ = "record type";
      break;
    }
    unsigned char ht = body[0];
    // The record body is taken as exactly one handshake message. The transcript gets it with its
    // 4-byte header, while b is the body that gets parsed.
    Wire msg = body;
    Wire b(body.begin() + 4, body.end());
    if (ht == 1 && s.state == 0) {
      // ClientHello: version, random, session id, suites, compression.
      if (static_cast<unsigned>((b[0] << 8) | b[1]) != s.version) why_ = "hello version";
      s.cr.assign(b.begin() + 2, b.begin() + 34);
      // The session id length is at 34, after 2 bytes of version and 32 of random. With a 32-byte
      // id, pos is 67 and the suites start at 69; without one, pos is 35.
      size_t pos = 34 + 1 + b[34];
      size_t n = (b[pos] << 8) | b[pos + 1];
      bool offered = false;
      for (size_t i = 0; i < n; i += 2)
        offered |= static_cast<unsigned>((b[pos + 2 + i] << 8) | b[pos + 3 + i]) == s.suite.id;
      if (!offered) why_ = "suite not offered";
      s.transcript = Cat({s.transcript, msg});
      s.sr.resize(32);
      RAND_bytes(s.sr.data(), 32);
      sid_.resize(32);
      // Every ClientHello is answered with a new id whatever id it offers, so this peer always
      // runs a full handshake.
      RAND_bytes(sid_.data(), 32);
      Wire hello =
          Handshake(2, Cat({Be16(s.version), s.sr, Wire{32}, sid_, Be16(s.suite.id), Wire{0}}));
      // Two nested lengths: the list, then the certificate in it. A 700-byte certificate is
      // announced as 703 and then 700.
      Wire certs =
          Handshake(11, Cat({Be24(s.cert->der.size() + 3), Be24(s.cert->der.size()), s.cert->der}));
      Wire flight = Cat({hello, certs});
      if (s.temp != nullptr) {
        // The pointers start as null so that OpenSSL allocates the numbers, which are then ours to
        // free.
        BIGNUM* n = nullptr;
        BIGNUM* e = nullptr;
        EVP_PKEY_get_bn_param(s.temp, "n", &n);
        EVP_PKEY_get_bn_param(s.temp, "e", &e);
        Wire params = Cat({Be16(BN_num_bytes(n)), Bn(n), Be16(BN_num_bytes(e)), Bn(e)});
        BN_free(n);
        BN_free(e);
        Wire digest =
            Cat({Hash("MD5", Cat({s.cr, s.sr, params})), Hash("SHA1", Cat({s.cr, s.sr, params}))});
        // A raw PKCS #1 signature of the 36 digest bytes.
        EVP_PKEY_CTX* sctx = EVP_PKEY_CTX_new(static_cast<EVP_PKEY*>(s.cert->key), nullptr);
        EVP_PKEY_sign_init(sctx);
        EVP_PKEY_CTX_set_rsa_padding(sctx, RSA_PKCS1_PADDING);
        // Goes in as the buffer's capacity and comes back as the signature's length. A failed
        // signing sends an empty signature.
        size_t sn = 1024;
        Wire sig(sn);
        if (EVP_PKEY_sign(sctx, sig.data(), &sn, digest.data(), digest.size()) != 1) sn = 0;
        sig.resize(sn);
        EVP_PKEY_CTX_free(sctx);
        flight = Cat({flight, Handshake(12, Cat({params, Be16(sig.size()), sig}))});
      }
      flight = Cat({flight, Handshake(14, Wire())});
      s.transcript = Cat({s.transcript, flight});
      // The whole flight travels in one plaintext record, so the client has to separate several
      // messages from a single record. The transcript takes the same bytes without the record
      // header.
      out = Cat({out, s.Record(22, flight)});
      s.state = 1;
    } else if (ht == 16 && s.state == 1) {
      s.transcript = Cat({s.transcript, msg});
      // SSL 3.0 sends the encrypted premaster secret bare, TLS 1.0 puts a 2-byte length in front
      // of it.
      Wire enc = s.version == 0x0300 ? b : Wire(b.begin() + 2, b.end());
      if (s.version != 0x0300 && static_cast<size_t>((b[0] << 8) | b[1]) != enc.size())
        why_ = "key exchange length";
      EVP_PKEY* key = s.temp != nullptr ? s.temp : static_cast<EVP_PKEY*>(s.cert->key);
      EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new(key, nullptr);
      EVP_PKEY_decrypt_init(ctx);
      EVP_PKEY_CTX_set_rsa_padding(ctx, RSA_PKCS1_PADDING);
      size_t n = 512;
      Wire pre(n);
      if (EVP_PKEY_decrypt(ctx, pre.data(), &n, enc.data(), enc.size()) != 1 || n != 48)
        why_ = "premaster";
      EVP_PKEY_CTX_free(ctx);
      pre.resize(n);
      // The premaster secret begins with the version from the ClientHello, which has already been
      // compared with s.version.
      if (n == 48 && static_cast<unsigned>((pre[0] << 8) | pre[1]) != s.version)
        why_ = "premaster version";
      s.master = s.version == 0x0300 ? Ssl3Expand(pre, s.cr, s.sr, 48)
                                     : Prf(pre, "master secret", Cat({s.cr, s.sr}), 48);
      // Must happen before the next record is read: after the client's change cipher spec,
      // NextRecord decrypts with the context made here.
      s.DeriveKeys();
      s.state = 2;
    } else if (ht == 20 && s.state == 2 && s.clientCcs) {
      if (b != s.Finished(true)) why_ = "client finished";
      s.transcript = Cat({s.transcript, msg});
      // The order is fixed: this record leaves in plaintext while wr.ctx is still null, then the
      // cipher is switched on, and the server's Finished is the first encrypted record, with
      // sequence number 0.
      out = Cat({out, s.Record(20, Wire{1})});
      s.wr.ctx = s.Cipher(s.wr.pendingKey, s.wr.pendingIv, true);
      s.wr.seq = 0;
      out = Cat({out, s.Record(22, Handshake(20, s.Finished(false)))});
      s.state = 3;
      done_ = true;
    } else {
      why_ = "unexpected handshake message " + std::to_string(ht);
    }
  }
  return out;
}

// Hands over everything collected since the last call and empties the buffer, so record boundaries
// are not visible to the test.
std::string ScratchPeer::Read() {
  std::string text(p_->app.begin(), p_->app.end());
  p_->app.clear();
  return text;
}

// The record is encrypted only once Feed has answered the client's Finished, so the handshake has
// to be complete first.
Wire ScratchPeer::Write(const std::string& text) { return p_->Record(23, Text(text.c_str())); }

}  // namespace ssltest
