// Tests of the chip kit's task control, serial trace and traced heaps:
// tasks with an argument, a task destroyed in a queue wait leaving nothing
// behind, the task profile, the serial trace's record, and the uncached
// region's addresses, reuse and faults.
#include "KnTestUtil.h"
#include "chipkit/KitHeapDbg.h"
#include "chipkit/KitSerial.h"
#include "chipkit/KitTaskCtl.h"

namespace {

void CountInto(void* arg) { ++*static_cast<int*>(arg); }

TEST(KitTaskCtl, EntryReceivesItsArgument) {
  int count = 0;
  EXPECT_EQ(KN_STOP_IDLE, RunInKernel([&] {
              Task_t t = OSTASK_CreateWithArg(CountInto, &count, "Arg", 30, 8192);
              EXPECT_STREQ("Arg", OSTASK_GetName(t));
              EXPECT_EQ(8192u, OSTASK_GetStackSize(t));
              EXPECT_EQ(nullptr, OSTASK_CreateWithArg(nullptr, &count, "None", 30, 8192));
            }));
  EXPECT_EQ(1, count);
}

Queue_t gPendQueue = nullptr;
void PendForever(void*) {
  int entry = 0;
  OSQUEUE_PendDebug(gPendQueue, &entry, TICKS_FOREVER, __FILE__, __LINE__);
  ADD_FAILURE() << "the destroyed task's wait returned";
}

// A task destroyed while it waits on a queue is gone at once: no live kit
// task or kernel object stays behind once the queue is destroyed too, and a
// later post finds no receiver to hand its entry to.
TEST(KitTaskCtl, DestroyedWaiterLeavesNothingBehind) {
  EXPECT_EQ(KN_STOP_IDLE, RunInKernel([] {
              size_t objects = KnLiveObjects();
              gPendQueue =
                  OSQUEUE_CreateDebug(2, sizeof(int), OSSUSPEND_PRIORITY, __FILE__, __LINE__);
              Task_t t = OSTASK_CreateWithArg(PendForever, nullptr, "Pend", 30, 8192);
              EXPECT_EQ(1u, OSQUEUE_GetWaitingReceivers(gPendQueue));
              EXPECT_EQ(OSSTATUS_SUCCESS, OSTASK_Destroy(t));
              EXPECT_EQ(OSSTATUS_FAILURE, OSTASK_Destroy(t));
              EXPECT_EQ(0u, KitLiveTasks());
              int v = 7;
              EXPECT_EQ(OSSTATUS_SUCCESS, OSQUEUE_PostDebug(gPendQueue, &v, 0, __FILE__, __LINE__));
              EXPECT_EQ(1u, OSQUEUE_GetMessageCount(gPendQueue));
              OSQUEUE_DestroyDebug(gPendQueue, __FILE__, __LINE__);
              EXPECT_EQ(objects, KnLiveObjects());
            }));
}

TEST(KitTaskCtl, ProfileLogsTheStretchAndTheLiveTasks) {
  std::vector<std::string> lines;
  EXPECT_EQ(KN_STOP_IDLE, RunInKernel([&] {
              Task_t t = OSTASK_CreateWithArg([](void*) { OSTASK_Sleep(1000); }, nullptr, "Busy",
                                              29, 8192);
              KnSleep(10);
              OSTASK_ProfileReset();
              EXPECT_TRUE(OSTASK_ProfileRunning());
              KnSleep(300);
              OSTASK_ProfileStop();
              KnSleep(50);
              KitSerialClear();
              OSTASK_ProfileLog();
              lines = KitSerialLines();
              OSTASK_Destroy(t);
            }));
  EXPECT_EQ((Strings{"task profile: 300 ticks\r\n", "task Busy prio 29 state 3\r\n"}), lines);
}

TEST(KitSerial, LinesAreRecordedAsWritten) {
  KitSerialClear();
  EXPECT_EQ(KN_STOP_IDLE, RunInKernel([] {
              SERIAL_TraceOutput("\r\n one \r\n");
              SERIAL_TraceOutput(nullptr);
              SERIAL_TracePrintf("n=%d", 5);
            }));
  EXPECT_EQ((Strings{"\r\n one \r\n", "n=5"}), KitSerialLines());
}

// ---- Traced and physical heaps -----------------------------------------------------

TEST(KitHeapDbg, LiveBlocksNameWhereTheyWereAllocated) {
  std::vector<KitHeapBlock> live;
  EXPECT_EQ(KN_STOP_IDLE, RunInKernel([&] {
              void* a = OSHEAP_AllocDebug(48, "Comp.cpp", 12);
              UInt32 phys = 0;
              void* p = OSHEAP_AllocPhysDebug(100, &phys, "Phys.cpp", 7);
              live = KitHeapLiveList();
              OSHEAP_Delete(a);
              OSHEAP_FreePhysDebug(p, __FILE__, __LINE__);
              EXPECT_EQ(0u, KitHeapLiveBlocks());
              EXPECT_EQ(0u, KitPhysLiveBlocks());
            }));
  ASSERT_EQ(2u, live.size());
  if (live[0].physical) std::swap(live[0], live[1]);
  EXPECT_EQ(48u, live[0].size);
  EXPECT_EQ("Comp.cpp", live[0].file);
  EXPECT_EQ(12, live[0].line);
  EXPECT_EQ(128u, live[1].size);  // rounded to the region's 32-byte steps
  EXPECT_EQ("Phys.cpp", live[1].file);
  EXPECT_TRUE(live[1].physical);
}

// Physical addresses lie in the region, follow the host offsets, and freed
// ranges merge so that a block as large as two freed neighbours fits again
// where they were.
TEST(KitHeapDbg, PhysicalBlocksAreContiguousAndReused) {
  EXPECT_EQ(KN_STOP_IDLE, RunInKernel([] {
              UInt32 pa = 0, pb = 0, pc = 0, pd = 0;
              uint8_t* a = static_cast<uint8_t*>(OSHEAP_AllocPhysDebug(64, &pa, __FILE__, 1));
              uint8_t* b = static_cast<uint8_t*>(OSHEAP_AllocPhysDebug(64, &pb, __FILE__, 2));
              uint8_t* c = static_cast<uint8_t*>(OSHEAP_AllocPhysDebug(64, &pc, __FILE__, 3));
              EXPECT_EQ(kKitPhysBase, pa);
              EXPECT_EQ(pa + 64, pb);
              EXPECT_EQ(static_cast<ptrdiff_t>(pc - pa), c - a);
              OSHEAP_FreePhysDebug(b, __FILE__, 4);
              OSHEAP_FreePhysDebug(a, __FILE__, 5);
              uint8_t* d = static_cast<uint8_t*>(OSHEAP_AllocPhysDebug(128, &pd, __FILE__, 6));
              EXPECT_EQ(a, d);
              EXPECT_EQ(pa, pd);
              EXPECT_EQ(nullptr, OSHEAP_AllocPhysDebug(kKitPhysSize, nullptr, __FILE__, 7));
              EXPECT_EQ(nullptr, OSHEAP_AllocPhysDebug(0, nullptr, __FILE__, 8));
              OSHEAP_FreePhysDebug(c, __FILE__, 9);
              OSHEAP_FreePhysDebug(d, __FILE__, 10);
              EXPECT_NE(nullptr, OSHEAP_AllocPhysDebug(kKitPhysSize, nullptr, __FILE__, 11));
            }));
}

TEST(KitHeapDbg, FreeingAPhysicalBlockTwiceIsAFault) {
  RunInKernel(KN_STOP_FAULT, [] {
    void* a = OSHEAP_AllocPhysDebug(64, nullptr, __FILE__, __LINE__);
    OSHEAP_FreePhysDebug(a, __FILE__, __LINE__);
    OSHEAP_FreePhysDebug(a, __FILE__, __LINE__);
    ADD_FAILURE() << "the second free returned";
  });
}

TEST(KitHeapDbg, ArmedRefusalFailsExactlyTheNthAllocation) {
  EXPECT_EQ(KN_STOP_IDLE, RunInKernel([] {
              KitHeapFailAllocation(2);
              void* a = OSHEAP_Alloc(8);
              EXPECT_NE(nullptr, a);
              EXPECT_EQ(nullptr, OSHEAP_AllocPhysDebug(8, nullptr, __FILE__, __LINE__));
              void* b = OSHEAP_Alloc(8);
              EXPECT_NE(nullptr, b);
              OSHEAP_Delete(a);
              OSHEAP_Delete(b);
            }));
}

}  // namespace
