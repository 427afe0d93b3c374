// PC-sync file lists: a PC synchronisation tool leaves two list files in
// "/Debug", one of paths to add and one of paths to delete, each a run of
// 256-byte records holding a NUL-terminated path. These functions give the
// paths back one by one, an add-list path mapped from the tool's volume
// prefix to the mount path of the matching partition, and tell how much of
// the main volume a sync may fill.
//
// One set of module buffers and flags: meant for one reader at a time.
//
// Relies on: the file API (FileMgr.h), the storage table of the volume
// manager (FmVolumeMgr.h).
#pragma once

#include "FileMgr.h"

#define FM_PFS_ADD_LIST_PATH "/Debug/PfsAddList.txt"
#define FM_PFS_DELETE_LIST_PATH "/Debug/PfsDeleteList.txt"
#define FM_PFS_QUOTA_PATH "/Debug/"
constexpr UINT32 FM_PFS_RECORD_SIZE = 256;               // one path record
constexpr UINT64 FM_PFS_RESERVED_SIZE = 5ull * 1048576;  // space a sync leaves free
constexpr int FM_PFS_STORAGE = 1;                        // storage whose prefixes are mapped
constexpr int FM_PFS_MAPPED_PARTITIONS = 2;              // its partitions 0 and 1

// Opens a list for reading (closing the module's earlier handle of it when
// the list is open); the handle, -1 on failure.
HFile FmGetFirstPfsList(const char* szPfsListPath);
// The next path of the list (a module buffer valid until the next call),
// or NULL at the end (the list is then closed) or on error.
const char* FmGetNextPfsList(HFile hFile);
// The space of "/Debug/" a PC sync may use: available minus 5 MiB, 0 when
// less is available. FALSE when the quota cannot be read or the output is
// NULL.
BOOL FmGetPfsNandQuotaSize(UINT64* availableSize);

// Handles last opened by FmGetFirstPfsList (-1 when none), for diagnostics.
extern HFile ghPFSAddlistLastOpened;
extern HFile ghPFSDeletelistLastOpened;
