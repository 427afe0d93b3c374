// The frame of the flat widget functions and the event-map conversion of
// the create functions (WsFunctionFrame.h).
//
// Belongs to the widget-set component; relies on the window manager core,
// its flat interface and the listener adaptors of callbacks.
#include "WsFunctionFrame.h"

#include <map>

namespace {
VEZU::CWmWindowManager* const pWindowManager = VEZU::CWmWindowManager::GetInstance();

template <class TAdaptor>
VEZU::CWmListener* NewAdaptor() {
  return new VEZU::CWmEventAdaptorCIF<TAdaptor>();
}

// Sets the callback on the adaptor of its kind.
template <class TAdaptor>
void SetCallback(VEZU::CWmListener* p, WmEventType e, WmHandleEvent fn) {
  static_cast<VEZU::CWmEventAdaptorCIF<TAdaptor>*>(p)->RegisterEventHandler(e, fn);
}
}  // namespace

bool _WsFrameCheckHandle(HWIN hWin, const char* file, int line) {
  // The window manager's answer for the handle, as the flat WmIsWindowValid gives it.
  if (pWindowManager->IsWindowValid(hWin)) return true;
  _SysSaveAssertMsg("hWin = %d\n", hWin);
  _SysAssertReport(ASSERTION_REQUIRE, "ASSERTION_REQUIRE", "WmIsWindowValid(hWin)", file, line);
  return false;
}

VEZU::CWmWindow* _WsFrameCheckType(HWIN hWin, INT32 type, const char* typeText, const char* file,
                                   int line) {
  VEZU::CWmWindow* pWindow = pWindowManager->GetWindow(hWin);
  if (pWindow == nullptr) return nullptr;
  if (pWindow->GetWindowType() != type) {
    _SysSaveAssertMsg("handle = %d \t type = %d\n", hWin, (int)pWindow->GetWindowType());
    _SysAssertReport(ASSERTION_REQUIRE, "ASSERTION_REQUIRE", typeText, file, line);
    return nullptr;
  }
  return pWindow;
}

VEZU::CWmWindow* _WsFrameCheckWindow(HWIN hWin, INT32 type, const char* typeText, const char* file,
                                     int line) {
  if (!_WsFrameCheckHandle(hWin, file, line)) return nullptr;
  return _WsFrameCheckType(hWin, type, typeText, file, line);
}

BOOL WsWinSetMakeEventMapToEventLisnter(WmEventMapEntry* pEventMap,
                                        VEZU::TListenerVector* pWinListeners) {
  if (pEventMap == nullptr || pWinListeners == nullptr) return FALSE;
  std::map<ENUM_ListenerType, VEZU::CWmListener*> adaptors;
  for (const WmEventMapEntry* entry = pEventMap; entry->fromEvent != 0xFFFF; ++entry) {
    for (UINT32 t = entry->fromEvent; t <= entry->toEvent; ++t) {
      const WmEventType e = pWindowManager->ConvertEventToCallback((UINT16)t);
      const ENUM_ListenerType kind = pWindowManager->GetListenerType(e);
      VEZU::CWmListener*& adaptor = adaptors[kind];
      if (adaptor == nullptr) {
        switch (kind) {
          case LISTENER_TYPE_WINDOW:
            adaptor = NewAdaptor<VEZU::CWmWindowEventAdaptor>();
            break;
          case LISTENER_TYPE_KEY:
            adaptor = NewAdaptor<VEZU::CWmKeyEventAdaptor>();
            break;
          case LISTENER_TYPE_FOCUS:
            adaptor = NewAdaptor<VEZU::CWmFocusEventAdaptor>();
            break;
          case LISTENER_TYPE_TOUCH:
            adaptor = NewAdaptor<VEZU::CWmTouchEventAdaptor>();
            break;
          default:
            adaptors.erase(kind);
            continue;
        }
      }
      if (entry->handleEvent == nullptr) continue;
      switch (kind) {
        case LISTENER_TYPE_WINDOW:
          SetCallback<VEZU::CWmWindowEventAdaptor>(adaptor, e, entry->handleEvent);
          break;
        case LISTENER_TYPE_KEY:
          SetCallback<VEZU::CWmKeyEventAdaptor>(adaptor, e, entry->handleEvent);
          break;
        case LISTENER_TYPE_FOCUS:
          SetCallback<VEZU::CWmFocusEventAdaptor>(adaptor, e, entry->handleEvent);
          break;
        default:
          SetCallback<VEZU::CWmTouchEventAdaptor>(adaptor, e, entry->handleEvent);
          break;
      }
    }
  }
  // The map is ordered by listener kind: window, key, focus, touch.
  for (const auto& kv : adaptors) pWinListeners->push_back(kv.second);
  return TRUE;
}
