// CWsIconList: the icon list (WINDOW_ICONLIST), a grid of equal cells
// filled row by row from left to right. A cell shows the item's bitmap for
// its state, or its text, or both, and optionally a left option at the
// cell's origin (an icon, a check box, a radio button or the item's
// number). Applications use it for icon menus, tool boxes and check or
// radio grids.
//
// Sources: CWsIconList.cpp (creation, the item ring, properties, page
// layout and drawing) and CWsIconListInput.cpp (keys, focus, the window
// manager's notices, touch presses, dragging with the bounce at the ends,
// flick scrolling and the notifications). The wheel form of the list is
// the subclass CWsIconListWheel (CWsIconListWheel.h).
//
// Relies on the window core (listeners, focus, focus-UI mode, drawing,
// notifications), the graphics core's GCs and text objects, the resource
// manager's bitmaps, strings and forms, the NV store, the scroll bar, the
// flick model, the widget timers, the shared overscroll ("tension")
// effect and the application sound service.
#pragma once

#include "CWsFlickAnimation.h"
#include "CWsScrollControl.h"
#include "CWsTimerAdaptor.h"
#include "WsDefine.h"
#include "WsListeners.h"
#include "WsWidget.h"
#include "graphics/WmTextObj.h"

// ---- Styles (window style word) ----------------------------------------------------------
constexpr INT32 ICONLIST_STYLE_NORMAL = 0x1;
constexpr INT32 ICONLIST_STYLE_WHEELLIST = 0x2;
// Read in two places of the input code: a cancelled touch clears the current item, and a released
// touch plays the item's own sound instead of the default one.
constexpr INT32 ICONLIST_STYLE_TOOLBOX = 0x4;
constexpr INT32 ICONLIST_STYLE_ICON = 0x10;
// Either this bit or the left option ICONLIST_LEFTOPTION_CHECK turns the list into a check list
// for the input code. See HasCheck.
constexpr INT32 ICONLIST_STYLE_CHECK = 0x20;
// Works like the check bit, paired with ICONLIST_LEFTOPTION_RADIO. When a list has both kinds, a
// touch release toggles the check and leaves the radio state alone.
constexpr INT32 ICONLIST_STYLE_RADIO = 0x40;
constexpr INT32 ICONLIST_STYLE_NUMBER = 0x80;
constexpr INT32 ICONLIST_STYLE_ITEM_TEXT = 0x100;
// EFFECT_ILV, ZOOMED_ITEM and ITEMTEXT_ON_FOCUS are one and the same bit, 0x200. Setting one sets
// the other two, and a test cannot tell them apart.
constexpr INT32 ICONLIST_STYLE_EFFECT_ILV = 0x200;
constexpr INT32 ICONLIST_STYLE_ZOOMED_ITEM = 0x200;
constexpr INT32 ICONLIST_STYLE_ITEMTEXT_ON_FOCUS = 0x200;
constexpr INT32 ICONLIST_STYLE_CHANGE_SCALE = 0x400;
constexpr INT32 ICONLIST_STYLE_SUBICONLIST = 0x1000;
constexpr INT32 ICONLIST_STYLE_PICTBRIDGE = 0x2000;
// Detail styles: the only one SetDetailStyle accepts is CHANGE_SCALE.
constexpr INT32 ICONLIST_DETAIL_NO_BORDER = 0;  // declared only
// The detail style is a bit of the window style word itself, which is why GetDetailStyle returns
// that word.
constexpr INT32 ICONLIST_DETAIL_CHANGE_SCALE = ICONLIST_STYLE_CHANGE_SCALE;

// ---- Notifications (to the list's own window) ------------------------------------------------
constexpr UINT16 ICONLIST_NOTIFY = WsNotifyCode(ICONLIST_NOTIFY_BASE, 1);
// The item index travels in param1 as 16 bits, so a current item of -1 reaches the receiver as
// 65535.
constexpr UINT16 ICONLIST_NOTIFY_ITEM_FOCUS_CHANGED = WsNotifyCode(ICONLIST_NOTIFY_BASE, 2);
// Sent for the Enter and OK keys and for a touch released on an item, but not for the Space key.
constexpr UINT16 ICONLIST_NOTIFY_ITEM_SELECTED = WsNotifyCode(ICONLIST_NOTIFY_BASE, 3);
constexpr UINT16 ICONLIST_NOTIFY_LEFTEASY_SELECTED = WsNotifyCode(ICONLIST_NOTIFY_BASE, 4);
constexpr UINT16 ICONLIST_NOTIFY_RIGHTEASY_SELECTED = WsNotifyCode(ICONLIST_NOTIFY_BASE, 5);
constexpr UINT16 ICONLIST_NOTIFY_CLEAR_SELECTED = WsNotifyCode(ICONLIST_NOTIFY_BASE, 6);
constexpr UINT16 ICONLIST_NOTIFY_END_SELECTED = WsNotifyCode(ICONLIST_NOTIFY_BASE, 7);
constexpr UINT16 ICONLIST_NOTIFY_ITEM_LONGPRESSED = WsNotifyCode(ICONLIST_NOTIFY_BASE, 8);
// Here param2 carries the item's new check state. The item has already been changed when the
// notice goes out.
constexpr UINT16 ICONLIST_NOTIFY_OPERATE_CHECKBOX = WsNotifyCode(ICONLIST_NOTIFY_BASE, 9);
// Pins two codes to their numbers, so a change of the base or of WsNotifyCode stops the build
// instead of silently changing what receivers compare with.
static_assert(ICONLIST_NOTIFY_ITEM_FOCUS_CHANGED == 0x0C02 &&
              ICONLIST_NOTIFY_OPERATE_CHECKBOX == 0x0C09);

// ---- Limits and constants ------------------------------------------------------------------
constexpr int ICONLIST_TEXT_LENGTH = 256;  // 255 characters and the terminator
// Capacity of m_rcItemInClient, which the touch hit test scans in full. A cell beyond the 30th in
// the view has no slot and could not be hit.
constexpr int ICONLIST_MAXIMUM_ITEM_INCLIENT_CNT = 30;
// The timer is started again after each flick step, so this is the pause between two steps and not
// the length of the flick.
constexpr int ICONLIST_FLICK_SCROLL_TIMER = 10;  // ms
// In pixels. TouchMoved keeps its reference point while a movement stays below this, so small
// movements add up.
constexpr int ICONLIST_DRAG_DEAD_ZONE = 10;
// A flick's distance divided by this gives its multiplier: 120 pixels make 2 blocks, and the flick
// is planned for 240 pixels.
constexpr int ICONLIST_FLICK_BLOCK = 50;
// Caps the multiplier. From 400 pixels on it stays at 8, so 500 pixels plan 4000.
constexpr int ICONLIST_FLICK_BLOCK_MAX = 8;
// Played on a touch release when the list does not have the toolbox style. With that style the
// item's nTouchSoundType is used.
constexpr INT32 ICONLIST_TOUCH_SOUND_DEFAULT = 46;  // APP_SND_EFFECT_TOUCH_START
constexpr INT32 ICONLIST_APP_SND_EFFECT_MAX = 88;
// Bitmaps of the built-in files.
constexpr INT32 NV_SI_ICONLIST_CHECK_FILE = 223;
constexpr INT32 NV_SI_ICONLIST_RADIO_FILE = 217;
constexpr INT32 NV_SI_ICONLIST_LIST_FILE = 219;
constexpr INT32 NV_SI_ICONLIST_ICONLIST_FILE = 233;
constexpr INT32 NV_II_ICONLIST_SUB_LCD_COLOR = 1155;
constexpr INT32 ICONLIST_EMPTY_BG_BITMAP = 31;
constexpr INT32 ICONLIST_EMPTY_STRING = 123;
constexpr INT32 ICONLIST_EMPTY_FONT = 23;

// The values index the per-state arrays of WsIconListProperty, so they must stay consecutive from
// 0.
enum WsIconListItemState : INT32 {
  ICONLIST_ITEM_STATE_NORMAL = 0,
  ICONLIST_ITEM_STATE_SELECTED = 1,
  ICONLIST_ITEM_STATE_DISABLE = 2,
  // The length of those arrays, not a state an item can be in.
  ICONLIST_ITEM_STATE_MAX = 3,
};

enum WsIconListScrollStyle : UINT8 {
  ICONLIST_SCROLL_VERTICAL = 0,
  ICONLIST_SCROLL_HORIZONTAL = 1,
  ICONLIST_SCROLL_NONE = 2,
};

enum WsIconListBgType : UINT8 {
  ICONLIST_BG_STYLE_NOMAL = 1,
  ICONLIST_BG_STYLE_PATTERN = 2,
  ICONLIST_BG_STYLE_TRANSPARENT = 4,
  ICONLIST_BG_STYLE_BITMAP = 8,
};

// Horizontal bits sit in the low byte and vertical bits in the high byte, so one of each fits in a
// single word: CENTER with MIDDLE is 0x202.
enum WsIconListBitmapAlign : UINT16 {
  ICONLIST_BITMAP_ALIGN_LEFT = 1,
  ICONLIST_BITMAP_ALIGN_CENTER = 2,
  ICONLIST_BITMAP_ALIGN_RIGHT = 4,
  ICONLIST_BITMAP_ALIGN_TOP = 0x100,
  ICONLIST_BITMAP_ALIGN_MIDDLE = 0x200,
  ICONLIST_BITMAP_ALIGN_BOTTOM = 0x400,
};
typedef UINT16 WsIconListTextAlign;  // same bit values as the bitmap alignment

// The signed underlying type is needed for INVALID, which is -1. CHECK and RADIO change how keys
// and touches act on an item, in the same way as the style bits.
enum WsIconListLeftOption : INT8 {
  ICONLIST_LEFTOPTION_INVALID = -1,
  ICONLIST_LEFTOPTION_ICON = 0,
  ICONLIST_LEFTOPTION_CHECK = 1,
  ICONLIST_LEFTOPTION_RADIO = 2,
  ICONLIST_LEFTOPTION_NUMBER = 3,
  ICONLIST_LEFTOPTION_PICTBRIDGE = 4,
};

// The direction in which the content travels. UP brings later items into view and DOWN brings
// earlier ones. A touch release sets it back to NONE.
enum WsIconListTouchMoveDirection : INT32 {
  TOUCH_MOVE_NONE = 0,
  TOUCH_MOVE_UP = 1,
  TOUCH_MOVE_DOWN = 2,
};

// The argument of GetItemIndex, which wraps around at the ends in these four directions.
enum WsIconListSelectDirection : INT32 {
  ICONLIST_SELECT_UP = 0,
  ICONLIST_SELECT_DOWN = 1,
  ICONLIST_SELECT_LEFT = 2,
  ICONLIST_SELECT_RIGHT = 3,
};

// Look and metrics shared by the whole list, while per-item data lives in tagICONLISTITEMINFO. The
// arrays have one entry per WsIconListItemState.
struct WsIconListProperty {
  // Part of the distance between rows (see Pitch), and also the value of m_startYPos2Draw when the
  // list stands at its very top.
  int m_topMargin;
  int m_leftMargin;
  int m_rightMargin;
  int m_borderMargin;
  COLOR m_itemBgColor[ICONLIST_ITEM_STATE_MAX];
  COLOR m_itemTextColor[ICONLIST_ITEM_STATE_MAX];
  int m_itemBgOpacity[ICONLIST_ITEM_STATE_MAX];
  COLOR m_itemOutLineColor[ICONLIST_ITEM_STATE_MAX];
  int m_itemOutLineOpacity[ICONLIST_ITEM_STATE_MAX];
  COLOR32 m_itemBgReplacementColor[ICONLIST_ITEM_STATE_MAX];
  int m_itemBgIconOpacity[ICONLIST_ITEM_STATE_MAX];
  COLOR32 m_itemReplacementColor[ICONLIST_ITEM_STATE_MAX];
  int m_itemIconOpacity[ICONLIST_ITEM_STATE_MAX];
  int m_opacityBgLevel;
  BOOL m_bDrawItemBg;
  BOOL m_bDrawFocusItem;
  BOOL m_bDisplayItemOutline;
  int m_itemW;
  // Together with m_topMargin this is the step by which dragging and flicking count rows.
  int m_itemH;
  WmBitmap* m_pbmItemSelectedBg;
  WmBitmap* m_pbmItemNormalBg;
  WsIconListScrollStyle m_scrollStyle;
  WsIconListBgType m_bgType;
  // Kept as a plain word because a horizontal and a vertical bit combined are not an enumerator of
  // WsIconListBitmapAlign.
  UINT16 m_bitmapAlign;
  BOOL m_bUserDefaultRect;
  WmRect m_rcDefaultItemText;
  UINT8 m_defaultTextWrap;
  UINT8 m_defaultTextAction;
  WsIconListTextAlign m_textAlignH;
  WsIconListTextAlign m_textAlignV;
  WsIconListBgType m_itemBgType;
  WsIconListLeftOption m_leftoptionType;
  WmBitmap* m_pbmBackground;
  // Columns of the grid. Code that divides by it goes through Columns(), which turns zero or a
  // negative value into 1.
  int m_cxIcon;
  // Rows of one page as the key and paging code counts them. RowCount() is a different number, the
  // rows that the items fill.
  int m_cyIcon;
};

// Working state of a drag or flick. TouchMoved and OperateFlick fill it, and OperateMoveUp and
// OperateMoveDown take their distance from it.
struct WsIconListScrollEffectInfo {
  // TRUE asks the flick to finish. The next timer tick sees it, deletes the timer and fades the
  // scroll bar out.
  BOOL bEndEffect;
  // The y from which the next drag step is measured. 0 means there is no reference yet, and
  // TouchMoved then takes the y where the touch started.
  int prevY;
  // Pixels for the step in hand, without a sign. The direction is chosen by which of the two move
  // methods is called.
  int effectH;
  // The planned length of the flick, its distance times the block multiplier, from which the start
  // velocity is estimated.
  int totalH;
  // Just the sign matters to the flick steps: negative moves the content up, zero and positive
  // move it down.
  int moveH;
  BOOL bTension;
};

// One node of the item ring. Position in the ring is the item index, which ItemAt turns into a
// node.
struct tagICONLISTITEMINFO {
  tagICONLISTITEMINFO* pPrev;
  tagICONLISTITEMINFO* pNext;
  // Held inside the node, so an item's text is limited to 255 characters plus the terminator.
  MCHAR mszText[ICONLIST_TEXT_LENGTH];
  HWIN hWinLabel;
  HTEXT hText;
  WmPoint ptNormal;
  WmPoint ptSelected;
  WmPoint ptIconNormal;
  WmPoint ptIconSelected;
  WmBitmap* pbmNormal;
  WmBitmap* pbmSelected;
  WmBitmap* pbmIconNormal;
  WmBitmap* pbmIconSelected;
  WmBitmap* pbmTextBg;
  // The check or radio state. In a radio list a selection rewrites it for the whole ring so that
  // one item stays on.
  BOOL bSwitch;
  WmBitmap* pbmDRM;
  WmBitmap* pbmLock;
  BOOL bItemEnable;
  BOOL bDisplayLeftOption;
  // Heard on a touch release if the list has the toolbox style and m_bVibration is set.
  int nTouchSoundType;
  INT32 fntMode;
  BOOL bUserTextRect;
  WmRect rcUserText;
  BOOL bCascaded;
  HWIN hWinSubIconList;
};
typedef tagICONLISTITEMINFO WsIconListItemInfo;

// Input handlers do not draw. They set the wanted view (m_startRow2Draw, m_idxStartItem2Draw,
// m_startYPos2Draw) and the current item, then call Redraw. For their decisions they read what was
// last on screen: m_idxStartDrawnItem, m_idxEndDrawnItem, m_bIsEndDrawnItemFullyDrawn and
// m_countInClientRect. Code that moves the view has to keep the row and the first item in step.
class CWsIconList : public VEZU::CWmWindow,
                    public CWsWindowListener,
                    public CWsKeyListener,
                    public CWsFocusListener,
                    public CWsTouchListener,
                    public CWsTimerSubscription {
 public:
  MEM_DECLARE_OPERATORS()
  static CWsIconList* Create(HWIN hParent, INT32 style, int x, int y, int w, int h,
                             WsListenerVector* pListeners = nullptr);
  // Pass -1 as itemForm when no item form supplies the metrics.
  static CWsIconList* CreateForm(HWIN hParent, INT32 style, INT32 did, INT32 form, INT32 item,
                                 INT32 itemForm, WsListenerVector* pListeners = nullptr);

  CWsIconList(HWIN hParent, INT32 style, const WmRect& rect);
  ~CWsIconList() override;

  // ---- Window slots ----
  BOOL OnReloadLayout() override;
  virtual BOOL SelectItemIndex(int posItem);
  virtual BOOL SetItemOutline(BOOL bOutline, int width);
  virtual BOOL SetDetailStyle(INT32 detailStyle);
  virtual BOOL GetItemRect(int itemIndex, WmRect* pRect);
  BOOL Draw(WmState* pState, const WmEvent& event) override;
  BOOL Notify(WmState* pState, const WmEvent& event) override;
  BOOL Resize(WmState* pState, const WmEvent& event) override;
  BOOL KeyReleased(WmState* pState, const WmEvent& event) override;
  BOOL KeyPressed(WmState* pState, const WmEvent& event) override;
  BOOL FocusIn(WmState* pState, const WmEvent& event) override;
  BOOL FocusOut(WmState* pState, const WmEvent& event) override;
  BOOL TouchIndicated(WmState* pState, const WmEvent& event) override;
  BOOL TouchMoved(WmState* pState, const WmEvent& event) override;
  BOOL TouchReleased(WmState* pState, const WmEvent& event) override;
  BOOL TouchFlicked(WmState* pState, const WmEvent& event) override;
  BOOL TouchUIActivated(WmState* pState, const WmEvent& event) override;
  virtual BOOL IsItemMostTop(int nItem);
  virtual BOOL IsItemMostBottom(int nItem);
  virtual int GetTouchedItemIndex(const WmEvent& event);
  virtual BOOL OperateOK(WmState* pState, const WmEvent& event);
  virtual BOOL OperateUp();
  virtual BOOL OperateDown();
  virtual BOOL OperateLeft();
  virtual BOOL OperateRight();
  virtual BOOL OperateSideUp();
  virtual BOOL OperateSideDown();
  virtual BOOL LoadInternalBmp();
  virtual BOOL FreeInternalBmp();
  void OnTimer(CWsTimerAdaptor* pAdaptor) override;
  // More than a query: it can also scroll the view so that the returned item is visible.
  virtual int GetItemIndex(int direction);

  // ---- Items ----
  BOOL AddItem(const MCHAR* text, const WmPoint* pptNormal, WmBitmap* pbmNormal,
               const WmPoint* pptSelected, WmBitmap* pbmSelected);
  BOOL AddItemEx(const MCHAR* text, const WmPoint* pptIconNormal, WmBitmap* pbmIconNormal,
                 const WmPoint* pptIconSelected, WmBitmap* pbmIconSelected,
                 const WmPoint* pptNormal, WmBitmap* pbmNormal, const WmPoint* pptSelected,
                 WmBitmap* pbmSelected);
  BOOL InsertItem(int pos, const MCHAR* text, const WmPoint* pptNormal, WmBitmap* pbmNormal,
                  const WmPoint* pptSelected, WmBitmap* pbmSelected);
  BOOL InsertItemEx(int pos, const MCHAR* text, const WmPoint* pptIconNormal,
                    WmBitmap* pbmIconNormal, const WmPoint* pptIconSelected,
                    WmBitmap* pbmIconSelected, const WmPoint* pptNormal, WmBitmap* pbmNormal,
                    const WmPoint* pptSelected, WmBitmap* pbmSelected);
  BOOL DeleteItem(int posItem);
  BOOL DeleteAllItems();
  BOOL GetItem(int posItem, MCHAR* pmszText, WmPoint* pptIconNormal, WmBitmap** ppbmIconNormal,
               WmPoint* pptIconSelected, WmBitmap** ppbmIconSelected, WmPoint* pptNormal,
               WmBitmap** ppbmNormal, WmPoint* pptSelected, WmBitmap** ppbmSelected);
  BOOL GetTextItem(int posItem, MCHAR* pmszText, int count);
  BOOL SetItem(int posItem, const MCHAR* text, const WmPoint* pptNormal, WmBitmap* pbmNormal,
               const WmPoint* pptSelected, WmBitmap* pbmSelected);
  BOOL SetItemEx(int posItem, const MCHAR* text, const WmPoint* pptIconNormal,
                 WmBitmap* pbmIconNormal, const WmPoint* pptIconSelected, WmBitmap* pbmIconSelected,
                 const WmPoint* pptNormal, WmBitmap* pbmNormal, const WmPoint* pptSelected,
                 WmBitmap* pbmSelected);
  BOOL SetTextItem(int posItem, const MCHAR* text);
  int GetItemCount() const { return m_itemCountAll; }
  int GetSelectedItemIndex();
  BOOL CheckItem(int posItem, BOOL bCheck);
  BOOL GetItemChecked(int posItem, BOOL* pbCheck);
  BOOL SetRadio(int posItem, BOOL bOn);
  BOOL GetRadio(int posItem, BOOL* pbOn);
  int GetSelectedRadio();
  BOOL SetNumberState(int posItem, BOOL bOn);
  BOOL GetNumberState(int posItem, BOOL* pbOn);
  int GetFirstCheckedItemIndex();
  int GetNextCheckedItemIndexAfter(int index);
  int GetLastCheckedItemIndex();
  BOOL SetAllItemsChecked(BOOL bCheck);
  BOOL RemoveAllCheckedItems();
  BOOL SetEnableItem(int posItem, BOOL bEnable);
  BOOL GetItemEnabled(int posItem);
  BOOL SetEnableLeftOption(int posItem, BOOL bEnable);
  BOOL SetItemTouchSound(int posItem, int nTouchSoundType);
  BOOL SetItemFontMode(int posItem, INT32 fontMode, COLOR outlineColor);
  BOOL SetItemTextWrap(int posItem, INT32 wrap);
  BOOL GetItemTextWrap(int posItem, INT32* pWrap);
  BOOL SetItemTextAction(int posItem, INT32 action);
  BOOL GetItemTextAction(int posItem, INT32* pAction);
  BOOL SetItemTextRect(int posItem, int x, int y, int w, int h);
  BOOL GetItemTextRect(int posItem, WmRect* pRect);

  // ---- View and look ----
  int GetStartPos() const { return m_startRow2Draw; }
  BOOL SetStartPos(int row);
  // An item index, where GetStartPos gives a row. The navigation code derives it as columns times
  // row, so row 2 of a 3-column grid is item 6.
  int GetDraw2StartPos() const { return m_idxStartItem2Draw; }
  BOOL SetDraw2StartPos(int index);
  virtual BOOL SetItemSize(int itemW, int itemH);
  BOOL GetItemSize(int* pW, int* pH);
  BOOL SetMargin(int top, int left, int right);
  BOOL GetMargin(int* pTop, int* pLeft, int* pRight);
  BOOL SetScrollStyle(int scrollStyle);
  int GetScrollStyle() const { return m_iconListProperty.m_scrollStyle; }
  BOOL SetBitmapPos(int x, int y);
  BOOL GetBitmapPos(int* pX, int* pY);
  BOOL SetRowCount(int n);
  BOOL SetColumnCount(int n);
  // The raw setting, which may be 0. Use Columns() for arithmetic.
  int GetColumnCount() const { return m_iconListProperty.m_cxIcon; }
  int GetRowCount() const { return m_iconListProperty.m_cyIcon; }
  BOOL SetColumnLayout(int w, int h);
  BOOL SetBgBitmap(WmBitmap* pbm);
  WmBitmap* GetBgBitmap() const { return m_iconListProperty.m_pbmBackground; }
  BOOL SetBgType(int bgType);
  BOOL SetOpacityBgLevel(int level);
  BOOL SetBgDrawState(BOOL b);
  BOOL SetFocusItemDrawState(BOOL b);
  BOOL SetBitmapAlign(UINT16 align);
  BOOL SetTextAlign(UINT16 h, UINT16 v);
  BOOL GetTextAlign(UINT16* pH, UINT16* pV);
  BOOL SetItemBgType(int type);
  int GetItemBgType() const { return m_iconListProperty.m_itemBgType; }
  BOOL SetItemBgBitmap(WmBitmap* pbmSelected, WmBitmap* pbmNormal);
  BOOL SetItemBgColor(COLOR normal, COLOR selected);
  BOOL GetItemBgColor(COLOR* pNormal, COLOR* pSelected);
  BOOL SetItemOutlineColor(COLOR normal, COLOR selected);
  BOOL GetItemOutlineColor(COLOR* pNormal, COLOR* pSelected);
  BOOL SetItemTextColor(COLOR normal, COLOR selected);
  BOOL GetItemTextColor(COLOR* pNormal, COLOR* pSelected);
  BOOL SetItemBgColorEx(int state, COLOR c, int opacity);
  BOOL GetItemBgColorEx(int state, COLOR* pC, int* pOpacity);
  BOOL SetItemOutlineColorEx(int state, COLOR c, int opacity);
  BOOL GetItemOutlineColorEx(int state, COLOR* pC, int* pOpacity);
  BOOL SetItemTextColorEx(int state, COLOR c);
  BOOL GetItemTextColorEx(int state, COLOR* pC);
  BOOL SetItemBgReplacementColor(int state, COLOR32 c, int opacity);
  BOOL GetItemBgReplacementColor(int state, COLOR32* pC, int* pOpacity);
  BOOL SetItemReplacementColor(int state, COLOR32 c, int opacity);
  BOOL GetItemReplacementColor(int state, COLOR32* pC, int* pOpacity);
  // Returns the whole style word, so mask it with a detail style before comparing.
  INT32 GetDetailStyle() const { return GetWindowStyle(); }
  BOOL SetLeftOption(int type);
  BOOL GetItemRectWithDrawingIndex(int k, WmRect* pRect);
  BOOL SetDynamicItemForm(int form);
  BOOL SetDefaultItemTextWrap(INT32 wrap);
  BOOL SetDefaultItemTextAction(INT32 action);
  BOOL SetDefaultItemTextRect(int x, int y, int w, int h);
  BOOL SetDisplayBlankItem(int n);
  BOOL SetVibrationState(BOOL b);
  BOOL IsDisplayedAtStartPosition();
  BOOL IsDisplayedAtEndPosition();
  BOOL SetItemInfo();

  // Navigation helpers (CWsIconListInput.cpp).
  BOOL IsItemMostLeft(int nItem);
  BOOL IsItemMostRight(int nItem);
  BOOL OperateFlick(WmState* pState, const WmEvent& event);
  BOOL OperateMoveUp(const WmEvent& event);
  BOOL OperateMoveDown(const WmEvent& event);
  BOOL TouchScrollEffect(WmState* pState, const WmEvent& event);
  BOOL TouchFlickTimerCallback();
  BOOL GetStartItem2DrawToMoveUp(int d);
  BOOL GetStartItem2DrawToMoveDown(int d);
  BOOL ScrollNotify(WmState* pState, const WmEvent& event);

  // ---- State for callers and tests ----
  const WsIconListProperty& GetProperty() const { return m_iconListProperty; }
  // -1 when there is no current item, as during a drag on a touch screen.
  int GetCurSelected() const { return m_iCurSelected; }
  int GetStartYPos2Draw() const { return m_startYPos2Draw; }
  int GetStartDrawnItem() const { return m_idxStartDrawnItem; }
  int GetEndDrawnItem() const { return m_idxEndDrawnItem; }
  BOOL IsEndDrawnItemFullyDrawn() const { return m_bIsEndDrawnItemFullyDrawn; }
  int GetCountInClientRect() const { return m_countInClientRect; }
  HWIN GetScrollHandle() const { return m_hWinScroll; }
  // Non-null while a flick is running.
  CWsTimerAdaptor* GetFlickTimer() const { return m_pTouchFlickScrollTimer; }
  int GetTouchPressedItem() const { return m_idxTouchPressedItem; }
  BOOL GetTouchPressed() const { return m_bTouchPressed; }
  WsIconListTouchMoveDirection GetTouchMoveDirection() const { return m_touchMoveDirection; }
  const WsIconListScrollEffectInfo& GetScrollEffect() const { return m_scrollEffect; }
  BOOL GetEnableTensionEffect() const { return m_bEnableTensionEffect; }
  BOOL GetMoveSelected() const { return m_bMoveSelected; }
  int GetItemCountInClientRect() const { return m_countInClientRect; }

 protected:
  // The last step of CreateForm: the item form that supplies the metrics,
  // when one is given (-1: none). `p` is returned; null stays null.
  template <class List>
  static List* UseItemForm(List* p, INT32 itemForm) {
    // Lets a factory pass its result straight through, failed creation included. The template
    // keeps the list's own type, so a subclass gets its type back without a cast.
    if (p == nullptr) return nullptr;
    if (itemForm != -1) {
      // Stored before SetItemInfo, which takes no argument and has to find the form in the object.
      p->m_itemForm = itemForm;
      p->SetItemInfo();
    }
    return p;
  }

  BOOL Initialize(const WmRect& rect);
  BOOL Resize();
  void SetColorDefaults();
  BOOL CreateScrollBar();
  // Can be null. The input code tests it before each use.
  CWsScrollControl* ScrollBar() const;
  BOOL IsTouch() const;
  BOOL IsFocusUI() const;
  BOOL IsScreen1() const;
  // Null when there is no such item. Loops that stay below m_itemCountAll use the result
  // unchecked.
  WsIconListItemInfo* ItemAt(int pos) const;
  WsIconListItemInfo* CreateItem(const MCHAR* text, const char* who);
  BOOL PutItem(int pos, WsIconListItemInfo* pItem);
  void FreeItem(WsIconListItemInfo* pItem);
  HTEXT MakeItemText(const MCHAR* text);
  void FillItem(WsIconListItemInfo* p, const WmPoint* pptIconNormal, WmBitmap* pbmIconNormal,
                const WmPoint* pptIconSelected, WmBitmap* pbmIconSelected, const WmPoint* pptNormal,
                WmBitmap* pbmNormal, const WmPoint* pptSelected, WmBitmap* pbmSelected);
  // Rows needed for the items there are, a partly filled last row included. GetRowCount, in
  // contrast, gives the rows of a page.
  int RowCount() const;
  // At least 1, which keeps the many divisions and remainders by the column count defined.
  int Columns() const { return m_iconListProperty.m_cxIcon > 0 ? m_iconListProperty.m_cxIcon : 1; }
  // Distance from one row's top to the next: cells 60 high with a top margin of 4 give 64.
  int Pitch() const { return m_iconListProperty.m_itemH + m_iconListProperty.m_topMargin; }
  BOOL IsFocusWindowOfScreen0() const;
  BOOL ParentTensionRunning() const;
  BOOL ParentIsDialogEx() const;

  // Drawing (CWsIconList.cpp).
  BOOL SetBeforeDrawing(HGC hGC);
  BOOL SetAfterDrawing();
  BOOL DrawBackground(HGC hGC);
  BOOL DrawBlankItem(HGC hGC);
  BOOL DrawItem(HGC hGC, WsIconListItemInfo* pItem, const WmRect& rc, BOOL bSelected, int index);
  BOOL DrawItemBG(HGC hGC, const WmRect& rc, BOOL bSelected);
  BOOL DrawItemBitmap(HGC hGC, const WmBitmap* pbm, const WmRect& rc);
  BOOL DrawItemText(HGC hGC, WsIconListItemInfo* pItem, const WmRect& rc, BOOL bSelected);
  BOOL DrawLeftOption(HGC hGC, int x, int y, BOOL bSelected, int number, WsIconListItemInfo* pItem);
  BOOL DrawItemBorder(const WmRect& rc, int width, COLOR color, int opacity);
  // Used when the wanted item lies below the view or in a row that is cut off at the bottom. The
  // callers leave the view's position to it.
  BOOL AdjustLayoutForEndItem2Draw(int index);
  BOOL CanDrawItem(int index);
  void PatternFill(HGC hGC, int y0, int x, int y, int w, int h);

  // Input helpers (CWsIconListInput.cpp).
  void Redraw(BOOL bChildren);
  // Returns the receiver's answer. Several callers skip their redraw when it is FALSE. The
  // receiver may destroy the list, so check the saved handle before touching a member again.
  BOOL SendNotify(UINT16 code, int param1, ULONG param2);
  // Ends a flick from outside the timer callback, by a press or a page key.
  void StopFlick();
  void DeleteFlickTimer();
  void FadeOutScroll();
  void FadeInScroll();
  void ReleaseTension();
  void PrepareContentMove(WsIconListTouchMoveDirection dir);
  // The return value says whether the item exists. The receiver's answer comes back through
  // pResult.
  BOOL ToggleCheck(int index, BOOL* pResult);
  BOOL HasCheck() const;
  BOOL HasRadio() const;

  WsIconListItemInfo* m_pItemLinked;
  int m_itemForm;
  // -1 stands for none. The key handler ignores navigation in that state, so entering focus-UI
  // mode has to give it a value.
  int m_iCurSelected;
  int m_iOldSelected;
  // The row wanted at the top of the view. It moves together with m_idxStartItem2Draw.
  int m_startRow2Draw;
  int m_itemCountAll;
  int m_iRotateOldSelected;
  // Set when a key or the scroll bar has changed the current item.
  BOOL m_bMoveSelected;
  BOOL m_bFirstDraw;
  // TRUE while KeyPressed is at work. A radio selection by key clears it early.
  BOOL m_bKeyPressed;
  WsIconListProperty m_iconListProperty;
  // The first item for the next drawing, which may differ from m_idxStartDrawnItem until that
  // drawing has happened.
  int m_idxStartItem2Draw;
  // First item on the screen. It can be negative, so the input code tests it or raises it to 0.
  int m_idxStartDrawnItem;
  int m_countInClientRect;
  // Slot k belongs to item m_idxStartDrawnItem + k. A slot without width or height is unused and
  // is skipped by the hit test.
  WmRect m_rcItemInClient[ICONLIST_MAXIMUM_ITEM_INCLIENT_CNT];
  CWsScrollControl* m_pWndScroll;
  HWIN m_hWinScroll;
  VEZU::CWmListener* m_ScrollListener;
  int m_bitmapX;
  int m_bitmapY;
  // The cell rectangle of the last successful hit test.
  WmRect m_rcSelectedItem;
  BOOL m_bItemSelected;
  WmBitmap* m_pbmCheckOff;
  WmBitmap* m_pbmCheckOn;
  WmBitmap* m_pbmCheckDimOff;
  HTEXT m_hBlankText;
  // -1 when the touch is not on an item.
  int m_idxTouchPressedItem;
  int m_itemYPos2Draw;
  // The y offset of the first row. Negative means the row is partly scrolled out at the top, and
  // m_topMargin means the list is at its start.
  int m_startYPos2Draw;
  int m_idxEndDrawnItem;
  // Tells a last row that is cut off from one that is complete, which decides whether there is
  // still something to scroll.
  BOOL m_bIsEndDrawnItemFullyDrawn;
  BOOL m_bVibration;
  // Owned by the list. Being non-null is what marks a flick as running, so it must be cleared
  // whenever it is deleted.
  CWsTimerAdaptor* m_pTouchFlickScrollTimer;
  // Separates a tap from a drag. The press sets it, a movement clears it, and the release selects
  // an item if it is still set.
  BOOL m_bTouchPressed;
  WsIconListScrollEffectInfo m_scrollEffect;
  BOOL m_bEnableTensionEffect;
  WsIconListTouchMoveDirection m_touchMoveDirection;
  // A copy, because the timer steps need the event after the handler that received it has
  // returned.
  WmEvent m_touchFlickEvent;
  BOOL m_bEffectRunning;
  // Without this object flicks are refused.
  CWsFlickAnimation* m_pflickAnimation;
};
