// CWsSpin: the spin box (WINDOW_SPIN), one item of a short list (text and
// optionally a bitmap) between a left and a right arrow, with an optional
// title. Left and right keys, taps on the arrows and horizontal flicks step
// through the items with wrap-around; every step is reported to the spin's
// own window (SPIN_NOTIFY_ITEM_CHANGED), so the owner's listeners see it
// before the call returns. A text wider than its box scrolls sideways while
// the spin has the focus. The calendar, set-up-wizard and colour variants
// derive from this class (CWsSpinCalendar.h, CWsSpinSetupWizard.h,
// CWsSpinItemColor.h); Create picks them by style.
//
// The selected index always names an item or is -1: SetSelectedItemIndex
// refuses other values and DeleteItem keeps it inside the items, so no
// paint or step reads beyond the 50 item slots.
//
// Relies on the widget conventions (WsWidget.h), the timer adaptor, the
// window core, the graphics core, the resource manager's window bitmaps and
// forms, the NV manager and the application sound service.
#pragma once

#include "CWsTimerAdaptor.h"
#include "WsListeners.h"
#include "WsWidget.h"

constexpr int SPIN_ITEM_NUM_MAX = 50;
constexpr int SPIN_TEXT_LEN_MAX = 150;             // characters of an item text
constexpr int SPIN_TEXT_SIZE = 151;                // UCS-2 cells of an item text
constexpr int SPIN_TITLE_LEN_MAX = 127;            // characters of the title
constexpr int SPIN_TITLE_SIZE = 128;               // UCS-2 cells of the title
constexpr INT32 SPIN_DEFAULT_ITEM_COLOR = 0xFFFF;  // "use the spin's colour"
constexpr UINT32 SPIN_SLIDE_TIMEOUT = 200;         // ms between marquee steps
constexpr INT32 SPIN_SLIDE_STEP = 2;               // pixels per marquee step

constexpr INT32 SPIN_STYLE_TITLE_NONE = 0x0001;
constexpr INT32 SPIN_STYLE_TITLE_NONE_WITH_BG = 0x0002;
constexpr INT32 SPIN_STYLE_TITLE_LEFT = 0x0004;
constexpr INT32 SPIN_STYLE_TITLE_TOP = 0x0008;
constexpr INT32 SPIN_STYLE_POPUP_TITLE_NONE = 0x0010;
constexpr INT32 SPIN_STYLE_POPUP_TITLE_LEFT = 0x0020;
constexpr INT32 SPIN_STYLE_POPUP_TITLE_TOP = 0x0040;
constexpr INT32 SPIN_STYLE_FOCUSED = 0x0080;
constexpr INT32 SPIN_STYLE_TITLE_TOP_PLAIN = 0x0100;
constexpr INT32 SPIN_STYLE_TITLE_CALENDAR = 0x0200;
constexpr INT32 SPIN_STYLE_ITEM_COLOR = 0x0400;
constexpr INT32 SPIN_STYLE_SLIDE = 0x0800;
constexpr INT32 SPIN_STYLE_DOUBLE_SLIDE = 0x1000;
constexpr INT32 SPIN_STYLE_MYSCREEN = 0x2000;
constexpr INT32 SPIN_STYLE_SETUP_WIZARD = 0x4000;

constexpr INT32 SPIN_STYLE_NO_TITLE = SPIN_STYLE_TITLE_NONE | SPIN_STYLE_TITLE_NONE_WITH_BG;
constexpr INT32 SPIN_STYLE_NO_TITLE_ANY = SPIN_STYLE_NO_TITLE | SPIN_STYLE_POPUP_TITLE_NONE;
constexpr INT32 SPIN_STYLE_POPUP =
    SPIN_STYLE_POPUP_TITLE_NONE | SPIN_STYLE_POPUP_TITLE_LEFT | SPIN_STYLE_POPUP_TITLE_TOP;

constexpr UINT16 SPIN_NOTIFY_ITEM_CHANGED = 0x2201;
constexpr UINT16 SPIN_NOTIFY_COLOR_ITEM_CHANGED = 0x2202;
constexpr UINT16 SPINLIST_NOTIFY_LIST_ITEM_SELECTED = 0x2301;
static_assert(SPIN_NOTIFY_ITEM_CHANGED == WsNotifyCode(SPIN_NOTIFY_BASE, 1) &&
              SPINLIST_NOTIFY_LIST_ITEM_SELECTED == WsNotifyCode(SPINLIST_NOTIFY_BASE, 1));

enum WsSpinBgType : INT32 {
  SPIN_BG_TYPE_NONE = 0,
  SPIN_BG_TYPE_PATTERN = 1,
};

// The eight frame pictures of one set, in the order of the table's indexes.
enum WsSpinBoxBitmap : INT32 {
  SPIN_BOX_TOP_LEFT = 0,
  SPIN_BOX_TOP_CENTER,
  SPIN_BOX_TOP_RIGHT,
  SPIN_BOX_MIDDLE_LEFT,
  SPIN_BOX_MIDDLE_RIGHT,
  SPIN_BOX_BOTTOM_LEFT,
  SPIN_BOX_BOTTOM_CENTER,
  SPIN_BOX_BOTTOM_RIGHT,
  SPIN_BOX_BITMAP_COUNT,
};
constexpr int SPIN_BOX_SET_COUNT = 3;

// Pictures of the spin bitmap file (string NV item NV_SI_WINSET_SPIN_BITMAP_FILE).
constexpr INT32 IDB_SPIN_COLOR_CONTROL = 18;  // the colour strip's marker
constexpr INT32 IDB_SPIN_CALENDAR_BG_FOCUSED = 19;
constexpr INT32 IDB_SPIN_CALENDAR_BG = 20;

class CWsSpin : public VEZU::CWmWindow,
                public CWsWindowListener,
                public CWsKeyListener,
                public CWsFocusListener,
                public CWsTouchListener,
                public CWsTimerSubscription {
 public:
  MEM_DECLARE_OPERATORS()
  // w <= 0 is the REQUIRE report "rectW > 0" (null). The variant is chosen
  // by style: TITLE_CALENDAR, else SETUP_WIZARD, else ITEM_COLOR, else a
  // plain spin.
  static CWsSpin* Create(HWIN hWinParent, INT32 spinStyle, int x, int y, int w,
                         WsListenerVector* pWinListeners = nullptr);
  static CWsSpin* CreateForm(HWIN hWinParent, INT32 spinStyle, INT32 did, INT32 form, INT32 item,
                             WsListenerVector* pWinListeners = nullptr);
  // The window height of a style (DOUBLE_SLIDE added) under the parent.
  static INT32 StyleHeight(HWIN hWinParent, INT32 spinStyle);

  CWsSpin(WmScreen screen, HWIN hParent, INT32 style, const WmRect& rect);
  ~CWsSpin() override;

  // ---- Window slots -------------------------------------------------------------------
  BOOL OnReloadLayout() override;
  virtual BOOL SetSelectedItemIndex(INT32 posItem);
  virtual BOOL SetTitle(const MCHAR* text);
  BOOL FocusIn(WmState* pState, const WmEvent& event) override;
  BOOL FocusOut(WmState* pState, const WmEvent& event) override;
  BOOL KeyPressed(WmState* pState, const WmEvent& event) override;
  BOOL KeyReleased(WmState* pState, const WmEvent& event) override;
  BOOL TouchIndicated(WmState* pState, const WmEvent& event) override;
  BOOL TouchPressed(WmState* pState, const WmEvent& event) override;
  BOOL TouchReleased(WmState* pState, const WmEvent& event) override;
  BOOL Draw(WmState* pState, const WmEvent& event) override;
  BOOL Resize(WmState* pState, const WmEvent& event) override;
  virtual BOOL DrawSpinBox(HGC hGC, BOOL bFocused);
  virtual BOOL DrawSpinText(BOOL bFocused);
  virtual BOOL SetColor(BOOL bFocus);
  virtual BOOL SetColorItemStartIndex(INT32 start);
  virtual BOOL SetColorItemSelectedPossition(INT32 pos);
  virtual COLOR GetSelectedItemColor();
  virtual BOOL SetColorItemMaxCount(INT32 count);
  virtual BOOL SetItemColorStartPos(INT32 pos);
  virtual BOOL SetItemColorSelectedPos(INT32 pos);
  virtual BOOL DrawStyle();
  virtual void _SlideTimerCallback();
  virtual BOOL OperationLeft();
  virtual BOOL OperationRight();
  virtual BOOL IsItemLongText();
  virtual INT32 GetCurrentItemTextWidth();
  virtual BOOL Refresh();
  void OnTimer(CWsTimerAdaptor* pAdaptor) override;

  BOOL Initialize(const WmRect& rect, INT32 style);
  BOOL Resize();

  // ---- Items ---------------------------------------------------------------------------
  BOOL AddTextItem(const MCHAR* text);
  BOOL AddItem(const MCHAR* text, WmBitmap* pbmNormal, WmBitmap* pbmSelected);
  BOOL InsertTextItem(INT32 posItem, const MCHAR* text);
  BOOL InsertItem(INT32 posItem, const MCHAR* text, WmBitmap* pbmNormal, WmBitmap* pbmSelected);
  BOOL DeleteItem(INT32 posSpinItem);
  BOOL DeleteAllItems();
  INT32 GetItemCount() const { return m_itemCount; }
  // buffer holds SPIN_TEXT_SIZE cells.
  BOOL GetTextItem(INT32 posItem, MCHAR* buffer);
  BOOL GetItem(INT32 posItem, MCHAR* buffer, WmBitmap** ppbmNormal, WmBitmap** ppbmSelected);
  BOOL SetTextItem(INT32 posItem, const MCHAR* text);
  BOOL SetItem(INT32 posItem, const MCHAR* text, WmBitmap* pbmNormal, WmBitmap* pbmSelected);
  BOOL GetPositionByText(const MCHAR* text, INT32* pPos);
  BOOL GetFillColorItem(INT32 posItem, INT32* pColor);
  BOOL GetTextColorItem(INT32 posItem, INT32* pColor);
  BOOL SetFillColorItem(INT32 posItem, INT32 color);
  BOOL SetTextColorItem(INT32 posItem, INT32 color);
  BOOL SetDefaultSpinTextColor(COLOR color);
  COLOR GetDefaultSpinTextColor() const { return m_spintextColor; }
  BOOL SetDefaultSpinFillColor(COLOR color);
  COLOR GetDefaultSpinFillColor() const { return m_spinfillColor; }
  COLOR GetBoundaryColor() const { return m_boundaryColor; }
  INT32 GetSelectedItemIndex() const { return m_iSelectedItem; }

  // ---- Title ---------------------------------------------------------------------------
  // buffer holds SPIN_TITLE_SIZE cells.
  BOOL GetTitle(MCHAR* buffer);
  BOOL SetIcon(WmBitmap* pbmFocused, WmBitmap* pbmNotFocused);
  BOOL SetIconTail(WmBitmap* pbmFocused, WmBitmap* pbmNotFocused);
  BOOL DeleteIconTail();
  BOOL SetTitleArrow(BOOL bDraw);
  BOOL GetTitleArrow(BOOL* pbDraw);
  BOOL SetBgType(WsSpinBgType type);

  // ---- Arrow state -------------------------------------------------------------------
  void SetRightKeyPressed(BOOL b) { m_bRightKeyPressed = b; }
  BOOL IsRightKeyPressed() const { return m_bRightKeyPressed; }
  void SetLeftKeyPressed(BOOL b) { m_bLeftKeyPressed = b; }
  BOOL IsLeftKeyPressed() const { return m_bLeftKeyPressed; }
  void SetKeyPressed(BOOL b) { m_bKeyPressed = b; }
  BOOL IsKeyPressed() const { return m_bKeyPressed; }
  BOOL IsFocused() const { return m_bFocused; }
  const WmRect& GetLeftTouchArea() const { return m_rcLeftTouchArea; }
  const WmRect& GetRightTouchArea() const { return m_rcRightTouchArea; }
  const WmRect& GetItemTextRect() const { return m_rcItemText; }
  const WmRect& GetSpinBoxRect() const { return m_rcSpinBox; }
  INT32 GetSlideType() const { return m_slideType; }
  INT32 GetSlideTextX() const { return m_slideTextX; }
  BOOL IsTextSliding() const { return m_bTextSlide; }
  BOOL HasSlideTimer() const { return m_pTimer != nullptr; }

 protected:
  // The text of the selected item (item 0 when none, "" without items).
  const MCHAR* SelectedText() const;
  BOOL IsNoTitleStyle() const { return (GetWindowStyle() & SPIN_STYLE_NO_TITLE_ANY) != 0; }
  BOOL IsPopupStyle() const { return (GetWindowStyle() & SPIN_STYLE_POPUP) != 0; }
  BOOL HasStyle(INT32 bits) const { return (GetWindowStyle() & bits) != 0; }
  BOOL ParentIsDialog() const;
  BOOL IsMainFocus() const;
  // Sends SPIN_NOTIFY_ITEM_CHANGED; redraws and shows the spin (or, with
  // bMain, its main window) only when the listener handled it and the
  // window still exists. FALSE when the window is gone.
  BOOL NotifyChangedAndRedraw(UINT16 code, INT32 index, BOOL bMain);
  void ResetMarquee();
  void ReleaseTimer();
  void StartTimer(UINT32 timeout);
  void RedrawAndShow();
  // Arrow layout: positions of both arrows on the row y.
  void PlaceArrows(INT32 leftX, INT32 y);
  // Chooses the left and right arrow pictures of the base rules.
  void ChooseArrows(BOOL bFocused, WmBitmap** ppLeft, WmBitmap** ppRight) const;
  BOOL DrawBackground(HGC hGC, BOOL bFocused);
  BOOL DrawTitleText(BOOL bFocused);
  // Cuts the text from its end (U+20AD before the cut) until it is
  // narrower than width in the GC's font; FALSE when it already fits.
  static BOOL GetAbbreviatedText(HGC hGC, MCHAR* text, INT32 width);
  void SlideEndCheck(INT32 x);
  // Text of a marquee or abbreviated line into a sub-GC already set up;
  // `who` names the drawing step in its failure lines.
  void DrawLine(HGC hGC, const MCHAR* text, INT32 rectW, INT32 rectH, BOOL bSlide, INT32* pOffset,
                BOOL* pbSliding, BOOL bCenter, const char* who = "CWsSpin::DrawSpinText");
  HFNT ItemFont() const;
  static WmBitmap* LoadSpinBitmap(INT32 index);
  // A picture of the wheel list file (string NV item 229).
  static WmBitmap* LoadWheelListBitmap(INT32 index);

  BOOL m_bFocused;
  HTimer m_hTimer;
  HTimer m_hLongPressTimer;
  CWsTimerAdaptor* m_pTimer;
  WmBitmap* m_pbmButtonLeftUp;
  WmBitmap* m_pbmButtonRightUp;
  WmBitmap* m_pbmButtonLeftDown;
  WmBitmap* m_pbmButtonRightDown;
  BOOL m_bTouchInd;
  WmRect m_rcLeftTouchArea;
  WmRect m_rcRightTouchArea;
  WmBitmap* m_pbmTitleNotFocused;
  WmBitmap* m_pbmTitleFocused;
  WmBitmap* m_pbmTitleTailIconNotFocused;
  WmBitmap* m_pbmTitleTailIconFocused;
  WmBitmap* m_pbmNormal[SPIN_ITEM_NUM_MAX];
  WmBitmap* m_pbmSelected[SPIN_ITEM_NUM_MAX];
  WmPoint m_ptTitleIcon;
  WmPoint m_ptTitleTailIcon;
  WmBitmap* m_pbmButtonLeftNoFocus;
  WmBitmap* m_pbmButtonRightNoFocus;
  WmBitmap* m_pbmButtonLeftFocus;
  WmBitmap* m_pbmButtonRightFocus;
  WmPoint m_ptLeftArrow;
  WmPoint m_ptRightArrow;
  BOOL m_bDrawArrow;
  BOOL m_bKeyPressed;
  BOOL m_bLeftKeyPressed;
  BOOL m_bRightKeyPressed;
  INT32 m_arrowWidth;
  INT32 m_arrowHeight;
  WmRect m_rcSpinBox;
  WmBitmap* m_arrPbmSpinBox[SPIN_BOX_SET_COUNT * SPIN_BOX_BITMAP_COUNT];
  WsSpinBgType m_bgType;
  MCHAR m_mszTitle[SPIN_TITLE_SIZE];
  MCHAR m_mszText[SPIN_ITEM_NUM_MAX][SPIN_TEXT_SIZE];
  WmRect m_rcTitleText;
  WmRect m_rcItemText;
  INT32 m_slideTitleGuideX;
  INT32 m_slideSpinGuideX;
  INT32 m_slideTitleX;
  INT32 m_slideTextX;
  BOOL m_bTitleSlide;
  BOOL m_bTextSlide;
  BOOL m_bTitleIsLong;
  INT32 m_slideType;
  COLOR m_topBorderColor;
  COLOR m_bottomBorderColor;
  COLOR m_boundaryColor;
  COLOR m_spinfillColor;
  COLOR m_spintextColor;
  INT32 m_fillColor[SPIN_ITEM_NUM_MAX];
  INT32 m_textColor[SPIN_ITEM_NUM_MAX];
  INT32 m_itemCount;
  INT32 m_iSelectedItem;
  BOOL m_bUseIcon;
  BOOL m_bOnWheelList;

 private:
  BOOL LoadArrow();
  void LoadSpinBoxBitmap();
  BOOL CheckPos(INT32 posItem) const;
  // Copies text into slot pos, cut to SPIN_TEXT_LEN_MAX; FALSE when cut.
  BOOL StoreText(INT32 pos, const MCHAR* text, const char* who);
  // Opens a place at pos (items pos..count-1 move up one).
  void OpenSlot(INT32 pos);
  void SpinTouchFlicked(const WmEvent& event);
  BOOL InArea(const WmRect& area, INT32 x, INT32 y) const;
};
