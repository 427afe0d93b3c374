// The handset maker's rows of the kit's calibration console: factory
// identity and calibration records in the NV backup block and the kit's
// calibration records, the clock, one-shot network settings and the factory
// test records, with the acknowledge mode (is_CorvaneAck) that makes
// several rows answer with a "CAL ACK" line the station waits for.
//
// Every handler receives the parsed arguments as signed 32-bit numbers and
// returns a console code (CAL_CMD_DONE, or CAL_CMD_PARAMETER when a record
// cannot be read or written; the console then prints its own message).
// Heap buffers are released on every path.
//
// Also here: the calibration checks other parts of the system call, and
// the labelled text of the NAND header information shared with the AT
// command that shows it.
//
// Relies on the kit's console and calibration records (calkit, board),
// the NV backup block, the factory test records, the NAND header
// information, the board's clock and the memory manager.
#pragma once

#include <string>

#include "NandFlash.h"
#include "SysTypes.h"
#include "calkit/CalKit.h"

extern UINT8 is_CorvaneAck;

// The maker's rows, and the console table of the image: the maker's rows
// alone (the kit's own RF rows belong to the baseband kit, which the host
// stands in for only as far as the console engine).
extern const CalCmd_t main_process[];
int RfcalFactoryRows();
// Registers main_process with the console (the console task's start).
void RfcalFactoryInit();

// Band request codes of item 10.
constexpr UINT8 BAND_REQ_GSM850 = 9, BAND_REQ_EGSM = 10, BAND_REQ_DCS1800 = 11,
                BAND_REQ_PCS1900 = 12, BAND_REQ_AUTO = 4, BAND_REQ_GSM900_1800 = 6,
                BAND_REQ_GSM850_1900 = 7;

// ---- Calibration checks ------------------------------------------------------------------
// Item 14 into *pChecksum: 1, or 0xFFFF when unreadable.
UINT32 Get_GSMChecksumNVbackup(UINT16* pChecksum);
// 1 when the live record's and item 14's checksums can be read and are
// equal, else 255.
UINT8 IsCalibrated();
// The averaged temperature reading in whole degrees (signed 8 bits).
INT8 RFCAL_GetCurrentTemperature();

// ---- NAND header information as text ------------------------------------------------------
// Each field: `before`, its label, its bytes ("%02X" for HeaderCode, the
// characters of the others with zero bytes left out), `after`. The first
// field gets no `before`.
std::string HeaderInfoLabelledText(const HeaderInformation& info, const char* before,
                                   const char* after);
// The 250 bytes as "%02x" each.
std::string HeaderInfoHexText(const HeaderInformation& info);
