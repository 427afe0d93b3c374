// CWsComboBox: the combo box (window type WINDOW_COMBOBOX, class name
// "CWsComboBox"). It shows one value in a frame with a down-arrow button,
// an optional title beside or above it with up to three title icons, and a
// drop-down list to choose the value from. It owns three windows: on a key
// handset an input-box edit field over its text area, a popup under the
// application's main window that holds the drop-down, and the extended list
// inside that popup. On a touch screen the box draws its text itself and
// edits it in a full-screen virtual edit.
//
// Sources: CWsComboBox.cpp (creation, destruction, title, text and item
// operations), CWsComboBoxDraw.cpp (layout, drawing, slide timers),
// CWsComboBoxInput.cpp (drop-down, keys, touches, focus, the event
// adaptors on the edit field, list, popup and virtual edit, the
// notifications).
//
// Relies on the widget conventions (WsWidget.h), the main window, the popup,
// the extended list, the edit field, the widget timers, the configuration
// tables, the resource manager's window and system bitmaps, the NV store,
// the text objects of the graphics service and the application sound
// service.
#pragma once

#include "CWsTimerAdaptor.h"
#include "WsListeners.h"
#include "WsWidget.h"
#include "graphics/WmTextObj.h"

class CWsComboBox;

// ---- Limits --------------------------------------------------------------------------------
constexpr int MAX_COMBOBOX_ITEM_TEXT = 2048;  // characters of a text or item
constexpr int MAX_COMBOBOX_TITLE_ICON = 3;    // title icon slots
constexpr int MAX_COMBOBOX_TITLE_TEXT = 128;  // title buffer, terminator included
constexpr const char* COMBOBOX_RSRC_FILENAME = "WsRsrcComboBox.rbm";
// Width of the bitmap column of a LIST_BITMAP box.
constexpr int COMBOBOX_LIST_BITMAP_WIDTH = 66;
// Slide step period of long titles and texts (ms).
constexpr UINT32 COMBOBOX_SLIDE_MS = 200;
// System bitmaps of the TAB background (normal and white theme).
constexpr INT32 COMBOBOX_BG_SYSBITMAP = 481;
constexpr INT32 COMBOBOX_BG_SYSBITMAP_WHITE = 648;
constexpr int COMBOBOX_THEME_WHITE = 3;  // NV_SI_MY_THEME_STYLE value
constexpr int COMBOBOX_THEME_SYSCOLOR = 151;
// Touch-blocking area id of the open list.
constexpr int COMBOBOX_LIST_TOUCH_AREA = 1;

// ---- Style word ----------------------------------------------------------------------------
constexpr INT32 COMBOBOX_STYLE_NONE = 0x00000000;
constexpr INT32 COMBOBOX_STYLE_NORMAL = 0x00000001;
constexpr INT32 COMBOBOX_STYLE_SIMPLE = 0x00000002;
constexpr INT32 COMBOBOX_STYLE_TAB = 0x00000004;
constexpr INT32 COMBOBOX_STYLE_FREE_SIZE = 0x00000008;
constexpr INT32 COMBOBOX_STYLE_DROP_DOWN = 0x00000010;
constexpr INT32 COMBOBOX_STYLE_DROP_DOWN_LIST = 0x00000020;
constexpr INT32 COMBOBOX_STYLE_TITLE_LEFT = 0x00000040;
constexpr INT32 COMBOBOX_STYLE_TITLE_TOP = 0x00000080;
constexpr INT32 COMBOBOX_STYLE_FRAME = 0x00000100;
constexpr INT32 COMBOBOX_STYLE_LIST_FRAME = 0x00000200;
constexpr INT32 COMBOBOX_STYLE_LIST_AUTOSIZE_V = 0x00000400;
constexpr INT32 COMBOBOX_STYLE_DROP_DOWN_ON_FULL_POPUP = 0x00000800;
constexpr INT32 COMBOBOX_STYLE_SLIDE = 0x00001000;
constexpr INT32 COMBOBOX_STYLE_PROGRESS = 0x00002000;
constexpr INT32 COMBOBOX_STYLE_HISTORY = 0x00004000;
constexpr INT32 COMBOBOX_STYLE_RETURN_FOCUS = 0x00008000;
constexpr INT32 COMBOBOX_STYLE_ALWAYS_SHOW_LIST = 0x00010000;
constexpr INT32 COMBOBOX_STYLE_ALWAYS_SEL_ITEM = 0x00020000;
constexpr INT32 COMBOBOX_STYLE_INACTIVE_TEXT = 0x00040000;
constexpr INT32 COMBOBOX_STYLE_LIST_BITMAP = 0x00080000;
constexpr INT32 COMBOBOX_TITLE_LEFT_ALIGN = 0x00100000;
constexpr INT32 COMBOBOX_TITLE_CENTER_ALIGN = 0x00200000;
constexpr INT32 COMBOBOX_TITLE_RIGHT_ALIGN = 0x00400000;
constexpr INT32 COMBOBOX_TITLE_BITMAP_LEFT_ALIGN = 0x01000000;
constexpr INT32 COMBOBOX_TITLE_BITMAP_CENTER_ALIGN = 0x02000000;
constexpr INT32 COMBOBOX_TITLE_BITMAP_RIGHT_ALIGN = 0x04000000;
constexpr INT32 COMBOBOX_TITLE_BITMAP_USER_ALIGN = 0x08000000;
constexpr INT32 COMBOBOX_STYLE_BODY = 0x10000000;
constexpr INT32 COMBOBOX_STYLE_SIMPLE_DROP_DOWN = COMBOBOX_STYLE_SIMPLE | COMBOBOX_STYLE_FRAME |
                                                  COMBOBOX_STYLE_LIST_FRAME |
                                                  COMBOBOX_STYLE_DROP_DOWN;
constexpr INT32 COMBOBOX_STYLE_SIMPLE_DROP_DOWN_LIST =
    COMBOBOX_STYLE_SIMPLE | COMBOBOX_STYLE_FRAME | COMBOBOX_STYLE_LIST_FRAME |
    COMBOBOX_STYLE_DROP_DOWN_LIST;
// What a TAB box always gets.
constexpr INT32 COMBOBOX_TAB_FORCED_STYLE = 0x1109360;
static_assert(COMBOBOX_TAB_FORCED_STYLE ==
              (COMBOBOX_STYLE_FRAME | COMBOBOX_STYLE_LIST_FRAME | COMBOBOX_STYLE_TITLE_LEFT |
               COMBOBOX_STYLE_DROP_DOWN_LIST | COMBOBOX_STYLE_SLIDE | COMBOBOX_STYLE_RETURN_FOCUS |
               COMBOBOX_TITLE_LEFT_ALIGN | COMBOBOX_TITLE_BITMAP_LEFT_ALIGN));

// ---- Notifications (to the box's own window) -----------------------------------------------
constexpr UINT16 COMBOBOX_NOTIFY_ITEM_SELECTED = WsNotifyCode(COMBOBOX_NOTIFY_BASE, 1);
constexpr UINT16 COMBOBOX_NOTIFY_EDIT_CHANGE = WsNotifyCode(COMBOBOX_NOTIFY_BASE, 2);
constexpr UINT16 COMBOBOX_NOTIFY_CLOSEUP = WsNotifyCode(COMBOBOX_NOTIFY_BASE, 3);
constexpr UINT16 COMBOBOX_NOTIFY_DROPDOWN = WsNotifyCode(COMBOBOX_NOTIFY_BASE, 4);
constexpr UINT16 COMBOBOX_NOTIFY_SETFOCUS = WsNotifyCode(COMBOBOX_NOTIFY_BASE, 5);   // not sent
constexpr UINT16 COMBOBOX_NOTIFY_KILLFOCUS = WsNotifyCode(COMBOBOX_NOTIFY_BASE, 6);  // not sent
constexpr UINT16 COMBOBOX_NOTIFY_PRESS_DOWNBUTTON = WsNotifyCode(COMBOBOX_NOTIFY_BASE, 7);
constexpr UINT16 COMBOBOX_NOTIFY_PRESS_TEXT = WsNotifyCode(COMBOBOX_NOTIFY_BASE, 8);
constexpr UINT16 COMBOBOX_NOTIFY_LIST_SETFOCUS = WsNotifyCode(COMBOBOX_NOTIFY_BASE, 9);
static_assert(COMBOBOX_NOTIFY_ITEM_SELECTED == 0x0501 && COMBOBOX_NOTIFY_LIST_SETFOCUS == 0x0509);

// Why the list opens or closes (ShowList's data word, the refill callback's
// second argument).
constexpr ULONG COMBOBOX_LIST_DATA_PLAIN = 0;   // plain open, close without a choice
constexpr ULONG COMBOBOX_LIST_DATA_CHOICE = 1;  // close taking the focused item
constexpr ULONG COMBOBOX_LIST_DATA_TEXT = 2;    // the text was touched
constexpr ULONG COMBOBOX_LIST_DATA_BUTTON = 3;  // the arrow button or VK_HP_ENTER
constexpr ULONG COMBOBOX_LIST_DATA_SILENT = 4;  // rotation: no redraw, restore or notification

// Notifications of the virtual edit the box listens for.
constexpr UINT16 COMBOBOX_VEDIT_NOTIFY_SELECTED = WsNotifyCode(VEDIT_NOTIFY_BASE, 1);
constexpr UINT16 COMBOBOX_VEDIT_NOTIFY_CANCELED = WsNotifyCode(VEDIT_NOTIFY_BASE, 2);

// ---- Enumerations --------------------------------------------------------------------------
enum WsComboBoxDropPos : INT8 {
  COMBOBOX_DROP_POS_INVALID = -1,
  COMBOBOX_DROP_POS_UP = 0,
  COMBOBOX_DROP_POS_DOWN = 1,
};

enum WsComboBoxListProcessing : INT8 {
  COMBOBOX_LIST_PROCESSING_INVALID = -1,
  COMBOBOX_LIST_PROCESSING_SHOW = 0,
  COMBOBOX_LIST_PROCESSING_HIDE = 1,
  COMBOBOX_LIST_PROCESSING_MAX = 2,
};

// Refill callback: the box handle and the open request's data word.
typedef void (*WsCBXItemReSetProc)(int hWinComboBox, unsigned long iData);
typedef WsCBXItemReSetProc CBX_ITEMRESET_PROC;

// The creation record of the flat interface.
typedef struct tagCREATECOMBOBOXSTRUCT {
  RSRC_CREATE_STRUCT_HEAD;
  int iMaxLineCount;
} WsCreateComboBoxStruct;

// ---- Event adaptors ------------------------------------------------------------------------
// Each holds the box and hands the events it overrides to the box's handler
// of the same name; every other event passes on.
class CWsComboBoxEditFieldEventAdaptor : public VEZU::CWmKeyEventAdaptor,
                                         public VEZU::CWmTouchEventAdaptor,
                                         public VEZU::CWmFocusEventAdaptor,
                                         public VEZU::CWmWindowEventAdaptor {
 public:
  MEM_DECLARE_OPERATORS()
  explicit CWsComboBoxEditFieldEventAdaptor(CWsComboBox* p) : m_pComboBox(p) {}
  BOOL KeyPressed(WmState* pState, const WmEvent& event) override;
  BOOL KeyReleased(WmState* pState, const WmEvent& event) override;
  BOOL TouchPressed(WmState* pState, const WmEvent& event) override;
  BOOL TouchReleased(WmState* pState, const WmEvent& event) override;
  BOOL TouchDoublePressed(WmState* pState, const WmEvent& event) override;
  BOOL FocusIn(WmState* pState, const WmEvent& event) override;
  BOOL FocusOut(WmState* pState, const WmEvent& event) override;
  BOOL Draw(WmState* pState, const WmEvent& event) override;
  BOOL Destroy(WmState* pState, const WmEvent& event) override;

 private:
  CWsComboBox* m_pComboBox;
};

class CWsComboBoxListEventAdaptor : public VEZU::CWmKeyEventAdaptor,
                                    public VEZU::CWmTouchEventAdaptor,
                                    public VEZU::CWmFocusEventAdaptor,
                                    public VEZU::CWmWindowEventAdaptor {
 public:
  MEM_DECLARE_OPERATORS()
  explicit CWsComboBoxListEventAdaptor(CWsComboBox* p) : m_pComboBox(p) {}
  BOOL KeyPressed(WmState* pState, const WmEvent& event) override;
  BOOL KeyReleased(WmState* pState, const WmEvent& event) override;
  BOOL TouchPressed(WmState* pState, const WmEvent& event) override;
  BOOL TouchMoved(WmState* pState, const WmEvent& event) override;
  BOOL TouchReleased(WmState* pState, const WmEvent& event) override;
  BOOL FocusIn(WmState* pState, const WmEvent& event) override;
  BOOL FocusOut(WmState* pState, const WmEvent& event) override;
  BOOL Draw(WmState* pState, const WmEvent& event) override;
  BOOL Notify(WmState* pState, const WmEvent& event) override;
  BOOL Resize(WmState* pState, const WmEvent& event) override;
  BOOL Rotate(WmState* pState, const WmEvent& event) override;
  BOOL Destroy(WmState* pState, const WmEvent& event) override;

 private:
  CWsComboBox* m_pComboBox;
};

class CWsComboBoxPopupEventAdaptor : public VEZU::CWmWindowEventAdaptor {
 public:
  MEM_DECLARE_OPERATORS()
  explicit CWsComboBoxPopupEventAdaptor(CWsComboBox* p) : m_pComboBox(p) {}
  BOOL Draw(WmState* pState, const WmEvent& event) override;
  BOOL Destroy(WmState* pState, const WmEvent& event) override;

 private:
  CWsComboBox* m_pComboBox;
};

class CWsComboBoxVirtualEditEventAdaptor : public VEZU::CWmWindowEventAdaptor {
 public:
  MEM_DECLARE_OPERATORS()
  explicit CWsComboBoxVirtualEditEventAdaptor(CWsComboBox* p) : m_pComboBox(p) {}
  BOOL Notify(WmState* pState, const WmEvent& event) override;

 private:
  CWsComboBox* m_pComboBox;
};

// ---- The box -------------------------------------------------------------------------------
class CWsComboBox : public VEZU::CWmWindow,
                    public CWsKeyListener,
                    public CWsWindowListener,
                    public CWsFocusListener,
                    public CWsTouchListener,
                    public CWsTimerSubscription {
 public:
  MEM_DECLARE_OPERATORS()
  // ---- Creation (CWsComboBox.cpp) ----
  static CWsComboBox* Create(int hWinParent, int style, int iMaxDropLineCount, int rectX, int rectY,
                             int rectW, int rectH, WsListenerVector* pWinListeners = nullptr);
  static CWsComboBox* CreateInForm(int hWinParent, int style, int iMaxDropLineCount, int did,
                                   int form, int item, WsListenerVector* pWinListeners = nullptr);
  // The box a handle names, or null.
  static CWsComboBox* FromHandle(HWIN hWin);

  CWsComboBox(WmScreen screen, HWIN hWinParent, INT32 style, const WmRect& rect,
              int iMaxDropLineCount);
  ~CWsComboBox() override;

  // ---- Window-core handlers ----
  BOOL OnReloadLayout() override;
  BOOL KeyPressed(WmState* pState, const WmEvent& event) override;
  BOOL KeyReleased(WmState* pState, const WmEvent& event) override;
  BOOL FocusIn(WmState* pState, const WmEvent& event) override;
  BOOL FocusOut(WmState* pState, const WmEvent& event) override;
  BOOL Draw(WmState* pState, const WmEvent& event) override;
  BOOL Resize(WmState* pState, const WmEvent& event) override;
  // While the box is still in the window trees: its popup (with the list)
  // goes and its adaptors leave the windows they listen to.
  BOOL Destroy(WmState* pState, const WmEvent& event) override;
  BOOL TouchPressed(WmState* pState, const WmEvent& event) override;
  BOOL TouchReleased(WmState* pState, const WmEvent& event) override;
  void OnTimer(CWsTimerAdaptor* pAdaptor) override;

  BOOL Initialize(int iMaxDropLineCount);
  BOOL Resize();

  // ---- Title ----
  BOOL SetTitleText(const MCHAR* mszTitle);
  BOOL GetTitleText(MCHAR* mszTitle);
  HTEXT GetTitleTextHandle() const { return m_hTextTitle; }
  BOOL SetTitleFont(HFNT hFont);
  HFNT GetTitleFont() const { return m_fntTitle; }
  BOOL SetTitleTextColor(COLOR focused, COLOR normal);
  BOOL GetTitleTextColor(COLOR* pFocused, COLOR* pNormal) const;
  BOOL SetTitleSlidingAction(INT32 action);
  BOOL GetTitleSlidingAction(INT32* pAction) const;
  BOOL AddTitleBitmap(WmPoint* ptFocused, WmBitmap* pbmFocused, WmPoint* ptNormal,
                      WmBitmap* pbmNormal);
  BOOL InsertTitleBitmap(int i, WmPoint* ptFocused, WmBitmap* pbmFocused, WmPoint* ptNormal,
                         WmBitmap* pbmNormal);
  BOOL SetTitleBitmap(int i, WmPoint* ptFocused, WmBitmap* pbmFocused, WmPoint* ptNormal,
                      WmBitmap* pbmNormal);
  int DeleteTitleBitmap(int i);
  BOOL DeleteAllTitleBitmap();
  int GetTitleBitmapCount() const;
  BOOL GetTitleBitmap(int i, WmPoint* ptFocused, WmBitmap** ppbmFocused, WmPoint* ptNormal,
                      WmBitmap** ppbmNormal);

  // ---- Text and edit part ----
  HWIN GetEditHandle() const;
  BOOL SetEditTextFont(HFNT hFont);
  HFNT GetEditTextFont() const { return m_fntEditText; }
  BOOL SetEditTextColor(COLOR focused, COLOR normal);
  BOOL GetEditTextColor(COLOR* pFocused, COLOR* pNormal) const;
  BOOL SetEditBgColor(COLOR focused, COLOR normal);
  BOOL GetEditBgColor(COLOR* pFocused, COLOR* pNormal) const;
  BOOL SetEditText(const MCHAR* mszText);
  BOOL GetEditText(MCHAR* buf, int len) const;
  int GetEditTextLength() const;
  BOOL ChangeEditText(int iIndex, const MCHAR* mszText);
  BOOL EnableEditText(BOOL bEnable);
  BOOL IsEditTextEnabled() const { return HasStyle(COMBOBOX_STYLE_DROP_DOWN); }
  BOOL SetEditWidth(int w);
  int GetEditWidth() const { return m_nEditWidth; }
  BOOL SetEditTextSliding(BOOL b);
  BOOL GetEditTextSliding() const { return m_bSetTextSlide; }
  BOOL SetTextMaxLength(int n);
  int GetTextMaxLength() const { return m_nTextMaxLength; }
  BOOL EnableProgress(BOOL b);
  BOOL IsEnabledProgress() const { return m_bEnabledProgress; }
  BOOL IsProgressEnable() const { return HasStyle(COMBOBOX_STYLE_PROGRESS); }
  BOOL SetProgressRange(int min, int max);
  BOOL GetProgressRange(int* pMin, int* pMax) const;
  BOOL SetProgressPos(int pos);
  int GetProgressPos() const;
  BOOL SetProgressStep(int step);
  int GetProgressStep() const;
  int StepProgress();
  BOOL SetBgBitmap(WmBitmap* focused, WmBitmap* normal);
  BOOL GetBgBitmap(WmBitmap** ppFocused, WmBitmap** ppNormal) const;
  const MCHAR* PeekText() const { return m_mszText; }

  // ---- Items ----
  BOOL AddItem(WmBitmap* pbm, const MCHAR* mszText);
  BOOL AddTextItem(const MCHAR* mszText);
  BOOL InsertItem(int i, WmBitmap* pbm, const MCHAR* mszText);
  BOOL InsertTextItem(int i, const MCHAR* mszText);
  BOOL SetItem(int i, WmBitmap* pbm, const MCHAR* mszText);
  BOOL SetTextItem(int i, const MCHAR* mszText);
  BOOL DeleteItem(int i);
  BOOL DeleteAllItems();
  int GetItemCount();
  BOOL GetTextItem(int i, MCHAR* buf, int len);
  BOOL GetBitmapItem(int i, WmBitmap** ppbm);
  int FindTextItem(int iStartAfter, const MCHAR* mszText);
  int StrnCmp(int iStartAfter, const MCHAR* mszText, int len);
  BOOL SetCurSelItem(int i);
  int GetCurSelItemIndex();
  int GetStoredSelection() const { return m_nCurSelectedItemIndex; }
  BOOL SetTopItemIndex(int i);
  int GetTopItemIndex();
  BOOL SetBottomItemIndex(int i);
  int GetBottomItemIndex();
  BOOL EnableItem(int i, BOOL b);
  BOOL GetItemEnabled(int i);
  BOOL SetBitmap(WmBitmap* pbm);
  BOOL SetTextItemFont(HFNT hFont);
  HFNT GetTextItemFont() const { return m_fntTextItem; }
  BOOL SetItemTextColor(COLOR focused, COLOR normal);
  BOOL GetItemTextColor(COLOR* pFocused, COLOR* pNormal) const;
  BOOL SetItemBgColor(COLOR focused, COLOR normal);
  BOOL GetItemBgColor(COLOR* pFocused, COLOR* pNormal) const;
  BOOL SetItemHeight(int h);
  int GetItemHeight() const { return m_nItemHeight; }
  BOOL SetMaxItemLineCount(int n);
  int GetMaxItemLineCount() const { return m_nMaxLineCount; }
  int GetDefaultMaxLineCount() const { return m_nDefaultMaxLineCount; }
  BOOL SetDropListWidth(int w);
  int GetDropListWidth() const { return m_nDropListWidth; }
  HWIN GetDropListHandle() const { return m_hWinListEx; }
  HWIN GetPopupHandle() const { return m_hWinPopup; }
  BOOL GetDropState() const { return m_bDropState; }
  BOOL SetDropEffect(BOOL b);
  BOOL GetDropEffect() const { return m_bDropEffect; }
  BOOL SetItemResetProc(WsCBXItemReSetProc proc);
  BOOL SetTouchSound(BOOL b);
  BOOL GetTouchSound() const { return m_bTouchSound; }
  BOOL SetTensionEffectEnable(BOOL b);
  BOOL ResizeComboBox();
  int SetMainItem(int, int) { return 0; }
  int SelectItem(int) { return 0; }
  int GetSelectedItemIndex() { return 0; }
  int EnableEditKey(int) { return 0; }

  // ---- Layout (CWsComboBoxDraw.cpp) ----
  BOOL ReCalcRect();
  BOOL ReCalcObjectWidth();
  BOOL CalcDropPosition();
  BOOL CalcListFrameRect();
  BOOL CalcListExRect();
  BOOL CalcTitleBitmapPos();
  const WmRect& GetArrowRect() const { return m_rcDownArrowButton; }
  const WmRect& GetEditFrameRect() const { return m_rcEditFrameRect; }
  const WmRect& GetEditWinRect() const { return m_rcEditWinRect; }
  const WmRect& GetTitleRect() const { return m_rcTitleRect; }
  const WmRect& GetTitleTextRect() const { return m_rcDspTitleText; }
  const WmRect& GetDropFrameRect() const { return m_rcDropDownFrameRect; }
  const WmRect& GetListRect() const { return m_rcListExWinRect; }
  WsComboBoxDropPos GetDropPos() const { return m_dropPos; }
  BOOL IsTextSlideTimerRunning() const { return m_pTextSlideTimer != nullptr; }
  BOOL IsTitleSlideTimerRunning() const { return m_pTitleSlideTimer != nullptr; }
  static void ConvertText(MCHAR* dest, const MCHAR* src, HFNT hFont, int width);

  // ---- Drawing ----
  BOOL LoadBgBitmap();
  BOOL DrawFrame(HGC hGC, BOOL bFocused);
  BOOL DrawTitle(HGC hGC, BOOL bFocused);
  BOOL DrawCtrlFrame(HGC hGC, BOOL bFocused);
  BOOL DrawCtrlFrameSimple(HGC hGC, BOOL bFocused);
  BOOL DrawProgress(HGC hGC);
  BOOL DrawItemBitmap(HGC hGC);
  BOOL DrawText(HGC hGC, BOOL bFocused);
  BOOL DrawListFrame(HGC hGC, BOOL bFocused);

  // ---- Drop-down and input (CWsComboBoxInput.cpp) ----
  BOOL ShowList(BOOL bSaved, BOOL bChangeFocus, ULONG iData);
  BOOL ShowDrop(BOOL bShow);
  BOOL ShowVirtualEdit(BOOL bShow, BOOL bSaved, BOOL bChangeFocus);
  BOOL EditFieldKeyPressed(WmState* pState, const WmEvent& event);
  BOOL EditFieldKeyReleased(WmState* pState, const WmEvent& event);
  BOOL EditFieldTouchPressed(WmState* pState, const WmEvent& event);
  BOOL EditFieldTouchReleased(WmState* pState, const WmEvent& event);
  BOOL EditFieldTouchDBPressed(WmState* pState, const WmEvent& event);
  BOOL EditFieldFocus(WmState* pState, const WmEvent& event);
  BOOL EditFieldDraw(WmState* pState, const WmEvent& event);
  BOOL ListKeyPressed(WmState* pState, const WmEvent& event);
  BOOL ListKeyReleased(WmState* pState, const WmEvent& event);
  BOOL ListTouchPressed(WmState* pState, const WmEvent& event);
  BOOL ListTouchMoved(WmState* pState, const WmEvent& event);
  BOOL ListTouchReleased(WmState* pState, const WmEvent& event);
  BOOL ListFocus(WmState* pState, const WmEvent& event);
  BOOL ListDraw(WmState* pState, const WmEvent& event);
  BOOL ListNotify(WmState* pState, const WmEvent& event);
  BOOL ListResize(WmState* pState, const WmEvent& event);
  BOOL ListRotate(WmState* pState, const WmEvent& event);
  BOOL PopupDraw(WmState* pState, const WmEvent& event);
  BOOL VirtualEditNotify(WmState* pState, const WmEvent& event);

  // A window the box owns is being destroyed before the box: the box's
  // adaptor leaves it and the box forgets the handle, so no window keeps a
  // listener that the box deletes.
  void ChildDestroyed(HWIN hWin);

  // The focus window of the box's screen.
  HWIN ScreenFocus() const;
  // The box is the one drawn focused (focus on the box, its list or popup).
  BOOL IsDrawnFocused() const;
  BOOL HasStyle(INT32 bits) const { return (GetWindowStyle() & bits) != 0; }

 private:
  friend class CWsComboBoxListEventAdaptor;
  // Sends code to the box itself; FALSE when the box is gone afterwards.
  BOOL NotifyComboBox(UINT16 code, ULONG param1, ULONG param2);
  BOOL SetText(const MCHAR* mszText);
  BOOL IsPopupMode() const {
    return HasStyle(COMBOBOX_STYLE_DROP_DOWN_ON_FULL_POPUP | COMBOBOX_STYLE_BODY);
  }
  BOOL IsLandscape() const;
  BOOL IsTouch() const;
  INT32 Shape(INT32 id) const;
  // The TAB twin of a shape for a TAB box.
  INT32 TabShape(INT32 plainId, INT32 tabId) const;
  COLOR Color(INT32 id) const;
  HFNT Font(INT32 id) const;
  int ArrowWidth() const;
  int EditFrameHeight() const;
  int SimpleArrowWidth() const;
  int ThemeStyle() const;
  void FreeBgBitmaps();
  void ApplyDefaultItemForm();
  void LoadStyleInfo();
  void InitWidths();
  BOOL CalcArrowRect();
  BOOL CalcTitleRect();
  BOOL CalcTitleTextRect();
  BOOL CalcEditFrameRect();
  BOOL CalcEditWinRect();
  BOOL VerifySelf(BOOL bRequire) const;
  BOOL GetParentIntersect(WmRect* pRect) const;
  void DetachAndDestroyChildren();
  BOOL ShowListClose(BOOL bSaved, BOOL bChangeFocus, ULONG iData);
  BOOL ShowListOpen(BOOL bSaved, BOOL bChangeFocus, ULONG iData);
  int FindItemForText(const MCHAR* text);
  BOOL TakeFocusedItem(const char* gcFailure);
  // FALSE with the trace of a pressed or released event when the box is
  // disabled: its edit field then refuses keys and touches.
  BOOL EditFieldInputEnabled(BOOL bReleased) const;
  BOOL RedrawAndShow(HWIN hWin);
  BOOL VirtualKeypadShown() const;
  void DeleteTimer(CWsTimerAdaptor** pp);
  BOOL StartTimer(CWsTimerAdaptor** pp, const char* nameFormat);
  void TitleSlideStep();
  void TextSlideStep();
  int TouchZone(int x, int y) const;
  ULONG PressTextParam(int x, int y, BOOL bFrame) const;
  void DrawTitleAbbreviated();
  class CWsListEx* List() const;
  void StoreTitleBitmap(int i, const WmPoint& ptFocused, WmBitmap* pbmFocused,
                        const WmPoint& ptNormal, WmBitmap* pbmNormal);
  BOOL PutListItem(BOOL bInsert, int i, WmBitmap* pbm, BOOL bBitmapColumn, const MCHAR* mszText,
                   const char* who);
  BOOL ReplaceListItem(int i, WmBitmap* pbm, BOOL bBitmapColumn, const MCHAR* mszText);
  HWIN MainHandle() const;
  // Edit field on a key handset.
  BOOL EditFieldLive() const;
  void EditFieldSetText(const MCHAR* text);
  BOOL EditFieldGetText(MCHAR* buf, int len) const;

  CWsComboBoxVirtualEditEventAdaptor* m_pComboBoxVirtualEditEventAdaptor;
  CWsComboBoxEditFieldEventAdaptor* m_pComboBoxEditFieldEventAdaptor;
  CWsComboBoxPopupEventAdaptor* m_pComboBoxPopupEventAdaptor;
  CWsComboBoxListEventAdaptor* m_pComboBoxListEventAdaptor;
  WmRect m_rcDefaultComboBoxWinRect;
  WmRect m_rcComboBoxFrameRect;
  WmBitmap* m_pbmFocusedBg;
  WmBitmap* m_pbmNormalBg;
  WmBitmap* m_pbmListItem;
  BOOL m_bUserBgBitmap;
  WmRect m_rcTitleRect;
  WmRect m_rcDspTitleText;
  MCHAR m_mszTitle[MAX_COMBOBOX_TITLE_TEXT];
  HTEXT m_hTextTitle;
  HFNT m_fntTitle;
  COLOR m_colorTitleTextFocused, m_colorTitleTextNormal;
  COLOR m_colorEditTextDisable, m_colorEditBgDisable;
  COLOR m_colorTabEditTextDisable, m_colorTabEditBgDisable;
  CWsTimerAdaptor* m_pTitleSlideTimer;
  CWsTimerAdaptor* m_pTextSlideTimer;
  INT32 m_titleSlidingAction;
  WmBitmap* m_pbmTitleFocused[MAX_COMBOBOX_TITLE_ICON];
  WmBitmap* m_pbmTitleNormal[MAX_COMBOBOX_TITLE_ICON];
  WmPoint m_ptTitleFocused[MAX_COMBOBOX_TITLE_ICON];
  WmPoint m_ptTitleNormal[MAX_COMBOBOX_TITLE_ICON];
  MCHAR m_mszText[MAX_COMBOBOX_ITEM_TEXT + 1];
  MCHAR m_mszEditText[MAX_COMBOBOX_ITEM_TEXT + 1];
  HTEXT m_hTextText, m_hTextEditText;
  HFNT m_fntEditText;
  HWIN m_hWinVirtualMain, m_hWinVirtualEdit;
  HWIN m_hWinEditField;
  WmRect m_rcEditFrameRect;
  WmRect m_rcEditWinRect;
  int m_nEditWidth;
  COLOR m_colorEditTextFocused, m_colorEditBgFocused, m_colorEditTextNormal, m_colorEditBgNormal;
  BOOL m_bSetTextSlide;
  BOOL m_bEditWidthUserSetting;
  int m_nTextMaxLength;
  BOOL m_bEnabledProgress;
  int m_nPosMin, m_nPosMax, m_nPosCur, m_nStep;
  WmRect m_rcDownArrowButton;
  HWIN m_hWinPopup;
  HWIN m_hWinListEx;
  WmRect m_rcDropDownFrameRect;
  WmRect m_rcListExWinRect;
  int m_nDropListWidth;
  HFNT m_fntTextItem;
  COLOR m_colorItemTextFocused, m_colorItemBgFocused, m_colorItemTextNormal, m_colorItemBgNormal;
  int m_nItemHeight;
  int m_nDefaultMaxLineCount;
  int m_nMaxLineCount;
  BOOL m_bDropState;
  BOOL m_bDropEffect;
  int m_nCurSelectedItemIndex;
  WsComboBoxDropPos m_dropPos;
  BOOL m_bListWidthUserSetting;
  WmBitmap* m_pbmBackup;
  BOOL m_bKeyPressed;
  BOOL m_bTouchMoved;
  HWIN m_hWinFormerFocus;
  WsCBXItemReSetProc m_pResetItemsProc;
  WsComboBoxListProcessing m_ListExProcessing;
  BOOL m_bTouchSound;
  int m_nModifiedEditIndex;
};
