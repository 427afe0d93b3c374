// Asynchronous creation with a life-cycle callback, soft timers through the
// "SoftwareTimer" carrier, peeking and waiting for events, and the seam the
// system base's debug print reads.
#include <cstring>

#include "EmTestSupport.h"

using namespace emtest;

namespace {

constexpr int kMid = 10050;

std::vector<UINT16> g_lifeCycle;
void LifeCycleCallback(WmEvent* pEvent) { g_lifeCycle.push_back(pEvent->any.type); }

TEST(EmHandlers, AsynchronousCreateRunsOnTheOwnersLoopWithItsCallback) {
  static Recorder rec;
  WmEventHandlerState before = EHS_STARTED, after = EHS_DESTROYED;
  int drained = 0;
  RunInKernel([&] {
    BootPlatform();
    SpawnTask("Owner", kMid, [&] {
      HEventHandler h = WmCreateEventHandlerEx("Async", AsState(&rec), kRecordAllMap, INVALID_HOBJ,
                                               EM_EH_CREATE_START, LifeCycleCallback);
      ASSERT_NE(h, INVALID_HOBJ);
      before = eventMgr.ehTable[h].state;
      drained = DrainEvents();
      after = WmGetEventHandlerState(h);
    });
  });
  EXPECT_EQ(before, EHS_DESTROYED);
  EXPECT_EQ(drained, 2);
  EXPECT_EQ(after, EHS_STARTED);
  EXPECT_EQ(g_lifeCycle, (std::vector<UINT16>{EV_CREATE, EV_START}));
}

std::vector<HTimer> g_softFired;
void SoftCallback(HTimer h, ULONG) { g_softFired.push_back(h); }

// Soft timers ride on hard timer 1: one with a callback has it called on the
// owner's task; one without reaches the owner's map as a plain EV_TIMER, and
// the soft timers behind it keep running.
TEST(EmTimers, SoftTimersWithAndWithoutCallback) {
  static Recorder rec;
  HTimer withCb = INVALID_HOBJ, plain = INVALID_HOBJ, later = INVALID_HOBJ;
  RunInKernel([&] {
    BootPlatform();
    SpawnTask("Orvel", 10061, [&] {
      ASSERT_TRUE(_OsStartSoftTimerDriver());
      HEventHandler h = CreateRecorder("SoftOwner", &rec);
      WmSetCurrentEventHandler(h);
      withCb = WmCreateSoftTimer("WithCb");
      plain = WmCreateSoftTimer("Plain");
      later = WmCreateSoftTimer("Later");
      EXPECT_TRUE(WmStartSoftTimer(withCb, 100, SoftCallback, 0));
      EXPECT_TRUE(WmStartSoftTimer(plain, 200, nullptr, 5));
      EXPECT_TRUE(WmStartSoftTimer(later, 300, SoftCallback, 0));
      WmEvent ev;
      for (int i = 0; i < 20 && g_softFired.size() < 2; ++i)
        if (WmReceiveEvent(OS_WAIT_FOREVER, &ev, nullptr)) WmProcessEvent(&ev);
      EXPECT_FALSE(WmIsSoftTimerActive(plain));
    });
  });
  EXPECT_EQ(g_softFired, (std::vector<HTimer>{withCb, later}));
  auto plainEvents = rec.OfType(EV_TIMER);
  ASSERT_EQ(plainEvents.size(), 1u);
  EXPECT_EQ(plainEvents[0].timer.hTimer, plain);
  EXPECT_EQ(plainEvents[0].timer.param, 5u);
}

int AcceptSeven(const BYTE* pMsg) {
  WmEvent e;
  memcpy(&e, pMsg, sizeof(e));
  return e.any.type == EV_NOTIFY && e.notify.nType == 7;
}

TEST(EmReceive, PeekLeavesTheEventAndWaitTakesTheMatchingOne) {
  capture::ExpectReports(ASSERTION_REQUIRE, "type == EV_ANYTYPE");
  BOOL badType = TRUE;
  UINT16 peeked = 0, waited = 0, next = 0;
  int queuedAfterWait = -1;
  RunInKernel([&] {
    BootPlatform();
    capture::SetReportPolicy(capture::ReportPolicy::Return);
    SpawnTask("Owner", kMid, [&] {
      static Recorder rec;
      HEventHandler h = CreateRecorder("Peeked", &rec);
      SpawnTask("Sender", 10060, [h] {
        for (UINT16 n : {(UINT16)3, (UINT16)7}) {
          WmEvent e = MakeNotify(h, n);
          WmSendEvent(&e);
        }
      });
      WmEvent ev;
      badType = WmPeekEvent(&ev, EV_NOTIFY, FALSE);
      ASSERT_TRUE(WmPeekEvent(&ev, EV_ANYTYPE, FALSE));
      peeked = ev.notify.nType;
      ASSERT_TRUE(WmWaitEvent(AcceptSeven, &ev));
      waited = ev.notify.nType;
      queuedAfterWait = _WmGetQueuedEventCount(EVQ_ANY);
      ASSERT_TRUE(WmPeekEvent(&ev, EV_ANYTYPE, TRUE));
      next = ev.notify.nType;
    });
  });
  EXPECT_FALSE(badType);
  EXPECT_EQ(peeked, 3);
  EXPECT_EQ(waited, 7);
  EXPECT_EQ(queuedAfterWait, 1);
  EXPECT_EQ(next, 3);
}

TEST(EmComponent, RegistersItselfAndServesTheDebugSeam) {
  const SysEventSeam* seam = nullptr;
  int handlerSeen = 0, groupSeen = 0;
  void* table = nullptr;
  UINT32 refs = 0;
  RunInKernel([&] {
    BootPlatform();
    seam = _SysGetEventSeam();
    table = SysGetInterface(CID_EVENTMGR);
    refs = eventMgr.refCount;
    SpawnTask("Owner", kMid, [&] {
      static Recorder rec;
      static WmEventHandler desc = {"Seen", nullptr, nullptr};
      HEHGroup g = WmCreateEHGroup("SeenGroup", &desc);
      HEventHandler h = CreateRecorder("Seen", &rec, g);
      rec.onEvent = [&, h, g](WmEvent*) {
        handlerSeen = _SysGetEventSeam()->getCurrentHandler() == h ? 1 : -1;
        groupSeen = _SysGetEventSeam()->getCurrentGroup() == g ? 1 : -1;
        return TRUE;
      };
      WmEvent e = MakeNotify(h, 1);
      WmProcessEvent(&e);
    });
    EmDispatch(DLL_DELETE, 0, 0, nullptr);
  });
  EXPECT_NE(seam, nullptr);
  EXPECT_EQ(table, static_cast<const void*>(eventMgr.pVtblEEventMgr));
  EXPECT_EQ(refs, 1u);
  EXPECT_EQ(handlerSeen, 1);
  EXPECT_EQ(groupSeen, 1);
  EXPECT_EQ(_SysGetEventSeam(), nullptr);
}

}  // namespace

namespace {

BOOL ModuleWithOwnData(DID did, ULONG* pSb) {
  *pSb = (did == 0x222000) ? 0x5000 : 0;
  return did != 0x222001;  // 0x222001: a module the loader does not know
}

// A handler of a module with its own data segment runs with that module's
// static base in force, and only for the length of its call; a module
// without a static base cannot own a handler.
TEST(EmHandlers, ModuleHandlerRunsWithItsStaticBase) {
  ULONG sbInside = 0, sbAfter = 1;
  HEventHandler unknown = 0;
  UINT32 err = 0;
  RunInKernel([&] {
    BootPlatform();
    _SysSetDllSbResolver(ModuleWithOwnData);
    SpawnTask("Owner", 10050, [&] {
      static Recorder rec;
      rec.onEvent = [&](WmEvent*) {
        sbInside = _OsGetCurrentStaticBase();
        return TRUE;
      };
      _OsPushCallerDID(0x222000);
      HEventHandler h = CreateRecorder("WithData", &rec);
      _OsPopCallerDID();
      WmEvent e = MakeNotify(h, 1);
      EXPECT_TRUE(WmProcessEvent(&e));
      sbAfter = _OsGetCurrentStaticBase();
      _OsPushCallerDID(0x222001);
      unknown = CreateRecorder("NoModule", &rec);
      err = SysGetLastError();
      _OsPopCallerDID();
    });
  });
  EXPECT_EQ(sbInside, 0x5000u);
  EXPECT_EQ(sbAfter, 0u);
  EXPECT_EQ(unknown, INVALID_HOBJ);
  EXPECT_EQ(err, 0x5A000Cu);
}

}  // namespace

namespace {

// A handler that ends itself from inside its own event function: the nested
// EV_DESTROY reaches its map with the exit code, the slot is freed and the
// task's queues go with its last handler, and the outer call still returns
// the handler's result with the task's previous current handler restored.
TEST(EmReentry, HandlerExitsFromInsideItsOwnEvent) {
  static Recorder rec;
  BOOL outer = FALSE;
  HEventHandler currentAfter = 0;
  bool validAfter = true;
  HObj queueAfter = 0;
  int exitCode = 0;
  RunInKernel([&] {
    BootPlatform();
    SpawnTask("Owner", 10050, [&] {
      HEventHandler h = CreateRecorder("SelfEnding", &rec);
      rec.onEvent = [&](WmEvent* e) {
        if (e->any.type == EV_NOTIFY) return WmExitEventHandler(5);
        if (e->any.type == EV_DESTROY) exitCode = e->control.retCode;
        return TRUE;
      };
      WmEvent e = MakeNotify(h, 1);
      outer = WmProcessEvent(&e);
      currentAfter = WmGetCurrentEventHandler();
      validAfter = WmIsEventHandlerValid(h);
      queueAfter = eventMgr.hEventQueue[OsGetCurrentTask()][EM_QUEUE_PRIO_H];
    });
  });
  EXPECT_TRUE(outer);
  EXPECT_EQ(exitCode, 5);
  EXPECT_EQ(currentAfter, INVALID_HOBJ);
  EXPECT_FALSE(validAfter);
  EXPECT_EQ(queueAfter, INVALID_HOBJ);
}

}  // namespace
