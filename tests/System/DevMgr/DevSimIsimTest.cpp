// Tests of the ISIM authentication: the AES-128 block cipher against
// libcrypto's, the MILENAGE functions against test set 1 of the
// algorithm's published conformance test data, the token check with every MAC bit
// flipped, the key cut at its first zero byte, and the base64 decoder.
#include <openssl/evp.h>

#include <array>
#include <cstring>
#include <string>

#include "Capture.h"
#include "DevSimIsim.h"
#include "Harness.h"

namespace {

using Block = std::array<UINT8, 16>;

template <size_t N>
std::array<UINT8, N> Hex(const char* text) {
  std::array<UINT8, N> out{};
  for (size_t i = 0; i < N; ++i)
    out[i] = static_cast<UINT8>(std::stoi(std::string(text + 2 * i, 2), nullptr, 16));
  return out;
}

Block LibcryptoAes(const Block& key, const Block& in) {
  Block out{};
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  int len = 0;
  EVP_EncryptInit_ex(ctx, EVP_aes_128_ecb(), nullptr, key.data(), nullptr);
  EVP_CIPHER_CTX_set_padding(ctx, 0);
  EVP_EncryptUpdate(ctx, out.data(), &len, in.data(), 16);
  EVP_CIPHER_CTX_free(ctx);
  return out;
}

// Test set 1.
const auto kK = Hex<16>("465b5ce8b199b49faa5f0a2ee238a6bc");
const auto kRand = Hex<16>("23553cbe9637a89d218ae64dae47bf35");
const auto kSqn = Hex<6>("ff9bb4d0b607");
const auto kAmf = Hex<2>("b9b9");
const auto kOp = Hex<16>("cdc202d5123e20f62b6d676ac72cb318");

TEST(DevSimIsim, AesMatchesLibcryptoOnEveryByteValue) {
  Block key = kK;
  for (int v = 0; v < 256; ++v) {
    Block in{};
    for (int i = 0; i < 16; ++i) in[i] = static_cast<UINT8>(v + 31 * i);
    key[v % 16] = static_cast<UINT8>(v);
    Block mine{};
    AKA_RijndaelKeySchedule(key.data());
    AKA_RijndaelEncrypt(in.data(), mine.data());
    ASSERT_EQ(LibcryptoAes(key, in), mine) << "value " << v;
  }
}

TEST(DevSimIsim, MilenageGivesTheConformanceValuesOfTestSet1) {
  AKA_SetOP(kOp.data());
  Block opc{};
  AKA_RijndaelKeySchedule(kK.data());
  AKA_ComputeOPc(opc.data());
  EXPECT_EQ(Hex<16>("cd63cb71954a9f4e48a5994e37a02baf"), opc);
  std::array<UINT8, 8> mac{}, macS{}, res{};
  Block ck{}, ik{};
  std::array<UINT8, 6> ak{}, akS{};
  AKA_F1(kK.data(), kRand.data(), kSqn.data(), kAmf.data(), mac.data());
  AKA_F1Star(kK.data(), kRand.data(), kSqn.data(), kAmf.data(), macS.data());
  AKA_F2345(kK.data(), kRand.data(), res.data(), ck.data(), ik.data(), ak.data());
  AKA_F5Star(kK.data(), kRand.data(), akS.data());
  EXPECT_EQ(Hex<8>("4a9ffac354dfafb3"), mac);
  EXPECT_EQ(Hex<8>("01cfaf9ec4e871e9"), macS);
  EXPECT_EQ(Hex<8>("a54211d5e3ba50bf"), res);
  EXPECT_EQ(Hex<16>("b40ba9a3c58b2a05bbf0d987b21bf8cb"), ck);
  EXPECT_EQ(Hex<16>("f769bcd751044604127672711c6d3441"), ik);
  EXPECT_EQ(Hex<6>("aa689c648370"), ak);
  EXPECT_EQ(Hex<6>("451e8beca43b"), akS);
}

Block Autn(const UINT8* key, const std::array<UINT8, 6>& sqn) {
  std::array<UINT8, 8> res{}, mac{};
  Block ck{}, ik{};
  std::array<UINT8, 6> ak{};
  AKA_F2345(key, kRand.data(), res.data(), ck.data(), ik.data(), ak.data());
  AKA_F1(key, kRand.data(), sqn.data(), kAmf.data(), mac.data());
  Block autn{};
  for (int i = 0; i < 6; ++i) autn[i] = sqn[i] ^ ak[i];
  autn[6] = kAmf[0];
  autn[7] = kAmf[1];
  std::memcpy(autn.data() + 8, mac.data(), 8);
  return autn;
}

TEST(DevSimIsim, GenuineTokenGivesResAndAnyFlippedMacBitFails) {
  AKA_SetOP(kOp.data());
  Block autn = Autn(kK.data(), kSqn);
  char pw[9];
  std::memset(pw, 'x', sizeof pw);
  ASSERT_EQ(0, AKA_Authentication(kK.data(), kRand.data(), autn.data(), pw));
  EXPECT_EQ(0, std::memcmp(pw, Hex<8>("a54211d5e3ba50bf").data(), 8));
  EXPECT_EQ('\0', pw[8]);
  for (int bit = 0; bit < 64; ++bit) {
    Block bad = autn;
    bad[8 + bit / 8] ^= static_cast<UINT8>(1 << (bit % 8));
    std::memset(pw, 'x', sizeof pw);
    EXPECT_EQ(-1, AKA_Authentication(kK.data(), kRand.data(), bad.data(), pw)) << bit;
    EXPECT_EQ('\0', pw[0]);
  }
  // Without an operator variant nothing authenticates.
  AKA_SetOP(nullptr);
  EXPECT_EQ(-1, AKA_Authentication(kK.data(), kRand.data(), autn.data(), pw));
}

TEST(DevSimIsim, KeyEndsAtItsFirstZeroByte) {
  AKA_SetOP(kOp.data());
  Block given = kK;
  given[4] = 0;
  Block effective{};
  std::memcpy(effective.data(), kK.data(), 4);
  Block autn = Autn(effective.data(), kSqn);
  char pw[9];
  EXPECT_EQ(0, AKA_Authentication(given.data(), kRand.data(), autn.data(), pw));
  EXPECT_EQ(-1, AKA_Authentication(kK.data(), kRand.data(), autn.data(), pw));
}

TEST(DevSimIsim, Base64DecodesGroupsAndCountsPadding) {
  struct Case {
    const char* in;
    int result;
    const char* bytes;
  } cases[] = {
      {"AAECAw==\n", 4, "\x00\x01\x02\x03"},
      {"AAEC\r\nAwQF", 6, "\x00\x01\x02\x03\x04\x05"},
      {"AAECAwQ=", 5, "\x00\x01\x02\x03\x04"},
      {"QUI", 0, ""},     // shorter than a group
      {"AA!C", 0, ""},    // not base64
      {"AAECAw", 0, ""},  // an incomplete group
  };
  for (const Case& c : cases) {
    UINT8 out[16] = {0};
    int n = base64dec_buffer(c.in, out, static_cast<int>(std::strlen(c.in)));
    EXPECT_EQ(c.result, n) << c.in;
    if (n > 0) {
      EXPECT_EQ(0, std::memcmp(out, c.bytes, n)) << c.in;
    }
  }
  // One group on its own: padding decodes as zero bits, a character outside
  // the alphabet (also one above 127) refuses the group.
  UINT8 block[3] = {0xEE, 0xEE, 0xEE};
  EXPECT_TRUE(base64dec_block("TWE=", block));
  EXPECT_EQ(0, std::memcmp(block, "Ma\0", 3));
  EXPECT_FALSE(base64dec_block("TW-=", block));
  EXPECT_FALSE(base64dec_block("TW\xC3=", block));
  UINT8 out[4];
  EXPECT_EQ(0, base64dec_buffer(nullptr, out, 8));
  EXPECT_EQ(0, base64dec_buffer("AAAA", nullptr, 4));
}

}  // namespace
