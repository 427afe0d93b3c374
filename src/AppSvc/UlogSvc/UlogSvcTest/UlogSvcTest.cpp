// The log's test fill (see UlogSvcTest.h).
//
// Relies on the two log managers, the log timer, the notifier, the time
// manager, the watchdog and the boot manager's power-save votes.
#include "UlogSvcTest.h"

#include <cstdio>
#include <cstdlib>

#include "BootMgr.h"
#include "DiagMgr.h"
#include "TimeMgr.h"
#include "UlogSvcDistinctMgr.h"
#include "UlogSvcDuplMgr.h"
#include "UlogSvcLock.h"
#include "UlogSvcNotify.h"

namespace {
// Generates log entries until a log type holds its limit of condensed entries and each of them its
// limit of history entries. MakeUlogFull(type) does the work; the version without a parameter runs
// it for one type after the other in a single call, while the timed version lets OnTick run it for
// one type per tick. The timed fill keeps its place in m_nTick, and its last tick undoes the
// watchdog and power-save settings before it tells the listeners.
CUlogSvcTest* gTest = nullptr;
__DefaultListener* gDefaultListener = nullptr;
}  // namespace

__DefaultListener* __DefaultListener::Instance() {
  ULOG_SERVICE_LOCK();
  if (gDefaultListener == nullptr) gDefaultListener = new __DefaultListener;
  return gDefaultListener;
}

__DefaultListener::~__DefaultListener() {
  // RemoveListener deletes what it is given. Without this reset Instance would go on handing out
  // the deleted object; with it the next call makes a new one.
  if (gDefaultListener == this) gDefaultListener = nullptr;
}

CUlogSvcTest* CUlogSvcTest::Instance() {
  ULOG_SERVICE_LOCK();
  if (gTest == nullptr) gTest = new CUlogSvcTest;
  return gTest;
}

BOOL CUlogSvcTest::AddListener(IUlogSvcTestListener* pListener) {
  if (!REQUIRE(pListener != NULL)) return FALSE;
  for (IUlogSvcTestListener* l : m_listeners)
    if (l == pListener) {
      SysDebugPrintf(ULOG_DBG, "CUlogSvcTest::AddListener: pListener(0x%lx) already registered.\n",
                     (unsigned long)(uintptr_t)pListener);
      return FALSE;
    }
  m_listeners.push_back(pListener);
  return TRUE;
}

BOOL CUlogSvcTest::RemoveListener(IUlogSvcTestListener* pListener) {
  if (!REQUIRE(pListener != NULL)) return FALSE;
  // Unlinked first, then deleted: the pointer must come from new, and the caller must not use it
  // afterwards.
  m_listeners.remove(pListener);
  delete pListener;
  return TRUE;
}

void CUlogSvcTest::Fire(unsigned long param) {
  // The loop runs over a copy, so a Done that changes m_listeners does not invalidate the loop's
  // iterator.
  ContentVector<IUlogSvcTestListener*> listeners(m_listeners.begin(), m_listeners.end());
  for (IUlogSvcTestListener* l : listeners) l->Done(param);
}

BOOL CUlogSvcTest::MakeUlogFull(UlogLogType type) {
  IUlogSvcDistinctMgr* pLogMgr = IUlogSvcDistinctMgr::Instance();
  if (!REQUIRE(pLogMgr != NULL)) return FALSE;
  if (!_UlogIsValidLog(type)) return FALSE;
  const int n = pLogMgr->GetCount(type);
  SysDebugPrintf(ULOG_DBG, "CUlogSvcTest::MakeUlogFull: iLogType (%d) nCount(%d)\n", (int)type, n);
  const UINT32 now = (UINT32)TmGetLocalTime();
  const bool message = type == ULOG_LOG_SENT_MSG || type == ULOG_LOG_RECEIVED_MSG;
  // Only the gap is filled: with a limit of 30 and 10 entries present, seeds 0 to 19 add 20
  // entries. A full type adds none but still goes through the history step below.
  for (int seed = 0; seed <= ULOG_DISTINCT_MAX - 1 - n; seed++) {
    CUlogPtr<CUlog> e(message ? static_cast<CUlog*>(new CUlogMsgLog)
                              : static_cast<CUlog*>(new CUlogCallLog));
    if (!e.IsValidPtr()) return FALSE;
    if (!message) UlogAsCallLog(e.Get())->SetCallType(ULOG_CALL_VOICE);
    e->SetLogType(type);
    e->SetPhoneType(ULOG_PHONE_MOBILE_PRIVATE);
    e->SetStorageType(ULOG_STORAGE_NONE);
    e->SetDuplLogCount(1);
    e->SetCtIndex(ULOG_INVALID_CT_INDEX);
    // Seeding with the loop counter makes the random offsets and costs the same on each run; only
    // the base time differs.
    std::srand((unsigned)seed);
    const UINT32 start = now + (UINT32)seed + (UINT32)(std::rand() % 10);
    e->SetStartTime(start);
    e->SetEndTime(start);
    e->SetCallCost(std::rand() % 10);
    char number[ULOG_NUMBER_SIZE];
    std::snprintf(number, sizeof number, "%s%d", kNumberPrefix, seed + 1);
    e->SetNumber(number);
    pLogMgr->Add(*e);
  }
  // The list is read after the adding, so entries that were there before the fill get their
  // history topped up too.
  IUlogLogList* pList = pLogMgr->GetAllUlog(type);
  if (!REQUIRE(pList != NULL)) return FALSE;
  IUlogIterator<CUlog>* pIter = pList->GetIterator();
  if (!REQUIRE(pIter != NULL)) {
    pList->Release();
    return FALSE;
  }
  IUlogSvcDuplMgr* dupl = IUlogSvcDuplMgr::Instance();
  for (pIter->First(); !pIter->IsDone(); pIter->Next()) {
    CUlog* pUlog = pIter->GetCurItem();
    if (!REQUIRE(pUlog != NULL)) break;
    CUlogPtr<CUlog> ptr(pUlog->Clone());
    if (!ptr.IsValidPtr()) {
      SysDebugPrintf(ULOG_DBG_FAIL, "CUlogSvcTest::MakeUlogFull: !ptr.IsValidPtr() failed.\n");
      continue;
    }
    ptr->SetParentID(pUlog->GetUniqueID());
    // An entry that counts 1 gets 29 copies at a limit of 30 (seeds 0 to 28). One clone serves
    // them all; only its times, cost and toolbar mark are set anew.
    for (int seed = 0; seed <= ULOG_DUPL_MAX - 1 - pUlog->GetDuplLogCount(); seed++) {
      if (type == ULOG_LOG_MISSED) {
        ptr->SetStartTime(kMissedTime);
        ptr->SetEndTime(kMissedTime);
        ptr->SetCallCost(ULOG_INVALID_CALL_COST);
        ptr->SetToolBarOn(TRUE);
      } else {
        std::srand((unsigned)seed);
        const UINT32 r = (UINT32)(std::rand() % 10);
        ptr->SetStartTime(now + (UINT32)seed + r);
        // The start already contains r once, so the call lasts r seconds: seed 2 and r 4 give now
        // + 6 to now + 10.
        ptr->SetEndTime(now + (UINT32)seed + 2 * r);
        ptr->SetCallCost(std::rand() % 10);
      }
      dupl->Add(*ptr);
    }
    pUlog->SetDuplLogCount(ULOG_DUPL_MAX);
    pLogMgr->Update(*pUlog);
  }
  pIter->Release();
  pList->Release();
  return TRUE;
}

void CUlogSvcTest::MakeUlogFull() {
  CUlogSvcNotify notify;
  // The guard is declared after the notifier and so is destroyed before it, which releases the
  // lock while the notifier still exists.
  CUlogSvcLock hold(notify);
  for (int type = ULOG_LOG_ORIGINATED; type < ULOG_LOG_TYPE_CNT_MAX; type++)
    MakeUlogFull((UlogLogType)type);
}

void CUlogSvcTest::MakeUlogFullRemainUserData() {
  CUlogSvcNotify notify;
  CUlogSvcLock hold(notify);
  // The answer is kept because the last tick may resume the watchdog only if this call paused it.
  m_bWatchdogPaused = _DiagPauseWatchdogEx(__FILE__, __LINE__);
  BmSetPowerSaveModeEx(BM_CPU_APP, BM_PSM_ADMIN, FALSE, __FILE__, __LINE__);
  SetTimer(kTimerId, kTimerPeriod);
}

void CUlogSvcTest::OnTick(unsigned long timerId) {
  if (timerId != kTimerId) return;
  // The fill takes one tick per value below ULOG_LOG_TYPE_CNT_MAX and one more to finish. The
  // timer base arms the next tick by itself after the return.
  if (m_nTick != ULOG_LOG_TYPE_CNT_MAX) {
    CUlogSvcNotify notify;
    CUlogSvcLock hold(notify);
    MakeUlogFull((UlogLogType)m_nTick);
    m_nTick++;
    return;
  }
  BmSetPowerSaveModeEx(BM_CPU_APP, BM_PSM_ADMIN, TRUE, __FILE__, __LINE__);
  if (m_bWatchdogPaused) DiagResumeWatchdog();
  m_bWatchdogPaused = FALSE;
  Fire(0);
  m_nTick = 0;
  SysDebugPrintf(ULOG_DBG, "MakeCallLogFullTimerCallback : Create done!!\n");
  KillTimer(kTimerId);
}

void UlogMakeLogFull() { CUlogSvcTest::Instance()->MakeUlogFull(); }

void UlogMakeLogFullRemainUserData(UlogSvcTestCallback callback, unsigned long param) {
  __DefaultListener* l = __DefaultListener::Instance();
  l->SetCallback(callback);
  l->SetParam(param);
  // From the second fill on the listener is already registered and this answers FALSE. The
  // callback and parameter set above still take effect, since it is the same object.
  CUlogSvcTest::Instance()->AddListener(l);
  CUlogSvcTest::Instance()->MakeUlogFullRemainUserData();
}
