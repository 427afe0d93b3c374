// WTLS key computation over the platform's P_hash: the pre-master secret
// of an RSA, Diffie-Hellman or elliptic-curve exchange, master secret, key
// blocks with the extra expansion of exportable ciphers, and Finished
// verify data. Every intermediate secret is zeroed before it is released.
#include "WtlsKeys.h"

#include <openssl/crypto.h>

#include <cstring>

#include "MemMgr.h"
#include "WtlsConfig.h"
#include "WtlsSupport.h"

namespace {

// Derives WTLS secrets in stages: a key exchange yields a pre-master secret, that becomes the
// session's master secret, and the master yields one side's MAC secret, bulk key and IV for a
// key-refresh block. WtlsComputeSecurityParams runs the whole chain for block 0 of a handshake
// that is not abbreviated, and just the last stage otherwise. The master secret lives in the
// aSession entry and the keys in the connection state, so the master must be in place before later
// blocks or Finished verify data are computed.
const char kMasterLabel[] = "master secret";
const char kClientExpansion[] = "client expansion";
const char kServerExpansion[] = "server expansion";
const char kClientWriteKey[] = "client write key";
const char kServerWriteKey[] = "server write key";
const char kClientWriteIV[] = "client write IV";
const char kServerWriteIV[] = "server write IV";
const char kClientFinished[] = "client finished";
const char kServerFinished[] = "server finished";

// N counts the terminating zero, so "master secret" gives 13, not 14. The argument must be a real
// array; a const char* picked at run time does not match, which is why callers measure one label
// of a client/server pair and use that length for both.
template <size_t N>
UINT32 __WtlsLabelSize(const char (&)[N]) {
  return static_cast<UINT32>(N - 1);
}

// len bytes of P_hash into a new zero-filled block (NULL for len 0); false
// on failure.
bool __WtlsPrf(UINT8** ppOut, UINT32 len, const UINT8* secret, UINT32 secretLen, const char* label,
               UINT32 labelLen, const UINT8* seed, UINT32 seedLen, UINT8 macAlgo) {
  *ppOut = nullptr;
  // Zero length succeeds with a NULL result, as for a cipher whose ivSize is 0. Callers must judge
  // by the returned bool, not by the pointer.
  if (len == 0) return true;
  *ppOut = static_cast<UINT8*>(WtlsAllocateMemory(len));
  if (*ppOut == nullptr) return false;
  if (SecCrPRF(ppOut, len, secret, secretLen, reinterpret_cast<const UINT8*>(label), labelLen, seed,
               seedLen, WtlsPrfAlgorithm(macAlgo)) != 0) {
    WtlsFreeMemory(reinterpret_cast<void**>(ppOut), len);
    return false;
  }
  return true;
}

// A null gpKeyInfo counts as no, so code reached after this test, such as __WtlsECPreMaster, may
// dereference gpKeyInfo.
bool __WtlsKeysInClient() {
  // Keys held by a key store that derives the secrets itself never reach
  // this client.
  return gpKeyInfo != nullptr &&
         (gpKeyInfo->StoreToUse == 0 || gpKeyInfo->StoreToUse == 1 || gpKeyInfo->StoreToUse == 3);
}

}  // namespace

// Relies on the order of the MAC algorithm numbers: those up to and including WTLS_MAC_SHA_XOR_40
// use SHA-1, higher ones MD5. The P_hash here and the record MAC in __WtlsMac both choose their
// digest this way.
int WtlsPrfAlgorithm(UINT8 macAlgo) {
  return macAlgo <= WTLS_MAC_SHA_XOR_40 ? SEC_MAC_SHA1 : SEC_MAC_MD5;
}

WTLSResult WtlsComputeMasterSecret(const UINT8* pPreMaster, UINT32 preMasterSize,
                                   tagWTLSConnectionState* pCurrentConnection) {
  tagWTLSSecurityParameter& sp = aSession[pCurrentConnection->iSession].securityParam;
  UINT8 seed[2 * WTLS_RANDOM_SIZE];
  // The client random comes first here, while the key block in WtlsComputeKeys puts the server
  // random first. Both peers must use the same order or their secrets differ.
  memcpy(seed, pCurrentConnection->aClntRandom, WTLS_RANDOM_SIZE);
  memcpy(seed + WTLS_RANDOM_SIZE, pCurrentConnection->aSvrRandom, WTLS_RANDOM_SIZE);
  UINT8* master = nullptr;
  if (!__WtlsPrf(&master, WTLS_MASTER_SECRET_SIZE, pPreMaster, preMasterSize, kMasterLabel,
                 __WtlsLabelSize(kMasterLabel), seed, sizeof seed, sp.macAlgo))
    return WTLS_RESULT_DECRYPT_ERROR;
  // The session entry is written only once the derivation has succeeded, so a failure leaves the
  // earlier master secret in place.
  memcpy(sp.aMasterSecret, master, WTLS_MASTER_SECRET_SIZE);
  WtlsFreeMemory(reinterpret_cast<void**>(&master), WTLS_MASTER_SECRET_SIZE);
  return WTLS_RESULT_NO_ERROR;
}

// Builds the complete new key set in local blocks and swaps it into the connection at the very
// end, so no error path touches the keys in use.
WTLSResult WtlsComputeKeys(BOOL fSide, UINT16 seqNumNBO,
                           tagWTLSConnectionState* pCurrentConnection) {
  if (!__WtlsKeysInClient()) return WTLS_RESULT_INTERNAL_ERROR;
  tagWTLSConnectionState* c = pCurrentConnection;
  const tagWTLSSecurityParameter& sp = aSession[c->iSession].securityParam;
  const UINT32 macKeySize = sp.macKeySize;
  const UINT32 keyMtrlSize = sp.keyMtrlSize;
  const UINT32 ivSize = sp.ivSize;
  const UINT32 length = macKeySize + keyMtrlSize + ivSize;

  // Seed: sequence number, server random, client random.
  UINT8 seed[2 + 2 * WTLS_RANDOM_SIZE];
  // The two bytes are copied as they lie in memory, so the number must already be in network
  // order: 1 has to arrive as the bytes 00 01.
  memcpy(seed, &seqNumNBO, 2);
  memcpy(seed + 2, c->aSvrRandom, WTLS_RANDOM_SIZE);
  memcpy(seed + 2 + WTLS_RANDOM_SIZE, c->aClntRandom, WTLS_RANDOM_SIZE);
  const char* expansion = fSide ? kClientExpansion : kServerExpansion;
  UINT8* block = nullptr;
  if (!__WtlsPrf(&block, length, sp.aMasterSecret, WTLS_MASTER_SECRET_SIZE, expansion,
                 __WtlsLabelSize(kClientExpansion), seed, sizeof seed, sp.macAlgo))
    return WTLS_RESULT_DECRYPT_ERROR;

  WTLSResult res = WTLS_RESULT_NO_ERROR;
  // The block is cut in the order MAC secret, key material, IV. With sizes 20, 16 and 8, length is
  // 44 and the parts start at offsets 0, 20 and 36. For length 0 block is NULL, so no offset may
  // be taken from it.
  UINT8* mac = length == 0 ? nullptr : WtlsCopyBytes(block, macKeySize);
  UINT8* key = length == 0 ? nullptr : WtlsCopyBytes(block + macKeySize, keyMtrlSize);
  UINT8* iv = length == 0 ? nullptr : WtlsCopyBytes(block + macKeySize + keyMtrlSize, ivSize);
  // Follows the real size of whatever key points to, so that the release and encKeySize stay right
  // when an exportable cipher replaces the key by one of another size.
  UINT32 keySize = keyMtrlSize;
  // A NULL part is an error only if its size is not 0; a cipher without an IV legitimately has
  // none.
  if ((macKeySize != 0 && mac == nullptr) || (keyMtrlSize != 0 && key == nullptr) ||
      (ivSize != 0 && iv == nullptr))
    res = WTLS_RESULT_INTERNAL_ERROR;

  if (res == WTLS_RESULT_NO_ERROR && sp.isExport == WTLS_EXPORTABLE) {
    // Exportable ciphers expand their short key with both randoms and take
    // their IV from the sequence number and both randoms alone.
    UINT8 randoms[2 + 2 * WTLS_RANDOM_SIZE];
    memcpy(randoms, &seqNumNBO, 2);
    memcpy(randoms + 2, c->aClntRandom, WTLS_RANDOM_SIZE);
    memcpy(randoms + 2 + WTLS_RANDOM_SIZE, c->aSvrRandom, WTLS_RANDOM_SIZE);
    UINT8* finalKey = nullptr;
    UINT8* finalIV = nullptr;
    const char* keyLabel = fSide ? kClientWriteKey : kServerWriteKey;
    const char* ivLabel = fSide ? kClientWriteIV : kServerWriteIV;
    // One buffer serves both seeds. The key skips the first two bytes and so sees just the
    // randoms, as the sequence number already went into its secret through the key block. The IV
    // takes the whole buffer and no secret.
    if (!__WtlsPrf(&finalKey, sp.keySize, key, keyMtrlSize, keyLabel,
                   __WtlsLabelSize(kClientWriteKey), randoms + 2, 2 * WTLS_RANDOM_SIZE,
                   sp.macAlgo) ||
        !__WtlsPrf(&finalIV, ivSize, nullptr, 0, ivLabel, __WtlsLabelSize(kClientWriteIV), randoms,
                   sizeof randoms, sp.macAlgo)) {
      // The key may exist when the IV derivation fails, so it is released here. The short key and
      // IV from the block are still in key and iv and go with the common cleanup below.
      WtlsFreeMemory(reinterpret_cast<void**>(&finalKey), sp.keySize);
      res = WTLS_RESULT_DECRYPT_ERROR;
    } else {
      WtlsFreeMemory(reinterpret_cast<void**>(&key), keyMtrlSize);
      WtlsFreeMemory(reinterpret_cast<void**>(&iv), ivSize);
      key = finalKey;
      iv = finalIV;
      keySize = sp.keySize;
    }
  }
  WtlsFreeMemory(reinterpret_cast<void**>(&block), length);

  if (res != WTLS_RESULT_NO_ERROR) {
    WtlsFreeMemory(reinterpret_cast<void**>(&mac), macKeySize);
    WtlsFreeMemory(reinterpret_cast<void**>(&key), keySize);
    WtlsFreeMemory(reinterpret_cast<void**>(&iv), ivSize);
    return res;
  }
  UINT8** pMac = fSide ? &c->pClntWriteMACSecret : &c->pSvrWriteMACSecret;
  UINT8** pKey = fSide ? &c->pClntWriteEncKey : &c->pSvrWriteEncKey;
  UINT8** pIV = fSide ? &c->pClntWriteIV : &c->pSvrWriteIV;
  // The old blocks must be released before the size fields are overwritten, since those fields
  // still describe them. There is one set of sizes for both sides, unlike the key pointers.
  WtlsFreeMemory(reinterpret_cast<void**>(pMac), c->macSecretSize);
  WtlsFreeMemory(reinterpret_cast<void**>(pKey), c->encKeySize);
  WtlsFreeMemory(reinterpret_cast<void**>(pIV), c->ivSize);
  *pMac = mac;
  *pKey = key;
  *pIV = iv;
  c->macSecretSize = static_cast<UINT8>(macKeySize);
  c->encKeySize = static_cast<UINT8>(keySize);
  c->ivSize = static_cast<UINT8>(ivSize);
  return WTLS_RESULT_NO_ERROR;
}

// Takes the number in host order and converts it for the seed. WtlsGeneratePDU calls this for its
// write keys, so the master secret must already be in the session.
WTLSResult WimWtlsComputeKeys(UINT16 seqNum, BOOL fSend,
                              tagWTLSConnectionState* pCurrentConnection) {
  return WtlsComputeKeys(fSend, WtlsHtoNS(seqNum), pCurrentConnection) == WTLS_RESULT_NO_ERROR
             ? WTLS_RESULT_NO_ERROR
             : WTLS_RESULT_DECRYPT_ERROR;
}

namespace {

// The pre-master secret of an RSA key exchange: the client's secret
// followed by the server's public key as encoded on the wire.
WTLSResult __WtlsRSAPreMaster(tagWTLSConnectionState* c, UINT8** ppPre, UINT32* pPreSize) {
  if (c->pPeerPuKey == nullptr || c->pPeerPuKey->choice != WTLS_PUBKEY_CHOICE_RSA ||
      c->pPeerPuKey->pRSAKey == nullptr)
    return WTLS_RESULT_INTERNAL_ERROR;
  // A first call without a buffer just measures the encoding; the second one fills a block of that
  // size.
  int keySize = WtlsEncodeRSAPublicKey(nullptr, c->pPeerPuKey->pRSAKey);
  if (keySize < 0) return WTLS_RESULT_INTERNAL_ERROR;
  UINT8* key = static_cast<UINT8*>(WtlsAllocateMemory(static_cast<UINT32>(keySize)));
  if (key == nullptr) return WTLS_RESULT_INTERNAL_ERROR;
  WtlsEncodeRSAPublicKey(key, c->pPeerPuKey->pRSAKey);
  *ppPre = nullptr;
  int rc = SecCrComputeRSAPreMasterSecretInClient(ppPre, pPreSize, c->secret, WTLS_SECRET_SIZE, key,
                                                  static_cast<UINT32>(keySize));
  WtlsFreeMemory(reinterpret_cast<void**>(&key), static_cast<UINT32>(keySize));
  return rc == 0 ? WTLS_RESULT_NO_ERROR : WTLS_RESULT_DECRYPT_ERROR;
}

// The pre-master secret of a Diffie-Hellman exchange: the client's private
// key from its private-key file with the server's public value, over the
// group of the session's parameter index.
WTLSResult __WtlsDHPreMaster(tagWTLSConnectionState* c, UINT8** ppPre, UINT32* pPreSize) {
  SecDHParameters* params = nullptr;
  if (SecCrGetDHParameters(&params, aSession[c->iSession].securityParam.iParam) != 0)
    return WTLS_RESULT_INTERNAL_ERROR;
  SecDHPrivateKey* own = nullptr;
  WTLSResult res = WtlsReadDHPrivateKey(&own);
  const SecDHPublicKey* peer = c->pPeerPuKey != nullptr ? c->pPeerPuKey->pDHKey : nullptr;
  if (res == WTLS_RESULT_NO_ERROR &&
      SecCrComputeDHPreMasterSecret(ppPre, pPreSize, own, peer, params) != 0)
    res = WTLS_RESULT_DECRYPT_ERROR;
  // Reached on success and failure alike, so the private key and the group never outlive this
  // call.
  WtlsFreeDHPrivateKey(&own);
  WtlsFreeDHParameters(&params);
  return res;
}

// The pre-master secret of an elliptic-curve exchange: the client's private
// key (from its private-key file, or held in the key information when the
// certificate manager supplied the keys) with the server's point, on the
// curve of the session's parameter index.
WTLSResult __WtlsECPreMaster(tagWTLSConnectionState* c, UINT8** ppPre, UINT32* pPreSize) {
  SecECParameters* params = nullptr;
  if (SecCrGetECParameters(&params, aSession[c->iSession].securityParam.iParam) != 0)
    return WTLS_RESULT_INTERNAL_ERROR;
  SecECPrivateKey* fromFile = nullptr;
  // With StoreToUse 1 the key is borrowed from gpKeyInfo and must not be freed here. A key read
  // from the file is owned through fromFile, which is the only private key released below.
  const SecECPrivateKey* own = gpKeyInfo->pECPrKey;
  WTLSResult res = WTLS_RESULT_NO_ERROR;
  if (gpKeyInfo->StoreToUse != 1) {
    res = WtlsReadECPrivateKey(&fromFile);
    own = fromFile;
  }
  const SecECPublicKey* peer = c->pPeerPuKey != nullptr ? c->pPeerPuKey->pECKey : nullptr;
  if (res == WTLS_RESULT_NO_ERROR &&
      (own == nullptr || SecCrComputeECPreMasterSecret(ppPre, pPreSize, own, peer, params) != 0))
    res = WTLS_RESULT_DECRYPT_ERROR;
  WtlsFreeECPrivateKey(&fromFile);
  WtlsFreeECParameters(&params);
  return res;
}

}  // namespace

WTLSResult WtlsComputeSecurityParams(UINT16 seqNum, BOOL fSend,
                                     tagWTLSConnectionState* pCurrentConnection) {
  tagWTLSConnectionState* c = pCurrentConnection;
  const tagWTLSSecurityParameter& sp = aSession[c->iSession].securityParam;
  // An abbreviated handshake reuses the master secret of its session, and blocks after 0 reuse the
  // one made for block 0. If the keys are not held in this client, the step is skipped and
  // WtlsComputeKeys refuses, which comes back as a decrypt error.
  if (c->handshakeType != WTLS_HANDSHAKE_ABBREVIATED && seqNum == 0 && __WtlsKeysInClient()) {
    UINT8* pre = nullptr;
    UINT32 preSize = 0;
    WTLSResult res;
    // The range tests rely on the suite numbers of each family being contiguous.
    if (sp.keyXSuite >= WTLS_KEYX_DH_ANON && sp.keyXSuite <= WTLS_KEYX_DH_ANON_768) {
      res = __WtlsDHPreMaster(c, &pre, &preSize);
    } else if (sp.keyXSuite >= WTLS_KEYX_RSA_ANON && sp.keyXSuite <= WTLS_KEYX_RSA_768) {
      res = __WtlsRSAPreMaster(c, &pre, &preSize);
    } else if (sp.keyXSuite >= WTLS_KEYX_ECDH_ANON && sp.keyXSuite <= WTLS_KEYX_ECDH_ECDSA) {
      res = __WtlsECPreMaster(c, &pre, &preSize);
    } else {
      // Null and shared-secret exchanges are not supported.
      res = WTLS_RESULT_INTERNAL_ERROR;
    }
    if (res == WTLS_RESULT_NO_ERROR) res = WtlsComputeMasterSecret(pre, preSize, c);
    // Released before the result is looked at, so the pre-master secret goes away on the failure
    // path too.
    if (pre != nullptr) WtlsFreeMemory(reinterpret_cast<void**>(&pre), preSize);
    if (res != WTLS_RESULT_NO_ERROR) return res;
  }
  return WtlsComputeKeys(fSend, WtlsHtoNS(seqNum), c) == WTLS_RESULT_NO_ERROR
             ? WTLS_RESULT_NO_ERROR
             : WTLS_RESULT_DECRYPT_ERROR;
}

// The verify data covers the handshake digest plus any Finished already exchanged. When the
// server's Finished is checked after the client's was sent, for instance, the sent one is hashed
// in as well.
WTLSResult WtlsGetFinishedVerifyData(UINT8** ppVerifyData, BOOL fLabel,
                                     tagWTLSConnectionState* pCurrentConnection) {
  *ppVerifyData = nullptr;
  if (!__WtlsKeysInClient()) return WTLS_RESULT_INTERNAL_ERROR;
  tagWTLSConnectionState* c = pCurrentConnection;
  // Works on a copy because finalizing ends a hash context; the connection's running digest must
  // stay usable for the other side's Finished.
  SHA_CTX copy = c->hashCTX;
  UINT8* out = c->aFinishedSeed;
  UINT32 outLen = 0;
  bool ok = true;
  if (c->uExistFinishedMsg & WTLS_EXIST_SENT_FINISHED_MSG)
    ok = SecCrSHA1(nullptr, &outLen, &copy, c->aSentFinishedPlaintext, WTLS_FINISHED_MSG_SIZE,
                   SEC_HASH_UPDATE) == 0;
  if (ok && (c->uExistFinishedMsg & WTLS_EXIST_RECEIVED_FINISHED_MSG))
    ok = SecCrSHA1(nullptr, &outLen, &copy, c->aReceivedFinishedPlaintext, WTLS_FINISHED_MSG_SIZE,
                   SEC_HASH_UPDATE) == 0;
  // The digest lands in aFinishedSeed of the connection, which then serves as the P_hash seed; a
  // later call overwrites it.
  if (ok) ok = SecCrSHA1(&out, &outLen, &copy, nullptr, 0, SEC_HASH_FINAL) == 0;
  OPENSSL_cleanse(&copy, sizeof copy);
  if (!ok) return WTLS_RESULT_INTERNAL_ERROR;
  const tagWTLSSecurityParameter& sp = aSession[c->iSession].securityParam;
  // Both labels have 15 characters, so the client's length fits either. Swapping the labels would
  // make each side produce the other's verify data.
  if (!__WtlsPrf(ppVerifyData, WTLS_VERIFY_DATA_SIZE, sp.aMasterSecret, WTLS_MASTER_SECRET_SIZE,
                 fLabel ? kServerFinished : kClientFinished, __WtlsLabelSize(kClientFinished),
                 c->aFinishedSeed, SHA_DIGEST_LENGTH, sp.macAlgo))
    return WTLS_RESULT_INTERNAL_ERROR;
  return WTLS_RESULT_NO_ERROR;
}
