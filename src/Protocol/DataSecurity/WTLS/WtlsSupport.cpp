// Support functions of the WTLS client: zero-filling heap blocks, network
// byte order, the key, identifier and certificate codecs, and the release
// functions that zero every secret before it goes back to the heap.
#include "WtlsSupport.h"

#include <openssl/crypto.h>

#include <cstring>

#include "MemMgr.h"

namespace {

// A bounded reader over received bytes: every read checks what is left.
struct WtlsReader {
  // p stays at the start of the buffer and used is the offset of the next byte. used + left equals
  // the size the reader started with, so used can be reported directly as the bytes consumed.
  const UINT8* p;
  UINT32 left;
  UINT32 used;
  bool Take(UINT32 n, const UINT8** pOut) {
    // n is compared with what is left rather than added to used, so a huge length cannot wrap the
    // sum around. A refused read leaves the reader where it was.
    if (n > left) return false;
    *pOut = p + used;
    used += n;
    left -= n;
    return true;
  }
  bool U8(UINT8* v) {
    const UINT8* b;
    if (!Take(1, &b)) return false;
    *v = b[0];
    return true;
  }
  bool U16(UINT16* v) {
    const UINT8* b;
    if (!Take(2, &b)) return false;
    *v = WtlsNtoHCtoS(b);
    return true;
  }
  bool U32(UINT32* v) {
    const UINT8* b;
    if (!Take(4, &b)) return false;
    *v = WtlsNtoHCtoL(b);
    return true;
  }
};

// A number preceded by its length (lenBytes 1 or 2) into a new block; an
// empty number is a decode error.
WTLSResult __WtlsReadNumber(WtlsReader* r, int lenBytes, UINT16* pSize, UINT8** ppOut) {
  UINT16 n = 0;
  // The length byte is widened so both forms share the code below. With lenBytes 2 the bytes 00 03
  // 01 00 01 give a size of 3 and use 5 bytes.
  if (lenBytes == 1) {
    UINT8 n8 = 0;
    if (!r->U8(&n8)) return WTLS_RESULT_DECODE_ERROR;
    n = n8;
  } else if (!r->U16(&n)) {
    return WTLS_RESULT_DECODE_ERROR;
  }
  const UINT8* b;
  // Zero is refused before copying because WtlsCopyBytes returns NULL for it, which would look
  // like a lack of memory.
  if (n == 0 || !r->Take(n, &b)) return WTLS_RESULT_DECODE_ERROR;
  *ppOut = WtlsCopyBytes(b, n);
  // *pSize is written only after the copy succeeded, so a failed read in a zero-filled record
  // leaves a NULL pointer with size 0, which the release functions accept.
  if (*ppOut == nullptr) return WTLS_RESULT_INTERNAL_ERROR;
  *pSize = n;
  return WTLS_RESULT_NO_ERROR;
}

// Writes a length of lenBytes and the bytes at *pp (when pp is not NULL)
// and returns the bytes taken.
UINT32 __WtlsWriteNumber(UINT8** pp, int lenBytes, const UINT8* data, UINT16 size) {
  // A NULL *pp means measuring: nothing is written and only the length is returned. Otherwise *pp
  // moves past the number, so consecutive calls write consecutive fields.
  if (*pp != nullptr) {
    if (lenBytes == 1) {
      (*pp)[0] = static_cast<UINT8>(size);
    } else {
      WtlsHtoNStoC(*pp, size);
    }
    // data may be NULL for an empty number, and memcpy must not be given a NULL pointer even for 0
    // bytes.
    if (size != 0) memcpy(*pp + lenBytes, data, size);
    *pp += lenBytes + size;
  }
  // The result is the same whether measuring or writing: a 128-byte number with a 2-byte length
  // takes 130.
  return static_cast<UINT32>(lenBytes) + size;
}

// For number blocks the real length has to be passed, as the default size of WtlsFree would be
// sizeof(UINT8) and zero just one byte.
void __WtlsZeroFree(UINT8** pp, UINT32 size) { WtlsFreeMemory(reinterpret_cast<void**>(pp), size); }

// The record starts with NULL pointers and zero sizes, so it can be released at any point of a
// decode that fails halfway. No constructor runs, so T must be a plain record.
template <typename T>
T* __WtlsNew() {
  return static_cast<T*>(WtlsAllocateMemory(sizeof(T)));
}

// The identifier's size on the wire, 0 when it cannot be encoded.
UINT32 __WtlsIdentifierSize(const tagWTLSIdentifier* pId) {
  // A missing identifier is encoded as the null identifier, which is just its type byte.
  if (pId == nullptr) return 1;
  switch (pId->idType) {
    case WTLS_IDTYPE_NULL:
      return 1;
    case WTLS_IDTYPE_TEXT:
      // Type, 2-byte character set and length byte make 4, so a 5-byte name takes 9 bytes. The
      // empty name returns 0, which is free to mean failure because each valid form takes at least
      // 1 byte.
      return pId->nameSize == 0 ? 0 : 4u + pId->nameSize;
    case WTLS_IDTYPE_BINARY:
    case WTLS_IDTYPE_X509_NAME:
      // There is no character set here, just type and length byte: a 5-byte name takes 7 bytes.
      return pId->nameSize == 0 ? 0 : 2u + pId->nameSize;
    case WTLS_IDTYPE_KEY_HASH_SHA:
      return 1 + WTLS_KEY_HASH_SIZE;
    default:
      return 0;
  }
}

// Bridges the reader and WtlsDecodeIdentifier: the remaining size goes in, the bytes used come
// back and move the reader on. After a failure the reader stays at the start of the identifier.
WTLSResult __WtlsDecodeIdentifierFrom(WtlsReader* r, tagWTLSIdentifier* pId) {
  UINT32 size = r->left;
  WTLSResult res = WtlsDecodeIdentifier(pId, &size, r->p + r->used);
  if (res == WTLS_RESULT_NO_ERROR) {
    r->used += size;
    r->left -= size;
  }
  return res;
}

}  // namespace

// ---- Memory -------------------------------------------------------------------------------
void* WtlsAllocateMemory(UINT32 n) {
  // A request for 0 bytes also gives NULL, so callers that can have an empty value must test for
  // it before taking NULL as out of memory.
  if (n == 0) return nullptr;
  return MemCalloc(1, n);
}

void WtlsFreeMemory(void** pp, UINT32 size) {
  if (pp == nullptr || *pp == nullptr) return;
  // OPENSSL_cleanse is used because a plain memset just before a free may be optimized away. size
  // must not exceed the block; with 0 the block is freed without being overwritten.
  if (size != 0) OPENSSL_cleanse(*pp, size);
  MemFree(*pp);
  *pp = nullptr;
}

UINT8* WtlsCopyBytes(const UINT8* p, UINT32 n) {
  UINT8* out = static_cast<UINT8*>(WtlsAllocateMemory(n));
  if (out != nullptr) memcpy(out, p, n);
  return out;
}

// ---- Byte order ---------------------------------------------------------------------------
UINT16 WtlsHtoNS(UINT16 v) {
  // Writing the bytes in network order and copying them back into an integer works on any host: on
  // a little-endian one 0x1234 becomes 0x3412, on a big-endian one it is unchanged.
  UINT8 b[2];
  WtlsHtoNStoC(b, v);
  UINT16 out;
  memcpy(&out, b, 2);
  return out;
}

UINT32 WtlsHtoNL(UINT32 v) {
  // Same method as WtlsHtoNS with four bytes: 0x01020304 becomes 0x04030201 on a little-endian
  // host.
  UINT8 b[4];
  WtlsHtoNLtoC(b, v);
  UINT32 out;
  memcpy(&out, b, 4);
  return out;
}

void WtlsHtoNStoC(UINT8* p, UINT16 v) {
  // The high byte goes first, so 0x0102 is stored as 01 02. Storing single bytes lets p have any
  // alignment, which fields inside a message need.
  p[0] = static_cast<UINT8>(v >> 8);
  p[1] = static_cast<UINT8>(v);
}

void WtlsHtoNLtoC(UINT8* p, UINT32 v) {
  p[0] = static_cast<UINT8>(v >> 24);
  p[1] = static_cast<UINT8>(v >> 16);
  p[2] = static_cast<UINT8>(v >> 8);
  p[3] = static_cast<UINT8>(v);
}

UINT16 WtlsNtoHCtoS(const UINT8* p) { return static_cast<UINT16>((p[0] << 8) | p[1]); }

UINT32 WtlsNtoHCtoL(const UINT8* p) {
  // Each byte is widened to UINT32 before the shift; as a promoted int, a first byte of 0x80 or
  // more shifted by 24 would run into the sign bit.
  return (static_cast<UINT32>(p[0]) << 24) | (static_cast<UINT32>(p[1]) << 16) |
         (static_cast<UINT32>(p[2]) << 8) | p[3];
}

// ---- Key codecs ---------------------------------------------------------------------------
int WtlsEncodeRSAPublicKey(UINT8* pByteStream, const SecRSAPublicKey* pKey) {
  // The error is negative and shares the int with the size, so a caller must test the sign before
  // using the result as a length.
  if (pKey == nullptr || pKey->uExponentSize == 0 || pKey->uModulusSize == 0)
    return WTLS_RESULT_INTERNAL_ERROR;
  UINT8* p = pByteStream;
  // The exponent precedes the modulus, as the decoder expects. A 3-byte exponent and a 128-byte
  // modulus give 2 + 3 + 2 + 128 = 135. No room is passed in, so the caller must measure with a
  // NULL stream first.
  UINT32 n = __WtlsWriteNumber(&p, 2, pKey->pExponent, pKey->uExponentSize);
  n += __WtlsWriteNumber(&p, 2, pKey->pModulus, pKey->uModulusSize);
  return static_cast<int>(n);
}

int WtlsEncodeDHPublicKey(UINT8* pByteStream, const SecDHPublicKey* pKey) {
  if (pKey == nullptr || pKey->uYSize == 0) return WTLS_RESULT_INTERNAL_ERROR;
  UINT8* p = pByteStream;
  return static_cast<int>(__WtlsWriteNumber(&p, 2, pKey->pY, pKey->uYSize));
}

int WtlsEncodeECPublicKey(UINT8* pByteStream, const SecECPublicKey* pKey) {
  // The point is preceded by a single length byte, so more than 255 bytes cannot be expressed.
  if (pKey == nullptr || pKey->uSize == 0 || pKey->uSize > 255) return WTLS_RESULT_INTERNAL_ERROR;
  UINT8* p = pByteStream;
  return static_cast<int>(__WtlsWriteNumber(&p, 1, pKey->pPoint, pKey->uSize));
}

WTLSResult WtlsDecodeRSAPublicKey(SecRSAPublicKey** ppKey, UINT32* pSize, const UINT8* pByteStream,
                                  const tagWTLSConnectionState* pCurrentConnection) {
  *ppKey = nullptr;
  // The key is built in a local record and handed over only when complete, so the caller never
  // sees a partial one.
  SecRSAPublicKey* k = __WtlsNew<SecRSAPublicKey>();
  if (k == nullptr) return WTLS_RESULT_INTERNAL_ERROR;
  WtlsReader r{pByteStream, *pSize, 0};
  WTLSResult res = __WtlsReadNumber(&r, 2, &k->uExponentSize, &k->pExponent);
  if (res == WTLS_RESULT_NO_ERROR) res = __WtlsReadNumber(&r, 2, &k->uModulusSize, &k->pModulus);
  // Without a connection there is no negotiated suite to compare with, and a modulus of any
  // non-zero size passes.
  if (res == WTLS_RESULT_NO_ERROR && pCurrentConnection != nullptr) {
    // The modulus must be a size the table allows for the negotiated suite.
    UINT8 suite = aSession[pCurrentConnection->iSession].securityParam.keyXSuite;
    // The size comes from the encoded bytes, not from the highest set bit: 128 bytes are 1024
    // bits, while the same number with a leading zero byte counts as 1032.
    UINT32 bits = static_cast<UINT32>(k->uModulusSize) * 8;
    bool allowed = false;
    // Suite and bit size must match in the same table row, and exactly; a size between two listed
    // ones is refused. The loop ends at the first match.
    for (int i = 0; i < gKeyXSuitesNum && !allowed; i++)
      allowed =
          gSupportKeyXSuites[i].keyXSuite == suite && gSupportKeyXSuites[i].modulusBits == bits;
    if (!allowed) res = WTLS_RESULT_DECODE_ERROR;
  }
  if (res != WTLS_RESULT_NO_ERROR) {
    // Also releases the numbers that were already read. *pSize keeps the available size on
    // failure.
    WtlsFreeRSAPublicKey(&k);
    return res;
  }
  *pSize = r.used;
  *ppKey = k;
  return WTLS_RESULT_NO_ERROR;
}

WTLSResult WtlsDecodeRSAPrivateKey(SecRSAPrivateKey** ppKey, UINT32* pSize,
                                   const UINT8* pByteStream) {
  *ppKey = nullptr;
  SecRSAPrivateKey* k = __WtlsNew<SecRSAPrivateKey>();
  if (k == nullptr) return WTLS_RESULT_INTERNAL_ERROR;
  WtlsReader r{pByteStream, *pSize, 0};
  // Pairs each size field with its data pointer in the order the numbers arrive. The bytes carry
  // no tags, so changing this order would put numbers into the wrong fields.
  struct Field {
    UINT16* pSize;
    UINT8** pp;
  } fields[] = {{&k->uModulusSize, &k->pModulus},
                {&k->uPublicExponentSize, &k->pPublicExponent},
                {&k->uPrivateExponentSize, &k->pPrivateExponent},
                {&k->uPrime1Size, &k->pPrime1},
                {&k->uPrime2Size, &k->pPrime2},
                {&k->uExponent1Size, &k->pExponent1},
                {&k->uExponent2Size, &k->pExponent2},
                {&k->uCoefficientSize, &k->pCoefficient}};
  WTLSResult res = WTLS_RESULT_NO_ERROR;
  for (Field& f : fields) {
    // Each number needs a 2-byte length and at least one byte, so a key shorter than 8 x 3 = 24
    // bytes fails here.
    res = __WtlsReadNumber(&r, 2, f.pSize, f.pp);
    if (res != WTLS_RESULT_NO_ERROR) break;
  }
  if (res != WTLS_RESULT_NO_ERROR) {
    // Numbers read before the failing one are private key material; this zeroes and frees them,
    // and skips the fields still NULL.
    WtlsFreeRSAPrivateKey(&k);
    return res;
  }
  *pSize = r.used;
  *ppKey = k;
  return WTLS_RESULT_NO_ERROR;
}

// The one-number keys: DH public (2-byte length), DH private, EC public and
// EC private (1-byte length).
template <typename K>
WTLSResult __WtlsDecodeOneNumberKey(K** ppKey, UINT32* pSize, const UINT8* pByteStream,
                                    int lenBytes, UINT16 K::*size, UINT8* K::*data,
                                    void (*pfnFree)(K**)) {
  *ppKey = nullptr;
  // The member pointers size and data choose the fields of K, and pfnFree must be the release
  // function of the same type, since it also cleans up a failed read.
  K* k = __WtlsNew<K>();
  if (k == nullptr) return WTLS_RESULT_INTERNAL_ERROR;
  WtlsReader r{pByteStream, *pSize, 0};
  WTLSResult res = __WtlsReadNumber(&r, lenBytes, &(k->*size), &(k->*data));
  if (res != WTLS_RESULT_NO_ERROR) {
    pfnFree(&k);
    return res;
  }
  *pSize = r.used;
  *ppKey = k;
  return WTLS_RESULT_NO_ERROR;
}

WTLSResult WtlsDecodeDHPublicKey(SecDHPublicKey** ppKey, UINT32* pSize, const UINT8* pByteStream) {
  // The public value has a 2-byte length, matching WtlsEncodeDHPublicKey.
  return __WtlsDecodeOneNumberKey(ppKey, pSize, pByteStream, 2, &SecDHPublicKey::uYSize,
                                  &SecDHPublicKey::pY, WtlsFreeDHPublicKey);
}

WTLSResult WtlsDecodeDHPrivateKey(SecDHPrivateKey** ppKey, UINT32* pSize,
                                  const UINT8* pByteStream) {
  // The private value has a 1-byte length, unlike the public one, so it is at most 255 bytes long.
  return __WtlsDecodeOneNumberKey(ppKey, pSize, pByteStream, 1, &SecDHPrivateKey::uSize,
                                  &SecDHPrivateKey::pX, WtlsFreeDHPrivateKey);
}

WTLSResult WtlsDecodeECPublicKey(SecECPublicKey** ppKey, UINT32* pSize, const UINT8* pByteStream) {
  // Reads the form WtlsEncodeECPublicKey writes: one length byte, then the point.
  return __WtlsDecodeOneNumberKey(ppKey, pSize, pByteStream, 1, &SecECPublicKey::uSize,
                                  &SecECPublicKey::pPoint, WtlsFreeECPublicKey);
}

WTLSResult WtlsDecodeECPrivateKey(SecECPrivateKey** ppKey, UINT32* pSize,
                                  const UINT8* pByteStream) {
  return __WtlsDecodeOneNumberKey(ppKey, pSize, pByteStream, 1, &SecECPrivateKey::uSize,
                                  &SecECPrivateKey::pKey, WtlsFreeECPrivateKey);
}

// ---- Identifiers --------------------------------------------------------------------------
WTLSResult WtlsEncodeIdentifier(UINT8* pByteStream, UINT32* pByteStreamSize,
                                const tagWTLSIdentifier* pId) {
  // Computing the size first also validates the identifier, so the writing below meets no unknown
  // type and no empty name.
  UINT32 size = __WtlsIdentifierSize(pId);
  // When measuring, *pByteStreamSize is not read and need not be set beforehand.
  if (size == 0 || (pByteStream != nullptr && size > *pByteStreamSize))
    return WTLS_RESULT_INTERNAL_ERROR;
  *pByteStreamSize = size;
  if (pByteStream == nullptr) return WTLS_RESULT_NO_ERROR;
  UINT8* p = pByteStream;
  *p++ = pId == nullptr ? static_cast<UINT8>(WTLS_IDTYPE_NULL) : pId->idType;
  // The type byte written above is the whole encoding in this case, and the switch below would
  // dereference pId.
  if (pId == nullptr) return WTLS_RESULT_NO_ERROR;
  switch (pId->idType) {
    case WTLS_IDTYPE_TEXT:
      // A text name of 3 bytes becomes type, two bytes of character set, the length 3 and the
      // name: 7 bytes, as __WtlsIdentifierSize computed.
      WtlsHtoNStoC(p, pId->charSet);
      p += 2;
      __WtlsWriteNumber(&p, 1, pId->pName, pId->nameSize);
      break;
    case WTLS_IDTYPE_BINARY:
    case WTLS_IDTYPE_X509_NAME:
      __WtlsWriteNumber(&p, 1, pId->pName, pId->nameSize);
      break;
    case WTLS_IDTYPE_KEY_HASH_SHA:
      memcpy(p, pId->aKeyHash, WTLS_KEY_HASH_SIZE);
      break;
    // The null type arrives here; it has nothing after its type byte.
    default:
      break;
  }
  return WTLS_RESULT_NO_ERROR;
}

WTLSResult WtlsDecodeIdentifier(tagWTLSIdentifier* pId, UINT32* pIdSize, const UINT8* pByteStream) {
  // Overwrites the record without releasing it, so a pId that still owns a name must be freed
  // before the call.
  memset(pId, 0, sizeof *pId);
  WtlsReader r{pByteStream, *pIdSize, 0};
  UINT8 type = 0;
  if (!r.U8(&type)) return WTLS_RESULT_DECODE_ERROR;
  const UINT8* b = nullptr;
  UINT8 n = 0;
  switch (type) {
    case WTLS_IDTYPE_NULL:
      break;
    case WTLS_IDTYPE_TEXT:
    case WTLS_IDTYPE_BINARY:
    case WTLS_IDTYPE_X509_NAME:
      // The character set is present in text names only; the other two types go straight on to the
      // length byte.
      if (type == WTLS_IDTYPE_TEXT && !r.U16(&pId->charSet)) return WTLS_RESULT_DECODE_ERROR;
      if (!r.U8(&n)) return WTLS_RESULT_DECODE_ERROR;
      // An empty X.509 name is refused as an internal error, the other empty
      // names as malformed.
      if (n == 0)
        return type == WTLS_IDTYPE_X509_NAME ? WTLS_RESULT_INTERNAL_ERROR
                                             : WTLS_RESULT_DECODE_ERROR;
      if (!r.Take(n, &b)) return WTLS_RESULT_DECODE_ERROR;
      // The name is copied, so the identifier stays valid after the received buffer is gone.
      pId->pName = WtlsCopyBytes(b, n);
      if (pId->pName == nullptr) return WTLS_RESULT_INTERNAL_ERROR;
      pId->nameSize = n;
      break;
    case WTLS_IDTYPE_KEY_HASH_SHA:
      if (!r.Take(WTLS_KEY_HASH_SIZE, &b)) return WTLS_RESULT_DECODE_ERROR;
      memcpy(pId->aKeyHash, b, WTLS_KEY_HASH_SIZE);
      break;
    default:
      // The length of an unknown type is not known, so nothing behind it could be located either.
      return WTLS_RESULT_ILLEGAL_PARAMETER;
  }
  // The type is stored last: after a failure idType is still zero and no name block is attached,
  // so nothing has to be released.
  pId->idType = type;
  *pIdSize = r.used;
  return WTLS_RESULT_NO_ERROR;
}

WTLSResult WtlsCompareIdentifier(const tagWTLSIdentifier* pId1, const tagWTLSIdentifier* pId2) {
  // Two NULL pointers do not compare as equal, although the encoder treats NULL as the null
  // identifier.
  if (pId1 == nullptr || pId2 == nullptr || pId1->idType != pId2->idType)
    return WTLS_RESULT_INTERNAL_ERROR;
  bool equal = false;
  switch (pId1->idType) {
    case WTLS_IDTYPE_NULL:
      equal = true;
      break;
    case WTLS_IDTYPE_TEXT:
      // Names in different character sets differ even with identical bytes; leaving the switch
      // here keeps equal false.
      if (pId1->charSet != pId2->charSet) break;
      [[fallthrough]];
    case WTLS_IDTYPE_BINARY:
    case WTLS_IDTYPE_X509_NAME:
      // Sizes are compared first so that memcmp stays inside both names, and empty names, which
      // may have no block, are equal without it.
      equal = pId1->nameSize == pId2->nameSize &&
              (pId1->nameSize == 0 || memcmp(pId1->pName, pId2->pName, pId1->nameSize) == 0);
      break;
    case WTLS_IDTYPE_KEY_HASH_SHA:
      equal = memcmp(pId1->aKeyHash, pId2->aKeyHash, WTLS_KEY_HASH_SIZE) == 0;
      break;
    default:
      break;
  }
  return equal ? WTLS_RESULT_NO_ERROR : WTLS_RESULT_INTERNAL_ERROR;
}

// ---- Certificates -------------------------------------------------------------------------
WTLSResult WtlsEncodeWtlsCertificate(UINT8* pByteStream, UINT32* pByteStreamSize,
                                     const tagWTLSWtlsCertificate* pWtlsCert) {
  if (pWtlsCert == nullptr || pWtlsCert->tbsCert.pPuKey == nullptr)
    return WTLS_RESULT_INTERNAL_ERROR;
  const tagWTLSToBeSignedCertificate& t = pWtlsCert->tbsCert;
  UINT32 issuerSize = __WtlsIdentifierSize(&t.issuer);
  UINT32 subjectSize = __WtlsIdentifierSize(&t.subject);
  int keySize;
  if (t.puKeyType == WTLS_PUBKEY_RSA) {
    // With a NULL stream the key encoders just measure, and give a negative value for a missing or
    // empty key.
    keySize = WtlsEncodeRSAPublicKey(nullptr, t.pPuKey->pRSAKey);
  } else if (t.puKeyType == WTLS_PUBKEY_ECDH || t.puKeyType == WTLS_PUBKEY_ECDSA) {
    keySize = WtlsEncodeECPublicKey(nullptr, t.pPuKey->pECKey);
  } else {
    return WTLS_RESULT_INTERNAL_ERROR;
  }
  // Must come before the sum below, where a negative keySize cast to UINT32 would turn into a huge
  // length.
  if (issuerSize == 0 || subjectSize == 0 || keySize < 0) return WTLS_RESULT_INTERNAL_ERROR;
  UINT32 sigSize = 0;
  // An anonymous certificate ends after its key, without even a signature length.
  if (t.sigAlgo != WTLS_SIGALGO_ANON) {
    if (pWtlsCert->pSig == nullptr) return WTLS_RESULT_INTERNAL_ERROR;
    sigSize = 2u + pWtlsCert->pSig->size;
  }
  // The constants are version and signature algorithm (2), two 4-byte times (8), key type and
  // parameter byte (2). With null issuer and subject, a 135-byte RSA key and a 128-byte signature:
  // 2 + 1 + 8 + 1 + 2 + 135 + 130 = 279.
  UINT32 size = 2 + issuerSize + 8 + subjectSize + 2 + static_cast<UINT32>(keySize) + sigSize;
  if (pByteStream == nullptr) {
    *pByteStreamSize = size;
    return WTLS_RESULT_NO_ERROR;
  }
  // Checked once for the whole certificate before the first byte is written; the writes below rely
  // on it and do no checks of their own.
  if (size > *pByteStreamSize) return WTLS_RESULT_INTERNAL_ERROR;
  UINT8* p = pByteStream;
  *p++ = t.version;
  *p++ = t.sigAlgo;
  // room is exactly the size computed above by the same function the encoder uses, so the call
  // cannot fail and its result is not tested.
  UINT32 room = issuerSize;
  WtlsEncodeIdentifier(p, &room, &t.issuer);
  p += issuerSize;
  WtlsHtoNLtoC(p, t.validNotBefore);
  WtlsHtoNLtoC(p + 4, t.validNotAfter);
  p += 8;
  room = subjectSize;
  WtlsEncodeIdentifier(p, &room, &t.subject);
  p += subjectSize;
  *p++ = t.puKeyType;
  *p++ = t.paramSpec;
  if (t.puKeyType == WTLS_PUBKEY_RSA) {
    WtlsEncodeRSAPublicKey(p, t.pPuKey->pRSAKey);
  } else {
    WtlsEncodeECPublicKey(p, t.pPuKey->pECKey);
  }
  p += keySize;
  if (t.sigAlgo != WTLS_SIGALGO_ANON)
    __WtlsWriteNumber(&p, 2, pWtlsCert->pSig->pData, pWtlsCert->pSig->size);
  *pByteStreamSize = size;
  return WTLS_RESULT_NO_ERROR;
}

namespace {

// Common part of both certificate decoders. On failure it returns with whatever it has allocated
// still attached to pCert, so each caller has to release the fields.
WTLSResult __WtlsDecodeCertificateFields(tagWTLSWtlsCertificate* pCert, UINT32* pSize,
                                         const UINT8* pByteStream,
                                         const tagWTLSConnectionState* pCurrentConnection) {
  // Clears the fields without freeing them, so pCert must not own anything yet. The zeros are what
  // let the callers release a certificate that was only partly decoded.
  memset(pCert, 0, sizeof *pCert);
  tagWTLSToBeSignedCertificate& t = pCert->tbsCert;
  WtlsReader r{pByteStream, *pSize, 0};
  // The || stops at the first failed read and fixes the order: version first, then signature
  // algorithm.
  if (!r.U8(&t.version) || !r.U8(&t.sigAlgo)) return WTLS_RESULT_DECODE_ERROR;
  WTLSResult res = __WtlsDecodeIdentifierFrom(&r, &t.issuer);
  if (res != WTLS_RESULT_NO_ERROR) return res;
  if (!r.U32(&t.validNotBefore) || !r.U32(&t.validNotAfter)) return WTLS_RESULT_DECODE_ERROR;
  res = __WtlsDecodeIdentifierFrom(&r, &t.subject);
  if (res != WTLS_RESULT_NO_ERROR) return res;
  if (!r.U8(&t.puKeyType) || !r.U8(&t.paramSpec)) return WTLS_RESULT_DECODE_ERROR;
  // The key is expected right after this byte, so a certificate carrying explicit parameters in
  // between cannot be read further.
  if (t.paramSpec == WTLS_PARAM_EXPLICIT) return WTLS_RESULT_INTERNAL_ERROR;
  t.pPuKey = __WtlsNew<tagWTLSPublicKey>();
  if (t.pPuKey == nullptr) return WTLS_RESULT_INTERNAL_ERROR;
  // Passed in as the bytes available and returned as the bytes the key used; the key decoders run
  // their own reader, so this one is moved on by hand below.
  UINT32 keySize = r.left;
  if (t.puKeyType == WTLS_PUBKEY_RSA) {
    t.pPuKey->choice = WTLS_PUBKEY_CHOICE_RSA;
    res = WtlsDecodeRSAPublicKey(&t.pPuKey->pRSAKey, &keySize, r.p + r.used, pCurrentConnection);
  } else if (t.puKeyType == WTLS_PUBKEY_ECDH || t.puKeyType == WTLS_PUBKEY_ECDSA) {
    t.pPuKey->choice = WTLS_PUBKEY_CHOICE_EC;
    // The connection is not passed on here; its size check applies to RSA moduli only.
    res = WtlsDecodeECPublicKey(&t.pPuKey->pECKey, &keySize, r.p + r.used);
  } else {
    res = WTLS_RESULT_DECODE_ERROR;
  }
  if (res != WTLS_RESULT_NO_ERROR) return res;
  r.used += keySize;
  r.left -= keySize;
  // The algorithm was read at the start but decides only now whether a signature follows. An
  // algorithm other than these two or anonymous is refused at this point, after the key was
  // decoded.
  if (t.sigAlgo == WTLS_SIGALGO_RSA_SHA || t.sigAlgo == WTLS_SIGALGO_ECDSA_SHA) {
    pCert->pSig = __WtlsNew<WTLSOctet>();
    if (pCert->pSig == nullptr) return WTLS_RESULT_INTERNAL_ERROR;
    res = __WtlsReadNumber(&r, 2, &pCert->pSig->size, &pCert->pSig->pData);
    if (res != WTLS_RESULT_NO_ERROR) return res;
  } else if (t.sigAlgo != WTLS_SIGALGO_ANON) {
    return WTLS_RESULT_DECODE_ERROR;
  }
  *pSize = r.used;
  // Bytes left over are no error: the caller learns from *pSize where the certificate ended and
  // can go on from there.
  return WTLS_RESULT_NO_ERROR;
}

}  // namespace

WTLSResult WtlsDecodeWtlsCertificateII(tagWTLSWtlsCertificate* pCert, UINT32* pSize,
                                       const UINT8* pByteStream) {
  // Passing no connection turns off the RSA modulus check.
  WTLSResult res = __WtlsDecodeCertificateFields(pCert, pSize, pByteStream, nullptr);
  if (res != WTLS_RESULT_NO_ERROR) {
    // The record itself belongs to the caller, so just its contents are released; the pointers are
    // cleared and a later release does no harm.
    WtlsFreeTBSCertificate(&pCert->tbsCert);
    WtlsFreeOctet(&pCert->pSig);
  }
  return res;
}

WTLSResult WtlsDecodeWtlsCertificate(tagWTLSWtlsCertificate** ppCert, UINT32* pSize,
                                     const UINT8* pByteStream,
                                     const tagWTLSConnectionState* pCurrentConnection) {
  *ppCert = __WtlsNew<tagWTLSWtlsCertificate>();
  if (*ppCert == nullptr) return WTLS_RESULT_INTERNAL_ERROR;
  WTLSResult res = __WtlsDecodeCertificateFields(*ppCert, pSize, pByteStream, pCurrentConnection);
  // Frees the contents and the record, and sets *ppCert back to NULL.
  if (res != WTLS_RESULT_NO_ERROR) WtlsFreeWtlsCertificate(ppCert);
  return res;
}

// ---- Release functions --------------------------------------------------------------------
void WtlsFreeRSAPublicKey(SecRSAPublicKey** ppKey) { SecCrFreeRSAPublicKey(ppKey); }
void WtlsFreeDHPublicKey(SecDHPublicKey** ppKey) { SecCrFreeDHPublicKey(ppKey); }
void WtlsFreeECPublicKey(SecECPublicKey** ppKey) { SecCrFreeECPublicKey(ppKey); }

void WtlsFreeRSAPrivateKey(SecRSAPrivateKey** ppKey) {
  if (ppKey == nullptr || *ppKey == nullptr) return;
  SecRSAPrivateKey* k = *ppKey;
  // The numbers are zeroed here, as the crypto service releases them as they
  // stand.
  __WtlsZeroFree(&k->pModulus, k->uModulusSize);
  // Each call zeroes, frees and clears one number using its stored size, so the size fields must
  // match the blocks exactly.
  __WtlsZeroFree(&k->pPublicExponent, k->uPublicExponentSize);
  __WtlsZeroFree(&k->pPrivateExponent, k->uPrivateExponentSize);
  __WtlsZeroFree(&k->pPrime1, k->uPrime1Size);
  __WtlsZeroFree(&k->pPrime2, k->uPrime2Size);
  __WtlsZeroFree(&k->pExponent1, k->uExponent1Size);
  __WtlsZeroFree(&k->pExponent2, k->uExponent2Size);
  __WtlsZeroFree(&k->pCoefficient, k->uCoefficientSize);
  // Has to come last, because the numbers are reached through the record this call releases.
  SecCrFreeRSAPrivateKey(ppKey);
}

void WtlsFreeDHPrivateKey(SecDHPrivateKey** ppKey) {
  if (ppKey == nullptr || *ppKey == nullptr) return;
  // The private number is zeroed and freed while the record and its size are still there.
  __WtlsZeroFree(&(*ppKey)->pX, (*ppKey)->uSize);
  SecCrFreeDHPrivateKey(ppKey);
}

void WtlsFreeECPrivateKey(SecECPrivateKey** ppKey) {
  if (ppKey == nullptr || *ppKey == nullptr) return;
  __WtlsZeroFree(&(*ppKey)->pKey, (*ppKey)->uSize);
  SecCrFreeECPrivateKey(ppKey);
}

void WtlsFreeDHParameters(SecDHParameters** ppParams) {
  if (ppParams == nullptr || *ppParams == nullptr) return;
  SecDHParameters* p = *ppParams;
  // The numbers are only overwritten here, not freed, and this must happen before the crypto
  // service takes the parameter set back.
  if (p->pP != nullptr) OPENSSL_cleanse(p->pP, p->uPSize);
  if (p->pG != nullptr) OPENSSL_cleanse(p->pG, p->uGSize);
  SecCrFreeDHParameters(p, TRUE);
  *ppParams = nullptr;
}

void WtlsFreeECParameters(SecECParameters** ppParams) {
  if (ppParams == nullptr || *ppParams == nullptr) return;
  SecCrFreeECParameters(*ppParams, TRUE);
  *ppParams = nullptr;
}

void WtlsFreePublicKey(tagWTLSPublicKey** ppKey) {
  if (ppKey == nullptr || *ppKey == nullptr) return;
  // choice is not consulted: all three pointers are released, which works because unused ones are
  // NULL in a record created zero-filled.
  WtlsFreeRSAPublicKey(&(*ppKey)->pRSAKey);
  WtlsFreeDHPublicKey(&(*ppKey)->pDHKey);
  WtlsFreeECPublicKey(&(*ppKey)->pECKey);
  WtlsFree(ppKey);
}

void WtlsFreeIdentifier(tagWTLSIdentifier* pId, BOOL fPossible) {
  if (pId == nullptr) return;
  __WtlsZeroFree(&pId->pName, pId->nameSize);
  // Leaves an empty name, so releasing the same identifier twice does nothing the second time.
  pId->nameSize = 0;
  // fPossible must be TRUE only for an identifier that is a heap block of its own. One embedded in
  // another record, like issuer and subject, needs FALSE.
  if (fPossible) {
    // Clears just the local copy of the pointer, so the caller must not use its own afterwards.
    WtlsFree(&pId);
  }
}

void WtlsFreeKeyExchangeIds(tagWTLSKeyExchangeId** ppKeyXId) {
  if (ppKeyXId == nullptr) return;
  while (*ppKeyXId != nullptr) {
    // The link is saved first, because releasing the entry zeroes it. The head pointer moves along
    // the list and ends as NULL.
    tagWTLSKeyExchangeId* next = (*ppKeyXId)->pNext;
    WtlsFreeIdentifier(&(*ppKeyXId)->identifier, FALSE);
    WtlsFree(ppKeyXId);
    *ppKeyXId = next;
  }
}

void WtlsFreeOctet(WTLSOctet** ppOctet) {
  if (ppOctet == nullptr || *ppOctet == nullptr) return;
  // The data goes first, since its size is stored in the record that is zeroed next.
  __WtlsZeroFree(&(*ppOctet)->pData, (*ppOctet)->size);
  WtlsFree(ppOctet);
}

void WtlsFreeTBSCertificate(tagWTLSToBeSignedCertificate* pTbs) {
  if (pTbs == nullptr) return;
  // Issuer and subject are embedded in the certificate, so only their names are freed. pTbs itself
  // is part of a larger record and is not freed either.
  WtlsFreeIdentifier(&pTbs->issuer, FALSE);
  WtlsFreeIdentifier(&pTbs->subject, FALSE);
  WtlsFreePublicKey(&pTbs->pPuKey);
}

void WtlsFreeWtlsCertificate(tagWTLSWtlsCertificate** ppCert) {
  if (ppCert == nullptr || *ppCert == nullptr) return;
  // Contents before container: the signed part and the signature are reached through the record
  // freed last.
  WtlsFreeTBSCertificate(&(*ppCert)->tbsCert);
  WtlsFreeOctet(&(*ppCert)->pSig);
  WtlsFree(ppCert);
}

void WtlsFreeCertificates(tagWTLSCertificate** ppCert) {
  if (ppCert == nullptr) return;
  while (*ppCert != nullptr) {
    // Same walk as in WtlsFreeKeyExchangeIds. It runs to the end of the chain, so everything
    // linked behind *ppCert is released too.
    tagWTLSCertificate* next = (*ppCert)->pNext;
    WtlsFreeWtlsCertificate(&(*ppCert)->pWtlsCert);
    CmFreeCertificate((*ppCert)->pCmCert, 1);
    WtlsFree(ppCert);
    *ppCert = next;
  }
}

void WtlsFreeKeyInfo(tagWTLSKeyInfo** ppKeyInfo) {
  if (ppKeyInfo == nullptr || *ppKeyInfo == nullptr) return;
  tagWTLSKeyInfo* k = *ppKeyInfo;
  WtlsFreePublicKey(&k->pSelfPuKey);
  // The own certificate leads the trust certificates, which lead the roots,
  // when they are present: one walk releases each list once.
  if (k->pSelfCert != nullptr) {
    // The chain also covers the trust and root certificates linked behind; releasing those fields
    // separately would free the same entries twice.
    WtlsFreeCertificates(&k->pSelfCert);
  } else if (k->pTrustCert != nullptr) {
    WtlsFreeCertificates(&k->pTrustCert);
  } else {
    WtlsFreeCertificates(&k->pRootCert);
  }
  WtlsFreeRSAPrivateKey(&k->pRSAPrKey);
  WtlsFreeECPrivateKey(&k->pECPrKey);
  WtlsFree(&k->pPrKeyAuthId);
  // The walk above cleared only the pointer it started from; the other list fields may still hold
  // old addresses, which disappear as the record is zeroed here.
  WtlsFree(ppKeyInfo);
}
