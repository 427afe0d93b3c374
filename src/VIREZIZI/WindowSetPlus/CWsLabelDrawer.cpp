// The plain label drawer (CWsLabelDrawer.h): colours and font of the
// look, background, frame, bitmap, text layout and display, and the slide
// timer with its steps. The titled drawer is in CWsTitledLabelDrawer.cpp.
//
// Relies on the label, the graphics core's contexts, drawing and text
// objects, frames, style sets, the main window, the wheel list (its
// selected page), the overscroll effect, the NV manager and the LCD status.
#include "CWsLabelDrawer.h"

#include <cstdio>

#include "CWsMain.h"
#include "CWsWheelList.h"
#include "DevLCD.h"
#include "NvItemIds.h"
#include "NvMgr.h"
#include "StyleSet/CWsStyleSet.h"
#include "WmGrpInterfaceCIF.h"
#include "WsFrame.h"
#include "WsTension.h"

namespace {

// Paints a label layer by layer and moves its sliding text one step per timer expiry. Draw fixes
// the look from the focus, then sets colours, background, frame and bitmap before SetupText
// computes the text box in m_rcText, which DisplayText reads. Show asks IsSlide whether the timer
// should run. Each expiry repaints the same layers through SlideDraw, advances the text and counts
// finished passes in m_nSlideCurCount, which IsSlide reads to decide on another interval. The
// steps fetch the label anew through Label() and give up when the window is no longer valid.
VEZU::CWmWindowManager* const pWindowManager = VEZU::CWmWindowManager::GetInstance();

constexpr COLOR kTransparentBgColor = 0x94B2;  // grey under the check pattern
constexpr COLOR kCheckPatternColor = 0xFFFF;
constexpr int kThemeStyleNv = 3;  // theme style with fixed NV colours

// Both 0 and -1 stand for no text object, so handles go through this test before a text call.
BOOL LiveText(HTEXT h) { return h != -1 && h != 0; }

BOOL HasPixels(const WmBitmap* p) { return WsLabelBitmapHasPixels(p); }

// A label that is a page of a wheel list slides only while that page is the
// one the user works in: the wheel list's selected page holds the focus of
// the screen, itself or through the dialog that holds the focus.
BOOL IsCurrentWheelPage(const VEZU::CWmWindow* pLabel) {
  // The cast also gives null for a label without a parent, so a label outside a wheel list counts
  // as current.
  const CWsWheelList* pWheel = dynamic_cast<const CWsWheelList*>(pLabel->GetParentWindow());
  if (pWheel == nullptr || pWheel->GetWindowType() != WINDOW_WHEELLIST) return TRUE;
  const HWIN hSelected = pWheel->GetSelectedItemHandle();
  const HWIN hFocus = pWindowManager->GetFocusWindow(CWmLibGetScreen(pLabel->GetHandle()));
  // Without a selected page or a focus window nobody works in the wheel list, so the label does
  // not slide.
  if (hSelected == -1 || hFocus == -1) return FALSE;
  if (hSelected == hFocus) return TRUE;
  const VEZU::CWmWindow* pFocus = pWindowManager->GetWindow(hFocus);
  const VEZU::CWmWindow* pParent = pFocus != nullptr ? pFocus->GetParentWindow() : nullptr;
  // Only one level above the focus is looked at. If the selected page is dialog 12 and the focus
  // is on its button 15, the parent 12 equals the selection and the label may slide.
  return pParent != nullptr &&
         (pParent->GetWindowType() == WINDOW_DIALOG ||
          pParent->GetWindowType() == WINDOW_DIALOGEX) &&
         pParent->GetHandle() == hSelected;
}

}  // namespace

// ---- Life ----------------------------------------------------------------------------------

CWsLabelDrawer::CWsLabelDrawer(VEZU::CWmWindow* pWindowLabel)
    : m_bTextAddedFlag(FALSE),
      m_pWindowLabel(pWindowLabel),
      m_pSlideTimer(nullptr),
      m_nSlideCurCount(0),
      m_nLastSlide(1),
      m_rcText{0, 0, 0, 0},
      m_nStartYPos(0),
      m_bStartYPosSet(FALSE) {}

// The timer was created with this drawer as its subscriber, so it must not outlive the drawer.
CWsLabelDrawer::~CWsLabelDrawer() { DeleteSlideTimer(); }

// Callers must test the result for null each time. The cast relies on the constructor having been
// given a CWsLabel, since the window type is not checked here.
CWsLabel* CWsLabelDrawer::Label() const {
  if (m_pWindowLabel == nullptr || !pWindowManager->IsWindowValid(m_pWindowLabel)) return nullptr;
  return static_cast<CWsLabel*>(m_pWindowLabel);
}

// Gives the box from the last SetupText; before any drawing it is all zeros.
BOOL CWsLabelDrawer::GetTextPosition(WmRect* pRect) const {
  if (pRect == nullptr) return FALSE;
  *pRect = m_rcText;
  return TRUE;
}

// ---- Plain drawing -------------------------------------------------------------------------

BOOL CWsLabelDrawer::Draw() {
  CWsLabel* pLabel = Label();
  if (pLabel == nullptr) return FALSE;
  const HGC hGC = WmCreateWindowGC(pLabel->GetHandle());
  if (hGC == -1) return FALSE;
  const BOOL bFocused = pLabel->IsFocusedLabel();
  const INT32 look = pLabel->GetDrawStyle(bFocused);
  // Must come before the background: it may store the colours of the look in the label, and the
  // following steps read them back with GetBgColor and GetFgColor.
  SetupColorFont(hGC, look);
  DrawBackground(hGC);
  DrawFrame(hGC, look);
  DrawBitmap(hGC);
  SetupText(hGC, bFocused, TRUE);
  DisplayText(hGC);
  // Draw only releases the context; SlideDraw, which runs from the timer, calls WmShowGC as well.
  WmDeleteGC(hGC);
  return TRUE;
}

// Picks the text colour by look, starting from the label's own foreground, which looks other than
// focused and unfocused keep. Colours set in the properties are also written into the label, where
// they stay for the slide steps, which do not call this method.
BOOL CWsLabelDrawer::SetupColorFont(HGC hGC, INT32 look) {
  CWsLabel* pLabel = Label();
  if (pLabel == nullptr) return FALSE;
  WsLabelProperty* p = pLabel->GetProperty();
  const HTEXT hText = p->m_hText;
  COLOR textColor = pLabel->GetFgColor();
  if (look == LABEL_LOOK_FOCUSED) {
    if (p->m_bSetColor) {
      pLabel->SetBgColor(p->m_focusedBgColor);
      pLabel->SetBgOpacityLevel(p->m_nFocusedBgOpacityLevel, TRUE);
      pLabel->SetFgColor(p->m_focusedFgColor);
      textColor = p->m_focusedFgColor;
    } else {
      // Without property colours only the text colour depends on the focus; the label's stored
      // colours stay as they are.
      textColor = (COLOR)NvGetInt(NV_SI_WINSET_COLOR_ENTRY_1);
    }
  } else if (look == LABEL_LOOK_NOFOCUSED) {
    if (p->m_bSetColor) {
      pLabel->SetBgColor(p->m_nofocusedBgColor);
      pLabel->SetBgOpacityLevel(p->m_nNofocusedBgOpacityLevel, TRUE);
      pLabel->SetFgColor(p->m_nofocusedFgColor);
      textColor = p->m_nofocusedFgColor;
    } else if (NvGetInt(NV_SI_MY_THEME_STYLE) == kThemeStyleNv) {
      textColor = (COLOR)NvGetInt(NV_SI_WINSET_COLOR_ENTRY_150);
    } else {
      textColor = WsGetColor(pLabel, WS_COLOR_WINSET_TEXT_NOFOCUSED);
    }
  }
  WmSetBgColor(hGC, pLabel->GetBgColor());
  WmSetFgColor(hGC, pLabel->GetFgColor());
  if (LiveText(hText)) {
    WmTextSetFontFgColor(hText, textColor);
    // A label whose font is -1 leaves the font of the text object alone, though the colour is
    // still set.
    if (pLabel->PeekFont() != -1)
      WmTextSetFont(hText, pLabel->HasStyle(LABEL_STYLE_SETUP_WIZARD_OVERLAY)
                               ? WsGetFont(pLabel, WS_FONT_LABEL_SETUP_WIZARD_OVERLAY)
                               : pLabel->GetFont());
  }
  return TRUE;
}

BOOL CWsLabelDrawer::DrawBackground(HGC hGC) {
  CWsLabel* pLabel = Label();
  if (pLabel == nullptr) return FALSE;
  WsLabelProperty* p = pLabel->GetProperty();
  const WmRect& c = pLabel->GetClientRect();
  if (pLabel->HasStyle(LABEL_STYLE_TRANSPARENT_BG)) {
    // The grey is stored in the label too, so that later steps reading GetBgColor clear with the
    // same colour.
    pLabel->SetBgColor(kTransparentBgColor);
    WmSetBgColor(hGC, kTransparentBgColor);
    WmDrawFilledRect(hGC, kTransparentBgColor, c.x, c.y, c.w, c.h);
    WmSetGCCheckPatternFillRect(hGC, c.x, c.y, c.w, c.h, kCheckPatternColor);
  } else if (!pLabel->HasStyle(LABEL_STYLE_SETUP_WIZARD_OVERLAY | LABEL_STYLE_OVERLAY)) {
    // With a local style set the opacity has to be on the context before the clear below uses it.
    if (CWsStyleSet::GetLocal(pLabel->GetHandle()) != nullptr) {
      WmSetBgOpacityLevel(hGC, pLabel->GetBgOpacityLevel(FALSE));
      WmSetFgColor(hGC, pLabel->GetFgColor());
    }
    WmSetBgColor(hGC, pLabel->GetBgColor());
    WmClearGC(hGC);
  }
  if (pLabel->HasStyle(LABEL_STYLE_TRANSPARENT)) {
    // The tinted rectangle takes the place of both background bitmaps. The setting holds a 32-bit
    // colour, while drawing needs the 16-bit form.
    const COLOR theme = RGB32toRGB565((UINT32)NvGetInt(NV_SI_THEME_SKIN_TITLE_COLOR));
    WmDrawTransparentFilledRect(hGC, theme, 20, 0, 0, c.w, c.h);
  } else {
    // The second bitmap is drawn later and so lies over the first.
    if (HasPixels(p->m_pbmBackground)) WmDrawBitmap(hGC, c.x, c.y, p->m_pbmBackground);
    if (HasPixels(p->m_pbmSecondBackground)) WmDrawBitmap(hGC, c.x, c.y, p->m_pbmSecondBackground);
  }
  return TRUE;
}

// Any look other than the focused one takes the unfocused path.
BOOL CWsLabelDrawer::DrawFrame(HGC hGC, INT32 look) {
  return look == LABEL_LOOK_FOCUSED ? DrawFocusedFrame(hGC) : DrawUnfocusedFrame(hGC);
}

BOOL CWsLabelDrawer::DrawFocusedFrame(HGC hGC) {
  CWsLabel* pLabel = Label();
  if (pLabel == nullptr) return FALSE;
  WsLabelProperty* p = pLabel->GetProperty();
  // A local style set replaces the drawn frame by a clear in the label's own colour and opacity.
  if (CWsStyleSet::GetLocal(pLabel->GetHandle()) != nullptr) {
    WmSetBgColor(hGC, pLabel->GetBgColor());
    WmSetBgOpacityLevel(hGC, pLabel->GetBgOpacityLevel(FALSE));
    WmClearGC(hGC);
    return TRUE;
  }
  WsFrameColor_t colors;
  if (p->m_bSetColor) {
    const COLOR c = p->m_focusedBgColor;
    // The inside and all four sides get one colour, so the frame merges with its filling.
    WsFrameColorInit(&colors, c, c, c, c, c);
  } else {
    WsFrameColorInit(&colors, WsGetColor(pLabel, WS_COLOR_WINSET_FOCUSED_BG),
                     WsGetColor(pLabel, WS_COLOR_WINSET_FOCUSED_RECT_LEFT),
                     WsGetColor(pLabel, WS_COLOR_WINSET_FOCUSED_RECT_TOP),
                     WsGetColor(pLabel, WS_COLOR_WINSET_FOCUSED_RECT_RIGHT),
                     WsGetColor(pLabel, WS_COLOR_WINSET_FOCUSED_RECT_BOTTOM));
  }
  // A background bitmap stands in for the frame and for the line at its bottom.
  if (p->m_pbmBackground != nullptr) return TRUE;
  const WmRect& c = pLabel->GetClientRect();
  // Sides whose border bit is clear are left out; the inside is always filled.
  const UINT32 flags = (~(UINT32)p->m_nBorderFlag) & 0x0F;
  // Bits set in flags name the sides to leave out: a border flag of 0x05 gives 0x0A, which drops
  // the two sides that are clear in it.
  WsFrameDrawRect(hGC, flags, c.x, c.y, c.w, c.h, &colors);
  WmSetFgColor(hGC, WsGetColor(pLabel, WS_COLOR_WINSET_FOCUSED_GR_BOTTOM_01));
  // The line runs one row above the last. For a client area of 100 by 30 at 0,0 it goes from x 1
  // to x 97 in row 28.
  WmDrawLine(hGC, c.x + 1, c.y + c.h - 2, c.x + c.w - 3, c.y + c.h - 2);
  return TRUE;
}

BOOL CWsLabelDrawer::DrawUnfocusedFrame(HGC hGC) {
  CWsLabel* pLabel = Label();
  if (pLabel == nullptr) return FALSE;
  if (CWsStyleSet::GetLocal(pLabel->GetHandle()) != nullptr) {
    WmSetBgColor(hGC, pLabel->GetBgColor());
    WmSetBgOpacityLevel(hGC, pLabel->GetBgOpacityLevel(FALSE));
    WmClearGC(hGC);
  }
  return TRUE;
}

BOOL CWsLabelDrawer::DrawBitmap(HGC hGC) {
  CWsLabel* pLabel = Label();
  if (pLabel == nullptr) return FALSE;
  WsLabelProperty* p = pLabel->GetProperty();
  // A label without a picture is a normal case and counts as success.
  if (!HasPixels(p->m_pbmBitmap)) return TRUE;
  const WmRect& c = pLabel->GetClientRect();
  if (pLabel->HasStyle(LABEL_STYLE_BITMAP_LEFT_ALIGN))
    WmDrawBitmap(hGC, p->m_ptBitmap.x, c.y + p->m_ptBitmap.y, p->m_pbmBitmap);
  else
    WmDrawBitmap(hGC, c.x + p->m_ptBitmap.x, c.y + p->m_ptBitmap.y, p->m_pbmBitmap);
  return TRUE;
}

// With bUpdate TRUE (Draw) the wrap mode and action are chosen again; a slide step passes FALSE
// and keeps those of the last drawing. The box is stored in m_rcText either way.
BOOL CWsLabelDrawer::SetupText(HGC, BOOL bFocused, BOOL bUpdate) {
  CWsLabel* pLabel = Label();
  if (pLabel == nullptr) return FALSE;
  WsLabelProperty* p = pLabel->GetProperty();
  const WmRect& c = pLabel->GetClientRect();
  // The gaps come off the client area: 200 by 40 at 0,0 with gaps of 4 left, 6 right, 2 top and 2
  // bottom gives a box at 4,2 of 190 by 36.
  WmRect box = {c.x + p->m_nBorderGapL, c.y + p->m_nBorderGapT,
                c.w - p->m_nBorderGapL - p->m_nBorderGapR,
                c.h - p->m_nBorderGapT - p->m_nBorderGapB};
  if (bUpdate && HasPixels(p->m_pbmBitmap) && pLabel->HasStyle(LABEL_STYLE_BITMAP_LEFT_ALIGN)) {
    const INT32 right = c.x + c.w;
    // The text starts 5 pixels after the bitmap. With a border width of 2, a bitmap offset of 3
    // and a bitmap 20 wide it starts at x 30, and in a client area 200 wide 170 pixels remain.
    box.x = c.x + WsGetShape(pLabel, WS_SHAPE_LABEL_BORDER_WIDTH) + p->m_ptBitmap.x +
            p->m_pbmBitmap->rectW + 5;
    box.w = right - box.x;
  }
  // The label's own scroll bar keeps its column at the right.
  if (p->m_bDrawScroll && pLabel->GetScrollHandle() != -1 &&
      pWindowManager->IsWindowValid(pLabel->GetScrollHandle()))
    box.w -= WsGetShape(pLabel, WS_SHAPE_SCROLL_THUMB_WIDTH_THIN);
  // Gaps larger than the label would give a negative size.
  if (box.w < 0) box.w = 0;
  if (box.h < 0) box.h = 0;
  // Stored before the text is checked, so GetTextPosition is right for a label without text too.
  m_rcText = box;
  const HTEXT hText = p->m_hText;
  if (!LiveText(hText)) return FALSE;
  WsLabelSetTextRect(hText, box);
  if (!bUpdate) return TRUE;
  if (pLabel->GetSlide()) {
    // A text that slides is one line: wrapped, it would always fit.
    WmTextSetWrap(hText, WM_WRAP_NONE);
    WmTextSetAction(hText, WM_ACTION_SLIDE_LEFT);
  } else if (pLabel->HasStyle(LABEL_STYLE_SLIDE)) {
    // This style slides only with the focus. Without it the text is cut short, an action that
    // IsSlide does not count as sliding.
    WmTextSetWrap(hText, WM_WRAP_NONE);
    WmTextSetAction(hText, bFocused ? WM_ACTION_SLIDE_LEFT : WM_ACTION_CUT_SHORT);
  } else {
    WmTextSetAction(hText,
                    pLabel->HasStyle(LABEL_STYLE_SCROLL) ? WM_ACTION_NONE : WM_ACTION_CUT_SHORT);
  }
  return TRUE;
}

void CWsLabelDrawer::ResetSlideStart(HTEXT hText) {
  CWsLabel* pLabel = Label();
  if (pLabel == nullptr || !LiveText(hText)) return;
  WmTextSetSlidingStartPosition(
      hText, pLabel->GetProperty()->m_bKeepSlidePos ? WmTextGetSlidingPosition(hText) : 0);
}

BOOL CWsLabelDrawer::DisplayText(HGC hGC) {
  CWsLabel* pLabel = Label();
  if (pLabel == nullptr) return FALSE;
  const HTEXT hText = pLabel->GetProperty()->m_hText;
  if (!LiveText(hText)) return TRUE;
  // Has no effect when SetupText has just set the same box.
  WsLabelSetTextRect(hText, m_rcText);
  WmTextMakeInfo(hText);
  ResetSlideStart(hText);
  if (pLabel->HasStyle(LABEL_STYLE_SLIDE)) {
    // Replaces the colour chosen in SetupColorFont by the label's own foreground.
    WmTextSetFontFgColor(hText, pLabel->GetFgColor());
  } else {
    const INT32 lines = WmTextLineGetNbLines(hText);
    // The current line can lie past the end after the text became shorter; it then moves to the
    // start of the last page. With 10 lines of height 20 in a box 60 high, 3 fit and the current
    // line becomes 7. A line height of 0 counts as one line shown, which avoids a division by
    // zero.
    if (lines > 0 && WmTextLineGetCurLine(hText) >= lines) {
      const INT32 lineH = WmTextLineGetHeight(hText);
      const INT32 shown = lineH > 0 ? m_rcText.h / lineH : 1;
      WmTextLineSetCurLine(hText, lines > shown ? lines - shown : 0);
    }
  }
  // The owner's start offset (a scrolling page) replaces the text's own
  // scroll; a label whose owner never set one keeps where keys and touch
  // moved it.
  if (pLabel->HasStyle(LABEL_STYLE_SCROLL) && m_bStartYPosSet)
    WmTextLineSetFirstDisplayY(hText, -m_nStartYPos);
  WmTextDisplay(hGC, &m_rcText, hText);
  if (pLabel->HasStyle(LABEL_STYLE_SCROLL) && CWsLibGetTensionReady()) {
    const WmRect& c = pLabel->GetClientRect();
    // Must follow the text display, so that the overscroll effect reads an area that is already
    // painted.
    CWsLibTensionReadBackground(pLabel->GetHandle(), c.x, c.y, c.w, c.h);
  }
  return TRUE;
}

// ---- Sliding -------------------------------------------------------------------------------

BOOL CWsLabelDrawer::IsSlide() {
  CWsLabel* pLabel = Label();
  if (pLabel == nullptr) return FALSE;
  const WsLabelProperty* p = pLabel->GetProperty();
  const HTEXT hText = p->m_hText;
  // This property makes the label slide whatever the action and the pass count say.
  if (LiveText(hText) && p->m_bShortTextSlide) return TRUE;
  if (LiveText(hText) && WmTextIsActionOn(hText)) {
    const INT32 action = WmTextGetAction(hText);
    if (action != WM_ACTION_NONE && action != WM_ACTION_CUT_SHORT)
      // A pass count n lets the text slide on while no more than n passes
      // are done: the slide stops after pass n + 1.
      return p->m_nSlideMaxCount == 0 || p->m_nSlideMaxCount >= m_nSlideCurCount;
  }
  // Reached only when the body text has no sliding action. A body that has used up its passes has
  // already returned FALSE above, and the title is not asked.
  const HTEXT hTitle = p->m_hTitleText;
  if (LiveText(hTitle) && WmTextIsActionOn(hTitle)) {
    const INT32 action = WmTextGetAction(hTitle);
    if (action != WM_ACTION_NONE && action != WM_ACTION_CUT_SHORT) return TRUE;
  }
  return FALSE;
}

BOOL CWsLabelDrawer::Show() {
  CWsLabel* pLabel = Label();
  if (pLabel == nullptr) return FALSE;
  if (CWsMain* pMain =
          CWsMain::GetMainWindow(pWindowManager->GetMainWindowHandle(pLabel->GetHandle())))
    pMain->ShowMainSoftKeyForEdit();
  return IsSlide() ? StartSlide() : StopSlide();
}

BOOL CWsLabelDrawer::StartSlide() {
  CWsLabel* pLabel = Label();
  if (pLabel == nullptr) return FALSE;
  if (m_pSlideTimer == nullptr) {
    char name[40];
    // The handle keeps the names of different labels apart. The prefix has 18 characters and an
    // int at most 11, so with the end mark 30 of the 40 bytes are the most used.
    std::snprintf(name, sizeof(name), "LabelSlidingTimer_%d", (int)pLabel->GetHandle());
    m_pSlideTimer = CWsTimerAdaptor::CreateTimer(name, this);
    if (m_pSlideTimer == nullptr) return FALSE;
  }
  // A running interval is left alone, so repeated Show calls do not delay the next step.
  if (m_pSlideTimer->IsTimerActive()) return TRUE;
  return m_pSlideTimer->StartTimer((UINT32)pLabel->GetProperty()->m_nSlideSpeed);
}

BOOL CWsLabelDrawer::StopSlide() {
  // An idle timer is kept, for StartSlide to start again or the destructor to delete.
  if (m_pSlideTimer != nullptr && m_pSlideTimer->IsTimerActive()) DeleteSlideTimer();
  return TRUE;
}

BOOL CWsLabelDrawer::DeleteSlideTimer() {
  delete m_pSlideTimer;
  // The null pointer tells StartSlide to create a new timer and SlideTimerCallback that sliding
  // has ended.
  m_pSlideTimer = nullptr;
  return TRUE;
}

void CWsLabelDrawer::OnTimer(CWsTimerAdaptor* pAdaptor) {
  // An expiry from a timer other than the current one is ignored.
  if (pAdaptor != nullptr && pAdaptor == m_pSlideTimer) SlideTimerCallback();
}

void CWsLabelDrawer::SlideTimerCallback() {
  CWsLabel* pLabel = Label();
  if (pLabel == nullptr || m_pSlideTimer == nullptr) return;
  const HWIN hWin = pLabel->GetHandle();
  const WsLabelProperty* p = pLabel->GetProperty();
  const UINT32 speed = (UINT32)p->m_nSlideSpeed;
  const WmScreen screen = CWmLibGetScreen(hWin);
  // SCREEN_0 is drawn only while the main LCD is on. Otherwise the timer is started again without
  // drawing, so the text goes on once the display is back.
  if (screen != SCREEN_1 && !(screen == SCREEN_0 && LcdGetStatus(LCD_MAIN))) {
    m_pSlideTimer->StartTimer(speed);
    return;
  }
  // Returning here or just below does not start the timer again: sliding ends until Show or
  // StartSlide is called.
  if (!IsCurrentWheelPage(pLabel)) return;
  const BOOL bFocused = pLabel->IsFocusedLabel();
  if (!bFocused && !pLabel->GetSlide() && p->m_bShortTextSlide != 1) return;
  if (pWindowManager->IsVisibleWindow(hWin) && pLabel->GetShowComplete())
    SlideDraw(bFocused);
  else
    SysDebugPrintf(WS_CODE_INFO, "__WsPopupTimerProc:This Popup is a invisible window.\n");
  // A step may redraw the parent and so run other code, hence the window and the timer are checked
  // again. An invisible label keeps its timer running without being drawn.
  if (pWindowManager->IsWindowValid(hWin) && m_pSlideTimer != nullptr && IsSlide())
    m_pSlideTimer->StartTimer(speed);
}

HGC CWsLabelDrawer::BeginSlideDraw(CWsLabel* pLabel, INT32 overlayStyle) {
  // An overlay label does not clear its own area, so the parent's redraw is what removes the text
  // of the previous step.
  if (pLabel->HasStyle(overlayStyle)) {
    VEZU::CWmWindow* pParent = pLabel->GetParentWindow();
    if (pParent != nullptr)
      pWindowManager->CallDrawWindowNoChangeZOrder(pParent->GetHandle(), FALSE, FALSE);
  }
  return WmCreateWindowGC(pLabel->GetHandle());
}

BOOL CWsLabelDrawer::SlideDraw(BOOL bFocused) {
  CWsLabel* pLabel = Label();
  if (pLabel == nullptr) return FALSE;
  const HGC hGC = BeginSlideDraw(pLabel, LABEL_STYLE_SETUP_WIZARD_OVERLAY);
  if (hGC == -1) return FALSE;
  // Clearing an overlay label would wipe out the parent picture that BeginSlideDraw has just
  // renewed.
  if (!pLabel->HasStyle(LABEL_STYLE_SETUP_WIZARD_OVERLAY)) {
    WmSetBgColor(hGC, pLabel->GetBgColor());
    WmClearGC(hGC);
  }
  const INT32 look = pLabel->GetDrawStyle(bFocused);
  DrawBackground(hGC);
  DrawFrame(hGC, look);
  DrawBitmap(hGC);
  // FALSE keeps the wrap mode and action that the last Draw chose.
  SetupText(hGC, bFocused, FALSE);
  const HTEXT hText = pLabel->GetProperty()->m_hText;
  if (LiveText(hText)) {
    if (WmTextIsActionOn(hText)) {
      // A result of 2 is counted as one finished pass, and IsSlide compares this count with the
      // label's limit.
      if (WmTextChange(hGC, hText) == 2) ++m_nSlideCurCount;
    } else {
      WmTextDisplay(hGC, &m_rcText, hText);
    }
  }
  WmShowGC(hGC);
  WmDeleteGC(hGC);
  return TRUE;
}
