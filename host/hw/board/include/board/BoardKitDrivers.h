// Driver calls of the chip kit's board support that the handset's glue
// makes, over the host board's models: the battery manager's percentage,
// the measurement requests of the battery and touch drivers, and the word of
// boot-message flags the board's start-up code leaves for the platform.
//
// Requests that have no model behind them yet (the touch screen's
// electrostatic-discharge check) are recorded, so a test sees that they
// were made; every call lands in one record (BoardKitDriverCalls).
//
// Relies on the board's power model (battery readings).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The battery manager's level in percent, as the board's battery reading
// gives it (barPercent of BoardBatteryInfo), without any clamping.
int BATTMGR_GetBattLevelPercent();
// Requests of the battery driver: measure the battery-type resistor (VF)
// and the battery voltage (ADC) now. Recorded as "batt-vf-measure" and
// "batt-adc-measure".
void Batt_VF_Detect_Measure();
void Batt_Batt_ADC_Measure();
// The touch screen driver's discharge check; recorded as "tsp-esd-check".
void ESD_Check_touch_screen();
// The touch-screen controller's set-up at the end of the start; recorded as
// "tsp-init" (the controller model needs no set-up).
void touch_screen_init();

// Boot-message flags: bit 0 asks for "Booting Completed" on the debug UART
// at the end of the boot. 0 on a fresh board.
uint32_t BoardBootMessageFlags();
void BoardSetBootMessageFlags(uint32_t flags);

std::vector<std::string> BoardKitDriverCalls();
void BoardKitDriverClearCalls();
