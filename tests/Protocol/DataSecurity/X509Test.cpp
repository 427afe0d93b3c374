// User certificates: real DER certificates (RSA with SHA-1 or SHA-256,
// version 1, EC) decoded into their fields, and malformed encodings
// (truncated, trailing bytes, wrong tags, lengths changed byte by byte)
// refused cleanly with nothing left allocated.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "SecTestEnv.h"
#include "X509.h"

namespace {

std::string Text(const ASN1Object* o) {
  return o == nullptr ? "" : std::string(reinterpret_cast<const char*>(o->pValue), o->uLen);
}

int Nid(const ASN1ObjectIdentifier* oid) { return oid == nullptr ? 0 : oid->nNid; }

TEST_F(SecTest, RsaCertificateDecodesIntoItsFields) {
  const std::vector<UINT8> der = Fixture("user_rsa_sha1.der");
  ASSERT_EQ(der.size(), 800u);
  auto bytes = SecTest::Exact(der);
  X509Cert* cert = nullptr;
  ASSERT_EQ(X509DecodeCert(&cert, bytes.get(), der.size()), X509_RESULT_NO_ERROR);
  ASSERT_NE(cert, nullptr);
  const X509TBSCertificate* tbs = cert->pTbsCert;
  ASSERT_NE(tbs, nullptr);
  // The signed bytes: the TBSCertificate with its header, inside the input.
  EXPECT_EQ(tbs->pBytes, bytes.get() + 4);
  EXPECT_EQ(tbs->uBytesLen, 4 + 645);
  ASSERT_NE(tbs->pVersion, nullptr);
  EXPECT_EQ(tbs->pVersion->uLen, 1);
  EXPECT_EQ(tbs->pVersion->pValue[0], 2);  // v3
  ASSERT_NE(tbs->pSerialNum, nullptr);
  EXPECT_EQ(tbs->pSerialNum->uLen, 20);
  EXPECT_EQ(tbs->pSerialNum->pValue[0], 0x0D);
  EXPECT_EQ(tbs->pSerialNum->pValue[19], 0x74);
  EXPECT_NE(tbs->pSerialNum->pValue, bytes.get() + 15);  // copied
  EXPECT_EQ(Nid(tbs->pAlgoId->pAlgorithm), 65);
  ASSERT_NE(tbs->pAlgoId->pParameters, nullptr);
  EXPECT_EQ(tbs->pAlgoId->pParameters->nTag, ASN1_NULL);

  const struct {
    int nid;
    const char* value;
  } kName[] = {{14, "FI"},
               {16, "Uusimaa"},
               {15, "Espoo"},
               {17, "Handset Test"},
               {18, "Secure Transport"},
               {13, "user.example.test"},
               {48, "user@example.test"}};
  for (const X509Names* names : {tbs->pIssuerName, tbs->pSubjectName}) {
    ASSERT_NE(names, nullptr);
    EXPECT_EQ(names->uMemNum, X509_DEFAULT_NAMES_NUM);
    ASSERT_EQ(names->uUsedNum, 7);
    for (int i = 0; i < 7; i++) {
      EXPECT_EQ(Nid(names->ppNameEntrys[i]->pType), kName[i].nid) << i;
      EXPECT_EQ(Text(names->ppNameEntrys[i]->u), kName[i].value) << i;
    }
  }
  ASSERT_NE(tbs->pValidity, nullptr);
  EXPECT_EQ(tbs->pValidity->pNotBefore->type, 23);
  EXPECT_EQ(Text(tbs->pValidity->pNotBefore->u), "261218142744Z");
  EXPECT_EQ(tbs->pValidity->pNotAfter->type, 23);
  EXPECT_EQ(Text(tbs->pValidity->pNotAfter->u), "361215142744Z");
  ASSERT_NE(tbs->pSubjectPuKeyInfo, nullptr);
  EXPECT_EQ(Nid(tbs->pSubjectPuKeyInfo->pAlgoId->pAlgorithm), 6);
  ASSERT_NE(tbs->pSubjectPuKeyInfo->pPuKey, nullptr);
  EXPECT_EQ(tbs->pSubjectPuKeyInfo->pPuKey->nTag, ASN1_BIT_STRING);
  EXPECT_EQ(tbs->pSubjectPuKeyInfo->pPuKey->pValue[0], 0);  // no unused bits
  EXPECT_EQ(tbs->pIssuerID, nullptr);
  EXPECT_EQ(tbs->pExtensions, nullptr);
  EXPECT_EQ(Nid(cert->pSignatureAlgorithm->pAlgorithm), 65);
  ASSERT_NE(cert->pSignatureValue, nullptr);
  EXPECT_EQ(cert->pSignatureValue->uLen, 129);  // 1024-bit signature
  EXPECT_EQ(memcmp(cert->pSignatureValue->pValue, bytes.get() + 800 - 129, 129), 0);
  X509FreeCert(&cert);
  EXPECT_EQ(cert, nullptr);
  X509FreeCert(&cert);
}

TEST_F(SecTest, OtherCertificateShapesDecode) {
  struct {
    const char* file;
    bool hasVersion;
    int sigNid;  // 0: not in the identifier table
    int keyNid;
    UINT8 keyParamTag;
    const char* cn;  // value of the last subject attribute
  } kCases[] = {
      // Without the [0] field there is no version and nothing is consumed.
      {"user_v1.der", false, 65, 6, ASN1_NULL, "v1.example.test"},
      // Identifiers outside the table leave the identifier empty but are
      // stepped over, so the parameters are still the right object.
      {"user_rsa_sha256.der", true, 0, 6, ASN1_NULL, "sha256.example.test"},
      {"user_ec.der", true, 0, 0, ASN1_OBJECT_ID, "ec.example.test"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.file);
    const std::vector<UINT8> der = Fixture(c.file);
    auto bytes = SecTest::Exact(der);
    X509Cert* cert = nullptr;
    ASSERT_EQ(X509DecodeCert(&cert, bytes.get(), der.size()), X509_RESULT_NO_ERROR);
    const X509TBSCertificate* tbs = cert->pTbsCert;
    EXPECT_EQ(tbs->pVersion != nullptr, c.hasVersion);
    ASSERT_NE(tbs->pSerialNum, nullptr);
    EXPECT_EQ(Nid(tbs->pAlgoId->pAlgorithm), c.sigNid);
    EXPECT_EQ(Nid(cert->pSignatureAlgorithm->pAlgorithm), c.sigNid);
    EXPECT_EQ(Nid(tbs->pSubjectPuKeyInfo->pAlgoId->pAlgorithm), c.keyNid);
    ASSERT_NE(tbs->pSubjectPuKeyInfo->pAlgoId->pParameters, nullptr);
    EXPECT_EQ(tbs->pSubjectPuKeyInfo->pAlgoId->pParameters->nTag, c.keyParamTag);
    const X509Names* subject = tbs->pSubjectName;
    ASSERT_GT(subject->uUsedNum, 0);
    EXPECT_EQ(Nid(subject->ppNameEntrys[subject->uUsedNum - 1]->pType), 13);
    EXPECT_EQ(Text(subject->ppNameEntrys[subject->uUsedNum - 1]->u), c.cn);
    EXPECT_EQ(Text(tbs->pValidity->pNotAfter->u).size(), 13u);
    X509FreeCert(&cert);
  }
}

TEST_F(SecTest, CertificateMustFillTheInputExactly) {
  std::vector<UINT8> der = Fixture("user_rsa_sha1.der");
  // One extra byte behind the certificate.
  der.push_back(0);
  auto extra = SecTest::Exact(der);
  X509Cert* cert = nullptr;
  EXPECT_EQ(X509DecodeCert(&cert, extra.get(), der.size()), X509_RESULT_DECODE_ERROR);
  EXPECT_EQ(cert, nullptr);
  der.pop_back();
  // Every shorter input is refused without reading past its end.
  for (size_t n = 0; n < der.size(); n++) {
    auto bytes = SecTest::Exact(std::vector<UINT8>(der.begin(), der.begin() + n));
    ASSERT_EQ(X509DecodeCert(&cert, bytes.get(), n), X509_RESULT_DECODE_ERROR) << n;
    ASSERT_EQ(cert, nullptr);
  }
}

TEST_F(SecTest, WrongTagsAreRefused) {
  const std::vector<UINT8> der = Fixture("user_rsa_sha1.der");
  const struct {
    const char* what;
    size_t offset;
    UINT8 tag;
  } kCases[] = {
      {"certificate as SET", 0, 0x31},
      {"TBSCertificate as OCTET STRING", 4, 0x04},
      {"serial number as OCTET STRING", 13, 0x04},
      {"algorithm as SET", 35, 0x31},
      {"algorithm identifier as INTEGER", 37, 0x02},
      {"issuer RDN as SEQUENCE", 53, 0x30},
      {"notBefore as OCTET STRING", 214, 0x04},
      {"signature as OCTET STRING", 800 - 132, 0x04},
      {"multi-byte tag in the issuer", 50, 0x3F},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    std::vector<UINT8> bad = der;
    bad[c.offset] = c.tag;
    auto bytes = SecTest::Exact(bad);
    X509Cert* cert = nullptr;
    X509Result r = X509DecodeCert(&cert, bytes.get(), bad.size());
    EXPECT_TRUE(r == X509_RESULT_DECODE_ERROR || r == X509_RESULT_INTERNAL_ERROR) << r;
    EXPECT_EQ(cert, nullptr);
  }
}

// Every byte changed to a few values: the decoder either accepts the
// result or refuses it, stays inside the input and leaves nothing
// allocated (the heap is checked at the end of the test).
TEST_F(SecTest, CorruptedBytesNeverReadOutsideTheCertificate) {
  const std::vector<UINT8> der = Fixture("user_rsa_sha1.der");
  int refused = 0;
  for (size_t i = 0; i < der.size(); i++) {
    for (UINT8 v : {UINT8{0x00}, UINT8{0x7F}, UINT8{0x81}, UINT8{0x84}, UINT8{0xFF}}) {
      if (der[i] == v) continue;
      std::vector<UINT8> bad = der;
      bad[i] = v;
      auto bytes = SecTest::Exact(bad);
      X509Cert* cert = nullptr;
      X509Result r = X509DecodeCert(&cert, bytes.get(), bad.size());
      if (r == X509_RESULT_NO_ERROR) {
        ASSERT_NE(cert, nullptr);
        X509FreeCert(&cert);
      } else {
        ASSERT_TRUE(r == X509_RESULT_DECODE_ERROR || r == X509_RESULT_INTERNAL_ERROR ||
                    r == X509_RESULT_UNSUPPORTED_CERT)
            << i << " " << r;
        ASSERT_EQ(cert, nullptr);
        refused++;
      }
    }
  }
  // Length and tag bytes are everywhere in the header part.
  EXPECT_GT(refused, 500);
}

// A Name of n RDNs of one commonName each.
std::vector<UINT8> NameOf(int n, bool secondAttribute = false) {
  std::vector<UINT8> rdns;
  for (int i = 0; i < n; i++) {
    std::vector<UINT8> atv = {0x30, 0x08, 0x06, 0x03, 0x55,
                              0x04, 0x03, 0x0C, 0x01, static_cast<UINT8>('a' + i)};
    std::vector<UINT8> set = atv;
    if (secondAttribute && i == 0) {
      // A multi-valued RDN: an organisation beside the common name.
      const UINT8 org[] = {0x30, 0x08, 0x06, 0x03, 0x55, 0x04, 0x0A, 0x0C, 0x01, 'O'};
      set.insert(set.end(), org, org + sizeof(org));
    }
    rdns.push_back(0x31);
    rdns.push_back(static_cast<UINT8>(set.size()));
    rdns.insert(rdns.end(), set.begin(), set.end());
  }
  std::vector<UINT8> name = {0x30, 0x81, static_cast<UINT8>(rdns.size())};
  name.insert(name.end(), rdns.begin(), rdns.end());
  return name;
}

TEST_F(SecTest, NamesHoldUpToSixteenAttributes) {
  for (int n : {1, 16, 17}) {
    SCOPED_TRACE(n);
    const std::vector<UINT8> in = NameOf(n);
    auto bytes = SecTest::Exact(in);
    X509Names* names = nullptr;
    UINT32 consumed = 0;
    X509Result r = X509DecodeNames(&names, &consumed, bytes.get(), in.size());
    if (n > 16) {
      EXPECT_EQ(r, X509_RESULT_UNSUPPORTED_CERT);
      EXPECT_EQ(names, nullptr);
      continue;
    }
    ASSERT_EQ(r, X509_RESULT_NO_ERROR);
    EXPECT_EQ(consumed, in.size());
    ASSERT_EQ(names->uUsedNum, n);
    EXPECT_EQ(Text(names->ppNameEntrys[n - 1]->u), std::string(1, static_cast<char>('a' + n - 1)));
    X509FreeNames(&names);
  }
  // Of a multi-valued RDN the first attribute is kept and the next RDN is
  // read from behind the whole SET.
  const std::vector<UINT8> in = NameOf(2, true);
  auto bytes = SecTest::Exact(in);
  X509Names* names = nullptr;
  UINT32 consumed = 0;
  ASSERT_EQ(X509DecodeNames(&names, &consumed, bytes.get(), in.size()), X509_RESULT_NO_ERROR);
  ASSERT_EQ(names->uUsedNum, 2);
  EXPECT_EQ(Nid(names->ppNameEntrys[0]->pType), 13);
  EXPECT_EQ(Text(names->ppNameEntrys[0]->u), "a");
  EXPECT_EQ(Nid(names->ppNameEntrys[1]->pType), 13);
  EXPECT_EQ(Text(names->ppNameEntrys[1]->u), "b");
  X509FreeNames(&names);
}

TEST_F(SecTest, TimesKeepTheirKind) {
  const struct {
    std::vector<UINT8> in;
    X509Result result;
    int type;
  } kCases[] = {
      {{0x17, 0x03, '2', '6', 'Z'}, X509_RESULT_NO_ERROR, 23},
      {{0x18, 0x03, '2', '0', 'Z'}, X509_RESULT_NO_ERROR, 24},
      {{0x04, 0x03, '2', '6', 'Z'}, X509_RESULT_DECODE_ERROR, 0},
      {{0x17, 0x04, '2', '6', 'Z'}, X509_RESULT_DECODE_ERROR, 0},
  };
  for (const auto& c : kCases) {
    auto bytes = SecTest::Exact(c.in);
    X509Time* t = nullptr;
    UINT32 consumed = 0;
    ASSERT_EQ(X509DecodeTime(&t, &consumed, bytes.get(), c.in.size()), c.result);
    if (c.result != X509_RESULT_NO_ERROR) {
      EXPECT_EQ(t, nullptr);
      continue;
    }
    EXPECT_EQ(t->type, c.type);
    EXPECT_EQ(consumed, 5u);
    X509FreeTime(&t);
  }
}

}  // namespace
