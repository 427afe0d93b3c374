// The modem CPU's side of a crash report in the exception porting layer:
// the buffer its debug text is written into, the compressed copy of its RAM
// that the dump builds in the code paging buffer's memory (a header
// {start, end, total size} followed by records {uncompressed size,
// compressed size, zlib data} at word-aligned positions), and the move of
// that copy into the data paging buffer's memory, with its place recorded in
// the build-information block for the upload tool.
//
// Relies on the memory map (target addresses of the paging buffers), the
// MMU's domain counting (the buffers' domain), the watchdog kick, the
// system base's modem-exception state and zlib.
#include <zlib.h>

#include <cstring>

#include "DiagMgr.h"
#include "MmuPaging.h"
#include "NimbException.h"
#include "OemMemMap.h"
#include "OemMmu.h"
#include "OemSysException.h"
#include "SysCrash.h"

namespace {

alignas(SysSubCPUDebugInfo) UINT8 gSubCpuDebugInfo[OEM_SUBCPU_DEBUG_INFO_SIZE];

UINT32 gCompHeaderAddr = SDRAM_DEMAND_PAGING_BUFFER_ADDR;  // where the last header stands
UINT32 gCompWriteAddr = SDRAM_DEMAND_PAGING_BUFFER_ADDR;   // pSdramCompStart

constexpr UINT32 kAreaSize = SDRAM_CODE_PAGING_BUFFER_SIZE << 20;

void PutWord(UINT8* p, UINT32 v) {
  for (int i = 0; i < 4; ++i) p[i] = (UINT8)(v >> (8 * i));
}
UINT8* Host(UINT32 addr) { return static_cast<UINT8*>(OemMemMapToHost(addr)); }

}  // namespace

UINT8* OemSysGetSubCPUDebugInfoBufferAddr() { return gSubCpuDebugInfo; }

void OemSysReceiveSubCpuDebugInfo(int /*type*/) { DiagKickWatchdog(); }

void OemSysSubCpuSetSdramCompAddr(UINT32 start, UINT32 end) {
  if (gCompWriteAddr + sizeof(OemSysSdramCompHeader) > SDRAM_DEMAND_PAGING_BUFFER_ADDR + kAreaSize)
    return;
  UINT8* h = Host(gCompWriteAddr);
  if (h == nullptr) return;
  PutWord(h, start);
  PutWord(h + 4, end);
  PutWord(h + 8, 0);
  gCompHeaderAddr = gCompWriteAddr;
  gCompWriteAddr += sizeof(OemSysSdramCompHeader);
}

BOOL OemSysSubCpuSdramCompress(const void* pData, UINT32 size) {
  DiagKickWatchdog();
  // zlib's bound for one block: size + size / 1000 + 12.
  const UINT32 capacity = size + size / 1000 + 12;
  const UINT32 areaEnd = SDRAM_DEMAND_PAGING_BUFFER_ADDR + kAreaSize;
  if (pData == nullptr || gCompWriteAddr + 8 + capacity > areaEnd) return FALSE;
  UINT8* rec = Host(gCompWriteAddr);
  if (rec == nullptr) return FALSE;
  uLongf out = capacity;
  if (compress(rec + 8, &out, static_cast<const Bytef*>(pData), size) != Z_OK) return FALSE;
  PutWord(rec, size);
  PutWord(rec + 4, (UINT32)out);
  gCompWriteAddr += (8 + (UINT32)out + 3) & ~3u;
  return TRUE;
}

void OemSysSubCpuSdramCompressDone() {
  UINT8* h = Host(gCompHeaderAddr);
  if (h != nullptr) PutWord(h + 8, gCompWriteAddr - gCompHeaderAddr);
}

void _OemSysSubCpuResetSdramComp() {
  gCompHeaderAddr = gCompWriteAddr = SDRAM_DEMAND_PAGING_BUFFER_ADDR;
}

void _OemSysMoveSubCpuDump() {
  if (!_SysIsSubCPUExceptionState()) return;
  // The modem's compressed RAM moves out of the code paging buffer (which
  // the call-stack extraction reuses) into the data paging buffer.
  const UINT32 used = gCompWriteAddr - SDRAM_DEMAND_PAGING_BUFFER_ADDR;
  if (used == 0) return;
  _DevCpuEnableDomainAccess(MMU_PAGING_BUFFER_DOMAIN);
  std::memmove(Host(SDRAM_RESOURCE_PAGING_BUFFER_ADDR), Host(SDRAM_DEMAND_PAGING_BUFFER_ADDR),
               used);
  _DevCpuRestoreDomainAccess(MMU_PAGING_BUFFER_DOMAIN);
  UINT8* info = NimbBuildInformation();
  PutWord(info + OEM_BUILD_INFO_SUBCPU_DUMP_OFFSET, 1);
  PutWord(info + OEM_BUILD_INFO_SUBCPU_DUMP_START_OFFSET, SDRAM_RESOURCE_PAGING_BUFFER_ADDR);
  PutWord(info + OEM_BUILD_INFO_SUBCPU_DUMP_END_OFFSET,
          SDRAM_DEMAND_PAGING_BUFFER_ADDR + used + (SDRAM_DATA_PAGING_BUFFER_SIZE << 20));
}
