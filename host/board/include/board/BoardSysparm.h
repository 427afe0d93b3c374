// The chip kit's calibration parameters as the host board keeps them.
//
// The kit holds the dependent calibration record (6216 bytes, calibrated per
// unit at the factory) in RAM and stores it in its own flash area. Here the
// record lives in memory and, with a board directory, in "sysparm_dep.bin",
// read back at the first use after the directory is opened. A board without
// a stored record starts with an all-zero record (never calibrated: its
// checksum word is 0).
//
// Only the fields with a fixed place that the system reads are named; the
// rest of the record is opaque here. The record's checksum is the kit's
// Checksum16 over its first 6214 bytes: the exclusive-or of the 16-bit
// little-endian words (0 for an odd length).
//
// Relies on the board directory only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#pragma pack(push, 1)
struct SysCalDataDep_t {
  uint8_t head[5221];
  char cal_flag[10];  // "calibrated" once the unit has been calibrated
  uint8_t body[979];
  uint16_t batt_ActualLowVoltReading;  // battery ADC readings taken at calibration
  uint16_t batt_Actual4p2VoltReading;
  uint16_t checksum;  // Checksum16 over bytes 0 to 6213
};
#pragma pack(pop)
static_assert(sizeof(SysCalDataDep_t) == 6216, "dependent calibration record size");
static_assert(offsetof(SysCalDataDep_t, cal_flag) == 5221, "cal_flag place");
static_assert(offsetof(SysCalDataDep_t, checksum) == 6214, "checksum place");

// The kit's live dependent record (the RAM copy the kit works with).
SysCalDataDep_t* SYSPARM_GetDepDataPtr();
// Stores the live record in the kit's flash area (the board directory).
// Returns true when stored (always true for a memory-only board).
bool SYSPARM_SaveDepDataToFlash();

// The kit's checksum: exclusive-or of the 16-bit little-endian words of
// `length` bytes; 0 when `length` is odd.
uint16_t Checksum16(const void* data, size_t length);

// The IMEI text of the kit's calibration parameters: 15 digits, written
// with its terminating zero into `szImei` (at least 16 bytes). A board never
// given one answers fifteen zeros, as an uncalibrated unit does.
constexpr size_t SYSPARM_IMEI_LEN = 15;
void SYSPARM_GetImeiStr(char* szImei);
// Sets the board's IMEI (tests, board set-up); NULL or a text that is not
// 15 digits is refused (false).
bool BoardSysparmSetImei(const char* szImei);

// For tests: drops the RAM copy (all zero again); with a board directory
// open, the stored record is read again at the next use.
void BoardSysparmReset();
