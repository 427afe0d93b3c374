// The page label (CWsPageLabel.h): creation, page items, the scroll layout
// and commands, the drawing of a scrolling text or of a page of items, the
// key-driven eased animation with its 10 ms timer, the drag and flick of a
// touch screen, the overscroll at both ends and the scroll bar's fades.
//
// Relies on the label and its drawer, the scroll bar and its fade effect,
// the eased steps, the overscroll effect, the NV manager, the graphics core
// and the application sound service.
#include "CWsPageLabel.h"

#include <cstdio>
#include <cstdlib>

#include "CWsLabelDrawer.h"
#include "CWsMain.h"
#include "CWsScrollControl.h"
#include "CWsScrollFactory.h"
#include "DevKeypad.h"
#include "DevTouch.h"
#include "NvItemIds.h"
#include "NvMgr.h"
#include "WmGrpInterfaceCIF.h"
#include "WsAccelInfo.h"
#include "WsTension.h"
#include "WsWidgetFactory.h"
#include "appsnd/AppSnd.h"

// The direction of the last flick or key move of any page label: 1 towards
// the end of the content, 0 towards its top.
INT32 gFlickDirection = 0;
UINT32 gLabelTouchReleaseTime = 0;

namespace {

VEZU::CWmWindowManager* const pWindowManager = VEZU::CWmWindowManager::GetInstance();

constexpr INT32 kLineGap = 10;  // pixels of one line scroll

BOOL HasPixels(const WmBitmap* p) { return WsLabelBitmapHasPixels(p); }

BOOL IsMoveKey(UINT16 key) {
  return key == VK_HP_UP || key == VK_HP_DOWN || key == VK_HP_SIDEUP || key == VK_HP_SIDEDOWN;
}

}  // namespace

BOOL CWsPageLabelScrollEventAdaptor::Notify(WmState* pState, const WmEvent& event) {
  return m_pLabel != nullptr ? m_pLabel->NotifyScroll(pState, event) : FALSE;
}

// ---- Creation ------------------------------------------------------------------------------

CWsPageLabel::CWsPageLabel(INT32 windowType, WmScreen screen, HWIN hWinParent, INT32 style,
                           const WmRect& rect)
    : CWsLabel(windowType, screen, hWinParent, style, rect),
      m_pLabelScrollAdaptor(nullptr),
      m_nScrollGap(kLineGap),
      m_hWinScroll(-1),
      m_bLabelLongKeyPressed(FALSE),
      m_nKeyCode(0),
      m_pPageItemLink(nullptr),
      m_nTotalHeight(0),
      m_nLineNum(0),
      m_nPrevShowLineNum(0),
      m_nShowLineNum(0),
      m_nCurrentShowLine(0),
      m_bDrawScroll(FALSE),
      m_nUserBitmapOpacityLevel(0),
      m_pbmBackground(nullptr),
      m_pbmSecondBackground(nullptr),
      m_pScrollBar(nullptr),
      m_bIsFlick(FALSE),
      m_bEndEffect(FALSE),
      m_bEffectRunning(FALSE),
      m_bIsFlickDown(FALSE),
      m_bIsTouchPress(FALSE),
      m_bTouchExcute(FALSE),
      m_nStartY(0),
      m_nPrevY(0),
      m_nCurrentY(0),
      m_nBlockH(0),
      m_nEffectH(0),
      m_nFlickH(0),
      m_nItemYPosHeightAll(0),
      m_nEffectFrame(0),
      m_nStartYPos(0),
      m_nEffectGap(0),
      m_pTouchFlickScrollTimer(nullptr),
      m_pLongPressTimer(nullptr),
      m_bEnableTensionEffect(FALSE),
      m_bScrollMove(FALSE),
      m_bScrollFadeOutEffect(FALSE),
      m_nFlickStartY(0),
      m_nTouchScrollFrameLevel{} {
  SetClassName("CWsPageLabel");
  if (GetErrorCode() != E_SUCCESS) return;
  SetWindowStyle(style);
  SetWindowRect(rect);
  if (!InitializePage(hWinParent) || !ResizePage()) SetErrorCode(E_FAILURE);
}

CWsPageLabel::~CWsPageLabel() {
  DeleteAllPageItem();
  delete m_pLongPressTimer;
  m_pLongPressTimer = nullptr;
  DeleteFlickTimer();
  if (pWindowManager->IsTouchScreen()) {
    if (CWsScrollControl* pBar = TouchScrollBar()) {
      pBar->FadeOutTimerRelease();
      pWindowManager->SetShowState(m_hWinScroll, WINDOW_STATE_HIDE);
    }
    if (m_hWinScroll != -1 && gTensionEffect.hWinScroll == m_hWinScroll)
      CWsLibSetTensionScrollBar(-1);
    // The overscroll's spring-back timer and picture go with the label.
    CWsLibTensionDeleteTimer();
    CWsLibTensionAllocatedMemoryFree();
  }
  if (m_hWinScroll != -1 && pWindowManager->IsWindowValid(m_hWinScroll) &&
      m_pLabelScrollAdaptor != nullptr) {
    VEZU::CWmWindow* pBar = CWmLibGetWindow(m_hWinScroll);
    if (pBar != nullptr) pBar->RemoveListener(m_pLabelScrollAdaptor, LISTENER_TYPE_WINDOW);
  }
  delete m_pLabelScrollAdaptor;
  m_pLabelScrollAdaptor = nullptr;
}

CWsPageLabel* CWsPageLabel::Create(HWIN hWinParent, int style, int x, int y, int w, int h,
                                   WsListenerVector* pListeners) {
  if ((style & (LABEL_STYLE_SCROLL | LABEL_STYLE_SCROLL_PAGE)) == 0) return nullptr;
  if (!WsVerifyParent(hWinParent)) return nullptr;
  CWsPageLabel* p = new CWsPageLabel(WINDOW_LABEL, CWmLibGetScreen(hWinParent), hWinParent, style,
                                     WmRect{x, y, w, h});
  return WsFinishCreate(p, pListeners);
}

CWsPageLabel* CWsPageLabel::CreateInForm(HWIN hWinParent, int style, INT32 did, INT32 form,
                                         INT32 item, WsListenerVector* pListeners) {
  return CWsWidgetFactory<CWsPageLabel, WINDOW_LABEL>::CreateInFormVerified(
      hWinParent, did, form, item,
      [&](const WmRect& r) { return Create(hWinParent, style, r.x, r.y, r.w, r.h, pListeners); });
}

BOOL CWsPageLabel::InitializePage(HWIN hWinParent) {
  SetBorderType(1);
  SetUseTransparentBgForGC(TRUE);
  VEZU::CWmWindow* pParent = CWmLibGetWindow(hWinParent);
  if (pParent != nullptr) {
    SetBmWindowBg(pParent->GetBmWindowBg());
    SetWinOfBmWindowBg(pParent->GetWinOfBmWindowBg());
  }
  SetFont(WsGetFont(this, WS_FONT_LABEL));
  const BOOL bTheme = NvGetInt(NV_SI_MY_THEME_STYLE) == 3;
  if (HasStyle(LABEL_STYLE_FOCUSED)) {
    VEZU::CWmWindow::SetBgColor(WsGetColor(this, WS_COLOR_LIST_FOCUS_INNER));
    SetFgColor(WsGetColor(this, WS_COLOR_LABEL_FG));
  } else if (HasStyle(LABEL_STYLE_NOFOCUSED)) {
    VEZU::CWmWindow::SetBgColor(bTheme ? (COLOR)NvGetInt(NV_SI_WINSET_COLOR_ENTRY_151)
                                       : WsGetColor(this, WS_COLOR_LIST_NOFOCUS_INNER));
    SetFgColor(bTheme ? (COLOR)NvGetInt(NV_SI_WINSET_COLOR_ENTRY_150)
                      : WsGetColor(this, WS_COLOR_LABEL_FG));
  } else if (pParent != nullptr) {
    if (pParent->GetBgColor() == WsGetColor(pParent, WS_COLOR_MAIN_DAM_BG)) {
      VEZU::CWmWindow::SetBgColor(WsGetColor(this, WS_COLOR_LABEL_BG));
      SetFgColor(WsGetColor(this, WS_COLOR_LABEL_FG));
    } else if (bTheme) {
      VEZU::CWmWindow::SetBgColor((COLOR)NvGetInt(NV_SI_WINSET_COLOR_ENTRY_151));
      SetFgColor((COLOR)NvGetInt(NV_SI_WINSET_COLOR_ENTRY_150));
    } else {
      VEZU::CWmWindow::SetBgColor(pParent->GetBgColor());
      SetFgColor(WsGetColor(this, WS_COLOR_LABEL_FG));
    }
  }
  SetEnable(TRUE);
  if (pWindowManager->IsTouchScreen()) {
    const INT32 thumb = WsGetShape(this, WS_SHAPE_SCROLL_THUMB_WIDTH_THIN);
    const WmRect& w = GetWindowRect();
    m_pScrollBar =
        CWsScrollFactory::Create(GetHandle(), SCROLL_STYLE_VERTICAL | SCROLL_STYLE_FADEOUT_SCROLL,
                                 w.w - GetLeftBorder() - GetRightBorder() - thumb, 0, thumb, w.h);
    if (m_pScrollBar != nullptr) m_hWinScroll = m_pScrollBar->GetHandle();
    CWsLibTensionInit();
    if (m_pScrollBar != nullptr) pWindowManager->SetShowState(m_hWinScroll, WINDOW_STATE_HIDE);
    for (int i = 0; i < LABEL_TOUCH_FRAME_LEVELS; ++i)
      m_nTouchScrollFrameLevel[i] = NvGetInt(NV_SI_TOUCH_LIST_SCROLL_FRAME1 + i);
    m_bIsFlickDown = TRUE;
    m_bEnableTensionEffect = TRUE;
    m_nEffectFrame = m_nTouchScrollFrameLevel[2];
  }
  return TRUE;
}

BOOL CWsPageLabel::ResizePage() {
  // The label's borders (of the global width: the page label's own shape
  // values do not size its frame), font and client rectangle; then the
  // timers go.
  ResizeWithBorder(
      CWsShapeConfig::GetGlobalShapeByWindow(WS_SHAPE_LABEL_BORDER_WIDTH, GetHandle()));
  delete m_pLongPressTimer;
  m_pLongPressTimer = nullptr;
  DeleteFlickTimer();
  if (pWindowManager->IsTouchScreen()) {
    if (CWsScrollControl* pBar = TouchScrollBar()) {
      pBar->FadeOutTimerRelease();
      pWindowManager->SetShowState(m_hWinScroll, WINDOW_STATE_HIDE);
    }
    if (m_hWinScroll != -1 && gTensionEffect.hWinScroll == m_hWinScroll)
      CWsLibSetTensionScrollBar(-1);
    ResetTension();
  }
  return TRUE;
}

BOOL CWsPageLabel::Resize(WmState*, const WmEvent&) { return ResizePage(); }

BOOL CWsPageLabel::OnReloadLayout() {
  WmRect r = {0, 0, 0, 0};
  if (RsrcFormWindowGetRect(GetHandle(), &r) == 1) SetWindowRect(r);
  AdjustAbsClientRect();
  return PageRestScroll(m_nTotalHeight);
}

// ---- Page items ----------------------------------------------------------------------------

BOOL CWsPageLabel::AddPageItem(WmBitmap* pBitmap, const MCHAR* text, WmRect rcBitmap,
                               WmPoint ptText, COLOR color, HFNT font) {
  WsLabelPageInfo* p = static_cast<WsLabelPageInfo*>(
      MemCallocTraceEx(0, 1, sizeof(WsLabelPageInfo), __FILE__, __LINE__));
  if (p == nullptr) {
    WsSetNoMemoryError();
    return FALSE;
  }
  p->pBitmap = pBitmap;
  p->color = color;
  p->font = font;
  p->ptText = ptText;
  p->rcBitmap = rcBitmap;
  if (text != nullptr)
    for (int i = 0; i < LABEL_PAGE_TEXT_MAX - 1 && text[i] != 0; ++i) p->mszText[i] = text[i];
  if (m_pPageItemLink == nullptr) {
    m_pPageItemLink = p;
  } else {
    WsLabelPageInfo* last = m_pPageItemLink;
    while (last->pNext != nullptr) last = last->pNext;
    last->pNext = p;
    p->pPrev = last;
  }
  return TRUE;
}

BOOL CWsPageLabel::DeleteAllPageItem() {
  WsLabelPageInfo* p = m_pPageItemLink;
  while (p != nullptr) {
    WsLabelPageInfo* next = p->pNext;
    MemFreeTraceMultiHeap(p, __FILE__, __LINE__);
    p = next;
  }
  m_pPageItemLink = nullptr;
  return TRUE;
}

// ---- Scroll layout -------------------------------------------------------------------------

INT32 CWsPageLabel::ScrollMax() const {
  return m_nLineNum > m_nShowLineNum ? m_nLineNum - m_nShowLineNum : 0;
}

BOOL CWsPageLabel::SetScrollGap(int totalHeight, int gap) {
  m_nScrollGap = gap;
  m_nTotalHeight = totalHeight;
  PageRestScroll(totalHeight);
  return TRUE;
}

BOOL CWsPageLabel::PageRestScroll(int totalHeight) {
  const WmRect& c = GetClientRect();
  if (c.h >= totalHeight) {
    m_nLineNum = m_nShowLineNum = m_nCurrentShowLine = 0;
    m_bDrawScroll = FALSE;
    return TRUE;
  }
  m_nLineNum = totalHeight;
  m_nPrevShowLineNum = m_nShowLineNum;
  m_nShowLineNum = c.h;
  m_bDrawScroll = TRUE;
  const INT32 w = WsGetShape(this, WS_SHAPE_SCROLL_THUMB_WIDTH_THIN);
  CWsScrollControl* pBar = m_hWinScroll != -1 && pWindowManager->IsWindowValid(m_hWinScroll)
                               ? static_cast<CWsScrollControl*>(CWmLibGetWindow(m_hWinScroll))
                               : nullptr;
  if (pBar == nullptr) {
    pBar = CWsScrollFactory::Create(GetHandle(), SCROLL_STYLE_VERTICAL, c.w - w, 0, w, c.h);
    if (pBar == nullptr) return FALSE;
    m_hWinScroll = pBar->GetHandle();
    if (m_pLabelScrollAdaptor == nullptr)
      m_pLabelScrollAdaptor = new CWsPageLabelScrollEventAdaptor(this);
    if (m_pLabelScrollAdaptor == nullptr || !pBar->AddWindowListener(m_pLabelScrollAdaptor)) {
      SysDebugPrintf(WS_CODE_ERR,
                     "CWsPageLabel::PageRestScroll :: Failed to add window listener to scroll.\n");
      return FALSE;
    }
  } else {
    pBar->SetWindowRect(WmRect{GetWindowRect().w - w, 0, w, GetWindowRect().h});
    pBar->AdjustAbsClientRect();
  }
  if (m_nCurrentShowLine > ScrollMax()) m_nCurrentShowLine = ScrollMax();
  if (m_nCurrentShowLine < 0) m_nCurrentShowLine = 0;
  pBar->SetRange(0, totalHeight - m_nShowLineNum, m_nShowLineNum, totalHeight);
  pBar->SetPos(m_nCurrentShowLine);
  return TRUE;
}

BOOL CWsPageLabel::IsDisplayedAtEndPosition(BOOL bRotated) const {
  return m_nLineNum - (bRotated ? m_nPrevShowLineNum : m_nShowLineNum) == m_nItemYPosHeightAll;
}

void CWsPageLabel::ReadjustStartYPos() {
  const INT32 oldContent = m_nLineNum;
  const BOOL bAtEnd = oldContent != 0 && IsDisplayedAtEndPosition(FALSE);
  const HTEXT hText = GetTextHandle();
  if (HasStyle(LABEL_STYLE_SCROLL) && hText != -1 && hText != 0) {
    const WmRect& c = GetClientRect();
    const WmRect box = {c.x + m_labelProperty.m_nBorderGapL, c.y + m_labelProperty.m_nBorderGapT,
                        c.w - m_labelProperty.m_nBorderGapL - m_labelProperty.m_nBorderGapR,
                        c.h - m_labelProperty.m_nBorderGapT - m_labelProperty.m_nBorderGapB};
    WsLabelSetTextRect(hText, box);
    WmTextMakeInfo(hText);
    const INT32 content = WmTextLineGetTotalHeight(hText);
    SetScrollGap(content, kLineGap);
    if (content != oldContent && oldContent != 0) {
      if (bAtEnd) {
        m_nStartYPos = box.h - content;
      } else {
        float f = (float)m_nStartYPos * ((float)content / (float)oldContent);
        if (content < oldContent) f -= 0.5f;
        m_nStartYPos = (INT32)f;
      }
    }
  }
  const INT32 max = ScrollMax();
  if (-m_nStartYPos > max) {
    m_nStartYPos = -max;
    m_nItemYPosHeightAll = max;
  }
  if (m_nStartYPos > 0) m_nStartYPos = 0;
}

// ---- Drawing -------------------------------------------------------------------------------

void CWsPageLabel::UpdateScrollBar() {
  if (m_hWinScroll == -1 || !pWindowManager->IsWindowValid(m_hWinScroll)) return;
  auto* pBar = static_cast<CWsScrollControl*>(CWmLibGetWindow(m_hWinScroll));
  if (pBar == nullptr) return;
  if (m_nShowLineNum >= m_nLineNum) {
    pBar->SetRange(0, 0, m_nShowLineNum, m_nLineNum);
    return;
  }
  pBar->SetRange(0, m_nLineNum - m_nShowLineNum, m_nShowLineNum, m_nLineNum);
  m_nItemYPosHeightAll = -m_nStartYPos;
  pBar->SetPos(m_nItemYPosHeightAll);
}

BOOL CWsPageLabel::DrawPage(HGC hGC) {
  const WmRect& c = GetClientRect();
  WmSetBgColor(hGC, GetBgColor());
  WmClearGC(hGC);
  if (HasStyle(LABEL_STYLE_TRANSPARENT)) {
    WmDrawTransparentFilledRect(hGC, RGB32toRGB565((UINT32)NvGetInt(NV_SI_THEME_SKIN_TITLE_COLOR)),
                                20, 0, 0, c.w, c.h);
  } else {
    if (HasPixels(m_pbmBackground)) WmDrawBitmap(hGC, c.x, c.y, m_pbmBackground);
    if (HasPixels(m_pbmSecondBackground)) WmDrawBitmap(hGC, c.x, c.y, m_pbmSecondBackground);
  }
  const INT32 o = -m_nStartYPos;
  m_nCurrentShowLine = o;
  for (const WsLabelPageInfo* p = m_pPageItemLink; p != nullptr; p = p->pNext) {
    if (HasPixels(p->pBitmap)) {
      const INT32 y = p->rcBitmap.y - o;
      if (y < c.h && y + p->pBitmap->rectH > 0) {
        if (p->rcBitmap.w == p->pBitmap->rectW && p->rcBitmap.h == p->pBitmap->rectH)
          WmDrawBitmap(hGC, p->rcBitmap.x, y, p->pBitmap);
        else
          WmDrawScaledBitmap(hGC, p->rcBitmap.x, y, p->rcBitmap.w, p->rcBitmap.h, p->pBitmap);
      }
    }
    if (p->mszText[0] != 0) {
      HFNT f = p->font;
      if (WmGetFontMaxHeight(f) <= 0) f = WmGetDefaultFont();
      const INT32 y = p->ptText.y - o;
      if (y < c.h && y + WmGetFontMaxHeight(f) > 0) {
        WmSetFont(hGC, f);
        WmSetFgColor(hGC, p->color);
        WmDrawText(hGC, p->ptText.x, y, p->mszText);
      }
    }
  }
  UpdateScrollBar();
  if (CWsLibGetTensionReady()) CWsLibTensionReadBackground(GetHandle(), c.x, c.y, c.w, c.h);
  return TRUE;
}

BOOL CWsPageLabel::Draw(WmState* pState, const WmEvent& event) {
  ReadjustStartYPos();
  if (HasStyle(LABEL_STYLE_SCROLL)) {
    CWsLabelDrawer* d = GetDrawer();
    if (d == nullptr) return FALSE;
    d->SetStartYPos(m_nStartYPos);
    if (!d->Draw()) return FALSE;
    WmRect box = {0, 0, 0, 0};
    d->GetTextPosition(&box);
    const HTEXT hText = GetTextHandle();
    const INT32 content = WmTextLineGetTotalHeight(hText);
    SetScrollGap(content, kLineGap);
    if (m_nShowLineNum != 0) m_nShowLineNum = box.h;
    UpdateScrollBar();
    return TRUE;
  }
  const HGC hGC = WmCreateWindowGC(GetHandle());
  if (hGC == -1) return FALSE;
  DrawPage(hGC);
  WmDeleteGC(hGC);
  return CallNextListener(pState, event) ? TRUE : FALSE;
}

void CWsPageLabel::RedrawAndShow() {
  const HWIN h = GetHandle();
  if (!pWindowManager->IsWindowValid(h)) return;
  pWindowManager->_DrawWindow(h, TRUE, __FILE__, __LINE__);
  if (pWindowManager->IsWindowValid(h)) pWindowManager->ShowWindow(h);
}

// ---- Scroll commands -----------------------------------------------------------------------

BOOL CWsPageLabel::Scroll(int cmd) {
  const INT32 before = m_nCurrentShowLine;
  BOOL result = FALSE;
  switch (cmd) {
    case LABEL_SCROLL_UP:
      SysDebugPrintf(WS_CODE_INFO, "pageScroll:SCROLL_UP - %d line:%d\n", m_nScrollGap, before);
      if (m_nCurrentShowLine < 1) return FALSE;
      m_nCurrentShowLine -= m_nScrollGap;
      if (m_nCurrentShowLine < 0) m_nCurrentShowLine = 0;
      result = TRUE;
      break;
    case LABEL_SCROLL_DOWN:
      SysDebugPrintf(WS_CODE_INFO, "pageScroll:SCROLL_DOWN - %d line:%d\n", m_nScrollGap, before);
      if (m_nCurrentShowLine >= ScrollMax()) return FALSE;
      m_nCurrentShowLine += m_nScrollGap;
      if (m_nCurrentShowLine > ScrollMax()) m_nCurrentShowLine = ScrollMax();
      result = TRUE;
      break;
    case LABEL_SCROLL_PAGEUP:
      SysDebugPrintf(WS_CODE_INFO, "pageScroll:SCROLL_PAGEUP - %d line:%d\n", m_nScrollGap, before);
      m_nCurrentShowLine -= GetWindowRect().h;
      if (m_nCurrentShowLine < 0) m_nCurrentShowLine = 0;
      result = TRUE;
      break;
    case LABEL_SCROLL_PAGEDOWN:
      SysDebugPrintf(WS_CODE_INFO, "pageScroll:SCROLL_PAGEDOWN - %d line:%d\n", m_nScrollGap,
                     before);
      m_nCurrentShowLine += GetWindowRect().h;
      if (m_nCurrentShowLine > ScrollMax()) m_nCurrentShowLine = ScrollMax();
      result = TRUE;
      break;
    default:
      return FALSE;
  }
  // The drawing takes its offset from the position the command reached.
  m_nStartYPos = -m_nCurrentShowLine;
  m_nItemYPosHeightAll = m_nCurrentShowLine;
  return result;
}

BOOL CWsPageLabel::NotifyScroll(WmState* pState, const WmEvent& event) {
  const UINT16 code = event.notify.nType;
  BOOL bDone = FALSE;
  if (code == SCROLL_NOTIFY_UP)
    bDone = Scroll(LABEL_SCROLL_UP);
  else if (code == SCROLL_NOTIFY_DOWN)
    bDone = Scroll(LABEL_SCROLL_DOWN);
  else if (code == SCROLL_NOTIFY_PAGEUP)
    bDone = Scroll(LABEL_SCROLL_PAGEUP);
  else if (code == SCROLL_NOTIFY_PAGEDOWN)
    bDone = Scroll(LABEL_SCROLL_PAGEDOWN);
  else if (code == SCROLL_NOTIFY_TOUCHMOVE) {
    const INT32 pos = (INT32)event.notify.param1;
    if (!(pos <= 0 && m_nLineNum <= 2 * pos)) {
      m_nCurrentShowLine = pos < 0 ? 0 : (pos > ScrollMax() ? ScrollMax() : pos);
      m_nStartYPos = -m_nCurrentShowLine;
      m_nItemYPosHeightAll = m_nCurrentShowLine;
      bDone = TRUE;
    }
  } else {
    return TRUE;
  }
  if (bDone) {
    Draw(pState, event);
    if (m_hWinScroll != -1 && pWindowManager->IsWindowValid(m_hWinScroll))
      pWindowManager->CallDrawWindowNoChangeZOrder(m_hWinScroll, TRUE, FALSE);
    if (pWindowManager->IsWindowValid(GetHandle())) pWindowManager->ShowWindow(GetHandle());
  }
  return TRUE;
}

// ---- Keys and the eased animation --------------------------------------------------------------

BOOL CWsPageLabel::KeyPressed(WmState*, const WmEvent& event) {
  const UINT16 key = event.key.keyCode;
  m_nKeyCode = key;
  if (CWsScrollControl* pBar = TouchScrollBar())
    if (ContentTaller()) pBar->FadeInEffect();
  if (key == VK_HP_UP || key == VK_HP_SIDEUP) OperateSideUp(event);
  if (key == VK_HP_DOWN || key == VK_HP_SIDEDOWN) OperateSideDown(event);
  return TRUE;
}

BOOL CWsPageLabel::KeyReleased(WmState*, const WmEvent& event) {
  delete m_pLongPressTimer;
  m_pLongPressTimer = nullptr;
  m_bLabelLongKeyPressed = FALSE;
  const UINT16 key = event.key.keyCode;
  BOOL moved = FALSE;
  if (key == VK_HP_WHEEL_CW) moved = Scroll(LABEL_SCROLL_DOWN);
  if (key == VK_HP_WHEEL_CCW) moved = Scroll(LABEL_SCROLL_UP);
  if (moved) {
    RedrawAndShow();
    if (m_hWinScroll != -1 && pWindowManager->IsWindowValid(m_hWinScroll))
      pWindowManager->CallDrawWindowNoChangeZOrder(m_hWinScroll, TRUE, FALSE);
  }
  if (IsMoveKey(key) && CWsLibGetTensionEffect()) ReleaseTension();
  return TRUE;
}

void CWsPageLabel::OperateSideDown(const WmEvent& event) {
  gFlickDirection = 1;
  m_bIsFlickDown = TRUE;
  if (CWsLibGetTensionEffect()) ResetTension();
  ShowScrollBarForMove();
  if (m_nItemYPosHeightAll >= ScrollMax()) {
    // At the end: the content is pulled up by a quarter of the label.
    if (!m_bEnableTensionEffect) return;
    CWsLibTensionCheckEffect(0, GetClientRect().h / 4, 0, 0);
    m_bScrollMove = TRUE;
    StartTension();
    return;
  }
  AnimateFlickEffect(event);
  m_nFlickH = 0;
  RedrawAndShow();
}

void CWsPageLabel::OperateSideUp(const WmEvent& event) {
  m_bIsFlickDown = FALSE;
  gFlickDirection = 0;
  if (CWsLibGetTensionEffect()) ResetTension();
  ShowScrollBarForMove();
  if (m_nItemYPosHeightAll == 0) {
    // At the top: the content is pulled down by a quarter of the label.
    if (!m_bEnableTensionEffect) return;
    CWsLibTensionCheckEffect(0, -(GetClientRect().h / 4), 0, 0);
    m_bScrollMove = TRUE;
    StartTension();
    return;
  }
  AnimateFlickEffect(event);
  m_nFlickH = 0;
  RedrawAndShow();
}

// ---- Scroll bar fades and the overscroll ---------------------------------------------------

CWsScrollControl* CWsPageLabel::TouchScrollBar() const {
  if (m_pScrollBar == nullptr || m_hWinScroll == -1 || !pWindowManager->IsWindowValid(m_hWinScroll))
    return nullptr;
  return m_pScrollBar;
}

void CWsPageLabel::ShowScrollBarForMove() {
  CWsScrollControl* pBar = TouchScrollBar();
  if (pBar == nullptr) return;
  pBar->FadeOutTimerRelease();
  if (ContentTaller() && m_bDrawScroll) {
    pWindowManager->SetShowState(m_hWinScroll, WINDOW_STATE_SHOW);
    pBar->SetFadeInEffect(TRUE);
    CWsLibSetTensionScrollBar(m_hWinScroll);
  } else {
    pWindowManager->SetShowState(m_hWinScroll, WINDOW_STATE_HIDE);
  }
}

void CWsPageLabel::StartScrollBarFadeOut() {
  CWsScrollControl* pBar = TouchScrollBar();
  if (pBar == nullptr || !ContentTaller()) return;
  pWindowManager->CallDrawWindowNoChangeZOrder(m_hWinScroll, TRUE, FALSE);
  if (pBar->GetWindowVisibility() == WINDOW_STATE_SHOW && !pBar->IsOnFadeOut())
    pBar->FadeOutEffect();
}

void CWsPageLabel::StartTension() {
  const HWIN h = GetHandle();
  if (!CWsLibGetTensionScreenCaptured()) {
    // The draw handler captures the label's picture while the effect is ready.
    CWsLibSetTensionReady(TRUE);
    if (pWindowManager->IsWindowValid(h)) pWindowManager->_DrawWindow(h, TRUE, __FILE__, __LINE__);
    CWsLibSetTensionReady(FALSE);
  }
  CWsScrollControl* pBar = TouchScrollBar();
  CWsLibSetTensionScrollBar(
      pBar != nullptr && pBar->GetWindowVisibility() == WINDOW_STATE_SHOW ? m_hWinScroll : -1);
  CWsLibTensionStartEffect(h);
}

void CWsPageLabel::ReleaseTension() {
  m_bScrollMove = m_bTouchExcute = FALSE;
  m_nFlickStartY = 0;
  CWsScrollControl* pBar = TouchScrollBar();
  CWsLibSetTensionScrollBar(
      pBar != nullptr && pBar->GetWindowVisibility() == WINDOW_STATE_SHOW ? m_hWinScroll : -1);
  if (pWindowManager->IsWindowValid(GetHandle())) pWindowManager->ShowWindow(GetHandle());
  CWsLibTensionReleaseEffect(GetHandle());
}

void CWsPageLabel::ResetTension() {
  CWsLibTensionDeleteTimer();
  CWsLibTensionAllocatedMemoryFree();
  CWsLibTensionInit();
}

int CWsPageLabel::CalculateFlickEffectFrames(int distance) const {
  const int h = GetClientRect().h;
  const int d = std::abs(distance);
  if (d < h / 16) return 12;
  if (d < h / 8) return 14;
  if (d < h / 4) return 16;
  if (d < h / 2) return 18;
  return 20;
}

void CWsPageLabel::AnimateFlickEffect(const WmEvent& event) {
  m_bIsFlick = TRUE;
  INT32 distance = 0;
  const UINT16 type = event.key.type;
  if ((type == EV_KEY_PRESSED || type == EV_KEY_RELEASED || type == EV_KEY_LONGPRESSED) &&
      IsMoveKey(event.key.keyCode))
    distance = (GetClientRect().h / 5) * 4;
  else if (event.touch.bFlick != 0)
    distance = std::abs(event.touch.startY - event.touch.rectY) * 3;
  else
    distance = std::abs(m_nStartY - event.touch.rectY);
  m_nEffectH = m_nFlickH = distance;
  m_nEffectFrame = CalculateFlickEffectFrames(distance);
  CWsLibInitAccelInfo(std::abs(distance), m_nEffectFrame, 1);
  CalculateStartYPosForFlickEffect();
  if (m_pTouchFlickScrollTimer != nullptr) m_pTouchFlickScrollTimer->CancelTimer();
  m_bEndEffect = FALSE;
  if (m_pTouchFlickScrollTimer == nullptr) {
    char name[40];
    std::snprintf(name, sizeof(name), "Label_FlickTimer_%d", (int)GetHandle());
    m_pTouchFlickScrollTimer = CWsTimerAdaptor::CreateTimer(name, this);
    if (m_pTouchFlickScrollTimer == nullptr) return;
  }
  if (!m_pTouchFlickScrollTimer->StartTimer(LABEL_FLICK_TIMER_MS)) {
    DeleteFlickTimer();
    m_bIsFlick = m_bEffectRunning = FALSE;
    RedrawAndShow();
  }
}

void CWsPageLabel::CalculateStartYPos(int gap) {
  if (gap <= 0) return;
  if (m_bIsFlickDown) {
    if (m_nItemYPosHeightAll + gap > ScrollMax()) gap = ScrollMax() - m_nItemYPosHeightAll;
    m_nStartYPos -= gap;
  } else {
    m_nStartYPos += gap;
    if (m_nStartYPos > 0) m_nStartYPos = 0;
  }
  m_nItemYPosHeightAll = -m_nStartYPos;
  m_nCurrentShowLine = m_nItemYPosHeightAll;
}

void CWsPageLabel::CalculateStartYPosForFlickEffect() {
  m_bEffectRunning = TRUE;
  if (m_bEndEffect) return;
  if (!CWsLibCalcEffectGap(m_nEffectH, m_nEffectFrame, &m_nEffectGap)) {
    m_bEndEffect = TRUE;
    return;
  }
  // The steps cover the whole distance and no more.
  INT32 gap = m_nEffectGap < m_nEffectH ? m_nEffectGap : m_nEffectH;
  CalculateStartYPos(gap);
  m_nEffectH -= gap;
  const BOOL atEnd = m_bIsFlickDown ? m_nItemYPosHeightAll >= ScrollMax() : m_nStartYPos >= 0;
  if (m_nEffectH < 1 || atEnd) m_bEndEffect = TRUE;
}

void CWsPageLabel::DeleteFlickTimer() {
  delete m_pTouchFlickScrollTimer;
  m_pTouchFlickScrollTimer = nullptr;
}

void CWsPageLabel::FlickTimerCallback() {
  if (m_pTouchFlickScrollTimer == nullptr) return;
  if (m_bEndEffect) {
    m_bEffectRunning = m_bIsFlick = FALSE;
    DeleteFlickTimer();
    if (CWsScrollControl* pBar = TouchScrollBar())
      if (ContentTaller() && !m_bScrollFadeOutEffect) pBar->FadeOutTimerRelease();
    RedrawAndShow();
    StartScrollBarFadeOut();
    return;
  }
  CalculateStartYPosForFlickEffect();
  RedrawAndShow();
  if (!pWindowManager->IsWindowValid(GetHandle())) return;
  if (ContentTaller() && TouchScrollBar() != nullptr)
    pWindowManager->CallDrawWindowNoChangeZOrder(m_hWinScroll, TRUE, FALSE);
  if (m_bEndEffect) {
    m_bEffectRunning = m_bIsFlick = FALSE;
    DeleteFlickTimer();
    StartScrollBarFadeOut();
    return;
  }
  if (m_pTouchFlickScrollTimer != nullptr &&
      !m_pTouchFlickScrollTimer->StartTimer(LABEL_FLICK_TIMER_MS))
    DeleteFlickTimer();
}

void CWsPageLabel::OnTimer(CWsTimerAdaptor* pAdaptor) {
  if (pAdaptor != nullptr && pAdaptor == m_pTouchFlickScrollTimer) FlickTimerCallback();
}

// ---- Other handlers ------------------------------------------------------------------------

BOOL CWsPageLabel::Show(WmState* pState, const WmEvent& event) {
  if (HasStyle(LABEL_STYLE_SCROLL)) return CWsLabel::Show(pState, event);
  if (CWsMain* pMain = CWsMain::GetMainWindow(pWindowManager->GetMainWindowHandle(GetHandle())))
    pMain->ShowMainSoftKeyForEdit();
  return TRUE;
}

BOOL CWsPageLabel::TouchIndicated(WmState*, const WmEvent&) {
  __AppSndPlayEffectSound(APP_SND_EFFECT_TOUCH_START, nullptr, nullptr, TRUE);
  if (CWsScrollControl* pBar = TouchScrollBar())
    if (ContentTaller()) pBar->FadeInEffect();
  m_bScrollFadeOutEffect = FALSE;
  return TRUE;
}

BOOL CWsPageLabel::TouchPressed(WmState*, const WmEvent& event) {
  const UINT32 now = SysGetTick();
  if (now - gLabelTouchReleaseTime < LABEL_PAGE_TOUCH_GUARD_MS ||
      event.touch.tSubType == LABEL_TOUCH_IGNORE_FLAG) {
    m_bTouchExcute = FALSE;
    return TRUE;
  }
  if (event.touch.bMoved != 0) return TRUE;
  m_nStartY = m_nPrevY = m_nCurrentY = m_nBlockH = 0;
  m_bIsTouchPress = TRUE;
  // A press during the spring-back holds the overscroll where it is.
  if (CWsLibGetTensionEffect()) {
    CWsLibTensionDeleteTimer();
    return TRUE;
  }
  CWsLibSetTensionScreenCaptured(FALSE);
  // A press stops a running animation where it is.
  if (m_bIsFlick) {
    DeleteFlickTimer();
    m_bIsFlick = m_bEffectRunning = FALSE;
  }
  ShowScrollBarForMove();
  RedrawAndShow();
  return TRUE;
}

BOOL CWsPageLabel::TouchMoved(WmState*, const WmEvent& event) {
  const WmTouchEvent& t = event.touch;
  // With the panel off (a move replayed after the pen is up) the scroll bar
  // of taller content fades in.
  if (!DevTouchIsOn())
    if (CWsScrollControl* pBar = TouchScrollBar())
      if (ContentTaller()) pBar->FadeInEffect();
  if (t.moveH == 0 || t.prevY == m_nPrevY || t.rectY == m_nCurrentY) return TRUE;
  DeleteFlickTimer();
  m_bIsFlick = m_bEndEffect = m_bEffectRunning = FALSE;
  if (m_nStartY == 0) m_nStartY = t.startY;
  m_nBlockH = m_nCurrentY != 0 ? std::abs(t.prevY - m_nCurrentY) : 0;
  m_nPrevY = t.prevY;
  m_nCurrentY = t.rectY;
  m_nFlickH = std::abs(t.moveH) > 10 ? m_nFlickH + t.moveH : 0;
  m_bIsTouchPress = FALSE;
  m_bTouchExcute = FALSE;
  m_bIsFlickDown = t.moveH < 0;
  if (CWsLibGetTensionEffect()) CWsLibTensionDeleteTimer();
  ShowScrollBarForMove();
  const INT32 pull = t.prevY - t.rectY;  // > 0: the content goes towards its end
  if (m_bEnableTensionEffect) {
    if (ScrollMax() == 0) {
      // Content that fits: every drag is an overscroll.
      CWsLibTensionCheckEffect(0, pull, 0, 0);
      m_bScrollMove = TRUE;
      StartTension();
      return TRUE;
    }
    const BOOL atTop = m_nItemYPosHeightAll <= 0 && pull < 0;
    const BOOL atEnd = m_nItemYPosHeightAll >= ScrollMax() && pull > 0;
    if (CWsLibGetTensionEffect() || atTop || atEnd) {
      CWsLibTensionCheckEffect(m_nItemYPosHeightAll, pull, 0, ScrollMax());
      m_nFlickStartY = t.rectY;
      m_bScrollMove = TRUE;
      if (CWsLibGetTensionEffect()) {
        StartTension();
        return TRUE;
      }
    }
  } else if (ScrollMax() == 0) {
    return TRUE;
  }
  // The content follows this step of the finger.
  CalculateStartYPos(std::abs(pull));
  RedrawAndShow();
  return TRUE;
}

BOOL CWsPageLabel::TouchReleased(WmState*, const WmEvent& event) {
  const WmTouchEvent& t = event.touch;
  gLabelTouchReleaseTime = SysGetTick();
  m_bIsTouchPress = FALSE;
  m_nCurrentY = m_nPrevY = m_nStartY = m_nBlockH = 0;
  m_bIsFlickDown = t.moveH < 0;
  gFlickDirection = m_bIsFlickDown ? 1 : 0;
  if (CWsLibGetTensionEffect()) {
    // The pull springs back; the release goes no further.
    ReleaseTension();
    return FALSE;
  }
  if (t.bFlick != 0 && t.moveH != 0) {
    const BOOL canMove =
        m_bIsFlickDown ? m_nItemYPosHeightAll < ScrollMax() : m_nItemYPosHeightAll > 0;
    if (canMove) {
      m_bIsTouchPress = FALSE;
      AnimateFlickEffect(event);
      m_nFlickH = 0;
      m_bScrollMove = m_bTouchExcute = FALSE;
      m_nFlickStartY = 0;
      RedrawAndShow();
      return TRUE;
    }
    m_bScrollMove = FALSE;
  }
  RedrawAndShow();
  StartScrollBarFadeOut();
  return TRUE;
}

BOOL CWsPageLabel::Notify(WmState*, const WmEvent&) { return TRUE; }
BOOL CWsPageLabel::Rotate(WmState*, const WmEvent&) { return TRUE; }
BOOL CWsPageLabel::Expose(WmState*, const WmEvent&) { return TRUE; }
BOOL CWsPageLabel::Hide(WmState*, const WmEvent&) { return TRUE; }
BOOL CWsPageLabel::FocusIn(WmState*, const WmEvent&) { return TRUE; }
BOOL CWsPageLabel::FocusOut(WmState*, const WmEvent&) { return TRUE; }
BOOL CWsPageLabel::KeyLongPressed(WmState*, const WmEvent&) { return TRUE; }

BOOL CWsPageLabel::SetBgBitmap(WmBitmap* p) {
  m_pbmBackground = p;
  SetBmWindowBg(p);
  return TRUE;
}

BOOL CWsPageLabel::SetSecondBgBitmap(WmBitmap* p) {
  m_pbmSecondBackground = p;
  return TRUE;
}

BOOL CWsPageLabel::SetBitmapOpacityLevel(int level) {
  m_nUserBitmapOpacityLevel = level;
  return TRUE;
}
