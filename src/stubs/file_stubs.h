// The baseband's file interface (the FS_ functions its media recorder and
// player glue, logging and AT commands call), over the platform's file
// manager. Opens, reads, seeks, tells and closes go through the DRM
// service, so protected media files are read decrypted; directory listing,
// status, removal and free space go to the file manager directly.
//
// One recording stream at a time is buffered: an open with write access of
// a ".mp4" or ".3gp" file (case ignored) makes it the buffered stream, whose
// writes collect in a 16 KB buffer written out when full and at every flush
// point (reads, seeks, tells, rewinds, flushes, end-of-file tests, free-space
// queries and the close), so reads always see what was written. A lock keeps
// buffer updates of different tasks from interleaving.
//
// Messages go to the kit's log under the id "FS". Failure values follow the stdio-like contract of
// each function (see below); calls without a stream are "ASSERTION_REQUIRE" reports.
//
// Relies on the file manager, the DRM service's file calls, the chip kit
// (the buffer's lock) and the system base.
#pragma once

#include "FileMgr.h"

typedef HFile FS_FILE;
constexpr FS_FILE FS_NULL = 0;
constexpr HFile FS_DIR_FLAG = 0x4000;  // handles with it are never flushed
constexpr UINT32 FS_WRITE_BUFFER_SIZE = 16384;
constexpr UINT16 FS_S_IREAD = 0400;
constexpr UINT16 FS_S_IWRITE = 0200;

struct FS_STAT_t {
  UINT16 fs_mode;
  UINT32 fs_size;
  UINT32 fs_atime;
  UINT32 fs_mtime;
  UINT32 fs_ctime;
};

struct dirent {
  char d_name[256];
  UINT32 d_size;
  UINT32 d_attrib;
  UINT32 d_modtime;
};

// Write buffer state.
extern FS_FILE g_fpFileBuff;       // the buffered stream, FS_NULL when none
extern INT32 g_nFileBuffDataSize;  // bytes held
extern UINT8 g_FileBuff[FS_WRITE_BUFFER_SIZE];
extern UINT32 record_totalwriteCnt;  // bytes written through FS_Write

int FS_Init();  // 0
void FS_Run();
// mode: "r" read; "w" create, write, truncate; "+" read and write.
FS_FILE FS_Open(const char* name, const char* mode);  // FS_NULL on failure
int FS_Close(FS_FILE stream);                         // 0, 1 on failure
int FS_Flush(FS_FILE stream);                         // 0, 1 on failure
// Bytes read (size x count), 0 when the read fails, -1 without a buffer or
// when the flush fails.
INT32 FS_Read(void* ptr, UINT32 size, UINT32 count, FS_FILE stream);
// Bytes written, or -1.
INT32 FS_Write(const void* ptr, UINT32 size, UINT32 count, FS_FILE stream);
int FS_Seek(FS_FILE stream, INT32 offset, int origin);  // 0, 2 on failure
INT32 FS_Tell(FS_FILE stream);                          // -1 on failure
int FS_Rewind(FS_FILE stream);                          // 0, -1 on failure
int FS_Eof(FS_FILE stream);       // TRUE at the end, FALSE before it, -1 on failure
int FS_Remove(const char* name);  // 0, 2 on failure
int FS_Rename(const char* oldName, const char* newName);  // 0, 2 on failure
int FS_MakeDir(const char* name);                         // 0, -1 on failure
int FS_GetStatus(const char* name, FS_STAT_t* stat);      // 0, 2 when absent
// The directory handle with the first entry in `info`, or FS_NULL.
HDir FS_GetFileFirst(dirent* info, const char* pattern);
BOOL FS_GetFileNext(HDir handle, dirent* info);  // FALSE at the end (closed)
BOOL FS_GetFileDone(HDir handle);
// Free bytes (low 32 bits) of the memory card ("Mount...") or "/Media".
UINT32 FS_GetFreeSpace(const char* volume);
int FS_Error(FS_FILE stream);  // 0
void FS_GetDriveName();
void FS_GetPathName();
void FS_Gets();
// Media type code of a file's content: 1 not protected, 0 unknown, else
// 2 mp3, 3 aac, 4 mp4, 5 3gp/3gpp, 6 amr, 7 mpeg4, 8 3ga, 9 m4a, 11 wav.
int FS_VmcsGetExtFromDrmFile(const char* path);

// The write buffer; each returns 0 on success and -1 on refusal.
int FS_BuffeingMode_Open(FS_FILE stream, BOOL bForceReset);
int FS_BuffeingMode_Write(FS_FILE stream, const void* data, INT32 length);
int FS_BuffeingMode_Flush(FS_FILE stream);
int FS_BuffeingMode_Close(FS_FILE stream);
