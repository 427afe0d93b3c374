// Event handlers, groups and the event record: handle allocation order and
// the full table, state filtering, map dispatch, groups and their deletion,
// the layout rules of WmEvent.
#include <cstring>

#include "EmTestSupport.h"

using namespace emtest;

namespace {

constexpr int kPrio = 10050;

TEST(EmEventRecord, IsOneOsMessageWithPointerSizedFields) {
  EXPECT_EQ(sizeof(WmEvent), OS_MSG_SIZE);
  EXPECT_EQ(EM_DATA_SIZE, OS_MSG_SIZE - 8);
  EXPECT_EQ(sizeof(WmTouchEvent), 36u);
  // A 32-bit all-ones value in a 64-bit field is zero-extended, not sign-extended.
  WmEvent e;
  memset(&e, 0, sizeof(e));
  UINT32 allOnes = 0xFFFFFFFFu;
  e.notify.param1 = allOnes;
  EXPECT_EQ(e.notify.param1, 0x00000000FFFFFFFFul);
  EXPECT_NE(e.notify.param1, (ULONG)-1);
}

TEST(EmEventRecord, TouchFlagsPackLeastSignificantFirst) {
  WmEvent e;
  memset(&e, 0, sizeof(e));
  e.touch.bPressed = 1;
  e.touch.bMoved = -1;  // 0b11
  e.touch.bHalfLongPress = 1;
  UINT16 word;
  memcpy(&word, reinterpret_cast<const BYTE*>(&e) + 34, sizeof(word));
  EXPECT_EQ(word, 0x0001 | (0x3 << 2) | (0x1 << 10));
}

TEST(EmHandlers, HandlesStepByTwoAndTheFullTableFails) {
  capture::ExpectReports(ASSERTION_NEVER_GET_HERE);
  std::vector<HEventHandler> handles;
  UINT32 lastError = 0;
  HEventHandler extra = 0;
  static Recorder rec;
  RunInKernel([&] {
    BootPlatform();
    SpawnTask("Creator", kPrio, [&] {
      for (int i = 0; i < EVENT_HANDLER_COUNT_MAX - 1; ++i) {
        char name[16];
        snprintf(name, sizeof(name), "EH%d", i);
        handles.push_back(CreateRecorder(name, &rec, INVALID_HOBJ, EM_EH_CREATE));
      }
      capture::SetReportPolicy(capture::ReportPolicy::Return);
      extra = CreateRecorder("OneTooMany", &rec, INVALID_HOBJ, EM_EH_CREATE);
      lastError = SysGetLastError();
    });
  });
  std::vector<HEventHandler> expected;
  for (int h = 1; h <= 149; h += 2) expected.push_back(h);
  for (int h = 2; h <= 148; h += 2) expected.push_back(h);
  EXPECT_EQ(handles, expected);
  EXPECT_EQ(extra, INVALID_HOBJ);
  EXPECT_EQ(lastError, 0x10009u);
}

TEST(EmHandlers, StoppedHandlerSeesNoKeyButStillReceivesDestroy) {
  Recorder rec;
  BOOL keyResult = TRUE, deleted = FALSE, validAfter = TRUE;
  RunInKernel([&] {
    BootPlatform();
    SpawnTask("Owner", kPrio, [&] {
      HEventHandler h = CreateRecorder("Stoppable", &rec);
      EXPECT_EQ(WmGetEventHandlerState(h), EHS_STARTED);
      EXPECT_TRUE(WmStopEventHandler(h));
      EXPECT_EQ(WmGetEventHandlerState(h), EHS_STOPPED);
      WmEvent key = MakeKey(h, 50);
      key.key.id = WmGetNextEventID();
      keyResult = WmProcessEvent(&key);
      deleted = WmDeleteEventHandler(h);
      validAfter = WmIsEventHandlerValid(h);
    });
  });
  EXPECT_FALSE(keyResult);
  EXPECT_TRUE(rec.OfType(EV_KEY_PRESSED).empty());
  EXPECT_TRUE(deleted);
  EXPECT_EQ(rec.OfType(EV_DESTROY).size(), 1u);
  EXPECT_FALSE(validAfter);
}

// Which events pass the handler-state filter in each state.
TEST(EmHandlers, StateFilterTable) {
  struct Row {
    WmEventHandlerState state;
    UINT16 type;
    bool reachesMap;
  };
  const Row rows[] = {
      {EHS_CREATED, EV_KEY_PRESSED, false}, {EHS_CREATED, EV_NOTIFY, false},
      {EHS_STARTED, EV_KEY_PRESSED, true},  {EHS_STARTED, EV_NOTIFY, true},
      {EHS_STOPPED, EV_NOTIFY, false},      {EHS_STOPPED, EV_START, true},
  };
  static Recorder recs[sizeof(rows) / sizeof(rows[0])];
  BOOL results[sizeof(rows) / sizeof(rows[0])] = {};
  RunInKernel([&] {
    BootPlatform();
    SpawnTask("Owner", kPrio, [&] {
      for (size_t i = 0; i < sizeof(rows) / sizeof(rows[0]); ++i) {
        const Row& row = rows[i];
        HEventHandler h = CreateRecorder("H", &recs[i], INVALID_HOBJ, EM_EH_CREATE);
        if (row.state != EHS_CREATED) WmStartEventHandler(h);
        if (row.state == EHS_STOPPED) WmStopEventHandler(h);
        recs[i].events.clear();
        WmEvent e = MakeNotify(h, 1);
        e.any.type = row.type;
        e.any.id = WmGetNextEventID();
        results[i] = WmProcessEvent(&e);
      }
    });
  });
  for (size_t i = 0; i < sizeof(rows) / sizeof(rows[0]); ++i) {
    const Row& row = rows[i];
    SCOPED_TRACE(testing::Message() << "state " << row.state << " type 0x" << std::hex << row.type);
    EXPECT_EQ(recs[i].OfType(row.type).size(), row.reachesMap ? 1u : 0u);
    EXPECT_EQ(results[i], row.reachesMap ? TRUE : FALSE);
  }
}

int g_mapHits = 0;
BOOL CountHit(WmState*, WmEvent*) {
  ++g_mapHits;
  return TRUE;
}

TEST(EmHandlers, ReversedMapRowMatchesItsWholeRangeAndUnmatchedTypesCountAsHandled) {
  static WmEventMapEntry map[] = {{0x0220, 0x0210, CountHit}, {0, 0, nullptr}};
  std::vector<BOOL> results;
  RunInKernel([&] {
    BootPlatform();
    SpawnTask("Owner", kPrio, [&] {
      HEventHandler h = WmCreateEventHandler("Rev", nullptr, map, INVALID_HOBJ, EM_EH_CREATE_START);
      g_mapHits = 0;
      for (UINT16 type : {(UINT16)0x0210, (UINT16)0x0218, (UINT16)0x0220, (UINT16)0x0221}) {
        WmEvent e = MakeNotify(h, 0);
        e.any.type = type;
        results.push_back(WmProcessEvent(&e));
      }
    });
  });
  EXPECT_EQ(g_mapHits, 3);
  EXPECT_EQ(results, (std::vector<BOOL>{TRUE, TRUE, TRUE, TRUE}));
}

TEST(EmHandlers, NamesOfInvalidHandlesAndLookupByName) {
  Recorder rec;
  HEventHandler found = 0, missing = 0;
  UINT32 err = 0;
  RunInKernel([&] {
    BootPlatform();
    SpawnTask("Owner", kPrio, [&] {
      HEventHandler h = CreateRecorder("Findable", &rec);
      EXPECT_STREQ(WmGetEventHandlerName(0), "Invalid");
      EXPECT_STREQ(WmGetEventHandlerName(150), "Invalid");
      EXPECT_STREQ(WmGetEventHandlerName(h), "Findable");
      found = WmGetEventHandlerByName("Findable");
      EXPECT_EQ(found, h);
      missing = WmGetEventHandlerByName("findable");
      err = SysGetLastError();
    });
  });
  EXPECT_NE(found, INVALID_HOBJ);
  EXPECT_EQ(missing, INVALID_HOBJ);
  EXPECT_EQ(err, 0x40009u);
}

// A life-cycle event the handler's map refuses fails the call with its own
// last error; a refused EV_CREATE gives the slot back and leaves the group.
TEST(EmHandlers, RefusedLifeCycleEventsFailWithTheirOwnError) {
  struct Row {
    UINT16 refused;
    UINT32 error;
  } rows[] = {
      {EV_CREATE, 0x50009u}, {EV_START, 0x60009u}, {EV_STOP, 0x70009u}, {EV_DESTROY, 0x80009u}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.refused);
    RunInKernel([&] {
      BootPlatform();
      SpawnTask("Owner", kPrio, [&] {
        static Recorder rec;
        rec = Recorder{};
        rec.onEvent = [&](WmEvent* e) { return e->any.type != r.refused; };
        HEHGroup g = WmCreateEHGroup("Members", nullptr);
        const int before = _WmGetEventHandlerCount();
        HEventHandler h = CreateRecorder("Picky", &rec, g, EM_EH_CREATE);
        if (r.refused == EV_CREATE) {
          EXPECT_EQ(h, INVALID_HOBJ);
          EXPECT_EQ(SysGetLastError(), r.error);
          EXPECT_EQ(_WmGetEventHandlerCount(), before);
          int members = -1;
          HEventHandler buf[1];
          EXPECT_TRUE(WmEnumerateEventHandlersInGroup(g, buf, 1, &members));
          EXPECT_EQ(members, 0);
          return;
        }
        TASK_ASSERT(ASSERT_NE(h, INVALID_HOBJ));
        BOOL ok = WmStartEventHandler(h);
        if (r.refused != EV_START) ok = WmStopEventHandler(h);
        if (r.refused == EV_DESTROY) ok = WmDeleteEventHandler(h);
        EXPECT_FALSE(ok);
        EXPECT_EQ(SysGetLastError(), r.error);
      });
    });
  }
}

TEST(EmGroups, SystemGroupFirstNameBoundsAndEnumeration) {
  capture::ExpectReports(ASSERTION_REQUIRE, "szName != NULL && AcStrlen(szName) < OBJNAME_MAX");
  RunInKernel([&] {
    BootPlatform();
    SpawnTask("Owner", kPrio, [&] {
      EXPECT_EQ(_WmGetSysEHGroup(), 0);
      EXPECT_EQ(WmGetEHGroupByName("System"), 0);
      capture::SetReportPolicy(capture::ReportPolicy::Return);
      EXPECT_EQ(WmCreateEHGroup("0123456789012345678901234567890X", nullptr), INVALID_HOBJ);  // 32
      HEHGroup g = WmCreateEHGroup("012345678901234567890123456789X", nullptr);               // 31
      EXPECT_EQ(g, 1);
      static Recorder recs[5];
      HEventHandler hs[5];
      for (int i = 0; i < 5; ++i) {
        char name[8];
        snprintf(name, sizeof(name), "M%d", i);
        hs[i] = CreateRecorder(name, &recs[i], g);
      }
      HEventHandler buf[2] = {0, 0};
      int count = 0;
      EXPECT_TRUE(WmEnumerateEventHandlersInGroup(g, buf, 2, &count));
      EXPECT_EQ(count, 5);
      EXPECT_EQ(buf[0], std::min(std::min(hs[0], hs[1]), std::min(hs[2], std::min(hs[3], hs[4]))));
      EXPECT_EQ(WmGetEHGroupByEventHandler(hs[3]), g);
    });
  });
}

TEST(EmGroups, DeletedGroupStaysZombieUntilTheCarrierProcessesIt) {
  Recorder mainRec, otherRec;
  RunInKernel([&] {
    BootPlatform();
    SpawnTask("Owner", kPrio, [&] {
      static WmEventHandler mainDesc = {"GroupMain", nullptr, nullptr};
      HEHGroup g = WmCreateEHGroup("Doomed", &mainDesc);
      HEventHandler hMain = CreateRecorder("GroupMain", &mainRec, g);
      CreateRecorder("Other", &otherRec, g);
      EXPECT_TRUE(WmDeleteEHGroup(g));
      EXPECT_TRUE(eventMgr.ehGroupTable[g].bUsed);
      EXPECT_TRUE(eventMgr.ehGroupTable[g].bZombie);
      // A zombie group's main handler no longer receives 0xFFFE.
      WmEvent all = MakeNotify(ALL_MAIN_EVENT_HANDLERS, 3);
      EXPECT_TRUE(WmSendEvent(&all));
      DrainEvents();
      EXPECT_FALSE(eventMgr.ehGroupTable[g].bUsed);
      EXPECT_EQ(WmGetEHGroupByEventHandler(hMain), INVALID_HOBJ);
      EXPECT_TRUE(mainRec.OfType(EV_NOTIFY).empty());
      // The group event reached no handler map.
      EXPECT_TRUE(mainRec.OfType(EV_EHGROUP_DESTROY).empty());
      EXPECT_TRUE(otherRec.OfType(EV_EHGROUP_DESTROY).empty());
    });
  });
}

TEST(EmHandlers, CallerModuleStackHoldsTheHandlersModuleDuringItsCall) {
  DID seen = 0, after = 0;
  RunInKernel([&] {
    BootPlatform();
    SpawnTask("Owner", kPrio, [&] {
      static Recorder rec;
      rec.onEvent = [&](WmEvent*) {
        seen = OsGetCurrentDLL();
        return TRUE;
      };
      _OsPushCallerDID(0x111000);
      HEventHandler h = CreateRecorder("Module", &rec);
      _OsPopCallerDID();
      WmEvent e = MakeNotify(h, 1);
      WmProcessEvent(&e);
      after = OsGetCurrentDLL();
    });
  });
  EXPECT_EQ(seen, 0x111000);
  EXPECT_EQ(after, DID_ORVEL_BUILT_IN);
}

}  // namespace
