// Recording stand-ins of the multimedia adaptation and the AV services
// (MediaPort.h): each call goes to the audio hardware model's trace with
// its arguments; results are the settings a test gave.
//
// Relies on the audio hardware model's trace and the chip kit's messages.
#include "mediaport/MediaPort.h"

#include <audio/AudioHw.h>

#include <map>
#include <mutex>

UInt32 CalledPlayAPI = 0;
Int32 hYamahaOwnerPlayer = -1;
AvPlayerInfo* avPlayerInfo[AV_PLAYER_COUNT];

namespace {

struct Settings {
  std::map<Int32, UInt32> laptime;
  UInt32 states[SSM_SNDPRIO_COUNT] = {};
  std::map<UInt32, AvVolPreset> presets;
  AvVolPreset lookup{};
  AvPlayerInfo players[AV_PLAYER_COUNT] = {};
};

std::mutex gLock;
Settings* gSettings = new Settings();

UInt32 Word(const InterTaskMsg_t* m, int i) {
  if (m == nullptr || m->dataBuf == nullptr || m->dataLength < (i + 1) * 4) return 0;
  return static_cast<const UInt32*>(m->dataBuf)[i];
}

// A call of one argument recorded as "name(argument)"; the call succeeds (0).
UInt32 Recorded(const char* name, UInt32 argument) {
  AudioHwRecord("%s(%u)", name, argument);
  return 0;
}

}  // namespace

void ZozeCB(InterTaskMsg_t* message) {
  AudioHwRecord("ZozeCB(player %d, code %u)", Int32(Word(message, 0)), Word(message, 1));
}

void DtmfCB(InterTaskMsg_t* message) {
  AudioHwRecord("DtmfCB(player %d)", Int32(Word(message, 0)));
}

void _AMRCB(UInt32 messageId, Int32 value) { AudioHwRecord("_AMRCB(%u, %d)", messageId, value); }

void _OemAvRecorderBCOMCB(UInt32 messageId, void* /*data*/) {
  AudioHwRecord("_OemAvRecorderBCOMCB(0x%X)", messageId);
}

void OemMmeRecordCB(UInt32 messageId, void* /*data*/) {
  AudioHwRecord("OemMmeRecordCB(0x%X)", messageId);
}

void MPEG4_Video_Display_Resp(void* /*data*/, UInt32 length) {
  AudioHwRecord("MPEG4_Video_Display_Resp(%u)", length);
}

void MPEG4_Video_Close_Resp() { AudioHwRecord("MPEG4_Video_Close_Resp()"); }

UInt32 Play_Init(PlayerConfig_t* config) {
  if (config == nullptr) {
    AudioHwRecord("Play_Init(null)");
    return 0;
  }
  // The player plays with sound at its own volume, whatever the client asked.
  config->audioEnable = 1;
  config->volumn = 30;
  AudioHwRecord("Play_Init(%ux%u, audio %u, volume %u, loops %u)", config->width, config->height,
                config->audioEnable, config->volumn, config->loopNum);
  return 0;
}

UInt32 Play_Open(void* /*request*/) {
  AudioHwRecord("Play_Open()");
  return 0;
}

UInt32 Play_Start(uintptr_t a, uintptr_t b, uintptr_t c, uintptr_t d) {
  AudioHwRecord("Play_Start(%lu, %lu, %lu, %lu)", (unsigned long)a, (unsigned long)b,
                (unsigned long)c, (unsigned long)d);
  CalledPlayAPI = 1;
  return 0;
}

UInt32 Play_Pause(UInt32 player) { return Recorded("Play_Pause", player); }
UInt32 Play_Resume(UInt32 player) { return Recorded("Play_Resume", player); }
UInt32 Play_Stop(UInt32 player) { return Recorded("Play_Stop", player); }
UInt32 Play_Close(UInt32 player) { return Recorded("Play_Close", player); }

void GL_MediaPlayer_SetResponse(UInt32 operation, UInt32 result) {
  AudioHwRecord("GL_MediaPlayer_SetResponse(%u, %u)", operation, result);
}

UInt32 Record_GetHandler() { return 1; }
UInt32 Record_RecordPause(UInt32 handler) { return Recorded("Record_RecordPause", handler); }
UInt32 Record_RecordResume(UInt32 handler) { return Recorded("Record_RecordResume", handler); }
UInt32 Record_RecordStop(UInt32 handler) { return Recorded("Record_RecordStop", handler); }
UInt32 Record_AudioRecordStop() {
  AudioHwRecord("Record_AudioRecordStop()");
  return 0;
}
UInt32 Record_VideoRecordStop() {
  AudioHwRecord("Record_VideoRecordStop()");
  return 0;
}
UInt32 Record_Test_StartRecord() {
  AudioHwRecord("Record_Test_StartRecord()");
  return 0;
}
UInt32 Record_Test_StopRecord() {
  AudioHwRecord("Record_Test_StopRecord()");
  return 0;
}

UInt32 _AvGetCurrentLaptimeZozePlayer(Int32 player) {
  std::lock_guard<std::mutex> g(gLock);
  auto it = gSettings->laptime.find(player);
  return it == gSettings->laptime.end() ? 0 : it->second;
}

void MediaPortSetLaptime(Int32 player, UInt32 ms) {
  std::lock_guard<std::mutex> g(gLock);
  gSettings->laptime[player] = ms;
}

AvPlayerInfo* MediaPortPlayer(int player) {
  if (player < 0 || player >= AV_PLAYER_COUNT) return nullptr;
  std::lock_guard<std::mutex> g(gLock);
  if (avPlayerInfo[player] == nullptr) {
    gSettings->players[player] = AvPlayerInfo{};
    gSettings->players[player].hSndChannel = -1;
    avPlayerInfo[player] = &gSettings->players[player];
  }
  return avPlayerInfo[player];
}

UInt32 OemAvGetMultiCh() { return 1; }

bool OemAvIsPaused(Int32 player) {
  if (player < 0 || player >= AV_PLAYER_COUNT || avPlayerInfo[player] == nullptr) return false;
  AvPlayerState s = avPlayerInfo[player]->state;
  return s == AV_PLAYER_STATE_PAUSED || s == AV_PLAYER_STATE_PAUSING;
}

bool OemAvOutputMute(Int32 player) {
  AudioHwRecord("OemAvOutputMute(%d)", player);
  return player >= 0 && player < AV_PLAYER_COUNT;
}

bool OemAvOutputUnMute(Int32 player) {
  AudioHwRecord("OemAvOutputUnMute(%d)", player);
  if (player < 0 || player >= AV_PLAYER_COUNT) return false;
  return avPlayerInfo[player] == nullptr || !avPlayerInfo[player]->outDevMute;
}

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

void MediaPortReset() {
  std::lock_guard<std::mutex> g(gLock);
  *gSettings = Settings();
  for (AvPlayerInfo*& p : avPlayerInfo) p = nullptr;
  CalledPlayAPI = 0;
  hYamahaOwnerPlayer = -1;
}
