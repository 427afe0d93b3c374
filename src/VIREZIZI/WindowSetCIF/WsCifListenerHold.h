// A create function's hold on the listener adaptors it made from the
// application's event map (WsCifListenerHold, over listener vectors the
// caller fills; WsCIFMapListeners, which also makes the vector from a map). The adaptors are shared
// by reference count with the windows that take them; while the hold lives it owns one reference of
// each, so that a widget whose creation fails half-way (and destroys its
// window) cannot delete them under the caller. When the hold ends it gives
// its references back and deletes every adaptor no window took, so that a
// refused or failed creation loses no memory.
//
// Belongs to the widget set's flat function interface (its create
// functions); relies on the flat-function frame's event-map conversion and
// the window core's listeners and their reference counts.
#pragma once

#include <initializer_list>
#include <vector>

#include "WmWindowEvent.h"
#include "WsFunctionFrame.h"

class WsCifListenerHold {
 public:
  explicit WsCifListenerHold(std::initializer_list<VEZU::TListenerVector*> vectors) {
    for (VEZU::TListenerVector* v : vectors) {
      for (VEZU::CWmListener* l : *v) {
        VEZU::CWmObject* obj = VEZU::CWmWindowEvent::CastCIFListenerToCWmObject(l);
        if (obj == nullptr) continue;
        obj->IncreaseCount();
        m_held.push_back(l);
      }
    }
  }
  ~WsCifListenerHold() {
    for (VEZU::CWmListener* l : m_held) {
      VEZU::CWmObject* obj = VEZU::CWmWindowEvent::CastCIFListenerToCWmObject(l);
      if (obj->DecreaseCount() <= 0) delete l;
    }
  }
  WsCifListenerHold(const WsCifListenerHold&) = delete;
  WsCifListenerHold& operator=(const WsCifListenerHold&) = delete;

 private:
  std::vector<VEZU::CWmListener*> m_held;
};

// The listeners made from one event map, held for the length of a creation.
class WsCIFMapListeners {
 public:
  explicit WsCIFMapListeners(WmEventMapEntry* pEventMap)
      : m_listeners(Make(pEventMap)), m_hold({&m_listeners}) {}

  // The vector the widget's Create takes.
  VEZU::TListenerVector* Get() { return &m_listeners; }

 private:
  static VEZU::TListenerVector Make(WmEventMapEntry* pEventMap) {
    VEZU::TListenerVector listeners;
    WsWinSetMakeEventMapToEventLisnter(pEventMap, &listeners);
    return listeners;
  }

  VEZU::TListenerVector m_listeners;
  WsCifListenerHold m_hold;  // let go before the vector goes
};
