// The time manager as a component: its static object TTimeMgr (time zone,
// alarm table, programmed due minute), the function table ETimeMgr in the
// fixed slot order, and the dispatch entry. DLL_CREATE loads the offsets
// from NV, installs the alarm broker at EBP_TM_ALARM, clears the auto-power
// table, installs TmGetTime as the system base's clock and registers the
// class; DLL_DELETE undoes the clock and the registration. Relies on the
// system base (registry, clock seam), the event manager (broker chain) and
// the NV item manager.
#include <cstring>

#include "NvMgr.h"
#include "TmInternal.h"

TTimeMgr timeMgr;

UINT32 __TmAddRef() { return ++timeMgr.refCount; }
UINT32 __TmRelease() { return --timeMgr.refCount; }
TTimeMgr* _TmGetComponent() { return &timeMgr; }

// Components below the time manager read the clock through the system base.
static const SysClockSeam kTmClockSeam = {TmGetTime};

static const ETimeMgr kTmVtbl = {
    __TmAddRef,
    __TmRelease,
    TmDispatch,
    TmResetElapsedTime,
    TmGetElapsedTime,
    nullptr,  // SetTime: TmSetTime is called directly
    TmGetTime,
    TmGetSecureTime,
    TmGetSecureLocalTime,
    TmGetUptime,
    TmGetMilliSeconds,
    TmGetTimeZoneInfo,
    TmSetTimeZoneInfo,
    TmGetTimeZoneOffset,
    TmSetTimeZoneOffset,
    TmGetDayLightSavingOffset,
    TmSetDayLightSavingOffset,
    TmGetLocalTime,
    TmSetLocalTime,
    TmConvertUTC2Local,
    TmConvertLocal2UTC,
    TmSecondsToDateTime,
    TmDateTimeToSeconds,
    TmDateToDays,
    TmDaysToDate,
    TmGetDayOfWeek,
    TmAdjustDate,
    TmAdjustTime,
    TmCreateAlarmEx,
    TmDeleteAlarmEx,
    TmGetAlarmDueTime,
};

BOOL TmDispatch(UINT32 action, ULONG param1, ULONG param2, void* pParam3) {
  (void)param1, (void)param2, (void)pParam3;
  switch (action) {
    case DLL_CREATE:
      timeMgr.tz.offsetMinute = NvGetInt(NV_SI_DT_TIMEZONE);
      timeMgr.tz.dsOffsetMinute = NvGetInt(NV_SI_DT_DAYLIGHTSAVING);
      timeMgr.expireTime = 0;
      WmSetEventBroker(EBP_TM_ALARM, _TmProcessAlarmEvent);
      _TmApaClear();
      timeMgr.pVtblETimeMgr = &kTmVtbl;
      _SysSetClockSeam(&kTmClockSeam);
      return SysRegisterClass(nullptr, CID_TIMEMGR, &timeMgr);
    case DLL_DELETE:
      if (_SysGetClockSeam() == &kTmClockSeam) _SysSetClockSeam(nullptr);
      return SysUnregisterClass(nullptr, CID_TIMEMGR);
    default:
      NEVER_GET_HERE();
      return FALSE;
  }
}
