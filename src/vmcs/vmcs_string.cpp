// Strings of the media-services host: case-insensitive comparison, the
// path escaper of the media processor's shell and the UTF-16/UTF-8
// converters the streaming code uses for titles and URLs. The converters
// never write past `capacity` and always terminate what they wrote.
//
// Relies on the serial trace and vmcs_assert.
#include <cctype>

#include "chipkit/KitSerial.h"
#include "vmcs.h"

namespace {

constexpr const char* kFile = "vmcs\\vmcs_string.c";
char NewFilePath[VMCS_PATH_SIZE];

inline int Upper(char c) { return std::toupper((unsigned char)c); }

}  // namespace

int strcmpi(const char* a, const char* b) {
  for (int i = 0;; ++i) {
    if (i == VMCS_STRCMPI_MAX) {
      SERIAL_TracePrintf("strcmpi too long:%s,%s\n", a, b);
      vmcs_assert(0, __LINE__, kFile);
      return 0;
    }
    const int ca = Upper(a[i]), cb = Upper(b[i]);
    if (ca != cb) return ca > cb ? 1 : -1;
    if (ca == 0) return 0;
  }
}

int strincmp(const char* a, const char* b, int n) {
  for (int i = 0; i < n; ++i) {
    if (a[i] == 0 || b[i] == 0) return 0;
    const int ca = Upper(a[i]), cb = Upper(b[i]);
    if (ca != cb) return ca > cb ? 1 : -1;
  }
  return 0;
}

char* replace_space(const char* path) {
  int out = 0;
  bool cut = false;
  for (const char* p = path; p != nullptr && *p != 0; ++p) {
    const int need = *p == ' ' ? 2 : 1;
    if (out + need > VMCS_PATH_SIZE - 1) {
      cut = true;
      break;
    }
    if (*p == ' ') NewFilePath[out++] = '\\';
    NewFilePath[out++] = *p;
  }
  NewFilePath[out] = 0;
  vmcs_assert(!cut, __LINE__, kFile);
  return NewFilePath;
}

int VMCS_UTF16ToUTF8(const uint16_t* source, int units, int capacity, char* destination) {
  if (capacity <= 0) return 0;
  int out = 0;
  for (int i = 0; i < units; ++i) {
    uint32_t c = source[i];
    if (c == 0) break;
    if (c >= 0xD800 && c <= 0xDBFF) {
      if (i + 1 >= units) break;
      const uint32_t low = source[++i];
      if (low < 0xDC00 || low > 0xDFFF) continue;  // dropped with the unit after it
      c = ((c - 0xD800) << 10) + (low - 0xDC00) + 0x10000;
    }
    const int length = c < 0x80 ? 1 : c < 0x800 ? 2 : c <= 0xFFFF ? 3 : 4;
    if (out + length + 1 > capacity) break;
    static constexpr uint8_t kFirstMark[] = {0x00, 0x00, 0xC0, 0xE0, 0xF0};
    for (int k = length - 1; k > 0; --k) {
      destination[out + k] = (char)(0x80 | (c & 0x3F));
      c >>= 6;
    }
    destination[out] = (char)(kFirstMark[length] | c);
    out += length;
  }
  destination[out] = 0;
  return out;
}

int VMCS_UTF8ToUTF16(const char* source, int capacity, uint16_t* destination) {
  if (capacity <= 0) return 0;
  static constexpr uint32_t kOffsets[] = {0, 0, 0x3080, 0xE2080, 0x3C82080};
  const uint8_t* p = reinterpret_cast<const uint8_t*>(source);
  int n = 0;
  while (*p != 0) {
    const int hi = *p >> 4;
    const int length = hi <= 7 ? 1 : hi <= 11 ? 0 : hi <= 13 ? 2 : hi == 14 ? 3 : 4;
    if (length == 0) {  // a stray continuation byte
      ++p;
      continue;
    }
    // A sequence cut by the terminator ends the text: nothing after the
    // terminator is read.
    int present = 1;
    while (present < length && p[present] != 0) ++present;
    if (present < length) break;
    uint32_t c = 0;
    for (int k = 0; k < length; ++k) c = (c << 6) + p[k];
    c -= kOffsets[length];
    p += length;
    if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) continue;
    const int room = capacity - 1 - n;
    if (c > 0xFFFF) {
      if (room < 2) break;
      destination[n++] = (uint16_t)(((c - 0x10000) >> 10) + 0xD800);
      destination[n++] = (uint16_t)((c & 0x3FF) | 0xDC00);
    } else {
      if (room < 1) break;
      destination[n++] = (uint16_t)c;
    }
  }
  destination[n] = 0;
  return n + 1;
}

int get_response_value() { return 0; }
