// Concrete-write log of the main volume: a file opened with
// FM_CONCRETE_WRITE gets redo logging for every write of 513 to 131072
// bytes. The data, its SHA-1 digest, its file position and the target path
// are stored in "/a/quota/concretewrite.log" before the file is touched;
// the record is cleared after the write. At the next start a record still
// marked in progress whose digest matches its logged data is written again
// to the target file; one whose digest does not match (the cut came while
// the log itself was being written, so the file was not touched) is cleared.
//
// The record is 296 bytes, little-endian, encoded field by field; the log
// holds it at offset 0 and the data from offset 2048, and stays open for
// the whole run. Relies on the medium of FmKelda4Extra.h, SHA-1 of the
// crypto library, the memory manager and the system base. Runs under the
// FAT port's lock.
#include <openssl/sha.h>

#include <cstring>

#include "FmInternal.h"
#include "FmKelda4Extra.h"
#include "MemMgr.h"
#include "SysBase.h"
#include "kelda4_api.h"

namespace {

constexpr UINT32 CDBG = FM_DBG_ERR;
constexpr UINT32 ERR_PANIC = 0x190003;
constexpr UINT32 kLogFlags = O_KELDA4_DIRECTIO | O_KELDA4_NO_WRITE_UPDATE | O_RDWR;
constexpr UINT32 kTargetFlags = O_KELDA4_DIRECTIO | O_WRONLY;

FmConcreteWriteRecord gRecords[FM_CONCRETE_WRITE_RECORD_MAX];
INT32 gLogFd = -1;

void PutLE32(UINT8* p, UINT32 v) {
  p[0] = (UINT8)v, p[1] = (UINT8)(v >> 8), p[2] = (UINT8)(v >> 16), p[3] = (UINT8)(v >> 24);
}
UINT32 GetLE32(const UINT8* p) {
  return (UINT32)p[0] | (UINT32)p[1] << 8 | (UINT32)p[2] << 16 | (UINT32)p[3] << 24;
}

const FmKelda4ExtraMedium* M() { return FmKelda4ExtraGetMedium(); }

INT32 WriteAt(INT32 fd, UINT32 pos, const void* p, UINT32 len) {
  INT32 r = M()->pfSeek(fd, (INT32)pos, SEEK_SET);
  if (r < 0) return r;
  r = M()->pfWrite(fd, p, len);
  if (r < 0) return r;
  return (UINT32)r == len ? 0 : KELDA4_ENOSPC;
}

// Reads up to len bytes at pos; the count read or a negative error.
INT32 ReadAt(INT32 fd, UINT32 pos, void* p, UINT32 len) {
  INT32 r = M()->pfSeek(fd, (INT32)pos, SEEK_SET);
  if (r < 0) return r;
  return M()->pfRead(fd, p, len);
}

INT32 WriteRecord(const FmConcreteWriteRecord& rec) {
  UINT8 raw[FM_CONCRETE_WRITE_RECORD_SIZE];
  __FmConcreteWriteEncode(&rec, raw);
  return WriteAt(gLogFd, 0, raw, sizeof(raw));
}

void Digest(const void* p, UINT32 len, UINT8 out[20]) {
  SHA1(static_cast<const unsigned char*>(p), len, out);
}

// Creates the folder and the log and gives it its full length.
BOOL CreateLog() {
  M()->pfMkdir(FM_CONCRETE_WRITE_LOG_DIR);  // an existing folder is fine
  gLogFd = M()->pfOpen(FM_CONCRETE_WRITE_LOG_PATH, kLogFlags | O_CREAT);
  if (gLogFd < 0) {
    _SysSaveAssertMsg("__OemFmKelda4InitConcreteWrite : cannot create log file\n");
    REQUIRE(gLogFd >= 0);
    gLogFd = -1;
    return FALSE;
  }
  if (M()->pfTruncate(gLogFd, FM_CONCRETE_WRITE_LOG_SIZE) < 0) {
    _SysSaveAssertMsg("__OemFmKelda4InitConcreteWrite : cannot truncate log file\n");
    REQUIRE(!"truncate log");
    return FALSE;
  }
  return TRUE;
}

BOOL RecreateLog() {
  if (gLogFd >= 0) M()->pfClose(gLogFd);
  gLogFd = -1;
  M()->pfUnlink(FM_CONCRETE_WRITE_LOG_PATH);
  return CreateLog();
}

void Redo(FmConcreteWriteRecord* rec) {
  UINT8* data = static_cast<UINT8*>(MemAlloc(FM_CONCRETE_WRITE_BUFFER_MAX));
  if (!ASSERT(data != NULL)) return;
  INT32 got = ReadAt(gLogFd, __KELDA4_CONCRETE_LOG_HEADER_MAX, data, rec->uBufSize);
  if (got < 0 || (UINT32)got != rec->uBufSize) {
    SysDebugPrintf(CDBG, "__OemFmKelda4InitConcreteWrite : invalid log file size remove it\n");
    MemFree(data);
    RecreateLog();
    return;
  }
  UINT8 hash[20];
  Digest(data, rec->uBufSize, hash);
  if (std::memcmp(hash, rec->uHash, sizeof(hash)) != 0) {
    // The cut came while the log was written: the file was not touched.
    SysDebugPrintf(CDBG,
                   "__OemFmKelda4InitConcreteWrite : digest mismatch, record of \"%s\" cleared\n",
                   rec->szFilePathName);
    rec->bUsed = 0;
    WriteRecord(*rec);
    MemFree(data);
    return;
  }
  INT32 fd = M()->pfOpen(rec->szFilePathName, kTargetFlags);
  if (fd < 0) {
    _SysSaveAssertMsg("__OemFmKelda4InitConcreteWrite : invalid original file(\"%s\")\n",
                      rec->szFilePathName);
    ASSERT(fd >= 0);
    MemFree(data);
    return;
  }
  INT32 pos = M()->pfSeek(fd, (INT32)rec->uPosition, SEEK_SET);
  if (pos < 0 || (UINT32)pos != rec->uPosition) {
    _SysSaveAssertMsg("__OemFmKelda4InitConcreteWrite : invalid original file size(\"%s\")\n",
                      rec->szFilePathName);
    ASSERT(pos >= 0 && (UINT32)pos == rec->uPosition);
    M()->pfClose(fd);
    MemFree(data);
    return;
  }
  INT32 w = M()->pfWrite(fd, data, rec->uBufSize);
  SysDebugPrintf(CDBG, "__OemFmKelda4InitConcreteWrite : redo of %u bytes at %u on \"%s\" (%d)\n",
                 rec->uBufSize, rec->uPosition, rec->szFilePathName, w);
  rec->bUsed = 0;
  WriteRecord(*rec);
  M()->pfClose(fd);
  MemFree(data);
}

}  // namespace

void __FmConcreteWriteEncode(const FmConcreteWriteRecord* pRec,
                             UINT8 out[FM_CONCRETE_WRITE_RECORD_SIZE]) {
  std::memset(out, 0, FM_CONCRETE_WRITE_RECORD_SIZE);
  PutLE32(out + 0, pRec->uMagic);
  PutLE32(out + 4, pRec->bUsed);
  PutLE32(out + 8, pRec->uPosition);
  PutLE32(out + 12, pRec->uBufSize);
  std::memcpy(out + 16, pRec->uHash, 20);
  std::memcpy(out + 36, pRec->szFilePathName, FM_CONCRETE_WRITE_PATH_BYTES);
  out[36 + FM_CONCRETE_WRITE_PATH_BYTES - 1] = 0;
}

void __FmConcreteWriteDecode(const UINT8 in[FM_CONCRETE_WRITE_RECORD_SIZE],
                             FmConcreteWriteRecord* pRec) {
  pRec->uMagic = GetLE32(in + 0);
  pRec->bUsed = GetLE32(in + 4);
  pRec->uPosition = GetLE32(in + 8);
  pRec->uBufSize = GetLE32(in + 12);
  std::memcpy(pRec->uHash, in + 16, 20);
  std::memcpy(pRec->szFilePathName, in + 36, FM_CONCRETE_WRITE_PATH_BYTES);
  pRec->szFilePathName[FM_CONCRETE_WRITE_PATH_BYTES - 1] = '\0';
}

void __OemFmKelda4InitConcreteWrite() {
  std::memset(gRecords, 0, sizeof(gRecords));
  if (gLogFd >= 0) M()->pfClose(gLogFd);
  gLogFd = M()->pfOpen(FM_CONCRETE_WRITE_LOG_PATH, kLogFlags);
  if (gLogFd < 0 && !CreateLog()) return;
  UINT8 raw[FM_CONCRETE_WRITE_RECORD_SIZE];
  INT32 got = ReadAt(gLogFd, 0, raw, sizeof(raw));
  if (got < 0 || (UINT32)got != sizeof(raw)) {
    RecreateLog();
    return;
  }
  FmConcreteWriteRecord rec;
  __FmConcreteWriteDecode(raw, &rec);
  if (rec.uMagic == FM_CONCRETE_WRITE_MAGIC && rec.bUsed &&
      rec.uBufSize <= FM_CONCRETE_WRITE_BUFFER_MAX)
    Redo(&rec);
}

void __OemFmKelda4TermConcreteWrite() {
  if (gLogFd >= 0) M()->pfClose(gLogFd);
  gLogFd = -1;
  std::memset(gRecords, 0, sizeof(gRecords));
}

BOOL __OemFmKelda4ConcreteWriteOpen(INT32 hFile, const char* szPathName) {
  if (!REQUIRE(hFile >= 0 && hFile < FM_CONCRETE_WRITE_RECORD_MAX && szPathName != NULL))
    return FALSE;
  FmConcreteWriteRecord& r = gRecords[hFile];
  std::memset(&r, 0, sizeof(r));
  r.bUsed = 1;
  // At most 256 characters of the path are kept.
  std::strncpy(r.szFilePathName, szPathName, 256);
  r.szFilePathName[256] = '\0';
  return TRUE;
}

void __OemFmKelda4ConcreteWriteClose(INT32 hFile) {
  if (hFile >= 0 && hFile < FM_CONCRETE_WRITE_RECORD_MAX)
    std::memset(&gRecords[hFile], 0, sizeof(gRecords[hFile]));
}

BOOL __OemFmKelda4ConcreteWriteIsLogged(INT32 hFile, UINT32 len) {
  return hFile >= 0 && hFile < FM_CONCRETE_WRITE_RECORD_MAX && gRecords[hFile].bUsed &&
         len >= FM_CONCRETE_WRITE_MIN && len <= FM_CONCRETE_WRITE_BUFFER_MAX;
}

BOOL __OemFmKelda4ConcreteWrite(INT32 hFile, const void* pData, UINT32 len, FmKelda4WriteFn pfWrite,
                                void* pUser) {
  if (!REQUIRE(pfWrite != NULL && pData != NULL)) return FALSE;
  if (!__OemFmKelda4ConcreteWriteIsLogged(hFile, len) || gLogFd < 0)
    return pfWrite(hFile, pData, len, pUser);
  FmConcreteWriteRecord& rec = gRecords[hFile];
  INT32 pos = M()->pfSeek(hFile, 0, SEEK_CUR);
  if (pos < 0) {
    SysSetLastError(ERR_PANIC);
    return FALSE;
  }
  rec.uMagic = FM_CONCRETE_WRITE_MAGIC;
  rec.uPosition = (UINT32)pos;
  rec.uBufSize = len;
  Digest(pData, len, rec.uHash);
  INT32 r = WriteRecord(rec);
  if (r < 0) {
    SysDebugPrintf(CDBG, "OemFmKelda4WriteFile : cannot write concrete header. error(%d)\n", r);
    rec.uMagic = 0;
    SysSetLastError(ERR_PANIC);
    return FALSE;
  }
  r = WriteAt(gLogFd, __KELDA4_CONCRETE_LOG_HEADER_MAX, pData, len);
  if (r < 0) {
    SysDebugPrintf(CDBG, "OemFmKelda4WriteFile : cannot write concrete log. error(%d)\n", r);
    rec.uMagic = 0;
    SysSetLastError(ERR_PANIC);
    return FALSE;
  }
  BOOL ok = pfWrite(hFile, pData, len, pUser);
  UINT32 err = SysGetLastError();
  rec.uMagic = 0;
  WriteRecord(rec);
  SysSetLastError(err);
  return ok;
}

const FmConcreteWriteRecord* __OemFmKelda4ConcreteWriteGetRecord(INT32 hFile) {
  return (hFile >= 0 && hFile < FM_CONCRETE_WRITE_RECORD_MAX) ? &gRecords[hFile] : nullptr;
}
