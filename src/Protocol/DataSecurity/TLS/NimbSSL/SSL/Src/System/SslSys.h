// The SSL client's system layer: sockets, soft timers, the clock, traced
// memory, debug output and big-endian byte order, on top of the platform
// services.
//
// The sockets are the socket service's. The SSL client and the socket
// service call each other both ways (secure sockets run over the SSL
// client, which runs over plain sockets), so the client does not link the
// service: the service installs its functions here with _SslSysSetSocketOps
// when it starts the secure sockets. Until then every socket call fails.
#pragma once

#include "EventMgr.h"
#include "ProtoDef.h"
#include "SysTypes.h"

// The owner's side of an SSL socket: the secure socket the owner holds,
// its event handler and message, and the socket events it selected.
struct SslSysOwner {
  HSocket hSocket;
  HEventHandler hEventHandler;
  int message;
  int eventMask;
};

// The socket service's operations the SSL client uses.
struct SslSysSocketOps {
  BOOL (*connect)(HSocket s, Socket peer);
  int (*send)(HSocket s, const UINT8* buf, int len, int options);
  int (*recv)(HSocket s, UINT8* buf, int len, int options);
  BOOL (*asyncSelect)(HSocket s, const char* handler, int message, int events);
  BOOL (*close)(HSocket s);
  // FALSE when the socket carries no secure socket of an owner.
  BOOL (*owner)(HSocket s, SslSysOwner* pOwner);
};

// Installs the socket service's operations (null: none).
void _SslSysSetSocketOps(const SslSysSocketOps* pOps);

BOOL ksys_sock_connect(HSocket s, const Socket* peer);
int ksys_sock_send(HSocket s, const UINT8* buf, int len, int options);
int ksys_sock_recv(HSocket s, UINT8* buf, int len, int options);
BOOL ksys_sock_asyncselect(HSocket s, int message, const char* handler, int events);
BOOL ksys_sock_close(HSocket s);
int ksys_sock_shutdown(HSocket s, int how);
// The owner behind an SSL socket; FALSE (and *pOwner with -1 handles) when
// there is none.
BOOL ksys_sock_owner(HSocket s, SslSysOwner* pOwner);

// The time manager's current time in seconds.
UINT32 ksys_time();
// Soft timers of the event manager; the expiry runs in the task that
// started the timer.
HTimer ksys_create_timer(const char* name);
HTimer ksys_set_timer(HTimer h, UINT32 ms, OsTimerCallback callback);
BOOL ksys_kill_timer(HTimer h);
BOOL ksys_remove_timer(HTimer h);

// Traced, zero-filled allocation from the application heap; 0 bytes gives
// null. The frees clear the pointer and subtract n from the running total
// of bytes the SSL code holds.
void* ksys_mem_alloc_check_leak(UINT32 n, const char* file, int line);
#define ksys_mem_alloc(n) ksys_mem_alloc_check_leak((n), "SSL_LR", __LINE__)
void ksys_mem_free_check_leak(void* pp, UINT32 n, const char* file);
#define ksys_mem_free(pp, n) ksys_mem_free_check_leak((pp), (n), __FILE__)
void* ksys_mem_realloc(void* p, UINT32 oldSize, UINT32 n);
void ksys_mem_set(void* p, int value, UINT32 n);
void ksys_mem_cpy(void* dst, const void* src, UINT32 n);
int ksys_mem_cmp(const void* a, const void* b, UINT32 n);
// Bytes the SSL code holds now.
INT32 ksys_mem_total();

// Big-endian byte order.
UINT16 SslHtoNS(UINT16 v);
void SslHtoNStoC(UINT8* out, UINT16 v);
void SslHtoNLtoC(UINT8* out, UINT32 v);
UINT32 SslHtoNL(UINT32 v);
UINT16 SslNtoHCtoS(const UINT8* in);
UINT32 SslNtoHCtoL(const UINT8* in);
// 24-bit lengths of the handshake layer.
void SslHtoN24toC(UINT8* out, UINT32 v);
UINT32 SslNtoHCto24(const UINT8* in);

// Debug output of the SSL module.
void SslPrint(const char* format, ...) __attribute__((format(printf, 1, 2)));
void SslPrintHex(const UINT8* bytes, UINT32 len);
