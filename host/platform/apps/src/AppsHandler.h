// The shape every working application stand-in has: an application object
// of the framework with the module's id and name, and one event handler of
// the stand-in's own class under that name.
//
// Relies on the application framework (CMApp, CMEventHandler).
#pragma once

#include "appfw/CMApp.h"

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

}  // namespace apps
