// The motion audio API (audio_motion.h): the PCM session of a clip, the
// ring its decoder writes with a silent lead-in, the fill that hands the
// ring to the audio output, and suspend and restore.
//
// Relies on the audio sessions.
#include "audio_motion.h"

#include <cstring>

// Plays a clip's PCM through one session, with its state in gAudioMotion and its bytes passing
// through gRing. AudioMotion_PlayOpen sizes the ring, queues silence and opens the session.
// AudioMotion_Play copies samples in and starts the session if it is not yet running;
// MotionCallback or IIS_motion_audio_fill then drains them. The NIMB pair opens and starts a
// session without setting up the ring. gPauseAudioEnv keeps the open parameters, because a suspend
// closes the session and a restore opens a new one.
AudioMotionState gAudioMotion = {0, false, false, 0, 2, 1, 0, 0, 0, 0, 0, 0, 4};
PauseAudioEnv gPauseAudioEnv = {false, 0, 0, 0, 0, 0};

namespace {

constexpr UInt32 kLeadInFrames = 6;
constexpr UInt32 kResumeLeadInFrames = 2;
constexpr UInt32 kMinFrameSize = 4096;
constexpr UInt32 kRoomWaits = 200;
constexpr Ticks_t kRoomWait = 20;

UInt8 gRing[AUDIO_MOTION_RING_SIZE];
const UInt8 gSilence[AUDIO_MOTION_SILENCE_SIZE] = {};

AudioMotionState& M() { return gAudioMotion; }

// Clears `bytes` of the ring from the write index on and moves it past them.
void LeadIn(UInt32 bytes) {
  for (UInt32 i = 0; i < bytes; ++i) gRing[(M().writeIndex + i) % M().ringSize] = 0;
  M().writeIndex += bytes;
}

// The session's data: the ring from the read index, silence when empty.
void MotionCallback(MMHANDLE /*handle*/, UInt32 message, uintptr_t p1, uintptr_t p2) {
  if (message != AUDIO_CBMSG_FILL || p1 == 0) return;
  UInt8* dest = reinterpret_cast<UInt8*>(p1);
  const UInt32 length = UInt32(p2);
  // The indexes count bytes since the open or resume and are not wrapped, so plain comparison
  // tells an empty ring from a full one.
  if (M().ringSize == 0 || M().readIndex >= M().writeIndex) {
    std::memset(dest, 0, length);
    return;
  }
  for (UInt32 i = 0; i < length; ++i) dest[i] = gRing[(M().readIndex + i) % M().ringSize];
  M().readIndex += length;
}

void StartSession() {
  if (M().handle == 0) return;
  Audio_StartSession(M().handle, MotionCallback);
  M().started = true;
}

MMHANDLE OpenSession(UInt32 format, UInt32 frameSize) {
  const MMHANDLE h = Audio_OpenSession(AUDIO_MODE_PLAYBACK, format, AUDIO_LINK_NEAR);
  if (h == 0) return 0;
  // A frame size of 1152 can only come from AudioMotion_PlayOpen_NIMB, as AudioMotion_PlayOpen
  // raises smaller frames to 4096.
  Audio_SetParam(h, AUDIO_IIS_FRAME_SIZE, frameSize == 1152 ? 2304 : frameSize);
  Audio_LoadSession(h, nullptr, 0);
  Audio_SetVolume(h, M().volume, M().voiceChannel);
  return h;
}

}  // namespace

UInt32 AudioMotion_FormatOf(UInt32 rate, UInt32 channels, bool nimb) {
  if (nimb && rate == 11030) rate = 11025;
  if (nimb && rate == 22060) rate = 22050;
  const bool stereo = channels == 2;
  // Each stereo code is the mono code plus 9, but the codes do not follow the rates: 32000, 44100
  // and 48000 give 24, 23 and 22 in mono.
  switch (rate) {
    case 8000:
      return stereo ? 25 : 16;
    case 11025:
      return stereo ? 26 : 17;
    case 12000:
      return stereo ? 27 : 18;
    case 16000:
      return stereo ? 28 : 19;
    case 22050:
      return stereo ? 29 : 20;
    case 24000:
      return stereo ? 30 : 21;
    case 32000:
      return stereo ? 33 : 24;
    case 44100:
      return stereo ? 32 : 23;
    case 48000:
      return stereo ? 31 : 22;
    default:
      return 0;
  }
}

MMHANDLE AudioMotion_PlayOpen(UInt32 voiceChannel, UInt32 rate, UInt32 channels,
                              UInt32 samplesPerFrame) {
  if (channels == 0) channels = 1;
  if (channels > 2) channels = 2;
  const UInt32 format = AudioMotion_FormatOf(rate, channels, false);
  if (format == 0) return 0;
  // Set before OpenSession, which reads it from the state to set the volume.
  M().voiceChannel = voiceChannel;
  M().format = format;
  M().bytesPerSample = 2;
  M().channels = channels;
  M().frameSize = channels * samplesPerFrame * 2;
  if (M().frameSize < kMinFrameSize) M().frameSize = kMinFrameSize;
  // The ring is cut to whole frames: 1500 stereo samples make 6000 bytes, so 24 frames and a ring
  // of 144000 of the 147456 bytes.
  M().frames = AUDIO_MOTION_RING_SIZE / M().frameSize;
  M().ringSize = M().frames * M().frameSize;
  M().readIndex = 0;
  M().writeIndex = 0;
  LeadIn(kLeadInFrames * M().frameSize);
  const MMHANDLE h = OpenSession(format, M().frameSize);
  if (h == 0) return 0;
  M().handle = h;
  M().open = true;
  M().started = false;
  // While a suspend is pending the saved parameters stay untouched, so another sound opened
  // meanwhile does not replace the clip to restore.
  if (!gPauseAudioEnv.inUse)
    gPauseAudioEnv = PauseAudioEnv{false, h, voiceChannel, rate, channels, samplesPerFrame};
  return h;
}

MMHANDLE AudioMotion_PlayOpen_NIMB(UInt32 frameSize, UInt32 rate, UInt32 channels) {
  const UInt32 format = AudioMotion_FormatOf(rate, channels, true);
  if (format == 0) return 0;
  const MMHANDLE h = OpenSession(format, frameSize);
  if (h == 0) return 0;
  M().handle = h;
  M().format = format;
  M().open = true;
  M().started = false;
  return h;
}

Int32 AudioMotion_Play_NIMB(MMHANDLE handle) {
  if (handle == 0 || M().started) return -1;
  Audio_StartSession(handle, nullptr);
  M().started = true;
  return 0;
}

UInt32 AudioMotion_Play(MMHANDLE handle, const Int16* samples, UInt32 samplePairs) {
  // The return value is samplePairs even when nothing is queued, so it does not tell success.
  if (handle == 0 || handle != M().handle || M().ringSize == 0) return samplePairs;
  if (samples != nullptr && samplePairs > 0) {
    // A reader that overtook the writer gets the writer moved past it.
    while (M().writeIndex < M().readIndex) M().writeIndex += M().frameSize;
    UInt32 block = samplePairs * 2 * M().channels;
    if (block == M().frameSize || M().format == MEDIA_AMR) block = M().frameSize;
    if (block > M().ringSize) block = M().ringSize;
    // The wait is bounded to 200 sleeps, so a reader that has stopped cannot block the caller for
    // ever.
    for (UInt32 i = 0;
         i < kRoomWaits && M().writeIndex - M().readIndex + M().frameSize > M().ringSize; ++i)
      OSTASK_Sleep(kRoomWait);
    const UInt8* src = reinterpret_cast<const UInt8*>(samples);
    const UInt32 at = M().writeIndex % M().ringSize;
    // Splits a block at the ring's end: with 2048 bytes left there, a block of 4096 puts 2048 at
    // the end and 2048 at the start.
    const UInt32 first = block < M().ringSize - at ? block : M().ringSize - at;
    std::memcpy(gRing + at, src, first);
    std::memcpy(gRing, src + first, block - first);
    M().writeIndex += block;
  }
  if (!M().started) StartSession();
  return samplePairs;
}

void IIS_motion_audio_fill(UInt8** out, UInt32 length) {
  if (out == nullptr) return;
  if (M().ringSize != 0 && M().readIndex < M().writeIndex) {
    *out = gRing + M().readIndex % M().ringSize;
    // Shares the read index with MotionCallback, so bytes taken by one are skipped by the other.
    M().readIndex += length;
  } else {
    *out = const_cast<UInt8*>(gSilence);
  }
}

UInt32 AudioMotion_PlayResume(MMHANDLE handle) {
  if (!M().open || handle != M().handle) return 0;
  if (M().started) {
    Audio_SetVolume(handle, M().volume, M().voiceChannel);
    // Drops what was still queued, so playback resumes with two frames of silence and then new
    // samples.
    M().readIndex = 0;
    M().writeIndex = 0;
    LeadIn(kResumeLeadInFrames * M().frameSize);
    Audio_ResumeSession(handle);
  } else {
    StartSession();
  }
  return 1;
}

// Leaves started set, which makes AudioMotion_PlayResume resume the session instead of starting
// it.
UInt32 AudioMotion_PlayPause(MMHANDLE handle) { return Audio_PauseSession(handle); }

UInt32 AudioMotion_PlayClose(MMHANDLE handle) {
  M().open = false;
  M().started = false;
  // From here on AudioMotion_Play and AudioMotion_PlayResume ignore the old handle.
  M().handle = 0;
  M().voiceChannel = 255;
  return Audio_CloseSession(handle);
}

void AudioMotion_PlaySuspend() {
  if (gPauseAudioEnv.inUse) return;
  gPauseAudioEnv.inUse = true;
  const MMHANDLE h = gPauseAudioEnv.handle;
  if (h == 0) return;
  Audio_PauseSession(h);
  AudioMotion_PlayClose(h);
}

MMHANDLE AudioMotion_PlayRestore(MMHANDLE handle) {
  if (!gPauseAudioEnv.inUse || handle != gPauseAudioEnv.handle) return 0;
  // Cleared before the open, so that AudioMotion_PlayOpen records the new handle for the next
  // suspend. The caller must go on with the returned handle, and the session is not yet started.
  gPauseAudioEnv.inUse = false;
  return AudioMotion_PlayOpen(gPauseAudioEnv.voiceChannel, gPauseAudioEnv.rate,
                              gPauseAudioEnv.channels, gPauseAudioEnv.frameSize);
}

void AudioMotion_PlayChangevolume(UInt32 voiceChannel, UInt32 volume) {
  M().voiceChannel = voiceChannel;
  // Kept even with no session open, as OpenSession applies it to the next one.
  M().volume = volume;
  if (M().handle != 0) Audio_SetVolume(M().handle, volume, voiceChannel);
}
