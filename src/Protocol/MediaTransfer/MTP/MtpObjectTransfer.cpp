// The handlers of the object transfer operations (MtpHandlers.h): listing,
// object information, object data (sent in 700-KiB slices, the slices after
// the first paced by a 1 ms timer chain), thumbnails, partial reads,
// deletion, the announcement of an object and its data, copy, move and
// protection. Store results are mapped to response codes per operation.
//
// Relies on the containers, the device model, the object store and the main
// control's timers and state reports.
#include <cstring>

#include "MemMgr.h"
#include "MtpHandlers.h"
#include "MtpMain.h"
#include "MtpStore.h"

namespace {

constexpr UINT32 kFirstSlice = 716788;
constexpr UINT32 kSlice = 716800;
constexpr UINT32 kObjectInfoMax = 32000;

UINT32 totalGetObjectSize = 0;
UINT32 remainGetObjectByte = 0;
UINT32 currentGetObjectByte = 0;

struct Map {
  UINT16 result;
  UINT16 response;
};

template <size_t N>
UINT16 MapResult(UINT16 r, const Map (&table)[N], UINT16 otherwise) {
  for (const Map& m : table)
    if (m.result == r) return m.response;
  return otherwise;
}

constexpr Map kListMap[] = {{0, PTP_RESPONSECODE_OK},
                            {0xFFFB, PTP_RESPONSECODE_STORENOTAVAILABLE},
                            {0xFFFC, PTP_RESPONSECODE_INVALIDPARENT},
                            {0xFFFD, PTP_RESPONSECODE_INVALIDOBJECTHANDLE},
                            {0xFFFE, PTP_RESPONSECODE_INVALIDSTORAGEID}};

UINT32 PackArray(const void* a, UINT8* buf, UINT32 size) {
  return packPtpArray(static_cast<const SPtpArray*>(a), buf, size);
}
UINT32 PackInfo(const void* i, UINT8* buf, UINT32 size) {
  return packObjectInfo(static_cast<const MtpObjectInfo*>(i), buf, size);
}

// Ends a transfer of object data: a zero-length packet after whole packets,
// then the response (a general error after a failed write).
void Finish(SMtpHandler* h, UINT16 response, UINT32 lastLength) {
  if (response == PTP_RESPONSECODE_OK && lastLength % MtpUsbPacketSize() == 0)
    sendDataUsbContainerEx(nullptr, h->pDevice->pState, 0);
  sendResponseCodeMtpHandle(h, response);
}

UINT16 ReadMap(UINT16 r) {
  return r == 0        ? PTP_RESPONSECODE_OK
         : r == 0xFFFD ? PTP_RESPONSECODE_ACCESSDENIED
         : r == 0xFFFE ? PTP_RESPONSECODE_INVALIDOBJECTHANDLE
                       : PTP_RESPONSECODE_GENERALERROR;
}

// A data container of the current command with room for `size` payload
// bytes (its header announcing `total`); none, with GENERALERROR sent, when
// the buffer cannot be had.
UINT8* DataContainer(SMtpHandler* h, sUsbDataContainer* d, UINT32 size, UINT32 total) {
  initDataUSBContainer(d, h->UsbCommand.Code, h->UsbCommand.TransactionID);
  UINT8* payload = allocBufDataUSBContainer(d, size, total);
  if (payload == nullptr) sendResponseCodeMtpHandle(h, PTP_RESPONSECODE_GENERALERROR);
  return payload;
}

// Sends a filled data container as the data phase and frees it; FALSE with
// the phase not ready (and no response) when the send failed.
BOOL SendData(SMtpHandler* h, sUsbDataContainer* d) {
  h->pDevice->Phase = DEVICE_PHASE_DATAIN;
  BOOL sent = sendDataUsbContainer(d, h->pDevice->pState);
  freeDataUSBContainer(d);
  if (!sent) h->pDevice->Phase = DEVICE_PHASE_NOTREADY;
  return sent;
}

// The size of an object's data; FALSE with the error response sent.
BOOL ObjectSize(SMtpHandler* h, UINT32 handle, UINT64* pSize) {
  UINT16 r = wGetObjectEntrySize(handle, pSize);
  if (r == 0) return TRUE;
  sendResponseCodeMtpHandle(
      h, r == 0xFFFE ? PTP_RESPONSECODE_INVALIDOBJECTHANDLE : PTP_RESPONSECODE_GENERALERROR);
  return FALSE;
}

// The response, with `value` as its one parameter when it is OK.
void RespondWithValue(SMtpHandler* h, UINT16 response, UINT32 value) {
  if (response == PTP_RESPONSECODE_OK)
    sendResponseMtpHandle(h, response, 1, &value);
  else
    sendResponseCodeMtpHandle(h, response);
}

}  // namespace

void getNumObjectsMtpHandle(SMtpHandler* h) {
  UINT32 count = 0;
  UINT16 r =
      wGetNumberOfObjectEntry(MtpCmdParam(h, 1), MtpCmdParam(h, 2), MtpCmdParam(h, 3), &count);
  RespondWithValue(h, MapResult(r, kListMap, PTP_RESPONSECODE_GENERALERROR), count);
}

void getObjectHandlesMtpHandle(SMtpHandler* h) {
  SPtpArray a;
  UINT16 r = wGetObjectEntryHandles(MtpCmdParam(h, 1), MtpCmdParam(h, 2), MtpCmdParam(h, 3), &a);
  UINT16 response = MapResult(r, kListMap, PTP_RESPONSECODE_GENERALERROR);
  if (response != PTP_RESPONSECODE_OK)
    sendResponseCodeMtpHandle(h, response);
  else
    MtpSendDatasetMtpHandle(h, sizeInBytesPtpArray(&a), PackArray, &a);
  deinitPtpArray(&a);
}

void getObjectInfoMtpHandle(SMtpHandler* h) {
  if (MtpCmdParam(h, 2) != 0 || MtpCmdParam(h, 3) != 0) {
    sendResponseCodeMtpHandle(h, PTP_RESPONSECODE_PARAMETERNOTSUPPORTED);
    return;
  }
  MtpObject* o = nullptr;
  if (wGetObjectEntry(MtpCmdParam(h, 1), &o) != 0) {
    sendResponseCodeMtpHandle(h, PTP_RESPONSECODE_INVALIDOBJECTHANDLE);
    return;
  }
  MtpObjectInfo info = *o->pObjectInfo;
  MtpSendDatasetMtpHandle(h, sizeInBytesObjectInfo(&info), PackInfo, &info);
}

void getObjectMtpHandle(SMtpHandler* h) {
  totalGetObjectSize = remainGetObjectByte = currentGetObjectByte = 0;
  if (MtpCmdParam(h, 2) != 0 || MtpCmdParam(h, 3) != 0) {
    sendResponseCodeMtpHandle(h, PTP_RESPONSECODE_PARAMETERNOTSUPPORTED);
    return;
  }
  const UINT32 handle = MtpCmdParam(h, 1);
  UINT64 size = 0;
  if (!ObjectSize(h, handle, &size)) return;
  if (size > 0xFFFFFFFFull - MTP_CONTAINER_HEADER_SIZE) {
    sendResponseCodeMtpHandle(h, PTP_RESPONSECODE_GENERALERROR);
    return;
  }
  totalGetObjectSize = remainGetObjectByte = (UINT32)size;
  currentGetObjectByte = remainGetObjectByte < kFirstSlice ? remainGetObjectByte : kFirstSlice;
  sUsbDataContainer d;
  UINT8* payload = DataContainer(h, &d, currentGetObjectByte, totalGetObjectSize);
  if (payload == nullptr) return;
  UINT32 length = currentGetObjectByte;
  UINT16 response = ReadMap(
      wReadObjectEntryData(handle, totalGetObjectSize - remainGetObjectByte, payload, &length));
  if (response == PTP_RESPONSECODE_OK) {
    h->pDevice->Phase = DEVICE_PHASE_DATAIN;
    if (!sendDataUsbContainerEx(d.pData, h->pDevice->pState, length + MTP_CONTAINER_HEADER_SIZE)) {
      h->pDevice->Phase = DEVICE_PHASE_NOTREADY;
      remainGetObjectByte = 0;
      response = PTP_RESPONSECODE_GENERALERROR;
    }
  } else {
    remainGetObjectByte = 0;
  }
  freeDataUSBContainer(&d);
  if (remainGetObjectByte > kFirstSlice && response == PTP_RESPONSECODE_OK) {
    remainGetObjectByte -= kFirstSlice;
    MtpSendStateChangeEvent(MTP_STATE_DATA_TRANSFER_UL);
    MtpStartTimer(MTP_GET_OBJECT_TIMER, 1, handle);
    return;
  }
  Finish(h, response, remainGetObjectByte + MTP_CONTAINER_HEADER_SIZE);
}

void getObjectMtpHandleTimerCB(HTimer, ULONG handle) {
  if (!MtpDeleteTimer(MTP_GET_OBJECT_TIMER)) return;
  SMtpHandler* h = &pMtpMgr->sHandler;
  currentGetObjectByte = remainGetObjectByte < kSlice ? remainGetObjectByte : kSlice;
  UINT16 response = PTP_RESPONSECODE_OK;
  auto* buf = static_cast<UINT8*>(MemAlloc(currentGetObjectByte == 0 ? 1 : currentGetObjectByte));
  UINT32 length = currentGetObjectByte;
  if (buf == nullptr) {
    response = PTP_RESPONSECODE_GENERALERROR;
    remainGetObjectByte = 0;
  } else {
    UINT16 r = wReadObjectEntryData((UINT32)handle, totalGetObjectSize - remainGetObjectByte, buf,
                                    &length);
    if (r != 0) {
      SysDebugPrintf(MTP_CODE, "getObjectMtpHandleTimerCB : DATA ERROR [0x%4X]!!\n", r);
      response = r == 0xFFFE ? PTP_RESPONSECODE_INVALIDOBJECTHANDLE : PTP_RESPONSECODE_GENERALERROR;
      remainGetObjectByte = 0;
    } else {
      h->pDevice->Phase = DEVICE_PHASE_DATAIN;
      if (!sendDataUsbContainerEx(buf, h->pDevice->pState, length)) {
        SysDebugPrintf(MTP_CODE, "getObjectMtpHandleTimerCB : DEVICE_PHASE_NOTREADY!!\n");
        h->pDevice->Phase = DEVICE_PHASE_NOTREADY;
        remainGetObjectByte = 0;
        response = PTP_RESPONSECODE_GENERALERROR;
      }
    }
    MemFree(buf);
  }
  if (remainGetObjectByte > kSlice && response == PTP_RESPONSECODE_OK) {
    remainGetObjectByte -= kSlice;
    MtpStartTimer(MTP_GET_OBJECT_TIMER, MtpMainGetSetGetobjectDelay(), handle);
    return;
  }
  MtpSendStateChangeEvent(MTP_STATE_ONSERVICE);
  SysDebugPrintf(MTP_CODE, "getObjectMtpHandleTimerCB: [Normal] Loop Sending Finished!!\n");
  Finish(h, response, currentGetObjectByte);
}

void getThumbMtpHandle(SMtpHandler* h) {
  if (MtpCmdParam(h, 2) != 0 || MtpCmdParam(h, 3) != 0) {
    sendResponseCodeMtpHandle(h, PTP_RESPONSECODE_PARAMETERNOTSUPPORTED);
    return;
  }
  const UINT32 handle = MtpCmdParam(h, 1);
  UINT32 size = 0;
  UINT16 r = wGetObjectEntryThumbSize(handle, &size);
  if (r == 0) {
    // The thumbnail is read into the data container and sent with OK.
    sUsbDataContainer d;
    UINT8* payload = DataContainer(h, &d, size, size);
    if (payload == nullptr) return;
    r = wGetObjectEntryThumb(handle, payload, size);
    if (r == 0) {
      if (SendData(h, &d)) sendResponseCodeMtpHandle(h, PTP_RESPONSECODE_OK);
      return;
    }
    freeDataUSBContainer(&d);
  }
  sendResponseCodeMtpHandle(h, r == 0xFFFD   ? PTP_RESPONSECODE_INVALIDOBJECTHANDLE
                               : r == 0xFFFE ? PTP_RESPONSECODE_NOTHUMBNAILPRESENT
                                             : PTP_RESPONSECODE_GENERALERROR);
}

void getPartialObjectMtpHandle(SMtpHandler* h) {
  const UINT32 handle = MtpCmdParam(h, 1), offset = MtpCmdParam(h, 2), max = MtpCmdParam(h, 3);
  UINT64 size = 0;
  if (!ObjectSize(h, handle, &size)) return;
  // Compared unsigned: an offset beyond the end asks for the maximum count.
  UINT32 rest = (UINT32)(size - offset);
  UINT32 length = rest < max ? rest : max;
  if (length > MTP_FILE_BUFFER_SIZE) length = MTP_FILE_BUFFER_SIZE;
  sUsbDataContainer d;
  UINT8* payload = DataContainer(h, &d, length, length);
  if (payload == nullptr) return;
  UINT32 got = length;
  UINT16 r = wReadObjectEntryData(handle, offset, payload, &got);
  if (r != 0) {
    freeDataUSBContainer(&d);
    sendResponseCodeMtpHandle(
        h, r == 0xFFFE ? PTP_RESPONSECODE_INVALIDOBJECTHANDLE : PTP_RESPONSECODE_GENERALERROR);
    return;
  }
  if (got != length) {
    // The header announces what was read.
    d.pData[0] = (UINT8)(got + MTP_CONTAINER_HEADER_SIZE);
    d.pData[1] = (UINT8)((got + MTP_CONTAINER_HEADER_SIZE) >> 8);
    d.pData[2] = (UINT8)((got + MTP_CONTAINER_HEADER_SIZE) >> 16);
    d.pData[3] = (UINT8)((got + MTP_CONTAINER_HEADER_SIZE) >> 24);
    d.Length = got + MTP_CONTAINER_HEADER_SIZE;
  }
  if (SendData(h, &d)) sendResponseMtpHandle(h, PTP_RESPONSECODE_OK, 1, &got);
}

void deleteObjectMtpHandle(SMtpHandler* h) {
  const UINT32 handle = MtpCmdParam(h, 1), format = MtpCmdParam(h, 2);
  if (MtpCmdParam(h, 3) != 0) {
    sendResponseCodeMtpHandle(h, PTP_RESPONSECODE_PARAMETERNOTSUPPORTED);
    return;
  }
  if (format != 0 && handle != PTP_OBJECTHANDLE_ALL) {
    sendResponseCodeMtpHandle(h, PTP_RESPONSECODE_INVALIDOBJECTFORMATCODE);
    return;
  }
  constexpr Map kMap[] = {{0, PTP_RESPONSECODE_OK},
                          {0xFFFB, PTP_RESPONSECODE_INVALIDOBJECTHANDLE},
                          {0xFFFC, PTP_RESPONSECODE_OBJECTWRITEPROTECTED},
                          {0xFFFD, PTP_RESPONSECODE_PARTIALDELETION},
                          {0xFFFE, PTP_RESPONSECODE_STOREWRITEPROTECTED}};
  sendResponseCodeMtpHandle(
      h, MapResult(wRemoveObjectEntry(handle, format), kMap, PTP_RESPONSECODE_GENERALERROR));
}

void sendObjectInfoMtpHandle(SMtpHandler* h) {
  UINT32 storage = MtpCmdParam(h, 1);
  if (storage == 0) storage = h->pDevice->DefaultStorageID;
  UINT32 parent = MtpCmdParam(h, 2);
  sUsbDataContainer d;
  if (!MtpReceiveDataMtpHandle(h, &d, kObjectInfoMax, 0, 3, 3)) return;
  DATA4SENDOBJECT& rec = h->Data4SendObject;
  DATA4SENDOBJECT previous{};
  BOOL hadPrevious = FALSE;
  if (rec.bValid) {
    if (!ASSERT_TEXT(rec.pObject != nullptr,
                     "sendObjectInfoMtpHandle : Valid but already initialized!!\n")) {
      rec.bValid = FALSE;
    } else {
      previous = rec;
      hadPrevious = TRUE;
      rec.pObject = nullptr;
    }
  }
  MtpObject* o = nullptr;
  UINT16 r =
      wConstructObjectEntry(storage, parent, hadPrevious ? &previous : nullptr, &o,
                            getPayloadDataUsbContainer(&d), getPayloadSizeDataUsbContainer(&d));
  freeDataUSBContainer(&d);
  rec.bValid = FALSE;
  constexpr Map kMap[] = {{0, PTP_RESPONSECODE_OK},
                          {0xFFF8, PTP_RESPONSECODE_NOVALIDOBJECTINFO},
                          {0xFFF9, PTP_RESPONSECODE_GENERALERROR},
                          {0xFFFA, PTP_RESPONSECODE_STOREFULL},
                          {0xFFFB, PTP_RESPONSECODE_STOREWRITEPROTECTED},
                          {0xFFFC, PTP_RESPONSECODE_INVALIDSTORAGEID},
                          {0xFFFD, PTP_RESPONSECODE_PARAMETERNOTSUPPORTED},
                          {0xFFFE, PTP_RESPONSECODE_STORENOTAVAILABLE},
                          {0xFFFF, PTP_RESPONSECODE_GENERALERROR},
                          {0xFFF7, PTP_RESPONSECODE_STOREFULL},
                          {0xFFF6, PTP_RESPONSECODE_INVALIDOBJECTHANDLE},
                          {0xFFF5, PTP_RESPONSECODE_INVALIDPARENT}};
  UINT16 response = MapResult(r, kMap, PTP_RESPONSECODE_GENERALERROR);
  if (response != PTP_RESPONSECODE_OK) {
    sendResponseCodeMtpHandle(h, response);
    return;
  }
  const MtpObjectInfo& info = *o->pObjectInfo;
  if (parent == PTP_OBJECTHANDLE_ALL) parent = 0;
  rec.StoreID = storage;
  rec.hParentHandle = parent;
  rec.hObjectHandle = o->ObjectHandle;
  const BOOL noData =
      info.ObjectCompressedSize == 0 && (info.ObjectFormat >= MTP_FORMATCODE_ABSTRACT_FIRST &&
                                         info.ObjectFormat <= MTP_FORMATCODE_ABSTRACT_LAST);
  // An object the store made and listed at once waits for nothing: kept as
  // pending, its record would be destroyed under the store's list.
  if (!noData && !MtpObjectMadeAtOnce(info.ObjectFormat)) {
    rec.bValid = TRUE;
    rec.pObject = o;
    rec.ObjectSize = info.ObjectCompressedSize;
  }
  h->LastFormatCode = info.ObjectFormat;
  UINT32 params[3] = {storage, parent == 0 ? PTP_OBJECTHANDLE_ALL : parent, o->ObjectHandle};
  sendResponseMtpHandle(h, PTP_RESPONSECODE_OK, 3, params);
}

void sendObjectMtpHandle(SMtpHandler* h) {
  if (MtpCmdParam(h, 1) != 0 || MtpCmdParam(h, 2) != 0 || MtpCmdParam(h, 3) != 0) {
    h->pDevice->Phase = DEVICE_PHASE_NOTREADY;
    return;
  }
  h->pDevice->Phase = DEVICE_PHASE_DATAOUT;
  DATA4SENDOBJECT& rec = h->Data4SendObject;
  if (rec.ObjectSize >= 0x80000000ull) {
    SysDebugPrintf(MTP_CODE, "sendObjectMtpHandle : over 2G bytes file!! file size[%lld]\n",
                   (long long)rec.ObjectSize);
    return;
  }
  sUsbDataContainer d;
  initDataUSBContainer(&d, h->UsbCommand.Code, h->UsbCommand.TransactionID);
  char temp[256];
  if (!receiveDataUsbContainerFile(&d, h->pDevice->pState, temp)) {
    freeDataUSBContainer(&d);
    h->pDevice->Phase = DEVICE_PHASE_NOTREADY;
    h->pDevice->Phase = DEVICE_PHASE_IDLE;
    return;
  }
  freeDataUSBContainer(&d);
  MtpMainProtectTask(TRUE);
  UINT16 r = wWriteObjectEntryData(rec.StoreID, rec.bValid ? rec.pObject : nullptr, temp);
  MtpMainProtectTask(FALSE);
  if (!rec.bValid) FmRemoveFile(temp);
  rec.pObject = nullptr;
  rec.bValid = FALSE;
  constexpr Map kMap[] = {{0, PTP_RESPONSECODE_OK},
                          {0xFFFC, PTP_RESPONSECODE_STOREFULL},
                          {0xFFFD, PTP_RESPONSECODE_OK},
                          {0xFFFE, PTP_RESPONSECODE_NOVALIDOBJECTINFO}};
  sendResponseCodeMtpHandle(h, MapResult(r, kMap, PTP_RESPONSECODE_GENERALERROR));
}

void copyObjectMtpHandle(SMtpHandler* h) {
  UINT32 newHandle = 0;
  UINT16 r =
      wDuplicateObjectEntry(MtpCmdParam(h, 1), MtpCmdParam(h, 2), MtpCmdParam(h, 3), &newHandle);
  constexpr Map kMap[] = {{0, PTP_RESPONSECODE_OK},
                          {0xFFF7, PTP_RESPONSECODE_STOREFULL},
                          {0xFFF8, PTP_RESPONSECODE_INVALIDPARAMETER},
                          {0xFFF9, PTP_RESPONSECODE_INVALIDPARENT},
                          {0xFFFA, PTP_RESPONSECODE_INVALIDPARENT},
                          {0xFFFB, PTP_RESPONSECODE_STOREWRITEPROTECTED},
                          {0xFFFC, PTP_RESPONSECODE_STORENOTAVAILABLE},
                          {0xFFFD, PTP_RESPONSECODE_OBJECTWRITEPROTECTED},
                          {0xFFFE, PTP_RESPONSECODE_INVALIDOBJECTHANDLE}};
  RespondWithValue(h, MapResult(r, kMap, PTP_RESPONSECODE_GENERALERROR), newHandle);
}

void moveObjectMtpHandle(SMtpHandler* h) {
  UINT16 r = wMoveObjectEntry(MtpCmdParam(h, 1), MtpCmdParam(h, 2), MtpCmdParam(h, 3));
  constexpr Map kMap[] = {{0, PTP_RESPONSECODE_OK},
                          {0xFFF8, PTP_RESPONSECODE_STOREFULL},
                          {0xFFF9, PTP_RESPONSECODE_INVALIDPARAMETER},
                          {0xFFFA, PTP_RESPONSECODE_INVALIDPARENT},
                          {0xFFFC, PTP_RESPONSECODE_STORENOTAVAILABLE},
                          {0xFFFD, PTP_RESPONSECODE_OBJECTWRITEPROTECTED},
                          {0xFFFE, PTP_RESPONSECODE_INVALIDOBJECTHANDLE}};
  sendResponseCodeMtpHandle(h, MapResult(r, kMap, PTP_RESPONSECODE_GENERALERROR));
}

void setObjectProtectionMtpHandle(SMtpHandler* h) {
  if (MtpCmdParam(h, 3) != 0) {
    sendResponseCodeMtpHandle(h, PTP_RESPONSECODE_PARAMETERNOTSUPPORTED);
    return;
  }
  UINT32 status = MtpCmdParam(h, 2);
  if (status != MTP_PROTECTIONSTATUS_NONE && status != MTP_PROTECTIONSTATUS_READONLY &&
      status != MTP_PROTECTIONSTATUS_READONLY_PERMANENT &&
      status != MTP_PROTECTIONSTATUS_NONTRANSFERABLE) {
    sendResponseCodeMtpHandle(h, PTP_RESPONSECODE_INVALIDPARAMETER);
    return;
  }
  UINT16 r = wSetObjectEntryProtection(MtpCmdParam(h, 1), (UINT16)status);
  sendResponseCodeMtpHandle(h, r == 0        ? PTP_RESPONSECODE_OK
                               : r == 0xFFFD ? PTP_RESPONSECODE_OBJECTWRITEPROTECTED
                               : r == 0xFFFE ? PTP_RESPONSECODE_INVALIDOBJECTHANDLE
                                             : PTP_RESPONSECODE_GENERALERROR);
}
