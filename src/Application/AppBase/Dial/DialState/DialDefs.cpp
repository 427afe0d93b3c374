// The dialler's shared helpers (DialDefs.h): orientation, SIM presence,
// notification sub-types and widget fonts.
//
// Relies on the phone status and the graphics core's fonts.
#include "DialDefs.h"

#include "DevPhoneStatus.h"

BOOL DialIsLandscape() { return PhsGetStatus(PS_LCDTYPE) == 1; }

BOOL DialIsNoSim() { return PhsGetStatus(PS_SIMMODE) == PSV_SIM_MODE_NOSIM; }

UINT16 DialNotifySubType(const WmNotifyEvent& notify) {
  return notify.nSubType != 0 ? notify.nSubType : (UINT16)notify.param1;
}

HFNT DialFontOfSize(int size) { return WmCreateFont(size, WM_FONT_REGULAR); }
