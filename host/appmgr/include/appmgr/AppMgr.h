// Application manager as the main windows call it: the application (its
// main event handler) that owns a root window, the list of main windows
// of each application, whether the task list wants a snapshot of a screen
// being hidden, the snapshot itself, and the applications' key mapping
// (which key a key acts as).
//
// This host layer stands in for the demand-paged application manager until
// the application subsystem is built. It keeps a small fixed table of
// applications (event handler, root window, main windows) that the
// launching side fills with AmRegisterApp, answers the main windows' calls
// from it, and appends every call to a bounded log that tests read and
// clear. A full table is a FALSE answer, never an overflow.
//
// Relies on the system base (types).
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
// Forgets the application (and its task snapshot); FALSE when unknown.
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
