// ISIM authentication of the SIM device: the IMS AKA check of an
// authentication token with the MILENAGE functions (f1, f1*, f2 to f5,
// f5*) over AES-128, and the base64 decoder for the challenge text.
//
// The operator variant value OP is a configuration value of the device
// (AKA_SetOP); it is never written to the debug output, nor are RES, CK,
// IK, AK, SQN, MAC or the password. The functions share one round-key
// table, so one authentication runs at a time.
//
// Relies on the system base (debug output).
#pragma once

#include "SysBase.h"

constexpr int AKA_KEY_LEN = 16;
constexpr int AKA_RAND_LEN = 16;
constexpr int AKA_AUTN_LEN = 16;
constexpr int AKA_RES_LEN = 8;
constexpr int AKA_SQN_LEN = 6;
constexpr int AKA_AMF_LEN = 2;
constexpr int AKA_MAC_LEN = 8;

// Sets the 16-byte OP the functions derive OPc from; NULL forgets it.
void AKA_SetOP(const UINT8* op);

// 0 when AUTN is genuine: szPassWD gets RES and a terminator (9 bytes);
// -1 otherwise (or without an OP): szPassWD becomes "". K is the first 16
// bytes of uKey up to its first zero byte, the rest zero. Neither the
// freshness of SQN nor AMF is checked.
int AKA_Authentication(const UINT8* uKey, const UINT8* uRand, const UINT8* uAutn, char* szPassWD);

void AKA_F1(const UINT8 key[16], const UINT8 rand[16], const UINT8 sqn[6], const UINT8 amf[2],
            UINT8 mac_a[8]);
void AKA_F1Star(const UINT8 key[16], const UINT8 rand[16], const UINT8 sqn[6], const UINT8 amf[2],
                UINT8 mac_s[8]);
void AKA_F2345(const UINT8 key[16], const UINT8 rand[16], UINT8 res[8], UINT8 ck[16], UINT8 ik[16],
               UINT8 ak[6]);
void AKA_F5Star(const UINT8 key[16], const UINT8 rand[16], UINT8 ak[6]);
void AKA_ComputeOPc(UINT8 opc[16]);

// AES-128 encryption of one block (FIPS-197) with its building blocks.
void AKA_RijndaelKeySchedule(const UINT8 key[16]);
void AKA_RijndaelEncrypt(const UINT8 input[16], UINT8 output[16]);
void AKA_KeyAdd(UINT8 state[4][4], const UINT8 roundKeys[11][4][4], int round);
int AKA_UINT8Sub(UINT8 state[4][4]);
void AKA_ShiftRow(UINT8 state[4][4]);
void AKA_MixColumn(UINT8 state[4][4]);

// Writes a label and bytes as hexadecimal to the debug output (RAND and
// AUTN only).
void AKA_Printf(const char* label, int length, const UINT8* bytes);

// Base64 decoding (RFC 4648) of isize characters into obuf; the number of
// bytes, 0 when isize is below 4 or a buffer is NULL. Line breaks between
// groups are skipped.
int base64dec_buffer(const char* ibuf, UINT8* obuf, int isize);
// Decodes one group of four base64 characters into three bytes (padding
// counts as 0 bits); FALSE for a character outside the alphabet.
BOOL base64dec_block(const char in[4], UINT8 out[3]);
