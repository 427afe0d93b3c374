// Tests of the alarm agents: the ordered multiset of alarm times with its
// counts, kept consistent in both directions through adds and removals at
// the head, the tail and in the middle, and its absence before creation.
#include <string>
#include <vector>

#include "MemTestHooks.h"
#include "OrgAlarm.h"
#include "OrgTestEnv.h"

namespace {

using namespace orgtest;

// "value(count) ..." walking forward; the backward walk must mirror it.
std::string Walk() {
  OrgAlarmAgentLinkedList* l = OrgCreateAlarmAgentList();
  std::string fwd, back;
  int sum = 0;
  for (OrgAlarmAgentLinkedListNode* n = l->pHead; n != nullptr; n = n->pNext) {
    fwd += std::to_string(n->value) + "(" + std::to_string(n->cnt) + ") ";
    sum += n->cnt;
    if (n->pNext != nullptr) {
      EXPECT_LT(n->value, n->pNext->value);
    }
    if (n->pNext == nullptr) {
      EXPECT_EQ(l->pTail, n);
    }
  }
  for (OrgAlarmAgentLinkedListNode* n = l->pTail; n != nullptr; n = n->pPrev)
    back = std::to_string(n->value) + "(" + std::to_string(n->cnt) + ") " + back;
  EXPECT_EQ(fwd, back);
  EXPECT_EQ(sum, l->numElements);
  return fwd + "#" + std::to_string(l->numElements);
}

TEST(OrgAlarmAgent, TimesAreKeptOrderedWithTheirCounts) {
  RunOrg([]() {
    EXPECT_FALSE(OrgAddAlarmAgentEvent(100));  // no list yet
    OrgDeleteAlarmAgentEvent(100);
    OrgAlarmAgentLinkedList* l = OrgCreateAlarmAgentList();
    TASK_ASSERT(ASSERT_NE(nullptr, l));
    EXPECT_EQ(l, OrgCreateAlarmAgentList());
    for (UINT32 t : {100u, 300u, 200u, 200u}) EXPECT_TRUE(OrgAddAlarmAgentEvent(t));
    EXPECT_EQ("100(1) 200(2) 300(1) #4", Walk());
    OrgDeleteAlarmAgentEvent(200);
    EXPECT_EQ("100(1) 200(1) 300(1) #3", Walk());
    OrgDeleteAlarmAgentEventNode(200);
    EXPECT_EQ("100(1) 300(1) #2", Walk());
    // Equal to the head or the tail: counted, no new node.
    OrgAddAlarmAgentEvent(100);
    OrgAddAlarmAgentEvent(300);
    EXPECT_EQ("100(2) 300(2) #4", Walk());
    // Below the head, above the tail, and large unsigned times.
    OrgAddAlarmAgentEvent(50);
    OrgAddAlarmAgentEvent(4000000000u);
    OrgAddAlarmAgentEvent(250);
    EXPECT_EQ("50(1) 100(2) 250(1) 300(2) 4000000000(1) #7", Walk());
    // Removing the head and the tail keeps both ends linked.
    OrgDeleteAlarmAgentEventNode(50);
    OrgDeleteAlarmAgentEventNode(4000000000u);
    EXPECT_EQ("100(2) 250(1) 300(2) #5", Walk());
    OrgDeleteAlarmAgentEvent(999);  // not held: nothing changes
    EXPECT_EQ("100(2) 250(1) 300(2) #5", Walk());
    for (UINT32 t : {100u, 250u, 300u}) OrgDeleteAlarmAgentEventNode(t);
    EXPECT_EQ("#0", Walk());
    EXPECT_EQ(nullptr, l->pHead);
    EXPECT_EQ(nullptr, l->pTail);
    OrgAddAlarmAgentEvent(7);
    EXPECT_EQ("7(1) #1", Walk());
    OrgDestroyAlarmAgentList();
    OrgDestroyAlarmAgentList();  // nothing left to destroy
    EXPECT_FALSE(OrgAddAlarmAgentEvent(7));
  });
}

TEST(OrgAlarmAgent, AFailedAllocationLeavesTheListAsItWas) {
  RunOrg([]() {
    OrgCreateAlarmAgentList();
    OrgAddAlarmAgentEvent(100);
    OrgAddAlarmAgentEvent(300);
    MemTestFailAllocation(1);
    EXPECT_FALSE(OrgAddAlarmAgentEvent(200));
    EXPECT_EQ("100(1) 300(1) #2", Walk());
    // A held time needs no allocation.
    MemTestFailAllocation(1);
    EXPECT_TRUE(OrgAddAlarmAgentEvent(300));
    EXPECT_EQ(1, MemTestPendingFailure());
    MemTestFailAllocation(0);
    EXPECT_EQ("100(1) 300(2) #3", Walk());
    OrgDestroyAlarmAgentList();
  });
}

}  // namespace
