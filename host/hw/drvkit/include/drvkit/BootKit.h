// The chip kit's start-up and board-driver calls that the board glue makes
// while it starts the platform and when it puts the board into its
// factory low-power state: device and driver starts, the keypad and
// accessory drivers' set-up, the headset driver with its event callback,
// the Bluetooth stack's start, the charge-only mode, the serial port, the
// hardware watchdog kick, the LCD and touch drivers' power calls, the
// Bluetooth regulator, the RF calibration port and the baseband's in-call
// flag.
//
// Every call is a line of the shared trace (DrvKit.h); the LCD calls also
// drive the board's panel model, the key backlight the board's keypad
// model, and the watchdog kick the board's watchdog. Calls never block.
//
// Relies on DrvKit.h, the host board and the panel.
#pragma once

#include <cstdint>

// ---- Start-up ---------------------------------------------------------------------------
void DEV_init();                                                    // "dev-init"
void DEV_DRV_Run();                                                 // "dev-drv-run"
void DRV_Vib_Init();                                                // "vib-drv-init"
void HAL_KPD_Init(void* callback);                                  // "kpd-init"
void HAL_KPD_Ctrl(int action, void* param, void* callback);         // "kpd-ctrl A"
void HAL_Accessory_Ctrl(int action, void* record, void* callback);  // "acc-ctrl A"
void HAL_Accessory_Init(void* callback);                            // "acc-init"
void BATTMGR_ReadInitialBattValue();                                // "batt-initial-read"
void BTC_BluetoothMain();                                           // "bt-main"
void SYS_ProcessNoRfOnlyChgReq();                                   // "no-rf-charge"
// "sio-init PORT A B C D"
void SIO_InitPort(int port, int a, int b, int c, int d);
// The hardware watchdog's kick ("wdt-kick"; counted by the board).
void WDT_UpdateWatchdog();

// ---- Headset driver ---------------------------------------------------------------------
// The driver calls its callback with the accessory id of every plug event.
typedef void (*HeadsetCallback_t)(uint8_t audioExtDevId);
void HEADSET_RegisterCB(HeadsetCallback_t callback);  // "headset-cb"
void HEADSET_Init();                                  // "headset-init"
bool IsHeadSetOn();
void HEADSET_SetState(int state);  // "headset-state N"
void Headset_EventControl();       // "headset-event-control"
void DrvKitSetHeadsetOn(bool on);
// A plug event of the driver: runs the registered callback (tests).
void DrvKitHeadsetEvent(uint8_t audioExtDevId);

// ---- LCD, key light, touch and Bluetooth power ----------------------------------------------
void LCD_DRV_Init();                      // "lcd-drv-init": panel on
void LCD_DRV_SetBacklight(int level);     // "lcd-backlight N": panel backlight
void LCD_DRV_Sleep();                     // "lcd-sleep": panel asleep
void DEV_Mainlcd_BacklightOnoff(int on);  // "mainlcd-bl N": panel backlight 0 or 10
void DEV_KEYBacklightOnoff(int on);       // "key-bl N": the keypad backlight
void TSP_SetCalibrationState();           // "tsp-cal-state"
void TSP_Sleep();                         // "tsp-sleep"
void BT_SetRegulatorControl(int value);   // "bt-reg N"

// ---- Lighting control and the panel's type ------------------------------------------------
// The kit's lighting control ("light A M O"): action 0 switches the panel
// backlight on at full level, 1 off; 3 switches the keypad backlight on, 4
// off. The record is the backlight record of actions 0 and 1 (mode byte,
// on byte, a reserved word) and may be null for the others. 0 when done,
// -1 for an unknown action or a missing backlight record.
struct HAL_LIGHT_BACKLIGHT_T {
  uint8_t mode;
  uint8_t on;
  uint32_t reserved;
};
constexpr int LIGHT_ACTION_BACKLIGHT_ON = 0;
constexpr int LIGHT_ACTION_BACKLIGHT_OFF = 1;
constexpr int LIGHT_ACTION_KEYLED_ON = 3;
constexpr int LIGHT_ACTION_KEYLED_OFF = 4;
int HAL_LIGHT_Ctrl(int action, void* record, void* callback);
// The LCD driver's panel type (0 until the board sets another).
int LCD_DRV_GetPanelType();
void DrvKitSetPanelType(int type);

// ---- Calibration port and AT state ------------------------------------------------------------
// Text on the RF calibration station's serial port ("cal-port TEXT").
void CAL_PortWrite(const char* text);
// The AT interpreter's sleep flag (1: the interpreter lets the board sleep).
extern uint8_t at_sleep;
// The baseband's in-call flag (non-zero during a call).
uint32_t _GetCallMode();
void DrvKitSetCallMode(uint32_t mode);
