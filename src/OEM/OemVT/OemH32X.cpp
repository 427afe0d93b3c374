// The video-call port's requests and report operations (OemVT.h).
//
// Relies on the video-call service's handlers and the rest of the port.
#include <cstring>

#include "OemVT.h"

// Both handles start at 0 and change together in OemH32xCreateSessionConfirm; the requests below
// work from their own arguments and never read them.
HH32xSession ghSession = 0;
HH32xSession h324mCurrSesID = 0;

namespace {
constexpr UINT32 VT_CODE = MID_CALL;
// Marks the parameters a report operation does not pass on (the handle
// that the current session replaces).
template <typename... A>
void NotPassed(const A&...) {}
}  // namespace

// ---- Requests ----------------------------------------------------------------------------------
BOOL OemH32xInit() { return OemVtInit(); }
// Accepts any application handle without recording it, so registering leaves no state behind.
BOOL OemH32xRegister(HH32xApp) { return TRUE; }
// Returns the fixed handle 1 without calling the service; only OemH32xCreateSessionEx asks it for
// a session.
HH32xSession OemH32xCreateSession(HH32xApp) { return 1; }
HH32xSession OemH32xCreateSessionEx(HH32xApp, H32xMsdState, H32xCallSideType) {
  // The service answers only yes or no, so success becomes the fixed handle 1 and failure
  // INVALID_HOBJ, which OemH32xSendUserInputIndication refuses.
  return OemVtCreateSessionEx() ? 1 : INVALID_HOBJ;
}
HH32xSession OemH32xGetSession(HH32xApp) { return 1; }
// Delete, abort and application abort all end the one call; the handle is ignored, so a stale one
// ends it too.
BOOL OemH32xDeleteSession(HH32xSession) { return OemVtEndCall(); }
BOOL OemH32xAbortSession(HH32xSession) { return OemVtEndCall(); }
BOOL OemH32xAbortH324mApp(HH32xApp) { return OemVtEndCall(); }
// The media channel requests from here to OemH32xAbortMediaChannel do nothing: adding yields
// channel 1 whatever the direction or codec, and the others report success without checking the
// session or channel.
H32xLogicalChannelID OemH32xAddMCToSession(HH32xSession, H32xDirectionType, H32xMediaType,
                                           H32xCodecType, double, H32xAdpLayer) {
  return 1;
}
BOOL OemH32xRemoveMCFromSession(HH32xSession, H32xLogicalChannelID, H32xMCRReason) { return TRUE; }
BOOL OemH32xRemoveRemoteMC(HH32xSession, H32xLogicalChannelID, H32xMCRReason) { return TRUE; }
BOOL OemH32xSetPictureSize(HH32xSession, H32xLogicalChannelID, H32xPictureFormat, int) {
  return TRUE;
}
BOOL OemH32xSetAudioRate(HH32xSession, H32xLogicalChannelID, int) { return TRUE; }
BOOL OemH32xAddRemoteMCResponse(HH32xSession, H32xLogicalChannelID, BOOL, H32xMCARCause) {
  return TRUE;
}
BOOL OemH32xRemoveLocalMCResponse(HH32xSession, H32xLogicalChannelID, BOOL, H32xMCARCause) {
  return TRUE;
}
BOOL OemH32xAbortMediaChannel(HH32xSession, H32xDirectionType, H32xMediaType, H32xCodecType, double,
                              H32xAdpLayer, H32xMCRReason) {
  return TRUE;
}

BOOL OemH32xSendUserInputIndication(HH32xSession hSession, const H32xDtmf* pDtmf) {
  if (!REQUIRE(hSession != INVALID_HOBJ)) return FALSE;
  if (!REQUIRE(pDtmf != NULL)) return FALSE;
  // The length is bounded by the array size, so digits that fill the array without a terminator
  // are not read past its end.
  if (!REQUIRE_TEXT(strnlen(pDtmf->szDigits, sizeof pDtmf->szDigits) > 0,
                    "AcStrlen(pDtmf->szDigits) > 0"))
    return FALSE;
  SysDebugPrintf(VT_CODE, "OemH32xSendUserInputIndication: hSession (%d) szDigits (%.128s) \n",
                 hSession, pDtmf->szDigits);
  return OemVtSendUserInputIndication(hSession, pDtmf);
}

BOOL OemH32xSetVideoQuality(HH32xSession, H32xLogicalChannelID id,
                            H32xTemporalSpatialTradeOff iSpatialMode) {
  return OemVtSetVideoQuality(id, iSpatialMode);
}

// ---- Reports -----------------------------------------------------------------------------------
BOOL OemH32xCreateSessionConfirm(HH32xApp hApp, HH32xSession hSession,
                                 const H32xConfigFactor* pConfig) {
  // Both copies are stored before the handler runs, so code it calls already sees the new session;
  // they stay set even if it returns FALSE.
  ghSession = hSession;
  h324mCurrSesID = hSession;
  return __H32xCreateSessionConfirm(hApp, hSession, pConfig);
}

// Strips the parentheses from an argument list: (a, b) becomes svc(a, b), where svc((a, b)) would
// be a comma expression passing only b.
#define OEM_H32X_UNPACK_(...) __VA_ARGS__
#define OEM_H32X_REPORT_DEFINE_(oem, svc, params, names, args, check) \
  BOOL oem params {                                                   \
    NotPassed names;                                                  \
    if (!(check)) return FALSE;                                       \
    return svc(OEM_H32X_UNPACK_ args);                                \
  }
// Each list entry becomes one report function, which returns FALSE without calling its handler
// when the entry's check fails.
H32X_REPORT_LIST(OEM_H32X_REPORT_DEFINE_)
#undef OEM_H32X_REPORT_DEFINE_
#undef OEM_H32X_UNPACK_

// The reports this board's service has no handler for.
BOOL OemH32xDTMFUsrIndToVCA(HH32xSession, const char*) { return TRUE; }
// The TRUE from these stubs means only that the report was accepted, not that anything acted on
// it.
BOOL OemH32xVideoMuteInd(HH32xSession, H32xLogicalChannelID) { return TRUE; }
BOOL OemH32xVideoUnmuteInd(HH32xSession, H32xLogicalChannelID) { return TRUE; }
BOOL OemH32xTxActivateDone(HH32xSession, H32xTxActivateSuccessType) { return TRUE; }
BOOL OemH32xMuteCameraDone(HH32xSession) { return TRUE; }
BOOL OemH32xUnMuteCameraDone(HH32xSession) { return TRUE; }
