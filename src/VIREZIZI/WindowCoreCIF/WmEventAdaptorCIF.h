// CWmEventAdaptorCIF: the bridge that lets plain callback functions take
// part in a window's listener chains. One adaptor class per listener kind
// (key, focus, window, touch) holds one callback per window-level event
// kind; a callback runs in the context of the adaptor's owning event
// handler (the window's owner when the adaptor was built), and when the
// adaptor has no callback for an event it hands the event to the next
// listener, as every adaptor does.
//
// Adaptors are always reference-counted (auto-delete): the window listener
// lists share one adaptor through its CWmObject count, one reference per
// list, and the last list to let go deletes it.
//
// Relies on the window manager core's listeners and window object, and on
// the event manager (handler records, the handler call gate, diagnostics).
#pragma once

#include <map>

#include "WmManager.h"

namespace VEZU {

template <class TAdaptor>
class CWmEventAdaptorCIF : public TAdaptor, public CWmObject {
 public:
  // Both bases bring the class allocator; this class names which to use.
  MEM_DECLARE_OPERATORS()

  CWmEventAdaptorCIF() { this->SetAutoDelete(TRUE); }
  ~CWmEventAdaptorCIF() override {}

  // FALSE for NULL; else stores it, replacing a callback of that type.
  BOOL RegisterEventHandler(WmEventType type, WmHandleEvent handleEvent) {
    if (handleEvent == nullptr) return FALSE;
    m_eventHandlers[type] = handleEvent;
    return TRUE;
  }

  WmHandleEvent FindEventHandler(WmEventType type) override {
    auto it = m_eventHandlers.find(type);
    return it != m_eventHandlers.end() ? it->second : nullptr;
  }

  BOOL RemoveCallback(WmEventType type, WmHandleEvent handleEvent) override {
    auto it = m_eventHandlers.find(type);
    if (it == m_eventHandlers.end() || it->second != handleEvent) return FALSE;
    m_eventHandlers.erase(it);
    return TRUE;
  }

  BOOL AreYouEmpty() override { return m_eventHandlers.empty(); }

  BOOL IsSameListener(CWmListener* pOther) override {
    if (pOther == nullptr) return FALSE;
    for (const auto& kv : m_eventHandlers)
      if (pOther->FindEventHandler(kv.first) != kv.second) return FALSE;
    return TRUE;
  }

  BOOL ProcessEvent(WmState* pState, const WmEvent& event) override {
    WmEventType type = _WmConvertEventToCallback(event.any.type);
    if (type == WM_EVENT_END) {
      SysDebugPrintf(WM_CODE_TRACE,
                     "CWmEventAdaptorCIF::processEvent :EventType is invalid. (%d)\n", type);
      return FALSE;
    }
    WmHandleEvent fn = FindEventHandler(type);
    if (fn != nullptr) return CallEventHandler(fn, pState, event);
    return TAdaptor::ProcessEvent(pState, event);
  }

  // Runs the callback with the adaptor's owner made current (and its module
  // as the caller module), then puts the previous handler back. A FALSE
  // answer sets last error 0x00610028.
  BOOL CallEventHandler(WmHandleEvent fn, WmState* pState, const WmEvent& event) {
    ENUM_ListenerType kind = _WmGetListenerTypeOfEvent(_WmConvertEventToCallback(event.any.type));
    HEventHandler owner = this->GetEventHandler();
    BOOL valid = WmIsEventHandlerValid(owner);
    if (!valid) {
      _SysSaveAssertMsg("CWmEventAdaptorCIF: hEventHandler is invliad.(%d)\n", owner);
      ASSERT_TEXT(FALSE, "FALSE");
    }
    WmEventHandlerInfo* info = valid ? WmGetEventHandlerInfo(owner) : nullptr;
    if (info == nullptr) {
      SysDebugPrintf(WM_CODE_TRACE,
                     "CWmEventAdaptorCIF::callEventHandler() : Deprecated. WinSet must implement "
                     "EventListener.\n");
      return FALSE;
    }
    HEventHandler saved = WmGetCurrentEventHandler();
    WmSetCurrentEventHandler(owner);
    const void* addr = reinterpret_cast<const void*>(fn);
    if (kind == LISTENER_TYPE_KEY) __WmReportEhfStart(&event, addr);
    // Callbacks take the event by pointer; the chain hands it on unchanged.
    BOOL result = _WmCallEHFunction(fn, info, pState, const_cast<WmEvent*>(&event));
    if (kind == LISTENER_TYPE_KEY) __WmReportEhfEnd(event.any.id, addr);
    if (!result) SysSetLastError(WM_ERR_CALLBACK_FAILED);
    if (saved != 0) WmSetCurrentEventHandler(saved);
    return result ? TRUE : FALSE;
  }

 private:
  typedef std::map<WmEventType, WmHandleEvent, std::less<WmEventType>,
                   MemStlAllocator<std::pair<const WmEventType, WmHandleEvent>>>
      THandlerMap;
  THandlerMap m_eventHandlers;
};

typedef CWmEventAdaptorCIF<CWmKeyEventAdaptor> CWmKeyEventAdaptorCIF;
typedef CWmEventAdaptorCIF<CWmFocusEventAdaptor> CWmFocusEventAdaptorCIF;
typedef CWmEventAdaptorCIF<CWmWindowEventAdaptor> CWmWindowEventAdaptorCIF;
typedef CWmEventAdaptorCIF<CWmTouchEventAdaptor> CWmTouchEventAdaptorCIF;

}  // namespace VEZU
