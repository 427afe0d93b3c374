// Small services of the FAT library: memory through the platform heap,
// FAT time stamps from the system clock (or a clock source a test
// installs), number and byte helpers, the 8-bit case-insensitive
// comparison, and the boot-sector plausibility test the partition table
// uses. Relies on the memory manager (traced heap), the system base's clock
// and calendar, and the standard-library layer's case mapping.
#include <cstring>

#include "AcCtype.h"
#include "MemMgr.h"
#include "SysCalendar.h"
#include "SysSeams.h"
#include "kelda4_internal.h"

namespace {
INT32 gbMemoryInitialised = 0;
t_kelda4_clock_fn gpfClock = nullptr;
char gsIcmpA[766];
char gsIcmpB[766];
}  // namespace

INT32 kelda4_memory_init() {
  gbMemoryInitialised = 1;
  return 0;
}

INT32 kelda4_memory_reset() {
  gbMemoryInitialised = 0;
  return 0;
}

void* kelda4_memory_alloc(UINT32 dwSize) {
  return MemAllocTraceEx(HEAP_APP, dwSize, __FILE__, __LINE__);
}

void kelda4_memory_free(void* p) {
  if (p) MemFreeTraceMultiHeap(p, __FILE__, __LINE__);
}

INT32 kelda4_is_valid_addr(const void* p) { return p != nullptr; }

void kelda4_set_clock_source(t_kelda4_clock_fn fn) { gpfClock = fn; }

INT32 kelda4_gettimeofday(UINT32* pSec, UINT32* pUsec) {
  if (pSec) *pSec = 0;
  if (pUsec) *pUsec = 0;
  return 0;
}

INT32 kelda4_get_time(UINT16* pDate, UINT16* pTime, UINT8* pHundredths) {
  t_kelda4_clock now = {1980, 1, 1, 0, 0, 0};
  if (gpfClock) {
    gpfClock(&now);
  } else {
    // The system clock, as the file manager stamps its own records.
    TmDateTime dt;
    if (TmSecondsToDateTime(_SysGetClockTime(), &dt))
      now = {dt.year, dt.month, dt.day, dt.hour, dt.minute, dt.second};
  }
  INT32 year = now.year < 1980 ? 1980 : now.year;
  if (pDate) *pDate = static_cast<UINT16>(((year - 1980) << 9) | (now.month << 5) | now.day);
  if (pTime) *pTime = static_cast<UINT16>((now.hour << 11) | (now.minute << 5) | (now.second / 2));
  if (pHundredths) *pHundredths = 0;
  return 0;
}

INT32 kelda4_is_power2(UINT32 v) { return v != 0 && (v & (v - 1)) == 0; }

UINT32 kelda4_log2(UINT32 v) {
  if (!kelda4_is_power2(v)) return 4096;
  UINT32 n = 0;
  while (v > 1) {
    v >>= 1;
    n++;
  }
  return n;
}

UINT32 kelda4_cdiv(UINT32 a, UINT32 b) { return (a + b - 1) / b; }

UINT32 kelda4_cdiv_bits(UINT32 a, UINT32 b, UINT32 s) { return s >= 32 ? 0 : (a + b - 1) >> s; }

INT32 kelda4_is_print(const UINT8* p, UINT32 n) {
  for (UINT32 i = 0; i < n; i++)
    if (p[i] < 0x20 || p[i] > 0x7E) return 0;
  return 1;
}

INT32 kelda4_isalnum(INT32 c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

INT32 kelda4_atoi(const char* s) {
  INT32 base = 10;
  if (s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
    base = 16;
    s += 2;
  } else if (s[0] == '0') {
    base = 8;
    s += 1;
  }
  UINT32 v = 0;
  // Digits and letters of either case are taken without checking.
  for (; *s; s++) {
    INT32 c = static_cast<unsigned char>(*s);
    INT32 d;
    if (c >= '0' && c <= '9')
      d = c - '0';
    else if (c >= 'a' && c <= 'z')
      d = c - 'a' + 10;
    else if (c >= 'A' && c <= 'Z')
      d = c - 'A' + 10;
    else
      break;
    v = v * static_cast<UINT32>(base) + static_cast<UINT32>(d);
  }
  return static_cast<INT32>(v);
}

char* kelda4_itoa(INT32 v, char* s) {
  char tmp[12];
  int n = 0;
  UINT32 u = v < 0 ? 0u - static_cast<UINT32>(v) : static_cast<UINT32>(v);
  do {
    tmp[n++] = static_cast<char>('0' + u % 10);
    u /= 10;
  } while (u);
  char* p = s;
  if (v < 0) *p++ = '-';
  while (n) *p++ = tmp[--n];
  *p = 0;
  return s;
}

void kelda4_bincpy(void* dst, const void* src, UINT32 n) { std::memmove(dst, src, n); }

INT32 kelda4_stricmp(const char* a, const char* b) {
  // Both texts are copied (at most 765 characters) and lower-cased; the
  // case mapping handles texts shorter than 256 characters.
  size_t la = std::strlen(a), lb = std::strlen(b);
  if (la > 765) la = 765;
  if (lb > 765) lb = 765;
  std::memcpy(gsIcmpA, a, la);
  gsIcmpA[la] = 0;
  std::memcpy(gsIcmpB, b, lb);
  gsIcmpB[lb] = 0;
  kelda4_tolower_str(gsIcmpA, static_cast<UINT32>(la));
  kelda4_tolower_str(gsIcmpB, static_cast<UINT32>(lb));
  return std::strcmp(gsIcmpA, gsIcmpB);
}

INT32 kelda4_is_second_byte_in_mbs(const char*, INT32) { return 0; }

INT32 kelda4_fs_check_fat_bpb(const UINT8* p) {
  if (kelda4_le16(p + 510) != 0xAA55) return -1;
  UINT8 fats = p[16];
  if (fats < 1 || fats > 5) return -1;
  UINT16 fatSz16 = kelda4_le16(p + 22);
  UINT16 rootEnt = kelda4_le16(p + 17);
  if (fatSz16 != 0 && rootEnt == 0) return -1;
  if (fatSz16 == 0 && rootEnt != 0) return -1;
  if (kelda4_le16(p + 19) != 0 && kelda4_le32(p + 32) != 0) return -1;
  UINT16 bps = kelda4_le16(p + 11);
  if (bps != 512 && bps != 1024 && bps != 2048 && bps != 4096) return -1;
  UINT8 spc = p[13];
  if (spc == 0 || spc > 128 || !kelda4_is_power2(spc)) return -1;
  UINT8 media = p[21];
  if (media != 0x83 && media != 0xF0 && media < 0xF8) return -1;
  if (p[0] != 0xEB && p[0] != 0xE9 && p[2] != 0x90) return -1;
  return 0;
}
