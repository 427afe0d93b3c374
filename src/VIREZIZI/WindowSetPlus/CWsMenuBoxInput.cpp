// The menu box's input (CWsMenuBox.h): the keys (close, end, digits, moves,
// left / right, select) with the notification each sends, the focus moves
// over the shown items, the long-press repeat, focus changes and key
// sounds, touches (press, drag, release, flick, double press), the window
// system's touch notifications, the scroll bar's events and the timers
// that repeat keys and slide long texts and titles.
//
// Relies on the widget conventions, the main window, the item store, the
// scroll bar, the widget timers, the event manager, the time manager, the
// device manager's display state and the application sound service.
#include <cstdlib>
#include <cstring>

#include "CWsMain.h"
#include "CWsMenuBox.h"
#include "CWsScrollControl.h"
#include "DevKeypad.h"
#include "DevLCD.h"
#include "EventMgr.h"
#include "TimeMgr.h"
#include "WmGrpInterfaceCIF.h"
#include "appsnd/AppSnd.h"

namespace {
VEZU::CWmWindowManager* const pWindowManager = VEZU::CWmWindowManager::GetInstance();

constexpr INT32 kMenuBoxSoundTouchListUpDown = 51;
constexpr int kMenuBoxFlickStep = 3;
constexpr int kMenuBoxTitleStep = 2;

bool MenuBoxInputLive(HWIN h) { return h != -1 && pWindowManager->IsWindowValid(h); }

CWsScrollControl* MenuBoxScrollBar(HWIN h) {
  if (!MenuBoxInputLive(h)) return nullptr;
  return dynamic_cast<CWsScrollControl*>(pWindowManager->GetWindow(h));
}

// Shown index picked by a digit key, -1 for other keys.
int MenuBoxDigitIndex(UINT16 key) {
  if (key >= VK_HP_1 && key <= VK_HP_9) return key - VK_HP_1;
  if (key == VK_HP_0) return 9;
  if (key == VK_HP_ASTERISK) return 10;
  if (key == VK_HP_SHARP) return 11;
  return -1;
}

BOOL MenuBoxIsRepeatKey(UINT16 key) {
  return key == VK_HP_UP || key == VK_HP_DOWN || key == VK_HP_SIDEUP || key == VK_HP_SIDEDOWN;
}

UINT32 MenuBoxTickSince(UINT32 base) {
  const UINT32 now = (UINT32)TmGetElapsedTime();
  return now < base ? now - base - 1 : now - base;
}
}  // namespace

// ---- Keys
// ----------------------------------------------------------------------------------------

BOOL CWsMenuBox::KeyPressed(WmState*, const WmEvent& event) {
  const UINT16 key = event.key.keyCode;
  if (key != VK_HP_END && key != VK_HP_CLEAR) {
    if (m_pMenuBoxItem->GetResizeRect()) return TRUE;
    if (!pWindowManager->IsFocusUIState() && key != VK_HP_RIGHTEASY) return TRUE;
  }
  MakeShowItemList();
  const int count = m_nShowItemCount;
  switch (key) {
    case VK_HP_CLEAR:
      ProcessClearKey();
      break;
    case VK_HP_RIGHTEASY:
    case VK_HP_MENU:
      ProcessCloseKey();
      break;
    case VK_HP_END:
      NotifyMenuBox(MENUBOX_NOTIFY_END, MENUBOX_NOTIFY_NO_ITEM);
      break;
    case VK_HP_WHEEL_CW:
    case VK_HP_DOWN:
    case VK_HP_WHEEL_CCW:
    case VK_HP_UP:
    case VK_HP_SIDEUP:
    case VK_HP_SIDEDOWN:
      ProcessMoveKeys(count, key);
      break;
    case VK_HP_LEFT:
      ProcessLeftKey(count);
      break;
    case VK_HP_RIGHT:
      ProcessRightKey(count);
      break;
    case VK_HP_ENTER:
    case VK_HP_LEFTEASY:
    case VK_HP_OK:
      ProcessSelectItemKey(count);
      break;
    default:
      if (MenuBoxDigitIndex(key) >= 0) {
        int index = -1;
        ProcessDigitKey(count, key, &index);
      }
      break;
  }
  return TRUE;
}

BOOL CWsMenuBox::ProcessClearKey() {
  return NotifyMenuBox(IsSecondary() ? MENUBOX_NOTIFY_SECONDARY_CLOSE : MENUBOX_NOTIFY_CLOSE,
                       MENUBOX_NOTIFY_NO_ITEM);
}

BOOL CWsMenuBox::ProcessCloseKey() { return ProcessClearKey(); }

BOOL CWsMenuBox::ProcessDigitKey(int count, UINT16 key, int* pIndex) {
  const int index = MenuBoxDigitIndex(key);
  *pIndex = index;
  if (index < 0 || index >= count) {
    SysDebugPrintf(WS_CODE_INFO,
                   "processDigitKey: out of show item range: select index= %d / valid count= %d\n",
                   index, count);
    return FALSE;
  }
  if (!IsShownItemEnabled(index)) return FALSE;
  m_nShowSelectedItem = index;
  MeasureShowItems(TRUE);
  DrawMenuBoxReDraw();
  const WsMenuBoxItem* r = m_pMenuBoxItem->GetRecord(GetShowItemPosition(index));
  return NotifyMenuBox(MENUBOX_NOTIFY_ITEM_SELECTED,
                       (ULONG)(UINT16)(r != nullptr ? r->itemID : -1));
}

BOOL CWsMenuBox::ProcessSelectItemKey(int count) {
  if (count == 0 || !IsShownItemEnabled(m_nShowSelectedItem)) return FALSE;
  m_nRadioSetItem = GetShowItemPosition(m_nShowSelectedItem);
  MeasureShowItems(TRUE);
  DrawMenuBoxReDraw();
  return NotifyMenuBox(MENUBOX_NOTIFY_ITEM_SELECTED, (ULONG)(UINT32)FocusedItemID());
}

BOOL CWsMenuBox::ProcessLeftKey(int count) {
  if (count == 0) return FALSE;
  const BOOL bAlways = (m_configuration & MENUBOX_CONFIG_ALWAYS_NOTIFY_LEFTRIGHT_KEY) != 0;
  return NotifyMenuBox(
      bAlways || !IsSecondary() ? MENUBOX_NOTIFY_LEFT_KEY_PRESSED : MENUBOX_NOTIFY_SECONDARY_CLOSE,
      (ULONG)(UINT32)FocusedItemID());
}

BOOL CWsMenuBox::ProcessRightKey(int count) {
  if (count == 0) return FALSE;
  const BOOL bAlways = (m_configuration & MENUBOX_CONFIG_ALWAYS_NOTIFY_LEFTRIGHT_KEY) != 0;
  const int pos = GetShowItemPosition(m_nShowSelectedItem);
  const BOOL bOpens =
      !bAlways && IsShownItemEnabled(m_nShowSelectedItem) && m_pMenuBoxItem->IsItemCascaded(pos);
  return NotifyMenuBox(bOpens ? MENUBOX_NOTIFY_ITEM_SELECTED : MENUBOX_NOTIFY_RIGHT_KEY_PRESSED,
                       (ULONG)(UINT32)FocusedItemID());
}

BOOL CWsMenuBox::ProcessMoveKeys(int count, UINT16 key) {
  if (count == 0) return FALSE;
  WsMenuBoxMoveDirection dir = MENUBOX_MOVE_INVALID;
  switch (key) {
    case VK_HP_WHEEL_CW:
    case VK_HP_DOWN:
      dir = MENUBOX_MOVE_DOWN;
      break;
    case VK_HP_WHEEL_CCW:
    case VK_HP_UP:
      dir = MENUBOX_MOVE_UP;
      break;
    case VK_HP_SIDEUP:
      dir = MENUBOX_MOVE_PAGE_UP;
      break;
    case VK_HP_SIDEDOWN:
      dir = MENUBOX_MOVE_PAGE_DOWN;
      break;
    default:
      SysDebugPrintf(WS_CODE_INFO, "processMoveKeys: Invalid keyCode");
      return FALSE;
  }
  ShowOrHideScrollBar(TRUE);
  if (CWsScrollControl* pBar = MenuBoxScrollBar(m_hWinScroll)) {
    pBar->FadeOutTimerRelease();
    pBar->FadeInEffect();
  }
  ChangeMoveSelectItem(dir);
  if (!DrawAllItems()) {
    SysDebugPrintf(WS_CODE_INFO, "processMoveKeys: drawAllItems returns FALSE. \n");
    return FALSE;
  }
  return pWindowManager->ShowWindow(GetHandle());
}

BOOL CWsMenuBox::ChangeMoveSelectItem(WsMenuBoxMoveDirection direction) {
  const int n = m_nShowItemCount;
  if (n == 0) return FALSE;
  int s = m_nShowSelectedItem;
  int b = m_nShowBaseIndex;
  const int e = m_nShowEndIndex;
  int m = GetMaxShowCount();
  if (m < 1) m = 1;
  switch (direction) {
    case MENUBOX_MOVE_UP:
      s = s > 0 ? s - 1 : n - 1;
      break;
    case MENUBOX_MOVE_UP_IN_BOUNDARY:
      s = s > 0 ? s - 1 : 0;
      break;
    case MENUBOX_MOVE_DOWN:
      s = s < n - 1 ? s + 1 : 0;
      break;
    case MENUBOX_MOVE_DOWN_IN_BOUNDARY:
      s = s < n - 1 ? s + 1 : n - 1;
      break;
    case MENUBOX_MOVE_PAGE_UP:
    case MENUBOX_MOVE_PAGE_UP_IN_BOUNDARY:
      if (s > 0) {
        if (s == b) b = b - m > 0 ? b - m : 0;
        s = b;
      } else if (direction == MENUBOX_MOVE_PAGE_UP) {
        s = n - 1;
      }
      break;
    case MENUBOX_MOVE_PAGE_DOWN:
    case MENUBOX_MOVE_PAGE_DOWN_IN_BOUNDARY:
      if (s < n - 1) {
        if (s == e) {
          s = e + m < n - 1 ? e + m : n - 1;
          b = s - m > 0 ? s - m : 0;
        } else {
          s = e;
        }
      } else if (direction == MENUBOX_MOVE_PAGE_DOWN) {
        s = 0;
      }
      break;
    case MENUBOX_MOVE_UP_FOR_FLICK:
      s = s - kMenuBoxFlickStep > 0 ? s - kMenuBoxFlickStep : 0;
      break;
    case MENUBOX_MOVE_DOWN_FOR_FLICK:
      s = s + kMenuBoxFlickStep < n - 1 ? s + kMenuBoxFlickStep : n - 1;
      break;
    default:
      break;
  }
  m_nShowSelectedItem = s;
  m_nShowBaseIndex = b;
  MeasureShowItems(TRUE);
  m_nSlideTextX = 0;
  m_nSlideItem = -1;
  return TRUE;
}

BOOL CWsMenuBox::ChangeShowBaseItem(WsMenuBoxMoveDirection direction) {
  const int n = m_nShowItemCount;
  int m = GetMaxShowCount();
  if (m < 1) m = 1;
  const int old = m_nShowBaseIndex;
  if (direction == MENUBOX_MOVE_DOWN_IN_BOUNDARY && m_nShowBaseIndex + m < n) {
    ++m_nShowBaseIndex;
    if (m_nShowSelectedItem < n - 1) ++m_nShowSelectedItem;
  } else if (direction == MENUBOX_MOVE_UP_IN_BOUNDARY && m_nShowBaseIndex > 0) {
    --m_nShowBaseIndex;
    if (m_nShowSelectedItem > 0) --m_nShowSelectedItem;
  }
  MeasureShowItems(FALSE);
  return m_nShowBaseIndex != old;
}

BOOL CWsMenuBox::KeyLongPressed(WmState*, const WmEvent& event) {
  const UINT16 key = event.key.keyCode;
  if (!MenuBoxIsRepeatKey(key)) return TRUE;
  m_nKeyCode = key;
  StartTimer(&m_hLongPressTimerAdaptor, "MenuBoxLongPressTimer_%d", MENUBOX_LONGPRESS_MS);
  return TRUE;
}

BOOL CWsMenuBox::KeyReleased(WmState*, const WmEvent& event) {
  const UINT16 key = event.key.keyCode;
  if (MenuBoxIsRepeatKey(key) && m_hLongPressTimerAdaptor != nullptr) {
    StopTimer(&m_hLongPressTimerAdaptor);
    if (!DrawAllItems()) return FALSE;
  }
  pWindowManager->ShowWindow(GetHandle());
  if (CWsScrollControl* pBar = MenuBoxScrollBar(m_hWinScroll)) pBar->FadeOutEffect();
  ShowOrHideScrollBar(FALSE);
  return TRUE;
}

// ---- Focus
// ---------------------------------------------------------------------------------------

BOOL CWsMenuBox::FocusIn(WmState*, const WmEvent&) {
  SetKeySound(TRUE);
  if (m_nSlideItem != -1 && m_nSlideItem == m_nShowSelectedItem) DrawMenuBoxReDraw();
  return TRUE;
}

BOOL CWsMenuBox::FocusOut(WmState*, const WmEvent& event) {
  SetKeySound(FALSE);
  if (!event.focus.bFocus) {
    StopTimer(&m_hTitleTimerAdaptor);
    StopTimer(&m_hSlideTimerAdaptor);
    ShowOrHideScrollBar(FALSE);
    StopTimer(&m_hLongPressTimerAdaptor);
  }
  return TRUE;
}

// ---- Touch
// ---------------------------------------------------------------------------------------

int CWsMenuBox::GetShowItemIndexFromPointY(int y) {
  int top = (IsPlain() ? 0 : BorderTop()) + TopTitleHeight();
  if (y < top) return -1;
  const int h = ItemHeight();
  const int extra = FocusedItemHeight() - h;
  for (int i = m_nShowBaseIndex; i <= m_nShowEndIndex && i < m_nShowItemCount; ++i) {
    int bottom = top + h * (i - m_nShowBaseIndex + 1);
    if (i >= m_nShowSelectedItem) bottom += extra;
    if (bottom >= y) return i;
  }
  return -1;
}

BOOL CWsMenuBox::TouchIndicated(WmState*, const WmEvent& event) {
  if (pWindowManager->IsTouchScreen()) {
    if (CWsScrollControl* pBar = MenuBoxScrollBar(m_hWinScroll)) {
      pBar->FadeOutTimerRelease();
      pBar->FadeInEffect();
    }
    m_bMovingEnabled = FALSE;
  }
  m_ptLastPoint = WmPoint{event.touch.rectX, event.touch.rectY};
  m_ptBasePoint = m_ptLastPoint;
  m_nBaseShowBaseIndex = m_nShowBaseIndex;
  m_tickTimer = (UINT32)TmGetElapsedTime();
  m_bEnableFlickEvent = TRUE;
  return TRUE;
}

BOOL CWsMenuBox::TouchPressed(WmState* pState, const WmEvent& event) {
  if (!HasMainFocus()) {
    SysDebugPrintf(WS_CODE_INFO, "touchPressed: Focus lost but touched - ignore it\n");
    return TRUE;
  }
  // The window core hands touches over in the box's own coordinates.
  const int x = event.touch.rectX;
  if (x < 2 * BorderLeft() || x >= GetAbsRect().w - 2 * BorderRight()) return TRUE;
  SetShowFocusItem(TRUE);
  ShowOrHideScrollBar(TRUE);
  CallNextListener(pState, event);
  const int idx = GetShowItemIndexFromPointY(event.touch.rectY);
  if (idx < 0) return TRUE;
  __AppSndPlayEffectSound(APP_SND_EFFECT_TOUCH_START, nullptr, nullptr, TRUE);
  if (idx != m_nShowSelectedItem) m_nShowSelectedItem = idx;
  return DrawMenuBoxReDraw();
}

BOOL CWsMenuBox::TouchMoved(WmState*, const WmEvent& event) {
  if (!HasMainFocus()) {
    SysDebugPrintf(WS_CODE_INFO, "touchMoved: Focus lost but touched - ignore it\n");
    return TRUE;
  }
  const int y = event.touch.rectY;
  if (pWindowManager->IsTouchScreen()) {
    const int h = FocusedItemHeight();
    const int d = y - m_ptBasePoint.y;
    const int oldBase = m_nShowBaseIndex;
    m_nShowBaseIndex = m_nBaseShowBaseIndex;
    m_nMovingBaseY = 0;
    if (!m_bMovingEnabled && std::abs(d) > h / 2) {
      m_bMovingEnabled = TRUE;
      SetShowFocusItem(FALSE);
      ShowOrHideScrollBar(TRUE);
    }
    if (m_bMovingEnabled && h > 0) {
      int base = m_nBaseShowBaseIndex - d / h;
      if (d < 0) {
        if (WsGetShape(this, WS_SHAPE_MENUBOX_MAXIMUM_SHOW_ITEM) + base < m_nShowItemCount)
          m_nMovingBaseY = std::abs(d) % h;
      } else if (d > 0) {
        --base;
        if (base < 0) {
          base = 0;
          m_nMovingBaseY = 0;
        } else {
          m_nMovingBaseY = h - std::abs(d) % h;
        }
      }
      m_nShowBaseIndex = base < 0 ? 0 : base;
    }
    MeasureShowItems(FALSE);
    if (m_nShowBaseIndex != oldBase) AppSndPlayVib(APP_SND_VIB_TOUCH_LIST_UP_DOWN);
    return DrawMenuBoxReDraw();
  }
  if (y != m_ptLastPoint.y && MenuBoxTickSince(m_tickTimer) > MENUBOX_DRAG_STEP_MS) {
    m_tickTimer = (UINT32)TmGetElapsedTime();
    const BOOL moved = ChangeShowBaseItem(y > m_ptLastPoint.y ? MENUBOX_MOVE_DOWN_IN_BOUNDARY
                                                              : MENUBOX_MOVE_UP_IN_BOUNDARY);
    m_ptLastPoint.y = y;
    if (moved) return DrawMenuBoxReDraw();
  }
  return TRUE;
}

BOOL CWsMenuBox::TouchReleased(WmState* pState, const WmEvent& event) {
  const HWIN hSelf = GetHandle();
  if (!HasMainFocus()) {
    if (IsSecondary()) CloseSecondaryMenuBox();
    return TRUE;
  }
  if (pWindowManager->IsTouchScreen()) {
    const int h = FocusedItemHeight();
    if (m_nMovingBaseY != 0 && m_nMovingBaseY >= h / 2 && m_nShowBaseIndex + 1 < m_nShowItemCount)
      ++m_nShowBaseIndex;
    m_nMovingBaseY = 0;
    SetShowFocusItem(FALSE);
    CallNextListener(pState, event);
    if (!MenuBoxInputLive(hSelf)) return TRUE;
    if (event.touch.bFlick) return ProcessFlick(event);
    AppSndPlayVib(APP_SND_VIB_TOUCH_CLICK + 1);
    ShowOrHideScrollBar(FALSE);
    const int idx = GetShowItemIndexFromPointY(event.touch.rectY);
    BOOL bSent = FALSE;
    if (idx < 0) {
      DrawMenuBoxReDraw();
    } else if (m_bMovingEnabled) {
      m_nShowSelectedItem = idx;
      DrawMenuBoxReDraw();
    } else {
      DrawMenuBoxReDraw();
      ShowOrHideScrollBar(FALSE);
      if (idx == m_nShowSelectedItem && IsShownItemEnabled(idx)) {
        bSent = TRUE;
        if (!NotifyMenuBox(MENUBOX_NOTIFY_ITEM_SELECTED, (ULONG)(UINT32)FocusedItemID())) {
          SysDebugPrintf(WS_CODE_INFO,
                         "touchReleased: Window is destroyed by the Notify Callback.\n");
          return TRUE;
        }
      }
    }
    if (!bSent) {
      m_bMovingEnabled = FALSE;
      m_pMenuBoxItem->SetResizeRect(FALSE);
    }
    return TRUE;
  }
  CallNextListener(pState, event);
  if (!MenuBoxInputLive(hSelf)) return TRUE;
  if (event.touch.bFlick) return ProcessFlick(event);
  const int idx = GetShowItemIndexFromPointY(event.touch.rectY);
  if (idx < 0) return TRUE;
  if (event.touch.bMoved) {
    m_nShowSelectedItem = idx;
    return DrawMenuBoxReDraw();
  }
  if (idx == m_nShowSelectedItem && IsShownItemEnabled(idx))
    NotifyMenuBox(MENUBOX_NOTIFY_ITEM_SELECTED, (ULONG)(UINT32)FocusedItemID());
  return TRUE;
}

BOOL CWsMenuBox::ProcessFlick(const WmEvent& event) {
  MakeShowItemList();
  if (!HasMainFocus() || m_nShowItemCount == 0) return CloseSecondaryMenuBox();
  if (m_bEnableFlickEvent) {
    ChangeMoveSelectItem(event.touch.rectY < event.touch.startY ? MENUBOX_MOVE_DOWN_FOR_FLICK
                                                                : MENUBOX_MOVE_UP_FOR_FLICK);
    if (!DrawMenuBoxReDraw())
      SysDebugPrintf(WS_CODE_INFO,
                     "__WsMenuBoxTouchFlickProc: __WsMenuBoxDrawAllItems returns FALSE. \n");
  } else {
    SysDebugPrintf(WS_CODE_INFO, "processFlick: bEnableFlickEvent is FALSE. \n");
  }
  if (pWindowManager->IsTouchScreen()) ShowOrHideScrollBar(FALSE);
  m_bMovingEnabled = FALSE;
  m_pMenuBoxItem->SetResizeRect(FALSE);
  return TRUE;
}

BOOL CWsMenuBox::TouchFlicked(WmState*, const WmEvent& event) { return ProcessFlick(event); }

BOOL CWsMenuBox::TouchDoublePressed(WmState* pState, const WmEvent& event) {
  if (!HasMainFocus()) {
    SysDebugPrintf(WS_CODE_INFO, "touchDoublePressed: Focus lost but touched - ignore it\n");
    return TRUE;
  }
  CallNextListener(pState, event);
  const int idx = GetShowItemIndexFromPointY(event.touch.rectY);
  if (idx < 0) return FALSE;
  __AppSndPlayEffectSound(
      pWindowManager->IsTouchScreen() ? APP_SND_EFFECT_TOUCH_START : kMenuBoxSoundTouchListUpDown,
      nullptr, nullptr, TRUE);
  m_nShowSelectedItem = idx;
  DrawMenuBoxReDraw();
  if (IsShownItemEnabled(idx) &&
      !NotifyMenuBox(MENUBOX_NOTIFY_ITEM_SELECTED, (ULONG)(UINT32)FocusedItemID()))
    SysDebugPrintf(WS_CODE_INFO,
                   "touchDoublePressed: Window is destroyed by the Notify Callback.\n");
  return TRUE;
}

BOOL CWsMenuBox::TouchFocusOut(WmState*, const WmEvent&) {
  if (!pWindowManager->IsTouchScreen()) return TRUE;
  SetShowFocusItem(FALSE);
  return DrawMenuBoxReDraw();
}

BOOL CWsMenuBox::CloseSecondaryMenuBox() {
  CWsMain* pMain = CWsMain::GetMainWindow(pWindowManager->GetMainWindowHandle(GetHandle()));
  const HWIN hFocus = pMain != nullptr ? pMain->GetCurrentFocusedWindow() : -1;
  CWsMenuBox* pBox = FromHandle(hFocus);
  if (pBox == nullptr || !pBox->IsSecondary()) return FALSE;
  __AppSndPlayEffectSound(APP_SND_EFFECT_TOUCH_BACK, nullptr, nullptr, TRUE);
  pBox->NotifyMenuBox(MENUBOX_NOTIFY_SECONDARY_CLOSE, MENUBOX_NOTIFY_NO_ITEM);
  return TRUE;
}

// ---- Notifications received
// ----------------------------------------------------------------------

BOOL CWsMenuBox::Notify(WmState* pState, const WmEvent& event) {
  const UINT16 code = event.notify.nType;
  if (code == WINCORE_NOTIFY_TOUCH_BLOCKED && event.notify.param1 == 13) {
    if (CloseSecondaryMenuBox()) return FALSE;
    __AppSndPlayEffectSound(APP_SND_EFFECT_TOUCH_BACK, nullptr, nullptr, TRUE);
    NotifyMenuBox(IsSecondary() ? MENUBOX_NOTIFY_SECONDARY_CLOSE : MENUBOX_NOTIFY_CLOSE,
                  MENUBOX_NOTIFY_NO_ITEM);
    return TRUE;
  }
  if (code == WINCORE_NOTIFY_TOUCH_CANCELED) {
    SetShowFocusItem(FALSE);
    DrawMenuBoxReDraw();
  } else if (code == WINCORE_NOTIFY_FOCUS_MODE_CHANGE) {
    if (pWindowManager->IsFocusUIState()) {
      SetShowFocusItem(TRUE);
      ShowOrHideScrollBar(TRUE);
      MeasureShowItems(FALSE);
      if (m_nShowBaseIndex != m_nShowSelectedItem) {
        m_nShowSelectedItem = m_nShowBaseIndex;
        m_pMenuBoxItem->SetResizeRect(FALSE);
      }
      DrawMenuBoxReDraw();
    } else {
      SetShowFocusItem(FALSE);
      DrawMenuBoxReDraw();
      if (CWsScrollControl* pBar = MenuBoxScrollBar(m_hWinScroll)) pBar->FadeOutEffect();
      ShowOrHideScrollBar(FALSE);
    }
  }
  return CallNextListener(pState, event);
}

// ---- Scroll bar
// ----------------------------------------------------------------------------------

BOOL CWsMenuBox::ProcessScrollEvent(UINT16 code) {
  switch (code) {
    case SCROLL_NOTIFY_UP:
      ChangeMoveSelectItem(MENUBOX_MOVE_UP_IN_BOUNDARY);
      break;
    case SCROLL_NOTIFY_DOWN:
      ChangeMoveSelectItem(MENUBOX_MOVE_DOWN_IN_BOUNDARY);
      break;
    case SCROLL_NOTIFY_PAGEUP:
      ChangeMoveSelectItem(MENUBOX_MOVE_PAGE_UP_IN_BOUNDARY);
      break;
    case SCROLL_NOTIFY_PAGEDOWN:
      ChangeMoveSelectItem(MENUBOX_MOVE_PAGE_DOWN_IN_BOUNDARY);
      break;
    case SCROLL_NOTIFY_TOUCHMOVE: {
      CWsScrollControl* pBar = MenuBoxScrollBar(m_hWinScroll);
      if (pBar == nullptr) return FALSE;
      const int delta = pBar->GetPos() - m_nShowBaseIndex;
      m_nShowBaseIndex = pBar->GetPos();
      int s = m_nShowSelectedItem + delta;
      if (s > m_nShowItemCount - 1) s = m_nShowItemCount - 1;
      if (s < 0) s = 0;
      m_nShowSelectedItem = s;
      MeasureShowItems(FALSE);
      break;
    }
    default:
      return TRUE;
  }
  return DrawMenuBoxReDraw();
}

BOOL CWsMenuBox::ScrollNotify(WmState*, const WmEvent& event) {
  if (event.notify.hSrcWindow != m_hWinScroll) return FALSE;
  return ProcessScrollEvent(event.notify.nType);
}

BOOL CWsMenuBox::ScrollDraw(WmState* pState, const WmEvent& event) {
  VEZU::CWmWindow* pBar = pWindowManager->GetWindow(m_hWinScroll);
  if (pBar == nullptr) return FALSE;
  (void)pState;
  (void)event;
  if (!HasMainFocus()) {
    const HGC hGC = WmCreateWindowGC(m_hWinScroll);
    if (hGC != -1) {
      WmDrawTransparentFilledRect(hGC, 0x0000, 50, 0, 0, pBar->GetWindowRect().w,
                                  pBar->GetWindowRect().h);
      WmDeleteGC(hGC);
    }
  }
  return TRUE;
}

BOOL CWsMenuBox::ScrollTouchReleased(WmState*, const WmEvent&) {
  if (!HasMainFocus()) return CloseSecondaryMenuBox();
  return FALSE;
}

BOOL CWsScrollEventAdaptor::Draw(WmState* pState, const WmEvent& event) {
  // The bar draws itself first; the box then covers it when it lacks the focus.
  const BOOL ok = CWmWindowEventAdaptor::Draw(pState, event);
  if (event.draw.param1 != 0) m_pMenuBox->ScrollDraw(pState, event);
  return ok;
}

BOOL CWsScrollEventAdaptor::Notify(WmState* pState, const WmEvent& event) {
  if (m_pMenuBox->ScrollNotify(pState, event)) return TRUE;
  return CWmWindowEventAdaptor::Notify(pState, event);
}

BOOL CWsScrollEventAdaptor::TouchReleased(WmState* pState, const WmEvent& event) {
  if (m_pMenuBox->ScrollTouchReleased(pState, event)) return TRUE;
  return CWmTouchEventAdaptor::TouchReleased(pState, event);
}

// ---- Timers
// --------------------------------------------------------------------------------------

void CWsMenuBox::OnTimer(CWsTimerAdaptor* pAdaptor) {
  if (pAdaptor == nullptr || pAdaptor->GetTimerSubscription() != this) {
    SysDebugPrintf(WS_CODE_INFO,
                   "CWsMenuBox::OnTimer:  (pAdaptor subscription) == NULL or Not This Object.\n");
    return;
  }
  const HWIN hSelf = GetHandle();
  if (pAdaptor == m_hLongPressTimerAdaptor) {
    if (!HasMainFocus()) {
      StopTimer(&m_hLongPressTimerAdaptor);
      return;
    }
    WmEvent e;
    std::memset(&e, 0, sizeof e);
    e.key.type = EV_KEY_PRESSED;
    e.key.id = WmGetNextEventID();
    e.key.hDestEventHandler = static_cast<VEZU::CWmWindow*>(this)->GetEventHandler();
    e.key.hDestWindow = hSelf;
    e.key.keyCode = (UINT16)m_nKeyCode;
    WmProcessEvent(&e);
    if (!MenuBoxInputLive(hSelf) || m_hLongPressTimerAdaptor == nullptr) return;
    if (!m_hLongPressTimerAdaptor->StartTimer(MENUBOX_LONGPRESS_MS))
      StopTimer(&m_hLongPressTimerAdaptor);
    return;
  }
  if (pAdaptor == m_hSlideTimerAdaptor) {
    if (!HasMainFocus() || !IsShownItemEnabled(m_nSlideItem) ||
        m_hLongPressTimerAdaptor != nullptr) {
      StopTimer(&m_hSlideTimerAdaptor);
      return;
    }
    if (LcdGetStatus(LCD_MAIN) == 1) DrawSelectItemText(TRUE);
    if (!m_hSlideTimerAdaptor->StartTimer(MENUBOX_SLIDE_NEXT_MS)) StopTimer(&m_hSlideTimerAdaptor);
    return;
  }
  if (pAdaptor == m_hTitleTimerAdaptor) {
    if (!HasMainFocus()) {
      StopTimer(&m_hTitleTimerAdaptor);
      return;
    }
    m_nTitleSlideVector += kMenuBoxTitleStep;
    if (LcdGetStatus(LCD_MAIN) == 1) DrawTitle(TRUE);
    if (m_hTitleTimerAdaptor != nullptr && !m_hTitleTimerAdaptor->StartTimer(MENUBOX_SLIDE_NEXT_MS))
      StopTimer(&m_hTitleTimerAdaptor);
    return;
  }
  if (pAdaptor == m_hAnimationTimerAdaptor) {
    StopTimer(&m_hAnimationTimerAdaptor);
    return;
  }
  SysDebugPrintf(WS_CODE_INFO,
                 "CWsMenuBox::OnTimer:  (pAdaptor subscription) == NULL or Not This Object.\n");
}
