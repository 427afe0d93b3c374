// Application manager as the main windows call it: the application (its
// main event handler) that owns a root window, the list of main windows
// of each application, whether the task list wants a snapshot of a screen
// being hidden, the snapshot itself, and the applications' key mapping
// (which key a key acts as).
//
// This host layer stands in for the demand-paged application manager. It
// keeps a small fixed table of applications (event handler, root window,
// main windows) and the application list the applications enter
// themselves into, answers the main windows' calls from them, switches the
// application in front, and appends every call to a bounded log that
// tests read and clear. A full table is a FALSE answer, never an overflow.
//
// Roots: every application's screens hang under a root window of its own.
// An application enters the list (AmAddMainAppToAppList) before it makes
// its first main window; the first time, the manager makes it a root on
// screen 0, which becomes the screen's current application root, so the
// main windows the application makes next hang under it. The idle
// application (the phone shell) is registered with the window system's
// idle root instead (AmRegisterApp). The root goes with the application's
// last main window (the widget set destroys it and sends the main window
// then in front an expose); the application then leaves the table and the
// list.
//
// The foreground: bringing an application to the front (AmSetMainAppShowState
// with state 1, AmSetCurrentMainAppFromEH with `show`) makes its root the
// current one, gives the focus back to the window its last main window had
// focused (the main window itself when none), and sends that main window
// an expose (EV_EXPOSE, eType AM_EXPOSE_TYPE_MAIN), which the application
// answers by drawing and showing it.
//
// Relies on the system base (types), the event manager and the window
// core's flat interface.
#pragma once

#include <cstddef>

#include "SysTypes.h"

typedef HObj AmEventHandler;  // an event handler of the event manager
typedef INT32 AmWindow;       // a window handle of the window core

constexpr AmEventHandler AM_EH_NONE = -1;
constexpr int AM_APP_MAX = 16;        // applications known at once
constexpr int AM_APP_MAIN_MAX = 16;   // main windows of one application
constexpr int AM_CALL_LOG_MAX = 256;  // calls kept in the log
constexpr int AM_KEY_MAP_MAX = 16;    // keys mapped at once

// ---- Calls of the main windows -------------------------------------------------------------
// The main event handler of the application whose root window is hRoot;
// AM_EH_NONE when no application owns it.
AmEventHandler AmGetMainAppEHFromRoot(AmWindow hRoot);
// Records hWin as a main window of the application of hEH; FALSE when the
// application is unknown or its list is full.
BOOL AmSetAppMainWindowInfo(AmEventHandler hEH, AmWindow hWin);
// The main event handler of the application that has hWin among its main
// windows; AM_EH_NONE when none has.
AmEventHandler AmGetAppEH(AmWindow hWin);
// Whether hWin is the only main window left in the application of hEH.
BOOL AmIsLastMainOnApp(AmEventHandler hEH, AmWindow hWin);
// Takes hWin out of the application's list; FALSE when it was not there.
BOOL AmRemoveMainWindowInfoFromAppList(AmEventHandler hEH, AmWindow hWin);
// Forgets the application (its task snapshot, its entries of the
// application list); FALSE when it was not in the table.
BOOL AmRemoveAppFromAppList(AmEventHandler hEH);
// Whether the task list takes snapshots of hidden screens.
BOOL AmIsTaskImageCapture();
// Whether the application's user interface is shown (it has a screen the
// task list can picture).
BOOL AmGetMainAppUIDispState(AmEventHandler hEH);
// Hands the application a snapshot of its screen. The snapshot belongs to
// the application manager from then on: it is released through the
// release function set with AmSetTaskBitmapRelease when replaced or when
// the application goes. FALSE (and the snapshot released) for an unknown
// application.
BOOL AmSetMainAppTaskBitmap(AmEventHandler hEH, void* pBitmap, int kind);
// The key the applications' key mapping turns keyCode into; keyCode itself
// when it is not mapped (the soft keys ask whether their third key acts as
// the clear key).
UINT16 AmGetMappedKey(UINT16 keyCode);
// Whether the key that switches between applications works: kind 1 is the
// switch key; a modal message box turns it off for the time of its loop.
// Other kinds are FALSE and change nothing.
BOOL AmEnableSwitchKey(int kind, BOOL bEnable);
BOOL AmIsSwitchKeyEnabled();
// The notification state of one item of the notification service on a
// screen (10 screens, items 0 to 31): FALSE for a screen or item outside
// them, else TRUE with the state in *pState (0 until set).
BOOL AmGetNotifyStateByScreen(int screen, int item, int* pState);
// Sets such a state (the notification service's side); FALSE outside them.
BOOL AmSetNotifyStateByScreen(int screen, int item, int state);

// ---- Priority notifications by screen -------------------------------------------------------
// An application asks for a notification screen (the slot of a priority
// popup) with a callback; the manager answers it with the commands of
// the slot: 0 wait, 1 draw (the slot is granted), 2 hide, 3 expose. The
// host's manager has no other notification to wait for: it grants a free
// screen at once, the callback getting 1 before the registration returns.
typedef int (*AmNotifyCallback)(int command, void* pParam);
constexpr int AM_NOTIFY_SCREEN_MAX = 64;  // notification screens 0 to 63
// FALSE for a screen outside them, a null callback or a screen taken.
BOOL AmRegisterNotifyCallbackByScreen(int screen, AmNotifyCallback pfnCallback, void* pParam);
// FALSE when the screen has no callback.
BOOL AmUnregisterNotifyCallbackByScreen(int screen);
BOOL AmIsNotifyCallbackRegistered(int screen);
// The launching side: sends the screen's callback a command; FALSE when
// the screen has none.
BOOL AmSendNotifyCommandByScreen(int screen, int command);

// ---- Launching side ------------------------------------------------------------------------
// Registers an application: its main event handler and its root window.
// FALSE when the table is full or the handler is already registered.
BOOL AmRegisterApp(AmEventHandler hEH, AmWindow hRoot);
void AmSetTaskImageCapture(BOOL bCapture);
void AmSetMainAppUIDispState(AmEventHandler hEH, BOOL bShown);
// How snapshots are released (the owner of the bitmap format sets it).
void AmSetTaskBitmapRelease(void (*pfnRelease)(void* pBitmap));
// The snapshot an application holds now; null when none.
void* AmGetMainAppTaskBitmap(AmEventHandler hEH);
// Number of main windows the application has recorded; -1 when unknown.
int AmGetAppMainCount(AmEventHandler hEH);
// Maps keyCode to mappedKey (mappedKey == keyCode removes the mapping);
// FALSE when AM_KEY_MAP_MAX keys are mapped already.
BOOL AmSetKeyMapping(UINT16 keyCode, UINT16 mappedKey);
// Forgets every application (releasing their snapshots) and the log.
void AmReset();

// ---- Applications by application id ---------------------------------------------------------
// The application list of the task switcher, as the applications enter
// themselves (an application id, its main event handler, its icon and the
// value the manager keeps with the entry), the state of each, which
// application runs as a sub-application above another, and the end
// notifications the manager sends again while it closes a sub-application.
constexpr int AM_AID_APP_MAX = 16;  // entries of the application list

// Enters (or updates) the application `aid` with its handler and takes
// its root (see Roots above); FALSE when the list is full or the handler
// is none.
BOOL AmAddMainAppToAppList(int aid, AmEventHandler hEH, void* pIconBitmap, int value);
// Whether the application `aid` is in the list as a main application.
BOOL AmIsMainAppValidFromAID(int aid);
// Its main handler; AM_EH_NONE when it is not in the list.
AmEventHandler AmGetMainAppEHFromAID(int aid);
// Records the application's show state; state 1 brings it to the front.
// FALSE for an application not in the list.
BOOL AmSetMainAppShowState(AmEventHandler hEH, int state);
// The sub-application running above the application; AM_EH_NONE when none.
AmEventHandler AmGetSubAppEH(AmEventHandler hEH);
// Closes the application of hEH (a sub-application leaves its parent);
// FALSE when no application has that handler.
BOOL AmCloseAppFromEH(AmEventHandler hEH, int flag);
// Makes the application the current main application; with `show` it is
// brought to the front (focused with `focus`).
BOOL AmSetCurrentMainAppFromEH(AmEventHandler hEH, int show, int focus);
// The same for the application the list holds as `aid` (the idle screen is
// application 1), focused: with bExpose it is brought to the front and
// sent its expose. bAsync asks for the switch to come later; the host's
// manager always switches at once. FALSE when `aid` is not in the list.
BOOL AmSetCurrentMainAppFromAID(int aid, BOOL bAsync, BOOL bExpose);
// The end notifications the manager sends an application (EV_NOTIFY with
// nType the notification): the end key pressed in front of it, held, and
// the flip closed. The application ends itself on them. FALSE for a
// handler that is not valid.
constexpr int AM_NOTIFY_FLIP_CLOSED = 3;
constexpr int AM_NOTIFY_END_KEY_PRESSED = 4;
constexpr int AM_NOTIFY_END_KEY_LONGPRESSED = 5;
BOOL AmSendEndNotify(AmEventHandler hEH, int type);
// The expose kind of a main window brought to the front.
constexpr int AM_EXPOSE_TYPE_MAIN = 1;
// The application's state (1 running, 0 while a sub-application above it
// is being closed); -1 for an application not in the list.
int AmGetAppState(AmEventHandler hEH);
// Whether the end notification now being handled is one the manager sent
// again while it closes a sub-application.
BOOL AmIsEndNotifyResent();
// Removes the mapping of keyCode; TRUE also when it had none.
BOOL AmResetKeyMapping(UINT16 keyCode);

// The launching side of these: what an entry holds, and the states.
struct AmAidEntry {
  int aid;
  AmEventHandler hEH;
  void* pIconBitmap;
  int value;
  int showState;  // the last AmSetMainAppShowState, -1 before
  AmEventHandler hSubApp;
  int appState;
};
// The entry of `aid`; null when it is not in the list.
const AmAidEntry* AmGetAidEntry(int aid);
// Puts hSub above the application of hEH (AM_EH_NONE removes it); FALSE
// for an application not in the list.
BOOL AmSetSubAppEH(AmEventHandler hEH, AmEventHandler hSub);
BOOL AmSetAppState(AmEventHandler hEH, int state);
void AmSetEndNotifyResent(BOOL bResent);
// The current main application (AmSetCurrentMainAppFromEH); AM_EH_NONE.
AmEventHandler AmGetCurrentMainAppEH();

// ---- The manager as an object ----------------------------------------------------------------
// The one instance, for callers that reach the manager through it.
class CAppMgr {
 public:
  static CAppMgr* Instance();
  // Gives the main application of hEH (its main event handler stands for
  // the application) the root window hRoot, registering the application
  // when the manager does not know it yet (AM_CALL_APP_ROOT in the log).
  // FALSE for no handler, a root that is no window, or a full table.
  BOOL SetMainAppRootWindow(AmEventHandler hEH, AmWindow hRoot);
};

// ---- Call log ------------------------------------------------------------------------------
enum AmCall : INT32 {
  AM_CALL_GET_MAIN_APP_EH_FROM_ROOT = 1,
  AM_CALL_SET_APP_MAIN_WINDOW_INFO = 2,
  AM_CALL_GET_APP_EH = 3,
  AM_CALL_IS_LAST_MAIN_ON_APP = 4,
  AM_CALL_REMOVE_MAIN_WINDOW_INFO = 5,
  AM_CALL_REMOVE_APP = 6,
  AM_CALL_IS_TASK_IMAGE_CAPTURE = 7,
  AM_CALL_GET_MAIN_APP_UI_DISP_STATE = 8,
  AM_CALL_SET_MAIN_APP_TASK_BITMAP = 9,
  AM_CALL_ENABLE_SWITCH_KEY = 10,  // hWin carries the flag
  // The application-list calls: hWin carries the application id, the
  // state or the flag the call names.
  AM_CALL_ADD_MAIN_APP_TO_APP_LIST = 11,
  AM_CALL_SET_MAIN_APP_SHOW_STATE = 12,
  AM_CALL_CLOSE_APP_FROM_EH = 13,
  AM_CALL_SET_CURRENT_MAIN_APP_FROM_EH = 14,
  AM_CALL_SEND_END_NOTIFY = 15,  // hWin carries the notification
  AM_CALL_APP_ROOT = 16,         // an application got its root (hWin)
  AM_CALL_BRING_TO_FRONT = 17,   // hWin: the main window exposed, -1 when none
};

struct AmCallRecord {
  AmCall call;
  AmEventHandler hEH;  // AM_EH_NONE when the call names none
  AmWindow hWin;       // -1 when the call names none
  BOOL result;         // the answer (an event handler answer: whether valid)
};

// Records kept (at most AM_CALL_LOG_MAX; later calls are counted, not kept).
size_t AmCallCount();
const AmCallRecord* AmCallAt(size_t i);
void AmClearCalls();
