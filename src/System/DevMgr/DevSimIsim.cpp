// ISIM authentication (DevSimIsim.h): AES-128 in the form FIPS-197 gives
// it (state column by column, 10 rounds), the MILENAGE functions of
// 3GPP TS 35.206 over it, the AKA token check and the base64 decoder.
//
// Relies on the system base (debug output).
#include "DevSimIsim.h"

#include <array>
#include <cstring>

namespace {

UINT8 uRoundKeys[11][4][4];
UINT8 uS[256];
UINT8 uXTime[256];
bool gTablesMade = false;

UINT8 gOP[16];
bool gHaveOP = false;

constexpr UINT32 ISIM_CODE = MID_SIM;

UINT8 XTime(UINT8 a) { return static_cast<UINT8>((a << 1) ^ ((a & 0x80) ? 0x1B : 0x00)); }

UINT8 GfMul(UINT8 a, UINT8 b) {
  UINT8 p = 0;
  while (b != 0) {
    if (b & 1) p ^= a;
    a = XTime(a);
    b >>= 1;
  }
  return p;
}

// The S-box (multiplicative inverse in GF(2^8), then the affine map) and
// the multiply-by-two table.
void MakeTables() {
  if (gTablesMade) return;
  for (int i = 0; i < 256; ++i) {
    UINT8 inv = 0;
    for (int j = 1; j < 256 && i != 0; ++j)
      if (GfMul(static_cast<UINT8>(i), static_cast<UINT8>(j)) == 1) inv = static_cast<UINT8>(j);
    UINT8 s = inv;
    UINT8 x = inv;
    for (int k = 0; k < 4; ++k) {
      x = static_cast<UINT8>((x << 1) | (x >> 7));
      s ^= x;
    }
    uS[i] = static_cast<UINT8>(s ^ 0x63);
    uXTime[i] = XTime(static_cast<UINT8>(i));
  }
  gTablesMade = true;
}

// Cyclic left rotation by r bits (a multiple of 8).
void Rotate(const UINT8 in[16], int r, UINT8 out[16]) {
  int bytes = r / 8;
  for (int i = 0; i < 16; ++i) out[i] = in[(i + bytes) % 16];
}

// The MILENAGE output block of one function: E_K(rot(temp xor OPc, r) xor
// c) xor OPc, with temp = E_K(RAND xor OPc) (or the f1 input block).
void OutBlock(const UINT8 in[16], const UINT8 opc[16], int r, UINT8 c, UINT8 out[16]) {
  UINT8 x[16];
  UINT8 rot[16];
  for (int i = 0; i < 16; ++i) x[i] = in[i] ^ opc[i];
  Rotate(x, r, rot);
  rot[15] ^= c;
  AKA_RijndaelEncrypt(rot, out);
  for (int i = 0; i < 16; ++i) out[i] ^= opc[i];
}

void Temp(const UINT8 rand[16], const UINT8 opc[16], UINT8 temp[16]) {
  UINT8 x[16];
  for (int i = 0; i < 16; ++i) x[i] = rand[i] ^ opc[i];
  AKA_RijndaelEncrypt(x, temp);
}

void F1Block(const UINT8 key[16], const UINT8 rand[16], const UINT8 sqn[6], const UINT8 amf[2],
             UINT8 out[16]) {
  AKA_RijndaelKeySchedule(key);
  UINT8 opc[16];
  AKA_ComputeOPc(opc);
  UINT8 temp[16];
  Temp(rand, opc, temp);
  UINT8 in1[16];
  for (int i = 0; i < 6; ++i) in1[i] = in1[i + 8] = sqn[i];
  for (int i = 0; i < 2; ++i) in1[i + 6] = in1[i + 14] = amf[i];
  // out1 = E_K(temp xor rot(IN1 xor OPc, r1) xor c1) xor OPc, r1 = 64, c1 = 0.
  UINT8 x[16];
  UINT8 rot[16];
  for (int i = 0; i < 16; ++i) x[i] = in1[i] ^ opc[i];
  Rotate(x, 64, rot);
  for (int i = 0; i < 16; ++i) rot[i] ^= temp[i];
  AKA_RijndaelEncrypt(rot, out);
  for (int i = 0; i < 16; ++i) out[i] ^= opc[i];
}

}  // namespace

void AKA_SetOP(const UINT8* op) {
  gHaveOP = op != nullptr;
  if (op != nullptr)
    std::memcpy(gOP, op, sizeof gOP);
  else
    std::memset(gOP, 0, sizeof gOP);
}

void AKA_RijndaelKeySchedule(const UINT8 key[16]) {
  MakeTables();
  for (int i = 0; i < 16; ++i) uRoundKeys[0][i & 3][i >> 2] = key[i];
  UINT8 roundConst = 1;
  for (int r = 1; r <= 10; ++r) {
    // First column: the previous last column rotated, substituted and the
    // round constant added.
    for (int i = 0; i < 4; ++i)
      uRoundKeys[r][i][0] = uRoundKeys[r - 1][i][0] ^ uS[uRoundKeys[r - 1][(i + 1) & 3][3]];
    uRoundKeys[r][0][0] ^= roundConst;
    for (int j = 1; j < 4; ++j)
      for (int i = 0; i < 4; ++i)
        uRoundKeys[r][i][j] = uRoundKeys[r - 1][i][j] ^ uRoundKeys[r][i][j - 1];
    roundConst = uXTime[roundConst];
  }
}

void AKA_KeyAdd(UINT8 state[4][4], const UINT8 roundKeys[11][4][4], int round) {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) state[i][j] ^= roundKeys[round][i][j];
}

int AKA_UINT8Sub(UINT8 state[4][4]) {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) state[i][j] = uS[state[i][j]];
  return 0;
}

void AKA_ShiftRow(UINT8 state[4][4]) {
  for (int i = 1; i < 4; ++i) {
    UINT8 row[4];
    for (int j = 0; j < 4; ++j) row[j] = state[i][(j + i) & 3];
    for (int j = 0; j < 4; ++j) state[i][j] = row[j];
  }
}

void AKA_MixColumn(UINT8 state[4][4]) {
  for (int j = 0; j < 4; ++j) {
    UINT8 a[4];
    for (int i = 0; i < 4; ++i) a[i] = state[i][j];
    UINT8 t = a[0] ^ a[1] ^ a[2] ^ a[3];
    for (int i = 0; i < 4; ++i) state[i][j] = a[i] ^ t ^ uXTime[a[i] ^ a[(i + 1) & 3]];
  }
}

void AKA_RijndaelEncrypt(const UINT8 input[16], UINT8 output[16]) {
  MakeTables();
  UINT8 state[4][4];
  for (int i = 0; i < 16; ++i) state[i & 3][i >> 2] = input[i];
  AKA_KeyAdd(state, uRoundKeys, 0);
  for (int r = 1; r <= 9; ++r) {
    AKA_UINT8Sub(state);
    AKA_ShiftRow(state);
    AKA_MixColumn(state);
    AKA_KeyAdd(state, uRoundKeys, r);
  }
  AKA_UINT8Sub(state);
  AKA_ShiftRow(state);
  AKA_KeyAdd(state, uRoundKeys, 10);
  for (int i = 0; i < 16; ++i) output[i] = state[i & 3][i >> 2];
}

void AKA_ComputeOPc(UINT8 opc[16]) {
  AKA_RijndaelEncrypt(gOP, opc);
  for (int i = 0; i < 16; ++i) opc[i] ^= gOP[i];
}

void AKA_F1(const UINT8 key[16], const UINT8 rand[16], const UINT8 sqn[6], const UINT8 amf[2],
            UINT8 mac_a[8]) {
  UINT8 out[16];
  F1Block(key, rand, sqn, amf, out);
  std::memcpy(mac_a, out, 8);
}

void AKA_F1Star(const UINT8 key[16], const UINT8 rand[16], const UINT8 sqn[6], const UINT8 amf[2],
                UINT8 mac_s[8]) {
  UINT8 out[16];
  F1Block(key, rand, sqn, amf, out);
  std::memcpy(mac_s, out + 8, 8);
}

void AKA_F2345(const UINT8 key[16], const UINT8 rand[16], UINT8 res[8], UINT8 ck[16], UINT8 ik[16],
               UINT8 ak[6]) {
  AKA_RijndaelKeySchedule(key);
  UINT8 opc[16];
  AKA_ComputeOPc(opc);
  UINT8 temp[16];
  Temp(rand, opc, temp);
  UINT8 out[16];
  OutBlock(temp, opc, 0, 1, out);  // f2 and f5
  std::memcpy(res, out + 8, 8);
  std::memcpy(ak, out, 6);
  OutBlock(temp, opc, 32, 2, out);  // f3
  std::memcpy(ck, out, 16);
  OutBlock(temp, opc, 64, 4, out);  // f4
  std::memcpy(ik, out, 16);
}

void AKA_F5Star(const UINT8 key[16], const UINT8 rand[16], UINT8 ak[6]) {
  AKA_RijndaelKeySchedule(key);
  UINT8 opc[16];
  AKA_ComputeOPc(opc);
  UINT8 temp[16];
  Temp(rand, opc, temp);
  UINT8 out[16];
  OutBlock(temp, opc, 96, 8, out);
  std::memcpy(ak, out, 6);
}

void AKA_Printf(const char* label, int length, const UINT8* bytes) {
  char line[3 * 64 + 1];
  int n = 0;
  for (int i = 0; i < length && i < 64 && bytes != nullptr; ++i) {
    static const char kHex[] = "0123456789ABCDEF";
    line[n++] = kHex[bytes[i] >> 4];
    line[n++] = kHex[bytes[i] & 15];
    line[n++] = ' ';
  }
  line[n] = '\0';
  SysDebugPrintf(ISIM_CODE, "%s: %s\n", label != nullptr ? label : "", line);
}

int AKA_Authentication(const UINT8* uKey, const UINT8* uRand, const UINT8* uAutn, char* szPassWD) {
  if (szPassWD == nullptr) return -1;
  szPassWD[0] = '\0';
  if (uKey == nullptr || uRand == nullptr || uAutn == nullptr) return -1;
  if (!gHaveOP) {
    SysDebugPrintf(ISIM_CODE, "AKA_Authentication: no operator variant (OP) configured.\n");
    return -1;
  }
  UINT8 k[16] = {0};
  for (int i = 0; i < 16 && uKey[i] != 0; ++i) k[i] = uKey[i];
  UINT8 rand[16];
  UINT8 autn[16];
  std::memcpy(rand, uRand, 16);
  std::memcpy(autn, uAutn, 16);
  AKA_Printf("RAND", 16, rand);
  AKA_Printf("AUTN", 16, autn);
  UINT8 res[8], ck[16], ik[16], ak[6];
  AKA_F2345(k, rand, res, ck, ik, ak);
  UINT8 sqn[6];
  for (int i = 0; i < 6; ++i) sqn[i] = autn[i] ^ ak[i];
  UINT8 xmac[8];
  AKA_F1(k, rand, sqn, autn + 6, xmac);
  int result = -1;
  if (std::memcmp(xmac, autn + 8, 8) == 0) {
    std::memcpy(szPassWD, res, 8);
    szPassWD[8] = '\0';
    result = 0;
  }
  // The key material does not outlive the check.
  std::memset(k, 0, sizeof k);
  std::memset(ck, 0, sizeof ck);
  std::memset(ik, 0, sizeof ik);
  std::memset(res, 0, sizeof res);
  return result;
}

namespace {

// The 128 ASCII codes to their 6-bit base64 values; '=' (padding) decodes
// as 0, and DEC64_NONE marks a character outside the alphabet.
constexpr UINT8 DEC64_NONE = 0xFF;
constexpr std::array<UINT8, 128> MakeDec64() {
  std::array<UINT8, 128> t{};
  for (UINT8& v : t) v = DEC64_NONE;
  for (int i = 0; i < 26; ++i) {
    t['A' + i] = static_cast<UINT8>(i);
    t['a' + i] = static_cast<UINT8>(26 + i);
  }
  for (int i = 0; i < 10; ++i) t['0' + i] = static_cast<UINT8>(52 + i);
  t['+'] = 62;
  t['/'] = 63;
  t['='] = 0;
  return t;
}
constexpr std::array<UINT8, 128> dec64 = MakeDec64();

}  // namespace

BOOL base64dec_block(const char in[4], UINT8 out[3]) {
  UINT8 v[4];
  for (int j = 0; j < 4; ++j) {
    const auto c = static_cast<unsigned char>(in[j]);
    v[j] = c < dec64.size() ? dec64[c] : DEC64_NONE;
    if (v[j] == DEC64_NONE) return FALSE;
  }
  out[0] = static_cast<UINT8>((v[0] << 2) | (v[1] >> 4));
  out[1] = static_cast<UINT8>((v[1] << 4) | (v[2] >> 2));
  out[2] = static_cast<UINT8>((v[2] << 6) | v[3]);
  return TRUE;
}

int base64dec_buffer(const char* ibuf, UINT8* obuf, int isize) {
  if (ibuf == nullptr || obuf == nullptr || isize < 4) return 0;
  // Trailing line breaks do not count.
  while (isize > 0 && (ibuf[isize - 1] == '\r' || ibuf[isize - 1] == '\n')) --isize;
  char group[4];
  int have = 0;
  int out = 0;
  int lastPad = 0;
  for (int i = 0; i < isize; ++i) {
    char c = ibuf[i];
    if (c == '\r' || c == '\n') {
      if (have != 0) return 0;  // a break inside a group
      continue;
    }
    group[have++] = c;
    if (have < 4) continue;
    if (!base64dec_block(group, obuf + out)) return 0;
    out += 3;
    lastPad = (group[2] == '=') + (group[3] == '=');
    have = 0;
  }
  if (have != 0) return 0;
  return out - lastPad;
}
