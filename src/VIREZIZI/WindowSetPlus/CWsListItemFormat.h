// The element layer of list items: the drawing object an element can hold
// (CWsListElementInterface), the per-element property of a format (its
// rectangle inside the item, shown and action flags) and the element format
// (CWsListItemFormat) that many items share: element ids in ascending order,
// hit testing by point, and the walk over the action elements that take
// the element focus of a custom list.
//
// The property map is a standard container on the ordinary allocator; the
// properties in it are platform-heap objects the format deletes.
//
// Relies on the window manager core's types.
#pragma once

#include <map>

#include "CWsListItemInterface.h"

class CWsListElementInterface {
 public:
  MEM_DECLARE_OPERATORS()
  virtual ~CWsListElementInterface() {}
  virtual BOOL DrawElement(CWsListCtrl* pListCtrl, HGC hGC, WmRect& rcElement,
                           WsListItemState state) = 0;
};

class CWsListElementProperty {
 public:
  MEM_DECLARE_OPERATORS()
  CWsListElementProperty() : m_rectElement{0, 0, 0, 0}, m_bShow(TRUE), m_bAction(FALSE) {}
  explicit CWsListElementProperty(const WmRect& rect)
      : m_rectElement(rect), m_bShow(TRUE), m_bAction(FALSE) {}
  CWsListElementProperty(const CWsListElementProperty&) = default;
  CWsListElementProperty& operator=(const CWsListElementProperty&) = default;
  virtual ~CWsListElementProperty() {}

  WmRect m_rectElement;  // relative to the item's rectangle
  BOOL m_bShow;
  BOOL m_bAction;  // can take the element focus of a custom list
};

class CWsListItemFormat {
 public:
  MEM_DECLARE_OPERATORS()
  CWsListItemFormat() {}
  virtual ~CWsListItemFormat();
  CWsListItemFormat(const CWsListItemFormat&) = delete;
  CWsListItemFormat& operator=(const CWsListItemFormat&) = delete;

  // A new shown, non-action element; FALSE for a negative or existing id.
  virtual BOOL AddElement(int id, WmRect rect);
  virtual BOOL GetArea(int id, WmRect& rect);
  virtual BOOL SetArea(int id, WmRect rect);
  // The smallest id, -1 when empty; the next larger id, -1 at the end or
  // for an absent id.
  virtual int GetFirstElement();
  virtual int GetNextElement(int id);
  virtual int GetDefaultActionElement();
  virtual int GetFirstActionElement();
  virtual int GetNextActionElement(int id);
  virtual int GetPrevActionElement(int id);

  // Adds a property made by the caller, which the format then owns; FALSE
  // (and the caller keeps it) for a negative or existing id or null.
  BOOL AddElement(int id, CWsListElementProperty* pProperty);
  CWsListElementProperty* GetElementProperty(int id);
  BOOL FindElement(int id);
  BOOL SetShowState(int id, BOOL bShow);
  BOOL GetShowState(int id);
  BOOL SetActionElement(int id, BOOL bAction);
  BOOL IsActionElement(int id);
  // The element whose rectangle holds the point, edges included, the
  // largest id first; the shown flag is not consulted; -1 when none.
  int GetElement(WmPoint pt);

 private:
  static BOOL IsShownAction(const CWsListElementProperty* p) { return p->m_bAction && p->m_bShow; }
  std::map<int, CWsListElementProperty*> m_mapElement;
};
