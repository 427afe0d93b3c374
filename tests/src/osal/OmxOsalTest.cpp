// Tests of the media framework's OS layer: zero-filled rounded blocks,
// threads as kit tasks with their names, priorities and stacks and their
// destruction from outside, the lock time-out, auto-clearing events,
// queues that copy exactly the caller's entry, the millisecond clock across
// the tick wrap, the trace mask and ring, profiling and the assertion.
#include <cstring>

#include "Harness.h"
#include "MediaTest.h"
#include "OMX_OSAL.h"
#include "chipkit/KitHeapDbg.h"
#include "chipkit/KitSerial.h"
#include "chipkit/KitTaskCtl.h"

namespace {

// Runs the OS layer's calls inside RunInKernel and compares result codes, tick counts and captured
// serial lines with literal values. Tests that check for leaks take KitCountsNow before their
// first call and hand it to ExpectNoLeaks after the last destroy. Thread bodies get their state
// through the argument or through gQueue and gMutex, which must exist before the thread starts.
// The trace tests share one global mask and one global ring, so each test that changes them puts
// them back.
TEST(OmxOsalMemory, BlocksAreZeroFilledInSixteenByteSteps) {
  RunInKernel([] {
    KitCounts before = KitCountsNow();
    OMX_U8* one = static_cast<OMX_U8*>(OMX_OSAL_Malloc(1));
    OMX_U8* big = static_cast<OMX_U8*>(OMX_OSAL_Malloc(33));
    TASK_ASSERT(ASSERT_NE(nullptr, one));
    TASK_ASSERT(ASSERT_NE(nullptr, big));
    std::vector<KitHeapBlock> live = KitHeapLiveList();
    std::vector<UInt32> sizes;
    for (const KitHeapBlock& b : live) sizes.push_back(b.size);
    std::sort(sizes.begin(), sizes.end());
    // Sizes round up to a multiple of 16: 1 gives 16 and 33 gives 48. The list must hold these two
    // blocks alone, so another live kit heap block would fail the comparison.
    EXPECT_EQ((std::vector<UInt32>{16, 48}), sizes);
    // Reads all 48 bytes, not just the 33 asked for, so the padding is checked for zeros too.
    EXPECT_EQ(std::vector<OMX_U8>(48, 0), std::vector<OMX_U8>(big, big + 48));
    EXPECT_EQ(nullptr, OMX_OSAL_Malloc(0));
    OMX_U32 phys = 0;
    OMX_U8* contiguous = static_cast<OMX_U8*>(OMX_OSAL_MallocPhys(20, &phys));
    TASK_ASSERT(ASSERT_NE(nullptr, contiguous));
    EXPECT_EQ(kKitPhysBase, phys);
    EXPECT_EQ(std::vector<OMX_U8>(32, 0), std::vector<OMX_U8>(contiguous, contiguous + 32));
    OMX_OSAL_FreePhys(contiguous, nullptr);
    OMX_OSAL_Free(one);
    OMX_OSAL_Free(big);
    ExpectNoLeaks(before);
  });
}

struct ThreadProbe {
  std::string name;
  int priority = -1;
  UInt32 stack = 0;
  int runs = 0;
};

// Writes what the running task sees of itself into the caller's probe. The probe must outlive the
// thread, which is why the test declares both probes outside the kernel lambda.
OMX_U32 ProbeThread(OMX_PTR p) {
  ThreadProbe* probe = static_cast<ThreadProbe*>(p);
  Task_t self = OSTASK_GetCurrentTask();
  probe->name = OSTASK_GetName(self);
  probe->priority = OSTASK_GetPriority(self);
  probe->stack = OSTASK_GetStackSize(self);
  ++probe->runs;
  return 0;
}

// The low 8 bits of the priority count; stack 0 is the default; a thread
// that has returned is destroyed like one that runs, leaving nothing.
TEST(OmxOsalThread, ThreadsRunAsNamedKitTasks) {
  ThreadProbe plain, named;
  RunInKernel([&] {
    KitCounts before = KitCountsNow();
    OMX_HANDLETYPE a = nullptr, b = nullptr;
    // 0x100 + 29 is 0x11D; its low 8 bits are 0x1D, the 29 expected below.
    EXPECT_EQ(OMX_ErrorNone, OMX_OSAL_ThreadCreate(ProbeThread, &plain, 0x100 + 29, &a));
    // Nothing here waits for the threads, so the values checked at the end need each new thread to
    // run before its ThreadDestroy call.
    EXPECT_EQ(OMX_ErrorNone,
              OMX_OSAL_ThreadCreateWithNameStackSize(ProbeThread, &named, 30, 13312, &b, "clock"));
    EXPECT_EQ(OMX_ErrorNone, OMX_OSAL_ThreadDestroy(a));  // returned already
    EXPECT_EQ(OMX_ErrorNone, OMX_OSAL_ThreadDestroy(b));
    ExpectNoLeaks(before);
    OMX_HANDLETYPE c = &plain;
    EXPECT_EQ(OMX_ErrorBadParameter, OMX_OSAL_ThreadCreate(nullptr, &plain, 29, &c));
    EXPECT_EQ(OMX_ErrorBadParameter, OMX_OSAL_ThreadCreate(ProbeThread, nullptr, 29, &c));
    EXPECT_EQ(OMX_ErrorBadParameter, OMX_OSAL_ThreadCreate(ProbeThread, &plain, 29, nullptr));
    EXPECT_EQ(OMX_ErrorBadParameter, OMX_OSAL_ThreadDestroy(nullptr));
  });
  EXPECT_EQ("OMX_Thread", plain.name);
  EXPECT_EQ(29, plain.priority);
  EXPECT_EQ(OMX_OSAL_DEFAULT_STACK, plain.stack);
  EXPECT_EQ("clock", named.name);
  EXPECT_EQ(30, named.priority);
  EXPECT_EQ(13312u, named.stack);
  // The refused calls above pass the same probe, so a count of 1 also shows that none of them
  // started a thread.
  EXPECT_EQ(1, plain.runs);
}

OMX_HANDLETYPE gQueue = nullptr;
// Nobody inserts into gQueue, so the remove blocks until the thread is destroyed; reaching the
// next line is the failure.
OMX_U32 ReceiveForever(OMX_PTR) {
  OMX_U8 entry[6];
  SVX_OSAL_QueueRemove(gQueue, entry);
  ADD_FAILURE() << "the destroyed thread's wait returned";
  return 0;
}

// A thread waiting on a queue is destroyed at once; with the queue gone
// too, no kit or kernel object is left.
TEST(OmxOsalThread, DestroyEndsAThreadInItsWait) {
  RunInKernel([] {
    KitCounts before = KitCountsNow();
    EXPECT_EQ(OMX_ErrorNone, SVX_OSAL_QueueCreate(6, 4, &gQueue));
    OMX_HANDLETYPE t = nullptr;
    // ThreadCreate refuses a null argument, so the thread gets the address of a dummy it ignores.
    int token = 0;
    EXPECT_EQ(OMX_ErrorNone, OMX_OSAL_ThreadCreate(ReceiveForever, &token, 29, &t));
    EXPECT_EQ(OMX_ErrorNone, OMX_OSAL_ThreadDestroy(t));
    // The queue goes after the thread, which was still waiting on it.
    EXPECT_EQ(OMX_ErrorNone, SVX_OSAL_QueueDestroy(gQueue));
    ExpectNoLeaks(before);
  });
}

// Entries of 6 bytes (stored as 8) go in and come out exactly; a zero shape
// is refused and makes nothing.
TEST(OmxOsalQueue, EntriesAreCopiedByValueInOrder) {
  RunInKernel([] {
    KitCounts before = KitCountsNow();
    // Starts as a non-null dummy, so the null check below proves that the refused create wrote the
    // handle.
    OMX_HANDLETYPE q = reinterpret_cast<OMX_HANDLETYPE>(1);
    EXPECT_EQ(OMX_ErrorBadParameter, SVX_OSAL_QueueCreate(0, 4, &q));
    EXPECT_EQ(nullptr, q);
    EXPECT_EQ(OMX_ErrorBadParameter, SVX_OSAL_QueueCreate(6, 0, &q));
    ExpectNoLeaks(before);
    EXPECT_EQ(OMX_ErrorNone, SVX_OSAL_QueueCreate(6, 3, &q));
    const OMX_U8 a[6] = {1, 2, 3, 4, 5, 6}, b[6] = {9, 8, 7, 6, 5, 4};
    EXPECT_EQ(OMX_ErrorNone, SVX_OSAL_QueueInsert(q, const_cast<OMX_U8*>(a)));
    EXPECT_EQ(OMX_ErrorNone, SVX_OSAL_QueueInsert(q, const_cast<OMX_U8*>(b)));
    EXPECT_EQ(2u, SVX_OSAL_QueueSize(q));
    EXPECT_EQ(0u, SVX_OSAL_QueueSize(nullptr));
    OMX_U8 out[8];
    // The buffer is two bytes longer than an entry. A copy of the stored 8 bytes instead of the
    // caller's 6 would overwrite the last two 0xEE marks.
    std::memset(out, 0xEE, sizeof out);
    EXPECT_EQ(OMX_ErrorNone, SVX_OSAL_QueueRemove(q, out));
    EXPECT_EQ((std::vector<OMX_U8>{1, 2, 3, 4, 5, 6, 0xEE, 0xEE}),
              std::vector<OMX_U8>(out, out + 8));
    EXPECT_EQ(OMX_ErrorNone, SVX_OSAL_QueueRemove(q, out));
    EXPECT_EQ(9, out[0]);
    EXPECT_EQ(OMX_ErrorBadParameter, SVX_OSAL_QueueInsert(q, nullptr));
    EXPECT_EQ(OMX_ErrorBadParameter, SVX_OSAL_QueueDestroy(nullptr));
    EXPECT_EQ(OMX_ErrorNone, SVX_OSAL_QueueDestroy(q));
    ExpectNoLeaks(before);
  });
}

TEST(OmxOsalSync, EventIsConsumedByItsWaitAndTimesOut) {
  RunInKernel([] {
    OMX_HANDLETYPE e = nullptr;
    EXPECT_EQ(OMX_ErrorNone, OMX_OSAL_EventCreate(&e));
    EXPECT_EQ(OMX_ErrorNone, OMX_OSAL_EventSet(e));
    // Starts as true so that the false expected below must have been written by the wait.
    OMX_BOOL timedOut = OMX_TRUE;
    EXPECT_EQ(OMX_ErrorNone, OMX_OSAL_EventWait(e, 100, &timedOut));
    EXPECT_EQ(OMX_FALSE, timedOut);
    KnTick start = KnGetTicks();
    // The first wait used up the signal, so this one runs its full time. The time-out counts in
    // ticks: 100 gives exactly 100, with no conversion from milliseconds.
    EXPECT_EQ(OMX_OSAL_EventWaitTimedOut, OMX_OSAL_EventWait(e, 100, &timedOut));
    EXPECT_EQ(OMX_TRUE, timedOut);
    EXPECT_EQ(100u, KnGetTicks() - start);
    EXPECT_EQ(OMX_ErrorNone, OMX_OSAL_EventSet(e));
    EXPECT_EQ(OMX_ErrorNone, OMX_OSAL_EventReset(e));
    // The reset took back the set, so a wait of 0 ticks reports a time-out at once; the flag
    // pointer may be null.
    EXPECT_EQ(OMX_OSAL_EventWaitTimedOut, OMX_OSAL_EventWait(e, 0, nullptr));
    EXPECT_EQ(OMX_ErrorNone, OMX_OSAL_EventDestroy(e));
    EXPECT_EQ(OMX_ErrorBadParameter, OMX_OSAL_EventSet(nullptr));
  });
}

OMX_HANDLETYPE gMutex = nullptr;
// Sleeps forever while holding the lock, so it stays taken until the test destroys this thread.
OMX_U32 HoldMutex(OMX_PTR) {
  OMX_OSAL_MutexLock(gMutex);
  OSTASK_Sleep(TICKS_FOREVER);
  return 0;
}

// A lock held elsewhere times out after 5000 ticks with 2; only the holder
// unlocks (4 otherwise).
TEST(OmxOsalSync, MutexLockTimesOutAfterFiveThousandTicks) {
  RunInKernel([] {
    EXPECT_EQ(OMX_ErrorNone, OMX_OSAL_MutexCreate(&gMutex));
    OMX_HANDLETYPE holder = nullptr;
    int token = 0;
    OMX_OSAL_ThreadCreate(HoldMutex, &token, 29, &holder);
    // The holder must own the mutex by now, or the lock below would succeed at once.
    KnTick start = KnGetTicks();
    EXPECT_EQ(OMX_OSAL_MutexLockTimedOut, OMX_OSAL_MutexLock(gMutex));
    EXPECT_EQ(5000u, KnGetTicks() - start);
    EXPECT_EQ(OMX_OSAL_MutexUnlockFailed, OMX_OSAL_MutexUnlock(gMutex));
    OMX_OSAL_ThreadDestroy(holder);
    // Succeeds only if destroying the holder gave up its lock.
    EXPECT_EQ(OMX_ErrorNone, OMX_OSAL_MutexLock(gMutex));
    EXPECT_EQ(OMX_ErrorNone, OMX_OSAL_MutexUnlock(gMutex));
    EXPECT_EQ(OMX_ErrorNone, OMX_OSAL_MutexDestroy(gMutex));
  });
}

// Ticks become milliseconds as x 1000 / 1024, across the tick wrap.
TEST(OmxOsalTime, MillisecondsFollowTheTickClockAcrossItsWrap) {
  KnConfig cfg;
  cfg.startTick = 0xFFFFFC00u;  // 1024 ticks before the wrap
  RunInKernel(
      [] {
        OMX_U32 t0 = OMX_OSAL_GetTime();
        KnSleep(2048);
        // The start is 4194303 x 1000 = 4194303000 ms, and 2048 ticks add 2000. Converting the
        // wrapped tick 1024 alone would give 1000 ms and a difference of 100665296, so the clock
        // has to carry the wrap.
        EXPECT_EQ(2000u, OMX_OSAL_GetTime() - t0);
        EXPECT_EQ(OMX_ErrorNone, OMX_OSAL_GPTIMER_Init());
        EXPECT_EQ(OMX_ErrorNone, OMX_OSAL_GPTIMER_Deinit());
      },
      cfg);
}

struct MaskCase {
  OMX_U32 mask;
  OMX_U32 level;
  bool prints;
};

TEST(OmxOsalTrace, MaskDecidesWhichLevelsPrint) {
  // A line prints when mask and level share a bit: level 6 is 4 + 2, so mask 0x4 prints it and 0x8
  // does not. Level 0 shares no bit with 0x11, yet the full mask prints it.
  const MaskCase cases[] = {
      {0x11, 1, true},          {0x11, 16, true}, {0x11, 8, false},
      {0x11, 64, false},        {0x11, 0, false}, {OMX_TRACE_ALL, 0, true},
      {OMX_TRACE_ALL, 8, true}, {0x8, 6, false},  {0x4, 6, true},
  };
  EXPECT_EQ(0x11u, g_OMX_OSAL_TraceLevel);
  for (const MaskCase& c : cases) {
    KitSerialClear();
    OMX_OSAL_Set_TraceLevel(c.mask);
    OMX_OSAL_Trace(c.level, "line %d\r\n", 7);
    EXPECT_EQ(c.prints ? Lines{"line 7\r\n"} : Lines{}, KitSerialLines())
        << "mask " << c.mask << " level " << c.level;
  }
  // The setter returns the mask it replaces, here that of the last row. Putting 0x11 back matters
  // to the check at the top and to the tests that trace at level 1.
  EXPECT_EQ(0x4u, OMX_OSAL_Set_TraceLevel(0x11));
}

TEST(OmxOsalTrace, LongLinesAreCutTo511Characters) {
  KitSerialClear();
  std::string text(600, 'x');
  OMX_OSAL_Trace(1, "%s", text.c_str());
  ASSERT_EQ(1u, KitSerialLines().size());
  EXPECT_EQ(511u, KitSerialLines()[0].size());
}

struct RingCase {
  int written;
  Lines dumped;
};

// The ring keeps the newest lines; the dump starts with the oldest.
TEST(OmxOsalTrace, RingDumpsOldestLineFirst) {
  // With six lines in four slots, L4 and L5 overwrite slots 0 and 1, so the dump starts at slot 2.
  // With three lines the ring never wraps, and the unused slot must not appear.
  const RingCase cases[] = {
      {6, {"L2", "L3", "L4", "L5"}},  // slots 2, 3, 0, 1
      {3, {"L0", "L1", "L2"}},
      {4, {"L0", "L1", "L2", "L3"}},
  };
  RunInKernel([&] {
    KitCounts before = KitCountsNow();
    for (const RingCase& c : cases) {
      // Replaces the ring of the round before. The final leak check covers those earlier rings
      // too, and a line left over from one would show up in the three-line case.
      EXPECT_EQ(OMX_ErrorNone, OMX_OSAL_Set_TraceBuffer(4));
      KitSerialClear();
      for (int i = 0; i < c.written; ++i) OMX_OSAL_Trace(1, "L%d", i);
      EXPECT_EQ(Lines{}, KitSerialLines());  // nothing printed while a ring exists
      OMX_OSAL_Dump_TraceBuffer();
      EXPECT_EQ(c.dumped, KitSerialLines()) << c.written << " lines";
    }
    // A count of 0 removes the ring; while it existed, later traces would not reach the serial
    // port.
    EXPECT_EQ(OMX_ErrorNone, OMX_OSAL_Set_TraceBuffer(0));
    EXPECT_EQ(nullptr, g_pOMX_OSAL_TraceBuffer);
    ExpectNoLeaks(before);
  });
}

// A line buffer the heap refuses leaves no ring and no block behind.
TEST(OmxOsalTrace, RingThatCannotBeMadeLeavesNothing) {
  RunInKernel([] {
    KitCounts before = KitCountsNow();
    KitHeapFailAllocation(3);  // the array, one line, then the second line fails
    EXPECT_EQ(OMX_ErrorInsufficientResources, OMX_OSAL_Set_TraceBuffer(4));
    EXPECT_EQ(nullptr, g_pOMX_OSAL_TraceBuffer);
    EXPECT_EQ(0u, g_OMX_OSAL_Max_TraceBuffer_Count);
    ExpectNoLeaks(before);
    KitSerialClear();
    // With no ring left behind, tracing goes straight to the serial port again.
    OMX_OSAL_Trace(1, "printed");
    EXPECT_EQ(Lines{"printed"}, KitSerialLines());
  });
}

TEST(OmxOsalProfile, RunIsLoggedOnlyWhenEnabled) {
  RunInKernel([] {
    EXPECT_EQ(0, omx_profile_begin());
    EXPECT_EQ(1, omx_profile_enable());
    EXPECT_EQ(1, omx_profile_begin());
    KnSleep(100);
    KitSerialClear();
    KnTick start = KnGetTicks();
    omx_profile_end();
    // Ending a run itself takes 500 ticks, but the logged figure is 100, the sleep between begin
    // and end.
    EXPECT_EQ(500u, KnGetTicks() - start);
    TASK_ASSERT(ASSERT_FALSE(KitSerialLines().empty()));
    EXPECT_EQ("task profile: 100 ticks\r\n", KitSerialLines()[0]);
    KitSerialClear();
    omx_profile_end();  // no run open: nothing
    EXPECT_EQ(Lines{}, KitSerialLines());
    EXPECT_EQ(0, omx_profile_disable());
  });
}

TEST(OmxOsalAssert, FailedAssertionStopsTheRun) {
  KitSerialClear();
  // The run is expected to end with KN_STOP_FAULT. The true assertion passes silently, and the
  // false one must not return.
  RunInKernel(KN_STOP_FAULT, [] {
    OMX_ASSERT(1 + 1 == 2);
    omx_assert(0, 42, "Comp.cpp");
    ADD_FAILURE() << "the assertion returned";
  });
  // Stops the test before the index below reads from an empty list.
  ASSERT_FALSE(KitSerialLines().empty());
  EXPECT_EQ("omx assert @42 in Comp.cpp\r\n", KitSerialLines()[0]);
}

}  // namespace
