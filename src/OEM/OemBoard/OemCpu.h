// CPU port: the CPU operations that the platform's ARM code outside the
// porting layer needs (the exception vectors with their register dump, the
// demand pager's abort handlers, the MMU set-up at boot, the port transfer
// routines and the code image window), so that the CPU model's headers stay
// inside the porting layer:
//
//   - the processor mode and interrupt bits of the status register, read and
//     set;
//   - the register file of an exception, and the calling thread's program
//     counter, stack pointer and link register as an exception reports them;
//   - the platform's data and prefetch abort vectors, with the frame the CPU
//     hands them (the register file at the fault, the fault address and
//     status), answering "retry" (the fault was repaired) or "fail";
//   - loads from virtual addresses through the MMU, taking aborts;
//   - the board's early MMU boot with the platform's first-level table;
//   - a device's data port (a memory-mapped FIFO register, 8 or 16 bits
//     wide) read and written one access at a time.
//
// The port's types have the CPU model's layout; nothing here allocates or
// calls the system.
//
// Relies on the host CPU model (only OemCpu.cpp includes its headers).
#pragma once

#include <cstdint>

// ---- Status register -------------------------------------------------------------------
constexpr uint32_t OEM_CPU_MODE_USR = 0x10;
constexpr uint32_t OEM_CPU_MODE_FIQ = 0x11;
constexpr uint32_t OEM_CPU_MODE_IRQ = 0x12;
constexpr uint32_t OEM_CPU_MODE_SVC = 0x13;
constexpr uint32_t OEM_CPU_MODE_ABT = 0x17;
constexpr uint32_t OEM_CPU_MODE_UND = 0x1B;
constexpr uint32_t OEM_CPU_MODE_SYS = 0x1F;
constexpr uint32_t OEM_CPU_PSR_MODE_MASK = 0x1F;
constexpr uint32_t OEM_CPU_PSR_F = 1u << 6;
constexpr uint32_t OEM_CPU_PSR_I = 1u << 7;
// The mode and the I and F bits.
uint32_t OemCpuReadCpsr();
void OemCpuSetMode(uint32_t modeBits);

// ---- Registers -------------------------------------------------------------------------
struct OemCpuRegisters {
  uint32_t r[13];  // r0 to r12
  uint32_t sp;
  uint32_t lr;
  uint32_t pc;
  uint32_t cpsr;
  uint32_t spsr;  // the interrupted mode's status register
};
// The calling thread's pc, sp and lr as reported in the register file of an
// abort it takes.
void OemCpuSetContext(uint32_t pc, uint32_t sp, uint32_t lr);
void OemCpuGetContext(uint32_t* pc, uint32_t* sp, uint32_t* lr);

// ---- Aborts ----------------------------------------------------------------------------
enum OemCpuAbortKind : int { OEM_CPU_ABORT_DATA = 0, OEM_CPU_ABORT_PREFETCH = 1 };
enum OemCpuAbortResult : int { OEM_CPU_ABORT_RETRY = 0, OEM_CPU_ABORT_FAIL = 1 };
struct OemCpuAbortFrame {
  OemCpuAbortKind kind;
  OemCpuRegisters regs;   // as at the fault (spsr: the interrupted status)
  uint32_t faultAddress;  // FAR for data aborts, the fetch address otherwise
  uint32_t faultStatus;   // FSR or IFSR as written
  bool write;             // a store
};
// The platform's abort entry of one kind, called in abort mode on the
// faulting thread; it may block and may itself access memory. Null removes
// it.
using OemCpuAbortVector = OemCpuAbortResult (*)(OemCpuAbortFrame* frame);
void OemCpuSetAbortVector(OemCpuAbortKind kind, OemCpuAbortVector vector);

// ---- Memory ----------------------------------------------------------------------------
// Copies `n` bytes from virtual address `va` through the MMU, taking aborts:
// true when every byte moved.
bool OemCpuLoad(uint32_t va, void* dst, uint32_t n);
// The board's early MMU boot: ramInit runs first, then initTable writes the
// platform's entries over the board's default first-level table, and the
// MMU and caches are turned on. False when there is no memory for the table.
bool OemCpuBootMmu(void (*ramInit)(), uint32_t* (*initTable)(uint32_t* l1Table));

// ---- Device data ports -------------------------------------------------------------------
// The CPU model's FIFO register object, by reference only.
typedef class CpuPort OemCpuDataPort;
uint16_t OemCpuPortRead16(OemCpuDataPort* port);
uint8_t OemCpuPortRead8(OemCpuDataPort* port);
void OemCpuPortWrite16(OemCpuDataPort* port, uint16_t value);
void OemCpuPortWrite8(OemCpuDataPort* port, uint8_t value);
