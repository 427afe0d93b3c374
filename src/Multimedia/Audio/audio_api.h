// The media middleware's audio layer: sessions that play and record sound
// through one of five audio devices, driven from the task "AUDIO" through
// the queue "MAUDIO_Q"; the devices' operation table; the sound-format
// recognisers (Audio_GetInfo and the per-format readers of audio_format.h).
//
// A client opens a session for a mode, a format and a link; the layer picks
// the first device (audio_device_list: AUDVOC, PLR, BTS, VPM, MP3) whose
// QuerySupport accepts the combination and opens it. Devices report through
// AudioDev_Notify (from interrupt or device context); the "AUDIO" task then
// feeds them from a memory buffer or the client's callback, restarts loops
// and calls the client back. Session handles are 1 to 4 (0: none).
//
// Relies on the chip kit (task, queue, semaphores, log), the audio devices
// (audio_device.h) and the ringtone converters (audio_ringtone.h).
#pragma once

#include "chipkit/ChipKit.h"

typedef UInt32 MMHANDLE;

// The shared media format numbers (the audio values).
enum Media_t : UInt8 {
  MEDIA_NONE = 0,
  MEDIA_MIDI = 8,
  MEDIA_AMR = 10,
  MEDIA_WAV = 12,
  MEDIA_VMD = 13,
  MEDIA_SMAF = 14,
  MEDIA_PCM_8B_MONO_8K = 15,
  MEDIA_PCM_16B_MONO_8K = 16,
  MEDIA_PCM_16B_MONO_11K = 17,
  MEDIA_PCM_16B_MONO_12K = 18,
  MEDIA_PCM_16B_MONO_16K = 19,
  MEDIA_PCM_16B_MONO_22K = 20,
  MEDIA_PCM_16B_MONO_24K = 21,
  MEDIA_PCM_16B_MONO_48K = 22,
  MEDIA_PCM_16B_MONO_441K = 23,
  MEDIA_PCM_16B_MONO_32K = 24,
  MEDIA_PCM_16B_STEREO_8K = 25,
  MEDIA_PCM_16B_STEREO_11K = 26,
  MEDIA_PCM_16B_STEREO_12K = 27,
  MEDIA_PCM_16B_STEREO_16K = 28,
  MEDIA_PCM_16B_STEREO_22K = 29,
  MEDIA_PCM_16B_STEREO_24K = 30,
  MEDIA_PCM_16B_STEREO_48K = 31,
  MEDIA_PCM_16B_STEREO_441K = 32,
  MEDIA_PCM_16B_STEREO_32K = 33,
  MEDIA_PCM_8B_MONO_8K_BTS = 34,  // 34 to 52: the same PCM formats for the Bluetooth stream
  MEDIA_PCM_LAST_BTS = 52,
  MEDIA_PCM_FIRST_USB = 53,  // 53 to 72
  MEDIA_PCM_LAST_USB = 72,
  MEDIA_PCM_16B_MONO_8K_VPU = 73,
  MEDIA_PCM_16B_MONO_8K_QSRC_VPU = 74,
  MEDIA_NOKIA = 75,
  MEDIA_MFI = 76,
  MEDIA_JAVA = 77,
  MEDIA_IMELODY = 78,
  MEDIA_EMELODY = 79,
  MEDIA_MP3 = 80,
  MEDIA_AU = 81,
  MEDIA_AAC = 82,
  MEDIA_AMR_WB = 83,
};
typedef Media_t AUDIO_FORMAT_t;

enum AUDIO_MODE_t : UInt8 {
  AUDIO_MODE_PLAYBACK = 0,
  AUDIO_MODE_RECORD = 1,
  AUDIO_MODE_STREAM = 2,
  AUDIO_MODE_TELEPHONY = 3,
};

enum AUDIO_LINK_t : UInt8 {
  AUDIO_LINK_NEAR = 0,
  AUDIO_LINK_FAR = 1,
  AUDIO_LINK_BOTH = 2,
};

// Also the session's state.
enum AUDIOMSGTYPE_t : UInt8 {
  AUDIO_MSG_OPEN = 0,
  AUDIO_MSG_LOAD = 1,
  AUDIO_MSG_START = 2,
  AUDIO_MSG_RESTART = 3,
  AUDIO_MSG_STOP = 4,
  AUDIO_MSG_PAUSE = 5,
  AUDIO_MSG_RESUME = 6,
  AUDIO_MSG_FILL = 7,
  AUDIO_MSG_DUMP = 8,
  AUDIO_MSG_VOLUME = 9,
  AUDIO_MSG_DEV_STARTED = 10,
  AUDIO_MSG_DEV_STOPPED = 11,
  AUDIO_MSG_DEV_PAUSED = 12,
  AUDIO_MSG_DEV_RESUMED = 13,
  AUDIO_MSG_PROGRESS = 14,
  AUDIO_MSG_TIMER = 15,
};

// One entry of "MAUDIO_Q" (16 bytes on the target; the parameters carry
// pointers here).
struct AUDIOMSG_t {
  AUDIOMSGTYPE_t type;
  MMHANDLE handle;
  uintptr_t par1;
  uintptr_t par2;
};

// What the client's callback is told.
enum AUDIO_CBMSG_t : UInt32 {
  AUDIO_CBMSG_START = 0,
  AUDIO_CBMSG_PAUSE = 1,
  AUDIO_CBMSG_RESUME = 2,
  AUDIO_CBMSG_STOP = 3,
  AUDIO_CBMSG_FINISH = 4,
  AUDIO_CBMSG_LOOP = 5,
  AUDIO_CBMSG_DUMP = 6,
  AUDIO_CBMSG_FILL = 7,
};
typedef void (*AUDIO_CB)(MMHANDLE handle, UInt32 message, uintptr_t param1, uintptr_t param2);

enum AUDIO_FILL_t : UInt32 {
  AUDIODEV_FILL_BUFFER = 0,
  AUDIODEV_FILL_CALLBACK = 1,
};

enum AUDIO_SET_PARAM_t : UInt32 {
  AUDIO_SET_AMR_MODE = 0,
  AUDIO_SET_DTX_MODE = 1,
  AUDIO_PCM_SAMPLING_RATE = 2,
  AUDIO_PCM_BITS_PER_SAMPLE = 3,
  AUDIO_PCM_NUM_CHANNELS = 4,
  AUDIO_IIS_FRAME_SIZE = 5,
  AUDIO_SET_PLR_MODE = 6,
  AUDIO_ADDBUF_ADDR = 7,
  AUDIO_ADDBUF_SIZE = 8,
  AUDIO_SET_PUSHMODE_PLAY = 9,
  AUDIO_DSPCODEC_INIT = 10,
  AUDIO_USE_CHAN3_4PCM = 11,
  AUDIO_SET_EQUALIZER_ID = 12,
  AUDIO_FLUSH = 13,
  AUDIO_REG_DUMP_CALLBACK = 14,
};

enum AUDIO_GET_PARAM_t : UInt32 {
  AUDIO_GET_PLR_MODE = 0,
  AUDIO_GET_PCM_POS_IN_US = 1,
};

// Output channels of the volume calls.
enum AUDIO_CHANNEL_t : UInt32 {
  AUDIO_CHNL_HANDSET = 0,
  AUDIO_CHNL_HEADPHONE = 1,
  AUDIO_CHNL_SPEAKER = 4,
};

// A device's operation table, in this order. All return unsigned 32 bits
// (1 done, 0 refused unless told otherwise).
struct AUDIODEV_DB {
  UInt32 (*Init)();
  UInt32 (*QuerySupport)(UInt32 mode, UInt32 format, UInt32 link);
  UInt32 (*Open)(MMHANDLE handle, UInt32 mode, UInt32 format, UInt32 link);  // AUDIO_FILL_t
  UInt32 (*Load)(MMHANDLE handle, UInt8* data, UInt32 length);
  UInt32 (*SetParam)(MMHANDLE handle, UInt32 item, uintptr_t value);
  UInt32 (*GetParam)(MMHANDLE handle, UInt32 item, uintptr_t* value);
  UInt32 (*Seek)(MMHANDLE handle, UInt32 position);
  UInt32 (*GetPosition)(MMHANDLE handle);
  UInt32 (*Start)(MMHANDLE handle);
  UInt32 (*Stop)(MMHANDLE handle);
  UInt32 (*Pause)(MMHANDLE handle);
  UInt32 (*Resume)(MMHANDLE handle);
  UInt32 (*Convert)(MMHANDLE handle, UInt8* buffer, UInt32 length);
  UInt32 (*SetVolume)(MMHANDLE handle, UInt32 volume, UInt32 channel);
  UInt32 (*Close)(MMHANDLE handle);
  UInt32 (*Shutdown)();
  UInt32 (*GetDuration)(MMHANDLE handle);
};

// A session (one per slot).
struct SESSION_DB {
  AUDIOMSGTYPE_t state;
  MMHANDLE handle;
  AUDIO_MODE_t tMode;
  UInt32 tFormatReq;  // the format asked for
  UInt32 tFormatDev;  // the format the device plays
  AUDIO_LINK_t tLink;
  AUDIO_CB pCB;
  const AUDIODEV_DB* pDevice;
  UInt8* pBuffer;
  UInt32 nLength;
  UInt32 nIndex;  // read position
  Int32 loops;    // plays still to come after this one
  UInt8 nPriority;
  UInt32 nFileSize;    // the buffer length given before a header was skipped
  bool bBufferSet;     // Audio_SetPlaybackBuffer has given a buffer
  bool bLengthSet;     // Audio_SetPlaybackLength has given a length
  UInt8* pConversion;  // a ringtone converted to MIDI, owned by the session
};

constexpr int AUDIO_SESSION_COUNT = 4;
constexpr int AUDIO_DEVICE_COUNT = 5;

// Device notifications.
enum AUDIODEV_NOTIFY_t : UInt32 {
  AUDIODEV_NOTIFY_FILL = 0,
  AUDIODEV_NOTIFY_DUMP = 1,
  AUDIODEV_NOTIFY_START = 2,
  AUDIODEV_NOTIFY_STOP = 3,
  AUDIODEV_NOTIFY_PAUSE = 4,
  AUDIODEV_NOTIFY_RESUME = 5,
  AUDIODEV_NOTIFY_TIMER = 6,
};

// Task parameters on the baseband's scale.
constexpr TPriority_t AUDIO_TASK_PRIORITY = 24;
constexpr UInt32 AUDIO_TASK_STACK = 4096;
constexpr UInt32 AUDIO_QUEUE_ENTRIES = 48;

extern SESSION_DB session_list[AUDIO_SESSION_COUNT];
extern UInt32 session_counter;
extern UInt8 audio_bts_selected;
extern const AUDIODEV_DB* const audio_device_list[AUDIO_DEVICE_COUNT];

// ---- Session operations -----------------------------------------------------------------------
UInt32 Audio_Run();  // 5
void Audio_Shutdown();
// The Bluetooth audio port (in the device library, which sits above this
// one) hands in its stream pause when it starts; closing the Bluetooth
// stereo device pauses the headset's stream through it.
void Audio_SetBtAvPause(int (*pfnPause)());
MMHANDLE Audio_OpenSession(UInt32 mode, UInt32 format, UInt32 link);
MMHANDLE Audio_OpenSessionEx(UInt32 mode, UInt32 format, UInt32 link, UInt8 priority);
UInt32 Audio_LoadSession(MMHANDLE handle, UInt8* buffer, UInt32 length);
UInt32 Audio_SetPlaybackBuffer(MMHANDLE handle, UInt8* buffer);
UInt32 Audio_SetPlaybackLength(MMHANDLE handle, UInt32 length);
UInt32 Audio_SetPlaybackLoops(MMHANDLE handle, Int32 n);
UInt32 Audio_StartSession(MMHANDLE handle, AUDIO_CB callback);
UInt32 Audio_StopSession(MMHANDLE handle);
UInt32 Audio_PauseSession(MMHANDLE handle);
UInt32 Audio_ResumeSession(MMHANDLE handle);
UInt32 Audio_CloseSession(MMHANDLE handle);
UInt32 Audio_SetVolume(MMHANDLE handle, UInt32 volume, UInt32 channel);
UInt32 Audio_SetVoiceVolume(UInt32 volume, UInt32 channel);
void Audio_SetVoiceOff();
UInt32 Audio_SetParam(MMHANDLE handle, UInt32 item, uintptr_t value);
UInt32 Audio_GetParam(MMHANDLE handle, UInt32 item, uintptr_t* value);
UInt32 Audio_SetRecordAmrMode(MMHANDLE handle, UInt32 mode);
UInt32 Audio_SetMixerParam(UInt32 unused, const UInt8* record);
UInt32 Audio_GetPosition(MMHANDLE handle);
UInt32 Audio_Seek(MMHANDLE handle, UInt32 position);
UInt32 Audio_GetDuration(MMHANDLE handle);
UInt32 Audio_GetFormatDev(MMHANDLE handle);
void Audio_SelectBts(UInt8 on);
// A device's report; posts the matching message for the "AUDIO" task.
void AudioDev_Notify(UInt32 kind, MMHANDLE handle, uintptr_t par1, uintptr_t par2);
// Recognises a sound file in memory: its format (0 for none) and, when
// asked, its duration in ms.
UInt32 Audio_GetInfo(const UInt8* data, UInt32 length, UInt32* duration);

// The layer's log (the kit's log under the id "AUDIO").
void AUDIO_Log(const char* format, ...) __attribute__((format(printf, 1, 2)));
