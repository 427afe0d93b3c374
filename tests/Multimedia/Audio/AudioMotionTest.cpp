// Tests of the audio side of motion playback: the ring's figures for a clip,
// the clip heard on the codec after its silent lead-in, the writer that
// finds the ring full, a rate without a session format, and suspend,
// restore and resume.
#include <gtest/gtest.h>

#include <vector>

#include "AudioTestSupport.h"
#include "PlatformTask.h"
#include "audio/AudioHw.h"
#include "audio_motion.h"

namespace audio_motion_test {

using audiotest::RunAudio;
using Bytes = std::vector<uint8_t>;

// One 1152-sample stereo frame of a pattern that differs frame to frame
// and does not begin with a zero byte.
std::vector<Int16> Frame(int n) {
  std::vector<Int16> f(2 * 1152);
  for (size_t i = 0; i < f.size(); ++i) f[i] = Int16(n * 977 + int(i) * 13 + 1);
  return f;
}

TEST(AudioMotion, AClipsRingHoldsWholeFramesAfterASilentLeadIn) {
  const struct {
    UInt32 rate, channels, samples;
    UInt32 frameSize, frames, ring, leadIn;
  } kCases[] = {{44100, 2, 1152, 4608, 32, 147456, 27648},
                {22050, 1, 1152, 4096, 36, 147456, 24576},  // frames of at least 4096 bytes
                {48000, 2, 1024, 4096, 36, 147456, 24576},
                {8000, 1, 160, 4096, 36, 147456, 24576}};
  RunAudio([&] {
    StartTestMainTask();
    for (const auto& c : kCases) {
      const MMHANDLE h = AudioMotion_PlayOpen(0, c.rate, c.channels, c.samples);
      ASSERT_NE(0u, h) << c.rate;
      EXPECT_EQ(c.frameSize, gAudioMotion.frameSize) << c.rate;
      EXPECT_EQ(c.frames, gAudioMotion.frames) << c.rate;
      EXPECT_EQ(c.ring, gAudioMotion.ringSize) << c.rate;
      EXPECT_EQ(c.leadIn, gAudioMotion.writeIndex - gAudioMotion.readIndex) << c.rate;
      AudioMotion_PlayClose(h);
    }
    // A rate without a session format opens nothing.
    EXPECT_EQ(0u, AudioMotion_PlayOpen(0, 44000, 2, 1152));
    EXPECT_EQ(0u, session_counter);
  });
}

TEST(AudioMotion, TheClipIsHeardInOrderAfterTheLeadIn) {
  Bytes written, heard;
  RunAudio([&] {
    StartTestMainTask();
    const MMHANDLE h = AudioMotion_PlayOpen(1, 44100, 2, 1152);
    ASSERT_NE(0u, h);
    for (int n = 0; n < 40; ++n) {
      const std::vector<Int16> f = Frame(n);
      const uint8_t* b = reinterpret_cast<const uint8_t*>(f.data());
      written.insert(written.end(), b, b + f.size() * 2);
      EXPECT_EQ(1152u, AudioMotion_Play(h, f.data(), 1152));
      KnSleep(26);  // a frame's time
    }
    KnSleep(1024);
    heard = AudioHwSinkBytes(AUDIO_SINK_CODEC);
    EXPECT_EQ(44100u, AudioHwCodecRate());
    EXPECT_EQ(2u, AudioHwCodecChannels());
    AudioMotion_PlayClose(h);
  });
  // Silence first (the cleared stream blocks and the ring's lead-in), then
  // every written byte in order, then silence again.
  size_t first = 0;
  while (first < heard.size() && heard[first] == 0) ++first;
  ASSERT_LT(first, heard.size());
  EXPECT_GE(first, size_t(27648));
  ASSERT_GE(heard.size() - first, written.size());
  EXPECT_EQ(written,
            Bytes(heard.begin() + long(first), heard.begin() + long(first + written.size())));
}

TEST(AudioMotion, AWriterFindingTheRingFullWritesAnywayAfterTwoHundredWaits) {
  KnTick took = 0;
  UInt32 before = 0, after = 0;
  RunAudio([&] {
    StartTestMainTask();
    const MMHANDLE h = AudioMotion_PlayOpen(1, 44100, 2, 1152);
    ASSERT_NE(0u, h);
    const std::vector<Int16> f = Frame(1);
    AudioMotion_Play(h, f.data(), 1152);
    KnSleep(50);
    AudioMotion_PlayPause(h);  // the reader stops
    KnSleep(50);
    // Fill the ring to one frame short of full.
    while (gAudioMotion.writeIndex - gAudioMotion.readIndex + gAudioMotion.frameSize <=
           gAudioMotion.ringSize)
      AudioMotion_Play(h, f.data(), 1152);
    before = gAudioMotion.writeIndex;
    const KnTick start = KnGetTicks();
    AudioMotion_Play(h, f.data(), 1152);
    took = KnGetTicks() - start;
    after = gAudioMotion.writeIndex;
    AudioMotion_PlayClose(h);
  });
  EXPECT_GE(took, KnTick(4000));
  EXPECT_LT(took, KnTick(4100));
  EXPECT_EQ(before + 4608, after);
}

// A call takes the audio: the suspension pauses and closes the clip's
// session once and keeps its open arguments, which a session opened in the
// meantime does not replace; the restore of that clip opens it again with
// them. A resume starts a session not yet started, and restarts a started
// one after a two-frame lead-in; a volume change reaches the session.
TEST(AudioMotion, SuspendAndRestoreReopenTheClipAndResumeRestartsIt) {
  RunAudio([&] {
    StartTestMainTask();
    const MMHANDLE h = AudioMotion_PlayOpen(1, 22050, 1, 1152);
    ASSERT_NE(0u, h);
    EXPECT_EQ(1u, session_counter);
    AudioMotion_PlaySuspend();
    EXPECT_TRUE(gPauseAudioEnv.inUse);
    EXPECT_FALSE(gAudioMotion.open);
    EXPECT_EQ(0u, session_counter);
    AudioMotion_PlaySuspend();  // once only
    EXPECT_EQ(0u, session_counter);
    // Another clip while suspended leaves the kept arguments alone.
    const MMHANDLE other = AudioMotion_PlayOpen(0, 8000, 1, 160);
    ASSERT_NE(0u, other);
    AudioMotion_PlayClose(other);
    EXPECT_EQ(22050u, gPauseAudioEnv.rate);
    EXPECT_EQ(1152u, gPauseAudioEnv.frameSize);
    EXPECT_EQ(0u, AudioMotion_PlayRestore(h + 1)) << "not the suspended clip";
    const MMHANDLE again = AudioMotion_PlayRestore(h);
    ASSERT_NE(0u, again);
    EXPECT_FALSE(gPauseAudioEnv.inUse);
    EXPECT_EQ(1u, session_counter);
    EXPECT_EQ(AudioMotion_FormatOf(22050, 1, false), gAudioMotion.format);
    EXPECT_EQ(4096u, gAudioMotion.frameSize);
    EXPECT_EQ(1u, gAudioMotion.voiceChannel);

    EXPECT_EQ(0u, AudioMotion_PlayResume(again + 1)) << "not the open clip";
    EXPECT_FALSE(gAudioMotion.started);
    AudioMotion_PlayResume(again);
    EXPECT_TRUE(gAudioMotion.started);
    const std::vector<Int16> f(1152, 300);
    AudioMotion_Play(again, f.data(), 1152);
    AudioMotion_PlayPause(again);
    AudioMotion_PlayChangevolume(3, 40);
    EXPECT_EQ(40u, gAudioMotion.volume);
    EXPECT_EQ(3u, gAudioMotion.voiceChannel);
    AudioMotion_PlayResume(again);
    EXPECT_EQ(0u, gAudioMotion.readIndex);
    EXPECT_EQ(2 * 4096u, gAudioMotion.writeIndex);
    AudioMotion_PlayClose(again);
    EXPECT_EQ(0u, session_counter);
    EXPECT_EQ(255u, gAudioMotion.voiceChannel);
  });
}

}  // namespace audio_motion_test
