// Item nodes: what the list model stores for each item. A node holds a
// clone of the item it was made from and deletes it with itself, so the
// caller keeps and frees its own object. Tree nodes (CWsTreeItemNode) also
// own their children, in order, and link each child to its neighbours.
//
// The children are a standard container on the ordinary allocator; the
// nodes in it are platform-heap objects the parent deletes.
//
// Relies on the list item interface and the library's debug lines.
#pragma once

#include <vector>

#include "CWsListItemInterface.h"

// Handle of a tree list item.
typedef HObj HLISTITEM;

class CWsListItemNodeInterface {
 public:
  MEM_DECLARE_OPERATORS()
  virtual CWsListItemInterface* GetItem() = 0;
  virtual ~CWsListItemNodeInterface() {}
};

class CWsListItemNode : public CWsListItemNodeInterface {
 public:
  // Stores pItem->Clone(); a failed clone leaves the node without an item
  // (logged).
  explicit CWsListItemNode(CWsListItemInterface* pItem);
  CWsListItemInterface* GetItem() override { return m_pItem; }
  ~CWsListItemNode() override;

  CWsListItemNode(const CWsListItemNode&) = delete;
  CWsListItemNode& operator=(const CWsListItemNode&) = delete;

 private:
  CWsListItemInterface* m_pItem;
};

class CWsTreeItemNode : public CWsListItemNodeInterface {
 public:
  CWsTreeItemNode(HLISTITEM hItem, CWsListItemInterface* pItem);
  CWsTreeItemNode(HLISTITEM hParentItem, HLISTITEM hItem, CWsListItemInterface* pItem);
  CWsListItemInterface* GetItem() override { return m_pItem; }
  // Deletes the clone and every child, last to first.
  ~CWsTreeItemNode() override;
  virtual HLISTITEM GetHandle() { return m_hItem; }

  CWsTreeItemNode(const CWsTreeItemNode&) = delete;
  CWsTreeItemNode& operator=(const CWsTreeItemNode&) = delete;

  // The child at idx, null outside 0 .. count - 1.
  CWsTreeItemNode* GetChildItemNode(int idx);
  int GetChildItemCount() const { return (int)m_childItems.size(); }
  HLISTITEM GetParentHandle() const { return m_hParentItem; }
  BOOL IsExpanded() const { return m_bExpand; }
  CWsTreeItemNode* GetPrevItem() const { return m_pPrevItem; }
  CWsTreeItemNode* GetNextItem() const { return m_pNextItem; }
  void SetPrevItem(CWsTreeItemNode* p) { m_pPrevItem = p; }
  void SetNextItem(CWsTreeItemNode* p) { m_pNextItem = p; }
  // Appends node as the last child, linked to the former last child.
  BOOL AttachChildItem(CWsTreeItemNode* node);
  // node before the child at idx (idx = count appends); FALSE for null or
  // idx outside 0 .. count.
  BOOL InsertChildItem(CWsTreeItemNode* node, int idx);
  // Deletes the child at idx with its subtree; its neighbours are linked to
  // each other.
  BOOL DeleteChildItemNode(int idx);
  // Sets the node's state and collapses every descendant.
  BOOL Expand(BOOL bExpand, BOOL bUnused);

 private:
  static void CollapseChildren(CWsTreeItemNode* node);

  CWsListItemInterface* m_pItem;
  HLISTITEM m_hItem;
  HLISTITEM m_hParentItem;
  CWsTreeItemNode* m_pPrevItem;
  CWsTreeItemNode* m_pNextItem;
  std::vector<CWsTreeItemNode*> m_childItems;
  BOOL m_bExpand;
};
