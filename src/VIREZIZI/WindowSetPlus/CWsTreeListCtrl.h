// CWsTreeListCtrl: the tree list model. It is a list window (WINDOW_LISTEX)
// whose items form a hierarchy of at most MAX_LISTEX_DEPTH levels. The
// top-level nodes stay in the list model's ordered store; every node of
// every level is also found by its handle in the handle table. A node owns
// a clone of its item, its children in order and its expanded flag
// (CWsTreeItemNode). Handles run from 1 to 9999 and are never reused while
// their node exists; 0 names the invisible root (the parent of the top-level
// items) and -1 none.
//
// The item count of the list model counts the nodes of all levels; the
// total height is left to the views, which measure the visible nodes.
//
// The handle table is a standard container on the ordinary allocator; the
// nodes in it are platform-heap objects owned by their parents (top-level
// nodes by the list model's store).
//
// "Orvel" task only. Relies on the list model (CWsListCtrl) and the item
// nodes.
#pragma once

#include <map>

#include "CWsListCtrl.h"
#include "WsListEx.h"

constexpr HLISTITEM TREE_ROOT_HANDLE = 0;
constexpr HLISTITEM TREE_NO_HANDLE = -1;
constexpr HLISTITEM TREE_MAX_HANDLE = 9999;

class CWsTreeListCtrl : public CWsListCtrl {
 public:
  static CWsTreeListCtrl* Create(HWIN hWinParent, int listExStyle, int rectX, int rectY, int rectW,
                                 int rectH, WsListenerVector* pWinListeners = nullptr);
  static CWsTreeListCtrl* CreateForm(HWIN hWinParent, int listExStyle, int did, int form, int item,
                                     WsListenerVector* pWinListeners = nullptr);

  CWsTreeListCtrl(HWIN hParent, int style, const WmRect& rect);
  // Empties the handle table; the list model frees the top-level nodes with
  // their subtrees.
  ~CWsTreeListCtrl() override;

  CWsTreeListCtrl(const CWsTreeListCtrl&) = delete;
  CWsTreeListCtrl& operator=(const CWsTreeListCtrl&) = delete;

  // ---- Overrides of the list model (handles in place of indexes) ----
  // A new top-level node at the end / before top-level index idx (idx equal
  // to the count appends); the new handle or -1.
  BOOL AddItem(CWsListItemInterface* pItem) override;
  BOOL InsertItem(CWsListItemInterface* pItem, int idx) override;
  BOOL DeleteItem(HLISTITEM hItem) override;
  BOOL DeleteAllItem() override;
  BOOL DeleteCheckedItem() override;
  BOOL GetFocusedItem(HLISTITEM* phItem) override;
  // -1 clears the focus; another handle must name a node.
  BOOL SetFocusedItem(HLISTITEM hItem) override;
  BOOL SetRadioCheckedItem(HLISTITEM hItem) override;
  BOOL GetRadioCheckedItem(HLISTITEM* phItem) override;
  BOOL IsFocusedItem(HLISTITEM hItem) override;
  BOOL GetItemEnabled(HLISTITEM hItem) override;
  BOOL SetCheckState(HLISTITEM hItem, WsListExCheckStyle state) override;
  WsListExCheckStyle GetCheckState(HLISTITEM hItem) override;
  BOOL SetAllCheckBoxItemState(WsListExCheckStyle state) override;
  BOOL EnableItem(HLISTITEM hItem, BOOL bEnable) override { return SetEnableItem(hItem, bEnable); }
  BOOL IsItemFocusable(HLISTITEM hItem) override;
  BOOL SetItemFocusableState(HLISTITEM hItem, BOOL bFocusable) override;
  virtual BOOL SetEnableItem(HLISTITEM hItem, BOOL bEnable);

  // ---- Handles ----
  using CWsListCtrl::GetItem;
  // A new child of hParent (0: top level), appended / before index idx of
  // its children; the new handle or -1.
  HLISTITEM AddItem(HLISTITEM hParent, CWsListItemInterface* pItem);
  HLISTITEM InsertItem(CWsListItemInterface* pItem, HLISTITEM hParent, int idx);
  BOOL DeleteAllChildItems(HLISTITEM hItem);
  BOOL DeleteCheckedItem(HLISTITEM hItem);

  HLISTITEM GetItemHandle(int idx);
  HLISTITEM GetItemHandle(HLISTITEM hParent, int idx);
  // -1 for the root or an unknown handle.
  HLISTITEM GetParentItemHandle(HLISTITEM hItem);
  // h 0: the first/last top-level item; -1 when there is no such child.
  HLISTITEM GetFirstChildItemHandle(HLISTITEM hItem);
  HLISTITEM GetLastChildItemHandle(HLISTITEM hItem);
  // The next / previous sibling; -1 at the ends.
  HLISTITEM GetNextItemHandle(HLISTITEM hItem);
  HLISTITEM GetPrevItemHandle(HLISTITEM hItem);
  CWsListItemInterface* GetNextItem(HLISTITEM hItem);
  CWsListItemInterface* GetPrevItem(HLISTITEM hItem);
  CWsListItemInterface* GetItem(HLISTITEM hParent, int idx);
  CWsListItemInterface* GetItemByHandle(HLISTITEM hItem);
  // Null for 0, -1 and unknown handles.
  CWsTreeItemNode* GetItemNode(HLISTITEM hItem);
  // h 0: the number of top-level items; -1 for an unknown handle.
  int GetChildItemCount(HLISTITEM hItem);
  // 1 for a top-level item, 0 for the root or an unknown handle.
  int GetDepth(HLISTITEM hItem);
  // The index of hItem among hParent's children, -1 when absent.
  int GetIndex(HLISTITEM hParent, HLISTITEM hItem);
  // A node without children stays collapsed; expanding or collapsing a node
  // collapses all of its descendants.
  BOOL Expand(HLISTITEM hItem, BOOL bExpand);
  BOOL IsExpanded(HLISTITEM hItem);
  BOOL HasChildItems(HLISTITEM hItem) { return GetChildItemCount(hItem) > 0; }
  // The path of a node: its depth (0 for none or deeper than 4) with the
  // index at each level in index[0 .. depth-1].
  int GetPathOfItem(HLISTITEM hItem, int index[MAX_LISTEX_DEPTH]);
  // Resolves a path of `depth` indexes from the root; 0 for depth 0, -1
  // when an index leaves the tree.
  HLISTITEM ResolvePath(int depth, const int* indexes);

  // Sets the state on hItem and every enabled descendant (a disabled node
  // keeps its state and stops the descent), then recomputes the parent.
  BOOL SetAllCheckBoxItemState(HLISTITEM hItem, WsListExCheckStyle state);

  // ---- State (also for tests) ----
  int GetHandleCount() const { return m_iHandleCnt; }
  HLISTITEM GetLastCreatedHandle() const { return m_hLastCreatedListItemHandle; }
  int GetHandleTableSize() const { return (int)m_mapItemTbl.size(); }

 protected:
  // The next free handle after the last one given out (after 9999 comes 1);
  // -1 when every handle is taken.
  HLISTITEM GetNewListItemHandle();
  // Adds one node; the handle or -1.
  HLISTITEM AddNode(CWsListItemInterface* pItem, HLISTITEM hParent, int idx, BOOL bAppend);
  // The children of a parent node, or of the root (the top-level nodes).
  int ChildCount(HLISTITEM hParent);
  CWsTreeItemNode* ChildNode(HLISTITEM hParent, int idx);
  CWsTreeItemNode* TopNode(int idx);
  // Recomputes a node's check state from its children.
  void RecomputeCheckState(HLISTITEM hItem);
  void SetStateRecursive(CWsTreeItemNode* pNode, WsListExCheckStyle state, BOOL bAll);
  // Drops the subtree below pNode from the handle table, with the focus and
  // radio rules of a deleted node; returns how many nodes left the table.
  int ForgetDescendants(CWsTreeItemNode* pNode);
  // The focus and radio rules for one node that is about to go.
  void ReleaseNodeMarks(CWsTreeItemNode* pNode);
  void ResetTable();

  int m_iHandleCnt;
  HLISTITEM m_hLastCreatedListItemHandle;
  std::map<HLISTITEM, CWsTreeItemNode*> m_mapItemTbl;
  HLISTITEM m_hRadioCheckedItem;
  HLISTITEM m_hFocusedItem;
};
