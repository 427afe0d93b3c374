// The chip kit's calibration parameters as the host board keeps them.
//
// The kit holds the dependent calibration record (6216 bytes, calibrated per
// unit at the factory) in RAM and stores it in its own flash area. Here the
// record lives in memory and, with a board directory, in "sysparm_dep.bin",
// read back at the first use after the directory is opened. A board without
// a stored record starts with an all-zero record (never calibrated: its
// checksum word is 0).
//
// The fields the system reads are named; the rest of the record is opaque
// here. The places of cal_flag, the battery readings and the checksum are
// the kit's; the others are this board's layout of the kit's record. The record's checksum is the
// kit's Checksum16 over its first 6214 bytes: the exclusive-or of the 16-bit little-endian words (0
// for an odd length).
//
// Relies on the board directory only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#pragma pack(push, 1)
constexpr int SYSPARM_BANDS = 4;
constexpr int SYSPARM_TXOLC_PER_BAND = 224;  // 2 biases x 7 rows x 16 values
constexpr int SYSPARM_SYSGAIN_COUNT = 64;
struct SysCalDataDep_t {
  uint16_t version;
  int16_t freq_dacmult;
  int16_t freq_dacshift;
  int16_t freq_daclsb;
  int16_t freq_daczero;
  uint16_t sysgain[SYSPARM_SYSGAIN_COUNT];
  uint16_t txolc_convert_8psk[SYSPARM_BANDS * SYSPARM_TXOLC_PER_BAND];
  uint8_t cal_signature[2];
  uint8_t head[3289];
  char cal_flag[10];  // "calibrated" once the unit has been calibrated
  uint8_t bt_device_addr[6];
  uint8_t body[973];
  uint16_t batt_ActualLowVoltReading;  // battery ADC readings taken at calibration
  uint16_t batt_Actual4p2VoltReading;
  uint16_t checksum;  // Checksum16 over bytes 0 to 6213
};
#pragma pack(pop)
static_assert(sizeof(SysCalDataDep_t) == 6216, "dependent calibration record size");
static_assert(offsetof(SysCalDataDep_t, cal_flag) == 5221, "cal_flag place");
static_assert(offsetof(SysCalDataDep_t, batt_ActualLowVoltReading) == 6210, "battery readings");
static_assert(offsetof(SysCalDataDep_t, checksum) == 6214, "checksum place");

// The kit's live dependent record (the RAM copy the kit works with).
SysCalDataDep_t* SYSPARM_GetDepDataPtr();
// Stores the live record in the kit's flash area (the board directory, or
// only the stored copy of a memory-only board). Returns true when stored.
bool SYSPARM_SaveDepDataToFlash();
// Copies the record as last stored (all zero when never stored) into
// `out` (6216 bytes); true when copied.
bool SYSPARM_ReadDepDataFromFlash(void* out);

// The kit's independent calibration record: 78440 bytes, its checksum word
// the last two (Checksum16 over the first 78438). Kept like the dependent
// record ("sysparm_ind.bin").
constexpr size_t SYSPARM_IND_SIZE = 78440;
uint8_t* SYSPARM_GetIndDataPtr();
bool SYSPARM_SaveIndDataToFlash();

// For tests: the next save of either record fails (returns false, stores
// nothing).
void BoardSysparmFailNextSave();

// The kit's image calls on its flash area, by NAND byte address. The block
// of the dependent record (SYSPARM_DEP_BLOCK_ADDR, block 27 of 128 KiB)
// holds its stored copy: a save there of up to 6216 bytes overwrites the
// start of the stored copy (the RAM copy stays), a load reads it back. Any
// other address, or a longer count, is refused (false, nothing done).
constexpr uint32_t SYSPARM_DEP_BLOCK_ADDR = 0x360000;
bool FlashSaveImage(uint32_t address, uint32_t count, const void* data);
bool FlashLoadImage(uint32_t address, uint32_t count, void* out);
// For tests: while set, the dependent record's block is worn out: a save
// there lands with byte 0 inverted.
void BoardSysparmSetBadDepBlock(bool bad);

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

// For tests: drops the RAM copies and the stored copies (all zero again);
// with a board directory open, the stored records are read again at the
// next use.
void BoardSysparmReset();
