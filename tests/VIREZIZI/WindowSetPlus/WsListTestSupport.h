// What the list control and list view tests share: the state part of their
// test items (check state and flags, kept as the list sets them), the tag
// of an item, the trace of what the list asked of the application, and the
// application of a block-loaded list.
//
// Relies on the list control and its item interface.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "CWsListCtrl.h"
#include "CWsListItemInterface.h"
#include "WmListener.h"

namespace wslisttest {

// The check state and the enabled, displayable and focusable flags of a
// test item, as the list last set them.
class FlagItem : public CWsListItemInterface {
 public:
  BOOL SetCheckState(WsListExCheckStyle s) override {
    m_check = s;
    return TRUE;
  }
  BOOL EnableItem(BOOL b) override {
    m_enabled = b;
    return TRUE;
  }
  BOOL SetDisplayState(BOOL b) override {
    m_displayable = b;
    return TRUE;
  }
  BOOL SetFocusableState(BOOL b) override {
    m_focusable = b;
    return TRUE;
  }
  WsListExCheckStyle GetCheckState() override { return m_check; }
  BOOL IsEnabled() override { return m_enabled; }
  BOOL IsDisplayable() override { return m_displayable; }
  BOOL IsFocusable() override { return m_focusable; }

 protected:
  WsListExCheckStyle m_check = LISTEX_CHECK_OFF;
  BOOL m_enabled = TRUE;
  BOOL m_displayable = TRUE;
  BOOL m_focusable = TRUE;
};

inline intptr_t TagOf(CWsListItemInterface* p) {
  return p == nullptr ? -1 : reinterpret_cast<intptr_t>(p->GetAppInfo());
}

// What the list asked of the application, in order: "ADD 0 8", "DESTROY 3",
// "FREE 3 tag", ...
inline std::vector<std::string> g_trace;

inline std::string Line(const char* what, long a, long b = -1) {
  std::string s = what;
  s.append(" ").append(std::to_string(a));
  if (b >= 0) s.append(" ").append(std::to_string(b));
  return s;
}

// The application of a block-loaded list of `total` items of `height`
// pixels: answers the information request and the load requests with
// items tagged by their list index, made by MakeItem()(height, tag).
template <class MakeItem>
class LoaderAppOf : public VEZU::CWmWindowEventAdaptor {
 public:
  LoaderAppOf(int total, int height) : m_total(total), m_height(height) {}
  CWsListCtrl* list = nullptr;
  BOOL Notify(WmState* pState, const WmEvent& event) override {
    const long p1 = (long)event.notify.param1;
    const long p2 = (long)event.notify.param2;
    switch (event.notify.nType) {
      case LISTEX_NOTIFY_FIXEDITEM_INFO:
        g_trace.push_back("INFO");
        list->SetAllItemCountAndHeight(m_total, m_total * m_height);
        break;
      case LISTEX_NOTIFY_ADD_ITEM:
        g_trace.push_back(Line("ADD", p1, p2));
        for (long i = 0; i < p2; i++) {
          auto item = MakeItem()(m_height, p1 + i);
          list->AddItemFixedStyle(&item);
        }
        break;
      case LISTEX_NOTIFY_INSERT_ITEM:
        g_trace.push_back(Line("INSERT", p1, p2));
        for (long i = 0; i < p2; i++) {
          auto item = MakeItem()(m_height, p1 - i);
          list->InsertItemFixedStyle(&item);
        }
        break;
      case LISTEX_NOTIFY_DESTROY_SUBWIN:
        g_trace.push_back(Line("DESTROY", p1));
        break;
      case LISTEX_NOTIFY_MOVE_DB_INDEX:
        g_trace.push_back(Line("MOVE", p1));
        break;
      default:
        break;
    }
    return VEZU::CWmWindowEventAdaptor::Notify(pState, event);
  }

 private:
  int m_total;
  int m_height;
};

}  // namespace wslisttest
