// Public interface of the time manager: the platform's calendar (UTC and
// local time in seconds from 1900-01-01 00:00:00, time zone and daylight
// saving, text forms; the date conversions themselves are the system
// base's, see SysCalendar.h), the alarms of minute resolution
// with their event broker and the auto-power alarms, the C-library time
// functions of the standard-library layer, and the component object
// (TTimeMgr / ETimeMgr).
//
// The clock never reports beyond MAX_SECONDS (2031-01-01 00:00:00); a later
// local (or millisecond) time is held at the range's last second,
// 2030-12-31 23:59:59, and the clock is left as it is: time stops at the
// end of the range rather than going back a day and repeating it. The time
// manager reaches its porting layer (the one-shot alarm and the real-time
// clock's power-on alarm) through the TmPortOps table, which the port
// installs. While it exists, TmGetTime is the system base's clock (the
// clock seam of SysSeams.h), which components below it read. Relies on the
// system base, the OS layer (critical section, caller-module stack), the
// event manager (alarm events and the broker) and the NV item manager
// (time-zone items).
#pragma once

#include <ctime>

#include "EventMgr.h"
#include "SysBase.h"
#include "SysCalendar.h"

// ---- Records (TmDate, TmTime and TmDateTime: SysCalendar.h) ----------------------
struct TmMilliSec {
  UINT32 second;
  UINT32 millisecond;
};

constexpr int TM_TZ_NAME_LEN = 16;
struct TmTimeZone {
  char szName[TM_TZ_NAME_LEN];
  int offsetMinute;  // minutes east of UTC
  BOOL bDaylightSavings;
  char szDsName[TM_TZ_NAME_LEN];
  // Daylight-saving rule of the zone: month 1-12, week 1-4 (5: last),
  // day of week 0 (Sunday)-6, hour of standard local time.
  int dsStartMonth, dsStartWeek, dsStartDayOfWeek, dsStartHour;
  int dsEndMonth, dsEndWeek, dsEndDayOfWeek, dsEndHour;
  int dsOffsetMinute;
};

// ---- Range (MAX_SECONDS and the year bounds: SysCalendar.h) ----------------------
// UTC of the default-time flag: 2004-03-01 01:00:00.
constexpr ULONG TM_DEFAULT_TIME_SECONDS = 3287091600ul;

// ---- Formats -----------------------------------------------------------------------
enum TmDateFormat : UINT8 {
  DfDMYWithSlashes = 8,
  DfMDYWithSlashes = 16,
  DfYDMWithSlashes = 32,
  DfYMDWithSlashes = 64,
};
enum TmTimeFormat : UINT32 {
  TfColon = 0x80000,
  TfColonAMPM = 0x100000,
  TfColon24h = 0x200000,
};

// ---- Alarms ---------------------------------------------------------------------------
typedef HTimer HAlarm;
constexpr int TM_ALARM_CNT_MAX = 190;
constexpr int TM_DEBUG_SOURCE_FILE_LEN_MAX = 50;
constexpr int AUTO_POWER_ALARM_MAX = 11;
constexpr ULONG _TM_BOOTING_DURATION_TIME = 6;  // seconds the phone needs to start
constexpr UINT32 _TM_DEBUG_ALARM_LOG_SIZE_MAX = 102400;
constexpr UINT32 _TM_DEBUG_AUTO_POWER_ALARM_LOG_SIZE_MAX = 204800;
constexpr int _TM_DEBUG_ALARM_BUF_SIZE = 300;
constexpr const char* TM_ALARM_HISTORY_FILE = "/Debug/alarm.history";
constexpr const char* TM_AUTO_POWER_LOG_FILE = "/Debug/autopoweralarm.log";

struct TmAlarmObj {
  BOOL bUsed;
  HEventHandler hOwnerEventHandler;
  WmAlarmCallback tmAlarmCallback;
  ULONG param;
  DID did;
  BOOL bExpired;
  ULONG dueTime;  // minutes from 1900, local time
  ULONG period;   // minutes; 0 one-shot
  ULONG endTime;  // last allowed due minute
  char szCreateFile[TM_DEBUG_SOURCE_FILE_LEN_MAX];
  ULONG nCreateLine;
  ULONG uCreateTime;  // minutes
};

struct stApaTime {
  HAlarm hAlarm;  // -1 free
  ULONG DueTime;  // local seconds, 0 free
};

// Debug cases of module MID_TIMEMGR.
constexpr UINT32 DBG_TIMEMGR_CLOCK = 0x0001;
constexpr UINT32 DBG_TIMEMGR_ALARM = 0x0002;

// ---- Porting layer --------------------------------------------------------------------
// The operations the time manager asks of its porting layer. The port fills
// the table and installs it with _TmSetPort; without one, the alarms are kept
// but nothing is programmed. Slots are called from any task, never from
// interrupt context.
struct TmPortOps {
  void (*setAlarm)(HAlarm hAlarm, ULONG dueMinute);      // one-shot alarm
  void (*clearAlarm)(HAlarm hAlarm);                     // only if it is the one-shot alarm
  void (*changeAlarm)(HAlarm hAlarm, HAlarm hNewAlarm);  // hand the one-shot alarm over
  BOOL (*processAlarm)(ULONG seconds);                   // poll the one-shot alarm
  void (*setAlarmAutoPower)(ULONG secondsFromNow);       // real-time clock power-on alarm
  void (*clearAlarmAutoPower)();
};
void _TmSetPort(const TmPortOps* pPort);

// ---- Clock ---------------------------------------------------------------------------------
void TmResetElapsedTime();
ULONG TmGetElapsedTime();
void TmSetTime(ULONG seconds);
ULONG TmGetTime();
BOOL TmGetMilliSeconds(TmMilliSec* pMilliSec);
BOOL TmGetUptime(TmMilliSec* pMilliSec);
ULONG TmGetSecureTime();
void TmSetSecureTime(ULONG seconds, int timezoneOffset);
ULONG TmGetSecureLocalTime();
ULONG TmGetSecureLocalTimeWithOffset();
BOOL _TmSetDefaultTime(BOOL bOn);

// ---- Time zone and local time -----------------------------------------------------------
int TmGetTimeZoneOffset();
BOOL TmSetTimeZoneOffset(int offsetMinute);
int TmGetDayLightSavingOffset();
BOOL TmSetDayLightSavingOffset(int offsetMinute);
BOOL TmGetTimeZoneInfo(TmTimeZone* pTZ);
BOOL TmSetTimeZoneInfo(const TmTimeZone* pTZ);
ULONG TmConvertUTC2Local(ULONG seconds, int timezoneOffset, int daylightSavingOffset);
ULONG TmConvertLocal2UTC(ULONG seconds, int timezoneOffset, int daylightSavingOffset);
ULONG TmGetLocalTime();
BOOL TmSetLocalTime(const TmDateTime* pDateTime);
BOOL _TmCheckDaylightSavingPeriod(ULONG seconds, int timezoneOffset, int daylightSavingOffset);
// A time past 2030-12-31 23:59:59 held at that second; earlier times as they are.
ULONG _TmHoldAtRangeEnd(ULONG seconds);

// ---- Calendar: the conversions of SysCalendar.h, TmSecondsToDateTime and the rest -

// ---- Text -----------------------------------------------------------------------------------
void TmTimeToString(const TmTime* pTime, UINT32 format, char* pszString);
void TmDateToString(const TmDate* pDate, UINT32 format, char* pszString);
void TmDateTimeToString(const TmDateTime* pDateTime, UINT32 dateFormat, UINT32 timeFormat,
                        char* pszString);
void TmDateTimeToStringDT(const TmDateTime* pDateTime, UINT32 dateFormat, UINT32 timeFormat,
                          char* pszStringD, char* pszStringT);

// ---- C-library time functions ------------------------------------------------------------
ULONG AcTime(ULONG* pTime);
ULONG AcClock();
struct tm* AcGmtime(const ULONG* pTime);
BOOL AcGetGmtTime(const ULONG* pTime, struct tm* pTm);

// ---- Alarms ----------------------------------------------------------------------------------
HAlarm TmCreateAlarmEx(ULONG dueTime, ULONG period, ULONG endTime, WmAlarmCallback callback,
                       ULONG param, const char* file, int line);
BOOL TmDeleteAlarmEx(HAlarm hAlarm, BOOL bMode, const char* file, int line);
ULONG TmGetAlarmDueTime(HAlarm hAlarm);
HAlarm TmCreateAlarmExAutoPower(ULONG dueTime, ULONG period, ULONG endTime,
                                WmAlarmCallback callback, ULONG param, BOOL bAuto, const char* file,
                                int line);
BOOL TmDeleteAlarmExAutoPower(HAlarm hAlarm, BOOL bMode, const char* file, int line);
void TmCeateAlarmDirectPowerOn();
void TmClearAlarmAutoPower();
BOOL TmProcessAlarm(ULONG seconds);
void TmProcessPowerOffAlarm();
void _TmAlarmProcessAlarm(HAlarm hAlarm, BOOL bPowerOff, ULONG currentTime);
void _TmAlarmPacketReceiveCallback(const void* pPacket);
BOOL _TmProcessAlarmEvent(WmEvent* pEvent, BOOL* pbFiltered, BOOL* pbResult);
void _TmPrintAllAlarmInfo(UINT32 code);
BOOL __TmVerifyAlarm(HAlarm hAlarm);

#define TmCreateAlarm(due, period, end, callback, param) \
  TmCreateAlarmEx((due), (period), (end), (callback), (param), __FILE__, __LINE__)
#define TmDeleteAlarm(hAlarm, bMode) TmDeleteAlarmEx((hAlarm), (bMode), __FILE__, __LINE__)
#define TmCreateAlarmAutoPower(due, period, end, callback, param, bAuto) \
  TmCreateAlarmExAutoPower((due), (period), (end), (callback), (param), (bAuto), __FILE__, __LINE__)
#define TmDeleteAlarmAutoPower(hAlarm, bMode) \
  TmDeleteAlarmExAutoPower((hAlarm), (bMode), __FILE__, __LINE__)

// Read-only views for diagnostics and tests.
const TmAlarmObj* _TmGetAlarmSlot(HAlarm hAlarm);
ULONG _TmGetExpireTime();
const stApaTime* _TmGetAutoPowerTable();

// Debug history files ("/Debug/alarm.history", "/Debug/autopoweralarm.log")
// are written only at a debug level above 0, through this writer: it
// appends `text` to `path`, starting the file over when it is larger than
// `limit` bytes. The writer in place writes the files through the file
// manager once it is initialised; installing another (tests collect the
// lines) replaces it, and NULL puts the file writer back.
typedef void (*TmHistoryWriter)(const char* path, UINT32 limit, const char* text);
void _TmSetHistoryWriter(TmHistoryWriter writer);

// ---- Component --------------------------------------------------------------------------------
struct ETimeMgr;
struct TTimeMgr {
  const ETimeMgr* pVtblETimeMgr;
  ULONG sb;
  UINT32 refCount;
  TmTimeZone tz;
  TmAlarmObj tmAlarmTable[TM_ALARM_CNT_MAX];
  ULONG expireTime;  // due minute programmed in the port, 0 none
};

struct ETimeMgr {
  SysAddRefFn AddRef;
  SysReleaseFn Release;
  SysDispatchFn Dispatch;
  void (*ResetElapsedTime)();
  ULONG (*GetElapsedTime)();
  void (*SetTime)(ULONG);  // left empty: TmSetTime is called directly
  ULONG (*GetTime)();
  ULONG (*GetSecureTime)();
  ULONG (*GetSecureLocalTime)();
  BOOL (*GetUptime)(TmMilliSec*);
  BOOL (*GetMilliSeconds)(TmMilliSec*);
  BOOL (*GetTimeZoneInfo)(TmTimeZone*);
  BOOL (*SetTimeZoneInfo)(const TmTimeZone*);
  int (*GetTimeZoneOffset)();
  BOOL (*SetTimeZoneOffset)(int);
  int (*GetDayLightSavingOffset)();
  BOOL (*SetDayLightSavingOffset)(int);
  ULONG (*GetLocalTime)();
  BOOL (*SetLocalTime)(const TmDateTime*);
  ULONG (*ConvertUTC2Local)(ULONG, int, int);
  ULONG (*ConvertLocal2UTC)(ULONG, int, int);
  BOOL (*SecondsToDateTime)(ULONG, TmDateTime*);
  ULONG (*DateTimeToSeconds)(const TmDateTime*);
  LONG (*DateToDays)(const TmDate*);
  void (*DaysToDate)(ULONG, TmDate*);
  int (*GetDayOfWeek)(const TmDate*);
  void (*AdjustDate)(TmDate*, LONG);
  void (*AdjustTime)(TmDateTime*, LONG);
  HAlarm (*CreateAlarmEx)(ULONG, ULONG, ULONG, WmAlarmCallback, ULONG, const char*, int);
  BOOL (*DeleteAlarmEx)(HAlarm, BOOL, const char*, int);
  ULONG (*GetAlarmDueTime)(HAlarm);
};
static_assert(sizeof(ETimeMgr) == 31 * sizeof(void*), "ETimeMgr has 31 slots");

BOOL TmDispatch(UINT32 action, ULONG param1, ULONG param2, void* pParam3);
UINT32 __TmAddRef();
UINT32 __TmRelease();
TTimeMgr* _TmGetComponent();
