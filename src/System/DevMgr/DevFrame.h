// The device component frame of the device manager: the one table of the
// twelve devices (class id, module id, dispatch entry, what an unknown
// dispatch action does) and the common dispatch every device's entry runs.
//
// Every device is a component of the class registry made of two files:
//   Dev<Name>ECOM.cpp  the static object T<Dev>, the function table E<Dev>
//                      that the constructor fills at create time, AddRef,
//                      Release, the constructor and the dispatch entry;
//   Dev<Name>.cpp      the device's operations (the flat functions that are
//                      also the table's slots after AddRef, Release,
//                      Dispatch), over its board port in OEM/OemDev<Name>.
// The object begins with the table pointer, `sb` and `refCount` (the
// registry's SysComponentHead view; DEV_FRAME_CHECK_OBJECT checks it), then
// the device's own state. The table's first three slots are AddRef,
// Release, Dispatch; the device's operations follow in its fixed order.
//
// Adding a device:
//   1. Give it a row in DEV_FRAME_LIST, in the order of its class id.
//   2. In Dev<Name>ECOM.cpp:
//        static E<Dev> gE<Dev>;                 // empty until create
//        T<Dev> dev<Name>;                      // the component object
//        UINT32 __<X>AddRef()  { return ++dev<Name>.refCount; }
//        UINT32 __<X>Release() { return --dev<Name>.refCount; }
//        static BOOL __<X>Construct() {         // fills every slot in order
//          gE<Dev>.AddRef = __<X>AddRef; ... ;
//          dev<Name>.pVtblE<Dev> = &gE<Dev>;
//          return _DevRegister(DEV_FRAME_<ID>, &dev<Name>);
//        }
//        static BOOL __<X>Init(ULONG p1, ULONG p2, void* p3);  // optional
//        static const DevFrameOps k<X>Ops = {__<X>Init or NULL, __<X>Construct, NULL};
//        BOOL <X>Dispatch(UINT32 action, ULONG p1, ULONG p2, void* p3) {
//          return _DevDispatch(DEV_FRAME_<ID>, &k<X>Ops, action, p1, p2, p3, __FILE__, __LINE__);
//        }
//   3. Create it in its place of the start order with the start-up's
//      _StCreate (a FALSE result is an "ASSERTION_CHECK" report that quotes
//      the call), and give the boot manager its answers in DevBootMgrPort.
//
// What the common dispatch does: DLL_CREATE runs the create-time
// initialisation (if any; FALSE ends the create at once) and then the
// constructor, and returns the constructor's result; DLL_DELETE runs the
// optional pre-delete step and unregisters the class; any other action is
// refused with FALSE, after an "ASSERTION_NEVER_GET_HERE" report naming the
// device's ECOM file for the devices whose row says so. Creating a device
// twice fills its table and registry entry again with the same values.
// Deleting only unregisters: the static object and the flat functions go on
// working. AddRef and Release are plain read-modify-writes and never free
// anything. Creation and deletion run on the start-up or shutdown task.
//
// Relies on the system base (class registry, assertion report).
#pragma once

#include "SysBase.h"

// What a device's dispatch entry does with an action it does not handle.
enum DevUnknownAction : UINT8 {
  DEV_UNKNOWN_REPORT = 0,  // "ASSERTION_NEVER_GET_HERE" report, then FALSE
  DEV_UNKNOWN_REFUSE = 1,  // FALSE without a report
};

// The twelve devices in the order of their class ids:
// (id, name, ECOM file, class id, module id, dispatch entry, unknown action).
#define DEV_FRAME_LIST(DEV_FRAME_ROW)                                                              \
  DEV_FRAME_ROW(CLOCK, "Clock", "DevClkECOM", CID_CLOCK, MID_CLOCK, ClkDispatch,                   \
                DEV_UNKNOWN_REPORT)                                                                \
  DEV_FRAME_ROW(FLIP, "Flip", "DevFlipECOM", CID_FLIP, MID_FLIP, FlipDispatch, DEV_UNKNOWN_REPORT) \
  DEV_FRAME_ROW(LED, "LED", "DevLedECOM", CID_LED, MID_LED, LedDispatch, DEV_UNKNOWN_REPORT)       \
  DEV_FRAME_ROW(PHONESTATUS, "PhoneStatus", "DevPhoneStatusECOM", CID_PHONESTATUS,                 \
                MID_PHONESTATUS, PhsDispatch, DEV_UNKNOWN_REPORT)                                  \
  DEV_FRAME_ROW(SIM, "SIM", "DevSimECOM", CID_SIM, MID_SIM, SimDispatch, DEV_UNKNOWN_REFUSE)       \
  DEV_FRAME_ROW(VIBRATOR, "Vibrator", "DevVibratorECOM", CID_VIBRATOR, MID_VIBRATOR, VibDispatch,  \
                DEV_UNKNOWN_REPORT)                                                                \
  DEV_FRAME_ROW(LCD, "LCD", "DevLcdECOM", CID_LCD, MID_LCD, LcdDispatch, DEV_UNKNOWN_REPORT)       \
  DEV_FRAME_ROW(KEYPAD, "Keypad", "DevKeypadECOM", CID_KEYPAD, MID_KEYPAD, KeyDispatch,            \
                DEV_UNKNOWN_REPORT)                                                                \
  DEV_FRAME_ROW(UART, "UART", "DevUartECOM", CID_UART, MID_UART, UartDispatch, DEV_UNKNOWN_REFUSE) \
  DEV_FRAME_ROW(USB, "USB", "DevUsbECOM", CID_USB, MID_USB, UsbDispatch, DEV_UNKNOWN_REFUSE)       \
  DEV_FRAME_ROW(BLUETOOTH, "Bluetooth", "DevBluetoothECOM_BBT", CID_BLUETOOTH, MID_BLUETOOTH,      \
                BluetoothDispatch, DEV_UNKNOWN_REFUSE)                                             \
  DEV_FRAME_ROW(SOUND, "Sound", "DevSoundECOM", CID_SOUND, MID_SOUND, SndDispatch,                 \
                DEV_UNKNOWN_REPORT)

#define DEV_FRAME_ID_(id, ...) DEV_FRAME_##id,
enum DevFrameId : int { DEV_FRAME_LIST(DEV_FRAME_ID_) DEV_FRAME_COUNT };
#undef DEV_FRAME_ID_

// The dispatch entries of the devices.
#define DEV_FRAME_DECLARE_(id, name, file, cid, mid, dispatch, unknown) \
  BOOL dispatch(UINT32 action, ULONG param1, ULONG param2, void* pParam3);
DEV_FRAME_LIST(DEV_FRAME_DECLARE_)
#undef DEV_FRAME_DECLARE_

// One row of the frame's table.
struct DevFrameRow {
  const char* name;
  const char* ecomFile;  // source file the unknown-action report names
  ECOMCLSID classId;
  SysModuleID moduleId;      // the device's debug, error and status module
  const char* dispatchName;  // e.g. "ClkDispatch"
  SysDispatchFn dispatch;
  DevUnknownAction unknownAction;
};

// The table, indexed by DevFrameId.
extern const DevFrameRow gDevFrame[DEV_FRAME_COUNT];

// Per-device steps the common dispatch runs.
struct DevFrameOps {
  // Create-time initialisation before the constructor, with the dispatch's
  // parameters; NULL when the device has none. FALSE ends the create.
  BOOL (*init)(ULONG param1, ULONG param2, void* pParam3);
  // Fills the table slot by slot, points the object at it and registers the
  // object with _DevRegister; returns the registration's result.
  BOOL (*construct)();
  // Runs before the class is unregistered on DLL_DELETE; may be NULL.
  void (*beforeDelete)();
};

// The common dispatch entry of every device (see the top of this file).
// file/line: the device's dispatch entry, for the unknown-action report.
BOOL _DevDispatch(DevFrameId id, const DevFrameOps* ops, UINT32 action, ULONG param1, ULONG param2,
                  void* pParam3, const char* file, int line);

// The constructor's last step: registers the device object (whose table
// pointer is already set) under the device's class id as part of the
// built-in module. TRUE when registered; FALSE when the class id is out of
// range or the module's static base cannot be found.
BOOL _DevRegister(DevFrameId id, void* pObject);
// The destructor: unregisters the class. TRUE on success.
BOOL _DevUnregister(DevFrameId id);

// Checks at compile time that a device object starts with the head every
// component shares (table pointer, sb, refCount).
#define DEV_FRAME_CHECK_OBJECT(TObject, vtblMember)                                      \
  static_assert(offsetof(TObject, vtblMember) == offsetof(SysComponentHead, pVtbl) &&    \
                    offsetof(TObject, sb) == offsetof(SysComponentHead, sb) &&           \
                    offsetof(TObject, refCount) == offsetof(SysComponentHead, refCount), \
                #TObject " must begin with its table pointer, sb and refCount")
