// Phone-lock code of the NV item manager: the item NV_SI_PHONELOCK_PASSWD
// keeps a slow salted derivation of the code, never the code itself, so that
// neither the item files nor any text form reveal it, and a copied NV file
// does not give the code away to a quick exhaustive search of 4 to 8 digits.
//
// Stored form: "$P1$" + iteration count (decimal) + "$" + 32 hex digits of
// salt + "$" + 64 hex digits of PBKDF2-HMAC-SHA256(code, salt, count). The
// salt is 16 bytes from the platform's random source. The empty value means
// no code is set. The earlier form "$S1$" + 16 hex digits of salt + "$" +
// SHA-256(salt || code) still verifies; a successful check rewrites it in the
// current form.
//
// Relies on the platform's digest and random services (OpenSSL's libcrypto)
// and the NV manager's get and write paths.
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <cstdio>
#include <cstring>

#include "NvInternal.h"

namespace {

constexpr const char* kLegacyPrefix = "$S1$";
constexpr int kLegacySaltBytes = 8;
constexpr UINT32 kLegacyLen = 4 + 2 * kLegacySaltBytes + 1 + 2 * SHA256_DIGEST_LENGTH;  // 85

constexpr const char* kPrefix = "$P1$";
constexpr int kSaltBytes = 16;
constexpr int kDigestBytes = SHA256_DIGEST_LENGTH;
// About 50 ms of one host core per check: enough to make an exhaustive
// search of every 8-digit code take years, little enough for the unlock
// screen.
constexpr UINT32 kIterations = 210000;
// A stored count outside this range is damage, not a setting: refusing it
// keeps a corrupted item from stalling the check for minutes.
constexpr UINT32 kMinIterations = 1000;
constexpr UINT32 kMaxIterations = 10000000;

bool IsHex(const char* s, int n) {
  for (int i = 0; i < n; ++i) {
    char c = s[i];
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

void Hex(const UINT8* p, int n, char* out) {
  static const char kDigits[] = "0123456789abcdef";
  for (int i = 0; i < n; ++i) {
    out[2 * i] = kDigits[p[i] >> 4];
    out[2 * i + 1] = kDigits[p[i] & 15];
  }
  out[2 * n] = '\0';
}

int HexVal(char c) { return c <= '9' ? c - '0' : c - 'a' + 10; }

// `s` holds 2n checked hex digits.
void Unhex(const char* s, UINT8* p, int n) {
  for (int i = 0; i < n; ++i) p[i] = (UINT8)(HexVal(s[2 * i]) << 4 | HexVal(s[2 * i + 1]));
}

// A parsed stored value of either form.
struct Stored {
  bool legacy = false;
  UINT32 iterations = 0;
  UINT8 salt[kSaltBytes] = {};
  int saltLen = 0;
  UINT8 digest[kDigestBytes] = {};
};

bool ParseLegacy(const char* s, Stored* out) {
  if (std::strncmp(s, kLegacyPrefix, 4) != 0 || std::strlen(s) != kLegacyLen) return false;
  const char* salt = s + 4;
  const char* digest = salt + 2 * kLegacySaltBytes + 1;
  if (digest[-1] != '$' || !IsHex(salt, 2 * kLegacySaltBytes) || !IsHex(digest, 2 * kDigestBytes))
    return false;
  out->legacy = true;
  out->saltLen = kLegacySaltBytes;
  Unhex(salt, out->salt, kLegacySaltBytes);
  Unhex(digest, out->digest, kDigestBytes);
  return true;
}

bool ParseCurrent(const char* s, Stored* out) {
  if (std::strncmp(s, kPrefix, 4) != 0) return false;
  const char* p = s + 4;
  UINT32 count = 0;
  int digits = 0;
  for (; *p >= '0' && *p <= '9'; ++p, ++digits) {
    if (digits == 8) return false;  // above kMaxIterations whatever follows
    count = count * 10 + (UINT32)(*p - '0');
  }
  if (digits == 0 || *p != '$' || count < kMinIterations || count > kMaxIterations) return false;
  const char* salt = p + 1;
  if (std::strlen(salt) != 2 * kSaltBytes + 1 + 2 * kDigestBytes) return false;
  const char* digest = salt + 2 * kSaltBytes + 1;
  if (digest[-1] != '$' || !IsHex(salt, 2 * kSaltBytes) || !IsHex(digest, 2 * kDigestBytes))
    return false;
  out->iterations = count;
  out->saltLen = kSaltBytes;
  Unhex(salt, out->salt, kSaltBytes);
  Unhex(digest, out->digest, kDigestBytes);
  return true;
}

bool Parse(const char* s, Stored* out) { return ParseCurrent(s, out) || ParseLegacy(s, out); }

size_t CodeLength(const char* code) {
  size_t n = std::strlen(code);
  return n > NV_STR_LEN_MAX - 1 ? NV_STR_LEN_MAX - 1 : n;
}

void LegacyDigest(const UINT8* salt, const char* code, UINT8* out) {
  UINT8 buf[kLegacySaltBytes + NV_STR_LEN_MAX];
  size_t n = CodeLength(code);
  std::memcpy(buf, salt, kLegacySaltBytes);
  std::memcpy(buf + kLegacySaltBytes, code, n);
  SHA256(buf, kLegacySaltBytes + n, out);
  OPENSSL_cleanse(buf, sizeof(buf));
}

bool Derive(const Stored& s, const char* code, UINT8* out) {
  if (s.legacy) {
    LegacyDigest(s.salt, code, out);
    return true;
  }
  return PKCS5_PBKDF2_HMAC(code, (int)CodeLength(code), s.salt, s.saltLen, (int)s.iterations,
                           EVP_sha256(), kDigestBytes, out) == 1;
}

bool IsStoredForm(const char* psz) {
  Stored s;
  return Parse(psz, &s);
}

}  // namespace

const char* _NvLockCodeStoredForm(const char* pszCode, char* pszOut, UINT32 cap) {
  if (pszCode[0] == '\0' || IsStoredForm(pszCode)) return pszCode;
  Stored s;
  s.iterations = kIterations;
  s.saltLen = kSaltBytes;
  char count[16];
  int countLen = std::snprintf(count, sizeof count, "%u", (unsigned)kIterations);
  UINT32 need = 4 + (UINT32)countLen + 1 + 2 * kSaltBytes + 1 + 2 * kDigestBytes + 1;
  // Without room, salt or digest the code must not be stored at all: the
  // caller fails the set rather than keep the code in the clear.
  if (cap < need || RAND_bytes(s.salt, kSaltBytes) != 1 || !Derive(s, pszCode, s.digest))
    return nullptr;
  char* p = pszOut;
  std::memcpy(p, kPrefix, 4);
  p += 4;
  std::memcpy(p, count, (size_t)countLen);
  p += countLen;
  *p++ = '$';
  Hex(s.salt, kSaltBytes, p);
  p += 2 * kSaltBytes;
  *p++ = '$';
  Hex(s.digest, kDigestBytes, p);
  OPENSSL_cleanse(s.digest, sizeof s.digest);
  return pszOut;
}

BOOL NvCheckPhoneLockPassword(const char* pszCode) {
  if (!REQUIRE(pszCode != NULL)) return FALSE;
  char stored[NV_STR_LEN_MAX];
  NvGetString(NV_SI_PHONELOCK_PASSWD, stored);
  if (stored[0] == '\0') return pszCode[0] == '\0';
  Stored s;
  if (!Parse(stored, &s)) return FALSE;
  UINT8 got[kDigestBytes];
  if (!Derive(s, pszCode, got)) return FALSE;
  // Compare every byte, so the time taken does not tell how much matched.
  UINT8 diff = 0;
  for (int i = 0; i < kDigestBytes; ++i) diff |= (UINT8)(s.digest[i] ^ got[i]);
  OPENSSL_cleanse(got, sizeof got);
  if (diff != 0) return FALSE;
  // A value of the earlier, fast form is replaced now that the code is known.
  if (s.legacy) NvWriteString(NV_SI_PHONELOCK_PASSWD, pszCode);
  return TRUE;
}
