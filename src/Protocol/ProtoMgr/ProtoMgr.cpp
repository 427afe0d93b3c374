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
#include "NvMgr.h"
#include "ProtoInternal.h"
#include "WmEventPrinter.h"

namespace {

TProtoMgr protoMgr;
EProtoMgr protoMgrVtbl;

// Certificate and key files of the secure transports, kept in NV string
// items 129 to 132 at every start of the protocol manager.
constexpr const char* PROTO_SSL_MY_KEY_FILE = "/Security/Certs/my_key.der";
constexpr const char* PROTO_SSL_MY_CERT_FILE = "/Security/Certs/my_cert.der";
constexpr const char* PROTO_SSL_PCA_CERT_FILE = "/Security/Certs/pca-cert.der";

UINT32 __ProtoAddRef() { return ++pProtoMgr->refCount; }
UINT32 __ProtoRelease() { return --pProtoMgr->refCount; }

BOOL __ProtoIndHandleLifeCycle(WmState*, WmEvent*) { return TRUE; }

// "ProtoInd" routes the socket, name-resolution and secure-transport events
// of the network services; until those services are present it takes only
// its life-cycle events.
WmEventMapEntry __gProtoIndEventMap[] = {
    {EV_CREATE, EV_STOP, __ProtoIndHandleLifeCycle},
    {0, 0, nullptr},
};

BOOL __ProtoHandleCreate(WmState*, WmEvent*) {
  NvSetString(NV_SI_SSL_CERT_FILE1, PROTO_SSL_MY_KEY_FILE);
  NvSetString(NV_SI_SSL_CERT_FILE2, PROTO_SSL_MY_CERT_FILE);
  NvSetString(NV_SI_SSL_CERT_FILE3, PROTO_SSL_PCA_CERT_FILE);
  NvSetString(NV_SI_SSL_CERT_FILE4, PROTO_SSL_PCA_CERT_FILE);
  // A file that cannot be loaded leaves its accounts unavailable and is
  // logged; the manager still runs.
  __ProtoStartupAccountInfo();

  pProtoMgr->hProtoIndEH = __WmCreateEventHandler(
      EHN_PROTOIND, reinterpret_cast<WmState*>(pProtoMgr), __gProtoIndEventMap, _WmGetSysEHGroup(),
      EM_EH_CREATE_START, DID_ORVEL_BUILT_IN, FALSE, NULL);
  if (pProtoMgr->hProtoIndEH == INVALID_HOBJ) {
    SysDebugPrintf(PROTO_DEBUG_ERR, "ProtoHandleEvent: Failed to create EHN(%s).\n", EHN_PROTOIND);
    return TRUE;
  }
  return TRUE;
}

BOOL __ProtoHandleDestroy(WmState*, WmEvent*) {
  __ProtoCleanupAccountInfo();
  if (WmIsEventHandlerValid(pProtoMgr->hProtoIndEH)) WmDeleteEventHandler(pProtoMgr->hProtoIndEH);
  pProtoMgr->hProtoIndEH = INVALID_HOBJ;
  return TRUE;
}

BOOL __ProtoHandleStartStop(WmState*, WmEvent*) { return TRUE; }

WmEventMapEntry __gProtoEventMap[] = {
    {EV_CREATE, EV_CREATE, __ProtoHandleCreate},
    {EV_DESTROY, EV_DESTROY, __ProtoHandleDestroy},
    {EV_START, EV_STOP, __ProtoHandleStartStop},
    {0, 0, nullptr},
};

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
  protoMgrVtbl.StartNetwork = ProtoStartNetwork;
  protoMgrVtbl.StopNetwork = ProtoStopNetwork;
  protoMgrVtbl.StartNetworkByAccount = ProtoStartNetworkByAccount;
  protoMgrVtbl.StopNetworkByAccount = ProtoStopNetworkByAccount;
  protoMgrVtbl.SetNetworkInfo = ProtoSetNetworkInfo;
  pProtoMgr->pVtblEProtoMgr = &protoMgrVtbl;
}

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
    c.clientRegTypeInfo.bNormal = TRUE;
    c.clientRegTypeInfo.bLowerPriority = FALSE;
    c.clientRegTypeInfo.bGeneral = FALSE;
    c.clientRegTypeInfo.bActiveSyncAO = FALSE;
  }
  for (int i = 0; i < PROTO_CONTEXT_COUNT_MAX; ++i) {
    ProtoContextInfo& ctx = p->contextInfo[i];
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
  std::memset(p->wlanIpInfo.mac, 0x11, sizeof p->wlanIpInfo.mac);
  std::memset(&p->pdgIpInfo, 0, sizeof p->pdgIpInfo);
  p->hWlanProtocol = INVALID_HOBJ;
  p->defaultWlanInfo.hProtoAccount = PROTO_ACCOUNT_HANDLE_INVALID;
  p->defaultWlanInfo.bActive = FALSE;
  std::memset(p->statInfo, 0, sizeof p->statInfo);

  if (!__OemProtoMgrStartup(&p->hRegStatInfo, &p->wlanIpInfo)) {
    SysDebugPrintf(PROTO_DEBUG_ERR, "ProtoDispatch: Failed in __ProtoMgrStartup().\n");
    return FALSE;
  }

  p->hProtoEH = __WmCreateEventHandler(EHN_PROTO, reinterpret_cast<WmState*>(p), __gProtoEventMap,
                                       _WmGetSysEHGroup(), EM_EH_CREATE_START, DID_ORVEL_BUILT_IN,
                                       FALSE, NULL);
  if (p->hProtoEH == INVALID_HOBJ) {
    SysDebugPrintf(PROTO_DEBUG_ERR, "ProtoDispatch: Failed to create EHN(%s).\n", EHN_PROTO);
    return FALSE;
  }
  WmSetEventPrinter(EVGRP_PROTO, _ProtoPrintEventInfo);

  __ProtoFillVtbl();
  return SysRegisterClass(0, CID_PROTOMGR, p);
}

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
  BOOL result = __OemProtoMgrCleanup();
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

TProtoMgr* pProtoMgr = &protoMgr;

BOOL ProtoDispatch(UINT32 action, ULONG param1, ULONG, void*) {
  switch (action) {
    case DLL_CREATE:
      return __ProtoCreate();
    case DLL_DELETE:
      return __ProtoDelete();
    case DLL_PRECONFIG:
      if (param1 == 0 || param1 == 1) {
        // The conversions of the operator accounts from the customisation
        // files are not part of this build: the conversion did not take
        // place.
        SysDebugPrintf(PROTO_DEBUG_ERR, "ProtoDispatch: account conversion(%lu) unavailable.\n",
                       param1);
        return FALSE;
      }
      SysDebugPrintf(PROTO_DEBUG_ERR, "ProtoDispatch: Param is wrong.\n");
      return FALSE;
    default:
      return FALSE;
  }
}
