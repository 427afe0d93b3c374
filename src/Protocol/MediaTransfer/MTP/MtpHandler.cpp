// The command dispatcher (Mtp.h): the session rules, the operation table
// with each operation's handler and data direction, the two steps of the
// operations that carry data from the host, the settlement of an object
// announced but never sent, and the session operations with GetDeviceInfo.
//
// Relies on the containers, the time manager, the device model and the
// handlers of the device, object, property and media-player operations.
#include <cstring>

#include "MtpHandlers.h"
#include "MtpMain.h"
#include "MtpStore.h"
#include "TimeMgr.h"
#include "zoze_mtp_if.h"

namespace {

// OpenSession commands handled in a row. GetDeviceInfo leaves the count alone, other commands and
// resetMtpHandle set it back to 0.
UINT16 gCntOpenSession = 0;
// Time of the first OpenSession of such a row; later ones in the row do not move it.
ULONG gOldTime = 0;

struct MtpOperation {
  UINT16 code;
  void (*handler)(SMtpHandler* h);
};

// Every operation the responder serves, in code order.
constexpr MtpOperation kOperations[] = {
    {PTP_OPCODE_GETDEVICEINFO, getDeviceInfoMtpHandle},
    {PTP_OPCODE_OPENSESSION, openSessionMtpHandle},
    {PTP_OPCODE_CLOSESESSION, closeSessionMtpHandle},
    {PTP_OPCODE_GETSTORAGEIDS, getStorageIDsMtpHandle},
    {PTP_OPCODE_GETSTORAGEINFO, getStorageInfoMtpHandle},
    {PTP_OPCODE_GETNUMOBJECTS, getNumObjectsMtpHandle},
    {PTP_OPCODE_GETOBJECTHANDLES, getObjectHandlesMtpHandle},
    {PTP_OPCODE_GETOBJECTINFO, getObjectInfoMtpHandle},
    {PTP_OPCODE_GETOBJECT, getObjectMtpHandle},
    {PTP_OPCODE_GETTHUMB, getThumbMtpHandle},
    {PTP_OPCODE_DELETEOBJECT, deleteObjectMtpHandle},
    {PTP_OPCODE_SENDOBJECTINFO, sendObjectInfoMtpHandle},
    {PTP_OPCODE_SENDOBJECT, sendObjectMtpHandle},
    {PTP_OPCODE_FORMATSTORE, formatStoreMtpHandle},
    {PTP_OPCODE_RESETDEVICE, resetDeviceMtpHandle},
    {PTP_OPCODE_SELFTEST, selfTestMtpHandle},
    {PTP_OPCODE_SETOBJECTPROTECTION, setObjectProtectionMtpHandle},
    {PTP_OPCODE_POWERDOWN, powerDownMtpHandle},
    {PTP_OPCODE_GETDEVICEPROPDESC, getDevicePropDescMtpHandle},
    {PTP_OPCODE_GETDEVICEPROPVALUE, getDevicePropValueMtpHandle},
    {PTP_OPCODE_SETDEVICEPROPVALUE, setDevicePropValueMtpHandle},
    {PTP_OPCODE_RESETDEVICEPROPVALUE, resetDevicePropValueMtpHandle},
    {PTP_OPCODE_MOVEOBJECT, moveObjectMtpHandle},
    {PTP_OPCODE_COPYOBJECT, copyObjectMtpHandle},
    {PTP_OPCODE_GETPARTIALOBJECT, getPartialObjectMtpHandle},
    {MTP_OPCODE_VENDOR_1, vendorCommand_1MtpHandle},
    {MTP_OPCODE_WMP_METADATAROUNDTRIP, sendWMPMetaData},
    {MTP_OPCODE_WMP_REPORTACQUIREDCONTENT, reportAcquiredContentHandle},
    {MTP_OPCODE_GETOBJECTPROPSUPPORTED, getObjectPropSupportedMtpHandle},
    {MTP_OPCODE_GETOBJECTPROPDESC, getObjectPropDescMtpHandle},
    {MTP_OPCODE_GETOBJECTPROPVALUE, getObjectPropValueMtpHandle},
    {MTP_OPCODE_SETOBJECTPROPVALUE, setObjectPropValueMtpHandle},
    {MTP_OPCODE_GETOBJECTPROPLIST, getObjectPropListMtpHandle},
    {MTP_OPCODE_SETOBJECTPROPLIST, setObjectPropListMtpHandle},
    {MTP_OPCODE_GETINTERDEPPROPDESC, getObjectPropInterdepConfigMtpHandle},
    {MTP_OPCODE_SENDOBJECTPROPLIST, sendObjectPropListMtpHandle},
    {MTP_OPCODE_GETOBJECTREFERENCES, getObjectReferencesMtpHandle},
    {MTP_OPCODE_SETOBJECTREFERENCES, setObjectReferencesMtpHandle},
    {MTP_OPCODE_PLAYBACK_SKIP, sendPlaybackSkip},
};

// Null means the operation is not served. The table holds no data direction: that comes from
// __OemMtpIfCheckDataPhase, so an operation with data from the host must be known there as well as
// here.
const MtpOperation* Find(UINT16 code) {
  for (const MtpOperation& op : kOperations)
    if (op.code == code) return &op;
  return nullptr;
}

// Undoes an announced object when the next command is not the SendObject that should follow. An
// announcement of 5,000,000 bytes followed by GetStorageIDs gives the 5,000,000 bytes back to the
// store and destroys the object. LastOpCode must still name the previous operation, so callers set
// it afterwards. Folders and undefined formats are left out.
void SettlePendingObject(SMtpHandler* h, UINT16 code) {
  DATA4SENDOBJECT& d = h->Data4SendObject;
  if ((h->LastOpCode != PTP_OPCODE_SENDOBJECTINFO &&
       h->LastOpCode != MTP_OPCODE_SENDOBJECTPROPLIST) ||
      h->LastFormatCode == PTP_FORMATCODE_ASSOCIATION ||
      h->LastFormatCode == PTP_FORMATCODE_UNDEFINED || code == PTP_OPCODE_SENDOBJECT || !d.bValid ||
      !d.bDataSent)
    return;
  MtpStore* store = GetStoreMtpDevice(h->pDevice, d.StoreID);
  // The store may have gone since the announcement; the object is then destroyed without
  // correcting a free space.
  if (store != nullptr) store->StorageInfo.FreeSpaceInBytes += d.ObjectSize;
  destroyMtpObject(d.pObject);
  // Clears bValid and the pointer, so the same object is not settled or destroyed again. It must
  // follow the destruction, which needs the pointer.
  std::memset(&d, 0, sizeof d);
}

}  // namespace

// Parameters are numbered from 1 here and from 0 in the container. A number below 1 gives 0, which
// the handlers read as absent.
UINT32 MtpCmdParam(const SMtpHandler* h, int n) {
  return n >= 1 ? getParamUSBContainer(&h->UsbCommand, (UINT32)(n - 1)) : 0;
}

// Binds the handler to its device with no session open. The announced-object record is only
// zeroed; destroying an object held there is the work of resetMtpHandle.
void initMtpHandle(SMtpHandler* h, SMtpDevice* device) {
  h->pDevice = device;
  h->SessionId = 0;
  h->LastOpCode = 0;
  std::memset(&h->Data4SendObject, 0, sizeof h->Data4SendObject);
}

// Returns the handler to the state before a session. The counters of repeated OpenSession commands
// are cleared too, so the next OpenSession is handled as a first one, however soon it comes.
void resetMtpHandle(SMtpHandler* h) {
  SysDebugPrintf(MTP_CODE, "resetMtpHandle: reset data4sendObject and etc\n");
  h->SessionId = 0;
  h->LastOpCode = 0;
  destroyMtpObject(h->Data4SendObject.pObject);
  std::memset(&h->Data4SendObject, 0, sizeof h->Data4SendObject);
  gCntOpenSession = 0;
  gOldTime = 0;
}

// Entry point for each command. The command is copied into the handler first, because the
// operation handlers and MtpCmdParam read it from there. GetDeviceInfo and OpenSession are served
// without a session, the rest need one. An operation with data from the host passes through here
// twice, told apart by the device phase.
void processCommandMtpHandle(SMtpHandler* h, const sUsbGenericContainer* command) {
  h->UsbCommand = *command;
  const UINT16 code = command->Code;
  pMtpMgr->sInfo.recentOpCode = code;
  SysDebugPrintf(MTP_CODE, "=========== processCommandMtpHandle Start!! ===========\n");
  if (code == PTP_OPCODE_GETDEVICEINFO) {
    getDeviceInfoMtpHandle(h);
  } else if (code == PTP_OPCODE_OPENSESSION) {
    ULONG now = TmGetTime();
    if (gCntOpenSession == 0) {
      // Suppose the first OpenSession comes at time 100. A repeat at 100 or 101 is dropped without
      // a response, while one at 102 goes to openSessionMtpHandle, which reports the session
      // already open.
      gOldTime = now;
    } else if (now <= gOldTime + 1) {
      SysDebugPrintf(
          MTP_CODE,
          "processCommandMtpHandle : skip continuous OPEN session GAP:C[%ld]-O[%ld]:CNT[%d]!!\n",
          (long)now, (long)gOldTime, gCntOpenSession);
      SettlePendingObject(h, code);
      h->LastOpCode = code;
      return;
    }
    ++gCntOpenSession;
    openSessionMtpHandle(h);
  } else {
    // Another command breaks the row, so the next OpenSession counts as a first one.
    gCntOpenSession = 0;
    const MtpOperation* op = Find(code);
    // The session is checked before the lookup: without one, even an unknown operation is answered
    // with SESSIONNOTOPEN.
    if (h->SessionId == 0) {
      sendResponseCodeMtpHandle(h, PTP_RESPONSECODE_SESSIONNOTOPEN);
      SysDebugPrintf(MTP_CODE,
                     "processCommandMtpHandle : PTP_RESPONSECODE_SESSIONNOTOPEN is sending!!\n");
      h->pDevice->Phase = DEVICE_PHASE_IDLE;
    } else if (op == nullptr) {
      sendResponseCodeMtpHandle(h, PTP_RESPONSECODE_OPERATIONNOTSUPPORTED);
      SysDebugPrintf(MTP_CODE, "processCommandMtpHandle : not supported COMMAND[%d]!!\n", code);
    } else if (!__OemMtpIfCheckDataPhase(code)) {
      op->handler(h);
    } else if (h->pDevice->Phase == DEVICE_PHASE_IDLE) {
      SysDebugPrintf(MTP_CODE, "processCommandMtpHandle : DATAOUT COMMAND PHASE!!\n");
      // First step: the handler must not run before the data has arrived. The return skips the
      // settlement and leaves LastOpCode alone, so the second step still sees which operation came
      // before this one.
      h->pDevice->Phase = DEVICE_PHASE_DATAOUT;
      return;
    } else {
      SysDebugPrintf(MTP_CODE, "processCommandMtpHandle : DATAOUT DATA PHASE!!\n");
      // Second step: the phase is no longer idle, and the handler runs to take the data.
      op->handler(h);
    }
  }
  // Settlement compares this command with the one before it, so it must precede the update of
  // LastOpCode.
  SettlePendingObject(h, code);
  h->LastOpCode = code;
}

// The session id comes from the host in parameter 1. Zero is refused because SessionId 0 stands
// for no session, and the transaction id must be 0. With a session already open the answer carries
// its id as a response parameter and the session stays as it is.
void openSessionMtpHandle(SMtpHandler* h) {
  if (MtpCmdParam(h, 2) != 0 || MtpCmdParam(h, 3) != 0) {
    sendResponseCodeMtpHandle(h, PTP_RESPONSECODE_PARAMETERNOTSUPPORTED);
  } else if (MtpCmdParam(h, 1) == 0 || h->UsbCommand.TransactionID != 0) {
    sendResponseCodeMtpHandle(h, PTP_RESPONSECODE_INVALIDPARAMETER);
  } else if (h->SessionId != 0) {
    UINT32 open = h->SessionId;
    sendResponseMtpHandle(h, PTP_RESPONSECODE_SESSIONALREADYOPENED, 1, &open);
  } else {
    h->SessionId = MtpCmdParam(h, 1);
    sendResponseCodeMtpHandle(h, PTP_RESPONSECODE_OK);
  }
}

// Closing takes no parameters. It clears the id only; an announced object is dealt with by the
// settlement after the handler returns.
void closeSessionMtpHandle(SMtpHandler* h) {
  if (MtpCmdParam(h, 1) != 0 || MtpCmdParam(h, 2) != 0 || MtpCmdParam(h, 3) != 0) {
    sendResponseCodeMtpHandle(h, PTP_RESPONSECODE_PARAMETERNOTSUPPORTED);
  } else if (h->SessionId != 0) {
    h->SessionId = 0;
    sendResponseCodeMtpHandle(h, PTP_RESPONSECODE_OK);
  } else {
    sendResponseCodeMtpHandle(h, PTP_RESPONSECODE_SESSIONNOTOPEN);
  }
}

static UINT32 PackDeviceInfo(const void* info, UINT8* buf, UINT32 size) {
  return PackMtpDeviceInfo(static_cast<const MtpDeviceInfo*>(info), buf, size);
}

void getDeviceInfoMtpHandle(SMtpHandler* h) {
  if (MtpCmdParam(h, 1) != 0 || MtpCmdParam(h, 2) != 0 || MtpCmdParam(h, 3) != 0) {
    sendResponseCodeMtpHandle(h, PTP_RESPONSECODE_PARAMETERNOTSUPPORTED);
    return;
  }
  // Outside a session the transaction id must be 0; inside one it may have any value.
  if (h->SessionId == 0 && h->UsbCommand.TransactionID != 0) {
    SysDebugPrintf(
        MTP_CODE,
        "getDeviceInfoMtpHandle : PTP_RESPONSECODE_PARAMETERNOTSUPPORTED SID[%d], TID[%d]!!\n",
        (int)h->SessionId, (int)h->UsbCommand.TransactionID);
    sendResponseCodeMtpHandle(h, PTP_RESPONSECODE_PARAMETERNOTSUPPORTED);
    return;
  }
  const MtpDeviceInfo* info = &h->pDevice->DeviceInfo;
  MtpSendDatasetMtpHandle(h, SizeInBytesMtpDeviceInfo(info), PackDeviceInfo, info);
}
