// SIM phonebook state and record cache: the one state record (inside the
// contacts service's state), the helpers over its caches and USIM texts,
// the capacity and use-count queries, the free-record and number-type
// look-ups, the loading status, the mirror's last error and the
// notifications to the applications.
//
// Relies on the phone status, the resource manager's strings, the event
// manager and the own-number ini file of the contacts service.
#include <cstring>

#include "AnsiC.h"
#include "CtSimInternal.h"
#include "DevPhoneStatus.h"
#include "EventMgr.h"
#include "RsrcMgr.h"
#include "wmtext/WmText.h"

CtSimStateInfo* pCtSimState = &gCtSvcInfo.simState;
CtDbOpRet gCtSimLastError = CT_DB_OP_NONE;
CtRecord gCtSimSharedContact;
CtSimRecord gCtSimSharedRecord;

namespace {

int UsedXdn(const CtSimInfo& f) {
  if (f.pSimRecordInfo == nullptr) return 0;
  int n = 0;
  for (int i = 0; i < f.recordCount; i++) n += f.pSimRecordInfo[i].bUsed != 0;
  return n;
}

int UsedTexts(char* const* texts) {
  int n = 0;
  for (int i = 0; i < CT_SIM_ADN_RECORD_MAX; i++) n += texts[i] != nullptr && texts[i][0] != '\0';
  return n;
}

int UsedXas(const CtSimXasInfo& x) {
  int n = 0;
  for (int i = 0; i < x.recordCnt && i < CT_SIM_XAS_RECORD_MAX; i++) n += x.entry[i].bUsed != 0;
  return n;
}

// Record length minus the two link bytes of an IAP-linked file.
int TextLength(const CtSimFileInfo& f, int entryType) {
  return f.recordLen - (CtSimIsIapLinked(entryType) ? 2 : 0);
}

}  // namespace

// ---- Helpers over the state ----

void CtSimClearRecord(CtSimRecord* r) {
  if (r == nullptr) return;
  std::memset(r, 0, sizeof *r);
  std::memset(&r->iapRecord, 0xFF, sizeof r->iapRecord);
}

CtSimStateInfo* CtSimGetStateInfo() { return pCtSimState; }

CtSimExt1Entry* CtSimExt1At(INT32 index) {
  if (index < 0 || index >= CT_SIM_FILE_RECORD_MAX) return nullptr;
  return &pCtSimState->usimCommonInfo.ext1Entry[index];
}

CtSimA8Record* CtSimEnsureA8Record(int index) {
  if (index < 0 || index >= CT_SIM_ADN_RECORD_MAX) return nullptr;
  CtSimA8Record*& a8 = pCtSimState->usimSetInfo.a8Record[index];
  if (a8 == nullptr) {
    a8 = static_cast<CtSimA8Record*>(CT_ALLOC(sizeof(CtSimA8Record)));
    if (a8 == nullptr) return nullptr;
    std::memset(a8, 0, sizeof *a8);
    for (INT32& i : a8->iapIndex) i = -1;
  }
  return a8;
}

BOOL CtSimSetUsimText(char** slot, const char* text, int size) {
  if (*slot != nullptr) {
    CT_FREE(*slot);
    *slot = nullptr;
  }
  if (text == nullptr || text[0] == '\0') return TRUE;
  char* copy = static_cast<char*>(CT_ALLOC((size_t)size));
  if (copy == nullptr) return FALSE;
  CtSimCopy(copy, size, text);
  *slot = copy;
  return TRUE;
}

void CtSimFreeUsimSetInfo() {
  CtUsimSetInfo& u = pCtSimState->usimSetInfo;
  for (int i = 0; i < CT_SIM_ADN_RECORD_MAX; i++) {
    if (u.a8Record[i] != nullptr) CT_FREE(u.a8Record[i]);
    u.a8Record[i] = nullptr;
    CtSimSetUsimText(&u.szEmail[i], nullptr, 0);
    CtSimSetUsimText(&u.szSecondName[i], nullptr, 0);
    for (int k = 0; k < CT_SIM_ANR_FILE_MAX; k++) {
      CtSimSetUsimText(&u.szAnr[k][i], nullptr, 0);
      u.anrAasIndex[k][i] = -1;
    }
  }
}

void CtSimFreeCache(int fileID) {
  if (fileID < 0 || fileID >= CT_SIM_INFO_MAX) return;
  CtSimInfo& f = pCtSimState->simInfo[fileID];
  if (f.pSimRecordInfo != nullptr) CT_FREE(f.pSimRecordInfo);
  if (f.pSimInfoNumRecords != nullptr) CT_FREE(f.pSimInfoNumRecords);
  f.pSimRecordInfo = nullptr;
  f.pSimInfoNumRecords = nullptr;
}

void CtSimReleaseData() {
  CtSimClose();
  CtSimStateInfo& st = *pCtSimState;
  for (int f = 0; f < CT_SIM_INFO_MAX; f++) {
    CtSimFreeCache(f);
    if (st.simInfo[f].extInfo.pbRecordArray != nullptr)
      CT_FREE(st.simInfo[f].extInfo.pbRecordArray);
  }
  CtSimFreeUsimSetInfo();
  std::memset(&st, 0, sizeof st);
  CtSimResetAccessState();
}

// ---- Capacities ----

BOOL CtSimGetStatus(CtSimStatus* s) {
  if (!ASSERT_TEXT(s != nullptr, "pCtSimStatus != NULL")) return FALSE;
  std::memset(s, 0, sizeof *s);
  if (CtSimGetCardType() == SIM_CARD_TYPE_UNKNOWN) return FALSE;
  const CtSimStateInfo& st = *pCtSimState;
  const CtUsimCommonInfo& u = st.usimCommonInfo;
  const CtSimInfo& adn = st.simInfo[CT_SIM_ADN];
  const CtSimInfo& fdn = st.simInfo[CT_SIM_FDN];
  s->bFdnMode = CtSimIsEnabled(CT_SIM_FDN);
  if (adn.recordLength > 0) s->nameMaxLength = adn.recordLength - 14;
  if (fdn.recordLength > 0) s->fdnNameMaxLength = fdn.recordLength - 14;
  s->maxSimRecordCnt = adn.recordCount;
  s->usedSimRecordCnt = UsedXdn(adn);
  s->maxSimFdnRecordCnt = fdn.recordCount;
  s->usedSimFdnRecordCnt = UsedXdn(fdn);
  s->maxAnrFieldCnt = u.anrCount;
  INT32* anr[CT_SIM_ANR_FILE_MAX][3] = {
      {&s->maxAnrCnt, &s->usedAnrCnt, &s->anrMaxLength},
      {&s->maxAnrACnt, &s->usedAnrACnt, &s->anrAMaxLength},
      {&s->maxAnrBCnt, &s->usedAnrBCnt, &s->anrBMaxLength},
      {&s->maxAnrCCnt, &s->usedAnrCCnt, &s->anrCMaxLength},
  };
  for (int k = 0; k < CT_SIM_ANR_FILE_MAX; k++) {
    const CtSimFileInfo& f = u.anrFileInfo[k];
    *anr[k][0] = f.recordCnt;
    if (f.bUsed) *anr[k][1] = UsedTexts(st.usimSetInfo.szAnr[k]);
    *anr[k][2] = f.recordLen;
  }
  s->maxEmailCnt = u.emailFileInfo.recordCnt;
  if (u.emailFileInfo.bUsed) s->usedEmailCnt = UsedTexts(st.usimSetInfo.szEmail);
  s->emailMaxLength = u.emailFileInfo.recordLen;
  s->maxSneCnt = u.sneFileInfo.recordCnt;
  if (u.sneFileInfo.bUsed) s->usedSneCnt = UsedTexts(st.usimSetInfo.szSecondName);
  s->sneMaxLength = u.sneFileInfo.recordLen;
  s->maxExtCnt = u.ext1RecordCount;
  s->usedExtCnt = u.ext1UsedCount;
  s->maxFdnExtCnt = fdn.extInfo.recordCount;
  s->usedFdnExtCnt = fdn.extInfo.usedCount;
  const CtSimInfo& msisdn = st.simInfo[CT_SIM_MSISDN];
  if (msisdn.recordCount > 0 || CtSimIsUsim()) {
    s->maxMsisdnExtCnt = msisdn.extInfo.recordCount;
    s->usedMsisdnExtCnt = msisdn.extInfo.usedCount;
  } else {
    s->maxMsisdnExtCnt = u.ext1RecordCount;
    s->usedMsisdnExtCnt = u.ext1UsedCount;
  }
  if (u.gasInfo.bPresent) {
    s->maxGasCnt = u.gasInfo.recordCnt;
    s->usedGasCnt = UsedXas(u.gasInfo);
    s->gasMaxLenth = u.gasInfo.recordLen;
    s->maxGrpCntPerRecord = u.gasInfo.recordCnt < u.grpFileInfo.recordLen ? u.gasInfo.recordCnt
                                                                          : u.grpFileInfo.recordLen;
  }
  if (u.aasInfo.bPresent) {
    s->maxAssCnt = u.aasInfo.recordCnt;
    s->usedAssCnt = UsedXas(u.aasInfo);
    s->assMaxLength = u.aasInfo.recordLen;
  }
  s->bUsedPhonebookSet2 = st.bUsedPhonebookSet2;
  return TRUE;
}

int CtSimGetStatusType(int statusType) {
  if (!ASSERT_TEXT(statusType > CT_SIM_STATUS_NONE && statusType < CT_SIM_STATUS_MAX,
                   "statusType > CT_SIM_STATUS_NONE && statusType < CT_SIM_STATUS_MAX"))
    return -1;
  const CtSimStateInfo& st = *pCtSimState;
  const CtUsimCommonInfo& u = st.usimCommonInfo;
  const CtSimInfo& adn = st.simInfo[CT_SIM_ADN];
  const CtSimInfo& fdn = st.simInfo[CT_SIM_FDN];
  if (statusType >= CT_SIM_STATUS_USABLE_ANR && statusType < CT_SIM_STATUS_USABLE_EMAIL) {
    const int k = (statusType - CT_SIM_STATUS_USABLE_ANR) / 4;
    const CtSimFileInfo& f = u.anrFileInfo[k];
    switch ((statusType - CT_SIM_STATUS_USABLE_ANR) % 4) {
      case 0:
        return f.bUsed;
      case 1:
        return f.recordLen;
      case 2:
        return f.recordCnt;
      default:
        return f.bUsed ? UsedTexts(st.usimSetInfo.szAnr[k]) : 0;
    }
  }
  switch (statusType) {
    case CT_SIM_STATUS_NAME_MAX_LEN:
      return adn.recordLength - 14;
    case CT_SIM_STATUS_RECORD_LEN:
      return adn.recordLength;
    case CT_SIM_STATUS_MAX_RECORD_CNT:
      return adn.recordCount;
    case CT_SIM_STATUS_USED_RECORD_CNT:
      if (adn.pSimRecordInfo == nullptr)
        SysDebugPrintf(CT_SIM_CODE, "CtSimGetStatusType: no ADN cache\n");
      return UsedXdn(adn);
    case CT_SIM_STATUS_FDN_NAME_MAX_LEN:
      return fdn.recordLength - 14;
    case CT_SIM_STATUS_FDN_RECORD_LEN:
      return fdn.recordLength;
    case CT_SIM_STATUS_MAX_FDN_RECORD_CNT:
      return fdn.recordCount;
    case CT_SIM_STATUS_USED_FDN_RECORD_CNT:
      return UsedXdn(fdn);
    case CT_SIM_STATUS_ANR_FIELD_CNT:
      return u.anrCount;
    case CT_SIM_STATUS_USABLE_EMAIL:
      return u.emailFileInfo.bUsed;
    case CT_SIM_STATUS_EMAIL_MAX_LEN:
      return TextLength(u.emailFileInfo, CT_SIM_ENTRY_EMAIL);
    case CT_SIM_STATUS_MAX_EMAIL_CNT:
      return u.emailFileInfo.recordCnt;
    case CT_SIM_STATUS_USED_EMAIL_CNT:
      return u.emailFileInfo.bUsed ? UsedTexts(st.usimSetInfo.szEmail) : 0;
    case CT_SIM_STATUS_SNE_MAX_LEN:
      return TextLength(u.sneFileInfo, CT_SIM_ENTRY_SNE);
    case CT_SIM_STATUS_MAX_SNE_CNT:
      return u.sneFileInfo.recordCnt;
    case CT_SIM_STATUS_USED_SNE_CNT:
      return u.sneFileInfo.bUsed ? UsedTexts(st.usimSetInfo.szSecondName) : 0;
    case CT_SIM_STATUS_USABLE_SNE:
      return u.sneFileInfo.bUsed;
    case CT_SIM_STATUS_NUMBER_MAX_LEN:
      return CT_SIM_NUMBER_LEN_MAX;
    case CT_SIM_STATUS_MAX_EXT_CNT:
      return u.ext1RecordCount;
    case CT_SIM_STATUS_USED_EXT_CNT:
      return u.ext1UsedCount;
    case CT_SIM_STATUS_GAS_MAX_LEN:
      return u.gasInfo.recordLen;
    case CT_SIM_STATUS_MAX_GAS_CNT:
      return u.gasInfo.recordCnt;
    case CT_SIM_STATUS_USED_GAS_CNT:
      return UsedXas(u.gasInfo);
    case CT_SIM_STATUS_GRP_MAX_LEN:
      return u.grpFileInfo.recordLen;
    case CT_SIM_STATUS_AAS_MAX_LEN:
      return u.aasInfo.recordLen;
    case CT_SIM_STATUS_MAX_AAS_CNT:
      return u.aasInfo.recordCnt;
    case CT_SIM_STATUS_USED_AAS_CNT:
      return UsedXas(u.aasInfo);
    case CT_SIM_STATUS_SDN_ENABLED:
      return st.bSdnEnabled;
    default:
      return -1;
  }
}

// ---- Records of the caches ----

int CtSimGetFreeIndex(int fileID) {
  if (fileID < 0 || fileID >= CT_SIM_INFO_MAX) return -1;
  const CtSimInfo& f = pCtSimState->simInfo[fileID];
  if (f.pSimRecordInfo == nullptr) return -1;
  for (int i = 0; i < f.recordCount; i++)
    if (f.pSimRecordInfo[i].bUsed == 0) return i;
  return -1;
}

BOOL CtSimExistCtRecord(int fileID, int index) {
  if (fileID < 0 || fileID >= CT_SIM_INFO_MAX) return FALSE;
  const CtSimInfo& f = pCtSimState->simInfo[fileID];
  if (!ASSERT_TEXT(index >= 0 && index < f.recordCount,
                   "index >= 0 && index < pCtSimState->simInfo[fileID].recordCount"))
    return FALSE;
  return f.pSimRecordInfo != nullptr && f.pSimRecordInfo[index].bUsed != 0;
}

int CtSimGetExtFreeIndex(int simFileId) {
  if (!REQUIRE_TEXT(
          simFileId == CT_SIM_ADN || simFileId == CT_SIM_FDN || simFileId == CT_SIM_SDN,
          "simFileId == CT_SIM_ADN || simFileId == CT_SIM_FDN || simFileId == CT_SIM_SDN"))
    return -1;
  const CtSimExtInfo& e = pCtSimState->simInfo[simFileId].extInfo;
  if (!REQUIRE_TEXT(e.recordCount > 0, "pCtSimState->simInfo[simFileId].extInfo.recordCount>0"))
    return -1;
  if (!REQUIRE_TEXT(e.pbRecordArray != nullptr,
                    "pCtSimState->simInfo[simFileId].extInfo.pbRecordArray"))
    return -1;
  if (!REQUIRE_TEXT(e.usedCount >= 0 && e.usedCount < e.recordCount,
                    "pCtSimState->simInfo[simFileId].extInfo.usedCount < recordCount"))
    return -1;
  for (int i = 0; i < e.recordCount; i++)
    if (e.pbRecordArray[i] == 0) return i;
  return -1;
}

BOOL CtSimIsAccessableAlways(int fileID) {
  if (fileID != CT_SIM_ADN && fileID != CT_SIM_FDN) {
    NEVER_GET_HERE();
    return FALSE;
  }
  return pCtSimState->simInfo[fileID].bInvalidbutRWallowed;
}

BOOL CtSimCheckPin2Number() { return pCtSimState->simInfo[CT_SIM_FDN].acUpdate != 0; }

BOOL CtSimIsRecordLinkByIndex(int entryPosition) {
  const CtUsimCommonInfo& u = pCtSimState->usimCommonInfo;
  if (entryPosition < 0 || entryPosition >= u.pbrEntryCount) return FALSE;
  return u.pbrEntry[entryPosition].tag == SIM_PBOOK_LINK_BY_INDEX;
}

CtSimInfo* CtSimGetSDNInfo() {
  CtSimInfo& sdn = pCtSimState->simInfo[CT_SIM_SDN];
  if (pCtSimState->bCphsInfoNumbers) sdn.recordCount = 0;
  return &sdn;
}

CtSimInfo* CtSimGetMSISDNInfo(int* pUsedCount) {
  CtSimInfo& m = pCtSimState->simInfo[CT_SIM_MSISDN];
  if (m.pSimRecordInfo == nullptr) {
    m.pSimRecordInfo = static_cast<_tagXDN*>(CT_ALLOC(sizeof(_tagXDN)));
    if (m.pSimRecordInfo == nullptr) {
      SysDebugPrintf(CT_SIM_CODE, "CtSimGetMSISDNInfo: MemAlloc Failed");
      if (pUsedCount != nullptr) *pUsedCount = 0;
      return &m;
    }
    std::memset(m.pSimRecordInfo, 0, sizeof(_tagXDN));
    m.recordCount = 1;
  }
  if (pCtSimState->memLoadingStatus == CT_LOAD_MEMORY_SUCCESS && m.recordLength == 0) {
    _CtSvcGetOwnNumberInIniFile(&m.pSimRecordInfo[0]);
    m.pSimRecordInfo[0].simFileID = CT_SIM_MSISDN;
  }
  m.usedCount = (INT16)UsedXdn(m);
  if (pUsedCount != nullptr) *pUsedCount = m.usedCount;
  return &m;
}

int CtSimGetSimLoadingStatus() {
  if (PhsGetStatus(PS_SIMMODE) == PSV_SIM_MODE_NOSIM)
    pCtSimState->memLoadingStatus = CT_LOAD_SIM_MEMORY_FAIL;
  return pCtSimState->memLoadingStatus;
}

int CtSimGetLoadingStatus(CtSimLoadingProgress* p) {
  const CtSimStateInfo& st = *pCtSimState;
  if (p != nullptr) {
    const CtSimInfo& adn = st.simInfo[CT_SIM_ADN];
    const CtSimInfo& fdn = st.simInfo[CT_SIM_FDN];
    const BOOL fdnOn = SimGetFdnEnable();
    if (CtSimIsUsim()) {
      p->total = (INT16)(fdnOn ? fdn.recordCount : st.usimAdnCount);
      p->done = (INT16)(fdnOn ? fdn.curIndex : st.usimAdnLoaded);
    } else if (fdnOn && !adn.bInvalidbutRWallowed) {
      p->total = fdn.recordCount;
      p->done = fdn.curIndex;
    } else {
      p->total = adn.recordCount;
      p->done = adn.curIndex;
    }
    p->memLoadingStatus = st.memLoadingStatus;
  }
  return st.memLoadingStatus;
}

// ---- Group names and number types ----

namespace {

int FirstFree(const CtSimXasInfo& x) {
  int i = 0;
  for (; i < x.recordCnt && i < CT_SIM_XAS_RECORD_MAX; i++)
    if (x.entry[i].bUsed == 0) return i;
  return i;
}

}  // namespace

int CtSimGetFirstGrpIdx() { return FirstFree(pCtSimState->usimCommonInfo.gasInfo); }
int CtSimGetFreeAasIdx() { return FirstFree(pCtSimState->usimCommonInfo.aasInfo); }

BOOL CtSimisUsedSimPhoneType(int index) {
  const CtSimXasInfo& a = pCtSimState->usimCommonInfo.aasInfo;
  if (index < 0 || index >= CT_SIM_XAS_RECORD_MAX) return FALSE;
  return a.entry[index].bUsed;
}

int CtSimGetSimTypeIndex(const char* szName) {
  const CtSimXasInfo& a = pCtSimState->usimCommonInfo.aasInfo;
  if (szName == nullptr) return -1;
  for (int i = 0; i < a.recordCnt && i < CT_SIM_XAS_RECORD_MAX; i++)
    if (std::strcmp(a.entry[i].szName, szName) == 0) return i;
  return -1;
}

BOOL CtSimGetPhoneTypeInfo(int index, char label[256]) {
  if (label == nullptr) return FALSE;
  const CtSimXasInfo& a = pCtSimState->usimCommonInfo.aasInfo;
  if (CtSimIsUsim() && a.recordCnt > 0 && index >= 0 && index < a.recordCnt &&
      index < CT_SIM_XAS_RECORD_MAX && a.entry[index].bUsed) {
    CtSimCopy(label, CT_SIM_XAS_NAME_SIZE, a.entry[index].szName);
    return TRUE;
  }
  label[0] = '\0';
  const WCHAR* text = RsrcLoadString(1037);
  if (text != nullptr) WmConvert2LCode(label, CT_SIM_XAS_NAME_SIZE, text);
  return FALSE;
}

// ---- Errors and notifications ----

void CtSimSetError(CtDbOpRet code) { gCtSimLastError = code; }

void CtSimPrintErrorStat() {
  static const char* const kLines[] = {
      "CtSimPrintErrorStat: CT_DB_OP_SUCCESS\n",
      "CtSimPrintErrorStat: CT_DB_OP_CT_ADD_FAIL\n",
      "CtSimPrintErrorStat: CT_DB_OP_CT_UPDATE_FAIL\n",
      "CtSimPrintErrorStat: CT_DB_OP_CT_DELETE_FAIL\n",
      "CtSimPrintErrorStat: CT_DB_OP_CT_DELETE_ALL_FAIL\n",
      "CtSimPrintErrorStat: CT_DB_OP_GRP_ADD_FAIL\n",
      "CtSimPrintErrorStat: CT_DB_OP_GRP_UPDATE_FAIL\n",
      "CtSimPrintErrorStat: CT_DB_OP_GRP_DELETE_FAIL\n",
      "CtSimPrintErrorStat: CT_DB_OP_GRP_DELETE_ALL_FAIL\n",
      "CtSimPrintErrorStat: CT_DB_OP_GRP_UPDATE_MEMEBER_FAIL\n",
      "CtSimPrintErrorStat: CT_DB_OP_GRP_ADD_MEMBER_SUCCESS\n",
      "CtSimPrintErrorStat: CT_DB_OP_GRP_ADD_MEMBER_FAIL\n",
      "CtSimPrintErrorStat: CT_DB_OP_GRP_DELETE_MEMBER_FAIL\n",
      "CtSimPrintErrorStat: CT_DB_OP_GRP_DELETE_MEMBER_ALL_FAIL\n",
      "CtSimPrintErrorStat: CT_DB_OP_GRP_USER_CANCEL\n",
      "CtSimPrintErrorStat: CT_DB_OP_UNKNOWN\n",
  };
  if (gCtSimLastError == CT_DB_OP_NONE)
    SysDebugPrintf(CT_SIM_CODE, "CtSimPrintErrorStat: NO ERROR\n");
  else if (gCtSimLastError >= 0 && gCtSimLastError < (int)(sizeof kLines / sizeof kLines[0]))
    SysDebugPrintf(CT_SIM_CODE, "%s", kLines[gCtSimLastError]);
  else
    SysDebugPrintf(CT_SIM_CODE, "CtSimPrintErrorStat: Unknown Error Occur()\n");
}

BOOL CtSimCallbackNotify(CtDbOpRet opMode) {
  ASSERT_TEXT(opMode != CT_DB_OP_NONE, "opMode != CT_DB_OP_NONE");
  if (pCtSimState->pfnCtDbNotifyCb == nullptr) {
    SysDebugPrintf(CT_SIM_CODE, "CtDbSimCallbackNotify() : pCtSimState->pfnCtDbNotifyCb is NULL");
    return TRUE;
  }
  pCtSimState->pfnCtDbNotifyCb(pCtSimState->pCtDbNotifyUserData, opMode);
  return TRUE;
}

BOOL CtSimNotifyEvent(const char* handlerName, UINT16 id, ULONG p1, ULONG p2, void* data) {
  const HEventHandler h = WmGetEventHandlerByName(handlerName);
  if (h == INVALID_HOBJ || !WmIsEventHandlerValid(h) || WmGetEventHandlerState(h) != EHS_STARTED)
    return FALSE;
  WmEvent ev;
  std::memset(&ev, 0, sizeof ev);
  ev.notify.type = EV_NOTIFY;
  ev.notify.hDestEventHandler = h;
  ev.notify.nType = id;
  ev.notify.param1 = p1;
  ev.notify.param2 = p2;
  ev.notify.pParam3 = data;
  return WmSendEvent(&ev);
}
