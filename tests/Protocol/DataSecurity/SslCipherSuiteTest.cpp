// The offered cipher suites: wire order, lookup, row copies and the names
// the service reports.
#include <cstring>

#include "SecTestEnv.h"
#include "SslCipherSuite.h"

namespace {

TEST_F(SecTest, SupportedSuitesGoOnTheWireInTableOrder) {
  UINT8 out[16];
  memset(out, 0xEE, sizeof(out));
  UINT16 len = 0;
  EXPECT_EQ(SslSupportedCipherSuitesToBytes(out, &len), SSL_ERROR_NO_ERROR);
  const UINT8 expected[] = {0x00, 0x04, 0x00, 0x05, 0x00, 0x08, 0x00, 0x09,
                            0x00, 0x0A, 0x00, 0x2F, 0xEE, 0xEE, 0xEE, 0xEE};
  EXPECT_EQ(len, 12);
  EXPECT_EQ(memcmp(out, expected, sizeof(expected)), 0);
}

TEST_F(SecTest, SuitesAreFoundOnlyWhenSupported) {
  const struct {
    UINT16 id;
    int index;
  } kCases[] = {{0x0004, 0}, {0x0005, 1},  {0x0008, 2},  {0x0009, 3},  {0x000A, 4},
                {0x002F, 5}, {0x0033, -1}, {0x0000, -1}, {0x0001, -1}, {0xFF02, -1}};
  for (const auto& c : kCases) {
    EXPECT_EQ(SslFindCipherSuite(c.id), c.index) << c.id;
    SSLCipherSuite suite;
    memset(&suite, 0, sizeof(suite));
    EXPECT_EQ(SslSetCipherSuite(&suite, c.id), c.index >= 0 ? TRUE : FALSE) << c.id;
    if (c.index >= 0) {
      EXPECT_EQ(suite.cipherSuiteID, c.id);
    }
  }
}

TEST_F(SecTest, SuiteRowsCarryTheirRecordParameters) {
  SSLCipherSuite s;
  ASSERT_TRUE(SslSetCipherSuite(&s, 0x0008));
  EXPECT_EQ(s.bulkCipherAlgo, SEC_BULK_CIPHER_DES_CBC_40);
  EXPECT_EQ(s.cipherType, SSL_CIPHER_BLOCK);
  EXPECT_EQ(s.keySize, 40);
  EXPECT_EQ(s.keyMaterialLength, 5);
  EXPECT_TRUE(s.isExportable);
  EXPECT_EQ(s.macAlgo, SEC_MAC_SHA1);
  EXPECT_EQ(s.hashSize, 160);
  EXPECT_EQ(s.ivSize, 8);
  EXPECT_EQ(s.algoMask, static_cast<UINT32>(SSL_SSLV3 | SSL_SHA1 | SSL_DES | SSL_aRSA | SSL_kRSA));
  ASSERT_TRUE(SslSetCipherSuite(&s, 0x0004));
  EXPECT_EQ(s.cipherType, SSL_CIPHER_STREAM);
  EXPECT_EQ(s.macAlgo, SEC_MAC_MD5);
  EXPECT_EQ(s.ivSize, 0);
  EXPECT_EQ(s.algoMask, static_cast<UINT32>(SSL_SSLV3 | SSL_MD5 | SSL_RC4 | SSL_aRSA | SSL_kRSA));
  ASSERT_TRUE(SslSetCipherSuite(&s, 0x002F));
  EXPECT_EQ(s.bulkCipherAlgo, SEC_BULK_CIPHER_AES_128_CBC);
  EXPECT_EQ(s.ivSize, 16);
  EXPECT_EQ(s.keyMaterialLength, 16);
  // Every offered suite has a name.
  for (const SSLCipherSuite& row : gaSslSupportedCipherSuites)
    EXPECT_NE(SslGetCipherSuiteStr(row.cipherSuiteID), nullptr) << row.cipherSuiteID;
}

TEST_F(SecTest, SettingASuiteWithoutTargetIsReported) {
  capture::ExpectReports(ASSERTION_REQUIRE, "pCipherSuite != NULL");
  EXPECT_FALSE(SslSetCipherSuite(nullptr, 0x0004));
  EXPECT_TRUE(Reported("pCipherSuite != NULL"));
}

TEST_F(SecTest, SuiteNamesComeFromTheNameTable) {
  const struct {
    UINT16 id;
    const char* name;
  } kCases[] = {{0x0004, "RSA-RC4-MD5"},
                {0xFF02, "RSA-SEED-CBC-SHA"},
                {0x0000, "NULL"},
                {0x002F, "RSA-AES-CBC-SHA"},
                {0x004A, "ECDH_ECDSA_3DES_EDE_CB"},
                {0x005C, "ECDH_anon_EXPORT_RC4_40_SHA"},
                {0x0003, nullptr},
                {0x0006, nullptr},
                {0x005D, nullptr},
                {0xFFFF, nullptr}};
  for (const auto& c : kCases) {
    const char* name = SslGetCipherSuiteStr(c.id);
    if (c.name == nullptr)
      EXPECT_EQ(name, nullptr) << c.id;
    else
      EXPECT_STREQ(name, c.name) << c.id;
  }
}

}  // namespace
