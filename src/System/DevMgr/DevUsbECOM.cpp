// The USB component (DevFrame.h): the object devUsb, its table EDevUSB
// filled at create time, AddRef, Release and UsbDispatch. Creating it logs
// that USB is ready.
//
// Relies on the device frame and the USB operations.
#include "DevUsb.h"

TDevUsb devUsb;
DEV_FRAME_CHECK_OBJECT(TDevUsb, pVtblEDevUSB);

namespace {

EDevUSB gEDevUSB;

BOOL UsbInit(ULONG, ULONG, void*) {
  SysDebugPrintf(USB_CODE, "OemUsbInit: USB was ready.\n");
  return TRUE;
}

BOOL UsbConstruct() {
  gEDevUSB.AddRef = __UsbAddRef;
  gEDevUSB.Release = __UsbRelease;
  gEDevUSB.Dispatch = UsbDispatch;
  gEDevUSB.Open = UsbOpen;
  gEDevUSB.Close = UsbClose;
  gEDevUSB.Write = UsbWrite;
  devUsb.pVtblEDevUSB = &gEDevUSB;
  return _DevRegister(DEV_FRAME_USB, &devUsb);
}

const DevFrameOps kUsbOps = {UsbInit, UsbConstruct, nullptr};

}  // namespace

UINT32 __UsbAddRef() { return ++devUsb.refCount; }
UINT32 __UsbRelease() { return --devUsb.refCount; }

BOOL UsbDispatch(UINT32 action, ULONG param1, ULONG param2, void* pParam3) {
  return _DevDispatch(DEV_FRAME_USB, &kUsbOps, action, param1, param2, pParam3, __FILE__, __LINE__);
}
