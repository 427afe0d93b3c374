// The demand-paged AV services' host layer (MediaPort.h): the settings a
// test gives, kept under one lock.
#include "mediaport/MediaPort.h"

#include <map>
#include <mutex>

namespace {

struct Settings {
  std::map<UInt32, UInt32> items;
  UInt32 states[SSM_SNDPRIO_COUNT] = {};
  std::map<UInt32, AvVolPreset> presets;
  AvVolPreset lookup{};
  SsmSoundCallback callbacks[SSM_SOUND_SLOTS] = {};
};

std::mutex gLock;
Settings* gSettings = new Settings();

}  // namespace

bool SsmGetSoundState(UInt32 priority, UInt32* type, UInt32* state) {
  std::lock_guard<std::mutex> g(gLock);
  if (type != nullptr) *type = 0;
  if (state != nullptr)
    *state = priority < SSM_SNDPRIO_COUNT ? gSettings->states[priority] : SSM_SNDSTATE_NONE;
  return true;
}

void MediaPortSetSoundState(UInt32 priority, UInt32 state) {
  std::lock_guard<std::mutex> g(gLock);
  if (priority < SSM_SNDPRIO_COUNT) gSettings->states[priority] = state;
}

bool SsmRegisterSoundCallback(UInt32 slot, SsmSoundCallback callback) {
  if (slot >= SSM_SOUND_SLOTS || callback == nullptr) return false;
  {
    std::lock_guard<std::mutex> g(gLock);
    gSettings->callbacks[slot] = callback;
  }
  callback(SSM_SNDCMD_PLAY);
  return true;
}

bool SsmUnregisterSoundCallback(UInt32 slot) {
  std::lock_guard<std::mutex> g(gLock);
  if (slot >= SSM_SOUND_SLOTS || gSettings->callbacks[slot] == nullptr) return false;
  gSettings->callbacks[slot] = nullptr;
  return true;
}

SsmSoundCallback MediaPortSoundCallback(UInt32 slot) {
  std::lock_guard<std::mutex> g(gLock);
  return slot < SSM_SOUND_SLOTS ? gSettings->callbacks[slot] : nullptr;
}

void MediaPortSoundCommand(UInt32 slot, UInt32 command) {
  const SsmSoundCallback callback = MediaPortSoundCallback(slot);
  if (callback != nullptr) callback(command);
}

const AvVolPreset* AvVolMgrLookupPresetById(UInt32 presetID) {
  std::lock_guard<std::mutex> g(gLock);
  auto it = gSettings->presets.find(presetID);
  if (it != gSettings->presets.end()) return &it->second;
  gSettings->lookup = AvVolPreset{presetID, 0};
  return &gSettings->lookup;
}

void MediaPortSetPreset(UInt32 presetID, UInt8 volumetableID) {
  std::lock_guard<std::mutex> g(gLock);
  gSettings->presets[presetID] = AvVolPreset{presetID, volumetableID};
}

UInt32 SsmGetSoundItem(UInt32 item) {
  std::lock_guard<std::mutex> g(gLock);
  auto it = gSettings->items.find(item);
  return it == gSettings->items.end() ? 0 : it->second;
}

void MediaPortSetSoundItem(UInt32 item, UInt32 value) {
  std::lock_guard<std::mutex> g(gLock);
  gSettings->items[item] = value;
}

void MediaPortReset() {
  std::lock_guard<std::mutex> g(gLock);
  *gSettings = Settings();
}
