// Private declarations of the protocol manager: the component object with
// its client table and bearer contexts, and the queries its files share.
#pragma once

#include "EventMgr.h"
#include "OemProtoMgr.h"
#include "ProtoMgr.h"
#include "Registry.h"
#include "telsvc/TapiService.h"

// Debug case bits of MID_PROTOMGR.
constexpr UINT32 DBG_PROTO_ERR = DEBUG_ERR;
constexpr UINT32 DBG_PROTO_INFO = DEBUG_INFO;
#define PROTO_DEBUG_ERR SYS_DEBUG_CODE(DBG_PROTO_ERR, MID_PROTOMGR)
#define PROTO_DEBUG_INFO SYS_DEBUG_CODE(DBG_PROTO_INFO, MID_PROTOMGR)

// ---- Clients ---------------------------------------------------------------------------------
enum ProtoClientState : UINT8 {
  PROTO_CLIENT_STATE_NULL = 0,     // slot free
  PROTO_CLIENT_STATE_OPENING = 1,  // its start request is running
  PROTO_CLIENT_STATE_USED = 2,     // its bearer is up
  PROTO_CLIENT_STATE_CLOSING = 3,  // never set
  PROTO_CLIENT_STATE_CLOSED = 4,   // registered, no bearer requested
};

struct ProtoClientRegTypeInfo {
  BOOL bNormal;
  BOOL bLowerPriority;
  BOOL bGeneral;
  BOOL bActiveSyncAO;
};

struct ProtoClientInfo {
  ProtoClientState clientState;
  UINT8 eventClass;  // ProtoEventClass bits
  INT32 contextInfoIndex;
  HProtoAccount hProtoAccount;
  HEventHandler hEventHandler;  // -1 when the client uses a callback
  ProtoNetworkCallback callback;
  DID did;  // -1: unregistered while its bearer start was still open
  char szAppName[PROTO_APP_NAME_SIZE];
  BOOL bBound[PROTO_CLIENT_COUNT_MAX];
  HProtoAccount hBoundProtoAccount;
  INT32 boundContextInfoIndex;
  BOOL bSpecial;
  ProtoClientRegTypeInfo clientRegTypeInfo;
};

// ---- The component -----------------------------------------------------------------------------
struct TProtoMgr {
  EProtoMgr* pVtblEProtoMgr;
  ULONG sb;
  UINT32 refCount;
  HMutex hMutex;
  HEventHandler hProtoEH;
  HEventHandler hProtoIndEH;
  ProtoClientInfo clientInfo[PROTO_CLIENT_COUNT_MAX];
  ProtoContextInfo contextInfo[PROTO_CONTEXT_COUNT_MAX];
  HProtocol hLastCreatedCII;
  HTimer hInactiveTimer;
  HObj hRegStatInfo;          // HReg of the statistics file
  ProtoStatInfo statInfo[2];  // [0] packet, [1] circuit
  UINT32 networkStartTime;
  UINT32 networkStopTime;
  HProtocol hDefaultProtocol;
  HProtocol hPendingProtocol;
  HObj hRegProtoAccount;      // HReg of the system account file
  HObj hRegProtoAccountUser;  // HReg of the user account file
  UINT32 nUseCsd;
  UINT32 nUsePsd;
  UINT32 nUseWlan;
  ProtoIpcfgInfo wlanIpInfo;
  ProtoIpcfgInfo pdgIpInfo;
  HProtocol hWlanProtocol;
  ProtoDefaultWlanInfo defaultWlanInfo;
};

// The one instance.
extern TProtoMgr* pProtoMgr;

// ---- Shared inside the protocol manager -------------------------------------------------------
// Records the reason of a failure as a bare ProtoError number.
inline void __ProtoSetLastError(ProtoError error) { SysSetLastError((UINT32)error); }

// Fresh client slot (creation and unregistration); the registration-class
// flags are left alone.
void __ProtoResetClientInfo(ProtoClientInfo* pClient);
// Returns a context to its stopped, unassigned state; the account and the
// start and stop times are kept.
void __ProtoInitContextInfo(int contextIndex);

BOOL __ProtoIsValidHandle(HProtocol hProtocol);
BOOL __ProtoIsRegistered(HProtocol hProtocol);
// Context index of a client: -1 for a free slot or a client without
// context; the handle -1 is a REQUIRE failure.
int __ProtoGetContextIndexByHandle(HProtocol hProtocol);
// Modem context id of a client's context, -1 none.
INT32 __ProtoGetContextIDByHandle(HProtocol hProtocol);
// Lowest client handle whose context is contextIndex, -1 none.
HProtocol __ProtoGetFirstHandleByContextIndex(int contextIndex);
// Context of an account: the first registered client with the bearer or
// WLAN bit whose account it is and whose context is set; -1 none.
int __ProtoGetContextIndexByAccount(HProtoAccount hProtoAccount);
// As above, and the context is assigned (a start request is running).
int __ProtoGetStartingContextIndexByAccount(HProtoAccount hProtoAccount);
// Another client of the same context that is OPENING or USED, -1 none; a
// client without context sets error 34.
HProtocol __ProtoGetOtherActiveHandle(HProtocol hProtocol);
// Special clients in handle order; returns their number.
int __ProtoGetSpecialClients(HProtocol* pBuf, int bufLen);
BOOL __ProtoIsSpecialClientExist();

// Writes the manager's handlers, every client slot and every context to
// the log under the debug code.
void _ProtoPrintAllProtoInfo(UINT32 code);
// Printer of the protocol event group: one line per event.
void _ProtoPrintEventInfo(UINT32 code, const WmEvent* pEvent);

// ---- Bearers -------------------------------------------------------------------------------
// Use counts of the bearers by operating mode; a count stays within 0 and
// its maximum.
void __ProtoIncreaseUseCount(ProtoOpMode opMode);
void __ProtoDecreaseUseCount(ProtoOpMode opMode);
// Sends one bearer event to a client (callback or event handler); param is
// the client's account.
void __ProtoSendClientEvent(HProtocol h, UINT16 type, INT32 event, INT32 errorCode);
// The same to every registered client of a context.
void __ProtoSendContextEvent(int contextIndex, UINT16 type, INT32 event, INT32 errorCode);
// Context that serves an account: -1 none.
int __ProtoChooseContext(const ProtoNetInfo& account);
// The context index of a client's bearer after the checks of the bearer
// calls: -1 with the last error 33 (bad handle), 43 (no bearer class) or
// 34 (no context).
int __ProtoCheckedContextIndex(HProtocol hProtocol);
// The start record of a context's bearer from its account record.
void __ProtoBuildStartInfo(int contextIndex, ProtoStartNetworkInfo* pInfo);
// Start and stop of a context's bearer through the port.
BOOL __ProtoStartNetworkInternal(int contextIndex);
BOOL __ProtoStopNetworkInternal(int contextIndex);
// Expiry of a context's guard timer; param is the event the guarded
// request waits for (PROTO_BEARER_STARTED the start, PROTO_BEARER_STOPPED
// the stop, PROTO_BEARER_SUSPEND a suspension).
void __ProtoGuardTimerExpired(HTimer hTimer, ULONG param);
void __ProtoDeleteContextTimer(int contextIndex);
// The stop guard of a context restarted for 5 s (a lost link or service);
// FALSE, and the timer deleted, when it cannot be restarted.
BOOL __ProtoRestartStopGuard(int contextIndex);
void __ProtoStartSuspendGuard(int contextIndex, ULONG timeout);

constexpr ULONG PROTO_START_DEFAULT_TIMEOUT = 65000;        // ms
constexpr ULONG PROTO_START_WLAN_DEFAULT_TIMEOUT = 120000;  // ms
constexpr ULONG PROTO_STOP_DEFAULT_TIMEOUT = 120000;        // ms
constexpr ULONG PROTO_STOP_TIMEOUT_BY_NO_SERVICE = 5000;    // ms
constexpr ULONG PROTO_SUSPEND_DEFAULT_TIMEOUT = 65000;      // ms
constexpr ULONG PROTO_SUSPEND_GPRSHOLD_TIMEOUT = 125000;    // ms

// ---- Network event engine ------------------------------------------------------------------
constexpr INT32 PROTO_PACKET_ID_STARTREQNETWORKIND = 5;
constexpr INT32 PROTO_PACKET_ID_STARTNETWORKCNF = 6;
constexpr INT32 PROTO_PACKET_ID_STARTNETWORKIND = 7;
constexpr INT32 PROTO_PACKET_ID_STOPNETWORKCNF = 8;
constexpr INT32 PROTO_PACKET_ID_STOPNETWORKIND = 9;
constexpr INT32 PROTO_PACKET_ID_SUSPENDNETWORKIND = 10;
constexpr INT32 PROTO_PACKET_ID_RESUMENETWORKIND = 11;
constexpr INT32 PROTO_PACKET_ID_UPDATENETSTATUSIND = 12;
constexpr INT32 PROTO_PACKET_ID_DSNETWORKIND = 15;

// Posts a report in the form of a ProtoNetworkEvent (PROTO_NETWORK_EVENT or
// PROTO_WLAN_EVENT) to "ProtoMgr"; a result record (an ARP or ping result
// of ProtoWlanResultEvent) travels behind it.
BOOL __ProtoPostNetworkEvent(UINT16 type, INT32 id, UINT16 opMode, UINT16 protoType,
                             INT32 contextID, HProtoAccount hAccount, UINT16 protoError,
                             INT16 suspendReason, const void* pResult = NULL,
                             size_t resultSize = 0);
// Tells "ProtoInd" to open (PROTO_BEARER_STARTED) or close
// (PROTO_BEARER_STOPPING) the WAP push socket of hDefaultProtocol.
void __ProtoSendPushEvent(INT32 event, int contextIndex);
// Starts (TRUE) or ends the socket service's packet capture.
void __ProtoCapture(BOOL bStart);
// Runs one PROTO_NETWORK_EVENT in "ProtoMgr".
void __ProtoHandleNetworkEvent(const ProtoNetworkEvent& n);
// The context ends: initialised, its clients told PROTO_BEARER_STOPPED and
// left without context, the special clients told the bearer is available
// (unless a client waits for it).
void __ProtoEndContext(int contextIndex, INT32 event, INT32 errorCode);
void __ProtoNotifySpecialClients(UINT16 type, INT32 errorCode, HProtocol skip, BOOL bSkipActive);
void __ProtoNotifyAlwaysOnClients(INT32 errorCode);
// The roaming flag word (0x01 roaming reported, 0x10 data roaming off).
UINT32 __ProtoGetRoamingStatus();
void __ProtoSetRoamingReported();
// One event of the telephony service's network class (TAPI_NETWORK).
void __ProtoHandleTapiNetworkEvent(const TapiEvent& tapiEvent);

// ---- Account files (shared by the account, engineering and operator code) ------------------
INT32 __ProtoRegInt(HReg h, const char* szSection, const char* szKey, INT32 def);
// A text cut to size (with its NUL); empty when absent.
void __ProtoRegText(HReg h, const char* szSection, const char* szKey, char* pBuf, size_t size);
// The password as stored on flash (scrambled, tagged) and back; an
// untagged stored value is a plain password.
void __ProtoProtectPasswd(const char* szPlain, char* pOut, size_t size);
void __ProtoRevealPasswd(const char* szStored, char* pOut, size_t size);
// The live system account file: the manager's handle while it holds the
// file, else one loaded for the caller (*pbOwn TRUE, to be unloaded with
// the Done call); -1 (logged) when it cannot be loaded.
HReg __ProtoSystemAccountFile(BOOL* pbOwn);
void __ProtoSystemAccountFileDone(HReg h, BOOL bOwn);

// ---- WLAN bearer ---------------------------------------------------------------------------
// Stores the address set-up into the WLAN record (only the DHCP and auto-IP
// flags when DHCP is on) and asks the WLAN device to connect the profile of
// the context's bearer account; FALSE when the device refused, and FALSE
// with PROTO_ERROR_INVALID_CONTEXT (the record stored all the same) for an
// index that names no context.
BOOL __ProtoConnectWlan(int contextIndex, const ProtoIpcfgInfo& ipInfo);
// Runs one PROTO_WLAN_EVENT in "ProtoMgr".
void __ProtoHandleWlanEvent(const ProtoNetworkEvent& n);
// The bearer layer's stop confirmation of the WLAN context: the address is
// released first (or, when its release was already asked, the device is
// disconnected); the device's disconnection ends the context.
void __ProtoWlanStopNetworkCnf();

// ---- Statistics and link status ------------------------------------------------------------
void __ProtoStartStatInfo();
void __ProtoEndStatInfo();
void __ProtoStartBookkeeping(int contextIndex);
void __ProtoStopBookkeeping(int contextIndex);
void __ProtoUpdateStatInfo(int contextIndex, ProtoOpMode opMode, BOOL bClean);
// Tells the modem-class clients the data-call service state (event 0
// available, 1 connecting, 2 in service) of an operating mode.
void __ProtoSendDataCallService(INT32 event, ProtoOpMode opMode);
void __ProtoSetDefaultLinkRates(int contextIndex);
