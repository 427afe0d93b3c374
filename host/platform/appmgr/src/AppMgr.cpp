// The application-manager stand-in (AppMgr.h): a fixed table of
// applications with their roots, main windows and task snapshots, the
// application list, the foreground switch, the key mapping, and the call
// log.
//
// Relies on the system base (types), the event manager (sending) and the
// window core's flat interface (roots, drawing, focus).
#include "appmgr/AppMgr.h"

#include <cstring>

#include "EventMgr.h"
#include "WmWindowCoreCIF.h"

namespace {

// One row of the application table. Rows are keyed by hEH, and the first mainCount handles in
// mains are valid, in the order they were recorded. The last of them is the window BringToFront
// exposes, so that order must survive every change. The row is separate from the application's
// entry in gAid: an application can be in one table and not in the other.
struct AmApp {
  BOOL bUsed;
  AmEventHandler hEH;
  AmWindow hRoot;
  BOOL bUIShown;
  int mainCount;
  AmWindow mains[AM_APP_MAIN_MAX];
  // Owned by the row: it goes through ReleaseBitmap when it is replaced, when the application is
  // removed and on AmReset.
  void* pTaskBitmap;
};

// Rows stay where they are while in use, so free rows can lie between used ones. A free row holds
// hEH 0, which is not AM_EH_NONE, so bUsed has to be checked before hEH is compared.
AmApp gApps[AM_APP_MAX];
BOOL gTaskImageCapture = FALSE;
void (*gpfnRelease)(void*) = nullptr;
AmCallRecord gLog[AM_CALL_LOG_MAX];
// Counts every logged call, also beyond the size of gLog, so it must be checked against
// AM_CALL_LOG_MAX before it is used as an index.
size_t gLogCount = 0;
struct AmKeyMap {
  UINT16 keyCode;
  UINT16 mappedKey;
};
// The first gKeyMapCount entries are in use, one per keyCode, in no particular order.
AmKeyMap gKeyMap[AM_KEY_MAP_MAX];
int gKeyMapCount = 0;
BOOL gSwitchKeyEnabled = TRUE;
constexpr int AM_NOTIFY_SCREENS = 10;
constexpr int AM_NOTIFY_ITEMS = 32;
int gNotifyState[AM_NOTIFY_SCREENS][AM_NOTIFY_ITEMS] = {};
BOOL IsNotifySlot(int screen, int item) {
  return screen >= 0 && screen < AM_NOTIFY_SCREENS && item >= 0 && item < AM_NOTIFY_ITEMS;
}

// Kept packed: entries 0 to gAidCount - 1 are in use. Removing an application moves later entries
// down, so a pointer into this array may then show another application.
AmAidEntry gAid[AM_AID_APP_MAX];
int gAidCount = 0;
BOOL gEndNotifyResent = FALSE;
AmEventHandler gCurrentMain = AM_EH_NONE;

AmAidEntry* FindAid(int aid) {
  for (int i = 0; i < gAidCount; ++i)
    if (gAid[i].aid == aid) return &gAid[i];
  return nullptr;
}

// Several ids can be listed with the same handler. The first such entry is the one found, and so
// the one the calls that take a handler read and change.
AmAidEntry* FindAidByEH(AmEventHandler hEH) {
  if (hEH == AM_EH_NONE) return nullptr;
  for (int i = 0; i < gAidCount; ++i)
    if (gAid[i].hEH == hEH) return &gAid[i];
  return nullptr;
}

AmApp* FindApp(AmEventHandler hEH) {
  if (hEH == AM_EH_NONE) return nullptr;
  for (AmApp& a : gApps)
    if (a.bUsed && a.hEH == hEH) return &a;
  return nullptr;
}

int FindMain(const AmApp& a, AmWindow hWin) {
  for (int i = 0; i < a.mainCount; ++i)
    if (a.mains[i] == hWin) return i;
  return -1;
}

void ReleaseBitmap(void* p) {
  if (p != nullptr && gpfnRelease != nullptr) gpfnRelease(p);
}

// Hands result back so that a caller can log and return in one statement. A call written as the
// result argument runs before the record is stored, so whatever that call logs itself comes
// earlier in the log.
BOOL Log(AmCall call, AmEventHandler hEH, AmWindow hWin, BOOL result) {
  if (gLogCount < AM_CALL_LOG_MAX) gLog[gLogCount] = AmCallRecord{call, hEH, hWin, result};
  ++gLogCount;
  return result;
}

// The screen every application's root is on.
constexpr WmScreen AM_SCREEN = SCREEN_0;

// Packs the list in place. kept never runs ahead of i, so no entry is overwritten before it has
// been read. With handlers 5, 7, 5, 9 and hEH 5, entries 0 and 1 become 7 and 9, entries 2 and 3
// are cleared and the count drops to 2.
void RemoveAidEntriesOf(AmEventHandler hEH) {
  int kept = 0;
  for (int i = 0; i < gAidCount; ++i)
    if (gAid[i].hEH != hEH) gAid[kept++] = gAid[i];
  for (int i = kept; i < gAidCount; ++i) gAid[i] = AmAidEntry{};
  gAidCount = kept;
}

// Gives a newly listed application its root window, or makes the root of
// one listed again the screen's current application root, so that the
// main windows it makes next hang under it.
void TakeRoot(AmEventHandler hEH) {
  // Roots hang beside the screen's first one: without a window system
  // (no current root yet) there is nothing to hang a root beside.
  if (!WmIsWindowValid(WmGetCurrentRootWindow(AM_SCREEN))) return;
  if (AmApp* a = FindApp(hEH)) {
    // When the recorded root is gone, the screen's current root is left as it is and no new one is
    // made.
    if (a->hRoot != -1 && WmIsWindowValid(a->hRoot)) WmSetCurrentRootWindow(a->hRoot);
    return;
  }
  const HWIN hRoot = WmCreateRootWindow(AM_SCREEN);
  if (hRoot == -1) {
    Log(AM_CALL_APP_ROOT, hEH, -1, FALSE);
    return;
  }
  Log(AM_CALL_APP_ROOT, hEH, hRoot, AmRegisterApp(hEH, hRoot));
}

// Brings the application's screen to the front: its root becomes the
// current one, the focus goes back into its last main window and that
// window is sent an expose, which the application answers by drawing and
// showing it.
BOOL BringToFront(AmEventHandler hEH, BOOL bFocus) {
  const AmApp* a = FindApp(hEH);
  // The order of the tests matters: mains[mainCount - 1] may be read only once the row is known to
  // exist and to hold at least one window.
  if (a == nullptr || a->mainCount == 0 || !WmIsWindowValid(a->mains[a->mainCount - 1]))
    return Log(AM_CALL_BRING_TO_FRONT, hEH, -1, FALSE);
  const HWIN hMain = a->mains[a->mainCount - 1];
  // A missing or stale root does not stop the switch: the focus and the expose still go to the
  // main window.
  if (a->hRoot != -1 && WmIsWindowValid(a->hRoot)) WmSetCurrentRootWindow(a->hRoot);
  if (bFocus) {
    // The focus goes back where the screen had it (its list, its edit
    // field): the window core keeps each main window's focused window.
    // The main window itself takes it only when nothing in it had it.
    const HWIN hFocused = WmGetFocusWindowEx(hMain);
    WmSetFocusWindow(WmIsWindowValid(hFocused) ? hFocused : hMain);
  }
  WmEvent e;
  // Clears the whole event, so that fields not assigned below go out as zero and not as stack
  // contents.
  std::memset(&e, 0, sizeof e);
  e.expose.type = EV_EXPOSE;
  e.expose.hDestEventHandler = WmGetEventHandlerByWindow(hMain);
  e.expose.hDestWindow = hMain;
  e.expose.hSrcWindow = -1;
  e.expose.eType = AM_EXPOSE_TYPE_MAIN;
  // The answer is that of the send, which happens before this record is written.
  return Log(AM_CALL_BRING_TO_FRONT, hEH, hMain, WmSendEvent(&e));
}

}  // namespace

// The scan does not stop at a match, so if two applications were given the same root, the one in
// the later row is the answer.
AmEventHandler AmGetMainAppEHFromRoot(AmWindow hRoot) {
  AmEventHandler h = AM_EH_NONE;
  for (const AmApp& a : gApps)
    if (a.bUsed && a.hRoot == hRoot) h = a.hEH;
  Log(AM_CALL_GET_MAIN_APP_EH_FROM_ROOT, h, hRoot, h != AM_EH_NONE);
  return h;
}

BOOL AmSetAppMainWindowInfo(AmEventHandler hEH, AmWindow hWin) {
  AmApp* a = FindApp(hEH);
  BOOL ok = FALSE;
  if (a != nullptr) {
    // A window recorded before is accepted but keeps its place: recording it again does not make
    // it the one brought to the front.
    if (FindMain(*a, hWin) >= 0) {
      ok = TRUE;
    } else if (a->mainCount < AM_APP_MAIN_MAX) {
      a->mains[a->mainCount++] = hWin;
      ok = TRUE;
    }
  }
  return Log(AM_CALL_SET_APP_MAIN_WINDOW_INFO, hEH, hWin, ok);
}

AmEventHandler AmGetAppEH(AmWindow hWin) {
  AmEventHandler h = AM_EH_NONE;
  for (const AmApp& a : gApps)
    if (a.bUsed && FindMain(a, hWin) >= 0) h = a.hEH;
  Log(AM_CALL_GET_APP_EH, h, hWin, h != AM_EH_NONE);
  return h;
}

// To be asked while hWin is still recorded: once AmRemoveMainWindowInfoFromAppList has taken the
// last window out, the count is 0 and the answer is FALSE.
BOOL AmIsLastMainOnApp(AmEventHandler hEH, AmWindow hWin) {
  const AmApp* a = FindApp(hEH);
  const BOOL last = a != nullptr && a->mainCount == 1 && a->mains[0] == hWin;
  return Log(AM_CALL_IS_LAST_MAIN_ON_APP, hEH, hWin, last);
}

BOOL AmRemoveMainWindowInfoFromAppList(AmEventHandler hEH, AmWindow hWin) {
  AmApp* a = FindApp(hEH);
  BOOL ok = FALSE;
  if (a != nullptr) {
    const int i = FindMain(*a, hWin);
    if (i >= 0) {
      // Closes the gap by shifting, not by moving the last window into it, because the last place
      // decides which window comes to the front. From A, B, C, removing B leaves A, C with C still
      // in front; removing C puts B in front.
      for (int k = i; k + 1 < a->mainCount; ++k) a->mains[k] = a->mains[k + 1];
      --a->mainCount;
      ok = TRUE;
    }
  }
  return Log(AM_CALL_REMOVE_MAIN_WINDOW_INFO, hEH, hWin, ok);
}

BOOL AmRemoveAppFromAppList(AmEventHandler hEH) {
  AmApp* a = FindApp(hEH);
  if (a != nullptr) {
    ReleaseBitmap(a->pTaskBitmap);
    *a = AmApp{};
  }
  // The application is gone: it leaves the application list too.
  RemoveAidEntriesOf(hEH);
  if (gCurrentMain == hEH) gCurrentMain = AM_EH_NONE;
  // a still points at the row just cleared, so this only tells whether there was one.
  return Log(AM_CALL_REMOVE_APP, hEH, -1, a != nullptr);
}

BOOL AmIsTaskImageCapture() {
  return Log(AM_CALL_IS_TASK_IMAGE_CAPTURE, AM_EH_NONE, -1, gTaskImageCapture);
}

BOOL AmGetMainAppUIDispState(AmEventHandler hEH) {
  const AmApp* a = FindApp(hEH);
  return Log(AM_CALL_GET_MAIN_APP_UI_DISP_STATE, hEH, -1, a != nullptr && a->bUIShown);
}

BOOL AmSetMainAppTaskBitmap(AmEventHandler hEH, void* pBitmap, int) {
  AmApp* a = FindApp(hEH);
  if (a == nullptr) {
    ReleaseBitmap(pBitmap);
    return Log(AM_CALL_SET_MAIN_APP_TASK_BITMAP, hEH, -1, FALSE);
  }
  // Handing in the bitmap already held must not release it, since the row goes on holding it. A
  // null pBitmap releases the old one and leaves the application without a snapshot.
  if (a->pTaskBitmap != pBitmap) ReleaseBitmap(a->pTaskBitmap);
  a->pTaskBitmap = pBitmap;
  return Log(AM_CALL_SET_MAIN_APP_TASK_BITMAP, hEH, -1, TRUE);
}

// Writes no log record itself; TakeRoot and SetMainAppRootWindow log its answer as
// AM_CALL_APP_ROOT. The row starts with no main windows and its user interface marked as not
// shown.
BOOL AmRegisterApp(AmEventHandler hEH, AmWindow hRoot) {
  if (hEH == AM_EH_NONE || FindApp(hEH) != nullptr) return FALSE;
  for (AmApp& a : gApps) {
    if (!a.bUsed) {
      a = AmApp{};
      a.bUsed = TRUE;
      a.hEH = hEH;
      a.hRoot = hRoot;
      return TRUE;
    }
  }
  return FALSE;
}

void AmSetTaskImageCapture(BOOL bCapture) { gTaskImageCapture = bCapture; }

void AmSetMainAppUIDispState(AmEventHandler hEH, BOOL bShown) {
  if (AmApp* a = FindApp(hEH)) a->bUIShown = bShown;
}

// Applies to snapshots already held as well, as the function is looked up at release time. AmReset
// keeps it.
void AmSetTaskBitmapRelease(void (*pfnRelease)(void*)) { gpfnRelease = pfnRelease; }

void* AmGetMainAppTaskBitmap(AmEventHandler hEH) {
  const AmApp* a = FindApp(hEH);
  return a != nullptr ? a->pTaskBitmap : nullptr;
}

int AmGetAppMainCount(AmEventHandler hEH) {
  const AmApp* a = FindApp(hEH);
  return a != nullptr ? a->mainCount : -1;
}

// ---- Priority notifications by screen -----------------------------------------------------------

namespace {

// A null pfn marks a free slot, which is why registration refuses a null callback.
struct AmNotifySlot {
  AmNotifyCallback pfn;
  void* pParam;
};
AmNotifySlot gNotifySlots[AM_NOTIFY_SCREEN_MAX];

}  // namespace

BOOL AmRegisterNotifyCallbackByScreen(int screen, AmNotifyCallback pfnCallback, void* pParam) {
  if (screen < 0 || screen >= AM_NOTIFY_SCREEN_MAX || pfnCallback == nullptr) return FALSE;
  AmNotifySlot& slot = gNotifySlots[screen];
  if (slot.pfn != nullptr) return FALSE;
  // The slot is filled before the callback runs, so a callback that asks finds its screen
  // registered and can already unregister it. Its return value is not used.
  slot = AmNotifySlot{pfnCallback, pParam};
  pfnCallback(1, pParam);  // granted at once
  return TRUE;
}

BOOL AmUnregisterNotifyCallbackByScreen(int screen) {
  if (screen < 0 || screen >= AM_NOTIFY_SCREEN_MAX || gNotifySlots[screen].pfn == nullptr)
    return FALSE;
  gNotifySlots[screen] = AmNotifySlot{};
  return TRUE;
}

BOOL AmIsNotifyCallbackRegistered(int screen) {
  return screen >= 0 && screen < AM_NOTIFY_SCREEN_MAX && gNotifySlots[screen].pfn != nullptr;
}

BOOL AmSendNotifyCommandByScreen(int screen, int command) {
  if (!AmIsNotifyCallbackRegistered(screen)) return FALSE;
  const AmNotifySlot slot = gNotifySlots[screen];
  // The callback's answer is dropped: TRUE means that it was called, not that it accepted the
  // command.
  slot.pfn(command, slot.pParam);
  return TRUE;
}

// Notification callbacks are dropped without a last command, and root windows are not destroyed.
// Log records and key mappings stay in memory, but the zero counts hide them.
void AmReset() {
  for (AmNotifySlot& slot : gNotifySlots) slot = AmNotifySlot{};
  for (AmAidEntry& e : gAid) e = AmAidEntry{};
  gAidCount = 0;
  gEndNotifyResent = FALSE;
  gCurrentMain = AM_EH_NONE;
  for (AmApp& a : gApps) {
    if (a.bUsed) ReleaseBitmap(a.pTaskBitmap);
    a = AmApp{};
  }
  gTaskImageCapture = FALSE;
  gLogCount = 0;
  gKeyMapCount = 0;
  gSwitchKeyEnabled = TRUE;
  for (auto& row : gNotifyState)
    for (int& v : row) v = 0;
}

BOOL AmEnableSwitchKey(int kind, BOOL bEnable) {
  if (kind != 1) return Log(AM_CALL_ENABLE_SWITCH_KEY, AM_EH_NONE, bEnable, FALSE);
  gSwitchKeyEnabled = bEnable != FALSE ? TRUE : FALSE;
  // The result says that the kind was known, not that the key works: AmEnableSwitchKey(1, FALSE)
  // answers TRUE and logs 0 in hWin.
  return Log(AM_CALL_ENABLE_SWITCH_KEY, AM_EH_NONE, gSwitchKeyEnabled, TRUE);
}

BOOL AmIsSwitchKeyEnabled() { return gSwitchKeyEnabled; }

BOOL AmGetNotifyStateByScreen(int screen, int item, int* pState) {
  // On FALSE, *pState is left untouched.
  if (pState == nullptr || !IsNotifySlot(screen, item)) return FALSE;
  *pState = gNotifyState[screen][item];
  return TRUE;
}

BOOL AmSetNotifyStateByScreen(int screen, int item, int state) {
  if (!IsNotifySlot(screen, item)) return FALSE;
  gNotifyState[screen][item] = state;
  return TRUE;
}

// Follows one step only: with key 1 mapped to 2 and 2 mapped to 3, key 1 gives 2.
UINT16 AmGetMappedKey(UINT16 keyCode) {
  for (int i = 0; i < gKeyMapCount; ++i)
    if (gKeyMap[i].keyCode == keyCode) return gKeyMap[i].mappedKey;
  return keyCode;
}

BOOL AmSetKeyMapping(UINT16 keyCode, UINT16 mappedKey) {
  for (int i = 0; i < gKeyMapCount; ++i) {
    if (gKeyMap[i].keyCode != keyCode) continue;
    // Mapping a key to itself removes its entry by moving the last one into its place. With three
    // mappings, removing entry 0 copies entry 2 there and leaves two. The order may change because
    // each keyCode occurs only once.
    if (mappedKey == keyCode)
      gKeyMap[i] = gKeyMap[--gKeyMapCount];
    else
      gKeyMap[i].mappedKey = mappedKey;
    return TRUE;
  }
  // Nothing to remove counts as success and takes no entry, even with a full table.
  // AmResetKeyMapping relies on this.
  if (mappedKey == keyCode) return TRUE;
  if (gKeyMapCount >= AM_KEY_MAP_MAX) return FALSE;
  gKeyMap[gKeyMapCount++] = AmKeyMap{keyCode, mappedKey};
  return TRUE;
}

size_t AmCallCount() { return gLogCount; }
const AmCallRecord* AmCallAt(size_t i) {
  // Both bounds are needed because the count can pass the array: after 300 calls, index 255 gives
  // a record and 256 gives null.
  return i < gLogCount && i < (size_t)AM_CALL_LOG_MAX ? &gLog[i] : nullptr;
}
void AmClearCalls() { gLogCount = 0; }

// ---- Applications by application id ---------------------------------------------------------

BOOL AmAddMainAppToAppList(int aid, AmEventHandler hEH, void* pIconBitmap, int value) {
  AmAidEntry* e = FindAid(aid);
  BOOL ok = FALSE;
  if (hEH != AM_EH_NONE) {
    // Only a new id needs a free entry, so an application already listed can be updated when the
    // list is full. The update rewrites the whole entry, putting the show state back to -1, the
    // sub-application to none and the state to 1.
    if (e == nullptr && gAidCount < AM_AID_APP_MAX) e = &gAid[gAidCount++];
    if (e != nullptr) {
      *e = AmAidEntry{aid, hEH, pIconBitmap, value, -1, AM_EH_NONE, 1};
      ok = TRUE;
    }
  }
  Log(AM_CALL_ADD_MAIN_APP_TO_APP_LIST, hEH, aid, ok);
  // Comes after the log call, so any AM_CALL_APP_ROOT record follows the one for the list. The
  // answer stays TRUE even if no root could be taken.
  if (ok) TakeRoot(hEH);
  return ok;
}

BOOL AmIsMainAppValidFromAID(int aid) { return FindAid(aid) != nullptr; }

AmEventHandler AmGetMainAppEHFromAID(int aid) {
  const AmAidEntry* e = FindAid(aid);
  return e != nullptr ? e->hEH : AM_EH_NONE;
}

BOOL AmSetMainAppShowState(AmEventHandler hEH, int state) {
  AmAidEntry* e = FindAidByEH(hEH);
  if (e != nullptr) e->showState = state;
  Log(AM_CALL_SET_MAIN_APP_SHOW_STATE, hEH, state, e != nullptr);
  // The outcome of the switch is only in the log: the caller gets TRUE for a listed application
  // even when it has no main window to expose.
  if (e != nullptr && state == 1) BringToFront(hEH, TRUE);
  return e != nullptr;
}

AmEventHandler AmGetSubAppEH(AmEventHandler hEH) {
  const AmAidEntry* e = FindAidByEH(hEH);
  return e != nullptr ? e->hSubApp : AM_EH_NONE;
}

// Only unlinks hEH from the entries that name it as their sub-application. Its own entry, row and
// windows stay until AmRemoveAppFromAppList. The test for AM_EH_NONE is needed because entries
// without a sub-application hold that value and would all match.
BOOL AmCloseAppFromEH(AmEventHandler hEH, int flag) {
  BOOL ok = FALSE;
  for (int i = 0; i < gAidCount; ++i)
    if (gAid[i].hSubApp == hEH && hEH != AM_EH_NONE) {
      gAid[i].hSubApp = AM_EH_NONE;
      ok = TRUE;
    }
  if (FindAidByEH(hEH) != nullptr) ok = TRUE;
  return Log(AM_CALL_CLOSE_APP_FROM_EH, hEH, flag, ok);
}

BOOL AmSetCurrentMainAppFromEH(AmEventHandler hEH, int show, int focus) {
  const BOOL ok = FindAidByEH(hEH) != nullptr;
  // Set before the expose is sent, so code running during the send already reads the new
  // application from AmGetCurrentMainAppEH.
  if (ok) gCurrentMain = hEH;
  Log(AM_CALL_SET_CURRENT_MAIN_APP_FROM_EH, hEH, show, ok);
  if (ok && show != 0) BringToFront(hEH, focus != 0);
  return ok;
}

BOOL AmSetCurrentMainAppFromAID(int aid, BOOL /*bAsync*/, BOOL bExpose) {
  const AmEventHandler hEH = AmGetMainAppEHFromAID(aid);
  // An unlisted id ends here, without a log record.
  if (hEH == AM_EH_NONE) return FALSE;
  return AmSetCurrentMainAppFromEH(hEH, bExpose, TRUE);
}

// The object has no data of its own: it works on the same tables as the flat functions. It is
// created on the first call.
CAppMgr* CAppMgr::Instance() {
  static CAppMgr instance;
  return &instance;
}

BOOL CAppMgr::SetMainAppRootWindow(AmEventHandler hEH, AmWindow hRoot) {
  if (hEH == AM_EH_NONE || !WmIsWindowValid(hRoot)) return Log(AM_CALL_APP_ROOT, hEH, hRoot, FALSE);
  if (AmApp* a = FindApp(hEH)) {
    // Replaces the root only: the recorded main windows and the snapshot stay, and the screen's
    // current root does not change.
    a->hRoot = hRoot;
    return Log(AM_CALL_APP_ROOT, hEH, hRoot, TRUE);
  }
  return Log(AM_CALL_APP_ROOT, hEH, hRoot, AmRegisterApp(hEH, hRoot));
}

BOOL AmSendEndNotify(AmEventHandler hEH, int type) {
  if (hEH == AM_EH_NONE || !WmIsEventHandlerValid(hEH))
    return Log(AM_CALL_SEND_END_NOTIFY, hEH, type, FALSE);
  WmEvent e;
  std::memset(&e, 0, sizeof e);
  e.notify.type = EV_NOTIFY;
  e.notify.hDestEventHandler = hEH;
  // With no destination window, the event is addressed by its handler alone.
  e.notify.hDestWindow = -1;
  e.notify.hSrcWindow = -1;
  e.notify.nType = (UINT16)type;
  return Log(AM_CALL_SEND_END_NOTIFY, hEH, type, WmSendEvent(&e));
}

int AmGetAppState(AmEventHandler hEH) {
  const AmAidEntry* e = FindAidByEH(hEH);
  return e != nullptr ? e->appState : -1;
}

BOOL AmIsEndNotifyResent() { return gEndNotifyResent; }

BOOL AmResetKeyMapping(UINT16 keyCode) { return AmSetKeyMapping(keyCode, keyCode); }

// The pointer leads into the live list, so it should not be kept across calls that add or remove
// applications.
const AmAidEntry* AmGetAidEntry(int aid) { return FindAid(aid); }

BOOL AmSetSubAppEH(AmEventHandler hEH, AmEventHandler hSub) {
  AmAidEntry* e = FindAidByEH(hEH);
  if (e == nullptr) return FALSE;
  // hSub is stored without being looked up, so it need not be in the list itself.
  e->hSubApp = hSub;
  return TRUE;
}

BOOL AmSetAppState(AmEventHandler hEH, int state) {
  AmAidEntry* e = FindAidByEH(hEH);
  if (e == nullptr) return FALSE;
  e->appState = state;
  return TRUE;
}

// Stays as set until the next call or AmReset; AmSendEndNotify does not touch it, so whoever sends
// a notification again has to set it before and clear it afterwards.
void AmSetEndNotifyResent(BOOL bResent) { gEndNotifyResent = bResent; }

AmEventHandler AmGetCurrentMainAppEH() { return gCurrentMain; }
