// FAT formatter of the FAT library: checks the request against the device,
// chooses the geometry (cluster size, FAT length, reserved and root
// sectors, CHS fields), then writes sector 0 as zeros, the FAT copies, an
// optional surface scan with bad-cluster marks, the root directory with the
// volume label, the last sector, and finally the boot sector (FAT32: its
// backup and the FSInfo sector). Sector 0 stays zero until the very end, so
// a format that stops on an error never leaves a valid-looking boot sector.
//
// Every device in this system has 512-byte hardware sectors, so the rate of
// hardware sectors per logical sector is 1; the code still scales sector
// numbers by it. Relies on the logical and physical device tables, the
// private stack (working buffers) and the system clock (volume serial).
#include "kelda4_format_fat.h"

#include <algorithm>
#include <cstring>

#include "SysBase.h"
#include "SysSeams.h"

const t_cluster_per_disk_size stCPD12[KELDA4_FORMAT_CPD12_ROWS] = {
    {4086, 0}, {8172, 2}, {16344, 4}, {32680, 8}, {0xFFFFFFFF, 0}};
const t_cluster_per_disk_size stCPD16[KELDA4_FORMAT_CPD16_ROWS] = {
    {8400, 0},     {32680, 2},    {262144, 4},   {524288, 8},
    {1048576, 16}, {2097152, 32}, {4194304, 64}, {0xFFFFFFFF, 0}};
const t_cluster_per_disk_size stCPD32[KELDA4_FORMAT_CPD32_ROWS] = {
    {66600, 0}, {532480, 1}, {16777216, 8}, {33554432, 16}, {67108864, 32}, {0xFFFFFFFF, 64}};

namespace {
constexpr std::array<UINT8, KELDA4_FORMAT_BOOT_CODE_SIZE> MakeBootCode() {
  constexpr UINT8 kCode[81] = {
      0x0E, 0x2C, 0x20, 0x1F, 0x2C, 0x20, 0xBE, 0x2C, 0x20, 0x5B, 0x2C, 0x20, 0x7C, 0x2C,
      0x20, 0xAC, 0x2C, 0x20, 0x22, 0x2C, 0x20, 0xC0, 0x2C, 0x20, 0x74, 0x2C, 0x20, 0x0B,
      0x56, 0x2C, 0x20, 0xB4, 0x2C, 0x20, 0x0E, 0x2C, 0x20, 0xBB, 0x2C, 0x20, 0x07, 0x2C,
      0x20, 0x00, 0x2C, 0x20, 0xCD, 0x2C, 0x20, 0x10, 0x2C, 0x20, 0x5E, 0x2C, 0x20, 0xEB,
      0xF0, 0x2C, 0x20, 0x32, 0x2C, 0x20, 0xE4, 0x2C, 0x20, 0xCD, 0x2C, 0x20, 0x16, 0x2C,
      0x20, 0xCD, 0x2C, 0x20, 0x19, 0x2C, 0x20, 0xEB, 0x2C, 0x20, 0xFE};
  constexpr char kText[] =
      "This is not a bootable disk. Please insert a bootable floopy and\r\n"
      "press any key to try again...\r\n";
  std::array<UINT8, KELDA4_FORMAT_BOOT_CODE_SIZE> a{};
  UINT32 k = 0;
  for (UINT8 b : kCode) a[k++] = b;
  for (UINT32 i = 0; kText[i] != 0; i++) a[k++] = static_cast<UINT8>(kText[i]);
  return a;
}
}  // namespace

const std::array<UINT8, KELDA4_FORMAT_BOOT_CODE_SIZE> kelda4_format_dummy_boot_code =
    MakeBootCode();

t_dma_memory_get pfnDMA_MemoryGet = nullptr;
t_dma_memory_put pfnDMA_MemoryPut = nullptr;

UINT32 kelda4_format_get_cluster_size(const t_cluster_per_disk_size* pTable, UINT32 dwRows,
                                      UINT32 dwVolumeSize) {
  if (pTable == nullptr) return 0;
  for (UINT32 i = 0; i < dwRows; i++)
    if (dwVolumeSize <= pTable[i].dwDiskSize) return pTable[i].bSecPerClusVal;
  return 0;
}

void kelda4_format_mark_fat(UINT8* pSector, UINT32 dwCluster, UINT32 dwValue, UINT32 dwFatType) {
  switch (dwFatType) {
    case enuFAT_FAT_TYPE_16:
      kelda4_put_le16(pSector + 2 * dwCluster, static_cast<UINT16>(dwValue));
      break;
    case enuFAT_FAT_TYPE_32:
      kelda4_put_le32(pSector + 4 * dwCluster, dwCluster == 1 ? dwValue : dwValue & 0x0FFFFFFF);
      break;
    case enuFAT_FAT_TYPE_12: {
      UINT8* p = pSector + dwCluster + dwCluster / 2;
      UINT16 w = kelda4_le16(p);
      if (dwCluster & 1)
        w = static_cast<UINT16>((w & 0x000F) | ((dwValue & 0x0FFF) << 4));
      else
        w = static_cast<UINT16>((w & 0xF000) | (dwValue & 0x0FFF));
      kelda4_put_le16(p, w);
      break;
    }
    default:
      NEVER_GET_HERE();
  }
}

void kelda4_format_print_boot_sector_common(const UINT8*) {}
void kelda4_format_print_boot_sector32(const UINT8*) {}
void kelda4_format_print_volume_info(const UINT8*) {}

namespace {

// The geometry chosen for one format request.
struct t_format_geometry {
  UINT32 r;          // hardware sectors per logical sector
  UINT32 n;          // volume size in logical sectors
  UINT32 s;          // sectors per cluster
  UINT32 R;          // reserved sectors
  UINT32 F;          // FAT copies in the boot sector
  UINT32 E;          // root entries (0 on FAT32)
  UINT32 D;          // root sectors (0 on FAT32)
  UINT32 L;          // sectors per FAT
  UINT32 C;          // data clusters
  UINT32 spt;        // sectors per track
  UINT32 heads;      // heads
  UINT32 hidden;     // hidden sectors
  UINT32 first;      // first physical sector of the logical device
  UINT32 type;       // enuFAT_FAT_TYPE_12/16/32
  UINT32 firstData;  // first data sector (cluster 2)
};

// A transfer result as the format wants it: 0 when the whole count moved (a
// driver may answer 0 for "done, not counted"), -5 for a short transfer,
// else the driver's error.
INT32 Complete(INT32 res, UINT32 want) {
  if (res < 0) return res;
  if (res > 0 && static_cast<UINT32>(res) < want) return KELDA4_EIO;
  return 0;
}

INT32 WriteLogical(const t_format_geometry& g, UINT16 wDev, UINT32 dwSector, UINT8* pBuff,
                   UINT32 dwCount) {
  INT32 res = kelda4_ddm_write_sector(wDev, dwSector * g.r, pBuff, dwCount * g.r);
  return Complete(res, dwCount * g.r);
}

// Writes dwCount zero sectors from dwSector with a zeroed 512-byte buffer.
INT32 WriteZeros(const t_format_geometry& g, UINT16 wDev, UINT32 dwSector, UINT32 dwCount,
                 UINT8* pZero) {
  for (UINT32 i = 0; i < dwCount; i++) {
    INT32 res = WriteLogical(g, wDev, dwSector + i, pZero, 1);
    if (res < 0) return res;
  }
  return 0;
}

UINT32 SectorsPerTrack(UINT32 c) {
  if (c <= 4096) return 16;
  if (c <= 0x80000) return 32;
  return 63;
}

UINT32 Heads(UINT32 c) {
  static const UINT32 kBound[] = {0x8000, 0x10000, 0x40000, 0xFC000, 0x1F8000, 0x3F0000, 0x7E0000};
  static const UINT32 kHeads[] = {2, 4, 8, 16, 32, 64, 128};
  for (UINT32 i = 0; i < sizeof kBound / sizeof kBound[0]; i++)
    if (c <= kBound[i]) return kHeads[i];
  return 255;
}

UINT32 CeilDiv(UINT64 a, UINT64 b) { return static_cast<UINT32>((a + b - 1) / b); }

// Checks the request and the device and chooses the geometry.
INT32 ChooseGeometry(const t_format_param* pp, t_format_geometry* g) {
  std::memset(g, 0, sizeof *g);
  if (pp->wDevId >= kelda4_ldev_count) return KELDA4_EINVALID;
  const t_logical_device_table_entry& l = stLDev[pp->wDevId];
  if (!l.bActive) return KELDA4_ENODEV;
  if (l.wPDevId < 0 || l.wPDevId >= kelda4_pdev_count) return KELDA4_ENOMEDIA;
  const t_physical_device_table_entry& p = stPDev[l.wPDevId];
  if (!p.bActive || p.wTimeStamp != l.wTimeStamp) return KELDA4_ENOMEDIA;

  UINT32 bits = p.stPDI.dwSectorSizeBits;
  g->r = bits <= 9 ? 512u >> bits : 0;
  if (g->r < 1 || g->r > 8) return KELDA4_EINVALID;
  g->n = l.stLDI.dwSectorCount / g->r;
  g->type = pp->wFatType;

  const t_cluster_per_disk_size* table = nullptr;
  UINT32 rows = 0;
  switch (g->type) {
    case enuFAT_FAT_TYPE_12:
      table = stCPD12, rows = KELDA4_FORMAT_CPD12_ROWS;
      break;
    case enuFAT_FAT_TYPE_16:
      table = stCPD16, rows = KELDA4_FORMAT_CPD16_ROWS;
      break;
    case enuFAT_FAT_TYPE_32:
      table = stCPD32, rows = KELDA4_FORMAT_CPD32_ROWS;
      break;
    default:
      return KELDA4_EINVALID;
  }
  UINT32 tableValue = kelda4_format_get_cluster_size(table, rows, g->n);
  if (pp->dwSectorsPerCluster != 0) {
    if (!kelda4_is_power2(pp->dwSectorsPerCluster) || pp->dwSectorsPerCluster > 128)
      return KELDA4_EINVALID;
    g->s = pp->dwSectorsPerCluster / g->r;
  } else {
    if (g->type == enuFAT_FAT_TYPE_16 && g->r * tableValue > 128) return KELDA4_EINVALID;
    g->s = tableValue / g->r;
  }
  if (g->s < 1 || g->s > 64) return KELDA4_EINVALID;

  g->R = g->type == enuFAT_FAT_TYPE_32 ? 32 : 1;
  g->F = 2;
  // The boot sector always announces two FATs: writing another number of
  // copies would leave a FAT region the volume claims but never wrote.
  if (pp->dwNumFats != g->F) return KELDA4_EINVALID;
  if (g->type != enuFAT_FAT_TYPE_32) {
    g->E = 512;
    if (pp->dwRootDirectoryEntries != 0) {
      if (pp->dwRootDirectoryEntries < 16 || pp->dwRootDirectoryEntries > 32767)
        return KELDA4_EINVALID;
      g->E = pp->dwRootDirectoryEntries;
    }
    if ((g->E * 32) % 512 != 0) return KELDA4_EINVALID;
    g->D = g->E * 32 / 512;
  }
  // A volume too small for its fixed regions is refused before any
  // subtraction below can wrap.
  if (g->n < g->R + 64 || g->n <= g->R + g->D) return KELDA4_EINVALID;

  const UINT64 X = g->n - g->R - g->D;
  const UINT64 s = g->s, F = g->F;
  UINT64 M = 0;
  switch (g->type) {
    case enuFAT_FAT_TYPE_12:
      g->L = CeilDiv(3 * (X + 2 * s), 1024 * s + 3 * F);
      M = std::min<UINT64>(static_cast<UINT64>(g->L) * 1024 / 3, 4068);
      break;
    case enuFAT_FAT_TYPE_16:
      g->L = CeilDiv(2 * (X + 2 * s), 512 * s + 2 * F);
      M = std::min<UINT64>(static_cast<UINT64>(g->L) * 256, 65508);
      break;
    default:
      g->L = CeilDiv(4 * (X + 2 * s), 512 * s + 4 * F);
      M = std::min<UINT64>(static_cast<UINT64>(g->L) * 128, 0x0FFFFFF6);
      break;
  }
  if (F * g->L >= X) return KELDA4_EINVALID;
  g->C = static_cast<UINT32>((X - F * g->L) / s);
  if (g->C > M) return KELDA4_EINVALID;
  if (g->type == enuFAT_FAT_TYPE_16 && g->C < 4085) return KELDA4_EINVALID;
  if (g->type == enuFAT_FAT_TYPE_32 && g->C < 65525) return KELDA4_EINVALID;

  g->first = l.stLDI.dwStartSector;
  if (pp->bRemovable) {
    UINT64 inFront = static_cast<UINT64>(l.stLDI.dwStartSector) +
                     ((static_cast<UINT64>(pp->dwRootDirectoryEntries) + g->L) >> 9);
    UINT32 c = inFront >= g->n ? 0 : static_cast<UINT32>(g->n - inFront);
    g->spt = SectorsPerTrack(c);
    g->heads = Heads(c);
    g->hidden = l.stLDI.dwStartSector;
  } else {
    g->spt = p.stPDI.dwSectorsPerHead;
    g->heads = p.stPDI.wHeadsPerCylinder;
    g->hidden = 0;
  }
  g->firstData = g->R + g->F * g->L + g->D;
  return 0;
}

// The 11 label bytes: the name up to its terminator, padded with blanks.
void LabelOf(const t_format_param* pp, UINT8* pLabel) {
  std::memset(pLabel, ' ', 11);
  for (UINT32 i = 0; i < 11 && pp->sVolumeName[i] != 0; i++)
    pLabel[i] = static_cast<UINT8>(pp->sVolumeName[i]);
}

void BuildBootSector(const t_format_geometry& g, const UINT8* pLabel, UINT32 dwSerial, UINT8* b) {
  std::memset(b, 0, 512);
  b[0] = 0xE9, b[1] = 0x09, b[2] = 0x90;
  std::memcpy(b + 3, KELDA4_BS_OEM_NAME, 8);
  kelda4_put_le16(b + 11, 512);
  b[13] = static_cast<UINT8>(g.s);
  kelda4_put_le16(b + 14, static_cast<UINT16>(g.R));
  b[16] = static_cast<UINT8>(g.F);
  const bool fat32 = g.type == enuFAT_FAT_TYPE_32;
  kelda4_put_le16(b + 17, static_cast<UINT16>(g.E));
  const bool small = !fat32 && g.n <= 0xFFFF;
  kelda4_put_le16(b + 19, small ? static_cast<UINT16>(g.n) : 0);
  b[21] = enuFAT_MEDIA_FIXED;
  kelda4_put_le16(b + 22, fat32 ? 0 : static_cast<UINT16>(g.L));
  kelda4_put_le16(b + 24, static_cast<UINT16>(g.spt));
  kelda4_put_le16(b + 26, static_cast<UINT16>(g.heads));
  kelda4_put_le32(b + 28, g.hidden);
  kelda4_put_le32(b + 32, small ? 0 : g.n);
  UINT32 vi = 36;
  if (fat32) {
    kelda4_put_le32(b + 36, g.L);
    kelda4_put_le16(b + 40, 0);
    kelda4_put_le16(b + 42, 0);
    kelda4_put_le32(b + 44, 2);
    kelda4_put_le16(b + 48, 1);
    kelda4_put_le16(b + 50, 6);
    vi = 64;
  }
  b[vi + 0] = 0x80;
  b[vi + 1] = 0;
  b[vi + 2] = 0x29;
  kelda4_put_le32(b + vi + 3, dwSerial);
  std::memcpy(b + vi + 7, pLabel, 11);
  const char* fsType = g.type == enuFAT_FAT_TYPE_12   ? "FAT12   "
                       : g.type == enuFAT_FAT_TYPE_16 ? "FAT16   "
                                                      : "FAT32   ";
  std::memcpy(b + vi + 18, fsType, 8);
  const UINT32 code = vi + 26;  // 62 or 90
  std::memcpy(b + code, kelda4_format_dummy_boot_code.data(), 510 - code);
  b[510] = 0x55;
  b[511] = 0xAA;
  kelda4_format_print_boot_sector_common(b);
  if (fat32) kelda4_format_print_boot_sector32(b);
  kelda4_format_print_volume_info(b);
}

UINT32 BadValue(UINT32 type) {
  return type == enuFAT_FAT_TYPE_16   ? DAZA16_BAD
         : type == enuFAT_FAT_TYPE_12 ? DAZA12_BAD
                                      : DAZA32_BAD;
}

// Writes one FAT sector (index i of a copy) into every copy, last copy first.
INT32 WriteFatSectorAllCopies(const t_format_geometry& g, const t_format_param* pp, UINT32 i,
                              UINT8* pSector) {
  for (UINT32 k = pp->dwNumFats; k-- > 0;) {
    INT32 res = WriteLogical(g, pp->wDevId, g.R + k * g.L + i, pSector, 1);
    if (res < 0) return res;
  }
  return 0;
}

// Surface scan of the data area (FAT16 and FAT32): each FAT sector's
// clusters are read or written in whole-cluster chunks; failing clusters
// are marked bad in that FAT sector, which is then written into every copy.
INT32 Scan(const t_format_geometry& g, t_format_param* pp, UINT8* pFatSector, UINT32* pdwBad) {
  const UINT32 clusterHw = g.s * g.r;
  if (pp->pScanningBuffer == nullptr ||
      pp->dwBufferSize < std::max(pp->dwSectorsPerCluster, clusterHw) * 512) {
    KELDA4_SET_ERRNO(KELDA4_FORMAT_EPROGRAM);
    return -1;
  }
  const t_physical_device_table_entry* p = kelda4_ddm_pdev_of(pp->wDevId);
  if (p == nullptr) return KELDA4_ENOMEDIA;
  const t_physical_device_op& op = p->stOp;
  // The device answers the recovery-mode control by taking the new mode
  // from the word and leaving the previous one in it.
  UINT32 mode = (pp->enuFormatFlag & enuFORMAT_RECOVERY_ON) ? 1 : 0;
  op.pfIoctl(KELDA4_IOCTL_SET_RECOVERY_MODE, &mode, op.pUser);
  const UINT32 oldMode = mode;

  const UINT32 perSector = g.type == enuFAT_FAT_TYPE_16 ? 256 : 128;
  const UINT32 chunkClusters = pp->dwBufferSize / (clusterHw * 512);
  const UINT32 endCluster = g.C + 2;
  INT32 result = 0;
  for (UINT32 i = 0; i < g.L && result == 0; i++) {
    if (i * perSector >= endCluster) break;
    UINT32 c = i == 0 ? 2 : i * perSector;
    const UINT32 cEnd = std::min((i + 1) * perSector, endCluster);
    bool marked = false;
    while (c < cEnd) {
      const UINT32 nClusters = std::min(chunkClusters, cEnd - c);
      const UINT32 hw = g.first + (g.firstData + (c - 2) * g.s) * g.r;
      const UINT32 count = nClusters * clusterHw;
      INT32 res = (pp->enuFormatFlag & enuFORMAT_SCAN_READONLY)
                      ? op.pfReadSector(hw, pp->pScanningBuffer, count, op.pUser)
                      : op.pfWriteSector(hw, pp->pScanningBuffer, count, op.pUser);
      if (Complete(res, count) == 0) {
        c += nClusters;
        continue;
      }
      // Where did the chunk fail? A position outside the chunk is not
      // believed: the chunk's first cluster is marked instead.
      INT32 pos = op.pfIoctl(KELDA4_IOCTL_GET_LASTERROR, nullptr, op.pUser);
      UINT32 bad = c;
      if (pos > 0 && static_cast<UINT32>(pos) / clusterHw < nClusters)
        bad = c + static_cast<UINT32>(pos) / clusterHw;
      if (g.type == enuFAT_FAT_TYPE_32 && bad == 2) {
        // Cluster 2 holds the FAT32 root directory: no usable volume.
        result = KELDA4_EIO;
        break;
      }
      kelda4_format_mark_fat(pFatSector, bad - i * perSector, BadValue(g.type), g.type);
      marked = true;
      (*pdwBad)++;
      c = bad + 1;
    }
    if (result == 0 && marked) result = WriteFatSectorAllCopies(g, pp, i, pFatSector);
    if (i == 0 || marked) std::memset(pFatSector, 0, 512);
  }
  UINT32 restore = oldMode;
  op.pfIoctl(KELDA4_IOCTL_SET_RECOVERY_MODE, &restore, op.pUser);
  return result;
}

}  // namespace

// Writes the FAT copies: each copy's first sector is the prepared FAT
// sector, the rest zeros, written straight to the physical device in
// buffer-sized bursts aligned to four-sector boundaries after the first.
INT32 _format_fat_write_table(t_format_param* pParam, UINT8* pFatSector, UINT32 dwReserved,
                              UINT32 dwFatLength) {
  const UINT16 d = pParam->wDevId;
  if (d >= kelda4_ldev_count) return KELDA4_ENOMEDIA;
  const t_logical_device_table_entry& l = stLDev[d];
  t_physical_device_table_entry* p = kelda4_ddm_pdev_of(d);
  if (!l.bActive || p == nullptr || !p->bActive) return KELDA4_ENOMEDIA;
  if (l.wTimeStamp != p->wTimeStamp) return KELDA4_EEJECT;
  const UINT32 bits = p->stPDI.dwSectorSizeBits;
  const UINT32 r = bits <= 9 ? 512u >> bits : 1;

  UINT8* buf = nullptr;
  UINT32 size = 0;
  bool fromDma = false;
  if (pfnDMA_MemoryGet != nullptr && pfnDMA_MemoryPut != nullptr) {
    for (size = KELDA4_FORMAT_DMA_BUFFER_MAX; size >= KELDA4_FORMAT_DMA_BUFFER_MIN; size /= 2) {
      buf = static_cast<UINT8*>(pfnDMA_MemoryGet(size));
      if (buf != nullptr) break;
    }
    if (buf == nullptr) return -1;
    fromDma = true;
    std::memset(buf, 0, size);
  } else {
    size = ess_pstack_free() & ~511u;
    if (size < 512) return -1;
    buf = static_cast<UINT8*>(_ess_pstack_get(size, 1));
    if (buf == nullptr) return -1;
  }
  const UINT32 bufSectors = size / 512;
  const t_physical_device_op& op = p->stOp;
  const UINT32 copyLen = r * dwFatLength;
  INT32 result = 0;
  for (UINT32 k = 0; k < pParam->dwNumFats && result == 0; k++) {
    UINT32 at = l.stLDI.dwStartSector + r * dwReserved + k * copyLen;
    const UINT32 end = at + copyLen;
    // First request: the FAT sector, then zeros to the next four-sector
    // boundary of the device.
    UINT32 n = (at / 4 + 1) * 4 - at;
    if (n < r) n = ((at + r + 3) / 4) * 4 - at;
    n = std::min({n, copyLen, bufSectors});
    std::memset(buf, 0, static_cast<size_t>(n) * 512);
    std::memcpy(buf, pFatSector, 512);
    result = Complete(op.pfWriteSector(at, buf, n, op.pUser), n);
    std::memset(buf, 0, 512);
    at += n;
    while (result == 0 && at < end) {
      n = std::min(bufSectors, end - at);
      result = Complete(op.pfWriteSector(at, buf, n, op.pUser), n);
      at += n;
    }
  }
  if (fromDma)
    pfnDMA_MemoryPut(buf);
  else
    _ess_pstack_put(buf, size);
  return result;
}

INT32 kelda4_format_fat(t_format_param* pParam) {
  if (pParam == nullptr) return KELDA4_EINVALID;
  t_format_geometry g;
  INT32 res = ChooseGeometry(pParam, &g);
  if (res < 0) return res;
  pParam->dwBytesPerSec = 512;
  pParam->dwBytesPerSecBits = 9;
  const UINT16 dev = pParam->wDevId;

  UINT8* sector = static_cast<UINT8*>(_ess_pstack_get(512, 1));
  if (sector == nullptr) return KELDA4_ENOMEM;
  UINT8* zero = static_cast<UINT8*>(_ess_pstack_get(512, 1));
  if (zero == nullptr) {
    _ess_pstack_put(sector, 512);
    return KELDA4_ENOMEM;
  }
  UINT8 label[11];
  LabelOf(pParam, label);
  do {
    // 1. A device with erase support is erased whole first.
    t_physical_device_table_entry* p = kelda4_ddm_pdev_of(dev);
    if (p != nullptr && (p->stPDI.dwFlag & KELDA4_PDEV_ERASE) && p->stOp.pfEraseSector) {
      const t_logical_device_table_entry& l = stLDev[dev];
      res = p->stOp.pfEraseSector(l.stLDI.dwStartSector, l.stLDI.dwSectorCount, p->stOp.pUser);
      if (res < 0) break;
    }
    // 2. No valid boot sector until the end.
    if ((res = WriteLogical(g, dev, 0, zero, 1)) < 0) break;
    // 3. The first FAT sector: entries 0 and 1 (FAT32 also the root's end of chain).
    if (g.type == enuFAT_FAT_TYPE_32) {
      kelda4_format_mark_fat(sector, 0, 0x0FFFFFFF, g.type);
      kelda4_format_mark_fat(sector, 1, 0xFFFFFFFF, g.type);
      kelda4_format_mark_fat(sector, 2, 0x0FFFFFFF, g.type);
    } else {
      kelda4_format_mark_fat(sector, 0, 0xFFFFFFFF, g.type);
      kelda4_format_mark_fat(sector, 1, 0xFFFFFFFF, g.type);
    }
    sector[0] = enuFAT_MEDIA_FIXED;
    // 4. The FAT copies.
    if ((res = _format_fat_write_table(pParam, sector, g.R, g.L)) < 0) break;
    // 5. Surface scan (never on FAT12).
    UINT32 bad = 0;
    if (!(pParam->enuFormatFlag & enuFORMAT_SCAN_SKIP) && g.type != enuFAT_FAT_TYPE_12) {
      if ((res = Scan(g, pParam, sector, &bad)) < 0) break;
    }
    // 6. Root directory.
    const UINT32 rootFirst = g.R + g.F * g.L;
    const UINT32 rootLen = g.type == enuFAT_FAT_TYPE_32 ? g.s : g.D;
    if ((res = WriteZeros(g, dev, rootFirst, rootLen, zero)) < 0) break;
    // 7. Volume label entry.
    if (std::memcmp(label, "           ", 11) != 0) {
      std::memset(sector, 0, 512);
      std::memcpy(sector, label, 11);
      sector[11] = 0x08;
      if ((res = WriteLogical(g, dev, rootFirst, sector, 1)) < 0) break;
    }
    // 8. The last sector of the volume.
    if ((res = WriteLogical(g, dev, g.n - 1, zero, 1)) < 0) break;
    // 9. Boot sector (its serial is the clock's seconds); FAT32: its
    // backup and FSInfo.
    BuildBootSector(g, label, static_cast<UINT32>(_SysGetClockTime()), sector);
    if ((res = WriteLogical(g, dev, 0, sector, 1)) < 0) break;
    if (g.type == enuFAT_FAT_TYPE_32) {
      if ((res = WriteLogical(g, dev, 6, sector, 1)) < 0) break;
      std::memset(sector, 0, 512);
      kelda4_put_le32(sector + 0, FSI_LEAD_SIG);
      kelda4_put_le32(sector + 484, FSI_STRUC_SIG);
      // The true free count: cluster 2 holds the root directory and the
      // clusters the scan marked bad are not free either.
      kelda4_put_le32(sector + FSI_OFFSET_FREE_COUNT, g.C - 1 - bad);
      kelda4_put_le32(sector + FSI_OFFSET_NXT_FREE, 2);
      sector[510] = 0x55;
      sector[511] = 0xAA;
      if ((res = WriteLogical(g, dev, 1, sector, 1)) < 0) break;
    }
    res = 0;
  } while (false);
  _ess_pstack_put(zero, 512);
  _ess_pstack_put(sector, 512);
  return res;
}

INT32 kelda4_fs_fat_format(t_format_param* pParam) { return kelda4_format_fat(pParam); }
