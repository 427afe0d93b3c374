// The shared half of the extended-list views (CWsListExBaseView,
// CWsListExView.h): the initial view style set, its setters with their
// argument checks, the style-set colours per screen and style set, the
// number-box digits of number lists, the sub-windows registered by the
// items of one draw pass, the sliding text and the one-line item height.
//
// Relies on the list model, the extended-list items, the style sets, the
// NV manager (bitmap file names, cover-display colour), the resource
// manager's bitmaps and the shape/colour configuration.
#include <cstdio>
#include <cstring>

#include "CWsListExView.h"
#include "DevLCD.h"
#include "NvItemIds.h"
#include "NvMgr.h"
#include "RsrcMgr.h"
#include "StyleSet/CWsStyleSet.h"
#include "WmGrpInterfaceCIF.h"

namespace {
VEZU::CWmWindowManager* const pWindowManager = VEZU::CWmWindowManager::GetInstance();

// Plain white in 0xRRGGBB form, used only for the cover display, where the selected colours start
// from it.
constexpr COLOR32 WHITE32 = 0xFFFFFF;
constexpr int COVER_DISABLED_SELECTED_BRIGHTNESS = -20;
constexpr int COVER_DISABLED_BOX_BRIGHTNESS = -60;
constexpr int DISABLED_DERIVATION_VALUE = 30;
constexpr WsListExAlignStyle STYLEBOX_ALIGN_DEFAULT =
    (WsListExAlignStyle)(LISTEX_ALIGN_LEFT | LISTEX_ALIGN_MIDDLE);

// Bitmap indexes of the number digits in the list bitmap file: slot k of
// the unfocused and of the focused set.
constexpr int kUnfocusedDigitIndex[LISTEX_VIEW_NUMBER_BITMAPS] = {14, 15, 16, 17, 18, 19,
                                                                  20, 21, 22, 13, 24, 23};
// Slot for slot, an unfocused index equals its focused index plus 13: slot 0 is 1 and 14, slot 9
// is 0 and 13, slot 10 is 11 and 24. Both tables must keep the same slot order, because
// LoadNumberBitmaps fills the two sets with one k.
constexpr int kFocusedDigitIndex[LISTEX_VIEW_NUMBER_BITMAPS] = {1, 2, 3, 4, 5,  6,
                                                                7, 8, 9, 0, 11, 10};

// 0xRRGGBB to COLOR with the masks 0xF800, 0x7C0, 0x1F.
COLOR To555(COLOR32 c) {
  // Each channel keeps its top five bits, so green loses one bit against the 0x7E0 field that
  // To888 reads. For example 0xFFFFFF becomes 0xF800 | 0x07C0 | 0x001F = 0xFFDF.
  return (COLOR)(((c >> 8) & 0xF800) | ((c >> 5) & 0x07C0) | ((c >> 3) & 0x001F));
}

// COLOR to 0xRRGGBB.
COLOR32 To888(COLOR c) {
  // The low bits of each channel come back as zero, so a round trip darkens slightly: 0xFFDF
  // becomes 0xF8F8F8, not 0xFFFFFF. Colours that need full precision have to stay in COLOR32.
  return ((COLOR32)(c & 0xF800) << 8) | ((COLOR32)(c & 0x07E0) << 5) | ((COLOR32)(c & 0x1F) << 3);
}

// Logs a style-set item that could not be found. The caller carries on with the value it took from
// the colour configuration before.
void PrintMissingItem(const char* name) {
  SysDebugPrintf(WS_CODE_INFO,
                 "CWsListExBaseView::initStyleSetColorForNormal - styleSetItem(%s) is NULL.\n",
                 name);
}

// Writes one value into each cell. Taking the grid by reference ties it to the view's grid
// dimensions, so an array of another size does not compile.
template <class T>
void FillGrid(T (&grid)[LISTEX_VIEW_GRID_LINES][LISTEX_VIEW_GRID_COLUMNS], T value) {
  for (auto& row : grid)
    for (T& v : row) v = value;
}
}  // namespace

// ---- Construction -----------------------------------------------------------------------------

CWsListExBaseView::CWsListExBaseView(CWsListCtrl* pListCtrl, int itemCountInClientRect)
    : m_styleSetInfo{},
      m_maxLineCountInClientRect(0),
      m_itemCountInClientRect(itemCountInClientRect),
      m_bZoomApply(TRUE),
      m_bIsFocusedBgAnimating(FALSE),
      m_hSlideText(-1),
      m_bStyleBoxTouchPressed(FALSE) {
  // -1 marks a free slot. AddSubWin searches for it and HideSubWindows restores it, so the table
  // has to start out filled with it.
  for (HWIN& h : m_hSubWin) h = -1;
  // Zooming is switched off on touch screens and for lists that answer to these styles. A null
  // list is tolerated here, and the touch-screen test alone then decides.
  if (pWindowManager->IsTouchScreen() ||
      (pListCtrl != nullptr &&
       pListCtrl->HasStyle(LISTEX_STYLE_CHANGE_SCALE | LISTEX_STYLE_NOFOCUS)))
    m_bZoomApply = FALSE;
  WsListCtrlViewStyleSet& s = m_styleSetInfo;
  // With a null list this returns at once, and the colours keep the zeros from the
  // value-initialised m_styleSetInfo. The assignments that follow touch none of the fields it
  // fills, apart from sharing the same structure.
  InitStyleSetColor(pListCtrl);
  s.m_bEnableTextColor = FALSE;
  s.m_fontOutLineColor = 0;
  s.m_bOutLineFont = FALSE;
  s.m_bBitmapBorder = FALSE;
  s.m_bItemCenterBitmap = FALSE;
  s.m_itemCenterBitmapLine = 0;
  s.m_itemCenterBitmapColumn = 0;
  s.m_bitmapHorizontalAlign = LISTEX_ALIGN_LEFT;
  s.m_bitmapVerticalAlign = LISTEX_ALIGN_TOP;
  s.m_styleBoxAlign = STYLEBOX_ALIGN_DEFAULT;
  s.m_zoomInterval = 0;
  s.m_bTextSlideState = TRUE;
  s.m_swapSrcLine = s.m_swapSrcColumn = s.m_swapDestLine = s.m_swapDestColumn = 0;
  s.m_itemAnimation = WsListItemAnimation{nullptr, 0, 0, FALSE};
  s.m_bFocusItemMoveState = FALSE;
  s.m_bUseFocusItemColumnW = FALSE;
  FillGrid(s.m_focusItemColumnW, 0);
  s.m_bUseFocusItemFont = FALSE;
  s.m_bDrawFocusRect = TRUE;
  s.m_pbmFocusItemBG = nullptr;
  // The slots must be null before loading: LoadNumberBitmaps may return early without a file name,
  // and FreeNumberBitmaps later frees whatever is not null.
  for (int k = 0; k < LISTEX_VIEW_NUMBER_BITMAPS; k++)
    s.m_pbmUnFocusNumber[k] = s.m_pbmFocusNumber[k] = nullptr;
  if (pListCtrl != nullptr && pListCtrl->HasStyle(LISTEX_STYLE_NUMBER | LISTEX_STYLE_NUMBEREX))
    LoadNumberBitmaps(pListCtrl);
  // No tree icon cell until a tree view names one.
  s.m_treeBmpLine = -1;
  s.m_treeBmpColumn = -1;
  s.m_pbmTree[0] = s.m_pbmTree[1] = nullptr;
  for (auto& depth : s.m_pbmUserTree)
    for (WmBitmap*& p : depth) p = nullptr;
}

// Releases just the digit bitmaps this class loaded itself. Bitmaps handed in through setters,
// such as the focus background, are not freed here.
CWsListExBaseView::~CWsListExBaseView() { FreeNumberBitmaps(); }

// Fills both digit sets from the bitmap file named in NV. It overwrites the slots without freeing
// them, so call it only while they are empty, as the constructor does.
void CWsListExBaseView::LoadNumberBitmaps(CWsListCtrl*) {
  char file[NV_STR_LEN_MAX];
  file[0] = '\0';
  NvGetString(NV_SI_WINSET_LIST_BITMAP_FILE, file);
  // With no file configured, the digit slots stay null. Code that draws the number box has to
  // expect null bitmaps.
  if (file[0] == '\0') return;
  for (int k = 0; k < LISTEX_VIEW_NUMBER_BITMAPS; k++) {
    m_styleSetInfo.m_pbmUnFocusNumber[k] = _RsrcLoadWindowBitmap(file, kUnfocusedDigitIndex[k]);
    m_styleSetInfo.m_pbmFocusNumber[k] = _RsrcLoadWindowBitmap(file, kFocusedDigitIndex[k]);
  }
}

// Tests each pointer separately, since a load may have failed for single digits. The slots are
// reset to null, so a second call does nothing.
void CWsListExBaseView::FreeNumberBitmaps() {
  for (int k = 0; k < LISTEX_VIEW_NUMBER_BITMAPS; k++) {
    if (m_styleSetInfo.m_pbmUnFocusNumber[k] != nullptr)
      RsrcFreeBitmap(m_styleSetInfo.m_pbmUnFocusNumber[k]);
    if (m_styleSetInfo.m_pbmFocusNumber[k] != nullptr)
      RsrcFreeBitmap(m_styleSetInfo.m_pbmFocusNumber[k]);
    m_styleSetInfo.m_pbmUnFocusNumber[k] = m_styleSetInfo.m_pbmFocusNumber[k] = nullptr;
  }
}

// ---- Style-set colours ------------------------------------------------------------------------

BOOL CWsListExBaseView::InitStyleSetColor(CWsListCtrl* pListCtrl) {
  // Collects one colour and one opacity per item state in two local arrays, then spreads them over
  // the style boxes and the icon grids. Running it again overwrites colours given earlier through
  // the setters for focus background, disabled text, style boxes and icons.
  WsListCtrlViewStyleSet& s = m_styleSetInfo;
  if (pListCtrl == nullptr) return FALSE;
  const HWIN hWin = pListCtrl->GetHandle();
  COLOR32 box[LISTEX_VIEW_ITEM_STATES];
  // Full opacity unless a style-set item supplies its own value further down. The cover display
  // branch changes none of these.
  int boxOpacity[LISTEX_VIEW_ITEM_STATES] = {100, 100, 100, 100};
  // The cover display takes its colours from a single NV colour and white. Style sets and the
  // list's colour configuration are consulted on the other screens.
  if (CWmLibGetScreen(hWin) == SCREEN_1) {
    // The mask keeps the 24 colour bits, so whatever sits in the top byte of the stored integer
    // does not reach the colour arithmetic below.
    const COLOR32 sub = (COLOR32)NvGetInt(NV_SI_UCS_SUB_LCD_COLOR) & 0xFFFFFF;
    s.m_focusItemBgColor = 0;
    s.m_focusItemBgOpacity = 100;
    s.m_disabledNormalTextColor = To555(sub);
    s.m_disabledSelectedTextColor =
        To555(CWsStyleSetItem::GetRGB32ByBrightness(WHITE32, COVER_DISABLED_SELECTED_BRIGHTNESS));
    box[LISTEX_ITEMSTATE_NORMAL] = sub;
    box[LISTEX_ITEMSTATE_SELECTED] = WHITE32;
    box[LISTEX_ITEMSTATE_DISABLED_NORMAL] = box[LISTEX_ITEMSTATE_DISABLED_SELECTED] =
        CWsStyleSetItem::GetRGB32ByBrightness(sub, COVER_DISABLED_BOX_BRIGHTNESS);
  } else {
    // May be null. The colour configuration is therefore read first as a complete set of defaults,
    // and the style set replaces single values afterwards.
    CWsStyleSet* pSet = CWsStyleSet::GetLocal(hWin);
    s.m_focusItemBgColor = WsGetColor(pListCtrl, WS_COLOR_LIST_FOCUS_INNER);
    s.m_focusItemBgOpacity = pListCtrl->GetBgOpacityLevel(TRUE);
    s.m_disabledNormalTextColor = WsGetColor(pListCtrl, WS_COLOR_LIST_DISABLE);
    s.m_disabledSelectedTextColor = WsGetColor(pListCtrl, WS_COLOR_LIST_FOCUS_DISABLE);
    const COLOR32 fg = To888(WsGetColor(pListCtrl, WS_COLOR_LIST_FG));
    // All four states start with the normal foreground colour. A style-set item that is missing
    // below thus leaves a usable colour, not an uninitialised one.
    for (COLOR32& c : box) c = fg;
    if (pSet != nullptr) {
      if (CWsStyleSetItem* p = pSet->GetItem(WS_STYLE_LIST_FOCUS)) {
        s.m_focusItemBgColor = To555(p->GetColorWithBrightness());
        s.m_focusItemBgOpacity = p->GetOpacity();
      } else {
        PrintMissingItem("WS_STYLE_LIST_FOCUS");
      }
      // The text item gives one derived colour for both disabled states, so with a style set a
      // disabled row has the same text colour whether focused or not. The box entries keep the
      // full 24-bit value, while the text colours are reduced by To555.
      if (CWsStyleSetItem* p = pSet->GetItem(WS_STYLE_LIST_TEXT)) {
        const COLOR32 d = p->GetDerivativeColor(WS_COLOR_DERIVATION_BRIGHTNESS_REVERSE,
                                                DISABLED_DERIVATION_VALUE);
        s.m_disabledNormalTextColor = s.m_disabledSelectedTextColor = To555(d);
        box[LISTEX_ITEMSTATE_DISABLED_NORMAL] = box[LISTEX_ITEMSTATE_DISABLED_SELECTED] = d;
        boxOpacity[LISTEX_ITEMSTATE_DISABLED_NORMAL] =
            boxOpacity[LISTEX_ITEMSTATE_DISABLED_SELECTED] = p->GetOpacity();
      } else {
        PrintMissingItem("WS_STYLE_LIST_TEXT");
      }
      // A predefined style set has its own icon colours for the normal and the selected state. For
      // other sets the icons and style boxes follow the text colours. The disabled states are not
      // in this table, as they were settled just above.
      const BOOL bPredefined = pSet->GetPredefined();
      const struct {
        WsStyleID id;
        const char* name;
        WsListExItemState state;
      } kTints[] = {
          {bPredefined ? WS_STYLE_LIST_ICON : WS_STYLE_LIST_TEXT,
           bPredefined ? "WS_STYLE_LIST_ICON" : "WS_STYLE_LIST_TEXT", LISTEX_ITEMSTATE_NORMAL},
          {bPredefined ? WS_STYLE_LIST_ICON_FOCUS : WS_STYLE_LIST_TEXT_FOCUS,
           bPredefined ? "WS_STYLE_LIST_ICON_FOCUS" : "WS_STYLE_LIST_TEXT_FOCUS",
           LISTEX_ITEMSTATE_SELECTED},
      };
      for (const auto& t : kTints) {
        if (CWsStyleSetItem* p = pSet->GetItem(t.id)) {
          box[t.state] = p->GetColorWithBrightness() & 0xFFFFFF;
          boxOpacity[t.state] = p->GetOpacity();
        } else {
          PrintMissingItem(t.name);
        }
      }
    }
  }
  // Style boxes and icons begin with the same tint per state. They can be changed separately
  // afterwards through SetStyleBoxReplacementColor and SetIconReplacementColor.
  for (int st = 0; st < LISTEX_VIEW_ITEM_STATES; st++) {
    s.m_styleBoxColor[st] = box[st];
    s.m_styleBoxOpacity[st] = boxOpacity[st];
  }
  FillGrid(s.m_iconNormalReplacementColor, box[LISTEX_ITEMSTATE_NORMAL]);
  FillGrid(s.m_iconNormalOpacity, boxOpacity[LISTEX_ITEMSTATE_NORMAL]);
  FillGrid(s.m_iconSelectedReplacementColor, box[LISTEX_ITEMSTATE_SELECTED]);
  FillGrid(s.m_iconSelectedlOpacity, boxOpacity[LISTEX_ITEMSTATE_SELECTED]);
  FillGrid(s.m_iconDisabledNormalReplacementColor, box[LISTEX_ITEMSTATE_DISABLED_NORMAL]);
  FillGrid(s.m_iconDisabledNormalOpacity, boxOpacity[LISTEX_ITEMSTATE_DISABLED_NORMAL]);
  FillGrid(s.m_iconDisabledSelectedReplacementColor, box[LISTEX_ITEMSTATE_DISABLED_SELECTED]);
  FillGrid(s.m_iconDisabledSelectedOpacity, boxOpacity[LISTEX_ITEMSTATE_DISABLED_SELECTED]);
  // -1 is the value for "no font". The grid is put to use by m_bUseFocusItemFont, which
  // SetFocusItemColumnFont sets.
  FillGrid(s.m_focusItemcolumnFont, (HFNT)-1);
  return TRUE;
}

// ---- Setters ----------------------------------------------------------------------------------

BOOL CWsListExBaseView::SetStyleBoxAlign(WsListExStyleBox styleBox, WsListExAlignStyle align) {
  // The box kind is checked but not stored: there is one alignment for check, radio and number
  // boxes, so the last call wins for all three.
  if (styleBox != LISTEX_STYLEBOX_CHECK && styleBox != LISTEX_STYLEBOX_RADIO &&
      styleBox != LISTEX_STYLEBOX_NUMBER) {
    _SysSaveAssertMsg("WsSetListExStyleBoxAlign : styleBox is invalid \n");
    REQUIRE_TEXT(FALSE,
                 "styleBox == LISTEX_STYLEBOX_CHECK || styleBox == LISTEX_STYLEBOX_RADIO || "
                 "styleBox == LISTEX_STYLEBOX_NUMBER");
    return FALSE;
  }
  // A left or right bit is required. LISTEX_ALIGN_MIDDLE alone is refused and the old alignment
  // stays, while LEFT | MIDDLE is accepted.
  if ((align & (LISTEX_ALIGN_LEFT | LISTEX_ALIGN_RIGHT)) == 0) return FALSE;
  m_styleSetInfo.m_styleBoxAlign = align;
  return TRUE;
}

// The box kind is ignored, because SetStyleBoxAlign keeps a single alignment for all kinds.
BOOL CWsListExBaseView::GetStyleBoxAlign(WsListExStyleBox, WsListExAlignStyle* pAlign) {
  if (pAlign == nullptr) return FALSE;
  *pAlign = m_styleSetInfo.m_styleBoxAlign;
  return TRUE;
}

// A positive interval also turns m_bZoomApply off. Setting the interval back to 0 does not turn it
// on again.
BOOL CWsListExBaseView::SetZoomInterval(int interval) {
  m_styleSetInfo.m_zoomInterval = interval;
  if (interval > 0) m_bZoomApply = FALSE;
  return TRUE;
}

// Null switches the focus fonts off and leaves the stored grid alone. Otherwise the whole grid is
// copied, so the caller's array must have LISTEX_VIEW_GRID_LINES rows even if fewer are in use.
BOOL CWsListExBaseView::SetFocusItemColumnFont(HFNT font[][5]) {
  m_styleSetInfo.m_bUseFocusItemFont = font != nullptr;
  if (font != nullptr)
    std::memcpy(m_styleSetInfo.m_focusItemcolumnFont, font,
                sizeof m_styleSetInfo.m_focusItemcolumnFont);
  return TRUE;
}

// Works like SetFocusItemColumnFont: null switches the widths off, anything else must be a full
// grid, because its complete size is copied.
BOOL CWsListExBaseView::SetFocusItemColumnWidth(int columnW[][5]) {
  m_styleSetInfo.m_bUseFocusItemColumnW = columnW != nullptr;
  if (columnW != nullptr)
    std::memcpy(m_styleSetInfo.m_focusItemColumnW, columnW,
                sizeof m_styleSetInfo.m_focusItemColumnW);
  return TRUE;
}

BOOL CWsListExBaseView::SetFocusRectDrawState(BOOL bDraw) {
  m_styleSetInfo.m_bDrawFocusRect = bDraw;
  return TRUE;
}

BOOL CWsListExBaseView::SetFocusItemBgColor(COLOR color) {
  m_styleSetInfo.m_focusItemBgColor = color;
  return TRUE;
}

// Keeps the pointer and makes no copy, so the bitmap must live as long as the view may draw it.
// Null removes it.
BOOL CWsListExBaseView::SetFocusItemBgBitmap(WmBitmap* pBitmap) {
  m_styleSetInfo.m_pbmFocusItemBG = pBitmap;
  return TRUE;
}

BOOL CWsListExBaseView::SetFocusItemTextColorEnable(BOOL bEnable) {
  m_styleSetInfo.m_bEnableTextColor = bEnable;
  return TRUE;
}

BOOL CWsListExBaseView::SetBitmapBorder(BOOL bBorder) {
  m_styleSetInfo.m_bBitmapBorder = bBorder;
  return TRUE;
}

BOOL CWsListExBaseView::EnableOutLineFont(BOOL bEnable) {
  m_styleSetInfo.m_bOutLineFont = bEnable;
  return TRUE;
}

BOOL CWsListExBaseView::SetOutLineFontColor(COLOR color) {
  m_styleSetInfo.m_fontOutLineColor = color;
  return TRUE;
}

// Names the one cell whose bitmap is centred over the item height. A second call replaces the
// first cell, and line and column are stored without a range check.
BOOL CWsListExBaseView::SetItemHeightCenterBitmap(int line, int column, BOOL bCenter) {
  m_styleSetInfo.m_itemCenterBitmapLine = line;
  m_styleSetInfo.m_itemCenterBitmapColumn = column;
  m_styleSetInfo.m_bItemCenterBitmap = bCenter;
  return TRUE;
}

// Opacity is a percentage. A value above 100 is refused and the previous one stays in force.
BOOL CWsListExBaseView::SetFocusItemBgOpacity(int opacity) {
  if (opacity > 100) {
    REQUIRE_TEXT(FALSE, "opacity <= 100");
    return FALSE;
  }
  m_styleSetInfo.m_focusItemBgOpacity = opacity;
  return TRUE;
}

BOOL CWsListExBaseView::SetDisabledTextColor(BOOL bFocusState, COLOR color) {
  if (bFocusState)
    m_styleSetInfo.m_disabledSelectedTextColor = color;
  else
    m_styleSetInfo.m_disabledNormalTextColor = color;
  return TRUE;
}

// Accepts exactly one of the three horizontal values. A combination with a vertical flag compares
// unequal to each of them and is refused, unlike in SetStyleBoxAlign.
BOOL CWsListExBaseView::SetBimapHorizontalAlignment(WmAlign align) {
  if (align != LISTEX_ALIGN_LEFT && align != LISTEX_ALIGN_CENTER && align != LISTEX_ALIGN_RIGHT)
    return FALSE;
  m_styleSetInfo.m_bitmapHorizontalAlign = align;
  return TRUE;
}

BOOL CWsListExBaseView::SetBitmapVerticalAlignment(WmAlign align) {
  if (align != LISTEX_ALIGN_TOP && align != LISTEX_ALIGN_MIDDLE && align != LISTEX_ALIGN_BOTTOM)
    return FALSE;
  m_styleSetInfo.m_bitmapVerticalAlign = align;
  return TRUE;
}

BOOL CWsListExBaseView::SetIconReplacementColor(WsListExItemState itemState, COLOR32 color[][5],
                                                int opacity[][5]) {
  // Selects the colour and opacity grids of the state first, then copies. Null for either argument
  // leaves that grid as it was, so colours can be changed without touching the opacities.
  WsListCtrlViewStyleSet& s = m_styleSetInfo;
  COLOR32(*pColor)[LISTEX_VIEW_GRID_COLUMNS] = nullptr;
  int(*pOpacity)[LISTEX_VIEW_GRID_COLUMNS] = nullptr;
  switch (itemState) {
    case LISTEX_ITEMSTATE_NORMAL:
      pColor = s.m_iconNormalReplacementColor;
      pOpacity = s.m_iconNormalOpacity;
      break;
    case LISTEX_ITEMSTATE_SELECTED:
      pColor = s.m_iconSelectedReplacementColor;
      pOpacity = s.m_iconSelectedlOpacity;
      break;
    case LISTEX_ITEMSTATE_DISABLED_NORMAL:
      pColor = s.m_iconDisabledNormalReplacementColor;
      pOpacity = s.m_iconDisabledNormalOpacity;
      break;
    case LISTEX_ITEMSTATE_DISABLED_SELECTED:
      pColor = s.m_iconDisabledSelectedReplacementColor;
      pOpacity = s.m_iconDisabledSelectedOpacity;
      break;
    default:
      SysDebugPrintf(WS_CODE_INFO,
                     "CWsListExBaseView::SetIconReplacementColor : itemState(%d) is invalid. \n",
                     (int)itemState);
      return FALSE;
  }
  // Both copies cover the full grid of lines times columns, so a non-null argument must supply
  // that many cells.
  const size_t cells = LISTEX_VIEW_GRID_LINES * LISTEX_VIEW_GRID_COLUMNS;
  if (color != nullptr) std::memcpy(pColor, color, cells * sizeof(COLOR32));
  if (opacity != nullptr) std::memcpy(pOpacity, opacity, cells * sizeof(int));
  return TRUE;
}

BOOL CWsListExBaseView::SetStyleBoxReplacementColor(WsListExItemState itemState, COLOR32 color,
                                                    int opacity) {
  // The state is used as an array index below, so an out-of-range value must be turned away before
  // the stores.
  if (itemState < LISTEX_ITEMSTATE_NORMAL || itemState >= LISTEX_ITEMSTATE_MAX) {
    _SysSaveAssertMsg("itemState(%d) is invalid. \n", (int)itemState);
    REQUIRE_TEXT(FALSE, "itemState>= LISTEX_ITEMSTATE_NORMAL && itemState < LISTEX_ITEMSTATE_MAX");
    return FALSE;
  }
  m_styleSetInfo.m_styleBoxColor[itemState] = color;
  m_styleSetInfo.m_styleBoxOpacity[itemState] = opacity;
  return TRUE;
}

BOOL CWsListExBaseView::SetTextSwapColumnInfo(int srcLine, int srcColumn, int destLine,
                                              int destColumn) {
  // Both cells are checked before anything is stored, so a refused call leaves the previous source
  // and destination pair intact.
  if (!CWsListExItemFormatter::IsValidCell(srcLine, srcColumn) ||
      !CWsListExItemFormatter::IsValidCell(destLine, destColumn))
    return FALSE;
  m_styleSetInfo.m_swapSrcLine = srcLine;
  m_styleSetInfo.m_swapSrcColumn = srcColumn;
  m_styleSetInfo.m_swapDestLine = destLine;
  m_styleSetInfo.m_swapDestColumn = destColumn;
  return TRUE;
}

BOOL CWsListExBaseView::SetFocusItemBgAnimation(WsAniSceneEx* pScenes, int sceneCount) {
  // The scene array is kept by pointer and must outlive the animation. The whole structure is
  // replaced, which also puts its counter back to 0.
  m_styleSetInfo.m_itemAnimation = WsListItemAnimation{pScenes, sceneCount, 0, TRUE};
  return TRUE;
}

BOOL CWsListExBaseView::SetFocusItemMoveState(BOOL) { return TRUE; }

BOOL CWsListExBaseView::SetItemCountInClientRect(int n) {
  m_itemCountInClientRect = n;
  return TRUE;
}

BOOL CWsListExBaseView::SetTextSlideState(BOOL bSlide) {
  m_styleSetInfo.m_bTextSlideState = bSlide;
  return TRUE;
}

// ---- Sub-windows and the sliding text ---------------------------------------------------------

BOOL CWsListExBaseView::AddSubWin(HWIN hSubWin) {
  // Takes the first free slot. A full table answers FALSE, and that window is then unknown to
  // HideSubWindows. A handle added twice occupies two slots.
  if (hSubWin == -1) return FALSE;
  for (HWIN& h : m_hSubWin) {
    if (h == -1) {
      h = hSubWin;
      return TRUE;
    }
  }
  return FALSE;
}

void CWsListExBaseView::HideSubWindows() {
  // Hides the windows registered so far and empties the table for the next draw pass. A window
  // destroyed in the meantime is merely forgotten, hence the validity test before the show state
  // is touched.
  for (HWIN& h : m_hSubWin) {
    if (h != -1 && pWindowManager->IsWindowValid(h))
      pWindowManager->SetShowState(h, WINDOW_STATE_HIDE);
    h = -1;
  }
}

void CWsListExBaseView::ResetSlideText() {
  // The handle belongs to an item, which may have destroyed the text since, so it is checked
  // before the text is rewound to its start. The handle is dropped in either case.
  if (m_hSlideText != -1 && WmTextIsValid(m_hSlideText))
    WmTextSetSlidingStartPosition(m_hSlideText, 0);
  m_hSlideText = -1;
}

// Answers the text in the item's slide cell if its sliding action is on. A null item, a formatter
// without a valid slide cell, an empty cell and a text at rest all give -1.
HTEXT CWsListExBaseView::FindSlidingText(CWsListExItem* pItem) {
  int line = -1, column = -1;
  if (pItem == nullptr || !pItem->GetSlideLineColumn(&line, &column)) return -1;
  const HTEXT h = pItem->GetTextHandle(line, column);
  return h != -1 && WmTextIsActionOn(h) ? h : (HTEXT)-1;
}

// Does nothing without a timer. The slide position survives when the focused item still owns the
// sliding text: with text 7 recorded and 9 found on the focused item, 7 is rewound; with 7 found
// again, it keeps its position. The timer is deleted through the caller's pointer, which becomes
// null.
void CWsListExBaseView::DropSlideTimer(CWsTimerAdaptor** ppTimer, CWsListExItem* pFocused) {
  if (*ppTimer == nullptr) return;
  if (m_hSlideText != -1 && m_hSlideText != FindSlidingText(pFocused)) ResetSlideText();
  delete *ppTimer;
  *ppTimer = nullptr;
}

BOOL CWsListExBaseView::StartSlideTimer(CWsListView& view, HTEXT hText, CWsTimerAdaptor** ppTimer,
                                        const char* who) {
  // The timer is created on first use and kept by the caller. Its name carries the window handle,
  // so that lists in different windows get different timer names. The longest name is 25
  // characters plus an 11-character integer, which fits the buffer.
  if (*ppTimer == nullptr) {
    char name[48];
    std::snprintf(name, sizeof name, "ListExViewSlideTextTimer_%d",
                  (int)view.m_pListCtrl->GetHandle());
    *ppTimer = CWsTimerAdaptor::CreateTimer(name, &view);
    if (*ppTimer == nullptr) {
      SysDebugPrintf(WS_CODE_INFO, "%s::SlideText : fail to create timer\n", who);
      return FALSE;
    }
  }
  m_hSlideText = hText;
  // A running timer is left alone. The new text handle takes effect with its next tick.
  if ((*ppTimer)->IsTimerActive()) return TRUE;
  if (!(*ppTimer)->StartTimer(LISTEX_VIEW_SLIDE_INTERVAL)) {
    SysDebugPrintf(WS_CODE_INFO, "%s::SlideText : slidetext timer start is failed!\n", who);
    // A timer that will not start is deleted and cleared, so the next call creates a new one and
    // does not find a dead one.
    delete *ppTimer;
    *ppTimer = nullptr;
    return FALSE;
  }
  return TRUE;
}

BOOL CWsListExBaseView::StepSlideText(CWsListView& view, CWsListExItem* pItem, const WmRect& rcItem,
                                      BOOL bClientGC, CWsTimerAdaptor** ppTimer, const char* who) {
  // One tick of the sliding text: stop, or redraw the text one step on, then start the timer
  // again. The caller must pass an existing timer, and an item whenever the display is lit.
  const HWIN hWin = view.m_pListCtrl->GetHandle();
  const WmScreen screen = CWmLibGetScreen(hWin);
  const BOOL bLcdOn = (screen == SCREEN_0 && LcdGetStatus(LCD_MAIN) == 1) ||
                      (screen == SCREEN_1 && LcdGetStatus(LCD_COVER) == 1);
  // With the display off nothing is drawn and no stop condition is tested, but the timer is still
  // restarted below. Sliding therefore goes on when the display is lit again.
  if (bLcdOn) {
    // A list with the no-focus-window style slides as long as the slide state allows it. Other
    // lists stop when they lose the focus, are not visible or run an effect. Stopping counts as
    // success, and the null timer tells the caller.
    const BOOL bStop = view.HasStyle(LISTEX_STYLE_NOFOCUS_WINDOW)
                           ? !m_styleSetInfo.m_bTextSlideState
                           : !view.IsListFocusWindow() || !pWindowManager->IsVisibleWindow(hWin) ||
                                 view.m_bEffectRunning;
    if (bStop) {
      delete *ppTimer;
      *ppTimer = nullptr;
      return TRUE;
    }
    WmRect rcText = {0, 0, 0, 0};
    WmTextGetRect(m_hSlideText, &rcText);
    const HGC hGC = bClientGC ? WmCreateClientGC(hWin) : WmCreateWindowGC(hWin);
    if (hGC != -1) {
      // Without a touch screen the sliding item is drawn as selected. With one, it is drawn so
      // only while pressed with the focus display off, otherwise as focused.
      const BOOL bSelected =
          !pWindowManager->IsTouchScreen() || (view.m_bTouchPressed && !view.IsFocusUIOn());
      // The order matters: the background wipes the old text position, WmTextChange then draws the
      // moved text over it, and only the text rectangle is shown instead of the whole item.
      pItem->DrawSlidingTextBackground(
          view.m_pListCtrl, hGC, m_styleSetInfo,
          bSelected ? LIST_ITEM_STATE_SELECTED : LIST_ITEM_STATE_FOCUSED, rcItem, rcText);
      WmTextChange(hGC, m_hSlideText);
      WmShowGCRectArea(hGC, rcText.x, rcText.y, rcText.w, rcText.h);
      WmDeleteGC(hGC);
    }
  }
  // Each tick that keeps sliding starts the next one here, even if no graphics context could be
  // had above. Without this call the text would stand still after one step.
  if (!(*ppTimer)->StartTimer(LISTEX_VIEW_SLIDE_INTERVAL)) {
    SysDebugPrintf(WS_CODE_INFO,
                   "%s::TextSlideTimerCallback : text slider timer start is failed!\n", who);
    delete *ppTimer;
    *ppTimer = nullptr;
    return FALSE;
  }
  return TRUE;
}

// Divides the client height evenly among the wanted items; a client height of 203 with 5 items
// gives 40, the remainder being dropped. A count of 0 or less answers 0, which also guards the
// division.
int CWsListExBaseView::CalcOneLineItemHeight(CWsListCtrl* pListCtrl) const {
  if (pListCtrl == nullptr || m_itemCountInClientRect <= 0) return 0;
  if (pListCtrl->GetWindowType() != WINDOW_LISTEX) {
    REQUIRE_TEXT(FALSE, "m_pListCtrl->GetWindowType() == WINDOW_LISTEX");
    return 0;
  }
  int clientH = pListCtrl->GetClientRect().h;
  if (pListCtrl->HasStyle(LISTEX_STYLE_CHANGE_SCALE)) {
    // A scaled submenu takes its height from the shape configuration alone; the client height and
    // the item count play no part.
    if (pListCtrl->HasStyle(LISTEX_STYLE_SUBMENU))
      return WsGetShape(pListCtrl, WS_SHAPE_LIST_SUBMENU_ITEM_HEIGHT) -
             WsGetShape(pListCtrl, WS_SHAPE_LIST_SUBMENU_SCALE_HEIGHT);
    // Every item gives up the scale height, which leaves room for the enlarged one. With a client
    // height of 200, 5 items and a scale height of 4, the result is (200 - 20) / 5 = 36.
    clientH -= WsGetShape(pListCtrl, WS_SHAPE_LIST_SCALE_HEIGHT) * m_itemCountInClientRect;
  }
  return clientH / m_itemCountInClientRect;
}
