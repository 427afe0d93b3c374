// The chip kit's driver calls of the board glue that have no model of their
// own on the host board: where AT commands and traces go, the baseband's
// sleep manager, the power-management unit's cable readings, the debug
// UART's speed, the accessory and start-up calls, and the accelerometer.
//
// Every call is recorded, in order, as one text line in the trace
// DrvKitCalls (shared with UsbKit.h and VibeKit.h), so a test reads the
// sequence of driver calls the system made. Calls never block.
//
// Relies on the host board (charger model) for the cable readings.
#pragma once

#include <cstdint>
#include <source_location>
#include <string>
#include <vector>

// ---- Trace ------------------------------------------------------------------------------
std::vector<std::string> DrvKitCalls();
// The lines of the trace that begin with `prefix`.
std::vector<std::string> DrvKitCallsWith(const std::string& prefix);
void DrvKitClearCalls();
// Records one line (the models of this library use it).
void DrvKitRecord(const std::string& line);
// Forgets every model's state and the trace (tests).
void DrvKitReset();

// ---- AT and log channels ------------------------------------------------------------------
// The serial device AT commands are served on ("atc-dev N"); 0 the UART,
// 4 USB, 6 Bluetooth, 8 the second UART.
void ATC_ConfigSerialDevForATC(uint8_t device);
uint8_t DrvKitAtcDevice();
// The port the kit's logging goes to ("logio N").
void LOGIO_SelectLogIO(uint8_t device);
uint8_t DrvKitLogIoDevice();
// The baseband's default AT device and log port names (e.g. "UART", "USB").
const char* SYSPARM_GetDefaultATDevice();
const char* SYSPARM_GetDefaultLogPort();
void DrvKitSetDefaultPorts(const char* atDevice, const char* logPort);

// ---- Sleep manager ------------------------------------------------------------------------
// Requester ids are 0, 1, ... in allocation order ("sleep-alloc N"); the
// kit records the source file and line of each allocation.
uint8_t SLEEP_AllocId(std::source_location where = std::source_location::current());
void SLEEP_EnableDeepSleep(uint8_t id);   // "sleep-enable N"
void SLEEP_DisableDeepSleep(uint8_t id);  // "sleep-disable N"
// Deep sleep is possible while no requester has it disabled.
bool DrvKitDeepSleepAllowed();
// The deep-sleep veto mask: bit N set while requester N (below 32) has deep
// sleep disabled.
uint32_t SLEEP_GetDeepSleepVetoMask();
// The file name (without its folders) and line recorded for requester
// `id`; false for an id never allocated.
bool SLEEP_GetClientSource(uint8_t id, const char** file, int* line);

// ---- Power-management unit ---------------------------------------------------------------
// Over the board's charger model: a USB cable, a wall charger.
bool PMU_IsUsbPlugIn();
bool PMU_IsWallPlugIn();
bool IsUSBChargerPlugged();
// "pmu-power-down" and the board's power-off.
[[noreturn]] void PMU_ClientPowerDown();

// ---- Debug UART -----------------------------------------------------------------------------
// Sets UART A's baud-rate code ("uart-baud N"); 0 until set.
void UART_SetBaudRate(int port, int code);
int DrvKitUartBaudCode();
// Trace text on the kit's serial port ("serial-trace TEXT").
void SERIAL_Trace(const char* text);

// ---- Accelerometer (SMB380 on the board's I2C bus) -----------------------------------------
void SMB380_Wakeup();  // "accel-wake"
void SMB380_Sleep();   // "accel-sleep"
// Reads the three axes of the current sample (set by tests).
void SMB380_ReadXYZ(int16_t* x, int16_t* y, int16_t* z);
void DrvKitSetAcceleration(int16_t x, int16_t y, int16_t z);
bool DrvKitAccelAwake();

// ---- Energy manager and its calibration flag ---------------------------------------------
// Whether the calibration data enables voltage and frequency scaling for
// the audio decoders (false unless a test sets it).
bool SYSPARM_IsAudioMMDvfsEnabled();
void DrvKitSetAudioMMDvfs(bool enabled);
// The same for the video decoders.
bool SYSPARM_IsVideoDvfsEnabled();
void DrvKitSetVideoDvfs(bool enabled);
// Switches voltage and frequency scaling on (1) or off (0) for the whole
// chip ("dvfs-enable N").
void DEM_EnableDVFS(int enable);
// Energy-manager requests: DEM_REGISTER_CLIENT_ID writes a new client id
// (1, 2, ...) through `data` (uint8_t*, "em-register N");
// DEM_ENABLE_DVFS_FOR_CLIENT takes a three-byte record {state, client id,
// level} ("em-dvfs CLIENT STATE LEVEL"). 0 on success, -1 for another
// request or a null record.
constexpr int DEM_REGISTER_CLIENT_ID = 1;
constexpr int DEM_ENABLE_DVFS_FOR_CLIENT = 2;
int HAL_EM_ENERGYMAN_Ctrl_Local(int request, void* data, void* callback);
