// The sound file formats the audio sessions play and the writers of the
// recording pipeline produce, and the AMR player and recorder that the
// media adaptation drives through "MEDIAAUDIO" requests.
//
// AMR (read and written): "#!AMR\n", then frames back to back; a frame is
// its header byte (frame type in bits 6 to 3, quality bit 2) and payload;
// frame lengths with the header by type: 0: 13, 1: 14, 2: 16, 3: 18,
// 4: 20, 5: 21, 6: 27, 7: 32, 8 (comfort noise, 0x44): 6, 15 (no data,
// 0x7C): 1; each frame is 20 ms. AMR-WB files begin "#!AMR-WB\n".
// WAVE (read): "RIFF", "WAVE", "fmt" and little-endian fields; format tag
// 17 is IMA ADPCM (decoded here), others are PCM. WAVE (written): the
// 44-byte PCM header (AudioWaveHeader). AU: ".snd" with a usable encoding.
// MP3: an optional ID3v2 tag, then Layer III frames.
//
// The AMR player's and recorder's functions run on "MEDIAAUDIO"; their
// session callbacks on "AUDIO". Files go through the file manager.
//
// Relies on the audio sessions, the file manager, the chip kit's log and
// the request builders of the audio manager (results to the AMR player's
// owner).
#pragma once

#include <cstdint>

#include "audio_api.h"

// ---- AMR ------------------------------------------------------------------------------------
constexpr UInt32 AMR_MAGIC_SIZE = 6;
extern const UInt8 kAmrMagic[AMR_MAGIC_SIZE];  // "#!AMR\n"
constexpr UInt32 AMRWB_MAGIC_SIZE = 9;
extern const UInt8 kAmrWbMagic[AMRWB_MAGIC_SIZE];  // "#!AMR-WB\n"

UInt32 Audio_AMR_GetInfo(const UInt8* data, UInt32 length, UInt32* duration);
UInt32 Audio_AMR_GetFrameLength(UInt8 header);
const UInt8* Audio_AMR_GetHeader();
// The codec mode and frame type remembered by the AMR readers for the voice
// device.
extern UInt8 gAmrCodecMode;
extern UInt8 gAmrFrameType;
UInt32 Audio_AMR_GetPlayTime(const char* path);
UInt32 Audio_AMR_GetPlayTime_fromBuffer();
UInt32 Audio_AMR_GetAmrFile_Info(const char* path, UInt32 mode);

// ---- WAVE ----------------------------------------------------------------------------------
constexpr UInt16 WAVE_FORMAT_IMA_ADPCM = 17;
UInt32 Audio_WAVE_GetInfo(const UInt8* data, UInt32 length, UInt32* duration);
UInt32 Audio_WAVE_GetHeaderSize(const UInt8* data, UInt32 length);
UInt32 Audio_WAVE_GetNumOfChannels(const UInt8* data, UInt32 length);
UInt32 Audio_WAVE_GetSamplingRate(const UInt8* data, UInt32 length);
UInt32 Audio_WAVE_GetBytesPerSample(const UInt8* data, UInt32 length);
UInt32 Audio_WAVE_GetBitsPerSample(const UInt8* data, UInt32 length);
UInt32 Audio_WAVE_GetBytesPerSecond(const UInt8* data, UInt32 length);
// The sample data's length (from the first "data" chunk, limited to what
// the buffer holds); 0 without one.
UInt32 Audio_WAVE_GetDataLength(const UInt8* data, UInt32 length);
// Remembers the fields and the sample data for the ADPCM decoder; returns
// the format tag (0 for data that is not WAVE) and the data length.
UInt32 Audio_WAVE_CheckFormat(const UInt8* data, UInt32 size, UInt32* length);
void Audio_WAVE_Seek(UInt32 ms);
UInt32 Audio_WAVE_GetPosition();
void Audio_WAVE_SetIMAADPCMOffset(UInt32 ms);
UInt32 Audio_WAVE_GetIMAADPCMDuration();
UInt32 Audio_WAVE_GetIMAADPCMPosition();
void Audio_WAVE_ResetDVIADPCM();
// Decodes IMA ADPCM into 16-bit PCM; returns the bytes produced (0 at the
// end), a short result padded with zeros.
UInt32 Audio_WAVE_Fill(UInt8* out, UInt32 bytes);

// The 44-byte header of a written 16-bit PCM WAVE file.
constexpr UInt32 WAVE_HEADER_SIZE = 44;
void AudioWaveHeader(UInt8 out[WAVE_HEADER_SIZE], UInt32 channels, UInt32 rate, UInt32 dataBytes);

// ---- AU and MP3 ------------------------------------------------------------------------------
UInt32 Audio_AU_GetInfo(const UInt8* data, UInt32 length, UInt32* out);
UInt32 Audio_MP3_GetInfo(const UInt8* data, UInt32 length, UInt32* duration);
// The length of the MPEG audio Layer III frame whose header is at `p` (4
// bytes), 0 when it is not one.
UInt32 Audio_MP3_FrameLength(const UInt8* p);

// ---- AMR player ------------------------------------------------------------------------------
// path: a file name (isFile 1) or unused; buffer and size: the data (isFile 0).
void AmrPlayerInit(uintptr_t path, uintptr_t buffer, uintptr_t size, uintptr_t isFile);
void AmrPlayerPlay(uintptr_t path, uintptr_t buffer, uintptr_t size, uintptr_t isFile);
void AmrPlayerStop();
void AmrPlayerPause();
void AmrPlayerResume();
void AmrPlayerEnd();
void AmrPlayerSeek(Int32 seconds);

struct AmrPlayerState {
  MMHANDLE session;
  Int32 file;  // -1 when none
  const UInt8* buffer;
  UInt32 size;
  UInt32 index;
  bool isFile;
  UInt32 totalTime;  // ms
  UInt32 lapTime;    // ms
  UInt8 firstHeader;
  bool modeChanged;
  UInt32 fills;
  bool ended;
};
extern AmrPlayerState gAmrPlayer;

// ---- AMR recorder ---------------------------------------------------------------------------
UInt32 AmrRecorderInit(const char* path, UInt32 format);
void AmrRecorderStart();
void AmrRecorderStop();
void AmrRecorderPause();
void AmrRecorderResume();
void AmrRecorderEnd();

struct AmrRecorderState {
  MMHANDLE session;
  Int32 file;  // -1 when none
  bool recording;
  UInt32 recordedTime;  // ms
  UInt32 dumps;
};
extern AmrRecorderState gAmrRecorder;
