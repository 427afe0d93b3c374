// Porting layer of the time manager: the one-shot alarm that holds the
// earliest alarm, its expiry by polling or by the clock driver's alarm
// packet, the real-time clock's power-on alarm and time zone, and the single
// high-resolution timer of the Java environment served by the task
// "JavaTimer".
//
// OemTmInstallPort() hands the time manager the port's operations (its
// TmPortOps table); the start-up calls it once the time manager exists.
// Relies on the time manager, the OS layer (task creation), the host
// kernel's timers and event groups, and the board's real-time clock.
#pragma once

#include "TimeMgr.h"

// ---- One-shot alarm ------------------------------------------------------------
extern HAlarm hOneShotAlarm;  // -1 none
extern ULONG alarmDueTime;    // due minute from 1900 local time, 0 none

void OemTmSetAlarm(HAlarm hAlarm, ULONG dueMinute);
void OemTmClearAlarm(HAlarm hAlarm);
void OemTmChangeAlarm(HAlarm hAlarm, HAlarm hNewAlarm);
BOOL OemTmProcessAlarm(ULONG seconds);
void _OemTmOneShotAlarmCallback(HAlarm hAlarm, BOOL bPowerOff, ULONG seconds);

// The clock driver's alarm packet.
struct clkAlarmPktType {
  BYTE alarmType;
  BYTE alarmData[3];
  UCHAR pwrOn;  // the alarm switched the phone on
  int len;
};
void QlOemOrvelSendAlarmEvt(const clkAlarmPktType* pAlarmPkt);

// Request and response packets of the alarm channel.
enum TmAlarmPacketApi : int {
  TM_PACKET_SET_ALARM = 0,
  TM_PACKET_CLEAR_ALARM = 1,
  TM_PACKET_CHANGE_ALARM = 2,
};
struct TmAlarmPkt {
  int apiID;
  HAlarm hAlarm;
  ULONG param;
};
struct TmAlarmResPkt {
  HAlarm hAlarm;  // first field: what _TmAlarmPacketReceiveCallback reads
  BOOL bPowerOffAlarm;
};

// ---- Real-time clock -----------------------------------------------------------------
void OemTmSetAlarmAutoPower(ULONG seconds);
void OemTmClearAlarmAutoPower();
BOOL OemTmSetTimeZoneOffset(int offsetMinute);

// ---- Java timer ------------------------------------------------------------------------
typedef void (*OsJavaTimerCallback)(ULONG param);
constexpr int JAVA_TIMER_TASK_PRIORITY = 10066;  // as the PointUI task
constexpr ULONG JAVA_TIMER_STACK_SIZE = 4096;
constexpr UINT32 JAVA_TIMER_EXPIRED = 0x1;  // event bit of "JTimerEv"

int OemTmJavaCreateTimer(const char* name);
BOOL OemTmJavaStartTimer(const char* name, ULONG timeout, OsJavaTimerCallback callback,
                         ULONG param);
BOOL OemTmJavaCancelTimer();
BOOL OemTmJavaDeleteTimer();
BOOL OemTmJavaPauseTimer();
BOOL OemTmJavaResumeTimer();
ULONG OemTmRemainTime();
BOOL OemTmJavaIsTimerActive();
void OemTmJavaTimerCallback(unsigned long id);

// Installs the port's operations into the time manager.
void OemTmInstallPort();
