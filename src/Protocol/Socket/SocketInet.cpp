// Dotted IPv4 texts of the socket service: SocketInetAddr and
// SocketInetNtoa. Addresses are numbers with the first dotted number in the
// highest byte (192.168.0.1 is 0xC0A80001); the socket port turns them into
// network order.
#include <cstdio>

#include "Socket.h"

namespace {

constexpr UINT32 kBadAddress = 0xFFFFFFFF;
constexpr int kMaxDots = 3;
constexpr int kMaxDigitsBeforeDot = 4;

bool Blank(char c) { return c == '\0' || c == '\t' || c == '\n' || c == ' '; }
bool Digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

UINT32 SocketInetAddr(char* szDotted) {
  if (szDotted == NULL) return kBadAddress;
  // The text ends at the first blank: cut it there.
  int len = 0;
  while (!Blank(szDotted[len])) ++len;
  szDotted[len] = '\0';
  if (len == 0) return kBadAddress;
  for (int i = 0; i < len; ++i)
    if (!Digit(szDotted[i]) && szDotted[i] != '.') return kBadAddress;
  UINT32 parts[kMaxDots + 1] = {};
  int dots = 0;
  const char* p = szDotted;
  for (;;) {
    UINT32 v = 0;
    int digits = 0;
    while (Digit(*p)) {
      v = v * 10 + static_cast<UINT32>(*p - '0');
      if (v > 255) return kBadAddress;
      ++p;
      ++digits;
    }
    parts[dots] = v;
    if (*p != '.' || dots == kMaxDots) break;
    if (digits > kMaxDigitsBeforeDot) return kBadAddress;
    ++dots;
    ++p;
  }
  // The first numbers fill the highest bytes, the last one the lowest.
  UINT32 addr = parts[dots];
  for (int i = 0; i < dots; ++i) addr |= parts[i] << (24 - 8 * i);
  return addr;
}

void SocketInetNtoa(UINT32 addr, char* szBuf) {
  if (szBuf == NULL) return;
  std::snprintf(szBuf, 16, "%u.%u.%u.%u", (addr >> 24) & 0xFF, (addr >> 16) & 0xFF,
                (addr >> 8) & 0xFF, addr & 0xFF);
}
