// WTLS certificate checks against certificates signed here with libcrypto:
// an RSA-SHA signature over the signed part verifies, and a changed
// signature, another issuer, an expired certificate, another version, key
// types that may not sign each other and a non-WTLS format are refused.
#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/rsa.h>

#include <vector>

#include "TimeMgr.h"
#include "WtlsHandshake.h"
#include "WtlsRecord.h"
#include "WtlsSupport.h"
#include "WtlsTestEnv.h"

namespace {

WtBytes WxBn(const EVP_PKEY* key, const char* name) {
  BIGNUM* bn = nullptr;
  EVP_PKEY_get_bn_param(key, name, &bn);
  WtBytes out(static_cast<size_t>(BN_num_bytes(bn)));
  BN_bn2bin(bn, out.data());
  BN_free(bn);
  return out;
}

WtBytes WxText(const char* s) {
  WtBytes out = {WTLS_IDTYPE_TEXT, 0x00, 0x04, static_cast<UINT8>(strlen(s))};
  out.insert(out.end(), s, s + strlen(s));
  return out;
}

class WtlsCertificateTest : public SecTest {
 protected:
  static void SetUpTestSuite() {
    caKey_ = EVP_RSA_gen(1024);
    serverKey_ = EVP_RSA_gen(1024);
  }
  static void TearDownTestSuite() {
    EVP_PKEY_free(caKey_);
    EVP_PKEY_free(serverKey_);
  }
  // A certificate of subject for key, signed by signer (a raw PKCS #1
  // signature of the SHA-1 of the signed part).
  static WtBytes Make(const char* issuer, const char* subject, const EVP_PKEY* key,
                      EVP_PKEY* signer, UINT32 notAfter = 0xFFFFFFFF, UINT8 version = 1) {
    WtBytes tbs = {version, WTLS_SIGALGO_RSA_SHA};
    WtBytes i = WxText(issuer), s = WxText(subject);
    tbs.insert(tbs.end(), i.begin(), i.end());
    WtBytes validity = {0,
                        0,
                        0,
                        0,
                        static_cast<UINT8>(notAfter >> 24),
                        static_cast<UINT8>(notAfter >> 16),
                        static_cast<UINT8>(notAfter >> 8),
                        static_cast<UINT8>(notAfter)};
    tbs.insert(tbs.end(), validity.begin(), validity.end());
    tbs.insert(tbs.end(), s.begin(), s.end());
    tbs.push_back(WTLS_PUBKEY_RSA);
    tbs.push_back(0);
    WtBytes e = WtNumber2(WxBn(key, OSSL_PKEY_PARAM_RSA_E)),
            n = WtNumber2(WxBn(key, OSSL_PKEY_PARAM_RSA_N));
    tbs.insert(tbs.end(), e.begin(), e.end());
    tbs.insert(tbs.end(), n.begin(), n.end());
    UINT8 digest[20];
    unsigned int dlen = 0;
    EVP_Digest(tbs.data(), tbs.size(), digest, &dlen, EVP_sha1(), nullptr);
    EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new(signer, nullptr);
    EVP_PKEY_sign_init(ctx);
    EVP_PKEY_CTX_set_rsa_padding(ctx, RSA_PKCS1_PADDING);
    size_t sigLen = 0;
    EVP_PKEY_sign(ctx, nullptr, &sigLen, digest, sizeof digest);
    WtBytes sig(sigLen);
    EVP_PKEY_sign(ctx, sig.data(), &sigLen, digest, sizeof digest);
    EVP_PKEY_CTX_free(ctx);
    sig.resize(sigLen);
    WtBytes out = tbs;
    WtBytes s2 = WtNumber2(sig);
    out.insert(out.end(), s2.begin(), s2.end());
    return out;
  }
  tagWTLSWtlsCertificate* Decode(const WtBytes& b) {
    auto in = Exact(b);
    UINT32 size = static_cast<UINT32>(b.size());
    tagWTLSWtlsCertificate* c = nullptr;
    EXPECT_EQ(WtlsDecodeWtlsCertificate(&c, &size, in.get(), nullptr), WTLS_RESULT_NO_ERROR);
    return c;
  }
  static EVP_PKEY* caKey_;
  static EVP_PKEY* serverKey_;
};

EVP_PKEY* WtlsCertificateTest::caKey_ = nullptr;
EVP_PKEY* WtlsCertificateTest::serverKey_ = nullptr;

TEST_F(WtlsCertificateTest, SignerChecksAndSignature) {
  TmSetTime(1700000000);
  ASSERT_EQ(TmGetTime(), 1700000000u);
  tagWTLSWtlsCertificate* ca = Decode(Make("root", "root", caKey_, caKey_));
  tagWTLSWtlsCertificate* oldCa = Decode(Make("root", "root", caKey_, caKey_, 0xFFFFFFFF, 2));
  WtBytes goodBytes = Make("root", "gw", serverKey_, caKey_);
  WtBytes badSigBytes = goodBytes;
  badSigBytes.back() ^= 0x01;
  struct Case {
    const char* what;
    WtBytes cert;
    tagWTLSWtlsCertificate* signer;
    WTLSResult expected;
  } cases[] = {
      {"signed by the root", goodBytes, ca, WTLS_RESULT_NO_ERROR},
      {"changed signature", badSigBytes, ca, WTLS_RESULT_BAD_CERTIFICATE},
      {"signed by the server's own key", Make("root", "gw", serverKey_, serverKey_), ca,
       WTLS_RESULT_BAD_CERTIFICATE},
      {"another issuer", Make("other", "gw", serverKey_, caKey_), ca, WTLS_RESULT_UNKNOWN_CA},
      {"expired", Make("root", "gw", serverKey_, caKey_, 1699999999), ca,
       WTLS_RESULT_CERTIFICATE_EXPIRED},
      {"another version", goodBytes, oldCa, WTLS_RESULT_BAD_CERTIFICATE},
  };
  for (const Case& c : cases) {
    tagWTLSWtlsCertificate* cert = Decode(c.cert);
    ASSERT_NE(cert, nullptr) << c.what;
    EXPECT_EQ(WtlsVerifyWtlsCertificate(cert, c.signer, nullptr), c.expected) << c.what;
    WtlsFreeWtlsCertificate(&cert);
  }

  // An ECDH key must be signed by an ECDSA key; list entries must be WTLS
  // certificates.
  tagWTLSWtlsCertificate* server = Decode(goodBytes);
  server->tbsCert.puKeyType = WTLS_PUBKEY_ECDH;
  EXPECT_EQ(WtlsVerifyWtlsCertificate(server, ca, nullptr), WTLS_RESULT_BAD_CERTIFICATE);
  server->tbsCert.puKeyType = WTLS_PUBKEY_RSA;
  tagWTLSCertificate first = {WTLS_CERTFORMAT_WTLS, server, nullptr};
  tagWTLSCertificate second = {WTLS_CERTFORMAT_X509, ca, nullptr};
  EXPECT_EQ(WtlsVerifyCertificate(&first, &second, nullptr), WTLS_RESULT_UNSUPPORTED_CERTIFICATE);
  second.certFormat = WTLS_CERTFORMAT_WTLS;
  EXPECT_EQ(WtlsVerifyCertificate(&first, &second, nullptr), WTLS_RESULT_NO_ERROR);
  WtlsFreeWtlsCertificate(&server);
  WtlsFreeWtlsCertificate(&ca);
  WtlsFreeWtlsCertificate(&oldCa);
}

TEST_F(WtlsCertificateTest, ClientCertificateAndCertificateVerifyMessages) {
  TmSetTime(1700000000);
  WtBytes certBytes = Make("root", "me", serverKey_, caKey_);
  tagWTLSCertificate own = {WTLS_CERTFORMAT_WTLS, Decode(certBytes), nullptr};
  UINT32 size = 0;
  ASSERT_EQ(WtlsGenerateCertificate(&size, &own), WTLS_RESULT_NO_ERROR);
  WtBytes expected = {WTLS_HANDSHAKE_CERTIFICATE,
                      static_cast<UINT8>((certBytes.size() + 3) >> 8),
                      static_cast<UINT8>(certBytes.size() + 3),
                      static_cast<UINT8>((certBytes.size() + 1) >> 8),
                      static_cast<UINT8>(certBytes.size() + 1),
                      WTLS_CERTFORMAT_WTLS};
  expected.insert(expected.end(), certBytes.begin(), certBytes.end());
  EXPECT_EQ(WtBytes(gpRcvAssemblyBuf, gpRcvAssemblyBuf + size), expected);
  ASSERT_EQ(WtlsGenerateCertificate(&size, nullptr), WTLS_RESULT_NO_ERROR);
  EXPECT_EQ(WtBytes(gpRcvAssemblyBuf, gpRcvAssemblyBuf + size),
            (WtBytes{WTLS_HANDSHAKE_CERTIFICATE, 0, 0}));
  own.certFormat = WTLS_CERTFORMAT_X509;
  EXPECT_EQ(WtlsGenerateCertificate(&size, &own), WTLS_RESULT_INTERNAL_ERROR);
  WtlsFreeWtlsCertificate(&own.pWtlsCert);

  // CertificateVerify: the running digest signed with the key held in the
  // key information, checked with libcrypto.
  WtBytes prKey;
  for (const char* name :
       {OSSL_PKEY_PARAM_RSA_N, OSSL_PKEY_PARAM_RSA_E, OSSL_PKEY_PARAM_RSA_D,
        OSSL_PKEY_PARAM_RSA_FACTOR1, OSSL_PKEY_PARAM_RSA_FACTOR2, OSSL_PKEY_PARAM_RSA_EXPONENT1,
        OSSL_PKEY_PARAM_RSA_EXPONENT2, OSSL_PKEY_PARAM_RSA_COEFFICIENT1}) {
    WtBytes n = WtNumber2(WxBn(serverKey_, name));
    prKey.insert(prKey.end(), n.begin(), n.end());
  }
  gpKeyInfo = static_cast<tagWTLSKeyInfo*>(WtlsAllocateMemory(sizeof(tagWTLSKeyInfo)));
  gpKeyInfo->StoreToUse = 1;
  UINT32 used = static_cast<UINT32>(prKey.size());
  ASSERT_EQ(WtlsDecodeRSAPrivateKey(&gpKeyInfo->pRSAPrKey, &used, prKey.data()),
            WTLS_RESULT_NO_ERROR);
  tagWTLSConnectionState conn = {};
  const WtBytes hello = {1, 0, 2, 'h', 'i'};
  UINT32 len = 0;
  SecCrSHA1(nullptr, &len, &conn.hashCTX, nullptr, 0, SEC_HASH_INIT);
  SecCrSHA1(nullptr, &len, &conn.hashCTX, hello.data(), 5, SEC_HASH_UPDATE);
  ASSERT_EQ(WtlsGenerateCertificateVerify(&size, &conn), WTLS_RESULT_NO_ERROR);
  const UINT8* m = gpRcvAssemblyBuf;
  EXPECT_EQ(m[0], WTLS_HANDSHAKE_CERTIFICATE_VERIFY);
  const UINT16 sigLen = WtlsNtoHCtoS(m + 3);
  EXPECT_EQ(size, 5u + sigLen);
  UINT8 digest[20];
  unsigned int dlen = 0;
  EVP_Digest(hello.data(), hello.size(), digest, &dlen, EVP_sha1(), nullptr);
  EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new(serverKey_, nullptr);
  EVP_PKEY_verify_init(ctx);
  EVP_PKEY_CTX_set_rsa_padding(ctx, RSA_PKCS1_PADDING);
  EXPECT_EQ(EVP_PKEY_verify(ctx, m + 5, sigLen, digest, sizeof digest), 1);
  EVP_PKEY_CTX_free(ctx);
  // Keys of a store that signs itself, or a missing key file, are refused.
  gpKeyInfo->StoreToUse = 2;
  EXPECT_EQ(WtlsGenerateCertificateVerify(&size, &conn), WTLS_RESULT_INTERNAL_ERROR);
  gpKeyInfo->StoreToUse = 3;
  EXPECT_EQ(WtlsGenerateCertificateVerify(&size, &conn), WTLS_RESULT_INTERNAL_ERROR);
  WtlsFreeKeyInfo(&gpKeyInfo);
  WtlsFreeSharedBuffers();
}

TEST_F(WtlsCertificateTest, RsaClientKeyExchangeCarriesTheSecretEncryptedForTheServer) {
  gpKeyInfo = static_cast<tagWTLSKeyInfo*>(WtlsAllocateMemory(sizeof(tagWTLSKeyInfo)));
  memset(aSession, 0, sizeof aSession);
  aSession[0].securityParam.keyXSuite = WTLS_KEYX_RSA_ANON;
  tagWTLSConnectionState conn = {};
  conn.version = 1;
  WtBytes pub = WtCat({WtNumber2(WxBn(serverKey_, OSSL_PKEY_PARAM_RSA_E)),
                       WtNumber2(WxBn(serverKey_, OSSL_PKEY_PARAM_RSA_N))});
  conn.pPeerPuKey = static_cast<tagWTLSPublicKey*>(WtlsAllocateMemory(sizeof(tagWTLSPublicKey)));
  conn.pPeerPuKey->choice = WTLS_PUBKEY_CHOICE_RSA;
  UINT32 used = static_cast<UINT32>(pub.size());
  ASSERT_EQ(WtlsDecodeRSAPublicKey(&conn.pPeerPuKey->pRSAKey, &used, pub.data(), &conn),
            WTLS_RESULT_NO_ERROR);
  UINT32 size = 0;
  ASSERT_EQ(WtlsGenerateClientKeyExchange(&size, &conn), WTLS_RESULT_NO_ERROR);
  const UINT8* m = gpRcvAssemblyBuf;
  EXPECT_EQ(m[0], WTLS_HANDSHAKE_CLIENT_KEY_EXCHANGE);
  const UINT16 encLen = WtlsNtoHCtoS(m + 3);
  EXPECT_EQ(encLen, 128);
  EXPECT_EQ(size, 5u + encLen);
  // The server's private key recovers the secret: version 1 and 19 bytes.
  EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new(serverKey_, nullptr);
  EVP_PKEY_decrypt_init(ctx);
  EVP_PKEY_CTX_set_rsa_padding(ctx, RSA_PKCS1_PADDING);
  UINT8 out[256];
  size_t outLen = sizeof out;
  ASSERT_EQ(EVP_PKEY_decrypt(ctx, out, &outLen, m + 5, encLen), 1);
  EVP_PKEY_CTX_free(ctx);
  EXPECT_EQ(WtOf(out, outLen), WtOf(conn.secret, WTLS_SECRET_SIZE));
  EXPECT_EQ(out[0], 1);
  // A key store that derives the secrets itself sends an empty body.
  gpKeyInfo->StoreToUse = 2;
  ASSERT_EQ(WtlsGenerateClientKeyExchange(&size, &conn), WTLS_RESULT_NO_ERROR);
  EXPECT_EQ(size, 3u);
  aSession[0].securityParam.keyXSuite = WTLS_KEYX_SHARED_SECRET;
  EXPECT_EQ(WtlsGenerateClientKeyExchange(&size, &conn), WTLS_RESULT_INTERNAL_ERROR);
  WtlsFreePublicKey(&conn.pPeerPuKey);
  WtlsFreeKeyInfo(&gpKeyInfo);
  WtlsFreeSharedBuffers();
}

}  // namespace
