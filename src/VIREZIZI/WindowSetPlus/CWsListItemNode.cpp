// The list's item nodes (CWsListItemNode.h).
//
// Relies on the list item interface and the library's debug lines.
#include "CWsListItemNode.h"

// Nodes own a clone of the item passed in, and tree nodes own their children too. A tree node
// keeps its children's order twice, in its vector and in the links between siblings, and attach,
// insert and delete update both together. A node given to attach or insert belongs to the parent,
// whose destructor deletes it. GetItem can return null, since a null item or a failed clone still
// yields a node.
CWsListItemNode::CWsListItemNode(CWsListItemInterface* pItem)
    : m_pItem(pItem != nullptr ? pItem->Clone() : nullptr) {
  if (m_pItem == nullptr)
    SysDebugPrintf(WS_CODE_INFO,
                   "CWsListItemNode::CWsListItemNode - failed to Create a new "
                   "CWsListItemInterface.\n");
}

CWsListItemNode::~CWsListItemNode() {
  delete m_pItem;
  m_pItem = nullptr;
}

// ---- Tree nodes --------------------------------------------------------------------------------

CWsTreeItemNode::CWsTreeItemNode(HLISTITEM hItem, CWsListItemInterface* pItem)
    : CWsTreeItemNode(0, hItem, pItem) {}

CWsTreeItemNode::CWsTreeItemNode(HLISTITEM hParentItem, HLISTITEM hItem,
                                 CWsListItemInterface* pItem)
    : m_pItem(pItem != nullptr ? pItem->Clone() : nullptr),
      m_hItem(hItem),
      m_hParentItem(hParentItem),
      m_pPrevItem(nullptr),
      m_pNextItem(nullptr),
      m_bExpand(FALSE) {}

// Does not touch the sibling links or the parent's vector, so an attached node is removed through
// DeleteChildItemNode; deleting it directly would leave the parent a dangling pointer.
CWsTreeItemNode::~CWsTreeItemNode() {
  delete m_pItem;
  m_pItem = nullptr;
  while (!m_childItems.empty()) {
    delete m_childItems.back();
    m_childItems.pop_back();
  }
}

CWsTreeItemNode* CWsTreeItemNode::GetChildItemNode(int idx) {
  if (idx < 0 || idx >= (int)m_childItems.size()) return nullptr;
  return m_childItems[idx];
}

BOOL CWsTreeItemNode::AttachChildItem(CWsTreeItemNode* node) {
  if (node == nullptr) return FALSE;
  CWsTreeItemNode* pLast = m_childItems.empty() ? nullptr : m_childItems.back();
  node->SetPrevItem(pLast);
  node->SetNextItem(nullptr);
  if (pLast != nullptr) pLast->SetNextItem(node);
  m_childItems.push_back(node);
  return TRUE;
}

BOOL CWsTreeItemNode::InsertChildItem(CWsTreeItemNode* node, int idx) {
  if (node == nullptr || idx < 0 || idx > (int)m_childItems.size()) return FALSE;
  // At the end there is no child to read as pNext.
  if (idx == (int)m_childItems.size()) return AttachChildItem(node);
  // With children A, B, C and idx 1, pPrev is A and pNext is B, both read before the insert shifts
  // B to index 2.
  CWsTreeItemNode* pPrev = idx > 0 ? m_childItems[idx - 1] : nullptr;
  CWsTreeItemNode* pNext = m_childItems[idx];
  node->SetPrevItem(pPrev);
  node->SetNextItem(pNext);
  if (pPrev != nullptr) pPrev->SetNextItem(node);
  pNext->SetPrevItem(node);
  m_childItems.insert(m_childItems.begin() + idx, node);
  return TRUE;
}

BOOL CWsTreeItemNode::DeleteChildItemNode(int idx) {
  if (idx < 0 || idx >= (int)m_childItems.size()) return FALSE;
  CWsTreeItemNode* node = m_childItems[idx];
  // The neighbours come from the node's own links, so they are read before it is deleted.
  CWsTreeItemNode* pPrev = node->GetPrevItem();
  CWsTreeItemNode* pNext = node->GetNextItem();
  if (pPrev != nullptr) pPrev->SetNextItem(pNext);
  if (pNext != nullptr) pNext->SetPrevItem(pPrev);
  m_childItems.erase(m_childItems.begin() + idx);
  delete node;
  return TRUE;
}

void CWsTreeItemNode::CollapseChildren(CWsTreeItemNode* node) {
  for (CWsTreeItemNode* child : node->m_childItems) {
    child->m_bExpand = FALSE;
    CollapseChildren(child);
  }
}

// Descendants are collapsed on expanding too, so no deeper expanded state outlasts either call.
BOOL CWsTreeItemNode::Expand(BOOL bExpand, BOOL) {
  m_bExpand = bExpand;
  CollapseChildren(this);
  return TRUE;
}
