// The touch keypad (CWsKeypad.h): the seven layouts and their default
// texts, the key table, painting, and the press and release rules that
// choose the key reported to the owner.
//
// Relies on the widget conventions, the window core (listeners, drawing,
// notifications), the graphics core and the resource manager's forms.
#include "CWsKeypad.h"

#include <array>
#include <cstring>

#include "MemMgr.h"
#include "RsrcForm.h"
#include "WmGrpInterfaceCIF.h"
#include "WsWidgetFactory.h"
#include "wmtext/WmText.h"

namespace {
VEZU::CWmWindowManager* const pWindowManager = VEZU::CWmWindowManager::GetInstance();

// ---- Layout table -------------------------------------------------------------------------
using KeyList = std::array<WsKeyBasicInfo, KEYPAD_KEY_MAX + 1>;

constexpr WsKeyBasicInfo Key(INT32 index, INT32 code, WmRect un, WmRect sel) {
  return WsKeyBasicInfo{index, code, un, sel, KEYPAD_TITLE_TEXT_ONLY};
}
constexpr WsKeyBasicInfo Key(INT32 index, INT32 code, WmRect r) { return Key(index, code, r, r); }
constexpr WsKeyBasicInfo kEnd = {-1, 0, {0, 0, 0, 0}, {0, 0, 0, 0}, KEYPAD_BUTTON_STYLE_NONE};

// A uniform grid of `cols` columns, keys numbered row by row with the codes given.
template <size_t N>
constexpr KeyList Grid(INT32 cols, INT32 w, INT32 h, const INT32 (&codes)[N]) {
  KeyList l{};
  for (size_t i = 0; i < l.size(); ++i) l[i] = kEnd;
  for (INT32 i = 0; i < (INT32)N; ++i)
    l[i] = Key(i, codes[i], WmRect{w * (i % cols), h * (i / cols), w, h});
  return l;
}

// Four columns of the given x and widths, four rows of height h.
constexpr KeyList Grid4(const INT32 (&xs)[4], const INT32 (&ws)[4], INT32 h,
                        const INT32 (&codes)[16]) {
  KeyList l{};
  for (size_t i = 0; i < l.size(); ++i) l[i] = kEnd;
  for (INT32 i = 0; i < 16; ++i)
    l[i] = Key(i, codes[i], WmRect{xs[i % 4], h * (i / 4), ws[i % 4], h});
  return l;
}

constexpr KeyList Layout3x3() {
  KeyList l{};
  for (size_t i = 0; i < l.size(); ++i) l[i] = kEnd;
  constexpr INT32 selX[3] = {2, 75, 150};
  constexpr INT32 selY[3] = {2, 64, 126};
  for (INT32 i = 0; i < 9; ++i) {
    const INT32 c = i % 3, r = i / 3;
    l[i] = Key(i, KEYPAD_1 + i, WmRect{2 + 79 * c, 2 + 66 * r, 77, 64},
               WmRect{selX[c], selY[r], 89, 72});
  }
  return l;
}

constexpr KeyList Layout4x3() {
  KeyList l{};
  for (size_t i = 0; i < l.size(); ++i) l[i] = kEnd;
  for (INT32 i = 0; i < 9; ++i)
    l[i] = Key(i, KEYPAD_1 + i, WmRect{60 * (i % 3), 50 * (i / 3), 60, 50});
  for (INT32 i = 9; i < 12; ++i) l[i] = Key(i, KEYPAD_1 + i, WmRect{180, 50 * (i - 9), 60, 50});
  return l;
}

constexpr KeyList LayoutQwerty() {
  KeyList l{};
  for (size_t i = 0; i < l.size(); ++i) l[i] = kEnd;
  constexpr INT32 rows[3][10] = {
      {'Q', 'W', 'E', 'R', 'T', 'Y', 'U', 'I', 'O', 'P'},
      {'A', 'S', 'D', 'F', 'G', 'H', 'J', 'K', 'L', KEYPAD_COMMA},
      {'Z', 'X', 'C', 'V', 'B', 'N', 'M', KEYPAD_POINT, KEYPAD_ENTER, KEYPAD_BACKSPACE}};
  for (INT32 i = 0; i < 30; ++i)
    l[i] = Key(i, rows[i / 10][i % 10], WmRect{80 * (i % 10), 78 * (i / 10), 80, 78});
  constexpr INT32 last[7] = {KEYPAD_RESERVED1, KEYPAD_RESERVED2, KEYPAD_SPACE, KEYPAD_LEFT,
                             KEYPAD_PAGE,      KEYPAD_RIGHT,     KEYPAD_DONE};
  INT32 x = 0;
  for (INT32 j = 0; j < 7; ++j) {
    const INT32 w = last[j] == KEYPAD_SPACE ? 320 : 80;
    l[30 + j] = Key(30 + j, last[j], WmRect{x, 78 * 3, w, 78});
    x += w;
  }
  return l;
}

constexpr INT32 kCodes12[12] = {49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60};
constexpr INT32 kCodes4x4[16] = {49, 50, 51, 61, 52, 53, 54, 62, 55, 56, 57, 63, 59, 58, 60, 64};
constexpr INT32 kCodes4x3x4[16] = {49, 50, 51, 61, 52, 53, 54, 62, 55, 56, 57, 63, 58, 59, 60, 64};

constexpr std::array<KeyList, KEYPAD_MAX_STYLE> __WsKeyBasicInfo = {
    Layout3x3(),
    Grid(3, 80, 46, kCodes12),
    Grid4({0, 65, 130, 195}, {65, 65, 65, 45}, 42, kCodes4x4),
    Grid4({0, 61, 123, 185}, {61, 62, 62, 55}, 43, kCodes4x3x4),
    Layout4x3(),
    LayoutQwerty(),
    Grid(3, 80, 45, kCodes12),
};

// Rows and columns of the key table per layout.
constexpr INT32 kRows[KEYPAD_MAX_STYLE] = {3, 3, 4, 4, 4, 4, 3};
constexpr INT32 kColumns[KEYPAD_MAX_STYLE] = {3, 4, 4, 4, 3, 10, 4};

static_assert(__WsKeyBasicInfo[KEYPAD_3X4][4].retKeyEvent == 53 &&
              __WsKeyBasicInfo[KEYPAD_3X4][4].rcUnSelectedButton.x == 80 &&
              __WsKeyBasicInfo[KEYPAD_3X4][4].rcUnSelectedButton.y == 46);
static_assert(__WsKeyBasicInfo[KEYPAD_QWERTY][36].retKeyEvent == KEYPAD_DONE &&
              __WsKeyBasicInfo[KEYPAD_QWERTY][36].rcUnSelectedButton.x == 720);
static_assert(__WsKeyBasicInfo[KEYPAD_4X3][9].rcUnSelectedButton.x == 180 &&
              __WsKeyBasicInfo[KEYPAD_4X3][11].retKeyEvent == 60);

// ---- Default text table -------------------------------------------------------------------
struct __WsDefaultTextInfo {
  HFNT hTitleFont, hSelTitleFont, hMultiCharTitle, hSelMultiCharTitle;
  HFNT hTitleFontWithContents, hSelTitleFontWithContents, hContentsFont, hSelContentsFont;
  COLOR titleCharColor, selTitleCharColor, contentsCharColor, selContentsCharColor;
  WmRect rcTitle, rcSelTitle, rcTitleWithContents, rcSelTitleWithContents, rcContents,
      rcSelContents;
};

constexpr WmRect At(INT32 x, INT32 y) { return WmRect{x, y, 0, 0}; }
constexpr __WsDefaultTextInfo Uniform(HFNT f0, HFNT f1, HFNT f2, HFNT f3, HFNT f4, HFNT f5, HFNT f6,
                                      HFNT f7, COLOR c0, COLOR c1, COLOR c2, COLOR c3, WmRect at) {
  return __WsDefaultTextInfo{f0, f1, f2, f3, f4, f5, f6, f7, c0,
                             c1, c2, c3, at, at, at, at, at, at};
}

constexpr __WsDefaultTextInfo __DefaultTextInfo[KEYPAD_MAX_STYLE] = {
    {29, 31, 82, 83, 9, 9, 13, 13, 0xFFFF, 0xFFFF, 0x1CBB, 0xFFFF, At(20, 20), At(20, 20),
     At(30, 10), At(30, 10), At(10, 30), At(10, 30)},
    Uniform(73, 73, 83, 83, 9, 9, 19, 20, 0xFFFF, 0xFFFF, 0x1CBB, 0xFFFF, At(0, 2)),
    Uniform(73, 73, 73, 73, 73, 73, 73, 73, 0xFFFF, 0xFFFF, 0x1CBB, 0xFFFF, At(0, 0)),
    Uniform(26, 26, 26, 26, 26, 26, 26, 26, 0xFFFF, 0xFFFF, 0x1CBB, 0xFFFF, At(0, 1)),
    Uniform(29, 31, 83, 83, 9, 9, 19, 20, 0xFFFF, 0xFFFF, 0x1CBB, 0xFFFF, At(0, 2)),
    Uniform(29, 31, 85, 22, 8, 8, 12, 12, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, At(0, 0)),
    Uniform(73, 73, 85, 22, 8, 8, 73, 73, 0xFFFF, 0xFFFF, 0x0000, 0xFFFF, At(0, 0)),
};

// Fixed colours of the fourth column of the 4 x 4 layouts.
constexpr WsKeyButtonColor kFourthColumnColors = {0x10A3, 0x2146, 0x31A8, 0x2126,
                                                  0x31A8, 0x2146, 0x2146};

WsKeyButtonColor ColorSet(const VEZU::CWmWindow* pWindow, INT32 firstId) {
  WsKeyButtonColor c;
  COLOR* p = &c.unSelBgColor;
  for (int i = 0; i < 7; ++i) p[i] = WsGetColor(pWindow, firstId + i);
  return c;
}

BOOL IsPressEvent(const WmEvent& event) { return event.touch.type == EV_TOUCH_PRESSED; }
}  // namespace

CWsKeypad::CWsKeypad(WmScreen screen, HWIN hParent, INT32 style, const WmRect& rect, HWIN hWinOwner)
    : VEZU::CWmWindow(WINDOW_KEYPAD, screen, hParent, "CWsKeypad"),
      m_hWinOrg(-1),
      m_rcKeypad{0, 0, 0, 0},
      m_keyStyle(KEYPAD_3X3),
      m_bInit(FALSE),
      m_pCurVKeyInfo(nullptr),
      m_bKeyInputEnable(FALSE),
      m_bPressed(FALSE),
      m_bDestroyNotified(FALSE) {
  VEZU::CWmFocusListener::SetType(LISTENER_TYPE_FOCUS);
  VEZU::CWmWindowListener::SetType(LISTENER_TYPE_WINDOW);
  VEZU::CWmTouchListener::SetType(LISTENER_TYPE_TOUCH);
  SetClassName("CWsKeypad");
  if (GetErrorCode() != E_SUCCESS) return;
  SetWindowStyle(style);
  SetWindowRect(rect);
  if (!Initialize(hWinOwner) || !Resize()) SetErrorCode(E_FAILURE);
}

// The window core removes the keypad's handle before the object goes, so
// the owner hears of it from the destroy event; the destructor covers a
// keypad deleted without that event.
void CWsKeypad::NotifyOwnerOfDestroy() {
  if (m_bDestroyNotified) return;
  if (m_hWinOrg != -1 && pWindowManager->IsWindowValid(m_hWinOrg) &&
      pWindowManager->IsWindowValid(GetHandle())) {
    m_bDestroyNotified = TRUE;
    pWindowManager->NotifyWindow(m_hWinOrg, GetHandle(), VKEYPAD_NOTIFY_DESTROY, 0, 0, nullptr);
  }
}

BOOL CWsKeypad::Destroy(WmState*, const WmEvent&) {
  NotifyOwnerOfDestroy();
  return TRUE;
}

CWsKeypad::~CWsKeypad() {
  NotifyOwnerOfDestroy();
  if (m_pCurVKeyInfo != nullptr) MemFree(m_pCurVKeyInfo);
  m_pCurVKeyInfo = nullptr;
}

CWsKeypad* CWsKeypad::Create(HWIN hWinParent, INT32 keypadKeyStyle, int x, int y, int w, int h,
                             WsListenerVector* pWinListeners, HWIN hWinOwner) {
  if (!WsCheckCreateRect(w, h)) return nullptr;
  const WmRect rect = {x, y, w, h};
  CWsKeypad* p =
      new CWsKeypad(CWmLibGetScreen(hWinParent), hWinParent, keypadKeyStyle, rect, hWinOwner);
  if (p == nullptr) {
    WsSetNoMemoryError();
    return nullptr;
  }
  if (!WsConstructedAsWindow(p) || !WsAttachListeners(p,
                                                      {static_cast<VEZU::CWmWindowListener*>(p),
                                                       static_cast<VEZU::CWmTouchListener*>(p),
                                                       static_cast<VEZU::CWmFocusListener*>(p)},
                                                      pWinListeners)) {
    WsDiscardFailedWidget(p);
    return nullptr;
  }
  return p;
}

CWsKeypad* CWsKeypad::CreateInForm(HWIN hWinParent, INT32 keypadKeyStyle, INT32 did, INT32 form,
                                   INT32 item, WsListenerVector* pWinListeners, HWIN hWinOwner) {
  return CWsWidgetFactory<CWsKeypad, WINDOW_KEYPAD>::CreateInForm(
      hWinParent, did, form, item, "pKeypad != NULL", [&](const WmRect& rect) {
        return Create(hWinParent, keypadKeyStyle, rect.x, rect.y, rect.w, rect.h, pWinListeners,
                      hWinOwner);
      });
}

BOOL CWsKeypad::Initialize(HWIN hWinOwner) {
  SetBorderType(0);
  SetBgColor(WsGetColor(this, WS_COLOR_EDITAREA_BG));
  SetFgColor(WsGetColor(this, WS_COLOR_EDITAREA_FG));
  SetFont(WsGetFont(this, WS_FONT_EDITAREA_TEXT));
  SetEnable(TRUE);
  AdjustAbsClientRect();
  m_hWinOrg = hWinOwner;
  m_bInit = FALSE;
  m_pCurVKeyInfo = nullptr;
  m_bPressed = FALSE;
  const INT32 style = GetWindowStyle();
  if (style < 0 || style >= KEYPAD_MAX_STYLE) {
    NEVER_GET_HERE();
    return FALSE;
  }
  m_keyStyle = (WsKeypadKeyStyle)style;

  const BOOL bTouch = pWindowManager->IsTouchScreen();
  m_rcKeypad.x = 0;
  m_rcKeypad.y = 0;
  m_rcKeypad.w =
      WsGetShape(this, bTouch && m_keyStyle == KEYPAD_QWERTY ? WS_SHAPE_KEYPAD_WIDTH_QWERTY
                                                             : WS_SHAPE_KEYPAD_WIDTH);
  m_rcKeypad.h = 0;
  if (m_keyStyle == KEYPAD_4X3X4 || m_keyStyle == KEYPAD_4X4)
    m_rcKeypad.h = WsGetShape(this, WS_SHAPE_KEYPAD_HEIGHT_4_ROW);
  else if (!bTouch)
    m_rcKeypad.h = WsGetShape(this, WS_SHAPE_KEYPAD_HEIGHT_3_ROW);
  else if (m_keyStyle == KEYPAD_3X4)
    m_rcKeypad.h = GetWindowRect().h;
  else if (m_keyStyle == KEYPAD_QWERTY)
    m_rcKeypad.h = WsGetShape(this, WS_SHAPE_KEYPAD_HEIGHT_QWERTY);
  else if (m_keyStyle == KEYPAD_3X4EX)
    m_rcKeypad.h = WsGetShape(this, WS_SHAPE_KEYPAD_HEIGHT_4_ROW_EX);

  m_pCurVKeyInfo = (WsKeyInfo*)MemCalloc(1, sizeof(WsKeyInfo));
  if (m_pCurVKeyInfo == nullptr) {
    WsSetNoMemoryError();
    return FALSE;
  }
  m_pCurVKeyInfo->row = kRows[m_keyStyle];
  m_pCurVKeyInfo->column = kColumns[m_keyStyle];
  m_pCurVKeyInfo->iCurrentButton = -1;
  return KeyButtonInit();
}

BOOL CWsKeypad::KeyButtonInit() {
  if (m_bInit) return TRUE;
  const KeyList& list = __WsKeyBasicInfo[m_keyStyle];
  const __WsDefaultTextInfo& text = __DefaultTextInfo[m_keyStyle];
  const WsKeyButtonColor set1 = ColorSet(this, WS_COLOR_VKEYPAD_UNSELECTED_BUTTON1_BG);
  const WsKeyButtonColor set2 = ColorSet(this, WS_COLOR_VKEYPAD_UNSELECTED_BUTTON2_BG);
  INT32 j = 0;
  for (; j < KEYPAD_KEY_MAX && list[j].index != -1; ++j) {
    WsKeyButtonInfo& k = m_pCurVKeyInfo->vKeypad[j];
    memset(&k, 0, sizeof(k));
    k.vKeyBasicInfo = list[j];
    const INT32 code = list[j].retKeyEvent;
    if (code >= KEYPAD_1 && code <= KEYPAD_1 + 8) {
      k.titleChar[0] = (MCHAR)('1' + (code - KEYPAD_1));
    } else if (code == KEYPAD_1 + 9) {
      k.titleChar[0] = '0';
    } else {
      k.titleChar[0] = '1';
      k.titleChar[1] = (MCHAR)(code - 10);
    }
    k.hTitleFont = text.hTitleFont;
    k.hSelTitleFont = text.hSelTitleFont;
    k.hContentsFont = text.hContentsFont;
    k.hSelContentsFont = text.hSelContentsFont;
    k.titleCharColor = text.titleCharColor;
    k.selTitleCharColor = text.selTitleCharColor;
    k.contentsCharColor = text.contentsCharColor;
    k.selContentsCharColor = text.selContentsCharColor;
    k.rcTitle = text.rcTitle;
    k.rcSelTitle = text.rcSelTitle;
    k.rcContents = text.rcContents;
    k.rcSelContents = text.rcSelContents;
    k.disableContentsCharColor = WsGetColor(this, WS_COLOR_VE_DISABLED_BUTTON_TITLE_TEXT);
    switch (m_keyStyle) {
      case KEYPAD_3X4:
      case KEYPAD_4X3:
        k.vKeyButtonColor = j % 2 == 0 ? set1 : set2;
        break;
      case KEYPAD_4X4:
      case KEYPAD_4X3X4:
        if (j % 4 == 3)
          k.vKeyButtonColor = kFourthColumnColors;
        else
          k.vKeyButtonColor = (j - (j + 1) / 4) % 2 == 0 ? set1 : set2;
        break;
      default:
        k.vKeyButtonColor.unSelBgColor = j % 2 == 0 ? 0x0083 : 0x0968;
        break;
    }
  }
  m_pCurVKeyInfo->nTotalButton = j;
  m_bInit = TRUE;
  return TRUE;
}

BOOL CWsKeypad::Resize() {
  SetLeftBorder(0);
  SetRightBorder(0);
  SetTopBorder(0);
  SetBottomBorder(0);
  AdjustAbsClientRect();
  return TRUE;
}

WsKeyButtonInfo* CWsKeypad::FindButton(INT32 index) {
  if (m_pCurVKeyInfo == nullptr) return nullptr;
  for (WsKeyButtonInfo& k : m_pCurVKeyInfo->vKeypad)
    if (k.vKeyBasicInfo.index == index && index >= 0 && index < m_pCurVKeyInfo->nTotalButton)
      return &k;
  return nullptr;
}

BOOL CWsKeypad::SetButtonInfo(INT32 index, const MCHAR* titleChar, const MCHAR* contentsChar,
                              WmBitmap* pTitleBitmap, WmBitmap* pSelTitleBitmap,
                              WmBitmap* pContentsBitmap, WmBitmap* pSelContentsBitmap) {
  WsKeyButtonInfo* k = FindButton(index);
  if (k == nullptr) return FALSE;
  const __WsDefaultTextInfo& text = __DefaultTextInfo[m_keyStyle];
  UINT8 style = 0;
  memset(k->titleChar, 0, sizeof(k->titleChar));
  memset(k->contentsChar, 0, sizeof(k->contentsChar));
  const INT32 titleLen = titleChar != nullptr ? WmStrlen(titleChar) : 0;
  if (titleChar != nullptr) {
    WmStrncpy(k->titleChar, titleChar, titleLen < KEYPAD_TEXT_CHARS ? titleLen : KEYPAD_TEXT_CHARS);
    if (titleLen != 1) {
      k->hTitleFont = text.hMultiCharTitle;
      k->hSelTitleFont = text.hSelMultiCharTitle;
    }
    style += KEYPAD_TITLE_TEXT_ONLY;
  }
  if (contentsChar != nullptr) {
    if (titleLen != 1) {
      k->hTitleFont = text.hTitleFontWithContents;
      k->hSelTitleFont = text.hSelTitleFontWithContents;
    }
    const INT32 len = WmStrlen(contentsChar);
    WmStrncpy(k->contentsChar, contentsChar, len < KEYPAD_TEXT_CHARS ? len : KEYPAD_TEXT_CHARS);
    style += KEYPAD_CONTENTS_TEXT_ONLY;
  }
  k->pTitleBitmap = nullptr;
  k->pSelTitleBitmap = nullptr;
  k->pContentsBitmap = nullptr;
  k->pSelContentsBitmap = nullptr;
  if (pTitleBitmap != nullptr) {
    memset(k->titleChar, 0, sizeof(k->titleChar));
    k->pTitleBitmap = pTitleBitmap;
    k->pSelTitleBitmap = pSelTitleBitmap != nullptr ? pSelTitleBitmap : pTitleBitmap;
    style += KEYPAD_TITLE_BITMAP_ONLY;
    if (contentsChar != nullptr || pContentsBitmap != nullptr) {
      k->rcTitle = text.rcTitleWithContents;
      k->rcSelTitle = text.rcSelTitleWithContents;
    }
  }
  if (pContentsBitmap != nullptr) {
    memset(k->contentsChar, 0, sizeof(k->contentsChar));
    k->pContentsBitmap = pContentsBitmap;
    k->pSelContentsBitmap = pSelContentsBitmap != nullptr ? pSelContentsBitmap : pContentsBitmap;
    style += KEYPAD_CONTENTS_BITMAP_ONLY;
  }
  k->vKeyBasicInfo.keypadButtonStyle = style;
  return TRUE;
}

BOOL CWsKeypad::SetButtonTextColor(INT32 index, COLOR color, BOOL bTitle) {
  WsKeyButtonInfo* k = FindButton(index);
  if (k == nullptr) return FALSE;
  (bTitle ? k->titleCharColor : k->contentsCharColor) = color;
  return TRUE;
}

BOOL CWsKeypad::SetButtonTextSelectedColor(INT32 index, COLOR color, BOOL bTitle) {
  WsKeyButtonInfo* k = FindButton(index);
  if (k == nullptr) return FALSE;
  (bTitle ? k->selTitleCharColor : k->selContentsCharColor) = color;
  return TRUE;
}

BOOL CWsKeypad::SetButtonTextFont(INT32 index, HFNT hFont, BOOL bTitle) {
  WsKeyButtonInfo* k = FindButton(index);
  if (k == nullptr) return FALSE;
  (bTitle ? k->hTitleFont : k->hContentsFont) = hFont;
  return TRUE;
}

BOOL CWsKeypad::SetButtonTextSelectedFont(INT32 index, HFNT hFont, BOOL bTitle) {
  WsKeyButtonInfo* k = FindButton(index);
  if (k == nullptr) return FALSE;
  (bTitle ? k->hSelTitleFont : k->hSelContentsFont) = hFont;
  return TRUE;
}

BOOL CWsKeypad::SetButtonContentRect(INT32 index, const WmRect& rect, BOOL bTitle) {
  WsKeyButtonInfo* k = FindButton(index);
  if (k == nullptr) return FALSE;
  (bTitle ? k->rcTitle : k->rcContents) = rect;
  return TRUE;
}

BOOL CWsKeypad::SetButtonContentSelectedRect(INT32 index, const WmRect& rect, BOOL bTitle) {
  WsKeyButtonInfo* k = FindButton(index);
  if (k == nullptr) return FALSE;
  (bTitle ? k->rcSelTitle : k->rcSelContents) = rect;
  return TRUE;
}

BOOL CWsKeypad::SetButtonEnabled(INT32 index, BOOL bEnabled) {
  WsKeyButtonInfo* k = FindButton(index);
  if (k == nullptr) return FALSE;
  k->bDisabled = !bEnabled;
  return TRUE;
}

BOOL CWsKeypad::SetButtonRetKeyEvent(INT32 index, INT32 code) {
  WsKeyButtonInfo* k = FindButton(index);
  if (k == nullptr) return FALSE;
  k->vKeyBasicInfo.retKeyEvent = code;
  return TRUE;
}

BOOL CWsKeypad::KeyEnableWindow(BOOL bEnable) {
  m_bKeyInputEnable = bEnable;
  return TRUE;
}

BOOL CWsKeypad::IsRightButton(INT32 index) const {
  switch (m_keyStyle) {
    case KEYPAD_4X4:
    case KEYPAD_4X3X4:
      return index % 4 == 3;
    case KEYPAD_4X3:
      return index > 8;
    default:
      return index % 3 == 2;
  }
}

BOOL CWsKeypad::IsControlButton(INT32 index) const {
  switch (m_keyStyle) {
    case KEYPAD_4X4:
    case KEYPAD_4X3X4:
    case KEYPAD_4X3:
      return IsRightButton(index);
    default:
      return FALSE;
  }
}

// ---- Painting -----------------------------------------------------------------------------

void CWsKeypad::DrawKeyButton(HGC hGC, const WsKeyButtonInfo& k) {
  const WmRect& un = k.vKeyBasicInfo.rcUnSelectedButton;
  const INT32 ox = m_rcKeypad.x + un.x;
  const INT32 oy = m_rcKeypad.y + un.y;
  const BOOL bSel = k.bSelected;
  const BOOL bSelLook = bSel && !k.bDisabled;

  auto drawText = [&](const MCHAR* text, HFNT hFont, COLOR color, const WmRect& offset) {
    if (text[0] == 0) return;
    WmSetFont(hGC, hFont);
    WmSetFgColor(hGC, color);
    INT32 w = 0, h = 0;
    WmGetGCTextExtent(hGC, text, &w, &h);
    WmDrawText(hGC, ox + (un.w - w) / 2 + offset.x, oy + (un.h - h) / 2 + offset.y, text);
  };
  auto drawTitle = [&]() {
    const WmRect& off = bSel ? k.rcSelTitle : k.rcTitle;
    if (k.pTitleBitmap != nullptr) {
      WmDrawBitmap(hGC, ox + off.x, oy + off.y, bSel ? k.pSelTitleBitmap : k.pTitleBitmap);
      return;
    }
    drawText(k.titleChar, bSelLook ? k.hSelTitleFont : k.hTitleFont,
             bSelLook ? k.selTitleCharColor : k.titleCharColor, off);
  };
  auto drawContents = [&]() {
    const WmRect& off = bSel ? k.rcSelContents : k.rcContents;
    if (k.pContentsBitmap != nullptr) {
      WmDrawBitmap(hGC, ox + off.x, oy + off.y, bSel ? k.pSelContentsBitmap : k.pContentsBitmap);
      return;
    }
    const COLOR color = k.bDisabled ? k.disableContentsCharColor
                        : bSel      ? k.selContentsCharColor
                                    : k.contentsCharColor;
    drawText(k.contentsChar, bSel ? k.hSelContentsFont : k.hContentsFont, color, off);
  };

  switch (k.vKeyBasicInfo.keypadButtonStyle) {
    case KEYPAD_TITLE_TEXT_ONLY:
      drawTitle();
      break;
    case KEYPAD_CONTENTS_TEXT_ONLY:
    case KEYPAD_TITLE_TEXT_CONTENTS_TEXT:
    case KEYPAD_TITLE_BITMAP_CONTENTS_TEXT:
    case KEYPAD_TITLE_TEXT_CONTENTS_BITMAP:
    case KEYPAD_TITLE_BITMAP_CONTENTS_BITMAP:
      drawTitle();
      drawContents();
      break;
    case KEYPAD_TITLE_BITMAP_ONLY:
      if (k.pTitleBitmap != nullptr) {
        const WmRect& off = bSel ? k.rcSelTitle : k.rcTitle;
        WmDrawBitmap(hGC, ox + off.x, oy + off.y, bSel ? k.pSelTitleBitmap : k.pTitleBitmap);
      }
      break;
    default:
      break;
  }
}

void CWsKeypad::DrawKeypad(HGC hGC) {
  for (INT32 i = 0; i < m_pCurVKeyInfo->nTotalButton; ++i)
    DrawKeyButton(hGC, m_pCurVKeyInfo->vKeypad[i]);
}

BOOL CWsKeypad::Draw(WmState*, const WmEvent&) {
  const HGC hGC = WmCreateClientGC(GetHandle());
  if (hGC == -1) return FALSE;
  // The window's own background shows behind the keys (filled: a touch
  // handset's GCs keep a transparent background that a clear leaves as is).
  const WmRect& c = GetClientRect();
  WmDrawFilledRect(hGC, GetBgColor(), 0, 0, c.w, c.h);
  DrawKeypad(hGC);
  WmDeleteGC(hGC);
  return TRUE;
}

BOOL CWsKeypad::RedrawKey(WsKeyButtonInfo& k) {
  const WmRect& un = k.vKeyBasicInfo.rcUnSelectedButton;
  const WmRect& sel = k.vKeyBasicInfo.rcSelectedButton;
  if (sel.w > un.w || sel.h > un.h) {
    pWindowManager->_DrawWindow(GetHandle(), TRUE, __FILE__, __LINE__);
    pWindowManager->ShowWindow(GetHandle());
    return TRUE;
  }
  const HGC hGC = WmCreateClientGC(GetHandle());
  if (hGC == -1) return FALSE;
  WmDrawFilledRect(hGC, GetBgColor(), m_rcKeypad.x + un.x, m_rcKeypad.y + un.y, un.w, un.h);
  DrawKeyButton(hGC, k);
  WmShowGCRectArea(hGC, m_rcKeypad.x, m_rcKeypad.y, m_rcKeypad.w, m_rcKeypad.h);
  WmDeleteGC(hGC);
  return TRUE;
}

// ---- Touch --------------------------------------------------------------------------------

BOOL CWsKeypad::InKeyArea(INT32 x, INT32 y) const {
  const WmRect& c = GetClientRect();
  const INT32 px = x - c.x, py = y - c.y;
  return px > m_rcKeypad.x && px < m_rcKeypad.x + m_rcKeypad.w && py > m_rcKeypad.y &&
         py < m_rcKeypad.y + m_rcKeypad.h;
}

INT32 CWsKeypad::FindButtonIndexByTouchEvent(const WmEvent& event) const {
  const WmRect& c = GetClientRect();
  const INT32 px = event.touch.rectX - c.x - m_rcKeypad.x;
  const INT32 py = event.touch.rectY - c.y - m_rcKeypad.y;
  for (INT32 i = 0; i < m_pCurVKeyInfo->nTotalButton; ++i) {
    const WmRect& r = m_pCurVKeyInfo->vKeypad[i].vKeyBasicInfo.rcUnSelectedButton;
    if (px >= r.x && px < r.x + r.w && py >= r.y && py < r.y + r.h) return i;
  }
  return -1;
}

BOOL CWsKeypad::NotifyOwner(UINT16 nType, INT32 code) {
  VEZU::CWmWindow* pOwner = pWindowManager->GetWindow(m_hWinOrg);
  if (pOwner == nullptr) return FALSE;
  WmEvent n;
  memset(&n, 0, sizeof(n));
  n.notify.type = EV_NOTIFY;
  n.notify.id = 0;
  n.notify.hDestEventHandler = pWindowManager->GetEventHandlerByWindowHandle(m_hWinOrg);
  n.notify.hDestWindow = m_hWinOrg;
  n.notify.hSrcWindow = GetHandle();
  n.notify.nType = nType;
  n.notify.nSubType = 0;
  n.notify.param1 = (ULONG)code;
  WmState* pState =
      pOwner->GetWmState() != nullptr ? pOwner->GetWmState() : pWindowManager->GetCurrentState();
  return pOwner->CallFirstListener(pState, n);
}

BOOL CWsKeypad::TouchPressed(WmState*, const WmEvent& event) {
  if (!m_bKeyInputEnable || !GetEnable()) return TRUE;
  for (INT32 i = 0; i < m_pCurVKeyInfo->nTotalButton; ++i)
    m_pCurVKeyInfo->vKeypad[i].bSelected = FALSE;
  const HWIN hWin = GetHandle();
  pWindowManager->_DrawWindow(hWin, TRUE, __FILE__, __LINE__);
  if (!InKeyArea(event.touch.rectX, event.touch.rectY)) return FALSE;
  const INT32 index = FindButtonIndexByTouchEvent(event);
  m_pCurVKeyInfo->iCurrentButton = index;
  if (index == -1) return FALSE;
  WsKeyButtonInfo& k = m_pCurVKeyInfo->vKeypad[index];
  if (k.bDisabled) return TRUE;
  k.bSelected = TRUE;
  const HGC hGC = WmCreateClientGC(hWin);
  if (hGC == -1) return FALSE;
  DrawKeyButton(hGC, k);
  WmShowGCRectArea(hGC, m_rcKeypad.x, m_rcKeypad.y, m_rcKeypad.w, m_rcKeypad.h);
  WmDeleteGC(hGC);
  NotifyOwner(IsPressEvent(event) ? EV_TOUCH_PRESSED : EV_TOUCH_LONGPRESSED,
              k.vKeyBasicInfo.retKeyEvent);
  m_bPressed = TRUE;
  return TRUE;
}

BOOL CWsKeypad::TouchLongPressed(WmState* pState, const WmEvent& event) {
  return TouchPressed(pState, event);
}

BOOL CWsKeypad::TouchReleased(WmState*, const WmEvent& event) {
  if (!m_bKeyInputEnable || !GetEnable()) return TRUE;
  INT32 reported = -1;
  if (InKeyArea(event.touch.rectX, event.touch.rectY)) {
    reported = FindButtonIndexByTouchEvent(event);
    if (reported == -1) return FALSE;
  } else {
    if (!m_bPressed || m_pCurVKeyInfo->iCurrentButton == -1) return FALSE;
    reported = m_pCurVKeyInfo->iCurrentButton;
  }
  if (!KeySelectedButtonUnSelect()) return FALSE;
  const WsKeyButtonInfo& k = m_pCurVKeyInfo->vKeypad[reported];
  if (k.bDisabled) return TRUE;
  m_bPressed = FALSE;
  return NotifyOwner(EV_TOUCH_RELEASED, k.vKeyBasicInfo.retKeyEvent);
}

BOOL CWsKeypad::KeySelectedButtonUnSelect() {
  for (INT32 i = 0; i < m_pCurVKeyInfo->nTotalButton; ++i) {
    WsKeyButtonInfo& k = m_pCurVKeyInfo->vKeypad[i];
    if (!k.bSelected) continue;
    k.bSelected = FALSE;
    return RedrawKey(k);
  }
  return TRUE;
}

BOOL CWsKeypad::Resize(WmState*, const WmEvent&) { return Resize(); }
