// Auto-power alarms: a small table of alarms that must switch the phone on.
// The earliest due time is programmed into the real-time clock's power-on
// alarm through the port, a few seconds early so that the phone has booted
// when the alarm falls due. Every change is logged to
// "/Debug/autopoweralarm.log" at a debug level above 0. Relies on the alarms
// (create and delete), local time and the port table.
#include <cstdio>
#include <cstring>

#include "TmInternal.h"

static stApaTime gApaTable[AUTO_POWER_ALARM_MAX];
static BOOL gbApaLogStarted;

const stApaTime* _TmGetAutoPowerTable() { return gApaTable; }

static void ApaLog(const char* message) {
  if (_SysGetDebugLevel() <= 0) return;
  if (!gbApaLogStarted) {
    _TmHistory(TM_AUTO_POWER_LOG_FILE, _TM_DEBUG_AUTO_POWER_ALARM_LOG_SIZE_MAX, "%s",
               "\n\n--------------- The start of Auto Power Alarm history after rebooting "
               "----------------");
    gbApaLogStarted = TRUE;
  }
  TmDateTime dt;
  TmSecondsToDateTime(TmGetLocalTime(), &dt);
  _TmHistory(TM_AUTO_POWER_LOG_FILE, _TM_DEBUG_AUTO_POWER_ALARM_LOG_SIZE_MAX,
             "\n[%d.%d.%d - %2d:%2d:%2d]   %s", dt.year, dt.month, dt.day, dt.hour, dt.minute,
             dt.second, message);
}

// "/DD/HH:MM:SS" fields of a local time.
static void Fields(ULONG seconds, TmDateTime* dt) { TmSecondsToDateTime(seconds, dt); }

// Logs the deletion of a table entry (head and tail frame the handle and due
// time) and frees the entry.
static void DropEntry(stApaTime& e, const char* head, const char* tail) {
  char msg[_TM_DEBUG_ALARM_BUF_SIZE];
  TmDateTime d;
  Fields(e.DueTime, &d);
  std::snprintf(msg, sizeof(msg), "%shandle(%d), due_time(/%02d/%02d:%02d:%02d)%s", head, e.hAlarm,
                d.day, d.hour, d.minute, d.second, tail);
  ApaLog(msg);
  e = {-1, 0};
}

void _TmApaClear() {
  for (stApaTime& e : gApaTable) e = {-1, 0};
}

void _TmApaDropAlarm(HAlarm hAlarm) {
  ULONG due = 0;
  for (const stApaTime& e : gApaTable)
    if (e.hAlarm == hAlarm && e.DueTime != 0) due = e.DueTime;
  if (due == 0) return;
  for (stApaTime& e : gApaTable) {
    if (e.DueTime != due) continue;
    DropEntry(e, "[D] Delete Alarm -- ", " by process alarm event...");
  }
}

void _TmApaReconfig() {
  ULONG due = 0;
  for (const stApaTime& e : gApaTable)
    if (e.DueTime != 0 && (due == 0 || e.DueTime < due)) due = e.DueTime;
  ULONG now = TmGetLocalTime();
  char msg[_TM_DEBUG_ALARM_BUF_SIZE];
  if (due == 0) {
    ApaLog("--------   All Clear Auto Power On Rtc Time....   --------");
    if (gpTmPort->clearAlarmAutoPower) gpTmPort->clearAlarmAutoPower();
    return;
  }
  TmDateTime d, n;
  Fields(due, &d);
  Fields(now, &n);
  ULONG lead = 0;
  int type = 0;
  if (now + _TM_BOOTING_DURATION_TIME < due) {
    lead = due - now - _TM_BOOTING_DURATION_TIME;
    type = 1;
  } else if (now < due) {
    lead = due - now;
    type = 2;
  }
  if (type == 0) {
    std::snprintf(msg, sizeof(msg),
                  "*** Set Alarm Failed...-> due_time(/%02d/%02d:%02d:%02d), "
                  "CurrentTime(/%02d/%02d:%02d:%02d)",
                  d.day, d.hour, d.minute, d.second, n.day, n.hour, n.minute, n.second);
    ApaLog(msg);
    return;
  }
  if (gpTmPort->clearAlarmAutoPower) gpTmPort->clearAlarmAutoPower();
  if (gpTmPort->setAlarmAutoPower) gpTmPort->setAlarmAutoPower(lead);
  std::snprintf(msg, sizeof(msg),
                "[S] Set Alarm Type %d -> due_time(/%02d/%02d:%02d:%02d), "
                "CurrentTime(/%02d/%02d:%02d:%02d), RTC_Set_Time(%u)",
                type, d.day, d.hour, d.minute, d.second, n.day, n.hour, n.minute, n.second,
                (unsigned)lead);
  ApaLog(msg);
}

HAlarm TmCreateAlarmExAutoPower(ULONG dueTime, ULONG period, ULONG endTime,
                                WmAlarmCallback callback, ULONG param, BOOL bAuto, const char* file,
                                int line) {
  (void)bAuto;
  HAlarm h = TmCreateAlarmEx(dueTime, period, endTime, callback, param, file, line);
  if (h < 0) return h;
  for (stApaTime& e : gApaTable) {
    if (e.hAlarm != -1) continue;
    e = {h, dueTime};
    char msg[_TM_DEBUG_ALARM_BUF_SIZE];
    TmDateTime d;
    Fields(dueTime, &d);
    std::snprintf(msg, sizeof(msg),
                  "[C] Create Alarm -- handle(%d), due_time(/%02d/%02d:%02d:%02d)", h, d.day,
                  d.hour, d.minute, d.second);
    ApaLog(msg);
    break;
  }
  _TmApaReconfig();
  return h;
}

BOOL TmDeleteAlarmExAutoPower(HAlarm hAlarm, BOOL bMode, const char* file, int line) {
  if (!TmDeleteAlarmEx(hAlarm, bMode, file, line)) return FALSE;
  for (stApaTime& e : gApaTable) {
    if (e.hAlarm != hAlarm) continue;
    DropEntry(e, "[D] Delete Alarm  -- ", "");
  }
  _TmApaReconfig();
  return TRUE;
}

void TmCeateAlarmDirectPowerOn() {
  if (gpTmPort->clearAlarmAutoPower) gpTmPort->clearAlarmAutoPower();
  if (gpTmPort->setAlarmAutoPower) gpTmPort->setAlarmAutoPower(10);
  char msg[_TM_DEBUG_ALARM_BUF_SIZE];
  std::snprintf(msg, sizeof(msg), "Set Direct Auto Power On -- Due Time (second) : %u", 10u);
  ApaLog(msg);
}

void TmClearAlarmAutoPower() {
  if (gpTmPort->clearAlarmAutoPower) gpTmPort->clearAlarmAutoPower();
}
