// SIM phonebook requests: CtSimRequest, the one entry by which every
// operation on the SIM phonebook starts one asynchronous card access and
// remembers in receivedCommand which step its completion belongs to; the
// open sequence of a GSM card and of a USIM; the reloads of one file set;
// and the entry points of the contacts service built on them.
//
// Relies on the card access, the phonebook state, the loading and edit
// callbacks, the contacts service's settings and identity checks, the NV
// items and the boot manager's power-save holds.
#include <cstring>

#include "BootMgr.h"
#include "CtSimInternal.h"
#include "NvItemIds.h"
#include "NvMgr.h"

namespace {

constexpr int kPowerSaveMode = 15;

BOOL Started(BOOL ok, int code) {
  if (ok) pCtSimState->receivedCommand = (INT8)code;
  return ok;
}

BOOL FileInfo(int fileID, int code) {
  return Started(CtSimGetFileInfo(fileID, __CtSimFileCallback), code);
}

BOOL Read(int fileID, int index, int code) {
  if (fileID == CT_SIM_ADN || fileID == CT_SIM_FDN || fileID == CT_SIM_SDN ||
      fileID == CT_SIM_MSISDN)
    gCtUsimAdnIndex = CT_SIM_ENTRY_ADN;
  return Started(CtSimReadRecord(fileID, index, __CtSimRecordCallback), code);
}

BOOL Write(int fileID, int index, const void* record, int code) {
  const BOOL ok =
      fileID == CT_SIM_GAS || fileID == CT_SIM_AAS
          ? (gCtSimRecordCallback = __CtSimRecordCallback, gCtUsimAdnIndex = CT_SIM_ENTRY_ADN,
             gCtCurrentIndex = index, gCtSimFileID = (CtSimFileID)fileID,
             gCtSimAccessStatus = CT_CALLBACK_INSERT_SIM_RECORD,
             __CtWriteSimRecord(fileID, index, record, __CtSimRecordCallback))
          : CtSimInsertRecord(fileID, index, static_cast<const CtSimRecord*>(record),
                              __CtSimRecordCallback);
  return Started(ok, code);
}

BOOL Delete(int fileID, int index, const CtSimRecord* record, int code) {
  if (record != nullptr && record != &gCtSimRecord) gCtSimRecord = *record;
  gCtSimAccessStatus = CT_CALLBACK_DELETE_SIM_RECORD;
  gCtUsimAdnIndex = CT_SIM_ENTRY_ADN;
  gCtCurrentIndex = index;
  return Started(CtSimDeleteRecord(fileID, index, __CtSimRecordCallback), code);
}

// The file a record of requests 3 to 7 and 50 belongs to.
int FileOf(const CtSimRecord* r, int fallback) {
  if (r == nullptr) return fallback;
  const int f = r->xdnRecord.simFileID;
  return f >= CT_SIM_ADN && f <= CT_SIM_MSISDN ? f : fallback;
}

// A write or delete of the own number on a card without an MSISDN file:
// the number lives in the own-number ini file instead.
BOOL OwnNumberInstead(int code, int index, CtSimRecord* r) {
  if (r == nullptr || r->xdnRecord.simFileID != CT_SIM_MSISDN || index != 0 ||
      pCtSimState->simInfo[CT_SIM_MSISDN].recordLength != 0)
    return FALSE;
  if (code == CT_DELETE_MSISDN_RECORD) {
    const INT8 file = r->xdnRecord.simFileID;
    std::memset(&r->xdnRecord, 0, sizeof r->xdnRecord);
    r->xdnRecord.simFileID = file;
  }
  _CtSvcSetOwnNumberInIniFile(&r->xdnRecord);
  pCtSimState->receivedCommand = (INT8)code;
  __CtSimRecordCallback(CT_SIM_MSISDN,
                        code == CT_DELETE_MSISDN_RECORD ? CT_CALLBACK_DELETE_SIM_RECORD
                                                        : CT_CALLBACK_INSERT_SIM_RECORD,
                        0, r, TRUE);
  return TRUE;
}

void AllowPowerSave() {
  BmSetPowerSaveModeEx(BM_CPU_MODEM1, kPowerSaveMode, TRUE, __FILE__, __LINE__);
}

BOOL OpenSequence() {
  CtSimStateInfo& st = *pCtSimState;
  for (int f : {CT_SIM_ADN, CT_SIM_FDN, CT_SIM_SDN}) {
    st.simInfo[f].recordCount = 0;
    st.simInfo[f].usedCount = 0;
  }
  if (!CtSimOpen()) {
    SysDebugPrintf(CT_SIM_CODE, "CtSimRequest: SIM open Failed \n");
    ASSERT_TEXT(FALSE, "FALSE");
    return TRUE;
  }
  const BOOL changed = CtSimIsChanged();
  const UINT8 type = CtSimGetCardType();
  if (type == SIM_CARD_TYPE_GSM) {
    if (CtSimIsEnabled(CT_SIM_FDN))
      st.bFdnMode = 1;
    else if (CtSimIsEnabled(CT_SIM_ADN))
      st.bFdnMode = 0;
    CtDbSdSync(changed);
    if (changed) _CtSvcResetSHA1();
    if (!CtCheckICCID()) return FALSE;
    st.bSdnEnabled = CtSimIsEnabled(CT_SIM_SDN);
    if (CtSimIsEnabled(CT_SIM_ADN)) return CtSimRequest(CT_GET_EXT1_INFO, 0, nullptr);
    if (CtSimIsEnabled(CT_SIM_FDN)) return CtSimRequest(CT_GET_EXT2_INFO, 0, nullptr);
    if (st.bSdnEnabled) return CtSimRequest(CT_GET_EXT3_INFO, 0, nullptr);
    st.memLoadingStatus = CT_LOAD_MEMORY_SUCCESS;
    SysSetModuleStatus(MID_CT, SYS_MODULE_STATUS_INITIALIZED);
    __CtSimSendNotify(CT_SIM_ADN);
    AllowPowerSave();
    return TRUE;
  }
  if (type == SIM_CARD_TYPE_USIM) {
    st.bFdnMode = CtSimIsEnabled(CT_SIM_FDN) == 1 ? 1 : 0;
    st.bSdnEnabled = CtSimIsEnabled(CT_SIM_SDN) == 1 ? 1 : 0;
    if (NvGetInt(NV_SI_ADM_GCF_STATE) == 1 && CtSimUstService(CT_UST_LOCAL_PB)) {
      SysDebugPrintf(CT_SIM_CODE, "CtSimRequest: select CT_SIM_GCF_PBC !!!!!!!!!\n");
      FileInfo(CT_SIM_GCF_PBC, CT_OPEN_SIM_FILE);
      CtSimFreeCache(CT_SIM_ADN);
      CtSimInfo& adn = st.simInfo[CT_SIM_ADN];
      adn.pSimRecordInfo = static_cast<_tagXDN*>(CT_ALLOC(sizeof(_tagXDN)));
      if (adn.pSimRecordInfo == nullptr) {
        SysDebugPrintf(CT_SIM_CODE, "CtSimResponseMain: MemAlloc Failed\n");
        return FALSE;
      }
      std::memset(adn.pSimRecordInfo, 0, sizeof(_tagXDN));
      adn.recordCount = 0;
      st.memLoadingStatus = CT_LOAD_MEMORY_SUCCESS;
      __CtSimSendNotify(CT_SIM_ADN);
      return TRUE;
    }
    CtDbSdSync(changed);
    if (changed) _CtSvcResetSHA1();
    if (!CtCheckICCID()) return FALSE;
    if (CtSimIsEnabled(CT_SIM_ADN)) return CtSimRequest(CT_GET_PBR_INFO, 0, nullptr);
    if (st.bFdnMode) return CtSimRequest(CT_GET_EXT2_INFO, 0, nullptr);
    NEVER_GET_HERE();
    return CtSimRequest(CT_GET_PBR_INFO, 0, nullptr);
  }
  st.memLoadingStatus = CT_LOAD_SIM_MEMORY_FAIL;
  SysDebugPrintf(CT_SIM_CODE, "CtSimRequest: SIM card type is SIM_CARD_TYPE_UNKNOWN \n");
  return TRUE;
}

// Codes that name no request (the steps only, and the gaps).
BOOL NeverUsed(int code) {
  switch (code) {
    case 9:
    case CT_DELETE_GROUP:
    case 32:
    case 33:
    case 34:
    case 37:
    case CT_USIM_ADN_PASS_DONE:
    case CT_ADD_ADN_RECORDS:
    case CT_DELETE_AAS:
      return TRUE;
    default:
      return code >= CT_SIM_COMMAND_END;
  }
}

}  // namespace

BOOL CtSimRequest(int code, int index, void* data) {
  CtSimStateInfo& st = *pCtSimState;
  SysDebugPrintf(CT_SIM_CODE, "CtSimRequest(): curIndex = %d simCommand=%d\n", index, code);
  if (!REQUIRE_TEXT(code >= CT_OPEN_SIM_FILE, "code >= CT_OPEN_SIM_FILE")) return FALSE;
  if (NeverUsed(code)) {
    SysDebugPrintf(CT_SIM_CODE, "CtSimRequest SysNeverGetHere code=%d\n", code);
    NEVER_GET_HERE();
    return TRUE;
  }
  // One card access at a time: a request from outside the running chain
  // while the card has not answered would overwrite that chain's state.
  if (ghCtSIM != INVALID_HOBJ && !st.bSimResponded && gCtSimCallbackDepth == 0 &&
      code != CT_CLOSE_SIM_FILE) {
    SysDebugPrintf(CT_SIM_CODE, "CtSimRequest: code=%d refused, a card request is running\n", code);
    return FALSE;
  }
  CtSimRecord* record = static_cast<CtSimRecord*>(data);
  switch (code) {
    case CT_OPEN_SIM_FILE:
      return OpenSequence();
    case CT_READ_SDN_RECORD:
      return Read(CT_SIM_SDN, index, code);
    case CT_GET_SDN_INFO:
      return FileInfo(CT_SIM_SDN, code);
    case CT_ADD_SIM_RECORD:
    case CT_WRITE_SIM_RECORD:
      if (record == nullptr) return FALSE;
      if (code == CT_ADD_SIM_RECORD) CtConvertSim2Phone(&gCtSimSharedContact, record);
      if (OwnNumberInstead(code, index, record)) return TRUE;
      return Write(FileOf(record, CT_SIM_ADN), index, record, code);
    case CT_REPLACE_SIM_RECORD: {
      if (record == nullptr) return FALSE;
      const int file = FileOf(record, CT_SIM_ADN);
      CtConvertSim2Phone(&gCtSimSharedContact, record);
      CtSimGetRecord(file, index, &gCtSimSharedRecord);
      return Delete(file, index, &gCtSimSharedRecord, code);
    }
    case CT_DELETE_ADN_RECORD:
    case CT_DELETE_FDN_RECORD:
    case CT_DELETE_MSISDN_RECORD: {
      if (record == nullptr) return FALSE;
      const int file = code == CT_DELETE_ADN_RECORD   ? CT_SIM_ADN
                       : code == CT_DELETE_FDN_RECORD ? CT_SIM_FDN
                                                      : CT_SIM_MSISDN;
      CtConvertSim2Phone(&gCtSimSharedContact, record);
      if (code == CT_DELETE_MSISDN_RECORD && OwnNumberInstead(code, index, record)) return TRUE;
      return Delete(file, index, record, code);
    }
    case CT_DELETE_ALL_ADN_RECORD:
      st.bDeleteAllSim = TRUE;
      st.receivedCommand = CT_DELETE_ADN_RECORD;
      return CtSimEventHandler(CT_DELETE_ADN_RECORD, 0);
    case CT_GET_FDN_INFO:
      return FileInfo(CT_SIM_FDN, code);
    case CT_GET_ADN_INFO:
      return FileInfo(CT_SIM_ADN, code);
    case CT_GET_GAS_INFO:
      return FileInfo(CT_SIM_GAS, code);
    case CT_GET_AAS_INFO:
      return FileInfo(CT_SIM_AAS, code);
    case CT_GET_PBR_INFO:
      return FileInfo(CT_SIM_PBR, code);
    case CT_GET_EXT1_INFO:
      return FileInfo(CT_SIM_EXT1, code);
    case CT_GET_EXT2_INFO:
      return FileInfo(CT_SIM_EXT2, code);
    case CT_GET_EXT3_INFO:
      return FileInfo(CT_SIM_EXT3, code);
    case CT_CLOSE_SIM_FILE:
      return Started(CtSimClose(), code);
    case CT_READ_ADN_RECORD:
      if (index == 0) {
        gCtSimAccessTime = TmGetElapsedTime();
        SysDebugPrintf(CT_SIM_CODE, "CtSimRequest: CT_READ_ADN_RECORD start time=%d\n",
                       (int)gCtSimAccessTime);
      }
      return Read(CT_SIM_ADN, index, code);
    case CT_READ_FDN_RECORD:
      if (index == 0) st.simInfo[CT_SIM_FDN].extInfo.usedCount = 0;
      return Read(CT_SIM_FDN, index, code);
    case CT_READ_PBR_RECORD:
      return Read(CT_SIM_PBR, index, code);
    case CT_READ_GAS_RECORD:
      return Read(CT_SIM_GAS, index, code);
    case CT_READ_AAS_RECORD:
    case CT_READ_NEW_AAS_RECORD:
      return Read(CT_SIM_AAS, index, code);
    case CT_DELETE_GAS_RECORD:
    case CT_DELETE_GAS_ENTRY:
      if (code == CT_DELETE_GAS_ENTRY && index == 0) st.simInfo[CT_SIM_ADN].curIndex = 0;
      return Delete(CT_SIM_GAS, index, nullptr, code);
    case CT_DELETE_AAS_RECORD:
      return Delete(CT_SIM_AAS, index, nullptr, code);
    case CT_WRITE_GAS_RECORD:
      return data != nullptr && Write(CT_SIM_GAS, index, data, code);
    case CT_WRITE_AAS_RECORD:
      return data != nullptr && Write(CT_SIM_AAS, index, data, code);
    case CT_ADD_GROUP_MEMBER:
    case CT_REMOVE_GROUP_MEMBER:
    case CT_CLEAR_GROUP_OF_MEMBER:
    case CT_CLEAR_AAS_OF_MEMBER:
      return record != nullptr && Write(CT_SIM_ADN, index, record, code);
    case CT_DELETE_GRP_RECORD:
      return Delete(CT_SIM_GRP, index, nullptr, code);
    case CT_RELOAD_ADN_INFO:
      return FileInfo(CT_SIM_ADN, code);
    case CT_RELOAD_FDN_INFO:
      return FileInfo(CT_SIM_FDN, code);
    case CT_CHECK_PBC_AND_USIM_RECORD:
      return Read(CT_SIM_PBC, index, code);
    case CT_READ_EXT1_RECORD:
    case CT_PREPARE_EXT1_RECORD:
      if (st.usimCommonInfo.curIndex == 0 && index == 0)
        for (CtSimExt1Entry& e : st.usimCommonInfo.ext1Entry) {
          e.bUsed = 0;
          e.recordIndex = e.entryType = e.owner = -1;
          e.szDigits[0] = '\0';
        }
      return Read(CT_SIM_EXT1, index, CT_READ_EXT1_RECORD);
    case CT_GET_MSISDN_INFO:
      st.simInfo[CT_SIM_MSISDN].recordCount = 0;
      st.simInfo[CT_SIM_MSISDN].usedCount = 0;
      return FileInfo(CT_SIM_MSISDN, code);
    case CT_READ_MSISDN_RECORD:
      return Read(CT_SIM_MSISDN, index, code);
    case CT_INSERT_SIM_RECORD:
      if (record == nullptr) return FALSE;
      st.bOpCompleted = FALSE;
      return Write(FileOf(record, CT_SIM_ADN), index, record, code);
    case CT_GET_EXT5_INFO:
      if (!CtSimOpen()) return FALSE;
      if (CtSimIsChanged()) {
        _tagXDN empty;
        std::memset(&empty, 0, sizeof empty);
        _CtSvcSetOwnNumberInIniFile(&empty);
      }
      if (CtSimIsEnabled(CT_SIM_EXT5)) return FileInfo(CT_SIM_EXT5, code);
      if (CtSimIsUsim())
        SysDebugPrintf(CT_SIM_CODE,
                       "CtSimRequest: CT_GET_EXT5_INFO CT_SIM_CARD_TYPE_USIM "
                       "gCtSimFileInfo[CT_SIM_EXT5].recordCnt = 0 !!!\n");
      return CtSimRequest(CT_GET_MSISDN_INFO, index, nullptr);
    case CT_SEARCH_GAS_RECORD:
      if (Started(CtSimSearchRecord(CT_SIM_GAS, CT_SIM_ENTRY_GAS, 0, __CtSimRecordCallback), code))
        return TRUE;
      return Read(CT_SIM_GAS, index, CT_READ_GAS_RECORD);
    case CT_SEARCH_AAS_RECORD:
      if (Started(CtSimSearchRecord(CT_SIM_AAS, CT_SIM_ENTRY_AAS, 0, __CtSimRecordCallback), code))
        return TRUE;
      return Read(CT_SIM_AAS, index, CT_READ_AAS_RECORD);
    case CT_SEARCH_ADN_RECORD:
      if (CtSimIsUsim()) {
        if (Started(CtSimSearchRecord(CT_SIM_ADN, index, st.simInfo[CT_SIM_ADN].curIndex,
                                      __CtSimRecordCallback),
                    code))
          return TRUE;
        // The search could not start: every record counts as holding data
        // and the searches go on as after a failed one.
        st.receivedCommand = (INT8)code;
        __CtSimRecordCallback(CT_SIM_ADN, CT_CALLBACK_SEARCH_SIM_RECORD, index, nullptr, FALSE);
        return TRUE;
      }
      return Read(CT_SIM_ADN, index, CT_READ_ADN_RECORD);
    case CT_SEARCH_FDN_RECORD:
      if (CtSimIsUsim() &&
          Started(CtSimSearchRecord(CT_SIM_FDN, CT_SIM_ENTRY_ADN, 0, __CtSimRecordCallback), code))
        return TRUE;
      return Read(CT_SIM_FDN, index, CT_READ_FDN_RECORD);
    case CT_SEARCH_SDN_RECORD:
      if (CtSimIsUsim() &&
          Started(CtSimSearchRecord(CT_SIM_SDN, CT_SIM_ENTRY_ADN, 0, __CtSimRecordCallback), code))
        return TRUE;
      return Read(CT_SIM_SDN, index, CT_READ_SDN_RECORD);
    default:
      SysDebugPrintf(CT_SIM_CODE, "CtSimRequest SysNeverGetHere code=%d\n", code);
      NEVER_GET_HERE();
      return TRUE;
  }
}

BOOL CtSimLoadData() { return CtSimRequest(CT_OPEN_SIM_FILE, 0, nullptr); }

BOOL CtSimChangeFdnMode() {
  if (!CtSimIsUsim() || pCtSimState->bFdnMode)
    CtSimRequest(CT_GET_EXT1_INFO, 0, nullptr);
  else
    CtSimRequest(CT_GET_PBR_INFO, 0, nullptr);
  return TRUE;
}

BOOL CtSimIsFdnMode() {
  gCtSvcInfo.bEnabledFDN = SimGetFdnEnable();
  return gCtSvcInfo.bEnabledFDN;
}

BOOL CtSimReloadData(int mode, BOOL bSatRefresh) {
  CtSimStateInfo& st = *pCtSimState;
  if (!st.bSatRefreshRequest) st.bSatRefreshRequest = bSatRefresh;
  if (!st.bSimResponded) {
    st.bReloadPending = TRUE;
    return TRUE;
  }
  st.bReloadPending = FALSE;
  SysDebugPrintf(CT_SIM_CODE,
                 "CtSimReloadData: memLoadingStatus(%d), bChangedFdnMode(%d), "
                 "bSatRefreshRequest(%d)\n",
                 st.memLoadingStatus, (int)st.bFdnMode, (int)st.bSatRefreshRequest);
  if (!st.bSatRefreshRequest && mode >= 0 && mode < CT_SIM_INFO_MAX &&
      st.simInfo[mode].pSimRecordInfo != nullptr) {
    if (mode == CT_SIM_ADN && !CtSimIsFdnMode()) st.simInfo[CT_SIM_ADN].bInvalidbutRWallowed = TRUE;
    return TRUE;
  }
  switch (mode) {
    case CT_SIM_ADN: {
      const BOOL cache = st.simInfo[CT_SIM_ADN].pSimRecordInfo != nullptr;
      if (cache) CtSvcReloadSimRoutine();
      st.bFdnMode = 0;
      st.simInfo[CT_SIM_ADN].recordCount = 0;
      st.simInfo[CT_SIM_ADN].curIndex = 0;
      st.simInfo[CT_SIM_ADN].usedCount = 0;
      st.memLoadingStatus = CT_LOAD_MEMORY_INITIALIZE;
      BmSetPowerSaveModeEx(BM_CPU_MODEM1, kPowerSaveMode, FALSE, __FILE__, __LINE__);
      SysDebugPrintf(CT_SIM_CODE, "BmSetPowerSaveMode FALSE : CtSimReloadData!!");
      if (cache) _CtDbCtIntialGrpMembersInfo();
      CtSimChangeFdnMode();
      break;
    }
    case CT_SIM_FDN: {
      const BOOL cache = st.simInfo[CT_SIM_FDN].pSimRecordInfo != nullptr;
      if (cache) CtSvcReloadSimRoutine();
      st.bFdnMode = 1;
      if (cache) _CtDbCtIntialGrpMembersInfo();
      st.memLoadingStatus = CT_LOAD_MEMORY_INITIALIZE;
      st.simInfo[CT_SIM_FDN].recordCount = 0;
      st.simInfo[CT_SIM_FDN].curIndex = 0;
      st.simInfo[CT_SIM_FDN].usedCount = 0;
      CtSimRequest(CT_GET_EXT2_INFO, 0, nullptr);
      break;
    }
    case CT_SIM_SDN:
      CtSimRequest(CT_GET_SDN_INFO, 0, nullptr);
      break;
    case CT_SIM_MSISDN:
      CtSimRequest(CtSimIsUsim() ? CT_GET_EXT5_INFO : CT_GET_MSISDN_INFO, 0, nullptr);
      break;
    default:
      NEVER_GET_HERE();
      break;
  }
  return TRUE;
}

BOOL CtSimGetFileInfoOnly(int mode) {
  CtSimStateInfo& st = *pCtSimState;
  if (!st.bSimResponded) {
    st.bReloadPending = TRUE;
    return TRUE;
  }
  st.bReloadPending = FALSE;
  if (mode == 0)
    CtSimRequest(CT_RELOAD_ADN_INFO, 0, nullptr);
  else if (mode == 1)
    CtSimRequest(CT_RELOAD_FDN_INFO, 0, nullptr);
  else
    NEVER_GET_HERE();
  return TRUE;
}

void CtSimSetParam1(int type) { pCtSimState->satRefreshType = type; }

void _CtSimEndLoading(int notifyFile, const char* powerLine) {
  CtSimStateInfo& st = *pCtSimState;
  st.memLoadingStatus = CT_LOAD_MEMORY_SUCCESS;
  st.bSatRefreshRequest = FALSE;
  SysSetModuleStatus(MID_CT, SYS_MODULE_STATUS_INITIALIZED);
  __CtSimSendNotify(notifyFile);
  AllowPowerSave();
  if (powerLine != nullptr) SysDebugPrintf(CT_SIM_CODE, "%s", powerLine);
}
