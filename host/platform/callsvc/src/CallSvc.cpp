// The call service's checks (CallSvc.h).
//
// Relies on the system base (types).
#include "callsvc/CallSvc.h"

#include <cstring>

namespace {

// Compares a dialled number, as a whole string, with fixed lists and with a table of the SIM's own
// numbers that each call of the setter replaces. The check without a SIM does not look at that
// table, so numbers set earlier count only in the check with one.
constexpr int kEccLen = 8;
char gSimEcc[CALL_SIM_ECC_MAX][kEccLen];
int gSimEccCount = 0;
BOOL gCphs42 = FALSE;

const char* const kEccWithSim[] = {"112", "911"};
const char* const kEccNoSim[] = {"112", "911", "000", "08", "110", "118", "119", "999"};

template <size_t N>
bool InList(const char* s, const char* const (&list)[N]) {
  for (const char* e : list)
    if (std::strcmp(s, e) == 0) return true;
  return false;
}

}  // namespace

BOOL CallIsEccNumber(const char* szNumber) {
  if (szNumber == nullptr || szNumber[0] == '\0') return FALSE;
  if (InList(szNumber, kEccWithSim)) return TRUE;
  for (int i = 0; i < gSimEccCount; ++i)
    if (std::strcmp(szNumber, gSimEcc[i]) == 0) return TRUE;
  return FALSE;
}

BOOL CallIsEccNumberNoSim(const char* szNumber) {
  if (szNumber == nullptr || szNumber[0] == '\0') return FALSE;
  return InList(szNumber, kEccNoSim) ? TRUE : FALSE;
}

int CallCphs42Supported() { return gCphs42 ? 1 : 0; }

void CallSetSimEccNumbers(const char* const* numbers, int count) {
  gSimEccCount = 0;
  for (int i = 0; numbers != nullptr && i < count && i < CALL_SIM_ECC_MAX; ++i) {
    // A null pointer is skipped without leaving a hole: "115", null, "117" fill slots 0 and 1 and
    // give a count of 2, so the lookup compares filled slots only.
    if (numbers[i] == nullptr) continue;
    const size_t n = strnlen(numbers[i], kEccLen - 1);
    std::memcpy(gSimEcc[gSimEccCount], numbers[i], n);
    gSimEcc[gSimEccCount][n] = '\0';
    ++gSimEccCount;
  }
}

void CallSetCphs42Supported(BOOL bSupported) { gCphs42 = bSupported; }
