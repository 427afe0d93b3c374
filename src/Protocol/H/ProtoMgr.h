// Public interface of the protocol manager: the component's function table
// and dispatch entry, protocol client registration and the queries over
// the client table that other services and applications call.
//
// Applications and the network services register as protocol clients, name
// the data account they want and ask the manager to start or stop its
// bearer; the manager tells every client what happens to its bearer through
// its event handler or callback. The manager's last error is a bare
// ProtoError number (no module id in the high half).
#pragma once

#include "ProtoDef.h"
#include "SysBase.h"

// The function table, slots in their fixed order; each holds the flat
// function of its name.
struct EProtoMgr {
  UINT32 (*AddRef)();
  UINT32 (*Release)();
  BOOL (*Dispatch)(UINT32 action, ULONG param1, ULONG param2, void* pParam3);
  HProtocol (*RegisterClientByEventHandler)(UINT8 eventClass, const char* szEventHandlerName,
                                            const char* szAppName);
  HProtocol (*RegisterClient)(UINT8 eventClass, ProtoNetworkCallback callback,
                              const char* szAppName);
  BOOL (*UnregisterClient)(HProtocol hProtocol);
  HProtocol (*RegisterClientByEventHandlerEx)(UINT8 eventClass, const char* szEventHandlerName,
                                              const char* szAppName);
  HProtocol (*RegisterClientEx)(UINT8 eventClass, ProtoNetworkCallback callback,
                                const char* szAppName);
  BOOL (*SetClientRegEx)(HProtocol hProtocol, BOOL bEx);
  BOOL (*SetClientEventClassEx)(HProtocol hProtocol, UINT8 eventClass, BOOL bGetEvent);
  BOOL (*StartNetwork)(HProtocol hProtocol);
  BOOL (*StartNetworkByAccount)(HProtoAccount hProtoAccount);
  BOOL (*StopNetwork)(HProtocol hProtocol);
  BOOL (*StopNetworkByAccount)(HProtoAccount hProtoAccount);
  BOOL (*SetNetworkInfo)(HProtocol hProtocol, HProtoAccount hProtoAccount);
  ProtoNetInfo* (*GetNetworkInfo)(HProtocol hProtocol);
  ProtoNetInfo* (*GetNetworkInfoEx)(HProtocol hProtocol, HProtoAccount* pHProtoAccount);
  BOOL (*GetNetworkStateByOpMode)(ProtoOpMode opMode, ProtoState* pProtoState);
  BOOL (*SetInactiveTime)(HProtoAccount hProtoAccount, ProtoInactiveType type, UINT32* pTimeout);
  BOOL (*EnumerateActiveAccountHandles)(HProtoAccount* pHBuf, int bufLen, int* pHCount);
  BOOL(*EnumerateHandlesByAccount)
  (HProtoAccount hProtoAccount, HProtocol* pHBuf, int bufLen, int* pHCount);
  BOOL (*BindAccount)(HProtocol hProtocol, HProtoAccount hProtoAccount);
  BOOL (*UnbindAccount)(HProtocol hProtocol, HProtoAccount hProtoAccount);
  BOOL (*IsDataCallPossible)(ProtoOpMode opMode);
  BOOL (*GetStatInfo)(ProtoOpMode opMode, ProtoStatInfo* pStatInfo);
  BOOL (*ResetStatInfo)(ProtoOpMode opMode, ProtoStatType statType);
  HProtoAccount (*CreateAccount)(ProtoNetInfo* pNetInfo);
  BOOL (*DeleteAccount)(HProtoAccount hProtoAccount);
  BOOL (*SetAccount)(HProtoAccount hProtoAccount, ProtoNetInfo* pNetInfo);
  BOOL (*GetAccount)(HProtoAccount hProtoAccount, ProtoNetInfo* pNetInfo);
  BOOL (*GetAccountHandleByName)(HProtoAccount* pHProtoAccount, const char* szName);
  BOOL (*EnumerateAccountInfo)(ProtoAccountInfo* pBuf, int bufLen, int* pCount);
  BOOL (*EnumerateAccountHandles)(HProtoAccount* pBuf, int bufLen, int* pCount);
  BOOL (*EnumerateAccountNames)(ProtoAccountName* pBuf, int bufLen, int* pCount);
  BOOL (*RestartAccountInfo)();
  BOOL (*SetPreferredAccount)(HProtoAccount hProtoAccount);
  BOOL (*GetPreferredAccount)(HProtoAccount* pHProtoAccount);
  BOOL (*GetAccountStatus)(HProtoAccount hProtoAccount, BOOL* pbInService, BOOL* pbDefault);
  BOOL (*IsFreeAccount)(HProtoAccount hProtoAccount);
  BOOL (*GetDefaultWlanInfo)(ProtoDefaultWlanInfo* pDefaultWlanInfo);
};

// Component entry: DLL_CREATE builds the component, DLL_DELETE takes it
// down, DLL_PRECONFIG runs the account conversions of the pre-configuration
// step.
BOOL ProtoDispatch(UINT32 action, ULONG param1, ULONG param2, void* pParam3);

// ---- Bearer contexts -------------------------------------------------------------------------
// One of the four bearer contexts (0 to 2 the modem's, 3 the WLAN), as the
// protocol manager keeps it; the adaptation's WLAN port reads it through
// __ProtoGetContextInfo.
enum ProtoContextState : UINT8 {
  PROTO_CONTEXT_STATE_NULL = 0,  // free
  PROTO_CONTEXT_STATE_USED = 1,  // assigned to an account
  PROTO_CONTEXT_STATE_CLOSING = 2,
};

struct ProtoContextInfo {
  ProtoContextState contextState;
  ProtoState protoState;
  HProtoAccount hProtoAccount;
  INT32 contextID;  // the bearer layer's id, -1 none (10 for the WLAN)
  BOOL bServiced;   // from STARTREQ until STOPPED
  HTimer hContextTimer;
  UINT16 protoError;    // a ProtoError kept to be reported at the stop
  INT16 suspendReason;  // a ProtoSuspendReason, -1 while not suspended
  UINT32 lastStartTime;
  UINT32 lastStopTime;
  UINT32 lastSentDataSize;
  UINT32 lastRcvdDataSize;
  BOOL bInactiveData;
  UINT32 inactiveDataLastTime;
  BOOL bInactiveSocket;
  UINT32 inactiveSocketLastTime;
  ProtoNetInfo netInfo;
  ProtoNetworkStatusInfo netStatusInfo;
  ProtoDhcpState protoDhcpState;  // the WLAN context's address state
};

// ---- Clients ---------------------------------------------------------------------------------
// Each returns the new client handle, or -1 with the last error set.
HProtocol ProtoRegisterClientByEventHandler(UINT8 eventClass, const char* szEventHandlerName,
                                            const char* szAppName);
HProtocol ProtoRegisterClient(UINT8 eventClass, ProtoNetworkCallback callback,
                              const char* szAppName);
// As above, and the client is special: its bearer may be taken away for a
// normal client.
HProtocol ProtoRegisterClientByEventHandlerEx(UINT8 eventClass, const char* szEventHandlerName,
                                              const char* szAppName);
HProtocol ProtoRegisterClientEx(UINT8 eventClass, ProtoNetworkCallback callback,
                                const char* szAppName);
BOOL ProtoUnregisterClient(HProtocol hProtocol);

// ---- Bearer start and stop ------------------------------------------------------------------
// Binds a client to an account and the context that serves it (-1: the
// client loses both). FALSE with the last error 2 (bad handle), 43 (client
// without the bearer class), 34 (no context free) or that of reading the
// account.
BOOL ProtoSetNetworkInfo(HProtocol hProtocol, HProtoAccount hProtoAccount);
// Start and stop of the client's bearer: TRUE when the request was accepted
// or its effect was already there; the outcome arrives as bearer events.
// FALSE with the last error 33 (bad handle), 43 (no bearer class or not
// registered), 34 (no context), 22 (circuit data), 31 (no bearer free), 4
// (operating mode not available) or when the port refused the request.
BOOL ProtoStartNetwork(HProtocol hProtocol);
BOOL ProtoStopNetwork(HProtocol hProtocol);
// The same for an account (system services): every client of the
// account's context is told the bearer is starting (stopping). FALSE with
// the last error 33 (account below 1), 34 (no context or account), 22, 31.
BOOL ProtoStartNetworkByAccount(HProtoAccount hProtoAccount);
BOOL ProtoStopNetworkByAccount(HProtoAccount hProtoAccount);
// Called when a data connection ends: TRUE when the phone was already
// stopping the context (or the context id is unknown), FALSE when the
// network ended it. A context whose start is still requested is held to be
// stopped once its start is answered.
BOOL ProtoIsNetworkStopped(INT32 contextID);
// The account record of the client's context, refreshed from the account
// (NULL with the last error 33, 43 or 34); the Ex form also gives the
// context's account.
ProtoNetInfo* ProtoGetNetworkInfo(HProtocol hProtocol);
ProtoNetInfo* ProtoGetNetworkInfoEx(HProtocol hProtocol, HProtoAccount* pHProtoAccount);
// Lets a client listen to the bearer of another account (error 2, or 15
// when no context serves the account), and stops it.
BOOL ProtoBindAccount(HProtocol hProtocol, HProtoAccount hProtoAccount);
BOOL ProtoUnbindAccount(HProtocol hProtocol, HProtoAccount hProtoAccount);
// TRUE while the bearer started last uses the build's promotion access
// point (PROTO_PROMOTION_APN_NAME; a build without one never sets it); the
// HTTP client then asks for the image proxy.
extern BOOL g_IsPromotionAPN;
// The client whose bearer a caller gets when it names no client (-1): the
// first client of the context confirmed last, -1 none.
HProtocol __ProtoGetDefaultProtocol();
// The context index (0 to 3) and the modem context id of a client's
// bearer, -1 none.
int __ProtoGetIndexByHandle(HProtocol hProtocol);
INT32 __ProtoGetContextIDByHandle(HProtocol hProtocol);
// State of the client's context: STARTED, SUSPENDED, STOPPING.
BOOL __ProtoIsNetworkConnected(HProtocol hProtocol);
BOOL __ProtoIsNetworkSuspended(HProtocol hProtocol);
BOOL __ProtoIsNetworkStopping(HProtocol hProtocol);
// The context of an index is stopped by the bearer layer (the telephony
// adaptation calls it directly).
BOOL __ProtoStopNetworkInternal(int contextInfoIndex);

// ---- Indications of the telephony adaptation -----------------------------------------------
// Each posts a PROTO_NETWORK_EVENT to "ProtoMgr"; FALSE when the report was
// dropped.
BOOL __ProtoStartReqNetworkInd(ProtoOpMode opMode, ProtoType protoType, HProtoAccount hProtoAccount,
                               INT32 contextID, ProtoError protoError);
BOOL __ProtoStartNetworkCnf(ProtoOpMode opMode, ProtoType protoType, INT32 contextID,
                            ProtoError protoError, ProtoStartNetworkInfo* pInfo);
BOOL __ProtoStartNetworkInd(ProtoOpMode opMode, ProtoType protoType, INT32 contextID,
                            ProtoError protoError);
BOOL __ProtoStopNetworkCnf(ProtoOpMode opMode, ProtoType protoType, INT32 contextID,
                           ProtoError protoError);
BOOL __ProtoStopNetworkInd(ProtoOpMode opMode, ProtoType protoType, INT32 contextID,
                           ProtoError protoError);
BOOL __ProtoSuspendNetworkInd(ProtoOpMode opMode, ProtoType protoType, INT32 contextID,
                              ProtoSuspendReason suspendReason);
BOOL __ProtoResumeNetworkInd(ProtoOpMode opMode, ProtoType protoType, INT32 contextID,
                             ProtoSuspendReason suspendReason);
BOOL __ProtoUpdateNetStatusInd(ProtoOpMode opMode, ProtoType protoType, INT32 contextID,
                               const ProtoNetworkStatusInfo* pNetStatusInfo);
BOOL __ProtoDsNetworkInd(int appId, int ifaceId, int netState);
BOOL __ProtoReceiveModemServiceInd(ProtoModemServiceInfo* pServiceInfo);
BOOL __ProtoStopWlanCnf(int contextIndex, ProtoError protoError);
void __ProtoChangeDhcpState(int contextIndex, ProtoDhcpState state);
// The context's address state, -1 for an index outside 0 to 3.
int __ProtoGetDhcpState(int contextIndex);
// Modem-class clients are told an event (PROTO_DATACALL_SERVICE and the
// events of demand-paged services).
void __ProtoNotifyModemEvent(ProtoEvent* pProtoEvent);

// ---- WLAN, UMTS, PDG and IMS bearers ----------------------------------------------------------
// The WLAN bearer comes up in three steps: the WLAN device associates with
// the access point (its status callback posts PROTO_WLAN_EVENTs to
// "ProtoMgr"), the adaptation's WLAN port obtains the address and opens the
// WLAN data account, and the network event engine sees the usual start
// request and confirmation for context 3.

// Stores the address set-up (only the DHCP flag when DHCP is on) and asks
// the WLAN device to connect the profile of the client's account. FALSE for
// a handle -1 or above 15 or a NULL record, with error 34 for a client
// without context, or when the device refused.
BOOL ProtoStartWLAN(HProtocol hProtocol, const ProtoIpcfgInfo* pWlanInfo);
// Asks the adaptation to release the WLAN address; TRUE when it accepted.
BOOL ProtoStopWLAN(HProtocol hProtocol);
BOOL ProtoGetWlanInfo(ProtoIpcfgInfo* pWlanInfo);
// TRUE while phone status PS_WLAN is PSV_WLAN_CONNETED (in service).
BOOL ProtoIsWlanConnected();
// TRUE when the client's context is the WLAN context.
BOOL ProtoIsWlanDomain(HProtocol hProtocol);
// ARP and ping on the client's WLAN context; one callback of each kind is
// kept (a new request replaces it). A NULL ARP callback is accepted only
// for the context's own address. FALSE with the last error 33, 43 or 34 as
// for the bearer calls, 2 for a zero or refused address, 35 for a ping
// without callback; FALSE also on another context.
BOOL ProtoSendARP(HProtocol hProtocol, IPV4Addr dstIP, const MacAddr* pMacAddr, int nMacAddrLen,
                  ProtoWlanArpCallback callback);
BOOL ProtoSendPing(HProtocol hProtocol, Address dstIP, ProtoWlanPingCallback callback);
// The IMS side's client handle (FALSE for -1 or above 15).
BOOL ProtoSetImsHandle(HProtocol hProtocol);
BOOL ProtoStartUMTS(HProtocol hProtocol);
// Stops every started or suspended modem context when the handle is the
// IMS handle; FALSE always.
BOOL ProtoStopUMTS(HProtocol hProtocol);
// Not supported: FALSE.
BOOL ProtoIsImsRegistered();
BOOL ProtoIsImsAvailable();
BOOL ProtoIsDmsHandover();
BOOL ProtoIsUmtsLinkIdle();
BOOL ProtoIsWlanLinkIdle();
// The packet data gateway's tunnel (IPsec over the WLAN) is not set up:
// start and stop only log the request and answer FALSE, and the manager
// takes no part in PROTO_PDG_EVENT.
BOOL ProtoStartPDG(HProtocol hProtocol, const ProtoPdgInfo* pPdgInfo);
BOOL ProtoStopPDG(HProtocol hProtocol);
// The PDG address record while the WLAN is in service.
BOOL ProtoGetPdgInfo(ProtoIpcfgInfo* pPdgInfo);

// For the adaptation's WLAN port and the WLAN device.
void __ProtoWlanStatusCallback(WmControlEvent* pEvent);
BOOL __ProtoStartWlanInternal(int contextInfoIndex);
BOOL __ProtoStartReqWlanInd(int contextInfoIndex, ProtoError protoError);
ProtoIpcfgInfo* __ProtoGetIpcfgInfo();
// The record of a context, NULL for an index outside 0 to 3.
ProtoContextInfo* __ProtoGetContextInfo(int contextInfoIndex);
void __ProtoSetWlanAccount(const ProtoNetInfo* pInfo);
void __ProtoSetPdgAccount(const ProtoNetInfo* pInfo);
void __ProtoSetWlanIpConfig(const ProtoIpcfgInfo* pIpInfo);
void __ProtoSetPdgIpConfig(const ProtoIpcfgInfo* pIpInfo);
// The default WLAN and PDG account ("IMS_DMS") with the addresses of the
// WLAN or PDG address record.
void __ProtoGetWlanAccount(ProtoNetInfo* pInfo);
void __ProtoGetPdgAccount(ProtoNetInfo* pInfo);
// Address reports of the WLAN port: each posts a PROTO_WLAN_EVENT (ids 8
// to 12, which "ProtoMgr" only takes note of); the DHCP reports store the
// new addresses first, the DHCP-down report then disconnects the device.
BOOL __ProtoRecvWlanLinkDown(ProtoError protoError);
BOOL __ProtoRecvWlanLinkUp(ProtoError protoError);
BOOL __ProtoRecvWlanDhcpUp(ProtoError protoError, const ProtoIpcfgInfo* pWlanInfo);
BOOL __ProtoRecvWlanDhcpDown(ProtoError protoError);
BOOL __ProtoRecvWlanDhcpRenew(ProtoError protoError, const ProtoIpcfgInfo* pWlanInfo);
// The result of an ARP or ping request of the WLAN port (the event one of
// PROTO_WLAN_EVENT_ARP_SUCCESS to PROTO_WLAN_EVENT_PING_FAIL): posted with
// a copy of the record, which the kept callback is then given. FALSE for
// another event, a NULL record or when it was not posted.
BOOL __ProtoRecvWlanArpResult(ProtoWlanEvent event, const ProtoArpCbkInfo* pInfo);
BOOL __ProtoRecvWlanPingResult(ProtoWlanEvent event, const ProtoPingCbkInfo* pInfo);

// ---- Engineering WAP set-up requests ----------------------------------------------------------
// An engineering tool reads and changes the WAP keys of the system account
// file one section at a time: index 0 the "PreferAccount" section, index n
// the section "Account<n-1>".
enum ProtoWapType : INT32 {
  PROTO_WAP_NORMAL = 0,
  PROTO_WAP_SECURE = 1,
};
struct ProtoWapSetup {
  int lastHandle;
  int accountHandle;
};
struct ProtoWapAccount {
  UINT32 inactiveDataTime;
  int bSecureConnection;  // a ProtoWapType
  char homeURL[256];
  char proxyAddr[24];
  char gatewayAddr[24];
  int appProtoType;
  char authPasswd[44];
  char authID[44];
  int authType;
  int trafficClass;
  UINT32 dnsAddr2;
  UINT32 dnsAddr1;
  int bStaticDnsAddr;
  UINT32 localAddr;
  int bStaticIpAddr;
  char napAddr[64];
  char accountName[40];
  int bDefault;
  int accountHandle;
  int bActive;
};
// A ProtoWapSetup (index 0) or ProtoWapAccount filled from the file, from
// the heap (the caller frees it with MemFree); NULL when the file cannot be
// loaded or the index is negative.
void* _ProtoImeiWapSetupReadReq(int ignored, int index);
// Writes every field of the record into its key and flushes the file.
void _ProtoImeiWapSetupModifyReq(int index, const void* pRecord);

// ---- Operator accounts from the customisation files ------------------------------------------
// ProtoDispatch(DLL_PRECONFIG, param1, param2, param3) runs one of them:
// param1 0 with param2 0 builds the factory copy of the system account
// file from the operator's file, 1 checks the live file against it
// (param3 an AppSettingPreConfigParam that receives the message), 2
// writes the live accounts back in the operator's format (param3 the
// network name or NULL); param1 1 builds the accounts for the SIM's
// network (param3 its name).
struct AppSettingPreConfigParam {
  char szNetworkName[50];
  char szLog[80];  // the first difference found, cut to fit
};
BOOL __ProtoMakeAccountIni();
BOOL __ProtoVerifyAccountQvx(AppSettingPreConfigParam* pParam);
BOOL __ProtoEncodeAccount(const char* szNetworkName);
BOOL __ProtoMakeSimAutoAccountIni(const char* szNetworkName);

// ---- Debug console ---------------------------------------------------------------------------
// The first argument of the console command "InjectProtoEvent".
enum ProtoInjectEvent : UINT8 {
  PROTO_INJECT_EVENT_NONE = 0,
  PROTO_INJECT_EVENT_NETWORK_START_REQIND = 1,
  PROTO_INJECT_EVENT_NETWORK_START_CNF = 2,
  PROTO_INJECT_EVENT_NETWORK_START_IND = 3,
  PROTO_INJECT_EVENT_NETWORK_STOP_CNF = 4,
  PROTO_INJECT_EVENT_NETWORK_STOP_IND = 5,
  PROTO_INJECT_EVENT_NETWORK_SUSPEND_IND = 6,
  PROTO_INJECT_EVENT_NETWORK_RESUME_IND = 7,
  PROTO_INJECT_EVENT_SOCKET_READ = 8,
  PROTO_INJECT_EVENT_SOCKET_WRITE = 9,
  PROTO_INJECT_EVENT_SOCKET_ACCEPT = 10,
  PROTO_INJECT_EVENT_SOCKET_CONNECT = 11,
  PROTO_INJECT_EVENT_SOCKET_CLOSE = 12,
  PROTO_INJECT_EVENT_MODEM_SERVICE = 13,
  PROTO_INJECT_EVENT_PCSYNC_SERVICE = 14,
  PROTO_INJECT_EVENT_DATACALL_SERVICE = 15,
};
// Runs one "InjectProtoEvent" command: apArgv[0] is the command word,
// apArgv[1] the ProtoInjectEvent, then its arguments (decimal, or
// hexadecimal after "0x"):
//   1 to 7   OpMode ProtoType ContextID ProtoError-or-SuspendReason: the
//            network report of that kind as the adaptation makes it;
//   8 to 12  Message hDestEH hSocket ErrorCode: a ProtoSocketEvent of
//            type Message with that socket event bit to the handler;
//   13 to 15 IndicatorEvent [OpMode, default 1]: the PC-modem report, or
//            PROTO_PCSYNC_SERVICE / PROTO_DATACALL_SERVICE to the modem
//            clients.
// No arguments, a wrong count or an unknown type print the usage to the
// debug log under `code`.
void _ProtoInjectEvent(UINT32 code, int argc, char** apArgv);
// The account tables and the statistics of both operating modes, to the
// debug log.
void _ProtoPrintAllProtoAccountInfo(UINT32 code);

// ---- Statistics, inactivity and link status --------------------------------------------------
enum ProtoUserConfig : UINT8 {
  PROTO_CONFIG_LOCALIP = 0,
  PROTO_CONFIG_REMOTEIP = 1,
  PROTO_CONFIG_DNSSVR1 = 2,
  PROTO_CONFIG_DNSSVR2 = 3,
  PROTO_CONFIG_MOBILEIP = 4,
  PROTO_CONFIG_USERID = 5,
  PROTO_CONFIG_PASSWORD = 6,
  PROTO_CONFIG_SCRIPT = 7,
  PROTO_CONFIG_AUTH = 8,
  PROTO_CONFIG_TELNUMBER = 9,
  PROTO_CONFIG_DIALTIMEOUT = 10,
};
BOOL ProtoGetStatInfo(ProtoOpMode opMode, ProtoStatInfo* pStatInfo);
BOOL ProtoResetStatInfo(ProtoOpMode opMode, ProtoStatType statType);
BOOL ProtoGetDataCallInfo(ProtoDataCallInfo* pCallInfo);
BOOL ProtoGetNetStatusInfo(HProtocol hProtocol, ProtoNetworkStatusInfo* pNetStatusInfo);
BOOL ProtoSetInactiveTime(HProtoAccount hProtoAccount, ProtoInactiveType type, UINT32* pTimeout);
void __ProtoSetInactiveSocketTimeStatusByHProtocol(HProtocol hProtocol, BOOL bEnabled);
// A running context's addresses (65-byte Address), user name, password and
// authentication type, as the socket service reads and writes them.
BOOL __ProtoGetUserConfig(int contextInfoIndex, ProtoUserConfig userConfig, void* pOptVal,
                          int* pOptLen);
BOOL __ProtoSetUserConfig(int contextInfoIndex, ProtoUserConfig userConfig, const void* pOptVal,
                          int optLen);
BOOL __ProtoSendData(ProtoOpMode opMode, ProtoType protoType, INT32 contextID, const void* pData,
                     UINT32 dataLen);
BOOL __ProtoReceiveDataInd(ProtoOpMode opMode, ProtoType protoType, INT32 contextID,
                           const void* pData, UINT32 dataLen);

// ---- Bearer queries and controls ----------------------------------------------------------------
BOOL ProtoIsDataCallPossible(ProtoOpMode opMode);
BOOL ProtoGetNetworkStateByOpMode(ProtoOpMode opMode, ProtoState* pProtoState);
// The default WLAN record (its account and whether it is active), set by
// the WLAN settings and read by applications that share that bearer;
// FALSE for NULL.
BOOL ProtoSetDefaultWlanInfo(const ProtoDefaultWlanInfo* pDefaultWlanInfo);
BOOL ProtoGetDefaultWlanInfo(ProtoDefaultWlanInfo* pDefaultWlanInfo);
BOOL ProtoSetNetworkQosInfo(HProtocol hProtocol, const ProtoGprsQosInfo* pQosSetInfo);
BOOL ProtoSetContextShared(HProtocol hProtocol);
BOOL ProtoStopRrcConnection(HProtocol hProtocol);
// An access-control list of network addresses and what to do with it.
constexpr int PROTO_ACL_COUNT_MAX = 200;
struct ProtoACLInfo {
  int count;
  Address address[PROTO_ACL_COUNT_MAX];
};
enum ProtoACLCommand : UINT8 {
  PROTO_ACL_MIN = 0,
  PROTO_ACL_ENABLE = 1,
  PROTO_ACL_DELETE = 2,
  PROTO_ACL_CHANGE = 3,
  PROTO_ACL_MAX = 4,
};
// The stop by access-control list is not supported: nothing is done, TRUE.
BOOL ProtoStopNetworkByACL(ProtoACLCommand command, const ProtoACLInfo* pACLInfo);
BOOL ProtoSetPsSvcCtrlOpt(ProtoPsCtrlOpt psOpt, BOOL bSet);
BOOL ProtoSetDataRoamingStatus(BOOL bStatus);

// ---- "ProtoInd" routes
// ----------------------------------------------------------------------------- The services above
// the protocol manager that "ProtoInd" hands their events to attach their entries here when they
// are created; an entry left NULL drops its events (logged).
struct ProtoIndSocketRoutes {
  void (*dnsResponse)(HSocket hSocket, INT32 event, INT32 errorCode, UINT32 param);
  void (*dnsRequest)(void* pDnsEntity);
  // The packet capture, started when a bearer comes up and ended when one
  // goes down.
  void (*captureStart)();
  void (*captureStop)();
};
struct ProtoIndServiceRoutes {
  void (*httpInitialize)();
  void (*httpEvent)(HSocket hSocket, INT32 event, INT32 errorCode);
  void (*httpAddChunkEvent)(UINT32 param);
  void (*httpAsyncRequest)(UINT32 index, UINT32 ipv4, UINT32 requestID);
  void (*httpNotifyEvent)(HSocket hSocket, UINT32 param, INT32 errorCode);
  void (*wdpInitialize)();
  void (*wdpRecvEx)(HSocket hSocket);
  void (*wdpPushRecv)();
  void (*wdpPushSockInit)(HProtocol hProtocol);
  void (*wdpPushSockUnload)();
  BOOL (*sslSocketEvent)(void* pState, WmEvent* pEvent);
  void (*pushBearerStartNotify)(const ProtoEvent* pEvent);
  void (*pushBearerStopNotify)(const ProtoEvent* pEvent);
};
void _ProtoIndAttachSocket(const ProtoIndSocketRoutes* pRoutes);
// Each service fills the entries it owns; the others stay as they are.
void _ProtoIndAttachService(const ProtoIndServiceRoutes* pRoutes);

BOOL ProtoSetClientRegEx(HProtocol hProtocol, BOOL bEx);
BOOL ProtoSetClientRegType(HProtocol hProtocol, ProtoRegisterClass registerClass, BOOL bSet);
BOOL ProtoSetClientEventClassEx(HProtocol hProtocol, UINT8 eventClass, BOOL bGetEvent);

// ---- Queries ---------------------------------------------------------------------------------
BOOL ProtoEnumerateActiveAccountHandles(HProtoAccount* pHBuf, int bufLen, int* pHCount);
BOOL ProtoEnumerateHandlesByAccount(HProtoAccount hProtoAccount, HProtocol* pHBuf, int bufLen,
                                    int* pHCount);
BOOL ProtoEnumerateActiveAccountHandlesByOpMode(HProtoAccount* pHBuf, int bufLen, int* pHCount,
                                                ProtoOpMode opMode);
// The bearer service flag of the account's context (FALSE for a negative
// account or an account without context).
BOOL __ProtoGetContextServiceState(HProtoAccount hProtoAccount);
// The registered clients that hold a registration-class flag, in handle
// order, at most bufLen.
BOOL __ProtoEnumerateHandlesByRegType(HProtocol* pBuf, int bufLen, int* pCount,
                                      ProtoRegisterClass registerClass);

// ---- Data accounts ---------------------------------------------------------------------------
// Accounts below 30 live in the system file "/Registry/ProtoAccount.ini",
// the others in the user file "/Registry/ProtoAccountUser.ini". Failures
// return FALSE (or -1) with the last error 2 (bad argument, no such
// account), 42 (the user file is full) or 44 (a file cannot be created);
// a call on a file that is not loaded fails with a log line and leaves the
// last error alone. Every change is flushed at once.

// Adds a user account named by pNetInfo->szAccountName (unique among the
// user accounts) and returns its handle.
HProtoAccount ProtoCreateAccount(ProtoNetInfo* pNetInfo);
// Frees the account's section; a default account is kept. Deleting the
// preferred account clears the preference.
BOOL ProtoDeleteAccount(HProtoAccount hProtoAccount);
// Replaces the account's settings and name; its flags and handle stay.
BOOL ProtoSetAccount(HProtoAccount hProtoAccount, ProtoNetInfo* pNetInfo);
BOOL ProtoGetAccount(HProtoAccount hProtoAccount, ProtoNetInfo* pNetInfo);
// Whether a bearer of the account is in service, and whether the account
// is a default one.
BOOL ProtoGetAccountStatus(HProtoAccount hProtoAccount, BOOL* pbInService, BOOL* pbDefault);
// The account's "charge free" flag; FALSE also on failure.
BOOL ProtoIsFreeAccount(HProtoAccount hProtoAccount);
// The active accounts, system ones first, at most bufLen and at most 20.
BOOL ProtoEnumerateAccountInfo(ProtoAccountInfo* pBuf, int bufLen, int* pCount);
BOOL ProtoEnumerateAccountHandles(HProtoAccount* pBuf, int bufLen, int* pCount);
BOOL ProtoEnumerateAccountNames(ProtoAccountName* pBuf, int bufLen, int* pCount);
// The first account with exactly this name, user accounts first.
BOOL ProtoGetAccountHandleByName(HProtoAccount* pHProtoAccount, const char* szName);
BOOL ProtoSetPreferredAccount(HProtoAccount hProtoAccount);
BOOL ProtoGetPreferredAccount(HProtoAccount* pHProtoAccount);
BOOL ProtoSetAutoIPRegFile(BOOL bEnable);
BOOL ProtoGetAutoIPRegFile(BOOL* pbEnable);
// Closes the account files and opens them again.
BOOL ProtoRestartAccountInfo();
// Loads both account files, creating a missing one and recreating one of
// another layout version; the protocol manager's handler runs it when it is
// created.
BOOL __ProtoStartupAccountInfo();
// Unloads both account files.
BOOL __ProtoCleanupAccountInfo();
