// Phone-lock code of the NV item manager: the item NV_SI_PHONELOCK_PASSWD
// keeps a salted SHA-256 digest of the code, never the code itself, so that
// neither the item files nor any text form reveal it.
//
// Stored form: "$S1$" + 16 hex digits of salt + "$" + 64 hex digits of
// SHA-256(salt bytes || code). The empty value means no code is set. The
// salt comes from rand() (seeded per run) mixed with the millisecond tick.
// Relies on the platform's digest service (OpenSSL's libcrypto) and the NV
// manager's get path.
#include <openssl/sha.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "NvInternal.h"

namespace {

constexpr const char* kPrefix = "$S1$";
constexpr int kSaltBytes = 8;
constexpr UINT32 kStoredLen = 4 + 2 * kSaltBytes + 1 + 2 * SHA256_DIGEST_LENGTH;  // 85

bool IsStoredForm(const char* s) {
  if (std::strncmp(s, kPrefix, 4) != 0 || std::strlen(s) != kStoredLen) return false;
  if (s[4 + 2 * kSaltBytes] != '$') return false;
  for (UINT32 i = 4; i < kStoredLen; ++i) {
    if (i == 4 + 2 * kSaltBytes) continue;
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

bool Unhex(const char* s, UINT8* p, int n) {
  for (int i = 0; i < n; ++i) {
    unsigned v;
    if (std::sscanf(s + 2 * i, "%2x", &v) != 1) return false;
    p[i] = (UINT8)v;
  }
  return true;
}

void Digest(const UINT8* salt, const char* code, UINT8* out) {
  UINT8 buf[kSaltBytes + NV_STR_LEN_MAX];
  size_t n = std::strlen(code);
  if (n > NV_STR_LEN_MAX - 1) n = NV_STR_LEN_MAX - 1;
  std::memcpy(buf, salt, kSaltBytes);
  std::memcpy(buf + kSaltBytes, code, n);
  SHA256(buf, kSaltBytes + n, out);
  std::memset(buf, 0, sizeof(buf));
}

}  // namespace

const char* _NvLockCodeStoredForm(const char* pszCode, char* pszOut, UINT32 cap) {
  if (pszCode[0] == '\0' || IsStoredForm(pszCode) || cap < kStoredLen + 1) return pszCode;
  UINT8 salt[kSaltBytes];
  UINT32 mix = SysGetTick();
  for (int i = 0; i < kSaltBytes; ++i) salt[i] = (UINT8)(std::rand() ^ (mix >> (i % 4 * 8)));
  UINT8 digest[SHA256_DIGEST_LENGTH];
  Digest(salt, pszCode, digest);
  std::strcpy(pszOut, kPrefix);
  Hex(salt, kSaltBytes, pszOut + 4);
  pszOut[4 + 2 * kSaltBytes] = '$';
  Hex(digest, SHA256_DIGEST_LENGTH, pszOut + 4 + 2 * kSaltBytes + 1);
  return pszOut;
}

BOOL NvCheckPhoneLockPassword(const char* pszCode) {
  if (!REQUIRE(pszCode != NULL)) return FALSE;
  char stored[NV_STR_LEN_MAX];
  NvGetString(NV_SI_PHONELOCK_PASSWD, stored);
  if (stored[0] == '\0') return pszCode[0] == '\0';
  if (!IsStoredForm(stored)) return FALSE;
  UINT8 salt[kSaltBytes], want[SHA256_DIGEST_LENGTH], got[SHA256_DIGEST_LENGTH];
  if (!Unhex(stored + 4, salt, kSaltBytes) ||
      !Unhex(stored + 4 + 2 * kSaltBytes + 1, want, SHA256_DIGEST_LENGTH))
    return FALSE;
  Digest(salt, pszCode, got);
  // Compare every byte, so the time taken does not tell how much matched.
  UINT8 diff = 0;
  for (int i = 0; i < SHA256_DIGEST_LENGTH; ++i) diff |= (UINT8)(want[i] ^ got[i]);
  return diff == 0;
}
