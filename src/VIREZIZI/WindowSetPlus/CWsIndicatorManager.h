// The indicator's item model, one for the whole system and shared by every
// indicator bar: 28 items (21 movable event icons in priority order, then
// the fixed slots), the queue of active movable items whose first three
// positions are shown, and for each item its phone status, priority,
// place of the last draw and its blink or animation timer.
//
// CWsIndicatorManager is made on first use, in static storage (no static
// constructor runs), and never destroyed.
// CWsIndicatorItemInfo's timer draws the item on the bar of the top-most
// visible main window of the indicator screen; the battery item runs the
// charging animation and the low-battery blink (CWsIndicatorBatteryItemInfo).
//
// Relies on the widget timers (CWsTimerAdaptor), the configuration tables
// (slot shapes) and, for the timers' drawing, the indicator bar and the
// main window.
#pragma once

#include "CWsTimerAdaptor.h"
#include "WsIndicatorStatus.h"
#include "WsWidget.h"

enum WsMainIndiType : INT8 {
  INDI_PRTYPE_INVALID = -1,
  INDI_PR1_CALL = 0,
  INDI_PR1_SOS = 1,
  INDI_PR1_WIFI = 2,
  INDI_PR1_ROAMING = 3,
  INDI_PR1_HOMEZONE = 4,
  INDI_PR2_SYNC = 5,
  INDI_PR2_CONNECTIVITY = 6,
  INDI_PR3_HEADSET = 7,
  INDI_PR4_IM = 8,
  INDI_PR5_DIVERT = 9,
  INDI_PR6_MSGFULL = 10,
  INDI_PR7_MEMFULL = 11,
  INDI_PR8_VOICE_MSG = 12,
  INDI_PR8_GLOBAL_MSG = 13,
  INDI_PR8_EMAIL_MSG = 14,
  INDI_PR9_BGM = 15,
  INDI_PR9_FMRADIO = 16,
  INDI_PR9_RDJ = 17,
  INDI_PR10_MMC = 18,
  INDI_PR11_ALARM = 19,
  INDI_PR13_ALS = 20,
  INDI_PRTYPE_MAX = 21,
  INDI_FIXED_RSSI = 22,
  INDI_FIXED_DVB = 23,
  INDI_FIXED_BATTLEVEL = 24,
  INDI_FIXED_PS = 25,
  INDI_FIXED_PROFILE = 26,
  INDI_FIXED_TIME = 27,
  INDI_TYPE_MAX = 28,
};

enum WsMainIndiPriority : INT8 {
  INDI_PRIORITY_NONE = -1,
  INDI_PRIORITY_1 = 1,
  INDI_PRIORITY_2 = 2,
  INDI_PRIORITY_3 = 3,
  INDI_PRIORITY_4 = 4,
  INDI_PRIORITY_5 = 5,
  INDI_PRIORITY_6 = 6,
  INDI_PRIORITY_7 = 7,
  INDI_PRIORITY_8 = 8,
  INDI_PRIORITY_9 = 9,
  INDI_PRIORITY_10 = 10,
  INDI_PRIORITY_11 = 11,
  INDI_PRIORITY_12 = 12,
  INDI_PRIORITY_13 = 13,
  INDI_PRIORITY_MAX = 14,
};

enum WsMainIndiDisplayType : UINT8 {
  INDI_DISPLAY_FIXED = 0,
  INDI_DISPLAY_BLINKING = 1,
  INDI_DISPLAY_ANIMATION = 2,
};

enum WsMainIndiMoveType : UINT8 { INDI_MOVETYPE_MOVABLE = 0, INDI_MOVETYPE_FIXED = 1 };

// Positions of the queue of active movable items, and how many are shown.
constexpr int INDI_QUEUE_MAX = 21;
constexpr int INDI_SHOW_MAX = 3;
// Width of one movable icon.
constexpr int INDI_BMP_W = 21;
// Blink and animation period.
constexpr UINT32 INDI_BLINK_PERIOD_MS = 500;
constexpr UINT32 INDI_BATTERY_DISABLED_PERIOD_MS = 1000;

class CWsIndicatorItemInfo : public CWsTimerSubscription {
 public:
  MEM_DECLARE_OPERATORS()
  CWsIndicatorItemInfo();
  ~CWsIndicatorItemInfo() override;
  void OnTimer(CWsTimerAdaptor* pAdaptor) override;
  // Stops and deletes the timer; blink count and frames back to none,
  // display fixed, handler -1.
  virtual void InitBlinkTimer();

  // Every field back to its start value; the timer pointer is dropped
  // without deleting the timer.
  void InitIndicatorType();
  // INDI_DISPLAY_ANIMATION: count frames from frame 0; INDI_DISPLAY_BLINKING:
  // count blink ticks; other values change nothing.
  void SetBlinkTimerInfo(WsMainIndiDisplayType displayType, int count);

  PhoneStatusType m_phoneStatus;  // PS_MAX = none
  WsMainIndiType m_type;
  WsMainIndiPriority m_displayPriority;
  INT32 m_iXPos;
  INT32 m_iWidth;
  BOOL m_bEnable;
  WsMainIndiMoveType m_moveType;
  WsMainIndiDisplayType m_displayType;
  INT32 m_iBlinkCount;
  INT32 m_iAniCount;
  INT32 m_iAniCountMax;
  CWsTimerAdaptor* m_pTimer;
  HEventHandler m_hTimerEH;
};

class CWsIndicatorBatteryItemInfo : public CWsIndicatorItemInfo {
 public:
  void OnTimer(CWsTimerAdaptor* pAdaptor) override;
  void InitBlinkTimer() override;

  BatteryAniDrawStatus m_batteryDrawStatusM;
  BatteryStatus m_batteryStatusM;
  BOOL m_bDrawBatteryFlag;
};

class CWsIndicatorManager {
 public:
  MEM_DECLARE_OPERATORS()
  // The one model, made on first use (null only when memory runs out).
  static CWsIndicatorManager* GetInstance();
  virtual ~CWsIndicatorManager();

  static BOOL IsIndicatorTypeValid(int type) { return type >= 0 && type < INDI_TYPE_MAX; }
  CWsIndicatorItemInfo* GetItemInfo(int type) const;
  BOOL SetItemInfo(WsMainIndiType type, PhoneStatusType status, WsMainIndiPriority priority);
  BOOL InsertItem(WsMainIndiType type);
  BOOL DeleteItem(WsMainIndiType type);
  // The type at a queue position; -1 outside 0..20 or when empty.
  int GetIndiType(int position) const;
  // The queue position of a type; -1 when not queued.
  int GetPosition(int type) const;
  BOOL InitBlinkTimer(WsMainIndiType type);
  BOOL SetBlinkTimerInfo(WsMainIndiType type, WsMainIndiDisplayType displayType, int count);
  BOOL ShiftPositionFromSrcToDest(int src, int dest);
  BOOL SwitchPosition(WsMainIndiType a, WsMainIndiType b);
  BOOL SetPositionToDest(WsMainIndiType type, int position);
  int GetAvailSpace() const { return m_availSpace; }
  // The fixed items' x and width from the shapes of hWin (-1: global ones).
  void LoadFixedItemLayout(HWIN hWin);

 private:
  CWsIndicatorManager();

  CWsIndicatorItemInfo* m_IndiTbl[INDI_TYPE_MAX];
  INT32 m_positionTbl[INDI_QUEUE_MAX];
  INT32 m_availSpace;
  // The items themselves: the model lives as long as the system, so it and
  // its items sit in static storage rather than on the platform heap.
  CWsIndicatorItemInfo m_items[INDI_TYPE_MAX];
  CWsIndicatorBatteryItemInfo m_batteryItem;
};
