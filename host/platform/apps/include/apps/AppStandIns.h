// The demand-paged applications of the image as the resident code reaches
// them: one dispatch entry per row of the built-in dispatch table
// (DllBuiltIn.cpp) other than the dialler's and the blog client's, which
// are the system's own code. On the phone these applications are paged in
// from flash; on this host each is a small stand-in, written from what the
// calling Parts expect of it.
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
// Relies on the module manager's types.
#pragma once

#include <cstddef>

#include "DllMgr.h"

// ---- The entries of the built-in table -------------------------------------------------------
// The working stand-ins, each in a file of its own.
#define APPS_WORKING_ENTRIES(X)   \
  X(0x111000, PhoneShellDispatch) \
  X(0x111004, MainMenuDispatch)   \
  X(0x111008, AdminDispatch)      \
  X(0x111350, VoiceCallAppDispatch)
// Every other module: quiet (QuietApps.cpp).
#define APPS_QUIET_ENTRIES(X)          \
  X(0x111300, KJavaDispatch)           \
  X(0x111820, MemStatusDispatch)       \
  X(0x111005, SubShellDispatch)        \
  X(0x111007, PhoneLockDispatch)       \
  X(0x111010, ContactDispatch)         \
  X(0x111020, OrganizerDispatch)       \
  X(0x111060, ExtrasDispatch)          \
  X(0x111175, WidgetDispatch)          \
  X(0x111095, TimerAppDispatch)        \
  X(0x111050, WsSyncmlDispatch)        \
  X(0x111040, SimAppToolkitDispatch)   \
  X(0x111100, MessengerDispatch)       \
  X(0x111110, BrowserDispatch)         \
  X(0x111112, BrAdmDispatch)           \
  X(0x111144, BookmarkViewerDispatch)  \
  X(0x111210, MediaPlayerDispatch)     \
  X(0x111200, CameraDispatch)          \
  X(0x111030, AppExplorerDispatch)     \
  X(0x111240, MediaExplorerDispatch)   \
  X(0x111270, ImageEditorDispatch)     \
  X(0x111130, AgentDispatch)           \
  X(0x111260, VoiceMemoDispatch)       \
  X(0x111090, BluetoothAppDispatch)    \
  X(0x111094, KJavaExplorerDispatch)   \
  X(0x111430, PictbridgeDispatch)      \
  X(0x111420, FileViewerDispatch)      \
  X(0x111162, WlAppDispatch)           \
  X(0x111220, FMRadioDispatch)         \
  X(0x111250, MusicRecognizerDispatch) \
  X(0x111275, ImageViewerDispatch)     \
  X(0x111800, QuickViewDispatch)       \
  X(0x111103, MsgSvcDispatch)          \
  X(0x111896, ActiveSyncEmailDispatch) \
  X(0x111898, ZoomViewerDispatch)      \
  X(0x111355, VideoCallAppDispatch)    \
  X(0x111360, CallCommonAppDispatch)   \
  X(0x111365, CallLogAppDispatch)      \
  X(0x111375, SsAppDispatch)           \
  X(0x111370, CallSettingDispatch)     \
  X(0x111940, FacebookDispatch)        \
  X(0x111950, MySpaceDispatch)         \
  X(0x111960, SNSLauncherDispatch)
#define APPS_STAND_IN_ENTRIES(X) APPS_WORKING_ENTRIES(X) APPS_QUIET_ENTRIES(X)

#define APPS_DECLARE_ENTRY_(did, entry) \
  BOOL entry(UINT32 action, ULONG param1, ULONG param2, void* pParam3);
APPS_STAND_IN_ENTRIES(APPS_DECLARE_ENTRY_)
#undef APPS_DECLARE_ENTRY_

// ---- Module ids and actions --------------------------------------------------------------------
constexpr DID DID_PHONE_SHELL = 0x111000;
constexpr DID DID_MAIN_MENU = 0x111004;
constexpr DID DID_ADMIN_APP = 0x111008;
constexpr DID DID_VOICE_CALL_APP = 0x111350;
constexpr DID DID_DIALLER = 0x111006;
constexpr DID DID_BLOG = 0x111299;

// The main menu's own request: show the menu (no parameters). A menu
// already shown is only brought to the front.
constexpr UINT32 MAIN_MENU_DISPATCH_OPEN = (DID_MAIN_MENU << 8) + 1;

// The administration application's requests from the dialler: a service
// code typed there (a UCS-2 text in pParam3, its length in bytes in
// param2; the answer is the dispatch result: positive for a code the
// application knows, 0 for one it does not), and the factory test SIM's
// simple factory test (not part of this image: answered 0).
constexpr UINT32 ADMIN_DISPATCH_SERVICE_CODE = 0x11100802;
constexpr UINT32 ADMIN_DISPATCH_FACTORY_TEST = 0x11100820;

// The voice-call application's requests: the dialler's call (the number as
// a terminated byte string in pParam3, its length with the terminator in
// param1, the request kind in param2: 1 normal, 3 speed dial, 5 without a
// SIM), answered with an EV_RESPONSE to the dialler; and an incoming call
// the phone shell hands on (its handle of the telephony service in
// param1). The dispatch result is TRUE when the request was taken up.
constexpr UINT32 VOICE_CALL_DISPATCH_CALL = 0x11135001;
constexpr UINT32 VOICE_CALL_DISPATCH_INCOMING = 0x11135002;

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
// Notes a request (the stand-ins' own use).
void _AppsNoteRequest(DID did, UINT32 action, ULONG param1, ULONG param2, const char* text,
                      BOOL bHandled);
