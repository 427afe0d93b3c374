// Scope owners the XML library's parsers and canonicalizer use while a
// construct is being read: a library string or an attribute list that is
// freed when the reading function returns early, unless it was handed on;
// and the growable text they build values and output in.
//
// Private to the library. Relies on the traced allocator of XmlEmDefs.h and
// the attribute class of XmlEmElement.h.
#pragma once

#include <cstring>

#include "XmlEmDefs.h"
#include "XmlEmElement.h"

namespace xmlem {

// Frees a library string when the scope ends, unless released.
struct OwnedText {
  char* p = nullptr;
  ~OwnedText() { XmlEmFree(p); }
  char* Release() {
    char* r = p;
    p = nullptr;
    return r;
  }
};

// Deletes an attribute list (the records chained from p) when the scope ends.
struct OwnedAttrs {
  CMXmlAttribute* p = nullptr;
  ~OwnedAttrs() { delete p; }
};

// Growable text on the traced allocator: the buffer doubles as it fills, so
// text built from many small pieces costs linear time. After a failed
// allocation it keeps what it had and ignores further pieces (failed).
struct TextBuf {
  char* p = nullptr;
  unsigned n = 0;
  unsigned cap = 0;
  bool failed = FALSE;
  ~TextBuf() { XmlEmFree(p); }
  void Add(const char* s, unsigned k) {
    if (failed) return;
    if (n + k + 1 > cap) {
      unsigned nc = (cap == 0) ? 64 : cap;
      while (nc < n + k + 1) nc *= 2;
      char* q = (char*)XmlEmAlloc(nc);
      if (q == nullptr) {
        failed = TRUE;
        return;
      }
      if (n > 0) memcpy(q, p, n);
      XmlEmFree(p);
      p = q;
      cap = nc;
    }
    memcpy(p + n, s, k);
    n += k;
    p[n] = 0;
  }
  void Add(const char* s) { Add(s, (unsigned)strlen(s)); }
  void Add(char c) { Add(&c, 1); }
  // Hands the text over (an empty text when nothing was added).
  char* Take() {
    if (p == nullptr && !failed) Add("", 0);
    char* r = p;
    p = nullptr;
    n = cap = 0;
    return r;
  }
};

}  // namespace xmlem
