// Remote file packets: decoding a request received from the peer, running
// the file-manager call it names, and filling the module's response record
// with the result, the last error and the output data in wire form.
//
// Requests are outside input. The handler reads the arguments field by
// field from the 4064-byte argument area, and refuses (FMERR_INVALID_PARAM
// or FMERR_INVALID_HANDLE, no call made) what the file API would otherwise
// meet with an assertion report: names without a terminator in their
// 256-byte field or empty, handles of the wrong kind, refused open modes,
// writes into the protected backup folder, data lengths beyond the bytes
// received, and unknown function ids. A peer therefore cannot stop the
// handset with a malformed packet.
//
// Requests are served one at a time under the mutex "FmPacket"; the single
// response record is overwritten by each request.
//
// Relies on: the file API (FileMgr.h) and its path resolution and
// protection rule (FmInternal.h), the OS layer (mutex), the system base
// (last error, debug print).
#include "FmPacket.h"

#include <cstring>

#include "FmInternal.h"
#include "OsAL.h"

namespace {

FmResPkt rcvPkt;
HMutex hFmPacketMutex = INVALID_HOBJ;

// ---- Little-endian fields -----------------------------------------------------------------------
void PutU32(UINT8* p, UINT32 v) {
  p[0] = (UINT8)v;
  p[1] = (UINT8)(v >> 8);
  p[2] = (UINT8)(v >> 16);
  p[3] = (UINT8)(v >> 24);
}
void PutU64(UINT8* p, UINT64 v) {
  PutU32(p, (UINT32)v);
  PutU32(p + 4, (UINT32)(v >> 32));
}
UINT32 GetU32(const UINT8* p) {
  return (UINT32)p[0] | ((UINT32)p[1] << 8) | ((UINT32)p[2] << 16) | ((UINT32)p[3] << 24);
}
void PutDateTime(UINT8* p, const TmDateTime& dt) {
  PutU32(p, (UINT32)dt.year);
  PutU32(p + 4, (UINT32)dt.month);
  PutU32(p + 8, (UINT32)dt.day);
  PutU32(p + 12, (UINT32)dt.hour);
  PutU32(p + 16, (UINT32)dt.minute);
  PutU32(p + 20, (UINT32)dt.second);
}
// A NUL-terminated string into a fixed field, the rest of the field zero.
void PutStr(UINT8* p, const char* s, size_t field) {
  size_t n = strnlen(s, field - 1);
  memcpy(p, s, n);
  memset(p + n, 0, field - n);
}

// ---- Argument checks ----------------------------------------------------------------------------
// A name field: terminated inside its 256 bytes and not empty.
BOOL GetName(const UINT8* p, char out[FM_PACKET_NAME_SIZE]) {
  const void* nul = memchr(p, 0, FM_PACKET_NAME_SIZE);
  if (nul == nullptr || p[0] == 0) {
    SysDebugPrintf(FM_DBG_ERR,
                   "__FmPacketReceiveCallback : name field without a terminator or "
                   "empty\n");
    SysSetLastError(FMERR_INVALID_PARAM);
    return FALSE;
  }
  memcpy(out, p, (size_t)((const UINT8*)nul - p) + 1);
  return TRUE;
}

BOOL IsHandleOfType(HObj h, FmHObjType type) {
  if ((h & ~(HObj)0xFFFF) != 0 || (h & FM_HOBJ_TYPE_EXTRACT) != type) {
    SysDebugPrintf(FM_DBG_ERR, "__FmPacketReceiveCallback : handle(0x%08x) is not of type 0x%x\n",
                   (UINT32)h, (UINT32)type);
    SysSetLastError(FMERR_INVALID_HANDLE);
    return FALSE;
  }
  return TRUE;
}
BOOL GetFileHandle(const UINT8* p, HFile* pH) {
  *pH = (HFile)GetU32(p);
  return IsHandleOfType(*pH, FM_HOBJ_TYPE_FILE);
}
BOOL GetDirHandle(const UINT8* p, HDir* pH) {
  *pH = (HDir)GetU32(p);
  return IsHandleOfType(*pH, FM_HOBJ_TYPE_DIR);
}

// A path the peer may change: not inside the protected backup folder.
BOOL IsChangeablePath(const char* szPathName) {
  char path[FM_FILEPATH_LEN_MAX];
  if (!__FmResolvePath(szPathName, path)) return FALSE;
  __FmDropExtfs(path);
  if (__FmIsWriteProtectedPath(path)) {
    SysDebugPrintf(FM_DBG_ERR, "__FmPacketReceiveCallback : \"%s\" is write-protected\n", path);
    SysSetLastError(FMERR_PERMISSION);
    return FALSE;
  }
  return TRUE;
}

// Open and create: the mode bits the file API refuses, and the protection
// of the backup folder against every writable mode.
BOOL IsAcceptableOpen(const FmOpenFilePkt& p, BOOL bCreate) {
  UINT32 mode = p.mode;
  if (mode & FM_APPEND) mode |= FM_WRITE;
  if ((mode & 0x0200) || ((mode & 0x0400) && (mode & FM_WRITE))) {
    SysDebugPrintf(FM_DBG_ERR, "__FmPacketReceiveCallback : invalid mode(0x%x)\n", p.mode);
    SysSetLastError(FMERR_INVALID_PARAM);
    return FALSE;
  }
  if (bCreate || (mode & (FM_CREATE | FM_WRITE | FM_TRUNCATE)))
    return IsChangeablePath(p.szFileName);
  return TRUE;
}

BOOL GetOpenArgs(const UINT8* a, FmOpenFilePkt* p) {
  p->mode = GetU32(a);
  return GetName(a + 4, p->szFileName);
}

// ---- The calls ----------------------------------------------------------------------------------
struct CallOutcome {
  INT32 result;
  BOOL failed;
  UINT32 outLen;  // bytes of output data written at res
};

CallOutcome Bool(BOOL ok) { return {ok ? TRUE : FALSE, !ok, 0}; }
CallOutcome Handle(HObj h) { return {h, h == INVALID_HOBJ, 0}; }

CallOutcome RunCall(const FmReqPkt* in, UINT8* res) {
  const UINT8* a = in->req;
  switch (in->apiId) {
    case FM_PACKET_OPENFILE:
    case FM_PACKET_CREATEFILE: {
      BOOL bCreate = in->apiId == FM_PACKET_CREATEFILE;
      FmOpenFilePkt p;
      if (!GetOpenArgs(a, &p) || !IsAcceptableOpen(p, bCreate)) return Handle(INVALID_HOBJ);
      return Handle(bCreate ? FmCreateFile(p.szFileName, p.mode)
                            : FmOpenFile(p.szFileName, p.mode));
    }
    case FM_PACKET_CLOSEFILE: {
      HFile h;
      return Bool(GetFileHandle(a, &h) && FmCloseFile(h));
    }
    case FM_PACKET_FLUSHFILE: {
      HFile h;
      return Bool(GetFileHandle(a, &h) && FmFlushFile(h));
    }
    case FM_PACKET_READFILE: {
      FmReadFilePkt p;
      UINT32 readLen = 0;
      BOOL ok = GetFileHandle(a, &p.hFile);
      if (ok) {
        p.bufLen = GetU32(a + 4);
        if (p.bufLen > FM_PACKET_DATA_BUF_MAX) p.bufLen = FM_PACKET_DATA_BUF_MAX;
        ok = FmReadFile(p.hFile, res + 4, p.bufLen, &readLen);
        if (readLen > p.bufLen) readLen = 0;  // never claim bytes the buffer cannot hold
      }
      PutU32(res, readLen);
      CallOutcome o = Bool(ok);
      o.outLen = 4 + readLen;
      return o;
    }
    case FM_PACKET_WRITEFILE: {
      FmWriteFilePkt p;
      if (!GetFileHandle(a, &p.hFile)) return Bool(FALSE);
      p.bufLen = GetU32(a + 4);
      p.dataBuf = a + 8;
      // The data must lie inside the bytes the peer sent (the receive path
      // checks that too); a longer length is cut to the buffer.
      if (p.bufLen > FM_PACKET_DATA_BUF_MAX) p.bufLen = FM_PACKET_DATA_BUF_MAX;
      return Bool(FmWriteFile(p.hFile, p.dataBuf, p.bufLen));
    }
    case FM_PACKET_SEEKFILE: {
      FmSeekFilePkt p;
      if (!GetFileHandle(a, &p.hFile)) return Bool(FALSE);
      p.position = (INT32)GetU32(a + 4);
      p.offset = (INT32)GetU32(a + 8);
      return Bool(FmSeekFile(p.hFile, p.position, p.offset));
    }
    case FM_PACKET_TELLFILE: {
      HFile h;
      if (!GetFileHandle(a, &h)) return Handle(-1);
      INT32 pos = FmTellFile(h);
      return {pos, pos == -1, 0};
    }
    case FM_PACKET_REMOVEFILE: {
      char name[FM_PACKET_NAME_SIZE];
      return Bool(GetName(a, name) && IsChangeablePath(name) && FmRemoveFile(name));
    }
    case FM_PACKET_MOVEFILE: {
      FmMoveFilePkt p;
      return Bool(GetName(a, p.szOldPathName) &&
                  GetName(a + FM_PACKET_NAME_SIZE, p.szNewPathName) &&
                  IsChangeablePath(p.szOldPathName) && IsChangeablePath(p.szNewPathName) &&
                  FmMoveFile(p.szOldPathName, p.szNewPathName));
    }
    case FM_PACKET_GETFILEATTR:
    case FM_PACKET_FGETFILEATTR: {
      FmFileAttribute attr;
      memset(&attr, 0, sizeof(attr));
      BOOL ok;
      if (in->apiId == FM_PACKET_GETFILEATTR) {
        char name[FM_PACKET_NAME_SIZE];
        ok = GetName(a, name) && FmGetFileAttributes(name, &attr);
      } else {
        HFile h;
        ok = GetFileHandle(a, &h) && FmFGetFileAttributes(h, FM_FILE_TYPE, &attr);
      }
      FmPacketEncodeFileAttr(&attr, res);
      CallOutcome o = Bool(ok);
      o.outLen = FM_PACKET_FILE_ATTR_SIZE;
      return o;
    }
    case FM_PACKET_SETFILEATTR: {
      FmSetFileAttrPkt p;
      return Bool(GetOpenArgs(a, &p) && FmSetFileAttributes(p.szFileName, p.mode));
    }
    case FM_PACKET_TRUNCATEFILE: {
      FmTruncateFilePkt p;
      if (!GetFileHandle(a, &p.hFile)) return Bool(FALSE);
      p.size = GetU32(a + 4);
      return Bool(FmTruncateFile(p.hFile, p.size));
    }
    case FM_PACKET_OPENDIR: {
      char name[FM_PACKET_NAME_SIZE];
      if (!GetName(a, name)) return Handle(INVALID_HOBJ);
      return Handle(FmOpenDir(name));
    }
    case FM_PACKET_CLOSEDIR: {
      HDir h;
      return Bool(GetDirHandle(a, &h) && FmCloseDir(h));
    }
    case FM_PACKET_READDIR: {
      FmDirEntry entry;
      memset(&entry, 0, sizeof(entry));
      HDir h;
      BOOL ok = GetDirHandle(a, &h) && FmReadDir(h, &entry);
      FmPacketEncodeDirEntry(&entry, res);
      CallOutcome o = Bool(ok);
      o.outLen = FM_PACKET_DIR_ENTRY_SIZE;
      return o;
    }
    case FM_PACKET_CREATEDIR: {
      char name[FM_PACKET_NAME_SIZE];
      return Bool(GetName(a, name) && FmCreateDir(name));
    }
    case FM_PACKET_REMOVEDIR: {
      char name[FM_PACKET_NAME_SIZE];
      return Bool(GetName(a, name) && FmRemoveDir(name));
    }
    case FM_PACKET_GETQUOTASTAT: {
      FmQuotaStat stat;
      memset(&stat, 0, sizeof(stat));
      char name[FM_PACKET_NAME_SIZE];
      BOOL ok = GetName(a, name) && FmGetQuotaStat(name, FM_DIR_TYPE, &stat);
      FmPacketEncodeQuotaStat(&stat, res);
      CallOutcome o = Bool(ok);
      o.outLen = FM_PACKET_QUOTA_STAT_SIZE;
      return o;
    }
    default:
      // An unknown id comes from the peer, so it is refused without an
      // assertion report: a report may stop the handset.
      SysDebugPrintf(FM_DBG_ERR, "__FmPacketReceiveCallback: invalid packet type 0x%x\n",
                     in->apiId);
      SysSetLastError(FMERR_INVALID_PARAM);
      return Bool(FALSE);
  }
}

// Bytes of the request a call reads: the fixed argument layout, and for a
// write the data it would write.
UINT32 FmPacketNeededLength(const FmReqPkt* in) {
  const UINT32 h = FM_PACKET_HEADER_SIZE;
  switch (in->apiId) {
    case FM_PACKET_OPENFILE:
    case FM_PACKET_CREATEFILE:
    case FM_PACKET_SETFILEATTR:
      return h + 4 + FM_PACKET_NAME_SIZE;
    case FM_PACKET_CLOSEFILE:
    case FM_PACKET_FLUSHFILE:
    case FM_PACKET_TELLFILE:
    case FM_PACKET_FGETFILEATTR:
    case FM_PACKET_CLOSEDIR:
    case FM_PACKET_READDIR:
      return h + 4;
    case FM_PACKET_READFILE:
    case FM_PACKET_TRUNCATEFILE:
      return h + 8;
    case FM_PACKET_WRITEFILE: {
      UINT32 n = GetU32(in->req + 4);
      if (n > FM_PACKET_DATA_BUF_MAX) n = FM_PACKET_DATA_BUF_MAX;
      return h + 8 + n;
    }
    case FM_PACKET_SEEKFILE:
      return h + 12;
    case FM_PACKET_REMOVEFILE:
    case FM_PACKET_GETFILEATTR:
    case FM_PACKET_GETQUOTASTAT:
    case FM_PACKET_OPENDIR:
    case FM_PACKET_CREATEDIR:
    case FM_PACKET_REMOVEDIR:
      return h + FM_PACKET_NAME_SIZE;
    case FM_PACKET_MOVEFILE:
      return h + 2 * FM_PACKET_NAME_SIZE;
    default:
      return h;
  }
}

// A response that refuses a request without running it.
void FmPacketRefuse(const FmReqPkt* in, UINT32 err) {
  memset(&rcvPkt, 0, sizeof(rcvPkt));
  rcvPkt.apiId = in->apiId;
  rcvPkt.uApiCallCount = in->uAPICallCount;
  rcvPkt.hCallerTask = in->hCallerTask;
  rcvPkt.dataLen = FM_PACKET_RES_FIXED_LEN;
  rcvPkt.result = FALSE;
  rcvPkt.lastError = err;
  SysSetLastError(err);
}

// The request record of one received packet (kept off the small stack of
// "FmAsyncHigh"; used only under the mutex).
FmReqPkt gFmInPkt;

}  // namespace

// ---- Wire form ----------------------------------------------------------------------------------
BOOL FmPacketDecodeRequest(const void* pBuf, UINT32 len, FmReqPkt* pOut) {
  if (pBuf == nullptr || pOut == nullptr || len < FM_PACKET_HEADER_SIZE ||
      len > FM_PACKET_REQ_SIZE) {
    SysSetLastError(FMERR_INVALID_PARAM);
    return FALSE;
  }
  const UINT8* p = (const UINT8*)pBuf;
  memset(pOut, 0, sizeof(*pOut));
  pOut->apiId = GetU32(p);
  pOut->hCallerTask = GetU32(p + 4);
  pOut->dataLen = GetU32(p + 8);
  pOut->uAPICallCount = GetU32(p + 12);
  memcpy(pOut->req, p + FM_PACKET_HEADER_SIZE, len - FM_PACKET_HEADER_SIZE);
  return TRUE;
}

UINT32 FmPacketEncodeRequest(const FmReqPkt* pPkt, UINT8* pOut, UINT32 cap) {
  if (pPkt == nullptr || pOut == nullptr || cap < FM_PACKET_REQ_SIZE) return 0;
  PutU32(pOut, pPkt->apiId);
  PutU32(pOut + 4, pPkt->hCallerTask);
  PutU32(pOut + 8, pPkt->dataLen);
  PutU32(pOut + 12, pPkt->uAPICallCount);
  memcpy(pOut + FM_PACKET_HEADER_SIZE, pPkt->req, FM_PACKET_BODY_SIZE);
  return FM_PACKET_REQ_SIZE;
}

UINT32 FmPacketEncodeResponse(const FmResPkt* pPkt, UINT8* pOut, UINT32 cap) {
  if (pPkt == nullptr || pOut == nullptr) return 0;
  if (pPkt->dataLen < FM_PACKET_RES_FIXED_LEN ||
      pPkt->dataLen > FM_PACKET_RES_SIZE - FM_PACKET_HEADER_SIZE)
    return 0;
  UINT32 total = FM_PACKET_HEADER_SIZE + pPkt->dataLen;
  if (cap < total) return 0;
  PutU32(pOut, pPkt->apiId);
  PutU32(pOut + 4, pPkt->hCallerTask);
  PutU32(pOut + 8, pPkt->dataLen);
  PutU32(pOut + 12, pPkt->uApiCallCount);
  PutU32(pOut + 16, (UINT32)pPkt->result);
  PutU32(pOut + 20, pPkt->lastError);
  memcpy(pOut + 24, pPkt->res, pPkt->dataLen - FM_PACKET_RES_FIXED_LEN);
  return total;
}

void FmPacketEncodeFileAttr(const FmFileAttribute* a, UINT8 out[FM_PACKET_FILE_ATTR_SIZE]) {
  memset(out, 0, FM_PACKET_FILE_ATTR_SIZE);
  PutU32(out + 0, a->oldFileSize);
  PutU32(out + 4, (UINT32)(ULONG)a->startAddr);
  PutU32(out + 8, a->attribute);
  PutU32(out + 12, (UINT32)a->iVol);
  PutDateTime(out + 16, a->dt);
  PutU32(out + 40, a->oldAllocatedSize);
  PutDateTime(out + 44, a->stModifiedDataTime);
  // 68..71: alignment of the 64-bit id on the handset.
  PutU64(out + 72, a->u64EntryUniqID);
  PutU32(out + 80, a->uReservedField);
  PutU32(out + 84, a->fileSize);
  PutU32(out + 88, a->allocatedSize);
  // 92..95: tail padding to the 8-byte alignment of the record.
}

void FmPacketEncodeDirEntry(const FmDirEntry* e, UINT8 out[FM_PACKET_DIR_ENTRY_SIZE]) {
  memset(out, 0, FM_PACKET_DIR_ENTRY_SIZE);
  PutU32(out + 0, (UINT32)e->type);
  PutU32(out + 4, e->oldFileSize);
  PutU32(out + 8, e->attribute);
  PutDateTime(out + 12, e->dt);
  PutStr(out + 36, e->szDummy, FM_FILEPATH_LEN_MAX);
  PutU32(out + 292, e->oldAllocatedSize);
  PutDateTime(out + 296, e->stModifiedDataTime);
  PutU64(out + 320, e->u64EntryUniqID);
  PutU32(out + 328, e->fileSize);
  PutU32(out + 332, e->allocatedSize);
  PutStr(out + 336, e->szName, FM_FILENAME_LEN_MAX);
  PutU32(out + 572, e->uReservedField);
}

void FmPacketEncodeQuotaStat(const FmQuotaStat* s, UINT8 out[FM_PACKET_QUOTA_STAT_SIZE]) {
  memset(out, 0, FM_PACKET_QUOTA_STAT_SIZE);
  PutU32(out + 0, s->availableSizeDummy);
  PutU32(out + 4, s->allocatedSizeDummy);
  PutU32(out + 8, s->reservedSizeDummy);
  PutU32(out + 12, s->diskSizeDummy);
  PutU64(out + 16, s->availableSize);
  PutU64(out + 24, s->allocatedSize);
  PutU64(out + 32, s->reservedSize);
  PutU64(out + 40, s->diskSize);
  PutU32(out + 48, s->clusterSize);
  // 52..55: tail padding to the 8-byte alignment of the record.
}

// ---- Handlers -----------------------------------------------------------------------------------
UINT16 __FmPacketReceiveCallback(const FmReqPkt* pFmInPkt) {
  if (!REQUIRE(pFmInPkt != NULL)) return 0;
  memset(&rcvPkt, 0, sizeof(rcvPkt));
  rcvPkt.dataLen = FM_PACKET_RES_FIXED_LEN;
  rcvPkt.apiId = pFmInPkt->apiId;
  rcvPkt.uApiCallCount = pFmInPkt->uAPICallCount;
  // A call that succeeds without touching the last error must not answer
  // with a stale one.
  SysSetLastError(0);
  CallOutcome o = RunCall(pFmInPkt, rcvPkt.res);
  rcvPkt.result = o.result;
  rcvPkt.dataLen += o.outLen;
  // Handle and position results fail as -1, the others as 0: the last
  // error goes with every failure, never with a success.
  rcvPkt.lastError = o.failed ? SysGetLastError() : 0;
  return (UINT16)(FM_PACKET_HEADER_SIZE + rcvPkt.dataLen);
}

HMutex __FmRegisterPacketReceiveCallback() {
  SysDebugPrintf(FM_DBG, "__FmRegisterPacketReceiveCallback: Register FIFO callback functions.\n");
  if (hFmPacketMutex == INVALID_HOBJ) hFmPacketMutex = OsCreateMutex("FmPacket");
  return hFmPacketMutex;
}

void __FmFifoCallback(const void* pBuf, UINT16 len) {
  // The high task registers before it serves; a direct caller may not have.
  if (hFmPacketMutex == INVALID_HOBJ) __FmRegisterPacketReceiveCallback();
  OsAcquireMutex(hFmPacketMutex);
  UINT32 type = 0;
  UINT32 dataLen = 0;
  if (pBuf != nullptr && len >= FM_PACKET_HEADER_SIZE) {
    const UINT8* p = (const UINT8*)pBuf;
    type = GetU32(p);
    dataLen = GetU32(p + 8);
  }
  SysDebugPrintf(FM_DBG, "_FmFifoCallback: Rcvd %d bytes(Type:%d Len:%d).\n", (int)len, (int)type,
                 (int)dataLen);
  UINT16 resLen = 0;
  if (!FmPacketDecodeRequest(pBuf, len, &gFmInPkt)) {
    SysDebugPrintf(FM_DBG_ERR, "__FmFifoCallback : packet of %d bytes refused\n", (int)len);
    FmReqPkt empty;
    memset(&empty, 0, sizeof(empty));
    if (pBuf != nullptr && len >= 4) empty.apiId = GetU32((const UINT8*)pBuf);
    FmPacketRefuse(&empty, FMERR_INVALID_PARAM);
    resLen = (UINT16)(FM_PACKET_HEADER_SIZE + rcvPkt.dataLen);
  } else if (len < FmPacketNeededLength(&gFmInPkt)) {
    SysDebugPrintf(FM_DBG_ERR,
                   "__FmFifoCallback : packet of %d bytes is shorter than its arguments(%u)\n",
                   (int)len, FmPacketNeededLength(&gFmInPkt));
    FmPacketRefuse(&gFmInPkt, FMERR_INVALID_PARAM);
    resLen = (UINT16)(FM_PACKET_HEADER_SIZE + rcvPkt.dataLen);
  } else {
    resLen = __FmPacketReceiveCallback(&gFmInPkt);
    rcvPkt.hCallerTask = gFmInPkt.hCallerTask;
  }
  if (resLen == 0)
    SysDebugPrintf(FM_DBG_ERR, "__FmFifoCallback : invalid packet generated\n");
  else
    SysDebugPrintf(FM_DBG, "_FmFifoCallback: Send %d bytes(Type:%d Len:%d).\n", (int)resLen,
                   (int)rcvPkt.apiId, (int)rcvPkt.dataLen);
  OsReleaseMutex(hFmPacketMutex);
}

const FmResPkt* __FmPacketGetLastResponse() { return &rcvPkt; }
