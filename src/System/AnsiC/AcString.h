// Bounded string and memory functions of the standard-library layer.
//
// The guarded routines take the destination's size and the caller's file and
// line, so an overrun is reported at the call that caused it. The short forms
// (AcStrcpy, AcMemcpy, ...) pass the extent of the destination expression
// when it is an array and 4 ("size unknown") when it is a pointer; on this
// 64-bit host a pointer's sizeof is 8, so the short forms test the
// expression's type instead of taking sizeof blindly. Reports go through the
// system base's assertion report (SysBase.h).
#pragma once

#include <type_traits>

#include "SysBase.h"

// Destination size that means "unknown".
constexpr UINT32 AC_SIZE_UNKNOWN = 4;
// Results of the S and Cch families.
constexpr int AC_EINVAL = 22;
constexpr int AC_ERANGE = 34;

// Size of a destination expression as the short forms pass it.
#define AC_DEST_SIZE(d) \
  (std::is_array_v<std::remove_reference_t<decltype(d)>> ? (UINT32)sizeof(d) : AC_SIZE_UNKNOWN)

// ---- Size-traced family: return the destination, or NULL when refused ----
char* AcStrcpyEx(char* szDest, const char* szSrc, UINT32 uDestSize, const char* file, int line);
char* AcStrncpyEx(char* szDest, const char* szSrc, ULONG count, UINT32 uDestSize, const char* file,
                  int line);
char* AcStrcatEx(char* szDest, const char* szSrc, UINT32 uDestSize, const char* file, int line);
char* AcStrncatEx(char* szDest, const char* szSrc, ULONG count, UINT32 uDestSize, const char* file,
                  int line);
char* AcStrncpyByUTF8Ex(char* szDest, const char* szSrc, ULONG count, UINT32 uDestSize,
                        const char* file, int line);
void* AcMemcpyEx(void* pDest, const void* pSrc, ULONG length, UINT32 uBufferSize, const char* file,
                 int line);
void* AcMemsetEx(void* pMem, int value, ULONG length, UINT32 uBufferSize, const char* file,
                 int line);

#define AcStrcpy(dest, src) AcStrcpyEx((dest), (src), AC_DEST_SIZE(dest), __FILE__, __LINE__)
#define AcStrcat(dest, src) AcStrcatEx((dest), (src), AC_DEST_SIZE(dest), __FILE__, __LINE__)
#define AcStrncpy(dest, src, count) \
  AcStrncpyEx((dest), (src), (count), AC_DEST_SIZE(dest), __FILE__, __LINE__)
#define AcStrncat(dest, src, count) \
  AcStrncatEx((dest), (src), (count), AC_DEST_SIZE(dest), __FILE__, __LINE__)
#define AcStrncpyByUTF8(dest, src, count) \
  AcStrncpyByUTF8Ex((dest), (src), (count), AC_DEST_SIZE(dest), __FILE__, __LINE__)
#define AcMemcpy(pDest, pSrc, length) \
  AcMemcpyEx((pDest), (pSrc), (length), AC_DEST_SIZE(pDest), __FILE__, __LINE__)
#define AcMemset(pMem, value, length) \
  AcMemsetEx((pMem), (value), (length), AC_DEST_SIZE(pMem), __FILE__, __LINE__)

// ---- S family: 0, AC_EINVAL or AC_ERANGE ----
int AcStrcpySEx(char* szDest, UINT32 uDestSize, const char* szSrc, const char* file, int line);
int AcStrncpySEx(char* szDest, UINT32 uDestSize, const char* szSrc, ULONG count, const char* file,
                 int line);
int AcStrcatSEx(char* szDest, UINT32 uDestSize, const char* szSrc, const char* file, int line);
int AcStrncatSEx(char* szDest, UINT32 uDestSize, const char* szSrc, ULONG count, const char* file,
                 int line);
#define AcStrcpyS(dest, size, src) AcStrcpySEx((dest), (size), (src), __FILE__, __LINE__)
#define AcStrncpyS(dest, size, src, count) \
  AcStrncpySEx((dest), (size), (src), (count), __FILE__, __LINE__)
#define AcStrcatS(dest, size, src) AcStrcatSEx((dest), (size), (src), __FILE__, __LINE__)
#define AcStrncatS(dest, size, src, count) \
  AcStrncatSEx((dest), (size), (src), (count), __FILE__, __LINE__)

// ---- Cch family: 0, AC_EINVAL or AC_ERANGE; a result that does not fit is cut ----
int AcStrcpyCchEx(char* szDest, UINT32 uDestSize, const char* szSrc, const char* file, int line);
int AcStrncpyCchEx(char* szDest, UINT32 uDestSize, const char* szSrc, ULONG count, const char* file,
                   int line);
int AcStrcatCchEx(char* szDest, UINT32 uDestSize, const char* szSrc, const char* file, int line);
int AcStrncatCchEx(char* szDest, UINT32 uDestSize, const char* szSrc, ULONG count, const char* file,
                   int line);
#define AcStrcpyCch(dest, size, src) AcStrcpyCchEx((dest), (size), (src), __FILE__, __LINE__)
#define AcStrncpyCch(dest, size, src, count) \
  AcStrncpyCchEx((dest), (size), (src), (count), __FILE__, __LINE__)
#define AcStrcatCch(dest, size, src) AcStrcatCchEx((dest), (size), (src), __FILE__, __LINE__)
#define AcStrncatCch(dest, size, src, count) \
  AcStrncatCchEx((dest), (size), (src), (count), __FILE__, __LINE__)

// ---- Plain guarded routines ----
ULONG AcStrlen(const char* s);
int AcStrcmp(const char* a, const char* b);
// The platform's strcmp: NULL-tolerant as AcStrcmp (both NULL 0, b NULL the
// first byte of a, a NULL minus the first byte of b, each as a signed byte),
// else the C library's comparison. It lives in namespace platform, as the
// platform's malloc does: the host process's own strcmp stays the library's.
namespace platform {
int strcmp(const char* a, const char* b);
}  // namespace platform
int AcStricmp(const char* dst, const char* src);
int AcStrnicmp(const char* dst, const char* src, ULONG n);
char* AcStrchr(const char* s, int c);
char* AcStrstr(const char* s, const char* needle);
char* AcStristr(const char* s, const char* needle);
char* AcStrpbrk(const char* s, const char* accept);
char* AcStrlwr(char* s);
char* strlwr(char* s);
char* AcStrupr(char* s);
char* AcStrtokS(char* string, const char* control, char** context);
int AcMemcmp(const void* pMem1, const void* pMem2, ULONG n);
int AcWMemcmp(const void* s1, const void* s2, ULONG n);
void* AcMemmove(void* pDest, const void* pSrc, ULONG length);
void* AcMemmoveEx(void* pDest, const void* pSrc, ULONG length);
void* AcMemset16(void* p, UINT16 value, ULONG count);
void* AcWMemset(void* p, UINT16 value, ULONG count);
void* AcMemcpy16(void* pDest, const void* pSrc, ULONG count);
void* OemAcMemcpy(void* pDest, const void* pSrc, ULONG length);
int OemAcMemcpyDMA();
// Word-store fill of count 16-bit units at an even address.
void OemAcMemset16Asm(void* p, UINT16 value, ULONG count);

// Heap-block look-up used by the checks of destinations of unknown size:
// TRUE with the block's start and size when the address lies in a heap block.
// The memory manager installs it; without it no block is ever found.
typedef BOOL (*AcHeapBlockLookup)(const void* address, ULONG* pChunkStart, ULONG* pChunkSize);
void _AcSetHeapBlockLookup(AcHeapBlockLookup lookup);
