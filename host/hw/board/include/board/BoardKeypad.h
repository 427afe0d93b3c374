// The keys of the host board and the chip kit's drivers behind them: the
// keypad matrix with the kit's keypad driver, the headset button with the
// kit's accessory driver, and the keypad backlight of the power-management
// driver.
//
// Keypad driver. The handset registers one callback (KPD_DRV_Register) that
// gets a key position and an action: KEY_ACTION_PRESS when a key goes down,
// KEY_ACTION_LONGPRESS once when it is still down after the driver's
// long-press time (1,000 ms unless a test sets another), KEY_ACTION_RELEASE
// when it comes up. The callback runs on the driver's own task "KPDDRV"
// (kernel priority 30, ahead of the baseband's message tasks and of the
// platform's), in the order the keys moved. Positions are whatever the
// matrix reports: 0 to 46 for the keypad's keys, 81 for the end key; the
// board passes any other number through, as a faulty matrix would.
//
// Accessory driver. HAL_Accessory_RegisterEventCB binds one callback to the
// headset button's press or release; they run on the driver's task
// "ACCDRV" (kernel priority 30).
//
// Both drivers start with their registration; a key moved before that is
// not reported (as on the phone, where the driver is not yet running).
//
// Relies on the host kernel (driver tasks, ticks).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Actions of the keypad driver's callback.
enum KeyAction_t : uint8_t {
  KEY_ACTION_PRESS = 1,
  KEY_ACTION_RELEASE = 2,
  KEY_ACTION_LONGPRESS = 3,
};

typedef void (*KpdDrvCallback_t)(uint8_t position, uint8_t action);
// Registers the callback (NULL: none) and starts the driver; from a task.
void KPD_DRV_Register(KpdDrvCallback_t callback);

enum HAL_Accessory_Event_t : int {
  HAL_Accessory_Button_Press = 0,
  HAL_Accessory_Button_Release = 1,
};
typedef void (*HAL_Accessory_Callback_t)(void);
// Binds `callback` to the event (NULL: none) and starts the driver; from a task.
void HAL_Accessory_RegisterEventCB(HAL_Accessory_Event_t event, HAL_Accessory_Callback_t callback);

// The power-management driver's keypad backlight.
void PMU_DRV_TurnOnKpdBL();
void PMU_DRV_TurnOffKpdBL();

// ---- The board's side (input script, tests) -----------------------------------------------
// A key of the matrix goes down or up; from a task or interrupt context. A
// key already down (or up) does not move again.
void BoardKeyDown(int position);
void BoardKeyUp(int position);
bool BoardKeyIsDown(int position);
// The driver's long-press time in milliseconds.
void BoardKeypadSetLongPressMs(uint32_t ms);
// The headset button.
void BoardHeadsetButton(bool pressed);
// The keypad backlight as the power-management driver left it.
bool BoardKeypadBacklightOn();
// Every driver call and callback, in order: "kpd 10 press", "kpd 10 release",
// "kpd 44 longpress", "acc press", "pmu kpdbl on", "pmu kpdbl off".
std::vector<std::string> BoardKeypadCalls();
// Forgets the keys, the registrations and the call record (tests).
void BoardKeypadReset();
