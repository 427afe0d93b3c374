// Symbol look-up of the crash reports: the call-stack symbol tables of the
// main CPU and of the modem CPU, loaded once each through the porting layer
// (which extracts the compressed table of the code image), decoded entry by
// entry from their image form, and searched by address.
//
// The search narrows the sorted table by halving (at most 31 probes, until
// at most 6 entries remain) and then scans what remains for the first entry
// whose range, end included, holds the address. Allowed only in the
// exception state: the table's memory is the paging buffer, which normal
// operation owns. Relies on the crash port (extraction, watchdog kick).
#include <cstdio>
#include <cstring>

#include "SysCrashInternal.h"

namespace {

constexpr int kMaxProbes = 31;
constexpr int kScanSpan = 5;

struct SymbolTable {
  const UINT8* pTable;
  UINT32 count;
  BOOL bLoaded;
};
SymbolTable gTables[2];

const SysCrashPort* Port() { return _SysGetCrashPort(); }

void Kick() {
  if (Port() != nullptr && Port()->kickWatchdog != nullptr) Port()->kickWatchdog();
}

UINT32 Le32(const UINT8* p) {
  return (UINT32)p[0] | (UINT32)p[1] << 8 | (UINT32)p[2] << 16 | (UINT32)p[3] << 24;
}

UINT32 StartOf(const SymbolTable& t, UINT32 i) {
  return Le32(t.pTable + i * SYS_CSI_ENTRY_SIZE + SYS_CSI_NAME_SIZE);
}

}  // namespace

void _SysDecodeSymbolEntry(const UINT8* pTable, UINT32 i, SysSymbolEntry* pOut) {
  const UINT8* e = pTable + i * SYS_CSI_ENTRY_SIZE;
  std::memcpy(pOut->szName, e, SYS_CSI_NAME_SIZE);
  pOut->szName[SYS_CSI_NAME_SIZE] = '\0';
  pOut->startAddr = Le32(e + SYS_CSI_NAME_SIZE);
  pOut->endAddr = Le32(e + SYS_CSI_NAME_SIZE + 4);
}

void __SysSetSymbolTable(int cpuType, const UINT8* pTable, UINT32 count) {
  if (cpuType < 0 || cpuType > 1) return;
  gTables[cpuType] = SymbolTable{pTable, pTable != nullptr ? count : 0, TRUE};
}

BOOL __SysLoadCallStackInfo(int cpuType) {
  if (cpuType < 0 || cpuType > 1) return FALSE;
  SymbolTable& t = gTables[cpuType];
  if (t.bLoaded) return t.pTable != nullptr;
  t.bLoaded = TRUE;
  const UINT8* pTable = nullptr;
  UINT32 size = 0;
  __SysSetExtractingCSIContext(TRUE);
  BOOL ok = Port() != nullptr && Port()->loadCallStackInfo != nullptr &&
            Port()->loadCallStackInfo(cpuType, &pTable, &size);
  __SysSetExtractingCSIContext(FALSE);
  if (!ok || pTable == nullptr) {
    t.pTable = nullptr;
    t.count = 0;
    return FALSE;
  }
  t.pTable = pTable;
  t.count = size / SYS_CSI_ENTRY_SIZE;
  return TRUE;
}

BOOL __SysConvertAddrToSymbolEx(int cpuType, UINT32 addr, char* name) {
  if (name == nullptr) return FALSE;
  if (!_SysIsExceptionState()) {
    std::snprintf(name, SYS_SYMBOL_NAME_SIZE, "AddrToSymbol()IsNotAllowed");
    return FALSE;
  }
  if (addr >= SYS_MODULE_WINDOW_FIRST && addr <= SYS_MODULE_WINDOW_LAST) {
    std::snprintf(name, SYS_SYMBOL_NAME_SIZE, "0x%08x", addr);
    return TRUE;
  }
  const int cpu = cpuType == SYS_CSI_FOR_SUB_CPU ? 1 : 0;
  if (!gTables[cpu].bLoaded) __SysLoadCallStackInfo(cpu);
  Kick();
  const SymbolTable& t = gTables[cpu];
  INT64 lower = (INT64)t.count - 1;
  INT64 upper = 0;
  if (t.pTable != nullptr) {
    for (int probe = 0; lower - upper > kScanSpan && probe < kMaxProbes; ++probe) {
      const INT64 mid = (lower + upper) / 2;
      const UINT32 start = StartOf(t, (UINT32)mid);
      if (start < addr)
        upper = mid;
      else if (start > addr)
        lower = mid;
      else
        break;  // further probes would look at the same entry
    }
    for (INT64 i = upper; i <= lower; ++i) {
      SysSymbolEntry e;
      _SysDecodeSymbolEntry(t.pTable, (UINT32)i, &e);
      if (e.startAddr <= addr && addr <= e.endAddr) {
        std::snprintf(name, SYS_SYMBOL_NAME_SIZE, "%.27s", e.szName);
        Kick();
        return TRUE;
      }
    }
  }
  std::snprintf(name, SYS_SYMBOL_NAME_SIZE, "No Symbol");
  Kick();
  return FALSE;
}

BOOL _SysConvertAddrToSymbol(UINT32 addr, char* name) {
  return __SysConvertAddrToSymbolEx(SYS_CSI_FOR_MAIN_CPU, addr, name);
}
