// The SSL client's system layer over the socket service's installed
// operations, the event manager's soft timers, the time manager, the traced
// allocator and the debug log.
#include "SslSys.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "MemMgr.h"
#include "SysBase.h"
#include "TimeMgr.h"

namespace {

// Points at the installer's own table rather than a copy, so that table has to stay alive while
// installed. Each entry may be null by itself, which is why the wrappers test both the table and
// the entry.
const SslSysSocketOps* gpSocketOps = nullptr;
// Sum of the sizes callers state, not of what the heap reports. It stays right only if free and
// realloc are given the same size that was requested before.
INT32 gSslMemTotal = 0;

constexpr UINT32 kSslDebugCode = 66;  // module id of the SSL client

}  // namespace

void _SslSysSetSocketOps(const SslSysSocketOps* pOps) { gpSocketOps = pOps; }

// Takes the peer by pointer while the installed operation takes it by value, so a null peer has to
// be refused before it is dereferenced.
BOOL ksys_sock_connect(HSocket s, const Socket* peer) {
  if (gpSocketOps == nullptr || gpSocketOps->connect == nullptr || peer == nullptr) return FALSE;
  return gpSocketOps->connect(s, *peer);
}

int ksys_sock_send(HSocket s, const UINT8* buf, int len, int options) {
  if (gpSocketOps == nullptr || gpSocketOps->send == nullptr) return -1;
  return gpSocketOps->send(s, buf, len, options);
}

int ksys_sock_recv(HSocket s, UINT8* buf, int len, int options) {
  if (gpSocketOps == nullptr || gpSocketOps->recv == nullptr) return -1;
  return gpSocketOps->recv(s, buf, len, options);
}

// The installed operation takes the handler before the message, the reverse of the order here.
BOOL ksys_sock_asyncselect(HSocket s, int message, const char* handler, int events) {
  if (gpSocketOps == nullptr || gpSocketOps->asyncSelect == nullptr) return FALSE;
  return gpSocketOps->asyncSelect(s, handler, message, events);
}

BOOL ksys_sock_close(HSocket s) {
  if (gpSocketOps == nullptr || gpSocketOps->close == nullptr) return FALSE;
  return gpSocketOps->close(s);
}

// Does nothing with the socket and reports success.
int ksys_sock_shutdown(HSocket, int) { return 0; }

// The output is reset before the operations are looked at, so a caller that ignores FALSE still
// finds invalid handles rather than old contents.
BOOL ksys_sock_owner(HSocket s, SslSysOwner* pOwner) {
  if (pOwner == nullptr) return FALSE;
  *pOwner = SslSysOwner{INVALID_HOBJ, INVALID_HOBJ, 0, 0};
  if (gpSocketOps == nullptr || gpSocketOps->owner == nullptr) return FALSE;
  return gpSocketOps->owner(s, pOwner);
}

UINT32 ksys_time() { return static_cast<UINT32>(TmGetTime()); }

HTimer ksys_create_timer(const char* name) { return WmCreateTimer(name); }

// Gives back the same handle when the timer has started, so one comparison with INVALID_HOBJ
// covers both a bad handle and a failed start.
HTimer ksys_set_timer(HTimer h, UINT32 ms, OsTimerCallback callback) {
  if (h == INVALID_HOBJ || !WmStartTimer(h, ms, callback, 0)) return INVALID_HOBJ;
  return h;
}

BOOL ksys_kill_timer(HTimer h) { return h != INVALID_HOBJ && WmCancelTimer(h); }

BOOL ksys_remove_timer(HTimer h) { return h != INVALID_HOBJ && WmDeleteTimer(h); }

void* ksys_mem_alloc_check_leak(UINT32 n, const char* file, int line) {
  if (n == 0) return nullptr;
  void* p = MemCallocTraceEx(HEAP_APP, 1, n, file, line);
  if (p != nullptr) gSslMemTotal += static_cast<INT32>(n);
  return p;
}

// pp is the address of the caller's pointer, passed as void* so that a pointer of whatever type
// needs no cast. A second free through the same pointer finds null and returns before the total is
// touched.
void ksys_mem_free_check_leak(void* pp, UINT32 n, const char* file) {
  void** ppv = static_cast<void**>(pp);
  if (ppv == nullptr || *ppv == nullptr) return;
  MemFreeTraceMultiHeap(*ppv, file, 0);
  *ppv = nullptr;
  gSslMemTotal -= static_cast<INT32>(n);
}

// oldSize must be the block's present size. Growing from 100 to 160 bytes clears the last 60 and
// adds 60 to the total; shrinking from 160 to 100 subtracts 60. On failure the total is unchanged.
void* ksys_mem_realloc(void* p, UINT32 oldSize, UINT32 n) {
  void* q = MemReAllocTraceEx(HEAP_APP, p, n, "SSL_LR", 0);
  if (q != nullptr) {
    if (n > oldSize) memset(static_cast<UINT8*>(q) + oldSize, 0, n - oldSize);
    gSslMemTotal += static_cast<INT32>(n) - static_cast<INT32>(oldSize);
  }
  return q;
}

void ksys_mem_set(void* p, int value, UINT32 n) {
  if (p != nullptr && n != 0) memset(p, value, n);
}

// Uses memmove, so the two ranges may overlap.
void ksys_mem_cpy(void* dst, const void* src, UINT32 n) {
  if (dst != nullptr && src != nullptr && n != 0) memmove(dst, src, n);
}

// Two null pointers compare equal, and one null against a real buffer gives 1, which says only
// that they differ, not which is greater.
int ksys_mem_cmp(const void* a, const void* b, UINT32 n) {
  if (n == 0) return 0;
  if (a == nullptr || b == nullptr) return a == b ? 0 : 1;
  return memcmp(a, b, n);
}

INT32 ksys_mem_total() { return gSslMemTotal; }

UINT16 SslHtoNS(UINT16 v) { return static_cast<UINT16>((v >> 8) | (v << 8)); }

void SslHtoNStoC(UINT8* out, UINT16 v) {
  out[0] = static_cast<UINT8>(v >> 8);
  out[1] = static_cast<UINT8>(v);
}

void SslHtoNLtoC(UINT8* out, UINT32 v) {
  for (int i = 0; i < 4; ++i) out[i] = static_cast<UINT8>(v >> (24 - 8 * i));
}

// Goes through a byte array, so the result lies in memory with its high byte first whatever the
// host's own byte order.
UINT32 SslHtoNL(UINT32 v) {
  UINT8 b[4];
  SslHtoNLtoC(b, v);
  UINT32 r;
  memcpy(&r, b, 4);
  return r;
}

UINT16 SslNtoHCtoS(const UINT8* in) { return static_cast<UINT16>((in[0] << 8) | in[1]); }

// The casts come before the shifts because a UINT8 promotes to signed int, where a first byte of
// 0x80 or more shifted by 24 would reach the sign bit.
UINT32 SslNtoHCtoL(const UINT8* in) {
  return (static_cast<UINT32>(in[0]) << 24) | (static_cast<UINT32>(in[1]) << 16) |
         (static_cast<UINT32>(in[2]) << 8) | in[3];
}

// Bits 24 to 31 of v are dropped, so lengths must stay below 0x1000000.
void SslHtoN24toC(UINT8* out, UINT32 v) {
  out[0] = static_cast<UINT8>(v >> 16);
  out[1] = static_cast<UINT8>(v >> 8);
  out[2] = static_cast<UINT8>(v);
}

UINT32 SslNtoHCto24(const UINT8* in) {
  return (static_cast<UINT32>(in[0]) << 16) | (static_cast<UINT32>(in[1]) << 8) | in[2];
}

void SslPrint(const char* format, ...) {
  va_list ap;
  va_start(ap, format);
  SysDebugVPrintf(kSslDebugCode, format, ap);
  va_end(ap);
}

// Prints rows of an offset, 16 hex columns and the printable characters. A row needs at most 9 +
// 48 + 16 characters and the terminator, which fits the 100-byte buffer.
void SslPrintHex(const UINT8* bytes, UINT32 len) {
  if (bytes == nullptr) return;
  for (UINT32 off = 0; off < len; off += 16) {
    char line[100];
    int n = std::snprintf(line, sizeof line, "%04X ", static_cast<unsigned>(off));
    // Missing bytes of a short last row become three blanks, keeping the text column aligned: 20
    // bytes give a second row with 4 hex pairs, 12 blanks and 4 characters.
    for (UINT32 i = 0; i < 16; ++i)
      n += off + i < len ? std::snprintf(line + n, sizeof line - n, "%02X ", bytes[off + i])
                         : std::snprintf(line + n, sizeof line - n, "   ");
    for (UINT32 i = 0; i < 16 && off + i < len; ++i) {
      UINT8 c = bytes[off + i];
      line[n++] = c >= 0x20 && c < 0x7F ? static_cast<char>(c) : '.';
    }
    line[n] = 0;
    // The row goes through "%s" because its text may hold a percent sign from the data.
    SysDebugPrintf(kSslDebugCode, "%s", line);
  }
}
