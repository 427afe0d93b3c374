// CWsMenuBox: the popup menu box (window type WINDOW_MENUBOX). A small
// framed box of at most MAX_MENUBOX_ITEM_COUNT one-line items that rises
// from the bottom of the screen over the current main window, with an
// optional title, item icons, digit numbers, radio marks, separator lines
// and cascade arrows. A cascaded item opens a secondary box beside it (an
// ordinary menu box created with MENUBOX_STYLE_SECONDARY and linked to the
// item). A box is used once: the application creates it, fills it, shows
// it, receives one notification and hides it; hiding destroys the window.
// While it is open the main window behind it is dimmed and the box owns
// the focus.
//
// Sources: CWsMenuBox.cpp (creation, operations, showing and hiding,
// destruction, notifications and sounds), CWsMenuBoxDraw.cpp (layout and
// painting), CWsMenuBoxInput.cpp (keys, focus, touch, scroll bar, timers).
// The items live in the box's item store (CWsMenuBoxItem.h).
//
// Relies on the widget conventions (WsWidget.h), the main window, the item
// store, the widget timers, the scroll bar factory, the configuration
// tables, the resource manager's strings and window bitmaps, the NV store,
// the device manager's display state and the application sound service.
#pragma once

#include "CWsMenuBoxItem.h"
#include "CWsTimerAdaptor.h"
#include "WsListeners.h"
#include "WsWidget.h"

class CWsPopupSoftkey;
class CWsMenuBox;

// ---- Style word ---------------------------------------------------------------------------
constexpr INT32 MENUBOX_STYLE_NORMAL = 0x0001;
constexpr INT32 MENUBOX_STYLE_SECONDARY = 0x0002;
constexpr INT32 MENUBOX_STYLE_TRANSPARENT = 0x0004;
constexpr INT32 MENUBOX_STYLE_PLAIN = 0x0008;
constexpr INT32 MENUBOX_STYLE_FULL_WIDTH = 0x0010;
constexpr INT32 MENUBOX_STYLE_DVBH = 0x0020;
constexpr INT32 MENUBOX_STYLE_TRANSPARENT_OVERLAY = 0x0040;
constexpr INT32 MENUBOX_STYLE_ENFORCE_CLEAR_TO_NOTIFY_BACK = 0x0100;  // declared only
constexpr INT32 MENUBOX_STYLE_NOTIFY_ITEM_CHANGED = 0x0200;
constexpr INT32 MENUBOX_STYLE_MID_SOFT_TEXT = 0x0400;  // declared only

// ---- Notifications (to the box's own window; param2 is the style word) -----------------------
constexpr UINT16 MENUBOX_NOTIFY_CLOSE = WsNotifyCode(MENUBOX_NOTIFY_BASE, 1);
constexpr UINT16 MENUBOX_NOTIFY_ITEM_SELECTED = WsNotifyCode(MENUBOX_NOTIFY_BASE, 2);
constexpr UINT16 MENUBOX_NOTIFY_END = WsNotifyCode(MENUBOX_NOTIFY_BASE, 3);
constexpr UINT16 MENUBOX_NOTIFY_FLIP_CLOSED = WsNotifyCode(MENUBOX_NOTIFY_BASE, 4);  // not sent
constexpr UINT16 MENUBOX_NOTIFY_SECONDARY_CLOSE = WsNotifyCode(MENUBOX_NOTIFY_BASE, 5);
constexpr UINT16 MENUBOX_NOTIFY_LEFT_KEY_PRESSED = WsNotifyCode(MENUBOX_NOTIFY_BASE, 6);
constexpr UINT16 MENUBOX_NOTIFY_RIGHT_KEY_PRESSED = WsNotifyCode(MENUBOX_NOTIFY_BASE, 7);
constexpr UINT16 MENUBOX_NOTIFY_BACK = WsNotifyCode(MENUBOX_NOTIFY_BASE, 8);          // not sent
constexpr UINT16 MENUBOX_NOTIFY_ITEM_CHANGED = WsNotifyCode(MENUBOX_NOTIFY_BASE, 9);  // not sent
static_assert(MENUBOX_NOTIFY_CLOSE == 0x1601 && MENUBOX_NOTIFY_ITEM_CHANGED == 0x1609);
// The focused item changed (boxes with MENUBOX_STYLE_NOTIFY_ITEM_CHANGED): the
// notification code is the style bit's value.
constexpr UINT16 MENUBOX_NOTIFY_FOCUS_CHANGED = (UINT16)MENUBOX_STYLE_NOTIFY_ITEM_CHANGED;
// param1 of the notifications that carry no item.
constexpr ULONG MENUBOX_NOTIFY_NO_ITEM = 0xFFFFFFFFul;

// ---- Public types ---------------------------------------------------------------------------
enum WsMenuBoxAlign : INT32 {
  MENUBOX_ALIGN_LEFT = 0,
  MENUBOX_ALIGN_CENTER = 1,
  MENUBOX_ALIGN_RIGHT = 2,
  MENUBOX_ALIGN_FREE_POSITION = 3,
  MENUBOX_ALIGN_BOUND_BASED = 4,
  MENUBOX_ALIGN_CENTER_MIDDLE = 5,
};

enum WsMenuBoxTitlePosition : INT32 {
  MENUBOX_TITLE_POSTION_TOP = 0,
  MENUBOX_TITLE_POSTION_BOTTOM = 1,
  MENUBOX_TITLE_POSTION_LEFT = 2,
  MENUBOX_TITLE_POSTION_RIGHT = 3,
};

enum WsMenuBoxTitleColorItem : INT32 {
  MENUBOX_TITLE_COLOR_FORGROUND = 0,
  MENUBOX_TITLE_COLOR_BACKGROUND = 1,
  MENUBOX_TITLE_COLOR_OUTLINE = 2,
  MENUBOX_TITLE_COLOR_COUNT = 3,
};

typedef struct {
  BOOL enable[MENUBOX_TITLE_COLOR_COUNT];
  COLOR colors[MENUBOX_TITLE_COLOR_COUNT];
} MenuBoxTitleColor;

enum WsMenuBoxBoundBaseMode : INT32 {
  MENUBOX_BOUND_BASE_MODE_NORMAL = 0,
  MENUBOX_BOUND_BASE_MODE_TOP_DOWN = 1,
};

typedef struct {
  int leftBound;
  int rightBound;
  WsMenuBoxAlign alignMode;
  int baseLine;
  int verticalBase;  // -1: none
  WsMenuBoxBoundBaseMode baseMode;
} MenuBoxBoundBaseInfo;

enum WsMenuBoxConfig : INT32 {
  MENUBOX_CONFIG_NONE = 0,
  MENUBOX_CONFIG_ALWAYS_NOTIFY_LEFTRIGHT_KEY = 0x10,
  MENUBOX_CONFIG_HIDE_SECONDARY_MENU_ICON = 0x20,
};

enum WsMenuBoxButton : INT32 {
  MENUBOX_BUTTON_POS_LEFT = 0,
  MENUBOX_BUTTON_POS_MID = 1,
  MENUBOX_BUTTON_POS_RIGHT = 2,
  MENUBOX_BUTTON_POS_COUNT = 3,
};

// The ten theme pictures the box copies at creation.
enum WsMenuBoxBaseBitmap : INT32 {
  MENUBOX_BITMAP_CASCADE_ARROW = 0,
  MENUBOX_BITMAP_CASCADE_ARROW_FOCUS = 1,
  MENUBOX_BITMAP_SECONDARY_TOP = 2,
  MENUBOX_BITMAP_SECONDARY_BODY = 3,
  MENUBOX_BITMAP_SECONDARY_BOTTOM = 4,
  MENUBOX_BITMAP_PRIMARY_FOCUS = 5,
  MENUBOX_BITMAP_SECONDARY_FOCUS = 6,
  MENUBOX_BITMAP_PRIMARY_TOP = 7,
  MENUBOX_BITMAP_PRIMARY_BODY = 8,
  MENUBOX_BITMAP_PRIMARY_BOTTOM = 9,
  MENUBOX_BITMAP_COUNT = 10,
};
// Their numbers in the bitmap files: indices 0 to 6 in the file of NV string
// item 228, 7 to 9 in the file of NV string item 210; the white theme has
// its own set.
constexpr INT32 menuboxBitmapID[MENUBOX_BITMAP_COUNT] = {0, 1, 2, 3, 4, 5, 6, 58, 59, 60};
constexpr INT32 menuboxWhiteBitmapID[MENUBOX_BITMAP_COUNT] = {8, 9, 10,  11,  12,
                                                              5, 6, 114, 115, 116};
// The first index loaded from the NV-210 file.
constexpr INT32 MENUBOX_BITMAP_FIRST_OF_210 = MENUBOX_BITMAP_PRIMARY_TOP;
// The dimming picture of the NV-210 file.
constexpr INT32 MENUBOX_DIM_BITMAP_ID = 83;
// The top of a primary box whose title is at the top, in the NV-228 file:
// the top edge and the title strip under it.
constexpr INT32 MENUBOX_TITLE_TOP_BITMAP_ID = 7;
// Key colour of the box's frame buffer: what is painted in it is transparent.
constexpr COLOR MENUBOX_KEY_COLOR = 0xF83F;
// Marks a cut text.
constexpr MCHAR MENUBOX_ELLIPSIS = 0x20AD;

enum WsMenuBoxMoveDirection : INT32 {
  MENUBOX_MOVE_INVALID = 0,
  MENUBOX_MOVE_UP = 1,
  MENUBOX_MOVE_DOWN = 2,
  MENUBOX_MOVE_PAGE_UP = 3,
  MENUBOX_MOVE_PAGE_DOWN = 4,
  MENUBOX_MOVE_UP_IN_BOUNDARY = 5,
  MENUBOX_MOVE_DOWN_IN_BOUNDARY = 6,
  MENUBOX_MOVE_PAGE_UP_IN_BOUNDARY = 7,
  MENUBOX_MOVE_PAGE_DOWN_IN_BOUNDARY = 8,
  MENUBOX_MOVE_UP_FOR_FLICK = 9,
  MENUBOX_MOVE_DOWN_FOR_FLICK = 10,
};

enum WsMenuBoxTimerType : INT32 {
  MENUBOX_TIMERTYPE_LONGPRESS = 0,
  MENUBOX_TIMERTYPE_ANIMATION = 1,
  MENUBOX_TIMERTYPE_SLIDETIMER = 2,
  MENUBOX_TIMERTYPE_TITLETIMER = 3,
};

// Timer periods (ms).
constexpr UINT32 MENUBOX_LONGPRESS_MS = 90;
constexpr UINT32 MENUBOX_SLIDE_FIRST_MS = 200;
constexpr UINT32 MENUBOX_SLIDE_NEXT_MS = 100;
constexpr UINT32 MENUBOX_ANIMATION_MS = 10;
// Minimum time between two one-item steps of a drag on a key handset (ms).
constexpr UINT32 MENUBOX_DRAG_STEP_MS = 150;

// m_nSendExpose bits.
constexpr int MENUBOX_EVENT_NO_SEND_EXPOSE = 0x1;
constexpr int MENUBOX_EVENT_EXPOSE_SYNC = 0x2;

// Bits of the creation array's header and item records.
constexpr UINT32 MENUBOX_MNF_HASBITMAPS = 0x4;
constexpr UINT32 MENUBOX_MNF_EOM = 0x1000000;

// The creation record of the flat interface.
typedef struct tagCREATEMENUBOXSTRUCT {
  RSRC_CREATE_STRUCT_HEAD;
  MenuItem* items;
  WsMenuBoxAlign alignMenuBox;
} CREATEMENUBOXSTRUCT;

// The listener the box puts on its scroll bar: forwards the bar's drawing,
// notifications and touch releases to the box.
class CWsScrollEventAdaptor : public VEZU::CWmWindowEventAdaptor,
                              public VEZU::CWmTouchEventAdaptor {
 public:
  MEM_DECLARE_OPERATORS()
  explicit CWsScrollEventAdaptor(CWsMenuBox* pMenuBox) : m_pMenuBox(pMenuBox) {}
  BOOL Draw(WmState* pState, const WmEvent& event) override;
  BOOL Notify(WmState* pState, const WmEvent& event) override;
  BOOL TouchReleased(WmState* pState, const WmEvent& event) override;

 private:
  CWsMenuBox* m_pMenuBox;
};

class CWsMenuBox : public VEZU::CWmWindow,
                   public CWsKeyListener,
                   public CWsFocusListener,
                   public CWsWindowListener,
                   public CWsTouchListener,
                   public CWsTimerSubscription {
 public:
  MEM_DECLARE_OPERATORS()
  // ---- Creation ----
  // A box over the main window of hWinParent; null (REQUIRE report) for a
  // parent that is no window, or when the parent has no main window or the
  // window, its items or its listeners cannot be made.
  static CWsMenuBox* Create(HWIN hWinParent, INT32 style, MenuItem* items, WsMenuBoxAlign align,
                            WsListenerVector* pWinListeners = nullptr);
  // The box a handle names, or null.
  static CWsMenuBox* FromHandle(HWIN hWin);

  CWsMenuBox(INT32 windowType, WmScreen screen, HWIN hWinParent, INT32 style);
  ~CWsMenuBox() override;

  // ---- Window-core handlers (slot order) ----
  BOOL OnReloadLayout() override;
  BOOL KeyPressed(WmState* pState, const WmEvent& event) override;
  BOOL KeyLongPressed(WmState* pState, const WmEvent& event) override;
  BOOL KeyReleased(WmState* pState, const WmEvent& event) override;
  BOOL FocusIn(WmState* pState, const WmEvent& event) override;
  BOOL FocusOut(WmState* pState, const WmEvent& event) override;
  BOOL Draw(WmState* pState, const WmEvent& event) override;
  BOOL Notify(WmState* pState, const WmEvent& event) override;
  BOOL Show(WmState* pState, const WmEvent& event) override;
  BOOL Resize(WmState* pState, const WmEvent& event) override;
  // The clean-up of destruction, while the window is still in the trees.
  BOOL Destroy(WmState* pState, const WmEvent& event) override;
  BOOL TouchIndicated(WmState* pState, const WmEvent& event) override;
  BOOL TouchPressed(WmState* pState, const WmEvent& event) override;
  BOOL TouchReleased(WmState* pState, const WmEvent& event) override;
  BOOL TouchMoved(WmState* pState, const WmEvent& event) override;
  BOOL TouchFocusOut(WmState* pState, const WmEvent& event) override;
  BOOL TouchDoublePressed(WmState* pState, const WmEvent& event) override;
  BOOL TouchFlicked(WmState* pState, const WmEvent& event) override;
  void OnTimer(CWsTimerAdaptor* pAdaptor) override;

  // ---- Items (forwarded to the store; the mutators report TRUE) ----
  BOOL AddTextItem(const MCHAR* text, INT32 id);
  BOOL AddItem(const MCHAR* text, INT32 id, const WmPoint* ptN, WmBitmap* bmN, const WmPoint* ptS,
               WmBitmap* bmS);
  BOOL InsertTextItem(int pos, const MCHAR* text, INT32 id);
  BOOL InsertItem(int pos, const MCHAR* text, INT32 id, const WmPoint* ptN, WmBitmap* bmN,
                  const WmPoint* ptS, WmBitmap* bmS);
  BOOL SetTextItem(int pos, const MCHAR* text, INT32 id);
  BOOL SetItem(int pos, const MCHAR* text, INT32 id, const WmPoint* ptN, WmBitmap* bmN,
               const WmPoint* ptS, WmBitmap* bmS);
  BOOL GetTextItem(int pos, MCHAR* text) const;
  BOOL GetItem(int pos, MCHAR* text, WmPoint* ptN, WmBitmap** bmN, WmPoint* ptS,
               WmBitmap** bmS) const;
  int GetItemCount() const;
  BOOL EnableItem(int pos, BOOL b);
  BOOL IsItemEnabled(int pos) const;
  BOOL CascadeItem(int pos, BOOL b);
  BOOL IsItemCascaded(int pos) const;
  BOOL SeparateItem(int pos, BOOL b);
  BOOL IsItemSeparated(int pos) const;
  int GetPositionByCommand(INT32 id) const;
  BOOL DeleteItem(int pos);
  BOOL DeleteAllItems();
  CWsMenuBoxItem* GetItemStore() const { return m_pMenuBoxItem; }

  // ---- Focus and marks ----
  BOOL SelectItem(int pos);
  int GetSelectedItemIndex();
  BOOL SetDefaultItem(int pos) {
    m_nCurDefaultSelected = pos;
    return TRUE;
  }
  int GetDefaultItem() const { return m_nCurDefaultSelected; }
  BOOL SetItemRadio(int pos);
  int GetItemRadio() const { return m_nRadioSetItem; }
  static BOOL SetRadio(HWIN h, BOOL b);
  static BOOL GetRadio(HWIN h, BOOL* pb);
  static BOOL SetDisabledItemState(HWIN h, BOOL b);
  static BOOL GetDisabledItemState(HWIN h, BOOL* pb);
  static BOOL SetNumStatus(HWIN h, BOOL b);
  static BOOL GetNumStatus(HWIN h, BOOL* pb);

  // ---- Title ----
  BOOL SetTitle(const MCHAR* text);
  BOOL GetTitle(MCHAR*) const { return TRUE; }
  const MCHAR* PeekTitle() const { return m_mszTitle; }
  BOOL SetTitlePosition(WsMenuBoxTitlePosition p) {
    m_titlePosition = p;
    return TRUE;
  }
  WsMenuBoxTitlePosition GetTitlePosition() const { return m_titlePosition; }
  BOOL SetTitleColor(const MenuBoxTitleColor* p);
  BOOL GetTitleColor(MenuBoxTitleColor* p) const;
  BOOL SetTitleTextColor(COLOR c);
  BOOL SetTitleBackgroundColor(COLOR c);

  // ---- Placement ----
  BOOL SetPos(int x);
  BOOL SetBoundBasedInfo(const MenuBoxBoundBaseInfo* pInfo);
  BOOL SetBaseDelta(int dy);
  WsMenuBoxAlign GetAlign() const { return m_alignMenuBox; }

  // ---- Secondary boxes ----
  static BOOL LinkSecondaryMenuBox(HWIN hBox, int pos, HWIN hSecondary);
  static BOOL GetLinkedSecondaryMenuBox(HWIN hBox, int pos, HWIN* phWin);
  HWIN GetLinkedMenuBox() const { return m_hWinLinkedMenuBox; }

  // ---- Showing and hiding ----
  static BOOL ShowMenuBox(HWIN h) { return ShowMenuBoxEx(h, FALSE); }
  static BOOL ShowMenuBoxEx(HWIN h, BOOL bShowSoftKey);
  static BOOL HideMenuBox(HWIN h);
  BOOL SetRestoreBgImage(BOOL b) {
    m_bRestoreBgImage = b;
    return TRUE;
  }
  BOOL GetRestoreBgImage(BOOL* pb) const;
  static BOOL SetExposeEvent(HWIN h, BOOL b);
  static BOOL SetAsyncEvent(HWIN h, BOOL b);
  int GetSendExpose() const { return m_nSendExpose; }
  int SetConfiguration(int bits, BOOL bSet);
  int GetConfiguration() const { return m_configuration; }
  BOOL SetButtonBitmap(WsMenuBoxButton button, const WmPoint* ptN, WmBitmap* bmN,
                       const WmPoint* ptP, WmBitmap* bmP);
  BOOL GetGrayEffect(BOOL* pb) const;
  BOOL GetShowMenuStatus() const { return m_bShowMenuBox; }
  BOOL SetBgImageFlag(BOOL) { return TRUE; }
  BOOL SetRestoreSoftKey(BOOL) { return TRUE; }
  BOOL GetRestoreSoftKey() const { return TRUE; }
  BOOL SetSoftKeyText() { return TRUE; }

  // ---- Read-outs of the layout (shown indices) ----
  int GetShowItemCount() const { return m_nShowItemCount; }
  int GetShowBaseIndex() const { return m_nShowBaseIndex; }
  int GetShowEndIndex() const { return m_nShowEndIndex; }
  int GetShowSelectedItem() const { return m_nShowSelectedItem; }
  int GetShowItemPosition(int showIndex) const;
  INT32 GetStyle() const { return m_nMenuboxStyle; }
  BOOL IsShowFocusedItem() const { return m_bShowFocusedItem; }
  BOOL IsMovingEnabled() const { return m_bMovingEnabled; }
  const WmRect& GetTitleRect() const { return m_rcTitle; }
  WmBitmap* GetThemeBitmap(int i) const { return m_pbmMenuBox[i]; }

  // ---- Layout and drawing (CWsMenuBoxDraw.cpp) ----
  BOOL Resize();
  BOOL ResizeRect(HWIN hWin);
  BOOL MeasureShowItems(BOOL bEnsureShowSelectedItem);
  int GetMaxShowItemCount();
  int GetMaxShowCount();
  BOOL CalculateBoundaryWidth(int bl, int br, int* pW);
  BOOL CalculateBoundaryHeight(int bt, int bb, int* pH);
  BOOL ProcessAlignment(int w, int h, const WmRect* pRcMain, WmRect* pRcBox);
  BOOL ProcessPrimaryAlignment(WmRect*) { return TRUE; }
  BOOL ProcessSecondaryAlignment(HWIN hWin, const WmRect* pRcMain, WmRect* pRcBox);
  BOOL GetItemPosY(HWIN hPrimary, HWIN hSecondary, int* pY);
  BOOL CalcGrayRectY(HWIN hMain);
  BOOL LoadImage();
  BOOL UnloadImage();
  BOOL PreLoadBGBitmap();
  BOOL DrawAllItems();
  BOOL DrawMenuBoxReDraw();
  BOOL DrawTitle(BOOL bOnTimer);
  BOOL DrawSelectItemText(BOOL bOnTimer);
  BOOL ShowOrHideScrollBar(BOOL bShow);
  BOOL SetShowFocusItem(BOOL bShow);
  static BOOL GetNumberedText(int n, MCHAR* text);
  // The text as painted into `room` pixels with font hFont: itself when it
  // fits, else its longest prefix that, followed by MENUBOX_ELLIPSIS, is
  // narrower than the room (at least the mark alone).
  static void CutText(HFNT hFont, const MCHAR* text, int room, MCHAR* out);
  // Darkens a 32-bit picture drawn at (x, y): every pixel that has alpha is
  // overdrawn in black at the dimming opacity (40). Other depths are left
  // as they are.
  static void DarkenBitmapBase(HGC hGC, const WmBitmap* pBitmap, int x, int y);

  // A configured font; the default font when the configured one is not
  // loaded.
  HFNT GetMenuBoxFont(INT32 id) const;

  // ---- Input (CWsMenuBoxInput.cpp) ----
  BOOL ChangeMoveSelectItem(WsMenuBoxMoveDirection direction);
  BOOL ChangeShowBaseItem(WsMenuBoxMoveDirection direction);
  BOOL ProcessMoveKeys(int count, UINT16 key);
  BOOL ProcessDigitKey(int count, UINT16 key, int* pIndex);
  BOOL ProcessSelectItemKey(int count);
  BOOL ProcessLeftKey(int count);
  BOOL ProcessRightKey(int count);
  BOOL ProcessClearKey();
  BOOL ProcessCloseKey();
  BOOL ProcessFlick(const WmEvent& event);
  BOOL CloseSecondaryMenuBox();
  int GetShowItemIndexFromPointY(int y);
  BOOL ProcessScrollEvent(UINT16 code);
  BOOL ScrollNotify(WmState* pState, const WmEvent& event);
  BOOL ScrollDraw(WmState* pState, const WmEvent& event);
  BOOL ScrollTouchReleased(WmState* pState, const WmEvent& event);
  BOOL IsLongPressTimerRunning() const { return m_hLongPressTimerAdaptor != nullptr; }
  BOOL IsSlideTimerRunning() const { return m_hSlideTimerAdaptor != nullptr; }
  BOOL IsTitleTimerRunning() const { return m_hTitleTimerAdaptor != nullptr; }

  // ---- Notifications, sounds, checkpoint (CWsMenuBox.cpp) ----
  // Sends code to the box's own window with param2 the style word; FALSE when
  // the box no longer exists afterwards.
  BOOL NotifyMenuBox(UINT16 code, ULONG param1);
  BOOL SetSoundEffect();
  BOOL SetKeySound(BOOL bFocus);
  BOOL CheckPointNewItemSelect();
  BOOL MakeShowItemList();
  // The box holds its main window's focus.
  BOOL HasMainFocus() const;

 private:
  BOOL Initialize(MenuItem* items, WsMenuBoxAlign align);
  BOOL MakeList(const MenuItem* items);
  // The command id of the focused shown item, -1 without one.
  INT32 FocusedItemID() const;
  BOOL IsShownItemEnabled(int showIndex) const;
  // Timers.
  BOOL StartTimer(CWsTimerAdaptor** ppAdaptor, const char* nameFormat, UINT32 ms);
  void StopTimer(CWsTimerAdaptor** ppAdaptor);
  // Painting helpers (CWsMenuBoxDraw.cpp).
  // Brings the drawn box onto the screen: through the effect engine (the
  // menu-box effect on a touch screen, a slide up on a key handset) and
  // then painted again with the dimming, or simply shown when there is no
  // effect; FALSE when the box went away meanwhile.
  BOOL ShowWithEffect();
  // Clears the box's full-screen plane to the key colour and, with bDim
  // while the dimming rule holds, dims the main window in it: the dimming
  // picture below an indicator bar, else a checkerboard over the screen.
  BOOL DrawFrameBackground(BOOL bDim);
  BOOL DrawBackground(HGC hGC, const WmRect& rect);
  BOOL DrawItem(HGC hGC, int showIndex, BOOL bSelected, const WmRect& itemRect, int clientEndX,
                WmBitmap* pArrowFocus, WmBitmap* pArrowOther, WmBitmap* pRadioMark,
                WmBitmap* pRadioUnmark);
  BOOL DrawScroll();
  BOOL DrawPlainScrollArrow(HGC hGC, WmRect rect);
  BOOL CreateScrollBar(int x, int y, int h);
  void RegisterTouchArea();
  BOOL IsPrimary() const { return (m_nMenuboxStyle & MENUBOX_STYLE_NORMAL) != 0; }
  BOOL IsSecondary() const { return !IsPrimary(); }
  BOOL IsPlain() const { return (m_nMenuboxStyle & MENUBOX_STYLE_PLAIN) != 0; }
  BOOL IsTransparent() const { return (m_nMenuboxStyle & MENUBOX_STYLE_TRANSPARENT) != 0; }
  BOOL IsTransparentOverlay() const {
    return (m_nMenuboxStyle & MENUBOX_STYLE_TRANSPARENT_OVERLAY) != 0;
  }
  BOOL HasTitle() const { return m_mszTitle[0] != 0; }
  int ItemHeight() const;
  int FocusedItemHeight() const;
  int BorderLeft() const;
  int BorderRight() const;
  int BorderTop() const;
  int BorderBottom() const;
  int TopTitleHeight() const;
  // The title-top picture (the caller frees it) of a primary box with its
  // title at the top, else null.
  WmBitmap* LoadTitleTopBitmap() const;

  // ---- Fields ----
  HWIN m_hWinScroll;
  MenuItem* m_items;
  CWsMenuBoxItem* m_pMenuBoxItem;
  CWsScrollEventAdaptor* m_pScrollEventAdaptor;
  CWsPopupSoftkey* m_pSoftkey;
  WsMenuBoxAlign m_alignMenuBox;
  int m_nKeyCode;
  int m_configuration;
  int m_nShowMenuBoxItems[MAX_MENUBOX_ITEM_COUNT];
  int m_nShowItemCount;
  int m_nShowBaseIndex;
  int m_nShowEndIndex;
  int m_nShowSelectedItem;
  int m_nPrevshowSelectedItem;
  CWsTimerAdaptor* m_hSlideTimerAdaptor;
  CWsTimerAdaptor* m_hTitleTimerAdaptor;
  CWsTimerAdaptor* m_hAnimationTimerAdaptor;
  CWsTimerAdaptor* m_hLongPressTimerAdaptor;
  WmRect m_rcSlide;
  int m_nSlideTextX;
  HFNT m_slideFont;
  int m_nSlideItem;
  int m_nTitleSlideVector;
  int m_nCurDefaultSelected;
  int m_nRadioSetItem;
  int m_nMenuboxStyle;
  HWIN m_hWinLinkedMenuBox;
  BOOL m_bRadio;
  int m_nSendExpose;
  BOOL m_bShowSoftKey;
  WmPoint m_ptSoftKeyNormal[MENUBOX_BUTTON_POS_COUNT];
  WmPoint m_ptSoftKeyPressed[MENUBOX_BUTTON_POS_COUNT];
  WmBitmap* m_pbmSoftKeyNormal[MENUBOX_BUTTON_POS_COUNT];
  WmBitmap* m_pbmSoftKeyPressed[MENUBOX_BUTTON_POS_COUNT];
  BOOL m_bSoundEffect;
  BOOL m_bSoundFirstOpenEffect;
  BOOL m_bSoundFirstCloseEffect;
  BOOL m_bOpen;
  BOOL m_bShowMenuBox;
  BOOL m_bDrawGrayBackgroundEffect;
  BOOL m_bShownDisabledItem;
  BOOL m_bRestoreBgImage;
  BOOL m_bDrawNumber;
  BOOL m_bSelectOverItem;
  UINT16 m_nFirstInputCode;
  int m_nFreePosition;
  MenuBoxBoundBaseInfo m_boundBaseInfo;
  WsMenuBoxTitlePosition m_titlePosition;
  MCHAR m_mszTitle[MENUBOX_MAX_TEXT_LEN];
  WmRect m_rcTitle;
  BOOL m_bCustomTitleColor;
  MenuBoxTitleColor m_titleColorSet;
  WmBitmap* m_pbmSelect[2];
  WmBitmap* m_pbmBack[2];
  int m_nDeltaY;
  WmPoint m_ptLastPoint;
  UINT32 m_tickTimer;
  BOOL m_bEnableFlickEvent;
  WmBitmap* m_pbmBackgroundBitmap;
  HWIN m_hWinDaCP;
  int m_nAnimationIndex;
  WmRect m_rcLastFocusRect;
  int m_nLastShowSelectedItem;
  BOOL m_bDrawFocusRect;
  BOOL m_bDrawAnimationFocusRect;
  BOOL m_bShowFocusedItem;
  BOOL m_bMovingEnabled;
  WmBitmap* m_pbmMenuBox[MENUBOX_BITMAP_COUNT];
  WmPoint m_ptBasePoint;
  int m_nBaseShowBaseIndex;
  int m_nMovingBaseY;
  int m_nGrayedRectY;
  int m_nStartSlideX;
  int m_nNormalBItmapW;
  int m_nNormalBItmapH;
  int m_nSelectedBItmapW;
  int m_nSelectedBItmapH;
  BOOL m_bBitmapSizeCheck;
  BOOL m_bFirstDrawMenuBox;
  int m_iLCDState;
  ENUM_WindowOrientation m_iMainOrientation;
  int m_nThemeStyle;
  // The window that gets the focus back when the box goes.
  HWIN m_hWinFocusRestore;
};
