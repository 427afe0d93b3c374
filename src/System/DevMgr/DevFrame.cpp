// The device component frame (DevFrame.h): the table of the twelve devices
// and the dispatch, registration and unregistration every device shares.
//
// Relies on the system base's class registry and assertion report, and on
// the dispatch entries of the devices (declared by the frame's own list).
#include "DevFrame.h"

#define DEV_FRAME_ROW_(id, name, file, cid, mid, dispatch, unknown) \
  {name, file, cid, mid, #dispatch, dispatch, unknown},
const DevFrameRow gDevFrame[DEV_FRAME_COUNT] = {DEV_FRAME_LIST(DEV_FRAME_ROW_)};
#undef DEV_FRAME_ROW_

static_assert(CID_CLOCK == 0x1000010 && CID_FLIP == 0x1000014 && CID_LED == 0x1000015);
static_assert(CID_PHONESTATUS == 0x1000016 && CID_SIM == 0x1000018 && CID_VIBRATOR == 0x1000019);
static_assert(CID_LCD == 0x100001e && CID_KEYPAD == 0x100001f && CID_UART == 0x100002a);
static_assert(CID_USB == 0x100002b && CID_BLUETOOTH == 0x100002c && CID_SOUND == 0x1000042);
static_assert(MID_CLOCK == 17 && MID_FLIP == 21 && MID_LED == 22 && MID_PHONESTATUS == 23);
static_assert(MID_SIM == 25 && MID_VIBRATOR == 26 && MID_LCD == 30 && MID_KEYPAD == 31);
static_assert(MID_UART == 32 && MID_USB == 33 && MID_BLUETOOTH == 34 && MID_SOUND == 78);

BOOL _DevDispatch(DevFrameId id, const DevFrameOps* ops, UINT32 action, ULONG param1, ULONG param2,
                  void* pParam3, const char* file, int line) {
  switch (action) {
    case DLL_CREATE:
      if (ops->init != nullptr && !ops->init(param1, param2, pParam3)) return FALSE;
      return ops->construct();
    case DLL_DELETE:
      if (ops->beforeDelete != nullptr) ops->beforeDelete();
      return _DevUnregister(id);
    default:
      if (gDevFrame[id].unknownAction == DEV_UNKNOWN_REPORT)
        _SysAssertReport(ASSERTION_NEVER_GET_HERE, "ASSERTION_NEVER_GET_HERE", "NEVER_GET_HERE",
                         file, line);
      return FALSE;
  }
}

BOOL _DevRegister(DevFrameId id, void* pObject) {
  return __SysRegisterClass(nullptr, gDevFrame[id].classId, pObject, DID_ORVEL_BUILT_IN);
}

BOOL _DevUnregister(DevFrameId id) { return SysUnregisterClass(nullptr, gDevFrame[id].classId); }
