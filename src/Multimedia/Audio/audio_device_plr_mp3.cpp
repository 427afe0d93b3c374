// Two devices of the audio sessions (audio_device.h): PLR plays MIDI and
// SMAF ringtones through the polyphonic ringer; MP3 records the FM radio
// as MP3 through the FM driver's recording path.
//
// Relies on the polyphonic ringer's task and parser (src/omx_/poly) with
// the synthesizer kit's current source, the kit's audio codec interface,
// DSP command queue and FM driver (host/hw/audio), and the audio manager's
// ramp-down.
#include "audio_device.h"
#include "haud_gain.h"
#include "mqsynth/MqKit.h"
#include "parser.h"
#include "poly.h"

namespace {

// ---- PLR ------------------------------------------------------------------------------------

struct Plr {
  MMHANDLE handle = 0;
  UInt8* data = nullptr;
  UInt32 length = 0;
  UInt32 offset = 0;
  UInt32 volume = 0, channel = 0;
  bool ramped = false;
};
Plr gPlr;

// The ringer's end reasons are the done types the sessions take: 0 stopped,
// 1 played to its end.
static_assert(POLY_END_STOPPED == 0 && POLY_END_PLAYED == 1);
void PolyRingerEndCB(int doneType) {
  if (gPlr.handle != 0) AudioDev_Notify(AUDIODEV_NOTIFY_STOP, gPlr.handle, 1, UInt32(doneType));
}

UInt32 PLR_Init() {
  HAUD_Log("[AUDIO] PLR_Init");
  gPlr = Plr();
  return 1;
}

UInt32 PLR_QuerySupport(UInt32 mode, UInt32 format, UInt32 link) {
  HAUD_Log("[AUDIO] PLR_QuerySupport = tMode:%u, tFormat:%u, tLink:%u", mode, format, link);
  return gPlr.handle == 0 && mode == AUDIO_MODE_PLAYBACK && link == AUDIO_LINK_NEAR &&
         (format == MEDIA_MIDI || format == MEDIA_SMAF);
}

UInt32 PLR_Open(MMHANDLE handle, UInt32 /*mode*/, UInt32 /*format*/, UInt32 /*link*/) {
  HAUD_Log("[AUDIO] PLR_Open = handler:%u", handle);
  if (gPlr.handle != 0) return 0;
  gPlr = Plr();
  gPlr.handle = handle;
  return AUDIODEV_FILL_BUFFER;
}

UInt32 PLR_Load(MMHANDLE handle, UInt8* data, UInt32 length) {
  HAUD_Log("[AUDIO] PLR_Load = handler:%u", handle);
  if (handle != gPlr.handle) return 0;
  gPlr.data = data;
  gPlr.length = length;
  return 1;
}

UInt32 PLR_SetParam(MMHANDLE handle, UInt32 item, uintptr_t value) {
  HAUD_Log("[AUDIO] PLR_SetParam = handler:%u", handle);
  if (handle != gPlr.handle || item != AUDIO_SET_PLR_MODE) return 0;
  // The value is the address of the ringer's 20-byte parameter command.
  if (value == 0) return 0;
  return UInt32(POLY_SetParams(reinterpret_cast<const UInt8*>(value)));
}

UInt32 PLR_GetParam(MMHANDLE handle, UInt32 item, uintptr_t* value) {
  HAUD_Log("[AUDIO] PLR_GetParam = handler:%u", handle);
  if (handle != gPlr.handle || item != AUDIO_GET_PLR_MODE || value == nullptr) return 0;
  // The value holds the address of the ringer's query record, answered in
  // place.
  if (*value == 0) return 0;
  return UInt32(POLY_GetParams(reinterpret_cast<void*>(*value)));
}

UInt32 PLR_Seek(MMHANDLE handle, UInt32 position) {
  HAUD_Log("[AUDIO] PLR_Seek = handler:%u, position:%u", handle, position);
  if (handle != gPlr.handle) return 0;
  gPlr.offset = position;
  return 1;
}

UInt32 PLR_GetPosition(MMHANDLE handle) {
  HAUD_Log("[AUDIO] PLR_GetPosition = handler:%u", handle);
  if (handle != gPlr.handle) return 0;
  return CSynthSource_GetPosition();
}

UInt32 PLR_Start(MMHANDLE handle) {
  HAUD_Log("[AUDIO] PLR_Start = handler:%u", handle);
  if (handle != gPlr.handle) return 0;
  AudioDev_Notify(AUDIODEV_NOTIFY_START, handle, 1, 0);
  const AudioCodecPath_t poly{1, 1};
  configure_path(&poly);
  post_msg(113, 2, 0, 0);
  OSTASK_Sleep(10);
  gPlr.ramped = false;
  // The ringer's fifth argument is the source's repeat count, not a start
  // position: the sessions repeat a tune themselves, so it plays once. The
  // ringer has no start position; the seek offset is kept but not played
  // from. A ringer that cannot take the tune (its task not running, its
  // queue full) would never end it: the start fails and the session stops.
  return POLY_Start(POLY_RATE, POLY_OUT_DSP, gPlr.data, gPlr.length, 0, PolyRingerEndCB) ? 1 : 0;
}

UInt32 PLR_Stop(MMHANDLE handle) {
  if (handle != gPlr.handle) return 0;
  HAUD_RampDownVolume();
  gPlr.ramped = true;
  HAUD_Log("[AUDIO] PLR_Stop = HAUD_RampDownVolume : ramped_flag(%u)", gPlr.ramped);
  POLY_Stop();
  return 1;
}

UInt32 PLR_Pause(MMHANDLE handle) {
  HAUD_Log("[AUDIO] PLR_Pause = handler:%u", handle);
  if (handle != gPlr.handle) return 0;
  AudioDev_Notify(AUDIODEV_NOTIFY_PAUSE, handle, 0, 0);
  POLY_PostMsg(POLY_MSG_PAUSE, 1, 0, 0, 0, nullptr);
  return 1;
}

UInt32 PLR_Resume(MMHANDLE handle) {
  HAUD_Log("[AUDIO] PLR_Resume = handler:%u", handle);
  if (handle != gPlr.handle) return 0;
  AudioDev_Notify(AUDIODEV_NOTIFY_RESUME, handle, 0, 0);
  POLY_PostMsg(POLY_MSG_PAUSE, 0, 0, 0, 0, nullptr);
  return 1;
}

UInt32 PLR_Convert(MMHANDLE handle, UInt8* /*buffer*/, UInt32 /*length*/) {
  HAUD_Log("[AUDIO] PLR_Convert = handler:%u", handle);
  return handle == gPlr.handle ? 1 : 0;
}

UInt32 PLR_SetVolume(MMHANDLE handle, UInt32 volume, UInt32 channel) {
  HAUD_Log("[AUDIO] PLR_SetVolume = handler:%u", handle);
  if (handle != gPlr.handle) return 0;
  gPlr.volume = volume;
  gPlr.channel = channel;
  return 1;
}

UInt32 PLR_Close(MMHANDLE handle) {
  HAUD_Log("[AUDIO] PLR_Close = handler:%u", handle);
  if (handle != gPlr.handle) return 0;
  if (!gPlr.ramped) HAUD_RampDownVolume();
  gPlr.handle = 0;
  return 1;
}

UInt32 PLR_Shutdown() {
  HAUD_Log("[AUDIO] PLR_Shutdown");
  return 1;
}

UInt32 PLR_GetDuration(MMHANDLE handle) {
  HAUD_Log("[AUDIO] PLR_GetDuration = handler:%u", handle);
  if (handle != gPlr.handle) return 0;
  return PolyRinger_Parser_GetPosition(2);
}

// ---- MP3: FM radio recording -----------------------------------------------------------------

typedef void (*MP3Dump_CB_t)(MMHANDLE handle, UInt8* data, UInt32 length);

struct Mp3 {
  MMHANDLE handle = 0;
  UInt32 format = 0;
  MP3Dump_CB_t dump = nullptr;
  bool voteHeld = false;
};
Mp3 gMp3;

void FM_Recording_data_Cback(UInt32 event, UInt8* data, UInt32 length) {
  switch (event) {
    case 0:
      AUDIO_Log("FM_Recording_data_Cback : HAL_FM_RECORDING_STARTED ");
      if (gMp3.handle != 0) AudioDev_Notify(AUDIODEV_NOTIFY_START, gMp3.handle, 1, 0);
      break;
    case 1:
      AUDIO_Log("FM_Recording_data_Cback : HAL_FM_RECORDING_DATA : buf = 0x%lx : length = %u ",
                (unsigned long)reinterpret_cast<uintptr_t>(data), length);
      if (gMp3.dump != nullptr) gMp3.dump(gMp3.handle, data, length);
      break;
    case 2:
      AUDIO_Log("FM_Recording_data_Cback : HAL_FM_RECORDING_STOPPED ");
      if (gMp3.handle != 0) AudioDev_Notify(AUDIODEV_NOTIFY_STOP, gMp3.handle, 1, 0);
      break;
    default:
      break;
  }
}

UInt32 MP3_Init() {
  gMp3 = Mp3();
  return 1;
}

UInt32 MP3_QuerySupport(UInt32 mode, UInt32 format, UInt32 /*link*/) {
  return gMp3.handle == 0 && mode == AUDIO_MODE_RECORD && format == MEDIA_MP3;
}

UInt32 MP3_Open(MMHANDLE handle, UInt32 /*mode*/, UInt32 format, UInt32 /*link*/) {
  if (gMp3.handle != 0) return 0;
  gMp3 = Mp3();
  gMp3.handle = handle;
  gMp3.format = format;
  HAL_FM_Ctrl(22, nullptr, FM_Recording_data_Cback);
  return AUDIODEV_FILL_CALLBACK;
}

UInt32 MP3_SetParam(MMHANDLE handle, UInt32 item, uintptr_t value) {
  if (handle != gMp3.handle || item != AUDIO_REG_DUMP_CALLBACK) return 0;
  gMp3.dump = reinterpret_cast<MP3Dump_CB_t>(value);
  return 1;
}

UInt32 MP3_Start(MMHANDLE handle) {
  if (handle != gMp3.handle) return 0;
  gMp3.voteHeld = true;
  HAL_FM_Ctrl(24, nullptr, nullptr);
  return 1;
}

UInt32 MP3_Stop(MMHANDLE handle) {
  if (handle != gMp3.handle) return 0;
  gMp3.dump = nullptr;
  HAL_FM_Ctrl(25, nullptr, nullptr);
  gMp3.voteHeld = false;
  return 1;
}

UInt32 MP3_Pause(MMHANDLE handle) {
  if (handle != gMp3.handle) return 0;
  AudioDev_Notify(AUDIODEV_NOTIFY_PAUSE, handle, 0, 0);
  return 1;
}

UInt32 MP3_Resume(MMHANDLE handle) {
  if (handle != gMp3.handle) return 0;
  AudioDev_Notify(AUDIODEV_NOTIFY_RESUME, handle, 0, 0);
  return 1;
}

UInt32 MP3_Close(MMHANDLE handle) {
  if (handle != gMp3.handle) return 0;
  gMp3.handle = 0;
  gMp3.voteHeld = false;
  return 1;
}

// Load, seek, volume, convert and the getters do nothing.
UInt32 MP3_Nothing(MMHANDLE handle) { return handle == gMp3.handle ? 1 : 0; }
UInt32 MP3_Load(MMHANDLE handle, UInt8*, UInt32) { return MP3_Nothing(handle); }
UInt32 MP3_GetParam(MMHANDLE handle, UInt32, uintptr_t*) { return MP3_Nothing(handle); }
UInt32 MP3_Seek(MMHANDLE handle, UInt32) { return MP3_Nothing(handle); }
UInt32 MP3_GetPosition(MMHANDLE) { return 0; }
UInt32 MP3_Convert(MMHANDLE handle, UInt8*, UInt32) { return MP3_Nothing(handle); }
UInt32 MP3_SetVolume(MMHANDLE handle, UInt32, UInt32) { return MP3_Nothing(handle); }
UInt32 MP3_Shutdown() { return 1; }
UInt32 MP3_GetDuration(MMHANDLE) { return 0; }

}  // namespace

const AUDIODEV_DB PLR_DB = {
    PLR_Init,    PLR_QuerySupport, PLR_Open,  PLR_Load,     PLR_SetParam,   PLR_GetParam,
    PLR_Seek,    PLR_GetPosition,  PLR_Start, PLR_Stop,     PLR_Pause,      PLR_Resume,
    PLR_Convert, PLR_SetVolume,    PLR_Close, PLR_Shutdown, PLR_GetDuration};

const AUDIODEV_DB MP3_DB = {
    MP3_Init,    MP3_QuerySupport, MP3_Open,  MP3_Load,     MP3_SetParam,   MP3_GetParam,
    MP3_Seek,    MP3_GetPosition,  MP3_Start, MP3_Stop,     MP3_Pause,      MP3_Resume,
    MP3_Convert, MP3_SetVolume,    MP3_Close, MP3_Shutdown, MP3_GetDuration};
