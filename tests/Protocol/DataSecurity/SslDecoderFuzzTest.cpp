// The SSL client's decoders fed truncated and altered input, each in a heap
// block of exactly the input's size (AddressSanitizer catches a read past
// it): server handshake messages, key-exchange parameters, private keys and
// records; the record layer's limits and refusals as a table; and the
// handshake messages one at a time: the session id the ClientHello offers
// and what the ServerHello makes of it, the ServerHello's version, suite and
// end, the CertificateRequest answered by the user's certificate id, the
// server's Finished compared with the verify data, and the decoder loop's
// order of checks over a record.
#include <cstring>
#include <functional>
#include <initializer_list>
#include <memory>

#include "MemMgr.h"
#include "SslTestEnv.h"

using namespace ssltest;

namespace {

// Two bytes, high byte first, as the protocol writes its lengths: 0x4801 becomes 48 01. Bits above
// the sixteenth are dropped.
Wire Be16(size_t v) { return {static_cast<UINT8>(v >> 8), static_cast<UINT8>(v)}; }
// The three-byte form, which the Certificate message uses for its list and for each certificate in
// it.
Wire Be24(size_t v) {
  return {static_cast<UINT8>(v >> 16), static_cast<UINT8>(v >> 8), static_cast<UINT8>(v)};
}
// Appends the parts in order, so a message can be written field by field, length prefixes
// included.
Wire Join(std::initializer_list<Wire> parts) {
  Wire w;
  for (const Wire& p : parts) w.insert(w.end(), p.begin(), p.end());
  return w;
}

// Runs decode over every truncation of input and over input with each byte
// inverted; a truncation must never pass.
void Torture(const Wire& input, const std::function<SSLResult(UINT8*, UINT32)>& decode) {
  // The cuts run from no byte at all to one byte short. Each gets a block of its own size, so a
  // decoder trusting an inner length field reads off the end of the block. The empty cut still
  // needs a valid pointer and gets one byte, but is passed with length 0.
  for (size_t n = 0; n < input.size(); ++n) {
    std::unique_ptr<UINT8[]> b(new UINT8[n == 0 ? 1 : n]);
    memcpy(b.get(), input.data(), n);
    EXPECT_NE(decode(b.get(), static_cast<UINT32>(n)), SSL_ERROR_NO_ERROR) << "cut to " << n;
  }
  for (size_t i = 0; i < input.size(); ++i) {
    std::unique_ptr<UINT8[]> b(new UINT8[input.size()]);
    memcpy(b.get(), input.data(), input.size());
    // The result is ignored on purpose: an inverted byte may still make a valid message, for
    // example inside the random value. This pass looks only for bad memory accesses.
    b[i] ^= 0xFF;
    decode(b.get(), static_cast<UINT32>(input.size()));
  }
  // The untouched input has to decode, which shows that the cuts above failed for being cut. It
  // comes last, so callers can check what a good message leaves behind in the connection.
  std::unique_ptr<UINT8[]> b(new UINT8[input.size()]);
  memcpy(b.get(), input.data(), input.size());
  EXPECT_EQ(decode(b.get(), static_cast<UINT32>(input.size())), SSL_ERROR_NO_ERROR);
}

// Members are initialised in the order of their declaration, so ca must stay before user, which is
// made from it. The destructor frees them in the opposite order.
struct FuzzCerts {
  Cert ca = MakeCert("Fuzz Root", 1024, nullptr);
  Cert user = MakeCert("user", 1024, &ca);
  ~FuzzCerts() {
    FreeCert(&user);
    FreeCert(&ca);
  }
};

TEST(SslDecoderFuzz, ServerMessagesSurviveEveryCutAndAlteration) {
  FuzzCerts certs;
  RunSsl([&] {
    CmHostAddTrustedRoot(certs.ca.der.data(), static_cast<UINT32>(certs.ca.der.size()));
    // The user's certificate is stored under id 7, the same id that is handed to Connect below;
    // the CertificateRequest at the end depends on that match.
    CmHostAddUserCert(7, certs.user.der.data(), static_cast<UINT32>(certs.user.der.size()),
                      certs.user.keyDer.data(), static_cast<UINT32>(certs.user.keyDer.size()));
    RegisterClient(0, 1);
    SSLConnectionState* c = Connect(VER_TLSv1, 0xFFFF, 7);
    TASK_ASSERT(ASSERT_NE(c, nullptr));
    // Version, 32 random bytes, a session id of 4 bytes behind its length byte, the suite and the
    // null compression: 2 + 32 + 5 + 2 + 1 = 42 bytes.
    Wire hello = Join({Be16(0x0301), Wire(32, 0x11), Wire{4, 1, 2, 3, 4}, Be16(0x002F), Wire{0}});
    Torture(hello, [&](UINT8* p, UINT32 n) {
      // Puts the connection back to the same step before each run, so that no run depends on how
      // far the one before got.
      c->connectionState = SSL_STATE_INITIAL;
      return SslDecodeServerHello(p, &n, c);
    });
    // The list length counts the certificate's own three length bytes too: a certificate of 600
    // bytes gives 603, then 600.
    Wire cert = Join({Be24(certs.ca.der.size() + 3), Be24(certs.ca.der.size()), certs.ca.der});
    Torture(cert, [&](UINT8* p, UINT32 n) { return SslDecodeServerCert(p, &n, c); });
    // A CertificateRequest for rsa_sign with one authority name of 3 bytes.
    Wire request = Join({Wire{1, 1}, Be16(5), Be16(3), Wire{'a', 'b', 'c'}});
    // In the request, the 5 covers the name's two length bytes and its 3 characters.
    Torture(request, [&](UINT8* p, UINT32 n) { return SslDecodeCertReq(p, &n, c); });
    // The last run was the unaltered request, so these are its results: signing type 1 is taken
    // and the certificate stored under id 7 is selected.
    EXPECT_EQ(c->clntAuthMethod, 1);
    EXPECT_NE(c->pSession->pSelfCert, nullptr);
  });
}

// A ServerHello may only pick what the ClientHello offered: the one suite a
// connection asked for, and the null compression method.
TEST(SslDecoderFuzz, ServerHelloOutsideTheOfferIsRefused) {
  RunSsl([&] {
    RegisterClient(0, 1);
    struct Case {
      const char* name;
      // The one suite the connection asks for; 0xFFFF names none and leaves the offer to the
      // settings.
      UINT16 asked;
      UINT16 chosen;
      UINT8 compression;
      // The refusals differ. A suite other than the single one asked for, or an unoffered
      // compression, is an illegal parameter. With 0xFFFF, a suite that the settings or the table
      // leave out is a handshake failure.
      SSLResult expected;
    };
    const Case cases[] = {
        {"the suite asked for", 0x002F, 0x002F, 0, SSL_ERROR_NO_ERROR},
        {"another suite than asked", 0x002F, 0x0004, 0, SSL_ERROR_ILLEGAL_PARAMETER},
        {"a compression not offered", 0xFFFF, 0x002F, 1, SSL_ERROR_ILLEGAL_PARAMETER},
        {"RC4, which the settings leave out", 0xFFFF, 0x0005, 0, SSL_ERROR_HANDSHAKE_FAILURE},
        {"the export suite", 0xFFFF, 0x0008, 0, SSL_ERROR_HANDSHAKE_FAILURE},
        {"single DES", 0xFFFF, 0x0009, 0, SSL_ERROR_HANDSHAKE_FAILURE},
    };
    for (const Case& k : cases) {
      SCOPED_TRACE(k.name);
      SSLConnectionState* c = Connect(VER_TLSv1, k.asked);
      TASK_ASSERT(ASSERT_NE(c, nullptr));
      Wire hello = Join(
          {Be16(0x0301), Wire(32, 0x11), Wire{4, 1, 2, 3, 4}, Be16(k.chosen), Wire{k.compression}});
      UINT32 n = static_cast<UINT32>(hello.size());
      // Connect has already moved the connection on, so the step is set by hand before the message
      // is handed to the decoder directly.
      c->connectionState = SSL_STATE_INITIAL;
      EXPECT_EQ(SslDecodeServerHello(hello.data(), &n, c), k.expected);
    }
  });
}

TEST(SslDecoderFuzz, KeyParametersAndPrivateKeysSurviveEveryCutAndAlteration) {
  FuzzCerts certs;
  RunSsl([&] {
    // Modulus and exponent, each behind a two-byte length: 2 + 3 + 2 + 1 = 8 bytes. The values
    // only need the right shape, as nothing is encrypted with them.
    Wire rsa = Join({Be16(3), Wire{0xC1, 0x02, 0x03}, Be16(1), Wire{0x03}});
    // Prime, generator and the server's public value, again with two-byte lengths: 4 + 3 + 3 = 10
    // bytes.
    Wire dh = Join({Be16(2), Wire{0x00, 0x17}, Be16(1), Wire{0x05}, Be16(1), Wire{0x09}});
    // Curve type 3 means a named curve, followed here by one byte for its number, 23. The point is
    // 65 bytes long: the marker 4 for the uncompressed form and 64 bytes of coordinates.
    Wire ec = Join({Wire{3, 23}, Wire{65, 4}, Wire(64, 0x22)});
    struct Case {
      const char* name;
      Wire bytes;
      UINT16 type;
    };
    const Case cases[] = {
        {"rsa", rsa, SSL_RSA_KEY_TYPE}, {"dh", dh, SSL_DH_KEY_TYPE}, {"ec", ec, SSL_ECDH_KEY_TYPE}};
    for (const Case& k : cases) {
      SCOPED_TRACE(k.name);
      Torture(k.bytes, [&](UINT8* p, UINT32 n) {
        SSLPublicKey* key = nullptr;
        SSLResult r = SslDecodePuKeyFromBytes(&key, p, n, k.type);
        // Decoding consumes the parameters only; a decoded key fills them.
        if (r == SSL_ERROR_NO_ERROR && key->uBytesLen != n) r = SSL_ERROR_ILLEGAL_PARAMETER;
        // Runs after failed decodes too, where key may still be null, so that the many runs of
        // Torture don't pile up keys.
        SslFreePublicKey(&key);
        return r;
      });
    }
    // The outer DER length goes on announcing the whole key after a cut, which is how a shortened
    // key can be told from a complete one.
    Torture(certs.user.keyDer, [&](UINT8* p, UINT32 n) {
      SSLPrivateKey* key = nullptr;
      SSLResult r = SslExtractPrKey(&key, p, n, SSL_RSA_KEY_TYPE);
      SslFreePrivateKey(&key);
      return r;
    });
  });
}

// Key and signature types of an own certificate come from the numbers of
// its algorithm identifiers; numbers of no type pass unchanged.
TEST(SslDecoderFuzz, KeyAndSignatureTypesOfACertificate) {
  // One identifier serves as both the key's and the signature's algorithm, so each row tests both
  // functions. Number 6 is an RSA key type but no signature type and comes back as 6 from the
  // second; 7 is the reverse; 64 is neither.
  const struct {
    int nid;
    UINT16 keyType;
    UINT16 signType;
  } cases[] = {
      {6, SSL_RSA_KEY_TYPE, 6},
      {116, SSL_DSS_KEY_TYPE, 116},
      {28, SSL_DH_KEY_TYPE, 28},
      {181, SSL_ECDH_KEY_TYPE, 181},
      {7, 7, SSL_RSA_SIGN_TYPE},
      {8, 8, SSL_RSA_SIGN_TYPE},
      {42, 42, SSL_RSA_SIGN_TYPE},
      {65, 65, SSL_RSA_SIGN_TYPE},
      {66, 66, SSL_DSS_SIGN_TYPE},
      {70, 70, SSL_DSS_SIGN_TYPE},
      {113, 113, SSL_DSS_SIGN_TYPE},
      {182, 182, SSL_ECDSA_SIGN_TYPE},
      {64, 64, 64},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.nid);
    // The certificate is put together from locals that point at each other, with the other fields
    // zero. Nothing in it is on the heap, so nothing is freed, and the locals must outlive both
    // calls.
    ASN1ObjectIdentifier oid{};
    oid.nNid = k.nid;
    X509AlgorithmIdentifier algo{&oid, nullptr};
    X509SubjectPublicKeyInfo keyInfo{&algo, nullptr};
    X509TBSCertificate tbs{};
    tbs.pSubjectPuKeyInfo = &keyInfo;
    X509Cert x509{&tbs, &algo, nullptr};
    SSLCertificate cert{};
    cert.certFormat = SSL_CERT_FORMAT_X509;
    cert.u.pX509 = &x509;
    EXPECT_EQ(SslGetKeyType(&cert), k.keyType);
    EXPECT_EQ(SslGetSignType(&cert), k.signType);
  }
}

TEST(SslDecoderFuzz, KeyDecodingRefusalsOfTheEdges) {
  RunSsl([&] {
    struct Case {
      const char* name;
      Wire bytes;
      UINT16 type;
      // Chooses the decoder: SslExtractPrKey for a private key, SslDecodePuKeyFromBytes for
      // key-exchange parameters.
      bool privateKey;
      SSLResult expected;
    };
    const Case cases[] = {
        // Lengths that add up to one byte more than the message.
        {"rsa one over", Join({Be16(3), Wire{1, 2, 3}, Be16(2), Wire{3}}), SSL_RSA_KEY_TYPE, false,
         SSL_ERROR_ILLEGAL_PARAMETER},
        {"dh without Y", Join({Be16(1), Wire{23}, Be16(1), Wire{5}}), SSL_DH_KEY_TYPE, false,
         SSL_ERROR_ILLEGAL_PARAMETER},
        {"ec explicit curve", Wire{1, 23, 1, 4}, SSL_ECDH_KEY_TYPE, false,
         SSL_ERROR_ILLEGAL_PARAMETER},
        {"ec unknown curve", Wire{3, 99, 1, 4}, SSL_ECDH_KEY_TYPE, false, SSL_ERROR_INTERNAL_ERROR},
        {"dss", Wire{0, 1, 1}, SSL_DSS_KEY_TYPE, false, SSL_ERROR_HANDSHAKE_FAILURE},
        // A DH private key whose length byte says 20 in 22 bytes.
        {"dh private", Join({Wire{20}, Wire(21, 7)}), SSL_DH_KEY_TYPE, true,
         SSL_ERROR_INTERNAL_ERROR},
        {"rsa private not a sequence", Wire{0x02, 0x01, 0x00}, SSL_RSA_KEY_TYPE, true, 206},
    };
    for (const Case& k : cases) {
      SCOPED_TRACE(k.name);
      // The exact block matters most for the near misses. "rsa one over" has 8 bytes while its
      // lengths add up to 2 + 3 + 2 + 2 = 9, so a limit that is off by one would read the ninth.
      std::unique_ptr<UINT8[]> b(new UINT8[k.bytes.size()]);
      memcpy(b.get(), k.bytes.data(), k.bytes.size());
      UINT32 n = static_cast<UINT32>(k.bytes.size());
      if (k.privateKey) {
        SSLPrivateKey* key = nullptr;
        EXPECT_EQ(SslExtractPrKey(&key, b.get(), n, k.type), k.expected);
        // A refused key leaves the pointer null, so there is nothing for the caller to free.
        EXPECT_EQ(key, nullptr);
      } else {
        SSLPublicKey* key = nullptr;
        EXPECT_EQ(SslDecodePuKeyFromBytes(&key, b.get(), n, k.type), k.expected);
        EXPECT_EQ(key, nullptr);
      }
    }
  });
}

TEST(SslDecoderFuzz, RecordLayerLimitsAndRefusals) {
  RunSsl([&] {
    RegisterClient(0, 1);
    struct Case {
      const char* name;
      UINT16 version;
      UINT16 state;
      // Starts with the five-byte record header: type, two version bytes and a two-byte length.
      Wire record;
      SSLResult expected;
      // What the length argument holds on return. A record that was taken counts 5 + body, even if
      // its content is then refused: 5 + 3 = 8 for the long alert. It is 0 when the record is
      // turned away unread or the rest has still to arrive.
      UINT32 consumed;
    };
    // A bare header announcing 0x4800 = 18,432 bytes, the largest length accepted. With no body
    // there the decoder reports no error and consumes nothing; one byte more in the length field
    // is an overflow at once.
    Wire big = Join({Wire{22, 3, 1}, Be16(0x4800)});
    const Case cases[] = {
        {"18,433 bytes announced", VER_TLSv1, 0x1402, Join({Wire{22, 3, 1}, Be16(0x4801)}),
         SSL_ERROR_RECORD_OVERFLOW, 0},
        {"18,432 bytes announced waits", VER_TLSv1, 0x1402, big, SSL_ERROR_NO_ERROR, 0},
        {"type 24 under TLS is skipped", VER_TLSv1, 0x1402, Wire{24, 3, 1, 0, 1, 0},
         SSL_ERROR_NO_ERROR, 6},
        {"type 24 under SSL 3.0", VER_SSLv3, 0x1402, Wire{24, 3, 0, 0, 1, 0},
         SSL_ERROR_UNEXPECTED_MESSAGE, 0},
        {"hello request dropped", VER_TLSv1, 0x1402, Wire{22, 3, 1, 0, 4, 0, 0, 0, 0},
         SSL_ERROR_NO_ERROR, 9},
        {"record version differs", VER_TLSv1, 0x1402, Wire{22, 3, 0, 0, 4, 2, 0, 0, 0},
         SSL_ERROR_PROTOCOL_VERSION, 0},
        {"change cipher spec of value 2", VER_TLSv1, 0x120C, Wire{20, 3, 1, 0, 1, 2},
         SSL_ERROR_DECODE_ERROR, 6},
        {"application data while handshaking", VER_TLSv1, 0x1402, Wire{23, 3, 1, 0, 1, 'x'},
         SSL_ERROR_UNEXPECTED_MESSAGE, 0},
        {"warning close notify", VER_TLSv1, 0x1402, Wire{21, 3, 1, 0, 2, 1, 0},
         SSL_ERROR_CLOSE_NOTIFY, 7},
        {"alert of 3 bytes", VER_TLSv1, 0x1402, Wire{21, 3, 1, 0, 3, 1, 0, 0},
         SSL_ERROR_DECODE_ERROR, 8},
    };
    for (const Case& k : cases) {
      SCOPED_TRACE(k.name);
      SSLConnectionState* c = Connect(k.version);
      TASK_ASSERT(ASSERT_NE(c, nullptr));
      // Jumps straight to the step under test, without playing the handshake that would lead
      // there.
      c->connectionState = k.state;
      std::unique_ptr<UINT8[]> b(new UINT8[k.record.size()]);
      memcpy(b.get(), k.record.data(), k.record.size());
      UINT32 n = static_cast<UINT32>(k.record.size());
      EXPECT_EQ(SslDecodeRecords(b.get(), &n, c), k.expected);
      EXPECT_EQ(n, k.consumed);
      // Closing ends the client's registration along with its connection, so the entity is
      // registered anew before the next row connects. This keeps a fatal error in one row out of
      // the next.
      SslCloseConnectionImmediate(1, 0);
      RegisterClient(0, 1);
    }
  });
}

// Runs body on a new connection of entity 0, then closes it and registers
// the entity again for the next case.
void OnNewConnection(UINT16 version, UINT16 cipher, UINT32 certId,
                     const std::function<void(SSLConnectionState*)>& body) {
  SSLConnectionState* c = Connect(version, cipher, certId);
  TASK_ASSERT(ASSERT_NE(c, nullptr));
  // A failed ASSERT inside body returns from body only, so the close and the registration below
  // still happen and the next case finds entity 0 ready.
  body(c);
  // Socket first, then entity; RegisterClient below takes the same two the other way round.
  SslCloseConnectionImmediate(1, 0);
  RegisterClient(0, 1);
}

// The body of a ServerHello without its message header, with null compression. An id of one byte
// makes 2 + 32 + 1 + 1 + 2 + 1 = 39 bytes; tail is put behind the compression byte, where
// extensions would be.
Wire ServerHello(UINT16 version, const Wire& sid, UINT16 suite, const Wire& tail = {}) {
  return Join({Be16(version), Wire(32, 0x11), Wire{static_cast<UINT8>(sid.size())}, sid,
               Be16(suite), Wire{0}, tail});
}

// Offers the session 01 02 03 04 of the server for resumption, as the
// resumption cache does when it holds one.
void OfferCachedSession(SSLConnectionState* c) {
  c->handshakeType = SSL_ABBRIVIATED_HANDSHAKE_TYPE;
  // The session gets the connection's own version, so that the version gives no reason against
  // resuming and only the id decides.
  c->pSession->uVersion = c->uVersion;
  c->pSession->sessIdSize = 4;
  const UINT8 id[] = {1, 2, 3, 4};
  memcpy(c->pSession->aSessId, id, sizeof id);
}

TEST(SslHandshakeMessage, ServerHelloVersionSuiteAndEnd) {
  RunSsl([&] {
    RegisterClient(0, 1);
    struct Case {
      const char* name;
      UINT16 connVersion;
      // The row with extensions adds 4 bytes to a ServerHello of 39 that is otherwise valid. The
      // message has to end with the compression byte, so those 4 alone cause the refusal.
      Wire hello;
      SSLResult expected;
    };
    const Case cases[] = {
        {"TLS 1.0 answered in kind", VER_TLSv1, ServerHello(0x0301, {9}, 0x002F),
         SSL_ERROR_NO_ERROR},
        {"SSL 3.0 answered in kind", VER_SSLv3, ServerHello(0x0300, {9}, 0x002F),
         SSL_ERROR_NO_ERROR},
        {"SSL 3.0 on a TLS 1.0 connection", VER_TLSv1, ServerHello(0x0300, {9}, 0x002F),
         SSL_ERROR_PROTOCOL_VERSION},
        {"TLS 1.0 on an SSL 3.0 connection", VER_SSLv3, ServerHello(0x0301, {9}, 0x002F),
         SSL_ERROR_PROTOCOL_VERSION},
        {"a suite outside the six", VER_TLSv1, ServerHello(0x0301, {9}, 0x0033),
         SSL_ERROR_HANDSHAKE_FAILURE},
        {"extensions after the compression", VER_TLSv1,
         ServerHello(0x0301, {9}, 0x002F, Wire{0, 2, 0xFF, 0x01}), SSL_ERROR_ILLEGAL_PARAMETER},
    };
    for (const Case& k : cases) {
      SCOPED_TRACE(k.name);
      OnNewConnection(k.connVersion, 0xFFFF, 0, [&](SSLConnectionState* c) {
        c->connectionState = SSL_STATE_INITIAL;
        // The decoder wants a writable buffer and the rows are const, so it works on a copy; the
        // random bytes are compared with that copy afterwards.
        Wire hello = k.hello;
        UINT32 n = static_cast<UINT32>(hello.size());
        EXPECT_EQ(SslDecodeServerHello(hello.data(), &n, c), k.expected);
        if (k.expected == SSL_ERROR_NO_ERROR) {
          EXPECT_EQ(c->pMethod, SslGetMethod(k.connVersion));
          EXPECT_EQ(c->pPendSecParams->cipherSuite.cipherSuiteID, 0x002F);
          // Of these two flags only the verification one may be set. Suite 0x002F uses RSA key
          // exchange, with the server's key in its certificate, so no separate key exchange
          // message is to be waited for.
          EXPECT_EQ(c->flags & (SSL_F_VERIFY_SRVR_CERT | SSL_F_REQUIRED_SRVR_KEYX),
                    SSL_F_VERIFY_SRVR_CERT);
          // The server's random value follows the two version bytes.
          EXPECT_EQ(memcmp(c->aSrvrRandom, hello.data() + 2, 32), 0);
        }
      });
    }
  });
}

// The ClientHello carries the cached session's id only when it offers to
// resume; the ServerHello resumes only when it sends that id back.
TEST(SslHandshakeMessage, SessionIdOfferedAndAnswered) {
  RunSsl([&] {
    RegisterClient(0, 1);
    struct Case {
      const char* name;
      bool offer;
      Wire serverSid;
      UINT8 expectedType;
      // The session's id length after the answer. An empty answer gives 0, so the id that was
      // offered must not linger in the session.
      UINT8 expectedSidSize;
    };
    const Case cases[] = {
        {"a full handshake offers none, gets a new id", false, {7, 7}, SSL_FULL_HANDSHAKE_TYPE, 2},
        {"the cached id sent back resumes", true, {1, 2, 3, 4}, SSL_ABBRIVIATED_HANDSHAKE_TYPE, 4},
        {"no id in answer to an offer", true, {}, SSL_FULL_HANDSHAKE_TYPE, 0},
        {"another id in answer to an offer", true, {1, 2, 3, 5}, SSL_FULL_HANDSHAKE_TYPE, 4},
    };
    for (const Case& k : cases) {
      SCOPED_TRACE(k.name);
      OnNewConnection(VER_TLSv1, 0xFFFF, 0, [&](SSLConnectionState* c) {
        if (k.offer) OfferCachedSession(c);
        UINT8 body[256];
        // Holds the room in body going in and the length of the message coming out.
        UINT32 n = sizeof body;
        ASSERT_EQ(SslEncodeClientHello(body, &n, c), SSL_ERROR_NO_ERROR);
        EXPECT_EQ(SslNtoHCtoS(body), VER_TLSv1);
        EXPECT_EQ(c->uClientHelloVer, VER_TLSv1);
        EXPECT_EQ(memcmp(body + 2, c->aClntRandom, 32), 0);
        // The random value ends at offset 33, so byte 34 is the id's length and the id starts at
        // 35. Without an offer the length is 0 and the range is empty.
        const Wire sid(body + 35, body + 35 + body[34]);
        EXPECT_EQ(sid, k.offer ? Wire({1, 2, 3, 4}) : Wire{});
        // Offset of the suites' two-byte length: 35 without an id, 39 with one of 4 bytes. With 4
        // bytes of suites the second message would end at 39 + 2 + 4 + 2 = 47, the last 2 being
        // the compression list.
        const UINT32 suites = 35 + body[34];
        EXPECT_EQ(n, suites + 2 + SslNtoHCtoS(body + suites) + 2);
        EXPECT_EQ(Wire(body + n - 2, body + n), Wire({1, 0}));  // the null compression alone

        c->connectionState = 0x1402;
        Wire hello = ServerHello(0x0301, k.serverSid, 0x002F);
        // n still holds the ClientHello's length and has to be set again for the answer.
        n = static_cast<UINT32>(hello.size());
        ASSERT_EQ(SslDecodeServerHello(hello.data(), &n, c), SSL_ERROR_NO_ERROR);
        // The row answering 1, 2, 3, 5 has the offered length and differs only in its last byte,
        // so comparing lengths or a first part would wrongly resume.
        EXPECT_EQ(c->handshakeType, k.expectedType);
        EXPECT_EQ(c->pSession->sessIdSize, k.expectedSidSize);
        EXPECT_EQ(Wire(c->pSession->aSessId, c->pSession->aSessId + c->pSession->sessIdSize),
                  k.serverSid);
      });
    }
  });
}

// Without a certificate to give the user either ends the handshake (id 0,
// whatever the request holds) or goes on without one: SSL 3.0 has no
// message for that, TLS 1.0 sends an empty list.
TEST(SslHandshakeMessage, CertificateRequestByTheUsersCertificateId) {
  RunSsl([&] {
    RegisterClient(0, 1);
    // One certificate type, rsa_sign, and an empty list of authorities.
    const Wire request = Join({Wire{1, 1}, Be16(0)});
    struct Case {
      const char* name;
      UINT16 version;
      UINT32 certId;
      Wire request;
      SSLResult expectedRequest;
      // This and certBody are read only if the request itself was accepted; in the two rows that
      // close they are just placeholders.
      SSLResult expectedCert;
      Wire certBody;
    };
    const Case cases[] = {
        {"id 0 closes",
         VER_TLSv1,
         SSL_CERT_ID_NONE,
         request,
         SSL_ERROR_CLOSE_NOTIFY,
         SSL_ERROR_NO_ERROR,
         {}},
        {"id 0 closes on a short request",
         VER_TLSv1,
         SSL_CERT_ID_NONE,
         Wire{1},
         SSL_ERROR_CLOSE_NOTIFY,
         SSL_ERROR_NO_ERROR,
         {}},
        {"none under SSL 3.0",
         VER_SSLv3,
         SSL_CERT_ID_PROCEED,
         request,
         SSL_ERROR_NO_ERROR,
         SSL_ERROR_NO_CERTIFICATE,
         {}},
        {"none under TLS 1.0", VER_TLSv1, SSL_CERT_ID_PROCEED, request, SSL_ERROR_NO_ERROR,
         SSL_ERROR_NO_ERROR, Wire{0, 0, 0}},
    };
    for (const Case& k : cases) {
      SCOPED_TRACE(k.name);
      OnNewConnection(k.version, 0xFFFF, k.certId, [&](SSLConnectionState* c) {
        Wire body = k.request;
        UINT32 n = static_cast<UINT32>(body.size());
        // The one-byte request promises a type that doesn't follow, yet gives the same close as
        // the whole one: id 0 is acted on before the content is judged.
        EXPECT_EQ(SslDecodeCertReq(body.data(), &n, c), k.expectedRequest);
        // Expected in the rows that close as well. The flag records that the server asked, and
        // closing the connection later uses it to tell the owner that no certificate was given.
        EXPECT_NE(c->flags & SSL_F_AUTH_CLNT_CERT, 0u);
        if (k.expectedRequest == SSL_ERROR_NO_ERROR) {
          EXPECT_EQ(c->pSession->pSelfCert, nullptr);
          UINT8 out[16];
          n = sizeof out;
          EXPECT_EQ(SslEncodeClientCert(out, &n, c), k.expectedCert);
          // Three zero bytes are the 24-bit length of an empty certificate list.
          if (k.expectedCert == SSL_ERROR_NO_ERROR) EXPECT_EQ(Wire(out, out + n), k.certBody);
        }
      });
    }
  });
}

// The server's Finished must be the verify data, byte for byte and no longer.
TEST(SslHandshakeMessage, ServerFinishedComparedWithTheVerifyData) {
  RunSsl([&] {
    RegisterClient(0, 1);
    for (UINT16 version : {VER_SSLv3, VER_TLSv1}) {
      SCOPED_TRACE(version);
      OnNewConnection(version, 0xFFFF, 0, [&](SSLConnectionState* c) {
        // No key exchange has run on this connection, so the master secret gets a fixed value from
        // which the verify data is computed.
        memset(c->currSecParams.masterSecret, 0x5A, sizeof c->currSecParams.masterSecret);
        UINT8* data = nullptr;
        UINT16 len = 0;
        // The service allocates the data. It is copied into good and freed at once, so the failing
        // checks further down cannot leak it.
        ASSERT_EQ(SslGetFinishedVerifyData(&data, &len, SSL_SERVER_SIDE, c), SSL_ERROR_NO_ERROR);
        const Wire good(data, data + len);
        MemFree(data);
        // SSL 3.0 sends an MD5 and a SHA-1 digest, 16 + 20 = 36 bytes; TLS 1.0 sends 12 bytes of
        // PRF output.
        EXPECT_EQ(good.size(), version == VER_SSLv3 ? 36u : 12u);
        Wire changed = good;
        // Flips one bit in the middle, at byte 18 of 36 or 6 of 12, which a comparison of only the
        // first few bytes would miss.
        changed[len / 2] ^= 0x01;
        Wire longer = good;
        // The first 36 or 12 bytes stay correct, so this row fails on length alone, and with
        // another error than wrong content.
        longer.insert(longer.end(), {0, 0});
        struct Case {
          const char* name;
          Wire body;
          SSLResult expected;
        };
        const Case cases[] = {
            {"the verify data", good, SSL_ERROR_NO_ERROR},
            {"one byte changed", changed, SSL_ERROR_DECRYPT_ERROR},
            {"two bytes too long", longer, SSL_ERROR_ILLEGAL_PARAMETER},
        };
        for (const Case& k : cases) {
          SCOPED_TRACE(k.name);
          Wire body = k.body;
          UINT32 n = static_cast<UINT32>(body.size());
          EXPECT_EQ(SslDecodeFinished(body.data(), &n, c), k.expected);
          // The stored last error must agree with the returned result, for the accepted message as
          // well.
          EXPECT_EQ(SslGetLastError(), k.expected);
        }
      });
    }
  });
}

// The decoder loop asks first whether the step takes the message's type, and
// only then whether the message fits the record.
TEST(SslHandshakeMessage, RecordOfMessagesCheckedTypeFirst) {
  RunSsl([&] {
    RegisterClient(0, 1);
    struct Case {
      const char* name;
      UINT16 state;
      // A message starts with its type and a three-byte body length. The lone 2 is already refused
      // by type, though its header is cut. The 20 is a type this step takes, so there the cut
      // counts. In the ServerHelloDone rows, a length of 1 first runs past the record, then fits
      // it but gives a body to a message that must be empty.
      Wire messages;
      SSLResult expected;
    };
    const Case cases[] = {
        {"a cut message of a refused type", 0x140D, Wire{2}, SSL_ERROR_HANDSHAKE_FAILURE},
        {"a cut Finished", 0x140D, Wire{20, 0}, SSL_ERROR_ILLEGAL_PARAMETER},
        {"a body past the record", 0x1406, Wire{14, 0, 0, 1}, SSL_ERROR_ILLEGAL_PARAMETER},
        {"a ServerHelloDone with a body", 0x1406, Wire{14, 0, 0, 1, 0},
         SSL_ERROR_ILLEGAL_PARAMETER},
        {"a key exchange not expected", 0x1404, Wire{12, 0, 0, 0}, SSL_ERROR_HANDSHAKE_FAILURE},
    };
    for (const Case& k : cases) {
      SCOPED_TRACE(k.name);
      OnNewConnection(VER_TLSv1, 0xFFFF, 0, [&](SSLConnectionState* c) {
        // The first two rows share a state, so the type alone makes the difference between their
        // errors.
        c->connectionState = k.state;
        Wire messages = k.messages;
        EXPECT_EQ(SslDecodeHandshake(messages.data(), static_cast<UINT32>(messages.size()), c),
                  k.expected);
      });
    }
  });
}

}  // namespace
