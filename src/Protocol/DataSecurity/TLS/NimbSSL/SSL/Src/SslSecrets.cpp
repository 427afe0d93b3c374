// SSL 3.0 and TLS 1.0 secrets, handshake digests and record MACs over the
// platform's digest, HMAC and P_hash services.
#include "SslSecrets.h"

#include <cstring>
#include <vector>

#include "MemMgr.h"
#include "SslConnection.h"
#include "SysBase.h"

namespace {

// Hash inputs are gathered in one contiguous buffer, because the digest service takes a single
// pointer and length. The vector releases itself on every return path, so the early returns below
// need no cleanup for it.
typedef std::vector<UINT8> Bytes;

constexpr UINT8 kPad1 = 0x36;
constexpr UINT8 kPad2 = 0x5C;
constexpr UINT32 kMd5Size = 16;
constexpr UINT32 kSha1Size = 20;

// A zero length skips the insert, so callers may pass a null pointer with length 0, as the
// CertificateVerify path does for its absent sender.
void __SslAppend(Bytes* b, const UINT8* p, size_t n) {
  if (n != 0) b->insert(b->end(), p, p + n);
}

void __SslAppendFill(Bytes* b, UINT8 value, size_t n) { b->insert(b->end(), n, value); }

// One-shot digest of in; false when the service fails.
bool __SslDigest(const Bytes& in, int algo, UINT8* out, UINT32* pOutLen) {
  // The service reports success as 0, which becomes true here. The caller's out must have room for
  // the digest of algo.
  return SecCrHash(out, pOutLen, in.data(), static_cast<UINT32>(in.size()), algo) == 0;
}

// The SSL 3.0 MAC pad length of a digest: 48 for MD5, 40 for SHA-1.
UINT32 __SslV3PadLen(int algo) { return algo == SEC_MAC_MD5 ? 48 : 40; }

// H(secret, pad2, H(prefix..., secret, pad1)) or, with secretFirst,
// H(secret, pad2, H(secret, pad1, prefix...)): the SSL 3.0 Finished and
// CertificateVerify hashes take the running handshake digest, the MAC puts
// the secret in front.
bool __SslV3Outer(const UINT8* secret, UINT32 secretLen, const UINT8* inner, UINT32 innerLen,
                  int algo, UINT8* out, UINT32* pOutLen) {
  // Only the outer hash is built here; the caller has already finished the inner one. For a SHA-1
  // MAC the input is 20 secret + 40 pad + 20 inner = 80 bytes, and for MD5 it is 16 + 48 + 16,
  // also 80.
  Bytes b;
  __SslAppend(&b, secret, secretLen);
  __SslAppendFill(&b, kPad2, __SslV3PadLen(algo));
  __SslAppend(&b, inner, innerLen);
  return __SslDigest(b, algo, out, pOutLen);
}

// The SSL 3.0 handshake hash of one digest kind: H(master, pad2,
// H(handshake messages, sender, master, pad1)), finished on a copy of the
// running digest.
bool __SslV3HandshakeHash(SSLConnectionState* pConn, int algo, const UINT8* sender,
                          UINT32 senderLen, const UINT8* master, UINT8* out) {
  // The handshake messages are already inside the running digest, so only what follows them is
  // collected here. The order sender, master, pad1 is fixed by the protocol; another order gives a
  // hash the peer will not match.
  Bytes tail;
  __SslAppend(&tail, sender, senderLen);
  __SslAppend(&tail, master, SSL_MASTER_SECRET_SIZE);
  __SslAppendFill(&tail, kPad1, __SslV3PadLen(algo));
  // Sized for SHA-1, the larger of the two digests, so the 16 bytes of MD5 fit as well. innerLen
  // carries the real length into the outer hash.
  UINT8 inner[kSha1Size];
  UINT8* pInner = inner;
  UINT32 innerLen = 0;
  bool ok;
  if (algo == SEC_MAC_MD5) {
    // The context is copied by value and only the copy is updated and finished. The connection's
    // digest stays open, so later handshake messages can still be added and further hashes taken
    // from it.
    MD5_CTX ctx = pConn->md5Ctx;
    ok = SecCrMD5(nullptr, nullptr, &ctx, tail.data(), static_cast<UINT32>(tail.size()),
                  SEC_HASH_UPDATE) == 0 &&
         SecCrMD5(&pInner, &innerLen, &ctx, nullptr, 0, SEC_HASH_FINAL) == 0;
  } else {
    SHA_CTX ctx = pConn->sha1Ctx;
    ok = SecCrSHA1(nullptr, nullptr, &ctx, tail.data(), static_cast<UINT32>(tail.size()),
                   SEC_HASH_UPDATE) == 0 &&
         SecCrSHA1(&pInner, &innerLen, &ctx, nullptr, 0, SEC_HASH_FINAL) == 0;
  }
  UINT32 outLen = 0;
  return ok && __SslV3Outer(master, SSL_MASTER_SECRET_SIZE, inner, innerLen, algo, out, &outLen);
}

// Gives *ppOut a block of len bytes when it is null.
bool __SslTakeOutput(UINT8** ppOut, UINT32 len, bool* pAllocated) {
  *pAllocated = false;
  // A null ppOut leaves nowhere to return a block and is a failure, while a null *ppOut asks for
  // an allocation. A buffer supplied by the caller is used as it is, without a size check, so it
  // must already hold len bytes.
  if (ppOut == nullptr) return false;
  if (*ppOut != nullptr) return true;
  *ppOut = static_cast<UINT8*>(MemAlloc(len == 0 ? 1 : len));
  if (*ppOut == nullptr) return false;
  *pAllocated = true;
  return true;
}

// Undoes __SslTakeOutput on an error path. Only a block allocated there is freed, and the pointer
// goes back to null so that the caller is not left with a dangling one; a caller's own buffer is
// left alone.
void __SslDropOutput(UINT8** ppOut, bool allocated) {
  if (allocated) {
    MemFree(*ppOut);
    *ppOut = nullptr;
  }
}

// The entries are positional and must stay in the order of the fields of SSLMethod. The last slot,
// the PRF, is null for SSL 3.0, whose derivations go through SslV3CreateSecretBlock instead, so it
// must not be called without a check.
const SSLMethod kSslV3Method = {SslV3EncodeClntCert,
                                SslV3GetSeedOfCertVerify,
                                SslV3GetSeedOfFinished,
                                SslV3MAC,
                                SslV3CreateMasterSecret,
                                SslV3CreateKeys,
                                nullptr};

const SSLMethod kTlsV1Method = {TlsV1EncodeClntCert,
                                TlsV1GetSeedOfCertVerify,
                                TlsV1GetSeedOfFinished,
                                TlsV1HMAC,
                                TlsV1CreateMasterSecret,
                                TlsV1CreateKeys,
                                TlsV1PRF};

// Sequence number, content type, (TLS: version,) length and content of a
// record given as its 5-byte header followed by its content.
bool __SslMacInput(const UINT8* pData, UINT16 dataLen, int side, const SSLConnectionState* pConn,
                   bool withVersion, Bytes* pOut) {
  // pData includes the 5-byte header, so a dataLen of exactly 5 is a valid record with empty
  // content. Anything shorter is refused, since the subtraction below would wrap to a huge length.
  if (pData == nullptr || dataLen < 5) return false;
  UINT8 seq[8];
  // The client side means records being written and takes the write counter; the other side takes
  // the read counter. The counter is only read here, so it has to be advanced separately through
  // SslSetSeqNum, once per record, or the next MAC repeats the number.
  SslEncodeSeqNum(seq, side == SSL_CLIENT_SIDE ? 0 : SSL_SEQ_NUM_READ, pConn);
  UINT16 contentLen = static_cast<UINT16>(dataLen - 5);
  __SslAppend(pOut, seq, sizeof seq);
  pOut->push_back(pData[0]);
  // TLS includes the protocol version in its MAC and SSL 3.0 does not. The two bytes come from the
  // connection, not from the record header.
  if (withVersion) {
    pOut->push_back(static_cast<UINT8>(pConn->uVersion >> 8));
    pOut->push_back(static_cast<UINT8>(pConn->uVersion));
  }
  // The length is that of the content alone, high byte first, and is derived from dataLen rather
  // than read from the header. With dataLen 261 the content is 256 bytes and the bytes appended
  // are 01 00.
  pOut->push_back(static_cast<UINT8>(contentLen >> 8));
  pOut->push_back(static_cast<UINT8>(contentLen));
  __SslAppend(pOut, pData + 5, contentLen);
  return true;
}

// The cipher suite and the MAC secret of a direction.
bool __SslMacKey(int side, const SSLConnectionState* pConn, const SSLCipherSuite** ppSuite,
                 const UINT8** ppSecret, UINT16* pSecretLen) {
  // Suite and secret must belong to the same direction: the client side pairs the write parameters
  // with the client's MAC secret, the other side the read parameters with the server's. The two
  // directions can be in different cipher states while ChangeCipherSpec is under way.
  const SSLSecurityParameters* params =
      side == SSL_CLIENT_SIDE ? pConn->pWriteSecParams : pConn->pReadSecParams;
  const SSLKeyInfo* keys = pConn->pKeyInfo;
  if (params == nullptr || keys == nullptr) return false;
  *ppSuite = &params->cipherSuite;
  *ppSecret = side == SSL_CLIENT_SIDE ? keys->pClntWriteMACSecret : keys->pSrvrWriteMACSecret;
  *pSecretLen = keys->uMacSecretSize;
  // A missing secret is accepted only when the suite's MAC secret has length 0.
  return *ppSecret != nullptr || *pSecretLen == 0;
}

// An export write key in a block of its own rather than in the key block.
bool __SslIsOwnKey(const SSLKeyInfo* keys, const UINT8* key) {
  // Keys of other suites point into the key block, and freeing one of those would hand the
  // allocator an address in the middle of a block.
  if (!keys->isExport || key == nullptr) return false;
  if (keys->pKeyBlock == nullptr) return true;
  // The range is half-open: a key at the start of the block belongs to it, an address just past
  // its end does not.
  return key < keys->pKeyBlock || key >= keys->pKeyBlock + keys->uKeyBlockSize;
}

// Builds the key block of the pending suite on the first call and points
// the direction's MAC secret, key and IV into it. expand fills the block.
typedef bool (*KeyBlockFn)(UINT8* block, UINT16 len, const UINT8* master,
                           SSLConnectionState* pConn);
// Replaces the direction's write key, which still points at its key material in the block, with
// the final export key. On false the caller releases the whole SSLKeyInfo, so an implementation
// need not undo what it has already stored there.
typedef bool (*ExportFn)(BOOL serverSide, SSLKeyInfo* keys, const SSLCipherSuite& suite,
                         SSLConnectionState* pConn);

// Called once per direction, in either order. The first call allocates SSLKeyInfo and expands the
// block for both directions; the second finds pKeyBlock set and only sets its own pointers. Any
// failure past the first allocations frees everything, including the keys of the other direction,
// and leaves pKeyInfo null.
UINT8 __SslCreateKeys(BOOL serverSide, const UINT8* pMaster, SSLConnectionState* pConn,
                      KeyBlockFn expand, ExportFn applyExport) {
  if (!ASSERT_TEXT(pConn != nullptr, "pCurrentConnection != NULL")) return SSL_ERROR_INTERNAL_ERROR;
  if (!ASSERT_TEXT(pMaster != nullptr, "pMaster != NULL")) return SSL_ERROR_INTERNAL_ERROR;
  if (pConn->pPendSecParams == nullptr) return SSL_ERROR_INTERNAL_ERROR;
  const SSLCipherSuite& suite = pConn->pPendSecParams->cipherSuite;
  if (pConn->pKeyInfo == nullptr) {
    pConn->pKeyInfo = static_cast<SSLKeyInfo*>(MemAlloc(sizeof(SSLKeyInfo)));
    if (pConn->pKeyInfo == nullptr) return SSL_ERROR_INTERNAL_ERROR;
    // The zeroes matter: a null pKeyBlock marks the first call below, and null key pointers let
    // SslFreeKeyInfo run on a half-filled structure.
    memset(pConn->pKeyInfo, 0, sizeof(SSLKeyInfo));
  }
  SSLKeyInfo* keys = pConn->pKeyInfo;
  bool block = suite.cipherType == SSL_CIPHER_BLOCK;
  // An existing block is reused whatever the pending suite now is. Keys for a new suite or new
  // randoms therefore need the old SSLKeyInfo released with SslFreeKeyInfo first.
  if (keys->pKeyBlock == nullptr) {
    keys->isExport = suite.isExportable;
    // hashSize and keySize are in bits and are divided by 8, while keyMaterialLength and ivSize
    // are taken as bytes. A 160-bit hash gives a 20-byte MAC secret.
    keys->uMacSecretSize = static_cast<UINT16>(suite.hashSize / 8);
    keys->uKeyMaterialSize = suite.keyMaterialLength;
    keys->uEncKeySize = static_cast<UINT16>(suite.keySize / 8);
    keys->uIVSize = block ? suite.ivSize : 0;
    // Each part is needed twice, once per direction. With a 20-byte MAC secret, 24 bytes of key
    // material and an 8-byte IV the block is 2 * (20 + 24 + 8) = 104 bytes; a stream cipher has an
    // IV size of 0.
    keys->uKeyBlockSize =
        static_cast<UINT16>(2 * (keys->uMacSecretSize + keys->uKeyMaterialSize + keys->uIVSize));
    keys->pKeyBlock = static_cast<UINT8*>(MemAlloc(keys->uKeyBlockSize));
    if (keys->pKeyBlock == nullptr ||
        !expand(keys->pKeyBlock, keys->uKeyBlockSize, pMaster, pConn)) {
      SslFreeKeyInfo(&pConn->pKeyInfo);
      return SSL_ERROR_INTERNAL_ERROR;
    }
  }
  UINT16 mac = keys->uMacSecretSize;
  UINT16 key = keys->uKeyMaterialSize;
  UINT16 iv = keys->uIVSize;
  UINT8* b = keys->pKeyBlock;
  // Making a direction's keys again drops the export key made before.
  UINT8** ppOldKey = serverSide ? &keys->pSrvrWriteEncKey : &keys->pClntWriteEncKey;
  // This has to come before the pointer is set again below, which would lose the only reference to
  // the separately allocated key.
  if (__SslIsOwnKey(keys, *ppOldKey)) MemFree(*ppOldKey);
  // The block holds client MAC, server MAC, client key, server key, client IV, server IV. With
  // sizes 20, 24 and 8 these start at 0, 20, 40, 64, 88 and 96. Both peers cut the block this way,
  // so the offsets must not change.
  if (!serverSide) {
    keys->pClntWriteMACSecret = b;
    keys->pClntWriteEncKey = b + 2 * mac;
    keys->pClntWriteIV = block ? b + 2 * mac + 2 * key : nullptr;
  } else {
    keys->pSrvrWriteMACSecret = b + mac;
    keys->pSrvrWriteEncKey = b + 2 * mac + key;
    keys->pSrvrWriteIV = block ? b + 2 * (mac + key) + iv : nullptr;
  }
  // The export step runs after the pointers are set because it reads the key material through the
  // direction's key pointer before replacing it.
  if (keys->isExport && !applyExport(serverSide, keys, suite, pConn)) {
    SslFreeKeyInfo(&pConn->pKeyInfo);
    return SSL_ERROR_INTERNAL_ERROR;
  }
  return SSL_ERROR_NO_ERROR;
}

// The key block takes the server random first, the reverse of the master secret in
// SslV3CreateMasterSecret. Swapping them yields keys that differ from the peer's.
bool __SslV3KeyBlock(UINT8* block, UINT16 len, const UINT8* master, SSLConnectionState* pConn) {
  return SslV3CreateSecretBlock(block, len, master, SSL_MASTER_SECRET_SIZE, pConn->aSrvrRandom,
                                SSL_RANDOM_SIZE, pConn->aClntRandom, SSL_RANDOM_SIZE,
                                pConn) == SSL_ERROR_NO_ERROR;
}

bool __SslTlsKeyBlock(UINT8* block, UINT16 len, const UINT8* master, SSLConnectionState* pConn) {
  // The seed is server random then client random, the opposite order to the seeds of the master
  // secret and of the export keys.
  UINT8 seed[2 * SSL_RANDOM_SIZE];
  memcpy(seed, pConn->aSrvrRandom, SSL_RANDOM_SIZE);
  memcpy(seed + SSL_RANDOM_SIZE, pConn->aClntRandom, SSL_RANDOM_SIZE);
  static const char kLabel[] = "key expansion";
  // block is not null, so the PRF writes straight into it and allocates no output. sizeof kLabel -
  // 1 leaves out the terminating zero, which is not part of the label.
  return TlsV1PRF(&block, len, master, SSL_MASTER_SECRET_SIZE,
                  reinterpret_cast<const UINT8*>(kLabel), sizeof kLabel - 1, seed, sizeof seed,
                  pConn) == SSL_ERROR_NO_ERROR;
}

// Export write key of SSL 3.0: MD5(key material, own random, other random);
// for block ciphers the IV is the start of MD5(own random, other random).
bool __SslV3Export(BOOL serverSide, SSLKeyInfo* keys, const SSLCipherSuite& suite,
                   SSLConnectionState* pConn) {
  // The random of the side that writes with this key comes first, so the two directions get
  // different results even from equal key material.
  const UINT8* first = serverSide ? pConn->aSrvrRandom : pConn->aClntRandom;
  const UINT8* second = serverSide ? pConn->aClntRandom : pConn->aSrvrRandom;
  UINT8** ppKey = serverSide ? &keys->pSrvrWriteEncKey : &keys->pClntWriteEncKey;
  Bytes in;
  // At this point *ppKey still points into the key block, so these are the short key material
  // bytes, for example 5, that the hash stretches to a 16-byte key.
  __SslAppend(&in, *ppKey, keys->uKeyMaterialSize);
  __SslAppend(&in, first, SSL_RANDOM_SIZE);
  __SslAppend(&in, second, SSL_RANDOM_SIZE);
  // The new block passes to keys once the digest has succeeded and is then released by
  // SslFreeKeyInfo, or by a repeated __SslCreateKeys. Until then it must be freed here.
  UINT8* own = static_cast<UINT8*>(MemAlloc(kMd5Size));
  if (own == nullptr) return false;
  UINT32 len = 0;
  if (!__SslDigest(in, SEC_MAC_MD5, own, &len)) {
    MemFree(own);
    return false;
  }
  *ppKey = own;
  keys->uExportMSize = kMd5Size;
  if (suite.cipherType == SSL_CIPHER_BLOCK) {
    Bytes ivIn;
    __SslAppend(&ivIn, first, SSL_RANDOM_SIZE);
    __SslAppend(&ivIn, second, SSL_RANDOM_SIZE);
    UINT8 digest[kMd5Size];
    // No free is needed on this failure: the new key already hangs in keys, and the caller
    // releases that structure as a whole.
    if (!__SslDigest(ivIn, SEC_MAC_MD5, digest, &len)) return false;
    UINT8* iv = serverSide ? keys->pSrvrWriteIV : keys->pClntWriteIV;
    // Overwrites the IV bytes inside the key block. An 8-byte IV takes the first 8 bytes of the
    // digest, and the limit keeps the copy within its 16 bytes.
    memcpy(iv, digest, keys->uIVSize < kMd5Size ? keys->uIVSize : kMd5Size);
  }
  return true;
}

// Export write key of TLS 1.0: PRF(key material, "client/server write key",
// client random + server random), 8 bytes; for block ciphers the IVs come
// from PRF(empty, "IV block", client random + server random).
constexpr UINT16 kTlsExportKeySize = 8;

bool __SslTlsExport(BOOL serverSide, SSLKeyInfo* keys, const SSLCipherSuite& suite,
                    SSLConnectionState* pConn) {
  UINT8 seed[2 * SSL_RANDOM_SIZE];
  memcpy(seed, pConn->aClntRandom, SSL_RANDOM_SIZE);
  memcpy(seed + SSL_RANDOM_SIZE, pConn->aSrvrRandom, SSL_RANDOM_SIZE);
  // Both IVs are made on each call, whichever direction is asked for; a repeat writes the same
  // bytes, since secret, label and seed are unchanged.
  if (suite.cipherType == SSL_CIPHER_BLOCK && keys->uIVSize != 0) {
    static const char kIvLabel[] = "IV block";
    // The IVs are the last two fields of the block. With MAC 20, key material 5 and IV 8 the block
    // is 66 bytes, so they start at 66 - 16 = 50: the client's IV at 50, the server's at 58.
    UINT8* ivs = keys->pKeyBlock + keys->uKeyBlockSize - 2 * keys->uIVSize;
    if (TlsV1PRF(&ivs, static_cast<UINT16>(2 * keys->uIVSize), nullptr, 0,
                 reinterpret_cast<const UINT8*>(kIvLabel), sizeof kIvLabel - 1, seed, sizeof seed,
                 pConn) != SSL_ERROR_NO_ERROR)
      return false;
  }
  static const char kClient[] = "client write key";
  static const char kServer[] = "server write key";
  const char* label = serverSide ? kServer : kClient;
  UINT8** ppKey = serverSide ? &keys->pSrvrWriteEncKey : &keys->pClntWriteEncKey;
  // Null makes the PRF allocate the output. The key material in the block is only read, and the
  // new block then belongs to keys.
  UINT8* own = nullptr;
  // The length of kClient serves both labels because they are equally long, 16 characters each. A
  // changed label would need its own length.
  if (TlsV1PRF(&own, kTlsExportKeySize, *ppKey, keys->uKeyMaterialSize,
               reinterpret_cast<const UINT8*>(label), sizeof kClient - 1, seed, sizeof seed,
               pConn) != SSL_ERROR_NO_ERROR)
    return false;
  *ppKey = own;
  keys->uExportMSize = kTlsExportKeySize;
  return true;
}

}  // namespace

const SSLMethod* SslV3GetMethod() { return &kSslV3Method; }
const SSLMethod* TlsV1GetMethod() { return &kTlsV1Method; }

// Returns one of two static tables, which the caller must not free, or null for any version other
// than these two.
const SSLMethod* SslGetMethod(UINT16 version) {
  if (!ASSERT_TEXT(version == VER_SSLv3 || version == VER_TLSv1,
                   "(uVersion == VER_SSLv3) || (uVersion == VER_TLSv1)"))
    return nullptr;
  return version == VER_SSLv3 ? &kSslV3Method : &kTlsV1Method;
}

// Keeps an MD5 and a SHA-1 over the same handshake messages side by side, since the version and
// signature kind that decide which are needed may come later. SSL_HASH_START must come before the
// first SSL_HASH_ADD, and the order of the added messages determines the result.
UINT8 SslHandleFinishedSeed(UINT8** ppOut, UINT16* pOutLen, const UINT8* pIn, UINT16 inLen,
                            UINT16 mode, SSLConnectionState* pConn) {
  if (!ASSERT_TEXT(pConn != nullptr, "pCurrentConnection != NULL")) return SSL_ERROR_INTERNAL_ERROR;
  switch (mode) {
    case SSL_HASH_START:
      if (SecCrMD5(nullptr, nullptr, &pConn->md5Ctx, nullptr, 0, SEC_HASH_INIT) != 0 ||
          SecCrSHA1(nullptr, nullptr, &pConn->sha1Ctx, nullptr, 0, SEC_HASH_INIT) != 0)
        return SSL_ERROR_INTERNAL_ERROR;
      return SSL_ERROR_NO_ERROR;
    case SSL_HASH_ADD:
      if (SecCrMD5(nullptr, nullptr, &pConn->md5Ctx, pIn, inLen, SEC_HASH_UPDATE) != 0 ||
          SecCrSHA1(nullptr, nullptr, &pConn->sha1Ctx, pIn, inLen, SEC_HASH_UPDATE) != 0)
        return SSL_ERROR_INTERNAL_ERROR;
      return SSL_ERROR_NO_ERROR;
    // Both modes do the same: they return the digest of the messages so far and leave the running
    // contexts open.
    case SSL_HASH_GET:
    case SSL_HASH_EXTRACT: {
      if (pOutLen == nullptr) return SSL_ERROR_INTERNAL_ERROR;
      bool allocated = false;
      if (!__SslTakeOutput(ppOut, SSL_HANDSHAKE_DIGEST_SIZE, &allocated))
        return SSL_ERROR_INTERNAL_ERROR;
      MD5_CTX md5 = pConn->md5Ctx;
      SHA_CTX sha1 = pConn->sha1Ctx;
      UINT8* pMd5 = *ppOut;
      // MD5 fills bytes 0 to 15 and SHA-1 bytes 16 to 35, so a buffer passed by the caller needs
      // room for 36 bytes.
      UINT8* pSha1 = *ppOut + kMd5Size;
      UINT32 len = 0;
      if (SecCrMD5(&pMd5, &len, &md5, nullptr, 0, SEC_HASH_FINAL) != 0 ||
          SecCrSHA1(&pSha1, &len, &sha1, nullptr, 0, SEC_HASH_FINAL) != 0) {
        __SslDropOutput(ppOut, allocated);
        return SSL_ERROR_INTERNAL_ERROR;
      }
      *pOutLen = SSL_HANDSHAKE_DIGEST_SIZE;
      return SSL_ERROR_NO_ERROR;
    }
    default:
      return SSL_ERROR_INTERNAL_ERROR;
  }
}

// The mode bits choose the counter and the action. Reset is applied before increment, so both
// together leave the counter at 1. FALSE also reports an exhausted counter.
BOOL SslSetSeqNum(UINT8 mode, SSLConnectionState* pConn) {
  if (!ASSERT_TEXT(pConn != nullptr, "pCurrentConnection != NULL")) return FALSE;
  bool read = (mode & SSL_SEQ_NUM_READ) != 0;
  UINT32* high = read ? &pConn->uRSeqNumHigh : &pConn->uWSeqNumHigh;
  UINT32* low = read ? &pConn->uRSeqNumLow : &pConn->uWSeqNumLow;
  if ((mode & SSL_SEQ_NUM_RESET) != 0) {
    *high = 0;
    *low = 0;
  }
  if ((mode & SSL_SEQ_NUM_INCREMENT) != 0) {
    // At the 64-bit maximum the counter is left unchanged and the call fails, because a wrap to 0
    // would reuse sequence numbers under the same MAC secret.
    if (*high == 0xFFFFFFFFu && *low == 0xFFFFFFFFu) return FALSE;
    // The carry: low 0xFFFFFFFF becomes 0 and high goes up by one.
    if (++*low == 0) ++*high;
  }
  return TRUE;
}

void SslEncodeSeqNum(UINT8* pOut, UINT8 mode, const SSLConnectionState* pConn) {
  bool read = (mode & SSL_SEQ_NUM_READ) != 0;
  UINT32 words[2] = {read ? pConn->uRSeqNumHigh : pConn->uWSeqNumHigh,
                     read ? pConn->uRSeqNumLow : pConn->uWSeqNumLow};
  // Writes the high word first and each word from its top byte down, independent of the machine's
  // byte order. High 0 and low 0x0102 give 00 00 00 00 00 00 01 02.
  for (int w = 0; w < 2; ++w)
    for (int i = 0; i < 4; ++i) pOut[w * 4 + i] = static_cast<UINT8>(words[w] >> (24 - 8 * i));
}

// Computes H1(pIn1, H2(pIn2)), or H1(pIn1, H2(handshake messages, pIn2)) when bUseHandshakeMsg is
// set. The caller supplies any padding as part of pIn1 and pIn2. With *ppOut null the result is
// allocated and belongs to the caller.
UINT8 SslV3Hash(UINT8** ppOut, UINT16* pOutLen, const UINT8* pIn1, UINT16 uIn1Len, int macAlgo1,
                const UINT8* pIn2, UINT16 uIn2Len, int macAlgo2, BOOL bUseHandshakeMsg,
                SSLConnectionState* pCurrentConnection) {
  if (!ASSERT_TEXT(pIn1 != nullptr, "pIn1 != NULL")) return SSL_ERROR_INTERNAL_ERROR;
  if (bUseHandshakeMsg && !ASSERT_TEXT(pCurrentConnection != nullptr, "pCurrentConnection != NULL"))
    return SSL_ERROR_INTERNAL_ERROR;
  UINT32 size1 = 0;
  UINT32 size2 = 0;
  if (pOutLen == nullptr || SecCrGetHashSize(&size1, macAlgo1) != 0 ||
      SecCrGetHashSize(&size2, macAlgo2) != 0 || (pIn2 == nullptr && uIn2Len != 0))
    return SSL_ERROR_INTERNAL_ERROR;
  UINT8 inner[kSha1Size];
  UINT8* pInner = inner;
  UINT32 innerLen = 0;
  bool ok;
  if (bUseHandshakeMsg) {
    if (macAlgo2 == SEC_MAC_MD5) {
      // As a copy is finished here, the connection's running digest can go on taking messages.
      MD5_CTX ctx = pCurrentConnection->md5Ctx;
      ok = SecCrMD5(nullptr, nullptr, &ctx, pIn2, uIn2Len, SEC_HASH_UPDATE) == 0 &&
           SecCrMD5(&pInner, &innerLen, &ctx, nullptr, 0, SEC_HASH_FINAL) == 0;
    } else {
      SHA_CTX ctx = pCurrentConnection->sha1Ctx;
      ok = SecCrSHA1(nullptr, nullptr, &ctx, pIn2, uIn2Len, SEC_HASH_UPDATE) == 0 &&
           SecCrSHA1(&pInner, &innerLen, &ctx, nullptr, 0, SEC_HASH_FINAL) == 0;
    }
  } else {
    Bytes x;
    __SslAppend(&x, pIn2, uIn2Len);
    ok = __SslDigest(x, macAlgo2, inner, &innerLen);
  }
  if (!ok) return SSL_ERROR_INTERNAL_ERROR;
  bool allocated = false;
  if (!__SslTakeOutput(ppOut, size1, &allocated)) return SSL_ERROR_INTERNAL_ERROR;
  Bytes outer;
  __SslAppend(&outer, pIn1, uIn1Len);
  __SslAppend(&outer, inner, innerLen);
  UINT32 outLen = 0;
  if (!__SslDigest(outer, macAlgo1, *ppOut, &outLen)) {
    __SslDropOutput(ppOut, allocated);
    return SSL_ERROR_INTERNAL_ERROR;
  }
  *pOutLen = static_cast<UINT16>(outLen);
  return SSL_ERROR_NO_ERROR;
}

UINT8 SslV3CreateSecretBlock(UINT8* pOut, UINT16 outLen, const UINT8* pSecret, UINT16 secretLen,
                             const UINT8* pR1, UINT16 r1Len, const UINT8* pR2, UINT16 r2Len,
                             SSLConnectionState* /*pConn*/) {
  if (pOut == nullptr || (pSecret == nullptr && secretLen != 0) || (pR1 == nullptr && r1Len != 0) ||
      (pR2 == nullptr && r2Len != 0))
    return SSL_ERROR_INTERNAL_ERROR;
  // Block i uses i copies of the letter 'A' + i - 1; 26 letters make room for
  // 416 bytes, more than any key block.
  if (outLen > 26 * kMd5Size) return SSL_ERROR_INTERNAL_ERROR;
  // Each round yields 16 bytes of MD5(secret, SHA1(letters, secret, R1, R2)), with letters "A",
  // "BB", "CCC" and so on. A 48-byte master secret takes three rounds; a 104-byte key block takes
  // seven, the last giving only 8 bytes. On a failure pOut may be partly filled.
  UINT16 done = 0;
  for (UINT32 i = 1; done < outLen; ++i) {
    Bytes inner;
    __SslAppendFill(&inner, static_cast<UINT8>('A' + i - 1), i);
    __SslAppend(&inner, pSecret, secretLen);
    __SslAppend(&inner, pR1, r1Len);
    __SslAppend(&inner, pR2, r2Len);
    UINT8 sha[kSha1Size];
    UINT32 len = 0;
    if (!__SslDigest(inner, SEC_MAC_SHA1, sha, &len)) return SSL_ERROR_INTERNAL_ERROR;
    Bytes outer;
    __SslAppend(&outer, pSecret, secretLen);
    __SslAppend(&outer, sha, len);
    UINT8 md5[kMd5Size];
    if (!__SslDigest(outer, SEC_MAC_MD5, md5, &len)) return SSL_ERROR_INTERNAL_ERROR;
    UINT32 left = static_cast<UINT32>(outLen - done);
    UINT16 take = static_cast<UINT16>(left < kMd5Size ? left : kMd5Size);
    memcpy(pOut + done, md5, take);
    done = static_cast<UINT16>(done + take);
  }
  return SSL_ERROR_NO_ERROR;
}

// The result is P_MD5 of the first half of the secret XOR P_SHA1 of the second half, each expanded
// to outLen. With *ppOut null the output is allocated and the caller frees it. A null secret of
// length 0 is allowed and is what the export IVs use.
UINT8 TlsV1PRF(UINT8** ppOut, UINT16 outLen, const UINT8* pSecret, UINT16 secretLen,
               const UINT8* pLabel, UINT16 labelLen, const UINT8* pSeed, UINT16 seedLen,
               SSLConnectionState* /*pConn*/) {
  if (pSecret == nullptr && secretLen != 0) return SSL_ERROR_INTERNAL_ERROR;
  // For an odd length the halves share the middle byte: 5 gives half 3, with s1 over bytes 0 to 2
  // and s2 over bytes 2 to 4. A length of 48 splits evenly into 24 and 24.
  UINT16 half = static_cast<UINT16>((secretLen + 1) / 2);
  const UINT8* s1 = pSecret;
  const UINT8* s2 = pSecret != nullptr ? pSecret + secretLen / 2 : nullptr;
  UINT8* md5 = nullptr;
  UINT8* sha1 = nullptr;
  UINT8 result = SSL_ERROR_INTERNAL_ERROR;
  bool allocated = false;
  // Both expansions go to blocks of their own before the output is touched, and both blocks are
  // released below on success and failure alike.
  if (SecCrPRF(&md5, outLen, s1, half, pLabel, labelLen, pSeed, seedLen, SEC_MAC_MD5) == 0 &&
      SecCrPRF(&sha1, outLen, s2, half, pLabel, labelLen, pSeed, seedLen, SEC_MAC_SHA1) == 0 &&
      __SslTakeOutput(ppOut, outLen, &allocated)) {
    for (UINT16 i = 0; i < outLen; ++i) (*ppOut)[i] = static_cast<UINT8>(md5[i] ^ sha1[i]);
    result = SSL_ERROR_NO_ERROR;
  }
  if (md5 != nullptr) MemFree(md5);
  if (sha1 != nullptr) MemFree(sha1);
  return result;
}

UINT8 SslV3EncodeClntCert(SSLConnectionState* /*pConn*/) {
  SysDebug((0, "SslV3EncodeClntCert: must not be called"));
  return SSL_ERROR_NO_ERROR;
}

UINT8 TlsV1EncodeClntCert(SSLConnectionState* /*pConn*/) {
  SysDebug((0, "TlsV1EncodeClntCert: must not be called"));
  return SSL_ERROR_NO_ERROR;
}

UINT8 SslV3GetSeedOfCertVerify(UINT8** ppSeed, UINT16* pSeedLen, SSLConnectionState* pConn) {
  if (!ASSERT_TEXT(pConn != nullptr, "pCurrentConnection != NULL")) return SSL_ERROR_INTERNAL_ERROR;
  if (pSeedLen == nullptr || pConn->pPendSecParams == nullptr) return SSL_ERROR_INTERNAL_ERROR;
  // An RSA signature covers MD5 followed by SHA-1, 36 bytes; otherwise only the 20 bytes of SHA-1
  // are made, starting at offset 0.
  bool rsa = pConn->clntAuthMethod == SSL_CLNT_AUTH_RSA_SIGN;
  UINT16 len = static_cast<UINT16>(rsa ? kMd5Size + kSha1Size : kSha1Size);
  bool allocated = false;
  if (!__SslTakeOutput(ppSeed, len, &allocated)) return SSL_ERROR_INTERNAL_ERROR;
  // The master secret comes from the pending parameters, since CertificateVerify precedes
  // ChangeCipherSpec in the handshake. SslV3GetSeedOfFinished reads the current ones instead.
  const UINT8* master = pConn->pPendSecParams->masterSecret;
  bool ok =
      (!rsa || __SslV3HandshakeHash(pConn, SEC_MAC_MD5, nullptr, 0, master, *ppSeed)) &&
      __SslV3HandshakeHash(pConn, SEC_MAC_SHA1, nullptr, 0, master, *ppSeed + (rsa ? kMd5Size : 0));
  if (!ok) {
    __SslDropOutput(ppSeed, allocated);
    return SSL_ERROR_INTERNAL_ERROR;
  }
  *pSeedLen = len;
  return SSL_ERROR_NO_ERROR;
}

UINT8 SslV3GetSeedOfFinished(UINT8** ppSeed, UINT16* pSeedLen, int side,
                             SSLConnectionState* pConn) {
  if (!ASSERT_TEXT(pConn != nullptr, "pCurrentConnection != NULL")) return SSL_ERROR_INTERNAL_ERROR;
  if (pSeedLen == nullptr) return SSL_ERROR_INTERNAL_ERROR;
  static const UINT8 kClnt[4] = {0x43, 0x4C, 0x4E, 0x54};
  static const UINT8 kSrvr[4] = {0x53, 0x52, 0x56, 0x52};
  // The sender bytes make the client's and the server's Finished hashes differ even over the same
  // messages.
  const UINT8* sender = side == SSL_CLIENT_SIDE ? kClnt : kSrvr;
  bool allocated = false;
  if (!__SslTakeOutput(ppSeed, SSL_HANDSHAKE_DIGEST_SIZE, &allocated))
    return SSL_ERROR_INTERNAL_ERROR;
  // The master secret must already be in the current parameters when this is called, as Finished
  // follows ChangeCipherSpec.
  const UINT8* master = pConn->currSecParams.masterSecret;
  if (!__SslV3HandshakeHash(pConn, SEC_MAC_MD5, sender, 4, master, *ppSeed) ||
      !__SslV3HandshakeHash(pConn, SEC_MAC_SHA1, sender, 4, master, *ppSeed + kMd5Size)) {
    __SslDropOutput(ppSeed, allocated);
    return SSL_ERROR_INTERNAL_ERROR;
  }
  *pSeedLen = SSL_HANDSHAKE_DIGEST_SIZE;
  return SSL_ERROR_NO_ERROR;
}

// Computes H(secret, pad2, H(secret, pad1, sequence number, type, length, content)) with the
// direction's hash. side selects suite, secret and counter together. With *ppMac null the MAC is
// allocated and the caller frees it.
UINT8 SslV3MAC(UINT8** ppMac, UINT16* pMacLen, const UINT8* pData, UINT16 dataLen, int side,
               SSLConnectionState* pConn) {
  if (!ASSERT_TEXT(pConn != nullptr, "pCurrentConnection != NULL")) return SSL_ERROR_INTERNAL_ERROR;
  const SSLCipherSuite* suite = nullptr;
  const UINT8* secret = nullptr;
  UINT16 secretLen = 0;
  Bytes inner;
  if (pMacLen == nullptr || !__SslMacKey(side, pConn, &suite, &secret, &secretLen))
    return SSL_ERROR_INTERNAL_ERROR;
  int algo = suite->macAlgo;
  UINT32 size = 0;
  if (SecCrGetHashSize(&size, algo) != 0) return SSL_ERROR_INTERNAL_ERROR;
  __SslAppend(&inner, secret, secretLen);
  __SslAppendFill(&inner, kPad1, __SslV3PadLen(algo));
  // Appends after the secret and pad1 already in the buffer, so the order of these steps is the
  // order of the hash input. The false leaves out the version bytes.
  if (!__SslMacInput(pData, dataLen, side, pConn, false, &inner)) return SSL_ERROR_INTERNAL_ERROR;
  UINT8 innerHash[kSha1Size];
  UINT32 innerLen = 0;
  if (!__SslDigest(inner, algo, innerHash, &innerLen)) return SSL_ERROR_INTERNAL_ERROR;
  bool allocated = false;
  if (!__SslTakeOutput(ppMac, size, &allocated)) return SSL_ERROR_INTERNAL_ERROR;
  UINT32 macLen = 0;
  if (!__SslV3Outer(secret, secretLen, innerHash, innerLen, algo, *ppMac, &macLen)) {
    __SslDropOutput(ppMac, allocated);
    return SSL_ERROR_INTERNAL_ERROR;
  }
  *pMacLen = static_cast<UINT16>(macLen);
  return SSL_ERROR_NO_ERROR;
}

UINT8 SslV3CreateMasterSecret(UINT8* pMaster, UINT8* pPreMaster, UINT16 preMasterLen,
                              SSLConnectionState* pConn) {
  if (!ASSERT_TEXT(pConn != nullptr, "pCurrentConnection != NULL") ||
      !ASSERT_TEXT(pMaster != nullptr, "pMaster != NULL") ||
      !ASSERT_TEXT(pPreMaster != nullptr, "pPreMaster != NULL"))
    return SSL_ERROR_INTERNAL_ERROR;
  // Client random first, then server random. The 48 bytes are written directly to pMaster, which
  // needs that much room.
  return SslV3CreateSecretBlock(pMaster, SSL_MASTER_SECRET_SIZE, pPreMaster, preMasterLen,
                                pConn->aClntRandom, SSL_RANDOM_SIZE, pConn->aSrvrRandom,
                                SSL_RANDOM_SIZE, pConn);
}

UINT8 SslV3CreateKeys(BOOL serverSide, UINT8* pMaster, SSLConnectionState* pConn) {
  return __SslCreateKeys(serverSide, pMaster, pConn, __SslV3KeyBlock, __SslV3Export);
}

UINT8 TlsV1GetSeedOfCertVerify(UINT8** ppSeed, UINT16* pSeedLen, SSLConnectionState* pConn) {
  // The TLS seed is the plain digest of the handshake messages without the master secret. The null
  // checks on connection and outputs are made in the called function.
  return SslHandleFinishedSeed(ppSeed, pSeedLen, nullptr, 0, SSL_HASH_EXTRACT, pConn);
}

UINT8 TlsV1GetSeedOfFinished(UINT8** ppSeed, UINT16* pSeedLen, int side,
                             SSLConnectionState* pConn) {
  if (!ASSERT_TEXT(pConn != nullptr, "pCurrentConnection != NULL")) return SSL_ERROR_INTERNAL_ERROR;
  if (pSeedLen == nullptr) return SSL_ERROR_INTERNAL_ERROR;
  UINT8 digest[SSL_HANDSHAKE_DIGEST_SIZE];
  UINT8* pDigest = digest;
  UINT16 digestLen = 0;
  // Taking the digest does not end it, so the Finished message itself can still be added
  // afterwards for the check of the other side's Finished.
  if (SslHandleFinishedSeed(&pDigest, &digestLen, nullptr, 0, SSL_HASH_EXTRACT, pConn) !=
      SSL_ERROR_NO_ERROR)
    return SSL_ERROR_INTERNAL_ERROR;
  static const char kClient[] = "client finished";
  static const char kServer[] = "server finished";
  const char* label = side == SSL_CLIENT_SIDE ? kClient : kServer;
  // Both labels have 15 characters, so the size of kClient fits either. The master secret is read
  // from the current parameters, as in the SSL 3.0 version.
  if (TlsV1PRF(ppSeed, TLS_FINISHED_SIZE, pConn->currSecParams.masterSecret, SSL_MASTER_SECRET_SIZE,
               reinterpret_cast<const UINT8*>(label), sizeof kClient - 1, digest, digestLen,
               pConn) != SSL_ERROR_NO_ERROR)
    return SSL_ERROR_INTERNAL_ERROR;
  *pSeedLen = TLS_FINISHED_SIZE;
  return SSL_ERROR_NO_ERROR;
}

// Differs from SslV3MAC in using HMAC, which does its own padding, and in including the protocol
// version in the input. ppMac goes straight to the HMAC service, without __SslTakeOutput.
UINT8 TlsV1HMAC(UINT8** ppMac, UINT16* pMacLen, const UINT8* pData, UINT16 dataLen, int side,
                SSLConnectionState* pConn) {
  if (!ASSERT_TEXT(pConn != nullptr, "pCurrentConnection != NULL")) return SSL_ERROR_INTERNAL_ERROR;
  const SSLCipherSuite* suite = nullptr;
  const UINT8* secret = nullptr;
  UINT16 secretLen = 0;
  Bytes input;
  if (pMacLen == nullptr || !__SslMacKey(side, pConn, &suite, &secret, &secretLen) ||
      !__SslMacInput(pData, dataLen, side, pConn, true, &input))
    return SSL_ERROR_INTERNAL_ERROR;
  UINT32 macLen = 0;
  if (SecCrHMAC(ppMac, &macLen, secret, secretLen, input.data(), static_cast<UINT32>(input.size()),
                suite->macAlgo) != 0)
    return SSL_ERROR_INTERNAL_ERROR;
  *pMacLen = static_cast<UINT16>(macLen);
  return SSL_ERROR_NO_ERROR;
}

UINT8 TlsV1CreateMasterSecret(UINT8* pMaster, UINT8* pPreMaster, UINT16 preMasterLen,
                              SSLConnectionState* pConn) {
  if (!ASSERT_TEXT(pConn != nullptr, "pCurrentConnection != NULL") ||
      !ASSERT_TEXT(pMaster != nullptr, "pMaster != NULL") ||
      !ASSERT_TEXT(pPreMaster != nullptr, "pPreMaster != NULL"))
    return SSL_ERROR_INTERNAL_ERROR;
  // Client random first, then server random; __SslTlsKeyBlock uses the reverse order.
  UINT8 seed[2 * SSL_RANDOM_SIZE];
  memcpy(seed, pConn->aClntRandom, SSL_RANDOM_SIZE);
  memcpy(seed + SSL_RANDOM_SIZE, pConn->aSrvrRandom, SSL_RANDOM_SIZE);
  static const char kLabel[] = "master secret";
  // pMaster is not null, so the PRF fills the caller's buffer and the address of the local
  // parameter serves only as its in-out argument.
  return TlsV1PRF(&pMaster, SSL_MASTER_SECRET_SIZE, pPreMaster, preMasterLen,
                  reinterpret_cast<const UINT8*>(kLabel), sizeof kLabel - 1, seed, sizeof seed,
                  pConn);
}

UINT8 TlsV1CreateKeys(BOOL serverSide, UINT8* pMaster, SSLConnectionState* pConn) {
  return __SslCreateKeys(serverSide, pMaster, pConn, __SslTlsKeyBlock, __SslTlsExport);
}

// Accepts a null argument or an already released structure, so repeated calls do nothing. MAC
// secrets and IVs are not freed one by one, as they point into the key block.
void SslFreeKeyInfo(SSLKeyInfo** ppKeyInfo) {
  if (ppKeyInfo == nullptr || *ppKeyInfo == nullptr) return;
  SSLKeyInfo* keys = *ppKeyInfo;
  // The separate export keys go first, because __SslIsOwnKey compares against the bounds of the
  // key block, read from keys, to tell them from keys inside it.
  for (UINT8* key : {keys->pClntWriteEncKey, keys->pSrvrWriteEncKey})
    if (__SslIsOwnKey(keys, key)) MemFree(key);
  if (keys->pKeyBlock != nullptr) MemFree(keys->pKeyBlock);
  MemFree(keys);
  *ppKeyInfo = nullptr;
}
