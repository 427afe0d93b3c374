// The WTLS client's key, identifier and certificate codecs over encodings
// written out byte by byte here: round trips, the RSA modulus sizes each
// key exchange suite allows, truncated and empty fields, and the release of
// every partial record on failure (the fixture's leak check).
#include <cstring>
#include <vector>

#include "WtlsTestEnv.h"

namespace {

// Builds the public key in the order the decoder reads it: exponent 65537, then the modulus, both
// behind a two-byte length. The modulus bytes run 0x80, 0x81 and so on, so the first is never zero
// and the length in bytes is the real modulus size. With 64 bytes the result is 2 + 3 + 2 + 64 =
// 71 bytes long.
WtBytes WcRsaKey(size_t modulusBytes) {
  WtBytes modulus(modulusBytes);
  for (size_t i = 0; i < modulusBytes; i++) modulus[i] = static_cast<UINT8>(0x80 | i);
  return WtCat({WtNumber2({0x01, 0x00, 0x01}), WtNumber2(modulus)});
}

class WtlsCodecTest : public WtlsTest {};

// Decodes through the connection, so the outcome depends on the suite stored in session 0 as well
// as on the bytes. The same 128-byte modulus passes under WTLS_KEYX_RSA and fails under the 512
// and 768 suites, while 100 bytes fails even under WTLS_KEYX_RSA.
TEST_F(WtlsCodecTest, RSAPublicKeyRoundTripsAndItsModulusMustSuitTheSuite) {
  struct Case {
    UINT8 suite;
    size_t modulusBytes;
    WTLSResult expected;
  } cases[] = {
      {WTLS_KEYX_RSA, 128, WTLS_RESULT_NO_ERROR},
      {WTLS_KEYX_RSA_512, 128, WTLS_RESULT_DECODE_ERROR},
      {WTLS_KEYX_RSA_512, 64, WTLS_RESULT_NO_ERROR},
      {WTLS_KEYX_RSA_768, 96, WTLS_RESULT_NO_ERROR},
      {WTLS_KEYX_RSA_ANON_768, 128, WTLS_RESULT_DECODE_ERROR},
      {WTLS_KEYX_RSA, 100, WTLS_RESULT_DECODE_ERROR},
  };
  for (const Case& c : cases) {
    aSession[0].securityParam.keyXSuite = c.suite;
    // The spare 0xEE after the key shows that the decoder stops at the end of the modulus: size
    // goes in as the input length and must come back one less.
    WtBytes wire = WtCat({WcRsaKey(c.modulusBytes), {0xEE}});
    auto in = Exact(wire);
    UINT32 size = static_cast<UINT32>(wire.size());
    SecRSAPublicKey* key = nullptr;
    ASSERT_EQ(WtlsDecodeRSAPublicKey(&key, &size, in.get(), &conn_), c.expected)
        << int(c.suite) << " " << c.modulusBytes;
    if (c.expected != WTLS_RESULT_NO_ERROR) {
      EXPECT_EQ(key, nullptr);
      continue;
    }
    EXPECT_EQ(size, wire.size() - 1);
    EXPECT_EQ(key->uModulusSize, c.modulusBytes);
    // With a null output the encoder returns the length it needs, which sizes the buffer for the
    // second call that writes the bytes.
    WtBytes out(static_cast<size_t>(WtlsEncodeRSAPublicKey(nullptr, key)));
    EXPECT_EQ(WtlsEncodeRSAPublicKey(out.data(), key), static_cast<int>(wire.size() - 1));
    EXPECT_EQ(out, WtBytes(wire.begin(), wire.end() - 1));
    WtlsFreeRSAPublicKey(&key);
  }
}

TEST_F(WtlsCodecTest, KeyDecodersRefuseEmptyAndTruncatedNumbers) {
  const WtBytes kRsaEmptyExponent = WtCat({WtNumber2({}), WtNumber2({1, 2, 3})});
  // The exponent is well formed (length 1, value 3), so the refusal has to come from the modulus,
  // which claims 8 bytes where 3 are left.
  const WtBytes kRsaShortModulus = {0x00, 0x01, 0x03, 0x00, 0x08, 1, 2, 3};
  // The inputs break a length rule in different places: a zero length, a length running past the
  // input (DH claims 5 bytes and has 2, EC claims 3 and has 2), or a field that is absent. The RSA
  // private key needs eight numbers and gets seven, so seven good fields are already read when it
  // fails.
  struct Case {
    const char* what;
    WtBytes wire;
    int kind;  // 0 RSA public, 1 RSA private, 2 DH public, 3 DH private, 4 EC public, 5 EC private
  } cases[] = {
      {"rsa empty exponent", kRsaEmptyExponent, 0},
      {"rsa short modulus", kRsaShortModulus, 0},
      {"rsa private missing coefficient",
       WtCat({WtNumber2({1}), WtNumber2({2}), WtNumber2({3}), WtNumber2({4}), WtNumber2({5}),
              WtNumber2({6}), WtNumber2({7})}),
       1},
      {"dh empty y", {0x00, 0x00}, 2},
      {"dh y past the end", {0x00, 0x05, 1, 2}, 2},
      {"dh private empty", {0x00}, 3},
      {"ec empty point", {0x00, 0x04}, 4},
      {"ec point past the end", {0x03, 0x04, 0x01}, 4},
      {"ec private missing", {}, 5},
  };
  for (const Case& c : cases) {
    auto in = Exact(c.wire);
    UINT32 size = static_cast<UINT32>(c.wire.size());
    WTLSResult res = 0;
    // Starts as a non-null marker that must never be dereferenced. The null check after the call
    // therefore proves that the decoder cleared the pointer itself, which a null start could not
    // show.
    void* key = reinterpret_cast<void*>(1);
    switch (c.kind) {
      case 0:
        // No connection is passed, so no suite limits the modulus size and the error can only come
        // from the malformed numbers.
        res = WtlsDecodeRSAPublicKey(reinterpret_cast<SecRSAPublicKey**>(&key), &size, in.get(),
                                     nullptr);
        break;
      case 1:
        res = WtlsDecodeRSAPrivateKey(reinterpret_cast<SecRSAPrivateKey**>(&key), &size, in.get());
        break;
      case 2:
        res = WtlsDecodeDHPublicKey(reinterpret_cast<SecDHPublicKey**>(&key), &size, in.get());
        break;
      case 3:
        res = WtlsDecodeDHPrivateKey(reinterpret_cast<SecDHPrivateKey**>(&key), &size, in.get());
        break;
      case 4:
        res = WtlsDecodeECPublicKey(reinterpret_cast<SecECPublicKey**>(&key), &size, in.get());
        break;
      default:
        res = WtlsDecodeECPrivateKey(reinterpret_cast<SecECPrivateKey**>(&key), &size, in.get());
        break;
    }
    EXPECT_EQ(res, WTLS_RESULT_DECODE_ERROR) << c.what;
    EXPECT_EQ(key, nullptr) << c.what;
  }
}

// Gives neighbouring fields different lengths and fill bytes, so two swapped fields would show up
// in the sizes or contents checked below.
TEST_F(WtlsCodecTest, PrivateKeysAndOneNumberKeysDecodeTheirFieldsInOrder) {
  WtBytes rsa;
  // Number i is i bytes long and filled with 0x10 * i. The third is therefore three bytes of 0x30
  // and the eighth is eight bytes of 0x80.
  for (UINT8 i = 1; i <= 8; i++)
    rsa = WtCat({rsa, WtNumber2(WtBytes(i, static_cast<UINT8>(0x10 * i)))});
  auto in = Exact(rsa);
  UINT32 size = static_cast<UINT32>(rsa.size());
  SecRSAPrivateKey* pr = nullptr;
  ASSERT_EQ(WtlsDecodeRSAPrivateKey(&pr, &size, in.get()), WTLS_RESULT_NO_ERROR);
  EXPECT_EQ(size, rsa.size());
  // The private key starts with the modulus, unlike the public key, which starts with the
  // exponent. The private exponent is the third number and the coefficient the eighth.
  EXPECT_EQ(pr->uModulusSize, 1);
  EXPECT_EQ(pr->uPrivateExponentSize, 3);
  EXPECT_EQ(pr->pPrivateExponent[2], 0x30);
  EXPECT_EQ(pr->uCoefficientSize, 8);
  EXPECT_EQ(pr->pCoefficient[7], 0x80);
  WtlsFreeRSAPrivateKey(&pr);

  const WtBytes dh = {0x00, 0x03, 7, 8, 9, 0xFF};
  in = Exact(dh);
  size = static_cast<UINT32>(dh.size());
  SecDHPublicKey* y = nullptr;
  ASSERT_EQ(WtlsDecodeDHPublicKey(&y, &size, in.get()), WTLS_RESULT_NO_ERROR);
  // Two length bytes and three value bytes are used; the trailing 0xFF must not be counted.
  EXPECT_EQ(size, 5u);
  UINT8 out[8] = {};
  EXPECT_EQ(WtlsEncodeDHPublicKey(out, y), 5);
  EXPECT_EQ(WtBytes(out, out + 5), WtBytes(dh.begin(), dh.begin() + 5));
  WtlsFreeDHPublicKey(&y);

  // An EC point has a one-byte length, against two bytes for a DH value. The 0x03 here covers the
  // three bytes that follow it, 0x04 included.
  const WtBytes ec = {0x03, 0x04, 0xAA, 0xBB};
  in = Exact(ec);
  size = static_cast<UINT32>(ec.size());
  SecECPublicKey* point = nullptr;
  ASSERT_EQ(WtlsDecodeECPublicKey(&point, &size, in.get()), WTLS_RESULT_NO_ERROR);
  EXPECT_EQ(WtlsEncodeECPublicKey(out, point), 4);
  EXPECT_EQ(WtBytes(out, out + 4), ec);
  WtlsFreeECPublicKey(&point);
  // The encoder's return value carries either a byte count or an error code, so a caller must tell
  // the two apart before using it as a length. A point with no bytes gives the error.
  SecECPublicKey empty = {};
  EXPECT_EQ(WtlsEncodeECPublicKey(out, &empty), WTLS_RESULT_INTERNAL_ERROR);
}

// Accepted identifiers go through decode, encode, decode again and compare. Refused ones stop
// after the first decode with nothing released here, so the decoder must not leave anything
// allocated behind an error.
TEST_F(WtlsCodecTest, IdentifiersDecodeCompareAndEncodeBack) {
  // A key hash has no length byte: its 20 bytes follow the type directly, which is why three bytes
  // after the type are too few in the refused case below.
  WtBytes hash = {WTLS_IDTYPE_KEY_HASH_SHA};
  for (int i = 0; i < 20; i++) hash.push_back(static_cast<UINT8>(i));
  struct Case {
    WtBytes wire;
    WTLSResult expected;
  } cases[] = {
      {{WTLS_IDTYPE_NULL}, WTLS_RESULT_NO_ERROR},
      {{WTLS_IDTYPE_TEXT, 0x00, 0x6A, 3, 'g', 'w', '1'}, WTLS_RESULT_NO_ERROR},
      {{WTLS_IDTYPE_BINARY, 2, 0xDE, 0xAD}, WTLS_RESULT_NO_ERROR},
      {{WTLS_IDTYPE_X509_NAME, 3, 0x30, 0x01, 0x00}, WTLS_RESULT_NO_ERROR},
      {hash, WTLS_RESULT_NO_ERROR},
      {{WTLS_IDTYPE_TEXT, 0x00, 0x6A, 0}, WTLS_RESULT_DECODE_ERROR},
      {{WTLS_IDTYPE_BINARY, 0}, WTLS_RESULT_DECODE_ERROR},
      {{WTLS_IDTYPE_X509_NAME, 0}, WTLS_RESULT_INTERNAL_ERROR},
      {{WTLS_IDTYPE_BINARY, 4, 1, 2}, WTLS_RESULT_DECODE_ERROR},
      {{WTLS_IDTYPE_KEY_HASH_SHA, 1, 2, 3}, WTLS_RESULT_DECODE_ERROR},
      {{7, 1, 2}, WTLS_RESULT_ILLEGAL_PARAMETER},
  };
  for (const Case& c : cases) {
    auto in = Exact(c.wire);
    UINT32 size = static_cast<UINT32>(c.wire.size());
    tagWTLSIdentifier id;
    ASSERT_EQ(WtlsDecodeIdentifier(&id, &size, in.get()), c.expected) << int(c.wire[0]);
    if (c.expected != WTLS_RESULT_NO_ERROR) continue;
    EXPECT_EQ(size, c.wire.size());
    // Four bytes more than needed, so that the encoder has to lower room to the length it really
    // wrote.
    WtBytes out(size + 4);
    UINT32 room = static_cast<UINT32>(out.size());
    ASSERT_EQ(WtlsEncodeIdentifier(out.data(), &room, &id), WTLS_RESULT_NO_ERROR);
    EXPECT_EQ(WtBytes(out.begin(), out.begin() + room), c.wire);
    tagWTLSIdentifier again;
    UINT32 againSize = size;
    ASSERT_EQ(WtlsDecodeIdentifier(&again, &againSize, out.data()), WTLS_RESULT_NO_ERROR);
    EXPECT_EQ(WtlsCompareIdentifier(&id, &again), WTLS_RESULT_NO_ERROR);
    // The null identifier has no name byte to change. For the others a single flipped bit must
    // make the comparison fail.
    if (id.nameSize != 0) {
      again.pName[0] ^= 1;
      EXPECT_EQ(WtlsCompareIdentifier(&id, &again), WTLS_RESULT_INTERNAL_ERROR);
    }
    // Both identifiers are local variables, so these calls may release what the identifier holds
    // but not the structure itself.
    WtlsFreeIdentifier(&id, FALSE);
    WtlsFreeIdentifier(&again, FALSE);
  }
  // No identifier encodes as the null one; an empty binary name or too
  // little room is refused.
  UINT8 one[1] = {0xFF};
  UINT32 room = 1;
  EXPECT_EQ(WtlsEncodeIdentifier(one, &room, nullptr), WTLS_RESULT_NO_ERROR);
  EXPECT_EQ(one[0], WTLS_IDTYPE_NULL);
  tagWTLSIdentifier empty = {};
  empty.idType = WTLS_IDTYPE_BINARY;
  room = 1;
  EXPECT_EQ(WtlsEncodeIdentifier(one, &room, &empty), WTLS_RESULT_INTERNAL_ERROR);
  UINT8 name[2] = {1, 2};
  empty.pName = name;
  empty.nameSize = 2;
  // The encoding needs four bytes: type, length and two of the name. Room for three is one short.
  room = 3;
  EXPECT_EQ(WtlsEncodeIdentifier(one, &room, &empty), WTLS_RESULT_INTERNAL_ERROR);
}

// A WTLS certificate: version 1, the given signature algorithm, issuer
// "ca", validity, subject "gw", the key, the signature.
WtBytes WcCertificate(UINT8 sigAlgo, UINT8 keyType, const WtBytes& key, UINT8 param = 0) {
  // The part before the key is 24 bytes: version and algorithm (2), issuer (6), two validity times
  // (8), subject (6), key type and parameter index (2). The first time, 0x3B9ACA00, is 1000000000.
  // Tests that cut or check the encoding rely on these offsets.
  WtBytes cert = {1,
                  sigAlgo,
                  WTLS_IDTYPE_TEXT,
                  0x00,
                  0x04,
                  2,
                  'c',
                  'a',
                  0x3B,
                  0x9A,
                  0xCA,
                  0x00,
                  0x7F,
                  0xFF,
                  0xFF,
                  0xFF,
                  WTLS_IDTYPE_TEXT,
                  0x00,
                  0x04,
                  2,
                  'g',
                  'w',
                  keyType,
                  param};
  cert = WtCat({cert, key});
  // An anonymous certificate ends with its key; not even an empty signature length follows.
  if (sigAlgo != WTLS_SIGALGO_ANON) cert = WtCat({cert, WtNumber2({0x51, 0x52, 0x53})});
  return cert;
}

TEST_F(WtlsCodecTest, CertificatesDecodeAndEncodeBackByteForByte) {
  const WtBytes kEcPoint = {0x03, 0x04, 0x11, 0x22};
  struct Case {
    UINT8 sigAlgo;
    UINT8 keyType;
    WtBytes key;
  } cases[] = {{WTLS_SIGALGO_RSA_SHA, WTLS_PUBKEY_RSA, WcRsaKey(64)},
               {WTLS_SIGALGO_ANON, WTLS_PUBKEY_RSA, WcRsaKey(96)},
               {WTLS_SIGALGO_ECDSA_SHA, WTLS_PUBKEY_ECDSA, kEcPoint},
               {WTLS_SIGALGO_ECDSA_SHA, WTLS_PUBKEY_ECDH, kEcPoint}};
  for (const Case& c : cases) {
    WtBytes wire = WcCertificate(c.sigAlgo, c.keyType, c.key);
    auto in = Exact(wire);
    UINT32 size = static_cast<UINT32>(wire.size());
    // Left uninitialised on purpose of the check: every field compared, encoded or freed below
    // must have been set by the decoder, pSig of the anonymous certificate included.
    tagWTLSWtlsCertificate cert;
    ASSERT_EQ(WtlsDecodeWtlsCertificateII(&cert, &size, in.get()), WTLS_RESULT_NO_ERROR);
    EXPECT_EQ(size, wire.size());
    EXPECT_EQ(cert.tbsCert.validNotBefore, 1000000000u);
    EXPECT_EQ(cert.tbsCert.validNotAfter, 0x7FFFFFFFu);
    EXPECT_EQ(cert.tbsCert.subject.pName[0], 'g');
    UINT32 outSize = 0;
    // The first call, without a buffer, sets outSize to the length needed; the second writes into
    // a buffer of that length.
    ASSERT_EQ(WtlsEncodeWtlsCertificate(nullptr, &outSize, &cert), WTLS_RESULT_NO_ERROR);
    WtBytes out(outSize);
    ASSERT_EQ(WtlsEncodeWtlsCertificate(out.data(), &outSize, &cert), WTLS_RESULT_NO_ERROR);
    EXPECT_EQ(out, wire);
    WtlsFreeTBSCertificate(&cert.tbsCert);
    WtlsFreeOctet(&cert.pSig);
  }
}

TEST_F(WtlsCodecTest, CertificateDecoderRefusesWhatItCannotUse) {
  WtBytes good = WcCertificate(WTLS_SIGALGO_RSA_SHA, WTLS_PUBKEY_RSA, WcRsaKey(64));
  struct Case {
    const char* what;
    WtBytes wire;
    WTLSResult expected;
  } cases[] = {
      {"explicit parameters", WcCertificate(WTLS_SIGALGO_ANON, WTLS_PUBKEY_RSA, WcRsaKey(64), 255),
       WTLS_RESULT_INTERNAL_ERROR},
      {"unknown key type", WcCertificate(WTLS_SIGALGO_ANON, 9, WcRsaKey(64)),
       WTLS_RESULT_DECODE_ERROR},
      {"unknown signature algorithm", WcCertificate(7, WTLS_PUBKEY_RSA, WcRsaKey(64)),
       WTLS_RESULT_DECODE_ERROR},
      {"signature cut short", WtBytes(good.begin(), good.end() - 1), WTLS_RESULT_DECODE_ERROR},
      {"validity cut short", WtBytes(good.begin(), good.begin() + 10), WTLS_RESULT_DECODE_ERROR},
  };
  for (const Case& c : cases) {
    auto in = Exact(c.wire);
    UINT32 size = static_cast<UINT32>(c.wire.size());
    tagWTLSWtlsCertificate* cert = nullptr;
    EXPECT_EQ(WtlsDecodeWtlsCertificate(&cert, &size, in.get(), nullptr), c.expected) << c.what;
    EXPECT_EQ(cert, nullptr) << c.what;
  }
  // With a connection the key's modulus must suit the session's suite.
  aSession[0].securityParam.keyXSuite = WTLS_KEYX_RSA_768;
  // The key is 128 bytes where the 768-bit suite takes 96. The certificate is otherwise well
  // formed, so the error comes from the suite check.
  WtBytes big = WcCertificate(WTLS_SIGALGO_ANON, WTLS_PUBKEY_RSA, WcRsaKey(128));
  auto in = Exact(big);
  UINT32 size = static_cast<UINT32>(big.size());
  tagWTLSWtlsCertificate* cert = nullptr;
  EXPECT_EQ(WtlsDecodeWtlsCertificate(&cert, &size, in.get(), &conn_), WTLS_RESULT_DECODE_ERROR);
  EXPECT_EQ(cert, nullptr);
}

TEST_F(WtlsCodecTest, FreeMemoryZeroFillsAndToleratesEmptyPointers) {
  UINT8* p = static_cast<UINT8*>(WtlsAllocateMemory(16));
  ASSERT_NE(p, nullptr);
  for (int i = 0; i < 16; i++) EXPECT_EQ(p[i], 0);
  WtlsFreeMemory(reinterpret_cast<void**>(&p), 16);
  EXPECT_EQ(p, nullptr);
  // The first call has set p to null, so this one releases nothing; the next passes no pointer
  // variable at all. Clean-up code can thus run twice or on fields that were never filled.
  WtlsFreeMemory(reinterpret_cast<void**>(&p), 16);
  WtlsFreeMemory(nullptr, 16);
  UINT8 b[4];
  WtlsHtoNLtoC(b, 0x01020304);
  EXPECT_EQ(WtlsNtoHCtoL(b), 0x01020304u);
  // A round trip alone would also pass with both conversions in the wrong byte order. Looking at
  // the first byte pins the order to high byte first.
  EXPECT_EQ(b[0], 1);
  WtlsHtoNStoC(b, 0xA1B2);
  EXPECT_EQ(b[0], 0xA1);
  EXPECT_EQ(WtlsNtoHCtoS(b), 0xA1B2);
  UINT16 n = WtlsHtoNS(0x0102);
  // Reads the value as it lies in memory, so the check holds on a host of either byte order.
  EXPECT_EQ(reinterpret_cast<UINT8*>(&n)[0], 1);
}

}  // namespace
