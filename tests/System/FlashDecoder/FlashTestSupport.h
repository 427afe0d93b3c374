// Shared pieces of the flash decoder's tests: running a body on the
// platform (heap and OS layer up, reports captured and returned), a bit
// writer for hand-made frames, and little-endian field writers.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "ImgEncoders.h"

namespace fdtest {

using imgenc::Bytes;

// Runs the body in a kernel task over the platform; the run must end idle
// and no assertion report may have been made unless `reportsAllowed`.
void RunPlatform(std::function<void()> body, bool reportsAllowed = false);

class Bits {
 public:
  void Put(uint32_t v, uint32_t n);
  Bytes Finish();  // padded with zero bits to a whole byte

 private:
  Bytes out_;
  uint32_t cur_ = 0, fill_ = 0;
};

void Le16(Bytes& b, uint32_t v);
void Le32(Bytes& b, uint32_t v);
void PadTo4(Bytes& b);

// A seeded xorshift generator.
struct Rng {
  uint32_t s;
  explicit Rng(uint32_t seed) : s(seed * 2654435761u + 0x12345u) {}
  uint32_t Next() {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return s;
  }
  uint32_t Below(uint32_t n) { return n == 0 ? 0 : Next() % n; }
};

// Damages a copy of a valid frame: bit flips, byte overwrites, a cut, or
// bytes appended, chosen by the generator.
Bytes Damage(const Bytes& frame, Rng& rng);

// Number of fuzz cases: HANDSET_FUZZ_CASES when set, else `dflt`.
uint32_t FuzzCases(uint32_t dflt);

}  // namespace fdtest
