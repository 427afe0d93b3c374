// The reading of a flat record's texts into the fields of an entry, the
// row record or a local buffer.
//
// Relies on the C library only.
#pragma once

#include <cstring>

// Texts of a record that may lack their terminator are cut at its field.
inline void UlogTextOfField(char* out, size_t outSize, const char* field, size_t fieldSize) {
  size_t n = strnlen(field, fieldSize);
  if (n >= outSize) n = outSize - 1;
  std::memcpy(out, field, n);
  out[n] = '\0';
}
