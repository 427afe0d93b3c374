// Helpers of the sound tests (AudioTestSupport.h).
#include "AudioTestSupport.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Harness.h"
#include "chipkit/KitSerial.h"
#include "dsp/DspKit.h"
#include "poly.h"

namespace audiotest {

std::string Amp(int reg, unsigned value) {
  // The register prints in decimal and the value as at least two upper-case hex digits. The
  // searches below compare whole strings, so one differing character means no match.
  char b[40];
  std::snprintf(b, sizeof b, "i2c 0x9A[%d] = 0x%02X", reg, value);
  return b;
}

std::string Dsp(unsigned command, unsigned a, unsigned bb, unsigned c) {
  char b[64];
  std::snprintf(b, sizeof b, "post_msg(%u, 0x%X, 0x%X, 0x%X)", command, a, bb, c);
  return b;
}

// Command 12 takes the address first, then the value; the unused third argument still shows as 0x0
// in the text.
std::string DspWrite(unsigned address, unsigned value) { return Dsp(12, address, value, 0); }

std::string Analog(unsigned value) {
  char b[48];
  std::snprintf(b, sizeof b, "reg 0x08880080 = 0x%08X", value);
  return b;
}

// Gives the first match at or after `from`, or -1; a `from` at or past the end also gives -1.
long IndexOf(const std::vector<std::string>& calls, const std::string& call, size_t from) {
  for (size_t i = from; i < calls.size(); ++i)
    if (calls[i] == call) return long(i);
  return -1;
}

bool Has(const std::vector<std::string>& calls, const std::string& call) {
  return IndexOf(calls, call) >= 0;
}

size_t Count(const std::vector<std::string>& calls, const std::string& call) {
  size_t n = 0;
  for (const std::string& c : calls) n += c == call;
  return n;
}

std::vector<std::string> Only(const std::vector<std::string>& calls, const std::string& prefix) {
  // A call shorter than the prefix never matches, and an empty prefix keeps every call.
  std::vector<std::string> out;
  for (const std::string& c : calls)
    if (c.compare(0, prefix.size(), prefix) == 0) out.push_back(c);
  return out;
}

bool InOrder(const std::vector<std::string>& calls, const std::vector<std::string>& expected) {
  size_t at = 0;
  for (const std::string& e : expected) {
    long i = IndexOf(calls, e, at);
    // Must come before the cast below: -1 would wrap to 0 there and restart the search at the
    // front.
    if (i < 0) return false;
    // Stepping past the match makes a repeated entry need its own call: for calls A, B, A,
    // expecting A, A matches 0 and 2, while B, B fails.
    at = size_t(i) + 1;
  }
  return true;
}

void RunAudio(const std::function<void()>& body) {
  RunInKernel([&] {
    AudioHwReset();
    body();
  });
}

void StartRinger() {
  DspKitReset();
  TASK_ASSERT(ASSERT_EQ(1, POLY_Run()));
}

std::vector<std::string> RingerTrace() {
  // The number that follows `key` in `line`.
  auto after = [](const std::string& line, const char* key) {
    // A missing key gives "?"; otherwise atol reads up to the first non-digit, so "parm1=1, x"
    // gives "1".
    const size_t at = line.find(key);
    return at == std::string::npos ? std::string("?")
                                   : std::to_string(std::atol(line.c_str() + at + strlen(key)));
  };
  std::vector<std::string> out;
  for (const std::string& l : KitSerialLines()) {
    // rfind at position 0 matches only at the start of the line; lines with none of these
    // beginnings are dropped.
    if (l.rfind("POLY_Start:", 0) == 0)
      out.push_back("start " + after(l, "MidiSize="));
    else if (l.rfind("POLY_ProcessMsg: POLY_MSG_STOP", 0) == 0)
      out.push_back("stop");
    else if (l.rfind("POLY_ProcessMsg: POLY_MSG_CANCEL:", 0) == 0)
      out.push_back("cancel " + after(l, "parm1="));
    else if (l.rfind("POLY_ProcessMsg: POLY_MSG_PAUSE:", 0) == 0)
      out.push_back("pause " + after(l, "parm1="));
  }
  return out;
}

}  // namespace audiotest
