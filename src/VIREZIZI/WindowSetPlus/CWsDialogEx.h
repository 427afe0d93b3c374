// CWsDialogEx: the scrolling dialog (WINDOW_DIALOGEX), the dialog the
// handset shows. It has the item model of the resource dialog (CWsDialog:
// items with an index, a focus chain, linked sub-items, data exchange, the
// same key navigation), but its items form a vertical stack that the
// application can grow and shrink at run time (AddItem, InsertItem,
// DeleteItem, DeleteAllItems), it owns its scroll bar only when a scroll
// style asks for one, and on a touch screen it scrolls by dragging with the
// overscroll ("tension") effect.
//
// Creation, item list, layout, drawing and key navigation are in
// CWsDialogEx.cpp; touch handling, dragging, the overscroll and the
// flick-and-hold slide in CWsDialogExTouch.cpp.
//
// Relies on the window manager core, the resource dialog's records and
// item creation, the scroll bar, widget timers, the overscroll effect and
// the NV manager.
#pragma once

#include <map>

#include "CWsDialog.h"
#include "CWsDialogExEventAdaptor.h"
#include "CWsTimerAdaptor.h"
#include "WsListeners.h"

constexpr INT32 DIALOGEX_STYLE_NORMAL = 0x0001;
constexpr INT32 DIALOGEX_STYLE_SCROLL = 0x0002;      // scroll bar created and shown
constexpr INT32 DIALOGEX_STYLE_AUTOSCROLL = 0x0004;  // scroll bar hidden while the content fits

constexpr UINT16 DIALOGEX_NOTIFY_ITEM_FOCUSED = 0x0701;
constexpr UINT16 DIALOGEX_NOTIFY_ITEM_SELECTED = 0x0702;

constexpr int DIALOGEX_SCROLL_WIDTH = 5;  // WS_SHAPE_DIALOG_SCROLL_WIDTH
constexpr int DIALOGEX_SCROLLFRAME_MAX = 5;
constexpr UINT16 TOUCH_IGNORE_FLAG = 85;

struct TDialogExItemInfo {
  int m_nItemIndex;  // -1 after the window left the dialog
  BOOL m_bIsItemMember;
  VEZU::CWmWindow* m_pWinPrevFocus;
  VEZU::CWmWindow* m_pWinNextFocus;
};

typedef TDialogCallerEventListener TDialogExCallerEventListener;

struct tagDIALOGEXSCROLLEFFECTINFO {
  BOOL bTouchMoved;
  int moveStartY;
  int prevY;
  int currentY;
  int effectH;
  int effectGap;
  int effectFrame;
  int touchScrollFrameLevel[DIALOGEX_SCROLLFRAME_MAX];
};
typedef tagDIALOGEXSCROLLEFFECTINFO WsDlgExScrollEffectInfo;

enum DialogEx_flick_direction : UINT8 {
  DIALOGEX_FLICK_UP = 0,
  DIALOGEX_FLICK_DOWN = 1,
  DIALOGEX_FLICK_LEFT = 2,
  DIALOGEX_FLICK_RIGHT = 3,
};
enum DialogEx_Key_Direction : UINT8 {
  DIALOGEX_MOVE_UP = 0,
  DIALOGEX_MOVE_DOWN = 1,
};

// Process-wide state shared by every scrolling dialog: the absolute
// rectangle the first one laid out had (dialogOrgAbsRect, recorded while
// gInt is 0), whether the overscroll's background is captured, and the
// window under the finger when the overscroll started.
extern WmRect dialogOrgAbsRect;
extern int gInt;
extern BOOL bTensionCaptured;
extern HWIN ghDestWin;

class CWsDialogEx : public VEZU::CWmWindow,
                    public CWsWindowListener,
                    public CWsFocusListener,
                    public CWsTimerSubscription {
 public:
  MEM_DECLARE_OPERATORS()
  static constexpr BOOL kPageSwallowsRelease = TRUE;
  typedef std::map<VEZU::CWmWindow*, TDialogExItemInfo, std::less<VEZU::CWmWindow*>,
                   MemStlAllocator<std::pair<VEZU::CWmWindow* const, TDialogExItemInfo>>>
      TItemInfoMap;

  static CWsDialogEx* Create(HWIN hParent, int style, int x, int y, int w, int h,
                             TDialogExCallerEventListener listeners);
  static CWsDialogEx* CreateInForm(HWIN hParent, int style, int did, int form, int item,
                                   TDialogExCallerEventListener listeners);
  static CWsDialogEx* CreateWithRsrc(HWIN hParent, int style, DlgDialog* pDlgDialog, int x, int y,
                                     int w, int h, TDialogExCallerEventListener listeners);
  static CWsDialogEx* CreateWithRsrcInForm(HWIN hParent, int style, DlgDialog* pDlgDialog, int did,
                                           int form, int item,
                                           TDialogExCallerEventListener listeners);

  CWsDialogEx(WmScreen screen, HWIN hParent);
  ~CWsDialogEx() override;

  // ---- Window slots ----
  BOOL OnReloadLayout() override;
  BOOL Draw(WmState* pState, const WmEvent& event) override;
  BOOL Resize(WmState* pState, const WmEvent& event) override;
  BOOL FocusIn(WmState* pState, const WmEvent& event) override;
  void OnTimer(CWsTimerAdaptor* pAdaptor) override;

  // ---- Item list and queries ----
  int AddItem(HWIN hWinNewItem, int itemIndex);
  int AddItem(HWIN hWinNewItem);
  int InsertItem(int posItem, HWIN hWinNewItem);
  BOOL DeleteItem(int itemIndex);
  BOOL DeleteAllItems();
  BOOL LinkItem(int itemIndex, HWIN hChildItem);
  BOOL LinkItemEx(int itemIndex, HWIN hChildItem);
  VEZU::CWmWindow* GetParentItemWindow(int index);
  VEZU::CWmWindow* GetChildItemWindow(int index);
  int GetItemIndex(VEZU::CWmWindow* pWindow);
  int GetItemCount() const { return m_nItemCount; }
  HWIN GetHWinScroll() const { return m_hWinScroll; }
  BOOL GetFocusChange() const { return m_bFocusChange; }
  void SetFocusChange(BOOL b) { m_bFocusChange = b; }
  void SetScrollSetting(BOOL b) { m_bScrollSet = b; }
  HWIN GetFirstItem() const { return m_hWinFirstItem; }
  HWIN GetLastItem() const { return m_hWinLastItem; }
  CWsTimerAdaptor* GetLongKeyPressedTimer() const { return m_pLongKeyPressedTimer; }
  void SetLongKeyPressedTimer(CWsTimerAdaptor* p) { m_pLongKeyPressedTimer = p; }
  VEZU::CWmWindow* GetFocusItemWindow();
  BOOL SetFocusItemWindow(VEZU::CWmWindow* pWindow);
  BOOL SetItemPosition(HWIN hWin);
  BOOL SetScrollHeight(int scrollHeight);
  BOOL IsFocusItemWindowClipped();
  void SetNotArrangeForOverlayKeypad(BOOL b);
  BOOL SetAllItemWidth(BOOL bShow);
  BOOL SetItemWidth(VEZU::CWmWindow* pWin, BOOL bShow);
  void SetTensionEffectEnable(BOOL b) { m_bEnableTensionEffect = b; }
  BOOL GetTensionEffectEnable() const { return m_bEnableTensionEffect; }
  void SetTensionRunning(BOOL b) { m_bTensionRunning = b; }
  BOOL GetTensionRunning() const { return m_bTensionRunning; }
  BOOL SetDdx(CWsDialogDxInterface* p_pDialogDxIf);
  BOOL UpdateDdx(BOOL bSaveAndValidate);
  void DdxText(WsDlgDataExchange* pDX, HWIN hItem, MCHAR* mszTextBuf, int bufLength);
  void DdxCheck(WsDlgDataExchange* pDX, HWIN hItem, BOOL* pbCheck);
  void DdxSpin(WsDlgDataExchange* pDX, HWIN hItem, int* pSpin);
  VEZU::CWmWindow* GetNextFocusOrder(VEZU::CWmWindow* pWin);
  VEZU::CWmWindow* GetPrevFocusOrder(VEZU::CWmWindow* pWin);
  HWIN GetVirtualFocus() const { return m_hWinVirtualFocus; }
  int GetTotalHeight();

  // ---- Handlers reached through the adaptors ----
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
  BOOL ItemTouchLongPressedProc(WmState* pState, const WmEvent& event);
  BOOL ItemTouchMovedProc(WmState* pState, const WmEvent& event);
  BOOL ItemTouchReleasedProc(WmState* pState, const WmEvent& event);
  BOOL ItemTouchFocusInProc(WmState* pState, const WmEvent& event);
  BOOL ItemTouchFocusOutProc(WmState* pState, const WmEvent& event);
  BOOL ItemTouchFlickedProc(WmState* pState, const WmEvent& event);
  BOOL ItemTouchFlickHeldProc(WmState* pState, const WmEvent& event);
  void TouchFlickHeldTimerCallback();
  BOOL SlidePage(int scrollH);

  // Layout pass: stack the items, place the scroll bar, colours and font.
  BOOL Resize();

 private:
  template <class D>
  friend struct WsDialogNav;

  BOOL InitializeWindow(int style, const WmRect& rect);
  BOOL InitializeDialogEx(const TDialogExCallerEventListener& listeners);
  int CreateItem(DlgDialog* pDlgDialog);
  BOOL AddAllListenerIntoItem(VEZU::CWmWindow* pWin);
  BOOL LinkChild(int itemIndex, HWIN hChildItem, BOOL bAsItem);
  void RemoveAllListenerFromItem(VEZU::CWmWindow* pWin);
  BOOL AddCallerEventListener(VEZU::CWmWindow* pWin);
  void ClearItemInfo(VEZU::CWmWindow* pWin);
  TDialogExItemInfo* GetItemInfo(VEZU::CWmWindow* pWin);
  BOOL SetFocusOrder(VEZU::CWmWindow* pWinStart);
  void SetItemRectY(VEZU::CWmWindow* pWin, int y);
  void UpdateScrollRange();
  void DrawScrollBar();
  BOOL DrawItem(HWIN hWin);
  BOOL CallFocusedHandler(HWIN hWinDest, BOOL bFocused);
  VEZU::CWmWindow* FindDdxItem(WsDlgDataExchange* pDX, HWIN hItem, const void* pBuf,
                               const char* bufText);
  void StopTension();
  BOOL IsSetupWizardMain();
  BOOL IconListLetsKeyGo(VEZU::CWmWindow* pDest, UINT16 key);

  // Key moves (CWsDialogNavigation.h) and their helpers.
  void RedrawDialog();
  void ShowDialog();
  void FinishKeyMove(VEZU::CWmWindow* pDest, VEZU::CWmWindow* pFocus);

  // Touch helpers (CWsDialogExTouch.cpp).
  BOOL CheckItemArrange(VEZU::CWmWindow* pWin);
  BOOL CheckItemTension(VEZU::CWmWindow* pWin, int bDown);
  void MoveUp(int moveH);
  void MoveDown(int moveH);
  BOOL ReadyTension(int effectH);
  BOOL StartTension(int effectH);
  BOOL IsFirstItemAtTop();
  BOOL IsLastItemAtBottom();
  void ItemTouchFlickedProcEndHandler();

  unsigned int m_nCntMoveEvent;
  int m_nAccMoveHeight;
  int m_nItemCount;
  CWsDialogDxInterface* m_pDialogDxIf;
  HWIN m_hWinScroll;
  HWIN m_hWinFirstItem;
  HWIN m_hWinLastItem;
  HWIN m_hWinCurrentFocus;
  UINT16 m_keyCode;
  BOOL m_bFocusChange;
  BOOL m_bLongPressed;
  CWsTimerAdaptor* m_pLongKeyPressedTimer;
  BOOL m_bScrollSet;
  BOOL m_bTouchFlickHeld;
  CWsTimerAdaptor* m_pTouchFlickedTimer;
  DialogEx_flick_direction m_flickDirection;
  int m_iDisableItemCnt;
  DialogEx_Key_Direction m_moveDirection;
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
  BOOL m_bEditFieldTouchLongPressed;
  BOOL m_bNotArrangeForOverlayKeypad;
  BOOL m_bTensionForOverlayKeypad;
  BOOL m_bIsCreateWithRsrc;
  TItemInfoMap m_mapItemInfo;
  BOOL m_bEnableTensionEffect;
  BOOL m_bTensionRunning;
  BOOL m_bArrangePosition;
  WsDlgExScrollEffectInfo m_tScrollEffect;
  TDialogExCallerEventListener m_callerEventListener;
  CWsDialogExScrollEventAdaptor* m_pScrollEvnetAdaptor;
  CWsDialogExItemEventAdaptor* m_pItemEvnetAdaptor;
  CWsDialogExParentEventAdaptor* m_pParentEvnetAdaptor;
  CWsDialogExChildEventAdaptor* m_pChildEvnetAdaptor;
};
