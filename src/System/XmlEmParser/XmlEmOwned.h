// Scope owners the XML library's parsers and canonicalizer use while a
// construct is being read: a library string or an attribute list that is
// freed when the reading function returns early, unless it was handed on.
//
// Private to the library. Relies on the traced allocator of XmlEmDefs.h and
// the attribute class of XmlEmElement.h.
#pragma once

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

}  // namespace xmlem
