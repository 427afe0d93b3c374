// Single DER objects: length forms, the 16-bit length limit, tags the
// decoder does not handle, copies against views into the input, and
// object identifiers numbered by the table.
#include <cstring>
#include <memory>
#include <vector>

#include "Asn1.h"
#include "SecTestEnv.h"

namespace {

struct LengthCase {
  const char* what;
  std::vector<UINT8> header;  // tag and length octets
  UINT32 contentBytes;        // content bytes that follow in the input
  int result;
  UINT16 length;
};

TEST_F(SecTest, ObjectLengthsAreReadInsideTheInput) {
  const LengthCase kCases[] = {
      {"short form", {0x04, 0x03}, 3, ASN1_RESULT_NO_ERROR, 3},
      {"empty content", {0x05, 0x00}, 0, ASN1_RESULT_NO_ERROR, 0},
      {"long form, two bytes", {0x04, 0x82, 0x01, 0x00}, 256, ASN1_RESULT_NO_ERROR, 256},
      {"long form, one byte", {0x04, 0x81, 0x80}, 128, ASN1_RESULT_NO_ERROR, 128},
      {"leading zero length bytes",
       {0x04, 0x84, 0x00, 0x00, 0x01, 0x00},
       256,
       ASN1_RESULT_NO_ERROR,
       256},
      {"longest content", {0x04, 0x82, 0xFF, 0xFF}, 0xFFFF, ASN1_RESULT_NO_ERROR, 0xFFFF},
      // 65,536 is not cut to its low bytes (which would read as 0).
      {"length beyond 16 bits",
       {0x04, 0x84, 0x00, 0x01, 0x00, 0x00},
       4,
       ASN1_RESULT_DECODE_ERROR,
       0},
      {"content beyond the input", {0x04, 0x05}, 4, ASN1_RESULT_DECODE_ERROR, 0},
      {"long form beyond the input", {0x04, 0x82, 0x01, 0x00}, 255, ASN1_RESULT_DECODE_ERROR, 0},
      {"length bytes cut off", {0x04, 0x82, 0x01}, 0, ASN1_RESULT_DECODE_ERROR, 0},
      {"length byte missing", {0x04}, 0, ASN1_RESULT_DECODE_ERROR, 0},
      {"indefinite length", {0x30, 0x80}, 4, ASN1_RESULT_DECODE_ERROR, 0},
      {"many length bytes", {0x04, 0xFF}, 10, ASN1_RESULT_DECODE_ERROR, 0},
      {"multi-byte tag number", {0x1F, 0x01}, 1, ASN1_RESULT_INTERNAL_ERROR, 0},
      {"multi-byte context tag", {0xBF, 0x01}, 1, ASN1_RESULT_INTERNAL_ERROR, 0},
  };
  for (const LengthCase& c : kCases) {
    SCOPED_TRACE(c.what);
    std::vector<UINT8> in = c.header;
    for (UINT32 i = 0; i < c.contentBytes; i++) in.push_back(static_cast<UINT8>(i));
    auto bytes = SecTest::Exact(in);
    for (BOOL bCopy : {FALSE, TRUE}) {
      ASN1Object* obj = nullptr;
      UINT32 consumed = 99;
      ASSERT_EQ(ASN1DecodeObject(&obj, &consumed, bytes.get(), in.size(), bCopy), c.result);
      if (c.result != ASN1_RESULT_NO_ERROR) {
        EXPECT_EQ(obj, nullptr);
        EXPECT_EQ(consumed, 0u);
        continue;
      }
      ASSERT_NE(obj, nullptr);
      EXPECT_EQ(obj->nTag, c.header[0]);
      EXPECT_EQ(obj->uLen, c.length);
      EXPECT_EQ(consumed, in.size());
      const UINT8* content = bytes.get() + c.header.size();
      if (bCopy) {
        EXPECT_NE(obj->pValue, content);
        EXPECT_EQ(obj->pValue[c.length], 0);  // zero-terminated copy
      } else {
        EXPECT_EQ(obj->pValue, content);
      }
      EXPECT_EQ(memcmp(obj->pValue, content, c.length), 0);
      ASN1FreeObject(&obj);
      EXPECT_EQ(obj, nullptr);
    }
  }
}

TEST_F(SecTest, AnObjectConsumesOnlyItsOwnBytes) {
  const std::vector<UINT8> in = {0x02, 0x01, 0x07, 0x05, 0x00};
  auto bytes = SecTest::Exact(in);
  ASN1Object* obj = nullptr;
  UINT32 consumed = 0;
  ASSERT_EQ(ASN1DecodeObject(&obj, &consumed, bytes.get(), in.size(), FALSE), ASN1_RESULT_NO_ERROR);
  EXPECT_EQ(consumed, 3u);
  EXPECT_EQ(obj->nTag & ASN1_TAG_CLASS, 0);
  EXPECT_EQ(obj->nTag & ASN1_TAG_PRIM, 0);
  EXPECT_EQ(obj->nTag & ASN1_TAG_VALUE, 2);
  ASN1FreeObject(&obj);
  ASN1FreeObject(&obj);  // an empty pointer is fine
}

TEST_F(SecTest, ObjectIdentifiersAreNumberedFromTheTable) {
  struct {
    const char* what;
    std::vector<UINT8> in;
    int result;
    int nid;  // 0: dropped
    UINT32 consumed;
  } kCases[] = {
      {"rsaEncryption",
       {0x06, 0x09, 0x2A, 0x86, 0x48, 0x86, 0xF7, 0x0D, 0x01, 0x01, 0x01},
       0,
       6,
       11},
      {"sha1WithRSAEncryption",
       {0x06, 0x09, 0x2A, 0x86, 0x48, 0x86, 0xF7, 0x0D, 0x01, 0x01, 0x05},
       0,
       65,
       11},
      {"commonName", {0x06, 0x03, 0x55, 0x04, 0x03}, 0, 13, 5},
      {"dsa", {0x06, 0x07, 0x2A, 0x86, 0x48, 0xCE, 0x38, 0x04, 0x01}, 0, 116, 9},
      {"id-kp-OCSPSigning",
       {0x06, 0x08, 0x2B, 0x06, 0x01, 0x05, 0x05, 0x07, 0x03, 0x09},
       0,
       180,
       10},
      {"prefix of a known identifier", {0x06, 0x02, 0x55, 0x04}, 0, 12, 4},
      {"sha256WithRSAEncryption, not in the table",
       {0x06, 0x09, 0x2A, 0x86, 0x48, 0x86, 0xF7, 0x0D, 0x01, 0x01, 0x0B},
       0,
       0,
       0},
      {"EC public key, not in the table",
       {0x06, 0x07, 0x2A, 0x86, 0x48, 0xCE, 0x3D, 0x02, 0x01},
       0,
       0,
       0},
      {"not an identifier", {0x04, 0x03, 0x55, 0x04, 0x03}, ASN1_RESULT_DECODE_ERROR, 0, 0},
      {"truncated", {0x06, 0x05, 0x55, 0x04, 0x03}, ASN1_RESULT_DECODE_ERROR, 0, 0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    auto bytes = SecTest::Exact(c.in);
    ASN1ObjectIdentifier* oid = nullptr;
    UINT32 consumed = 99;
    ASSERT_EQ(ASN1DecodeObjectIdentifier(&oid, &consumed, bytes.get(), c.in.size(), TRUE),
              c.result);
    EXPECT_EQ(consumed, c.consumed);
    if (c.nid == 0) {
      EXPECT_EQ(oid, nullptr);
      continue;
    }
    ASSERT_NE(oid, nullptr);
    EXPECT_EQ(oid->nNid, c.nid);
    EXPECT_EQ(oid->nLen, c.in.size() - 2);
    EXPECT_EQ(memcmp(oid->pValue, c.in.data() + 2, oid->nLen), 0);
    ASN1FreeObjectIdentifier(&oid);
    EXPECT_EQ(oid, nullptr);
  }
}

}  // namespace
