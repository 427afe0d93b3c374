// Shared pieces of the edit area tests: UCS-2 text from a UTF-16 literal,
// the area's whole text back, and a key pressed and released.
#pragma once

#include <string>
#include <vector>

#include "CWsEditArea.h"
#include "WsTestRig.h"

namespace eatest {

// The text with its terminating zero.
inline std::vector<MCHAR> EaText(const std::u16string& s) {
  std::vector<MCHAR> out(s.size() + 1, 0);
  for (size_t i = 0; i < s.size(); ++i) out[i] = (MCHAR)s[i];
  return out;
}

inline std::u16string EaWhole(const CWsEditArea* a) {
  std::u16string out;
  for (const MCHAR* t = a->GetText(); *t != 0; ++t) out += (char16_t)*t;
  return out;
}

inline void EaStroke(UINT16 key) {
  wstest::Key(EV_KEY_PRESSED, key);
  wstest::Key(EV_KEY_RELEASED, key);
}

}  // namespace eatest
