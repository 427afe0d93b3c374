// Signatures of module files. Modules are read from folders a user can
// write, so a file module is loaded only when its signature verifies with
// the public key built into the image (an Ed25519 key; the build sets it,
// see the folder's CMakeLists.txt). The signature lies beside the module
// file, under the module file's name with the extension ".SIG"
// ("DLL%08X.SIG"), and covers the module's DID, its exact size and its
// SHA-256, so a signed module cannot be passed off under another DID, cut
// short or grown.
//
// Signature file, 80 bytes, little-endian:
//   offset 0, 4 bytes   magic "MSIG"
//   offset 4, 2 bytes   format version, 1
//   offset 6, 2 bytes   algorithm, 1 (Ed25519)
//   offset 8, 8 bytes   key id: the first 8 bytes of the SHA-256 of the
//                       32-byte public key that verifies it
//   offset 16, 64 bytes the Ed25519 signature of the signed digest
// Signed digest, 48 bytes: "DLLSIGN1", the DID (4 bytes), the file size
// (4 bytes), the SHA-256 of the file (32 bytes).
//
// Relies on: libcrypto (SHA-256, Ed25519).
#pragma once

#include "SysTypes.h"

constexpr UINT32 DLL_SIG_FILE_SIZE = 80;
constexpr UINT16 DLL_SIG_VERSION = 1;
constexpr UINT16 DLL_SIG_ALG_ED25519 = 1;
constexpr UINT32 DLL_SIG_KEY_SIZE = 32;
constexpr UINT32 DLL_SIG_KEY_ID_SIZE = 8;
constexpr UINT32 DLL_SIG_SIGNATURE_SIZE = 64;
constexpr UINT32 DLL_SIG_DIGEST_SIZE = 48;
constexpr const char DLL_SIG_MAGIC[4] = {'M', 'S', 'I', 'G'};
constexpr const char DLL_SIG_DIGEST_TAG[8] = {'D', 'L', 'L', 'S', 'I', 'G', 'N', '1'};

struct DllSignatureFile {
  UINT16 version;
  UINT16 algorithm;
  UINT8 keyId[DLL_SIG_KEY_ID_SIZE];
  UINT8 signature[DLL_SIG_SIGNATURE_SIZE];
};

// The public key the image trusts (generated into the build).
extern const UINT8 gDllTrustedModuleKey[DLL_SIG_KEY_SIZE];

// Decodes a signature file of exactly DLL_SIG_FILE_SIZE bytes with the
// magic; FALSE otherwise (the version and algorithm are checked by the
// verifier).
BOOL _DllDecodeSignatureFile(const UINT8* pBytes, UINT32 size, DllSignatureFile* pOut);
// The signed digest of a module file.
void _DllSignedDigest(DID did, const UINT8* pFile, UINT32 size, UINT8 out[DLL_SIG_DIGEST_SIZE]);
// The key id of a public key.
void _DllKeyId(const UINT8 key[DLL_SIG_KEY_SIZE], UINT8 out[DLL_SIG_KEY_ID_SIZE]);
// TRUE when `sig` is version 1, Ed25519, made for `key` and verifies over
// the signed digest of (did, pFile, size).
BOOL _DllVerifySignature(const UINT8 key[DLL_SIG_KEY_SIZE], const DllSignatureFile* pSig, DID did,
                         const UINT8* pFile, UINT32 size);
