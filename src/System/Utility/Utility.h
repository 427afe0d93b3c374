// Public interface of the utility component (TUtility, class CID_UTILITY):
// doubly linked lists of untyped object pointers, dynamic (nodes from the
// traced heap) and static (nodes from an array the owner provides), all
// serialised by the one recursive "SList" mutex; integer formatting with
// thousands separators; and the MIME-type look-up by file extension.
//
// Relies on the OS layer's mutexes, the memory manager's traced allocator
// and the system base. List operations must not run in interrupt context.
#pragma once

#include "OsAL.h"
#include "SysBase.h"
#include "SysTypes.h"

enum ListType : UINT8 {
  LIST_TYPE_STATIC = 1,
  LIST_TYPE_DYNAMIC = 2,
};

struct Node {
  Node* pNext;
  Node* pPrev;
  void* pObject;  // listed object; never owned by the list
};
typedef Node _Node;

struct List {
  ListType type;
  Node* pNodes;  // first node, NULL when empty
  INT32 nodeCount;
};
typedef List _List;

// A static list: the list head followed by its chain of free nodes.
struct SList : List {
  Node* pFreeNodes;
  INT32 freeNodeCount;
};
typedef SList _SList;

enum FormatIntType : int {
  FORMAT_INT_COMMA = 0,
};

// The global list mutex "SList"; -2 until the main platform task creates it
// with OsCreateMutexEx("SList", MID_USER1), so locking is a no-op before.
extern HMutex ghMutexSList;

// ---- Dynamic lists ----------------------------------------------------------------
BOOL ListInit(List* pList);
BOOL ListIsEmpty(List* pList);
int ListGetCount(List* pList);
BOOL ListIsFull(List* pList);
BOOL ListAddObjectEx(List* pList, void* pObject, const char* szFile, int nLine);
BOOL ListAppendObjectEx(List* pList, void* pObject, const char* szFile, int nLine);
BOOL ListInsertObjectEx(List* pList, void* pObject, int index, const char* szFile, int nLine);
BOOL ListDeleteObject(List* pList, void* pObject);
void* ListDeleteFirstObject(List* pList);
void* ListDeleteLastObject(List* pList);
void* ListDeleteNthObject(List* pList, int index);
BOOL ListDeleteAllObject(List* pList);
void* ListGetFirstObject(List* pList);
void* ListGetLastObject(List* pList);
void* ListGetNthObject(List* pList, int index);
int ListGetObjectIndex(List* pList, void* pObject);
#define ListAddObject(pList, pObject) ListAddObjectEx((pList), (pObject), __FILE__, __LINE__)
#define ListAppendObject(pList, pObject) ListAppendObjectEx((pList), (pObject), __FILE__, __LINE__)
#define ListInsertObject(pList, pObject, index) \
  ListInsertObjectEx((pList), (pObject), (index), __FILE__, __LINE__)
#define ListNewNode() ListNewNodeEx(__FILE__, __LINE__)

// Node level: no lock; for use under the "SList" mutex.
Node* ListNewNodeEx(const char* szFile, int nLine);
BOOL ListAddNode(List* pList, Node* pNode);
BOOL ListAppendNode(List* pList, Node* pNode);
BOOL ListInsertNode(List* pList, Node* pNode, int index);
Node* ListGetNode(List* pList, void* pObject);
Node* ListGetFirstNode(List* pList);
Node* ListGetLastNode(List* pList);
Node* ListGetNthNode(List* pList, int index);
BOOL ListDeleteNode(List* pList, Node* pNode);

// ---- Static lists -------------------------------------------------------------------
BOOL SListInit(SList* pList, Node* pFreeNodes, int freeNodeCount);
BOOL SListIsEmpty(SList* pList);
BOOL SListIsFull(SList* pList);
int SListGetCount(SList* pList);
int SListGetFreeCount(SList* pList);
BOOL SListAddObject(SList* pList, void* pObject);
BOOL SListAppendObject(SList* pList, void* pObject);
BOOL SListInsertObject(SList* pList, void* pObject, int index);
BOOL SListDeleteObject(SList* pList, void* pObject);
void* SListDeleteFirstObject(SList* pList);
void* SListDeleteLastObject(SList* pList);
void* SListDeleteNthObject(SList* pList, int index);
BOOL SListDeleteAllObject(SList* pList);
void* SListGetFirstObject(SList* pList);
void* SListGetLastObject(SList* pList);
void* SListGetNthObject(SList* pList, int index);
int SListGetObjectIndex(SList* pList, void* pObject);

Node* SListNewNode(SList* pList);
BOOL SListAddNode(SList* pList, Node* pNode);
BOOL SListAppendNode(SList* pList, Node* pNode);
BOOL SListInsertNode(SList* pList, Node* pNode, int index);
Node* SListGetNode(SList* pList, void* pObject);
Node* SListGetFirstNode(SList* pList);
Node* SListGetLastNode(SList* pList);
Node* SListGetNthNode(SList* pList, int index);
BOOL SListDeleteNode(SList* pList, Node* pNode);
BOOL SListAddFreeNode(SList* pList, Node* pNode);
BOOL SListAppendFreeNode(SList* pList, Node* pNode);
BOOL SListDeleteFreeNode(SList* pList, Node* pNode);
Node* SListGetFirstFreeNode(SList* pList);
Node* SListGetLastFreeNode(SList* pList);
Node* SListGetFreeNode(SList* pList, void* pObject);

// ---- Number formatting -----------------------------------------------------------------
// Decimal text of src with "," between groups of three digits; FALSE (and
// szDst unchanged) when the text with its terminator does not fit in dstLen.
BOOL NumberFormatInt(int src, char* szDst, int dstLen, FormatIntType type);

// ---- MIME look-up -------------------------------------------------------------------------
// MIME type of a file extension ("jpg" or ".jpg", any case); NULL when unknown.
const char* UtyGetMimeFromExtString(const char* szExt);

// ---- Component -------------------------------------------------------------------------------
struct EUtility {
  UINT32 (*AddRef)();
  UINT32 (*Release)();
  BOOL (*Dispatch)(UINT32 action, ULONG param1, ULONG param2, void* pParam3);
  BOOL (*listInit)(List* pList);
  BOOL (*listAddObjectEx)(List* pList, void* pObject, const char* szFile, int nLine);
  void* (*listDeleteFirstObject)(List* pList);
  int (*listGetCount)(List* pList);
  BOOL (*listAppendObjectEx)(List* pList, void* pObject, const char* szFile, int nLine);
  void* (*listGetLastObject)(List* pList);
  void* (*listGetNthObject)(List* pList, int index);
  const char* (*GetMimeFromExtString)(const char* szExt);
};
static_assert(sizeof(EUtility) == 11 * sizeof(void*), "EUtility has 11 slots");

struct TUtility {
  const EUtility* pVtblEUtility;
  ULONG sb;
  UINT32 refCount;
};

UINT32 __UtyAddRef();
UINT32 __UtyRelease();
BOOL UtyDispatch(UINT32 action, ULONG param1, ULONG param2, void* pParam3);
TUtility* _UtyGetComponent();
