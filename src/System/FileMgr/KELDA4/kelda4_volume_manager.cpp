// Volume manager of the FAT library: the table of mounted volumes, the
// drive-letter index, the table of file-system kinds, mount and unmount,
// the volume-wide requests (statistics, check, format, controls, labels),
// and the library's start and end, which bring the layers up in a fixed
// order. The file system is reached only through the operation records it
// registers and fills at mount. Relies on every other layer.
#include <cstring>

#include "DAZA/kelda4_daza.h"
#include "SysBase.h"
#include "kelda4_internal.h"

// Ties a drive letter to a logical device and a registered file-system kind, then passes
// volume-wide requests to the function pointers held by the volume or the kind. A path such as /a/
// leads through gbVolumeIndex to a row of stVolumeTable, whose boot record names the logical
// device, while the row in stLDev names the volume in return. Mount claims a device, a volume row
// and a root file entry in that order and gives back what it holds on failure. The tables carry
// usable "free" marks once kelda4_vm_init has run, which kelda4_init does after setting the tuning
// values.
t_filesystem_table_entry stFilesystemTable[KELDA4_FILESYSTEM_MAX];
// A row is free while enuVOLUME_MOUNTED is clear and stBootRecord.wDevId equals
// kelda4_volume_count. During a mount wDevId already names the device although the flag is still
// clear.
t_volume_table_entry stVolumeTable[KELDA4_VOLUME_COUNT];
// Volume row for each letter, a at 0 to z at 25. A value of kelda4_volume_count or more means the
// letter is unused; with a count of 8, an entry of 8 is free.
UINT8 gbVolumeIndex[26];
// Collects a bit for each layer that started, so that kelda4_terminate can leave out the resets of
// layers that never came up.
UINT32 dwInitStatus = 0;
INT32 bIsKELDA4Intialized = 0;

namespace {
INT32 gbVmInitialised = 0;
// Row at which the next search for a free row begins. FreeVolumeRow points it at the row just
// released, so that row is tried first.
UINT16 gwVolumeHint = 0;
t_kelda4_phs_set_fn gpfPhsSet = nullptr;
const t_char kRorivi[] = {'R', 'O', 'R', 'I', 'V', 'I', 0};
const t_char kMmc0[] = {'/', 'd', 'e', 'v', '/', 'm', 'm', 'c', '0', 0};
// Eleven characters including four trailing spaces, the size of a FAT label field. The comparisons
// use memcmp over 11 bytes, so the padding counts.
const char kNoName[] = "NO NAME    ";

// Puts a row into the free state. Zeroing alone is not enough, because a wDevId of 0 is a valid
// device number and would make the row look taken.
void ClearVolumeRow(UINT16 i) {
  t_volume_table_entry& v = stVolumeTable[i];
  std::memset(&v, 0, sizeof v);
  v.wVolId = i;
  v.dwFlag = 0;
  // The free mark must not equal a real device number. Devices run from 0 to kelda4_ldev_count -
  // 1, so with both counts at 8 the mark 8 is out of reach; a larger device count would break
  // this.
  v.stBootRecord.wDevId = kelda4_volume_count;
  v.pstRoot = nullptr;
  // The list heads are set up after the memset, which would otherwise wipe them.
  t_list_init(&v.stBootRecord.o_files);
  t_list_init(&v.stLogFTE.stList);
  t_list_init(&v.stLogFTE.stListBCE);
}

void FreeVolumeRow(UINT16 i) {
  t_volume_table_entry& v = stVolumeTable[i];
  // The letter comes from the row's own name, so it must be read before ClearVolumeRow erases it.
  t_char letter = kelda4_towlower(v.sVolumeName[1]);
  // The index entry is reset only if it points at this row. After a failed mount the letter was
  // not entered yet, and the entry stays as it is.
  if (letter >= 'a' && letter <= 'z' && gbVolumeIndex[letter - 'a'] == i)
    gbVolumeIndex[letter - 'a'] = static_cast<UINT8>(kelda4_volume_count);
  ClearVolumeRow(i);
  gwVolumeHint = i;
}

// Finds a free row and stores the drive name in it, returning the row number. The name must have
// exactly three characters, as in "/a/"; the short form "/a" that kelda4_vm_get_volume_id accepts
// is refused here. The row does not count as taken until the mount writes its wDevId.
INT32 AllocateVolumeRow(const t_char* psVolume) {
  if (kelda4_wcslen(psVolume) != 3) return KELDA4_EINVALID;
  for (UINT16 k = 0; k < kelda4_volume_count; k++) {
    // The search wraps round: with a hint of 6 and 8 rows it visits 6, 7, 0, 1 and so on up to 5.
    UINT16 i = static_cast<UINT16>((gwVolumeHint + k) % kelda4_volume_count);
    if (!(stVolumeTable[i].dwFlag & enuVOLUME_MOUNTED) &&
        stVolumeTable[i].stBootRecord.wDevId == kelda4_volume_count) {
      gwVolumeHint = static_cast<UINT16>((i + 1) % kelda4_volume_count);
      std::memcpy(stVolumeTable[i].sVolumeName, psVolume, 3 * sizeof(t_char));
      stVolumeTable[i].sVolumeName[3] = 0;
      return i;
    }
  }
  return KELDA4_ENOMEM;
}

// Physical row of a device name with its digits removed.
INT32 PhysicalOf(const t_char* psDevName) { return kelda4_pdm_get_device_id(psDevName); }

// Publishes the card's FAT type after a successful mount. Devices other than /dev/mmc0 are
// ignored, and a type that is none of the three is reported as not formatted.
void ReportCardState(INT32 devId, const t_daza_boot_record& br) {
  if (kelda4_wcsicmp(stLDev[devId].szDeviceName, kMmc0) != 0) return;
  UINT32 v = PSV_MMC_INSERTED_NOTFORMATTED;
  if (br.enuFAT_Type == enuDAZA12)
    v = PSV_MMC_INSERTING_FAT12;
  else if (br.enuFAT_Type == enuDAZA16)
    v = PSV_MMC_INSERTING_FAT16;
  else if (br.enuFAT_Type == enuDAZA32)
    v = PSV_MMC_INSERTING_FAT32;
  kelda4_phs_set_status(PS_EXTSTORAGETYPE, v);
}

// Widens a fixed-size field that has no terminator. n may be at most 15 because of the local
// buffer, and out needs room for n + 1 characters. A zero byte in the field ends the text early.
void ToWide(const UINT8* src, UINT32 n, t_char* out) {
  char text[16];
  std::memcpy(text, src, n);
  text[n] = 0;
  UINT32 len = Kelda4UTF2Unicode(out, text, static_cast<INT32>(n));
  out[len] = 0;
}

// In a FAT directory entry byte 11 holds the attributes, and 0x08 alone means a volume label. The
// exact comparison keeps out long-name entries, whose attribute 0x0F also contains that bit. A
// first byte of 0 is an unused entry and 0xE5 a deleted one.
bool IsLabelEntry(const UINT8* e) { return e[11] == 0x08 && e[0] != 0 && e[0] != 0xE5; }
}  // namespace

// Passing null removes the hook, and status reports are then dropped.
void kelda4_set_phone_status_hook(t_kelda4_phs_set_fn fn) { gpfPhsSet = fn; }
void kelda4_phs_set_status(UINT32 dwItem, UINT32 dwValue) {
  if (gpfPhsSet) gpfPhsSet(dwItem, dwValue);
}

// A second call without a kelda4_vm_reset in between fails with KELDA4_EPROG and leaves the tables
// alone. The tuning values must be set beforehand, as the free marks are made from
// kelda4_volume_count.
INT32 kelda4_vm_init() {
  if (gbVmInitialised) return KELDA4_EPROG;
  std::memset(stFilesystemTable, 0, sizeof stFilesystemTable);
  for (UINT8& b : gbVolumeIndex) b = static_cast<UINT8>(kelda4_volume_count);
  for (UINT16 i = 0; i < KELDA4_VOLUME_COUNT; i++) ClearVolumeRow(i);
  gwVolumeHint = 0;
  gbVmInitialised = 1;
  return 0;
}

// Leaves the tables as they are; the next kelda4_vm_init rebuilds them.
INT32 kelda4_vm_reset() {
  gbVmInitialised = 0;
  return 0;
}

// Returns the row of a registered kind, comparing names without regard to case. A row counts as in
// use only if it has both the occupied flag and a pfReadBootRecord.
INT32 kelda4_vm_find_filesystem(const t_char* psName) {
  if (psName == nullptr) return KELDA4_EINVALID;
  for (UINT16 i = 0; i < kelda4_filesystem_max; i++) {
    const t_filesystem_table_entry& f = stFilesystemTable[i];
    if ((f.dwFlag & enuFILESYSTEM_OCCUPIED) && f.pfReadBootRecord &&
        kelda4_wcsicmp(f.sFilesystemName, psName) == 0)
      return i;
  }
  return KELDA4_ENOENT;
}

// Copies the caller's record into a free row. Four of the operations are required, while
// pfReadBootRecordInfo may be null.
INT32 kelda4_vm_register_filesystem(t_filesystem_table_entry* pEntry) {
  if (pEntry == nullptr || !pEntry->pfReadBootRecord || !pEntry->pfFormat || !pEntry->pfChkdsk ||
      !pEntry->pfFormatEx)
    return KELDA4_EINVALID;
  // Ends the name inside the caller's own record, so the comparisons below cannot run past its 16
  // characters.
  pEntry->sFilesystemName[15] = 0;
  INT32 freeRow = -1;
  for (UINT16 i = 0; i < kelda4_filesystem_max; i++) {
    const t_filesystem_table_entry& f = stFilesystemTable[i];
    bool active = (f.dwFlag & enuFILESYSTEM_OCCUPIED) && f.pfReadBootRecord;
    if (active && kelda4_wcsicmp(f.sFilesystemName, pEntry->sFilesystemName) == 0)
      return KELDA4_EBUSY;
    // The first free row is only remembered here. The scan goes on to the end, so a duplicate name
    // in a later row still gives KELDA4_EBUSY.
    if (!active && freeRow < 0) freeRow = i;
  }
  if (freeRow < 0) return KELDA4_ENOMEM;
  t_filesystem_table_entry& f = stFilesystemTable[freeRow];
  kelda4_wcsncpy(f.sFilesystemName, pEntry->sFilesystemName, 16);
  f.wCount = 0;
  f.wDummy = 0;
  f.dwFlag = pEntry->dwFlag | enuFILESYSTEM_OCCUPIED;
  f.pfReadBootRecord = pEntry->pfReadBootRecord;
  f.pfFormat = pEntry->pfFormat;
  f.pfFormatEx = pEntry->pfFormatEx;
  f.pfChkdsk = pEntry->pfChkdsk;
  f.pfReadBootRecordInfo = pEntry->pfReadBootRecordInfo;
  return 0;
}

INT32 kelda4_vm_unregister_filesystem(const t_char* psName) {
  if (psName == nullptr) return KELDA4_EINVALID;
  INT32 i = kelda4_vm_find_filesystem(psName);
  if (i < 0) return KELDA4_ENOENT;
  // wCount is the number of volumes mounted with this kind. Wiping the row while it is above zero
  // would leave them with an index to an empty record.
  if (stFilesystemTable[i].wCount != 0) return KELDA4_EBUSY;
  std::memset(&stFilesystemTable[i], 0, sizeof stFilesystemTable[i]);
  return 0;
}

// Accepts "/a", "/a/" and anything longer that starts with "/a/". The two failures mean different
// things to callers: KELDA4_EINVALIDPATH is a malformed path, KELDA4_ENOENT a valid letter with no
// volume, which is the answer a mount needs.
INT32 kelda4_vm_get_volume_id(const t_char* psPath) {
  if (psPath == nullptr || psPath[0] != '/' || psPath[1] == 0 || psPath[2] != '/') {
    // "/a" (two characters) also names the drive.
    if (!(psPath && psPath[0] == '/' && psPath[1] != 0 && psPath[2] == 0))
      return KELDA4_EINVALIDPATH;
  }
  // Letters work in either case: "/C/x" becomes 'c' and looks up entry 2.
  t_char c = kelda4_towlower(psPath[1]);
  if (c < 'a' || c - 'a' >= 26) return KELDA4_EINVALIDPATH;
  UINT8 v = gbVolumeIndex[c - 'a'];
  if (v >= kelda4_volume_count) return KELDA4_ENOENT;
  return v;
}

// The pointer leads into the live volume row, so it must not be kept beyond the unmount.
t_daza_boot_record* kelda4_vm_daza_of_device(INT32 dwDevId) {
  INT32 v = kelda4_vm_volume_of_device(dwDevId);
  return v < 0 ? nullptr : &stVolumeTable[v].stBootRecord.u.daza;
}

// Follows the link from device to volume and checks that the volume names the same device in
// return, so a one-sided link is answered with -1. The mounted flag is not tested, which lets the
// lookup work while a mount is still in progress.
INT32 kelda4_vm_volume_of_device(INT32 dwDevId) {
  if (dwDevId < 0 || dwDevId >= kelda4_ldev_count || !stLDev[dwDevId].bActive) return -1;
  INT16 v = stLDev[dwDevId].wVolId;
  if (v < 0 || v >= kelda4_volume_count) return -1;
  if (stVolumeTable[v].stBootRecord.wDevId != dwDevId) return -1;
  return v;
}

// Checks that the letter and the device are both unused, claims the rows, lets the file system
// read the boot record, and makes the volume reachable by its letter only after that has
// succeeded.
INT32 kelda4_vm_mount(const t_char* psDevName, const t_char* psVolume, const t_char* psFsName,
                      UINT32 dwFlag) {
  NimbKelda4DdmBurstClear();
  INT32 existing = kelda4_vm_get_volume_id(psVolume);
  if (existing >= 0) return KELDA4_EBUSY;
  // KELDA4_ENOENT is the good case: the letter is valid and unused. Other errors go back
  // unchanged.
  if (existing != KELDA4_ENOENT) return existing;
  // A device that already has a logical row is refused, so the same device name cannot be mounted
  // under two letters.
  if (kelda4_ddm_get_device_id(psDevName) >= 0) return KELDA4_EBUSY;
  INT32 pdev = PhysicalOf(psDevName);
  if (pdev < 0) return KELDA4_ENODEV;

  INT32 dev = kelda4_ddm_allocate(psDevName, pdev);
  if (dev < 0) return dev;
  INT32 vol = AllocateVolumeRow(psVolume);
  if (vol < 0) {
    kelda4_ddm_deallocate(dev);
    return vol;
  }
  INT32 fs = kelda4_vm_find_filesystem(psFsName);
  INT32 result = 0;
  // The error is stored instead of returned, because the device and volume rows are held by now
  // and the shared failure branch below must release them. A kind marked read-only can only be
  // mounted with KELDA4_MOUNT_RDONLY.
  if (fs < 0 ||
      ((stFilesystemTable[fs].dwFlag & enuFILESYSTEM_READ_ONLY) && !(dwFlag & KELDA4_MOUNT_RDONLY)))
    result = KELDA4_EINVALID;

  t_volume_table_entry& v = stVolumeTable[vol];
  t_file_table_entry* scratch = nullptr;
  INT32 rootIdx = -1;
  if (result == 0) {
    v.stBootRecord.wFilesystemIndex = static_cast<UINT16>(fs);
    // Removable media get the FAT mirror flag whatever the caller asked for.
    if (stPDev[pdev].stPDI.dwFlag & KELDA4_PDEV_REMOVABLE) dwFlag |= KELDA4_MOUNT_FAT_MIRROR;
    v.dwFlag = 0;
    v.dwRefCount = 0;
    // Temporary root entry for the boot-record call. It must go back to the pool on both the
    // failure and the success path.
    scratch = static_cast<t_file_table_entry*>(_ess_pstack_get(sizeof(t_file_table_entry), 1));
    if (scratch == nullptr) result = KELDA4_ENOMEM;
  }
  if (result == 0) {
    scratch->wVolId = static_cast<UINT16>(vol);
    t_list_init(&scratch->stList);
    t_list_init(&scratch->stListBCE);
    // Both directions of the link are set before pfReadBootRecord runs, so
    // kelda4_vm_volume_of_device already resolves this device during that call.
    v.stBootRecord.wDevId = static_cast<UINT16>(dev);
    stLDev[dev].wVolId = static_cast<INT16>(vol);
    v.pstRoot = scratch;  // the engine builds the root entry here
    result = stFilesystemTable[fs].pfReadBootRecord(&v, dwFlag);
    // The scratch entry goes back to the pool later, so the row must not keep pointing at it.
    v.pstRoot = nullptr;
    if (result >= 0) {
      // The lasting root entry is a row of the file table looked up from the scratch copy.
      // kelda4_vm_umount2 closes it again.
      rootIdx = kelda4_fm_find_file(scratch, KELDA4_FIND_COUNT_UP | KELDA4_FIND_CREATE);
      result = rootIdx < 0 ? rootIdx : 0;
    }
  }
  if (result < 0) {
    // What the mount changed (a journal replay that failed part way) is
    // written before the caches let the device go; a page the device
    // refuses is dropped all the same, as nothing of a device may stay
    // cached once its logical device is gone.
    kelda4_fcm_sync_dev(static_cast<UINT16>(dev), enuFCACHE_DISCARD);
    kelda4_bcm_sync_dev(static_cast<UINT16>(dev), enuBCACHE_FLUSH);
    kelda4_bcm_sync_dev(static_cast<UINT16>(dev), enuBCACHE_FLUSH | enuBCACHE_NOWRITE);
    FreeVolumeRow(static_cast<UINT16>(vol));
    kelda4_ddm_deallocate(dev);
    if (scratch) _ess_pstack_put(scratch, sizeof(t_file_table_entry));
    return result;
  }
  v.pstRoot = &stFileTable[rootIdx];
  v.pstRoot->dwFlags |= KELDA4_FTE_DIR;
  stFilesystemTable[fs].wCount++;
  v.dwFlag |= enuVOLUME_MOUNTED;
  if (dwFlag & KELDA4_MOUNT_IOCTL) v.dwFlag |= enuVOLUME_IOCTL;
  t_char letter = kelda4_towlower(psVolume[1]);
  // Path lookups find the volume from here on. Until this line they still answer KELDA4_ENOENT for
  // the letter.
  gbVolumeIndex[letter - 'a'] = static_cast<UINT8>(vol);
  ReportCardState(dev, v.stBootRecord.u.daza);
  _ess_pstack_put(scratch, sizeof(t_file_table_entry));
  return 0;
}

// Without KELDA4_UMOUNT_FORCE, a volume with references or a failing file-system unmount stays
// mounted and the error is returned. With it, the teardown goes through in both cases and the
// result is 0.
INT32 kelda4_vm_umount2(const t_char* psVolume, UINT32 dwFlag) {
  INT32 vol = kelda4_vm_get_volume_id(psVolume);
  if (vol == KELDA4_EINVALIDPATH) return vol;
  if (vol < 0) return KELDA4_EINVALID;
  t_volume_table_entry& v = stVolumeTable[vol];
  const bool force = dwFlag & KELDA4_UMOUNT_FORCE;
  if (!force && v.dwRefCount > 0) return KELDA4_EBUSY;
  // A volume without an unmount operation is treated as unmounted successfully.
  INT32 r = v.fsOp.vOp.pfUmount_f ? v.fsOp.vOp.pfUmount_f(vol) : 0;
  if (r < 0 && !force) return r;  // still mounted: the caller must see why
  UINT16 dev = v.stBootRecord.wDevId;
  if (r < 0) {
    // Forced removal after a failed unmount: nothing of the device may stay
    // cached once its logical device is gone.
    kelda4_bcm_sync_dev(dev, enuBCACHE_FLUSH | enuBCACHE_NOWRITE);
    kelda4_fcm_sync_dev(dev, enuFCACHE_DISCARD | enuFCACHE_NOWRITE);
  }
  kelda4_fm_dir_clean_up(static_cast<UINT32>(vol), KELDA4_OFTE_LOST);
  if (v.pstRoot) kelda4_fm_file_close(v.pstRoot);
  kelda4_fm_file_clean_up(static_cast<UINT32>(vol));
  kelda4_pcm_flush_dev(static_cast<UINT32>(vol));
  // Copied before FreeVolumeRow zeroes the row. Read afterwards it would be 0, and the count of
  // the wrong kind could drop.
  UINT16 fs = v.stBootRecord.wFilesystemIndex;
  kelda4_ddm_deallocate(dev);
  FreeVolumeRow(static_cast<UINT16>(vol));
  // The test for a non-zero count keeps it from wrapping below zero.
  if (fs < kelda4_filesystem_max && stFilesystemTable[fs].wCount) stFilesystemTable[fs].wCount--;
  return 0;
}

INT32 kelda4_vm_umount(const t_char* psVolume) {
  NimbKelda4DdmBurstClear();
  return kelda4_vm_umount2(psVolume, 0);
}

// An unused letter is reported as KELDA4_EACCESS here. The result record is zeroed once the letter
// resolves and is left untouched on earlier errors.
INT32 kelda4_vm_statfs(const t_char* psVolume, t_statfs* pStat) {
  if (psVolume == nullptr || pStat == nullptr) return KELDA4_EINVALID;
  INT32 vol = kelda4_vm_get_volume_id(psVolume);
  if (vol == KELDA4_ENOENT) return KELDA4_EACCESS;
  if (vol < 0) return vol;
  std::memset(pStat, 0, sizeof *pStat);
  t_volume_table_entry& v = stVolumeTable[vol];
  if (!(v.dwFlag & enuVOLUME_MOUNTED)) return KELDA4_ENOENT;
  if (v.fsOp.vOp.pfStatFs == nullptr) return KELDA4_ENOSUPPORT;
  return v.fsOp.vOp.pfStatFs(vol, pStat);
}

// Works on a device that already has a logical row; it does not allocate one.
INT32 kelda4_vm_chkdsk(const t_char* psDevName, const t_char* psFsName, UINT32 dwFlag) {
  if (psDevName == nullptr || psFsName == nullptr) return KELDA4_EINVALID;
  INT32 dev = kelda4_ddm_get_device_id(psDevName);
  if (dev < 0) return dev;
  t_logical_device_table_entry& l = stLDev[dev];
  t_physical_device_table_entry* p = kelda4_ddm_pdev_of(dev);
  if (p == nullptr || !p->bActive) return KELDA4_ENOMEDIA;
  // The logical row keeps the time stamp of the physical device it belongs to. If the two differ,
  // the row no longer matches the device and the check is refused.
  if (!l.bActive || l.wTimeStamp != p->wTimeStamp) return KELDA4_ENODEV;
  INT32 vol = kelda4_vm_volume_of_device(dev);
  if (vol >= 0 && (stVolumeTable[vol].dwFlag & enuVOLUME_IOCTL)) return KELDA4_EACCESS;
  INT32 fs = kelda4_vm_find_filesystem(psFsName);
  if (fs < 0) return KELDA4_EINVALID;
  return stFilesystemTable[fs].pfChkdsk(vol, dwFlag);
}

// Formats a device that is not in use. It takes a logical device for the duration of the call and
// releases it whatever the outcome.
INT32 kelda4_vm_format_ex(const t_char* psDevName, const t_char* psFsName, t_fmt_param* pParam) {
  if (psDevName == nullptr || psFsName == nullptr || pParam == nullptr ||
      kelda4_wcscmp(psFsName, kRorivi) != 0)
    return KELDA4_EINVALID;
  if (pParam->psFilesystem == nullptr) return KELDA4_EINVALID;
  // Unless the scan is skipped, the caller's buffer must hold a whole cluster: 8 sectors per
  // cluster need at least 4096 bytes.
  if (!(pParam->dwFormatFlag & enuFORMAT_SCAN_SKIP) &&
      pParam->dwBufferSize < pParam->dwSectorsPerCluster * 512)
    return KELDA4_EPROG;
  INT32 pdev = PhysicalOf(psDevName);
  if (pdev < 0) return KELDA4_EINVALID;
  INT32 existing = kelda4_ddm_get_device_id(psDevName);
  if (existing >= 0) return KELDA4_EBUSY;
  // KELDA4_ENODEV is the wanted answer, meaning that no logical device exists for this name yet.
  if (existing != KELDA4_ENODEV) return KELDA4_EINVALID;
  INT32 dev = kelda4_ddm_allocate(psDevName, pdev);
  if (dev < 0) return dev;
  INT32 result;
  if (!stLDev[dev].bActive) {
    result = KELDA4_ENODEV;
  } else {
    INT32 fs = kelda4_vm_find_filesystem(psFsName);
    result = fs < 0 ? KELDA4_EINVALID : stFilesystemTable[fs].pfFormatEx(dev, pParam);
  }
  kelda4_ddm_deallocate(dev);
  return result;
}

// Short form of kelda4_vm_format_ex. dwClusterSize counts sectors, not bytes, and the skipped scan
// is what lets the zero buffer size pass the check there.
INT32 kelda4_vm_format(const t_char* psDevName, const t_char* psFsName, const t_char* psName,
                       UINT32 dwClusterSize) {
  t_fmt_param param;
  std::memset(&param, 0, sizeof param);
  param.psFilesystem = psName;
  param.dwSectorsPerCluster = dwClusterSize;
  param.dwFormatFlag = enuFORMAT_SCAN_SKIP;
  return kelda4_vm_format_ex(psDevName, psFsName, &param);
}

INT32 kelda4_vm_flush_caches() {
  for (UINT16 i = 0; i < kelda4_volume_count; i++) {
    t_volume_table_entry& v = stVolumeTable[i];
    if (!(v.dwFlag & enuVOLUME_MOUNTED)) continue;
    kelda4_bcm_sync_dev(v.stBootRecord.wDevId, enuBCACHE_FLUSH);
    kelda4_fcm_sync_dev(v.stBootRecord.wDevId, enuFCACHE_SYNC);
    kelda4_fs_daza_write_fsinfo(i);
  }
  kelda4_pcm_flush_dev(kelda4_volume_count);
  return 0;
}

// Commands fall into three groups, tested in this order. Flush and info need no device, commands
// with a KELDA4_IOCTL_PDEV_MASK bit go to the physical device and work without a mounted volume,
// and the rest go to the file system of the volume bound to the device.
INT32 kelda4_vm_ioctl(const t_char* psDevName, UINT32 dwCommand, void* pBuff) {
  if (dwCommand == KELDA4_IOCTL_FLUSH_CACHE) return kelda4_vm_flush_caches();
  if (dwCommand == KELDA4_IOCTL_KELDA4_GET_INFO) {
    if (pBuff == nullptr) return KELDA4_EINVALID;
    t_filesystem_info* info = static_cast<t_filesystem_info*>(pBuff);
    std::memset(info, 0, sizeof *info);
    for (UINT16 i = 0; i < kelda4_volume_count; i++) {
      if (stVolumeTable[i].dwFlag & enuVOLUME_MOUNTED) {
        info->wNumVolumes++;
        // One bit per mounted row: volumes 0 and 2 give a map of 5.
        info->wVolumeMap = static_cast<UINT16>(info->wVolumeMap | (1u << i));
      }
    }
    // Despite the field names, these three values are the entries still free at the moment, not
    // the configured limits.
    info->wMaxFiles = kelda4_fm_free_file_entries();
    info->wMaxOpenFiles = kelda4_fm_free_ofile_entries();
    for (UINT32 i = 0; i < kelda4_dir_open_max; i++)
      if (stDIRs[i].fd == -1) info->wMaxOpenDirs++;
    return 0;
  }
  if (psDevName == nullptr) return KELDA4_EINVALID;
  INT32 pdev = PhysicalOf(psDevName);
  if (pdev < 0) return pdev;
  t_physical_device_table_entry& p = stPDev[pdev];
  if (!p.bActive) return KELDA4_ENOMEDIA;
  // A buffer is required from here on, even for the init, open and close commands that do not use
  // it.
  if (pBuff == nullptr) return KELDA4_EINVALID;
  if (dwCommand & KELDA4_IOCTL_PDEV_MASK) {
    const t_physical_device_op& op = p.stOp;
    t_physical_device_ioctl* rq = static_cast<t_physical_device_ioctl*>(pBuff);
    switch (dwCommand) {
      case KELDA4_IOCTL_PDEV_INIT:
        return op.pfInit ? op.pfInit(op.pUser) : KELDA4_EINVALID;
      case KELDA4_IOCTL_PDEV_OPEN:
        return op.pfOpen(op.pUser);
      case KELDA4_IOCTL_PDEV_CLOSE:
        return op.pfClose(op.pUser);
      case KELDA4_IOCTL_PDEV_STAT:
        return op.pfReadStatus(static_cast<t_physical_device_info*>(pBuff), op.pUser);
      default:
        return op.pfIoctl(dwCommand, rq, op.pUser);
    }
  }
  INT32 dev = kelda4_ddm_get_device_id(psDevName);
  if (dev < 0) return dev;
  INT32 vol = kelda4_vm_volume_of_device(dev);
  if (vol < 0) return KELDA4_ENODEV;
  t_volume_table_entry& v = stVolumeTable[vol];
  // Raw sector writes are stopped here for a read-only volume, before the file system sees the
  // request.
  if (dwCommand == KELDA4_IOCTL_LDEV_WRITE_SECTOR && (v.dwFlag & enuVOLUME_READ_ONLY))
    return KELDA4_EACCESS;
  if (v.fsOp.vOp.pfIOCtl == nullptr) return KELDA4_ENOSUPPORT;
  // This operation receives the device number, whereas pfStatFs and pfUmount_f receive the volume
  // number.
  return v.fsOp.vOp.pfIOCtl(dev, dwCommand, pBuff);
}

INT32 kelda4_vm_fsctl(const t_char* psVolume, UINT32 dwCommand, void* pBuff) {
  if (psVolume == nullptr) return KELDA4_EINVALID;
  INT32 vol = kelda4_vm_get_volume_id(psVolume);
  if (vol == KELDA4_ENOENT) return KELDA4_EACCESS;
  if (vol < 0) return KELDA4_EINVALID;
  t_volume_table_entry& v = stVolumeTable[vol];
  if (v.fsOp.vOp.pfFSCtl == nullptr) return KELDA4_ENOSUPPORT;
  return v.fsOp.vOp.pfFSCtl(&v, dwCommand, pBuff);
}

// Answers from the boot record kept in the volume row, without reading the device. Volumes mounted
// with KELDA4_MOUNT_IOCTL are refused.
INT32 kelda4_vm_get_volume_info(const t_char* psVolume, t_volume_ex_info* pInfo) {
  if (psVolume == nullptr || pInfo == nullptr) return KELDA4_EINVALID;
  INT32 vol = kelda4_vm_get_volume_id(psVolume);
  if (vol == KELDA4_ENOENT) return KELDA4_EINVALIDPATH;
  if (vol < 0) return vol;
  t_volume_table_entry& v = stVolumeTable[vol];
  if (v.dwFlag & enuVOLUME_IOCTL) return KELDA4_EACCESS;
  std::memset(pInfo, 0, sizeof *pInfo);
  if (kelda4_vm_find_filesystem(kRorivi) < 0) return KELDA4_EINVALID;
  if (v.dwFlag & enuVOLUME_MOUNTED) {
    pInfo->bFormatted = 1;
    pInfo->bMounted = 1;
    const t_volume_info& vi = v.stBootRecord.u.daza.stVolumeInfo;
    // The two FAT fields are 11 and 8 bytes long, so the outputs need 12 and 9 characters with the
    // terminator.
    ToWide(vi.sVolLab, 11, pInfo->sVolLab);
    ToWide(vi.sFileSysType, 8, pInfo->sFileSysType);
  }
  return 0;
}

// Mounted volume of a drive path for the label calls: -11 for a bad path,
// -13 for a free letter.
static INT32 LabelVolume(const t_char* psVolume) {
  INT32 vol = kelda4_vm_get_volume_id(psVolume);
  if (vol == KELDA4_EINVALIDPATH) return vol;
  if (vol < 0 || !(stVolumeTable[vol].dwFlag & enuVOLUME_MOUNTED)) return KELDA4_EFAULT;
  return vol;
}

// Writes exactly 11 space-padded bytes to pLabel, without a terminator. A label entry in the root
// directory comes first, then the label in the boot sector, and "NO NAME" remains if neither gives
// one.
INT32 kelda4_vm_get_vol_label(const t_char* psVolume, char* pLabel) {
  if (psVolume == nullptr || pLabel == nullptr) return KELDA4_EINVALID;
  INT32 vol = LabelVolume(psVolume);
  if (vol < 0) return vol;
  UINT16 dev = stVolumeTable[vol].stBootRecord.wDevId;
  UINT8* boot = static_cast<UINT8*>(_ess_pstack_get(KELDA4_SECTOR_SIZE, 0));
  if (boot == nullptr) return KELDA4_ENOMEM;
  INT32 result = kelda4_bcm_read_sector(dev, 0, 1, boot, enuBCACHE_DIRECTIO | enuBCACHE_NOCACHE);
  if (result >= 0) {
    // A 16-bit FAT size of zero at offset 22 is the sign of FAT32, which keeps its label at offset
    // 71. FAT12 and FAT16 keep it at 43.
    const UINT8* bootLabel = boot + (kelda4_le16(boot + 22) == 0 ? 71 : 43);
    // The root directory's first sector (FAT32: of the root cluster).
    UINT32 rootSector = kelda4_fs_daza_root_sector_of_bpb(boot);
    std::memcpy(pLabel, kNoName, 11);
    t_bcache_entry* e = kelda4_bcm_get_sector(static_cast<INT16>(dev), rootSector, enuBCACHE_READ);
    if (e == nullptr) {
      result = KELDA4_EIO;
    } else {
      for (UINT32 k = 0; k < KELDA4_SECTOR_SIZE / 32; k++) {
        const UINT8* ent = e->pBuff + k * 32;
        // An entry that itself says "NO NAME" is passed over, so a real label in the boot sector
        // can still be used.
        if (IsLabelEntry(ent) && std::memcmp(ent, kNoName, 11) != 0) {
          std::memcpy(pLabel, ent, 11);
          break;
        }
      }
      // The boot sector's label counts only if the directory gave none and it is neither the
      // placeholder nor marked empty or deleted.
      if (std::memcmp(bootLabel, kNoName, 11) != 0 && std::memcmp(pLabel, kNoName, 11) == 0 &&
          bootLabel[0] != 0 && bootLabel[0] != 0xE5)
        std::memcpy(pLabel, bootLabel, 11);
    }
  }
  _ess_pstack_put(boot, KELDA4_SECTOR_SIZE);
  return result;
}

// Stores the label in the boot sector and in the root directory's label entry. It copies 11 bytes
// without looking for a terminator, so pLabel must be padded to that length.
INT32 kelda4_vm_set_vol_label(const t_char* psVolume, const char* pLabel) {
  if (psVolume == nullptr || pLabel == nullptr) return KELDA4_EINVALID;
  INT32 vol = LabelVolume(psVolume);
  if (vol < 0) return vol;
  if (stVolumeTable[vol].dwFlag & enuVOLUME_READ_ONLY) return KELDA4_EROFS;
  UINT16 dev = stVolumeTable[vol].stBootRecord.wDevId;
  UINT8* boot = static_cast<UINT8*>(_ess_pstack_get(KELDA4_SECTOR_SIZE, 0));
  if (boot == nullptr) return KELDA4_ENOMEM;
  INT32 result = kelda4_bcm_read_sector(dev, 0, 1, boot, enuBCACHE_DIRECTIO | enuBCACHE_NOCACHE);
  if (result >= 0) {
    std::memcpy(boot + (kelda4_le16(boot + 22) == 0 ? 71 : 43), pLabel, 11);
    result = kelda4_bcm_write_sector(dev, 0, 1, boot, enuBCACHE_DIRECTIO, nullptr);
    UINT32 rootSector = kelda4_fs_daza_root_sector_of_bpb(boot);
    t_bcache_entry* e = kelda4_bcm_get_sector(static_cast<INT16>(dev), rootSector, enuBCACHE_READ);
    if (e != nullptr) {
      for (UINT32 k = 0; k < KELDA4_SECTOR_SIZE / 32; k++) {
        UINT8* ent = e->pBuff + k * 32;
        // Renames a label entry that is already there. If the sector holds none, the new label
        // stands in the boot sector alone, where kelda4_vm_get_vol_label falls back to it.
        if (ent[11] == 0x08 && ent[0] != 0xE5) {
          std::memcpy(ent, pLabel, 11);
          ent[11] = 0x08;
          UINT16 date = 0, time = 0;
          kelda4_get_time(&date, &time, nullptr);
          // Bytes 22 and 24 of a FAT directory entry hold the time and date of the last write.
          kelda4_put_le16(ent + 22, time);
          kelda4_put_le16(ent + 24, date);
          kelda4_bcm_set_dirty(e, nullptr);
          INT32 w = kelda4_bcm_put_sector(e, enuBCACHE_DIRECTIO | enuBCACHE_DIRTY, nullptr);
          // An earlier error from the boot sector write is kept and not replaced by this one.
          if (w < 0 && result >= 0) result = w;
          break;
        }
      }
    }
  }
  _ess_pstack_put(boot, KELDA4_SECTOR_SIZE);
  return result;
}

// ---------------------------------------------------------------------------
// Library start and end
// ---------------------------------------------------------------------------
INT32 kelda4_terminate() {
  // Results are combined with OR, so one negative code keeps the total negative. The sign is
  // reliable but the value need not be a real code: -2 | -5 gives -1.
  INT32 result = 0;
  // Files are closed first, while their volumes and devices still exist.
  if (dwInitStatus & KELDA4_INIT_STATUS_FM_INIT) result |= kelda4_fm_closeall();
  if ((dwInitStatus & KELDA4_INIT_STATUS_SEMAPHORE) &&
      !(dwInitStatus & KELDA4_INIT_STATUS_SEMAPHORE_LOCK))
    dwInitStatus |= KELDA4_INIT_STATUS_SEMAPHORE_LOCK;
  if (dwInitStatus & KELDA4_INIT_STATUS_FM_INIT) kelda4_fm_release_all_tables();
  for (UINT32 i = 0; i < KELDA4_DIR_OPEN_MAX; i++) stDIRs[i].fd = -1;
  if (dwInitStatus & KELDA4_INIT_STATUS_VM_INIT) {
    for (UINT16 i = 0; i < kelda4_volume_count; i++) {
      t_volume_table_entry& v = stVolumeTable[i];
      if (!(v.dwFlag & enuVOLUME_MOUNTED)) continue;
      // A failing unmount is noted in the result but does not stop the teardown of this volume or
      // the next.
      if (v.fsOp.vOp.pfUmount_f) result |= v.fsOp.vOp.pfUmount_f(i);
      result |= kelda4_fm_file_clean_up(i);
      UINT16 fs = v.stBootRecord.wFilesystemIndex;
      if (fs < kelda4_filesystem_max && stFilesystemTable[fs].wCount)
        stFilesystemTable[fs].wCount--;
      kelda4_pcm_flush_dev(i);
      // The device number is saved because FreeVolumeRow resets it before the device is
      // deallocated.
      UINT16 dev = v.stBootRecord.wDevId;
      kelda4_fcm_sync_dev(dev, enuFCACHE_DISCARD);
      // Nothing of a device may stay cached once its logical device is gone.
      kelda4_bcm_sync_dev(dev, enuBCACHE_FLUSH | enuBCACHE_NOWRITE);
      FreeVolumeRow(i);
      kelda4_ddm_deallocate(dev);
    }
  }
  if (dwInitStatus & KELDA4_INIT_STATUS_PDM_INIT) result |= kelda4_pdm_reset();
  if (dwInitStatus & KELDA4_INIT_STATUS_DDM_INIT) result |= kelda4_ddm_reset();
  if (dwInitStatus & KELDA4_INIT_STATUS_BCM_INIT) result |= kelda4_bcm_reset();
  if (dwInitStatus & KELDA4_INIT_STATUS_FC_INIT) result |= kelda4_fat_cache_reset();
  if (dwInitStatus & KELDA4_INIT_STATUS_VM_INIT) result |= kelda4_vm_reset();
  if (dwInitStatus & KELDA4_INIT_STATUS_MEMORY) result |= kelda4_memory_reset();
  // The path cache has no start bit and no place in kLayers, so its reset does not depend on
  // dwInitStatus.
  result |= kelda4_pcm_reset();
  if (dwInitStatus & KELDA4_INIT_STATUS_FM_INIT) result |= kelda4_fm_reset();
  // Nothing is started any more: a second end (or a failed start) must not
  // reset layers again as if they were running.
  dwInitStatus = 0;
  bIsKELDA4Intialized = 0;
  return result;
}

// Starts the layers one after another and stops at the first failure, undoing the ones already up.
// A call while the library is running fails with KELDA4_EINITIALIZED and changes no table.
INT32 kelda4_init() {
  if (bIsKELDA4Intialized == 1) {
    KELDA4_SET_ERRNO(KELDA4_EINITIALIZED);
    return KELDA4_EINITIALIZED;
  }
  INT32 r = kelda4_memory_init();
  ess_pstack_init();
  dwInitStatus |= KELDA4_INIT_STATUS_MEMORY;
  // Must come before the layers, which use these counts; it also clears bIsKELDA4Intialized and
  // frees the directory slots.
  kelda4_init_constants();
  dwInitStatus |= KELDA4_INIT_STATUS_SEMAPHORE | KELDA4_INIT_STATUS_SEMAPHORE_LOCK;
  struct Layer {
    INT32 (*init)();
    UINT32 bit;
  };
  // The order matters. For example, kelda4_vm_init zeroes stFilesystemTable, so a kind registered
  // before it would be lost.
  static const Layer kLayers[] = {
      {kelda4_pdm_init, KELDA4_INIT_STATUS_PDM_INIT},
      {kelda4_ddm_init, KELDA4_INIT_STATUS_DDM_INIT},
      {kelda4_bcm_init, KELDA4_INIT_STATUS_BCM_INIT},
      {kelda4_fat_cache_init, KELDA4_INIT_STATUS_FC_INIT},
      {kelda4_vm_init, KELDA4_INIT_STATUS_VM_INIT},
      {kelda4_fs_daza_init, KELDA4_INIT_STATUS_DAZA_INIT},
      {kelda4_fm_init, KELDA4_INIT_STATUS_FM_INIT},
  };
  for (const Layer& l : kLayers) {
    if (r < 0) break;
    r = l.init();
    // The bit is set after success only, so a layer that failed to start is not reset by
    // kelda4_terminate.
    if (r >= 0) dwInitStatus |= l.bit;
  }
  dwInitStatus &= ~static_cast<UINT32>(KELDA4_INIT_STATUS_SEMAPHORE_LOCK);
  if (r < 0) {
    // The caller gets the start error in r; the result of the cleanup is dropped.
    kelda4_terminate();
    KELDA4_SET_ERRNO(r);
    return r;
  }
  bIsKELDA4Intialized = 1;
  return 0;
}
