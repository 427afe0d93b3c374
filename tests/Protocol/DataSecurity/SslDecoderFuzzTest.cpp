// The SSL client's decoders fed truncated and altered input, each in a heap
// block of exactly the input's size (AddressSanitizer catches a read past
// it): server handshake messages, key-exchange parameters, private keys and
// records; and the record layer's limits and refusals as a table.
#include <cstring>
#include <initializer_list>
#include <memory>

#include "SslTestEnv.h"

using namespace ssltest;

namespace {

Wire Be16(size_t v) { return {static_cast<UINT8>(v >> 8), static_cast<UINT8>(v)}; }
Wire Be24(size_t v) {
  return {static_cast<UINT8>(v >> 16), static_cast<UINT8>(v >> 8), static_cast<UINT8>(v)};
}
Wire Join(std::initializer_list<Wire> parts) {
  Wire w;
  for (const Wire& p : parts) w.insert(w.end(), p.begin(), p.end());
  return w;
}

// Runs decode over every truncation of input and over input with each byte
// inverted; a truncation must never pass.
void Torture(const Wire& input, const std::function<SSLResult(UINT8*, UINT32)>& decode) {
  for (size_t n = 0; n < input.size(); ++n) {
    std::unique_ptr<UINT8[]> b(new UINT8[n == 0 ? 1 : n]);
    memcpy(b.get(), input.data(), n);
    EXPECT_NE(decode(b.get(), static_cast<UINT32>(n)), SSL_ERROR_NO_ERROR) << "cut to " << n;
  }
  for (size_t i = 0; i < input.size(); ++i) {
    std::unique_ptr<UINT8[]> b(new UINT8[input.size()]);
    memcpy(b.get(), input.data(), input.size());
    b[i] ^= 0xFF;
    decode(b.get(), static_cast<UINT32>(input.size()));
  }
  std::unique_ptr<UINT8[]> b(new UINT8[input.size()]);
  memcpy(b.get(), input.data(), input.size());
  EXPECT_EQ(decode(b.get(), static_cast<UINT32>(input.size())), SSL_ERROR_NO_ERROR);
}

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
    CmHostAddUserCert(7, certs.user.der.data(), static_cast<UINT32>(certs.user.der.size()),
                      certs.user.keyDer.data(), static_cast<UINT32>(certs.user.keyDer.size()));
    RegisterClient(0, 1);
    SSLConnectionState* c = Connect(VER_TLSv1, 0xFFFF, 7);
    TASK_ASSERT(ASSERT_NE(c, nullptr));
    Wire hello = Join({Be16(0x0301), Wire(32, 0x11), Wire{4, 1, 2, 3, 4}, Be16(0x002F), Wire{0}});
    Torture(hello, [&](UINT8* p, UINT32 n) {
      c->connectionState = SSL_STATE_INITIAL;
      return SslDecodeServerHello(p, &n, c);
    });
    Wire cert = Join({Be24(certs.ca.der.size() + 3), Be24(certs.ca.der.size()), certs.ca.der});
    Torture(cert, [&](UINT8* p, UINT32 n) { return SslDecodeServerCert(p, &n, c); });
    // A CertificateRequest for rsa_sign with one authority name of 3 bytes.
    Wire request = Join({Wire{1, 1}, Be16(5), Be16(3), Wire{'a', 'b', 'c'}});
    Torture(request, [&](UINT8* p, UINT32 n) { return SslDecodeCertReq(p, &n, c); });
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
      UINT16 asked;
      UINT16 chosen;
      UINT8 compression;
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
      c->connectionState = SSL_STATE_INITIAL;
      EXPECT_EQ(SslDecodeServerHello(hello.data(), &n, c), k.expected);
    }
  });
}

TEST(SslDecoderFuzz, KeyParametersAndPrivateKeysSurviveEveryCutAndAlteration) {
  FuzzCerts certs;
  RunSsl([&] {
    Wire rsa = Join({Be16(3), Wire{0xC1, 0x02, 0x03}, Be16(1), Wire{0x03}});
    Wire dh = Join({Be16(2), Wire{0x00, 0x17}, Be16(1), Wire{0x05}, Be16(1), Wire{0x09}});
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
        SslFreePublicKey(&key);
        return r;
      });
    }
    Torture(certs.user.keyDer, [&](UINT8* p, UINT32 n) {
      SSLPrivateKey* key = nullptr;
      SSLResult r = SslExtractPrKey(&key, p, n, SSL_RSA_KEY_TYPE);
      SslFreePrivateKey(&key);
      return r;
    });
  });
}

TEST(SslDecoderFuzz, KeyDecodingRefusalsOfTheEdges) {
  RunSsl([&] {
    struct Case {
      const char* name;
      Wire bytes;
      UINT16 type;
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
      std::unique_ptr<UINT8[]> b(new UINT8[k.bytes.size()]);
      memcpy(b.get(), k.bytes.data(), k.bytes.size());
      UINT32 n = static_cast<UINT32>(k.bytes.size());
      if (k.privateKey) {
        SSLPrivateKey* key = nullptr;
        EXPECT_EQ(SslExtractPrKey(&key, b.get(), n, k.type), k.expected);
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
      Wire record;
      SSLResult expected;
      UINT32 consumed;
    };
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
      c->connectionState = k.state;
      std::unique_ptr<UINT8[]> b(new UINT8[k.record.size()]);
      memcpy(b.get(), k.record.data(), k.record.size());
      UINT32 n = static_cast<UINT32>(k.record.size());
      EXPECT_EQ(SslDecodeRecords(b.get(), &n, c), k.expected);
      EXPECT_EQ(n, k.consumed);
      SslCloseConnectionImmediate(1, 0);
      RegisterClient(0, 1);
    }
  });
}

}  // namespace
