// SIM phonebook change detection: a short fingerprint of the cached
// phonebook kept in "CtSet.ini" (section "sectionThree"): the first byte of
// the SHA-1 digest of the ADN cache and, on a USIM, of the byte-wise sums
// of the digests of the A8 records and of the additional-number, e-mail
// and second-name texts, with the "dirty bit" that says whether the
// fingerprint was written (or reset) since the last comparison. Only when
// the fingerprint differs is the database copy of the SIM rebuilt. A reset
// (another card) or a missing key stores -1, which no digest byte equals:
// the next phonebook is always copied, whatever its digest.
//
// Relies on the registry, the security service's SHA-1 and the phonebook
// state.
#include <cstring>

#include "AnsiC.h"
#include "CtSimInternal.h"
#include "SecCrypto.h"

namespace {

constexpr const char* kSection = "sectionThree";
constexpr const char* kAdnKey = "siminfo adn0";
constexpr const char* kUsimKeys[4] = {"usim a8record0", "usim anr0", "usim email0",
                                      "usim secondname0"};
constexpr const char* kDirtyKey = "dirty bit";
constexpr INT32 kNoDigest = -1;

// The platform's digest of `length` bytes.
void SHA1(const UINT8* data, UINT32 length, UINT8 digest[20]) {
  UINT32 n = 0;
  std::memset(digest, 0, 20);
  SecCrHash(digest, &n, data, length, SEC_MAC_SHA1);
}

// Adds the digest of a text to a byte-wise accumulator.
void AddText(UINT8 acc[20], const char* text) {
  if (text == nullptr || text[0] == '\0') return;
  UINT8 d[20];
  SHA1(reinterpret_cast<const UINT8*>(text), (UINT32)std::strlen(text), d);
  for (int i = 0; i < 20; i++) acc[i] = (UINT8)(acc[i] + d[i]);
}

struct Fingerprint {
  UINT8 adn, a8, anr, email, sne;
};

Fingerprint Compute() {
  const CtSimStateInfo& st = *pCtSimState;
  const CtSimInfo& adn = st.simInfo[CT_SIM_ADN];
  UINT8 d[20] = {};
  // Without a cache the ADN digest stays zero; a cache of no records (a
  // card whose ADN file is empty) has the digest of zero bytes.
  if (adn.pSimRecordInfo == nullptr) {
    SysDebugPrintf(CT_SIM_CODE,
                   "pCtSimState->simInfo[CT_SIM_ADN].pSimRecordInfo  is NULL!!!!!!!!\n");
  } else {
    SHA1(reinterpret_cast<const UINT8*>(adn.pSimRecordInfo),
         (UINT32)(adn.recordCount > 0 ? adn.recordCount : 0) * (UINT32)sizeof(_tagXDN), d);
  }
  Fingerprint f{d[0], 0, 0, 0, 0};
  if (!CtSimIsUsim()) return f;
  const CtUsimSetInfo& u = st.usimSetInfo;
  const CtUsimCommonInfo& c = st.usimCommonInfo;
  UINT8 a8[20] = {}, anr[20] = {}, email[20] = {}, sne[20] = {};
  for (int i = 0; adn.pSimRecordInfo != nullptr && i < adn.recordCount && i < CT_SIM_ADN_RECORD_MAX;
       i++) {
    if (!adn.pSimRecordInfo[i].bUsed || u.a8Record[i] == nullptr) continue;
    SHA1(reinterpret_cast<const UINT8*>(u.a8Record[i]), sizeof(CtSimA8Record), d);
    for (int k = 0; k < 20; k++) a8[k] = (UINT8)(a8[k] + d[k]);
  }
  for (int k = 0; k < CT_SIM_ANR_FILE_MAX; k++)
    if (c.anrFileInfo[k].bUsed)
      for (int i = 0; i < c.anrFileInfo[k].recordCnt && i < CT_SIM_ADN_RECORD_MAX; i++)
        AddText(anr, u.szAnr[k][i]);
  if (c.emailFileInfo.bUsed)
    for (int i = 0; i < c.emailFileInfo.recordCnt && i < CT_SIM_ADN_RECORD_MAX; i++)
      AddText(email, u.szEmail[i]);
  if (c.sneFileInfo.bUsed)
    for (int i = 0; i < c.sneFileInfo.recordCnt && i < CT_SIM_ADN_RECORD_MAX; i++)
      AddText(sne, u.szSecondName[i]);
  f.a8 = a8[0];
  f.anr = anr[0];
  f.email = email[0];
  f.sne = sne[0];
  return f;
}

// Opens "CtSet.ini" (made when absent); INVALID_HOBJ when it cannot be
// opened, logged under the caller's name as the settings functions log it:
// "errCode" for a file that cannot be read, "RegLoad() Failed" for one that
// cannot be made. The registry's error is kept as the service's last error.
HReg Open(const char* fn) {
  char failLine[64], errLine[64];
  AcSprintfS(failLine, sizeof failLine, "%s: RegLoad() Failed hReg=%%d\n", fn);
  AcSprintfS(errLine, sizeof errLine, "%s: errCode=%%d\n", fn);
  HReg h = CtRegLoad(CT_SET_FILE, failLine, errLine);
  if (h == INVALID_HOBJ) _CtSetLastError((int)(SysGetLastError() >> 16));
  return h;
}

INT32 Get(HReg h, const char* key, INT32 def) { return CtRegGetInt(h, kSection, key, def); }

}  // namespace

BOOL _CtSvcSetSHA1() {
  const Fingerprint f = Compute();
  HReg h = Open("_CtSvcSetSHA1");
  if (h == INVALID_HOBJ) return FALSE;
  RegSetInt(h, kSection, kAdnKey, f.adn);
  if (CtSimIsUsim()) {
    const UINT8 usim[4] = {f.a8, f.anr, f.email, f.sne};
    for (int k = 0; k < 4; k++) RegSetInt(h, kSection, kUsimKeys[k], usim[k]);
  }
  RegSetInt(h, kSection, kDirtyKey, 1);
  if (!RegFlush(h)) {
    RegUnload(h);
    return FALSE;
  }
  return RegUnload(h);
}

BOOL _CtSvcIsSameSHA1() {
  const Fingerprint f = Compute();
  HReg h = Open("_CtSvcIsSameSHA1");
  if (h == INVALID_HOBJ) return FALSE;
  const INT32 adn = Get(h, kAdnKey, kNoDigest);
  INT32 usim[4];
  for (int k = 0; k < 4; k++) usim[k] = Get(h, kUsimKeys[k], kNoDigest);
  RegSetInt(h, kSection, kDirtyKey, 0);
  if (!RegFlush(h)) {
    RegUnload(h);
    return FALSE;
  }
  if (!RegUnload(h)) return FALSE;
  BOOL same = adn == f.adn;
  if (CtSimIsUsim()) {
    const UINT8 now[4] = {f.a8, f.anr, f.email, f.sne};
    for (int k = 0; k < 4; k++) same = same && usim[k] == now[k];
    if (!same) {
      const CtUsimCommonInfo& c = pCtSimState->usimCommonInfo;
      SysDebugPrintf(CT_SIM_CODE, "_CtSvcIsSameSHA1: anr %d email %d sne %d records\n",
                     (int)c.anrFileInfo[0].recordCnt, (int)c.emailFileInfo.recordCnt,
                     (int)c.sneFileInfo.recordCnt);
      SysDebugPrintf(CT_SIM_CODE,
                     "_CtSvcIsSameSHA1: aHashAdnInfo[0]=%d, aHasha8recordCnt[0]=%d, "
                     "aHashemailCnt[0]=%d, aHashsecondnameCnt[0]=%d, aHashanrCnt[0]=%d\n",
                     f.adn, f.a8, f.email, f.sne, f.anr);
      SysDebugPrintf(CT_SIM_CODE,
                     "_CtSvcIsSameSHA1: ucHashAdnInfo0=%d, ucHasha8record0=%d, aucHashemail0=%d, "
                     "ucHashsencondname0=%d, ucHashanr0=%d\n",
                     (int)adn, (int)usim[0], (int)usim[2], (int)usim[3], (int)usim[1]);
    }
  }
  if (!same)
    SysDebugPrintf(CT_SIM_CODE,
                   "_CtSvcIsSameSHA1: pCtSimState->simInfo[CT_SIM_ADN].recordCount(%d)\n",
                   (int)pCtSimState->simInfo[CT_SIM_ADN].recordCount);
  return same;
}

BOOL CtSvcSetSHA1() {
  if (_CtSvcIsSameSHA1()) return FALSE;
  _CtSvcSetSHA1();
  return TRUE;
}

BOOL _CtSvcResetSHA1() {
  HReg h = Open("_CtSvcResetSHA1");
  if (h == INVALID_HOBJ) return FALSE;
  RegSetInt(h, kSection, kAdnKey, kNoDigest);
  for (const char* k : kUsimKeys) RegSetInt(h, kSection, k, kNoDigest);
  RegSetInt(h, kSection, kDirtyKey, 1);
  if (!RegFlush(h)) {
    RegUnload(h);
    return FALSE;
  }
  RegUnload(h);
  return TRUE;
}

BOOL _CtSvcWasSHA1Changed() {
  HReg h = Open("_CtSvcWasSHA1Changed");
  if (h == INVALID_HOBJ) return FALSE;
  const INT32 dirty = Get(h, kDirtyKey, 1);
  if (!RegUnload(h)) return FALSE;
  return dirty != 0;
}
