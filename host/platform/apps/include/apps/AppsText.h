// Texts of the application stand-ins as the widget set takes them: UCS-2
// strings (MCHAR), from the stand-ins' own UTF-16 literals or from 8-bit
// texts (ASCII, as the network's names and the service codes are).
//
// Relies on the system base's types.
#pragma once

#include <cstddef>

#include "SysTypes.h"

namespace appstext {

// A UTF-16 literal as the widget set's text (which it copies).
inline WCHAR* Ucs2(const char16_t* text) {
  return const_cast<WCHAR*>(reinterpret_cast<const WCHAR*>(text));
}

// An 8-bit text widened to UCS-2, at most kMax characters.
class Wide {
 public:
  static constexpr size_t kMax = 63;
  explicit Wide(const char* text) : m_text() {
    size_t i = 0;
    for (; text != nullptr && text[i] != '\0' && i < kMax; ++i)
      m_text[i] = static_cast<WCHAR>(static_cast<unsigned char>(text[i]));
    m_text[i] = 0;
  }
  WCHAR* Get() { return m_text; }

 private:
  WCHAR m_text[kMax + 1];
};

// A UCS-2 text narrowed to 8 bits into buf (size bytes, terminated);
// characters beyond 8 bits become '?'. At most `count` characters are
// read (the text may be unterminated).
inline void Narrow(const WCHAR* text, size_t count, char* buf, size_t size) {
  size_t n = 0;
  for (; text != nullptr && n < count && text[n] != 0 && n + 1 < size; ++n)
    buf[n] = text[n] < 0x100 ? static_cast<char>(text[n]) : '?';
  if (size > 0) buf[n] = '\0';
}

}  // namespace appstext
