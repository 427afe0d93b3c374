// The slider control (CWsSlideControl.h) and its theme-picture loader.
//
// Relies on the widget conventions, the timer adaptor, the window manager
// core, the resource manager, the NV manager, the application sound service
// and the slider's companion objects.
#include "CWsSlideControl.h"

#include <cstring>

#include "CWsSlideScaleMark.h"
#include "CWsSlideView.h"
#include "CWsSliderPos.h"
#include "NvMgr.h"
#include "WmGrpInterfaceCIF.h"
#include "appsnd/AppSnd.h"

namespace {
// This is set while the program's static objects are built, so the window manager's GetInstance
// must already work at that early point.
VEZU::CWmWindowManager* const pWindowManager = VEZU::CWmWindowManager::GetInstance();

// Counts characters up to the terminator. A null text counts as length 0, which is how CopyText
// empties a field without a branch of its own.
int StrLen(const MCHAR* s) {
  int n = 0;
  while (s != nullptr && s[n] != 0) ++n;
  return n;
}

// Copies a text of at most SLIDE_TEXT_MAX - 1 characters; FALSE (nothing
// changed) for a longer one. A null text empties the field.
BOOL CopyText(MCHAR* dst, const MCHAR* src) {
  // The length is checked before dst is touched, so a refused text leaves the old one whole. dst
  // must have room for SLIDE_TEXT_MAX characters, because the longest accepted text still needs
  // one place for the terminator.
  const int n = StrLen(src);
  if (n > SLIDE_TEXT_MAX - 1) return FALSE;
  if (n > 0) memcpy(dst, src, sizeof(MCHAR) * (size_t)n);
  dst[n] = 0;
  return TRUE;
}

BOOL IsArrowKey(UINT16 keyCode) { return keyCode == VK_HP_LEFT || keyCode == VK_HP_RIGHT; }
}  // namespace

// Returns null when the NV item gives no file name. Otherwise the caller owns the picture and
// hands it back through WsSlideFreeBitmap, which also takes null.
WmBitmap* WsSlideLoadBitmap(INT32 nvItem, INT32 index) {
  // The buffer starts zeroed, so if NvGetString leaves it alone the path reads as empty and the
  // loader is not called.
  char path[NV_STR_LEN_MAX + 1] = {};
  NvGetString(nvItem, path);
  if (path[0] == '\0') return nullptr;
  return _RsrcLoadWindowBitmap(path, index);
}

void WsSlideFreeBitmap(WmBitmap* pbm) {
  if (pbm != nullptr) RsrcFreeBitmap(pbm);
}

CWsSlideControl::CWsSlideControl(WmScreen screen, HWIN hParent, INT32 style, const WmRect& rect)
    : VEZU::CWmWindow(WINDOW_SLIDE, screen, hParent, "UNKNOWN"),
      m_pSlideScaleMark(nullptr),
      m_pSlideView(nullptr),
      m_pSliderPos(nullptr),
      m_pTimer(nullptr),
      m_mszText{},
      m_rcSlide{0, 0, rect.w, rect.h},
      m_nPosMin(0),
      m_nPosMax(0),
      m_nPosCur(0),
      m_nStep(1),
      m_pbmMin(nullptr),
      m_pbmMax(nullptr),
      m_pbmSlideBg(nullptr),
      m_pbmSlider(nullptr),
      m_nLevelNumber(9),
      m_bMute(FALSE),
      m_mszLeftTextIndex{},
      m_mszRightTextIndex{},
      m_nKeyCode(0),
      m_bKeyEnable(TRUE),
      m_bSlideChangeState(0),
      m_bSlideChangeLevel(0),
      m_bTouchMove(FALSE),
      m_bTouch(FALSE),
      m_nSlideMoveX(0),
      m_nSlideMoveY(0),
      m_nslideReleasedX(0),
      m_nPosPressed(0),
      m_bSliding(FALSE),
      m_bValueVisible(TRUE) {
  // Each listener base has its own SetType, so the calls name the base class; a plain SetType
  // would be ambiguous.
  VEZU::CWmWindowListener::SetType(LISTENER_TYPE_WINDOW);
  VEZU::CWmKeyListener::SetType(LISTENER_TYPE_KEY);
  VEZU::CWmFocusListener::SetType(LISTENER_TYPE_FOCUS);
  VEZU::CWmTouchListener::SetType(LISTENER_TYPE_TOUCH);
  SetClassName("CWsSlideControl");
  // If the base window could not be made, the style, rectangle and companion objects are left
  // alone. The members already hold their initial values, so the destructor can still run.
  if (GetErrorCode() != E_SUCCESS) return;
  // Style and rectangle are stored before the two set-up steps because Initialize reads the
  // rectangle back from the window and Resize reads the style back to choose the font.
  SetWindowStyle(style);
  SetWindowRect(rect);
  if (!Initialize(style) || !Resize()) SetErrorCode(E_FAILURE);
}

CWsSlideControl::~CWsSlideControl() {
  // The timer was created with this object as its subscriber, so it goes first, before the
  // companions that a repeated key step would use.
  ReleaseTimer();
  delete m_pSlideScaleMark;
  m_pSlideScaleMark = nullptr;
  delete m_pSlideView;
  m_pSlideView = nullptr;
  delete m_pSliderPos;
  m_pSliderPos = nullptr;
}

// Puts the fields into their starting state, then picks the range from the style bits. Colours and
// fonts are looked up through this window, so the base window must exist already.
BOOL CWsSlideControl::Initialize(INT32 style) {
  SetBorderType((style & SLIDE_STYLE_SCALE_MARK) != 0 ? 0 : 1);
  SetBgColor(WsGetColor(this, WS_COLOR_SLIDE_BG));
  SetFgColor(WsGetColor(this, WS_COLOR_SLIDE_FG));
  SetFont(WsGetFont(this, WS_FONT_SLIDE));
  const WmRect& r = GetWindowRect();
  m_rcSlide = {0, 0, r.w, r.h};
  m_nPosCur = m_nPosMin = m_nPosMax = 0;
  m_nStep = 1;
  m_pbmMin = m_pbmMax = m_pbmSlideBg = m_pbmSlider = nullptr;
  // The border look has five levels and the others start with nine, in line with the values
  // SetLevelNumber accepts for each.
  m_nLevelNumber = (style & SLIDE_STYLE_BG_BORDER) != 0 ? 5 : 9;
  m_bMute = FALSE;
  m_mszText[0] = m_mszLeftTextIndex[0] = m_mszRightTextIndex[0] = 0;
  m_pTimer = nullptr;
  m_bKeyEnable = TRUE;
  m_bSlideChangeState = m_bSlideChangeLevel = 0;
  m_bTouchMove = m_bTouch = FALSE;
  m_bValueVisible = TRUE;

  // Default range by style.
  if ((style & SLIDE_STYLE_SETTING_COLOR) != 0) {
    // The style bits are tested in order and the first match wins. A colour slider that carries
    // both indicator bits gets 0..2, not 0..1, and the brightness, opacity and font bits are not
    // looked at once the colour bit is set.
    if ((style & SLIDE_STYLE_SETTING_INDICATOR) != 0)
      m_nPosMax = 2;
    else if ((style & SLIDE_STYLE_SETTING_INDICATOR_BG) != 0)
      m_nPosMax = 1;
    else if ((style & (SLIDE_STYLE_SETTING_ON_POPUP | SLIDE_STYLE_SETTING_EXTRACT_COLOR)) != 0)
      m_nPosMax = SLIDE_RGB_COLOR_ITEM;
    else
      m_nPosMax = SLIDE_RGB_COLOR_ITEM - 1;
  } else if ((style & SLIDE_STYLE_SETTING_BRIGHTNESS) != 0) {
    m_nPosMax = SLIDE_BRIGHTNESS_COLOR_ITEM - 1;
    // Brightness starts in the middle of its range, unlike the other styles, which start at 0. The
    // pressed position is set along with it so that both agree before the first touch.
    m_nPosCur = m_nPosPressed = (SLIDE_BRIGHTNESS_COLOR_ITEM - 1) / 2;
  } else if ((style & SLIDE_STYLE_SETTING_OPACITY) != 0) {
    m_nPosMax = SLIDE_OPACITY_COLOR_ITEM - 1;
  } else if ((style & SLIDE_STYLE_SETTING_FONT) != 0) {
    m_nPosMax = 3;
  } else if ((style & SLIDE_STYLE_SCALE_MARK) != 0) {
    m_nPosMax = SLIDE_SCALE_MARK_HORIZONTAL - 1;
  }
  // A missing picture leaves the sizes at 0; the slider still works.
  GetSliderPos();
  // The geometry object is made this early because SetPos takes the track margin from it but does
  // not create it; without the object SetPos works with a margin of 0.
  if (m_pSliderPos != nullptr) m_pSliderPos->GetBitmapValue();
  return TRUE;
}

BOOL CWsSlideControl::Resize() {
  WsApplyBorder(this);
  // This runs after Initialize, so for the border style it replaces the plain slider font that was
  // set there.
  SetFont(WsGetFont(this, (GetWindowStyle() & SLIDE_STYLE_BG_BORDER) != 0 ? WS_FONT_SLIDE_BORDER
                                                                          : WS_FONT_SLIDE));
  AdjustClientRect();
  return TRUE;
}

// ---- Companion objects ---------------------------------------------------------------------

CWsSliderPos* CWsSlideControl::GetSliderPos() {
  // Made on first use and kept until the destructor. If the allocation gives null, the
  // out-of-memory error is set and null is returned, so callers must check the result; the next
  // call tries again.
  if (m_pSliderPos == nullptr) {
    m_pSliderPos = new CWsSliderPos(this);
    if (m_pSliderPos == nullptr) WsSetNoMemoryError();
  }
  return m_pSliderPos;
}

CWsSlideView* CWsSlideControl::GetSlideView() {
  if (m_pSlideView == nullptr) {
    m_pSlideView = new CWsSlideView(this);
    if (m_pSlideView == nullptr) WsSetNoMemoryError();
  }
  return m_pSlideView;
}

CWsSlideScaleMark* CWsSlideControl::GetSlideScaleMark() {
  if (m_pSlideScaleMark == nullptr) {
    // The style is read once, when the tick row is made. Changing the vertical bit afterwards does
    // not swap the object for the other orientation.
    if ((GetWindowStyle() & SLIDE_STYLE_VERTICAL) != 0)
      m_pSlideScaleMark = new CWsSlideScaleMarkVertical(this);
    else
      m_pSlideScaleMark = new CWsSlideScaleMarkHorizontal(this);
    if (m_pSlideScaleMark == nullptr) WsSetNoMemoryError();
  }
  return m_pSlideScaleMark;
}

// ---- Range, position, texts ----------------------------------------------------------------

BOOL CWsSlideControl::SetRange(int posMin, int posMax) {
  // A refused range leaves the old one in place. Equal ends are allowed and give a slider with one
  // position. The current position and the thumb's pixel stay as they were, so call SetPos
  // afterwards to place the thumb in the new range.
  if (!REQUIRE_TEXT(!(posMin < 0 || posMax < 0), "!( posMin < 0 || posMax < 0 )")) return FALSE;
  if (!REQUIRE_TEXT(posMin <= posMax, "posMin <= posMax")) return FALSE;
  m_nPosMin = posMin;
  m_nPosMax = posMax;
  return TRUE;
}

BOOL CWsSlideControl::GetRange(int* pPosMin, int* pPosMax) {
  if (!REQUIRE_TEXT(pPosMin != nullptr, "pPosMin")) return FALSE;
  if (!REQUIRE_TEXT(pPosMax != nullptr, "pPosMax")) return FALSE;
  ASSERT_TEXT(m_nPosMin >= 0, "m_nPosMin >= 0");
  ASSERT_TEXT(m_nPosMax >= 0, "m_nPosMax >= 0");
  *pPosMin = m_nPosMin;
  *pPosMax = m_nPosMax;
  return TRUE;
}

int CWsSlideControl::ClampToRange(int pos) const {
  // Relies on the minimum not being above the maximum, which SetRange enforces.
  if (pos < m_nPosMin) return m_nPosMin;
  if (pos > m_nPosMax) return m_nPosMax;
  return pos;
}

// Stores the position exactly as given, even outside the range, and works out the thumb's pixel
// from it. Only the pixel is clamped, so GetPos can return a value beyond the ends. It neither
// redraws nor notifies; callers do that.
BOOL CWsSlideControl::SetPos(int pos) {
  const INT32 style = GetWindowStyle();
  // An existing tick row is kept in step, but none is created here. With 11 ticks over 0..100,
  // position 50 gives 50 * 11 / 101 = index 5.
  if ((style & SLIDE_STYLE_SCALE_MARK) != 0 && m_pSlideScaleMark != nullptr) {
    const int span = m_nPosMax - m_nPosMin + 1;
    int n = span > 0 ? pos * m_pSlideScaleMark->GetTickCount() / span : 0;
    if (n < 0) n = 0;
    if (n > m_pSlideScaleMark->GetTickCount() - 1) n = m_pSlideScaleMark->GetTickCount() - 1;
    m_pSlideScaleMark->SetInnerPos(n);
  }
  // The pressed position moves along too, so a drag that is cancelled later returns here.
  m_nPosCur = m_nPosPressed = pos;

  const int w = GetWindowRect().w;
  const int m = m_pSliderPos != nullptr ? m_pSliderPos->GetSlideMinusWidth() : 0;
  const BOOL bHorizontal = CWsLibIsScreenHorizontal(GetHandle());
  int track = w - 2 * m;
  // On a horizontal screen the progress bar has just the right half of the window, less the
  // margins and the width of a two-digit number drawn in the number font.
  if ((style & SLIDE_STYLE_PROGRESS_BAR) != 0 && bHorizontal) {
    INT32 nw = 0, nh = 0;
    static const MCHAR kDigits[] = {'0', '0', 0};
    WmGetTextExtent(WsGetFont(this, WS_FONT_SLIDE_NUMBER), kDigits, &nw, &nh);
    track = w / 2 - 2 * m - nw;
  }
  const int x0 = m + (bHorizontal ? w / 2 : 0);
  // An empty range has no pixel ratio: the thumb stands at the origin. A
  // position outside the range is placed at the nearer end.
  const int span = m_nPosMax - m_nPosMin;
  // The step is cut to whole pixels, so the thumb may stop a little before the track's end. With
  // width 200, margin 10 and range 0..7 on a non-horizontal screen, the track is 180, the step 25,
  // and position 7 lands at 10 + 175 = 185 instead of 190.
  const int r = span > 0 ? (int)((float)track / (float)span) : 0;
  m_nSlideMoveX = x0 + (ClampToRange(pos) - m_nPosMin) * r;
  if ((style & SLIDE_STYLE_PROGRESS_BAR) != 0) m_nslideReleasedX = m_nSlideMoveX;
  return TRUE;
}

BOOL CWsSlideControl::SetText(const MCHAR* text) { return CopyText(m_mszText, text); }

BOOL CWsSlideControl::GetText(MCHAR* buf) const {
  if (!REQUIRE_TEXT(buf != nullptr, "pszText")) return FALSE;
  // No size is passed in, so the caller's buffer must hold the text and its terminator, up to
  // SLIDE_TEXT_MAX characters.
  memcpy(buf, m_mszText, sizeof(MCHAR) * (size_t)(StrLen(m_mszText) + 1));
  return TRUE;
}

BOOL CWsSlideControl::SetTextIndex(int which, const MCHAR* text) {
  // Returns FALSE just for a text that is too long. An index that is neither left nor right
  // changes nothing and still gives TRUE.
  if (which == SLIDE_LEFT_TEXT_INDEX) return CopyText(m_mszLeftTextIndex, text);
  if (which == SLIDE_RIGHT_TEXT_INDEX) return CopyText(m_mszRightTextIndex, text);
  return TRUE;
}

BOOL CWsSlideControl::GetTextIndex(int which, MCHAR* buf) const {
  if (!REQUIRE_TEXT(buf != nullptr, "pszText")) return FALSE;
  // This test is needed because PeekTextIndex answers with the right text for every index but the
  // left one. An unknown index leaves buf untouched, so the caller should not read it unless it
  // was filled beforehand.
  if (which != SLIDE_LEFT_TEXT_INDEX && which != SLIDE_RIGHT_TEXT_INDEX) return TRUE;
  const MCHAR* s = PeekTextIndex(which);
  memcpy(buf, s, sizeof(MCHAR) * (size_t)(StrLen(s) + 1));
  return TRUE;
}

BOOL CWsSlideControl::SetLevelNumber(int n) {
  // The border look takes 5 alone; the others take 5, 6, 8 or 9, so 7 is refused. A refused number
  // leaves the old one in force.
  if ((GetWindowStyle() & SLIDE_STYLE_BG_BORDER) != 0) {
    if (n != 5) return FALSE;
  } else if (n != 5 && n != 6 && n != 8 && n != 9) {
    return FALSE;
  }
  m_nLevelNumber = n;
  return TRUE;
}

BOOL CWsSlideControl::GetLevelNumber(int* pN) const {
  if (!REQUIRE_TEXT(pN != nullptr, "pLevelNumber")) return FALSE;
  *pN = m_nLevelNumber;
  return TRUE;
}

BOOL CWsSlideControl::GetMute(BOOL* pB) const {
  if (!REQUIRE_TEXT(pB != nullptr, "pbMute")) return FALSE;
  *pB = m_bMute;
  return TRUE;
}

BOOL CWsSlideControl::GetKeyEnable(BOOL* pB) const {
  if (!REQUIRE_TEXT(pB != nullptr, "pbKeyEnable")) return FALSE;
  *pB = m_bKeyEnable;
  return TRUE;
}

// ---- Setting sliders -----------------------------------------------------------------------

COLOR32 CWsSlideControl::GetSettingRGB() {
  // These setting calls use the view if it exists but do not create it; GetSlideView does that,
  // for example on the first draw. Until then the readers give a fallback, 0 here and -1 in the
  // others, and the colour setters return FALSE without keeping the colour.
  return m_pSlideView != nullptr ? m_pSlideView->GetSettingRGB() : 0;
}
int CWsSlideControl::GetSettingBrightness() {
  return m_pSlideView != nullptr ? m_pSlideView->GetSettingBrightness() : -1;
}
int CWsSlideControl::GetSettingOpacity() {
  return m_pSlideView != nullptr ? m_pSlideView->GetSettingOpacity() : -1;
}
COLOR32 CWsSlideControl::GetSettingRGBWithBrightness() {
  return m_pSlideView != nullptr ? m_pSlideView->GetSettingRGBWithBrightness() : (COLOR32)-1;
}
int CWsSlideControl::GetSettingFont() {
  return m_pSlideView != nullptr ? m_pSlideView->GetSettingFont() : -1;
}
BOOL CWsSlideControl::SetSettingRGB(COLOR32 c) {
  return m_pSlideView != nullptr ? m_pSlideView->SetSettingRGB(c) : FALSE;
}
BOOL CWsSlideControl::SetSettingExtractedRGB(COLOR32 c) {
  return m_pSlideView != nullptr ? m_pSlideView->SetSettingExtractedRGB(c) : FALSE;
}
BOOL CWsSlideControl::SetTransparentBg(WmBitmap* pbm) {
  // Without a view the picture is not kept although the result is TRUE, so the view has to exist
  // before this call has an effect.
  return m_pSlideView != nullptr ? m_pSlideView->SetTransparentBg(pbm) : TRUE;
}

// ---- Window listener -----------------------------------------------------------------------

void CWsSlideControl::RedrawSelf() {
  // The handle is copied first because drawing can run code that destroys this slider. After the
  // draw just the handle is used, and the window is shown if it still exists. Callers should touch
  // no member after this call unless they check the window again.
  const HWIN h = GetHandle();
  pWindowManager->CallDrawWindowNoChangeZOrder(h, FALSE, TRUE);
  if (pWindowManager->IsWindowValid(h)) pWindowManager->ShowWindow(h);
}

BOOL CWsSlideControl::OnReloadLayout() {
  WmRect rect;
  // The rectangle is replaced only when the layout resource supplies one; otherwise the old size
  // stays. The slide rectangle keeps its origin at 0, 0 because it is relative to the window.
  if (RsrcFormWindowGetRect(GetHandle(), &rect) == 1) {
    SetWindowRect(rect);
    m_rcSlide.w = rect.w;
    m_rcSlide.h = rect.h;
    m_bSliding = FALSE;
  }
  AdjustClientRect();
  if (m_pSliderPos != nullptr) m_pSliderPos->GetBitmapValue();
  // The progress bar's thumb pixel depends on the window width, so it is worked out again after
  // the new rectangle and picture sizes are in. Calling SetPos with the current position keeps the
  // value itself.
  if ((GetWindowStyle() & SLIDE_STYLE_PROGRESS_BAR) != 0) SetPos(m_nPosCur);
  return TRUE;
}

BOOL CWsSlideControl::Draw(WmState* pState, const WmEvent& event) {
  // The first draw creates the view. If that fails, nothing is painted and the event still counts
  // as handled.
  if (GetSlideView() != nullptr) m_pSlideView->Draw(pState, event);
  return TRUE;
}

BOOL CWsSlideControl::Resize(WmState*, const WmEvent&) { return Resize(); }

BOOL CWsSlideControl::FocusIn(WmState* pState, const WmEvent& event) {
  // Gaining and losing focus both go to the view's Focus, which gets the event and so can tell
  // them apart.
  if (GetSlideView() != nullptr) m_pSlideView->Focus(pState, event);
  return TRUE;
}

BOOL CWsSlideControl::FocusOut(WmState* pState, const WmEvent& event) {
  if (GetSlideView() != nullptr) m_pSlideView->Focus(pState, event);
  return TRUE;
}

// ---- Keys ----------------------------------------------------------------------------------

BOOL CWsSlideControl::KeyStep(UINT16 keyCode) {
  // Moves the position by one key step and reports whether it changed. It treats any key but left
  // as right, so callers filter with IsArrowKey first. It changes the position alone; KeyPressed
  // then calls SetPos for the pixel.
  const BOOL bSetting = (GetWindowStyle() & SLIDE_STYLE_SETTING_REPEAT) != 0;
  const BOOL bRepeat = m_pTimer != nullptr;
  const int before = m_nPosCur;
  if (keyCode == VK_HP_LEFT) {
    // Sliders with the repeat style wrap round, but only from the end itself. Others stop at the
    // end, and the unchanged position makes the caller skip the redraw.
    if (bSetting && m_nPosCur <= m_nPosMin) {
      m_nPosCur = m_nPosMax;
    } else if (m_nPosCur > m_nPosMin) {
      int d = m_nStep;
      // While the repeat timer exists, a step covers four more positions, provided the larger step
      // stays in range. With step 1 and range 0..20, a held left key goes from 10 to 5 to 0, but
      // from 4 it goes to 3, so the end is approached singly.
      if (bSetting && bRepeat && m_nPosCur >= m_nPosMin + m_nStep + 4) d += 4;
      m_nPosCur -= d;
      if (m_nPosCur < m_nPosMin) m_nPosCur = m_nPosMin;
    }
  } else {
    if (bSetting && m_nPosCur >= m_nPosMax) {
      m_nPosCur = m_nPosMin;
    } else if (m_nPosCur < m_nPosMax) {
      int d = m_nStep;
      if (bSetting && bRepeat && m_nPosCur <= m_nPosMax - m_nStep - 4) d += 4;
      m_nPosCur += d;
      if (m_nPosCur > m_nPosMax) m_nPosCur = m_nPosMax;
    }
  }
  return m_nPosCur != before;
}

BOOL CWsSlideControl::KeyPressed(WmState* pState, const WmEvent& event) {
  if ((GetWindowStyle() & SLIDE_STYLE_SCALE_MARK) != 0 && GetSlideScaleMark() != nullptr) {
    // The tick row moves by whole ticks itself; a second step of the
    // slider's own would skip a tick.
    m_pSlideScaleMark->KeyPressed(pState, event);
    return TRUE;
  }
  if (!m_bKeyEnable) return TRUE;
  const UINT16 key = event.key.keyCode;
  // Keys are ignored during a drag, so the finger and the keys do not both move the thumb.
  if (!IsArrowKey(key) || m_bTouchMove) return TRUE;
  // A key step redraws but sends no notification; the owner reads the new value with GetPos.
  // RedrawSelf comes last because the slider may be gone after it.
  if (KeyStep(key)) {
    SetPos(m_nPosCur);
    RedrawSelf();
  }
  return TRUE;
}

void CWsSlideControl::ReleaseTimer() {
  if (m_pTimer == nullptr) return;
  // The field is cleared before the delete, so anything that runs while the timer is being
  // destroyed already sees that no repeat is active.
  CWsTimerAdaptor* p = m_pTimer;
  m_pTimer = nullptr;
  delete p;
}

BOOL CWsSlideControl::KeyLongPressed(WmState*, const WmEvent& event) {
  if ((GetWindowStyle() & SLIDE_STYLE_SETTING_REPEAT) == 0 || !m_bKeyEnable) return TRUE;
  if (!IsArrowKey(event.key.keyCode)) return TRUE;
  // One timer is used for the whole repeat and kept if a second long press arrives. Its name
  // carries the window handle, which tells the timers of several sliders apart. The name takes at
  // most 20 + 11 characters plus the terminator, so 40 is enough.
  if (m_pTimer == nullptr) {
    char name[40];
    snprintf(name, sizeof(name), "SlideLongPressTimer_%d", (int)GetHandle());
    m_pTimer = CWsTimerAdaptor::CreateTimer(name, this);
    if (m_pTimer == nullptr) return FALSE;
  }
  m_nKeyCode = event.key.keyCode;
  // If the start fails, the timer object must go as well, because its mere existence makes KeyStep
  // take the larger steps and IsKeyRepeating return TRUE.
  if (!m_pTimer->StartTimer(SLIDE_KEY_REPEAT_MS)) {
    ReleaseTimer();
    return FALSE;
  }
  return TRUE;
}

BOOL CWsSlideControl::KeyReleased(WmState*, const WmEvent& event) {
  if ((GetWindowStyle() & SLIDE_STYLE_SETTING_REPEAT) == 0) return TRUE;
  // Releasing any key stops the repeat. For an arrow key the timer is deleted before the redraw,
  // so the view is drawn with IsKeyRepeating already FALSE.
  if (m_bKeyEnable && IsArrowKey(event.key.keyCode)) {
    ReleaseTimer();
    RedrawSelf();
  } else {
    ReleaseTimer();
  }
  return TRUE;
}

void CWsSlideControl::OnTimer(CWsTimerAdaptor*) {
  const HWIN h = GetHandle();
  // The repeat ends by itself when the focus has moved on, since the key release may then go to
  // another window.
  if (CWsLibGetFocusWindowByMain(h) != h) {
    ReleaseTimer();
    return;
  }
  // Each tick is turned into an ordinary key press for this window and sent through event
  // processing, so it reaches KeyPressed by the usual path. The timer still exists at that moment,
  // which gives KeyStep its larger step.
  WmEvent e;
  memset(&e, 0, sizeof(e));
  e.key.type = EV_KEY_PRESSED;
  e.key.id = WmGetNextEventID();
  e.key.hDestEventHandler = VEZU::CWmWindow::GetEventHandler();
  e.key.hDestWindow = h;
  e.key.keyCode = (UINT16)m_nKeyCode;
  WmProcessEvent(&e);
  // The key may have destroyed the slider.
  if (!pWindowManager->IsWindowValid(h) || pWindowManager->GetWindow(h) != this) return;
  // The timer is started anew after each step, so the next interval begins once the key has been
  // handled. It may already be null if the key press ended the repeat.
  if (m_pTimer != nullptr && !m_pTimer->StartTimer(SLIDE_KEY_REPEAT_MS)) ReleaseTimer();
}

// ---- Touch ---------------------------------------------------------------------------------

BOOL CWsSlideControl::TouchPressed(WmState* pState, const WmEvent& event) {
  if (!GetEnable()) return FALSE;
  if ((GetWindowStyle() & SLIDE_STYLE_SCALE_MARK) != 0 && GetSlideScaleMark() != nullptr) {
    // The tick row maps touches to ticks and notifies itself.
    m_pSlideScaleMark->TouchPressed(pState, event);
    return TRUE;
  }
  m_bTouchMove = FALSE;
  m_bTouch = TRUE;
  if (GetSliderPos() == nullptr) return TRUE;
  // The geometry object turns the touch point into a position, with -1 meaning off the track. Such
  // a press changes neither the position nor the point a drag returns to.
  const int p = m_pSliderPos->GetSliderPos(event.touch.rectX, event.touch.rectY);
  if (p == -1) return TRUE;
  // The transparent look does not follow the finger: only a tap at one of
  // its ends moves it, by one, on release.
  if ((GetWindowStyle() & SLIDE_STYLE_BG_TRANSPARENT) == 0) m_nPosCur = ClampToRange(p);
  // This is taken after the position has moved to the finger. A cancelled drag therefore returns
  // to where the finger came down, not to the value held before the touch.
  m_nPosPressed = m_nPosCur;
  // From here until SetPos runs again this field holds the finger's x, and TouchMoved compares
  // against it to find the direction.
  m_nSlideMoveX = event.touch.rectX;
  RedrawSelf();
  return TRUE;
}

BOOL CWsSlideControl::TouchMoved(WmState* pState, const WmEvent& event) {
  if (!GetEnable()) return FALSE;
  const HWIN h = GetHandle();
  const INT32 style = GetWindowStyle();
  if ((style & SLIDE_STYLE_SCALE_MARK) != 0 && GetSlideScaleMark() != nullptr) {
    // The tick row maps touches to ticks and notifies itself.
    m_pSlideScaleMark->TouchMoved(pState, event);
    return TRUE;
  }
  if ((style & SLIDE_STYLE_BG_TRANSPARENT) != 0) return FALSE;
  if (GetSliderPos() == nullptr) return FALSE;
  const HGC hGC = __WmCreateWindowGC(h, __FILE__, __LINE__);
  // From here on, each way out must delete the graphics context.
  if (hGC == -1) return FALSE;
  const int x = event.touch.rectX;
  const int p = m_pSliderPos->GetSliderPos(x, event.touch.rectY);
  if (p == -1) {
    // Off the track: the release handler ends the drag and puts the
    // pressed position back.
    __WmDeleteGC(hGC, FALSE, __FILE__, __LINE__);
    return TouchReleased(pState, event);
  }
  // The direction comes from x alone. One move sends at most one notification, however many levels
  // it crosses: going from position 6 to 4 sends a single LEVEL_DOWN. If the finger moves left but
  // stays within the same level, nothing is sent.
  if (x < m_nSlideMoveX) {
    m_bSlideChangeState = 1;
    m_bTouchMove = m_bTouch = TRUE;
    const int old = m_nPosCur;
    m_nPosCur = p > m_nPosMin ? p : m_nPosMin;
    if (p < old) {
      pWindowManager->NotifyWindow(h, h, SLIDE_NOTIFY_LEVEL_DOWN, 0, 0, nullptr);
      m_bSlideChangeLevel = 1;
    }
  } else if (x > m_nSlideMoveX) {
    m_bSlideChangeState = 2;
    m_bTouchMove = m_bTouch = TRUE;
    const int old = m_nPosCur;
    m_nPosCur = p < m_nPosMax ? p : m_nPosMax;
    if (p > old) {
      pWindowManager->NotifyWindow(h, h, SLIDE_NOTIFY_LEVEL_UP, 0, 0, nullptr);
      m_bSlideChangeLevel = 2;
    }
  } else {
    // The finger's x did not change, as in a purely vertical move, so no direction is set and the
    // drawing below is skipped.
    m_bSlideChangeState = m_bSlideChangeLevel = 0;
    m_bTouchMove = m_bTouch = FALSE;
  }
  // The handler of the notification may have destroyed the slider. The local handle and context
  // are enough to clean up and leave without touching a member.
  if (pWindowManager->GetWindow(h) != this) {
    __WmDeleteGC(hGC, FALSE, __FILE__, __LINE__);
    return TRUE;
  }
  m_nSlideMoveX = x;
  if (m_bSlideChangeState != 0) {
    // Each look has its own way to follow the finger. Brightness draws into the context made above
    // and shows it only if something was drawn, the border look has its view draw the level
    // change, and the rest redraw the whole window.
    if ((style & SLIDE_STYLE_LCDBRIGHTNESS) != 0) {
      if (GetSlideView() != nullptr && m_pSlideView->DrawMoveBrightness(hGC)) WmShowGC(hGC);
    } else if ((style & SLIDE_STYLE_BG_BORDER) != 0) {
      if (GetSlideView() != nullptr)
        m_pSlideView->DrawMoveToneVolume(m_bSlideChangeLevel, m_pSliderPos->GetSlideBgWidth(),
                                         m_pSliderPos->GetSlideBgHeight());
    } else {
      RedrawSelf();
    }
  }
  // The drawing above can end with the window gone, and its context with it, so the context is
  // tested before it is deleted.
  if (WmIsGCValid(hGC)) __WmDeleteGC(hGC, FALSE, __FILE__, __LINE__);
  return TRUE;
}

BOOL CWsSlideControl::TouchReleased(WmState* pState, const WmEvent& event) {
  if (!GetEnable()) return FALSE;
  const HWIN h = GetHandle();
  const INT32 style = GetWindowStyle();
  if ((style & SLIDE_STYLE_SCALE_MARK) != 0 && GetSlideScaleMark() != nullptr) {
    // The tick row maps touches to ticks and notifies itself.
    m_pSlideScaleMark->TouchReleased(pState, event);
    return TRUE;
  }
  m_bSlideChangeState = 0;
  if (GetSliderPos() == nullptr) return TRUE;
  // These styles need the thumb put on the exact pixel of its position after the touch; the others
  // keep the finger's last x.
  const BOOL bReapply = (style & (SLIDE_STYLE_PROGRESS_BAR | SLIDE_STYLE_TOUCH)) != 0;
  const int p = m_pSliderPos->GetSliderPos(event.touch.rectX, event.touch.rectY);
  if (p == -1) {
    // Without a drag there is nothing to undo, so an off-track release ends here without a redraw
    // or notification.
    if (!m_bTouchMove) return TRUE;
    // A drag that left the track: back to where the touch began, and
    // nobody is told.
    m_nPosCur = m_nPosPressed;
    if (bReapply) SetPos(m_nPosCur);
    m_bTouch = FALSE;
    m_bTouchMove = FALSE;
  } else {
    const int q = ClampToRange(p);
    if ((style & SLIDE_STYLE_BG_TRANSPARENT) != 0) {
      // With range 0..10 and position 4, a tap on the right end gives 5 and a tap on the left end
      // gives 3. A tap between the ends keeps 4, but the notification below is still sent.
      if (q == m_nPosMin) {
        if (m_nPosCur > m_nPosMin) --m_nPosCur;
      } else if (q == m_nPosMax) {
        if (m_nPosCur < m_nPosMax) ++m_nPosCur;
      }
    } else {
      m_nPosCur = q;
    }
    // Flags and positions are settled before the notification, so a handler that asks the slider
    // for its state gets the finished result. The new position travels in the notification too.
    m_bTouch = m_bTouchMove = FALSE;
    m_nPosPressed = m_nPosCur;
    if (bReapply) SetPos(m_nPosCur);
    pWindowManager->NotifyWindow(h, h, SLIDE_NOTIFY_TOUCHED, (ULONG)m_nPosCur, 0, nullptr);
    if (pWindowManager->GetWindow(h) != this) return TRUE;
  }
  RedrawSelf();
  return TRUE;
}

BOOL CWsSlideControl::TouchFlicked(WmState* pState, const WmEvent& event) {
  // A flick ends the touch exactly as lifting the finger does, including the notification.
  return TouchReleased(pState, event);
}

BOOL CWsSlideControl::TouchFocusOut(WmState*, const WmEvent&) {
  if (!GetEnable()) return FALSE;
  // Just the touched state is dropped; the position stays where the last press or move left it.
  m_bTouch = FALSE;
  RedrawSelf();
  return TRUE;
}

BOOL CWsSlideControl::TouchIndicated(WmState*, const WmEvent&) {
  if (!GetEnable()) return FALSE;
  __AppSndPlayEffectSound(APP_SND_EFFECT_TOUCH_START, nullptr, nullptr, TRUE);
  return TRUE;
}

// These touch events change nothing in the slider. The result is simply whether it is enabled.
BOOL CWsSlideControl::TouchLongPressed(WmState*, const WmEvent&) { return GetEnable(); }
BOOL CWsSlideControl::TouchDoublePressed(WmState*, const WmEvent&) { return GetEnable(); }
BOOL CWsSlideControl::TouchFocusIn(WmState*, const WmEvent&) { return GetEnable(); }
BOOL CWsSlideControl::TouchFlickHeld(WmState*, const WmEvent&) { return GetEnable(); }
BOOL CWsSlideControl::TouchDragged(WmState*, const WmEvent&) { return GetEnable(); }
BOOL CWsSlideControl::TouchDropped(WmState*, const WmEvent&) { return GetEnable(); }
BOOL CWsSlideControl::TouchUIActivated(WmState*, const WmEvent&) { return GetEnable(); }
