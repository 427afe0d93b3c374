// The demand-paged applications of the image as the resident code reaches
// them: one dispatch entry per row of the built-in dispatch table
// (DllBuiltIn.cpp) other than the dialler's and the blog client's, which
// are the system's own code. On the phone these applications are paged in
// from flash; on this host each is a small stand-in that answers what the
// resident code calling it expects.
//
// Working stand-ins:
// - the phone shell (0x111000, PhoneShell.cpp): the idle screen, the keys
//   that leave it for the dialler and the main menu, the end key;
// - the main menu (0x111004, MainMenu.cpp): the list of the applications of
//   this image that do something;
// - the administration application (0x111008, Admin.cpp): the service
//   codes the dialler hands it, among them the factory test mode's codes,
//   shown in its test-mode window.
// - the voice-call application (0x111350, VoiceCallApp.cpp): the call
//   screen of a call the dialler asks for or the phone shell hands it, with
//   its road through the telephony service.
// The settings application (0x111009) is the settings service's stand-in
// (settingsvc/SettingApp.h), beside the settings it keeps.
// Every other module (QuietApps.cpp) answers as a module that does
// nothing: its creation, start and deletion succeed, every request of its
// own is noted in the request trace below and answered 0, and none of them
// sends an answer event back.
//
// Every entry follows the module manager's dispatch form: DLL_CREATE,
// DLL_START and DLL_DELETE, then the module's own actions (its module id
// shifted left by 8 plus a small number). Entries run on the caller's task
// (the main task "Orvel" in this image).
//
// Relies on the module manager's types and its module catalogue.
#pragma once

#include <cstddef>

#include "DllMgr.h"
#include "DllModuleIds.h"

// ---- The entries of the built-in table -------------------------------------------------------
// One entry per demand-paged application of the module catalogue
// (DllModuleCatalogue.inc, the rows of kind PAGED_APP). The working
// stand-ins are each in a file of its own; every other application is
// quiet (QuietApps.cpp).
#define APPS_DECLARE_ENTRY_(did, name, entry, kind) APPS_DECLARE_ENTRY_##kind(entry)
#define APPS_DECLARE_ENTRY_PAGED_APP(entry) \
  BOOL entry(UINT32 action, ULONG param1, ULONG param2, void* pParam3);
#define APPS_DECLARE_ENTRY_RESIDENT(entry)
#define APPS_DECLARE_ENTRY_PAGED_SERVICE(entry)
#define APPS_DECLARE_ENTRY_REPEATED(entry)
DLL_MODULE_ROWS(APPS_DECLARE_ENTRY_)
#undef APPS_DECLARE_ENTRY_
#undef APPS_DECLARE_ENTRY_PAGED_APP
#undef APPS_DECLARE_ENTRY_RESIDENT
#undef APPS_DECLARE_ENTRY_PAGED_SERVICE
#undef APPS_DECLARE_ENTRY_REPEATED

// ---- Module ids and actions --------------------------------------------------------------------
// The ids and actions are the catalogue's (DllModuleIds.h). Those the
// working stand-ins answer:
// - MAIN_MENU_DISPATCH_OPEN: the main menu is shown (no parameters); a
//   menu already shown is only brought to the front.
// - ADMIN_DISPATCH_SERVICE_CODE: a service code typed in the dialler (a
//   UCS-2 text in pParam3, its length in bytes in param2); the answer is
//   the dispatch result: positive for a code the application knows, 0 for
//   one it does not. ADMIN_DISPATCH_FACTORY_TEST, the factory test SIM's
//   simple factory test, is not part of this image: answered 0.
// - VOICE_CALL_DISPATCH_CALL: the dialler's call (the number as a
//   terminated byte string in pParam3, its length with the terminator in
//   param1, the request kind of DialCallRequestKind in param2), answered
//   with an EV_RESPONSE to the dialler; VOICE_CALL_DISPATCH_INCOMING: an
//   incoming call the phone shell hands on (its handle of the telephony
//   service in param1). The dispatch result is TRUE when the request was
//   taken up.

// Where the voice-call application's one call stands (for tests and the
// log): none, being set up, ringing here, connected, ended (its screen
// still up).
enum VoiceCallStage : int {
  VOICE_CALL_NONE,
  VOICE_CALL_CALLING,
  VOICE_CALL_INCOMING,
  VOICE_CALL_CONNECTED,
  VOICE_CALL_ENDED,
};
VoiceCallStage VoiceCallAppStage();
// The call's handle of the telephony service, -1 while there is none.
INT32 VoiceCallAppCall();

// ---- Requests the stand-ins received ----------------------------------------------------------
// Every request of a module's own (an action beyond DLL_CREATE, DLL_DELETE
// and DLL_START) that reached a stand-in, with whether the stand-in handled
// it, for the tests and the log. Bounded: at most APPS_REQUEST_LOG_MAX are
// kept; later ones are counted, not kept.
constexpr int APPS_REQUEST_LOG_MAX = 64;
constexpr int APPS_REQUEST_TEXT_MAX = 40;  // characters of a request's text kept

struct AppsRequest {
  DID did;
  UINT32 action;
  ULONG param1;
  ULONG param2;
  BOOL bHandled;
  // The request's block read as text (bytes, or UCS-2 narrowed for the
  // service codes), as far as it is text; "" without a block.
  char text[APPS_REQUEST_TEXT_MAX + 1];
};

size_t AppsRequestCount();
const AppsRequest* AppsRequestAt(size_t i);
void AppsClearRequests();
// Called with every request as it is noted (NULL: none); the handset
// program logs them.
typedef void (*AppsRequestTrace)(const AppsRequest& request);
void AppsSetRequestTrace(AppsRequestTrace trace);
// Notes a request (the stand-ins' own use).
void _AppsNoteRequest(DID did, UINT32 action, ULONG param1, ULONG param2, const char* text,
                      BOOL bHandled);
