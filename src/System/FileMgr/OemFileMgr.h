// The file manager's seam to its file systems: one operation table per
// file-system type (FmVFuncs), filled at creation by __FmInitVfuncTable of
// the porting layer's mount table (src/OEM/OemFmMountTable).
//
// Every operation takes the volume's partition as its last argument (except
// SetFileTime and GetQuotaStat, as the FAT port shapes them). Paths handed
// to a file system are volume paths: the volume's root followed by the rest
// of the path below the mount directory. Descriptors are non-negative, -1 on
// failure; every failure sets the last error to a file-manager code
// (FileMgr.h), which the file manager passes on unchanged. A slot left NULL
// means "not supported": the file manager answers FMERR_NOT_SUPPORTED.
// Operations run in the calling task; open, create, close and the truncate
// of an open run under the file manager's mutex "FileMgr", all others
// outside it, so a file system serialises itself.
#pragma once

#include "FileMgr.h"

struct FmVFuncs {
  BOOL bUsed;  // the table is in use
  BOOL (*Initialize)();
  BOOL (*Shutdown)();
  INT32 (*CreateFile)(const char* szPathName, UINT32 mode, FmPartitionType partition);
  INT32 (*OpenFile)(const char* szPathName, UINT32 mode, FmPartitionType partition);
  BOOL (*CloseFile)(INT32 fd, FmPartitionType partition);
  BOOL(*ReadFile)
  (INT32 fd, void* pBuffer, UINT32 bufLen, UINT32* pReadLen, FmPartitionType partition);
  BOOL (*WriteFile)(INT32 fd, const void* pBuffer, UINT32 bufLen, FmPartitionType partition);
  BOOL (*FlushFile)(INT32 fd, FmPartitionType partition);
  BOOL (*RemoveFile)(const char* szPathName, FmPartitionType partition);
  BOOL (*MoveFile)(const char* szOldPathName, const char* szNewPathName, FmPartitionType partition);
  BOOL (*SeekFile)(INT32 fd, int origin, INT32 offset, FmPartitionType partition);
  INT32 (*TellFile)(INT32 fd, FmPartitionType partition);
  BOOL (*RewindFile)(INT32 fd, FmPartitionType partition);
  BOOL(*GetFileAttributes)
  (const char* szPathName, FmFileAttribute* pFileAttr, FmPartitionType partition);
  BOOL(*FGetFileAttributes)
  (const char* szPathName, INT32 fd, FmFileAttribute* pFileAttr, FmPartitionType partition);
  BOOL (*SetFileAttributes)(const char* szPathName, UINT32 dwFlag, FmPartitionType partition);
  BOOL (*SetFileTime)(const char* szPathName, TmDateTime dateTime);
  BOOL (*TruncateFile)(INT32 fd, UINT32 length, FmPartitionType partition);
  BOOL (*CreateDir)(const char* szPathName, FmPartitionType partition);
  INT32 (*OpenDir)(const char* szPathName, FmPartitionType partition);
  BOOL (*CloseDir)(INT32 dd, FmPartitionType partition);
  BOOL (*RemoveDir)(const char* szPathName, FmPartitionType partition);
  BOOL (*ReadDir)(INT32 dd, FmDirEntry* pEntry, FmPartitionType partition);
  BOOL (*RewindDir)(INT32 dd, FmPartitionType partition);
  BOOL (*MountVolume)(const char* szVolumeRoot, FmPartitionType partition);
  BOOL (*UnmountVolume)(const char* szVolumeRoot, FmPartitionType partition);
  BOOL (*GetVolumeStat)(FmPartitionType partition, FmVolumeStat* pVolStat);
  BOOL (*FormatVolume)(FmPartitionType partition);
  BOOL (*GetVolumeLabel)(FmPartitionType partition, char* szLabel);
  BOOL (*SetVolumeLabel)(FmPartitionType partition, const char* szLabel);
  HOpenQuery (*OpenEntryQuery)(FmPartitionType partition);
  BOOL (*ReadOpenedEntry)(HOpenQuery h, FmOpenEntry* pEntry, FmPartitionType partition);
  BOOL (*CloseEntryQuery)(HOpenQuery h, FmPartitionType partition);
  BOOL (*GetQuotaStat)(const char* szPathName, FmEntryType entryType, FmQuotaStat* pQuotaStat);
  INT32 (*IoCtl)(const char* szDevName, FmIoctlCommand cmd, void* pBuffer);
};

// Fills the operation tables of every file-system type (creation and format
// actions of the file manager).
void __FmInitVfuncTable();

// A file-system port that is built separately (the FAT port, the image file
// system) hands the mount table its filler here before the file manager is
// created; __FmInitVfuncTable then calls it for that type's table. The RAM
// file system is filled by the mount table itself.
typedef void (*FmVFuncsFiller)(FmVFuncs* pTable);
BOOL OemFmRegisterFsPort(FmFsType fsType, FmVFuncsFiller filler);
