// The identifier table shared by the ASN.1 decoder's files.
#pragma once

#include "Asn1.h"

struct ASN1NidObj {
  int nNid;
  UINT8 nLen;
  UINT8 aValue[12];
};

extern const ASN1NidObj gaNidObjs[];
extern const int gNidObjsNum;

// Numbers of identifiers the X.509 decoder and the SSL client use.
constexpr int NID_rsaEncryption = 6;
constexpr int NID_sha1WithRSAEncryption = 65;
