// Tests of the object lists: insertion positions, deletion of the first
// occurrence, bounds of the nth look-ups, node allocation from the traced
// heap, static lists over a fixed node array, and the "SList" mutex.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Capture.h"
#include "Harness.h"
#include "MemMgr.h"
#include "MemTestHooks.h"
#include "Utility.h"

namespace {

// Every test begins with an initialised, empty dynamic list; the lists store object addresses, so
// the tests compare pointers into v.
class UtyList : public ::testing::Test {
 protected:
  // With the Return policy a failed assertion comes back to the caller, so a test can check the
  // value a refused call gives. The memory component is created first because the list nodes come
  // from its heap.
  void SetUp() override {
    capture::SetReportPolicy(capture::ReportPolicy::Return);
    ASSERT_TRUE(MemDispatch(DLL_CREATE, 0, 0, nullptr));
    ASSERT_TRUE(ListInit(&list));
  }
  // Reads the list through ListGetCount and ListGetNthObject, not through the links. It casts each
  // object to int, so it suits only lists that hold addresses of ints.
  std::vector<int> Values() {
    std::vector<int> out;
    for (int i = 0; i < ListGetCount(&list); i++)
      out.push_back(*static_cast<int*>(ListGetNthObject(&list, i)));
    return out;
  }
  // Walks the chain both ways and checks the links agree with the count.
  void ExpectConsistent(List* l) {
    int n = 0;
    // Starting from null also checks the head: its pPrev must be null.
    Node* prev = nullptr;
    for (Node* p = l->pNodes; p != nullptr; prev = p, p = p->pNext, n++) EXPECT_EQ(p->pPrev, prev);
    EXPECT_EQ(n, l->nodeCount);
  }
  List list;
  // Each value equals its index, so the output of Values() reads as a list of indices into v.
  int v[6] = {0, 1, 2, 3, 4, 5};
};

TEST_F(UtyList, InsertPositionsFollowTheIndex) {
  ListAppendObject(&list, &v[0]);
  ListAppendObject(&list, &v[1]);
  ListAppendObject(&list, &v[2]);
  // The new object takes index 1 and pushes the old one back: 0,1,2 becomes 0,3,1,2.
  EXPECT_TRUE(ListInsertObject(&list, &v[3], 1));
  EXPECT_EQ(Values(), (std::vector<int>{0, 3, 1, 2}));
  EXPECT_TRUE(ListInsertObject(&list, &v[4], 4));   // index == count: appends
  EXPECT_TRUE(ListInsertObject(&list, &v[5], -5));  // negative: head
  EXPECT_EQ(Values(), (std::vector<int>{5, 0, 3, 1, 2, 4}));
  ExpectConsistent(&list);
  EXPECT_EQ(ListGetObjectIndex(&list, &v[1]), 3);
  // A null object gives the same -1 as an object that is not in the list.
  EXPECT_EQ(ListGetObjectIndex(&list, nullptr), -1);
}

TEST_F(UtyList, DeleteRemovesOnlyTheFirstOccurrence) {
  ListAppendObject(&list, &v[1]);
  ListAppendObject(&list, &v[2]);
  ListAppendObject(&list, &v[1]);
  // The list is 1,2,1 and holds v[1] twice. Only the node at the head goes, so the later
  // ListDeleteLastObject still finds the second v[1].
  EXPECT_TRUE(ListDeleteObject(&list, &v[1]));
  EXPECT_EQ(Values(), (std::vector<int>{2, 1}));
  EXPECT_FALSE(ListDeleteObject(&list, &v[4]));
  EXPECT_EQ(ListDeleteLastObject(&list), &v[1]);
  EXPECT_EQ(ListDeleteFirstObject(&list), &v[2]);
  EXPECT_EQ(ListDeleteFirstObject(&list), nullptr);
  EXPECT_FALSE(ListDeleteAllObject(&list));  // already empty
  EXPECT_TRUE(ListIsEmpty(&list));
}

TEST_F(UtyList, NthLookupsOutsideTheListGiveNull) {
  // ListAddObject puts each object at the head, so the order is v[2], v[1] and the valid indices
  // are 0 and 1.
  ListAddObject(&list, &v[1]);
  ListAddObject(&list, &v[2]);
  EXPECT_EQ(ListGetNthObject(&list, -1), nullptr);
  EXPECT_EQ(ListGetNthObject(&list, 2), nullptr);
  EXPECT_EQ(ListGetFirstObject(&list), &v[2]);
  EXPECT_EQ(ListGetLastObject(&list), &v[1]);
  EXPECT_EQ(ListDeleteNthObject(&list, 5), nullptr);
  EXPECT_EQ(ListDeleteNthObject(&list, 1), &v[1]);
  ExpectConsistent(&list);
}

TEST_F(UtyList, NullArgumentsAreRefused) {
  EXPECT_FALSE(ListInit(nullptr));
  // A null list reads as empty with count 0, while calls that would change it return FALSE or
  // null.
  EXPECT_TRUE(ListIsEmpty(nullptr));
  EXPECT_EQ(ListGetCount(nullptr), 0);
  EXPECT_FALSE(ListAddObject(nullptr, &v[0]));
  EXPECT_FALSE(ListAppendObject(&list, nullptr));
  EXPECT_FALSE(ListInsertObject(&list, nullptr, 0));
  EXPECT_EQ(ListGetObjectIndex(nullptr, &v[0]), -1);
  EXPECT_EQ(ListDeleteFirstObject(nullptr), nullptr);
}

// Matches part of the name, since the recorded file name may carry a directory in front. TRUE
// keeps the walk going to the next block.
BOOL CountBlocksFromThisFile(const MemLiveBlock* b, void* ctx) {
  if (b->szFileName != nullptr && strstr(b->szFileName, "UtyListTest.cpp") != nullptr)
    ++*static_cast<int*>(ctx);
  return TRUE;
}

// Counts blocks, which equals counting nodes because the list calls are the only traced
// allocations recorded under this file.
int LiveNodesFromThisFile() {
  int n = 0;
  MemTestLeakWalk(CountBlocksFromThisFile, &n);
  return n;
}

TEST_F(UtyList, NodesComeFromTheTracedHeapWithTheCallersFileAndAreFreed) {
  EXPECT_EQ(LiveNodesFromThisFile(), 0);
  ListAppendObject(&list, &v[1]);
  ListAddObject(&list, &v[2]);
  EXPECT_EQ(LiveNodesFromThisFile(), 2);
  EXPECT_TRUE(ListDeleteAllObject(&list));
  EXPECT_EQ(LiveNodesFromThisFile(), 0);
  EXPECT_EQ(list.nodeCount, 0);
}

TEST_F(UtyList, FullHeapMakesAddFailAndIsFullTrue) {
  EXPECT_FALSE(ListIsFull(&list));
  // The injected failure hits the next traced allocation and is then used up. ListIsFull consumes
  // it by trying an allocation, so it has to be armed again for the append, and the second append
  // succeeds.
  MemTestFailAllocation(1);
  EXPECT_TRUE(ListIsFull(&list));
  MemTestFailAllocation(1);
  EXPECT_FALSE(ListAppendObject(&list, &v[1]));
  EXPECT_EQ(ListGetCount(&list), 0);
  EXPECT_TRUE(ListAppendObject(&list, &v[1]));
}

// ---- Static lists ---------------------------------------------------------------------
TEST_F(UtyList, StaticListOfTwoNodesRefusesTheThird) {
  // The caller owns the node array, so it must live as long as the list that uses it.
  Node nodes[2];
  SList sl;
  ASSERT_TRUE(SListInit(&sl, nodes, 2));
  // SListInit links the array in index order to form the free chain.
  EXPECT_EQ(nodes[0].pNext, &nodes[1]);
  EXPECT_EQ(nodes[1].pPrev, &nodes[0]);
  EXPECT_TRUE(SListAddObject(&sl, &v[1]));
  EXPECT_TRUE(SListAppendObject(&sl, &v[2]));
  EXPECT_TRUE(SListIsFull(&sl));
  EXPECT_FALSE(SListAddObject(&sl, &v[3]));
  // The list was v[1], v[2]. Removing the head returns one node to the free chain, which the next
  // insertion takes.
  EXPECT_EQ(SListDeleteFirstObject(&sl), &v[1]);
  EXPECT_EQ(SListGetFreeCount(&sl), 1);
  // Index 5 lies past the single remaining object, so the insertion appends and v[3] lands at
  // index 1.
  EXPECT_TRUE(SListInsertObject(&sl, &v[3], 5));
  EXPECT_EQ(SListGetFreeCount(&sl), 0);
  EXPECT_EQ(SListGetNthObject(&sl, 1), &v[3]);
  EXPECT_EQ(SListGetCount(&sl), 2);
  ExpectConsistent(&sl);
  // Removed nodes go back to the free chain with cleared links.
  EXPECT_TRUE(SListDeleteAllObject(&sl));
  EXPECT_EQ(SListGetFreeCount(&sl), 2);
  for (Node* p = sl.pFreeNodes; p != nullptr; p = p->pNext) EXPECT_NE(p, sl.pNodes);
  EXPECT_TRUE(SListIsEmpty(&sl));
}

TEST_F(UtyList, StaticNodesAreNeverFreedThroughTheDynamicCalls) {
  // Both refused calls below fail the same requirement: the list's type decides, not the address
  // of the node.
  capture::ExpectReports(ASSERTION_REQUIRE, "pList->type == LIST_TYPE_DYNAMIC");
  Node nodes[1];
  SList sl;
  SListInit(&sl, nodes, 1);
  SListAddObject(&sl, &v[1]);
  // The node lives in a local array, so passing it to the heap's free would corrupt the heap.
  EXPECT_FALSE(ListDeleteNode(&sl, sl.pNodes));  // refused: not a heap node
  EXPECT_FALSE(ListAddObject(&sl, &v[2]));       // refused: static list
  EXPECT_EQ(SListGetCount(&sl), 1);
}

TEST_F(UtyList, FreeChainOperations) {
  Node nodes[3];
  SList sl;
  SListInit(&sl, nodes, 3);
  // The chain starts as nodes 0,1,2. Taking the first leaves 1,2, appending it again gives 1,2,0,
  // and deleting node 1 leaves 2,0.
  EXPECT_EQ(SListGetFirstFreeNode(&sl), &nodes[0]);
  EXPECT_EQ(SListGetLastFreeNode(&sl), &nodes[2]);
  Node* n = SListNewNode(&sl);
  EXPECT_EQ(n, &nodes[0]);
  EXPECT_EQ(SListGetFreeCount(&sl), 2);
  EXPECT_TRUE(SListAppendFreeNode(&sl, n));
  EXPECT_EQ(SListGetLastFreeNode(&sl), &nodes[0]);
  EXPECT_TRUE(SListDeleteFreeNode(&sl, &nodes[1]));
  EXPECT_EQ(SListGetFreeCount(&sl), 2);
  // Node 1 has already left the chain, so a second deletion finds nothing and the count stays
  // right.
  EXPECT_FALSE(SListDeleteFreeNode(&sl, &nodes[1]));
}

// ---- The list mutex ------------------------------------------------------------------------
std::vector<int> gOrder;
List gShared;
// Sleeps between its two entries while it holds the mutex, giving the other task the chance to run
// in between.
void HolderEntry(unsigned long, void*) {
  OsAcquireMutex(ghMutexSList);
  gOrder.push_back(1);
  KnSleep(50);
  gOrder.push_back(2);
  OsReleaseMutex(ghMutexSList);
}

TEST_F(UtyList, OperationsWaitForTheListMutex) {
  RunInKernel([] {
    __OsSetOsInitilized();
    OsDispatch(DLL_CREATE, 0, 0, nullptr);
    OsCreateTaskEx("TestMain", 10050, nullptr, 0, nullptr, 1, 0, nullptr);
    // The list operations lock through this global handle, so it must be set before either task
    // uses it.
    ghMutexSList = OsCreateMutexEx("SList", MID_USER1);
    ASSERT_NE(ghMutexSList, INVALID_HOBJ);
    ListInit(&gShared);
    KnTask* holder = KnCreateTask("Holder", HolderEntry, 0, nullptr, 0, 10);
    KnResumeTask(holder);  // takes the mutex and sleeps
    static int x = 7;
    // Without the lock the append would return during the holder's sleep, and gOrder would read
    // 1,3 at the check.
    EXPECT_TRUE(ListAppendObject(&gShared, &x));  // waits for the holder
    gOrder.push_back(3);
    EXPECT_EQ(gOrder, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(ListGetCount(&gShared), 1);
    // gShared outlives the test, so its node is freed here.
    ListDeleteAllObject(&gShared);
  });
}

}  // namespace
