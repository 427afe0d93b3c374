// The CPU port (OemCpu.h) over the host CPU model: each call is one call of
// the model. The abort vectors are entered through one entry per kind that
// hands the platform's vector the frame in the port's type and copies it
// back.
//
// Relies on the host CPU model.
#include "OemCpu.h"

#include <cstddef>
#include <cstring>
#include <type_traits>

#include "cpu/CpuModel.h"
#include "cpu/CpuPort.h"

static_assert(OEM_CPU_MODE_USR == CPU_MODE_USR && OEM_CPU_MODE_FIQ == CPU_MODE_FIQ &&
                  OEM_CPU_MODE_IRQ == CPU_MODE_IRQ && OEM_CPU_MODE_SVC == CPU_MODE_SVC &&
                  OEM_CPU_MODE_ABT == CPU_MODE_ABT && OEM_CPU_MODE_UND == CPU_MODE_UND &&
                  OEM_CPU_MODE_SYS == CPU_MODE_SYS && OEM_CPU_PSR_MODE_MASK == CPU_PSR_MODE_MASK &&
                  OEM_CPU_PSR_F == CPU_PSR_F && OEM_CPU_PSR_I == CPU_PSR_I,
              "the port names the model's status bits");
static_assert((int)OEM_CPU_ABORT_DATA == CPU_ABORT_DATA &&
                  (int)OEM_CPU_ABORT_PREFETCH == CPU_ABORT_PREFETCH &&
                  (int)OEM_CPU_ABORT_RETRY == CPU_ABORT_RETRY &&
                  (int)OEM_CPU_ABORT_FAIL == CPU_ABORT_FAIL,
              "abort kinds and results as the model numbers them");
static_assert(std::is_trivially_copyable_v<OemCpuAbortFrame> &&
                  std::is_trivially_copyable_v<CpuAbortFrame> &&
                  sizeof(OemCpuRegisters) == sizeof(CpuRegisterFile) &&
                  offsetof(OemCpuRegisters, sp) == offsetof(CpuRegisterFile, sp) &&
                  offsetof(OemCpuRegisters, spsr) == offsetof(CpuRegisterFile, spsr) &&
                  sizeof(OemCpuAbortFrame) == sizeof(CpuAbortFrame) &&
                  offsetof(OemCpuAbortFrame, regs) == offsetof(CpuAbortFrame, regs) &&
                  offsetof(OemCpuAbortFrame, faultAddress) ==
                      offsetof(CpuAbortFrame, faultAddress) &&
                  offsetof(OemCpuAbortFrame, write) == offsetof(CpuAbortFrame, write),
              "the port's register file and abort frame have the model's layout");

namespace {
OemCpuAbortVector gVectors[2] = {nullptr, nullptr};

CpuAbortResult Enter(CpuAbortFrame* frame) {
  OemCpuAbortFrame f;
  std::memcpy(&f, frame, sizeof f);
  const OemCpuAbortResult result = gVectors[frame->kind](&f);
  std::memcpy(frame, &f, sizeof f);
  return (CpuAbortResult)result;
}
}  // namespace

uint32_t OemCpuReadCpsr() { return CpuReadCpsr(); }
void OemCpuSetMode(uint32_t modeBits) { CpuSetMode(modeBits); }

void OemCpuSetContext(uint32_t pc, uint32_t sp, uint32_t lr) { CpuSetContext(pc, sp, lr); }
void OemCpuGetContext(uint32_t* pc, uint32_t* sp, uint32_t* lr) { CpuGetContext(pc, sp, lr); }

void OemCpuSetAbortVector(OemCpuAbortKind kind, OemCpuAbortVector vector) {
  gVectors[kind] = vector;
  CpuSetAbortVector((CpuAbortKind)kind, vector != nullptr ? Enter : nullptr);
}

bool OemCpuLoad(uint32_t va, void* dst, uint32_t n) { return CpuLoad(va, dst, n); }

bool OemCpuBootMmu(void (*ramInit)(), uint32_t* (*initTable)(uint32_t* l1Table)) {
  return CpuBoardBootMmu(ramInit, initTable);
}

uint16_t OemCpuPortRead16(OemCpuDataPort* port) { return port->Read16(); }
uint8_t OemCpuPortRead8(OemCpuDataPort* port) { return port->Read8(); }
void OemCpuPortWrite16(OemCpuDataPort* port, uint16_t value) { port->Write16(value); }
void OemCpuPortWrite8(OemCpuDataPort* port, uint8_t value) { port->Write8(value); }
