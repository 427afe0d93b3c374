// Decoding of single DER objects and object identifiers. Every read stays
// inside the len bytes the caller gives.
#include <cstring>

#include "Asn1Internal.h"
#include "MemMgr.h"

// Reads one DER tag, length and content into an ASN1Object, and builds object identifiers on top
// of that by matching their bytes against a fixed table. The identifier decoder first decodes a
// plain object, searches the table with its content, and then moves that content into the
// identifier. A content pointer either borrows from the caller's input, which must then outlive
// the record, or is a heap copy; bOwnValue tells the free functions which. The consumed count lets
// a caller step to the next object and stays 0 on failure.
ASN1Result ASN1DecodeObject(ASN1Object** ppObj, UINT32* pConsumed, const UINT8* bytes, UINT32 len,
                            BOOL bCopy) {
  if (ppObj == nullptr || pConsumed == nullptr) return ASN1_RESULT_INTERNAL_ERROR;
  *pConsumed = 0;
  if (*ppObj == nullptr) {
    *ppObj = static_cast<ASN1Object*>(MemCalloc(1, sizeof(ASN1Object)));
    if (*ppObj == nullptr) return ASN1_RESULT_INTERNAL_ERROR;
  }
  ASN1Object* obj = *ppObj;
  // Cleared before any check can fail, since the error path frees the object and would otherwise
  // act on a stale pointer.
  obj->pValue = nullptr;
  obj->bOwnValue = FALSE;
  ASN1Result result = ASN1_RESULT_NO_ERROR;
  UINT32 header = 2;
  UINT32 content = 0;
  if (bytes == nullptr || len < 2) {
    result = ASN1_RESULT_DECODE_ERROR;
  } else if ((bytes[0] & ASN1_TAG_VALUE) == ASN1_TAG_VALUE) {
    // Tag numbers of the multi-byte form are not handled.
    result = ASN1_RESULT_INTERNAL_ERROR;
  } else if (bytes[1] < 0x80) {
    content = bytes[1];
  } else {
    UINT32 n = bytes[1] & 0x7F;
    header = 2 + n;
    // n == 0 is the indefinite form, which DER does not allow.
    if (n == 0 || header > len) {
      result = ASN1_RESULT_DECODE_ERROR;
    } else {
      // Content lengths are 16-bit: a longer one is refused rather than
      // cut to its low bytes.
      for (UINT32 i = 0; i < n; i++) {
        // Only the last two length bytes count, and those before them must be zero: 30 82 01 2C
        // gives header 4 and content 0x012C = 300, while a length of 83 01 00 00 is refused.
        if (i + 2 < n && bytes[2 + i] != 0) result = ASN1_RESULT_DECODE_ERROR;
        if (i + 2 >= n) content = (content << 8) | bytes[2 + i];
      }
    }
  }
  // header is at most len on this path, so the subtraction cannot wrap.
  if (result == ASN1_RESULT_NO_ERROR && content > len - header) result = ASN1_RESULT_DECODE_ERROR;
  if (result == ASN1_RESULT_NO_ERROR) {
    obj->nTag = bytes[0];
    obj->uLen = static_cast<UINT16>(content);
    if (bCopy) {
      obj->pValue = static_cast<UINT8*>(MemAlloc(content + 1));
      if (obj->pValue == nullptr) {
        result = ASN1_RESULT_INTERNAL_ERROR;
      } else {
        memcpy(obj->pValue, bytes + header, content);
        obj->pValue[content] = 0;
        obj->bOwnValue = TRUE;
      }
    } else {
      obj->pValue = const_cast<UINT8*>(bytes + header);
    }
  }
  if (result != ASN1_RESULT_NO_ERROR) {
    ASN1FreeObject(ppObj);
    return result;
  }
  *pConsumed = header + content;
  return ASN1_RESULT_NO_ERROR;
}

BOOL ASN1SearchObjectIdentifer(ASN1ObjectIdentifier* pOid) {
  if (pOid == nullptr) return FALSE;
  for (int i = 0; i < gNidObjsNum; i++) {
    const ASN1NidObj& row = gaNidObjs[i];
    // Lengths are compared before the bytes, so memcmp reads no further than either value.
    if (row.nLen != 0 && row.nLen == pOid->nLen &&
        memcmp(row.aValue, pOid->pValue, row.nLen) == 0) {
      pOid->nNid = row.nNid;
      return TRUE;
    }
  }
  return FALSE;
}

ASN1Result ASN1DecodeObjectIdentifier(ASN1ObjectIdentifier** ppOid, UINT32* pConsumed,
                                      const UINT8* bytes, UINT32 len, BOOL bCopy) {
  if (ppOid == nullptr || pConsumed == nullptr) return ASN1_RESULT_INTERNAL_ERROR;
  *pConsumed = 0;
  ASN1Object* obj = nullptr;
  UINT32 consumed = 0;
  ASN1Result result = ASN1DecodeObject(&obj, &consumed, bytes, len, bCopy);
  if (result != ASN1_RESULT_NO_ERROR) return result;
  if (obj->nTag != ASN1_OBJECT_ID) {
    ASN1FreeObject(&obj);
    return ASN1_RESULT_DECODE_ERROR;
  }
  // The probe borrows the object's content for the search and owns nothing, so it needs no free.
  ASN1ObjectIdentifier probe{0, obj->uLen, obj->pValue, FALSE};
  // The result is still NO_ERROR for an unknown identifier, so a caller has to look at *pConsumed
  // to learn that nothing was stored.
  if (!ASN1SearchObjectIdentifer(&probe)) {
    ASN1FreeObject(&obj);
    return ASN1_RESULT_NO_ERROR;
  }
  if (*ppOid == nullptr) {
    *ppOid = static_cast<ASN1ObjectIdentifier*>(MemCalloc(1, sizeof(ASN1ObjectIdentifier)));
    if (*ppOid == nullptr) {
      ASN1FreeObject(&obj);
      return ASN1_RESULT_INTERNAL_ERROR;
    }
  }
  ASN1ObjectIdentifier* oid = *ppOid;
  oid->nNid = probe.nNid;
  oid->nLen = obj->uLen;
  oid->pValue = obj->pValue;
  oid->bOwnValue = obj->bOwnValue;
  obj->bOwnValue = FALSE;  // the content now belongs to the identifier
  // With ownership cleared, this releases the record alone and leaves the content to the
  // identifier.
  ASN1FreeObject(&obj);
  *pConsumed = consumed;
  return ASN1_RESULT_NO_ERROR;
}

void ASN1FreeObject(ASN1Object** ppObj) {
  if (ppObj == nullptr || *ppObj == nullptr) return;
  if ((*ppObj)->bOwnValue) MemFree((*ppObj)->pValue);
  MemFree(*ppObj);
  *ppObj = nullptr;
}

void ASN1FreeObjectIdentifier(ASN1ObjectIdentifier** ppOid) {
  if (ppOid == nullptr || *ppOid == nullptr) return;
  if ((*ppOid)->bOwnValue) MemFree((*ppOid)->pValue);
  MemFree(*ppOid);
  *ppOid = nullptr;
}
