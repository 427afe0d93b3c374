// CWsListItemPos: the position of an item in a list view. The flat list
// uses only the item (its list index); the tree views put the node handle in
// the item and the depth in the parameter. Positions order by group first
// and item second; the parameter takes no part in the order.
//
// Relies on the platform's basic types.
#pragma once

#include "WsWidget.h"

class CWsListItemPos {
 public:
  CWsListItemPos() : m_iItem(-1), m_iGroup(-1), m_iParam1(-1) {}
  CWsListItemPos(const CWsListItemPos&) = default;
  CWsListItemPos& operator=(const CWsListItemPos&) = default;
  virtual ~CWsListItemPos() {}

  virtual BOOL operator==(const CWsListItemPos& o) const {
    return m_iItem == o.m_iItem && m_iGroup == o.m_iGroup && m_iParam1 == o.m_iParam1;
  }
  virtual BOOL operator!=(const CWsListItemPos& o) const { return !(*this == o); }
  virtual BOOL operator>(const CWsListItemPos& o) const {
    return m_iGroup != o.m_iGroup ? m_iGroup > o.m_iGroup : m_iItem > o.m_iItem;
  }
  virtual BOOL operator<(const CWsListItemPos& o) const {
    return m_iGroup != o.m_iGroup ? m_iGroup < o.m_iGroup : m_iItem < o.m_iItem;
  }
  virtual BOOL operator>=(const CWsListItemPos& o) const { return !(*this < o); }
  virtual BOOL operator<=(const CWsListItemPos& o) const { return !(*this > o); }

  // FALSE only when both the item and the group are negative.
  BOOL IsValid() const { return m_iItem >= 0 || m_iGroup >= 0; }

  int m_iItem;
  int m_iGroup;
  int m_iParam1;
};
