// The standard-library layer's component (TAnsiC / EAnsiC / AcDispatch).
// DLL_CREATE fills the 126 slots and registers the object under CID_ANSIC.
// Relies on the system base's registry.
#include "AcComponent.h"

#include <cctype>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

TAnsiC gAnsiC;
EAnsiC gEAnsiC;

namespace {

// C library routines that C++ overloads get one plain signature each.
void* CMemchr(const void* s, int c, size_t n) { return const_cast<void*>(std::memchr(s, c, n)); }
char* CStrrchr(const char* s, int c) { return const_cast<char*>(std::strrchr(s, c)); }
double CPow(double a, double b) { return std::pow(a, b); }
double CSqrt(double a) { return std::sqrt(a); }
int CRand() { return std::rand(); }
void CSrand(unsigned s) { std::srand(s); }
void AcTzset() {}  // the slot is left empty

struct tm* (*gGmtime)(const time_t*) = nullptr;
UINT32 (*gTime)(UINT32*) = nullptr;
UINT32 (*gClock)() = nullptr;

}  // namespace

void _AcSetTimeFunctions(struct tm* (*gmtimeFn)(const time_t*), UINT32 (*timeFn)(UINT32*),
                         UINT32 (*clockFn)()) {
  gGmtime = gmtimeFn;
  gTime = timeFn;
  gClock = clockFn;
  gEAnsiC.Gmtime = gmtimeFn;
  gEAnsiC.Time = timeFn;
  gEAnsiC.Clock = clockFn;
}

UINT32 __AcAddRef() { return ++gAnsiC.refCount; }
UINT32 __AcRelease() { return --gAnsiC.refCount; }

BOOL AcDispatch(UINT32 action, ULONG /*p1*/, ULONG /*p2*/, void* /*pParam3*/) {
  switch (action) {
    case DLL_CREATE:
      gEAnsiC =
          EAnsiC{__AcAddRef,     __AcRelease,    AcDispatch,     CMemchr,        AcMemcmp,
                 AcWMemcmp,      AcMemcpyEx,     AcMemmove,      AcMemmoveEx,    AcMemsetEx,
                 AcWMemset,      AcMemcpy16,     AcMemset16,     AcStrcatEx,     AcStrchr,
                 AcStrcmp,       AcStrcpyEx,     AcStricmp,      AcStrlen,       AcStrncatEx,
                 std::strncmp,   AcStrncpyEx,    AcStrnicmp,     AcStrpbrk,      CStrrchr,
                 AcStrstr,       AcStristr,      AcStrlwr,       AcStrupr,       std::strtok,
                 AcStrtokS,      AcWcslen,       AcWcscpy,       AcWcsncpy,      AcWcsicmp,
                 AcWcsncmp,      AcWcscmp,       AcWcschr,       AcWcsstr,       AcWStrCollate,
                 AcWStrnCollate, AcWCharCollate, AcSprintfSEx,   AcStrcatSEx,    AcStrncatSEx,
                 AcStrcpySEx,    AcStrncpySEx,   AcStrcatCchEx,  AcStrncatCchEx, AcStrcpyCchEx,
                 AcStrncpyCchEx, AcSscanfSEx,    AcStrchop,      AcStrrev,       AcStrsoundex,
                 AcStrlcpy,      AcStrmcpy,      AcStrrcpy,      AcStrinsert,    AcStrtrim,
                 AcStrrtrim,     AcStrltrim,     AcStrsqz,       AcStrrmchar,    AcStrrmrange,
                 AcStrrmstr,     AcStrsplit,     AcStrsplit_csv, AcStrtolower,   AcStrunquote,
                 AcAtoi,         AcItoa,         std::atol,      AcAtof,         std::strtod,
                 std::strtol,    AcStrtoul,      std::qsort,     std::bsearch,   AcAtoin,
                 AcIsalnum,      AcIsalpha,      AcIsdigit,      AcIsspace,      std::iscntrl,
                 AcIslower,      AcIsupper,      AcIsxdigit,     AcTolower,      AcToupper,
                 AcTowlower,     AcTowupper,     AcIswctype,     AcIswupper,     AcIswlower,
                 AcIswalnum,     AcIswalpha,     AcIswprint,     AcIswpunct,     AcIswcntrl,
                 AcIswspace,     AcIswdigit,     AcIswxdigit,    AcIsgraph,      AcIswascii,
                 std::vsprintf,  std::vsnprintf, std::sprintf,   std::snprintf,  std::sscanf,
                 CPow,           CSqrt,          CRand,          CSrand,         AcMultiSin,
                 AcMultiCos,     std::asctime,   std::ctime,     gGmtime,        std::localtime,
                 std::mktime,    gTime,          gClock,         AcTzset,        std::strftime,
                 std::setlocale};
      gAnsiC.pVtblEAnsiC = &gEAnsiC;
      return SysRegisterClass(nullptr, CID_ANSIC, &gAnsiC);
    case DLL_DELETE:
      return SysUnregisterClass(nullptr, CID_ANSIC);
    default:
      NEVER_GET_HERE();
      return FALSE;
  }
}
