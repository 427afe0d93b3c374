// CWsDialog: the resource dialog (WINDOW_DIALOG), a form window whose child
// widgets ("items") come from a dialog resource. It creates the items in
// resource order, chains them in a focus order, hooks an event adaptor in
// front of every item so that it sees their keys, focus changes and
// touches first, keeps a thin vertical scroll bar, scrolls its content so
// that the focused item stays visible and reports item focus and selection
// to the application through notify events. Data exchange between items
// and application variables goes through CWsDialogDxInterface.
//
// The dialog has no scroll offset of its own: scrolling moves every item's
// window rectangle, so an item's y is its distance from the top of the
// visible area (negative: above the view).
//
// Creation, items, focus chain, data exchange, drawing and layout are in
// CWsDialog.cpp; keys, touches, scrolling and the flick-and-hold page slide
// in CWsDialogNavigation.cpp (the key moves shared with the scrolling
// dialog are in CWsDialogNavigation.h).
//
// Relies on the window manager core, the resource manager's dialog records
// and forms, the scroll bar and the item widgets (buttons, label, spin,
// slide, time editor, edit field).
#pragma once

#include <map>

#include "CWsDialogEventAdaptor.h"
#include "RsrcMgr.h"
#include "WsListeners.h"
#include "WsWidget.h"

constexpr int DLG_ITEM_COUNT_MAX = 80;  // rows of a dialog resource

constexpr INT32 DIALOG_STYLE_NORMAL = 0x0000;
constexpr INT32 DIALOG_STYLE_SCROLL = 0x0001;  // always reserve the scroll bar
constexpr INT32 DIALOG_STYLE_SCROLL_PERWINDOW = 0x0001;
constexpr INT32 DIALOG_STYLE_DYNAMIC = 0x0010;

constexpr UINT16 DIALOG_NOTIFY_ITEM_FOCUSED = 0x0601;
constexpr UINT16 DIALOG_NOTIFY_ITEM_SELECTED = 0x0602;

constexpr COLOR DLG_EXTRA_AREA_COLOR = 0xC618;  // around a narrower or shorter client area
constexpr COLOR DLG_EXTRA_AREA_EDGE = 0x8410;

constexpr UINT32 DIALOG_FLICK_SLIDE_PERIOD_MS = 50;

// Create records of the item kinds the resource loader does not read but
// the dialog creates (rows built by the application).
struct WsCreateEditTimeStruct {
  RSRC_CREATE_STRUCT_HEAD;
  INT32 fieldNumber;
  INT32 pFieldDigitNumber[5];
};
struct WsCreateSlideStruct {
  RSRC_CREATE_STRUCT_HEAD;
};

// The application's data-exchange hook.
struct WsDlgDataExchange {
  BOOL bSaveAndValidate;
  HWIN hWinDialog;
};
class CWsDialogDxInterface {
 public:
  virtual ~CWsDialogDxInterface() {}
  virtual BOOL DialogDx(const WmState* pState, WsDlgDataExchange* pDX) = 0;
};

// The data exchange of both dialogs (CWsDialog, CWsDialogEx) with an item
// the dialog has found: a button's, edit area's, edit field's or label's text, a check
// button's state, a spin's selection; saved into the application's
// variable when pDX->bSaveAndValidate, else set on the item. An item of
// another type is reported with the dialog class `who`.
void WsDlgExchangeText(WsDlgDataExchange* pDX, VEZU::CWmWindow* pItem, MCHAR* mszTextBuf,
                       int bufLength, const char* who);
void WsDlgExchangeCheck(WsDlgDataExchange* pDX, VEZU::CWmWindow* pItem, BOOL* pbCheck,
                        const char* who);
void WsDlgExchangeSpin(WsDlgDataExchange* pDX, VEZU::CWmWindow* pItem, int* pSpin, const char* who);

// The application's listener lists; each may be null. The dialog keeps the
// pointers: the vectors must outlive the dialog's construction.
struct TDialogCallerEventListener {
  WsListenerVector* pCallerHookListeners;   // hooked into the dialog and every item
  WsListenerVector* pCallerSetListeners;    // added to the dialog window only
  WsListenerVector* pCallerChildListeners;  // added to sub-items joined with LinkItem
};

struct TDialogItemInfo {
  int itemIndex;  // the item's control id; -1 for a window that is no item
  VEZU::CWmWindow* pWinPrevFocus;
  VEZU::CWmWindow* pWinNextFocus;
  VEZU::CWmWindow* pWinParentItem;
  VEZU::CWmWindow* pWinChildItem;
};

enum Dialog_flick_direction : UINT8 {
  DIALOG_FLICK_UP = 0,
  DIALOG_FLICK_DOWN = 1,
  DIALOG_FLICK_LEFT = 2,
  DIALOG_FLICK_RIGHT = 3,
};
enum Dialog_Key_Direction : UINT8 {
  DIALOG_MOVE_UP = 0,
  DIALOG_MOVE_DOWN = 1,
};

// Puts the application's listeners on window pWin of a dialog: those of
// `set` added, those of `hook` hooked (window, key, focus and
// touch listeners; another type is reported with the dialog class `who`).
// FALSE when one could not be put on.
BOOL WsDialogAddCallerListeners(VEZU::CWmWindow* pWin, WsListenerVector* set,
                                WsListenerVector* hook, const char* who);

// Makes the widget of one resource row as a child of the dialog (the
// row's form or rectangle, the record's style, no application listeners);
// null with the dialog's failure line ("<owner>::CreateItem : ..."), and
// *pbUnknown TRUE for a kind no dialog item can be.
VEZU::CWmWindow* WsDialogMakeItem(HWIN hDialog, const WsDialogItem& row, const char* owner,
                                  BOOL* pbUnknown);

template <class D>
struct WsDialogNav;

class CWsDialog : public VEZU::CWmWindow, public CWsWindowListener, public CWsFocusListener {
 public:
  MEM_DECLARE_OPERATORS()
  static constexpr BOOL kPageSwallowsRelease = FALSE;
  typedef std::map<VEZU::CWmWindow*, TDialogItemInfo, std::less<VEZU::CWmWindow*>,
                   MemStlAllocator<std::pair<VEZU::CWmWindow* const, TDialogItemInfo>>>
      TItemInfoMap;

  // A dialog with the resource's items, child of hParent on its screen;
  // null when the parent or the size is refused or an item fails.
  static CWsDialog* Create(HWIN hParent, int style, DlgDialog* pDlgDialog, int rectX, int rectY,
                           int rectW, int rectH, TDialogCallerEventListener callerEventListener);
  static CWsDialog* CreateInForm(HWIN hParent, int style, DlgDialog* pDlgDialog, int did, int form,
                                 int item, TDialogCallerEventListener callerEventListener);

  CWsDialog(WmScreen screen, HWIN hParent);
  ~CWsDialog() override;

  // ---- Window slots ----
  BOOL OnReloadLayout() override;
  BOOL Draw(WmState* pState, const WmEvent& event) override;
  BOOL Resize(WmState* pState, const WmEvent& event) override;
  BOOL FocusIn(WmState* pState, const WmEvent& event) override;

  // ---- Public operations ----
  BOOL SetDdx(CWsDialogDxInterface* p_pDialogDxIf);
  BOOL UpdateDdx(BOOL bSaveAndValidate);
  void DdxText(WsDlgDataExchange* pDX, int resourceID, MCHAR* mszTextBuf, int bufLength);
  void DdxCheck(WsDlgDataExchange* pDX, int resourceID, BOOL* pbCheck);
  void DdxSpin(WsDlgDataExchange* pDX, int resourceID, int* pSpin);
  BOOL SetScrollHeight(int scrollHeight);
  int GetItemIndex(VEZU::CWmWindow* pWindow);
  VEZU::CWmWindow* GetParentItemWindow(int index);
  VEZU::CWmWindow* GetFocusItemWindow();
  BOOL SetFocusItemWindow(VEZU::CWmWindow* pWindow);
  BOOL ResetFocusOrder();
  BOOL LinkItem(int resourceID, HWIN hChildItem);
  HWIN GetNextFocusOrder(HWIN hWin);
  HWIN GetPrevFocusOrder(HWIN hWin);
  VEZU::CWmWindow* GetNextFocusOrder(VEZU::CWmWindow* pWin);
  VEZU::CWmWindow* GetPrevFocusOrder(VEZU::CWmWindow* pWin);
  HWIN GetFirstItem() const { return m_hWinFirstItem; }
  HWIN GetLastItem() const { return m_hWinLastItem; }
  HTimer GetLongKeyPressedTimer() const { return m_hLongKeyPressedTimer; }
  void SetLongKeyPressedTimer(HTimer h) { m_hLongKeyPressedTimer = h; }
  HWIN GetScrollBar() const { return m_hWinScroll; }
  HWIN GetVirtualFocus() const { return m_hWinVirtualFocus; }
  const WmRect& GetMaxRect() const { return m_rcMax; }

  // ---- Internal operations (navigation) ----
  BOOL SetFocusOrder(HWIN hWinStart);
  BOOL SetFocusOrder(VEZU::CWmWindow* pWinStart);
  BOOL SetItemIndex(VEZU::CWmWindow* pWin, int index);
  BOOL AddItemInfo(VEZU::CWmWindow* pWin, const TDialogItemInfo& info);
  TDialogItemInfo* GetItemInfo(VEZU::CWmWindow* pWin);
  BOOL SetItemPosition(HWIN hWin);
  BOOL DrawItem(HWIN hWin);
  BOOL CallFocusedHandler(HWIN hWinDest, BOOL bFocused);
  BOOL SetPrevFocusPosition(VEZU::CWmWindow* pWinItem, VEZU::CWmWindow* pWinPair);
  BOOL SetItemRect(VEZU::CWmWindow* pChildWin, VEZU::CWmWindow* pParentWin, int unused);
  void SetVirtualFocus(HWIN h) { m_hWinVirtualFocus = h; }
  void SetCurrentFocus(HWIN h) { m_hWinCurrentFocus = h; }
  void SetFirstItem(HWIN h) { m_hWinFirstItem = h; }
  void SetLastItem(HWIN h) { m_hWinLastItem = h; }

  // Handlers reached through the adaptors.
  BOOL KeyPressedProc(WmState* pState, const WmEvent& event);
  BOOL KeyReleasedProc(WmState* pState, const WmEvent& event);
  BOOL ItemFocusInProc(WmState* pState, const WmEvent& event);
  BOOL ItemFocusOutProc(WmState* pState, const WmEvent& event);
  BOOL ParentFocusInProc(WmState* pState, const WmEvent& event);
  BOOL ChildKeyPressedProc(WmState* pState, const WmEvent& event);
  BOOL ChildKeyReleasedProc(WmState* pState, const WmEvent& event);
  BOOL ChildFocusInProc(WmState* pState, const WmEvent& event);
  BOOL ItemTouchIndicatedProc(WmState* pState, const WmEvent& event);
  BOOL ItemTouchPressedProc(WmState* pState, const WmEvent& event);
  BOOL ItemTouchReleasedProc(WmState* pState, const WmEvent& event);
  BOOL ItemTouchFocusInProc(WmState* pState, const WmEvent& event);
  BOOL ItemTouchFocusOutProc(WmState* pState, const WmEvent& event);
  BOOL ItemTouchFlickedProc(WmState* pState, const WmEvent& event);
  BOOL ItemTouchFlickHeldProc(WmState* pState, const WmEvent& event);
  static void TouchFlickHeldTimerCallback(HTimer hTimer, ULONG hDialog);

  // Layout pass: colours and font, rectangles, the focused item kept in view.
  BOOL Resize();

 private:
  template <class D>
  friend struct WsDialogNav;

  BOOL Initialize(int style, DlgDialog* pDlgDialog, const WmRect& rect,
                  const TDialogCallerEventListener& listeners);
  BOOL InitializeWindow(int style, const WmRect& rect);
  BOOL InitializeDialog(const WmRect& rcMax, const WmForm_t& form,
                        const TDialogCallerEventListener& listeners);
  BOOL RegisterEventHandler();
  BOOL AddCallerEventListener(VEZU::CWmWindow* pWin);
  int CreateItem(DlgDialog* pDlgDialog);
  HWIN InitItem(VEZU::CWmWindow* pItem, const WsCreateCommonStruct* pRecord);
  void DrawBorder(HGC hGC);
  BOOL CheckDialog() const;
  VEZU::CWmWindow* FindDdxItem(WsDlgDataExchange* pDX, int resourceID, const void* pBuf,
                               const char* bufText);

  // Key moves (CWsDialogNavigation.h), and the redraw helpers they use.
  BOOL KeyPressedCaseOfUp(VEZU::CWmWindow* pDest);
  BOOL KeyPressedCaseOfDown(VEZU::CWmWindow* pDest);
  BOOL KeyPressedCaseOfSideUp();
  BOOL KeyPressedCaseOfSideDown();
  void RedrawDialog();
  void ShowDialog();
  void FinishKeyMove(VEZU::CWmWindow* pDest, VEZU::CWmWindow* pFocus);
  void TouchFlickHeldTick();
  BOOL SlidePage(int scrollH);

  WmRect m_rcMax;
  WmForm_t m_rcMaxForm;
  CWsDialogDxInterface* m_pDialogDxIf;
  HWIN m_hWinScroll;
  HWIN m_hWinFirstItem;
  HWIN m_hWinLastItem;
  HWIN m_hWinCurrentFocus;
  UINT16 m_keyCode;
  BOOL m_bFocusChange;
  BOOL m_bLongPressed;
  HTimer m_hLongKeyPressedTimer;
  BOOL m_bTouchFlickHeld;
  HTimer m_bTouchFlickedTimer;
  Dialog_flick_direction m_flickDirection;
  int m_iDisableItemCnt;
  Dialog_Key_Direction m_moveDirection;
  HWIN m_hWinVirtualFocus;
  int m_iInitScrollPos;
  int m_iPrevScrollPos;
  int m_iLastScrollPos;
  int m_nLastMoveH;
  HWIN m_hWinFocusBackup;
  BOOL m_bScrollUpDown;
  BOOL m_bImageCaptured;
  WmBitmap m_wmBitmap;
  BOOL m_bIgnoreFlick;
  BOOL m_bOverClinetArea;
  TItemInfoMap m_mapItemInfo;
  TDialogCallerEventListener m_callerEventListener;
  CWsDialogScrollEventAdaptor* m_pScrollEvnetAdaptor;
  CWsDialogItemEventAdaptor* m_pItemEvnetAdaptor;
  CWsDialogParentEventAdaptor* m_pParentEvnetAdaptor;
  CWsDialogChildEventAdaptor* m_pChildEvnetAdaptor;
};
