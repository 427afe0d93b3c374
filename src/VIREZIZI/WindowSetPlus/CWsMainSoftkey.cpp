// The soft-key bar of a main window (CWsMainSoftkey.h): creation and the
// four layouts, the visible-key sets and the back key, the per-key and
// whole-bar settings handed to the buttons, and the preparation of each
// draw (theme pictures of NV item 218, shared font, key-lock faces).
//
// Relies on the container, the main window, the soft-key buttons, the
// style sets, the NV manager, the resource manager's window bitmaps, the
// keypad's lock status and the configuration tables.
#include "CWsMainSoftkey.h"

#include "CWsMain.h"
#include "CWsSoftkey.h"
#include "DevKeypad.h"
#include "NvMgr.h"
#include "RsrcMgr.h"
#include "StyleSet/CWsStyleSet.h"

namespace {
VEZU::CWmWindowManager* const pWindowManager = VEZU::CWmWindowManager::GetInstance();

constexpr INT32 kHorizontalStyles = MAIN_STYLE_SOFTKEY | MAIN_STYLE_SOFTKEY_OVERLAY_KEYPAD;
constexpr const char* kBackKeyLog =
    "WsReshapeMainSoftkey. APP should not set the fourth softkey. It can only used as BACK KEY.\n";
constexpr const char* kNoSoftkeyRequire =
    "(GetWindowStyle() & MAIN_STYLE_SOFTKEY) || (GetWindowStyle() & "
    "MAIN_STYLE_SOFTKEY_OVERLAY_KEYPAD) || (GetWindowStyle() & MAIN_STYLE_SOFTKEY_VERTICAL) || "
    "(GetWindowStyle() & MAIN_STYLE_SOFTKEY_VERTICAL2) || (GetWindowStyle() & "
    "MAIN_STYLE_SETUP_WIZARD)";

// Widths of the horizontal layout, left to right.
constexpr INT32 kHorizontalWidths[MAIN_SOFTKEY_COUNT_MAX] = {
    WS_SHAPE_MAIN_SOFTKEY_LEFT_WIDTH, WS_SHAPE_MAIN_SOFTKEY_MID_WIDTH,
    WS_SHAPE_MAIN_SOFTKEY_RIGHT_WIDTH, WS_SHAPE_MAIN_SOFTKEY_RIGHT_MOST_WIDTH};
constexpr const char* kCreateFailLogs[MAIN_SOFTKEY_COUNT_MAX] = {
    "createSoftKey: fail to create softkey. MAIN_LEFT_SOFT_KEY\n",
    "createSoftKey: fail to create softkey. MAIN_MID_SOFT_KEY\n",
    "createSoftKey: fail to create softkey. MAIN_RIGHT_SOFT_KEY\n",
    "createSoftKey: fail to create softkey. MAIN_RIGHT_MOST_SOFT_KEY\n"};

// Key backgrounds by layout class (m_iSoftkeyCount): 1 three keys, 2 two
// keys, any other value the four-key pictures.
struct SoftkeyBitmapRow {
  UINT8 count;
  INT32 bg;
  INT32 pressed;
};
constexpr SoftkeyBitmapRow kButtonBitmaps[] = {
    {1, WS_SOFTKEY_BMP_THREE_BG, WS_SOFTKEY_BMP_THREE_PRESSED},
    {2, WS_SOFTKEY_BMP_TWO_BG, WS_SOFTKEY_BMP_TWO_PRESSED},
};

// Bold twins of the button fonts.
constexpr INT32 kBoldTwins[][2] = {
    {WS_FONT_BUTTON, WS_FONT_BUTTON_BOLD},
    {WS_FONT_BUTTON_1, WS_FONT_BUTTON_1_BOLD},
    {WS_FONT_BUTTON_2, WS_FONT_BUTTON_2_BOLD},
    {WS_FONT_BUTTON_3, WS_FONT_BUTTON_3_BOLD},
};

CWsStyleSet* StyleSetOf(HWIN hWin) {
  CWsStyleSet* pSet = CWsStyleSet::GetLocal(hWin);
  if (pSet != nullptr) return pSet;
  const StyleSetManager* pManager = CWsStyleSet::GetManager();
  return pManager != nullptr ? pManager->pCurrentStyleSet : nullptr;
}
}  // namespace

UINT16 WsSoftkeyKeyCode(WsSoftKey softkey) {
  return softkey < MAIN_SOFTKEY_COUNT_MAX ? (UINT16)((int)VK_HP_BUTTON1 + (int)softkey) : (UINT16)0;
}

// ---- Creation ----------------------------------------------------------------------------------

CWsMainSoftkey::CWsMainSoftkey(WmScreen screen, HWIN hParent, INT32 style, const WmRect& rect)
    : CWsContainer(WINDOW_SIMPLE, screen, hParent, style, rect),
      m_iSoftkeyCount(0),
      m_mainSoftkey{},
      m_enabledSoftkey(0x0F),
      m_pbmSoftKeyBg(nullptr),
      m_pbmSoftKeyPressed(nullptr),
      m_pbmSoftKeyContainerBg(nullptr),
      m_bSoftKeyHide(FALSE),
      m_bBackSoftkeyVisible(FALSE),
      m_bSupportExpandedBackKeyTouchArea(FALSE) {
  SetClassName("CWsMainSoftkey");
  if (GetErrorCode() != E_SUCCESS) return;
  SetWindowStyle(style);
  if (!Initialize() || !Resize()) SetErrorCode(E_FAILURE);
}

CWsMainSoftkey::~CWsMainSoftkey() {
  SysDebugPrintf(WS_CODE_INFO, "~CWsMainSoftkey\n");
  SetBgBitmap(nullptr);
  FreeBitmap(&m_pbmSoftKeyBg);
  FreeBitmap(&m_pbmSoftKeyPressed);
  FreeBitmap(&m_pbmSoftKeyContainerBg);
}

CWsMainSoftkey* CWsMainSoftkey::Create(HWIN hWinParent, INT32 iStyle) {
  CWsMain* pMain = dynamic_cast<CWsMain*>(CWmLibGetWindow(hWinParent));
  if (pMain == nullptr) return nullptr;
  const WmRect c = pMain->GetClientRect();
  WmRect rect = {0, 0, 0, 0};
  if ((iStyle & MAIN_STYLE_SOFTKEY_VERTICAL) != 0) {
    // The main window's client area already leaves the column's width at
    // the right: the column starts where the client area ends.
    rect = {c.w, 0, CWsShapeConfig::GetGlobalShape(WS_SHAPE_MAIN_SOFTKEY_VERTICAL_WIDTH), c.h};
  } else if ((iStyle & MAIN_STYLE_SOFTKEY_VERTICAL2) != 0) {
    rect = {c.w, -c.y, CWsShapeConfig::GetGlobalShape(WS_SHAPE_MAIN_SOFTKEY_VERTICAL2_WIDTH),
            c.y + c.h};
  } else if ((iStyle & MAIN_STYLE_SOFTKEY) != 0) {
    rect = {0, c.h, c.w, CWsShapeConfig::GetGlobalShape(WS_SHAPE_MAIN_SOFTKEY_HEIGHT)};
  } else if ((iStyle & MAIN_STYLE_SOFTKEY_OVERLAY_KEYPAD) != 0) {
    rect = {0, c.h, c.w,
            CWsShapeConfig::GetGlobalShape(WS_SHAPE_MAIN_SOFTKEY_OVERLAY_KEYPAD_HEIGHT)};
  } else if ((iStyle & MAIN_STYLE_SETUP_WIZARD) != 0) {
    rect = {0, c.h, c.w, CWsShapeConfig::GetGlobalShape(WS_SHAPE_MAIN_SETUP_WIZARD_SOFTKEY_HEIGHT)};
  }
  CWsMainSoftkey* p = new CWsMainSoftkey(pMain->GetDestinationScreen(), hWinParent, iStyle, rect);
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

BOOL CWsMainSoftkey::Initialize() {
  m_iSoftkeyCount = 0;
  for (CWsSoftkey*& p : m_mainSoftkey) p = nullptr;
  m_enabledSoftkey = 0x0F;
  m_pbmSoftKeyBg = m_pbmSoftKeyPressed = m_pbmSoftKeyContainerBg = nullptr;
  m_bBackSoftkeyVisible = FALSE;
  m_bSupportExpandedBackKeyTouchArea = FALSE;
  AdjustAbsClientRect();
  SetReservedByWindowSet(TRUE);
  SetDoClipping(FALSE);
  SetUseTransparentBgForGC(TRUE);
  SetBgOpacityLevel(0, TRUE);
  const INT32 style = GetWindowStyle();
  SetBgColor(WsGetColor(
      this, (style & MAIN_STYLE_DAM_BG) != 0 ? WS_COLOR_MAIN_DAM_BG : WS_COLOR_BUTTON_BG));
  if ((style & MAIN_STYLE_SOFTKEY_VERTICAL) != 0)
    CreateSoftKeyVertical();
  else if ((style & MAIN_STYLE_SOFTKEY_VERTICAL2) != 0)
    CreateSoftKeyVertical2();
  else if ((style & kHorizontalStyles) != 0)
    CreateSoftKey();
  else if ((style & MAIN_STYLE_SETUP_WIZARD) != 0)
    CreateSetupWizardSoftKey();
  return TRUE;
}

CWsSoftkey* CWsMainSoftkey::MakeButton(WsSoftKey key, const WmRect& rect) {
  CWsSoftkey* p = m_mainSoftkey[key];
  if (p != nullptr && pWindowManager->IsWindowValid(p)) {
    PlaceButton(key, rect.x, rect.y, rect.w, rect.h);
  } else {
    p = CWsSoftkey::Create(GetHandle(), 0, rect.x, rect.y, rect.w, rect.h);
    m_mainSoftkey[key] = p;
    if (p == nullptr) return nullptr;
  }
  p->SetReservedByWindowSet(TRUE);
  p->SetFont(WsGetFont(p, WS_FONT_MAIN_SOFTKEY));
  if ((GetWindowStyle() & MAIN_STYLE_DAM_BG) != 0)
    p->SetBgColor(WsGetColor(p, WS_COLOR_MAIN_DAM_BG));
  p->SetSoftkeyType(key);
  return p;
}

BOOL CWsMainSoftkey::CreateSoftKey() {
  const INT32 y = Shape(WS_SHAPE_MAIN_SOFTKEY_TOP_SIDE);
  const INT32 h = (GetWindowStyle() & MAIN_STYLE_SOFTKEY_OVERLAY_KEYPAD) != 0
                      ? Shape(WS_SHAPE_MAIN_SOFTKEY_OVERLAY_KEYPAD_HEIGHT)
                      : Shape(WS_SHAPE_MAIN_SOFTKEY_HEIGHT);
  INT32 x = Shape(WS_SHAPE_MAIN_SOFTKEY_LEFT_SIDE);
  for (int k = 0; k < MAIN_SOFTKEY_COUNT_MAX; ++k) {
    const INT32 w = Shape(kHorizontalWidths[k]);
    CWsSoftkey* p = MakeButton((WsSoftKey)k, {x, y, w, h});
    if (p == nullptr)
      SysDebugPrintf(WS_CODE_ERR, "%s", kCreateFailLogs[k]);
    else
      p->SetAlign(MAIN_SOFTKEY_ALIGN_CENTER, MAIN_SOFTKEY_ALIGN_MIDDLE);
    x += w;
  }
  m_bSoftKeyHide = FALSE;
  return TRUE;
}

BOOL CWsMainSoftkey::CreateSoftKeyVertical() {
  const INT32 w = Shape(WS_SHAPE_MAIN_SOFTKEY_VERTICAL_WIDTH);
  const INT32 topH = Shape(WS_SHAPE_MAIN_SOFTKEY_VERTICAL_TOP_HEIGHT);
  const INT32 midH = Shape(WS_SHAPE_MAIN_SOFTKEY_VERTICAL_MID_HEIGHT);
  const INT32 bottomH = Shape(WS_SHAPE_MAIN_SOFTKEY_VERTICAL_BOTTOM_HEIGHT);
  INT32 y = Shape(WS_SHAPE_MAIN_SOFTKEY_VERTICAL_TOP_SIDE) + topH + midH;
  const struct {
    WsSoftKey key;
    INT32 h;
    WsSoftKeyAlignStyle v;
  } rows[] = {{MAIN_LEFT_SOFT_KEY, bottomH, MAIN_SOFTKEY_ALIGN_BOTTOM},
              {MAIN_MID_SOFT_KEY, midH, MAIN_SOFTKEY_ALIGN_MIDDLE},
              {MAIN_RIGHT_SOFT_KEY, topH, MAIN_SOFTKEY_ALIGN_TOP}};
  for (int i = 0; i < 3; ++i) {
    if (i > 0) y -= rows[i].h;
    CWsSoftkey* p = MakeButton(rows[i].key, {0, y, w, rows[i].h});
    if (p == nullptr) {
      SysDebugPrintf(WS_CODE_ERR, "createSoftKeyVertical: fail to create softkey.\n");
      return FALSE;
    }
    p->SetAlign(MAIN_SOFTKEY_ALIGN_RIGHT, rows[i].v);
  }
  m_bSoftKeyHide = FALSE;
  return TRUE;
}

BOOL CWsMainSoftkey::CreateSoftKeyVertical2() {
  if (!IsLandscape()) return CreateSoftKey();
  const INT32 w = Shape(WS_SHAPE_MAIN_SOFTKEY_VERTICAL2_WIDTH);
  const INT32 leftH = Shape(WS_SHAPE_MAIN_SOFTKEY_VERTICAL2_LEFT_HEIGHT);
  const INT32 midH = Shape(WS_SHAPE_MAIN_SOFTKEY_VERTICAL2_MID_HEIGHT);
  const INT32 rightH = Shape(WS_SHAPE_MAIN_SOFTKEY_VERTICAL2_RIGHT_HEIGHT);
  INT32 y = Shape(WS_SHAPE_MAIN_SOFTKEY_VERTICAL2_TOP_YPOS) + rightH + midH;
  const struct {
    WsSoftKey key;
    INT32 h;
    WsSoftKeyAlignStyle hAlign, vAlign;
  } rows[] = {{MAIN_LEFT_SOFT_KEY, leftH, MAIN_SOFTKEY_ALIGN_LEFT, MAIN_SOFTKEY_ALIGN_TOP},
              {MAIN_MID_SOFT_KEY, midH, MAIN_SOFTKEY_ALIGN_CENTER, MAIN_SOFTKEY_ALIGN_MIDDLE},
              {MAIN_RIGHT_SOFT_KEY, rightH, MAIN_SOFTKEY_ALIGN_LEFT, MAIN_SOFTKEY_ALIGN_BOTTOM}};
  for (int i = 0; i < 3; ++i) {
    if (i > 0) y -= rows[i].h;
    CWsSoftkey* p = MakeButton(rows[i].key, {0, y, w, rows[i].h});
    if (p == nullptr) {
      SysDebugPrintf(WS_CODE_ERR, "createSoftKey: fail to create softkey.\n");
      return FALSE;
    }
    p->SetAlign(rows[i].hAlign, rows[i].vAlign);
  }
  const INT32 x4 =
      Shape(WS_SHAPE_MAIN_SOFTKEY_LEFT_SIDE) + Shape(WS_SHAPE_MAIN_SOFTKEY_LEFT_WIDTH) +
      Shape(WS_SHAPE_MAIN_SOFTKEY_MID_WIDTH) + Shape(WS_SHAPE_MAIN_SOFTKEY_RIGHT_WIDTH);
  CWsSoftkey* p = MakeButton(
      MAIN_RIGHT_MOST_SOFT_KEY,
      {x4, y, Shape(WS_SHAPE_MAIN_SOFTKEY_RIGHT_MOST_WIDTH), Shape(WS_SHAPE_MAIN_SOFTKEY_HEIGHT)});
  if (p == nullptr) {
    SysDebugPrintf(WS_CODE_ERR, "createSoftKey: fail to create softkey.\n");
    return FALSE;
  }
  p->SetAlign(MAIN_SOFTKEY_ALIGN_LEFT, MAIN_SOFTKEY_ALIGN_MIDDLE);
  m_bSoftKeyHide = FALSE;
  return TRUE;
}

BOOL CWsMainSoftkey::CreateSetupWizardSoftKey() {
  const INT32 y = Shape(WS_SHAPE_MAIN_SETUP_WIZARD_SOFTKEY_TOP_SIDE);
  const INT32 h = Shape(WS_SHAPE_MAIN_SETUP_WIZARD_SOFTKEY_HEIGHT);
  const INT32 widths[MAIN_SOFTKEY_COUNT_MAX] = {
      Shape(WS_SHAPE_MAIN_SETUP_WIZARD_SOFTKEY_LEFT_WIDTH),
      Shape(WS_SHAPE_MAIN_SETUP_WIZARD_SOFTKEY_MID_WIDTH),
      Shape(WS_SHAPE_MAIN_SETUP_WIZARD_SOFTKEY_RIGHT_WIDTH),
      Shape(WS_SHAPE_MAIN_SETUP_WIZARD_SOFTKEY_RIGHT_WIDTH)};
  INT32 x = Shape(WS_SHAPE_MAIN_SETUP_WIZARD_SOFTKEY_LEFT_SIDE);
  for (int k = 0; k < MAIN_SOFTKEY_COUNT_MAX; ++k) {
    CWsSoftkey* p = MakeButton((WsSoftKey)k, {x, y, widths[k], h});
    if (p == nullptr) {
      SysDebugPrintf(WS_CODE_ERR, k < 3 ? "createSetupWizardSoftKey: fail to create softkey.\n"
                                        : "__WsCreateSoftKey: fail to create softkey.\n");
      return FALSE;
    }
    p->SetAlign(MAIN_SOFTKEY_ALIGN_CENTER, MAIN_SOFTKEY_ALIGN_MIDDLE);
    if (k < 3) p->SetFgColor(WsGetColor(p, WS_COLOR_MAIN_SETUP_WIZARD_SOFTKEY_FG));
    x += widths[k];
  }
  m_bSoftKeyHide = FALSE;
  return TRUE;
}

// ---- Layout ------------------------------------------------------------------------------------

BOOL CWsMainSoftkey::Resize(WmState*, const WmEvent&) { return Resize(); }

BOOL CWsMainSoftkey::Resize() {
  CWsContainer::Resize();
  const INT32 style = GetWindowStyle();
  BOOL bColumn = FALSE;  // a column at the right: the visible-key widths do not apply
  if ((style & MAIN_STYLE_SOFTKEY_VERTICAL) != 0) {
    bColumn = TRUE;
    const INT32 w = Shape(WS_SHAPE_MAIN_SOFTKEY_VERTICAL_WIDTH);
    const INT32 topH = Shape(WS_SHAPE_MAIN_SOFTKEY_VERTICAL_TOP_HEIGHT);
    const INT32 midH = Shape(WS_SHAPE_MAIN_SOFTKEY_VERTICAL_MID_HEIGHT);
    const INT32 y = Shape(WS_SHAPE_MAIN_SOFTKEY_VERTICAL_TOP_SIDE) + topH + midH;
    PlaceButton(MAIN_LEFT_SOFT_KEY, 0, y, w, Shape(WS_SHAPE_MAIN_SOFTKEY_VERTICAL_BOTTOM_HEIGHT));
    PlaceButton(MAIN_MID_SOFT_KEY, 0, y - midH, w, midH);
    PlaceButton(MAIN_RIGHT_SOFT_KEY, 0, y - midH - topH, w, topH);
  } else if ((style & MAIN_STYLE_SOFTKEY_VERTICAL2) != 0 && IsLandscape()) {
    bColumn = TRUE;
    const INT32 w = Shape(WS_SHAPE_MAIN_SOFTKEY_VERTICAL2_WIDTH);
    const INT32 midH = Shape(WS_SHAPE_MAIN_SOFTKEY_VERTICAL2_MID_HEIGHT);
    const INT32 rightH = Shape(WS_SHAPE_MAIN_SOFTKEY_VERTICAL2_RIGHT_HEIGHT);
    const INT32 y = Shape(WS_SHAPE_MAIN_SOFTKEY_VERTICAL2_TOP_YPOS) + rightH + midH;
    PlaceButton(MAIN_LEFT_SOFT_KEY, 0, y, w, Shape(WS_SHAPE_MAIN_SOFTKEY_VERTICAL2_LEFT_HEIGHT));
    PlaceButton(MAIN_MID_SOFT_KEY, 0, y - midH, w, midH);
    PlaceButton(MAIN_RIGHT_SOFT_KEY, 0, y - midH - rightH, w, rightH);
  } else if ((style & (kHorizontalStyles | MAIN_STYLE_SOFTKEY_VERTICAL2)) != 0) {
    const INT32 y = Shape(WS_SHAPE_MAIN_SOFTKEY_TOP_SIDE);
    const INT32 h = (style & MAIN_STYLE_SOFTKEY_OVERLAY_KEYPAD) != 0
                        ? Shape(WS_SHAPE_MAIN_SOFTKEY_OVERLAY_KEYPAD_HEIGHT)
                        : Shape(WS_SHAPE_MAIN_SOFTKEY_HEIGHT);
    INT32 x = Shape(WS_SHAPE_MAIN_SOFTKEY_LEFT_SIDE);
    for (int k = 0; k < MAIN_SOFTKEY_COUNT_MAX; ++k) {
      if (GetSoftkey((WsSoftKey)k) == nullptr) continue;
      const INT32 w = Shape(kHorizontalWidths[k]);
      PlaceButton((WsSoftKey)k, x, y, w, h);
      x += w;
    }
  } else if ((style & MAIN_STYLE_SETUP_WIZARD) != 0) {
    const INT32 y = Shape(WS_SHAPE_MAIN_SETUP_WIZARD_SOFTKEY_TOP_SIDE);
    const INT32 h = Shape(WS_SHAPE_MAIN_SETUP_WIZARD_SOFTKEY_HEIGHT);
    const INT32 l = Shape(WS_SHAPE_MAIN_SETUP_WIZARD_SOFTKEY_LEFT_WIDTH);
    const INT32 m = Shape(WS_SHAPE_MAIN_SETUP_WIZARD_SOFTKEY_MID_WIDTH);
    const INT32 x = Shape(WS_SHAPE_MAIN_SETUP_WIZARD_SOFTKEY_LEFT_SIDE);
    PlaceButton(MAIN_LEFT_SOFT_KEY, x, y, l, h);
    PlaceButton(MAIN_MID_SOFT_KEY, x + l, y, m, h);
    PlaceButton(MAIN_RIGHT_SOFT_KEY, x + l + m, y,
                Shape(WS_SHAPE_MAIN_SETUP_WIZARD_SOFTKEY_RIGHT_WIDTH), h);
  }
  // The visible-key set lays keys out side by side; re-applied to a column
  // it would move the keys out of the bar, so a column keeps its layout.
  if (!bColumn) ReshapeSoftkey(m_enabledSoftkey);
  return TRUE;
}

BOOL CWsMainSoftkey::CalcMainSoftkeyWindowRect(INT32 style, VEZU::CWmWindow* pParent,
                                               WmRect* rect) {
  CWsMain* pMain = dynamic_cast<CWsMain*>(pParent);
  if (pMain == nullptr || rect == nullptr) return FALSE;
  const WmRect c = pMain->GetClientRect();
  if ((style & MAIN_STYLE_SOFTKEY_VERTICAL) != 0) {
    *rect = {c.w, 0, WsGetShape(pMain, WS_SHAPE_MAIN_SOFTKEY_VERTICAL_WIDTH), c.h};
  } else if ((style & MAIN_STYLE_SOFTKEY_VERTICAL2) != 0) {
    *rect = {c.w, -c.y, WsGetShape(pMain, WS_SHAPE_MAIN_SOFTKEY_VERTICAL2_WIDTH), c.h + c.y};
  } else if ((style & MAIN_STYLE_SOFTKEY) != 0) {
    *rect = {0, c.h, c.w, WsGetShape(pMain, WS_SHAPE_MAIN_SOFTKEY_HEIGHT)};
  } else if ((style & MAIN_STYLE_SOFTKEY_OVERLAY_KEYPAD) != 0) {
    *rect = {0, c.h, c.w,
             CWsShapeConfig::GetGlobalShape(WS_SHAPE_MAIN_SOFTKEY_OVERLAY_KEYPAD_HEIGHT)};
  } else if ((style & MAIN_STYLE_SETUP_WIZARD) != 0) {
    *rect = {0, c.h, c.w, WsGetShape(pMain, WS_SHAPE_MAIN_SETUP_WIZARD_SOFTKEY_HEIGHT)};
  } else {
    return FALSE;
  }
  return TRUE;
}

BOOL CWsMainSoftkey::ResizeMainSoftkey() {
  VEZU::CWmWindow* pParent = GetParentWindow();
  if (pParent != nullptr) SetWindowStyle(pParent->GetWindowStyle());
  WmRect rect;
  if (!CalcMainSoftkeyWindowRect(GetWindowStyle(), pParent, &rect)) return FALSE;
  SetWindowRect(rect);
  AdjustAbsClientRect();
  return TRUE;
}

BOOL CWsMainSoftkey::RefreshMainSoftkey() {
  VEZU::CWmWindow* pParent = GetParentWindow();
  if (pParent != nullptr) SetWindowStyle(pParent->GetWindowStyle());
  const INT32 style = GetWindowStyle();
  const BOOL bLeftEmpty = GetSoftkey(MAIN_LEFT_SOFT_KEY) == nullptr;
  if ((style & MAIN_STYLE_SOFTKEY_VERTICAL) != 0) {
    if (bLeftEmpty) CreateSoftKeyVertical();
  } else if ((style & MAIN_STYLE_SOFTKEY_VERTICAL2) != 0) {
    if (bLeftEmpty) CreateSoftKeyVertical2();
  } else if ((style & kHorizontalStyles) != 0) {
    if (bLeftEmpty) CreateSoftKey();
  } else if ((style & MAIN_STYLE_SETUP_WIZARD) != 0) {
    if (bLeftEmpty) CreateSetupWizardSoftKey();
  } else if (!bLeftEmpty) {
    for (CWsSoftkey*& p : m_mainSoftkey) {
      if (p != nullptr && pWindowManager->IsWindowValid(p))
        WmManagerDestroyWindow(pWindowManager, p->GetHandle(), TRUE, FALSE);
      p = nullptr;
    }
    SetBgBitmap(nullptr);
    FreeBitmap(&m_pbmSoftKeyContainerBg);
  }
  return TRUE;
}

BOOL CWsMainSoftkey::ReshapeSoftkey(UINT8 set) {
  BOOL visible[MAIN_SOFTKEY_COUNT_MAX] = {FALSE, FALSE, FALSE, FALSE};
  if ((set & MAIN_RIGHT_MOST_SOFT_KEY_ENABLE) != 0) {
    if (m_bBackSoftkeyVisible) {
      set = (UINT8)(set & ~MAIN_RIGHT_MOST_SOFT_KEY_ENABLE);
      SysDebugPrintf(WS_CODE_INFO, "%s", kBackKeyLog);
    } else {
      visible[MAIN_RIGHT_MOST_SOFT_KEY] = TRUE;
    }
  }
  for (int k = 0; k < 3; ++k)
    if ((set & (1 << k)) != 0) visible[k] = TRUE;
  int n = 0;
  for (BOOL b : visible) n += b ? 1 : 0;

  if (n == 4 || (n == 3 && m_bBackSoftkeyVisible)) {
    InitializeSoftkeyForReshaping(FALSE);
  } else {
    // Width per key and layout class by the number of visible keys; the
    // fourth key's width is shared out while it is not the back key.
    static constexpr struct {
      UINT8 layoutClass;
      INT32 widthShape;  // -1: no width
    } kByCount[] = {{4, -1},
                    {3, WS_SHAPE_MAIN_ONE_SOFTKEY_WIDTH},
                    {2, WS_SHAPE_MAIN_TWO_SOFTKEY_WIDTH},
                    {1, WS_SHAPE_MAIN_THREE_SOFTKEY_WIDTH}};
    m_iSoftkeyCount = kByCount[n].layoutClass;
    const INT32 w = kByCount[n].widthShape < 0 ? 0 : Shape(kByCount[n].widthShape);
    const INT32 extra =
        m_bBackSoftkeyVisible || n == 0 ? 0 : Shape(WS_SHAPE_MAIN_SOFTKEY_RIGHT_MOST_WIDTH) / n;
    int k = 0;
    for (int key = 0; key < MAIN_SOFTKEY_COUNT_MAX; ++key) {
      if (!visible[key] || GetSoftkey((WsSoftKey)key) == nullptr) continue;
      SetButtonWidth((WsSoftKey)key, k * (w + extra), w + extra);
      ++k;
    }
    if (m_bBackSoftkeyVisible && GetSoftkey(MAIN_RIGHT_MOST_SOFT_KEY) != nullptr) {
      const INT32 r = Shape(WS_SHAPE_MAIN_SOFTKEY_RIGHT_MOST_WIDTH);
      SetButtonWidth(MAIN_RIGHT_MOST_SOFT_KEY, CWsLibGetScreenWidth(GetHandle()) - r, r);
    }
  }
  // Keys outside the set become zero wide.
  if ((set & MAIN_RIGHT_MOST_SOFT_KEY_ENABLE) == 0) {
    if (m_bBackSoftkeyVisible) {
      SysDebugPrintf(WS_CODE_INFO, "%s", kBackKeyLog);
    } else if (CWsSoftkey* p = GetSoftkey(MAIN_RIGHT_MOST_SOFT_KEY)) {
      SetButtonWidth(MAIN_RIGHT_MOST_SOFT_KEY, p->GetWindowRect().x, 0);
    }
  }
  for (int key = 0; key < 3; ++key) {
    if ((set & (1 << key)) != 0) continue;
    if (CWsSoftkey* p = GetSoftkey((WsSoftKey)key))
      SetButtonWidth((WsSoftKey)key, p->GetWindowRect().x, 0);
  }
  m_enabledSoftkey = set;
  return TRUE;
}

BOOL CWsMainSoftkey::InitializeSoftkeyForReshaping(BOOL bInitDefault) {
  if (m_bBackSoftkeyVisible) {
    const INT32 l = Shape(WS_SHAPE_MAIN_SOFTKEY_LEFT_WIDTH);
    const INT32 m = Shape(WS_SHAPE_MAIN_SOFTKEY_MID_WIDTH);
    const INT32 r = Shape(WS_SHAPE_MAIN_SOFTKEY_RIGHT_MOST_WIDTH);
    SetButtonWidth(MAIN_LEFT_SOFT_KEY, 0, l);
    SetButtonWidth(MAIN_MID_SOFT_KEY, l, m);
    SetButtonWidth(MAIN_RIGHT_SOFT_KEY, l + m, Shape(WS_SHAPE_MAIN_SOFTKEY_RIGHT_WIDTH));
    SetButtonWidth(MAIN_RIGHT_MOST_SOFT_KEY, CWsLibGetScreenWidth(GetHandle()) - r, r);
  } else {
    const INT32 n = Shape(WS_SHAPE_MAIN_SOFTKEY_NONE_BACK_WIDTH);
    for (int k = 0; k < MAIN_SOFTKEY_COUNT_MAX; ++k) SetButtonWidth((WsSoftKey)k, k * n, n);
  }
  if (bInitDefault) {
    m_bBackSoftkeyVisible = FALSE;
    m_bSupportExpandedBackKeyTouchArea = FALSE;
    for (int k = 0; k < MAIN_SOFTKEY_COUNT_MAX; ++k)
      if (CWsSoftkey* p = GetSoftkey((WsSoftKey)k)) p->SetEnable(TRUE);
  }
  m_iSoftkeyCount = 0;
  return TRUE;
}

void CWsMainSoftkey::PlaceButton(WsSoftKey key, int x, int y, int w, int h) {
  CWsSoftkey* p = GetSoftkey(key);
  if (p == nullptr) return;
  p->SetWindowRect({x, y, w, h});
  p->AdjustAbsClientRect();
}

void CWsMainSoftkey::SetButtonWidth(WsSoftKey key, int x, int w) {
  CWsSoftkey* p = GetSoftkey(key);
  if (p == nullptr) return;
  const WmRect r = p->GetWindowRect();
  PlaceButton(key, x, r.y, w, r.h);
}

CWsSoftkey* CWsMainSoftkey::GetSoftkey(WsSoftKey softkey) const {
  if (softkey >= MAIN_SOFTKEY_COUNT_MAX) return nullptr;
  CWsSoftkey* p = m_mainSoftkey[softkey];
  return p != nullptr && pWindowManager->IsWindowValid(p) ? p : nullptr;
}

HWIN CWsMainSoftkey::GetMainSoftKeyButtonWindow(WsSoftKey softkey) {
  CWsSoftkey* p = GetSoftkey(softkey);
  if (p == nullptr) {
    SysDebugPrintf(WS_CODE_ERR,
                   "getMainSoftKeyButtonWindow: The softkey[%d] button window handler is null.\n",
                   (int)softkey);
    return -1;
  }
  return p->GetHandle();
}

BOOL CWsMainSoftkey::GetShowState() const { return GetWindowVisibility() == WINDOW_STATE_SHOW; }

BOOL CWsMainSoftkey::SetShowState(BOOL bShow) {
  return pWindowManager->SetShowState(GetHandle(), bShow ? WINDOW_STATE_SHOW : WINDOW_STATE_HIDE);
}

// ---- Helpers -----------------------------------------------------------------------------------

INT32 CWsMainSoftkey::Shape(INT32 id) const { return WsGetShape(this, id); }

BOOL CWsMainSoftkey::IsLandscape() const {
  return CWsLibIsScreenHorizontal(GetDestinationScreen());
}

BOOL CWsMainSoftkey::HasSoftkeyStyle() const {
  return (GetWindowStyle() & MAIN_STYLE_MASK_SOFTKEY) != 0;
}

BOOL CWsMainSoftkey::CheckSoftkeyStyle(const char* log) const {
  if (HasSoftkeyStyle()) return TRUE;
  SysDebugPrintf(WS_CODE_ERR, "%s", log);
  return FALSE;
}

BOOL CWsMainSoftkey::RequireSoftkeyStyle() const {
  return REQUIRE_TEXT(HasSoftkeyStyle(), kNoSoftkeyRequire);
}

CWsSoftkey* CWsMainSoftkey::KeyButton(WsSoftKey softkey) {
  if (!REQUIRE_TEXT(softkey < MAIN_SOFTKEY_COUNT_MAX,
                    "softkey>=0 && softkey<MAIN_SOFTKEY_COUNT_MAX"))
    return nullptr;
  return GetSoftkey(softkey);
}

CWsSoftkey* CWsMainSoftkey::TextKey(WsSoftKey softkey, const char* noStyleLog,
                                    const char* backKeyLog) {
  if (!CheckSoftkeyStyle(noStyleLog)) return nullptr;
  CWsSoftkey* p = KeyButton(softkey);
  if (p == nullptr) return nullptr;
  if (softkey == MAIN_RIGHT_MOST_SOFT_KEY && m_bBackSoftkeyVisible) {
    SysDebugPrintf(WS_CODE_ERR, "%s", backKeyLog);
    return nullptr;
  }
  return p;
}

CWsSoftkey* CWsMainSoftkey::TextOutKey(WsSoftKey softkey, const MCHAR* text) {
  if (!RequireSoftkeyStyle()) return nullptr;
  if (text == nullptr) {
    ASSERT_TEXT(FALSE, "pmszText");
    REQUIRE_TEXT(FALSE, "pmszText");
    return nullptr;
  }
  return KeyButton(softkey);
}

void CWsMainSoftkey::FreeBitmap(WmBitmap** ppBitmap) {
  if (*ppBitmap != nullptr) RsrcFreeBitmap(*ppBitmap);
  *ppBitmap = nullptr;
}

// ---- Per key -----------------------------------------------------------------------------------

BOOL CWsMainSoftkey::SetMainSoftKeyText(WsSoftKey softkey, const MCHAR* text) {
  CWsSoftkey* p = TextKey(softkey, "setMainSoftKeyText:  This Main window don't have SoftKey\n",
                          "WsSetMainSoftKeyText:  button4 can be used as BACK KEY!!!!\n");
  return p != nullptr && p->SetText(text);
}

BOOL CWsMainSoftkey::GetMainSoftKeyText(WsSoftKey softkey, MCHAR* text, int size) {
  CWsSoftkey* p = TextOutKey(softkey, text);
  return p != nullptr && p->GetText(text, size);
}

BOOL CWsMainSoftkey::SetMainSoftKeyReservedText(WsSoftKey softkey, const MCHAR* text) {
  CWsSoftkey* p =
      TextKey(softkey, "SetMainSoftKeyReservedText:  This Main window don't have SoftKey\n",
              "SetMainSoftKeyReservedText:  button4 can be used as BACK KEY!!!!\n");
  return p != nullptr && p->SetReservedText(text);
}

BOOL CWsMainSoftkey::GetMainSoftKeyReservedText(WsSoftKey softkey, MCHAR* text, int size) {
  CWsSoftkey* p = TextOutKey(softkey, text);
  return p != nullptr && p->GetReservedText(text, size);
}

BOOL CWsMainSoftkey::SetMainSoftKeyReservedState(WsSoftKey softkey, BOOL bReserved) {
  if (!CheckSoftkeyStyle("SetMainSoftKeyReservedState: no softKey style\n")) return FALSE;
  CWsSoftkey* p = KeyButton(softkey);
  return p != nullptr ? p->SetReservedState(bReserved) : FALSE;
}

BOOL CWsMainSoftkey::GetMainSoftKeyReservedState(WsSoftKey softkey) {
  if (!CheckSoftkeyStyle("GetMainSoftKeyReservedState: no softKey style\n")) return FALSE;
  CWsSoftkey* p = KeyButton(softkey);
  return p != nullptr ? p->GetReservedState() : FALSE;
}

BOOL CWsMainSoftkey::SetMainSoftKeyTextOutline(WsSoftKey softkey, BOOL bOutline, COLOR color) {
  CWsSoftkey* p = KeyButton(softkey);
  return p != nullptr ? p->SetTextOutline(bOutline, color) : FALSE;
}

BOOL CWsMainSoftkey::SetMainSoftKeyAlign(WsSoftKey softkey, WsSoftKeyAlignStyle h,
                                         WsSoftKeyAlignStyle v) {
  CWsSoftkey* p = KeyButton(softkey);
  return p != nullptr ? p->SetAlign(h, v) : FALSE;
}

BOOL CWsMainSoftkey::GetMainSoftKeyAlign(WsSoftKey softkey, WsSoftKeyAlignStyle* h,
                                         WsSoftKeyAlignStyle* v) {
  CWsSoftkey* p = KeyButton(softkey);
  if (p == nullptr || h == nullptr || v == nullptr) return FALSE;
  int ih = 0, iv = 0;
  if (!p->GetAlign(&ih, &iv)) return FALSE;
  *h = (WsSoftKeyAlignStyle)ih;
  *v = (WsSoftKeyAlignStyle)iv;
  return TRUE;
}

BOOL CWsMainSoftkey::SetMainSoftKeyFgBitmapAlign(WsSoftKey softkey, WsSoftKeyAlignStyle h,
                                                 WsSoftKeyAlignStyle v) {
  CWsSoftkey* p = KeyButton(softkey);
  return p != nullptr ? p->SetFgBitmpAlign(h, v) : FALSE;
}

BOOL CWsMainSoftkey::GetMainSoftKeyFgBitmapAlign(WsSoftKey softkey, WsSoftKeyAlignStyle* h,
                                                 WsSoftKeyAlignStyle* v) {
  CWsSoftkey* p = KeyButton(softkey);
  if (p == nullptr || h == nullptr || v == nullptr) return FALSE;
  int ih = 0, iv = 0;
  if (!p->GetFgBitmpAlign(&ih, &iv)) return FALSE;
  *h = (WsSoftKeyAlignStyle)ih;
  *v = (WsSoftKeyAlignStyle)iv;
  return TRUE;
}

BOOL CWsMainSoftkey::SetMainSoftKeyBitmap(WsSoftKey softkey, WmPoint* posNormal, WmBitmap* normal,
                                          WmPoint* posPressed, WmBitmap* pressed) {
  if (!CheckSoftkeyStyle("setMainSoftKeyBitmap: no softKey style\n")) return FALSE;
  CWsSoftkey* p = KeyButton(softkey);
  return p != nullptr ? p->SetBitmap(posNormal, normal, posPressed, pressed) : FALSE;
}

BOOL CWsMainSoftkey::GetMainSoftkeyBitmap(WsSoftKey softkey, WmPoint* pptNormal,
                                          WmBitmap** pbmNormal, WmPoint* pptPressed,
                                          WmBitmap** pbmPressed) {
  if (!CheckSoftkeyStyle("getMainSoftkeyBitmap: no softKey style\n")) return FALSE;
  if (!REQUIRE_TEXT(pptNormal != nullptr, "pptNormal") ||
      !REQUIRE_TEXT(pptPressed != nullptr, "pptPressed") ||
      !REQUIRE_TEXT(pbmNormal != nullptr, "pbmNormal") ||
      !REQUIRE_TEXT(pbmPressed != nullptr, "pbmPressed"))
    return FALSE;
  CWsSoftkey* p = KeyButton(softkey);
  return p != nullptr ? p->GetBitmap(pptNormal, pbmNormal, pptPressed, pbmPressed) : FALSE;
}

BOOL CWsMainSoftkey::SetMainSoftKeyReservedBitmap(WsSoftKey softkey, WmPoint* posNormal,
                                                  WmBitmap* normal, WmPoint* posPressed,
                                                  WmBitmap* pressed) {
  if (!CheckSoftkeyStyle("setMainSoftKeyReservedBitmap: no softKey style\n")) return FALSE;
  CWsSoftkey* p = KeyButton(softkey);
  return p != nullptr ? p->SetReservedBitmap(posNormal, normal, posPressed, pressed) : FALSE;
}

BOOL CWsMainSoftkey::GetMainSoftkeyReservedBitmap(WsSoftKey softkey, WmPoint* pptReservedNormal,
                                                  WmBitmap** pbmReservedNormal,
                                                  WmPoint* pptReservedPressed,
                                                  WmBitmap** pbmReservedPressed) {
  if (!CheckSoftkeyStyle("getMainSoftkeyReservedBitmap: no softKey style\n")) return FALSE;
  if (!REQUIRE_TEXT(pptReservedNormal != nullptr, "pptReservedNormal") ||
      !REQUIRE_TEXT(pptReservedPressed != nullptr, "pptReservedPressed") ||
      !REQUIRE_TEXT(pbmReservedNormal != nullptr, "pbmReservedNormal") ||
      !REQUIRE_TEXT(pbmReservedPressed != nullptr, "pbmReservedPressed"))
    return FALSE;
  CWsSoftkey* p = KeyButton(softkey);
  return p != nullptr ? p->GetReservedBitmap(pptReservedNormal, pbmReservedNormal,
                                             pptReservedPressed, pbmReservedPressed)
                      : FALSE;
}

BOOL CWsMainSoftkey::SetMainSoftKeyDisabledBitmap(WsSoftKey softkey, WmPoint* pos,
                                                  WmBitmap* bitmap) {
  if (!CheckSoftkeyStyle("setMainSoftKeyDisabledBitmap: no softKey style\n")) return FALSE;
  CWsSoftkey* p = KeyButton(softkey);
  return p != nullptr ? p->SetDisableBitmap(pos, bitmap) : FALSE;
}

BOOL CWsMainSoftkey::GetMainSoftKeyDisabledBitmap(WsSoftKey softkey, WmPoint* pos,
                                                  WmBitmap** bitmap) {
  if (!CheckSoftkeyStyle("getMainSoftKeyDisabledBitmap: no softKey style\n")) return FALSE;
  if (!REQUIRE_TEXT(pos != nullptr, "ppt") || !REQUIRE_TEXT(bitmap != nullptr, "ppbm"))
    return FALSE;
  CWsSoftkey* p = KeyButton(softkey);
  return p != nullptr ? p->GetDisableBitmap(pos, bitmap) : FALSE;
}

BOOL CWsMainSoftkey::SetMainSoftKeyStyle(WsSoftKey softkey, WsSoftKeyStyle style) {
  CWsSoftkey* p = KeyButton(softkey);
  return p != nullptr ? p->SetStyle(style) : FALSE;
}

WsSoftKeyStyle CWsMainSoftkey::GetMainSoftKeyStyle(WsSoftKey softkey) {
  CWsSoftkey* p = KeyButton(softkey);
  return p != nullptr ? p->GetStyle() : MAIN_SOFTKEY_STYLE_INVALID;
}

BOOL CWsMainSoftkey::SetMainSoftkeyUserState(WsSoftKey softkey, int state) {
  CWsSoftkey* p = KeyButton(softkey);
  return p != nullptr ? p->SetSoftkeyParam(state) : FALSE;
}

int CWsMainSoftkey::GetMainSoftkeyUserState(WsSoftKey softkey) {
  CWsSoftkey* p = KeyButton(softkey);
  return p != nullptr ? p->GetSoftkeyParam() : 0;
}

BOOL CWsMainSoftkey::EnableMainSoftKey(WsSoftKey softkey, BOOL bEnable) {
  CWsSoftkey* p = KeyButton(softkey);
  return p != nullptr ? p->SetEnable(bEnable) : FALSE;
}

BOOL CWsMainSoftkey::IsMainSoftKeyEnabled(WsSoftKey softkey) {
  CWsSoftkey* p = KeyButton(softkey);
  return p != nullptr ? p->GetEnable() : FALSE;
}

// ---- Whole bar ---------------------------------------------------------------------------------

BOOL CWsMainSoftkey::SetMainSoftKeyBgColor(COLOR color) {
  for (int k = 0; k < MAIN_SOFTKEY_COUNT_MAX; ++k)
    if (CWsSoftkey* p = GetSoftkey((WsSoftKey)k)) p->SetBgColor(color);
  return TRUE;
}

BOOL CWsMainSoftkey::GetMainSoftKeyBgColor(COLOR* color) {
  if (!REQUIRE_TEXT(color != nullptr, "pColor")) return FALSE;
  for (int k = 0; k < MAIN_SOFTKEY_COUNT_MAX; ++k)
    if (CWsSoftkey* p = GetSoftkey((WsSoftKey)k)) {
      *color = p->GetBgColor();
      break;
    }
  return TRUE;
}

BOOL CWsMainSoftkey::SetMainSoftKeyFontColor(COLOR color) {
  for (int k = 0; k < MAIN_SOFTKEY_COUNT_MAX; ++k)
    if (CWsSoftkey* p = GetSoftkey((WsSoftKey)k)) p->SetFgColor(color);
  return TRUE;
}

BOOL CWsMainSoftkey::SetMainSoftKeyIconColor(COLOR color) {
  for (int k = 0; k < MAIN_SOFTKEY_COUNT_MAX; ++k)
    if (CWsSoftkey* p = GetSoftkey((WsSoftKey)k)) p->SetIconColor(color);
  return TRUE;
}

BOOL CWsMainSoftkey::SetMainSoftKeyBgStyle(WsSoftKeyBgStyle style) {
  for (int k = 0; k < MAIN_SOFTKEY_COUNT_MAX; ++k)
    if (CWsSoftkey* p = GetSoftkey((WsSoftKey)k)) p->SetBgStyle(style);
  return TRUE;
}

WsSoftKeyBgStyle CWsMainSoftkey::GetMainSoftKeyBgStyle() {
  for (int k = 0; k < MAIN_SOFTKEY_COUNT_MAX; ++k)
    if (CWsSoftkey* p = GetSoftkey((WsSoftKey)k)) return p->GetBgStyle();
  return MAIN_SOFTKEY_BGSTYLE_DEFAULT;
}

BOOL CWsMainSoftkey::SetSendKeyEventForTouchReleased(BOOL b) {
  for (int k = 0; k < MAIN_SOFTKEY_COUNT_MAX; ++k)
    if (CWsSoftkey* p = GetSoftkey((WsSoftKey)k)) p->SetSendKeyEventForTouchReleased(b);
  return TRUE;
}

BOOL CWsMainSoftkey::GetSendKeyEventForTouchReleased(WsSoftKey softkey) {
  CWsSoftkey* p = GetSoftkey(softkey);
  return p != nullptr ? p->GetSendKeyEventForTouchReleased() : FALSE;
}

BOOL CWsMainSoftkey::SetMainSoftKeyBgBitmap(WmBitmap* bitmap) {
  if (!CheckSoftkeyStyle("setMainSoftKeyBitmap: This Main window is not SoftKey style.\n"))
    return FALSE;
  for (int k = 0; k < MAIN_SOFTKEY_COUNT_MAX; ++k)
    if (CWsSoftkey* p = GetSoftkey((WsSoftKey)k)) p->SetUserSoftKeyBg(bitmap);
  return TRUE;
}

WmBitmap* CWsMainSoftkey::GetMainSoftKeyBgBitmap() {
  if (!CheckSoftkeyStyle("getMainSoftKeyBgBitmap: This Main window is not SoftKey style.\n"))
    return nullptr;
  for (int k = 0; k < MAIN_SOFTKEY_COUNT_MAX; ++k)
    if (CWsSoftkey* p = GetSoftkey((WsSoftKey)k)) return p->GetUserSoftKeyBg();
  return nullptr;
}

BOOL CWsMainSoftkey::SetDrawSoftkeyBorderLine(BOOL b) {
  if ((GetWindowStyle() & (MAIN_STYLE_SOFTKEY_VERTICAL2 | MAIN_STYLE_DAM_BG)) != 0) b = FALSE;
  for (int k = 0; k < MAIN_SOFTKEY_COUNT_MAX; ++k)
    if (CWsSoftkey* p = GetSoftkey((WsSoftKey)k)) p->SetBorderLineDrawable(b);
  return TRUE;
}

BOOL CWsMainSoftkey::GetDrawSoftkeyBorderLine() {
  for (int k = 0; k < MAIN_SOFTKEY_COUNT_MAX; ++k)
    if (CWsSoftkey* p = GetSoftkey((WsSoftKey)k)) return p->GetBorderLineDrawable();
  return FALSE;
}

WmShowState CWsMainSoftkey::GetMainSoftKeyShowState() {
  for (int k = 0; k < MAIN_SOFTKEY_COUNT_MAX; ++k)
    if (CWsSoftkey* p = GetSoftkey((WsSoftKey)k))
      if (p->GetWindowVisibility() == WINDOW_STATE_HIDE) return WINDOW_STATE_HIDE;
  return WINDOW_STATE_SHOW;
}

// ---- Drawing -----------------------------------------------------------------------------------

BOOL CWsMainSoftkey::Draw(WmState* pState, const WmEvent& event) {
  SoftkeySettingBeforeDrawing();
  return CWsContainer::Draw(pState, event);
}

BOOL CWsMainSoftkey::SoftkeySettingBeforeDrawing() {
  VEZU::CWmWindow* pParent = GetParentWindow();
  const HWIN hMain = pParent != nullptr ? pParent->GetHandle() : -1;
  if (CWsStyleSet* pSet = StyleSetOf(hMain)) {
    CWsStyleSetItem* pItem =
        pSet->GetItem(pSet->GetPredefined() ? WS_STYLE_SOFTKEY_ICON : WS_STYLE_SOFTKEY_TEXT);
    if (pItem != nullptr) SetMainSoftKeyIconColor(RGB32toRGB555(pItem->GetColorWithBrightness()));
  }
  if ((KeyGetTouchCoverLockStatus() == 1 || KeyGetLockStatus() == 1) &&
      CWsLibGetKeypadLock() != WS_KEYLOCK_NONE)
    SoftkeyLockSetting();
  else
    OptimizeSoftkeyFont();
  if (pWindowManager->IsTouchScreen() && (GetWindowStyle() & kHorizontalStyles) != 0)
    SoftkeyBitmapSetting();
  return TRUE;
}

BOOL CWsMainSoftkey::SoftkeyLockSetting() {
  SysDebugPrintf(WS_CODE_INFO, "setMainSoftkeyLockSettings\n");
  for (int k = 0; k < MAIN_SOFTKEY_COUNT_MAX; ++k)
    if (CWsSoftkey* p = GetSoftkey((WsSoftKey)k)) p->SetkeyLockSettings();
  return TRUE;
}

BOOL CWsMainSoftkey::OptimizeSoftkeyFont() {
  HFNT font = WsGetFont(this, WS_FONT_BUTTON);
  for (int k = 0; k < MAIN_SOFTKEY_COUNT_MAX; ++k) {
    CWsSoftkey* p = GetSoftkey((WsSoftKey)k);
    if (p == nullptr) continue;
    const WmRect r = p->GetWindowRect();
    const HFNT f = p->GetOptimizedFont(&r);
    if (f < font) font = f;
  }
  VEZU::CWmWindow* pParent = GetParentWindow();
  if (CWsStyleSet* pSet = StyleSetOf(pParent != nullptr ? pParent->GetHandle() : -1)) {
    const CWsStyleSetItem* pItem = pSet->GetItem(WS_STYLE_SOFTKEY_TEXT);
    if (pItem != nullptr && pItem->GetTextStyle() == WS_TEXT_STYLE_BOLD) {
      for (const auto& twin : kBoldTwins)
        if (font == WsGetFont(this, twin[0])) {
          font = WsGetFont(this, twin[1]);
          break;
        }
    }
  }
  for (int k = 0; k < MAIN_SOFTKEY_COUNT_MAX; ++k)
    if (CWsSoftkey* p = GetSoftkey((WsSoftKey)k)) p->SetFont(font);
  return TRUE;
}

BOOL CWsMainSoftkey::SoftkeyBitmapSetting() {
  // The item holds up to NV_STR_LEN_MAX bytes.
  char path[NV_STR_LEN_MAX + 1] = {};
  NvGetString(NV_SI_WINSET_MAIN_BITMAP_FILE, path);
  path[NV_STR_LEN_MAX] = '\0';
  SoftKeyContainerBitmapSetting(path);
  SoftkeyButtonBitmapSetting(path);
  return TRUE;
}

WmBitmap* CWsMainSoftkey::LoadThemedBitmap(const char* path, INT32 index, BOOL bWhite) {
  if (path == nullptr || path[0] == '\0') return nullptr;
  WmBitmap* p = nullptr;
  if (bWhite) p = _RsrcLoadWindowBitmap(path, index + WS_SOFTKEY_BMP_WHITE_OFFSET);
  if (p == nullptr) p = _RsrcLoadWindowBitmap(path, index);
  return p;
}

BOOL CWsMainSoftkey::SoftKeyContainerBitmapSetting(const char* path) {
  CWsMain* pMain = dynamic_cast<CWsMain*>(GetParentWindow());
  if (pMain == nullptr) return FALSE;
  SetBgBitmap(nullptr);
  FreeBitmap(&m_pbmSoftKeyContainerBg);
  const BOOL bWhite =
      pMain->GetMainThemeBgEnable() && NvGetInt(NV_SI_MY_THEME_STYLE) == NV_SI_MY_THEME_TYPE_WHITE;
  m_pbmSoftKeyContainerBg = LoadThemedBitmap(path, WS_SOFTKEY_BMP_CONTAINER, bWhite);
  SetBgBitmap(m_pbmSoftKeyContainerBg);
  return TRUE;
}

BOOL CWsMainSoftkey::SoftkeyButtonBitmapSetting(const char* path) {
  CWsMain* pMain = dynamic_cast<CWsMain*>(GetParentWindow());
  if (pMain == nullptr) return FALSE;
  FreeBitmap(&m_pbmSoftKeyBg);
  FreeBitmap(&m_pbmSoftKeyPressed);
  const BOOL bWhite =
      pMain->GetMainThemeBgEnable() && NvGetInt(NV_SI_MY_THEME_STYLE) == NV_SI_MY_THEME_TYPE_WHITE;
  INT32 bg = WS_SOFTKEY_BMP_BG;
  INT32 pressed = WS_SOFTKEY_BMP_PRESSED;
  for (const SoftkeyBitmapRow& row : kButtonBitmaps)
    if (row.count == m_iSoftkeyCount) {
      bg = row.bg;
      pressed = row.pressed;
    }
  m_pbmSoftKeyBg = LoadThemedBitmap(path, bg, bWhite);
  m_pbmSoftKeyPressed = LoadThemedBitmap(path, pressed, bWhite);
  // The buttons always take the new pictures, none included: the old ones
  // are freed above and must not stay with them.
  for (int k = 0; k < MAIN_SOFTKEY_COUNT_MAX; ++k)
    if (CWsSoftkey* p = GetSoftkey((WsSoftKey)k)) {
      p->SetSoftKeyBg(m_pbmSoftKeyBg);
      p->SetPressedBg(m_pbmSoftKeyPressed);
    }
  return TRUE;
}
