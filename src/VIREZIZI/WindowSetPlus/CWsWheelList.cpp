// The wheel list (CWsWheelList.h): creation and settings, the page store
// with its titles, the key listener hooked into the pages, and the turning
// of pages by keys, taps and flicks with the notification that shows them.
//
// Relies on the window core (listeners and hooks, focus, show states,
// notifications), the text objects of the graphics core, the resource
// manager's forms and bitmaps, the menu (a menu page's list), the edit
// field (cursor and composition), the main window, the screen effects and
// the application sound service.
#include "CWsWheelList.h"

#include <algorithm>
#include <cstring>

#include "CWsEditField.h"
#include "CWsMain.h"
#include "CWsMenu.h"
#include "CWsWheelListTap.h"
#include "CWsWinSetEffect.h"
#include "RsrcForm.h"
#include "StyleSet/CWsStyleSet.h"
#include "WmGrpInterfaceCIF.h"
#include "appsnd/AppSnd.h"
#include "wmtext/WmText.h"

namespace {
VEZU::CWmWindowManager* const pManager = VEZU::CWmWindowManager::GetInstance();

constexpr UINT32 kErrInvalidArg = SET_ERROR(3) | MID_WINSET;
static_assert(kErrInvalidArg == 0x30029u);

// The tab touch sound of the application sound service.
constexpr INT32 kSndEffectTouchTab = 69;

BOOL IsTabStyle(INT32 style) {
  return style == WHEELLIST_STYLE_TAB || style == WHEELLIST_STYLE_TAB_LAYERED ||
         style == WHEELLIST_STYLE_TAB_TEXT;
}

// Styles that hold at most WHEELLIST_FOLDER_ICON_NUM_MAX pages.
BOOL HasFolderLimit(INT32 style) {
  return style == WHEELLIST_STYLE_FOLDER_ICON || IsTabStyle(style);
}

BOOL IsPageType(INT32 type, BOOL bAllowDialog) {
  switch (type) {
    case WINDOW_LIST:
    case WINDOW_LISTEX:
    case WINDOW_LABEL:
    case WINDOW_ICONLIST:
    case WINDOW_RICHEDITAREA:
    case WINDOW_DIALOGEX:
    case WINDOW_SIMPLE:
    case WINDOW_MENU:
      return TRUE;
    case WINDOW_DIALOG:
      return bAllowDialog;
    default:
      return FALSE;
  }
}

BOOL IsValidState(int nState) {
  return nState == WHEELLIST_STATE_NORMAL || nState == WHEELLIST_STATE_SELECTED ||
         nState == WHEELLIST_STATE_DISABLE;
}

// IsValidState for a setter's argument: a bad state is reported as a
// broken requirement (the setter then refuses it).
BOOL RequireValidState(int nState) {
  return REQUIRE_TEXT(IsValidState(nState),
                      "nState == WHEELLIST_STATE_NORMAL || nState == WHEELLIST_STATE_SELECTED || "
                      "nState == WHEELLIST_STATE_DISABLE");
}

// The wheel list that owns window hWin: the first WINDOW_WHEELLIST above
// it; null when a main window comes first.
CWsWheelList* OwningWheelList(HWIN hWin) {
  VEZU::CWmWindow* p = pManager->GetWindow(hWin);
  if (!ASSERT_TEXT(p != nullptr, "pPtrWindow")) return nullptr;
  p = p->GetParentWindow();
  while (true) {
    if (!ASSERT_TEXT(p != nullptr, "pPtrWindow")) return nullptr;
    if (p->GetWindowType() == WINDOW_WHEELLIST) return dynamic_cast<CWsWheelList*>(p);
    if (p->GetWindowType() == WINDOW_MAIN) return nullptr;
    p = p->GetParentWindow();
  }
}

// TRUE when the edit field keeps LEFT or RIGHT for its own cursor: LEFT
// while the cursor is not at the start, RIGHT while it is not at the end
// of the text or a composition is open. -1 when hWin is not an edit field.
int EditFieldKeepsKey(HWIN hWin, UINT16 keyCode) {
  if (!REQUIRE_TEXT(pManager->IsWindowValid(hWin), "WmIsWindowValid(hWin)")) return -1;
  CWsEditField* pField = dynamic_cast<CWsEditField*>(pManager->GetWindow(hWin));
  if (!REQUIRE_TEXT(pField != nullptr && pField->GetWindowType() == WINDOW_EDITFIELD,
                    "pEditFieldWin->GetWindowType() == WINDOW_EDITFIELD"))
    return -1;
  CWsEdit* pEdit = pField;
  int cursor = 0;
  if (!pEdit->GetImeCursorPos(&cursor)) cursor = 0;
  if (keyCode == VK_HP_LEFT) return cursor != 0;
  if (keyCode == VK_HP_RIGHT)
    return cursor != pEdit->GetTextLength() || pField->IsCompositionOnInAbcMode() ||
           pField->IsCompositionOnInT9Mode();
  return FALSE;
}

void CopyTitle(MCHAR* dst, const MCHAR* src, int n) {
  int i = 0;
  for (; src != nullptr && i < n && src[i] != 0; ++i) dst[i] = src[i];
  dst[i] = 0;
}
}  // namespace

// ---- Key listener ---------------------------------------------------------------------------

BOOL CWsWheelKeyListener::KeyPressed(WmState* pState, const WmEvent& event) {
  return m_pWheelList != nullptr ? m_pWheelList->ListKeyPressed(pState, event) : FALSE;
}

BOOL CWsWheelKeyListener::KeyReleased(WmState* pState, const WmEvent& event) {
  return m_pWheelList != nullptr ? m_pWheelList->ListKeyReleased(pState, event) : FALSE;
}

// ---- Creation -------------------------------------------------------------------------------

CWsWheelList* CWsWheelList::Create(HWIN hWinParent, INT32 style, int rectX, int rectY, int rectW,
                                   int rectH, WsListenerVector* pWinListeners) {
  if (!WsCheckCreateRect(rectW, rectH)) return nullptr;
  if (!WsVerifyParent(hWinParent)) return nullptr;
  if (style == WHEELLIST_STYLE_TAB_LAYERED)
    SysDebugPrintf(WS_CODE_INFO,
                   "CWsWheelList::create : WHEELLIST_STYLE_TAB_LAYERED isn't used for Touch \n");
  const WmRect rect = {rectX, rectY, rectW, rectH};
  CWsWheelList* p = IsTabStyle(style) ? new CWsWheelListTap(hWinParent, style, rect, pWinListeners)
                                      : new CWsWheelList(hWinParent, style, rect, pWinListeners);
  return WsFinishKeyFirstCreate(p, pWinListeners);
}

CWsWheelList* CWsWheelList::CreateForm(HWIN hWinParent, INT32 style, INT32 did, INT32 form,
                                       INT32 item, WsListenerVector* pWinListeners) {
  if (!WsVerifyParent(hWinParent)) return nullptr;
  WmRect r = {0, 0, 0, 0};
  RsrcFormMeasureWindowRect(hWinParent, did, form, item, &r);
  CWsWheelList* p = Create(hWinParent, style, r.x, r.y, r.w, r.h, pWinListeners);
  if (p != nullptr) RsrcFormWindowSetForm(p->GetHandle(), did, form, item);
  return p;
}

CWsWheelList::CWsWheelList(HWIN hWinParent, INT32 style, const WmRect& rect,
                           WsListenerVector* pWinListeners)
    : VEZU::CWmWindow(WINDOW_WHEELLIST, CWmLibGetScreen(hWinParent), hWinParent, "UNKNOWN") {
  VEZU::CWmWindowListener::SetType(LISTENER_TYPE_WINDOW);
  VEZU::CWmKeyListener::SetType(LISTENER_TYPE_KEY);
  VEZU::CWmFocusListener::SetType(LISTENER_TYPE_FOCUS);
  VEZU::CWmTouchListener::SetType(LISTENER_TYPE_TOUCH);
  m_pUserEventListeners = nullptr;
  m_KeyListener = nullptr;
  m_hTitleSlideTimerAdaptor = nullptr;
  m_itemCount = 0;
  m_iSelectedItem = -1;
  for (int i = 0; i < MAX_WHEELLIST_ITEM; ++i) {
    m_hWinList[i] = -1;
    m_hText[i] = -1;
  }
  if (GetErrorCode() != E_SUCCESS) return;
  SetClassName("CWsWheelList");
  if (!Initialize(rect, style, pWinListeners) || !Resize()) SetErrorCode(E_FAILURE);
}

CWsWheelList::~CWsWheelList() {
  InitTitleSlideTimer();
  for (int i = 0; i < MAX_WHEELLIST_ITEM; ++i)
    if (m_hText[i] != -1) {
      WmTextDestroy(m_hText[i]);
      m_hText[i] = -1;
    }
  FreeBitmap(m_pbmWheelBg);
  for (int s = 0; s < WHEELLIST_STATE_END; ++s) {
    FreeBitmap(m_pbmLeftArrow[s]);
    FreeBitmap(m_pbmRightArrow[s]);
  }
  if (pManager->VerifyWindowInstance(GetHandle())) DeleteAllItems();
  delete m_KeyListener;
  m_KeyListener = nullptr;
  m_pUserEventListeners = nullptr;
  m_userListenerStore.clear();
  m_userListenerStore.shrink_to_fit();
}

BOOL CWsWheelList::Initialize(const WmRect& rect, INT32 style, WsListenerVector* pWinListeners) {
  SetWindowRect(rect);
  SetFont(WsGetFont(this, WS_FONT_WHEELLIST));
  SetBgColor(WsGetColor(this, WS_COLOR_WHEELLIST_BG));
  // A local style set gives the background its item 0's colour and opacity.
  if (CWsStyleSet* pSet = CWsStyleSet::GetLocal(GetHandle()))
    if (CWsStyleSetItem* pBg = pSet->GetItem(WS_STYLE_BACKGROUND)) {
      SetBgColor(RGB32toRGB555(pBg->GetColorWithBrightness()));
      SetBgOpacityLevel(pBg->GetOpacity(), FALSE);
    }
  SetFgColor(WsGetColor(this, WS_COLOR_WHEELLIST_FG));
  SetWindowStyle(style);
  for (int s = 0; s < WHEELLIST_STATE_END; ++s) {
    m_titleTextFont[s] = PeekFont();
    m_titleTextColor[s] = GetFgColor();
    m_bTitleOutLineFont[s] = FALSE;
    m_titleTextOutLineColor[s] = 0;
    m_colorTabItemReplacementColor[s] = 0xFFFFFF;
    m_opacityTabItem[s] = 100;
    m_pbmUserLeftArrow[s] = m_pbmUserRightArrow[s] = nullptr;
    m_ptUserLeftArrow[s] = m_ptUserRightArrow[s] = WmPoint{0, 0};
  }
  copyUserEventListenerList(pWinListeners);
  m_itemCount = 0;
  m_iSelectedItem = -1;
  for (int i = 0; i < MAX_WHEELLIST_ITEM; ++i) {
    m_hWinList[i] = -1;
    m_hText[i] = -1;
    m_mszTitle[i][0] = 0;
    m_pbmIcon[i] = nullptr;
    m_rcUserTextTitle[i] = WmRect{0, 0, 0, 0};
  }
  for (int i = 0; i < WHEELLIST_FOLDER_ICON_NUM_MAX; ++i)
    m_bmFocusFolder[i] = m_bmNonFocusFolder[i] = nullptr;
  m_bLeftKeyPressed = m_bRightKeyPressed = FALSE;
  m_leftArrow = m_rightArrow = WHEELLIST_ARROW_STYLE_NORMAL;
  m_bDrawArrow = style == WHEELLIST_STYLE_USER_SETTING ? FALSE : TRUE;
  m_iTopItem = m_iBottomItem = 0;
  m_bDisplayTitle = TRUE;
  m_maxTabCount = WHEELLIST_DEFAULT_TAB_COUNT;
  m_titlePosition = WHEELLIST_TITLE_LEFT;
  m_rcTitleText = WmRect{0, 0, 0, 0};
  m_nWheelAreaHeight = 0;
  if (style != WHEELLIST_STYLE_TAB_TEXT && style != WHEELLIST_STYLE_USER_SETTING)
    m_nWheelAreaHeight = GetWheelAreaHeight();
  m_tabAlign = WHEELLIST_TAB_ALIGN_RIGHT | WHEELLIST_TAB_ALIGN_BOTTOM;
  m_bUserWheelBg = FALSE;
  m_pbmUserWheelBg = nullptr;
  m_bUserArrow = FALSE;
  m_rcTouchLeftArrow = m_rcTouchRightArrow = WmRect{0, 0, 0, 0};
  for (WmRect& r : m_rcTouchTab) r = WmRect{0, 0, 0, 0};
  for (WmRect& r : m_rcTouchFolder) r = WmRect{0, 0, 0, 0};
  m_hTitleSlideTimerAdaptor = nullptr;
  return TRUE;
}

BOOL CWsWheelList::Resize() {
  ASSERT_TEXT(pManager->GetWindow(GetHandle()) != nullptr, "pWindow");
  ASSERT_TEXT(GetWindowType() == WINDOW_WHEELLIST, "pWindow->GetWindowType() == WINDOW_WHEELLIST");
  if (GetBorderType() == 0 || GetBorderType() == 1) {
    SetLeftBorder(0);
    SetRightBorder(0);
    SetTopBorder(0);
    SetBottomBorder(0);
  }
  AdjustAbsClientRect();
  return TRUE;
}

int CWsWheelList::GetWheelAreaHeight() {
  switch (GetWindowStyle()) {
    case WHEELLIST_STYLE_NORMAL:
      return WsGetShape(this, WS_SHAPE_WHEELLIST_SPIN_HEIGHT);
    case WHEELLIST_STYLE_FOLDER_ICON:
      return WsGetShape(this, WS_SHAPE_WHEELLIST_FOLDER_HEIGHT);
    case WHEELLIST_STYLE_TAB: {
      const int h = WsGetShape(this, WS_SHAPE_WHEELLIST_TAB_HEIGHT);
      if (m_bDisplayTitle &&
          (m_titlePosition == WHEELLIST_TITLE_TOP || m_titlePosition == WHEELLIST_TITLE_BOTTOM))
        return h + WsGetShape(this, WS_SHAPE_WHEELLIST_TAB_LABEL_HEIGHT);
      return h;
    }
    case WHEELLIST_STYLE_TAB_LAYERED:
      return WsGetShape(this, WS_SHAPE_WHEELLIST_TAB_HEIGHT);
    case WHEELLIST_STYLE_TAB_TEXT:
    case WHEELLIST_STYLE_USER_SETTING:
      return m_nWheelAreaHeight;
    default:
      return 0;
  }
}

void CWsWheelList::AdjustClientRect() {
  VEZU::CWmWindow::AdjustClientRect();
  WmRect c = GetClientRect();
  const int h = GetWheelAreaHeight();
  c.y += h;
  c.h -= h;
  SetClientRect(c);
}

BOOL CWsWheelList::OnReloadLayout() {
  WmRect r = {0, 0, 0, 0};
  if (RsrcFormWindowGetRect(GetHandle(), &r) != 1) {
    VEZU::CWmWindow* pParent = GetParentWindow();
    r = WmRect{0, 0, pParent != nullptr ? pParent->GetClientRect().w : 0,
               pParent != nullptr ? pParent->GetClientRect().h : 0};
  }
  SetWindowRect(r);
  return TRUE;
}

BOOL CWsWheelList::IsTouch() const { return pManager->IsTouchScreen(); }

// ---- Pages ------------------------------------------------------------------------------------

BOOL CWsWheelList::StoreTitle(int pos, const MCHAR* mszTitle, const char* who) {
  const INT32 style = GetWindowStyle();
  if (style == WHEELLIST_STYLE_FOLDER_ICON || style == WHEELLIST_STYLE_NONE) return TRUE;
  const int len = mszTitle != nullptr ? WmStrlen(mszTitle) : 0;
  if (m_hText[pos] != -1) {
    WmTextDestroy(m_hText[pos]);
    m_hText[pos] = -1;
  }
  if (len >= MAX_WHEELLIST_TEXT_LENGTH) {
    SysDebugPrintf(WS_CODE_INFO,
                   "%s : Exceed the maximum length of text string. (length limit : %d) \n", who,
                   MAX_WHEELLIST_TEXT_LENGTH - 1);
    m_mszTitle[pos][0] = 0;
    return TRUE;
  }
  CopyTitle(m_mszTitle[pos], mszTitle, MAX_WHEELLIST_TEXT_LENGTH - 1);
  m_hText[pos] = WmTextCreate(m_mszTitle[pos], len, WM_SRC_UNKNOW);
  return TRUE;
}

void CWsWheelList::ClearSlot(int pos) {
  m_hWinList[pos] = -1;
  m_mszTitle[pos][0] = 0;
  if (m_hText[pos] != -1) WmTextDestroy(m_hText[pos]);
  m_hText[pos] = -1;
}

BOOL CWsWheelList::PutItem(int pos, const MCHAR* mszTitle, HWIN hWin, BOOL bInsert) {
  const char* who = bInsert ? "CWsWheelList::insertItem" : "CWsWheelList::AddItem";
  const INT32 style = GetWindowStyle();
  if (!REQUIRE_TEXT(style == WHEELLIST_STYLE_FOLDER_ICON || mszTitle != nullptr,
                    "GetWindowStyle() == WHEELLIST_STYLE_FOLDER_ICON || mszTitle"))
    return FALSE;
  const int limit = HasFolderLimit(style) ? WHEELLIST_FOLDER_ICON_NUM_MAX : MAX_WHEELLIST_ITEM;
  if (m_itemCount >= limit) {
    SysDebugPrintf(WS_CODE_INFO, "%s : Exceed the maximum number of items. (Max Item: %d)\n", who,
                   limit);
    return FALSE;
  }
  if (bInsert &&
      !REQUIRE_TEXT(!(pos < 0 || pos > m_itemCount), "!( posItem < 0 || posItem > itemCount )"))
    return FALSE;
  if (m_KeyListener == nullptr) {
    m_KeyListener = new CWsWheelKeyListener(this);
    if (m_KeyListener == nullptr) {
      WsSetNoMemoryError();
      return FALSE;
    }
  }
  if (!AddAllListenerIntoItem(hWin)) {
    SysDebugPrintf(WS_CODE_INFO, "%s: AddAllListenerIntoItem Failed %d\n", who, hWin);
    return FALSE;
  }
  // Later pages move up one slot, their titles remade in the new slots.
  for (int i = m_itemCount; i > pos; --i) {
    m_hWinList[i] = m_hWinList[i - 1];
    MCHAR title[MAX_WHEELLIST_TEXT_LENGTH];
    CopyTitle(title, m_mszTitle[i - 1], MAX_WHEELLIST_TEXT_LENGTH - 1);
    StoreTitle(i, title, who);
  }
  m_hWinList[pos] = hWin;
  pManager->SetShowState(hWin, WINDOW_STATE_HIDE);
  StoreTitle(pos, mszTitle, who);
  m_iSelectedItem = 0;
  const HWIN hMain = pManager->GetMainWindowHandle(GetHandle());
  if (CWsLibGetFocusWindowByMain(hMain) == GetHandle()) {
    SysDebugPrintf(WS_CODE_INFO, "%s: Try to set focus to %d\n", who, hWin);
    pManager->_SetFocusWindow(hWin, __FILE__, __LINE__);
  }
  ++m_itemCount;
  SetBottomItemAndClearTopItem();
  return TRUE;
}

BOOL CWsWheelList::AddItem(const MCHAR* mszTitle, HWIN hWin) {
  if (!pManager->VerifyWindowInstance(hWin)) {
    _SysSaveAssertMsg("hList = %d\n", hWin);
    REQUIRE_TEXT(FALSE, "pManager->VerifyWindowInstance(hList)");
    return FALSE;
  }
  VEZU::CWmWindow* pPage = pManager->GetWindow(hWin);
  ASSERT_TEXT(pPage != nullptr, "pListWindow");
  if (!IsPageType(pPage->GetWindowType(), TRUE)) {
    SysSetLastError(kErrInvalidArg);
    SysDebugPrintf(WS_CODE_INFO,
                   "CWsWheelList::AddItem : Invalid type of Window is given. type : %d\n",
                   (int)pPage->GetWindowType());
    return FALSE;
  }
  return PutItem(m_itemCount, mszTitle, hWin, FALSE);
}

BOOL CWsWheelList::InsertItem(int posItem, const MCHAR* mszTitle, HWIN hWin) {
  if (!pManager->VerifyWindowInstance(hWin)) {
    _SysSaveAssertMsg("hList = %d\n", hWin);
    REQUIRE_TEXT(FALSE, "pManager->VerifyWindowInstance(hList)");
    return FALSE;
  }
  VEZU::CWmWindow* pPage = pManager->GetWindow(hWin);
  if (!IsPageType(pPage->GetWindowType(), FALSE)) {
    SysSetLastError(kErrInvalidArg);
    SysDebugPrintf(WS_CODE_INFO,
                   "CWsWheelList::insertItem : Invalid type of the window is given [type : %d]\n",
                   (int)pPage->GetWindowType());
    return FALSE;
  }
  return PutItem(posItem, mszTitle, hWin, TRUE);
}

BOOL CWsWheelList::DeleteItem(int posWheelListItem) {
  if (!REQUIRE_TEXT(!(posWheelListItem < 0 || posWheelListItem >= m_itemCount),
                    "!(posWheelListItem < 0 || posWheelListItem >= m_itemCount)"))
    return FALSE;
  if (m_itemCount == 1) return DeleteAllItems();
  RemoveAllListenerFromItem(m_hWinList[posWheelListItem]);
  for (int i = posWheelListItem; i < m_itemCount - 1; ++i) {
    m_hWinList[i] = m_hWinList[i + 1];
    MCHAR title[MAX_WHEELLIST_TEXT_LENGTH];
    CopyTitle(title, m_mszTitle[i + 1], MAX_WHEELLIST_TEXT_LENGTH - 1);
    StoreTitle(i, title, "CWsWheelList::DeleteItem");
  }
  ClearSlot(m_itemCount - 1);
  --m_itemCount;
  if (posWheelListItem == m_iSelectedItem) {
    if (m_iSelectedItem >= m_itemCount) m_iSelectedItem = 0;
  } else if (posWheelListItem < m_iSelectedItem) {
    --m_iSelectedItem;
  }
  SysDebugPrintf(WS_CODE_INFO, "CWsWheelList::DeleteItem: Try to set focus to %d\n",
                 m_hWinList[m_iSelectedItem]);
  pManager->_SetFocusWindow(m_hWinList[m_iSelectedItem], __FILE__, __LINE__);
  SetBottomItemAndTopItem();
  return TRUE;
}

BOOL CWsWheelList::DeleteAllItems() {
  if (!REQUIRE_TEXT(pManager->VerifyWindowInstance(GetHandle()),
                    "pManager->VerifyWindowInstance(GetHandle())"))
    return FALSE;
  for (int i = 0; i < m_itemCount; ++i) RemoveAllListenerFromItem(m_hWinList[i]);
  for (int i = 0; i < MAX_WHEELLIST_ITEM; ++i) ClearSlot(i);
  InitTitleSlideTimer();
  m_itemCount = 0;
  m_iSelectedItem = -1;
  return TRUE;
}

BOOL CWsWheelList::SetSelectedItemIndex(int posItem) {
  if (!REQUIRE_TEXT(pManager->VerifyWindowInstance(GetHandle()),
                    "pManager->VerifyWindowInstance(GetHandle())") ||
      !REQUIRE_TEXT(!(posItem < 0 || posItem >= m_itemCount),
                    "!( posItem < 0 || posItem >= m_itemCount)"))
    return FALSE;
  const INT32 style = GetWindowStyle();
  if ((style == WHEELLIST_STYLE_FOLDER_ICON || style == WHEELLIST_STYLE_NONE) &&
      (posItem < m_iTopItem || posItem > m_iBottomItem)) {
    if (posItem > WHEELLIST_SHOW_ITEM_COUNT_MAX - 2) {
      m_iTopItem = posItem - (WHEELLIST_SHOW_ITEM_COUNT_MAX - 1);
      m_iBottomItem = posItem;
    } else {
      m_iTopItem = 0;
      m_iBottomItem = WHEELLIST_SHOW_ITEM_COUNT_MAX - 1;
    }
  }
  m_iSelectedItem = posItem;
  return TRUE;
}

HWIN CWsWheelList::GetSelectedItemHandle() const {
  return m_iSelectedItem >= 0 ? m_hWinList[m_iSelectedItem] : -1;
}

HWIN CWsWheelList::GetItemHandle(int posItem) {
  if (!REQUIRE_TEXT(!(posItem < 0 || posItem >= m_itemCount),
                    "!( posItem < 0 || posItem >= m_itemCount)"))
    return -1;
  return m_hWinList[posItem];
}

// ---- Titles, icons, folders ---------------------------------------------------------------------

BOOL CWsWheelList::SetItemTitle(int posItem, const MCHAR* mszTitle) {
  if (!REQUIRE_TEXT(!(posItem < 0 || posItem >= m_itemCount),
                    "!(posItem < 0 || posItem >= m_itemCount)") ||
      !REQUIRE_TEXT(mszTitle != nullptr, "mszTitle"))
    return FALSE;
  const INT32 style = GetWindowStyle();
  if (style == WHEELLIST_STYLE_FOLDER_ICON || style == WHEELLIST_STYLE_NONE) return TRUE;
  if (WmStrlen(mszTitle) >= MAX_WHEELLIST_TEXT_LENGTH) {
    // The stored title keeps the first 150 characters; the shown title
    // (its text object) stays as it was.
    CopyTitle(m_mszTitle[posItem], mszTitle, MAX_WHEELLIST_TEXT_LENGTH - 1);
    return FALSE;
  }
  return StoreTitle(posItem, mszTitle, "CWsWheelList::SetItemTitle");
}

BOOL CWsWheelList::GetItemTitle(int posItem, MCHAR* pmszTitle) {
  if (!REQUIRE_TEXT(!(posItem < 0 || posItem >= m_itemCount),
                    "!(posItem < 0 || posItem >= m_itemCount)") ||
      !REQUIRE_TEXT(pmszTitle != nullptr, "pmszTitle"))
    return FALSE;
  if (GetWindowStyle() == WHEELLIST_STYLE_FOLDER_ICON) {
    pmszTitle[0] = 0;
    return TRUE;
  }
  CopyTitle(pmszTitle, m_mszTitle[posItem], MAX_WHEELLIST_TEXT_LENGTH - 1);
  return TRUE;
}

BOOL CWsWheelList::SetItemIcon(int posItem, WmBitmap* pbmIcon) {
  const INT32 style = GetWindowStyle();
  if (style != WHEELLIST_STYLE_NORMAL && style != WHEELLIST_STYLE_TAB_LAYERED &&
      style != WHEELLIST_STYLE_USER_SETTING) {
    SysDebugPrintf(WS_CODE_INFO, "CWsWheelList::SetItemIcon : WheelList style is invalid \n");
    return FALSE;
  }
  if (posItem < 0 || posItem >= MAX_WHEELLIST_ITEM) return FALSE;
  m_pbmIcon[posItem] = pbmIcon;
  return TRUE;
}

BOOL CWsWheelList::GetItemIcon(int, WmBitmap*) {
  const INT32 style = GetWindowStyle();
  if (style != WHEELLIST_STYLE_NORMAL && style != WHEELLIST_STYLE_TAB_LAYERED &&
      style != WHEELLIST_STYLE_USER_SETTING) {
    SysDebugPrintf(WS_CODE_INFO, "CWsWheelList::SetItemIcon : WheelList style is invalid \n");
    return FALSE;
  }
  // The record is left as it is: the icon stays the application's own
  // bitmap, which it reads from its own pointer.
  return TRUE;
}

BOOL CWsWheelList::SetFolderBitmap(WmBitmap* pbmFolder) {
  if (GetWindowStyle() == WHEELLIST_STYLE_FOLDER_ICON)
    for (int i = 0; i < m_itemCount && i < WHEELLIST_FOLDER_ICON_NUM_MAX; ++i)
      m_bmFocusFolder[i] = pbmFolder;
  return TRUE;
}

BOOL CWsWheelList::GetFolderBitmap(WmBitmap** pbmFolder) {
  if (!REQUIRE_TEXT(pbmFolder != nullptr, "pbmFolder")) return FALSE;
  *pbmFolder = GetWindowStyle() == WHEELLIST_STYLE_FOLDER_ICON && m_iSelectedItem >= 0
                   ? m_bmFocusFolder[m_iSelectedItem]
                   : nullptr;
  return TRUE;
}

BOOL CWsWheelList::SetFolderBitmapByIndex(int nIndex, WmBitmap* pbmFocusFolder,
                                          WmBitmap* pbmNonFocusFolder) {
  if (HasFolderLimit(GetWindowStyle()) && nIndex >= 0 && nIndex < m_itemCount &&
      nIndex < WHEELLIST_FOLDER_ICON_NUM_MAX) {
    m_bmFocusFolder[nIndex] = pbmFocusFolder;
    m_bmNonFocusFolder[nIndex] = pbmNonFocusFolder;
  }
  return TRUE;
}

BOOL CWsWheelList::GetFolderBitmapByIndex(int nIndex, WmBitmap** pbmFocusFolder,
                                          WmBitmap** pbmNonFocusFolder) {
  if (!REQUIRE_TEXT(pbmFocusFolder != nullptr, "pbmFocusFolder") ||
      !REQUIRE_TEXT(pbmNonFocusFolder != nullptr, "pbmNonFocusFolder"))
    return FALSE;
  if (!HasFolderLimit(GetWindowStyle())) {
    *pbmFocusFolder = *pbmNonFocusFolder = nullptr;
    return TRUE;
  }
  if (nIndex >= 0 && nIndex < m_itemCount && nIndex < WHEELLIST_FOLDER_ICON_NUM_MAX) {
    *pbmFocusFolder = m_bmFocusFolder[nIndex];
    *pbmNonFocusFolder = m_bmNonFocusFolder[nIndex];
  }
  return TRUE;
}

// ---- Look settings
// --------------------------------------------------------------------------------

BOOL CWsWheelList::SetArrowStyle(int posArrow, int styleArrow) {
  if (!REQUIRE_TEXT(posArrow == WHEELLIST_ARROW_POS_LEFT || posArrow == WHEELLIST_ARROW_POS_RIGHT,
                    "(posArrow == WHEELLIST_ARROW_POS_LEFT) || (posArrow == "
                    "WHEELLIST_ARROW_POS_RIGHT)") ||
      !REQUIRE_TEXT(
          styleArrow == WHEELLIST_ARROW_STYLE_NORMAL || styleArrow == WHEELLIST_ARROW_STYLE_PAGE,
          "(styleArrow == WHEELLIST_ARROW_STYLE_NORMAL) || (styleArrow == "
          "WHEELLIST_ARROW_STYLE_PAGE)"))
    return FALSE;
  if (GetWindowStyle() == WHEELLIST_STYLE_FOLDER_ICON) {
    if (posArrow == WHEELLIST_ARROW_POS_LEFT)
      m_leftArrow = (WsWheelListArrowStyle)styleArrow;
    else
      m_rightArrow = (WsWheelListArrowStyle)styleArrow;
  }
  return TRUE;
}

BOOL CWsWheelList::GetArrowStyle(int posArrow, WsWheelListArrowStyle* pStyleArrow) {
  if (!REQUIRE_TEXT(posArrow == WHEELLIST_ARROW_POS_LEFT || posArrow == WHEELLIST_ARROW_POS_RIGHT,
                    "(posArrow == WHEELLIST_ARROW_POS_LEFT) || (posArrow == "
                    "WHEELLIST_ARROW_POS_RIGHT)") ||
      !REQUIRE_TEXT(pStyleArrow != nullptr, "pStyleArrow"))
    return FALSE;
  if (GetWindowStyle() != WHEELLIST_STYLE_FOLDER_ICON)
    *pStyleArrow = WHEELLIST_ARROW_STYLE_NONE;
  else
    *pStyleArrow = posArrow == WHEELLIST_ARROW_POS_LEFT ? m_leftArrow : m_rightArrow;
  return TRUE;
}

BOOL CWsWheelList::SetArrow(BOOL bDrawArrow) {
  if (!REQUIRE_TEXT(bDrawArrow == TRUE || bDrawArrow == FALSE,
                    "(bDrawArrow == TRUE || bDrawArrow == FALSE)"))
    return FALSE;
  m_bDrawArrow = bDrawArrow;
  return TRUE;
}

BOOL CWsWheelList::GetArrow(BOOL* pbDrawArrow) {
  if (pbDrawArrow == nullptr) return FALSE;
  *pbDrawArrow = m_bDrawArrow;
  return TRUE;
}

BOOL CWsWheelList::SetDisplayTitle(BOOL bDisplayTitle) {
  if (!REQUIRE_TEXT(bDisplayTitle == FALSE || bDisplayTitle == TRUE,
                    "( bDisplayTitle == FALSE || bDisplayTitle == TRUE )"))
    return FALSE;
  m_bDisplayTitle = bDisplayTitle;
  return TRUE;
}

BOOL CWsWheelList::SetTitlePosition(int titlePosition) {
  if (GetWindowStyle() != WHEELLIST_STYLE_TAB) {
    _SysSaveAssertMsg("WheelList style is not WHEELLIST_STYLE_TAB.\n");
    REQUIRE_TEXT(FALSE, "GetWindowStyle() == WHEELLIST_STYLE_TAB");
    return FALSE;
  }
  if (!REQUIRE_TEXT(
          titlePosition == WHEELLIST_TITLE_LEFT || titlePosition == WHEELLIST_TITLE_RIGHT ||
              titlePosition == WHEELLIST_TITLE_TOP || titlePosition == WHEELLIST_TITLE_BOTTOM,
          "titlePosition == WHEELLIST_TITLE_LEFT || titlePosition == "
          "WHEELLIST_TITLE_RIGHT || titlePosition == WHEELLIST_TITLE_TOP || "
          "titlePosition == WHEELLIST_TITLE_BOTTOM"))
    return FALSE;
  m_titlePosition = titlePosition;
  AdjustClientRect();
  AdjustAbsRect();
  return TRUE;
}

BOOL CWsWheelList::GetTitlePosition(int* pTitlePosition) {
  if (GetWindowStyle() != WHEELLIST_STYLE_TAB) {
    _SysSaveAssertMsg("WheelList style is not WHEELLIST_STYLE_TAB.\n");
    REQUIRE_TEXT(FALSE, "GetWindowStyle() == WHEELLIST_STYLE_TAB");
    return FALSE;
  }
  if (pTitlePosition == nullptr) return FALSE;
  *pTitlePosition = m_titlePosition;
  return TRUE;
}

BOOL CWsWheelList::SetWheelAreaHeight(int nWheelAreaHeight) {
  if (!(nWheelAreaHeight > 0 && nWheelAreaHeight < GetWindowRect().h)) {
    _SysSaveAssertMsg("nWheelAreaHeight : %d. BAD!!! \n", nWheelAreaHeight);
    REQUIRE_TEXT(FALSE, "nWheelAreaHeight > 0 && nWheelAreaHeight < rcWin.h");
    return FALSE;
  }
  m_nWheelAreaHeight = nWheelAreaHeight;
  AdjustClientRect();
  AdjustAbsRect();
  return TRUE;
}

BOOL CWsWheelList::SetWheelBgBitmap(WmBitmap* pbmBg) {
  m_pbmUserWheelBg = pbmBg;
  m_bUserWheelBg = TRUE;
  return TRUE;
}

BOOL CWsWheelList::SetWheelArrowBitmap(int nState, WmBitmap* pbmLeft, WmBitmap* pbmRight) {
  if (!RequireValidState(nState)) return FALSE;
  m_pbmUserLeftArrow[nState] = pbmLeft;
  m_pbmUserRightArrow[nState] = pbmRight;
  m_bUserArrow = TRUE;
  return TRUE;
}

BOOL CWsWheelList::SetWheelArrowPos(int nState, int arrowPos, WmPoint pt) {
  if (!REQUIRE_TEXT(GetWindowStyle() == WHEELLIST_STYLE_USER_SETTING,
                    "GetWindowStyle() == WHEELLIST_STYLE_USER_SETTING") ||
      !RequireValidState(nState))
    return FALSE;
  if (arrowPos == WHEELLIST_ARROW_POS_LEFT)
    m_ptUserLeftArrow[nState] = pt;
  else if (arrowPos == WHEELLIST_ARROW_POS_RIGHT)
    m_ptUserRightArrow[nState] = pt;
  else
    SysDebugPrintf(WS_CODE_INFO, "WsSetWheelListWheelArrowPos : arrowPos(%d) is not supported. \n",
                   arrowPos);
  return TRUE;
}

BOOL CWsWheelList::SetTitleTextFont(int nState, HFNT hFont) {
  if (!RequireValidState(nState)) return FALSE;
  m_titleTextFont[nState] = hFont;
  return TRUE;
}

BOOL CWsWheelList::SetTitleTextColor(int nState, COLOR color) {
  if (!RequireValidState(nState)) return FALSE;
  m_titleTextColor[nState] = color;
  return TRUE;
}

BOOL CWsWheelList::SetTitleOutLineFont(int nState, BOOL bOutline, COLOR outlineColor) {
  if (!RequireValidState(nState)) return FALSE;
  m_bTitleOutLineFont[nState] = bOutline;
  m_titleTextOutLineColor[nState] = outlineColor;
  return TRUE;
}

// ---- Listeners
// ---------------------------------------------------------------------------------------

HWIN CWsWheelList::ListenerTarget(HWIN hWin, BOOL bRemoving) {
  VEZU::CWmWindow* p = pManager->GetWindow(hWin);
  if (p == nullptr || p->GetWindowType() != WINDOW_MENU) return hWin;
  CWsMenu* pMenu = dynamic_cast<CWsMenu*>(p);
  if (pMenu == nullptr) {
    if (bRemoving)
      SysDebugPrintf(WS_CODE_INFO,
                     "CWsWheelList::RemoveAllListenerFromItem : hWin(%d) is not CWsMenu Winset\n",
                     hWin);
    return -1;
  }
  if (pManager->GetWindow(pMenu->GetListHandle()) == nullptr) {
    if (bRemoving)
      SysDebugPrintf(
          WS_CODE_INFO,
          "CWsWheelList::RemoveAllListenerFromItem : hWin(%d) isn't include CWsList Winset\n",
          hWin);
    return -1;
  }
  return pMenu->GetListHandle();
}

BOOL CWsWheelList::AddAllListenerIntoItem(HWIN hWin) {
  if (!pManager->IsWindowValid(hWin)) return TRUE;
  const HWIN hTarget = ListenerTarget(hWin, FALSE);
  VEZU::CWmWindow* pTarget = pManager->GetWindow(hTarget);
  if (pTarget == nullptr) return FALSE;
  if (m_KeyListener != nullptr && !pTarget->HookKeyListener(m_KeyListener)) return FALSE;
  if (m_pUserEventListeners != nullptr && !m_pUserEventListeners->empty() &&
      !pTarget->AddListeners(m_pUserEventListeners))
    return FALSE;
  return TRUE;
}

BOOL CWsWheelList::RemoveAllListenerFromItem(HWIN hWin) {
  if (!pManager->IsWindowValid(hWin)) return TRUE;
  const HWIN hTarget = ListenerTarget(hWin, TRUE);
  VEZU::CWmWindow* pTarget = pManager->GetWindow(hTarget);
  if (pTarget == nullptr) return FALSE;
  if (m_KeyListener != nullptr) pTarget->RemoveHookKeyListener(m_KeyListener);
  if (m_pUserEventListeners != nullptr && !m_pUserEventListeners->empty())
    pTarget->RemoveListeners(m_pUserEventListeners, FALSE);
  return TRUE;
}

BOOL CWsWheelList::copyUserEventListenerList(WsListenerVector* pList) {
  if (pList == nullptr || pList->empty()) return FALSE;
  if (m_pUserEventListeners != nullptr) {
    for (int i = 0; i < m_itemCount; ++i) {
      VEZU::CWmWindow* pTarget = pManager->GetWindow(ListenerTarget(m_hWinList[i], FALSE));
      if (pTarget != nullptr) pTarget->RemoveListeners(m_pUserEventListeners, FALSE);
    }
    RemoveListeners(m_pUserEventListeners, FALSE);
    // A counted listener of the earlier copy (made from an event map) that
    // no list holds any more is freed, unless the new list brings it again;
    // the application's own listeners stay its own.
    const WsListenerVector& old = *m_pUserEventListeners;
    for (auto it = old.begin(); it != old.end(); ++it) {
      if (std::find(old.begin(), it, *it) != it ||
          std::find(pList->begin(), pList->end(), *it) != pList->end())
        continue;
      VEZU::CWmObject* pObj = VEZU::CWmWindowEvent::CastCIFListenerToCWmObject(*it);
      if (pObj != nullptr && pObj->GetCount() <= 0) pManager->DeleteDeferred(pObj, INVALID_HOBJ);
    }
    m_pUserEventListeners = nullptr;
  }
  m_userListenerStore.assign(pList->begin(), pList->end());
  m_pUserEventListeners = &m_userListenerStore;
  for (int i = 0; i < m_itemCount; ++i) {
    VEZU::CWmWindow* pTarget = pManager->GetWindow(ListenerTarget(m_hWinList[i], FALSE));
    if (pTarget != nullptr) pTarget->AddListeners(m_pUserEventListeners);
  }
  return TRUE;
}

BOOL CWsWheelList::SetUserEventMap(WsListenerVector* pList) {
  if (!copyUserEventListenerList(pList)) return FALSE;
  return AddListeners(m_pUserEventListeners);
}

// ---- Turning pages
// ---------------------------------------------------------------------------------

BOOL CWsWheelList::IsWindowedStyle(BOOL bWithNone) const {
  const INT32 style = GetWindowStyle();
  return HasFolderLimit(style) || (bWithNone && style == WHEELLIST_STYLE_NONE);
}

void CWsWheelList::TurnPrevious(BOOL bFollowWindow) {
  const int n = m_itemCount;
  m_iSelectedItem = m_iSelectedItem == 0 ? n - 1 : m_iSelectedItem - 1;
  if (!bFollowWindow) return;
  const int M = GetWindowStyle() == WHEELLIST_STYLE_FOLDER_ICON ? WHEELLIST_SHOW_ITEM_COUNT_MAX
                                                                : m_maxTabCount;
  const int s = m_iSelectedItem;
  if (s < m_iTopItem || s > m_iBottomItem) {
    --m_iTopItem;
    --m_iBottomItem;
  }
  if (s == n - 1) {
    m_iTopItem = n - M;
    m_iBottomItem = n - 1;
  } else if (m_iTopItem < 0) {
    m_iTopItem = 0;
    m_iBottomItem = M - 1;
  }
  // A ring shorter than the window keeps the window at its start.
  if (m_iTopItem < 0) m_iTopItem = 0;
  if (m_iBottomItem > n - 1) m_iBottomItem = n - 1;
}

void CWsWheelList::TurnNext(BOOL bFollowWindow) {
  const int n = m_itemCount;
  m_iSelectedItem = m_iSelectedItem >= n - 1 ? 0 : m_iSelectedItem + 1;
  if (!bFollowWindow) return;
  const int M = GetWindowStyle() == WHEELLIST_STYLE_FOLDER_ICON ? WHEELLIST_SHOW_ITEM_COUNT_MAX
                                                                : m_maxTabCount;
  const int s = m_iSelectedItem;
  if (s < m_iTopItem || s > m_iBottomItem) {
    ++m_iTopItem;
    ++m_iBottomItem;
  }
  if (s == 0) {
    m_iTopItem = 0;
    m_iBottomItem = M - 1;
  } else if (m_iBottomItem >= n - 1) {
    m_iTopItem = n - M;
    m_iBottomItem = n - 1;
  }
  if (m_iTopItem < 0) m_iTopItem = 0;
  if (m_iBottomItem > n - 1) m_iBottomItem = n - 1;
}

BOOL CWsWheelList::SetBottomItemAndClearTopItem() {
  if (!IsWindowedStyle(FALSE)) return TRUE;
  const int M = GetWindowStyle() == WHEELLIST_STYLE_FOLDER_ICON ? WHEELLIST_SHOW_ITEM_COUNT_MAX
                                                                : m_maxTabCount;
  m_iTopItem = 0;
  m_iBottomItem = (m_itemCount < M ? m_itemCount : M) - 1;
  return TRUE;
}

BOOL CWsWheelList::SetBottomItemAndTopItem() {
  const INT32 style = GetWindowStyle();
  if (style != WHEELLIST_STYLE_FOLDER_ICON && style != WHEELLIST_STYLE_TAB) return TRUE;
  const int M =
      style == WHEELLIST_STYLE_FOLDER_ICON ? WHEELLIST_SHOW_ITEM_COUNT_MAX : m_maxTabCount;
  const int n = m_itemCount;
  if (n <= M) {
    m_iTopItem = 0;
    m_iBottomItem = n - 1;
  } else if (m_iBottomItem > n - 1) {
    m_iTopItem = n - M;
    m_iBottomItem = n - 1;
  }
  return TRUE;
}

void CWsWheelList::ApplyShowStates() {
  for (int i = 0; i < m_itemCount; ++i)
    pManager->SetShowState(m_hWinList[i],
                           i == m_iSelectedItem ? WINDOW_STATE_SHOW : WINDOW_STATE_HIDE);
}

BOOL CWsWheelList::NotifyAndShowTurn(TurnOrder order, int effectStatus) {
  const HWIN hWin = GetHandle();
  const BOOL bShow = pManager->NotifyWindow(hWin, hWin, WHEELLIST_NOTIFY_ITEM_CHANGED,
                                            (UINT16)m_iSelectedItem, 0, nullptr);
  // The application's listener may have destroyed the wheel list.
  if (!pManager->IsWindowValid(hWin)) return FALSE;
  if (!bShow) return TRUE;
  const HWIN hPage = m_hWinList[m_iSelectedItem];
  if (order != TurnOrder::Flick) DrawStyle();
  ApplyShowStates();
  pManager->_SetFocusWindow(hPage, __FILE__, __LINE__);
  pManager->SetFocusChangeFlag(0);
  pManager->_DrawWindow(hPage, TRUE, __FILE__, __LINE__);
  if (order == TurnOrder::Flick) DrawStyle();
  if (order == TurnOrder::Key && !IsTouch())
    CWsLibShowEffectWindow(hPage, WINDOW_EFFECT_V_SLIDE_LINKED, (WsEffectStatus)effectStatus);
  pManager->ShowWindow(hWin);
  return TRUE;
}

BOOL CWsWheelList::ListKeyPressed(WmState* pState, const WmEvent& event) {
  const HWIN hDest = event.key.hDestWindow;
  if (!REQUIRE_TEXT(pManager->VerifyWindowInstance(hDest),
                    "pManager->VerifyWindowInstance( pEvent.key.hDestWindow )"))
    return FALSE;
  VEZU::CWmWindow* pDest = pManager->GetWindow(hDest);
  const UINT16 key = event.key.keyCode;
  if (pDest->GetWindowType() == WINDOW_EDITFIELD && (key == VK_HP_LEFT || key == VK_HP_RIGHT)) {
    const int keep = EditFieldKeepsKey(hDest, key);
    if (keep < 0) return -1;
    if (keep) return TRUE;
  }
  CWsWheelList* pWheel = OwningWheelList(hDest);
  if (pWheel == nullptr) return FALSE;

  const BOOL bOnlyPass = pManager->IsFocusUIState() && pManager->GetTreeInfo(SCREEN_0)->hWinFocus ==
                                                           pWheel->GetSelectedItemHandle();
  if (!bOnlyPass && (key == VK_HP_LEFT || key == VK_HP_RIGHT)) {
    if (pWheel->m_itemCount < 2) return TRUE;
    const HTEXT hText = pWheel->m_hText[pWheel->m_iSelectedItem];
    if (hText != -1) WmTextSetSlidingStartPosition(hText, 0);
    pWheel->InitTitleSlideTimer();
    const BOOL bFollow = pWheel->IsWindowedStyle(TRUE);
    if (key == VK_HP_LEFT)
      pWheel->TurnPrevious(bFollow);
    else
      pWheel->TurnNext(bFollow);
    pWheel->NotifyAndShowTurn(TurnOrder::Key,
                              key == VK_HP_LEFT ? EFFECT_STATUS_CLOSE : EFFECT_STATUS_START);
    return TRUE;
  }
  if (!pDest->CallNextListener(pState, event)) {
    SysDebugPrintf(WS_CODE_INFO,
                   "CWsWheelList::ListKeyPressed: WmCallNextKeyPressedHandler returns FALSE.\n");
    return FALSE;
  }
  return TRUE;
}

BOOL CWsWheelList::ListKeyReleased(WmState* pState, const WmEvent& event) {
  const HWIN hDest = event.key.hDestWindow;
  if (!ASSERT_TEXT(pManager->VerifyWindowInstance(hDest),
                   "pManager->VerifyWindowInstance( pEvent.key.hDestWindow )"))
    return FALSE;
  if (OwningWheelList(hDest) == nullptr) return FALSE;
  VEZU::CWmWindow* pDest = pManager->GetWindow(hDest);
  if (!pDest->CallNextListener(pState, event)) {
    SysDebugPrintf(WS_CODE_INFO,
                   "CWsWheelList::ListKeyReleased: WmCallNextKeyReleasedHandler returns FALSE. \n");
    return FALSE;
  }
  return TRUE;
}

// ---- Focus
// ---------------------------------------------------------------------------------------------

BOOL CWsWheelList::FocusIn(WmState*, const WmEvent& event) {
  const HWIN hWin = GetHandle();
  if (!REQUIRE_TEXT(pManager->VerifyWindowInstance(hWin), "pManager->VerifyWindowInstance( hWin )"))
    return FALSE;
  ASSERT_TEXT(GetWindowType() == WINDOW_WHEELLIST, "GetWindowType() == WINDOW_WHEELLIST");
  if (!event.focus.bFocus) return TRUE;
  if (m_itemCount == 0) {
    SysDebugPrintf(WS_CODE_INFO, "CWsWheelList::focusIn: Try to set focus to %d\n", hWin);
    return TRUE;
  }
  const HWIN hPage = m_hWinList[m_iSelectedItem];
  SysDebugPrintf(WS_CODE_INFO, "CWsWheelList::focusIn: Try to set focus to %d\n", hPage);
  return pManager->_SetFocusWindow(hPage, __FILE__, __LINE__);
}

// ---- Touch
// -----------------------------------------------------------------------------------------

BOOL CWsWheelList::TouchPressed(WmState*, const WmEvent& event) {
  ASSERT_TEXT(pManager->VerifyWindowInstance(event.touch.hDestWindow),
              "pManager->VerifyWindowInstance( pEvent.touch.hDestWindow )");
  if (GetWindowType() != WINDOW_WHEELLIST) {
    _SysSaveAssertMsg(" type = %d\n", (int)GetWindowType());
    REQUIRE_TEXT(FALSE, "GetWindowType() == WINDOW_WHEELLIST");
    return FALSE;
  }
  SysDebugPrintf(WS_CODE_INFO,
                 "CWsWheelList::touchPressed : H i, this is WheelList TouchProc::P R E S S E D.\n");
  // The window manager gives the point relative to the wheel list.
  const int y = event.touch.rectY;
  if (GetWindowStyle() == WHEELLIST_STYLE_TAB &&
      y <= WsGetShape(this, WS_SHAPE_WHEELLIST_TAB_HEIGHT)) {
    SysDebugPrintf(WS_CODE_INFO,
                   "CWsWheelList::touchPressed : [SOUND&VIB] i'll play sound & vib~_~. \n");
    __AppSndPlayEffectSound(kSndEffectTouchTab, nullptr, nullptr, TRUE);
  }
  return TRUE;
}

BOOL CWsWheelList::TouchReleased(WmState* pState, const WmEvent& event) {
  ASSERT_TEXT(pManager->VerifyWindowInstance(event.touch.hDestWindow),
              "pManager->VerifyWindowInstance( pEvent.touch.hDestWindow )");
  const HWIN hWin = GetHandle();
  if (!pManager->VerifyWindowInstance(hWin)) {
    _SysSaveAssertMsg("hWin = %d\n", hWin);
    REQUIRE_TEXT(FALSE, "pManager->VerifyWindowInstance(hWin)");
    return FALSE;
  }
  if (!REQUIRE_TEXT(GetWindowType() == WINDOW_WHEELLIST, "GetWindowType() == WINDOW_WHEELLIST"))
    return FALSE;
  SysDebugPrintf(
      WS_CODE_INFO,
      "CWsWheelList::touchReleased : H i, this is WheelList TouchProc::R E L E A S E D.\n");
  const int x = event.touch.rectX, y = event.touch.rectY;
  const INT32 style = GetWindowStyle();
  if (m_itemCount == 0) return TRUE;

  if (event.touch.bFlick) {
    if (y > m_nWheelAreaHeight) {
      HWIN hPage = m_hWinList[m_iSelectedItem];
      VEZU::CWmWindow* pPage = pManager->GetWindow(hPage);
      if (pPage != nullptr && pPage->GetWindowType() == WINDOW_MENU &&
          pPage->GetFirstChildWindow() != nullptr)
        pPage = pPage->GetFirstChildWindow();
      if (pPage == nullptr) return TRUE;
      WmEvent e = event;
      e.touch.hDestWindow = pPage->GetHandle();
      if (!pPage->CallFirstListener(pState, e)) {
        SysDebugPrintf(
            WS_CODE_INFO,
            "CWsWheelList::touchReleased: WmCallNextTouchReleasedHandler returns FALSE.\n");
        return FALSE;
      }
    } else if (style != WHEELLIST_STYLE_TAB) {
      TouchFlicked(pState, event);
    }
    return TRUE;
  }

  const auto inside = [x, y](const WmRect& r) {
    return x > r.x && x < r.x + r.w && y > r.y && y < r.y + r.h;
  };
  if (style == WHEELLIST_STYLE_FOLDER_ICON) {
    for (int k = 0; k < WHEELLIST_SHOW_ITEM_COUNT_MAX && m_iTopItem + k <= m_iBottomItem; ++k)
      if (inside(m_rcTouchFolder[k])) {
        __AppSndPlayEffectSound(APP_SND_EFFECT_TOUCH_START, nullptr, nullptr, TRUE);
        m_iSelectedItem = m_iTopItem + k;
      }
  } else if (style == WHEELLIST_STYLE_TAB || style == WHEELLIST_STYLE_TAB_TEXT) {
    for (int k = 0;
         k < m_maxTabCount && k < WHEELLIST_SHOW_TAB_COUNT_MAX && m_iTopItem + k <= m_iBottomItem;
         ++k)
      if (inside(m_rcTouchTab[k])) {
        SysDebugPrintf(WS_CODE_INFO, "CWsWheelList::touchReleased : [VIB] i'll vib~_~\n");
        AppSndPlayVib(1);
        m_iSelectedItem = m_iTopItem + k;
      }
  } else if (!IsTouch() || (y >= 0 && y <= m_nWheelAreaHeight)) {
    if (m_itemCount > 1) {
      if (x < 0 || x >= GetWindowRect().w / 2)
        TurnNext(FALSE);
      else
        TurnPrevious(FALSE);
    }
    __AppSndPlayEffectSound(APP_SND_EFFECT_TOUCH_START, nullptr, nullptr, TRUE);
  }
  NotifyAndShowTurn(TurnOrder::Touch, 0);
  return TRUE;
}

BOOL CWsWheelList::TouchFlicked(WmState*, const WmEvent& event) {
  ASSERT_TEXT(pManager->VerifyWindowInstance(event.touch.hDestWindow),
              "pManager->VerifyWindowInstance( pEvent.touch.hDestWindow )");
  const HWIN hWin = GetHandle();
  if (!pManager->VerifyWindowInstance(hWin)) {
    _SysSaveAssertMsg("hWin = %d\n", hWin);
    REQUIRE_TEXT(FALSE, "pManager->VerifyWindowInstance(hWin)");
    return FALSE;
  }
  if (GetWindowType() != WINDOW_WHEELLIST) {
    _SysSaveAssertMsg("hWin = %d type = %d\n", hWin, (int)GetWindowType());
    REQUIRE_TEXT(FALSE, "GetWindowType() == WINDOW_WHEELLIST");
    return FALSE;
  }
  SysDebugPrintf(WS_CODE_INFO,
                 "CWsWheelList::touchFlicked : H i, this is WheelList TouchProc::F L I C K.\n");
  if (m_itemCount > 1) {
    const BOOL bFollow = IsWindowedStyle(FALSE);
    if (event.touch.rectX < event.touch.startX)
      TurnPrevious(bFollow);
    else
      TurnNext(bFollow);
    NotifyAndShowTurn(TurnOrder::Flick, 0);
  }
  return TRUE;
}

// ---- Resize -------------------------------------------------------------------------------

BOOL CWsWheelList::Resize(WmState*, const WmEvent&) { return Resize(); }
