// The offered cipher suites: wire order under the settings, lookup, row
// copies and the names the service reports.
#include <cstring>

#include "SecTestEnv.h"
#include "SslCipherSuite.h"
#include "SslMgr.h"

namespace {

// By default AES-128 and 3DES, strongest first; RC4 only when the settings
// let it in, behind them.
TEST_F(SecTest, SupportedSuitesGoOnTheWireInTableOrder) {
  UINT8 out[12];
  // The 0xEE filling makes a write past the reported length visible: the comparison below covers
  // two bytes beyond the 4 that count.
  memset(out, 0xEE, sizeof(out));
  UINT16 len = 0;
  EXPECT_EQ(SslSupportedCipherSuitesToBytes(out, &len), SSL_ERROR_NO_ERROR);
  const UINT8 byDefault[] = {0x00, 0x2F, 0x00, 0x0A, 0xEE, 0xEE};
  EXPECT_EQ(len, 4);
  EXPECT_EQ(memcmp(out, byDefault, sizeof(byDefault)), 0);
  // Starts from a copy of the default settings, so that RC4 is the only thing that differs between
  // the two encodings.
  SslSecurityPolicy legacy = SSL_DEFAULT_SECURITY_POLICY;
  legacy.bAllowRc4 = TRUE;
  SslSetSecurityPolicy(&legacy);
  // len still holds 4 from the first call. The 8 expected now shows that it is purely an output;
  // adding to it would give 12.
  EXPECT_EQ(SslSupportedCipherSuitesToBytes(out, &len), SSL_ERROR_NO_ERROR);
  const UINT8 withRc4[] = {0x00, 0x2F, 0x00, 0x0A, 0x00, 0x05, 0x00, 0x04};
  EXPECT_EQ(len, 8);
  EXPECT_EQ(memcmp(out, withRc4, sizeof(withRc4)), 0);
  EXPECT_TRUE(SslCipherSuiteOffered(0x0004));
  // A null policy restores the defaults. The settings outlive the call that makes them, so without
  // this RC4 would stay on offer for whatever runs next in the process.
  SslSetSecurityPolicy(nullptr);
  EXPECT_FALSE(SslCipherSuiteOffered(0x0004));
  EXPECT_FALSE(SslCipherSuiteOffered(0x0005));
  EXPECT_TRUE(SslCipherSuiteOffered(0x000A));
}

TEST_F(SecTest, SuitesAreFoundOnlyWhenSupported) {
  const struct {
    UINT16 id;
    // The row in the table of supported suites, or -1. The RC4 suites have rows 2 and 3 although
    // the default settings don't offer them: lookup goes by the table, the offer by the settings.
    int index;
  } kCases[] = {{0x002F, 0},  {0x000A, 1},  {0x0005, 2},  {0x0004, 3},  {0x0008, -1},
                {0x0009, -1}, {0x0033, -1}, {0x0000, -1}, {0x0001, -1}, {0xFF02, -1}};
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
  ASSERT_TRUE(SslSetCipherSuite(&s, 0x000A));
  EXPECT_EQ(s.bulkCipherAlgo, SEC_BULK_CIPHER_3DES_CBC_EDE);
  EXPECT_EQ(s.cipherType, SSL_CIPHER_BLOCK);
  // Key and hash sizes are in bits, key material and IV in bytes. 3DES has 3 * 56 = 168 key bits
  // but takes 3 * 8 = 24 bytes with the parity bits, and 160 bits are SHA-1's 20 bytes.
  EXPECT_EQ(s.keySize, 168);
  EXPECT_EQ(s.keyMaterialLength, 24);
  EXPECT_FALSE(s.isExportable);
  EXPECT_EQ(s.macAlgo, SEC_MAC_SHA1);
  EXPECT_EQ(s.hashSize, 160);
  EXPECT_EQ(s.ivSize, 8);
  // The whole mask is compared, so a flag too many fails as well as a missing one.
  EXPECT_EQ(s.algoMask, static_cast<UINT32>(SSL_SSLV3 | SSL_SHA1 | SSL_3DES | SSL_aRSA | SSL_kRSA));
  // No row is exportable.
  for (const SSLCipherSuite& row : gaSslSupportedCipherSuites) EXPECT_FALSE(row.isExportable);
  ASSERT_TRUE(SslSetCipherSuite(&s, 0x0004));
  EXPECT_EQ(s.cipherType, SSL_CIPHER_STREAM);
  EXPECT_EQ(s.macAlgo, SEC_MAC_MD5);
  // A stream cipher has no blocks to chain and so no IV; the row has to say 0.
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
  // Announces the assertion before it is provoked. The fixture lets reports return to the caller,
  // which is why the call can go on to return FALSE.
  capture::ExpectReports(ASSERTION_REQUIRE, "pCipherSuite != NULL");
  EXPECT_FALSE(SslSetCipherSuite(nullptr, 0x0004));
  EXPECT_TRUE(Reported("pCipherSuite != NULL"));
}

TEST_F(SecTest, SuiteNamesComeFromTheNameTable) {
  const struct {
    // The name table reaches further than the supported suites: 0xFF02 has a name here but no row
    // in the lookup test. Numbers in a gap, such as 0x0003, and beyond 0x005C, such as 0x005D,
    // give null.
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
