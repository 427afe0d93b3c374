// CWmWindowManager: the single object that knows every window of the
// handset. It owns the window table (handle -> CWmWindow), the creation-
// order and show-order trees, the root windows of each screen with their
// prior roots, the per-screen focus and touch state, the creation and
// destruction histories and the global switches; every window operation
// and every window event of the event loop goes through it.
//
// The manager is a plain static object (GetInstance): building it touches
// nothing, and it is never torn down at process exit. InitWindowManager,
// called once when the window core starts, sets up its tables; everything
// it allocates comes from the platform heap.
//
// Destroying a window from inside one of its own listeners (or anywhere
// inside a dispatch) is safe: the destroy sequence runs at once, but the
// window object, and any reference-counted listener that lost its last
// list, is freed only when the outermost dispatch of the task returns, and
// the handle is not given out again before that. Dispatches are the
// listener calls of the manager and the window procedures of the event
// loop (WmDispatchScope).
//
// Relies on the window object and its parts, the listener classes, the
// event manager (handlers, current handler, event ids), the OS layer
// (tasks, caller-module stack), the system base (reports, last error, debug
// print, board configuration) and the graphics core (window lock, release
// of the graphics), plus the device answers of WmDevicePort.h.
#pragma once

#include <list>
#include <map>

#include "MemMgr.h"
#include "WmList.h"
#include "WmWindow.h"

namespace VEZU {

// Touch-area tables of a screen (kept here, used by the touch areas).
constexpr int WM_TOUCH_TABLE_MAX = 20;
constexpr int WM_TOUCH_AREA_MAX = 10;
struct _RC_AREA_ {
  INT32 id;  // 0 = free
  WmRect rc;
};
struct __RC_TABLE__ {
  INT32 bUsed;
  INT32 nbRc;
  HWIN hWin;
  _RC_AREA_ RcList[WM_TOUCH_AREA_MAX];
};
struct WmTouchBlock_t {
  __RC_TABLE__ table[WM_TOUCH_TABLE_MAX];
  INT32 nbUsed;
  INT32 iCurTable;
  INT32 iOldTable;
};

struct WmWindowTypeInfo;  // window-type records of the widget layer, opaque here

// Per-screen window state.
struct WmWindowTreeInfo {
  WmWindowTypeInfo* winTypeTbl[WM_WINDOW_TYPE_MAX];
  HWIN hRoot;         // current application root
  HWIN hWinFocus;     // focused window
  HWIN hWinOldFocus;  // previously focused window
  HWIN hPopupRoot;    // prior root, -1 when none
  BOOL bPriorPopupExpose;
  HWIN hWinPressed;  // window that got the last key press
  BOOL bFocusFlag;   // the focus moved since the last key press or touch
  WmTouchBlock_t touchBlock;
  INT32 DefaultFgOpacity;  // raw 0..255, for new main windows
  INT32 DefaultBgOpacity;
  void* pDefaultStyleSet;
};

// Creation and destruction record of a handle.
struct WmHistroyInfo {
  UINT16 seqNum;  // event being processed at that moment
  HEventHandler hEH;
  char szEHName[WM_HISTORY_EH_NAME_MAX];
  char szWindowType[WM_HISTORY_TYPE_NAME_MAX];
  const char* szFileName;  // caller of the destroy request
  INT32 nLine;
};

struct WmFocusHistoryInfo {
  UINT16 seqNum;
  HEventHandler hEHCurrent;
  char szEHNameCurrent[WM_HISTORY_EH_NAME_MAX];
  HWIN hWinOldFocus;
  HWIN hWinNewFocus;
  HEventHandler hEH;
  char szEHName[WM_HISTORY_EH_NAME_MAX];
  char szWindowType[WM_HISTORY_TYPE_NAME_MAX];
};

typedef std::map<INT32, CWmWindow*, std::less<INT32>,
                 MemStlAllocator<std::pair<const INT32, CWmWindow*>>>
    TWindowMap;
typedef std::map<INT32, WmHistroyInfo, std::less<INT32>,
                 MemStlAllocator<std::pair<const INT32, WmHistroyInfo>>>
    THistoryMap;
typedef std::list<INT32, MemStlAllocator<INT32>> THandleList;

// What the destroy sequence asks of the graphics interface (overlay
// windows and graphics contexts, WindowCoreCIF): installed by that
// interface the first time it gives a window graphics; NULL (or a NULL
// slot) while no window has any.
struct WmWindowGraphicsHooks {
  // Takes the window's surfaces out of the overlay list (saved values).
  BOOL(*stopOverlayEx)
  (WmInternalStyle style, WmOverlayState state, HGC hMainFrmGC, HGC hOverlayGC);
  // Releases the window's overlay GC (saved values).
  BOOL(*disableOverlayEx)
  (WmInternalStyle style, WmOverlayState state, HGC hMainFrmGC, HGC hOverlayGC);
  // Logs and deletes every GC still owned by the handle; FALSE when one was found.
  BOOL (*checkGC)(HWIN hWin, const char* ehName, const char* typeName, const char* winName);
  // A window GC for a draw or a background clear; -1 when none can be made.
  HGC (*createWindowGC)(HWIN hWin, const char* file, int line);
  // Deletes a GC (an overlay GC only with bOverlay).
  BOOL (*deleteGC)(HGC hGC, BOOL bOverlay, const char* file, int line);
  // Shows a rectangle of a main frame or overlay GC on the display.
  BOOL (*showMainFrmbufGC)(HGC hGC, INT32 x, INT32 y, INT32 w, INT32 h);
  // Overlay services of a window: start, stop, disable, refresh.
  BOOL (*startOverlay)(HWIN hWin);
  BOOL (*stopOverlay)(HWIN hWin);
  BOOL (*disableOverlay)(HWIN hWin);
  BOOL (*refreshOverlayMainWindow)(HWIN hWin);
  // The screen has a standard overlay (a first-level main window's surface).
  BOOL (*isStandardExisting)(WmScreen screen);
  // An overlay GC of the window's rectangle and depth; -1 when none can be made.
  HGC (*createOverlayGC)(HWIN hWin, const char* file, int line);
  // A frame buffer of the window's own (its main frame GC and graphic buffer).
  BOOL (*allocFrmbuf)(HWIN hWin, INT32 bitsPerPixel);
};

class CWmWindowManager {
 public:
  MEM_DECLARE_OPERATORS()
  // The singleton; building it touches no platform service.
  static CWmWindowManager* GetInstance();
  // Every member set to its initial value, the tables cleared.
  CWmWindowManager();
  // Releases the graphics core and empties the lists and maps.
  ~CWmWindowManager();

  // Sets up the tables and both trees' dummy root; TRUE. Runs once per boot:
  // tables, windows and histories of an earlier boot (whose platform heap
  // is gone) are forgotten without being touched.
  BOOL InitWindowManager();
  BOOL IsTouchScreen() const { return m_ScreenMode == SCREEN_TYPE_TOUCH; }
  // The handset's input kind: touch screen (the default) or keys only.
  void SetScreenMode(ENUM_SCREENType mode) { m_ScreenMode = mode; }

  // ---- Handles and lookup (WmManager.cpp) ----
  CWmWindow* GetWindow(HWIN hWin) const;
  BOOL IsWindowValid(HWIN hWin) const;
  BOOL IsWindowValid(const CWmWindow* pWin) const;
  // As IsWindowValid, with a log line on failure naming what is wrong.
  BOOL VerifyWindowInstance(HWIN hWin);
  // Next free handle after the last one given, wrapping 999 -> 1; -1 when
  // the table is full (the window lock taken for the creation is released).
  HWIN GetNewWindowHandle();
  HWIN GetLastCreatedWindowHandle() const { return m_hLastCreatedWindowHandle; }
  void SetLastCreatedWindowHandle(HWIN h) { m_hLastCreatedWindowHandle = h; }
  INT32 GetTotalHandleCount() const { return m_iHandleCnt; }
  void SetTotalHandleCount(INT32 n) { m_iHandleCnt = n; }
  HEventHandler GetEventHandlerByWindowHandle(HWIN hWin);
  WmState* GetCurrentState() const;

  // ---- Registration and tree edits (WmTree.cpp) ----
  BOOL RegisterWindow(CWmWindow* pWin, HWIN hParent, BOOL bInit);
  BOOL AttachChildWindowToParent(ENUM_WindowTree kind, HWIN hChild, HWIN hParent);
  BOOL AttachChildToParentOfAllTree(HWIN hChild, HWIN hParent);
  BOOL DetachWindowFrom(ENUM_WindowTree kind, HWIN hWin);
  BOOL DetachWindowFromTree(HWIN hWin);
  BOOL MoveWindowToTop(HWIN hWin, ENUM_WindowTree kind);
  BOOL MoveWindowToBottom(HWIN hWin, ENUM_WindowTree kind);
  // Re-sorts a window among its show-order siblings after a priority rise.
  HWIN SetWindowShowOrder(HWIN hParent, HWIN hWin);
  BOOL MoveWindowToAnotherParent(HWIN hWin, HWIN hDest);
  // Sends the resize down the window's subtree; TRUE.
  BOOL ResizeWindow(HWIN hWin);

  // ---- Tree lookups; any kind other than 2 is the creation-order tree ----
  CWmListTreeNode* GetWindowIterator(INT32 kind, HWIN hWin);
  HWIN GetFirstChildHandle(INT32 kind, HWIN hWin);
  HWIN GetLastChildHandle(INT32 kind, HWIN hWin);
  HWIN GetParentWindowHandle(INT32 kind, HWIN hWin);
  HWIN GetPrevWindowHandle(INT32 kind, HWIN hWin);
  HWIN GetNextWindowHandle(INT32 kind, HWIN hWin);
  HWIN GetFirstShowOrderChildHandle(HWIN hWin);
  HWIN GetRootWindowHandle(HWIN hWin);
  BOOL IsRootWindow(HWIN hWin);
  HWIN GetMainWindowHandle(HWIN hWin);
  HWIN GetCurrentShowWindow(HWIN hWin);
  // Tree node of a handle without any check or log (0 is the dummy root).
  CWmListTreeNode* NodeOf(INT32 kind, HWIN hWin) const;

  // ---- Root windows (WmRoot.cpp) ----
  HWIN CreateRootWindow(WmScreen screen);
  HWIN CreatePriorRootWindow(WmScreen screen);
  HWIN GetPriorRootWindow(WmScreen screen);
  HWIN GetCurrentRootWindow(WmScreen screen);
  HWIN GetCurrentAppRootWindow(WmScreen screen);
  BOOL SetCurrentRootWindow(HWIN hWin);
  BOOL DestroyRootWindow(HWIN hWin);
  HWIN GetPrevRootHandleInSameScreen(HWIN hWin);
  HWIN GetIdleMainWindowHandle();
  HWIN GetIdleRoot() const { return m_hIdleRoot; }
  BOOL GetScreenMetrics(tagSCREENMETRICS& metrics, WmScreen screen);

  void SetGraphicsHooks(const WmWindowGraphicsHooks* p) { m_pGraphicsHooks = p; }
  const WmWindowGraphicsHooks* GetGraphicsHooks() const { return m_pGraphicsHooks; }

  // ---- Z-order and clipping queries (WmVisibility.cpp) ----
  // The first show-order child of the root that is shown, not a popup, not
  // being destroyed, and a plain main window unless bIncludePriorPopupMain;
  // -1 when there is none (or the root is not a root window).
  HWIN GetTopVisibleMainWindow(HWIN hRoot, BOOL bIncludePriorPopupMain);
  // The same from the screen's current root down through the lower roots
  // of the screen, until one has such a window.
  HWIN GetTopVisibleMainWindow(WmScreen screen, BOOL bIncludePriorPopupMain);
  // Clips *pRect (screen coordinates) to the client areas of the window's
  // ancestors below its root; FALSE (and a zeroed rectangle) when nothing
  // is left or an ancestor or the main window is hidden. bCheckZOrder is
  // not consulted.
  BOOL IsVisibleClipRect(HWIN hWin, tagWMRECT* pRect, BOOL bCheckZOrder);

  // ---- Focus, z-order and visibility (WmFocus.cpp, WmVisibility.cpp) ----
  BOOL _SetFocusWindow(HWIN hWin, const char* file, int line);
  BOOL ChangeFocus(HWIN hFocus, HWIN hOldFocus);
  HWIN GetNextFocusWindowHandle(HWIN hWin);
  BOOL ChangeFocusUI(HWIN hDest, ENUM_FocusUIChange cause, WmEvent* pEvent);
  BOOL IsTopMostWindow(HWIN hWin);
  BOOL IsTopMostVisibleWindow(HWIN hWin);
  BOOL IsPriorMain(HWIN hWinMain);
  BOOL IsVisibleWindow(HWIN hWin);
  BOOL IsVisibleWindow2(HWIN hWin);
  BOOL IsVisibleByZOrder(HWIN hWin);
  // The focus list, most recently focused first (diagnostics, tests).
  const THandleList& GetFocusList() const { return m_listFocusWindow; }

  // ---- Touch dispatch (WmTouch.cpp) ----
  BOOL CallTouchEventHandler(WmEvent* pEvent, WmScreen screen);
  HWIN GetTopmostTouchedWindow(UINT16 x, UINT16 y, WmScreen screen);
  HWIN GetTopmostTouchedWindowByInSide(HWIN hWin, UINT16 x, UINT16 y, tagWMRECT clip);
  BOOL IsWindowRectInSide(HWIN hWin, UINT16 x, UINT16 y, tagWMRECT clip);
  BOOL CheckTouchEnabled(HWIN hWin);
  BOOL CancelTouchEvent();
  BOOL SendDropEnd();
  BOOL CallTouchDropEvent(HWIN hWinTouched, int x, int y);
  BOOL SetTouchEventIgnore(BOOL bIgnore);
  BOOL ChangeTouchWindow(HWIN hWin);
  HWIN GetTouchedWindow() const { return m_hWinTouched; }
  HWIN GetDragWindow() const { return m_hWinDrag; }
  BOOL GetTouchAllowed() const { return m_bTouchAllowed; }

  // ---- Show, draw, hide, expose, invalidate (WmShow.cpp) ----
  BOOL ShowWindow(HWIN hWin);
  BOOL ShowWindowRectArea(HWIN hWin, tagWMRECT rect);
  BOOL ShowScreenRectArea(CWmWindow* pWin);
  BOOL PreProcessShow(CWmWindow* pWin);
  BOOL InvokeShowOfAllChildren(HWIN hWin);
  BOOL CanIShow(CWmWindow* pWin);
  BOOL SetShowCompleteAll(HWIN hWin, BOOL bComplete);
  BOOL RestoreFrameBuffer(WmScreen screen);
  BOOL _DrawWindow(HWIN hWin, BOOL bDrawChild, const char* file, int line);
  BOOL CallDrawWindowNoChangeZOrder(HWIN hWin, BOOL bDrawChild, BOOL bChangeZOrder);
  BOOL InvalidateWindow(HWIN hWin);
  BOOL ClearParentBackground(HWIN hWin);
  BOOL _HideWindow(HWIN hWin, const char* file, int line);
  BOOL SetShowState(HWIN hWin, WmShowState state);
  BOOL CallHideEventByChangingState(HEventHandler hEH, HWIN hDest, HWIN hSrc);
  BOOL CallExposeEventByChangingState(HEventHandler hEH, HWIN hDest, HWIN hSrc);
  BOOL CheckGC(HWIN hWin);
  BOOL GetWindowHandleWithGC(int hGC, HWIN* pHWin);

  // ---- Attributes, notifications and overlay control (WmAttributes.cpp) ----
  BOOL SetWindowRect(HWIN hWin, tagWMRECT* pRect);
  BOOL CallWindowResizeHandler(HWIN hWin);
  BOOL EnableWindow(HWIN hWin, BOOL bEnable);
  BOOL SetWindowBorder(HWIN hWin, int border);
  BOOL SetWindowStyle(HWIN hWin, int style);
  BOOL SetWindowBgColor(HWIN hWin, COLOR color);
  BOOL SetWindowFgColor(HWIN hWin, COLOR color);
  BOOL SetWindowFont(HWIN hWin, HFNT hFont);
  BOOL SetWindowFgOpacityLevel(HWIN hWin, int level, BOOL bConvert);
  BOOL SetWindowBgOpacityLevel(HWIN hWin, int level, BOOL bConvert);
  BOOL SetWindowTransparentMode(HWIN hWin, BOOL bUsed);
  BOOL SetWindowLocalStyleSet(HWIN hWin, void* styleSet);
  BOOL NotifyWindowEx(HWIN hDest, HWIN hSrc, UINT16 nType, UINT16 nSubType, ULONG param1,
                      ULONG param2, void* pParam3, BOOL bAsync);
  BOOL NotifyWindow(HWIN hDest, HWIN hSrc, UINT16 nType, ULONG param1, ULONG param2, void* pParam3);
  BOOL NotifyWindowAsync(HWIN hDest, HWIN hSrc, UINT16 nType, UINT16 nSubType, ULONG param1);
  BOOL ControlOverlayWindow(HWIN hWin, WmEvent* pEvent, WmEventType eventType);
  BOOL ControlOverlayWindowRecursive(HWIN hWin, WmEvent* pEvent, WmEventType eventType);

  // ---- Rotation, TV-out and touch areas (WmRotation.cpp) ----
  BOOL SetHorizontalScreen(HWIN hWin, WmScreen screen, BOOL bDraw);
  BOOL SetVerticalScreen(HWIN hWin, WmScreen screen, BOOL bDraw);
  BOOL SetHorizontalReverseScreen(HWIN hWin, WmScreen screen, BOOL bDraw);
  BOOL SetVerticalUpsideDownScreen(HWIN hWin, WmScreen screen, BOOL bDraw);
  BOOL SetHorizontalMainWindow(HWIN hWin, WmScreen screen);
  BOOL SetVerticalMainWindow(HWIN hWin, WmScreen screen);
  BOOL SetHorizontalScreenForHorizontalApp();
  BOOL SetVerticalScreenForHorizontalApp();
  BOOL RotateSingleWindow(HWIN hWin, WmScreen screen, BOOL bDraw);
  BOOL RotateWindow(HWIN hWin);
  BOOL GetWindowOrientation(HWIN hWin, ENUM_WindowOrientation* pOrientation);
  BOOL GetChangeDrawOrder() const { return m_bChangeDrawOrder; }
  BOOL SetTvOutSystemType(WmScreen screen);
  WmScreen GetTvOutSystemType() const { return m_tvoutSystem; }
  BOOL RefreshTvOutDisplay(WmScreen screen);
  BOOL RefreshTvOutDisplayByWindow(HWIN hWin);
  BOOL StopTvOutDisplay(WmScreen screen, WmTvOutDisplayType type);
  BOOL StartTvOutDisplay(WmScreen screen, WmTvOutDisplayType type);
  BOOL AddTouchArea(HWIN hWin, int id, tagWMRECT rect);
  BOOL RemoveTouchArea(HWIN hWin, int id);
  BOOL SetCurrentTouchArea(HWIN hWin);
  HWIN GetTouchAreaWindow(WmScreen screen);
  BOOL CheckTouchArea(WmScreen screen, int x, int y);
  int GetTouchBlockTable(WmScreen screen, HWIN hWin);
  int GetTouchBlockList(WmScreen screen, int table, int id);
  static BOOL IsPtInRect(tagWMRECT* pRect, UINT16 x, UINT16 y);
  BOOL InitTouchArea();

  // ---- Diagnostics (WmDiagnostics.cpp) ----
  void PrintCreatedWindowTree(HWIN hWin, BOOL bAll);
  void PrintShowOrderWindowTree(HWIN hWin, BOOL bAll);
  void PrintTree(ENUM_WindowTree kind, HWIN hWin, BOOL bAll);
  void PrintWindowTree(CWmListTreeNode* pNode, int depth, BOOL bAll);
  void PrintFocusWindowTree();
  void PrintWindowInfo(ULONG code, HWIN hWin);
  void PrintAllWindowInfo(ULONG code);
  void PrintWindowFocusChangeInfo(ULONG code);
  void PrintWindowDebugInfo(ULONG code);
  int GetFocusChangeInfoIndex(int itemPos);
  static const char* GetEventTypeName(WmEventType type);
  const WmFocusHistoryInfo* GetFocusHistory(int slot) const {
    return slot >= 0 && slot < WM_FOCUS_HISTORY_MAX ? &m_focusHistoryInfo[slot] : nullptr;
  }

  // ---- Per-screen and global switches ----
  WmWindowTreeInfo* GetTreeInfo(WmScreen screen);
  BOOL GetPriorPopupExposeFlag(WmScreen s);
  void SetPriorPopupExposeFlag(WmScreen s, BOOL b);
  void* GetDefaultLocalStyleSet(WmScreen s);
  void SetDefaultLocalStyleSet(WmScreen s, void* p);
  INT32 GetDefaultFgOpacityLevel(WmScreen s);
  void SetDefaultFgOpacityLevel(WmScreen s, INT32 v);
  INT32 GetDefaultBgOpacityLevel(WmScreen s);
  void SetDefaultBgOpacityLevel(WmScreen s, INT32 v);
  BOOL GetBlockRotateEvent() const { return m_bBlockRotateEvent; }
  void SetBlockRotateEvent(BOOL b) { m_bBlockRotateEvent = b; }
  BOOL GetBlockExpose() const { return m_bBlockExpose; }
  void SetBlockExpose(BOOL b) { m_bBlockExpose = b; }
  BOOL GetBlockAllExpose() const { return m_bBlockAllExpose; }
  void SetBlockAllExpose(BOOL b) { m_bBlockAllExpose = b; }
  void SetBlockDispatchExpose(BOOL b) { m_bBlockDispatchExpose = b; }
  void SetFocusChangeFlag(BOOL b) { m_winTreeTbl[SCREEN_0].bFocusFlag = b; }
  BOOL GetUseTransparentBgForGC() const { return m_bUseTransparentBgForGC; }
  void SetUseTransparentBgForGC(BOOL b) { m_bUseTransparentBgForGC = b; }
  HWIN GetLastShownMainWindow() const { return m_hWinMainLastShown; }
  BOOL GetTouched() const { return m_bTouched; }
  BOOL GetEndLongPressedEvent() const { return m_bEndLongPressedEvent; }
  BOOL GetEndLongPressedEventState() const { return m_bEndLongPressedEvent; }
  BOOL IsFocusUIState() const { return m_bFocusUI; }
  BOOL GetFlipOnOff() const { return m_bFlipOnOff; }
  void SetSendExposeEvent(HWIN hWin, BOOL bSend);
  HWIN GetSendExposeEvent() const { return m_hWinNotSendExpose; }
  void UnregisterMainWindow(void (*pfnUnregisterCallback)(HWIN));

  // ---- Histories ----
  void SetWindowHistory(HWIN& hWin, HEventHandler& hEH, const char* typeName);
  const WmHistroyInfo* GetCreateHistory(HWIN hWin) const;
  const WmHistroyInfo* GetDestroyHistory(HWIN hWin) const;

  // ---- Geometry walks ----
  BOOL SetCalculatedAbsRect(HWIN hWin);
  BOOL GetCalculatedRectWithParentAbsRect(HWIN hWin, tagWMRECT& rect);

  // ---- Listener calls in the owner's context (WmManagerListener.cpp) ----
  BOOL CallListenerInternally(const HWIN& hWin, WmEventType type, const WmEvent& event);
  BOOL CallLastListener(const WmEvent& event);
  BOOL CallListenerInternallyRecursive(HWIN hWin, WmEventType type, WmEvent& event);
  WmEventType ConvertEventToCallback(UINT16 eventType) {
    return _WmConvertEventToCallback(eventType);
  }
  ENUM_ListenerType GetListenerType(WmEventType type) { return _WmGetListenerTypeOfEvent(type); }
  ENUM_ListenerType GetListenerType(UINT16 eventType) {
    return _WmGetListenerTypeOfEvent(_WmConvertEventToCallback(eventType));
  }

  // ---- Event procedures and key delivery (WmDispatch.cpp) ----
  BOOL EventWatchdog(WmEvent* pEvent, BOOL* pbFiltered, BOOL* pbResult);
  BOOL DispatchEventProc(WmEvent* pEvent, BOOL* pbFiltered, BOOL* pbResult);
  BOOL DispatchExposeEventProc(WmEvent* pEvent, BOOL* pbFiltered, BOOL* pbResult);
  BOOL CheckEventDelivery(WmEvent* pEvent, BOOL* pbFiltered, BOOL* pbResult);
  BOOL CallKeyEventHandler(HWIN hWinFocused, WmEvent* pEvent, BOOL* pbResult, WmScreen screen);
  BOOL RegisterKeyEventCallback(WmHandleEvent callback);
  BOOL GetKeyEventCallback(WmHandleEvent* pCallback);
  BOOL CallKeypadLockKeyEventFunc(WmEvent* pEvent);
  // The remembered focus of the top main window of the screen's current root.
  HWIN GetFocusWindow(WmScreen screen);
  static BOOL IsNumberKeyIncluded(const UINT16& keyCode);
  static BOOL IsFourSideKeyIncluded(const UINT16& keyCode);
  static BOOL IsSixSideKeyIncluded(const UINT16& keyCode);

  // ---- Destroy (WmDestroy.cpp) ----
  BOOL _DestroyWindow(HWIN hWin, BOOL bWinset, BOOL bInternal, const char* file, int line);
  BOOL DestroyWindowInSide(HWIN hWin, BOOL bWinset, BOOL bInternal);
  BOOL DelWindowFromMap(HWIN hWin);

  // ---- Dispatch depth and deferred deletion ----
  // Enter/leave one dispatch level of the calling task; leaving the
  // outermost level frees what was queued meanwhile.
  void EnterDispatch();
  void LeaveDispatch();
  // Deletes the object now, or when the calling task's outermost dispatch
  // returns if one runs. A window's handle stays reserved until then.
  void DeleteDeferred(CWmObject* pObj, HWIN hReserved);
  // Objects waiting for the end of a dispatch (all tasks).
  int GetDeferredCount() const;

 private:
  friend class CWmDFS;
  // Builds the manager in storage of static duration, which is zero before
  // any constructor runs: every member but the tables is set, the tables
  // are left as they are (all zero).
  struct ZeroedStaticStorage {};
  explicit CWmWindowManager(ZeroedStaticStorage);
  // The valid window hWin as the target of a window-listener event (resize,
  // rotate): NULL, with a trace naming `who`, when it is being destroyed or
  // has no window listener.
  CWmWindow* WindowForListenerEvent(HWIN hWin, const char* who);
  CWmList& TreeList(INT32 kind) {
    return kind == WINDOWTREE_SHOW_ORDER ? m_normalListShowOrderWindow : m_normalListRootWindow;
  }
  CWmListTreeNode** TreeIndex(INT32 kind) {
    return kind == WINDOWTREE_SHOW_ORDER ? m_arrShowOrderTreeIndex : m_arrTreeIndex;
  }
  void InsertDummyRoot(HWIN hWin);
  void ReleaseTrees();
  // Drops every table of an earlier boot without touching its memory.
  void ForgetTables();
  // Frees the node of a window and every node below it in one tree.
  void FreeSubtreeNodes(INT32 kind, CWmListTreeNode* pNode);
  void MoveRootToHead(HWIN hRoot);
  void FlushDeferred(int task);
  int DispatchSlot() const;
  // Focus-change ring: one record per focus change, newest at front - 1.
  void AddFocusHistory(HWIN hOld, HWIN hNew);
  // The event watchdog found no focus for too long: focus the top main
  // window of screen 0 again.
  void RecoverFocus(UINT32 startTick, UINT32 now);
  // Touch and area helpers.
  BOOL SendTouchNotice(HWIN hWin, UINT16 type, HEventHandler owner);
  BOOL TurnScreen(HWIN hWin, WmScreen screen, BOOL bDraw, BOOL bHorizontal, int lcdCall, int code);
  BOOL SetOpacityTree(HWIN hWin, int level, BOOL bFg, BOOL bTop);
  BOOL SetTransparentTree(HWIN hWin, BOOL bUsed);
  HWIN FindBackgroundWindow(HWIN hWin);
  void RefreshTvOut(HWIN hWinMain, WmScreen screen, const char* format);

  TWindowMap m_mapWindowTbl;
  HWIN m_hLastCreatedWindowHandle;
  INT32 m_iHandleCnt;
  BOOL m_bFlipOnOff;
  BOOL m_bFocusUI;
  HWIN m_hWinSrcBlocked;
  HWIN m_hWinDestBlocked;
  BOOL m_bSendExposeEvent;
  HWIN m_hWinNotSendExpose;
  HWIN m_hIdleRoot;
  BOOL m_bUseTransparentBgForGC;
  BOOL m_bBlockExpose;
  BOOL m_bBlockAllExpose;
  BOOL m_bBlockDispatchExpose;
  HWIN m_hTouchFocus;
  HWIN m_hWinDrag;
  BOOL (*pfnErrorMessageBox)();
  void (*pfnAmUnregisterMainWindow)(HWIN);
  THistoryMap m_historyInfo;
  THistoryMap m_destroyHistoryInfo;
  BOOL m_bTouchAccept;
  BOOL m_bTouched;
  BOOL m_bTouchAllowed;
  HWIN m_hWinTouched;
  WmHandleEvent m_keypadlockCallback;
  HEventHandler m_hEHkeypadLock;
  ENUM_SCREENType m_ScreenMode;
  INT32 m_focusHistoryRearIndex;
  INT32 m_focusHistoryFrontIndex;
  BOOL m_bChangeDrawOrder;
  BOOL m_FocusStarted;
  BOOL m_bEndLongPressedEvent;
  CWmList m_normalListRootWindow;
  CWmList m_normalListShowOrderWindow;
  THandleList m_listFocusWindow;
  WmScreen m_tvoutSystem;
  HWIN m_hWinMainLastShown;
  BOOL m_bBlockRotateEvent;

  struct Deferred {
    CWmObject* pObj;
    HWIN hReserved;  // window handle kept from reuse, -1 for a listener
    int task;
  };
  typedef std::list<Deferred, MemStlAllocator<Deferred>> TDeferredList;
  TDeferredList m_deferred;
  // Event watchdog: events seen in a row without a focused window, and the
  // tick when that run began.
  INT32 m_watchdogCount;
  UINT32 m_watchdogStartTick;
  const WmWindowGraphicsHooks* m_pGraphicsHooks;

  // The tables, together at the end: the members above share a page or
  // two, so building the manager in its zero-initialised static storage
  // (GetInstance), which leaves these as they are, touches only those.
  CWmWindow* m_arrWindowTbl[WM_WINDOW_COUNT_MAX];
  WmWindowTreeInfo m_winTreeTbl[LCD_COUNT_MAX];
  WmFocusHistoryInfo m_focusHistoryInfo[WM_FOCUS_HISTORY_MAX];
  CWmListTreeNode* m_arrTreeIndex[WM_WINDOW_COUNT_MAX];
  CWmListTreeNode* m_arrShowOrderTreeIndex[WM_WINDOW_COUNT_MAX];
  // Dispatch levels per platform task (slot OS_TASK_COUNT_MAX: no task).
  INT32 m_dispatchDepth[OS_TASK_COUNT_MAX + 1];
  BOOL m_arrReserved[WM_WINDOW_COUNT_MAX];  // handles of windows waiting to be freed
};

// Holds one dispatch level for the calling task while in scope.
class WmDispatchScope {
 public:
  explicit WmDispatchScope(CWmWindowManager* m) : m_(m) { m_->EnterDispatch(); }
  ~WmDispatchScope() { m_->LeaveDispatch(); }
  WmDispatchScope(const WmDispatchScope&) = delete;
  WmDispatchScope& operator=(const WmDispatchScope&) = delete;

 private:
  CWmWindowManager* m_;
};

// Depth-first walk of the creation-order subtree of a window, the window
// itself first.
class CWmDFS {
 public:
  MEM_DECLARE_OPERATORS()
  CWmDFS(HWIN hStart, BOOL bChildFirstVisit);
  virtual ~CWmDFS() {}
  // The next window of the walk, -1 at the end (at once when the walk was
  // asked for children first, which is not offered).
  HWIN GetDFSNode();

 private:
  HWIN m_startNode;
  HWIN m_NextVisitNode;
  BOOL m_bChildFirstVisit;
};

}  // namespace VEZU

// Test hook of the window manager: a press of one of its two reserved keys
// (VK_HP_HOT_BUTTON1, VK_HP_HOT_BUTTON2) prints every window's line and
// the creation-order tree (first key) or the show-order tree (second key),
// then simulates a flip rotation indication (to 90 and back to 0 degrees);
// TRUE for those two keys. No dispatch path calls it.
BOOL __TestHUICode(WmEvent* pEvent);

// The destroy request with the caller's source position.
#define WmManagerDestroyWindow(pManager, hWin, bWinset, bInternal) \
  (pManager)->_DestroyWindow((hWin), (bWinset), (bInternal), __FILE__, __LINE__)
