// Tests of the sound-format readers and the AMR player and recorder, with
// sox as the outside judge where files are involved: the AMR play time by
// size and by counting frames, the AMR player's seek, MP3 frame lengths and
// a sox-made MP3 walked frame by frame, the IMA ADPCM decoder against sox's
// decode, and an AMR recording written to a file that sox reads back.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "AudioTestSupport.h"
#include "FileMgr.h"
#include "FmTestFiles.h"
#include "HaudRecordingAdaptation.h"
#include "HostTools.h"
#include "PlatformTask.h"
#include "audio/AudioHw.h"
#include "audio_amr.h"
#include "audio_api.h"

namespace audio_format_test {

using audiotest::RunAudio;
using Bytes = std::vector<uint8_t>;

void BootWithVolume() {
  StartTestMainTask();
  TASK_ASSERT(ASSERT_TRUE(FmDispatch(DLL_CREATE, 0, 0, nullptr)));
  int vol = -1;
  TASK_ASSERT(ASSERT_TRUE(FmMountVolume("/", nullptr, FM_FS_RFS, FM_PARTITION_RFS_A, &vol)));
  SysSetModuleStatus(MID_FILEMGR, SYS_MODULE_STATUS_INITIALIZED);
  harness::MarkHeapBaseline();
}

Bytes Frame(uint8_t header, size_t length, uint8_t seed) {
  Bytes f(length);
  for (size_t i = 0; i < length; ++i) f[i] = uint8_t(seed * 31 + i * 7);
  f[0] = header;
  return f;
}

Bytes AmrFile(const std::vector<Bytes>& frames) {
  Bytes b = {'#', '!', 'A', 'M', 'R', '\n'};
  for (const Bytes& f : frames) b.insert(b.end(), f.begin(), f.end());
  return b;
}

TEST(AudioFormat, AmrPlayTimeBySizeForOneModeAndByCountingOtherwise) {
  struct Case {
    const char* name;
    std::vector<Bytes> frames;
    UInt32 ms;
  };
  std::vector<Case> cases;
  {
    std::vector<Bytes> one;
    for (uint8_t i = 0; i < 50; ++i) one.push_back(Frame(0x3C, 32, i));
    cases.push_back({"one mode", one, 1000});
    std::vector<Bytes> gap = one;
    gap[20] = Bytes{0x7C};  // no data for 20 ms
    cases.push_back({"no data", gap, 1000});
    std::vector<Bytes> sid = one;
    sid[10] = Frame(0x44, 6, 9);  // comfort noise
    cases.push_back({"comfort noise", sid, 1000});
    std::vector<Bytes> mixed = one;
    for (int i = 0; i < 25; ++i) mixed[size_t(i)] = Frame(0x04, 13, uint8_t(i));  // 4.75 kbit/s
    cases.push_back({"two modes", mixed, 1000});
  }
  std::vector<UInt32> fromFile, fromBuffer;
  std::vector<Bytes> files;
  for (const Case& c : cases) files.push_back(AmrFile(c.frames));
  RunAudio([&] {
    BootWithVolume();
    haudtest::InstallRecordingAdaptation();  // the AMR player's answers reach the trace
    for (size_t i = 0; i < files.size(); ++i) {
      const std::string path = "/t" + std::to_string(i) + ".amr";
      ASSERT_TRUE(fmfiles::WriteFile(path.c_str(), std::string(files[i].begin(), files[i].end())));
      fromFile.push_back(Audio_AMR_GetAmrFile_Info(path.c_str(), 6));
      const size_t mark = AudioHwMark();
      AmrPlayerInit(0, reinterpret_cast<uintptr_t>(files[i].data()), files[i].size(), 0);
      KnSleep(20);
      const std::vector<std::string> res = AudioHwCallsStarting("_AMRCB(", mark);
      fromBuffer.push_back(res.empty() ? 0
                                       : UInt32(std::stoul(res[0].substr(res[0].find(", ") + 2))));
      UInt32 walked = 0;
      EXPECT_EQ(1u, Audio_AMR_GetInfo(files[i].data(), UInt32(files[i].size()), &walked));
      EXPECT_EQ(cases[i].ms, walked) << cases[i].name;
    }
    harness::ExpectHeapBlocksLeft();  // the files on the RAM volume
  });
  for (size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(cases[i].ms, fromFile[i]) << cases[i].name;
    EXPECT_EQ(cases[i].ms, fromBuffer[i]) << cases[i].name;
  }
}

// The AMR player's seek over a memory buffer, from a given read position
// and lap time: forward by frame headers (no data and comfort noise count
// as frames, stray bytes do not) unless within a second of the end, back by
// a second of first-mode frames only in a single-rate file at least a second
// in, else to the first frame; then the time is reported twice (second tick
// and seek answer).
TEST(AudioFormat, AmrPlayerSeeksByFrameHeadersAndBackBySecondsOrToTheStart) {
  std::vector<Bytes> one;  // 200 frames of 12.2 kbit/s: 4000 ms
  for (int i = 0; i < 200; ++i) one.push_back(Frame(0x3C, 32, uint8_t(i)));
  std::vector<Bytes> mixed = {Frame(0x44, 6, 1), Bytes{0x7C}, Bytes{0x00}};  // 0x00: no header
  for (int i = 0; i < 60; ++i) mixed.push_back(Frame(0x04, 13, uint8_t(i)));
  const Bytes single = AmrFile(one), multi = AmrFile(mixed);
  struct Case {
    const char* name;
    const Bytes* file;
    UInt32 index, lap;  // the player's position before the seek
    bool changed;       // the file changes mode
    Int32 seconds;
    UInt32 wantIndex, wantLap;
    bool end;  // the end is reported first
  };
  const std::vector<Case> cases = {
      {"one second on", &single, 6, 0, false, 1, 6 + 50 * 32, 1000, false},
      {"two seconds on from 500 ms", &single, 6 + 25 * 32, 500, false, 2, 6 + 125 * 32, 2500,
       false},
      {"on within a second of the end", &single, 6 + 160 * 32, 3200, false, 1, 6 + 160 * 32, 3200,
       true},
      {"on over comfort noise, no data and a stray byte", &multi, 6, 0, false, 1,
       6 + 6 + 1 + 1 + 48 * 13, 1000, false},
      {"back a second", &single, 6 + 75 * 32, 1500, false, -1, 6 + 25 * 32, 500, false},
      {"back within the first second", &single, 6 + 40 * 32, 800, false, -1, 6, 0, false},
      {"back in a file of two modes", &single, 6 + 100 * 32, 2000, true, -1, 6, 0, false},
  };
  auto answer = [](UInt32 id, UInt32 ms) {
    return "_AMRCB(" + std::to_string(id) + ", " + std::to_string(ms) + ")";
  };
  std::vector<UInt32> index, lap;
  std::vector<std::vector<std::string>> reports;
  RunAudio([&] {
    BootWithVolume();
    haudtest::InstallRecordingAdaptation();  // the AMR player's answers reach the trace
    for (const Case& c : cases) {
      AmrPlayerInit(0, reinterpret_cast<uintptr_t>(c.file->data()), c.file->size(), 0);
      gAmrPlayer.index = c.index;
      gAmrPlayer.lapTime = c.lap;
      gAmrPlayer.firstHeader = (*c.file)[6];
      gAmrPlayer.modeChanged = c.changed;
      KnSleep(20);
      const size_t mark = AudioHwMark();
      AmrPlayerSeek(c.seconds);
      KnSleep(20);
      index.push_back(gAmrPlayer.index);
      lap.push_back(gAmrPlayer.lapTime);
      reports.push_back(AudioHwCallsStarting("_AMRCB(", mark));
    }
    AmrPlayerEnd();
  });
  ASSERT_EQ(cases.size(), reports.size());
  for (size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(cases[i].wantIndex, index[i]) << cases[i].name;
    EXPECT_EQ(cases[i].wantLap, lap[i]) << cases[i].name;
    std::vector<std::string> want;
    if (cases[i].end) want.push_back(answer(MSG_AMRPLAY_CB_PLAY_END, cases[i].lap));
    want.push_back(answer(MSG_AMRPLAY_CB_SEC_TICK, cases[i].wantLap));
    want.push_back(answer(MSG_AMRPLAY_SEEK_RES, cases[i].wantLap));
    EXPECT_EQ(want, reports[i]) << cases[i].name;
  }
}

TEST(AudioFormat, Mp3FrameLengthsFollowVersionRateBitRateAndPadding) {
  const struct {
    Bytes header;
    UInt32 length;
  } kCases[] = {
      {{0xFF, 0xF3, 0x80, 0xC4}, 208},  // MPEG-2 layer III, 22050 Hz, 64 kbit/s
      {{0xFF, 0xF3, 0x82, 0xC4}, 209},  // the same, padded
      {{0xFF, 0xFB, 0x90, 0x64}, 417},  // MPEG-1 layer III, 44100 Hz, 128 kbit/s
      {{0xFF, 0xFB, 0x92, 0x64}, 418}, {{0xFF, 0xFB, 0x94, 0x64}, 384},  // 48000 Hz
      {{0xFF, 0xFB, 0x50, 0x64}, 208},                                   // 64 kbit/s at 44100 Hz
      {{0xFF, 0xFD, 0x90, 0x64}, 0},                                     // layer II
      {{0xFF, 0xFB, 0xF0, 0x64}, 0},                                     // the forbidden bit rate
      {{0xFF, 0xE3, 0x40, 0xC4}, 208},  // MPEG-2.5 11025 Hz, 32 kbit/s
  };
  for (const auto& c : kCases)
    EXPECT_EQ(c.length, Audio_MP3_FrameLength(c.header.data())) << int(c.header[2]);
}

TEST(AudioFormat, ASoxMadeMp3WalksFrameByFrameToItsEnd) {
  const std::string sox = hosttools::FindTool("sox");
  ASSERT_FALSE(sox.empty()) << hosttools::MissingTool("sox");
  const std::string path = testing::TempDir() + "audio_format_tone.mp3";
  ASSERT_EQ(0, hosttools::RunArgs({sox, "-n", "-r", "22050", "-c", "1", "-C", "64", path, "synth",
                                   "1", "sine", "440"})
                   .status);
  const Bytes mp3 = hosttools::ReadHostFile(path);
  ASSERT_GT(mp3.size(), 1000u);
  size_t pos = 0, frames = 0;
  while (pos + 4 <= mp3.size()) {
    const UInt32 n = Audio_MP3_FrameLength(mp3.data() + pos);
    ASSERT_TRUE(n == 208 || n == 209) << "at " << pos << ": " << n;
    pos += n;
    ++frames;
  }
  EXPECT_EQ(mp3.size(), pos);
  UInt32 ms = 0;
  EXPECT_EQ(1u, Audio_MP3_GetInfo(mp3.data(), UInt32(mp3.size()), &ms));
  EXPECT_EQ(frames * 26, ms);
  EXPECT_EQ(MEDIA_MP3, Audio_GetInfo(mp3.data(), UInt32(mp3.size()), nullptr));
}

TEST(AudioFormat, ImaAdpcmStereoDecodesAsSoxDoesAcrossUnevenFills) {
  const std::string sox = hosttools::FindTool("sox");
  ASSERT_FALSE(sox.empty()) << hosttools::MissingTool("sox");
  const std::string wav = testing::TempDir() + "audio_format_ima.wav";
  const std::string raw = testing::TempDir() + "audio_format_ima.raw";
  ASSERT_EQ(0, hosttools::RunArgs({sox, "-n", "-r", "8000", "-c", "2", "-e", "ima-adpcm", wav,
                                   "synth", "0.5", "sine", "440", "sine", "1250"})
                   .status);
  ASSERT_EQ(
      0, hosttools::RunArgs({sox, wav, "-t", "raw", "-e", "signed", "-b", "16", "-L", raw}).status);
  const Bytes file = hosttools::ReadHostFile(wav);
  const Bytes judged = hosttools::ReadHostFile(raw);
  ASSERT_GT(judged.size(), 4000u);
  UInt32 length = 0;
  ASSERT_EQ(17u, Audio_WAVE_CheckFormat(file.data(), UInt32(file.size()), &length));
  // Fills of 1000 bytes end in the middle of a group of eight sample pairs.
  Bytes decoded;
  Bytes chunk(1000);
  for (int guard = 0; guard < 1000; ++guard) {
    const UInt32 n = Audio_WAVE_Fill(chunk.data(), UInt32(chunk.size()));
    decoded.insert(decoded.end(), chunk.begin(), chunk.begin() + n);
    if (n < chunk.size()) break;
  }
  ASSERT_GE(decoded.size(), judged.size());
  EXPECT_EQ(judged, Bytes(decoded.begin(), decoded.begin() + long(judged.size())));
}

TEST(AudioFormat, AnAmrRecordingIsAFileSoxReadsWithTheRecordedTone) {
  const std::string sox = hosttools::FindTool("sox");
  ASSERT_FALSE(sox.empty()) << hosttools::MissingTool("sox");
  // The microphone: a second of a 500 Hz tone as 12.2 kbit/s AMR.
  const std::string source = testing::TempDir() + "audio_format_mic.amr";
  ASSERT_EQ(0, hosttools::RunArgs({sox, "-n", "-r", "8000", "-c", "1", "-t", "amr-nb", "-C", "7",
                                   source, "synth", "1", "sine", "500"})
                   .status);
  Bytes mic = hosttools::ReadHostFile(source);
  ASSERT_GT(mic.size(), 6u + 40 * 32);
  mic.erase(mic.begin(), mic.begin() + 6);
  std::string written;
  RunAudio([&] {
    BootWithVolume();
    AudioHwSetSource(AUDIO_SOURCE_MIC_AMR, mic);
    ASSERT_NE(0u, AmrRecorderInit("/memo.amr", MEDIA_AMR));
    AmrRecorderStart();
    KnSleep(820);
    AmrRecorderStop();
    KnSleep(100);
    AmrRecorderEnd();
    written = fmfiles::ReadFile("/memo.amr");
    harness::ExpectHeapBlocksLeft();  // the file on the RAM volume
  });
  const Bytes file(written.begin(), written.end());
  ASSERT_GT(file.size(), 6u + 32 * 30);
  EXPECT_EQ("#!AMR\n", std::string(file.begin(), file.begin() + 6));
  EXPECT_EQ(0u, (file.size() - 6) % 32);
  EXPECT_EQ(Bytes(mic.begin(), mic.begin() + long(file.size() - 6)),
            Bytes(file.begin() + 6, file.end()));
  const std::string out = testing::TempDir() + "audio_format_memo.amr";
  ASSERT_TRUE(hosttools::WriteHostFile(out, file));
  const hosttools::CmdResult stat = hosttools::RunArgs({sox, "-t", "amr-nb", out, "-n", "stat"});
  ASSERT_EQ(0, stat.status) << stat.out;
  const size_t at = stat.out.find("Rough   frequency:");
  ASSERT_NE(std::string::npos, at) << stat.out;
  const double hz = std::stod(stat.out.substr(at + 18));
  EXPECT_NEAR(500.0, hz, 25.0) << stat.out;
  const size_t len = stat.out.find("Length (seconds):");
  ASSERT_NE(std::string::npos, len);
  EXPECT_NEAR(double(file.size() - 6) / 32 * 0.02, std::stod(stat.out.substr(len + 17)), 0.001);
}

}  // namespace audio_format_test
