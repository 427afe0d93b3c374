// The normal title bar of a main window and the factory of the title kinds
// (CWsMainTitle.h): creation and the text label, the title and reserved
// texts, colours, the background picture under the sliding text, the
// application icon and its touch. The small, wizard and spin titles are in
// CWsMainTitleKinds.cpp.
//
// Relies on the label, the main window, the widget conventions, the style
// sets, the resource manager's bitmaps, the NV manager, the graphics core
// and the application sound service.
#include "CWsMainTitle.h"

#include <cstring>

#include "CWsMain.h"
#include "NvItemIds.h"
#include "NvMgr.h"
#include "RsrcMgr.h"
#include "StyleSet/CWsStyleSet.h"
#include "WmGrpInterfaceCIF.h"
#include "appsnd/AppSnd.h"

namespace {

// The manager pointer is fetched once, while this file's statics are initialised. The code below
// uses it to test window handles before the windows behind them are touched.
VEZU::CWmWindowManager* const pWindowManager = VEZU::CWmWindowManager::GetInstance();

// Copies at most MAIN_TITLE_MAX - 1 characters and a terminator.
void StoreTitle(MCHAR* dst, const MCHAR* src) {
  // Neither pointer may be null, so SetText and SetReservedText replace a null text by an empty
  // one first. The destination needs room for MAIN_TITLE_MAX elements, since the terminator can
  // land at index MAIN_TITLE_MAX - 1.
  int i = 0;
  for (; src[i] != 0 && i < MAIN_TITLE_MAX - 1; ++i) dst[i] = src[i];
  dst[i] = 0;
}

// The terminator takes part in the comparison, so a prefix is not equal: "ab" against "abc"
// differs at index 2, where 0 meets 'c'. Both texts must be terminated and not null.
BOOL SameText(const MCHAR* a, const MCHAR* b) {
  for (int i = 0;; ++i) {
    if (a[i] != b[i]) return FALSE;
    if (a[i] == 0) return TRUE;
  }
}

BOOL HasPixels(const WmBitmap* p) { return WsLabelBitmapHasPixels(p); }

// Both edges count as inside: with x = 10 and w = 20 the values 10 to 30 match. An all-zero
// rectangle therefore still contains the point (0, 0), so an empty rectangle does not by itself
// mean "no hit".
BOOL InRect(const WmRect& r, INT32 x, INT32 y) {
  return x >= r.x && x <= r.x + r.w && y >= r.y && y <= r.y + r.h;
}

}  // namespace

// ---- Text label listener -----------------------------------------------------------------

BOOL CWsMainTitleTextTouchAdaptor::TouchIndicated(WmState* pState, const WmEvent& event) {
  // Touches on the text label arrive here and are handed to the title. Without a title the answer
  // is TRUE and nothing happens.
  return m_pTitle != nullptr ? m_pTitle->TouchIndTitleText(pState, event) : TRUE;
}

BOOL CWsMainTitleTextTouchAdaptor::TouchReleased(WmState* pState, const WmEvent& event) {
  return m_pTitle != nullptr ? m_pTitle->TouchReleaseTitleText(pState, event) : TRUE;
}

// ---- Creation ------------------------------------------------------------------------------

CWsMainTitle::CWsMainTitle(INT32 windowType, WmScreen screen, HWIN hWinParent, INT32 style,
                           const WmRect& rect)
    : CWsLabel(windowType, screen, hWinParent, style, rect),
      m_iMainStyle(0),
      m_pWinTitleText(nullptr),
      m_hWinTitleText(-1),
      m_pbmIcon(nullptr),
      m_pbmPressedIcon(nullptr),
      m_pbmTitleBg(nullptr),
      m_pbmUserTitleBg(nullptr),
      m_pbmTitleTextBg(nullptr),
      m_szTitleText{},
      m_szReservedText{},
      m_rectLeftSpinTitleTouch{0, 0, 0, 0},
      m_rectRightSpinTitleTouch{0, 0, 0, 0},
      m_rectIconTouch{0, 0, 0, 0},
      m_pTitleTextEventListener(nullptr),
      m_bCenterAlignWithAppTitleBmp(FALSE),
      m_bMainTitlePressedImageTouchEnable(FALSE) {
  SetClassName("CWsMainTitle");
  // A constructor cannot return a result, so failure travels in the error code. Initialize is
  // skipped when the base already failed, and Create reads the code afterwards.
  if (GetErrorCode() != E_SUCCESS) return;
  if (!Initialize()) SetErrorCode(E_FAILURE);
}

// Frees what the title made itself: the loaded background, the piece cut out for the label and the
// touch adaptor. The icons and the user background are not freed here, so whoever set them keeps
// that duty.
CWsMainTitle::~CWsMainTitle() {
  FreeBgBitmap();
  // The text label, a child window, may be gone already: look it up by its
  // handle before touching it.
  CWsLabel* pText = m_hWinTitleText != -1 && pWindowManager->IsWindowValid(m_hWinTitleText)
                        ? static_cast<CWsLabel*>(CWmLibGetWindow(m_hWinTitleText))
                        : nullptr;
  // A label that still lives must let go of the picture and the listener before both are freed
  // below; otherwise it would keep pointers to freed memory.
  if (pText != nullptr) {
    pText->SetBgBitmap(nullptr);
    if (m_pTitleTextEventListener != nullptr)
      pText->RemoveListener(m_pTitleTextEventListener, LISTENER_TYPE_TOUCH);
  }
  // This piece comes from WmCaptureBitmapOnBitmapEx and goes back through _WmFreeBitmap, while the
  // theme picture is a resource bitmap and goes back through RsrcFreeBitmap. The two calls must
  // not be swapped.
  if (m_pbmTitleTextBg != nullptr) _WmFreeBitmap(m_pbmTitleTextBg);
  m_pbmTitleTextBg = nullptr;
  delete m_pTitleTextEventListener;
  m_pTitleTextEventListener = nullptr;
}

// Builds the text label and gives it the theme's title look. It is called from the constructor,
// when the derived part of a spin, small or wizard title does not exist yet, so virtual calls made
// then do not reach its overrides.
BOOL CWsMainTitle::Initialize() {
  SetReservedByWindowSet(TRUE);
  SetDoClipping(FALSE);
  VEZU::CWmWindow* pMain = GetParentWindow();
  // FitTitleTextRect and DrawTitle test this stored copy of the style, while ResizeTitleRect asks
  // the main window again.
  m_iMainStyle = pMain != nullptr ? pMain->GetWindowStyle() : 0;
  const COLOR bg = WsGetColor(
      this, (m_iMainStyle & MAIN_STYLE_DAM_BG) != 0 ? WS_COLOR_MAIN_DAM_BG : WS_COLOR_TITLE_BG);
  // The qualified call sets the colour of this window alone. The class's own SetBgColor also
  // passes it to the label, which is created only further down and gets the same colour there.
  VEZU::CWmWindow::SetBgColor(bg);
  const WmRect r = CalcTitleTextRect();
  m_pWinTitleText = CWsLabel::Create(GetHandle(), LABEL_STYLE_SLIDE, r.x, r.y, r.w, r.h);
  if (m_pWinTitleText == nullptr) {
    SysDebugPrintf(WS_CODE_ERR, "createMainTitle:  Cannot Create hWinMenuTitle \n");
    return FALSE;
  }
  // The handle is kept beside the pointer because the destructor can ask the window manager
  // whether a handle is still valid, which a bare pointer does not allow.
  m_hWinTitleText = m_pWinTitleText->GetHandle();
  // The adaptor belongs to the title, which takes it off the label and deletes it in the
  // destructor.
  m_pTitleTextEventListener = new CWsMainTitleTextTouchAdaptor(this);
  if (m_pTitleTextEventListener == nullptr ||
      !m_pWinTitleText->AddTouchListener(m_pTitleTextEventListener))
    return FALSE;
  CWsLabel* t = m_pWinTitleText;
  t->SetReservedByWindowSet(TRUE);
  t->VEZU::CWmWindow::SetBgColor(bg);
  t->SetFgColor(WsGetColor(this, WS_COLOR_TITLE_FG));
  // The unfocused look gets the same background and text colours as the normal one, so the title
  // does not change when the label has no focus.
  t->SetColorNoFocusedStyle(bg, 100, WsGetColor(this, WS_COLOR_TITLE_FG));
  t->SetFont(WsGetFont(this, WS_FONT_MAIN_TITLE));
  t->SetAlign(LABEL_ALIGN_CENTER, LABEL_ALIGN_MIDDLE);
  t->SetBorderType(0);
  t->Resize();
  t->SetSlideStyle(LABEL_SLIDE_STYLE_SLIDE);
  t->SetSlide(TRUE);
  t->SetSlideSpeed(LABEL_SLIDE_SPEED_LOW);
  t->SetSlideStartPosition(LABEL_SLIDE_START_LEFT);
  t->SetKeepSlidePosition(TRUE);
  return TRUE;
}

// Returns a ready title or null. A bad size is refused before anything is allocated, lack of
// memory is reported through WsSetNoMemoryError, and a title that fails later is handed to
// WsDiscardFailedWidget.
CWsMainTitle* CWsMainTitle::Create(HWIN hWinParent, int style, int x, int y, int w, int h,
                                   WsListenerVector* pListeners) {
  if (!WsCheckCreateRect(w, h)) return nullptr;
  CWsMainTitle* p = new CWsMainTitle(WINDOW_LABEL, CWmLibGetScreen(hWinParent), hWinParent, style,
                                     WmRect{x, y, w, h});
  if (p == nullptr) {
    WsSetNoMemoryError();
    return nullptr;
  }
  // Listeners are attached only to a title that was built without error. The title is registered
  // as its own window and touch listener, along with the caller's list.
  if (p->GetErrorCode() != E_SUCCESS ||
      !WsAttachListeners(
          p, {static_cast<VEZU::CWmWindowListener*>(p), static_cast<VEZU::CWmTouchListener*>(p)},
          pListeners)) {
    WsDiscardFailedWidget(p);
    return nullptr;
  }
  return p;
}

// Picks the title kind from the style bits. The first match wins in the order normal, spin, small,
// wizard; with none of these bits set the result is null.
CWsMainTitle* CWsMainTitleFactory::Create(HWIN hMain, INT32 mainStyle, const MCHAR* text,
                                          WsListenerVector* pListeners) {
  CWsMain* pMain = dynamic_cast<CWsMain*>(CWmLibGetWindow(hMain));
  if (pMain == nullptr) return nullptr;
  // The title must leave room for whatever stands beside it. A main window 400 wide with a toolbox
  // of 60 and, in landscape, a key column of 50 gives 400 - 60 - 50 = 290. ResizeTitleRect repeats
  // this sum, so the two have to be changed together.
  INT32 w = pMain->GetWindowRect().w;
  if ((mainStyle & MAIN_STYLE_TOOLBOX) != 0)
    w -= WsGetShape(pMain, WS_SHAPE_MAIN_TOOLBOX_WIDTH_4CLIENT);
  if ((mainStyle & MAIN_STYLE_SOFTKEY_VERTICAL2) != 0 && CWsLibIsScreenHorizontal(hMain))
    w -= WsGetShape(pMain, WS_SHAPE_MAIN_SOFTKEY_VERTICAL2_WIDTH);
  const INT32 x = pMain->GetWindowRect().x;
  CWsMainTitle* pTitle = nullptr;
  if ((mainStyle & MAIN_STYLE_TITLE) != 0) {
    // The y position is -h in each branch, which puts the bar directly above the origin: a height
    // of 40 covers the rows -40 to -1.
    const INT32 h = WsGetShape(pMain, WS_SHAPE_MAIN_TITLE_HEIGHT);
    pTitle = CWsMainTitle::Create(hMain, LABEL_STYLE_WITH_AREA, x, -h, w, h);
  } else if ((mainStyle & MAIN_STYLE_SPIN_TITLE) != 0) {
    const INT32 h = WsGetShape(pMain, WS_SHAPE_MAIN_MENU_TITLE_HEIGHT);
    // Only the spin title receives the caller's listeners; the other kinds are created without
    // them.
    pTitle = CWsSpinMainTitle::Create(hMain, LABEL_STYLE_WITH_AREA, x, -h, w, h, pListeners);
  } else if ((mainStyle & MAIN_STYLE_SMALL_TITLE) != 0) {
    const INT32 h = WsGetShape(pMain, WS_SHAPE_MAIN_SMALL_TITLE_HEIGHT);
    pTitle = CWsSmallMainTitle::Create(hMain, LABEL_STYLE_WITH_AREA, x, -h, w, h);
  } else if ((mainStyle & MAIN_STYLE_SETUP_WIZARD) != 0) {
    const INT32 h = WsGetShape(pMain, WS_SHAPE_MAIN_SETUP_WIZARD_TITLE_HEIGHT);
    pTitle = CWsWizardMainTitle::Create(hMain, LABEL_STYLE_WITH_AREA, x, -h, w, h);
  }
  if (pTitle != nullptr && text != nullptr) pTitle->SetText(text);
  return pTitle;
}

// ---- Text ------------------------------------------------------------------------------------

const MCHAR* CWsMainTitle::ShownText() const {
  // A reserved text that is not empty hides the title text. The title stays stored and shows again
  // once the reserved text is cleared.
  return m_szReservedText[0] != 0 ? m_szReservedText : m_szTitleText;
}

// Brings the label in line with ShownText after a stored text has changed. Nothing happens before
// the label exists.
void CWsMainTitle::UpdateShownText() {
  if (m_pWinTitleText == nullptr) return;
  const MCHAR* shown = ShownText();
  if (shown[0] == 0) return;  // nothing to show: the old text stays
  // One element more than the count passed to GetStrncpy, all zero at the start, so the copy is
  // terminated even when it fills up.
  MCHAR cur[MAIN_TITLE_MAX + 1] = {};
  m_pWinTitleText->GetStrncpy(cur, MAIN_TITLE_MAX);
  // An unchanged text leaves here, before the label's text and slide start are set again, so
  // repeated calls do not disturb a running slide.
  if (SameText(cur, shown)) return;
  m_pWinTitleText->SetText(shown);
  m_pWinTitleText->SetSlideStartPosition(LABEL_SLIDE_START_LEFT);
  m_pWinTitleText->SetKeepSlidePosition(TRUE);
}

BOOL CWsMainTitle::SetText(const MCHAR* text) {
  static const MCHAR kEmpty[1] = {0};
  // A null text is reported by the assertion and then handled as an empty one, so the call still
  // succeeds.
  if (!ASSERT_TEXT(text != nullptr, "mszTitle")) text = kEmpty;
  StoreTitle(m_szTitleText, text);
  // With both texts empty the label is left alone: the stored title is now empty, yet the label
  // keeps its last text.
  if (m_szTitleText[0] == 0 && m_szReservedText[0] == 0) return TRUE;
  if (m_szReservedText[0] == 0 && m_pWinTitleText != nullptr) {
    // The label shows the text as given; only the stored copy is cut.
    MCHAR cur[MAIN_TITLE_MAX + 1] = {};
    m_pWinTitleText->GetStrncpy(cur, MAIN_TITLE_MAX);
    // The comparison uses the caller's full text. One that is longer than the buffer can never
    // match, so it is set again on each call.
    if (!SameText(cur, text)) {
      m_pWinTitleText->SetText(text);
      m_pWinTitleText->SetSlideStartPosition(LABEL_SLIDE_START_LEFT);
      m_pWinTitleText->SetKeepSlidePosition(TRUE);
    }
    return TRUE;
  }
  // Reached while a reserved text is set, when the new title is only stored and the label goes on
  // showing the reserved text, or when there is no label.
  UpdateShownText();
  return TRUE;
}

// Copies the whole array however short the title is, so the caller's buffer must be as large as
// m_szTitleText. GetTitleText takes a limit instead.
BOOL CWsMainTitle::GetText(MCHAR* out) const {
  if (!REQUIRE_TEXT(out != nullptr, "pmszTitle")) return FALSE;
  std::memcpy(out, m_szTitleText, sizeof(m_szTitleText));
  return TRUE;
}

// Null or an empty text clears the override. With the title "Menu", setting "Busy" shows "Busy",
// and setting null afterwards brings "Menu" back.
BOOL CWsMainTitle::SetReservedText(const MCHAR* text) {
  static const MCHAR kEmpty[1] = {0};
  StoreTitle(m_szReservedText, text != nullptr ? text : kEmpty);
  UpdateShownText();
  return TRUE;
}

BOOL CWsMainTitle::GetReservedText(MCHAR* out) const {
  if (!REQUIRE_TEXT(out != nullptr, "pmszReservedText")) return FALSE;
  std::memcpy(out, m_szReservedText, sizeof(m_szReservedText));
  return TRUE;
}

// Here max counts characters without the terminator, so the buffer needs max + 1 elements: max = 5
// on "Settings" writes "Setti" and a 0 at index 5. A max of 0 gives an empty text.
BOOL CWsMainTitle::GetTitleText(MCHAR* buffer, int max) const {
  if (buffer == nullptr || max < 0) return FALSE;
  int i = 0;
  for (; i < max && m_szTitleText[i] != 0; ++i) buffer[i] = m_szTitleText[i];
  buffer[i] = 0;
  return TRUE;
}

// ---- Looks -------------------------------------------------------------------------------

BOOL CWsMainTitle::SetIconBitmap(WmBitmap* p) {
  // Only the pointer is stored, so the bitmap must outlive its use here. The picture appears at
  // the next draw, not at once.
  m_pbmIcon = p;
  return TRUE;
}

BOOL CWsMainTitle::SetPressedIconBitmap(WmBitmap* p) {
  m_pbmPressedIcon = p;
  return TRUE;
}

BOOL CWsMainTitle::SetUserBgBitmap(WmBitmap* p) {
  // While this picture has pixels, DrawTitle does not load the theme's picture, and FinishTitle
  // cuts the label's background out of this one.
  m_pbmUserTitleBg = p;
  return TRUE;
}

// Title and label are separate windows with their own backgrounds, so both must change together or
// the label would stand out as a box. On the main screen a style set with a title background item
// replaces this colour at the next Draw.
BOOL CWsMainTitle::SetBgColor(COLOR color) {
  VEZU::CWmWindow::SetBgColor(color);
  if (m_pWinTitleText != nullptr) m_pWinTitleText->VEZU::CWmWindow::SetBgColor(color);
  return TRUE;
}

BOOL CWsMainTitle::GetBgColor(COLOR* pColor) const {
  if (pColor == nullptr) return FALSE;
  *pColor = VEZU::CWmWindow::GetBgColor();
  return TRUE;
}

BOOL CWsMainTitle::SetBgOpacityLevel(int level) {
  VEZU::CWmWindow::SetBgOpacityLevel(level, TRUE);
  if (m_pWinTitleText != nullptr) m_pWinTitleText->VEZU::CWmWindow::SetBgOpacityLevel(level, TRUE);
  return TRUE;
}

// Lasts until the next Draw if that finds a title text item in the style set or runs on another
// screen than SCREEN_0, because ApplyColors then sets the text colour anew.
BOOL CWsMainTitle::SetTextColor(COLOR color) {
  if (m_pWinTitleText == nullptr) return FALSE;
  m_pWinTitleText->SetFgColor(color);
  return TRUE;
}

BOOL CWsMainTitle::GetTextColor(COLOR* pColor) const {
  if (pColor == nullptr || m_pWinTitleText == nullptr) return FALSE;
  *pColor = m_pWinTitleText->GetFgColor();
  return TRUE;
}

BOOL CWsMainTitle::SetTitleTextFontColor(COLOR color, BOOL bOutline, COLOR outlineColor) {
  if (m_pWinTitleText == nullptr) return FALSE;
  m_pWinTitleText->SetFgColor(color);
  m_pWinTitleText->SetOutlineFont(bOutline);
  m_pWinTitleText->SetOutlineFontColor(outlineColor);
  return TRUE;
}

BOOL CWsMainTitle::SetTextOutline(BOOL bOutline) {
  if (m_pWinTitleText == nullptr) return FALSE;
  m_pWinTitleText->SetOutlineFont(bOutline);
  m_pWinTitleText->SetOutlineFontColor(WsGetColor(this, WS_COLOR_TITLE_FG_OUTLINE));
  return TRUE;
}

BOOL CWsMainTitle::GetTextOutline(BOOL* pOutline) const {
  if (pOutline == nullptr || m_pWinTitleText == nullptr) return FALSE;
  *pOutline = m_pWinTitleText->GetOutlineFont();
  return TRUE;
}

BOOL CWsMainTitle::SetTextAlign(int h, int v) {
  if (m_pWinTitleText == nullptr) return FALSE;
  // Values that are neither edge fall back to centre or middle, so an unknown alignment is
  // corrected rather than refused.
  if (h != MAIN_TITLE_ALIGN_LEFT && h != MAIN_TITLE_ALIGN_RIGHT) h = MAIN_TITLE_ALIGN_CENTER;
  if (v != MAIN_TITLE_ALIGN_TOP && v != MAIN_TITLE_ALIGN_BOTTOM) v = MAIN_TITLE_ALIGN_MIDDLE;
  return m_pWinTitleText->SetAlign(h, v);
}

BOOL CWsMainTitle::GetTextAlign(int* pH, int* pV) const {
  if (m_pWinTitleText == nullptr) return FALSE;
  int h = 0, v = 0;
  m_pWinTitleText->GetAlign(&h, &v);
  // Each output may be null and is written only for a known alignment value. Otherwise the
  // caller's variable keeps its content although the result is TRUE, so it should be set
  // beforehand.
  if (pH != nullptr && h >= MAIN_TITLE_ALIGN_LEFT && h <= MAIN_TITLE_ALIGN_RIGHT) *pH = h;
  if (pV != nullptr &&
      (v == MAIN_TITLE_ALIGN_TOP || v == MAIN_TITLE_ALIGN_MIDDLE || v == MAIN_TITLE_ALIGN_BOTTOM))
    *pV = v;
  return TRUE;
}

BOOL CWsMainTitle::SetTextSlideSpeed(int ms) {
  return m_pWinTitleText != nullptr && m_pWinTitleText->SetSlideSpeed(ms);
}

BOOL CWsMainTitle::SetTransparentMode(BOOL b) {
  SetUseTransparentBgForGC(b);
  if (m_pWinTitleText != nullptr) m_pWinTitleText->SetUseTransparentBgForGC(b);
  return TRUE;
}

BOOL CWsMainTitle::SetCenterAlignWithAppTitleBmp(BOOL b) {
  m_bCenterAlignWithAppTitleBmp = b;
  return TRUE;
}

// ---- Layout ----------------------------------------------------------------------------------

WmRect CWsMainTitle::FitTitleTextRect(WmRect r) const {
  // The toolbox narrows the text first, so that the centring below works with the final width. For
  // a title at x = 0 that is 400 wide, a text of 300 and a toolbox of 60 give w = 240 and x = (400
  // - 240) / 2 = 80.
  if ((m_iMainStyle & MAIN_STYLE_TOOLBOX) != 0)
    r.w -= WsGetShape(this, WS_SHAPE_MAIN_TOOLBOX_WIDTH_4CLIENT);
  if ((m_iMainStyle & MAIN_STYLE_SOFTKEY_VERTICAL2) != 0 && CWsLibIsScreenHorizontal(GetHandle()))
    r.x = GetWindowRect().x + (GetWindowRect().w - r.w) / 2;
  return r;
}

WmRect CWsMainTitle::CalcTitleTextRect() {
  return FitTitleTextRect(WmRect{WsGetShape(this, WS_SHAPE_MAIN_TITLE_SLIDE_TEXT_X),
                                 WsGetShape(this, WS_SHAPE_MAIN_TITLE_SLIDE_TEXT_Y),
                                 WsGetShape(this, WS_SHAPE_MAIN_TITLE_SLIDE_TEXT_W),
                                 WsGetShape(this, WS_SHAPE_MAIN_TITLE_SLIDE_TEXT_H)});
}

HWIN CWsMainTitle::MainHandle() const {
  VEZU::CWmWindow* p = GetParentWindow();
  // Without a parent the answer is -1; NotifyMain checks the handle before it sends anything.
  return p != nullptr ? p->GetHandle() : -1;
}

// Recomputes the bar and its label from the main window's current size, style and orientation. It
// fails when the parent is not a CWsMain.
BOOL CWsMainTitle::ResizeTitleRect() {
  CWsMain* pMain = dynamic_cast<CWsMain*>(GetParentWindow());
  if (pMain == nullptr) return FALSE;
  const INT32 style = pMain->GetWindowStyle();
  INT32 w = pMain->GetWindowRect().w;
  if ((style & MAIN_STYLE_TOOLBOX) != 0)
    w -= WsGetShape(pMain, WS_SHAPE_MAIN_TOOLBOX_WIDTH_4CLIENT);
  if ((style & MAIN_STYLE_SOFTKEY_VERTICAL2) != 0 && CWsLibIsScreenHorizontal(pMain->GetHandle()))
    w -= WsGetShape(pMain, WS_SHAPE_MAIN_SOFTKEY_VERTICAL2_WIDTH);
  INT32 h = WsGetShape(this, WS_SHAPE_MAIN_TITLE_HEIGHT);
  // The kind is found by its class, not by the style bits, and decides the height. A small title
  // adds the indicator height: 30 + 20 gives a bar of 50 at y = -50.
  if (dynamic_cast<CWsSpinMainTitle*>(this) != nullptr)
    h = WsGetShape(this, WS_SHAPE_MAIN_MENU_TITLE_HEIGHT);
  else if (dynamic_cast<CWsWizardMainTitle*>(this) != nullptr)
    h = WsGetShape(this, WS_SHAPE_MAIN_SETUP_WIZARD_TITLE_HEIGHT);
  else if (dynamic_cast<CWsSmallMainTitle*>(this) != nullptr)
    h = WsGetShape(this, WS_SHAPE_MAIN_SMALL_TITLE_HEIGHT) +
        WsGetShape(this, WS_SHAPE_MAIN_SEC_INDICATOR_HEIGHT);
  SetWindowRect(WmRect{0, -h, w, h});
  AdjustAbsClientRect();
  if (m_pWinTitleText != nullptr) {
    // This must follow the title's own SetWindowRect, because FitTitleTextRect reads the title's
    // rectangle when it centres the text.
    m_pWinTitleText->SetWindowRect(CalcTitleTextRect());
    m_pWinTitleText->AdjustAbsClientRect();
  }
  return TRUE;
}

BOOL CWsMainTitle::RefreshBgColor(BOOL bDam) {
  SetBgColor(WsGetColor(this, bDam ? WS_COLOR_MAIN_DAM_BG : WS_COLOR_TITLE_BG));
  // On the DAM background the plain colour is to show, so the theme picture and the label's piece
  // of it are dropped. The user's picture is not touched.
  if (bDam && HasPixels(m_pbmTitleBg)) {
    FreeBgBitmap();
    SetBmWindowBg(nullptr);
    if (m_pWinTitleText != nullptr) m_pWinTitleText->SetBgBitmap(nullptr);
    if (m_pbmTitleTextBg != nullptr) _WmFreeBitmap(m_pbmTitleTextBg);
    m_pbmTitleTextBg = nullptr;
  }
  return TRUE;
}

// ---- Pictures --------------------------------------------------------------------------------

WmBitmap* CWsMainTitle::LoadTitleBitmap(int nvItem, INT32 index) {
  // The NV item holds the path of a bitmap file. The last element is forced to 0 so that the path
  // ends inside the buffer, and an empty path gives null. The caller owns the bitmap that is
  // returned.
  char path[NV_STR_LEN_MAX + 1] = {};
  NvGetString(nvItem, path);
  path[NV_STR_LEN_MAX] = '\0';
  return path[0] != '\0' ? _RsrcLoadWindowBitmap(path, index) : nullptr;
}

void CWsMainTitle::FreeBgBitmap() {
  if (m_pbmTitleBg != nullptr) RsrcFreeBitmap(m_pbmTitleBg);
  m_pbmTitleBg = nullptr;
}

// Replaces the picture on each call, so a changed theme or bitmap file takes effect at the next
// draw without a separate notice. A failed load leaves m_pbmTitleBg null, and the title then shows
// its plain colour.
void CWsMainTitle::LoadBgBitmap() {
  FreeBgBitmap();
  CWsMain* pMain = dynamic_cast<CWsMain*>(GetParentWindow());
  // The white picture needs both the main window's theme background and the stored theme style 3;
  // a parent that is not a CWsMain gets the normal picture.
  const BOOL bWhite =
      pMain != nullptr && pMain->GetMainThemeBgEnable() && NvGetInt(NV_SI_MY_THEME_STYLE) == 3;
  m_pbmTitleBg = LoadTitleBitmap(NV_SI_WINSET_MAIN_BITMAP_FILE,
                                 bWhite ? IDB_MAIN_TITLE_TEXT_BG_WHITE : IDB_MAIN_TITLE_BG);
  if (m_pbmTitleBg == nullptr)
    SysDebugPrintf(WS_CODE_ERR, bWhite
                                    ? "CWsMainTitle::loadBgBitmap() : fail to load the "
                                      "IDB_MAIN_TITLE_TEXT_BG_WHITE bitmap\n"
                                    : "CWsMainTitle::loadBgBitmap() : fail to load the bitmap\n");
}

// ---- Drawing ---------------------------------------------------------------------------------

void CWsMainTitle::ApplyColors() {
  CWsLabel* t = m_pWinTitleText;
  if (t == nullptr) return;
  // Any other screen gets a fixed look: one colour from NV, an outline in colour 0 and font 26.
  // The style set is not consulted there.
  if (CWmLibGetScreen(GetHandle()) != SCREEN_0) {
    t->SetFgColor(RGB32toRGB555((UINT32)NvGetInt(NV_SI_UCS_SUB_LCD_COLOR)));
    t->SetOutlineFont(TRUE);
    t->SetOutlineFontColor(0);
    t->SetFont(26);
    return;
  }
  CWsStyleSet* pSet = CWsStyleSet::GetLocal(MainHandle());
  if (pSet == nullptr) return;
  if (CWsStyleSetItem* pBg = pSet->GetItem(WS_STYLE_TITLE_BG)) {
    // Custom data 0 selects the conversion: the value 1 takes the plain colour as RGB565, anything
    // else takes the colour with its brightness applied as RGB555.
    SetBgColor(pSet->GetCustomData(0) == 1 ? RGB32toRGB565(pBg->GetColor())
                                           : RGB32toRGB555(pBg->GetColorWithBrightness()));
    SetBgOpacityLevel(pBg->GetOpacity());
  }
  if (CWsStyleSetItem* pText = pSet->GetItem(WS_STYLE_TITLE_TEXT)) {
    t->SetFgColor(RGB32toRGB555(pText->GetColorWithBrightness()));
    switch (pText->GetTextStyle()) {
      case WS_TEXT_STYLE_OUTLINE_BLACK:
        t->SetOutlineFont(TRUE);
        t->SetOutlineFontColor(0);
        break;
      case WS_TEXT_STYLE_OUTLINE_WHITE:
        t->SetOutlineFont(TRUE);
        t->SetOutlineFontColor(0xFFFF);
        break;
      case WS_TEXT_STYLE_OUTLINE_CUSTOM_COLOR:
        t->SetOutlineFont(TRUE);
        t->SetOutlineFontColor(RGB32toRGB555(pText->GetOutlineRGB()));
        break;
      default:
        t->SetOutlineFont(FALSE);
        // The font is put back only for the normal and bold styles; for other styles the label
        // keeps the font it has.
        if (pText->GetTextStyle() == WS_TEXT_STYLE_NORMAL ||
            pText->GetTextStyle() == WS_TEXT_STYLE_BOLD)
          t->SetFont(WsGetFont(this, WS_FONT_MAIN_TITLE));
        break;
    }
  }
}

// The colours come first because DrawTitle clears the window with the background colour that
// ApplyColors may just have changed.
BOOL CWsMainTitle::Draw(WmState* pState, const WmEvent& event) {
  ApplyColors();
  DrawTitle(pState, event);
  return TRUE;
}

WmRect CWsMainTitle::CentreIcon(WmRect r) {
  // Centres icon and text as one group. With a margin of 10, a text 90 wide and an icon of 40, the
  // group is 140; in a rectangle at x = 20 with w = 200 it moves to x = 50 with w = 140. A group
  // that does not fit leaves the rectangle unchanged.
  if (!m_bCenterAlignWithAppTitleBmp || m_pbmIcon == nullptr || m_pbmIcon->pBits == nullptr)
    return r;
  if (m_pbmIcon->rectW < 1 || m_pbmIcon->rectH < 1) {
    SysDebugPrintf(WS_CODE_ERR,
                   "drawSpinTitle: m_pbmIcon(%d) : m_pbmIcon->rectW (%d) , m_pbmIcon->rectH (%d) "
                   "are invalid.\n",
                   1, (int)m_pbmIcon->rectW, (int)m_pbmIcon->rectH);
    // Forgetting an icon without a valid size keeps DrawTitle from drawing it afterwards.
    m_pbmIcon = nullptr;
    return r;
  }
  INT32 t = 0, th = 0;
  const MCHAR* shown = ShownText();
  if (shown[0] != 0 && m_pWinTitleText != nullptr) {
    HFNT f = m_pWinTitleText->GetFont();
    // A font that reports no height cannot be used for measuring, so the default font stands in
    // for it.
    if (WmGetFontMaxHeight(f) <= 0) f = WmGetDefaultFont();
    WmGetTextExtent(f, shown, &t, &th);
  }
  const INT32 g = WsGetShape(this, WS_SHAPE_MAIN_SIPN_TITLE_MARGIN) + t;
  if (r.w >= g + m_pbmIcon->rectW) {
    r.x += (r.w - (g + m_pbmIcon->rectW)) / 2;
    r.w = g + m_pbmIcon->rectW;
  }
  return r;
}

WmRect CWsMainTitle::DrawIconIn(HGC hGC, WmRect r, INT32 y, const char* who) {
  // The icon takes the left end and the text gets the rest: x = 50, w = 140 and an icon of 40
  // leave x = 90, w = 100. An icon as wide as the rectangle or wider is still drawn, but the
  // rectangle stays as it was. The caller must have checked that the icon has pixels.
  WmDrawBitmap(hGC, r.x, y, m_pbmIcon);
  if (m_pbmIcon->rectW < r.w) {
    r.x += m_pbmIcon->rectW;
    r.w -= m_pbmIcon->rectW;
  } else {
    SysDebugPrintf(WS_CODE_ERR,
                   "%s  m_pbmIcon( Appl Setting bmp ) bmp size invalid. m_pbmIcon->rectW (%d) > "
                   "rectTitletext.w (%d)\n",
                   who, (int)m_pbmIcon->rectW, (int)r.w);
  }
  return r;
}

void CWsMainTitle::FinishTitle(HGC hGC, const WmRect& r) {
  // Completes a draw once the text rectangle is final: it moves the label there, gives it a
  // matching background and draws the line at the bottom of the bar.
  CWsLabel* t = m_pWinTitleText;
  if (t != nullptr) {
    t->SetWindowRect(r);
    t->AdjustAbsClientRect();
    // The label lets go of the old piece before it is freed. A new one is needed on each draw,
    // since both the picture and the rectangle may have changed.
    t->SetBgBitmap(nullptr);
    if (m_pbmTitleTextBg != nullptr) _WmFreeBitmap(m_pbmTitleTextBg);
    m_pbmTitleTextBg = nullptr;
    const WmBitmap* pBg = HasPixels(m_pbmUserTitleBg) ? m_pbmUserTitleBg : m_pbmTitleBg;
    if (HasPixels(pBg)) {
      // The sliding text is drawn over its own piece of the picture.
      m_pbmTitleTextBg = WmCaptureBitmapOnBitmapEx(pBg, r.x, r.y, r.w, r.h);
      t->SetBgBitmap(m_pbmTitleTextBg);
    }
  }
  if (CWmLibGetScreen(GetHandle()) == SCREEN_0) {
    CWsStyleSet* pSet = CWsStyleSet::GetLocal(GetHandle());
    if (pSet != nullptr) {
      CWsStyleSetItem* pItem = nullptr;
      INT32 opacity = 50;
      // A predefined set colours the line with its list line item and that item's opacity; any
      // other set uses the list text colour at opacity 50. Without the item no line is drawn.
      if (pSet->GetPredefined()) {
        pItem = pSet->GetItem(WS_STYLE_LIST_LINE);
        if (pItem != nullptr) opacity = pItem->GetOpacity();
      } else {
        pItem = pSet->GetItem(WS_STYLE_LIST_TEXT);
      }
      if (pItem != nullptr) {
        WmSetFgColor(hGC, RGB32toRGB555(pItem->GetColorWithBrightness()));
        WmSetFgOpacityLevel(hGC, opacity);
        // The line lies on the last row inside the bar: a height of 40 puts it at y = 39.
        WmDrawLine(hGC, 0, GetWindowRect().h - 1, GetWindowRect().w, GetWindowRect().h - 1);
        WmSetFgOpacityLevel(hGC, 100);
      }
    }
  }
}

BOOL CWsMainTitle::DrawTitle(WmState* pState, const WmEvent& event) {
  if ((m_iMainStyle & MAIN_STYLE_DAM_BG) != 0) {
    SysDebugPrintf(WS_CODE_CASE20,
                   "drawNormalTitle: main style is MAIN_STYLE_DAM_BG, do nothing. \n");
    return TRUE;
  }
  // From here on each way out has to delete the GC, including the one taken when the base class
  // fails to draw.
  const HGC hGC = WmCreateWindowGC(GetHandle());
  if (hGC == -1) {
    SysDebugPrintf(WS_CODE_CASE20, "drawNormalTitle: Can not Create GC\n");
    return FALSE;
  }
  // The base class draws first, so the clearing and the pictures below come on top of its output.
  if (!CWsLabel::Draw(pState, event)) {
    SysDebugPrintf(WS_CODE_ERR, "drawNormalTitle: something wrong in draw eventhandler\n");
    WmDeleteGC(hGC);
    return FALSE;
  }
  WmSetBgColor(hGC, VEZU::CWmWindow::GetBgColor());
  WmClearGC(hGC);
  if (HasPixels(m_pbmUserTitleBg)) {
    WmDrawBitmap(hGC, 0, 0, m_pbmUserTitleBg);
  } else {
    LoadBgBitmap();
    if (HasPixels(m_pbmTitleBg)) WmDrawBitmap(hGC, 0, 0, m_pbmTitleBg);
  }
  WmRect r = CentreIcon(CalcTitleTextRect());
  if (HasPixels(m_pbmIcon)) {
    const INT32 titleH = WsGetShape(this, WS_SHAPE_MAIN_TITLE_HEIGHT);
    // A lower icon is centred in the bar: heights 40 and 24 give y = 8. For an icon taller than
    // the bar this would be negative, so the text's y is used instead.
    const INT32 y = titleH < m_pbmIcon->rectH ? r.y : (titleH - m_pbmIcon->rectH) / 2;
    r = DrawIconIn(hGC, r, y, "__WsMainDrawNormalTitle:");
    if (HasPixels(m_pbmPressedIcon)) {
      m_rectIconTouch = WmRect{WsGetShape(this, WS_SHAPE_MAIN_TITLE_SLIDE_TEXT_X), y,
                               m_pbmPressedIcon->rectW, m_pbmPressedIcon->rectH};
      // The touch handlers react to the icon only while this flag is set, which happens here after
      // the area has been filled in.
      m_bMainTitlePressedImageTouchEnable = TRUE;
    }
  }
  FinishTitle(hGC, r);
  WmDeleteGC(hGC);
  return TRUE;
}

// ---- Icon touch ------------------------------------------------------------------------------

BOOL CWsMainTitle::CheckTouchWindow(const WmEvent& event) const {
  const HWIN h = event.touch.hDestWindow;
  // The target window may be gone by the time the event is handled. The bad handle is saved for
  // the report, and the handler that called gives up with FALSE.
  if (pWindowManager->IsWindowValid(h)) return TRUE;
  _SysSaveAssertMsg("hWin = %d\n", (int)h);
  REQUIRE_TEXT(FALSE, "pWinManager->VerifyWindowInstance(refEvent.touch.hDestWindow)");
  return FALSE;
}

// The source handle tells the main window where the touch came from: the title itself or its text
// label. The code is the same for both.
BOOL CWsMainTitle::NotifyMain(UINT16 code, HWIN hSrc) {
  const HWIN hMain = MainHandle();
  if (!pWindowManager->IsWindowValid(hMain)) return FALSE;
  return pWindowManager->NotifyWindow(hMain, hSrc, code, 0, 0, nullptr);
}

void CWsMainTitle::DrawIconAt(const WmBitmap* pIcon, INT32 x, INT32 y) {
  if (!HasPixels(pIcon)) return;
  // Touch handlers run outside Draw, so this makes its own GC and calls WmShowGC itself to bring
  // the icon to the screen.
  const HGC hGC = WmCreateWindowGC(GetHandle());
  if (hGC == -1) {
    SysDebugPrintf(WS_CODE_CASE20, "touchPressed: Can not Create GC\n");
    return;
  }
  WmDrawBitmap(hGC, x, y, pIcon);
  WmShowGC(hGC);
  WmDeleteGC(hGC);
}

BOOL CWsMainTitle::TouchIndicated(WmState*, const WmEvent& event) {
  if (!CheckTouchWindow(event)) return FALSE;
  if (m_bMainTitlePressedImageTouchEnable &&
      InRect(m_rectIconTouch, event.touch.rectX, event.touch.rectY)) {
    SysDebugPrintf(WS_CODE_CASE20, "touchIndicated : touch sound \n");
    __AppSndPlayEffectSound(APP_SND_EFFECT_TOUCH_START, nullptr, nullptr, TRUE);
  }
  return TRUE;
}

BOOL CWsMainTitle::TouchPressed(WmState*, const WmEvent& event) {
  if (!CheckTouchWindow(event)) return FALSE;
  if (m_bMainTitlePressedImageTouchEnable &&
      InRect(m_rectIconTouch, event.touch.rectX, event.touch.rectY) && HasPixels(m_pbmPressedIcon))
    DrawIconAt(m_pbmPressedIcon, WsGetShape(this, WS_SHAPE_MAIN_TITLE_SLIDE_TEXT_X),
               (WsGetShape(this, WS_SHAPE_MAIN_TITLE_HEIGHT) - m_pbmPressedIcon->rectH) / 2);
  return TRUE;
}

BOOL CWsMainTitle::TouchReleased(WmState*, const WmEvent& event) {
  if (!CheckTouchWindow(event)) return FALSE;
  if (!m_bMainTitlePressedImageTouchEnable) return TRUE;
  // The normal icon comes back before the tests below, so the pressed look also ends after a flick
  // or when the finger lifts outside the icon.
  if (HasPixels(m_pbmIcon))
    DrawIconAt(m_pbmIcon, WsGetShape(this, WS_SHAPE_MAIN_TITLE_SLIDE_TEXT_X),
               (WsGetShape(this, WS_SHAPE_MAIN_TITLE_HEIGHT) - m_pbmIcon->rectH) / 2);
  if (event.touch.bFlick == 1) {
    SysDebugPrintf(WS_CODE_CASE20,
                   "touchReleased (Flick) : hWinMainTitle = %d,  refEvent.touch.bFlick = %d, "
                   "startX = %d, endX = %d\n",
                   GetHandle(), (int)event.touch.bFlick, (int)event.touch.startX,
                   (int)event.touch.rectX);
    return TRUE;
  }
  // Only a release inside the icon area that is no flick counts as a selection.
  if (InRect(m_rectIconTouch, event.touch.rectX, event.touch.rectY) && m_pbmIcon != nullptr) {
    SysDebugPrintf(WS_CODE_CASE20, "touchReleased (Release) : TITLE_NOTIFY_BITMAP_SELECTED\n");
    NotifyMain(TITLE_NOTIFY_BITMAP_SELECTED, GetHandle());
  }
  return TRUE;
}

BOOL CWsMainTitle::TouchMoved(WmState* pState, const WmEvent& event) {
  if (!CheckTouchWindow(event)) return FALSE;
  // Sliding over the icon shows its pressed picture again. Outside, TouchReleased is reused to
  // restore the normal one; since it tests the same point against the same area, no selection is
  // sent from there.
  if (InRect(m_rectIconTouch, event.touch.rectX, event.touch.rectY))
    return TouchPressed(pState, event);
  return TouchReleased(pState, event);
}

BOOL CWsMainTitle::TouchUIActivated(WmState*, const WmEvent&) { return TRUE; }

BOOL CWsMainTitle::TouchIndTitleText(WmState*, const WmEvent& event) {
  if (!CheckTouchWindow(event)) return FALSE;
  if (!REQUIRE_TEXT(
          m_pWinTitleText != nullptr && event.touch.hDestWindow == m_pWinTitleText->GetHandle(),
          "refEvent.touch.hDestWindow == hTitleText"))
    return FALSE;
  // The sound plays for a touch anywhere on the label, whereas TouchIndicated plays it only over
  // the icon.
  __AppSndPlayEffectSound(APP_SND_EFFECT_TOUCH_START, nullptr, nullptr, TRUE);
  return TRUE;
}

// The label can cover part of the icon area, so a release on it may still select the icon. The
// event must be addressed to the label, as the conversion below relies on the label's position.
BOOL CWsMainTitle::TouchReleaseTitleText(WmState*, const WmEvent& event) {
  if (!CheckTouchWindow(event)) return FALSE;
  if (!REQUIRE_TEXT(
          m_pWinTitleText != nullptr && event.touch.hDestWindow == m_pWinTitleText->GetHandle(),
          "refEvent.touch.hDestWindow == hTitleText"))
    return FALSE;
  if (event.touch.bFlick == 1 || !m_bMainTitlePressedImageTouchEnable) return TRUE;
  // The point in the title's own coordinates, where the icon area lies.
  const INT32 x = event.touch.rectX + m_pWinTitleText->GetAbsRect().x - GetAbsRect().x;
  // Adding the label's absolute position and subtracting the title's changes the origin: a touch
  // at 5 in a label at 50, with the title at 40, becomes 15.
  const INT32 y = event.touch.rectY + m_pWinTitleText->GetAbsRect().y - GetAbsRect().y;
  if (InRect(m_rectIconTouch, x, y)) {
    SysDebugPrintf(WS_CODE_CASE20,
                   "touchReleaseTitleText (Release) : TITLE_NOTIFY_BITMAP_SELECTED\n");
    NotifyMain(TITLE_NOTIFY_BITMAP_SELECTED, m_pWinTitleText->GetHandle());
  }
  return TRUE;
}
