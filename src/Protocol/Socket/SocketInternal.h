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

// Posts a socket event to the entry's event handler (FALSE without one).
BOOL __SocketPostEvent(HSocket hSocket, INT32 event, INT32 errorCode);
// Puts a descriptor the port made (-1: none) into a free entry, filled and
// with its creator; without one the descriptor goes back to the port
// (SOCKERR_SOCKET_FULL).
HSocket __SocketClaimFor(int sockDesc, int protocol, HProtocol hProtocol, const char* szFile,
                         int nLine);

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

// ---- Secure sockets (protocol 18, SocketSecure.cpp) -------------------------------------------
enum SocketSecureVer : UINT16 { Socket_SSLv3 = 768, Socket_TLSv1 = 769 };
enum SocketSslCipherSuiteID : UINT16 {
  SOCKET_CS_ID_NONE = 0,
  SOCKET_CS_ID_RSA_DES_192_CBC3_SHA = 10,
  SOCKET_CS_ID_RSA_SEED_CBC_MD5 = 65281,
  SOCKET_CS_ID_RSA_SEED_CBC_SHA = 65282,
  SOCKET_CS_ID_ANY = 65535,
};
// The owner's answer to a certificate question (SOCKET_SO_SSLCERTVERIFY).
enum : UINT8 { Socket_SslCertContinue = 0, Socket_SslCertStop = 1 };

// The SSL settings of a secure entry, at its index.
struct SocketSslExInfo {
  UINT16 sslVersion;     // SocketSecureVer, 0 unset
  UINT16 cipherSuiteID;  // SocketSslCipherSuiteID
  INT32 event;           // the event mask the owner selected
  INT32 sslContextID;    // -1 none
  INT32 certID;          // the client certificate, -1 none
};
extern SocketSslExInfo gSocketSslExInfo[SOCKET_MAX];

// Fills a freshly claimed entry (no partner, no handler) and zeroes its
// readiness record; it becomes lastCreatedSocket.
void __SocketFillEntry(HSocket h, int sockDesc, int protocol, HProtocol hProtocol);

// Version 0, suite 0, mask 0, no context, no certificate.
void __SocketInitializeSslExInfo(HSocket h);
// Installs (or removes) the socket operations of the SSL client and the
// route of its carrier events from "ProtoInd".
void __SocketSecureAttach(BOOL bAttach);
// The secure entry of a new pair with its SSL context, -1 on failure. No
// bearer: the port grants no descriptor.
HSocket __SocketSecureCreate(int af, int type, HProtocol hProtocol, DID did);
// FALSE with SOCKERR_WOULDBLOCK while the handshake goes on (CONNECT when it
// ends); a connect that cannot start closes the pair (SOCKERR_INTERNAL).
BOOL __SocketSecureConnect(HSocket h, Socket peer);
// Sends the close notify: the SSL client then closes the carrier, which
// frees the pair and posts CLOSE to the owner.
BOOL __SocketSecureClose(HSocket h);
// Keeps the owner's mask; with SOCKET_EVENT_WRITE the carrier's events go
// to the SSL client.
void __SocketSecureSetEvent(HSocket h, int mask);
BOOL __SocketSecureSetSockOpt(HSocket h, int level, int optName, const void* pOptVal, int optLen);
BOOL __SocketSecureGetSockOpt(HSocket h, int level, int optName, void* pOptVal, int* pOptLen);
// Data of the secure entry whose carrier is given.
int __SocketSecureSslSend(HSocket carrier, const char* pBuf, int len);
int __SocketSecureSslRecv(HSocket carrier, char* pBuf, int len, int option);
