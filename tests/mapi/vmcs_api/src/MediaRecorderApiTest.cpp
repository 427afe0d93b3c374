// Tests of the media API for recording: sound recordings started through
// the API from the microphone into AMR and WAVE files that are read back
// and an AAC file that ffprobe and ffmpeg judge,
// with the client's messages and the synchronous stop; a recording that
// ends at its file-size limit; the record volume
// routed to the recorder; the calls refused without a client record; the
// argument checks; a recording the recorder refuses, reported as an error
// and a stop, after which a synchronous call still waits for its own
// answer; an MP3 recording refused until its rate control is chosen; and
// the conversions.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "AudioFixtures.h"
#include "BoardGlueTestSupport.h"
#include "Harness.h"
#include "MediaTest.h"
#include "SVXMediaRecorderApi.h"
#include "audio/AudioHw.h"
#include "audio_api.h"
#include "camkit/CamKitSim.h"
#include "chipkit/KitSerial.h"
#include "dispman.h"
#include "dsp/DspKit.h"
#include "kernel/Kernel.h"
#include "panel/Panel.h"

namespace recorderapitest {

using Bytes = std::vector<unsigned char>;

std::vector<std::string>* gLines = nullptr;

void OnRecorder(MRHANDLE handle, MR_CBMSG_t msg, uint32_t p1, uint32_t p2) {
  static const char* const kNames[] = {
      "START",        "PAUSE", "RESUME", "STOP",  "FINISH",       "LOOP",
      "UPDATE",       "TIME",  "ERROR",  "READY", "CAPTURE_DONE", "MULTI_CAPTURE_DONE",
      "PAUSE_RECORD", "TOTAL"};
  EXPECT_EQ(42u, handle);
  if (msg == MR_CBMSG_TIME_ELAPSED) {
    gLines->push_back("TIME");
    return;
  }
  char text[48];
  std::snprintf(text, sizeof text, "%s(%u,%u)", msg < 14 ? kNames[msg] : "?", (unsigned)p1,
                (unsigned)p2);
  gLines->push_back(text);
}

bool Heard(const std::string& line) {
  for (const std::string& l : *gLines)
    if (l == line) return true;
  return false;
}

bool WaitFor(const std::string& line, int ms = 5000) {
  for (int t = 0; t < ms && !Heard(line); t += 5) KnSleep(5);
  return Heard(line);
}

Bytes SpeechFrames(int count) {
  Bytes b;
  for (int i = 0; i < count; ++i) {
    b.push_back(0x3C);
    for (int k = 0; k < 31; ++k) b.push_back(uint8_t(i * 5 + k));
  }
  return b;
}

// Boots the RAM volumes and the audio task, creates the API's recorder;
// Done() destroys it and checks that nothing is left behind.
struct Api {
  KitCounts before;
  std::vector<std::string> lines;
  // `dsp`: the recording codes on the DSP, whose task starts with its
  // first codec and stays.
  void Make(bool dsp = false) {
    gluetest::BootWithRamVolumes();
    Audio_Run();  // the audio task starts with the first session and stays
    if (dsp) DspKitStart();
    before = KitCountsNow();
    gLines = &lines;
    TASK_ASSERT(ASSERT_EQ(VC_ERR_NONE, SVX_MR_Create(42)));
  }
  void Done() {
    EXPECT_EQ(VC_ERR_NONE, SVX_MR_Destroy());
    ExpectNoLeaks(before);
  }
};

TEST(MediaRecorderApi, AnAmrMemoRecordedThroughTheApiIsReadBack) {
  const Bytes speech = SpeechFrames(40);  // ten of the device's four-frame groups
  Bytes file;
  std::vector<std::string> lines;
  RunInKernel([&] {
    Api api;
    api.Make();
    AudioHwSetSource(AUDIO_SOURCE_MIC_AMR, speech);
    ASSERT_EQ(VC_ERR_NONE,
              SVX_MR_RecordAudio("/Media/memo.amr", MR_AUDIO_FORMAT_AMR_NB, 7, OnRecorder));
    ASSERT_TRUE(WaitFor("START(0,0)"));
    // The record volume goes to the recorder while it is registered.
    EXPECT_EQ(VC_ERR_NONE, SVX_AP_SetVol(2, 40));
    KnSleep(1200);
    EXPECT_LT(0u, SVX_MR_GetRecordSize());
    EXPECT_EQ(VC_ERR_NONE, SVX_MR_Stop());
    // The stop returned once the recorder had finished the file.
    EXPECT_TRUE(Heard("STOP(0,0)"));
    file = gluetest::FileBytes("/Media/memo.amr");
    lines = api.lines;
    api.Done();
  });
  ASSERT_GE(file.size(), 6u + speech.size());
  EXPECT_EQ("#!AMR\n", std::string(file.begin(), file.begin() + 6));
  EXPECT_EQ(speech, Bytes(file.begin() + 6, file.begin() + 6 + long(speech.size())));
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ("START(0,0)", lines.front());
  EXPECT_EQ("TIME", lines[1]);
  EXPECT_EQ("STOP(0,0)", lines.back());
}

// AAC from the microphone: the DSP codes it at the API's 48000 bit/s, and
// ffprobe and ffmpeg take the file for the 8 kHz mono AAC-LC of its tone.
TEST(MediaRecorderApi, AnAacMemoRecordedThroughTheApiIsAacLcOfTheMicrophonesTone) {
  Bytes file;
  std::vector<std::string> lines;
  RunInKernel([&] {
    Api api;
    api.Make(true);
    AudioHwSetSource(AUDIO_SOURCE_MIC_PCM, audiofix::SinePcm(8000, 600, 8000 * 3));
    ASSERT_EQ(VC_ERR_NONE,
              SVX_MR_RecordAudio("/Media/memo.aac", MR_AUDIO_FORMAT_AAC, 0, OnRecorder));
    ASSERT_TRUE(WaitFor("START(0,0)"));
    KnSleep(1500);
    EXPECT_LT(0u, SVX_MR_GetRecordSize());
    EXPECT_EQ(VC_ERR_NONE, SVX_MR_Stop());
    EXPECT_TRUE(Heard("STOP(0,0)"));
    file = gluetest::FileBytes("/Media/memo.aac");
    lines = api.lines;
    api.Done();
  });
  EXPECT_EQ("START(0,0)", lines.front());
  EXPECT_EQ("STOP(0,0)", lines.back());
  const audiofix::AudioProbe probe = audiofix::FfprobeAudio(file, "aac");
  EXPECT_EQ("aac", probe.codec);
  EXPECT_EQ("LC", probe.profile);
  EXPECT_EQ(8000, probe.rate);
  EXPECT_EQ(1, probe.channels);
  EXPECT_GE(probe.packets, 8);  // 1.5 s less the start-up frame, 1024 samples each
  const std::vector<int16_t> pcm = audiofix::FfmpegDecode(file, "aac");
  int peak = 0;
  for (int16_t v : pcm) peak = std::max(peak, std::abs(int(v)));
  EXPECT_GT(peak, 4000);  // not silence
  EXPECT_GT(audiofix::ToneShare(pcm, 1, 0, 8000, 600, 2048), 0.9);
}

TEST(MediaRecorderApi, StartExFollowsTheFileNameNotTheHandlerText) {
  Bytes amr, wav;
  RunInKernel([&] {
    Api api;
    api.Make();
    AudioHwSetSource(AUDIO_SOURCE_MIC_AMR, SpeechFrames(20));
    // Handler "3gp", but the name ends in ".amr": the AMR writer records.
    ASSERT_EQ(VC_ERR_NONE,
              SVX_MR_StartEx("/Media/a.amr", "3gp", 0, "none", 0, "amr-nb", 12200, 0, OnRecorder));
    ASSERT_TRUE(WaitFor("START(0,0)"));
    KnSleep(300);
    EXPECT_EQ(VC_ERR_NONE, SVX_MR_Stop());
    api.lines.clear();
    Bytes pcm(16000);
    for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = uint8_t(i * 13);
    AudioHwSetSource(AUDIO_SOURCE_MIC_PCM, pcm);
    ASSERT_EQ(VC_ERR_NONE, SVX_MR_StartEx("/Media/b.wav", "wav", 0, "none", 0, "pcm-16b-mono-8k",
                                          128000, 0, OnRecorder));
    ASSERT_TRUE(WaitFor("START(0,0)"));
    KnSleep(300);
    EXPECT_EQ(VC_ERR_NONE, SVX_MR_Stop());
    amr = gluetest::FileBytes("/Media/a.amr");
    wav = gluetest::FileBytes("/Media/b.wav");
    api.Done();
  });
  ASSERT_GE(amr.size(), 6u + 32u);
  EXPECT_EQ("#!AMR\n", std::string(amr.begin(), amr.begin() + 6));
  ASSERT_GT(wav.size(), 44u);
  EXPECT_EQ("WAVE", std::string(wav.begin() + 8, wav.begin() + 12));
}

void OnScreen(uint8_t*, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t) {}

// The video encoder's open line of the last recording: what it was given.
std::string EncoderOpenLine() {
  std::string found;
  for (const std::string& l : KitSerialLines())
    if (l.find("enc_open:") != std::string::npos) found = l;
  return found;
}

// "h263" takes its level from the capture size: a 320 x 240 picture is
// coded in a CIF frame at level 50 (32), any other size at level 70 (128);
// "h264" codes at level 3 (256). The encoder is opened at the level asked,
// found in the list of the coding asked.
TEST(MediaRecorderApi, StartExLevelAndFrameFollowTheCodingAndCaptureSize) {
  struct Case {
    uint32_t width, height;
    const char* coding;
    const char* coded;  // what the encoder is opened with
    const char* level;
  };
  const Case cases[] = {{320, 240, "h263", "ofmt 3 width 352 height 288", "level 32 "},
                        {176, 144, "h263", "ofmt 3 width 176 height 144", "level 128 "},
                        {176, 144, "h264", "ofmt 7 width 176 height 144", "level 256 "}};
  RunInKernel([&] {
    PanelReset();
    dispman_initialise();
    CamKitReset();
    Api api;
    api.Make();
    ASSERT_EQ(VC_ERR_NONE, SVX_MR_SetScreenManagerCallback(reinterpret_cast<void*>(&OnScreen)));
    ASSERT_EQ(VC_ERR_NONE,
              SVX_MR_SetColorFormat(MR_COMP_PATH_TYPE_CAPTURE, MR_COLOR_FORMAT_TYPE_YUV420_PLANAR));
    const OMX_U32 traces = OMX_OSAL_Set_TraceLevel(0x11 | OMX_TRACE_ENCODER);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.coding) + " " + c.coded);
      ASSERT_EQ(VC_ERR_NONE, SVX_MR_SetCaptureRes(c.width, c.height));
      api.lines.clear();
      ASSERT_EQ(VC_ERR_NONE, SVX_MR_ViewFinder(OnRecorder));
      ASSERT_TRUE(WaitFor("READY(0,0)")) << ::testing::PrintToString(api.lines);
      // A start the API refuses leaves the recorder's sizes alone.
      EXPECT_EQ(VC_ERR_BAD_PARAMS, SVX_MR_Start(nullptr, OnRecorder));
      KitSerialClear();
      ASSERT_EQ(VC_ERR_NONE, SVX_MR_StartEx("/Media/v.3gp", "3gp", 0, c.coding, 64000, "none", 0,
                                            15, OnRecorder));
      ASSERT_TRUE(WaitFor("START(0,0)")) << ::testing::PrintToString(api.lines);
      const std::string open = EncoderOpenLine();
      EXPECT_NE(std::string::npos, open.find(c.coded)) << open;
      EXPECT_NE(std::string::npos, open.find(c.level)) << open;
      EXPECT_EQ(VC_ERR_NONE, SVX_MR_Stop());
    }
    OMX_OSAL_Set_TraceLevel(traces);
    api.Done();
  });
}

TEST(MediaRecorderApi, ARecordingEndsByItselfAtTheFileSizeLimit) {
  const Bytes speech = SpeechFrames(40);
  Bytes file;
  std::vector<std::string> lines;
  RunInKernel([&] {
    Api api;
    api.Make();
    AudioHwSetSource(AUDIO_SOURCE_MIC_AMR, speech);
    // Room for the header and ten frames.
    ASSERT_EQ(VC_ERR_NONE, SVX_MR_StartEx("/Media/l.amr", "amr", 6 + 10 * 32, "none", 0, "amr-nb",
                                          12200, 0, OnRecorder));
    ASSERT_TRUE(WaitFor("FINISH(0,0)"));
    KnSleep(50);
    file = gluetest::FileBytes("/Media/l.amr");
    lines = api.lines;
    api.Done();
  });
  // The writer refuses the first buffer (four frames) after the file passed
  // the limit: it ends within one buffer past it, in whole frames.
  ASSERT_GE(file.size(), 6u + 10 * 32u);
  ASSERT_LT(file.size(), 6u + 14 * 32u);
  ASSERT_EQ(0u, (file.size() - 6) % 32);
  EXPECT_EQ(Bytes(speech.begin(), speech.begin() + long(file.size() - 6)),
            Bytes(file.begin() + 6, file.end()));
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ("START(0,0)", lines.front());
  EXPECT_EQ("FINISH(0,0)", lines.back());
  for (const std::string& l : lines) EXPECT_EQ(std::string::npos, l.find("STOP")) << l;
}

TEST(MediaRecorderApi, WithoutAClientRecordOnlyTheEndingCallsSucceed) {
  RunInKernel([&] {
    gluetest::BootWithRamVolumes();
    const OMX_U32 traces = OMX_OSAL_Set_TraceLevel(OMX_TRACE_ERROR);
    KitSerialClear();
    EXPECT_EQ(VC_ERR_NONE, SVX_MR_Stop());
    EXPECT_EQ(VC_ERR_NONE, SVX_MR_Suspend());
    EXPECT_EQ(VC_ERR_NONE, SVX_MR_Restore());
    EXPECT_EQ(VC_ERR_NONE, SVX_MR_Destroy());
    // Each still says why it did nothing.
    for (const char* name : {"SVX_MR_Stop", "SVX_MR_Suspend", "SVX_MR_Restore", "SVX_MR_Destroy"}) {
      const std::string line = std::string(name) + "() no client data";
      const std::vector<std::string> traced = KitSerialLines();
      EXPECT_TRUE(std::any_of(traced.begin(), traced.end(), [&](const std::string& l) {
        return l.find(line) != std::string::npos;
      })) << line;
    }
    OMX_OSAL_Set_TraceLevel(traces);
    EXPECT_EQ(0u, SVX_MR_GetRecordSize());
    EXPECT_EQ(VC_ERR_BAD_CMD, SVX_MR_Pause());
    EXPECT_EQ(VC_ERR_BAD_CMD, SVX_MR_SetRes(320, 240));
    EXPECT_EQ(VC_ERR_BAD_CMD, SVX_MR_ViewFinder(OnRecorder));
    // The format is checked first.
    EXPECT_EQ(VC_ERR_BAD_PARAMS, SVX_MR_RecordAudio("/Media/x.amr", 99, 0, OnRecorder));
    EXPECT_EQ(VC_ERR_BAD_CMD,
              SVX_MR_RecordAudio("/Media/x.amr", MR_AUDIO_FORMAT_AMR_NB, 0, OnRecorder));
  });
}

TEST(MediaRecorderApi, ArgumentsAreCheckedBeforeAnythingIsPosted) {
  RunInKernel([&] {
    Api api;
    api.Make();
    EXPECT_EQ(VC_ERR_BAD_CMD, SVX_MR_Create(43));  // one client at a time
    const struct {
      const char* what;
      VC_ERR_T got;
      VC_ERR_T want;
    } cases[] = {
        {"SetRes 320x240", SVX_MR_SetRes(320, 240), VC_ERR_NONE},
        {"SetRes 800x600", SVX_MR_SetRes(800, 600), VC_ERR_BAD_PARAMS},
        {"SetCamRes 800x600", SVX_MR_SetCamRes(800, 600), VC_ERR_NONE},
        {"SetCamRes 100x100", SVX_MR_SetCamRes(100, 100), VC_ERR_BAD_PARAMS},
        {"SetViewFinderRes", SVX_MR_SetViewFinderRes(176, 144), VC_ERR_NONE},
        {"CamTransform", SVX_MR_CamTransform(5), VC_ERR_NONE},
        {"SetRegion display 3", SVX_MR_SetRegion(3, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0),
         VC_ERR_BAD_PARAMS},
        {"SetRegion transform 8", SVX_MR_SetRegion(0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 8, 0),
         VC_ERR_BAD_PARAMS},
        {"SetRegion", SVX_MR_SetRegion(1, 0, 0, 320, 240, 0, 0, 240, 180, 1, 1, 1, 7, 2),
         VC_ERR_NONE},
        {"AMR-NB index 8",
         SVX_MR_RecordAudio("/Media/x.amr", MR_AUDIO_FORMAT_AMR_NB, 8, OnRecorder),
         VC_ERR_BAD_PARAMS},
        {"AMR-WB index 9",
         SVX_MR_RecordAudio("/Media/x.awb", MR_AUDIO_FORMAT_AMR_WB, 9, OnRecorder),
         VC_ERR_BAD_PARAMS},
        {"intra period 0", SVX_MR_SetEncParam(MR_ENCODE_PARAM_TYPE_INTRA_PERIOD, 0),
         VC_ERR_BAD_PARAMS},
        {"intra period 129", SVX_MR_SetEncParam(MR_ENCODE_PARAM_TYPE_INTRA_PERIOD, 129),
         VC_ERR_BAD_PARAMS},
        {"intra period 1", SVX_MR_SetEncParam(MR_ENCODE_PARAM_TYPE_INTRA_PERIOD, 1), VC_ERR_NONE},
        {"intra period 128", SVX_MR_SetEncParam(MR_ENCODE_PARAM_TYPE_INTRA_PERIOD, 128),
         VC_ERR_NONE},
        {"rate control 3", SVX_MR_SetEncParam(MR_ENCODE_PARAM_TYPE_RATECONTROL, 3),
         VC_ERR_BAD_PARAMS},
        {"rate control VBR", SVX_MR_SetEncParam(MR_ENCODE_PARAM_TYPE_RATECONTROL, 2), VC_ERR_NONE},
        {"parameter type 2", SVX_MR_SetEncParam(2, 1), VC_ERR_BAD_PARAMS},
        {"RGB565 on capture",
         SVX_MR_SetColorFormat(MR_COMP_PATH_TYPE_CAPTURE, MR_COLOR_FORMAT_TYPE_RGB565),
         VC_ERR_BAD_PARAMS},
        {"RGB565 on viewfinder",
         SVX_MR_SetColorFormat(MR_COMP_PATH_TYPE_VIEWFINDER, MR_COLOR_FORMAT_TYPE_RGB565),
         VC_ERR_NONE},
        {"colour path 2", SVX_MR_SetColorFormat(2, 1), VC_ERR_BAD_PARAMS},
        {"colour format 4", SVX_MR_SetColorFormat(0, 4), VC_ERR_BAD_PARAMS},
        {"source 300", SVX_MR_SetSourceType(300), VC_ERR_BAD_PARAMS},
        {"source FM", SVX_MR_SetSourceType(MR_SOURCE_TYPE_AUDIO_FM_I2S), VC_ERR_NONE},
        {"source microphone", SVX_MR_SetSourceType(MR_SOURCE_TYPE_AUDIO_MIC), VC_ERR_NONE},
        {"error handling", SVX_MR_SetErrorHandlingType(MR_ERROR_HANDLING_TYPE_ASSERT), VC_ERR_NONE},
        {"StartEx null",
         SVX_MR_StartEx("/Media/x.amr", nullptr, 0, "none", 0, "amr-nb", 0, 0, OnRecorder),
         VC_ERR_BAD_PARAMS},
        {"StartEx handler ogg",
         SVX_MR_StartEx("/Media/x.ogg", "ogg", 0, "none", 0, "amr-nb", 0, 0, OnRecorder),
         VC_ERR_BAD_PARAMS},
        {"StartEx video vp8",
         SVX_MR_StartEx("/Media/x.3gp", "3gp", 0, "vp8", 0, "amr-nb", 0, 0, OnRecorder),
         VC_ERR_BAD_PARAMS},
        {"StartEx audio opus",
         SVX_MR_StartEx("/Media/x.3gp", "3gp", 0, "none", 0, "opus", 0, 0, OnRecorder),
         VC_ERR_BAD_PARAMS},
        {"file property null", SVX_MR_SetCaptureImageFileProperty(MR_EXIF_INFO_MAKE, nullptr),
         VC_ERR_BAD_PARAMS},
        {"file property", SVX_MR_SetCaptureImageFileProperty(MR_EXIF_INFO_MAKE, "maker"),
         VC_ERR_NONE},
        {"last preview", SVX_MR_SetLastPreviewBuffer(nullptr, 0), VC_ERR_NONE},
        {"screen manager", SVX_MR_SetScreenManagerCallback(nullptr), VC_ERR_NONE},
        {"VP off", SVX_MR_RegisterVPCallback(nullptr, nullptr, 0), VC_ERR_NONE},
    };
    for (const auto& c : cases) EXPECT_EQ(c.want, c.got) << c.what;
    KnSleep(20);
    EXPECT_EQ(std::vector<std::string>{}, api.lines);  // nothing reached the client
    api.Done();
  });
}

TEST(MediaRecorderApi, ARefusedRecordingIsAnErrorThenAStopAndLeavesNoStaleAnswer) {
  RunInKernel([&] {
    Api api;
    api.Make();
    ASSERT_EQ(VC_ERR_NONE,
              SVX_MR_RecordAudio("/Media/x.ogg", MR_AUDIO_FORMAT_AMR_NB, 7, OnRecorder));
    ASSERT_TRUE(WaitFor("STOP(2,0)"));
    EXPECT_EQ((std::vector<std::string>{"ERROR(2,0)", "STOP(2,0)"}), api.lines);
    // The stop above had no waiter: this call gets its own acknowledgement.
    EXPECT_EQ(VC_ERR_NONE, SVX_MR_SetRes(176, 144));
    // A pause in idle is refused on the task the same way.
    api.lines.clear();
    EXPECT_EQ(VC_ERR_NONE, SVX_MR_Pause());
    ASSERT_TRUE(WaitFor("STOP(9999,0)"));
    EXPECT_EQ((std::vector<std::string>{"ERROR(9999,0)", "STOP(9999,0)"}), api.lines);
    api.Done();
  });
}

// A sound recording's encoding: the AMR-WB rate index 8 is 23850 bit/s, and
// the intra period chosen before is reset with the video words; the
// recorder's task traces the record it took up.
TEST(MediaRecorderApi, ASoundRecordingCarriesItsRateAndResetsTheIntraPeriod) {
  std::vector<std::string> traced;
  RunInKernel([&] {
    Api api;
    api.Make();
    ASSERT_EQ(VC_ERR_NONE, SVX_MR_SetEncParam(MR_ENCODE_PARAM_TYPE_INTRA_PERIOD, 50));
    const OMX_U32 traces = OMX_OSAL_Set_TraceLevel(OMX_TRACE_GENERAL | OMX_TRACE_ERROR);
    KitSerialClear();
    ASSERT_EQ(VC_ERR_NONE,
              SVX_MR_RecordAudio("/Media/w.awb", MR_AUDIO_FORMAT_AMR_WB, 8, OnRecorder));
    ASSERT_TRUE(WaitFor("START(0,0)") || Heard("STOP(2,0)")) << ::testing::PrintToString(api.lines);
    traced = KitSerialLines();
    OMX_OSAL_Set_TraceLevel(traces);
    EXPECT_EQ(VC_ERR_NONE, SVX_MR_Stop());
    api.Done();
  });
  const auto has = [&](const std::string& text) {
    return std::any_of(traced.begin(), traced.end(),
                       [&](const std::string& l) { return l.find(text) != std::string::npos; });
  };
  EXPECT_TRUE(has("max file size 0"));
  EXPECT_TRUE(has("audio encode type 4, br 23850"));
  EXPECT_TRUE(has("video encode type 0, br 0, fr 0, intra 0,"));
}

TEST(MediaRecorderApi, ErrorsAndEventsConvert) {
  const struct {
    OMX_ERRORTYPE omx;
    VC_ERR_T vc;
  } errors[] = {{OMX_ErrorNone, VC_ERR_NONE},
                {OMX_ErrorInsufficientResources, VC_ERR_NO_MEMORY},
                {OMX_ErrorBadParameter, VC_ERR_BAD_PARAMS},
                {static_cast<OMX_ERRORTYPE>(OMX_ErrorFileWriteFailed), VC_ERR_NO_SPACE},
                {OMX_ErrorInvalidState, VC_ERR_UNKNOWN}};
  for (const auto& e : errors) EXPECT_EQ(e.vc, MRConvertErrorCode(e.omx)) << e.omx;
  const OMX_U32 events[][2] = {{0, MR_CBMSG_READY},         {1, MR_CBMSG_TOTAL},
                               {2, MR_CBMSG_START},         {3, MR_CBMSG_STOP},
                               {4, MR_CBMSG_FINISH},        {5, MR_CBMSG_PAUSE},
                               {6, MR_CBMSG_RESUME},        {14, MR_CBMSG_TIME_ELAPSED},
                               {15, MR_CBMSG_CAPTURE_DONE}, {16, MR_CBMSG_MULTI_CAPTURE_DONE},
                               {18, MR_CBMSG_ERROR},        {20, MR_CBMSG_PAUSE_RECORD},
                               {9, MR_CBMSG_TOTAL}};
  for (const auto& e : events) EXPECT_EQ(e[1], MRConvertSVXMsg(e[0])) << e[0];
}

}  // namespace recorderapitest

namespace recorderapitest {

// MP3 comes from the FM recording device, encoded there; the recording
// needs the constant or variable rate chosen first.
TEST(MediaRecorderApi, AnMp3RecordingNeedsItsRateControlFirst) {
  Bytes file;
  std::vector<std::string> first, second;
  RunInKernel([&] {
    Api api;
    api.Make();
    ASSERT_EQ(VC_ERR_NONE,
              SVX_MR_RecordAudio("/Media/m.mp3", MR_AUDIO_FORMAT_MP3, 128000, OnRecorder));
    ASSERT_TRUE(WaitFor("STOP(2,0)"));
    first = api.lines;
    api.lines.clear();
    ASSERT_EQ(VC_ERR_NONE, SVX_MR_SetEncParam(MR_ENCODE_PARAM_TYPE_RATECONTROL,
                                              MR_ENCODE_RATECONTROL_TYPE_MP3_CBR));
    ASSERT_EQ(VC_ERR_NONE,
              SVX_MR_RecordAudio("/Media/m.mp3", MR_AUDIO_FORMAT_MP3, 128000, OnRecorder));
    ASSERT_TRUE(WaitFor("START(0,0)"));
    KnSleep(1500);
    EXPECT_EQ(VC_ERR_NONE, SVX_MR_Stop());
    second = api.lines;
    file = gluetest::FileBytes("/Media/m.mp3");
    api.Done();
  });
  EXPECT_EQ((std::vector<std::string>{"ERROR(2,0)", "STOP(2,0)"}), first);
  EXPECT_EQ("STOP(0,0)", second.back());
  // What the FM recording device delivered went into the file.
  EXPECT_GT(file.size(), 0u);
}

}  // namespace recorderapitest
