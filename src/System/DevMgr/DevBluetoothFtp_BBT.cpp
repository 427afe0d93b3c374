// The Bluetooth file-transfer profile (DevBluetooth_BBT.h) in both roles:
// as client the phone browses a remote device's folders (listing chunks
// assembled and parsed), downloads into a temporary folder, sends, deletes
// and creates remote entries; as server it lets a remote client browse the
// virtual root, fetch and store files and run folder operations. The port
// reports each step internally; BluetoothFtpHandleEvent runs in the
// "ConnMgr" handler's task, answers the port and raises the events the
// applications see.
//
// Relies on the board Bluetooth port, the file manager, the time manager,
// phone status and the NV items.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "DevBluetooth_BBT.h"
#include "MemMgr.h"
#include "NvMgr.h"
#include "OemBluetooth.h"
#include "TimeMgr.h"

namespace {

// One device object holds the state of both roles. The client side uses ftpDataInfo, the ftpFile
// sizes, ftp_client_handle and ftpClientPercent; the server side uses ftpSrvDataInfo, FtpSrvInfo
// and ftpServerPercent. One client transfer is tracked at a time, so a second one started
// meanwhile would overwrite the names and sizes of the first.
TDevBluetooth* const pBt = &devBluetooth;
// Null until BluetoothFtsSetNameServices is called, so each use tests it, and tests the single
// function pointers as well.
const BluetoothFtsNameServices* gpNames = nullptr;
// Holds the result of BluetoothFtsMultiLanguage_VirtualToReal. The caller gets a pointer into it,
// so the path is good until the next translation overwrites it.
char gVirtualToReal[258];

// Builds an event and hands it on to the clients. p3 must not be the record the port delivered,
// because BluetoothFtpHandleEvent frees that after its switch; callers pass a fresh result, a copy
// or the held listing instead.
void Raise(UINT8 event, UINT32 error, ULONG p1 = 0, ULONG p2 = 0, void* p3 = nullptr) {
  BluetoothEvent ev = BluetoothMakeEvent(event, error, p1, p2, p3);
  BluetoothNotifyEvent(&ev, FALSE);
}

const char* DownloadFolder() {
  // The setting alone is not enough: with the card taken out, a saved value of 3 still falls back
  // to the default folder.
  if (__BluetoothIsCardPresent() && NvGetInt(NV_SI_BLUETOOTH_DATA_SAVE_LOC) == 3)
    return BLUETOOTH_MMC_TEMP_FOLDER;
  return BLUETOOTH_FTC_DEFAULT_TEMP_FOLDER;
}

// A heap result record: physical name, then the given name.
char* MakeResult(const char* physical, const char* given) {
  // Both names share one block because an event carries a single pointer. The given name starts at
  // the fixed offset BLUETOOTH_FTP_RESULT_GIVEN_OFFSET, whatever the length of the physical name.
  // A failed allocation yields null, and callers that raise the event with it then send no names.
  char* r = static_cast<char*>(MemAlloc(BLUETOOTH_FTP_RESULT_SIZE));
  if (r == nullptr) return nullptr;
  std::memset(r, 0, BLUETOOTH_FTP_RESULT_SIZE);
  std::snprintf(r, BLUETOOTH_PATH_LEN, "%s", physical);
  std::snprintf(r + BLUETOOTH_FTP_RESULT_GIVEN_OFFSET, BLUETOOTH_FILE_NAME_LEN, "%s", given);
  return r;
}

// Forgets the transfer without closing its file. CloseClientFile has to run first, otherwise the
// open handle is lost here, and any result record must already have been made from ftpDataInfo.
void EmptyClientState() {
  std::memset(&pBt->ftpDataInfo, 0, sizeof pBt->ftpDataInfo);
  pBt->ftpFileTotalSize = pBt->ftpFileSumSize = 0;
  pBt->ftp_client_handle = INVALID_HOBJ;
}

// May be called repeatedly: the handle is set to INVALID_HOBJ after closing, so a second call does
// nothing. The error paths and the done events rely on this.
void CloseClientFile() {
  if (pBt->ftp_client_handle != INVALID_HOBJ) FmCloseFile(pBt->ftp_client_handle);
  pBt->ftp_client_handle = INVALID_HOBJ;
}

// Pointer, length and position go together. The next listing chunk is appended at rcvdXmlDataLen,
// so a length left over from a freed buffer would put it at the wrong place.
void FreeRcvdXml() {
  if (pBt->pRcvdXmlData != nullptr) MemFree(pBt->pRcvdXmlData);
  pBt->pRcvdXmlData = nullptr;
  pBt->rcvdXmlDataLen = 0;
  pBt->rcvdXmlPos = 0;
}

// Frees the names of the first count entries and then the array. count must be the number of
// filled entries, which Append keeps true by raising it last.
void FreeList(AttributeType* list, int count) {
  if (list == nullptr) return;
  for (int i = 0; i < count; ++i) MemFree(list[i].szAttribute);
  MemFree(list);
}

// Frees both names of each entry, then the table. Pointer and count are reset together, so calling
// it again on an empty table is harmless.
void EmptyLongNameTable() {
  BluetoothFtpFileDataInfo& t = pBt->ftpFileDataInfo;
  for (int i = 0; i < t.fileCount && t.pFileList != nullptr; ++i) {
    MemFree(t.pFileList[i].szSourceAttribute);
    MemFree(t.pFileList[i].szCurrentAttribute);
  }
  if (t.pFileList != nullptr) MemFree(t.pFileList);
  t.pFileList = nullptr;
  t.fileCount = 0;
}

// The character of an entity reference at `s` (after its "&", within
// [s, end)) as UTF-8 in `utf8`; its length, 0 when it is no reference the
// listing may use. *pUsed is the length of the reference after the "&".
int EntityChar(const char* s, const char* end, char* utf8, size_t* pUsed) {
  // The search for the semicolon is limited to ten characters after the "&", so a bare "&" in a
  // name is not paired with a semicolon much further on. The longest code point takes eight, as in
  // "#x10FFFF", which leaves room for two leading zeros.
  const char* semi = static_cast<const char*>(std::memchr(s, ';', end - s));
  if (semi == nullptr || semi - s > 10) return 0;
  const size_t n = static_cast<size_t>(semi - s);
  *pUsed = n + 1;
  static const struct {
    const char* name;
    char c;
  } kNamed[] = {{"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
  // The length is compared as well as the text, so "lt" does not match a longer name that merely
  // begins with it.
  for (const auto& e : kNamed) {
    if (std::strlen(e.name) == n && std::strncmp(s, e.name, n) == 0) {
      utf8[0] = e.c;
      return 1;
    }
  }
  if (n < 2 || s[0] != '#') return 0;
  const bool hex = s[1] == 'x' || s[1] == 'X';
  const char* digits = s + (hex ? 2 : 1);
  // "#;" cannot get here because n is at least 2, but "#x;" can, and it has no digits to read.
  if (digits == semi) return 0;
  unsigned long c = 0;
  for (const char* d = digits; d < semi; ++d) {
    int v = *d >= '0' && *d <= '9'          ? *d - '0'
            : hex && *d >= 'a' && *d <= 'f' ? *d - 'a' + 10
            : hex && *d >= 'A' && *d <= 'F' ? *d - 'A' + 10
                                            : -1;
    if (v < 0) return 0;
    c = c * (hex ? 16 : 10) + static_cast<unsigned long>(v);
    // Tested after every digit, so the value is refused before further digits could overflow it.
    if (c > 0x10FFFF) return 0;
  }
  // Zero would end the C string early, and D800 to DFFF are surrogate halves, which have no UTF-8
  // form of their own.
  if (c == 0 || (c >= 0xD800 && c <= 0xDFFF)) return 0;
  if (c < 0x80) {
    utf8[0] = static_cast<char>(c);
    return 1;
  }
  // Two bytes carry 5 and 6 bits. Example: "#233;" gives c = 0xE9, so the bytes are 0xC0 | 3 =
  // 0xC3 and 0x80 | 0x29 = 0xA9.
  if (c < 0x800) {
    utf8[0] = static_cast<char>(0xC0 | (c >> 6));
    utf8[1] = static_cast<char>(0x80 | (c & 0x3F));
    return 2;
  }
  // Three bytes carry 4, 6 and 6 bits. Example: "#x20AC;" gives 0xE2, 0x82, 0xAC.
  if (c < 0x10000) {
    utf8[0] = static_cast<char>(0xE0 | (c >> 12));
    utf8[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    utf8[2] = static_cast<char>(0x80 | (c & 0x3F));
    return 3;
  }
  // What is left lies between 0x10000 and 0x10FFFF and needs four bytes, the most that the
  // caller's buffer holds.
  utf8[0] = static_cast<char>(0xF0 | (c >> 18));
  utf8[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
  utf8[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
  utf8[3] = static_cast<char>(0x80 | (c & 0x3F));
  return 4;
}

// The quoted value after `key` within [p, end) with its entity references
// read (the remote writes a name holding '&', '<' or a quote as XML does):
// at most `keep` bytes, a character whole or not at all.
bool QuotedValue(const char* p, const char* end, const char* key, char* out, int keep) {
  // out needs keep + 1 bytes, for the terminator. Both quotes must lie before end; a value whose
  // closing quote is missing counts as not found, and out is then left unwritten.
  size_t keyLen = std::strlen(key);
  for (const char* s = p; s + keyLen < end; ++s) {
    // A ">" ends the search, so an attribute missing from this tag is not taken from the next one.
    if (*s == '>') return false;
    if (std::strncmp(s, key, keyLen) != 0) continue;
    const char* q = static_cast<const char*>(std::memchr(s, '"', end - s));
    if (q == nullptr) return false;
    const char* q2 = static_cast<const char*>(std::memchr(q + 1, '"', end - q - 1));
    if (q2 == nullptr) return false;
    int n = 0;
    for (const char* c = q + 1; c < q2;) {
      char one[4] = {*c};
      size_t used = 1;
      int len = 1;
      if (*c == '&') {
        len = EntityChar(c + 1, q2, one, &used);
        // Text that is no usable reference keeps its "&" as a plain character. used goes back to 0
        // and then to 1, so just the "&" is consumed and what follows is read as ordinary text.
        if (len == 0) {
          one[0] = '&';
          len = 1;
          used = 0;
        }
        // Counts the "&" itself. For "&amp;" EntityChar reports 4 (three letters and the
        // semicolon), so 5 input bytes produce one output byte.
        ++used;
      }
      // A decoded reference is stored with all its bytes or ends the copy. With keep 10 and n 8, a
      // three-byte character is left out and the value stays at 8 bytes.
      if (n + len > keep) break;
      std::memcpy(out + n, one, static_cast<size_t>(len));
      n += len;
      c += used;
    }
    out[n] = '\0';
    return true;
  }
  return false;
}

bool Append(AttributeType** list, UINT16* count, const char* name, INT32 size) {
  // The array grows by one entry per call, starting from a null list. *list is updated before the
  // name is allocated, so if that second allocation fails the caller still owns the moved array
  // and can free it with the old count.
  void* grown =
      MemReAllocTraceEx(HEAP_APP, *list, (*count + 1) * sizeof(AttributeType), __FILE__, __LINE__);
  if (grown == nullptr) return false;
  *list = static_cast<AttributeType*>(grown);
  char* copy = static_cast<char*>(MemAlloc(BLUETOOTH_FILE_NAME_LEN));
  if (copy == nullptr) return false;
  std::snprintf(copy, BLUETOOTH_FILE_NAME_LEN, "%s", name);
  (*list)[*count] = {*count, copy, size};
  // Raised last, so the count covers finished entries alone. An entry's index equals its position
  // in the array, which DeleteDone keeps up when it removes one.
  ++*count;
  return true;
}

// Opens the local file for a transfer the port is about to run and answers with its handle. READ
// means the phone sends the file, WRITE means it stores a download.
void ClientOpenDone(BluetoothFtpFileOpenType* pOpen) {
  BluetoothFtpInfo reply;
  std::memset(&reply, 0, sizeof reply);
  pBt->ftp_client_handle = INVALID_HOBJ;
  // -1 is no real percentage, so the first progress value, even 0, differs from it and is
  // reported.
  pBt->ftpClientPercent = -1;
  if (pOpen == nullptr) return;
  if (pOpen->ftpFileMode == BLUETOOTH_FTP_MODE_READ) {
    // Sending takes the total from the file itself a few lines on. The WRITE branch resets the sum
    // alone, because its total was set by BluetoothFtpGet and must survive until here.
    pBt->ftpFileSumSize = pBt->ftpFileTotalSize = 0;
    HFile h = FmOpenFile(pBt->ftpDataInfo.szPhysicalFileName, FM_READ);
    if (h == INVALID_HOBJ) {
      SysDebugPrintf(BT_ERR,
                     "__BluetoothFtpClientOpenDone(read):  FmOpenFile Fail(mode : read).(current "
                     "Dir=%s,name=%s) \n",
                     pBt->szCurrentFolder, pBt->ftpDataInfo.szPhysicalFileName);
      return;
    }
    FmFileAttribute attr;
    std::memset(&attr, 0, sizeof attr);
    FmGetFileAttributes(pBt->ftpDataInfo.szPhysicalFileName, &attr);
    pBt->ftp_client_handle = h;
    pBt->ftpFileTotalSize = static_cast<INT32>(attr.fileSize);
    reply.hFile = h;
    reply.bRead = TRUE;
    std::snprintf(reply.szFileName, sizeof reply.szFileName, "%s",
                  pBt->ftpDataInfo.szGivenFileName);
    reply.totalDataLength = static_cast<UINT32>(pBt->ftpFileTotalSize);
  } else if (pOpen->ftpFileMode == BLUETOOTH_FTP_MODE_WRITE) {
    pBt->ftpFileSumSize = 0;
    __BluetoothEndName(pOpen->szFileName);
    int len = static_cast<int>(std::strlen(pOpen->szFileName));
    // Checked before a file is created: a name of 176 bytes is accepted, one of 177 is refused.
    if (len > 176) {
      SysDebugPrintf(BT_ERR,
                     "__BluetoothFtpClientOpenDone() : Overflow Error - filename_len[%d] > "
                     "Max[%d], filename = %s\n",
                     len, 177, pOpen->szFileName);
      return;
    }
    TmDateTime dt;
    std::memset(&dt, 0, sizeof dt);
    TmSecondsToDateTime(TmGetLocalTime(), &dt);
    // The date and time in front of the name keep downloads of the same remote name apart when
    // they start in different seconds. This path replaces the one BluetoothFtpGet chose, so the
    // done event reports, or after a cancel removes, the file created here.
    std::snprintf(pBt->ftpDataInfo.szPhysicalFileName, sizeof pBt->ftpDataInfo.szPhysicalFileName,
                  "%s/%04d%02d%02dT%02d%02d%02d%s", BLUETOOTH_FTC_DEFAULT_TEMP_FOLDER, dt.year,
                  dt.month, dt.day, dt.hour, dt.minute, dt.second, pOpen->szFileName);
    HFile h = FmCreateFile(pBt->ftpDataInfo.szPhysicalFileName, FM_WRITE);
    if (h == INVALID_HOBJ) {
      SysDebugPrintf(BT_ERR, "__BluetoothFtpClientOpenDone(write):  FmCreateFile Fail \n");
      return;
    }
    pBt->ftp_client_handle = h;
    reply.hFile = h;
    reply.bRead = FALSE;
    std::snprintf(reply.szFileName, sizeof reply.szFileName, "%s", pOpen->szFileName);
    reply.totalDataLength = static_cast<UINT32>(pBt->ftpFileTotalSize);
  } else {
    SysDebugPrintf(BT_ERR, "__BluetoothFtpClientOpenDone: pOpenType : Unknown mode.\n");
    return;
  }
  std::snprintf(reply.szPhysicalFileName, sizeof reply.szPhysicalFileName, "%s",
                pBt->ftpDataInfo.szPhysicalFileName);
  OemBluetoothFtpClientOpenDone(pBt->profileID.ftpID, &reply);
}

void ClientReadDone(BluetoothFtpInfo* pReq) {
  if (pBt->ftp_client_handle == INVALID_HOBJ || pReq == nullptr) {
    SysDebugPrintf(BT_ERR,
                   "__BluetoothFtpClientReadDone: Diferrent server open file handle and read "
                   "requested handle.\n");
    return;
  }
  // Static, so reply.pData still points to valid memory after this function returns. The next read
  // overwrites it, so the data has to be used before then.
  static UINT8 piece[1024];
  // One answer carries at most 1024 bytes, even if the port asks for more; rcvdDataLength in the
  // reply tells how many it got.
  UINT32 want = pReq->rcvdDataLength > sizeof piece ? sizeof piece : pReq->rcvdDataLength;
  pBt->ftpFileSumSize = __BluetoothAddTransferred(pBt->ftpFileSumSize, want);
  UINT32 got = 0;
  // A short read counts as a failure too, so a request reaching past the end of the file ends the
  // transfer. The application is told with the file names, and the file is closed first.
  if (!FmReadFile(pBt->ftp_client_handle, piece, want, &got) || got != want) {
    CloseClientFile();
    Raise(BLUETOOTH_EVENT_FTP_CLI_READ_REQ, BLUETOOTHERR_DATA_READ, 0, 0,
          MakeResult(pBt->ftpDataInfo.szPhysicalFileName, pBt->ftpDataInfo.szGivenFileName));
    return;
  }
  BluetoothFtpInfo reply;
  std::memset(&reply, 0, sizeof reply);
  reply.hFile = pBt->ftp_client_handle;
  reply.bRead = TRUE;
  reply.pData = piece;
  reply.rcvdDataLength = got;
  reply.totalDataLength = static_cast<UINT32>(pBt->ftpFileTotalSize);
  // The end is found from the running sum, not from the file position. An empty file has a total
  // of 0 and is final at the first request.
  if (pBt->ftpFileSumSize >= pBt->ftpFileTotalSize) {
    reply.bFinal = TRUE;
    CloseClientFile();
  }
  // Widened to 64 bits because sum * 100 overflows 32 bits above about 21 million bytes. With 2048
  // of 2500 bytes sent this gives 81; a total of 0 counts as 100 instead of being divided by.
  int percent =
      pBt->ftpFileTotalSize > 0
          ? static_cast<int>(static_cast<INT64>(pBt->ftpFileSumSize) * 100 / pBt->ftpFileTotalSize)
          : 100;
  // Progress is raised when the whole percentage changes, not for each piece: a 1 MB file goes out
  // in 1024 pieces but passes through about a hundred values.
  if (percent != pBt->ftpClientPercent) {
    pBt->ftpClientPercent = percent;
    Raise(BLUETOOTH_EVENT_FTP_CLI_READ_REQ, BLUETOOTHERR_NONE, percent,
          static_cast<ULONG>(pBt->ftpFileTotalSize));
  }
  OemBluetoothFtpClientReadDone(pBt->profileID.ftpID, &reply);
}

// Ends a server transfer by resetting its flags and setting the percentage back to -1. The records
// in ftpSrvDataInfo and FtpSrvInfo stay as they are until BluetoothFtpServerOpenDone clears them
// for the next file.
void ServerClose() {
  pBt->bBrowseFile = FALSE;
  pBt->bRemoteCancel = FALSE;
  pBt->ftpServerPercent = -1;
}

void ServerReadDone(BluetoothEvent* ev, BluetoothFtpInfo* p) {
  // A cancelled step is passed on without its record, which BluetoothFtpHandleEvent frees, and the
  // port gets no answer to it here.
  if (ev->error == BLUETOOTHERR_CANCEL || p == nullptr) {
    Raise(ev->event, ev->error, ev->param1, ev->param2);
    return;
  }
  pBt->bRemoteCancel = FALSE;
  int percent;
  UINT8 event;
  if (p->bFinal) {
    event = BLUETOOTH_EVENT_FTP_SRV_SEND_DONE;
    percent = 100;
  } else {
    event = BLUETOOTH_EVENT_FTP_SRV_READ_REQ;
    p->sumSendDataLength += p->sendDataLength;
    percent =
        p->totalDataLength > 0
            ? static_cast<int>(static_cast<UINT64>(p->sumSendDataLength) * 100 / p->totalDataLength)
            : 0;
  }
  // While bBrowseFile is set no progress is raised, but the port is still answered below.
  if (!pBt->bBrowseFile && percent != pBt->ftpServerPercent) {
    pBt->ftpServerPercent = p->bFinal ? 0 : percent;
    Raise(event, BLUETOOTHERR_NONE, percent, p->totalDataLength);
  }
  // p is freed once the event is handled, so the running sum is kept in FtpSrvInfo, the record the
  // port is answered with.
  pBt->FtpSrvInfo.sumSendDataLength = p->sumSendDataLength;
  OemBluetoothFtpServerReadDone(pBt->profileID.ftpID, &pBt->FtpSrvInfo);
}

void ServerWriteDone(BluetoothEvent* ev, BluetoothFtpInfo* p) {
  if (ev->error == BLUETOOTHERR_CANCEL || p == nullptr) {
    Raise(ev->event, ev->error, ev->param1, ev->param2);
    return;
  }
  // Counts across packets. The sum starts at 0 because BluetoothFtpServerOpenDone clears
  // FtpSrvInfo for each file.
  pBt->FtpSrvInfo.rcvdDataLength += p->rcvdDataLength;
  UINT32 total = p->totalDataLength;
  int percent =
      total > 0
          ? static_cast<int>(static_cast<UINT64>(pBt->FtpSrvInfo.rcvdDataLength) * 100 / total)
          : 0;
  if (p->bFinal) {
    char* result =
        MakeResult(pBt->ftpSrvDataInfo.szPhysicalFileName, pBt->ftpSrvDataInfo.szGivenFileName);
    if (result == nullptr) {
      SysDebugPrintf(BT_ERR,
                     "__BluetoothFtpServerWriteDone: Failed to alloc (%d) bytes for RESULT.\n",
                     BLUETOOTH_FTP_RESULT_SIZE);
      return;
    }
    pBt->bRemoteCancel = FALSE;
    ServerClose();
    Raise(BLUETOOTH_EVENT_FTP_SRV_RECV_DONE, BLUETOOTHERR_NONE, percent, total, result);
  } else {
    pBt->bRemoteCancel = TRUE;
    if (percent != pBt->ftpServerPercent) {
      pBt->ftpServerPercent = percent;
      Raise(BLUETOOTH_EVENT_FTP_SRV_WRITE_REQ, BLUETOOTHERR_NONE, percent, total);
    }
  }
  pBt->FtpSrvInfo.bRead = pBt->bSrvCancel;
  // Packets that are neither the end of a packet group nor the end of the file are counted but not
  // answered.
  if (p->bPacketFinal || p->bFinal)
    OemBluetoothFtpServerWriteDone(pBt->profileID.ftpID, &pBt->FtpSrvInfo);
}

void DeleteDone(BluetoothEvent* ev) {
  if (ev->error != BLUETOOTHERR_NONE && ev->error != BLUETOOTHERR_INTERNAL) {
    SysDebugPrintf(BT_ERR, "BluetoothFtpHandleEvent: delete error\n");
    Raise(ev->event, ev->error, ev->param1, ev->param2);
    return;
  }
  BluetoothFsInfo* fs = pBt->pFtpFsInfo;
  const char* name = static_cast<const char*>(ev->pParam3);
  if (fs != nullptr && name != nullptr) {
    // Keeps the held listing in step with the remote folder. With files a, b, c, deleting b moves
    // c to position 1, gives it index 1 and lowers the count to 2. The old last slot still holds
    // c's pointer, but loops bounded by fileCount no longer reach it, so the name is not freed
    // twice.
    for (int i = 0; i < fs->fileCount; ++i) {
      if (std::strcmp(fs->pFileList[i].szAttribute, name) != 0) continue;
      MemFree(fs->pFileList[i].szAttribute);
      for (int j = i; j + 1 < fs->fileCount; ++j) {
        fs->pFileList[j] = fs->pFileList[j + 1];
        fs->pFileList[j].index = j;
      }
      --fs->fileCount;
      break;
    }
  }
  // The event carries the held listing itself, not a copy. Whoever frees it must do so through
  // BluetoothFtpXmlFree, which also clears the device's pointer to it.
  Raise(BLUETOOTH_EVENT_FTP_CLI_DELETE_DONE, ev->error, 0, 0, fs);
}

}  // namespace

// Keeps the pointer and copies nothing, so the table must live as long as it is set. Null turns
// the translation off: names then stay as they are, apart from the English store names that
// VirtualToReal knows itself.
void BluetoothFtsSetNameServices(const BluetoothFtsNameServices* pServices) { gpNames = pServices; }

BOOL BluetoothFtpConnect(HBluetooth h, BluetoothDeviceInfo* pDeviceInfo) {
  // The range check comes first because h is used below as an index into entityInfo.
  if (!__BluetoothCheckRange(__func__, h) || !__BluetoothCheckRecord(__func__, pDeviceInfo))
    return FALSE;
  if (!OemBluetoothFtpConnect(h, pDeviceInfo)) return FALSE;
  // The device is remembered after the port took the request, so a refused connection leaves the
  // slot's earlier record unchanged.
  pBt->entityInfo[h].deviceInfo = *pDeviceInfo;
  return TRUE;
}

BOOL BluetoothFtpAccept(HBluetooth h, BluetoothDeviceInfo* pDeviceInfo) {
  if (!__BluetoothCheckRange(__func__, h) || !__BluetoothCheckRecord(__func__, pDeviceInfo))
    return FALSE;
  return OemBluetoothFtpAccept(h, pDeviceInfo);
}

BOOL BluetoothFtpDisonnect(HBluetooth h) {
  if (!__BluetoothCheckRange(__func__, h)) return FALSE;
  return OemBluetoothFtpDisconnect(h);
}

BOOL BluetoothFtpCancel(UINT8 type) {
  if (type < 1 || type > 11) {
    SysDebugPrintf(BT_ERR, "BluetoothFtpCancel: Invalid cancel type(%d).\n", type);
    SysSetLastError(BLUETOOTHERR_INVALID_HANDLE);
    return FALSE;
  }
  // Set before the port is asked, so events it reports from then on are already dropped by the
  // handler. The flag stays set until the next BluetoothFtpChangeFolder or BluetoothFtpGet, or
  // until a download's done event.
  pBt->bFtpCanel = TRUE;
  return OemBluetoothFtpCancel(type);
}

BOOL BluetoothFtpChangeFolder(HBluetooth h, BluetoothFtpBrowseFolderInfo* pChangeFolder) {
  if (!__BluetoothCheckRange(__func__, h) || !__BluetoothCheckRecord(__func__, pChangeFolder))
    return FALSE;
  // Refused before any state changes, so a bad path type neither lifts a pending cancel nor
  // empties the long-name table.
  if (pChangeFolder->ftpPathType > BLUETOOTH_FTP_PATH_TO_ROOT) {
    SysDebugPrintf(BT_ERR, "BluetoothFtpChangeFolder : Path type Not found!");
    return FALSE;
  }
  pBt->bFtpCanel = FALSE;
  EmptyLongNameTable();
  return OemBluetoothFtpChangeFolder(h, pChangeFolder);
}

BOOL BluetoothFtpGet(HBluetooth h, BluetoothFtpDataInfo* pFtpDataInfo) {
  if (!__BluetoothCheckRange(__func__, h) || !__BluetoothCheckRecord(__func__, pFtpDataInfo))
    return FALSE;
  if (pFtpDataInfo->szGivenFileName[0] == '\0') {
    SysDebugPrintf(BT_ERR, "BluetoothFtpPut: pFtpDataInfo->szGivenFileName is NULL.\n");
    return FALSE;
  }
  pBt->ftpFileSumSize = 0;
  char ext[51] = "";
  FmGetFileExtEx(pFtpDataInfo->szGivenFileName, ext, sizeof ext);
  // Read once and used for both paths below, so they name the same folder even if the card is
  // removed in between.
  const char* folder = DownloadFolder();
  // The port gets the path with BLUETOOTH_EXTFS_PREFIX in front, built in the shared record. After
  // the call the same field is rewritten without the prefix, the form that the file manager calls
  // in the handler use. The order matters: swapping the two would hand the port the wrong form.
  std::snprintf(pBt->ftpDataInfo.szPhysicalFileName, sizeof pBt->ftpDataInfo.szPhysicalFileName,
                "%s%s/_ftcTmpFile.%s", BLUETOOTH_EXTFS_PREFIX, folder, ext);
  // At most 236 bytes of the given name are kept, plus the terminator; a longer one is cut without
  // an error.
  std::snprintf(pBt->ftpDataInfo.szGivenFileName, 237, "%.236s", pFtpDataInfo->szGivenFileName);
  pBt->ftpDataInfo.nFileTotalSize = pFtpDataInfo->nFileTotalSize;
  pBt->ftpFileTotalSize = pFtpDataInfo->nFileTotalSize;
  pBt->bFtpCanel = FALSE;
  OemBluetoothFtpGet(h, &pBt->ftpDataInfo);
  std::snprintf(pBt->ftpDataInfo.szPhysicalFileName, sizeof pBt->ftpDataInfo.szPhysicalFileName,
                "%s/%s.%s", folder, "_ftcTmpFile", ext);
  // TRUE means that the port was asked. How the download ended arrives later as
  // BLUETOOTH_EVENT_FTP_CLI_GET_DONE.
  return TRUE;
}

namespace {

// A remote entry operation of the client: the name is checked, the port
// asked; its answer comes as an event.
BOOL NamedOperation(const char* function, BOOL (*port)(HBluetooth, const char*), HBluetooth h,
                    const char* name) {
  if (name == nullptr) {
    SysDebugPrintf(BT_ERR, "%s: name is NULL.\n", function);
    return FALSE;
  }
  port(h, name);
  return TRUE;
}

}  // namespace

// The held listing is not touched here. That happens in DeleteDone, when the port reports the
// removal.
BOOL BluetoothFtpCliRemove(HBluetooth h, const char* name) {
  return NamedOperation(__func__, OemBluetoothFtpCliRemove, h, name);
}

// The port's answer is passed on unchanged, and the new folder is not added to the held listing;
// it shows up when the folder is listed again.
BOOL BluetoothFtpCliCreateFolder(HBluetooth h, const char* name) {
  return NamedOperation(__func__, OemBluetoothFtpCliCreateFolder, h, name);
}

// Also frees a half-built listing: BluetoothFtpXmlParse zeroes the record first, so lists not yet
// started are null with a count of 0.
BOOL BluetoothFtpXmlFree(BluetoothFsInfo* pFsInfo) {
  if (pFsInfo == nullptr) {
    SysDebugPrintf(BT_ERR, "BluetoothFtpXmlFree: pFsInfo is NULL.\n");
    return FALSE;
  }
  FreeList(pFsInfo->pFolderList, pFsInfo->folderCount);
  FreeList(pFsInfo->pFileList, pFsInfo->fileCount);
  if (pFsInfo->pXmlStream != nullptr) MemFree(pFsInfo->pXmlStream);
  // Without this DeleteDone would search, and pass on, a listing that has been freed.
  if (pBt->pFtpFsInfo == pFsInfo) pBt->pFtpFsInfo = nullptr;
  MemFree(pFsInfo);
  return TRUE;
}

// Turns the collected chunks into a listing and leaves it in pFtpFsInfo. The received data is used
// up whether this succeeds or not, so a second call without new chunks returns FALSE.
BOOL BluetoothFtpXmlParse() {
  EmptyLongNameTable();
  if (pBt->pRcvdXmlData == nullptr) {
    SysDebugPrintf(BT_ERR, "BluetoothFtpParse: pSelf->pRcvdXmlData is NULL.\n");
    return FALSE;
  }
  int len = pBt->rcvdXmlDataLen;
  // The chunks carry no terminator, and the strstr below needs one, hence the copy with one byte
  // more.
  char* work = static_cast<char*>(MemAlloc(len + 1));
  if (work == nullptr) {
    FreeRcvdXml();
    return FALSE;
  }
  std::memcpy(work, pBt->pRcvdXmlData, len);
  work[len] = '\0';
  FreeRcvdXml();
  BluetoothFsInfo* fs = static_cast<BluetoothFsInfo*>(MemAlloc(sizeof(BluetoothFsInfo)));
  if (fs == nullptr) {
    MemFree(work);
    return FALSE;
  }
  std::memset(fs, 0, sizeof *fs);
  const char* end = work + len;
  const char* p = std::strstr(work, "<folder-listing");
  // Goes to the end of the opening tag, past anything written before it. If there is no such tag p
  // is null, the loop is skipped and the result is an empty listing with TRUE.
  if (p != nullptr) p = static_cast<const char*>(std::memchr(p, '>', end - p));
  bool ok = true;
  char name[BLUETOOTH_FTP_NAME_KEEP + 1];
  char size[100];
  // Folders and files together are limited to BLUETOOTH_FTP_LISTING_MAX; further entries are left
  // out and the listing still counts as good.
  while (ok && p != nullptr && p < end &&
         fs->folderCount + fs->fileCount < BLUETOOTH_FTP_LISTING_MAX) {
    p = static_cast<const char*>(std::memchr(p, '<', end - p));
    if (p == nullptr) break;
    if (std::strncmp(p, "</folder-listing>", 17) == 0) break;
    // The blank after the word belongs to the match, so tags that merely begin with the same
    // letters, such as the listing tag itself, are not taken for entries. An entry without a
    // readable name is skipped.
    if (std::strncmp(p, "<folder ", 8) == 0) {
      if (QuotedValue(p, end, "name=", name, BLUETOOTH_FTP_NAME_KEEP))
        ok = Append(&fs->pFolderList, &fs->folderCount, name, -1);
    } else if (std::strncmp(p, "<file ", 6) == 0) {
      if (QuotedValue(p, end, "name=", name, BLUETOOTH_FTP_NAME_KEEP)) {
        // A missing size is stored as 0, while folders get -1, so the two kinds can be told apart
        // by size.
        INT32 n = QuotedValue(p, end, "size=", size, 99) ? std::atoi(size) : 0;
        ok = Append(&fs->pFileList, &fs->fileCount, name, n);
      }
    }
    // Steps over the "<" just examined; without it the next search would find the same one again
    // and the loop would not end.
    ++p;
  }
  MemFree(work);
  // Out of memory part way: the whole listing is given up, so no one sees one that is silently
  // incomplete.
  if (!ok) {
    BluetoothFtpXmlFree(fs);
    return FALSE;
  }
  pBt->pFtpFsInfo = fs;
  SysDebugPrintf(BT_CODE, "BluetoothFtpXmlParse: parse end(folderCount:%d fileCount:%d).\n",
                 fs->folderCount, fs->fileCount);
  return TRUE;
}

// The application's answer to a remote open request. It starts the server's transfer state afresh
// and tells the port whether the file may be used.
BOOL BluetoothFtpServerOpenDone(HBluetooth h, BluetoothFtpFileOpenType* pOpenType, BOOL bResult) {
  if (!__BluetoothCheckRecord(__func__, pOpenType)) return FALSE;
  pBt->ftpServerPercent = -1;
  std::memset(&pBt->ftpSrvDataInfo, 0, sizeof pBt->ftpSrvDataInfo);
  std::memset(&pBt->FtpSrvInfo, 0, sizeof pBt->FtpSrvInfo);
  std::snprintf(pBt->ftpSrvDataInfo.szGivenFileName, BLUETOOTH_FILE_NAME_LEN, "%s",
                pOpenType->szFileName);
  std::snprintf(pBt->ftpSrvDataInfo.szPhysicalFileName, BLUETOOTH_PATH_LEN, "%s",
                pOpenType->szPhysicalFileName);
  std::snprintf(pBt->FtpSrvInfo.szFileName, BLUETOOTH_FILE_NAME_LEN, "%s", pOpenType->szFileName);
  std::snprintf(pBt->FtpSrvInfo.szPhysicalFileName, BLUETOOTH_PATH_LEN, "%s",
                pOpenType->szPhysicalFileName);
  if (pOpenType->ftpFileMode == BLUETOOTH_FTP_MODE_READ) {
    pBt->FtpSrvInfo.bRead = TRUE;
  } else if (pOpenType->ftpFileMode == BLUETOOTH_FTP_MODE_WRITE) {
    pBt->FtpSrvInfo.bRead = FALSE;
  } else {
    SysDebugPrintf(BT_ERR, "BluetoothFtpServerOpenDone: mode type not found!");
    return FALSE;
  }
  // The value must be exactly 1; any other, even a non-zero one, is treated as a refusal.
  if (bResult == 1) {
    SysDebugPrintf(BT_CODE, "BluetoothFtpServerOpenDone: User Accept");
    // Not a file manager handle here but the answer itself: 1 for accepted, INVALID_HOBJ for
    // refused. The function returns TRUE in both cases.
    pBt->FtpSrvInfo.hFile = 1;
  } else {
    SysDebugPrintf(BT_CODE, "BluetoothFtpServerOpenDone: User Reject");
    pBt->FtpSrvInfo.hFile = INVALID_HOBJ;
  }
  (void)h;
  OemBluetoothFtpServerOpenDone(pBt->profileID.ftpID, &pBt->FtpSrvInfo);
  return TRUE;
}

BOOL BluetoothFtpServerFileList(HBluetooth h, BluetoothFileInfo* pFileInfo, BOOL bFinal) {
  return OemBluetoothFtpServerFileList(h, pFileInfo, bFinal);
}

BOOL BluetoothFtpSrvOperations(HBluetooth h, BluetoothFtsOperType* pOperType) {
  // Also called by the handler itself for a change of folder, so a request with an empty path ends
  // here and the port gets no answer from this call.
  if (pOperType == nullptr || pOperType->szPathName[0] == '\0') {
    SysDebugPrintf(BT_ERR, "BluetoothFtpSrvOperations: file name is NULL:\n");
    return FALSE;
  }
  if (pOperType->ftpAccessMode == 1)
    SysDebugPrintf(BT_CODE, "BluetoothFtpSrvOperations: allowed mode(%d).\n",
                   pOperType->ftpFileMode);
  OemBluetoothFtpSrvOperations(h, pOperType);
  return TRUE;
}

BOOL BluetoothFtpHandleEvent(BluetoothEvent* ev) {
  // The event's record belongs to this function. It is either sent on with the event, which
  // bPassed marks, or freed at the end, so the cases below must not keep a pointer to it.
  if (!REQUIRE(ev != NULL)) return FALSE;
  bool bPassed = false;  // the port's event went on with its record
  void* record = ev->pParam3;
  switch (ev->event) {
    case BLUETOOTH_EVENT_FTP_CONNECT:
    case BLUETOOTH_EVENT_FTP_ACCEPT:
    case BLUETOOTH_EVENT_FTP_DISCONNECT:
    case BLUETOOTH_EVENT_FTP_CLI_AUTH_REQ:
    case BLUETOOTH_EVENT_FTP_CLI_CREATE_FOLDER_DONE:
    case BLUETOOTH_EVENT_FTP_SRV_OPEN_READ_REQ:
    case BLUETOOTH_EVENT_FTP_SRV_OPEN_WRITE_REQ:
    case BLUETOOTH_EVENT_FTP_SRV_BROWSE_REQ:
    case BLUETOOTH_EVENT_FTP_SRV_DELETE_DONE:
    case BLUETOOTH_EVENT_FTP_SRV_CREATE_FOLDER_DONE:
      // Notifications and the requests the application answers: passed on
      // with the port's record.
      BluetoothNotifyEvent(ev, FALSE);
      bPassed = true;
      break;
    case BLUETOOTH_EVENT_FTP_CLI_GET_FOLDER_LIST: {
      // After a cancel the remaining chunks are dropped, so no new listing is collected.
      if (pBt->bFtpCanel) break;
      const BluetoothFtpFolderListXml* chunk =
          static_cast<const BluetoothFtpFolderListXml*>(record);
      if (chunk == nullptr || chunk->sizeXmlData == 0) break;
      // The size comes with the data and is limited to the chunk's own array before anything is
      // copied.
      UINT16 n = chunk->sizeXmlData > sizeof chunk->pXmlStream ? sizeof chunk->pXmlStream
                                                               : chunk->sizeXmlData;
      // Chunk 1 starts a new listing, so the rest of an earlier one that was broken off is thrown
      // away instead of being put in front of it.
      if (chunk->countRecevice == 1) FreeRcvdXml();
      void* grown = MemReAllocTraceEx(HEAP_APP, pBt->pRcvdXmlData, pBt->rcvdXmlDataLen + n,
                                      __FILE__, __LINE__);
      if (grown == nullptr) {
        FreeRcvdXml();
        break;
      }
      pBt->pRcvdXmlData = static_cast<UINT8*>(grown);
      std::memcpy(pBt->pRcvdXmlData + pBt->rcvdXmlDataLen, chunk->pXmlStream, n);
      pBt->rcvdXmlDataLen += n;
      break;
    }
    case BLUETOOTH_EVENT_FTP_CLI_GET_FOLDER_LIST_DONE:
      switch (ev->error) {
        case BLUETOOTHERR_NONE: {
          if (!BluetoothFtpXmlParse()) break;
          // The cancelled browse is undone by going back to the parent folder. The port is called
          // directly because BluetoothFtpChangeFolder would clear bFtpCanel. With the flag still
          // set, the chunks of the parent's listing are dropped, its done event finds nothing to
          // parse, and the move up is not repeated.
          if (pBt->bFtpCanel) {
            BluetoothFtpXmlFree(pBt->pFtpFsInfo);
            BluetoothFtpBrowseFolderInfo up;
            std::memset(&up, 0, sizeof up);
            up.ftpPathType = BLUETOOTH_FTP_PATH_TO_PARENT;
            OemBluetoothFtpChangeFolder(pBt->profileID.ftpID, &up);
            break;
          }
          Raise(BLUETOOTH_EVENT_FTP_CLI_GET_FOLDER_LIST_DONE, BLUETOOTHERR_NONE, 0, 0,
                pBt->pFtpFsInfo);
          break;
        }
        case BLUETOOTHERR_ACCESS_DENIED:
        case BLUETOOTHERR_NOT_FOUND:
        case BLUETOOTHERR_NO_RESOURCES:
        case BLUETOOTHERR_INTERNAL:
        case BLUETOOTHERR_INVALID_FOLDER:
          // Once the browse has been cancelled its failure is of no interest, so nothing is
          // raised.
          if (!pBt->bFtpCanel) Raise(BLUETOOTH_EVENT_FTP_CLI_GET_FOLDER_LIST_DONE, ev->error);
          break;
        case BLUETOOTHERR_INVALID_DATA:
          FreeRcvdXml();
          break;
        default:
          SysDebugPrintf(BT_ERR,
                         "BluetoothFtpHandleEvent : Unknown event client get folder list.\n");
          break;
      }
      break;
    case BLUETOOTH_EVENT_FTP_CLI_OPEN_REQ:
      if (!pBt->bFtpCanel) ClientOpenDone(static_cast<BluetoothFtpFileOpenType*>(record));
      break;
    case BLUETOOTH_EVENT_FTP_CLI_READ_REQ:
      if (!pBt->bFtpCanel) ClientReadDone(static_cast<BluetoothFtpInfo*>(record));
      break;
    case BLUETOOTH_EVENT_FTP_CLI_WRITE_REQ: {
      const BluetoothFtpInfo* p = static_cast<const BluetoothFtpInfo*>(record);
      if (pBt->bFtpCanel || p == nullptr) break;
      // Counts downloaded bytes. This sum is also what the later RECV_DONE event reports as its
      // first parameter.
      pBt->ftpFileSumSize = __BluetoothAddTransferred(pBt->ftpFileSumSize, p->rcvdDataLength);
      int percent = p->totalDataLength > 0
                        ? static_cast<int>(static_cast<UINT64>(pBt->ftpFileSumSize) * 100 /
                                           p->totalDataLength)
                        : 0;
      if (percent != pBt->ftpClientPercent) {
        pBt->ftpClientPercent = percent;
        Raise(BLUETOOTH_EVENT_FTP_CLI_WRITE_REQ, BLUETOOTHERR_NONE, percent, p->totalDataLength);
      }
      break;
    }
    case BLUETOOTH_EVENT_FTP_CLI_PUT_DONE:
      if (ev->error == BLUETOOTHERR_NONE) {
        if (pBt->bFtpCanel) {
          SysDebugPrintf(BT_CODE, "BluetoothFtpHandleEvent: put done after cancel.\n");
          break;
        }
        // The order is fixed: close the file, make the result from the names in ftpDataInfo, then
        // clear them. Clearing earlier would send empty names and lose the handle.
        CloseClientFile();
        Raise(BLUETOOTH_EVENT_FTP_CLI_SEND_DONE, BLUETOOTHERR_NONE,
              static_cast<ULONG>(pBt->ftpFileSumSize), 0,
              MakeResult(pBt->ftpDataInfo.szPhysicalFileName, pBt->ftpDataInfo.szGivenFileName));
        EmptyClientState();
      } else if (ev->error == BLUETOOTHERR_INTERNAL || ev->error == BLUETOOTHERR_DATA_WRITE) {
        CloseClientFile();
      } else if (ev->error == BLUETOOTHERR_ACCESS_DENIED) {
        CloseClientFile();
        Raise(ev->event, ev->error, ev->param1, ev->param2);
      }
      break;
    case BLUETOOTH_EVENT_FTP_CLI_DELETE_DONE:
      DeleteDone(ev);
      break;
    case BLUETOOTH_EVENT_FTP_CLI_GET_DONE:
      if (ev->error == BLUETOOTHERR_NONE) {
        // A local file the stack had opened for the download is complete:
        // closed before it is removed or handed over, not left open.
        CloseClientFile();
        if (pBt->bFtpCanel) {
          // A cancelled download leaves no file behind. The path is read here, before
          // EmptyClientState below wipes it.
          FmRemoveFile(pBt->ftpDataInfo.szPhysicalFileName);
        } else {
          const char* given = pBt->ftpDataInfo.szGivenFileName;
          char cut[BLUETOOTH_FILE_NAME_LEN];
          // cut must live as long as given may point to it, which is why both stand in the same
          // block; MakeResult copies the name before the block ends.
          if (__BluetoothFtpCliFileNameCut(given, cut, 186)) given = cut;
          Raise(BLUETOOTH_EVENT_FTP_CLI_RECV_DONE,
                given[0] == '\0' ? BLUETOOTHERR_BAD_FILE_NAME : BLUETOOTHERR_NONE,
                static_cast<ULONG>(pBt->ftpFileSumSize), 0,
                MakeResult(pBt->ftpDataInfo.szPhysicalFileName, given));
        }
        EmptyClientState();
      } else if (ev->error == BLUETOOTHERR_NOT_CONNECTED || ev->error == BLUETOOTHERR_INTERNAL ||
                 ev->error == BLUETOOTHERR_ACCESS_DENIED || ev->error == BLUETOOTHERR_NOT_FOUND ||
                 ev->error == BLUETOOTHERR_DATA_WRITE) {
        Raise(ev->event, ev->error, ev->param1, ev->param2);
      }
      // Done for every outcome, failures included, so a cancel aimed at this download does not
      // swallow the events of the next action.
      pBt->bFtpCanel = FALSE;
      break;
    case BLUETOOTH_EVENT_FTP_SRV_READ_REQ:
      ServerReadDone(ev, static_cast<BluetoothFtpInfo*>(record));
      break;
    case BLUETOOTH_EVENT_FTP_SRV_WRITE_REQ:
      ServerWriteDone(ev, static_cast<BluetoothFtpInfo*>(record));
      break;
    case BLUETOOTH_EVENT_FTP_SRV_OPER_REQ: {
      BluetoothFtsOperType* op = static_cast<BluetoothFtsOperType*>(record);
      if (op == nullptr) break;
      __BluetoothEndName(op->szFileName);
      __BluetoothEndName(op->szPathName);
      char folder[BLUETOOTH_PATH_LEN];
      std::snprintf(folder, sizeof folder, "%s", op->szPathName);
      char* slash = std::strrchr(folder, '/');
      if (slash != nullptr) *slash = '\0';
      SysDebugPrintf(BT_CODE, "BluetoothFtpHandleEvent: server operation in %s.\n", folder);
      // A change of folder is granted at once without asking the application. The other operations
      // wait until it calls BluetoothFtpSrvOperations.
      if (op->ftpFileMode == BLUETOOTH_FTP_MODE_CHG_DIR) {
        op->ftpAccessMode = 1;
        BluetoothFtpSrvOperations(pBt->profileID.ftpID, op);
      }
      // The application gets its own copy because the port's record is freed below. It is made
      // after the grant above, so it shows ftpAccessMode 1 for a change of folder. If there is no
      // memory the event goes out without a record.
      void* copy = MemAlloc(sizeof(BluetoothFtsOperType));
      if (copy != nullptr) std::memcpy(copy, op, sizeof(BluetoothFtsOperType));
      Raise(BLUETOOTH_EVENT_FTP_SRV_OPER_REQ, ev->error, ev->param1, ev->param2, copy);
      break;
    }
    case BLUETOOTH_EVENT_FTP_SRV_CLOSE_REQ:
      ServerClose();
      break;
    case BLUETOOTH_EVENT_FTP_SRV_DISCONNECT: {
      // Opening the folder merely tests whether it exists. It is closed again before it is
      // removed, so that the removal does not meet a folder still in use.
      HDir h = FmOpenDir(BLUETOOTH_MMC_TEMP_FOLDER);
      if (h != INVALID_HOBJ) {
        FmCloseDir(h);
        if (!FmRemoveDirEx(BLUETOOTH_MMC_TEMP_FOLDER))
          SysDebugPrintf(BT_DIR_ERR, "FmRemoveDir(%s) fail!!\n", BLUETOOTH_MMC_TEMP_FOLDER);
      }
      BluetoothNotifyEvent(ev, FALSE);
      bPassed = true;
      break;
    }
    default:
      SysDebugPrintf(BT_ERR, "BluetoothFtpHandleEvent: Unknow event(%d) handle.\n", ev->event);
      break;
  }
  // Reached by every case, which is why the cases leave with break and not with return.
  if (!bPassed && record != nullptr) {
    MemFree(record);
    SysDebugPrintf(BT_CODE, "BluetoothFtpHandleEvent: pFtpDataInfo memory free done.\n");
  }
  return TRUE;
}

// Replaces name in place by its text in the user's language, if it has one. In every other case
// name stays unchanged, so callers can show it without checking.
void BluetoothFtsMultiLanguage_RealToVirtual(const char* folderPath, char* name, int nameSize) {
  if (folderPath == nullptr || name == nullptr || gpNames == nullptr) return;
  size_t rootLen = std::strlen(BLUETOOTH_FTP_ROOT_FOLDER);
  if (std::strncmp(folderPath, BLUETOOTH_FTP_ROOT_FOLDER, rootLen) != 0) return;
  bool bSplit = __BluetoothIsCardPresent() && NvGetInt(NV_SI_MX_MMC_SETTING_BLUETOOTH) != 0;
  // At the root of a split view the entries are the two stores and not real folders, so their
  // texts are chosen by name: 593 for "Phone Memory", 592 for "MMC Card". Other names at this
  // level are left alone.
  if (bSplit && std::strcmp(folderPath, BLUETOOTH_FTP_ROOT_FOLDER) == 0) {
    INT32 id = std::strcmp(name, "Phone Memory") == 0 ? 593
               : std::strcmp(name, "MMC Card") == 0   ? 592
                                                      : -1;
    const char* s = id != -1 && gpNames->loadString != nullptr ? gpNames->loadString(id) : nullptr;
    if (s != nullptr) std::snprintf(name, nameSize, "%s", s);
    return;
  }
  char real[BLUETOOTH_PATH_LEN * 2];
  const char* rest = folderPath + rootLen;
  // The real path is needed because the lookup goes by real folder. The two store folders are
  // tested before the general case, which maps straight onto the media folder. Example: "/Music"
  // under BLUETOOTH_FTP_MMC_FOLDER with name "Rock" becomes BLUETOOTH_MMC_FOLDER followed by
  // "/Music/Rock".
  if (std::strncmp(folderPath, BLUETOOTH_FTP_PHONE_FOLDER,
                   std::strlen(BLUETOOTH_FTP_PHONE_FOLDER)) == 0)
    std::snprintf(real, sizeof real, "%s%s", BLUETOOTH_MEDIA_FOLDER,
                  folderPath + std::strlen(BLUETOOTH_FTP_PHONE_FOLDER));
  else if (std::strncmp(folderPath, BLUETOOTH_FTP_MMC_FOLDER,
                        std::strlen(BLUETOOTH_FTP_MMC_FOLDER)) == 0)
    std::snprintf(real, sizeof real, "%s%s", BLUETOOTH_MMC_FOLDER,
                  folderPath + std::strlen(BLUETOOTH_FTP_MMC_FOLDER));
  else
    std::snprintf(real, sizeof real, "%s%s", BLUETOOTH_MEDIA_FOLDER, rest);
  std::snprintf(real + std::strlen(real), sizeof real - std::strlen(real), "/%s", name);
  if (gpNames->stringIdOfDefaultFolder == nullptr || gpNames->loadString == nullptr) return;
  INT32 id = gpNames->stringIdOfDefaultFolder(real);
  // -1 marks a folder without a translated name, such as one the user made.
  if (id == -1) return;
  const char* s = gpNames->loadString(id);
  if (s != nullptr) std::snprintf(name, nameSize, "%s", s);
}

namespace {

// `rest` (components after the root, separated by "/") with empty and "."
// components dropped and each ".." taking back the component before it; a
// ".." with nothing before it stays at the root. No leading or trailing "/".
void ResolveDots(const char* rest, char* out, size_t size) {
  // used is the length of out so far. Example: "a/./b//../c" gives "a", then "a/b", then "a" again
  // after "..", and ends as "a/c".
  size_t used = 0;
  out[0] = '\0';
  while (*rest != '\0') {
    while (*rest == '/') ++rest;
    const char* slash = std::strchr(rest, '/');
    size_t n = slash != nullptr ? static_cast<size_t>(slash - rest) : std::strlen(rest);
    if (n == 0 || (n == 1 && rest[0] == '.')) {
      // nothing to add
    } else if (n == 2 && rest[0] == '.' && rest[1] == '.') {
      // Cuts at the last "/", or empties the path when one component is left. On an empty path
      // used stays 0, which is what holds ".." at the root.
      char* last = std::strrchr(out, '/');
      used = last != nullptr ? static_cast<size_t>(last - out) : 0;
      out[used] = '\0';
    } else {
      size_t sep = used > 0 ? 1 : 0;
      // The separator, the component and the terminator must all fit. If not, resolving stops and
      // the path ends with the last whole component that did.
      if (used + sep + n >= size) break;
      if (sep != 0) out[used++] = '/';
      std::memcpy(out + used, rest, n);
      used += n;
      out[used] = '\0';
    }
    rest += n;
  }
}

}  // namespace

// Replaces *ppPath by a path in which each translated folder name is turned back into its real
// one. A path that does not begin with the root folder is left as it was.
void BluetoothFtsMultiLanguage_VirtualToReal(const char** ppPath) {
  if (ppPath == nullptr || *ppPath == nullptr) return;
  const char* path = *ppPath;
  size_t rootLen = std::strlen(BLUETOOTH_FTP_ROOT_FOLDER);
  if (std::strncmp(path, BLUETOOTH_FTP_ROOT_FOLDER, rootLen) != 0) return;
  // The remote's part of the path with "." and ".." resolved, never above
  // the root: the file system would open "<root>/.." as the folder above
  // it and show the remote what lies outside the shared folders.
  char inside[BLUETOOTH_PATH_LEN * 2];
  ResolveDots(path + rootLen, inside, sizeof inside);
  const char* rest = inside;
  bool bSplit = __BluetoothIsCardPresent() && NvGetInt(NV_SI_MX_MMC_SETTING_BLUETOOTH) != 0;
  const char* realFolder = BLUETOOTH_MEDIA_FOLDER;
  std::snprintf(gVirtualToReal, sizeof gVirtualToReal, "%s", BLUETOOTH_FTP_ROOT_FOLDER);
  char component[BLUETOOTH_PATH_LEN];
  // Takes the next component into component and moves s past it and one "/". The result is false
  // when nothing was left to take.
  auto next = [&](const char*& s) {
    const char* slash = std::strchr(s, '/');
    size_t n = slash != nullptr ? static_cast<size_t>(slash - s) : std::strlen(s);
    if (n >= sizeof component) n = sizeof component - 1;
    std::memcpy(component, s, n);
    component[n] = '\0';
    s += n;
    if (*s == '/') ++s;
    return n > 0;
  };
  char realSoFar[BLUETOOTH_PATH_LEN * 2];
  if (bSplit && *rest != '\0') {
    // A second pointer, because the first component is used up only if it names a store. Otherwise
    // rest still begins with it and the loop below treats it as an ordinary folder.
    const char* probe = rest;
    next(probe);
    // The remote may send back either the English name or the translated one it was shown, so both
    // are accepted.
    auto named = [&](const char* english, INT32 id) {
      if (std::strcmp(component, english) == 0) return true;
      const char* s =
          gpNames != nullptr && gpNames->loadString != nullptr ? gpNames->loadString(id) : nullptr;
      return s != nullptr && std::strcmp(component, s) == 0;
    };
    if (named("Phone Memory", 593)) {
      std::snprintf(gVirtualToReal, sizeof gVirtualToReal, "%s", BLUETOOTH_FTP_PHONE_FOLDER);
      rest = probe;
    } else if (named("MMC Card", 592)) {
      std::snprintf(gVirtualToReal, sizeof gVirtualToReal, "%s", BLUETOOTH_FTP_MMC_FOLDER);
      realFolder = BLUETOOTH_MMC_FOLDER;
      rest = probe;
    }
  }
  // Two paths grow side by side from here: gVirtualToReal under the virtual root, which is the
  // result, and realSoFar under the real folder, which is needed to look up the next component.
  std::snprintf(realSoFar, sizeof realSoFar, "%s", realFolder);
  while (*rest != '\0' && next(rest)) {
    const char* real = gpNames != nullptr && gpNames->realPathForMultiLanguage != nullptr
                           ? gpNames->realPathForMultiLanguage(realSoFar, component)
                           : nullptr;
    // Without a translation the component is used as the remote sent it, so ordinary folders and
    // file names pass through unchanged.
    const char* use = real != nullptr ? real : component;
    size_t at = std::strlen(gVirtualToReal);
    std::snprintf(gVirtualToReal + at, sizeof gVirtualToReal - at, "/%s", use);
    at = std::strlen(realSoFar);
    // Must receive the real name as well, not the translated one, or the lookup for the next level
    // would be made in a folder that does not exist.
    std::snprintf(realSoFar + at, sizeof realSoFar - at, "/%s", use);
  }
  *ppPath = gVirtualToReal;
}
