// Host layer of the FM profile and the FM device (FmProfile.h).
#include "fmprofile/FmProfile.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <mutex>

// Recording a call does not change this block, except for the live-update switch below; the other
// fields hold what the glue or a test writes. It is not guarded by gLock.
tBTC_FM_CB btc_fm_cb;

namespace {

struct State {
  std::vector<std::string> calls;
  tBTA_FM_CBACK slot14 = nullptr;
  bool poolEmpty = false;
};

std::mutex gLock;
State* gState = new State();

// Formats before taking the lock, and cuts an entry at 159 characters.
void Record(const char* format, ...) {
  char text[160];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  std::lock_guard<std::mutex> g(gLock);
  gState->calls.push_back(text);
}

}  // namespace

void BTC_FmDisable() { Record("BTC_FmDisable()"); }
void BTC_FmCfgBlendMute() { Record("BTC_FmCfgBlendMute()"); }
void BTC_FmSetScanStep(uint8_t step) { Record("BTC_FmSetScanStep(%u)", step); }
void BTC_FmSetSNRThresh(uint8_t thresh) { Record("BTC_FmSetSNRThresh(%u)", thresh); }
void BTC_FmSetPreScanQualThresh(uint8_t quality, uint8_t a, uint8_t b, uint8_t c) {
  Record("BTC_FmSetPreScanQualThresh(%u, %u, %u, %u)", quality, a, b, c);
}
void BTC_FmTuneFreq(uint16_t freq) { Record("BTC_FmTuneFreq(%u)", freq); }
void BTC_FmRouteAudio(uint8_t path, uint8_t flags) {
  Record("BTC_FmRouteAudio(%u, %u)", path, flags);
}
void BTC_FmMuteAudio(int mute) { Record("BTC_FmMuteAudio(%d)", int(mute)); }
void BTC_FmEnableLiveRssi(int on) { Record("BTC_FmEnableLiveRssi(%d)", int(on)); }
// Answers from the control block and leaves no trace entry, so a test must set the field itself.
int BTC_FmIsEnabled() { return btc_fm_cb.enabled; }
void BTC_FmSearchFreq(uint8_t mode) { Record("BTC_FmSearchFreq(%u)", mode); }
void BTC_FmScanAbort() { Record("BTC_FmScanAbort()"); }
int8_t BTC_FmGetAfThresh() { return 20; }
void BTA_FmReadAudioQuality(int on) {
  Record("BTA_FmReadAudioQuality(%d)", int(on));
  btc_fm_cb.fm_live_update = on;
}
void BTA_FmRDSResetDecoder(uint8_t app_id) { Record("BTA_FmRDSResetDecoder(%u)", app_id); }
// The two modes and the condition do not reach the trace, so a test cannot check them there.
void BTA_FmComboSearch(uint16_t start, uint16_t end, uint8_t rssi, uint8_t direction, uint8_t,
                       uint8_t, const tBTA_FM_SCH_RDS_COND*) {
  Record("BTA_FmComboSearch(%u, %u, %u, %u)", start, end, rssi, direction);
}
void BTA_FmSearchFreq(uint8_t mode, uint8_t rssi, const tBTA_FM_SCH_RDS_COND* cond) {
  // The condition is read during the call and its pointer is not kept.
  if (cond == nullptr)
    Record("BTA_FmSearchFreq(0x%X, %u)", mode, rssi);
  else
    Record("BTA_FmSearchFreq(0x%X, %u, type %u value %u)", mode, rssi, cond->cond_type,
           cond->cond_val);
}
void BTA_FmSetRDSMode(int rds_on, int af_on, const tBTA_FM_AF_PARAM* af) {
  // Of the AF parameters only the PI code is traced, as four hex digits: 0x12 gives "pi 0x0012".
  if (af == nullptr)
    Record("BTA_FmSetRDSMode(%d, %d)", int(rds_on), int(af_on));
  else
    Record("BTA_FmSetRDSMode(%d, %d, pi 0x%04X)", int(rds_on), int(af_on), af->pi_code);
}
void BTA_FmTuneFreq(uint16_t freq) { Record("BTA_FmTuneFreq(%u)", freq); }

void* GKI_getbuf(uint16_t size) {
  {
    std::lock_guard<std::mutex> g(gLock);
    if (gState->poolEmpty) return nullptr;
  }
  // The buffer comes zeroed from the C heap, so it must go back through GKI_freebuf.
  return std::calloc(1, size);
}
void GKI_freebuf(void* buffer) { std::free(buffer); }

void OemFmRadioEnableDevice(OemBtemNotifCback notify) {
  Record("OemFmRadioEnableDevice()");
  // Runs after the record and before the return, with 1 each time: calls made by the notification
  // follow this one in the trace, and the caller's state must be ready beforehand.
  if (notify != nullptr) notify(1);
}
void OemFmRadioDisableDevice(OemBtemNotifCback notify) {
  Record("OemFmRadioDisableDevice()");
  if (notify != nullptr) notify(1);
}
void OemBluetoothBtemCbFuncRegister(int slot, tBTA_FM_CBACK callback) {
  // Other slots are ignored without an entry. A second registration for the FM slot replaces the
  // first.
  if (slot != OEM_BTEM_FM_SLOT) return;
  std::lock_guard<std::mutex> g(gLock);
  gState->slot14 = callback;
}
void OemBluetoothBtemCbFuncDeregister(int slot) {
  if (slot != OEM_BTEM_FM_SLOT) return;
  std::lock_guard<std::mutex> g(gLock);
  gState->slot14 = nullptr;
}

bool FmProfileDeliver(tBTA_FM_EVT event, const tBTA_FM& data) {
  tBTA_FM_CBACK cb;
  {
    std::lock_guard<std::mutex> g(gLock);
    // Copied so that the callback runs without the lock. It may make profile calls, which take
    // gLock again in Record, and a std::mutex locked twice by one thread would deadlock.
    cb = gState->slot14;
  }
  if (cb == nullptr) return false;
  cb(event, &data);
  return true;
}

std::vector<std::string> FmProfileCalls(size_t from) {
  std::lock_guard<std::mutex> g(gLock);
  // A mark with no calls after it gives an empty list. With a mark of 5 and two more calls,
  // entries 5 and 6 come back.
  if (from >= gState->calls.size()) return {};
  return std::vector<std::string>(gState->calls.begin() + long(from), gState->calls.end());
}

size_t FmProfileMark() {
  std::lock_guard<std::mutex> g(gLock);
  return gState->calls.size();
}

void FmProfileSetBufferPoolEmpty(bool empty) {
  std::lock_guard<std::mutex> g(gLock);
  gState->poolEmpty = empty;
}

void FmProfileReset() {
  // Marks taken before a reset no longer fit, since the trace starts again at 0.
  std::lock_guard<std::mutex> g(gLock);
  *gState = State();
  btc_fm_cb = tBTC_FM_CB{};
}
