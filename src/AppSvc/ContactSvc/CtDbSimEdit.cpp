// SIM phonebook edit completion and database mirror: the write, delete and
// delete-all branches of the record callback, the editing steps of
// CtSimEventHandler (replace, delete-all, group membership, group and
// number-type removal), the cache updates after a card change, and
// __CtSimSyncNotify, which mirrors every change of the card into the
// contact database and tells the database's caller the result.
//
// Relies on the requests, the record conversion, the phonebook state and
// the contacts database's SIM rows, groups and bulk operations.
#include <cstring>

#include "CtSimInternal.h"

INT32 gCtSimDeletingGroup = -1;
INT32 gCtSimDeletingAas = -1;
INT32 gCtSimDeletingAasSlot = -1;

namespace {

CtRecordType TypeOf(int file) {
  return file == CT_SIM_FDN      ? CT_RECORD_TYPE_FDN
         : file == CT_SIM_MSISDN ? CT_RECORD_TYPE_MSISDN
                                 : CT_RECORD_TYPE_ADN;
}

BOOL ListsGroup(int index, int group) {
  const CtSimInfo& adn = pCtSimState->simInfo[CT_SIM_ADN];
  if (adn.pSimRecordInfo == nullptr || index < 0 || index >= adn.recordCount) return FALSE;
  const CtSimA8Record* a8 = pCtSimState->usimSetInfo.a8Record[index];
  return adn.pSimRecordInfo[index].bUsed && a8 != nullptr && group >= 0 &&
         group < CT_SIM_GROUP_MAX && a8->bMember[group];
}

BOOL HasGroups(int index) {
  const CtSimInfo& adn = pCtSimState->simInfo[CT_SIM_ADN];
  if (adn.pSimRecordInfo == nullptr || index < 0 || index >= adn.recordCount) return FALSE;
  const CtSimA8Record* a8 = pCtSimState->usimSetInfo.a8Record[index];
  if (!adn.pSimRecordInfo[index].bUsed || a8 == nullptr) return FALSE;
  for (INT32 m : a8->bMember)
    if (m) return TRUE;
  return FALSE;
}

int FirstUsedXas(const CtSimXasInfo& x, int from) {
  for (int i = from; i < x.recordCnt && i < CT_SIM_XAS_RECORD_MAX; i++)
    if (x.entry[i].bUsed) return i;
  return -1;
}

void RecountXas(CtSimXasInfo& x) {
  x.usedCount = 0;
  for (int i = 0; i < x.recordCnt && i < CT_SIM_XAS_RECORD_MAX; i++)
    x.usedCount += x.entry[i].bUsed ? 1 : 0;
}

BOOL BulkStopped() {
  for (HDB h = 0; h <= 2; h++) {
    const CtDbOpStatus* s = CtDbBulkOpGetInfo(h);
    if (s != nullptr && (s->state == CT_DB_OP_STOPPED || s->state == CT_DB_OP_CLOSED)) {
      SysDebugPrintf(CT_SIM_CODE, "__CtSimRecordCallback:boInfo->state (%d)\n", s->state);
      return TRUE;
    }
  }
  return FALSE;
}

// The group-only record of ADN record index with its cached group flags.
void GroupRecord(CtSimRecord* r, int index) {
  CtSimClearRecord(r);
  r->index = index;
  r->xdnRecord.index = index;
  r->xdnRecord.simFileID = CT_SIM_ADN;
  const CtSimA8Record* a8 = index >= 0 && index < CT_SIM_ADN_RECORD_MAX
                                ? pCtSimState->usimSetInfo.a8Record[index]
                                : nullptr;
  if (a8 != nullptr) std::memcpy(r->grpRecord.bMember, a8->bMember, sizeof r->grpRecord.bMember);
}

void CountGroups(CtSimRecord* r) {
  r->grpRecord.count = 0;
  for (INT32 m : r->grpRecord.bMember) r->grpRecord.count += m ? 1 : 0;
}

UINT8 Mark(int index) {
  return index >= 0 && index < CT_RECORD_CNT_MAX ? gCtSvcInfo.grpMarks[index] : 0;
}

// The next ADN record after `from` whose mark takes part in a member change.
int NextMarked(int from, UINT8 a, UINT8 b) {
  const INT32 n = pCtSimState->simInfo[CT_SIM_ADN].recordCount;
  for (int i = from + 1; i < n && i < CT_RECORD_CNT_MAX; i++)
    if (gCtSvcInfo.grpMarks[i] == a || gCtSvcInfo.grpMarks[i] == b) return i;
  return -1;
}

void MemberStep(int command, int index) {
  const int g = gCtSvcInfo.simGroupInWork;
  CtSimRecord r;
  GroupRecord(&r, index);
  const UINT8 m = Mark(index);
  if (g >= 0 && g < CT_SIM_GROUP_MAX) {
    if (command == CT_ADD_GROUP_MEMBER) {
      if (m == CT_MARK_JOIN) r.grpRecord.bMember[g] = 1;
      if (m == CT_MARK_LEAVE) r.grpRecord.bMember[g] = 0;
    } else if (command == CT_REMOVE_GROUP_MEMBER) {
      if (m == CT_MARK_JOIN || m == CT_MARK_STAY) {
        if (index < CT_RECORD_CNT_MAX) gCtSvcInfo.grpMarks[index] = CT_MARK_LEAVE;
        r.grpRecord.bMember[g] = 0;
      }
    }
  }
  CountGroups(&r);
  CtSimRequest(command, index, &r);
}

void ClearGroupStep(int index) {
  CtSimRecord r;
  GroupRecord(&r, index);
  if (index < CT_RECORD_CNT_MAX) gCtSvcInfo.grpMarks[index] = CT_MARK_LEAVE;
  const int g = gCtSimDeletingGroup;
  if (g >= 0 && g < CT_SIM_GROUP_MAX) r.grpRecord.bMember[g] = 0;
  CountGroups(&r);
  CtSimRequest(CT_CLEAR_GROUP_OF_MEMBER, index, &r);
}

// Starts or ends the removal of group g.
void RemoveGroupStep(int g) {
  CtSimStateInfo& st = *pCtSimState;
  gCtSimDeletingGroup = g;
  st.bDeletingGroup = TRUE;
  const int next = _CtSimNextGroupMember(0, g);
  if (next >= 0) {
    ClearGroupStep(next);
    return;
  }
  st.bDeletingGroup = FALSE;
  CtSimRequest(CT_DELETE_GAS_RECORD, g, nullptr);
}

void AasRecord(CtSimRecord* r, int index) {
  CtSimRecord cached;
  CtSimGetRecord(CT_SIM_ADN, index, &cached);
  GroupRecord(r, index);
  std::memcpy(r->anrRecord, cached.anrRecord, sizeof r->anrRecord);
  std::memcpy(&r->iapRecord, &cached.iapRecord, sizeof r->iapRecord);
  const int k = gCtSimDeletingAasSlot;
  if (k >= 0 && k < CT_SIM_ANR_FILE_MAX && r->anrRecord[k].aasIndex == gCtSimDeletingAas)
    r->anrRecord[k].aasIndex = -1;
}

void RemoveAasStep(int t) {
  CtSimStateInfo& st = *pCtSimState;
  gCtSimDeletingAas = t;
  st.bDeletingAas = TRUE;
  int slot = -1;
  const int next = _CtSimNextAasUser(0, t, &slot);
  if (next >= 0) {
    gCtSimDeletingAasSlot = slot;
    CtSimRecord r;
    AasRecord(&r, next);
    CtSimRequest(CT_CLEAR_AAS_OF_MEMBER, next, &r);
    return;
  }
  st.bDeletingAas = FALSE;
  CtSimRequest(CT_DELETE_AAS_RECORD, t, nullptr);
}

// A delete-all of ADN (6) or FDN (7): the next used record from index.
void DeleteAllStep(int command, int index) {
  CtSimStateInfo& st = *pCtSimState;
  const int file = command == CT_DELETE_FDN_RECORD ? CT_SIM_FDN : CT_SIM_ADN;
  const CtSimInfo& f = st.simInfo[file];
  for (int i = index; f.pSimRecordInfo != nullptr && i < f.recordCount; i++) {
    if (!f.pSimRecordInfo[i].bUsed) continue;
    CtSimGetRecord(file, i, &gCtSimSharedRecord);
    st.receivedCommand = (INT8)command;
    CtSimRequest(command, i, &gCtSimSharedRecord);
    return;
  }
  SysDebugPrintf(CT_SIM_CODE, "CtSimEventHandler:bDeleteAllSim set FALSE\n");
  st.bDeleteAllSim = FALSE;
  CtSimCallbackNotify(CT_DB_OP_SUCCESS);
}

// The mirror of a written ADN, FDN or MSISDN record.
BOOL WriteDone(CtSimFileID file, int index, const CtSimRecord* written) {
  CtSimStateInfo& st = *pCtSimState;
  if (written != nullptr && written != &gCtSimSharedRecord) gCtSimSharedRecord = *written;
  if (!CtSimLoadUsimAdnRecord(file, index, &gCtSimSharedRecord)) return FALSE;
  if (gCtSimSharedRecord.xdnRecord.bUsed) {
    std::memset(&gCtSimSharedContact, 0, sizeof gCtSimSharedContact);
    CtConvertSim2Phone(&gCtSimSharedContact, &gCtSimSharedRecord);
    gCtSimSharedContact.index = index;
    gCtSimSharedContact.recordType = TypeOf(file);
    if (gCtSvcInfo.simWriteFlag) {
      int cid = index;
      __CtSimSyncNotify(CT_SIM_OP_UPDATE_CTRECORD, &cid, TypeOf(file), &gCtSimSharedRecord);
    } else {
      __CtSimSyncNotify(CT_SIM_OP_ADD_CTRECORD, nullptr, 0, &gCtSimSharedRecord);
    }
    CtSimCallbackNotify(CT_DB_OP_SUCCESS);
    return TRUE;
  }
  CtSimA8Record* a8 =
      index >= 0 && index < CT_SIM_ADN_RECORD_MAX ? st.usimSetInfo.a8Record[index] : nullptr;
  if (a8 == nullptr) {
    SysDebugPrintf(CT_SIM_CODE,
                   "__CtSimRecordCallback: pCtSimState->usimSetInfo.a8Record[index] == NULL please "
                   "check the reason index(%d)!!!!\n",
                   index);
    a8 = CtSimEnsureA8Record(index);
  }
  if (a8 != nullptr && !st.bDeletingAas) {
    a8->groupCount = gCtSimSharedRecord.grpRecord.count;
    std::memcpy(a8->bMember, gCtSimSharedRecord.grpRecord.bMember, sizeof a8->bMember);
  }
  int cid = index;
  __CtSimSyncNotify(CT_SIM_OP_UPDATE_CTRECORD_GRPINFO, &cid, gCtSvcInfo.simGroupInWork,
                    &gCtSimSharedRecord);
  const int command = st.receivedCommand;
  if (command == CT_CLEAR_GROUP_OF_MEMBER) {
    const int next = _CtSimNextGroupMember(index + 1, gCtSimDeletingGroup);
    if (next >= 0) {
      ClearGroupStep(next);
    } else {
      st.bDeletingGroup = FALSE;
      CtSimRequest(CT_DELETE_GAS_RECORD, gCtSimDeletingGroup, nullptr);
    }
  } else if (command == CT_CLEAR_AAS_OF_MEMBER) {
    int slot = -1;
    const int next = _CtSimNextAasUser(index + 1, gCtSimDeletingAas, &slot);
    if (next >= 0) {
      gCtSimDeletingAasSlot = slot;
      CtSimRecord r;
      AasRecord(&r, next);
      CtSimRequest(CT_CLEAR_AAS_OF_MEMBER, next, &r);
    } else {
      st.bDeletingAas = FALSE;
      CtSimRequest(CT_DELETE_AAS_RECORD, gCtSimDeletingAas, nullptr);
    }
  } else if ((command == CT_ADD_GROUP_MEMBER || command == CT_REMOVE_GROUP_MEMBER) &&
             !gCtSvcInfo.singleContact) {
    // The member change goes on with the next marked record.
    const int next = command == CT_ADD_GROUP_MEMBER ? NextMarked(index, CT_MARK_JOIN, CT_MARK_LEAVE)
                                                    : NextMarked(index, CT_MARK_JOIN, CT_MARK_STAY);
    if (next >= 0)
      MemberStep(command, next);
    else
      CtSimCallbackNotify(CT_DB_OP_SUCCESS);
  } else {
    CtSimCallbackNotify(CT_DB_OP_SUCCESS);
  }
  return TRUE;
}

void XasWriteDone(CtSimFileID file, int index, const CtSimXasRecord* e) {
  CtSimStateInfo& st = *pCtSimState;
  CtSimXasInfo& x = file == CT_SIM_GAS ? st.usimCommonInfo.gasInfo : st.usimCommonInfo.aasInfo;
  if (e != nullptr && index >= 0 && index < CT_SIM_XAS_RECORD_MAX) {
    x.entry[index] = *e;
    x.entry[index].index = index;
  }
  RecountXas(x);
  if (file == CT_SIM_GAS && e != nullptr) {
    CtGroupRecord g;
    std::memset(&g, 0, sizeof g);
    g.index = index;
    g.devtype = CT_USE_TYPE_SIM;
    CtCopyUtf8(g.szName, sizeof g.szName, e->szName);
    if (__CtSimSyncNotify(
            gCtSvcInfo.simWriteFlag ? CT_SIM_OP_UPDATE_GRPRECORD : CT_SIM_OP_ADD_GRPRECORD, &g, 0,
            nullptr) != -1)
      return;
  }
  CtSimCallbackNotify(CT_DB_OP_SUCCESS);
}

void DeleteDone(CtSimFileID file, int index, const CtSimRecord* deleted) {
  CtSimStateInfo& st = *pCtSimState;
  switch (file) {
    case CT_SIM_ADN:
    case CT_SIM_FDN: {
      CtSimUnloadUsimXdnRecord(file, index);
      int cid = index;
      __CtSimSyncNotify(CT_SIM_OP_DELETE_CTRECORD, &cid, TypeOf(file), nullptr);
      CtSimPrintErrorStat();
      CtSimInfo& f = st.simInfo[file];
      if (f.pSimRecordInfo != nullptr && index >= 0 && index < f.recordCount)
        f.pSimRecordInfo[index].bUsed = 0;
      if (st.receivedCommand == CT_REPLACE_SIM_RECORD) {
        if (deleted != nullptr && deleted != &gCtSimSharedRecord) gCtSimSharedRecord = *deleted;
        CtSimEventHandler(CT_REPLACE_SIM_RECORD, index);
        return;
      }
      if (BulkStopped()) return;
      if (st.bDeleteAllSim) {
        SysDebugPrintf(CT_SIM_CODE,
                       "__CtSimRecordCallback:pCtSimState->bDeleteAllSim (%d), recordCount (%d)\n",
                       (int)st.bDeleteAllSim, (int)f.recordCount);
        DeleteAllStep(file == CT_SIM_FDN ? CT_DELETE_FDN_RECORD : CT_DELETE_ADN_RECORD, index + 1);
        return;
      }
      SysDebugPrintf(CT_SIM_CODE, "__CtSimRecordCallback:CT_DB_OP_SUCCESS\n");
      CtSimCallbackNotify(CT_DB_OP_SUCCESS);
      return;
    }
    case CT_SIM_MSISDN: {
      CtSimUnloadUsimXdnRecord(file, index);
      CtSimInfo& f = st.simInfo[CT_SIM_MSISDN];
      if (f.pSimRecordInfo != nullptr && index >= 0 && index < f.recordCount)
        f.pSimRecordInfo[index].bUsed = 0;
      if (!BulkStopped()) CtSimCallbackNotify(CT_DB_OP_SUCCESS);
      return;
    }
    case CT_SIM_GAS: {
      CtSimXasInfo& x = st.usimCommonInfo.gasInfo;
      if (index >= 0 && index < CT_SIM_XAS_RECORD_MAX) x.entry[index].bUsed = 0;
      CtGroupRecord g;
      std::memset(&g, 0, sizeof g);
      g.index = index;
      g.devtype = CT_USE_TYPE_SIM;
      __CtSimSyncNotify(CT_SIM_OP_DELETE_GRPRECORD, &g, 0, nullptr);
      gCtSimDeletingGroup = index;
      RecountXas(x);
      if (st.receivedCommand == CT_DELETE_GAS_ENTRY) {
        const int next = FirstUsedXas(x, index + 1);
        if (next >= 0) {
          CtSimEventHandler(CT_DELETE_GAS_ENTRY, next);
          return;
        }
      } else {
        const int member = _CtSimNextGroupMember(0, index);
        if (member >= 0) {
          ClearGroupStep(member);
          return;
        }
      }
      CtSimCallbackNotify(CT_DB_OP_SUCCESS);
      return;
    }
    case CT_SIM_AAS: {
      CtSimXasInfo& x = st.usimCommonInfo.aasInfo;
      if (index >= 0 && index < CT_SIM_XAS_RECORD_MAX) x.entry[index].bUsed = 0;
      RecountXas(x);
      // The type's record was the last step of its removal.
      st.bDeletingAas = FALSE;
      CtSimCallbackNotify(CT_DB_OP_SUCCESS);
      return;
    }
    case CT_SIM_GRP: {
      CtSimA8Record* a8 =
          index >= 0 && index < CT_SIM_ADN_RECORD_MAX ? st.usimSetInfo.a8Record[index] : nullptr;
      if (a8 != nullptr) {
        int flags[CT_SIM_GROUP_MAX];
        for (int g = 0; g < CT_SIM_GROUP_MAX; g++) flags[g] = a8->bMember[g];
        CtSimRecord r;
        GroupRecord(&r, index);
        std::memcpy(r.grpRecord.bMember, flags, sizeof flags);
        int cid = index;
        __CtSimSyncNotify(CT_SIM_OP_DELETE_CTRECORD_GRPINFO, &cid, 0, &r);
        a8->groupCount = 0;
        std::memset(a8->bMember, 0, sizeof a8->bMember);
      }
      CtSimEventHandler(CT_DELETE_GRP_RECORD, index);
      return;
    }
    default:
      return;
  }
}

void DeleteAllDone(CtSimFileID file) {
  CtSimStateInfo& st = *pCtSimState;
  if (file < 0 || file >= CT_SIM_INFO_MAX) return;
  CtSimInfo& f = st.simInfo[file];
  for (int i = 0; f.pSimRecordInfo != nullptr && i < f.recordCount; i++)
    if (f.pSimRecordInfo[i].bUsed) CtSimUnloadUsimXdnRecord(file, i);
  if (file == CT_SIM_ADN && CtSimIsUsim()) CtSimFreeUsimSetInfo();
  // The file keeps its records; they are all empty now.
  f.curIndex = 0;
  f.usedCount = 0;
  CtSimCallbackNotify(CT_DB_OP_SUCCESS);
}

}  // namespace

int _CtSimNextGroupMember(int from, int group) {
  const INT32 n = pCtSimState->simInfo[CT_SIM_ADN].recordCount;
  for (int i = from < 0 ? 0 : from; i < n; i++)
    if (ListsGroup(i, group)) return i;
  return -1;
}

int _CtSimNextAasUser(int from, int aasIndex, int* pSlot) {
  const CtSimStateInfo& st = *pCtSimState;
  const CtSimInfo& adn = st.simInfo[CT_SIM_ADN];
  const CtUsimCommonInfo& u = st.usimCommonInfo;
  for (int i = from < 0 ? 0 : from; adn.pSimRecordInfo != nullptr && i < adn.recordCount; i++) {
    if (st.usimSetInfo.a8Record[i] == nullptr) continue;
    CtSimRecord r;
    CtSimGetRecord(CT_SIM_ADN, i, &r);
    for (int k = 0; k < CT_SIM_ANR_FILE_MAX; k++)
      if (u.anrFileInfo[k].bUsed && r.anrRecord[k].szNumber[0] != '\0' &&
          r.anrRecord[k].aasIndex == aasIndex) {
        if (pSlot != nullptr) *pSlot = k;
        return i;
      }
  }
  return -1;
}

INT32 __CtSimSyncNotify(int mode, void* data, int arg, CtSimRecord* pRecord) {
  pCtSimState->bOpCompleted = TRUE;
  BOOL ok = FALSE;
  CtDbOpRet fail = CT_DB_OP_NONE;
  const char* failLine = "";
  const int cid = data != nullptr ? *static_cast<const int*>(data) : 0;
  static const int kNoFlags[CT_SIM_GROUP_MAX] = {};
  const int* flags = pRecord != nullptr ? pRecord->grpRecord.bMember : kNoFlags;
  switch (mode) {
    case CT_SIM_OP_ADD_CTRECORD:
      ok = CtDbCtAddSim(&gCtSimSharedContact);
      fail = CT_DB_OP_CT_ADD_FAIL;
      failLine = "__CtSimSyncNotify: Add To DB Fail\n";
      break;
    case CT_SIM_OP_UPDATE_CTRECORD:
      ok = CtDbCtUpdateSim(cid, (CtRecordType)arg, &gCtSimSharedContact);
      fail = CT_DB_OP_CT_UPDATE_FAIL;
      failLine = "__CtSimSyncNotify: CT_SIM_OP_UPDATE_CTRECORD Fail\n";
      break;
    case CT_SIM_OP_DELETE_CTRECORD:
      ok = CtDbCtDeleteSim(cid, (CtRecordType)arg);
      fail = CT_DB_OP_CT_DELETE_FAIL;
      failLine = "__CtSimSyncNotify: CT_SIM_OP_DELETE_CTRECORD Fail\n";
      break;
    case CT_SIM_OP_ADD_GRPRECORD:
      ok = CtDbGrpAddSim(static_cast<CtGroupRecord*>(data));
      fail = CT_DB_OP_GRP_ADD_FAIL;
      failLine = "__CtSimSyncNotify: CT_SIM_OP_ADD_GRPRECORD Fail\n";
      break;
    case CT_SIM_OP_UPDATE_GRPRECORD:
      ok = CtDbGrpUpdateSim(static_cast<CtGroupRecord*>(data));
      fail = CT_DB_OP_GRP_UPDATE_FAIL;
      failLine = "__CtSimSyncNotify: CT_SIM_OP_UPDATE_GRPRECORD Fail\n";
      break;
    case CT_SIM_OP_DELETE_GRPRECORD:
      ok = CtDbGrpDeleteSim(static_cast<CtGroupRecord*>(data));
      fail = CT_DB_OP_GRP_DELETE_FAIL;
      failLine = "__CtSimSyncNotify: CT_SIM_OP_DELETE_GRPRECORD Fail\n";
      break;
    case CT_SIM_OP_UPDATE_CTRECORD_GRPINFO:
      ok = CtDbGrpUpdateCtMemberSim(arg, cid, flags);
      fail = CT_DB_OP_GRP_UPDATE_MEMEBER_FAIL;
      failLine = "__CtSimSyncNotify: CT_SIM_OP_UPDATE_CTRECORD_GRPINFO Fail\n";
      break;
    case CT_SIM_OP_DELETE_CTRECORD_GRPINFO:
      ok = CtDbGrpDeleteCtMemberSim(cid, flags);
      fail = CT_DB_OP_GRP_DELETE_MEMBER_FAIL;
      failLine = "__CtSimSyncNotify: CT_SIM_OP_DELETE_CTRECORD_GRPINFO Fail\n";
      break;
    case CT_SIM_OP_ADD_CTRECORDS:
      ok = _CtDbCtAddAdnInUsimRecords(static_cast<int*>(data), arg);
      fail = CT_DB_OP_CT_ADD_FAIL;
      failLine = "__CtSimSyncNotify: CT_SIM_OP_ADD_CTRECORDS Add To DB Fail\n";
      break;
    default:
      SysDebugPrintf(CT_SIM_CODE, "__CtSimSyncNotify: CT_SIM_ERR_MODE_NOT_SUPPORT\n");
      CtSimSetError((CtDbOpRet)CT_SIM_ERR_MODE_NOT_SUPPORT);
      return CT_SIM_ERR_MODE_NOT_SUPPORT;
  }
  if (ok) {
    CtSimSetError(CT_DB_OP_NONE);
    return -1;
  }
  SysDebugPrintf(CT_SIM_CODE, "%s", failLine);
  CtSimSetError(fail);
  CtSimCallbackNotify(fail);
  return fail;
}

BOOL CtSimLoadUsimAdnRecord(int fileID, int index, const CtSimRecord* r) {
  if (!REQUIRE_TEXT(r != nullptr, "pRecord")) return FALSE;
  CtSimStateInfo& st = *pCtSimState;
  if (fileID != CT_SIM_ADN && fileID != CT_SIM_FDN && fileID != CT_SIM_MSISDN) {
    NEVER_GET_HERE();
    return FALSE;
  }
  CtSimInfo& f = st.simInfo[fileID];
  const BOOL inCache = f.pSimRecordInfo != nullptr && index >= 0 && index < f.recordCount;
  const BOOL usim =
      fileID == CT_SIM_ADN && CtSimIsUsim() && index >= 0 && index < CT_SIM_ADN_RECORD_MAX;
  CtUsimSetInfo& u = st.usimSetInfo;
  if (!r->xdnRecord.bUsed) {
    if (!usim) return TRUE;
    CtSimA8Record* a8 = CtSimEnsureA8Record(index);
    if (a8 == nullptr) {
      SysDebugPrintf(CT_SIM_CODE, "CtSimLoadUsimAdnRecord: MemAlloc Failed\n");
      return FALSE;
    }
    if (st.bDeletingAas) {
      for (int k = 0; k < CT_SIM_ANR_FILE_MAX; k++) {
        const INT32 ri = r->anrRecord[k].recordIndex;
        if (ri >= 0 && ri < CT_SIM_ADN_RECORD_MAX)
          u.anrAasIndex[k][ri] =
              r->anrRecord[k].szNumber[0] != '\0' ? r->anrRecord[k].aasIndex : -1;
      }
    } else {
      a8->groupCount = r->grpRecord.count;
      std::memcpy(a8->bMember, r->grpRecord.bMember, sizeof a8->bMember);
    }
    return TRUE;
  }
  if (inCache) {
    std::memcpy(&f.pSimRecordInfo[index], &r->xdnRecord, sizeof(_tagXDN));
    f.pSimRecordInfo[index].index = index;
    f.pSimRecordInfo[index].simFileID = (INT8)fileID;
  }
  if (usim) {
    for (int k = 0; k < CT_SIM_ANR_FILE_MAX; k++) {
      const CtSimAnrRecord& a = r->anrRecord[k];
      const INT32 ri = a.recordIndex;
      if (ri < 0 || ri >= CT_SIM_ADN_RECORD_MAX) continue;
      // The cache keeps an international additional number with its '+'.
      char number[42];
      if (a.bInternational && a.szNumber[0] != '+' && a.szNumber[0] != '\0') {
        number[0] = '+';
        CtSimCopy(number + 1, 41, a.szNumber);
      } else {
        CtSimCopy(number, 42, a.szNumber);
      }
      if (!CtSimSetUsimText(&u.szAnr[k][ri], number, 42)) {
        SysDebugPrintf(CT_SIM_CODE, "CtSimLoadUsimAdnRecord: MemAlloc Failed\n");
        return FALSE;
      }
      u.anrAasIndex[k][ri] = number[0] != '\0' ? a.aasIndex : -1;
    }
    const CtSimTextRecord* texts[2] = {&r->sneRecord, &r->emailRecord};
    char** slots[2] = {u.szSecondName, u.szEmail};
    for (int t = 0; t < 2; t++) {
      const INT32 ri = texts[t]->recordIndex;
      if (ri < 0 || ri >= CT_SIM_ADN_RECORD_MAX) continue;
      if (!CtSimSetUsimText(&slots[t][ri], texts[t]->szText,
                            (int)std::strlen(texts[t]->szText) + 1)) {
        SysDebugPrintf(CT_SIM_CODE, "CtSimLoadUsimAdnRecord: MemAlloc Failed\n");
        return FALSE;
      }
    }
    CtSimA8Record* a8 = CtSimEnsureA8Record(index);
    if (a8 == nullptr) {
      SysDebugPrintf(CT_SIM_CODE, "CtSimLoadUsimAdnRecord: MemAlloc Failed\n");
      return FALSE;
    }
    a8->groupCount = r->grpRecord.count;
    std::memcpy(a8->bMember, r->grpRecord.bMember, sizeof a8->bMember);
    a8->bHidden = r->bHidden;
    std::memcpy(a8->iapIndex, r->iapRecord.index, sizeof a8->iapIndex);
  } else if (fileID != CT_SIM_ADN) {
    CtSimExtInfo& e = f.extInfo;
    const INT32 ext = r->xdnRecord.extIndex;
    if (ext >= 0 && e.pbRecordArray != nullptr) {
      _SysSaveAssertMsg(
          "CtSimUnloadUsimXdnRecord : pCtSimState->simInfo[simFileID].pSimRecordInfo[index]."
          "extIndex(%d),  pCtSimState->simInfo[fileID].extInfo.recordCount(%d)\n",
          (int)ext, (int)e.recordCount);
      if (ASSERT_TEXT(ext < e.recordCount, "extIndex < extInfo.recordCount"))
        e.pbRecordArray[ext] = 1;
    }
    e.usedCount = 0;
    for (INT32 i = 0; e.pbRecordArray != nullptr && i < e.recordCount; i++)
      e.usedCount += e.pbRecordArray[i];
  }
  f.curIndex = (INT16)index;
  return TRUE;
}

BOOL CtSimUnloadUsimXdnRecord(int fileID, int index) {
  CtSimStateInfo& st = *pCtSimState;
  if (fileID != CT_SIM_ADN && fileID != CT_SIM_FDN && fileID != CT_SIM_MSISDN) {
    NEVER_GET_HERE();
    return FALSE;
  }
  CtSimInfo& f = st.simInfo[fileID];
  if (f.pSimRecordInfo == nullptr || index < 0 || index >= f.recordCount) return TRUE;
  _tagXDN& x = f.pSimRecordInfo[index];
  if (fileID == CT_SIM_ADN) {
    std::memset(&x, 0, sizeof x);
    x.index = index;
    x.extIndex = -1;
    _CtGetExt1UsedCount();
    if (index >= CT_SIM_ADN_RECORD_MAX) return TRUE;
    CtUsimSetInfo& u = st.usimSetInfo;
    CtSimA8Record* a8 = u.a8Record[index];
    auto linked = [&](int e) -> INT32 {
      if (!CtSimIsIapLinked(e)) return index;
      const int pos = CtSimIapPositionOf(e);
      return a8 != nullptr && pos >= 0 ? a8->iapIndex[pos] : -1;
    };
    for (int k = 0; k < CT_SIM_ANR_FILE_MAX; k++) {
      const INT32 ri = linked(CtSimAnrEntry(k));
      if (ri < 0 || ri >= CT_SIM_ADN_RECORD_MAX) continue;
      CtSimSetUsimText(&u.szAnr[k][ri], nullptr, 0);
      u.anrAasIndex[k][ri] = -1;
    }
    const INT32 sne = linked(CT_SIM_ENTRY_SNE), mail = linked(CT_SIM_ENTRY_EMAIL);
    if (sne >= 0 && sne < CT_SIM_ADN_RECORD_MAX) CtSimSetUsimText(&u.szSecondName[sne], nullptr, 0);
    if (mail >= 0 && mail < CT_SIM_ADN_RECORD_MAX) CtSimSetUsimText(&u.szEmail[mail], nullptr, 0);
    if (a8 != nullptr) CT_FREE(a8);
    u.a8Record[index] = nullptr;
    return TRUE;
  }
  CtSimExtInfo& e = f.extInfo;
  if (x.extIndex >= 0 && e.pbRecordArray != nullptr) {
    _SysSaveAssertMsg(
        "CtSimUnloadUsimXdnRecord : pCtSimState->simInfo[simFileID].pSimRecordInfo[index]."
        "extIndex(%d),  pCtSimState->simInfo[fileID].extInfo.recordCount(%d)\n",
        (int)x.extIndex, (int)e.recordCount);
    if (ASSERT_TEXT(x.extIndex < e.recordCount, "extIndex < extInfo.recordCount"))
      e.pbRecordArray[x.extIndex] = 0;
    e.usedCount = 0;
    for (INT32 i = 0; i < e.recordCount; i++) e.usedCount += e.pbRecordArray[i];
  }
  std::memset(&x, 0, sizeof x);
  x.index = index;
  x.extIndex = -1;
  return TRUE;
}

INT32 _CtSimEditCompletion(CtSimFileID fileID, CtSimAccessStatus accessStatus, INT32 index,
                           void* pData) {
  if (accessStatus == CT_CALLBACK_INSERT_SIM_RECORD) {
    switch (fileID) {
      case CT_SIM_ADN:
      case CT_SIM_FDN:
      case CT_SIM_MSISDN:
        WriteDone(fileID, index, static_cast<const CtSimRecord*>(pData));
        break;
      case CT_SIM_GAS:
      case CT_SIM_AAS:
        XasWriteDone(fileID, index, static_cast<const CtSimXasRecord*>(pData));
        break;
      default:
        break;
    }
    return TRUE;
  }
  if (accessStatus == CT_CALLBACK_DELETE_SIM_RECORD) {
    DeleteDone(fileID, index, static_cast<const CtSimRecord*>(pData));
    return TRUE;
  }
  DeleteAllDone(fileID);
  return TRUE;
}

BOOL _CtSimEditStep(int command, int index, BOOL* pResult) {
  CtSimStateInfo& st = *pCtSimState;
  *pResult = TRUE;
  switch (command) {
    case CT_REPLACE_SIM_RECORD: {
      const int file =
          gCtSimSharedContact.recordType == CT_RECORD_TYPE_FDN ? CT_SIM_FDN : CT_SIM_ADN;
      const int at = gCtSimSharedContact.index;
      CtSimRecord r;
      if (gCtSimSharedRecord.xdnRecord.bUsed)
        CtSimReplaceRecord(&r, &gCtSimSharedContact, at);
      else
        CtSimFillSimRecord(&r, &gCtSimSharedContact, at);
      r.xdnRecord.simFileID = (INT8)file;
      gCtSimSharedRecord = r;
      st.receivedCommand = CT_ADD_SIM_RECORD;
      *pResult = CtSimRequest(CT_ADD_SIM_RECORD, at, &gCtSimSharedRecord);
      return TRUE;
    }
    case CT_DELETE_ADN_RECORD:
    case CT_DELETE_FDN_RECORD:
      DeleteAllStep(command, index);
      return TRUE;
    case CT_DELETE_ALL_ADN_RECORD: {
      CtSimInfo& adn = st.simInfo[CT_SIM_ADN];
      if (index < adn.recordCount) {
        if (adn.usedCount > 0) adn.usedCount--;
        adn.curIndex = (INT16)(index + 1);
        *pResult = CtSimRequest(CT_DELETE_ALL_ADN_RECORD, index + 1, nullptr);
      }
      return TRUE;
    }
    case CT_ADD_GROUP_MEMBER:
    case CT_REMOVE_GROUP_MEMBER:
      MemberStep(command, index);
      return TRUE;
    case CT_CLEAR_GROUP_OF_MEMBER:
      ClearGroupStep(index);
      return TRUE;
    case CT_DELETE_GROUP:
      RemoveGroupStep(index);
      return TRUE;
    case CT_DELETE_GAS_ENTRY:
      *pResult = CtSimRequest(st.receivedCommand, index, nullptr);
      return TRUE;
    case CT_DELETE_GRP_RECORD: {
      const CtSimInfo& adn = st.simInfo[CT_SIM_ADN];
      for (int i = index + 1; i < adn.recordCount; i++)
        if (HasGroups(i)) {
          *pResult = CtSimRequest(CT_DELETE_GRP_RECORD, i, nullptr);
          return TRUE;
        }
      const int gas = FirstUsedXas(st.usimCommonInfo.gasInfo, 0);
      if (gas >= 0) {
        st.receivedCommand = CT_DELETE_GAS_ENTRY;
        *pResult = CtSimRequest(CT_DELETE_GAS_ENTRY, gas, nullptr);
      } else {
        CtSimCallbackNotify(CT_DB_OP_SUCCESS);
      }
      return TRUE;
    }
    case CT_DELETE_AAS:
      RemoveAasStep(index);
      return TRUE;
    case CT_CLEAR_AAS_OF_MEMBER: {
      CtSimRecord r;
      AasRecord(&r, index);
      *pResult = CtSimRequest(CT_CLEAR_AAS_OF_MEMBER, index, &r);
      return TRUE;
    }
    default:
      return FALSE;
  }
}

BOOL _CtDbRestoreAdnRecords2DB() {
  const CtSimInfo& adn = pCtSimState->simInfo[CT_SIM_ADN];
  if (adn.pSimRecordInfo == nullptr) return FALSE;
  int indexes[50];
  int n = 0;
  for (int i = 0; i < adn.recordCount; i++) {
    if (adn.pSimRecordInfo[i].bUsed) indexes[n++] = i;
    if (n == 50 || (i == adn.recordCount - 1 && n > 0)) {
      __CtSimSyncNotify(CT_SIM_OP_ADD_CTRECORDS, indexes, n, nullptr);
      n = 0;
    }
  }
  if (CtSimIsUsim()) _CtDbCtAddGrpMembersInfo();
  // The phone delete-all that asks for this emptied the whole phone-line
  // table, so the lines are written again whether or not the card changed
  // (the starter that waits for a changed card would leave them out).
  return _CtDbAddAdnRecords2PhoneLineTable();
}

BOOL CtSimUpdateSimPhoneType(const char* szName, int aasIndex, CtDbNotifyCallback callback,
                             void* pUserData) {
  if (szName == nullptr || aasIndex < 0) return FALSE;
  CtDbRegisterNotifyCb(callback, pUserData);
  CtSimXasRecord e;
  std::memset(&e, 0, sizeof e);
  e.bUsed = 1;
  e.index = aasIndex;
  CtCopyUtf8(e.szName, 256, szName);
  return CtSimRequest(CT_WRITE_AAS_RECORD, aasIndex, &e);
}

BOOL CtSimAddSimPhoneType(const char* szName, CtDbNotifyCallback callback, void* pUserData) {
  const int index = CtSimGetFreeAasIdx();
  if (index >= pCtSimState->usimCommonInfo.aasInfo.recordCnt) return FALSE;
  return CtSimUpdateSimPhoneType(szName, index, callback, pUserData);
}

BOOL CtSimDeleteSimPhoneType(int aasIndex, CtDbNotifyCallback callback, void* pUserData) {
  if (aasIndex < 0) return FALSE;
  CtDbRegisterNotifyCb(callback, pUserData);
  return CtSimEventHandler(CT_DELETE_AAS, aasIndex);
}

BOOL CtSimReadNewSimPhoneType(int aasIndex, CtDbNotifyCallback callback, void* pUserData) {
  if (aasIndex < 0) return FALSE;
  CtDbRegisterNotifyCb(callback, pUserData);
  return CtSimRequest(CT_READ_NEW_AAS_RECORD, aasIndex, nullptr);
}
