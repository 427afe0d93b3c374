// Drawing of an extended-list item (CWsListExItem.h): DrawItem paints the
// background (colour, check pattern, blending or bitmaps, the touch focus
// frame, the division lines), the check, radio or number box, then every
// cell of the shown lines: its bitmap (tree icon, menu bitmap, centred or
// aligned bitmap, tinted and framed as the view says), its text (colour by
// state, sliding on the focused item's slide cell, font, inset and
// vertical place) and its sub-window, moved into the cell and registered
// with the view. The item's formatter gives the layout, the view's style
// set (WsListCtrlViewStyleSet) the colours, fonts, alignments and icons.
// Also the background behind a sliding text and the zoomed item's text swap.
//
// Relies on the list model and the extended list (focused sub-window), the
// extended-list views, the graphics engine and text objects, the style
// sets, the NV manager (theme style, bitmap file names, menu look), the
// resource manager's bitmaps and the shape/colour/font configuration.
#include <cstdio>

#include "CWsListEx.h"
#include "CWsListExItem.h"
#include "CWsListExView.h"
#include "CWsScrollControl.h"
#include "NvItemIds.h"
#include "NvMgr.h"
#include "RsrcMgr.h"
#include "StyleSet/CWsStyleSet.h"
#include "WmGrpInterfaceCIF.h"

namespace {
// Fetched once while this unit's static objects are initialised; the helpers and drawing methods
// below all go through this one pointer.
VEZU::CWmWindowManager* const pWindowManager = VEZU::CWmWindowManager::GetInstance();

// Shapes, colours and fonts the item drawing reads by number.
constexpr INT32 SHAPE_SCROLL_WIDTH = 532;               // the list's scroll bar
constexpr INT32 SHAPE_SCROLL_WIDTH_CENTER_FOCUS = 534;  // ... of a centred-focus list
constexpr INT32 COLOR_BITMAP_BORDER_FOCUS = 221;
constexpr INT32 COLOR_BITMAP_BORDER = 222;
constexpr INT32 FONT_SCALE_NORMAL = 68;
constexpr INT32 FONT_SCALE_FOCUS = 69;
constexpr INT32 FONT_SCALE_SUBMENU_NORMAL = 70;
constexpr INT32 FONT_SCALE_SUBMENU_FOCUS = 71;
constexpr INT32 FONT_TEXT_NUMBER = 12;

// System colours.
constexpr int SYS_FOCUS_THEME4_SELECTED = 164;
constexpr int SYS_FOCUS_THEME4_FOCUSED = 166;
constexpr int SYS_FOCUS_FOCUSED = 156;
constexpr int SYS_TOP_LINE = 12;
constexpr int SYS_BOTTOM_LINE = 4;
constexpr int SYS_POPUP_BOTTOM_LINE = 55;
// Entry k belongs to row k of the four-row touch frame: the top table runs down from the item's
// first row, the bottom table ends on its last row. Both need four entries, because one loop in
// DrawItemBackground indexes them together.
constexpr int kTouchFrameTop[4] = {174, 187, 173, 185};
constexpr int kTouchFrameBottom[4] = {188, 175, 189, 176};

constexpr int THEME_STYLE_4 = 4;
constexpr int TOUCH_TEXT_RIGHT_GAP = 3;
constexpr int TEXT_NUMBER_EXTRA_WIDTH = 3;
constexpr COLOR TRANSPARENT_PATTERN_COLOR = 0xFFFF;

// Bitmap indexes of the style boxes.
constexpr int CHECK_OFF = 0, CHECK_ON = 1, CHECK_TOUCH_OFF = 2, CHECK_TOUCH_ON = 3;
constexpr int CHECK_DISABLED_OFF = 4, CHECK_DISABLED_ON = 5, CHECK_PART_ON = 8;
constexpr int CHECK_THEME4_OFF = 27, CHECK_THEME4_ON = 28, CHECK_THEME4_PART_ON = 29;
constexpr int RADIO_OFF = 0, RADIO_ON = 1, RADIO_DISABLED_OFF = 2, RADIO_DISABLED_ON = 3;
constexpr int RADIO_TOUCH_ON = 15, RADIO_TOUCH_DISABLED_ON = 16;
constexpr int NUMBER_BG_FOCUS = 12, NUMBER_BG = 25;
constexpr int PART_ON_OPACITY = 50;

BOOL IsTouch() { return pWindowManager->IsTouchScreen(); }

// Packs 8-bit channels into a 16-bit value with red in bits 11 to 15 and blue in bits 0 to 4.
// Green keeps only five bits, in bits 6 to 10, so bit 5 is always 0: 0xFFFFFF becomes 0xFFDF here
// and 0xFFFF in To565.
COLOR To555(COLOR32 c) {
  return (COLOR)(((c >> 8) & 0xF800) | ((c >> 5) & 0x07C0) | ((c >> 3) & 0x001F));
}
COLOR To565(COLOR32 c) {
  return (COLOR)(((c >> 8) & 0xF800) | ((c >> 5) & 0x07E0) | ((c >> 3) & 0x001F));
}

// Yields null both for a null list and for a list whose view is of another class, so callers need
// a single null check.
CWsListExBaseView* ExViewOf(CWsListCtrl* pListCtrl) {
  return pListCtrl != nullptr ? dynamic_cast<CWsListExBaseView*>(pListCtrl->GetView()) : nullptr;
}

// Compares against the focus window of the list's own screen. A different window holding the
// focus, even one shown inside the list, makes this FALSE.
BOOL ListHoldsFocus(CWsListCtrl* pListCtrl) {
  const HWIN h = pListCtrl->GetHandle();
  return pWindowManager->GetFocusWindow(CWmLibGetScreen(h)) == h;
}

int ThemeStyle() { return NvGetInt(NV_SI_MY_THEME_STYLE); }

// The list window's font; a window without one uses the list font of the
// font configuration.
HFNT ListFont(CWsListCtrl* pListCtrl) {
  const HFNT h = pListCtrl->GetFont();
  return h > 0 ? h : WsGetFont(pListCtrl, WS_FONT_LIST);
}

// A font that is not open draws in the default font: measure that one.
HFNT UsableFont(HFNT hFont) { return WmGetFontMaxHeight(hFont) > 0 ? hFont : WmGetDefaultFont(); }

WmBitmap* LoadBoxBitmap(int nvFile, int index) {
  // The buffer starts as an empty string, so a read that leaves it untouched counts as "no file"
  // and gives null. The caller owns the loaded bitmap and has to release it, as DrawStyleBox does
  // with RsrcFreeBitmap.
  char file[NV_STR_LEN_MAX];
  file[0] = '\0';
  NvGetString(nvFile, file);
  return file[0] != '\0' ? _RsrcLoadWindowBitmap(file, index) : nullptr;
}

// The item state of the per-state tables.
WsListExItemState TableState(BOOL bEnabled, BOOL bSelected) {
  // Callers pass their focus flag as bSelected, so the focused and the selected item state share
  // the same table entries.
  if (bEnabled) return bSelected ? LISTEX_ITEMSTATE_SELECTED : LISTEX_ITEMSTATE_NORMAL;
  return bSelected ? LISTEX_ITEMSTATE_DISABLED_SELECTED : LISTEX_ITEMSTATE_DISABLED_NORMAL;
}

// The vertical offset of a bitmap (or box) of height h in a cell of line
// 0 of a focused menu item of a change-scale list: by the alignment of the
// first three cells of line 0 (top, bottom, else centred on the line).
int MenuScaleBitmapY(CWsListCtrl* pListCtrl, const CWsListExItemFormatter* fmt, int cellH, int h,
                     BOOL bFocused) {
  BOOL bTop = FALSE, bBottom = FALSE;
  for (int col = 0; col < 3; col++) {
    // One aligned cell among the three decides for the whole line, and top wins when both top and
    // bottom occur. This keeps the icon level with the text even if the icon's own cell has no
    // alignment set.
    const INT32 a = fmt->GetTextAlignStyle(0, col);
    bTop = bTop || (a & LISTEX_ALIGN_TOP) != 0;
    bBottom = bBottom || (a & LISTEX_ALIGN_BOTTOM) != 0;
  }
  const int fontH = WmGetFontMaxHeight(
      UsableFont(WsGetFont(pListCtrl, bFocused ? FONT_SCALE_FOCUS : FONT_SCALE_NORMAL)));
  // The bitmap is centred on the font height, not on the cell. With a top border of 4, a font
  // height of 30 and a bitmap height of 20 the offset is 4 + 5 = 9.
  if (bTop) return WsGetShape(pListCtrl, WS_SHAPE_LIST_TOP_BORDER_HEIGHT) + (fontH - h) / 2;
  if (bBottom)
    return cellH - WsGetShape(pListCtrl, WS_SHAPE_LIST_BOTTOM_MARGIN) - fontH + (fontH - h) / 2;
  return (cellH - h) / 2;
}

// Never negative: 40 and 30 give 5, while 30 and 40 give 0, so an oversized bitmap starts at the
// cell's edge and spills over on the far side only.
int CenteredOffset(int room, int size) { return room > size ? (room - size) / 2 : 0; }

// Decimal digits of n as MCHAR text.
void NumberText(int n, MCHAR* out, int size) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%d", n);
  int i = 0;
  // Stops one short of size to leave room for the terminator, so size must be at least 1.
  for (; buf[i] != '\0' && i < size - 1; i++) out[i] = (MCHAR)buf[i];
  out[i] = 0;
}
}  // namespace

// ---- Background -------------------------------------------------------------------------------

namespace {
// The colour and opacity of an item's background and whether it is drawn
// with the focus look.
struct ItemBgLook {
  COLOR color;
  int opacity;
  BOOL bFocusLook;
};

// Starts from the list's own background and replaces it step by step. An item without the focus
// look leaves early; the focus look then depends on bitmap backgrounds, the theme style and, last,
// on a menu that has lost the focus.
ItemBgLook ChooseBgLook(CWsListCtrl* pListCtrl, const WsListCtrlViewStyleSet& style,
                        WsListItemState state) {
  const BOOL bFocused = state != LIST_ITEM_STATE_NORMAL;
  ItemBgLook look = {pListCtrl->GetBgColor(), pListCtrl->GetBgOpacityLevel(TRUE), FALSE};
  // A focused item in a view that draws no focus rectangle is treated like a normal one. Only on
  // this path can the local style set replace the colour, and only when its custom data 0 is 1;
  // the opacity stays the list's.
  if (!bFocused || !style.m_bDrawFocusRect) {
    CWsStyleSet* pSet = CWsStyleSet::GetLocal(pListCtrl->GetHandle());
    if (pSet != nullptr && pSet->GetCustomData(0) == 1) {
      if (CWsStyleSetItem* p = pSet->GetItem(WS_STYLE_BACKGROUND))
        look.color = To565(p->GetColorWithBrightness());
      else
        SysDebugPrintf(WS_CODE_INFO,
                       "CWsListExItem::DrawItemBackground - styleSetItem(WS_STYLE_BACKGROUND) is "
                       "NULL.\n");
    }
    return look;
  }
  look.bFocusLook = TRUE;
  // With bitmap backgrounds only a submenu takes the view's focus colour. Other lists get colour
  // 0, which PaintBackground uses as the fill when the view has no focus bitmap.
  if (pListCtrl->HasStyle(LISTEX_STYLE_BITMAP_BG)) {
    if (pListCtrl->HasStyle(LISTEX_STYLE_SUBMENU)) {
      look.color = style.m_focusItemBgColor;
      look.opacity = style.m_focusItemBgOpacity;
    } else {
      look.color = 0;
      look.opacity = 100;
    }
    return look;
  }
  if (ThemeStyle() == THEME_STYLE_4)
    look.color = CWsLibGetSysColor(state == LIST_ITEM_STATE_SELECTED ? SYS_FOCUS_THEME4_SELECTED
                                                                     : SYS_FOCUS_THEME4_FOCUSED);
  else
    look.color = state == LIST_ITEM_STATE_SELECTED ? style.m_focusItemBgColor
                                                   : CWsLibGetSysColor(SYS_FOCUS_FOCUSED);
  look.opacity = style.m_focusItemBgOpacity;
  // Runs last so that it overrides the theme choice above: a menu item whose list does not hold
  // the focus gets the no-focus colour, unless the list carries the style that does without a
  // focus window.
  if (pListCtrl->HasStyle(LISTEX_STYLE_MENU) && NvGetInt(NV_SI_FLASH_MENU_POPUP) != 0 &&
      !pListCtrl->HasStyle(LISTEX_STYLE_NOFOCUS_WINDOW) && !ListHoldsFocus(pListCtrl)) {
    look.color = WsGetColor(pListCtrl, WS_COLOR_LIST_FOCUS_INNER_MENU_NOFOCUS);
    look.opacity = 100;
  }
  return look;
}

// Paints `area` (all of the item rectangle, or the part behind a sliding
// text) with the background rules; bitmaps are drawn as the matching part.
void PaintBackground(CWsListExItem* pItem, CWsListCtrl* pListCtrl, HGC hGC,
                     const WsListCtrlViewStyleSet& style, WsListItemState state,
                     const WmRect& itemRect, const WmRect& area, const ItemBgLook& look) {
  const BOOL bFocused = state != LIST_ITEM_STATE_NORMAL;
  // Distinguishes the two uses: DrawItemBackground passes the item rectangle as the area,
  // DrawSlidingTextBackground only the text's part of it.
  const BOOL bWhole =
      area.x == itemRect.x && area.y == itemRect.y && area.w == itemRect.w && area.h == itemRect.h;
  // For a partial area the source offset is the area's place inside the item, so the repainted
  // piece lines up with what is already on screen. With the item at (0, 100) and the text at (60,
  // 110) the copy starts at (60, 10) in the bitmap. The area has to lie inside the item rectangle.
  auto drawBitmap = [&](const WmBitmap* pBmp) {
    if (bWhole)
      WmDrawBitmap(hGC, itemRect.x, itemRect.y, pBmp);
    else
      WmDrawSubBitmap(hGC, area.x, area.y, pBmp, area.x - itemRect.x, area.y - itemRect.y, area.w,
                      area.h);
  };
  // The tests from here down are in order of priority and the first match paints everything. A
  // list with the transparent or the blending style therefore never reaches its background
  // bitmaps.
  if (pListCtrl->HasStyle(LISTEX_STYLE_TRANSPARENT_BG)) {
    // The colour with the check pattern over it is the whole background.
    WmDrawFilledRect(hGC, look.color, area.x, area.y, area.w, area.h);
    WmSetGCCheckPatternFillRect(hGC, area.x, area.y, area.w, area.h, TRANSPARENT_PATTERN_COLOR);
    return;
  }
  if (pListCtrl->HasStyle(LISTEX_STYLE_ALPHABLENDING_BG)) {
    WmDrawTransparentFilledRect(hGC, look.color, 50, area.x, area.y, area.w, area.h);
    return;
  }
  if (pListCtrl->HasStyle(LISTEX_STYLE_BITMAP_BG) && !pListCtrl->HasStyle(LISTEX_STYLE_SUBMENU) &&
      bFocused) {
    if (style.m_pbmFocusItemBG != nullptr)
      drawBitmap(style.m_pbmFocusItemBG);
    else if (IsTouch())
      WmDrawTransparentFilledRect(hGC, look.color, 100, area.x, area.y, area.w, area.h);
    else
      WmDrawTransparentFilledRect(hGC, look.color, 50, area.x, area.y, area.w, area.h);
    return;
  }
  const CWsListExItemFormatter* fmt = pItem->GetItemFormatter();
  // The formatter's bitmap for the state replaces the colour fill completely. Since it is looked
  // up by enabled and focused, a disabled item can show its own picture.
  const WmBitmap* pBg = fmt->GetItemBgBitmap(TableState(pItem->IsEnabled(), bFocused));
  if (pBg != nullptr) {
    drawBitmap(pBg);
    return;
  }
  const int opacity = bFocused && style.m_bDrawFocusRect ? 100 : look.opacity;
  WmDrawTransparentFilledRect(hGC, look.color, opacity, area.x, area.y, area.w, area.h);
}
}  // namespace

BOOL CWsListExItem::DrawItemBackground(CWsListCtrl* pListCtrl, HGC hGC,
                                       WsListCtrlViewStyleSet& style, WsListItemState state,
                                       WmRect rect) {
  if (pListCtrl == nullptr || m_pItemFormatter == nullptr) return FALSE;
  if (pListCtrl->GetWindowType() != WINDOW_LISTEX) {
    REQUIRE_TEXT(FALSE, "pListCtrl->GetWindowType() == WINDOW_LISTEX");
    return FALSE;
  }
  const BOOL bFocused = state != LIST_ITEM_STATE_NORMAL;
  // The same look and painter serve the sliding text, so a rule changed there shows in both places
  // and the strip behind a moving text keeps matching the item.
  const ItemBgLook look = ChooseBgLook(pListCtrl, style, state);
  PaintBackground(this, pListCtrl, hGC, style, state, rect, rect, look);
  const COLOR fg = WmGetFgColor(hGC);
  // Asks for the selected-state bitmap whatever the present state is. An item that has one gets no
  // touch frame when focused and goes on to the division lines instead.
  const BOOL bSelectedBg =
      m_pItemFormatter->GetItemBgBitmap(TableState(m_bEnable, TRUE)) != nullptr;
  if (bFocused && style.m_bDrawFocusRect && !bSelectedBg) {
    // The focus look ends here; touch screens add the frame lines.
    if (IsTouch() && state == LIST_ITEM_STATE_FOCUSED) {
      const int right = rect.x + rect.w - 1;
      for (int k = 0; k < 4; k++) {
        WmSetFgColor(hGC, CWsLibGetSysColor(kTouchFrameTop[k]));
        WmDrawLine(hGC, rect.x, rect.y + k, right, rect.y + k);
        WmSetFgColor(hGC, CWsLibGetSysColor(kTouchFrameBottom[k]));
        // Counts up to the item's last row: for y = 100 and h = 40 the lines fall on rows 136 to
        // 139.
        const int row = rect.y + rect.h - 4 + k;
        WmDrawLine(hGC, rect.x, row, right, row);
      }
      WmSetFgColor(hGC, fg);
    }
    return TRUE;
  }
  CWsListView* pView = dynamic_cast<CWsListView*>(pListCtrl->GetView());
  // Division lines need a view that asks for them. Submenus never get them, and the TRUE returned
  // here means that the background itself was painted.
  if (pView == nullptr || !pView->IsShownItemDivisionLine() ||
      pListCtrl->HasStyle(LISTEX_STYLE_SUBMENU))
    return TRUE;
  const VEZU::CWmWindow* pParent = pListCtrl->GetParentWindow();
  const BOOL bPopup = pParent != nullptr && pParent->GetWindowType() == WINDOW_POPUP;
  const int right = rect.x + rect.w - 1;
  const int bottom = rect.y + rect.h - 1;
  const WmRect client = pListCtrl->GetClientRect();
  if (!bPopup) {
    WmSetFgColor(hGC, CWsLibGetSysColor(SYS_TOP_LINE));
    WmSetFgOpacityLevel(hGC, 20);
    WmDrawLine(hGC, rect.x, rect.y, right, rect.y);
    // The bottom line is left out when the item reaches the end of the client area. In a client
    // area from 0 to 200, an item at y = 160 with h = 40 ends at 200 and gets none.
    if (rect.y + rect.h < client.y + client.h) {
      WmSetFgColor(hGC, CWsLibGetSysColor(SYS_BOTTOM_LINE));
      WmSetFgOpacityLevel(hGC, 50);
      WmDrawLine(hGC, rect.x, bottom, right, bottom);
    }
  } else {
    WmSetFgColor(hGC, CWsLibGetSysColor(SYS_POPUP_BOTTOM_LINE));
    WmSetFgOpacityLevel(hGC, 20);
    WmDrawLine(hGC, rect.x, bottom, right, bottom);
  }
  // The graphics context is shared with the cells drawn next, so the full opacity and the old
  // colour have to be back in place; otherwise later drawing would inherit the faint line
  // settings.
  WmSetFgOpacityLevel(hGC, 100);
  WmSetFgColor(hGC, fg);
  return TRUE;
}

// Repaints only textRect, using the rules chosen for the whole item. The touch frame and the
// division lines are not drawn again here, as they belong to DrawItemBackground alone.
BOOL CWsListExItem::DrawSlidingTextBackground(CWsListCtrl* pListCtrl, HGC hGC,
                                              WsListCtrlViewStyleSet& style, WsListItemState state,
                                              WmRect itemRect, WmRect textRect) {
  if (pListCtrl == nullptr || m_pItemFormatter == nullptr) return FALSE;
  if (pListCtrl->GetWindowType() != WINDOW_LISTEX) {
    REQUIRE_TEXT(FALSE, "pListCtrl->GetWindowType() == WINDOW_LISTEX");
    return FALSE;
  }
  const COLOR fg = WmGetFgColor(hGC);
  PaintBackground(this, pListCtrl, hGC, style, state, itemRect, textRect,
                  ChooseBgLook(pListCtrl, style, state));
  WmSetFgColor(hGC, fg);
  return TRUE;
}

// ---- Text -------------------------------------------------------------------------------------

BOOL CWsListExItem::DrawText(CWsListCtrl* pListCtrl, HGC hGC, WsListCtrlViewStyleSet& style,
                             WmRect cell, int line, int column, BOOL bFocused) {
  // The order matters: the line and column are checked before they index m_hText. A cell without a
  // text, marked by -1, returns FALSE as well.
  if (pListCtrl == nullptr || m_pItemFormatter == nullptr || !IsValidCell(line, column))
    return FALSE;
  const HTEXT hText = m_hText[line][column];
  if (hText == -1) return FALSE;
  const CWsListExItemFormatter* fmt = m_pItemFormatter;
  const BOOL bTouch = IsTouch();
  const BOOL bSubMenu = pListCtrl->HasStyle(LISTEX_STYLE_SUBMENU);
  const BOOL bHoldsFocus = ListHoldsFocus(pListCtrl);

  if (style.m_bOutLineFont) {
    WmTextSetFontMode(hText, WM_FONT_MODE_OUTLINE);
    WmTextSetFontOutlineColor(hText, style.m_fontOutLineColor);
  }

  // Colour.
  COLOR normal = fmt->GetColumnColor(line, column, FALSE);
  // On touch screens a theme style that differs from the one the list holds makes the formatter's
  // colour out of date, so the colour is taken from the theme. Colours flagged as user-set in the
  // formatter are kept.
  if (bTouch && !fmt->IsUserSet() && ThemeStyle() != pListCtrl->GetThemeStyle())
    normal = ThemeStyle() == LISTEX_THEME_STYLE_SYS_TEXT
                 ? CWsLibGetSysColor(LISTEX_THEME_SYS_TEXT_COLOR)
                 : WsGetColor(pListCtrl, WS_COLOR_LIST_NOFOCUS_TEXT);
  COLOR color = normal;
  // Disabled comes first, so a focused but disabled item never gets the focus text colour. An
  // enabled one gets it only if the view draws the focus rectangle or enables text colours, and a
  // submenu also has to hold the focus.
  if (!m_bEnable) {
    color =
        bTouch && bFocused ? style.m_disabledSelectedTextColor : style.m_disabledNormalTextColor;
  } else if (bFocused && (style.m_bDrawFocusRect || style.m_bEnableTextColor) &&
             !(bSubMenu && !bHoldsFocus)) {
    color = fmt->GetColumnColor(line, column, TRUE);
  }

  // Sliding.
  const BOOL bSlide = style.m_bTextSlideState && bFocused && m_bEnable &&
                      line == fmt->GetSlideLine() && column == fmt->GetSlideColumn() &&
                      (bHoldsFocus || pListCtrl->HasStyle(LISTEX_STYLE_NOFOCUS_WINDOW));

  // Font.
  HFNT hFont = -1;
  // Changing scale takes priority over the view's focus fonts and the formatter's column fonts. In
  // a submenu the larger focus font also needs the list to hold the focus, so the text shrinks
  // back when the focus moves elsewhere.
  if (pListCtrl->HasStyle(LISTEX_STYLE_CHANGE_SCALE)) {
    INT32 id = bFocused ? FONT_SCALE_FOCUS : FONT_SCALE_NORMAL;
    if (bSubMenu)
      id = bFocused && bHoldsFocus ? FONT_SCALE_SUBMENU_FOCUS : FONT_SCALE_SUBMENU_NORMAL;
    hFont = WsGetFont(pListCtrl, id);
  } else if (bFocused && style.m_bUseFocusItemFont) {
    hFont = style.m_focusItemcolumnFont[line][column];
  } else {
    hFont = fmt->GetColumnFont(line, column);
  }
  // Two fallbacks in sequence: -1 means that no font was set and becomes the list font, then a
  // font without a height becomes the default one. The height measured below is thus that of the
  // font actually drawn.
  if (hFont == -1) hFont = ListFont(pListCtrl);
  hFont = UsableFont(hFont);

  // Horizontal room.
  int x = cell.x;
  int w = cell.w;
  if (pListCtrl->HasStyle(LISTEX_STYLE_MENU | LISTEX_STYLE_SUBMENU)) {
    // The text moves right by the width of the bitmap shown in the same cell. The bitmap follows
    // the focus state, so normal and selected pictures of different widths shift the text when the
    // focus changes.
    const WmBitmap* pBmp = bFocused ? m_pbmSelected[line][column] : m_pbmNormal[line][column];
    if (pBmp != nullptr) {
      const int inset = WsGetShape(pListCtrl, WS_SHAPE_LIST_SUBMENU_TEXT_LEFT_MARGIN) + pBmp->rectW;
      x += inset;
      w -= inset;
    }
  }
  const int winW = pListCtrl->GetWindowRect().w;
  const int rightEdge =
      bTouch ? winW - WsGetShape(pListCtrl, SHAPE_SCROLL_WIDTH) - TOUCH_TEXT_RIGHT_GAP
             : winW - WsGetShape(pListCtrl, pListCtrl->HasStyle(LISTEX_STYLE_CENTER_FOCUS)
                                                ? SHAPE_SCROLL_WIDTH_CENTER_FOCUS
                                                : SHAPE_SCROLL_WIDTH);
  // Keeps the text clear of the scroll bar even if the cell reaches under it. With a window width
  // of 320, a scroll width of 10 and the touch gap of 3 the edge is 307, so a text at x = 100 gets
  // at most 207.
  if (x + w > rightEdge) w = rightEdge - x;
  // A cell starting beyond the edge would give a negative width; it is drawn with width 0 instead.
  if (w < 0) w = 0;

  // Vertical place.
  const int fontH = WmGetFontMaxHeight(hFont);
  const INT32 align = fmt->GetTextAlignStyle(line, column);
  const int topBorder = WsGetShape(pListCtrl, WS_SHAPE_LIST_TOP_BORDER_HEIGHT);
  int y = cell.y;
  if (align & LISTEX_ALIGN_TOP) {
    y = cell.y + topBorder;
  } else if (align & LISTEX_ALIGN_MIDDLE) {
    y = cell.y + (cell.h - fontH) / 2;
    // A font taller than the cell makes the centred offset negative: a cell height of 30 and a
    // font height of 40 give -5. For a focused item outside submenus the text is held at the top
    // border, so it does not run into the item above.
    if (bFocused && !bSubMenu && y < cell.y + topBorder) y = cell.y + topBorder;
  } else {
    // Bottom alignment is the default: a cell with neither the top nor the middle flag also lands
    // here.
    y = cell.y + cell.h - WsGetShape(pListCtrl, WS_SHAPE_LIST_BOTTOM_MARGIN) - fontH;
  }

  const WmRect rc = {x, y, w, fontH};
  // The settings are stored in the text object before it is displayed. The action is set on each
  // draw, since a text that slid while focused must go back to being cut short afterwards.
  WmTextSetAction(hText, bSlide ? WM_ACTION_SLIDE_LEFT : WM_ACTION_CUT_SHORT);
  WmTextSetRect(hText, &rc);
  WmTextSetFont(hText, hFont);
  WmTextSetFontFgColor(hText, color);
  return WmTextDisplay(hGC, &rc, hText);
}

// ---- Bitmaps ----------------------------------------------------------------------------------

COLOR CWsListExItem::GetBitmapBorderColor(CWsListCtrl* pListCtrl, WsListCtrlViewStyleSet&,
                                          BOOL bFocused, int& opacity) {
  // Set before any return, so the caller has a usable opacity even when the list or its style set
  // is absent.
  opacity = 100;
  if (pListCtrl == nullptr) return 0;
  COLOR color = WsGetColor(pListCtrl, bFocused ? COLOR_BITMAP_BORDER_FOCUS : COLOR_BITMAP_BORDER);
  CWsStyleSet* pSet = CWsStyleSet::GetLocal(pListCtrl->GetHandle());
  if (pSet == nullptr) return color;
  // A predefined style set supplies the icon colours, any other one its text colours. A missing
  // entry falls back to the configured border colour read above.
  const BOOL bPredefined = pSet->GetPredefined();
  const WsStyleID id = bPredefined ? (bFocused ? WS_STYLE_LIST_ICON_FOCUS : WS_STYLE_LIST_ICON)
                                   : (bFocused ? WS_STYLE_LIST_TEXT_FOCUS : WS_STYLE_LIST_TEXT);
  CWsStyleSetItem* p = pSet->GetItem(id);
  if (p == nullptr) {
    const char* name = bPredefined ? (bFocused ? "WS_STYLE_LIST_ICON_FOCUS" : "WS_STYLE_LIST_ICON")
                                   : (bFocused ? "WS_STYLE_LIST_TEXT_FOCUS" : "WS_STYLE_LIST_TEXT");
    SysDebugPrintf(WS_CODE_INFO,
                   "CWsListExItem::GetBitmapBorderColor - styleSetItem(%s) is NULL.\n", name);
    return color;
  }
  // A disabled item derives its border from the same style item with a brightness change instead
  // of using a separate disabled entry.
  const COLOR32 c = m_bEnable ? p->GetColorWithBrightness()
                              : p->GetDerivativeColor(WS_COLOR_DERIVATION_BRIGHTNESS_REVERSE, 30);
  if (!IsTouch()) opacity = p->GetOpacity();
  return To555(c);
}

namespace {
// The bitmap of a cell and its offset inside the cell.
struct CellBitmap {
  const WmBitmap* pBmp;
  int x;
  int y;
};

// Goes through the list kinds in order: the tree icon cell, menus, centred bitmaps, then free
// placement. The first match decides both bitmap and offset. A null pBmp means there is nothing to
// draw, and DrawBitmap treats that as success.
CellBitmap ChooseCellBitmap(CWsListExItem* pItem, CWsListCtrl* pListCtrl,
                            const WsListCtrlViewStyleSet& style, BOOL bFocused, const WmRect& cell,
                            int line, int column, BOOL bZoomed) {
  const CWsListExItemFormatter* fmt = pItem->GetItemFormatter();
  const BOOL bTouch = IsTouch();
  WmBitmap* pNormal = pItem->GetBitmapItem(FALSE, line, column);
  WmBitmap* pSelected = pItem->GetBitmapItem(TRUE, line, column);
  CellBitmap r = {nullptr, 0, 0};
  if (pListCtrl->HasStyle(LISTEX_STYLE_TREE_ITEM) && line == style.m_treeBmpLine &&
      column == style.m_treeBmpColumn) {
    const int d = pItem->GetDepth();
    // Depths count from 1 while the table counts from 0. A depth outside the table has no user
    // icons, so only the view's standard ones can apply.
    WmBitmap* const* user =
        d >= 1 && d <= LISTEX_VIEW_TREE_DEPTHS ? style.m_pbmUserTree[d - 1] : nullptr;
    if (pItem->HasChild()) {
      const int k = pItem->IsExpand() ? LISTEX_TREE_ICON_EXPANDED : LISTEX_TREE_ICON_COLLAPSED;
      r.pBmp = user != nullptr && user[k] != nullptr ? user[k] : style.m_pbmTree[k];
    } else {
      // A leaf has no standard icon to fall back on: without a user icon the cell stays empty,
      // while a parent falls back to m_pbmTree.
      r.pBmp = user != nullptr ? user[LISTEX_TREE_ICON_LEAF] : nullptr;
    }
    if (r.pBmp != nullptr) {
      r.x = CenteredOffset(cell.w, r.pBmp->rectW);
      r.y = CenteredOffset(cell.h, r.pBmp->rectH);
    }
    return r;
  }
  if (pListCtrl->HasStyle(LISTEX_STYLE_MENU | LISTEX_STYLE_SUBMENU)) {
    r.pBmp = bFocused ? pSelected : pNormal;
    if (r.pBmp == nullptr) return r;
    // Centres the shown bitmap on the width of the selected one, so that the icon does not jump
    // when the focus arrives. With 48 selected and 32 normal the normal icon starts at 8 and the
    // selected one at 0.
    if (bTouch && pSelected != nullptr) r.x = (pSelected->rectW - r.pBmp->rectW) / 2;
    if (pListCtrl->HasStyle(LISTEX_STYLE_MENU) && pListCtrl->HasStyle(LISTEX_STYLE_CHANGE_SCALE) &&
        bFocused)
      r.y = MenuScaleBitmapY(pListCtrl, fmt, fmt->GetLineHeight(0), r.pBmp->rectH, bFocused);
    else
      r.y = CenteredOffset(cell.h, r.pBmp->rectH);
    return r;
  }
  // Falls back to the normal bitmap when a focused cell has no selected one. The flag also picks
  // the matching position from the formatter below.
  const BOOL bUseSelected = bFocused && pSelected != nullptr;
  r.pBmp = bUseSelected ? pSelected : pNormal;
  if (r.pBmp == nullptr) return r;
  if (pListCtrl->HasStyle(LISTEX_STYLE_CENTER_BITMAP)) {
    r.x = CenteredOffset(cell.w, r.pBmp->rectW);
    r.y = CenteredOffset(cell.h, r.pBmp->rectH);
    if (style.m_bItemCenterBitmap && line == style.m_itemCenterBitmapLine &&
        column == style.m_itemCenterBitmapColumn) {
      // Centred on the whole item: the cell's place inside the item first.
      const int itemH = bZoomed ? pItem->GetZoomedItemHeight() : pItem->GetItemHeight();
      int above = 0;
      // Starts at the same first line as DrawItem, because only the lines actually shown above
      // this cell count.
      for (int l = bZoomed ? 0 : fmt->GetDisplayLine(); l < line; l++)
        above += fmt->GetLineHeight(l);
      // May well be negative, since the offset is relative to the cell. An item height of 80, a
      // bitmap height of 40 and 30 above give 20 - 30 = -10, so the bitmap begins ten rows above
      // its cell.
      r.y = (itemH - r.pBmp->rectH) / 2 - above;
    }
    return r;
  }
  const WmPoint pt = fmt->GetBitmapPos(line, column, bUseSelected);
  r.x = pt.x;
  r.y = pt.y;
  // A position of 0 means "not set" and lets the view's alignment decide, separately for x and y.
  // A formatter position of exactly 0 therefore cannot override a centre or right alignment.
  if (r.x == 0) {
    if (style.m_bitmapHorizontalAlign == LISTEX_ALIGN_CENTER)
      r.x = CenteredOffset(cell.w, r.pBmp->rectW);
    else if (style.m_bitmapHorizontalAlign == LISTEX_ALIGN_RIGHT && cell.w > r.pBmp->rectW)
      r.x = cell.w - r.pBmp->rectW;
  }
  if (r.y == 0) {
    if (style.m_bitmapVerticalAlign == LISTEX_ALIGN_MIDDLE)
      r.y = CenteredOffset(cell.h, r.pBmp->rectH);
    else if (style.m_bitmapVerticalAlign == LISTEX_ALIGN_BOTTOM && cell.h > r.pBmp->rectH)
      r.y = cell.h - r.pBmp->rectH;
  }
  return r;
}
}  // namespace

BOOL CWsListExItem::DrawBitmap(CWsListCtrl* pListCtrl, HGC hGC, WsListCtrlViewStyleSet& style,
                               BOOL bFocused, WmRect cell, int line, int column) {
  if (pListCtrl == nullptr || m_pItemFormatter == nullptr || !IsValidCell(line, column))
    return FALSE;
  CWsListExBaseView* pView = ExViewOf(pListCtrl);
  // Has to be the same condition as in DrawItem; otherwise a bitmap centred on the whole item
  // would be placed by the wrong item height and first line.
  const BOOL bZoomed = !IsTouch() && pListCtrl->HasStyle(LISTEX_STYLE_ZOOMED_ITEM) && bFocused &&
                       pView != nullptr && pView->IsZoomApplied();
  const CellBitmap b =
      ChooseCellBitmap(this, pListCtrl, style, bFocused, cell, line, column, bZoomed);
  if (b.pBmp == nullptr) return TRUE;
  int opacity = 100;
  if (!IsTouch()) {
    // The selected tint needs the view to draw the focus rectangle. Without it a focused icon
    // keeps its normal tint, even though the selected bitmap may be shown.
    const BOOL bSel = bFocused && style.m_bDrawFocusRect;
    COLOR32 c = 0;
    if (m_bEnable) {
      c = bSel ? style.m_iconSelectedReplacementColor[line][column]
               : style.m_iconNormalReplacementColor[line][column];
      opacity = bSel ? style.m_iconSelectedlOpacity[line][column]
                     : style.m_iconNormalOpacity[line][column];
    } else {
      c = bSel ? style.m_iconDisabledSelectedReplacementColor[line][column]
               : style.m_iconDisabledNormalReplacementColor[line][column];
      opacity = bSel ? style.m_iconDisabledSelectedOpacity[line][column]
                     : style.m_iconDisabledNormalOpacity[line][column];
    }
    WmSetReplacementColor(hGC, c & 0xFFFFFF);
  }
  const int x = cell.x + b.x;
  const int y = cell.y + b.y;
  // The opacity applies to this bitmap only and goes straight back to 100, because the cell's text
  // is drawn next in the same context.
  WmSetFgOpacityLevel(hGC, opacity);
  WmDrawBitmap(hGC, x, y, b.pBmp);
  WmSetFgOpacityLevel(hGC, 100);
  if (line == 0 && column == 0 && style.m_bBitmapBorder) {
    int borderOpacity = 100;
    const COLOR fg = WmGetFgColor(hGC);
    WmSetFgColor(hGC, GetBitmapBorderColor(pListCtrl, style, bFocused, borderOpacity));
    WmSetFgOpacityLevel(hGC, borderOpacity);
    // The frame lies one pixel outside the bitmap on each side: a 32 by 32 picture at (10, 10)
    // gets a 34 by 34 rectangle at (9, 9).
    WmDrawRect(hGC, x - 1, y - 1, b.pBmp->rectW + 2, b.pBmp->rectH + 2);
    WmSetFgOpacityLevel(hGC, 100);
    WmSetFgColor(hGC, fg);
  }
  return TRUE;
}

// ---- Style boxes ------------------------------------------------------------------------------

namespace {
// Which bitmap a box shows: the NV string of its file and the index, or -1
// when the box draws nothing (the bitmap still gives the width).
struct BoxChoice {
  int nvFile;
  int index;
  // FALSE skips the painting only. The index must still name a loadable bitmap, since its size
  // gives the box rectangle and the width to reserve.
  BOOL bDraw;
  int opacity;  // -1: the style-box opacity of the state
};

BoxChoice ChooseCheckBox(CWsListExItem* pItem, BOOL bFocused) {
  const WsListExCheckStyle c = pItem->GetCheckState();
  const BOOL bEnabled = pItem->IsEnabled();
  BoxChoice b = {NV_SI_WINSET_CHECK_BITMAP_FILE, CHECK_OFF, TRUE, -1};
  // Disabled items take this branch on touch screens too, so the focus and theme variants below
  // concern enabled items only. A partly checked box uses the same bitmap whether enabled or
  // disabled.
  if (!IsTouch() || !bEnabled) {
    b.index = c == LISTEX_CHECK_ON        ? (bEnabled ? CHECK_ON : CHECK_DISABLED_ON)
              : c == LISTEX_CHECK_PART_ON ? CHECK_PART_ON
                                          : (bEnabled ? CHECK_OFF : CHECK_DISABLED_OFF);
  } else if (!bFocused || pWindowManager->IsFocusUIState()) {
    b.index = c == LISTEX_CHECK_ON        ? CHECK_ON
              : c == LISTEX_CHECK_PART_ON ? CHECK_PART_ON
                                          : CHECK_OFF;
  } else if (ThemeStyle() == THEME_STYLE_4) {
    b.index = c == LISTEX_CHECK_ON        ? CHECK_THEME4_ON
              : c == LISTEX_CHECK_PART_ON ? CHECK_THEME4_PART_ON
                                          : CHECK_THEME4_OFF;
  } else {
    b.index = c == LISTEX_CHECK_ON        ? CHECK_TOUCH_ON
              : c == LISTEX_CHECK_PART_ON ? CHECK_PART_ON
                                          : CHECK_TOUCH_OFF;
  }
  // Without a touch screen the partly checked state is shown by opacity, which takes precedence
  // over the view's style-box opacity.
  if (!IsTouch() && c == LISTEX_CHECK_PART_ON) b.opacity = PART_ON_OPACITY;
  return b;
}

BoxChoice ChooseRadioBox(CWsListExItem* pItem) {
  const BOOL bOn = pItem->GetCheckState() == LISTEX_CHECK_ON;
  const BOOL bEnabled = pItem->IsEnabled();
  BoxChoice b = {NV_SI_WINSET_RADIO_BITMAP_FILE, RADIO_OFF, TRUE, -1};
  // On touch screens an unselected radio item shows no box at all, but the bitmap is still named
  // so that the item's layout is the same in both states.
  if (IsTouch()) {
    b.index = bEnabled ? RADIO_TOUCH_ON : RADIO_TOUCH_DISABLED_ON;
    b.bDraw = bOn;
  } else if (bEnabled) {
    b.index = bOn ? RADIO_ON : RADIO_OFF;
  } else {
    b.index = bOn ? RADIO_DISABLED_ON : RADIO_DISABLED_OFF;
  }
  return b;
}

// The digit bitmap for digit d (slot k shows k + 1, slot 9 shows 0).
const WmBitmap* DigitBitmap(const WsListCtrlViewStyleSet& style, BOOL bFocused, int d) {
  // Digit 7 is found in slot 6 and digit 0 in slot 9.
  const int k = d == 0 ? 9 : d - 1;
  return bFocused ? style.m_pbmFocusNumber[k] : style.m_pbmUnFocusNumber[k];
}

// The number box's tint: the style set's icon or text item.
COLOR32 NumberBoxTint(CWsListCtrl* pListCtrl, const WsListCtrlViewStyleSet& style, BOOL bFocused,
                      WsListExItemState state, BOOL* pFound, int* pOpacity) {
  *pFound = FALSE;
  *pOpacity = style.m_styleBoxOpacity[state];
  // Without a style set, or without the wanted item in it, the view's style-box colour and opacity
  // for the state apply and the found flag stays FALSE. DrawStyleBox uses the flag to decide
  // whether the number's text takes the tint or the column colour.
  CWsStyleSet* pSet = CWsStyleSet::GetLocal(pListCtrl->GetHandle());
  if (pSet == nullptr) return style.m_styleBoxColor[state];
  const BOOL bSel = style.m_bDrawFocusRect && bFocused;
  const WsStyleID id = pSet->GetPredefined()
                           ? (bSel ? WS_STYLE_LIST_ICON_FOCUS : WS_STYLE_LIST_ICON)
                           : (bSel ? WS_STYLE_LIST_TEXT_FOCUS : WS_STYLE_LIST_TEXT);
  CWsStyleSetItem* p = pSet->GetItem(id);
  if (p == nullptr) {
    SysDebugPrintf(WS_CODE_INFO, "CWsListExItem::DrawNumberBox - styleSetItem is NULL.\n");
    return style.m_styleBoxColor[state];
  }
  *pFound = TRUE;
  *pOpacity = p->GetOpacity();
  return p->GetColorWithBrightness() & 0xFFFFFF;
}
}  // namespace

// Returns the horizontal room the caller has to keep free: the box with its margins, or just the
// left indent when the list has no box style. DrawItem calls it before the cells for a left box,
// and from the last column of the first line for a right one.
int CWsListExItem::DrawStyleBox(CWsListCtrl* pListCtrl, HGC hGC, WsListCtrlViewStyleSet& style,
                                BOOL bFocused, WmRect rect, int nNumber) {
  if (pListCtrl == nullptr || m_pItemFormatter == nullptr) return 0;
  const CWsListExItemFormatter* fmt = m_pItemFormatter;
  const BOOL bTouch = IsTouch();
  const BOOL bCheck = pListCtrl->HasStyle(LISTEX_STYLE_CHECK);
  const BOOL bRadio = !bCheck && pListCtrl->HasStyle(LISTEX_STYLE_RADIO);
  const BOOL bNumber =
      !bCheck && !bRadio && pListCtrl->HasStyle(LISTEX_STYLE_NUMBER | LISTEX_STYLE_NUMBEREX);
  if (!bCheck && !bRadio && !bNumber) {
    if (pListCtrl->HasStyle(LISTEX_STYLE_SUBMENU))
      return WsGetShape(pListCtrl, WS_SHAPE_LIST_SUBMENU_TEXT_LEFT_MARGIN);
    return fmt->IsLeftMargin() ? WsGetShape(pListCtrl, WS_SHAPE_LIST_LEFT_MARGIN) : 0;
  }
  BoxChoice choice = bCheck   ? ChooseCheckBox(this, bFocused)
                     : bRadio ? ChooseRadioBox(this)
                              : BoxChoice{NV_SI_WINSET_LIST_BITMAP_FILE,
                                          bFocused ? NUMBER_BG_FOCUS : NUMBER_BG, TRUE, -1};
  WmBitmap* pBox = LoadBoxBitmap(choice.nvFile, choice.index);
  // With no bitmap there is no size to lay out by, so no room is reserved and m_recStyleBox keeps
  // its former value.
  if (pBox == nullptr) {
    SysDebugPrintf(WS_CODE_ERR, "CWsListExItem::DrawStyleBox - box bitmap %d is missing\n",
                   choice.index);
    return 0;
  }
  const BOOL bTextNumber = bNumber && pListCtrl->HasStyle(LISTEX_STYLE_TEXT_NUMBER);
  const int margin = WsGetShape(pListCtrl, WS_SHAPE_LIST_STYLEBOX_LEFT_MARGIN);
  // The margin counts on both sides: a 32 wide box with a margin of 8 reserves 48, or 51 with a
  // text number.
  const int width = pBox->rectW + 2 * margin + (bTextNumber ? TEXT_NUMBER_EXTRA_WIDTH : 0);
  const BOOL bRight = bTouch && (style.m_styleBoxAlign & LISTEX_ALIGN_LEFT) == 0;
  const int line0H = fmt->GetLineHeight(fmt->GetDisplayLine());
  const int x = bRight ? rect.x + rect.w - margin - pBox->rectW : rect.x + margin;
  int y = rect.y + CenteredOffset(line0H, pBox->rectH);
  if (bNumber && bFocused && pListCtrl->HasStyle(LISTEX_STYLE_MENU) &&
      pListCtrl->HasStyle(LISTEX_STYLE_CHANGE_SCALE))
    y = rect.y + MenuScaleBitmapY(pListCtrl, fmt, line0H, pBox->rectH, bFocused);
  // Stored even when nothing is painted below, so the rectangle is also known for a hidden box or
  // an unselected touch radio item.
  m_recStyleBox = WmRect{x, y, pBox->rectW, pBox->rectH};

  if (fmt->IsStyleBoxDisplay() && choice.bDraw) {
    const WsListExItemState state = TableState(m_bEnable, bFocused);
    COLOR32 tint = style.m_styleBoxColor[state];
    int opacity = choice.opacity >= 0 ? choice.opacity : style.m_styleBoxOpacity[state];
    BOOL bSetColor = FALSE;
    if (bNumber) {
      int op = 100;
      tint = NumberBoxTint(pListCtrl, style, bFocused, state, &bSetColor, &op);
      opacity = op;
    }
    // On touch screens check and radio bitmaps are drawn at full opacity without a tint being set
    // here. Number boxes are tinted on every screen.
    if (!bTouch || bNumber) WmSetReplacementColor(hGC, tint & 0xFFFFFF);
    WmSetFgOpacityLevel(hGC, bTouch && !bNumber ? 100 : opacity);
    WmDrawBitmap(hGC, x, y, pBox);
    WmSetFgOpacityLevel(hGC, 100);
    const int number = nNumber + 1;
    if (bTextNumber) {
      MCHAR text[16];
      NumberText(number, text, 16);
      HFNT hFont = ListFont(pListCtrl);
      if (!bTouch)
        hFont = WsGetFont(pListCtrl, FONT_TEXT_NUMBER);
      else if (bFocused && style.m_bUseFocusItemFont && style.m_focusItemcolumnFont[0][0] != -1)
        hFont = style.m_focusItemcolumnFont[0][0];
      hFont = UsableFont(hFont);
      const COLOR color = bSetColor ? To555(tint) : fmt->GetColumnColor(0, 0, bFocused);
      INT32 tw = 0, th = 0;
      WmGetTextExtent(hFont, text, &tw, &th);
      // Font and colour are kept and put back because the item's cells are drawn with the same
      // context afterwards.
      const HFNT oldFont = WmGetFont(hGC);
      const COLOR fg = WmGetFgColor(hGC);
      WmSetFont(hGC, hFont);
      WmSetFgColor(hGC, color);
      WmDrawText(hGC, x + (pBox->rectW - tw) / 2, y + (pBox->rectH - th) / 2, text);
      WmSetFgColor(hGC, fg);
      WmSetFont(hGC, oldFont);
    } else if (bNumber) {
      // Digit bitmaps: tens then units from 10 up, centred in the box.
      const int digits[2] = {(number / 10) % 10, number % 10};
      // Skips the leading zero: 7 draws one digit, 12 draws two.
      const int first = number >= 10 ? 0 : 1;
      int total = 0;
      // The widths are added up before anything is drawn, since centring needs the total and a
      // missing digit bitmap must suppress the whole number, not leave half of it. With a box
      // width of 40 and digit widths of 8 and 10, the digits start at x + 11 and x + 19.
      BOOL bAll = TRUE;
      for (int k = first; k < 2; k++) {
        const WmBitmap* d = DigitBitmap(style, bFocused, digits[k]);
        if (d == nullptr)
          bAll = FALSE;
        else
          total += d->rectW;
      }
      if (bAll) {
        int dx = x + (pBox->rectW - total) / 2;
        for (int k = first; k < 2; k++) {
          const WmBitmap* d = DigitBitmap(style, bFocused, digits[k]);
          WmDrawBitmap(hGC, dx, y + (pBox->rectH - d->rectH) / 2, d);
          dx += d->rectW;
        }
      }
    }
  }
  // The box was loaded for this one call. Any return added between the load and this line would
  // have to free it too.
  RsrcFreeBitmap(pBox);
  return width;
}

// ---- Text swap --------------------------------------------------------------------------------

BOOL CWsListExItem::SwapColumnText(WsListCtrlViewStyleSet& style) {
  // Exchanges the two text handles in place, so a second call with the same style undoes the
  // first. DrawItem relies on this to put the texts back after drawing.
  const int sl = style.m_swapSrcLine, sc = style.m_swapSrcColumn;
  const int dl = style.m_swapDestLine, dc = style.m_swapDestColumn;
  if (!IsValidCell(sl, sc) || !IsValidCell(dl, dc)) return FALSE;
  // Both cells must hold a text; a swap with an empty one is refused and nothing changes.
  if (m_hText[sl][sc] == -1 || m_hText[dl][dc] == -1) return FALSE;
  const HTEXT t = m_hText[sl][sc];
  m_hText[sl][sc] = m_hText[dl][dc];
  m_hText[dl][dc] = t;
  return TRUE;
}

// ---- The item ---------------------------------------------------------------------------------

BOOL CWsListExItem::DrawItem(CWsListCtrl* pListCtrl, HGC hGC, WmRect& itemRect,
                             WsListItemState state, int nNumber) {
  if (pListCtrl == nullptr) {
    SysDebugPrintf(WS_CODE_INFO, "CWsListExItem::DrawItem - pListCtrl is NULL\n");
    return FALSE;
  }
  if (m_pItemFormatter == nullptr) {
    SysDebugPrintf(WS_CODE_INFO, "CWsListExItem::DrawItem - m_pItemFormatter is NULL\n");
    return FALSE;
  }
  CWsListExBaseView* pView = ExViewOf(pListCtrl);
  if (pView == nullptr) {
    SysDebugPrintf(WS_CODE_INFO, "CWsListExItem::DrawItem - pView is NULL\n");
    return FALSE;
  }
  if (pListCtrl->GetWindowType() != WINDOW_LISTEX) {
    REQUIRE_TEXT(FALSE, "pListCtrl->GetWindowType() == WINDOW_LISTEX");
    return FALSE;
  }
  // A reference into the view, not a copy, so anything changed through it during drawing outlasts
  // the call.
  WsListCtrlViewStyleSet& style = pView->GetStyleSetInfo();
  CWsListExItemFormatter* fmt = m_pItemFormatter;
  const BOOL bTouch = IsTouch();

  // 1. A focused sub-window takes the focus look from the item.
  CWsListEx* pListEx = dynamic_cast<CWsListEx*>(pListCtrl);
  // Done before bFocused is worked out, so that zoom, swap, scaling, fonts and colours all see the
  // item as normal while one of the list's sub-windows has the focus.
  if (state != LIST_ITEM_STATE_NORMAL && pListEx != nullptr && pListEx->GetFocusedSubWindow() != -1)
    state = LIST_ITEM_STATE_NORMAL;
  const BOOL bFocused = state != LIST_ITEM_STATE_NORMAL;

  // 2. Never wider than the client area.
  const WmRect client = pListCtrl->GetClientRect();
  // itemRect belongs to the caller, who gets back the clipped width and, further down, the height
  // actually drawn.
  if (itemRect.w > client.w) itemRect.w = client.w;

  // 3. Zoom, swap and scale.
  const BOOL bZoomed = !bTouch && pListCtrl->HasStyle(LISTEX_STYLE_ZOOMED_ITEM) && bFocused &&
                       pView->IsZoomApplied();
  // Swaps only for the zoomed item, and remembers whether the swap took place: undoing one that
  // was refused would exchange nothing, but undoing must happen exactly once for one that
  // succeeded.
  const BOOL bSwapped = bZoomed && fmt->IsSwapColumnText() && SwapColumnText(style);
  const BOOL bScaled = pListCtrl->HasStyle(LISTEX_STYLE_CHANGE_SCALE) && bFocused;
  int savedHeights[MAX_LISTEX_LINE];
  // The heights are copied before scaling because the new ones are written into the formatter
  // itself, where DrawText's cells, MenuScaleBitmapY and DrawStyleBox read them. With a scale of
  // 6, heights of 40 and 30 become 46 and 36 until the restore at the end.
  for (int l = 0; l < MAX_LISTEX_LINE; l++) savedHeights[l] = fmt->GetLineHeight(l);
  if (bScaled) {
    const int scale = WsGetShape(pListCtrl, WS_SHAPE_LIST_SCALE_HEIGHT);
    for (int l = 0; l < MAX_LISTEX_LINE; l++) fmt->SetLineHeight(l, savedHeights[l] + scale);
  }
  // A zoomed item shows its lines from 0, any other one from its display line. The numbers stay
  // absolute indexes into the cell tables, which is why the loop is also bounded by
  // MAX_LISTEX_LINE.
  const int firstLine = bZoomed ? 0 : fmt->GetDisplayLine();
  const int lineCount = bZoomed ? fmt->GetZoomLineCount() : fmt->GetLineCount();
  itemRect.h = bZoomed ? GetZoomedItemHeight() : GetItemHeight();

  // 4. Background, widened to the client area's left edge.
  WmRect bg = itemRect;
  // Moves the left edge only; the right edge stays put. An item at x = 20 with width 180 in a
  // client area starting at 0 is painted from 0 with width 200. The cells still use the unwidened
  // rectangle.
  if (bg.x > client.x) {
    bg.w += bg.x - client.x;
    bg.x = client.x;
  }
  DrawItemBackground(pListCtrl, hGC, style, state, bg);

  // 5. Style box at the left, or the left indent.
  const BOOL bRightBox = bTouch && (style.m_styleBoxAlign & LISTEX_ALIGN_LEFT) == 0;
  const BOOL bHasBox = pListCtrl->HasStyle(LISTEX_STYLE_CHECK | LISTEX_STYLE_RADIO |
                                           LISTEX_STYLE_NUMBER | LISTEX_STYLE_NUMBEREX);
  int indent = 0;
  // A right-hand box is not drawn yet, because its width has to come off the last column. Only the
  // left indent is needed at this point.
  if (!bRightBox) {
    indent = DrawStyleBox(pListCtrl, hGC, style, bFocused, itemRect, nNumber);
  } else if (pListCtrl->HasStyle(LISTEX_STYLE_SUBMENU)) {
    indent = WsGetShape(pListCtrl, WS_SHAPE_LIST_SUBMENU_TEXT_LEFT_MARGIN);
  } else if (fmt->IsLeftMargin()) {
    indent = WsGetShape(pListCtrl, WS_SHAPE_LIST_LEFT_MARGIN);
  }

  // 6. Cells.
  CWsScrollControl* pScroll = pListCtrl->GetScrollControl();
  const BOOL bScrollShown = pScroll != nullptr &&
                            pWindowManager->IsWindowValid(pListCtrl->GetScrollHandle()) &&
                            pScroll->GetWindowVisibility() == WINDOW_STATE_SHOW;
  const int scrollW = WsGetShape(pListCtrl, pListCtrl->HasStyle(LISTEX_STYLE_CENTER_FOCUS)
                                                ? SHAPE_SCROLL_WIDTH_CENTER_FOCUS
                                                : SHAPE_SCROLL_WIDTH);
  const int itemRight = itemRect.x + itemRect.w;
  int y = itemRect.y;
  for (int line = firstLine; line < firstLine + lineCount && line < MAX_LISTEX_LINE; line++) {
    const int lineH = fmt->GetLineHeight(line);
    int x = itemRect.x + indent;
    for (int col = 0; col < MAX_LISTEX_COLUMN; col++) {
      auto widthOf = [&](int c) {
        return bFocused && style.m_bUseFocusItemColumnW ? style.m_focusItemColumnW[line][c]
                                                        : fmt->GetColumnWidth(line, c);
      };
      const int colW = widthOf(col);
      // The indent is taken out of column 0, so the later columns stay where their widths put
      // them. With an indent of 48 and a first width of 200, cell 0 runs from 48 for 152 and
      // column 1 starts at 200.
      int w = col == 0 ? colW - indent : colW;
      // A next column of width below 1 ends the line. The index test comes first and keeps widthOf
      // from reading past the last column.
      const BOOL bLast = col == MAX_LISTEX_COLUMN - 1 || widthOf(col + 1) < 1;
      if (bLast) {
        if (x + w > itemRight) w = itemRight - x;
        // This call also paints the box, so it must run once per item; hence the first-line test.
        // Later lines keep the full width and may extend below the box.
        if (bRightBox && line == firstLine && bHasBox)
          w -= DrawStyleBox(pListCtrl, hGC, style, bFocused, itemRect, nNumber);
        if (!bTouch && bScrollShown && !pListCtrl->HasStyle(LISTEX_STYLE_DISPLAY_TEXT_ALL))
          w -= scrollW;
      }
      if (w > client.w) w = client.w;
      // The reductions for the box and the scroll bar can exceed a narrow column, so the width is
      // held at 0 or more.
      const WmRect cell = {x, y, w < 0 ? 0 : w, lineH};
      // The tree cell may have no bitmap of its own in the item; its icon comes from the view, so
      // DrawBitmap has to be called for it regardless.
      const BOOL bTreeCell = pListCtrl->HasStyle(LISTEX_STYLE_TREE_ITEM) &&
                             line == style.m_treeBmpLine && col == style.m_treeBmpColumn;
      if (m_pbmNormal[line][col] != nullptr || (bFocused && m_pbmSelected[line][col] != nullptr) ||
          bTreeCell)
        DrawBitmap(pListCtrl, hGC, style, bFocused, cell, line, col);
      if (m_hText[line][col] != -1) DrawText(pListCtrl, hGC, style, cell, line, col, bFocused);
      const HWIN hSub = m_hItemWin[line][col];
      // The stored handle may belong to a window that has since been destroyed, so it is checked
      // before use.
      if (hSub != -1 && pWindowManager->IsWindowValid(hSub)) {
        VEZU::CWmWindow* pSub = pWindowManager->GetWindow(hSub);
        const WmPoint off = fmt->GetSubWindowPos(line, col);
        WmRect rc = pSub != nullptr ? pSub->GetWindowRect() : WmRect{0, 0, 0, 0};
        rc.x = cell.x + off.x + 1;
        rc.y = cell.y + off.y + 1;
        // The sub-window keeps its size and only moves, one pixel in from the cell's corner plus
        // the formatter's offset. It is placed and shown before it is drawn, and drawn after the
        // cell's bitmap and text so that it lies on top of them.
        pWindowManager->SetWindowRect(hSub, &rc);
        pWindowManager->SetShowState(hSub, WINDOW_STATE_SHOW);
        pView->AddSubWin(hSub);
        pWindowManager->_DrawWindow(hSub, TRUE, __FILE__, __LINE__);
      }
      x += col == 0 ? colW - indent : colW;
      if (bLast) break;
    }
    y += lineH;
  }

  // Undo the drawing-time changes.
  if (bScaled)
    for (int l = 0; l < MAX_LISTEX_LINE; l++) fmt->SetLineHeight(l, savedHeights[l]);
  // Together with the height restore above, this must be reached on every path that got past step
  // 3, so no return may be added in between.
  if (bSwapped) SwapColumnText(style);
  // Records the state as drawn, which is normal when a focused sub-window took the look over, not
  // the state the caller asked for.
  m_focus_state = state;
  m_nNumber = nNumber;
  m_bIsChanged = FALSE;
  return TRUE;
}
