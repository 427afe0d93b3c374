// Host layer of the demand-paged services that the platform's start-up
// creates, starts and calls by name, as far as the start-up reaches them:
// the early start-up's media, XML and settings services, the main task's
// paged components of its start order (compression, video-call protocol,
// security, certificates, the window system's extension, the application
// manager and the paged application services, telephony, the WLAN device,
// the content, settings, Java, browser and messaging services, the plug-in
// service; the messaging service, deleted at the power-off), the
// table-building and update calls of the start-up's database steps, the
// browser core's table set-up hook, the debug relay, the media service's
// player and recorder clean-ups of the shutdown, the
// settings service's end of an interrupted master reset, and the task of
// the paged Bluetooth port.
//
// The start-up relies only on the TRUE/FALSE result of a dispatch entry and
// of the named calls, so each entry answers DLL_CREATE, DLL_DELETE,
// DLL_START and the user dispatch with TRUE (any other action FALSE) and
// does nothing else: the services' own work belongs to their modules. The
// exceptions are the ones the start-up's flow depends on: the master-reset
// end removes "/FullResetLogFile" (the marker that made the start-up call
// it), so the next start does not ask again. Every call is recorded, in
// order ("AvDispatch 0", "BrSvcCreateTable"), for tests and the handset
// log; a test can make one of them answer FALSE.
//
// Relies on the system base's types and the file manager (the master-reset
// marker).
#pragma once

#include <string>
#include <vector>

#include "SysTypes.h"

// clang-format off
// The dispatch entries, one row each.
#define START_ORDER_PAGED_DISPATCH_ROWS(X)  \
  X(AvDispatch)                             \
  X(XmlDispatch)                            \
  X(SettingSvcDispatch)                     \
  X(CmpDispatch)                            \
  X(H32xDispatch)                           \
  X(SecurityDispatch)                       \
  X(SpkiDispatch)                           \
  X(WmeDispatch)                            \
  X(AmDispatch)                             \
  X(LocDispatch)                            \
  X(AppUiSvcDispatch)                       \
  X(AppSndDispatch)                         \
  X(MxSvcDispatch2)                         \
  X(ImgSvcDispatch)                         \
  X(MMSvcDispatch)                          \
  X(MpSvcDispatch)                          \
  X(TapiDispatch)                           \
  X(DevWlanDispatch)                        \
  X(ContSvcDispatch)                        \
  X(MxSvcDispatch)                          \
  X(KJxSvcDispatch)                         \
  X(VDataDispatch)                          \
  X(BrSvcDispatch)                          \
  X(ProvDispatch)                           \
  X(ClogSvcDispatch)                        \
  X(ThemeParserDispatch)                    \
  X(PshSvcDispatch)                         \
  X(SsSvcDispatch)                          \
  X(CallCommonSvcDispatch)                  \
  X(VoiceCallSvcDispatch)                   \
  X(VideoCallSvcDispatch)                   \
  X(CphsDispatch)                           \
  X(BtSvcDispatch)                          \
  X(IdleSvcDispatch)                        \
  X(PhlSvcDispatch)                         \
  X(RSEngSvcDispatch)                       \
  X(SnsSvcDispatch)                         \
  X(PluginDispatch)                         \
  X(MsgSvcDispatch)

// The named calls without arguments, one row each.
#define START_ORDER_PAGED_CALL_ROWS(X)                   \
  X(BrSvcCreateTable)                                    \
  X(MsgSvcMsgMgrInitDB)                                  \
  X(KJxSvcCreateTable)                                   \
  X(MMSvcDBInit)                                         \
  X(KJxSvcUpdateDB)                                      \
  X(MMSvcLoaderFSSync)                                   \
  X(KJxSvcPFSDBUpdate)                                   \
  X(SettingSvcCustDataConfigInstallCustomerAtSWUpgrade)  \
  X(BrCoreSetupTables)                                   \
  X(RbBindToUSB)                                         \
  X(RbBindToUART)                                        \
  X(RbInit)                                              \
  X(AvCleanupPlayer)                                     \
  X(AvCleanupRecorder)
// clang-format on

#define START_ORDER_PAGED_DECLARE_DISPATCH_(name) \
  BOOL name(UINT32 action, ULONG param1, ULONG param2, void* pParam3);
START_ORDER_PAGED_DISPATCH_ROWS(START_ORDER_PAGED_DECLARE_DISPATCH_)
#undef START_ORDER_PAGED_DECLARE_DISPATCH_
#define START_ORDER_PAGED_DECLARE_CALL_(name) BOOL name();
START_ORDER_PAGED_CALL_ROWS(START_ORDER_PAGED_DECLARE_CALL_)
#undef START_ORDER_PAGED_DECLARE_CALL_

// The settings service finishes a master reset that a power cut interrupted
// ("/FullResetLogFile" present at the start): the marker is removed.
BOOL SettingSvcRestoreFullReset(void* pParam, int nParam);

// The paged Bluetooth port's task: it waits on its message queue and drops
// what arrives (the port stand-in, host/platform/btport, answers its callers
// directly).
void OemBluetoothTask(DWORD param);

// Calls since the last reset, in order: "<name> <action>" for a dispatch
// entry, "<name>" for a named call.
std::vector<std::string> StartOrderPagedCalls();
// From now on the named entry or call answers FALSE (until the reset).
void StartOrderPagedFail(const char* name);
void StartOrderPagedReset();
