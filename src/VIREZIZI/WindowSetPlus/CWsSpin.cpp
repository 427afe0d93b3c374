// The spin box (CWsSpin.h): creation and the style heights, the arrow and
// frame pictures, item storage, stepping, keys, touches, focus, colours,
// painting of the four looks and the marquee of long texts.
//
// Relies on the widget conventions, the timer adaptor, the window core,
// the graphics core, the resource manager (window bitmaps, forms), the NV
// manager and the application sound service; the variants' constructors
// (CWsSpinCalendar, CWsSpinSetupWizard, CWsSpinItemColor) for Create.
#include "CWsSpin.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "CWsSpinCalendar.h"
#include "CWsSpinItemColor.h"
#include "CWsSpinSetupWizard.h"
#include "CWsWheelList.h"
#include "DiagMgr.h"
#include "NvItemIds.h"
#include "NvMgr.h"
#include "RsrcForm.h"
#include "RsrcMgr.h"
#include "WmGrpInterfaceCIF.h"
#include "appsnd/AppSnd.h"
#include "wmtext/WmText.h"

namespace {
VEZU::CWmWindowManager* const pWindowManager = VEZU::CWmWindowManager::GetInstance();

// GetAbbreviatedText writes this character over the last one it keeps of a text that is too wide.
constexpr MCHAR ABBREVIATION_MARK = 0x20AD;
constexpr UINT16 VK_SPIN_WHEEL_RIGHT = 0xBF;  // keys that only light an arrow
constexpr UINT16 VK_SPIN_WHEEL_LEFT = 0xC0;
// Taken off at both ends, so a box 192 wide leaves 182 for the text.
constexpr INT32 SPIN_TEXT_INSET = 5;  // item text inset from the box ends

// Frame picture indexes of the spin-box bitmap file, three sets of eight in
// WsSpinBoxBitmap order (only the first set is drawn).
constexpr INT32 kSpinBoxIndex[SPIN_BOX_SET_COUNT][SPIN_BOX_BITMAP_COUNT] = {
    {5, 7, 9, 11, 13, 15, 17, 19},
    {21, 25, 22, 26, 27, 23, 28, 24},
    {6, 8, 10, 12, 14, 16, 18, 20},
};

// Arrow picture indexes (-1 none) of one case: LeftUp, RightUp, LeftDown,
// RightDown, LeftNoFocus, RightNoFocus, LeftFocus, RightFocus.
struct ArrowIndexes {
  // LoadArrow walks its slots in this same order, so the two lists must be changed together.
  INT32 idx[8];
};

// The cases are tested in order and the first match wins: a wheel list overrides the style, and a
// popup style overrides the plain ones. An index of -1 makes the loader return null for that slot.
ArrowIndexes ArrowIndexesFor(BOOL bWheel, INT32 style, BOOL bTouch, BOOL bTheme4) {
  if (bWheel) return {{1, 3, 0, 2, 0, 2, -1, -1}};
  if ((style & SPIN_STYLE_POPUP) != 0) return {{13, 15, 13, 15, 12, 14, -1, -1}};
  if ((style & (SPIN_STYLE_TITLE_NONE | SPIN_STYLE_TITLE_TOP_PLAIN | SPIN_STYLE_MYSCREEN)) != 0)
    return {{bTouch ? 4 : 9, bTouch ? 6 : 11, bTheme4 ? 12 : 5, bTheme4 ? 14 : 7, 4, 6, 1, 3}};
  return {{bTouch ? 4 : 5, bTouch ? 6 : 7, bTheme4 ? 13 : 5, bTheme4 ? 15 : 7, 4, 6, 1, 3}};
}

// Takes the pointer by reference and clears it, so a slot can be freed twice or reloaded without
// harm.
void FreeBitmap(WmBitmap*& p) {
  if (p != nullptr) RsrcFreeBitmap(p);
  p = nullptr;
}

// Measures with the font set in the GC, so the caller sets the font first. A failed measurement
// counts as width and height 0, which makes the text appear to fit.
INT32 TextWidth(HGC hGC, const MCHAR* text, INT32* pH = nullptr,
                const char* who = "CWsSpin::DrawSpinText") {
  INT32 w = 0, h = 0;
  if (!WmGetGCTextExtent(hGC, text, &w, &h)) {
    SysDebugPrintf(WS_CODE_INFO, "%s: WmGetTextExtent returns FALSE.\n", who);
    w = h = 0;
  }
  if (pH != nullptr) *pH = h;
  return w;
}

// For use where only a window handle exists, as in StyleHeight, which runs before the spin is
// created.
INT32 ShapeOf(HWIN hWin, INT32 id) { return CWsShapeConfig::GetGlobalShapeByWindow(id, hWin); }
}  // namespace

// ---- Creation -----------------------------------------------------------------------------

INT32 CWsSpin::StyleHeight(HWIN hWinParent, INT32 spinStyle) {
  // Callers choose only the width of a spin; its height follows from the style and the parent. It
  // is worked out from the parent's handle because Create needs it before there is a spin.
  const INT32 style = spinStyle | SPIN_STYLE_DOUBLE_SLIDE;
  VEZU::CWmWindow* pParent = CWmLibGetWindow(hWinParent);
  const BOOL bWheel = pParent != nullptr && pParent->GetWindowType() == WINDOW_WHEELLIST;
  // The untitled styles are settled first, as only they have separate heights for a wheel list.
  // There the parent's style 1 selects the ordinary wheel height and any other style the special
  // one.
  if ((style & SPIN_STYLE_NO_TITLE_ANY) != 0) {
    if (bWheel)
      return ShapeOf(hWinParent, pParent->GetWindowStyle() == 1
                                     ? WS_SHAPE_WHEELLIST_SPIN_HEIGHT
                                     : WS_SHAPE_WHEELLIST_SPECIAL_SPIN_HEIGHT);
    if ((style & SPIN_STYLE_TITLE_CALENDAR) != 0)
      return ShapeOf(hWinParent, WS_SHAPE_SPIN_TITLE_CALENDAR_HEIGHT);
    if ((style & (SPIN_STYLE_ITEM_COLOR | SPIN_STYLE_TITLE_NONE_WITH_BG)) != 0)
      return ShapeOf(hWinParent, WS_SHAPE_SPIN_ITEM_COLOR_HEIGHT);
    return ShapeOf(hWinParent, WS_SHAPE_SPIN_HEIGHT);
  }
  struct Row {
    INT32 bit;
    INT32 shape;
  };
  // The first row whose bit is set wins, so the order of rows is the priority when a style carries
  // several bits.
  static constexpr Row kRows[] = {
      {SPIN_STYLE_TITLE_LEFT, WS_SHAPE_SPIN_LEFT_TITLE_HEIGHT},
      {SPIN_STYLE_TITLE_TOP, WS_SHAPE_SPIN_POPUP_TOP_TITLE_HEIGHT},
      {SPIN_STYLE_POPUP_TITLE_LEFT, WS_SHAPE_SPIN_POPUP_LEFT_TITLE_HEIGHT},
      {SPIN_STYLE_POPUP_TITLE_TOP, WS_SHAPE_SPIN_POPUP_TOP_TITLE_HEIGHT},
      {SPIN_STYLE_TITLE_TOP_PLAIN, WS_SHAPE_SPIN_TITLE_TOP_PLAIN_HEIGHT},
      {SPIN_STYLE_TITLE_CALENDAR, WS_SHAPE_SPIN_TITLE_CALENDAR_HEIGHT},
      {SPIN_STYLE_MYSCREEN, WS_SHAPE_SPIN_MYSCREEN_HEIGHT},
      {SPIN_STYLE_SETUP_WIZARD, WS_SHAPE_SPIN_SW_HEIGHT},
  };
  for (const Row& r : kRows)
    if ((style & r.bit) != 0) return ShapeOf(hWinParent, r.shape);
  // A style that matches no row is reported and yields height 0.
  ASSERT_TEXT(FALSE, "There's no matching spin style");
  return 0;
}

// A constructor cannot return a result, so failure is left in the error code for the creating
// function to read.
CWsSpin::CWsSpin(WmScreen screen, HWIN hParent, INT32 style, const WmRect& rect)
    : VEZU::CWmWindow(WINDOW_SPIN, screen, hParent, "UNKNOWN") {
  VEZU::CWmWindowListener::SetType(LISTENER_TYPE_WINDOW);
  VEZU::CWmKeyListener::SetType(LISTENER_TYPE_KEY);
  VEZU::CWmFocusListener::SetType(LISTENER_TYPE_FOCUS);
  VEZU::CWmTouchListener::SetType(LISTENER_TYPE_TOUCH);
  SetClassName("CWsSpin");
  // These pointers are cleared before the first possible return: the destructor frees them, and
  // the loaders free a slot before filling it, so both need null or a real picture there.
  m_pTimer = nullptr;
  m_pbmButtonLeftUp = m_pbmButtonRightUp = m_pbmButtonLeftDown = m_pbmButtonRightDown = nullptr;
  m_pbmButtonLeftNoFocus = m_pbmButtonRightNoFocus = nullptr;
  m_pbmButtonLeftFocus = m_pbmButtonRightFocus = nullptr;
  for (WmBitmap*& p : m_arrPbmSpinBox) p = nullptr;
  if (GetErrorCode() != E_SUCCESS) return;
  // Initialize loads the pictures that Resize then checks. If one of the six required arrow
  // pictures is missing, the spin ends up in the error state.
  if (!Initialize(rect, style) || !Resize()) SetErrorCode(E_FAILURE);
}

// Frees what the spin loaded itself, the arrows and the frame, and its timer. Item pictures and
// title icons are only borrowed and are not freed here.
CWsSpin::~CWsSpin() {
  ReleaseTimer();
  FreeBitmap(m_pbmButtonLeftUp);
  FreeBitmap(m_pbmButtonRightUp);
  FreeBitmap(m_pbmButtonLeftDown);
  FreeBitmap(m_pbmButtonRightDown);
  FreeBitmap(m_pbmButtonLeftNoFocus);
  FreeBitmap(m_pbmButtonRightNoFocus);
  FreeBitmap(m_pbmButtonLeftFocus);
  FreeBitmap(m_pbmButtonRightFocus);
  for (WmBitmap*& p : m_arrPbmSpinBox) FreeBitmap(p);
}

// Picks the class from the style bits, calendar first, then setup wizard, then item colour, and
// the plain spin when none is set. WsFinishKeyFirstCreate completes the result in all four cases.
CWsSpin* CWsSpin::Create(HWIN hWinParent, INT32 spinStyle, int x, int y, int w,
                         WsListenerVector* pWinListeners) {
  if (!REQUIRE_TEXT(w > 0, "rectW > 0")) return nullptr;
  const WmRect rect = {x, y, w, StyleHeight(hWinParent, spinStyle)};
  const WmScreen screen = CWmLibGetScreen(hWinParent);
  CWsSpin* p = nullptr;
  if ((spinStyle & SPIN_STYLE_TITLE_CALENDAR) != 0)
    p = new CWsSpinCalendar(screen, hWinParent, spinStyle, rect);
  else if ((spinStyle & SPIN_STYLE_SETUP_WIZARD) != 0)
    p = new CWsSpinSetupWizard(screen, hWinParent, spinStyle, rect);
  else if ((spinStyle & SPIN_STYLE_ITEM_COLOR) != 0)
    p = new CWsSpinItemColor(screen, hWinParent, spinStyle, rect);
  else
    p = new CWsSpin(screen, hWinParent, spinStyle, rect);
  return WsFinishKeyFirstCreate(p, pWinListeners);
}

// Position and width come from the form item. Its height is ignored, since Create derives the
// height from the style.
CWsSpin* CWsSpin::CreateForm(HWIN hWinParent, INT32 spinStyle, INT32 did, INT32 form, INT32 item,
                             WsListenerVector* pWinListeners) {
  CWsSpin* p = WsCreateInForm(hWinParent, did, form, item, [&](const WmRect& rect) {
    return Create(hWinParent, spinStyle, rect.x, rect.y, rect.w, pWinListeners);
  });
  REQUIRE_TEXT(p != nullptr, "pSpin != NULL");
  return p;
}

// Brings all members to their start values and loads the pictures. Window style and wheel-list
// flag have to be set before LoadArrow, which picks its picture indexes by them, and before
// SetColor, which reads the style.
BOOL CWsSpin::Initialize(const WmRect& rect, INT32 style) {
  VEZU::CWmWindow* pParent = GetParentWindow();
  SetFont(WsGetFont(this, WS_FONT_SPIN_TEXT));
  // On a touch screen, or without a parent, the spin uses its own palette. Otherwise it takes over
  // the parent's colours and opacity, so that it blends in.
  if (pWindowManager->IsTouchScreen() || pParent == nullptr) {
    SetBgColor(WsGetColor(this, WS_COLOR_SPIN_UNFOCUSED_BG));
    SetFgColor(WsGetColor(this, WS_COLOR_SPIN_UNFOCUSED_TITLE_TEXT));
  } else {
    SetFgColor(pParent->GetFgColor());
    SetBgColor(pParent->GetBgColor());
    SetBgOpacityLevel(pParent->GetBgOpacityLevel(FALSE), FALSE);
  }
  SetBorderType(0);
  // The double-slide bit is added to whatever the caller passed, so the marquee code guarded by it
  // applies to each new spin.
  SetWindowStyle(style | SPIN_STYLE_DOUBLE_SLIDE);
  SetWindowRect(rect);

  m_bOnWheelList = pParent != nullptr && pParent->GetWindowType() == WINDOW_WHEELLIST;
  // A spin on a wheel list counts as focused from the start and stays so, and so does one with the
  // focused style; FocusOut keeps to the same rule.
  m_bFocused = m_bOnWheelList || (style & SPIN_STYLE_FOCUSED) != 0;
  m_hTimer = -1;
  m_hLongPressTimer = -1;
  m_pTimer = nullptr;
  m_bTouchInd = FALSE;
  m_rcLeftTouchArea = m_rcRightTouchArea = WmRect{0, 0, 0, 0};
  m_pbmTitleNotFocused = m_pbmTitleFocused = nullptr;
  m_pbmTitleTailIconNotFocused = m_pbmTitleTailIconFocused = nullptr;
  m_ptTitleIcon = m_ptTitleTailIcon = WmPoint{0, 0};
  m_ptLeftArrow = m_ptRightArrow = WmPoint{0, 0};
  m_bDrawArrow = TRUE;
  m_bKeyPressed = m_bLeftKeyPressed = m_bRightKeyPressed = FALSE;
  m_arrowWidth = m_arrowHeight = 0;
  m_rcSpinBox = WmRect{0, 0, 0, 0};
  m_bgType = SPIN_BG_TYPE_NONE;
  memset(m_mszTitle, 0, sizeof(m_mszTitle));
  memset(m_mszText, 0, sizeof(m_mszText));
  m_rcTitleText = m_rcItemText = WmRect{0, 0, 0, 0};
  m_slideTitleGuideX = m_slideSpinGuideX = m_slideTitleX = m_slideTextX = 0;
  m_bTitleSlide = m_bTextSlide = m_bTitleIsLong = FALSE;
  // 0 means the title has its turn to scroll, 1 the item text. A spin without title starts with
  // the item text.
  m_slideType = (style & SPIN_STYLE_NO_TITLE_ANY) != 0 ? 1 : 0;
  m_topBorderColor = m_bottomBorderColor = m_boundaryColor = 0;
  m_spinfillColor = m_spintextColor = 0;
  for (int i = 0; i < SPIN_ITEM_NUM_MAX; ++i) {
    m_pbmNormal[i] = m_pbmSelected[i] = nullptr;
    // The default colour is a mark for "no colour of its own"; painting then uses the spin's
    // general colours.
    m_fillColor[i] = m_textColor[i] = SPIN_DEFAULT_ITEM_COLOR;
  }
  m_itemCount = 0;
  // -1 means no item is selected. The first item added changes it to 0.
  m_iSelectedItem = -1;
  m_bUseIcon = FALSE;

  LoadArrow();
  // The colour variant is left without frame pictures; its slots stay null.
  if ((style & SPIN_STYLE_ITEM_COLOR) == 0) LoadSpinBoxBitmap();
  SetColor(FALSE);
  return TRUE;
}

namespace {
// The path buffer starts out zeroed, so a setting that yields nothing leaves it empty. An empty
// path or a negative index gives null without asking the resource manager.
WmBitmap* LoadNvFileBitmap(INT32 nvItem, INT32 index) {
  char path[NV_STR_LEN_MAX + 1] = {};
  NvGetString(nvItem, path);
  return path[0] != '\0' && index >= 0 ? _RsrcLoadWindowBitmap(path, index) : nullptr;
}
}  // namespace

WmBitmap* CWsSpin::LoadSpinBitmap(INT32 index) {
  return LoadNvFileBitmap(NV_SI_WINSET_SPIN_BITMAP_FILE, index);
}

// The picture is loaded anew at each call and belongs to the caller, who has to free it.
WmBitmap* CWsSpin::LoadWheelListBitmap(INT32 index) {
  return LoadNvFileBitmap(NV_SI_WINSET_WHEELLIST_BITMAP_FILE, index);
}

// Reloads all eight arrows, freeing the old ones first. The result is FALSE when one of the first
// six is missing; the two focus pictures may be absent, and their arrow is then left undrawn.
BOOL CWsSpin::LoadArrow() {
  const ArrowIndexes a =
      ArrowIndexesFor(m_bOnWheelList, GetWindowStyle(), pWindowManager->IsTouchScreen(),
                      NvGetInt(NV_SI_MY_THEME_STYLE) == 4);
  WmBitmap** slots[8] = {&m_pbmButtonLeftUp,    &m_pbmButtonRightUp,     &m_pbmButtonLeftDown,
                         &m_pbmButtonRightDown, &m_pbmButtonLeftNoFocus, &m_pbmButtonRightNoFocus,
                         &m_pbmButtonLeftFocus, &m_pbmButtonRightFocus};
  BOOL ok = TRUE;
  for (int i = 0; i < 8; ++i) {
    FreeBitmap(*slots[i]);
    *slots[i] = LoadSpinBitmap(a.idx[i]);
    if (i < 6 && *slots[i] == nullptr) ok = FALSE;
  }
  if (!ok) SysDebugPrintf(WS_CODE_ERR, "CWsSpin::LoadArrow : Bitmap Load fails. \n");
  // The left-up picture sets the size used to lay out both arrows, so the set is expected to share
  // one size.
  if (m_pbmButtonLeftUp != nullptr) {
    m_arrowWidth = m_pbmButtonLeftUp->rectW;
    m_arrowHeight = m_pbmButtonLeftUp->rectH;
  }
  return ok;
}

// Loads set by set and stops at the first failure. In a new spin a filled slot therefore proves
// that all slots before it are filled, and DrawSpinBox relies on this.
void CWsSpin::LoadSpinBoxBitmap() {
  char path[NV_STR_LEN_MAX + 1] = {};
  NvGetString(NV_SI_WINSET_EDITPAGE_BITMAP_FILE, path);
  for (int s = 0; s < SPIN_BOX_SET_COUNT; ++s)
    for (int i = 0; i < SPIN_BOX_BITMAP_COUNT; ++i) {
      // The sets lie one after the other in a flat array: with eight pictures to a set, picture 2
      // of set 1 is in slot 1 * 8 + 2 = 10.
      WmBitmap*& slot = m_arrPbmSpinBox[s * SPIN_BOX_BITMAP_COUNT + i];
      FreeBitmap(slot);
      slot = path[0] != '\0' ? _RsrcLoadWindowBitmap(path, kSpinBoxIndex[s][i]) : nullptr;
      if (slot == nullptr) {
        SysDebugPrintf(WS_CODE_ERR, "CWsSpin::LoadSpinBoxBitmap : Bitmap Load fails. \n");
        return;
      }
    }
}

// Loads nothing itself. It checks that the six required arrows are there, takes the arrow size
// from them and refreshes font, colours and client area.
BOOL CWsSpin::Resize() {
  if (m_pbmButtonLeftUp == nullptr || m_pbmButtonRightUp == nullptr ||
      m_pbmButtonLeftDown == nullptr || m_pbmButtonRightDown == nullptr ||
      m_pbmButtonLeftNoFocus == nullptr || m_pbmButtonRightNoFocus == nullptr) {
    SysDebugPrintf(WS_CODE_ERR,
                   "CWsSpin::resize : Bitmap pointer is invalid! can't get height. \n");
    return FALSE;
  }
  m_arrowWidth = m_pbmButtonLeftUp->rectW;
  m_arrowHeight = m_pbmButtonLeftUp->rectH;
  return Refresh();
}

// Renews what depends on the theme or on the focus. It does not paint; the next draw shows the
// result.
BOOL CWsSpin::Refresh() {
  WsApplyBorder(this);
  SetFont(WsGetFont(this, WS_FONT_SPIN_TEXT));
  SetColor(IsMainFocus() || HasStyle(SPIN_STYLE_FOCUSED));
  AdjustAbsClientRect();
  return TRUE;
}

// After a layout change the form gives position and width again, while the height is recomputed
// from the style, as at creation. A spin that was not made from a form keeps its rectangle.
BOOL CWsSpin::OnReloadLayout() {
  VEZU::CWmWindow* pParent = GetParentWindow();
  if (!ASSERT_TEXT(pParent != nullptr, "pWindow")) return FALSE;
  if (!ASSERT_TEXT(pWindowManager->IsWindowValid(pParent->GetHandle()),
                   "pManager->VerifyWindowInstance( hWinParent )"))
    return FALSE;
  WmRect rect;
  if (RsrcFormWindowGetRect(GetHandle(), &rect) == 1) {
    rect.h = StyleHeight(pParent->GetHandle(), GetWindowStyle());
    SetWindowRect(rect);
  }
  // A titled spin that was scrolling its item text starts over with the title, because the old
  // offsets belong to the old width.
  if (HasStyle(SPIN_STYLE_DOUBLE_SLIDE) && !IsNoTitleStyle() && m_slideType == 1) {
    ResetMarquee();
    m_slideType = 0;
  }
  AdjustAbsClientRect();
  return TRUE;
}

// ---- Small pieces --------------------------------------------------------------------------

BOOL CWsSpin::ParentIsDialog() const {
  // Dialogs get separate treatment in two places: the wheel keys are ignored there, and a touch
  // does not move the focus.
  const VEZU::CWmWindow* pParent = GetParentWindow();
  return pParent != nullptr &&
         (pParent->GetWindowType() == WINDOW_DIALOG || pParent->GetWindowType() == WINDOW_DIALOGEX);
}

// Asks which window holds the focus within this main window, unlike m_bFocused, which can also be
// set by the style or by a wheel list.
BOOL CWsSpin::IsMainFocus() const { return CWsLibGetFocusWindowByMain(GetHandle()) == GetHandle(); }

// Never returns null. Without items it gives slot 0, which is kept zeroed and so reads as empty;
// with items but no valid selection it gives item 0, so a spin with selection -1 shows its first
// text.
const MCHAR* CWsSpin::SelectedText() const {
  if (m_itemCount <= 0) return m_mszText[0];
  const INT32 i = m_iSelectedItem >= 0 && m_iSelectedItem < m_itemCount ? m_iSelectedItem : 0;
  return m_mszText[i];
}

// Clearing the pointer is what lets StartTimer make a new timer; deleting a null pointer does
// nothing.
void CWsSpin::ReleaseTimer() {
  delete m_pTimer;
  m_pTimer = nullptr;
  m_hTimer = -1;
}

// Stops scrolling and puts both texts back to their start. Whose turn it is stays as it was, so
// callers that want the title to go first set m_slideType themselves.
void CWsSpin::ResetMarquee() {
  ReleaseTimer();
  m_slideTitleX = 0;
  m_slideTextX = 0;
  m_bTitleIsLong = FALSE;
  m_bTextSlide = FALSE;
  m_bTitleSlide = FALSE;
}

void CWsSpin::StartTimer(UINT32 timeout) {
  // A running timer is left alone, so several paints within one period do not shorten or double
  // it.
  if (m_pTimer != nullptr) return;
  char name[48];
  // The window handle in the name keeps the timers of several spins apart.
  snprintf(name, sizeof(name), "SpinSlideTimer_%d", (int)GetHandle());
  m_pTimer = CWsTimerAdaptor::CreateTimer(name, this);
  if (m_pTimer == nullptr) {
    SysDebugPrintf(WS_CODE_ERR, "CWsSpin::StartTimer(): Create of slide timer is failed!\n");
    return;
  }
  if (!m_pTimer->StartTimer(timeout)) {
    SysDebugPrintf(WS_CODE_ERR, "CWsSpin::StartTimer(): WmStartTimer returns FALSE.\n");
    // A timer that did not start must be deleted. Otherwise the pointer would stay set, and each
    // later StartTimer would return at its first line.
    ReleaseTimer();
    return;
  }
  m_hTimer = m_pTimer->GetTimerHandle();
  SysDebugPrintf(WS_CODE_INFO, "CWsSpin::StartTimer(%d): Timer create & start success.\n",
                 (int)timeout);
}

// Painting and bringing to the display are two steps, and both are needed for a change to be seen.
void CWsSpin::RedrawAndShow() {
  const HWIN hWin = GetHandle();
  pWindowManager->_DrawWindow(hWin, TRUE, __FILE__, __LINE__);
  pWindowManager->ShowWindow(hWin);
}

// FALSE means that the spin no longer exists and the caller must not touch a member again. TRUE
// says only that it is alive, not that the listener handled the notification.
BOOL CWsSpin::NotifyChangedAndRedraw(UINT16 code, INT32 index, BOOL bMain) {
  const HWIN hWin = GetHandle();
  const BOOL handled =
      pWindowManager->NotifyWindow(hWin, hWin, code, (ULONG)(UINT16)index, 0, nullptr);
  // The listener may have destroyed the spin: only the handle is used until
  // it is known to be alive.
  if (!pWindowManager->IsWindowValid(hWin) || pWindowManager->GetWindow(hWin) != this) return FALSE;
  // The spin is redrawn here only when a listener handled the change; bMain widens that to the
  // whole main window.
  if (handled) {
    const HWIN hTarget = bMain ? pWindowManager->GetMainWindowHandle(hWin) : hWin;
    pWindowManager->_DrawWindow(hTarget, TRUE, __FILE__, __LINE__);
    pWindowManager->ShowWindow(hTarget);
  }
  return TRUE;
}

// The edges are included: an area at x 10 with width 20 accepts 10 to 30. The height comes from
// the right arrow picture when there is one, not from the area.
BOOL CWsSpin::InArea(const WmRect& area, INT32 x, INT32 y) const {
  const INT32 h = m_pbmButtonRightUp != nullptr ? m_pbmButtonRightUp->rectH : area.h;
  return x >= area.x && x <= area.x + area.w && y >= area.y && y <= area.y + h;
}

// ---- Items --------------------------------------------------------------------------------

BOOL CWsSpin::CheckPos(INT32 posItem) const {
  // Without items every position fails, since -1 is then less than any position from 0 up.
  return REQUIRE_TEXT(!(m_itemCount - 1 < posItem || posItem < 0),
                      "!(m_itemCount - 1 < posItem || posItem < 0)");
}

// The caller clears the slot first, so nothing of a longer earlier text remains behind the new
// one. A text over the limit is cut and stored all the same; FALSE reports the cut, not a missing
// text.
BOOL CWsSpin::StoreText(INT32 pos, const MCHAR* text, const char* who) {
  const INT32 len = WmStrlen(text);
  const BOOL bCut = len > SPIN_TEXT_LEN_MAX;
  WmStrncpy(m_mszText[pos], text, bCut ? SPIN_TEXT_LEN_MAX : len);
  if (bCut)
    SysDebugPrintf(WS_CODE_INFO,
                   "CWsSpin::%s : Exceed the maximum length of text string. (length limit : %d) \n",
                   who, SPIN_TEXT_LEN_MAX);
  return !bCut;
}

// Makes room at pos without changing the count, which the caller raises afterwards. It writes to
// slot m_itemCount, so the caller must first make sure that the list is not full.
void CWsSpin::OpenSlot(INT32 pos) {
  // Runs from the top down so that no slot is overwritten before it is copied. With 3 items and
  // pos 1, slot 2 goes to 3 and slot 1 to 2; with pos 3 nothing moves.
  for (INT32 i = m_itemCount; i > pos; --i) {
    memcpy(m_mszText[i], m_mszText[i - 1], sizeof(m_mszText[i]));
    m_pbmNormal[i] = m_pbmNormal[i - 1];
    m_pbmSelected[i] = m_pbmSelected[i - 1];
    m_fillColor[i] = m_fillColor[i - 1];
    m_textColor[i] = m_textColor[i - 1];
  }
  memset(m_mszText[pos], 0, sizeof(m_mszText[pos]));
  m_pbmNormal[pos] = m_pbmSelected[pos] = nullptr;
  m_fillColor[pos] = m_textColor[pos] = SPIN_DEFAULT_ITEM_COLOR;
}

// A text that is too long is refused and the list stays as it was. AddItem differs: it stores the
// cut text.
BOOL CWsSpin::AddTextItem(const MCHAR* text) {
  if (!REQUIRE_TEXT(text != nullptr, "pmszText")) return FALSE;
  if (m_itemCount >= SPIN_ITEM_NUM_MAX) {
    SysDebugPrintf(WS_CODE_INFO,
                   "CWsSpin::AddTextItem  : Exceed the maximum number of items. (Max Item: %d)\n",
                   SPIN_ITEM_NUM_MAX);
    return FALSE;
  }
  if (WmStrlen(text) > SPIN_TEXT_LEN_MAX) {
    SysDebugPrintf(WS_CODE_INFO,
                   "CWsSpin::AddTextItem  : Exceed the maximum length of text string. (length "
                   "limit : %d) \n",
                   SPIN_TEXT_LEN_MAX);
    return FALSE;
  }
  OpenSlot(m_itemCount);
  StoreText(m_itemCount, text, "AddTextItem");
  ++m_itemCount;
  // The first item of an empty list becomes the selected one, so that a spin with items has
  // something to show and to step from.
  if (m_itemCount == 1) m_iSelectedItem = 0;
  return TRUE;
}

// FALSE has two meanings here. With a null text or a full list nothing is added; with a text that
// is too long the item is added with its text cut.
BOOL CWsSpin::AddItem(const MCHAR* text, WmBitmap* pbmNormal, WmBitmap* pbmSelected) {
  if (!REQUIRE_TEXT(text != nullptr, "pmszText")) return FALSE;
  if (m_itemCount >= SPIN_ITEM_NUM_MAX) {
    SysDebugPrintf(WS_CODE_INFO,
                   "CWsSpin::AddItem: Exceed the maximum number of items. (Max Item: %d)\n",
                   SPIN_ITEM_NUM_MAX);
    return FALSE;
  }
  OpenSlot(m_itemCount);
  const BOOL ok = StoreText(m_itemCount, text, "AddItem");
  // Only the pointers are kept, so both pictures must outlive the item. Either may be null, and
  // the text then has the box to itself.
  m_pbmNormal[m_itemCount] = pbmNormal;
  m_pbmSelected[m_itemCount] = pbmSelected;
  ++m_itemCount;
  if (m_itemCount == 1) m_iSelectedItem = 0;
  return ok;
}

// A position equal to the item count is allowed and appends. As in AddTextItem, a text that is too
// long is refused before any slot moves.
BOOL CWsSpin::InsertTextItem(INT32 posItem, const MCHAR* text) {
  if (!REQUIRE_TEXT(text != nullptr, "pmszText")) return FALSE;
  if (!REQUIRE_TEXT(!(posItem < 0 || posItem > m_itemCount),
                    "!( posItem < 0 || posItem > itemCount )"))
    return FALSE;
  if (m_itemCount >= SPIN_ITEM_NUM_MAX) {
    SysDebugPrintf(WS_CODE_INFO,
                   "CWsSpin::InsertTextItem: Exceed the maximum number of items. (Max Item: %d)\n",
                   SPIN_ITEM_NUM_MAX);
    return FALSE;
  }
  if (WmStrlen(text) > SPIN_TEXT_LEN_MAX) {
    SysDebugPrintf(WS_CODE_INFO,
                   "CWsSpin::InsertTextItem : Exceed the maximum length of text string. (length "
                   "limit : %d) \n",
                   SPIN_TEXT_LEN_MAX);
    return FALSE;
  }
  OpenSlot(posItem);
  StoreText(posItem, text, "InsertTextItem");
  ++m_itemCount;
  if (m_itemCount == 1) m_iSelectedItem = 0;
  return TRUE;
}

// Like AddItem but at a chosen position: a text that is too long is cut, the item still goes in
// and the result is FALSE.
BOOL CWsSpin::InsertItem(INT32 posItem, const MCHAR* text, WmBitmap* pbmNormal,
                         WmBitmap* pbmSelected) {
  if (!REQUIRE_TEXT(text != nullptr, "pmszText")) return FALSE;
  if (!REQUIRE_TEXT(!(posItem < 0 || posItem > m_itemCount),
                    "!( posItem < 0 || posItem > itemCount )"))
    return FALSE;
  if (m_itemCount >= SPIN_ITEM_NUM_MAX) {
    SysDebugPrintf(WS_CODE_INFO,
                   "CWsSpin::InsertItem: Exceed the maximum number of items. (Max Item: %d)\n",
                   SPIN_ITEM_NUM_MAX);
    return FALSE;
  }
  OpenSlot(posItem);
  const BOOL ok = StoreText(posItem, text, "InsertItem");
  m_pbmNormal[posItem] = pbmNormal;
  m_pbmSelected[posItem] = pbmSelected;
  ++m_itemCount;
  if (m_itemCount == 1) m_iSelectedItem = 0;
  return ok;
}

// Closes the gap by moving the later items down one place, then resets the slot that became free,
// so unused slots hold no old text or colour. The pictures are not freed.
BOOL CWsSpin::DeleteItem(INT32 posSpinItem) {
  if (!REQUIRE_TEXT(!(posSpinItem < 0 || posSpinItem >= m_itemCount),
                    "!(posSpinItem < 0 || posSpinItem >= m_itemCount)"))
    return FALSE;
  for (INT32 i = posSpinItem; i < m_itemCount - 1; ++i) {
    memcpy(m_mszText[i], m_mszText[i + 1], sizeof(m_mszText[i]));
    m_pbmNormal[i] = m_pbmNormal[i + 1];
    m_pbmSelected[i] = m_pbmSelected[i + 1];
    m_fillColor[i] = m_fillColor[i + 1];
    m_textColor[i] = m_textColor[i + 1];
  }
  --m_itemCount;
  memset(m_mszText[m_itemCount], 0, sizeof(m_mszText[m_itemCount]));
  m_pbmNormal[m_itemCount] = m_pbmSelected[m_itemCount] = nullptr;
  m_fillColor[m_itemCount] = m_textColor[m_itemCount] = SPIN_DEFAULT_ITEM_COLOR;
  // Deleting the selected item leaves no selection. Otherwise the index is held inside the list:
  // with 3 items and index 2 selected, deleting item 0 leaves 2 items and index 1, still the same
  // item.
  if (posSpinItem == m_iSelectedItem)
    m_iSelectedItem = -1;
  else if (m_iSelectedItem >= m_itemCount)
    m_iSelectedItem = m_itemCount - 1;  // kept on an item: never past the last one
  return TRUE;
}

// Resets every slot, used or not, and drops the picture pointers without freeing the pictures.
BOOL CWsSpin::DeleteAllItems() {
  for (INT32 i = 0; i < SPIN_ITEM_NUM_MAX; ++i) {
    memset(m_mszText[i], 0, sizeof(m_mszText[i]));
    m_pbmNormal[i] = m_pbmSelected[i] = nullptr;
    m_fillColor[i] = m_textColor[i] = SPIN_DEFAULT_ITEM_COLOR;
  }
  m_itemCount = 0;
  m_iSelectedItem = -1;
  return TRUE;
}

// No buffer size is passed in, so the caller must bring room for the longest item text; the log
// line names the size.
BOOL CWsSpin::GetTextItem(INT32 posItem, MCHAR* buffer) {
  if (!CheckPos(posItem) || !REQUIRE_TEXT(buffer != nullptr, "pmszText")) return FALSE;
  SysDebugPrintf(WS_CODE_INFO,
                 "CWsSpin::GetTextItem: Size of Spin Text should be bigger than %d \n",
                 SPIN_TEXT_SIZE);
  WmStrncpy(buffer, m_mszText[posItem], WmStrlen(m_mszText[posItem]));
  return TRUE;
}

// All three output pointers are required. On failure none of them is written to, and the pictures
// handed out are the stored ones, not copies.
BOOL CWsSpin::GetItem(INT32 posItem, MCHAR* buffer, WmBitmap** ppbmNormal,
                      WmBitmap** ppbmSelected) {
  if (!CheckPos(posItem) || !REQUIRE_TEXT(buffer != nullptr, "pmszText") ||
      !REQUIRE_TEXT(ppbmNormal != nullptr, "pbmNormal") ||
      !REQUIRE_TEXT(ppbmSelected != nullptr, "pbmSelected"))
    return FALSE;
  SysDebugPrintf(WS_CODE_INFO, "CWsSpin::getItem: Size of Spin Text should be bigger than %d \n",
                 SPIN_TEXT_SIZE);
  WmStrncpy(buffer, m_mszText[posItem], WmStrlen(m_mszText[posItem]));
  *ppbmNormal = m_pbmNormal[posItem];
  *ppbmSelected = m_pbmSelected[posItem];
  return TRUE;
}

// Unlike AddTextItem, a text that is too long replaces the old one in cut form, with FALSE as the
// result.
BOOL CWsSpin::SetTextItem(INT32 posItem, const MCHAR* text) {
  if (!REQUIRE_TEXT(text != nullptr, "pmszText") || !CheckPos(posItem)) return FALSE;
  memset(m_mszText[posItem], 0, sizeof(m_mszText[posItem]));
  return StoreText(posItem, text, "SetTextItem");
}

// Replaces text and pictures and leaves the item's colours alone. FALSE after a cut text still
// means that the item was changed.
BOOL CWsSpin::SetItem(INT32 posItem, const MCHAR* text, WmBitmap* pbmNormal,
                      WmBitmap* pbmSelected) {
  if (!REQUIRE_TEXT(text != nullptr, "pmszText") || !CheckPos(posItem)) return FALSE;
  memset(m_mszText[posItem], 0, sizeof(m_mszText[posItem]));
  const BOOL ok = StoreText(posItem, text, "SetItem");
  m_pbmNormal[posItem] = pbmNormal;
  m_pbmSelected[posItem] = pbmSelected;
  return ok;
}

// Finds the first item with exactly this text. When none matches, the result is FALSE and the
// output is left unwritten.
BOOL CWsSpin::GetPositionByText(const MCHAR* text, INT32* pPos) {
  if (!REQUIRE_TEXT(text != nullptr, "pmszText") || !REQUIRE_TEXT(pPos != nullptr, "pPos"))
    return FALSE;
  const INT32 len = WmStrlen(text);
  for (INT32 i = 0; i < m_itemCount; ++i) {
    // The lengths are compared first, so "Mon" does not match "Monday", and the memory compare
    // stays within both texts.
    if (WmStrlen(m_mszText[i]) == len && memcmp(m_mszText[i], text, sizeof(MCHAR) * len) == 0) {
      *pPos = i;
      return TRUE;
    }
  }
  return FALSE;
}

// The value may be SPIN_DEFAULT_ITEM_COLOR, which says that the item is painted in the spin's
// general fill colour.
BOOL CWsSpin::GetFillColorItem(INT32 posItem, INT32* pColor) {
  if (!CheckPos(posItem) || !REQUIRE_TEXT(pColor != nullptr, "pFillColor")) return FALSE;
  *pColor = m_fillColor[posItem];
  return TRUE;
}

BOOL CWsSpin::GetTextColorItem(INT32 posItem, INT32* pColor) {
  if (!CheckPos(posItem) || !REQUIRE_TEXT(pColor != nullptr, "pTextColor")) return FALSE;
  *pColor = m_textColor[posItem];
  return TRUE;
}

// Stores the value without redrawing. Passing SPIN_DEFAULT_ITEM_COLOR takes the item's own colour
// away again.
BOOL CWsSpin::SetFillColorItem(INT32 posItem, INT32 color) {
  if (!CheckPos(posItem)) return FALSE;
  m_fillColor[posItem] = color;
  return TRUE;
}

BOOL CWsSpin::SetTextColorItem(INT32 posItem, INT32 color) {
  if (!CheckPos(posItem)) return FALSE;
  m_textColor[posItem] = color;
  return TRUE;
}

BOOL CWsSpin::SetDefaultSpinTextColor(COLOR color) {
  m_spintextColor = color;
  return TRUE;
}

BOOL CWsSpin::SetDefaultSpinFillColor(COLOR color) {
  m_spinfillColor = color;
  return TRUE;
}

BOOL CWsSpin::SetSelectedItemIndex(INT32 posItem) {
  // Only an item or "none": an index past the items would make the next
  // paint or step read outside the item slots.
  if (!REQUIRE_TEXT(posItem >= -1 && posItem < m_itemCount,
                    "posItem >= -1 && posItem < m_itemCount"))
    return FALSE;
  // Neither notifies a listener nor redraws, unlike a step by key or touch, so the caller has to
  // redraw the spin.
  m_iSelectedItem = posItem;
  return TRUE;
}

// ---- Title --------------------------------------------------------------------------------

BOOL CWsSpin::SetTitle(const MCHAR* text) {
  if (!REQUIRE_TEXT(text != nullptr, "pmszTitle")) return FALSE;
  // A style without title refuses the text, so nothing is stored that would not be painted.
  if (HasStyle(SPIN_STYLE_NO_TITLE)) {
    SysDebugPrintf(WS_CODE_INFO, "CWsSpin::SetTitle : This spin has no title.\n");
    return FALSE;
  }
  memset(m_mszTitle, 0, sizeof(m_mszTitle));
  const INT32 len = WmStrlen(text);
  // A title that is too long sets the last error and returns FALSE, but the cut title is stored
  // and will be shown.
  if (len > SPIN_TITLE_LEN_MAX) {
    SysSetLastError(SET_ERROR(3) | MID_WINSET);
    SysDebugPrintf(WS_CODE_INFO,
                   "CWsSpin::SetTitle : Exceed the maximum length of text string. (length limit "
                   ": %d) \n",
                   SPIN_TITLE_LEN_MAX);
    WmStrncpy(m_mszTitle, text, SPIN_TITLE_LEN_MAX);
    return FALSE;
  }
  WmStrncpy(m_mszTitle, text, len);
  return TRUE;
}

// As with the item texts, the caller must bring a buffer large enough for the longest title.
BOOL CWsSpin::GetTitle(MCHAR* buffer) {
  if (!REQUIRE_TEXT(buffer != nullptr, "pmszTitle")) return FALSE;
  SysDebugPrintf(WS_CODE_INFO,
                 "CWsSpin::GetTitle: Size of Spin Title Test  should be bigger than %d \n",
                 SPIN_TITLE_SIZE);
  WmStrncpy(buffer, m_mszTitle, WmStrlen(m_mszTitle));
  return TRUE;
}

BOOL CWsSpin::SetIcon(WmBitmap* pbmFocused, WmBitmap* pbmNotFocused) {
  // Styles that have no place for the icon ignore the call but still return TRUE, so the result
  // does not tell whether an icon was set.
  if (!HasStyle(SPIN_STYLE_TITLE_TOP | SPIN_STYLE_TITLE_LEFT | SPIN_STYLE_TITLE_TOP_PLAIN |
                SPIN_STYLE_POPUP_TITLE_TOP)) {
    SysDebugPrintf(WS_CODE_INFO,
                   "CWsSpin::SetIcon : This API is available for SPIN_STYLE_TITLE_TOP\n");
    return TRUE;
  }
  // The pictures are borrowed and must stay alive as long as they are set. Null in either one
  // means no icon in that focus state.
  m_pbmTitleFocused = pbmFocused;
  m_pbmTitleNotFocused = pbmNotFocused;
  return TRUE;
}

BOOL CWsSpin::SetIconTail(WmBitmap* pbmFocused, WmBitmap* pbmNotFocused) {
  // The tail icon is for titles above the box; a title to the left of the box has none.
  if (!HasStyle(SPIN_STYLE_TITLE_TOP | SPIN_STYLE_TITLE_TOP_PLAIN | SPIN_STYLE_POPUP_TITLE_TOP)) {
    SysDebugPrintf(WS_CODE_INFO,
                   "CWsSpin::SetIconTail : This API is available for SPIN_STYLE_TITLE_TOP\n");
    return TRUE;
  }
  m_pbmTitleTailIconFocused = pbmFocused;
  m_pbmTitleTailIconNotFocused = pbmNotFocused;
  return TRUE;
}

BOOL CWsSpin::DeleteIconTail() {
  if (!HasStyle(SPIN_STYLE_TITLE_TOP | SPIN_STYLE_TITLE_TOP_PLAIN | SPIN_STYLE_POPUP_TITLE_TOP)) {
    SysDebugPrintf(WS_CODE_INFO,
                   "CWsSpin::DeleteIconTail : This API is available for SPIN_STYLE_TITLE_TOP\n");
    return TRUE;
  }
  // Only forgets the pointers; freeing the pictures stays with whoever set them.
  m_pbmTitleTailIconFocused = m_pbmTitleTailIconNotFocused = nullptr;
  return TRUE;
}

BOOL CWsSpin::SetTitleArrow(BOOL bDraw) {
  // Any other non-zero value is refused, because the check compares with TRUE itself.
  if (!REQUIRE_TEXT(bDraw == TRUE || bDraw == FALSE, "bDraw == TRUE || bDraw == FALSE"))
    return FALSE;
  // The painting code reads this switch for a spin on a wheel list with a touch screen; in the
  // other cases the arrows are drawn regardless.
  m_bDrawArrow = bDraw;
  return TRUE;
}

BOOL CWsSpin::GetTitleArrow(BOOL* pbDraw) {
  if (!REQUIRE_TEXT(pbDraw != nullptr, "pbDraw")) return FALSE;
  *pbDraw = m_bDrawArrow;
  return TRUE;
}

BOOL CWsSpin::SetBgType(WsSpinBgType type) {
  if (!REQUIRE_TEXT(type == SPIN_BG_TYPE_NONE || type == SPIN_BG_TYPE_PATTERN,
                    "type == SPIN_BG_TYPE_NONE || type == SPIN_BG_TYPE_PATTERN"))
    return FALSE;
  // The pattern takes the place of the plain fill, and with it the focus border lines are left
  // out.
  m_bgType = type;
  return TRUE;
}

// The colour-item operations belong to the colour variant.
BOOL CWsSpin::SetColorItemStartIndex(INT32) { return TRUE; }
BOOL CWsSpin::SetColorItemSelectedPossition(INT32) { return TRUE; }
COLOR CWsSpin::GetSelectedItemColor() { return 0; }
BOOL CWsSpin::SetColorItemMaxCount(INT32) { return TRUE; }
BOOL CWsSpin::SetItemColorStartPos(INT32) { return TRUE; }
BOOL CWsSpin::SetItemColorSelectedPos(INT32) { return TRUE; }

// ---- Stepping -----------------------------------------------------------------------------

BOOL CWsSpin::OperationLeft() {
  if (m_itemCount <= 0) return FALSE;
  // Steps back and wraps round: in 3 items, index 0 gives -1 and then 2. With no selection, -1
  // gives -2 and so the last item as well.
  INT32 index = m_iSelectedItem - 1;
  if (index < 0) index = m_itemCount - 1;
  m_iSelectedItem = index;
  // Reset before the notification, because the redraw inside it must already show the new text
  // from its start.
  if (HasStyle(SPIN_STYLE_DOUBLE_SLIDE) && m_itemCount > 1) ResetMarquee();
  // Read before the notification, as the style can no longer be asked for once a listener has
  // destroyed the spin.
  const BOOL bNoTitle = IsNoTitleStyle();
  if (!NotifyChangedAndRedraw(SPIN_NOTIFY_ITEM_CHANGED, index, FALSE)) return TRUE;
  if (!bNoTitle) m_slideType = 0;
  return TRUE;
}

BOOL CWsSpin::OperationRight() {
  if (m_itemCount <= 0) return FALSE;
  // Steps forward and wraps round: in 3 items, index 2 gives 3 and then 0. With no selection, -1
  // gives 0, the first item.
  INT32 index = m_iSelectedItem + 1;
  if (index >= m_itemCount) index = 0;
  m_iSelectedItem = index;
  if (HasStyle(SPIN_STYLE_DOUBLE_SLIDE) && m_itemCount > 1) ResetMarquee();
  const BOOL bNoTitle = IsNoTitleStyle();
  // On FALSE the spin is gone, so the method leaves before it writes m_slideType. It still reports
  // TRUE because the step was done.
  if (!NotifyChangedAndRedraw(SPIN_NOTIFY_ITEM_CHANGED, index, FALSE)) return TRUE;
  if (!bNoTitle) m_slideType = 0;
  return TRUE;
}

// ---- Keys ---------------------------------------------------------------------------------

BOOL CWsSpin::KeyPressed(WmState*, const WmEvent& event) {
  // A press only lights the arrow; the step follows at the release.
  const UINT16 key = event.key.keyCode;
  if (ParentIsDialog() && (key == VK_SPIN_WHEEL_RIGHT || key == VK_SPIN_WHEEL_LEFT)) return TRUE;
  m_bKeyPressed = TRUE;
  // Lighting one arrow puts out the other, so the two are not shown pressed together after keys in
  // quick succession.
  if (key == VK_SPIN_WHEEL_RIGHT || key == VK_HP_RIGHT) {
    m_bRightKeyPressed = TRUE;
    m_bLeftKeyPressed = FALSE;
  } else if (key == VK_SPIN_WHEEL_LEFT || key == VK_HP_LEFT) {
    m_bLeftKeyPressed = TRUE;
    m_bRightKeyPressed = FALSE;
  }
  RedrawAndShow();
  return TRUE;
}

// Does the step that the press announced, then redraws. The marquee is stopped first, so that no
// timer keeps moving the old text.
BOOL CWsSpin::KeyReleased(WmState*, const WmEvent& event) {
  const UINT16 key = event.key.keyCode;
  const HWIN hWin = GetHandle();
  m_bKeyPressed = FALSE;
  if (HasStyle(SPIN_STYLE_DOUBLE_SLIDE) && m_itemCount > 1) {
    ReleaseTimer();
    m_slideTitleX = 0;
    m_bTitleIsLong = m_bTextSlide = m_bTitleSlide = FALSE;
    if (!IsNoTitleStyle() && !HasStyle(SPIN_STYLE_TITLE_CALENDAR)) m_slideType = 0;
  }
  const BOOL bWizard = HasStyle(SPIN_STYLE_SETUP_WIZARD);
  if (key == VK_HP_RIGHT) {
    OperationRight();
    // The step notifies a listener, which may destroy the spin, so the handle is looked up again
    // before any member is written.
    if (pWindowManager->GetWindow(hWin) != this) return TRUE;
    // Cleared after the step, so a redraw during it still shows the arrow lit; the redraw at the
    // end puts it out.
    m_bRightKeyPressed = FALSE;
    m_slideTextX = 0;
  } else if (key == VK_HP_LEFT) {
    OperationLeft();
    if (pWindowManager->GetWindow(hWin) != this) return TRUE;
    m_bLeftKeyPressed = FALSE;
    m_slideTextX = 0;
  }
  // The setup wizard look has its whole main window redrawn; the others need only themselves.
  const HWIN hTarget = bWizard ? pWindowManager->GetMainWindowHandle(hWin) : hWin;
  pWindowManager->_DrawWindow(hTarget, TRUE, __FILE__, __LINE__);
  pWindowManager->ShowWindow(hTarget);
  return TRUE;
}

// ---- Touch --------------------------------------------------------------------------------

BOOL CWsSpin::TouchIndicated(WmState*, const WmEvent&) {
  // Decides whether the coming release may step. The first touch on a spin without focus only
  // fetches the focus; the next one operates it.
  const HWIN hWin = GetHandle();
  if (IsMainFocus()) {
    m_bTouchInd = TRUE;
  } else {
    m_bTouchInd = FALSE;
    // A spin in a dialog does not take the focus by itself.
    if (!ParentIsDialog()) pWindowManager->_SetFocusWindow(hWin, __FILE__, __LINE__);
  }
  // Moving the focus runs other handlers, so the spin's existence is checked before its touch
  // state is read for the sound.
  if (pWindowManager->GetWindow(hWin) == this && GetTouchEnable())
    __AppSndPlayEffectSound(APP_SND_EFFECT_TOUCH_START, nullptr, nullptr, TRUE);
  return TRUE;
}

BOOL CWsSpin::TouchPressed(WmState*, const WmEvent& event) {
  if (!pWindowManager->IsTouchScreen()) return TRUE;
  const INT32 x = event.touch.rectX, y = event.touch.rectY;
  // The areas are those of the last paint, set in DrawSpinBox. Before the first paint they are
  // empty rectangles at 0, 0.
  if (InArea(m_rcLeftTouchArea, x, y)) {
    m_bLeftKeyPressed = TRUE;
    SysDebugPrintf(WS_CODE_INFO, "__WsSpinTouchPressedProc : TouchArea is on Left Arrow. \n");
  } else if (InArea(m_rcRightTouchArea, x, y)) {
    m_bRightKeyPressed = TRUE;
    SysDebugPrintf(WS_CODE_INFO, "__WsSpinTouchReleasedProc : TouchArea is on Right Arrow. \n");
  }
  if (pWindowManager->IsWindowValid(GetHandle())) RedrawAndShow();
  return TRUE;
}

// A flick is tested first and steps by its direction. A plain release steps by the arrow it lies
// on, but only when TouchIndicated found the spin already focused.
BOOL CWsSpin::TouchReleased(WmState*, const WmEvent& event) {
  const HWIN hWin = GetHandle();
  m_bKeyPressed = FALSE;
  if (event.touch.bFlick != 0) {
    SpinTouchFlicked(event);
  } else if ((IsMainFocus() || m_bOnWheelList) && m_bTouchInd) {
    // Used up here, so that one touch gives no more than one step.
    m_bTouchInd = FALSE;
    const INT32 x = event.touch.rectX, y = event.touch.rectY;
    if (InArea(m_rcLeftTouchArea, x, y)) {
      SysDebugPrintf(WS_CODE_INFO,
                     "CWsSpin::touchReleased : TouchPress is operated. Left Arrow. \n");
      OperationLeft();
    } else if (InArea(m_rcRightTouchArea, x, y)) {
      SysDebugPrintf(WS_CODE_INFO,
                     "CWsSpin::touchReleased : TouchPress is operated. Right Arrow. \n");
      OperationRight();
    } else if (x > m_rcLeftTouchArea.x + m_rcLeftTouchArea.w && x < m_rcRightTouchArea.x &&
               y >= m_rcLeftTouchArea.y && y <= m_rcLeftTouchArea.y + m_rcLeftTouchArea.h) {
      // A release strictly between the arrows and within their height picks the shown item: the
      // listener is told, and the selection does not change.
      pWindowManager->NotifyWindow(hWin, hWin, SPINLIST_NOTIFY_LIST_ITEM_SELECTED, 0, 0, nullptr);
    }
  } else {
    m_bTouchInd = FALSE;
  }
  // The step or the notification may have destroyed the spin. Only the local handle is used up to
  // this check.
  if (pWindowManager->GetWindow(hWin) != this) return TRUE;
  // Both flags are cleared, because the finger may have left the arrow on which it went down.
  m_bLeftKeyPressed = m_bRightKeyPressed = FALSE;
  RedrawAndShow();
  return TRUE;
}

// Turns a mostly horizontal flick into one step, whatever its length.
void CWsSpin::SpinTouchFlicked(const WmEvent& event) {
  const INT32 dx = event.touch.rectX - event.touch.startX;
  const INT32 dy = event.touch.rectY - event.touch.startY;
  // From (100, 50) to (60, 70) dx is -40 and dy 20, so the flick counts and goes left. A diagonal
  // with equal amounts is ignored, and with it any flick without movement.
  if (std::abs(dy) >= std::abs(dx)) return;
  if (!m_bFocused && !m_bOnWheelList) return;
  if (dx < 0) {
    m_bLeftKeyPressed = FALSE;
    SysDebugPrintf(WS_CODE_INFO,
                   "CWsSpin::SpinTouchFlicked : TouchFlick is operated. LeftDirection. \n");
    OperationLeft();
  } else {
    m_bRightKeyPressed = FALSE;
    SysDebugPrintf(WS_CODE_INFO,
                   "CWsSpin::SpinTouchFlicked : TouchFlick is operated. RightDirection. \n");
    OperationRight();
  }
}

// ---- Focus and colours --------------------------------------------------------------------

BOOL CWsSpin::FocusIn(WmState*, const WmEvent&) {
  // Gaining the focus starts the marquee anew, with the title first where there is one. With a
  // single item the offsets are left as they are.
  if (HasStyle(SPIN_STYLE_DOUBLE_SLIDE) && m_itemCount > 1) {
    ResetMarquee();
    if (!IsNoTitleStyle()) m_slideType = 0;
  }
  m_bFocused = TRUE;
  // This follows the style bit only. The colours for real focus are set by Draw, which calls
  // SetColor again at each paint.
  SetColor(HasStyle(SPIN_STYLE_FOCUSED));
  return TRUE;
}

BOOL CWsSpin::FocusOut(WmState*, const WmEvent&) {
  if (HasStyle(SPIN_STYLE_DOUBLE_SLIDE) && m_itemCount > 1) {
    ResetMarquee();
    if (!IsNoTitleStyle()) m_slideType = 0;
  }
  // Not simply FALSE: a spin on a wheel list or with the focused style keeps its focused look when
  // the focus moves on.
  m_bFocused = m_bOnWheelList || HasStyle(SPIN_STYLE_FOCUSED);
  SetColor(HasStyle(SPIN_STYLE_FOCUSED));
  return TRUE;
}

// Fills the spin's colour members from the palette, for both focus states. It does not paint, and
// Draw calls it first so that the later steps find the right colours.
BOOL CWsSpin::SetColor(BOOL bFocus) {
  if (GetWindowType() != WINDOW_SPIN) {
    SysDebugPrintf(WS_CODE_INFO, " type = %d\n", (int)GetWindowType());
    REQUIRE_TEXT(FALSE, "GetWindowType() == WINDOW_SPIN");
    return FALSE;
  }
  // On a touch screen the unfocused colours are used even with focus.
  const BOOL bKeyFocus = bFocus && !pWindowManager->IsTouchScreen();
  // The colours of one state lie in a row of ids, so one base serves for all: +1 is the bottom
  // border, +3 the box boundary, +4 the fill, +5 the title text and +6 the item text.
  INT32 base = bKeyFocus ? WS_COLOR_SPIN_FOCUSED_TOP : WS_COLOR_SPIN_UNFOCUSED_TOP;
  if (HasStyle(SPIN_STYLE_POPUP_TITLE_NONE)) base = bKeyFocus ? 397 : 390;
  m_topBorderColor = WsGetColor(this, base);
  m_bottomBorderColor = WsGetColor(this, base + 1);
  SetFgColor(WsGetColor(this, base + 5));
  m_boundaryColor = WsGetColor(this, base + 3);
  m_spinfillColor = WsGetColor(this, base + 4);
  m_spintextColor = WsGetColor(this, base + 6);
  // Comes last because a disabled spin overrides the colours chosen above. The two border colours
  // are not replaced.
  if (!GetEnable()) {
    SetBgColor(WsGetColor(this, WS_COLOR_SPIN_UNFOCUSED_BG));
    SetFgColor(WsGetColor(this, WS_COLOR_SPIN_INACTIVATE_TITLE_TEXT));
    m_boundaryColor = WsGetColor(this, WS_COLOR_SPIN_UNFOCUSED_BOX);
    m_spinfillColor = WsGetColor(this, WS_COLOR_SPIN_UNFOCUSED_INNER);
    m_spintextColor = WsGetColor(this, WS_COLOR_SPIN_INACTIVATE_ITEM_TEXT);
  }
  return TRUE;
}

// ---- Window events ------------------------------------------------------------------------

BOOL CWsSpin::Draw(WmState*, const WmEvent&) {
  // Picks up a focus that was gained without a FocusIn event. It only sets the flag; clearing it
  // is left to FocusOut.
  if (IsMainFocus()) m_bFocused = TRUE;
  if (m_bFocused || HasStyle(SPIN_STYLE_FOCUSED)) {
    // Three bytes are reserved for each character of the item text, as the conversion can make one
    // character longer than a byte.
    char text[SPIN_TEXT_SIZE * 3] = {};
    WmConvert2LCode(text, sizeof(text), SelectedText());
    SysDebugPrintf(WS_CODE_INFO, "CWsSpin::draw : Current selected item text : %s\n", text);
    DiagCheckpointPrintf(MID_WINSET, "Spin:\"%s\"", text);
    SetColor(TRUE);
  } else {
    SetColor(FALSE);
  }
  return DrawStyle();
}

BOOL CWsSpin::Resize(WmState*, const WmEvent&) { return Resize(); }

// ---- Painting -----------------------------------------------------------------------------

void CWsSpin::PlaceArrows(INT32 leftX, INT32 y) {
  m_ptLeftArrow = WmPoint{leftX, y};
  const INT32 M = WsGetShape(this, WS_SHAPE_SPIN_LEFTRIGHT_INNER_MARGIN);
  // The right arrow is measured from the right edge: with a window 240 wide, an arrow of 20 and a
  // margin of 4 it starts at 216.
  m_ptRightArrow = WmPoint{GetWindowRect().w - m_arrowWidth - M, y};
}

BOOL CWsSpin::DrawStyle() {
  // Paints the whole spin in a fixed order: layout, background, icons and title, box with arrows,
  // item text. Layout comes first because it sets the arrow points and the title rectangle the
  // later steps read; the item rectangle is a result of DrawSpinBox, so the text must come after
  // it.
  enum Look { NORMAL, TOP_PLAIN, MYSCREEN, NO_TITLE };
  Look look = NO_TITLE;
  const char* who = "CWsSpinNoTitle::DrawStyle";
  if (HasStyle(SPIN_STYLE_TITLE_LEFT | SPIN_STYLE_TITLE_TOP | SPIN_STYLE_POPUP_TITLE_LEFT |
               SPIN_STYLE_POPUP_TITLE_TOP)) {
    look = NORMAL;
    who = "CWsSpinNormal::DrawStyle";
  } else if (HasStyle(SPIN_STYLE_TITLE_TOP_PLAIN)) {
    look = TOP_PLAIN;
    who = "CWsSpinTopPlain::DrawStyle";
  } else if (HasStyle(SPIN_STYLE_MYSCREEN)) {
    look = MYSCREEN;
    who = "CWsSpinMyscreen::DrawStyle";
  }
  const HWIN hWin = GetHandle();
  const HGC hGC = WmCreateWindowGC(hWin);
  if (hGC == -1) {
    SysDebugPrintf(WS_CODE_ERR, "%s:GC creation failed. \n", who);
    return FALSE;
  }
  const BOOL bTouch = pWindowManager->IsTouchScreen();
  const BOOL bFocused = m_bFocused || HasStyle(SPIN_STYLE_FOCUSED);
  const INT32 M = WsGetShape(this, WS_SHAPE_SPIN_LEFTRIGHT_INNER_MARGIN);
  const INT32 T = WsGetShape(this, WS_SHAPE_SPIN_TITLE_TOP_MARGIN);
  const INT32 w = GetWindowRect().w, h = GetWindowRect().h;
  const BOOL bPopup = IsPopupStyle();

  // Layout of title and arrows.
  m_rcTitleText = WmRect{0, 0, 0, 0};
  switch (look) {
    case NORMAL:
      if (HasStyle(SPIN_STYLE_TITLE_LEFT | SPIN_STYLE_POPUP_TITLE_LEFT)) {
        // With margins M 4 and T 2, title width 80, height 40 and arrows 20 high, the title is at
        // 4, 2 with 80 x 37 outside a popup. The left arrow lies at x 4 + 4 + 80 = 88 and y 2 +
        // (38 - 20) / 2 = 11.
        m_rcTitleText = WmRect{M, T, WsGetShape(this, WS_SHAPE_SPIN_LEFT_TITLE_TEXT_WIDTH),
                               h - T - (bPopup ? 0 : 1)};
        PlaceArrows(M + m_rcTitleText.x + m_rcTitleText.w, T + ((h - T) - m_arrowHeight) / 2);
      } else {
        // Title in the upper half, arrows centred in the lower one: for height 60, T 2 and arrows
        // 20 high the title is 28 high and the arrows start at y 30 + 5 = 35.
        m_rcTitleText = WmRect{M, T, w - 2 * M, h / 2 - T};
        PlaceArrows(M, h / 2 + (h / 2 - m_arrowHeight) / 2);
      }
      break;
    case TOP_PLAIN:
      m_rcTitleText = WmRect{M, T, w - 2 * M, h / 2 - T};
      PlaceArrows(M, h / 2 + (h / 2 - m_arrowHeight) / 2);
      break;
    case MYSCREEN:
      m_rcTitleText =
          WmRect{M, T, WsGetShape(this, WS_SHAPE_SPIN_MYSCREEN_TITLE_TEXT_WIDTH), h - T - 1};
      PlaceArrows(M + m_rcTitleText.x + m_rcTitleText.w, (h - m_arrowHeight) / 2);
      break;
    case NO_TITLE:
      PlaceArrows(M, (h - m_arrowHeight) / 2);
      break;
  }

  // Background.
  if (look == NO_TITLE) {
    // On a wheel list nothing is painted here, so the wheel's own picture is not covered.
    if (!m_bOnWheelList && !(bTouch && HasStyle(SPIN_STYLE_POPUP_TITLE_NONE)))
      DrawBackground(hGC, bFocused);
  } else if (bTouch && !bPopup) {
    DrawBackground(hGC, bFocused);
  } else if (!bTouch) {
    // Without a touch screen DrawBackground returns at once, so the titled looks clear the window
    // here instead.
    WmSetBgOpacityLevel(hGC, 100);
    WmClearGC(hGC);
  }

  // Title icons shrink the title.
  if (look != NO_TITLE) {
    const INT32 bm = WsGetShape(this, WS_SHAPE_SPIN_LEFTRIGHT_BITMAP_MARGIN);
    WmBitmap* pIcon = bFocused ? m_pbmTitleFocused : m_pbmTitleNotFocused;
    if (pIcon != nullptr) {
      // The icon stands at the left end of the title, centred in its height.
      m_ptTitleIcon =
          WmPoint{m_rcTitleText.x, m_rcTitleText.y + (m_rcTitleText.h - pIcon->rectH) / 2};
      WmDrawBitmap(hGC, m_ptTitleIcon.x, m_ptTitleIcon.y, pIcon);
      // The title makes way for the icon: a picture 16 wide with a margin of 2 moves x from 4 to
      // 22 and narrows 80 to 62. The layout is set anew at each paint, so this does not add up.
      m_rcTitleText.x += pIcon->rectW + bm;
      m_rcTitleText.w -= pIcon->rectW + bm;
    }
    WmBitmap* pTail = bFocused ? m_pbmTitleTailIconFocused : m_pbmTitleTailIconNotFocused;
    if (pTail != nullptr) {
      m_ptTitleTailIcon =
          WmPoint{w - pTail->rectW - M, m_rcTitleText.y + (m_rcTitleText.h - pTail->rectH) / 2};
      WmDrawBitmap(hGC, m_ptTitleTailIcon.x, m_ptTitleTailIcon.y, pTail);
      // The tail icon sits at the right end, so only the width shrinks and the start stays.
      m_rcTitleText.w -= pTail->rectW + bm;
    }
    // Released before the title is drawn, because DrawTitleText makes a GC of its own for the
    // title rectangle.
    WmDeleteGC(hGC);
    DrawTitleText(bFocused);
  } else {
    WmDeleteGC(hGC);
  }

  const HGC hBox = WmCreateWindowGC(hWin);
  if (hBox == -1) {
    SysDebugPrintf(WS_CODE_ERR, "%s:GC creation failed. \n", who);
    return FALSE;
  }
  // Without title on a touch screen the box is drawn as unfocused, but DrawSpinBox still forces
  // the focused look for a wheel list or the focused style.
  DrawSpinBox(hBox, look == NO_TITLE && bTouch ? FALSE : bFocused);
  WmDeleteGC(hBox);
  // The box and its arrows are painted by now, so a spin without items shows an empty frame and
  // the draw reports FALSE.
  if (m_itemCount <= 0) {
    SysDebugPrintf(WS_CODE_INFO, "%s: spin item must have text data. \n", who);
    return FALSE;
  }
  if (SelectedText()[0] != 0) DrawSpinText(bFocused);
  return TRUE;
}

BOOL CWsSpin::DrawBackground(HGC hGC, BOOL bFocused) {
  if (!pWindowManager->IsTouchScreen()) return TRUE;  // no local style set in this system
  WmRect r = {0, 0, 0, 0};
  // The GC's own rectangle gives the size, so the fill covers exactly what this GC can draw on.
  WmGetGCRect(hGC, &r);
  if (m_bgType == SPIN_BG_TYPE_PATTERN) {
    static const UINT8 kPattern[8] = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};
    return WmDrawPatternFilledRect(hGC, GetBgColor(), kPattern, 0, 0, r.w, r.h);
  }
  WmDrawFilledRect(hGC, GetBgColor(), 0, 0, r.w, r.h);
  if (bFocused) {
    const COLOR top[3] = {m_topBorderColor, WsGetColor(this, WS_COLOR_SPIN_FOCUSED_TOP_2),
                          WsGetColor(this, WS_COLOR_SPIN_FOCUSED_TOP_3)};
    // The focus shows as three rows of separate colours at the top and one row at the bottom. They
    // go over the fill, so they must come after it.
    for (int row = 0; row < 3; ++row) WmDrawFilledRect(hGC, top[row], 0, row, r.w, 1);
    WmDrawFilledRect(hGC, m_bottomBorderColor, 0, r.h - 1, r.w, 1);
  }
  return TRUE;
}

// Chooses the pictures from focus, focus display state and pressed flags. A result may be null,
// for the focus pictures above all, and the caller skips it.
void CWsSpin::ChooseArrows(BOOL bFocused, WmBitmap** ppLeft, WmBitmap** ppRight) const {
  if (bFocused) {
    *ppLeft = m_bLeftKeyPressed ? m_pbmButtonLeftDown : m_pbmButtonLeftUp;
    *ppRight = m_bRightKeyPressed ? m_pbmButtonRightDown : m_pbmButtonRightUp;
  } else if (pWindowManager->IsFocusUIState()) {
    *ppLeft = m_bLeftKeyPressed ? m_pbmButtonLeftDown : m_pbmButtonLeftFocus;
    *ppRight = m_bRightKeyPressed ? m_pbmButtonRightDown : m_pbmButtonRightFocus;
  } else if (m_bRightKeyPressed) {
    *ppLeft = m_pbmButtonLeftUp;
    *ppRight = m_pbmButtonRightDown;
  } else if (m_bLeftKeyPressed) {
    *ppLeft = m_pbmButtonLeftDown;
    *ppRight = m_pbmButtonRightUp;
  } else {
    *ppLeft = m_pbmButtonLeftNoFocus;
    *ppRight = m_pbmButtonRightNoFocus;
  }
}

// Draws frame, arrows and item picture, and also leaves behind the rectangles that others depend
// on: the touch areas for TouchPressed and TouchReleased, and the item rectangle for DrawSpinText.
BOOL CWsSpin::DrawSpinBox(HGC hGC, BOOL bFocused) {
  if (HasStyle(SPIN_STYLE_FOCUSED) || m_bOnWheelList) bFocused = TRUE;
  const INT32 rw = m_pbmButtonRightUp != nullptr ? m_pbmButtonRightUp->rectW : m_arrowWidth;
  const INT32 rh = m_pbmButtonRightUp != nullptr ? m_pbmButtonRightUp->rectH : m_arrowHeight;
  // Each area is as large as the arrow picture. They are renewed at every paint, so touches follow
  // the layout last seen on the screen.
  m_rcLeftTouchArea = WmRect{m_ptLeftArrow.x, m_ptLeftArrow.y, rw, rh};
  m_rcRightTouchArea = WmRect{m_ptRightArrow.x, m_ptRightArrow.y, rw, rh};
  const BOOL bTouch = pWindowManager->IsTouchScreen();
  WmBitmap* pLeft = nullptr;
  WmBitmap* pRight = nullptr;
  if (!m_bOnWheelList) {
    // First the outer box, from the left edge of the left arrow to the right edge of the right
    // one: with arrows of 20 at 4 and 216 it starts at 4 and is 232 wide.
    m_rcSpinBox = WmRect{m_ptLeftArrow.x, m_ptLeftArrow.y,
                         m_ptRightArrow.x + m_arrowWidth - m_ptLeftArrow.x, m_arrowHeight};
    WmDrawFilledRect(hGC, m_spinfillColor, m_rcSpinBox.x, m_rcSpinBox.y, m_rcSpinBox.w,
                     m_rcSpinBox.h);
    WmBitmap* const* f = m_arrPbmSpinBox;
    INT32 top = 0, bottom = 0;
    // The last picture of the first set stands for all eight, since they are loaded in order and
    // loading stops at the first failure. Without them the box is just the filled rectangle.
    if (f[SPIN_BOX_BITMAP_COUNT - 1] != nullptr) {
      const WmRect& b = m_rcSpinBox;
      const INT32 cw = f[SPIN_BOX_TOP_LEFT]->rectW, ch = f[SPIN_BOX_TOP_LEFT]->rectH;
      const INT32 bch = f[SPIN_BOX_BOTTOM_LEFT]->rectH;
      // The edges are laid pixel by pixel between the corner pictures, so the frame fits any box
      // size.
      for (INT32 x = b.x + cw; x < b.x + b.w - f[SPIN_BOX_TOP_RIGHT]->rectW; ++x) {
        WmDrawBitmap(hGC, x, b.y, f[SPIN_BOX_TOP_CENTER]);
        WmDrawBitmap(hGC, x, b.y + b.h - f[SPIN_BOX_BOTTOM_CENTER]->rectH,
                     f[SPIN_BOX_BOTTOM_CENTER]);
      }
      for (INT32 y = b.y + ch; y < b.y + b.h - bch; ++y) {
        WmDrawBitmap(hGC, b.x, y, f[SPIN_BOX_MIDDLE_LEFT]);
        WmDrawBitmap(hGC, b.x + b.w - f[SPIN_BOX_MIDDLE_RIGHT]->rectW, y, f[SPIN_BOX_MIDDLE_RIGHT]);
      }
      WmDrawBitmap(hGC, b.x, b.y, f[SPIN_BOX_TOP_LEFT]);
      WmDrawBitmap(hGC, b.x + b.w - f[SPIN_BOX_TOP_RIGHT]->rectW, b.y, f[SPIN_BOX_TOP_RIGHT]);
      WmDrawBitmap(hGC, b.x, b.y + b.h - bch, f[SPIN_BOX_BOTTOM_LEFT]);
      WmDrawBitmap(hGC, b.x + b.w - f[SPIN_BOX_BOTTOM_RIGHT]->rectW, b.y + b.h - bch,
                   f[SPIN_BOX_BOTTOM_RIGHT]);
      top = f[SPIN_BOX_TOP_CENTER]->rectH;
      bottom = f[SPIN_BOX_BOTTOM_CENTER]->rectH;
    }
    // Now reduced to the inside, between the arrows and within the frame: for arrows of 20 at 4
    // and 216 it starts at 24 and is 192 wide.
    m_rcSpinBox =
        WmRect{m_ptLeftArrow.x + m_arrowWidth, m_rcSpinBox.y + top,
               m_ptRightArrow.x - (m_ptLeftArrow.x + m_arrowWidth), m_rcSpinBox.h - top - bottom};
    ChooseArrows(bFocused, &pLeft, &pRight);
  } else {
    const INT32 outer = WsGetShape(this, WS_SHAPE_SPIN_WHEELARROW_OUTER_MARGIN);
    const INT32 x = m_ptLeftArrow.x + m_arrowWidth + outer;
    // On a wheel list the box has no frame and uses the full window height. With an outer gap of 6
    // and the same arrows it starts at 30 and is 216 - 6 - 30 = 180 wide.
    m_rcSpinBox = WmRect{x, 0, m_ptRightArrow.x - outer - x, GetWindowRect().h};
    if (bTouch) {
      // With the arrows switched off both pointers stay null and nothing is drawn, while the touch
      // areas set above remain in force.
      if (m_bDrawArrow) {
        pRight = m_bRightKeyPressed ? m_pbmButtonRightUp : m_pbmButtonRightDown;
        pLeft = m_bLeftKeyPressed ? m_pbmButtonLeftUp : m_pbmButtonLeftDown;
      }
    } else {
      ChooseArrows(bFocused, &pLeft, &pRight);
    }
  }
  if (pLeft != nullptr) WmDrawBitmap(hGC, m_ptLeftArrow.x, m_ptLeftArrow.y, pLeft);
  if (pRight != nullptr) WmDrawBitmap(hGC, m_ptRightArrow.x, m_ptRightArrow.y, pRight);

  // The item text rectangle, beside the item bitmap when there is one.
  const INT32 bm = WsGetShape(this, WS_SHAPE_SPIN_LEFTRIGHT_BITMAP_MARGIN);
  // An invalid selection falls back to item 0, the same rule as in SelectedText, so picture and
  // text belong to the same item.
  const INT32 sel = m_iSelectedItem >= 0 && m_iSelectedItem < m_itemCount ? m_iSelectedItem : 0;
  WmBitmap* pItem = m_itemCount > 0 ? (bFocused ? m_pbmSelected[sel] : m_pbmNormal[sel]) : nullptr;
  if (pItem != nullptr) {
    // The font must be set before measuring, and it is the one DrawSpinText paints with; otherwise
    // the centring would be off.
    WmSetFont(hGC, ItemFont());
    // Picture and text are centred as one group. In a box at 24 with width 192, text 60, gap 2 and
    // picture 30 make 92, so the picture starts at 74. A group that is too wide starts one gap
    // from the left edge.
    const INT32 width = TextWidth(hGC, SelectedText()) + bm + pItem->rectW;
    const INT32 x =
        width <= m_rcSpinBox.w ? m_rcSpinBox.x + (m_rcSpinBox.w - width) / 2 : m_rcSpinBox.x + bm;
    WmDrawBitmap(hGC, x, m_rcSpinBox.y + (m_rcSpinBox.h - pItem->rectH) / 2, pItem);
    // Continuing that example, the text rectangle starts at 74 + 30 + 2 + 5 = 111 and ends 5
    // before the box does, which leaves a width of 100.
    const INT32 tx = x + pItem->rectW + bm + SPIN_TEXT_INSET;
    m_rcItemText = WmRect{tx, m_rcSpinBox.y + 1,
                          m_rcSpinBox.x + m_rcSpinBox.w - SPIN_TEXT_INSET - tx, m_rcSpinBox.h - 2};
  } else {
    m_rcItemText = WmRect{m_rcSpinBox.x + SPIN_TEXT_INSET, m_rcSpinBox.y + 1,
                          m_rcSpinBox.w - 2 * SPIN_TEXT_INSET, m_rcSpinBox.h - 2};
  }
  // Must follow the lines above, because the test compares with the new item rectangle. When the
  // title is not scrolling, a long item text takes the turn at once.
  if (!m_bTitleSlide && m_slideType == 0 && IsItemLongText()) m_slideType = 1;
  return TRUE;
}

// Used for measuring as well as for painting, so that widths and drawn texts agree. The first
// matching style decides.
HFNT CWsSpin::ItemFont() const {
  INT32 id = WS_FONT_SPIN_TEXT;
  if (HasStyle(SPIN_STYLE_TITLE_TOP_PLAIN))
    id = WS_FONT_SPIN_TITLE_TOP_PLAIN;
  else if (HasStyle(SPIN_STYLE_MYSCREEN))
    id = WS_FONT_SPIN_MYSCREEN;
  else if (IsPopupStyle())
    id = WS_FONT_SPIN_POPUP_TEXT;
  else if (m_bOnWheelList && pWindowManager->IsTouchScreen())
    id = WS_FONT_WHEELLIST;
  return WsGetFont(this, id);
}

// Shortens the text in place until it fits, so it must be given a writable copy. FALSE means that
// the text already fitted and was not changed.
BOOL CWsSpin::GetAbbreviatedText(HGC hGC, MCHAR* text, INT32 width) {
  INT32 len = WmStrlen(text);
  INT32 w = 0, h = 0;
  WmGetGCTextExtent(hGC, text, &w, &h);
  if (w <= width) return FALSE;
  while (len > 1) {
    // One character goes in each round and the mark overwrites the last one left: "ABCDE" becomes
    // "ABC" plus mark, then "AB" plus mark. At two characters the mark is left out, and the loop
    // ends with one character even if that is still too wide.
    text[--len] = 0;
    if (len - 1 > 1) text[len - 1] = ABBREVIATION_MARK;
    WmGetGCTextExtent(hGC, text, &w, &h);
    if (w < width) break;
  }
  return TRUE;
}

// Shared by title and item text. A text that fits is drawn once, one that is too wide is either
// scrolled by the caller's offset or shortened.
void CWsSpin::DrawLine(HGC hGC, const MCHAR* text, INT32 rectW, INT32 rectH, BOOL bSlide,
                       INT32* pOffset, BOOL* pbSliding, BOOL bCenter, const char* who) {
  INT32 th = 0;
  const INT32 tw = TextWidth(hGC, text, &th, who);
  const INT32 y = (rectH - th) / 2;
  if (tw > rectW) {
    if (bSlide) {
      // Drawing a scrolling text asks for the next timer tick itself. When this branch is no
      // longer taken, no new timer is started and the scrolling ends.
      StartTimer(SPIN_SLIDE_TIMEOUT);
      *pbSliding = TRUE;
      // Once the text has left on the left side it comes in again from the right: for a text 100
      // wide in a rectangle of 60, offset -102 becomes 58.
      if (*pOffset + tw < 0) *pOffset += tw + rectW;
      WmDrawText(hGC, *pOffset, y, text);
    } else {
      // The stored text must stay whole, so a local copy is cut, held to the longest text the
      // buffer can take.
      MCHAR cut[SPIN_TEXT_SIZE] = {};
      WmStrncpy(cut, text, std::min<INT32>(WmStrlen(text), SPIN_TEXT_LEN_MAX));
      if (!GetAbbreviatedText(hGC, cut, rectW))
        SysDebugPrintf(WS_CODE_INFO, "%s: __WsSpinGetAbbreviatedText returns FALSE.\n", who);
      WmDrawText(hGC, 0, y, cut);
    }
  } else {
    WmDrawText(hGC, bCenter ? (rectW - tw) / 2 : 0, y, text);
  }
}

BOOL CWsSpin::DrawSpinText(BOOL bFocused) {
  // Copied because the member can be recomputed by a later paint. An empty rectangle, as before
  // the first box was drawn, ends the method here.
  const WmRect r = m_rcItemText;
  if (r.w <= 0 || r.h <= 0) return FALSE;
  // The sub GC has its origin at the text rectangle and clips to it, which is what keeps a
  // scrolling text off the arrows.
  const HGC hGC = WmCreateWindowSubGC(GetHandle(), r.x, r.y, r.w, r.h);
  if (hGC == -1) {
    SysDebugPrintf(WS_CODE_ERR, "CWsSpin::DrawSpinText : GC creation failed!\n");
    return FALSE;
  }
  const INT32 sel = m_iSelectedItem >= 0 && m_iSelectedItem < m_itemCount ? m_iSelectedItem : 0;
  // An item's own colour wins over the spin's general fill colour.
  const COLOR bg =
      m_fillColor[sel] != SPIN_DEFAULT_ITEM_COLOR ? (COLOR)m_fillColor[sel] : m_spinfillColor;
  // On a wheel list the wheel's text colour is used, even when the item has a colour of its own.
  const COLOR fg = m_bOnWheelList ? WsGetColor(this, WS_COLOR_SPIN_WHEELLIST_TEXT)
                   : m_textColor[sel] != SPIN_DEFAULT_ITEM_COLOR ? (COLOR)m_textColor[sel]
                                                                 : m_spintextColor;
  const BOOL bTouch = pWindowManager->IsTouchScreen();
  if (bTouch && m_bOnWheelList) {
    // The text stands on the wheel's own picture: the part of it that lies
    // under the text rectangle (the wheel draws it from its origin).
    WmBitmap* pWheelBg = LoadWheelListBitmap(WHEELLIST_BMP_WHEEL_BG);
    if (pWheelBg == nullptr) {
      SysDebugPrintf(WS_CODE_ERR, "__WsSpinLoadArrowBitmap : Bitmap Load fails. \n");
      WmDeleteGC(hGC);
      return FALSE;
    }
    const WmRect& w = GetWindowRect();
    // The piece is found by adding the spin's place in the wheel to the rectangle's place in the
    // spin: with x 20 and 30, the copy starts at column 50.
    WmDrawSubBitmap(hGC, 0, 0, pWheelBg, w.x + r.x, w.y + r.y, r.w, r.h);
    FreeBitmap(pWheelBg);
  } else if (bTouch) {
    WmDrawFilledRect(hGC, bg, 0, 0, r.w, r.h);
  } else {
    WmSetBgColor(hGC, bg);
    WmSetBgOpacityLevel(hGC, GetBgOpacityLevel(FALSE));
    WmClearGC(hGC);
  }
  WmSetFont(hGC, ItemFont());
  WmSetFgColor(hGC, fg);
  // The item text scrolls only on its turn and with focus; otherwise a long text is shortened.
  const BOOL bSlide = HasStyle(SPIN_STYLE_DOUBLE_SLIDE) && m_slideType == 1 && bFocused;
  // On a touch wheel an item with a picture has its text set left, directly beside the picture. In
  // the other cases it is centred.
  const BOOL bCenter = !(m_bOnWheelList && bTouch && m_pbmNormal[sel] != nullptr);
  m_slideSpinGuideX = 0;
  DrawLine(hGC, SelectedText(), r.w, r.h, bSlide, &m_slideTextX, &m_bTextSlide, bCenter);
  WmDeleteGC(hGC);
  return TRUE;
}

BOOL CWsSpin::DrawTitleText(BOOL bFocused) {
  const WmRect r = m_rcTitleText;
  // The icons may have used up the title's width. Nothing is drawn then, and the spin goes on with
  // its box.
  if (r.w <= 1 || r.h <= 1) {
    SysDebugPrintf(WS_CODE_INFO, "CWsSpin::DrawTitleText : rcTitleText is too small!\n");
    return FALSE;
  }
  const HGC hGC = WmCreateWindowSubGC(GetHandle(), r.x, r.y, r.w, r.h);
  if (hGC == -1) {
    SysDebugPrintf(WS_CODE_ERR, "CWsSpin::DrawTitleText : GC creation failed!\n");
    return FALSE;
  }
  WmDrawFilledRect(hGC, GetFgColor(), 0, 0, r.w, r.h);
  WmSetFgColor(hGC, GetBgColor());
  INT32 id = WS_FONT_SPIN_TITLE;
  if (HasStyle(SPIN_STYLE_TITLE_TOP_PLAIN))
    id = WS_FONT_SPIN_TITLE_TOP_PLAIN;
  else if (HasStyle(SPIN_STYLE_MYSCREEN))
    id = WS_FONT_SPIN_MYSCREEN_TITLE;
  else if (HasStyle(SPIN_STYLE_POPUP_TITLE_TOP | SPIN_STYLE_POPUP_TITLE_LEFT))
    id = WS_FONT_SPIN_POPUP_TITLE;
  WmSetFont(hGC, WsGetFont(this, id));
  const INT32 tw = TextWidth(hGC, m_mszTitle);
  // Kept for SlideEndCheck, which gives the turn back to the title only if the title needs
  // scrolling.
  m_bTitleIsLong = tw > r.w;
  // The title does not scroll on a touch screen; one that is too long is shortened there.
  const BOOL bSlide = m_slideType == 0 && bFocused && !pWindowManager->IsTouchScreen();
  m_slideTitleGuideX = 0;
  DrawLine(hGC, m_mszTitle, r.w, r.h, bSlide, &m_slideTitleX, &m_bTitleSlide, FALSE);
  // A title that fits has nothing to scroll, so a long item text gets the turn at once instead of
  // waiting for an end that would not come.
  if (!m_bTitleIsLong && IsItemLongText() && m_slideType == 0) m_slideType = 1;
  WmDeleteGC(hGC);
  return TRUE;
}

// Measures through a GC of its own, so it can be called between paints. When no GC can be made it
// returns 0, and the text counts as short.
INT32 CWsSpin::GetCurrentItemTextWidth() {
  const HGC hGC = WmCreateWindowGC(GetHandle());
  if (hGC == -1) return 0;
  WmSetFont(hGC, ItemFont());
  INT32 w = 0, h = 0;
  WmGetGCTextExtent(hGC, SelectedText(), &w, &h);
  WmDeleteGC(hGC);
  return w;
}

// Compares with the item rectangle of the last DrawSpinBox, so the answer is only as fresh as that
// layout.
BOOL CWsSpin::IsItemLongText() {
  return m_itemCount > 0 && GetCurrentItemTextWidth() > m_rcItemText.w;
}

// ---- Marquee ------------------------------------------------------------------------------

void CWsSpin::OnTimer(CWsTimerAdaptor* pAdaptor) {
  // A call from an adaptor other than the current timer is ignored. The callback deletes that
  // timer, so pAdaptor must not be used after it.
  if (pAdaptor == m_pTimer) _SlideTimerCallback();
}

// Hands the turn over when a text has made one full round. It expects the offset before the next
// step is taken off.
void CWsSpin::SlideEndCheck(INT32 x) {
  // The offset starts at 0, which is outside the window of one step above the guide, so the start
  // does not count as an end. With a step of 3, a text of 100 and a width of 60 it runs down to
  // -102, wraps to 58 and reaches 1: round complete. Without a long item text the title simply
  // goes round again.
  if (m_slideType == 0 && x > m_slideTitleGuideX && x <= m_slideTitleGuideX + SPIN_SLIDE_STEP &&
      IsItemLongText()) {
    m_slideType = 1;
    m_slideTitleX = 0;
    m_slideTitleGuideX = 0;
    m_bTitleSlide = FALSE;
    m_bTextSlide = TRUE;
  } else if (m_slideType == 1 && x > m_slideSpinGuideX &&
             x <= m_slideSpinGuideX + SPIN_SLIDE_STEP && m_bTitleIsLong) {
    m_slideType = 0;
    // The text that gives up its turn goes back to offset 0, so it stands at its beginning while
    // the other one scrolls.
    m_slideTextX = 0;
    m_bTextSlide = FALSE;
    m_bTitleSlide = TRUE;
  }
}

// One tick of the marquee: check whether to go on, move the offset, repaint the texts. The timer
// is not periodic here; painting starts the next one if a text still scrolls.
void CWsSpin::_SlideTimerCallback() {
  // Without focus the scrolling stops. The timer is released and the item text goes back to its
  // start for the next paint.
  if (!m_bFocused) {
    ReleaseTimer();
    m_slideTextX = 0;
    return;
  }
  if (m_bOnWheelList) {
    // Scroll only while the nearest main window or wheel list above keeps
    // the spin shown; the walk ends at the root.
    VEZU::CWmWindow* p = GetParentWindow();
    while (p != nullptr && p->GetWindowType() != WINDOW_MAIN &&
           p->GetWindowType() != WINDOW_WHEELLIST)
      p = p->GetParentWindow();
    // Hidden, or under neither a main window nor a wheel list, the spin gives up its timer, and
    // the next paint that needs scrolling starts one.
    if (p == nullptr || !pWindowManager->IsVisibleWindow(GetHandle())) {
      ReleaseTimer();
      return;
    }
  }
  if (m_slideType == 0)
    SlideEndCheck(m_slideTitleX + m_slideTitleGuideX);
  else
    SlideEndCheck(m_slideTextX + m_slideSpinGuideX);
  // The end check runs before the move, so after a change of turn the text that takes over is the
  // one that moves in this tick.
  if (m_bTextSlide) m_slideTextX -= SPIN_SLIDE_STEP;
  if (m_bTitleSlide) m_slideTitleX -= SPIN_SLIDE_STEP;
  // Must come before the painting: StartTimer does nothing while a timer exists, so with the old
  // one still in place the marquee would stop after this tick.
  ReleaseTimer();
  const BOOL bFocused = m_bFocused || HasStyle(SPIN_STYLE_FOCUSED);
  // Only the text rectangles are repainted, not the whole spin, which keeps a tick cheap and
  // leaves arrows and frame as they are.
  if (!IsNoTitleStyle() && m_rcTitleText.w > 1) DrawTitleText(bFocused);
  if (m_itemCount > 0) DrawSpinText(bFocused);
  const HGC hGC = WmCreateWindowGC(GetHandle());
  if (hGC == -1) {
    SysDebugPrintf(WS_CODE_ERR, "CWsSpin::_SlideTimerCallback :GC creation failed! \n");
    return;
  }
  // The texts were painted through GCs of their own; this last GC covers the whole window and
  // brings the result to the display.
  WmShowGC(hGC);
  WmDeleteGC(hGC);
}
