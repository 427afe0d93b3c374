// The prime button (CWsPrimeButton.h): creation, the text and its layout,
// the colours of the three looks, the four drawing steps and the press
// state machine of touch and keys.
//
// Relies on the widget conventions, the window core, the graphics core's
// text objects and fonts, the resource manager's forms, the NV manager and
// the application sound service.
#include "CWsPrimeButton.h"

#include <cstring>

#include "NvItemIds.h"
#include "NvMgr.h"
#include "RsrcForm.h"
#include "StyleSet/CWsStyleSet.h"
#include "WmGrpInterfaceCIF.h"
#include "WsWidgetFactory.h"
#include "appsnd/AppSnd.h"

namespace {

VEZU::CWmWindowManager* const pWindowManager = VEZU::CWmWindowManager::GetInstance();

// Last error of a text that does not fit: error 3 of MID_WINSET.
constexpr UINT32 WS_ERR_TEXT_TOO_LONG = SET_ERROR(3) | MID_WINSET;
static_assert(WS_ERR_TEXT_TOO_LONG == 0x30029u);

// The colour-configuration entry each colour slot is loaded from.
constexpr INT32 kSlotEntry[BUTTON_COLOR_TYPE_MAX] = {
    WS_COLOR_BUTTON_BG,         WS_COLOR_BUTTON_FG,         WS_COLOR_BUTTON_FG_OUTLINE,
    WS_COLOR_BUTTON_PRESSED_BG, WS_COLOR_BUTTON_PRESSED_FG, WS_COLOR_BUTTON_PRESSED_FG_OUTLINE,
    WS_COLOR_BUTTON_DISABLE_BG, WS_COLOR_BUTTON_DISABLE_FG, WS_COLOR_BUTTON_DISABLE_FG_OUTLINE,
};

// Text-object alignment flags of the button's alignments.
INT32 TextAlignFlags(INT32 h, INT32 v) {
  const INT32 fh = h == BUTTON_ALIGN_CENTER  ? WM_ALIGN_CENTER
                   : h == BUTTON_ALIGN_RIGHT ? WM_ALIGN_RIGHT
                                             : WM_ALIGN_LEFT;
  const INT32 fv = v == BUTTON_ALIGN_MIDDLE   ? WM_ALIGN_MIDDLE
                   : v == BUTTON_ALIGN_BOTTOM ? WM_ALIGN_BOTTOM
                                              : WM_ALIGN_TOP;
  return fh + fv;
}

int TextLength(const MCHAR* text) {
  int n = 0;
  while (text[n] != 0) ++n;
  return n;
}

// Copies the text of a text object into buf (bufChars units, terminator
// included), cut to fit.
BOOL CopyTextOut(HTEXT hText, MCHAR* buf, int bufChars) {
  if (buf == nullptr || bufChars < 1) return FALSE;
  buf[0] = 0;
  if (hText == -1 || hText == 0 || WmTextGetLength(hText) <= 0) return TRUE;
  WmTextStrncpy(hText, buf, bufChars - 1);
  buf[bufChars - 1] = 0;
  return TRUE;
}

// A GC whose clearing leaves the pixels under it.
void SetGCTransparent(HGC hGC) {
  WmGCAttrib attrib;
  if (!WmGetGCAttrib(hGC, &attrib)) return;
  attrib.bUsedTrnsprBgForGC = TRUE;
  WmSetGCAttrib(hGC, &attrib);
}

}  // namespace

// ---- Creation ------------------------------------------------------------------------------

CWsPrimeButton::CWsPrimeButton(INT32 windowType, WmScreen screen, HWIN hWinParent,
                               const WmRect& rect)
    : VEZU::CWmWindow(windowType, screen, hWinParent, "UNKNOWN"),
      m_mszText{},
      m_hText(-1),
      m_hReservedText(-1),
      m_bPressed(FALSE),
      m_bTouched(FALSE),
      m_bMoved(FALSE),
      m_bFocused(TRUE),
      m_bKeyFocused(FALSE),
      m_bOutlineText(FALSE),
      m_winColor{},
      m_userColor{},
      m_fgOutlineColor(0),
      m_bgStyle(BUTTON_BGSTYLE_VEZU_DEFAULT),
      m_fgStyle(BUTTON_FGSTYLE_VEZU_DEFAULT),
      m_rcText{0, 0, 0, 0},
      m_nAlignV(BUTTON_ALIGN_MIDDLE),
      m_nAlignH(BUTTON_ALIGN_LEFT),
      m_userButtonOutlineColor(0),
      m_bOutlineColorFlag(FALSE),
      m_rcButtonRect{0, 0, 0, 0},
      m_bTextArea(FALSE),
      m_nTextDirection(BUTTON_DIR_RIGHT),
      m_bMultiLineFlag(FALSE),
      m_bReserved(FALSE) {
  VEZU::CWmWindowListener::SetType(LISTENER_TYPE_WINDOW);
  VEZU::CWmTouchListener::SetType(LISTENER_TYPE_TOUCH);
  VEZU::CWmKeyListener::SetType(LISTENER_TYPE_KEY);
  SetClassName("CWsPrimeButton");
  if (GetErrorCode() != E_SUCCESS) return;
  SetWindowRect(rect);
  if (Initialize() && Resize())
    m_rcButtonRect = rect;
  else
    SetErrorCode(E_FAILURE);
}

CWsPrimeButton::~CWsPrimeButton() {
  if (m_hText != -1 && m_hText != 0) WmTextDestroy(m_hText);
  if (m_hReservedText != -1 && m_hReservedText != 0) WmTextDestroy(m_hReservedText);
  m_hText = -1;
  m_hReservedText = -1;
}

BOOL CWsPrimeButton::AttachOwnListeners(WsListenerVector* pWinListeners) {
  return WsAttachListeners(
      this,
      {static_cast<VEZU::CWmWindowListener*>(this), static_cast<VEZU::CWmTouchListener*>(this),
       static_cast<VEZU::CWmKeyListener*>(this)},
      pWinListeners);
}

CWsPrimeButton* CWsPrimeButton::Create(HWIN hWinParent, int x, int y, int w, int h,
                                       WsListenerVector* pWinListeners) {
  if (!WsVerifyParent(hWinParent)) return nullptr;
  const WmRect rect = {x, y, w, h};
  CWsPrimeButton* p =
      new CWsPrimeButton(WINDOW_BUTTON, CWmLibGetScreen(hWinParent), hWinParent, rect);
  if (p == nullptr) {
    WsSetNoMemoryError();
    return nullptr;
  }
  if (p->GetErrorCode() != E_SUCCESS || !p->AttachOwnListeners(pWinListeners)) {
    WsDiscardFailedWidget(p);
    return nullptr;
  }
  return p;
}

CWsPrimeButton* CWsPrimeButton::CreateInForm(HWIN hWinParent, INT32 did, INT32 form, INT32 item,
                                             WsListenerVector* pWinListeners) {
  return CWsWidgetFactory<CWsPrimeButton, WINDOW_BUTTON>::CreateInFormVerified(
      hWinParent, did, form, item, [&](const WmRect& rect) {
        return Create(hWinParent, rect.x, rect.y, rect.w, rect.h, pWinListeners);
      });
}

BOOL CWsPrimeButton::Initialize() {
  SetBorderType(1);
  SetBgColor(WsGetColor(this, WS_COLOR_BUTTON_BG));
  SetFgColor(WsGetColor(this, WS_COLOR_BUTTON_FG));
  SetFont(WsGetFont(this, WS_FONT_BUTTON));
  AdjustAbsClientRect();
  m_nAlignH = BUTTON_ALIGN_LEFT;
  m_nAlignV = BUTTON_ALIGN_MIDDLE;
  m_mszText[0] = 0;
  m_bgStyle = BUTTON_BGSTYLE_VEZU_DEFAULT;
  m_fgStyle = BUTTON_FGSTYLE_VEZU_DEFAULT;
  m_bOutlineText = pWindowManager->IsTouchScreen() ? FALSE : TRUE;
  m_rcText = {0, 0, GetClientRect().w, GetClientRect().h};
  m_nTextDirection = BUTTON_DIR_RIGHT;
  m_bTextArea = FALSE;
  m_bPressed = m_bTouched = m_bKeyFocused = m_bMoved = FALSE;
  m_bFocused = TRUE;
  m_hText = NewTextObject(nullptr);
  m_hReservedText = -1;
  InitColor();
  m_bOutlineColorFlag = FALSE;
  m_userButtonOutlineColor = 0;
  m_bMultiLineFlag = FALSE;
  m_bReserved = FALSE;
  return m_hText != -1;
}

BOOL CWsPrimeButton::Resize() {
  if (GetBorderType() == 0 || GetBorderType() == 1) {
    SetLeftBorder(0);
    SetRightBorder(0);
    SetTopBorder(0);
    SetBottomBorder(0);
  }
  AdjustAbsClientRect();
  return TRUE;
}

HTEXT CWsPrimeButton::NewTextObject(const MCHAR* text) {
  const HTEXT h = WmTextCreate(text, -1, WM_SRC_DYNAMIC);
  if (h == -1) return -1;
  WmTextSetFont(h, WsGetFont(this, WS_FONT_BUTTON));
  WmTextSetWrap(h, WM_WRAP_WORDWRAP);
  return h;
}

BOOL CWsPrimeButton::InitColor() {
  for (int i = 0; i < BUTTON_COLOR_TYPE_MAX; ++i)
    m_winColor[i] = m_userColor[i] = WsGetColor(this, kSlotEntry[i]);
  return TRUE;
}

BOOL CWsPrimeButton::IsWindowEnabledNow() const { return GetEnable(); }

void CWsPrimeButton::Redraw() {
  const HWIN hWin = GetHandle();
  if (!pWindowManager->IsWindowValid(hWin)) return;
  pWindowManager->_DrawWindow(hWin, TRUE, __FILE__, __LINE__);
  if (pWindowManager->IsWindowValid(hWin)) pWindowManager->ShowWindow(hWin);
}

// ---- Text --------------------------------------------------------------------------------

BOOL CWsPrimeButton::SetText(const MCHAR* text) {
  if (text == nullptr || text[0] == 0) {
    SysDebugPrintf(WS_CODE_INFO, "setText: mszText is not valid\n");
    if (m_hText != -1 && m_hText != 0) WmTextRemoveAll(m_hText);
    m_mszText[0] = 0;
    return FALSE;
  }
  const int length = TextLength(text);
  if (length >= BUTTON_TEXT_LENGTH) {
    SysSetLastError(WS_ERR_TEXT_TOO_LONG);
    SysDebugPrintf(WS_CODE_INFO, "CWsPrimeButton::SetText: length of text string is %d \n", length);
    SysDebugPrintf(WS_CODE_INFO,
                   "setText: Exceed the maximum length of text string. (length limit : %d)\n",
                   BUTTON_TEXT_LENGTH);
    return FALSE;
  }
  memcpy(m_mszText, text, sizeof(MCHAR) * (length + 1));
  if (m_hText == -1 || m_hText == 0) m_hText = NewTextObject(nullptr);
  if (m_hText == -1) return FALSE;
  return WmTextInit(m_hText, m_mszText, length, WM_SRC_DYNAMIC);
}

BOOL CWsPrimeButton::SetReservedText(const MCHAR* text) {
  if (text == nullptr || text[0] == 0) {
    SysDebugPrintf(WS_CODE_INFO, "setText: mszText is not valid\n");
    if (m_hReservedText != -1 && m_hReservedText != 0) WmTextDestroy(m_hReservedText);
    m_hReservedText = -1;
    return FALSE;
  }
  if (TextLength(text) >= BUTTON_TEXT_LENGTH) {
    SysSetLastError(WS_ERR_TEXT_TOO_LONG);
    SysDebugPrintf(
        WS_CODE_INFO,
        "setReservedText: Exceed the maximum length of text string. (length limit : %d)\n",
        BUTTON_TEXT_LENGTH);
    return FALSE;
  }
  // The new object replaces the old one, which would otherwise stay
  // allocated with nothing pointing at it.
  if (m_hReservedText != -1 && m_hReservedText != 0) WmTextDestroy(m_hReservedText);
  m_hReservedText = NewTextObject(text);
  return m_hReservedText != -1;
}

BOOL CWsPrimeButton::GetText(MCHAR* buf, int bufChars) const {
  return CopyTextOut(m_hText, buf, bufChars);
}

BOOL CWsPrimeButton::GetReservedText(MCHAR* buf, int bufChars) const {
  if (m_hReservedText == -1 || m_hReservedText == 0) {
    if (buf != nullptr && bufChars > 0) buf[0] = 0;
    return FALSE;
  }
  return CopyTextOut(m_hReservedText, buf, bufChars);
}

BOOL CWsPrimeButton::SetReservedState(BOOL b) {
  m_bReserved = b;
  return TRUE;
}

// ---- Looks ---------------------------------------------------------------------------------

BOOL CWsPrimeButton::SetFgStyle(int style) {
  if (style < 0 || style > BUTTON_FGSTYLE_NTOUCH) return FALSE;
  m_fgStyle = (WsButtonFgStyle)style;
  return TRUE;
}

BOOL CWsPrimeButton::SetBgStyle(int style) {
  if (style < 0 || style > BUTTON_BGSTYLE_NTOUCH) return FALSE;
  m_bgStyle = (WsButtonBgStyle)style;
  return TRUE;
}

BOOL CWsPrimeButton::SetAlign(int h, int v) {
  if (h < BUTTON_ALIGN_LEFT || h > BUTTON_ALIGN_RIGHT) return FALSE;
  m_nAlignH = h;
  if (v < BUTTON_ALIGN_TOP || v > BUTTON_ALIGN_BOTTOM) return FALSE;
  m_nAlignV = v;
  return TRUE;
}

BOOL CWsPrimeButton::GetAlign(int* pH, int* pV) const {
  if (pH != nullptr) *pH = m_nAlignH;
  if (pV != nullptr) *pV = m_nAlignV;
  return TRUE;
}

BOOL CWsPrimeButton::SetTextOutline(BOOL b, COLOR color) {
  m_bOutlineText = b;
  m_fgOutlineColor = color;
  m_userColor[BUTTON_NORMAL_FG_OUTLINE_COLOR] = color;
  return TRUE;
}

BOOL CWsPrimeButton::GetTextOutline(BOOL* pB, COLOR* pColor) const {
  if (pB != nullptr) *pB = m_bOutlineText;
  if (pColor != nullptr) *pColor = m_fgOutlineColor;
  return TRUE;
}

BOOL CWsPrimeButton::SetColor(int type, COLOR color) {
  if (type < 0 || type >= BUTTON_COLOR_TYPE_MAX) return FALSE;
  m_userColor[type] = color;
  return TRUE;
}

BOOL CWsPrimeButton::GetColor(int type, COLOR* pColor) const {
  if (type < 0 || type >= BUTTON_COLOR_TYPE_MAX || pColor == nullptr) return FALSE;
  *pColor = m_userColor[type];
  return TRUE;
}

BOOL CWsPrimeButton::SetTextDirection(int direction) {
  if (direction < -1 || direction > BUTTON_DIR_DOWN) return FALSE;
  m_nTextDirection = (INT8)direction;
  return TRUE;
}

BOOL CWsPrimeButton::SetMultiLine(BOOL b) {
  m_bMultiLineFlag = b;
  return TRUE;
}

BOOL CWsPrimeButton::SetButtonOutline(COLOR color) {
  m_userButtonOutlineColor = color;
  m_bOutlineColorFlag = TRUE;
  return TRUE;
}

BOOL CWsPrimeButton::SetButtonTextArea(const WmRect& rect) {
  m_rcText = rect;
  m_bTextArea = TRUE;
  return TRUE;
}

BOOL CWsPrimeButton::GetButtonTextArea(WmRect* pRect) const {
  if (pRect == nullptr) return FALSE;
  *pRect = m_rcText;
  return TRUE;
}

// ---- State ---------------------------------------------------------------------------------

BOOL CWsPrimeButton::SetPressed(BOOL b) {
  m_bPressed = b;
  return TRUE;
}

BOOL CWsPrimeButton::SetTouched(BOOL b) {
  m_bTouched = b;
  return TRUE;
}

BOOL CWsPrimeButton::SetButtonKeyFocusState(BOOL b) {
  m_bPressed = FALSE;
  m_bTouched = FALSE;
  m_bKeyFocused = b;
  return TRUE;
}

BOOL CWsPrimeButton::GetButtonKeyFocusState(BOOL* pB) const {
  if (pB == nullptr) return FALSE;
  *pB = m_bKeyFocused;
  return TRUE;
}

BOOL CWsPrimeButton::CheckPrimeBgStyle() const {
  return m_bgStyle != __BUTTON_BGSTYLE_USER_MAIN_BITMAP &&
         m_bgStyle != BUTTON_BGSTYLE_USER_BITMAP && m_bgStyle != BUTTON_BGSTYLE_NTOUCH;
}

int CWsPrimeButton::GetTextWordCount(HTEXT hText) const {
  const MCHAR* s = WmTextGetString(hText);
  if (s == nullptr || s[0] == 0) return 0;
  int words = 1;
  for (; *s != 0; ++s)
    if (*s == 0x20) ++words;
  return words;
}

// ---- Fonts -------------------------------------------------------------------------------

HFNT CWsPrimeButton::GetOptimizedFont(const WmRect* pRect) {
  const BOOL bPopup = GetWindowStyle() == BUTTON_STYLE_POPUP;
  const HFNT start = WsGetFont(this, bPopup ? WS_FONT_POPUP_SOFTKEY : WS_FONT_BUTTON);
  const HTEXT hText = m_hReservedText != -1 && m_hReservedText != 0 ? m_hReservedText : m_hText;
  if (pRect == nullptr || pRect->w <= 0 || hText == -1 || hText == 0) return start;
  const WmRect r = {3, 2, pRect->w - 6, pRect->h - 4};
  WmTextSetRect(hText, &r);
  WmTextSetAlign(hText, TextAlignFlags(m_nAlignH, m_nAlignV));
  auto linesIn = [&](HFNT font) {
    WmTextSetFont(hText, font);
    WmTextMakeInfo(hText);
    return WmTextLineGetNbLines(hText);
  };
  if (linesIn(start) <= 1) return start;
  if (bPopup) return WsGetFont(this, WS_FONT_POPUP_SOFTKEY_02);
  const HFNT font1 = WsGetFont(this, WS_FONT_BUTTON_1);
  const HFNT font2 = WsGetFont(this, WS_FONT_BUTTON_2);
  const HFNT font3 = WsGetFont(this, WS_FONT_BUTTON_3);
  const INT32 lines1 = linesIn(font1);
  if (lines1 >= 3) return font2;
  if (lines1 <= 1 || GetTextWordCount(hText) > 1) return font1;
  if (linesIn(font2) <= 1) return font2;
  if (linesIn(font3) <= 1) return font3;
  return font1;
}

BOOL CWsPrimeButton::GetOptimizedFontWidthHeight(BOOL bOutline, INT32 fontId, INT32,
                                                 const MCHAR* text, INT32* pW, INT32* pH) {
  if (text == nullptr || pW == nullptr || pH == nullptr) return FALSE;
  // A configured font that is no open font measures as the default font,
  // as a graphics context draws it.
  HFNT font = WsGetFont(this, fontId & 0xFF);
  if (WmGetFontMaxHeight(font) <= 0) font = WmGetDefaultFont();
  if (!WmGetTextExtentN(font, text, TextLength(text), pW, pH)) return FALSE;
  // An outlined text has a one-pixel rim on every side.
  if (bOutline) {
    *pW += 2;
    *pH += 2;
  }
  return TRUE;
}

// ---- Drawing -------------------------------------------------------------------------------

BOOL CWsPrimeButton::Draw(WmState* pState, const WmEvent& event) {
  const HGC hGC = WmCreateWindowGC(VEZU::DestWindowOf(event));
  if (hGC == -1) return FALSE;
  DrawButtonColor(hGC);
  DrawBackground(hGC);
  DrawForeground(hGC);
  DrawTextButton(hGC);
  if (m_bOutlineColorFlag) DrawBorder(hGC);
  WmDeleteGC(hGC);
  return CallNextListener(pState, event) ? TRUE : FALSE;
}

BOOL CWsPrimeButton::DrawButtonColor(HGC hGC) { return SetButtonColor(hGC); }

BOOL CWsPrimeButton::SetButtonColor(HGC hGC) {
  if (m_bgStyle == BUTTON_BGSTYLE_VEZU_DAM || m_bgStyle == BUTTON_BGSTYLE_USER_BITMAP ||
      m_bgStyle == BUTTON_BGSTYLE_USER_COLOR)
    m_userColor[__BUTTON_NORMAL_BG_COLOR] = GetBgColor();
  if (m_fgStyle == BUTTON_FGSTYLE_USER_COLOR) m_userColor[__BUTTON_NORMAL_FG_COLOR] = GetFgColor();
  const int base = !IsWindowEnabledNow() ? BUTTON_DISABLE_BG_COLOR
                   : m_bPressed          ? BUTTON_PRESSED_BG_COLOR
                                         : __BUTTON_NORMAL_BG_COLOR;
  for (int i = base; i < base + 3; ++i) m_winColor[i] = WsGetColor(this, kSlotEntry[i]);
  m_fgOutlineColor = m_winColor[base + 2];
  for (int i = base; i < base + 3; ++i) m_winColor[i] = m_userColor[i];
  const COLOR bg = m_winColor[base], fg = m_winColor[base + 1];
  if (pWindowManager->IsTouchScreen()) {
    for (HTEXT h : {m_hText, m_hReservedText}) {
      if (h == -1 || h == 0) continue;
      WmTextSetFontFgColor(h, fg);
      WmTextSetFontBgColor(h, bg);
    }
  }
  WmSetBgColor(hGC, bg);
  WmSetFgColor(hGC, fg);
  return TRUE;
}

BOOL CWsPrimeButton::DrawBackground(HGC hGC) {
  switch (m_bgStyle) {
    case BUTTON_BGSTYLE_VEZU_DEFAULT:
      if (!pWindowManager->IsTouchScreen() && CWsStyleSet::GetLocal(GetHandle()) != nullptr)
        WmSetBgColor(hGC, GetBgColor());
      WmClearGC(hGC);
      break;
    case BUTTON_BGSTYLE_VEZU_DAM:
    case BUTTON_BGSTYLE_USER_COLOR:
      WmClearGC(hGC);
      break;
    case BUTTON_BGSTYLE_VEZU_THEME:
      SetGCTransparent(hGC);
      WmClearGC(hGC);
      break;
    case BUTTON_BGSTYLE_USER_TRANSPARENT:
      pWindowManager->SetWindowTransparentMode(GetHandle(), TRUE);
      pWindowManager->SetWindowBgOpacityLevel(GetHandle(), 0, FALSE);
      break;
    default:
      return TRUE;  // the bitmap styles are drawn by the subclasses
  }
  SysDebugPrintf(WS_CODE_INFO, "drawBackground : hWin(%d) \n", GetHandle());
  return TRUE;
}

BOOL CWsPrimeButton::DrawForeground(HGC hGC) {
  if (!m_bPressed)
    WmSetReplacementColor(hGC, CONV_565TO888((COLOR)GetReplacementColor()));
  else if (GetDestinationScreen() == SCREEN_1)
    WmSetReplacementColor(hGC, (COLOR32)NvGetInt(NV_SI_UCS_SUB_LCD_COLOR));
  return TRUE;
}

BOOL CWsPrimeButton::DrawTextButton(HGC hGC) {
  return pWindowManager->IsTouchScreen() ? DrawTextForTouch(hGC) : DrawTextForNonTouch(hGC);
}

BOOL CWsPrimeButton::DrawTextForTouch(HGC hGC) {
  if (m_hText == -1 || m_hText == 0) return TRUE;
  const HTEXT hText = m_hReservedText != -1 && m_hReservedText != 0 ? m_hReservedText : m_hText;
  const WmRect& c = GetClientRect();
  WmRect r = c;
  INT32 wrap = WM_WRAP_NONE;
  if (m_bMultiLineFlag) {
    r = {BUTTON_TEXT_MARGIN, 2, c.w - 2 * BUTTON_TEXT_MARGIN, c.h - 4};
    wrap = WM_WRAP_WORDWRAP;
  } else if (!m_bTextArea && c.w >= 7) {
    r = {BUTTON_TEXT_MARGIN, 0, c.w - 2 * BUTTON_TEXT_MARGIN, c.h};
  } else if (m_bTextArea) {
    r = m_rcText;
  }
  const HFNT windowFont = GetFont();
  WmTextSetRect(hText, &r);
  WmTextSetWrap(hText, wrap);
  WmTextSetFont(hText, windowFont);
  WmTextSetAlign(hText, TextAlignFlags(m_nAlignH, m_nAlignV));
  WmTextSetAction(hText, WM_ACTION_SLIDE_UP);
  WmTextHideRearSpace(hText, TRUE);
  WmTextMakeInfo(hText);

  const BOOL bPopup = GetWindowStyle() == BUTTON_STYLE_POPUP;
  const HFNT smallest = WsGetFont(this, bPopup ? WS_FONT_POPUP_SOFTKEY_03 : WS_FONT_BUTTON_3);
  INT32 lines = WmTextLineGetNbLines(hText);
  if (lines > 1 && m_bMultiLineFlag) {
    BOOL bWordStep = TRUE;
    if (lines > 2) {
      WmTextSetFont(hText, smallest);
      WmTextMakeInfo(hText);
      if (!bPopup) bWordStep = FALSE;
    }
    // A single long word gets the smallest font when that puts it on one
    // line; otherwise it keeps the window's font and wraps.
    if (bWordStep && GetTextWordCount(hText) == 1) {
      WmTextSetFont(hText, smallest);
      WmTextMakeInfo(hText);
      if (WmTextLineGetNbLines(hText) > 1) {
        WmTextSetFont(hText, windowFont);
        WmTextMakeInfo(hText);
      }
    }
    lines = WmTextLineGetNbLines(hText);
  }
  if (lines > 1) {
    INT32 start = 0, count = 0;
    WmTextLineGetRange(hText, lines - 1, &start, &count);
    if (count < 2) {
      r = {10, r.y, c.w - 20, r.h};
      WmTextSetRect(hText, &r);
      WmTextMakeInfo(hText);
    }
  }
  if (m_bOutlineText) {
    WmTextSetFontMode(hText, WM_FONT_MODE_OUTLINE);
    WmTextSetFontOutlineColor(hText, m_fgOutlineColor);
  } else {
    WmTextSetFontMode(hText, WM_FONT_MODE_NORMAL);
  }
  return WmTextDisplay(hGC, r.x, r.y, r.w, r.h, hText);
}

BOOL CWsPrimeButton::DrawTextForNonTouch(HGC hGC) {
  if (m_mszText[0] == 0) return TRUE;
  const BOOL bDown = m_nTextDirection == BUTTON_DIR_DOWN;
  if (bDown) WmSetTextRotate(hGC, 270);
  INT32 tw = 0, th = 0;
  WmGetGCTextExtent(hGC, m_mszText, &tw, &th);
  const WmRect& c = GetClientRect();
  INT32 x = 0, y = 0;
  switch (m_nAlignH) {
    case BUTTON_ALIGN_LEFT:
      x = c.x + BUTTON_TEXT_MARGIN;
      break;
    case BUTTON_ALIGN_CENTER:
      x = (c.w - tw) / 2 + c.x + 1;
      if (x < c.x) x = c.x + 2;
      break;
    case BUTTON_ALIGN_RIGHT:
      x = c.w - (tw + BUTTON_TEXT_MARGIN);
      if (x < 0) x = 0;
      break;
    default:
      NEVER_GET_HERE();
      break;
  }
  switch (m_nAlignV) {
    case BUTTON_ALIGN_TOP:
      y = bDown ? c.h - tw : 0;
      break;
    case BUTTON_ALIGN_MIDDLE:
      y = bDown ? c.h - (c.h - tw) / 2 + 1 : (c.h - th) / 2 + c.y + 1;
      break;
    case BUTTON_ALIGN_BOTTOM:
      y = bDown ? c.h : c.h - th;
      break;
    default:
      NEVER_GET_HERE();
      break;
  }
  // In the smallest button font a text too wide for the button is cut to
  // its first n - 2 characters and the mark, n being the first count that
  // no longer fits, or the length + 1 when only the margin does not fit.
  MCHAR shortened[BUTTON_TEXT_LENGTH + 1];
  const MCHAR* text = m_mszText;
  BOOL bShortened = FALSE;
  const HFNT font3 = WsGetFont(this, WS_FONT_BUTTON_3);
  if (GetFont() == font3 && tw + BUTTON_TEXT_MARGIN > c.w) {
    const int length = TextLength(m_mszText);
    int n = 1;
    for (; n <= length; ++n) {
      INT32 w = 0, h = 0;
      WmGetGCTextExtentN(hGC, m_mszText, n, &w, &h);  // the GC holds the window's font
      if (w > c.w) break;
    }
    if (n >= 3) {
      // n - 2 characters leave room for the mark only when it is no wider
      // than the two dropped ones; otherwise fewer are kept, so that the
      // mark itself is never cut off at the button's edge.
      int keep = n - 2;
      for (;;) {
        memcpy(shortened, m_mszText, sizeof(MCHAR) * keep);
        shortened[keep] = WM_TEXT_SHORT_MARK;
        shortened[keep + 1] = 0;
        INT32 w = 0, h = 0;
        WmGetGCTextExtentN(hGC, shortened, keep + 1, &w, &h);
        if (keep == 1 || x + w <= c.x + c.w) break;
        --keep;
      }
      text = shortened;
      bShortened = TRUE;
    }
  }
  if (m_bOutlineText)
    WmDrawOutlineText(hGC, x, y, text,
                      bShortened ? m_fgOutlineColor : m_userColor[BUTTON_NORMAL_FG_OUTLINE_COLOR]);
  else
    WmDrawText(hGC, x, y, text);
  if (bDown) WmSetTextRotate(hGC, 0);
  return TRUE;
}

BOOL CWsPrimeButton::DrawBorder(HGC hGC) {
  // A closed frame two pixels wide just inside the button's own context
  // (drawing outside the window would be clipped away).
  const INT32 w = GetWindowRect().w, h = GetWindowRect().h;
  const COLOR c = m_userButtonOutlineColor;
  WmDrawFilledRect(hGC, c, 0, 0, w, 2);
  WmDrawFilledRect(hGC, c, 0, h - 2, w, 2);
  WmDrawFilledRect(hGC, c, 0, 0, 2, h);
  WmDrawFilledRect(hGC, c, w - 2, 0, 2, h);
  return TRUE;
}

// ---- Window events -------------------------------------------------------------------------

BOOL CWsPrimeButton::OnReloadLayout() {
  m_bPressed = FALSE;
  m_bTouched = TRUE;
  return WsReloadLayout(this);
}

BOOL CWsPrimeButton::Resize(WmState*, const WmEvent&) { return Resize(); }

// ---- Touch ---------------------------------------------------------------------------------

BOOL CWsPrimeButton::TouchPressed(WmState*, const WmEvent&) {
  m_bPressed = TRUE;
  m_bTouched = TRUE;
  if (!pWindowManager->IsWindowValid(GetHandle())) {
    SysDebugPrintf(WS_CODE_INFO, "__WsButtonTouchReleasedProc : hWin is not valid\n");
  } else {
    if (GetWindowStyle() == BUTTON_STYLE_SOUND_VIB && !m_bMoved)
      __AppSndPlayEffectSound(APP_SND_EFFECT_TOUCH_START, nullptr, nullptr, TRUE);
    Redraw();
  }
  m_bTouched = FALSE;
  return TRUE;
}

BOOL CWsPrimeButton::TouchLongPressed(WmState* pState, const WmEvent& event) {
  return CWsPrimeButton::TouchPressed(pState, event);
}

BOOL CWsPrimeButton::TouchDoublePressed(WmState* pState, const WmEvent& event) {
  return CWsPrimeButton::TouchPressed(pState, event);
}

BOOL CWsPrimeButton::TouchReleased(WmState*, const WmEvent& event) {
  m_bPressed = FALSE;
  m_bTouched = TRUE;
  const HWIN hWin = GetHandle();
  Redraw();
  if (!pWindowManager->IsWindowValid(hWin)) return TRUE;
  const INT32 x = event.touch.rectX, y = event.touch.rectY;
  const INT32 w = GetWindowRect().w, h = GetWindowRect().h;
  if (pWindowManager->IsTouchScreen() && x >= 0 && x <= w && y >= 0 && y <= h &&
      IsWindowEnabledNow()) {
    pWindowManager->NotifyWindow(hWin, hWin, BUTTON_NOTIFY_SELECTED, 0, 0, nullptr);
    SysDebugPrintf(WS_CODE_INFO,
                   "CWsPrimeButton::TouchReleased - send notify succeed, rectX(%d), rectY(%d), "
                   "GetWindowRect().w(%d), GetWindowRect().h(%d)\n",
                   x, y, w, h);
  } else {
    SysDebugPrintf(WS_CODE_INFO,
                   "CWsPrimeButton::TouchReleased - send notify failed, rectX(%d), rectY(%d), "
                   "GetWindowRect().w(%d), GetWindowRect().h(%d)\n",
                   x, y, w, h);
  }
  return TRUE;
}

BOOL CWsPrimeButton::TouchMoved(WmState* pState, const WmEvent& event) {
  const INT32 x = event.touch.rectX, y = event.touch.rectY;
  const INT32 w = GetWindowRect().w, h = GetWindowRect().h;
  if (m_bPressed && x >= 1 && x <= w - 1 && y >= 1 && y <= h - 1) {
    m_bMoved = TRUE;
    TouchPressed(pState, event);
    m_bMoved = FALSE;
    return TRUE;
  }
  m_bPressed = FALSE;
  m_bTouched = TRUE;
  SysDebugPrintf(WS_CODE_INFO,
                 "CWsPrimeButton::TouchMoved. Button will be released (it's just about released "
                 "image)   pEvent.touch.rectX : %d, pEvent.touch.rectY : %d, GetWindowRect().w : "
                 "%d , GetWindowRect().h : %d \n",
                 x, y, w, h);
  Redraw();
  return TRUE;
}

BOOL CWsPrimeButton::TouchFocusIn(WmState*, const WmEvent&) {
  m_bPressed = TRUE;
  m_bTouched = TRUE;
  m_bFocused = FALSE;
  Redraw();
  m_bTouched = FALSE;
  m_bFocused = TRUE;
  return TRUE;
}

BOOL CWsPrimeButton::TouchFocusOut(WmState*, const WmEvent&) {
  m_bPressed = FALSE;
  m_bTouched = TRUE;
  m_bFocused = FALSE;
  Redraw();
  m_bTouched = FALSE;
  m_bFocused = TRUE;
  return TRUE;
}

// ---- Keys ----------------------------------------------------------------------------------

BOOL CWsPrimeButton::KeyPressed(WmState*, const WmEvent& event) {
  m_bPressed = TRUE;
  m_bTouched = FALSE;
  m_bKeyFocused = FALSE;
  const UINT16 key = event.key.keyCode;
  if (key == VK_HP_OK || key == VK_HP_ENTER) {
    Redraw();
    SysDebugPrintf(WS_CODE_INFO, "__WsButtonKeyPressedProc : Key is selected\n");
  }
  return TRUE;
}

BOOL CWsPrimeButton::KeyReleased(WmState*, const WmEvent& event) {
  m_bPressed = FALSE;
  m_bTouched = FALSE;
  m_bKeyFocused = FALSE;
  const UINT16 key = event.key.keyCode;
  if (key == VK_HP_OK || key == VK_HP_ENTER) {
    const HWIN hWin = GetHandle();
    Redraw();
    SysDebugPrintf(WS_CODE_INFO, "__WsButtonKeyReleasedProc : Key is released\n");
    if (pWindowManager->IsWindowValid(hWin))
      pWindowManager->NotifyWindow(hWin, hWin, BUTTON_NOTIFY_SELECTED, 0, 0, nullptr);
  }
  return TRUE;
}
