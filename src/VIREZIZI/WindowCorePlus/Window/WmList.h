// The lists and tree nodes behind the window manager's two window trees.
//
// CWmList is a doubly linked list of _WmNode records, each pointing at one
// CWmListTreeNode; the head is the top of the list and index 0. A tree node
// holds one window handle, its node in the parent's child list, the parent
// node and its own child list (created on first use). The window manager
// (WmManager.h) keeps two trees of these nodes, creation order and show
// order, each headed by a dummy node of handle 0.
//
// Every object here comes from the platform heap through the class
// allocator (zero-filled, NULL on failure). The lists own their _WmNode
// records; a tree node owns its child list object. Deleting a list (or a
// tree node's child list) frees the list records only: the tree nodes they
// pointed at stay, and their owner (the window manager) frees them.
//
// Relies on the memory manager's class allocator and the window core's types.
#pragma once

#include "MemMgr.h"
#include "WmTypes.h"

namespace VEZU {

class CWmListTreeNode;

struct _WmNode {
  MEM_DECLARE_OPERATORS()
  _WmNode* pNext;
  _WmNode* pPrev;
  CWmListTreeNode* pTreeNode;
};

class CWmList {
 public:
  MEM_DECLARE_OPERATORS()
  CWmList();
  virtual ~CWmList();

  // Allocates a list record for the tree node (not linked); NULL when the
  // heap is exhausted.
  _WmNode* NewNode(CWmListTreeNode* pTreeNode);

  // Links a record at the head / tail / before index (0 = head, count =
  // tail). Insert refuses a negative index or one beyond the count (FALSE).
  BOOL AddNode(_WmNode* pNode);
  BOOL AppendNode(_WmNode* pNode);
  BOOL InsertNode(_WmNode* pNode, int index);
  // Unlinks the record and frees it.
  BOOL DeleteNode(_WmNode* pNode);

  // The same for tree nodes: a new record is made and linked; the tree node's
  // m_pWmNode then names it. NULL when the heap is exhausted.
  _WmNode* AddTreeNode(CWmListTreeNode* pTreeNode);
  _WmNode* AppendTreeNode(CWmListTreeNode* pTreeNode);
  _WmNode* InsertTreeNode(CWmListTreeNode* pTreeNode, int index);
  // Unlinks and frees the record of the tree node; the tree node stays.
  BOOL DeleteTreeNode(CWmListTreeNode* pTreeNode);
  BOOL DeleteFirstTreeNode();
  BOOL DeleteLastTreeNode();
  BOOL DeleteNthTreeNode(int index);
  // Unlinks and frees every record; the tree nodes stay.
  BOOL DeleteAllTreeNode();

  _WmNode* GetFirstNode() const { return m_pNodes; }
  _WmNode* GetLastNode() const;
  _WmNode* GetNthNode(int index) const;
  CWmListTreeNode* GetFirstTreeNode() const;
  CWmListTreeNode* GetLastTreeNode() const;
  CWmListTreeNode* GetNthTreeNode(int index) const;
  CWmListTreeNode* GetNextTreeNode(const CWmListTreeNode* pTreeNode) const;
  CWmListTreeNode* GetPrevTreeNode(const CWmListTreeNode* pTreeNode) const;
  // Index of the tree node in this list, -1 when absent.
  int GetTreeNodeIndex(const CWmListTreeNode* pTreeNode) const;

  // Each a delete and re-insert; TRUE without change when already there.
  BOOL MoveTreeNodeToTop(CWmListTreeNode* pTreeNode);
  BOOL MoveTreeNodeToBottom(CWmListTreeNode* pTreeNode);
  BOOL MoveTreeNodeToIndex(CWmListTreeNode* pTreeNode, int index);
  // Swaps the tree-node pointers of two records.
  BOOL SwitchNode(_WmNode* pA, _WmNode* pB);

  BOOL IsEmpty() const { return m_pNodes == nullptr; }
  int GetCount() const { return m_nodeCount; }
  // Empties the list without touching its records: for records that lived
  // on a heap which no longer exists.
  void Forget() {
    m_pNodes = nullptr;
    m_nodeCount = 0;
  }

 private:
  void Unlink(_WmNode* pNode);
  _WmNode* LinkTreeNode(CWmListTreeNode* pTreeNode, int index);

  _WmNode* m_pNodes;  // head
  INT32 m_nodeCount;
};

class CWmListTreeNode {
 public:
  MEM_DECLARE_OPERATORS()
  CWmListTreeNode(HWIN hWin, CWmListTreeNode* pParent);
  // Deletes the child list object (its records); child tree nodes stay.
  virtual ~CWmListTreeNode();

  // The child list, created on first call; NULL when the heap is exhausted.
  CWmList* GetChildList();
  // The child list if it exists (no creation).
  CWmList* PeekChildList() const { return m_plistChildren; }

  _WmNode* m_pWmNode;  // this node's record in the parent's child list
  HWIN m_hWin;
  CWmList* m_plistChildren;
  CWmListTreeNode* m_pParent;
};

}  // namespace VEZU
