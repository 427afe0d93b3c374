// PTP/MTP USB containers (Mtp.h): building and checking command, data,
// response and event containers, sending them through the transport,
// fetching a received data phase, the response helper of the handlers, the
// receive path that turns the packets of the task's message 0 into commands
// and data phases (in memory up to 524,672 bytes, streamed to the
// temporary file beyond), and the host's cancel and reset requests.
//
// Containers are little-endian on the wire, which is this host's order too;
// the header is still read and written field by field.
//
// Relies on the transport adaptor, the dispatcher, the main control, the
// file manager and the memory manager.
#include <cstring>

#include "DevPhoneStatus.h"
#include "MemMgr.h"
#include "Mtp.h"
#include "MtpFs.h"
#include "MtpMain.h"
#include "zoze_mtp_if.h"

namespace {

constexpr UINT32 kSliceSize = 700 * 1024;

UINT32 Le32(const UINT8* p) {
  return (UINT32)p[0] | ((UINT32)p[1] << 8) | ((UINT32)p[2] << 16) | ((UINT32)p[3] << 24);
}
UINT16 Le16(const UINT8* p) { return (UINT16)(p[0] | (p[1] << 8)); }
void Put32(UINT8* p, UINT32 v) {
  p[0] = (UINT8)v;
  p[1] = (UINT8)(v >> 8);
  p[2] = (UINT8)(v >> 16);
  p[3] = (UINT8)(v >> 24);
}
void Put16(UINT8* p, UINT32 v) {
  p[0] = (UINT8)v;
  p[1] = (UINT8)(v >> 8);
}
void ReadHeader(const UINT8* p, sUsbGenericContainerHeader* h) {
  h->Length = Le32(p);
  h->Type = Le16(p + 4);
  h->Code = Le16(p + 6);
  h->TransactionID = Le32(p + 8);
}
void WriteHeader(UINT8* p, UINT32 length, UINT16 type, UINT16 code, UINT32 transId) {
  Put32(p, length);
  Put16(p + 4, type);
  Put16(p + 6, code);
  Put32(p + 8, transId);
}

// The state-report flag of the receive path: ONSERVICE reported once after
// an unknown phase, until the next command or data packet.
BOOL gOnServiceReported = FALSE;

SMtpDevice* Device() { return pMtpMgr->sDevice.bInitialized ? &pMtpMgr->sDevice : nullptr; }

void CloseTempFile() {
  SMtpBuffer& b = pMtpMgr->sBuffer;
  if (b.mtpHFile != INVALID_HOBJ) {
    FmCloseFile(b.mtpHFile);
    b.mtpHFile = INVALID_HOBJ;
  }
}

}  // namespace

// ---- Container functions ----------------------------------------------------------------
sUsbGenericContainer* convertContainerDataStructByteOrder(sUsbGenericContainer* c) { return c; }
sUsbDataContainer* convertDataContainerDataStructByteOrder(sUsbDataContainer* d) { return d; }

void initUSBContainer(sUsbGenericContainer* c) {
  std::memset(c, 0, sizeof *c);
  c->TransactionID = 0;
  c->Type = Undefined;
  c->Code = 0x1000;
  c->Length = MTP_CONTAINER_HEADER_SIZE;
  c->NumParams = 0;
}

static void InitTyped(sUsbGenericContainer* c, UINT16 type, UINT16 code, UINT32 transId) {
  initUSBContainer(c);
  c->Type = type;
  c->Code = code;
  c->TransactionID = transId;
}

void initCmdUSBContainer(sUsbGenericContainer* c, UINT16 code, UINT32 transId) {
  InitTyped(c, CommandBlock, code, transId);
}
void initResponseUSBContainer(sUsbGenericContainer* c, UINT16 code, UINT32 transId) {
  InitTyped(c, ResponseBlock, code, transId);
}
void initEventUSBContainer(sUsbGenericContainer* c, UINT16 code, UINT32 transId) {
  InitTyped(c, EventBlock, code, transId);
}
void initParamEventUSBContainer(sUsbGenericContainer* c, UINT16 code, UINT32 transId,
                                UINT32 param) {
  InitTyped(c, EventBlock, code, transId);
  addParamUSBContainer(c, param);
}

void initDataUSBContainer(sUsbDataContainer* d, UINT16 code, UINT32 transId) {
  d->Length = MTP_CONTAINER_HEADER_SIZE;
  d->Type = DataBlock;
  d->Code = code;
  d->TransactionID = transId;
  d->pData = nullptr;
}

void freeDataUSBContainer(sUsbDataContainer* d) {
  if (d->pData != nullptr) MemFree(d->pData);
  d->pData = nullptr;
}

UINT32 getParamUSBContainer(const sUsbGenericContainer* c, UINT32 index) {
  return index < c->NumParams && index < (UINT32)MAX_MTP_PARAMS ? c->Params[index] : 0;
}

BOOL addParamUSBContainer(sUsbGenericContainer* c, UINT32 value) {
  if (c->NumParams >= (UINT32)MAX_MTP_PARAMS) return FALSE;
  c->Params[c->NumParams++] = value;
  c->Length += 4;
  return TRUE;
}

BOOL addParamsUSBContainer(sUsbGenericContainer* c, UINT32 count, const UINT32* values) {
  if (count > (UINT32)MAX_MTP_PARAMS || (count > 0 && values == nullptr)) return FALSE;
  for (UINT32 i = 0; i < count; ++i) c->Params[i] = values[i];
  c->NumParams = count;
  c->Length = MTP_CONTAINER_HEADER_SIZE + 4 * count;
  return TRUE;
}

void copyUSBContainer(const sUsbGenericContainer* src, sUsbGenericContainer* dst) { *dst = *src; }

void initCopyCmdUSBContainer(const UINT8* src, sUsbGenericContainer* dst) {
  sUsbGenericContainerHeader h;
  ReadHeader(src, &h);
  std::memset(dst, 0, sizeof *dst);
  dst->Length = h.Length;
  dst->Type = h.Type;
  dst->Code = h.Code;
  dst->TransactionID = h.TransactionID;
  // Only called on a checked command of 12 to 36 bytes: the container keeps
  // five parameters, a sixth one of a 36-byte command is not read.
  UINT32 n = h.Length >= MTP_CONTAINER_HEADER_SIZE ? (h.Length - MTP_CONTAINER_HEADER_SIZE) / 4 : 0;
  if (n > (UINT32)MAX_MTP_PARAMS) n = MAX_MTP_PARAMS;
  dst->NumParams = n;
  for (UINT32 i = 0; i < n; ++i) dst->Params[i] = Le32(src + MTP_CONTAINER_HEADER_SIZE + 4 * i);
}

BOOL isValidCmdUSBContainer(const UINT8* block, UINT32 size) {
  if (block == nullptr || size < MTP_CONTAINER_HEADER_SIZE || size > MTP_CMD_CONTAINER_MAX_SIZE) {
    SysDebugPrintf(MTP_CODE,
                   "isValidCmdUSBContainer : size[%d], range : header[%d] ~ container[%d]\n",
                   (int)size, (int)MTP_CONTAINER_HEADER_SIZE, (int)MTP_CMD_CONTAINER_MAX_SIZE);
    return FALSE;
  }
  sUsbGenericContainerHeader h;
  ReadHeader(block, &h);
  if (h.Length != size || h.Type != CommandBlock) {
    SysDebugPrintf(MTP_CODE, "isValidCmdUSBContainer : size[%d], length[%d], type[%d]\n", (int)size,
                   (int)h.Length, (int)h.Type);
    return FALSE;
  }
  return TRUE;
}

UINT8* allocBufDataUSBContainer(sUsbDataContainer* d, UINT32 bufSize, UINT32 totalPacketSize) {
  freeDataUSBContainer(d);
  if (bufSize > 0xFFFFFFFFu - MTP_CONTAINER_HEADER_SIZE) return nullptr;
  d->pData = static_cast<UINT8*>(MemAlloc(bufSize + MTP_CONTAINER_HEADER_SIZE));
  if (d->pData == nullptr) return nullptr;
  std::memset(d->pData, 0, bufSize + MTP_CONTAINER_HEADER_SIZE);
  d->Length = bufSize + MTP_CONTAINER_HEADER_SIZE;
  WriteHeader(d->pData, totalPacketSize + MTP_CONTAINER_HEADER_SIZE, d->Type, d->Code,
              d->TransactionID);
  return d->pData + MTP_CONTAINER_HEADER_SIZE;
}

UINT32 getPayloadSizeDataUsbContainer(const sUsbDataContainer* d) {
  return d->pData == nullptr ? 0 : d->Length - MTP_CONTAINER_HEADER_SIZE;
}

UINT8* getPayloadDataUsbContainer(const sUsbDataContainer* d) {
  return d->pData == nullptr ? nullptr : d->pData + MTP_CONTAINER_HEADER_SIZE;
}

BOOL sendDataUsbContainer(const sUsbDataContainer* d, void* pState) {
  UINT32 at = 0;
  int slice = 0;
  while (at < d->Length) {
    UINT32 n = d->Length - at < kSliceSize ? d->Length - at : kSliceSize;
    BOOL last = at + n >= d->Length;
    UINT32 count = 0;
    usb_senddata(pState, d->pData + at, n, &count, last ? XFER_END : XFER_START | XFER_MIDDLE);
    if ((count & 0xFFFF) != (n & 0xFFFF)) {
      SysDebugPrintf(MTP_CODE,
                     "sendDataUsbContainer : [%d] send fail real_sent[%d], expected_sent[%d]\n",
                     slice, (int)count, (int)n);
      return FALSE;
    }
    at += n;
    ++slice;
  }
  return TRUE;
}

BOOL sendDataUsbContainerEx(const UINT8* buffer, void* pState, UINT32 length) {
  UINT32 count = 0;
  int r = usb_senddata_ex(pState, buffer, length, &count);
  if (buffer == nullptr || length == 0) return r == 0;
  if ((count & 0xFFFF) != (length & 0xFFFF)) {
    SysDebugPrintf(MTP_CODE,
                   "sendDataUsbContainerEx : send fail real_sent[%d], expected_sent[%d]\n",
                   (int)count, (int)length);
    return FALSE;
  }
  return TRUE;
}

static UINT32 PackContainer(const sUsbGenericContainer* c, UINT8* out) {
  UINT32 n = c->NumParams > (UINT32)MAX_MTP_PARAMS ? MAX_MTP_PARAMS : c->NumParams;
  UINT32 length = MTP_CONTAINER_HEADER_SIZE + 4 * n;
  WriteHeader(out, length, c->Type, c->Code, c->TransactionID);
  for (UINT32 i = 0; i < n; ++i) Put32(out + MTP_CONTAINER_HEADER_SIZE + 4 * i, c->Params[i]);
  return length;
}

BOOL sendResponseUSBContainer(const sUsbGenericContainer* c, void* pState) {
  UINT8 wire[MTP_CONTAINER_MAX_SIZE];
  UINT32 length = PackContainer(c, wire);
  UINT32 count = 0;
  int r = usb_senddata(pState, wire, length, &count, XFER_START | XFER_MIDDLE | XFER_END);
  if (r != 0 || count != length) {
    SysDebugPrintf(MTP_CODE,
                   "sendResponseUSBContainer : send fail real_sent[%d], expected_sent[%d]\n",
                   (int)count, (int)length);
    return FALSE;
  }
  return TRUE;
}

BOOL sendEventUSBContainer(const sUsbGenericContainer* c, void* pState) {
  UINT8 wire[MTP_CONTAINER_MAX_SIZE];
  UINT32 length = PackContainer(c, wire);
  UINT32 count = 0;
  usb_sendevent(pState, wire, length, &count);
  // The interrupt pipe reports no count: callers do not rely on the result.
  return FALSE;
}

static BOOL CheckHeader(sUsbDataContainer* d, UINT32 received, const char* what) {
  sUsbGenericContainerHeader h;
  ReadHeader(d->pData, &h);
  UINT16 code = d->Code;
  UINT32 transId = d->TransactionID;
  d->Length = h.Length;
  d->Type = h.Type;
  d->Code = h.Code;
  d->TransactionID = h.TransactionID;
  if (h.Length != received || h.Type != DataBlock || h.Code != code || h.TransactionID != transId) {
    SysDebugPrintf(MTP_CODE, "%s [len %d/%d, type %d, code 0x%x/0x%x, tid %d/%d]\n", what,
                   (int)h.Length, (int)received, (int)h.Type, h.Code, code, (int)h.TransactionID,
                   (int)transId);
    return FALSE;
  }
  return TRUE;
}

// A cleared block of `size` bytes for the received data phase; FALSE, logged,
// when the heap has none.
static BOOL AllocReceiveBlock(sUsbDataContainer* d, UINT32 size) {
  freeDataUSBContainer(d);
  d->pData = static_cast<UINT8*>(MemAlloc(size));
  if (d->pData == nullptr) {
    SysDebugPrintf(MTP_CODE, "receiveDataUsbContainer :malloc failed reason[%ld]\n",
                   (long)SysGetLastError());
    return FALSE;
  }
  std::memset(d->pData, 0, size);
  return TRUE;
}

BOOL receiveDataUsbContainer(sUsbDataContainer* d, void* pState, UINT32 maxSize) {
  if (!AllocReceiveBlock(d, maxSize + 16)) return FALSE;
  UINT32 count = 0;
  usb_receivedata(pState, d->pData, maxSize + MTP_CONTAINER_HEADER_SIZE, &count);
  // The data phase may not be longer than the handler takes: what lies
  // beyond maxSize was never copied and the container is refused.
  if (count > maxSize + MTP_CONTAINER_HEADER_SIZE) {
    SysDebugPrintf(MTP_CODE, "receiveDataUsbContainer :header fail [too long %d]\n", (int)count);
    return FALSE;
  }
  return CheckHeader(d, count, "receiveDataUsbContainer :header fail\n");
}

BOOL receiveDataUsbContainerFile(sUsbDataContainer* d, void* pState, char* filePath) {
  if (!AllocReceiveBlock(d, 16)) return FALSE;
  UINT32 count = 0;
  usb_receivefile(pState, d->pData, filePath, &count);
  return CheckHeader(d, count, "receiveDataUsbContainerFile :header fail\n");
}

BOOL sendResponseMtpHandle(SMtpHandler* h, UINT16 code, UINT32 count, const UINT32* params) {
  sUsbGenericContainer c;
  initResponseUSBContainer(&c, code, h->UsbCommand.TransactionID);
  addParamsUSBContainer(&c, count, params);
  h->pDevice->Phase = DEVICE_PHASE_RESPONSE;
  BOOL ok = sendResponseUSBContainer(&c, h->pDevice->pState);
  h->pDevice->Phase = DEVICE_PHASE_IDLE;
  SysDebugPrintf(
      MTP_CODE,
      "sendResponseMtpHandle : [%s], Opcode[0x%4X], ResponseCode[0x%4X], NumParams[%d]!!\n",
      ok ? "OK" : "FAIL", h->UsbCommand.Code, code, (int)count);
  return ok;
}

BOOL sendResponseCodeMtpHandle(SMtpHandler* h, UINT16 code) {
  return sendResponseMtpHandle(h, code, 0, nullptr);
}

BOOL MtpSendDatasetMtpHandle(SMtpHandler* h, UINT32 size, MtpPackFn pack, const void* dataset) {
  sUsbDataContainer d;
  initDataUSBContainer(&d, h->UsbCommand.Code, h->UsbCommand.TransactionID);
  UINT8* payload = allocBufDataUSBContainer(&d, size, size);
  if (payload == nullptr || pack(dataset, payload, size) != size) {
    freeDataUSBContainer(&d);
    sendResponseCodeMtpHandle(h, PTP_RESPONSECODE_GENERALERROR);
    return FALSE;
  }
  h->pDevice->Phase = DEVICE_PHASE_DATAIN;
  BOOL sent = sendDataUsbContainer(&d, h->pDevice->pState);
  freeDataUSBContainer(&d);
  if (!sent) {
    h->pDevice->Phase = DEVICE_PHASE_NOTREADY;
    return FALSE;
  }
  sendResponseCodeMtpHandle(h, PTP_RESPONSECODE_OK);
  return TRUE;
}

BOOL MtpReceiveDataMtpHandle(SMtpHandler* h, sUsbDataContainer* d, UINT32 maxSize,
                             UINT16 failResponse, int firstParam, int lastParam) {
  initDataUSBContainer(d, h->UsbCommand.Code, h->UsbCommand.TransactionID);
  if (!receiveDataUsbContainer(d, h->pDevice->pState, maxSize)) {
    freeDataUSBContainer(d);
    h->pDevice->Phase = DEVICE_PHASE_NOTREADY;
    if (failResponse != 0) {
      h->pDevice->Phase = DEVICE_PHASE_IDLE;
      sendResponseCodeMtpHandle(h, failResponse);
    }
    return FALSE;
  }
  for (int i = firstParam; i >= 1 && i <= lastParam; ++i) {
    if (MtpCmdParam(h, i) == 0) continue;
    freeDataUSBContainer(d);
    sendResponseCodeMtpHandle(h, PTP_RESPONSECODE_PARAMETERNOTSUPPORTED);
    return FALSE;
  }
  return TRUE;
}

// ---- Receive path -----------------------------------------------------------------------
namespace {

// Runs a command found in a packet: copies it into a container and calls
// the dispatcher.
void Dispatch(const UINT8* block) {
  sUsbGenericContainer c;
  initCopyCmdUSBContainer(block, &c);
  processCommandMtpHandle(&pMtpMgr->sHandler, &c);
}

// Looks for a command container at the end of a packet (a host may send the
// tail of a new command behind an earlier transfer). TRUE with the command
// moved to the front of `data`.
BOOL FindTailCommand(UINT8* data, UINT32* length) {
  for (UINT32 i = 0; i <= 4; ++i) {
    UINT32 size = MTP_CONTAINER_HEADER_SIZE + 4 * i;
    if (*length < size) break;
    sUsbGenericContainerHeader h;
    ReadHeader(data + *length - size, &h);
    if (h.Length == size && h.Type == CommandBlock) {
      SysDebugPrintf(MTP_CODE, "+__MtpRecvUsbCallback : found Command in remain data\n");
      std::memmove(data, data + *length - size, size);
      *length = size;
      return TRUE;
    }
    SysDebugPrintf(MTP_CODE, "+__MtpRecvUsbCallback : Not found command, length[%d]\n",
                   (int)*length);
  }
  return FALSE;
}

void CommandPhase(SMtpDevice* dev, UINT8* data, UINT32 length) {
  if (length > MTP_CMD_BUFFER_SIZE) {
    SysDebugPrintf(MTP_CODE, "__MtpRecvUsbCallback : data is bigger than buffer[%d]\n",
                   (int)length);
    usb_stall(dev->pState);
    return;
  }
  std::memcpy(dev->pXferBuf, data, length);
  MtpPutCommandBuffer(dev->pXferBuf, length);
  if (!isValidCmdUSBContainer(dev->pXferBuf, length)) {
    if (length < MTP_CONTAINER_HEADER_SIZE) return;
    UINT32 n = length;
    if (!FindTailCommand(dev->pXferBuf, &n) || !isValidCmdUSBContainer(dev->pXferBuf, n)) {
      usb_stall(dev->pState);
      return;
    }
    MtpPutCommandBuffer(dev->pXferBuf, n);
  }
  gOnServiceReported = FALSE;
  Dispatch(dev->pXferBuf);
}

// Writes the held part of the receive buffer to the temporary file, which the
// first flush of a phase makes anew. FALSE when the file cannot be made.
BOOL FlushToFile(SMtpBuffer& b) {
  if (!b.bUseFile) {
    CloseTempFile();
    FmFileAttribute attr;
    if (FmGetFileAttributes(b.mtpTempFile, &attr)) {
      if (!FmRemoveFile(b.mtpTempFile)) {
        SysDebugPrintf(MTP_CODE, "__MtpRecvUsbCallback : FmRemoveFile failed!! file[%s]\n",
                       b.mtpTempFile);
        return FALSE;
      }
      MtpFsMxSvcSyncDeleteFile(b.mtpTempFile);
    }
    b.mtpHFile = FmCreateFile(b.mtpTempFile, FM_WRITE);
    if (b.mtpHFile == INVALID_HOBJ) {
      SysDebugPrintf(MTP_CODE, "__MtpRecvUsbCallback :temp file handle is invlid!! file[%s]\n",
                     b.mtpTempFile);
      return FALSE;
    }
    b.bUseFile = TRUE;
  }
  if (b.dataSize > 0 && !FmWriteFile(b.mtpHFile, b.pFileBuffer, b.dataSize))
    SysDebugPrintf(
        MTP_CODE,
        "__MtpRecvUsbCallback : [File] FmWriteFile failed!! handle[%d], buffer pos[0x%x], "
        "size[%ld]\n",
        b.mtpHFile, 0u, (long)b.dataSize);
  b.dataSize = 0;
  return TRUE;
}

void Append(SMtpBuffer& b, const UINT8* p, UINT32 n) {
  std::memcpy(b.pFileBuffer + b.dataSize, p, n);
  b.dataSize += n;
}

// Ends a data phase: runs the command (the packet itself when it is one, else
// the saved command) so that its handler fetches the data. Only the phase's
// first packet is looked at as a command: a host that drops a data phase
// sends its next command in place of the data header, while a later packet
// is a piece of the payload, which may hold any bytes.
void CompletePhase(SMtpDevice* dev, UINT8* data, UINT32 length, BOOL bFirstPacket) {
  SMtpBuffer& b = pMtpMgr->sBuffer;
  CloseTempFile();
  b.dataCnt = 0;
  MtpSendStateChangeEvent(MTP_STATE_ONSERVICE);
  const UINT8* cmd = b.mtpCmdBuffer;
  UINT32 cmdSize = b.cmdSize;
  // A data container (type 2) is not checked, which would log its size.
  if (bFirstPacket && length >= MTP_CONTAINER_HEADER_SIZE && Le16(data + 4) == CommandBlock &&
      isValidCmdUSBContainer(data, length)) {
    SysDebugPrintf(MTP_CODE, "__MtpRecvUsbCallback : Another command\n");
    MtpPutCommandBuffer(data, length);
    cmdSize = length;
  }
  if (!isValidCmdUSBContainer(cmd, cmdSize)) {
    usb_stall(dev->pState);
    dev->Phase = DEVICE_PHASE_IDLE;
    SysDebugPrintf(MTP_CODE, "__MtpRecvUsbCallback : no command for the data phase\n");
    return;
  }
  UINT8 copy[MTP_CMD_CONTAINER_MAX_SIZE];
  std::memcpy(copy, cmd, cmdSize);
  Dispatch(copy);
}

void DataPhase(SMtpDevice* dev, UINT8* data, UINT32 length) {
  SMtpBuffer& b = pMtpMgr->sBuffer;
  gOnServiceReported = FALSE;
  if (b.pFileBuffer == nullptr) {
    dev->Phase = DEVICE_PHASE_IDLE;
    return;
  }
  if (b.dataCnt == 0) {
    MtpSendStateChangeEvent(MTP_STATE_DATA_TRANSFER_DL);
    b.dataSize = b.mtpWillReceiveSize = b.mtpTempFileSize = 0;
    b.bUseFile = FALSE;
    std::memset(b.pFileBuffer, 0, MTP_FILE_BUFFER_SIZE);
    if (length < MTP_CONTAINER_HEADER_SIZE) {
      // No data header: the phase cannot be read.
      CompletePhase(dev, data, length, TRUE);
      return;
    }
    b.dataCnt = 1;
    b.mtpWillReceiveSize += length;
    std::memcpy(b.mtpDataHeaderBuffer, data, MTP_CONTAINER_HEADER_SIZE);
    UINT32 announced = Le32(data);
    b.mtpTempFileSize =
        announced >= MTP_CONTAINER_HEADER_SIZE ? announced - MTP_CONTAINER_HEADER_SIZE : 0;
    if (announced <= MTP_CONTAINER_HEADER_SIZE) {
      SysDebugPrintf(MTP_CODE, "__MtpRecvUsbCallback : [HEADER] this file size will be Zero!!\n");
      CompletePhase(dev, data, length, TRUE);
      return;
    }
    UINT32 payload = length - MTP_CONTAINER_HEADER_SIZE;
    if (!ASSERT_TEXT(payload <= MTP_FILE_BUFFER_SIZE, "MTP buffer size is too small")) return;
    Append(b, data + MTP_CONTAINER_HEADER_SIZE, payload);
    if ((UINT64)b.mtpWillReceiveSize < (UINT64)b.mtpTempFileSize + MTP_CONTAINER_HEADER_SIZE)
      return;
    CompletePhase(dev, data, length, TRUE);
    return;
  }
  ++b.dataCnt;
  b.mtpWillReceiveSize += length;
  if (b.mtpTempFileSize != 0) {
    if (b.dataSize + length > MTP_FILE_BUFFER_SIZE) {
      if (!FlushToFile(b)) {
        CompletePhase(dev, data, length, FALSE);
        return;
      }
    }
    Append(b, data, length);
    if ((UINT64)b.mtpWillReceiveSize < (UINT64)b.mtpTempFileSize + MTP_CONTAINER_HEADER_SIZE)
      return;
    if (b.bUseFile) FlushToFile(b);
  }
  CompletePhase(dev, data, length, FALSE);
}

}  // namespace

void __MtpRecvUsbCallback(UINT8* data, UINT32 length) {
  if (PhsGetStatus(PS_MTP) != 1) {
    SysDebugPrintf(MTP_CODE, "__MtpRecvUsbCallback : MTP is not working. ignore any packet\n");
    return;
  }
  UINT8 state = pMtpMgr->sInfo.mtpOpState;
  if (state == MTP_STATE_STOPPED || state == MTP_STATE_INITIALIZING) {
    SysDebugPrintf(MTP_CODE, "__MtpRecvUsbCallback : MTP is stopped or initializing. ignore all\n");
    return;
  }
  SMtpDevice* dev = Device();
  if (dev == nullptr) return;
  if (pMtpMgr->sInfo.canSkipTask) {
    SysDebugPrintf(
        MTP_CODE,
        "__MtpRecvUsbCallback : Skip MTP task processing. and revert to default usb mode\n");
    usb_revert_default();
    return;
  }
  switch (dev->Phase) {
    case DEVICE_PHASE_IDLE:
      CommandPhase(dev, data, length);
      break;
    case DEVICE_PHASE_DATAOUT:
      DataPhase(dev, data, length);
      break;
    default:
      SysDebugPrintf(MTP_CODE,
                     "__MtpRecvUsbCallback : MTP device Phase[%d], unknown device PHASE\n",
                     dev->Phase);
      dev->Phase = DEVICE_PHASE_IDLE;
      if (!gOnServiceReported) {
        MtpSendStateChangeEvent(MTP_STATE_ONSERVICE);
        gOnServiceReported = TRUE;
      }
      break;
  }
}

BOOL MtpMainSetControlRequest(UINT32 code) {
  SMtpDevice* dev = Device();
  if (dev == nullptr) {
    SysDebugPrintf(MTP_CODE,
                   "MtpMainSetControlRequest : pMtpDevice is NULL. just return. Maybe mtp was not "
                   "executed.\n");
    return FALSE;
  }
  pMtpMgr->sInfo.mtpCREventCode = (INT32)code;
  SMtpBuffer& b = pMtpMgr->sBuffer;
  if (code == PTP_EVENTCODE_CANCELTRANSACTION) {
    SysDebugPrintf(MTP_CODE, "MtpMainSetControlRequest : PTP_EVENTCODE_CANCELTRANSACTION\n");
    MtpDeleteTimer(MTP_GET_OBJECT_TIMER);
    MtpMainSetDeviceStatusBusy();
  } else if (code == PTP_EVENTCODE_DEVICERESET) {
    SysDebugPrintf(MTP_CODE, "MtpMainSetControlRequest :  PTP_EVENTCODE_DEVICERESET\n");
    pMtpMgr->sHandler.SessionId = 0;
  } else {
    SysDebugPrintf(MTP_CODE, "MtpMainSetControlRequest : unknown event!!!\n");
    return TRUE;
  }
  CloseTempFile();
  b.mtpTempFileSize = 0;
  b.dataCnt = 0;
  dev->Phase = DEVICE_PHASE_IDLE;
  MtpSendStateChangeEvent(MTP_STATE_ONSERVICE);
  MtpSendFastMessageToMtpTask(MTP_TASK_MSG_USB_DATA);
  return TRUE;
}
