// One-shot alarm and real-time clock side of the time port.
//
// The one-shot alarm lives in software: a handle and a due minute. Its
// expiry is found by a poll (OemTmProcessAlarm) or reported by the clock
// driver's alarm packet, and is raised into the time manager's
// _TmAlarmProcessAlarm. The power-on alarm and the time zone go to the
// board's real-time clock. Relies on the time manager and the host board's
// RTC model (which stands in for the chip kit's clock calls).
#include "OemTimeMgr.h"
#include "board/BoardRtc.h"

HAlarm hOneShotAlarm = -1;
ULONG alarmDueTime;

#define OEM_TM_DEBUG(...) \
  SysDebugPrintf(SYS_DEBUG_CODE(DBG_TIMEMGR_ALARM, MID_TIMEMGR), __VA_ARGS__)

void OemTmSetAlarm(HAlarm hAlarm, ULONG dueMinute) {
  hOneShotAlarm = hAlarm;
  alarmDueTime = dueMinute;
  TmDateTime dt;
  TmSecondsToDateTime(dueMinute * 60, &dt);
  OEM_TM_DEBUG("OemTmSetAlarm: hAlarm %d, dueTime is %d/%d/%d %d:%d:%d\n", hAlarm, dt.year,
               dt.month, dt.day, dt.hour, dt.minute, dt.second);
}

void OemTmClearAlarm(HAlarm hAlarm) {
  if (hAlarm != hOneShotAlarm) return;
  alarmDueTime = 0;
  OEM_TM_DEBUG("OemTmClearAlarm: Alarm %d is cleared\n", hAlarm);
}

void OemTmChangeAlarm(HAlarm hAlarm, HAlarm hNewAlarm) {
  if (hAlarm != hOneShotAlarm) return;
  OEM_TM_DEBUG("OemTmChangeAlarm: Changing alarm handle from %d to %d\n", hAlarm, hNewAlarm);
  hOneShotAlarm = hNewAlarm;
}

void _OemTmOneShotAlarmCallback(HAlarm hAlarm, BOOL bPowerOff, ULONG seconds) {
  _TmAlarmProcessAlarm(hAlarm, bPowerOff, seconds);
  TmDateTime dt;
  TmSecondsToDateTime(seconds, &dt);
  OEM_TM_DEBUG("_OemTmOneShotAlarmCallback: Alarm %d is expired, %02d:%02d:%02d\n", hAlarm, dt.hour,
               dt.minute, dt.second);
}

BOOL OemTmProcessAlarm(ULONG seconds) {
  ULONG currentTime = seconds != 0 ? seconds : TmGetLocalTime();
  TmDateTime dt;
  TmSecondsToDateTime(currentTime, &dt);
  OEM_TM_DEBUG("OemTmProcessAlarm: current time is %d/%d/%d %d:%d:%d\n", dt.year, dt.month, dt.day,
               dt.hour, dt.minute, dt.second);
  OEM_TM_DEBUG("OemTmProcessAlarm: currentTime/(ULONG)60=%u, alarmDueTime=%u, hOneShotAlarm=%d\n",
               (unsigned)(currentTime / 60), (unsigned)alarmDueTime, hOneShotAlarm);
  if (alarmDueTime == 0 || currentTime / 60 < alarmDueTime || hOneShotAlarm == -1) return FALSE;
  OEM_TM_DEBUG("OemTmProcessAlarm: Alarm Expire handle is %d, due time is %d, current tims is %d\n",
               hOneShotAlarm, (int)alarmDueTime, (int)(currentTime / 60));
  alarmDueTime = 0;
  _OemTmOneShotAlarmCallback(hOneShotAlarm, FALSE, currentTime);
  return TRUE;
}

void QlOemOrvelSendAlarmEvt(const clkAlarmPktType* pAlarmPkt) {
  OEM_TM_DEBUG("QlOemOrvelSendAlarmEvt: Entered\n");
  if (hOneShotAlarm == -1) {
    OEM_TM_DEBUG("QlOemOrvelSendAlarmEvt: Invalid handle is ignored\n");
    return;
  }
  BOOL pwrOn = (pAlarmPkt != nullptr && pAlarmPkt->pwrOn) ? TRUE : FALSE;
  _OemTmOneShotAlarmCallback(hOneShotAlarm, pwrOn, TmGetLocalTime());
}

// ---- Real-time clock ----------------------------------------------------------------
void OemTmSetAlarmAutoPower(ULONG seconds) {
  // The clock port's current UTC time plus the lead time.
  BoardRtcTime t;
  BoardRtcSecondsToTime(BoardRtcGetSeconds() + (uint32_t)seconds, &t);
  BoardRtcAlarmDisable();
  BoardRtcAlarmSet(t);
  BoardRtcAlarmEnable();
}

void OemTmClearAlarmAutoPower() { BoardRtcAlarmDisable(); }

BOOL OemTmSetTimeZoneOffset(int offsetMinute) {
  OEM_TM_DEBUG("OemTmSetTimeZoneOffset offsetMinute%d\n", offsetMinute);
  int8_t quarters = (int8_t)(offsetMinute / 15);
  BoardRtcSetTimeZone(quarters);
  OEM_TM_DEBUG("OemTmSetTimeZoneOffset timezone%d\n", (int)quarters);
  return TRUE;
}

// ---- Port table -----------------------------------------------------------------------
static const TmPortOps kOemTmPort = {
    OemTmSetAlarm,     OemTmClearAlarm,        OemTmChangeAlarm,
    OemTmProcessAlarm, OemTmSetAlarmAutoPower, OemTmClearAlarmAutoPower,
};

void OemTmInstallPort() { _TmSetPort(&kOemTmPort); }
