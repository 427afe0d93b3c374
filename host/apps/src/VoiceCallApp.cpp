// Stand-in of the voice-call application (module 0x111350,
// "VoiceCallApp"), the module the dialler asks for a call.
//
// In this image it does nothing yet: its creation, start and deletion
// succeed; a call request (0x11135001, the number as a terminated byte
// string of param1 bytes, the request kind in param2) and every other
// request is noted and answered 0, and no answer event goes back, so the
// dialler stays as it is. The call screen, the call's road through the
// telephony service and its answers to the dialler are not part of this
// image.
//
// Relies on the module manager's types and the system base (debug print).
#include <cstring>

#include "apps/AppStandIns.h"

namespace {

constexpr UINT32 CALL_DBG = SYS_DEBUG_CODE(DEBUG_ERR, MID_CALL);
constexpr UINT32 kCallRequest = 0x11135001;
constexpr ULONG kNumberMax = APPS_REQUEST_TEXT_MAX;

}  // namespace

BOOL VoiceCallAppDispatch(UINT32 action, ULONG param1, ULONG param2, void* pParam3) {
  if (action == DLL_CREATE || action == DLL_START || action == DLL_DELETE) return TRUE;
  char number[kNumberMax + 1] = {};
  if (action == kCallRequest && pParam3 != nullptr && param1 > 0) {
    // param1 counts the terminator: the number is at most param1 - 1 bytes.
    const size_t n = strnlen(static_cast<const char*>(pParam3),
                             param1 - 1 < kNumberMax ? param1 - 1 : kNumberMax);
    std::memcpy(number, pParam3, n);
  }
  SysDebugPrintf(CALL_DBG, "VoiceCallAppDispatch: request 0x%08X (%lu, %lu) \"%s\" not taken up\n",
                 static_cast<unsigned>(action), param1, param2, number);
  _AppsNoteRequest(DID_VOICE_CALL_APP, action, param1, param2, number, FALSE);
  return FALSE;
}
