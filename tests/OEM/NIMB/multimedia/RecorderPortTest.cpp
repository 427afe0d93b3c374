// Tests of the recorder ports and the GL recorder layer over the media
// API for recording: voice clips recorded from the microphone model
// through the recorder port, with the indications the recorder manager
// hears, and read back (AMR and WAVE); a clip that ends at its time limit;
// a clip cancelled and deleted; the layer's refusals (no instance, an
// unsupported configuration, an over-long name, a cancel without a
// recording) and the camcorder start that the media API refuses below it,
// through the camcorder port; the
// conversions, the mirror and rotation folding and the available-time
// estimate.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "AudioTestSupport.h"
#include "AvTestSupport.h"
#include "BoardGlueTestSupport.h"
#include "Capture.h"
#include "FileMgr.h"
#include "GL_Record.h"
#include "Harness.h"
#include "OemAvRecorder.h"
#include "PlatformTask.h"
#include "audio/AudioHw.h"
#include "avmgr/AvRecorder.h"
#include "dispman.h"
#include "haud_msg.h"
#include "panel/Panel.h"
#include "vmcs.h"

namespace {

using audiotest::RunAudio;
using Bytes = std::vector<unsigned char>;
using Strings = std::vector<std::string>;

// AMR-NB 12.2 kbit/s frames (mode 7, 32 bytes each) with a counting body.
Bytes SpeechFrames(int count) {
  Bytes b;
  for (int i = 0; i < count; ++i) {
    b.push_back(0x3C);
    for (int k = 0; k < 31; ++k) b.push_back(uint8_t(i * 5 + k));
  }
  return b;
}

// The platform, the player and recorder ports and a fresh voice profile.
AvAudioProfile* BootRecorder(AvCodecType type, ULONG timeLimitMs = 0) {
  avtest::Boot();
  FmCreateDir("/Media/Sounds");
  EXPECT_TRUE(OemAvInitRecorder());
  AvRecorderInfo& info = avRecorderInfo[0];
  info.bUsed = TRUE;
  info.mode = AV_REC_MODE_AUDIO;
  info.audioProfile.type = type;
  info.audioProfile.quality = AV_REC_QUALITY_NORMAL;
  info.audioProfile.recordingTimeLimit = timeLimitMs;
  return &info.audioProfile;
}

AvRecorderAppInterfaceInfo AudioApp(AvAudioProfile* profile) {
  AvRecorderAppInterfaceInfo app{};
  app.mode = AV_REC_MODE_AUDIO;
  app.type = AV_RECORDER_FILE;
  app.pAudioProfile = profile;
  return app;
}

bool Heard(const std::string& text) {
  for (const std::string& s : AvMgrIndicationTexts())
    if (s == text) return true;
  return false;
}

bool WaitFor(const std::string& text, int ms = 8000) {
  for (int t = 0; t < ms && !Heard(text); t += 10) KnSleep(10);
  return Heard(text);
}

TEST(RecorderPort, AnAmrClipIsRecordedThroughThePortAndReadBack) {
  const Bytes speech = SpeechFrames(200);  // four seconds of speech
  Bytes file;
  Strings heard;
  RunAudio([&] {
    AvAudioProfile* prof = BootRecorder(AV_CODEC_AUDIO_AMR);
    AudioHwSetSource(AUDIO_SOURCE_MIC_AMR, speech);
    ASSERT_TRUE(OemAvCreateRecorder(0, AudioApp(prof), "/Media/Sounds/memo.amr",
                                    __AvCallbackForIndications));
    EXPECT_EQ(3600000u, prof->recordingTimeLimit);  // an hour when no limit was given
    ASSERT_TRUE(OemAvStartAudioRecorder(0));
    ASSERT_TRUE(WaitFor("START_SUCCESS recorder 0 0 0"));
    ASSERT_TRUE(WaitFor("PROGRESS recorder 0 2000 3200"));
    EXPECT_EQ(2u, OemAvGetCurrentRecTime(0));
    ASSERT_TRUE(OemAvStopAudioRecorder(0));
    ASSERT_TRUE(WaitFor("STOP_SUCCESS recorder 0 0 0"));
    EXPECT_TRUE(OemAvStopAudioRecorder(0));  // a second stop does nothing
    KnSleep(100);
    heard = avtest::TakeIndications();
    EXPECT_TRUE(OemAvDeleteRecorder(0));
    EXPECT_EQ(0u, avRecorderInfo[0].audioProfile.type);
    EXPECT_EQ(nullptr, Record_GetHandler());
    EXPECT_TRUE(OemAvDeInitRecorder());
    file = gluetest::FileBytes("/Media/Sounds/memo.amr");
  });
  EXPECT_EQ((Strings{"CREATE_SUCCESS recorder 0 0 0", "START_SUCCESS recorder 0 0 0",
                     "PROGRESS recorder 0 1000 1600", "PROGRESS recorder 0 2000 3200",
                     "STOP_SUCCESS recorder 0 0 0"}),
            Strings(heard.begin(), heard.begin() + std::min<size_t>(heard.size(), 5)))
      << testing::PrintToString(heard);
  EXPECT_EQ(5u, heard.size()) << testing::PrintToString(heard);
  ASSERT_GT(file.size(), 6u + 50 * 32u);  // more than two seconds of frames
  EXPECT_EQ("#!AMR\n", std::string(file.begin(), file.begin() + 6));
  ASSERT_EQ(0u, (file.size() - 6) % 32);
  EXPECT_EQ(Bytes(speech.begin(), speech.begin() + long(file.size() - 6)),
            Bytes(file.begin() + 6, file.end()));
}

TEST(RecorderPort, AWaveClipStopsByItselfAtItsTimeLimit) {
  Bytes pcm(64000);  // four seconds of 8 kHz 16-bit mono
  for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = uint8_t(i * 13);
  Bytes file;
  Strings heard;
  RunAudio([&] {
    AvAudioProfile* prof = BootRecorder(AV_CODEC_AUDIO_WAVE, 2000);
    AudioHwSetSource(AUDIO_SOURCE_MIC_PCM, pcm);
    ASSERT_TRUE(OemAvCreateRecorder(0, AudioApp(prof), "/Media/Sounds/memo.wav",
                                    __AvCallbackForIndications));
    ASSERT_TRUE(OemAvStartAudioRecorder(0));
    ASSERT_TRUE(WaitFor("STOP_SUCCESS recorder 0 0 0"));
    KnSleep(1500);  // no more ticks after the stop
    heard = avtest::TakeIndications();
    EXPECT_EQ(OEMAVREC_STS_STOP, _OemAvRecorderGetState());
    EXPECT_TRUE(OemAvDeleteRecorder(0));
    EXPECT_TRUE(OemAvDeInitRecorder());
    file = gluetest::FileBytes("/Media/Sounds/memo.wav");
  });
  EXPECT_EQ((Strings{"CREATE_SUCCESS recorder 0 0 0", "START_SUCCESS recorder 0 0 0",
                     "PROGRESS recorder 0 1000 1600", "PROGRESS recorder 0 2000 3200",
                     "STOP_SUCCESS recorder 0 0 0"}),
            heard);
  ASSERT_GT(file.size(), 44u + 16000u);  // at least a second of samples
  EXPECT_EQ("RIFF", std::string(file.begin(), file.begin() + 4));
  EXPECT_EQ("WAVE", std::string(file.begin() + 8, file.begin() + 12));
}

TEST(RecorderPort, ACancelledClipIsDeletedAndQuestionMarksReadAsBlanks) {
  bool recorded = false, keptAfterStop = false, cancelled = true, blanked = true;
  RunAudio([&] {
    avtest::Boot();
    ASSERT_TRUE(OemAvInitRecorder());
    AudioHwSetSource(AUDIO_SOURCE_MIC_AMR, SpeechFrames(100));
    ASSERT_EQ(RECORD_RC_SUCCESS, Record_Init(0, 0));
    RECORD_CONFIG_TYPE cfg{};
    ASSERT_EQ(RECORD_RC_SUCCESS, Record_RecordInit(&cfg));
    cfg.Video.videoSupport = 0;
    std::snprintf(cfg.Output.fileName, sizeof cfg.Output.fileName, "/Media/c.amr");
    ASSERT_EQ(RECORD_RC_SUCCESS, Record_RecordAudioConfiguration(&cfg));
    // A cancel while recording stops the clip and deletes it.
    ASSERT_EQ(RECORD_RC_SUCCESS, Record_AudioRecordStart());
    EXPECT_EQ(MM_REC_STATE_RECORD, Record_RecordStatus());
    KnSleep(500);
    recorded = gluetest::Exists("/Media/c.amr");
    EXPECT_EQ(RECORD_RC_SUCCESS, Record_AudioRecordCancel());
    cancelled = gluetest::Exists("/Media/c.amr");
    EXPECT_EQ(RECORD_RC_FAIL, Record_AudioRecordCancel());   // nothing left to cancel
    EXPECT_EQ(RECORD_RC_SUCCESS, Record_AudioRecordStop());  // nor to stop
    // A stopped clip stays; a later cancel under a name with "?" removes
    // the file whose name has blanks there.
    std::snprintf(cfg.Output.fileName, sizeof cfg.Output.fileName, "/Media/a b.amr");
    ASSERT_EQ(RECORD_RC_SUCCESS, Record_RecordAudioConfiguration(&cfg));
    ASSERT_EQ(RECORD_RC_SUCCESS, Record_AudioRecordStart());
    KnSleep(300);
    EXPECT_EQ(RECORD_RC_SUCCESS, Record_AudioRecordStop());
    keptAfterStop = gluetest::Exists("/Media/a b.amr");
    std::snprintf(cfg.Output.fileName, sizeof cfg.Output.fileName, "/Media/a?b.amr");
    ASSERT_EQ(RECORD_RC_SUCCESS, Record_RecordAudioConfiguration(&cfg));
    EXPECT_EQ(RECORD_RC_SUCCESS, Record_RecordCancel(Record_GetHandler()));
    blanked = gluetest::Exists("/Media/a b.amr");
    KnSleep(50);  // the stop notices reach "HMEDIA"
    EXPECT_EQ(RECORD_RC_SUCCESS, Record_Deinit());
    EXPECT_TRUE(OemAvDeInitRecorder());
  });
  EXPECT_TRUE(recorded);
  EXPECT_FALSE(cancelled);
  EXPECT_TRUE(keptAfterStop);
  EXPECT_FALSE(blanked);
}

// The tick step alone: ticks handed to the port as "HMEDIA" would.
TEST(RecorderPort, AnAacClipCountsItsQualitysBytesAndStopsShortOfItsSizeLimit) {
  Strings heard;
  UINT32 size = 0;
  RunAudio([&] {
    AvAudioProfile* prof = BootRecorder(AV_CODEC_AUDIO_AAC);
    prof->recordingSizeLimit = 100000;
    ASSERT_TRUE(OemAvCreateRecorder(0, AudioApp(prof), "/Media/Sounds/radio.aac",
                                    __AvCallbackForIndications));
    EXPECT_EQ(0u, prof->recordingTimeLimit);  // a size limit needs no time limit
    gOemAvRecState = OEMAVREC_STS_START;      // as after the start's answer
    avtest::TakeIndications();
    // 100000 less (1930 + 300) is reached at second 51 (51 x 1930 = 98430).
    for (UINT32 s = 1; s <= 52 && gOemAvRecState == OEMAVREC_STS_START; ++s)
      _OemAvRecorderBCOMCB(MSG_AUDIO_RECORD_CB_SEC_TICK, reinterpret_cast<void*>(uintptr_t(s)));
    size = gTotalRecSize;
    heard = avtest::TakeIndications();
    EXPECT_EQ(OEMAVREC_STS_STOP, _OemAvRecorderGetState());
    EXPECT_TRUE(OemAvDeleteRecorder(0));
    EXPECT_TRUE(OemAvDeInitRecorder());
  });
  EXPECT_EQ(51u * 1930u, size);
  ASSERT_EQ(51u, heard.size());
  EXPECT_EQ("PROGRESS recorder 0 1000 1930", heard.front());
  EXPECT_EQ("PROGRESS recorder 0 51000 98430", heard.back());
}

TEST(GlRecord, RefusalsLeaveTheRecorderAsItWas) {
  RunAudio([&] {
    avtest::Boot();
    // Without an instance.
    EXPECT_EQ(RECORD_RC_INVALID_STATE, Record_RecordStart(nullptr));
    EXPECT_EQ(RECORD_RC_INVALID_STATE, Record_Configuration(nullptr));
    EXPECT_EQ(RECORD_RC_SUCCESS, Record_PreviewStop());
    EXPECT_EQ(RECORD_RC_SUCCESS, Record_AudioRecordStop());
    EXPECT_EQ(0u, Record_SendTickCount());
    ASSERT_EQ(RECORD_RC_SUCCESS, Record_Init(176, 144));
    EXPECT_EQ(RECORD_RC_INVALID_STATE, Record_Init(176, 144));
    RecordHandle h = Record_RecordOpen(AudioRecordTimerCB);
    ASSERT_NE(nullptr, h);
    EXPECT_EQ(nullptr, Record_RecordOpen(AudioRecordTimerCB));  // one open recording
    RecordHandle other = reinterpret_cast<RecordHandle>(uintptr_t(h) + 16);
    EXPECT_EQ(RECORD_RC_INVALID_HANDLE, Record_RecordStart(other));
    EXPECT_EQ(RECORD_RC_INVALID_HANDLE, Record_RecordStart(nullptr));
    // Configurations the recorder does not take.
    struct Case {
      const char* what;
      RECORD_AUDIO_TYPE_t audio;
      uint32_t bitrate;
      RECORD_FILE_TYPE_t file;
      uint8_t audioOn;
      RECORD_RCODE_t expected;
    } cases[] = {
        {"AMR at 12000 bit/s", RECORD_AMR, 12000, RECORD_3PG_FILE, 1, RECORD_RC_NOT_SUPPORTED},
        {"PCM at 128000 bit/s", RECORD_PCM, 128000, RECORD_3PG_FILE, 1, RECORD_RC_NOT_SUPPORTED},
        {"an MP4 file", RECORD_AMR, 12200, RECORD_MP4_FILE, 1, RECORD_RC_NOT_SUPPORTED},
        {"an MP3 file", RECORD_AMR, 12200, RECORD_MP3_FILE, 1, RECORD_RC_NOT_SUPPORTED},
        {"an unknown codec", RECORD_AUDIO_TYPE_t(9), 12200, RECORD_3PG_FILE, 1,
         RECORD_RC_NOT_SUPPORTED},
        {"neither sound nor video", RECORD_AMR, 12200, RECORD_3PG_FILE, 0,
         RECORD_RC_INVALID_PARAMETER},
    };
    for (const Case& c : cases) {
      RECORD_CONFIG_TYPE cfg{};
      Record_RecordInit(&cfg);
      cfg.Audio.type = c.audio;
      cfg.Audio.audioBitrate = c.bitrate;
      cfg.Audio.audioSupport = c.audioOn;
      cfg.Output.fileType = c.file;
      ASSERT_EQ(RECORD_RC_SUCCESS, Record_RecordAudioConfiguration(&cfg));
      EXPECT_EQ(c.expected, Record_RecordStart(h)) << c.what;
      EXPECT_EQ(MM_REC_STATE_IDLE, Record_RecordStatus()) << c.what;
    }
    EXPECT_EQ(RECORD_RC_INVALID_STATE, Record_RecordStop(h));  // nothing records
    EXPECT_EQ(RECORD_RC_INVALID_STATE, Record_RecordPause(h));
    EXPECT_EQ(RECORD_RC_INVALID_STATE, Record_RecordResume(h));
    // The video type asked for is recorded as MPEG-4.
    RECORD_CONFIG_TYPE cfg{};
    Record_RecordInit(&cfg);
    cfg.Video.type = RECORD_AVC;
    Record_Configuration(&cfg);
    RECORD_CONFIG_TYPE back{};
    Record_GetConfiguration(&back);
    EXPECT_EQ(RECORD_MPEG4, back.Video.type);
    // A name of 300 characters does not fit.
    const std::string longName = "/Media/" + std::string(293, 'x');
    EXPECT_EQ(RECORD_RC_INVALID_PARAMETER, Record_VideoRecordStart(1, longName.c_str(), 0));
    EXPECT_EQ(RECORD_RC_INVALID_PARAMETER, Record_VideoRecordStart(1, nullptr, 0));
    EXPECT_STREQ("/flash/media/sstest.3gp", mr_default_output_file);
    EXPECT_EQ(RECORD_RC_SUCCESS, Record_Deinit());
  });
}

// Without an instance every operation of the viewfinder, the capture and
// the recording set-up is refused for state and names itself in the trace.
TEST(GlRecord, WithoutAnInstanceTheOperationsAreRefusedByName) {
  RunAudio([&] {
    avtest::Boot();
    avtest::OpenLog();
    uint32_t size = 0;
    const struct {
      const char* function;
      RECORD_RCODE_t rc;
    } cases[] = {
        {"Record_PreviewStart", Record_PreviewStart(CAMERA_IMAGESIZE_QCIF, 1, 0, 0, 176, 144, 0)},
        {"Record_PreviewPause", Record_PreviewPause()},
        {"Record_PreviewResume", Record_PreviewResume()},
        {"Record_CaptureImage", Record_CaptureImage(176, 144, nullptr, nullptr, &size)},
        {"Record_RecordSetAudioSourceType", Record_RecordSetAudioSourceType(MR_SOURCE_TYPE_T(0))},
    };
    for (const auto& c : cases) {
      EXPECT_EQ(RECORD_RC_INVALID_STATE, c.rc) << c.function;
      EXPECT_TRUE(avtest::Logged(std::string(c.function) + "() media recorder does not exist!\r\n"))
          << c.function;
    }
    EXPECT_EQ(nullptr, Record_RecordOpen(AudioRecordTimerCB));
    EXPECT_TRUE(avtest::Logged("Record_RecordOpen() media recorder does not exist!\r\n"));
  });
}

int gAudioStops = 0;
std::vector<MR_CBMSG_t> gClientMessages;

// A stop of the viewfinder when none runs still ends the recording side:
// the state goes back to idle, both stop callbacks hear it, and it is a
// success.
TEST(GlRecord, AViewfinderStopWithoutAViewfinderFiresTheStopCallbacks) {
  RunAudio([&] {
    avtest::Boot();
    gAudioStops = 0;
    gClientMessages.clear();
    ASSERT_EQ(RECORD_RC_SUCCESS, Record_Init(176, 144));
    Record_RecordAudioStopCallback([] { ++gAudioStops; });
    Record_RecordVideoStopCallback([](RecordHandle h, MR_CBMSG_t msg) {
      EXPECT_EQ(Record_GetHandler(), h);
      gClientMessages.push_back(msg);
    });
    EXPECT_EQ(RECORD_RC_SUCCESS, Record_PreviewStop());
    EXPECT_EQ(MM_REC_STATE_IDLE, Record_RecordStatus());
    EXPECT_EQ(1, gAudioStops);
    EXPECT_EQ(std::vector<MR_CBMSG_t>{MR_CBMSG_STOP}, gClientMessages);
    EXPECT_EQ(RECORD_RC_SUCCESS, Record_Deinit());
  });
}

// An MP3 recording (taken from the FM receiver) sets the receiver up with
// its bit rate at 32 kHz before the media API starts; other codings leave
// the receiver alone.
TEST(GlRecord, AnMp3RecordingSetsUpTheFmReceiverBeforeItStarts) {
  struct Case {
    RECORD_AUDIO_TYPE_t type;
    uint32_t bitrate;
    const char* file;
    Strings fm;  // the FM receiver's calls of the start
  } cases[] = {
      {RECORD_MP3,
       128000,
       "/Media/radio.mp3",
       {"HAL_FM_Ctrl(23, bitrate=128000, samplerate=32000)", "HAL_FM_Ctrl(22)", "HAL_FM_Ctrl(24)"}},
      {RECORD_AMR, 12200, "/Media/memo.amr", {}},
  };
  RunAudio([&] {
    avtest::Boot();
    for (const Case& c : cases) {
      ASSERT_EQ(RECORD_RC_SUCCESS, Record_Init(176, 144));
      RecordHandle h = Record_RecordOpen(AudioRecordTimerCB);
      ASSERT_NE(nullptr, h);
      RECORD_CONFIG_TYPE cfg{};
      Record_RecordInit(&cfg);
      cfg.Audio.type = c.type;
      cfg.Audio.audioBitrate = c.bitrate;
      cfg.Output.fileType = RECORD_3PG_FILE;
      std::snprintf(cfg.Output.fileName, sizeof cfg.Output.fileName, "%s", c.file);
      ASSERT_EQ(RECORD_RC_SUCCESS, Record_RecordAudioConfiguration(&cfg));
      const size_t mark = AudioHwMark();
      EXPECT_EQ(RECORD_RC_SUCCESS, Record_RecordStart(h)) << c.file;
      EXPECT_EQ(c.fm, AudioHwCallsStarting("HAL_FM_Ctrl(", mark)) << c.file;
      EXPECT_EQ(RECORD_RC_SUCCESS, Record_RecordStop(h)) << c.file;
      EXPECT_EQ(RECORD_RC_SUCCESS, Record_RecordClose(h));
      EXPECT_EQ(RECORD_RC_SUCCESS, Record_Deinit());
    }
  });
}

TEST(RecorderPort, TheCamcorderStartRefusedBelowReachesTheManager) {
  Strings heard;
  RunAudio([&] {
    avtest::Boot();
    // The media API takes the viewfinder request and answers it with an
    // error: the layer reports the failure and keeps the error state.
    ASSERT_EQ(RECORD_RC_SUCCESS, Record_Init(176, 144));
    EXPECT_EQ(RECORD_RC_FAIL, Record_PreviewStart(CAMERA_IMAGESIZE_QCIF, 1, 0, 0, 176, 144, 0));
    EXPECT_EQ(MM_REC_STATE_UNKNOWN, Record_RecordStatus());
    EXPECT_EQ(RECORD_RC_SUCCESS, Record_Deinit());
    // Through the camcorder port.
    FmCreateDir("/Media/Videos");
    AvVideoProfile video{};
    video.recordingResolution = AV_PICTURE_FORMAT_QCIF;
    video.quality = AV_REC_QUALITY_GOOD;
    video.recordingTimeLimit = 10000;
    AvAudioProfile audio{};
    audio.type = AV_CODEC_AUDIO_AMR;
    AvVideoRecorderInfo info{};
    info.mode = AV_REC_MODE_VIDEO_ONLY;
    info.pVideoProfile = &video;
    info.pAudioProfile = &audio;
    std::snprintf(info.szMediaFile, sizeof info.szMediaFile, "/Media/Videos/clip.3gp");
    ASSERT_TRUE(OemAvCreateVideoRecorder(0, &info));
    EXPECT_EQ(OEMAVVIDREC_LIMIT_TIME, gVidRecLimitInfo.limitType);
    EXPECT_EQ(10u, gVidRecLimitInfo.maxRecLimit);
    EXPECT_STREQ("/Media/Videos/", gVRPathWithoutExtfs);
    RECORD_CONFIG_TYPE cfg{};
    ASSERT_EQ(RECORD_RC_SUCCESS, Record_GetConfiguration(&cfg));
    EXPECT_EQ(176, cfg.Video.encodeWidth);
    EXPECT_EQ(128000u, cfg.Video.videoBitRate);
    ASSERT_TRUE(OemAvStartVideoRecorder(0));
    EXPECT_EQ(OEMAVVIDREC_STS_ERROR, _OemAvVideoRecorderGetState());
    EXPECT_TRUE(OemAvStopVideoRecorder(0));  // nothing to stop: no indication
    EXPECT_FALSE(OemAvPauseVideoRecorder(0));
    KnSleep(50);
    heard = avtest::TakeIndications();
    EXPECT_TRUE(OemAvDeleteVideoRecorder(0));
    EXPECT_EQ(RECORD_RC_SUCCESS, Record_Deinit());
  });
  EXPECT_EQ((Strings{"START_FAIL recorder 0 0 0"}), heard);
}

// The camcorder's answers handed to the port as "HMEDIA" would.
TEST(RecorderPort, TheCamcorderAnswersReportTheClipAndDeleteACancelledOne) {
  Strings heard;
  bool clipLeft = true;
  RunAudio([&] {
    avtest::Boot();
    FmCreateDir("/Media/Videos");
    ASSERT_TRUE(gluetest::WriteBytes("/Media/Videos/clip.3gp", Bytes(3000, 7)));
    AvVideoProfile video{};
    video.recordingResolution = AV_PICTURE_FORMAT_QVGA;
    video.quality = AV_REC_QUALITY_BEST;
    video.recordingSize = 300000;
    AvVideoRecorderInfo info{};
    info.mode = AV_REC_MODE_VIDEO_ONLY;
    info.pVideoProfile = &video;
    std::snprintf(info.szMediaFile, sizeof info.szMediaFile, "/Media/Videos/clip.3gp");
    ASSERT_TRUE(OemAvCreateVideoRecorder(0, &info));
    EXPECT_EQ(OEMAVVIDREC_LIMIT_FILESIZE, gVidRecLimitInfo.limitType);
    RECORD_CONFIG_TYPE cfg{};
    ASSERT_EQ(RECORD_RC_SUCCESS, Record_GetConfiguration(&cfg));
    EXPECT_EQ(320, cfg.Video.encodeWidth);
    EXPECT_EQ(400000u, cfg.Video.videoBitRate);
    // A recorder that never started stops at once and tells nobody.
    EXPECT_TRUE(OemAvStopVideoRecorder(0));
    EXPECT_EQ(OEMAVVIDREC_STS_NONE, _OemAvVideoRecorderGetState());
    OemMmeRecordCB(MSG_MV_CAMCORDER_START_RES, nullptr);
    OemMmeRecordCB(MSG_MV_CAMCORDER_PAUSE_RES, nullptr);
    EXPECT_FALSE(gbAfterPauseIsResumeCalled);
    OemMmeRecordCB(MSG_MV_CAMCORDER_RESUME_RES, nullptr);
    EXPECT_TRUE(gbAfterPauseIsResumeCalled);
    EXPECT_EQ(OEMAVVIDREC_STS_START, _OemAvVideoRecorderGetState());
    // 3000 bytes are 3 KB to the nearest.
    OemMmeRecordCB(MSG_MV_CAMCORDER_STOP_RES, nullptr);
    std::snprintf(gszLastMediaFile, sizeof gszLastMediaFile, "/Media/Videos/clip.3gp");
    OemMmeRecordCB(MSG_MV_CAMCORDER_CANCEL_RES, nullptr);
    clipLeft = gluetest::Exists("/Media/Videos/clip.3gp");
    EXPECT_STREQ("", gszLastMediaFile);
    heard = avtest::TakeIndications();
    EXPECT_TRUE(OemAvDeleteVideoRecorder(0));
    EXPECT_EQ(RECORD_RC_SUCCESS, Record_Deinit());
  });
  EXPECT_EQ((Strings{"START_SUCCESS recorder 0 0 0", "PAUSE_SUCCESS recorder 0 0 0",
                     "RESUME_SUCCESS recorder 0 0 0", "STOP_SUCCESS recorder 0 3072 0"}),
            heard);
  EXPECT_FALSE(clipLeft);
}

// Each second of a camcorder clip on the card reports its progress (and,
// with no card in, the card's absence); the second that reaches the time
// limit ends the clip instead.
TEST(RecorderPort, TheCamcorderTicksReportProgressAndEndAtTheTimeLimit) {
  Strings heard;
  OemAvVideoRecorderStatus state = OEMAVVIDREC_STS_NONE;
  RunAudio([&] {
    avtest::Boot();
    AvVideoProfile video{};
    video.recordingResolution = AV_PICTURE_FORMAT_QCIF;
    video.recordingTimeLimit = 3000;
    video.recordingMedia = AV_REC_MEDIA_EXTERNAL;
    AvVideoRecorderInfo info{};
    info.mode = AV_REC_MODE_VIDEO_ONLY;
    info.pVideoProfile = &video;
    std::snprintf(info.szMediaFile, sizeof info.szMediaFile, "/Mount/Mmc/Videos/clip.3gp");
    ASSERT_TRUE(OemAvCreateVideoRecorder(0, &info));
    EXPECT_EQ(OEMAVVIDREC_LIMIT_TIME, gVidRecLimitInfo.limitType);
    EXPECT_EQ(3u, gVidRecLimitInfo.maxRecLimit);
    RecordHandle rec = Record_GetHandler();
    TASK_ASSERT(ASSERT_NE(nullptr, rec));
    gOemAvVidRecState = OEMAVVIDREC_STS_START;  // as after the start
    avtest::TakeIndications();
    for (uint32_t second : {1u, 2u, 2u, 3u}) {
      rec->nTicks = second;
      OemMmeRecordCB(MSG_MV_CAMCORDER_CB_SEC_TICK, nullptr);
    }
    heard = avtest::TakeIndications();
    state = _OemAvVideoRecorderGetState();
    EXPECT_TRUE(OemAvDeleteVideoRecorder(0));
    EXPECT_EQ(RECORD_RC_SUCCESS, Record_Deinit());
  });
  EXPECT_EQ((Strings{"MMC_ERROR recorder 0 0 0", "PROGRESS recorder 0 0 1000",
                     "MMC_ERROR recorder 0 0 0", "PROGRESS recorder 0 0 2000",
                     "LIMIT_DURATION_DONE recorder 0 0 0", "STOP_SAVING recorder 0 0 0"}),
            heard);
  EXPECT_EQ(OEMAVVIDREC_STS_STOP, state);
}

TEST(GlRecord, ConversionsAndTransforms) {
  const struct {
    VC_ERR_T in;
    RECORD_RCODE_t out;
  } codes[] = {{VC_ERR_NONE, RECORD_RC_SUCCESS},
               {VC_ERR_BAD_CMD, RECORD_RC_UNKNOWN_COMMAND},
               {VC_ERR_NO_VLL, RECORD_RC_UNKNOWN_COMMAND},
               {VC_ERR_BAD_PARAMS, RECORD_RC_INVALID_PARAMETER},
               {VC_ERR_NO_SOURCE, RECORD_RC_INVALID_PARAMETER},
               {VC_ERR_NO_MEMORY, RECORD_RC_MEMORY_OVERFLOW},
               {VC_ERR_NO_SPACE, RECORD_RC_MEMORY_OVERFLOW},
               {VC_ERR_UNIMPL_SOURCE, RECORD_RC_NOT_SUPPORTED},
               {VC_ERR_NOT_SUPPORTED, RECORD_RC_NOT_SUPPORTED},
               {VC_ERR_T(250), RECORD_RC_FAIL}};
  for (const auto& c : codes) EXPECT_EQ(c.out, ConvertErrorCode(c.in)) << int(c.in);
  // vMirror, hMirror, angle -> index, angle, hMirror out (vMirror always 0).
  const struct {
    uint8_t v, h;
    uint32_t angle, index, angleOut;
    uint8_t hOut;
  } folds[] = {{0, 0, 90, 6, 90, 0},   {0, 0, 270, 5, 270, 0}, {0, 1, 0, 1, 0, 1},
               {0, 1, 180, 2, 180, 1}, {1, 0, 0, 2, 180, 1},   {1, 0, 90, 7, 270, 1},
               {1, 1, 180, 0, 0, 0},   {1, 1, 270, 6, 90, 0},  {0, 0, 45, 0, 45, 0}};
  for (const auto& f : folds) {
    uint8_t v = f.v, h = f.h;
    uint32_t a = f.angle;
    EXPECT_EQ(f.index, MirrorRotation(&v, &h, &a)) << int(f.v) << int(f.h) << " " << f.angle;
    EXPECT_EQ(f.angleOut, a);
    EXPECT_EQ(0, v);
    EXPECT_EQ(f.hOut, h);
  }
}

TEST(RecorderPort, TheAvailableTimeLeavesTheReserveFree) {
  UINT64 qcif = 1, tooSmall = 1, unknown = 1;
  UINT64 avail = 0;
  RunAudio([&] {
    avtest::Boot();
    FmQuotaStat q{};
    ASSERT_TRUE(FmGetQuotaStat("/Media", FM_DIR_TYPE, &q));
    avail = q.availableSize;
    qcif = OemAvMediaRecorderGetAvailableTime(AV_PICTURE_FORMAT_QCIF, AV_REC_QUALITY_NORMAL,
                                              AV_REC_MEDIA_INTERNAL, AV_REC_FPS_NORMAL);
    tooSmall = OemAvMediaRecorderGetAvailableTime(AV_PICTURE_FORMAT_VGA, AV_REC_QUALITY_BEST,
                                                  AV_REC_MEDIA_INTERNAL, AV_REC_FPS_NORMAL);
    capture::ExpectReports(ASSERTION_REQUIRE, "divisor != 0");
    unknown = OemAvMediaRecorderGetAvailableTime(AvPictureFormat(3), AV_REC_QUALITY_BEST,
                                                 AV_REC_MEDIA_INTERNAL, AV_REC_FPS_NORMAL);
  });
  const UINT64 usable = avail > 614400 ? avail - 614400 : 0;
  EXPECT_EQ(usable < 614400 ? 0 : (usable / 6000) * 1000, qcif);
  EXPECT_EQ(usable < 1048576 ? 0 : (usable / 341000) * 1000, tooSmall);
  EXPECT_EQ(0u, unknown);
}

// The recording overlay drawn above the viewfinder's place on the main display.
TEST(RecorderPort, TheRecordingOverlayIsDrawnOnTheMainDisplay) {
  RunInKernel([] {
    StartTestMainTask();
    vmcs_init();
    PanelReset();
    dispman_initialise();
    // A 30 x 10 overlay, blue with a green right half, taken from column 0
    // of a 30-pixel-wide image.
    std::vector<uint16_t> img(30 * 10, 0x001F);
    for (int y = 0; y < 10; ++y)
      for (int x = 15; x < 30; ++x) img[y * 30 + x] = 0x07E0;
    EXPECT_TRUE(OemAvRecosdupdate(TRUE, 30, 0, 0, 100, 200, 30, 10, img.data(), FALSE));
    KnSleep(200);
    EXPECT_EQ(0x001F, PanelPixel(105, 205));
    EXPECT_EQ(0x07E0, PanelPixel(125, 205));
    EXPECT_EQ(0, PanelPixel(99, 205)) << "nothing outside the overlay";
    EXPECT_EQ(0, PanelPixel(105, 210));
  });
}

// The factory recording test: its clip name, a start that the viewfinder
// below refuses, and the five-second timer that ends the test.
TEST(GlRecord, TheFactoryRecordingTestRunsFiveSeconds) {
  RunAudio([] {
    avtest::Boot();
    Record_Test_StartRecord();
    EXPECT_STREQ("/Media/Video/Videos/Video test.3gp", test_gVRFileNameWithoutExtfs);
    EXPECT_EQ(1, Record_Test_running);
    KnSleep(5000);  // ticks of 1/1024 s
    EXPECT_EQ(1, Record_Test_running);
    KnSleep(200);
    EXPECT_EQ(0, Record_Test_running) << "5120 ticks later";
    Record_Test_StartTimer();  // the timer is made once and started again
    EXPECT_EQ(1, Record_Test_running);
    Record_Test_StopRecord();
    Record_Test_Release();
    EXPECT_EQ(0, Record_Test_running);
    Record_Deinit();
  });
}

}  // namespace
