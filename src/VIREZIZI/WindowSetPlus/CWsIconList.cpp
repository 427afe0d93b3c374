// The icon list (CWsIconList.h): creation and destruction, the item ring,
// the properties, the page layout and the drawing of the grid, its cells,
// their left options, the empty-list look and the scroll bar.
//
// Relies on the window core, the graphics core's GCs and text objects, the
// resource manager's bitmaps, strings and forms, the NV store, the scroll
// bar factory, the flick model, the overscroll effect and the scrolling
// dialog (whose running overscroll keeps the cells in their normal look).
#include "CWsIconList.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "CWsDialogEx.h"
#include "CWsScrollFactory.h"
#include "NvMgr.h"
#include "RsrcForm.h"
#include "RsrcMgr.h"
#include "StyleSet/CWsStyleSet.h"
#include "WmGrpInterfaceCIF.h"
#include "WsTension.h"
#include "wmtext/WmText.h"

namespace {
// Fetched once while this translation unit's statics are initialised, before any list exists, and
// then shared by all code below that asks about windows, focus, touch or show states.
VEZU::CWmWindowManager* const pManager = VEZU::CWmWindowManager::GetInstance();

constexpr UINT32 kErrNoMemory = 0x00020029u;
// Stands in for a null or empty item text, so that WmTextCreate gets a real pointer to a
// terminator together with the length 0.
const MCHAR kIconListEmptyText[1] = {0};

// Counts MCHAR units up to the terminating zero. A null pointer gives 0, so callers can treat null
// and empty text alike.
int IconListTextLength(const MCHAR* text) {
  int n = 0;
  while (text != nullptr && text[n] != 0) ++n;
  return n;
}

// 0xRRGGBB to RGB565 with the green mask the sub display uses.
COLOR IconListSubColor(INT32 v) {
  // The green mask 0x07C0 leaves out the lowest of the six green bits. White, 0xFFFFFF, becomes
  // 0xF800 | 0x07C0 | 0x001F = 0xFFDF, not 0xFFFF.
  return (COLOR)(((v >> 8) & 0xF800) | ((v >> 5) & 0x07C0) | ((v >> 3) & 0x001F));
}

// The NV item holds the path of a resource file and index picks the picture in it. An empty path
// gives null without asking the loader. The caller owns the result and gives it back through
// IconListFreeBitmap.
WmBitmap* IconListLoadNvBitmap(INT32 nvItem, INT32 index) {
  char path[NV_STR_LEN_MAX + 1] = {};
  NvGetString(nvItem, path);
  return path[0] != '\0' ? _RsrcLoadWindowBitmap(path, index) : nullptr;
}

// Takes the pointer by reference and clears it, so a second call on the same member does nothing.
void IconListFreeBitmap(WmBitmap*& p) {
  if (p != nullptr) RsrcFreeBitmap(p);
  p = nullptr;
}
}  // namespace

// ---- Creation -------------------------------------------------------------------------------

CWsIconList* CWsIconList::Create(HWIN hParent, INT32 style, int x, int y, int w, int h,
                                 WsListenerVector* pListeners) {
  // Size and parent are checked before anything is allocated, so these two refusals leave nothing
  // to clean up.
  if (!WsCheckCreateRect(w, h)) return nullptr;
  if (!WsVerifyParent(hParent)) return nullptr;
  // The constructor can't return a failure. It leaves one in the window's error code, and the new
  // object goes through WsFinishKeyFirstCreate before the caller sees it.
  CWsIconList* p = new CWsIconList(hParent, style, WmRect{x, y, w, h});
  return WsFinishKeyFirstCreate(p, pListeners);
}

CWsIconList* CWsIconList::CreateForm(HWIN hParent, INT32 style, INT32 did, INT32 form, INT32 item,
                                     INT32 itemForm, WsListenerVector* pListeners) {
  if (!WsVerifyParent(hParent)) return nullptr;
  // The lambda receives the rectangle that belongs to the form item and passes it to Create, so
  // both ways of creating a list share the same checks and the same finishing step.
  return UseItemForm(WsCreateInForm(hParent, did, form, item,
                                    [&](const WmRect& r) {
                                      return Create(hParent, style, r.x, r.y, r.w, r.h, pListeners);
                                    }),
                     itemForm);
}

// Builds the window in stages and stops at the first one that fails, with the reason in the error
// code. The early assignments put each member that the destructor looks at into its "nothing
// there" state, so a list that stopped halfway can still be destroyed.
CWsIconList::CWsIconList(HWIN hParent, INT32 style, const WmRect& rect)
    : VEZU::CWmWindow(WINDOW_ICONLIST, CWmLibGetScreen(hParent), hParent, "UNKNOWN") {
  VEZU::CWmWindowListener::SetType(LISTENER_TYPE_WINDOW);
  VEZU::CWmKeyListener::SetType(LISTENER_TYPE_KEY);
  VEZU::CWmFocusListener::SetType(LISTENER_TYPE_FOCUS);
  VEZU::CWmTouchListener::SetType(LISTENER_TYPE_TOUCH);
  m_pItemLinked = nullptr;
  m_itemCountAll = 0;
  // Handles use -1 for "none"; the destructor compares against it before it destroys the text or
  // looks up the scroll bar.
  m_hBlankText = -1;
  m_pWndScroll = nullptr;
  m_hWinScroll = -1;
  m_ScrollListener = nullptr;
  m_pTouchFlickScrollTimer = nullptr;
  m_pflickAnimation = nullptr;
  m_pbmCheckOff = m_pbmCheckOn = m_pbmCheckDimOff = nullptr;
  m_bVibration = FALSE;
  std::memset(&m_iconListProperty, 0, sizeof(m_iconListProperty));
  std::memset(&m_touchFlickEvent, 0, sizeof(m_touchFlickEvent));
  // The base class may have failed to make a window. Nothing past this point makes sense without
  // one, as Initialize works on the handle at once.
  if (GetErrorCode() != E_SUCCESS) return;
  SetClassName("CWsIconList");
  // Must come before Initialize, which reads the style to choose the outline, the left option, the
  // scroll bar and the check or radio bitmaps.
  SetWindowStyle(style);
  if (!Initialize(rect)) {
    SetErrorCode(E_FAILURE);
    return;
  }
  // The overscroll library is set up on touch devices alone; the destructor releases its timer and
  // memory under the same condition.
  if (IsTouch()) {
    m_bVibration = TRUE;
    CWsLibTensionInit();
  }
  // Runs after Initialize because it needs the border type and the scroll bar created there.
  if (!Resize()) {
    SetErrorCode(E_FAILURE);
    return;
  }
  m_pflickAnimation = new CWsFlickAnimation();
  // Fixed screen figures, 480 x 800 pixels and 42 x 69 mm. With no alignment unit set yet, the
  // model takes a sixth of the pixel size, about 80 x 133.
  if (m_pflickAnimation != nullptr) m_pflickAnimation->SetSizeInfo(480, 800, 42, 69);
}

// Sets the defaults for look, layout and state, then creates the scroll bar and loads the bitmaps.
// FALSE from either of those two becomes E_FAILURE in the constructor.
BOOL CWsIconList::Initialize(const WmRect& rect) {
  ASSERT_TEXT(pManager->GetWindow(GetHandle()) != nullptr, "pWindow");
  SetFont(WsGetFont(this, WS_FONT_ICONLIST));
  SetWindowRect(rect);
  SetBorderType(1);
  // Follows the rectangle and the border type, so that the client area is worked out from the new
  // values.
  AdjustAbsClientRect();
  WsIconListProperty& p = m_iconListProperty;
  const BOOL touch = IsTouch();
  p.m_topMargin = WsGetShape(this, WS_SHAPE_ICONLIST_NORMAL_MARGIN_TOP);
  p.m_leftMargin = WsGetShape(this, WS_SHAPE_ICONLIST_NORMAL_MARGIN_LEFT);
  p.m_rightMargin = WsGetShape(this, WS_SHAPE_ICONLIST_NORMAL_MARGIN_RIGHT);
  p.m_borderMargin = 2;
  // State 0 is the normal look and 1 the selected one; the drawing code below picks between these
  // two. State 2 starts with the same values as state 0.
  for (int s = 0; s < ICONLIST_ITEM_STATE_MAX; ++s) {
    p.m_itemBgOpacity[s] = 100;
    p.m_itemOutLineOpacity[s] = 60;
    p.m_itemBgReplacementColor[s] = 0xFF00FF;
    p.m_itemBgIconOpacity[s] = 100;
    p.m_itemReplacementColor[s] = 0xFF00FF;
    p.m_itemIconOpacity[s] = 100;
  }
  // Has an effect only while the background type contains ICONLIST_BG_STYLE_TRANSPARENT.
  p.m_opacityBgLevel = touch ? 30 : 70;
  p.m_bDrawItemBg = TRUE;
  p.m_bDrawFocusItem = TRUE;
  // A toolbox draws no cell outline, and SetItemOutline refuses to turn one on for it.
  p.m_bDisplayItemOutline = (GetWindowStyle() & ICONLIST_STYLE_TOOLBOX) ? FALSE : TRUE;
  p.m_itemW = 54;
  p.m_itemH = 38;
  p.m_pbmItemSelectedBg = p.m_pbmItemNormalBg = nullptr;
  p.m_scrollStyle = ICONLIST_SCROLL_VERTICAL;
  p.m_bgType = ICONLIST_BG_STYLE_NOMAL;
  // Alignment values are bit flags, one horizontal and one vertical combined; DrawItemBitmap tests
  // them separately.
  p.m_bitmapAlign = ICONLIST_BITMAP_ALIGN_CENTER | ICONLIST_BITMAP_ALIGN_MIDDLE;
  p.m_bUserDefaultRect = FALSE;
  p.m_rcDefaultItemText = WmRect{0, 0, 0, 0};
  p.m_defaultTextWrap = 1;
  p.m_defaultTextAction = 1;
  p.m_textAlignH = ICONLIST_BITMAP_ALIGN_LEFT;
  p.m_textAlignV = ICONLIST_BITMAP_ALIGN_MIDDLE;
  p.m_itemBgType = ICONLIST_BG_STYLE_NOMAL;
  const INT32 style = GetWindowStyle();
  // The first matching bit wins, in the order icon, check, radio, number. A style with both the
  // check and the radio bit therefore shows check marks. Without any of the four, DrawItem skips
  // the left option.
  p.m_leftoptionType = (style & ICONLIST_STYLE_ICON)     ? ICONLIST_LEFTOPTION_ICON
                       : (style & ICONLIST_STYLE_CHECK)  ? ICONLIST_LEFTOPTION_CHECK
                       : (style & ICONLIST_STYLE_RADIO)  ? ICONLIST_LEFTOPTION_RADIO
                       : (style & ICONLIST_STYLE_NUMBER) ? ICONLIST_LEFTOPTION_NUMBER
                                                         : ICONLIST_LEFTOPTION_INVALID;
  p.m_pbmBackground = nullptr;
  // Three columns stay until a setter or an item form changes them. The single row is a
  // placeholder: the first draw works out the rows from the window height, except for a plain
  // wheel list.
  p.m_cxIcon = 3;
  p.m_cyIcon = 1;
  // Has to follow the loop above, since it replaces some of the values set there, such as the
  // outline opacity of the selected state and the replacement colours on the second screen.
  SetColorDefaults();

  m_pItemLinked = nullptr;
  m_itemForm = -1;
  // -1 means no selection, and GetSelectedItemIndex reports it as such.
  m_iCurSelected = -1;
  m_iOldSelected = m_startRow2Draw = m_itemCountAll = m_iRotateOldSelected = 0;
  m_bMoveSelected = FALSE;
  // Makes the first SetBeforeDrawing work out the row count and the scroll range even if a key is
  // down.
  m_bFirstDraw = TRUE;
  m_bKeyPressed = FALSE;
  // The next draw begins with m_idxStartItem2Draw, while m_idxStartDrawnItem remembers where the
  // last finished draw began. It is -1 until there has been one.
  m_idxStartItem2Draw = 0;
  m_idxStartDrawnItem = -1;
  m_countInClientRect = 0;
  for (WmRect& r : m_rcItemInClient) r = WmRect{0, 0, 0, 0};
  m_bitmapX = 10;
  m_bitmapY = 0;
  m_rcSelectedItem = WmRect{0, 0, 0, 0};
  m_bItemSelected = FALSE;
  m_hBlankText = -1;
  m_idxTouchPressedItem = -1;
  m_itemYPos2Draw = 0;
  // The y position of the first drawn row. It is negative while the upper part of that row is
  // scrolled out of view.
  m_startYPos2Draw = p.m_topMargin;
  m_idxEndDrawnItem = -1;
  m_bIsEndDrawnItemFullyDrawn = FALSE;
  m_pTouchFlickScrollTimer = nullptr;
  m_bTouchPressed = FALSE;
  std::memset(&m_scrollEffect, 0, sizeof(m_scrollEffect));
  // In a dialog of type WINDOW_DIALOGEX the list leaves its own overscroll effect off.
  // ParentTensionRunning asks the dialog about its effect instead.
  m_bEnableTensionEffect = ParentIsDialogEx() ? FALSE : TRUE;
  m_touchMoveDirection = TOUCH_MOVE_NONE;
  m_bEffectRunning = FALSE;
  // Cleared before CreateScrollBar, which fills both members on success; cleared any later, the
  // new bar would be lost.
  m_hWinScroll = -1;
  m_pWndScroll = nullptr;
  // Wheel lists and toolboxes have no scroll bar. ScrollBar() then returns null, so its callers
  // have to check the result.
  if (!(style & (ICONLIST_STYLE_WHEELLIST | ICONLIST_STYLE_TOOLBOX)) && !CreateScrollBar()) {
    SysDebugPrintf(WS_CODE_INFO, "CWsIconList::Initialize : Scroll window creation failed\n");
    return FALSE;
  }
  if (!LoadInternalBmp()) {
    SysDebugPrintf(WS_CODE_INFO, "CWsIconList::Initialize: LoadInternalBmp is fails! \n");
    return FALSE;
  }
  return TRUE;
}

// Touch devices take all colours from the theme. Keypad devices start from the parent's colours,
// then let the local style set and finally the second screen's NV colour replace some of them. The
// order of these steps decides which colour wins.
void CWsIconList::SetColorDefaults() {
  WsIconListProperty& p = m_iconListProperty;
  if (IsTouch()) {
    SetFgColor(WsGetColor(this, WS_COLOR_ICONLIST_FG));
    SetBgColor(WsGetColor(this, WS_COLOR_ICONLIST_BG));
    p.m_itemBgColor[0] = p.m_itemBgColor[2] = WsGetColor(this, WS_COLOR_ICONLIST_NOMAL_ITEM_BG);
    p.m_itemBgColor[1] = WsGetColor(this, WS_COLOR_ICONLIST_SELECTED_ITEM_BG);
    p.m_itemTextColor[0] = p.m_itemTextColor[2] = WsGetColor(this, WS_COLOR_LIST_NOFOCUS_TEXT);
    p.m_itemTextColor[1] = WsGetColor(this, WS_COLOR_LIST_FOCUS_TEXT);
    p.m_itemOutLineColor[0] = p.m_itemOutLineColor[2] =
        WsGetColor(this, WS_COLOR_ICONLIST_NOMAL_ITEM_OUTLINE);
    p.m_itemOutLineColor[1] = WsGetColor(this, WS_COLOR_ICONLIST_SELECTED_ITEM_OUTLINE);
    return;
  }
  // Keypad: the list takes its parent's colours.
  VEZU::CWmWindow* parent = GetParentWindow();
  if (parent != nullptr) {
    SetBgColor(parent->GetBgColor());
    SetFgColor(parent->GetFgColor());
    SetBgOpacityLevel(parent->GetBgOpacityLevel(FALSE), FALSE);
  }
  // Reads back the window's own colours, which are the parent's by now, so it must stay below the
  // block that copies them.
  for (int s = 0; s < ICONLIST_ITEM_STATE_MAX; ++s) {
    p.m_itemBgColor[s] = GetBgColor();
    p.m_itemTextColor[s] = GetFgColor();
  }
  p.m_itemOutLineColor[0] = p.m_itemOutLineColor[2] =
      WsGetColor(this, WS_COLOR_ICONLIST_NOMAL_ITEM_OUTLINE);
  p.m_itemOutLineColor[1] = WsGetColor(this, WS_COLOR_LIST_FOCUS_TEXT);
  // A window without a local style set keeps the outline colours from above, and so does one whose
  // set lacks the item in question.
  if (CWsStyleSet* set = CWsStyleSet::GetLocal(GetHandle())) {
    if (CWsStyleSetItem* text = set->GetItem(WS_STYLE_LIST_TEXT))
      p.m_itemOutLineColor[0] = IconListSubColor((INT32)text->GetColorWithBrightness());
    if (CWsStyleSetItem* focus = set->GetItem(WS_STYLE_LIST_FOCUS)) {
      // The selected outline uses a colour derived from the focus colour by a brightness step of
      // 30, and the opacity of the focus item replaces the default 60.
      p.m_itemOutLineColor[1] =
          IconListSubColor((INT32)focus->GetDerivativeColor(WS_COLOR_DERIVATION_BRIGHTNESS, 30));
      p.m_itemOutLineOpacity[1] = focus->GetOpacity();
    }
  }
  if (IsScreen1()) {
    // One NV value in 0xRRGGBB form colours the second screen. Text needs it as a 16-bit colour,
    // the bitmap replacement colours take it unconverted.
    const INT32 v = NvGetInt(NV_II_ICONLIST_SUB_LCD_COLOR);
    for (int s = 0; s < ICONLIST_ITEM_STATE_MAX; ++s) {
      p.m_itemTextColor[s] = IconListSubColor(v);
      p.m_itemReplacementColor[s] = p.m_itemBgReplacementColor[s] = (COLOR32)v;
    }
    // The normal state goes back to white after the loop has filled every state; the other way
    // round, the loop would overwrite it.
    p.m_itemTextColor[0] = 0xFFFF;
    p.m_itemReplacementColor[0] = p.m_itemBgReplacementColor[0] = 0xFFFFFF;
  }
}

// Creates the bar as a child along the right edge, or along the bottom edge for horizontal
// scrolling. FALSE makes Initialize, and with it the whole creation, fail.
BOOL CWsIconList::CreateScrollBar() {
  const WmRect& r = GetWindowRect();
  const BOOL touch = IsTouch();
  const int thumb = WsGetShape(this, WS_SHAPE_SCROLL_THUMB_WIDTH);
  const int thin = WsGetShape(this, WS_SHAPE_SCROLL_THUMB_WIDTH_THIN);
  const BOOL vertical = m_iconListProperty.m_scrollStyle == ICONLIST_SCROLL_VERTICAL;
  int style = 0;
  WmRect b = {0, 0, 0, 0};
  if (touch || !IsScreen1()) {
    // The fading style is given to touch bars only. SetAfterDrawing checks it later to decide
    // whether the list has to paint the bar itself.
    const int fade = touch ? SCROLL_STYLE_FADEOUT_SCROLL : 0;
    style = (vertical ? SCROLL_STYLE_VERTICAL : SCROLL_STYLE_HORIZONTAL) | fade;
    b = vertical ? WmRect{r.w - thin - 3, 0, thumb, r.h} : WmRect{0, r.h - thumb, r.w, thumb};
  } else {
    const int sub = WsGetShape(this, WS_SHAPE_SCROLL_SUB_LCD_WIDTH);
    // A keypad list on the second screen has its own style values and its own bar width.
    style = vertical ? 0x42 : 0x41;
    b = vertical ? WmRect{r.w - sub, 0, sub, r.h} : WmRect{0, r.h - sub, r.w, sub};
  }
  CWsScrollControl* bar = CWsScrollFactory::Create(GetHandle(), style, b.x, b.y, b.w, b.h);
  if (bar == nullptr) return FALSE;
  m_pWndScroll = bar;
  m_hWinScroll = bar->GetHandle();
  bar->SetReservedByWindowSet(TRUE);
  bar->SetIsChild(TRUE);
  // Stays hidden until SetBeforeDrawing finds more items than fit on a page.
  pManager->SetShowState(m_hWinScroll, WINDOW_STATE_HIDE);
  return TRUE;
}

// Releases what the list owns, and also works for one whose constructor gave up early. Bitmaps
// that callers passed in for items or backgrounds are not released here.
CWsIconList::~CWsIconList() {
  ASSERT_TEXT(GetWindowType() == WINDOW_ICONLIST, "GetWindowType() == WINDOW_ICONLIST");
  // DeleteAllItems logs a message and returns FALSE for an empty list, hence the check.
  if (m_pItemLinked != nullptr) DeleteAllItems();
  if (m_hBlankText != -1) WmTextDestroy(m_hBlankText);
  m_hBlankText = -1;
  delete m_ScrollListener;
  m_ScrollListener = nullptr;
  DeleteFlickTimer();
  if (IsTouch() && m_hWinScroll != -1) {
    // The window manager may have destroyed the bar already, so the handle is checked before the
    // bar is touched.
    if (pManager->IsWindowValid(m_hWinScroll)) {
      CWsScrollControl* bar = ScrollBar();
      if (bar != nullptr) bar->FadeOutTimerRelease();
      pManager->SetShowState(m_hWinScroll, WINDOW_STATE_HIDE);
      // Takes the bar's handle away from the overscroll library, which otherwise would still hold
      // it after the list has gone.
      CWsLibSetTensionScrollBar(-1);
    }
    CWsLibTensionDeleteTimer();
    CWsLibTensionAllocatedMemoryFree();
  }
  FreeInternalBmp();
  delete m_pflickAnimation;
  m_pflickAnimation = nullptr;
}

// Loads the on, off and disabled pictures for the check or radio style; other styles need none and
// succeed at once. It is all or nothing: if one picture is missing, the others are freed and the
// result is FALSE.
BOOL CWsIconList::LoadInternalBmp() {
  const INT32 style = GetWindowStyle();
  const BOOL touch = IsTouch();
  INT32 nv = 0, on = 0, off = 0, dim = 0;
  // A second load (the wheel form loads again after construction) must not
  // leak the first set.
  CWsIconList::FreeInternalBmp();
  if (style & ICONLIST_STYLE_CHECK) {
    nv = NV_SI_ICONLIST_CHECK_FILE;
    on = touch ? 1 : 14;
    off = touch ? 0 : 13;
    dim = touch ? 4 : 15;
  } else if (style & ICONLIST_STYLE_RADIO) {
    nv = NV_SI_ICONLIST_RADIO_FILE;
    on = touch ? 1 : 9;
    // Radio has no picture of its own for the disabled state and uses the "off" one. It is still
    // loaded by a separate call, which gives each of the three members its own load and its own
    // free.
    off = dim = touch ? 0 : 8;
  } else {
    return TRUE;
  }
  m_pbmCheckOn = IconListLoadNvBitmap(nv, on);
  m_pbmCheckOff = IconListLoadNvBitmap(nv, off);
  m_pbmCheckDimOff = IconListLoadNvBitmap(nv, dim);
  if (m_pbmCheckOn == nullptr || m_pbmCheckOff == nullptr || m_pbmCheckDimOff == nullptr) {
    CWsIconList::FreeInternalBmp();
    SysDebugPrintf(WS_CODE_INFO, "CWsIconList::LoadInternalBmp : Bitmap Load fails. \n");
    return FALSE;
  }
  return TRUE;
}

BOOL CWsIconList::FreeInternalBmp() {
  IconListFreeBitmap(m_pbmCheckOn);
  IconListFreeBitmap(m_pbmCheckOff);
  IconListFreeBitmap(m_pbmCheckDimOff);
  return TRUE;
}

// Brings the borders, the client area and the scroll bar in line with the current window
// rectangle, in that order, because the bar is placed by the client size.
BOOL CWsIconList::Resize() {
  // Only border types 0 and 1 have their widths set here, 0 to no border and 1 to the theme's
  // width. Other types keep the widths they have.
  if (GetBorderType() == 0 || GetBorderType() == 1) {
    const int b = GetBorderType() == 1 ? WsGetShape(this, WS_SHAPE_WINDOW_BORDER_WIDTH) : 0;
    SetLeftBorder(b);
    SetRightBorder(b);
    SetTopBorder(b);
    SetBottomBorder(b);
  }
  AdjustAbsClientRect();
  CWsScrollControl* bar = ScrollBar();
  if (bar != nullptr) {
    const WmRect& c = GetClientRect();
    const int thumb = WsGetShape(this, WS_SHAPE_SCROLL_THUMB_WIDTH);
    WmRect r = bar->GetWindowRect();
    // A touch bar keeps its width and only moves to the right edge, while a keypad bar gets its
    // width set again as well.
    if (IsTouch()) {
      r.x = c.w - thumb - 3;
    } else {
      const int s = IsScreen1() ? WsGetShape(this, WS_SHAPE_SCROLL_SUB_LCD_WIDTH) : thumb;
      r.x = c.w - s;
      r.w = s;
    }
    r.y = 0;
    r.h = c.h;
    bar->SetWindowRect(r);
    bar->AdjustAbsClientRect();
  }
  return TRUE;
}

BOOL CWsIconList::Resize(WmState*, const WmEvent&) { return Resize(); }

// Rebuilds the layout after the form data changed, for instance on rotation: first the window
// rectangle, then the cell sizes, then the first visible row, and last the borders and the bar.
BOOL CWsIconList::OnReloadLayout() {
  WmRect r = {0, 0, 0, 0};
  if (RsrcFormWindowGetRect(GetHandle(), &r) == 1) SetWindowRect(r);
  if (m_itemForm != -1) SetItemInfo();
  // Read after SetItemInfo, which may have brought a new column count.
  const int cols = Columns();
  // If the selection has moved, the view goes to its row, but not past the last full page. With 20
  // items in 3 columns there are 7 rows; at 2 rows per page and item 19 selected, row 6 is limited
  // to 5 and drawing starts at item 15.
  if (pManager->GetBlockRotateEvent() && m_iRotateOldSelected != m_iCurSelected &&
      m_bMoveSelected) {
    const int rows = RowCount();
    const int per = m_iconListProperty.m_cyIcon;
    int row = m_iCurSelected >= 0 ? m_iCurSelected / cols : 0;
    row = rows > per ? std::min(row, rows - per) : 0;
    m_startRow2Draw = std::max(row, 0);
    m_idxStartItem2Draw = cols * m_startRow2Draw;
    m_bMoveSelected = FALSE;
  } else {
    // The first row stays, but its item index has to be worked out again, since a row may now hold
    // a different number of items. The flag set here lets the next reload follow the selection.
    m_idxStartItem2Draw = cols * m_startRow2Draw;
    m_bMoveSelected = TRUE;
  }
  return Resize();
}

// ---- Helpers --------------------------------------------------------------------------------

BOOL CWsIconList::IsTouch() const { return pManager->IsTouchScreen(); }
BOOL CWsIconList::IsFocusUI() const { return pManager->IsFocusUIState(); }
BOOL CWsIconList::IsScreen1() const { return GetDestinationScreen() == SCREEN_1; }

// Looks the bar up by its handle each time, so a bar that was destroyed in the meantime gives null
// and not a stale pointer. A window of another class under that handle gives null too.
CWsScrollControl* CWsIconList::ScrollBar() const {
  if (m_hWinScroll == -1 || !pManager->IsWindowValid(m_hWinScroll)) return nullptr;
  return dynamic_cast<CWsScrollControl*>(pManager->GetWindow(m_hWinScroll));
}

BOOL CWsIconList::ParentIsDialogEx() const {
  VEZU::CWmWindow* parent = GetParentWindow();
  return parent != nullptr && parent->GetWindowType() == WINDOW_DIALOGEX;
}

// TRUE while the dialog around the list runs its overscroll effect. The drawing code then shows
// selected cells with the normal background and bitmap.
BOOL CWsIconList::ParentTensionRunning() const {
  if (!ParentIsDialogEx()) return FALSE;
  CWsDialogEx* d = dynamic_cast<CWsDialogEx*>(GetParentWindow());
  return d != nullptr && d->GetTensionRunning();
}

BOOL CWsIconList::IsFocusWindowOfScreen0() const {
  return pManager->GetFocusWindow(SCREEN_0) == GetHandle();
}

int CWsIconList::RowCount() const {
  // Rounds up: 7 items in 3 columns give 6 / 3 + 1 = 3 rows. Zero items are handled apart, as the
  // formula would answer 1.
  return m_itemCountAll > 0 ? (m_itemCountAll - 1) / Columns() + 1 : 0;
}

// m_pItemLinked is the last item of a ring, so its pNext is the first one. The walk costs pos
// steps. A position out of range gives null, which several setters below use as their range check.
WsIconListItemInfo* CWsIconList::ItemAt(int pos) const {
  if (m_pItemLinked == nullptr || pos < 0 || pos >= m_itemCountAll) return nullptr;
  WsIconListItemInfo* p = m_pItemLinked->pNext;  // the first item
  for (int i = 0; i < pos; ++i) p = p->pNext;
  return p;
}

// ---- Items ----------------------------------------------------------------------------------

HTEXT CWsIconList::MakeItemText(const MCHAR* text) {
  // Wrap and action are copied from the list's defaults at this moment, so later changes of the
  // defaults don't reach texts that exist already. The item owns the returned handle; -1 means
  // that it has no text object.
  const int n = IconListTextLength(text);
  const HTEXT h = WmTextCreate(n > 0 ? text : kIconListEmptyText, n, WM_SRC_UNKNOW);
  if (h != -1) {
    WmTextSetWrap(h, m_iconListProperty.m_defaultTextWrap);
    WmTextSetAction(h, m_iconListProperty.m_defaultTextAction);
  }
  return h;
}

// Makes an item that is not yet in the ring. Text that is too long is refused, not cut, and null
// is returned. The name in who serves the log message only.
WsIconListItemInfo* CWsIconList::CreateItem(const MCHAR* text, const char* who) {
  const int n = IconListTextLength(text);
  // One unit of the array is kept for the terminating zero.
  if (n > ICONLIST_TEXT_LENGTH - 1) {
    SysDebugPrintf(WS_CODE_INFO,
                   "%s : Exceed the maximum length of text string. (length limit : %d) \n", who,
                   ICONLIST_TEXT_LENGTH - 1);
    return nullptr;
  }
  auto* p = static_cast<WsIconListItemInfo*>(MemAlloc(sizeof(WsIconListItemInfo)));
  if (p == nullptr) {
    SysSetLastError(kErrNoMemory);
    SysDebugPrintf(WS_CODE_INFO,
                   "CWsIconList::CreateItem: Memory allocation for a new item was failed!\n");
    return nullptr;
  }
  // Clearing the block ends the text with a zero and empties every bitmap pointer. The handles
  // need -1 afterwards, because 0 doesn't mean "none" for them.
  std::memset(p, 0, sizeof(*p));
  for (int i = 0; i < n; ++i) p->mszText[i] = text[i];
  p->hWinLabel = -1;
  // May be -1 if the text object could not be made. The item is kept all the same, and
  // DrawItemText passes over it.
  p->hText = MakeItemText(text);
  p->bItemEnable = TRUE;
  p->bDisplayLeftOption = TRUE;
  p->nTouchSoundType = ICONLIST_TOUCH_SOUND_DEFAULT;
  p->hWinSubIconList = -1;
  return p;
}

// Copies the points but stores the bitmaps as bare pointers. FreeItem does not free them, so the
// caller must keep them alive for as long as the item uses them. A null point means the position
// 0, 0.
void CWsIconList::FillItem(WsIconListItemInfo* p, const WmPoint* pptIconNormal,
                           WmBitmap* pbmIconNormal, const WmPoint* pptIconSelected,
                           WmBitmap* pbmIconSelected, const WmPoint* pptNormal, WmBitmap* pbmNormal,
                           const WmPoint* pptSelected, WmBitmap* pbmSelected) {
  const WmPoint zero = {0, 0};
  p->ptIconNormal = pptIconNormal != nullptr ? *pptIconNormal : zero;
  p->ptIconSelected = pptIconSelected != nullptr ? *pptIconSelected : zero;
  p->ptNormal = pptNormal != nullptr ? *pptNormal : zero;
  p->ptSelected = pptSelected != nullptr ? *pptSelected : zero;
  p->pbmIconNormal = pbmIconNormal;
  p->pbmIconSelected = pbmIconSelected;
  p->pbmNormal = pbmNormal;
  p->pbmSelected = pbmSelected;
}

// Links an item into the ring, which is doubly linked and has m_pItemLinked at its end. The caller
// has made sure that pos is not negative.
BOOL CWsIconList::PutItem(int pos, WsIconListItemInfo* p) {
  if (m_pItemLinked == nullptr) {
    // A single item is its own neighbour on both sides, which lets the other two cases do without
    // null checks.
    p->pNext = p->pPrev = p;
    m_pItemLinked = p;
  } else if (pos >= m_itemCountAll) {
    // Appending C to A, B: C goes between B and A, B's pNext and A's pPrev both point to C, and C
    // becomes the new end of the ring.
    WsIconListItemInfo* first = m_pItemLinked->pNext;
    p->pPrev = m_pItemLinked;
    p->pNext = first;
    m_pItemLinked->pNext = p;
    first->pPrev = p;
    m_pItemLinked = p;
  } else {
    // Goes in before the item now at pos. At position 0 that item's predecessor is the last one,
    // whose pNext then leads to the new item. That alone makes it the first; m_pItemLinked stays
    // as it is.
    WsIconListItemInfo* at = ItemAt(pos);
    p->pNext = at;
    p->pPrev = at->pPrev;
    at->pPrev->pNext = p;
    at->pPrev = p;
  }
  ++m_itemCountAll;
  return TRUE;
}

// Frees the item with its text object and text background. It does not unlink, so the caller must
// have taken the item out of the ring before.
void CWsIconList::FreeItem(WsIconListItemInfo* p) {
  IconListFreeBitmap(p->pbmTextBg);
  if (p->hText != -1) WmTextDestroy(p->hText);
  MemFree(p);
}

BOOL CWsIconList::AddItem(const MCHAR* text, const WmPoint* pptNormal, WmBitmap* pbmNormal,
                          const WmPoint* pptSelected, WmBitmap* pbmSelected) {
  // An item without left icons: the null points become 0, 0 and the icon bitmaps stay null.
  return AddItemEx(text, nullptr, nullptr, nullptr, nullptr, pptNormal, pbmNormal, pptSelected,
                   pbmSelected);
}

BOOL CWsIconList::AddItemEx(const MCHAR* text, const WmPoint* pptIconNormal,
                            WmBitmap* pbmIconNormal, const WmPoint* pptIconSelected,
                            WmBitmap* pbmIconSelected, const WmPoint* pptNormal,
                            WmBitmap* pbmNormal, const WmPoint* pptSelected,
                            WmBitmap* pbmSelected) {
  WsIconListItemInfo* p = CreateItem(text, "CWsIconList::AddItem");
  if (p == nullptr) return FALSE;
  FillItem(p, pptIconNormal, pbmIconNormal, pptIconSelected, pbmIconSelected, pptNormal, pbmNormal,
           pptSelected, pbmSelected);
  return PutItem(m_itemCountAll, p);
}

BOOL CWsIconList::InsertItem(int pos, const MCHAR* text, const WmPoint* pptNormal,
                             WmBitmap* pbmNormal, const WmPoint* pptSelected,
                             WmBitmap* pbmSelected) {
  return InsertItemEx(pos, text, nullptr, nullptr, nullptr, nullptr, pptNormal, pbmNormal,
                      pptSelected, pbmSelected);
}

BOOL CWsIconList::InsertItemEx(int pos, const MCHAR* text, const WmPoint* pptIconNormal,
                               WmBitmap* pbmIconNormal, const WmPoint* pptIconSelected,
                               WmBitmap* pbmIconSelected, const WmPoint* pptNormal,
                               WmBitmap* pbmNormal, const WmPoint* pptSelected,
                               WmBitmap* pbmSelected) {
  // A position equal to the item count is allowed and appends the item.
  if (pos < 0 || pos > m_itemCountAll) return FALSE;
  WsIconListItemInfo* p = CreateItem(text, "CWsIconList::AddItem");
  if (p == nullptr) return FALSE;
  FillItem(p, pptIconNormal, pbmIconNormal, pptIconSelected, pbmIconSelected, pptNormal, pbmNormal,
           pptSelected, pbmSelected);
  return PutItem(pos, p);
}

BOOL CWsIconList::DeleteItem(int posItem) {
  if (m_itemCountAll == 0 || m_pItemLinked == nullptr) {
    SysDebugPrintf(WS_CODE_INFO, "CWsIconList::DeleteItem: There is no IconList item to delete!\n");
    return FALSE;
  }
  if (!REQUIRE_TEXT(posItem >= 0 && posItem < m_itemCountAll,
                    "( posItem >= 0 && posItem < m_itemCountAll )"))
    return FALSE;
  WsIconListItemInfo* p = ItemAt(posItem);
  // The count before the deletion; the tests below use it, so n - 1 is the old last index and n -
  // 2 the new one.
  const int n = m_itemCountAll;
  if (n == 1) {
    m_pItemLinked = nullptr;
  } else {
    p->pPrev->pNext = p->pNext;
    p->pNext->pPrev = p->pPrev;
    // When the last item goes, its predecessor has to become the end of the ring, or m_pItemLinked
    // would point to freed memory.
    if (p == m_pItemLinked) m_pItemLinked = p->pPrev;
  }
  FreeItem(p);
  --m_itemCountAll;
  // A selection at the old end moves to the new last item. Deleting the sole item gives -1, which
  // is "no selection".
  if (m_iCurSelected >= n - 1) m_iCurSelected = m_iRotateOldSelected = n - 2;
  const int cols = Columns();
  // Scrolls up by one row when the last visible row has become empty. With 7 items, 3 columns, 2
  // rows per page and first row 1, the last item is in row 5 / 3 = 1 after the deletion. That is
  // less than 1 + 2 - 1 = 2, so the first row becomes 0.
  if (m_startRow2Draw > 0 && n >= 2 &&
      (n - 2) / cols < m_startRow2Draw + m_iconListProperty.m_cyIcon - 1) {
    --m_startRow2Draw;
    m_idxStartItem2Draw = cols * m_startRow2Draw;
  }
  return TRUE;
}

BOOL CWsIconList::DeleteAllItems() {
  if (m_pItemLinked == nullptr) {
    SysDebugPrintf(WS_CODE_INFO,
                   "CWsIconList::DeleteAllItems: There is no IconList item to delete!\n");
    return FALSE;
  }
  WsIconListItemInfo* first = m_pItemLinked->pNext;
  // Without this the walk below would come round to the first item, which has been freed by then.
  m_pItemLinked->pNext = nullptr;  // break the ring
  for (WsIconListItemInfo* p = first; p != nullptr;) {
    // Read before FreeItem, since the item can't be used afterwards.
    WsIconListItemInfo* next = p->pNext;
    FreeItem(p);
    p = next;
  }
  m_pItemLinked = nullptr;
  m_iCurSelected = -1;
  m_itemCountAll = 0;
  m_idxStartItem2Draw = 0;
  // The cell rectangles belong to items that no longer exist, so GetItemRect must not return them.
  for (WmRect& r : m_rcItemInClient) r = WmRect{0, 0, 0, 0};
  return TRUE;
}

BOOL CWsIconList::GetItem(int posItem, MCHAR* pmszText, WmPoint* pptIconNormal,
                          WmBitmap** ppbmIconNormal, WmPoint* pptIconSelected,
                          WmBitmap** ppbmIconSelected, WmPoint* pptNormal, WmBitmap** ppbmNormal,
                          WmPoint* pptSelected, WmBitmap** ppbmSelected) {
  if (!REQUIRE_TEXT(posItem >= 0 && posItem < m_itemCountAll,
                    "( posItem >= 0 && posItem < m_itemCountAll )") ||
      !REQUIRE_TEXT(pmszText != nullptr, "pmszText") ||
      !REQUIRE_TEXT(pptIconNormal != nullptr, "pptIconNormal") ||
      !REQUIRE_TEXT(ppbmIconNormal != nullptr, "ppbmIconNormal") ||
      !REQUIRE_TEXT(pptIconSelected != nullptr, "pptIconSelected") ||
      !REQUIRE_TEXT(ppbmIconSelected != nullptr, "ppbmIconSelected") ||
      !REQUIRE_TEXT(pptNormal != nullptr, "pptNormal") ||
      !REQUIRE_TEXT(ppbmNormal != nullptr, "ppbmNormal") ||
      !REQUIRE_TEXT(pptSelected != nullptr, "pptSelected") ||
      !REQUIRE_TEXT(ppbmSelected != nullptr, "ppbmSelected"))
    return FALSE;
  // The position was checked, so the item is there; the check keeps a
  // copy from a null item out of reach for the optimiser's bounds warning.
  const WsIconListItemInfo* p = ItemAt(posItem);
  if (p == nullptr) return FALSE;
  // Copies the whole text array whatever the length of the text, so pmszText needs room for as
  // many units as the item's own array holds. GetTextItem takes a buffer size instead.
  std::memcpy(pmszText, p->mszText, sizeof(p->mszText));
  *pptIconNormal = p->ptIconNormal;
  *ppbmIconNormal = p->pbmIconNormal;
  *pptIconSelected = p->ptIconSelected;
  *ppbmIconSelected = p->pbmIconSelected;
  *pptNormal = p->ptNormal;
  *ppbmNormal = p->pbmNormal;
  *pptSelected = p->ptSelected;
  *ppbmSelected = p->pbmSelected;
  return TRUE;
}

BOOL CWsIconList::GetTextItem(int posItem, MCHAR* pmszText, int count) {
  if (!REQUIRE_TEXT(pmszText != nullptr, "pmszText") ||
      !REQUIRE_TEXT(posItem >= 0 && posItem < m_itemCountAll,
                    "( posItem >= 0 && posItem < m_itemCountAll )"))
    return FALSE;
  const WsIconListItemInfo* p = ItemAt(posItem);
  int i = 0;
  // Stops at the buffer's end, at the array's end or at the terminator, whichever comes first.
  for (; i < count && i < ICONLIST_TEXT_LENGTH && p->mszText[i] != 0; ++i)
    pmszText[i] = p->mszText[i];
  // The zero is written only if there is room for it. With count 4, a text of three units gets its
  // terminator, and one of four fills the buffer without one.
  if (i < count) pmszText[i] = 0;
  return TRUE;
}

BOOL CWsIconList::SetItem(int posItem, const MCHAR* text, const WmPoint* pptNormal,
                          WmBitmap* pbmNormal, const WmPoint* pptSelected, WmBitmap* pbmSelected) {
  // The nulls for the icon arguments also remove left icons that the item had before.
  return SetItemEx(posItem, text, nullptr, nullptr, nullptr, nullptr, pptNormal, pbmNormal,
                   pptSelected, pbmSelected);
}

BOOL CWsIconList::SetItemEx(int posItem, const MCHAR* text, const WmPoint* pptIconNormal,
                            WmBitmap* pbmIconNormal, const WmPoint* pptIconSelected,
                            WmBitmap* pbmIconSelected, const WmPoint* pptNormal,
                            WmBitmap* pbmNormal, const WmPoint* pptSelected,
                            WmBitmap* pbmSelected) {
  if (!REQUIRE_TEXT(posItem >= 0 && posItem < m_itemCountAll,
                    "( posItem >= 0 && posItem < m_itemCountAll )"))
    return FALSE;
  const int n = IconListTextLength(text);
  // Checked before the item is changed, so a refused text leaves the old contents in place.
  if (n > ICONLIST_TEXT_LENGTH - 1) {
    SysDebugPrintf(WS_CODE_INFO,
                   "CWsIconList::setItem : Exceed the maximum length of text string. (length "
                   "limit : %d) \n",
                   ICONLIST_TEXT_LENGTH - 1);
    return FALSE;
  }
  WsIconListItemInfo* p = ItemAt(posItem);
  if (p == nullptr) return FALSE;  // as in GetItem
  std::memset(p->mszText, 0, sizeof(p->mszText));
  for (int i = 0; i < n; ++i) p->mszText[i] = text[i];
  // The text object is replaced, not updated. Wrap and action go back to the list's defaults, and
  // a font mode set by SetItemFontMode is gone. The switch, the enabled state and the item's own
  // text rectangle remain.
  if (p->hText != -1) WmTextDestroy(p->hText);
  p->hText = MakeItemText(text);
  FillItem(p, pptIconNormal, pbmIconNormal, pptIconSelected, pbmIconSelected, pptNormal, pbmNormal,
           pptSelected, pbmSelected);
  return TRUE;
}

BOOL CWsIconList::SetTextItem(int posItem, const MCHAR* text) {
  if (!REQUIRE_TEXT(!(posItem < 0 || posItem >= m_itemCountAll),
                    "!( posItem < 0 || posItem >= m_itemCountAll )"))
    return FALSE;
  const int n = IconListTextLength(text);
  if (n > ICONLIST_TEXT_LENGTH - 1) {
    SysDebugPrintf(WS_CODE_INFO,
                   "CWsIconList::SetTextItem : Exceed the maximum length of text string. (length "
                   "limit : %d) \n",
                   ICONLIST_TEXT_LENGTH - 1);
    return FALSE;
  }
  WsIconListItemInfo* p = ItemAt(posItem);
  if (p->hText != -1) WmTextDestroy(p->hText);
  p->hText = -1;
  std::memset(p->mszText, 0, sizeof(p->mszText));
  // Empty text leaves the item without a text object, unlike SetItemEx, which makes one for the
  // empty text. SetItemTextWrap and its relatives then return FALSE for this item until it gets
  // text again.
  if (n == 0) return TRUE;
  for (int i = 0; i < n; ++i) p->mszText[i] = text[i];
  p->hText = MakeItemText(text);
  return TRUE;
}

int CWsIconList::GetSelectedItemIndex() {
  if (m_iCurSelected < 0 || m_iCurSelected >= m_itemCountAll) {
    SysDebugPrintf(WS_CODE_INFO,
                   "CWsIconList::GetSelectedItemIndex: There is no item which has "
                   "been selected now.\n");
    return -1;
  }
  return m_iCurSelected;
}

// Moves the selection without drawing. The former selection is kept in m_iRotateOldSelected, which
// OnReloadLayout compares to see whether the view should follow.
BOOL CWsIconList::SelectItemIndex(int posItem) {
  if (!REQUIRE_TEXT(posItem >= 0 && posItem < m_itemCountAll,
                    "( posItem >= 0 && posItem < m_itemCountAll )"))
    return FALSE;
  // For a style that is the toolbox bit and nothing else the call succeeds but selects nothing.
  if (GetWindowStyle() == ICONLIST_STYLE_TOOLBOX) return TRUE;
  const int old = m_iCurSelected;
  m_iRotateOldSelected = m_iCurSelected;
  m_iCurSelected = m_iOldSelected = posItem;
  if (!IsTouch()) {
    const int cols = Columns();
    // Puts the selected row at the bottom of the page. With 3 columns and 2 rows, item 10 is in
    // row 3, so the page starts at row 2, which is item 6. On touch the view stays, and Draw moves
    // it if the selected item lies below the visible part.
    m_startRow2Draw = std::max(0, posItem / cols - m_iconListProperty.m_cyIcon + 1);
    m_idxStartItem2Draw = cols * m_startRow2Draw;
  }
  if (old != m_iCurSelected) m_bMoveSelected = TRUE;
  return TRUE;
}

// Check, radio and number states share bSwitch.
BOOL CWsIconList::CheckItem(int posItem, BOOL bCheck) {
  if (!REQUIRE_TEXT(GetWindowStyle() & ICONLIST_STYLE_CHECK,
                    "(GetWindowStyle() & ICONLIST_STYLE_CHECK)") ||
      !REQUIRE_TEXT(posItem >= 0 && posItem < m_itemCountAll,
                    "( posItem >= 0 && posItem < m_itemCountAll )") ||
      !REQUIRE_TEXT(bCheck == TRUE || bCheck == FALSE, "(bCheck == TRUE || bCheck == FALSE)"))
    return FALSE;
  ItemAt(posItem)->bSwitch = bCheck;
  return TRUE;
}

BOOL CWsIconList::GetItemChecked(int posItem, BOOL* pbCheck) {
  if (!REQUIRE_TEXT(GetWindowStyle() & ICONLIST_STYLE_CHECK,
                    "(GetWindowStyle() & ICONLIST_STYLE_CHECK)") ||
      !REQUIRE_TEXT(posItem >= 0 && posItem < m_itemCountAll,
                    "( posItem >= 0 && posItem < m_itemCountAll )") ||
      !REQUIRE_TEXT(pbCheck != nullptr, "pbCheck"))
    return FALSE;
  *pbCheck = ItemAt(posItem)->bSwitch;
  ASSERT_TEXT(*pbCheck == TRUE || *pbCheck == FALSE, "(*pbCheck == TRUE || *pbCheck == FALSE)");
  return TRUE;
}

BOOL CWsIconList::SetRadio(int posItem, BOOL bOn) {
  if (!REQUIRE_TEXT(GetWindowStyle() & ICONLIST_STYLE_RADIO,
                    "(GetWindowStyle() & ICONLIST_STYLE_RADIO)") ||
      !REQUIRE_TEXT(posItem >= 0 && posItem < m_itemCountAll,
                    "( posItem >= 0 && posItem < m_itemCountAll )") ||
      !REQUIRE_TEXT(bOn == TRUE || bOn == FALSE, "(bRadio == TRUE || bRadio == FALSE)"))
    return FALSE;
  // At most one item is on afterwards. Switching an item off this way clears all the others too.
  for (int i = 0; i < m_itemCountAll; ++i) ItemAt(i)->bSwitch = (i == posItem) ? bOn : FALSE;
  return TRUE;
}

BOOL CWsIconList::GetRadio(int posItem, BOOL* pbOn) {
  if (!REQUIRE_TEXT(GetWindowStyle() & ICONLIST_STYLE_RADIO,
                    "(GetWindowStyle() & ICONLIST_STYLE_RADIO)") ||
      !REQUIRE_TEXT(posItem >= 0 && posItem < m_itemCountAll,
                    "( posItem >= 0 && posItem < m_itemCountAll )") ||
      !REQUIRE_TEXT(pbOn != nullptr, "pbRadio"))
    return FALSE;
  *pbOn = ItemAt(posItem)->bSwitch;
  ASSERT_TEXT(*pbOn == TRUE || *pbOn == FALSE, "(*pbRadio == TRUE || *pbRadio == FALSE)");
  return TRUE;
}

// Returns the first item that is on, or -1. The window style isn't checked here, nor in the
// searches for checked items below, so they work on whichever state bSwitch holds.
int CWsIconList::GetSelectedRadio() {
  for (int i = 0; i < m_itemCountAll; ++i)
    if (ItemAt(i)->bSwitch == TRUE) return i;
  return -1;
}

BOOL CWsIconList::SetNumberState(int posItem, BOOL bOn) {
  if (!REQUIRE_TEXT(GetWindowStyle() & ICONLIST_STYLE_NUMBER,
                    "(GetWindowStyle() & ICONLIST_STYLE_NUMBER)") ||
      !REQUIRE_TEXT(posItem >= 0 && posItem < m_itemCountAll,
                    "( posItem >= 0 && posItem < m_itemCountAll )") ||
      !REQUIRE_TEXT(bOn == TRUE || bOn == FALSE, "(bNumber == TRUE || bNumber == FALSE)"))
    return FALSE;
  ItemAt(posItem)->bSwitch = bOn;
  return TRUE;
}

BOOL CWsIconList::GetNumberState(int posItem, BOOL* pbOn) {
  if (!REQUIRE_TEXT(GetWindowStyle() & ICONLIST_STYLE_NUMBER,
                    "(GetWindowStyle() & ICONLIST_STYLE_NUMBER)") ||
      !REQUIRE_TEXT(posItem >= 0 && posItem < m_itemCountAll,
                    "( posItem >= 0 && posItem < m_itemCountAll )") ||
      !REQUIRE_TEXT(pbOn != nullptr, "pbNumber"))
    return FALSE;
  *pbOn = ItemAt(posItem)->bSwitch;
  ASSERT_TEXT(*pbOn == TRUE || *pbOn == FALSE, "(*pbNumber == TRUE || *pbNumber == FALSE)");
  return TRUE;
}

int CWsIconList::GetFirstCheckedItemIndex() {
  for (int i = 0; i < m_itemCountAll; ++i)
    if (ItemAt(i)->bSwitch) return i;
  return -1;
}

int CWsIconList::GetNextCheckedItemIndexAfter(int index) {
  // A start of -1 is refused, so a walk over the checked items begins with
  // GetFirstCheckedItemIndex and goes on from the index it returned.
  if (index < 0 || index >= m_itemCountAll) return -1;
  for (int i = index + 1; i < m_itemCountAll; ++i)
    if (ItemAt(i)->bSwitch) return i;
  return -1;
}

int CWsIconList::GetLastCheckedItemIndex() {
  for (int i = m_itemCountAll - 1; i >= 0; --i)
    if (ItemAt(i)->bSwitch) return i;
  return -1;
}

BOOL CWsIconList::SetAllItemsChecked(BOOL bCheck) {
  for (int i = 0; i < m_itemCountAll; ++i) ItemAt(i)->bSwitch = bCheck;
  return TRUE;
}

BOOL CWsIconList::RemoveAllCheckedItems() {
  // Runs from the end because each deletion moves the later items down by one; going forwards
  // would skip the item after each deleted one. With nothing checked the result is TRUE.
  for (int i = m_itemCountAll - 1; i >= 0; --i)
    if (ItemAt(i)->bSwitch && !DeleteItem(i)) return FALSE;
  return TRUE;
}

BOOL CWsIconList::SetEnableItem(int posItem, BOOL bEnable) {
  if (!REQUIRE_TEXT(posItem >= 0 && posItem < m_itemCountAll,
                    "( posItem >= 0 && posItem < m_itemCountAll )") ||
      !REQUIRE_TEXT(bEnable == TRUE || bEnable == FALSE, "(bEnable == TRUE || bEnable == FALSE)"))
    return FALSE;
  // In the drawing code below, a disabled item differs only in its check or radio picture; the
  // rest of the cell looks the same.
  ItemAt(posItem)->bItemEnable = bEnable;
  return TRUE;
}

BOOL CWsIconList::GetItemEnabled(int posItem) {
  if (!REQUIRE_TEXT(posItem >= 0 && posItem < m_itemCountAll,
                    "( posItem >= 0 && posItem < m_itemCountAll )"))
    return FALSE;
  return ItemAt(posItem)->bItemEnable;
}

BOOL CWsIconList::SetEnableLeftOption(int posItem, BOOL bEnable) {
  if (!REQUIRE_TEXT(posItem >= 0 && posItem < m_itemCountAll,
                    "( posItem >= 0 && posItem < m_itemCountAll )") ||
      !REQUIRE_TEXT(bEnable == TRUE || bEnable == FALSE, "(bEnable == TRUE || bEnable == FALSE)"))
    return FALSE;
  ItemAt(posItem)->bDisplayLeftOption = bEnable;
  return TRUE;
}

BOOL CWsIconList::SetItemTouchSound(int posItem, int nTouchSoundType) {
  if (!REQUIRE_TEXT(GetWindowStyle() & ICONLIST_STYLE_TOOLBOX,
                    "(GetWindowStyle() & ICONLIST_STYLE_TOOLBOX)") ||
      !REQUIRE_TEXT(posItem >= 0 && posItem < m_itemCountAll,
                    "( posItem >= 0 && posItem < m_itemCountAll )"))
    return FALSE;
  if (nTouchSoundType >= ICONLIST_APP_SND_EFFECT_MAX) {
    // Records the actual value before REQUIRE_TEXT raises the failure, whose own text has no
    // number in it.
    _SysSaveAssertMsg("nTouchSoundType(%d) is invalid!!! It exceed APP_SND_EFFECT_MAX.\n",
                      nTouchSoundType);
    REQUIRE_TEXT(FALSE, "nTouchSoundType < APP_SND_EFFECT_MAX");
    return FALSE;
  }
  ItemAt(posItem)->nTouchSoundType = nTouchSoundType;
  return TRUE;
}

BOOL CWsIconList::SetItemFontMode(int posItem, INT32 fontMode, COLOR outlineColor) {
  WsIconListItemInfo* p = ItemAt(posItem);
  // ItemAt returns null for a position out of range, so this one test covers a bad index as well
  // as an item without a text object.
  if (p == nullptr || p->hText == -1) {
    SysDebugPrintf(WS_CODE_INFO,
                   "CWsIconList::SetItemFontMode : Can't set font mode. The text Obj of this "
                   "item(%d) is not valid.\n",
                   posItem);
    return FALSE;
  }
  // Both settings live in the text object, not in the item, so they last until the text is
  // replaced.
  WmTextSetFontMode(p->hText, fontMode);
  WmTextSetFontOutlineColor(p->hText, outlineColor);
  return TRUE;
}

BOOL CWsIconList::SetItemTextWrap(int posItem, INT32 wrap) {
  WsIconListItemInfo* p = ItemAt(posItem);
  if (p == nullptr || p->hText == -1) {
    SysDebugPrintf(WS_CODE_INFO,
                   "CWsIconList::SetItemTextWrap : Can't set wrap. The text Obj of this item(%d) "
                   "is not valid.\n",
                   posItem);
    return FALSE;
  }
  return WmTextSetWrap(p->hText, wrap);
}

BOOL CWsIconList::GetItemTextWrap(int posItem, INT32* pWrap) {
  WsIconListItemInfo* p = ItemAt(posItem);
  if (p == nullptr || p->hText == -1 || pWrap == nullptr) {
    SysDebugPrintf(WS_CODE_INFO,
                   "CWsIconList::GetItemTextWrap : Can't get wrap. The text Obj of this item(%d) "
                   "is not valid.\n",
                   posItem);
    return FALSE;
  }
  *pWrap = WmTextGetWrap(p->hText);
  return TRUE;
}

BOOL CWsIconList::SetItemTextAction(int posItem, INT32 action) {
  WsIconListItemInfo* p = ItemAt(posItem);
  if (p == nullptr || p->hText == -1) {
    SysDebugPrintf(WS_CODE_INFO,
                   "CWsIconList::SetItemTextAction : Can't set action. The text Obj of this "
                   "item(%d) is not valid.\n",
                   posItem);
    return FALSE;
  }
  return WmTextSetAction(p->hText, action);
}

BOOL CWsIconList::GetItemTextAction(int posItem, INT32* pAction) {
  WsIconListItemInfo* p = ItemAt(posItem);
  if (p == nullptr || p->hText == -1 || pAction == nullptr) {
    SysDebugPrintf(WS_CODE_INFO,
                   "CWsIconList::GetItemTextAction : Can't get action. The text Obj of this "
                   "item(%d) is not valid.\n",
                   posItem);
    return FALSE;
  }
  *pAction = WmTextGetAction(p->hText);
  return TRUE;
}

BOOL CWsIconList::SetItemTextRect(int posItem, int x, int y, int w, int h) {
  WsIconListItemInfo* p = ItemAt(posItem);
  if (!REQUIRE_TEXT(p != nullptr, "( posItem >= 0 && posItem < m_itemCountAll )")) return FALSE;
  // Relative to the upper left corner of the cell. DrawItemText cuts it to the cell and prefers it
  // to the list's default rectangle.
  p->rcUserText = WmRect{x, y, w, h};
  p->bUserTextRect = TRUE;
  return TRUE;
}

BOOL CWsIconList::GetItemTextRect(int posItem, WmRect* pRect) {
  WsIconListItemInfo* p = ItemAt(posItem);
  if (!REQUIRE_TEXT(p != nullptr, "( posItem >= 0 && posItem < m_itemCountAll )") ||
      !REQUIRE_TEXT(pRect != nullptr, "pRect"))
    return FALSE;
  if (!p->bUserTextRect) {
    SysDebugPrintf(WS_CODE_INFO, "CWsIconList::SetItemTextRect : Item(%d) doesn't have userRect.\n",
                   posItem);
    return FALSE;
  }
  *pRect = p->rcUserText;
  return TRUE;
}

// ---- View and look --------------------------------------------------------------------------

BOOL CWsIconList::SetStartPos(int row) {
  // Sets the first visible row, limited to the last full page if the items don't all fit. With 7
  // rows in total and 4 per page, row 6 becomes 3. A negative row becomes 0.
  const int rows = RowCount();
  const int per = m_iconListProperty.m_cyIcon;
  if (m_itemCountAll > m_countInClientRect && rows > per) row = std::min(row, rows - per);
  m_startRow2Draw = std::max(row, 0);
  m_idxStartItem2Draw = Columns() * m_startRow2Draw;
  // The chosen row starts flush with the upper edge, without the top margin.
  m_startYPos2Draw = 0;
  return TRUE;
}

BOOL CWsIconList::SetDraw2StartPos(int index) {
  if (index < 0 || index >= m_itemCountAll) return FALSE;
  m_idxStartItem2Draw = index;
  return TRUE;
}

BOOL CWsIconList::SetItemSize(int itemW, int itemH) {
  // Text is drawn one pixel inside the cell on each side, so a size of 2 or less would leave it no
  // room.
  if (!REQUIRE_TEXT(itemW > 2, "(itemW > 2)") || !REQUIRE_TEXT(itemH > 2, "(itemH > 2)"))
    return FALSE;
  // Once an item form is in use it dictates the sizes, and the call reports success without
  // changing them. SetMargin acts the same way.
  if (m_itemForm != -1) return TRUE;
  m_iconListProperty.m_itemW = itemW;
  m_iconListProperty.m_itemH = itemH;
  // As many columns as fit, but at least one. A client width of 240 with a left margin of 4 and
  // items 54 wide gives 240 / 58 = 4.
  m_iconListProperty.m_cxIcon =
      std::max(1, (int)GetClientRect().w / (m_iconListProperty.m_leftMargin + itemW));
  return TRUE;
}

BOOL CWsIconList::GetItemSize(int* pW, int* pH) {
  if (pW == nullptr || pH == nullptr) return FALSE;
  *pW = m_iconListProperty.m_itemW;
  *pH = m_iconListProperty.m_itemH;
  return TRUE;
}

BOOL CWsIconList::SetMargin(int top, int left, int right) {
  if (m_itemForm != -1) return TRUE;
  m_iconListProperty.m_topMargin = top;
  m_iconListProperty.m_leftMargin = left;
  m_iconListProperty.m_rightMargin = right;
  return TRUE;
}

BOOL CWsIconList::GetMargin(int* pTop, int* pLeft, int* pRight) {
  if (pTop == nullptr || pLeft == nullptr || pRight == nullptr) return FALSE;
  *pTop = m_iconListProperty.m_topMargin;
  *pLeft = m_iconListProperty.m_leftMargin;
  *pRight = m_iconListProperty.m_rightMargin;
  return TRUE;
}

BOOL CWsIconList::SetScrollStyle(int scrollStyle) {
  if (!REQUIRE_TEXT(
          scrollStyle == ICONLIST_SCROLL_VERTICAL || scrollStyle == ICONLIST_SCROLL_HORIZONTAL,
          "( scrollStyle == ICONLIST_SCROLL_VERTICAL || scrollStyle == ICONLIST_SCROLL_HORIZONTAL "
          ")"))
    return FALSE;
  m_iconListProperty.m_scrollStyle = (WsIconListScrollStyle)scrollStyle;
  return TRUE;
}

BOOL CWsIconList::SetBitmapPos(int x, int y) {
  if (!REQUIRE(x >= 0) || !REQUIRE(y >= 0) || !REQUIRE(x < m_iconListProperty.m_itemW) ||
      !REQUIRE(y < m_iconListProperty.m_itemH))
    return FALSE;
  m_bitmapX = x;
  m_bitmapY = y;
  return TRUE;
}

BOOL CWsIconList::GetBitmapPos(int* pX, int* pY) {
  if (pX == nullptr || pY == nullptr) return FALSE;
  *pX = m_bitmapX;
  *pY = m_bitmapY;
  return TRUE;
}

BOOL CWsIconList::SetRowCount(int n) {
  if (!REQUIRE(n > 0)) return FALSE;
  m_iconListProperty.m_cyIcon = n;
  // Keeps the page size equal to columns times rows. The row count lasts until SetBeforeDrawing
  // works it out from the window height again; a plain wheel list keeps the number given here.
  m_countInClientRect = m_iconListProperty.m_cxIcon * n;
  return TRUE;
}

BOOL CWsIconList::SetColumnCount(int n) {
  if (!REQUIRE(n > 0)) return FALSE;
  m_iconListProperty.m_cxIcon = n;
  m_countInClientRect = n * m_iconListProperty.m_cyIcon;
  return TRUE;
}

BOOL CWsIconList::SetColumnLayout(int w, int h) {
  // A size of 0 keeps the current value, so either one can be changed alone.
  if (w != 0) m_iconListProperty.m_itemW = w;
  if (h != 0) m_iconListProperty.m_itemH = h;
  return TRUE;
}

BOOL CWsIconList::SetBgBitmap(WmBitmap* pbm) {
  // Only the pointer is stored, and the list doesn't free it. The caller must keep the bitmap
  // alive while it is set. The same goes for SetItemBgBitmap.
  m_iconListProperty.m_pbmBackground = pbm;
  return TRUE;
}

BOOL CWsIconList::SetBgType(int bgType) {
  // DrawBackground tests the type bit by bit, so flags can be combined here, while SetItemBgType
  // accepts exactly one.
  m_iconListProperty.m_bgType = (WsIconListBgType)bgType;
  return TRUE;
}

BOOL CWsIconList::SetOpacityBgLevel(int level) {
  // The level is refused unless the transparent type is set, so SetBgType has to be called first.
  if (!REQUIRE_TEXT(m_iconListProperty.m_bgType & ICONLIST_BG_STYLE_TRANSPARENT,
                    "m_iconListProperty.m_bgType & ICONLIST_BG_STYLE_TRANSPARENT"))
    return FALSE;
  m_iconListProperty.m_opacityBgLevel = level;
  return TRUE;
}

BOOL CWsIconList::SetBgDrawState(BOOL b) {
  m_iconListProperty.m_bDrawItemBg = b;
  return TRUE;
}

BOOL CWsIconList::SetFocusItemDrawState(BOOL b) {
  // With FALSE, a selected cell gets the normal bitmap and the normal fill colour; its text and
  // outline still follow the selection.
  m_iconListProperty.m_bDrawFocusItem = b;
  return TRUE;
}

BOOL CWsIconList::SetBitmapAlign(UINT16 align) {
  m_iconListProperty.m_bitmapAlign = align;
  return TRUE;
}

BOOL CWsIconList::SetTextAlign(UINT16 h, UINT16 v) {
  m_iconListProperty.m_textAlignH = h;
  m_iconListProperty.m_textAlignV = v;
  return TRUE;
}

BOOL CWsIconList::GetTextAlign(UINT16* pH, UINT16* pV) {
  if (pH == nullptr || pV == nullptr) return FALSE;
  *pH = m_iconListProperty.m_textAlignH;
  *pV = m_iconListProperty.m_textAlignV;
  return TRUE;
}

BOOL CWsIconList::SetItemBgType(int type) {
  if (type != ICONLIST_BG_STYLE_NOMAL && type != ICONLIST_BG_STYLE_PATTERN &&
      type != ICONLIST_BG_STYLE_TRANSPARENT && type != ICONLIST_BG_STYLE_BITMAP)
    return FALSE;
  m_iconListProperty.m_itemBgType = (WsIconListBgType)type;
  return TRUE;
}

BOOL CWsIconList::SetItemBgBitmap(WmBitmap* pbmSelected, WmBitmap* pbmNormal) {
  m_iconListProperty.m_pbmItemSelectedBg = pbmSelected;
  m_iconListProperty.m_pbmItemNormalBg = pbmNormal;
  return TRUE;
}

BOOL CWsIconList::SetItemBgColor(COLOR normal, COLOR selected) {
  // This pair of setters covers states 0 and 1 and leaves the opacities alone; the Ex variants
  // below reach every state.
  m_iconListProperty.m_itemBgColor[0] = normal;
  m_iconListProperty.m_itemBgColor[1] = selected;
  return TRUE;
}

BOOL CWsIconList::GetItemBgColor(COLOR* pNormal, COLOR* pSelected) {
  if (pNormal == nullptr || pSelected == nullptr) return FALSE;
  *pNormal = m_iconListProperty.m_itemBgColor[0];
  *pSelected = m_iconListProperty.m_itemBgColor[1];
  return TRUE;
}

BOOL CWsIconList::SetItemOutlineColor(COLOR normal, COLOR selected) {
  m_iconListProperty.m_itemOutLineColor[0] = normal;
  m_iconListProperty.m_itemOutLineColor[1] = selected;
  return TRUE;
}

BOOL CWsIconList::GetItemOutlineColor(COLOR* pNormal, COLOR* pSelected) {
  if (pNormal == nullptr || pSelected == nullptr) return FALSE;
  *pNormal = m_iconListProperty.m_itemOutLineColor[0];
  *pSelected = m_iconListProperty.m_itemOutLineColor[1];
  return TRUE;
}

BOOL CWsIconList::SetItemTextColor(COLOR normal, COLOR selected) {
  m_iconListProperty.m_itemTextColor[0] = normal;
  m_iconListProperty.m_itemTextColor[1] = selected;
  return TRUE;
}

BOOL CWsIconList::GetItemTextColor(COLOR* pNormal, COLOR* pSelected) {
  if (!REQUIRE_TEXT(pManager->VerifyWindowInstance(GetHandle()),
                    "pManager->VerifyWindowInstance(GetHandle())"))
    return FALSE;
  if (pNormal == nullptr || pSelected == nullptr) return FALSE;
  *pNormal = m_iconListProperty.m_itemTextColor[0];
  *pSelected = m_iconListProperty.m_itemTextColor[1];
  return TRUE;
}

namespace {
BOOL IconListValidState(int s) { return s >= 0 && s < ICONLIST_ITEM_STATE_MAX; }
}  // namespace

BOOL CWsIconList::SetItemBgColorEx(int state, COLOR c, int opacity) {
  if (!REQUIRE(IconListValidState(state))) return FALSE;
  m_iconListProperty.m_itemBgColor[state] = c;
  m_iconListProperty.m_itemBgOpacity[state] = opacity;
  return TRUE;
}

BOOL CWsIconList::GetItemBgColorEx(int state, COLOR* pC, int* pOpacity) {
  if (!REQUIRE(IconListValidState(state)) || pC == nullptr || pOpacity == nullptr) return FALSE;
  *pC = m_iconListProperty.m_itemBgColor[state];
  *pOpacity = m_iconListProperty.m_itemBgOpacity[state];
  return TRUE;
}

BOOL CWsIconList::SetItemOutlineColorEx(int state, COLOR c, int opacity) {
  if (!REQUIRE(IconListValidState(state))) return FALSE;
  m_iconListProperty.m_itemOutLineColor[state] = c;
  m_iconListProperty.m_itemOutLineOpacity[state] = opacity;
  return TRUE;
}

BOOL CWsIconList::GetItemOutlineColorEx(int state, COLOR* pC, int* pOpacity) {
  if (!REQUIRE(IconListValidState(state)) || pC == nullptr || pOpacity == nullptr) return FALSE;
  *pC = m_iconListProperty.m_itemOutLineColor[state];
  *pOpacity = m_iconListProperty.m_itemOutLineOpacity[state];
  return TRUE;
}

BOOL CWsIconList::SetItemTextColorEx(int state, COLOR c) {
  if (!REQUIRE(IconListValidState(state))) return FALSE;
  m_iconListProperty.m_itemTextColor[state] = c;
  return TRUE;
}

BOOL CWsIconList::GetItemTextColorEx(int state, COLOR* pC) {
  if (!REQUIRE(IconListValidState(state)) || pC == nullptr) return FALSE;
  *pC = m_iconListProperty.m_itemTextColor[state];
  return TRUE;
}

BOOL CWsIconList::SetItemBgReplacementColor(int state, COLOR32 c, int opacity) {
  if (!REQUIRE(IconListValidState(state))) return FALSE;
  m_iconListProperty.m_itemBgReplacementColor[state] = c;
  // The opacity of background bitmaps is kept apart from that of plain fills, m_itemBgOpacity, so
  // each can be set without touching the other.
  m_iconListProperty.m_itemBgIconOpacity[state] = opacity;
  return TRUE;
}

BOOL CWsIconList::GetItemBgReplacementColor(int state, COLOR32* pC, int* pOpacity) {
  if (!REQUIRE(IconListValidState(state)) || pC == nullptr || pOpacity == nullptr) return FALSE;
  *pC = m_iconListProperty.m_itemBgReplacementColor[state];
  *pOpacity = m_iconListProperty.m_itemBgIconOpacity[state];
  return TRUE;
}

BOOL CWsIconList::SetItemReplacementColor(int state, COLOR32 c, int opacity) {
  if (!REQUIRE_TEXT(pManager->VerifyWindowInstance(GetHandle()),
                    "pManager->VerifyWindowInstance(GetHandle())") ||
      !REQUIRE(IconListValidState(state)))
    return FALSE;
  m_iconListProperty.m_itemReplacementColor[state] = c;
  m_iconListProperty.m_itemIconOpacity[state] = opacity;
  return TRUE;
}

BOOL CWsIconList::GetItemReplacementColor(int state, COLOR32* pC, int* pOpacity) {
  if (!REQUIRE_TEXT(pManager->VerifyWindowInstance(GetHandle()),
                    "pManager->VerifyWindowInstance(GetHandle())") ||
      !REQUIRE(IconListValidState(state)) || pC == nullptr || pOpacity == nullptr)
    return FALSE;
  *pC = m_iconListProperty.m_itemReplacementColor[state];
  *pOpacity = m_iconListProperty.m_itemIconOpacity[state];
  return TRUE;
}

BOOL CWsIconList::SetItemOutline(BOOL bOutline, int width) {
  if (GetWindowStyle() & ICONLIST_STYLE_TOOLBOX) {
    SysDebugPrintf(WS_CODE_INFO,
                   "CWsIconList::SetItemOutline : IconList style is %d. Cannot be set. \n",
                   (int)GetWindowStyle());
    return FALSE;
  }
  m_iconListProperty.m_bDisplayItemOutline = bOutline;
  m_iconListProperty.m_borderMargin = width;
  return TRUE;
}

BOOL CWsIconList::SetDetailStyle(INT32 detailStyle) {
  if (!REQUIRE_TEXT(detailStyle & ICONLIST_DETAIL_CHANGE_SCALE,
                    "( detailStyle & ICONLIST_DETAIL_NO_BORDER || detailStyle & "
                    "ICONLIST_DETAIL_CHANGE_SCALE )"))
    return FALSE;
  // Bits are added to the style; a call can't take one away.
  SetWindowStyle(GetWindowStyle() | detailStyle);
  return TRUE;
}

BOOL CWsIconList::SetLeftOption(int type) {
  // The range test relies on the enum, with ICON as its lowest valid value and NUMBER as its
  // highest.
  if (!REQUIRE_TEXT(GetWindowStyle() & 0x103, "(GetWindowStyle() & 0x103)") ||
      !REQUIRE(type >= ICONLIST_LEFTOPTION_ICON && type <= ICONLIST_LEFTOPTION_NUMBER))
    return FALSE;
  m_iconListProperty.m_leftoptionType = (WsIconListLeftOption)type;
  return TRUE;
}

BOOL CWsIconList::GetItemRect(int itemIndex, WmRect* pRect) {
  if (!REQUIRE_TEXT(m_idxStartItem2Draw <= itemIndex &&
                        itemIndex < (m_idxStartItem2Draw + m_countInClientRect),
                    "m_idxStartItem2Draw <= itemIndex && itemIndex < "
                    "(m_idxStartItem2Draw+m_countInClientRect)") ||
      pRect == nullptr)
    return FALSE;
  // Turns the item's index into its slot on the page: with item 6 drawn first, item 8 is in slot
  // 2. The slots are filled by Draw, so the answer describes the last drawing, and a slot not used
  // by it holds an empty rectangle.
  const int k = itemIndex - m_idxStartItem2Draw;
  // A page can hold more items than the array has slots; Draw shows the extra ones but doesn't
  // record them.
  if (k >= ICONLIST_MAXIMUM_ITEM_INCLIENT_CNT) return FALSE;
  *pRect = m_rcItemInClient[k];
  return TRUE;
}

BOOL CWsIconList::GetItemRectWithDrawingIndex(int k, WmRect* pRect) {
  if (!REQUIRE(k >= 0 && k < ICONLIST_MAXIMUM_ITEM_INCLIENT_CNT) || pRect == nullptr) return FALSE;
  *pRect = m_rcItemInClient[k];
  return TRUE;
}

BOOL CWsIconList::SetDynamicItemForm(int form) {
  // Remembered even if the form has no data for it, and OnReloadLayout then reads it again. While
  // it is not -1, SetItemSize and SetMargin have no effect.
  m_itemForm = form;
  return SetItemInfo();
}

BOOL CWsIconList::SetDefaultItemTextWrap(INT32 wrap) {
  // Applies to items that get their text from now on; existing text objects keep what they have.
  m_iconListProperty.m_defaultTextWrap = (UINT8)wrap;
  return TRUE;
}

BOOL CWsIconList::SetDefaultItemTextAction(INT32 action) {
  if (!ASSERT_TEXT(GetWindowType() == WINDOW_ICONLIST, "GetWindowType() == WINDOW_ICONLIST"))
    return FALSE;
  m_iconListProperty.m_defaultTextAction = (UINT8)action;
  return TRUE;
}

BOOL CWsIconList::SetDefaultItemTextRect(int x, int y, int w, int h) {
  // Relative to the cell, and used for items without a text rectangle of their own.
  m_iconListProperty.m_rcDefaultItemText = WmRect{x, y, w, h};
  m_iconListProperty.m_bUserDefaultRect = TRUE;
  return TRUE;
}

BOOL CWsIconList::SetDisplayBlankItem(int n) {
  return REQUIRE(n >= 0 && n < m_countInClientRect) ? TRUE : FALSE;
}

BOOL CWsIconList::SetVibrationState(BOOL b) {
  m_bVibration = b;
  return TRUE;
}

BOOL CWsIconList::IsDisplayedAtStartPosition() {
  if (m_itemCountAll <= 0) return FALSE;
  // With key focus, a selection anywhere in the first row counts as the start. Otherwise the last
  // drawing must have begun with item 0, exactly at the top margin.
  if (IsFocusUI() && m_iCurSelected >= 0 && m_iCurSelected < Columns()) return TRUE;
  return m_idxStartDrawnItem == 0 && m_startYPos2Draw == m_iconListProperty.m_topMargin;
}

BOOL CWsIconList::IsDisplayedAtEndPosition() {
  if (m_itemCountAll <= 0) return FALSE;
  // TRUE for the last Columns() items, which have none below them. With 7 items in 3 columns these
  // are 4, 5 and 6.
  if (IsFocusUI()) return m_iCurSelected > m_itemCountAll - Columns() - 1;
  return m_idxEndDrawnItem == m_itemCountAll - 1 && m_bIsEndDrawnItemFullyDrawn;
}

// Reads the cell layout from the form's row: size, margins, columns and rows. If there is no such
// row, the current values stay untouched.
BOOL CWsIconList::SetItemInfo() {
  const WmForm_t& f = GetWindowForm();
  const RsrcFormSeq_t* row = RsrcFormGetItem(f.iApp, m_itemForm, FORM_DATA8_0);
  if (row == nullptr) return FALSE;
  WsIconListProperty& p = m_iconListProperty;
  p.m_itemW = row[2];
  p.m_itemH = row[3];
  p.m_topMargin = row[4];
  p.m_leftMargin = row[5];
  p.m_rightMargin = row[6];
  p.m_cxIcon = row[8];
  p.m_cyIcon = row[9];
  m_countInClientRect = p.m_cxIcon * p.m_cyIcon;
  return TRUE;
}

// ---- Page layout ----------------------------------------------------------------------------

BOOL CWsIconList::SetBeforeDrawing(HGC hGC) {
  // Clears the slots of the previous drawing, since this one may fill fewer of them.
  for (WmRect& r : m_rcItemInClient) r = WmRect{0, 0, 0, 0};
  WsIconListProperty& p = m_iconListProperty;
  // While a key is held down the row count and the scroll bar keep their values, except for the
  // first drawing, which needs them.
  if (m_bFirstDraw || !m_bKeyPressed) {
    // At least one row, even in a window lower than a single cell. A plain wheel list keeps the
    // row count it was given.
    if (GetWindowStyle() != ICONLIST_STYLE_WHEELLIST)
      p.m_cyIcon = std::max(1, (GetWindowRect().h + p.m_topMargin) / Pitch());
    m_countInClientRect = p.m_cxIcon * p.m_cyIcon;
    CWsScrollControl* bar = ScrollBar();
    if (bar != nullptr) {
      WmRect r = bar->GetWindowRect();
      r.h = GetWindowRect().h - GetTopBorder() - GetBottomBorder() - (GetBorderType() == 0 ? 2 : 0);
      bar->SetWindowRect(r);
      bar->AdjustAbsClientRect();
      const BOOL show = m_itemCountAll > m_countInClientRect;
      pManager->SetShowState(m_hWinScroll, show ? WINDOW_STATE_SHOW : WINDOW_STATE_HIDE);
      if (show) {
        const int rows = RowCount();
        if (p.m_scrollStyle == ICONLIST_SCROLL_VERTICAL) {
          // Counted in rows here. SetAfterDrawing replaces it by a range in pixels, once it is
          // known where the drawing began.
          bar->SetRange(0, rows - p.m_cyIcon, p.m_cyIcon, rows);
        } else {
          // The number of columns, rounded up: 7 items in 2 rows need 6 / 2 + 1 = 4.
          const int c = (m_itemCountAll - 1) / std::max(1, p.m_cyIcon) + 1;
          bar->SetRange(0, c - p.m_cxIcon, p.m_cxIcon, c);
        }
      }
    }
  }
  if (!DrawBackground(hGC)) {
    SysDebugPrintf(WS_CODE_INFO,
                   "CWsIconList::drawStyle : __WsIconListDrawBackground failed... "
                   "I won't draw items...\n");
    return FALSE;
  }
  return TRUE;
}

BOOL CWsIconList::SetAfterDrawing() {
  // Brings the scroll bar up to date with what was just drawn, so Draw must have stored
  // m_idxStartDrawnItem before. The end of the method records the selection as drawn and ends the
  // first-draw state.
  CWsScrollControl* bar = ScrollBar();
  if (bar != nullptr) {
    if (m_itemCountAll > m_countInClientRect) {
      pManager->SetShowState(m_hWinScroll, WINDOW_STATE_SHOW);
      const int cols = Columns();
      if (m_iconListProperty.m_scrollStyle == ICONLIST_SCROLL_VERTICAL) {
        // Vertical bars work in pixels. With 7 rows of 40 and a client height of 200, the range is
        // 0 to 80 with a page of 200. If drawing began with item 3 of 3 columns at y = -10, the
        // position is 1 * 40 + 10 = 50.
        const int total = RowCount() * Pitch();
        const int ch = GetClientRect().h;
        bar->SetRange(0, total - ch, ch, total);
        bar->SetPos((std::max(m_idxStartDrawnItem, 0) / cols) * Pitch() +
                    std::abs(m_startYPos2Draw));
      } else {
        const int r = (m_itemCountAll - 1) / cols;
        bar->SetRange(0, r - m_iconListProperty.m_cxIcon + 1, m_iconListProperty.m_cxIcon, r + 1);
        bar->SetPos(m_startRow2Draw);
      }
    } else {
      pManager->SetShowState(m_hWinScroll, WINDOW_STATE_HIDE);
    }
    // A bar without the fading style is painted here, after the cells and without changing the
    // window order.
    if (!(bar->GetWindowStyle() & SCROLL_STYLE_FADEOUT_SCROLL))
      pManager->CallDrawWindowNoChangeZOrder(m_hWinScroll, 1, 1);
  }
  m_iOldSelected = m_iCurSelected;
  m_bFirstDraw = FALSE;
  return TRUE;
}

// Finds the first item and the offset that put the row of index at the lower edge of the client
// area. It goes upwards from that row, one pitch at a time, until the height is used up or the
// first row is passed.
BOOL CWsIconList::AdjustLayoutForEndItem2Draw(int index) {
  if (index < 0) return FALSE;
  const int cols = Columns();
  int remaining = GetClientRect().h;
  // Goes back to the first item of the row; item 10 in 3 columns gives 9.
  int i = index - index % cols;
  while (i >= 0) {
    remaining -= Pitch();
    if (remaining < 1) break;
    i -= cols;
  }
  i = std::max(i, 0);
  // With height 100, pitch 40 and item 10 in 3 columns, the remainder goes 60, 20, -20 and stops
  // at item 3. Drawing then starts at y = -20, and the row of item 9 ends exactly at 100. If
  // height is left over, everything fits and the list starts at the top margin.
  m_startYPos2Draw = remaining < 1 ? remaining : m_iconListProperty.m_topMargin;
  m_idxStartItem2Draw = i;
  m_startRow2Draw = i / cols;
  return TRUE;
}

// Adds up the rows from the current start to the row of index and tells whether that row ends
// inside the client area. With pitch 40, height 100 and a start at 0 in 3 columns, item 5 ends at
// 80 and fits, while item 6 ends at 120 and doesn't.
BOOL CWsIconList::CanDrawItem(int index) {
  const int ch = GetClientRect().h;
  int h = m_startYPos2Draw;
  for (int r = m_idxStartItem2Draw; r <= index; r += Columns()) {
    if (h > ch) return FALSE;
    h += Pitch();
  }
  return ch >= h;
}

// ---- Drawing --------------------------------------------------------------------------------

void CWsIconList::PatternFill(HGC hGC, int y0, int x, int y, int w, int h) {
  // A checkerboard of alternating 0xAA and 0x55 rows, each the complement of the other. The parity
  // of y0 picks the first one, so areas that start on odd and even lines continue the same
  // pattern.
  UINT8 pattern[8];
  const UINT8 first = (y0 & 1) ? 0xAA : 0x55;
  for (int i = 0; i < 8; ++i) pattern[i] = (i % 2 == 0) ? first : (UINT8)~first;
  WmDrawPatternFilledRect(hGC, 0xFFFF, pattern, x, y, w, h);
}

BOOL CWsIconList::DrawBackground(HGC hGC) {
  const WsIconListProperty& p = m_iconListProperty;
  const int w = GetWindowRect().w, h = GetWindowRect().h;
  // The type bits are tested one after another, so a cleared background, a transparent fill and a
  // bitmap can lie on top of each other in this order. The pattern covers the whole window and
  // ends the method.
  if (p.m_bgType & ICONLIST_BG_STYLE_NOMAL) {
    if (!IsTouch()) {
      WmSetBgColor(hGC, GetBgColor());
      WmSetBgOpacityLevel(hGC, GetBgOpacityLevel(FALSE));
    }
    WmClearGC(hGC);
  }
  if (p.m_bgType & ICONLIST_BG_STYLE_PATTERN) {
    PatternFill(hGC, GetWindowRect().y, 0, 0, w, h);
    return TRUE;
  }
  if (p.m_bgType & ICONLIST_BG_STYLE_TRANSPARENT)
    WmDrawTransparentFilledRect(hGC, GetBgColor(), p.m_opacityBgLevel, 0, 0, w, h);
  if (p.m_bgType & ICONLIST_BG_STYLE_BITMAP) {
    if (p.m_pbmBackground == nullptr) {
      SysDebugPrintf(WS_CODE_INFO,
                     "CWsIconList::drawBackground: IconList bgType is ICONLIST_BG_STYLE_BITMAP "
                     "but Appl didn't call SetBgBitmap or bitmap is NULL.\n");
      // FALSE travels through SetBeforeDrawing to Draw, which then draws no items either.
      return FALSE;
    }
    WmDrawBitmap(hGC, 0, 0, p.m_pbmBackground);
  }
  return TRUE;
}

BOOL CWsIconList::Draw(WmState*, const WmEvent&) {
  // Each way out of the method from here on has to delete this GC.
  const HGC hGC = WmCreateWindowGC(GetHandle());
  if (hGC == -1) {
    SysDebugPrintf(WS_CODE_INFO, "CWsIconList::Draw: Window GC creation failed!\n");
    return FALSE;
  }
  m_bIsEndDrawnItemFullyDrawn = FALSE;
  if (!SetBeforeDrawing(hGC)) {
    WmDeleteGC(hGC);
    return FALSE;
  }
  const WmRect& c = GetClientRect();
  // Hands the finished contents to the overscroll library. It runs after the cells are painted, or
  // after the empty look, because it reads what is on the window at that moment.
  auto tensionCapture = [&] {
    if (IsTouch() && m_bEnableTensionEffect && CWsLibGetTensionReady())
      CWsLibTensionReadBackground(GetHandle(), c.x, c.y, c.w, c.h);
  };
  if (m_itemCountAll == 0) {
    DrawBlankItem(hGC);
    tensionCapture();
    WmDeleteGC(hGC);
    return TRUE;
  }
  const int cols = Columns();
  // With key focus, a selection in a first row that is partly scrolled out pulls this row fully
  // into view.
  if (IsFocusUI() && m_startYPos2Draw < 0 && m_iCurSelected >= 0 &&
      m_iCurSelected / cols == m_idxStartItem2Draw / cols)
    m_startYPos2Draw = 0;
  // If the last item is fully visible, the layout is set from the end, which leaves no gap below
  // the last row; a list that fits as a whole goes back to item 0 at the top margin. Otherwise a
  // selected item that reaches below the client area is brought up to its lower edge.
  if (CanDrawItem(m_itemCountAll - 1))
    AdjustLayoutForEndItem2Draw(m_itemCountAll - 1);
  else if (m_iCurSelected >= 0 && !CanDrawItem(m_iCurSelected))
    AdjustLayoutForEndItem2Draw(m_iCurSelected);

  const WsIconListProperty& p = m_iconListProperty;
  // With keys the selected item is highlighted. With touch and no focus look, only the item under
  // a pressed finger is.
  const BOOL keyLook = !IsTouch() || IsFocusUI();
  int y = m_startYPos2Draw;
  int idx = m_idxStartItem2Draw;
  int k = 0;
  WsIconListItemInfo* item = ItemAt(idx);
  BOOL ok = TRUE;
  // A row is drawn as long as it begins inside the client area, so the last one may be cut off at
  // the bottom.
  while (ok && y < c.h && idx < m_itemCountAll) {
    int x = p.m_leftMargin;
    for (int col = 0; col < p.m_cxIcon && idx < m_itemCountAll; ++col) {
      const WmRect rc = {x, y, p.m_itemW, p.m_itemH};
      const BOOL sel =
          keyLook ? idx == m_iCurSelected : (m_bTouchPressed && idx == m_idxTouchPressedItem);
      if (!DrawItem(hGC, item, rc, sel, idx)) {
        ok = FALSE;
        break;
      }
      m_idxEndDrawnItem = idx;
      // Items beyond the array are drawn but get no slot. The slot number goes on counting, so
      // that slot k belongs to the k-th drawn item.
      if (k < ICONLIST_MAXIMUM_ITEM_INCLIENT_CNT) m_rcItemInClient[k] = rc;
      ++k;
      x += p.m_itemW + p.m_rightMargin;
      ++idx;
      // After the last item the ring leads back to the first one, so it is the index test in both
      // loops that ends the drawing, not a null pointer.
      item = item->pNext;
    }
    y += Pitch();
  }
  if (!ok) {
    WmDeleteGC(hGC);
    return FALSE;
  }
  tensionCapture();
  // Must be set before SetAfterDrawing, which derives the position of the scroll bar from it.
  m_idxStartDrawnItem = m_idxStartItem2Draw;
  SetAfterDrawing();
  WmDeleteGC(hGC);
  // By now y lies one pitch below the start of the last row, so the comparison tells whether that
  // row was fully visible. IsDisplayedAtEndPosition relies on it.
  m_bIsEndDrawnItemFullyDrawn = c.h >= y;
  return TRUE;
}

BOOL CWsIconList::DrawItemBitmap(HGC hGC, const WmBitmap* pbm, const WmRect& rc) {
  const int w = m_iconListProperty.m_itemW, h = m_iconListProperty.m_itemH;
  // A bitmap larger than the cell in either direction is scaled to the cell, and its alignment no
  // longer matters.
  if (pbm->rectW > rc.w || pbm->rectH > rc.h)
    return WmDrawScaledBitmap(hGC, rc.x, rc.y, rc.w, rc.h, pbm);
  const UINT16 a = m_iconListProperty.m_bitmapAlign;
  int dx = 0, dy = 0;
  // Left is tested first, then centre, and anything else means right. A bitmap 30 wide in a cell
  // 54 wide gets an offset of 0, 12 or 24. The vertical offset works the same way with top, middle
  // and bottom.
  if (pbm->rectW < w)
    dx = (a & ICONLIST_BITMAP_ALIGN_LEFT)     ? 0
         : (a & ICONLIST_BITMAP_ALIGN_CENTER) ? (w - pbm->rectW) / 2
                                              : w - pbm->rectW;
  if (pbm->rectH < h)
    dy = (a & ICONLIST_BITMAP_ALIGN_TOP)      ? 0
         : (a & ICONLIST_BITMAP_ALIGN_MIDDLE) ? (h - pbm->rectH) / 2
                                              : h - pbm->rectH;
  return WmDrawBitmap(hGC, rc.x + dx, rc.y + dy, pbm);
}

// Paints one cell in layers: background, bitmap or text, the extra item text, the left option and
// the outline. FALSE, for a missing GC or item, makes Draw stop.
BOOL CWsIconList::DrawItem(HGC hGC, WsIconListItemInfo* pItem, const WmRect& rc, BOOL bSelected,
                           int index) {
  if (hGC == -1 || pItem == nullptr) return FALSE;
  const WsIconListProperty& p = m_iconListProperty;
  const BOOL keypad = !IsTouch();
  if (p.m_bDrawItemBg) {
    DrawItemBG(hGC, rc, bSelected);
    // Keeps the contents two pixels away from the cell's edge. The outline isn't cut off by this,
    // because DrawItemBorder uses a GC of its own.
    WmSetClipRect(hGC, rc.x + 2, rc.y + 2, rc.w - 4, rc.h - 4);
  }
  const BOOL itemText = (GetWindowStyle() & ICONLIST_STYLE_ITEM_TEXT) != 0;
  // Replacement colour and opacity are set on keypad devices only; touch draws the bitmap with the
  // GC as it is.
  auto bitmapLook = [&](const WmBitmap* pbm, int s) {
    if (keypad) {
      WmSetReplacementColor(hGC, p.m_itemReplacementColor[s]);
      WmSetFgOpacityLevel(hGC, p.m_itemIconOpacity[s]);
    }
    DrawItemBitmap(hGC, pbm, rc);
  };
  // A selected item shows its selected bitmap, or the normal one while the dialog's overscroll
  // runs. An item that has no bitmap for its state shows its text instead.
  if (bSelected && pItem->pbmSelected != nullptr && p.m_bDrawFocusItem) {
    if (ParentTensionRunning() && pItem->pbmNormal != nullptr)
      bitmapLook(pItem->pbmNormal, 0);
    else
      bitmapLook(pItem->pbmSelected, 1);
  } else if (pItem->pbmNormal != nullptr && (!bSelected || !p.m_bDrawFocusItem)) {
    bitmapLook(pItem->pbmNormal, 0);
  } else if (!itemText) {
    DrawItemText(hGC, pItem, rc, bSelected);
  }
  // With the item text style the text comes in addition to the bitmap. The branch above leaves it
  // out for this style, so it isn't drawn twice.
  if (itemText) DrawItemText(hGC, pItem, WmRect{rc.x, rc.y, p.m_itemW, p.m_itemH}, bSelected);
  if (p.m_leftoptionType != ICONLIST_LEFTOPTION_INVALID)
    DrawLeftOption(hGC, rc.x, rc.y, bSelected, index + 1, pItem);
  if (p.m_bDisplayItemOutline) {
    const int s = bSelected ? 1 : 0;
    DrawItemBorder(rc, p.m_borderMargin, p.m_itemOutLineColor[s], p.m_itemOutLineOpacity[s]);
  }
  // Lifts the narrow clip before the next cell, which would otherwise be cut to the area of this
  // one.
  if (IsTouch())
    WmSetClipRect(hGC, 0, 0, GetClientRect().w, GetClientRect().h);
  else
    WmResetClipRect(hGC);
  return TRUE;
}

BOOL CWsIconList::DrawItemBG(HGC hGC, const WmRect& rc, BOOL bSelected) {
  const WsIconListProperty& p = m_iconListProperty;
  // The selected colours need a selected item, focus drawing switched on and no overscroll running
  // in the dialog around the list.
  const int s = (bSelected && p.m_bDrawFocusItem && !ParentTensionRunning()) ? 1 : 0;
  // The number style has a plain filled and framed cell, whatever background type is set.
  if (GetWindowStyle() & ICONLIST_STYLE_NUMBER) {
    WmDrawFilledRect(hGC, p.m_itemBgColor[s], rc.x, rc.y, rc.w, rc.h);
    WmSetFgColor(hGC, p.m_itemOutLineColor[s]);
    WmDrawRect(hGC, rc.x, rc.y, rc.w, rc.h);
  } else {
    switch (p.m_itemBgType) {
      case ICONLIST_BG_STYLE_NOMAL:
        // In the normal type, cells are filled only while the list is the focus window of the
        // first screen. Otherwise the list's background shows through.
        if (pManager->GetFocusWindow(SCREEN_0) == GetHandle())
          WmDrawTransparentFilledRect(hGC, p.m_itemBgColor[s], p.m_itemBgOpacity[s], rc.x, rc.y,
                                      rc.w, rc.h);
        break;
      case ICONLIST_BG_STYLE_PATTERN:
        PatternFill(hGC, rc.y, rc.x, rc.y, rc.w, rc.h);
        break;
      case ICONLIST_BG_STYLE_BITMAP: {
        const int b = bSelected ? 1 : 0;
        const WmBitmap* pbm = bSelected ? p.m_pbmItemSelectedBg : p.m_pbmItemNormalBg;
        // Without a bitmap for this state, nothing is painted and the list's background stays
        // visible.
        if (pbm != nullptr) {
          WmSetReplacementColor(hGC, p.m_itemBgReplacementColor[b]);
          WmSetFgOpacityLevel(hGC, p.m_itemBgIconOpacity[b]);
          if (pbm->rectW > rc.w || pbm->rectH > rc.h)
            WmDrawScaledBitmap(hGC, rc.x, rc.y, rc.w, rc.h, pbm);
          else
            WmDrawBitmap(hGC, rc.x, rc.y, pbm);
        }
        break;
      }
      // Also reached by the transparent type, which is drawn as a filled cell with a frame.
      default:
        WmDrawFilledRect(hGC, p.m_itemBgColor[s], rc.x, rc.y, rc.w, rc.h);
        WmSetFgColor(hGC, p.m_itemOutLineColor[s]);
        WmDrawRect(hGC, rc.x, rc.y, rc.w, rc.h);
        break;
    }
  }
  // The branches above may have left the outline colour in the GC; whatever is drawn next expects
  // the window's own colour.
  WmSetFgColor(hGC, GetFgColor());
  return TRUE;
}

BOOL CWsIconList::DrawItemText(HGC hGC, WsIconListItemInfo* pItem, const WmRect& rcItem,
                               BOOL bSelected) {
  if (rcItem.w <= 0 || rcItem.h <= 0) {
    _SysSaveAssertMsg("drawItemText : rcItem is invalid. rcItem.w(%d), rcItem.h(%d)\n", rcItem.w,
                      rcItem.h);
    REQUIRE_TEXT(FALSE, "rcItem.w > 0 && rcItem.h > 0");
    return FALSE;
  }
  // An item without a text object has nothing to draw, which counts as success.
  if (pItem->hText == -1) return TRUE;
  const WsIconListProperty& p = m_iconListProperty;
  // The same text object serves the normal and the selected look, so colour, alignment and font
  // are set again on each drawing.
  WmTextSetFontFgColor(pItem->hText, p.m_itemTextColor[bSelected ? 1 : 0]);
  WmTextSetAlign(pItem->hText, p.m_textAlignH | p.m_textAlignV);
  WmTextSetFont(pItem->hText, GetFont());
  // Moves a rectangle from cell to window coordinates and cuts it to the cell. For a cell at 60,
  // 40 of 54 x 38, the rectangle 10, 5, 100, 20 becomes 70, 45, 44, 20. One that lies outside the
  // cell ends up with no width or height.
  auto clipTo = [&](const WmRect& rel) {
    int x0 = std::max<int>(rcItem.x + rel.x, rcItem.x);
    int y0 = std::max<int>(rcItem.y + rel.y, rcItem.y);
    int x1 = std::min<int>(rcItem.x + rel.x + rel.w, rcItem.x + rcItem.w);
    int y1 = std::min<int>(rcItem.y + rel.y + rel.h, rcItem.y + rcItem.h);
    return WmRect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
  };
  WmRect r;
  // The item's own rectangle comes first, then the list's default. After these follows a strip at
  // the bottom for the item text style, and at last the whole cell less one pixel on each side.
  if (pItem->bUserTextRect) {
    r = clipTo(pItem->rcUserText);
  } else if (p.m_bUserDefaultRect) {
    r = clipTo(p.m_rcDefaultItemText);
  } else if (GetWindowStyle() & ICONLIST_STYLE_ITEM_TEXT) {
    const int f = WmGetFontMaxHeight(GetFont());
    const int b = WsGetShape(this, WS_SHAPE_ICONLIST_BOTTOM_TEXT_BOTTOM_MARGIN);
    // One line of text above the bottom margin. In a cell 38 high, with a font height of 14 and a
    // margin of 2, the strip is 16 high and starts 38 - 16 - 2 = 20 below the cell's top.
    r = WmRect{(rcItem.x + 1), (rcItem.y + rcItem.h - (f + 2) - b), (rcItem.w - 2), (f + 2)};
  } else {
    r = WmRect{(rcItem.x + 1), (rcItem.y + 1), (rcItem.w - 2), (rcItem.h - 2)};
  }
  if (pItem->bDisplayLeftOption) {
    int ow = 0;
    switch (p.m_leftoptionType) {
      case ICONLIST_LEFTOPTION_ICON:
        // Measured by the selected icon even if the item isn't selected, so the text doesn't jump
        // when the selection changes.
        ow = pItem->pbmIconSelected != nullptr
                 ? pItem->ptIconSelected.x + pItem->pbmIconSelected->rectW
                 : 0;
        break;
      case ICONLIST_LEFTOPTION_CHECK:
      case ICONLIST_LEFTOPTION_RADIO:
        ow = m_pbmCheckOn != nullptr ? m_pbmCheckOn->rectW : 0;
        break;
      case ICONLIST_LEFTOPTION_NUMBER:
        ow = WmGetFontMaxWidth(WsGetFont(this, WS_FONT_ICONLIST_LEFT_OPTION_NUMBER));
        break;
      default:
        break;
    }
    // Text moves only if it would begin under the left option. With an option 20 wide, a text that
    // starts at 1 with width 52 goes to 21 with width 32, so its right edge stays where it was.
    // One that starts at 20 or later isn't moved.
    if (r.x - rcItem.x < ow) {
      r.x = (r.x + ow);
      r.w = (r.w - ow);
    }
  }
  WmTextSetRect(pItem->hText, &r);
  return WmTextDisplay(hGC, &r, pItem->hText);
}

BOOL CWsIconList::DrawLeftOption(HGC hGC, int x, int y, BOOL bSelected, int number,
                                 WsIconListItemInfo* pItem) {
  // A switched-off option is a normal case and counts as success. The number is counted from 1, so
  // the log takes 1 off again to name the item's index.
  if (!pItem->bDisplayLeftOption) {
    SysDebugPrintf(WS_CODE_INFO,
                   "CWsIconList::normalDrawLeftOption : Left Option of this Item(%d) is "
                   "DISABLED.\n",
                   number - 1);
    return TRUE;
  }
  // DrawItem may have left the cell's replacement colour and opacity in the GC, and the option
  // would be drawn with them.
  if (!IsTouch()) {
    WmSetReplacementColor(hGC, 0xFFFFFF);
    WmSetFgOpacityLevel(hGC, 100);
  }
  switch (m_iconListProperty.m_leftoptionType) {
    case ICONLIST_LEFTOPTION_ICON:
      // Each state uses its own icon; if that is missing, the other one doesn't take its place.
      if (bSelected && pItem->pbmIconSelected != nullptr)
        WmDrawBitmap(hGC, x + pItem->ptIconSelected.x, y + pItem->ptIconSelected.y,
                     pItem->pbmIconSelected);
      else if (!bSelected && pItem->pbmIconNormal != nullptr)
        WmDrawBitmap(hGC, x + pItem->ptIconNormal.x, y + pItem->ptIconNormal.y,
                     pItem->pbmIconNormal);
      break;
    case ICONLIST_LEFTOPTION_CHECK:
    case ICONLIST_LEFTOPTION_RADIO: {
      // The disabled picture comes before the on or off state, so a disabled item doesn't show
      // whether it is on.
      const WmBitmap* pbm = !pItem->bItemEnable ? m_pbmCheckDimOff
                            : pItem->bSwitch    ? m_pbmCheckOn
                                                : m_pbmCheckOff;
      if (pbm != nullptr) WmDrawBitmap(hGC, x, y, pbm);
      break;
    }
    case ICONLIST_LEFTOPTION_NUMBER: {
      // A number is shown only for items whose switch is on.
      if (!pItem->bSwitch) break;
      char digits[8];
      std::snprintf(digits, sizeof(digits), "%d", number);
      MCHAR text[7] = {};
      // Digits are widened to MCHAR one at a time. At most six are taken, and the seventh unit of
      // the array stays zero to end the text, so 1234567 would show as 123456.
      for (int i = 0; i < 6 && digits[i] != 0; ++i) text[i] = (MCHAR)digits[i];
      const COLOR outline = WsGetColor(this, WS_COLOR_ICONLIST_LEFT_OPTION_NUMBER_OUTLINE);
      WmSetFont(hGC, WsGetFont(this, WS_FONT_ICONLIST_LEFT_OPTION_NUMBER));
      WmSetFgColor(hGC, IsTouch() ? outline : GetFgColor());
      WmDrawOutlineText(hGC, x + 4, y + 2, text, outline);
      WmSetFgColor(hGC, GetFgColor());
      break;
    }
    default:
      break;
  }
  return TRUE;
}

// Draws the outline as four strips through a window GC of its own, so the clip area that DrawItem
// has set on its GC doesn't apply here.
BOOL CWsIconList::DrawItemBorder(const WmRect& rc, int width, COLOR color, int opacity) {
  const HGC hGC = WmCreateWindowGC(GetHandle());
  if (hGC == -1) {
    SysDebugPrintf(WS_CODE_INFO, "CWsIconList::drawItemBorder : Window GC creation failed!\n");
    return FALSE;
  }
  const int x = rc.x, y = rc.y, w = rc.w, h = rc.h;
  if (IsTouch()) {
    WmDrawTransparentFilledRect(hGC, color, opacity, x, y, width, h);
    WmDrawTransparentFilledRect(hGC, color, opacity, x + w - width, y, width, h);
    WmDrawTransparentFilledRect(hGC, color, opacity, x, y, w, width);
    WmDrawTransparentFilledRect(hGC, color, opacity, x, y + h - width, w, width);
  } else {
    WmSetFgOpacityLevel(hGC, opacity);
    // Each strip stops short of one corner, so no pixel is painted twice. For a cell of 54 x 38 at
    // 0, 0 and width 2, the left strip covers y 0 to 35, the right one y 2 to 37, the top one x 2
    // to 53 and the bottom one x 0 to 51.
    WmDrawFilledRect(hGC, color, x, y, width, h - width);
    WmDrawFilledRect(hGC, color, x + w - width, y + width, width, h - width);
    WmDrawFilledRect(hGC, color, x + width, y, w - width, width);
    WmDrawFilledRect(hGC, color, x, y + h - width, w - width, width);
  }
  WmDeleteGC(hGC);
  return TRUE;
}

// The look of a list without items: on touch a single cell with a centred text, on keypad a
// background bitmap with the text over it.
BOOL CWsIconList::DrawBlankItem(HGC hGC) {
  const WsIconListProperty& p = m_iconListProperty;
  if (IsTouch()) {
    // Draw leaves before SetAfterDrawing when the list is empty, so the first-draw state has to
    // end here.
    m_bFirstDraw = FALSE;
    const WmRect rc = {p.m_leftMargin, p.m_topMargin, p.m_itemW, p.m_itemH};
    DrawItemBG(hGC, rc, FALSE);
    const MCHAR* text = RsrcLoadString(ICONLIST_EMPTY_STRING);
    if (text != nullptr) {
      INT32 tw = 0, th = 0;
      WmSetFont(hGC, GetFont());
      WmGetGCTextExtent(hGC, text, &tw, &th);
      WmSetFgColor(hGC, WsGetColor(this, WS_COLOR_ICONLIST_FG));
      WmDrawText(hGC, rc.x + (rc.w - tw) / 2, rc.y + (rc.h - th) / 2, text);
      WmSetFgColor(hGC, GetFgColor());
    }
    return TRUE;
  }
  // Loaded for this one drawing and freed at the end, unlike the check and radio bitmaps.
  WmBitmap* bg = IconListLoadNvBitmap(NV_SI_ICONLIST_LIST_FILE, ICONLIST_EMPTY_BG_BITMAP);
  if (bg == nullptr) {
    SysDebugPrintf(WS_CODE_INFO, "CWsIconList::drawBlankItem : emptyBg bitmap load fails...\n");
    return FALSE;
  }
  COLOR textColor = GetFgColor();
  if (IsScreen1()) {
    const INT32 v = NvGetInt(NV_II_ICONLIST_SUB_LCD_COLOR);
    WmSetReplacementColor(hGC, (COLOR32)v);
    WmSetFgOpacityLevel(hGC, 100);
    textColor = IconListSubColor(v);
  } else {
    const COLOR c = GetFgColor();
    // Spreads RGB565 to 0xRRGGBB by shifting each part to the top of its byte. The low bits stay
    // zero, so white, 0xFFFF, becomes 0xF8FCF8.
    COLOR32 c32 = ((c & 0xF800u) << 8) | ((c & 0x07E0u) << 5) | ((c & 0x001Fu) << 3);
    CWsStyleSet* set = CWsStyleSet::GetLocal(GetHandle());
    CWsStyleSetItem* focus = set != nullptr ? set->GetItem(WS_STYLE_LIST_FOCUS) : nullptr;
    // The focus colour of a local style set, if there is one, replaces the foreground colour for
    // both the bitmap and the text.
    if (focus != nullptr) {
      c32 = focus->GetColorWithBrightness();
      textColor = IconListSubColor((INT32)c32);
    }
    WmSetReplacementColor(hGC, c32);
    WmSetFgOpacityLevel(hGC, 30);
  }
  WmDrawBitmap(hGC, 0, 0, bg);
  // The text object is made at the first need and kept for later drawings until the destructor
  // destroys it. If the string can't be loaded, the bitmap is shown alone.
  if (m_hBlankText == -1) {
    const MCHAR* text = RsrcLoadString(ICONLIST_EMPTY_STRING);
    if (text != nullptr) m_hBlankText = WmTextCreate(text, IconListTextLength(text), WM_SRC_UNKNOW);
  }
  if (m_hBlankText != -1) {
    WmTextSetFont(m_hBlankText, ICONLIST_EMPTY_FONT);
    WmTextSetAlign(m_hBlankText, ICONLIST_BITMAP_ALIGN_CENTER | ICONLIST_BITMAP_ALIGN_MIDDLE);
    WmTextSetFontFgColor(m_hBlankText, textColor);
    // The text is centred across the client width but only over the height of the bitmap, so bg
    // must not be freed before this.
    const WmRect r = {0, 0, GetClientRect().w, bg->rectH};
    WmTextSetRect(m_hBlankText, &r);
    WmTextDisplay(hGC, &r, m_hBlankText);
  }
  IconListFreeBitmap(bg);
  return TRUE;
}
