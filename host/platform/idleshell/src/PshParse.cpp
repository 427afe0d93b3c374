// The idle shell's string services (PshParse.h).
//
// Relies on the system base (types).
#include "idleshell/PshParse.h"

#include <cstring>

namespace {

bool Digits(const char* s, size_t n) {
  for (size_t i = 0; i < n; ++i)
    if (s[i] < '0' || s[i] > '9') return false;
  return true;
}

bool StartsWith(const char* s, const char* prefix) {
  return std::strncmp(s, prefix, std::strlen(prefix)) == 0;
}

// The service code of "*SC*...#", "#SC*...#", "**SC*...#", "*#SC#" and
// their kin: the digits after the leading marks, up to the next '*' or
// '#'; empty when the string is no procedure.
void ServiceCode(const char* s, char* sc, size_t size) {
  sc[0] = '\0';
  size_t i = 0;
  while (s[i] == '*' || s[i] == '#') ++i;
  if (i == 0 || i > 2) return;
  size_t n = 0;
  while (s[i + n] >= '0' && s[i + n] <= '9' && n + 1 < size) {
    sc[n] = s[i + n];
    ++n;
  }
  sc[n] = '\0';
}

const char* const kBarringCodes[] = {"33", "331", "332", "35", "351", "330", "333", "353"};

bool IsBarringCode(const char* sc) {
  for (const char* c : kBarringCodes)
    if (std::strcmp(sc, c) == 0) return true;
  return false;
}

// Splits "<marks>SC*a*b*c#" into its fields after the service code; the
// number of fields, -1 when the string does not end with '#'.
int Fields(const char* s, const char* fields[4], size_t lens[4]) {
  const size_t len = std::strlen(s);
  if (len < 2 || s[len - 1] != '#') return -1;
  const char* p = std::strchr(s + 2, '*');
  int n = 0;
  while (p != nullptr && n < 4) {
    const char* start = p + 1;
    const char* end = start;
    while (*end != '*' && *end != '#' && *end != '\0') ++end;
    fields[n] = start;
    lens[n] = (size_t)(end - start);
    ++n;
    p = *end == '*' ? end : nullptr;
  }
  return n;
}

bool Same(const char* a, size_t na, const char* b, size_t nb) {
  return na == nb && std::strncmp(a, b, na) == 0;
}

}  // namespace

int PshParseGetStringState(const char* s) {
  if (s == nullptr || s[0] == '\0') return PSH_PARSE_STRING_NUMBER;
  if (StartsWith(s, "*31#") || StartsWith(s, "#31#")) return PSH_PARSE_STRING_CLIR;
  const size_t len = std::strlen(s);
  if ((s[0] != '*' && s[0] != '#') || s[len - 1] != '#') return PSH_PARSE_STRING_NUMBER;
  if (StartsWith(s, "**04*") || StartsWith(s, "**042*") || StartsWith(s, "**05*") ||
      StartsWith(s, "**052*") || StartsWith(s, "**03*") || StartsWith(s, "*03*"))
    return PSH_PARSE_STRING_LOCK_CODE;
  char sc[8];
  ServiceCode(s, sc, sizeof sc);
  if (IsBarringCode(sc) && std::strchr(s + 1, '*') != nullptr) return PSH_PARSE_STRING_LOCK_CODE;
  return PSH_PARSE_STRING_SS;
}

int PshParseValidateLockString(const char* s) {
  if (PshParseGetStringState(s) != PSH_PARSE_STRING_LOCK_CODE) return 0;
  const char* f[4] = {};
  size_t n[4] = {};
  const int count = Fields(s, f, n);
  if (StartsWith(s, "**04*") || StartsWith(s, "**042*") || StartsWith(s, "**05*") ||
      StartsWith(s, "**052*")) {
    const bool puk = StartsWith(s, "**05");
    if (count != 3) return 0;
    const bool oldOk = puk ? n[0] == 8 : n[0] >= 4 && n[0] <= 8;
    if (!oldOk || !Digits(f[0], n[0])) return 0;
    if (n[1] < 4 || n[1] > 8 || !Digits(f[1], n[1])) return 0;
    return Same(f[1], n[1], f[2], n[2]) ? 1 : 0;
  }
  if (StartsWith(s, "**03*") || StartsWith(s, "*03*")) {
    // **03*SC*OLD*NEW*NEW#: the service code may be empty.
    if (count != 4) return 0;
    for (int i = 1; i < 4; ++i)
      if (n[i] != 4 || !Digits(f[i], n[i])) return 0;
    return Same(f[2], n[2], f[3], n[3]) ? 1 : 0;
  }
  // *SC*PW#, #SC*PW#, *SC*PW*BS#: the password first.
  if (count < 1 || count > 2) return 0;
  return n[0] == 4 && Digits(f[0], n[0]) ? 1 : 0;
}

int PshParseSetOutStrByPaser(const char* szInput, char* szOut, int size) {
  if (szOut == nullptr || size <= 0) return 0;
  int i = 0;
  for (; szInput != nullptr && szInput[i] != '\0' && i + 1 < size; ++i) szOut[i] = szInput[i];
  szOut[i] = '\0';
  return i;
}
