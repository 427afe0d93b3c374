// The audio capture's recording session and the PCM writer of the audio
// renderer's extraction mode.
//
// Recording session (one in the system, file-level state): one audio
// session of the audio management opened for recording in the format of a
// tag ("AMR", "AMRW", "MP3", "PCM"), whose device delivers its data
// (speech frames coded by the DSP, PCM, MP3 from the encoder) on the audio
// task into a 64 KB ring; the capture component takes it out one chunk at
// a time with the chunk's capture time. PCM asked for at 8 kHz from the
// FM radio is recorded at 48 kHz stereo and converted to 8 kHz mono on the
// way out.
//
//   tag    session format       chunk                       chunk time
//   AMR    AMR (12.2 kbit/s)    32 bytes (reads take four)  20 ms
//   AMRW   AMR-WB               8 frames of the mode        20 ms a frame
//   MP3    MP3                  4096 bytes                  204.8 ms
//   PCM    48 kHz stereo        4096 bytes                  21.333 ms
//   PCM    8 kHz mono           320 bytes                   20 ms
//
// The device's callbacks only move the write index, the component's
// thread only the read index (running byte counts, the ring position is
// the count modulo the ring size); no lock is needed on one CPU.
//
// PCM writer: 16-bit PCM of any rate and channel count written as an 8 kHz
// mono WAV file through the WAV handler, converted on the way when needed.
//
// Relies on the audio sessions of the audio management, the sample-rate
// converter kit and the WAV handler.
#pragma once

#include "OMX_Types.h"

// Session format tags (characters packed most significant first).
constexpr OMX_U32 SVX_AUDIO_TAG_AMR = 0x00414D52;
constexpr OMX_U32 SVX_AUDIO_TAG_AMRW = 0x414D5257;
constexpr OMX_U32 SVX_AUDIO_TAG_MIDI = 0x4D494449;
constexpr OMX_U32 SVX_AUDIO_TAG_WAVE = 0x57415645;
constexpr OMX_U32 SVX_AUDIO_TAG_MP3 = 0x004D5033;
constexpr OMX_U32 SVX_AUDIO_TAG_AAC = 0x00414143;
constexpr OMX_U32 SVX_AUDIO_TAG_PCM = 0x0050434D;

constexpr OMX_U32 SVX_AUDIO_RECORD_RING = 65536;

// ---- Recording session ----------------------------------------------------------------------
// Opens the session for `tag` (`mode`: the AMR-WB mode 0 to 8; `rate`: the
// PCM rate; a negative `bitRate` with PCM at 48 kHz turns the conversion to
// 8 kHz mono on). An open session is closed first. 0, or -1 on failure.
OMX_S32 svx_audio_recordopen(OMX_U32 tag, OMX_U32 mode, OMX_U32 rate, OMX_U32 link,
                             OMX_S32 bitRate);
// Stops and closes the session, frees the ring and the converter, then
// sleeps 120 ticks. 0 (also when none is open).
OMX_S32 svx_audio_recordclose();
// The first call starts the session (and sleeps 40 ticks); later ones
// empty the ring and resume it. -1 without an open session.
OMX_S32 svx_audio_recordstart();
// Empties the ring and pauses the session. -1 without an open session.
OMX_S32 svx_audio_recordpause();
// Reads one chunk into `dest` (room for svx_audio_recordchunkbytes()
// bytes); the bytes copied (0 while a whole chunk is not there yet) and the
// chunk's capture time in microseconds as two halves.
OMX_U32 svx_audio_record(OMX_U8* dest, OMX_U32* timeHigh, OMX_U32* timeLow);
// The room a read needs (0 without an open session).
OMX_U32 svx_audio_recordchunkbytes();
OMX_U32 svx_audio_recordgetvolume();
void svx_audio_recordsetvolume(OMX_U32 volume);
// Records channel and volume and applies them to an open session.
void svx_audio_capturesetchannelvolume(OMX_U32 channel, OMX_U32 volume);
// Whether a session is open, and its audio session (for the tests' eyes).
bool svx_audio_recordisopen();
OMX_U32 svx_audio_recordhandle();

// ---- PCM writer -------------------------------------------------------------------------------
// Opens `fileName` ("file:///" or "file://localhost/" prefixes dropped) as
// an 8 kHz mono WAV file for PCM of `channels` at `rate`: 0 with the
// writer, OMX_ErrorBadParameter for an empty name, -1 for a tag other than
// "PCM" or when the file cannot be made.
OMX_S32 svx_audio_writer_playopen(OMX_U32 tag, OMX_U32 channels, OMX_U32 rate, const char* fileName,
                                  void** writer);
// Writes `length` bytes of PCM; returns `length`, or 0 when the write failed.
OMX_U32 svx_audio_writer_playwritebuffer(void* writer, const OMX_U8* data, OMX_U32 length);
// Finishes the file (sizes patched) and frees the writer.
OMX_S32 svx_audio_writer_playclose(void* writer);
