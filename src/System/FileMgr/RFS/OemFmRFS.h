// The RAM file system's port to the file manager: the FmVFuncs slots of
// FM_FS_RFS. Each converts the partition to the volume index, holds the
// mutex "RfsMutex" around the core call and turns the RfsReturn into the
// file manager's last error (TRUE for RFS_SUCCESS).
//
// Relies on: the RAM file system core, the OS layer (mutex), the time
// manager (dates of attributes and listing rows).
#pragma once

#include "FmRamFileSys.h"
#include "OemFileMgr.h"

BOOL OemFmRfsInit();
BOOL OemFmRfsShutdown();
INT32 OemFmRfsCreateFile(const char* szPathName, UINT32 mode, FmPartitionType partition);
INT32 OemFmRfsOpenFile(const char* szPathName, UINT32 mode, FmPartitionType partition);
BOOL OemFmRfsCloseFile(INT32 fd, FmPartitionType partition);
BOOL OemFmRfsReadFile(INT32 fd, void* pBuffer, UINT32 bufLen, UINT32* pReadLen,
                      FmPartitionType partition);
BOOL OemFmRfsWriteFile(INT32 fd, const void* pBuffer, UINT32 bufLen, FmPartitionType partition);
BOOL OemFmRfsFlushFile(INT32 fd, FmPartitionType partition);
BOOL OemFmRfsRemoveFile(const char* szPathName, FmPartitionType partition);
BOOL OemFmRfsMoveFile(const char* szOldPathName, const char* szNewPathName,
                      FmPartitionType partition);
BOOL OemFmRfsSeekFile(INT32 fd, int origin, INT32 offset, FmPartitionType partition);
INT32 OemFmRfsTellFile(INT32 fd, FmPartitionType partition);
BOOL OemFmRfsGetFileAttributes(const char* szPathName, FmFileAttribute* pFileAttr,
                               FmPartitionType partition);
BOOL OemFmRfsSetFileAttributes(const char* szPathName, UINT32 dwFlag, FmPartitionType partition);
BOOL OemFmRfsTruncateFile(INT32 fd, UINT32 length, FmPartitionType partition);
BOOL OemFmRfsCreateDir(const char* szPathName, FmPartitionType partition);
INT32 OemFmRfsOpenDir(const char* szPathName, FmPartitionType partition);
BOOL OemFmRfsCloseDir(INT32 dd, FmPartitionType partition);
BOOL OemFmRfsRemoveDir(const char* szPathName, FmPartitionType partition);
BOOL OemFmRfsReadDir(INT32 dd, FmDirEntry* pEntry, FmPartitionType partition);
BOOL OemFmRfsRewindDir(INT32 dd, FmPartitionType partition);
BOOL OemFmRfsMountVolume(const char* szVolumeRoot, FmPartitionType partition);
BOOL OemFmRfsGetVolumeStat(FmPartitionType partition, FmVolumeStat* pVolStat);
BOOL OemFmRfsFormatVolume(FmPartitionType partition);

// Fills the FM_FS_RFS operation table.
void OemFmRfsFillVFuncs(FmVFuncs* pTable);
