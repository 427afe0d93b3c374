// The start-up and board-driver calls of the chip kit (BootKit.h): recorded
// calls, the headset driver's callback and plug state, and the LCD, key
// light and watchdog calls over the board's models.
#include "drvkit/BootKit.h"

#include <string>

#include "DrvKitInternal.h"
#include "board/BoardKeypad.h"
#include "board/BoardPower.h"
#include "drvkit/DrvKit.h"
#include "panel/Panel.h"

uint8_t at_sleep = 0;

namespace {

HeadsetCallback_t gHeadsetCallback = nullptr;
bool gHeadsetOn = false;
uint32_t gCallMode = 0;
int gPanelType = 0;

}  // namespace

void BootKitReset() {
  gHeadsetCallback = nullptr;
  gHeadsetOn = false;
  gCallMode = 0;
  gPanelType = 0;
  at_sleep = 0;
}

void DEV_init() { DrvKitRecord("dev-init"); }
void DEV_DRV_Run() { DrvKitRecord("dev-drv-run"); }
void DRV_Vib_Init() { DrvKitRecord("vib-drv-init"); }
void HAL_KPD_Init(void*) { DrvKitRecord("kpd-init"); }
void HAL_KPD_Ctrl(int action, void*, void*) { DrvKitRecord(DrvKitFormat("kpd-ctrl %d", action)); }
void HAL_Accessory_Ctrl(int action, void*, void*) {
  DrvKitRecord(DrvKitFormat("acc-ctrl %d", action));
}
void HAL_Accessory_Init(void*) { DrvKitRecord("acc-init"); }
void BATTMGR_ReadInitialBattValue() { DrvKitRecord("batt-initial-read"); }
void BTC_BluetoothMain() { DrvKitRecord("bt-main"); }
void SYS_ProcessNoRfOnlyChgReq() { DrvKitRecord("no-rf-charge"); }
void SIO_InitPort(int port, int a, int b, int c, int d) {
  DrvKitRecord(DrvKitFormat("sio-init %d %d %d %d %d", port, a, b, c, d));
}
void WDT_UpdateWatchdog() {
  DrvKitRecord("wdt-kick");
  BoardWatchdogKick();
}

void HEADSET_RegisterCB(HeadsetCallback_t callback) {
  gHeadsetCallback = callback;
  DrvKitRecord("headset-cb");
}
void HEADSET_Init() { DrvKitRecord("headset-init"); }
bool IsHeadSetOn() { return gHeadsetOn; }
void HEADSET_SetState(int state) { DrvKitRecord(DrvKitFormat("headset-state %d", state)); }
void Headset_EventControl() { DrvKitRecord("headset-event-control"); }
void DrvKitSetHeadsetOn(bool on) { gHeadsetOn = on; }
void DrvKitHeadsetEvent(uint8_t audioExtDevId) {
  if (gHeadsetCallback != nullptr) gHeadsetCallback(audioExtDevId);
}

void LCD_DRV_Init() {
  DrvKitRecord("lcd-drv-init");
  PanelSetState(PANEL_ON);
}
void LCD_DRV_SetBacklight(int level) {
  DrvKitRecord(DrvKitFormat("lcd-backlight %d", level));
  PanelSetBacklight(level);
}
void LCD_DRV_Sleep() {
  DrvKitRecord("lcd-sleep");
  PanelSetState(PANEL_SLEEP);
}
void DEV_Mainlcd_BacklightOnoff(int on) {
  DrvKitRecord(DrvKitFormat("mainlcd-bl %d", on));
  PanelSetBacklight(on != 0 ? 10 : 0);
}
void DEV_KEYBacklightOnoff(int on) {
  DrvKitRecord(DrvKitFormat("key-bl %d", on));
  if (on != 0)
    PMU_DRV_TurnOnKpdBL();
  else
    PMU_DRV_TurnOffKpdBL();
}
void TSP_SetCalibrationState() { DrvKitRecord("tsp-cal-state"); }
void TSP_Sleep() { DrvKitRecord("tsp-sleep"); }
void BT_SetRegulatorControl(int value) { DrvKitRecord(DrvKitFormat("bt-reg %d", value)); }

void CAL_PortWrite(const char* text) {
  DrvKitRecord(std::string("cal-port ") + (text != nullptr ? text : ""));
}
uint32_t _GetCallMode() { return gCallMode; }
void DrvKitSetCallMode(uint32_t mode) { gCallMode = mode; }

int HAL_LIGHT_Ctrl(int action, void* record, void* /*callback*/) {
  const auto* bl = static_cast<const HAL_LIGHT_BACKLIGHT_T*>(record);
  DrvKitRecord(DrvKitFormat("light %d %u %u", action, bl != nullptr ? bl->mode : 0u,
                            bl != nullptr ? bl->on : 0u));
  switch (action) {
    case LIGHT_ACTION_BACKLIGHT_ON:
    case LIGHT_ACTION_BACKLIGHT_OFF:
      if (bl == nullptr) return -1;
      PanelSetBacklight(action == LIGHT_ACTION_BACKLIGHT_ON ? 10 : 0);
      return 0;
    case LIGHT_ACTION_KEYLED_ON:
      PMU_DRV_TurnOnKpdBL();
      return 0;
    case LIGHT_ACTION_KEYLED_OFF:
      PMU_DRV_TurnOffKpdBL();
      return 0;
    default:
      return -1;
  }
}

int LCD_DRV_GetPanelType() { return gPanelType; }
void DrvKitSetPanelType(int type) { gPanelType = type; }
