// The doubly linked lists and tree nodes of the window trees (CWmList,
// CWmListTreeNode), part of the window manager core. See WmList.h.
//
// Relies on the memory manager's class allocator only.
#include "WmList.h"

namespace VEZU {

CWmList::CWmList() : m_pNodes(nullptr), m_nodeCount(0) {}

CWmList::~CWmList() {
  _WmNode* p = m_pNodes;
  while (p != nullptr) {
    _WmNode* next = p->pNext;
    delete p;
    p = next;
  }
  m_pNodes = nullptr;
  m_nodeCount = 0;
}

_WmNode* CWmList::NewNode(CWmListTreeNode* pTreeNode) {
  _WmNode* n = new _WmNode;
  if (n == nullptr) return nullptr;
  n->pNext = nullptr;
  n->pPrev = nullptr;
  n->pTreeNode = pTreeNode;
  return n;
}

BOOL CWmList::AddNode(_WmNode* pNode) { return InsertNode(pNode, 0); }
BOOL CWmList::AppendNode(_WmNode* pNode) { return InsertNode(pNode, m_nodeCount); }

BOOL CWmList::InsertNode(_WmNode* pNode, int index) {
  if (pNode == nullptr || index < 0 || index > m_nodeCount) return FALSE;
  if (index == 0) {
    pNode->pPrev = nullptr;
    pNode->pNext = m_pNodes;
    if (m_pNodes != nullptr) m_pNodes->pPrev = pNode;
    m_pNodes = pNode;
  } else {
    _WmNode* before = GetNthNode(index - 1);
    pNode->pPrev = before;
    pNode->pNext = before->pNext;
    if (before->pNext != nullptr) before->pNext->pPrev = pNode;
    before->pNext = pNode;
  }
  ++m_nodeCount;
  return TRUE;
}

void CWmList::Unlink(_WmNode* pNode) {
  if (pNode->pPrev != nullptr)
    pNode->pPrev->pNext = pNode->pNext;
  else
    m_pNodes = pNode->pNext;
  if (pNode->pNext != nullptr) pNode->pNext->pPrev = pNode->pPrev;
  pNode->pNext = nullptr;
  pNode->pPrev = nullptr;
  --m_nodeCount;
}

BOOL CWmList::DeleteNode(_WmNode* pNode) {
  if (pNode == nullptr) return FALSE;
  // Only a record of this list is unlinked.
  _WmNode* p = m_pNodes;
  while (p != nullptr && p != pNode) p = p->pNext;
  if (p == nullptr) return FALSE;
  Unlink(pNode);
  delete pNode;
  return TRUE;
}

_WmNode* CWmList::LinkTreeNode(CWmListTreeNode* pTreeNode, int index) {
  if (pTreeNode == nullptr || index < 0 || index > m_nodeCount) return nullptr;
  _WmNode* n = NewNode(pTreeNode);
  if (n == nullptr) return nullptr;
  InsertNode(n, index);
  pTreeNode->m_pWmNode = n;
  return n;
}

_WmNode* CWmList::AddTreeNode(CWmListTreeNode* pTreeNode) { return LinkTreeNode(pTreeNode, 0); }
_WmNode* CWmList::AppendTreeNode(CWmListTreeNode* pTreeNode) {
  return LinkTreeNode(pTreeNode, m_nodeCount);
}
_WmNode* CWmList::InsertTreeNode(CWmListTreeNode* pTreeNode, int index) {
  return LinkTreeNode(pTreeNode, index);
}

BOOL CWmList::DeleteTreeNode(CWmListTreeNode* pTreeNode) {
  if (pTreeNode == nullptr) return FALSE;
  for (_WmNode* p = m_pNodes; p != nullptr; p = p->pNext) {
    if (p->pTreeNode != pTreeNode) continue;
    Unlink(p);
    delete p;
    if (pTreeNode->m_pWmNode == p) pTreeNode->m_pWmNode = nullptr;
    return TRUE;
  }
  return FALSE;
}

BOOL CWmList::DeleteFirstTreeNode() { return DeleteTreeNode(GetFirstTreeNode()); }
BOOL CWmList::DeleteLastTreeNode() { return DeleteTreeNode(GetLastTreeNode()); }
BOOL CWmList::DeleteNthTreeNode(int index) { return DeleteTreeNode(GetNthTreeNode(index)); }

BOOL CWmList::DeleteAllTreeNode() {
  while (m_pNodes != nullptr) {
    _WmNode* p = m_pNodes;
    Unlink(p);
    if (p->pTreeNode != nullptr && p->pTreeNode->m_pWmNode == p) p->pTreeNode->m_pWmNode = nullptr;
    delete p;
  }
  return TRUE;
}

_WmNode* CWmList::GetLastNode() const {
  _WmNode* p = m_pNodes;
  while (p != nullptr && p->pNext != nullptr) p = p->pNext;
  return p;
}

_WmNode* CWmList::GetNthNode(int index) const {
  if (index < 0) return nullptr;
  _WmNode* p = m_pNodes;
  for (int i = 0; p != nullptr && i < index; ++i) p = p->pNext;
  return p;
}

CWmListTreeNode* CWmList::GetFirstTreeNode() const {
  return m_pNodes != nullptr ? m_pNodes->pTreeNode : nullptr;
}
CWmListTreeNode* CWmList::GetLastTreeNode() const {
  _WmNode* p = GetLastNode();
  return p != nullptr ? p->pTreeNode : nullptr;
}
CWmListTreeNode* CWmList::GetNthTreeNode(int index) const {
  _WmNode* p = GetNthNode(index);
  return p != nullptr ? p->pTreeNode : nullptr;
}

CWmListTreeNode* CWmList::GetNextTreeNode(const CWmListTreeNode* pTreeNode) const {
  for (_WmNode* p = m_pNodes; p != nullptr; p = p->pNext)
    if (p->pTreeNode == pTreeNode) return p->pNext != nullptr ? p->pNext->pTreeNode : nullptr;
  return nullptr;
}
CWmListTreeNode* CWmList::GetPrevTreeNode(const CWmListTreeNode* pTreeNode) const {
  for (_WmNode* p = m_pNodes; p != nullptr; p = p->pNext)
    if (p->pTreeNode == pTreeNode) return p->pPrev != nullptr ? p->pPrev->pTreeNode : nullptr;
  return nullptr;
}

int CWmList::GetTreeNodeIndex(const CWmListTreeNode* pTreeNode) const {
  int i = 0;
  for (_WmNode* p = m_pNodes; p != nullptr; p = p->pNext, ++i)
    if (p->pTreeNode == pTreeNode) return i;
  return -1;
}

BOOL CWmList::MoveTreeNodeToIndex(CWmListTreeNode* pTreeNode, int index) {
  int cur = GetTreeNodeIndex(pTreeNode);
  if (cur < 0 || index < 0 || index >= m_nodeCount) return FALSE;
  if (cur == index) return TRUE;
  // The record is reused: unlink and link again at the new place.
  _WmNode* n = GetNthNode(cur);
  Unlink(n);
  InsertNode(n, index);
  return TRUE;
}

BOOL CWmList::MoveTreeNodeToTop(CWmListTreeNode* pTreeNode) {
  return MoveTreeNodeToIndex(pTreeNode, 0);
}
BOOL CWmList::MoveTreeNodeToBottom(CWmListTreeNode* pTreeNode) {
  return MoveTreeNodeToIndex(pTreeNode, m_nodeCount - 1);
}

BOOL CWmList::SwitchNode(_WmNode* pA, _WmNode* pB) {
  if (pA == nullptr || pB == nullptr) return FALSE;
  CWmListTreeNode* t = pA->pTreeNode;
  pA->pTreeNode = pB->pTreeNode;
  pB->pTreeNode = t;
  if (pA->pTreeNode != nullptr) pA->pTreeNode->m_pWmNode = pA;
  if (pB->pTreeNode != nullptr) pB->pTreeNode->m_pWmNode = pB;
  return TRUE;
}

CWmListTreeNode::CWmListTreeNode(HWIN hWin, CWmListTreeNode* pParent)
    : m_pWmNode(nullptr), m_hWin(hWin), m_plistChildren(nullptr), m_pParent(pParent) {}

CWmListTreeNode::~CWmListTreeNode() {
  delete m_plistChildren;
  m_plistChildren = nullptr;
}

CWmList* CWmListTreeNode::GetChildList() {
  if (m_plistChildren == nullptr) m_plistChildren = new CWmList;
  return m_plistChildren;
}

}  // namespace VEZU
