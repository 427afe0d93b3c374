// The certificate manager over libcrypto's X.509 decoder and chain
// verifier, with its trust store, user certificates and accepted
// thumbprints (each with the host it was accepted for) kept in memory, the
// names, key usages and key size a server certificate carries, and the
// WTLS client's key information filled from its WTLS certificates and the
// user certificate of the client's label.
#include "SecCertMgr.h"

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/md5.h>
#include <openssl/sha.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>
#include <openssl/x509v3.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "MemMgr.h"
#include "WtlsTypes.h"

// A certificate with its own copy of the encoded bytes and, for X.509, its own decoded object.
// Client records come from the platform heap and bStore ones from new, so each kind has its own
// way of being released.
struct CmCertificate {
  X509* x509;  // NULL for a WTLS certificate
  UINT8* pDer;
  UINT32 uDerLen;
  // Key into CmState::live. It is 0 after CmFreeCertificate, and __CmRegister never hands out 0.
  UINT32 handle;
  int format;   // CERT_FORMAT_*
  bool bStore;  // one of the manager's own WTLS records: no client frees it
};

namespace {

typedef std::vector<UINT8> Bytes;
typedef std::array<UINT8, SHA_DIGEST_LENGTH> Thumbprint;
// An acceptance: the certificate and the host (lower case) it was shown by.
typedef std::pair<Thumbprint, std::string> Acceptance;

// Certificate and key as plain bytes, which CmGetUserCertChain copies out without decoding them.
struct UserCert {
  Bytes cert;
  Bytes key;
};

// A user certificate of the WTLS client, named by its label: the X.509
// certificate, its RSA private key and the key's authentication
// identifier.
struct WtlsUserCert {
  Bytes cert;
  Bytes key;
  Bytes authId;
};

// The whole memory of the manager, read and changed under gCmLock. CmHostReset replaces it with a
// fresh one, so a new field needs a default here, and one that owns raw memory must also be
// released there, as wtlsLists is.
struct CmState {
  // DER bytes, not decoded objects: CmValidateCert copies them under the lock and decodes its own
  // set outside it.
  std::vector<Bytes> roots;
  std::map<UINT32, std::vector<UserCert>> userCerts;
  std::set<Acceptance> accepted;
  // The params of the questions in order of arrival, kept until CmHostReset.
  std::vector<ULONG> questions;
  // Borrowed pointers: a record must leave this map before its memory goes, or a lookup by handle
  // would reach freed memory.
  std::map<UINT32, CmCertificate*> live;  // decoded certificates by handle
  UINT32 lastHandle = 0;
  // Seconds since 1970 at which chains are judged; 0 stands for the system's current time.
  INT64 validationTime = 0;
  int wpkiUsers = 0;
  int wtlsKeyInfoResult = 0;                               // forced result of CmWtlsSetKeyInfo
  CmCertList* wtlsLists[3] = {nullptr, nullptr, nullptr};  // by CM_WTLS_CERT_*
  std::map<std::string, WtlsUserCert> wtlsUserCerts;       // by label
  void (*questionHook)(ULONG) = nullptr;
};

// Not recursive: code that holds it must not call __CmRegister, CmFreeCertificate or any other
// function that takes it.
std::mutex gCmLock;

// Call it with gCmLock held. The language makes the first construction thread-safe, but not later
// use of the contents.
CmState& __CmState() {
  static CmState* s = new CmState();  // outlives every static destructor
  return *s;
}

// SHA-1 over the whole encoding, so it works for WTLS records too, which have no X.509 form.
Thumbprint __CmThumbprint(const CmCertificate* pCert) {
  Thumbprint t{};
  SHA1(pCert->pDer, pCert->uDerLen, t.data());
  return t;
}

// Folds libcrypto's many codes into the few results of the manager. A code not listed, such as a
// bad signature, becomes CM_CERT_INVALID, so no error can pass for a valid certificate.
int __CmMapVerifyError(int err) {
  switch (err) {
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT:
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT_LOCALLY:
    case X509_V_ERR_UNABLE_TO_VERIFY_LEAF_SIGNATURE:
      return CM_CERT_UNKNOWN_ISSUER;
    // Here the chain did end in a self-signed certificate, but one that is not among the roots; in
    // the cases above an issuer is missing.
    case X509_V_ERR_DEPTH_ZERO_SELF_SIGNED_CERT:
    case X509_V_ERR_SELF_SIGNED_CERT_IN_CHAIN:
      return CM_CERT_UNTRUSTED_ROOT;
    case X509_V_ERR_CERT_HAS_EXPIRED:
    case X509_V_ERR_CERT_NOT_YET_VALID:
      return CM_CERT_EXPIRED;
    default:
      return CM_CERT_INVALID;
  }
}

// Asks for at least one byte, so that NULL means that memory ran out and never that n was 0.
UINT8* __CmCopy(const UINT8* p, size_t n) {
  UINT8* out = static_cast<UINT8*>(MemAlloc(n == 0 ? 1 : n));
  if (out != nullptr && n != 0) memcpy(out, p, n);
  return out;
}

// Also takes a chain that was only partly built, since uCount covers just the entries __CmAddEntry
// completed. The caller's pointer becomes NULL, so a second call does nothing.
void __CmFreeChain(CmUserChain** pp) {
  if (pp == nullptr || *pp == nullptr) return;
  for (UINT16 i = 0; i < (*pp)->uCount; ++i)
    if ((*pp)->pEntries[i].pBytes != nullptr) MemFree((*pp)->pEntries[i].pBytes);
  if ((*pp)->pEntries != nullptr) MemFree((*pp)->pEntries);
  MemFree(*pp);
  *pp = nullptr;
}

// The zeroed memory makes uCount 0. The capacity is not recorded in the chain, so the caller must
// not add more than count entries.
CmUserChain* __CmNewChain(size_t count) {
  CmUserChain* c = static_cast<CmUserChain*>(MemCalloc(1, sizeof(CmUserChain)));
  if (c == nullptr) return nullptr;
  c->pEntries = static_cast<CmChainEntry*>(MemCalloc(count, sizeof(CmChainEntry)));
  if (c->pEntries == nullptr) {
    MemFree(c);
    return nullptr;
  }
  return c;
}

bool __CmAddEntry(CmUserChain* c, const Bytes& b) {
  CmChainEntry& e = c->pEntries[c->uCount];
  e.pBytes = __CmCopy(b.data(), b.size());
  // uCount has not moved yet, so after a failed copy the chain is still fit for __CmFreeChain.
  if (e.pBytes == nullptr) return false;
  // The field has 16 bits; the sizes that reach it are bounded by the limits CmHostAddUserCert
  // applies.
  e.uLen = static_cast<UINT16>(b.size());
  c->uCount++;
  return true;
}

// Gives the record a new handle (a record decoded into again loses its old
// one) and makes it findable by it.
void __CmRegister(CmCertificate* c) {
  std::lock_guard<std::mutex> lk(gCmLock);
  CmState& st = __CmState();
  auto old = st.live.find(c->handle);
  // The pointer is compared too, because a handle left in a caller's record might by now belong to
  // another certificate, which must stay findable.
  if (old != st.live.end() && old->second == c) st.live.erase(old);
  do {
    // When the counter wraps, 0 and the handles still in use are passed over: with handle 1 live,
    // 0xFFFFFFFF is followed by 2.
    ++st.lastHandle;
  } while (st.lastHandle == 0 || st.live.count(st.lastHandle) != 0);
  c->handle = st.lastHandle;
  st.live[c->handle] = c;
}

// A record (new when bAlloc or *ppCert is empty) for the certificate of
// the bytes (a copy is kept) and its decoded X.509 form (NULL for WTLS),
// registered under a new handle; -1 without memory (x509 stays the
// caller's then).
int __CmFill(CmCertificate** ppCert, int bAlloc, const UINT8* bytes, UINT32 len, X509* x509,
             int format) {
  // With bAlloc 0, *ppCert must be NULL or point to a real record, which is then filled in place.
  CmCertificate* c = bAlloc || *ppCert == nullptr
                         ? static_cast<CmCertificate*>(MemCalloc(1, sizeof(CmCertificate)))
                         : *ppCert;
  // Copied before any field changes, so running out of memory leaves the caller's record as it
  // was.
  UINT8* copy = c == nullptr ? nullptr : __CmCopy(bytes, len);
  if (copy == nullptr) {
    // Frees the record only if it was made here; one the caller supplied remains the caller's.
    if (c != nullptr && c != *ppCert) MemFree(c);
    return -1;
  }
  c->x509 = x509;
  c->pDer = copy;
  c->uDerLen = len;
  c->format = format;
  c->bStore = false;
  // Comes after the fields are set, because from here on another thread can reach the record by
  // its handle.
  __CmRegister(c);
  *ppCert = c;
  return 0;
}

// The manager's own WTLS records and their chains (host memory, not the
// platform heap: they outlive every test's heap check).
void __CmFreeWtlsLists(CmState& st) {
  // The caller holds gCmLock. Taking each head by reference leaves it NULL when its list is done.
  for (CmCertList*& list : st.wtlsLists) {
    while (list != nullptr) {
      CmCertList* next = list->pNext;
      st.live.erase(list->pCert->handle);
      // Matches the new[] and new of CmHostAddWtlsCertificate; MemFree would be the wrong heap for
      // these.
      delete[] list->pCert->pDer;
      delete list->pCert;
      delete list;
      list = next;
    }
  }
}

}  // namespace

// Counts users, to be paired with CmWpkiClean. While the count is 0, CmWtlsSetKeyInfo refuses to
// fill anything.
int CmWpkiInit() {
  std::lock_guard<std::mutex> lk(gCmLock);
  __CmState().wpkiUsers++;
  return 0;
}

int CmWpkiClean() {
  std::lock_guard<std::mutex> lk(gCmLock);
  // A clean without a matching init fails instead of taking the count below 0.
  if (__CmState().wpkiUsers == 0) return -1;
  __CmState().wpkiUsers--;
  return 0;
}

namespace {

// A number of libcrypto as a platform-heap block of its bytes.
bool __CmBnOut(const BIGNUM* bn, UINT8** pp, UINT16* pSize) {
  const int n = BN_num_bytes(bn);
  // The number zero has no bytes, and the size field holds no more than 65535, so both ends are
  // refused. A 2048-bit modulus gives 256.
  if (n <= 0 || n > 0xFFFF) return false;
  *pp = static_cast<UINT8*>(MemAlloc(static_cast<UINT32>(n)));
  if (*pp == nullptr) return false;
  // Written big-endian without leading zeros, so a part can come out shorter than its nominal
  // width.
  BN_bn2bin(bn, *pp);
  *pSize = static_cast<UINT16>(n);
  return true;
}

// Wipes every part before the record is released. It copes with a half-filled key, because the
// record starts zeroed and a part not yet made is still NULL.
void __CmFreeRsaPrivateKey(SecRSAPrivateKey** ppKey) {
  if (*ppKey == nullptr) return;
  SecRSAPrivateKey* k = *ppKey;
  const std::pair<UINT8*, UINT16> parts[] = {{k->pModulus, k->uModulusSize},
                                             {k->pPublicExponent, k->uPublicExponentSize},
                                             {k->pPrivateExponent, k->uPrivateExponentSize},
                                             {k->pPrime1, k->uPrime1Size},
                                             {k->pPrime2, k->uPrime2Size},
                                             {k->pExponent1, k->uExponent1Size},
                                             {k->pExponent2, k->uExponent2Size},
                                             {k->pCoefficient, k->uCoefficientSize}};
  for (const auto& part : parts)
    if (part.first != nullptr) OPENSSL_cleanse(part.first, part.second);
  SecCrFreeRSAPrivateKey(ppKey);
}

// An RSA private key (PKCS #1 DER) as the security services' record; NULL
// when it cannot be read.
SecRSAPrivateKey* __CmRsaPrivateKey(const Bytes& der) {
  // d2i_PrivateKey advances the pointer it is given, hence a local one.
  const unsigned char* p = der.data();
  EVP_PKEY* pkey = d2i_PrivateKey(EVP_PKEY_RSA, nullptr, &p, static_cast<long>(der.size()));
  if (pkey == nullptr) return nullptr;
  SecRSAPrivateKey* k = static_cast<SecRSAPrivateKey*>(MemCalloc(1, sizeof(SecRSAPrivateKey)));
  bool ok = k != nullptr;
  if (ok) {
    // libcrypto's parameter names beside the fields they fill. All eight are required, so a key
    // without its primes or CRT values is refused as a whole.
    const struct {
      const char* name;
      UINT8** pp;
      UINT16* pSize;
    } parts[] = {{"n", &k->pModulus, &k->uModulusSize},
                 {"e", &k->pPublicExponent, &k->uPublicExponentSize},
                 {"d", &k->pPrivateExponent, &k->uPrivateExponentSize},
                 {"rsa-factor1", &k->pPrime1, &k->uPrime1Size},
                 {"rsa-factor2", &k->pPrime2, &k->uPrime2Size},
                 {"rsa-exponent1", &k->pExponent1, &k->uExponent1Size},
                 {"rsa-exponent2", &k->pExponent2, &k->uExponent2Size},
                 {"rsa-coefficient1", &k->pCoefficient, &k->uCoefficientSize}};
    for (const auto& part : parts) {
      BIGNUM* bn = nullptr;
      // After the first failure ok skips the remaining parts, and bn stays NULL, which
      // BN_clear_free accepts.
      ok = ok && EVP_PKEY_get_bn_param(pkey, part.name, &bn) == 1 &&
           __CmBnOut(bn, part.pp, part.pSize);
      BN_clear_free(bn);
    }
  }
  EVP_PKEY_free(pkey);
  if (!ok) __CmFreeRsaPrivateKey(&k);
  return k;
}

// The client's own certificate, public key, private key and the key's
// authentication identifier from a user certificate; false (nothing
// filled) when one of them cannot be made.
bool __CmFillWtlsSelf(tagWTLSKeyInfo* k, const WtlsUserCert& user) {
  CmCertificate* cm = nullptr;
  // Takes gCmLock by way of __CmRegister, so the caller must not hold it here.
  if (CmDecodeCertificate(user.cert.data(), static_cast<UINT32>(user.cert.size()), &cm, 1) != 0)
    return false;
  auto* self = static_cast<tagWTLSCertificate*>(MemCalloc(1, sizeof(tagWTLSCertificate)));
  auto* pub = static_cast<tagWTLSPublicKey*>(MemCalloc(1, sizeof(tagWTLSPublicKey)));
  auto* id = static_cast<PrKeyAuthId*>(MemCalloc(1, sizeof(PrKeyAuthId)));
  SecRSAPrivateKey* pr = __CmRsaPrivateKey(user.key);
  SecRSAPublicKey* rsa = nullptr;
  // Whatever can fail happens before k is touched. CmGetPublicKey stands last, so it runs only
  // when the other parts exist; a certificate whose key is not RSA ends here as well.
  if (self == nullptr || pub == nullptr || id == nullptr || pr == nullptr ||
      CmGetPublicKey(cm, &rsa) != CM_KEY_TYPE_RSA) {
    SecCrFreeRSAPublicKey(&rsa);
    __CmFreeRsaPrivateKey(&pr);
    for (void* block : {static_cast<void*>(self), static_cast<void*>(pub), static_cast<void*>(id)})
      if (block != nullptr) MemFree(block);
    CmFreeCertificate(cm, 1);
    return false;
  }
  self->certFormat = WTLS_CERTFORMAT_X509;
  self->pCmCert = cm;
  pub->choice = WTLS_PUBKEY_CHOICE_RSA;
  pub->pRSAKey = rsa;
  // CmHostAddWtlsUserCert let in no more than WTLS_PRKEY_AUTH_ID_SIZE bytes.
  memcpy(id->Id, user.authId.data(), user.authId.size());
  id->keyLen = static_cast<UINT32>(user.authId.size());
  // From here the blocks hang on k, and nothing in this function releases them any more.
  k->pSelfCert = self;
  k->pSelfPuKey = pub;
  k->pRSAPrKey = pr;
  k->pPrKeyAuthId = id;
  // Only the certificate and the public key are flagged here; the private key and its identifier
  // are set through their pointers alone.
  k->fInfo |= WTLS_KEYINFO_SELF_CERTIFICATE_PRESENT | WTLS_KEYINFO_SELF_PUBLICKEY_PRESENT;
  return true;
}

}  // namespace

// Fills in what the record lacks: the root and trust lists and, when certLabel names a stored
// user, the client's own certificate and keys. A label that is not found is no error; the record
// then just stays without a self certificate. Without a CmWpkiInit in force the result is -1.
int CmWtlsSetKeyInfo(tagWTLSKeyInfo** ppKeyInfo) {
  if (ppKeyInfo == nullptr || *ppKeyInfo == nullptr) return -1;
  tagWTLSKeyInfo* k = *ppKeyInfo;
  CmCertList* roots = nullptr;
  CmCertList* trust = nullptr;
  WtlsUserCert user;
  bool haveUser = false;
  {
    // Everything needed is fetched in this block and the user copied, since __CmFillWtlsSelf below
    // takes the same lock.
    std::lock_guard<std::mutex> lk(gCmLock);
    CmState& st = __CmState();
    if (st.wpkiUsers == 0) return -1;
    if (st.wtlsKeyInfoResult != 0) return st.wtlsKeyInfoResult;
    roots = st.wtlsLists[CM_WTLS_CERT_ROOT];
    trust = st.wtlsLists[CM_WTLS_CERT_TRUST];
    // The length is bounded because a label that fills the whole array has no terminator.
    auto it = st.wtlsUserCerts.find(
        std::string(k->certLabel, strnlen(k->certLabel, sizeof k->certLabel)));
    if (it != st.wtlsUserCerts.end()) {
      user = it->second;
      haveUser = true;
    }
  }
  // A record filled by an earlier start keeps what it holds.
  if (k->pCmRootCert == nullptr && roots != nullptr) {
    // The list is lent, not copied. CmHostReset deletes it, so the record must not follow this
    // pointer after a reset.
    k->pCmRootCert = roots;
    k->fInfo |= WTLS_KEYINFO_ROOT_CERTIFICATE_PRESENT;
  }
  if (k->pCmTrustCert == nullptr && trust != nullptr) {
    k->pCmTrustCert = trust;
    k->fInfo |= WTLS_KEYINFO_TRUST_CERTIFICATE_PRESENT;
  }
  // pSelfCert answers for all four of the client's own parts, as __CmFillWtlsSelf sets them
  // together. If that fails, the root and trust lists set above remain in the record.
  if (haveUser && k->pSelfCert == nullptr && !__CmFillWtlsSelf(k, user)) return -1;
  return 0;
}

// Gives a record that holds its own copy of the bytes, so der may be released afterwards; the
// record itself goes back through CmFreeCertificate.
int CmDecodeCertificate(const UINT8* der, UINT32 len, CmCertificate** ppCert, int bAlloc) {
  if (der == nullptr || len == 0 || ppCert == nullptr) return -1;
  const unsigned char* p = der;
  X509* x = d2i_X509(nullptr, &p, static_cast<long>(len));
  // The certificate must fill the bytes given.
  if (x == nullptr || p != der + len) {
    X509_free(x);
    return -1;
  }
  if (__CmFill(ppCert, bAlloc, der, len, x, CERT_FORMAT_X509) != 0) {
    X509_free(x);
    return -1;
  }
  return 0;
}

// The bytes are kept without being parsed. Functions that need the X.509 form turn such a record
// down: CmGetPublicKey returns -1 and CmValidateCert CM_CERT_INVALID.
int CmMakeWtlsCertificate(const UINT8* bytes, UINT32 len, CmCertificate** ppCert, int bAlloc) {
  if (bytes == nullptr || len == 0 || ppCert == nullptr) return -1;
  return __CmFill(ppCert, bAlloc, bytes, len, nullptr, CERT_FORMAT_WTLS);
}

int CmGetCertificateFormat(const CmCertificate* pCert) {
  return pCert != nullptr ? pCert->format : -1;
}

// Lends the head of a list that stays the manager's. NULL means an empty list as well as a kind
// out of range.
CmCertList* CmGetWtlsCertList(int kind) {
  if (kind < CM_WTLS_CERT_ROOT || kind > CM_WTLS_CERT_SELF) return nullptr;
  std::lock_guard<std::mutex> lk(gCmLock);
  return __CmState().wtlsLists[kind];
}

// With bFree 0 the record is emptied but its own memory is left to the caller. The manager's WTLS
// records are passed over, so a client may call this on any certificate it was lent.
void CmFreeCertificate(CmCertificate* pCert, int bFree) {
  if (pCert == nullptr || pCert->bStore) return;
  {
    std::lock_guard<std::mutex> lk(gCmLock);
    // Must precede the frees: __CmWithCertificate uses x509 under this lock, so after the erase no
    // lookup by handle can reach what is released below.
    __CmState().live.erase(pCert->handle);
    pCert->handle = 0;
  }
  X509_free(pCert->x509);
  pCert->x509 = nullptr;
  if (pCert->pDer != nullptr) MemFree(pCert->pDer);
  pCert->pDer = nullptr;
  if (bFree) MemFree(pCert);
}

// The bytes are lent and last no longer than the record. *pLen is not written when pCert is NULL.
const UINT8* CmGetCertificateBytes(const CmCertificate* pCert, UINT32* pLen) {
  if (pCert == nullptr) return nullptr;
  if (pLen != nullptr) *pLen = pCert->uDerLen;
  return pCert->pDer;
}

// Returns the kind of key. Only for RSA does it also make a key, which the caller releases with
// SecCrFreeRSAPublicKey; for DSA and EC *ppKey is not written, so look at the result before using
// it.
int CmGetPublicKey(const CmCertificate* pCert, SecRSAPublicKey** ppKey) {
  if (pCert == nullptr || ppKey == nullptr || pCert->x509 == nullptr) return -1;
  // Lent by the certificate, so it must not be freed here.
  EVP_PKEY* pkey = X509_get0_pubkey(pCert->x509);
  if (pkey == nullptr) return -1;
  switch (EVP_PKEY_get_base_id(pkey)) {
    case EVP_PKEY_RSA: {
      BIGNUM* n = nullptr;
      BIGNUM* e = nullptr;
      SecRSAPublicKey* k = nullptr;
      bool ok = EVP_PKEY_get_bn_param(pkey, "n", &n) == 1 &&
                EVP_PKEY_get_bn_param(pkey, "e", &e) == 1 &&
                (k = static_cast<SecRSAPublicKey*>(MemCalloc(1, sizeof *k))) != nullptr;
      if (ok) {
        int nLen = BN_num_bytes(n);
        int eLen = BN_num_bytes(e);
        k->pModulus = static_cast<UINT8*>(MemAlloc(nLen));
        k->pExponent = static_cast<UINT8*>(MemAlloc(eLen));
        // Nothing is copied until both blocks exist and the modulus length is known to fit its
        // 16-bit field.
        ok = k->pModulus != nullptr && k->pExponent != nullptr && nLen <= 0xFFFF;
        if (ok) {
          BN_bn2bin(n, k->pModulus);
          BN_bn2bin(e, k->pExponent);
          k->uModulusSize = static_cast<UINT16>(nLen);
          k->uExponentSize = static_cast<UINT16>(eLen);
        }
      }
      BN_free(n);
      BN_free(e);
      if (!ok) {
        SecCrFreeRSAPublicKey(&k);
        return -1;
      }
      *ppKey = k;
      return CM_KEY_TYPE_RSA;
    }
    case EVP_PKEY_DSA:
      return CM_KEY_TYPE_DSA;
    case EVP_PKEY_EC:
      return CM_KEY_TYPE_EC;
    default:
      return -1;
  }
}

// Judges the first certificate of the list. The others are only offered as links on the way to a
// root: being in the list earns no trust, which comes from the stored roots alone. The host name
// is not looked at here; the functions that read the names serve for that.
int CmValidateCert(const CmCertList* pChain) {
  if (pChain == nullptr || pChain->pCert == nullptr) return CM_CERT_INVALID;
  // One WTLS certificate anywhere fails the whole chain, which also guarantees that no x509 used
  // below is NULL.
  for (const CmCertList* n = pChain; n != nullptr; n = n->pNext)
    if (n->pCert != nullptr && n->pCert->x509 == nullptr) return CM_CERT_INVALID;
  std::vector<Bytes> roots;
  INT64 when;
  {
    std::lock_guard<std::mutex> lk(gCmLock);
    // Copied so that decoding and verifying run without the lock.
    roots = __CmState().roots;
    when = __CmState().validationTime;
  }
  X509_STORE* store = X509_STORE_new();
  STACK_OF(X509)* untrusted = sk_X509_new_null();
  X509_STORE_CTX* ctx = X509_STORE_CTX_new();
  int result = CM_CERT_INVALID;
  if (store != nullptr && untrusted != nullptr && ctx != nullptr) {
    for (const Bytes& r : roots) {
      const unsigned char* p = r.data();
      X509* x = d2i_X509(nullptr, &p, static_cast<long>(r.size()));
      // The store takes its own reference, so x is freed here either way. A root that does not
      // decode is passed over.
      if (x != nullptr) X509_STORE_add_cert(store, x);
      X509_free(x);
    }
    // The stack only borrows the certificates, which is why sk_X509_free releases it below without
    // freeing its elements.
    for (const CmCertList* n = pChain->pNext; n != nullptr; n = n->pNext)
      if (n->pCert != nullptr) sk_X509_push(untrusted, n->pCert->x509);
    if (X509_STORE_CTX_init(ctx, store, pChain->pCert->x509, untrusted) == 1) {
      // Must follow X509_STORE_CTX_init, which sets up the parameters this changes.
      if (when != 0) X509_STORE_CTX_set_time(ctx, 0, static_cast<time_t>(when));
      result = X509_verify_cert(ctx) == 1 ? CM_CERT_VALID
                                          : __CmMapVerifyError(X509_STORE_CTX_get_error(ctx));
    }
  }
  // The context goes first because it points to the store and the stack. All three calls accept
  // NULL, so a failed allocation needs no case of its own.
  X509_STORE_CTX_free(ctx);
  sk_X509_free(untrusted);
  X509_STORE_free(store);
  return result;
}

UINT32 CmGetCertificateHandle(const CmCertificate* pCert) {
  return pCert != nullptr ? pCert->handle : 0;
}

namespace {

// Runs f on the live certificate of a handle, under the lock; false when
// there is none.
template <typename F>
bool __CmWithCertificate(UINT32 hCert, F f) {
  // f runs with the lock held, so it must not call a function that takes gCmLock, nor keep a
  // pointer to the certificate.
  std::lock_guard<std::mutex> lk(gCmLock);
  auto it = __CmState().live.find(hCert);
  // WTLS records have handles too but no X.509 form, so they count as not found.
  if (hCert == 0 || it == __CmState().live.end() || it->second->x509 == nullptr) return false;
  f(*it->second);
  return true;
}

// RFC 2253 order runs from the last part to the first: a subject stored as O=b, CN=a reads
// CN=a,O=b.
std::string __CmName(const X509_NAME* name) {
  BIO* b = BIO_new(BIO_s_mem());
  X509_NAME_print_ex(b, name, 0, XN_FLAG_RFC2253);
  char* p = nullptr;
  long n = BIO_get_mem_data(b, &p);
  // The text belongs to the BIO and has no terminator, so it is copied by length before BIO_free.
  std::string s(p != nullptr ? p : "", n > 0 ? static_cast<size_t>(n) : 0);
  BIO_free(b);
  return s;
}

// Gives text such as "2024-01-02 03:04:05 UTC", 23 characters that fit the buffer, or an empty
// string for a time that is absent or unreadable.
std::string __CmTime(const ASN1_TIME* t) {
  std::tm tm{};
  if (t == nullptr || ASN1_TIME_to_tm(t, &tm) != 1) return "";
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S UTC", &tm);
  return buf;
}

// For display: the DNS names alone, joined as "DNS:a, DNS:b". Other kinds of name are left out,
// and the result is empty without the extension.
std::string __CmAltNames(X509* x) {
  GENERAL_NAMES* names =
      static_cast<GENERAL_NAMES*>(X509_get_ext_d2i(x, NID_subject_alt_name, nullptr, nullptr));
  std::string s;
  for (int i = 0; names != nullptr && i < sk_GENERAL_NAME_num(names); ++i) {
    const GENERAL_NAME* g = sk_GENERAL_NAME_value(names, i);
    if (g->type != GEN_DNS) continue;
    const ASN1_IA5STRING* d = g->d.dNSName;
    if (!s.empty()) s += ", ";
    s += "DNS:";
    // Taken by length, since the data of a certificate may contain a zero byte.
    s.append(reinterpret_cast<const char*>(ASN1_STRING_get0_data(d)),
             static_cast<size_t>(ASN1_STRING_length(d)));
  }
  GENERAL_NAMES_free(names);
  return s;
}

// Cuts what does not fit and always terminates: "abcdef" into 4 bytes gives "abc". size must be at
// least 1, because size - 1 would wrap at 0.
void __CmPut(char* dst, size_t size, const std::string& s) {
  size_t n = s.size() < size - 1 ? s.size() : size - 1;
  memcpy(dst, s.data(), n);
  dst[n] = '\0';
}

}  // namespace

BOOL CmGetCertificateUiStr(UINT32 hCert, char* szText, int len) {
  if (szText == nullptr || len < 1) return FALSE;
  return __CmWithCertificate(hCert,
                             [&](const CmCertificate& c) {
                               std::string s =
                                   "Subject: " + __CmName(X509_get_subject_name(c.x509)) +
                                   "\nIssuer: " + __CmName(X509_get_issuer_name(c.x509)) +
                                   "\nValid from: " + __CmTime(X509_get0_notBefore(c.x509)) +
                                   "\nValid to: " + __CmTime(X509_get0_notAfter(c.x509));
                               __CmPut(szText, static_cast<size_t>(len), s);
                             })
             ? TRUE
             : FALSE;
}

BOOL CmGetCertficateInfo(UINT32 hCert, CmCertificateInfo* pInfo) {
  if (pInfo == nullptr) return FALSE;
  return __CmWithCertificate(
             hCert,
             [&](const CmCertificate& c) {
               // Reached only for a live handle; with an unknown one the function returns FALSE
               // and *pInfo keeps its old contents.
               memset(pInfo, 0, sizeof *pInfo);
               X509* x = c.x509;
               // The encoding counts versions from 0, so a version 3 certificate holds 2.
               pInfo->uVersion = static_cast<UINT32>(X509_get_version(x) + 1);
               __CmPut(pInfo->szSubject, sizeof pInfo->szSubject,
                       __CmName(X509_get_subject_name(x)));
               __CmPut(pInfo->szIssuer, sizeof pInfo->szIssuer, __CmName(X509_get_issuer_name(x)));
               // Shown in hexadecimal through a BIGNUM, as a serial number may be longer than any
               // integer type.
               BIGNUM* serial = ASN1_INTEGER_to_BN(X509_get0_serialNumber(x), nullptr);
               char* hex = serial != nullptr ? BN_bn2hex(serial) : nullptr;
               __CmPut(pInfo->szSerialNumber, sizeof pInfo->szSerialNumber,
                       hex != nullptr ? hex : "");
               OPENSSL_free(hex);
               BN_free(serial);
               __CmPut(pInfo->szNotBefore, sizeof pInfo->szNotBefore,
                       __CmTime(X509_get0_notBefore(x)));
               __CmPut(pInfo->szNotAfter, sizeof pInfo->szNotAfter,
                       __CmTime(X509_get0_notAfter(x)));
               __CmPut(pInfo->szSignatureAlgorithm, sizeof pInfo->szSignatureAlgorithm,
                       OBJ_nid2ln(X509_get_signature_nid(x)));
               // NULL when libcrypto cannot decode the key; the algorithm is then empty and the
               // size 0, while the other fields are still filled.
               EVP_PKEY* key = X509_get0_pubkey(x);
               __CmPut(pInfo->szPublicKeyAlgorithm, sizeof pInfo->szPublicKeyAlgorithm,
                       key != nullptr ? OBJ_nid2ln(EVP_PKEY_get_base_id(key)) : "");
               pInfo->uPublicKeyBits =
                   key != nullptr ? static_cast<UINT32>(EVP_PKEY_get_bits(key)) : 0;
               // The same digest over the same bytes as __CmThumbprint, so it identifies the
               // certificate as the accepted set does.
               SHA1(c.pDer, c.uDerLen, pInfo->aSha1Thumbprint);
               unsigned int mdLen = 0;
               EVP_Digest(c.pDer, c.uDerLen, pInfo->aMd5Thumbprint, &mdLen, EVP_md5(), nullptr);
               __CmPut(pInfo->szSubjectAltNames, sizeof pInfo->szSubjectAltNames, __CmAltNames(x));
             })
             ? TRUE
             : FALSE;
}

namespace {

// Folds ASCII letters only, whatever the locale. NULL becomes the empty host, so an acceptance
// stored without a host is found only by a question without one.
std::string __CmHostKey(const char* szHost) {
  std::string h = szHost != nullptr ? szHost : "";
  for (char& c : h)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return h;
}

}  // namespace

// 0 means accepted. Certificate and host must both match, so the same certificate shown by another
// host, or a renewed one from the same host, is not covered.
int CmCheckCertAcceptedByUser(const CmCertificate* pCert, const char* szHost) {
  if (pCert == nullptr) return -1;
  Acceptance a{__CmThumbprint(pCert), __CmHostKey(szHost)};
  std::lock_guard<std::mutex> lk(gCmLock);
  return __CmState().accepted.count(a) != 0 ? 0 : -1;
}

// app must be one of the two known values but is not part of what is stored. Accepting the same
// pair twice changes nothing, as the acceptances form a set.
int CmCertStoreThumbPrint(const CmCertificate* pCert, int app, const char* szHost) {
  if (pCert == nullptr || (app != CM_APP_SSL && app != CM_APP_WTLS)) return -1;
  Acceptance a{__CmThumbprint(pCert), __CmHostKey(szHost)};
  std::lock_guard<std::mutex> lk(gCmLock);
  __CmState().accepted.insert(a);
  return 0;
}

// Returns 1 for present, 0 for absent and -1 for unreadable or no X.509 certificate. Callers must
// keep 0 and -1 apart: only 0 says that the certificate carries no such extension.
int CmHasSubjectAltName(const CmCertificate* pCert) {
  if (pCert == nullptr || pCert->x509 == nullptr) return -1;
  int crit = 0;
  GENERAL_NAMES* names = static_cast<GENERAL_NAMES*>(
      X509_get_ext_d2i(pCert->x509, NID_subject_alt_name, &crit, nullptr));
  if (names != nullptr) {
    GENERAL_NAMES_free(names);
    return 1;
  }
  // -1: absent; anything else: present but unreadable, which names nobody.
  return crit == -1 ? 0 : -1;
}

// index counts DNS names and IP addresses together and skips other kinds: with an e-mail, a DNS
// and an IP entry, index 1 is the IP. The result is the length, without a terminator in buf; -1
// stands both for an index past the end and for a buffer too small.
int CmGetSubjectAltName(const CmCertificate* pCert, int index, int* pKind, UINT8* buf, int size) {
  if (pCert == nullptr || pCert->x509 == nullptr || index < 0 || pKind == nullptr || buf == nullptr)
    return -1;
  GENERAL_NAMES* names = static_cast<GENERAL_NAMES*>(
      X509_get_ext_d2i(pCert->x509, NID_subject_alt_name, nullptr, nullptr));
  int result = -1;
  int seen = 0;
  for (int i = 0; names != nullptr && i < sk_GENERAL_NAME_num(names); ++i) {
    const GENERAL_NAME* g = sk_GENERAL_NAME_value(names, i);
    const ASN1_STRING* v = g->type == GEN_DNS     ? g->d.dNSName
                           : g->type == GEN_IPADD ? g->d.iPAddress
                                                  : nullptr;
    // The || stops at a NULL v before seen++ is reached, so skipped kinds do not use up an index.
    if (v == nullptr || seen++ != index) continue;
    int n = ASN1_STRING_length(v);
    if (n >= 0 && n <= size) {
      // An address is copied as raw bytes, 4 for IPv4 and 16 for IPv6, not as text.
      memcpy(buf, ASN1_STRING_get0_data(v), static_cast<size_t>(n));
      *pKind = g->type == GEN_DNS ? CM_ALT_NAME_DNS : CM_ALT_NAME_IP;
      result = n;
    }
    break;
  }
  GENERAL_NAMES_free(names);
  return result;
}

// Writes UTF-8 without a terminator and returns its length, which the caller must go by. -1 means
// no common name, one that cannot be converted, or one longer than size.
int CmGetSubjectCommonName(const CmCertificate* pCert, UINT8* buf, int size) {
  if (pCert == nullptr || pCert->x509 == nullptr || buf == nullptr) return -1;
  const X509_NAME* subject = X509_get_subject_name(pCert->x509);
  // The last common name of the subject is its most specific one.
  int last = -1;
  // Each search begins after the index passed in, with -1 for the start, so last ends as the
  // highest match.
  for (int i = X509_NAME_get_index_by_NID(subject, NID_commonName, -1); i >= 0;
       i = X509_NAME_get_index_by_NID(subject, NID_commonName, i))
    last = i;
  if (last < 0) return -1;
  const ASN1_STRING* v = X509_NAME_ENTRY_get_data(X509_NAME_get_entry(subject, last));
  unsigned char* utf8 = nullptr;
  // Converts from whichever string type the certificate used, into a block of libcrypto's that
  // OPENSSL_free returns below.
  int n = ASN1_STRING_to_UTF8(&utf8, v);
  int result = -1;
  if (n >= 0 && n <= size) {
    memcpy(buf, utf8, static_cast<size_t>(n));
    result = n;
  }
  OPENSSL_free(utf8);
  return result;
}

// Gives the subject in DER. The first call only measures, so buf is not written when the name does
// not fit.
int CmGetSubjectName(const CmCertificate* pCert, UINT8* buf, int size) {
  if (pCert == nullptr || pCert->x509 == nullptr || buf == nullptr) return -1;
  const X509_NAME* subject = X509_get_subject_name(pCert->x509);
  const int n = i2d_X509_NAME(subject, nullptr);
  if (n < 0 || n > size) return -1;
  // i2d_X509_NAME moves the pointer past what it wrote, so it gets a copy of buf.
  unsigned char* p = buf;
  return i2d_X509_NAME(subject, &p);
}

// The extended usage is reduced to one question, whether server authentication is listed: a list
// of other purposes alone gives 0, and no list at all CM_USAGE_ABSENT.
int CmGetKeyUsage(const CmCertificate* pCert, UINT32* pKeyUsage, UINT32* pExtKeyUsage) {
  if (pCert == nullptr || pCert->x509 == nullptr || pKeyUsage == nullptr || pExtKeyUsage == nullptr)
    return -1;
  // libcrypto reads both extensions once and keeps what it found (the
  // bits of CM_KU_* are the standard's, as it numbers them); an absent
  // extension reads as all bits, and a certificate whose extensions cannot
  // be read allows nothing.
  UINT32 ku = X509_get_key_usage(pCert->x509);
  UINT32 xku = X509_get_extended_key_usage(pCert->x509);
  *pKeyUsage = ku == UINT32_MAX ? CM_USAGE_ABSENT : ku;
  *pExtKeyUsage = xku == UINT32_MAX             ? CM_USAGE_ABSENT
                  : (xku & XKU_SSL_SERVER) != 0 ? CM_XKU_SERVER_AUTH
                                                : 0u;
  return 0;
}

// An algorithm not known here is no error: the type is 0 and the size is still returned. pKeyType
// may be NULL when only the size is wanted.
int CmGetPublicKeyBits(const CmCertificate* pCert, int* pKeyType) {
  if (pCert == nullptr || pCert->x509 == nullptr) return -1;
  EVP_PKEY* key = X509_get0_pubkey(pCert->x509);
  if (key == nullptr) return -1;
  if (pKeyType != nullptr) {
    switch (EVP_PKEY_get_base_id(key)) {
      case EVP_PKEY_RSA:
        *pKeyType = CM_KEY_TYPE_RSA;
        break;
      case EVP_PKEY_DSA:
        *pKeyType = CM_KEY_TYPE_DSA;
        break;
      case EVP_PKEY_DH:
      case EVP_PKEY_DHX:
        *pKeyType = CM_KEY_TYPE_DH;
        break;
      case EVP_PKEY_EC:
        *pKeyType = CM_KEY_TYPE_EC;
        break;
      default:
        *pKeyType = 0;
        break;
    }
  }
  return EVP_PKEY_get_bits(key);
}

// Builds two chains in step: entry i of the device chain is the key to certificate i of the user
// chain. Both outputs stay NULL on failure; on success the caller releases them with
// CmFreeUserDevCertChain.
int CmGetUserCertChain(UINT32 certId, CmUserChain** ppUserChain, CmUserChain** ppDeviceChain) {
  if (ppUserChain == nullptr || ppDeviceChain == nullptr) return -1;
  *ppUserChain = nullptr;
  *ppDeviceChain = nullptr;
  std::vector<UserCert> certs;
  {
    std::lock_guard<std::mutex> lk(gCmLock);
    auto it = __CmState().userCerts.find(certId);
    if (it == __CmState().userCerts.end()) return -1;
    // Copied so that the platform allocations below run without the lock.
    certs = it->second;
  }
  CmUserChain* user = __CmNewChain(certs.size());
  CmUserChain* device = __CmNewChain(certs.size());
  bool ok = user != nullptr && device != nullptr;
  for (size_t i = 0; ok && i < certs.size(); ++i)
    ok = __CmAddEntry(user, certs[i].cert) && __CmAddEntry(device, certs[i].key);
  if (!ok) {
    // Either chain may be NULL or incomplete at this point, and __CmFreeChain takes both.
    __CmFreeChain(&user);
    __CmFreeChain(&device);
    return -1;
  }
  *ppUserChain = user;
  *ppDeviceChain = device;
  return 0;
}

void CmFreeUserDevCertChain(CmUserChain** ppUserChain, CmUserChain** ppDeviceChain) {
  __CmFreeChain(ppUserChain);
  __CmFreeChain(ppDeviceChain);
}

// Takes a single kind of event, one WTLS question to target -1, and refuses the rest. The question
// is recorded first, then the hook runs on the caller's thread before this returns.
int CertMgrSendEvent(int target, int kind, ULONG param, int count) {
  if (target != -1 || kind != CERTMGREVT_WTLS || count != 1) return -1;
  void (*hook)(ULONG) = nullptr;
  {
    std::lock_guard<std::mutex> lk(gCmLock);
    __CmState().questions.push_back(param);
    hook = __CmState().questionHook;
  }
  // Called after the lock is released, so that the hook may itself call the manager, for instance
  // to store an acceptance.
  if (hook != nullptr) hook(param);
  return 0;
}

void CmHostReset() {
  std::lock_guard<std::mutex> lk(gCmLock);
  // Must come before the assignment, which would drop the only pointers to these lists. Records
  // made for clients are not freed here.
  __CmFreeWtlsLists(__CmState());
  __CmState() = CmState();
}

// Adds to the end of the list of its kind. The record comes from new, as __CmFreeWtlsLists
// expects, and bStore keeps CmFreeCertificate away from it.
int CmHostAddWtlsCertificate(int kind, const UINT8* bytes, UINT32 len) {
  if (kind < CM_WTLS_CERT_ROOT || kind > CM_WTLS_CERT_SELF || bytes == nullptr || len == 0)
    return -1;
  CmCertificate* c = new CmCertificate{};
  c->pDer = new UINT8[len];
  memcpy(c->pDer, bytes, len);
  c->uDerLen = len;
  c->format = CERT_FORMAT_WTLS;
  c->bStore = true;
  // Has to stand before the lock below, since it takes the same mutex and would deadlock under it.
  __CmRegister(c);
  std::lock_guard<std::mutex> lk(gCmLock);
  // Walks the links themselves rather than the nodes, so an empty list needs no case of its own.
  CmCertList** pp = &__CmState().wtlsLists[kind];
  while (*pp != nullptr) pp = &(*pp)->pNext;
  *pp = new CmCertList{c, nullptr};
  return 0;
}

// NULL removes the hook; questions are recorded either way.
void CmHostSetQuestionHook(void (*hook)(ULONG param)) {
  std::lock_guard<std::mutex> lk(gCmLock);
  __CmState().questionHook = hook;
}

int CmHostAddTrustedRoot(const UINT8* der, UINT32 len) {
  if (der == nullptr || len == 0) return -1;
  const unsigned char* p = der;
  // Decoded only to turn down bytes that are no certificate; what is kept is the DER.
  X509* x = d2i_X509(nullptr, &p, static_cast<long>(len));
  if (x == nullptr) return -1;
  X509_free(x);
  std::lock_guard<std::mutex> lk(gCmLock);
  __CmState().roots.emplace_back(der, der + len);
  return 0;
}

// Lets a chain be judged at a fixed moment, whatever the clock says; 0 goes back to the system's
// time.
void CmHostSetValidationTime(INT64 unixSeconds) {
  std::lock_guard<std::mutex> lk(gCmLock);
  __CmState().validationTime = unixSeconds;
}

// Certificates added under the same certId pile up and become the entries of one chain, in the
// order they were added.
int CmHostAddUserCert(UINT32 certId, const UINT8* certDer, UINT32 certLen, const UINT8* keyDer,
                      UINT32 keyLen) {
  if (certDer == nullptr || keyDer == nullptr || certLen == 0 || keyLen == 0 ||
      certLen > CM_USER_CERT_SIZE_MAX || keyLen > CM_USER_KEY_SIZE_MAX)
    return -1;
  std::lock_guard<std::mutex> lk(gCmLock);
  __CmState().userCerts[certId].push_back(
      {Bytes(certDer, certDer + certLen), Bytes(keyDer, keyDer + keyLen)});
  return 0;
}

// A second call with the same label replaces the first. Certificate and key are not decoded here,
// so bad bytes show only when CmWtlsSetKeyInfo returns -1. An empty label is refused, so a key
// info without a label never finds a user.
int CmHostAddWtlsUserCert(const char* label, const UINT8* certDer, UINT32 certLen,
                          const UINT8* keyDer, UINT32 keyLen, const UINT8* authId,
                          UINT32 authIdLen) {
  if (label == nullptr || label[0] == '\0' || certDer == nullptr || keyDer == nullptr ||
      certLen == 0 || keyLen == 0 || certLen > CM_USER_CERT_SIZE_MAX ||
      keyLen > CM_USER_KEY_SIZE_MAX || (authId == nullptr && authIdLen != 0) ||
      authIdLen > WTLS_PRKEY_AUTH_ID_SIZE)
    return -1;
  std::lock_guard<std::mutex> lk(gCmLock);
  __CmState().wtlsUserCerts[label] = {Bytes(certDer, certDer + certLen),
                                      Bytes(keyDer, keyDer + keyLen),
                                      Bytes(authId, authId + authIdLen)};
  return 0;
}

int CmHostQuestionCount() {
  std::lock_guard<std::mutex> lk(gCmLock);
  return static_cast<int>(__CmState().questions.size());
}

// Gives 0 for an index out of range, which a question with param 0 gives too; CmHostQuestionCount
// tells them apart.
ULONG CmHostQuestionParam(int i) {
  std::lock_guard<std::mutex> lk(gCmLock);
  const std::vector<ULONG>& q = __CmState().questions;
  return i >= 0 && static_cast<size_t>(i) < q.size() ? q[i] : 0;
}

int CmHostWpkiUsers() {
  std::lock_guard<std::mutex> lk(gCmLock);
  return __CmState().wpkiUsers;
}

// Any value but 0 makes CmWtlsSetKeyInfo return it without filling the record, once CmWpkiInit has
// been called; 0 restores the normal work.
void CmHostSetWtlsKeyInfoResult(int result) {
  std::lock_guard<std::mutex> lk(gCmLock);
  __CmState().wtlsKeyInfoResult = result;
}
