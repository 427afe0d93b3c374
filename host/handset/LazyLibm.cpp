// The C library's mathematical functions, with libm loaded at the first
// call instead of at the program's start. The program is linked with
// `--wrap=NAME` for each function of LazyLibm.def (cmake/StaticHostLibs.cmake,
// HANDSET_LAZY_LIBM): every call of NAME in the program's own objects and
// archives then reaches __wrap_NAME here, which finds libm's NAME once and
// jumps to it. The functions are libm's own, so each result, and errno,
// are what a direct call gives. A start that does no arithmetic of this
// kind (a usage-only run, a refused option) maps no libm at all.
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

namespace {

// libm, loaded on the first call of any function of the list, kept for the
// life of the process (RTLD_NOW: its own symbols are bound once, here).
void* LazyLibmHandle() {
  static void* const handle = [] {
    void* h = dlopen("libm.so.6", RTLD_NOW | RTLD_LOCAL);
    if (h == nullptr) {
      const char* e = dlerror();
      std::fprintf(stderr, "handset: cannot load libm.so.6: %s\n", e != nullptr ? e : "");
      std::abort();
    }
    return h;
  }();
  return handle;
}

// libm's function `name` (its default version, the one the link would bind).
void* LazyLibmFunction(const char* name) {
  void* f = dlsym(LazyLibmHandle(), name);
  if (f == nullptr) {
    std::fprintf(stderr, "handset: libm.so.6 has no %s\n", name);
    std::abort();
  }
  return f;
}

// The function's address, looked up at the first call; a race between two
// first calls looks it up twice and stores the same address.
template <typename F>
F* Resolved(F** slot, const char* name) {
  F* f = __atomic_load_n(slot, __ATOMIC_ACQUIRE);
  if (f == nullptr) {
    f = reinterpret_cast<F*>(LazyLibmFunction(name));
    __atomic_store_n(slot, f, __ATOMIC_RELEASE);
  }
  return f;
}

}  // namespace

#define LAZY_LIBM_1(R, name, A)     \
  extern "C" R __wrap_##name(A a) { \
    static R (*fn)(A);              \
    return Resolved(&fn, #name)(a); \
  }
#define LAZY_LIBM_2(R, name, A, B)       \
  extern "C" R __wrap_##name(A a, B b) { \
    static R (*fn)(A, B);                \
    return Resolved(&fn, #name)(a, b);   \
  }
#define LAZY_LIBM_3(R, name, A, B, C)         \
  extern "C" R __wrap_##name(A a, B b, C c) { \
    static R (*fn)(A, B, C);                  \
    return Resolved(&fn, #name)(a, b, c);     \
  }
#include "LazyLibm.def"
