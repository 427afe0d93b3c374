// CWmWindow: the object behind every window handle of the handset (root
// windows, application main windows and every widget, which derive from
// it), with its three parts: CWmWindowGraphic (rectangles, borders and
// drawing attributes), CWmWindowEvent (owner and listener lists,
// WmWindowEvent.h) and CWmWindowStatus (state flags).
//
// The object keeps no parent or child pointers: every tree relation is the
// window manager's (WmManager.h). Construction takes a handle from the
// manager and registers the window in both trees; destruction is the
// manager's destroy sequence, which deletes the object last. Geometry and
// orientation are in WmWindowGeometry.cpp.
//
// Window objects and their parts come from the platform heap through the
// class allocator (zero-filled, NULL on failure).
//
// Relies on the window manager, the listener classes, the event manager
// (current and owning event handler) and the graphics core (background
// bitmap, per-screen frame buffer).
#pragma once

#include <map>

#include "MemMgr.h"
#include "WmObject.h"
#include "WmWindowEvent.h"

namespace VEZU {

class CWmWindowManager;

// A per-window config map; the map object itself also lives on the
// platform heap.
class TWmConfigMap : public std::map<INT32, INT32, std::less<INT32>,
                                     MemStlAllocator<std::pair<const INT32, INT32>>> {
 public:
  MEM_DECLARE_OPERATORS()
};

// Opacity conversion tables: percent 0..100 to raw 0..255 and back, halves
// rounded up.
extern const INT32 (&ConvertRange0to100To0to255)[101];
extern const INT32 (&ConvertRange0to255To0to100)[256];

class CWmWindowGraphic {
 public:
  MEM_DECLARE_OPERATORS()
  CWmWindowGraphic();
  ~CWmWindowGraphic();  // deletes the four config maps

  WmRect m_windowRect;
  WmRect m_clientRect;
  WmRect m_absRect;
  WmCoordinate m_coordinateKind;
  COLOR* m_pMainGraphicBuffer;
  HGC m_hMainFrmGC;
  HGC m_hOverlayGC;
  WmOverlayState m_overlayState;
  INT32 m_bitsPerPixel;
  WmForm_t m_form;
  INT32 m_borderType;
  INT32 m_leftBorder;
  INT32 m_rightBorder;
  INT32 m_topBorder;
  INT32 m_bottomBorder;
  COLOR m_bgColor;
  COLOR m_fgColor;
  COLOR32 m_replacementColor;
  HFNT m_hFont;
  INT32 m_iWindowStyle;
  WmBitmap* m_pbmWindowBg;
  HWIN m_hWinOfBmWindowBg;
  BOOL m_bUseTransparentBgForGC;
  BOOL m_bUseAlphablending;
  INT32 m_fgOpacityLevel;
  INT32 m_bgOpacityLevel;
  void* m_pLocalStyleSet;
  WmTvOutDisplayStyle m_tvoutDisplayStyle;
  WmTvOutDisplayExpansion m_tvoutDisplayExpansion;
  TWmConfigMap* m_shapeConfigMap;
  TWmConfigMap* m_subShapeConfigMap;
  TWmConfigMap* m_colorConfigMap;
  TWmConfigMap* m_fontConfigMap;
};

class CWmWindowStatus {
 public:
  MEM_DECLARE_OPERATORS()
  CWmWindowStatus();

  BOOL m_bIsChild;
  BOOL m_bEnable;
  BOOL m_bTouchEnable;
  BOOL m_bFirstDrawn;
  WmShowState m_windowVisibility;
  BOOL m_bIsVisible;
  BOOL m_bIsDrawChild;
  BOOL m_bHasChildren;
  BOOL m_bAlreadyDestroyed;
  BOOL m_bDoClipping;
  BOOL m_bShowComplete;
  BOOL m_bChildResizeIgnore;
};

class CWmWindow : public CWmObject {
 public:
  // Builds and registers a window: a new handle, the three parts, the owner
  // (the current event handler); a root window (type WINDOW_ROOT) or a window
  // whose parent exists joins both trees, and a non-root one inherits from
  // its parent (InitWindow). m_ErrorCode is E_FAILURE when a part could not
  // be made or the window table is full (handle -1).
  CWmWindow(INT32 windowType, WmScreen screen, HWIN hParentWin, const char* className);
  // Deletes the three parts. Only the window manager deletes windows.
  ~CWmWindow() override;

  // A window from a create record, class name "UNKNOWN"; the caller tests
  // GetErrorCode(). NULL when the heap is exhausted.
  static CWmWindow* GetInstance(const WmCreateStruct& cs);
  // Inherits attributes from the parent window; always TRUE.
  BOOL InitWindow(HWIN hParentWin);

  // ---- Core fields ----
  const HWIN& GetHandle() const { return m_hThisWin; }
  const INT32& GetWindowType() const { return m_windowType; }
  const WmInternalStyle& GetAuxiliaryWindowType() const { return m_auxiliaryWindowType; }
  void SetAuxiliaryWindowType(WmInternalStyle t) { m_auxiliaryWindowType = t; }
  const char* GetWindowTypeName() const { return m_sWindowTypeName; }
  void SetWindowTypeName(const char* name);  // at most 31 characters kept
  const INT32& GetPriority() const { return m_iPriority; }
  // Stores and re-sorts the window in the show-order tree; the manager's
  // answer (SetWindowShowOrder).
  HWIN SetPriority(INT32 priority);
  const char* GetWindowName() const { return m_sWindowName; }
  void SetWindowName(const char* name);
  const char* GetClassName() const { return m_sClassName; }
  void SetClassName(const char* name);
  const HWIN& GetCurrentFocusedWindow() const { return m_hCurrentFocusedWin; }
  void SetCurrentFocusedWindow(HWIN h) { m_hCurrentFocusedWin = h; }
  const INT32& GetGcReferenceCnt() const { return m_gcReferenceCnt; }
  void SetGcReferenceCnt(INT32 n) { m_gcReferenceCnt = n; }
  const BOOL& GetReservedByWindowSet() const { return m_bReservedByWindowSet; }
  void SetReservedByWindowSet(BOOL b) { m_bReservedByWindowSet = b; }
  const HWIN& GetWinDacp() const { return m_hWinDacp; }
  void SetWinDacp(HWIN h) { m_hWinDacp = h; }
  const WmScreen& GetDestinationScreen() const { return m_destinationScreen; }
  void SetDestinationScreen(WmScreen s) { m_destinationScreen = s; }
  WmState* const& GetWmState() const { return m_pState; }
  void SetWmState(WmState* p) { m_pState = p; }
  CWmWindowManager* GetManager() const { return m_oManager; }

  // ---- Geometry and orientation (WmWindowGeometry.cpp) ----
  const WmRect& GetWindowRect() const { return m_oWindowGraphic->m_windowRect; }
  const WmRect& GetClientRect() const { return m_oWindowGraphic->m_clientRect; }
  const WmRect& GetAbsRect() const { return m_oWindowGraphic->m_absRect; }
  // Stores the window rectangle and recomputes the absolute one.
  void SetWindowRect(const WmRect& rect);
  void SetClientRect(const WmRect& rect) { m_oWindowGraphic->m_clientRect = rect; }
  void SetAbsRect(const WmRect& rect) { m_oWindowGraphic->m_absRect = rect; }
  // Client area inside the borders, relative to the window.
  virtual void AdjustClientRect();
  // Absolute rectangle from the window rectangle and the parent.
  virtual void AdjustAbsRect();
  // Widgets rebuild their layout here before a resize.
  virtual BOOL OnReloadLayout() { return TRUE; }
  void AdjustAbsClientRect();
  const INT32& GetLeftBorder() const { return m_oWindowGraphic->m_leftBorder; }
  const INT32& GetRightBorder() const { return m_oWindowGraphic->m_rightBorder; }
  const INT32& GetTopBorder() const { return m_oWindowGraphic->m_topBorder; }
  const INT32& GetBottomBorder() const { return m_oWindowGraphic->m_bottomBorder; }
  void SetLeftBorder(INT32 v) { m_oWindowGraphic->m_leftBorder = v; }
  void SetRightBorder(INT32 v) { m_oWindowGraphic->m_rightBorder = v; }
  void SetTopBorder(INT32 v) { m_oWindowGraphic->m_topBorder = v; }
  void SetBottomBorder(INT32 v) { m_oWindowGraphic->m_bottomBorder = v; }
  // -1 with last error 0x00030026 for a position other than 0..3.
  INT32 GetBorderThickness(WmBorderPos pos);
  const WmCoordinate& GetCoordinateKind() const { return m_oWindowGraphic->m_coordinateKind; }
  // FALSE for a kind above 1; else stores it and has the manager resize the
  // window's subtree.
  BOOL SetCoordinateKind(WmCoordinate kind);
  // Moves the window and recomputes the absolute rectangles of its subtree.
  BOOL SetWindowPos(INT32 x, INT32 y);
  const ENUM_WindowOrientation& GetOrientationInner() const { return m_windowOrientation; }
  void SetOrientationInner(ENUM_WindowOrientation o) { m_windowOrientation = o; }
  // The orientation kept on the window's main window.
  ENUM_WindowOrientation GetOrientation();
  void SetOrientation(ENUM_WindowOrientation o);

  // ---- Graphic part ----
  COLOR* const& GetMainGraphicBuffer() const { return m_oWindowGraphic->m_pMainGraphicBuffer; }
  void SetMainGraphicBuffer(COLOR* p) { m_oWindowGraphic->m_pMainGraphicBuffer = p; }
  const HGC& GetMainFrameGC() const { return m_oWindowGraphic->m_hMainFrmGC; }
  void SetMainFrameGC(HGC h) { m_oWindowGraphic->m_hMainFrmGC = h; }
  const HGC& GetOverlayGC() const { return m_oWindowGraphic->m_hOverlayGC; }
  void SetOverlayGC(HGC h) { m_oWindowGraphic->m_hOverlayGC = h; }
  const WmOverlayState& GetOverlayState() const { return m_oWindowGraphic->m_overlayState; }
  // Stores the state and sets the window's overlay up or takes it down:
  // ENABLE gives the window an overlay GC (when it has no valid one) of
  // overlay priority 5; FG_ENABLE gives it a 16-bit frame buffer of its own
  // whose GC is its overlay GC too, priority 1 under a prior main window,
  // else 2; DISABLE takes the overlay GC out of the overlay list and
  // deletes it. FALSE when that delete fails (the handle is kept) or the
  // frame buffer cannot be had.
  BOOL SetOverlayState(WmOverlayState state);
  const INT32& GetBitsPerPixel() const { return m_oWindowGraphic->m_bitsPerPixel; }
  void SetBitsPerPixel(INT32 bpp) { m_oWindowGraphic->m_bitsPerPixel = bpp; }
  const WmForm_t& GetWindowForm() const { return m_oWindowGraphic->m_form; }
  void SetWindowForm(WmForm_t form) { m_oWindowGraphic->m_form = form; }
  const INT32& GetBorderType() const { return m_oWindowGraphic->m_borderType; }
  void SetBorderType(INT32 t) { m_oWindowGraphic->m_borderType = t; }
  const COLOR& GetBgColor() const { return m_oWindowGraphic->m_bgColor; }
  void SetBgColor(COLOR c) { m_oWindowGraphic->m_bgColor = c; }
  const COLOR& GetFgColor() const { return m_oWindowGraphic->m_fgColor; }
  void SetFgColor(COLOR c) { m_oWindowGraphic->m_fgColor = c; }
  const COLOR32& GetReplacementColor() const { return m_oWindowGraphic->m_replacementColor; }
  void SetReplacementColor(COLOR32 c) { m_oWindowGraphic->m_replacementColor = c; }
  // A font handle of 0 is traced and sets last error 0x00030026.
  const HFNT& GetFont();
  void SetFont(HFNT h) { m_oWindowGraphic->m_hFont = h; }
  // The font handle as stored (0 for none), without GetFont's trace.
  HFNT PeekFont() const { return m_oWindowGraphic->m_hFont; }
  const INT32& GetWindowStyle() const { return m_oWindowGraphic->m_iWindowStyle; }
  void SetWindowStyle(INT32 s) { m_oWindowGraphic->m_iWindowStyle = s; }
  WmBitmap* const& GetBmWindowBg() const { return m_oWindowGraphic->m_pbmWindowBg; }
  // Stores the bitmap, names this window its owner and hands it to the
  // graphics core; TRUE.
  BOOL SetBmWindowBg(WmBitmap* pBitmap);
  const HWIN& GetWinOfBmWindowBg() const { return m_oWindowGraphic->m_hWinOfBmWindowBg; }
  void SetWinOfBmWindowBg(HWIN h) { m_oWindowGraphic->m_hWinOfBmWindowBg = h; }
  // SetBmWindowBg on the subtree, self first, up to the first popup.
  BOOL SetAllWindowsBgBitmap(WmBitmap* pBitmap);
  const BOOL& GetUseTransparentBgForGC() const {
    return m_oWindowGraphic->m_bUseTransparentBgForGC;
  }
  void SetUseTransparentBgForGC(BOOL b) { m_oWindowGraphic->m_bUseTransparentBgForGC = b; }
  const BOOL& GetUseAlphablending() const { return m_oWindowGraphic->m_bUseAlphablending; }
  void SetUseAlphablending(BOOL b) { m_oWindowGraphic->m_bUseAlphablending = b; }
  // Raw 0..255, or 0..100 with bConvert.
  INT32 GetFgOpacityLevel(BOOL bConvert) const;
  INT32 GetBgOpacityLevel(BOOL bConvert) const;
  void SetFgOpacityLevel(INT32 level, BOOL bConvert);
  void SetBgOpacityLevel(INT32 level, BOOL bConvert);
  void* const& GetLocalStyleSet() const { return m_oWindowGraphic->m_pLocalStyleSet; }
  void SetLocalStyleSet(void* p) { m_oWindowGraphic->m_pLocalStyleSet = p; }
  const WmTvOutDisplayStyle& GetTvOutDisplayStyle() const {
    return m_oWindowGraphic->m_tvoutDisplayStyle;
  }
  BOOL SetTvOutDisplayStyle(WmTvOutDisplayStyle s);
  WmTvOutDisplayExpansion GetTvOutDisplayExpansion() const;
  BOOL SetTvOutDisplayExpansion(WmTvOutDisplayExpansion e);
  // Per-window overrides of the widget layer's shape, colour and font tables.
  INT32 GetShapeConfig(INT32 id, INT32 defaultValue) const;
  INT32 GetSubShapeConfig(INT32 id, INT32 defaultValue) const;
  INT32 GetColorConfig(INT32 id, INT32 defaultValue) const;
  INT32 GetFontConfig(INT32 id, INT32 defaultValue) const;
  BOOL SetShapeConfig(INT32 id, INT32 value);
  BOOL SetSubShapeConfig(INT32 id, INT32 value);
  BOOL SetColorConfig(INT32 id, INT32 value);
  BOOL SetFontConfig(INT32 id, INT32 value);
  // The main frame buffer of the window becomes its screen's current one.
  BOOL SetFrameBufferToMain();

  // ---- Status part ----
  const BOOL& GetIsChild() const { return m_oWindowStatus->m_bIsChild; }
  void SetIsChild(BOOL b) { m_oWindowStatus->m_bIsChild = b; }
  const BOOL& GetEnable() const { return m_oWindowStatus->m_bEnable; }
  void SetEnable(BOOL b) { m_oWindowStatus->m_bEnable = b; }
  const BOOL& GetTouchEnable() const { return m_oWindowStatus->m_bTouchEnable; }
  void SetTouchEnable(BOOL b) { m_oWindowStatus->m_bTouchEnable = b; }
  const BOOL& GetFirstDrawn() const { return m_oWindowStatus->m_bFirstDrawn; }
  void SetFirstDrawn(BOOL b) { m_oWindowStatus->m_bFirstDrawn = b; }
  const WmShowState& GetWindowVisibility() const { return m_oWindowStatus->m_windowVisibility; }
  void SetWindowVisibility(WmShowState s) { m_oWindowStatus->m_windowVisibility = s; }
  const BOOL& GetIsVisible() const { return m_oWindowStatus->m_bIsVisible; }
  void SetIsVisible(BOOL b) { m_oWindowStatus->m_bIsVisible = b; }
  const BOOL& GetIsDrawChild() const { return m_oWindowStatus->m_bIsDrawChild; }
  void SetIsDrawChild(BOOL b) { m_oWindowStatus->m_bIsDrawChild = b; }
  const BOOL& GetAlreadyDestroyed() const { return m_oWindowStatus->m_bAlreadyDestroyed; }
  void SetAlreadyDestroyed(BOOL b) { m_oWindowStatus->m_bAlreadyDestroyed = b; }
  const BOOL& GetDoClipping() const { return m_oWindowStatus->m_bDoClipping; }
  void SetDoClipping(BOOL b) { m_oWindowStatus->m_bDoClipping = b; }
  const BOOL& GetShowComplete() const { return m_oWindowStatus->m_bShowComplete; }
  void SetShowComplete(BOOL b) { m_oWindowStatus->m_bShowComplete = b; }
  const BOOL& GetChildResizeIgnore() const { return m_oWindowStatus->m_bChildResizeIgnore; }
  void SetChildResizeIgnore(BOOL b) { m_oWindowStatus->m_bChildResizeIgnore = b; }

  // ---- Event part ----
  CWmWindowEvent* GetWindowEvent() const { return m_oWindowEvent; }
  const HEventHandler& GetEventHandler() const { return m_oWindowEvent->GetEventHandler(); }
  void SetEventHandler(const HEventHandler& h) { m_oWindowEvent->SetEventHandler(h); }
  const char* GetEventHanderName() const;
  WmKeyReceivedType GetReceiveReleasedKeyEventAfterFocuseMoved() const {
    return m_oWindowEvent->GetReceiveReleasedKeyEventAfterFocuseMoved();
  }
  void SetReceiveReleasedKeyEventAfterFocuseMoved(WmKeyReceivedType t) {
    m_oWindowEvent->SetReceiveReleasedKeyEventAfterFocuseMoved(t);
  }
  BOOL GetUsedDragEvent() const { return m_oWindowEvent->GetUsedDragEvent(); }
  void SetUsedDragEvent(BOOL b) { m_oWindowEvent->SetUsedDragEvent(b); }
  BOOL GetUsedDropEvent() const { return m_oWindowEvent->GetUsedDropEvent(); }
  void SetUsedDropEvent(BOOL b) { m_oWindowEvent->SetUsedDropEvent(b); }
  BOOL GetDropEventInfo(WmDropEvent* p) const { return m_oWindowEvent->GetDropEventInfo(p); }
  BOOL SetDropEventInfo(WmDropEvent* p) { return m_oWindowEvent->SetDropEventInfo(p); }

  // ---- Listeners (WmWindowListeners.cpp) ----
  // Add: at the front of the kind's list, so the newest listener runs first.
  BOOL AddListener(ENUM_ListenerType type, CWmListener* pListener);
  BOOL AddWindowListener(CWmListener* p) { return AddListener(LISTENER_TYPE_WINDOW, p); }
  BOOL AddKeyListener(CWmListener* p) { return AddListener(LISTENER_TYPE_KEY, p); }
  BOOL AddFocusListener(CWmListener* p) { return AddListener(LISTENER_TYPE_FOCUS, p); }
  BOOL AddTouchListener(CWmListener* p) { return AddListener(LISTENER_TYPE_TOUCH, p); }
  BOOL InsertWindowListener(CWmListener* p, int pos);
  BOOL InsertKeyListener(CWmListener* p, int pos);
  BOOL InsertFocusListener(CWmListener* p, int pos);
  BOOL InsertTouchListener(CWmListener* p, int pos);
  BOOL AddListeners(TListenerVector* pListeners);
  BOOL RemoveListener(CWmListener* pListener, ENUM_ListenerType type);
  BOOL RemoveListeners(TListenerVector* pListeners, BOOL bRemoveAutoDeleteListener);
  BOOL RemoveCallback(WmEventType type, WmHandleEvent handleEvent);
  int GetListenerCount(ENUM_ListenerType type) const;
  // The same listener at the front of this window's list and of every window
  // below it (windows created later do not get it).
  BOOL HookListener(CWmListener* pListener, ENUM_ListenerType type);
  BOOL HookWindowListener(CWmListener* p) { return HookListener(p, LISTENER_TYPE_WINDOW); }
  BOOL HookKeyListener(CWmListener* p) { return HookListener(p, LISTENER_TYPE_KEY); }
  BOOL HookFocusListener(CWmListener* p) { return HookListener(p, LISTENER_TYPE_FOCUS); }
  BOOL HookTouchListener(CWmListener* p) { return HookListener(p, LISTENER_TYPE_TOUCH); }
  BOOL RemoveHookListener(CWmListener* pListener, ENUM_ListenerType type);
  BOOL RemoveHookWindowListener(CWmListener* p) {
    return RemoveHookListener(p, LISTENER_TYPE_WINDOW);
  }
  BOOL RemoveHookKeyListener(CWmListener* p) { return RemoveHookListener(p, LISTENER_TYPE_KEY); }
  BOOL RemoveHookFocusListener(CWmListener* p) {
    return RemoveHookListener(p, LISTENER_TYPE_FOCUS);
  }
  BOOL RemoveHookTouchListener(CWmListener* p) {
    return RemoveHookListener(p, LISTENER_TYPE_TOUCH);
  }
  BOOL CallFirstListener(WmState* pState, const WmEvent& event);
  // Goes on with the chain of the event's destination window (this window
  // when the event names none).
  BOOL CallNextListener(WmState* pState, const WmEvent& event);
  BOOL callLastListener(WmState* pState, const WmEvent& event);

  // ---- Tree neighbours (creation order) and the main window's GC count ----
  CWmWindow* GetParentWindow() const;
  CWmWindow* GetPrevWindowObject() const;
  CWmWindow* GetNextWindowObject() const;
  CWmWindow* GetFirstChildWindow() const;
  BOOL IncreaseMainWindowGCRef();
  BOOL DecreaseMainWindowGCRef();

 private:
  BOOL HasParts() const {
    return m_oWindowGraphic != nullptr && m_oWindowEvent != nullptr && m_oWindowStatus != nullptr;
  }

  HWIN m_hThisWin;
  INT32 m_windowType;
  WmInternalStyle m_auxiliaryWindowType;
  char m_sWindowTypeName[WM_NAME_MAX];
  INT32 m_iPriority;
  char m_sWindowName[WM_NAME_MAX];
  char m_sClassName[WM_NAME_MAX];
  ENUM_WindowOrientation m_windowOrientation;
  HWIN m_hCurrentFocusedWin;
  INT32 m_gcReferenceCnt;
  BOOL m_bReservedByWindowSet;
  HWIN m_hWinDacp;
  WmScreen m_destinationScreen;
  WmState* m_pState;
  CWmWindowGraphic* m_oWindowGraphic;
  CWmWindowEvent* m_oWindowEvent;
  CWmWindowStatus* m_oWindowStatus;
  CWmWindowManager* m_oManager;
};

}  // namespace VEZU
