// A stand-in for the Bluetooth/FM chip in tests of the FM radio's test
// mode: a kit task that watches the FM profile's call trace and answers
// the calls the way the chip does (the enabling sequence step by step, a
// tune with its tune event, a disable with the disable event), one tick
// after each call. Held in scope for the time a test needs the receiver;
// silent, it lets a test see the callers give up waiting.
//
// Relies on the FM profile's host layer and the chip kit's tasks.
#pragma once

#include <cstdio>
#include <string>

#include "chipkit/ChipKit.h"
#include "fmprofile/FmProfile.h"

namespace fmchip {

struct State {
  size_t seen = 0;
  bool running = false;
  bool stopped = true;
};
inline State& Chip() {
  static State s;
  return s;
}

inline void Answer(const std::string& call) {
  tBTA_FM d{};
  unsigned freq = 0;
  if (call == "OemFmRadioEnableDevice()") {
    FmProfileDeliver(BTA_FM_ENABLE_EVT, d);
  } else if (call == "BTC_FmCfgBlendMute()") {
    FmProfileDeliver(BTA_FM_CFG_BLEND_MUTE_EVT, d);
  } else if (call.rfind("BTC_FmSetScanStep(", 0) == 0) {
    FmProfileDeliver(BTA_FM_SCAN_STEP_EVT, d);
  } else if (std::sscanf(call.c_str(), "BTA_FmTuneFreq(%u)", &freq) == 1) {
    d.freq = UINT16(freq);
    FmProfileDeliver(BTA_FM_TUNE_EVT, d);
  } else if (call == "BTC_FmDisable()") {
    FmProfileDeliver(BTA_FM_DISABLE_EVT, d);
  }
}

inline void Run() {
  while (Chip().running) {
    const std::vector<std::string> calls = FmProfileCalls(Chip().seen);
    Chip().seen += calls.size();
    for (const std::string& c : calls) Answer(c);
    OSTASK_Sleep(1);
  }
  Chip().stopped = true;
}

// Starts answering with the calls made from now on; the destructor stops
// the task and waits for it to end.
class Answering {
 public:
  Answering() {
    Chip().seen = FmProfileMark();
    Chip().running = true;
    Chip().stopped = false;
    ok_ = OSTASK_Create(Run, "FMCHIP", 36, 4096) != nullptr;
  }
  ~Answering() {
    Chip().running = false;
    while (ok_ && !Chip().stopped) OSTASK_Sleep(1);
  }
  bool started() const { return ok_; }
  Answering(const Answering&) = delete;
  Answering& operator=(const Answering&) = delete;

 private:
  bool ok_ = false;
};

}  // namespace fmchip
