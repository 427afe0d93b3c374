// The TLS server-certificate chain of the supplicant (OemWlanSecurity.h):
// certificates appended as they arrive, validated together against the
// phone's trusted certificates, and the failure flag the WLAN device
// service reads.
//
// Relies on the security service's certificate manager and the platform
// heap.
#include "MemMgr.h"
#include "OemWlanSecurity.h"
#include "SecCertMgr.h"

int gIsValidationFail = 0;

namespace {

constexpr UINT32 WLAN_CODE = MID_WLANOEM;

struct CertRecord {
  CmCertificate* cert;
  UINT8 type;  // always 1
  CertRecord* next;
};
CertRecord* gChain = nullptr;

}  // namespace

void corvane_certificate_init() { gIsValidationFail = 0; }

void corvane_certificate_chain_reset() {
  while (gChain != nullptr) {
    CertRecord* next = gChain->next;
    CmFreeCertificate(gChain->cert, 1);
    MemFree(gChain);
    gChain = next;
  }
  SysDebugPrintf(WLAN_CODE, "certificate chain reset\n");
}

void corvane_certificate_append(const UINT8* der, int length) {
  if (der == nullptr || length <= 0) return;
  CmCertificate* cert = nullptr;
  if (CmDecodeCertificate(der, static_cast<UINT32>(length), &cert, 1) != 0 || cert == nullptr) {
    SysDebugPrintf(WLAN_CODE, "CmDecodeCertificate failed\n");
    return;
  }
  CertRecord* r = static_cast<CertRecord*>(MemAlloc(sizeof(CertRecord)));
  if (r == nullptr) {
    CmFreeCertificate(cert, 1);
    return;
  }
  r->cert = cert;
  r->type = 1;
  r->next = nullptr;
  CertRecord** at = &gChain;
  while (*at != nullptr) at = &(*at)->next;
  *at = r;
  SysDebugPrintf(WLAN_CODE, "certificate appended to chain\n");
}

int corvane_certificate_chain_length() {
  int n = 0;
  for (CertRecord* r = gChain; r != nullptr; r = r->next) ++n;
  return n;
}

BOOL corvane_certficate_validate() {
  int n = corvane_certificate_chain_length();
  BOOL valid = FALSE;
  if (n > 0) {
    CmCertList* list = static_cast<CmCertList*>(MemAlloc(sizeof(CmCertList) * n));
    if (list != nullptr) {
      int i = 0;
      for (CertRecord* r = gChain; r != nullptr; r = r->next, ++i) {
        list[i].pCert = r->cert;
        list[i].pNext = i + 1 < n ? &list[i + 1] : nullptr;
      }
      int result = CmValidateCert(list);
      valid = result == 0;
      if (valid)
        SysDebugPrintf(WLAN_CODE, "CmValidateCert success\n");
      else
        SysDebugPrintf(WLAN_CODE, "CmValidateCert failed: %d\n", result);
      MemFree(list);
    }
  }
  gIsValidationFail = valid ? 0 : 1;
  corvane_certificate_chain_reset();
  return valid;
}

BOOL corvane_certificate_validation_failed() { return gIsValidationFail != 0; }
