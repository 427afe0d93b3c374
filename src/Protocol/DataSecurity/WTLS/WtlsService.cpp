// The WTLS client's service entry points and its built-in key information.
#include "WtlsService.h"

#include <cstring>

#include "SecCertMgr.h"
#include "SysBase.h"
#include "WtlsClient.h"
#include "WtlsConfig.h"
#include "WtlsSupport.h"

void WtlsInitialize() { SysDebugPrintf(0, "WTLS: initialized\n"); }

void WtlsClear() { WtlsFreeKeyInfo(&gpKeyInfo); }

WTLSResult WtlsWaeSecCreate(Socket /*sourceSocket*/, Socket /*destSocket*/,
                            const tagWTLSCallbacks* /*pCallbacks*/) {
  return WTLS_RESULT_NO_ERROR;
}

namespace {

// The certificate list that ends with tail's list, or tail appended to it.
void __WtlsAppendCertificates(tagWTLSCertificate** ppList, tagWTLSCertificate* tail) {
  tagWTLSCertificate** pp = ppList;
  while (*pp != nullptr) {
    // Already linked by an earlier start of the same record: linking it
    // again would close the list into a ring.
    if (*pp == tail) return;
    pp = &(*pp)->pNext;
  }
  *pp = tail;
}

WTLSResult __WtlsSecInitializeFailed() {
  CmWpkiClean();
  WtlsFreeKeyInfo(&gpKeyInfo);
  return WTLS_RESULT_INTERNAL_ERROR;
}

}  // namespace

WTLSResult WtlsWaeSecCreateEx(Socket sourceSocket, Socket destSocket,
                              const tagWTLSCallbacks* pCallbacks, int hWdp) {
  if (hWdp == -1) return WTLS_RESULT_ILLEGAL_PARAMETER;
  CmWpkiInit();
  if (WtlsSecInitialize() != WTLS_RESULT_NO_ERROR) {
    const WTLSResult res = WtlsInitializeDefault();
    if (res != WTLS_RESULT_NO_ERROR) return res;
  }
  const tagWTLSCipherSuite cipher = {gpKeyInfo->bulkCipherAlgo, gpKeyInfo->macAlgo};
  return WtlsSecCreate(sourceSocket, destSocket, gpKeyInfo->keyXSuite, gpKeyInfo->iParam, cipher, 0,
                       pCallbacks, hWdp);
}

WTLSResult WtlsSecInitialize() {
  if (gpKeyInfo == nullptr)
    gpKeyInfo = static_cast<tagWTLSKeyInfo*>(WtlsAllocateMemory(sizeof(tagWTLSKeyInfo)));
  if (gpKeyInfo == nullptr) return WTLS_RESULT_INTERNAL_ERROR;
  tagWTLSKeyInfo* k = gpKeyInfo;
  k->StoreToUse = 1;
  // Only the private-key path is kept; the other paths are read and dropped.
  char aPuKeyPath[WTLS_PATH_SIZE] = {}, aSelfCertPath[WTLS_PATH_SIZE] = {},
       aTrustCertPath[WTLS_PATH_SIZE] = {}, aRootCertPath[WTLS_PATH_SIZE] = {};
  memset(k->aPrKeyPath, 0, sizeof k->aPrKeyPath);
  if (WtlsReadConfig(k->aPrKeyPath, aPuKeyPath, aSelfCertPath, aTrustCertPath, aRootCertPath,
                     &k->keyXSuite, &k->iParam, &k->bulkCipherAlgo,
                     &k->macAlgo) != WTLS_RESULT_NO_ERROR) {
    return __WtlsSecInitializeFailed();
  }
  // A file without a complete key exchange entry leaves the list empty: the
  // handshake then offers nothing and fails rather than run on an
  // anonymous exchange nobody configured.
  k->keyXSuite = gaKeyXSuite[0];
  k->iParam = gaParamIdx[0];
  // Which user certificate the manager is to supply: the manager reads no
  // configuration of the client's, so the client hands it the label.
  memset(k->certLabel, 0, sizeof k->certLabel);
  WtlsGetCertManagerCertLabel(k->certLabel);
  k->WimCertType = 0;
  WtlsGetWimCertType(&k->WimCertType);
  if (CmWtlsSetKeyInfo(&gpKeyInfo) != 0) return __WtlsSecInitializeFailed();
  k = gpKeyInfo;
  if (k->fInfo & WTLS_KEYINFO_TRUST_CERTIFICATE_PRESENT) {
    __WtlsAppendCertificates(&k->pTrustCert, k->pRootCert);
  } else {
    k->pCmTrustCert = k->pCmRootCert;
  }
  if ((k->fInfo & WTLS_KEYINFO_SELF_CERTIFICATE_PRESENT) && k->pSelfCert != nullptr)
    k->pSelfCert->pNext = k->pTrustCert;
  return WTLS_RESULT_NO_ERROR;
}

WTLSResult WtlsInitializeDefault() {
  if (gpKeyInfo == nullptr)
    gpKeyInfo = static_cast<tagWTLSKeyInfo*>(WtlsAllocateMemory(sizeof(tagWTLSKeyInfo)));
  if (gpKeyInfo == nullptr) return WTLS_RESULT_INTERNAL_ERROR;
  gpKeyInfo->keyXSuite = WTLS_KEYX_RSA_ANON;
  gpKeyInfo->iParam = 0;
  gpKeyInfo->bulkCipherAlgo = WTLS_BULK_RC5_CBC_56;
  gpKeyInfo->macAlgo = WTLS_MAC_SHA;
  gpKeyInfo->fInfo = 0;
  gpKeyInfo->StoreToUse = 0;
  gaKeyXSuite[0] = WTLS_KEYX_RSA_ANON;
  gaParamIdx[0] = 0;
  gaKexXIdentifier[0] = 0;
  gaKeyXSuite[1] = WTLS_KEYX_LIST_END;
  gaParamIdx[1] = WTLS_KEYX_LIST_END;
  return WTLS_RESULT_NO_ERROR;
}
