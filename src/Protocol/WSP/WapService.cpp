// The WAP service component: its object and function table, registered
// under CID_WAP, and the dispatch entry the start-up task calls to build
// and take it down.
//
// Creation sets up the layers of the stack: WTP's tables (WTP registers
// its primitives with the session layer and its datagram entry with WDP),
// the session layer's tables, and WDP, which attaches to the protocol
// manager's indication handler and offers its socket slots to the session
// layer; the SMS bearer's handler "WdpOverSms" is created with it. WTLS
// takes the datagrams of the secure ports from WDP and the PDUs WTP sends
// from them.
#include <cstring>

#include "OemSslSocket.h"
#include "WapDef.h"
#include "WdpDef.h"
#include "WdpSms.h"
#include "WspSession.h"
#include "WtlsClient.h"
#include "WtlsHandshake.h"
#include "WtlsService.h"
#include "WtpDef.h"

TWAP wapEx = {nullptr, 0, 0, INVALID_HOBJ, INVALID_HOBJ};

namespace {

EWAP wapVtbl;
HEventHandler hMainEventHandler = INVALID_HOBJ;

UINT32 __WapAddRef() { return ++wapEx.refCount; }
UINT32 __WapRelease() { return --wapEx.refCount; }

BOOL __WapConstruct() {
  std::memset(&wapVtbl, 0, sizeof wapVtbl);
  wapVtbl.AddRef = __WapAddRef;
  wapVtbl.Release = __WapRelease;
  wapVtbl.Dispatch = WapDispatch;
  wapVtbl.LGetAddrPort = WspLGetAddrPort;
  wapVtbl.SConnectEx = WspSConnectEx;
  wapVtbl.SConnect = WspSConnect;
  wapVtbl.SDisconnect = WspSDisconnect;
  wapVtbl.SSuspend = WspSSuspend;
  wapVtbl.SResume = WspSResume;
  wapVtbl.SResumeRes = WspSResumeRes;
  wapVtbl.SMethodInvoke = WspSMethodInvoke;
  wapVtbl.SMethodResultRes = WspSMethodResultRes;
  wapVtbl.SMethodAbort = WspSMethodAbort;
  wapVtbl.SGetDefCapability = WspSGetDefCapability;
  wapVtbl.SConfirmedPush = WspSConfirmedPush;
  wapVtbl.SConfirmedPushRes = WspSConfirmedPushRes;
  wapVtbl.SPushAbort = WspSPushAbort;
  wapVtbl.SUnitMethodInvoke = WspSUnitMethodInvoke;
  wapVtbl.SUnitPush = WspSUnitPush;
  wapVtbl.SUnitMethodAbort = WspSUnitMethodAbort;
  wapVtbl.SUnitDisconnect = WspSUnitDisconnect;
  wapVtbl.SUnitPushInit = WspSUnitPushInit;
  wapVtbl.SGetSecurityParam = WspSGetSecurityParam;
  wapVtbl.SSetSecurityParam = WspSSetSecurityParam;
  wapVtbl.SEncodeMultipart = WspSEncodeMultipart;
  wapVtbl.SDecodeMultipart = WspSDecodeMultipart;
  wapEx.pVtblEWAP = &wapVtbl;
  return SysRegisterClass(0, CID_WAP, &wapEx);
}

BOOL __WapDestruct() { return SysUnregisterClass(0, CID_WAP); }

namespace {

// The secure transport as the session layer calls it.
INT32 WapSecureCreate(Socket sourceSocket, Socket destSocket, const WspSecureCallbacks* pCallbacks,
                      INT32 hWdp) {
  // WTLS delivers secure datagrams to the session layer's entry itself.
  const tagWTLSCallbacks callbacks = {pCallbacks->terminateInd, nullptr, pCallbacks->commitCnf,
                                      pCallbacks->commitInd};
  return WtlsWaeSecCreateEx(sourceSocket, destSocket, &callbacks, hWdp);
}

INT32 WapSecureUnitdata(Socket sourceSocket, Socket destSocket, UINT8* pData, UINT16 length,
                        BOOL fBuf) {
  return WtlsSecUnitdata(sourceSocket, destSocket, pData, length, fBuf);
}

}  // namespace

BOOL __WapCreate() {
  WmEventHandler* sms = WdpGsmSmsGetInstance();
  wapEx.hMutex = OsCreateMutexEx("WSP", MID_WSP);
  if (wapEx.hMutex == INVALID_HOBJ) return FALSE;
  WtpInitialize();
  WspLInitialize();
  // The session layer takes what the transaction layer reports upwards.
  WtpUpperLayer upper = {WspTrInvokeInd, WspTrInvokeCnf, WspTrResultInd,
                         WspTrResultCnf, WspTrAbortInd,  WspProgressInd};
  WtpSetUpperLayer(&upper);
  WdpUpperLayer datagrams = {};
  datagrams.wspUnitdataInd = WspTUnitdataInd;
  datagrams.wtlsUnitdataInd = WtlsWdpUnitdataInd;
  WtlsInitialize();
  WtpSetSecureSend(WtlsWtpSecureSend);
  const WspSecureTransport secure = {WapSecureCreate, WapSecureUnitdata, WtlsSecTerminate};
  WspSetSecureTransport(&secure);
  // The user's answers about a WTLS server's certificate come through the
  // secure-socket adapter's events.
  OemSslSocketSetWtlsCertCheck(WtlsCertCheckWithUser);
  WdpSetUpperLayer(&datagrams);
  WdpUpperRefusals refusals = {};
  refusals.wspUnitdataRefused = WspTUnitdataRefusedInd;
  WdpSetUpperRefusals(&refusals);
  for (TimerTable& t : WapTimerTable) t.status = WAP_TIMER_FREE;
  WdpAttach();
  hMainEventHandler = WmGetEventHandlerByName(EHN_WDPGSMSMS);
  if (hMainEventHandler == INVALID_HOBJ) {
    hMainEventHandler =
        __WmCreateEventHandler(EHN_WDPGSMSMS, sms->pState, sms->eventMap, _WmGetSysEHGroup(),
                               EM_EH_CREATE_START, DID_ORVEL_BUILT_IN, FALSE, NULL);
    if (hMainEventHandler == INVALID_HOBJ) return FALSE;
  }
  return __WapConstruct();
}

BOOL __WapDelete() {
  // A mutex that cannot be deleted (another task holds it) ends the delete
  // before anything is taken down: the component stays whole and working.
  if (wapEx.hMutex != INVALID_HOBJ) {
    if (!OsDeleteMutex(wapEx.hMutex)) return FALSE;
    // Forgotten once deleted, so that a second delete or a new create does
    // not act on a handle that may by then be another object's.
    wapEx.hMutex = INVALID_HOBJ;
  }
  if (hMainEventHandler != INVALID_HOBJ) {
    WmDeleteEventHandler(hMainEventHandler);
    hMainEventHandler = INVALID_HOBJ;
  }
  WtpSetSecureSend(nullptr);
  WspSetSecureTransport(nullptr);
  OemSslSocketSetWtlsCertCheck(nullptr);
  WtlsClear();
  return __WapDestruct();
}

}  // namespace

BOOL WapDispatch(UINT32 action, ULONG, ULONG, void*) {
  switch (action) {
    case DLL_CREATE:
      return __WapCreate();
    case DLL_DELETE:
      return __WapDelete();
    default:
      return FALSE;
  }
}
