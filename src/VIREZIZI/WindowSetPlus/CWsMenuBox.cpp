// The menu box (CWsMenuBox.h): creation over a main window, the item
// operations forwarded to the store, focus and radio marks, title and
// placement settings, secondary-box links, showing and hiding (hiding
// destroys the box), the clean-up of destruction (touch areas, expose event
// to the main window, focus given back, pictures freed, popup count), the
// notifications to the box's own window, the item-change checkpoint and
// the open / close and key sounds.
//
// Relies on the widget conventions, the main window, the item store, the
// widget timers, the resource manager's strings, the NV store, the event
// manager, the application sound service and the sound-state service.
#include "CWsMenuBox.h"

#include <cstdio>
#include <cstring>

#include "CWsMain.h"
#include "CWsWinSetEffect.h"
#include "DevPhoneStatus.h"
#include "DiagMgr.h"
#include "EventMgr.h"
#include "NvItemIds.h"
#include "NvMgr.h"
#include "RsrcMgr.h"
#include "WmGrpInterfaceCIF.h"
#include "WmWinOverlayCIF.h"
#include "appsnd/AppSnd.h"
#include "mediaport/MediaPort.h"
#include "wmtext/WmText.h"

namespace {
VEZU::CWmWindowManager* const pWindowManager = VEZU::CWmWindowManager::GetInstance();

// Effect sounds of the box.
constexpr INT32 kMenuBoxSoundOpen = 42;
constexpr INT32 kMenuBoxSoundClose = 43;
// Key sound classes of the twelve keypad keys while the box has the focus.
constexpr INT32 kMenuBoxKeyTypeClass3x4 = 24;
constexpr INT32 kMenuBoxKeySoundClassMenuBox = 6;
constexpr int kMenuBoxKeypadKeys = 12;
// The expose event the box sends its main window when it goes.
constexpr UINT16 kMenuBoxExposeId = 255;
constexpr UINT16 kMenuBoxExposeType = 2;
// The auxiliary window type and overlay states of an open box.
constexpr int kMenuBoxAuxType = 3;
constexpr int kMenuBoxOverlayOpen = 3;
constexpr int kMenuBoxOverlayClosed = 4;
constexpr INT32 kMenuBoxDimLevel = 25;
// A refused argument: error 3 of MID_WINSET.
constexpr UINT32 kMenuBoxErrArgument = SET_ERROR(3) | MID_WINSET;

bool MenuBoxIsLive(HWIN h) { return h != -1 && pWindowManager->IsWindowValid(h); }
}  // namespace

// ---- Creation ------------------------------------------------------------------------------

CWsMenuBox::CWsMenuBox(INT32 windowType, WmScreen screen, HWIN hWinParent, INT32 style)
    : VEZU::CWmWindow(windowType, screen, hWinParent, "UNKNOWN"),
      m_hWinScroll(-1),
      m_items(nullptr),
      m_pMenuBoxItem(nullptr),
      m_pScrollEventAdaptor(nullptr),
      m_pSoftkey(nullptr),
      m_alignMenuBox(MENUBOX_ALIGN_LEFT),
      m_nKeyCode(0),
      m_configuration(0),
      m_nShowMenuBoxItems{},
      m_nShowItemCount(0),
      m_nShowBaseIndex(0),
      m_nShowEndIndex(0),
      m_nShowSelectedItem(0),
      m_nPrevshowSelectedItem(-1),
      m_hSlideTimerAdaptor(nullptr),
      m_hTitleTimerAdaptor(nullptr),
      m_hAnimationTimerAdaptor(nullptr),
      m_hLongPressTimerAdaptor(nullptr),
      m_rcSlide{0, 0, 0, 0},
      m_nSlideTextX(0),
      m_slideFont(0),
      m_nSlideItem(-1),
      m_nTitleSlideVector(0),
      m_nCurDefaultSelected(-1),
      m_nRadioSetItem(-1),
      m_nMenuboxStyle(style),
      m_hWinLinkedMenuBox(-1),
      m_bRadio(FALSE),
      m_nSendExpose(0),
      m_bShowSoftKey(FALSE),
      m_ptSoftKeyNormal{},
      m_ptSoftKeyPressed{},
      m_pbmSoftKeyNormal{},
      m_pbmSoftKeyPressed{},
      m_bSoundEffect(TRUE),
      m_bSoundFirstOpenEffect(TRUE),
      m_bSoundFirstCloseEffect(TRUE),
      m_bOpen(FALSE),
      m_bShowMenuBox(FALSE),
      m_bDrawGrayBackgroundEffect(FALSE),
      m_bShownDisabledItem(FALSE),
      m_bRestoreBgImage((style & MENUBOX_STYLE_NORMAL) == 0),
      m_bDrawNumber(FALSE),
      m_bSelectOverItem(FALSE),
      m_nFirstInputCode(0),
      m_nFreePosition(0),
      m_boundBaseInfo{0, 0, MENUBOX_ALIGN_LEFT, 0, -1, MENUBOX_BOUND_BASE_MODE_NORMAL},
      m_titlePosition(MENUBOX_TITLE_POSTION_TOP),
      m_mszTitle{},
      m_rcTitle{0, 0, 0, 0},
      m_bCustomTitleColor(FALSE),
      m_titleColorSet{},
      m_pbmSelect{},
      m_pbmBack{},
      m_nDeltaY(0),
      m_ptLastPoint{0, 0},
      m_tickTimer(0),
      m_bEnableFlickEvent(TRUE),
      m_pbmBackgroundBitmap(nullptr),
      m_hWinDaCP(-1),
      m_nAnimationIndex(0),
      m_rcLastFocusRect{0, 0, 0, 0},
      m_nLastShowSelectedItem(-1),
      m_bDrawFocusRect(TRUE),
      m_bDrawAnimationFocusRect(FALSE),
      m_bShowFocusedItem(FALSE),
      m_bMovingEnabled(FALSE),
      m_pbmMenuBox{},
      m_ptBasePoint{0, 0},
      m_nBaseShowBaseIndex(0),
      m_nMovingBaseY(0),
      m_nGrayedRectY(0),
      m_nStartSlideX(0),
      m_nNormalBItmapW(0),
      m_nNormalBItmapH(0),
      m_nSelectedBItmapW(0),
      m_nSelectedBItmapH(0),
      m_bBitmapSizeCheck(TRUE),
      m_bFirstDrawMenuBox(TRUE),
      m_iLCDState(0),
      m_iMainOrientation(),
      m_nThemeStyle(0),
      m_hWinFocusRestore(-1) {
  VEZU::CWmKeyListener::SetType(LISTENER_TYPE_KEY);
  VEZU::CWmFocusListener::SetType(LISTENER_TYPE_FOCUS);
  VEZU::CWmWindowListener::SetType(LISTENER_TYPE_WINDOW);
  VEZU::CWmTouchListener::SetType(LISTENER_TYPE_TOUCH);
  for (int& i : m_nShowMenuBoxItems) i = -1;
  if (GetErrorCode() != E_SUCCESS) return;
  SetClassName("CWsMenuBox");
  SetWindowRect(WmRect{0, 0, 1, 1});
  SetWindowStyle(style);
}

CWsMenuBox* CWsMenuBox::Create(HWIN hWinParent, INT32 style, MenuItem* items, WsMenuBoxAlign align,
                               WsListenerVector* pWinListeners) {
  if (!WsVerifyParent(hWinParent)) return nullptr;
  CWsMenuBox* p = new CWsMenuBox(WINDOW_MENUBOX, CWmLibGetScreen(hWinParent), hWinParent, style);
  if (p != nullptr && p->GetErrorCode() == E_SUCCESS) {
    if (!p->Initialize(items, align) || !p->Resize()) p->SetErrorCode(E_FAILURE);
  }
  return WsFinishCreate(p, pWinListeners);
}

CWsMenuBox* CWsMenuBox::FromHandle(HWIN hWin) {
  if (!MenuBoxIsLive(hWin)) return nullptr;
  VEZU::CWmWindow* w = pWindowManager->GetWindow(hWin);
  if (w == nullptr || w->GetWindowType() != WINDOW_MENUBOX) return nullptr;
  return dynamic_cast<CWsMenuBox*>(w);
}

BOOL CWsMenuBox::Initialize(MenuItem* items, WsMenuBoxAlign align) {
  const WmScreen screen = CWmLibGetScreen(GetHandle());
  const int screenW = CWsLibGetScreenWidth(screen);
  const int screenH = CWsLibGetScreenHeight(screen);
  const int xPos = WsGetShape(this, WS_SHAPE_MENUBOX_X_POS);
  const WmRect old = GetWindowRect();
  WmRect r = old;
  switch (align) {
    case MENUBOX_ALIGN_LEFT:
      r.x = xPos;
      break;
    case MENUBOX_ALIGN_CENTER:
    case MENUBOX_ALIGN_CENTER_MIDDLE:
      r.x = xPos + (screenW - old.w) / 2;
      break;
    case MENUBOX_ALIGN_RIGHT:
      r.x = screenW - old.w - xPos;
      break;
    case MENUBOX_ALIGN_FREE_POSITION:
    case MENUBOX_ALIGN_BOUND_BASED:
      r.x = 0;
      break;
    default:
      NEVER_GET_HERE();
      r.x = 0;
      break;
  }
  const BOOL bHeaderTitle = items != nullptr && items[0].stringID != -1 && items[0].stringID != 0;
  r.h = WsGetShape(this, WS_SHAPE_MENUBOX_BORDER_TOP) +
        (bHeaderTitle ? WsGetShape(this, WS_SHAPE_MENUBOX_TITLE_HEIGHT) : 0) +
        WsGetShape(this, WS_SHAPE_MENUBOX_BORDER_BOTTOM);
  r.y = screenH - old.h - WsGetShape(this, WS_SHAPE_MAIN_SOFTKEY_HEIGHT);
  SetWindowRect(r);

  SetBorderType(0);
  SetBgColor(WsGetColor(this, WS_COLOR_MENUBOX_NORMAL_ITEM_BG));
  SetFgColor(WsGetColor(this, WS_COLOR_MENUBOX_NORMAL_ITEM_TEXT));
  SetFont(WsGetFont(this, WS_FONT_MENUBOX));
  SetDoClipping(FALSE);
  m_slideFont = WsGetFont(this, WS_FONT_MENUBOX);
  m_items = items;
  m_alignMenuBox = align;
  m_pMenuBoxItem = new CWsMenuBoxItem();
  if (m_pMenuBoxItem == nullptr) {
    WsSetNoMemoryError();
    return FALSE;
  }

  const HWIN hMain = pWindowManager->GetMainWindowHandle(GetHandle());
  CWsMain* pMain = CWsMain::GetMainWindow(hMain);
  if (pMain == nullptr) return FALSE;
  m_iLCDState = (int)pMain->GetLastShownDisplayDirection() - 1;
  m_iMainOrientation = pMain->GetOrientation();
  const HWIN hFocus = pMain->GetIsVisible() ? pWindowManager->GetFocusWindow(SCREEN_0)
                                            : pMain->GetCurrentFocusedWindow();
  m_hWinFocusRestore = hFocus;
  if (!MenuBoxIsLive(hFocus))
    SysDebugPrintf(WS_CODE_INFO,
                   "initialize: There is no valid window(%d) for focus restore of MenuBox(%d).\n",
                   (int)hFocus, (int)GetHandle());

  CalcGrayRectY(hMain);
  if (bHeaderTitle) {
    const MCHAR* t = RsrcLoadString(items[0].stringID);
    if (t != nullptr) SetTitle(t);
  }
  if (items != nullptr) MakeList(items);

  pMain->IncreasePopupReferenceCount();
  pMain->RegisterPopupWindow(GetHandle());
  SetAuxiliaryWindowType((WmInternalStyle)kMenuBoxAuxType);
  // The foreground overlay state gives the box a full-screen frame buffer
  // of its own, which is its overlay context too.
  if (!SetOverlayState((WmOverlayState)kMenuBoxOverlayOpen)) return FALSE;
  // The key colour marks the frame's transparent pixels: the screen below
  // shows through them.
  const UINT16 key = MENUBOX_KEY_COLOR;
  WmSetGCSurfaceMergeType(GetOverlayGC(), WM_OVERLAY_CONTAINER_MERGE, &key);
  DrawFrameBackground(TRUE);
  pWindowManager->CancelTouchEvent();
  LoadImage();
  m_nThemeStyle = NvGetInt(NV_SI_MY_THEME_STYLE);
  return TRUE;
}

BOOL CWsMenuBox::MakeList(const MenuItem* items) {
  m_pMenuBoxItem->ClearItemCount();
  const BOOL bBitmaps = (items[0].flags & MENUBOX_MNF_HASBITMAPS) != 0;
  const WmPoint origin = {0, 0};
  // Record 0 is the header; the store holds one slot fewer than the limit
  // counted with it.
  for (int i = 1; i < MAX_MENUBOX_ITEM_COUNT; ++i) {
    const MenuItem& m = items[i];
    if ((m.flags & MENUBOX_MNF_EOM) != 0) break;
    const MCHAR* t = m.stringID != -1 ? RsrcLoadString(m.stringID) : nullptr;
    static const MCHAR kEmpty[1] = {0};
    if (t == nullptr) t = kEmpty;
    if (bBitmaps)
      m_pMenuBoxItem->AddItem(t, m.itemID, &origin, m.pbmBitmap1, &origin, m.pbmBitmap2);
    else
      m_pMenuBoxItem->AddTextItem(t, m.itemID);
  }
  return TRUE;
}

// ---- Destruction ---------------------------------------------------------------------------

CWsMenuBox::~CWsMenuBox() {
  StopTimer(&m_hTitleTimerAdaptor);
  StopTimer(&m_hSlideTimerAdaptor);
  StopTimer(&m_hLongPressTimerAdaptor);
  StopTimer(&m_hAnimationTimerAdaptor);
  for (WmBitmap*& p : m_pbmSelect) {
    if (p != nullptr) _WmFreeBitmap(p);
    p = nullptr;
  }
  for (WmBitmap*& p : m_pbmBack) {
    if (p != nullptr) _WmFreeBitmap(p);
    p = nullptr;
  }
  if (m_pbmBackgroundBitmap != nullptr) _WmFreeBitmap(m_pbmBackgroundBitmap);
  m_pbmBackgroundBitmap = nullptr;
  UnloadImage();
  delete m_pMenuBoxItem;
  m_pMenuBoxItem = nullptr;
  delete m_pScrollEventAdaptor;
  m_pScrollEventAdaptor = nullptr;
}

BOOL CWsMenuBox::Destroy(WmState*, const WmEvent&) {
  if (m_pMenuBoxItem == nullptr) return TRUE;  // never initialised
  const HWIN hSelf = GetHandle();
  if (IsPrimary()) {
    pWindowManager->RemoveTouchArea(hSelf, 1);
  } else {
    // The chain of linked boxes ends at the primary one that holds the areas.
    HWIN h = m_hWinLinkedMenuBox;
    HWIN last = -1;
    for (int guard = 0; guard < 8; ++guard) {
      CWsMenuBox* p = FromHandle(h);
      if (p == nullptr) break;
      last = h;
      h = p->m_hWinLinkedMenuBox;
    }
    if (last != -1) pWindowManager->RemoveTouchArea(last, (int)hSelf);
  }
  SetKeySound(FALSE);
  StopTimer(&m_hTitleTimerAdaptor);
  StopTimer(&m_hSlideTimerAdaptor);
  StopTimer(&m_hLongPressTimerAdaptor);

  const HWIN hMain = pWindowManager->GetMainWindowHandle(hSelf);
  CWsMain* pMain = CWsMain::GetMainWindow(hMain);
  if (pMain != nullptr && IsPrimary() && (m_nSendExpose & MENUBOX_EVENT_NO_SEND_EXPOSE) == 0) {
    WmEvent e;
    std::memset(&e, 0, sizeof e);
    e.expose.type = EV_EXPOSE;
    e.expose.id = kMenuBoxExposeId;
    e.expose.hDestEventHandler = static_cast<VEZU::CWmWindow*>(pMain)->GetEventHandler();
    e.expose.hDestWindow = hMain;
    e.expose.hSrcWindow = hSelf;
    e.expose.eType = kMenuBoxExposeType;
    e.expose.param1 = 0;
    e.expose.param2 = 1;
    if ((m_nSendExpose & MENUBOX_EVENT_EXPOSE_SYNC) != 0)
      WmProcessEvent(&e);
    else
      WmSendEvent(&e);
  }
  // The window core has already moved the focus on; a shown box gives it
  // to the window that held it before.
  if (pMain != nullptr && m_bOpen && MenuBoxIsLive(m_hWinFocusRestore) &&
      m_hWinFocusRestore != hSelf && pMain->GetCurrentFocusedWindow() != m_hWinFocusRestore)
    pWindowManager->_SetFocusWindow(m_hWinFocusRestore, __FILE__, __LINE__);
  if (pMain != nullptr && pMain->GetOrientation() == m_iMainOrientation && IsSecondary()) {
    CWsMenuBox* pLinked = FromHandle(m_hWinLinkedMenuBox);
    if (pLinked != nullptr && pLinked->m_bShowMenuBox) pLinked->DrawMenuBoxReDraw();
  }
  if (pMain != nullptr) {
    pMain->DecreasePopupReferenceCount();
    pMain->UnregisterPopupWindow(hSelf);
    if (!pMain->IsMainFadeEffect()) {
      const HGC hOverlay = __WmGetOverlayGC(hSelf);
      if (hOverlay != -1) WmSetGCSurfaceDimmingLevel(hOverlay, 0);
    }
  }
  SetOverlayState((WmOverlayState)kMenuBoxOverlayClosed);
  if (m_bRestoreBgImage) {
    const HWIN hParent = pWindowManager->GetParentWindowHandle(WINDOWTREE_CREATE_ORDER, hSelf);
    if (MenuBoxIsLive(hParent)) pWindowManager->ShowWindow(hParent);
  }
  if (m_hWinScroll != -1 && MenuBoxIsLive(m_hWinScroll)) {
    VEZU::CWmWindow* pBar = pWindowManager->GetWindow(m_hWinScroll);
    if (pBar != nullptr && m_pScrollEventAdaptor != nullptr) {
      pBar->RemoveListener(static_cast<VEZU::CWmWindowEventAdaptor*>(m_pScrollEventAdaptor),
                           LISTENER_TYPE_WINDOW);
      pBar->RemoveListener(static_cast<VEZU::CWmTouchEventAdaptor*>(m_pScrollEventAdaptor),
                           LISTENER_TYPE_TOUCH);
    }
  }
  m_hWinScroll = -1;
  return TRUE;
}

// ---- Items -----------------------------------------------------------------------------------

BOOL CWsMenuBox::AddTextItem(const MCHAR* text, INT32 id) {
  m_pMenuBoxItem->AddTextItem(text, id);
  return TRUE;
}
BOOL CWsMenuBox::AddItem(const MCHAR* text, INT32 id, const WmPoint* ptN, WmBitmap* bmN,
                         const WmPoint* ptS, WmBitmap* bmS) {
  m_pMenuBoxItem->AddItem(text, id, ptN, bmN, ptS, bmS);
  return TRUE;
}
BOOL CWsMenuBox::InsertTextItem(int pos, const MCHAR* text, INT32 id) {
  m_pMenuBoxItem->InsertTextItem(pos, text, id);
  return TRUE;
}
BOOL CWsMenuBox::InsertItem(int pos, const MCHAR* text, INT32 id, const WmPoint* ptN, WmBitmap* bmN,
                            const WmPoint* ptS, WmBitmap* bmS) {
  m_pMenuBoxItem->InsertItem(pos, text, id, ptN, bmN, ptS, bmS);
  return TRUE;
}
BOOL CWsMenuBox::SetTextItem(int pos, const MCHAR* text, INT32 id) {
  m_pMenuBoxItem->SetTextItem(pos, text, id);
  return TRUE;
}
BOOL CWsMenuBox::SetItem(int pos, const MCHAR* text, INT32 id, const WmPoint* ptN, WmBitmap* bmN,
                         const WmPoint* ptS, WmBitmap* bmS) {
  m_pMenuBoxItem->SetItem(pos, text, id, ptN, bmN, ptS, bmS);
  return TRUE;
}
BOOL CWsMenuBox::GetTextItem(int pos, MCHAR* text) const {
  return m_pMenuBoxItem->GetTextItem(pos, text);
}
BOOL CWsMenuBox::GetItem(int pos, MCHAR* text, WmPoint* ptN, WmBitmap** bmN, WmPoint* ptS,
                         WmBitmap** bmS) const {
  return m_pMenuBoxItem->GetItem(pos, text, ptN, bmN, ptS, bmS);
}
int CWsMenuBox::GetItemCount() const { return m_pMenuBoxItem->GetItemCount(); }
BOOL CWsMenuBox::EnableItem(int pos, BOOL b) {
  m_pMenuBoxItem->EnableItem(pos, b);
  return TRUE;
}
BOOL CWsMenuBox::IsItemEnabled(int pos) const { return m_pMenuBoxItem->IsItemEnabled(pos); }
BOOL CWsMenuBox::CascadeItem(int pos, BOOL b) {
  m_pMenuBoxItem->CascadeItem(pos, b);
  return TRUE;
}
BOOL CWsMenuBox::IsItemCascaded(int pos) const { return m_pMenuBoxItem->IsItemCascaded(pos); }
BOOL CWsMenuBox::SeparateItem(int pos, BOOL b) {
  m_pMenuBoxItem->SeparateItem(pos, b);
  return TRUE;
}
BOOL CWsMenuBox::IsItemSeparated(int pos) const { return m_pMenuBoxItem->IsItemSeparated(pos); }
int CWsMenuBox::GetPositionByCommand(INT32 id) const {
  return m_pMenuBoxItem->GetPositionByCommand(id);
}
BOOL CWsMenuBox::DeleteItem(int pos) {
  if (pos == -1) return FALSE;
  return m_pMenuBoxItem->DeleteItem(pos);
}
BOOL CWsMenuBox::DeleteAllItems() {
  m_pMenuBoxItem->DeleteAllItems();
  m_nCurDefaultSelected = -1;
  return TRUE;
}

int CWsMenuBox::GetShowItemPosition(int showIndex) const {
  if (showIndex < 0 || showIndex >= m_nShowItemCount) return -1;
  return m_nShowMenuBoxItems[showIndex];
}

BOOL CWsMenuBox::IsShownItemEnabled(int showIndex) const {
  const int pos = GetShowItemPosition(showIndex);
  const WsMenuBoxItem* r = m_pMenuBoxItem->GetRecord(pos);
  return r != nullptr && r->bEnabled;
}

INT32 CWsMenuBox::FocusedItemID() const {
  const WsMenuBoxItem* r = m_pMenuBoxItem->GetRecord(GetShowItemPosition(m_nShowSelectedItem));
  return r != nullptr ? r->itemID : -1;
}

BOOL CWsMenuBox::MakeShowItemList() {
  int n = 0;
  const int count = m_pMenuBoxItem->GetItemCount();
  for (int i = 0; i < count && n < MAX_MENUBOX_ITEM_COUNT; ++i) {
    const WsMenuBoxItem* r = m_pMenuBoxItem->GetRecord(i);
    if (r == nullptr) break;
    if (m_bShownDisabledItem || r->bEnabled) m_nShowMenuBoxItems[n++] = i;
  }
  for (int i = n; i < MAX_MENUBOX_ITEM_COUNT; ++i) m_nShowMenuBoxItems[i] = -1;
  m_nShowItemCount = n;
  return TRUE;
}

// ---- Focus and marks -------------------------------------------------------------------------

BOOL CWsMenuBox::SelectItem(int pos) {
  if (!m_pMenuBoxItem->IsItemEnabled(pos)) return FALSE;
  MakeShowItemList();
  int shown = 0;
  for (int i = 0; i < m_nShowItemCount; ++i)
    if (m_nShowMenuBoxItems[i] == pos) shown = i;
  if (shown != m_nShowSelectedItem) m_nSlideTextX = 0;
  m_nShowSelectedItem = shown;
  m_pMenuBoxItem->RequestResizeRect();
  return TRUE;
}

int CWsMenuBox::GetSelectedItemIndex() {
  MakeShowItemList();
  if (m_nShowSelectedItem >= m_nShowItemCount) return -1;
  return m_nShowMenuBoxItems[m_nShowSelectedItem];
}

BOOL CWsMenuBox::SetItemRadio(int pos) {
  if (!m_pMenuBoxItem->IsItemEnabled(pos)) return FALSE;
  m_nRadioSetItem = pos;
  return TRUE;
}

BOOL CWsMenuBox::SetRadio(HWIN h, BOOL b) {
  CWsMenuBox* p = FromHandle(h);
  if (p == nullptr) return FALSE;
  p->m_bRadio = b;
  p->m_pMenuBoxItem->RequestResizeRect();
  return TRUE;
}
BOOL CWsMenuBox::GetRadio(HWIN h, BOOL* pb) {
  CWsMenuBox* p = FromHandle(h);
  if (p == nullptr || pb == nullptr) return FALSE;
  *pb = p->m_bRadio;
  return TRUE;
}
BOOL CWsMenuBox::SetDisabledItemState(HWIN h, BOOL b) {
  CWsMenuBox* p = FromHandle(h);
  if (p == nullptr) return FALSE;
  p->m_bShownDisabledItem = b;
  p->m_pMenuBoxItem->RequestResizeRect();
  return TRUE;
}
BOOL CWsMenuBox::GetDisabledItemState(HWIN h, BOOL* pb) {
  CWsMenuBox* p = FromHandle(h);
  if (p == nullptr || pb == nullptr) return FALSE;
  *pb = p->m_bShownDisabledItem;
  return TRUE;
}
BOOL CWsMenuBox::SetNumStatus(HWIN h, BOOL b) {
  CWsMenuBox* p = FromHandle(h);
  if (p == nullptr) return FALSE;
  p->m_bDrawNumber = b;
  return TRUE;
}
BOOL CWsMenuBox::GetNumStatus(HWIN h, BOOL* pb) {
  CWsMenuBox* p = FromHandle(h);
  if (p == nullptr || pb == nullptr) return FALSE;
  *pb = p->m_bDrawNumber;
  return TRUE;
}

// ---- Title -----------------------------------------------------------------------------------

BOOL CWsMenuBox::SetTitle(const MCHAR* text) {
  int n = 0;
  if (text != nullptr)
    for (; n < MENUBOX_MAX_TEXT_LEN - 1 && text[n] != 0; ++n) m_mszTitle[n] = text[n];
  m_mszTitle[n] = 0;
  m_nTitleSlideVector = 0;
  m_pMenuBoxItem->RequestResizeRect();
  return TRUE;
}

BOOL CWsMenuBox::SetTitleColor(const MenuBoxTitleColor* p) {
  if (p == nullptr) {
    m_bCustomTitleColor = FALSE;
    return TRUE;
  }
  m_titleColorSet = *p;
  m_bCustomTitleColor = TRUE;
  return TRUE;
}

BOOL CWsMenuBox::GetTitleColor(MenuBoxTitleColor* p) const {
  if (!m_bCustomTitleColor || p == nullptr) return FALSE;
  *p = m_titleColorSet;
  return TRUE;
}

BOOL CWsMenuBox::SetTitleTextColor(COLOR c) {
  m_bCustomTitleColor = TRUE;
  m_titleColorSet.enable[MENUBOX_TITLE_COLOR_FORGROUND] = TRUE;
  m_titleColorSet.colors[MENUBOX_TITLE_COLOR_FORGROUND] = c;
  return TRUE;
}

BOOL CWsMenuBox::SetTitleBackgroundColor(COLOR c) {
  m_bCustomTitleColor = TRUE;
  m_titleColorSet.enable[MENUBOX_TITLE_COLOR_BACKGROUND] = TRUE;
  m_titleColorSet.colors[MENUBOX_TITLE_COLOR_BACKGROUND] = c;
  return TRUE;
}

// ---- Placement ---------------------------------------------------------------------------------

BOOL CWsMenuBox::SetPos(int x) {
  m_alignMenuBox = MENUBOX_ALIGN_FREE_POSITION;
  m_nFreePosition = x;
  m_pMenuBoxItem->RequestResizeRect();
  return TRUE;
}

BOOL CWsMenuBox::SetBoundBasedInfo(const MenuBoxBoundBaseInfo* pInfo) {
  if (!REQUIRE_TEXT(pInfo != nullptr, "pInfo")) {
    SysSetLastError(kMenuBoxErrArgument);
    return FALSE;
  }
  m_alignMenuBox = MENUBOX_ALIGN_BOUND_BASED;
  m_boundBaseInfo = *pInfo;
  return TRUE;
}

BOOL CWsMenuBox::SetBaseDelta(int dy) {
  m_nDeltaY = dy;
  m_pMenuBoxItem->RequestResizeRect();
  return TRUE;
}

// ---- Secondary boxes ---------------------------------------------------------------------------

BOOL CWsMenuBox::LinkSecondaryMenuBox(HWIN hBox, int pos, HWIN hSecondary) {
  CWsMenuBox* pBox = FromHandle(hBox);
  CWsMenuBox* pSecondary = FromHandle(hSecondary);
  if (pBox == nullptr || pSecondary == nullptr) return FALSE;
  if (!pBox->m_pMenuBoxItem->LinkSecondaryMenuBox(pos, hSecondary)) return FALSE;
  pSecondary->m_hWinLinkedMenuBox = hBox;
  pSecondary->m_pMenuBoxItem->RequestResizeRect();
  return TRUE;
}

BOOL CWsMenuBox::GetLinkedSecondaryMenuBox(HWIN hBox, int pos, HWIN* phWin) {
  CWsMenuBox* pBox = FromHandle(hBox);
  if (pBox == nullptr) return FALSE;
  return pBox->m_pMenuBoxItem->GetLinkedSecondaryMenuBox(pos, phWin);
}

// ---- Showing and hiding ----------------------------------------------------------------------

BOOL CWsMenuBox::ShowMenuBoxEx(HWIN h, BOOL bShowSoftKey) {
  CWsMenuBox* p = FromHandle(h);
  if (p == nullptr) return FALSE;
  p->m_bShowSoftKey = bShowSoftKey;
  if (p->GetWindowVisibility() == WINDOW_STATE_HIDE) return FALSE;
  p->MakeShowItemList();
  if (p->m_nShowItemCount == 0) return TRUE;
  WmSelectScreen(p->GetDestinationScreen());
  if (p->m_bDrawGrayBackgroundEffect) {
    const HGC hOverlay = __WmGetOverlayGC(h);
    if (hOverlay != -1) WmSetGCSurfaceDimmingLevel(hOverlay, kMenuBoxDimLevel);
    CWsMain* pMain = CWsMain::GetMainWindow(pWindowManager->GetMainWindowHandle(h));
    if (pMain != nullptr) pMain->SetMainFadeEffect(TRUE);
  }
  p->SetWindowVisibility(WINDOW_STATE_SHOW);
  // The box takes the focus of its main window while it is open.
  pWindowManager->_SetFocusWindow(h, __FILE__, __LINE__);
  if (!MenuBoxIsLive(h)) return FALSE;
  pWindowManager->CallDrawWindowNoChangeZOrder(h, FALSE, FALSE);
  if (!MenuBoxIsLive(h)) return FALSE;
  if (!p->ShowWithEffect()) return FALSE;
  p->m_bSoundEffect = NvGetInt(NV_SI_MODE_EFFECT_SOUNDS_ON) != 0;
  if (p->m_bSoundEffect && p->m_bSoundFirstOpenEffect) {
    p->m_bOpen = TRUE;
    p->SetSoundEffect();
    p->m_bSoundFirstOpenEffect = FALSE;
  }
  p->m_bShowMenuBox = TRUE;
  return TRUE;
}

BOOL CWsMenuBox::ShowWithEffect() {
  const HWIN h = GetHandle();
  const BOOL bTouch = pWindowManager->IsTouchScreen();
  if (!CWsLibSetScreenEffectEx(h) || (bTouch && (IsTransparent() || IsTransparentOverlay())))
    return pWindowManager->ShowWindow(h);
  BOOL bEffect;
  if (bTouch) {
    bEffect = CWsLibShowEffectWindow(h, WINDOW_EFFECT_MENUBOX, EFFECT_STATUS_START);
  } else {
    // The box slides up out of the bottom of its main window.
    const WmRect abs = GetAbsRect();
    VEZU::CWmWindow* pMain = pWindowManager->GetWindow(pWindowManager->GetMainWindowHandle(h));
    if (pMain != nullptr) {
      const WmRect& m = pMain->GetAbsRect();
      SetAbsRect(WmRect{abs.x, abs.y, abs.w, m.y + m.h - abs.y});
    }
    bEffect = CWsLibShowEffectWindow(h, WINDOW_EFFECT_H_SLIDE_UP, EFFECT_STATUS_START);
    if (MenuBoxIsLive(h)) SetAbsRect(abs);
  }
  if (!MenuBoxIsLive(h)) return FALSE;
  if (!bEffect) return pWindowManager->ShowWindow(h);
  return DrawMenuBoxReDraw();
}

BOOL CWsMenuBox::HideMenuBox(HWIN h) {
  CWsMenuBox* p = FromHandle(h);
  if (p == nullptr) return FALSE;
  const BOOL bVisible = p->m_bShowMenuBox;
  p->MakeShowItemList();
  const WmScreen screen = CWmLibGetScreen(h);
  const HWIN hParent = pWindowManager->GetParentWindowHandle(0, h);
  if (!bVisible || p->m_nShowItemCount == 0) {
    pWindowManager->_DestroyWindow(h, TRUE, FALSE, __FILE__, __LINE__);
    return bVisible;
  }
  p->m_bShowMenuBox = FALSE;
  pWindowManager->SetShowState(h, WINDOW_STATE_HIDE);
  if (p->m_bSoundEffect && p->m_bSoundFirstCloseEffect) {
    p->m_bOpen = FALSE;
    p->SetSoundEffect();
    p->m_bSoundFirstCloseEffect = FALSE;
  }
  const int lcdAtCreation = p->m_iLCDState;
  pWindowManager->_DestroyWindow(h, TRUE, FALSE, __FILE__, __LINE__);
  CWsMain* pTop = CWsMain::GetTopmostMainWindowByZOrder(screen, FALSE);
  if (pTop != nullptr && pTop->GetHandle() == hParent && MenuBoxIsLive(hParent)) {
    pWindowManager->CallDrawWindowNoChangeZOrder(hParent, TRUE, FALSE);
    const int lcd = (int)PhsGetStatus(PS_LCDTYPE);
    SysDebugPrintf(WS_CODE_INFO,
                   "__WsMenuBoxDestructor : Show Main Window = %d. MenuBox Direction = %d. LCD "
                   "Direction = %d. \n",
                   (int)hParent, lcdAtCreation, lcd);
    if (lcd == lcdAtCreation && MenuBoxIsLive(hParent)) pWindowManager->ShowWindow(hParent);
  }
  return TRUE;
}

BOOL CWsMenuBox::GetRestoreBgImage(BOOL* pb) const {
  if (pb == nullptr) return FALSE;
  *pb = m_bRestoreBgImage;
  return TRUE;
}

BOOL CWsMenuBox::SetExposeEvent(HWIN h, BOOL b) {
  CWsMenuBox* p = FromHandle(h);
  if (p == nullptr) return TRUE;
  if (b)
    p->m_nSendExpose &= ~MENUBOX_EVENT_NO_SEND_EXPOSE;
  else
    p->m_nSendExpose |= MENUBOX_EVENT_NO_SEND_EXPOSE;
  return TRUE;
}

BOOL CWsMenuBox::SetAsyncEvent(HWIN h, BOOL b) {
  CWsMenuBox* p = FromHandle(h);
  if (p == nullptr) return TRUE;
  if (b)
    p->m_nSendExpose &= ~MENUBOX_EVENT_EXPOSE_SYNC;
  else
    p->m_nSendExpose |= MENUBOX_EVENT_EXPOSE_SYNC;
  return TRUE;
}

int CWsMenuBox::SetConfiguration(int bits, BOOL bSet) {
  const int old = m_configuration;
  if (bSet)
    m_configuration |= bits;
  else
    m_configuration &= ~bits;
  return old;
}

BOOL CWsMenuBox::SetButtonBitmap(WsMenuBoxButton button, const WmPoint* ptN, WmBitmap* bmN,
                                 const WmPoint* ptP, WmBitmap* bmP) {
  if (!REQUIRE_TEXT(button >= MENUBOX_BUTTON_POS_LEFT && button < MENUBOX_BUTTON_POS_COUNT,
                    "button >= MENUBOX_BUTTON_POS_LEFT && button < MENUBOX_BUTTON_POS_COUNT")) {
    SysSetLastError(kMenuBoxErrArgument);
    return FALSE;
  }
  m_ptSoftKeyNormal[button] = ptN != nullptr ? *ptN : WmPoint{0, 0};
  m_ptSoftKeyPressed[button] = ptP != nullptr ? *ptP : WmPoint{0, 0};
  m_pbmSoftKeyNormal[button] = bmN;
  m_pbmSoftKeyPressed[button] = bmP;
  return TRUE;
}

BOOL CWsMenuBox::GetGrayEffect(BOOL* pb) const {
  if (pb == nullptr) return FALSE;
  *pb = m_bDrawGrayBackgroundEffect;
  return TRUE;
}

// ---- Notifications, sounds, checkpoint ---------------------------------------------------------

BOOL CWsMenuBox::NotifyMenuBox(UINT16 code, ULONG param1) {
  const HWIN h = GetHandle();
  pWindowManager->NotifyWindow(h, h, code, param1, (ULONG)(UINT32)m_nMenuboxStyle, nullptr);
  return MenuBoxIsLive(h);
}

BOOL CWsMenuBox::HasMainFocus() const {
  CWsMain* pMain = CWsMain::GetMainWindow(pWindowManager->GetMainWindowHandle(GetHandle()));
  return pMain != nullptr && pMain->GetCurrentFocusedWindow() == GetHandle();
}

BOOL CWsMenuBox::SetSoundEffect() {
  // With alerts switched off during a call, a sound state reported by the
  // sound service keeps the box quiet.
  UInt32 type = 0, state = SSM_SNDSTATE_NONE;
  SsmGetSoundState(SSM_SNDPRIO_CALL, &type, &state);
  if (state != SSM_SNDSTATE_NONE && NvGetInt(NV_SI_MODE_ALERTS_ON_CALL_ON) == 0) return TRUE;
  if (NvGetInt(NV_SI_MODE_KEYPAD_VOLUME) == -1) return TRUE;
  __AppSndPlayEffectSound(m_bOpen ? kMenuBoxSoundOpen : kMenuBoxSoundClose, nullptr, nullptr, TRUE);
  return TRUE;
}

BOOL CWsMenuBox::SetKeySound(BOOL bFocus) {
  if (!bFocus) {
    __AppSndSetKeySoundClass(kMenuBoxKeyTypeClass3x4, APP_SND_KEY_SOUND_CLASS_NORMAL, __FILE__,
                             __LINE__);
    return TRUE;
  }
  MakeShowItemList();
  for (int k = 0; k < kMenuBoxKeypadKeys; ++k)
    __AppSndSetKeySoundClassByKeyType(
        k, k < m_nShowItemCount ? kMenuBoxKeySoundClassMenuBox : APP_SND_KEY_SOUND_CLASS_INACTIVE,
        __FILE__, __LINE__);
  return TRUE;
}

BOOL CWsMenuBox::CheckPointNewItemSelect() {
  if (m_nShowSelectedItem == m_nPrevshowSelectedItem) return TRUE;
  const WsMenuBoxItem* r = m_pMenuBoxItem->GetRecord(GetShowItemPosition(m_nShowSelectedItem));
  char text[MENUBOX_MAX_TEXT_LEN * 3] = {};
  if (r != nullptr) WmConvert2LCode(text, (INT32)sizeof text, r->mszText);
  DiagCheckpointPrintf(MID_WINSET, "MenuBox:%05d,\"%s\"\n", m_nShowSelectedItem, text);
  const int shown = m_nShowSelectedItem;
  m_nPrevshowSelectedItem = shown;
  if ((m_nMenuboxStyle & MENUBOX_STYLE_NOTIFY_ITEM_CHANGED) != 0 && r != nullptr && r->bEnabled) {
    SysDebugPrintf(WS_CODE_INFO,
                   "__WsMenuBoxCheckPointNewItemSelect: MenuBox(%d) send "
                   "MENUBOX_STYLE_NOTIFY_ITEM_CHANGED(%d) notify event\n",
                   (int)GetHandle(), (int)r->itemID);
    return NotifyMenuBox(MENUBOX_NOTIFY_FOCUS_CHANGED, (ULONG)(UINT32)r->itemID);
  }
  return TRUE;
}

// ---- Timers ----------------------------------------------------------------------------------

BOOL CWsMenuBox::StartTimer(CWsTimerAdaptor** ppAdaptor, const char* nameFormat, UINT32 ms) {
  if (*ppAdaptor == nullptr) {
    char name[48];
    std::snprintf(name, sizeof name, nameFormat, (int)GetHandle());
    *ppAdaptor = CWsTimerAdaptor::CreateTimer(name, this);
    if (*ppAdaptor == nullptr) return FALSE;
  }
  if (!(*ppAdaptor)->StartTimer(ms)) {
    StopTimer(ppAdaptor);
    return FALSE;
  }
  return TRUE;
}

void CWsMenuBox::StopTimer(CWsTimerAdaptor** ppAdaptor) {
  delete *ppAdaptor;
  *ppAdaptor = nullptr;
}
