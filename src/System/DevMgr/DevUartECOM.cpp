// The UART's component (DevFrame.h): the object devUART, its table EDevUART
// filled at create time, AddRef, Release and UartDispatch, whose create
// starts the board port first.
//
// Relies on the device frame and the UART's board port.
#include "DevUART.h"
#include "OemDevUART.h"

TDevUART devUART;
DEV_FRAME_CHECK_OBJECT(TDevUART, pVtblEDevUART);

namespace {

EDevUART gEDevUART;

BOOL UartInit(ULONG /*param1*/, ULONG param2, void* pParam3) {
  OemUartInit(param2, pParam3);
  return TRUE;
}

BOOL UartConstruct() {
  gEDevUART.AddRef = __UartAddRef;
  gEDevUART.Release = __UartRelease;
  gEDevUART.Dispatch = UartDispatch;
  gEDevUART.Open = UartOpen;
  gEDevUART.Close = UartClose;
  gEDevUART.GetDeviceInfo = UartGetDeviceInfo;
  gEDevUART.SetDeviceInfo = UartSetDeviceInfo;
  gEDevUART.Write = UartWrite;
  devUART.pVtblEDevUART = &gEDevUART;
  return _DevRegister(DEV_FRAME_UART, &devUART);
}

const DevFrameOps kUartOps = {UartInit, UartConstruct, nullptr};

}  // namespace

UINT32 __UartAddRef() { return ++devUART.refCount; }
UINT32 __UartRelease() { return --devUART.refCount; }

BOOL UartDispatch(UINT32 action, ULONG param1, ULONG param2, void* pParam3) {
  return _DevDispatch(DEV_FRAME_UART, &kUartOps, action, param1, param2, pParam3, __FILE__,
                      __LINE__);
}
