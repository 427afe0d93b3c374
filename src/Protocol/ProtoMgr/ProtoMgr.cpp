// The protocol manager component: its object and function table, the
// dispatch entry that builds and takes it down, and the life-cycle events of
// its two event handlers "ProtoMgr" and "ProtoInd".
//
// The component has no task of its own: its public functions run in the
// caller's task, and both handlers belong to the task that creates the
// component (the main task "Orvel"). The mutex "ProtoMgr" guards only the
// creation and deletion of the bearer guard timers.
#include <cstring>

#include "AnsiC.h"
#include "DllMgr.h"
#include "NvMgr.h"
#include "OemSocket.h"
#include "ProtoInternal.h"
#include "WmEventPrinter.h"
#include "telsvc/TapiService.h"

namespace {

// Static storage, so the component needs no allocation and its address holds for the whole run.
// __ProtoCreate still sets the fields one by one, because a component built again after a deletion
// would otherwise start with the values of its earlier life.
TProtoMgr protoMgr;
EProtoMgr protoMgrVtbl;

// Certificate and key files of the secure transports, kept in NV string
// items 129 to 132 at every start of the protocol manager.
constexpr const char* PROTO_SSL_MY_KEY_FILE = "/Security/Certs/my_key.der";
constexpr const char* PROTO_SSL_MY_CERT_FILE = "/Security/Certs/my_cert.der";
// This one file goes into two NV items, the third and the fourth; the key and the own certificate
// take one each.
constexpr const char* PROTO_SSL_PCA_CERT_FILE = "/Security/Certs/pca-cert.der";

// The count is plain bookkeeping for the holders of the object: __ProtoCreate sets it to 0 and
// __ProtoDelete does not look at it.
UINT32 __ProtoAddRef() { return ++pProtoMgr->refCount; }
// Reaching 0 frees nothing, since the object is static; the component is taken down only through
// DLL_DELETE in ProtoDispatch.
UINT32 __ProtoRelease() { return --pProtoMgr->refCount; }

// Both route tables start with NULL entries and are filled through the attach functions further
// down, so a route must be tested before it is called. Building or deleting the component does not
// touch them: routes attached before DLL_CREATE are in place when "ProtoInd" gets its EV_CREATE.
ProtoIndSocketRoutes gSocketRoutes;
ProtoIndServiceRoutes gServiceRoutes;

void __ProtoIndDropped(const char* szRoute) {
  SysDebugPrintf(PROTO_DEBUG_INFO, "ProtoIndHandleEvent: no %s, event dropped\n", szRoute);
}

// A finished look-up of the socket port: the requester's callback runs
// under its module and the slot is freed.
void __ProtoIndDnsAnswer(const ProtoEvent* e) {
  HDnsTr reqID = -1;
  DID did = INVALID_DID;
  SocketHostInfo* pInfo = NULL;
  SocketDnsCallback cb = NULL;
  // A negative slot means that the event matches no look-up; nothing has been pushed or taken at
  // that point, so the plain return leaves nothing behind.
  int slot = __OemSocketDnsGetEntityInfo(e, &reqID, &did, &pInfo, &cb);
  if (slot < 0) return;
  // From here to the matching pop the caller identity is the requester's. A return added in
  // between would leave that identity on the stack for whatever the task runs next.
  _OsPushCallerDID(did);
  ULONG sb = 1;
  // The callback runs only when the module's sb value can be read and is 0; a failed query skips
  // it. The error code is cut to its low byte and taken as signed, so 0xFF arrives as -1 and 0x05
  // as 5.
  if (cb != NULL && _DllLdtGetSB(did, &sb) && sb == 0)
    cb(reqID, (INT8)(e->errorCode & 0xFF), pInfo);
  // The pop must give back the identity pushed above; a callback that left the stack unbalanced is
  // caught here.
  CHECK(_OsPopCallerDID() == did);
  // Reached with or without a callback, so a skipped requester does not keep its slot. The slot
  // stays taken until the callback has returned, because the callback is handed pInfo from the
  // slot's look-up.
  __OemSocketDnsResetEntity(slot);
}

// Single entry of "ProtoInd": its map sends the whole event range here, and the switch picks the
// route by event type. A service that is not attached simply misses its events; only the HTTP
// client and DNS answers log the loss. The result is TRUE for unknown types too.
BOOL __ProtoIndHandleEvent(WmState* pState, WmEvent* pEvent) {
  const ProtoEvent* e = reinterpret_cast<const ProtoEvent*>(pEvent);
  const ProtoIndServiceRoutes& r = gServiceRoutes;
  switch (pEvent->any.type) {
    case EV_CREATE:
      if (r.httpInitialize != NULL) r.httpInitialize();
      if (r.wdpInitialize != NULL) r.wdpInitialize();
      // The secure socket route gets the complete event, here and for the SSL and WTLS types
      // below, so it has to tell creation from traffic by the event type itself.
      if (r.sslSocketEvent != NULL) r.sslSocketEvent(pState, pEvent);
      break;
    case PROTO_BEARER_STARTED:
      if (r.pushBearerStartNotify != NULL) r.pushBearerStartNotify(e);
      break;
    case PROTO_BEARER_STOPPED:
      if (r.pushBearerStopNotify != NULL) r.pushBearerStopNotify(e);
      break;
    case PROTO_SOCKET_ASYNC:
      // Compares the whole event value, unlike the WAP cases below, which test the read bit and so
      // also accept a read reported together with other bits.
      if (e->event == SOCKET_EVENT_CLOSE) OemSocketClose(e->hSocket);
      break;
    case PROTO_HTTP_ASYNC:
      if (r.httpEvent != NULL)
        r.httpEvent(e->hSocket, e->event, e->errorCode);
      else
        __ProtoIndDropped("HTTP client");
      break;
    case PROTO_WAP_ASYNC:
      if ((e->event & SOCKET_EVENT_READ) && r.wdpRecvEx != NULL) r.wdpRecvEx(e->hSocket);
      break;
    case PROTO_DNS_ASYNC:
      // One event type carries both directions. A request holds a pointer in param, widened
      // through uintptr_t before the cast; every other event value is an answer. The final else
      // belongs to this test, so a request without a route is dropped without a log line.
      if (e->event == SOCKET_DNS_EVENT_REQUEST) {
        if (gSocketRoutes.dnsRequest != NULL)
          gSocketRoutes.dnsRequest(reinterpret_cast<void*>((uintptr_t)e->param));
      } else if (gSocketRoutes.dnsResponse != NULL) {
        // The result kind is narrowed to two values: DNS_RESULT_IP_DIRECT passes unchanged, and
        // any other param is reported as DNS_RESULT_WIN_SOCK.
        gSocketRoutes.dnsResponse(
            e->hSocket, e->event, e->errorCode,
            e->param != DNS_RESULT_IP_DIRECT ? DNS_RESULT_WIN_SOCK : e->param);
      } else {
        __ProtoIndDropped("socket service");
      }
      break;
    case PROTO_HTTP_ADDCHUNK:
      if (r.httpAddChunkEvent != NULL) r.httpAddChunkEvent(e->param);
      break;
    case PROTO_WAP_PUSH_ASYNC:
      if ((e->event & SOCKET_EVENT_READ) && r.wdpPushRecv != NULL) r.wdpPushRecv();
      break;
    case PROTO_IP_PUSH_ASYNC:
      // On a start param carries the client handle whose bearer the push socket is to use; the
      // stop needs no handle, as the unload route takes no argument.
      if (e->event == PROTO_BEARER_STARTED && r.wdpPushSockInit != NULL)
        r.wdpPushSockInit((HProtocol)e->param);
      else if (e->event == PROTO_BEARER_STOPPING && r.wdpPushSockUnload != NULL)
        r.wdpPushSockUnload();
      break;
    case PROTO_DNS_REQUEST:
      __ProtoIndDnsAnswer(e);
      break;
    case PROTO_HTTP_ASYNC_REQUEST:
      if (r.httpAsyncRequest != NULL) {
        // The three arguments are read as consecutive 32-bit words beginning at param, so w[0] is
        // param itself. The poster and the event layout from param onwards must keep to this
        // order.
        const UINT32* w = &e->param;
        r.httpAsyncRequest(w[0], w[1], w[2]);
      }
      break;
    case PROTO_SSL_ASYNC:
    case PROTO_WTLS_EVT:
      if (r.sslSocketEvent != NULL) r.sslSocketEvent(pState, pEvent);
      break;
    case PROTO_SSL_CERT_EVT:
      if (r.httpNotifyEvent != NULL) r.httpNotifyEvent(e->hSocket, e->param, e->errorCode);
      break;
    default:
      break;
  }
  return TRUE;
}

// "ProtoInd" hands the network services' events to their entries.
WmEventMapEntry __gProtoIndEventMap[] = {
    {0x0000, 0xFFFF, __ProtoIndHandleEvent},
    {0, 0, nullptr},
};

// Runs on the EV_CREATE of "ProtoMgr", after __ProtoCreate has preset the object and the port has
// started. Statistics and accounts are brought up before "ProtoInd" exists, so the services it
// initialises find them ready.
BOOL __ProtoHandleCreate(WmState*, WmEvent*) {
  NvSetString(NV_SI_SSL_CERT_FILE1, PROTO_SSL_MY_KEY_FILE);
  NvSetString(NV_SI_SSL_CERT_FILE2, PROTO_SSL_MY_CERT_FILE);
  NvSetString(NV_SI_SSL_CERT_FILE3, PROTO_SSL_PCA_CERT_FILE);
  NvSetString(NV_SI_SSL_CERT_FILE4, PROTO_SSL_PCA_CERT_FILE);
  __ProtoStartStatInfo();
  // A file that cannot be loaded leaves its accounts unavailable and is
  // logged; the manager still runs.
  __ProtoStartupAccountInfo();

  pProtoMgr->hProtoIndEH = __WmCreateEventHandler(
      EHN_PROTOIND, reinterpret_cast<WmState*>(pProtoMgr), __gProtoIndEventMap, _WmGetSysEHGroup(),
      EM_EH_CREATE_START, DID_ORVEL_BUILT_IN, FALSE, NULL);
  // Creation still reports success here, but the return comes before the telephony registration,
  // so the manager then runs without network reports.
  if (pProtoMgr->hProtoIndEH == INVALID_HOBJ) {
    SysDebugPrintf(PROTO_DEBUG_ERR, "ProtoHandleEvent: Failed to create EHN(%s).\n", EHN_PROTOIND);
    return TRUE;
  }
  // The network's registration reports tell of roaming and of a network
  // that came back (this handler is the current one while it is created).
  if (!TapiRegisterClient(TAPI_NETWORK, NULL, TRUE))
    SysDebugPrintf(PROTO_DEBUG_ERR, "ProtoHandleEvent: TapiRegisterClient is failed\n");
  return TRUE;
}

// Counterpart of __ProtoHandleCreate, run while the component object and its mutex still exist:
// __ProtoDelete gives up the mutex only after this handler is gone.
BOOL __ProtoHandleDestroy(WmState*, WmEvent*) {
  __ProtoEndStatInfo();
  __ProtoCleanupAccountInfo();
  if (!TapiUnregisterClient(TAPI_NETWORK, NULL, TRUE))
    SysDebugPrintf(PROTO_DEBUG_ERR, "ProtoHandleEvent: TapiUnregisterClient is failed\n");
  // The check covers a "ProtoInd" that was never created or has already gone; resetting the handle
  // below keeps a later check from seeing a stale one.
  if (WmIsEventHandlerValid(pProtoMgr->hProtoIndEH)) WmDeleteEventHandler(pProtoMgr->hProtoIndEH);
  pProtoMgr->hProtoIndEH = INVALID_HOBJ;
  return TRUE;
}

// Start and stop need no work, but their own map entry keeps them from falling through to the
// socket port.
BOOL __ProtoHandleStartStop(WmState*, WmEvent*) { return TRUE; }

BOOL __ProtoHandleTapiNetwork(WmState*, WmEvent* pEvent) {
  __ProtoHandleTapiNetworkEvent(reinterpret_cast<const TapiClientEvent*>(pEvent)->tapiEvent);
  return TRUE;
}

BOOL __ProtoHandleNetwork(WmState*, WmEvent* pEvent) {
  __ProtoHandleNetworkEvent(*reinterpret_cast<const ProtoNetworkEvent*>(pEvent));
  return TRUE;
}

BOOL __ProtoHandleWlan(WmState*, WmEvent* pEvent) {
  __ProtoHandleWlanEvent(*reinterpret_cast<const ProtoNetworkEvent*>(pEvent));
  return TRUE;
}

// The IMS events are accepted and ignored.
BOOL __ProtoHandleIgnored(WmState*, WmEvent*) { return TRUE; }

// Everything else is the socket stack's, through the socket port.
BOOL __ProtoHandleSocketPort(WmState*, WmEvent* pEvent) {
  OemSocketHandleEvent(pEvent);
  return TRUE;
}

// The 0x0000 to 0xFFFF range overlaps every entry above it, so it has to stay behind them; an
// entry for a new event type belongs before it. The entry with the null handler ends the table.
WmEventMapEntry __gProtoEventMap[] = {
    {EV_CREATE, EV_CREATE, __ProtoHandleCreate},
    {EV_DESTROY, EV_DESTROY, __ProtoHandleDestroy},
    {EV_START, EV_STOP, __ProtoHandleStartStop},
    {TAPI_NETWORK, TAPI_NETWORK, __ProtoHandleTapiNetwork},
    {PROTO_NETWORK_EVENT, PROTO_NETWORK_EVENT, __ProtoHandleNetwork},
    {PROTO_WLAN_EVENT, PROTO_WLAN_EVENT, __ProtoHandleWlan},
    {PROTO_NDSIP_EVENT, PROTO_NDSIP_EVENT, __ProtoHandleIgnored},
    {0x0000, 0xFFFF, __ProtoHandleSocketPort},
    {0, 0, nullptr},
};

// What the ports of the telephony adaptation call of the manager.
const OemProtoMgrReports kOemReports = {
    __ProtoStartReqNetworkInd, __ProtoStartNetworkCnf,        __ProtoStopNetworkCnf,
    __ProtoStopNetworkInd,     __ProtoSuspendNetworkInd,      __ProtoResumeNetworkInd,
    __ProtoDsNetworkInd,       __ProtoReceiveModemServiceInd, __ProtoStopWlanCnf,
    __ProtoChangeDhcpState,    ProtoIsNetworkStopped,         __ProtoGetContextIDByHandle,
    __ProtoIsNetworkConnected, __ProtoIsNetworkSuspended,     ProtoGetNetworkInfo,
    _ProtoImeiWapSetupReadReq, _ProtoImeiWapSetupModifyReq,
};

// Clearing first leaves any entry not assigned below NULL instead of undefined. The object gets
// its table pointer last, and __ProtoCreate registers the class only after this call, so users who
// obtain the object find the table complete.
void __ProtoFillVtbl() {
  std::memset(&protoMgrVtbl, 0, sizeof protoMgrVtbl);
  protoMgrVtbl.AddRef = __ProtoAddRef;
  protoMgrVtbl.Release = __ProtoRelease;
  protoMgrVtbl.Dispatch = ProtoDispatch;
  protoMgrVtbl.RegisterClientByEventHandler = ProtoRegisterClientByEventHandler;
  protoMgrVtbl.RegisterClient = ProtoRegisterClient;
  protoMgrVtbl.UnregisterClient = ProtoUnregisterClient;
  protoMgrVtbl.RegisterClientByEventHandlerEx = ProtoRegisterClientByEventHandlerEx;
  protoMgrVtbl.RegisterClientEx = ProtoRegisterClientEx;
  protoMgrVtbl.SetClientRegEx = ProtoSetClientRegEx;
  protoMgrVtbl.SetClientEventClassEx = ProtoSetClientEventClassEx;
  protoMgrVtbl.EnumerateActiveAccountHandles = ProtoEnumerateActiveAccountHandles;
  protoMgrVtbl.EnumerateHandlesByAccount = ProtoEnumerateHandlesByAccount;
  protoMgrVtbl.CreateAccount = ProtoCreateAccount;
  protoMgrVtbl.DeleteAccount = ProtoDeleteAccount;
  protoMgrVtbl.SetAccount = ProtoSetAccount;
  protoMgrVtbl.GetAccount = ProtoGetAccount;
  protoMgrVtbl.GetAccountHandleByName = ProtoGetAccountHandleByName;
  protoMgrVtbl.EnumerateAccountInfo = ProtoEnumerateAccountInfo;
  protoMgrVtbl.EnumerateAccountHandles = ProtoEnumerateAccountHandles;
  protoMgrVtbl.EnumerateAccountNames = ProtoEnumerateAccountNames;
  protoMgrVtbl.RestartAccountInfo = ProtoRestartAccountInfo;
  protoMgrVtbl.SetPreferredAccount = ProtoSetPreferredAccount;
  protoMgrVtbl.GetPreferredAccount = ProtoGetPreferredAccount;
  protoMgrVtbl.GetAccountStatus = ProtoGetAccountStatus;
  protoMgrVtbl.IsFreeAccount = ProtoIsFreeAccount;
  protoMgrVtbl.GetDefaultWlanInfo = ProtoGetDefaultWlanInfo;
  protoMgrVtbl.StartNetwork = ProtoStartNetwork;
  protoMgrVtbl.StopNetwork = ProtoStopNetwork;
  protoMgrVtbl.StartNetworkByAccount = ProtoStartNetworkByAccount;
  protoMgrVtbl.StopNetworkByAccount = ProtoStopNetworkByAccount;
  protoMgrVtbl.SetNetworkInfo = ProtoSetNetworkInfo;
  protoMgrVtbl.GetNetworkInfo = ProtoGetNetworkInfo;
  protoMgrVtbl.GetNetworkInfoEx = ProtoGetNetworkInfoEx;
  protoMgrVtbl.GetNetworkStateByOpMode = ProtoGetNetworkStateByOpMode;
  protoMgrVtbl.SetInactiveTime = ProtoSetInactiveTime;
  protoMgrVtbl.BindAccount = ProtoBindAccount;
  protoMgrVtbl.UnbindAccount = ProtoUnbindAccount;
  protoMgrVtbl.IsDataCallPossible = ProtoIsDataCallPossible;
  protoMgrVtbl.GetStatInfo = ProtoGetStatInfo;
  protoMgrVtbl.ResetStatInfo = ProtoResetStatInfo;
  pProtoMgr->pVtblEProtoMgr = &protoMgrVtbl;
}

// Builds the component in a fixed order: field defaults, port start-up, event handler, reports,
// function table, class registration. Each step relies on the ones before it, and FALSE means that
// the class was not registered.
BOOL __ProtoCreate() {
  TProtoMgr* p = pProtoMgr;
  p->refCount = 0;
  p->hProtoEH = INVALID_HOBJ;
  p->hProtoIndEH = INVALID_HOBJ;
  p->hLastCreatedCII = INVALID_HOBJ;
  p->hMutex = OsCreateMutexEx("ProtoMgr", MID_PROTOMGR);
  if (p->hMutex == INVALID_HOBJ)
    SysDebugPrintf(PROTO_DEBUG_ERR, "ProtoDispatch: Failed to create mutex.\n");

  for (ProtoClientInfo& c : p->clientInfo) {
    __ProtoResetClientInfo(&c);
    // __ProtoResetClientInfo leaves these flags alone, so they get their first values here: each
    // slot starts as a normal client.
    c.clientRegTypeInfo.bNormal = TRUE;
    c.clientRegTypeInfo.bLowerPriority = FALSE;
    c.clientRegTypeInfo.bGeneral = FALSE;
    c.clientRegTypeInfo.bActiveSyncAO = FALSE;
  }
  for (int i = 0; i < PROTO_CONTEXT_COUNT_MAX; ++i) {
    ProtoContextInfo& ctx = p->contextInfo[i];
    // Zero is not the "none" value for handles, so the timer and the account are set explicitly
    // after the clearing. __ProtoInitContextInfo keeps the account and the start and stop times,
    // which is why these must be given their first values before it is called.
    std::memset(&ctx, 0, sizeof ctx);
    ctx.hContextTimer = INVALID_HOBJ;
    ctx.hProtoAccount = PROTO_ACCOUNT_HANDLE_INVALID;
    __ProtoInitContextInfo(i);
  }

  p->hDefaultProtocol = INVALID_HOBJ;
  p->hPendingProtocol = INVALID_HOBJ;
  p->networkStartTime = 0;
  p->networkStopTime = 0;
  p->hInactiveTimer = INVALID_HOBJ;
  p->hRegProtoAccount = INVALID_HOBJ;
  p->hRegProtoAccountUser = INVALID_HOBJ;
  p->hRegStatInfo = INVALID_HOBJ;
  p->nUseCsd = 0;
  p->nUsePsd = 0;
  p->nUseWlan = 0;
  std::memset(&p->wlanIpInfo, 0, sizeof p->wlanIpInfo);
  // Each byte of the address is preset to 0x11, so until it is overwritten the MAC address reads
  // 11:11:11 and so on rather than zeros.
  std::memset(p->wlanIpInfo.mac, 0x11, sizeof p->wlanIpInfo.mac);
  std::memset(&p->pdgIpInfo, 0, sizeof p->pdgIpInfo);
  p->hWlanProtocol = INVALID_HOBJ;
  p->defaultWlanInfo.hProtoAccount = PROTO_ACCOUNT_HANDLE_INVALID;
  p->defaultWlanInfo.bActive = FALSE;
  std::memset(p->statInfo, 0, sizeof p->statInfo);

  // The port receives the addresses of these two fields and may fill them, so their defaults are
  // set above; moving those lines below this call would wipe out what it stored.
  if (!__OemProtoMgrStartup(&p->hRegStatInfo, &p->wlanIpInfo)) {
    SysDebugPrintf(PROTO_DEBUG_ERR, "ProtoDispatch: Failed in __ProtoMgrStartup().\n");
    return FALSE;
  }

  // The object itself serves as the handler's state. Creation also starts the handler, and
  // __ProtoHandleCreate works on the object at once, so all fields must be preset by now.
  p->hProtoEH = __WmCreateEventHandler(EHN_PROTO, reinterpret_cast<WmState*>(p), __gProtoEventMap,
                                       _WmGetSysEHGroup(), EM_EH_CREATE_START, DID_ORVEL_BUILT_IN,
                                       FALSE, NULL);
  if (p->hProtoEH == INVALID_HOBJ) {
    SysDebugPrintf(PROTO_DEBUG_ERR, "ProtoDispatch: Failed to create EHN(%s).\n", EHN_PROTO);
    return FALSE;
  }
  WmSetEventPrinter(EVGRP_PROTO, _ProtoPrintEventInfo);
  OemProtoSetMgrReports(&kOemReports);

  __ProtoFillVtbl();
  // Last step, because from here on other modules can find the component by its class id; its
  // result becomes the result of the whole creation.
  return SysRegisterClass(0, CID_PROTOMGR, p);
}

// Takes the component down and stops at the first failure. A failed handler stop or deletion keeps
// hProtoEH, while the timers are already marked invalid, so a repeated call goes on with the
// handler without deleting a timer twice.
BOOL __ProtoDelete() {
  TProtoMgr* p = pProtoMgr;
  // Guard timers of running requests go with the component.
  for (ProtoContextInfo& ctx : p->contextInfo) {
    if (ctx.hContextTimer != INVALID_HOBJ) WmDeleteTimer(ctx.hContextTimer);
    ctx.hContextTimer = INVALID_HOBJ;
  }
  if (WmIsEventHandlerValid(p->hProtoEH)) {
    if (!WmStopEventHandler(p->hProtoEH)) {
      SysDebugPrintf(PROTO_DEBUG_ERR, "ProtoDispatch: Failed to stop event handler(%d).\n",
                     p->hProtoEH);
      return FALSE;
    }
    if (!WmDeleteEventHandler(p->hProtoEH)) {
      SysDebugPrintf(PROTO_DEBUG_ERR, "ProtoDispatch: Failed to delete event handler(%d).\n",
                     p->hProtoEH);
      return FALSE;
    }
  }
  p->hProtoEH = INVALID_HOBJ;
  // The ports lose their way into the manager before they are cleaned up, so a late report cannot
  // reach a component whose handler is gone.
  OemProtoSetMgrReports(NULL);
  BOOL result = __OemProtoMgrCleanup();
  // The class is unregistered only after a successful port cleanup; if either fails, the mutex is
  // kept and FALSE is returned.
  if (result) result = SysUnregisterClass(0, CID_PROTOMGR);
  // The mutex goes with the component, so that building it again does not
  // take a second one.
  if (result && p->hMutex != INVALID_HOBJ) {
    OsDeleteMutex(p->hMutex);
    p->hMutex = INVALID_HOBJ;
  }
  return result;
}

}  // namespace

// Set to a constant address, so it is valid before DLL_CREATE; __ProtoCreate and __ProtoDelete
// both reach the object through it.
TProtoMgr* pProtoMgr = &protoMgr;

// Does nothing while no socket service is attached, or when the attached one brings no capture
// routes.
void __ProtoCapture(BOOL bStart) {
  void (*route)() = bStart ? gSocketRoutes.captureStart : gSocketRoutes.captureStop;
  if (route != NULL) route();
}

// Replaces the whole table, so an entry left NULL by the caller removes the earlier route; a NULL
// argument detaches the socket service completely.
void _ProtoIndAttachSocket(const ProtoIndSocketRoutes* pRoutes) {
  if (pRoutes != NULL)
    gSocketRoutes = *pRoutes;
  else
    gSocketRoutes = ProtoIndSocketRoutes{};
}

void _ProtoIndAttachService(const ProtoIndServiceRoutes* pRoutes) {
  if (pRoutes == NULL) return;
  // Each service fills only its own entries.
  auto take = [](auto& dst, auto src) {
    // A NULL entry keeps what is already there. If the HTTP client attaches with only its http
    // entries and the WAP service follows with only its wdp entries, both sets remain. A route can
    // thus be replaced this way but not removed.
    if (src != NULL) dst = src;
  };
  ProtoIndServiceRoutes& r = gServiceRoutes;
  take(r.httpInitialize, pRoutes->httpInitialize);
  take(r.httpEvent, pRoutes->httpEvent);
  take(r.httpAddChunkEvent, pRoutes->httpAddChunkEvent);
  take(r.httpAsyncRequest, pRoutes->httpAsyncRequest);
  take(r.httpNotifyEvent, pRoutes->httpNotifyEvent);
  take(r.wdpInitialize, pRoutes->wdpInitialize);
  take(r.wdpRecvEx, pRoutes->wdpRecvEx);
  take(r.wdpPushRecv, pRoutes->wdpPushRecv);
  take(r.wdpPushSockInit, pRoutes->wdpPushSockInit);
  take(r.wdpPushSockUnload, pRoutes->wdpPushSockUnload);
  take(r.sslSocketEvent, pRoutes->sslSocketEvent);
  take(r.pushBearerStartNotify, pRoutes->pushBearerStartNotify);
  take(r.pushBearerStopNotify, pRoutes->pushBearerStopNotify);
}

// Entry for the whole life of the component, choosing by action. For DLL_PRECONFIG param1 and
// param2 select the account task, and the type of pParam3 depends on that choice: a string for the
// SIM account and the encoding, a structure for the verification.
BOOL ProtoDispatch(UINT32 action, ULONG param1, ULONG param2, void* pParam3) {
  switch (action) {
    case DLL_CREATE:
      return __ProtoCreate();
    case DLL_DELETE:
      return __ProtoDelete();
    case DLL_PRECONFIG:
      // With param1 equal to 1, param2 is not looked at.
      if (param1 == 1) return __ProtoMakeSimAutoAccountIni(static_cast<const char*>(pParam3));
      if (param1 == 0) {
        switch (param2) {
          case 0:
            return __ProtoMakeAccountIni();
          case 1:
            return __ProtoVerifyAccountQvx(static_cast<AppSettingPreConfigParam*>(pParam3));
          case 2:
            return __ProtoEncodeAccount(static_cast<const char*>(pParam3));
          // An unknown sub-command leaves only the inner switch and meets the wrong-parameter log
          // below. For example, param1 0 with param2 2 encodes an account, while param1 0 with
          // param2 3, or param1 2 with any param2, logs the error and returns FALSE.
          default:
            break;
        }
      }
      SysDebugPrintf(PROTO_DEBUG_ERR, "ProtoDispatch: Param is wrong.\n");
      return FALSE;
    default:
      return FALSE;
  }
}
