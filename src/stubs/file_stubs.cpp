// The baseband's file interface over the file manager (file_stubs.h): mode
// letters, the DRM-served stream calls, the 16 KB write buffer of the one
// recording stream, directory listing, status and free space.
//
// Relies on the file manager, the DRM service's file calls, the chip kit's
// semaphore and the system base.
#include "file_stubs.h"

#include <strings.h>

#include <cstring>

#include "chipkit/ChipKit.h"
#include "drm/DrmFiles.h"

// State of the single write buffer: the stream that owns it (FS_NULL when free), the number of
// bytes held, and the bytes themselves from offset 0. The count stays between 0 and
// FS_WRITE_BUFFER_SIZE, and held bytes belong to the end of what the owner has written so far.
FS_FILE g_fpFileBuff = FS_NULL;
INT32 g_nFileBuffDataSize = 0;
UINT8 g_FileBuff[FS_WRITE_BUFFER_SIZE];
// Grows only in FS_Write and only for the buffered stream, counting bytes when they are accepted,
// which may be before they reach the file.
UINT32 record_totalwriteCnt = 0;

namespace {

// The baseband's logging id of the file interface, taken at the first line.
UInt16 LogId() {
  static UInt16 id = Log_GetLoggingID("FS");
  return id;
}
#define FS_LOG(...) Log_DebugPrintf(LogId(), __VA_ARGS__)

// Serialises every change of the buffer and its counters between tasks (the
// recorder writes, any task may query free space or test the end of file).
Semaphore_t gBuffLock = nullptr;

// Holds the lock for the enclosing scope, so early returns release it too. The semaphore is not
// recursive: code already holding it must call FlushLocked, since FlushIfBuffered or FlushAny
// would wait forever for its own caller.
class BuffLock {
 public:
  BuffLock() {
    if (gBuffLock == nullptr)
      gBuffLock = OSSEMAPHORE_CreateDebug(1, OSSUSPEND_FIFO, __FILE__, __LINE__);
    OSSEMAPHORE_ObtainDebug(gBuffLock, TICKS_FOREVER, __FILE__, __LINE__);
  }
  ~BuffLock() { OSSEMAPHORE_ReleaseDebug(gBuffLock, __FILE__, __LINE__); }
  // A copy would release the semaphore a second time and let two tasks in at once.
  BuffLock(const BuffLock&) = delete;
  BuffLock& operator=(const BuffLock&) = delete;
};

// Records the message before raising the requirement failure, and gives a false result to the
// caller, which then returns its own error code.
BOOL RequireStream(bool ok, const char* message) {
  if (ok) return TRUE;
  _SysSaveAssertMsg("%s", message);
  return REQUIRE_TEXT(FALSE, "stream!=FS_NULL");
}

// Collects flags letter by letter, ignoring others, so "rb" equals "r". "r+" gives read and write
// without truncating; "w+" adds read to create, write and truncate. A null mode gives 0.
UINT32 ModeFlags(const char* mode) {
  UINT32 flags = 0;
  for (const char* p = mode; p != nullptr && *p != 0; ++p) {
    if (*p == 'r') flags |= FM_READ;
    if (*p == 'w') flags |= FM_CREATE | FM_WRITE | FM_TRUNCATE;
    if (*p == '+') flags |= FM_READ | FM_WRITE;
  }
  return flags;
}

// Looks at the last dot only and ignores case: "a.b.MP4" matches, a name without a dot does not.
bool IsRecordingName(const char* name) {
  const char* dot = std::strrchr(name, '.');
  return dot != nullptr && (strcasecmp(dot, ".mp4") == 0 || strcasecmp(dot, ".3gp") == 0);
}

void LogMismatch(FS_FILE stream) {
  FS_LOG("  BuffeingMode error: file point mismatch(0x%X!=0x%X) or data buffer is null(0x%X)\n",
         (unsigned)stream, (unsigned)g_fpFileBuff, 1u);
}

void CopyName(dirent* info, const FmDirEntry& entry) {
  std::strncpy(info->d_name, entry.szName, sizeof info->d_name - 1);
  // strncpy adds no terminator when the name fills the field, so the last byte is set by hand and
  // longer names are cut.
  info->d_name[sizeof info->d_name - 1] = 0;
}

// Writes the held bytes of the buffered stream; caller holds the lock.
int FlushLocked(FS_FILE stream) {
  // A foreign stream is logged but answers 0, leaving the owner's bytes untouched.
  if (stream != g_fpFileBuff) {
    LogMismatch(stream);
    return 0;
  }
  if (g_nFileBuffDataSize > 0 && !FmWriteFile(stream, g_FileBuff, (UINT32)g_nFileBuffDataSize)) {
    FS_LOG("  BuffeingMode error: file system write fail((0x%X, fp=0x%X, data=%d)\n", 0u,
           (unsigned)stream, (int)g_nFileBuffDataSize);
    // The count is kept on failure, so a later flush tries the same bytes again.
    return -1;
  }
  g_nFileBuffDataSize = 0;
  return 0;
}

// The flush point of the stream calls: only the buffered stream has bytes
// to write; any other stream leaves the buffer alone.
int FlushIfBuffered(FS_FILE stream) {
  BuffLock lock;
  // Checked here so that ordinary unbuffered streams do not log a mismatch on every read or seek.
  if (g_fpFileBuff == FS_NULL || stream != g_fpFileBuff) return 0;
  return FlushLocked(stream);
}

// Flushes whatever stream is buffered (free-space query, end-of-file test).
int FlushAny() {
  BuffLock lock;
  if (g_fpFileBuff == FS_NULL) return 0;
  return FlushLocked(g_fpFileBuff);
}

}  // namespace

int FS_Init() { return 0; }
void FS_Run() {}

FS_FILE FS_Open(const char* name, const char* mode) {
  UINT32 flags = ModeFlags(mode);
  HFile h = DrmOpenFile(name, flags | DRM_OPEN_FLAG);
  // A result of 0 is tried once more; INVALID_HOBJ is not. Both end as FS_NULL.
  if (h == 0) h = DrmOpenFile(name, flags | DRM_OPEN_FLAG);
  if (h == INVALID_HOBJ || h == 0) return FS_NULL;
  // A writable .mp4 or .3gp claims the buffer if it is free. If another stream owns it, this one
  // still opens and its writes go straight to the file.
  if ((flags & FM_WRITE) != 0 && IsRecordingName(name)) {
    BuffLock lock;
    if (g_fpFileBuff == FS_NULL) {
      g_fpFileBuff = h;
      g_nFileBuffDataSize = 0;
    }
  }
  return h;
}

int FS_Close(FS_FILE stream) {
  if (!RequireStream(stream != FS_NULL, "FS_Close : Invalid hFile. \n")) return 1;
  int flushed = 0;
  {
    BuffLock lock;
    if (stream == g_fpFileBuff) {
      // Must come before DrmCloseFile, while the handle can still take the held bytes. The buffer
      // is given up even if this fails; the file is then closed all the same and the result is 1.
      flushed = FlushLocked(stream);
      g_fpFileBuff = FS_NULL;
      g_nFileBuffDataSize = 0;
    }
  }
  BOOL closed = DrmCloseFile(stream);
  return closed && flushed == 0 ? 0 : 1;
}

int FS_Flush(FS_FILE stream) {
  if (!RequireStream(stream != FS_NULL, "FS_Flush : invalid hFile\n")) return 1;
  if (FlushIfBuffered(stream) != 0) return 1;
  // Directory handles have no file data to flush and succeed at once.
  if ((stream & FS_DIR_FLAG) != 0) return 0;
  return FmFlushFile(stream) ? 0 : 1;
}

INT32 FS_Read(void* ptr, UINT32 size, UINT32 count, FS_FILE stream) {
  if (!RequireStream(stream != FS_NULL, "FS_Read : Invalid hFile\n")) return 0;
  UINT32 bytes = size * count;
  // Tested before the pointer, so a zero-length read with a null buffer returns 0, not -1.
  if (bytes == 0) {
    FS_LOG("FS_Read warning: read bytes is zero\n");
    return 0;
  }
  if (ptr == nullptr) {
    FS_LOG("FS_Read Error: read buffer pointer is NULL\n");
    return -1;
  }
  // Held bytes go out first, so the read sees them and starts at the position after them.
  if (FlushIfBuffered(stream) != 0) return -1;
  INT32 got = DrmReadFile(stream, ptr, bytes);
  // The result is in bytes, not items, and a failed read looks like the end of the file: 0.
  return got < 0 ? 0 : got;
}

INT32 FS_Write(const void* ptr, UINT32 size, UINT32 count, FS_FILE stream) {
  if (!RequireStream(stream != FS_NULL, "FS_Write : Invalid hFile.\n")) return 0;
  UINT32 bytes = size * count;
  if (bytes == 0) {
    FS_LOG("FS_Write warning: write bytes is zero\n");
    return 0;
  }
  if (ptr == nullptr) {
    FS_LOG("FS_Write Error: write buffer pointer is NULL\n");
    return -1;
  }
  BuffLock lock;
  // Streams without the buffer write directly. The result is the byte count, not the item count.
  if (stream != g_fpFileBuff) return FmWriteFile(stream, ptr, bytes) ? (INT32)bytes : -1;
  // Makes room first. With 16000 bytes held and 1000 arriving, 17000 exceeds 16384, so the 16000
  // are written and the new bytes start at offset 0. If that flush fails, none of the new data is
  // taken.
  if ((UINT32)g_nFileBuffDataSize + bytes > FS_WRITE_BUFFER_SIZE && FlushLocked(stream) != 0)
    return -1;
  INT32 written = (INT32)bytes;
  if (bytes <= FS_WRITE_BUFFER_SIZE) {
    std::memcpy(g_FileBuff + g_nFileBuffDataSize, ptr, bytes);
    // A block larger than the whole buffer, say 20000 bytes, is written directly; the flush above
    // has already put the older bytes ahead of it.
    g_nFileBuffDataSize += (INT32)bytes;
  } else if (!FmWriteFile(stream, ptr, bytes)) {
    written = -1;
  }
  record_totalwriteCnt += written < 0 ? 0 : (UINT32)written;
  return written;
}

int FS_Seek(FS_FILE stream, INT32 offset, int origin) {
  if (!RequireStream(stream != FS_NULL, "FS_Write : Invalid hFile.\n")) return 2;
  // The held bytes belong at the old position, so they must be written before it moves.
  if (FlushIfBuffered(stream) != 0) return 2;
  if (origin < SEEK_SET || origin > SEEK_END) {
    _SysSaveAssertMsg("FS_Seek : Invalid parameter. origin(%d)\n", origin);
    ASSERT_TEXT(FALSE, "origin<=SEEK_END");
    return 2;
  }
  return DrmSeekFile(stream, offset, origin) ? 0 : 2;
}

INT32 FS_Tell(FS_FILE stream) {
  if (!RequireStream(stream != FS_NULL, "FS_Tell : Invalid hFile.\n")) return -1;
  // Without this the position would lag behind by the number of bytes still held.
  if (FlushIfBuffered(stream) != 0) return -1;
  return DrmTellFile(stream);
}

int FS_Rewind(FS_FILE stream) {
  if (!RequireStream(stream != FS_NULL, "FS_Rewind : Invalid hFile.\n")) return 2;
  if (FlushIfBuffered(stream) != 0) return -1;
  // Through the protected-file layer like every other seek: a protected
  // file's position counts from its content, after its header.
  return DrmSeekFile(stream, 0, SEEK_SET) ? 0 : -1;
}

// Finds the end by seeking there, then goes back: at 100 of 250 it reads 100, then 250, returns to
// 100 and answers FALSE. Errors give -1, which is also nonzero, so compare the result with TRUE.
int FS_Eof(FS_FILE stream) {
  if (stream == FS_NULL || FlushAny() != 0) return -1;
  INT32 here = DrmTellFile(stream);
  if (here < 0 || !DrmSeekFile(stream, 0, SEEK_END)) return -1;
  INT32 end = DrmTellFile(stream);
  if (end < 0 || !DrmSeekFile(stream, here, SEEK_SET)) return -1;
  return here == end ? TRUE : FALSE;
}

int FS_Remove(const char* name) { return FmRemoveFile(name) ? 0 : 2; }
int FS_Rename(const char* oldName, const char* newName) {
  return FmMoveFile(oldName, newName) ? 0 : 2;
}
int FS_MakeDir(const char* name) { return FmCreateDir(name) ? 0 : -1; }

int FS_GetStatus(const char* name, FS_STAT_t* stat) {
  FmFileAttribute attr{};
  if (stat == nullptr || !FmGetFileAttributes(name, &attr)) return 2;
  stat->fs_mode = (attr.attribute & FM_ATTRIBUTE_READONLY) != 0
                      ? FS_S_IREAD
                      : (UINT16)(FS_S_IREAD | FS_S_IWRITE);
  stat->fs_size = attr.fileSize;
  // No times are supplied; all three are zero.
  stat->fs_atime = stat->fs_mtime = stat->fs_ctime = 0;
  return 0;
}

HDir FS_GetFileFirst(dirent* info, const char* pattern) {
  HDir h = FmOpenDir(pattern);
  if (h == 0) h = FmOpenDir(pattern);
  if (h == INVALID_HOBJ || h == 0) return FS_NULL;
  FmDirEntry entry{};
  // On a null info or an empty listing the handle is closed here, so FS_NULL leaves the caller
  // nothing to release.
  if (info == nullptr || !FmReadDir(h, &entry)) {
    FmCloseDir(h);
    return FS_NULL;
  }
  info->d_attrib = entry.attribute;
  info->d_size = (entry.attribute & FM_ATTRIBUTE_DIR) != 0 ? 0 : entry.fileSize;
  CopyName(info, entry);
  return h;
}

BOOL FS_GetFileNext(HDir handle, dirent* info) {
  if (!REQUIRE_TEXT(handle != FS_NULL, "handle!=FS_NULL")) return FALSE;
  FmDirEntry entry{};
  if (info == nullptr || !FmReadDir(handle, &entry)) {
    // The end of the listing closes the handle, which must not be used afterwards. A caller that
    // stops earlier ends with FS_GetFileDone.
    FmCloseDir(handle);
    return FALSE;
  }
  if ((entry.attribute & FM_ATTRIBUTE_DIR) != 0) {
    info->d_attrib = 2;
    info->d_size = 0;
  } else {
    // A plain file: no attribute of its own (the first entry's raw bits
    // would otherwise leak into the caller's record).
    info->d_attrib = 0;
    info->d_size = entry.fileSize;
  }
  CopyName(info, entry);
  return TRUE;
}

BOOL FS_GetFileDone(HDir handle) {
  if (!REQUIRE_TEXT(handle != FS_NULL, "handle!=FS_NULL")) return FALSE;
  return FmCloseDir(handle);
}

UINT32 FS_GetFreeSpace(const char* volume) {
  // Held bytes are written first so that the quota figure accounts for them; a failed flush does
  // not stop the query.
  FlushAny();
  const char* path =
      volume != nullptr && std::strncmp(volume, "Mount", 5) == 0 ? "/Mount/Mmc" : "/Media";
  FmQuotaStat stat{};
  // A failed query returns 0, the same as a full volume.
  if (!FmGetQuotaStat(path, FM_DIR_TYPE, &stat)) return 0;
  return (UINT32)(stat.availableSize & 0xFFFFFFFFu);
}

int FS_Error(FS_FILE) { return 0; }
void FS_GetDriveName() {}
void FS_GetPathName() {}
void FS_Gets() {}

// Answers 1 when the name is not a DRM file's, 0 when the inner type is unreadable or not in the
// table, otherwise the table's code; "MP3" gives 2, and "3gp" and "3gpp" both give 5.
int FS_VmcsGetExtFromDrmFile(const char* path) {
  if (!Drm2IsDrmFileByExt(path)) return 1;
  char ext[11] = {};
  if (!Drm2GetRealExtFromDrmFile(path, ext, 10)) return 0;
  static const struct {
    const char* ext;
    int code;
  } kTypes[] = {{"mp3", 2}, {"aac", 3},   {"mp4", 4}, {"3gp", 5}, {"3gpp", 5},
                {"amr", 6}, {"mpeg4", 7}, {"3ga", 8}, {"m4a", 9}, {"wav", 11}};
  for (const auto& t : kTypes)
    if (strcasecmp(ext, t.ext) == 0) return t.code;
  return 0;
}

int FS_BuffeingMode_Open(FS_FILE stream, BOOL bForceReset) {
  if (stream == FS_NULL) {
    FS_LOG("  BuffeingMode error: unvalid file pointer(0x%X)\n", (unsigned)stream);
    return -1;
  }
  BuffLock lock;
  if (g_fpFileBuff != FS_NULL && g_fpFileBuff != stream) {
    FS_LOG("  BuffeingMode error: already opened(0x%X)\n", (unsigned)g_fpFileBuff);
    return -1;
  }
  // Reopening the owner without bForceReset keeps its held bytes; with it they are dropped
  // unwritten.
  if (g_fpFileBuff != stream || bForceReset) g_nFileBuffDataSize = 0;
  g_fpFileBuff = stream;
  return 0;
}

int FS_BuffeingMode_Write(FS_FILE stream, const void* data, INT32 length) {
  if (data == nullptr || length < 0) {
    FS_LOG("  BuffeingMode error: input data is not available(0x%X, %d)\n",
           data == nullptr ? 0u : 1u, (int)length);
    return -1;
  }
  BuffLock lock;
  if (g_fpFileBuff == FS_NULL) {
    FS_LOG("  BuffeingMode error: no open or file read mode(0x%X)\n", (unsigned)stream);
    return -1;
  }
  if (stream != g_fpFileBuff) {
    LogMismatch(stream);
    return -1;
  }
  // Unlike FS_Write, this never flushes to make room: with 16000 bytes held, 384 more fit and 385
  // are refused with nothing copied. The caller must call FS_BuffeingMode_Flush in time.
  if ((UINT32)g_nFileBuffDataSize + (UINT32)length > FS_WRITE_BUFFER_SIZE) {
    FS_LOG("  BuffeingMode error: input data overflow(%d, %d, max=%d)\n", (int)g_nFileBuffDataSize,
           (int)length, (int)FS_WRITE_BUFFER_SIZE);
    return -1;
  }
  std::memcpy(g_FileBuff + g_nFileBuffDataSize, data, (size_t)length);
  g_nFileBuffDataSize += length;
  return 0;
}

int FS_BuffeingMode_Flush(FS_FILE stream) {
  BuffLock lock;
  return FlushLocked(stream);
}

int FS_BuffeingMode_Close(FS_FILE stream) {
  BuffLock lock;
  int result = FlushLocked(stream);
  // The owner's buffer is released even after a failed flush, so -1 means the held bytes are lost.
  // The file itself stays open, and later FS_Write calls on it go directly to the file.
  if (stream == g_fpFileBuff) {
    g_fpFileBuff = FS_NULL;
    g_nFileBuffDataSize = 0;
  }
  return result;
}
