// Opens libavcodec and libavutil on the first ask (AvLib.h) and fills the
// table from their exported symbols. The sonames follow the major versions
// of the headers this was built against, so a table never points into a
// library of another interface version.
#include "avlib/AvLib.h"

#include <dlfcn.h>

#include <cstdio>
#include <string>

#include "avlib/HostLib.h"

namespace {

#define AVLIB_STR2(x) #x
#define AVLIB_STR(x) AVLIB_STR2(x)
constexpr const char* kCodecName = "libavcodec.so." AVLIB_STR(LIBAVCODEC_VERSION_MAJOR);
constexpr const char* kUtilName = "libavutil.so." AVLIB_STR(LIBAVUTIL_VERSION_MAJOR);

bool Load(AvLib* lib) {
  std::string why;
  // libavutil first: libavcodec needs it, and a missing libavutil is then
  // named as such rather than as libavcodec's dependency.
  void* util = HostLibOpen(kUtilName, &why);
  void* codec = util != nullptr ? HostLibOpen(kCodecName, &why) : nullptr;
  bool ok = codec != nullptr;
#define AVLIB_FILL(from, name)                                                           \
  if (ok) {                                                                              \
    lib->name = reinterpret_cast<decltype(lib->name)>(dlsym(from, #name));               \
    if (lib->name == nullptr) {                                                          \
      why = std::string(from == codec ? kCodecName : kUtilName) + " has no call " #name; \
      ok = false;                                                                        \
    }                                                                                    \
  }
  AVLIB_CALLS(AVLIB_FILL)
#undef AVLIB_FILL
  if (!ok) {
    // Both stay loaded when a call is missing: nothing is unloaded while
    // the process runs, so a half-filled table can never dangle.
    std::fprintf(stderr, "media codecs: %s; the codecs over libavcodec are unavailable\n",
                 why.c_str());
  }
  return ok;
}

}  // namespace

void* HostLibOpen(const char* name, std::string* why) {
  void* h = dlopen(name, RTLD_NOW | RTLD_LOCAL);
  if (h == nullptr) {
    const char* e = dlerror();
    *why = std::string("cannot load ") + name + ": " + (e != nullptr ? e : "unknown reason");
  }
  return h;
}

const AvLib* AvLibGet() {
  static AvLib lib{};
  static const bool loaded = Load(&lib);
  return loaded ? &lib : nullptr;
}
