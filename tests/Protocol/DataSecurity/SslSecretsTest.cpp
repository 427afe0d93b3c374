// SSL 3.0 and TLS 1.0 secrets, keys, MACs and handshake digests against
// answers computed independently from the published algorithms, plus the
// streaming digests of the security services they run on.
#include <cstring>
#include <string>
#include <vector>

#include "SecCrypto.h"
#include "SecTestEnv.h"
#include "SslConnection.h"
#include "SslRecord.h"
#include "SslSecrets.h"

namespace {

// Writes two lowercase digits for a byte, high half first, so a byte offset doubles in the text:
// byte 40 of a block starts at character 80. The substr calls of the key cases count on this.
std::string SxHex(const UINT8* p, size_t n) {
  static const char kDigits[] = "0123456789abcdef";
  std::string s;
  for (size_t i = 0; i < n; i++) {
    s += kDigits[p[i] >> 4];
    s += kDigits[p[i] & 15];
  }
  return s;
}

// Only the pointer type changes and nothing is copied. The length goes separately to the call that
// takes the text, without the terminating zero.
const UINT8* SxText(const char* s) { return reinterpret_cast<const UINT8*>(s); }

// Handshake messages added to the running digests: two messages with their
// 4-byte headers.
const UINT8 kSxHandshake1[] = {0x01, 0x00, 0x00, 0x03, 'a', 'b', 'c'};
// The digests run over all 7 + 6 = 13 bytes of the two messages, headers included, so changing any
// of them invalidates the answers expected by the tests that call AddHandshake.
const UINT8 kSxHandshake2[] = {0x02, 0x00, 0x00, 0x02, 'x', 'y'};

// Fills a connection state by hand, with no socket and no handshake, from counting byte patterns.
// Inputs that are the same on each run are what lets the tests compare with constants.
class SslSecretsTest : public SecTest {
 protected:
  void SetUp() override {
    SecTest::SetUp();
    // conn_ has no initializer, so this is what makes its pointers null and its sequence numbers
    // zero. It has to come before the randoms and the master secret are written, or it would wipe
    // them.
    memset(&conn_, 0, sizeof conn_);
    for (int i = 0; i < SSL_RANDOM_SIZE; i++) {
      conn_.aClntRandom[i] = static_cast<UINT8>(i);
      // The server's random goes on from 32 where the client's started at 0, so a derivation that
      // swaps the two randoms gives a different result.
      conn_.aSrvrRandom[i] = static_cast<UINT8>(32 + i);
    }
    // A 48-byte premaster secret: version 3.1 then 100, 101, ..., 145.
    preMaster_[0] = 3;
    preMaster_[1] = 1;
    for (int i = 2; i < SSL_MASTER_SECRET_SIZE; i++) preMaster_[i] = static_cast<UINT8>(98 + i);
    // Runs from 150 to 197, which differs from the premaster bytes throughout, so using one secret
    // in place of the other shows up in the expected values.
    for (int i = 0; i < SSL_MASTER_SECRET_SIZE; i++)
      conn_.currSecParams.masterSecret[i] = static_cast<UINT8>(150 + i);
  }
  void TearDown() override {
    // Frees whatever pKeyInfo points to. A test that points it at an object of its own has to set
    // it back to null before it ends, on a failed assertion too.
    SslFreeKeyInfo(&conn_.pKeyInfo);
    SecTest::TearDown();
  }
  // Sets the version number and the method table together so that they agree. The function is void
  // because an ASSERT macro returns from the function it stands in.
  void UseVersion(UINT16 version) {
    conn_.uVersion = version;
    conn_.pMethod = SslGetMethod(version);
    ASSERT_NE(conn_.pMethod, nullptr);
  }
  // Puts the suite's row into pend_ and makes pend_ the connection's pending parameters, which
  // pfnCreateKeys needs. Without this call it fails, as KeysWithoutPendingParametersOrMasterFail
  // shows.
  void Pend(SslCipherSuiteID id) {
    // The export suite is no longer offered, but the key derivation of the
    // versions still knows its rules: its row is given here.
    static const SSLCipherSuite kExport = {SEC_BULK_CIPHER_DES_CBC_40,
                                           SSL_CIPHER_BLOCK,
                                           40,
                                           5,
                                           TRUE,
                                           SEC_MAC_SHA1,
                                           160,
                                           0,
                                           8,
                                           0x44010101,
                                           0x0008};
    // Only 0x0008 takes the row above. Any other id is looked up by SslSetCipherSuite, and an id
    // it refuses fails the test.
    if (id == kExport.cipherSuiteID)
      pend_.cipherSuite = kExport;
    else
      ASSERT_TRUE(SslSetCipherSuite(&pend_.cipherSuite, id));
    // The connection holds the address of the fixture's member, so a later change to pend_ is seen
    // through conn_ as well.
    conn_.pPendSecParams = &pend_;
  }
  // Starts the running digests kept in conn_, then adds both messages in order. The start has to
  // come first, and the order of the messages matters to the digests.
  void AddHandshake() {
    ASSERT_EQ(SslHandleFinishedSeed(nullptr, nullptr, nullptr, 0, SSL_HASH_START, &conn_),
              SSL_ERROR_NO_ERROR);
    for (const auto& m : {std::vector<UINT8>(std::begin(kSxHandshake1), std::end(kSxHandshake1)),
                          std::vector<UINT8>(std::begin(kSxHandshake2), std::end(kSxHandshake2))})
      ASSERT_EQ(SslHandleFinishedSeed(nullptr, nullptr, m.data(), static_cast<UINT16>(m.size()),
                                      SSL_HASH_ADD, &conn_),
                SSL_ERROR_NO_ERROR);
  }
  // Takes a service-allocated output, returns it as hex and frees it.
  static std::string Take(UINT8* p, size_t n) {
    // The text is built before the buffer is freed. This is only for buffers the called service
    // allocated, not for arrays a test passes in as the output.
    std::string s = SxHex(p, n);
    MemFree(p);
    return s;
  }

  SSLConnectionState conn_;
  SSLSecurityParameters pend_{};
  UINT8 preMaster_[SSL_MASTER_SECRET_SIZE];
};

// Feeds the 43-character text in pieces of 10 and 33 bytes and expects the digests of the whole
// text. A plain struct copy of the context is enough to branch off a digest of the first piece.
TEST_F(SslSecretsTest, StreamingDigestsMatchOneShotAndCopiesKeepTheOriginalRunning) {
  const char* text = "The quick brown fox jumps over the lazy dog";
  UINT32 n = static_cast<UINT32>(strlen(text));
  MD5_CTX md5;
  SHA_CTX sha1;
  ASSERT_EQ(SecCrMD5(nullptr, nullptr, &md5, nullptr, 0, SEC_HASH_INIT), 0);
  ASSERT_EQ(SecCrSHA1(nullptr, nullptr, &sha1, nullptr, 0, SEC_HASH_INIT), 0);
  ASSERT_EQ(SecCrMD5(nullptr, nullptr, &md5, SxText(text), 10, SEC_HASH_UPDATE), 0);
  ASSERT_EQ(SecCrSHA1(nullptr, nullptr, &sha1, SxText(text), 10, SEC_HASH_UPDATE), 0);
  // Finish a copy of the first ten bytes; the originals go on.
  MD5_CTX md5Copy = md5;
  UINT8 part[16];
  UINT8* pPart = part;
  UINT32 len = 0;
  // The output pointer already points to part, so the digest is written there and nothing has to
  // be freed. With a null pointer, as further down, the service allocates the buffer and Take
  // frees it.
  ASSERT_EQ(SecCrMD5(&pPart, &len, &md5Copy, nullptr, 0, SEC_HASH_FINAL), 0);
  EXPECT_EQ(SxHex(part, len), "03c729679ca3252a4735c4148b7c11e3");  // MD5("The quick ")
  // Goes on at byte 10 with the remaining 33 bytes. Had finishing the copy disturbed the original
  // context, the final digest would not match.
  ASSERT_EQ(SecCrMD5(nullptr, nullptr, &md5, SxText(text) + 10, n - 10, SEC_HASH_UPDATE), 0);
  ASSERT_EQ(SecCrSHA1(nullptr, nullptr, &sha1, SxText(text) + 10, n - 10, SEC_HASH_UPDATE), 0);
  UINT8* out = nullptr;
  ASSERT_EQ(SecCrMD5(&out, &len, &md5, nullptr, 0, SEC_HASH_FINAL), 0);
  EXPECT_EQ(len, 16u);
  EXPECT_EQ(Take(out, len), "9e107d9d372bb6826bd81d3542a419d6");
  // Take has freed the MD5 buffer. Left as it was, the pointer would be taken for a buffer of the
  // caller's and written to.
  out = nullptr;
  ASSERT_EQ(SecCrSHA1(&out, &len, &sha1, nullptr, 0, SEC_HASH_FINAL), 0);
  EXPECT_EQ(len, 20u);
  EXPECT_EQ(Take(out, len), "2fd4e1c67a2d28fced849ee1bb76e7391b93eb12");
  // Refusals: unknown mode, no context, no room for the result.
  EXPECT_NE(SecCrMD5(nullptr, nullptr, &md5, nullptr, 0, 7), 0);
  EXPECT_NE(SecCrSHA1(nullptr, nullptr, nullptr, nullptr, 0, SEC_HASH_INIT), 0);
  EXPECT_NE(SecCrSHA1(nullptr, &len, &sha1, nullptr, 0, SEC_HASH_FINAL), 0);
}

// The half length is rounded up: 48 gives 24 and 47 gives 24 too, so with 47 bytes the middle byte
// 23 belongs to both halves. One half keys the MD5 stream and the other the SHA-1 stream, and the
// two are XORed.
TEST_F(SslSecretsTest, TlsPrfSplitsTheSecretIntoOverlappingHalves) {
  struct Case {
    UINT16 secretLen;
    const char* expected;
  };
  // A 48-byte secret splits into bytes 0-23 and 24-47, a 47-byte one into
  // 0-23 and 23-46.
  const Case cases[] = {
      {48, "a404d80f468c2665aa84f73240a3e9c648b6d87e032c5814d762c11f52242009b5a5c791bd404a7e"},
      {47, "80835a9876a28374889053c02df7dac6e3dba7e7757a891ec6fd17f71074254d9793c00be93e9784"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.secretLen);
    std::unique_ptr<UINT8[]> secret =
        Exact(std::vector<UINT8>(preMaster_, preMaster_ + c.secretLen));
    UINT8* out = nullptr;
    // 40 output bytes are two SHA-1 blocks of 20 but two and a half MD5 blocks of 16, so the MD5
    // stream has to be cut in the middle of a block.
    ASSERT_EQ(TlsV1PRF(&out, 40, secret.get(), c.secretLen, SxText("test label"), 10,
                       conn_.aClntRandom, SSL_RANDOM_SIZE, &conn_),
              SSL_ERROR_NO_ERROR);
    EXPECT_EQ(Take(out, 40), c.expected);
  }
}

TEST_F(SslSecretsTest, SslV3ExpansionUsesGrowingLetterRuns) {
  // Three MD5 blocks with 'A', 'BB', 'CCC'.
  UINT8 out[48];
  ASSERT_EQ(
      SslV3CreateSecretBlock(out, sizeof out, preMaster_, sizeof preMaster_, conn_.aClntRandom,
                             SSL_RANDOM_SIZE, conn_.aSrvrRandom, SSL_RANDOM_SIZE, &conn_),
      SSL_ERROR_NO_ERROR);
  // The same 48 bytes are the SSL 3.0 master secret in MasterSecretOfEachVersion, which expands
  // the same premaster secret with the randoms in the same order.
  EXPECT_EQ(SxHex(out, sizeof out),
            "3a15469fad1df4e4bf884ee6e760252895c0b4ea561cad57efc6e7369c119f13dcb2959c2ba392c7909cce"
            "23a1b02194");
  // Past 26 letters there is no next block: refused, not read off the end.
  std::vector<UINT8> big(26 * 16 + 1);
  // 26 blocks of 16 bytes give 416, so the 417th byte would need a 27th block. The null randoms
  // come with length 0 and so add nothing to the hash.
  EXPECT_EQ(SslV3CreateSecretBlock(big.data(), static_cast<UINT16>(big.size()), preMaster_,
                                   sizeof preMaster_, nullptr, 0, nullptr, 0, &conn_),
            SSL_ERROR_INTERNAL_ERROR);
}

// Calls the derivation through the method table, as the version selects it. Both versions get the
// same premaster secret and randoms, so the two results differ by the derivation alone.
TEST_F(SslSecretsTest, MasterSecretOfEachVersion) {
  capture::ExpectReports(ASSERTION_ASSERT, "pPreMaster != NULL");
  capture::ExpectReports(ASSERTION_ASSERT, "(uVersion == VER_SSLv3) || (uVersion == VER_TLSv1)");
  struct Case {
    UINT16 version;
    const char* expected;
  };
  const Case cases[] = {
      {VER_SSLv3,
       "3a15469fad1df4e4bf884ee6e760252895c0b4ea561cad57efc6e7369c119f13dcb2959c2ba392c7909cce23a1"
       "b02194"},
      {VER_TLSv1,
       "3cc53b08fdd133e4d5b47a15ae421eb499fde56b9e8b86ee7d8570d725551c98eae3cc98206e1d722e8aff8969"
       "0e8db2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    UseVersion(c.version);
    UINT8 master[SSL_MASTER_SECRET_SIZE];
    ASSERT_EQ(conn_.pMethod->pfnCreateMasterSecret(master, preMaster_, sizeof preMaster_, &conn_),
              SSL_ERROR_NO_ERROR);
    EXPECT_EQ(SxHex(master, sizeof master), c.expected);
    // The length stays at 48, so the null pointer alone is the reason for the refusal.
    EXPECT_EQ(conn_.pMethod->pfnCreateMasterSecret(master, nullptr, 48, &conn_),
              SSL_ERROR_INTERNAL_ERROR);
    EXPECT_TRUE(Reported("pPreMaster != NULL"));
  }
  // 0x0302 is the number of TLS 1.1. Callers get null for a version without a method table and
  // have to check for it, as UseVersion does.
  EXPECT_EQ(SslGetMethod(0x0302), nullptr);
  EXPECT_TRUE(Reported("(uVersion == VER_SSLv3) || (uVersion == VER_TLSv1)"));
  // SSL 3.0 has no PRF and leaves this slot null, so code that calls pfnPRF has to know that it
  // runs under TLS.
  EXPECT_EQ(SslV3GetMethod()->pfnPRF, nullptr);
  EXPECT_EQ(TlsV1GetMethod()->pfnPRF, &TlsV1PRF);
}

// Keys of both directions, made from the master secret of each version.
struct SxKeyCase {
  UINT16 version;
  SslCipherSuiteID suite;
  // Sizes in bytes. The block holds a MAC secret, a key and an IV for both directions: 2 x (20 +
  // 16 + 16) = 104 for suite 0x002F. exportSize is the length of the final write keys of an export
  // suite and 0 for the others.
  UINT16 blockSize, macSize, ivSize, exportSize;
  std::string blockHead;  // key block bytes before any IV
  // For an ordinary suite the two keys are slices of the block. For an export suite they are
  // derived further and do not appear in it.
  std::string clntKey;
  std::string srvrKey;
  std::string ivs;  // client IV then server IV; empty for stream ciphers
};

// 208 digits for 104 bytes, the longest TLS case. The shorter export block shares its beginning,
// because asking the PRF for fewer bytes only cuts its output; the export case compares the first
// 50 bytes, 2 x (20 + 5).
const char kSxTlsBlock[] =
    "cda31daf63509de12fc59f692e70c4d1153bf5b20d2805be39a89ac44b21e5624fb7b39bc65c4e9c1f67f9aac819"
    "daa74f36c1fe892e609f1de612b7ed4b2480831b6f3de38f8900023b508b5e7770e86157866c6fd616549a948e4b"
    "df2eb6193a6862cd03f1d691";
// 128 digits for 64 bytes, the whole block of suite 0x0004. The SSL 3.0 export case uses the first
// 50 bytes of the same expansion.
const char kSxV3Block[] =
    "733ebe4a73406ae46a7f7756a7ac35d920daf8cab7dba52fa0ed25257effb4df8cf14f75d254d781bb0479639e9e"
    "974d6743e5a1db332b950fc4b1e40adc7a58";

TEST_F(SslSecretsTest, KeyBlocksAndExportKeys) {
  const std::string tls(kSxTlsBlock);
  const std::string v3(kSxV3Block);
  // Offsets count digits. For 0x002F the MAC secrets take bytes 0-39, the client key bytes 40-55
  // (from digit 80), the server key bytes 56-71 (from 112) and the IVs bytes 72-103 (from 144).
  // For 0x0004 the MAC secrets take 32 bytes, so the keys start at digits 64 and 96.
  const SxKeyCase cases[] = {
      // Export DES-40 under TLS: 2 x (20 + 5 + 8) = 66 bytes, the IVs from
      // the "IV block", write keys of 8 bytes.
      {VER_TLSv1, 0x0008, 66, 20, 8, 8, tls.substr(0, 100), "51a19a5f5e9f48f6", "3c9fcd4f990249a7",
       "887e4d42b7a8443e94affa4c01729538"},
      {VER_TLSv1, 0x002F, 104, 20, 16, 0, tls.substr(0, 144), tls.substr(80, 32),
       tls.substr(112, 32), tls.substr(144, 64)},
      // Export DES-40 under SSL 3.0: MD5 write keys of 16 bytes and IVs.
      {VER_SSLv3, 0x0008, 66, 20, 8, 16, v3.substr(0, 100), "01eba3312a0224246295fab362014b46",
       "caf26aa937763d3f5f81de5e6d65dcd6", "b2d3f56bc197fd98db25eda3880f5a4a"},
      {VER_SSLv3, 0x0004, 64, 16, 0, 0, v3.substr(0, 128), v3.substr(64, 32), v3.substr(96, 32),
       ""},
  };
  for (const SxKeyCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.version << " suite " << c.suite);
    UseVersion(c.version);
    Pend(c.suite);
    UINT8 master[SSL_MASTER_SECRET_SIZE];
    ASSERT_EQ(conn_.pMethod->pfnCreateMasterSecret(master, preMaster_, sizeof preMaster_, &conn_),
              SSL_ERROR_NO_ERROR);
    // The write side first, as at the client's ChangeCipherSpec.
    ASSERT_EQ(conn_.pMethod->pfnCreateKeys(FALSE, master, &conn_), SSL_ERROR_NO_ERROR);
    ASSERT_NE(conn_.pKeyInfo, nullptr);
    // Kept to show that the later calls work on this block. A new block would leave the pointers
    // of the first direction pointing into the old one.
    UINT8* firstBlock = conn_.pKeyInfo->pKeyBlock;
    ASSERT_EQ(conn_.pMethod->pfnCreateKeys(TRUE, master, &conn_), SSL_ERROR_NO_ERROR);
    // Making the client keys again gives the same keys and drops (does not
    // leak) an export key made before.
    ASSERT_EQ(conn_.pMethod->pfnCreateKeys(FALSE, master, &conn_), SSL_ERROR_NO_ERROR);
    const SSLKeyInfo& k = *conn_.pKeyInfo;
    EXPECT_EQ(k.pKeyBlock, firstBlock) << "the second direction reuses the block";
    EXPECT_EQ(k.uKeyBlockSize, c.blockSize);
    EXPECT_EQ(k.uMacSecretSize, c.macSize);
    EXPECT_EQ(k.uIVSize, c.ivSize);
    EXPECT_EQ(k.uExportMSize, c.exportSize);
    const size_t headLen = c.blockHead.size() / 2;
    EXPECT_EQ(SxHex(k.pKeyBlock, headLen), c.blockHead);
    // The block starts with the client's MAC secret, followed at once by the server's. The write
    // keys are compared by value instead, since those of an export suite lie elsewhere.
    EXPECT_EQ(k.pClntWriteMACSecret, k.pKeyBlock);
    EXPECT_EQ(k.pSrvrWriteMACSecret, k.pKeyBlock + c.macSize);
    const size_t keyLen = c.clntKey.size() / 2;
    EXPECT_EQ(SxHex(k.pClntWriteEncKey, keyLen), c.clntKey);
    EXPECT_EQ(SxHex(k.pSrvrWriteEncKey, keyLen), c.srvrKey);
    if (c.ivSize != 0) {
      EXPECT_EQ(SxHex(k.pClntWriteIV, c.ivSize) + SxHex(k.pSrvrWriteIV, c.ivSize), c.ivs);
      // The server's IV is the last ivSize bytes: 104 - 16 = 88 for AES and 66 - 8 = 58 for the
      // export suite. Export IVs are derived separately but still have to end up in this place.
      EXPECT_EQ(k.pSrvrWriteIV, k.pKeyBlock + c.blockSize - c.ivSize);
    } else {
      EXPECT_EQ(k.pClntWriteIV, nullptr);
      EXPECT_EQ(k.pSrvrWriteIV, nullptr);
    }
    // The next case has other sizes, so it has to start without key information. The pointer is
    // set to null as well, which keeps TearDown from freeing it twice.
    SslFreeKeyInfo(&conn_.pKeyInfo);
    EXPECT_EQ(conn_.pKeyInfo, nullptr);
  }
}

TEST_F(SslSecretsTest, KeysWithoutPendingParametersOrMasterFail) {
  capture::ExpectReports(ASSERTION_ASSERT, "pMaster != NULL");
  capture::ExpectReports(ASSERTION_ASSERT, "pCurrentConnection != NULL");
  UseVersion(VER_TLSv1);
  UINT8 master[SSL_MASTER_SECRET_SIZE] = {};
  // Has to run before Pend, while the pending parameters are still null. After Pend the remaining
  // refusals can come only from the null argument.
  EXPECT_EQ(conn_.pMethod->pfnCreateKeys(FALSE, master, &conn_), SSL_ERROR_INTERNAL_ERROR);
  Pend(0x002F);
  EXPECT_EQ(conn_.pMethod->pfnCreateKeys(FALSE, nullptr, &conn_), SSL_ERROR_INTERNAL_ERROR);
  EXPECT_TRUE(Reported("pMaster != NULL"));
  EXPECT_EQ(conn_.pMethod->pfnCreateKeys(FALSE, master, nullptr), SSL_ERROR_INTERNAL_ERROR);
  EXPECT_TRUE(Reported("pCurrentConnection != NULL"));
  // A refused call leaves no half-made key information behind on the connection.
  EXPECT_EQ(conn_.pKeyInfo, nullptr);
}

// Record MACs over a record of type 23 (or 22) carrying "hello", with write
// sequence number 2^32 + 2 and read sequence number 5.
TEST_F(SslSecretsTest, RecordMacsOfBothVersionsAndDirections) {
  struct Case {
    UINT16 version;
    SslCipherSuiteID suite;
    int side;
    UINT8 type;
    const char* expected;
  };
  // The length of the expected text gives the MAC size: 40 digits for the SHA-1 suites and 32 for
  // 0x0004, which uses MD5.
  const Case cases[] = {
      {VER_TLSv1, 0x002F, SSL_CLIENT_SIDE, 23, "982248be7d9872bca920a614332d479ab53b7d3b"},
      {VER_TLSv1, 0x002F, SSL_SERVER_SIDE, 23, "89617f8aa5b1a482ea1670189bb91f3f9597555a"},
      {VER_SSLv3, 0x0005, SSL_CLIENT_SIDE, 23, "1fe2f64e8b415084231d6eb4fcb0dd5fc70aa0f0"},
      {VER_SSLv3, 0x0004, SSL_SERVER_SIDE, 22, "92de27f8d8de61e40c8ab6f081d9036b"},
  };
  // Bytes 200 to 219. A SHA-1 suite takes all 20 and an MD5 suite the first 16.
  UINT8 secret[20];
  for (int i = 0; i < 20; i++) secret[i] = static_cast<UINT8>(200 + i);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.version << " side " << c.side);
    UseVersion(c.version);
    Pend(c.suite);
    conn_.pReadSecParams = conn_.pWriteSecParams = &pend_;
    SSLKeyInfo keys{};
    // hashSize is in bits: 160 / 8 = 20 for SHA-1 and 128 / 8 = 16 for MD5.
    keys.uMacSecretSize = static_cast<UINT16>(pend_.cipherSuite.hashSize / 8);
    // Both directions share one secret, so the two TLS cases, equal in all but the side, get
    // different MACs only through the sequence number each side uses.
    keys.pClntWriteMACSecret = keys.pSrvrWriteMACSecret = secret;
    conn_.pKeyInfo = &keys;
    // A nonzero high word shows that all 64 bits of the sequence number go into the MAC.
    conn_.uWSeqNumHigh = 1;
    conn_.uWSeqNumLow = 2;
    conn_.uRSeqNumHigh = 0;
    conn_.uRSeqNumLow = 5;
    // The header's length bytes say 99 while 5 bytes of data follow, so the result tells whether
    // the MAC used the length in the header or the size passed in.
    const UINT8 record[] = {c.type, 3,  static_cast<UINT8>(c.version), 0, 99, 'h', 'e', 'l',
                            'l',    'o'};
    UINT8* mac = nullptr;
    UINT16 macLen = 0;
    UINT8 result = conn_.pMethod->pfnMAC(&mac, &macLen, record, sizeof record, c.side, &conn_);
    // keys lives on the stack. It is detached before the assertion below, which may leave the test
    // and let TearDown free whatever pKeyInfo points to.
    conn_.pKeyInfo = nullptr;
    ASSERT_EQ(result, SSL_ERROR_NO_ERROR);
    EXPECT_EQ(macLen, strlen(c.expected) / 2);
    EXPECT_EQ(Take(mac, macLen), c.expected);
    // A record shorter than its header has nothing to protect.
    conn_.pKeyInfo = &keys;
    // 4 bytes are one short of the 5-byte record header.
    EXPECT_EQ(conn_.pMethod->pfnMAC(&mac, &macLen, record, 4, c.side, &conn_),
              SSL_ERROR_INTERNAL_ERROR);
    conn_.pKeyInfo = nullptr;
  }
}

// The 36 bytes are the 16 of MD5 followed by the 20 of SHA-1. Finished and CertificateVerify both
// need the digest of a handshake that is still going on, so taking it must not end it.
TEST_F(SslSecretsTest, HandshakeDigestsKeepRunningAcrossExtracts) {
  capture::ExpectReports(ASSERTION_ASSERT, "pCurrentConnection != NULL");
  AddHandshake();
  const std::string both =
      "8402184a080bef23b20e9efd37f8f4dfbb65f94e6461d14c2e57fd732ce5c5bfdd588b3b";
  UINT8* out = nullptr;
  UINT16 len = 0;
  ASSERT_EQ(SslHandleFinishedSeed(&out, &len, nullptr, 0, SSL_HASH_EXTRACT, &conn_),
            SSL_ERROR_NO_ERROR);
  EXPECT_EQ(len, 36);
  EXPECT_EQ(Take(out, len), both);
  // Extracting did not end the digests: a second extract, into a caller's
  // buffer, gives the same.
  UINT8 buf[36];
  UINT8* pBuf = buf;
  // pBuf points to an array of the test's own, so the result is read from buf and must not go to
  // Take.
  ASSERT_EQ(SslHandleFinishedSeed(&pBuf, &len, nullptr, 0, SSL_HASH_GET, &conn_),
            SSL_ERROR_NO_ERROR);
  EXPECT_EQ(SxHex(buf, 36), both);
  EXPECT_EQ(SslHandleFinishedSeed(&pBuf, &len, nullptr, 0, 3, &conn_), SSL_ERROR_INTERNAL_ERROR);
  EXPECT_EQ(SslHandleFinishedSeed(&pBuf, &len, nullptr, 0, SSL_HASH_GET, nullptr),
            SSL_ERROR_INTERNAL_ERROR);
  EXPECT_TRUE(Reported("pCurrentConnection != NULL"));
}

TEST_F(SslSecretsTest, FinishedAndCertificateVerifySeeds) {
  AddHandshake();
  // The current and the pending parameters hold the same master secret, so the expected values do
  // not depend on which of the two a method reads.
  for (int i = 0; i < SSL_MASTER_SECRET_SIZE; i++)
    pend_.masterSecret[i] = conn_.currSecParams.masterSecret[i];
  conn_.pPendSecParams = &pend_;
  struct Case {
    UINT16 version;
    int side;
    const char* expected;
  };
  const Case finished[] = {
      {VER_SSLv3, SSL_CLIENT_SIDE,
       "0a8e7690ef9cc0fd35efbeda999442af5dc1830bf754a168ff457db49f1b51e933904cc0"},
      {VER_SSLv3, SSL_SERVER_SIDE,
       "152a4dba8bd89c061174e6730a7d395c262fa90d60071c2c1dccc309bd58e7e04590769b"},
      {VER_TLSv1, SSL_CLIENT_SIDE, "6ebd613a6ca3baee8721afb8"},
      {VER_TLSv1, SSL_SERVER_SIDE, "96299b0334ed810570cacb7a"},
  };
  // The handshake messages were added once, before the loop. All the cases, and the
  // CertificateVerify ones after them, take their values from the same running digests.
  for (const Case& c : finished) {
    SCOPED_TRACE(testing::Message() << c.version << " side " << c.side);
    UseVersion(c.version);
    UINT8* seed = nullptr;
    UINT16 len = 0;
    ASSERT_EQ(conn_.pMethod->pfnGetSeedOfFinished(&seed, &len, c.side, &conn_), SSL_ERROR_NO_ERROR);
    EXPECT_EQ(len, strlen(c.expected) / 2);
    EXPECT_EQ(Take(seed, len), c.expected);
  }
  // CertificateVerify: SSL 3.0 with an RSA key gives MD5 and SHA-1 parts (36
  // bytes), with any other key only the SHA-1 part; TLS 1.0 the handshake
  // digest.
  const std::string v3cv =
      "2b56df2dd25ced8d709fee9f4b52231c2ff6328c53d0f188507d7ccbc6b0ba87e7e0315a";
  struct CvCase {
    UINT16 version;
    UINT8 authMethod;
    std::string expected;
  };
  // substr(32) skips the 16 MD5 bytes and leaves the 20 SHA-1 bytes. The TLS value is the plain
  // digest that HandshakeDigestsKeepRunningAcrossExtracts expects, with no master secret in it.
  const CvCase cv[] = {
      {VER_SSLv3, SSL_CLNT_AUTH_RSA_SIGN, v3cv},
      {VER_SSLv3, 64, v3cv.substr(32)},
      {VER_TLSv1, SSL_CLNT_AUTH_RSA_SIGN,
       "8402184a080bef23b20e9efd37f8f4dfbb65f94e6461d14c2e57fd732ce5c5bfdd588b3b"},
  };
  for (const CvCase& c : cv) {
    SCOPED_TRACE(testing::Message() << c.version << " auth " << int(c.authMethod));
    UseVersion(c.version);
    conn_.clntAuthMethod = c.authMethod;
    UINT8* seed = nullptr;
    UINT16 len = 0;
    ASSERT_EQ(conn_.pMethod->pfnGetSeedOfCertVerify(&seed, &len, &conn_), SSL_ERROR_NO_ERROR);
    EXPECT_EQ(len, c.expected.size() / 2);
    EXPECT_EQ(Take(seed, len), c.expected);
  }
  EXPECT_EQ(SslV3GetMethod()->pfnEncodeClntCert(&conn_), SSL_ERROR_NO_ERROR);
}

TEST_F(SslSecretsTest, SslV3HashOverRunningDigestOrInputAlone) {
  capture::ExpectReports(ASSERTION_ASSERT, "pIn1 != NULL");
  AddHandshake();
  UINT8* out = nullptr;
  UINT16 len = 0;
  // MD5("outer" + SHA-1(handshake messages + "tail")).
  ASSERT_EQ(SslV3Hash(&out, &len, SxText("outer"), 5, SEC_MAC_MD5, SxText("tail"), 4, SEC_MAC_SHA1,
                      TRUE, &conn_),
            SSL_ERROR_NO_ERROR);
  EXPECT_EQ(Take(out, len), "0295d43a3b690be381031c7be087182e");
  // Without the handshake messages: MD5("abc" + MD5("abc")).
  out = nullptr;
  // With FALSE the running digests are not read, so no connection is needed.
  ASSERT_EQ(SslV3Hash(&out, &len, SxText("abc"), 3, SEC_MAC_MD5, SxText("abc"), 3, SEC_MAC_MD5,
                      FALSE, nullptr),
            SSL_ERROR_NO_ERROR);
  UINT8 inner[16];
  UINT32 innerLen = 0;
  // Builds the expected value from one-shot hashes: the inner digest first, then the outer over 3
  // + 16 = 19 bytes. This checks the nesting without another constant.
  ASSERT_EQ(SecCrHash(inner, &innerLen, SxText("abc"), 3, SEC_MAC_MD5), 0);
  std::vector<UINT8> outer = {'a', 'b', 'c'};
  outer.insert(outer.end(), inner, inner + 16);
  UINT8 expected[16];
  ASSERT_EQ(SecCrHash(expected, &innerLen, outer.data(), 19, SEC_MAC_MD5), 0);
  EXPECT_EQ(Take(out, len), SxHex(expected, 16));
  EXPECT_EQ(SslV3Hash(&out, &len, nullptr, 0, SEC_MAC_MD5, nullptr, 0, SEC_MAC_MD5, FALSE, nullptr),
            SSL_ERROR_INTERNAL_ERROR);
  EXPECT_TRUE(Reported("pIn1 != NULL"));
}

TEST_F(SslSecretsTest, SequenceNumbersCarryEncodeBigEndianAndRefuseToWrap) {
  // The high word is 0, so the increment has to clear the low word and carry 1 into the high one.
  conn_.uWSeqNumLow = 0xFFFFFFFFu;
  ASSERT_TRUE(SslSetSeqNum(SSL_SEQ_NUM_INCREMENT, &conn_));
  UINT8 out[8];
  SslEncodeSeqNum(out, 0, &conn_);
  EXPECT_EQ(SxHex(out, 8), "0000000100000000");
  ASSERT_TRUE(SslSetSeqNum(SSL_SEQ_NUM_READ | SSL_SEQ_NUM_INCREMENT, &conn_));
  SslEncodeSeqNum(out, SSL_SEQ_NUM_READ, &conn_);
  EXPECT_EQ(SxHex(out, 8), "0000000000000001");
  conn_.uRSeqNumHigh = conn_.uRSeqNumLow = 0xFFFFFFFFu;
  // The number stands at 2^64 - 1. Going round to 0 would use numbers again that earlier records'
  // MACs were made with, so the increment is refused and the caller has to check the result.
  EXPECT_FALSE(SslSetSeqNum(SSL_SEQ_NUM_READ | SSL_SEQ_NUM_INCREMENT, &conn_));
  SslEncodeSeqNum(out, SSL_SEQ_NUM_READ, &conn_);
  EXPECT_EQ(SxHex(out, 8), "ffffffffffffffff") << "a refused increment leaves the number";
  ASSERT_TRUE(SslSetSeqNum(SSL_SEQ_NUM_READ | SSL_SEQ_NUM_RESET, &conn_));
  SslEncodeSeqNum(out, SSL_SEQ_NUM_READ, &conn_);
  EXPECT_EQ(SxHex(out, 8), "0000000000000000");
  SslEncodeSeqNum(out, 0, &conn_);
  EXPECT_EQ(SxHex(out, 8), "0000000100000000") << "the write number is untouched";
}

// Record protection under RSA-3DES-CBC-SHA: MAC, padding to the 8-byte
// block and CBC encryption on the write side, and their removal on the read
// side, whose cipher and MAC secret are made the write side's so that the
// client's own records come back.
TEST_F(SslSecretsTest, RecordProtectionPadsToTheBlockAndRefusesBadLengthsAndMacs) {
  UseVersion(VER_TLSv1);
  Pend(0x000A);
  // The two calls make the key information and set up the ciphers of both directions from the
  // pending suite, so conn_.pKeyInfo may be used only after them.
  ASSERT_EQ(SslChangeCipherSpec(SSL_W_PENDING_TO_CURR, &conn_), SSL_ERROR_NO_ERROR);
  ASSERT_EQ(SslChangeCipherSpec(SSL_R_PENDING_TO_CURR, &conn_), SSL_ERROR_NO_ERROR);
  const SSLKeyInfo& k = *conn_.pKeyInfo;
  // The read side checks MACs with the server's secret, so the client's is copied over it. The
  // record is the first in both directions, so the sequence numbers agree too.
  memcpy(k.pSrvrWriteMACSecret, k.pClntWriteMACSecret, k.uMacSecretSize);
  // Sets up the read cipher again for decryption with the client's key and IV. CBC carries its
  // state from one record to the next, so each attempt on this first record needs a fresh cipher
  // that starts from the IV.
  auto loopBack = [&] {
    SecCrEvpFree(&conn_.srvrWrite);
    return SecCrEvpInit(&conn_.srvrWrite, k.pClntWriteEncKey, k.uKeyMaterialSize, k.pClntWriteIV,
                        k.uIVSize, FALSE, pend_.cipherSuite.bulkCipherAlgo) == 0;
  };

  // 5 bytes of plaintext: n = 5 + 20 + 1 = 26, p = 6, seven bytes of 6.
  UINT8 rec[5 + 64] = {23, 3, 1, 0, 5, 'h', 'e', 'l', 'l', 'o'};
  UINT8* body = nullptr;
  UINT32 bodyLen = 0;
  // Encrypts in place behind the 5-byte header, so the buffer needs room for the MAC and padding:
  // 5 + 20 + 7 = 32 bytes here, within the 64 reserved.
  ASSERT_EQ(SslEncryptRecord(&body, &bodyLen, rec, 10, &conn_), SSL_ERROR_NO_ERROR);
  EXPECT_EQ(body, rec + 5);
  ASSERT_EQ(bodyLen, 32u);
  std::vector<UINT8> wire(rec, rec + 5 + bodyLen);
  // A record on the wire states the length of its encrypted body, not that of the plaintext.
  wire[4] = 32;

  ASSERT_TRUE(loopBack());
  UINT8 plain[32];
  UINT8* out = plain;
  UINT32 n = 0;
  ASSERT_EQ(SslDecryptRecord(&out, &n, wire.data(), static_cast<UINT32>(wire.size()), &conn_),
            SSL_ERROR_NO_ERROR);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(out), n), "hello");
  // The MAC ends at 5 + 20 = 25, so bytes 25 to 31 are the padding. n counts only the 5 data
  // bytes, but the output buffer has to hold the whole decrypted body.
  EXPECT_EQ(std::vector<UINT8>(plain + 25, plain + 32), std::vector<UINT8>(7, 6));

  struct Case {
    const char* name;
    std::vector<UINT8> record;
    SSLResult expected;
  };
  std::vector<UINT8> flipped = wire;
  // Byte 10 lies in the block of bytes 8-15, which decrypts to garbage, and flips one bit in the
  // block after it. The last block, bytes 24-31, holds the padding and stays whole, so the record
  // fails on its MAC.
  flipped[5 + 10] ^= 0x01;  // garbles the MAC's block, leaves the padding's intact
  std::vector<UINT8> short63 = wire;
  // 63 is not a multiple of the 8-byte block, so the record is refused for its length before a MAC
  // can be compared.
  short63.resize(5 + 63, 0);
  short63[4] = 63;
  const Case cases[] = {{"63 bytes of 3DES", short63, SSL_ERROR_DECRYPTION_FAILED},
                        {"one byte changed", flipped, SSL_ERROR_BAD_RECORD_MAC}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(loopBack());
    std::vector<UINT8> r = c.record;
    // Null again, so that the array used for the good record is not passed as the output.
    out = nullptr;
    EXPECT_EQ(SslDecryptRecord(&out, &n, r.data(), static_cast<UINT32>(r.size()), &conn_),
              c.expected);
  }
  // TearDown frees only the key information, so the ciphers of both directions are freed here, the
  // read one being the last that loopBack made.
  SecCrEvpFree(&conn_.srvrWrite);
  SecCrEvpFree(&conn_.clntWrite);
}

}  // namespace
