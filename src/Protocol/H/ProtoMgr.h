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

// The function table, slots in their fixed order. A slot whose operation
// is not part of this build stays NULL.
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
