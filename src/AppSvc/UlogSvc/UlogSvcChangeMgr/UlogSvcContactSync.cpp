// Log update on contact changes (see UlogSvcContactSync.h).
//
// Relies on the distinct manager, the notifier, the number toolbox, the
// entry generator and the contacts database's look-ups.
#include "UlogSvcContactSync.h"

#include <cstring>

#include "AcString.h"
#include "CtDbApi.h"
#include "UlogSvcDistinctMgr.h"
#include "UlogSvcNotify.h"
#include "UlogSvcUtil.h"

namespace {

constexpr INT8 kUnknown = (INT8)255;  // storage or number type of no contact

bool Empty(const char* s) { return s == nullptr || s[0] == '\0'; }

// The entry belongs to the contact: its number is one of the contact's, or,
// for an e-mail-based message without a number, its address is.
bool Matches(const CUlog& e, const CtRecord& ct, const char* who) {
  if (!Empty(e.GetNumber())) {
    for (const CtPhoneInfo& p : ct.phoneInfo)
      if (!Empty(p.szNumber) && CUlogSvcUtil::StrCmp(e.GetNumber(), p.szNumber)) return true;
    return false;
  }
  const CUlogMsgLog* m = UlogAsMsgLog(&e);
  if (m == nullptr || !m->IsEmailBased()) {
    SysDebugPrintf(ULOG_DBG, "CUlogSvcContactSync::%s: Nothing to update.\n", who);
    return false;
  }
  for (const char* mail : ct.szEMail)
    if (!Empty(mail) && std::strcmp(mail, m->GetEmailAddress()) == 0) return true;
  return false;
}

const char* DefaultNumber(const CtRecord& ct) {
  return ct.defaultPhoneIndex >= 0 && ct.defaultPhoneIndex < CT_PHONE_COUNT_MAX
             ? ct.phoneInfo[ct.defaultPhoneIndex].szNumber
             : "";
}

CtPhoneType DefaultType(const CtRecord& ct) {
  return ct.defaultPhoneIndex >= 0 && ct.defaultPhoneIndex < CT_PHONE_COUNT_MAX
             ? ct.phoneInfo[ct.defaultPhoneIndex].phoneType
             : CT_PHONE_MOBILE_PRIVATE;
}

// The contact's fields into the record (names in both orders when
// bothNames, else the display name only).
void TakeContact(UlogInfo& r, const CtRecord& ct, bool email, bool bothNames) {
  r.iPhoneType = CUlogSvcContactSync::__GetPhoneType(DefaultType(ct));
  r.nCtIndex = ct.index;
  r.iStorageType = CUlogSvcContactSync::__GetStorageType(ct.recordType);
  // Bounded copies: a text longer than the log's field leaves it empty.
  AcStrcpyS(r.szName, sizeof r.szName, ct.szDisplayName);
  if (bothNames) {
    AcStrcpyS(r.szFirstLastName, sizeof r.szFirstLastName, ct.szDisplayName);
    AcStrcpyS(r.szLastFirstName, sizeof r.szLastFirstName, ct.szLFDisplayName);
  }
  AcStrcpyS(r.szCallerIdPath, sizeof r.szCallerIdPath, ct.szImage);
  if (email) AcStrcpyS(r.szNumber, sizeof r.szNumber, DefaultNumber(ct));
}

void Write(const UlogInfo& r, const char* failLine) {
  CUlogPtr<CUlog> ptr(CUlogSvcGenerator().Generate(r));
  if (!ptr.IsValidPtr()) {
    SysDebugPrintf(ULOG_DBG_FAIL, "%s", failLine);
    return;
  }
  IUlogSvcDistinctMgr::Instance()->Update(*ptr);
}

}  // namespace

UlogStorageType CUlogSvcContactSync::__GetStorageType(CtRecordType type) {
  UlogStorageType s;
  switch (type) {
    case CT_RECORD_TYPE_PHONE:
      s = ULOG_STORAGE_PHONE;
      break;
    case CT_RECORD_TYPE_ADN:
      s = ULOG_STORAGE_ADN;
      break;
    case CT_RECORD_TYPE_SDN:
      s = ULOG_STORAGE_SDN;
      break;
    case CT_RECORD_TYPE_FDN:
      s = ULOG_STORAGE_FDN;
      break;
    default:
      s = (UlogStorageType)kUnknown;
      break;
  }
  SysDebugPrintf(ULOG_DBG, "CUlogSvcContactSync::__GetStorageType: (%d) -> (%d)\n", (int)type,
                 (int)s);
  return s;
}

UlogPhoneType CUlogSvcContactSync::__GetPhoneType(CtPhoneType type) {
  UlogPhoneType p;
  if (type >= CT_PHONE_MOBILE_PRIVATE && type <= CT_PHONE_VIDEO_CALL)
    p = (UlogPhoneType)type;
  else if (type == CT_PHONE_DTMF)
    p = ULOG_PHONE_MOBILE_PRIVATE;
  else if (type == CT_PHONE_SIM)
    p = ULOG_PHONE_SIM;
  else if (type == CT_PHONE_FDN)
    p = ULOG_PHONE_UNREG;
  else if (type >= 10)
    p = (UlogPhoneType)kUnknown;
  else
    p = ULOG_PHONE_MOBILE_PRIVATE;
  SysDebugPrintf(ULOG_DBG, "CUlogSvcContactSync::__GetPhoneType: (%d) -> (%d)\n", (int)type,
                 (int)p);
  return p;
}

BOOL CUlogSvcContactSync::UpdateAllNewCtInfo(IUlogIterator<CUlog>* pIter,
                                             const CtRecord* pNewCtInfo) {
  if (!REQUIRE(pIter != NULL) || !REQUIRE_TEXT(pNewCtInfo != nullptr, "pOldCtInfo != NULL"))
    return FALSE;
  ULOG_SERVICE_LOCK();
  BOOL matched = FALSE;
  for (pIter->First(); !pIter->IsDone(); pIter->Next()) {
    CUlog* pUlog = pIter->GetCurItem();
    if (!REQUIRE(pUlog != NULL)) break;
    matched = Matches(*pUlog, *pNewCtInfo, "UpdateAllNewCtInfo") ? TRUE : FALSE;
    if (!matched) continue;
    UlogInfo r;
    pUlog->Convert2UlogInfo(r);
    const bool email = Empty(pUlog->GetNumber());
    TakeContact(r, *pNewCtInfo, email, false);
    if (email)
      SysDebugPrintf(ULOG_DBG,
                     "CUlogSvcContactSync::UpdateAllNewCtInfo: newCtInfo.defaultPhoneIndex (%d) "
                     "default number (%s)\n",
                     pNewCtInfo->defaultPhoneIndex, DefaultNumber(*pNewCtInfo));
    Write(r, "CUlogSvcContactSync::UpdateAllNewCtInfo: !ptr.IsValidPtr() failed.\n");
  }
  return matched;
}

BOOL CUlogSvcContactSync::UpdateAllDeletedCtInfo(IUlogIterator<CUlog>* pIter,
                                                 const CtRecord* pOldCtInfo) {
  if (!REQUIRE(pIter != NULL) || !REQUIRE(pOldCtInfo != NULL)) return FALSE;
  CtRecord* other = static_cast<CtRecord*>(MemAlloc(sizeof(CtRecord)));
  if (other == nullptr) return FALSE;
  BOOL matched = FALSE;
  for (pIter->First(); !pIter->IsDone(); pIter->Next()) {
    CUlog* pUlog = pIter->GetCurItem();
    if (!REQUIRE(pUlog != NULL)) break;
    matched = Matches(*pUlog, *pOldCtInfo, "UpdateAllDeletedCtInfo") ? TRUE : FALSE;
    if (!matched) continue;
    // Another contact may own the number (or address) still.
    const bool email = Empty(pUlog->GetNumber());
    bool found;
    if (email) {
      const CUlogMsgLog* pMsgLog = UlogAsMsgLog(pUlog);
      if (!REQUIRE(pMsgLog != NULL)) continue;
      found = CtDbGetCtRecordEx(CT_DB_CT_GET_RECORD_BY_EMAIL,
                                (ULONG)(uintptr_t)pMsgLog->GetEmailAddress(), CT_RECORD_TYPE_NONE,
                                0, other) != 0;
    } else {
      found = CtDbGetCtRecordEx(CT_DB_CT_GET_RECORD_BY_PHONE, (ULONG)(uintptr_t)pUlog->GetNumber(),
                                CT_RECORD_TYPE_NONE, 0, other) != 0 ||
              CtDbGetFDNRecordByPNum(pUlog->GetNumber(), other, 0) != 0;
    }
    UlogInfo r;
    pUlog->Convert2UlogInfo(r);
    if (found) {
      TakeContact(r, *other, email, true);
    } else {
      r.szName[0] = r.szFirstLastName[0] = r.szLastFirstName[0] = r.szCallerIdPath[0] = '\0';
      if (email) r.szNumber[0] = '\0';
      r.iPhoneType = kUnknown;
      r.iStorageType = kUnknown;
    }
    Write(r, "CUlogSvcContactSync::__UpdateAllByCtInfo: !ptr.IsValidPtr() failed.\n");
  }
  MemFree(other);
  return matched;
}

BOOL CUlogSvcContactSync::ContactSync(const CtRecord* pOldCtInfo, const CtRecord* pNewCtInfo,
                                      CtManipulateType type) {
  ULOG_SERVICE_LOCK();
  IUlogSvcDistinctMgr* mgr = IUlogSvcDistinctMgr::Instance();
  IUlogLogList* pList = mgr->GetAllUlog();
  if (!REQUIRE(pList != NULL)) return TRUE;
  IUlogIterator<CUlog>* pIter = pList->GetIterator();
  if (!REQUIRE(pIter != NULL)) {
    pList->Release();
    return TRUE;
  }
  switch (type) {
    case CT_MANIPULATE_ADD:
      if (pOldCtInfo != nullptr) UpdateAllNewCtInfo(pIter, pOldCtInfo);
      break;
    case CT_MANIPULATE_UPDATE:
      if (pOldCtInfo != nullptr) UpdateAllDeletedCtInfo(pIter, pOldCtInfo);
      if (pNewCtInfo != nullptr) UpdateAllNewCtInfo(pIter, pNewCtInfo);
      break;
    case CT_MANIPULATE_DELETE:
      if (pOldCtInfo != nullptr) UpdateAllDeletedCtInfo(pIter, pOldCtInfo);
      break;
    case CT_MANIPULATE_DELETE_ALL_IN_PHONE:
      mgr->DeleteNameByStorage(ULOG_STORAGE_PHONE);
      break;
    case CT_MANIPULATE_UPDATE_CALLER_ID:
      if (pOldCtInfo == nullptr || pNewCtInfo == nullptr) break;
      if (!Empty(pNewCtInfo->szImage))
        mgr->UpdateCallerIdPath(pOldCtInfo->szImage, pNewCtInfo->szImage);
      else if (!Empty(pOldCtInfo->szImage))
        mgr->DeleteCallerIdPath(pOldCtInfo->szImage);
      break;
    default:
      break;
  }
  CUlogSvcNotify::SendRefresh();
  pIter->Release();
  pList->Release();
  return TRUE;
}
