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

// ---- Node level (shared by both kinds) ----------------------------------------------
Node* ListNewNodeEx(const char* szFile, int nLine) {
  Node* pNode = static_cast<Node*>(MemAllocTraceEx(HEAP_APP, sizeof(Node), szFile, nLine));
  if (pNode == NULL) return NULL;
  pNode->pNext = pNode->pPrev = NULL;
  pNode->pObject = NULL;
  return pNode;
}

BOOL ListAddNode(List* pList, Node* pNode) {
  if (pList == NULL || pNode == NULL) return FALSE;
  pNode->pPrev = NULL;
  pNode->pNext = pList->pNodes;
  if (pList->pNodes != NULL) pList->pNodes->pPrev = pNode;
  pList->pNodes = pNode;
  pList->nodeCount++;
  return TRUE;
}

Node* ListGetFirstNode(List* pList) { return pList != NULL ? pList->pNodes : NULL; }

Node* ListGetLastNode(List* pList) {
  if (pList == NULL || pList->pNodes == NULL) return NULL;
  Node* p = pList->pNodes;
  while (p->pNext != NULL) p = p->pNext;
  return p;
}

BOOL ListAppendNode(List* pList, Node* pNode) {
  if (pList == NULL || pNode == NULL) return FALSE;
  Node* pLast = ListGetLastNode(pList);
  if (pLast == NULL) return ListAddNode(pList, pNode);
  pNode->pNext = NULL;
  pNode->pPrev = pLast;
  pLast->pNext = pNode;
  pList->nodeCount++;
  return TRUE;
}

Node* ListGetNthNode(List* pList, int index) {
  if (pList == NULL || index < 0) return NULL;
  Node* p = pList->pNodes;
  for (int i = 0; i < index && p != NULL; i++) p = p->pNext;
  return p;
}

BOOL ListInsertNode(List* pList, Node* pNode, int index) {
  if (pList == NULL || pNode == NULL) return FALSE;
  Node* pAfter = ListGetNthNode(pList, index - 1);
  if (pAfter == NULL) return FALSE;
  pNode->pPrev = pAfter;
  pNode->pNext = pAfter->pNext;
  if (pAfter->pNext != NULL) pAfter->pNext->pPrev = pNode;
  pAfter->pNext = pNode;
  pList->nodeCount++;
  return TRUE;
}

Node* ListGetNode(List* pList, void* pObject) {
  if (pList == NULL) return NULL;
  for (Node* p = pList->pNodes; p != NULL; p = p->pNext) {
    if (p->pObject == pObject) return p;
  }
  return NULL;
}

// Unlinks a node of the list and clears its links; FALSE when it is not listed.
static BOOL __UtyUnlinkNode(List* pList, Node* pNode) {
  if (pList == NULL || pNode == NULL || pList->pNodes == NULL) return FALSE;
  if (pList->pNodes == pNode) {
    pList->pNodes = pNode->pNext;
    if (pList->pNodes != NULL) pList->pNodes->pPrev = NULL;
  } else {
    Node* pPrev = pList->pNodes;
    while (pPrev != NULL && pPrev->pNext != pNode) pPrev = pPrev->pNext;
    if (pPrev == NULL) return FALSE;
    pPrev->pNext = pNode->pNext;
    if (pNode->pNext != NULL) pNode->pNext->pPrev = pPrev;
  }
  pNode->pNext = pNode->pPrev = NULL;
  pList->nodeCount--;
  return TRUE;
}

BOOL ListDeleteNode(List* pList, Node* pNode) {
  if (pList == NULL || pNode == NULL) return FALSE;
  // Nodes of a static list belong to their owner's array: never freed.
  if (!REQUIRE(pList->type == LIST_TYPE_DYNAMIC)) return FALSE;
  if (!__UtyUnlinkNode(pList, pNode)) return FALSE;
  MemFreeTraceMultiHeap(pNode, __FILE__, __LINE__);
  return TRUE;
}

// ---- Dynamic lists --------------------------------------------------------------------
BOOL ListInit(List* pList) {
  if (pList == NULL) return FALSE;
  pList->type = LIST_TYPE_DYNAMIC;
  pList->pNodes = NULL;
  pList->nodeCount = 0;
  return TRUE;
}

BOOL ListIsEmpty(List* pList) {
  if (pList == NULL) return TRUE;
  UtyListLock lock;
  return pList->pNodes == NULL;
}

int ListGetCount(List* pList) { return pList != NULL ? pList->nodeCount : 0; }

BOOL ListIsFull(List* pList) {
  if (pList == NULL) return FALSE;
  UtyListLock lock;
  Node* pProbe = ListNewNodeEx(__FILE__, __LINE__);
  if (pProbe == NULL) return TRUE;
  MemFreeTraceMultiHeap(pProbe, __FILE__, __LINE__);
  return FALSE;
}

BOOL ListInsertObjectEx(List* pList, void* pObject, int index, const char* szFile, int nLine) {
  if (pList == NULL || pObject == NULL) return FALSE;
  if (!REQUIRE(pList->type == LIST_TYPE_DYNAMIC)) return FALSE;
  UtyListLock lock;
  Node* pNode = ListNewNodeEx(szFile, nLine);
  if (pNode == NULL) return FALSE;
  pNode->pObject = pObject;
  BOOL bDone;
  if (index <= 0) {
    bDone = ListAddNode(pList, pNode);
  } else if (index >= pList->nodeCount) {
    bDone = ListAppendNode(pList, pNode);
  } else {
    bDone = ListInsertNode(pList, pNode, index);
  }
  if (!bDone) MemFreeTraceMultiHeap(pNode, __FILE__, __LINE__);
  return bDone;
}

BOOL ListAddObjectEx(List* pList, void* pObject, const char* szFile, int nLine) {
  return ListInsertObjectEx(pList, pObject, 0, szFile, nLine);
}

BOOL ListAppendObjectEx(List* pList, void* pObject, const char* szFile, int nLine) {
  if (pList == NULL || pObject == NULL) return FALSE;
  if (!REQUIRE(pList->type == LIST_TYPE_DYNAMIC)) return FALSE;
  UtyListLock lock;
  Node* pNode = ListNewNodeEx(szFile, nLine);
  if (pNode == NULL) return FALSE;
  pNode->pObject = pObject;
  return ListAppendNode(pList, pNode);
}

BOOL ListDeleteObject(List* pList, void* pObject) {
  if (pList == NULL) return FALSE;
  UtyListLock lock;
  return ListDeleteNode(pList, ListGetNode(pList, pObject));
}

static void* __UtyDeleteNodeReturning(List* pList, Node* pNode) {
  if (pNode == NULL) return NULL;
  void* pObject = pNode->pObject;
  return ListDeleteNode(pList, pNode) ? pObject : NULL;
}

void* ListDeleteFirstObject(List* pList) {
  if (pList == NULL) return NULL;
  UtyListLock lock;
  return __UtyDeleteNodeReturning(pList, ListGetFirstNode(pList));
}

void* ListDeleteLastObject(List* pList) {
  if (pList == NULL) return NULL;
  UtyListLock lock;
  return __UtyDeleteNodeReturning(pList, ListGetLastNode(pList));
}

void* ListDeleteNthObject(List* pList, int index) {
  if (pList == NULL) return NULL;
  UtyListLock lock;
  return __UtyDeleteNodeReturning(pList, ListGetNthNode(pList, index));
}

BOOL ListDeleteAllObject(List* pList) {
  if (pList == NULL) return FALSE;
  UtyListLock lock;
  if (pList->pNodes == NULL) return FALSE;
  while (pList->pNodes != NULL) {
    if (!ListDeleteNode(pList, pList->pNodes)) return FALSE;
  }
  return TRUE;
}

void* ListGetFirstObject(List* pList) {
  if (pList == NULL) return NULL;
  UtyListLock lock;
  Node* p = ListGetFirstNode(pList);
  return p != NULL ? p->pObject : NULL;
}

void* ListGetLastObject(List* pList) {
  if (pList == NULL) return NULL;
  UtyListLock lock;
  Node* p = ListGetLastNode(pList);
  return p != NULL ? p->pObject : NULL;
}

void* ListGetNthObject(List* pList, int index) {
  if (pList == NULL) return NULL;
  UtyListLock lock;
  Node* p = ListGetNthNode(pList, index);
  return p != NULL ? p->pObject : NULL;
}

int ListGetObjectIndex(List* pList, void* pObject) {
  if (pList == NULL) return -1;
  UtyListLock lock;
  int i = 0;
  for (Node* p = pList->pNodes; p != NULL; p = p->pNext, i++) {
    if (p->pObject == pObject) return i;
  }
  return -1;
}

// ---- Static lists: free chain ------------------------------------------------------------
BOOL SListInit(SList* pList, Node* pFreeNodes, int freeNodeCount) {
  if (pList == NULL) return FALSE;
  if (!REQUIRE(freeNodeCount >= 0 && (freeNodeCount == 0 || pFreeNodes != NULL))) return FALSE;
  pList->type = LIST_TYPE_STATIC;
  pList->pNodes = NULL;
  pList->nodeCount = 0;
  for (int i = 0; i < freeNodeCount; i++) {
    pFreeNodes[i].pObject = NULL;
    pFreeNodes[i].pPrev = i > 0 ? &pFreeNodes[i - 1] : NULL;
    pFreeNodes[i].pNext = i + 1 < freeNodeCount ? &pFreeNodes[i + 1] : NULL;
  }
  pList->pFreeNodes = freeNodeCount > 0 ? pFreeNodes : NULL;
  pList->freeNodeCount = freeNodeCount;
  return TRUE;
}

Node* SListGetFirstFreeNode(SList* pList) { return pList != NULL ? pList->pFreeNodes : NULL; }

Node* SListGetLastFreeNode(SList* pList) {
  if (pList == NULL || pList->pFreeNodes == NULL) return NULL;
  Node* p = pList->pFreeNodes;
  while (p->pNext != NULL) p = p->pNext;
  return p;
}

Node* SListGetFreeNode(SList* pList, void* pObject) {
  if (pList == NULL) return NULL;
  for (Node* p = pList->pFreeNodes; p != NULL; p = p->pNext) {
    if (p->pObject == pObject) return p;
  }
  return NULL;
}

BOOL SListAddFreeNode(SList* pList, Node* pNode) {
  if (pList == NULL || pNode == NULL) return FALSE;
  pNode->pPrev = NULL;
  pNode->pNext = pList->pFreeNodes;
  if (pList->pFreeNodes != NULL) pList->pFreeNodes->pPrev = pNode;
  pList->pFreeNodes = pNode;
  pList->freeNodeCount++;
  return TRUE;
}

BOOL SListAppendFreeNode(SList* pList, Node* pNode) {
  if (pList == NULL || pNode == NULL) return FALSE;
  Node* pLast = SListGetLastFreeNode(pList);
  if (pLast == NULL) return SListAddFreeNode(pList, pNode);
  pNode->pNext = NULL;
  pNode->pPrev = pLast;
  pLast->pNext = pNode;
  pList->freeNodeCount++;
  return TRUE;
}

BOOL SListDeleteFreeNode(SList* pList, Node* pNode) {
  if (pList == NULL || pNode == NULL || pList->pFreeNodes == NULL) return FALSE;
  if (pList->pFreeNodes == pNode) {
    pList->pFreeNodes = pNode->pNext;
    if (pList->pFreeNodes != NULL) pList->pFreeNodes->pPrev = NULL;
  } else {
    Node* pPrev = pList->pFreeNodes;
    while (pPrev != NULL && pPrev->pNext != pNode) pPrev = pPrev->pNext;
    if (pPrev == NULL) return FALSE;
    pPrev->pNext = pNode->pNext;
    if (pNode->pNext != NULL) pNode->pNext->pPrev = pPrev;
  }
  pNode->pNext = pNode->pPrev = NULL;
  pList->freeNodeCount--;
  return TRUE;
}

Node* SListNewNode(SList* pList) {
  Node* pNode = SListGetFirstFreeNode(pList);
  if (pNode == NULL) return NULL;
  SListDeleteFreeNode(pList, pNode);
  pNode->pObject = NULL;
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
BOOL SListDeleteNode(SList* pList, Node* pNode) { return __UtyUnlinkNode(pList, pNode); }

BOOL SListIsEmpty(SList* pList) {
  if (pList == NULL) return TRUE;
  UtyListLock lock;
  return pList->pNodes == NULL;
}

BOOL SListIsFull(SList* pList) {
  if (pList == NULL) return TRUE;
  UtyListLock lock;
  return pList->pFreeNodes == NULL;
}

int SListGetCount(SList* pList) { return pList != NULL ? pList->nodeCount : 0; }
int SListGetFreeCount(SList* pList) { return pList != NULL ? pList->freeNodeCount : 0; }

BOOL SListInsertObject(SList* pList, void* pObject, int index) {
  if (pList == NULL || pObject == NULL) return FALSE;
  UtyListLock lock;
  Node* pNode = SListNewNode(pList);
  if (pNode == NULL) return FALSE;
  pNode->pObject = pObject;
  BOOL bDone;
  if (index <= 0) {
    bDone = ListAddNode(pList, pNode);
  } else if (index >= pList->nodeCount) {
    bDone = ListAppendNode(pList, pNode);
  } else {
    bDone = ListInsertNode(pList, pNode, index);
  }
  if (!bDone) SListAddFreeNode(pList, pNode);
  return bDone;
}

BOOL SListAddObject(SList* pList, void* pObject) { return SListInsertObject(pList, pObject, 0); }

BOOL SListAppendObject(SList* pList, void* pObject) {
  if (pList == NULL || pObject == NULL) return FALSE;
  UtyListLock lock;
  Node* pNode = SListNewNode(pList);
  if (pNode == NULL) return FALSE;
  pNode->pObject = pObject;
  return ListAppendNode(pList, pNode);
}

// Returns a used node to the head of the free chain.
static BOOL __UtySListRelease(SList* pList, Node* pNode) {
  if (!__UtyUnlinkNode(pList, pNode)) return FALSE;
  pNode->pObject = NULL;
  return SListAddFreeNode(pList, pNode);
}

static void* __UtySListReleaseReturning(SList* pList, Node* pNode) {
  if (pNode == NULL) return NULL;
  void* pObject = pNode->pObject;
  return __UtySListRelease(pList, pNode) ? pObject : NULL;
}

BOOL SListDeleteObject(SList* pList, void* pObject) {
  if (pList == NULL) return FALSE;
  UtyListLock lock;
  Node* pNode = ListGetNode(pList, pObject);
  return pNode != NULL && __UtySListRelease(pList, pNode);
}

void* SListDeleteFirstObject(SList* pList) {
  if (pList == NULL) return NULL;
  UtyListLock lock;
  return __UtySListReleaseReturning(pList, ListGetFirstNode(pList));
}

void* SListDeleteLastObject(SList* pList) {
  if (pList == NULL) return NULL;
  UtyListLock lock;
  return __UtySListReleaseReturning(pList, ListGetLastNode(pList));
}

void* SListDeleteNthObject(SList* pList, int index) {
  if (pList == NULL) return NULL;
  UtyListLock lock;
  return __UtySListReleaseReturning(pList, ListGetNthNode(pList, index));
}

BOOL SListDeleteAllObject(SList* pList) {
  if (pList == NULL) return FALSE;
  UtyListLock lock;
  if (pList->pNodes == NULL) return FALSE;
  while (pList->pNodes != NULL) {
    if (!__UtySListRelease(pList, pList->pNodes)) return FALSE;
  }
  return TRUE;
}

void* SListGetFirstObject(SList* pList) { return ListGetFirstObject(pList); }
void* SListGetLastObject(SList* pList) { return ListGetLastObject(pList); }
void* SListGetNthObject(SList* pList, int index) { return ListGetNthObject(pList, index); }
int SListGetObjectIndex(SList* pList, void* pObject) { return ListGetObjectIndex(pList, pObject); }
