// Shared declarations of the WAP stack: the WAP service component (its
// object, function table and dispatch entry), the two pools of fixed-size
// datagram buffers every layer of the stack passes data in, and the pool of
// eight one-shot timers the layers share.
//
// Buffer ownership: a layer that hands data on passes a flag fBuf with the
// pointer. TRUE: the data lies in a pool buffer, freed with WapFreeBuffer
// and the pool it came from; FALSE: a heap block, freed with the heap's
// free. The receiver of the data frees it.
#pragma once

#include "EventMgr.h"
#include "ProtoDef.h"
#include "SysBase.h"

// ---- Addresses ----------------------------------------------------------

// TRUE for the bearers whose address is a telephone number (MSISDN) rather
// than an IP address.
inline bool WapIsMsisdnBearer(UINT8 type) {
  switch (type) {
    case GSM_USSD_MSISDN:
    case GSM_SMS_MSISDN:
    case IS136_GUTSRDATA_MSISDN:
    case IS95CDMA_SMS_MSISDN:
    case IDEN_SMS_MSISDN:
    case PAGER_FLEX_MSISDN:
    case PHS_SMS_MSISDN:
    case TETRA_SDS_MSISDN:
      return true;
    default:
      return false;
  }
}

// ---- Buffers ------------------------------------------------------------

constexpr int WAP_BUFFER_SIZE = 1350;  // bytes of one pool buffer
constexpr int WAP_BUFFER_COUNT = 3;    // buffers in each pool

enum WapBufferState : UINT8 {
  FREE = 0,
  USED = 1,
};

typedef struct _Buffer {
  UINT8 state;  // WapBufferState
  UINT8 data[WAP_BUFFER_SIZE];
} Buffer;

typedef struct _BuffersPool {
  UINT16 count;    // number of buffers
  UINT32 sem;      // not used by the pool operations
  Buffer* buffer;  // array of count buffers
} BuffersPool;

// PDUs a layer builds and sends.
extern BuffersPool gWAPSendBuffersPool;
// Received datagrams.
extern BuffersPool gWAPRcvBuffersPool;

// The data area of the first free buffer (lowest index), now in use; NULL
// when every buffer of the pool is in use (the caller then uses the heap).
UINT8* WapAllocateBuffer(BuffersPool* aPool);
// Frees the buffer whose data area contains data (any byte of it); a
// pointer that lies in no buffer of the pool changes nothing.
void WapFreeBuffer(const void* data, BuffersPool* aPool);

// Reports an unrecoverable protocol error on the debug output; the caller
// ends its own operation.
void WapFatalError(INT32 errCode, const void* errData, INT32 errDataLen);

// ---- Timers -------------------------------------------------------------

constexpr int WAP_TIMERPOOL_COUNT = 8;
// Failure of WapSetTimer and WapKillTimer: (8 << 16) | MID_WDP.
constexpr INT32 WAP_TIMER_ERROR = (8 << 16) | MID_WDP;
constexpr UINT8 WAP_TIMER_FREE = 0;
constexpr UINT8 WAP_TIMER_RUNNING = 255;

// A WAP timer: the row index 0 to 7 of the timer pool.
typedef INT32 TimerId;
typedef void (*TimerProc)(TimerId id, UINT32 time);

typedef struct _TimerTable {
  HTimer idEvent;     // the event manager's timer
  TimerProc handler;  // called with (row index, 0) at expiry
  UINT8 status;       // WAP_TIMER_FREE or WAP_TIMER_RUNNING
} TimerTable;

extern TimerTable WapTimerTable[WAP_TIMERPOOL_COUNT];
// Counter that names the event manager's timers ("WapTimer %X").
extern UINT16 gWapTimerAc;

// Starts a one-shot timer of milisecond ms that calls handler(id, 0) in the
// task that set it; returns the row index, or WAP_TIMER_ERROR when no row
// is free or the event manager's timer cannot be made or started.
TimerId WapSetTimer(UINT32 milisecond, TimerProc handler);
// Stops a running timer; 0 when stopped or not running, WAP_TIMER_ERROR
// when the event manager could not cancel or delete it (it stays running)
// or timerID is no row index.
INT32 WapKillTimer(TimerId timerID);
// Expiry callback of every WAP timer.
void WapTimerProc(HTimer hTimer, ULONG param);

// ---- The component ------------------------------------------------------

// Slots whose services are not part of this build stay NULL.
typedef void (*WapServiceSlot)();

typedef struct _EWAP {
  UINT32 (*AddRef)();
  UINT32 (*Release)();
  BOOL (*Dispatch)(UINT32 action, ULONG param1, ULONG param2, void* pParam3);
  WapServiceSlot SConnectEx;
  WapServiceSlot SConnect;
  WapServiceSlot SDisconnect;
  WapServiceSlot SSuspend;
  WapServiceSlot SResume;
  WapServiceSlot SResumeRes;
  WapServiceSlot SMethodInvoke;
  WapServiceSlot SMethodResultRes;
  WapServiceSlot SMethodAbort;
  WapServiceSlot SConfirmedPush;
  WapServiceSlot SConfirmedPushRes;
  WapServiceSlot SPushAbort;
  WapServiceSlot SGetDefCapability;
  WapServiceSlot SUnitMethodInvoke;
  WapServiceSlot SUnitPush;
  WapServiceSlot SUnitMethodAbort;
  WapServiceSlot SUnitDisconnect;
  WapServiceSlot SUnitPushInit;
  WapServiceSlot SGetSecurityParam;
  WapServiceSlot SSetSecurityParam;
  Socket (*LGetAddrPort)(const char* address);
  WapServiceSlot SEncodeMultipart;
  WapServiceSlot SDecodeMultipart;
} EWAP;

typedef struct _TWAP {
  EWAP* pVtblEWAP;
  ULONG sb;  // the module's static base
  UINT32 refCount;
  HEventHandler ghWdp;  // not used
  HMutex hMutex;        // "WSP": created and deleted with the component
} TWAP;

extern TWAP wapEx;

// DLL_CREATE builds the component and registers it under CID_WAP;
// DLL_DELETE takes it down; any other action returns FALSE.
BOOL WapDispatch(UINT32 action, ULONG param1, ULONG param2, void* pParam3);

// ---- Session service results --------------------------------------------

typedef INT16 WspResult;
enum : INT16 {
  WSP_RESULT_NO_ERROR = 0,
  WSP_RESULT_NO_SESSION = -3001,
  WSP_RESULT_NOT_SUITABLE = -3002,
  WSP_RESULT_NOT_RESPONDING = -3003,
  WSP_RESULT_MOP_EXCEED = -3004,
  WSP_RESULT_MOM_EXCEED = -3005,
  WSP_RESULT_UNABLE = -3006,
  WSP_RESULT_UNKNOWN = -3007,
  WSP_RESULT_WRONG_PARAM = -3008,
  WSP_RESULT_NO_MEMORY = -3009,
  WSP_RESULT_NO_HANDLE = -3010,
  WSP_RESULT_CAPABILITY_UNABLE = -3011,
  WSP_RESULT_UAGENT_NOT_ALLOWED = -3012,
};
