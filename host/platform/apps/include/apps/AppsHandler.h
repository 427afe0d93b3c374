// The shape every working application stand-in has: an application object
// of the framework with the module's id and name, one event handler of the
// stand-in's own class under that name, and a main window with its
// controller; how such a stand-in is made, runs its work as its own and is
// deleted, and which notifications end it.
//
// Relies on the application framework (CMApp, CMEventHandler, the window
// controller), the application manager's notifications and the window
// core.
#pragma once

#include "appfw/CMApp.h"
#include "appfw/CMUi.h"
#include "appmgr/AppMgr.h"
#include "apps/AppStandIns.h"
#include "apps/AppsWm.h"

namespace apps {

// Makes the stand-in's handler for the framework; null when the handler
// cannot join its group.
template <class Handler>
class HandlerFactory : public CMEventHandlerFactory {
 public:
  CMEventHandler* Create(const char*, int hEHGroup, unsigned flags) override {
    Handler* h = new Handler();
    if (h != nullptr && !h->CMEventHandler::Create(hEHGroup, flags)) {
      delete h;
      return nullptr;
    }
    return h;
  }
};

// Makes the application `did` named `name` into *ppApp and its handler into
// *ppHandler; FALSE when either cannot be made (what was made stays in
// *ppApp for the stand-in's deletion).
template <class Handler>
BOOL CreateApp(DID did, const char* name, CMApp** ppApp, CMEventHandler** ppHandler) {
  *ppApp = new CMApp();
  if (*ppApp == nullptr || !(*ppApp)->Create(did, name)) return FALSE;
  HandlerFactory<Handler> factory;
  *ppHandler = (*ppApp)->CreateEventHandler(name, &factory);
  return *ppHandler != nullptr;
}

// Runs fn with the stand-in's handler as the task's current one, so that
// the windows, timers and registrations it makes belong to the stand-in.
template <class F>
void AsHandler(CMEventHandler* pHandler, F fn) {
  const HEventHandler saved = WmGetCurrentEventHandler();
  if (pHandler != nullptr && pHandler->GetHandle() != INVALID_HOBJ)
    WmSetCurrentEventHandler(pHandler->GetHandle());
  fn();
  WmSetCurrentEventHandler(saved);
}

// Deletes what CreateApp made, with the stand-in's main window `hMain`
// (when it is still there) and its window controller (when it has one):
// the objects go once no framework dispatch runs.
inline void DeleteApp(const char* name, CMApp* pApp, HWIN hMain,
                      CMWindowEventController* pController) {
  if (appwm::IsWindowValid(hMain)) appwm::DestroyWindow(hMain);
  if (pApp != nullptr) {
    pApp->DeleteEventHandler(name);
    CMDeleteDeferred(pApp);
  }
  CMDeleteDeferred(pController);
}

// The stand-in's application and handler made into `state` (its pApp and
// pHandler) when it has none yet, the rest of the state started anew; TRUE
// when both are there.
template <class Handler, class State>
BOOL CreateState(State& state, DID did, const char* name) {
  if (state.pApp != nullptr) return TRUE;
  state = State{};
  return CreateApp<Handler>(did, name, &state.pApp, &state.pHandler);
}

// Deletes what `state` holds (DeleteApp: its pApp, hMain and pController)
// and starts the state anew.
template <class State>
void DeleteState(State& state, const char* name) {
  DeleteApp(name, state.pApp, state.hMain, state.pController);
  state = State{};
}

// A stand-in's screen asked for: brought to the front when it is up (its
// main window hMain), else made by `build`; FALSE when it cannot be made.
template <class State>
BOOL ShowOrBuild(const State& state, BOOL (*build)()) {
  if (!appwm::IsWindowValid(state.hMain)) return build();
  AmSetMainAppShowState(state.pHandler->GetHandle(), 1);
  return TRUE;
}

// The entry of a stand-in whose one request of its own is `own`: the
// module's creation and deletion by `create` and `del`, its start a
// success, and `own` handed to the stand-in's handler (of state's
// application, named `name`) as its request event; any other request is
// not taken up. Every request of the module's own is noted.
template <class State>
BOOL DispatchOwnRequest(const State& state, DID did, const char* name, UINT32 own, BOOL (*create)(),
                        BOOL (*del)(), UINT32 action, ULONG param1, ULONG param2) {
  switch (action) {
    case DLL_CREATE:
      return create();
    case DLL_START:
      return TRUE;
    case DLL_DELETE:
      return del();
    default:
      break;
  }
  const BOOL handled = action == own && state.pApp != nullptr &&
                       state.pApp->DispatchEvent(name, action, param1, param2, nullptr);
  _AppsNoteRequest(did, action, param1, param2, nullptr, handled);
  return handled;
}

// The application manager's end notifications that end a stand-in: the
// flip closed, the end key pressed or held.
inline BOOL IsEndNotify(UINT16 nType) {
  return nType == AM_NOTIFY_FLIP_CLOSED || nType == AM_NOTIFY_END_KEY_PRESSED ||
         nType == AM_NOTIFY_END_KEY_LONGPRESSED;
}

}  // namespace apps
