// One-shot CBC for the WTLS record layer: RC5-32 written here (libcrypto no
// longer carries it) and the DES kinds over the chained cipher contexts.
#include <openssl/crypto.h>

#include <cstring>

#include "SecCrypto.h"

namespace {

constexpr UINT32 kRc5P = 0xB7E15163u;
constexpr UINT32 kRc5Q = 0x9E3779B9u;
// Bounds Rc5Key::s at 2 * (32 + 1) = 66 words: two for the start and two for each round.
constexpr int kRc5MaxRounds = 32;
constexpr UINT32 kBlock = 8;

// The count is taken modulo 32. A count of 0 returns early because the other half would shift by
// 32, which C++ leaves undefined.
UINT32 __SecRotl(UINT32 v, UINT32 n) {
  n &= 31;
  return n == 0 ? v : (v << n) | (v >> (32 - n));
}

UINT32 __SecRotr(UINT32 v, UINT32 n) {
  n &= 31;
  return n == 0 ? v : (v >> n) | (v << (32 - n));
}

// Little-endian whatever the host's byte order: 01 02 03 04 loads as 0x04030201.
UINT32 __SecLoad32(const UINT8* p) {
  return UINT32(p[0]) | (UINT32(p[1]) << 8) | (UINT32(p[2]) << 16) | (UINT32(p[3]) << 24);
}

void __SecStore32(UINT8* p, UINT32 v) {
  p[0] = static_cast<UINT8>(v);
  p[1] = static_cast<UINT8>(v >> 8);
  p[2] = static_cast<UINT8>(v >> 16);
  p[3] = static_cast<UINT8>(v >> 24);
}

// The expanded key table of RC5-32.
struct Rc5Key {
  int rounds;
  UINT32 s[2 * (kRc5MaxRounds + 1)];
};

// Returns false with k untouched when an argument is out of range. The limit of 255 key bytes
// keeps the key words within l: (255 + 3) / 4 = 64.
bool __SecRc5Expand(Rc5Key* k, const UINT8* key, UINT32 keyLen, int rounds) {
  if (rounds < 1 || rounds > kRc5MaxRounds || keyLen > 255 || (key == nullptr && keyLen != 0))
    return false;
  k->rounds = rounds;
  const UINT32 t = 2u * static_cast<UINT32>(rounds + 1);
  UINT32 l[64] = {};
  // An empty key counts as one zero word, so that the modulus of j is never 0; 5 key bytes give 2
  // words.
  const UINT32 c = keyLen == 0 ? 1 : (keyLen + 3) / 4;
  // Runs from the last byte down, so that key[0] ends in the low byte of l[0], the order
  // __SecLoad32 uses.
  for (UINT32 i = keyLen; i-- > 0;) l[i / 4] = (l[i / 4] << 8) + key[i];
  k->s[0] = kRc5P;
  for (UINT32 i = 1; i < t; i++) k->s[i] = k->s[i - 1] + kRc5Q;
  UINT32 a = 0, b = 0, i = 0, j = 0;
  // Three passes over the longer table: 12 rounds and a 16-byte key give t = 26, c = 4 and so 78
  // steps.
  for (UINT32 n = 0; n < 3 * (t > c ? t : c); n++) {
    a = k->s[i] = __SecRotl(k->s[i] + a + b, 3);
    b = l[j] = __SecRotl(l[j] + a + b, a + b);
    i = (i + 1) % t;
    j = (j + 1) % c;
  }
  OPENSSL_cleanse(l, sizeof l);
  return true;
}

void __SecRc5Encrypt(const Rc5Key& k, const UINT8* in, UINT8* out) {
  UINT32 a = __SecLoad32(in) + k.s[0];
  UINT32 b = __SecLoad32(in + 4) + k.s[1];
  for (int i = 1; i <= k.rounds; i++) {
    // Each half is rotated by the low five bits of the other, and b already uses the new a, so
    // these two lines cannot change places.
    a = __SecRotl(a ^ b, b) + k.s[2 * i];
    b = __SecRotl(b ^ a, a) + k.s[2 * i + 1];
  }
  __SecStore32(out, a);
  __SecStore32(out + 4, b);
}

// Undoes __SecRc5Encrypt from the back: last round first, b before a, and s[0] and s[1] at the
// very end.
void __SecRc5Decrypt(const Rc5Key& k, const UINT8* in, UINT8* out) {
  UINT32 a = __SecLoad32(in);
  UINT32 b = __SecLoad32(in + 4);
  for (int i = k.rounds; i >= 1; i--) {
    b = __SecRotr(b - k.s[2 * i + 1], a) ^ a;
    a = __SecRotr(a - k.s[2 * i], b) ^ b;
  }
  __SecStore32(out, a - k.s[0]);
  __SecStore32(out + 4, b - k.s[1]);
}

bool __SecIsRc5(int cipher) {
  return cipher == SEC_BULK_CIPHER_RC5_CBC_40 || cipher == SEC_BULK_CIPHER_RC5_CBC_56 ||
         cipher == SEC_BULK_CIPHER_RC5_CBC;
}

int __SecRc5Cbc(bool encrypt, const UINT8* key, UINT32 keyLen, const UINT8* iv, const UINT8* in,
                UINT32 inLen, UINT8* out) {
  Rc5Key k;
  if (!__SecRc5Expand(&k, key, keyLen, SEC_RC5_ROUNDS)) return -1;
  UINT8 chain[kBlock];
  memcpy(chain, iv, kBlock);
  // Relies on __SecBlockCbc having refused a partial last block, which would be read and written
  // past its end here.
  for (UINT32 off = 0; off < inLen; off += kBlock) {
    UINT8 block[kBlock];
    if (encrypt) {
      for (UINT32 i = 0; i < kBlock; i++) block[i] = in[off + i] ^ chain[i];
      __SecRc5Encrypt(k, block, out + off);
      memcpy(chain, out + off, kBlock);
    } else {
      UINT8 saved[kBlock];
      // The ciphertext is set aside because it chains into the next block and would be overwritten
      // if out is the same buffer as in.
      memcpy(saved, in + off, kBlock);
      __SecRc5Decrypt(k, saved, block);
      for (UINT32 i = 0; i < kBlock; i++) out[off + i] = block[i] ^ chain[i];
      memcpy(chain, saved, kBlock);
    }
  }
  OPENSSL_cleanse(&k, sizeof k);
  return 0;
}

int __SecBlockCbc(bool encrypt, int cipher, const UINT8* key, UINT32 keyLen, const UINT8* iv,
                  UINT32 ivLen, const UINT8* in, UINT32 inLen, UINT8* out) {
  // Nothing here pads, so the input must be whole blocks. A length of 0 passes even with NULL
  // buffers, and RC5 uses just the first 8 bytes of a longer IV.
  if (key == nullptr || iv == nullptr || ivLen < kBlock || inLen % kBlock != 0 ||
      (inLen != 0 && (in == nullptr || out == nullptr)))
    return -1;
  if (__SecIsRc5(cipher)) return __SecRc5Cbc(encrypt, key, keyLen, iv, in, inLen, out);
  SecCipherCtx ctx = nullptr;
  if (SecCrEvpInit(&ctx, key, keyLen, iv, ivLen, encrypt ? TRUE : FALSE, cipher) != 0) return -1;
  UINT32 outLen = 0;
  int rc = SecCrEvpUpdate(ctx, &out, &outLen, in, inLen);
  SecCrEvpFree(&ctx);
  // Output of another length is a failure too: 16 bytes in must give 16 out.
  return rc == 0 && outLen == inLen ? 0 : -1;
}

}  // namespace

int SecCrEncryptBlock(int cipher, const UINT8* key, UINT32 keyLen, const UINT8* iv, UINT32 ivLen,
                      const UINT8* in, UINT32 inLen, UINT8* out) {
  return __SecBlockCbc(true, cipher, key, keyLen, iv, ivLen, in, inLen, out);
}

int SecCrDecryptBlock(int cipher, const UINT8* key, UINT32 keyLen, const UINT8* iv, UINT32 ivLen,
                      const UINT8* in, UINT32 inLen, UINT8* out) {
  return __SecBlockCbc(false, cipher, key, keyLen, iv, ivLen, in, inLen, out);
}

// One 8-byte block with no IV and no chaining. The caller picks 1 to 32 rounds, while the CBC path
// is fixed to SEC_RC5_ROUNDS.
int SecCrRC5Block(const UINT8* key, UINT32 keyLen, int rounds, BOOL encrypt, const UINT8* in,
                  UINT8* out) {
  Rc5Key k;
  if (in == nullptr || out == nullptr || !__SecRc5Expand(&k, key, keyLen, rounds)) return -1;
  if (encrypt)
    __SecRc5Encrypt(k, in, out);
  else
    __SecRc5Decrypt(k, in, out);
  OPENSSL_cleanse(&k, sizeof k);
  return 0;
}
