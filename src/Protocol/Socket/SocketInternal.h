// Private declarations of the socket service: debug codes, the checks its
// operations share, the timer polling of bulk downloads and the secure
// socket branch.
#pragma once

#include "Socket.h"

constexpr UINT32 SOCK_DEBUG_INFO = SYS_DEBUG_CODE(DEBUG_INFO, MID_SOCKET);
constexpr UINT32 SOCK_DEBUG_ERR = SYS_DEBUG_CODE(DEBUG_ERR, MID_SOCKET);

constexpr ULONG SOCKET_POLLING_TIMER_INTERVAL = 5;   // ms between two polls
constexpr UINT32 SOCKET_POLLING_WAKE_BYTES = 32768;  // a poll finding this much wakes the owner
constexpr int SOCKET_POLLING_REPEAT_WAKE = 2;        // above this many repeats of one count

inline void __SocketSetError(UINT32 n) { SysSetLastError(SocketErrorCode(n)); }

// Check R: a handle 0 to 23 (else SOCKERR_NOT_SOCKET). Check U: the entry
// is used (else SOCKERR_INVALID_STATE).
bool __SocketCheckHandle(HSocket hSocket);
bool __SocketCheckUsed(HSocket hSocket);
// Check N: the bearer's network is up (the loopback interface always is).
bool __SocketCheckBearer(HSocket hSocket);
SocketInfo& __SocketEntry(HSocket hSocket);
// The service mutex "Socket" (-1 while the service is not created).
HMutex __SocketMutex();

// Claims the first free entry behind the last one claimed (marked used), -1
// when none is free; the caller fills it and makes it lastCreatedSocket.
HSocket __SocketFindEntity();

// ---- Timer polling (SocketPolling.cpp) --------------------------------------------------------
// The SOCKET_SO_TIMER_POLLING option of a plain socket: polling on or off;
// FALSE refuses the option before the port sees it.
BOOL __SocketSetTimerPolling(HSocket hSocket, const SocketPollingCBInfo* pInfo);
// A receive on a polling socket read data or found none: poll again soon.
void __SocketRestartPolling(HSocket hSocket);
// Deletes the entry's polling timer and clears its polling fields.
void __SocketStopPolling(SocketInfo& s);

// ---- Secure sockets (protocol 18) --------------------------------------------------------------
// The secure sockets run over the SSL client, which this build does not
// hold: each secure operation is refused with SOCKERR_PROTO_NOT_SUPPORTED
// (a secure entry cannot be created, so the others see none).
HSocket __SocketSecureCreate(HProtocol hProtocol);
BOOL __SocketSecureRefused();
int __SocketSecureRefusedCount();
