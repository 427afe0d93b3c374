// The calls of libmpg123 that the MP3 kit makes, reached through a table
// filled when the first decoder is started: the library is opened then (by
// the soname of the header built against), not when the program starts.
// The kit's start fails when the library cannot be loaded; the reason is
// written to stderr once.
//
// The table's slots carry the library's own names and types, so a call
// reads `lib->mpg123_new(nullptr, &err)`. The header maps some names onto
// the library's current symbols (mpg123_param onto mpg123_param2); the
// slots and the symbols looked up follow the same mapping.
#pragma once

#include <mpg123.h>

// Every call the kit makes.
#define MPG123LIB_CALLS(X) \
  X(mpg123_init)           \
  X(mpg123_new)            \
  X(mpg123_delete)         \
  X(mpg123_param)          \
  X(mpg123_format_none)    \
  X(mpg123_format)         \
  X(mpg123_open_feed)      \
  X(mpg123_close)          \
  X(mpg123_decode)         \
  X(mpg123_getformat)

namespace audiokit {

struct Mpg123Lib {
#define MPG123LIB_SLOT(name) decltype(&::name) name;
  MPG123LIB_CALLS(MPG123LIB_SLOT)
#undef MPG123LIB_SLOT
};

// The filled table (the library initialised), or null when the library or
// one of its calls is missing (then every later ask gives null too,
// without a second try). Thread-safe; the first ask loads the library.
const Mpg123Lib* Mpg123LibGet();

}  // namespace audiokit
