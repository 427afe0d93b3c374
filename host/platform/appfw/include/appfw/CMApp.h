// The application framework's core as the applications are written
// against it: the application object with its named event handlers, the
// event-handler factory, event handlers over the event manager, event maps
// from event types to member handlers, and the application controller.
//
// On the target this framework is demand-paged platform code; this host
// layer is exactly as large as the applications built so far need. An
// application object owns an event-handler group named after the
// application; each handler it creates joins that group and runs on the
// task that created it. A handler's event map is the event manager's map of
// the handler; a window controller's map (CMUi.h) is the window system's
// map of its windows.
//
// Deferred deletion: an application ends itself from inside its own code
// (a key listener or a request handler that exits the module, whose
// deletion then deletes the handler and every object under it). Objects
// handed to CMDeleteDeferred while any framework dispatch runs on the
// stack are deleted when the outermost dispatch returns, so that no member
// function returns into a deleted object.
//
// Relies on the event manager (handlers, groups, sending), the memory
// manager (the objects' allocation) and the system base (reports, debug
// print).
#pragma once

#include "EventMgr.h"
#include "MemMgr.h"
#include "SysBase.h"

// Debug code of the framework's own lines.
constexpr UINT32 CM_DBG = SYS_DEBUG_CODE(DEBUG_ERR, MID_APPMGR);

constexpr int CM_EVENT_MAP_MAX = 32;         // rows of one event map
constexpr int CM_APP_EVENT_HANDLER_MAX = 8;  // named handlers of one application
constexpr int CM_DEFERRED_DELETE_MAX = 16;   // objects waiting for the dispatch to unwind
constexpr UINT16 CM_EVENT_MAP_END = 0xFFFF;  // type of the closing row

// The root of every framework class: platform heap, zero-filled, null on
// failure.
class CMObject {
 public:
  MEM_DECLARE_OPERATORS()
  CMObject() = default;
  virtual ~CMObject() = default;
  CMObject(const CMObject&) = delete;
  CMObject& operator=(const CMObject&) = delete;
};

// Deletes `obj` now, or when the outermost framework dispatch on the stack
// returns. With the waiting list full the object is deleted at once (the
// report names the fault).
void CMDeleteDeferred(CMObject* obj);
// Framework dispatches running now (0 outside every dispatch).
int CMGetDispatchDepth();

class CMEventReceiver;

// Event type to member handler. A repeated type replaces its row; the rows
// stay sorted by type. The array GetEventMap gives is the form both the
// event manager and the window system take: {type, type, dispatcher} in
// type order, closed by a row of type 0xFFFF with no dispatcher; the
// dispatcher receives the receiver as its state record.
class CMEventMap {
 public:
  typedef BOOL (CMEventReceiver::*Handler)(WmEvent* pEvent);

  CMEventMap();
  // FALSE when the map is full (the row is not added).
  BOOL Add(UINT16 type, Handler handler);
  // The member handler of `type`; null when the map has none.
  Handler Find(UINT16 type) const;
  int GetCount() const { return m_count; }
  WmEventMapEntry* GetEventMap() { return m_entries; }

 private:
  struct Row {
    UINT16 type;
    Handler handler;
  };
  Row m_rows[CM_EVENT_MAP_MAX];
  int m_count;
  WmEventMapEntry m_entries[CM_EVENT_MAP_MAX + 1];
};

// An object with an event map whose events arrive as member calls. The
// state record the event manager or a window holds for it is
// GetStateRecord(); the map's dispatcher turns it back into the receiver.
class CMEventReceiver : public CMObject {
 public:
  CMEventReceiver() = default;
  ~CMEventReceiver() override = default;

  WmEventMapEntry* GetEventMap() { return m_map.GetEventMap(); }
  WmState* GetStateRecord() { return reinterpret_cast<WmState*>(this); }
  static CMEventReceiver* FromStateRecord(WmState* pState) {
    return reinterpret_cast<CMEventReceiver*>(pState);
  }
  // Calls the member handler of the event's type; FALSE when there is none.
  BOOL DispatchMapped(WmEvent* pEvent);

 protected:
  // Enters `fn` of a derived class for events of `type`.
  template <class T>
  BOOL MapEvent(UINT16 type, BOOL (T::*fn)(WmEvent*)) {
    return m_map.Add(type, static_cast<CMEventMap::Handler>(fn));
  }

 private:
  CMEventMap m_map;
};

// ---- Event handlers -------------------------------------------------------------------

// A named event handler of the event manager. Its own map carries
// EV_DESTROY (OnDestroy); a derived handler enters its operations in the
// same map (MapEvent) in its constructor.
class CMEventHandler : public CMEventReceiver {
 public:
  explicit CMEventHandler(const char* szName);
  // Deletes the event manager's handler when it is still there (after the
  // derived handler's own members, its controllers, views and windows,
  // have gone while the handler still stood).
  ~CMEventHandler() override;

  const char* GetName() const { return m_szName; }
  // The event manager's handle; -1 before Create and after EV_DESTROY.
  HEventHandler GetHandle() const { return m_hEH; }

  // Creates the handler on the calling task in group hEHGroup and starts it
  // (flags as the event manager's EM_EH_CREATE / EM_EH_CREATE_START).
  // Non-zero on success; 0 for an invalid group or a refused creation.
  virtual BOOL Create(int hEHGroup, unsigned flags);
  // Sends the handler a control event of `type` with the two parameters
  // and the block; non-zero when it was posted.
  virtual BOOL DispatchEvent(UINT16 type, ULONG param1, ULONG param2, void* pBlock);

 protected:
  // EV_DESTROY: the handler is being deleted; non-zero.
  virtual BOOL OnDestroy(WmEvent* pEvent);

 private:
  friend class CMApp;
  BOOL OnFrameworkDestroy(WmEvent* pEvent);
  // The application's deletion: OnDestroy with an EV_DESTROY record now,
  // while the handler and everything it owns still stand.
  void AnnounceDestroy();
  char m_szName[EM_OBJNAME_MAX];
  HEventHandler m_hEH;
  BOOL m_bDestroyAnnounced;
};

// Makes the handlers of one application by name.
class CMEventHandlerFactory {
 public:
  virtual ~CMEventHandlerFactory() = default;
  // A new handler named szName created in hEHGroup (its Create called), or
  // null; a handler whose Create fails is deleted.
  virtual CMEventHandler* Create(const char* szName, int hEHGroup, unsigned flags) = 0;
};

// ---- The application ------------------------------------------------------------------

class CMApp : public CMObject {
 public:
  CMApp();
  ~CMApp() override;

  // Names the application and makes its handler group; non-zero on success.
  BOOL Create(DID moduleId, const char* szName);
  DID GetModuleId() const { return m_did; }
  const char* GetName() const { return m_szName; }
  HEHGroup GetEHGroup() const { return m_hEHGroup; }

  // Builds the named handler through the factory (created and started in
  // the application's group) and records it; null when the name is taken,
  // the table is full or the factory gives none. The first handler made is
  // the group's main handler: the notifications sent to the main handler
  // of every group (the boot manager's shutdown, the phone status
  // device's broadcasts) reach the application through it.
  CMEventHandler* CreateEventHandler(const char* szName, CMEventHandlerFactory* pFactory);
  // Deletes the named handler: its EV_DESTROY (OnDestroy) at once, then the
  // object (deferred while a dispatch runs), whose own members go before
  // its event manager's handler does, so that the windows it owns are
  // destroyed while their handler still stands. FALSE when the application
  // has no such handler.
  BOOL DeleteEventHandler(const char* szName);
  // The recorded handler of that name; null when none.
  CMEventHandler* GetEventHandler(const char* szName) const;
  // Posts a copy of the event to the named handler; FALSE when there is no
  // such handler or the post fails.
  BOOL SendEvent(const char* szName, const WmEvent* pEvent);

  // A request for the named handler, as its control event; non-zero when
  // posted.
  virtual BOOL DispatchEvent(const char* szName, UINT32 action, ULONG param1, ULONG param2,
                             void* pBlock);
  // The application's own start; an override returns 1.
  virtual BOOL InitApplication();

 private:
  DID m_did;
  char m_szName[OBJNAME_MAX];
  HEHGroup m_hEHGroup;
  CMEventHandler* m_handlers[CM_APP_EVENT_HANDLER_MAX];
  WmEventHandler m_mainRecord;  // the group's main handler, by name
};

// ---- Application controller --------------------------------------------------------------

// Turns an application's requests into screens; owned by its handler.
class CMAppController : public CMObject {
 public:
  explicit CMAppController(CMEventHandler* pOwner) : m_pOwner(pOwner) {}
  ~CMAppController() override = default;

  CMEventHandler* GetOwner() const { return m_pOwner; }
  virtual BOOL OnCommand(unsigned long command, int param1, int param2, void* pData);
  // Posts a copy of the event to the owning handler; FALSE without one.
  BOOL SendEventToOwner(const WmEvent* pEvent);

 private:
  CMEventHandler* m_pOwner;
};
