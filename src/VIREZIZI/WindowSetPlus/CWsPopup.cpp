// The popup widget (CWsPopup.h): creation and initialisation, default
// placement and layout reloads, the settings and the button forwarding to
// the soft-key bar, the soft keys turned into notifications, the status
// icon's frames and animation, showing (dimming, first-show sound, icon
// start), the topmost-popup search, the dock geometry and closing (freeing,
// unregistering from the main window, the expose event to the window
// below). The painting is in CWsPopupDraw.cpp.
//
// Relies on the widget conventions, the main window, the popup soft keys,
// the widget timers, the configuration tables, the resource manager's
// bitmaps and forms, the NV store, the display state of the device manager
// and the application sound and application manager services.
#include "CWsPopup.h"

#include <cstdio>
#include <cstring>

#include "CWsMain.h"
#include "CWsPopupSoftkey.h"
#include "CWsRotate.h"
#include "DevLCD.h"
#include "NvItemIds.h"
#include "NvMgr.h"
#include "RsrcMgr.h"
#include "WmGrpInterfaceCIF.h"
#include "WmWinOverlayCIF.h"
#include "WsWidgetFactory.h"
#include "appmgr/AppMgr.h"
#include "appsnd/AppSnd.h"

namespace {
VEZU::CWmWindowManager* const pWindowManager = VEZU::CWmWindowManager::GetInstance();

// The theme whose popups take the white look.
constexpr INT32 POPUP_THEME_WHITE = 3;
// System colours of the white theme's popup background and text.
constexpr int POPUP_WHITE_BG_SYS_COLOR = 151;
constexpr int POPUP_WHITE_FG_SYS_COLOR = 150;
// Touch button pictures: (normal, pressed) for one or two buttons and for
// three, in the normal and the white theme.
constexpr INT32 POPUP_BUTTON_BMP_SMALL[2][2] = {{63, 64}, {110, 111}};
constexpr INT32 POPUP_BUTTON_BMP_THREE[2][2] = {{65, 66}, {112, 113}};
// Notification state item of the notification service read for the
// expose event, and the value that marks it.
constexpr int POPUP_NOTIFY_STATE_ITEM = 19;
constexpr int POPUP_NOTIFY_STATE_SET = 2;
// Surface dimming level of the overlay while a popup is shown.
constexpr INT32 POPUP_DIMMING_LEVEL = 25;

// Keys a popup answers, the button styles that allow each, and the
// notification sent.
struct PopupKeyRule {
  UINT16 key;
  INT32 styles;
  UINT16 notify;
};
constexpr PopupKeyRule kPopupKeyRules[] = {
    {VK_HP_LEFTEASY, POPUP_STYLE_BUTTON_TWO | POPUP_STYLE_BUTTON_THREE, POPUP_NOTIFY_LEFT},
    {VK_HP_RIGHTEASY, POPUP_STYLE_BUTTON_TWO | POPUP_STYLE_BUTTON_THREE, POPUP_NOTIFY_RIGHT},
    {VK_HP_CLEAR, POPUP_STYLE_BUTTON_TWO | POPUP_STYLE_BUTTON_THREE, POPUP_NOTIFY_RIGHT},
    {VK_HP_OK, POPUP_STYLE_BUTTON_ONE | POPUP_STYLE_BUTTON_THREE, POPUP_NOTIFY_MID},
};

// Effect sound of each sound type 2 to 7 on the main display.
struct PopupSound {
  int soundType;
  INT32 effect;
};
constexpr PopupSound kPopupSounds[] = {
    {POPUP_ICON_DIALOG, APP_SND_EFFECT_DIALOG},
    {POPUP_ICON_DIALOG_ALERT, APP_SND_EFFECT_DIALOG_ALERT},
    {POPUP_ICON_WARNING, APP_SND_EFFECT_WARNING},
    {POPUP_ICON_CONFIRM, APP_SND_EFFECT_CONFIRM},
    {POPUP_ICON_CONFIRM_ALERT, APP_SND_EFFECT_CONFIRM_ALERT},
    {POPUP_ICON_CONFIRM_MANNER_MODE_OFF, APP_SND_EFFECT_MANNER_MODE_OFF},
};

BOOL IsWhiteTheme() { return NvGetInt(NV_SI_MY_THEME_STYLE) == POPUP_THEME_WHITE; }

WmBitmap* LoadPopupBitmap(INT32 index) {
  char path[NV_STR_LEN_MAX + 1] = {};
  NvGetString(NV_SI_WINSET_MESSAGEBOX_BITMAP_FILE, path);
  return path[0] != '\0' ? _RsrcLoadWindowBitmap(path, index) : nullptr;
}

void FreePopupBitmap(WmBitmap*& p) {
  if (p != nullptr) RsrcFreeBitmap(p);
  p = nullptr;
}

BOOL IsTouch() { return pWindowManager->IsTouchScreen(); }

// Icon styles 1 to 16 own loaded frames; 1 to 17 animate.
BOOL HasLoadableIcon(int style) { return style >= POPUP_ICON_SOUND_ON && style <= POPUP_ICON_INFO; }
BOOL IsAnimatedIcon(int style) {
  return style >= POPUP_ICON_SOUND_ON && style <= POPUP_ICON_ANIMATION;
}
}  // namespace

ULONG CWsPopup::m_elapsedTime = 0;
BOOL CWsPopup::m_bDrawingPrevWindows = FALSE;

// ---- Creation ------------------------------------------------------------------------------

CWsPopup* CWsPopup::Create(HWIN hWinParent, INT32 style, int rectX, int rectY, int rectW, int rectH,
                           WsListenerVector* pWinListeners) {
  if (!WsVerifyParent(hWinParent)) return nullptr;
  if (!REQUIRE_TEXT(!(rectW < 0 || rectH < 0), "!( rectW < 0 || rectH < 0 )")) return nullptr;
  if (!REQUIRE_TEXT((style & POPUP_STYLE_BUTTON_MASK) != 0,
                    "(style & POPUP_STYLE_BUTTON_NONE || style & POPUP_STYLE_BUTTON_ONE || "
                    "style & POPUP_STYLE_BUTTON_TWO || style & POPUP_STYLE_BUTTON_THREE || "
                    "style & POPUP_STYLE_BUTTON_FOUR)"))
    return nullptr;
  if ((style & POPUP_STYLE_TITLE_MASK) == 0) style |= POPUP_STYLE_NORMAL_TITLE;
  const WmRect rect = {rectX, rectY, rectW, rectH};
  CWsPopup* p = new CWsPopup(WINDOW_POPUP, CWmLibGetScreen(hWinParent), hWinParent, style, rect);
  if (p == nullptr) {
    WsSetNoMemoryError();
    return nullptr;
  }
  if (p->GetErrorCode() != VEZU::CWmObject::E_SUCCESS ||
      !WsAttachListeners(
          p,
          {static_cast<VEZU::CWmWindowListener*>(p), static_cast<VEZU::CWmFocusListener*>(p),
           static_cast<VEZU::CWmKeyListener*>(p)},
          pWinListeners)) {
    WsDiscardFailedWidget(p);
    return nullptr;
  }
  return p;
}

CWsPopup* CWsPopup::CreateInForm(HWIN hWinParent, INT32 style, INT32 did, INT32 form, INT32 item,
                                 WsListenerVector* pWinListeners) {
  return CWsWidgetFactory<CWsPopup, WINDOW_POPUP>::CreateInForm(
      hWinParent, did, form, item, nullptr, [&](const WmRect& r) -> CWsPopup* {
        CWsPopup* p = Create(hWinParent, style, r.x, r.y, r.w, r.h, pWinListeners);
        REQUIRE_TEXT(p != nullptr, "pPopup != NULL");
        return p;
      });
}

CWsPopup::CWsPopup(INT32 windowType, WmScreen screen, HWIN hWinParent, INT32 style,
                   const WmRect& rcWin)
    : VEZU::CWmWindow(windowType, screen, hWinParent, "CWsPopup"),
      m_bPrior(FALSE),
      m_ptbmClient{0, 0},
      m_pbmClient(nullptr),
      m_pbmTitle{},
      m_mszTitle(nullptr),
      m_popupIconStyle(POPUP_ICON_NONE),
      m_bEffect(TRUE),
      m_bBgTouchEnable(FALSE),
      m_iSendExpose(POPUP_EXPOSE_ASYNC),
      m_bMessageBox(FALSE),
      m_pTimer(nullptr),
      m_pIconScenes(nullptr),
      m_iconCount(0),
      m_curAnimatedIconIndex(0),
      m_bIconAnimating(FALSE),
      m_iIconAlign(ICON_ALIGN_TOP_CENTER),
      m_iconPosX(-1),
      m_iconPosY(-1),
      m_bDock(FALSE),
      m_dock{},
      m_pbmPopupButton(nullptr),
      m_pbmPopupButtonFocus(nullptr),
      m_bSoundEffect(TRUE),
      m_bFirstEffect(TRUE),
      m_hWinSaveHandleForEdit(-1),
      m_bIconLoaded(FALSE),
      m_pSoftkey(nullptr),
      m_pbmStyleSetBgBitmap(nullptr),
      m_pbmSubLCDBgBitmap(nullptr),
      m_hWinPopupDaCP(-1),
      m_bSoundSet(FALSE),
      m_SoundStyle(POPUP_ICON_NONE),
      m_bNotiEnter(FALSE),
      m_hWinComboBox(-1),
      m_bRemoveDim(FALSE),
      m_hWinOwnerMain(-1) {
  VEZU::CWmKeyListener::SetType(LISTENER_TYPE_KEY);
  VEZU::CWmFocusListener::SetType(LISTENER_TYPE_FOCUS);
  VEZU::CWmWindowListener::SetType(LISTENER_TYPE_WINDOW);
  SetClassName("CWsPopup");
  SetWindowName("CWsPopup");
  if (GetErrorCode() != E_SUCCESS) return;
  WmEvent event;
  std::memset(&event, 0, sizeof(event));
  event.resize.type = EV_RESIZE;
  event.resize.hDestWindow = GetHandle();
  if (!Initialize(style, rcWin) || !CWsPopup::Resize(nullptr, event)) SetErrorCode(E_FAILURE);
}

BOOL CWsPopup::Initialize(INT32 style, const WmRect& rcWin) {
  SetPriority(1);
  SetWindowStyle(style);
  SetWindowRect(rcWin);
  SetDoClipping(FALSE);
  ApplyPopupColors();
  if (style & POPUP_STYLE_SETUP_WIZARD) {
    SetBorderType(0);
    SetFont(WsGetFont(this, WS_FONT_POPUP_SW));
    SetWindowRect(WmRect{
        WsGetShape(this, WS_SHAPE_POPUP_SW_X_POS), WsGetShape(this, WS_SHAPE_POPUP_SW_Y_POS),
        WsGetShape(this, WS_SHAPE_POPUP_SW_WIDTH), WsGetShape(this, WS_SHAPE_POPUP_SW_HEIGHT)});
  } else {
    SetBorderType(1);
    SetFont(WsGetFont(this, WS_FONT_POPUP));
  }
  SetCoordinateKind(WM_COORDINATE_DEVICE);
  m_iIconAlign = ICON_ALIGN_TOP_CENTER;
  m_ptbmClient = WmPoint{0, 0};
  for (WmBitmap*& p : m_pbmTitle) p = nullptr;
  m_pbmPopupButton = nullptr;
  m_pbmPopupButtonFocus = nullptr;
  if (!(style & POPUP_STYLE_FREESIZE)) {
    WmRect r = GetWindowRect();
    if (style & POPUP_STYLE_SETUP_WIZARD) {
      r.w = WsGetShape(this, WS_SHAPE_POPUP_SW_WIDTH);
      SetBorderType(0);
      m_bEffect = FALSE;
    } else {
      r.x = WsGetShape(this, WS_SHAPE_POPUP_LEFT_MARGIN);
      r.w = WsGetShape(this, WS_SHAPE_POPUP_WIDTH);
    }
    SetWindowRect(r);
  }
  if (style & (POPUP_STYLE_TRANSPARENT | POPUP_STYLE_BALLOON)) SetBorderType(0);
  if (GetBorderType() == 1) ApplyBorders();
  if (style & POPUP_STYLE_FLAT) {
    SetLeftBorder(0);
    SetRightBorder(0);
    SetTopBorder(0);
    SetBottomBorder(0);
  }
  AdjustClientRect();
  AdjustAbsRect();
  SetAuxiliaryWindowType(WINDOW_INTERNAL_STYLE_POPUP);
  if (GetWindowType() == WINDOW_MESSAGEBOX) {
    m_bMessageBox = TRUE;
    m_bSoundEffect = FALSE;
  }
  ApplyPopupColors();

  const HWIN hWinMain = pWindowManager->GetMainWindowHandle(GetHandle());
  m_hWinOwnerMain = hWinMain;
  if (ASSERT_TEXT(hWinMain != INVALID_HOBJ, "hWinMain != INVALID_HOBJ")) {
    VEZU::CWmWindow* pMainWin = pWindowManager->GetWindow(hWinMain);
    if (ASSERT_TEXT(pMainWin != nullptr && pMainWin->GetWindowType() == WINDOW_MAIN,
                    "pMain->GetWindowType() == WINDOW_MAIN")) {
      if (pMainWin->GetWindowStyle() & MAIN_STYLE_IDLE) m_bEffect = FALSE;
      if (CWsMain* pMain = dynamic_cast<CWsMain*>(pMainWin)) {
        pMain->IncreasePopupReferenceCount();
        pMain->RegisterPopupWindow(GetHandle());
      }
    }
  }

  // The foreground overlay gives the popup a full-screen plane of its own,
  // which holds the dimming and the popup itself; its key colour lets the
  // screen below show through the rest of it. A tab keeps the popup it
  // lays out as an ordinary child of its own, drawn in the main window's
  // frame.
  const VEZU::CWmWindow* pParent = GetParentWindow();
  const BOOL bInTab = pParent != nullptr && pParent->GetWindowType() == WINDOW_TAB;
  if (!bInTab && SetOverlayState(WINDOW_STATE_OVERLAY_FG_ENABLE)) {
    const UINT16 key = POPUP_OVERLAY_TRANSPARENT_COLOR;
    WmSetGCSurfaceMergeType(GetOverlayGC(), WM_OVERLAY_CONTAINER_MERGE, &key);
  }
  CalculateForRotation();
  if (!(style & POPUP_STYLE_BALLOON)) pWindowManager->CancelTouchEvent();
  return CreateButton();
}

void CWsPopup::ApplyPopupColors() {
  if (IsWhiteTheme()) {
    SetBgColor(CWsLibGetSysColor(POPUP_WHITE_BG_SYS_COLOR));
    SetFgColor(CWsLibGetSysColor(POPUP_WHITE_FG_SYS_COLOR));
  } else {
    SetBgColor(WsGetColor(this, WS_COLOR_POPUP_BG));
    SetFgColor(WsGetColor(this, WS_COLOR_POPUP_FG));
  }
}

void CWsPopup::ApplyBorders() {
  const INT32 style = GetWindowStyle();
  if (GetBorderType() == 0) {
    if (!(style & POPUP_STYLE_DOCK)) {
      SetLeftBorder(0);
      SetRightBorder(0);
      SetTopBorder(0);
      SetBottomBorder(0);
    }
  } else if (GetBorderType() == 1) {
    SetLeftBorder(WsGetShape(this, WS_SHAPE_POPUP_BORDER_LEFT));
    SetRightBorder(WsGetShape(this, WS_SHAPE_POPUP_BORDER_RIGHT));
    SetTopBorder(WsGetShape(this, WS_SHAPE_POPUP_BORDER_TOP));
    SetBottomBorder(WsGetShape(this, WS_SHAPE_POPUP_BORDER_BOTTOM));
  }
  if (style & POPUP_STYLE_NORMAL_TITLE) SetTopBorder(WsGetShape(this, WS_SHAPE_POPUP_TOP_MARGIN));
  if (style & POPUP_STYLE_FLAT) {
    SetLeftBorder(0);
    SetRightBorder(0);
    SetTopBorder(0);
    SetBottomBorder(0);
  }
}

CWsPopup::~CWsPopup() {
  if (m_pbmSubLCDBgBitmap != nullptr) {
    MemFree(m_pbmSubLCDBgBitmap->pBits);
    MemFree(m_pbmSubLCDBgBitmap);
    m_pbmSubLCDBgBitmap = nullptr;
  }
  if (m_pbmStyleSetBgBitmap != nullptr)
    WmFreeBitmap(m_pbmStyleSetBgBitmap, TRUE, __FILE__, __LINE__);
  if (m_mszTitle != nullptr) MemFree(m_mszTitle);
  m_mszTitle = nullptr;
  FreeIcon();
  FreePopupBitmap(m_pbmPopupButton);
  FreePopupBitmap(m_pbmPopupButtonFocus);

  const HWIN hWin = GetHandle();
  SysDebugPrintf(WS_CODE_INFO, "__WsPopupDestructor(%d) bMessagBox(%d) bPrio(%d)\n", hWin,
                 m_bMessageBox, m_bPrior);
  delete m_pTimer;
  m_pTimer = nullptr;
  m_bIconAnimating = FALSE;

  // The window manager deletes the overlay GC once the window is gone.
  SetOverlayState(WINDOW_STATE_OVERLAY_DISABLE);

  if (!m_bPrior) {
    CWsMain* pTop = CWsMain::GetTopmostMainWindowByZOrder(GetDestinationScreen(), TRUE);
    if (pTop != nullptr) {
      pTop->SetMainFadeEffect(0);
      SendExposeToApp(pTop->GetHandle(), pTop->VEZU::CWmWindow::GetEventHandler(), m_iSendExpose,
                      2);
    }
  }
  VEZU::CWmWindow* pOwner = m_hWinOwnerMain != -1 && pWindowManager->IsWindowValid(m_hWinOwnerMain)
                                ? pWindowManager->GetWindow(m_hWinOwnerMain)
                                : nullptr;
  if (CWsMain* pMain = dynamic_cast<CWsMain*>(pOwner)) {
    pMain->DecreasePopupReferenceCount();
    pMain->UnregisterPopupWindow(hWin);
  }
}

// ---- Window-core handlers ------------------------------------------------------------------

void CWsPopup::AdjustClientRect() {
  VEZU::CWmWindow::AdjustClientRect();
  const INT32 style = GetWindowStyle();
  if (style & POPUP_STYLE_DOCK) return;
  WmRect c = GetClientRect();
  if (GetBorderType() == 0) {
    c = WmRect{0, 0, GetWindowRect().w, GetWindowRect().h};
  } else {
    INT32 band = 0;
    if (style & POPUP_STYLE_TRANSPARENT) {
      c.y = 0;
    } else if (style & POPUP_STYLE_SETUP_WIZARD) {
      band = 0;
    } else if (m_mszTitle != nullptr || (style & POPUP_STYLE_NORMAL_TITLE)) {
      band = WsGetShape(this, (style & POPUP_STYLE_FLAT) ? WS_SHAPE_MAIN_TITLE_HEIGHT
                                                         : WS_SHAPE_POPUP_TITLE_HEIGHT);
    } else if (style & POPUP_STYLE_TITLE_ICON) {
      band = WsGetShape(this, WS_SHAPE_POPUP_TITLE_HEIGHT);
    } else {
      band = WsGetShape(this, WS_SHAPE_POPUP_TITLE_NO_TEXT_HEIGHT);
    }
    c.y += band;
    c.h -= band;
  }
  if (IsTouch() && (style & (POPUP_STYLE_BUTTON_ONE | POPUP_STYLE_BUTTON_TWO)))
    c.h -= WsGetShape(this, WS_SHAPE_POPUP_BUTTON_BITMAP_HEIGHT) +
           2 * WsGetShape(this, WS_SHAPE_POPUP_BUTTON_BITMAP_MARGIN);
  SetClientRect(c);
}

BOOL CWsPopup::Resize(WmState*, const WmEvent&) {
  const HWIN hWin = GetHandle();
  const INT32 style = GetWindowStyle();
  const HGC hOverlay = WmGetOverlayWindowGC(hWin);
  if (hOverlay == -1 || !WmVerifyGC(hOverlay)) {
    SysDebugPrintf(WS_CODE_INFO, "CWsPopup::resize: GC creation failed!\n");
  } else {
    WmSetBgColor(hOverlay, POPUP_OVERLAY_TRANSPARENT_COLOR);
    WmClearGC(hOverlay);
  }
  const HWIN hParent = pWindowManager->GetParentWindowHandle(WINDOWTREE_CREATE_ORDER, hWin);
  VEZU::CWmWindow* pParent = pWindowManager->GetWindow(hParent);
  const INT32 parentType = pParent != nullptr ? pParent->GetWindowType() : 0;
  const WmScreen screen = GetDestinationScreen();
  WmScreenMetrics sm = {0, 0};
  pWindowManager->GetScreenMetrics(sm, screen);
  if (!(style & POPUP_STYLE_FREESIZE) && GetWindowType() != WINDOW_MESSAGEBOX &&
      parentType != WINDOW_MESSAGEBOX && parentType != WINDOW_TAB) {
    WmRect r = GetWindowRect();
    if (IsTouch()) {
      if ((style & POPUP_STYLE_FLAT) && pParent != nullptr) {
        r = pParent->GetWindowRect();
      } else {
        r.x = (sm.screenW - r.w) / 2;
        r.y = (sm.screenH - r.h) / 2 -
              (WsGetShape(this, WS_SHAPE_EDITCOMMON_CHN_SELBOX_SPELL_BOX_HEIGHT) +
               WsGetShape(this, WS_SHAPE_EDITCOMMON_CHN_SELBOX_CHAR_BOX_HEIGHT)) /
                  2 +
              10;
        if (r.y < 0) r.y = 0;
      }
    } else if (style & POPUP_STYLE_MIDDLE_IN_HORIZONTAL) {
      r.w = WsGetShape(this, WS_SHAPE_POPUP_WIDTH);
      r.x = (sm.screenW - WsGetShape(this, WS_SHAPE_POPUP_SOFTKEY_VERTICAL_WIDTH) - r.w) / 2;
      r.y = (sm.screenH - r.h) / 2;
    } else {
      r.x = WsGetShape(this, WS_SHAPE_POPUP_LEFT_MARGIN);
      r.y = sm.screenH - r.h - WsGetShape(this, WS_SHAPE_POPUP_BUTTON_HEIGHT);
      r.w = WsGetShape(this, WS_SHAPE_POPUP_WIDTH);
    }
    SetWindowRect(r);
    SysDebugPrintf(WS_CODE_INFO, "__WsPopupResizeProc: default case\n");
  }
  AdjustClientRect();
  AdjustAbsRect();
  PlaceSoftkey(FALSE);
  ApplyBorders();
  SetFont(WsGetFont(this, WS_FONT_POPUP));
  AdjustClientRect();
  AdjustAbsRect();
  return TRUE;
}

void CWsPopup::PlaceSoftkey(BOOL bTouchRule) {
  if (m_pSoftkey == nullptr || !pWindowManager->IsWindowValid(m_pSoftkey->GetHandle())) return;
  const WmRect& r = GetWindowRect();
  if (bTouchRule || IsTouch()) {
    m_pSoftkey->SetWindowRect(r.x,
                              r.y + r.h - WsGetShape(this, WS_SHAPE_POPUP_BOTTOM_BITMAP_HEIGHT) -
                                  WsGetShape(this, WS_SHAPE_POPUP_BUTTON_BITMAP_HEIGHT) -
                                  WsGetShape(this, WS_SHAPE_POPUP_BUTTON_BITMAP_MARGIN),
                              r.w, WsGetShape(this, WS_SHAPE_POPUP_BUTTON_BITMAP_HEIGHT));
  } else if (GetWindowStyle() & POPUP_STYLE_MIDDLE_IN_HORIZONTAL) {
    WmScreenMetrics sm = {0, 0};
    pWindowManager->GetScreenMetrics(sm, GetDestinationScreen());
    const INT32 vw = WsGetShape(this, WS_SHAPE_MAIN_SOFTKEY_VERTICAL2_WIDTH);
    m_pSoftkey->SetWindowRect(sm.screenW - vw,
                              WsGetShape(this, WS_SHAPE_MAIN_SOFTKEY_VERTICAL2_TOP_YPOS), vw,
                              WsGetShape(this, WS_SHAPE_MAIN_SOFTKEY_VERTICAL2_LEFT_HEIGHT) +
                                  WsGetShape(this, WS_SHAPE_MAIN_SOFTKEY_VERTICAL2_MID_HEIGHT) +
                                  WsGetShape(this, WS_SHAPE_MAIN_SOFTKEY_VERTICAL2_RIGHT_HEIGHT));
  } else {
    m_pSoftkey->SetWindowRect(r.x, r.y + r.h, r.w,
                              WsGetShape(this, WS_SHAPE_GLOBAL_POPUP_BUTTON_AREA));
  }
}

BOOL CWsPopup::CreateButton() {
  const INT32 style = GetWindowStyle();
  const HWIN hWin = GetHandle();
  if (IsTouch()) {
    if (style & POPUP_STYLE_BUTTON_NONE) return TRUE;
    const int n = (style & POPUP_STYLE_BUTTON_ONE)     ? 1
                  : (style & POPUP_STYLE_BUTTON_TWO)   ? 2
                  : (style & POPUP_STYLE_BUTTON_THREE) ? 3
                  : (style & POPUP_STYLE_BUTTON_FOUR)  ? 4
                                                       : 0;
    m_pSoftkey = CWsPopupSoftkey::Create(hWin, SOFTKEY_STYLE_TOUCH, SOFTKEY_BGSTYLE_NTOUCH, n);
    if (m_pSoftkey == nullptr) return FALSE;
    m_pSoftkey->SetShow();
    if (n >= 1 && n <= 3) {
      const int theme = IsWhiteTheme() ? 1 : 0;
      const INT32* ids = n == 3 ? POPUP_BUTTON_BMP_THREE[theme] : POPUP_BUTTON_BMP_SMALL[theme];
      FreePopupBitmap(m_pbmPopupButton);
      FreePopupBitmap(m_pbmPopupButtonFocus);
      m_pbmPopupButton = LoadPopupBitmap(ids[0]);
      m_pbmPopupButtonFocus = LoadPopupBitmap(ids[1]);
      if (m_pbmPopupButton != nullptr && m_pbmPopupButtonFocus != nullptr) {
        for (int i = 0; i < n && i < SOFTKEY_NB_COUNT; ++i)
          if (m_pSoftkey->GetButton(i) != nullptr)
            m_pSoftkey->SetBitmap(i, nullptr, m_pbmPopupButton, nullptr, m_pbmPopupButtonFocus);
        if (n == 2 && m_pSoftkey->GetButton(POPUP_BUTTON_RIGHT) != nullptr)
          m_pSoftkey->SetBitmap(POPUP_BUTTON_RIGHT, nullptr, m_pbmPopupButton, nullptr,
                                m_pbmPopupButtonFocus);
      }
    }
    return TRUE;
  }
  const int barStyle =
      (style & POPUP_STYLE_MIDDLE_IN_HORIZONTAL) ? SOFTKEY_STYLE_VERTICAL : SOFTKEY_STYLE_POPUP;
  m_pSoftkey = CWsPopupSoftkey::Create(hWin, barStyle, SOFTKEY_BGSTYLE_DEFAULT, 3);
  if (m_pSoftkey == nullptr) return FALSE;
  if ((style & POPUP_STYLE_BUTTON_NONE) &&
      ((style & POPUP_STYLE_MIDDLE_IN_HORIZONTAL) || GetDestinationScreen() == SCREEN_1))
    m_pSoftkey->SetHide();
  else
    m_pSoftkey->SetShow();
  return TRUE;
}

BOOL CWsPopup::CalculateForRotation() {
  if (m_pSoftkey != nullptr)
    m_pSoftkey->SetStyle(IsTouch() ? SOFTKEY_STYLE_TOUCH : SOFTKEY_STYLE_POPUP);
  m_iIconAlign = ICON_ALIGN_TOP_CENTER;
  return TRUE;
}

BOOL CWsPopup::OnReloadLayout() {
  const HWIN hWin = GetHandle();
  const INT32 style = GetWindowStyle();
  WmRect r = GetWindowRect();
  if (RsrcFormWindowGetRect(hWin, &r) == 1) {
    if (!(style & POPUP_STYLE_FREESIZE)) r.w = WsGetShape(this, WS_SHAPE_POPUP_WIDTH);
    SetWindowRect(r);
  } else if (style & POPUP_STYLE_FREESIZE) {
    SysDebugPrintf(WS_CODE_INFO, "__WsPopupRotateProc: POPUP_STYLE_FREESIZE\n");
  } else {
    const HWIN hParent = pWindowManager->GetParentWindowHandle(WINDOWTREE_CREATE_ORDER, hWin);
    VEZU::CWmWindow* pParent = pWindowManager->GetWindow(hParent);
    const BOOL bTabParent = pParent != nullptr && pParent->GetWindowType() == WINDOW_TAB;
    if (!bTabParent && !m_bMessageBox) {
      VEZU::CWmWindow* pMain = pWindowManager->GetWindow(pWindowManager->GetMainWindowHandle(hWin));
      if (pMain != nullptr) r.y = pMain->GetClientRect().h - r.h;
      r.w = WsGetShape(this, WS_SHAPE_POPUP_WIDTH);
      SetWindowRect(r);
    }
  }
  CalculateForRotation();
  if (!IsTouch() && m_pSoftkey != nullptr) m_pSoftkey->SetStyleSet(GetLocalStyleSet());
  AdjustClientRect();
  AdjustAbsRect();
  if (HasLoadableIcon(m_popupIconStyle) && m_pIconScenes != nullptr && m_iconCount > 0) {
    delete m_pTimer;
    m_pTimer = nullptr;
    m_bIconAnimating = FALSE;
    const INT32 w = GetWindowRect().w;
    int x, y;
    if (m_iconPosX == -1 && m_iconPosY == -1) {
      x = m_iIconAlign == ICON_ALIGN_TOP_CENTER
              ? (w - WsGetShape(this, WS_SHAPE_MESSAGEBOX_ICON_WIDTH)) / 2
              : w - WsGetShape(this, WS_SHAPE_MESSAGEBOX_ICON_WIDTH) -
                    WsGetShape(this, WS_SHAPE_MESSAGEBOX_ICON_RIGHT_MARGIN) -
                    WsGetShape(this, WS_SHAPE_POPUP_BORDER_RIGHT);
      y = WsGetShape(this, WS_SHAPE_POPUP_TOP_MARGIN) +
          WsGetShape(this, m_mszTitle != nullptr ? WS_SHAPE_POPUP_TITLE_HEIGHT
                                                 : WS_SHAPE_POPUP_NO_TITLE_HEIGHT) +
          2;
      if (!IsTouch()) {
        x += GetLeftBorder();
        y += GetTopBorder();
      }
    } else {
      x = GetLeftBorder() + m_iconPosX;
      y = GetTopBorder() + m_iconPosY;
    }
    for (ULONG i = 0; i < m_iconCount; ++i) {
      m_pIconScenes[i].x = x;
      m_pIconScenes[i].y = y;
    }
  }
  PlaceSoftkey(TRUE);
  return TRUE;
}

BOOL CWsPopup::KeyPressed(WmState*, const WmEvent& event) {
  const HWIN hDest = event.key.hDestWindow;
  if (!pWindowManager->IsWindowValid(hDest)) {
    SysDebugPrintf(WS_CODE_INFO, "keyPressed: Window is destroyed by the Notify Callback\n");
    return TRUE;
  }
  if (!GetEnable()) {
    SysDebugPrintf(WS_CODE_INFO, "CWsPopup::keyPressed: Because Popup is disable!\n");
    return FALSE;
  }
  const INT32 style = GetWindowStyle();
  for (const PopupKeyRule& rule : kPopupKeyRules) {
    if (rule.key != event.key.keyCode) continue;
    if (style & rule.styles) pWindowManager->NotifyWindow(hDest, hDest, rule.notify, 0, 0, nullptr);
    break;
  }
  return TRUE;
}

BOOL CWsPopup::FocusOut(WmState*, const WmEvent& event) {
  if (event.focus.bFocus == 0 && m_popupIconStyle != POPUP_ICON_NONE && m_bIconAnimating)
    StopIconAnimation();
  return TRUE;
}

BOOL CWsPopup::Destroy(WmState*, const WmEvent&) {
  // The destructor runs after the window has left the window trees, when
  // the touch-area table can no longer be reached through the handle.
  if (IsTouch()) pWindowManager->RemoveTouchArea(GetHandle(), 0);
  return TRUE;
}

BOOL CWsPopup::Show(WmState*, const WmEvent&) {
  const HWIN hWin = GetHandle();
  const WmScreen screen = GetDestinationScreen();
  WmScreenMetrics sm = {0, 0};
  pWindowManager->GetScreenMetrics(sm, screen);
  CWsMain* pTop = CWsMain::GetTopmostVisibleMainWindowByZOrder(screen);
  if (m_bEffect) {
    const HGC hOverlay = WmGetOverlayWindowGC(hWin);
    if (hOverlay != -1 && WmVerifyGC(hOverlay))
      WmSetGCSurfaceDimmingLevel(hOverlay, POPUP_DIMMING_LEVEL);
    if (pTop != nullptr) pTop->SetMainFadeEffect(1);
  }
  if (m_bPrior) {
    VEZU::CWmWindow* pMain = pWindowManager->GetWindow(pWindowManager->GetMainWindowHandle(hWin));
    if (pMain != nullptr) pMain->SetFirstDrawn(1);
    if (!CWsRotate::GetRotateState()) WmShowScreenRectArea(screen, 0, 0, sm.screenW, sm.screenH);
  }
  pWindowManager->ShowWindowRectArea(hWin, WmRect{0, 0, sm.screenW, sm.screenH});
  if (m_popupIconStyle != POPUP_ICON_NONE && IsTopPopup(hWin)) StartIconAnimation();

  int soundType = -1;
  if (m_popupIconStyle & 0x08)
    soundType = m_bSoundSet ? (int)m_SoundStyle : (int)POPUP_ICON_CONFIRM;
  else if (m_popupIconStyle >= POPUP_ICON_SOUND_ON && m_popupIconStyle <= POPUP_ICON_NONE_SOUND_ON)
    soundType = m_popupIconStyle;
  if (soundType != -1 && m_bFirstEffect && m_bSoundEffect) {
    PlaySound(screen, soundType);
  } else {
    SysDebugPrintf(WS_CODE_INFO,
                   "__WsPopupShowProc: %d window does not play sound, bsoundEffect(%d) "
                   "bFirstEffect(%d) bSoundPlayIcon(%d)\n",
                   hWin, m_bSoundEffect, m_bFirstEffect, soundType != -1);
  }
  m_bFirstEffect = FALSE;
  return TRUE;
}

BOOL CWsPopup::PlaySound(int screenType, int soundType) {
  SysDebugPrintf(WS_CODE_INFO, "WsPopupPlaySound: keypad volume(%d) alerts on call(%d)\n",
                 NvGetInt(NV_SI_MODE_KEYPAD_VOLUME), NvGetInt(NV_SI_MODE_ALERTS_ON_CALL_ON));
  if (screenType == SCREEN_1)
    return __AppSndPlayEffectSound(APP_SND_EFFECT_CONFIRM_SUB_LCD, nullptr, nullptr, FALSE);
  for (const PopupSound& s : kPopupSounds)
    if (s.soundType == soundType) return __AppSndPlayEffectSound(s.effect, nullptr, nullptr, TRUE);
  SysDebugPrintf(WS_CODE_INFO,
                 "WsPopupPlaySound: AppSndPlayEffectSound - MsgBox's style is wrong!.. play "
                 "default sound 'CONFIRM' \n");
  return __AppSndPlayEffectSound(APP_SND_EFFECT_CONFIRM, nullptr, nullptr, TRUE);
}

BOOL CWsPopup::Expose(WmState*, const WmEvent&) {
  if (m_pSoftkey != nullptr && GetWindowVisibility() == WINDOW_STATE_SHOW) m_pSoftkey->SetShow();
  return TRUE;
}

BOOL CWsPopup::Hide(WmState*, const WmEvent&) {
  if (m_pSoftkey != nullptr && GetWindowVisibility() == WINDOW_STATE_HIDE) m_pSoftkey->SetHide();
  return TRUE;
}

// ---- Title and bitmaps ---------------------------------------------------------------------

BOOL CWsPopup::HasTitleStyle() const {
  return m_mszTitle != nullptr ||
         (GetWindowStyle() & (POPUP_STYLE_NORMAL_TITLE | POPUP_STYLE_TITLE_ICON)) != 0;
}

BOOL CWsPopup::SetTitle(const MCHAR* mszTitle) {
  if (!REQUIRE_TEXT(mszTitle != nullptr, "p_mszTitle")) return FALSE;
  if (m_mszTitle != nullptr) MemFree(m_mszTitle);
  m_mszTitle = nullptr;
  const int len = WsPopupTextLength(mszTitle);
  MCHAR* copy = (MCHAR*)MemAlloc((len + 1) * sizeof(MCHAR));
  if (copy == nullptr) {
    SysDebugPrintf(WS_CODE_INFO, "setTitle: Text pointer allocation is failed!\n");
    SysSetLastError(WS_ERR_NO_MEMORY);
    return FALSE;
  }
  std::memset(copy, 0, (len + 1) * sizeof(MCHAR));
  std::memcpy(copy, mszTitle, len * sizeof(MCHAR));
  m_mszTitle = copy;
  if (IsTouch()) PlaceSoftkey(TRUE);
  AdjustClientRect();
  AdjustAbsRect();
  return TRUE;
}

BOOL CWsPopup::GetTitle(MCHAR* mszTitle) const {
  if (!REQUIRE_TEXT(mszTitle != nullptr, "p_mszTitle")) return FALSE;
  if (!ASSERT_TEXT(m_mszTitle != nullptr, "m_mszTitle")) {
    mszTitle[0] = 0;
    return FALSE;
  }
  std::memcpy(mszTitle, m_mszTitle, (WsPopupTextLength(m_mszTitle) + 1) * sizeof(MCHAR));
  return TRUE;
}

BOOL CWsPopup::SetTitleBitmap(WmPoint*, WmBitmap* pbmTitle) {
  m_pbmTitle[POPUP_TITLE_ICON_LEFT1] = pbmTitle;
  return TRUE;
}

BOOL CWsPopup::SetTitleBitmap(WsPopupTitleIcon icon, WmBitmap* pbmTitle) {
  if (icon < POPUP_TITLE_ICON_LEFT1 || icon >= POPUP_TITLE_ICON_COUNT) return FALSE;
  m_pbmTitle[icon] = pbmTitle;
  return TRUE;
}

BOOL CWsPopup::GetTitleBitmap(WmPoint* pptTitle, WmBitmap** ppbmTitle) const {
  if (!REQUIRE_TEXT(pptTitle != nullptr, "pptTitle") ||
      !REQUIRE_TEXT(ppbmTitle != nullptr, "ppbmTitle"))
    return FALSE;
  *pptTitle = WmPoint{0, 0};
  *ppbmTitle = m_pbmTitle[POPUP_TITLE_ICON_LEFT1];
  return TRUE;
}

BOOL CWsPopup::GetTitleBitmap(WsPopupTitleIcon icon, WmBitmap** ppbmTitle) const {
  if (!REQUIRE_TEXT(ppbmTitle != nullptr, "ppbmTitle")) return FALSE;
  if (icon < POPUP_TITLE_ICON_LEFT1 || icon >= POPUP_TITLE_ICON_COUNT) {
    *ppbmTitle = nullptr;
    return FALSE;
  }
  *ppbmTitle = m_pbmTitle[icon];
  return TRUE;
}

BOOL CWsPopup::SetBitmap(WmPoint* pptBitmap, WmBitmap* pbmBitmap) {
  if (!REQUIRE_TEXT(pbmBitmap != nullptr, "pbmBitmap")) return FALSE;
  m_ptbmClient = pptBitmap != nullptr ? *pptBitmap : WmPoint{0, 0};
  m_pbmClient = pbmBitmap;
  return TRUE;
}

BOOL CWsPopup::GetBitmap(WmPoint* pptBitmap, WmBitmap** ppbmBitmap) const {
  if (!REQUIRE_TEXT(pptBitmap != nullptr, "pptBitmap") ||
      !REQUIRE_TEXT(ppbmBitmap != nullptr, "ppbmBitmap"))
    return FALSE;
  *pptBitmap = m_ptbmClient;
  *ppbmBitmap = m_pbmClient;
  return TRUE;
}

BOOL CWsPopup::SetEffect(BOOL bEffect) {
  if (!REQUIRE_TEXT(!(bEffect != TRUE && bEffect != FALSE),
                    "!( bEffect != TRUE && bEffect != FALSE )"))
    return FALSE;
  m_bEffect = bEffect;
  return TRUE;
}

// ---- Status icon ---------------------------------------------------------------------------

BOOL CWsPopup::SetIconStyle(WsPopupIconStyle style) {
  if (!REQUIRE_TEXT(!(style < POPUP_ICON_NONE || style >= POPUP_ICON_MAX),
                    "!( popupIconStyle < POPUP_ICON_NONE || popupIconStyle >= POPUP_ICON_MAX )"))
    return FALSE;
  m_popupIconStyle = style;
  return TRUE;
}

BOOL CWsPopup::SetIconPosition(WmPoint* pptIcon) {
  if (!REQUIRE_TEXT(pptIcon != nullptr, "pptIcon")) return FALSE;
  m_iconPosX = pptIcon->x;
  m_iconPosY = pptIcon->y;
  for (ULONG i = 0; m_pIconScenes != nullptr && i < m_iconCount; ++i) {
    m_pIconScenes[i].x = m_iconPosX;
    m_pIconScenes[i].y = m_iconPosY;
  }
  return TRUE;
}

BOOL CWsPopup::GetIconPosition(WmPoint* pptIcon) const {
  if (!REQUIRE_TEXT(pptIcon != nullptr, "pptIcon")) return FALSE;
  *pptIcon = WmPoint{m_iconPosX, m_iconPosY};
  return TRUE;
}

BOOL CWsPopup::SetIconPosition(int align) {
  if (m_pIconScenes == nullptr || m_iconCount == 0) return FALSE;
  const INT32 w = GetWindowRect().w;
  const INT32 titleH = WsGetShape(
      this, HasTitleStyle() ? WS_SHAPE_POPUP_TITLE_HEIGHT : WS_SHAPE_POPUP_NO_TITLE_HEIGHT);
  const WmBitmap* pbm0 = m_pIconScenes[0].pbmScene;
  const INT32 iconW =
      pbm0 != nullptr ? (INT32)pbm0->rectW : WsGetShape(this, WS_SHAPE_MESSAGEBOX_ICON_WIDTH);
  int x = align == ICON_ALIGN_TOP_RIGHT ? w - GetLeftBorder() - iconW - GetRightBorder() -
                                              WsGetShape(this, WS_SHAPE_LIST_SCROLL_WIDTH) -
                                              WsGetShape(this, WS_SHAPE_SCROLL_BORDER_WIDTH)
                                        : (w - iconW) / 2;
  int y = titleH + POPUP_ICON_TOP_MARGIN;
  if (m_iconPosX != -1) x = m_iconPosX;
  if (m_iconPosY != -1) y = m_iconPosY;
  for (ULONG i = 0; i < m_iconCount; ++i) {
    m_pIconScenes[i].x = x;
    m_pIconScenes[i].y = y;
  }
  return TRUE;
}

BOOL CWsPopup::SetIconAnimation(WsAniSceneEx* pIconScenes, ULONG iconCount) {
  if (!REQUIRE_TEXT(pIconScenes != nullptr, "pIconScenes") ||
      !REQUIRE_TEXT(iconCount > 0, "iconCount > 0"))
    return FALSE;
  if (m_popupIconStyle & 0x11) {
    // Frames loaded for the style are given back before the caller's are
    // taken, so they are neither lost nor freed twice.
    FreeIcon();
    m_pIconScenes = pIconScenes;
    m_iconCount = iconCount;
    m_curAnimatedIconIndex = 0;
  }
  return TRUE;
}

void CWsPopup::FreeIcon() {
  if (!m_bIconLoaded) return;
  if (m_pIconScenes != nullptr) {
    for (ULONG i = 0; i < m_iconCount; ++i)
      if (m_pIconScenes[i].pbmScene != nullptr) RsrcFreeBitmap(m_pIconScenes[i].pbmScene);
    MemFree(m_pIconScenes);
  }
  m_pIconScenes = nullptr;
  m_iconCount = 0;
  m_curAnimatedIconIndex = 0;
  m_bIconLoaded = FALSE;
}

BOOL CWsPopup::LoadIcon() {
  if (m_bIconLoaded || m_pIconScenes != nullptr) return TRUE;
  const int style = m_popupIconStyle;
  if (style < 0 || style >= POPUP_ICON_MAX) {
    SysDebugPrintf(WS_CODE_INFO, "loadIcon: Popup icon style is inavlid value!\n");
    NEVER_GET_HERE();
    return FALSE;
  }
  const int base = POPUP_ICON_BASE_INDEX[style];
  if (base < 0) return FALSE;
  WsAniSceneEx* scenes = (WsAniSceneEx*)MemAlloc(sizeof(WsAniSceneEx) * POPUP_ICON_FRAME_COUNT);
  if (scenes == nullptr) {
    SysDebugPrintf(WS_CODE_INFO, "loadIcon: Animation memory allocation is failed!\n");
    return FALSE;
  }
  std::memset(scenes, 0, sizeof(WsAniSceneEx) * POPUP_ICON_FRAME_COUNT);
  const int waitingOffsets[POPUP_ICON_FRAME_COUNT] = {0, 1, 2, 3, 0};
  const int otherOffsets[POPUP_ICON_FRAME_COUNT] = {0, 1, 2, 1, 0};
  const int* offsets = style == POPUP_ICON_WAITING ? waitingOffsets : otherOffsets;
  for (ULONG i = 0; i < POPUP_ICON_FRAME_COUNT; ++i) {
    scenes[i].pbmScene = LoadPopupBitmap(base + offsets[i]);
    scenes[i].duration = POPUP_ICON_FRAME_DURATION;
    if (scenes[i].pbmScene == nullptr) {
      SysDebugPrintf(WS_CODE_INFO, "loadIcon: __WsLoadBitmap() is failed!\n");
      for (ULONG j = 0; j < i; ++j) RsrcFreeBitmap(scenes[j].pbmScene);
      MemFree(scenes);
      m_iconCount = 0;
      m_curAnimatedIconIndex = 0;
      return FALSE;
    }
  }
  m_pIconScenes = scenes;
  m_iconCount = POPUP_ICON_FRAME_COUNT;
  m_curAnimatedIconIndex = 0;
  m_bIconLoaded = TRUE;
  return TRUE;
}

BOOL CWsPopup::StartIconAnimation() {
  if (!IsAnimatedIcon(m_popupIconStyle)) {
    SysDebugPrintf(WS_CODE_INFO, "startIconAnimation: m_popupIconStyle is not a icon-animation!\n");
    return FALSE;
  }
  if (m_pIconScenes == nullptr || m_iconCount == 0) return TRUE;
  if (m_pTimer == nullptr) {
    char name[48];
    std::snprintf(name, sizeof(name), "PopupTimer_%d_%d", (int)GetHandle(),
                  (int)WmGetCurrentEventHandler());
    m_pTimer = CWsTimerAdaptor::CreateTimer(name, this);
    if (m_pTimer == nullptr) {
      SysDebugPrintf(WS_CODE_INFO, "startIconAnimation: WmCreateTimer() is failed!\n");
      return FALSE;
    }
  }
  m_elapsedTime = SysGetTick();
  if (m_pTimer->IsTimerActive()) return TRUE;
  if (!m_pTimer->StartTimer(m_pIconScenes[m_curAnimatedIconIndex].duration)) {
    SysDebugPrintf(WS_CODE_INFO, "startIconAnimation: StartTimer Fail.\n");
    delete m_pTimer;
    m_pTimer = nullptr;
    return TRUE;
  }
  m_bIconAnimating = TRUE;
  return TRUE;
}

BOOL CWsPopup::StopIconAnimation() {
  if (!IsAnimatedIcon(m_popupIconStyle)) {
    SysDebugPrintf(WS_CODE_INFO, "stopIconAnimation: m_popupIconStyle is not a icon-animation!\n");
    return FALSE;
  }
  delete m_pTimer;
  m_pTimer = nullptr;
  m_bIconAnimating = FALSE;
  return TRUE;
}

void CWsPopup::OnTimer(CWsTimerAdaptor*) {
  const HWIN hWin = GetHandle();
  BOOL bGoOn = m_bIconAnimating && m_pIconScenes != nullptr && m_iconCount > 0 &&
               IsTopPopup(hWin) && GetWindowVisibility() != WINDOW_STATE_HIDE &&
               m_popupIconStyle != POPUP_ICON_NONE;
  if (bGoOn) {
    m_curAnimatedIconIndex = (m_curAnimatedIconIndex + 1) % m_iconCount;
    m_elapsedTime = SysGetTick();
    const WmScreen screen = GetDestinationScreen();
    const BOOL bLcdOn = (screen == SCREEN_0 && LcdGetStatus(LCD_MAIN) == 1) ||
                        (screen == SCREEN_1 && LcdGetStatus(LCD_COVER) == 1);
    if (bLcdOn &&
        (m_popupIconStyle == POPUP_ICON_WAITING || m_popupIconStyle == POPUP_ICON_ANIMATION)) {
      if (pWindowManager->IsVisibleWindow2(hWin)) {
        const HGC hGC = WmCreateWindowGC(hWin);
        if (hGC != -1) {
          const WsAniSceneEx& s = m_pIconScenes[m_curAnimatedIconIndex];
          if (DrawIcon(hGC) && s.pbmScene != nullptr)
            WmShowGCRectArea(hGC, s.x, s.y, s.pbmScene->rectW, s.pbmScene->rectH);
          WmDeleteGC(hGC);
        }
      } else {
        SysDebugPrintf(WS_CODE_INFO, "__WsPopupTimerProc:This Popup is a invisible window.\n");
      }
    }
    bGoOn =
        m_pTimer != nullptr && m_pTimer->StartTimer(m_pIconScenes[m_curAnimatedIconIndex].duration);
  }
  if (!bGoOn) {
    delete m_pTimer;
    m_pTimer = nullptr;
    m_bIconAnimating = FALSE;
  }
}

// ---- Touches outside -----------------------------------------------------------------------

BOOL CWsPopup::SetBgTouchEnable(BOOL bEnable) {
  if (m_bBgTouchEnable && !bEnable) pWindowManager->RemoveTouchArea(GetHandle(), 0);
  m_bBgTouchEnable = bEnable;
  return TRUE;
}

// ---- Buttons -------------------------------------------------------------------------------

BOOL CWsPopup::CheckButton(INT32 button, BOOL bGetter) const {
  const BOOL ok = button == POPUP_BUTTON_LEFT || button == POPUP_BUTTON_MID ||
                  button == POPUP_BUTTON_RIGHT || button == POPUP_BUTTON_RIGHT_MOST;
  return REQUIRE_TEXT(ok, bGetter ? "!( button != POPUP_BUTTON_LEFT && button != POPUP_BUTTON_MID "
                                    "&& button != POPUP_BUTTON_RIGHT && button != "
                                    "POPUP_BUTTON_RIGHT_MOST )"
                                  : "!( button != POPUP_BUTTON_LEFT && button != POPUP_BUTTON_MID "
                                    "&& button != POPUP_BUTTON_RIGHT && button != "
                                    "POPUP_BUTTON_RIGHT_MOST)");
}

BOOL CWsPopup::SetButtonText(INT32 button, const MCHAR* mszText) {
  if (!CheckButton(button, FALSE)) return FALSE;
  if (m_pSoftkey == nullptr) return TRUE;
  return m_pSoftkey->SetText(button, mszText);
}

BOOL CWsPopup::GetButtonText(INT32 button, MCHAR* pmszText) const {
  if (!CheckButton(button, TRUE)) return FALSE;
  if (!REQUIRE_TEXT(pmszText != nullptr, "pmszText")) return FALSE;
  if (m_pSoftkey == nullptr) return TRUE;
  return m_pSoftkey->GetText(button, pmszText);
}

BOOL CWsPopup::SetButtonShowState(INT32 button, WmShowState state) {
  if (!CheckButton(button, FALSE)) return FALSE;
  if (!REQUIRE_TEXT(state == WINDOW_STATE_HIDE || state == WINDOW_STATE_SHOW,
                    "state == WINDOW_STATE_HIDE || state == WINDOW_STATE_SHOW"))
    return FALSE;
  if (m_pSoftkey == nullptr) return TRUE;
  return m_pSoftkey->SetSoftkeyShowState(button, state);
}

BOOL CWsPopup::GetButtonShowState(INT32 button, WmShowState* pState) const {
  if (!CheckButton(button, TRUE)) return FALSE;
  if (!REQUIRE_TEXT(pState != nullptr, "pState")) return FALSE;
  if (m_pSoftkey == nullptr) return TRUE;
  return m_pSoftkey->GetSoftkeyShowState(button, pState);
}

BOOL CWsPopup::SetEnableButton(INT32 button, BOOL bEnable) {
  if (!CheckButton(button, FALSE)) return FALSE;
  const HWIN hMainWin = pWindowManager->GetMainWindowHandle(GetHandle());
  ASSERT_TEXT(pWindowManager->IsWindowValid(hMainWin),
              "pWinManager->VerifyWindowInstance( hMainWin )");
  if (m_pSoftkey == nullptr) return TRUE;
  return m_pSoftkey->SetEnable(button, bEnable);
}

BOOL CWsPopup::IsButtonEnabled(INT32 button) const {
  if (!CheckButton(button, TRUE)) return FALSE;
  const HWIN hMainWin = pWindowManager->GetMainWindowHandle(GetHandle());
  ASSERT_TEXT(pWindowManager->IsWindowValid(hMainWin),
              "pWinManager->VerifyWindowInstance( hMainWin )");
  if (m_pSoftkey == nullptr) return FALSE;
  return m_pSoftkey->IsEnable(button);
}

BOOL CWsPopup::SetButtonStyle(INT32 button, WsButtonStyle buttonStyle) {
  if (!CheckButton(button, FALSE)) return FALSE;
  if (!REQUIRE_TEXT(buttonStyle == BUTTON_STYLE_NORMAL || buttonStyle == BUTTON_STYLE_POPUP ||
                        buttonStyle == BUTTON_STYLE_MENUBOX,
                    "buttonStyle == BUTTON_STYLE_NORMAL || buttonStyle == BUTTON_STYLE_POPUP || "
                    "buttonStyle == BUTTON_STYLE_MENUBOX"))
    return FALSE;
  if (m_pSoftkey == nullptr) return TRUE;
  return m_pSoftkey->SetSoftkeyStyle(button, buttonStyle);
}

BOOL CWsPopup::SetButtonBitmap(INT32 button, WmPoint* pptNormal, WmBitmap* pbmNormal,
                               WmPoint* pptPressed, WmBitmap* pbmPressed) {
  if (!CheckButton(button, FALSE)) return FALSE;
  if (m_pSoftkey == nullptr) return TRUE;
  return m_pSoftkey->SetBitmap(button, pptNormal, pbmNormal, pptPressed, pbmPressed);
}

BOOL CWsPopup::GetButtonBitmap(INT32 button, WmPoint* pptNormal, WmBitmap** ppbmNormal,
                               WmPoint* pptPressed, WmBitmap** ppbmPressed) const {
  if (!CheckButton(button, TRUE)) return FALSE;
  if (m_pSoftkey == nullptr) return TRUE;
  return m_pSoftkey->GetBitmap(button, pptNormal, ppbmNormal, pptPressed, ppbmPressed);
}

BOOL CWsPopup::SetButtonFontColor(COLOR fontColor, BOOL bOutline, COLOR outlineColor) {
  if (m_pSoftkey == nullptr) return TRUE;
  return m_pSoftkey->SetFontColor(fontColor, bOutline, outlineColor);
}

BOOL CWsPopup::SetButtonBgStyle(int bgStyle) {
  if (m_pSoftkey == nullptr) return FALSE;
  return m_pSoftkey->SetBgStyle(bgStyle);
}

BOOL CWsPopup::SetButtonState(INT32 button, BOOL bPressed) {
  if (!CheckButton(button, FALSE)) return FALSE;
  if (m_pSoftkey == nullptr) return TRUE;
  return m_pSoftkey->SetSoftkeyState(button, bPressed);
}

HWIN CWsPopup::GetButtonHandle(INT32 button) const {
  if (!CheckButton(button, TRUE)) return -1;
  if (m_pSoftkey == nullptr) return -1;
  return m_pSoftkey->GetSoftkeyWindow(button);
}

BOOL CWsPopup::SetSoftkeyStyle(int style) {
  if (m_pSoftkey == nullptr) return TRUE;
  return m_pSoftkey->SetStyle(style);
}

int CWsPopup::GetSoftkeyStyle() const { return m_pSoftkey != nullptr ? m_pSoftkey->GetStyle() : 0; }

// ---- Sound ---------------------------------------------------------------------------------

BOOL CWsPopup::SetEnableSound(BOOL bEnable) {
  if (m_bMessageBox) {
    SysDebugPrintf(WS_CODE_INFO,
                   "setEnableSound: Window(%d) is for MessageBox, so sound is not played\n",
                   GetHandle());
    return TRUE;
  }
  m_bSoundEffect = bEnable;
  return TRUE;
}

BOOL CWsPopup::SetFirstSound(BOOL bFirst) {
  if (m_bMessageBox) {
    SysDebugPrintf(WS_CODE_INFO,
                   "setEnableSound: Window(%d) is for MessageBox, so sound is not played\n",
                   GetHandle());
    return TRUE;
  }
  m_bFirstEffect = bFirst;
  return TRUE;
}

HWIN CWsPopup::GetDaCPHandle() const {
  NEVER_GET_HERE();
  return -1;
}

// ---- Top popup -----------------------------------------------------------------------------

HWIN CWsPopup::GetTopPopupWindow(WmScreen screen) {
  CWsMain* pTop = CWsMain::GetTopmostMainWindowByZOrder(screen, TRUE);
  if (pTop == nullptr) return -1;
  for (HWIN hMain = pTop->GetHandle(); hMain != -1;
       hMain = pWindowManager->GetNextWindowHandle(WINDOWTREE_SHOW_ORDER, hMain)) {
    HWIN h = hMain;
    for (HWIN c = pWindowManager->GetFirstChildHandle(WINDOWTREE_SHOW_ORDER, h); c != -1;
         c = pWindowManager->GetFirstChildHandle(WINDOWTREE_SHOW_ORDER, h))
      h = c;
    while (h != -1 && h != hMain) {
      VEZU::CWmWindow* w = pWindowManager->GetWindow(h);
      if (w != nullptr &&
          (w->GetWindowType() == WINDOW_POPUP || w->GetWindowType() == WINDOW_MESSAGEBOX) &&
          w->GetWindowVisibility() == WINDOW_STATE_SHOW)
        return h;
      h = pWindowManager->GetParentWindowHandle(WINDOWTREE_SHOW_ORDER, h);
    }
  }
  return -1;
}

BOOL CWsPopup::IsTopPopup(HWIN hWin) {
  return hWin != -1 && GetTopPopupWindow(CWmLibGetScreen(hWin)) == hWin;
}

// ---- Dock geometry -------------------------------------------------------------------------

BOOL CWsPopup::SetDockControlPos(int ctrl) {
  if (!m_bDock) return FALSE;
  SetLeftBorder(0);
  SetRightBorder(0);
  SetTopBorder(0);
  SetBottomBorder(0);
  const INT32 w = GetWindowRect().w, h = GetWindowRect().h;
  m_dock.iControlPos = ctrl;
  switch (ctrl) {
    case POPUP_DOCK_CTRL_LEFT:
      m_dock.rcControl = WmRect{0, 0, POPUP_DOCK_STRIP, h};
      SetLeftBorder(POPUP_DOCK_STRIP);
      break;
    case POPUP_DOCK_CTRL_TOP:
      m_dock.rcControl = WmRect{0, 0, w, POPUP_DOCK_STRIP};
      SetTopBorder(POPUP_DOCK_STRIP);
      break;
    case POPUP_DOCK_CTRL_RIGHT:
      m_dock.rcControl = WmRect{w - POPUP_DOCK_STRIP, 0, POPUP_DOCK_STRIP, h};
      SetRightBorder(POPUP_DOCK_STRIP);
      break;
    case POPUP_DOCK_CTRL_BOTTOM:
      m_dock.rcControl = WmRect{0, h - POPUP_DOCK_STRIP, w, POPUP_DOCK_STRIP};
      SetBottomBorder(POPUP_DOCK_STRIP);
      break;
    default:
      m_dock.rcControl = WmRect{0, 0, 0, 0};
      break;
  }
  return TRUE;
}

BOOL CWsPopup::SetDockCollpaseRect() {
  if (!m_bDock) return FALSE;
  const INT32 strip = m_dock.iControlPos == POPUP_DOCK_CTRL_NONE ? 0 : POPUP_DOCK_STRIP;
  WmRect r = m_dock.rcDock;
  switch (m_dock.iDockingPos) {
    case POPUP_DOCK_LEFT:
      r.w = strip;
      break;
    case POPUP_DOCK_TOP:
      r.h = strip;
      break;
    case POPUP_DOCK_RIGHT:
      r.x = r.x + r.w - strip;
      r.w = strip;
      break;
    case POPUP_DOCK_BOTTOM:
      r.y = r.y + r.h - strip;
      r.h = strip;
      break;
    default:
      break;
  }
  SetWindowRect(r);
  return TRUE;
}

BOOL CWsPopup::SetDockExpandRect() {
  if (!m_bDock) return FALSE;
  SetWindowRect(m_dock.rcDock);
  return TRUE;
}

// ---- Closing -------------------------------------------------------------------------------

BOOL CWsPopup::SendExposeToApp(HWIN hWinDest, int hDestEventHandler, int iSendExpose,
                               int iExposeType) {
  if (iSendExpose == POPUP_EXPOSE_NONE) {
    SysDebugPrintf(WS_CODE_INFO,
                   "__WsPopupDestructor: didn't send expose: iExposeType(%d) iSendExpose(%d)\n",
                   iExposeType, iSendExpose);
    return TRUE;
  }
  WmEvent event;
  std::memset(&event, 0, sizeof(event));
  event.expose.type = EV_EXPOSE;
  event.expose.id = 255;
  event.expose.hDestEventHandler = hDestEventHandler;
  event.expose.hDestWindow = hWinDest;
  event.expose.hSrcWindow = GetHandle();
  event.expose.eType = (UINT16)iExposeType;
  event.expose.param1 = 0;
  int state = 0;
  const BOOL bRead = AmGetNotifyStateByScreen(0, POPUP_NOTIFY_STATE_ITEM, &state);
  event.expose.param2 = bRead && state == POPUP_NOTIFY_STATE_SET ? 2 : 1;
  SysDebugPrintf(WS_CODE_INFO, "__WsPopupDestructor: send expose event. root window deleted.\n");
  SysDebugPrintf(WS_CODE_INFO, "__WsPopupDestructor:dest (%d)\n", hWinDest);
  SysDebugPrintf(WS_CODE_INFO, "__WsPopupDestructor:iExposeType(%d) iSendExpose(%d)\n", iExposeType,
                 iSendExpose);
  if (iSendExpose == POPUP_EXPOSE_SYNC)
    WmProcessEvent(&event);
  else
    WmSendEvent(&event);
  return TRUE;
}
