// The USB mass-storage service component (TUmsMgr, class CID_UMS, module
// MID_UMS), created beside the media-transfer service: its client table
// (at most eight clients with an application name, a storage and a
// callback), the export flags of the phone and card storages and a
// 50-line log. Nothing in the platform calls its working slots yet.
//
// Relies on the system base.
#pragma once

#include "SysBase.h"

constexpr int UMS_CLIENT_COUNT_MAX = 8;
constexpr int UMS_LOG_COUNT_MAX = 50;
constexpr int UMS_LOG_STRING_MAX = 256;

enum UmsStorage : int {
  UMS_STORAGE_INVALID = -1,
  UMS_STORAGE_INTERNAL = 0,
  UMS_STORAGE_EXTERNAL = 1,
  UMS_STORAGE_ALL = 2,
  UMS_STORAGE_MAX = 3,
};
enum UmsEvent : int { UMS_EVENT_START = 0, UMS_EVENT_STATE_CHANGED = 1, UMS_EVENT_START_VTP = 2 };
enum UmsConnStatus : int { UMS_CONN_INVALID = -1, UMS_CONN_DISCONNETED = 0, UMS_CONN_CONNETED = 1 };
enum UmsEnumState : int {
  UMS_STATE_STOPPED = 0,
  UMS_STATE_INITIALIZING = 1,
  UMS_STATE_ONSERVICE = 2,
  UMS_STATE_DATA_TRANSFER_DL = 3,
  UMS_STATE_DATA_TRANSFER_UL = 4,
  UMS_STATE_CARD_REMOVED = 5,
  UMS_STATE_MAX = 6,
};
enum UmsError : int {
  UMS_ERROR_NONE = 0,
  UMS_ERROR_NULL_CALLBACK = 1,
  UMS_ERROR_CLIENT_COUNT_FULLL = 2,
  UMS_ERROR_INVALID_HANDLE = 3,
  UMS_ERROR_INVALID_APPTYPE = 4,
  UMS_ERROR_MAX = 4095,
};

typedef void (*UmsClientCallback)(int event, int param);
struct UmsClientInfo {
  BOOL bUsed;
  int nStoreType;  // UmsStorage
  UmsClientCallback pfnCallback;
  DID did;
  char szAppName[33];
};

// 15 slots; past Dispatch they answer FALSE until the mass-storage agent
// exists.
typedef BOOL (*UmsServiceFn)();
struct EUmsMgr {
  SysAddRefFn AddRef;
  SysReleaseFn Release;
  SysDispatchFn Dispatch;
  UmsServiceFn RegisterClient;
  UmsServiceFn UnregisterClient;
  UmsServiceFn CallClient;
  UmsServiceFn Start;
  UmsServiceFn End;
  UmsServiceFn SendStartEvent;
  UmsServiceFn SendRequestEvent;
  UmsServiceFn SendStateChangeEvent;
  UmsServiceFn SendNotifyEvent;
  UmsServiceFn SendStartEventVtp;
  UmsServiceFn StartDBUpdate;
  UmsServiceFn SendVtpEvent;
};
static_assert(sizeof(EUmsMgr) == 15 * sizeof(void*), "EUmsMgr has 15 slots");

struct TUmsMgr {
  const EUmsMgr* pVtblEUmsMgr;
  ULONG sb;
  UINT32 refCount;
  UmsClientInfo clientInfo[UMS_CLIENT_COUNT_MAX];
  BOOL bIntStatus;
  BOOL bExtStatus;
  char szLastLog[UMS_LOG_COUNT_MAX][UMS_LOG_STRING_MAX];
  UINT32 nCurLogPos;
};
extern TUmsMgr gUmsMgr;

BOOL UmsDispatch(UINT32 action, ULONG param1, ULONG param2, void* pParam3);
