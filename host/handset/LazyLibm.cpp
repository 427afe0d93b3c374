// The C library's mathematical functions, with libm loaded at the first
// call instead of at the program's start. The program is linked with
// `--wrap=NAME` for each function of the list (cmake/StaticHostLibs.cmake,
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

#define HANDSET_LAZY_LIBM_1(R, name, A) \
  extern "C" R __wrap_##name(A a) {     \
    static R (*fn)(A);                  \
    return Resolved(&fn, #name)(a);     \
  }
#define HANDSET_LAZY_LIBM_2(R, name, A, B) \
  extern "C" R __wrap_##name(A a, B b) {   \
    static R (*fn)(A, B);                  \
    return Resolved(&fn, #name)(a, b);     \
  }

// The list of cmake/StaticHostLibs.cmake (handset_lazy_libm_functions).
HANDSET_LAZY_LIBM_1(double, acos, double)
HANDSET_LAZY_LIBM_1(double, acosh, double)
HANDSET_LAZY_LIBM_1(double, asin, double)
HANDSET_LAZY_LIBM_1(double, asinh, double)
HANDSET_LAZY_LIBM_1(double, atan, double)
HANDSET_LAZY_LIBM_2(double, atan2, double, double)
HANDSET_LAZY_LIBM_1(double, atanh, double)
HANDSET_LAZY_LIBM_1(double, cos, double)
HANDSET_LAZY_LIBM_1(double, cosh, double)
HANDSET_LAZY_LIBM_1(double, exp, double)
HANDSET_LAZY_LIBM_1(double, floor, double)
HANDSET_LAZY_LIBM_2(double, fmax, double, double)
HANDSET_LAZY_LIBM_2(double, fmin, double, double)
HANDSET_LAZY_LIBM_2(double, fmod, double, double)
HANDSET_LAZY_LIBM_2(double, frexp, double, int*)
HANDSET_LAZY_LIBM_2(double, hypot, double, double)
HANDSET_LAZY_LIBM_1(double, log, double)
HANDSET_LAZY_LIBM_1(double, log10, double)
HANDSET_LAZY_LIBM_1(long, lrintf, float)
HANDSET_LAZY_LIBM_1(long, lroundf, float)
HANDSET_LAZY_LIBM_2(double, modf, double, double*)
HANDSET_LAZY_LIBM_2(double, pow, double, double)
HANDSET_LAZY_LIBM_1(double, sin, double)
HANDSET_LAZY_LIBM_1(double, sinh, double)
HANDSET_LAZY_LIBM_1(double, sqrt, double)
HANDSET_LAZY_LIBM_1(float, sqrtf, float)
HANDSET_LAZY_LIBM_1(double, tan, double)
HANDSET_LAZY_LIBM_1(double, tanh, double)
HANDSET_LAZY_LIBM_1(double, trunc, double)

extern "C" void __wrap_sincos(double x, double* s, double* c) {
  static void (*fn)(double, double*, double*);
  Resolved(&fn, "sincos")(x, s, c);
}
