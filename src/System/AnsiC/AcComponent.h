// The standard-library layer's component: TAnsiC and its 126-slot function
// table EAnsiC, registered by AcDispatch under CID_ANSIC with module 1.
//
// Separately linked code calls the layer through this table; the slot order
// is fixed. Slots filled by C library routines take them as the host's C
// library gives them. Relies on every AnsiC header for the slot types.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <ctime>

#include "AcCollate.h"
#include "AcCtype.h"
#include "AcNumber.h"
#include "AcPrintf.h"
#include "AcScanf.h"
#include "AcSine.h"
#include "AcStrUtil.h"
#include "AcString.h"
#include "AcWString.h"
#include "AcWctype.h"

struct EAnsiC {
  SysAddRefFn AddRef;
  SysReleaseFn Release;
  SysDispatchFn Dispatch;
  void* (*Memchr)(const void*, int, size_t);
  decltype(&AcMemcmp) Memcmp;
  decltype(&AcWMemcmp) WMemcmp;
  decltype(&AcMemcpyEx) MemcpyEx;
  decltype(&AcMemmove) Memmove;
  decltype(&AcMemmoveEx) MemmoveEx;
  decltype(&AcMemsetEx) MemsetEx;
  decltype(&AcWMemset) WMemset;
  decltype(&AcMemcpy16) Memcpy16;
  decltype(&AcMemset16) Memset16;
  decltype(&AcStrcatEx) StrcatEx;
  decltype(&AcStrchr) Strchr;
  decltype(&AcStrcmp) Strcmp;
  decltype(&AcStrcpyEx) StrcpyEx;
  decltype(&AcStricmp) Stricmp;
  decltype(&AcStrlen) Strlen;
  decltype(&AcStrncatEx) StrncatEx;
  int (*Strncmp)(const char*, const char*, size_t);
  decltype(&AcStrncpyEx) StrncpyEx;
  decltype(&AcStrnicmp) Strnicmp;
  decltype(&AcStrpbrk) Strpbrk;
  char* (*Strrchr)(const char*, int);
  decltype(&AcStrstr) Strstr;
  decltype(&AcStristr) Stristr;
  decltype(&AcStrlwr) Strlwr;
  decltype(&AcStrupr) Strupr;
  char* (*Strtok)(char*, const char*);
  decltype(&AcStrtokS) StrtokS;
  decltype(&AcWcslen) Wcslen;
  decltype(&AcWcscpy) Wcscpy;
  decltype(&AcWcsncpy) Wcsncpy;
  decltype(&AcWcsicmp) Wcsicmp;
  decltype(&AcWcsncmp) Wcsncmp;
  decltype(&AcWcscmp) Wcscmp;
  decltype(&AcWcschr) Wcschr;
  decltype(&AcWcsstr) Wcsstr;
  decltype(&AcWStrCollate) WStrCollate;
  decltype(&AcWStrnCollate) WStrnCollate;
  decltype(&AcWCharCollate) WCharCollate;
  decltype(&AcSprintfSEx) SprintfSEx;
  decltype(&AcStrcatSEx) StrcatSEx;
  decltype(&AcStrncatSEx) StrncatSEx;
  decltype(&AcStrcpySEx) StrcpySEx;
  decltype(&AcStrncpySEx) StrncpySEx;
  decltype(&AcStrcatCchEx) StrcatCchEx;
  decltype(&AcStrncatCchEx) StrncatCchEx;
  decltype(&AcStrcpyCchEx) StrcpyCchEx;
  decltype(&AcStrncpyCchEx) StrncpyCchEx;
  decltype(&AcSscanfSEx) SscanfSEx;
  decltype(&AcStrchop) Strchop;
  decltype(&AcStrrev) Strrev;
  decltype(&AcStrsoundex) Strsoundex;
  decltype(&AcStrlcpy) Strlcpy;
  decltype(&AcStrmcpy) Strmcpy;
  decltype(&AcStrrcpy) Strrcpy;
  decltype(&AcStrinsert) Strinsert;
  decltype(&AcStrtrim) Strtrim;
  decltype(&AcStrrtrim) Strrtrim;
  decltype(&AcStrltrim) Strltrim;
  decltype(&AcStrsqz) Strsqz;
  decltype(&AcStrrmchar) Strrmchar;
  decltype(&AcStrrmrange) Strrmrange;
  decltype(&AcStrrmstr) Strrmstr;
  decltype(&AcStrsplit) Strsplit;
  decltype(&AcStrsplit_csv) Strsplit_csv;
  decltype(&AcStrtolower) Strtolower;
  decltype(&AcStrunquote) Strunquote;
  decltype(&AcAtoi) Atoi;
  decltype(&AcItoa) Itoa;
  long (*Atol)(const char*);
  decltype(&AcAtof) Atof;
  double (*Strtod)(const char*, char**);
  long (*Strtol)(const char*, char**, int);
  decltype(&AcStrtoul) Strtoul;
  void (*Qsort)(void*, size_t, size_t, int (*)(const void*, const void*));
  void* (*Bsearch)(const void*, const void*, size_t, size_t, int (*)(const void*, const void*));
  decltype(&AcAtoin) Atoin;
  decltype(&AcIsalnum) Isalnum;
  decltype(&AcIsalpha) Isalpha;
  decltype(&AcIsdigit) Isdigit;
  decltype(&AcIsspace) Isspace;
  int (*Iscntrl)(int);
  decltype(&AcIslower) Islower;
  decltype(&AcIsupper) Isupper;
  decltype(&AcIsxdigit) Isxdigit;
  decltype(&AcTolower) Tolower;
  decltype(&AcToupper) Toupper;
  decltype(&AcTowlower) Towlower;
  decltype(&AcTowupper) Towupper;
  decltype(&AcIswctype) Iswctype;
  decltype(&AcIswupper) Iswupper;
  decltype(&AcIswlower) Iswlower;
  decltype(&AcIswalnum) Iswalnum;
  decltype(&AcIswalpha) Iswalpha;
  decltype(&AcIswprint) Iswprint;
  decltype(&AcIswpunct) Iswpunct;
  decltype(&AcIswcntrl) Iswcntrl;
  decltype(&AcIswspace) Iswspace;
  decltype(&AcIswdigit) Iswdigit;
  decltype(&AcIswxdigit) Iswxdigit;
  decltype(&AcIsgraph) Isgraph;
  decltype(&AcIswascii) Iswascii;
  int (*Vsprintf)(char*, const char*, va_list);
  int (*Vsnprintf)(char*, size_t, const char*, va_list);
  int (*Sprintf)(char*, const char*, ...);
  int (*Snprintf)(char*, size_t, const char*, ...);
  int (*Sscanf)(const char*, const char*, ...);
  double (*Pow)(double, double);
  double (*Sqrt)(double);
  int (*Rand)();
  void (*Srand)(unsigned);
  decltype(&AcMultiSin) MultiSin;
  decltype(&AcMultiCos) MultiCos;
  char* (*Asctime)(const struct tm*);
  char* (*Ctime)(const time_t*);
  struct tm* (*Gmtime)(const time_t*);
  struct tm* (*Localtime)(const time_t*);
  time_t (*Mktime)(struct tm*);
  UINT32 (*Time)(UINT32*);
  UINT32 (*Clock)();
  void (*Tzset)();
  size_t (*Strftime)(char*, size_t, const char*, const struct tm*);
  char* (*SetLocale)(int, const char*);
};
static_assert(sizeof(EAnsiC) == 126 * sizeof(void*), "EAnsiC has 126 slots");

struct TAnsiC {
  EAnsiC* pVtblEAnsiC;
  ULONG sb;
  UINT32 refCount;
};

extern TAnsiC gAnsiC;
extern EAnsiC gEAnsiC;

UINT32 __AcAddRef();
UINT32 __AcRelease();
BOOL AcDispatch(UINT32 action, ULONG p1, ULONG p2, void* pParam3);

// The time manager sits above this layer; it installs the three time slots
// (Gmtime, Time, Clock) when it is created. Until then they are NULL.
void _AcSetTimeFunctions(struct tm* (*gmtime)(const time_t*), UINT32 (*timeFn)(UINT32*),
                         UINT32 (*clockFn)());
