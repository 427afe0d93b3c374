// The GSM 7-bit default alphabet and its extension table (GsmText.h): the
// two tables of TS 23.038 by septet, and the conversions that walk them.
//
// Relies on nothing but the standard library.
#include "simmodem/GsmText.h"

namespace {

// The character of each septet of the default alphabet (0x1B, the escape,
// has none of its own).
constexpr char32_t kDefault[128] = {
    U'@',      U'\u00A3', U'$',      U'\u00A5', U'\u00E8', U'\u00E9', U'\u00F9', U'\u00EC',
    U'\u00F2', U'\u00C7', U'\n',     U'\u00D8', U'\u00F8', U'\r',     U'\u00C5', U'\u00E5',
    U'\u0394', U'_',      U'\u03A6', U'\u0393', U'\u039B', U'\u03A9', U'\u03A0', U'\u03A8',
    U'\u03A3', U'\u0398', U'\u039E', 0,         U'\u00C6', U'\u00E6', U'\u00DF', U'\u00C9',
    U' ',      U'!',      U'"',      U'#',      U'\u00A4', U'%',      U'&',      U'\'',
    U'(',      U')',      U'*',      U'+',      U',',      U'-',      U'.',      U'/',
    U'0',      U'1',      U'2',      U'3',      U'4',      U'5',      U'6',      U'7',
    U'8',      U'9',      U':',      U';',      U'<',      U'=',      U'>',      U'?',
    U'\u00A1', U'A',      U'B',      U'C',      U'D',      U'E',      U'F',      U'G',
    U'H',      U'I',      U'J',      U'K',      U'L',      U'M',      U'N',      U'O',
    U'P',      U'Q',      U'R',      U'S',      U'T',      U'U',      U'V',      U'W',
    U'X',      U'Y',      U'Z',      U'\u00C4', U'\u00D6', U'\u00D1', U'\u00DC', U'\u00A7',
    U'\u00BF', U'a',      U'b',      U'c',      U'd',      U'e',      U'f',      U'g',
    U'h',      U'i',      U'j',      U'k',      U'l',      U'm',      U'n',      U'o',
    U'p',      U'q',      U'r',      U's',      U't',      U'u',      U'v',      U'w',
    U'x',      U'y',      U'z',      U'\u00E4', U'\u00F6', U'\u00F1', U'\u00FC', U'\u00E0',
};

// The extension table: the septet after the escape, and its character.
struct Extension {
  uint8_t code;
  char32_t ch;
};
constexpr Extension kExtension[] = {
    {0x0A, U'\f'}, {0x14, U'^'}, {0x28, U'{'}, {0x29, U'}'}, {0x2F, U'\\'},
    {0x3C, U'['},  {0x3D, U'~'}, {0x3E, U']'}, {0x40, U'|'}, {0x65, U'\u20AC'},
};

// The next character of UTF-8 text at *at (moved past it); false for a
// malformed, over-long or surrogate sequence.
bool NextChar(const std::string& s, size_t* at, char32_t* out) {
  const auto b = [&](size_t i) { return static_cast<uint8_t>(s[i]); };
  const uint8_t c = b(*at);
  size_t n = 0;
  char32_t v = 0;
  if (c < 0x80) {
    *out = c;
    ++*at;
    return true;
  } else if ((c & 0xE0) == 0xC0) {
    n = 1;
    v = c & 0x1F;
  } else if ((c & 0xF0) == 0xE0) {
    n = 2;
    v = c & 0x0F;
  } else if ((c & 0xF8) == 0xF0) {
    n = 3;
    v = c & 0x07;
  } else {
    return false;
  }
  for (size_t k = 1; k <= n; ++k) {
    if (*at + k >= s.size() || (b(*at + k) & 0xC0) != 0x80) return false;
    v = (v << 6) | (b(*at + k) & 0x3F);
  }
  static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
  if (v < kMin[n] || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) return false;
  *out = v;
  *at += n + 1;
  return true;
}

void PutChar(std::string* s, char32_t c) {
  if (c < 0x80) {
    s->push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    s->push_back(static_cast<char>(0xC0 | (c >> 6)));
    s->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    s->push_back(static_cast<char>(0xE0 | (c >> 12)));
    s->push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    s->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    s->push_back(static_cast<char>(0xF0 | (c >> 18)));
    s->push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    s->push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    s->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

}  // namespace

bool GsmTextToSeptets(const std::string& utf8, std::vector<uint8_t>* septets, size_t* pBadAt) {
  std::vector<uint8_t> out;
  size_t at = 0;
  while (at < utf8.size()) {
    const size_t start = at;
    char32_t c = 0;
    bool found = NextChar(utf8, &at, &c) && c != 0;
    if (found) {
      found = false;
      for (uint8_t k = 0; k < 128 && !found; ++k)
        if (k != GSM_ESCAPE && kDefault[k] == c) {
          out.push_back(k);
          found = true;
        }
      for (const Extension& e : kExtension)
        if (!found && e.ch == c) {
          out.push_back(GSM_ESCAPE);
          out.push_back(e.code);
          found = true;
        }
    }
    if (!found) {
      if (pBadAt != nullptr) *pBadAt = start;
      return false;
    }
  }
  if (septets != nullptr) *septets = std::move(out);
  return true;
}

std::u32string GsmSeptetsToChars(const uint8_t* septets, size_t count) {
  std::u32string s;
  for (size_t i = 0; i < count; ++i) {
    const uint8_t v = septets[i] & 0x7F;
    if (v != GSM_ESCAPE) {
      s.push_back(kDefault[v]);
      continue;
    }
    char32_t c = U' ';
    if (i + 1 < count) {
      const uint8_t code = septets[++i] & 0x7F;
      for (const Extension& e : kExtension)
        if (e.code == code) c = e.ch;
    }
    s.push_back(c);
  }
  return s;
}

std::string GsmSeptetsToText(const uint8_t* septets, size_t count) {
  std::string s;
  for (char32_t c : GsmSeptetsToChars(septets, count)) PutChar(&s, c);
  return s;
}
