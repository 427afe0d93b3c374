// Storage control of the file manager (see FmStorage.h): the card and
// mass-storage events that "FmAsyncTask" runs for the device ports'
// indications, with their mounts, unmounts, phone-status updates and notify
// events; the backup folder's write-protection switch and the fdisk command;
// the start-up check of the main FAT volume's boot sector; the factory file
// list look-up; and the storage diagnostics.
//
// The card and mass-storage events hold the file manager's recursive mutex
// for their whole run, mounts and directory operations included; the wait
// for the boot manager's handler happens before the mutex is taken.
//
// Relies on: the file API and mount table, the volume manager (storage
// table, main-partition sector access and logical sector count), the event
// manager, the OS layer (sleep), the system configuration (quota section),
// and the neighbours' phone status, memory-map print and quota diagnostics.
#include <cstdio>
#include <cstring>

#include "AcString.h"
#include "EventMgr.h"
#include "FmAsyncAPI.h"
#include "FmInternal.h"
#include "FmStorage.h"
#include "FmVolumeMgr.h"
#include "MemMgr.h"
#include "OsAL.h"
#include "SysConfig.h"

// Volume slot of the memory card while it is mounted, -1 when none (the
// start-up mounts a card found at boot into it).
int giExternalMemoryVolumeNum = -1;
UINT32 guMainFatSectorCount;
int iFlashAdditionalStlVolumeScts = 0;

namespace {
BOOL bIsCalledFirstTime = TRUE;
BOOL gbSDUnmountByUms;

// Factory file list, loaded at most once per boot.
BOOL gbFactoryListLoaded;
char* gpFactoryList;
UINT32 guFactoryListCount;

// Non-quota walk: running sum and the largest file met.
UINT32 guNonQuotaSum;
UINT32 guNonQuotaMaxSize;
char gszNonQuotaMaxFile[FM_FILEPATH_LEN_MAX];

int Phs(int item) {
  const FmNeighbourSeam* n = _FmGetNeighbourSeam();
  return n && n->phsGetStatus ? n->phsGetStatus(item) : 0;
}

void SetPhs(int item, int value) {
  const FmNeighbourSeam* n = _FmGetNeighbourSeam();
  if (n && n->phsSetStatus) n->phsSetStatus(item, value);
}

const char* CommandText(UINT32 cmd) {
  static const char* const kTexts[] = {"Storage Out", "Storage In", "UMS CONNECTED",
                                       "UMS DISCONNECTED"};
  if (cmd < 4) return kTexts[cmd];
  ASSERT_TEXT(FALSE, "Invalid Command");
  return "Invalid Command";
}

const char* CardStateText(int state) {
  static const char* const kTexts[] = {"MMC is not exist.",
                                       "MMC is FAT12",
                                       "MMC is FAT16",
                                       "MMC is FAT32",
                                       "MMC is not formatted",
                                       "MMC is inserting(FAT12)",
                                       "MMC is inserting(FAT16)",
                                       "MMC is inserting(FAT32)"};
  if (state >= 0 && state < 8) return kTexts[state];
  ASSERT_TEXT(FALSE, "Invalid mmcStatus");
  return "Invalid mmcStatus";
}

const char* InternalUmsText(int state) {
  static const char* const kTexts[] = {"IUMS NONE", "IUMS INSERTING", "IUMS INSERTED",
                                       "IUMS NOT FORATTED"};
  if (state >= 0 && state < 4) return kTexts[state];
  ASSERT_TEXT(FALSE, "Invalid Internal UMS status");
  return "Invalid Internal UMS status";
}

const char* UmsModeText(int mode) {
  if (mode == 0) return "UMS Disconnected";
  if (mode == 1) return "UMS Connected";
  ASSERT_TEXT(FALSE, "Invalid Command");
  return "Invalid Command";
}

void MakeNotify(WmEvent* pEvent, HEventHandler dest) {
  memset(pEvent, 0, sizeof(*pEvent));
  pEvent->notify.type = EV_NOTIFY;
  pEvent->notify.hDestEventHandler = dest;
}

void SendStorageEvent(WmEvent* pEvent, const char* who, const char* noHandlerText) {
  if (pEvent->notify.hDestEventHandler == INVALID_HOBJ) {
    SysDebugPrintf(FM_DBG_ERR, "%s", noHandlerText);
    return;
  }
  if (!WmSendEvent(pEvent)) SysDebugPrintf(FM_DBG_ERR, "%s : Fail to SEND EVENT. \n", who);
}

void SendCardEvent(WmEvent* pEvent, UINT16 nType, ULONG param1) {
  pEvent->notify.nType = nType;
  pEvent->notify.param1 = param1;
  SendStorageEvent(pEvent, "__FmIoCtlExternalMemory",
                   "__FmIoCtlExternalMemory: Fail to get event handler. Event will not send. \n");
}

BOOL MountCard() {
  return FmMountVolume(FM_EXT_MEMORY_MOUNT_DIR, FM_EXT_MEMORY_ROOT, FM_FS_KELDA4,
                       FM_PARTITION_REMOVABLE, &giExternalMemoryVolumeNum);
}

// Unmounts the card's slot. A slot that no longer holds the card (never
// mounted, or given to another volume since) is left alone, so a late
// removal cannot unmount a volume that reused the slot.
BOOL UnmountCard() {
  int iVol = giExternalMemoryVolumeNum;
  BOOL isCard = FALSE;
  if (iVol >= 0 && iVol < FM_VOL_COUNT_MAX) {
    __FmLock();
    isCard = fileMgr.bMountVol[iVol] && fileMgr.partitionType[iVol] == FM_PARTITION_REMOVABLE;
    __FmUnlock();
  }
  if (!isCard) {
    SysDebugPrintf(FM_DBG, "__FmIoCtlExternalMemory : no card volume mounted(%d)\n", iVol);
    return TRUE;
  }
  BOOL ok = FmUnmountVolume(iVol, FM_PARTITION_REMOVABLE);
  if (ok) giExternalMemoryVolumeNum = -1;
  return ok;
}

// Card events; called holding the file manager's mutex.
BOOL __FmIoCtlExternalMemory(FmIoctlCommand command, int cardState, int massStorageMode,
                             WmEvent* pEvent) {
  if (command == FM_IOCTL_CMD_STORAGE_IN && cardState != PSV_MMC_NONE &&
      cardState != PSV_MMC_INSERTED_NOTFORMATTED && massStorageMode == 0 && !bIsCalledFirstTime) {
    SysDebugPrintf(FM_DBG,
                   "__FmIoCtlExternalMemory : This function is called repeatedly. Cmd(%s)\n ",
                   CommandText(command));
    return TRUE;
  }
  bIsCalledFirstTime = FALSE;
  switch (command) {
    case FM_IOCTL_CMD_STORAGE_IN: {
      if (massStorageMode != 0) {
        SetPhs(PS_EXTSTORAGETYPE, PSV_MMC_FAT16);
        SendCardEvent(pEvent, EXT_STORAGE_REMOVED, EXT_STORAGE_INSERTED);
        return TRUE;
      }
      FmCreateDir(FM_EXT_MEMORY_MOUNT_DIR);
      BOOL ok = MountCard();
      if (!ok) {
        SetPhs(PS_EXTSTORAGETYPE, PSV_MMC_INSERTED_NOTFORMATTED);
        FmRemoveDir(FM_EXT_MEMORY_MOUNT_DIR);
        SysSetLastError(FMERR_DEVICE_ERR);
        SysDebugPrintf(FM_DBG_ERR,
                       "__FmIoCtlExternalMemory : MMC was mounting failed, lastError(0x%x)\n",
                       SysGetLastError());
      }
      UINT32 err = SysGetLastError();
      SendCardEvent(pEvent, EXT_STORAGE_INSERTED, 0);
      SysSetLastError(err);
      return ok;
    }
    case FM_IOCTL_CMD_STORAGE_OUT:
      SetPhs(PS_EXTSTORAGETYPE, PSV_MMC_NONE);
      if (massStorageMode == 0) {
        UnmountCard();
        FmRemoveDir(FM_EXT_MEMORY_MOUNT_DIR);
      }
      SendCardEvent(pEvent, EXT_STORAGE_REMOVED, EXT_STORAGE_REMOVED);
      return TRUE;
    case FM_IOCTL_CMD_UMS_CONNECTED: {
      if (cardState == PSV_MMC_NONE) {
        SendStorageEvent(pEvent, "__FmIoCtlExternalMemory",
                         "__FmIoCtlExternalMemory: Fail to get event handler. Event will not "
                         "send. \n");
        return TRUE;
      }
      gbSDUnmountByUms = TRUE;
      BOOL ok = UnmountCard();
      gbSDUnmountByUms = FALSE;
      FmRemoveDir(FM_EXT_MEMORY_MOUNT_DIR);
      SendCardEvent(pEvent, EXT_STORAGE_REMOVED, 0);
      return ok;
    }
    case FM_IOCTL_CMD_UMS_DISCONNECTED: {
      if (cardState == PSV_MMC_NONE) return TRUE;
      BOOL result = TRUE;
      if (FmCreateDir(FM_EXT_MEMORY_MOUNT_DIR)) {
        BOOL mounted = FALSE;
        for (int retry = 0; retry < FM_IOCTL_UMS_MOUNT_TRIES && !mounted; ++retry) {
          mounted = MountCard();
          if (!mounted) {
            SysDebugPrintf(FM_DBG_ERR,
                           "__FmIoCtlExternalMemory : Fail to mounting MMC by SDIO disable(Mass "
                           "Storage mode). retry(%d)\n",
                           retry);
            OsSleep(FM_IOCTL_UMS_RETRY_MS);
          }
        }
        if (!mounted) {
          SetPhs(PS_EXTSTORAGETYPE, PSV_MMC_INSERTED_NOTFORMATTED);
          SysSetLastError(FMERR_DEVICE_ERR);
          SysDebugPrintf(FM_DBG_ERR,
                         "__FmIoCtlExternalMemory : Fail to mount MMC, Cmd(%s), lastError(0x%x)\n",
                         CommandText(command), SysGetLastError());
          FmRemoveDir(FM_EXT_MEMORY_MOUNT_DIR);
          result = FALSE;
        }
      } else {
        if (SysGetLastError() == FMERR_ENT_EXIST) {
          _SysSaveAssertMsg(
              "__FmIoCtlExternalMemory : \"/Mount/Mmc\" was not removed when MMC is unmounted "
              "before. \n");
          ASSERT_TEXT(FALSE, "__FmIoCtlExternalMemory");
        }
        SetPhs(PS_EXTSTORAGETYPE, PSV_MMC_INSERTED_NOTFORMATTED);
        result = FALSE;
      }
      UINT32 err = SysGetLastError();
      SendCardEvent(pEvent, EXT_STORAGE_INSERTED, 0);
      SysSetLastError(err);
      return result;
    }
    default:
      return FALSE;
  }
}

// Internal partitions shared with mass storage; called holding the mutex.
BOOL __FmIoCtlUmsPartition(FmIoctlCommand command, WmEvent* pEvent) {
  BOOL connected = command == FM_IOCTL_CMD_UMS_CONNECTED;
  for (UINT32 s = 0; s < gstStorageInfo.uTotalStorageNum && s < (UINT32)FM_VOL_STORAGE_NUM_MAX;
       ++s) {
    const FmVolPI& storage = gstStorageInfo.stPartitionInfo[s];
    for (UINT32 p = 0; p < storage.uTotalPartNum && p < (UINT32)FM_VOL_PARTITION_NUM_MAX; ++p) {
      if (s == 0 && p == 0) continue;
      const FmVolPartParam& part = storage.stMBRParam[p];
      if (!part.bUMSPartition) continue;
      if (connected) {
        FmFileAttribute attr;
        memset(&attr, 0, sizeof(attr));
        if (FmGetFileAttributes(part.szMountPath, &attr) && attr.iVol != 0)
          FmUnmountVolume(attr.iVol, (FmPartitionType)part.partitionType);
        FmRemoveDir(part.szMountPath);
        SetPhs(PS_INTERNALUMSTYPE, PSV_IUMS_NONE);
        continue;
      }
      if (!FmCreateDir(part.szMountPath)) {
        if (SysGetLastError() == FMERR_ENT_EXIST) {
          _SysSaveAssertMsg("__FmIoCtlUmsPartition : (\"%s\") exist already. \n", part.szMountPath);
          ASSERT_TEXT(FALSE, "__FmIoCtlUmsPartition");
        }
        return FALSE;
      }
      int iVol = -1;
      if (!FmMountVolume(part.szMountPath, part.szOemVolPath, (FmFsType)part.fsType,
                         (FmPartitionType)part.partitionType, &iVol)) {
        _SysSaveAssertMsg("__FmIoCtlUmsPartition : Fail to mount partition(%d) to (\"%s\"). \n",
                          (int)p, part.szMountPath);
        ASSERT_TEXT(FALSE, "__FmIoCtlUmsPartition");
      }
      SetPhs(PS_INTERNALUMSTYPE, PSV_IUMS_INSERTING);
    }
  }
  pEvent->notify.nType = connected ? EM_NOTIFY_INTERNAL_UMS_OUT : EM_NOTIFY_INTERNAL_UMS_IN;
  SendStorageEvent(pEvent, "__FmIoCtlUmsPartition",
                   connected ? "__FmIoCtlUmsPartition: Fail to get event handler. Event will not "
                               "send(INTERNAL UMS CONNECTED). \n"
                             : "__FmIoCtlUmsPartition: Fail to get event handler. Event will not "
                               "send(INTERNAL UMS DISCONNECTED). \n");
  return TRUE;
}

}  // namespace

BOOL FmIoCtlGetSDUnmountByUms() { return gbSDUnmountByUms; }

FmFsType __FmIoCtlGetMainFsType(const char* psDeviceName) {
  FmFsType type = FM_FS_MAX;
  if (psDeviceName == nullptr) return type;
  for (UINT32 s = 0; s < gstStorageInfo.uTotalStorageNum && s < (UINT32)FM_VOL_STORAGE_NUM_MAX; ++s)
    if (AcStrcmp(gstStorageInfo.stPartitionInfo[s].szDeviceName, psDeviceName) == 0)
      type = (FmFsType)gstStorageInfo.stPartitionInfo[s].stMBRParam[0].fsType;
  return type;
}

INT32 _FmIoCtl(const char* psDeviceName, FmIoctlCommand dwCommand, void* pBuff) {
  if (!REQUIRE(psDeviceName != NULL)) return 0;
  if (dwCommand == FM_IOCTL_CMD_FDISK) {
    FmFsType mainFsType = __FmIoCtlGetMainFsType(psDeviceName);
    if (mainFsType >= FM_FS_MAX) {
      _SysSaveAssertMsg("_FmIoCtl : Fail to get mainFsType from storage info.\n");
      REQUIRE_TEXT(FALSE, "mainFsType<FM_FS_MAX");
      return 0;
    }
    const FmVFuncs& vf = fileMgr.vFuncTable[mainFsType];
    if (AcStrcmp(psDeviceName, FM_DEVICE_SYSTEM) == 0 || vf.IoCtl == nullptr) {
      SysSetLastError(FMERR_NOT_SUPPORTED);
      return 0;
    }
    return vf.IoCtl(psDeviceName, dwCommand, pBuff);
  }
  if (dwCommand > FM_IOCTL_CMD_UMS_DISCONNECTED) {
    SysSetLastError(FMERR_NOT_SUPPORTED);
    return 0;
  }
  int mmc = Phs(PS_EXTSTORAGETYPE);
  int iums = Phs(PS_INTERNALUMSTYPE);
  int ums = Phs(PS_UMS);
  SysDebugPrintf(FM_DBG,
                 "__FmIoCtlEx(start): device name(\"%s\"), Cmd(%s) MMC(%s) Internal UMS Status(%s) "
                 "UMS Mode(%s) \n",
                 psDeviceName, CommandText(dwCommand), CardStateText(mmc), InternalUmsText(iums),
                 UmsModeText(ums));
  if (AcStrcmp(psDeviceName, FM_SYSTEMFS_DEVICE) == 0) {
    bSystemFsWriteProtection = (BOOL)dwCommand;
    SysDebugPrintf(FM_DBG,
                   "__FmIoCtlEx(start): device name(\"%s\"), WriteProtection Cmd(%d) Called \n",
                   psDeviceName, (int)dwCommand);
    return (INT32)bSystemFsWriteProtection;
  }
  HEventHandler hBootMgr;
  while ((hBootMgr = WmGetEventHandlerByName(FM_BOOTMGR_HANDLER_NAME)) == INVALID_HOBJ)
    OsSleep(FM_IOCTL_BOOTMGR_POLL_MS);
  WmEvent toBootMgr;
  WmEvent toAll;
  MakeNotify(&toBootMgr, hBootMgr);
  MakeNotify(&toAll, ALL_MAIN_EVENT_HANDLERS);
  INT32 result = 0;
  __FmLock();
  if (AcStrcmp(psDeviceName, FM_ASYNC_DEV_MMC) == 0) {
    result = __FmIoCtlExternalMemory(dwCommand, mmc, ums, &toBootMgr);
  } else if (AcStrcmp(psDeviceName, FM_ASYNC_DEV_INTERNAL_UMS) == 0) {
    result = __FmIoCtlUmsPartition(dwCommand, &toAll);
  } else {
    _SysSaveAssertMsg("__FmIoCtlEx : Invalid Device Name(%s) \n", psDeviceName);
    ASSERT_TEXT(FALSE, "__FmIoCtlEx");
    SysSetLastError(FMERR_INVALID_PARAM);
    result = 0;
  }
  UINT32 err = SysGetLastError();
  __FmUnlock();
  SysDebugPrintf(FM_DBG,
                 "__FmIoCtlEx(end) : Device(%s) MMC(%s), Internal UMS Status(%s) UMS Mode(%s) \n",
                 psDeviceName, CardStateText(Phs(PS_EXTSTORAGETYPE)),
                 InternalUmsText(Phs(PS_INTERNALUMSTYPE)), UmsModeText(Phs(PS_UMS)));
  SysSetLastError(err);
  return result;
}

// ---- Main FAT check
// -------------------------------------------------------------------------------
BOOL _FmCheckFAT() {
  const FmVolServices* sv = _FmVolGetServices();
  UINT8 pSectorbuf[FM_FAT_SECTOR_SIZE];
  memset(pSectorbuf, 0, sizeof(pSectorbuf));
  if (sv->pfSectorRead == nullptr || sv->pfSectorRead(0, 0, 1, pSectorbuf) != 1) {
    // Without the boot sector nothing can be compared: the check fails.
    _SysSaveAssertMsg("_FmCheckFAT : cannot read the boot sector of the main FAT partition.\n");
    REQUIRE_TEXT(FALSE, "FlashBlockDeviceRead(0, 0, 1, pSectorbuf) == 0");
    return FALSE;
  }
  ASSERT_TEXT(AcMemcmp(pSectorbuf + FAT_OEMNAME_OFFSET, "MSWIN4.1", 8) == 0,
              "AcStrncmp(pSectorbuf+FAT_OEMNAME_OFFSET, \"MSWIN4.1\", 8) ==0");
  UINT32 total16 = (UINT32)pSectorbuf[FAT_TOTAL_SECTORS16_OFFSET] |
                   ((UINT32)pSectorbuf[FAT_TOTAL_SECTORS16_OFFSET + 1] << 8);
  const UINT8* p32 = pSectorbuf + FAT_TOTAL_SECTORS32_OFFSET;
  UINT32 total32 =
      (UINT32)p32[0] | ((UINT32)p32[1] << 8) | ((UINT32)p32[2] << 16) | ((UINT32)p32[3] << 24);
  guMainFatSectorCount = total32 != 0 ? total32 : total16;
  UINT32 stlTotal = sv->pfGetTotalLogScts ? sv->pfGetTotalLogScts() : 0;
  UINT32 stlFat = stlTotal - (UINT32)iFlashAdditionalStlVolumeScts;
  SysDebugPrintf(FM_DBG, "_FmCheckFAT :  FFS sector counter from STL 0th Sector : %d \n",
                 (int)guMainFatSectorCount);
  SysDebugPrintf(FM_DBG, "_FmCheckFAT :  STL Total sector counter from Memorymap : %d \n",
                 (int)stlFat);
  // The effective count is compared, so a volume whose size fits the
  // 16-bit field is not taken for a mismatch.
  if (guMainFatSectorCount == stlFat) return TRUE;
  const FmNeighbourSeam* n = _FmGetNeighbourSeam();
  if (n && n->prtMemoryMap)
    n->prtMemoryMap(guMainFatSectorCount, stlFat);
  else
    SysDebugPrintf(FM_DBG_ERR, "_FmPrtNimbMemoryMap : FAT sectors(%u), STL sectors(%u)\n",
                   guMainFatSectorCount, stlFat);
  _SysSaveAssertMsg(
      "Please check the image building settings. INTERNALUMSSIZE(0x%x), STLSWAPSIZE(0x%x), "
      "FFSADDRESS(0x%x), FAT sectors(%u), STL sectors(%u), StlNumOfRsvUnits(%u), "
      "FLASH_STL_RSVD_UNIT_NUM(%u)\n",
      INTERNALUMSSIZE, STLSWAPSIZE, FFSADDRESS, guMainFatSectorCount, stlFat, StlNumOfRsvUnits,
      FLASH_STL_RSVD_UNIT_NUM);
  REQUIRE_TEXT(FALSE,
               "guMainFatSectorCount == _Kelda4GetTotalLogScts() - iFlashAdditionalStlVolumeScts");
  return FALSE;
}

// ---- Factory file list
// ------------------------------------------------------------------------------
namespace {
// Loads "/FactoryFSList.dat" whole; FALSE (with a report) at the first
// failing step.
BOOL LoadFactoryList() {
  HFile h = FmOpenFile(FM_FACTORYFS_LIST_FILE_PATH, FM_READ);
  if (h == INVALID_HOBJ) {
    _SysSaveAssertMsg("_FmIsFactoryFSFile : Open FactoryFSList.dat Failed. Last Error (%X)\n",
                      SysGetLastError());
    REQUIRE_TEXT(FALSE, "_FmIsFactoryFSFile");
    return FALSE;
  }
  FmFileAttribute attr;
  memset(&attr, 0, sizeof(attr));
  UINT32 size = FmFGetFileAttributes(h, FM_FILE_TYPE, &attr) ? attr.fileSize : 0;
  if (size == 0 || size % FM_FACTORYFS_RECORD_SIZE != 0) {
    _SysSaveAssertMsg("_FmIsFactoryFSFile : Wrong File Size(%d)\n", (int)size);
    REQUIRE_TEXT(FALSE, "_FmIsFactoryFSFile");
    FmCloseFile(h);
    return FALSE;
  }
  if (!FmSeekFile(h, SEEK_END, 0) || FmTellFile(h) != (INT32)size || !FmSeekFile(h, SEEK_SET, 0)) {
    _SysSaveAssertMsg("_FmIsFactoryFSFile : FmSeekFile FactoryFSList.dat Failed. Last Error (%X)\n",
                      SysGetLastError());
    REQUIRE_TEXT(FALSE, "_FmIsFactoryFSFile");
    FmCloseFile(h);
    return FALSE;
  }
  char* list = (char*)MemAlloc(size);
  if (list == nullptr) {
    _SysSaveAssertMsg("_FmIsFactoryFSFile : FmReadFile FactoryFSList.dat Failed. Last Error (%X)\n",
                      SysGetLastError());
    REQUIRE_TEXT(FALSE, "_FmIsFactoryFSFile");
    FmCloseFile(h);
    return FALSE;
  }
  UINT32 readLen = 0;
  if (!FmReadFile(h, list, size, &readLen)) {
    _SysSaveAssertMsg("_FmIsFactoryFSFile : FmReadFile FactoryFSList.dat Failed. Last Error (%X)\n",
                      SysGetLastError());
    REQUIRE_TEXT(FALSE, "_FmIsFactoryFSFile");
    FmCloseFile(h);
    MemFree(list);
    return FALSE;
  }
  if (readLen != size) {
    _SysSaveAssertMsg(
        "_FmIsFactoryFSFile : Read FactoryFSList.dat failed. Read length(%d), File Size(%d), Last "
        "Error(%X)\n",
        (int)readLen, (int)size, SysGetLastError());
    REQUIRE_TEXT(FALSE, "_FmIsFactoryFSFile");
    FmCloseFile(h);
    MemFree(list);
    return FALSE;
  }
  if (!FmCloseFile(h)) {
    _SysSaveAssertMsg(
        "_FmIsFactoryFSFile : FmCloseFile FactoryFSList.dat Failed. Last Error (%X)\n",
        SysGetLastError());
    REQUIRE_TEXT(FALSE, "_FmIsFactoryFSFile");
    MemFree(list);
    return FALSE;
  }
  gpFactoryList = list;
  guFactoryListCount = size / FM_FACTORYFS_RECORD_SIZE;
  return TRUE;
}
}  // namespace

BOOL _FmIsFactoryFSFile(const char* szFullPathFileName) {
  if (!REQUIRE(szFullPathFileName != NULL)) return FALSE;
  char path[FM_FILEPATH_LEN_MAX];
  if (!__FmResolvePath(szFullPathFileName, path)) return FALSE;  // no entry has that name
  if (!REQUIRE_TEXT(path[0] != 0, "szResolvedPath[0] != 0")) return FALSE;
  size_t len = strlen(path);
  if (len > 1 && path[len - 1] == '/') path[len - 1] = 0;
  if (!gbFactoryListLoaded) {
    gbFactoryListLoaded = TRUE;
    // An unreadable list protects everything rather than nothing.
    if (!LoadFactoryList()) return TRUE;
  } else if (guFactoryListCount == 0) {
    _SysSaveAssertMsg("_FmIsFactoryFSFile : NumOfFile of FactoryFSList.dat is 0. Last Error\n");
    REQUIRE_TEXT(FALSE, "_FmIsFactoryFSFile");
    return TRUE;
  }
  if (AcStrcmp(path, FM_FACTORYFS_LIST_FILE_PATH) == 0) return TRUE;
  for (UINT32 i = 0; i < guFactoryListCount; ++i)
    if (strncmp(path, gpFactoryList + i * FM_FACTORYFS_RECORD_SIZE, FM_FACTORYFS_RECORD_SIZE) == 0)
      return TRUE;
  return FALSE;
}

// ---- Diagnostics
// -------------------------------------------------------------------------------------
void _FmPrintVolStat(UINT32 debugCode, int iVol) {
  FmVolumeStat st;
  memset(&st, 0, sizeof(st));
  FmGetVolumeStat(iVol, &st);
  UINT64 total = st.availableSize + st.allocatedSize;
  SysDebugPrintf(debugCode, "_FmPrintVolStat: Type %d, Available (0x%x%08x), Total (0x%x%08x)\n",
                 st.fsType, (UINT32)(st.availableSize >> 32), (UINT32)st.availableSize,
                 (UINT32)(total >> 32), (UINT32)total);
  memset(&st, 0, sizeof(st));
  FmGetVolumeStat(FM_VOL2, &st);
  total = st.availableSize + st.allocatedSize;
  SysDebugPrintf(debugCode,
                 "_FmPrintRemoveableVolStat: Type %d, Available (0x%x%08x), Total (0x%x%08x)\n",
                 st.fsType, (UINT32)(st.availableSize >> 32), (UINT32)st.availableSize,
                 (UINT32)(total >> 32), (UINT32)total);
}

namespace {
BOOL IsDots(const char* n) { return strcmp(n, ".") == 0 || strcmp(n, "..") == 0; }

BOOL PrintFileList(const char* root, int depth) {
  HDir hDir = FmOpenDir(root);
  if (hDir == INVALID_HOBJ) return TRUE;
  BOOL ok = TRUE;
  FmDirEntry entry;
  while (ok && FmReadDir(hDir, &entry)) {
    if (IsDots(entry.szName)) continue;
    if (entry.type == FM_FILE_TYPE) {
      SysDebugPrintf(FM_DBG,
                     "_FmPrintCurrentFileList : File Entry  EntryName(%s/%s) AllocSize(%d),"
                     "FileSize(%d) \n",
                     root, entry.szName, (int)entry.allocatedSize, (int)entry.fileSize);
    } else if (entry.type == FM_DIR_TYPE) {
      char sub[FM_FILEPATH_LEN_MAX];
      int n = snprintf(sub, sizeof(sub), "%s%s%s", root, root[strlen(root) - 1] == '/' ? "" : "/",
                       entry.szName);
      if (n > 0 && n < (int)sizeof(sub) && depth < FM_PATH_DEPTH_MAX)
        ok = PrintFileList(sub, depth + 1);
    } else {
      SysDebugPrintf(FM_DBG_ERR,
                     "_FmPrintCurrentFileList : UnExpected Dir Entry Type(%d) EntryName(%s),Parent "
                     "Path(%s). Aborted\n",
                     entry.type, entry.szName, root);
      SysSetLastError(FMERR_PANIC);
      ok = FALSE;
    }
  }
  FmCloseDir(hDir);
  return ok;
}

BOOL QuotaUsed(const char* fn) {
  if (gConfigParams.quota.bUsed) return TRUE;
  SysDebugPrintf(FM_DBG, "%s : Quota Manager is inactivated in this code binary\n", fn);
  return FALSE;
}

UINT32 QuotaEntryCount() {
  UINT32 n = gConfigParams.quota.uActiveEntryNum;
  return n > (UINT32)SYS_QUOTA_ENTRY_MAX ? (UINT32)SYS_QUOTA_ENTRY_MAX : n;
}

// TRUE when the path lies in a configured quota entry (an entry's trailing
// "/" not compared).
BOOL InQuotaEntry(const char* path) {
  for (UINT32 i = 0; i < QuotaEntryCount(); ++i) {
    const char* entry = gConfigParams.quota.quotaIdEntry[i].szPathName;
    size_t len = strlen(entry);
    if (len > 0 && entry[len - 1] == '/') --len;
    if (len > 0 && strncmp(path, entry, len) == 0) return TRUE;
  }
  return FALSE;
}

BOOL __FmCheckNonQuotaEntry(const char* path, int depth) {
  if (AcStrcmp(path, "/System") == 0 || InQuotaEntry(path)) return TRUE;
  HDir hDir = FmOpenDir(path);
  if (hDir == INVALID_HOBJ) {
    HFile h = FmOpenFile(path, FM_READ);
    if (h != INVALID_HOBJ) FmCloseFile(h);
    return TRUE;
  }
  BOOL ok = TRUE;
  FmDirEntry entry;
  while (ok && FmReadDir(hDir, &entry)) {
    if (IsDots(entry.szName)) continue;
    char sub[FM_FILEPATH_LEN_MAX];
    int n = snprintf(sub, sizeof(sub), "%s%s%s", path, path[strlen(path) - 1] == '/' ? "" : "/",
                     entry.szName);
    if (n < 0 || n > FM_FILEPATH_LEN_MAX - 1) {
      _SysSaveAssertMsg("__FmCheckNonQuotaEntry: subPathName is buffer overflow. \n");
      ASSERT_TEXT(FALSE, "__FmCheckNonQuotaEntry");
      ok = FALSE;
      break;
    }
    if (entry.type == FM_DIR_TYPE) {
      if (depth < FM_PATH_DEPTH_MAX) ok = __FmCheckNonQuotaEntry(sub, depth + 1);
    } else if (AcStrcmp(sub, "/System") != 0 && !InQuotaEntry(sub)) {
      guNonQuotaSum += entry.fileSize;
      if (entry.fileSize > guNonQuotaMaxSize) {
        guNonQuotaMaxSize = entry.fileSize;
        memcpy(gszNonQuotaMaxFile, sub, sizeof(gszNonQuotaMaxFile));
      }
    }
  }
  FmCloseDir(hDir);
  return ok;
}
}  // namespace

void _FmPrintCurrentFileList(const char* szRootPath) {
  if (szRootPath == nullptr || szRootPath[0] == 0) return;
  PrintFileList(szRootPath, 0);
}

void _FmPrintQuotaInfo(UINT32 debugCode, int quotaEntry) {
  if (!QuotaUsed("_FmPrintQuotaInfo")) return;
  const FmNeighbourSeam* n = _FmGetNeighbourSeam();
  if (n && n->quotaPrintInfo) n->quotaPrintInfo(debugCode, quotaEntry);
}

void _FmPrintAllQuotaInfo(UINT32 debugCode) {
  if (!QuotaUsed("_FmPrintAllQuotaInfo")) return;
  for (UINT32 i = 0; i < QuotaEntryCount(); ++i) _FmPrintQuotaInfo(debugCode, (int)i);
}

void _FmMakeFullQuotaEntry(UINT32 debugCode, int quotaEntry, UINT32 remainSize) {
  if (!QuotaUsed("_FmMakeFullQuotaEntry")) return;
  const FmNeighbourSeam* n = _FmGetNeighbourSeam();
  if (n && n->quotaMakeEntryFull) n->quotaMakeEntryFull(debugCode, quotaEntry, remainSize);
}

void _FmMakeFullAllQuota(UINT32 debugCode, UINT32 remainSize) {
  if (!QuotaUsed("_FmMakeFullAllQuota")) return;
  for (UINT32 i = 0; i < QuotaEntryCount(); ++i)
    _FmMakeFullQuotaEntry(debugCode, (int)i, remainSize);
}

void _FmCleanQuotaEntry(UINT32 debugCode, int quotaEntry) {
  if (!QuotaUsed("_FmCleanQuotaEntry")) return;
  const FmNeighbourSeam* n = _FmGetNeighbourSeam();
  if (n && n->quotaCleanEntry) n->quotaCleanEntry(debugCode, quotaEntry);
}

void _FmCleanQuotaAll(UINT32 debugCode) {
  if (!QuotaUsed("_FmCleanQuotaAll")) return;
  for (UINT32 i = 0; i < QuotaEntryCount(); ++i) _FmCleanQuotaEntry(debugCode, (int)i);
}

void _FmPrtNonQuotaEntry() {
  guNonQuotaSum = 0;
  guNonQuotaMaxSize = 0;
  gszNonQuotaMaxFile[0] = 0;
  SysDebugPrintf(FM_DBG, "================================\n");
  SysDebugPrintf(FM_DBG, "Non Quota Entry\n");
  __FmCheckNonQuotaEntry("/", 0);
  SysDebugPrintf(FM_DBG, "Non Quota Entry Sum : (%u)bytes \n", guNonQuotaSum);
  SysDebugPrintf(FM_DBG, "MAX File : %s is (%u)bytes. \n", gszNonQuotaMaxFile, guNonQuotaMaxSize);
}
