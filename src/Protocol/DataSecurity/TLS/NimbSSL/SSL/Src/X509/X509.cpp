// X.509 certificate decoding. Each structure is read inside the content of
// the structure around it, so a length that claims more than its container
// holds is a decode error, never a read past the input.
#include "X509.h"

#include "MemMgr.h"

namespace {

// Keeps an internal failure of the ASN.1 layer apart from bad input: every other ASN.1 error
// becomes a decode error.
X509Result __X509FromAsn1(ASN1Result r) {
  if (r == ASN1_RESULT_NO_ERROR) return X509_RESULT_NO_ERROR;
  return r == ASN1_RESULT_INTERNAL_ERROR ? X509_RESULT_INTERNAL_ERROR : X509_RESULT_DECODE_ERROR;
}

// The zero fill matters: the free functions run on half-built structures and rely on children not
// yet decoded being null.
template <typename T>
T* __X509New() {
  return static_cast<T*>(MemCalloc(1, sizeof(T)));
}

// Decodes one object whose identifier octet must be tag.
X509Result __X509Take(ASN1Object** ppObj, UINT32* pConsumed, const UINT8* bytes, UINT32 len,
                      UINT8 tag, BOOL bCopy) {
  // The object is decoded first and its tag compared afterwards, so on a mismatch the finished
  // object has to be freed again. The caller then sees an empty pointer and zero bytes consumed.
  X509Result r = __X509FromAsn1(ASN1DecodeObject(ppObj, pConsumed, bytes, len, bCopy));
  if (r == X509_RESULT_NO_ERROR && (*ppObj)->nTag != tag) {
    ASN1FreeObject(ppObj);
    *pConsumed = 0;
    r = X509_RESULT_DECODE_ERROR;
  }
  return r;
}

// Reads the header of a constructed object and gives its content.
X509Result __X509Enter(const UINT8** ppContent, UINT32* pContentLen, UINT32* pConsumed,
                       const UINT8* bytes, UINT32 len, UINT8 tag) {
  // Decoded without copying, so the content pointer refers to the input bytes and stays valid
  // after the temporary object is freed. Callers bound their next reads by the content length and
  // advance by pConsumed, which also counts the header.
  ASN1Object* obj = nullptr;
  X509Result r = __X509Take(&obj, pConsumed, bytes, len, tag, FALSE);
  if (r != X509_RESULT_NO_ERROR) return r;
  *ppContent = obj->pValue;
  *pContentLen = obj->uLen;
  ASN1FreeObject(&obj);
  return X509_RESULT_NO_ERROR;
}

// Reads the header of a SEQUENCE and gives its content, then makes the
// structure it decodes into unless the caller passed one.
template <typename T>
X509Result __X509EnterNew(T** ppOut, const UINT8** ppContent, UINT32* pContentLen,
                          UINT32* pConsumed, const UINT8* bytes, UINT32 len) {
  // The header is checked before anything is allocated, so input that is not a SEQUENCE leaves
  // *ppOut as the caller passed it.
  X509Result r = __X509Enter(ppContent, pContentLen, pConsumed, bytes, len, ASN1_SEQUENCE);
  if (r != X509_RESULT_NO_ERROR) return r;
  if (*ppOut == nullptr && (*ppOut = __X509New<T>()) == nullptr) return X509_RESULT_INTERNAL_ERROR;
  return X509_RESULT_NO_ERROR;
}

// Decodes an object identifier (copied). One that is not in the table
// leaves *ppOid empty but is still stepped over.
X509Result __X509TakeOid(ASN1ObjectIdentifier** ppOid, UINT32* pConsumed, const UINT8* bytes,
                         UINT32 len) {
  X509Result r = __X509FromAsn1(ASN1DecodeObjectIdentifier(ppOid, pConsumed, bytes, len, TRUE));
  // Success with an empty result means the identifier is well formed but unknown. Its header is
  // read again as a plain object to learn how many bytes to skip; otherwise the caller could not
  // find the field that follows.
  if (r == X509_RESULT_NO_ERROR && *ppOid == nullptr) {
    const UINT8* content = nullptr;
    UINT32 contentLen = 0;
    r = __X509Enter(&content, &contentLen, pConsumed, bytes, len, ASN1_OBJECT_ID);
  }
  return r;
}

}  // namespace

// Absence is a success with zero bytes consumed, so the caller goes on with the serial number at
// the same position. When present, the field wraps an INTEGER: A0 03 02 01 02 gives an object
// holding 2 and consumes 5 bytes.
X509Result X509DecodeVersion(ASN1Object** ppVersion, UINT32* pConsumed, const UINT8* bytes,
                             UINT32 len) {
  *pConsumed = 0;
  // The version is the explicit [0] field; without it there is none.
  if (len == 0 || bytes == nullptr || (bytes[0] & ASN1_TAG_CLASS) != 0x80 ||
      (bytes[0] & ASN1_TAG_VALUE) != 0)
    return X509_RESULT_NO_ERROR;
  ASN1Object* tagged = nullptr;
  UINT32 taggedLen = 0;
  X509Result r = __X509FromAsn1(ASN1DecodeObject(&tagged, &taggedLen, bytes, len, FALSE));
  if (r != X509_RESULT_NO_ERROR) return r;
  UINT32 intLen = 0;
  // The inner INTEGER is copied because it outlives the wrapper, which is freed on the next step
  // whether or not this decode succeeded.
  r = __X509Take(ppVersion, &intLen, tagged->pValue, tagged->uLen, ASN1_INTEGER, TRUE);
  ASN1FreeObject(&tagged);
  // The caller must step over the whole wrapper, so the outer length is reported and not that of
  // the inner INTEGER.
  if (r == X509_RESULT_NO_ERROR) *pConsumed = taggedLen;
  return r;
}

// Reads a SEQUENCE of an object identifier and optional parameters. On a failure inside the
// SEQUENCE the structure is freed and *ppAlgo cleared, even if the caller had supplied it.
X509Result X509DecodeAlgorithmIdentifier(X509AlgorithmIdentifier** ppAlgo, UINT32* pConsumed,
                                         const UINT8* bytes, UINT32 len) {
  *pConsumed = 0;
  const UINT8* content = nullptr;
  UINT32 contentLen = 0;
  UINT32 consumed = 0;
  X509Result r = __X509EnterNew(ppAlgo, &content, &contentLen, &consumed, bytes, len);
  if (r != X509_RESULT_NO_ERROR) return r;
  UINT32 used = 0;
  r = __X509TakeOid(&(*ppAlgo)->pAlgorithm, &used, content, contentLen);
  // Parameters are decoded only if bytes remain after the identifier; otherwise pParameters stays
  // null. They are accepted with whatever tag they carry, since their form depends on the
  // algorithm.
  if (r == X509_RESULT_NO_ERROR && used < contentLen) {
    UINT32 paramLen = 0;
    r = __X509FromAsn1(ASN1DecodeObject(&(*ppAlgo)->pParameters, &paramLen, content + used,
                                        contentLen - used, TRUE));
  }
  if (r != X509_RESULT_NO_ERROR) {
    X509FreeAlgorithmIdentifier(ppAlgo);
    return r;
  }
  *pConsumed = consumed;
  return X509_RESULT_NO_ERROR;
}

// Reads a Name, a SEQUENCE of SETs that each hold type and value pairs, into a fixed table of 16
// entries. An empty SEQUENCE is accepted and gives zero entries.
X509Result X509DecodeNames(X509Names** ppNames, UINT32* pConsumed, const UINT8* bytes, UINT32 len) {
  *pConsumed = 0;
  if (*ppNames == nullptr && (*ppNames = __X509New<X509Names>()) == nullptr)
    return X509_RESULT_INTERNAL_ERROR;
  X509Names* names = *ppNames;
  names->uMemNum = X509_DEFAULT_NAMES_NUM;
  names->uUsedNum = 0;
  // The table is allocated at full size and zeroed, because X509FreeNames walks all uMemNum slots
  // and not just the used ones.
  names->ppNameEntrys =
      static_cast<X509NameEntry**>(MemCalloc(X509_DEFAULT_NAMES_NUM, sizeof(X509NameEntry*)));
  if (names->ppNameEntrys == nullptr) {
    names->uMemNum = 0;
    X509FreeNames(ppNames);
    return X509_RESULT_INTERNAL_ERROR;
  }
  const UINT8* content = nullptr;
  UINT32 contentLen = 0;
  UINT32 consumed = 0;
  X509Result r = __X509Enter(&content, &contentLen, &consumed, bytes, len, ASN1_SEQUENCE);
  UINT32 pos = 0;
  while (r == X509_RESULT_NO_ERROR && pos < contentLen) {
    // One RelativeDistinguishedName: its first attribute is kept.
    const UINT8* rdn = nullptr;
    UINT32 rdnLen = 0;
    UINT32 rdnUsed = 0;
    // Each SET is bounded by what is left of the Name, and the pair inside it by the SET, so an
    // inner length cannot reach into the next SET.
    r = __X509Enter(&rdn, &rdnLen, &rdnUsed, content + pos, contentLen - pos, ASN1_SET);
    if (r != X509_RESULT_NO_ERROR) break;
    const UINT8* atv = nullptr;
    UINT32 atvLen = 0;
    UINT32 atvUsed = 0;
    r = __X509Enter(&atv, &atvLen, &atvUsed, rdn, rdnLen, ASN1_SEQUENCE);
    if (r != X509_RESULT_NO_ERROR) break;
    // The table does not grow: a seventeenth entry fails the whole name as unsupported instead of
    // being dropped.
    if (names->uUsedNum == names->uMemNum) {
      r = X509_RESULT_UNSUPPORTED_CERT;
      break;
    }
    X509NameEntry* entry = __X509New<X509NameEntry>();
    if (entry == nullptr) {
      r = X509_RESULT_INTERNAL_ERROR;
      break;
    }
    // The entry is put in the table before its fields are decoded, so that if one of them fails,
    // X509FreeNames finds and frees it with the rest.
    names->ppNameEntrys[names->uUsedNum++] = entry;
    UINT32 typeLen = 0;
    r = __X509TakeOid(&entry->pType, &typeLen, atv, atvLen);
    if (r != X509_RESULT_NO_ERROR) break;
    UINT32 valueLen = 0;
    // The value may have whatever tag it likes, as names use several string types; the tag stays
    // in the object for whoever reads it.
    r = __X509FromAsn1(
        ASN1DecodeObject(&entry->u, &valueLen, atv + typeLen, atvLen - typeLen, TRUE));
    // Moves on by the size of the whole SET rather than of the pair, which is how further pairs in
    // the same SET are skipped.
    pos += rdnUsed;
  }
  if (r != X509_RESULT_NO_ERROR) {
    X509FreeNames(ppNames);
    return r;
  }
  *pConsumed = consumed;
  return X509_RESULT_NO_ERROR;
}

// The tag is checked after decoding because two are allowed, which __X509Take cannot express. The
// time text itself is only copied here, not parsed or compared with the clock.
X509Result X509DecodeTime(X509Time** ppTime, UINT32* pConsumed, const UINT8* bytes, UINT32 len) {
  *pConsumed = 0;
  ASN1Object* obj = nullptr;
  UINT32 consumed = 0;
  X509Result r = __X509FromAsn1(ASN1DecodeObject(&obj, &consumed, bytes, len, TRUE));
  if (r != X509_RESULT_NO_ERROR) return r;
  if (obj->nTag != ASN1_UTC_TIME && obj->nTag != ASN1_GENERALIZED_TIME) {
    ASN1FreeObject(&obj);
    return X509_RESULT_DECODE_ERROR;
  }
  // From here the new object belongs to the X509Time, which X509FreeTime releases; until then each
  // failure path has to free it itself. The stored type is the bare tag number, 23 or 24.
  if (*ppTime == nullptr && (*ppTime = __X509New<X509Time>()) == nullptr) {
    ASN1FreeObject(&obj);
    return X509_RESULT_INTERNAL_ERROR;
  }
  (*ppTime)->type = obj->nTag & ASN1_TAG_VALUE;
  (*ppTime)->u = obj;
  *pConsumed = consumed;
  return X509_RESULT_NO_ERROR;
}

// Reads the two times one after the other, the second starting where the first ended. Their order
// is not compared.
X509Result X509DecodeValidity(X509Validity** ppValidity, UINT32* pConsumed, const UINT8* bytes,
                              UINT32 len) {
  *pConsumed = 0;
  const UINT8* content = nullptr;
  UINT32 contentLen = 0;
  UINT32 consumed = 0;
  X509Result r = __X509EnterNew(ppValidity, &content, &contentLen, &consumed, bytes, len);
  if (r != X509_RESULT_NO_ERROR) return r;
  UINT32 used = 0;
  // If the first time fails, the second is not tried; X509FreeValidity copes with either one still
  // being null.
  r = X509DecodeTime(&(*ppValidity)->pNotBefore, &used, content, contentLen);
  UINT32 afterLen = 0;
  if (r == X509_RESULT_NO_ERROR)
    r = X509DecodeTime(&(*ppValidity)->pNotAfter, &afterLen, content + used, contentLen - used);
  if (r != X509_RESULT_NO_ERROR) {
    X509FreeValidity(ppValidity);
    return r;
  }
  *pConsumed = consumed;
  return X509_RESULT_NO_ERROR;
}

// The key is kept as the raw BIT STRING object and is not interpreted, so a reader has to look at
// pAlgoId to know what it contains.
X509Result X509DecodePublicKeyInfo(X509SubjectPublicKeyInfo** ppInfo, UINT32* pConsumed,
                                   const UINT8* bytes, UINT32 len) {
  *pConsumed = 0;
  const UINT8* content = nullptr;
  UINT32 contentLen = 0;
  UINT32 consumed = 0;
  X509Result r = __X509EnterNew(ppInfo, &content, &contentLen, &consumed, bytes, len);
  if (r != X509_RESULT_NO_ERROR) return r;
  UINT32 used = 0;
  r = X509DecodeAlgorithmIdentifier(&(*ppInfo)->pAlgoId, &used, content, contentLen);
  UINT32 keyLen = 0;
  if (r == X509_RESULT_NO_ERROR)
    r = __X509Take(&(*ppInfo)->pPuKey, &keyLen, content + used, contentLen - used, ASN1_BIT_STRING,
                   TRUE);
  if (r != X509_RESULT_NO_ERROR) {
    X509FreeSubjectPublicKeyInfo(ppInfo);
    return r;
  }
  *pConsumed = consumed;
  return X509_RESULT_NO_ERROR;
}

// Walks the fields in their fixed order. pos is the start of the current field and used the size
// of the one just read, so each step first adds used and then decodes from there with the length
// that remains.
X509Result X509DecodeTBSCert(X509TBSCertificate** ppTbs, UINT32* pConsumed, const UINT8* bytes,
                             UINT32 len) {
  *pConsumed = 0;
  const UINT8* content = nullptr;
  UINT32 contentLen = 0;
  UINT32 consumed = 0;
  X509Result r = __X509Enter(&content, &contentLen, &consumed, bytes, len, ASN1_SEQUENCE);
  if (r != X509_RESULT_NO_ERROR) return r;
  // The signed bytes are kept as a 16-bit length.
  if (consumed > 0xFFFF) return X509_RESULT_UNSUPPORTED_CERT;
  if (*ppTbs == nullptr && (*ppTbs = __X509New<X509TBSCertificate>()) == nullptr)
    return X509_RESULT_INTERNAL_ERROR;
  X509TBSCertificate* tbs = *ppTbs;
  // The pointer stays inside the caller's input and is not copied, since a signature covers the
  // exact encoding. X509FreeTBSCert therefore leaves it alone.
  tbs->pBytes = bytes;
  tbs->uBytesLen = static_cast<UINT16>(consumed);
  UINT32 pos = 0;
  UINT32 used = 0;
  // When the version is absent, used comes back as 0 and the serial number is read from the very
  // start of the content.
  r = X509DecodeVersion(&tbs->pVersion, &used, content, contentLen);
  if (r == X509_RESULT_NO_ERROR) {
    pos += used;
    r = __X509Take(&tbs->pSerialNum, &used, content + pos, contentLen - pos, ASN1_INTEGER, TRUE);
  }
  if (r == X509_RESULT_NO_ERROR) {
    pos += used;
    r = X509DecodeAlgorithmIdentifier(&tbs->pAlgoId, &used, content + pos, contentLen - pos);
  }
  if (r == X509_RESULT_NO_ERROR) {
    pos += used;
    r = X509DecodeNames(&tbs->pIssuerName, &used, content + pos, contentLen - pos);
  }
  if (r == X509_RESULT_NO_ERROR) {
    pos += used;
    r = X509DecodeValidity(&tbs->pValidity, &used, content + pos, contentLen - pos);
  }
  if (r == X509_RESULT_NO_ERROR) {
    pos += used;
    r = X509DecodeNames(&tbs->pSubjectName, &used, content + pos, contentLen - pos);
  }
  if (r == X509_RESULT_NO_ERROR) {
    pos += used;
    r = X509DecodePublicKeyInfo(&tbs->pSubjectPuKeyInfo, &used, content + pos, contentLen - pos);
  }
  // Bytes left after the public key are not treated as an error, because that is where the
  // optional identifiers and extensions lie.
  if (r != X509_RESULT_NO_ERROR) {
    X509FreeTBSCert(ppTbs);
    return r;
  }
  *pConsumed = consumed;
  return X509_RESULT_NO_ERROR;
}

// Decodes the three parts of a certificate in order. Only the structure is examined: neither the
// signature nor the validity period is checked here.
X509Result X509DecodeCert(X509Cert** ppCert, const UINT8* bytes, UINT32 len) {
  if (ppCert == nullptr) return X509_RESULT_INTERNAL_ERROR;
  const UINT8* content = nullptr;
  UINT32 contentLen = 0;
  UINT32 consumed = 0;
  X509Result r = __X509Enter(&content, &contentLen, &consumed, bytes, len, ASN1_SEQUENCE);
  if (r != X509_RESULT_NO_ERROR) return r;
  // The outer SEQUENCE must fill the input exactly: a 500-byte certificate handed over with len
  // 512 is refused.
  if (consumed != len) return X509_RESULT_DECODE_ERROR;
  if (*ppCert == nullptr && (*ppCert = __X509New<X509Cert>()) == nullptr)
    return X509_RESULT_INTERNAL_ERROR;
  X509Cert* cert = *ppCert;
  UINT32 pos = 0;
  UINT32 used = 0;
  // On failure the part has already freed itself and cleared its pointer, so the X509FreeCert
  // below does not free it twice.
  r = X509DecodeTBSCert(&cert->pTbsCert, &used, content, contentLen);
  if (r == X509_RESULT_NO_ERROR) {
    pos += used;
    r = X509DecodeAlgorithmIdentifier(&cert->pSignatureAlgorithm, &used, content + pos,
                                      contentLen - pos);
  }
  if (r == X509_RESULT_NO_ERROR) {
    pos += used;
    // pos is not advanced after this last part, so the end of the signature is pos + used.
    r = __X509Take(&cert->pSignatureValue, &used, content + pos, contentLen - pos, ASN1_BIT_STRING,
                   TRUE);
  }
  // The signature ends the certificate.
  if (r == X509_RESULT_NO_ERROR && pos + used != contentLen) r = X509_RESULT_DECODE_ERROR;
  // Frees the certificate even if the caller supplied the structure, and leaves *ppCert null.
  if (r != X509_RESULT_NO_ERROR) {
    X509FreeCert(ppCert);
    return r;
  }
  return X509_RESULT_NO_ERROR;
}

// Either child may be null here, from an unknown identifier or absent parameters, so this relies
// on the ASN.1 frees accepting an empty pointer.
void X509FreeAlgorithmIdentifier(X509AlgorithmIdentifier** ppAlgo) {
  if (ppAlgo == nullptr || *ppAlgo == nullptr) return;
  ASN1FreeObjectIdentifier(&(*ppAlgo)->pAlgorithm);
  ASN1FreeObject(&(*ppAlgo)->pParameters);
  MemFree(*ppAlgo);
  *ppAlgo = nullptr;
}

void X509FreeNameEntry(X509NameEntry** ppEntry) {
  if (ppEntry == nullptr || *ppEntry == nullptr) return;
  ASN1FreeObjectIdentifier(&(*ppEntry)->pType);
  ASN1FreeObject(&(*ppEntry)->u);
  MemFree(*ppEntry);
  *ppEntry = nullptr;
}

void X509FreeNames(X509Names** ppNames) {
  if (ppNames == nullptr || *ppNames == nullptr) return;
  X509Names* names = *ppNames;
  if (names->ppNameEntrys != nullptr) {
    // Unused slots are null and X509FreeNameEntry returns at once for them, so a table that was
    // filled only in part is freed the same way as a full one.
    for (UINT16 i = 0; i < names->uMemNum; i++) X509FreeNameEntry(&names->ppNameEntrys[i]);
    MemFree(names->ppNameEntrys);
  }
  MemFree(names);
  *ppNames = nullptr;
}

void X509FreeTime(X509Time** ppTime) {
  if (ppTime == nullptr || *ppTime == nullptr) return;
  ASN1FreeObject(&(*ppTime)->u);
  MemFree(*ppTime);
  *ppTime = nullptr;
}

void X509FreeValidity(X509Validity** ppValidity) {
  if (ppValidity == nullptr || *ppValidity == nullptr) return;
  X509FreeTime(&(*ppValidity)->pNotBefore);
  X509FreeTime(&(*ppValidity)->pNotAfter);
  MemFree(*ppValidity);
  *ppValidity = nullptr;
}

void X509FreeSubjectPublicKeyInfo(X509SubjectPublicKeyInfo** ppInfo) {
  if (ppInfo == nullptr || *ppInfo == nullptr) return;
  X509FreeAlgorithmIdentifier(&(*ppInfo)->pAlgoId);
  ASN1FreeObject(&(*ppInfo)->pPuKey);
  MemFree(*ppInfo);
  *ppInfo = nullptr;
}

void X509FreeExtension(ASN1Object** ppExtension) { ASN1FreeObject(ppExtension); }

// Also the cleanup for a decode that stopped midway: fields after the failing one are still null
// from the zeroed allocation. pBytes is not freed because it belongs to the input.
void X509FreeTBSCert(X509TBSCertificate** ppTbs) {
  if (ppTbs == nullptr || *ppTbs == nullptr) return;
  X509TBSCertificate* tbs = *ppTbs;
  ASN1FreeObject(&tbs->pVersion);
  ASN1FreeObject(&tbs->pSerialNum);
  X509FreeAlgorithmIdentifier(&tbs->pAlgoId);
  X509FreeNames(&tbs->pIssuerName);
  X509FreeValidity(&tbs->pValidity);
  X509FreeNames(&tbs->pSubjectName);
  X509FreeSubjectPublicKeyInfo(&tbs->pSubjectPuKeyInfo);
  // The decoder leaves these last three null; they are released here so that the structure owns
  // whatever is stored in them.
  ASN1FreeObject(&tbs->pIssuerID);
  ASN1FreeObject(&tbs->pSubjectID);
  X509FreeExtension(&tbs->pExtensions);
  MemFree(tbs);
  *ppTbs = nullptr;
}

void X509FreeCert(X509Cert** ppCert) {
  if (ppCert == nullptr || *ppCert == nullptr) return;
  X509FreeTBSCert(&(*ppCert)->pTbsCert);
  X509FreeAlgorithmIdentifier(&(*ppCert)->pSignatureAlgorithm);
  ASN1FreeObject(&(*ppCert)->pSignatureValue);
  MemFree(*ppCert);
  *ppCert = nullptr;
}
