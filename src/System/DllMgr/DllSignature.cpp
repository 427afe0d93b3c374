// Signature check of module files (the format is in DllSignature.h): the
// signature file read beside the module file, decoded field by field, and
// verified with libcrypto's Ed25519 against the key built into the image
// over the module's DID, size and SHA-256. The module bytes checked are the
// copy the loader goes on to map, so the file cannot change between the
// check and the load.
//
// Relies on: the file manager (the signature file), the system base (last
// error, debug print) and libcrypto.
#include "DllSignature.h"

#include <openssl/evp.h>
#include <openssl/sha.h>

#include <cstring>

#include "DllMgrInternal.h"
#include "FileMgr.h"

namespace {

UINT16 Get16(const UINT8* p) { return static_cast<UINT16>(p[0] | (p[1] << 8)); }

void Put32(UINT8* p, UINT32 v) {
  p[0] = static_cast<UINT8>(v);
  p[1] = static_cast<UINT8>(v >> 8);
  p[2] = static_cast<UINT8>(v >> 16);
  p[3] = static_cast<UINT8>(v >> 24);
}

// The module file's name with ".SIG" for its extension; FALSE when the
// name has no extension or does not fit.
BOOL SignaturePath(const char* szModuleFile, char* szOut, size_t size) {
  size_t len = std::strlen(szModuleFile);
  const char* dot = std::strrchr(szModuleFile, '.');
  const char* slash = std::strrchr(szModuleFile, '/');
  if (dot == nullptr || (slash != nullptr && dot < slash)) return FALSE;
  size_t stem = static_cast<size_t>(dot - szModuleFile);
  if (stem + 5 > size || len >= size) return FALSE;
  std::memcpy(szOut, szModuleFile, stem);
  std::memcpy(szOut + stem, ".SIG", 5);
  return TRUE;
}

// Reads the signature file: exactly DLL_SIG_FILE_SIZE bytes.
BOOL ReadSignatureFile(const char* szPath, UINT8 bytes[DLL_SIG_FILE_SIZE]) {
  FmFileAttribute attr;
  if (!FmGetFileAttributes(szPath, &attr) || attr.fileSize != DLL_SIG_FILE_SIZE) return FALSE;
  HFile h = FmOpenFile(szPath, FM_READ);
  if (h == INVALID_HOBJ) return FALSE;
  UINT32 got = 0;
  BOOL ok = FmReadFile(h, bytes, DLL_SIG_FILE_SIZE, &got) && got == DLL_SIG_FILE_SIZE;
  FmCloseFile(h);
  return ok;
}

}  // namespace

BOOL _DllDecodeSignatureFile(const UINT8* pBytes, UINT32 size, DllSignatureFile* pOut) {
  if (pBytes == nullptr || pOut == nullptr || size != DLL_SIG_FILE_SIZE) return FALSE;
  if (std::memcmp(pBytes, DLL_SIG_MAGIC, sizeof DLL_SIG_MAGIC) != 0) return FALSE;
  pOut->version = Get16(pBytes + 4);
  pOut->algorithm = Get16(pBytes + 6);
  std::memcpy(pOut->keyId, pBytes + 8, DLL_SIG_KEY_ID_SIZE);
  std::memcpy(pOut->signature, pBytes + 16, DLL_SIG_SIGNATURE_SIZE);
  return TRUE;
}

void _DllSignedDigest(DID did, const UINT8* pFile, UINT32 size, UINT8 out[DLL_SIG_DIGEST_SIZE]) {
  std::memcpy(out, DLL_SIG_DIGEST_TAG, sizeof DLL_SIG_DIGEST_TAG);
  Put32(out + 8, static_cast<UINT32>(did));
  Put32(out + 12, size);
  SHA256(pFile, size, out + 16);
}

void _DllKeyId(const UINT8 key[DLL_SIG_KEY_SIZE], UINT8 out[DLL_SIG_KEY_ID_SIZE]) {
  UINT8 hash[SHA256_DIGEST_LENGTH];
  SHA256(key, DLL_SIG_KEY_SIZE, hash);
  std::memcpy(out, hash, DLL_SIG_KEY_ID_SIZE);
}

BOOL _DllVerifySignature(const UINT8 key[DLL_SIG_KEY_SIZE], const DllSignatureFile* pSig, DID did,
                         const UINT8* pFile, UINT32 size) {
  if (key == nullptr || pSig == nullptr || (pFile == nullptr && size != 0)) return FALSE;
  if (pSig->version != DLL_SIG_VERSION || pSig->algorithm != DLL_SIG_ALG_ED25519) return FALSE;
  UINT8 keyId[DLL_SIG_KEY_ID_SIZE];
  _DllKeyId(key, keyId);
  if (std::memcmp(keyId, pSig->keyId, sizeof keyId) != 0) return FALSE;

  UINT8 digest[DLL_SIG_DIGEST_SIZE];
  static const UINT8 kEmpty = 0;
  _DllSignedDigest(did, pFile != nullptr ? pFile : &kEmpty, size, digest);
  EVP_PKEY* pkey = EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, key, DLL_SIG_KEY_SIZE);
  if (pkey == nullptr) return FALSE;
  EVP_MD_CTX* ctx = EVP_MD_CTX_new();
  BOOL ok = FALSE;
  if (ctx != nullptr && EVP_DigestVerifyInit(ctx, nullptr, nullptr, nullptr, pkey) == 1 &&
      EVP_DigestVerify(ctx, pSig->signature, DLL_SIG_SIGNATURE_SIZE, digest, sizeof digest) == 1)
    ok = TRUE;
  EVP_MD_CTX_free(ctx);
  EVP_PKEY_free(pkey);
  return ok;
}

BOOL __DllVerifyModuleSignature(const char* szModuleFile, DID did, const UINT8* pFile,
                                UINT32 size) {
  if (!REQUIRE(szModuleFile != NULL && pFile != NULL)) return FALSE;
  char szSig[DLL_PATH_LEN_MAX];
  UINT8 bytes[DLL_SIG_FILE_SIZE];
  DllSignatureFile sig;
  const char* why = nullptr;
  if (!SignaturePath(szModuleFile, szSig, sizeof szSig))
    why = "no signature file name";
  else if (!ReadSignatureFile(szSig, bytes))
    why = "signature file missing or not 80 bytes";
  else if (!_DllDecodeSignatureFile(bytes, sizeof bytes, &sig))
    why = "not a signature file";
  else if (!_DllVerifySignature(gDllTrustedModuleKey, &sig, did, pFile, size))
    why = "does not verify with the image's key";
  if (why != nullptr) {
    SysSetLastError(DLLERR_SIGNATURE);
    SysDebugPrintf(DLL_DBG_FAIL, "__DllVerifyModuleSignature: DLL(DID=%#x) refused: %s (%s)\n",
                   static_cast<unsigned>(did), why, szModuleFile);
    return FALSE;
  }
  SysDebugPrintf(DLL_DBG_LOAD, "__DllVerifyModuleSignature: DLL(DID=%#x) signature verified\n",
                 static_cast<unsigned>(did));
  return TRUE;
}
