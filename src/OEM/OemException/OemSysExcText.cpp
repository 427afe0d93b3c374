// Texts of the exception porting layer: processor status registers and the
// register dump, the access type of a failing load or store (the decoder
// table), and the task, storage and hardware sections of a crash report.
//
// Instructions are read as target memory through the CPU model. Relies on
// the register save areas, the system base's debug print, the OS layer
// (the running task), the block management layer (bad-block information),
// the time manager (dates) and the host kernel.
#include <cstdio>
#include <cstring>

#include "Bml.h"
#include "OemSysException.h"
#include "OsAL.h"
#include "SysConfig.h"
#include "TimeMgr.h"
#include "cpu/CpuModel.h"
#include "kernel/Kernel.h"

// Turns crash state into text: status registers, a register dump, the read or write nature of a
// failing instruction, and the task, storage and hardware lines of a report. Two kinds of routine
// share the work: some fill a caller's buffer, others send lines to the debug print under the
// exception mask, choosing what to show by report type. The access decoder reads the instruction
// at pc, finds its row in this table and takes the transfer direction from a row-dependent bit.
// Row order is therefore part of the logic. Bad-block and hardware texts keep static state between
// calls, so an earlier print can affect a later one.
const char* const opcode_filter[OEM_OPCODE_FILTER_ROWS] = {
    // ARM: halfword and signed transfers (register, immediate offset),
    // single word or byte, block transfer.
    "xxxx000xx0xxxxxxxxxx00001xx1xxxx",
    "xxxx000xx1xxxxxxxxxxxxxx1xx1xxxx",
    "xxxx01xxxxxxxxxxxxxxxxxxxxxxxxxx",
    "xxxx100xxxxxxxxxxxxxxxxxxxxxxxxx",
    // Thumb (the first 16 characters count): register offset, signed and
    // halfword register offset, immediate offset, halfword immediate,
    // stack-relative, push and pop, multiple.
    "0101xx0xxxxxxxxxxxxxxxxxxxxxxxxx",
    "0101xx1xxxxxxxxxxxxxxxxxxxxxxxxx",
    "011xxxxxxxxxxxxxxxxxxxxxxxxxxxxx",
    "1000xxxxxxxxxxxxxxxxxxxxxxxxxxxx",
    "1001xxxxxxxxxxxxxxxxxxxxxxxxxxxx",
    "1011x10xxxxxxxxxxxxxxxxxxxxxxxxx",
    "1100xxxxxxxxxxxxxxxxxxxxxxxxxxxx",
    // Matches nothing.
    "",
};

namespace {

constexpr UINT32 EXC = MID_EXCEPTION;
// These indices mirror the order of opcode_filter. kFirstThumbRow also closes the ARM set, so
// adding or moving a row means adjusting them together, or instructions get matched against the
// wrong set.
constexpr int kFirstThumbRow = 4;
constexpr int kLastThumbRow = 10;
constexpr int kThumbSignedRow = 5;

// TRUE when the first `bits` characters of the pattern match the
// instruction (most significant bit first; 'x' matches either).
BOOL MatchBits(const char* pattern, UINT32 instruction, int bits) {
  // A pattern shorter than the width cannot match. This makes the empty last row fail and keeps
  // the loop inside the string.
  if ((int)std::strlen(pattern) < bits) return FALSE;
  for (int i = 0; i < bits; ++i) {
    const char c = pattern[i];
    if (c == 'x') continue;
    // Character 0 stands for the top bit of the chosen width: with 16 bits the first shift is 15,
    // with 32 bits it is 31. A Thumb instruction must therefore sit in the low half of the word.
    const UINT32 bit = (instruction >> (bits - 1 - i)) & 1;
    if ((c == '1') != (bit == 1)) return FALSE;
  }
  return TRUE;
}

struct ModeName {
  UINT32 mode;
  const char* text;
};
constexpr ModeName kModes[] = {{CPU_MODE_USR, "Mode: USR"}, {CPU_MODE_FIQ, "Mode: FIQ"},
                               {CPU_MODE_IRQ, "Mode: IRQ"}, {CPU_MODE_SVC, "Mode: SVC"},
                               {CPU_MODE_ABT, "Mode: ABT"}, {CPU_MODE_UND, "Mode: UDF"},
                               {CPU_MODE_SYS, "Mode: SYS"}};

struct FlagBit {
  int bit;
  const char* set;
  const char* clear;
};
constexpr FlagBit kFlags[] = {
    {31, "N:N\t", "N:_\t"}, {30, "Z:Z\t", "Z:_\t"}, {29, "C:C\t", "C:_\t"}, {28, "V:V\t", "V:_\t"},
    {7, "I:I\t", "I:_\t"},  {6, "F:F\t", "F:_\t"},  {5, "T:T\t", "T:_\t"}};

// Index of the saved status register of the current mode; -1 for user and
// system mode, which have none.
int SavedStatusOf(UINT32 mode) {
  switch (mode & CPU_PSR_MODE_MASK) {
    case CPU_MODE_USR:
    case CPU_MODE_SYS:
      return -1;
    case CPU_MODE_FIQ:
      return REG_FIQ_SPSR;
    case CPU_MODE_IRQ:
      return REG_IRQ_SPSR;
    case CPU_MODE_SVC:
      return REG_SVC_SPSR;
    case CPU_MODE_ABT:
      return REG_ABT_SPSR;
    // Undefined mode and unrecognised mode bits both end here, so only user and system mode give
    // -1.
    default:
      return REG_UDF_SPSR;
  }
}

void Append(char* out, size_t size, const char* format, ...) SYS_PRINTF_FORMAT(3, 4);
// Adds formatted text at the end of out, which must already be a terminated string. Text that does
// not fit is cut off, still terminated, and later calls then add nothing.
void Append(char* out, size_t size, const char* format, ...) {
  const size_t used = std::strlen(out);
  if (used + 1 >= size) return;
  va_list ap;
  va_start(ap, format);
  std::vsnprintf(out + used, size - used, format, ap);
  va_end(ap);
}

constexpr size_t kRegStateTextSize = 1024;

// Bad-block state read at the first print (the start-up's count).
BOOL gBadInfoKnown = FALSE;
INT32 gInitBMPs = 0;
BadBlockInfo gBadInfo;

}  // namespace

void OemSysGetPSRString(UINT32 psr, char* out) {
  out[0] = '\0';
  for (const FlagBit& f : kFlags) std::strcat(out, ((psr >> f.bit) & 1) ? f.set : f.clear);
  const char* mode = "Mode: ???";
  for (const ModeName& m : kModes)
    if ((psr & CPU_PSR_MODE_MASK) == m.mode) mode = m.text;
  std::strcat(out, mode);
}

void OemSysGetRegStateString(char* out) {
  const UINT32* s = NimbRegState();
  char psr[64];
  out[0] = '\0';
  Append(out, kRegStateTextSize, "\n");
  OemSysGetPSRString(s[REG_CPSR], psr);
  Append(out, kRegStateTextSize, "Current Mode:\t%s", psr);
  // The saved status exists only for exception modes; the test for a negative index must precede
  // its use as an index into the save area.
  const int saved = SavedStatusOf(s[REG_CPSR]);
  if (saved >= 0) {
    OemSysGetPSRString(s[saved], psr);
    Append(out, kRegStateTextSize, "\nPrevious Mode:\t%s", psr);
  }
  Append(out, kRegStateTextSize, "\n");
  for (int i = 1; i <= 17; ++i) {
    Append(out, kRegStateTextSize, "%s\t= 0X%08X\t", gArRegHeader[i], s[i]);
    if (i == 9) Append(out, kRegStateTextSize, "\n");
  }
  // Last index of each printed line. Since i carries on from one group to the next, the lines hold
  // registers 18-19, 20-22, 23-25, 26-28 and 29-36 without gaps or repeats.
  static const int kGroupEnds[] = {19, 22, 25, 28, 36};
  int i = 18;
  for (int end : kGroupEnds) {
    Append(out, kRegStateTextSize, "\n");
    for (; i <= end; ++i) Append(out, kRegStateTextSize, "%s\t= 0X%08X\t", gArRegHeader[i], s[i]);
  }
  Append(out, kRegStateTextSize, "\n%s\t= 0X%08X\n", gArRegHeader[REG_CPSR], s[REG_CPSR]);
}

void OemSysPrintCPUInfo(int type) {
  if (type != SYS_DEBUG_INFO_PRINT_FOR_BS) {
    // Static, so the 1 KB text takes no stack during a crash; overlapping calls would share it.
    static char text[kRegStateTextSize];
    OemSysGetRegStateString(text);
    SysDebugPrintf(EXC, "\n");
    SysDebugPrintf(EXC, "%s", text);
    return;
  }
  const UINT32 cpsr = NimbRegState()[REG_CPSR];
  const UINT32 mode = cpsr & CPU_PSR_MODE_MASK;
  // User and system mode must leave here, because SavedStatusOf would give -1 as the index below.
  // Supervisor mode has a saved status but is left out of this short form too.
  if (mode == CPU_MODE_USR || mode == CPU_MODE_SYS || mode == CPU_MODE_SVC) return;
  char psr[64];
  OemSysGetPSRString(NimbRegState()[SavedStatusOf(cpsr)], psr);
  SysDebugPrintf(EXC, "\n");
  SysDebugPrintf(EXC, "Previous Mode:\n");
  SysDebugPrintf(EXC, "%s", psr);
}

// Tries only the rows of the given instruction set and returns the first match. Thumb compares 16
// bits, ARM all 32.
int OemOpcodeDecoding(UINT32 instruction, BOOL bThumb) {
  const int first = bThumb ? kFirstThumbRow : 0;
  const int last = bThumb ? kLastThumbRow : kFirstThumbRow - 1;
  for (int row = first; row <= last; ++row)
    if (MatchBits(opcode_filter[row], instruction, bThumb ? 16 : 32)) return row;
  return -1;
}

void OemSysPrintAccessOpcodeType(char* out, UINT32 pc, UINT32 cpsr) {
  UINT8 b[4] = {};
  const BOOL bThumb = ((cpsr >> 5) & 1) ? TRUE : FALSE;
  int row = -1;
  UINT32 instr = 0;
  if (OemSysReadTarget(pc, b, bThumb ? 2 : 4)) {
    // Built byte by byte in little-endian order, so the result does not depend on the host's byte
    // order. If the read fails, row stays -1 and the text reports no match.
    instr = (UINT32)b[0] | (UINT32)b[1] << 8;
    if (!bThumb) instr |= (UINT32)b[2] << 16 | (UINT32)b[3] << 24;
    row = OemOpcodeDecoding(instr, bThumb);
  }
  if (row < 0) {
    std::strcpy(out, "No matching Opcode");
    return;
  }
  // ARM transfers carry their load bit at bit 20, Thumb ones at bit 11. The signed and halfword
  // register row is different: only bits 11 and 10 both clear mean a store. 0x5688, a signed byte
  // load, has bit 11 clear but bit 10 set and is correctly a read.
  BOOL bWrite;
  if (row < kFirstThumbRow)
    bWrite = ((instr >> 20) & 1) == 0;
  else if (row == kThumbSignedRow)
    bWrite = ((instr >> 11) & 1) == 0 && ((instr >> 10) & 1) == 0;
  else
    bWrite = ((instr >> 11) & 1) == 0;
  std::strcpy(out, bWrite ? "Write Access Detection" : "Read Access Detection");
}

void OemSysPrintTaskInfo(int type) {
  if (type != SYS_DEBUG_INFO_PRINT_FOR_BS && type != SYS_DEBUG_INFO_PRINT_FOR_FILE) return;
  KnTask* t = KnCurrentTask();
  if (t == nullptr) {
    SysDebugPrintf(EXC, "Current TCB  is corrupted");
    return;
  }
  UINT32 signals = 0;
  const HTask h = OsGetCurrentTask();
  // The handle is range-checked before it indexes the task table; outside the range the signals
  // print as 0.
  if (h >= 0 && h < OS_TASK_COUNT_MAX) signals = _OsGetComponent()->osTaskTable[h].activatedSigs;
  SysDebugPrintf(EXC, "Nucleus Task Information:\n");
  SysDebugPrintf(EXC,
                 "Running Task name = %s Slices = %08X  Wait = %08X Signal = %08X Priority = %ld\n",
                 KnTaskName(t), 0u, 0xFFFFFFFFu, signals, (long)KnTaskPriority(t));
}

void OemSysPrintStorageInfo(int type) { OemSysPrintBadBlockInfo(type); }

void OemSysPrintBadBlockInfo(int type) {
  if (BML_GetBadInfo(&gBadInfo, FALSE) == 0 && gBadInfo.uMagic != BML_HISTORY_MAGIC) {
    SysDebugPrintf(EXC, "Bad Block Information:\n");
    return;
  }
  // The first print to get this far fixes the baseline, so it cannot itself report run-time bad
  // blocks. If it saw 3 and a later print sees 5, the later one shows Init BMPs = 3, Current BMPs
  // = 5.
  if (!gBadInfoKnown) {
    gInitBMPs = gBadInfo.nNumBMFs;
    gBadInfoKnown = TRUE;
  }
  SysDebugPrintf(EXC, "Bad Block Information:\n");
  SysDebugPrintf(EXC, "nNumBMPs : %d\n", (int)gBadInfo.nNumBMFs);
  SysDebugPrintf(EXC, "nAge : %d\n", (int)gBadInfo.nAge);
  if (gBadInfo.nNumBMFs != gInitBMPs)
    SysDebugPrintf(EXC, "Run Time Bad Block Occurred : Init BMPs = %d, Current BMPs = %d\n",
                   (int)gInitBMPs, (int)gBadInfo.nNumBMFs);
  if (type != SYS_DEBUG_INFO_PRINT_FOR_FILE || gBadInfo.nNumBMFs <= 0) return;
  SysDebugPrintf(EXC, "=> Print BML Replaced Information\n");
  // The second bound keeps the walk inside aBadInfo when the count exceeds its rows.
  for (int i = 0; i < gBadInfo.nNumBMFs && i < BML_BADINFO_ROWS; ++i) {
    const BmlReplacedInfo& e = gBadInfo.aBadInfo[i];
    TmDateTime d{};
    // A detection time of 0 is not converted, and the line prints the initial values of d.
    if (e.uDetectionTime != 0) TmSecondsToDateTime(e.uDetectionTime, &d);
    // Entries marked 'D' (0x44) also show the bad sector index and position. The UINT8 casts hold
    // marker and position to two hex digits, where sign extension could give 0xFFFFFFF0 for 0xF0.
    if (e.nBadMarking == 'D')
      SysDebugPrintf(EXC,
                     "physical block(%d), replaced(%d), marker(0x%X), bad sector index(%d), "
                     "position(0x%X)\n,created %d/%d/%d %d:%d:%d\n",
                     e.nBadBlock, e.nReplacedBlock, (unsigned)(UINT8)e.nBadMarking,
                     e.iBadSectorIndexInBlock, (unsigned)(UINT8)e.cBadArea, d.year, d.month, d.day,
                     d.hour, d.minute, d.second);
    else
      SysDebugPrintf(EXC,
                     "physical block(%d), replaced block(%d), marker(0x%X), created(y/m/d h:m:s) "
                     "%d/%d/%d %d:%d:%d\n",
                     e.nBadBlock, e.nReplacedBlock, (unsigned)(UINT8)e.nBadMarking, d.year, d.month,
                     d.day, d.hour, d.minute, d.second);
  }
}

void OemSysPrintHWVersionInfo(int type) {
  static char text[64];
  // The text is fetched for the crash screen and whenever it is still empty; other report types
  // reuse the stored copy.
  if (type == SYS_DEBUG_INFO_PRINT_FOR_BS || text[0] == '\0') SysGetHWVersion(text, sizeof text);
  SysDebugPrintf(EXC, "\nALL HW Information:\n");
  SysDebugPrintf(EXC, "%s", text);
}
