// The label (CWsLabel.h): creation and its style adjustments, the
// properties and their setters, the key-repeat and touch scrolling of a
// SCROLL label, its own scroll bar and the bar's notifications. Drawing
// and sliding are the drawer's (CWsLabelDrawer.cpp).
//
// Relies on the widget conventions, the window core, the graphics core's
// text objects, the scroll bar, the style sets, the NV manager and the
// application sound service.
#include "CWsLabel.h"

#include "AcPrintf.h"
#include "CWsLabelDrawer.h"
#include "CWsScrollControl.h"
#include "CWsScrollFactory.h"
#include "DevKeypad.h"
#include "NvItemIds.h"
#include "NvMgr.h"
#include "StyleSet/CWsStyleSet.h"
#include "WmGrpInterfaceCIF.h"
#include "WsWidgetFactory.h"
#include "appsnd/AppSnd.h"

namespace {

VEZU::CWmWindowManager* const pWindowManager = VEZU::CWmWindowManager::GetInstance();

// The scroll command each key runs on release (-1: none).
struct KeyScroll {
  INT32 key;
  INT32 cmd;
};
constexpr KeyScroll kKeyScroll[] = {
    {VK_HP_WHEEL_CW, LABEL_SCROLL_DOWN}, {VK_HP_DOWN, LABEL_SCROLL_DOWN},
    {VK_HP_WHEEL_CCW, LABEL_SCROLL_UP},  {VK_HP_UP, LABEL_SCROLL_UP},
    {VK_HP_SIDEUP, LABEL_SCROLL_PAGEUP}, {VK_HP_SIDEDOWN, LABEL_SCROLL_PAGEDOWN},
};

INT32 KeyScrollCommand(UINT16 key) {
  for (const KeyScroll& k : kKeyScroll)
    if (k.key == key) return k.cmd;
  return -1;
}

int Length(const MCHAR* s) {
  int n = 0;
  while (s[n] != 0) ++n;
  return n;
}

BOOL LiveText(HTEXT h) { return h != -1 && h != 0; }

// A style as the constructor keeps it.
INT32 AdjustStyle(INT32 style) {
  if (style & LABEL_STYLE_SETUP_WIZARD_ONELINE)
    style =
        (style & ~(LABEL_STYLE_ONELINE | LABEL_STYLE_ONELINE_ALIGN)) | LABEL_STYLE_ONELINE_ALIGN;
  if (style & LABEL_STYLE_SETUP_WIZARD_OVERLAY) style |= LABEL_STYLE_WITH_AREA | LABEL_STYLE_SLIDE;
  return style;
}

}  // namespace

// ---- Scroll bar listener -------------------------------------------------------------------

BOOL CWsLabelScrollEventAdaptor::Notify(WmState* pState, const WmEvent& event) {
  if (m_pLabel == nullptr) return TRUE;
  return m_pLabel->NotifyScroll(pState, event);
}

// ---- Creation ------------------------------------------------------------------------------

CWsLabel::CWsLabel(INT32 windowType, WmScreen screen, HWIN hWinParent, INT32 style,
                   const WmRect& rect)
    : VEZU::CWmWindow(windowType, screen, hWinParent, "UNKNOWN"),
      m_labelProperty{},
      m_nScrollGap(0),
      m_pLabelDrawer(nullptr),
      m_pLabelScrollAdaptor(nullptr),
      m_hWinScroll(-1),
      m_pLongPressTimer(nullptr),
      m_bLabelLongKeyPressed(FALSE) {
  VEZU::CWmWindowListener::SetType(LISTENER_TYPE_WINDOW);
  VEZU::CWmFocusListener::SetType(LISTENER_TYPE_FOCUS);
  VEZU::CWmKeyListener::SetType(LISTENER_TYPE_KEY);
  VEZU::CWmTouchListener::SetType(LISTENER_TYPE_TOUCH);
  m_labelProperty.m_hText = -1;
  m_labelProperty.m_hTitleText = -1;
  SetClassName("CWsLabel");
  if (GetErrorCode() != E_SUCCESS) return;
  SetWindowStyle(AdjustStyle(style));
  SetWindowRect(rect);
  InitializeProperty();
  CreateLabelDrawer();
  if (!Initialize(hWinParent) || !Resize()) SetErrorCode(E_FAILURE);
}

CWsLabel::~CWsLabel() {
  delete m_pLabelDrawer;
  m_pLabelDrawer = nullptr;
  DeleteLongPressTimer();
  delete m_pLabelScrollAdaptor;
  m_pLabelScrollAdaptor = nullptr;
  if (LiveText(m_labelProperty.m_hTitleText)) WmTextDestroy(m_labelProperty.m_hTitleText);
  if (LiveText(m_labelProperty.m_hText)) WmTextDestroy(m_labelProperty.m_hText);
  m_labelProperty.m_hTitleText = -1;
  m_labelProperty.m_hText = -1;
}

CWsLabel* CWsLabel::Create(HWIN hWinParent, int style, int x, int y, int w, int h,
                           WsListenerVector* pListeners) {
  if (!WsVerifyParent(hWinParent)) return nullptr;
  // The global title height: a parent's own shape values are not the label's.
  if ((style & LABEL_STYLE_TITLED_MASK) != 0 && (style & LABEL_STYLE_SETUP_WIZARD_ONELINE) == 0)
    h = CWsShapeConfig::GetGlobalShapeByWindow(WS_SHAPE_LABEL_TITLESTYLE_HIGHT, hWinParent);
  CWsLabel* p = new CWsLabel(WINDOW_LABEL, CWmLibGetScreen(hWinParent), hWinParent, style,
                             WmRect{x, y, w, h});
  return WsFinishCreate(p, pListeners);
}

CWsLabel* CWsLabel::CreateInForm(HWIN hWinParent, int style, INT32 did, INT32 form, INT32 item,
                                 WsListenerVector* pListeners) {
  return CWsWidgetFactory<CWsLabel, WINDOW_LABEL>::CreateInFormVerified(
      hWinParent, did, form, item,
      [&](const WmRect& r) { return Create(hWinParent, style, r.x, r.y, r.w, r.h, pListeners); });
}

BOOL CWsLabel::CreateLabelDrawer() {
  delete m_pLabelDrawer;
  // A TITLE_LEFT label without the one-line bits is drawn plain.
  if (HasStyle(LABEL_STYLE_ONELINE | LABEL_STYLE_ONELINE_ALIGN))
    m_pLabelDrawer = new CWsTitledLabelDrawer(this);
  else
    m_pLabelDrawer = new CWsLabelDrawer(this);
  if (m_pLabelDrawer == nullptr) WsSetNoMemoryError();
  return m_pLabelDrawer != nullptr;
}

BOOL CWsLabel::InitializeProperty() {
  WsLabelProperty& p = m_labelProperty;
  const HTEXT hText = p.m_hText, hTitle = p.m_hTitleText;
  p = WsLabelProperty{};
  p.m_hText = hText;
  p.m_hTitleText = hTitle;
  p.m_nBorderFlag = LABEL_BORDER_ALL;
  p.m_nBorderGapL = (UINT8)WsGetShape(this, WS_SHAPE_LABEL_LEFT_ALIGN_MARGIN);
  p.m_nBorderGapR = (UINT8)WsGetShape(this, WS_SHAPE_LABEL_RIGHT_ALIGN_MARGIN);
  p.m_outlineColor = 0xFFFF;
  p.m_nAlignV = LABEL_ALIGN_MIDDLE;
  p.m_nAlignH = LABEL_ALIGN_CENTER;
  p.m_nNofocusedBgOpacityLevel = 100;
  p.m_nUserBitmapOpacityLevel = 100;
  p.m_nFocusedInnerOpacityLevel = 100;
  p.m_nUnfocusedInnerOpacityLevel = 100;
  p.m_nFocusedBgOpacityLevel = 100;
  p.m_nSlideDirection = 1;
  p.m_nSlideMaxCount = 0;
  p.m_nSlideSpeed = LABEL_SLIDE_SPEED_VERY_LOW;
  p.m_slideStyle = LABEL_SLIDE_STYLE_SCROLL;
  p.m_slideStartPos = LABEL_SLIDE_START_LEFT;
  return TRUE;
}

BOOL CWsLabel::Initialize(HWIN hWinParent) {
  SetBorderType(1);
  // The label's own contexts leave the parent's pixels where it does not
  // paint (the window manager's default for later windows is left alone).
  SetUseTransparentBgForGC(TRUE);
  VEZU::CWmWindow* pParent = CWmLibGetWindow(hWinParent);
  if (pParent != nullptr) {
    SetBmWindowBg(pParent->GetBmWindowBg());
    SetWinOfBmWindowBg(pParent->GetWinOfBmWindowBg());
  }

  const BOOL bTitled = IsTitledStyle();
  if (bTitled) {
    SetFont(WsGetFont(this, WS_FONT_LABEL_TITLE_STYLE));
    SetBgColor(WsGetColor(this, WS_COLOR_LIST_FOCUS_INNER));
    SetFgColor(WsGetColor(this, WS_COLOR_WINSET_INNER_TEXT_FOCUSED));
  } else {
    SetFont(WsGetFont(this, WS_FONT_LABEL));
    SetFgColor(WsGetColor(this, WS_COLOR_LABEL_FG));
    if (HasStyle(LABEL_STYLE_FOCUSED)) {
      SetBgColor(WsGetColor(this, WS_COLOR_LIST_FOCUS_INNER));
    } else if (HasStyle(LABEL_STYLE_NOFOCUSED)) {
      if (NvGetInt(NV_SI_MY_THEME_STYLE) == 3) {
        SetBgColor((COLOR)NvGetInt(NV_SI_WINSET_COLOR_ENTRY_151));
        SetFgColor((COLOR)NvGetInt(NV_SI_WINSET_COLOR_ENTRY_150));
      } else {
        SetBgColor(WsGetColor(this, WS_COLOR_LIST_NOFOCUS_INNER));
      }
    } else if (pParent != nullptr) {
      const COLOR parentBg = pParent->GetBgColor();
      SetBgColor(parentBg == WsGetColor(pParent, WS_COLOR_MAIN_DAM_BG)
                     ? WsGetColor(this, WS_COLOR_LABEL_BG)
                     : parentBg);
    }
  }

  SetEnable(bTitled || HasStyle(LABEL_STYLE_SLIDE | LABEL_STYLE_SCROLL | LABEL_STYLE_SCROLL_PAGE));

  CWsStyleSet* pStyleSet = CWsStyleSet::GetLocal(GetHandle());
  if (pStyleSet != nullptr && pParent != nullptr) {
    SetBgColor(pParent->GetBgColor());
    SetBgOpacityLevel(pParent->GetBgOpacityLevel(FALSE), FALSE);
    SetFgColor(pParent->GetFgColor());
    SetFgOpacityLevel(pParent->GetFgOpacityLevel(FALSE), FALSE);
    if (CWsStyleSetItem* pFocus = pStyleSet->GetItem(WS_STYLE_LIST_TEXT_FOCUS)) {
      m_labelProperty.m_focusedBgColorOneLineStyle =
          RGB32toRGB555(pFocus->GetDerivativeColor(WS_COLOR_DERIVATION_BRIGHTNESS, 80));
      m_labelProperty.m_nFocusedInnerOpacityLevel = pFocus->GetOpacity();
    }
    if (CWsStyleSetItem* pText = pStyleSet->GetItem(WS_STYLE_LIST_TEXT)) {
      m_labelProperty.m_unfocusedBgColorOneLineStyle =
          RGB32toRGB555(pText->GetDerivativeColor(WS_COLOR_DERIVATION_BRIGHTNESS_REVERSE, 20));
      m_labelProperty.m_nUnfocusedInnerOpacityLevel = 90;
      m_labelProperty.m_nUserBitmapOpacityLevel = 100;
    }
  }

  if (!Resize()) return FALSE;

  const HFNT hLabelFont = WsGetFont(this, WS_FONT_LABEL);
  if (bTitled && !LiveText(m_labelProperty.m_hTitleText)) {
    m_labelProperty.m_hTitleText = WmTextCreate(nullptr, 0, WM_SRC_STATIC);
    if (m_labelProperty.m_hTitleText == -1) return FALSE;
    WmTextSetFont(m_labelProperty.m_hTitleText, hLabelFont);
    WmTextSetWrap(m_labelProperty.m_hTitleText, WM_WRAP_NONE);
  }
  if (!LiveText(m_labelProperty.m_hText)) {
    m_labelProperty.m_hText = WmTextCreate(nullptr, 0, WM_SRC_UNKNOW);
    if (m_labelProperty.m_hText == -1) return FALSE;
  }
  const HTEXT hText = m_labelProperty.m_hText;
  WmTextSetFont(hText, hLabelFont);
  if (GetDestinationScreen() == SCREEN_1 || CWmLibGetScreen(GetHandle()) == SCREEN_1)
    WmTextSetSlideStep(hText, 1);
  WmTextSetWrap(hText, bTitled ? WM_WRAP_NONE : WM_WRAP_WORDWRAP);
  m_hWinScroll = -1;
  return TRUE;
}

BOOL CWsLabel::Resize() { return ResizeWithBorder(WsGetShape(this, WS_SHAPE_LABEL_BORDER_WIDTH)); }

BOOL CWsLabel::ResizeWithBorder(INT32 border1) {
  const INT32 border = GetBorderType() == 1 ? border1 : 0;
  SetLeftBorder(border);
  SetRightBorder(border);
  SetTopBorder(border);
  SetBottomBorder(border);
  if (HasStyle(LABEL_STYLE_ONELINE | LABEL_STYLE_ONELINE_ALIGN))
    SetFont(WsGetFont(this, WS_FONT_LABEL_TITLE_STYLE));
  AdjustAbsClientRect();
  return TRUE;
}

BOOL CWsLabel::OnReloadLayout() {
  WmRect r = {0, 0, 0, 0};
  if (RsrcFormWindowGetRect(GetHandle(), &r) == 1) SetWindowRect(r);
  if (HasStyle(LABEL_STYLE_ONELINE | LABEL_STYLE_ONELINE_ALIGN)) {
    WmRect w = GetWindowRect();
    w.h = WsGetShape(this, WS_SHAPE_LABEL_TITLESTYLE_HIGHT);
    SetWindowRect(w);
  }
  AdjustAbsClientRect();
  if (HasStyle(LABEL_STYLE_SCROLL) && LiveText(m_labelProperty.m_hText))
    WmTextLineSetFirstDisplayY(m_labelProperty.m_hText, 0);
  return TRUE;
}

// ---- Window handlers -----------------------------------------------------------------------

BOOL CWsLabel::Draw(WmState* pState, const WmEvent& event) {
  if (m_pLabelDrawer == nullptr || !m_pLabelDrawer->Draw()) return FALSE;
  return CallNextListener(pState, event) ? TRUE : FALSE;
}

BOOL CWsLabel::Show(WmState* pState, const WmEvent& event) {
  if (m_pLabelDrawer != nullptr) m_pLabelDrawer->Show();
  return CallNextListener(pState, event) ? TRUE : FALSE;
}

BOOL CWsLabel::Resize(WmState*, const WmEvent&) { return Resize(); }

BOOL CWsLabel::FocusIn(WmState*, const WmEvent& event) {
  if (!event.focus.bFocus && m_pLabelDrawer != nullptr) m_pLabelDrawer->DeleteSlideTimer();
  return TRUE;
}

BOOL CWsLabel::FocusOut(WmState*, const WmEvent&) {
  if (m_pLabelDrawer != nullptr) m_pLabelDrawer->DeleteSlideTimer();
  return TRUE;
}

// ---- Look ----------------------------------------------------------------------------------

BOOL CWsLabel::IsFocusedLabel() const {
  return CWsLibGetFocusWindowByMain(GetHandle()) == GetHandle();
}

INT32 CWsLabel::GetDrawStyle(BOOL bFocused) const {
  if (HasStyle(LABEL_STYLE_FOCUSED)) return LABEL_LOOK_FOCUSED;
  if (HasStyle(LABEL_STYLE_NOFOCUSED | LABEL_STYLE_SCROLL | LABEL_STYLE_SCROLL_PAGE))
    return LABEL_LOOK_NOFOCUSED;
  if (!HasStyle(LABEL_STYLE_AUTOFOCUS)) return LABEL_LOOK_NONE;
  return bFocused ? LABEL_LOOK_FOCUSED : LABEL_LOOK_NOFOCUSED;
}

// ---- Text ----------------------------------------------------------------------------------

BOOL CWsLabel::SetText(const MCHAR* text) {
  const HTEXT h = m_labelProperty.m_hText;
  if (!LiveText(h)) return FALSE;
  if (text == nullptr || text[0] == 0) {
    WmTextInit(h, nullptr, 0, WM_SRC_STATIC);
    return FALSE;
  }
  WmTextSetFont(h, GetFont());
  WmTextSetFontFgColor(h, GetFgColor());
  return WmTextInit(h, text, Length(text), WM_SRC_UNKNOW);
}

BOOL CWsLabel::GetText(MCHAR* out) const {
  if (out == nullptr) return FALSE;
  out[0] = 0;
  const HTEXT h = m_labelProperty.m_hText;
  if (!LiveText(h)) return FALSE;
  const INT32 n = WmTextGetLength(h);
  if (n > 0) WmTextStrncpy(h, out, n);
  return TRUE;
}

BOOL CWsLabel::GetStrncpy(MCHAR* out, int n) const {
  if (out == nullptr || n < 0) return FALSE;
  out[0] = 0;
  if (!LiveText(m_labelProperty.m_hText)) return FALSE;
  WmTextStrncpy(m_labelProperty.m_hText, out, n);
  return TRUE;
}

INT32 CWsLabel::GetTextLength() const {
  return LiveText(m_labelProperty.m_hText) ? WmTextGetLength(m_labelProperty.m_hText) : 0;
}

BOOL CWsLabel::SetTitle(const MCHAR* title) {
  if (title == nullptr) return FALSE;
  const int n = Length(title);
  if (n > LABEL_TITLE_MAX - 1) return FALSE;
  for (int i = 0; i <= n; ++i) m_labelProperty.m_mszTitle[i] = title[i];
  if (LiveText(m_labelProperty.m_hTitleText))
    WmTextInit(m_labelProperty.m_hTitleText, m_labelProperty.m_mszTitle, n, WM_SRC_STATIC);
  return TRUE;
}

BOOL CWsLabel::GetTitle(MCHAR* out) const {
  if (out == nullptr) return FALSE;
  int i = 0;
  for (; m_labelProperty.m_mszTitle[i] != 0; ++i) out[i] = m_labelProperty.m_mszTitle[i];
  out[i] = 0;
  return TRUE;
}

BOOL CWsLabel::SetTitleTextHandle(HTEXT hText) {
  m_labelProperty.m_hTitleText = hText;
  return TRUE;
}

BOOL CWsLabel::SetOverlayText(WmRect rect, const MCHAR* text) {
  m_labelProperty.m_rcTextOverlay = rect;
  return SetText(text);
}

BOOL CWsLabel::GetOverlayText(WmRect* pRect, MCHAR* out) const {
  if (pRect != nullptr) *pRect = m_labelProperty.m_rcTextOverlay;
  return GetText(out);
}

INT32 CWsLabel::GetTextHeight(HFNT hFont, int wrap, const MCHAR* text, int width) {
  // A font id that is not an open font measures (and draws) in the default font.
  if (WmGetFontMaxHeight(hFont) <= 0) hFont = WmGetDefaultFont();
  const INT32 fontH = WmGetFontMaxHeight(hFont);
  if (text == nullptr || text[0] == 0) return fontH;
  const HTEXT h = WmTextCreate(text, -1, WM_SRC_DYNAMIC);
  if (h == -1) return fontH;
  const WmRect r = {0, 0, width, fontH};
  WmTextSetRect(h, &r);
  WmTextSetFont(h, hFont);
  WmTextSetWrap(h, wrap);
  WmTextMakeInfo(h);
  const INT32 total = WmTextLineGetTotalHeight(h);
  WmTextDestroy(h);
  return total;
}

// ---- Pictures ------------------------------------------------------------------------------

BOOL CWsLabel::SetBitmap(const WmPoint* pPoint, WmBitmap* pBitmap) {
  WmPoint pt = pPoint != nullptr ? *pPoint : WmPoint{0, 0};
  if (HasStyle(LABEL_STYLE_BITMAP_LEFT_ALIGN))
    pt.x = WsGetShape(this, WS_SHAPE_LABEL_LEFT_ALIGN_MARGIN);
  m_labelProperty.m_ptBitmap = pt;
  m_labelProperty.m_pbmBitmap = pBitmap;
  return TRUE;
}

BOOL CWsLabel::SetBgBitmap(WmBitmap* pBitmap) {
  m_labelProperty.m_pbmBackground = pBitmap;
  SetBmWindowBg(pBitmap);
  return TRUE;
}

BOOL CWsLabel::SetSecondBgBitmap(WmBitmap* pBitmap) {
  m_labelProperty.m_pbmSecondBackground = pBitmap;
  return TRUE;
}

BOOL CWsLabel::SetBitmapToTitleInnerRect(WmBitmap* pBitmap) {
  if (pBitmap != nullptr &&
      pBitmap->rectH >= WsGetShape(this, WS_SHAPE_LABEL_TITLESTYLE_INNERBOX_HIGHT))
    return FALSE;
  m_labelProperty.m_pbmInnerRect = pBitmap;
  return TRUE;
}

BOOL CWsLabel::SetBitmapOpacityLevel(int level) {
  m_labelProperty.m_nUserBitmapOpacityLevel = level;
  return TRUE;
}

// ---- Layout --------------------------------------------------------------------------------

BOOL CWsLabel::ApplyWrap() {
  const HTEXT h = m_labelProperty.m_hText;
  if (!LiveText(h)) return FALSE;
  INT32 wrap = WM_WRAP_NONE;
  if (m_labelProperty.m_bAutoWrap)
    wrap = m_labelProperty.m_bWordWrap ? WM_WRAP_WORDWRAP : WM_WRAP_WRAP;
  return WmTextSetWrap(h, wrap);
}

BOOL CWsLabel::SetAutoWrap(BOOL b) {
  m_labelProperty.m_bAutoWrap = b;
  m_labelProperty.m_bWordWrap = b;
  ApplyWrap();
  return TRUE;
}

BOOL CWsLabel::SetWordWrap(BOOL b) {
  m_labelProperty.m_bWordWrap = b;
  ApplyWrap();
  return TRUE;
}

BOOL CWsLabel::SetAlign(int h, int v) {
  if (h < LABEL_ALIGN_LEFT || h > LABEL_ALIGN_RIGHT || v < LABEL_ALIGN_TOP ||
      v > LABEL_ALIGN_BOTTOM)
    return FALSE;
  m_labelProperty.m_nAlignH = h;
  m_labelProperty.m_nAlignV = v;
  const INT32 fh = h == LABEL_ALIGN_LEFT     ? WM_ALIGN_LEFT
                   : h == LABEL_ALIGN_CENTER ? WM_ALIGN_CENTER
                                             : WM_ALIGN_RIGHT;
  const INT32 fv = v == LABEL_ALIGN_MIDDLE   ? WM_ALIGN_MIDDLE
                   : v == LABEL_ALIGN_BOTTOM ? WM_ALIGN_BOTTOM
                                             : WM_ALIGN_TOP;
  if (LiveText(m_labelProperty.m_hText)) WmTextSetAlign(m_labelProperty.m_hText, fh | fv);
  return TRUE;
}

BOOL CWsLabel::GetAlign(int* pH, int* pV) const {
  if (pH != nullptr) *pH = m_labelProperty.m_nAlignH;
  if (pV != nullptr) *pV = m_labelProperty.m_nAlignV;
  return TRUE;
}

BOOL CWsLabel::SetBorderFlag(UINT8 flag) {
  m_labelProperty.m_nBorderFlag = flag;
  return TRUE;
}

BOOL CWsLabel::SetBorderGap(UINT8 gap) { return SetBorderGapEx(gap, gap, gap, gap); }

BOOL CWsLabel::SetBorderGapEx(UINT8 l, UINT8 t, UINT8 r, UINT8 b) {
  m_labelProperty.m_nBorderGapL = l;
  m_labelProperty.m_nBorderGapT = t;
  m_labelProperty.m_nBorderGapR = r;
  m_labelProperty.m_nBorderGapB = b;
  return TRUE;
}

BOOL CWsLabel::GetBorderGap(UINT8* pL, UINT8* pT, UINT8* pR, UINT8* pB) const {
  if (pL != nullptr) *pL = m_labelProperty.m_nBorderGapL;
  if (pT != nullptr) *pT = m_labelProperty.m_nBorderGapT;
  if (pR != nullptr) *pR = m_labelProperty.m_nBorderGapR;
  if (pB != nullptr) *pB = m_labelProperty.m_nBorderGapB;
  return TRUE;
}

BOOL CWsLabel::GetTextPosition(WmRect* pRect) const {
  if (m_pLabelDrawer == nullptr || pRect == nullptr) return FALSE;
  return m_pLabelDrawer->GetTextPosition(pRect);
}

// ---- Sliding -------------------------------------------------------------------------------

BOOL CWsLabel::SetSlide(BOOL b) {
  if (!HasStyle(LABEL_STYLE_SLIDE)) return FALSE;
  m_labelProperty.m_bNoFocusSlide = b;
  return TRUE;
}

BOOL CWsLabel::GetSlide() const {
  return HasStyle(LABEL_STYLE_SLIDE) ? m_labelProperty.m_bNoFocusSlide : FALSE;
}

BOOL CWsLabel::SetSlideSpeed(int ms) {
  m_labelProperty.m_nSlideSpeed = ms;
  return TRUE;
}

BOOL CWsLabel::SetSlideCount(int count) {
  m_labelProperty.m_nSlideMaxCount = count;
  return TRUE;
}

BOOL CWsLabel::SetShortTextSlide(BOOL b) {
  m_labelProperty.m_bShortTextSlide = b;
  return TRUE;
}

BOOL CWsLabel::SetKeepSlidePosition(BOOL b) {
  m_labelProperty.m_bKeepSlidePos = b;
  return TRUE;
}

BOOL CWsLabel::SetSlideDirection(int direction) {
  m_labelProperty.m_nSlideDirection = direction;
  return TRUE;
}

BOOL CWsLabel::SetSlideClippingText(BOOL b) {
  m_labelProperty.m_bClippingSlide = b;
  return TRUE;
}

BOOL CWsLabel::SetSlideStyle(int style) {
  if (style < LABEL_SLIDE_STYLE_SCROLL || style > LABEL_SLIDE_STYLE_MAIN_TITLE) return FALSE;
  m_labelProperty.m_slideStyle = (WsLabelSlideStyle)style;
  return TRUE;
}

BOOL CWsLabel::SetSlideStartPosition(int pos) {
  m_labelProperty.m_slideStartPos = (WsLabelSlideStartPos)pos;
  if (LiveText(m_labelProperty.m_hText))
    WmTextSetSlidingStartPosition(m_labelProperty.m_hText,
                                  pos == LABEL_SLIDE_START_RIGHT ? GetClientRect().w : 0);
  return TRUE;
}

// ---- Colours -------------------------------------------------------------------------------

BOOL CWsLabel::SetOutlineFont(BOOL b) {
  m_labelProperty.m_bOutlineFont = b;
  if (LiveText(m_labelProperty.m_hText))
    WmTextSetFontMode(m_labelProperty.m_hText, b ? WM_FONT_MODE_OUTLINE : WM_FONT_MODE_NORMAL);
  return TRUE;
}

BOOL CWsLabel::SetOutlineFontColor(COLOR color) {
  m_labelProperty.m_outlineColor = color;
  if (LiveText(m_labelProperty.m_hText)) WmTextSetFontOutlineColor(m_labelProperty.m_hText, color);
  return TRUE;
}

BOOL CWsLabel::SetColorFocusedStyle(COLOR bg, int bgOpacity, COLOR fg) {
  m_labelProperty.m_focusedBgColor = bg;
  m_labelProperty.m_nFocusedBgOpacityLevel = bgOpacity;
  m_labelProperty.m_focusedFgColor = fg;
  m_labelProperty.m_bSetColor = TRUE;
  return TRUE;
}

BOOL CWsLabel::SetColorNoFocusedStyle(COLOR bg, int bgOpacity, COLOR fg) {
  m_labelProperty.m_nofocusedBgColor = bg;
  m_labelProperty.m_nNofocusedBgOpacityLevel = bgOpacity;
  m_labelProperty.m_nofocusedFgColor = fg;
  m_labelProperty.m_bSetColor = TRUE;
  return TRUE;
}

BOOL CWsLabel::SetBgColorStyle(COLOR focused, COLOR unfocused) {
  if (!HasStyle(LABEL_STYLE_ONELINE | LABEL_STYLE_ONELINE_ALIGN)) return FALSE;
  m_labelProperty.m_focusedBgColorOneLineStyle = focused;
  m_labelProperty.m_unfocusedBgColorOneLineStyle = unfocused;
  return TRUE;
}

BOOL CWsLabel::SetBgColorStyleChangeable(COLOR focused, COLOR unfocused, int focusedOpacity,
                                         int unfocusedOpacity) {
  if (!SetBgColorStyle(focused, unfocused)) return FALSE;
  m_labelProperty.m_nFocusedInnerOpacityLevel = focusedOpacity;
  m_labelProperty.m_nUnfocusedInnerOpacityLevel = unfocusedOpacity;
  return TRUE;
}

BOOL CWsLabel::SetBgTransparent(BOOL b) {
  m_labelProperty.m_bBgTransparent = b;
  return TRUE;
}

BOOL CWsLabel::SetTouchSound(BOOL b) {
  m_labelProperty.m_bTouchSound = b;
  return TRUE;
}

// ---- Scrolling -----------------------------------------------------------------------------

BOOL CWsLabel::Scroll(int cmd) {
  const HTEXT h = m_labelProperty.m_hText;
  switch (cmd) {
    case LABEL_SCROLL_UP:
      SysDebugPrintf(WS_CODE_INFO, "basicScroll:SCROLL_UP\n");
      // A label that never set its line gap moves by one text line.
      return m_nScrollGap > 0 ? WmTextScrollByPixel(h, WM_SCROLL_UP, m_nScrollGap)
                              : WmTextScrollByLine(h, WM_SCROLL_UP);
    case LABEL_SCROLL_DOWN:
      SysDebugPrintf(WS_CODE_INFO, "basicScroll:SCROLL_DOWN\n");
      return m_nScrollGap > 0 ? WmTextScrollByPixel(h, WM_SCROLL_DOWN, m_nScrollGap)
                              : WmTextScrollByLine(h, WM_SCROLL_DOWN);
    case LABEL_SCROLL_PAGEUP:
      SysDebugPrintf(WS_CODE_INFO, "basicScroll:SCROLL_PAGEUP\n");
      return WmTextScrollByPixel(h, WM_SCROLL_UP, GetClientRect().h);
    case LABEL_SCROLL_PAGEDOWN:
      SysDebugPrintf(WS_CODE_INFO, "basicScroll:SCROLL_PAGEDOWN\n");
      return WmTextScrollByPixel(h, WM_SCROLL_DOWN, GetClientRect().h);
    default:
      return TRUE;
  }
}

BOOL CWsLabel::SetFirstDisplayRow(INT32 row) {
  const HTEXT h = m_labelProperty.m_hText;
  if (!LiveText(h)) return FALSE;
  const INT32 lineH = WmTextLineGetHeight(h);
  if (lineH > 0) WmTextLineSetCurLine(h, row / lineH);
  return WmTextLineSetFirstDisplayY(h, row);
}

void CWsLabel::RedrawAfterScroll() {
  const HWIN hWin = GetHandle();
  if (m_pLabelDrawer != nullptr) m_pLabelDrawer->Draw();
  if (m_hWinScroll != -1 && pWindowManager->IsWindowValid(m_hWinScroll)) {
    CWsScrollControl* pBar = static_cast<CWsScrollControl*>(CWmLibGetWindow(m_hWinScroll));
    if (pBar != nullptr && LiveText(m_labelProperty.m_hText))
      pBar->SetPos(WmTextGetScrollY(m_labelProperty.m_hText));
    pWindowManager->CallDrawWindowNoChangeZOrder(m_hWinScroll, TRUE, FALSE);
  }
  if (pWindowManager->IsWindowValid(hWin)) pWindowManager->ShowWindow(hWin);
}

BOOL CWsLabel::DefaultScrollBar(BOOL bUpdate) {
  if (bUpdate != TRUE || m_pLabelDrawer == nullptr) return FALSE;
  const HTEXT h = m_labelProperty.m_hText;
  if (!LiveText(h)) return FALSE;
  WmRect box = {0, 0, 0, 0};
  m_pLabelDrawer->GetTextPosition(&box);
  const WmRect& win = GetWindowRect();

  if (m_hWinScroll == -1) {
    WmTextSetRect(h, &box);
    WmTextMakeInfo(h);
    const INT32 total = WmTextLineGetTotalHeight(h);
    if (total > box.h) {
      const INT32 style = pWindowManager->IsTouchScreen()
                              ? SCROLL_STYLE_VERTICAL | SCROLL_STYLE_FADEOUT_SCROLL
                              : SCROLL_STYLE_VERTICAL;
      m_labelProperty.m_bDrawScroll = TRUE;
      if (win.h < 1) NEVER_GET_HERE();
      const INT32 w = WsGetShape(this, WS_SHAPE_SCROLL_THUMB_WIDTH_THIN);
      CWsScrollControl* pBar = CWsScrollFactory::Create(GetHandle(), style, win.w - w, 0, w, win.h);
      if (pBar == nullptr) return FALSE;
      m_hWinScroll = pBar->GetHandle();
      if (m_pLabelScrollAdaptor == nullptr)
        m_pLabelScrollAdaptor = new CWsLabelScrollEventAdaptor(this);
      if (m_pLabelScrollAdaptor == nullptr || !pBar->AddWindowListener(m_pLabelScrollAdaptor)) {
        SysDebugPrintf(WS_CODE_ERR,
                       "CWsLabel::DefaultScrollBar :: Failed to add window listener to scroll.\n");
        return FALSE;
      }
      box.w -= w;
      WmTextSetRect(h, &box);
      WmTextMakeInfo(h);
      const INT32 t = WmTextLineGetTotalHeight(h);
      pBar->SetRange(0, t - box.h, box.h, t);
      pBar->SetPos(WmTextGetScrollY(h));
    }
  } else {
    // The box of the last layout is narrowed by the global thumb width; the
    // bar keeps its own width at the right edge.
    const INT32 w =
        CWsShapeConfig::GetGlobalShapeByWindow(WS_SHAPE_SCROLL_THUMB_WIDTH_THIN, GetHandle());
    WmRect narrow = box;
    narrow.w = box.w - w;
    WmTextSetRect(h, &narrow);
    WmTextMakeInfo(h);
    const INT32 total = WmTextLineGetTotalHeight(h);
    CWsScrollControl* pBar = static_cast<CWsScrollControl*>(CWmLibGetWindow(m_hWinScroll));
    if (total > narrow.h && pBar != nullptr) {
      const INT32 barW = pBar->GetWindowRect().w;
      const WmRect r = {win.w - barW, 0, barW, win.h};
      pBar->SetWindowRect(r);
      pBar->AdjustAbsClientRect();
      pBar->SetRange(0, total - narrow.h, narrow.h, total);
      pBar->SetPos(WmTextGetScrollY(h));
    } else {
      m_labelProperty.m_bDrawScroll = FALSE;
      WmTextSetRect(h, &box);
      WmTextLineSetFirstDisplayY(h, 0);
      WmTextLineSetCurLine(h, 0);
      WmManagerDestroyWindow(pWindowManager, m_hWinScroll, TRUE, FALSE);
      m_hWinScroll = -1;
    }
  }
  return m_hWinScroll != -1 && pWindowManager->IsWindowValid(m_hWinScroll);
}

BOOL CWsLabel::NotifyScroll(WmState* pState, const WmEvent& event) {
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
  else if (code == SCROLL_NOTIFY_TOUCHMOVE)
    bDone = SetFirstDisplayRow((INT32)event.notify.param1);
  else
    return TRUE;
  if (bDone) {
    Draw(pState, event);
    if (m_hWinScroll != -1 && pWindowManager->IsWindowValid(m_hWinScroll)) {
      // The bar shows where the text now stands (a page step lands on the
      // text's own limits, not on the bar's guess).
      CWsScrollControl* pBar = static_cast<CWsScrollControl*>(CWmLibGetWindow(m_hWinScroll));
      if (pBar != nullptr) pBar->SetPos(WmTextGetScrollY(m_labelProperty.m_hText));
      pWindowManager->CallDrawWindowNoChangeZOrder(m_hWinScroll, TRUE, FALSE);
    }
    if (pWindowManager->IsWindowValid(GetHandle())) pWindowManager->ShowWindow(GetHandle());
  }
  return TRUE;
}

// ---- Keys ----------------------------------------------------------------------------------

void CWsLabel::DeleteLongPressTimer() {
  delete m_pLongPressTimer;
  m_pLongPressTimer = nullptr;
}

BOOL CWsLabel::KeyReleased(WmState*, const WmEvent& event) {
  DeleteLongPressTimer();
  m_bLabelLongKeyPressed = FALSE;
  const INT32 cmd = KeyScrollCommand(event.key.keyCode);
  if (cmd >= 0 && Scroll(cmd)) RedrawAfterScroll();
  return TRUE;
}

BOOL CWsLabel::KeyLongPressed(WmState*, const WmEvent& event) {
  const UINT16 key = event.key.keyCode;
  if (!m_labelProperty.m_bDrawScroll || (key != VK_HP_UP && key != VK_HP_DOWN)) return TRUE;
  if (m_pLongPressTimer == nullptr) {
    char name[40];
    AcSprintfS(name, sizeof(name), "LabelLongPressTimer_%d", (int)GetHandle());
    m_pLongPressTimer = CWsTimerAdaptor::CreateTimer(name, this);
    if (m_pLongPressTimer == nullptr) return FALSE;
  }
  m_labelProperty.m_nKeyCode = key;
  if (!m_pLongPressTimer->StartTimer(LABEL_LONGPRESS_FIRST_MS)) {
    DeleteLongPressTimer();
    return FALSE;
  }
  m_bLabelLongKeyPressed = TRUE;
  return TRUE;
}

void CWsLabel::OnTimer(CWsTimerAdaptor* pAdaptor) {
  if (pAdaptor == nullptr || pAdaptor != m_pLongPressTimer) return;
  if (!IsFocusedLabel()) {
    DeleteLongPressTimer();
    m_bLabelLongKeyPressed = FALSE;
    return;
  }
  const INT32 key = m_labelProperty.m_nKeyCode;
  const INT32 cmd = key == VK_HP_DOWN ? LABEL_SCROLL_DOWN : key == VK_HP_UP ? LABEL_SCROLL_UP : -1;
  const HWIN hWin = GetHandle();
  if (cmd >= 0 && Scroll(cmd)) {
    pWindowManager->_DrawWindow(hWin, TRUE, __FILE__, __LINE__);
    if (pWindowManager->IsWindowValid(hWin)) pWindowManager->ShowWindow(hWin);
  }
  if (!pWindowManager->IsWindowValid(hWin) || m_pLongPressTimer == nullptr) return;
  if (!m_pLongPressTimer->StartTimer(LABEL_LONGPRESS_TIME)) {
    DeleteLongPressTimer();
    m_bLabelLongKeyPressed = FALSE;
  }
}

// ---- Touch ---------------------------------------------------------------------------------

BOOL CWsLabel::TouchIndicated(WmState*, const WmEvent&) {
  if (GetEnable() || m_labelProperty.m_bTouchSound)
    __AppSndPlayEffectSound(APP_SND_EFFECT_TOUCH_START, nullptr, nullptr, TRUE);
  return TRUE;
}

BOOL CWsLabel::TouchMoved(WmState*, const WmEvent& event) {
  if (!HasStyle(LABEL_STYLE_SCROLL) || event.touch.moveH == 0) return TRUE;
  const HTEXT h = m_labelProperty.m_hText;
  if (!LiveText(h)) return TRUE;
  WmRect box = {0, 0, 0, 0};
  WmTextGetRect(h, &box);
  const INT32 total = WmTextLineGetTotalHeight(h);
  if (total <= box.h) return TRUE;
  // The step of this move (from the previous point): adding the whole
  // distance from the press at every move would run away from the finger.
  const INT32 d = event.touch.rectY - event.touch.prevY;
  INT32 row = WmTextGetScrollY(h) + d;
  if (d > 0 && row > total - box.h) row = total - box.h;
  if (row < 1) row = 0;
  SetFirstDisplayRow(row);
  RedrawAfterScroll();
  return TRUE;
}
