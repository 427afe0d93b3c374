// The vector-animation window (CWsFlash.h): creation and its player, the
// file of the display's orientation, geometry, playback and its focus and
// visibility rules, key and touch forwarding with the held-key repeat, and
// the settings forwarded to the player.
//
// Relies on the widget conventions, the timer adaptor, the main window,
// the file manager, the DRM service (protected files), the phone status,
// the graphics core and the media engine's players.
#include "CWsFlash.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <type_traits>

#include "CWsMain.h"
#include "DevPhoneStatus.h"
#include "FileMgr.h"
#include "MemMgr.h"
#include "Registry.h"
#include "WmGrpInterfaceCIF.h"
#include "WmWinOverlayCIF.h"
#include "WsWidgetFactory.h"
#include "drm/DrmFiles.h"

namespace {
VEZU::CWmWindowManager* const pWindowManager = VEZU::CWmWindowManager::GetInstance();

constexpr COLOR FLASH_BG_COLOR = 0xFFFF;
constexpr HFNT FLASH_FONT = 8;
constexpr INT32 WS_SHAPE_SECONDARY_INDICATOR_HEIGHT = 474;
constexpr INT32 MAIN_STYLE_SECONDARY_INDICATOR = 0x100;
constexpr const char* HORIZONTAL_FOLDER = "Horizontal";
constexpr int FLASH_REAL_EXT_SIZE = 13;  // a protected file's header holds 12

bool IsContentKey(UINT16 code) {
  return (code >= VK_HP_LEFT && code <= VK_HP_RIGHT) || code == VK_HP_SIDEUP ||
         code == VK_HP_SIDEDOWN;
}

bool FileExists(const char* path) {
  FmFileAttribute attr;
  memset(&attr, 0, sizeof attr);
  return FmGetFileAttributes(path, &attr) != FALSE;
}

// Case-free comparison of ASCII texts.
bool SameNoCase(const char* a, const char* b) {
  for (; *a != 0 && *b != 0; ++a, ++b) {
    char ca = *a >= 'a' && *a <= 'z' ? (char)(*a - 32) : *a;
    char cb = *b >= 'a' && *b <= 'z' ? (char)(*b - 32) : *b;
    if (ca != cb) return false;
  }
  return *a == *b;
}

// The extension of the path's last component ("" when none).
const char* ExtensionOf(const char* path) {
  const char* slash = strrchr(path, '/');
  const char* name = slash != nullptr ? slash + 1 : path;
  const char* dot = strrchr(name, '.');
  return dot != nullptr ? dot + 1 : "";
}
}  // namespace

int CWsFlash::m_popupCount = 0;
BOOL CWsFlash::m_contentTestMode = FALSE;

// ---- Main window adaptor -----------------------------------------------------------------

BOOL CWsFlashWindowEventAdaptor::Expose(WmState* pState, const WmEvent& event) {
  m_pFlash->MainExposed(pState, event);
  return VEZU::CWmWindowEventAdaptor::Expose(pState, event);
}

BOOL CWsFlashWindowEventAdaptor::Hide(WmState* pState, const WmEvent& event) {
  m_pFlash->MainHidden(pState, event);
  return VEZU::CWmWindowEventAdaptor::Hide(pState, event);
}

// ---- Creation ------------------------------------------------------------------------------

CWsFlash::CWsFlash(INT32 windowType, WmScreen screen, HWIN hParent, INT32 style, const WmRect& rect,
                   const char* szFilename, void* renderCallback)
    : VEZU::CWmWindow(windowType, screen, hParent, "UNKNOWN"),
      m_hPlayer(-1),
      m_pEditFieldEventAdaptor(nullptr),
      m_pFlashWindowEventAdaptor(nullptr),
      m_pRenderCallback(nullptr),
      m_contentType(FLASH_CONTENT_TYPE_INVALID),
      m_quality((WsFlashQuality)255),
      m_repeatMode((WsFlashRepeatMode)255),
      m_hWinInputPopup(-1),
      m_hWinInputEditField(-1),
      m_hWinOldFocus(-1),
      m_hPlayerGC(-1),
      m_bPlay(FALSE),
      m_bPause(FALSE),
      m_bFocusPause(FALSE),
      m_bDraw(FALSE),
      m_bPlayOnceAfterPause(FALSE),
      m_szFilename{},
      m_pmszInputText(nullptr),
      m_nMaxStrLength(0),
      m_nTextStyle(0),
      m_bChangeMainStyle(FALSE),
      m_nOldMainStyle(0),
      m_nKeyCode(0),
      m_bLongPressed(FALSE),
      m_ptTouch{0, 0},
      m_bTouchLongPressed(FALSE),
      m_pTimer(nullptr),
      m_eventCallback(nullptr),
      m_asExtensionCallback(nullptr),
      m_httpRequestCallback(nullptr),
      m_bEnableLongPressed(FALSE),
      m_bNeedResize(FALSE),
      m_bChangeLayout(FALSE),
      m_bFlashFirstDepth(TRUE),
      m_bApplyForm(FALSE),
      m_hWinMain(-1),
      m_bCountedInPopup(FALSE) {
  VEZU::CWmKeyListener::SetType(LISTENER_TYPE_KEY);
  VEZU::CWmWindowListener::SetType(LISTENER_TYPE_WINDOW);
  VEZU::CWmFocusListener::SetType(LISTENER_TYPE_FOCUS);
  VEZU::CWmTouchListener::SetType(LISTENER_TYPE_TOUCH);
  SetClassName("CWsFlash");
  if (GetErrorCode() != E_SUCCESS) return;
  SetWindowStyle(style);
  WmRect r = rect;
  InitRect(hParent, style, &r);
  SetWindowRect(r);
  if (!Initialize(szFilename, renderCallback) || !Resize()) {
    SetErrorCode(E_FAILURE);
    return;
  }
  m_hWinMain = pWindowManager->GetMainWindowHandle(GetHandle());
  VEZU::CWmWindow* pMain = pWindowManager->GetWindow(m_hWinMain);
  m_pFlashWindowEventAdaptor = new CWsFlashWindowEventAdaptor(this);
  if (pMain == nullptr || m_pFlashWindowEventAdaptor == nullptr ||
      !pMain->AddWindowListener(m_pFlashWindowEventAdaptor))
    SetErrorCode(E_FAILURE);
}

CWsFlash::~CWsFlash() { TearDown(); }

// The window's parts go while the window and its main window still exist
// (the destroy event), or at the latest with the object; a second call
// finds nothing left.
void CWsFlash::TearDown() {
  // An open text-input popup goes first and the main window gets its own
  // style back.
  if (m_bChangeMainStyle || m_hWinInputPopup != -1 || m_pmszInputText != nullptr)
    CloseInputPopup(FALSE, FALSE);
  delete m_pEditFieldEventAdaptor;
  m_pEditFieldEventAdaptor = nullptr;
  if (m_bCountedInPopup) {
    --m_popupCount;
    m_bCountedInPopup = FALSE;
  }
  DeleteRepeatTimer();
  if (m_pFlashWindowEventAdaptor != nullptr) {
    VEZU::CWmWindow* pMain = pWindowManager->GetWindow(m_hWinMain);
    if (pMain != nullptr) pMain->RemoveListener(m_pFlashWindowEventAdaptor, LISTENER_TYPE_WINDOW);
    delete m_pFlashWindowEventAdaptor;
    m_pFlashWindowEventAdaptor = nullptr;
  }
  ReleaseContext();
  if (BgPlayer() != -1) DeleteBgAnimation();
  if (m_hPlayer != -1) {
    if (m_contentType == FLASH_CONTENT_TYPE_FLASH)
      WmeDestroyFlash(m_hPlayer);
    else if (m_contentType == FLASH_CONTENT_TYPE_SVG)
      WmeDestroySVG(m_hPlayer);
    else
      SysDebugPrintf(WS_CODE_ERR, "Flash Destructor: Invalid content type! [%d]\n", m_contentType);
    m_hPlayer = -1;
  }
}

BOOL CWsFlash::Destroy(WmState*, const WmEvent&) {
  TearDown();
  return TRUE;
}

CWsFlash* CWsFlash::Create(HWIN hWinParent, INT32 style, int x, int y, int w, int h,
                           const char* szFilename, void* renderCallback,
                           WsListenerVector* pWinListeners) {
  if (!WsVerifyParent(hWinParent) || !WsCheckCreateRect(w, h)) return nullptr;
  const WmRect rect = {x, y, w, h};
  CWsFlash* p = new CWsFlash(WINDOW_FLASH, CWmLibGetScreen(hWinParent), hWinParent, style, rect,
                             szFilename, renderCallback);
  return WsFinishCreate(p, pWinListeners);
}

CWsFlash* CWsFlash::CreateInForm(HWIN hWinParent, INT32 style, INT32 did, INT32 form, INT32 item,
                                 const char* szFilename, void* renderCallback,
                                 WsListenerVector* pWinListeners) {
  return CWsWidgetFactory<CWsFlash, WINDOW_FLASH>::CreateInForm(
      hWinParent, did, form, item, nullptr, [&](const WmRect& rect) {
        return Create(hWinParent, style, rect.x, rect.y, rect.w, rect.h, szFilename, renderCallback,
                      pWinListeners);
      });
}

// A full-screen window covers its main window with the furniture: y above
// the client area by the indicator, title or secondary indicator height.
BOOL CWsFlash::InitRect(HWIN hParent, INT32 style, WmRect* pRect) {
  if ((style & FLASH_STYLE_FULLSCREEN) == 0 || pRect == nullptr) return FALSE;
  VEZU::CWmWindow* pMain = pWindowManager->GetWindow(pWindowManager->GetMainWindowHandle(hParent));
  if (pMain == nullptr) return FALSE;
  const INT32 ms = pMain->GetWindowStyle();
  INT32 y = 0;
  if ((ms & MAIN_STYLE_INDICATOR) != 0) {
    y = -WsGetShape(pMain, WS_SHAPE_MAIN_INDICATOR_HEIGHT);
    if ((ms & MAIN_STYLE_SECONDARY_INDICATOR) != 0)
      y -= WsGetShape(pMain, WS_SHAPE_SECONDARY_INDICATOR_HEIGHT);
  } else if ((ms & MAIN_STYLE_TITLE) != 0) {
    y -= WsGetShape(pMain, WS_SHAPE_MAIN_TITLE_HEIGHT);
  } else if ((ms & MAIN_STYLE_MENU_TITLE) != 0) {
    y -= WsGetShape(pMain, WS_SHAPE_MAIN_MENU_TITLE_HEIGHT);
  } else if ((ms & MAIN_STYLE_SECONDARY_INDICATOR) != 0) {
    y -= WsGetShape(pMain, WS_SHAPE_SECONDARY_INDICATOR_HEIGHT);
  }
  pRect->y = y;
  pRect->h = pMain->GetWindowRect().h;
  return TRUE;
}

BOOL CWsFlash::Initialize(const char* szFilename, void* renderCallback) {
  SetBorderType(0);
  SetBgColor(FLASH_BG_COLOR);
  SetFgColor(0);
  SetFont(FLASH_FONT);
  AdjustClientRect();
  m_pRenderCallback = renderCallback;
  if (szFilename == nullptr || strlen(szFilename) >= FLASH_FILENAME_SIZE) {
    SysDebugPrintf(WS_CODE_ERR, "initialize: file name is invalid or too long!\n");
    return FALSE;
  }
  // The content test mode of the registry file; in test mode a file of the
  // same name in the test folder stands in for the content.
  const HReg hReg = RegLoad(FLASH_TEST_CASE_FILE, REG_LOAD_READ);
  if (hReg == -1) {
    SysDebugPrintf(WS_CODE_INFO, "CWsFlash::Initialize : can't fild FlashTestCase.ini file\n");
    m_contentTestMode = FALSE;
  } else {
    INT32 mode = 0;
    if (!RegGetInt(hReg, "FLASH_TEST_CASE", "FLASH_TEST_MODE", &mode)) mode = 0;
    m_contentTestMode = mode != 0;
    RegUnload(hReg);
  }
  const char* path = szFilename;
  char szNewFilePath[FLASH_FILENAME_SIZE + 32];
  if (m_contentTestMode) {
    const char* slash = strrchr(szFilename, '/');
    const int n = snprintf(szNewFilePath, sizeof szNewFilePath, "%s/%s", FLASH_TEST_CONTENT_DIR,
                           slash != nullptr ? slash + 1 : szFilename);
    if (FileExists(szNewFilePath)) {
      SysDebugPrintf(WS_CODE_INFO, "initialize: szNewFilePath = \"%s\"\n", szNewFilePath);
      if (n >= FLASH_FILENAME_SIZE) {
        SysDebugPrintf(WS_CODE_ERR, "initialize: szNewFilePath length [%s] is too long !\n",
                       szNewFilePath);
        return FALSE;
      }
      path = szNewFilePath;
    }
  }
  memcpy(m_szFilename, path, strlen(path) + 1);
  m_hPlayer = -1;
  m_hPlayerGC = -1;
  m_hWinInputPopup = m_hWinInputEditField = m_hWinOldFocus = -1;
  m_bPlay = m_bPause = m_bFocusPause = m_bDraw = m_bPlayOnceAfterPause = FALSE;
  m_quality = (WsFlashQuality)255;
  m_repeatMode = (WsFlashRepeatMode)255;
  m_bFlashFirstDepth = TRUE;
  if ((GetWindowStyle() & FLASH_STYLE_FULLSCREEN) != 0) SetDoClipping(FALSE);
  // A protected file names its content's real extension inside.
  const char* ext = ExtensionOf(m_szFilename);
  char realExt[FLASH_REAL_EXT_SIZE] = {};
  if (Drm2GetDrmFileInfo(m_szFilename) != DRM_FILE_KIND_NONE) {
    if (!Drm2GetRealExtFromDrmFile(m_szFilename, realExt, (int)sizeof realExt - 1)) {
      SysDebugPrintf(WS_CODE_ERR, "initialize: no real extension in [%s]\n", m_szFilename);
      return FALSE;
    }
    ext = realExt;
  }
  if (SameNoCase(ext, "SVG") || SameNoCase(ext, "SVGZ")) {
    m_contentType = FLASH_CONTENT_TYPE_SVG;
  } else if (SameNoCase(ext, "SWF") || SameNoCase(ext, "IMSWF")) {
    RenameFileByLCDType();
    m_contentType = FLASH_CONTENT_TYPE_FLASH;
  } else {
    SysDebugPrintf(WS_CODE_ERR, "initialize: not a vector-animation file [%s]\n", m_szFilename);
    return FALSE;
  }
  if (!CreatePlayer()) return FALSE;
  m_bFlashFirstDepth = TRUE;
  return TRUE;
}

void CWsFlash::ReleaseContext() {
  if (m_hPlayerGC == -1) return;
  // An overlay window's state goes to 4 with its overlay context; a window
  // the window core has taken down already gave its overlay context back.
  if ((GetWindowStyle() & FLASH_STYLE_OVERLAY) != 0) {
    if (pWindowManager->IsWindowValid(GetHandle())) __WmDisableOverlayWindow(GetHandle());
  } else
    WmDeleteGC(m_hPlayerGC);
  m_hPlayerGC = -1;
}

BOOL CWsFlash::CreatePlayer() {
  const BOOL bOverlay = (GetWindowStyle() & FLASH_STYLE_OVERLAY) != 0;
  const INT32 style = GetWindowStyle();
  if (bOverlay) {
    SetOverlayState(WINDOW_STATE_OVERLAY_ENABLE);
    __WmEnableOverlayWindow(GetHandle());
    m_hPlayerGC = WmGetOverlayWindowGC(GetHandle());
    if (m_hPlayerGC <= 0) {
      m_hPlayerGC = -1;
      __WmDisableOverlayWindow(GetHandle());
      SysDebugPrintf(WS_CODE_ERR, "initialize: m_hPlayerGC is invalid!\n");
      return FALSE;
    }
  } else {
    m_hPlayerGC = WmCreateWindowGC(GetHandle());
    if (m_hPlayerGC == -1) {
      SysDebugPrintf(WS_CODE_ERR, "initialize: GC creation is failed!\n");
      return FALSE;
    }
  }
  WmRect gc = {0, 0, 0, 0};
  WmGetGCRect(m_hPlayerGC, &gc);
  WmClearGC(m_hPlayerGC);
  const uint32_t param = (uint32_t)GetHandle();
  if (m_contentType == FLASH_CONTENT_TYPE_FLASH) {
    uint32_t flags = bOverlay ? 0x1001 : 1;
    if (style & FLASH_STYLE_VIDEO) flags |= 0x80;
    if (style & FLASH_STYLE_RENDER_CALLBACK) flags |= 0x40;
    if (style & FLASH_STYLE_SET_CALLBACK_SYNC) flags |= 0x400;
    if (style & FLASH_STYLE_RENDERER_HW) flags |= 0x800;
    if (style & FLASH_STYLE_NOCHECK_FILEPATH) flags |= 0x4000;
    if (style & FLASH_STYLE_LIST) flags |= 0x10000;
    flags |= 0x2000;
    m_hPlayer =
        WmeCreateFlash(m_hPlayerGC, 0, 0, gc.w, gc.h, flags, m_szFilename, m_pRenderCallback);
    if (m_hPlayer == -1) {
      ReleaseContext();
      SysDebugPrintf(WS_CODE_ERR, "initialize: WmeCreateFlash() is failed!\n");
      return FALSE;
    }
    WmeSetFlashNotifyCallback(m_hPlayer, NotifyCallback, param);
    WmeSetFlashRepeatMode(m_hPlayer, FLASH_REPEAT_LOOP);
    WmeSetFlashEventCallback(m_hPlayer, EventCallback, param);
    WmeSetFlashHttpRequestCallback(m_hPlayer, HttpRequestCallback, param);
    WmeSetFlashQuality(m_hPlayer, FLASH_QUALITY_MEDIUM);
    if (InPopupMain()) {
      ++m_popupCount;
      m_bCountedInPopup = TRUE;
    }
    WmeSetFlashTransparentLevel(m_hPlayer, 0);
    WmeFlashInfo* pInfo = WmeGetFlashInfo(m_hPlayer);
    if (pInfo != nullptr) pInfo->bEnableThemeBg = TRUE;
    return TRUE;
  }
  uint32_t flags = bOverlay ? 5 : 1;
  if (style & FLASH_STYLE_RENDER_CALLBACK) flags |= 8;
  m_hPlayer = WmeCreateSVG(m_hPlayerGC, 0, 0, gc.w, gc.h, flags, m_szFilename, m_pRenderCallback);
  if (m_hPlayer == -1) {
    ReleaseContext();
    SysDebugPrintf(WS_CODE_ERR, "initialize: WmeCreateSVG() is failed!\n");
    return FALSE;
  }
  return TRUE;
}

// Landscape: the same name in a subfolder "Horizontal" of its folder when
// that exists; portrait: out of a folder "Horizontal" into its parent when
// that exists. Paths that would not fit keep the name as it is.
BOOL CWsFlash::RenameFileByLCDType() {
  const UINT32 lcd = PhsGetStatus(PS_LCDTYPE);
  const char* slash = strrchr(m_szFilename, '/');
  if (slash == nullptr) return FALSE;
  const std::string dir(m_szFilename, slash - m_szFilename);
  const std::string name(slash + 1);
  const size_t parentSlash = dir.rfind('/');
  const std::string folder = parentSlash == std::string::npos ? dir : dir.substr(parentSlash + 1);
  std::string candidate;
  if (lcd == PHS_LCD_HORIZONTAL && folder != HORIZONTAL_FOLDER) {
    candidate = dir + "/" + HORIZONTAL_FOLDER + "/" + name;
  } else if (lcd == PHS_LCD_VERTICAL && folder == HORIZONTAL_FOLDER &&
             parentSlash != std::string::npos) {
    candidate = dir.substr(0, parentSlash) + "/" + name;
  } else {
    return FALSE;
  }
  if (candidate.size() >= FLASH_FILENAME_SIZE || !FileExists(candidate.c_str())) return FALSE;
  memcpy(m_szFilename, candidate.c_str(), candidate.size() + 1);
  return TRUE;
}

// ---- Window state ----------------------------------------------------------------------------

BOOL CWsFlash::InPopupMain() const {
  VEZU::CWmWindow* pMain = pWindowManager->GetWindow(
      pWindowManager->GetMainWindowHandle(const_cast<CWsFlash*>(this)->GetHandle()));
  return pMain != nullptr && (pMain->GetWindowStyle() & MAIN_STYLE_POPUP) != 0;
}

BOOL CWsFlash::BlockedByPopup(const char* log) {
  if (InPopupMain() || m_popupCount <= 0) return FALSE;
  SysDebugPrintf(WS_CODE_INFO, log, (int)GetHandle());
  return TRUE;
}

BOOL CWsFlash::IsFocused() const {
  const HWIN h = GetHandle();
  return CWsLibGetFocusWindowByMain(h) == h;
}

BOOL CWsFlash::MainVisible() const {
  const HWIN hMain = pWindowManager->GetMainWindowHandle(GetHandle());
  return hMain != -1 && pWindowManager->IsVisibleWindow(hMain);
}

void CWsFlash::ClearHeld() {
  m_nKeyCode = 0;
  m_bLongPressed = FALSE;
  m_ptTouch = WmPoint{0, 0};
  m_bTouchLongPressed = FALSE;
}

void CWsFlash::DeleteRepeatTimer() {
  delete m_pTimer;
  m_pTimer = nullptr;
}

// ---- Playback --------------------------------------------------------------------------------

BOOL CWsFlash::Play() {
  if (BlockedByPopup("WsPlayFlash: This isn't the top of the flash. [%d]\n")) return TRUE;
  if (!IsFocused() && (GetWindowStyle() & FLASH_STYLE_NOFOCUS_ANIMATION) == 0) {
    SysDebugPrintf(WS_CODE_INFO, "WsPlayFlash: Cannot play animation!\n");
    return FALSE;
  }
  m_bPlay = TRUE;
  m_bPause = FALSE;
  m_bPlayOnceAfterPause = TRUE;
  if (m_contentType == FLASH_CONTENT_TYPE_FLASH) return WmePlayFlashByShowFlag(m_hPlayer, 1);
  if (m_contentType == FLASH_CONTENT_TYPE_SVG) return WmePlaySVG(m_hPlayer, 1) != 0;
  return FALSE;
}

BOOL CWsFlash::PlayByShowFlag(BOOL bShow) {
  if (BlockedByPopup("WsPlayFlash: This isn't the top of the flash. [%d]\n")) return TRUE;
  if (!IsFocused() && (GetWindowStyle() & FLASH_STYLE_NOFOCUS_ANIMATION) == 0) {
    SysDebugPrintf(WS_CODE_INFO, "WsPlayFlashByShowFlag: Cannot play animation!\n");
    return FALSE;
  }
  m_bPlay = TRUE;
  m_bPause = FALSE;
  m_bPlayOnceAfterPause = TRUE;
  if (m_contentType == FLASH_CONTENT_TYPE_FLASH) return WmePlayFlashByShowFlag(m_hPlayer, bShow);
  if (m_contentType == FLASH_CONTENT_TYPE_SVG) return WmePlaySVG(m_hPlayer, bShow) != 0;
  return FALSE;
}

BOOL CWsFlash::Stop() {
  DeleteRepeatTimer();
  ClearHeld();
  m_bPlay = FALSE;
  m_bPause = FALSE;
  if (m_contentType == FLASH_CONTENT_TYPE_FLASH) return WmeStopFlash(m_hPlayer) != 0;
  if (m_contentType == FLASH_CONTENT_TYPE_SVG) return WmeStopSVG(m_hPlayer) != 0;
  return FALSE;
}

BOOL CWsFlash::Pause() {
  DeleteRepeatTimer();
  ClearHeld();
  m_bPause = TRUE;
  m_bPlayOnceAfterPause = FALSE;
  if (m_contentType == FLASH_CONTENT_TYPE_FLASH) return WmePauseFlash(m_hPlayer, 1) != 0;
  if (m_contentType == FLASH_CONTENT_TYPE_SVG) return WmePauseSVG(m_hPlayer, 1) != 0;
  return FALSE;
}

BOOL CWsFlash::Resume() {
  if (BlockedByPopup("resume: This isn't the top of the flash. [%d]\n")) return TRUE;
  if (!m_bPlay) return TRUE;
  const HWIN hMain = pWindowManager->GetMainWindowHandle(GetHandle());
  if (pWindowManager->GetTopVisibleMainWindow(SCREEN_0, TRUE) != hMain) return FALSE;
  if (!IsFocused() && (GetWindowStyle() & FLASH_STYLE_NOFOCUS_ANIMATION) == 0) return FALSE;
  m_bPause = FALSE;
  m_bPlayOnceAfterPause = TRUE;
  if (m_contentType == FLASH_CONTENT_TYPE_FLASH) return WmePlayFlashByShowFlag(m_hPlayer, 1);
  if (m_contentType == FLASH_CONTENT_TYPE_SVG) return WmeResumeSVG(m_hPlayer, 1) != 0;
  return FALSE;
}

BOOL CWsFlash::DrawImage() {
  if (BlockedByPopup("WsPlayFlash: This isn't the top of the flash. [%d]\n")) return TRUE;
  return DrawPlayer(FALSE);
}

// The drawing of the Draw listener and of DrawImage: an overlay window that
// does not cover its main window clears its window first; after a layout
// reload (bLayout: the listener only) the content hears the LCD type; then
// the player draws and registers its overlay unless playing resumed over a
// picture already drawn.
BOOL CWsFlash::DrawPlayer(BOOL bLayout) {
  const INT32 style = GetWindowStyle();
  if ((style & FLASH_STYLE_OVERLAY) != 0 && (style & FLASH_STYLE_FULLSCREEN) == 0) {
    const HGC hGC = WmCreateWindowGC(GetHandle());
    if (hGC == -1) {
      SysDebugPrintf(WS_CODE_ERR, "__WsFlashDrawProc: WmCreateWindowGC is failed!\n");
      return FALSE;
    }
    WmClearGC(hGC);
    WmDeleteGC(hGC);
  }
  if (bLayout && m_bChangeLayout) {
    SendContentEvent("changeLcdType", (int)PhsGetStatus(PS_LCDTYPE));
    m_bChangeLayout = FALSE;
  }
  if (m_contentType == FLASH_CONTENT_TYPE_FLASH)
    WmeDrawFlash(m_hPlayer);
  else if (m_contentType == FLASH_CONTENT_TYPE_SVG)
    WmeDrawSVG(m_hPlayer);
  else
    return FALSE;
  if (!(m_bPlayOnceAfterPause && m_bDraw) && MainVisible())
    WmeRegisterOverlayByPlayer(m_hPlayer, m_contentType == FLASH_CONTENT_TYPE_FLASH ? 0 : 1);
  m_bDraw = TRUE;
  return TRUE;
}

BOOL CWsFlash::ShowImage() {
  if (m_contentType == FLASH_CONTENT_TYPE_FLASH) return WmeShowFlash(m_hPlayer) != 0;
  if (m_contentType == FLASH_CONTENT_TYPE_SVG) return WmeShowSVG(m_hPlayer) != 0;
  return FALSE;
}

// ---- Geometry --------------------------------------------------------------------------------

BOOL CWsFlash::SetRect(int x, int y, int w, int h, BOOL bForceChange) {
  if (!pWindowManager->IsVisibleWindow(GetHandle())) {
    m_bNeedResize = TRUE;
    SysDebugPrintf(WS_CODE_INFO, "setRect: This window is not visible. [%d]\n", (int)GetHandle());
    return TRUE;
  }
  m_bNeedResize = FALSE;
  const WmRect& abs = GetAbsRect();
  WmRect gc = {0, 0, 0, 0};
  if (m_hPlayerGC != -1) WmGetGCRect(m_hPlayerGC, &gc);
  const bool covers = m_hPlayerGC != -1 && gc.x == abs.x && gc.y == abs.y && gc.w == abs.w &&
                      gc.h == abs.h && gc.w == w && gc.h == h;
  (void)x;
  (void)y;
  if ((GetWindowStyle() & FLASH_STYLE_OVERLAY) != 0) {
    if (covers) return TRUE;
    WmRefreshOverlayWindow(GetHandle());
  } else if (!covers || bForceChange) {
    if (m_hPlayerGC != -1) WmDeleteGC(m_hPlayerGC);
    m_hPlayerGC = WmCreateWindowGC(GetHandle());
    if (m_hPlayerGC == -1) {
      SysDebugPrintf(WS_CODE_ERR, "setRect: GC creation is failed!\n");
      return FALSE;
    }
    WmClearGC(m_hPlayerGC);
  }
  WmGetGCRect(m_hPlayerGC, &gc);
  if (m_contentType == FLASH_CONTENT_TYPE_FLASH) {
    WmeSetFlashGC(m_hPlayer, m_hPlayerGC);
    WmeSetFlashRect(m_hPlayer, gc.x, gc.y, gc.w, gc.h);
  } else if (m_contentType == FLASH_CONTENT_TYPE_SVG) {
    WmeSetSvgGC(m_hPlayer, m_hPlayerGC);
    WmeSetSvgRect(m_hPlayer, gc.x, gc.y, gc.w, gc.h);
  }
  return TRUE;
}

BOOL CWsFlash::Resize() {
  if (m_bApplyForm) {
    WmRect form = {0, 0, 0, 0};
    if (RsrcFormWindowGetRect(GetHandle(), &form) == 1) SetWindowRect(form);
  }
  if ((GetWindowStyle() & FLASH_STYLE_FULLSCREEN) != 0) {
    WmRect r = GetWindowRect();
    VEZU::CWmWindow* pParent = GetParentWindow();
    if (pParent != nullptr && InitRect(pParent->GetHandle(), GetWindowStyle(), &r))
      SetWindowRect(r);
  }
  AdjustClientRect();
  AdjustAbsRect();
  const WmRect r = GetWindowRect();
  if (!SetRect(r.x, r.y, r.w, r.h, FALSE)) {
    SysDebugPrintf(WS_CODE_ERR, "resize: setRect is failed!\n");
    return FALSE;
  }
  if (GetBorderType() == 0 || GetBorderType() == 1) {
    SetLeftBorder(0);
    SetRightBorder(0);
    SetTopBorder(0);
    SetBottomBorder(0);
  }
  SetFont(FLASH_FONT);
  SysDebugPrintf(WS_CODE_INFO, "resize [%d]!\n", (int)GetHandle());
  return TRUE;
}

// ---- Forwarded settings --------------------------------------------------------------------

namespace {
// The log of an operation for an invalid content type.
void LogInvalid(const char* op, int type) {
  SysDebugPrintf(WS_CODE_ERR, "%s: Invalid content type! [%d]\n", op, type);
}
}  // namespace

BOOL CWsFlash::SetQuality(WsFlashQuality quality) {
  m_quality = quality;
  if (m_contentType == FLASH_CONTENT_TYPE_FLASH) return WmeSetFlashQuality(m_hPlayer, quality);
  if (m_contentType == FLASH_CONTENT_TYPE_SVG) return WmeSetSvgQuality(m_hPlayer, quality);
  LogInvalid("WsSetFlashQuality", m_contentType);
  return FALSE;
}

BOOL CWsFlash::GetQuality(WsFlashQuality* pQuality) const {
  if (pQuality == nullptr) return FALSE;
  *pQuality = m_quality;
  return TRUE;
}

BOOL CWsFlash::SetRepeatMode(WsFlashRepeatMode mode) {
  m_repeatMode = mode;
  if (m_contentType == FLASH_CONTENT_TYPE_FLASH) return WmeSetFlashRepeatMode(m_hPlayer, mode);
  if (m_contentType == FLASH_CONTENT_TYPE_SVG) return WmeSetSvgRepeatMode(m_hPlayer, mode);
  LogInvalid("WsSetFlashRepeatMode", m_contentType);
  return FALSE;
}

BOOL CWsFlash::GetRepeatMode(WsFlashRepeatMode* pMode) const {
  if (pMode == nullptr) return FALSE;
  *pMode = m_repeatMode;
  return TRUE;
}

BOOL CWsFlash::GetDimension(int* pW, int* pH) {
  if (m_contentType == FLASH_CONTENT_TYPE_FLASH) return WmeGetFlashDimension(m_hPlayer, pW, pH);
  if (m_contentType == FLASH_CONTENT_TYPE_SVG) return WmeGetSvgDimension(m_hPlayer, pW, pH);
  LogInvalid("WsGetFlashDimension", m_contentType);
  return FALSE;
}

BOOL CWsFlash::SetClipRect(int x, int y, int w, int h) {
  if (m_contentType == FLASH_CONTENT_TYPE_FLASH) return WmeSetFlashClipRect(m_hPlayer, x, y, w, h);
  if (m_contentType == FLASH_CONTENT_TYPE_SVG) return WmeSetSvgClipRect(m_hPlayer, x, y, w, h);
  LogInvalid("WsSetFlashClipRect", m_contentType);
  return FALSE;
}

BOOL CWsFlash::GetClipRect(WmRect* pRect) {
  if (pRect == nullptr) return FALSE;
  int x = 0, y = 0, w = 0, h = 0;
  BOOL ok = FALSE;
  if (m_contentType == FLASH_CONTENT_TYPE_FLASH)
    ok = WmeGetFlashClipRect(m_hPlayer, &x, &y, &w, &h);
  else if (m_contentType == FLASH_CONTENT_TYPE_SVG)
    ok = WmeGetSvgClipRect(m_hPlayer, &x, &y, &w, &h);
  else
    LogInvalid("WsGetFlashClipRect", m_contentType);
  if (ok) *pRect = WmRect{x, y, w, h};
  return ok;
}

BOOL CWsFlash::EnableSound(BOOL b) {
  if (m_contentType == FLASH_CONTENT_TYPE_FLASH) return WmeEnableFlashSound(m_hPlayer, b);
  if (m_contentType == FLASH_CONTENT_TYPE_SVG) return WmeEnableSvgSound(m_hPlayer, b);
  LogInvalid("WsEnableFlashSound", m_contentType);
  return FALSE;
}

BOOL CWsFlash::IsSoundEnabled() {
  if (m_contentType == FLASH_CONTENT_TYPE_FLASH) return WmeIsFlashSoundEnabled(m_hPlayer);
  if (m_contentType == FLASH_CONTENT_TYPE_SVG) return WmeIsSvgSoundEnabled(m_hPlayer);
  LogInvalid("WsIsFlashSoundEnabled", m_contentType);
  return FALSE;
}

BOOL CWsFlash::MuteSound(BOOL b) {
  if (m_contentType == FLASH_CONTENT_TYPE_FLASH) {
    if (WmeMuteFlashSound(m_hPlayer, b)) return TRUE;
    SysDebugPrintf(WS_CODE_ERR, "WsMuteFlashSound: MuteSound is failed! [%d]\n", (int)GetHandle());
    return FALSE;
  }
  if (m_contentType != FLASH_CONTENT_TYPE_SVG) LogInvalid("WsMuteFlashSound", m_contentType);
  return FALSE;
}

BOOL CWsFlash::PassFrame(int n) {
  if (m_contentType == FLASH_CONTENT_TYPE_FLASH) return WmePassFlashFrame(m_hPlayer, n);
  if (m_contentType == FLASH_CONTENT_TYPE_SVG)
    SysDebugPrintf(WS_CODE_INFO, "WsPassFlashFrame: not support! \n");
  else
    LogInvalid("WsPassFlashFrame", m_contentType);
  return FALSE;
}

BOOL CWsFlash::SetVideoWinHandle(int h) {
  if (m_contentType == FLASH_CONTENT_TYPE_FLASH) return WmeSetFlashVideoWinHandle(m_hPlayer, h);
  if (m_contentType == FLASH_CONTENT_TYPE_SVG) {
    SysDebugPrintf(WS_CODE_INFO, "SetFlashVideoWinHandle: FLASH_CONTENT_TYPE_SVG not support! \n");
    return TRUE;
  }
  LogInvalid("SetFlashVideoWinHandle", m_contentType);
  return FALSE;
}

BOOL CWsFlash::RegisterOverlay() {
  if (m_contentType == FLASH_CONTENT_TYPE_FLASH || m_contentType == FLASH_CONTENT_TYPE_SVG)
    return WmeRegisterOverlayByPlayer(m_hPlayer, m_contentType == FLASH_CONTENT_TYPE_FLASH ? 0 : 1);
  LogInvalid("WsRegisterFlashOverlay", m_contentType);
  return FALSE;
}

BOOL CWsFlash::UnregisterOverlay() {
  if (m_contentType == FLASH_CONTENT_TYPE_FLASH) return WmeUnregisterOverlay(m_hPlayer, 0);
  if (m_contentType == FLASH_CONTENT_TYPE_SVG) return WmeUnregisterOverlay(m_hPlayer, 1);
  LogInvalid("WsUnregisterFlashOverlay", m_contentType);
  return FALSE;
}

BOOL CWsFlash::EnableThemeBgBitmap(BOOL b) {
  WmeFlashInfo* pInfo = m_contentType == FLASH_CONTENT_TYPE_FLASH ? WmeGetFlashInfo(m_hPlayer)
                                                                  : WmeGetSvgInfo(m_hPlayer);
  if (pInfo != nullptr) pInfo->bEnableThemeBg = b;
  if (m_contentType == FLASH_CONTENT_TYPE_FLASH)
    WmeSetFlashTransparentLevel(m_hPlayer, b ? 0 : 255);
  return TRUE;
}

BOOL CWsFlash::SetFlashBgBitmap(int x, int y, WmBitmap* pBitmap) {
  if (m_contentType == FLASH_CONTENT_TYPE_FLASH)
    return WmeSetFlashBgBitmap(m_hPlayer, x, y, pBitmap) != 0;
  if (m_contentType == FLASH_CONTENT_TYPE_SVG)
    SysDebugPrintf(WS_CODE_INFO, "WsSetFlashBgBitmap: not support! \n");
  else
    LogInvalid("WsSetFlashBgBitmap", m_contentType);
  return FALSE;
}

BOOL CWsFlash::SetSoundPath(SndOutDevPath path) {
  if (m_contentType == FLASH_CONTENT_TYPE_FLASH) {
    if (WmeSetFlashSoundPath(m_hPlayer, path)) return TRUE;
    SysDebugPrintf(WS_CODE_ERR, "WsSetFlashSoundPath: SetSoundPath is failed! [%d]\n",
                   (int)GetHandle());
    return FALSE;
  }
  if (m_contentType != FLASH_CONTENT_TYPE_SVG) LogInvalid("WsSetFlashSoundPath", m_contentType);
  return FALSE;
}

BOOL CWsFlash::GetSoundPath(SndOutDevPath* pPath) {
  if (m_contentType == FLASH_CONTENT_TYPE_FLASH) {
    int path = 0;
    if (pPath != nullptr && WmeGetFlashSoundPath(m_hPlayer, &path)) {
      *pPath = path;
      return TRUE;
    }
    SysDebugPrintf(WS_CODE_ERR, "WsSetFlashAudioVolumeLevel: GetSoundPath is failed! [%d]\n",
                   (int)GetHandle());
    return FALSE;
  }
  if (m_contentType != FLASH_CONTENT_TYPE_SVG) LogInvalid("WsGetFlashSoundPath", m_contentType);
  return FALSE;
}

WmBitmap* CWsFlash::GetImage(int x, int y, int w, int h) {
  WmeFlashInfo* pInfo = nullptr;
  if (m_contentType == FLASH_CONTENT_TYPE_FLASH)
    pInfo = WmeGetFlashInfo(m_hPlayer);
  else if (m_contentType == FLASH_CONTENT_TYPE_SVG)
    pInfo = WmeGetSvgInfo(m_hPlayer);
  else
    LogInvalid("WsGetFlashImage", m_contentType);
  if (pInfo == nullptr) return nullptr;
  return WmCaptureBitmapEx(pInfo->hUserGC, x, y, w, h);
}

BOOL CWsFlash::FreeImage(WmBitmap* pBitmap) { return pBitmap != nullptr && _WmFreeBitmap(pBitmap); }

WmBitmap* CWsFlash::CaptureBitmap(int x, int y, int w, int h) {
  if (m_contentType == FLASH_CONTENT_TYPE_FLASH) {
    WmBitmap* pBitmap = WmeCaptureFlashBitmap(m_hPlayer, x, y, w, h);
    if (pBitmap == nullptr)
      SysDebugPrintf(WS_CODE_ERR, "captureBitmap: WmCaptureBitmap is failed! [%d]\n",
                     (int)GetHandle());
    return pBitmap;
  }
  if (m_contentType == FLASH_CONTENT_TYPE_SVG)
    SysDebugPrintf(WS_CODE_INFO, "captureBitmap: not support! \n");
  else
    LogInvalid("captureBitmap", m_contentType);
  return nullptr;
}

WmBitmap* CWsFlash::GetFrame(int frameIndex) {
  WmBitmap* pBitmap = nullptr;
  if (m_contentType == FLASH_CONTENT_TYPE_FLASH) {
    pBitmap = WmeGetFlashFrame(m_hPlayer, frameIndex);
    if (pBitmap == nullptr) SysDebugPrintf(WS_CODE_ERR, "getFrame: WmeGetFlashFrame is failed!\n");
  } else if (m_contentType == FLASH_CONTENT_TYPE_SVG) {
    pBitmap = WmeGetSvgFrame(m_hPlayer, frameIndex);
    if (pBitmap == nullptr) SysDebugPrintf(WS_CODE_ERR, "getFrame: WmeGetSvgFrame is failed! \n");
  } else {
    LogInvalid("getFrame", m_contentType);
  }
  return pBitmap;
}

WmBitmap* CWsFlash::GetRotatedFrame(int frameIndex, float theta, float centerX, float centerY) {
  if (m_contentType == FLASH_CONTENT_TYPE_FLASH)
    return WmeGetFlashRotatedFrame(m_hPlayer, frameIndex, theta, centerX, centerY);
  if (m_contentType == FLASH_CONTENT_TYPE_SVG)
    SysDebugPrintf(WS_CODE_INFO, "getRotatedFrame: not support! \n");
  else
    LogInvalid("getRotatedFrame", m_contentType);
  return nullptr;
}

BOOL CWsFlash::SetTestMode(BOOL bOn) {
  m_contentTestMode = bOn;
  const HReg hReg = RegLoad(FLASH_TEST_CASE_FILE, REG_LOAD_WRITE);
  if (hReg == -1) {
    SysDebugPrintf(WS_CODE_ERR, "CWsFlash::SetTestMode : Fail to create hReg!!\n");
    return FALSE;
  }
  const BOOL bOk =
      RegSetInt(hReg, "FLASH_TEST_CASE", "FLASH_TEST_MODE", bOn ? 1 : 0) && RegFlush(hReg);
  RegUnload(hReg);
  return bOk;
}

namespace {
// A log text that may name the window's handle ("%d"); none when empty.
void LogText(UINT32 code, const char* log, int hWin) {
  if (log[0] == '\0') return;
  if (strstr(log, "%d") != nullptr)
    SysDebugPrintf(code, log, hWin);
  else
    SysDebugPrintf(code, "%s", log);
}

// Calls an engine function, or answers -1 when the content type has none.
template <class F, class... A>
int CallEngine(F f, A... a) {
  if constexpr (std::is_same_v<F, std::nullptr_t>) {
    return -1;
  } else {
    return f(a...) != 0 ? 1 : 0;
  }
}
}  // namespace

#define WS_FLASH_FORWARD_(call, svgCall, log, failLog, op, ...) \
  if (m_contentType == FLASH_CONTENT_TYPE_FLASH) {              \
    if (CallEngine(call, __VA_ARGS__) == 1) return TRUE;        \
    LogText(WS_CODE_ERR, failLog, (int)GetHandle());            \
    return FALSE;                                               \
  }                                                             \
  if (m_contentType == FLASH_CONTENT_TYPE_SVG) {                \
    const int r = CallEngine(svgCall, __VA_ARGS__);             \
    if (r >= 0) return r == 1;                                  \
    LogText(WS_CODE_INFO, log, (int)GetHandle());               \
    return FALSE;                                               \
  }                                                             \
  LogInvalid(op, m_contentType);                                \
  return FALSE;

#define WS_FLASH_SETTER_DEF_(name, flash, svg, log, failLog)                          \
  BOOL CWsFlash::Set##name(int value) {                                               \
    WS_FLASH_FORWARD_(flash, svg, log, failLog, "WsSetFlash" #name, m_hPlayer, value) \
  }
WS_FLASH_SETTINGS(WS_FLASH_SETTER_DEF_)
#undef WS_FLASH_SETTER_DEF_

#define WS_FLASH_GETTER_DEF_(name, flash, svg, log, failLog)                           \
  BOOL CWsFlash::Get##name(int* pValue) {                                              \
    WS_FLASH_FORWARD_(flash, svg, log, failLog, "WsGetFlash" #name, m_hPlayer, pValue) \
  }
WS_FLASH_GETTERS(WS_FLASH_GETTER_DEF_)
#undef WS_FLASH_GETTER_DEF_
#undef WS_FLASH_FORWARD_

// ---- Background animation ----------------------------------------------------------------

HFLASH CWsFlash::BgPlayer() {
  if (m_contentType != FLASH_CONTENT_TYPE_FLASH) return -1;
  WmeFlashInfo* pInfo = WmeGetFlashInfo(m_hPlayer);
  return pInfo != nullptr ? pInfo->hBgFlash : -1;
}

BOOL CWsFlash::LoadBgAnimation(const char* szFilename, int x, int y, int w, int h) {
  WmeFlashInfo* pFg =
      m_contentType == FLASH_CONTENT_TYPE_FLASH ? WmeGetFlashInfo(m_hPlayer) : nullptr;
  if (pFg == nullptr || szFilename == nullptr) return FALSE;
  const HFLASH hBg = WmeCreateFlash(0, 0, 0, w, h, 0x8000, szFilename, nullptr);
  if (hBg == -1) {
    SysDebugPrintf(WS_CODE_ERR,
                   "WsSetFlashWallPaper: WmeCreateFlash Failed for Flash Wallpaper \n");
    return FALSE;
  }
  pFg->hBgFlash = hBg;
  WmeFlashInfo* pBg = WmeGetFlashInfo(hBg);
  if (pBg != nullptr) {
    pBg->hFgFlash = m_hPlayer;
    pBg->hFirstUserGC = pFg->hFirstUserGC;
  }
  WmeSetFlashTransparentLevel(m_hPlayer, 0);
  pFg->bgBmpX = x;
  pFg->bgBmpY = y;
  WmePlayFlashByShowFlag(hBg, 0);
  return TRUE;
}

BOOL CWsFlash::DeleteBgAnimation() {
  const HFLASH hBg = BgPlayer();
  if (hBg == -1) return FALSE;
  if (!WmeDestroyFlash(hBg)) {
    SysDebugPrintf(WS_CODE_ERR, "WsDestroyFlashWallPaper: WmeDestroyFlash [%d] Failed\n", (int)hBg);
    return FALSE;
  }
  WmeFlashInfo* pFg = WmeGetFlashInfo(m_hPlayer);
  pFg->hBgFlash = -1;
  if (pFg->pBgBmp != nullptr) {
    if (pFg->bgBmpKind == 1)
      MemFree(pFg->pBgBmp);
    else
      _WmFreeBitmap(static_cast<WmBitmap*>(pFg->pBgBmp));
  }
  pFg->pBgBmp = nullptr;
  pFg->bgBmpX = pFg->bgBmpY = -1;
  pFg->bgBmpKind = 255;
  WmeSetFlashTransparentLevel(m_hPlayer, 255);
  return TRUE;
}

BOOL CWsFlash::SetBgAnimationRect(int x, int y, int w, int h) {
  const HFLASH hBg = BgPlayer();
  if (hBg == -1) {
    SysDebugPrintf(WS_CODE_ERR, "SetBgAnimationRect : there is no bg animation! \n");
    return FALSE;
  }
  WmeSetFlashRect(hBg, 0, 0, w, h);
  WmeFlashInfo* pFg = WmeGetFlashInfo(m_hPlayer);
  pFg->bgBmpX = x;
  pFg->bgBmpY = y;
  WmeSetFlashFullUpdate(hBg, 1);
  return TRUE;
}

BOOL CWsFlash::PauseBgAnimation() {
  const HFLASH hBg = BgPlayer();
  return hBg != -1 && WmePauseFlash(hBg, 1) != 0;
}

BOOL CWsFlash::ResumeBgAnimation() {
  const HFLASH hBg = BgPlayer();
  return hBg != -1 && WmePlayFlashByShowFlag(hBg, 1);
}

WmBitmap* CWsFlash::CaptureBgBitmap() {
  const HFLASH hBg = BgPlayer();
  if (hBg == -1) {
    SysDebugPrintf(WS_CODE_ERR, "WsCaptureFlashBgAnimation : there is no bg animation! \n");
    return nullptr;
  }
  int w = 0, h = 0;
  if (!WmeGetFlashDimension(hBg, &w, &h)) return nullptr;
  return WmeCaptureFlashBitmap(hBg, 0, 0, w, h);
}

// ---- Window listeners ----------------------------------------------------------------------

void CWsFlash::SendContentEvent(const char* name, int lcdType) {
  char text[12];
  snprintf(text, sizeof text, "%d", lcdType);
  MCHAR wide[12];
  int i = 0;
  for (; text[i] != 0; ++i) wide[i] = (MCHAR)(unsigned char)text[i];
  wide[i] = 0;
  const MCHAR* argv[1] = {wide};
  SendEventEx(name, 1, argv, TRUE);
}

BOOL CWsFlash::Draw(WmState*, const WmEvent&) {
  if (m_bNeedResize) {
    const WmRect r = GetWindowRect();
    if (!SetRect(r.x, r.y, r.w, r.h, FALSE)) {
      SysDebugPrintf(WS_CODE_ERR, "CWsFlash::Draw: SetRect is failed!\n");
      return FALSE;
    }
  }
  if (BlockedByPopup("__WsFlashDrawProc: This isn't the top of the flash. [%d]\n")) return TRUE;
  return DrawPlayer(TRUE);
}

BOOL CWsFlash::Show(WmState*, const WmEvent&) {
  if (m_contentType == FLASH_CONTENT_TYPE_SVG)
    WmeShowSVG(m_hPlayer);
  else if (m_contentType == FLASH_CONTENT_TYPE_FLASH && (GetWindowStyle() & FLASH_STYLE_OVERLAY))
    WmeShowFlash(m_hPlayer);
  return TRUE;
}

BOOL CWsFlash::Resize(WmState*, const WmEvent&) { return Resize(); }

BOOL CWsFlash::Rotate(WmState*, const WmEvent&) {
  SendContentEvent("changeLcdType", (int)PhsGetStatus(PS_LCDTYPE));
  SysDebugPrintf(WS_CODE_INFO, "Rotate [%d]!\n", (int)GetHandle());
  return TRUE;
}

BOOL CWsFlash::OnReloadLayout() {
  if (m_contentType == FLASH_CONTENT_TYPE_SVG) {
    SysDebugPrintf(WS_CODE_INFO, "rotate: not support! \n");
    return FALSE;
  }
  if (RenameFileByLCDType()) WmeChangeFlashFile(m_hPlayer, m_szFilename);
  WsReloadLayout(this);
  if ((GetWindowStyle() & FLASH_STYLE_FULLSCREEN) != 0) {
    WmRect r = GetWindowRect();
    VEZU::CWmWindow* pParent = GetParentWindow();
    if (pParent != nullptr && InitRect(pParent->GetHandle(), GetWindowStyle(), &r))
      SetWindowRect(r);
    AdjustClientRect();
    AdjustAbsRect();
  }
  const WmRect r = GetWindowRect();
  if (!SetRect(r.x, r.y, r.w, r.h, TRUE)) {
    SysDebugPrintf(WS_CODE_ERR, "rotate: setRect is failed!\n");
    return FALSE;
  }
  m_bChangeLayout = TRUE;
  SysDebugPrintf(WS_CODE_INFO, "OnReloadLayout [%d]!\n", (int)GetHandle());
  return TRUE;
}

// FocusOut and Hide (of the window or of its main window).
BOOL CWsFlash::FocusLost(WmState*, const WmEvent&) {
  if ((GetWindowStyle() & FLASH_STYLE_NORMAL) == 0) return TRUE;
  ClearHeld();
  if (!MainVisible())
    WmeUnregisterOverlay(m_hPlayer, m_contentType == FLASH_CONTENT_TYPE_FLASH ? 0 : 1);
  if (m_bPlay) {
    if (m_contentType == FLASH_CONTENT_TYPE_FLASH)
      WmePauseFlash(m_hPlayer, 1);
    else if (m_contentType == FLASH_CONTENT_TYPE_SVG)
      WmePauseSVG(m_hPlayer, 1);
    m_bFocusPause = TRUE;
    m_bDraw = FALSE;
  }
  return TRUE;
}

// Playing again after a focus pause: without showing when the window was
// not drawn since, else a resume. Back in focus (bAfterLayout) a layout
// reload not yet drawn also plays without showing; an expose resumes a
// drawn window whatever the layout did.
void CWsFlash::Regained(BOOL bAfterLayout) {
  if (!m_bDraw || (bAfterLayout && m_bChangeLayout)) {
    if (m_contentType == FLASH_CONTENT_TYPE_FLASH)
      WmePlayFlashByShowFlag(m_hPlayer, 0);
    else if (m_contentType == FLASH_CONTENT_TYPE_SVG)
      WmeResumeSVG(m_hPlayer, 0);
  } else {
    Resume();
  }
  m_bPlayOnceAfterPause = TRUE;
  m_bFocusPause = FALSE;
}

BOOL CWsFlash::FocusOut(WmState* pState, const WmEvent& event) {
  FocusLost(pState, event);
  CallNextListener(pState, event);
  return TRUE;
}

BOOL CWsFlash::Hide(WmState* pState, const WmEvent& event) {
  FocusLost(pState, event);
  CallNextListener(pState, event);
  return TRUE;
}

BOOL CWsFlash::MainHidden(WmState* pState, const WmEvent& event) {
  return FocusLost(pState, event);
}

BOOL CWsFlash::FocusIn(WmState*, const WmEvent&) {
  if ((GetWindowStyle() & FLASH_STYLE_NORMAL) == 0) return TRUE;
  if (m_bPlay && !m_bPause && (m_bFocusPause || IsFocused())) Regained(TRUE);
  return TRUE;
}

BOOL CWsFlash::MainExposed(WmState*, const WmEvent&) {
  const WmRect r = GetWindowRect();
  if (!SetRect(r.x, r.y, r.w, r.h, FALSE)) {
    SysDebugPrintf(WS_CODE_ERR, "expose: setRect is failed!\n");
    return FALSE;
  }
  if ((GetWindowStyle() & FLASH_STYLE_NORMAL) != 0 && m_bPlay && !m_bPause && m_bFocusPause &&
      IsFocused())
    Regained(FALSE);
  return TRUE;
}

BOOL CWsFlash::Expose(WmState* pState, const WmEvent& event) {
  if (!MainExposed(pState, event)) return FALSE;
  CallNextListener(pState, event);
  return TRUE;
}

// Engine-side touch interruption and the focus-mode change: the content
// gets a cancelled touch or the key, framed by the player's pre-pause flag.
BOOL CWsFlash::Notify(WmState*, const WmEvent& event) {
  const UINT16 code = event.notify.nType;
  if (code != WINCORE_NOTIFY_TOUCH_CANCELED && code != WINCORE_NOTIFY_FOCUS_MODE_CHANGE)
    return TRUE;
  WmeFlashInfo* pInfo = m_contentType == FLASH_CONTENT_TYPE_FLASH ? WmeGetFlashInfo(m_hPlayer)
                                                                  : WmeGetSvgInfo(m_hPlayer);
  if (pInfo == nullptr) return TRUE;
  WmEvent e;
  memset(&e, 0, sizeof e);
  if (code == WINCORE_NOTIFY_TOUCH_CANCELED) {
    if (!pInfo->bTouchPressed) return TRUE;
    e.touch.type = EV_TOUCH_RELEASED;
    e.touch.hDestWindow = GetHandle();
    e.touch.rectX = pInfo->ptTouchX;
    e.touch.rectY = pInfo->ptTouchY;
  } else {
    SysDebugPrintf(WS_CODE_INFO, "__WsFlashNotifyProc : WINCORE_NOTIFY_FOCUS_MODE_CHANGE.\n");
    e.key.type = EV_KEY_PRESSED;
    e.key.hDestWindow = GetHandle();
    e.key.keyCode = (UINT16)event.notify.param2;
  }
  e.any.id = WmGetNextEventID();
  e.any.hDestEventHandler = VEZU::CWmWindow::GetEventHandler();
  const int32_t prePause = pInfo->bPrePause;
  pInfo->bPrePause = TRUE;
  ForwardEvent(e);
  pInfo->bPrePause = prePause;
  return TRUE;
}

// ---- Keys and touches --------------------------------------------------------------------

BOOL CWsFlash::ForwardEvent(const WmEvent& event) {
  if (m_contentType == FLASH_CONTENT_TYPE_FLASH)
    return WmeSendFlashKeyEvent(m_hPlayer, &event, sizeof event) != 0;
  if (m_contentType == FLASH_CONTENT_TYPE_SVG)
    return WmeSendSvgKeyEvent(m_hPlayer, &event, sizeof event) != 0;
  return FALSE;
}

BOOL CWsFlash::SendKeyEvent(const WmEvent* pEvent) {
  return pEvent != nullptr && ForwardEvent(*pEvent);
}

BOOL CWsFlash::KeyPressed(WmState*, const WmEvent& event) { return ForwardEvent(event); }

BOOL CWsFlash::KeyReleased(WmState*, const WmEvent& event) {
  DeleteRepeatTimer();
  ClearHeld();
  return ForwardEvent(event);
}

BOOL CWsFlash::KeyLongPressed(WmState*, const WmEvent& event) {
  const UINT16 code = event.key.keyCode;
  if (!m_bEnableLongPressed || m_bLongPressed || !IsContentKey(code)) return TRUE;
  m_nKeyCode = code;
  if (m_pTimer == nullptr) {
    char name[32];
    snprintf(name, sizeof name, "FlashLongPress_%d", (int)GetHandle());
    m_pTimer = CWsTimerAdaptor::CreateTimer(name, this);
    if (m_pTimer == nullptr) {
      SysDebugPrintf(WS_CODE_ERR, "KeyLongPressed: WmCreateTimer() is failed!\n");
      m_nKeyCode = 0;
      return FALSE;
    }
  }
  if (m_pTimer->IsTimerActive()) {
    SysDebugPrintf(WS_CODE_INFO, "KeyLongPressed: Timer is running\n");
  } else if (!m_pTimer->StartTimer(FLASH_LONG_PRESS_PERIOD_MS)) {
    DeleteRepeatTimer();
    SysDebugPrintf(WS_CODE_ERR, "KeyLongPressed: StartTimer Fail.\n");
  }
  m_bLongPressed = TRUE;
  return TRUE;
}

void CWsFlash::OnTimer(CWsTimerAdaptor*) {
  const HWIN hWin = GetHandle();
  const bool key = m_bLongPressed && m_nKeyCode != 0;
  const bool touch = m_bTouchLongPressed != FALSE;
  if (key == touch) {
    SysDebugPrintf(WS_CODE_INFO, "OnTimer: wrong flag~\n");
    DeleteRepeatTimer();
    return;
  }
  WmEvent e;
  memset(&e, 0, sizeof e);
  if (key) {
    e.key.type = EV_KEY_PRESSED;
    e.key.hDestWindow = hWin;
    e.key.keyCode = m_nKeyCode;
  } else {
    e.touch.type = EV_TOUCH_PRESSED;
    e.touch.hDestWindow = hWin;
    e.touch.rectX = (INT16)m_ptTouch.x;
    e.touch.rectY = (INT16)m_ptTouch.y;
  }
  e.any.id = WmGetNextEventID();
  e.any.hDestEventHandler = VEZU::CWmWindow::GetEventHandler();
  WmProcessEvent(&e);
  // The application may have destroyed the window (and with it the timer).
  if (!pWindowManager->IsWindowValid(hWin)) return;
  if (m_pTimer != nullptr && !m_pTimer->StartTimer(FLASH_LONG_PRESS_PERIOD_MS))
    SysDebugPrintf(WS_CODE_ERR, "OnTimer: timer start is failded\n");
}

BOOL CWsFlash::TouchMoved(WmState*, const WmEvent& event) { return ForwardEvent(event); }

BOOL CWsFlash::TouchPressed(WmState*, const WmEvent& event) {
  if ((GetWindowStyle() & FLASH_STYLE_LIST) != 0) return TRUE;
  return ForwardEvent(event);
}

BOOL CWsFlash::TouchReleased(WmState*, const WmEvent& event) {
  DeleteRepeatTimer();
  ClearHeld();
  return ForwardEvent(event);
}

BOOL CWsFlash::TouchDoublePressed(WmState*, const WmEvent& event) { return ForwardEvent(event); }

BOOL CWsFlash::TouchUIActivated(WmState*, const WmEvent& event) {
  if ((GetWindowStyle() & FLASH_STYLE_LIST) == 0) return TRUE;
  return ForwardEvent(event);
}
