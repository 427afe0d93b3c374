// Volume-level services of the DAZA engine for the layers around it: the
// rescue walk that tells the rescue facility where a volume's metadata
// lies on the physical device (partition table, boot area, FAT, root
// directory), and free-space cleaning, which tells a flash device which
// runs of sectors belong to free clusters so it can discard them.
//
// Positions are physical hardware sectors: the logical device's start is
// added. The walk keeps its state in the caller's context, one position per
// call; every loop over the FAT is bounded by the data area.
// Relies on the FAT-entry access, the volume table and the logical devices.
#include <cstring>

#include "SysBase.h"
#include "kelda4_daza_journal.h"

namespace {
t_daza_boot_record* BR(t_volume_table_entry* v) { return &v->stBootRecord.u.daza; }

void Fill(t_rescue_info* info, UINT32 type, UINT32 writeTo, UINT32 readFrom, UINT32 embedded,
          UINT32 length) {
  info->enuTypes = type;
  info->dwWriteTo = writeTo;
  info->dwReadFrom = readFrom;
  info->bEmbedded = embedded;
  info->dwLength = length;
}

// One run of physically consecutive clusters of the chain from `first`:
// its length in clusters and the cluster after it (the chain's end value
// when it ends).
INT32 _daza_rescue_walk_cluster_chain(t_volume_table_entry* v, UINT32 first, UINT32* pdwRun,
                                      UINT32* pdwNext) {
  t_daza_boot_record* br = BR(v);
  UINT32 cur = first, run = 1;
  for (;;) {
    UINT32 val = 0;
    INT32 r = kelda4_fs_daza_cache_get(v->wVolId, cur, &val);
    if (r < 0) return r;
    if (val == cur + 1 && kelda4_fs_daza_valid_cluster(br, val) && run < br->dwDataClusterCount) {
      cur = val;
      run++;
      continue;
    }
    *pdwRun = run;
    *pdwNext = kelda4_fs_daza_valid_cluster(br, val) ? val : DAZA32_END;
    return 0;
  }
}

// Bridges the volume's operation slot (volume id, request) to the walk.
INT32 RescueSlot(INT32, void* p) {
  if (p == nullptr) return KELDA4_EINVALID;
  t_rescue_request* rq = static_cast<t_rescue_request*>(p);
  return kelda4_fs_daza_rescue_get_meta_position(rq->pCtx, rq->pInfo);
}
}  // namespace

INT32 kelda4_fs_daza_rescue_get_meta_position(t_rescue_context* ctx, t_rescue_info* info) {
  if (ctx == nullptr || info == nullptr || ctx->wVolId >= KELDA4_VOLUME_COUNT)
    return KELDA4_EINVALID;
  t_volume_table_entry* v = &stVolumeTable[ctx->wVolId];
  t_daza_boot_record* br = BR(v);
  UINT16 dev = v->stBootRecord.wDevId;
  if (dev >= KELDA4_LDEV_COUNT) return KELDA4_ENODEV;
  t_physical_device_table_entry* p = kelda4_ddm_pdev_of(dev);
  if (p == nullptr) return KELDA4_ENODEV;
  const UINT32 bits = br->dwHW_SectorCountBits;
  const UINT32 base = stLDev[dev].stLDI.dwStartSector;
  for (;;) {
    switch (ctx->pvReserved1) {
      case enuSTATE_BPB:
        Fill(info, enuRESCUE_DAZA_BPB, base, base, 1, br->dwReservedSectors << bits);
        ctx->pvReserved1 = enuSTATE_FAT;
        return 0;
      case enuSTATE_FAT:
        if (br->dwNumFATs < 2) {
          ctx->pvReserved1 = enuSTATE_ROOTDIR;
          ctx->pvReserved2 = 0;
          continue;
        }
        Fill(info, enuRESCUE_DAZA_FAT, base + (br->dwReservedSectors << bits),
             base + ((br->dwReservedSectors + br->dwFATSz) << bits), 0, br->dwFATSz << bits);
        ctx->pvReserved1 = enuSTATE_ROOTDIR;
        ctx->pvReserved2 = 0;
        return 0;
      case enuSTATE_ROOTDIR: {
        if (br->enuFAT_Type != enuDAZA32) {
          UINT32 at = base + (br->dwFirstRootSector << bits);
          Fill(info, enuRESCUE_DAZA_ROOTDIR, at, at, 1, br->dwRootSectors << bits);
          ctx->pvReserved1 = enuSTATE_END;
          return 0;
        }
        UINT32 first =
            ctx->pvReserved2 == 0 ? br->dwRootCluster : static_cast<UINT32>(ctx->pvReserved2);
        if (!kelda4_fs_daza_valid_cluster(br, first)) {
          ctx->pvReserved1 = enuSTATE_END;
          continue;
        }
        UINT32 run = 0, next = 0;
        INT32 r = _daza_rescue_walk_cluster_chain(v, first, &run, &next);
        if (r < 0) return r;
        UINT32 at =
            base + ((((first - 2) << br->dwClusterSizeBits) + br->dwFirstDataSector) << bits);
        Fill(info, enuRESCUE_DAZA_ROOTDIR, at, at, 1, (run << br->dwClusterSizeBits) << bits);
        ctx->pvReserved2 = next;
        return 0;
      }
      case enuSTATE_END:
        Fill(info, enuRESCUE_EOR, 0, 0, 0, 0);
        return 0;
      case enuSTATE_MBR:
      default:
        if (base == p->stPDI.dwStartSector) {
          ctx->pvReserved1 = enuSTATE_BPB;
          continue;
        }
        Fill(info, enuRESCUE_MBR, p->stPDI.dwStartSector, p->stPDI.dwStartSector, 1, 1);
        ctx->pvReserved1 = enuSTATE_BPB;
        return 0;
    }
  }
}

namespace {
// Free clusters in a row from `c`, up to `end` (exclusive).
INT32 _misc_get_contiguous_free_cluster_count(t_volume_table_entry* v, UINT32 c, UINT32 end,
                                              UINT32* pdwCount) {
  UINT32 n = 0;
  while (c + n < end) {
    UINT32 val = 0;
    INT32 r = kelda4_fs_daza_cache_get(v->wVolId, c + n, &val);
    if (r < 0) return r;
    if (val != 0) break;
    n++;
  }
  *pdwCount = n;
  return 0;
}
}  // namespace

INT32 kelda4_fs_daza_misc_clean_nand(t_volume_table_entry* v, t_ioctl_fat_clean_nand* rq) {
  if (rq == nullptr) return KELDA4_EINVALID;
  UINT16 dev = v->stBootRecord.wDevId;
  t_physical_device_table_entry* p = kelda4_ddm_pdev_of(dev);
  if (p == nullptr || !(p->stPDI.dwFlag & KELDA4_PDEV_ERASE)) return KELDA4_ENOSUPPORT;
  t_daza_boot_record* br = BR(v);
  const UINT32 last = br->dwDataClusterCount + 1;  // last data cluster
  UINT32 start = rq->dwStartCluster, count = rq->dwClusterCount;
  if (start > last || count == 0) return 0;
  if (start < 2) {
    UINT32 cut = 2 - start;
    if (count <= cut) return 0;
    count -= cut;
    start = 2;
  }
  UINT64 end64 = static_cast<UINT64>(start) + count;
  UINT32 end = end64 > static_cast<UINT64>(last) + 1 ? last + 1 : static_cast<UINT32>(end64);
  UINT32 c = start;
  while (c < end) {
    UINT32 n = 0;
    INT32 r = _misc_get_contiguous_free_cluster_count(v, c, end, &n);
    if (r < 0) return r;
    if (n == 0) {
      c++;
      continue;
    }
    t_logical_device_ioctl io;
    std::memset(&io, 0, sizeof io);
    io.dwSectorNo = (((c - 2) << br->dwClusterSizeBits) + br->dwFirstDataSector)
                    << br->dwHW_SectorCountBits;
    io.dwCount = (n << br->dwClusterSizeBits) << br->dwHW_SectorCountBits;
    r = kelda4_ddm_ioctl(dev, KELDA4_IOCTL_LDEV_ERASE_SECTOR, &io);
    if (r < 0) return r;
    c += n;
  }
  return 0;
}

void kelda4_fs_daza_fill_rescue_operation(t_filesystem_operation* pOp) {
  pOp->vOp.pfGetRescueInfo = RescueSlot;
}
