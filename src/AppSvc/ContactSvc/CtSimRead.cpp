// SIM record reading, searching and deleting: the requests that read one
// record of a phonebook file (on a USIM one linked record of an ADN
// record), search a file for its empty records, pick a free record from
// the caches, delete a record (in delete-all mode the next used one) and
// repair the linked records of an ADN record changed by a GSM phone; and
// the extension usage tables that say which EXT1 record continues which
// number.
//
// Each request is one heap block of the SIM device's request types, freed
// right after the call; the answer reaches CtSimEventCallback.
//
// Relies on the file mapping, the module state and the SIM device.
#include <cstring>

#include "CtSimInternal.h"
#include "MemMgr.h"

namespace {

// The record index (from 0) of the linked record of ADN record `index`
// for an IAP-linked entry type, as copied into the shared record.
INT32 LinkedIndex(int entryType) {
  if (CtSimIsAnrEntry(entryType))
    return gCtSimRecord.anrRecord[entryType - CT_SIM_ENTRY_ANR].recordIndex;
  if (entryType == CT_SIM_ENTRY_SNE) return gCtSimRecord.sneRecord.recordIndex;
  if (entryType == CT_SIM_ENTRY_EMAIL) return gCtSimRecord.emailRecord.recordIndex;
  return -1;
}

bool IsTextEntry(int entryType) {
  return CtSimIsAnrEntry(entryType) || entryType == CT_SIM_ENTRY_SNE ||
         entryType == CT_SIM_ENTRY_EMAIL;
}

// The plain mapping for a record number; PBC and IAP records beyond the
// first set are counted inside the second set's file.
UINT16 PlainFile(int fileID, INT32* pRecordNumber) {
  const UINT16 id = __CtGetSimFileID(fileID, *pRecordNumber);
  if ((fileID == CT_SIM_PBC || fileID == CT_SIM_IAP) && *pRecordNumber > CtSimRecordsPerSet())
    *pRecordNumber -= CtSimRecordsPerSet();
  return id;
}

BOOL ReadRefused(UINT16 id) {
  SysDebugPrintf(CT_SIM_CODE, "CtSimReadRecord: SimReadFile FALSE ghCtSIM=%d, fileID=%x %s\n",
                 (int)ghCtSIM, (unsigned)id, CtSimSimFileName(id));
  // The caller learns of the refusal from the loading status, during the
  // loading and after it alike.
  pCtSimState->memLoadingStatus = CT_LOAD_SIM_MEMORY_FAIL;
  pCtSimState->bSimResponded = TRUE;
  gbCtNoErrorSIM = FALSE;
  return FALSE;
}

}  // namespace

// ---- Extension usage ----

void __CtSimSetExt1(INT32 extIndex, INT32 owner, BOOL bSet) {
  if (bSet) {
    if (extIndex >= 0 && extIndex < CT_SIM_FILE_RECORD_MAX) gCtUsedExt1[extIndex] = owner;
    return;
  }
  INT32 count = gCtSimFileInfo[CT_SIM_EXT1].recordCnt;
  if (count > CT_SIM_FILE_RECORD_MAX) count = CT_SIM_FILE_RECORD_MAX;
  for (INT32 i = 0; i < count; i++)
    if (gCtUsedExt1[i] == owner) {
      gCtUsedExt1[i] = -1;
      return;
    }
}

INT32 _CtGetExt1Index(int entryType, INT32 adnIndex) {
  const CtUsimCommonInfo& u = pCtSimState->usimCommonInfo;
  for (INT32 i = 0; i < u.ext1RecordCount && i < CT_SIM_FILE_RECORD_MAX; i++) {
    const CtSimExt1Entry& e = u.ext1Entry[i];
    if (e.bUsed && e.entryType == entryType && e.owner == adnIndex) return i;
  }
  return -1;
}

BOOL __CtUSimGetExt1Index(int entryType, INT32 adnIndex, INT32* pExt1Index) {
  const CtUsimCommonInfo& u = pCtSimState->usimCommonInfo;
  const INT32 count =
      u.ext1RecordCount < CT_SIM_FILE_RECORD_MAX ? u.ext1RecordCount : CT_SIM_FILE_RECORD_MAX;
  INT32 found = _CtGetExt1Index(entryType, adnIndex);
  INT32 i = 0;
  if (found < 0)
    for (; i < count; i++)
      if (!u.ext1Entry[i].bUsed) {
        found = i;
        break;
      }
  if (found >= 0 && found < count) {
    if (pExt1Index != nullptr) *pExt1Index = found;
    return TRUE;
  }
  SysDebugPrintf(CT_SIM_CODE,
                 "__CtUSimGetExt1Index (USIM) extRecordCnt = %d gCtUsimAdnIndex = %d , i = %d, "
                 "*pExt1Index = %d\n",
                 (int)count, (int)gCtUsimAdnIndex, (int)i, pExt1Index ? (int)*pExt1Index : -1);
  return FALSE;
}

INT16 _CtGetExt1UsedCount() {
  INT16 n = 0;
  CtUsimCommonInfo& u = pCtSimState->usimCommonInfo;
  if (CtSimIsUsim()) {
    for (INT32 i = 0; i < u.ext1RecordCount && i < CT_SIM_FILE_RECORD_MAX; i++)
      n += u.ext1Entry[i].bUsed ? 1 : 0;
  } else {
    INT32 max = CtSimGetRecCountMax();
    if (max > CT_SIM_FILE_RECORD_MAX) max = CT_SIM_FILE_RECORD_MAX;
    for (INT32 i = 0; i < max; i++) n += gCtUsedExt1[i] >= 0 ? 1 : 0;
  }
  u.ext1UsedCount = n;
  pCtSimState->simInfo[CT_SIM_ADN].extInfo.usedCount = n;
  return n;
}

// ---- Reading ----

BOOL CtSimReadRecord(int fileID, INT32 index, CtSimRecordCallback callback) {
  SysDebugPrintf(CT_SIM_CODE, "CtSimReadRecord CtSimFileID=%s, index=%d, gCtUsimAdnIndex=%d\n",
                 CtSimFileName(fileID), (int)index, (int)gCtUsimAdnIndex);
  if (!REQUIRE_TEXT(callback != nullptr, "callback")) return FALSE;
  if (!REQUIRE_TEXT(index >= 0, "index>=0")) return FALSE;
  if (!REQUIRE_TEXT(fileID >= 0, "simFileID>=0")) return FALSE;
  gCtSimRecordCallback = callback;
  gCtSimFileID = (CtSimFileID)fileID;
  gCtCurrentIndex = index;
  auto* req = CtSimNewRecordRequest<SimReadFileReqData>("CtSimReadRecord");
  if (req == nullptr) return FALSE;
  INT32 record = index + 1;
  UINT16 id = SIM_EFILE_INVALID;
  const BOOL usim = CtSimIsUsim();
  if (fileID == CT_SIM_ADN && usim) {
    const int e = gCtUsimAdnIndex;
    if (IsTextEntry(e) && CtSimIsIapLinked(e)) {
      __CtSetIapInfo2GlobalCtSimRecord(index);
      record = LinkedIndex(e) + 1;
    }
    id = __CtGetSimRecordFileID(CT_SIM_ADN, e, &record, index + 1);
    req->dataLen = (UINT32)gCtUsimAdnFileInfo[e].recordLen;
  } else if (gCtUsimAdnIndex == CT_SIM_ENTRY_EXT1 &&
             (fileID == CT_SIM_ADN || fileID == CT_SIM_FDN || fileID == CT_SIM_SDN ||
              fileID == CT_SIM_MSISDN)) {
    record = gCtSimRecord.xdnRecord.extIndex + 1;
    int ext = fileID == CT_SIM_ADN ? CT_SIM_EXT1 : fileID == CT_SIM_FDN ? CT_SIM_EXT2 : CT_SIM_EXT3;
    if (fileID == CT_SIM_MSISDN)
      ext = gCtSimFileInfo[CT_SIM_EXT5].recordCnt > 0 ? CT_SIM_EXT5 : CT_SIM_EXT1;
    id = __CtGetSimFileID(ext, record);
    req->dataLen =
        fileID == CT_SIM_MSISDN && ext == CT_SIM_EXT1 ? 13 : (UINT32)gCtSimFileInfo[ext].recordLen;
  } else {
    switch (fileID) {
      case CT_SIM_ADN:
      case CT_SIM_FDN:
      case CT_SIM_SDN:
      case CT_SIM_MSISDN:
      case CT_SIM_GAS:
      case CT_SIM_AAS:
      case CT_SIM_PBR:
      case CT_SIM_CCP1:
      case CT_SIM_EXT1:
      case CT_SIM_GCF_PBC:
      case CT_SIM_GCF_CC:
      case CT_SIM_PBC:
      case CT_SIM_IAP:
        id = PlainFile(fileID, &record);
        req->dataLen = (UINT32)gCtSimFileInfo[fileID].recordLen;
        if (fileID == CT_SIM_GCF_CC) {
          req->fileType = SIM_FTYPE_TRANSPARENT;
          req->recordMode = SIM_RECORD_NONE;
        }
        break;
      default:
        SysDebugPrintf(CT_SIM_CODE, "CtSimReadRecord: simFileID=%d\n", fileID);
        NEVER_GET_HERE();
        CT_FREE(req);
        return FALSE;
    }
  }
  req->fileID = id;
  req->recordIndex = req->fileType == SIM_FTYPE_TRANSPARENT ? 0 : (UINT32)record;
  const BOOL ok = id != SIM_EFILE_INVALID && SimReadFile(ghCtSIM, req);
  CT_FREE(req);
  if (!ok) return ReadRefused(id);
  SysDebugPrintf(CT_SIM_CODE, "CtSimReadRecord: SimReadFile ghCtSIM=%d fileID=%x %s\n",
                 (int)ghCtSIM, (unsigned)id, CtSimSimFileName(id));
  pCtSimState->bSimResponded = FALSE;
  return TRUE;
}

// ---- Searching ----

namespace {

// Marks every record of the file as holding data (a search that cannot run).
void MarkAllPresent(int fileID) {
  CtSimStateInfo& st = *pCtSimState;
  switch (fileID) {
    case CT_SIM_ADN: {
      CtSimInfo& adn = st.simInfo[CT_SIM_ADN];
      if (adn.pSimRecordInfo != nullptr)
        for (int i = 0; i < adn.recordCount; i++) adn.pSimRecordInfo[i].bUsed = 1;
      for (auto& row : st.usimSetInfo.recordPresent)
        for (INT32& flag : row) flag = 1;
      break;
    }
    case CT_SIM_FDN:
    case CT_SIM_SDN: {
      CtSimInfo& f = st.simInfo[fileID];
      if (f.pSimRecordInfo != nullptr)
        for (int i = 0; i < f.recordCount; i++) f.pSimRecordInfo[i].bUsed = 1;
      break;
    }
    case CT_SIM_GAS:
    case CT_SIM_AAS: {
      CtSimXasInfo& x =
          fileID == CT_SIM_GAS ? st.usimCommonInfo.gasInfo : st.usimCommonInfo.aasInfo;
      for (CtSimXasRecord& e : x.entry) e.bUsed = 1;
      break;
    }
    default:
      break;
  }
}

}  // namespace

BOOL CtSimSearchRecord(int fileID, int entryType, INT32 recordNumber,
                       CtSimRecordCallback callback) {
  if (!REQUIRE_TEXT(callback != nullptr, "callback")) return FALSE;
  if (!REQUIRE_TEXT(fileID >= 0, "simFileID>=0")) return FALSE;
  if (!REQUIRE_TEXT(entryType >= 0, "entryType>=0")) return FALSE;
  gCtSimRecordCallback = callback;
  gCtSimFileID = (CtSimFileID)fileID;
  gCtUsimAdnIndex = entryType;
  gCtCurrentIndex = recordNumber;
  SimSearchRecordReqData req;
  std::memset(&req, 0, sizeof req);
  INT32 recordLen, recordCnt;
  UINT8 pattern = 0xFF;
  if (fileID == CT_SIM_ADN) {
    INT32 record = recordNumber;
    req.fileID = __CtGetSimRecordFileID(CT_SIM_ADN, entryType, &record, 1);
    recordLen = gCtUsimAdnFileInfo[entryType].recordLen;
    recordCnt = gCtUsimAdnFileInfo[entryType].recordCnt;
    if (entryType == CT_SIM_ENTRY_GRP) pattern = 0x00;
  } else {
    req.fileID = __CtGetSimFileID(fileID, 0);
    recordLen = gCtSimFileInfo[fileID].recordLen;
    recordCnt = gCtSimFileInfo[fileID].recordCnt;
  }
  req.indexMode = SIM_RECORD_NONE;
  req.searchRrecordNum = 1;
  req.recordNum = (UINT32)recordCnt;
  req.searchMode = SIM_SIMPLE_SRCH;
  req.searchDirection = SIM_SRCH_FORWARD;
  // The pattern holds 50 bytes; a longer record is matched on its first 50.
  req.searchStringLen =
      (UINT32)(recordLen < (INT32)SIM_SEARCH_STRING_MAX ? recordLen : SIM_SEARCH_STRING_MAX);
  std::memset(req.searchString, pattern, sizeof req.searchString);
  req.enhancedSearchOffset = 0;
  req.offsetMethod = SIM_SRCH_ABSOLUTE;
  SysDebugPrintf(CT_SIM_CODE,
                 "CtSimSearchRecord CtSimFileID(%s) entryType(%s) recordIndex(%d) fileID(%x) "
                 "searchStringLen(%d) recordNum(%d)\n",
                 CtSimFileName(fileID), CtSimEntryName(entryType), (int)recordNumber,
                 (unsigned)req.fileID, (int)req.searchStringLen, (int)req.recordNum);
  if (req.fileID != SIM_EFILE_INVALID && recordLen > 0 && SimSearchRecord(ghCtSIM, &req)) {
    pCtSimState->bSimResponded = FALSE;
    return TRUE;
  }
  SysDebugPrintf(CT_SIM_CODE,
                 "CtSimSearchRecord: SimSearchRecord FALSE!!!!! ghCtSIM=%d, fileID=%x "
                 "recordIndex=%d searchStringLen=%d recordNum=%d %s\n",
                 (int)ghCtSIM, (unsigned)req.fileID, (int)recordNumber, (int)req.searchStringLen,
                 (int)req.recordNum, CtSimFileName(fileID));
  MarkAllPresent(fileID);
  return FALSE;
}

// ---- Free records ----

INT32 CtSimGetEmptyRecordIndex(int fileID) {
  const CtSimStateInfo& st = *pCtSimState;
  switch (fileID) {
    case CT_SIM_ADN:
    case CT_SIM_FDN: {
      const CtSimInfo& f = st.simInfo[fileID];
      if (f.pSimRecordInfo == nullptr) return -1;
      const INT32 count = fileID == CT_SIM_ADN
                              ? f.recordCount
                              : (gCtSimFileInfo[CT_SIM_FDN].recordCnt < f.recordCount
                                     ? gCtSimFileInfo[CT_SIM_FDN].recordCnt
                                     : f.recordCount);
      for (INT32 i = 0; i < count; i++)
        if (f.pSimRecordInfo[i].bUsed != 1) return i;
      return -1;
    }
    case CT_SIM_GAS:
    case CT_SIM_AAS: {
      const INT32* table = fileID == CT_SIM_GAS ? gpbCtIsUsedGroup : gpbCtIsUsedPhoneType;
      if (table == nullptr) return -1;
      for (INT32 i = 0; i < gCtSimFileInfo[fileID].recordCnt; i++)
        if (table[i] == 0) return i;
      return -1;
    }
    case CT_SIM_CCP1:
      return 0;
    default:
      SysDebugPrintf(CT_SIM_CODE, "CtSimGetEmptyRecordIndex: SysNeverGetHere simFileID=%d\n",
                     fileID);
      NEVER_GET_HERE();
      if (fileID >= 0 && fileID < CT_SIM_FILE_COUNT && gCtSimFileInfo[fileID].recordCnt > 0)
        return 0;
      return -1;
  }
}

// ---- Deleting ----

namespace {

// The next used record from `index` of a delete-all; -1 when none is left.
INT32 NextUsed(int fileID, INT32 index) {
  const CtSimStateInfo& st = *pCtSimState;
  switch (fileID) {
    case CT_SIM_ADN:
    case CT_SIM_FDN: {
      const CtSimInfo& f = st.simInfo[fileID];
      if (f.pSimRecordInfo == nullptr) return -1;
      for (INT32 i = index; i < f.recordCount; i++)
        if (f.pSimRecordInfo[i].bUsed == 1) return i;
      return -1;
    }
    case CT_SIM_GAS:
    case CT_SIM_AAS: {
      const INT32* table = fileID == CT_SIM_GAS ? gpbCtIsUsedGroup : gpbCtIsUsedPhoneType;
      if (table == nullptr) return -1;
      for (INT32 i = index; i < gCtSimFileInfo[fileID].recordCnt; i++)
        if (table[i] == 1) return i;
      return -1;
    }
    case CT_SIM_CCP1:
      return -1;
    default:
      SysDebugPrintf(CT_SIM_CODE, "CtSimDeleteRecord: SysNeverGetHere simFileID=%d\n", fileID);
      NEVER_GET_HERE();
      return -1;
  }
}

void EmptyGrp(SimUpdateFileReqData* req, INT32 recordLen) {
  req->fileData.grp.bUsed = TRUE;
  req->fileData.grp.groupNameIDCount = (UINT8)recordLen;
}

void EmptyPbc(SimUpdateFileReqData* req) { req->fileData.pbc.bUsed = TRUE; }

// Frees the EXT1 usage entry of the state.
void FreeExt1Entry(INT32 i) {
  CtSimExt1Entry* e = CtSimExt1At(i);
  if (e == nullptr) return;
  e->bUsed = 0;
  e->entryType = -1;
  e->owner = -1;
  e->szDigits[0] = '\0';
}

// Fills the delete request of a USIM ADN record's linked record; FALSE for
// an entry type that has nothing to delete.
BOOL FillUsimDelete(SimUpdateFileReqData* req, INT32 index) {
  const int e = gCtUsimAdnIndex;
  INT32 record = index + 1;
  switch (e) {
    case CT_SIM_ENTRY_ADN:
    case CT_SIM_ENTRY_IAP:
    case CT_SIM_ENTRY_UID:
      break;
    case CT_SIM_ENTRY_PBC:
      EmptyPbc(req);
      break;
    case CT_SIM_ENTRY_GRP:
      EmptyGrp(req, gCtUsimAdnFileInfo[CT_SIM_ENTRY_GRP].recordLen);
      break;
    case CT_SIM_ENTRY_ANR:
    case CT_SIM_ENTRY_ANRA:
    case CT_SIM_ENTRY_ANRB:
    case CT_SIM_ENTRY_ANRC:
    case CT_SIM_ENTRY_SNE:
    case CT_SIM_ENTRY_EMAIL:
      if (CtSimIsIapLinked(e)) {
        const int pos = CtSimIapPositionOf(e);
        record =
            pos >= 0 && index < CT_SIM_ADN_RECORD_MAX ? gCtUsimIapRecordNumber[index][pos] + 1 : 0;
        if (record <= 0) return FALSE;
      }
      break;
    case CT_SIM_ENTRY_EXT1:
    case CT_SIM_ENTRY_EXT1_ANR:
    case CT_SIM_ENTRY_EXT1_ANRA:
    case CT_SIM_ENTRY_EXT1_ANRB:
    case CT_SIM_ENTRY_EXT1_ANRC: {
      const int owner = e == CT_SIM_ENTRY_EXT1 ? CT_SIM_ENTRY_ADN
                                               : CT_SIM_ENTRY_ANR + (e - CT_SIM_ENTRY_EXT1_ANR);
      const INT32 ext = _CtGetExt1Index(owner, gCtCurrentIndex);
      if (ext < 0) return FALSE;
      record = ext + 1;
      FreeExt1Entry(ext);
      if (e != CT_SIM_ENTRY_EXT1)
        gCtUsimAdnFileInfo[e].recordLen = gCtUsimAdnFileInfo[CT_SIM_ENTRY_EXT1].recordLen;
      break;
    }
    default:
      return FALSE;
  }
  req->fileID = __CtGetSimRecordFileID(CT_SIM_ADN, e, &record, index + 1);
  req->recordIndex = (UINT32)record;
  req->dataLen = (UINT32)gCtUsimAdnFileInfo[e].recordLen;
  return TRUE;
}

// Fills the delete request of the extension record of a dialling number.
BOOL FillExtDelete(int fileID, SimUpdateFileReqData* req) {
  const INT32 cur = gCtCurrentIndex;
  INT32 ext;
  int extFile;
  if (fileID == CT_SIM_ADN) {
    ext = cur >= 0 && cur < CT_SIM_ADN_RECORD_MAX ? gCtUsedExt1Index[cur] : -1;
    if (ext < -1) {
      NEVER_GET_HERE();
      ext = -1;
    }
    if (cur >= 0 && cur < CT_SIM_ADN_RECORD_MAX) gCtUsedExt1Index[cur] = -1;
    __CtSimSetExt1(ext, cur, FALSE);
    extFile = CT_SIM_EXT1;
  } else {
    ext = gCtSimRecord.xdnRecord.extIndex;
    if (fileID == CT_SIM_FDN) {
      extFile = CT_SIM_EXT2;
      if (ext >= 0 && ext < CT_SIM_FILE_RECORD_MAX) gCtUsedExt2[ext] = -1;
    } else if (gCtSimFileInfo[CT_SIM_EXT5].recordCnt > 0) {
      extFile = CT_SIM_EXT5;
      if (ext >= 0 && ext < CT_SIM_FILE_RECORD_MAX) gCtUsedExt5[ext] = -1;
    } else {
      extFile = CT_SIM_EXT1;
      if (cur >= 0 && cur < CT_SIM_ADN_RECORD_MAX) gCtUsedExt1Index[cur] = -1;
      __CtSimSetExt1(ext, cur, FALSE);
    }
  }
  if (ext < 0) return FALSE;
  req->fileID = __CtGetSimFileID(extFile, ext + 1);
  req->recordIndex = (UINT32)(ext + 1);
  req->dataLen = (UINT32)gCtSimFileInfo[extFile].recordLen;
  return TRUE;
}

}  // namespace

BOOL CtSimDeleteRecord(int fileID, INT32 index, CtSimRecordCallback callback) {
  if (!REQUIRE_TEXT(callback != nullptr, "callback")) return FALSE;
  if (!REQUIRE_TEXT(index >= 0, "index>=0")) return FALSE;
  if (!REQUIRE_TEXT(fileID >= 0, "simFileID>=0")) return FALSE;
  gCtSimRecordCallback = callback;
  if (gCtSimAccessStatus == CT_CALLBACK_DELETE_ALL_SIM_RECORD) {
    const INT32 next = NextUsed(fileID, index);
    if (next < 0) {
      if (fileID == CT_SIM_ADN || fileID == CT_SIM_FDN) gCtSimFileInfo[fileID].reserved = 0;
      callback((CtSimFileID)fileID, CT_CALLBACK_DELETE_ALL_SIM_RECORD, -1, nullptr, TRUE);
      return TRUE;
    }
    index = next;
    gCtCurrentIndex = index;
  }
  if (!REQUIRE_TEXT(ghCtSIM != INVALID_HOBJ, "ghCtSIM!=INVALID_HOBJ")) return FALSE;
  auto* req = CtSimNewRecordRequest<SimUpdateFileReqData>("CtSimDeleteRecord");
  if (req == nullptr) return FALSE;
  req->recordIndex = (UINT32)index + 1;
  BOOL filled = TRUE;
  const BOOL usim = CtSimIsUsim();
  if ((fileID == CT_SIM_ADN || fileID == CT_SIM_PBC) && usim) {
    filled = FillUsimDelete(req, index);
  } else if (gCtUsimAdnIndex == CT_SIM_ENTRY_EXT1 &&
             (fileID == CT_SIM_ADN || fileID == CT_SIM_FDN || fileID == CT_SIM_MSISDN)) {
    filled = FillExtDelete(fileID, req);
  } else {
    switch (fileID) {
      case CT_SIM_ADN:
      case CT_SIM_FDN:
      case CT_SIM_MSISDN:
      case CT_SIM_GAS:
      case CT_SIM_AAS:
      case CT_SIM_CCP1:
        req->fileID = __CtGetSimFileID(fileID, index + 1);
        req->dataLen = (UINT32)gCtSimFileInfo[fileID].recordLen;
        break;
      case CT_SIM_GRP: {
        INT32 record = index + 1;
        req->fileID = __CtGetSimRecordFileID(CT_SIM_ADN, CT_SIM_ENTRY_GRP, &record, index + 1);
        req->recordIndex = (UINT32)record;
        req->dataLen = (UINT32)gCtUsimAdnFileInfo[CT_SIM_ENTRY_GRP].recordLen;
        EmptyGrp(req, gCtUsimAdnFileInfo[CT_SIM_ENTRY_GRP].recordLen);
        break;
      }
      default:
        // No record of this file is ever emptied: refused before the
        // running request's file, index and status are touched.
        SysDebugPrintf(CT_SIM_CODE, "CtSimDeleteRecord: SysNeverGetHere simFileID=%d\n", fileID);
        NEVER_GET_HERE();
        CT_FREE(req);
        return FALSE;
    }
  }
  gCtSimFileID = (CtSimFileID)fileID;
  gCtCurrentIndex = index;
  if (gCtSimAccessStatus != CT_CALLBACK_DELETE_ALL_SIM_RECORD)
    gCtSimAccessStatus = CT_CALLBACK_DELETE_SIM_RECORD;
  const BOOL ok = filled && req->fileID != SIM_EFILE_INVALID && SimUpdateFile(ghCtSIM, req);
  CT_FREE(req);
  if (!ok) {
    SysDebugPrintf(CT_SIM_CODE, "CtSimDeleteRecord:SimUpdateFile ghCtSIM=%d,index=%d\n",
                   (int)ghCtSIM, (int)index);
    pCtSimState->bSimResponded = TRUE;
    gbCtNoErrorSIM = FALSE;
    return FALSE;
  }
  SysDebugPrintf(CT_SIM_CODE, "CtSimDeleteRecord: SimUpdateFile ghCtSIM=%d,index=%d\n",
                 (int)ghCtSIM, (int)index);
  pCtSimState->bSimResponded = FALSE;
  return TRUE;
}

BOOL __CtResetUsimRecord(int fileID, INT32 index, CtSimRecordCallback callback) {
  gCtSimAccessStatus = CT_CALLBACK_DELETE_SIM_RECORD;
  const CtSimInfo& adn = pCtSimState->simInfo[CT_SIM_ADN];
  const BOOL used = adn.pSimRecordInfo != nullptr && index >= 0 && index < adn.recordCount &&
                    adn.pSimRecordInfo[index].bUsed == 1;
  const BOOL iap = CtSimEntryPresent(CT_SIM_ENTRY_IAP);
  if (fileID == CT_SIM_IAP) {
    gCtUsimAdnIndex = CT_SIM_ENTRY_IAP;
    CtSimDeleteRecord(CT_SIM_ADN, index, callback);
  } else if (fileID == CT_SIM_PBC) {
    if (used && iap) {
      gCtUsimAdnIndex = CT_SIM_ENTRY_IAP;
      CtSimDeleteRecord(CT_SIM_ADN, index, callback);
    } else if (!used && iap) {
      CtSimReadRecord(CT_SIM_IAP, index, callback);
    } else {
      gCtUsimAdnIndex = CT_SIM_ENTRY_PBC;
      CtSimDeleteRecord(CT_SIM_PBC, index, callback);
    }
  } else {
    NEVER_GET_HERE();
  }
  return TRUE;
}
