// Bulk operations of the contacts database: deleting, copying
// and moving many contacts in small steps. A step timer of the calling
// event handler fires every 50 ms and does one step; the SIM phonebook's
// answers to SIM writes and deletes drive the chains of SIM steps through
// the database's notify callback. Up to three operations are open at once.
//
// Relies on the service state and notify callback, the phone batch delete
// and single deletes, copy and move between phone, SIM and FDN list, the
// SIM phonebook's cache and free entries, and the event manager's timers.
#include <cstdint>
#include <cstring>

#include "AnsiC.h"
#include "CtInternal.h"
#include "DiagMgr.h"
#include "EventMgr.h"
#include "MemMgr.h"

namespace {

struct CtDbBlkOpHandle {
  BOOL bInUse;
  CtDbOpStatus opStatus;
  CtDbBlkOpReq request;
  CtDbBlkOpNotifyCallback pfnNotify;
  void* pUserData;
  HTimer hTimer;
  UINT32 cursor;
  int* thumbArry;
  int* thumbArryPhone;
  int* thumbArrySIM;
  // The SIM half of a mixed delete has begun; an FDN entry copied to the SIM
  // whose delete waits for a resume.
  BOOL bSimHalf;
  BOOL bPendingFdnDelete;
};

struct CtDbBlkOpInst {
  CtDbBlkOpHandle blkOpHdleTable[CT_BULKOP_MAX];
};

CtDbBlkOpInst gBlkOpInst;
CtDbBlkOpInst* const pBlkOpInst = &gBlkOpInst;

constexpr UINT16 kThumbBit = 0x8000;

CtDbBlkOpHandle* Entry(HDB h) {
  if (h < 0 || h >= CT_BULKOP_MAX) return nullptr;
  return &pBlkOpInst->blkOpHdleTable[h];
}
CtDbBlkOpHandle* InUse(HDB h) {
  CtDbBlkOpHandle* e = Entry(h);
  return e != nullptr && e->bInUse ? e : nullptr;
}
void* UserValue(HDB h) { return reinterpret_cast<void*>(static_cast<intptr_t>(h)); }
HDB HandleOf(void* p) { return static_cast<HDB>(reinterpret_cast<intptr_t>(p)); }

void FreeArray(int** p) {
  if (*p != nullptr) CT_FREE(*p);
  *p = nullptr;
}

// Releases what an entry holds: its timer and key arrays.
void Release(CtDbBlkOpHandle* e) {
  FreeArray(&e->thumbArry);
  FreeArray(&e->thumbArryPhone);
  FreeArray(&e->thumbArrySIM);
  if (e->hTimer != INVALID_HOBJ) {
    WmCancelTimer(e->hTimer);
    WmDeleteTimer(e->hTimer);
    e->hTimer = INVALID_HOBJ;
  }
}

void Clear(CtDbBlkOpHandle* e) {
  std::memset(e, 0, sizeof *e);
  e->hTimer = INVALID_HOBJ;
}

void Notify(HDB h) {
  CtDbBlkOpHandle* e = Entry(h);
  if (e != nullptr && e->bInUse && e->pfnNotify != nullptr)
    e->pfnNotify(h, e->pUserData, &e->opStatus);
}

void __CtDbBlkOpTimeOut(HTimer hTimer, ULONG param);

void StartTimer(HDB h) {
  CtDbBlkOpHandle* e = Entry(h);
  if (e->hTimer != INVALID_HOBJ)
    WmStartTimer(e->hTimer, CT_BULKOP_STEP_MS, __CtDbBlkOpTimeOut, (ULONG)h);
}

// "Again": the next step 50 ms later while the operation is processing.
void Again(HDB h) {
  CtDbBlkOpHandle* e = InUse(h);
  if (e != nullptr && e->opStatus.state == CT_DB_OP_PROCESSING) StartTimer(h);
}

void CtDbBulkDeleteNotifyCb(void* pUserData, CtDbOpRet result);
void __CtDbBulkCopyNotifyCb(void* pUserData, CtDbOpRet result);
void CtDbBulkMoveNotifyCb(void* pUserData, CtDbOpRet result);

// A delete with the delete callback; a refused SIM request ends the
// operation (its answer would never come).
void DeleteWithCallback(HDB h, int key, CtRecordType type) {
  if (!CtDbCtDeleteEx(key, type, CtDbBulkDeleteNotifyCb, UserValue(h))) {
    CtDbBlkOpHandle* e = InUse(h);
    if (e != nullptr && type != CT_RECORD_TYPE_PHONE) e->opStatus.state = CT_DB_OP_FAIL;
  }
}

// Record-key list of the rows of `condition`; the number of keys or -1.
int CtDbBlkOpFillRecordsIdx(HDB h, const char* condition) {
  if (h == INVALID_HOBJ) {
    REQUIRE_TEXT(FALSE, "hDb != INVALID_HOBJ");
    return -1;
  }
  CtDbBlkOpHandle* e = Entry(h);
  if (e == nullptr) return -1;
  const char* table = CtSimIsFdnMode() ? "fdn_contact" : "contact";
  int n = Db2Query("select id from %s where %s", table, condition);
  if (n < 0) {
    SysDebugPrintf(CT_ERR, "CtDbBlkOpFillRecordsIdx() : Query Error !!! \n");
    ASSERT_TEXT(FALSE, "FALSE");
    return -1;
  }
  e->opStatus.totalTrs = (UINT32)n;
  if (n == 0) {
    Db2ClearRow();
    return 0;
  }
  e->thumbArry = static_cast<int*>(CT_ALLOC(sizeof(int) * (size_t)n));
  if (e->thumbArry == nullptr) {
    // Nothing to work through without the keys.
    e->opStatus.totalTrs = 0;
    Db2ClearRow();
    return -1;
  }
  int k = 0;
  while (k < n && Db2GetNextRow() >= 0) {
    const char* v = Db2GetColumn(0);
    e->thumbArry[k++] = v != nullptr ? AcAtoi(v) : -1;
  }
  e->opStatus.totalTrs = (UINT32)k;
  Db2ClearRow();
  return k;
}

UINT32 Count(const char* table, const char* condition) {
  int n = condition != nullptr
              ? Db2QueryRecordCount("select count(*) from %s where %s", table, condition)
              : Db2QueryRecordCount("select count(*) from %s ", table);
  return n > 0 ? (UINT32)n : 0;
}

// ---- SIM chain of whole-card deletes ----

// Deletes the first used entry of the file at a position >= cursor; FALSE
// (and the operation finished) when none is left.
BOOL SimChainNext(HDB h, int file) {
  CtDbBlkOpHandle* e = Entry(h);
  CtSimStateInfo* st = CtSimGetStateInfo();
  if (st != nullptr && st->simInfo[file].pSimRecordInfo != nullptr) {
    const CtSimInfo& info = st->simInfo[file];
    for (int i = (int)e->cursor; i < info.recordCount; i++) {
      if (info.pSimRecordInfo[i].bUsed == 0) continue;
      e->cursor = (UINT32)i + 1;
      DeleteWithCallback(h, i, file == CT_SIM_FDN ? CT_RECORD_TYPE_FDN : CT_RECORD_TYPE_ADN);
      return TRUE;
    }
  }
  e->cursor = 0;
  e->opStatus.state = CT_DB_OP_FINISHED;
  return FALSE;
}

// ---- Selections ----

// The SIM half of a mixed delete: the next selected SIM contact.
void NextSimSelected(HDB h) {
  CtDbBlkOpHandle* e = Entry(h);
  if (e->thumbArrySIM == nullptr || e->cursor >= e->opStatus.simTrs) {
    e->opStatus.state = CT_DB_OP_FAIL;
    return;
  }
  int key = e->thumbArrySIM[e->cursor++];
  DeleteWithCallback(h, key, CT_RECORD_TYPE_ADN);
}

// The next selected record (the key at position cursor of thumbArry).
void NextSelected(HDB h) {
  CtDbBlkOpHandle* e = Entry(h);
  if (e->thumbArry == nullptr || e->cursor >= e->opStatus.totalTrs) {
    e->opStatus.state = CT_DB_OP_FAIL;
    return;
  }
  int key = e->thumbArry[e->cursor++];
  switch (e->request) {
    case DB_BO_CT_DELETE_THUMB_PHONE:
      DeleteWithCallback(h, key, CT_RECORD_TYPE_PHONE);
      break;
    case DB_BO_CT_DELETE_THUMB_SIM:
      DeleteWithCallback(h, key, CT_RECORD_TYPE_ADN);
      break;
    case DB_BO_CT_DELETE_THUMB_FDN:
      DeleteWithCallback(h, key, CT_RECORD_TYPE_FDN);
      break;
    case DB_BO_MOVE_SOME_TO_PHONE:
    case DB_BO_MOVE_FDN_SOME_TO_PHONE: {
      const BOOL fdn = e->request == DB_BO_MOVE_FDN_SOME_TO_PHONE;
      int k = key;
      BOOL copied = fdn ? CtDbCtMoveFDN2Phone(&k, 1) : CtDbCtMoveSim2Phone(&k, 1);
      if (copied) {
        e->opStatus.simTrs++;
        DeleteWithCallback(h, key, fdn ? CT_RECORD_TYPE_FDN : CT_RECORD_TYPE_ADN);
      } else {
        // The source stays; the record counts as done.
        CtDbBulkDeleteNotifyCb(UserValue(h), CT_DB_OP_SUCCESS);
      }
      break;
    }
    default:
      break;
  }
}

// ---- Copy and move chains to the SIM ----

// Asks for the copy of the records from position curTrs on until one SIM
// write is accepted; TRUE when the list is used up (finished).
BOOL CopyChain(HDB h, CtRecordType source) {
  CtDbBlkOpHandle* e = Entry(h);
  while (e->opStatus.curTrs < e->opStatus.totalTrs) {
    if (e->thumbArry == nullptr) {
      e->opStatus.state = CT_DB_OP_FAIL;
      return TRUE;
    }
    int key = e->thumbArry[e->opStatus.curTrs];
    if (CtDbCtCopyPhone2Sim(&key, 1, source, CT_RECORD_TYPE_ADN)) return FALSE;
    e->opStatus.curTrs++;
  }
  e->opStatus.state = CT_DB_OP_FINISHED;
  return TRUE;
}

BOOL MoveChain(HDB h) {
  CtDbBlkOpHandle* e = Entry(h);
  CtRecordType source =
      e->request == DB_BO_MOVE_FDN_SOME_TO_SIM ? CT_RECORD_TYPE_FDN : CT_RECORD_TYPE_PHONE;
  while (e->opStatus.curTrs < e->opStatus.totalTrs) {
    if (e->thumbArry == nullptr) {
      e->opStatus.state = CT_DB_OP_FAIL;
      return TRUE;
    }
    int key = e->thumbArry[e->opStatus.curTrs];
    if (CtDbCtMove2Sim(&key, 1, source, h)) return FALSE;
    e->opStatus.curTrs++;
  }
  e->opStatus.state = CT_DB_OP_FINISHED;
  return TRUE;
}

// The FDN entry at position curTrs, copied to the SIM, is deleted; its
// answer reaches the move callback. FALSE when the delete was refused.
BOOL DeleteMovedFdn(HDB h) {
  CtDbBlkOpHandle* e = Entry(h);
  e->bPendingFdnDelete = FALSE;
  int key = e->thumbArry[e->opStatus.curTrs];
  if (!CtDbCtDeleteEx(key, CT_RECORD_TYPE_FDN, CtDbBulkMoveNotifyCb, UserValue(h))) {
    SysDebugPrintf(CT_ERR, "__CtDbBulkCopyNotifyCb(): CtDbCtDeleteEx() Error :  %s:%d\n", __FILE__,
                   __LINE__);
    return FALSE;
  }
  return TRUE;
}

BOOL StoppedOrClosed(const CtDbBlkOpHandle* e) {
  if (e->opStatus.state != CT_DB_OP_STOPPED && e->opStatus.state != CT_DB_OP_CLOSED) return FALSE;
  SysDebugPrintf(CT_CODE, "__CtDbBulkCopyNotifyCb:pHInfo->state (%d)\n", (int)e->opStatus.state);
  return TRUE;
}

// ---- Callbacks ----

void CtDbBulkDeleteNotifyCb(void* pUserData, CtDbOpRet result) {
  HDB h = HandleOf(pUserData);
  CtDbBlkOpHandle* e = InUse(h);
  if (e == nullptr) return;
  if (result != CT_DB_OP_SUCCESS) {
    e->opStatus.state = CT_DB_OP_FAIL;
  } else {
    e->opStatus.curTrs++;
    if (e->opStatus.curTrs >= e->opStatus.totalTrs ||
        (e->request == DB_BO_CT_DELETE_SOME_All && e->bSimHalf &&
         e->opStatus.curTrs >= e->opStatus.simTrs)) {
      e->opStatus.state = CT_DB_OP_FINISHED;
    } else {
      switch (e->request) {
        case DB_BO_CT_DELETE_ALL:
        case DB_BO_CT_DELETE_SIM:
          SimChainNext(h, CT_SIM_ADN);
          break;
        case DB_BO_CT_DELETE_FDN:
          SimChainNext(h, CT_SIM_FDN);
          break;
        case DB_BO_CT_DELETE_THUMB_SIM:
        case DB_BO_CT_DELETE_THUMB_FDN:
        case DB_BO_MOVE_SOME_TO_PHONE:
        case DB_BO_MOVE_FDN_SOME_TO_PHONE:
          NextSelected(h);
          break;
        case DB_BO_CT_DELETE_SOME_All:
          NextSimSelected(h);
          break;
        default:
          break;  // DB_BO_CT_DELETE_THUMB_PHONE: the timer takes the next
      }
    }
  }
  if (e->request == DB_BO_CT_DELETE_SOME_All && e->opStatus.state == CT_DB_OP_FINISHED) {
    FreeArray(&e->thumbArryPhone);
    FreeArray(&e->thumbArrySIM);
  }
  Notify(h);
}

void __CtDbBulkCopyNotifyCb(void* pUserData, CtDbOpRet result) {
  HDB h = HandleOf(pUserData);
  CtDbBlkOpHandle* e = InUse(h);
  if (e == nullptr) return;
  if (result != CT_DB_OP_SUCCESS) {
    e->opStatus.state = CT_DB_OP_FAIL;
  } else if (e->request == DB_BO_MOVE_FDN_SOME_TO_SIM) {
    // The answer to the new SIM contact: the FDN entry goes next; the move
    // callback counts the record when its delete is answered.
    if (e->opStatus.curTrs < e->opStatus.totalTrs) {
      if (StoppedOrClosed(e)) {
        e->bPendingFdnDelete = TRUE;
        return;
      }
      if (!DeleteMovedFdn(h)) return;
    } else {
      e->opStatus.state = CT_DB_OP_FINISHED;
    }
  } else {
    e->opStatus.simTrs++;
    e->opStatus.curTrs++;
    if (e->opStatus.curTrs >= e->opStatus.totalTrs || CtSimGetFreeIndex(CT_SIM_ADN) == -1) {
      e->opStatus.state = CT_DB_OP_FINISHED;
    } else {
      if (StoppedOrClosed(e)) return;
      CopyChain(
          h, e->request == DB_BO_COPY_FDN_SOME_TO_SIM ? CT_RECORD_TYPE_FDN : CT_RECORD_TYPE_PHONE);
    }
  }
  Notify(h);
}

void CtDbBulkMoveNotifyCb(void* pUserData, CtDbOpRet result) {
  HDB h = HandleOf(pUserData);
  CtDbBlkOpHandle* e = InUse(h);
  if (e == nullptr) return;
  if (result != CT_DB_OP_SUCCESS) {
    e->opStatus.state = CT_DB_OP_FAIL;
  } else {
    if (e->request == DB_BO_MOVE_SOME_TO_SIM && e->thumbArry != nullptr &&
        e->opStatus.curTrs < e->opStatus.totalTrs) {
      // The SIM contact exists now: the phone contact goes.
      if (!CtDbCtDeleteEx(e->thumbArry[e->opStatus.curTrs], CT_RECORD_TYPE_PHONE, nullptr, nullptr))
        SysDebugPrintf(CT_ERR, "CtDbCtMovePhone2Sim(): CtDbCtDeleteEx() Error :  %s:%d\n", __FILE__,
                       __LINE__);
    }
    e->opStatus.phoneTrs++;
    e->opStatus.curTrs++;
    if (e->opStatus.curTrs >= e->opStatus.totalTrs || CtSimGetFreeIndex(CT_SIM_ADN) == -1) {
      e->opStatus.state = CT_DB_OP_FINISHED;
    } else {
      if (StoppedOrClosed(e)) return;
      MoveChain(h);
    }
  }
  Notify(h);
}

// ---- The step ----

// One batch of phone deletes; a batch that finds no phone contact left
// ends the phone half (the rows were deleted elsewhere meanwhile).
void PhoneBatch(CtDbBlkOpHandle* e, UINT32 phoneCount) {
  int n = CtDbCtDeletePhoneBulk(5);
  if (n < 0) {
    e->opStatus.state = CT_DB_OP_FAIL;
  } else if (n == 0) {
    if (e->opStatus.curTrs < phoneCount) e->opStatus.totalTrs -= phoneCount - e->opStatus.curTrs;
    if (e->request == DB_BO_CT_DELETE_ALL) e->opStatus.phoneTrs = e->opStatus.curTrs;
  } else {
    e->opStatus.curTrs += (UINT32)n;
  }
}

void __CtDbBlkOpTimeOut(HTimer, ULONG param) {
  HDB h = (HDB)param;
  SysDebugPrintf(CT_CODE, "__CtDbBlkOpTimeOut:Bulk operation Start!!!\n");
  CtDbBlkOpHandle* e = InUse(h);
  if (e == nullptr || e->opStatus.state != CT_DB_OP_PROCESSING) return;
  if (e->opStatus.curTrs >= e->opStatus.totalTrs) {
    e->opStatus.state = CT_DB_OP_FINISHED;
    Notify(h);
    return;
  }
  switch (e->request) {
    case DB_BO_CT_DELETE_ALL:
      if (e->opStatus.curTrs < e->opStatus.phoneTrs) {
        PhoneBatch(e, e->opStatus.phoneTrs);
        Notify(h);
        if (!e->bInUse) return;
      }
      if (e->opStatus.state == CT_DB_OP_PROCESSING && e->opStatus.curTrs >= e->opStatus.phoneTrs &&
          e->opStatus.simTrs != 0) {
        if (!SimChainNext(h, CT_SIM_ADN)) Notify(h);
        return;
      }
      Again(h);
      break;
    case DB_BO_CT_DELETE_PHONE:
      PhoneBatch(e, e->opStatus.totalTrs);
      Notify(h);
      Again(h);
      break;
    case DB_BO_CT_DELETE_SIM:
      if (!SimChainNext(h, CT_SIM_ADN)) Notify(h);
      break;
    case DB_BO_CT_DELETE_FDN:
      if (!SimChainNext(h, CT_SIM_FDN)) Notify(h);
      break;
    case DB_BO_COPY_ALL_TO_SIM:
    case DB_BO_COPY_SOME_TO_SIM:
      if (CopyChain(h, CT_RECORD_TYPE_PHONE)) Notify(h);
      break;
    case DB_BO_COPY_FDN_SOME_TO_SIM:
      if (CopyChain(h, CT_RECORD_TYPE_FDN)) Notify(h);
      break;
    case DB_BO_COPY_ALL_TO_PHONE:
    case DB_BO_COPY_SOME_TO_PHONE:
    case DB_BO_COPY_FDN_SOME_TO_PHONE: {
      if (e->thumbArry == nullptr) {
        e->opStatus.state = CT_DB_OP_FAIL;
        Notify(h);
        break;
      }
      int key = e->thumbArry[e->opStatus.curTrs];
      BOOL ok = e->request == DB_BO_COPY_FDN_SOME_TO_PHONE ? CtDbCtCopyFDN2Phone(&key, 1)
                                                           : CtDbCtCopySim2Phone(&key, 1);
      if (ok) e->opStatus.phoneTrs++;
      e->opStatus.curTrs++;
      Notify(h);
      Again(h);
      break;
    }
    case DB_BO_CT_DELETE_THUMB_PHONE:
      NextSelected(h);
      if (e->opStatus.state == CT_DB_OP_FAIL) Notify(h);
      Again(h);
      break;
    case DB_BO_CT_DELETE_THUMB_SIM:
    case DB_BO_CT_DELETE_THUMB_FDN:
    case DB_BO_MOVE_SOME_TO_PHONE:
    case DB_BO_MOVE_FDN_SOME_TO_PHONE:
      NextSelected(h);
      if (e->opStatus.state == CT_DB_OP_FAIL) Notify(h);
      break;
    case DB_BO_CT_DELETE_SOME_All:
      if (e->bSimHalf) {
        // A resumed SIM half goes on with the next selected SIM contact.
        NextSimSelected(h);
        if (e->opStatus.state == CT_DB_OP_FAIL) Notify(h);
        break;
      }
      if (e->opStatus.curTrs < e->opStatus.phoneTrs) {
        if (e->thumbArryPhone == nullptr || e->cursor >= e->opStatus.phoneTrs) {
          e->opStatus.state = CT_DB_OP_FAIL;
        } else {
          CtDbCtDeleteEx(e->thumbArryPhone[e->cursor++], CT_RECORD_TYPE_PHONE, nullptr, nullptr);
          e->opStatus.curTrs++;
        }
        Notify(h);
        if (!e->bInUse) return;
      }
      if (e->opStatus.state == CT_DB_OP_PROCESSING && e->opStatus.curTrs == e->opStatus.phoneTrs &&
          e->opStatus.simTrs != 0) {
        e->cursor = 0;
        e->opStatus.curTrs = 0;
        e->bSimHalf = TRUE;
        NextSimSelected(h);
        if (e->opStatus.state == CT_DB_OP_FAIL) Notify(h);
        break;
      }
      Again(h);
      break;
    case DB_BO_MOVE_SOME_TO_SIM:
      if (MoveChain(h)) Notify(h);
      break;
    case DB_BO_MOVE_FDN_SOME_TO_SIM:
      if (e->bPendingFdnDelete) {
        // Resumed after the SIM answered a copy while stopped: the copied
        // entry's delete comes first, so that it is not copied twice.
        if (!DeleteMovedFdn(h)) {
          e->opStatus.state = CT_DB_OP_FAIL;
          Notify(h);
        }
        break;
      }
      if (MoveChain(h)) Notify(h);
      break;
    default:
      break;
  }
}

// Hands a selection to an operation: `pick` names the array, `account`
// sets the counters.
BOOL SetThumbArray(HDB h, const int* pKeys, int count, int** (*pick)(CtDbBlkOpHandle*),
                   const char* assertText, void (*account)(CtDbBlkOpHandle*, int)) {
  CtDbBlkOpHandle* e = Entry(h);
  if (e == nullptr || !e->bInUse || count <= 0 || pKeys == nullptr) {
    SysDebugPrintf(CT_CODE, "CtDbBulkOpSetThumb:(%d) not used or cnt is 0\n", h);
    if (e != nullptr && e->bInUse) {
      // The entry is given up: the handle is no longer valid.
      Release(e);
      e->bInUse = FALSE;
      e->opStatus.state = CT_DB_OP_CLOSED;
    }
    return FALSE;
  }
  if ((e->request & kThumbBit) == 0) return FALSE;
  int** slot = pick(e);
  auto* keys = static_cast<int*>(CT_ALLOC(sizeof(int) * (size_t)count));
  if (keys == nullptr) {
    ASSERT_TEXT(FALSE, assertText);
    return FALSE;
  }
  std::memcpy(keys, pKeys, sizeof(int) * (size_t)count);
  FreeArray(slot);
  *slot = keys;
  account(e, count);
  return TRUE;
}

}  // namespace

void CtDbBulkOpInit() {
  for (CtDbBlkOpHandle& e : pBlkOpInst->blkOpHdleTable) Clear(&e);
  SysDebugPrintf(CT_CODE, "CtDbBulkOpInit:Bulk operation initiailzed!!!\n");
}

HDB CtDbBulkOpOpen(CtDbBlkOpReq request, CtDbBlkOpNotifyCallback pfnNotify, void* pUserData) {
  HDB h = INVALID_HOBJ;
  for (int i = 0; i < CT_BULKOP_MAX; i++)
    if (!pBlkOpInst->blkOpHdleTable[i].bInUse) {
      h = i;
      break;
    }
  if (h == INVALID_HOBJ) return INVALID_HOBJ;
  CtDbBlkOpHandle* e = Entry(h);
  Clear(e);
  e->bInUse = TRUE;
  e->request = request;
  e->pfnNotify = pfnNotify;
  e->pUserData = pUserData;
  e->opStatus.state = CT_DB_OP_OPENED;
  char name[OBJNAME_MAX + 1];
  AcSprintfS(name, sizeof name, "CtDbBoTimer%d", h);
  e->hTimer = WmCreateTimer(name);
  switch (request) {
    case DB_BO_CT_DELETE_ALL:
      e->opStatus.phoneTrs = Count("contact", "devtype=0");
      e->opStatus.simTrs = Count("contact", "devtype=1");
      e->opStatus.totalTrs = e->opStatus.phoneTrs + e->opStatus.simTrs;
      break;
    case DB_BO_CT_DELETE_PHONE:
      e->opStatus.totalTrs = Count("contact", "devtype=0");
      break;
    case DB_BO_CT_DELETE_SIM:
      e->opStatus.totalTrs = Count("contact", "devtype=1");
      break;
    case DB_BO_CT_DELETE_FDN:
      e->opStatus.totalTrs = Count("fdn_contact", nullptr);
      break;
    case DB_BO_COPY_ALL_TO_SIM:
      CtDbBlkOpFillRecordsIdx(h, "devtype=0");
      break;
    case DB_BO_COPY_ALL_TO_PHONE:
      CtDbBlkOpFillRecordsIdx(h, CtSimIsFdnMode() ? "devtype=2" : "devtype=1");
      break;
    default:
      if ((request & kThumbBit) != 0) break;
      CtDbBulkOpClose(h);
      return INVALID_HOBJ;
  }
  return h;
}

BOOL CtDbBulkOpSetThumb(HDB hDb, const int* pKeys, int count) {
  return SetThumbArray(
      hDb, pKeys, count, [](CtDbBlkOpHandle* e) { return &e->thumbArry; },
      "pBlkOpInst->blkOpHdleTable[hDb].thumbArry",
      [](CtDbBlkOpHandle* e, int n) { e->opStatus.totalTrs = (UINT32)n; });
}

BOOL CtDbBulkOpSetThumbPhone(HDB hDb, const int* pKeys, int count) {
  return SetThumbArray(
      hDb, pKeys, count, [](CtDbBlkOpHandle* e) { return &e->thumbArryPhone; },
      "pBlkOpInst->blkOpHdleTable[hDb].thumbArryPhone",
      [](CtDbBlkOpHandle* e, int n) {
        e->opStatus.phoneTrs = (UINT32)n;
        e->opStatus.totalTrs += (UINT32)n;
      });
}

BOOL CtDbBulkOpSetThumbSIM(HDB hDb, const int* pKeys, int count) {
  return SetThumbArray(
      hDb, pKeys, count, [](CtDbBlkOpHandle* e) { return &e->thumbArrySIM; },
      "pBlkOpInst->blkOpHdleTable[hDb].thumbArrySIM",
      [](CtDbBlkOpHandle* e, int n) {
        e->opStatus.simTrs = (UINT32)n;
        e->opStatus.totalTrs += (UINT32)n;
      });
}

int CtDbBulkOpExec(HDB hDb) {
  CtDbBlkOpHandle* e = InUse(hDb);
  if (e == nullptr) {
    REQUIRE_TEXT(FALSE, "pBlkOpInst->blkOpHdleTable[hDb].bInUse");
    return CT_DB_OP_FAIL;
  }
  StartTimer(hDb);
  switch (e->request) {
    case DB_BO_COPY_ALL_TO_SIM:
    case DB_BO_COPY_SOME_TO_SIM:
    case DB_BO_COPY_FDN_SOME_TO_SIM:
      CtDbRegisterNotifyCb(__CtDbBulkCopyNotifyCb, UserValue(hDb));
      break;
    case DB_BO_MOVE_SOME_TO_SIM:
    case DB_BO_MOVE_FDN_SOME_TO_SIM:
      CtDbRegisterNotifyCb(CtDbBulkMoveNotifyCb, UserValue(hDb));
      break;
    default:
      break;
  }
  e->opStatus.state = CT_DB_OP_PROCESSING;
  return CT_DB_OP_PROCESSING;
}

BOOL CtDbBulkOpStop(HDB hDb) {
  CtDbBlkOpHandle* e = InUse(hDb);
  if (e == nullptr) {
    SysDebugPrintf(CT_CODE, "CtDbBulkOpStop:(%d) not used\n", hDb);
    return FALSE;
  }
  if (e->opStatus.state != CT_DB_OP_PROCESSING) {
    SysDebugPrintf(CT_CODE, "CtDbBulkOpStop:(%d) state error (%d)\n", hDb, (int)e->opStatus.state);
    return FALSE;
  }
  if (e->hTimer != INVALID_HOBJ) WmCancelTimer(e->hTimer);
  e->opStatus.state = CT_DB_OP_STOPPED;
  SysDebugPrintf(CT_CODE, "CtDbBulkOpStop:state (%d)\n", (int)e->opStatus.state);
  return TRUE;
}

BOOL CtDbBulkOpResume(HDB hDb) {
  CtDbBlkOpHandle* e = InUse(hDb);
  if (e == nullptr) {
    SysDebugPrintf(CT_CODE, "CtDbBulkOpResume:(%d) not used\n", hDb);
    return FALSE;
  }
  if (e->opStatus.state != CT_DB_OP_STOPPED) {
    SysDebugPrintf(CT_CODE, "CtDbBulkOpResume:(%d) state error (%d)\n", hDb,
                   (int)e->opStatus.state);
    return FALSE;
  }
  e->opStatus.state = CT_DB_OP_PROCESSING;
  StartTimer(hDb);
  return TRUE;
}

BOOL CtDbBulkOpClose(HDB hDb) {
  CtDbBlkOpHandle* e = InUse(hDb);
  if (e == nullptr) {
    SysDebugPrintf(CT_CODE, "CtDbBulkOpClose:(%d) not used\n", hDb);
    return FALSE;
  }
  FreeArray(&e->thumbArry);
  FreeArray(&e->thumbArryPhone);
  FreeArray(&e->thumbArrySIM);
  e->bInUse = FALSE;
  e->opStatus.state = CT_DB_OP_CLOSED;
  CtDbRegisterNotifyCb(nullptr, nullptr);
  Release(e);
  SysDebugPrintf(CT_CODE, "CtDbBulkOpClose:Bulk operation closed!!!\n");
  return TRUE;
}

CtDbOpStatus* CtDbBulkOpGetInfo(HDB hDb) {
  CtDbBlkOpHandle* e = InUse(hDb);
  if (e == nullptr) {
    SysDebugPrintf(CT_CODE, "CtDbBulkOpGetInfo:(%d) not used\n", hDb);
    return nullptr;
  }
  return &e->opStatus;
}

BOOL CtDbBulkOpHandleClear() {
  for (CtDbBlkOpHandle& e : pBlkOpInst->blkOpHdleTable) {
    if (e.bInUse) Release(&e);
    e.bInUse = FALSE;
  }
  SysDebugPrintf(CT_CODE, "CtDbBulkOpHandleClear:Bulk operation clear!!!\n");
  return TRUE;
}

BOOL CtDbCtMove2Sim(const int* pKeys, int count, CtRecordType srcType, HDB hDb) {
  if (!ASSERT_TEXT(pKeys != nullptr, "(cid != NULL)")) return FALSE;
  if (!ASSERT_TEXT(count >= 0, "recCnt >= 0")) return FALSE;
  auto* r = static_cast<CtRecord*>(CT_ALLOC(sizeof(CtRecord)));
  if (r == nullptr) return FALSE;
  BOOL ok = TRUE;
  for (int k = 0; ok && k < count; k++) {
    if (!_CtDbCtGetRecord(pKeys[k], srcType, r)) {
      ok = FALSE;
      break;
    }
    r->index = CtDbCtGetFreeIndex(CT_USE_TYPE_SIM);
    r->recordType = CT_RECORD_TYPE_ADN;
    BOOL added = FALSE;
    if (srcType == CT_RECORD_TYPE_PHONE) {
      added = CtDbCtAdd(r);
    } else if (srcType == CT_RECORD_TYPE_FDN) {
      added = CtDbCtAddEx(r, __CtDbBulkCopyNotifyCb, UserValue(hDb));
    } else {
      NEVER_GET_HERE();
      ok = FALSE;
      break;
    }
    if (!added) {
      SysDebugPrintf(CT_ERR, "CtDbCtMovePhone2Sim(): CtDbCtAdd() Error :  %s:%d\n", __FILE__,
                     __LINE__);
      ok = FALSE;
    }
  }
  CT_FREE(r);
  return ok;
}
