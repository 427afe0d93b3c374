// Clients of the stand-in of the telephony service
// (TapiService.h): the registrations by event class, and the delivery of an
// event of a class to every client registered for it, as an event record to
// its event handler or as a call of its callback.
//
// Registrations come from kernel tasks that run one at a time; the table has
// no lock of its own.
//
// Relies on the event manager and the service's trace (TelSvcInternal.h).
#include <cstring>

#include "TelSvcInternal.h"

namespace {

struct Client {
  bool bUsed;
  UINT32 eventClass;
  HEventHandler hEventHandler;  // INVALID_HOBJ for a callback client
  TapiClientCallback callback;
};
Client gClients[TAPI_CLIENT_COUNT_MAX];
INT32 gNextEventId = 1;

// The client of a class that a caller names: its current event handler, or
// its callback.
Client* Find(UINT32 eventClass, HEventHandler h, TapiClientCallback cb) {
  for (Client& c : gClients)
    if (c.bUsed && c.eventClass == eventClass && c.hEventHandler == h && c.callback == cb)
      return &c;
  return nullptr;
}

// The key a caller registers under; FALSE for a caller that names neither a
// callback nor, with an event handler of its own, itself.
bool KeyOf(TapiClientCallback callback, BOOL bByEventHandler, HEventHandler* pH,
           TapiClientCallback* pCb) {
  *pH = INVALID_HOBJ;
  *pCb = nullptr;
  if (bByEventHandler) {
    *pH = WmGetCurrentEventHandler();
    return *pH != INVALID_HOBJ;
  }
  *pCb = callback;
  return callback != nullptr;
}

}  // namespace

BOOL TapiRegisterClient(UINT32 eventClass, TapiClientCallback callback, BOOL bByEventHandler) {
  HEventHandler h;
  TapiClientCallback cb;
  BOOL ok = KeyOf(callback, bByEventHandler, &h, &cb) && telsvc::ResultOf("TapiRegisterClient");
  if (ok && Find(eventClass, h, cb) == nullptr) {
    Client* free = nullptr;
    for (Client& c : gClients)
      if (!c.bUsed && free == nullptr) free = &c;
    if (free == nullptr) {
      ok = FALSE;
    } else {
      *free = Client{true, eventClass, h, cb};
    }
  }
  telsvc::Record("TapiRegisterClient", nullptr, 0, "%u,%d", static_cast<unsigned>(eventClass),
                 static_cast<int>(h));
  return ok;
}

BOOL TapiUnregisterClient(UINT32 eventClass, TapiClientCallback callback, BOOL bByEventHandler) {
  HEventHandler h;
  TapiClientCallback cb;
  Client* c = KeyOf(callback, bByEventHandler, &h, &cb) ? Find(eventClass, h, cb) : nullptr;
  if (c != nullptr) std::memset(c, 0, sizeof *c);
  telsvc::Record("TapiUnregisterClient", nullptr, 0, "%u,%d", static_cast<unsigned>(eventClass),
                 static_cast<int>(h));
  return c != nullptr && telsvc::ResultOf("TapiUnregisterClient");
}

int TapiDeliverEvent(UINT32 eventClass, TapiEventType eventType, ULONG param1, ULONG param2) {
  int n = 0;
  for (const Client& c : gClients) {
    if (!c.bUsed || c.eventClass != eventClass) continue;
    TapiEvent e;
    std::memset(&e, 0, sizeof e);
    e.id = gNextEventId++;
    e.eventClass = static_cast<TapiEventClass>(eventClass);
    e.eventType = eventType;
    e.param1 = param1;
    e.param2 = param2;
    if (c.hEventHandler != INVALID_HOBJ) {
      WmEvent ev;
      std::memset(&ev, 0, sizeof ev);
      TapiClientEvent* t = reinterpret_cast<TapiClientEvent*>(&ev);
      t->type = static_cast<UINT16>(eventClass);
      t->hDestEventHandler = c.hEventHandler;
      t->tapiEvent = e;
      if (WmSendEvent(&ev)) ++n;
    } else {
      c.callback(&e);
      ++n;
    }
  }
  return n;
}

int TapiSvcClients(UINT32 eventClass) {
  int n = 0;
  for (const Client& c : gClients) n += c.bUsed && c.eventClass == eventClass ? 1 : 0;
  return n;
}
