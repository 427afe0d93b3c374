// Checks the calls of libm loaded at first use (LazyLibm.cpp): linked as the
// handset program is, with --wrap for each function, this program calls
// every function of the list through its wrapper and, as __real_NAME, libm's
// own NAME bound at the link, over arguments at their edges (zeros of both
// signs, infinities, a NaN, values outside a function's domain), and ends
// with a failure when a result, an output argument or errno differs in any
// bit. A wrapper declared with the wrong types or arguments in the wrong
// order gives other values. Compiled with -fno-builtin, so that each call
// is a call and not the compiler's inline form.
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

extern "C" {
#define LAZY_LIBM_1(R, name, A) R __real_##name(A);
#define LAZY_LIBM_2(R, name, A, B) R __real_##name(A, B);
#define LAZY_LIBM_3(R, name, A, B, C) R __real_##name(A, B, C);
#include "LazyLibm.def"
}

namespace {

int gFailures = 0;

template <typename T>
bool SameBits(T a, T b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// One call both ways, errno cleared before each: the results and errno must agree.
template <typename T, typename Wrapped, typename Real>
void Compare(const char* name, double x, double y, Wrapped wrapped, Real real) {
  errno = 0;
  const T w = wrapped();
  const int wrappedErrno = errno;
  errno = 0;
  const T r = real();
  const int realErrno = errno;
  if (!SameBits(w, r) || wrappedErrno != realErrno) {
    std::fprintf(stderr, "%s(%g, %g): through the wrapper %.17g errno %d, libm's %.17g errno %d\n",
                 name, x, y, double(w), wrappedErrno, double(r), realErrno);
    ++gFailures;
  }
}

}  // namespace

int main() {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double xs[] = {0.0, -0.0, 0.5, -0.75, 1.0, -1.0, 2.5, 1e-310, 710.0, -1e6, inf, -inf, nan};
  const double ys[] = {0.0, -0.0, 3.0, -2.5, 1e-300, inf, nan};
  for (volatile double vx : xs) {
    // Read through a volatile, so that no call is worked out at compile time.
    const double x = vx;
#define ONE(name)  \
  Compare<double>( \
      #name, x, 0, [&] { return name(x); }, [&] { return __real_##name(x); })
    ONE(acos);
    ONE(acosh);
    ONE(asin);
    ONE(asinh);
    ONE(atan);
    ONE(atanh);
    ONE(cos);
    ONE(cosh);
    ONE(exp);
    ONE(floor);
    ONE(log);
    ONE(log10);
    ONE(sin);
    ONE(sinh);
    ONE(sqrt);
    ONE(tan);
    ONE(tanh);
    ONE(trunc);
#undef ONE
    const float f = float(x);
    Compare<long>(
        "lrintf", x, 0, [&] { return lrintf(f); }, [&] { return __real_lrintf(f); });
    Compare<long>(
        "lroundf", x, 0, [&] { return lroundf(f); }, [&] { return __real_lroundf(f); });
    Compare<float>(
        "sqrtf", x, 0, [&] { return sqrtf(f); }, [&] { return __real_sqrtf(f); });
    int we = -1, re = -1;
    Compare<double>(
        "frexp", x, 0, [&] { return frexp(x, &we); }, [&] { return __real_frexp(x, &re); });
    if (we != re) {
      std::fprintf(stderr, "frexp(%g): exponent %d through the wrapper, %d from libm\n", x, we, re);
      ++gFailures;
    }
    double wi = 7, ri = 7;
    Compare<double>(
        "modf", x, 0, [&] { return modf(x, &wi); }, [&] { return __real_modf(x, &ri); });
    double ws = 7, wc = 7, rs = 7, rc = 7;
    sincos(x, &ws, &wc);
    __real_sincos(x, &rs, &rc);
    if (!SameBits(wi, ri) || !SameBits(ws, rs) || !SameBits(wc, rc)) {
      std::fprintf(stderr, "modf or sincos(%g): output arguments differ\n", x);
      ++gFailures;
    }
    for (volatile double vy : ys) {
      const double y = vy;
#define TWO(name)  \
  Compare<double>( \
      #name, x, y, [&] { return name(x, y); }, [&] { return __real_##name(x, y); })
      TWO(atan2);
      TWO(fmax);
      TWO(fmin);
      TWO(fmod);
      TWO(hypot);
      TWO(pow);
#undef TWO
    }
  }
  if (gFailures != 0) {
    std::fprintf(stderr, "%d call(s) differ from libm's own\n", gFailures);
    return 1;
  }
  std::printf("every function of the list gives libm's own results\n");
  return 0;
}
