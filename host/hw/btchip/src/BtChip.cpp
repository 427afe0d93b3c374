// The Bluetooth/FM chip's test interface (BtChip.h).
#include "btchip/BtChip.h"

#include <cstdio>
#include <map>
#include <mutex>

namespace {

constexpr BtaFmConfig kFmDefaults = {
    /*fm_snr_thresh*/ 10,     /*fm_pscan_qual_thresh*/ 12,
    /*start_snr*/ 20,         /*stop_snr*/ 10,
    /*start_rssi*/ -70,       /*stop_rssi*/ -80,
    /*start_mute*/ 8,         /*stop_atten*/ -20,
    /*mute_rate*/ 4,          /*snr40*/ -40,
    /*rssi_thresh_audio*/ -90};

struct Chip {
  std::mutex lock;
  std::vector<std::string> calls;
  bool testMode = false;
  bool refuseNext = false;
  int carrier = -1;
  int fmVolume = -1;
  int fmDeemphasis = -1;
  std::map<uint32_t, uint32_t> registers;
  std::string hw, sw, patch;
};
Chip& TheChip() {
  static Chip chip;
  return chip;
}

void Record(Chip& c, const char* format, unsigned a = 0, unsigned b = 0) {
  char line[64];
  std::snprintf(line, sizeof line, format, a, b);
  c.calls.emplace_back(line);
}

void CopyText(const std::string Chip::*field, char* out, size_t size) {
  if (out == nullptr || size == 0) return;
  Chip& c = TheChip();
  std::lock_guard<std::mutex> g(c.lock);
  std::snprintf(out, size, "%s", (c.*field).c_str());
}

}  // namespace

BtaFmConfig bta_fm_cfg = kFmDefaults;

bool BTC_EnableRfTestMode(const uint8_t bdAddr[6]) {
  Chip& c = TheChip();
  std::lock_guard<std::mutex> g(c.lock);
  char line[64];
  std::snprintf(line, sizeof line, "rf-test on %02X:%02X:%02X:%02X:%02X:%02X", bdAddr[5], bdAddr[4],
                bdAddr[3], bdAddr[2], bdAddr[1], bdAddr[0]);
  c.calls.emplace_back(line);
  if (c.refuseNext) {
    c.refuseNext = false;
    return false;
  }
  c.testMode = true;
  return true;
}

bool BTC_DisableRfTestMode() {
  Chip& c = TheChip();
  std::lock_guard<std::mutex> g(c.lock);
  Record(c, "rf-test off");
  const bool was = c.testMode;
  c.testMode = false;
  c.carrier = -1;
  return was;
}

bool BTC_IsRfTestMode() {
  Chip& c = TheChip();
  std::lock_guard<std::mutex> g(c.lock);
  return c.testMode;
}

void BTC_SetTxCarrierFreq(uint8_t offset) {
  Chip& c = TheChip();
  std::lock_guard<std::mutex> g(c.lock);
  Record(c, "tx-carrier %u", offset);
  c.carrier = offset;
}

uint32_t BTC_super_peek(uint32_t address) {
  Chip& c = TheChip();
  std::lock_guard<std::mutex> g(c.lock);
  Record(c, "peek %u", address);
  auto it = c.registers.find(address);
  return it == c.registers.end() ? 0 : it->second;
}

void BTC_super_poke(uint32_t address, uint32_t value) {
  Chip& c = TheChip();
  std::lock_guard<std::mutex> g(c.lock);
  Record(c, "poke %u %u", address, value);
  c.registers[address] = value;
}

void BTA_FmVolumeControl(uint16_t volume) {
  Chip& c = TheChip();
  std::lock_guard<std::mutex> g(c.lock);
  Record(c, "fm-volume %u", volume);
  c.fmVolume = volume;
}

void BTA_FmConfigDeemphasis(uint8_t deemphasis) {
  Chip& c = TheChip();
  std::lock_guard<std::mutex> g(c.lock);
  Record(c, "fm-deemphasis %u", deemphasis);
  c.fmDeemphasis = deemphasis;
}

int BTA_FmQualThreshTestScreen(BtaScreenLine show) {
  uint8_t threshold = 0;
  {
    Chip& c = TheChip();
    std::lock_guard<std::mutex> g(c.lock);
    Record(c, "fm-qual-screen");
    threshold = bta_fm_cfg.fm_pscan_qual_thresh;
  }
  char line[40];
  std::snprintf(line, sizeof line, "FM Qual Threshold : %u", static_cast<unsigned>(threshold));
  if (show != nullptr) {
    show(0, "## BTA FM Test");
    show(1, line);
  }
  return 2;
}

std::vector<std::string> BtChipCalls() {
  Chip& c = TheChip();
  std::lock_guard<std::mutex> g(c.lock);
  return c.calls;
}

void BtChipRefuseNext() {
  Chip& c = TheChip();
  std::lock_guard<std::mutex> g(c.lock);
  c.refuseNext = true;
}

int BtChipCarrierOffset() {
  Chip& c = TheChip();
  std::lock_guard<std::mutex> g(c.lock);
  return c.carrier;
}
int BtChipFmVolume() {
  Chip& c = TheChip();
  std::lock_guard<std::mutex> g(c.lock);
  return c.fmVolume;
}
int BtChipFmDeemphasis() {
  Chip& c = TheChip();
  std::lock_guard<std::mutex> g(c.lock);
  return c.fmDeemphasis;
}

void BTC_GetHwVersion(char* out, size_t size) { CopyText(&Chip::hw, out, size); }
void BTC_GetSwVersion(char* out, size_t size) { CopyText(&Chip::sw, out, size); }
void BTC_GetPatchFileName(char* out, size_t size) { CopyText(&Chip::patch, out, size); }

void BtChipSetIdentity(const char* hw, const char* sw, const char* patch) {
  Chip& c = TheChip();
  std::lock_guard<std::mutex> g(c.lock);
  c.hw = hw != nullptr ? hw : "";
  c.sw = sw != nullptr ? sw : "";
  c.patch = patch != nullptr ? patch : "";
}

void BtChipReset() {
  Chip& c = TheChip();
  std::lock_guard<std::mutex> g(c.lock);
  c.calls.clear();
  c.testMode = false;
  c.refuseNext = false;
  c.carrier = c.fmVolume = c.fmDeemphasis = -1;
  c.registers.clear();
  bta_fm_cfg = kFmDefaults;
}
