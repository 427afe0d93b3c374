// The security services' digests, HMAC, P_hash and random numbers: known
// answers, caller buffers against service-allocated outputs, and refusals.
#include <cstring>
#include <string>

#include "SecCrypto.h"
#include "SecTestEnv.h"

namespace {

// Writes two lower-case digits per byte, high half first, so 0x9e becomes "9e" and the result
// compares directly with the strings in kAnswers.
std::string Hex(const UINT8* p, UINT32 n) {
  static const char kDigits[] = "0123456789abcdef";
  std::string s;
  for (UINT32 i = 0; i < n; i++) {
    s += kDigits[p[i] >> 4];
    s += kDigits[p[i] & 15];
  }
  return s;
}

const UINT8* Bytes(const char* s) { return reinterpret_cast<const UINT8*>(s); }

// One row per algorithm. The size is in bytes, so the hexadecimal strings hold twice as many
// characters: 32 for MD5, 40 for SHA-1.
struct KnownAnswer {
  int algo;
  UINT32 size;
  const char* digestOfAbc;
  const char* hmacJefe;  // key "Jefe", data "what do ya want for nothing?"
};

const KnownAnswer kAnswers[] = {
    {SEC_MAC_MD5, 16, "900150983cd24fb0d6963f7d28e17f72", "750c783e6ab0b503eaa86e310a5db738"},
    {SEC_MAC_SHA1, 20, "a9993e364706816aba3e25717850c26c9cd0d89d",
     "effcdf6ae5eb2fa2d27416d5f184df9c259a7c79"},
};

TEST_F(SecTest, DigestsAndHmacGiveTheStandardAnswers) {
  for (const KnownAnswer& k : kAnswers) {
    SCOPED_TRACE(k.algo);
    UINT32 size = 0;
    ASSERT_EQ(SecCrGetHashSize(&size, k.algo), 0);
    EXPECT_EQ(size, k.size);
    // 64 bytes leave room for both digests, 16 and 20 bytes; len, set by the call, says how many
    // of them count.
    UINT8 digest[64];
    UINT32 len = 0;
    ASSERT_EQ(SecCrHash(digest, &len, Bytes("abc"), 3, k.algo), 0);
    EXPECT_EQ(Hex(digest, len), k.digestOfAbc);

    // The service allocates the MAC when the output pointer is empty ...
    const char* data = "what do ya want for nothing?";
    // The pointer must be null going in, since its value chooses between allocating and filling.
    // The block then belongs to the test, which gives it back with MemFree.
    UINT8* mac = nullptr;
    ASSERT_EQ(SecCrHMAC(&mac, &len, Bytes("Jefe"), 4, Bytes(data), strlen(data), k.algo), 0);
    ASSERT_NE(mac, nullptr);
    EXPECT_EQ(Hex(mac, len), k.hmacJefe);
    MemFree(mac);
    // ... and fills the caller's buffer otherwise.
    UINT8 own[64] = {};
    // The call takes the address of a pointer, so the array needs a pointer variable of its own.
    // Finding it unchanged afterwards shows that no block was put in its place.
    UINT8* pOwn = own;
    ASSERT_EQ(SecCrHMAC(&pOwn, &len, Bytes("Jefe"), 4, Bytes(data), strlen(data), k.algo), 0);
    EXPECT_EQ(pOwn, own);
    EXPECT_EQ(Hex(own, len), k.hmacJefe);
  }
}

TEST_F(SecTest, UnknownAlgorithmsAndMissingArgumentsFail) {
  // 99 is the size of neither digest; finding it again shows that a refused algorithm leaves the
  // output alone.
  UINT32 size = 99;
  EXPECT_NE(SecCrGetHashSize(&size, 4), 0);
  EXPECT_EQ(size, 99u);
  UINT8 digest[64];
  UINT32 len = 0;
  EXPECT_NE(SecCrHash(digest, &len, Bytes("abc"), 3, 0), 0);
  EXPECT_NE(SecCrHash(digest, &len, nullptr, 3, SEC_MAC_SHA1), 0);
  // Both refused calls share this pointer. It has to stay null through them, or a block would be
  // left that nobody frees.
  UINT8* out = nullptr;
  EXPECT_NE(SecCrHMAC(&out, &len, Bytes("k"), 1, Bytes("d"), 1, 12), 0);
  EXPECT_NE(SecCrPRF(&out, 20, Bytes("k"), 1, Bytes("l"), 1, Bytes("s"), 1, 12), 0);
  EXPECT_EQ(out, nullptr);
}

// P_hash(secret, label + seed) = HMAC(secret, A(1) + label + seed) + ...
// with A(1) = HMAC(secret, label + seed), A(2) = HMAC(secret, A(1)).
TEST_F(SecTest, PrfIsTheHmacChainOverLabelAndSeed) {
  const UINT8 secret[] = {0x0b, 0x0b, 0x0b, 0x0b, 0x0b, 0x0b, 0x0b, 0x0b};
  const char* label = "key expansion";
  const UINT8 seed[] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  // The seed is appended as a byte range, not as a C string, so its length doesn't depend on a
  // terminator: 13 + 9 = 22 bytes.
  std::string labelSeed = std::string(label) + std::string(seed, seed + sizeof(seed));
  for (int algo : {SEC_MAC_MD5, SEC_MAC_SHA1}) {
    SCOPED_TRACE(algo);
    UINT32 h = 0;
    ASSERT_EQ(SecCrGetHashSize(&h, algo), 0);
    // 20 bytes fit the longer digest, SHA-1's; under MD5 only the first h = 16 are used.
    UINT8 a1[20], a2[20], b1[20], b2[20];
    UINT8 *pa1 = a1, *pa2 = a2, *pb1 = b1, *pb2 = b2;
    UINT32 len = 0;
    ASSERT_EQ(SecCrHMAC(&pa1, &len, secret, sizeof(secret), Bytes(labelSeed.c_str()),
                        labelSeed.size(), algo),
              0);
    std::string in1 = std::string(a1, a1 + h) + labelSeed;
    ASSERT_EQ(SecCrHMAC(&pb1, &len, secret, sizeof(secret), Bytes(in1.c_str()), in1.size(), algo),
              0);
    // A(2) is taken over A(1) alone; label and seed join again only in the input of the output
    // block.
    ASSERT_EQ(SecCrHMAC(&pa2, &len, secret, sizeof(secret), a1, h, algo), 0);
    std::string in2 = std::string(a2, a2 + h) + labelSeed;
    ASSERT_EQ(SecCrHMAC(&pb2, &len, secret, sizeof(secret), Bytes(in2.c_str()), in2.size(), algo),
              0);
    // A length that is not a multiple of the digest ends inside block 2.
    const UINT32 outLen = h + 7;
    UINT8* out = nullptr;
    ASSERT_EQ(SecCrPRF(&out, outLen, secret, sizeof(secret), Bytes(label), strlen(label), seed,
                       sizeof(seed), algo),
              0);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(Hex(out, h), Hex(b1, h));
    EXPECT_EQ(Hex(out + h, 7), Hex(b2, 7));
    MemFree(out);
  }
}

TEST_F(SecTest, RandomNumbersFillTheRequestedLength) {
  UINT8* buf = nullptr;
  ASSERT_EQ(SecCrGenerateRandomNumber(&buf, 46), 0);
  ASSERT_NE(buf, nullptr);
  // The allocated block has exactly the size asked for, without rounding.
  EXPECT_EQ(_MemGetAllocSize(buf), 46u);
  UINT8 own[46] = {};
  UINT8* pOwn = own;
  ASSERT_EQ(SecCrGenerateRandomNumber(&pOwn, sizeof(own)), 0);
  // Two separate draws of 46 bytes agree with a chance of 1 in 2^368, so equality means the
  // generator repeats itself or left a buffer unfilled.
  EXPECT_NE(memcmp(buf, own, sizeof(own)), 0);
  MemFree(buf);
}

}  // namespace
