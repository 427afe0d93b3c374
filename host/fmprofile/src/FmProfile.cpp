// Host layer of the FM profile and the FM device (FmProfile.h).
#include "fmprofile/FmProfile.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <mutex>

// Stands in for the FM stack by writing the calls it gets into a trace instead of driving a radio.
// Most profile calls do nothing but format their arguments through Record; a few also read or
// change the control block or the test settings. Events travel the other way: FmProfileDeliver
// passes them to the callback registered for the FM slot. One mutex guards the trace, callback and
// pool setting, but profile calls access the control block without it.
tBTC_FM_CB btc_fm_cb;

namespace {

struct State {
  std::vector<std::string> calls;
  tBTA_FM_CBACK slot14 = nullptr;
  bool poolEmpty = false;
};

std::mutex gLock;
// Allocated once and never freed, so it remains usable while static objects are destroyed at exit;
// a reset assigns new contents to the same object.
State* gState = new State();

// Formats before taking the lock and cuts text beyond 159 characters. The mutex is not recursive,
// so a caller must not hold gLock.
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
void BTC_FmSetScanStep(UINT8 step) { Record("BTC_FmSetScanStep(%u)", step); }
void BTC_FmSetSNRThresh(UINT8 thresh) { Record("BTC_FmSetSNRThresh(%u)", thresh); }
void BTC_FmSetPreScanQualThresh(UINT8 quality, UINT8 a, UINT8 b, UINT8 c) {
  Record("BTC_FmSetPreScanQualThresh(%u, %u, %u, %u)", quality, a, b, c);
}
void BTC_FmTuneFreq(UINT16 freq) { Record("BTC_FmTuneFreq(%u)", freq); }
void BTC_FmRouteAudio(UINT8 path, UINT8 flags) { Record("BTC_FmRouteAudio(%u, %u)", path, flags); }
void BTC_FmMuteAudio(BOOL mute) { Record("BTC_FmMuteAudio(%d)", int(mute)); }
void BTC_FmEnableLiveRssi(BOOL on) { Record("BTC_FmEnableLiveRssi(%d)", int(on)); }
// Leaves no trace entry, and no profile call here sets the flag: whoever needs it true must write
// the control block.
BOOL BTC_FmIsEnabled() { return btc_fm_cb.enabled; }
void BTC_FmSearchFreq(UINT8 mode) { Record("BTC_FmSearchFreq(%u)", mode); }
void BTC_FmScanAbort() { Record("BTC_FmScanAbort()"); }
INT8 BTC_FmGetAfThresh() { return 20; }
void BTA_FmReadAudioQuality(BOOL on) {
  Record("BTA_FmReadAudioQuality(%d)", int(on));
  btc_fm_cb.fm_live_update = on;
}
void BTA_FmRDSResetDecoder(UINT8 app_id) { Record("BTA_FmRDSResetDecoder(%u)", app_id); }
// Mode, scan mode and condition are left out of the trace, so a test cannot check them there.
void BTA_FmComboSearch(UINT16 start, UINT16 end, UINT8 rssi, UINT8 direction, UINT8, UINT8,
                       const tBTA_FM_SCH_RDS_COND*) {
  Record("BTA_FmComboSearch(%u, %u, %u, %u)", start, end, rssi, direction);
}
void BTA_FmSearchFreq(UINT8 mode, UINT8 rssi, const tBTA_FM_SCH_RDS_COND* cond) {
  if (cond == nullptr)
    Record("BTA_FmSearchFreq(0x%X, %u)", mode, rssi);
  else
    Record("BTA_FmSearchFreq(0x%X, %u, type %u value %u)", mode, rssi, cond->cond_type,
           cond->cond_val);
}
void BTA_FmSetRDSMode(BOOL rds_on, BOOL af_on, const tBTA_FM_AF_PARAM* af) {
  if (af == nullptr)
    Record("BTA_FmSetRDSMode(%d, %d)", int(rds_on), int(af_on));
  else
    Record("BTA_FmSetRDSMode(%d, %d, pi 0x%04X)", int(rds_on), int(af_on), af->pi_code);
}
void BTA_FmTuneFreq(UINT16 freq) { Record("BTA_FmTuneFreq(%u)", freq); }

void* GKI_getbuf(UINT16 size) {
  {
    std::lock_guard<std::mutex> g(gLock);
    if (gState->poolEmpty) return nullptr;
  }
  // The buffer comes zeroed.
  return std::calloc(1, size);
}
void GKI_freebuf(void* buffer) { std::free(buffer); }

void OemFmRadioEnableDevice(OemBtemNotifCback notify) {
  Record("OemFmRadioEnableDevice()");
  // The call is recorded first and no lock is held here, so calls made by the notification are
  // traced after it.
  if (notify != nullptr) notify(TRUE);
}
void OemFmRadioDisableDevice(OemBtemNotifCback notify) {
  Record("OemFmRadioDisableDevice()");
  if (notify != nullptr) notify(TRUE);
}
void OemBluetoothBtemCbFuncRegister(int slot, tBTA_FM_CBACK callback) {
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
    // The pointer is copied under the lock but called after its release: a callback that makes a
    // profile call reaches Record, which would deadlock on a held gLock.
    cb = gState->slot14;
  }
  if (cb == nullptr) return false;
  cb(event, &data);
  return true;
}

std::vector<std::string> FmProfileCalls(size_t from) {
  std::lock_guard<std::mutex> g(gLock);
  // A position at or past the end gives an empty list. With a mark of 3 and two later calls,
  // entries 3 and 4 are returned.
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

// Marks taken earlier lose their meaning, since the trace starts again at 0.
void FmProfileReset() {
  std::lock_guard<std::mutex> g(gLock);
  *gState = State();
  btc_fm_cb = tBTC_FM_CB{};
}
