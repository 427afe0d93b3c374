// ASN.1 DER decoding of single objects and object identifiers, the
// identifiers being numbered by a fixed table.
#pragma once

#include "SysTypes.h"

enum ASN1Result : int {
  ASN1_RESULT_NO_ERROR = 0,
  ASN1_RESULT_DECODE_ERROR = -50,
  ASN1_RESULT_INTERNAL_ERROR = -80,
};

// Identifier octet: class in bits 7 and 6, constructed in bit 5, number in
// bits 0 to 4.
constexpr UINT8 ASN1_TAG_CLASS = 0xC0;
constexpr UINT8 ASN1_TAG_PRIM = 0x20;
constexpr UINT8 ASN1_TAG_VALUE = 0x1F;

constexpr UINT8 ASN1_INTEGER = 0x02;
constexpr UINT8 ASN1_BIT_STRING = 0x03;
constexpr UINT8 ASN1_NULL = 0x05;
constexpr UINT8 ASN1_OBJECT_ID = 0x06;
constexpr UINT8 ASN1_UTC_TIME = 0x17;
constexpr UINT8 ASN1_GENERALIZED_TIME = 0x18;
constexpr UINT8 ASN1_SEQUENCE = 0x30;
constexpr UINT8 ASN1_SET = 0x31;

struct ASN1Object {
  UINT8 nTag;      // identifier octet
  UINT16 uLen;     // content length
  UINT8* pValue;   // content: into the input, or a copy of its own
  BOOL bOwnValue;  // TRUE when pValue is a copy this object frees
};

struct ASN1ObjectIdentifier {
  int nNid;  // number from the identifier table
  UINT16 nLen;
  UINT8* pValue;  // the identifier's content bytes
  BOOL bOwnValue;
};

// Decodes one object at bytes (len bytes available). *ppObj is allocated
// when empty. *pConsumed gets header + content. With bCopy the content is
// copied (length + 1 bytes, zero-terminated), else the object points into
// the input. Lengths are definite and fit 16 bits. On an error the object
// is freed and *ppObj cleared (an object given by the caller must be a
// platform-heap block).
ASN1Result ASN1DecodeObject(ASN1Object** ppObj, UINT32* pConsumed, const UINT8* bytes, UINT32 len,
                            BOOL bCopy);

// Decodes an OBJECT IDENTIFIER and numbers it from the table. One that is
// not in the table is dropped: *ppOid stays empty and *pConsumed is 0.
ASN1Result ASN1DecodeObjectIdentifier(ASN1ObjectIdentifier** ppOid, UINT32* pConsumed,
                                      const UINT8* bytes, UINT32 len, BOOL bCopy);

// Looks pOid's bytes up in the table and stores the row's number; TRUE when
// found.
BOOL ASN1SearchObjectIdentifer(ASN1ObjectIdentifier* pOid);

void ASN1FreeObject(ASN1Object** ppObj);
void ASN1FreeObjectIdentifier(ASN1ObjectIdentifier** ppOid);
