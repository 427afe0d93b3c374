// WTLS certificate checks against certificates signed here with libcrypto:
// an RSA-SHA signature over the signed part verifies, and a changed
// signature, another issuer, an expired certificate, another version, key
// types that may not sign each other and a non-WTLS format are refused;
// the server's certificate list checked link by link and against the
// matching root of the certificate manager, its key taken for the key
// exchange, and the user asked about a certificate not accepted before.
#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/rsa.h>

#include <vector>

#include "SecCertMgr.h"
#include "TimeMgr.h"
#include "WtlsHandshake.h"
#include "WtlsRecord.h"
#include "WtlsSupport.h"
#include "WtlsTestEnv.h"

namespace {

// Builds WTLS certificates byte by byte, signs them with libcrypto keys and runs them through the
// client's decoding, checking and handshake code. Small helpers encode numbers, names and
// signatures; Make and WxEcCertificate join these into certificates, and WxEntry turns a
// certificate into a list entry. WtlsCertificateTest shares two RSA keys among its tests and works
// on single certificates and outgoing messages, which are read from gpRcvAssemblyBuf.
// WtlsServerCertTest adds a stored root, key information and a hook that answers for the user, and
// decodes whole server lists. The code under test keeps its state in globals such as gpKeyInfo and
// aSession, so these are set up before use and released afterwards.
WtBytes WxBn(const EVP_PKEY* key, const char* name) {
  BIGNUM* bn = nullptr;
  EVP_PKEY_get_bn_param(key, name, &bn);
  WtBytes out(static_cast<size_t>(BN_num_bytes(bn)));
  BN_bn2bin(bn, out.data());
  BN_free(bn);
  return out;
}

// A name field: four leading bytes, the last of them the text's length, then the text, so it can
// hold up to 255 characters. "root" takes 4 + 4 = 8 bytes and "gw" 4 + 2 = 6; the tests that
// change a byte at a fixed offset count on these sizes.
WtBytes WxText(const char* s) {
  WtBytes out = {WTLS_IDTYPE_TEXT, 0x00, 0x04, static_cast<UINT8>(strlen(s))};
  out.insert(out.end(), s, s + strlen(s));
  return out;
}

// The signature of signer over the SHA-1 of tbs: raw PKCS #1 for an RSA
// key, ECDSA (DER) for an EC key.
WtBytes WxSign(EVP_PKEY* signer, const WtBytes& tbs) {
  UINT8 digest[20];
  unsigned int dlen = 0;
  EVP_Digest(tbs.data(), tbs.size(), digest, &dlen, EVP_sha1(), nullptr);
  EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new(signer, nullptr);
  EVP_PKEY_sign_init(ctx);
  // No digest is named to the context, so the padding goes around the 20 hash bytes as they are,
  // without the structure that usually names the hash algorithm.
  if (EVP_PKEY_get_base_id(signer) == EVP_PKEY_RSA)
    EVP_PKEY_CTX_set_rsa_padding(ctx, RSA_PKCS1_PADDING);
  size_t sigLen = 0;
  EVP_PKEY_sign(ctx, nullptr, &sigLen, digest, sizeof digest);
  WtBytes sig(sigLen);
  EVP_PKEY_sign(ctx, sig.data(), &sigLen, digest, sizeof digest);
  EVP_PKEY_CTX_free(ctx);
  // A DER signature can come out shorter than the room asked for, so the rest is cut off; left in,
  // it would be taken for part of the signature.
  sig.resize(sigLen);
  return sig;
}

class WtlsCertificateTest : public SecTest {
 protected:
  // One pair of keys serves a whole suite, and the derived fixture, a suite of its own, gets its
  // own pair through the same functions. Later checks count on the size: 1024 bits make a 128-byte
  // encrypted secret and exceed what the 512-bit exchange takes.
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
    // Two big-endian 32-bit times: the start is 0, and the end comes from the argument. 1699999999
    // is 0x6553F0FF and goes out as 65 53 F0 FF.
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
    // This byte follows the key type; a later test sets it to 255 to get explicit parameters,
    // which are refused.
    tbs.push_back(0);
    WtBytes e = WtNumber2(WxBn(key, OSSL_PKEY_PARAM_RSA_E)),
            n = WtNumber2(WxBn(key, OSSL_PKEY_PARAM_RSA_N));
    tbs.insert(tbs.end(), e.begin(), e.end());
    tbs.insert(tbs.end(), n.begin(), n.end());
    // The signature covers all that was put together so far and goes last, so the certificate's
    // final byte is a signature byte.
    return WtCat({tbs, WtNumber2(WxSign(signer, tbs))});
  }
  // On success the caller owns the result and frees it with WtlsFreeWtlsCertificate. A failed
  // decode is reported here but doesn't stop the test, so the result can still be null.
  tagWTLSWtlsCertificate* Decode(const WtBytes& b) {
    auto in = Exact(b);
    UINT32 size = static_cast<UINT32>(b.size());
    tagWTLSWtlsCertificate* c = nullptr;
    EXPECT_EQ(WtlsDecodeWtlsCertificate(&c, &size, in.get(), nullptr), WTLS_RESULT_NO_ERROR);
    return c;
  }
  struct SignerCase {
    const char* what;
    WtBytes cert;
    const tagWTLSWtlsCertificate* signer;
    WTLSResult expected;
  };
  // Each certificate checked against its signer.
  void ExpectVerdicts(const std::vector<SignerCase>& cases) {
    for (const SignerCase& c : cases) {
      tagWTLSWtlsCertificate* cert = Decode(c.cert);
      // A fatal assertion in a helper leaves just the helper: the remaining cases are skipped, but
      // the calling test goes on.
      ASSERT_NE(cert, nullptr) << c.what;
      EXPECT_EQ(WtlsVerifyWtlsCertificate(cert, c.signer, nullptr), c.expected) << c.what;
      WtlsFreeWtlsCertificate(&cert);
    }
  }
  static EVP_PKEY* caKey_;
  static EVP_PKEY* serverKey_;
};

EVP_PKEY* WtlsCertificateTest::caKey_ = nullptr;
EVP_PKEY* WtlsCertificateTest::serverKey_ = nullptr;

TEST_F(WtlsCertificateTest, SignerChecksAndSignature) {
  // Expiry is judged by this clock. A certificate that ends at 1699999999 is one second past its
  // end.
  TmSetTime(1700000000);
  ASSERT_EQ(TmGetTime(), 1700000000u);
  tagWTLSWtlsCertificate* ca = Decode(Make("root", "root", caKey_, caKey_));
  // Same name and key as the root above but version 2, so the version is what sets it apart from
  // the version 1 certificate it is checked against.
  tagWTLSWtlsCertificate* oldCa = Decode(Make("root", "root", caKey_, caKey_, 0xFFFFFFFF, 2));
  WtBytes goodBytes = Make("root", "gw", serverKey_, caKey_);
  WtBytes badSigBytes = goodBytes;
  badSigBytes.back() ^= 0x01;
  // Apart from the case's own defect the inputs are good: the certificate of another issuer, for
  // example, is rightly signed by the root's key, so its result comes from the name. The one
  // signed by the server's own key is the reverse, with the right issuer name but the wrong key.
  ExpectVerdicts({
      {"signed by the root", goodBytes, ca, WTLS_RESULT_NO_ERROR},
      {"changed signature", badSigBytes, ca, WTLS_RESULT_BAD_CERTIFICATE},
      {"signed by the server's own key", Make("root", "gw", serverKey_, serverKey_), ca,
       WTLS_RESULT_BAD_CERTIFICATE},
      {"another issuer", Make("other", "gw", serverKey_, caKey_), ca, WTLS_RESULT_UNKNOWN_CA},
      {"expired", Make("root", "gw", serverKey_, caKey_, 1699999999), ca,
       WTLS_RESULT_CERTIFICATE_EXPIRED},
      {"another version", goodBytes, oldCa, WTLS_RESULT_BAD_CERTIFICATE},
  });

  // An ECDH key must be signed by an ECDSA key; list entries must be WTLS
  // certificates.
  tagWTLSWtlsCertificate* server = Decode(goodBytes);
  // The decoded field is changed in place and set back below, since the list checks that follow
  // need the RSA certificate as it was.
  server->tbsCert.puKeyType = WTLS_PUBKEY_ECDH;
  EXPECT_EQ(WtlsVerifyWtlsCertificate(server, ca, nullptr), WTLS_RESULT_BAD_CERTIFICATE);
  server->tbsCert.puKeyType = WTLS_PUBKEY_RSA;
  tagWTLSCertificate first = {WTLS_CERTFORMAT_WTLS, server, nullptr, nullptr};
  tagWTLSCertificate second = {WTLS_CERTFORMAT_X509, ca, nullptr, nullptr};
  EXPECT_EQ(WtlsVerifyCertificate(&first, &second, nullptr), WTLS_RESULT_UNSUPPORTED_CERTIFICATE);
  second.certFormat = WTLS_CERTFORMAT_WTLS;
  EXPECT_EQ(WtlsVerifyCertificate(&first, &second, nullptr), WTLS_RESULT_NO_ERROR);
  WtlsFreeWtlsCertificate(&server);
  WtlsFreeWtlsCertificate(&ca);
  WtlsFreeWtlsCertificate(&oldCa);
}

// An elliptic-curve certificate: the point of key as key type keyType on
// the curve of parameter index param, signed with ECDSA over the SHA-1 of
// the signed part by signer (anonymous without one).
WtBytes WxEcCertificate(const char* issuer, const char* subject, UINT8 keyType, UINT8 param,
                        EVP_PKEY* key, EVP_PKEY* signer) {
  size_t n = 0;
  EVP_PKEY_get_octet_string_param(key, OSSL_PKEY_PARAM_PUB_KEY, nullptr, 0, &n);
  WtBytes point(n);
  EVP_PKEY_get_octet_string_param(key, OSSL_PKEY_PARAM_PUB_KEY, point.data(), n, &n);
  const WtBytes tbs = WtCat({{1, signer != nullptr ? WTLS_SIGALGO_ECDSA_SHA : WTLS_SIGALGO_ANON},
                             WxText(issuer),
                             {0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF},
                             WxText(subject),
                             {keyType, param, static_cast<UINT8>(point.size())},
                             point});
  if (signer == nullptr) return tbs;
  return WtCat({tbs, WtNumber2(WxSign(signer, tbs))});
}

// ECDSA-SHA signatures over certificates with EC keys, checked on the WTLS
// curve of the signer's parameter index: a good one verifies, a changed
// one, a signer on an index that may not sign and another signer's key
// are refused.
TEST_F(WtlsCertificateTest, EcdsaSignaturesAreCheckedOnTheSignersWtlsCurve) {
  TmSetTime(1700000000);
  // The curve name is OpenSSL's for WTLS curve 7, so the keys fit the parameter index 7 written
  // into the certificates.
  EVP_PKEY* caKey = EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "wap-wsg-idm-ecid-wtls7");
  EVP_PKEY* otherKey = EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "wap-wsg-idm-ecid-wtls7");
  EVP_PKEY* gwKey = EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "wap-wsg-idm-ecid-wtls7");
  ASSERT_NE(caKey, nullptr);
  tagWTLSWtlsCertificate* ca =
      Decode(WxEcCertificate("ca", "ca", WTLS_PUBKEY_ECDSA, 7, caKey, nullptr));
  // Holds the very key that signed, so the refusal comes from the index.
  tagWTLSWtlsCertificate* wrongIndex =
      Decode(WxEcCertificate("ca", "ca", WTLS_PUBKEY_ECDSA, 6, caKey, nullptr));
  tagWTLSWtlsCertificate* other =
      Decode(WxEcCertificate("ca", "ca", WTLS_PUBKEY_ECDSA, 7, otherKey, nullptr));
  const WtBytes good = WxEcCertificate("ca", "gw", WTLS_PUBKEY_ECDH, 7, gwKey, caKey);
  WtBytes changed = good;
  // The fields before the point take 2 + 6 + 8 + 6 + 3 = 25 bytes, so index 30 is the point's
  // sixth byte. The certificate still decodes, and the mismatch shows up when the signature is
  // checked.
  changed[30] ^= 0x01;  // a byte of the point
  ExpectVerdicts({
      {"signed by the CA", good, ca, WTLS_RESULT_NO_ERROR},
      {"a changed key", changed, ca, WTLS_RESULT_BAD_CERTIFICATE},
      {"a signer of index 6", good, wrongIndex, WTLS_RESULT_BAD_CERTIFICATE},
      {"another signer's key", good, other, WTLS_RESULT_BAD_CERTIFICATE},
  });
  for (tagWTLSWtlsCertificate** pp : {&ca, &wrongIndex, &other}) WtlsFreeWtlsCertificate(pp);
  for (EVP_PKEY* k : {caKey, otherKey, gwKey}) EVP_PKEY_free(k);
}

TEST_F(WtlsCertificateTest, ClientCertificateAndCertificateVerifyMessages) {
  TmSetTime(1700000000);
  WtBytes certBytes = Make("root", "me", serverKey_, caKey_);
  tagWTLSCertificate own = {WTLS_CERTFORMAT_WTLS, Decode(certBytes), nullptr, nullptr};
  UINT32 size = 0;
  ASSERT_EQ(WtlsGenerateCertificate(&size, &own), WTLS_RESULT_NO_ERROR);
  // Two nested lengths: the inner one counts the format byte and the certificate, the outer one
  // also the inner length's two bytes. For a certificate of 300 bytes the list is 301 (01 2D) and
  // the body 303 (01 2F).
  WtBytes expected = {WTLS_HANDSHAKE_CERTIFICATE,
                      static_cast<UINT8>((certBytes.size() + 3) >> 8),
                      static_cast<UINT8>(certBytes.size() + 3),
                      static_cast<UINT8>((certBytes.size() + 1) >> 8),
                      static_cast<UINT8>(certBytes.size() + 1),
                      WTLS_CERTFORMAT_WTLS};
  expected.insert(expected.end(), certBytes.begin(), certBytes.end());
  EXPECT_EQ(WtBytes(gpRcvAssemblyBuf, gpRcvAssemblyBuf + size), expected);
  // Without a certificate the message is still made, as a type byte and a body of length zero.
  ASSERT_EQ(WtlsGenerateCertificate(&size, nullptr), WTLS_RESULT_NO_ERROR);
  EXPECT_EQ(WtBytes(gpRcvAssemblyBuf, gpRcvAssemblyBuf + size),
            (WtBytes{WTLS_HANDSHAKE_CERTIFICATE, 0, 0}));
  own.certFormat = WTLS_CERTFORMAT_X509;
  EXPECT_EQ(WtlsGenerateCertificate(&size, &own), WTLS_RESULT_INTERNAL_ERROR);
  WtlsFreeWtlsCertificate(&own.pWtlsCert);

  // CertificateVerify: the running digest signed with the key held in the
  // key information, checked with libcrypto.
  WtBytes prKey;
  // The decoder tells the numbers apart by position alone, so this order is part of the key's
  // format: modulus, both exponents, the two primes, then the values for the Chinese remainder
  // method.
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
  // After the type byte and the two-byte body length comes the signature's own two-byte length, so
  // the signature starts at offset 5 and the message is 5 bytes longer than it.
  const UINT16 sigLen = WtlsNtoHCtoS(m + 3);
  EXPECT_EQ(size, 5u + sigLen);
  UINT8 digest[20];
  unsigned int dlen = 0;
  EVP_Digest(hello.data(), hello.size(), digest, &dlen, EVP_sha1(), nullptr);
  EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new(serverKey_, nullptr);
  EVP_PKEY_verify_init(ctx);
  EVP_PKEY_CTX_set_rsa_padding(ctx, RSA_PKCS1_PADDING);
  // EVP_PKEY_verify returns 0 for a mismatch and may return a negative value for an error, so the
  // result is compared with 1 instead of being tested for truth. With no digest named, the padding
  // must hold the bare 20-byte hash.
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
  // RSA output is as long as the modulus: 1024 / 8 = 128 bytes, which makes the message 5 + 128 =
  // 133.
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
  // The connection keeps the encrypted secret it sent.
  ASSERT_NE(conn.pEncSecret, nullptr);
  EXPECT_EQ(WtOf(conn.pEncSecret->pData, conn.pEncSecret->size), WtOf(m + 5, encLen));
  // A key store that derives the secrets itself sends an empty body.
  gpKeyInfo->StoreToUse = 2;
  ASSERT_EQ(WtlsGenerateClientKeyExchange(&size, &conn), WTLS_RESULT_NO_ERROR);
  EXPECT_EQ(size, 3u);
  aSession[0].securityParam.keyXSuite = WTLS_KEYX_SHARED_SECRET;
  EXPECT_EQ(WtlsGenerateClientKeyExchange(&size, &conn), WTLS_RESULT_INTERNAL_ERROR);
  WtlsFreePublicKey(&conn.pPeerPuKey);
  WtlsFreeOctet(&conn.pEncSecret);
  WtlsFreeKeyInfo(&gpKeyInfo);
  WtlsFreeSharedBuffers();
}

// A certificate list entry: the WTLS format byte and the certificate.
WtBytes WxEntry(const WtBytes& cert, UINT8 format = WTLS_CERTFORMAT_WTLS) {
  return WtCat({{format}, cert});
}

// The user's answer the question hook gives at once.
UINT32 gWxAnswer = 0;
// The hook runs as the question is put, so the answer is in before the decoding code looks for it.
// The parameter identifies the question and must be handed back unchanged; an answer with another
// value has no effect.
void WxAnswerAtOnce(ULONG param) {
  const CertEvent answer = {gWxAnswer, param};
  WtlsCertCheckWithUser(&answer);
}

// Works on whole certificate messages. Its Decode takes a list and gives back the result code, and
// it hides the base class's Decode, which takes one certificate and returns the decoded structure.
class WtlsServerCertTest : public WtlsCertificateTest {
 protected:
  void SetUp() override {
    WtlsCertificateTest::SetUp();
    CmHostReset();
    TmSetTime(1700000000);
    memset(aSession, 0, sizeof aSession);
    aSession[0].securityParam.keyXSuite = WTLS_KEYX_RSA;
    memset(&conn_, 0, sizeof conn_);
    conn_.version = 1;
    gpKeyInfo = static_cast<tagWTLSKeyInfo*>(WtlsAllocateMemory(sizeof(tagWTLSKeyInfo)));
    root_ = Make("root", "root", caKey_, caKey_);
    ASSERT_EQ(CmHostAddWtlsCertificate(CM_WTLS_CERT_ROOT, root_.data(),
                                       static_cast<UINT32>(root_.size())),
              0);
    gpKeyInfo->pCmRootCert = CmGetWtlsCertList(CM_WTLS_CERT_ROOT);
    // Accepting by default lets the chain tests see the verdict on the chain; a test about the
    // question changes the answer or the hook.
    gWxAnswer = CERTEVT_ACCEPT;
    CmHostSetQuestionHook(WxAnswerAtOnce);
  }
  void TearDown() override {
    WtlsFreePublicKey(&conn_.pPeerPuKey);
    WtlsFreeKeyInfo(&gpKeyInfo);
    CmHostReset();
    WtlsCertificateTest::TearDown();
  }
  WTLSResult Decode(const WtBytes& list) {
    const WtBytes body = WtNumber2(list);
    auto in = Exact(body);
    return WtlsDecodeCertificates(in.get(), static_cast<UINT32>(body.size()), &conn_);
  }
  WtBytes root_;
  tagWTLSConnectionState conn_;
};

TEST_F(WtlsServerCertTest, TheChainIsCheckedLinkByLinkAndAgainstItsRoot) {
  EVP_PKEY* midKey = EVP_RSA_gen(1024);
  const WtBytes gw = Make("root", "gw", serverKey_, caKey_);
  const WtBytes mid = Make("root", "mid", midKey, caKey_);
  const WtBytes gwByMid = Make("mid", "gw", serverKey_, midKey);
  // The server's certificate comes first, followed by the one that signs it. In the bad link, both
  // certificates are good on their own, but "gw" names "root" and not "mid" as its issuer. A
  // certificate whose issuer has no stored root isn't refused for that, with the user accepting as
  // the hook does here.
  struct Case {
    const char* what;
    WtBytes list;
    WTLSResult expected;
  } cases[] = {
      {"signed by the root", WxEntry(gw), WTLS_RESULT_NO_ERROR},
      {"through an intermediate", WtCat({WxEntry(gwByMid), WxEntry(mid)}), WTLS_RESULT_NO_ERROR},
      {"a link that does not sign", WtCat({WxEntry(gw), WxEntry(mid)}), WTLS_RESULT_UNKNOWN_CA},
      {"the root's signature wrong", WxEntry(Make("root", "gw", serverKey_, midKey)),
       WTLS_RESULT_BAD_CERTIFICATE},
      {"expired", WxEntry(Make("root", "gw", serverKey_, caKey_, 1699999999)),
       WTLS_RESULT_CERTIFICATE_EXPIRED},
      {"no root of its issuer: accepted", WxEntry(Make("elsewhere", "gw", serverKey_, midKey)),
       WTLS_RESULT_NO_ERROR},
      {"an X.509 certificate", WxEntry(gw, WTLS_CERTFORMAT_X509), WTLS_RESULT_DECODE_ERROR},
      {"an unknown format", WxEntry(gw, 9), WTLS_RESULT_INTERNAL_ERROR},
      {"an empty list", WtBytes{}, WTLS_RESULT_DECODE_ERROR},
      {"a cut certificate", WxEntry(WtBytes(gw.begin(), gw.end() - 1)), WTLS_RESULT_DECODE_ERROR},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Decode(c.list), c.expected) << c.what;
    // In the case with an intermediate both certificates carry RSA keys, so comparing the modulus
    // shows that the first one's was kept and not the signer's.
    if (c.expected == WTLS_RESULT_NO_ERROR) {
      // The server's own key (the first certificate's) serves the key
      // exchange.
      EXPECT_TRUE(
          conn_.pPeerPuKey != nullptr && conn_.pPeerPuKey->pRSAKey != nullptr &&
          WtOf(conn_.pPeerPuKey->pRSAKey->pModulus, conn_.pPeerPuKey->pRSAKey->uModulusSize) ==
              WxBn(serverKey_, OSSL_PKEY_PARAM_RSA_N))
          << c.what;
    } else {
      EXPECT_EQ(conn_.pPeerPuKey, nullptr) << c.what << ": the key is released";
    }
    // Released after each case, so that a key found in the next one was put there by it.
    WtlsFreePublicKey(&conn_.pPeerPuKey);
    EXPECT_EQ(gCertTrue, 1) << c.what;
  }
  // A list whose length does not fill the message.
  WtBytes body = WtNumber2(WxEntry(gw));
  // The list length now falls one byte short of the message's end, and leftover bytes are an
  // error.
  body.push_back(0);
  auto in = Exact(body);
  EXPECT_EQ(WtlsDecodeCertificates(in.get(), static_cast<UINT32>(body.size()), &conn_),
            WTLS_RESULT_DECODE_ERROR);
  // A 1024-bit server key is too long for the 512-bit RSA exchange.
  aSession[0].securityParam.keyXSuite = WTLS_KEYX_RSA_512;
  EXPECT_EQ(Decode(WxEntry(gw)), WTLS_RESULT_DECODE_ERROR);
  EVP_PKEY_free(midKey);
}

TEST_F(WtlsServerCertTest, ACertificateNotAcceptedBeforeIsPutToTheUserOnce) {
  const WtBytes gw = Make("root", "gw", serverKey_, caKey_);
  conn_.destSocket.address.ipv4 = 0x0A000001;  // the gateway 10.0.0.1
  gWxAnswer = CERTEVT_REJECT;
  EXPECT_EQ(Decode(WxEntry(gw)), WTLS_RESULT_CERTIFICATE_UNKNOWN);
  EXPECT_EQ(conn_.pPeerPuKey, nullptr);
  EXPECT_EQ(CmHostQuestionCount(), 1);
  gWxAnswer = CERTEVT_ACCEPT;
  // A reject isn't remembered: the same certificate raises a second question, and the count goes
  // from 1 to 2.
  EXPECT_EQ(Decode(WxEntry(gw)), WTLS_RESULT_NO_ERROR);
  EXPECT_EQ(CmHostQuestionCount(), 2);
  WtlsFreePublicKey(&conn_.pPeerPuKey);
  // Accepted once, the certificate is not asked about again.
  EXPECT_EQ(Decode(WxEntry(gw)), WTLS_RESULT_NO_ERROR);
  EXPECT_EQ(CmHostQuestionCount(), 2);
  CmCertificate* rec = nullptr;
  // A fresh record made from the same bytes finds the acceptance, so it goes by the certificate's
  // content and the gateway's address in text form. Zero means accepted.
  ASSERT_EQ(CmMakeWtlsCertificate(gw.data(), static_cast<UINT32>(gw.size()), &rec, 1), 0);
  EXPECT_EQ(CmCheckCertAcceptedByUser(rec, "10.0.0.1"), 0);
  // The acceptance holds for that gateway only: another one showing the
  // same certificate is asked about it.
  EXPECT_NE(CmCheckCertAcceptedByUser(rec, "10.0.0.2"), 0);
  CmFreeCertificate(rec, 1);
  conn_.destSocket.address.ipv4 = 0x0A000002;
  EXPECT_EQ(Decode(WxEntry(gw)), WTLS_RESULT_NO_ERROR);
  EXPECT_EQ(CmHostQuestionCount(), 3);
  WtlsFreePublicKey(&conn_.pPeerPuKey);
  conn_.destSocket.address.ipv4 = 0x0A000001;

  // Answers with no question open, or naming another certificate, change
  // nothing.
  const CertEvent stray = {CERTEVT_ACCEPT, 12345};
  WtlsCertCheckWithUser(&stray);
  EXPECT_EQ(gCertTrue, 1);
}

TEST_F(WtlsServerCertTest, OnlyRsaKeyedCertificatesWithoutEcdsaSignaturesAreTaken) {
  WtBytes gw = Make("root", "gw", serverKey_, caKey_);
  // The key type byte follows the subject: version, algorithm, issuer
  // (4 + 4), validity (8), subject (4 + 2).
  const size_t keyType = 2 + 8 + 8 + 6;
  // Confirms the computed offset, 24, so that a change in the certificate's layout fails here and
  // not as a puzzling result further down.
  ASSERT_EQ(gw[keyType], WTLS_PUBKEY_RSA);
  struct Case {
    const char* what;
    size_t at;
    UINT8 value;
    WTLSResult expected;
  } cases[] = {
      {"an ECDSA signature", 1, WTLS_SIGALGO_ECDSA_SHA, WTLS_RESULT_INTERNAL_ERROR},
      {"explicit parameters", keyType + 1, 255, WTLS_RESULT_INTERNAL_ERROR},
  };
  for (const Case& c : cases) {
    WtBytes changed = gw;
    changed[c.at] = c.value;
    auto in = Exact(changed);
    UINT32 size = static_cast<UINT32>(changed.size());
    CmCertificate* rec = nullptr;
    EXPECT_EQ(WtlsDecodeCmCertificate(&rec, &size, in.get(), &conn_), c.expected) << c.what;
    EXPECT_EQ(rec, nullptr) << c.what;
  }
  // Two records of the store: the second signs the first; only WTLS ones.
  CmCertificate* server = nullptr;
  CmCertificate* ca = nullptr;
  UINT32 size = static_cast<UINT32>(gw.size());
  ASSERT_EQ(WtlsDecodeCmCertificate(&server, &size, gw.data(), &conn_), WTLS_RESULT_NO_ERROR);
  EXPECT_EQ(size, gw.size());
  EXPECT_EQ(CmGetCertificateFormat(server), CERT_FORMAT_WTLS);
  ASSERT_EQ(CmMakeWtlsCertificate(root_.data(), static_cast<UINT32>(root_.size()), &ca, 1), 0);
  EXPECT_EQ(WtlsCmVerifyCertificate(server, ca, &conn_), WTLS_RESULT_NO_ERROR);
  // With the roles swapped the names no longer meet: the root's issuer is "root", while the
  // would-be signer is "gw".
  EXPECT_EQ(WtlsCmVerifyCertificate(ca, server, &conn_), WTLS_RESULT_UNKNOWN_CA);
  const std::vector<UINT8> der = Fixture("user_rsa_sha1.der");
  CmCertificate* x509 = nullptr;
  ASSERT_EQ(CmDecodeCertificate(der.data(), static_cast<UINT32>(der.size()), &x509, 1), 0);
  EXPECT_EQ(WtlsCmVerifyCertificate(server, x509, &conn_), WTLS_RESULT_UNSUPPORTED_CERTIFICATE);
  CmFreeCertificate(x509, 1);
  CmFreeCertificate(server, 1);
  CmFreeCertificate(ca, 1);
}

TEST_F(WtlsServerCertTest, CertificateListsWithFormatBytesKeepWtlsAndX509Entries) {
  const WtBytes gw = Make("root", "gw", serverKey_, caKey_);
  const std::vector<UINT8> der = Fixture("user_rsa_sha1.der");
  ASSERT_EQ(der[1], 0x82) << "a long-form DER length";
  // An entry has no length field in front of it. The decoder has to read this header, a tag and a
  // length of 3, to step over 2 + 3 = 5 bytes to the next entry.
  const WtBytes x968 = {0x30, 0x03, 1, 2, 3};
  const WtBytes list = WtCat({WxEntry(gw), WxEntry(der, WTLS_CERTFORMAT_X509),
                              WxEntry(x968, WTLS_CERTFORMAT_X968), WxEntry(root_)});
  auto in = Exact(list);
  tagWTLSCertificate* certs = nullptr;
  ASSERT_EQ(WtlsGetDecodedCertificates(&certs, static_cast<UINT32>(list.size()), in.get()),
            WTLS_RESULT_NO_ERROR);
  std::vector<UINT8> formats;
  for (const tagWTLSCertificate* c = certs; c != nullptr; c = c->pNext)
    formats.push_back(c->certFormat);
  EXPECT_EQ(formats,
            (std::vector<UINT8>{WTLS_CERTFORMAT_WTLS, WTLS_CERTFORMAT_X509, WTLS_CERTFORMAT_WTLS}))
      << "the X9.68 entry is skipped";
  ASSERT_EQ(formats.size(), 3u);
  EXPECT_EQ(certs->pWtlsCert->tbsCert.subject.pName[0], 'g');
  EXPECT_EQ(CmGetCertificateFormat(certs->pNext->pCmCert), CERT_FORMAT_X509);
  UINT32 len = 0;
  CmGetCertificateBytes(certs->pNext->pCmCert, &len);
  EXPECT_EQ(len, der.size());
  WtlsFreeCertificates(&certs);

  // The first entry of the first case is good, yet the whole list is refused. An X9.68 entry is
  // skipped when complete, but its length byte must be there, since the skip depends on it. The
  // four-byte DER has a length that fits but no certificate inside.
  struct Case {
    const char* what;
    WtBytes list;
    WTLSResult expected;
  } cases[] = {
      {"another format", WtCat({WxEntry(gw), WxEntry(gw, 4)}), WTLS_RESULT_UNSUPPORTED_CERTIFICATE},
      {"a cut X.509 certificate",
       WxEntry(WtBytes(der.begin(), der.end() - 1), WTLS_CERTFORMAT_X509),
       WTLS_RESULT_DECODE_ERROR},
      {"no DER certificate", WxEntry({0x30, 0x02, 0, 0}, WTLS_CERTFORMAT_X509),
       WTLS_RESULT_DECODE_ERROR},
      {"a length byte missing", WxEntry({0x30}, WTLS_CERTFORMAT_X968), WTLS_RESULT_DECODE_ERROR},
      {"a cut WTLS certificate", WxEntry(WtBytes(gw.begin(), gw.end() - 3)),
       WTLS_RESULT_DECODE_ERROR},
  };
  for (const Case& c : cases) {
    auto bytes = Exact(c.list);
    tagWTLSCertificate* got = nullptr;
    EXPECT_EQ(WtlsGetDecodedCertificates(&got, static_cast<UINT32>(c.list.size()), bytes.get()),
              c.expected)
        << c.what;
    EXPECT_EQ(got, nullptr) << c.what;
  }
}

// The certificate manager's verdicts on a real chain, as WTLS results: the
// self-signed fixture untrusted, trusted, and trusted but past its end.
TEST_F(WtlsServerCertTest, CertificateManagerVerdictsBecomeWtlsResults) {
  const std::vector<UINT8> der = Fixture("user_rsa_sha1.der");  // 2026-12-18 to 2036-12-15
  CmCertificate* cert = nullptr;
  ASSERT_EQ(CmDecodeCertificate(der.data(), static_cast<UINT32>(der.size()), &cert, 1), 0);
  CmCertList chain{cert, nullptr};
  auto verdict = [&] { return GetWTLSErrorCode(CmValidateCert(&chain), WTLS_CERTFORMAT_X509); };
  CmHostSetValidationTime(1830000000);  // 2027-12
  EXPECT_EQ(verdict(), WTLS_RESULT_UNKNOWN_CA) << "a root nobody trusts";
  ASSERT_EQ(CmHostAddTrustedRoot(der.data(), static_cast<UINT32>(der.size())), 0);
  EXPECT_EQ(verdict(), WTLS_RESULT_NO_ERROR);
  // The root is trusted by now, so the time is the one thing left to object to.
  CmHostSetValidationTime(2200000000);  // 2039
  EXPECT_EQ(verdict(), WTLS_RESULT_CERTIFICATE_EXPIRED);
  CmFreeCertificate(cert, 1);

  // An unsupported format outweighs the status: a valid status gives an unsupported result for
  // X9.68, and so does an expired one for format 0. A status outside the named ones, such as -1,
  // counts as a bad certificate.
  struct Case {
    int status;
    UINT8 format;
    WTLSResult expected;
  } cases[] = {
      {CM_CERT_VALID, WTLS_CERTFORMAT_WTLS, WTLS_RESULT_NO_ERROR},
      {CM_CERT_UNKNOWN_ISSUER, WTLS_CERTFORMAT_WTLS, WTLS_RESULT_UNKNOWN_CA},
      {CM_CERT_UNTRUSTED_ROOT, WTLS_CERTFORMAT_X509, WTLS_RESULT_UNKNOWN_CA},
      {CM_CERT_INVALID, WTLS_CERTFORMAT_X509, WTLS_RESULT_BAD_CERTIFICATE},
      {-1, WTLS_CERTFORMAT_WTLS, WTLS_RESULT_BAD_CERTIFICATE},
      {CM_CERT_VALID, WTLS_CERTFORMAT_X968, WTLS_RESULT_UNSUPPORTED_CERTIFICATE},
      {CM_CERT_EXPIRED, 0, WTLS_RESULT_UNSUPPORTED_CERTIFICATE},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GetWTLSErrorCode(c.status, c.format), c.expected) << c.status << " " << int(c.format);
}

// An EC key in a server certificate is refused as undecodable: only
// RSA-keyed server certificates are taken, and no key is kept.
TEST_F(WtlsServerCertTest, AnEcKeyedServerCertificateIsRefused) {
  EVP_PKEY* key = EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "wap-wsg-idm-ecid-wtls7");
  ASSERT_NE(key, nullptr);
  for (UINT8 type : {WTLS_PUBKEY_ECDH, WTLS_PUBKEY_ECDSA}) {
    // An anonymous certificate keeps the ECDSA signature algorithm out of the case; that one gives
    // an internal error instead of the decode error expected here.
    const WtBytes gw = WxEcCertificate("root", "gw", type, 7, key, nullptr);
    auto in = Exact(gw);
    UINT32 size = static_cast<UINT32>(gw.size());
    CmCertificate* rec = nullptr;
    EXPECT_EQ(WtlsDecodeCmCertificate(&rec, &size, in.get(), &conn_), WTLS_RESULT_DECODE_ERROR)
        << int(type);
    EXPECT_EQ(rec, nullptr) << int(type);
    EXPECT_EQ(Decode(WxEntry(gw)), WTLS_RESULT_DECODE_ERROR) << int(type);
    EXPECT_EQ(conn_.pPeerPuKey, nullptr) << int(type);
  }
  EVP_PKEY_free(key);
}

// The user's answers in turn, and the answer state after each.
const std::vector<UINT32>* gpWxAnswers = nullptr;
std::vector<UINT16> gWxStates;
// Gives all of a case's answers to one question, with the same parameter, and notes gCertTrue
// after each. The pointer to the answers must be set before a certificate is decoded, and the list
// must outlive that call.
void WxAnswerInTurn(ULONG param) {
  for (UINT32 event : *gpWxAnswers) {
    const CertEvent answer = {event, param};
    WtlsCertCheckWithUser(&answer);
    gWxStates.push_back(gCertTrue);
  }
}

// Only an accept or a reject ends the question: the other answers move
// the answer state without ending it; an accept keeps the certificate's
// acceptance for the gateway.
TEST_F(WtlsServerCertTest, OnlyAnAcceptOrARejectEndsTheQuestion) {
  const WtBytes gw = Make("root", "gw", serverKey_, caKey_);
  conn_.destSocket.address.ipv4 = 0x0A000001;
  CmHostSetQuestionHook(WxAnswerInTurn);
  // States follow the answers one to one: 1 and 4 lead to state 5, 5 leads to 6, 9 to 1, a reject
  // to 2 and an accept to 4. State 1 after the 9 doesn't close the question, as the reject after
  // it still counts.
  struct Case {
    std::vector<UINT32> answers;
    std::vector<UINT16> states;
    WTLSResult expected;
  } cases[] = {
      {{1, 4, 5, 9, CERTEVT_REJECT}, {5, 5, 6, 1, 2}, WTLS_RESULT_CERTIFICATE_UNKNOWN},
      {{5, 1, CERTEVT_ACCEPT}, {6, 5, 4}, WTLS_RESULT_NO_ERROR},
  };
  // The order of the cases matters. A reject keeps no acceptance, so the second case is asked
  // again; with the accepting case first, the other would pass without a question and record no
  // states.
  for (const Case& c : cases) {
    gpWxAnswers = &c.answers;
    gWxStates.clear();
    EXPECT_EQ(Decode(WxEntry(gw)), c.expected);
    EXPECT_EQ(gWxStates, c.states);
    EXPECT_EQ(gCertTrue, 1);
    WtlsFreePublicKey(&conn_.pPeerPuKey);
  }
  CmCertificate* rec = nullptr;
  ASSERT_EQ(CmMakeWtlsCertificate(gw.data(), static_cast<UINT32>(gw.size()), &rec, 1), 0);
  EXPECT_EQ(CmCheckCertAcceptedByUser(rec, "10.0.0.1"), 0);
  CmFreeCertificate(rec, 1);
}

}  // namespace
