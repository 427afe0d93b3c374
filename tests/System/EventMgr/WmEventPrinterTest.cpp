// The event printer and processed-event history: recording through the
// window manager's broker slot, the nest stack of a modal loop, the bound
// of sixteen call records, the ring dumps and the printed forms, the group
// printers and the registration of task loggers.
#include <cstring>
#include <string>

#include "EmTestSupport.h"
#include "MemMgr.h"
#include "SysCrash.h"
#include "WmEventPrinter.h"

using namespace emtest;

namespace {

constexpr int kMid = 10050;

// The window manager's broker at EBP_WM_WATCHDOG starts each event's record.
BOOL RecordingBroker(WmEvent* pEvent, BOOL* pbFiltered, BOOL* pbResult) {
  _WmAddEventToProcessedQueue(pEvent);
  *pbFiltered = FALSE;
  *pbResult = TRUE;
  return TRUE;
}

// Boots the platform with a heap for the records, debug level 1 (recording
// is off at level 0) and the recording broker.
void BootRecording() {
  BootPlatform();
  EXPECT_TRUE(MemDispatch(DLL_CREATE, 0, 0, nullptr));
  _SysSetDebugLevel(SYS_DEBUG_LEVEL_MIDDLE);
  EXPECT_TRUE(WmSetEventBroker(EBP_WM_WATCHDOG, RecordingBroker));
}

WmTaskEventInfo* OwnRecord() { return _WmGetTaskEventInfo(OsGetCurrentTask()); }

std::string Lines(int module) {
  std::string text;
  for (const capture::DebugLine& l : capture::DebugLinesOf(module)) text += l.message;
  return text;
}

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

WmEvent Notify(UINT16 id, UINT16 nType) {
  WmEvent e = MakeNotify(1, nType);
  e.any.id = id;
  return e;
}

// Snapshot of the record taken inside the inner event of a modal loop.
struct InnerView {
  int nestIndex = -2;
  UINT16 nestId = 0;
  int nestRemote = -2;
  int outerRemote = -2;
  int latestIndex = -2;
  UINT16 latestId = 0;
};

}  // namespace

TEST(WmEventPrinter, NestedModalEventMovesTheOuterRecordToTheNestStackAndBack) {
  InnerView inner;
  int outerSlot = -1;
  UINT16 outerId = 0;
  BOOL nestRecordingAfterInner = FALSE;
  int ehcOnNestAfterInner = -1;
  WmProcessedEventInfo outerAfter{};
  int nestIndexAfter = -2;
  RunInKernel([&] {
    BootRecording();
    SpawnTask("Modal", kMid, [&] {
      WmRegisterTaskLogger(OsGetCurrentTask());
      static Recorder rec;
      HEventHandler h = CreateRecorder("Modal", &rec);
      WmSetCurrentEventHandler(h);
      DrainEvents();  // the handler's own life-cycle events
      rec.onEvent = [&](WmEvent* ev) -> BOOL {
        WmTaskEventInfo* r = OwnRecord();
        if (ev->any.type == EV_NOTIFY && ev->notify.nType == 1) {
          outerSlot = r->taskQueueIndex;
          outerId = ev->any.id;
          // A modal loop: the next event is processed inside this one.
          WmEvent next = MakeNotify(h, 2);
          WmSendEvent(&next);
          DrainEvents();
          nestRecordingAfterInner = r->btaskEhcNestQueue;
          ehcOnNestAfterInner = r->taskNestEventQueue[0].ehcCount;
        } else if (ev->any.type == EV_NOTIFY && ev->notify.nType == 2) {
          inner.nestIndex = r->taskNestQueueIndex;
          inner.nestId = r->taskNestEventQueue[0].event.any.id;
          inner.nestRemote = r->taskNestEventQueue[0].remoteIndex;
          inner.outerRemote = r->taskEventQueue[outerSlot].remoteIndex;
          inner.latestIndex = r->taskQueueIndex;
          inner.latestId = r->taskEventQueue[r->taskQueueIndex].event.any.id;
        }
        return TRUE;
      };
      WmEvent outer = MakeNotify(h, 1);
      WmSendEvent(&outer);
      DrainEvents();
      WmTaskEventInfo* r = OwnRecord();
      outerAfter = r->taskEventQueue[outerSlot];
      nestIndexAfter = r->taskNestQueueIndex;
      WmUnRegisterTaskLogger(OsGetCurrentTask());
    });
  });
  // Inside the inner event: the outer record sits on the nest stack, the
  // two linked, and the inner event is the ring's latest.
  EXPECT_EQ(inner.nestIndex, 0);
  EXPECT_EQ(inner.nestId, outerId);
  EXPECT_EQ(inner.nestRemote, outerSlot);
  EXPECT_EQ(inner.outerRemote, 0);
  EXPECT_EQ(inner.latestIndex, (outerSlot + 1) % EM_PE_COUNT_MAX);
  EXPECT_NE(inner.latestId, outerId);
  // After the inner event: the outer handler's calls go to the nest stack,
  // which holds the two entered so far (the handler and its map function).
  EXPECT_TRUE(nestRecordingAfterInner);
  EXPECT_EQ(ehcOnNestAfterInner, 2);
  // The finished outer record is back in its ring slot, unlinked, with both
  // starts and both returns.
  EXPECT_EQ(outerAfter.event.any.id, outerId);
  EXPECT_TRUE(outerAfter.bFinished);
  EXPECT_EQ(outerAfter.remoteIndex, -1);
  EXPECT_EQ(outerAfter.ehcCount, 4);
  EXPECT_EQ(outerAfter.iUnreturned, 0);
  const BOOL kStarts[4] = {TRUE, TRUE, FALSE, FALSE};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(outerAfter.bEhcStart[i], kStarts[i]) << i;
  EXPECT_EQ(nestIndexAfter, -1);
}

namespace {
void Fn1() {}
void Fn2() {}
}  // namespace

TEST(WmEventPrinter, SeventeenthCallRecordOfOneEventRaisesTheOverflowReport) {
  capture::ExpectReports(ASSERTION_NEVER_GET_HERE);
  capture::SetReportPolicy(capture::ReportPolicy::Return);
  int countAfter = -1;
  std::string text;
  RunInKernel([&] {
    BootRecording();
    SpawnTask("Calls", kMid, [&] {
      WmRegisterTaskLogger(OsGetCurrentTask());
      WmEvent ev = Notify(77, 5);
      _WmAddEventToProcessedQueue(&ev);
      // Eight complete calls fill the sixteen records; the ninth start does
      // not fit.
      for (int i = 0; i < 8; ++i) {
        __WmReportEhfStart(&ev, reinterpret_cast<const void*>(&Fn1));
        __WmReportEhfEnd(77, reinterpret_cast<const void*>(&Fn1));
      }
      capture::Reset();
      __WmReportEhfStart(&ev, reinterpret_cast<const void*>(&Fn2));
      countAfter = OwnRecord()->taskEventQueue[0].ehcCount;
      text = Lines(MID_EXCEPTION);
      WmUnRegisterTaskLogger(OsGetCurrentTask());
    });
  });
  EXPECT_EQ(countAfter, EM_PE_EHC_COUNT_MAX);  // never written past the bound
  auto reports = capture::ReportsOfKind(ASSERTION_NEVER_GET_HERE);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_TRUE(Contains(reports[0].message, "szTitle=ehcCount Overflows")) << reports[0].message;
  EXPECT_TRUE(Contains(text, "__WmPrintEhfStartExcetion: *** EXCEPTION *** ehcCount Overflows"))
      << text;
  EXPECT_TRUE(Contains(text, "_WmPrintEventQueueIndex: queueIndex 0 (queue size 100)")) << text;
  EXPECT_TRUE(Contains(text, "<< slot 99 >>")) << text;  // the whole ring is dumped
  EXPECT_TRUE(Contains(text, "__WmPrintProcessedEvent: 8 EH calls (")) << text;
}

TEST(WmEventPrinter, NothingIsRecordedAtDebugLevelZeroOrForAnUnregisteredTask) {
  int afterLevel0 = -2, registeredOther = 0;
  RunInKernel([&] {
    BootRecording();
    SpawnTask("Quiet", kMid, [&] {
      WmEvent ev = Notify(3, 1);
      _WmAddEventToProcessedQueue(&ev);  // no record: nothing happens
      registeredOther = OwnRecord() != nullptr;
      WmRegisterTaskLogger(OsGetCurrentTask());
      _SysSetDebugLevel(SYS_DEBUG_LEVEL_LOW);
      _WmAddEventToProcessedQueue(&ev);
      afterLevel0 = OwnRecord()->taskQueueIndex;
      WmUnRegisterTaskLogger(OsGetCurrentTask());
    });
  });
  EXPECT_EQ(registeredOther, 0);
  EXPECT_EQ(afterLevel0, -1);
}

TEST(WmEventPrinter, RegistrationLogsAndOutsideHandlesShareTheOthersRecord) {
  std::string text;
  std::string traced;
  bool othersShared = false;
  RunInKernel([&] {
    BootRecording();
    capture::Reset();
    gSysDebugConfig.diagnoseInfo[MID_EVENTMGR].debugCases = (INT32)DBG_EVENTMGR_EVENT;
    WmRegisterTaskLogger(INVALID_HOBJ);
    WmRegisterTaskLogger(77);  // above 50: the same record
    othersShared = _WmGetTaskEventInfo(EM_PE_TASK_OTHERS) != nullptr;
    WmRegisteredTaskInLogger();
    WmUnRegisterTaskLogger(INVALID_HOBJ);
    WmUnRegisterTaskLogger(INVALID_HOBJ);
    text = Lines(MID_EXCEPTION);
    traced = Lines(MID_EVENTMGR);
  });
  EXPECT_TRUE(othersShared);
  // A registration is traced as the event manager's, not as an exception.
  EXPECT_TRUE(Contains(traced, "WmRegisterTaskLogger -1\n"));
  EXPECT_FALSE(Contains(text, "WmRegisterTaskLogger -1\n"));
  EXPECT_TRUE(Contains(text, "WmRegisterTaskLogger: Already task is registered for logging...\n"));
  EXPECT_TRUE(Contains(text, "Registered Task Id 50 [Others]\n"));
  EXPECT_TRUE(Contains(text, "WmUnRegisterTaskLogger: task is not registered for logging...\n"));
}

TEST(WmEventPrinter, LastTenEventsOfATaskWithThreeIncludeTheSlotsBeforeThem) {
  std::string text;
  RunInKernel([&] {
    BootRecording();
    SpawnTask("Few", kMid, [&] {
      WmRegisterTaskLogger(OsGetCurrentTask());
      for (UINT16 id = 1; id <= 3; ++id) {
        WmEvent ev = Notify(id, 9);
        _WmAddEventToProcessedQueue(&ev);
        _WmReportProcessEventEnd(id);
      }
      capture::Reset();
      _WmPrintLastProcessedEvents(MID_EXCEPTION, 100);
      text = Lines(MID_EXCEPTION);
      WmUnRegisterTaskLogger(OsGetCurrentTask());
    });
  });
  EXPECT_TRUE(Contains(text,
                       "Printing processed events For Task: Few. The latest event is "
                       "printed at last\n"));
  // Ten events, not a hundred, for a task other than "Orvel": the latest in
  // slot 2, the first printed in slot 93 (empty).
  EXPECT_TRUE(Contains(text, "<<-9th event  (slot 93) >>\n")) << text;
  EXPECT_TRUE(Contains(text, "<<0th event  (slot 2) >>\n")) << text;
  EXPECT_FALSE(Contains(text, "(slot 92)")) << text;
  EXPECT_TRUE(Contains(text, "_WmPrintEventInfo: id 00003, type EV_NOTIFY(0x214)")) << text;
}

namespace {
int gGroupPrints = 0;
void TapiPrinter(UINT32 code, const WmEvent* e) {
  ++gGroupPrints;
  SysDebugPrintf(code, "tapi event 0x%x\n", e->any.type);
}
}  // namespace

TEST(WmEventPrinter, GroupPrintersAreAskedOnlyForTheirOwnRanges) {
  std::string text;
  BOOL badGroup = TRUE;
  capture::ExpectReports(ASSERTION_REQUIRE, "((0 <= eventGroup) && (eventGroup < EVGRP_MAX))");
  capture::SetReportPolicy(capture::ReportPolicy::Return);
  RunInKernel([&] {
    BootRecording();
    EXPECT_TRUE(WmSetEventPrinter(EVGRP_TAPI, TapiPrinter));
    badGroup = WmSetEventPrinter(EVGRP_MAX, TapiPrinter);
    capture::Reset();
    WmEvent tapi{};
    tapi.any.type = 0x0301;
    _WmPrintEventInfo(MID_EXCEPTION, &tapi);
    WmEvent key = MakeKey(1, 5);
    _WmPrintEventInfo(MID_EXCEPTION, &key);
    text = Lines(MID_EXCEPTION);
  });
  EXPECT_FALSE(badGroup);
  EXPECT_EQ(gGroupPrints, 1);
  EXPECT_TRUE(Contains(text, "tapi event 0x301\n"));
  EXPECT_TRUE(Contains(text, "type EV_KEY_PRESSED(0x210)"));
  EXPECT_TRUE(Contains(text, "\t\t\t: hDestWindow -1, keyCode NULL\n")) << text;
}

TEST(WmEventPrinter, EventGroupsByTypeRange) {
  struct Case {
    UINT16 type;
    WmEventGroup group;
  };
  const Case cases[] = {{0x0300, EVGRP_TAPI},  {0x03FF, EVGRP_TAPI}, {0x0400, EVGRP_PROTO},
                        {0x05AB, EVGRP_SIM},   {0x0600, EVGRP_H32X}, {0xF000, EVGRP_USER},
                        {0xFFF0, EVGRP_USER},  {0xFFF1, EVGRP_MAX},  {EV_KEY_PRESSED, EVGRP_MAX},
                        {EV_ALARM, EVGRP_MAX}, {0x0700, EVGRP_MAX}};
  for (const Case& c : cases) {
    WmEvent e{};
    e.any.type = c.type;
    EXPECT_EQ(_WmGetEventGroup(&e), c.group) << std::hex << c.type;
  }
}

TEST(WmEventPrinter, ProcessedEventListsEntriesAndReturnsAndUnreturnedCalls) {
  std::string text;
  RunInKernel([&] {
    BootRecording();
    WmProcessedEventInfo info{};
    info.event = Notify(12, 3);
    info.tick = 4096;
    info.remoteIndex = -1;
    const void* f = reinterpret_cast<const void*>(&Fn1);
    info.ehc[0] = f;
    info.bEhcStart[0] = TRUE;
    info.ehc[1] = f;
    info.bEhcStart[1] = FALSE;
    info.ehc[2] = f;
    info.bEhcStart[2] = TRUE;
    info.ehcCount = 3;
    info.iUnreturned = 1;
    capture::Reset();
    __WmPrintProcessedEvent(MID_EXCEPTION, &info);
    text = Lines(MID_EXCEPTION);
  });
  char addr[16];
  std::snprintf(addr, sizeof addr, "0x%08x", _SysCodeAddrToTarget(reinterpret_cast<void*>(&Fn1)));
  EXPECT_TRUE(Contains(text, "__WmPrintProcessedEvent: tick 4096, remoteIndex -1, bFinished 0\n"));
  // Outside a crash no symbol is known: entries print their address alone.
  const std::string calls = std::string(addr) + ", (" + addr + "), " + addr;
  EXPECT_TRUE(
      Contains(text, "__WmPrintProcessedEvent: *** 1 UNRETURNED CALLS *** (" + calls + ")\n"))
      << text;
}

TEST(WmEventPrinter, NamesOfStatesAndQueuePriorities) {
  capture::ExpectReports(ASSERTION_NEVER_GET_HERE);
  capture::SetReportPolicy(capture::ReportPolicy::Return);
  EXPECT_STREQ(__WmGetEventHandlerState(EHS_STARTED), "EHS_STARTED");
  EXPECT_STREQ(__WmGetEventHandlerState(EHS_DESTROYED), "EHS_DESTROYED");
  EXPECT_EQ(__WmGetEventHandlerState(7), nullptr);
  EXPECT_STREQ(__WmGetQueuePriority(EM_QUEUE_PRIO_M), "EM_QUEUE_PRIO_M");
  EXPECT_STREQ(__WmGetQueuePriority(EM_QUEUE_PRIO_L), "EM_QUEUE_PRIO_L");
}

TEST(WmEventPrinter, RingDumpsRejectIndexesOutOfRange) {
  std::string text;
  RunInKernel([&] {
    BootRecording();
    SpawnTask("Dump", kMid, [&] {
      WmRegisterTaskLogger(OsGetCurrentTask());
      capture::Reset();
      _WmPrintEventQueue(MID_EXCEPTION, 100, 0, TRUE);
      _WmPrintNestEventQueue(MID_EXCEPTION, 0, 5);
      _WmPrintEventQueue(MID_EXCEPTION, 1, 98, FALSE);  // 1, 0, 99, 98
      text = Lines(MID_EXCEPTION);
      WmUnRegisterTaskLogger(OsGetCurrentTask());
    });
  });
  EXPECT_TRUE(Contains(text, "_WmPrintEventQueue: Indexes are out of range. from 100, to 0\n"));
  EXPECT_TRUE(Contains(text, "_WmPrintNestEventQueue: Indexes are out of range. from 0, to 5\n"));
  const size_t s1 = text.find("<< slot 1 >>"), s0 = text.find("<< slot 0 >>"),
               s99 = text.find("<< slot 99 >>"), s98 = text.find("<< slot 98 >>");
  ASSERT_NE(s98, std::string::npos);
  EXPECT_LT(s1, s0);
  EXPECT_LT(s0, s99);
  EXPECT_LT(s99, s98);
  EXPECT_EQ(text.find("<< slot 2 >>"), std::string::npos);
}
