// Dynamic and static object lists. A dynamic list takes each node from the
// traced heap (heap 0) with the caller's file and line and frees it on
// removal; a static list takes nodes from a free chain over an array its
// owner provides and never allocates. Every public operation holds the one
// recursive "SList" mutex for its whole run; the node-level functions take
// no lock and are meant for use under it.
//
// Relies on the OS layer's mutexes and the memory manager's traced allocator.
#include "MemMgr.h"
#include "Utility.h"

HMutex ghMutexSList = HOBJ_NOT_CREATED;

namespace {
// Holds the "SList" mutex for one public operation.
struct UtyListLock {
  UtyListLock() { OsAcquireMutex(ghMutexSList); }
  ~UtyListLock() { OsReleaseMutex(ghMutexSList); }
  UtyListLock(const UtyListLock&) = delete;
  UtyListLock& operator=(const UtyListLock&) = delete;
};
}  // namespace

// ---- Chains ------------------------------------------------------------------------
// A list keeps two doubly linked chains of the same shape: its used nodes
// (pNodes, nodeCount) and, for a static list, its free nodes (pFreeNodes,
// freeNodeCount). These helpers work on either, given its head and count.

static Node* UtyChainLast(Node* pHead) {
  if (pHead == nullptr) return nullptr;
  Node* p = pHead;
  while (p->pNext != nullptr) p = p->pNext;
  return p;
}

static Node* UtyChainFind(Node* pHead, void* pObject) {
  for (Node* p = pHead; p != nullptr; p = p->pNext) {
    if (p->pObject == pObject) return p;
  }
  return nullptr;
}

static void UtyChainAdd(Node** ppHead, INT32* pCount, Node* pNode) {
  pNode->pPrev = nullptr;
  pNode->pNext = *ppHead;
  if (*ppHead != nullptr) (*ppHead)->pPrev = pNode;
  *ppHead = pNode;
  (*pCount)++;
}

static void UtyChainAppend(Node** ppHead, INT32* pCount, Node* pNode) {
  Node* pLast = UtyChainLast(*ppHead);
  if (pLast == nullptr) {
    UtyChainAdd(ppHead, pCount, pNode);
    return;
  }
  pNode->pNext = nullptr;
  pNode->pPrev = pLast;
  pLast->pNext = pNode;
  (*pCount)++;
}

// Unlinks a node of the chain and clears its links; FALSE when it is not there.
static BOOL UtyChainUnlink(Node** ppHead, INT32* pCount, Node* pNode) {
  if (*ppHead == nullptr) return FALSE;
  if (*ppHead == pNode) {
    *ppHead = pNode->pNext;
    if (*ppHead != nullptr) (*ppHead)->pPrev = nullptr;
  } else {
    Node* pPrev = *ppHead;
    while (pPrev != nullptr && pPrev->pNext != pNode) pPrev = pPrev->pNext;
    if (pPrev == nullptr) return FALSE;
    pPrev->pNext = pNode->pNext;
    if (pNode->pNext != nullptr) pNode->pNext->pPrev = pPrev;
  }
  pNode->pNext = pNode->pPrev = nullptr;
  (*pCount)--;
  return TRUE;
}

// ---- Node level (shared by both kinds) ----------------------------------------------
Node* ListNewNodeEx(const char* szFile, int nLine) {
  Node* pNode = static_cast<Node*>(MemAllocTraceEx(HEAP_APP, sizeof(Node), szFile, nLine));
  if (pNode == nullptr) return nullptr;
  pNode->pNext = pNode->pPrev = nullptr;
  pNode->pObject = nullptr;
  return pNode;
}

BOOL ListAddNode(List* pList, Node* pNode) {
  if (pList == nullptr || pNode == nullptr) return FALSE;
  UtyChainAdd(&pList->pNodes, &pList->nodeCount, pNode);
  return TRUE;
}

Node* ListGetFirstNode(List* pList) { return pList != nullptr ? pList->pNodes : nullptr; }

Node* ListGetLastNode(List* pList) {
  return pList != nullptr ? UtyChainLast(pList->pNodes) : nullptr;
}

BOOL ListAppendNode(List* pList, Node* pNode) {
  if (pList == nullptr || pNode == nullptr) return FALSE;
  UtyChainAppend(&pList->pNodes, &pList->nodeCount, pNode);
  return TRUE;
}

Node* ListGetNthNode(List* pList, int index) {
  if (pList == nullptr || index < 0) return nullptr;
  Node* p = pList->pNodes;
  for (int i = 0; i < index && p != nullptr; i++) p = p->pNext;
  return p;
}

BOOL ListInsertNode(List* pList, Node* pNode, int index) {
  if (pList == nullptr || pNode == nullptr) return FALSE;
  Node* pAfter = ListGetNthNode(pList, index - 1);
  if (pAfter == nullptr) return FALSE;
  pNode->pPrev = pAfter;
  pNode->pNext = pAfter->pNext;
  if (pAfter->pNext != nullptr) pAfter->pNext->pPrev = pNode;
  pAfter->pNext = pNode;
  pList->nodeCount++;
  return TRUE;
}

Node* ListGetNode(List* pList, void* pObject) {
  return pList != nullptr ? UtyChainFind(pList->pNodes, pObject) : nullptr;
}

// Unlinks a node of the list and clears its links; FALSE when it is not listed.
static BOOL UtyUnlinkNode(List* pList, Node* pNode) {
  if (pList == nullptr || pNode == nullptr) return FALSE;
  return UtyChainUnlink(&pList->pNodes, &pList->nodeCount, pNode);
}

// Puts a node at index of the used chain: the head for 0 or less, the tail
// for the count or more, else before the node now at index.
static BOOL UtyPlaceNode(List* pList, Node* pNode, int index) {
  if (index <= 0) return ListAddNode(pList, pNode);
  if (index >= pList->nodeCount) return ListAppendNode(pList, pNode);
  return ListInsertNode(pList, pNode, index);
}

// The object a node holds, NULL for no node.
static void* UtyObjectOf(Node* pNode) { return pNode != nullptr ? pNode->pObject : nullptr; }

// Removes a node with the list kind's release function (free for a dynamic
// list, back to the free chain for a static one) and returns its object;
// NULL when there is no node or it cannot be removed.
template <typename L>
static void* __UtyRemoveReturning(L* pList, Node* pNode, BOOL (*release)(L*, Node*)) {
  if (pNode == nullptr) return nullptr;
  void* pObject = pNode->pObject;
  return release(pList, pNode) ? pObject : nullptr;
}

// Removes every node with the release function; FALSE for an empty list or
// when a node cannot be removed.
template <typename L>
static BOOL __UtyRemoveAll(L* pList, BOOL (*release)(L*, Node*)) {
  if (pList->pNodes == nullptr) return FALSE;
  while (pList->pNodes != nullptr) {
    if (!release(pList, pList->pNodes)) return FALSE;
  }
  return TRUE;
}

BOOL ListDeleteNode(List* pList, Node* pNode) {
  if (pList == nullptr || pNode == nullptr) return FALSE;
  // Nodes of a static list belong to their owner's array: never freed.
  if (!REQUIRE(pList->type == LIST_TYPE_DYNAMIC)) return FALSE;
  if (!UtyUnlinkNode(pList, pNode)) return FALSE;
  MemFreeTraceMultiHeap(pNode, __FILE__, __LINE__);
  return TRUE;
}

// ---- Dynamic lists --------------------------------------------------------------------
BOOL ListInit(List* pList) {
  if (pList == nullptr) return FALSE;
  pList->type = LIST_TYPE_DYNAMIC;
  pList->pNodes = nullptr;
  pList->nodeCount = 0;
  return TRUE;
}

BOOL ListIsEmpty(List* pList) {
  if (pList == nullptr) return TRUE;
  UtyListLock lock;
  return pList->pNodes == nullptr;
}

int ListGetCount(List* pList) { return pList != nullptr ? pList->nodeCount : 0; }

BOOL ListIsFull(List* pList) {
  if (pList == nullptr) return FALSE;
  UtyListLock lock;
  Node* pProbe = ListNewNodeEx(__FILE__, __LINE__);
  if (pProbe == nullptr) return TRUE;
  MemFreeTraceMultiHeap(pProbe, __FILE__, __LINE__);
  return FALSE;
}

BOOL ListInsertObjectEx(List* pList, void* pObject, int index, const char* szFile, int nLine) {
  if (pList == nullptr || pObject == nullptr) return FALSE;
  if (!REQUIRE(pList->type == LIST_TYPE_DYNAMIC)) return FALSE;
  UtyListLock lock;
  Node* pNode = ListNewNodeEx(szFile, nLine);
  if (pNode == nullptr) return FALSE;
  pNode->pObject = pObject;
  BOOL bDone = UtyPlaceNode(pList, pNode, index);
  if (!bDone) MemFreeTraceMultiHeap(pNode, __FILE__, __LINE__);
  return bDone;
}

BOOL ListAddObjectEx(List* pList, void* pObject, const char* szFile, int nLine) {
  return ListInsertObjectEx(pList, pObject, 0, szFile, nLine);
}

BOOL ListAppendObjectEx(List* pList, void* pObject, const char* szFile, int nLine) {
  if (pList == nullptr || pObject == nullptr) return FALSE;
  if (!REQUIRE(pList->type == LIST_TYPE_DYNAMIC)) return FALSE;
  UtyListLock lock;
  Node* pNode = ListNewNodeEx(szFile, nLine);
  if (pNode == nullptr) return FALSE;
  pNode->pObject = pObject;
  return ListAppendNode(pList, pNode);
}

BOOL ListDeleteObject(List* pList, void* pObject) {
  if (pList == nullptr) return FALSE;
  UtyListLock lock;
  return ListDeleteNode(pList, ListGetNode(pList, pObject));
}

void* ListDeleteFirstObject(List* pList) {
  if (pList == nullptr) return nullptr;
  UtyListLock lock;
  return __UtyRemoveReturning(pList, ListGetFirstNode(pList), ListDeleteNode);
}

void* ListDeleteLastObject(List* pList) {
  if (pList == nullptr) return nullptr;
  UtyListLock lock;
  return __UtyRemoveReturning(pList, ListGetLastNode(pList), ListDeleteNode);
}

void* ListDeleteNthObject(List* pList, int index) {
  if (pList == nullptr) return nullptr;
  UtyListLock lock;
  return __UtyRemoveReturning(pList, ListGetNthNode(pList, index), ListDeleteNode);
}

BOOL ListDeleteAllObject(List* pList) {
  if (pList == nullptr) return FALSE;
  UtyListLock lock;
  return __UtyRemoveAll(pList, ListDeleteNode);
}

void* ListGetFirstObject(List* pList) {
  if (pList == nullptr) return nullptr;
  UtyListLock lock;
  return UtyObjectOf(ListGetFirstNode(pList));
}

void* ListGetLastObject(List* pList) {
  if (pList == nullptr) return nullptr;
  UtyListLock lock;
  return UtyObjectOf(ListGetLastNode(pList));
}

void* ListGetNthObject(List* pList, int index) {
  if (pList == nullptr) return nullptr;
  UtyListLock lock;
  return UtyObjectOf(ListGetNthNode(pList, index));
}

int ListGetObjectIndex(List* pList, void* pObject) {
  if (pList == nullptr) return -1;
  UtyListLock lock;
  int i = 0;
  for (Node* p = pList->pNodes; p != nullptr; p = p->pNext, i++) {
    if (p->pObject == pObject) return i;
  }
  return -1;
}

// ---- Static lists: free chain ------------------------------------------------------------
BOOL SListInit(SList* pList, Node* pFreeNodes, int freeNodeCount) {
  if (pList == nullptr) return FALSE;
  if (!REQUIRE(freeNodeCount >= 0 && (freeNodeCount == 0 || pFreeNodes != NULL))) return FALSE;
  pList->type = LIST_TYPE_STATIC;
  pList->pNodes = nullptr;
  pList->nodeCount = 0;
  for (int i = 0; i < freeNodeCount; i++) {
    pFreeNodes[i].pObject = nullptr;
    pFreeNodes[i].pPrev = i > 0 ? &pFreeNodes[i - 1] : nullptr;
    pFreeNodes[i].pNext = i + 1 < freeNodeCount ? &pFreeNodes[i + 1] : nullptr;
  }
  pList->pFreeNodes = freeNodeCount > 0 ? pFreeNodes : nullptr;
  pList->freeNodeCount = freeNodeCount;
  return TRUE;
}

Node* SListGetFirstFreeNode(SList* pList) { return pList != nullptr ? pList->pFreeNodes : nullptr; }

Node* SListGetLastFreeNode(SList* pList) {
  return pList != nullptr ? UtyChainLast(pList->pFreeNodes) : nullptr;
}

Node* SListGetFreeNode(SList* pList, void* pObject) {
  return pList != nullptr ? UtyChainFind(pList->pFreeNodes, pObject) : nullptr;
}

BOOL SListAddFreeNode(SList* pList, Node* pNode) {
  if (pList == nullptr || pNode == nullptr) return FALSE;
  UtyChainAdd(&pList->pFreeNodes, &pList->freeNodeCount, pNode);
  return TRUE;
}

BOOL SListAppendFreeNode(SList* pList, Node* pNode) {
  if (pList == nullptr || pNode == nullptr) return FALSE;
  UtyChainAppend(&pList->pFreeNodes, &pList->freeNodeCount, pNode);
  return TRUE;
}

BOOL SListDeleteFreeNode(SList* pList, Node* pNode) {
  if (pList == nullptr || pNode == nullptr) return FALSE;
  return UtyChainUnlink(&pList->pFreeNodes, &pList->freeNodeCount, pNode);
}

Node* SListNewNode(SList* pList) {
  Node* pNode = SListGetFirstFreeNode(pList);
  if (pNode == nullptr) return nullptr;
  SListDeleteFreeNode(pList, pNode);
  pNode->pObject = nullptr;
  return pNode;
}

// ---- Static lists: used chain ----------------------------------------------------------------
BOOL SListAddNode(SList* pList, Node* pNode) { return ListAddNode(pList, pNode); }
BOOL SListAppendNode(SList* pList, Node* pNode) { return ListAppendNode(pList, pNode); }
BOOL SListInsertNode(SList* pList, Node* pNode, int index) {
  return ListInsertNode(pList, pNode, index);
}
Node* SListGetNode(SList* pList, void* pObject) { return ListGetNode(pList, pObject); }
Node* SListGetFirstNode(SList* pList) { return ListGetFirstNode(pList); }
Node* SListGetLastNode(SList* pList) { return ListGetLastNode(pList); }
Node* SListGetNthNode(SList* pList, int index) { return ListGetNthNode(pList, index); }
BOOL SListDeleteNode(SList* pList, Node* pNode) { return UtyUnlinkNode(pList, pNode); }

BOOL SListIsEmpty(SList* pList) { return ListIsEmpty(pList); }

BOOL SListIsFull(SList* pList) {
  if (pList == nullptr) return TRUE;
  UtyListLock lock;
  return pList->pFreeNodes == nullptr;
}

int SListGetCount(SList* pList) { return pList != nullptr ? pList->nodeCount : 0; }
int SListGetFreeCount(SList* pList) { return pList != nullptr ? pList->freeNodeCount : 0; }

BOOL SListInsertObject(SList* pList, void* pObject, int index) {
  if (pList == nullptr || pObject == nullptr) return FALSE;
  UtyListLock lock;
  Node* pNode = SListNewNode(pList);
  if (pNode == nullptr) return FALSE;
  pNode->pObject = pObject;
  BOOL bDone = UtyPlaceNode(pList, pNode, index);
  if (!bDone) SListAddFreeNode(pList, pNode);
  return bDone;
}

BOOL SListAddObject(SList* pList, void* pObject) { return SListInsertObject(pList, pObject, 0); }

BOOL SListAppendObject(SList* pList, void* pObject) {
  if (pList == nullptr || pObject == nullptr) return FALSE;
  UtyListLock lock;
  Node* pNode = SListNewNode(pList);
  if (pNode == nullptr) return FALSE;
  pNode->pObject = pObject;
  return ListAppendNode(pList, pNode);
}

// Returns a used node to the head of the free chain.
static BOOL UtySListRelease(SList* pList, Node* pNode) {
  if (!UtyUnlinkNode(pList, pNode)) return FALSE;
  pNode->pObject = nullptr;
  return SListAddFreeNode(pList, pNode);
}

BOOL SListDeleteObject(SList* pList, void* pObject) {
  if (pList == nullptr) return FALSE;
  UtyListLock lock;
  Node* pNode = ListGetNode(pList, pObject);
  return pNode != nullptr && UtySListRelease(pList, pNode);
}

void* SListDeleteFirstObject(SList* pList) {
  if (pList == nullptr) return nullptr;
  UtyListLock lock;
  return __UtyRemoveReturning(pList, ListGetFirstNode(pList), UtySListRelease);
}

void* SListDeleteLastObject(SList* pList) {
  if (pList == nullptr) return nullptr;
  UtyListLock lock;
  return __UtyRemoveReturning(pList, ListGetLastNode(pList), UtySListRelease);
}

void* SListDeleteNthObject(SList* pList, int index) {
  if (pList == nullptr) return nullptr;
  UtyListLock lock;
  return __UtyRemoveReturning(pList, ListGetNthNode(pList, index), UtySListRelease);
}

BOOL SListDeleteAllObject(SList* pList) {
  if (pList == nullptr) return FALSE;
  UtyListLock lock;
  return __UtyRemoveAll(pList, UtySListRelease);
}

void* SListGetFirstObject(SList* pList) { return ListGetFirstObject(pList); }
void* SListGetLastObject(SList* pList) { return ListGetLastObject(pList); }
void* SListGetNthObject(SList* pList, int index) { return ListGetNthObject(pList, index); }
int SListGetObjectIndex(SList* pList, void* pObject) { return ListGetObjectIndex(pList, pObject); }
