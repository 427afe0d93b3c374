// WTLS key computation against answers computed here from libcrypto's HMAC
// and SHA-1: the master secret of an RSA exchange, the key blocks of a
// non-exportable and an exportable cipher, the Finished verify data, and
// the refusals that leave the previous keys in place.
#include <openssl/hmac.h>
#include <openssl/sha.h>

#include <cstring>
#include <string>
#include <vector>

#include "WtlsKeys.h"
#include "WtlsTestEnv.h"

namespace {

// The terminating zero is left out, so a label enters the hash as its bare characters.
WtBytes WkText(const char* s) { return WtBytes(s, s + strlen(s)); }

// P_SHA1(secret, label + seed) as the WTLS pseudo-random function.
WtBytes WkPrf(const WtBytes& secret, const char* label, const WtBytes& seed, size_t n) {
  WtBytes ls = WtCat({WkText(label), seed});
  auto hmac = [&](const WtBytes& data) {
    UINT8 out[SHA_DIGEST_LENGTH];
    unsigned int len = 0;
    HMAC(EVP_sha1(), secret.data(), static_cast<int>(secret.size()), data.data(), data.size(), out,
         &len);
    return WtBytes(out, out + len);
  };
  // The chain value a starts as the HMAC of label and seed, and each round hashes it once more. An
  // output block is the HMAC of the current a followed by label and seed. For 44 bytes the loop
  // runs three times, giving 60 bytes that are then cut to 44.
  WtBytes a = hmac(ls), out;
  while (out.size() < n) {
    WtBytes block = hmac(WtCat({a, ls}));
    out.insert(out.end(), block.begin(), block.end());
    a = hmac(a);
  }
  out.resize(n);
  return out;
}

// Gives the tests fixed randoms and a fixed master secret, so that each expected value can be
// worked out from the same connection and session fields the code under test reads.
class WtlsKeysTest : public WtlsTest {
 protected:
  void SetUp() override {
    WtlsTest::SetUp();
    // Client random, server random and master secret start at 0x10, 0xA0 and 0x50 and do not
    // overlap, so a swapped order in a seed shows up as a different result.
    for (UINT32 i = 0; i < WTLS_RANDOM_SIZE; i++) {
      conn_.aClntRandom[i] = static_cast<UINT8>(0x10 + i);
      conn_.aSvrRandom[i] = static_cast<UINT8>(0xA0 + i);
    }
    for (UINT32 i = 0; i < WTLS_MASTER_SECRET_SIZE; i++)
      aSession[0].securityParam.aMasterSecret[i] = static_cast<UINT8>(0x50 + i);
    UseCipher(WTLS_BULK_RC5_CBC);
  }
  WtBytes Master() const { return WtOf(aSession[0].securityParam.aMasterSecret, 20); }
  WtBytes Client() const { return WtOf(conn_.aClntRandom, 16); }
  WtBytes Server() const { return WtOf(conn_.aSvrRandom, 16); }
};

TEST_F(WtlsKeysTest, KeyBlockOfANonExportableCipherSplitsIntoMacKeyAndIV) {
  // RC5-CBC with SHA: 20 + 16 + 8 = 44 bytes, seeded with the block's
  // sequence number, the server random and the client random.
  for (BOOL side : {TRUE, FALSE}) {
    // 0x0120 is 288, a multiple of 32 with two different non-zero bytes, so a sequence number put
    // into the seed in the wrong byte order would be noticed.
    ASSERT_EQ(WimWtlsComputeKeys(0x0120, side, &conn_), WTLS_RESULT_NO_ERROR);
    WtBytes block = WkPrf(Master(), side ? "client expansion" : "server expansion",
                          WtCat({{0x01, 0x20}, Server(), Client()}), 44);
    EXPECT_EQ(conn_.macSecretSize, 20);
    EXPECT_EQ(conn_.encKeySize, 16);
    EXPECT_EQ(conn_.ivSize, 8);
    // The side flag picks the label and also the set of fields that is filled. Within the block,
    // bytes 0 to 19 are the MAC secret, 20 to 35 the key and 36 to 43 the IV.
    EXPECT_EQ(WtOf(side ? conn_.pClntWriteMACSecret : conn_.pSvrWriteMACSecret, 20),
              WtBytes(block.begin(), block.begin() + 20));
    EXPECT_EQ(WtOf(side ? conn_.pClntWriteEncKey : conn_.pSvrWriteEncKey, 16),
              WtBytes(block.begin() + 20, block.begin() + 36));
    EXPECT_EQ(WtOf(side ? conn_.pClntWriteIV : conn_.pSvrWriteIV, 8),
              WtBytes(block.begin() + 36, block.end()));
  }
}

TEST_F(WtlsKeysTest, ExportableCipherExpandsItsKeyAndTakesItsIVFromTheRandoms) {
  // RC5-CBC-56: 7 key bytes from the key block become 16, the IV comes from
  // an empty secret over sequence number and both randoms.
  UseCipher(WTLS_BULK_RC5_CBC_56);
  ASSERT_EQ(WimWtlsComputeKeys(32, TRUE, &conn_), WTLS_RESULT_NO_ERROR);
  // Only the first 27 of these 35 bytes are compared. Asking for more does not alter them, because
  // the function cuts its output at the end.
  WtBytes block =
      WkPrf(Master(), "client expansion", WtCat({{0x00, 0x20}, Server(), Client()}), 20 + 7 + 8);
  WtBytes shortKey(block.begin() + 20, block.begin() + 27);
  // The size reported is that of the expanded key, not of the 7 bytes it came from.
  EXPECT_EQ(conn_.encKeySize, 16);
  EXPECT_EQ(WtOf(conn_.pClntWriteMACSecret, 20), WtBytes(block.begin(), block.begin() + 20));
  // The randoms go in as client then server here, the reverse of their order in the key block's
  // seed.
  EXPECT_EQ(WtOf(conn_.pClntWriteEncKey, 16),
            WkPrf(shortKey, "client write key", WtCat({Client(), Server()}), 16));
  EXPECT_EQ(WtOf(conn_.pClntWriteIV, 8),
            WkPrf({}, "client write IV", WtCat({{0x00, 0x20}, Client(), Server()}), 8));
}

TEST_F(WtlsKeysTest, FullRSAHandshakeMakesTheMasterSecretFromSecretAndServerKey) {
  aSession[0].securityParam.keyXSuite = WTLS_KEYX_RSA_ANON;
  for (UINT32 i = 0; i < WTLS_SECRET_SIZE; i++)
    conn_.secret[i] = static_cast<UINT8>(i == 0 ? 1 : i);
  // Server key: exponent 65537, a 64-byte modulus.
  WtBytes encoded = {0x00, 0x03, 0x01, 0x00, 0x01, 0x00, 0x40};
  // The modulus bytes run from 0xC0 to 0xFF. With two length fields of 2 bytes and the 3-byte
  // exponent, the encoded key is 71 bytes long.
  for (int i = 0; i < 64; i++) encoded.push_back(static_cast<UINT8>(0xC0 ^ i));
  UINT32 size = static_cast<UINT32>(encoded.size());
  conn_.pPeerPuKey = static_cast<tagWTLSPublicKey*>(WtlsAllocateMemory(sizeof(tagWTLSPublicKey)));
  conn_.pPeerPuKey->choice = WTLS_PUBKEY_CHOICE_RSA;
  ASSERT_EQ(WtlsDecodeRSAPublicKey(&conn_.pPeerPuKey->pRSAKey, &size, encoded.data(), nullptr),
            WTLS_RESULT_NO_ERROR);

  ASSERT_EQ(WtlsComputeSecurityParams(0, TRUE, &conn_), WTLS_RESULT_NO_ERROR);
  // The pre-master secret is the 20 secret bytes followed by the server key as encoded, length
  // fields included: 20 + 71 = 91 bytes.
  WtBytes expected = WkPrf(WtCat({WtOf(conn_.secret, 20), encoded}), "master secret",
                           WtCat({Client(), Server()}), 20);
  EXPECT_EQ(Master(), expected);
  // Deriving from the expected secret, not the one set up before the test, shows that the master
  // secret is replaced before the keys are made.
  WtBytes block = WkPrf(expected, "client expansion", WtCat({{0, 0}, Server(), Client()}), 44);
  EXPECT_EQ(WtOf(conn_.pClntWriteEncKey, 16), WtBytes(block.begin() + 20, block.begin() + 36));
}

TEST_F(WtlsKeysTest, AbbreviatedHandshakeAndLaterBlocksKeepTheStoredMasterSecret) {
  // No server key at all: any pre-master computation would fail.
  aSession[0].securityParam.keyXSuite = WTLS_KEYX_RSA_ANON;
  WtBytes before = Master();
  conn_.handshakeType = WTLS_HANDSHAKE_ABBREVIATED;
  EXPECT_EQ(WtlsComputeSecurityParams(0, FALSE, &conn_), WTLS_RESULT_NO_ERROR);
  conn_.handshakeType = WTLS_HANDSHAKE_FULL;
  // A full handshake makes the master secret only for sequence number 0. At 64 the stored one is
  // used, so the missing server key does not matter.
  EXPECT_EQ(WtlsComputeSecurityParams(64, TRUE, &conn_), WTLS_RESULT_NO_ERROR);
  EXPECT_EQ(Master(), before);
  // Block 0 of a full handshake needs the server's key.
  EXPECT_EQ(WtlsComputeSecurityParams(0, TRUE, &conn_), WTLS_RESULT_INTERNAL_ERROR);
}

TEST_F(WtlsKeysTest, KeyStoreThatDerivesItselfLeavesThePreviousKeys) {
  ASSERT_EQ(WimWtlsComputeKeys(0, TRUE, &conn_), WTLS_RESULT_NO_ERROR);
  // Copied before the refused calls, since the comparison at the end needs the bytes as they were.
  WtBytes key = WtOf(conn_.pClntWriteEncKey, 16);
  gpKeyInfo->StoreToUse = 2;
  EXPECT_EQ(WimWtlsComputeKeys(32, TRUE, &conn_), WTLS_RESULT_DECRYPT_ERROR);
  EXPECT_EQ(WtlsComputeSecurityParams(0, TRUE, &conn_), WTLS_RESULT_DECRYPT_ERROR);
  UINT8* verify = nullptr;
  EXPECT_EQ(WtlsGetFinishedVerifyData(&verify, FALSE, &conn_), WTLS_RESULT_INTERNAL_ERROR);
  // A refused call hands out no buffer, so there is nothing to free.
  EXPECT_EQ(verify, nullptr);
  EXPECT_EQ(WtOf(conn_.pClntWriteEncKey, 16), key);
}

TEST_F(WtlsKeysTest, FinishedVerifyDataCoversTheHandshakeAndBothFinishedMessages) {
  const WtBytes hello = {0x01, 0x00, 0x03, 'a', 'b', 'c'};
  const WtBytes serverHello = {0x02, 0x00, 0x01, 'x'};
  // The running digest as the handshake layer keeps it.
  UINT32 len = 0;
  // An update adds to the running digest and gives no output, hence the null result pointer. The
  // three bytes of type and length are hashed along with the body.
  SecCrSHA1(nullptr, &len, &conn_.hashCTX, hello.data(), 6, SEC_HASH_UPDATE);
  SecCrSHA1(nullptr, &len, &conn_.hashCTX, serverHello.data(), 4, SEC_HASH_UPDATE);
  for (UINT32 i = 0; i < WTLS_FINISHED_MSG_SIZE; i++) {
    conn_.aSentFinishedPlaintext[i] = static_cast<UINT8>(0x20 + i);
    conn_.aReceivedFinishedPlaintext[i] = static_cast<UINT8>(0x70 + i);
  }
  // The messages are hashed first, and the 20-byte digest, not the messages themselves, is the
  // seed for the 12 bytes of verify data.
  auto expected = [&](const char* label, std::initializer_list<WtBytes> msgs) {
    WtBytes all = WtCat(msgs);
    UINT8 seed[SHA_DIGEST_LENGTH];
    SHA1(all.data(), all.size(), seed);
    return WkPrf(Master(), label, WtOf(seed, sizeof seed), 12);
  };
  struct Case {
    UINT8 exist;
    BOOL fLabel;
    const char* label;
  } cases[] = {
      {0, FALSE, "client finished"},
      {WTLS_EXIST_SENT_FINISHED_MSG, TRUE, "server finished"},
      {WTLS_EXIST_SENT_FINISHED_MSG | WTLS_EXIST_RECEIVED_FINISHED_MSG, FALSE, "client finished"}};
  // The three cases share one running digest, so each call must leave it open. Finishing it in
  // place would spoil the cases that follow.
  for (const Case& c : cases) {
    conn_.uExistFinishedMsg = c.exist;
    WtBytes all = WtCat({hello, serverHello});
    // The sent Finished goes in before the received one; the order matters to the digest.
    if (c.exist & WTLS_EXIST_SENT_FINISHED_MSG)
      all = WtCat({all, WtOf(conn_.aSentFinishedPlaintext, 15)});
    if (c.exist & WTLS_EXIST_RECEIVED_FINISHED_MSG)
      all = WtCat({all, WtOf(conn_.aReceivedFinishedPlaintext, 15)});
    UINT8* verify = nullptr;
    ASSERT_EQ(WtlsGetFinishedVerifyData(&verify, c.fLabel, &conn_), WTLS_RESULT_NO_ERROR);
    EXPECT_EQ(WtOf(verify, 12), expected(c.label, {all})) << c.label << " " << int(c.exist);
    // The verify data belongs to the caller, who frees it with its size of 12.
    WtlsFree(&verify, 12);
  }
}

}  // namespace
