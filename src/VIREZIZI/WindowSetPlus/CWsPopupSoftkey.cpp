// The popup soft-key bar (CWsPopupSoftkey.h): creation and placement by bar
// style, the button layouts of the five styles, the buttons' looks, the
// forwarding of texts, pictures, states and colours to the buttons, the
// touch of a button turned into a soft-key press, the drawing of the bar
// for a popup, a main window or a menu box, the shared font of the keys,
// the style set and the keypad-lock faces with their shared picture.
//
// Relies on the container and bitmap-button widgets, the popup, the main
// window, the configuration tables, the string and system-bitmap resources,
// the widget library's key events and the application sound service.
#include "CWsPopupSoftkey.h"

#include <algorithm>

#include "CWsMain.h"
#include "CWsPopup.h"
#include "CWsTouchButton.h"
#include "RsrcMgr.h"
#include "StyleSet/CWsStyleSet.h"
#include "WmGrpInterfaceCIF.h"
#include "appsnd/AppSnd.h"

namespace {
VEZU::CWmWindowManager* const pWindowManager = VEZU::CWmWindowManager::GetInstance();

// Keys a touch on each button sends to the screen.
constexpr UINT16 kPopupSoftkeyKeys[SOFTKEY_NB_COUNT] = {VK_HP_LEFTEASY, VK_HP_MIDEASY,
                                                        VK_HP_RIGHTEASY, VK_HP_END};
// Width of each of three touch buttons by the width of screen 0.
struct PopupTouchThreeWidth {
  int screenW;
  int buttonW;
};
constexpr PopupTouchThreeWidth kTouchThreeWidths[] = {{240, 69}, {320, 86}, {400, 86}};
constexpr int POPUP_TOUCH_THREE_DEFAULT_W = 138;
// The bar's extra height on the sub display.
constexpr int POPUP_SOFTKEY_SUB_EXTRA = 4;
// Buttons sit this far below the top of the bar.
constexpr int POPUP_SOFTKEY_TOP = 5;
// The strip above a popup-style bar that its background also covers.
constexpr int POPUP_SOFTKEY_BG_EXTEND = 6;
// Margin of three or more popup-style buttons from the bar's sides.
constexpr int POPUP_SOFTKEY_SIDE = 3;
constexpr int POPUP_SOFTKEY_TWO_LEFT = 80;
constexpr int POPUP_SOFTKEY_TWO_RIGHT = 10;

// The bar background style's button background style.
constexpr WsButtonBgStyle kBgStyleOfBar[] = {
    BUTTON_BGSTYLE_VEZU_DEFAULT,  // SOFTKEY_BGSTYLE_DEFAULT
    BUTTON_BGSTYLE_VEZU_DEFAULT,  // SOFTKEY_BGSTYLE_NONE
    BUTTON_BGSTYLE_USER_BITMAP,   // SOFTKEY_BGSTYLE_BITMAP
    BUTTON_BGSTYLE_USER_COLOR,    // SOFTKEY_BGSTYLE_COLOR
    BUTTON_BGSTYLE_VEZU_DAM,      // SOFTKEY_BGSTYLE_DAM
    BUTTON_BGSTYLE_VEZU_THEME,    // SOFTKEY_BGSTYLE_THEME
    BUTTON_BGSTYLE_NTOUCH,        // SOFTKEY_BGSTYLE_NTOUCH
};
static_assert(sizeof(kBgStyleOfBar) / sizeof(kBgStyleOfBar[0]) == SOFTKEY_BGSTYLE_NTOUCH + 1);

// Style-set items the key colour and a vertical bar's background come from.
constexpr int POPUP_SOFTKEY_STYLE_KEY_ITEM = 20;
constexpr int POPUP_SOFTKEY_STYLE_KEY_ITEM_PREDEFINED = 26;
constexpr int POPUP_SOFTKEY_STYLE_BG_ITEM = 6;

INT32 Shape(const VEZU::CWmWindow* pConfig, INT32 id) {
  return pConfig != nullptr ? WsGetShape(pConfig, id) : CWsShapeConfig::GetGlobalShape(id);
}

CWsTouchButton* LiveButton(HWIN hWin) {
  if (hWin == -1 || !pWindowManager->IsWindowValid(hWin)) return nullptr;
  return dynamic_cast<CWsTouchButton*>(pWindowManager->GetWindow(hWin));
}
}  // namespace

WmBitmap* CWsPopupSoftkey::m_pBmLockBitmap = nullptr;
int CWsPopupSoftkey::m_iLockBitmapRefCnt = 0;

// ---- Adaptor -------------------------------------------------------------------------------

BOOL CWsPopupSoftkeyEventAdaptor::Draw(WmState* pState, const WmEvent& event) {
  return m_pPopupSoftkey->DrawSoftkey(pState, event);
}
BOOL CWsPopupSoftkeyEventAdaptor::TouchIndicated(WmState* pState, const WmEvent& event) {
  return m_pPopupSoftkey->TouchIndicatedSoftkey(pState, event);
}
BOOL CWsPopupSoftkeyEventAdaptor::TouchReleased(WmState* pState, const WmEvent& event) {
  return m_pPopupSoftkey->TouchReleasedSoftkey(pState, event);
}

// ---- Creation ------------------------------------------------------------------------------

CWsPopupSoftkey* CWsPopupSoftkey::Create(HWIN hWinParent, int iStyle, int iBgStyle,
                                         int iNumSoftkey) {
  VEZU::CWmWindow* pParent = hWinParent == -1 ? nullptr : pWindowManager->GetWindow(hWinParent);
  if (!ASSERT_TEXT(pParent != nullptr, "pParent")) return nullptr;
  if (!REQUIRE_TEXT(iNumSoftkey <= SOFTKEY_NB_COUNT, "iNumSoftkey <= SOFTKEY_NB_COUNT"))
    return nullptr;
  const WmScreen screen = pParent->GetDestinationScreen();
  const WmRect& P = pParent->GetWindowRect();
  WmScreenMetrics sm = {0, 0};
  pWindowManager->GetScreenMetrics(sm, screen);
  const INT32 A = CWsShapeConfig::GetGlobalShape(WS_SHAPE_GLOBAL_POPUP_BUTTON_AREA);
  WmRect rect = {0, 0, 0, 0};
  switch (iStyle) {
    case SOFTKEY_STYLE_MAIN:
      rect = WmRect{0, P.h, P.w, CWsShapeConfig::GetGlobalShape(WS_SHAPE_MAIN_SOFTKEY_HEIGHT)};
      break;
    case SOFTKEY_STYLE_POPUP:
    case SOFTKEY_STYLE_MENUBOX:
      rect = WmRect{0, P.h, P.w, A + (screen == SCREEN_1 ? POPUP_SOFTKEY_SUB_EXTRA : 0)};
      break;
    case SOFTKEY_STYLE_VERTICAL: {
      const INT32 vw = CWsShapeConfig::GetGlobalShape(WS_SHAPE_POPUP_SOFTKEY_VERTICAL_WIDTH);
      rect = WmRect{sm.screenW - vw,
                    CWsShapeConfig::GetGlobalShape(WS_SHAPE_POPUP_SOFTKEY_VERTICAL_TOP_SIDE), vw,
                    sm.screenH};
      break;
    }
    case SOFTKEY_STYLE_TOUCH:
      rect = WmRect{0, 0, P.w, A + POPUP_SOFTKEY_TOP};
      break;
    default:
      NEVER_GET_HERE();
      return nullptr;
  }
  CWsPopupSoftkey* p = new CWsPopupSoftkey(WINDOW_SIMPLE, screen, hWinParent, iStyle, rect,
                                           (WsSoftkeyBgStyle)iBgStyle, iNumSoftkey);
  if (p == nullptr) {
    WsSetNoMemoryError();
    return nullptr;
  }
  if (p->GetErrorCode() != E_SUCCESS ||
      !WsAttachListeners(p, {static_cast<VEZU::CWmWindowListener*>(p)}, nullptr)) {
    WsDiscardFailedWidget(p);
    return nullptr;
  }
  return p;
}

CWsPopupSoftkey::CWsPopupSoftkey(INT32 windowType, WmScreen screen, HWIN hWinParent, int style,
                                 const WmRect& rect, WsSoftkeyBgStyle bgStyle, int numSoftkey)
    : CWsContainer(windowType, screen, hWinParent, 0, rect),
      m_softkeyStyle(style),
      m_softkeyBgStyle(bgStyle),
      m_numUsedSoftkey((BYTE)std::clamp(numSoftkey, 0, SOFTKEY_NB_COUNT)),
      m_btnSoftkey{},
      m_hBtnSoftkey{-1, -1, -1, -1},
      m_pButtonEventListener(nullptr) {
  SetClassName("CWsPopupSoftkey");
  LoadLockBitmap();
  if (GetErrorCode() != E_SUCCESS) return;
  if (!Initialize()) SetErrorCode(E_FAILURE);
}

CWsPopupSoftkey::~CWsPopupSoftkey() {
  SysDebugPrintf(WS_CODE_INFO, "~CWsPopupSoftkey\n");
  FreeLockBitmap();
  for (int i = 0; i < SOFTKEY_NB_COUNT && m_pButtonEventListener != nullptr; ++i) {
    CWsTouchButton* b = GetButton(i);
    if (b == nullptr) continue;
    b->RemoveListener(m_pButtonEventListener->AsWindowListener(), LISTENER_TYPE_WINDOW);
    b->RemoveListener(m_pButtonEventListener->AsTouchListener(), LISTENER_TYPE_TOUCH);
  }
  delete m_pButtonEventListener;
  m_pButtonEventListener = nullptr;
}

BOOL CWsPopupSoftkey::Initialize() {
  SetCoordinateKind(WM_COORDINATE_DEVICE);
  AdjustAbsClientRect();
  SetDoClipping(FALSE);
  WmRect rects[SOFTKEY_NB_COUNT] = {};
  CalculateSoftkeyPosition(m_softkeyStyle, m_numUsedSoftkey, GetWindowRect().w,
                           GetDestinationScreen(), this, rects);
  m_pButtonEventListener = new CWsPopupSoftkeyEventAdaptor(this);
  if (m_pButtonEventListener == nullptr) return FALSE;
  m_pButtonEventListener->VEZU::CWmWindowEventAdaptor::SetType(LISTENER_TYPE_WINDOW);
  m_pButtonEventListener->VEZU::CWmTouchEventAdaptor::SetType(LISTENER_TYPE_TOUCH);
  const int made = m_numUsedSoftkey == 2 ? 3 : m_numUsedSoftkey;
  for (int i = 0; i < made; ++i) {
    const WmRect& r = rects[i];
    // Buttons are placed relative to the bar.
    CWsTouchButton* b =
        CWsTouchButton::Create(GetHandle(), r.x, r.y, std::max(r.w, 1), std::max(r.h, 1), nullptr);
    if (b == nullptr) {
      SysDebugPrintf(WS_CODE_INFO, "WsSoftkeyCreate[%d]: fail to create softkey.\n", i);
      return FALSE;
    }
    m_btnSoftkey[i] = b;
    m_hBtnSoftkey[i] = b->GetHandle();
    b->AddWindowListener(m_pButtonEventListener->AsWindowListener());
    b->AddTouchListener(m_pButtonEventListener->AsTouchListener());
    b->SetReservedByWindowSet(TRUE);
    b->SetDoClipping(FALSE);
    b->SetMultiLine(TRUE);
    b->SetWindowStyle(BUTTON_STYLE_POPUP);
    ApplyLook(b);
  }
  if (m_numUsedSoftkey == 2 && m_btnSoftkey[POPUP_BUTTON_MID] != nullptr) {
    WmManagerDestroyWindow(pWindowManager, m_hBtnSoftkey[POPUP_BUTTON_MID], TRUE, FALSE);
    m_btnSoftkey[POPUP_BUTTON_MID] = nullptr;
    m_hBtnSoftkey[POPUP_BUTTON_MID] = -1;
  }
  return TRUE;
}

void CWsPopupSoftkey::ApplyLook(CWsTouchButton* b) const {
  switch (m_softkeyStyle) {
    case SOFTKEY_STYLE_TOUCH:
      b->SetAlign(BUTTON_ALIGN_CENTER, BUTTON_ALIGN_MIDDLE);
      b->SetFont(WsGetFont(this, WS_FONT_POPUP_SOFTKEY));
      b->SetFgStyle(BUTTON_FGSTYLE_NTOUCH);
      b->SetBgStyle(BUTTON_BGSTYLE_NTOUCH);
      b->SetFgStyle(BUTTON_FGSTYLE_USER_COLOR);
      b->SetFgColor(WsGetColor(this, WS_COLOR_POPUP_SOFTKEY_FG));
      b->SetColor(__BUTTON_NORMAL_FG_COLOR, WsGetColor(this, WS_COLOR_POPUP_SOFTKEY_FG));
      b->SetColor(BUTTON_PRESSED_FG_COLOR, WsGetColor(this, WS_COLOR_POPUP_SOFTKEY_PRESSED_FG));
      break;
    case SOFTKEY_STYLE_MAIN:
      b->SetAlign(BUTTON_ALIGN_CENTER, BUTTON_ALIGN_TOP);
      b->SetFont(WsGetFont(this, WS_FONT_MAIN_SOFTKEY));
      b->SetFgColor(WsGetColor(this, WS_COLOR_BUTTON_FG));
      if (m_softkeyBgStyle == SOFTKEY_BGSTYLE_DAM)
        b->SetBgColor(WsGetColor(this, WS_COLOR_MAIN_DAM_BG));
      break;
    case SOFTKEY_STYLE_POPUP:
    case SOFTKEY_STYLE_MENUBOX:
      b->SetAlign(BUTTON_ALIGN_CENTER, BUTTON_ALIGN_MIDDLE);
      b->SetFont(WsGetFont(this, WS_FONT_POPUP_SOFTKEY));
      b->SetFgStyle(BUTTON_FGSTYLE_USER_COLOR);
      b->SetFgColor(WsGetColor(this, WS_COLOR_POPUP_SOFTKEY_FG));
      b->SetColor(BUTTON_NORMAL_FG_OUTLINE_COLOR, WsGetColor(this, WS_COLOR_POPUP_SOFTKEY_BG));
      b->SetColor(BUTTON_PRESSED_FG_COLOR, WsGetColor(this, WS_COLOR_POPUP_SOFTKEY_PRESSED_FG));
      b->SetColor(BUTTON_PRESSED_FG_OUTLINE_COLOR,
                  WsGetColor(this, WS_COLOR_POPUP_SOFTKEY_PRESSED_BG));
      b->SetColor(BUTTON_DISABLE_FG_OUTLINE_COLOR,
                  WsGetColor(this, WS_COLOR_POPUP_SOFTKEY_DISABLE_BG));
      b->SetColor(BUTTON_DISABLE_FG_COLOR, WsGetColor(this, WS_COLOR_POPUP_SOFTKEY_DISABLE_FG));
      if (m_softkeyBgStyle == SOFTKEY_BGSTYLE_DAM) {
        b->SetBgColor(WsGetColor(this, WS_COLOR_MAIN_DAM_BG));
      } else {
        b->SetBgStyle(BUTTON_BGSTYLE_USER_COLOR);
        b->SetBgColor(WsGetColor(this, WS_COLOR_POPUP_SOFTKEY_BG));
        b->SetColor(BUTTON_PRESSED_BG_COLOR, WsGetColor(this, WS_COLOR_POPUP_SOFTKEY_PRESSED_BG));
        b->SetColor(BUTTON_DISABLE_BG_COLOR, WsGetColor(this, WS_COLOR_POPUP_SOFTKEY_DISABLE_BG));
      }
      break;
    default:
      break;
  }
}

BOOL CWsPopupSoftkey::CalculateSoftkeyPosition(int style, int numSoftkey, int W, WmScreen screen,
                                               const VEZU::CWmWindow* pConfig,
                                               WmRect rects[SOFTKEY_NB_COUNT]) {
  const INT32 A = Shape(pConfig, WS_SHAPE_GLOBAL_POPUP_BUTTON_AREA);
  switch (style) {
    case SOFTKEY_STYLE_MENUBOX:
    case SOFTKEY_STYLE_MAIN: {
      const INT32 LS = Shape(pConfig, WS_SHAPE_MAIN_SOFTKEY_LEFT_SIDE);
      const INT32 LW = Shape(pConfig, WS_SHAPE_MAIN_SOFTKEY_LEFT_WIDTH);
      const INT32 MW = Shape(pConfig, WS_SHAPE_MAIN_SOFTKEY_MID_WIDTH);
      const INT32 RW = Shape(pConfig, WS_SHAPE_MAIN_SOFTKEY_RIGHT_WIDTH);
      const INT32 RMW = Shape(pConfig, WS_SHAPE_MAIN_SOFTKEY_RIGHT_MOST_WIDTH);
      const INT32 MH = Shape(pConfig, WS_SHAPE_MAIN_SOFTKEY_HEIGHT);
      const BOOL bMain = style == SOFTKEY_STYLE_MAIN;
      const INT32 y = bMain ? 0 : POPUP_SOFTKEY_TOP, h = bMain ? MH : A;
      rects[0] = WmRect{LS, y, LW, h};
      rects[1] = WmRect{LS + LW, y, MW, h};
      rects[2] = WmRect{LS + LW + MW, y, RW, h};
      rects[3] = WmRect{LS + LW + MW + RMW, 0, RMW, MH};
      return TRUE;
    }
    case SOFTKEY_STYLE_VERTICAL: {
      const INT32 vw = Shape(pConfig, WS_SHAPE_POPUP_SOFTKEY_VERTICAL_WIDTH);
      const INT32 T = Shape(pConfig, WS_SHAPE_POPUP_SOFTKEY_VERTICAL_TOP_SIDE);
      const INT32 th = Shape(pConfig, WS_SHAPE_POPUP_SOFTKEY_VERTICAL_TOP_HEIGHT);
      const INT32 mh = Shape(pConfig, WS_SHAPE_POPUP_SOFTKEY_VERTICAL_MID_HEIGHT);
      const INT32 bh = Shape(pConfig, WS_SHAPE_POPUP_SOFTKEY_VERTICAL_BOTTOM_HEIGHT);
      rects[2] = WmRect{0, T, vw, th};
      rects[1] = WmRect{0, T + th, vw, mh};
      rects[0] = WmRect{0, T + th + mh, vw, bh};
      rects[3] = WmRect{0, 0, vw, 0};
      return TRUE;
    }
    case SOFTKEY_STYLE_TOUCH: {
      const INT32 bw = Shape(pConfig, WS_SHAPE_POPUP_BUTTON_BITMAP_WIDTH);
      const INT32 g = Shape(pConfig, WS_SHAPE_POPUP_BUTTON_BITMAP_GAP);
      for (int i = 0; i < SOFTKEY_NB_COUNT; ++i) rects[i] = WmRect{0, POPUP_SOFTKEY_TOP, bw, A};
      if (numSoftkey == 1) {
        rects[0].x = (W - bw) / 2;
      } else if (numSoftkey == 2) {
        rects[0].x = W / 2 - bw - g;
        rects[2].x = W / 2 + g;
      } else if (numSoftkey == 3) {
        const int sw = CWsLibGetScreenWidth(SCREEN_0);
        int tw = POPUP_TOUCH_THREE_DEFAULT_W;
        for (const PopupTouchThreeWidth& t : kTouchThreeWidths)
          if (t.screenW == sw) tw = t.buttonW;
        // The three keys are laid out by the width they are given, centred
        // with the gap between them; on a bar too narrow for that the gap
        // shrinks first and then the keys, so that no key leaves the bar.
        int gap = g;
        if (3 * tw + 2 * gap > W) gap = std::max(0, (W - 3 * tw) / 2);
        if (3 * tw > W) tw = std::max(1, W / 3);
        for (int i = 0; i < 3; ++i) rects[i].w = tw;
        rects[0].x = (W - 3 * tw - 2 * gap) / 2;
        rects[1].x = rects[0].x + tw + gap;
        rects[2].x = rects[1].x + tw + gap;
      } else if (numSoftkey == 4) {
        // Four touch buttons share the bar evenly (no position is given for
        // them otherwise).
        const INT32 slot = W / 4;
        const INT32 w4 = std::min(bw, slot);
        for (int i = 0; i < 4; ++i)
          rects[i] = WmRect{i * slot + (slot - w4) / 2, POPUP_SOFTKEY_TOP, w4, A};
      }
      return TRUE;
    }
    case SOFTKEY_STYLE_POPUP: {
      const INT32 h = A + (screen == SCREEN_1 ? POPUP_SOFTKEY_SUB_EXTRA : 0);
      for (int i = 0; i < SOFTKEY_NB_COUNT; ++i)
        rects[i] = WmRect{0, POPUP_SOFTKEY_TOP, POPUP_SOFTKEY_BUTTON_W, h};
      if (numSoftkey == 1) {
        rects[0].x = (W - POPUP_SOFTKEY_BUTTON_W) / 2;
      } else if (numSoftkey == 2) {
        rects[0].x = W / 2 - POPUP_SOFTKEY_TWO_LEFT;
        rects[2].x = W / 2 + POPUP_SOFTKEY_TWO_RIGHT;
      } else if (numSoftkey >= 3) {
        const INT32 bw = (W - 2 * POPUP_SOFTKEY_SIDE) / 3;
        for (int i = 0; i < SOFTKEY_NB_COUNT; ++i) rects[i].w = bw;
        rects[0].x = POPUP_SOFTKEY_SIDE;
        rects[1].x = W / 2 - bw / 2;
        rects[2].x = W - bw - POPUP_SOFTKEY_SIDE;
      }
      return TRUE;
    }
    default:
      NEVER_GET_HERE();
      return FALSE;
  }
}

// ---- Buttons -------------------------------------------------------------------------------

BOOL CWsPopupSoftkey::CheckIndex(int iBtn, const char* text) const {
  return REQUIRE_TEXT(iBtn >= 0 && iBtn < SOFTKEY_NB_COUNT, text);
}

CWsTouchButton* CWsPopupSoftkey::GetButton(int iBtn) const {
  if (iBtn < 0 || iBtn >= SOFTKEY_NB_COUNT || m_btnSoftkey[iBtn] == nullptr) return nullptr;
  return LiveButton(m_hBtnSoftkey[iBtn]) == m_btnSoftkey[iBtn] ? m_btnSoftkey[iBtn] : nullptr;
}

BOOL CWsPopupSoftkey::SetText(int iBtn, const MCHAR* text) {
  if (!CheckIndex(iBtn, "iBtn>=0 && iBtn<SOFTKEY_NB_COUNT")) return FALSE;
  CWsTouchButton* b = GetButton(iBtn);
  if (b == nullptr) return FALSE;
  const BOOL r = b->SetText(text);
  SetEnable(iBtn, TRUE);
  return r;
}

BOOL CWsPopupSoftkey::GetText(int iBtn, MCHAR* text) const {
  if (!CheckIndex(iBtn, "iBtn>=0 && iBtn<SOFTKEY_NB_COUNT")) return FALSE;
  CWsTouchButton* b = GetButton(iBtn);
  if (b == nullptr || text == nullptr) return FALSE;
  return b->GetText(text, BUTTON_TEXT_LENGTH);
}

BOOL CWsPopupSoftkey::SetEnable(int iBtn, BOOL bEnable) {
  if (!CheckIndex(iBtn, "iBtn>=0 && iBtn<SOFTKEY_NB_COUNT")) return FALSE;
  CWsTouchButton* b = GetButton(iBtn);
  if (b == nullptr) return FALSE;
  pWindowManager->EnableWindow(b->GetHandle(), bEnable);
  b->SetTouchEnable(bEnable);
  return TRUE;
}

BOOL CWsPopupSoftkey::IsEnable(int iBtn) const {
  if (!CheckIndex(iBtn, "iBtn>=0 && iBtn<SOFTKEY_NB_COUNT")) return FALSE;
  CWsTouchButton* b = GetButton(iBtn);
  return b != nullptr && b->GetEnable();
}

BOOL CWsPopupSoftkey::SetSoftkeyShowState(int iBtn, WmShowState state) {
  if (!CheckIndex(iBtn, "iBtn>=0 && iBtn<SOFTKEY_NB_COUNT")) return FALSE;
  CWsTouchButton* b = GetButton(iBtn);
  if (b == nullptr) return FALSE;
  return pWindowManager->SetShowState(b->GetHandle(), state);
}

BOOL CWsPopupSoftkey::GetSoftkeyShowState(int iBtn, WmShowState* pState) const {
  if (!CheckIndex(iBtn, "iBtn>=0 && iBtn<SOFTKEY_NB_COUNT")) return FALSE;
  CWsTouchButton* b = GetButton(iBtn);
  if (b == nullptr || pState == nullptr) return FALSE;
  *pState = b->GetWindowVisibility();
  return TRUE;
}

BOOL CWsPopupSoftkey::SetBitmap(int iBtn, const WmPoint* ptNormal, WmBitmap* pbmNormal,
                                const WmPoint* ptPressed, WmBitmap* pbmPressed) {
  if (!CheckIndex(iBtn, "iBtn>=0 && iBtn<SOFTKEY_NB_COUNT")) return FALSE;
  CWsTouchButton* b = GetButton(iBtn);
  if (b == nullptr) return FALSE;
  const BOOL r = b->SetBitmap(ptNormal, pbmNormal, ptPressed, pbmPressed);
  SetEnable(iBtn, TRUE);
  return r;
}

BOOL CWsPopupSoftkey::GetBitmap(int iBtn, WmPoint* ptNormal, WmBitmap** ppbmNormal,
                                WmPoint* ptPressed, WmBitmap** ppbmPressed) const {
  if (!CheckIndex(iBtn, "iBtn>=0 && iBtn<SOFTKEY_NB_COUNT")) return FALSE;
  CWsTouchButton* b = GetButton(iBtn);
  if (b == nullptr) return FALSE;
  return b->GetBitmap(ptNormal, ppbmNormal, ptPressed, ppbmPressed);
}

BOOL CWsPopupSoftkey::SetSoftkeyStyle(int iBtn, WsButtonStyle style) {
  CWsTouchButton* b = GetButton(iBtn);
  if (b == nullptr) return FALSE;
  b->SetWindowStyle(style);
  if (style == BUTTON_STYLE_NORMAL)
    b->SetBgColor(WsGetColor(this, WS_COLOR_POPUP_MESSAGEBOX_INNER));
  return TRUE;
}

BOOL CWsPopupSoftkey::SetSoftkeyState(int iBtn, BOOL bPressed) {
  CWsTouchButton* b = GetButton(iBtn);
  if (b == nullptr) return FALSE;
  return b->SetPressed(bPressed);
}

HWIN CWsPopupSoftkey::GetSoftkeyWindow(int iBtn) const {
  CWsTouchButton* b = GetButton(iBtn);
  return b != nullptr ? b->GetHandle() : -1;
}

BOOL CWsPopupSoftkey::SetFontColor(COLOR font, BOOL bOutline, COLOR outline) {
  for (int i = 0; i < SOFTKEY_NB_COUNT; ++i) {
    CWsTouchButton* b = GetButton(i);
    if (b == nullptr) continue;
    b->SetFgColor(font);
    b->SetTextOutline(bOutline, outline);
  }
  return TRUE;
}

// ---- Bar -----------------------------------------------------------------------------------

BOOL CWsPopupSoftkey::SetShowState(BOOL bShow) {
  const WmShowState s = bShow ? WINDOW_STATE_SHOW : WINDOW_STATE_HIDE;
  pWindowManager->SetShowState(GetHandle(), s);
  for (int i = 0; i < SOFTKEY_NB_COUNT; ++i)
    if (CWsTouchButton* b = GetButton(i)) pWindowManager->SetShowState(b->GetHandle(), s);
  return TRUE;
}

BOOL CWsPopupSoftkey::IsHide() const { return GetWindowVisibility() == WINDOW_STATE_HIDE; }

BOOL CWsPopupSoftkey::SetWindowRect(int x, int y, int w, int h) {
  const WmScreen screen = GetDestinationScreen();
  WmScreenMetrics sm = {0, 0};
  pWindowManager->GetScreenMetrics(sm, screen);
  const INT32 A = WsGetShape(this, WS_SHAPE_GLOBAL_POPUP_BUTTON_AREA);
  WmRect r = {x, y, w, h};
  switch (m_softkeyStyle) {
    case SOFTKEY_STYLE_MAIN: {
      const INT32 mh = WsGetShape(this, WS_SHAPE_MAIN_SOFTKEY_HEIGHT);
      r = WmRect{0, sm.screenH - mh, sm.screenW, mh};
      break;
    }
    case SOFTKEY_STYLE_POPUP:
      r.h = A + (screen == SCREEN_1 ? POPUP_SOFTKEY_SUB_EXTRA : 0);
      break;
    case SOFTKEY_STYLE_MENUBOX:
      r = WmRect{0, sm.screenH - A, sm.screenW, A};
      break;
    case SOFTKEY_STYLE_VERTICAL:
      break;
    case SOFTKEY_STYLE_TOUCH:
      r.h = A;
      break;
    default:
      NEVER_GET_HERE();
      return FALSE;
  }
  VEZU::CWmWindow::SetWindowRect(r);
  AdjustAbsClientRect();
  WmRect rects[SOFTKEY_NB_COUNT] = {};
  CalculateSoftkeyPosition(m_softkeyStyle, m_numUsedSoftkey, r.w, screen, this, rects);
  for (int i = 0; i < SOFTKEY_NB_COUNT; ++i) {
    CWsTouchButton* b = GetButton(i);
    if (b == nullptr) continue;
    b->VEZU::CWmWindow::SetWindowRect(
        WmRect{rects[i].x, rects[i].y, std::max(rects[i].w, 1), std::max(rects[i].h, 1)});
    b->AdjustAbsClientRect();
  }
  return TRUE;
}

BOOL CWsPopupSoftkey::SetBgStyle(int bgStyle) {
  if (bgStyle < 0 || bgStyle > SOFTKEY_BGSTYLE_NTOUCH) return FALSE;
  m_softkeyBgStyle = (WsSoftkeyBgStyle)bgStyle;
  BOOL r = FALSE;
  for (int i = 0; i < SOFTKEY_NB_COUNT; ++i) {
    CWsTouchButton* b = GetButton(i);
    r = b != nullptr ? b->SetBgStyle(kBgStyleOfBar[bgStyle]) : FALSE;
  }
  return r;
}

BOOL CWsPopupSoftkey::SetStyleSet(void* pStyleSet) {
  if (pStyleSet == nullptr) return FALSE;
  if (m_softkeyStyle != SOFTKEY_STYLE_POPUP && m_softkeyStyle != SOFTKEY_STYLE_MENUBOX &&
      m_softkeyStyle != SOFTKEY_STYLE_VERTICAL)
    return TRUE;
  CWsStyleSet* pSet = static_cast<CWsStyleSet*>(pStyleSet);
  const int keyItem = pSet->GetPredefined() ? POPUP_SOFTKEY_STYLE_KEY_ITEM_PREDEFINED
                                            : POPUP_SOFTKEY_STYLE_KEY_ITEM;
  COLOR key = 0;
  if (const CWsStyleSetItem* pKey = pSet->GetItem((WsStyleID)keyItem))
    key = RGB32toRGB555(pKey->GetDerivativeColor(WS_COLOR_DERIVATION_BRIGHTNESS, 30));
  if (m_softkeyStyle == SOFTKEY_STYLE_VERTICAL) {
    if (const CWsStyleSetItem* pBg = pSet->GetItem((WsStyleID)POPUP_SOFTKEY_STYLE_BG_ITEM)) {
      if (pSet->GetCustomData(0) == 1)
        SetBgColor(RGB32toRGB565(pBg->GetColor()));
      else
        SetBgColor(RGB32toRGB555(pBg->GetColorWithBrightness()));
    }
    SetBgOpacityLevel(100, FALSE);
  } else {
    VEZU::CWmWindow* pParent = pWindowManager->GetWindow(
        pWindowManager->GetParentWindowHandle(WINDOWTREE_CREATE_ORDER, GetHandle()));
    if (pParent != nullptr) {
      SetBgColor(pParent->GetBgColor());
      SetBgOpacityLevel(pParent->GetBgOpacityLevel(FALSE), FALSE);
    }
  }
  for (int i = 0; i < SOFTKEY_NB_COUNT; ++i) {
    CWsTouchButton* b = GetButton(i);
    if (b == nullptr) continue;
    b->SetFgColor(key);
    b->SetColor(__BUTTON_NORMAL_FG_COLOR, key);
    b->SetReplacementColor(CONV_565TO888(key));
    b->SetTextOutline(FALSE, 0);
    b->SetFgOpacityLevel(100, FALSE);
  }
  return TRUE;
}

BOOL CWsPopupSoftkey::SetStyle(int style) {
  const int all = SOFTKEY_STYLE_MAIN | SOFTKEY_STYLE_POPUP | SOFTKEY_STYLE_MENUBOX |
                  SOFTKEY_STYLE_VERTICAL | SOFTKEY_STYLE_TOUCH;
  if (!REQUIRE_TEXT((style & all) != 0,
                    "Style & SOFTKEY_STYLE_MAIN ||Style & SOFTKEY_STYLE_POPUP ||Style & "
                    "SOFTKEY_STYLE_MENUBOX ||Style & SOFTKEY_STYLE_VERTICAL ||Style & "
                    "SOFTKEY_STYLE_TOUCH"))
    return FALSE;
  m_softkeyStyle = style;
  return TRUE;
}

BOOL CWsPopupSoftkey::Update() {
  const int lock = CWsLibGetKeypadLock();
  const BOOL bVertical = m_softkeyStyle == SOFTKEY_STYLE_VERTICAL;
  auto face = [&](int i, INT32 stringId, BOOL bLockPicture, BOOL bEnable) {
    CWsTouchButton* b = GetButton(i);
    if (b == nullptr) return;
    const MCHAR* t = RsrcLoadString(stringId);
    static const MCHAR kEmpty[1] = {0};
    b->SetText(t != nullptr ? t : kEmpty);
    const WmPoint origin = {0, 0};
    if (bLockPicture)
      b->SetBitmap(&origin, m_pBmLockBitmap, nullptr, nullptr);
    else
      b->SetBitmap(nullptr, nullptr, nullptr, nullptr);
    pWindowManager->EnableWindow(b->GetHandle(), bEnable);
    b->SetTouchEnable(bEnable);
  };
  if (lock == 0) {
    for (int i = 0; i < 3; ++i)
      if (CWsTouchButton* b = GetButton(i))
        pWindowManager->EnableWindow(b->GetHandle(), b->GetEnable());
    return TRUE;
  }
  // The unlock face: the lock picture on a vertical bar, the unlock text
  // on the others.
  const INT32 unlockText =
      bVertical ? POPUP_SOFTKEY_LOCK_EMPTY_STRING : POPUP_SOFTKEY_LOCK_UNLOCK_STRING;
  if (lock == 2) {
    face(0, POPUP_SOFTKEY_LOCK_EMPTY_STRING, FALSE, FALSE);
    face(1, unlockText, bVertical, TRUE);
    face(2, POPUP_SOFTKEY_LOCK_EMPTY_STRING, FALSE, FALSE);
  } else {
    face(0, unlockText, bVertical, TRUE);
    face(1, POPUP_SOFTKEY_LOCK_EMPTY_STRING, FALSE, TRUE);
    face(2, POPUP_SOFTKEY_LOCK_EMPTY_STRING, FALSE, FALSE);
  }
  return TRUE;
}

BOOL CWsPopupSoftkey::Refresh() {
  SysDebugPrintf(WS_CODE_INFO, "WsSoftkeyRefresh(%d)\n", GetHandle());
  SetBgStyle(m_softkeyBgStyle);
  return Update();
}

BOOL CWsPopupSoftkey::Draw() {
  if (IsHide()) return TRUE;
  return pWindowManager->_DrawWindow(GetHandle(), TRUE, __FILE__, __LINE__);
}

BOOL CWsPopupSoftkey::Show() {
  if (IsHide()) return TRUE;
  for (int i = 0; i < SOFTKEY_NB_COUNT; ++i) {
    CWsTouchButton* b = GetButton(i);
    if (b == nullptr) continue;
    const WmRect& a = b->GetAbsRect();
    WmShowScreenRectArea(GetDestinationScreen(), a.x, a.y, a.w, a.h);
  }
  return TRUE;
}

BOOL CWsPopupSoftkey::OptimizeSoftkeyFont() {
  HFNT font = WsGetFont(this, WS_FONT_POPUP_SOFTKEY);
  for (int i = 0; i < SOFTKEY_NB_COUNT; ++i) {
    CWsTouchButton* b = GetButton(i);
    if (b == nullptr) continue;
    const WmRect r = b->GetWindowRect();
    const HFNT f = b->GetOptimizedFont(&r);
    if (f != 0 && f < font) font = f;
  }
  for (int i = 0; i < SOFTKEY_NB_COUNT; ++i)
    if (CWsTouchButton* b = GetButton(i)) b->SetFont(font);
  return TRUE;
}

// ---- Drawing -------------------------------------------------------------------------------

BOOL CWsPopupSoftkey::Draw(WmState*, const WmEvent& event) {
  OptimizeSoftkeyFont();
  switch (m_softkeyStyle) {
    case SOFTKEY_STYLE_MAIN:
    case SOFTKEY_STYLE_VERTICAL:
      return DrawOnMain(event);
    case SOFTKEY_STYLE_POPUP:
    case SOFTKEY_STYLE_TOUCH:
      return DrawOnPopup(event);
    case SOFTKEY_STYLE_MENUBOX:
      return DrawOnMenuBox(event);
    default:
      NEVER_GET_HERE();
      return FALSE;
  }
}

BOOL CWsPopupSoftkey::DrawOnPopup(const WmEvent&) {
  const HWIN hParent = pWindowManager->GetParentWindowHandle(WINDOWTREE_CREATE_ORDER, GetHandle());
  CWsPopup* pPopup = dynamic_cast<CWsPopup*>(pWindowManager->GetWindow(hParent));
  if (pPopup == nullptr) return FALSE;
  if (m_softkeyBgStyle == SOFTKEY_BGSTYLE_NTOUCH) return TRUE;
  const HGC hGC = WmCreateWindowGC(GetHandle());
  if (hGC == -1) return FALSE;
  WmRect rc = {0, 0, 0, 0};
  WmGetGCRect(hGC, &rc);
  rc.x = 0;
  rc.y = 0;
  if (m_softkeyBgStyle != SOFTKEY_BGSTYLE_NONE) {
    rc.y -= POPUP_SOFTKEY_BG_EXTEND;
    rc.h += POPUP_SOFTKEY_BG_EXTEND;
  }
  WmDrawFilledRect(hGC, pPopup->GetBgColor(), rc.x, rc.y, rc.w, rc.h);
  WmDeleteGC(hGC);
  return TRUE;
}

BOOL CWsPopupSoftkey::DrawOnMain(const WmEvent& event) {
  ASSERT_TEXT(pWindowManager->IsWindowValid(event.draw.hDestWindow),
              "pWinManager->IsWindowValid(refEvent.draw.hDestWindow)");
  const HWIN hParent = pWindowManager->GetParentWindowHandle(WINDOWTREE_CREATE_ORDER, GetHandle());
  if (!REQUIRE_TEXT(pWindowManager->IsWindowValid(hParent), "pWinManager->IsWindowValid(pPopup)"))
    return FALSE;
  // The main window the parent popup belongs to (the parent itself when
  // the bar stands on a main window).
  CWsMain* pMain = CWsMain::GetMainWindow(pWindowManager->GetMainWindowHandle(hParent));
  if (!REQUIRE_TEXT(pMain != nullptr && pWindowManager->IsWindowValid(pMain->GetHandle()),
                    "pWinManager->IsWindowValid(pMain)"))
    return FALSE;
  pWindowManager->AddTouchArea(hParent, 2, GetAbsRect());
  m_softkeyBgStyle = SOFTKEY_BGSTYLE_DEFAULT;
  const HGC hGC = WmCreateWindowGC(GetHandle());
  if (hGC == -1) return FALSE;
  WmDrawFilledRect(hGC, WsGetColor(this, WS_COLOR_BUTTON_FG), 0, 0, GetWindowRect().w,
                   GetWindowRect().h);
  WmDeleteGC(hGC);
  return TRUE;
}

BOOL CWsPopupSoftkey::DrawOnMenuBox(const WmEvent&) {
  const HWIN hParent = pWindowManager->GetParentWindowHandle(WINDOWTREE_CREATE_ORDER, GetHandle());
  VEZU::CWmWindow* pParent = pWindowManager->GetWindow(hParent);
  if (pParent == nullptr || pParent->GetWindowType() != WINDOW_MENUBOX) return FALSE;
  const HGC hGC = WmCreateWindowGC(GetHandle());
  if (hGC == -1) return FALSE;
  WmDrawFilledRect(hGC, pParent->GetFgColor(), 0, 0, GetWindowRect().w, GetWindowRect().h);
  WmDeleteGC(hGC);
  return TRUE;
}

CWsTouchButton* CWsPopupSoftkey::ButtonOfEvent(const WmEvent& event, int* pIndex) const {
  const HWIN h = VEZU::DestWindowOf(event);
  for (int i = 0; i < SOFTKEY_NB_COUNT; ++i) {
    CWsTouchButton* b = GetButton(i);
    if (b != nullptr && b->GetHandle() == h) {
      if (pIndex != nullptr) *pIndex = i;
      return b;
    }
  }
  return nullptr;
}

BOOL CWsPopupSoftkey::DrawSoftkey(WmState* pState, const WmEvent& event) {
  int index = -1;
  CWsTouchButton* b = ButtonOfEvent(event, &index);
  if (b == nullptr) {
    SysDebugPrintf(WS_CODE_INFO, "CWsPopupSoftkey::drawSoftkey : FAIL(%d)\n",
                   VEZU::DestWindowOf(event));
    return FALSE;
  }
  b->SetBgOpacityLevel(GetBgOpacityLevel(FALSE), FALSE);
  b->SetBgColor(GetBgColor());
  if (m_softkeyStyle == SOFTKEY_STYLE_VERTICAL) b->SetTextDirection(BUTTON_DIR_DOWN);
  b->CallNextListener(pState, event);
  if (m_softkeyStyle != SOFTKEY_STYLE_MAIN && m_softkeyStyle != SOFTKEY_STYLE_TOUCH) {
    const HGC hGC = WmCreateWindowGC(b->GetHandle());
    if (hGC != -1) {
      WmSetFgColor(hGC, WsGetColor(this, b->GetEnable() ? WS_COLOR_POPUP_SOFTKEY_BORDER
                                                        : WS_COLOR_POPUP_SOFTKEY_DISABLE_BORDER));
      WmDrawRect(hGC, 0, 0, GetWindowRect().w, GetWindowRect().h);
      WmDeleteGC(hGC);
    }
  }
  return TRUE;
}

BOOL CWsPopupSoftkey::TouchIndicatedSoftkey(WmState* pState, const WmEvent& event) {
  int index = -1;
  CWsTouchButton* b = ButtonOfEvent(event, &index);
  if (b == nullptr) {
    SysDebugPrintf(WS_CODE_INFO, "CWsPopupSoftkey::touchIndicatedSoftkey : FAIL(%d)\n",
                   VEZU::DestWindowOf(event));
    return FALSE;
  }
  if (!b->CallNextListener(pState, event)) {
    SysDebugPrintf(WS_CODE_INFO, "touchIndicatedSoftkey :WmCallNextTouchIndHandler FAIL\n");
    return FALSE;
  }
  if (index == POPUP_BUTTON_LEFT)
    __AppSndPlayKeySound(APP_SND_KEY_HP_LEFTEASY, TRUE);
  else if (index == POPUP_BUTTON_MID || index == POPUP_BUTTON_RIGHT)
    __AppSndPlayKeySound(APP_SND_KEY_HP_RIGHTEASY, TRUE);
  return TRUE;
}

BOOL CWsPopupSoftkey::TouchReleasedSoftkey(WmState*, const WmEvent& event) {
  if (event.touch.bDbPress != 0) return TRUE;
  int index = -1;
  CWsTouchButton* b = ButtonOfEvent(event, &index);
  if (b == nullptr) {
    SysDebugPrintf(WS_CODE_INFO, "CWsPopupSoftkey::touchReleasedSoftkey : FAIL(%d)\n",
                   VEZU::DestWindowOf(event));
    return FALSE;
  }
  const HWIN hBtn = b->GetHandle();
  const HWIN hParent = pWindowManager->GetParentWindowHandle(WINDOWTREE_CREATE_ORDER, GetHandle());
  VEZU::CWmWindow* pParent = pWindowManager->GetWindow(hParent);
  const WmScreen screen = pParent != nullptr ? pParent->GetDestinationScreen() : SCREEN_0;
  if (pParent != nullptr) {
    if (pParent->GetWindowType() == WINDOW_MESSAGEBOX)
      pWindowManager->_SetFocusWindow(hParent, __FILE__, __LINE__);
    else if (CWsLibGetContainerWindow(pWindowManager->GetFocusWindow(screen)) != hParent)
      pWindowManager->_SetFocusWindow(hParent, __FILE__, __LINE__);
  }
  if (m_softkeyBgStyle == SOFTKEY_BGSTYLE_NTOUCH) b->SetPressed(FALSE);
  pWindowManager->_DrawWindow(hBtn, TRUE, __FILE__, __LINE__);
  pWindowManager->ShowWindow(hBtn);
  const WmRect& r = b->GetWindowRect();
  if (event.touch.rectX > 0 && event.touch.rectX < r.w && event.touch.rectY > 0 &&
      event.touch.rectY < r.h) {
    CWsLibSendKeyEvent(EV_KEY_PRESSED, kPopupSoftkeyKeys[index], screen);
    CWsLibSendKeyEvent(EV_KEY_RELEASED, kPopupSoftkeyKeys[index], screen);
  }
  return TRUE;
}

// ---- Lock picture --------------------------------------------------------------------------

BOOL CWsPopupSoftkey::LoadLockBitmap() {
  if (m_pBmLockBitmap == nullptr) {
    m_pBmLockBitmap = RsrcLoadSysBitmap(IDB_SYS_USER_LOCK);
  } else {
    SysDebugPrintf(WS_CODE_INFO, "loadLockBitmap:Already loaded  IDB_SYS_USER_LOCK refCnt(%d)\n",
                   m_iLockBitmapRefCnt);
  }
  ++m_iLockBitmapRefCnt;
  return m_pBmLockBitmap != nullptr;
}

BOOL CWsPopupSoftkey::FreeLockBitmap() {
  if (m_iLockBitmapRefCnt <= 0) return FALSE;
  if (--m_iLockBitmapRefCnt > 0) {
    SysDebugPrintf(WS_CODE_INFO, "freeLockBitmap:refCnt(%d)\n", m_iLockBitmapRefCnt);
    return TRUE;
  }
  if (m_pBmLockBitmap != nullptr) RsrcFreeBitmap(m_pBmLockBitmap);
  m_pBmLockBitmap = nullptr;
  return TRUE;
}
