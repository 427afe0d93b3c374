// The handlers of the device and storage operations (MtpHandlers.h):
// storage ids and information, formatting, device properties with the
// battery level, friendly name and synchronisation partner refreshed before
// they are reported, power-down, self-test, device reset and the vendor
// operation.
//
// Relies on the containers, the device model, the object store, the main
// control's settings and the media-player sync lists.
#include <cstring>

#include "DevPhoneStatus.h"
#include "MtpHandlers.h"
#include "MtpMain.h"
#include "MtpStore.h"
#include "MtpSync.h"

namespace {

constexpr UINT32 kPropDataMax = 16000;

// Counts parameters from 1 and includes both ends. A parameter is taken as given when it is not
// zero, so one that is sent as zero passes as absent.
BOOL AnyParam(const SMtpHandler* h, int from, int to) {
  for (int i = from; i <= to; ++i)
    if (MtpCmdParam(h, i) != 0) return TRUE;
  return FALSE;
}

// This and the next three adapters give the typed packers the signature that
// MtpSendDatasetMtpHandle takes. The compiler cannot check the void pointer, so a handler must
// pass the packer that fits its data set.
UINT32 PackArray(const void* a, UINT8* buf, UINT32 size) {
  return packPtpArray(static_cast<const SPtpArray*>(a), buf, size);
}
UINT32 PackStorage(const void* s, UINT8* buf, UINT32 size) {
  return packStorageInfo(static_cast<const StorageInfo*>(s), buf, size);
}
// The FALSE must agree with the one given to sizeInBytesMtpDeviceProperty in
// getDevicePropDescMtpHandle, because the size announced and the bytes packed describe the same
// data set.
UINT32 PackDesc(const void* d, UINT8* buf, UINT32 size) {
  return packMtpDeviceProperty(static_cast<const MtpDevicePropDesc*>(d), FALSE, buf, size);
}
UINT32 PackValue(const void* d, UINT8* buf, UINT32 size) {
  return packValueMtpDeviceProperty(static_cast<const MtpDevicePropDesc*>(d), buf, size);
}

// Brings the current value in the device model up to date before a handler reads it: the battery
// level from the phone status, the two names from the settings held in memory. Other codes are
// left as they are. A property missing from the model is not answered here; the handler's own
// lookup does that.
void Refresh(UINT16 code, const char* who) {
  MtpDevicePropDesc* d = GetDevicePropertyMtpDevice(&pMtpMgr->sDevice, code);
  const SMtpRegInfo& r = pMtpMgr->sInfo.mtpRegInfo;
  if (code == PTP_PROPERTYCODE_BATTERYLEVEL) {
    if (d == nullptr) {
      SysDebugPrintf(MTP_CODE, "%s: pProperty is Null!!\n", who);
      return;
    }
    setCurrentInteger(d, (UINT64)PhsGetStatus(PS_BATTLEVEL));
  } else if (d != nullptr && (code == MTP_PROPERTYCODE_DEVICEFRIENDLYNAME ||
                              code == MTP_PROPERTYCODE_SYNCHRONIZATIONPARTNER)) {
    SPtpString s;
    initChar2PtpString(&s,
                       code == MTP_PROPERTYCODE_DEVICEFRIENDLYNAME ? r.deviceName : r.syncPartner);
    setCurrentString(d, &s);
  }
}

}  // namespace

void getStorageIDsMtpHandle(SMtpHandler* h) {
  if (AnyParam(h, 1, 3)) {
    sendResponseCodeMtpHandle(h, PTP_RESPONSECODE_PARAMETERNOTSUPPORTED);
    return;
  }
  SPtpArray ids;
  if (wGetStorageID(&ids) != 0) {
    // The array is released on the failing path too, so wGetStorageID may have filled part of it.
    deinitPtpArray(&ids);
    sendResponseCodeMtpHandle(h, PTP_RESPONSECODE_GENERALERROR);
    return;
  }
  if (!MtpSendDatasetMtpHandle(h, sizeInBytesPtpArray(&ids), PackArray, &ids) &&
      h->pDevice->Phase == DEVICE_PHASE_NOTREADY) {
    // A failed send is answered too, and the phase stays not ready.
    sendResponseCodeMtpHandle(h, PTP_RESPONSECODE_GENERALERROR);
    h->pDevice->Phase = DEVICE_PHASE_NOTREADY;
  }
  deinitPtpArray(&ids);
}

// Parameter 1 is the storage id; 2 and 3 must be zero. An id without a store is answered with its
// own code, so the conversion below always has a store to read.
void getStorageInfoMtpHandle(SMtpHandler* h) {
  if (AnyParam(h, 2, 3)) {
    sendResponseCodeMtpHandle(h, PTP_RESPONSECODE_PARAMETERNOTSUPPORTED);
    return;
  }
  MtpStore* s = nullptr;
  if (wGetStorageEntry(MtpCmdParam(h, 1), &s) != 0) {
    sendResponseCodeMtpHandle(h, PTP_RESPONSECODE_INVALIDSTORAGEID);
    return;
  }
  StorageInfo info;
  // One call both fills info and gives the packed size, so it must come before the send.
  UINT32 size = lConvertMtpStorageInfo(s, &info);
  MtpSendDatasetMtpHandle(h, size, PackStorage, &info);
}

void formatStoreMtpHandle(SMtpHandler* h) {
  if (MtpCmdParam(h, 3) != 0) {
    sendResponseCodeMtpHandle(h, PTP_RESPONSECODE_PARAMETERNOTSUPPORTED);
    return;
  }
  // The store's own answer goes back: an initiator told OK would take a
  // store that was not formatted (unknown, read-only, a format it does not
  // know, a cancel) for an empty one.
  MtpStore* s = GetStoreMtpDevice(h->pDevice, MtpCmdParam(h, 1));
  sendResponseCodeMtpHandle(h, formatMtpStore(s, MtpCmdParam(h, 2)));
}

// The property code is the low 16 bits of parameter 1. The value is refreshed first, as the
// description carries the current value. An unknown code gets PROPERTYNOTSUPPORTED here, but
// GENERALERROR in getDevicePropValueMtpHandle.
void getDevicePropDescMtpHandle(SMtpHandler* h) {
  UINT16 code = (UINT16)MtpCmdParam(h, 1);
  Refresh(code, "getDevicePropDescMtpHandle");
  const MtpDevicePropDesc* d = wGetDeviceProperty(code);
  if (d == nullptr) {
    sendResponseCodeMtpHandle(h, PTP_RESPONSECODE_PROPERTYNOTSUPPORTED);
    return;
  }
  // The battery event follows only a description that was sent; a failed send raises none.
  if (MtpSendDatasetMtpHandle(h, sizeInBytesMtpDeviceProperty(d, FALSE), PackDesc, d) &&
      code == PTP_PROPERTYCODE_BATTERYLEVEL)
    MtpMainSendMtpEvent(PTP_EVENTCODE_DEVICEPROPCHANGED, PTP_PROPERTYCODE_BATTERYLEVEL);
}

void getDevicePropValueMtpHandle(SMtpHandler* h) {
  UINT16 code = (UINT16)MtpCmdParam(h, 1);
  Refresh(code, "getDevicePropValueMtpHandle");
  const MtpDevicePropDesc* d = wGetDeviceProperty(code);
  if (d == nullptr) {
    sendResponseCodeMtpHandle(h, PTP_RESPONSECODE_GENERALERROR);
    return;
  }
  MtpSendDatasetMtpHandle(h, valueSizeInBytesMtpDeviceProperty(d), PackValue, d);
}

// Receives the value, lets the device model accept or refuse it, and maps the model's result to a
// response. The payload lies in the container, so the container is freed after its last use. When
// receiving fails, the handler returns without a response of its own.
void setDevicePropValueMtpHandle(SMtpHandler* h) {
  sUsbDataContainer d;
  if (!MtpReceiveDataMtpHandle(h, &d, kPropDataMax, 0, 0, 0)) return;
  UINT16 code = (UINT16)MtpCmdParam(h, 1);
  UINT32 length = getPayloadSizeDataUsbContainer(&d);
  const UINT8* payload = getPayloadDataUsbContainer(&d);
  // An empty payload is treated like a value the model refuses: 0xFFFD becomes
  // PTP_INVALID_DEVICEPROP_VALUE and wSetDeviceProperty is not called. Results other than 0,
  // 0xFFFD and 0xFFFE are answered as an unsupported property.
  UINT16 r = length == 0 ? 0xFFFD : wSetDeviceProperty(code, payload, length);
  UINT16 response = r == 0        ? PTP_RESPONSECODE_OK
                    : r == 0xFFFD ? PTP_INVALID_DEVICEPROP_VALUE
                    : r == 0xFFFE ? PTP_RESPONSECODE_ACCESSDENIED
                                  : PTP_RESPONSECODE_PROPERTYNOTSUPPORTED;
  // These two names are also kept in the settings, from which Refresh takes them; without this
  // copy the next read would bring the old name back.
  if (r == 0 && (code == MTP_PROPERTYCODE_DEVICEFRIENDLYNAME ||
                 code == MTP_PROPERTYCODE_SYNCHRONIZATIONPARTNER)) {
    SPtpString s;
    unpackPtpString(&s, payload, length);
    // The count includes the ending zero. A string of 80 is cut to 65: characters 0 to 63 stay and
    // index 64 becomes the terminator.
    if (s.NumChars > 65) {
      s.NumChars = 65;
      s.StringChars[64] = 0;
    }
    SMtpRegInfo& reg = pMtpMgr->sInfo.mtpRegInfo;
    char* target = code == MTP_PROPERTYCODE_DEVICEFRIENDLYNAME ? reg.deviceName : reg.syncPartner;
    // The size of deviceName bounds the copy for both fields, so syncPartner must not be the
    // smaller one.
    ptpString2Char(&s, target, sizeof reg.deviceName);
    if (code == MTP_PROPERTYCODE_SYNCHRONIZATIONPARTNER) {
      // A new partner starts change tracking afresh.
      for (int st : {MTP_STORAGE_INTERNAL, MTP_STORAGE_EXTERNAL}) {
        MtpMainCFileListClearFile(st, MTP_SYNCFILE_ALL);
        MtpMainCFileListInit(st, MTP_SYNCITEM_ALL);
      }
    }
    MtpSetInfoToReg();
  }
  freeDataUSBContainer(&d);
  sendResponseCodeMtpHandle(h, response);
}

void resetDevicePropValueMtpHandle(SMtpHandler* h) {
  sendResponseCodeMtpHandle(h, wResetDeviceEntry((UINT16)MtpCmdParam(h, 1)) == 0
                                   ? PTP_RESPONSECODE_OK
                                   : PTP_RESPONSECODE_PROPERTYNOTSUPPORTED);
}

// The order matters: the OK goes out first, then the session and any announced object are dropped,
// and the link is cut after a second's wait. Cutting it earlier could lose the response.
void powerDownMtpHandle(SMtpHandler* h) {
  if (AnyParam(h, 1, 3)) {
    sendResponseCodeMtpHandle(h, PTP_RESPONSECODE_PARAMETERNOTSUPPORTED);
    return;
  }
  sendResponseCodeMtpHandle(h, PTP_RESPONSECODE_OK);
  resetMtpHandle(h);
  OsSleep(1000);
  usb_disconnect(h->pDevice->pState);
}

// Parameter 1 is accepted with any value; only 2 and 3 must be zero.
void selfTestMtpHandle(SMtpHandler* h) {
  sendResponseCodeMtpHandle(
      h, AnyParam(h, 2, 3) ? PTP_RESPONSECODE_PARAMETERNOTSUPPORTED : PTP_RESPONSECODE_OK);
}

void resetDeviceMtpHandle(SMtpHandler* h) {
  sendResponseCodeMtpHandle(
      h, AnyParam(h, 1, 3) ? PTP_RESPONSECODE_PARAMETERNOTSUPPORTED : PTP_RESPONSECODE_OK);
}

// The operation is in the dispatcher's table, so the host gets GENERALERROR and not
// OPERATIONNOTSUPPORTED.
void vendorCommand_1MtpHandle(SMtpHandler* h) {
  sendResponseCodeMtpHandle(h, PTP_RESPONSECODE_GENERALERROR);
}
