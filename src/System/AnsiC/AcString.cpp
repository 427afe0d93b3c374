// Bounded string and memory functions: the size-traced family (destination
// size, caller's file and line), the S and Cch families, the plain guarded
// comparisons and searches, and the 16-bit memory routines.
//
// Every refusal is reported through the system base's assertion report with
// the message saved just before it. No routine writes past a known
// destination size, whatever the debug level: where a size violation is only
// reported (or not checked at level 0), the copy is cut at the known size,
// keeping room for the terminating NUL. NULL arguments are refused at every
// level (the target's level-0 path would fault on them).
#include "AcString.h"

#include <cstring>

#include "AcTextCheck.h"

namespace {

AcHeapBlockLookup gHeapLookup = nullptr;

constexpr ULONG kMaxLength = 0x0FFFFFFF;       // SDRAM_END_ADDR - SDRAM_START_ADDR
constexpr ULONG kMaxStrncpyCount = 0x4000000;  // SDRAM_PHYSICAL_LEN / 2

inline ULONG Addr(const void* p) { return reinterpret_cast<ULONG>(p); }
inline int Level() { return _SysGetDebugLevel(); }
inline bool KnownSize(UINT32 size) { return size != AC_SIZE_UNKNOWN; }

// Heap block holding an address (only answered at debug level 2).
bool HeapBlock(const void* p, ULONG* start, ULONG* size) {
  if (Level() < 2 || gHeapLookup == nullptr) return false;
  return gHeapLookup(p, start, size) != FALSE;
}

inline char FoldLower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}
inline char FoldUpper(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

ULONG Min(ULONG a, ULONG b) { return a < b ? a : b; }

// The size-traced NULL check, common to the five copies.
bool NullArgs(const char* name, const char* d, const char* s, const char* file, int line) {
  if (d != nullptr && s != nullptr) return false;
  if (Level() > 0) {
    _SysSaveAssertMsg(
        "%s: szDest(0x%lx), szSrc(0x%lx) can not be NULL. It is called at \"%s\":%d\n", name,
        Addr(d), Addr(s), file, line);
    ASSERT_TEXT(FALSE, "szDest != NULL && szSrc !=NULL");
  }
  return true;
}

bool HeapOverrun(const char* name, const char* dest, const char* src, ULONG resultLen, bool strict,
                 const char* file, int line) {
  ULONG chunkStart = 0;
  ULONG chunkSize = 0;
  if (!HeapBlock(dest, &chunkStart, &chunkSize)) return false;
  bool over = strict ? (chunkStart + chunkSize <= Addr(dest) + resultLen)
                     : (chunkStart + chunkSize < Addr(dest) + resultLen);
  if (!over) return false;
  _SysSaveAssertMsg(
      "%s : Heap crash detected. Chunk(addr:0x%08lx, size:%lu), "
      "DestBuf(addr:0x%08lx,tatalLen:%lu), "
      "Src(\"%s\") at \"%s:%d\"\n",
      name, chunkStart, chunkSize, Addr(dest), resultLen, src, file, line);
  REQUIRE_TEXT(FALSE, strict ? "((chunkStart+chunkSize) > ((ULONG)szDest+resultStringLen))"
                             : "((chunkStart+chunkSize) >= ((ULONG)szDest+resultStringLen))");
  return true;
}

// Writes n bytes of src and a NUL into dest, cutting at a known size.
void CopyCut(char* dest, const char* src, ULONG n, UINT32 uDestSize) {
  if (KnownSize(uDestSize)) {
    if (uDestSize == 0) return;
    n = Min(n, uDestSize - 1);
  }
  std::memmove(dest, src, n);
  dest[n] = '\0';
}

// Appends take bytes of src behind the destLen bytes of dest and a NUL; at a
// known size the text is cut to fit, and a full buffer is left as it is.
void AppendCut(char* dest, ULONG destLen, const char* src, ULONG take, UINT32 uDestSize) {
  if (KnownSize(uDestSize)) {
    if (destLen >= uDestSize) return;  // no room at all
    take = Min(take, uDestSize - destLen - 1);
  }
  std::memmove(dest + destLen, src, take);
  dest[destLen + take] = '\0';
}

}  // namespace

void _AcSetHeapBlockLookup(AcHeapBlockLookup lookup) { gHeapLookup = lookup; }

// ---- Size-traced family ------------------------------------------------------

char* AcStrcpyEx(char* szDest, const char* szSrc, UINT32 uDestSize, const char* file, int line) {
  if (NullArgs("AcStrcpyEx", szDest, szSrc, file, line)) return nullptr;
  ULONG srcLen = std::strlen(szSrc);
  if (Level() > 0) {
    SysDestBufferValidCheckEx(szDest, "AcStrcpyEx", file, line);
    SysSrcBufferValidCheckEx(szSrc, "AcStrcpyEx", file, line);
    if (KnownSize(uDestSize)) {
      if (srcLen >= uDestSize) {
        _SysSaveAssertMsg(
            "AcStrcpyEx: Memory Crash Occured destination buffer(%u) is smaller than source(%lu). "
            "Src string is (0x%08lx)\"%s\". Called at \"%s\":%d \n",
            uDestSize, srcLen, Addr(szSrc), szSrc, file, line);
        ASSERT_TEXT(FALSE, "resultStringLen < uDestSize");
      }
    } else if (HeapOverrun("AcStrcpyEx", szDest, szSrc, srcLen, true, file, line)) {
      return nullptr;
    }
  }
  CopyCut(szDest, szSrc, srcLen, uDestSize);
  return szDest;
}

char* AcStrncpyEx(char* szDest, const char* szSrc, ULONG count, UINT32 uDestSize, const char* file,
                  int line) {
  if (NullArgs("AcStrncpyEx", szDest, szSrc, file, line)) return nullptr;
  ULONG srcLen = strnlen(szSrc, count);
  ULONG needed = Min(srcLen + 1, count);
  if (Level() > 0) {
    if (count > kMaxStrncpyCount) {
      _SysSaveAssertMsg(
          "AcStrncpyEx : invalid AcStrncpy size(%lu) with szDest(0x%lx), szSrc(0x%lx), "
          "uDestSize(%u). It is called at \"%s\":%d\n",
          count, Addr(szDest), Addr(szSrc), uDestSize, file, line);
      REQUIRE_TEXT(FALSE, "(count <= SDRAM_PHYSICAL_LEN/2)");
      return nullptr;
    }
    SysDestBufferValidCheckEx(szDest, "AcStrncpyEx", file, line);
    SysSrcBufferValidCheckEx(szSrc, "AcStrncpyEx", file, line);
    if (KnownSize(uDestSize)) {
      if (needed > uDestSize) {
        _SysSaveAssertMsg(
            "AcStrncpyEx: Memory Crash Occured destination buffer(%u) is smaller than result(%lu). "
            "Dest(0x%08lx\"%s\"), Src(0x%08lx\"%s\"), count(%lu). Called at \"%s\":%d \n",
            uDestSize, needed, Addr(szDest), "", Addr(szSrc), szSrc, count, file, line);
        ASSERT_TEXT(FALSE, "resultStringLen <= uDestSize");
      }
    } else if (HeapOverrun("AcStrncpyEx", szDest, szSrc, needed, false, file, line)) {
      return nullptr;
    }
  }
  // C strncpy: the text, then zeros up to count; both end at a known size.
  ULONG limit = count;
  bool cut = false;
  if (KnownSize(uDestSize) && limit > uDestSize) {
    limit = uDestSize;
    cut = needed > uDestSize;
  }
  ULONG n = Min(srcLen, limit);
  std::memmove(szDest, szSrc, n);
  if (limit > n) std::memset(szDest + n, 0, limit - n);
  if (cut && uDestSize > 0) szDest[uDestSize - 1] = '\0';
  return szDest;
}

char* AcStrcatEx(char* szDest, const char* szSrc, UINT32 uDestSize, const char* file, int line) {
  if (NullArgs("AcStrcatEx", szDest, szSrc, file, line)) return nullptr;
  ULONG destLen = KnownSize(uDestSize) ? strnlen(szDest, uDestSize) : std::strlen(szDest);
  ULONG srcLen = std::strlen(szSrc);
  ULONG needed = destLen + srcLen + 1;
  if (Level() > 0) {
    SysDestBufferValidCheckEx(szDest, "AcStrcatEx", file, line);
    SysSrcBufferValidCheckEx(szSrc, "AcStrcatEx", file, line);
    if (KnownSize(uDestSize)) {
      if (needed > uDestSize) {
        _SysSaveAssertMsg(
            "AcStrcatEx: Memory Crash Occured destination buffer(%u) is smaller than result(%lu). "
            "Dest \"%.*s\"(0x%08lx), source \"%s\"(0x%08lx). Called at (\"%s\":%d)\n",
            uDestSize, needed, static_cast<int>(destLen), szDest, Addr(szDest), szSrc, Addr(szSrc),
            file, line);
        ASSERT_TEXT(FALSE, "resultStringLen <= uDestSize");
      }
    } else if (HeapOverrun("AcStrcatEx", szDest, szSrc, needed, false, file, line)) {
      return nullptr;
    }
  }
  AppendCut(szDest, destLen, szSrc, srcLen, uDestSize);
  return szDest;
}

char* AcStrncatEx(char* szDest, const char* szSrc, ULONG count, UINT32 uDestSize, const char* file,
                  int line) {
  if (NullArgs("AcStrncatEx", szDest, szSrc, file, line)) return nullptr;
  ULONG destLen = KnownSize(uDestSize) ? strnlen(szDest, uDestSize) : std::strlen(szDest);
  ULONG take = strnlen(szSrc, count);
  ULONG needed = destLen + take + 1;
  if (Level() > 0) {
    SysDestBufferValidCheckEx(szDest, "AcStrncatEx", file, line);
    SysSrcBufferValidCheckEx(szSrc, "AcStrncatEx", file, line);
    if (KnownSize(uDestSize)) {
      if (needed > uDestSize) {
        _SysSaveAssertMsg(
            "AcStrncatEx: Memory CRASH Occured!!! destination buffer(%u) is smaller than "
            "result(%lu). dest(0x%08lx\"%.*s\"), src(0x%08lx\"%s\"), count is (%ld) Called at "
            "\"%s\":%d \n",
            uDestSize, needed, Addr(szDest), static_cast<int>(destLen), szDest, Addr(szSrc), szSrc,
            static_cast<long>(count), file, line);
        ASSERT_TEXT(FALSE, "resultStringLen <= uDestSize");
      }
    } else if (HeapOverrun("AcStrncatEx", szDest, szSrc, needed, false, file, line)) {
      return nullptr;
    }
  }
  AppendCut(szDest, destLen, szSrc, take, uDestSize);
  return szDest;
}

char* AcStrncpyByUTF8Ex(char* szDest, const char* szSrc, ULONG count, UINT32 uDestSize,
                        const char* file, int line) {
  if (NullArgs("AcStrncpyByUTF8Ex", szDest, szSrc, file, line)) return nullptr;
  if (szSrc[0] == '\0' || count == 0) return nullptr;
  ULONG srcLen = std::strlen(szSrc);
  ULONG needed = Min(srcLen + 1, count);
  if (Level() > 0) {
    if (Addr(szDest) < 0x1000) {
      _SysSaveAssertMsg(
          "AcStrncpyByUTF8Ex: invalid destination buffer(0x%lx). It is called at \"%s\":%d\n",
          Addr(szDest), file, line);
      ASSERT_TEXT(FALSE, "(ULONG)szDest >= HOST_DATA_START");
    }
    if (Addr(szSrc) < 0x1000) {
      _SysSaveAssertMsg(
          "AcStrncpyByUTF8Ex: invalid source buffer(0x%lx). It is called at \"%s\":%d\n",
          Addr(szSrc), file, line);
      ASSERT_TEXT(FALSE, "(ULONG)szSrc >= HOST_DATA_START");
    }
    if (KnownSize(uDestSize)) {
      if (needed > uDestSize) {
        _SysSaveAssertMsg(
            "AcStrncpyByUTF8Ex: Memory Crash Occured destination buffer(%u) is smaller than "
            "result(%lu). Dest(0x%08lx\"%s\"), Src(0x%08lx\"%s\"), count(%lu). Called at \"%s\":%d "
            "\n",
            uDestSize, needed, Addr(szDest), "", Addr(szSrc), szSrc, count, file, line);
        ASSERT_TEXT(FALSE, "resultStringLen <= uDestSize");
      }
    } else if (HeapOverrun("AcStrncpyByUTF8Ex", szDest, szSrc, needed, false, file, line)) {
      return nullptr;
    }
  }
  // Whole characters while the bytes stay within count (and the size).
  ULONG limit = count;
  if (KnownSize(uDestSize)) limit = Min(limit, uDestSize > 0 ? uDestSize - 1 : 0);
  ULONG i = 0;
  while (szSrc[i] != '\0') {
    UINT8 lead = static_cast<UINT8>(szSrc[i]);
    ULONG clen = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : lead < 0xF8 ? 4 : 0;
    if (clen == 0 || i + clen > limit) break;
    ULONG k = 1;
    while (k < clen && szSrc[i + k] != '\0') ++k;
    if (k < clen) break;  // a character cut by the end of the text
    i += clen;
  }
  if (KnownSize(uDestSize) && uDestSize == 0) return szDest;
  std::memmove(szDest, szSrc, i);
  szDest[i] = '\0';
  return szDest;
}

void* OemAcMemcpy(void* pDest, const void* pSrc, ULONG length) {
  if (length == 0 || pDest == pSrc) return pDest;
  std::memcpy(pDest, pSrc, length);
  return pDest;
}

int OemAcMemcpyDMA() { return 0; }

void* AcMemcpyEx(void* pDest, const void* pSrc, ULONG length, UINT32 uBufferSize, const char* file,
                 int line) {
  // Host memory holds no code paging window, so the first target check has
  // nothing to refuse here.
  if (pDest == nullptr || pSrc == nullptr || length >= kMaxLength) {
    _SysSaveAssertMsg(
        "AcMemcpyEx: Null pointer detected! pDest(0x%lx), pSrc(0x%lx), length(%ld) at "
        "(\"%s\":%d)\n",
        Addr(pDest), Addr(pSrc), static_cast<long>(length), file, line);
    REQUIRE_TEXT(FALSE,
                 "pDest != NULL && pSrc != NULL && length < SDRAM_END_ADDR-SDRAM_START_ADDR");
    return nullptr;
  }
  if (Addr(pSrc) < Addr(pDest) && Addr(pDest) - Addr(pSrc) < length) {
    _SysSaveAssertMsg(
        "AcMemcpyEx: overlapping occurred!pDest is(0x%lx), pSrc(0x%lx), length(%ld) at "
        "(\"%s\":%d)\n",
        Addr(pDest), Addr(pSrc), static_cast<long>(length), file, line);
    REQUIRE_TEXT(
        FALSE,
        "(((size_t)pSrc >= (size_t)pDest)? (int)TRUE: ((size_t)pDest-(size_t)pSrc)>=length)");
    return nullptr;
  }
  if (KnownSize(uBufferSize) && uBufferSize < length) {
    _SysSaveAssertMsg(
        "AcMemcpyEx: Memory(0x%lx) Crash. input size(%ld) is greater than buffer size(%u). called "
        "at (\"%s\":%d)\n",
        Addr(pDest), static_cast<long>(length), uBufferSize, file, line);
    REQUIRE_TEXT(FALSE, "uBufferSize >= length");
    return nullptr;
  }
  if (!KnownSize(uBufferSize)) {
    ULONG chunkStart = 0;
    ULONG chunkSize = 0;
    if (HeapBlock(pDest, &chunkStart, &chunkSize) &&
        chunkStart + chunkSize < Addr(pDest) + length) {
      _SysSaveAssertMsg(
          "AcMemcpyEx : Heap crash detected. Chunk(addr:0x%lx, size:%lu), "
          "DestBuf(addr:0x%lx,copyLen:%lu), "
          "Src(0x%lx) at \"%s:%d\"\n",
          chunkStart, chunkSize, Addr(pDest), length, Addr(pSrc), file, line);
      REQUIRE_TEXT(FALSE, "((chunkStart+chunkSize) >= ((ULONG)pDest+length))");
      return nullptr;
    }
  }
  // A destination below the source may overlap it: copy forwards safely.
  if (Addr(pDest) < Addr(pSrc) && Addr(pSrc) - Addr(pDest) < length) {
    std::memmove(pDest, pSrc, length);
    return pDest;
  }
  return OemAcMemcpy(pDest, pSrc, length);
}

void* AcMemsetEx(void* pMem, int value, ULONG length, UINT32 uBufferSize, const char* file,
                 int line) {
  if (pMem == nullptr || length >= kMaxLength) {
    _SysSaveAssertMsg(
        "AcMemsetEx: pMem(0x%lx), length(%lu). NULL pointer or too great length. called "
        "at(\"%s\":%d)\n",
        Addr(pMem), length, file, line);
    REQUIRE_TEXT(FALSE, "pMem != NULL && length < SDRAM_END_ADDR-SDRAM_START_ADDR");
    return nullptr;
  }
  if (!KnownSize(uBufferSize)) {
    ULONG chunkStart = 0;
    ULONG chunkSize = 0;
    if (HeapBlock(pMem, &chunkStart, &chunkSize) && chunkStart + chunkSize < Addr(pMem) + length) {
      _SysSaveAssertMsg(
          "AcMemsetEx : Heap crash detected. Chunk(addr:0x%lx, size:%lu), "
          "DestBuf(addr:0x%lx,copyLen:%lu) "
          "at \"%s:%d\"\n",
          chunkStart, chunkSize, Addr(pMem), length, file, line);
      REQUIRE_TEXT(FALSE, "((chunkStart+chunkSize) >= ((ULONG)pMem+length))");
      return nullptr;
    }
  } else if (uBufferSize < length) {
    _SysSaveAssertMsg(
        "AcMemsetEx: Memory(0x%lx) Crash. input size(%lu) is greater than buffer size(%u). called "
        "at (\"%s\":%d)\n",
        Addr(pMem), length, uBufferSize, file, line);
    ASSERT_TEXT(FALSE, "uBufferSize >= length");
    length = uBufferSize;  // the fill never passes a known size
  }
  UINT8* p = static_cast<UINT8*>(pMem);
  UINT8 v = static_cast<UINT8>(value);
  if (length <= 15) {
    for (ULONG i = 0; i < length; ++i) p[i] = v;
    return pMem;
  }
  ULONG head = (8 - (Addr(p) & 7)) & 7;
  for (ULONG i = 0; i < head; ++i) p[i] = v;
  ULONG body = (length - head) & ~static_cast<ULONG>(7);
  std::memset(p + head, v, body);
  for (ULONG i = head + body; i < length; ++i) p[i] = v;
  return pMem;
}

// ---- S family ------------------------------------------------------------------

namespace {

enum class SOp { Copy, NCopy, Cat, NCat };

int SFamily(SOp op, const char* name, char* szDest, UINT32 uDestSize, const char* szSrc,
            ULONG count, const char* file, int line) {
  bool report = Level() > 0;
  if (report) {
    if (szDest != nullptr) SysDestBufferValidCheckEx(szDest, name, file, line);
    if (szSrc != nullptr) SysSrcBufferValidCheckEx(szSrc, name, file, line);
  }
  // Reports a failed test at the higher levels; the code is returned either way.
  auto fail = [&](int code, const char* text, const char* expr, bool withSize) {
    if (report) {
      if (withSize) {
        _SysSaveAssertMsg("%s: uDestSize(%d) is %s. It is called at \"%s\":%d\n", name,
                          static_cast<int>(uDestSize), expr[0] == 'w' ? "wrong" : "too small", file,
                          line);
        ASSERT_TEXT(FALSE,
                    expr[0] == 'w' ? "uDestSize >= destLen + 1" : "uDestSize >= resultLen + 1");
      } else {
        _SysSaveAssertMsg(text, name, file, line);
        ASSERT_TEXT(FALSE, expr);
      }
    }
    return code;
  };
  if (uDestSize == 0) {
    return fail(AC_EINVAL,
                op == SOp::NCopy ? "%s: uDestSize is 0. It is called at \"%s\":%d\n,"
                                 : "%s: uDestSize is 0. It is called at \"%s\":%d\n",
                "uDestSize != 0", false);
  }
  if (szDest == nullptr) {
    return fail(AC_EINVAL, "%s: szDest is NULL. It is called at \"%s\":%d\n", "szDest != NULL",
                false);
  }
  if (szSrc == nullptr) {
    szDest[0] = '\0';
    return fail(AC_EINVAL, "%s: szSrc is NULL. It is called at \"%s\":%d\n", "szSrc != NULL",
                false);
  }
  ULONG destLen = 0;
  if (op == SOp::Cat || op == SOp::NCat) {
    destLen = strnlen(szDest, uDestSize);
    if (destLen + 1 > uDestSize) {
      szDest[0] = '\0';
      return fail(AC_EINVAL, "", "wrong", true);
    }
  }
  ULONG take = (op == SOp::NCopy || op == SOp::NCat) ? strnlen(szSrc, count) : std::strlen(szSrc);
  if (destLen + take + 1 > uDestSize) {
    szDest[0] = '\0';
    return fail(AC_ERANGE, "", "small", true);
  }
  std::memmove(szDest + destLen, szSrc, take);
  szDest[destLen + take] = '\0';
  return 0;
}

int CchFamily(SOp op, const char* checkName, const char* name, char* szDest, UINT32 uDestSize,
              const char* szSrc, ULONG count, const char* file, int line) {
  if (Level() > 0) {
    if (szDest != nullptr) SysDestBufferValidCheckEx(szDest, checkName, file, line);
    if (szSrc != nullptr) SysSrcBufferValidCheckEx(szSrc, checkName, file, line);
  }
  if (uDestSize == 0) {
    _SysSaveAssertMsg("%s: uDestSize is 0. It is called at \"%s\":%d\n", name, file, line);
    REQUIRE_TEXT(FALSE, "uDestSize > 0");
    return AC_EINVAL;
  }
  if (szDest == nullptr) {
    _SysSaveAssertMsg("%s: szDest is NULL. It is called at \"%s\":%d\n", name, file, line);
    REQUIRE_TEXT(FALSE, "szDest != NULL");
    return AC_EINVAL;
  }
  if (szSrc == nullptr) {
    _SysSaveAssertMsg("%s: szSrc is NULL. It is called at \"%s\":%d\n", name, file, line);
    REQUIRE_TEXT(FALSE, "szSrc != NULL");
    return AC_EINVAL;
  }
  ULONG destLen = 0;
  if (op == SOp::Cat || op == SOp::NCat) {
    destLen = strnlen(szDest, uDestSize);
    if (destLen + 1 > uDestSize) {
      _SysSaveAssertMsg("%s: uDestSize(%d) is wrong. It is called at \"%s\":%d\n", name,
                        static_cast<int>(uDestSize), file, line);
      REQUIRE_TEXT(FALSE, "uDestSize >= destLen + 1");
      return AC_EINVAL;
    }
  }
  ULONG take = (op == SOp::NCopy || op == SOp::NCat) ? strnlen(szSrc, count) : std::strlen(szSrc);
  int result = 0;
  if (destLen + take + 1 > uDestSize) {
    if (Level() > 0) {
      _SysSaveAssertMsg("%s: uDestSize(%d) is too small. It is called at \"%s\":%d\n", name,
                        static_cast<int>(uDestSize), file, line);
      ASSERT_TEXT(FALSE, "uDestSize >= resultLen + 1");
    }
    take = uDestSize - destLen - 1;
    result = AC_ERANGE;
  }
  std::memmove(szDest + destLen, szSrc, take);
  szDest[destLen + take] = '\0';
  return result;
}

}  // namespace

int AcStrcpySEx(char* szDest, UINT32 uDestSize, const char* szSrc, const char* file, int line) {
  return SFamily(SOp::Copy, "AcStrcpyS", szDest, uDestSize, szSrc, 0, file, line);
}
int AcStrncpySEx(char* szDest, UINT32 uDestSize, const char* szSrc, ULONG count, const char* file,
                 int line) {
  return SFamily(SOp::NCopy, "AcStrncpyS", szDest, uDestSize, szSrc, count, file, line);
}
int AcStrcatSEx(char* szDest, UINT32 uDestSize, const char* szSrc, const char* file, int line) {
  return SFamily(SOp::Cat, "AcStrcatS", szDest, uDestSize, szSrc, 0, file, line);
}
int AcStrncatSEx(char* szDest, UINT32 uDestSize, const char* szSrc, ULONG count, const char* file,
                 int line) {
  return SFamily(SOp::NCat, "AcStrncatS", szDest, uDestSize, szSrc, count, file, line);
}

int AcStrcpyCchEx(char* szDest, UINT32 uDestSize, const char* szSrc, const char* file, int line) {
  return CchFamily(SOp::Copy, "AcStrcpyCch", "AcStrcpyCch", szDest, uDestSize, szSrc, 0, file,
                   line);
}
int AcStrncpyCchEx(char* szDest, UINT32 uDestSize, const char* szSrc, ULONG count, const char* file,
                   int line) {
  return CchFamily(SOp::NCopy, "AcStringCchCopyN", "AcStrncpyCch", szDest, uDestSize, szSrc, count,
                   file, line);
}
int AcStrcatCchEx(char* szDest, UINT32 uDestSize, const char* szSrc, const char* file, int line) {
  return CchFamily(SOp::Cat, "AcStrcatCch", "AcStrcatCch", szDest, uDestSize, szSrc, 0, file, line);
}
int AcStrncatCchEx(char* szDest, UINT32 uDestSize, const char* szSrc, ULONG count, const char* file,
                   int line) {
  return CchFamily(SOp::NCat, "AcStrncatCch", "AcStrncatCch", szDest, uDestSize, szSrc, count, file,
                   line);
}

// ---- Plain guarded routines ----------------------------------------------------

ULONG AcStrlen(const char* s) {
  if (!SysSrcBufferValidCheckEx(s, "AcStrlen", nullptr, 0)) return 0;
  return std::strlen(s);
}

int AcStrcmp(const char* a, const char* b) {
  if (a == nullptr && b == nullptr) return 0;
  if (b == nullptr) return static_cast<signed char>(a[0]);
  if (a == nullptr) return -static_cast<signed char>(b[0]);
  SysSrcBufferValidCheckEx(a, "AcStrcmp", nullptr, 0);
  SysSrcBufferValidCheckEx(b, "AcStrcmp", nullptr, 0);
  while (*a != '\0' && *a == *b) {
    ++a;
    ++b;
  }
  return static_cast<signed char>(*a) - static_cast<signed char>(*b);
}

int platform::strcmp(const char* a, const char* b) {
  if (a == nullptr && b == nullptr) return 0;
  if (b == nullptr) return static_cast<signed char>(a[0]);
  if (a == nullptr) return -static_cast<signed char>(b[0]);
  return std::strcmp(a, b);
}

namespace {
int CaseCompare(const char* fn, const char* dst, const char* src, ULONG n, bool bounded) {
  if (!AcArgPresent(dst, fn, "Destination Buffer is Null!", "(dst)")) return -1;
  if (!AcArgPresent(src, fn, "Source Buffer is Null!", "(src)")) return -1;
  for (ULONG i = 0; !bounded || i < n; ++i) {
    int a = static_cast<unsigned char>(FoldLower(dst[i]));
    int b = static_cast<unsigned char>(FoldLower(src[i]));
    if (a != b || a == 0) return a - b;
  }
  return 0;
}
}  // namespace

int AcStricmp(const char* dst, const char* src) {
  return CaseCompare("AcStricmp", dst, src, 0, false);
}
int AcStrnicmp(const char* dst, const char* src, ULONG n) {
  return CaseCompare("AcStrnicmp", dst, src, n, true);
}

char* AcStrchr(const char* s, int c) {
  if (!AcArgPresent(s, "AcStrchr", "Input Buffer is Null!", "(s)")) return nullptr;
  for (; *s != '\0'; ++s) {
    if (static_cast<int>(static_cast<signed char>(*s)) == c) return const_cast<char*>(s);
  }
  return nullptr;
}

char* AcStrstr(const char* s, const char* needle) {
  if (!AcArgPresent(s, "AcStrstr", "Input Buffer is Null!", "(s)")) return nullptr;
  if (!AcArgPresent(needle, "AcStrstr", "Find String Buffer is Null!", "(needle)")) return nullptr;
  return const_cast<char*>(std::strstr(s, needle));
}

char* AcStristr(const char* s, const char* needle) {
  if (!REQUIRE_TEXT(s != nullptr, "(s)") || !REQUIRE_TEXT(needle != nullptr, "(needle)")) {
    return nullptr;
  }
  if (needle[0] == '\0') return const_cast<char*>(s);
  for (; *s != '\0'; ++s) {
    ULONG i = 0;
    while (needle[i] != '\0' && FoldLower(s[i]) == FoldLower(needle[i])) ++i;
    if (needle[i] == '\0') return const_cast<char*>(s);
  }
  return nullptr;
}

char* AcStrpbrk(const char* s, const char* accept) {
  if (!AcArgPresent(s, "AcStrpbrk", "Input Buffer is Null!", "(s)")) return nullptr;
  if (!AcArgPresent(accept, "AcStrpbrk", "Input Set Buffer is Null!", "(accept)")) return nullptr;
  return const_cast<char*>(std::strpbrk(s, accept));
}

char* AcStrlwr(char* s) {
  if (!AcArgPresent(s, "AcStrlwr", "Input Buffer is Null!", "(s)")) return nullptr;
  for (char* p = s; *p; ++p) *p = FoldLower(*p);
  return s;
}

char* strlwr(char* s) { return AcStrlwr(s); }

char* AcStrupr(char* s) {
  if (!AcArgPresent(s, "AcStrupr", "Input Buffer is Null!", "(s)")) return nullptr;
  for (char* p = s; *p; ++p) *p = FoldUpper(*p);
  return s;
}

char* AcStrtokS(char* string, const char* control, char** context) {
  if (context == nullptr) {
    _SysSaveAssertMsg("AcStrtokS: context is NULL!\n");
    REQUIRE_TEXT(FALSE, "context != NULL");
    return nullptr;
  }
  if (string == nullptr && *context == nullptr) {
    _SysSaveAssertMsg("AcStrtokS: string is NULL and *context is NULL!\n");
    REQUIRE_TEXT(FALSE, "string != NULL || *context != NULL");
    return nullptr;
  }
  if (control == nullptr) {
    _SysSaveAssertMsg("AcStrtokS: control is NULL!\n");
    REQUIRE_TEXT(FALSE, "control != NULL");
    return nullptr;
  }
  UINT8 map[32] = {};
  const UINT8* c = reinterpret_cast<const UINT8*>(control);
  do {
    map[*c >> 3] = static_cast<UINT8>(map[*c >> 3] | (1u << (*c & 7)));
  } while (*c++ != 0);  // the terminating NUL is in the set
  auto isDelim = [&](char ch) {
    UINT8 u = static_cast<UINT8>(ch);
    return (map[u >> 3] & (1u << (u & 7))) != 0;
  };
  char* p = string != nullptr ? string : *context;
  while (*p != '\0' && isDelim(*p)) ++p;
  char* token = p;
  while (!isDelim(*p)) ++p;  // NUL is a delimiter
  if (*p != '\0') *p++ = '\0';
  *context = p;
  return token == p || *token == '\0' ? nullptr : token;
}

int AcMemcmp(const void* pMem1, const void* pMem2, ULONG n) {
  if (!REQUIRE(pMem1 != NULL && pMem2 != NULL)) return 0;
  return std::memcmp(pMem1, pMem2, n);
}

int AcWMemcmp(const void* s1, const void* s2, ULONG n) { return AcMemcmp(s1, s2, n * 4); }

void* AcMemmove(void* pDest, const void* pSrc, ULONG length) {
  if (pDest == nullptr || pSrc == nullptr) {
    _SysSaveAssertMsg("AcMemmove: szDest(0x%lx), szSrc(0x%lx) can not be NULL. \n", Addr(pDest),
                      Addr(pSrc));
    ASSERT_TEXT(FALSE, "pDest != NULL && pSrc !=NULL");
    return nullptr;
  }
  SysDestBufferValidCheckEx(pDest, "AcMemmove", nullptr, 0);
  SysSrcBufferValidCheckEx(pSrc, "AcMemmove", nullptr, 0);
  if (length >= kMaxLength) {
    _SysSaveAssertMsg("AcMemmove:  length(%lu) NULL pointer or  too great length. \n", length);
    REQUIRE_TEXT(FALSE, "length < SDRAM_END_ADDR-SDRAM_START_ADDR");
    return nullptr;
  }
  return std::memmove(pDest, pSrc, length);
}

void* AcMemmoveEx(void* pDest, const void* pSrc, ULONG length) {
  if (!REQUIRE_TEXT(pDest != nullptr && pSrc != nullptr, "pDest != NULL && pSrc != NULL")) {
    return nullptr;
  }
  UINT8* d = static_cast<UINT8*>(pDest);
  const UINT8* s = static_cast<const UINT8*>(pSrc);
  if (Addr(s) < Addr(d) && Addr(d) - Addr(s) < length) {
    // Backwards in blocks through a bounce buffer, so no block overlaps.
    UINT8 bounce[4096];
    ULONG remaining = length;
    while (remaining > 0) {
      ULONG n = Min(remaining, sizeof bounce);
      remaining -= n;
      AcMemcpyEx(bounce, s + remaining, n, sizeof bounce, __FILE__, __LINE__);
      AcMemcpyEx(d + remaining, bounce, n, AC_SIZE_UNKNOWN, __FILE__, __LINE__);
    }
    return pDest;
  }
  AcMemcpyEx(pDest, pSrc, length, AC_SIZE_UNKNOWN, __FILE__, __LINE__);
  return pDest;
}

void OemAcMemset16Asm(void* p, UINT16 value, ULONG count) {
  UINT8* b = static_cast<UINT8*>(p);
  for (ULONG i = 0; i < count; ++i) std::memcpy(b + 2 * i, &value, 2);
}

void* AcMemset16(void* p, UINT16 value, ULONG count) {
  if (!ASSERT_TEXT(p != nullptr, "pMem != NULL")) return p;
  if ((Addr(p) & 1) == 0) {
    OemAcMemset16Asm(p, value, count);
    return p;
  }
  // Odd address: bytes low, high, repeated.
  UINT8* b = static_cast<UINT8*>(p);
  UINT8 lo = static_cast<UINT8>(value & 0xFF);
  UINT8 hi = static_cast<UINT8>(value >> 8);
  ULONG total = count * 2;
  for (ULONG i = 0; i < total; ++i) b[i] = (i & 1) ? hi : lo;
  return p;
}

void* AcWMemset(void* p, UINT16 value, ULONG count) { return AcMemset16(p, value, count); }

void* AcMemcpy16(void* pDest, const void* pSrc, ULONG count) {
  return AcMemcpyEx(pDest, pSrc, count * 2, AC_SIZE_UNKNOWN, __FILE__, __LINE__);
}
