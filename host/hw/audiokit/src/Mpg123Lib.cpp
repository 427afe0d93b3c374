// Opens libmpg123 on the first ask (Mpg123Lib.h), fills the table from its
// exported symbols and initialises the library once.
#include "Mpg123Lib.h"

#include <dlfcn.h>

#include <cstdio>
#include <string>

#include "avlib/HostLib.h"

namespace audiokit {
namespace {

#define MPG123LIB_STR2(x) #x
#define MPG123LIB_STR(x) MPG123LIB_STR2(x)
// The soname of the library's interface (its major version has stayed 0).
constexpr const char* kName = "libmpg123.so.0";

bool Load(Mpg123Lib* lib) {
  std::string why;
  void* h = HostLibOpen(kName, &why);
  bool ok = h != nullptr;
  // The name looked up is the one the header maps the call onto.
#define MPG123LIB_FILL(name)                                                          \
  if (ok) {                                                                           \
    lib->name = reinterpret_cast<decltype(lib->name)>(dlsym(h, MPG123LIB_STR(name))); \
    if (lib->name == nullptr) {                                                       \
      why = std::string(kName) + " has no call " MPG123LIB_STR(name);                 \
      ok = false;                                                                     \
    }                                                                                 \
  }
  MPG123LIB_CALLS(MPG123LIB_FILL)
#undef MPG123LIB_FILL
  if (ok && lib->mpg123_init() != MPG123_OK) {
    why = std::string(kName) + " did not initialise";
    ok = false;
  }
  if (!ok) {
    // The library stays loaded: nothing is unloaded while the process
    // runs, so a half-filled table can never dangle.
    std::fprintf(stderr, "MP3 decoder: %s; MP3 cannot be decoded\n", why.c_str());
  }
  return ok;
}

}  // namespace

const Mpg123Lib* Mpg123LibGet() {
  static Mpg123Lib lib{};
  static const bool loaded = Load(&lib);
  return loaded ? &lib : nullptr;
}

}  // namespace audiokit
