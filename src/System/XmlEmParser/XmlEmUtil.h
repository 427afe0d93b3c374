// Name, value and text checks of the XML library and its base64 codec.
//
// The checks decide what the attribute list accepts and what the generator
// may write; base64 carries binary element content. All are static and pure:
// they allocate nothing and keep no state.
#pragma once

#include "XmlEmDefs.h"

class CXmlEmUtil {
 public:
  // TRUE for a name of ASCII letters, "_", ":" and 0x7F, followed also by
  // digits, "-" and "."; NULL is invalid, "" is valid, bytes >= 0x80 are not.
  static bool IsValidName(const char* text);
  // 0 invalid (NULL, a "<", or both quote kinds); 1 no quotes; 2 double
  // quotes; 3 single quotes.
  static int IsValidValue(const char* text);
  // 0 for NULL or a byte outside tab, LF, CR, 0x20-0x7F; -1 when `forbidden`
  // occurs before such a byte; 1 otherwise.
  static int IsValidString(const char* text, const char* forbidden);
  // TRUE when the text holds only tab, LF, CR and blanks.
  static bool IsAllWhiteSpace(const char* text);
};

class CXmlEmBase64 {
 public:
  static const char CODE[65];           // the RFC 4648 alphabet
  static const unsigned char MAP[128];  // value of each alphabet byte, 64 otherwise

  // Writes 4 * ((n + 2) / 3) characters (no terminator, no line breaks);
  // FALSE when outSize is smaller than that.
  static bool Encode(const unsigned char* in, int n, char* out, int outSize);
  // Decodes up to inSize characters; non-alphabet bytes ("=" included) are
  // skipped. On entry outSize is the room in `out`; decoding stops before it
  // would write past it. On return outSize is the number of bytes produced.
  // Returns the number of input characters consumed (see the source).
  static int Decode(const char* in, int inSize, unsigned char* out, int& outSize, bool isEnd);
  static int GuessEncodedSize(int n);
  static int GuessDecodedSize(int n);
  // Value of one character, 64 when it is not in the alphabet.
  static int GetBase64Code(char c);
};
