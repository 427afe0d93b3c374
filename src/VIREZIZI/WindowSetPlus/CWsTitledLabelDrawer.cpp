// The titled label drawer (CWsLabelDrawer.h): a title line above a framed
// inner box that holds the body text (ONELINE, ONELINE_ALIGN and the
// set-up wizard's one-line look), and the slide steps that let the body
// and the title slide in turn, one pass each.
//
// Relies on the label, the plain drawer's frame, the graphics core's
// contexts, drawing and text objects, frames and style sets.
#include "CWsLabelDrawer.h"
#include "StyleSet/CWsStyleSet.h"
#include "WmGrpInterfaceCIF.h"
#include "WsFrame.h"

namespace {

// Draws a label as a title line plus a box with body text, and animates the two texts by turns.
// Draw picks a look, sets colours, lays out the two text rectangles, paints the frame and displays
// the texts, recording in m_bSlideText and m_bSlideTitle which of them has an action running.
// SlideDraw later repaints for one animation step and uses those flags with m_nLastSlide to choose
// which text advances. Layout and painting both take the box from CalcClientRect, so text and
// frame stay aligned.
VEZU::CWmWindowManager* const pWindowManager = VEZU::CWmWindowManager::GetInstance();

// Both 0 and -1 stand for no text; -1 is also what a failed WmTextCreate is tested for below.
BOOL LiveText(HTEXT h) { return h != -1 && h != 0; }

// A text whose action moves it (the shortening action draws it still).
BOOL IsSliding(HTEXT h) {
  if (!LiveText(h) || !WmTextIsActionOn(h)) return FALSE;
  const INT32 action = WmTextGetAction(h);
  return action != WM_ACTION_NONE && action != WM_ACTION_CUT_SHORT;
}

// Draws a text where it stands: a display after a start position does not
// move a slide on.
void DisplayStill(HGC hGC, const WmRect& r, HTEXT h) {
  WmTextSetSlidingStartPosition(h, WmTextGetSlidingPosition(h));
  WmTextDisplay(hGC, &r, h);
}

// The derivative colour of a style item of the window's local style set,
// narrowed; 0 without a style set or item.
COLOR Derivative(HWIN hWin, WsStyleID id, WsColorDerivationMethod method, int value) {
  CWsStyleSet* pSet = CWsStyleSet::GetLocal(hWin);
  CWsStyleSetItem* pItem = pSet != nullptr ? pSet->GetItem(id) : nullptr;
  return pItem != nullptr ? RGB32toRGB555(pItem->GetDerivativeColor(method, value)) : 0;
}

// Like Derivative, but with the item's own colour and brightness; also 0 without a style set or
// item.
COLOR WithBrightness(HWIN hWin, WsStyleID id) {
  CWsStyleSet* pSet = CWsStyleSet::GetLocal(hWin);
  CWsStyleSetItem* pItem = pSet != nullptr ? pSet->GetItem(id) : nullptr;
  return pItem != nullptr ? RGB32toRGB555(pItem->GetColorWithBrightness()) : 0;
}

}  // namespace

// m_rcTitle stays empty until SetupTitledText computes it, and the flags stay FALSE until
// DisplayTitledText has asked the texts.
CWsTitledLabelDrawer::CWsTitledLabelDrawer(VEZU::CWmWindow* pWindowLabel)
    : CWsLabelDrawer(pWindowLabel),
      m_rcTitle{0, 0, 0, 0},
      m_bSlideText(FALSE),
      m_bSlideTitle(FALSE) {}

// Returns the inner box as x, y, width and height. The wizard style is tested first and so wins
// over LABEL_STYLE_TITLE_LEFT; bFocused changes the result for the wizard look alone.
WmRect CWsTitledLabelDrawer::CalcClientRect(BOOL bFocused) const {
  CWsLabel* pLabel = Label();
  if (pLabel == nullptr) return WmRect{0, 0, 0, 0};
  const WmRect& w = pLabel->GetWindowRect();
  auto S = [&](INT32 id) { return WsGetShape(pLabel, id); };
  if (pLabel->HasStyle(LABEL_STYLE_SETUP_WIZARD_ONELINE)) {
    // The margin applies on both sides: a 200 wide window with margin 10 gives a box 180 wide. Top
    // and height have separate shapes per focus state, so the box may change size with focus.
    const INT32 left = S(WS_SHAPE_LABEL_SETUP_WIZARD_LEFT_MARGINE);
    return WmRect{left,
                  S(bFocused ? WS_SHAPE_LABEL_SETUP_WIZARD_TOP_MARGINE_FOCUS
                             : WS_SHAPE_LABEL_SETUP_WIZARD_TOP_MARGINE_UNFOCUS),
                  w.w - 2 * left,
                  S(bFocused ? WS_SHAPE_LABEL_SETUP_WIZARD_INNERBOX_HIGHT_FOCUS
                             : WS_SHAPE_LABEL_SETUP_WIZARD_INNERBOX_HIGHT_UNFOCUS)};
  }
  const INT32 margin = S(WS_SHAPE_LABEL_TITLESTYLE_LEFT_MARGINE);
  if (pLabel->HasStyle(LABEL_STYLE_TITLE_LEFT)) {
    // The indent applies on the left, the margin on both sides: width 200, indent 40 and margin 5
    // give x 45 and width 150, ending at 195.
    const INT32 leftLeft = S(WS_SHAPE_LABEL_TITLESTYLE_LEFT_LEFT_MARGIN);
    const INT32 top = S(WS_SHAPE_LABEL_TITLESTYLE_LEFT_TOP_MARGIN);
    return WmRect{leftLeft + margin, top, w.w - (leftLeft + 2 * margin), w.h - 2 * top};
  }
  return WmRect{margin, S(WS_SHAPE_LABEL_TITLESTYLE_TOP_MARGINE), w.w - 2 * margin,
                S(WS_SHAPE_LABEL_TITLESTYLE_INNERBOX_HIGHT)};
}

// The frame is painted before the texts, which it would otherwise cover, and the layout runs
// before the texts are displayed in its rectangles. FALSE means there was no label or no drawing
// context.
BOOL CWsTitledLabelDrawer::Draw() {
  CWsLabel* pLabel = Label();
  if (pLabel == nullptr) return FALSE;
  const HGC hGC = WmCreateWindowGC(pLabel->GetHandle());
  if (hGC == -1) return FALSE;
  const BOOL bFocused = pLabel->IsFocusedLabel();
  const INT32 look = pLabel->GetDrawStyle(bFocused);
  SetupTitledColorFont(hGC, look);
  SetupTitledText(bFocused, TRUE);
  DrawTitledFrame(hGC, look == LABEL_LOOK_FOCUSED);
  DisplayTitledText(hGC, look);
  WmDeleteGC(hGC);
  return TRUE;
}

// Computes m_rcTitle and m_rcText on each call. With bUpdate it also creates the title text when
// needed and sets alignment and action: sliding when focused, shortened when not. SlideDraw passes
// FALSE to keep the actions of a running slide.
BOOL CWsTitledLabelDrawer::SetupTitledText(BOOL bFocused, BOOL bUpdate) {
  CWsLabel* pLabel = Label();
  if (pLabel == nullptr) return FALSE;
  WsLabelProperty* p = pLabel->GetProperty();
  const BOOL bTitle = p->m_mszTitle[0] != 0;
  if (bTitle && bUpdate && !LiveText(p->m_hTitleText)) {
    // A live title text is reused. A failed creation leaves m_hTitleText as it was, so the next
    // update tries again.
    const HTEXT h = WmTextCreate(p->m_mszTitle, -1, WM_SRC_STATIC);
    if (h != -1) {
      WmTextSetFont(h, WsGetFont(pLabel, WS_FONT_LABEL));
      WmTextSetWrap(h, WM_WRAP_NONE);
      p->m_hTitleText = h;
    }
  }
  const HTEXT hTitle = p->m_hTitleText;
  if (bUpdate && LiveText(hTitle)) {
    if (bFocused && bTitle) {
      WmTextSetAlign(hTitle, WM_ALIGN_MIDDLE);
      WmTextSetAction(hTitle, WM_ACTION_SLIDE_LEFT);
    } else if (!bFocused) {
      WmTextSetAlign(hTitle, WM_ALIGN_MIDDLE);
      WmTextSetAction(hTitle, WM_ACTION_CUT_SHORT);
    }
  }
  const BOOL bWizard = pLabel->HasStyle(LABEL_STYLE_SETUP_WIZARD_ONELINE);
  auto S = [&](INT32 id) { return WsGetShape(pLabel, id); };
  // s1 is the title's side margin, s2 its top and s3 the body's side margin inside the box.
  // Outside the wizard look s1 and s3 read the same shape.
  const INT32 s1 = S(bWizard ? WS_SHAPE_LABEL_SETUP_WIZARD_LEFT_MARGINE
                             : WS_SHAPE_LABEL_TITLESTYLE_LEFT_MARGINE);
  const INT32 s2 =
      S(bWizard ? WS_SHAPE_LABEL_SETUP_WIZARD_TITLE_YPOS : WS_SHAPE_LABEL_TITLESTYLE_TITLE_YPOS);
  const INT32 s3 =
      S(bWizard ? WS_SHAPE_LABEL_SETUP_WIZARD_TEXT_MARGIN : WS_SHAPE_LABEL_TITLESTYLE_LEFT_MARGINE);
  const WmRect inner = CalcClientRect(bFocused);
  const WmRect& c = pLabel->GetClientRect();
  // The title gets the client height the box leaves, less its top offset twice: client 60, box 30
  // and s2 4 give 60 - 30 - 8 = 22.
  m_rcTitle = WmRect{s1, s2, c.w - 2 * s1, c.h - inner.h - 2 * s2};
  WmRect text = {inner.x + s3, inner.y, inner.w - 2 * s3, inner.h};
  // Leaves room for the picture at the right end of the box. An inner width of 40 with s3 5 and a
  // 36 wide picture would give -6, which is clamped to 0.
  if (p->m_pbmInnerRect != nullptr) text.w -= p->m_pbmInnerRect->rectW;
  if (text.w < 0) text.w = 0;
  m_rcText = text;
  const HTEXT hText = p->m_hText;
  if (LiveText(hText)) {
    WsLabelSetTextRect(hText, m_rcText);
    if (bUpdate) {
      WmTextSetAlign(hText, pLabel->HasStyle(LABEL_STYLE_ONELINE_ALIGN)
                                ? WM_ALIGN_CENTER | WM_ALIGN_MIDDLE
                                : WM_ALIGN_MIDDLE);
      WmTextSetAction(hText, bFocused ? WM_ACTION_SLIDE_LEFT : WM_ACTION_CUT_SHORT);
    }
  }
  if (LiveText(hTitle)) WsLabelSetTextRect(hTitle, m_rcTitle);
  return TRUE;
}

// Chooses colour and font of the body text and loads the context's colours from the label. It can
// also change the label itself: the focused style-set branch writes its background, opacity and
// foreground. hFont stays -1 outside the wizard branches, which selects the label's own font.
BOOL CWsTitledLabelDrawer::SetupTitledColorFont(HGC hGC, INT32 look) {
  CWsLabel* pLabel = Label();
  if (pLabel == nullptr) return FALSE;
  WsLabelProperty* p = pLabel->GetProperty();
  const HWIN hWin = pLabel->GetHandle();
  CWsStyleSet* pSet = CWsStyleSet::GetLocal(hWin);
  const BOOL bWizard = pLabel->HasStyle(LABEL_STYLE_SETUP_WIZARD_ONELINE);
  const HTEXT hText = p->m_hText;
  COLOR color = 0;
  HFNT hFont = -1;
  if (look == LABEL_LOOK_FOCUSED) {
    if (p->m_bSetColor || pSet == nullptr) {
      color = WsGetColor(pLabel, WS_COLOR_WINSET_INNER_TEXT_FOCUSED);
    } else if (bWizard) {
      hFont = WsGetFont(pLabel, WS_FONT_LABEL_SETUP_WIZARD_FOCUS);
      color = WsGetColor(pLabel, WS_COLOR_LABEL_SETUP_WIZARD_ONELINE_FOCUSED_FG);
    } else {
      // Without a focus item the label's background and opacity stay as they were; the text colour
      // is still set.
      if (CWsStyleSetItem* pFocus = pSet->GetItem(WS_STYLE_LIST_FOCUS)) {
        pLabel->SetBgColor(RGB32toRGB555(pFocus->GetColorWithBrightness()));
        pLabel->SetBgOpacityLevel(pFocus->GetOpacity(), TRUE);
      }
      color =
          Derivative(hWin, WS_STYLE_LIST_TEXT_FOCUS, WS_COLOR_DERIVATION_BRIGHTNESS_REVERSE, 90);
      pLabel->SetFgColor(color);
    }
  } else if (bWizard && !p->m_bSetColor) {
    hFont = WsGetFont(pLabel, WS_FONT_LABEL_SETUP_WIZARD_UNFOCUS);
    color = WsGetColor(pLabel, WS_COLOR_LABEL_SETUP_WIZARD_ONELINE_NOFOCUSED_FG);
  } else {
    color = WsGetColor(pLabel, WS_COLOR_WINSET_TEXT_NOFOCUSED);
  }
  // Replaces the colour chosen above for either look, but needs a style set; without one the
  // earlier choice stands.
  if (!pLabel->GetEnable() && pSet != nullptr)
    color = Derivative(hWin, WS_STYLE_LIST_TEXT, WS_COLOR_DERIVATION_BRIGHTNESS_REVERSE, 75);
  // Read from the label here because the focused branch may just have changed them.
  WmSetBgColor(hGC, pLabel->GetBgColor());
  WmSetFgColor(hGC, pLabel->GetFgColor());
  if (LiveText(hText)) {
    WmTextSetFontFgColor(hText, color);
    WmTextSetFont(hText, hFont != -1 ? hFont : pLabel->GetFont());
  }
  return TRUE;
}

// Focus decides colour and opacity first; the enabled state counts for an unfocused box alone. One
// colour goes into the five frame entries, so the box has no contrasting edge.
BOOL CWsTitledLabelDrawer::DrawInnerBox(HGC hGC, BOOL bFocused) {
  CWsLabel* pLabel = Label();
  if (pLabel == nullptr) return FALSE;
  WsLabelProperty* p = pLabel->GetProperty();
  const HWIN hWin = pLabel->GetHandle();
  const WmRect box = CalcClientRect(bFocused);
  COLOR color;
  if (bFocused) {
    WmSetFgOpacityLevel(hGC, p->m_nFocusedInnerOpacityLevel);
    color = p->m_focusedBgColorOneLineStyle;
  } else if (pLabel->GetEnable()) {
    WmSetFgOpacityLevel(hGC, p->m_nUnfocusedInnerOpacityLevel);
    color = p->m_unfocusedBgColorOneLineStyle;
  } else {
    WmSetFgOpacityLevel(hGC, 90);
    color = Derivative(hWin, WS_STYLE_LIST_TEXT, WS_COLOR_DERIVATION_BRIGHTNESS_REVERSE, 45);
  }
  WsFrameColor_t colors;
  WsFrameColorInit(&colors, color, color, color, color, color);
  WsFrameDrawRect(hGC, FRAME_DEFAULT, box.x, box.y, box.w, box.h, &colors);
  // The opacity belongs to the context and would otherwise carry over to the texts drawn with it
  // afterwards.
  WmSetFgOpacityLevel(hGC, 100);
  const WmBitmap* pBitmap = p->m_pbmInnerRect;
  if (WsLabelBitmapHasPixels(pBitmap)) {
    CWsStyleSet* pSet = CWsStyleSet::GetLocal(hWin);
    CWsStyleSetItem* pItem =
        pSet != nullptr ? pSet->GetItem(bFocused ? WS_STYLE_LIST_TEXT_FOCUS : WS_STYLE_LIST_TEXT)
                        : nullptr;
    WmSetReplacementColor(hGC, pItem != nullptr ? pItem->GetDerivativeColor(
                                                      WS_COLOR_DERIVATION_BRIGHTNESS_REVERSE, 90)
                                                : 0);
    WmSetBgOpacityLevel(hGC, 100);
    // Right-aligned, one pixel in from the top and right edges: box x 10, width 100 and a 20 wide
    // picture give x 89, leaving column 109 free.
    WmDrawBitmap(hGC, box.x + box.w - pBitmap->rectW - 1, box.y + 1, pBitmap);
  }
  return TRUE;
}

// The wizard look is one filled rectangle and returns early, without outer frame or inner picture.
// For other looks the outer frame comes first because the inner box lies on top of it.
BOOL CWsTitledLabelDrawer::DrawTitledFrame(HGC hGC, BOOL bFocused) {
  CWsLabel* pLabel = Label();
  if (pLabel == nullptr) return FALSE;
  if (pLabel->HasStyle(LABEL_STYLE_SETUP_WIZARD_ONELINE)) {
    const WmRect box = CalcClientRect(bFocused);
    WmDrawFilledRect(
        hGC,
        WsGetColor(pLabel, bFocused ? WS_COLOR_LABEL_SETUP_WIZARD_ONELINE_FOCUSED_BG
                                    : WS_COLOR_LABEL_SETUP_WIZARD_ONELINE_NOFOCUSED_BG),
        box.x, box.y, box.w, box.h);
    return TRUE;
  }
  if (bFocused)
    DrawFocusedFrame(hGC);
  else
    DrawUnfocusedFrame(hGC);
  return DrawInnerBox(hGC, bFocused);
}

// Picks the title colour in the order set colour, wizard, style set, winset default. It has side
// effects: a set colour also becomes the label's foreground, and the wizard branches change the
// title text's font, so it has to run before the title is displayed.
COLOR CWsTitledLabelDrawer::TitleColor(INT32 look) {
  CWsLabel* pLabel = Label();
  if (pLabel == nullptr) return 0;
  WsLabelProperty* p = pLabel->GetProperty();
  const HWIN hWin = pLabel->GetHandle();
  const BOOL bSet = CWsStyleSet::GetLocal(hWin) != nullptr;
  const BOOL bWizard = pLabel->HasStyle(LABEL_STYLE_SETUP_WIZARD_ONELINE);
  COLOR color;
  if (look == LABEL_LOOK_FOCUSED) {
    if (p->m_bSetColor) {
      pLabel->SetFgColor(p->m_focusedFgColor);
      color = p->m_focusedFgColor;
    } else if (bWizard) {
      color = WsGetColor(pLabel, WS_COLOR_LABEL_SETUP_WIZARD_ONELINE_TITLE_FOCUSED_FG);
      if (LiveText(p->m_hTitleText))
        WmTextSetFont(p->m_hTitleText, WsGetFont(pLabel, WS_FONT_LABEL_SETUP_WIZARD_FOCUS));
    } else if (bSet) {
      color = WithBrightness(hWin, WS_STYLE_LIST_TEXT_FOCUS);
    } else {
      color = WsGetColor(pLabel, WS_COLOR_WINSET_TITLE_TEXT_FOCUSED);
    }
  } else {
    if (p->m_bSetColor) {
      pLabel->SetFgColor(p->m_nofocusedFgColor);
      color = p->m_nofocusedFgColor;
    } else if (bWizard) {
      color = WsGetColor(pLabel, WS_COLOR_LABEL_SETUP_WIZARD_ONELINE_TITLE_NOFOCUSED_FG);
      if (LiveText(p->m_hTitleText))
        WmTextSetFont(p->m_hTitleText, WsGetFont(pLabel, WS_FONT_LABEL_SETUP_WIZARD_UNFOCUS));
    } else if (bSet) {
      color = WithBrightness(hWin, WS_STYLE_LIST_TEXT);
    } else {
      color = WsGetColor(pLabel, WS_COLOR_WINSET_TITLE_TEXT_NOFOCUSED);
    }
  }
  // A disabled label replaces the colour chosen above, while the side effects of the chosen branch
  // remain.
  if (!pLabel->GetEnable())
    color = bSet ? Derivative(hWin, WS_STYLE_LIST_TEXT, WS_COLOR_DERIVATION_BRIGHTNESS_REVERSE, 37)
                 : WsGetColor(pLabel, WS_COLOR_WINSET_TEXT_DISABLED);
  return color;
}

// The body goes first because the title's action depends on whether the body slides. SlideDraw
// relies on the two flags recorded here.
BOOL CWsTitledLabelDrawer::DisplayTitledText(HGC hGC, INT32 look) {
  CWsLabel* pLabel = Label();
  if (pLabel == nullptr) return FALSE;
  WsLabelProperty* p = pLabel->GetProperty();
  const HTEXT hText = p->m_hText;
  if (LiveText(hText)) {
    ResetSlideStart(hText);
    WmTextDisplay(hGC, &m_rcText, hText);
    m_bSlideText = WmTextIsActionOn(hText);
  }
  const HTEXT hTitle = p->m_hTitleText;
  if (!LiveText(hTitle)) return TRUE;
  WmTextSetFontFgColor(hTitle, TitleColor(look));
  ResetSlideStart(hTitle);
  // The body slides first; the title waits shortened for its turn.
  if (m_bSlideText) WmTextSetAction(hTitle, WM_ACTION_CUT_SHORT);
  WmTextDisplay(hGC, &m_rcTitle, hTitle);
  m_bSlideTitle = WmTextIsActionOn(hTitle);
  return TRUE;
}

// Performs one animation step. m_nLastSlide marks whose turn it is: 1 lets the title move, 2 the
// body. A text whose turn it is not is drawn still.
BOOL CWsTitledLabelDrawer::SlideDraw(BOOL bFocused) {
  CWsLabel* pLabel = Label();
  if (pLabel == nullptr) return FALSE;
  const HWIN hWin = pLabel->GetHandle();
  const HGC hGC = BeginSlideDraw(pLabel, LABEL_STYLE_SETUP_WIZARD_ONELINE);
  if (hGC == -1) return FALSE;
  // The background is cleared before the frame is drawn again, so the previous step's texts do not
  // show through.
  if (!pLabel->HasStyle(LABEL_STYLE_SETUP_WIZARD_ONELINE)) {
    CWsStyleSet* pSet = CWsStyleSet::GetLocal(hWin);
    CWsStyleSetItem* pFocus = pSet != nullptr ? pSet->GetItem(WS_STYLE_LIST_FOCUS) : nullptr;
    if (pFocus != nullptr) {
      WmSetBgColor(hGC, RGB32toRGB555(pFocus->GetColorWithBrightness()));
      WmSetBgOpacityLevel(hGC, pFocus->GetOpacity());
    } else {
      WmSetBgColor(hGC, pLabel->GetBgColor());
    }
    WmClearGC(hGC);
  }
  const INT32 look = pLabel->GetDrawStyle(bFocused);
  // FALSE refreshes the rectangles without touching the actions; resetting them here would undo
  // the hand-over between title and body made below.
  SetupTitledText(bFocused, FALSE);
  DrawTitledFrame(hGC, look == LABEL_LOOK_FOCUSED);
  WsLabelProperty* p = pLabel->GetProperty();
  const HTEXT hTitle = p->m_hTitleText;
  const HTEXT hText = p->m_hText;

  if (LiveText(hTitle) && IsSliding(hTitle) && m_nLastSlide == 1) {
    // A result of 2 is taken as the end of a pass. The turn then goes to the body, whose block
    // below can already move it in this same step. If the body does not slide, the title keeps the
    // turn.
    if (WmTextChange(hGC, hTitle) == 2 && m_bSlideText) {
      m_nLastSlide = 2;
      WmTextSetAction(hTitle, WM_ACTION_CUT_SHORT);
      if (LiveText(hText)) {
        WmTextSetAction(hText, WM_ACTION_SLIDE_LEFT);
        WmTextMakeInfo(hText);
      }
    }
  } else {
    if (LiveText(hTitle)) DisplayStill(hGC, m_rcTitle, hTitle);
    // With no moving title the turn goes to the body at once, so a label without a title still
    // slides its body.
    m_nLastSlide = 2;
  }

  if (LiveText(hText) && IsSliding(hText) && m_nLastSlide == 2) {
    if (WmTextChange(hGC, hText) == 2) {
      // Passes are counted when the body finishes. If the title does not slide, the title block
      // sets the marker back to 2 in the next step and the body goes on.
      ++m_nSlideCurCount;
      m_nLastSlide = 1;
      if (m_bSlideTitle && LiveText(hTitle)) {
        WmTextSetAction(hText, WM_ACTION_CUT_SHORT);
        WmTextSetAction(hTitle, WM_ACTION_SLIDE_LEFT);
        WmTextMakeInfo(hTitle);
      }
    }
  } else {
    if (LiveText(hText)) DisplayStill(hGC, m_rcText, hText);
    // A still body gives the turn back. With a short body, a sliding title and the marker at 2,
    // this step draws both still and ends at 1; the title moves from the next step on.
    m_nLastSlide = 1;
  }
  WmShowGC(hGC);
  WmDeleteGC(hGC);
  return TRUE;
}
