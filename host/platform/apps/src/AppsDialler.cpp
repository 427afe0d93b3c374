// The dialler as the stand-ins open it with a key (apps/AppsDialler.h).
//
// Relies on the module manager, the keypad's key codes and the debug print.
#include "apps/AppsDialler.h"

#include "DevKeypad.h"
#include "SysBase.h"

namespace apps {

BOOL Reach(DID did, DID by) {
  if (DllIsAccessible(did)) return TRUE;
  if (DllExecute(did, by)) return TRUE;
  SysDebugPrintf(SYS_DEBUG_CODE(DEBUG_ERR, MID_PSH), "apps: module %#x cannot be started for %#x\n",
                 (unsigned)did, (unsigned)by);
  return FALSE;
}

BOOL IsDialKey(UINT16 key) {
  return (key >= VK_HP_0 && key <= VK_HP_9) || key == VK_HP_ASTERISK || key == VK_HP_SHARP ||
         key == VK_HP_PLUS || key == VK_HP_SEND;
}

BOOL OpenDialler(UINT16 key, DID by) {
  if (!Reach(DID_DIAL, by)) return FALSE;
  if (key != 0)
    DllCallDispatch(DID_DIAL, DIAL_DISPATCH_INPUT_KEY, key, EV_KEY_PRESSED, nullptr);
  else
    DllCallDispatch(DID_DIAL, DIAL_DISPATCH_NORMAL_DIAL, 0, 0, nullptr);
  return TRUE;
}

}  // namespace apps
