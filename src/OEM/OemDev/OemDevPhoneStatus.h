// The phone status's board port (OEM/OemDevPhoneStatus): it turns the kit's
// accessory-detection reports (OEM-task message 0xE010) and battery-manager
// reports (0xE020) into the phone-status indications (headset plugs through
// the board sound driver's ear-phone reports), decides at power-on
// whether a charger or USB cable is present (a charge-only boot without
// either powers off), keeps the board's charger, USB and headset flags,
// appends battery reports to "/Debug/Batt.history" when debugging, and
// supplies the battery level and the IMEI. The debug-state, phone-number
// and hands-free entries are stubs on this board, which log
// "STUB code f:%s l:%d" and answer FALSE or 0.
//
// Both report handlers run in the OEM message task "VAZIZEZ"; the message
// belongs to the task, which frees it. _OemPhsInit runs in early start-up.
// The flags are single words written only by these handlers.
//
// Relies on the phone-status device, the board sound driver (headset
// plugs), the USB class-mode selection and board port, the PictBridge
// glue, the boot manager, the file manager, the clock's time text, the
// event manager and the host board.
#pragma once

#include "SysBase.h"
#include "chipkit/KitMsg.h"

// ---- Accessory detection (payload of 0xE010, 4 bytes) --------------------------------------
enum DevID_t : UINT16 {
  DEV_ID_NONE = 0,
  DEV_ID_HEADSET = 1,
  DEV_ID_TA = 2,
  DEV_ID_JIG = 4,
  DEV_ID_USB = 8,
  DEV_ID_DLC = 16,
  DEV_ID_TTY = 32,
  DEV_ID_EXT_MEM = 64,
  DEV_ID_INVALID = 0xFFFF,
};
enum DevAction_t : UINT8 {
  DEV_PLUG_NONE = 0,
  DEV_PLUG_IN = 1,
  DEV_PLUG_OUT = 2,
  DEV_PLUG_3_IN = 3,
  DEV_PLUG_4_IN = 4,
  DEV_PLUG_3_OUT = 5,
  DEV_PLUG_4_OUT = 6,
  DEV_PLUG_INVALID = 7,
};
struct DEV_INFO_t {
  UINT16 DevID;  // DevID_t
  UINT8 action;  // DevAction_t
  UINT8 reserved;
};
static_assert(sizeof(DEV_INFO_t) == 4);

// ---- Battery report (payload of 0xE020, 16 bytes) ---------------------------------------------
enum BattMgrReportINDI_t : UINT8 {
  BM_ChargingDelayed_INDI = 0,
  BM_ChargingStarted_INDI = 1,
  BM_ChargingStoped_INDI = 2,
  BM_BatteryFull_INDI = 3,
  BM_BatteryLow_INDI = 4,
  BM_BatteryEmpty_INDI = 5,
  BM_BatteryLevel_INDI = 6,
  BM_ChargingRestart_INDI = 7,
  BM_Max_INDI = 8,
};
struct BattMgrReport_t {
  UINT8 indi;  // BattMgrReportINDI_t
  UINT8 reserved0[3];
  INT32 BattPercentLev;
  UINT16 adc_level;
  UINT16 BattTemp;
  UINT8 batt_level;
  UINT8 reserved1[3];
};
static_assert(sizeof(BattMgrReport_t) == 16 && offsetof(BattMgrReport_t, adc_level) == 8 &&
              offsetof(BattMgrReport_t, batt_level) == 12);

// ---- Battery history ------------------------------------------------------------------------
constexpr const char* OEM_PHS_BATT_HISTORY_FILE = "/Debug/Batt.history";
constexpr UINT32 OEM_PHS_BATT_HISTORY_MAX = 512000;  // the file grows no further
constexpr int OEM_PHS_BATT_TIME_TEXT_MAX = 50;       // characters of the time text

// ---- Board state ----------------------------------------------------------------------------
extern BOOL bOemPhsChargerInserted;
extern BOOL bOemPhsUSBInserted;
extern BOOL bOemPhsHeadsetInserted;  // never set on this board
// The baseband's power-on mode, kept in a word that survives a reset
// (OEM_PHS_BOOT_MODE_CHARGING marks a charge-only boot).
constexpr int OEM_PHS_RETAINED_BOOT_MODE = 12;
constexpr UINT32 OEM_PHS_BOOT_MODE_CHARGING = 2;
UINT32 _OemPhsBoottingMode();

// Power-on detection: cable or charger, a charge-only boot without either
// powers off, the first battery level.
void _OemPhsInit();
BOOL OemDevDetectInd(InterTaskMsg_t* inMsg);  // TRUE
BOOL OemDevBattInd(InterTaskMsg_t* inMsg);    // TRUE
// PS_DEV_TA the charger flag, PS_DEV_EARMIC and PS_DEV_HEADSET the
// headset flag, PS_DEV_USB the USB flag, others FALSE.
BOOL OemPhsIsDevInserted(int devType);
BOOL OemIsUSBInserted();
// The data-synchronisation engine's callback: EV_NOTIFY with nType 1792 to
// "WsSyncml".
constexpr UINT16 OEM_PHS_WSSYNCML_NOTIFY = 1792;
void WssyncmlCallback(int event, ...);

// The kit's battery percentage clamped to 0..85 (85 or more gives 85).
int OemPhsGetBattLevel();
BOOL OemPhsGetIMEI(char* szIMEI);    // copies the IMEI; TRUE
BOOL OemPhsGetIMEIEx(char* szIMEI);  // copies the IMEI; FALSE
BOOL OemPhsGetDebugState();          // stub: FALSE
void OemPhsSetDebugState(BOOL bState);
void OemPhsGetPhoneNumber(char* szNumber);
void OemPhsSetPhoneNumber(const char* szNumber);
BOOL OemPhsGetHfkEarPhoneConnStatus();  // stub: 0
BOOL OemPhsGetHfkOnStatus();            // stub: 0
BOOL OemPhsGetHfkHookStatus();          // stub: 0
int OemPhsGetLCDType();                 // PhsGetStatus(PS_LCDTYPE)
