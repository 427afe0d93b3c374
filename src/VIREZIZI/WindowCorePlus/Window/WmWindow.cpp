// The window object (CWmWindow) with its graphic and status parts:
// construction and registration, inheritance from the parent, the
// accessors with behaviour (names, priority, font, opacity, background
// bitmap, TV-out fields, config maps, frame buffer) and the creation-tree
// neighbours. Geometry is in WmWindowGeometry.cpp, the listener operations
// in WmWindowListeners.cpp.
//
// Relies on the window manager (handles, trees, histories, defaults), the
// event manager (owning event handler and its record) and the graphics core
// (background bitmap, per-screen frame buffer).
#include "WmWindow.h"

#include <cstring>

#include "WmManager.h"

namespace VEZU {

namespace {

// round(i * to / from), halves rounded up.
constexpr INT32 Scale(INT32 i, INT32 to, INT32 from) { return (i * to * 2 + from) / (from * 2); }

// Wraps the array because a function cannot return a plain one; MakeScale can then build the whole
// table at compile time.
template <int N>
struct ScaleTable {
  INT32 v[N];
};
template <int N>
constexpr ScaleTable<N> MakeScale(INT32 to, INT32 from) {
  // The braces zero the entries first; before C++20 a constexpr function may not hold an
  // uninitialised variable.
  ScaleTable<N> t{};
  for (int i = 0; i < N; ++i) t.v[i] = Scale(i, to, from);
  return t;
}
// Entry 1 is (1 * 255 * 2 + 100) / 200 = 3, where 2.55 is rounded up. In the table below, entry 2
// is (2 * 100 * 2 + 255) / 510 = 1.
constexpr ScaleTable<101> kTo255 = MakeScale<101>(255, 100);
constexpr ScaleTable<256> kTo100 = MakeScale<256>(100, 255);
// These pin the rounding at compile time. Each percentage survives the trip to raw and back, as 50
// gives 128 and then 50, but a raw level may not: 1 gives 0 percent, which gives raw 0.
static_assert(kTo255.v[1] == 3 && kTo255.v[2] == 5 && kTo255.v[50] == 128 && kTo255.v[100] == 255);
static_assert(kTo100.v[1] == 0 && kTo100.v[2] == 1 && kTo100.v[7] == 3 && kTo100.v[128] == 50);

// dst must hold WM_NAME_MAX bytes. Clearing it all and copying at most WM_NAME_MAX - 1 characters
// keeps the name terminated; a null src gives an empty name. src must not be dst itself, because
// the clearing comes first.
void CopyName(char* dst, const char* src) {
  memset(dst, 0, WM_NAME_MAX);
  if (src != nullptr) memcpy(dst, src, strnlen(src, WM_NAME_MAX - 1));
}

// Looks up with find, so reading never inserts an entry. A null map means that nothing has been
// overridden yet.
INT32 GetConfig(const TWmConfigMap* map, INT32 id, INT32 defaultValue) {
  if (map == nullptr) return defaultValue;
  auto it = map->find(id);
  return it != map->end() ? it->second : defaultValue;
}

// Takes the pointer by reference so that a map made on the first write lands in the graphic part's
// field, whose destructor deletes it. An existing id is overwritten.
BOOL SetConfig(TWmConfigMap*& map, INT32 id, INT32 value) {
  if (map == nullptr) map = new TWmConfigMap;
  // The class allocator returns null on failure instead of throwing, so this test is reachable.
  if (map == nullptr) return FALSE;
  (*map)[id] = value;
  return TRUE;
}

}  // namespace

const INT32 (&ConvertRange0to100To0to255)[101] = kTo255.v;
const INT32 (&ConvertRange0to255To0to100)[256] = kTo100.v;

// The defaults double as "not set" marks: -1 for GC and window handles, 0 for the font, null for
// the config maps, which SetConfig makes on demand. Opacity starts at raw 255, which reads as 100
// percent.
CWmWindowGraphic::CWmWindowGraphic()
    : m_windowRect{0, 0, 0, 0},
      m_clientRect{0, 0, 0, 0},
      m_absRect{0, 0, 0, 0},
      m_coordinateKind(WM_COORDINATE_LOGICAL),
      m_pMainGraphicBuffer(nullptr),
      m_hMainFrmGC(-1),
      m_hOverlayGC(-1),
      m_overlayState(WINDOW_STATE_OVERLAY_INVALID),
      m_bitsPerPixel(16),
      m_form{},
      m_borderType(WINDOW_BORDER_NONE),
      m_leftBorder(0),
      m_rightBorder(0),
      m_topBorder(0),
      m_bottomBorder(0),
      m_bgColor(0),
      m_fgColor(0),
      m_replacementColor(0xFF00FF),
      m_hFont(0),
      m_iWindowStyle(0),
      m_pbmWindowBg(nullptr),
      m_hWinOfBmWindowBg(-1),
      m_bUseTransparentBgForGC(FALSE),
      m_bUseAlphablending(FALSE),
      m_fgOpacityLevel(255),
      m_bgOpacityLevel(255),
      m_pLocalStyleSet(nullptr),
      m_tvoutDisplayStyle(WINDOW_DISPLAY_TVOUT_DEFAULT),
      m_tvoutDisplayExpansion(WM_TVOUT_EXPANSION_DEFAULT),
      m_shapeConfigMap(nullptr),
      m_subShapeConfigMap(nullptr),
      m_colorConfigMap(nullptr),
      m_fontConfigMap(nullptr) {}

// Only the config maps are owned. The background bitmap, frame buffer and style set may be the
// same pointers the parent holds (see InitWindow), so deleting them here would break other
// windows.
CWmWindowGraphic::~CWmWindowGraphic() {
  delete m_shapeConfigMap;
  delete m_subShapeConfigMap;
  delete m_colorConfigMap;
  delete m_fontConfigMap;
}

// A window starts in SHOW state but not flagged visible; InitWindow raises that flag for main
// windows only. Clipping starts on and is then replaced by the parent's setting.
CWmWindowStatus::CWmWindowStatus()
    : m_bIsChild(FALSE),
      m_bEnable(TRUE),
      m_bTouchEnable(TRUE),
      m_bFirstDrawn(FALSE),
      m_windowVisibility(WINDOW_STATE_SHOW),
      m_bIsVisible(FALSE),
      m_bIsDrawChild(TRUE),
      m_bHasChildren(FALSE),
      m_bAlreadyDestroyed(FALSE),
      m_bDoClipping(TRUE),
      m_bShowComplete(FALSE),
      m_bChildResizeIgnore(FALSE) {}

// A constructor has no return value, so failure is reported through m_ErrorCode, and the object is
// then left unregistered and only partly set up.
CWmWindow::CWmWindow(INT32 windowType, WmScreen screen, HWIN hParentWin, const char* className) {
  m_referenceCount = 0;
  m_ErrorCode = E_SUCCESS;
  CWmWindowManager* mgr = CWmWindowManager::GetInstance();
  m_hThisWin = mgr->GetNewWindowHandle();
  m_windowType = windowType;
  m_auxiliaryWindowType = WINDOW_INTERNAL_STYLE_NORMAL;
  m_iPriority = 0;
  m_windowOrientation = ORIENTATION_PORTRAIT;
  m_hCurrentFocusedWin = -1;
  m_gcReferenceCnt = 0;
  m_bReservedByWindowSet = FALSE;
  m_hWinDacp = -1;
  m_destinationScreen = screen;
  m_pState = nullptr;
  m_oWindowGraphic = nullptr;
  m_oWindowEvent = nullptr;
  m_oWindowStatus = nullptr;
  m_oManager = nullptr;
  memset(m_sWindowTypeName, 0, sizeof(m_sWindowTypeName));
  memset(m_sWindowName, 0, sizeof(m_sWindowName));
  memset(m_sClassName, 0, sizeof(m_sClassName));

  m_oWindowGraphic = new CWmWindowGraphic;
  m_oWindowEvent = new CWmWindowEvent;
  m_oWindowStatus = new CWmWindowStatus;
  // On this path m_oManager is still null, so the methods that go through the manager cannot be
  // used on the object.
  if (!HasParts()) {
    SysDebugPrintf(WM_CODE_LOG, "CWmWindow::CWmWindow() : Create Window SubClass Failed.\n");
    m_ErrorCode = E_FAILURE;
    return;
  }
  m_oManager = mgr;
  // The parts exist here although there is no handle, which is why GetInstance can still run its
  // setters on such a window.
  if (m_hThisWin == -1) {
    SysDebugPrintf(WM_CODE_LOG, "CWmWindow::CWmWindow() : There is no available window slot.\n");
    SysSetLastError(WM_ERR_NO_WINDOW_SLOT);
    m_ErrorCode = E_FAILURE;
    return;
  }
  CopyName(m_sClassName, className);
  // The window name starts as a copy of the class name until SetWindowName replaces it.
  CopyName(m_sWindowName, m_sClassName);
  if (windowType == WINDOW_ROOT) CopyName(m_sWindowTypeName, "WINDOW_ROOT");

  // The owner is set before registration because InitWindow reads it for m_pState and for the
  // window history.
  m_oWindowEvent->SetEventHandler(WmGetCurrentEventHandler());
  m_oWindowEvent->SetThisWindow(m_hThisWin);

  // A non-root window whose parent is not valid skips this block: it joins no tree and inherits
  // nothing, while m_ErrorCode stays E_SUCCESS.
  if (windowType == WINDOW_ROOT || mgr->IsWindowValid(hParentWin)) {
    mgr->RegisterWindow(this, hParentWin, FALSE);
    // Registration comes first, since InitWindow asks the manager for this window's main window.
    if (windowType != WINDOW_ROOT) InitWindow(hParentWin);
  }
}

CWmWindow::~CWmWindow() {
  delete m_oWindowGraphic;
  m_oWindowGraphic = nullptr;
  delete m_oWindowEvent;
  m_oWindowEvent = nullptr;
  delete m_oWindowStatus;
  m_oWindowStatus = nullptr;
}

CWmWindow* CWmWindow::GetInstance(const WmCreateStruct& cs) {
  CWmWindow* w = new CWmWindow(cs.type, cs.screen, cs.hWinParent, "UNKNOWN");
  // The setters below write through the part pointers, so a window lacking a part is returned at
  // once for the caller to test its error code.
  if (w == nullptr || !w->HasParts()) return w;
  w->SetBorderType(cs.border);
  w->SetWindowForm(cs.form);
  w->SetWindowRect(cs.rcWin);
  w->SetBgColor(cs.bgColor);
  w->SetFgColor(cs.fgColor);
  w->SetFont(cs.hFont);
  w->SetWindowStyle(cs.style);
  return w;
}

// A main window takes the manager's defaults for its screen, and any other window copies its
// parent. Clipping and the background bitmap come from the parent in both cases.
BOOL CWmWindow::InitWindow(HWIN hParentWin) {
  CWmWindowManager* mgr = m_oManager;
  CWmWindow* parent = mgr->GetWindow(hParentWin);
  if (mgr->GetMainWindowHandle(m_hThisWin) == m_hThisWin) {
    SetIsVisible(TRUE);
    SetUseTransparentBgForGC(mgr->GetUseTransparentBgForGC());
    SetUseAlphablending(FALSE);
    m_oWindowGraphic->m_fgOpacityLevel = mgr->GetDefaultFgOpacityLevel(m_destinationScreen);
    m_oWindowGraphic->m_bgOpacityLevel = mgr->GetDefaultBgOpacityLevel(m_destinationScreen);
    SetLocalStyleSet(mgr->GetDefaultLocalStyleSet(m_destinationScreen));
  } else if (parent != nullptr) {
    SetUseTransparentBgForGC(parent->GetUseTransparentBgForGC());
    SetUseAlphablending(parent->GetUseAlphablending());
    // Levels are copied raw, because a pass through percentages would lose precision: raw 1 would
    // arrive as 0.
    m_oWindowGraphic->m_fgOpacityLevel = parent->GetFgOpacityLevel(FALSE);
    m_oWindowGraphic->m_bgOpacityLevel = parent->GetBgOpacityLevel(FALSE);
    SetLocalStyleSet(parent->GetLocalStyleSet());
    // The child now shares its parent's frame buffer and GC without owning them. SetOverlayState
    // relies on the GC's window handle to tell a shared GC from the window's own.
    SetMainGraphicBuffer(parent->GetMainGraphicBuffer());
    SetMainFrameGC(parent->GetMainFrameGC());
  }
  if (parent != nullptr) SetDoClipping(parent->GetDoClipping());

  HEventHandler owner = GetEventHandler();
  WmEventHandlerInfo* info = WmIsEventHandlerValid(owner) ? WmGetEventHandlerInfo(owner) : nullptr;
  // With no valid owning event handler m_pState stays null.
  if (ASSERT_TEXT(info != nullptr, "pEventHandlerInfo")) m_pState = info->eventHandler.pState;

  if (parent != nullptr && parent->GetBmWindowBg() != nullptr) {
    // SetBmWindowBg names this window as the bitmap's owner, so the true owner has to be put back
    // after it; swapping the two calls would lose it.
    SetBmWindowBg(parent->GetBmWindowBg());
    SetWinOfBmWindowBg(parent->GetWinOfBmWindowBg());
  } else {
    SetWinOfBmWindowBg(-1);
  }
  HWIN h = m_hThisWin;
  mgr->SetWindowHistory(h, owner, m_sClassName);
  return TRUE;
}

void CWmWindow::SetWindowTypeName(const char* name) { CopyName(m_sWindowTypeName, name); }
void CWmWindow::SetWindowName(const char* name) { CopyName(m_sWindowName, name); }
void CWmWindow::SetClassName(const char* name) { CopyName(m_sClassName, name); }

// The parent is looked up in the creation tree, while the re-sorting concerns the show order.
HWIN CWmWindow::SetPriority(INT32 priority) {
  m_iPriority = priority;
  HWIN hParent = m_oManager->GetParentWindowHandle(WINDOWTREE_CREATE_ORDER, m_hThisWin);
  return m_oManager->SetWindowShowOrder(hParent, m_hThisWin);
}

const char* CWmWindow::GetEventHanderName() const {
  return WmGetEventHandlerName(GetEventHandler());
}

// The reference is to the stored field, so a later SetFont shows through it. A missing font still
// returns normally, with handle 0 and the last error set.
const HFNT& CWmWindow::GetFont() {
  if (m_oWindowGraphic->m_hFont == 0) {
    SysDebugPrintf(WM_CODE_TRACE, "getFont: phFont is NULL(\"%s\" \"%s\" \"%s\" %d)\n",
                   GetEventHanderName(), m_sWindowTypeName, m_sWindowName, m_hThisWin);
    SysSetLastError(WM_ERR_INVALID_OP);
  }
  return m_oWindowGraphic->m_hFont;
}

// Raw 128 reads as 50 with bConvert. A stored level outside 0..255 has no table entry and is
// returned unconverted.
INT32 CWmWindow::GetFgOpacityLevel(BOOL bConvert) const {
  INT32 v = m_oWindowGraphic->m_fgOpacityLevel;
  return bConvert && v >= 0 && v <= 255 ? ConvertRange0to255To0to100[v] : v;
}
INT32 CWmWindow::GetBgOpacityLevel(BOOL bConvert) const {
  INT32 v = m_oWindowGraphic->m_bgOpacityLevel;
  return bConvert && v >= 0 && v <= 255 ? ConvertRange0to255To0to100[v] : v;
}
// A percentage outside 0..100 has no table entry: it is stored as given
// rather than read past the table.
void CWmWindow::SetFgOpacityLevel(INT32 level, BOOL bConvert) {
  m_oWindowGraphic->m_fgOpacityLevel =
      bConvert && level >= 0 && level <= 100 ? ConvertRange0to100To0to255[level] : level;
}
// With bConvert 50 is stored as 128, which GetBgOpacityLevel(TRUE) turns back into 50.
void CWmWindow::SetBgOpacityLevel(INT32 level, BOOL bConvert) {
  m_oWindowGraphic->m_bgOpacityLevel =
      bConvert && level >= 0 && level <= 100 ? ConvertRange0to100To0to255[level] : level;
}

// The owner handle is set even for a null bitmap. The rectangle handed on takes its position from
// the window but its size from the bitmap, and stays empty when there is none.
BOOL CWmWindow::SetBmWindowBg(WmBitmap* pBitmap) {
  m_oWindowGraphic->m_pbmWindowBg = pBitmap;
  m_oWindowGraphic->m_hWinOfBmWindowBg = m_hThisWin;
  WmRect rect = {0, 0, 0, 0};
  if (pBitmap != nullptr)
    rect = {GetWindowRect().x, GetWindowRect().y, pBitmap->rectW, pBitmap->rectH};
  __WmSetWindowBgBitmapToGC(m_hThisWin, pBitmap, rect);
  return TRUE;
}

// Every window reached stores the same bitmap pointer and becomes its own bitmap owner. One
// failure is remembered but does not stop the walk.
BOOL CWmWindow::SetAllWindowsBgBitmap(WmBitmap* pBitmap) {
  BOOL ok = TRUE;
  CWmDFS dfs(m_hThisWin, FALSE);
  for (HWIN h = dfs.GetDFSNode(); h != -1; h = dfs.GetDFSNode()) {
    CWmWindow* w = m_oManager->GetWindow(h);
    if (w == nullptr) continue;
    // This ends the whole walk, not only the popup's branch, so windows that would come after the
    // popup keep their background.
    if (w->GetAuxiliaryWindowType() == WINDOW_INTERNAL_STYLE_POPUP) break;
    if (!w->SetBmWindowBg(pBitmap)) ok = FALSE;
  }
  return ok;
}

// The state is stored before any work is done, so GetOverlayState reports the requested state even
// when this returns FALSE.
BOOL CWmWindow::SetOverlayState(WmOverlayState state) {
  CWmWindowGraphic* g = m_oWindowGraphic;
  g->m_overlayState = state;
  const WmWindowGraphicsHooks* hooks =
      m_oManager != nullptr ? m_oManager->GetGraphicsHooks() : nullptr;
  switch (state) {
    case WINDOW_STATE_OVERLAY_ENABLE:
      // A GC that is still valid is reused, so repeated ENABLE calls do not create another one.
      if (!WmIsGCValid(g->m_hOverlayGC) && hooks != nullptr && hooks->createOverlayGC != nullptr)
        g->m_hOverlayGC = hooks->createOverlayGC(m_hThisWin, __FILE__, __LINE__);
      _WmSetOverlayPriority(g->m_hOverlayGC, WM_OVERLAY_BG_USER);
      break;
    case WINDOW_STATE_OVERLAY_FG_ENABLE: {
      // Until the window has a frame buffer of its own, its main frame GC
      // is its parent's: that one must never become its overlay GC (a
      // disable would delete the parent's frame buffer).
      if (hooks == nullptr || hooks->allocFrmbuf == nullptr ||
          !hooks->allocFrmbuf(m_hThisWin, 16) || !WmIsGCValid(g->m_hMainFrmGC) ||
          __WmGetWindowHandle(g->m_hMainFrmGC) != m_hThisWin) {
        SysDebugPrintf(WM_CODE_LOG,
                       "WmSetWindowOverlayState: fail to allocate the frame buffer (%d)\n",
                       m_hThisWin);
        return FALSE;
      }
      // The same GC now stands in both fields. The DISABLE branch depends on that equality to know
      // that the main frame GC must be cleared too.
      g->m_hOverlayGC = g->m_hMainFrmGC;
      // The priority follows the style of the parent, not that of this window.
      const CWmWindow* parent = GetParentWindow();
      _WmSetOverlayPriority(
          g->m_hOverlayGC,
          parent != nullptr && parent->GetAuxiliaryWindowType() == WINDOW_INTERNAL_STYLE_PRIOR_MAIN
              ? WM_OVERLAY_FG_SYSTEM_PRIOR
              : WM_OVERLAY_FG_SYSTEM);
      break;
    }
    case WINDOW_STATE_OVERLAY_DISABLE: {
      const HGC h = g->m_hOverlayGC;
      // Disabling a window that has no overlay is no error and returns TRUE.
      if (h == -1) break;
      // The window core deletes a destroyed window's overlay GC itself; a
      // handle that no longer names a GC of this window is gone already
      // and, once reused, belongs to someone else.
      if (!WmIsGCValid(h) || __WmGetWindowHandle(h) != m_hThisWin) {
        g->m_hOverlayGC = -1;
        break;
      }
      // The GC leaves the overlay list before it is deleted, so the list does not go on naming a
      // deleted handle.
      _WmRemoveOverlay(h);
      if (hooks == nullptr || hooks->deleteGC == nullptr ||
          !hooks->deleteGC(h, TRUE, __FILE__, __LINE__)) {
        SysDebugPrintf(WM_CODE_LOG, "WmSetWindowOverlayState: fail delete WindowOverlayGC\n");
        // The handle is kept, so a later DISABLE finds it and tries the deletion again.
        return FALSE;
      }
      g->m_hOverlayGC = -1;
      // A frame buffer that was the overlay GC's went with it.
      if (g->m_hMainFrmGC == h) {
        // Both must be cleared together: the handle would name a deleted GC and the pointer a
        // buffer that is gone.
        g->m_hMainFrmGC = -1;
        g->m_pMainGraphicBuffer = nullptr;
      }
      break;
    }
    default:
      break;
  }
  SysDebugPrintf(WM_CODE_TRACE, "WmSetWindowOverlayState to %d\n", state);
  return TRUE;
}

BOOL CWmWindow::SetTvOutDisplayStyle(WmTvOutDisplayStyle s) {
  m_oWindowGraphic->m_tvoutDisplayStyle = s;
  SysDebugPrintf(WM_CODE_TRACE, "SetTvOutDisplayStyle: hWin %d style %d\n", m_hThisWin, s);
  return TRUE;
}

WmTvOutDisplayExpansion CWmWindow::GetTvOutDisplayExpansion() const {
  SysDebugPrintf(WM_CODE_TRACE, "GetTvOutDisplayExpansion: hWin %d expansion %d\n", m_hThisWin,
                 m_oWindowGraphic->m_tvoutDisplayExpansion);
  return m_oWindowGraphic->m_tvoutDisplayExpansion;
}

BOOL CWmWindow::SetTvOutDisplayExpansion(WmTvOutDisplayExpansion e) {
  if (m_oWindowGraphic->m_tvoutDisplayExpansion != e) {
    m_oWindowGraphic->m_tvoutDisplayExpansion = e;
    SysDebugPrintf(WM_CODE_TRACE, "SetTvOutDisplayExpansion: hWin %d expansion %d\n", m_hThisWin,
                   e);
  } else {
    SysDebugPrintf(WM_CODE_TRACE, "SetTvOutDisplayExpansion: hWin %d expansion %d unchanged\n",
                   m_hThisWin, e);
  }
  return TRUE;
}

// An id without an override yields d, so the caller passes the value it would otherwise use.
INT32 CWmWindow::GetShapeConfig(INT32 id, INT32 d) const {
  return GetConfig(m_oWindowGraphic->m_shapeConfigMap, id, d);
}
INT32 CWmWindow::GetSubShapeConfig(INT32 id, INT32 d) const {
  return GetConfig(m_oWindowGraphic->m_subShapeConfigMap, id, d);
}
INT32 CWmWindow::GetColorConfig(INT32 id, INT32 d) const {
  return GetConfig(m_oWindowGraphic->m_colorConfigMap, id, d);
}
INT32 CWmWindow::GetFontConfig(INT32 id, INT32 d) const {
  return GetConfig(m_oWindowGraphic->m_fontConfigMap, id, d);
}
// The first write creates the map; FALSE means that it could not be allocated.
BOOL CWmWindow::SetShapeConfig(INT32 id, INT32 v) {
  return SetConfig(m_oWindowGraphic->m_shapeConfigMap, id, v);
}
BOOL CWmWindow::SetSubShapeConfig(INT32 id, INT32 v) {
  return SetConfig(m_oWindowGraphic->m_subShapeConfigMap, id, v);
}
BOOL CWmWindow::SetColorConfig(INT32 id, INT32 v) {
  return SetConfig(m_oWindowGraphic->m_colorConfigMap, id, v);
}
BOOL CWmWindow::SetFontConfig(INT32 id, INT32 v) {
  return SetConfig(m_oWindowGraphic->m_fontConfigMap, id, v);
}

BOOL CWmWindow::SetFrameBufferToMain() {
  ASSERT_TEXT(GetMainGraphicBuffer() != nullptr, "GetMainGraphicBuffer()");
  // The screen indexes gSI, so the range is checked first. For a screen outside it nothing is
  // written and the result is still TRUE.
  if (m_destinationScreen >= SCREEN_0 && m_destinationScreen < SCREEN_MAX)
    gSI[m_destinationScreen].frmBufInfo.pFrmbuf = GetMainGraphicBuffer();
  return TRUE;
}

// Looked up through the manager on each call, so the result follows changes in the tree. Test it
// for null before use, as SetOverlayState does.
CWmWindow* CWmWindow::GetParentWindow() const {
  return m_oManager->GetWindow(
      m_oManager->GetParentWindowHandle(WINDOWTREE_CREATE_ORDER, m_hThisWin));
}
CWmWindow* CWmWindow::GetPrevWindowObject() const {
  return m_oManager->GetWindow(
      m_oManager->GetPrevWindowHandle(WINDOWTREE_CREATE_ORDER, m_hThisWin));
}
CWmWindow* CWmWindow::GetNextWindowObject() const {
  return m_oManager->GetWindow(
      m_oManager->GetNextWindowHandle(WINDOWTREE_CREATE_ORDER, m_hThisWin));
}
CWmWindow* CWmWindow::GetFirstChildWindow() const {
  return m_oManager->GetWindow(
      m_oManager->GetFirstChildHandle(WINDOWTREE_CREATE_ORDER, m_hThisWin));
}

// The count lives on the main window, so all windows below the same main window share one count.
BOOL CWmWindow::IncreaseMainWindowGCRef() {
  CWmWindow* main = m_oManager->GetWindow(m_oManager->GetMainWindowHandle(m_hThisWin));
  if (main == nullptr) return FALSE;
  main->m_gcReferenceCnt++;
  return TRUE;
}

BOOL CWmWindow::DecreaseMainWindowGCRef() {
  CWmWindow* main = m_oManager->GetWindow(m_oManager->GetMainWindowHandle(m_hThisWin));
  if (main == nullptr) return FALSE;
  // The count stops at zero: a surplus decrease changes nothing and still returns TRUE, and FALSE
  // only means that no main window was found.
  if (main->m_gcReferenceCnt > 0) main->m_gcReferenceCnt--;
  return TRUE;
}

}  // namespace VEZU
