// The organizer's alarm agents (see OrgAlarm.h): one list for the whole
// service, an ascending multiset of alarm times in which each distinct
// time is one node counting how often it was added. The application
// decides what the times stand for; the service only keeps them in order.
//
// Relies on the memory manager (heap 0 of the traced allocator) and the
// debug print.
#include "MemMgr.h"
#include "OrgAlarm.h"

namespace {

OrgAlarmAgentLinkedList* gpOrgAlarmAgentList = nullptr;

void TraceTime(const char* op, UINT32 seconds) {
  TmDateTime dt = OrgDateTimeOf(seconds);
  SysDebugPrintf(MID_ORGSVC, "%s: seconds = %d/%d/%d %02d:%02d:%02d\n", op, dt.year, dt.month,
                 dt.day, dt.hour, dt.minute, dt.second);
}

void TraceCount(const char* op) {
  SysDebugPrintf(MID_ORGSVC, "%s: gpOrgAlarmAgentList->numElements = %d\n", op,
                 gpOrgAlarmAgentList->numElements);
}

OrgAlarmAgentLinkedListNode* NewNode(UINT32 value) {
  auto* n = static_cast<OrgAlarmAgentLinkedListNode*>(
      MemAllocTraceEx(0, sizeof(OrgAlarmAgentLinkedListNode), __FILE__, __LINE__));
  if (n == nullptr) return nullptr;
  *n = {value, 1, nullptr, nullptr};
  return n;
}

void Count(OrgAlarmAgentLinkedListNode* n) {
  n->cnt++;
  gpOrgAlarmAgentList->numElements++;
}

// Links a new node between prev and next (either may be NULL).
void Link(OrgAlarmAgentLinkedListNode* n, OrgAlarmAgentLinkedListNode* prev,
          OrgAlarmAgentLinkedListNode* next) {
  OrgAlarmAgentLinkedList* l = gpOrgAlarmAgentList;
  n->pPrev = prev;
  n->pNext = next;
  if (prev != nullptr)
    prev->pNext = n;
  else
    l->pHead = n;
  if (next != nullptr)
    next->pPrev = n;
  else
    l->pTail = n;
  l->numElements++;
}

bool __OrgInsertAlarmAgent(UINT32 t) {
  OrgAlarmAgentLinkedList* l = gpOrgAlarmAgentList;
  if (l->pHead != nullptr && t == l->pHead->value) return Count(l->pHead), true;
  if (l->pTail != nullptr && t == l->pTail->value) return Count(l->pTail), true;
  OrgAlarmAgentLinkedListNode* prev = nullptr;
  OrgAlarmAgentLinkedListNode* next = l->pHead;
  if (l->pHead != nullptr && t > l->pTail->value) {
    prev = l->pTail, next = nullptr;
  } else if (l->pHead != nullptr && t > l->pHead->value) {
    // The neighbour: the last node not above t.
    prev = l->pHead;
    while (prev->pNext != nullptr && prev->pNext->value <= t) prev = prev->pNext;
    if (prev->value == t) return Count(prev), true;
    next = prev->pNext;
  }
  OrgAlarmAgentLinkedListNode* n = NewNode(t);
  if (n == nullptr) return false;
  Link(n, prev, next);
  return true;
}

OrgAlarmAgentLinkedListNode* Find(UINT32 t) {
  OrgAlarmAgentLinkedListNode* n = gpOrgAlarmAgentList->pHead;
  for (int steps = 0; n != nullptr && steps <= gpOrgAlarmAgentList->numElements;
       n = n->pNext, steps++)
    if (n->value == t) return n;
  return nullptr;
}

void Unlink(OrgAlarmAgentLinkedListNode* n) {
  OrgAlarmAgentLinkedList* l = gpOrgAlarmAgentList;
  l->numElements -= n->cnt;
  if (n->pPrev != nullptr)
    n->pPrev->pNext = n->pNext;
  else
    l->pHead = n->pNext;
  if (n->pNext != nullptr)
    n->pNext->pPrev = n->pPrev;
  else
    l->pTail = n->pPrev;
  MemFreeTraceMultiHeap(n, __FILE__, __LINE__);
}

}  // namespace

OrgAlarmAgentLinkedList* OrgCreateAlarmAgentList() {
  if (gpOrgAlarmAgentList != nullptr) return gpOrgAlarmAgentList;
  auto* l = static_cast<OrgAlarmAgentLinkedList*>(
      MemAllocTraceEx(0, sizeof(OrgAlarmAgentLinkedList), __FILE__, __LINE__));
  if (l == nullptr) return nullptr;
  *l = {nullptr, nullptr, 0};
  gpOrgAlarmAgentList = l;
  return l;
}

void OrgDestroyAlarmAgentList() {
  if (gpOrgAlarmAgentList == nullptr) return;
  for (OrgAlarmAgentLinkedListNode* n = gpOrgAlarmAgentList->pHead; n != nullptr;) {
    OrgAlarmAgentLinkedListNode* next = n->pNext;
    MemFreeTraceMultiHeap(n, __FILE__, __LINE__);
    n = next;
  }
  MemFreeTraceMultiHeap(gpOrgAlarmAgentList, __FILE__, __LINE__);
  gpOrgAlarmAgentList = nullptr;
}

BOOL OrgAddAlarmAgentEvent(UINT32 seconds) {
  if (gpOrgAlarmAgentList == nullptr) return FALSE;
  TraceTime("OrgAddAlarmAgentEvent", seconds);
  TraceCount("OrgAddAlarmAgentEvent");
  if (!__OrgInsertAlarmAgent(seconds)) {
    SysDebugPrintf(MID_ORGSVC, "OrgAddAlarmAgentEvent: seconds = %d --> failed! \n", (int)seconds);
    return FALSE;
  }
  TraceCount("OrgAddAlarmAgentEvent");
  return TRUE;
}

void OrgDeleteAlarmAgentEvent(UINT32 seconds) {
  if (gpOrgAlarmAgentList == nullptr) return;
  TraceTime("OrgDeleteAlarmAgentEvent", seconds);
  TraceCount("OrgDeleteAlarmAgentEvent");
  OrgAlarmAgentLinkedListNode* n = Find(seconds);
  if (n != nullptr) {
    if (n->cnt < 2) {
      Unlink(n);
    } else {
      n->cnt--;
      gpOrgAlarmAgentList->numElements--;
    }
  }
  TraceCount("OrgDeleteAlarmAgentEvent");
}

void OrgDeleteAlarmAgentEventNode(UINT32 seconds) {
  if (gpOrgAlarmAgentList == nullptr) return;
  TraceTime("OrgDeleteAlarmAgentEventNode", seconds);
  TraceCount("OrgDeleteAlarmAgentEventNode");
  OrgAlarmAgentLinkedListNode* n = Find(seconds);
  if (n != nullptr) Unlink(n);
  TraceCount("OrgDeleteAlarmAgentEventNode");
}
