// The indicator's item model (CWsIndicatorManager.h): the 28 items, the
// queue of active movable items and the items' blink, animation and
// battery timers.
//
// Relies on the widget timers, the configuration tables, the main window
// (top-most visible main window of the indicator screen), the indicator
// bar's drawing, the boot manager (power-off) and the LCD status.
#include "CWsIndicatorManager.h"

#include <new>

#include "BootMgr.h"
#include "CWsIndicator.h"
#include "CWsMain.h"
#include "DevLCD.h"

namespace {

// Runs the indicator's 28 items from one shared model: a table finds an item by its type, and a
// queue holds the types of the active movable items, packed from position 0 with -1 as the empty
// mark. An item is normally filled in with SetItemInfo, queued with InsertItem and released with
// DeleteItem, which also ends its timer. Timer ticks enter through the items' OnTimer, look up the
// bar now on top and draw on it, then restart the timer or clean it up. The battery item has its
// own tick, which reads the battery state afresh each time. Every bar sees the same item fields
// and queue order, so a change made for one bar holds for all.
VEZU::CWmWindowManager* const pWindowManager = VEZU::CWmWindowManager::GetInstance();

CWsIndicatorManager* gpIndicatorManager = nullptr;
// Storage of the one model, constructed at the first GetInstance.
alignas(CWsIndicatorManager) unsigned char gIndicatorManagerStore[sizeof(CWsIndicatorManager)];

// Fixed items in the order they are set up, with their phone status and
// the shapes of their x and width.
struct FixedItem {
  WsMainIndiType type;
  PhoneStatusType status;
  INT32 xShape;
  INT32 wShape;
};
// Signal and DVB name the same x and width shapes, so the two share one place on the bar.
// INDI_FIXED_TIME has no row here and keeps the start values of InitIndicatorType, with x -1.
constexpr FixedItem kFixedItems[] = {
    {INDI_FIXED_PS, PS_PSTYPE, MAIN_INDICATOR_PS_POS, MAIN_INDICATOR_PS_WIDTH},
    {INDI_FIXED_RSSI, PS_RSSI, MAIN_INDICATOR_RSSI_POS, MAIN_INDICATOR_RSSI_WIDTH},
    {INDI_FIXED_BATTLEVEL, PS_BATTLEVEL, MAIN_INDICATOR_BATTERY_POS, MAIN_INDICATOR_BATTERY_WIDTH},
    {INDI_FIXED_DVB, PS_DMB, MAIN_INDICATOR_RSSI_POS, MAIN_INDICATOR_RSSI_WIDTH},
    {INDI_FIXED_PROFILE, PS_MODETYPE, MAIN_INDICATOR_PROFILE_POS, MAIN_INDICATOR_PROFILE_WIDTH},
};

// The bar of the top-most visible main window of the indicator screen,
// with its main window; null (logged under `who`) when there is none.
CWsIndicator* TopIndicator(CWsMain** ppMain, const char* who) {
  // *ppMain is written only when a main window is found, so callers start it at null. That lets
  // them tell "no main window" (null) from "main window without a bar" (set, with a null return).
  CWsMain* pTop =
      CWsMain::GetTopmostVisibleMainWindowByZOrder(CWsIndicatorStatus::GetIndiUpdateScreen());
  if (pTop == nullptr) {
    SysDebugPrintf(WS_CODE_ERR, "%s: pWinTopMain == NULL.\n", who);
    return nullptr;
  }
  *ppMain = pTop;
  return pTop->GetIndicatorWindow();
}

bool LcdOnFor(const CWsMain* pMain) {
  return LcdGetStatus(pMain->GetDestinationScreen() == SCREEN_0 ? LCD_MAIN : LCD_COVER) != FALSE;
}

}  // namespace

// ---- Items -------------------------------------------------------------------------------------

CWsIndicatorItemInfo::CWsIndicatorItemInfo() { InitIndicatorType(); }

CWsIndicatorItemInfo::~CWsIndicatorItemInfo() {
  delete m_pTimer;
  m_pTimer = nullptr;
}

void CWsIndicatorItemInfo::InitIndicatorType() {
  m_phoneStatus = PS_MAX;
  m_type = INDI_PRTYPE_INVALID;
  m_displayPriority = INDI_PRIORITY_NONE;
  m_iXPos = -1;
  m_iWidth = 0;
  m_bEnable = TRUE;
  m_moveType = INDI_MOVETYPE_MOVABLE;
  m_displayType = INDI_DISPLAY_FIXED;
  m_iBlinkCount = -1;
  m_iAniCount = 0;
  m_iAniCountMax = -1;
  m_pTimer = nullptr;
  m_hTimerEH = -1;
}

// Both timer handlers call this to finish, so m_pTimer is null after it and the display is fixed
// again.
void CWsIndicatorItemInfo::InitBlinkTimer() {
  m_iBlinkCount = -1;
  m_displayType = INDI_DISPLAY_FIXED;
  m_iAniCountMax = -1;
  m_iAniCount = -1;
  delete m_pTimer;
  m_pTimer = nullptr;
  m_hTimerEH = -1;
}

void CWsIndicatorItemInfo::SetBlinkTimerInfo(WsMainIndiDisplayType displayType, int count) {
  if (displayType == INDI_DISPLAY_ANIMATION) {
    m_displayType = displayType;
    m_iAniCountMax = count;
    m_iAniCount = 0;
    m_iBlinkCount = -1;
  } else if (displayType == INDI_DISPLAY_BLINKING) {
    m_displayType = displayType;
    m_iBlinkCount = count;
    m_iAniCountMax = -1;
  }
}

// A blink count runs down to 0 and its parity picks the phase. With 4 the ticks draw hidden,
// shown, hidden, shown; the tick that finds 1 does the last draw and asks for no restart, so the
// item ends visible.
void CWsIndicatorItemInfo::OnTimer(CWsTimerAdaptor*) {
  CWsMain* pMain = nullptr;
  CWsIndicator* pBar = TopIndicator(&pMain, "CWsIndicatorItemInfo::OnTimer");
  if (pMain == nullptr || _BmIsPowerOffState()) {
    InitBlinkTimer();
    return;
  }
  // The blinks and frames go on while no bar is on top (nothing is drawn
  // then), so that the next bar on top shows the item where it stands.
  const bool bDraw = pBar != nullptr && pWindowManager->IsWindowValid(pBar) && LcdOnFor(pMain);
  bool bRestart = false;
  if (m_displayType == INDI_DISPLAY_BLINKING) {
    if (m_iBlinkCount >= 0) {
      // Set before the last draw, so the item already counts as fixed while DrawItem runs.
      if (m_iBlinkCount == 1) m_displayType = INDI_DISPLAY_FIXED;
      if (bDraw) pBar->DrawItem(m_type, (m_iBlinkCount & 1) != 0, TRUE);
      --m_iBlinkCount;
      bRestart = m_iBlinkCount >= 1;
    }
  } else if (m_displayType == INDI_DISPLAY_ANIMATION) {
    // The wrap comes before the draw: with a maximum of 3 the draws see frames 0, 1, 2, 0. A
    // negative maximum never wraps.
    if (m_iAniCountMax >= 0 && m_iAniCount == m_iAniCountMax) m_iAniCount = 0;
    if (bDraw) pBar->DrawItem(m_type, TRUE, TRUE);
    ++m_iAniCount;
    bRestart = true;
  } else {
    bRestart = true;
  }
  // A finished blink, a missing timer and a failed start all end in the same cleanup, so no item
  // stays in blinking or animation state without a running timer.
  if (bRestart && m_pTimer != nullptr && m_pTimer->StartTimer(INDI_BLINK_PERIOD_MS)) return;
  InitBlinkTimer();
}

// The first frame follows the charging state: BATTERY_CHARGING_ANI_345 lies 3 above
// BATTERY_CHARGING_ANI_012345 and starts at frame 3. The normal states lie below it and give 0.
void CWsIndicatorBatteryItemInfo::InitBlinkTimer() {
  CWsIndicatorItemInfo::InitBlinkTimer();
  m_bDrawBatteryFlag = FALSE;
  const int s = (int)m_batteryStatusM - BATTERY_CHARGING_ANI_012345;
  m_batteryDrawStatusM = (BatteryAniDrawStatus)(s < 0 ? 0 : s);
}

void CWsIndicatorBatteryItemInfo::OnTimer(CWsTimerAdaptor*) {
  CWsMain* pMain = nullptr;
  CWsIndicator* pBar = TopIndicator(&pMain, "CWsIndicatorItemInfo::OnTimer");
  if (pMain == nullptr) {
    InitBlinkTimer();
    return;
  }
  const BatteryStatus s = CWsIndicatorStatus::GetIndiBatteryStatus();
  m_batteryStatusM = s;
  // m_batteryStatusM already holds the new state here, so InitBlinkTimer derives the start frame
  // from it and not from the state of the previous tick.
  auto reindicate = [&]() {
    InitBlinkTimer();
    CWsMain::IndicateMainPhoneStatus(CWsIndicatorStatus::GetIndiUpdateScreen(), PS_BATTLEVEL);
  };
  // These states are steady pictures and need no timer. BATTERY_NORMAL_LOW lies outside the range
  // on purpose of the blink below.
  if ((s >= BATTERY_NORMAL_0 && s <= BATTERY_NORMAL_5) || s == BATTERY_CHARGING_FULL) {
    reindicate();
    return;
  }
  // Without a bar on top the blink or charging animation waits undrawn.
  if (pBar != nullptr && pWindowManager->IsWindowValid(pBar) && LcdOnFor(pMain)) {
    if (s >= BATTERY_CHARGING_ANI_012345 && s <= BATTERY_CHARGING_ANI_45) {
      pBar->DrawItem(INDI_FIXED_BATTLEVEL, TRUE, TRUE);
      // Frames climb to 5 and then return to the first one of the current state:
      // BATTERY_CHARGING_ANI_2345 draws 2, 3, 4, 5, 2. When the state changes midway, the running
      // pass is finished first.
      int f = (int)m_batteryDrawStatusM + 1;
      if (f > BATTERY_CHARGING_ANI_5) f = (int)s - BATTERY_CHARGING_ANI_012345;
      m_batteryDrawStatusM = (BatteryAniDrawStatus)f;
    } else {
      // Toggled before the draw, so from the start value FALSE the first tick shows the picture
      // and the second hides it.
      m_bDrawBatteryFlag = !m_bDrawBatteryFlag;
      pBar->DrawItem(INDI_FIXED_BATTLEVEL, m_bDrawBatteryFlag, TRUE);
    }
  }
  const UINT32 period =
      s >= BATTERY_CHARGING_DISABLED_0 ? INDI_BATTERY_DISABLED_PERIOD_MS : INDI_BLINK_PERIOD_MS;
  if (m_pTimer == nullptr || !m_pTimer->StartTimer(period)) {
    SysDebugPrintf(WS_CODE_ERR, "CWsIndicatorBatteryItemInfo::OnTimer: fail to start timer\n");
    reindicate();
  }
}

// ---- Manager -----------------------------------------------------------------------------------

CWsIndicatorManager* CWsIndicatorManager::GetInstance() {
  // The global placement form is spelled out so that no operator new of the class is considered.
  // Nothing locks this first call.
  if (gpIndicatorManager == nullptr)
    gpIndicatorManager = ::new (static_cast<void*>(gIndicatorManagerStore)) CWsIndicatorManager();
  return gpIndicatorManager;
}

CWsIndicatorManager::CWsIndicatorManager() : m_IndiTbl{}, m_availSpace(0) {
  // Zero would not do as the empty mark, because 0 is INDI_PR1_CALL.
  for (INT32& p : m_positionTbl) p = -1;
  m_batteryItem.m_batteryDrawStatusM = BATTERY_CHARGING_ANI_0;
  m_batteryItem.m_batteryStatusM = BATTERY_NORMAL_LOW;
  m_batteryItem.m_bDrawBatteryFlag = FALSE;
  for (int t = 0; t < INDI_TYPE_MAX; ++t) {
    // The battery slot points to the derived item, so calls through the table reach its own
    // OnTimer and InitBlinkTimer.
    m_IndiTbl[t] = t == INDI_FIXED_BATTLEVEL ? &m_batteryItem : &m_items[t];
    m_IndiTbl[t]->m_type = (WsMainIndiType)t;
  }
  for (const FixedItem& f : kFixedItems) {
    CWsIndicatorItemInfo* p = m_IndiTbl[f.type];
    if (p == nullptr) continue;
    p->m_phoneStatus = f.status;
    p->m_moveType = INDI_MOVETYPE_FIXED;
    p->m_displayType = INDI_DISPLAY_FIXED;
    p->m_displayPriority = INDI_PRIORITY_NONE;
    p->m_bEnable = TRUE;
  }
  LoadFixedItemLayout(-1);
}

CWsIndicatorManager::~CWsIndicatorManager() {}

// A handle without a window falls back to the global shapes. The result goes into the shared
// items, so the latest load counts for every bar.
void CWsIndicatorManager::LoadFixedItemLayout(HWIN hWin) {
  const VEZU::CWmWindow* pWin = hWin >= 0 ? CWmLibGetWindow(hWin) : nullptr;
  for (const FixedItem& f : kFixedItems) {
    CWsIndicatorItemInfo* p = m_IndiTbl[f.type];
    if (p == nullptr) continue;
    p->m_iXPos =
        pWin != nullptr ? WsGetShape(pWin, f.xShape) : CWsShapeConfig::GetGlobalShape(f.xShape);
    p->m_iWidth =
        pWin != nullptr ? WsGetShape(pWin, f.wShape) : CWsShapeConfig::GetGlobalShape(f.wShape);
  }
}

CWsIndicatorItemInfo* CWsIndicatorManager::GetItemInfo(int type) const {
  return IsIndicatorTypeValid(type) ? m_IndiTbl[type] : nullptr;
}

// Restores m_type, which DeleteItem resets to invalid. Call it before InsertItem, since later
// inserts compare the priority stored here.
BOOL CWsIndicatorManager::SetItemInfo(WsMainIndiType type, PhoneStatusType status,
                                      WsMainIndiPriority priority) {
  CWsIndicatorItemInfo* p = GetItemInfo(type);
  if (p == nullptr) return FALSE;
  p->m_type = type;
  p->m_phoneStatus = status;
  p->m_displayPriority = priority;
  return TRUE;
}

int CWsIndicatorManager::GetIndiType(int position) const {
  return position >= 0 && position < INDI_QUEUE_MAX ? m_positionTbl[position] : -1;
}

// Empty places hold -1, so a search for -1 finds the first of them; InsertItem and DeleteItem
// reject that type beforehand.
int CWsIndicatorManager::GetPosition(int type) const {
  for (int i = 0; i < INDI_QUEUE_MAX; ++i)
    if (m_positionTbl[i] == type) return i;
  return -1;
}

// A type already queued keeps its place and gives TRUE; a full queue gives FALSE. With fewer than
// three entries the new one is appended, otherwise it becomes the first waiting one at position 3.
BOOL CWsIndicatorManager::InsertItem(WsMainIndiType t) {
  if (!IsIndicatorTypeValid(t)) return FALSE;
  if (GetPosition(t) >= 0) return TRUE;
  if (m_availSpace >= INDI_QUEUE_MAX) return FALSE;
  // The least important visible item: the larger priority number wins.
  int lowest = m_positionTbl[0];
  for (int i = 1; i < INDI_SHOW_MAX && lowest >= 0 && m_positionTbl[i] >= 0; ++i) {
    const CWsIndicatorItemInfo* a = m_IndiTbl[lowest];
    const CWsIndicatorItemInfo* b = m_IndiTbl[m_positionTbl[i]];
    if (b->m_displayPriority > a->m_displayPriority) lowest = m_positionTbl[i];
  }
  const int n = m_availSpace;
  if (n <= INDI_SHOW_MAX - 1) {
    m_positionTbl[n] = t;
  } else if (n == INDI_SHOW_MAX) {
    m_positionTbl[INDI_SHOW_MAX] = t;
  } else {
    for (int i = n; i > INDI_SHOW_MAX; --i) m_positionTbl[i] = m_positionTbl[i - 1];
    m_positionTbl[INDI_SHOW_MAX] = t;
  }
  ++m_availSpace;
  const int pos = GetPosition(t);
  // The swap is decided by type number, not by priority. With 3, 5, 7 shown and 7 the least
  // important, type 8 waits at position 3; type 2 then enters there, pushes 8 to position 4 and
  // trades places with 7, giving 3, 5, 2, 7, 8.
  if (pos >= INDI_SHOW_MAX && lowest >= 0 && t < lowest) {
    const int lowPos = GetPosition(lowest);
    if (lowPos >= 0 && lowPos < INDI_SHOW_MAX) SwitchPosition(t, (WsMainIndiType)lowest);
  }
  return TRUE;
}

BOOL CWsIndicatorManager::DeleteItem(WsMainIndiType t) {
  if (!IsIndicatorTypeValid(t)) return FALSE;
  const int pos = GetPosition(t);
  CWsIndicatorItemInfo* p = m_IndiTbl[t];
  if (p != nullptr) {
    // Must precede InitIndicatorType, which would drop the pointer and leave the timer undeleted.
    if (p->m_pTimer != nullptr) p->InitBlinkTimer();
    p->InitIndicatorType();
  }
  if (pos < 0) return TRUE;
  m_positionTbl[pos] = -1;
  --m_availSpace;
  // Closes the gap, since the other loops take -1 as the end of the queue. Deleting 3 from 2, 3,
  // 7, 8 leaves 2, 7, 8, and 8 moves into the shown part.
  if (pos + 1 < INDI_QUEUE_MAX && m_positionTbl[pos + 1] >= 0) {
    int i = pos;
    for (; i + 1 < INDI_QUEUE_MAX && m_positionTbl[i + 1] >= 0; ++i)
      m_positionTbl[i] = m_positionTbl[i + 1];
    m_positionTbl[i] = -1;
  }
  return TRUE;
}

BOOL CWsIndicatorManager::InitBlinkTimer(WsMainIndiType type) {
  CWsIndicatorItemInfo* p = GetItemInfo(type);
  if (p == nullptr) return FALSE;
  p->InitBlinkTimer();
  return TRUE;
}

BOOL CWsIndicatorManager::SetBlinkTimerInfo(WsMainIndiType type, WsMainIndiDisplayType displayType,
                                            int count) {
  CWsIndicatorItemInfo* p = GetItemInfo(type);
  if (p == nullptr) return FALSE;
  p->SetBlinkTimerInfo(displayType, count);
  return TRUE;
}

// Moves the entries between the two positions one place towards dest. The entry at dest is
// overwritten and src ends up empty; m_availSpace does not change.
BOOL CWsIndicatorManager::ShiftPositionFromSrcToDest(int src, int dest) {
  if (src == dest || src < 0 || dest < 0 || src >= INDI_QUEUE_MAX || dest >= INDI_QUEUE_MAX)
    return FALSE;
  if (src < dest) {
    for (int i = dest; i > src; --i) m_positionTbl[i] = m_positionTbl[i - 1];
  } else {
    for (int i = dest; i < src; ++i) m_positionTbl[i] = m_positionTbl[i + 1];
  }
  m_positionTbl[src] = -1;
  return TRUE;
}

BOOL CWsIndicatorManager::SwitchPosition(WsMainIndiType a, WsMainIndiType b) {
  const int pa = GetPosition(a);
  const int pb = GetPosition(b);
  if (pa < 0 || pb < 0) return FALSE;
  m_positionTbl[pa] = b;
  m_positionTbl[pb] = a;
  return TRUE;
}

// A plain write: it neither looks for a duplicate nor adjusts m_availSpace, so the caller has to
// keep the queue packed and counted.
BOOL CWsIndicatorManager::SetPositionToDest(WsMainIndiType type, int position) {
  if (position < 0 || position >= INDI_QUEUE_MAX) return FALSE;
  m_positionTbl[position] = type;
  return TRUE;
}
