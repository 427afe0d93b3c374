// Register accessor of the board's NAND controller and system registers.
//
// The low-level driver's own register accesses (the AXI glue that streams
// single sectors, the write-protect register, the system-control bits set at
// NAND start) go through these calls, never through pointers. Every access
// is recorded in one trace, stamped with the kernel tick (0 outside a kernel
// run), that tests query.
//
// The AXI glue decodes commands from the words written into four windows:
//   kNandAxiReadAddr / kNandAxiProgramAddr: two words, (column / 2) | page << 16,
//     then (page >> 16) & 7; the second word starts the page read (the page
//     is loaded into the controller's register) or opens a page program
//     (the program buffer is filled with 0xFF);
//   kNandAxiReadRandom / kNandAxiProgramRandom: column / 2 inside the open page.
// Data moves through the data port with NandMmioStreamIn / NandMmioStreamOut;
// a stream marked last ends the program: the buffer is programmed as one
// partial program, and the status register reports the result.
// Programs are refused (status fail) while bit 31 of kNandWriteProtect is clear.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

constexpr uint32_t kNandAxiReadAddr = 0x02B18000;
constexpr uint32_t kNandAxiProgramAddr = 0x02A08400;
constexpr uint32_t kNandAxiReadRandom = 0x02570028;
constexpr uint32_t kNandAxiProgramRandom = 0x02408428;
constexpr uint32_t kNandAxiStatus = 0x02A08410;     // bit 0 fail, bit 6 ready
constexpr uint32_t kNandWriteProtect = 0x088CE010;  // bit 31 set: programs allowed
constexpr uint32_t kNandStatusFail = 0x01;
constexpr uint32_t kNandStatusReady = 0x40;

enum class NandMmioKind : uint8_t { Write32, Read32, StreamIn, StreamOut, WaitReady, Lock, Unlock };

struct NandMmioAccess {
  uint32_t tick;
  NandMmioKind kind;
  uint32_t addr;    // register address (streams: 0)
  uint32_t value;   // value written or read; streams: 1 when marked last
  uint32_t length;  // streams: bytes moved
};

void NandMmioWrite32(uint32_t addr, uint32_t value);
uint32_t NandMmioRead32(uint32_t addr);
void NandMmioStreamIn(uint8_t* dst, size_t n);
void NandMmioStreamOut(const uint8_t* src, size_t n, bool last);
void NandMmioWaitReady();

const std::vector<NandMmioAccess>& NandMmioTrace();
void NandMmioClearTrace();
void NandMmioSetTracing(bool on);
// Records the controller-lock calls of the kit (NandKit.cpp).
void NandMmioNoteLock(bool locked);
// Forgets every register value and open command (a new board).
void NandMmioReset();
