// The WTLS client's service entry points and its built-in key information.
#include "WtlsService.h"

#include "SysBase.h"
#include "WtlsSupport.h"

void WtlsInitialize() { SysDebugPrintf(0, "WTLS: initialized\n"); }

void WtlsClear() { WtlsFreeKeyInfo(&gpKeyInfo); }

WTLSResult WtlsWaeSecCreate(Socket /*sourceSocket*/, Socket /*destSocket*/,
                            const tagWTLSCallbacks* /*pCallbacks*/) {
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
