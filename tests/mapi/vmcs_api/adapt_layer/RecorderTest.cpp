// Tests of the recorder adaptation over the real capture and writer
// components, the audio hardware model and a RAM volume: sound-only
// recordings from the microphone into AMR and WAVE files read back after
// the stop, the time reports, a cancelled recording left unfinished, a
// file the writer cannot make, the automatic stop
// after a refused request (event 18 then 3), an AAC recording judged by
// ffprobe and ffmpeg, the file-name table's
// refusals, the acknowledgements of the setting requests, suspend and
// restore of a sound-only recording, destroy while recording, and a link
// bound on one side only that shares the other side's buffers. Every
// test checks that no task, queue, event or heap block is left behind.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include "AudioFixtures.h"
#include "BoardGlueTestSupport.h"
#include "Harness.h"
#include "MediaTest.h"
#include "SVXRecorderInternal.h"
#include "audio/AudioHw.h"
#include "audio_api.h"
#include "dsp/DspKit.h"
#include "kernel/Kernel.h"

namespace recordertest {

using Bytes = std::vector<unsigned char>;

struct Client {
  Lines events;
};

void OnRecorder(void* data, OMX_U32 event, OMX_U32 p1, OMX_U32 p2) {
  auto* c = static_cast<Client*>(data);
  char text[64];
  if (event == SVX_RECORDER_MSG_TIME_ELAPSED)
    std::snprintf(text, sizeof text, "TIME");
  else if (event == SVX_RECORDER_MSG_ERROR || event == SVX_RECORDER_MSG_STOP ||
           event == SVX_RECORDER_MSG_FINISH)
    if (std::strcmp(OmxErrorText(p1), "?") == 0)
      std::snprintf(text, sizeof text, "%u(0x%x,%u)", (unsigned)event, (unsigned)p1, (unsigned)p2);
    else
      std::snprintf(text, sizeof text, "%u(%s,%u)", (unsigned)event, OmxErrorText(p1),
                    (unsigned)p2);
  else
    std::snprintf(text, sizeof text, "%u", (unsigned)event);
  c->events.push_back(text);
}

bool WaitFor(const std::function<bool()>& done, int ms = 5000) {
  for (int t = 0; t < ms && !done(); t += 5) KnSleep(5);
  return done();
}

bool Has(const Client& c, const std::string& line) {
  for (const std::string& l : c.events)
    if (l == line) return true;
  return false;
}

// AMR 12.2 kbit/s speech frames: header 0x3C, the frame's number, 30 bytes of it.
Bytes SpeechFrames(int count) {
  Bytes b;
  for (int i = 0; i < count; ++i) {
    b.push_back(0x3C);
    for (int k = 0; k < 31; ++k) b.push_back(uint8_t(k == 0 ? i : i * 7 + k));
  }
  return b;
}

Bytes Ramp(size_t samples) {
  Bytes b(samples * 2);
  for (size_t i = 0; i < samples; ++i) {
    b[i * 2] = uint8_t(i * 3);
    b[i * 2 + 1] = uint8_t(i >> 5);
  }
  return b;
}

SVXRecorderEncoding_t Sound(OMX_U32 coding, OMX_U32 rate) {
  return {0, coding, rate, 0, 0, 0, 0, 0, 0, 0};
}

// A created recorder with its client; Done() destroys it and checks that
// nothing is left behind.
struct Rig {
  KitCounts before;
  Client client;
  SVXRecorder_t* r = nullptr;
  // `dsp`: the recording codes on the DSP, whose task starts with its
  // first codec and stays.
  void Make(bool dsp = false) {
    gluetest::BootWithRamVolumes();
    Audio_Run();  // the audio task starts with the first session and stays
    if (dsp) DspKitStart();
    before = KitCountsNow();
    TASK_ASSERT(ASSERT_EQ(OMX_ErrorNone, SVXRecorderCreate(OnRecorder, &client, &r)));
  }
  void Done() {
    EXPECT_EQ(OMX_ErrorNone, SVXRecorderDestroy(r));
    ExpectNoLeaks(before);
  }
  // Records `ms` of sound into `path`, then stops and waits for event 3.
  // Starts recording `path` and waits for event 2.
  void Begin(const char* path, const SVXRecorderEncoding_t& enc) {
    ASSERT_EQ(OMX_ErrorNone, SVXRecorderStart(r, path, &enc));
    ASSERT_TRUE(WaitFor([&] { return Has(client, "2"); }))
        << ::testing::PrintToString(client.events);
  }
  // An AMR recording of speech from the microphone.
  void BeginAmr(const char* path, int frames = 40) {
    AudioHwSetSource(AUDIO_SOURCE_MIC_AMR, SpeechFrames(frames));
    Begin(path, Sound(OMX_AUDIO_CodingAMR, 12200));
  }
  // The WAVE writer keeps no count of its bytes.
  void Record(const char* path, const SVXRecorderEncoding_t& enc, int ms) {
    const bool counted = std::strstr(path, ".wav") == nullptr;
    ASSERT_NO_FATAL_FAILURE(Begin(path, enc));
    EXPECT_EQ(SVX_RECORDER_STATE_RECORDING, SVXRecorderGetState(r));
    KnSleep(ms);
    if (counted) {
      EXPECT_LT(0u, SVXRecorderGetRecordSize(r));
    }
    ASSERT_EQ(OMX_ErrorNone, SVXRecorderStop(r));
    ASSERT_TRUE(WaitFor([&] { return Has(client, "3(None,0)"); }))
        << ::testing::PrintToString(client.events);
    EXPECT_EQ(SVX_RECORDER_STATE_IDLE, SVXRecorderGetState(r));
    EXPECT_EQ(0u, SVXRecorderGetRecordSize(r));  // the writer is gone
  }
};

TEST(Recorder, AnAmrRecordingFromTheMicrophoneIsWrittenAndReadBack) {
  const Bytes speech = SpeechFrames(40);
  Bytes file;
  Lines events;
  RunInKernel([&] {
    Rig rig;
    rig.Make();
    AudioHwSetSource(AUDIO_SOURCE_MIC_AMR, speech);
    TASK_ASSERT(ASSERT_NO_FATAL_FAILURE(
        rig.Record("/Media/memo.amr", Sound(OMX_AUDIO_CodingAMR, 12200), 1200)));
    file = gluetest::FileBytes("/Media/memo.amr");
    events = rig.client.events;
    rig.Done();
  });
  ASSERT_GE(file.size(), 6u + speech.size());
  EXPECT_EQ("#!AMR\n", std::string(file.begin(), file.begin() + 6));
  EXPECT_EQ(speech, Bytes(file.begin() + 6, file.begin() + 6 + long(speech.size())));
  // Started, at least one time report on the way, and the stop last.
  ASSERT_GE(events.size(), 3u);
  EXPECT_EQ("2", events.front());
  EXPECT_EQ("TIME", events[1]);
  EXPECT_EQ("3(None,0)", events.back());
}

TEST(Recorder, APcmRecordingIsAWaveFileOfTheMicrophoneSamples) {
  const Bytes mic = Ramp(8000);
  Bytes file;
  RunInKernel([&] {
    Rig rig;
    rig.Make();
    AudioHwSetSource(AUDIO_SOURCE_MIC_PCM, mic);
    TASK_ASSERT(ASSERT_NO_FATAL_FAILURE(
        rig.Record("/Media/note.wav", Sound(OMX_AUDIO_CodingPCM, 128000), 600)));
    file = gluetest::FileBytes("/Media/note.wav");
    rig.Done();
  });
  ASSERT_GT(file.size(), 44u + 1000u);
  EXPECT_EQ("RIFF", std::string(file.begin(), file.begin() + 4));
  EXPECT_EQ("WAVE", std::string(file.begin() + 8, file.begin() + 12));
  const uint32_t riff = file[4] | file[5] << 8 | file[6] << 16 | uint32_t(file[7]) << 24;
  EXPECT_EQ(file.size() - 8, riff);
  const size_t n = std::min(file.size() - 44, mic.size());
  EXPECT_EQ(Bytes(mic.begin(), mic.begin() + long(n)),
            Bytes(file.begin() + 44, file.begin() + 44 + long(n)));
}

// With profiling enabled, a profile run opens when the recording starts
// and closes when its stop completes.
TEST(Recorder, AProfileRunSpansTheRecordingWhenProfilingIsOn) {
  RunInKernel([] {
    Rig rig;
    rig.Make();
    omx_profile_enable();
    AudioHwSetSource(AUDIO_SOURCE_MIC_PCM, Ramp(4000));
    TASK_ASSERT(
        ASSERT_NO_FATAL_FAILURE(rig.Begin("/Media/prof.wav", Sound(OMX_AUDIO_CodingPCM, 128000))));
    EXPECT_EQ(1, profiling_start);
    ASSERT_EQ(OMX_ErrorNone, SVXRecorderStop(rig.r));
    TASK_ASSERT(ASSERT_TRUE(WaitFor([&] { return Has(rig.client, "3(None,0)"); })));
    EXPECT_EQ(0, profiling_start);
    omx_profile_disable();
    rig.Done();
  });
}

TEST(Recorder, ACancelledWaveRecordingIsLeftWithTheHeaderOfZeroSizes) {
  Bytes file;
  Lines events;
  RunInKernel([&] {
    Rig rig;
    rig.Make();
    AudioHwSetSource(AUDIO_SOURCE_MIC_PCM, Ramp(8000));
    const SVXRecorderEncoding_t enc = Sound(OMX_AUDIO_CodingPCM, 128000);
    TASK_ASSERT(ASSERT_NO_FATAL_FAILURE(rig.Begin("/Media/gone.wav", enc)));
    KnSleep(300);
    ASSERT_EQ(OMX_ErrorNone, SVXRecorderCancel(rig.r));
    ASSERT_TRUE(WaitFor([&] { return Has(rig.client, "3(None,0)"); }));
    file = gluetest::FileBytes("/Media/gone.wav");
    rig.Done();
  });
  ASSERT_GE(file.size(), 44u);
  EXPECT_EQ("RIFF", std::string(file.begin(), file.begin() + 4));
  EXPECT_EQ(Bytes(4, 0), Bytes(file.begin() + 4, file.begin() + 8));    // RIFF size
  EXPECT_EQ(Bytes(4, 0), Bytes(file.begin() + 40, file.begin() + 44));  // data size
}

// Requests the recorder refuses on its task end in the automatic stop.
TEST(Recorder, RefusedRequestsEndInTheErrorThenTheStop) {
  struct Case {
    const char* what;
    const char* path;  // null: a pause in idle
    SVXRecorderEncoding_t enc;
    Lines events;
  };
  const SVXRecorderEncoding_t amr = Sound(OMX_AUDIO_CodingAMR, 12200);
  const Case cases[] = {
      {"pause in idle", nullptr, {}, {"18(InvalidState,0)", "3(InvalidState,0)"}},
      {"no writer for the name", "/Media/x.ogg", amr, {"18(BadParameter,0)", "3(BadParameter,0)"}},
      {"video without the viewfinder",
       "/Media/x.3gp",
       {0, 0, 0, 0, 3, 1, 128, 128000, 15, 0},
       {"18(InvalidState,0)", "3(InvalidState,0)"}},
      {"AAC outside .aac",
       "/Media/x.mp4",
       Sound(OMX_AUDIO_CodingAAC, 48000),
       {"18(BadParameter,0)", "3(BadParameter,0)"}},
      {"nothing to record",
       "/Media/x.amr",
       Sound(0, 0),
       {"18(BadParameter,0)", "3(BadParameter,0)"}},
      // The writer cannot make the file once the graph runs.
      {"no such folder", "/Media/none/x.amr", amr, {"2", "18(Undefined,0)", "3(Undefined,0)"}},
  };
  // One recorder takes them in turn: each ends back in idle.
  RunInKernel([&] {
    Rig rig;
    rig.Make();
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      rig.client.events.clear();
      if (c.path == nullptr)
        ASSERT_EQ(OMX_ErrorNone, SVXRecorderPause(rig.r));
      else
        ASSERT_EQ(OMX_ErrorNone, SVXRecorderStart(rig.r, c.path, &c.enc));
      EXPECT_TRUE(WaitFor([&] { return Has(rig.client, c.events.back()); }));
      KnSleep(50);
      EXPECT_EQ(c.events, rig.client.events);
      EXPECT_EQ(SVX_RECORDER_STATE_IDLE, SVXRecorderGetState(rig.r));
      if (c.path != nullptr) {
        EXPECT_FALSE(gluetest::Exists(c.path));
      }
    }
    rig.Done();
  });
}

// A capture outside the viewfinder is refused, but its size and buffer are
// kept: they are the size a later video recording captures at.
TEST(Recorder, ARefusedCaptureStillSetsTheCaptureSizeAndBuffer) {
  RunInKernel([&] {
    Rig rig;
    rig.Make();
    static char picture[64];
    SVXRecorderCaptureParams_t shot = {};
    shot.nWidth = 640;
    shot.nHeight = 480;
    shot.pBuf = picture;
    shot.pFormat = "jpeg";
    ASSERT_EQ(OMX_ErrorNone, SVXRecorderCapture(rig.r, &shot));
    EXPECT_TRUE(WaitFor([&] { return Has(rig.client, "3(InvalidState,0)"); }));
    EXPECT_EQ((Lines{"18(InvalidState,0)", "3(InvalidState,0)"}), rig.client.events);
    EXPECT_EQ(640u, rig.r->fCaptureWidth);
    EXPECT_EQ(480u, rig.r->fCaptureHeight);
    EXPECT_EQ(static_cast<void*>(picture), rig.r->fCaptureBuf);
    EXPECT_EQ(320u, rig.r->fRecordWidth);  // the recorded picture keeps its size
    rig.Done();
  });
}

TEST(Recorder, SettingsAreAcknowledgedEvenWithoutAComponent) {
  Lines events;
  RunInKernel([&] {
    Rig rig;
    rig.Make();
    SVXRecorderRegion_t region = {};
    EXPECT_EQ(OMX_ErrorNone, SVXRecorderSetRegion(rig.r, &region));
    EXPECT_EQ(OMX_ErrorNone, SVXRecorderSetRes(rig.r, 176, 144));
    EXPECT_EQ(OMX_ErrorNone, SVXRecorderSetCamRes(rig.r, 640, 480));
    EXPECT_EQ(OMX_ErrorNone, SVXRecorderSetViewFinderRes(rig.r, 320, 240));
    EXPECT_EQ(OMX_ErrorNone, SVXRecorderSetCaptureRes(rig.r, 320, 240));
    EXPECT_EQ(OMX_ErrorNone, SVXRecorderSetSrcTransform(rig.r, 3));
    EXPECT_EQ(OMX_ErrorNone, SVXRecordSetFileProperty(rig.r, 14, "maker"));
    char last[16];
    EXPECT_EQ(OMX_ErrorNone, SVXRecorderSetLastPreviewBuffer(rig.r, last, sizeof last));
    EXPECT_EQ(OMX_ErrorNone, SVXRecorderRegisterVPCallback(rig.r, nullptr, nullptr, nullptr));
    EXPECT_EQ(OMX_ErrorNone, SVXRecorderSetColorFormat(rig.r, 1, 0));
    EXPECT_EQ(OMX_ErrorNone, SVXRecorderSetScreenManagerCallback(rig.r, nullptr));
    EXPECT_EQ(OMX_ErrorNone, SVXRecorderSetErrorHandlingType(rig.r, 0));
    EXPECT_EQ(OMX_ErrorNone, SVXRecorderSetSourceType(rig.r, 999));
    EXPECT_EQ(OMX_ErrorNone, SVXRecorderSetVol(rig.r, 1, 5));  // kept: no acknowledgement
    // Refused before anything is queued.
    EXPECT_EQ(OMX_ErrorBadParameter, SVXRecorderSetRes(rig.r, 0, 144));
    SVXRecorderCaptureParams_t shot = {};
    EXPECT_EQ(OMX_ErrorBadParameter, SVXRecorderCapture(rig.r, &shot));
    SVXRecorderVPParams_t vp = {};
    vp.fmt = "rgb";
    OMX_U8* bufs[1] = {reinterpret_cast<OMX_U8*>(last)};
    vp.nBufCnt = 1;
    vp.pBuf = bufs;
    EXPECT_EQ(OMX_ErrorBadParameter, SVXRecorderRegisterVPCallback(rig.r, &vp, nullptr, nullptr));
    EXPECT_EQ(OMX_ErrorBadParameter, SVXRecorderStart(rig.r, nullptr, nullptr));
    ASSERT_TRUE(WaitFor([&] { return rig.client.events.size() >= 13; }));
    KnSleep(50);
    events = rig.client.events;
    rig.Done();
  });
  EXPECT_EQ((Lines{"8", "9", "10", "11", "12", "13", "17", "19", "21", "22", "23", "24", "25"}),
            events);
}

TEST(Recorder, ASuspendedSoundRecordingRestoresWithTheStartEventOnly) {
  Lines events;
  RunInKernel([&] {
    Rig rig;
    rig.Make();
    TASK_ASSERT(ASSERT_NO_FATAL_FAILURE(rig.BeginAmr("/Media/s.amr")));
    KnSleep(100);
    rig.client.events.clear();
    ASSERT_EQ(OMX_ErrorNone, SVXRecorderSuspend(rig.r));
    ASSERT_TRUE(WaitFor([&] { return Has(rig.client, "3(None,0)"); }));
    EXPECT_EQ(SVX_RECORDER_STATE_IDLE, SVXRecorderGetState(rig.r));
    rig.client.events.clear();
    ASSERT_EQ(OMX_ErrorNone, SVXRecorderRestore(rig.r));
    ASSERT_TRUE(WaitFor([&] { return Has(rig.client, "2"); }));
    KnSleep(50);
    events = rig.client.events;
    EXPECT_EQ(SVX_RECORDER_STATE_IDLE, SVXRecorderGetState(rig.r));
    rig.Done();
  });
  EXPECT_EQ((Lines{"2"}), events);
}

TEST(Recorder, DestroyWhileRecordingStopsEverythingWithoutAStopEvent) {
  Lines events;
  Bytes file;
  RunInKernel([&] {
    Rig rig;
    rig.Make();
    TASK_ASSERT(ASSERT_NO_FATAL_FAILURE(rig.BeginAmr("/Media/d.amr")));
    KnSleep(100);
    rig.Done();
    events = rig.client.events;
    file = gluetest::FileBytes("/Media/d.amr");
  });
  for (const std::string& e : events) EXPECT_EQ(std::string::npos, e.find("3(")) << e;
  ASSERT_GE(file.size(), 6u);
  EXPECT_EQ("#!AMR\n", std::string(file.begin(), file.begin() + 6));
}

}  // namespace recordertest

namespace recordertest {

// Pause and resume, and pause record with its resume, of a sound recording:
// the file goes on after each.
TEST(Recorder, ASoundRecordingPausesAndResumesBothWays) {
  Bytes file;
  Lines events;
  RunInKernel([&] {
    Rig rig;
    rig.Make();
    TASK_ASSERT(ASSERT_NO_FATAL_FAILURE(rig.BeginAmr("/Media/p.amr", 80)));
    KnSleep(200);
    ASSERT_EQ(OMX_ErrorNone, SVXRecorderPause(rig.r));
    ASSERT_TRUE(WaitFor([&] { return Has(rig.client, "5"); }));
    EXPECT_EQ(SVX_RECORDER_STATE_RECORD_PAUSED, SVXRecorderGetState(rig.r));
    KnSleep(100);
    ASSERT_EQ(OMX_ErrorNone, SVXRecorderResume(rig.r));
    ASSERT_TRUE(WaitFor([&] { return Has(rig.client, "6"); }));
    EXPECT_EQ(SVX_RECORDER_STATE_RECORDING, SVXRecorderGetState(rig.r));
    KnSleep(200);
    ASSERT_EQ(OMX_ErrorNone, SVXRecorderPauseRecord(rig.r));
    ASSERT_TRUE(WaitFor([&] { return Has(rig.client, "20"); }));
    EXPECT_EQ(SVX_RECORDER_STATE_RECORD_HELD, SVXRecorderGetState(rig.r));
    rig.client.events.erase(std::remove(rig.client.events.begin(), rig.client.events.end(), "6"),
                            rig.client.events.end());
    ASSERT_EQ(OMX_ErrorNone, SVXRecorderResume(rig.r));
    ASSERT_TRUE(WaitFor([&] { return Has(rig.client, "6"); }));
    EXPECT_EQ(SVX_RECORDER_STATE_RECORDING, SVXRecorderGetState(rig.r));
    KnSleep(300);
    ASSERT_EQ(OMX_ErrorNone, SVXRecorderStop(rig.r));
    ASSERT_TRUE(WaitFor([&] { return Has(rig.client, "3(None,0)"); }));
    file = gluetest::FileBytes("/Media/p.amr");
    events = rig.client.events;
    rig.Done();
  });
  Lines steps;
  for (const std::string& e : events)
    if (e != "TIME") steps.push_back(e);
  EXPECT_EQ((Lines{"2", "5", "20", "6", "3(None,0)"}), steps);
  // Whole speech frames only, in the order they were spoken.
  ASSERT_GT(file.size(), 6u + 10 * 32u);
  ASSERT_EQ(0u, (file.size() - 6) % 32);
  int last = -1;
  for (size_t at = 6; at < file.size(); at += 32) {
    EXPECT_EQ(0x3C, file[at]);
    const int seed = file[at + 1];
    EXPECT_LT(last, seed) << at;
    last = seed;
  }
}

}  // namespace recordertest

namespace recordertest {

// AAC runs the encoder between the capturer and the writer: the DSP codes
// the microphone's 8 kHz PCM to AAC-LC in ADTS. ffprobe judges the file
// (AAC-LC, 8000 Hz, mono, about as long as the recording less the DSP's
// start-up frame) and ffmpeg's decoder hears the microphone's tone in it.
TEST(Recorder, AnAacRecordingIsAdtsAacLcThatDecodesToTheMicrophonesTone) {
  constexpr int kRate = 8000, kHz = 440, kMs = 2000;
  Bytes file;
  Lines events;
  RunInKernel([&] {
    Rig rig;
    rig.Make(true);
    AudioHwSetSource(AUDIO_SOURCE_MIC_PCM, audiofix::SinePcm(kRate, kHz, kRate * 4));
    TASK_ASSERT(ASSERT_NO_FATAL_FAILURE(
        rig.Record("/Media/a.aac", Sound(OMX_AUDIO_CodingAAC, 32000), kMs)));
    file = gluetest::FileBytes("/Media/a.aac");
    events = rig.client.events;
    rig.Done();
  });
  EXPECT_EQ("2", events.front());
  EXPECT_EQ("3(None,0)", events.back());
  ASSERT_GT(file.size(), 7u);
  EXPECT_EQ(0xFF, file[0]);  // an ADTS stream from its first byte
  const audiofix::AudioProbe probe = audiofix::FfprobeAudio(file, "aac");
  EXPECT_EQ("aac", probe.codec);
  EXPECT_EQ("LC", probe.profile);
  EXPECT_EQ(kRate, probe.rate);
  EXPECT_EQ(1, probe.channels);
  // One frame of 1024 samples a packet; the first 2048 samples only start
  // the DSP, and the last partial frame is never coded.
  const int fullFrames = kMs * kRate / 1000 / 1024;
  EXPECT_GE(probe.packets, fullFrames - 3);
  EXPECT_LE(probe.packets, fullFrames + 1);
  const std::vector<int16_t> pcm = audiofix::FfmpegDecode(file, "aac");
  EXPECT_EQ(size_t(probe.packets) * 1024, pcm.size());
  int peak = 0;
  for (int16_t v : pcm) peak = std::max(peak, std::abs(int(v)));
  EXPECT_GT(peak, 4000);  // not silence
  EXPECT_GT(audiofix::ToneShare(pcm, 1, 0, kRate, kHz, 2048), 0.9);
}

}  // namespace recordertest

namespace recordertest {

// Requests that meet one another on the task: suspend and restore in idle
// do nothing; a stop overrides a pause under way; a second stop during
// the first is ignored.
TEST(Recorder, RequestsInProgressAreOverriddenOrIgnoredAsTheStopNeeds) {
  Lines idle, events;
  RunInKernel([&] {
    Rig rig;
    rig.Make();
    ASSERT_EQ(OMX_ErrorNone, SVXRecorderSuspend(rig.r));
    ASSERT_EQ(OMX_ErrorNone, SVXRecorderRestore(rig.r));
    KnSleep(50);
    idle = rig.client.events;
    TASK_ASSERT(ASSERT_NO_FATAL_FAILURE(rig.BeginAmr("/Media/o.amr")));
    KnSleep(100);
    rig.client.events.clear();
    // Posted together: the pause is still under way when the stops come.
    ASSERT_EQ(OMX_ErrorNone, SVXRecorderPause(rig.r));
    ASSERT_EQ(OMX_ErrorNone, SVXRecorderStop(rig.r));
    ASSERT_EQ(OMX_ErrorNone, SVXRecorderStop(rig.r));
    ASSERT_TRUE(WaitFor([&] { return Has(rig.client, "3(None,0)"); }));
    KnSleep(100);
    events = rig.client.events;
    EXPECT_EQ(SVX_RECORDER_STATE_IDLE, SVXRecorderGetState(rig.r));
    EXPECT_EQ(SVX_RECORDER_REQ_NONE, SVXRecorderGetCurRequest(rig.r));
    rig.Done();
  });
  EXPECT_EQ(Lines{}, idle);
  Lines steps;
  for (const std::string& e : events)
    if (e != "TIME") steps.push_back(e);
  EXPECT_EQ((Lines{"3(None,0)"}), steps);
}

// A link configured on one side only adds no buffers: the writer's input
// takes headers over the capturer's buffers that already feed the encoder,
// so each capture goes to both consumers. A link configured on neither
// side is refused.
// The file-name table is searched in its order, anywhere in the path: a
// name holding ".3gp" before its ".amr" goes to the MP4 muxer, whose video
// input a sound-only recording switches off before it starts.
TEST(Recorder, TheFirstExtensionOfTheTableInThePathChoosesTheWriter) {
  struct Case {
    const char* path;
    const char* component;
    bool videoInput;  // the writer has a video input, to be switched off
  } cases[] = {
      {"/Media/memo.3gp.amr", "OMX.zoze.container_muxer.mp4", true},
      {"/Media/memo.amr.3gp", "OMX.zoze.container_muxer.mp4", true},
      {"/Media/memo.awb", "OMX.zoze.audio_writer.amr", false},
  };
  RunInKernel([&] {
    Rig rig;
    rig.Make();
    for (const Case& c : cases) {
      SCOPED_TRACE(c.path);
      rig.client.events.clear();
      TASK_ASSERT(ASSERT_NO_FATAL_FAILURE(rig.BeginAmr(c.path)));
      SVXRecorderComp& muxer = rig.r->fComps[SVX_RECORDER_SLOT_MUXER];
      ASSERT_NE(nullptr, muxer.name);
      EXPECT_STREQ(c.component, muxer.name);
      OMX_PORT_PARAM_TYPE video = {};
      video.nSize = sizeof video;
      if (c.videoInput)
        ASSERT_EQ(OMX_ErrorNone,
                  OMX_GetParameter(muxer.rec.fHandle, OMX_IndexParamVideoInit, &video));
      EXPECT_EQ(c.videoInput, video.nPorts != 0);
      for (OMX_U32 port = video.nStartPortNumber; port < video.nStartPortNumber + video.nPorts;
           ++port) {
        OMX_PARAM_PORTDEFINITIONTYPE def = {};
        def.nSize = sizeof def;
        def.nPortIndex = port;
        ASSERT_EQ(OMX_ErrorNone,
                  OMX_GetParameter(muxer.rec.fHandle, OMX_IndexParamPortDefinition, &def));
        EXPECT_FALSE(def.bEnabled) << "video input " << port;
      }
      ASSERT_EQ(OMX_ErrorNone, SVXRecorderStop(rig.r));
      ASSERT_TRUE(WaitFor([&] { return Has(rig.client, "3(None,0)"); }))
          << ::testing::PrintToString(rig.client.events);
      EXPECT_TRUE(gluetest::Exists(c.path));
    }
    rig.Done();
  });
}

TEST(Recorder, ALinkConfiguredOnOneSideSharesTheOtherSidesBuffers) {
  RunInKernel([] {
    Rig rig;
    rig.Make();
    SVXRecorder_t* r = rig.r;
    ASSERT_EQ(OMX_ErrorNone,
              SVXRecorderCreateComponent(r, SVX_RECORDER_SLOT_MUXER, "OMX.zoze.audio_writer.wav"));
    ASSERT_EQ(OMX_ErrorNone, SVXRecorderCreateComponent(r, SVX_RECORDER_SLOT_AUDIO_ENCODER,
                                                        "OMX.zoze.audio_encoder"));
    ASSERT_EQ(OMX_ErrorNone, SVXRecorderCreateComponent(r, SVX_RECORDER_SLOT_AUDIO_CAPTURER,
                                                        "OMX.zoze.audio_capturer"));
    // capturer -> consumer, `in` and `out` telling which sides are configured.
    auto link = [&](OMX_U8 consumer, bool in, bool out) {
      SVXPortConfigData_t cfg = {};
      cfg.endpoint[0] = {
          r->fComps[consumer].rec.fHandle, OMX_FALSE, in ? OMX_TRUE : OMX_FALSE, 0, OMX_FALSE,
          OMX_IndexParamAudioInit};
      cfg.endpoint[1] = {r->fComps[SVX_RECORDER_SLOT_AUDIO_CAPTURER].rec.fHandle,
                         OMX_FALSE,
                         out ? OMX_TRUE : OMX_FALSE,
                         0,
                         OMX_FALSE,
                         OMX_IndexParamAudioInit};
      cfg.requirement.nSize = sizeof cfg.requirement;
      cfg.requirement.eDomain = OMX_PortDomainAudio;
      cfg.requirement.nBufferCountActual = 8;
      cfg.requirement.nBufferSize = 320;
      cfg.requirement.format.audio.eEncoding = OMX_AUDIO_CodingPCM;
      OMX_ERRORTYPE err = SVXPortConfig(&cfg);
      return err != OMX_ErrorNone
                 ? err
                 : SVXRecorderAddPort(r, consumer, SVX_RECORDER_SLOT_AUDIO_CAPTURER, &cfg);
    };
    auto bufs = [&] {
      std::vector<OMX_U32> refs;
      for (SVXCommonPhyBufItem* b = r->fPhyBufs; b != nullptr; b = b->next)
        refs.push_back(b->refCount);
      return refs;
    };
    auto headers = [&](OMX_U8 slot) {
      int n = 0;
      for (SVXCommonHdrNode* h = r->fComps[slot].rec.fHdrList; h != nullptr; h = h->next) ++n;
      return n;
    };
    EXPECT_EQ(OMX_ErrorNone, link(SVX_RECORDER_SLOT_AUDIO_ENCODER, true, true));
    EXPECT_EQ(std::vector<OMX_U32>(8, 2), bufs());
    EXPECT_EQ(OMX_ErrorNone, link(SVX_RECORDER_SLOT_MUXER, true, false));
    EXPECT_EQ(std::vector<OMX_U32>(8, 3), bufs()) << "shared, none added";
    EXPECT_EQ(8, headers(SVX_RECORDER_SLOT_MUXER));
    EXPECT_EQ(8, headers(SVX_RECORDER_SLOT_AUDIO_CAPTURER));
    for (SVXCommonPhyBufItem* b = r->fPhyBufs; b != nullptr; b = b->next) {
      int consumers = 0;
      for (SVXCommonHdrLink* l = b->inLinks; l != nullptr; l = l->next) ++consumers;
      EXPECT_EQ(2, consumers);
    }
    EXPECT_EQ(OMX_ErrorBadParameter, link(SVX_RECORDER_SLOT_MUXER, false, false));
    EXPECT_EQ(8, headers(SVX_RECORDER_SLOT_MUXER)) << "nothing added for the refused link";
    SVXRecorderReleaseGraph(r);
    EXPECT_EQ(nullptr, r->fPhyBufs);
    rig.Done();
  });
}

}  // namespace recordertest
