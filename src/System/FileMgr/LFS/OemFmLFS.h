// The read-only image file system's port to the file manager: the FmVFuncs
// slots of FM_FS_LFS and a few further entries. Each entry takes the
// partition last, holds the mutex "LfsMutex", remembers the current volume,
// selects the partition's volume, calls the core (LfsFileSys.h), restores
// the previous current volume and releases the mutex. Handles are the slot
// indexes of the volume's open tables, -1 on failure.
//
// The image volumes: FM_PARTITION_LFS_A (root "FS", not mounted by the
// start-up), FM_PARTITION_LFS_B ("SystemQVX", mounted on "/SystemQVX") and
// FM_PARTITION_LFS_C ("System", mounted on "/System").
//
// Relies on the core, the file manager's table seam (OemFileMgr.h), the OS
// layer (mutex), the memory manager (in-memory mount) and the memory map.
#pragma once

#include "LfsFileSys.h"
#include "OemFileMgr.h"

BOOL __OemFmLfsInit();
BOOL __OemFmLfsShutdown();
INT32 __OemFmLfsOpenFile(const char* szPathName, UINT32 mode, FmPartitionType partition);
BOOL __OemFmLfsCloseFile(INT32 hFile, FmPartitionType partition);
BOOL __OemFmLfsReadFile(INT32 hFile, void* pBuffer, UINT32 bufLen, UINT32* pReadLen,
                        FmPartitionType partition);
BOOL __OemFmLfsSeekFile(INT32 hFile, int position, INT32 offset, FmPartitionType partition);
INT32 __OemFmLfsTellFile(INT32 hFile, FmPartitionType partition);
BOOL __OemFmLfsGetFileAttributes(const char* szPathName, FmFileAttribute* pFileAttr,
                                 FmPartitionType partition);
INT32 __OemFmLfsOpenDir(const char* szPathName, FmPartitionType partition);
BOOL __OemFmLfsCloseDir(INT32 hDir, FmPartitionType partition);
BOOL __OemFmLfsReadDir(INT32 hDir, FmDirEntry* pEntry, FmPartitionType partition);
BOOL __OemFmLfsMountVolume(const char* szVolumeRoot, FmPartitionType partition);
BOOL __OemFmLfsGetVolumeStat(FmPartitionType partition, FmVolumeStat* pVolStat);
BOOL __OemFmLfsMountVolumeInMemory(const char* szMountPath, FmFsType fsType,
                                   FmPartitionType partitionType, int* pVol);
BOOL __OemFmLfsGetCurrentDir(char* szPathName, FmPartitionType partition);
BOOL __OemFmLfsChangeDir(const char* szPathName, FmPartitionType partition);
BOOL __OemFmLfsSetFileAttributes(const char* szPathName, UINT32 dwFlag, FmPartitionType partition);
INT32 __OemFmLfsCreateFile(const char* szPathName, UINT32 mode, FmPartitionType partition);
BOOL __OemFmLfsWriteFile(INT32 hFile, const void* pBuffer, UINT32 bufLen,
                         FmPartitionType partition);
BOOL __OemFmLfsRemoveFile(const char* szPathName, FmPartitionType partition);
BOOL __OemFmLfsMoveFile(const char* szOldPathName, const char* szNewPathName,
                        FmPartitionType partition);
BOOL __OemFmLfsTruncateFile(INT32 hFile, UINT32 length, FmPartitionType partition);
BOOL __OemFmLfsCreateDir(const char* szPathName, FmPartitionType partition);
BOOL __OemFmLfsRemoveDir(const char* szPathName, FmPartitionType partition);
BOOL __OemFmLfsFormatVolume(FmPartitionType partition);
BOOL __OemFmLfsFlushFile(INT32 hFile, FmPartitionType partition);
BOOL __OemFmLfsConvertErrorCode();
void OemFmLfsAcquireMutex();
void OemFmLfsReleaseMutex();

// The date every image entry reports: 2004-03-01 01:00:00.
TmDateTime __OemFmLfsEntryTime();
// Identifier of an image entry: the entry's target address in the high
// word (0 for a directory), size * 100 + kind (1 file, 2 directory) low.
UINT64 __OemFmLFSCreateUniqueID(UINT32 uAddr, UINT32 uSize, UINT32 uKind);

// Fills the FM_FS_LFS operation table (the slots above that FmVFuncs has;
// every other slot stays empty, so the file manager refuses writes,
// removals and the like on an image volume with FMERR_NOT_SUPPORTED).
void OemFmLfsFillVFuncs(FmVFuncs* pTable);
// Hands the filler to the porting layer's mount table; called before the
// file manager is created.
BOOL OemFmLfsRegister();
