// The dialler's outer shell: its dispatch entry (through which the module
// manager and the other applications reach it), the application object,
// the event-handler factory and the "Dial" event handler, which turns
// requests into the application controller's commands and hands it the
// answers of other applications.
//
// Every dispatch action other than DLL_CREATE and DLL_DELETE becomes an
// EV_REQUEST event for "Dial"; the work happens when the event is taken
// from the queue, one request at a time. A request carrying a pointer with
// a length of 0 hands over a platform heap block, which the dialler frees
// after the request; with a length the dialler works on its own copy.
//
// Relies on the application framework, the event manager, the memory
// manager, the module manager, the application manager and the window
// core.
#pragma once

#include "DialDefs.h"
#include "appfw/CMApp.h"

class CDialAppController;

// The module's dispatch entry; 1 in every case.
BOOL DialDispatch(UINT32 action, ULONG param1, ULONG param2, void* pParam3);

class CDialCApp : public CMApp {
 public:
  static CDialCApp* Instance();
  static CDialCApp* GetInstance() { return s_pInstance; }
  static void Destroy();

  // Posts the request event to hDestEH (the data copied when param2 gives
  // its length); 1.
  int SendRequestEvent(int hDestEH, unsigned long action, unsigned long param1,
                       unsigned long param2, void* pParam3);
  // The handler recorded under the name; null when none.
  CMEventHandler* __GetEHInst(const char* szName) const { return GetEventHandler(szName); }
  BOOL InitApplication() override { return 1; }

 private:
  CDialCApp() = default;
  static CDialCApp* s_pInstance;
};

class CDialEHFactory : public CMEventHandlerFactory {
 public:
  CMEventHandler* Create(const char* szDest, int hEHGroup, unsigned value) override;
};

class CDialEventHandler : public CMEventHandler {
 public:
  explicit CDialEventHandler(const char* szName);
  // Deletes the application controller.
  ~CDialEventHandler() override;

  BOOL OnCreate(WmEvent* pEvent);
  BOOL OnStart(WmEvent* pEvent);
  BOOL OnExpose(WmEvent* pEvent);
  BOOL OnHide(WmEvent* pEvent);
  BOOL OnNotify(WmEvent* pEvent);
  BOOL OnRequest(WmEvent* pEvent);
  BOOL OnResponse(WmEvent* pEvent);
  CDialAppController* GetAppController() const { return m_pAppController; }

 protected:
  BOOL OnDestroy(WmEvent* pEvent) override;

 private:
  CDialAppController* m_pAppController;
};
