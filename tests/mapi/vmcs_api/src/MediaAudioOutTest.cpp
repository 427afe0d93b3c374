// Tests of playing through the real audio renderer and audio output into
// the audio hardware model: a WAV file played through the media API comes
// out of the codec sink sample for sample as sox reads the file, with a
// pause in the middle that loses nothing and a last short frame; a seek
// drops what the ring held ahead; an MP3 file comes out at its rate as its
// tone and length.
#include <algorithm>
#include <cstring>

#include "AudioFixtures.h"
#include "BoardGlueTestSupport.h"
#include "Harness.h"
#include "MediaTest.h"
#include "SVXAudioPlus.h"
#include "SVXMediaPlayerApi.h"
#include "audio/AudioHw.h"
#include "audio_api.h"

namespace audioout {

using audiofix::Bytes;

std::vector<std::string>* gLines = nullptr;

void OnApi(MPHANDLE, MP_CBMSG_t msg, uint32_t, uint32_t) {
  static const char* const kNames[] = {"START",   "PAUSE",     "RESUME",           "STOP",
                                       "FINISH",  "LOOP",      "UPDATE",           "ERROR",
                                       "DESTROY", "LASTFRAME", "FIRST_VIDEOFRAME", "TOTAL"};
  if (msg == MP_CBMSG_UPDATE) return;
  gLines->push_back(msg < 12 ? kNames[msg] : "?");
}

void WaitFor(const std::string& line, int ms) {
  for (int t = 0; t < ms; t += 10) {
    if (std::find(gLines->begin(), gLines->end(), line) != gLines->end()) return;
    KnSleep(10);
  }
}

std::vector<int16_t> Heard() {
  const Bytes b = AudioHwSinkBytes(AUDIO_SINK_CODEC);
  std::vector<int16_t> s(b.size() / 2);
  if (!s.empty()) std::memcpy(s.data(), b.data(), s.size() * 2);
  return s;
}

// Where `ref` begins inside `heard` (the device plays silence until the
// first data arrives): the first sound of each lined up.
long Offset(const std::vector<int16_t>& heard, const std::vector<int16_t>& ref) {
  auto sound = [](const std::vector<int16_t>& v) {
    return long(std::find_if(v.begin(), v.end(), [](int16_t s) { return s != 0; }) - v.begin());
  };
  return sound(heard) - sound(ref);
}

// Plays `path` to its end (with a pause of `pauseMs` after `beforePauseMs`
// when given) and returns the client's messages.
std::vector<std::string> Play(const char* path, int beforePauseMs = 0, int pauseMs = 0) {
  std::vector<std::string> lines;
  gLines = &lines;
  EXPECT_EQ(VC_ERR_NONE, SVX_MP_Create(77));
  EXPECT_EQ(VC_ERR_NONE, SVX_MP_Start(path, OnApi));
  WaitFor("START", 1000);
  if (pauseMs > 0) {
    KnSleep(beforePauseMs);
    EXPECT_EQ(VC_ERR_NONE, SVX_MP_Pause());
    WaitFor("PAUSE", 1000);
    KnSleep(pauseMs);
    EXPECT_EQ(VC_ERR_NONE, SVX_MP_Resume());
    WaitFor("RESUME", 1000);
  }
  WaitFor("FINISH", 5000);
  EXPECT_EQ(VC_ERR_NONE, SVX_MP_Destroy());
  gLines = nullptr;
  return lines;
}

TEST(MediaAudioOut, AWavFileReachesTheCodecSampleForSampleAcrossAPause) {
  const Bytes wav = audiofix::SoxSine("wav", 22050, 2, 1.5, 440, "-b 16");
  const std::vector<int16_t> ref = audiofix::SoxDecode(wav, "wav");
  RunInKernel([&] {
    gluetest::BootWithRamVolumes();
    ASSERT_TRUE(gluetest::WriteBytes("/Media/tone.wav", wav));
    Audio_Run();  // the audio task starts with the first session and stays
    KitCounts before = KitCountsNow();
    const std::vector<std::string> lines = Play("/Media/tone.wav", 400, 300);
    EXPECT_EQ((std::vector<std::string>{"START", "PAUSE", "RESUME", "FINISH", "DESTROY"}), lines);
    EXPECT_EQ(22050u, AudioHwCodecRate());
    EXPECT_EQ(2u, AudioHwCodecChannels());
    const std::vector<int16_t> heard = Heard();
    // The pause holds the ring: what was heard is the file with silence
    // before it and inside the pause, nothing dropped or doubled.
    std::vector<int16_t> nonSilentHeard, nonSilentRef;
    std::copy_if(heard.begin(), heard.end(), std::back_inserter(nonSilentHeard),
                 [](int16_t s) { return s != 0; });
    std::copy_if(ref.begin(), ref.end(), std::back_inserter(nonSilentRef),
                 [](int16_t s) { return s != 0; });
    EXPECT_EQ(nonSilentRef.size(), nonSilentHeard.size());
    EXPECT_TRUE(nonSilentRef == nonSilentHeard);
    EXPECT_EQ(0u, svx_audio_playcount());
    SVX_FM_Cleanup();
    ExpectNoLeaks(before);
  });
}

TEST(MediaAudioOut, AWavFileWithoutPausePlaysAsOneStretch) {
  // 1.01 s: the last 160 bytes are less than one 25 ms frame.
  const Bytes wav = audiofix::SoxSine("wav", 8000, 1, 1.01, 300, "-b 16");
  const std::vector<int16_t> ref = audiofix::SoxDecode(wav, "wav");
  RunInKernel([&] {
    gluetest::BootWithRamVolumes();
    ASSERT_TRUE(gluetest::WriteBytes("/Media/a.wav", wav));
    const std::vector<std::string> lines = Play("/Media/a.wav");
    EXPECT_EQ((std::vector<std::string>{"START", "FINISH", "DESTROY"}), lines);
    EXPECT_EQ(8000u, AudioHwCodecRate());
    const std::vector<int16_t> heard = Heard();
    const long at = Offset(heard, ref);
    TASK_ASSERT(ASSERT_GE(at, 0));
    // The last short frame of the file plays too.
    TASK_ASSERT(ASSERT_LE(size_t(at) + ref.size(), heard.size()));
    EXPECT_TRUE(std::equal(ref.begin(), ref.end(), heard.begin() + at));
    SVX_FM_Cleanup();
  });
}

TEST(MediaAudioOut, ASeekDropsWhatTheRingHeldAndPlaysOnFromTheNewPlace) {
  const Bytes wav = audiofix::SoxSine("wav", 8000, 1, 2.0, 301, "-b 16");
  const std::vector<int16_t> ref = audiofix::SoxDecode(wav, "wav");
  RunInKernel([&] {
    gluetest::BootWithRamVolumes();
    ASSERT_TRUE(gluetest::WriteBytes("/Media/long.wav", wav));
    std::vector<std::string> lines;
    gLines = &lines;
    ASSERT_EQ(VC_ERR_NONE, SVX_MP_Create(77));
    ASSERT_EQ(VC_ERR_NONE, SVX_MP_Start("/Media/long.wav", OnApi));
    WaitFor("START", 1000);
    KnSleep(300);
    EXPECT_EQ(VC_ERR_NONE, SVX_MP_Seek(1500));
    WaitFor("FINISH", 5000);
    EXPECT_EQ(VC_ERR_NONE, SVX_MP_Destroy());
    gLines = nullptr;
    EXPECT_EQ("FINISH", lines.size() >= 2 ? lines[lines.size() - 2] : "");
    const std::vector<int16_t> heard = Heard();
    auto first = std::find_if(heard.begin(), heard.end(), [](int16_t v) { return v != 0; });
    auto last = std::find_if(heard.rbegin(), heard.rend(), [](int16_t v) { return v != 0; }).base();
    TASK_ASSERT(ASSERT_TRUE(first < last));
    // About 0.3 s from the start, then the last 0.5 s: what the ring held
    // ahead at the seek is not heard.
    const size_t n = size_t(last - first);
    EXPECT_NEAR(0.8 * 8000, double(n), 0.1 * 8000);
    const size_t tail = 3600;
    auto refLast = std::find_if(ref.rbegin(), ref.rend(), [](int16_t v) { return v != 0; }).base();
    TASK_ASSERT(ASSERT_GE(n, tail));
    EXPECT_TRUE(std::equal(last - long(tail), last, refLast - long(tail)));
    SVX_FM_Cleanup();
  });
}

TEST(MediaAudioOut, AnMp3FileIsHeardAsItsToneAtItsRate) {
  const Bytes mp3 = audiofix::SoxSine("mp3", 44100, 1, 1.0, 900, "-C 128");
  RunInKernel([&] {
    gluetest::BootWithRamVolumes();
    ASSERT_TRUE(gluetest::WriteBytes("/Media/song.mp3", mp3));
    const std::vector<std::string> lines = Play("/Media/song.mp3");
    EXPECT_EQ((std::vector<std::string>{"START", "FINISH", "DESTROY"}), lines);
    EXPECT_EQ(44100u, AudioHwCodecRate());
    EXPECT_EQ(1u, AudioHwCodecChannels());
    const std::vector<int16_t> heard = Heard();
    // The silence the device played before the first and after the last
    // data cut off.
    auto first = std::find_if(heard.begin(), heard.end(), [](int16_t v) { return v != 0; });
    auto last = std::find_if(heard.rbegin(), heard.rend(), [](int16_t v) { return v != 0; }).base();
    TASK_ASSERT(ASSERT_TRUE(first < last));
    const std::vector<int16_t> sound(first, last);
    EXPECT_GT(audiofix::ToneShare(sound, 1, 0, 44100, 900, 4096), 0.9);
    EXPECT_NEAR(44100.0, double(sound.size()), 4410.0);
    SVX_FM_Cleanup();
  });
}

}  // namespace audioout
