// Register model of the NAND controller's AXI glue and the system registers
// the NAND start touches, with the tick-stamped access trace.
//
// Relies on the chip model bound with NandSetBoardChip; a command against
// no chip or a chip that is off reports the fail status.
#include "nand/NandMmio.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "nand/NandChip.h"

#ifdef HOST_NAND_HAS_KERNEL
#include "kernel/Kernel.h"
#endif

namespace {

using hostnand::NandBoardChip;

struct Controller {
  std::map<uint32_t, uint32_t> regs;
  std::vector<NandMmioAccess> trace;
  bool tracing = true;
  // Two-word address commands: first word seen, waiting for the second.
  bool haveFirst = false;
  uint32_t firstAddr = 0, firstWord = 0;
  // Open read: the page row loaded into the register.
  std::vector<uint8_t> readReg;
  bool readOpen = false;
  uint32_t column = 0;
  // Open program.
  std::vector<uint8_t> progBuf;
  bool progOpen = false;
  uint32_t progPage = 0, progLo = 0, progHi = 0;
  uint32_t status = kNandStatusReady;
};

Controller& C() {
  static Controller c;
  return c;
}

uint32_t Tick() {
#ifdef HOST_NAND_HAS_KERNEL
  if (KnCurrentTask() != nullptr || KnInInterrupt()) return KnGetTicks();
#endif
  return 0;
}

void Note(NandMmioKind k, uint32_t addr, uint32_t value, uint32_t len) {
  if (C().tracing) C().trace.push_back({Tick(), k, addr, value, len});
}

uint32_t RowBytes() {
  auto* chip = NandBoardChip();
  return chip ? chip->Geometry().PageBytes() : 2112;
}

void StartCommand(uint32_t window, uint32_t w0, uint32_t w1) {
  Controller& c = C();
  uint32_t page = (w0 >> 16) | ((w1 & 7) << 16);
  uint32_t col = (w0 & 0xFFFF) * 2;
  auto* chip = NandBoardChip();
  c.column = col;
  if (window == kNandAxiReadAddr) {
    // The chip's read fills the whole row; with no read open the stream
    // gives 0xFF without looking at the register.
    c.readReg.resize(RowBytes());
    c.readOpen = chip && chip->Read(page, 0, c.readReg.data(), uint32_t(c.readReg.size()));
    c.status = kNandStatusReady | (c.readOpen ? 0 : kNandStatusFail);
  } else {
    c.progBuf.assign(RowBytes(), 0xFF);
    c.progOpen = true;
    c.progPage = page;
    c.progLo = UINT32_MAX;
    c.progHi = 0;
    c.status = kNandStatusReady;
  }
}

}  // namespace

void NandMmioWrite32(uint32_t addr, uint32_t value) {
  Controller& c = C();
  Note(NandMmioKind::Write32, addr, value, 4);
  if (addr == kNandAxiReadAddr || addr == kNandAxiProgramAddr) {
    if (c.haveFirst && c.firstAddr == addr) {
      c.haveFirst = false;
      StartCommand(addr, c.firstWord, value);
    } else {
      c.haveFirst = true;
      c.firstAddr = addr;
      c.firstWord = value;
    }
    return;
  }
  if (addr == kNandAxiReadRandom || addr == kNandAxiProgramRandom) {
    c.column = value * 2;
    return;
  }
  c.regs[addr] = value;
}

uint32_t NandMmioRead32(uint32_t addr) {
  Controller& c = C();
  uint32_t v;
  if (addr == kNandAxiStatus)
    v = c.status;
  else {
    auto it = c.regs.find(addr);
    v = it == c.regs.end() ? 0 : it->second;
  }
  Note(NandMmioKind::Read32, addr, v, 4);
  return v;
}

void NandMmioStreamIn(uint8_t* dst, size_t n) {
  Controller& c = C();
  Note(NandMmioKind::StreamIn, 0, 0, uint32_t(n));
  // The bytes of the read register from the column on, 0xFF past its end
  // or with no read open.
  size_t have = 0;
  if (c.readOpen && c.column < c.readReg.size()) have = std::min(n, c.readReg.size() - c.column);
  if (have > 0) std::memcpy(dst, c.readReg.data() + c.column, have);
  if (have < n) std::memset(dst + have, 0xFF, n - have);
  c.column += uint32_t(n);
}

void NandMmioStreamOut(const uint8_t* src, size_t n, bool last) {
  Controller& c = C();
  Note(NandMmioKind::StreamOut, 0, last ? 1 : 0, uint32_t(n));
  if (!c.progOpen) return;
  for (size_t i = 0; i < n; ++i) {
    uint32_t col = c.column++;
    if (col >= c.progBuf.size()) continue;
    c.progBuf[col] = src[i];
    c.progLo = std::min(c.progLo, col);
    c.progHi = std::max(c.progHi, col + 1);
  }
  if (!last) return;
  c.progOpen = false;
  bool ok = false;
  auto* chip = NandBoardChip();
  bool writable = (c.regs[kNandWriteProtect] & 0x80000000u) != 0;
  if (chip && writable && c.progHi > c.progLo)
    ok = chip->Program(c.progPage, c.progLo, c.progBuf.data() + c.progLo, c.progHi - c.progLo);
  c.status = kNandStatusReady | (ok ? 0 : kNandStatusFail);
}

void NandMmioWaitReady() { Note(NandMmioKind::WaitReady, kNandAxiStatus, C().status, 0); }

void NandMmioNoteLock(bool locked) {
  Note(locked ? NandMmioKind::Lock : NandMmioKind::Unlock, 0, 0, 0);
}

const std::vector<NandMmioAccess>& NandMmioTrace() { return C().trace; }
void NandMmioClearTrace() { C().trace.clear(); }
void NandMmioSetTracing(bool on) { C().tracing = on; }
void NandMmioReset() { C() = Controller{}; }
