// Timer polling of the socket service ("high speed download"): instead of
// one read event per arrival, the owner of a bulk download is woken when
// 32 KiB wait in the socket or the amount waiting stops growing. A 5 ms
// hard timer per polling socket asks the port how many bytes wait.
//
// The timer belongs to the task that switched polling on; its expiry runs
// in that task's event loop. The previous count and the repeat counter are
// one pair for the whole service.
#include <cstdio>

#include "OemSocket.h"
#include "SocketInternal.h"

namespace {

UINT32 gPrevWaiting = 0;
int gRepeats = 0;

void __SocketPollingTimerCB(HTimer, ULONG param) {
  HSocket h = static_cast<HSocket>(param);
  if (h < 0 || h >= SOCKET_MAX || !__SocketEntry(h).bUsingPolling) {
    SysDebugPrintf(SOCK_DEBUG_ERR, "__SocketPollingTimerCB: socket %d is not polling\n", h);
    return;
  }
  SocketInfo& s = __SocketEntry(h);
  UINT32 waiting = 0;
  SocketIoctl(h, SOCKET_FIONREAD, &waiting);
  if (waiting != 0) {
    gRepeats = waiting == gPrevWaiting ? gRepeats + 1 : 0;
    gPrevWaiting = waiting;
    if (waiting >= SOCKET_POLLING_WAKE_BYTES || gRepeats > SOCKET_POLLING_REPEAT_WAKE) {
      gPrevWaiting = 0;
      gRepeats = 0;
      if (s.pollingCB != NULL) s.pollingCB(h, 0, SOCKET_EVENT_READ, 0);
    }
  }
  // The callback may have switched polling off or closed the socket.
  if (s.hPollingTimer != INVALID_HOBJ)
    OsStartTimer(s.hPollingTimer, SOCKET_POLLING_TIMER_INTERVAL, __SocketPollingTimerCB, param);
}

}  // namespace

void __SocketStopPolling(SocketInfo& s) {
  if (s.hPollingTimer != INVALID_HOBJ) OsDeleteTimer(s.hPollingTimer);
  s.hPollingTimer = INVALID_HOBJ;
  s.bUsingPolling = FALSE;
  s.pAppBuf = NULL;
  s.appEventSet = 0;
  s.bufSize = 0;
  s.pollingCB = NULL;
}

BOOL __SocketSetTimerPolling(HSocket h, const SocketPollingCBInfo* p) {
  SocketInfo& s = __SocketEntry(h);
  if (p->bEnable == 1) {
    if (s.hPollingTimer != INVALID_HOBJ) {
      SysDebugPrintf(SOCK_DEBUG_ERR, "Already Polling time is working.\n");
      return FALSE;
    }
    char szName[24];
    std::snprintf(szName, sizeof szName, "pollingTimer%d", h);
    HTimer t = OsCreateTimer(szName);
    if (t == INVALID_HOBJ) return FALSE;
    s.hPollingTimer = t;
    s.bUsingPolling = TRUE;
    s.pAppBuf = p->pBuf;
    s.bufSize = p->bufSize;
    s.appEventSet = p->eventSet;
    s.pollingCB = p->pollingCB;
    OemSocketAsyncSelect(s.sockDesc, s.message, NULL, p->eventSet & ~SOCKET_EVENT_READ);
    OsStartTimer(t, SOCKET_POLLING_TIMER_INTERVAL, __SocketPollingTimerCB, (ULONG)h);
  } else if (p->bEnable == 0) {
    OemSocketAsyncSelect(s.sockDesc, s.message, NULL, s.appEventSet);
    __SocketStopPolling(s);
  }
  return TRUE;
}

void __SocketRestartPolling(HSocket h) {
  SocketInfo& s = __SocketEntry(h);
  if (s.hPollingTimer != INVALID_HOBJ)
    OsStartTimer(s.hPollingTimer, SOCKET_POLLING_TIMER_INTERVAL, __SocketPollingTimerCB, (ULONG)h);
}
