// CWsDialogEx, part one: creation (empty or from a dialog resource), the
// item list that grows and shrinks at run time, linked sub-items, data
// exchange, layout, drawing, focus and the key navigation (shared with the
// resource dialog, CWsDialogNavigation.h). Touches are in
// CWsDialogExTouch.cpp.
//
// Relies on the window manager core, the resource dialog's item creation,
// the scroll bar, widget timers, the overscroll effect and the NV manager.
#include "CWsDialogEx.h"

#include <algorithm>

#include "CWsCheckButton.h"
#include "CWsDialogNavigation.h"
#include "CWsEditArea.h"
#include "CWsEditField.h"
#include "CWsIconList.h"
#include "CWsLabel.h"
#include "CWsMain.h"
#include "CWsPrimeButton.h"
#include "CWsScrollFactory.h"
#include "CWsSpin.h"
#include "NvMgr.h"
#include "WmGrpInterfaceCIF.h"
#include "WsTension.h"
#include "WsWidgetFactory.h"

WmRect dialogOrgAbsRect = {0, 0, 0, 0};
int gInt = 0;
BOOL bTensionCaptured = FALSE;
HWIN ghDestWin = -1;

namespace {

VEZU::CWmWindowManager* const pgManager = VEZU::CWmWindowManager::GetInstance();

VEZU::CWmWindow* DlgExWin(HWIN h) { return h == -1 ? nullptr : pgManager->GetWindow(h); }

}  // namespace

// ---- Adaptors -----------------------------------------------------------------------------------

#define DLGEX_FORWARD(Cls, Event, Handler) \
  BOOL Cls::Event(WmState* s, const WmEvent& e) { return m_pDialogExWin->Handler(s, e); }
DLGEX_FORWARD(CWsDialogExScrollEventAdaptor, TouchIndicated, ItemTouchIndicatedProc)
DLGEX_FORWARD(CWsDialogExScrollEventAdaptor, TouchPressed, ItemTouchPressedProc)
DLGEX_FORWARD(CWsDialogExScrollEventAdaptor, TouchReleased, ItemTouchReleasedProc)
DLGEX_FORWARD(CWsDialogExScrollEventAdaptor, TouchMoved, ItemTouchMovedProc)
DLGEX_FORWARD(CWsDialogExItemEventAdaptor, KeyPressed, KeyPressedProc)
DLGEX_FORWARD(CWsDialogExItemEventAdaptor, KeyReleased, KeyReleasedProc)
DLGEX_FORWARD(CWsDialogExItemEventAdaptor, FocusIn, ItemFocusInProc)
DLGEX_FORWARD(CWsDialogExItemEventAdaptor, FocusOut, ItemFocusOutProc)
DLGEX_FORWARD(CWsDialogExItemEventAdaptor, TouchIndicated, ItemTouchIndicatedProc)
DLGEX_FORWARD(CWsDialogExItemEventAdaptor, TouchPressed, ItemTouchPressedProc)
DLGEX_FORWARD(CWsDialogExItemEventAdaptor, TouchLongPressed, ItemTouchLongPressedProc)
DLGEX_FORWARD(CWsDialogExItemEventAdaptor, TouchReleased, ItemTouchReleasedProc)
DLGEX_FORWARD(CWsDialogExItemEventAdaptor, TouchMoved, ItemTouchMovedProc)
DLGEX_FORWARD(CWsDialogExItemEventAdaptor, TouchFocusIn, ItemTouchFocusInProc)
DLGEX_FORWARD(CWsDialogExItemEventAdaptor, TouchFocusOut, ItemTouchFocusOutProc)
DLGEX_FORWARD(CWsDialogExItemEventAdaptor, TouchFlicked, ItemTouchFlickedProc)
DLGEX_FORWARD(CWsDialogExItemEventAdaptor, TouchFlickHeld, ItemTouchFlickHeldProc)
DLGEX_FORWARD(CWsDialogExParentEventAdaptor, FocusIn, ParentFocusInProc)
DLGEX_FORWARD(CWsDialogExChildEventAdaptor, KeyPressed, ChildKeyPressedProc)
DLGEX_FORWARD(CWsDialogExChildEventAdaptor, KeyReleased, ChildKeyReleasedProc)
DLGEX_FORWARD(CWsDialogExChildEventAdaptor, FocusIn, ChildFocusInProc)
DLGEX_FORWARD(CWsDialogExChildEventAdaptor, TouchIndicated, ItemTouchIndicatedProc)
DLGEX_FORWARD(CWsDialogExChildEventAdaptor, TouchPressed, ItemTouchPressedProc)
DLGEX_FORWARD(CWsDialogExChildEventAdaptor, TouchReleased, ItemTouchReleasedProc)
DLGEX_FORWARD(CWsDialogExChildEventAdaptor, TouchMoved, ItemTouchMovedProc)
DLGEX_FORWARD(CWsDialogExChildEventAdaptor, TouchFocusIn, ItemTouchFocusInProc)
DLGEX_FORWARD(CWsDialogExChildEventAdaptor, TouchFocusOut, ItemTouchFocusOutProc)
DLGEX_FORWARD(CWsDialogExChildEventAdaptor, TouchFlicked, ItemTouchFlickedProc)
DLGEX_FORWARD(CWsDialogExChildEventAdaptor, TouchFlickHeld, ItemTouchFlickHeldProc)
#undef DLGEX_FORWARD

// ---- Creation -----------------------------------------------------------------------------------

CWsDialogEx::CWsDialogEx(WmScreen screen, HWIN hParent)
    : VEZU::CWmWindow(WINDOW_DIALOGEX, screen, hParent, "UNKNOWN") {
  VEZU::CWmWindowListener::SetType(LISTENER_TYPE_WINDOW);
  VEZU::CWmFocusListener::SetType(LISTENER_TYPE_FOCUS);
  m_hWinScroll = m_hWinFirstItem = m_hWinLastItem = m_hWinCurrentFocus = -1;
  m_hWinVirtualFocus = m_hWinFocusBackup = -1;
  m_iLastScrollPos = -1;
  m_bScrollUpDown = -1;
}

CWsDialogEx* CWsDialogEx::Create(HWIN hParent, int style, int x, int y, int w, int h,
                                 TDialogExCallerEventListener listeners) {
  if (!pgManager->VerifyWindowInstance(hParent)) {
    _SysSaveAssertMsg("hParent = %d\n", hParent);
    REQUIRE_TEXT(FALSE, "pgManager->VerifyWindowInstance(hParent)");
    return nullptr;
  }
  if (!REQUIRE_TEXT(h >= 0 && w >= 0, "rectH >= 0 && rectW >= 0")) return nullptr;
  CWsDialogEx* p = new CWsDialogEx(pgManager->GetWindow(hParent)->GetDestinationScreen(), hParent);
  if (p == nullptr) {
    WsSetNoMemoryError();
    return nullptr;
  }
  BOOL ok = p->GetErrorCode() == E_SUCCESS && p->InitializeWindow(style, {x, y, w, h}) &&
            p->InitializeDialogEx(listeners) && p->Resize();
  if (ok) {
    p->SetClassName("CWsDialogEx");
    WsListenerVector* hook = p->m_callerEventListener.pCallerHookListeners;
    WsListenerVector* set = p->m_callerEventListener.pCallerSetListeners;
    ok = p->AddWindowListener(static_cast<VEZU::CWmWindowListener*>(p)) &&
         p->AddKeyListener(p->m_pItemEvnetAdaptor->KeyPart()) &&
         p->AddFocusListener(p->m_pChildEvnetAdaptor->FocusPart()) &&
         p->AddFocusListener(static_cast<VEZU::CWmFocusListener*>(p)) &&
         (hook == nullptr || hook->empty() || p->AddListeners(hook)) &&
         (set == nullptr || set->empty() || p->AddListeners(set));
  }
  if (!ok) {
    SysDebugPrintf(WS_CODE_INFO,
                   "CWsDialogEx::CreateException : DialogEx window creation fails.\n");
    WsDiscardFailedWidget(p);
    return nullptr;
  }
  return p;
}

CWsDialogEx* CWsDialogEx::CreateInForm(HWIN hParent, int style, int did, int form, int item,
                                       TDialogExCallerEventListener listeners) {
  return CWsWidgetFactory<CWsDialogEx, WINDOW_DIALOGEX>::CreateInForm(
      hParent, did, form, item, "pDialogWin != NULL",
      [&](const WmRect& r) { return Create(hParent, style, r.x, r.y, r.w, r.h, listeners); });
}

CWsDialogEx* CWsDialogEx::CreateWithRsrc(HWIN hParent, int style, DlgDialog* pDlgDialog, int x,
                                         int y, int w, int h,
                                         TDialogExCallerEventListener listeners) {
  CWsDialogEx* p = Create(hParent, style | DIALOGEX_STYLE_SCROLL | DIALOGEX_STYLE_AUTOSCROLL, x, y,
                          w, h, listeners);
  if (!REQUIRE_TEXT(p != nullptr, "pDialogWin != NULL")) return nullptr;
  p->m_bIsCreateWithRsrc = TRUE;
  if (pDlgDialog == nullptr || p->CreateItem(pDlgDialog) == 0) {
    _SysSaveAssertMsg("Dialog Item create fail !!!\n");
    REQUIRE_TEXT(FALSE, "pDialogWin->CreateItem(pDlgDialog)");
    pgManager->_DestroyWindow(p->GetHandle(), TRUE, 0, __FILE__, __LINE__);
    return nullptr;
  }
  p->Resize();
  return p;
}

CWsDialogEx* CWsDialogEx::CreateWithRsrcInForm(HWIN hParent, int style, DlgDialog* pDlgDialog,
                                               int did, int form, int item,
                                               TDialogExCallerEventListener listeners) {
  WmRect r = {0, 0, 0, 0};
  RsrcFormMeasureWindowRect(hParent, did, form, item, &r);
  CWsDialogEx* p = CreateWithRsrc(hParent, style, pDlgDialog, r.x, r.y, r.w, r.h, listeners);
  if (p != nullptr) RsrcFormWindowSetForm(p->GetHandle(), did, form, item);
  return p;
}

BOOL CWsDialogEx::InitializeWindow(int style, const WmRect& rect) {
  VEZU::CWmWindow* pParent = GetParentWindow();
  const HGC probe = pParent != nullptr ? WmCreateWindowGC(pParent->GetHandle()) : -1;
  if (probe == -1) {
    SysDebugPrintf(WS_CODE_INFO, "CWsDialogEx::InitializeWindow : GC creation is failed!\n");
    return FALSE;
  }
  WmDeleteGC(probe);
  SetFgColor(WsGetColor(this, WS_COLOR_DIALOG_FG));
  SetBgColor(WsGetColor(this, WS_COLOR_DIALOG_BG));
  SetFont(WsGetFont(this, WS_FONT_DIALOG));
  SetWindowStyle(style);
  SetWindowRect(rect);
  SetBorderType(0);
  AdjustAbsClientRect();
  SetDoClipping(TRUE);
  return TRUE;
}

BOOL CWsDialogEx::InitializeDialogEx(const TDialogExCallerEventListener& listeners) {
  m_pScrollEvnetAdaptor = new CWsDialogExScrollEventAdaptor(this);
  m_pItemEvnetAdaptor = new CWsDialogExItemEventAdaptor(this);
  m_pParentEvnetAdaptor = new CWsDialogExParentEventAdaptor(this);
  m_pChildEvnetAdaptor = new CWsDialogExChildEventAdaptor(this);
  if (m_pScrollEvnetAdaptor == nullptr || m_pItemEvnetAdaptor == nullptr ||
      m_pParentEvnetAdaptor == nullptr || m_pChildEvnetAdaptor == nullptr) {
    WsSetNoMemoryError();
    return FALSE;
  }
  // The dialog keeps its own copies of the hook and set lists.
  m_callerEventListener = {nullptr, nullptr, nullptr};
  if (listeners.pCallerHookListeners != nullptr)
    m_callerEventListener.pCallerHookListeners =
        new WsListenerVector(*listeners.pCallerHookListeners);
  if (listeners.pCallerSetListeners != nullptr)
    m_callerEventListener.pCallerSetListeners =
        new WsListenerVector(*listeners.pCallerSetListeners);
  SetIsDrawChild(FALSE);
  SetChildResizeIgnore(TRUE);
  m_pDialogDxIf = nullptr;
  m_keyCode = 0;
  m_nItemCount = 0;
  m_bScrollSet = TRUE;
  m_iLastScrollPos = -1;
  m_bIsCreateWithRsrc = FALSE;
  if (pgManager->IsTouchScreen()) {
    m_bTensionRunning = FALSE;
    m_bEnableTensionEffect = TRUE;
    m_bTensionForOverlayKeypad = TRUE;
    m_bNotArrangeForOverlayKeypad = FALSE;
    m_bArrangePosition = TRUE;
    CWsLibSetTensionEffectEnable(TRUE);
    CWsLibTensionInit();
    m_tScrollEffect = WsDlgExScrollEffectInfo{};
    for (int i = 0; i < DIALOGEX_SCROLLFRAME_MAX; ++i)
      m_tScrollEffect.touchScrollFrameLevel[i] = NvGetInt(NV_SI_TOUCH_LIST_SCROLL_FRAME1 + i);
  }
  const INT32 style = GetWindowStyle();
  if ((style & (DIALOGEX_STYLE_SCROLL | DIALOGEX_STYLE_AUTOSCROLL)) == 0) {
    m_hWinScroll = -1;
    return TRUE;
  }
  const BOOL touch = pgManager->IsTouchScreen();
  const WmRect& r = GetWindowRect();
  CWsScrollControl* pScroll = CWsScrollFactory::Create(
      GetHandle(),
      touch ? (SCROLL_STYLE_VERTICAL | SCROLL_STYLE_FADEOUT_SCROLL) : SCROLL_STYLE_VERTICAL,
      r.w - DIALOGEX_SCROLL_WIDTH, 0, DIALOGEX_SCROLL_WIDTH, r.h);
  if (pScroll == nullptr) {
    SysDebugPrintf(WS_CODE_INFO, "CWsDialogEx::InitializeDialogEx : fail to create scroll\n");
    return FALSE;
  }
  m_hWinScroll = pScroll->GetHandle();
  pScroll->SetIsChild(TRUE);
  pScroll->SetReservedByWindowSet(TRUE);
  if (touch) {
    if (!AddTouchListener(m_pScrollEvnetAdaptor)) return FALSE;
    pgManager->SetShowState(m_hWinScroll, WINDOW_STATE_HIDE);
  } else {
    if (!pScroll->AddTouchListener(m_pScrollEvnetAdaptor)) return FALSE;
    pgManager->SetShowState(
        m_hWinScroll, (style & DIALOGEX_STYLE_SCROLL) != 0 ? WINDOW_STATE_SHOW : WINDOW_STATE_HIDE);
  }
  return TRUE;
}

int CWsDialogEx::CreateItem(DlgDialog* pDlgDialog) {
  int count = 0;
  for (int i = 0; i < DLG_ITEM_COUNT_MAX && pDlgDialog->pItem != nullptr &&
                  pDlgDialog->pItem[i].pCreateStruct != nullptr;
       ++i) {
    const WsDialogItem& row = pDlgDialog->pItem[i];
    const WsCreateCommonStruct* cs = static_cast<const WsCreateCommonStruct*>(row.pCreateStruct);
    BOOL unknown = FALSE;
    VEZU::CWmWindow* pItem = WsDialogMakeItem(GetHandle(), row, "CWsDialogEx", &unknown);
    if (pItem == nullptr) return 0;
    pItem->SetFgColor(cs->fgColor);
    pItem->SetBgColor(cs->bgColor);
    if (cs->hFont != 0) pItem->SetFont(cs->hFont);
    pItem->SetBorderType(cs->border);
    if (AddItem(pItem->GetHandle(), (int)cs->hWinParent) < 0) return 0;
    if (i == 0) {
      m_hWinFirstItem = m_hWinCurrentFocus = m_hWinVirtualFocus = pItem->GetHandle();
      pgManager->_SetFocusWindow(pItem->GetHandle(), __FILE__, __LINE__);
    }
    ++count;
  }
  gInt = 0;
  return count;
}

CWsDialogEx::~CWsDialogEx() {
  if (m_hWinScroll != -1 && pgManager->IsWindowValid(m_hWinScroll))
    pgManager->_DestroyWindow(m_hWinScroll, TRUE, 0, __FILE__, __LINE__);
  m_hWinScroll = -1;
  delete m_pLongKeyPressedTimer;
  delete m_pTouchFlickedTimer;
  m_pLongKeyPressedTimer = m_pTouchFlickedTimer = nullptr;
  m_hWinVirtualFocus = -1;
  if (m_bTensionRunning || ghDestWin == GetHandle()) {
    CWsLibTensionDeleteTimer();
    CWsLibTensionAllocatedMemoryFree();
  }
  // Starts from the first item's handle: items destroyed with the dialog
  // are no longer valid and are not touched.
  DeleteAllItems();
  if (m_pScrollEvnetAdaptor != nullptr) RemoveListener(m_pScrollEvnetAdaptor, LISTENER_TYPE_TOUCH);
  if (m_pItemEvnetAdaptor != nullptr)
    RemoveListener(m_pItemEvnetAdaptor->KeyPart(), LISTENER_TYPE_KEY);
  if (m_pChildEvnetAdaptor != nullptr)
    RemoveListener(m_pChildEvnetAdaptor->FocusPart(), LISTENER_TYPE_FOCUS);
  delete m_pScrollEvnetAdaptor;
  delete m_pItemEvnetAdaptor;
  delete m_pParentEvnetAdaptor;
  delete m_pChildEvnetAdaptor;
  delete m_callerEventListener.pCallerHookListeners;
  delete m_callerEventListener.pCallerSetListeners;
  m_mapItemInfo.clear();
}

// ---- Bookkeeping
// ----------------------------------------------------------------------------------

TDialogExItemInfo* CWsDialogEx::GetItemInfo(VEZU::CWmWindow* pWin) {
  auto it = m_mapItemInfo.find(pWin);
  return it == m_mapItemInfo.end() ? nullptr : &it->second;
}

void CWsDialogEx::ClearItemInfo(VEZU::CWmWindow* pWin) {
  if (GetItemInfo(pWin) != nullptr) m_mapItemInfo[pWin] = {-1, FALSE, nullptr, nullptr};
}

int CWsDialogEx::GetItemIndex(VEZU::CWmWindow* pWindow) {
  TDialogExItemInfo* p = GetItemInfo(pWindow);
  return p == nullptr ? -1 : p->m_nItemIndex;
}

VEZU::CWmWindow* CWsDialogEx::GetParentItemWindow(int index) {
  if (index < 0) {
    SysDebugPrintf(WS_CODE_INFO, "CWsDialogEx::GetParentItemWindow : Invalid Item Index = %d",
                   index);
    return nullptr;
  }
  for (auto& it : m_mapItemInfo)
    if (it.second.m_nItemIndex == index && it.second.m_bIsItemMember) return it.first;
  SysDebugPrintf(WS_CODE_INFO, "CWsDialogEx::GetParentItemWindow : No Search Item Index = %d",
                 index);
  return nullptr;
}

VEZU::CWmWindow* CWsDialogEx::GetChildItemWindow(int index) {
  if (index < 0) {
    SysDebugPrintf(WS_CODE_INFO, "CWsDialogEx::GetChildItemWindow : Invalid Item Index = %d",
                   index);
    return nullptr;
  }
  for (auto& it : m_mapItemInfo)
    if (it.second.m_nItemIndex == index && !it.second.m_bIsItemMember) return it.first;
  SysDebugPrintf(WS_CODE_INFO, "CWsDialogEx::GetChildItemWindow : No Search Item Index = %d",
                 index);
  return nullptr;
}

VEZU::CWmWindow* CWsDialogEx::GetNextFocusOrder(VEZU::CWmWindow* pWin) {
  TDialogExItemInfo* p = pWin != nullptr ? GetItemInfo(pWin) : nullptr;
  return p == nullptr ? nullptr : p->m_pWinNextFocus;
}

VEZU::CWmWindow* CWsDialogEx::GetPrevFocusOrder(VEZU::CWmWindow* pWin) {
  TDialogExItemInfo* p = pWin != nullptr ? GetItemInfo(pWin) : nullptr;
  return p == nullptr ? nullptr : p->m_pWinPrevFocus;
}

VEZU::CWmWindow* CWsDialogEx::GetFocusItemWindow() { return DlgExWin(m_hWinCurrentFocus); }

int CWsDialogEx::GetTotalHeight() {
  VEZU::CWmWindow* first = DlgExWin(m_hWinFirstItem);
  VEZU::CWmWindow* last = DlgExWin(m_hWinLastItem);
  if (first == nullptr || last == nullptr) return 0;
  return wsdialognav::Bottom(last) - wsdialognav::Top(first);
}

void CWsDialogEx::SetItemRectY(VEZU::CWmWindow* pWin, int y) {
  WmRect r = pWin->GetWindowRect();
  r.y = y;
  pgManager->SetWindowRect(pWin->GetHandle(), &r);
  pWin->SetWindowPos(r.x, y);
}

// Range of the scroll bar after the item list changed: the view over the
// content, with a hidden bar shown once the content no longer fits (not
// on a touch screen, where the bar only appears while scrolling).
void CWsDialogEx::UpdateScrollRange() {
  CWsScrollControl* s = static_cast<CWsScrollControl*>(DlgExWin(m_hWinScroll));
  if (s == nullptr) return;
  const int H = GetWindowRect().h, total = GetTotalHeight();
  if (total > H) {
    s->SetRange(0, total - H, H, total);
    if (!pgManager->IsTouchScreen() && s->GetWindowVisibility() == WINDOW_STATE_HIDE) {
      pgManager->SetShowState(m_hWinScroll, WINDOW_STATE_SHOW);
      pgManager->CallDrawWindowNoChangeZOrder(m_hWinScroll, FALSE, TRUE);
    }
  } else {
    s->SetRange(0, 0, H, H);
  }
}

BOOL CWsDialogEx::AddCallerEventListener(VEZU::CWmWindow* pWin) {
  return WsDialogAddCallerListeners(pWin, m_callerEventListener.pCallerSetListeners,
                                    m_callerEventListener.pCallerHookListeners, "CWsDialogEx");
}

BOOL CWsDialogEx::AddAllListenerIntoItem(VEZU::CWmWindow* pWin) {
  return pWin->AddKeyListener(m_pItemEvnetAdaptor->KeyPart()) &&
         pWin->AddFocusListener(m_pItemEvnetAdaptor->FocusPart()) &&
         pWin->AddTouchListener(m_pItemEvnetAdaptor->TouchPart()) && AddCallerEventListener(pWin);
}

void CWsDialogEx::RemoveAllListenerFromItem(VEZU::CWmWindow* pWin) {
  pWin->RemoveListener(m_pItemEvnetAdaptor->KeyPart(), LISTENER_TYPE_KEY);
  pWin->RemoveListener(m_pItemEvnetAdaptor->FocusPart(), LISTENER_TYPE_FOCUS);
  pWin->RemoveListener(m_pItemEvnetAdaptor->TouchPart(), LISTENER_TYPE_TOUCH);
  pWin->RemoveListener(m_pParentEvnetAdaptor, LISTENER_TYPE_FOCUS);
  pWin->RemoveListener(m_pChildEvnetAdaptor->KeyPart(), LISTENER_TYPE_KEY);
  pWin->RemoveListener(m_pChildEvnetAdaptor->FocusPart(), LISTENER_TYPE_FOCUS);
  pWin->RemoveListener(m_pChildEvnetAdaptor->TouchPart(), LISTENER_TYPE_TOUCH);
  WsListenerVector* set = m_callerEventListener.pCallerSetListeners;
  if (set != nullptr && !set->empty()) pWin->RemoveListeners(set, FALSE);
  WsListenerVector* hook = m_callerEventListener.pCallerHookListeners;
  if (hook != nullptr)
    for (VEZU::CWmListener* l : *hook) pWin->RemoveListener(l, l->GetType());
}

// ---- Item list
// ------------------------------------------------------------------------------------

int CWsDialogEx::AddItem(HWIN hWinNewItem, int itemIndex) {
  if (itemIndex < 0) {
    SysDebugPrintf(WS_CODE_INFO, "CWsDialogEx::AddItem : Invalid Item Index = %d", itemIndex);
    return -1;
  }
  if (!pgManager->VerifyWindowInstance(hWinNewItem)) {
    _SysSaveAssertMsg("hWinItem = %d\n", hWinNewItem);
    REQUIRE_TEXT(FALSE, "pgManager->VerifyWindowInstance(hWinNewItem)");
    return -1;
  }
  VEZU::CWmWindow* w = pgManager->GetWindow(hWinNewItem);
  TDialogExItemInfo* info = GetItemInfo(w);
  if (info != nullptr && info->m_bIsItemMember) {
    SysDebugPrintf(WS_CODE_INFO, "CWsDialogEx::AddItem : already Add Item(hWin=%d) !!!\n",
                   hWinNewItem);
    return -1;
  }
  m_mapItemInfo[w] = {itemIndex, TRUE, nullptr, nullptr};
  w->SetReceiveReleasedKeyEventAfterFocuseMoved((WmKeyReceivedType)1);
  VEZU::CWmWindow* last = DlgExWin(m_hWinLastItem);
  if (last == nullptr) {
    m_hWinFirstItem = m_hWinLastItem = m_hWinCurrentFocus = hWinNewItem;
    SetItemRectY(w, 0);
    CWsScrollControl* s = static_cast<CWsScrollControl*>(DlgExWin(m_hWinScroll));
    if (s != nullptr) {
      s->SetRange(0, 0, GetWindowRect().h, w->GetWindowRect().h);
      if (s->GetWindowVisibility() == WINDOW_STATE_HIDE &&
          GetWindowRect().h < w->GetWindowRect().h && !pgManager->IsTouchScreen()) {
        pgManager->SetShowState(m_hWinScroll, WINDOW_STATE_SHOW);
        pgManager->CallDrawWindowNoChangeZOrder(m_hWinScroll, FALSE, TRUE);
      }
    }
  } else {
    GetItemInfo(last)->m_pWinNextFocus = w;
    GetItemInfo(w)->m_pWinPrevFocus = last;
    if (!m_bIsCreateWithRsrc) SetItemRectY(w, wsdialognav::Bottom(last));
    m_hWinLastItem = hWinNewItem;
    UpdateScrollRange();
  }
  if (!AddAllListenerIntoItem(w)) return -1;
  return itemIndex;
}

int CWsDialogEx::AddItem(HWIN hWinNewItem) {
  const int r = AddItem(hWinNewItem, m_nItemCount);
  if (r < 0) return -1;
  return ++m_nItemCount;
}

int CWsDialogEx::InsertItem(int posItem, HWIN hWinNewItem) {
  if (!REQUIRE_TEXT(posItem >= 0, "posItem >= 0")) return 0;
  if (!pgManager->VerifyWindowInstance(hWinNewItem)) {
    _SysSaveAssertMsg("hWinNewItem = %d\n", hWinNewItem);
    REQUIRE_TEXT(FALSE, "pgManager->VerifyWindowInstance(hWinNewItem)");
    return -1;
  }
  VEZU::CWmWindow* w = pgManager->GetWindow(hWinNewItem);
  if (!ASSERT_TEXT(w != nullptr, "pWinNewItem")) return -1;
  w->SetReceiveReleasedKeyEventAfterFocuseMoved((WmKeyReceivedType)1);
  VEZU::CWmWindow* N = GetParentItemWindow(posItem);
  if (N == nullptr) return AddItem(hWinNewItem);
  TDialogExItemInfo* info = GetItemInfo(w);
  if (info != nullptr && info->m_bIsItemMember) {
    SysDebugPrintf(WS_CODE_INFO, "CWsDialogEx::InsertItem : already Add Item(hWin=%d) !!!\n",
                   hWinNewItem);
    return 0;
  }
  VEZU::CWmWindow* P = posItem > 0 ? GetParentItemWindow(posItem - 1) : nullptr;
  // From N on every item moves one index up and down by the new height.
  const int newH = w->GetWindowRect().h;
  for (VEZU::CWmWindow* x = N; x != nullptr; x = GetNextFocusOrder(x)) {
    TDialogExItemInfo* xi = GetItemInfo(x);
    xi->m_nItemIndex += 1;
    SetItemRectY(x, wsdialognav::Top(x) + newH);
  }
  m_mapItemInfo[w] = {posItem, TRUE, P, N};
  GetItemInfo(N)->m_pWinPrevFocus = w;
  if (P != nullptr) GetItemInfo(P)->m_pWinNextFocus = w;
  SetItemRectY(w, P != nullptr ? wsdialognav::Bottom(P) : wsdialognav::Top(N) - newH);
  if (P == nullptr) m_hWinFirstItem = hWinNewItem;
  ++m_nItemCount;
  if (!AddAllListenerIntoItem(w)) return 0;
  UpdateScrollRange();
  return posItem;
}

BOOL CWsDialogEx::DeleteItem(int itemIndex) {
  if (itemIndex < 0) {
    SysDebugPrintf(WS_CODE_INFO, "CWsDialogEx::DeleteItem : Invalid Item  Index = %d", itemIndex);
    return FALSE;
  }
  VEZU::CWmWindow* w = GetParentItemWindow(itemIndex);
  if (w == nullptr) {
    SysDebugPrintf(WS_CODE_INFO,
                   "CWsDialogEx::DeleteItem : fail to get window handle by the index\n");
    return FALSE;
  }
  RemoveAllListenerFromItem(w);
  pgManager->SetShowState(w->GetHandle(), WINDOW_STATE_HIDE);
  VEZU::CWmWindow* prev = GetPrevFocusOrder(w);
  VEZU::CWmWindow* next = GetNextFocusOrder(w);
  if (prev != nullptr) GetItemInfo(prev)->m_pWinNextFocus = next;
  if (next != nullptr) GetItemInfo(next)->m_pWinPrevFocus = prev;
  --m_nItemCount;
  m_hWinVirtualFocus = -1;
  ClearItemInfo(w);
  const HWIN h = w->GetHandle();
  const int delH = w->GetWindowRect().h;
  if (prev == nullptr && next == nullptr) {
    m_hWinFirstItem = m_hWinLastItem = m_hWinCurrentFocus = -1;
    return TRUE;
  }
  if (h == m_hWinFirstItem) {
    m_hWinFirstItem = next->GetHandle();
    SetItemRectY(next, wsdialognav::Top(next) - delH);
  }
  if (h == m_hWinLastItem) m_hWinLastItem = prev->GetHandle();
  if (h == m_hWinCurrentFocus)
    m_hWinCurrentFocus = next != nullptr ? next->GetHandle() : prev->GetHandle();
  // Linked sub-items of the deleted index leave with it.
  for (VEZU::CWmWindow* c = GetChildItemWindow(itemIndex); c != nullptr;
       c = GetChildItemWindow(itemIndex))
    ClearItemInfo(c);
  for (VEZU::CWmWindow* x = next; x != nullptr; x = GetNextFocusOrder(x)) {
    TDialogExItemInfo* xi = GetItemInfo(x);
    const int oldIndex = xi->m_nItemIndex;
    for (auto& it : m_mapItemInfo)
      if (!it.second.m_bIsItemMember && it.second.m_nItemIndex == oldIndex)
        it.second.m_nItemIndex = oldIndex - 1;
    xi->m_nItemIndex = oldIndex - 1;
    VEZU::CWmWindow* p = GetPrevFocusOrder(x);
    if (p != nullptr && !m_bIsCreateWithRsrc) SetItemRectY(x, wsdialognav::Bottom(p));
  }
  SetFocusItemWindow(DlgExWin(m_hWinCurrentFocus));
  CWsScrollControl* s = static_cast<CWsScrollControl*>(DlgExWin(m_hWinScroll));
  if (s != nullptr) {
    const int H = GetWindowRect().h, total = GetTotalHeight();
    if (total > H) {
      s->SetRange(0, total - H, H, total);
    } else {
      s->SetRange(0, 0, H, H);
      if (!pgManager->IsTouchScreen() && s->GetWindowVisibility() != WINDOW_STATE_HIDE)
        pgManager->SetShowState(m_hWinScroll, WINDOW_STATE_HIDE);
    }
  }
  return TRUE;
}

BOOL CWsDialogEx::DeleteAllItems() {
  VEZU::CWmWindow* x = DlgExWin(m_hWinFirstItem);
  while (x != nullptr) {
    if (!pgManager->IsWindowValid(x)) {
      SysDebugPrintf(WS_CODE_INFO, "CWsDialogEx::DeleteAllItems :Error - hWinNext(%d)", -1);
      break;
    }
    VEZU::CWmWindow* next = GetNextFocusOrder(x);
    RemoveAllListenerFromItem(x);
    pgManager->SetShowState(x->GetHandle(), WINDOW_STATE_HIDE);
    ClearItemInfo(x);
    x = next;
  }
  m_hWinVirtualFocus = m_hWinCurrentFocus = m_hWinFirstItem = m_hWinLastItem = -1;
  m_nItemCount = 0;
  if (m_hWinScroll != -1 && pgManager->IsWindowValid(m_hWinScroll))
    pgManager->_HideWindow(m_hWinScroll, __FILE__, __LINE__);
  return TRUE;
}

BOOL CWsDialogEx::SetFocusOrder(VEZU::CWmWindow* pWinFirst) {
  if (pWinFirst == nullptr) return FALSE;
  VEZU::CWmWindow* before = nullptr;
  for (VEZU::CWmWindow* w = pWinFirst; w != nullptr; w = w->GetNextWindowObject()) {
    if (w->GetWindowType() == WINDOW_SCROLL) continue;
    if (GetItemInfo(w) == nullptr) m_mapItemInfo[w] = {-1, FALSE, nullptr, nullptr};
    GetItemInfo(w)->m_pWinNextFocus = before;
    if (before != nullptr) GetItemInfo(before)->m_pWinPrevFocus = w;
    before = w;
  }
  if (before != nullptr) GetItemInfo(before)->m_pWinPrevFocus = nullptr;
  return TRUE;
}

BOOL CWsDialogEx::LinkItem(int itemIndex, HWIN hChildItem) {
  return LinkChild(itemIndex, hChildItem, FALSE);
}

BOOL CWsDialogEx::LinkItemEx(int itemIndex, HWIN hChildItem) {
  return LinkChild(itemIndex, hChildItem, TRUE);
}

// Links window hChildItem under the item of index itemIndex. A sub-item
// (bAsItem FALSE) takes the child adaptor, its parent the parent adaptor;
// one linked as an item (bAsItem TRUE) takes every item listener.
BOOL CWsDialogEx::LinkChild(int itemIndex, HWIN hChildItem, BOOL bAsItem) {
  VEZU::CWmWindow* pParentItem = GetParentItemWindow(itemIndex);
  if (pParentItem == nullptr) {
    SysDebugPrintf(WS_CODE_INFO, "CWsDialogEx::LinkItem : fail to get window handle \n");
    return FALSE;
  }
  VEZU::CWmWindow* pChild = DlgExWin(hChildItem);
  if (!ASSERT_TEXT(pChild != nullptr, "pWinChildItem")) return FALSE;
  pChild->SetReceiveReleasedKeyEventAfterFocuseMoved((WmKeyReceivedType)1);
  m_mapItemInfo[pChild] = {itemIndex, FALSE, nullptr, nullptr};
  if (bAsItem) {
    if (!AddAllListenerIntoItem(pChild)) return FALSE;
  } else {
    pParentItem->RemoveListener(m_pParentEvnetAdaptor, LISTENER_TYPE_FOCUS);
    if (!pParentItem->AddFocusListener(m_pParentEvnetAdaptor)) return FALSE;
    if (!pChild->InsertKeyListener(m_pChildEvnetAdaptor->KeyPart(), 1) ||
        !pChild->InsertFocusListener(m_pChildEvnetAdaptor->FocusPart(), 1) ||
        !pChild->InsertTouchListener(m_pChildEvnetAdaptor->TouchPart(), 1))
      return FALSE;
  }
  return SetFocusOrder(pParentItem->GetFirstChildWindow());
}

// ---- Data exchange ------------------------------------------------------------------------------

BOOL CWsDialogEx::SetDdx(CWsDialogDxInterface* p_pDialogDxIf) {
  if (!REQUIRE_TEXT(p_pDialogDxIf != nullptr, "p_pDialogDxIf")) return FALSE;
  m_pDialogDxIf = p_pDialogDxIf;
  return TRUE;
}

BOOL CWsDialogEx::UpdateDdx(BOOL bSaveAndValidate) {
  WsDlgDataExchange dx = {bSaveAndValidate, GetHandle()};
  if (m_pDialogDxIf != nullptr) m_pDialogDxIf->DialogDx(GetWmState(), &dx);
  return TRUE;
}

VEZU::CWmWindow* CWsDialogEx::FindDdxItem(WsDlgDataExchange* pDX, HWIN hItem, const void* pBuf,
                                          const char* bufText) {
  if (!REQUIRE_TEXT(pDX != nullptr, "pDX") || !REQUIRE_TEXT(pBuf != nullptr, bufText))
    return nullptr;
  if (!pgManager->VerifyWindowInstance(hItem)) {
    _SysSaveAssertMsg("hWinItem = %d\n", hItem);
    REQUIRE_TEXT(FALSE, "pgManager->VerifyWindowInstance(hWinItem)");
    return nullptr;
  }
  return pgManager->GetWindow(hItem);
}

void CWsDialogEx::DdxText(WsDlgDataExchange* pDX, HWIN hItem, MCHAR* mszTextBuf, int bufLength) {
  VEZU::CWmWindow* pItem = FindDdxItem(pDX, hItem, mszTextBuf, "mszTextBuf");
  if (pItem != nullptr) WsDlgExchangeText(pDX, pItem, mszTextBuf, bufLength, "CWsDialogEx");
}

void CWsDialogEx::DdxCheck(WsDlgDataExchange* pDX, HWIN hItem, BOOL* pbCheck) {
  VEZU::CWmWindow* pItem = FindDdxItem(pDX, hItem, pbCheck, "pbCheck");
  if (pItem != nullptr) WsDlgExchangeCheck(pDX, pItem, pbCheck, "CWsDialogEx");
}

void CWsDialogEx::DdxSpin(WsDlgDataExchange* pDX, HWIN hItem, int* pSpin) {
  VEZU::CWmWindow* pItem = FindDdxItem(pDX, hItem, pSpin, "pSpin");
  if (pItem != nullptr) WsDlgExchangeSpin(pDX, pItem, pSpin, "CWsDialogEx");
}

// ---- Scrolling ----------------------------------------------------------------------------------

BOOL CWsDialogEx::SetScrollHeight(int scrollHeight) {
  AdjustAbsRect();
  const WmRect& da = GetAbsRect();
  const WmRect& dc = GetClientRect();
  for (VEZU::CWmWindow* w = DlgExWin(m_hWinLastItem); w != nullptr; w = GetPrevFocusOrder(w)) {
    if (!pgManager->IsWindowValid(w)) break;
    WmRect r = w->GetWindowRect();
    r.y -= scrollHeight;
    w->SetWindowRect(r);
    wsdialognav::PlaceAt(w, da.x + dc.x, da.y + dc.y);
    // The item's children (linked sub-items among them) follow it.
    for (VEZU::CWmWindow* c = w->GetFirstChildWindow(); c != nullptr;
         c = c->GetNextWindowObject()) {
      const WmRect& cr2 = c->GetWindowRect();
      c->SetWindowPos(cr2.x, cr2.y);
    }
  }
  return TRUE;
}

BOOL CWsDialogEx::SetItemPosition(HWIN hWin) {
  VEZU::CWmWindow* w = DlgExWin(hWin);
  if (!ASSERT_TEXT(w != nullptr, "pWinFocus")) return FALSE;
  const int y = wsdialognav::Top(w), bottom = wsdialognav::Bottom(w);
  const int C = GetClientRect().h, H = GetWindowRect().h;
  if (y >= C || bottom > C)
    SetScrollHeight(bottom - H);
  else if (bottom <= 0 || y < 0)
    SetScrollHeight(y);
  return TRUE;
}

BOOL CWsDialogEx::SetFocusItemWindow(VEZU::CWmWindow* W) {
  if (W == nullptr) return FALSE;
  VEZU::CWmWindow* first = DlgExWin(m_hWinFirstItem);
  VEZU::CWmWindow* last = DlgExWin(m_hWinLastItem);
  if (!ASSERT_TEXT(first != nullptr, "pWinFirstItem") ||
      !ASSERT_TEXT(last != nullptr, "pWinLastItem"))
    return FALSE;
  SysDebugPrintf(WS_CODE_INFO, "CWsDialogEx::SetFocusItem : Try to set focus to %d\n",
                 W->GetHandle());
  wsdialognav::Focus(W);
  const INT32 style = GetWindowStyle();
  if (m_hWinScroll == -1 && style != DIALOGEX_STYLE_NORMAL) return TRUE;
  if (gInt == 0) {
    dialogOrgAbsRect = GetAbsRect();
    gInt = 1;
  }
  if (GetAbsRect().y != dialogOrgAbsRect.y || m_bNotArrangeForOverlayKeypad) return FALSE;
  const int y = wsdialognav::Top(W), bottom = wsdialognav::Bottom(W);
  const int C = GetClientRect().h, H = GetWindowRect().h;
  if (y >= C || bottom > C)
    SetScrollHeight(bottom - H);
  else if (bottom < 1 || y < 0)
    SetScrollHeight(y);
  else if (GetTotalHeight() >= H && wsdialognav::Bottom(last) < C)
    SetScrollHeight(wsdialognav::Bottom(last) - H);
  if (style == DIALOGEX_STYLE_NORMAL) return TRUE;
  CWsScrollControl* s = static_cast<CWsScrollControl*>(DlgExWin(m_hWinScroll));
  if (s != nullptr) {
    const int total = GetTotalHeight();
    if (total > H) {
      s->SetRange(0, total - H, H, total);
      s->SetPos(wsdialognav::Top(first) > 0 ? 0 : -wsdialognav::Top(first));
    } else {
      s->SetRange(0, 0, H, H);
      s->SetPos(0);
      if ((style & DIALOGEX_STYLE_AUTOSCROLL) != 0)
        pgManager->SetShowState(m_hWinScroll, WINDOW_STATE_HIDE);
    }
  }
  return TRUE;
}

BOOL CWsDialogEx::IsFocusItemWindowClipped() {
  VEZU::CWmWindow* w = DlgExWin(m_hWinCurrentFocus);
  if (w == nullptr) return FALSE;
  const WmRect& a = w->GetAbsRect();
  const WmRect& d = GetAbsRect();
  return a.y < d.y || a.y + a.h > d.y + d.h;
}

void CWsDialogEx::SetNotArrangeForOverlayKeypad(BOOL b) {
  m_bNotArrangeForOverlayKeypad = b;
  if (b) {
    m_bTensionForOverlayKeypad = FALSE;
    m_bEnableTensionEffect = FALSE;
    CWsLibSetTensionEffectEnable(FALSE);
  } else {
    m_bTensionForOverlayKeypad = TRUE;
    m_bEnableTensionEffect = TRUE;
    CWsLibSetTensionReady(TRUE);
    CWsLibSetTensionEffectEnable(TRUE);
  }
}

BOOL CWsDialogEx::SetItemWidth(VEZU::CWmWindow* pWin, BOOL bShow) {
  if (pWin == nullptr || m_bIsCreateWithRsrc) return FALSE;
  WmRect r = pWin->GetWindowRect();
  r.w = GetWindowRect().w - r.x - (bShow ? DIALOGEX_SCROLL_WIDTH : 0);
  return pgManager->SetWindowRect(pWin->GetHandle(), &r);
}

BOOL CWsDialogEx::SetAllItemWidth(BOOL bShow) {
  if (m_bIsCreateWithRsrc) return FALSE;
  for (VEZU::CWmWindow* w = DlgExWin(m_hWinFirstItem); w != nullptr; w = GetNextFocusOrder(w))
    SetItemWidth(w, bShow);
  return TRUE;
}

// ---- Layout and drawing -------------------------------------------------------------------------

BOOL CWsDialogEx::Resize() {
  const WmRect& dw = GetWindowRect();
  int y = 0;
  for (VEZU::CWmWindow* w = DlgExWin(m_hWinFirstItem); w != nullptr; w = GetNextFocusOrder(w)) {
    pgManager->ResizeWindow(w->GetHandle());
    WmRect r = w->GetWindowRect();
    r.y = y;
    r.w = GetClientRect().w - r.x;
    pgManager->SetWindowRect(w->GetHandle(), &r);
    y += r.h;
  }
  CWsScrollControl* s = static_cast<CWsScrollControl*>(DlgExWin(m_hWinScroll));
  if (s != nullptr) {
    WmRect sr = {dw.x + dw.w - DIALOGEX_SCROLL_WIDTH, 0, DIALOGEX_SCROLL_WIDTH, dw.h};
    // The bar is a child: its rectangle is relative to the dialog.
    sr.x = dw.w - DIALOGEX_SCROLL_WIDTH;
    pgManager->SetWindowRect(m_hWinScroll, &sr);
    if (y > dw.h) {
      if (!pgManager->IsTouchScreen()) pgManager->SetShowState(m_hWinScroll, WINDOW_STATE_SHOW);
      s->SetRange(0, y - dw.h, dw.h, y);
    } else if ((GetWindowStyle() & DIALOGEX_STYLE_AUTOSCROLL) != 0) {
      pgManager->SetShowState(m_hWinScroll, WINDOW_STATE_HIDE);
    }
  }
  if (gInt == 0) {
    dialogOrgAbsRect = GetAbsRect();
    gInt = 1;
  }
  VEZU::CWmWindow* first = DlgExWin(m_hWinFirstItem);
  if (GetAbsRect().y == dialogOrgAbsRect.y && !m_bNotArrangeForOverlayKeypad && s != nullptr &&
      DlgExWin(m_hWinCurrentFocus) != nullptr && first != nullptr)
    s->SetPos(wsdialognav::Top(first) > 0 ? 0 : -wsdialognav::Top(first));
  if (GetBorderType() == 0 || GetBorderType() == 1) {
    SetLeftBorder(0);
    SetRightBorder(0);
    SetTopBorder(0);
    SetBottomBorder(0);
  }
  pgManager->SetWindowFont(GetHandle(), WsGetFont(this, WS_FONT_DIALOG));
  pgManager->SetWindowBgColor(GetHandle(), WsGetColor(this, WS_COLOR_DIALOG_BG));
  pgManager->SetWindowFgColor(GetHandle(), WsGetColor(this, WS_COLOR_DIALOG_FG));
  AdjustAbsClientRect();
  return TRUE;
}

BOOL CWsDialogEx::Resize(WmState* pState, const WmEvent& event) {
  (void)pState;
  ASSERT_TEXT(pgManager->VerifyWindowInstance(event.control.hDestWindow),
              "pgManager->VerifyWindowInstance( pEvent.control.hDestWindow )");
  return Resize();
}

BOOL CWsDialogEx::OnReloadLayout() {
  VEZU::CWmWindow* pMain = DlgExWin(pgManager->GetMainWindowHandle(GetHandle()));
  if (!ASSERT_TEXT(pMain != nullptr, "pWinMain")) return TRUE;
  WmRect formRect;
  if (RsrcFormWindowGetRect(GetHandle(), &formRect) == 1) {
    SetWindowRect(formRect);
  } else {
    WmRect r = GetWindowRect();
    r.w = pMain->GetClientRect().w;
    r.h = pMain->GetClientRect().h - r.y;
    SetWindowRect(r);
  }
  StopTension();
  AdjustAbsClientRect();
  return TRUE;
}

void CWsDialogEx::StopTension() {
  if (!m_bTensionRunning && !CWsLibGetTensionEffect()) return;
  CWsLibTensionDeleteTimer();
  CWsLibTensionAllocatedMemoryFree();
  CWsLibTensionInit();
}

BOOL CWsDialogEx::IsSetupWizardMain() {
  VEZU::CWmWindow* m = DlgExWin(pgManager->GetMainWindowHandle(GetHandle()));
  return m != nullptr && m->GetWindowType() == WINDOW_MAIN &&
         (m->GetWindowStyle() & MAIN_STYLE_SETUP_WIZARD) != 0;
}

BOOL CWsDialogEx::DrawItem(HWIN hWin) { return wsdialognav::DrawItemTree(hWin); }

void CWsDialogEx::DrawScrollBar() {
  if (pgManager->IsTouchScreen()) return;
  CWsScrollControl* s = static_cast<CWsScrollControl*>(DlgExWin(m_hWinScroll));
  VEZU::CWmWindow* first = DlgExWin(m_hWinFirstItem);
  if (s == nullptr || first == nullptr || s->GetWindowVisibility() == WINDOW_STATE_HIDE) return;
  const int H = GetWindowRect().h, total = GetTotalHeight();
  if (total > H)
    s->SetRange(0, total - H, H, total);
  else
    s->SetRange(0, total, total, total);
  s->SetPos(wsdialognav::Top(first) > 0 ? 0 : -wsdialognav::Top(first));
  pgManager->CallDrawWindowNoChangeZOrder(m_hWinScroll, TRUE, TRUE);
}

BOOL CWsDialogEx::Draw(WmState* pState, const WmEvent& event) {
  (void)pState;
  if (event.draw.hDestWindow != GetHandle()) {
    _SysSaveAssertMsg("hWinDialog = %d, hDestWin = %d\n", GetHandle(), event.draw.hDestWindow);
    REQUIRE_TEXT(FALSE, "hWinDialog == pEvent.draw.hDestWindow");
    return FALSE;
  }
  const HGC hGC = WmCreateWindowGC(GetHandle());
  if (hGC == -1) {
    SysDebugPrintf(WS_CODE_INFO, "CWsDialogEx::draw : Window GC creation is failed!\n");
    return FALSE;
  }
  if (!IsSetupWizardMain()) {
    WmSetBgColor(hGC, WsGetColor(this, WS_COLOR_DIALOG_BG));
    WmDrawFilledRect(hGC, WsGetColor(this, WS_COLOR_DIALOG_BG), 0, 0, GetWindowRect().w,
                     GetWindowRect().h);
  }
  WmDeleteGC(hGC);
  const WmRect& a = GetAbsRect();
  for (VEZU::CWmWindow* w = DlgExWin(m_hWinLastItem); w != nullptr; w = GetPrevFocusOrder(w)) {
    const WmRect& r = w->GetAbsRect();
    if (w->GetWindowVisibility() != WINDOW_STATE_HIDE && r.x < a.x + a.w && a.x < r.x + r.w &&
        r.y < a.y + a.h && a.y < r.y + r.h)
      DrawItem(w->GetHandle());
  }
  DrawScrollBar();
  return TRUE;
}

void CWsDialogEx::RedrawDialog() {
  pgManager->CallDrawWindowNoChangeZOrder(GetHandle(), TRUE, TRUE);
}

void CWsDialogEx::ShowDialog() { pgManager->ShowWindow(GetHandle()); }

void CWsDialogEx::FinishKeyMove(VEZU::CWmWindow* pDest, VEZU::CWmWindow* pFocus) {
  (void)pDest;
  SysDebugPrintf(WS_CODE_INFO, "CWsDialogEx::KeyPressedProc : Try to set focus to %d\n",
                 wsdialognav::HandleOf(pFocus));
  m_hWinVirtualFocus = wsdialognav::HandleOf(pFocus);
  if (pFocus != nullptr && pFocus->GetWindowType() == WINDOW_SCROLLPAN) return;
  if (IsSetupWizardMain()) {
    const HWIN hMain = pgManager->GetMainWindowHandle(GetHandle());
    pgManager->_DrawWindow(hMain, TRUE, __FILE__, __LINE__);
    pgManager->ShowWindow(hMain);
    return;
  }
  DrawScrollBar();
  ShowDialog();
}

// ---- Focus --------------------------------------------------------------------------------------

BOOL CWsDialogEx::FocusIn(WmState* pState, const WmEvent& event) {
  (void)pState;
  if (!REQUIRE_TEXT(pgManager->VerifyWindowInstance(event.focus.hDestWindow),
                    "pgManager->VerifyWindowInstance(pEvent.focus.hDestWindow)"))
    return FALSE;
  if (DlgExWin(m_hWinFirstItem) == nullptr) {
    m_hWinCurrentFocus = GetHandle();
    return TRUE;
  }
  if (DlgExWin(m_hWinCurrentFocus) != nullptr && m_hWinCurrentFocus != GetHandle()) {
    SysDebugPrintf(WS_CODE_INFO, "CWsDialogEx::focusIn : Try to set focus to %d\n",
                   m_hWinCurrentFocus);
    wsdialognav::Focus(DlgExWin(m_hWinCurrentFocus));
    return TRUE;
  }
  VEZU::CWmWindow* w = DlgExWin(m_hWinFirstItem);
  while (w != nullptr && !w->GetEnable()) w = GetNextFocusOrder(w);
  wsdialognav::Focus(w);
  return TRUE;
}

BOOL CWsDialogEx::ItemFocusInProc(WmState* pState, const WmEvent& event) {
  VEZU::CWmWindow* w = DlgExWin(event.focus.hDestWindow);
  if (!REQUIRE_TEXT(w != nullptr, "pgManager->VerifyWindowInstance(pEvent.focus.hDestWindow)"))
    return FALSE;
  if (w != this) m_hWinCurrentFocus = m_hWinVirtualFocus = w->GetHandle();
  return wsdialognav::PassOn(
      w, pState, event, "CWsDialogEx::ItemFocusInProc : something wrong in focus eventhandler\n");
}

BOOL CWsDialogEx::ChildFocusInProc(WmState* pState, const WmEvent& event) {
  VEZU::CWmWindow* w = DlgExWin(event.focus.hDestWindow);
  if (!REQUIRE_TEXT(w != nullptr, "pgManager->VerifyWindowInstance(pEvent.focus.hDestWindow)"))
    return FALSE;
  if (w != this) m_hWinCurrentFocus = m_hWinVirtualFocus = w->GetHandle();
  return wsdialognav::PassOn(
      w, pState, event, "CWsDialogEx::ChildFocusInProc : something wrong in focus eventhandler\n");
}

BOOL CWsDialogEx::ItemFocusOutProc(WmState* pState, const WmEvent& event) {
  VEZU::CWmWindow* w = DlgExWin(event.focus.hDestWindow);
  if (!REQUIRE_TEXT(w != nullptr, "pgManager->VerifyWindowInstance(pEvent.focus.hDestWindow)"))
    return FALSE;
  return wsdialognav::PassOn(
      w, pState, event, "CWsDialogEx::ItemFocusOutProc : something wrong in focus eventhandler\n");
}

BOOL CWsDialogEx::ParentFocusInProc(WmState* pState, const WmEvent& event) {
  (void)pState;
  VEZU::CWmWindow* pItem = DlgExWin(event.focus.hDestWindow);
  VEZU::CWmWindow* pPair = DlgExWin(event.focus.hPairWindow);
  if (pItem == nullptr) return TRUE;
  if (pPair != nullptr && pPair->GetParentWindow() == pItem) return TRUE;
  const int index = GetItemIndex(pItem);
  // The earliest child reached from the first child along previous links.
  VEZU::CWmWindow* start = pItem->GetFirstChildWindow();
  while (start != nullptr && GetPrevFocusOrder(start) != nullptr &&
         GetItemIndex(GetPrevFocusOrder(start)) == index)
    start = GetPrevFocusOrder(start);
  BOOL down = pPair == nullptr;
  for (VEZU::CWmWindow* w = GetPrevFocusOrder(pItem); w != nullptr && !down;
       w = GetPrevFocusOrder(w))
    if (w == pPair) down = TRUE;
  if (pPair != nullptr && pPair->GetHandle() == m_hWinLastItem &&
      pItem->GetHandle() == m_hWinFirstItem)
    down = TRUE;
  VEZU::CWmWindow* target = nullptr;
  if (down) {
    target = wsdialognav::FirstMadeChild(pItem);
    while (target != nullptr && !target->GetEnable()) target = GetNextFocusOrder(target);
  } else {
    target = start;
    while (target != nullptr && !target->GetEnable()) target = GetPrevFocusOrder(target);
  }
  if (target == nullptr) return TRUE;
  m_hWinCurrentFocus = target->GetHandle();
  SysDebugPrintf(WS_CODE_INFO, "CWsDialogEx::ParentFocusInProc : Try to set focus to %d\n",
                 target->GetHandle());
  pgManager->_SetFocusWindow(target->GetHandle(), __FILE__, __LINE__);
  return TRUE;
}

BOOL CWsDialogEx::CallFocusedHandler(HWIN hWinDest, BOOL bFocused) {
  VEZU::CWmWindow* w = DlgExWin(hWinDest);
  if (w == nullptr) return FALSE;
  return wsdialognav::SendFocusEvent(
      w, bFocused, "CWsDialogEx::CallFocusedHandler : first focus event handler call to fail\n");
}

// ---- Keys ---------------------------------------------------------------------------------------

BOOL CWsDialogEx::KeyPressedProc(WmState* pState, const WmEvent& event) {
  const HWIN hWinDest = event.key.hDestWindow;
  if (!pgManager->VerifyWindowInstance(hWinDest)) {
    _SysSaveAssertMsg("hWin = %d\n", hWinDest);
    REQUIRE_TEXT(FALSE, "pgManager->VerifyWindowInstance(hWinDest)");
    return FALSE;
  }
  VEZU::CWmWindow* pDest = pgManager->GetWindow(hWinDest);
  if (DlgExWin(m_hWinFirstItem) == nullptr) return TRUE;
  if (m_bTensionRunning || CWsLibGetTensionEffect()) {
    StopTension();
    RedrawDialog();
    ShowDialog();
  }
  m_bTensionRunning = FALSE;
  if (!GetShowComplete()) pgManager->SetShowCompleteAll(GetHandle(), TRUE);
  const UINT16 key = event.key.keyCode;
  const BOOL many = m_hWinFirstItem != m_hWinLastItem;
  if (wsdialognav::KeyMovesFocus(pDest, key, many) && IconListLetsKeyGo(pDest, key)) {
    switch (key) {
      case VK_HP_WHEEL_CW:
      case VK_HP_DOWN:
        WsDialogNav<CWsDialogEx>::Down(this, pDest);
        break;
      case VK_HP_WHEEL_CCW:
      case VK_HP_UP:
        WsDialogNav<CWsDialogEx>::Up(this, pDest);
        break;
      case VK_HP_LEFT:
      case VK_HP_RIGHT:
      case VK_HP_ENTER:
      case VK_HP_OK:
        m_hWinVirtualFocus = m_hWinCurrentFocus;
        break;
      case VK_HP_SIDEUP:
        WsDialogNav<CWsDialogEx>::SideUp(this);
        break;
      case VK_HP_SIDEDOWN:
        WsDialogNav<CWsDialogEx>::SideDown(this);
        break;
      default:
        break;
    }
  }
  if (!pgManager->IsWindowValid(hWinDest)) return TRUE;
  return wsdialognav::PassOn(
      pDest, pState, event,
      many ? "CWsDialogEx::KeyPressedProc : something wrong in key pressed eventhandler\n"
           : "CWsDialog::KeyPressedProc : something wrong in key pressed eventhandler\n");
}

// An icon list item scrolls its own rows: the up keys stay with it until
// it shows its start, the down keys until it shows its end.
BOOL CWsDialogEx::IconListLetsKeyGo(VEZU::CWmWindow* pDest, UINT16 key) {
  if (pDest->GetWindowType() != WINDOW_ICONLIST) return TRUE;
  CWsIconList* list = dynamic_cast<CWsIconList*>(pDest);
  if (list == nullptr) return TRUE;
  if (key == VK_HP_UP || key == VK_HP_WHEEL_CCW || key == VK_HP_SIDEUP)
    return list->IsDisplayedAtStartPosition();
  if (key == VK_HP_DOWN || key == VK_HP_WHEEL_CW || key == VK_HP_SIDEDOWN)
    return list->IsDisplayedAtEndPosition();
  return TRUE;
}

BOOL CWsDialogEx::KeyReleasedProc(WmState* pState, const WmEvent& event) {
  VEZU::CWmWindow* pWindow = DlgExWin(event.key.hDestWindow);
  if (!REQUIRE_TEXT(pWindow != nullptr, "pgManager->VerifyWindowInstance(pEvent.key.hDestWindow)"))
    return FALSE;
  delete m_pLongKeyPressedTimer;
  m_pLongKeyPressedTimer = nullptr;
  return wsdialognav::EndKeyRelease(
      pWindow, pState, event, m_bLongPressed, m_bFocusChange,
      "CWsDialogEx::KeyReleasedProc : something wrong in key released eventhandler\n");
}

BOOL CWsDialogEx::ChildKeyReleasedProc(WmState* pState, const WmEvent& event) {
  VEZU::CWmWindow* pWindow = DlgExWin(event.key.hDestWindow);
  if (pWindow == nullptr) return FALSE;
  delete m_pLongKeyPressedTimer;
  m_pLongKeyPressedTimer = nullptr;
  return wsdialognav::EndKeyRelease(
      pWindow, pState, event, m_bLongPressed, m_bFocusChange,
      "CWsDialogEx::ChildKeyReleasedProc: something wrong in key released eventhandler\n");
}

BOOL CWsDialogEx::ChildKeyPressedProc(WmState* pState, const WmEvent& event) {
  VEZU::CWmWindow* S = DlgExWin(event.key.hDestWindow);
  if (S == nullptr) return FALSE;
  VEZU::CWmWindow* P = S->GetParentWindow();
  if (P == nullptr) return FALSE;
  const UINT16 key = event.key.keyCode;
  const BOOL down = key == VK_HP_DOWN, up = key == VK_HP_UP;
  if (!down && !up && key != VK_HP_SIDEUP && key != VK_HP_SIDEDOWN) {
    if (!S->CallNextListener(pState, event)) {
      SysDebugPrintf(WS_CODE_INFO,
                     "CWsDialogEx::ChildKeyPressedProc : something wrong in key pressed "
                     "eventhandler\n");
      return FALSE;
    }
    return TRUE;
  }
  if (S->GetWindowType() == WINDOW_EDITAREA) {
    CWsEditArea* ea = static_cast<CWsEditArea*>(S);
    if ((up && !ea->IsCursorInFirstLine()) || (down && !ea->IsCursorInLastLine()))
      return S->CallNextListener(pState, event);
  }
  VEZU::CWmWindow* n = nullptr;
  if (down || up) {
    n = down ? GetNextFocusOrder(S) : GetPrevFocusOrder(S);
    while (n != nullptr && !n->GetEnable()) n = down ? GetNextFocusOrder(n) : GetPrevFocusOrder(n);
  }
  if (n != nullptr) {
    m_bFocusChange = TRUE;
    wsdialognav::Focus(n);
    DrawItem(P->GetHandle());
    ShowDialog();
    return TRUE;
  }
  // No sibling left, or a side key: the parent item navigates.
  if (down || up) {
    m_bFocusChange = TRUE;
    wsdialognav::Focus(P);
  }
  WmEvent e = event;
  e.key.hDestWindow = P->GetHandle();
  if (!P->CallFirstListener(pState, e)) {
    SysDebugPrintf(WS_CODE_INFO,
                   "CWsDialogEx::ChildKeyPressedProc : to fail to pass the key pressed event to "
                   "other window\n");
    return FALSE;
  }
  return TRUE;
}

// ---- Timer --------------------------------------------------------------------------------------

void CWsDialogEx::OnTimer(CWsTimerAdaptor* pAdaptor) {
  if (pAdaptor != nullptr && pAdaptor == m_pTouchFlickedTimer) TouchFlickHeldTimerCallback();
}
