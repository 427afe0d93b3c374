// The audio output: playback contexts between the audio renderer and the
// audio sessions of the audio management. One context wraps one audio
// session opened for playing; it picks the session's format from the
// stream's format tag, rate, channel count and output channel, owns a ring
// the renderer writes into, and feeds the device from it:
//
//   PCM, AMR    the device's fill requests (callback kind 7) take whole
//               frames out of the ring (25 ms of PCM, one AMR frame)
//   MP3, AAC,   the DSP decodes: new regions of the ring are handed to it
//   AMR-WB      as parameters 7 (address) and 8 (length)
//   MIDI, WAVE  a whole clip is loaded into the session at once and ends
//               with the device's end event
//
// The Bluetooth stereo sender borrows slices of the ring through
// svx_BTS_pcm_audio_fill; PCM for a Bluetooth mono headset at a rate other
// than 8 kHz mono is converted to 8 kHz mono on the way into the ring.
//
// The ring's read and write indexes are running byte counts (the position
// is the count modulo the ring size); the writer moves only the write
// index, the audio task and the Bluetooth sender only the read index, so
// the ring needs no lock on one CPU. At most four contexts exist at once,
// found by their audio session's id in the session table.
//
// Relies on the audio sessions (audio_api.h), the Bluetooth stream's fill
// registration, the sample-rate converter kit, the chip kit (sleep,
// semaphores) and the OS layer's heap, clock and trace.
#pragma once

#include <cstdint>

#include "OMX_Types.h"

constexpr uint32_t SVX_AUDIO_SESSIONS = 4;

// Output channel codes that change the session format.
constexpr uint8_t AUDIO_CHNL_BT_MONO = 3;
constexpr uint8_t AUDIO_CHNL_USB = 7;
constexpr uint8_t AUDIO_CHNL_BT_STEREO = 8;

constexpr OMX_U32 SVX_AUDIO_PCM_RING_MIN = 196608;
constexpr OMX_U32 SVX_AUDIO_CLIP_RING = 1024;
constexpr OMX_U32 SVX_AUDIO_AMR_RING = 1600;
constexpr OMX_U32 SVX_AUDIO_AMRWB_RING = 6100;
constexpr OMX_U32 SVX_AUDIO_FILL_HISTORY = 4;
constexpr OMX_U32 SVX_AUDIO_EQ_BANDS = 5;

// What svx_audio_playopen is given.
struct svx_audio_open_t {
  OMX_U8 channel;    // output channel code
  OMX_U32 volume;    // 0 to 40
  OMX_U32 rate;      // Hz, or the AMR mode
  OMX_U32 channels;  // 1 or 2, 1 for AMR
  OMX_U32 size;      // a buffer size hint (unused)
  OMX_U32 tag;       // SVX_AUDIO_TAG_* (SVXAudioRecordSession.h); any other: 16-bit PCM
};

struct svx_fill_record_t {
  OMX_U32 length;
  OMX_U8 age;
  OMX_U8 underflow;
};

struct svx_audio_play_t {
  OMX_U8* ring;  // 8-byte aligned inside block
  OMX_U8* block;
  OMX_U32 ringSize;
  OMX_U32 indexR;
  OMX_U32 indexW;
  OMX_U32 deviceStarted;
  OMX_U32 sessionStarted;
  OMX_U32 active;
  OMX_U32 finished;
  OMX_U32 paused;
  OMX_U32 draining;  // the end of the stream was written: a last short frame plays too
  OMX_U32 tag;
  OMX_U8 format;  // the session format (Media_t)
  OMX_U8 channel;
  OMX_U8 volume;
  OMX_U32 session;  // the audio session's id
  OMX_U32 frameSize;
  OMX_U32 underflows;
  OMX_U32 served;
  OMX_U32 compressed;
  void* finishSem;  // MIDI and WAVE only
  OMX_U32 rate;
  OMX_U32 channels;
  OMX_U32 lastFillMs;
  OMX_U64 lastPosMs;
  svx_fill_record_t history[SVX_AUDIO_FILL_HISTORY];
  OMX_U32 historyCount;
  OMX_U32 amrFrameLength;
  // AAC: bytes are swapped in pairs; an odd last byte waits for the next write.
  OMX_U32 swap;
  OMX_U32 swapPending;
  OMX_U8 swapByte;
  OMX_U32 gathered;  // bytes written since opening (AAC waits for 4096)
  // Conversion to 8 kHz mono for the Bluetooth mono headset.
  void* qsrc;
  void* qsrcMemory;
  OMX_U32 qsrcChannels;
  OMX_U32 qsrcBusy;
  OMX_S16* qsrcOut;
  OMX_U32 qsrcOutRoom;  // samples
  OMX_U8* staging;      // AMR-WB bytes widened to words
  OMX_U8* clip;         // MIDI and WAVE: the clip being played
  OMX_U32 eqOn;
  OMX_S16 eqLevels[SVX_AUDIO_EQ_BANDS];
};

struct SVXAudioSessionSlot {
  uint32_t sessionId;  // 0: free
  svx_audio_play_t* context;
};

extern SVXAudioSessionSlot svx_audio_sessions[SVX_AUDIO_SESSIONS];
// Frame lengths of the narrow-band AMR frame types 0 to 7.
extern const OMX_U8 svx_amr_length_nb[8];

// Clears the session table.
void init_audioplus();

// The session format of a PCM stream (0 for a rate it lacks).
OMX_U8 svx_audio_pcmformat(OMX_U32 rate, OMX_U32 channels, OMX_U8 channel);

// 0 with the new context, or -1 with a null one.
OMX_S32 svx_audio_playopen(const svx_audio_open_t* open, svx_audio_play_t** context);
// Closes the session and frees everything; a null context does nothing.
OMX_S32 svx_audio_playclose(svx_audio_play_t* ctx);
OMX_S32 svx_audio_playstart(svx_audio_play_t* ctx);
OMX_S32 svx_audio_playpause(svx_audio_play_t* ctx);
OMX_S32 svx_audio_playresume(svx_audio_play_t* ctx);
OMX_S32 svx_audio_playstop(svx_audio_play_t* ctx);
// Queues `length` bytes; the length taken (0 when the data was dropped).
OMX_U32 svx_audio_playwritebuffer(svx_audio_play_t* ctx, OMX_U8* data, OMX_U32 length);
OMX_S32 svx_audio_playwaitforfinish(svx_audio_play_t* ctx);
OMX_S32 svx_audio_flushaudiobuffer(svx_audio_play_t* ctx);
OMX_U32 svx_audio_playgetposition(svx_audio_play_t* ctx);
OMX_S32 svx_audio_playsetposition(svx_audio_play_t* ctx, OMX_U32 position);
OMX_U32 svx_audio_playgetduration(svx_audio_play_t* ctx);
// The estimated position in microseconds as two halves; -1 when the
// format has no estimate.
OMX_S32 svx_audio_playgetpos(svx_audio_play_t* ctx, OMX_U32* high, OMX_U32* low);
OMX_S32 svx_audio_playsetvolume(svx_audio_play_t* ctx, OMX_U32 volume);
OMX_S32 svx_audio_playsetchannel(svx_audio_play_t* ctx, OMX_U32 channel);
OMX_S32 svx_audio_playsetequalizer(svx_audio_play_t* ctx, OMX_U32 enable, const OMX_S16* levels);
OMX_S32 svx_audio_playgetequalizer(svx_audio_play_t* ctx, OMX_U32* enable, OMX_S16* levels);

// The audio session's status callback: kind 0 started, 3 and 4 ended, 7 a
// fill request for `length` bytes at `data`.
void svx_audio_cb(uint32_t session, uint32_t kind, uintptr_t data, uintptr_t length);
// Serves one fill request of a PCM or AMR context.
void svx_audio_fill(svx_audio_play_t* ctx, OMX_U8* dest, OMX_U32 length);
// The Bluetooth stereo sender's take: a slice of whole frames of the ring.
void svx_BTS_pcm_audio_fill(uint32_t session, OMX_U8** data, OMX_U32* length, OMX_U32 frameLength,
                            OMX_U32 frameCount);
// Open contexts (for the tests' eyes).
OMX_U32 svx_audio_playcount();
