// Shared pieces of the flash decoder's tests (see FlashTestSupport.h).
#include "FlashTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "Capture.h"
#include "Harness.h"
#include "PlatformTask.h"

namespace fdtest {

void RunPlatform(std::function<void()> body, bool reportsAllowed) {
  capture::Install();
  capture::SetReportPolicy(capture::ReportPolicy::Return);
  // An idle stop alone does not prove that the body ran to its end, so this flag is checked as
  // well.
  bool done = false;
  KnStopReason r = RunInKernel([&] {
    StartTestMainTask();
    body();
    done = true;
  });
  EXPECT_EQ(r, KN_STOP_IDLE);
  EXPECT_TRUE(done);
  if (!reportsAllowed) {
    for (const capture::Report& rep : capture::Reports())
      ADD_FAILURE() << "unexpected report: " << rep.text;
  }
}

// Appends the low n bits of v, highest first, so Put(1, 2) adds a 0 and then a 1; higher bits of v
// are ignored and n = 0 adds nothing.
void Bits::Put(uint32_t v, uint32_t n) {
  for (int i = int(n) - 1; i >= 0; --i) {
    cur_ = (cur_ << 1) | ((v >> i) & 1);
    if (++fill_ == 8) {
      out_.push_back(uint8_t(cur_));
      cur_ = 0;
      fill_ = 0;
    }
  }
}

Bytes Bits::Finish() {
  Bytes out = out_;
  // The pending bits move to the top of the last byte: after only Put(5, 3), cur_ is 101 in binary
  // and the byte is 0xA0. The padding goes into the copy, so the writer's own state stays
  // unchanged.
  if (fill_ > 0) out.push_back(uint8_t(cur_ << (8 - fill_)));
  return out;
}

void Le16(Bytes& b, uint32_t v) {
  b.push_back(uint8_t(v));
  b.push_back(uint8_t(v >> 8));
}
void Le32(Bytes& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
}
void PadTo4(Bytes& b) {
  while (b.size() % 4 != 0) b.push_back(0);
}

Bytes Damage(const Bytes& frame, Rng& rng) {
  Bytes d = frame;
  // Drawn once per call, so repeated edits are all of one kind: three in eight are bit flips, two
  // overwrites, and one each cuts, appends and header edits.
  const uint32_t kind = rng.Below(8);
  const uint32_t edits = 1 + rng.Below(4);
  for (uint32_t e = 0; e < edits && !d.empty(); ++e) {
    const size_t at = rng.Below(uint32_t(d.size()));
    switch (kind) {
      case 0:
      case 1:
      case 2:
        d[at] ^= uint8_t(1u << rng.Below(8));
        break;
      case 3:
      case 4:
        d[at] = uint8_t(rng.Next());
        break;
      case 5:
        // As at is below the size, a cut drops at least one byte; it may leave none, which ends
        // the loop.
        d.resize(at);
        break;
      case 6:
        for (uint32_t i = rng.Below(64); i > 0; --i) d.push_back(uint8_t(rng.Next()));
        break;
      default:
        // A header field: the first 24 bytes hold the sizes and offsets.
        if (d.size() > 0)
          d[rng.Below(uint32_t(std::min<size_t>(24, d.size())))] = uint8_t(rng.Next());
        break;
    }
  }
  return d;
}

uint32_t FuzzCases(uint32_t dflt) {
  const char* v = std::getenv("HANDSET_FUZZ_CASES");
  // A variable set to an empty string counts as unset.
  if (v == nullptr || v[0] == 0) return dflt;
  return uint32_t(std::strtoul(v, nullptr, 10));
}

}  // namespace fdtest
