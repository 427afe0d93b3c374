// Tests of the media API for playing: a file on the RAM volume probed for
// its properties (once per path) and played to its end through the API
// with the client's messages and the PCM measured against its sine; a
// MIDI ringtone probed by the ringer reader for its duration; an ASF
// clip and a picture probed into their own records; a
// destroy while playing that still tells the client and ends the display
// manager's video activity at the pause; a file the readers
// refuse; the order in which a probe asks the readers; the requests
// refused without a player or by the audio path's
// channel groups, and a stop that lets go of the channel group; and the
// conversions.
#include <cstring>

#include "AudioFixtures.h"
#include "BoardGlueTestSupport.h"
#include "Harness.h"
#include "MediaTest.h"
#include "RecordingRenderer.h"
#include "SVXMediaPlayerApi.h"
#include "VideoClips.h"
#include "chipkit/KitSerial.h"
#include "chipkit/KitSync.h"
#include "dispman.h"

namespace {

using audiofix::Bytes;

struct ApiClient {
  std::vector<std::string> lines;
  std::vector<std::pair<uint32_t, uint32_t>> errors;
};
ApiClient* gClient = nullptr;

void OnApi(MPHANDLE handle, MP_CBMSG_t msg, uint32_t p1, uint32_t p2) {
  static const char* const kNames[] = {"START",   "PAUSE",     "RESUME",           "STOP",
                                       "FINISH",  "LOOP",      "UPDATE",           "ERROR",
                                       "DESTROY", "LASTFRAME", "FIRST_VIDEOFRAME", "TOTAL"};
  EXPECT_EQ(77u, handle);
  if (msg == MP_CBMSG_UPDATE) return;
  gClient->lines.push_back(msg < 12 ? kNames[msg] : "?");
  if (msg == MP_CBMSG_ERROR) gClient->errors.push_back({p1, p2});
}

bool Heard(const std::string& line) {
  for (const std::string& l : gClient->lines)
    if (l == line) return true;
  return false;
}

void WaitFor(const std::string& line, int ms) {
  for (int t = 0; t < ms && !Heard(line); t += 10) KnSleep(10);
}

bool TracedText(const std::string& text) {
  for (const std::string& l : KitSerialLines())
    if (l.find(text) != std::string::npos) return true;
  return false;
}

TEST(MediaApi, FileIsProbedOnceThenPlaysToItsEnd) {
  Bytes mp3 = audiofix::SoxSine("mp3", 44100, 1, 1.0, 900, "-C 128");
  RunInKernel([&] {
    gluetest::BootWithRamVolumes();
    ASSERT_TRUE(gluetest::WriteBytes("/Media/song.mp3", mp3));
    KitCounts before = KitCountsNow();
    ApiClient client;
    gClient = &client;
    RecordingRenderer sink;
    UseRecordingRenderer(&sink);
    OMX_FILE_PROPERTYTYPE* props = nullptr;
    ASSERT_EQ(SVX_FM_OK, SVX_FM_GetFileProps("/Media/song.mp3", &props));
    TASK_ASSERT(ASSERT_NE(nullptr, props));
    EXPECT_EQ(OMX_MP3_FILE, props->propertyIndex);
    EXPECT_EQ(1, props->is_supported_format);
    EXPECT_EQ(44100u, props->props.mp3Props.audio_samplerate);
    EXPECT_EQ(1u, props->props.mp3Props.audio_channels);
    EXPECT_STREQ("/Media/song.mp3", props->curr_filename);
    uint32_t ms = 0;
    OMX_OSAL_Set_TraceLevel(OMX_TRACE_GENERAL);
    KitSerialClear();
    EXPECT_EQ(SVX_FM_OK, SVX_FM_GetDuration("/Media/song.mp3", &ms));
    EXPECT_TRUE(TracedText("the file have been parsed"));  // from the cache
    EXPECT_NEAR(1000.0, ms, 60.0);
    uint32_t w = 9, h = 9;
    EXPECT_EQ(SVX_FM_NOT_SUPPORTED, SVX_FM_GetVideoFrameSize("/Media/song.mp3", &w, &h));
    EXPECT_EQ(0u, w);

    EXPECT_EQ(VC_ERR_NONE, SVX_MP_Create(77));
    EXPECT_EQ(VC_ERR_BAD_CMD, SVX_MP_Create(78));  // one player at a time
    EXPECT_EQ((uint32_t)MP_STATE_IDLE, SVX_MP_GetStatus(MP_STATUS_STATE));
    EXPECT_EQ(VC_ERR_NONE, SVX_MP_Start("file:///Media/song.mp3", OnApi));
    WaitFor("START", 1000);
    EXPECT_EQ((uint32_t)MP_STATE_PLAY, SVX_MP_GetStatus(MP_STATUS_STATE));
    WaitFor("FINISH", 3000);
    EXPECT_EQ((std::vector<std::string>{"START", "FINISH"}), client.lines);
    EXPECT_NEAR(1000.0, SVX_MP_GetStatus(MP_STATUS_ELAPSED), 80.0);
    EXPECT_EQ(44100u, sink.rate);
    EXPECT_GT(audiofix::ToneShare(sink.pcm, 1, 0, 44100, 900, 4096), 0.9);
    EXPECT_NEAR(44100.0, (double)sink.pcm.size(), 4410.0);
    EXPECT_EQ(VC_ERR_NONE, SVX_MP_Destroy());
    EXPECT_EQ((std::vector<std::string>{"START", "FINISH", "DESTROY"}), client.lines);
    EXPECT_EQ(nullptr, SVX_MP_CurrentClient());
    SVX_FM_Cleanup();
    ExpectNoLeaks(before);
  });
}

TEST(MediaApi, AMidiFileIsProbedByTheRingerReader) {
  const Bytes midi = audiofix::SmfOneNote(69, 1000);  // A4 for one second
  RunInKernel([&] {
    gluetest::BootWithRamVolumes();
    ASSERT_TRUE(gluetest::WriteBytes("/Media/ring.mid", midi));
    KitCounts before = KitCountsNow();
    OMX_FILE_PROPERTYTYPE* props = nullptr;
    ASSERT_EQ(SVX_FM_OK, SVX_FM_GetFileProps("/Media/ring.mid", &props));
    TASK_ASSERT(ASSERT_NE(nullptr, props));
    EXPECT_EQ(OMX_MIDI_FILE, props->propertyIndex);
    EXPECT_EQ(MIDI, props->props.midiProps.midi_type);
    EXPECT_EQ(OMX_CONTENT_OK, props->content_support_flag);
    uint32_t ms = 0;
    EXPECT_EQ(SVX_FM_OK, SVX_FM_GetDuration("/Media/ring.mid", &ms));
    EXPECT_EQ(1000u, ms);
    SVX_FM_Cleanup();
    ExpectNoLeaks(before);
  });
}

// An ASF clip (WMV and MP3, two seconds, tagged) answers with the ASF
// record: its streams, duration and tags, playable as the simple profile
// only; a PNG picture with the picture record, which has a size and no
// duration.
TEST(MediaApi, AsfAndPictureFilesAreProbedIntoTheirOwnRecords) {
  hosttools::TempDir dir("fmprops");
  const Bytes asf = videoclips::Ffmpeg(
      dir,
      {"-f", "lavfi", "-i", "testsrc=size=176x144:rate=10:duration=2", "-f", "lavfi", "-i",
       "sine=frequency=440:sample_rate=22050:duration=2", "-c:v", "wmv2", "-c:a", "libmp3lame",
       "-b:a", "32k", "-metadata", "album=Disc", "-f", "asf"},
      "clip.asf");
  const Bytes png = videoclips::Ffmpeg(
      dir, {"-f", "lavfi", "-i", "color=red:size=30x20", "-frames:v", "1"}, "red.png");
  RunInKernel([&] {
    gluetest::BootWithRamVolumes();
    ASSERT_TRUE(gluetest::WriteBytes("/Media/clip.asf", asf));
    ASSERT_TRUE(gluetest::WriteBytes("/Media/red.png", png));
    KitCounts before = KitCountsNow();
    OMX_FILE_PROPERTYTYPE* props = nullptr;
    ASSERT_EQ(SVX_FM_OK, SVX_FM_GetFileProps("/Media/clip.asf", &props));
    TASK_ASSERT(ASSERT_NE(nullptr, props));
    EXPECT_EQ(OMX_ASF_FILE, props->propertyIndex);
    const OMX_FM_ASF_PROPS& a = props->props.asfProps;
    EXPECT_EQ(2u, a.num_streams);
    EXPECT_EQ(1, a.is_audio_on);
    EXPECT_EQ(MP3, a.audio_type);
    EXPECT_EQ(22050u, a.audio_samplerate);
    EXPECT_EQ(1, a.is_video_on);
    EXPECT_EQ(WMV, a.video_type);
    EXPECT_STREQ("Disc", a.tagInfo.album.str);
    EXPECT_EQ(a.fmprops_ext.profile == 0 ? 1 : 0, props->is_supported_format);
    uint32_t w = 0, h = 0, ms = 0;
    EXPECT_EQ(SVX_FM_OK, SVX_FM_GetVideoFrameSize("/Media/clip.asf", &w, &h));
    EXPECT_EQ(176u, w);
    EXPECT_EQ(144u, h);
    EXPECT_EQ(SVX_FM_OK, SVX_FM_GetDuration("/Media/clip.asf", &ms));
    EXPECT_NEAR(2000.0, ms, 150.0);

    ASSERT_EQ(SVX_FM_OK, SVX_FM_GetFileProps("/Media/red.png", &props));
    EXPECT_EQ(OMX_IMAGE_FILE, props->propertyIndex);
    EXPECT_EQ(30u, props->props.imageProps.width);
    EXPECT_EQ(20u, props->props.imageProps.height);
    ms = 9;
    EXPECT_EQ(SVX_FM_NOT_SUPPORTED, SVX_FM_GetDuration("/Media/red.png", &ms));
    EXPECT_EQ(0u, ms);
    w = h = 9;
    EXPECT_EQ(SVX_FM_OK, SVX_FM_GetVideoFrameSize("/Media/red.png", &w, &h));
    EXPECT_EQ(0u, w);
    EXPECT_EQ(0u, h);
    SVX_FM_Cleanup();
    ExpectNoLeaks(before);
  });
}

TEST(MediaApi, DestroyWhilePlayingStillTellsTheClient) {
  Bytes wav = audiofix::SoxSine("wavpcm", 8000, 1, 2.0, 400, "-b 16");
  RunInKernel([&] {
    gluetest::BootWithRamVolumes();
    ASSERT_TRUE(gluetest::WriteBytes("/Media/a.wav", wav));
    // The display manager's video-activity record (its mutex made as at
    // the display manager's start).
    dispman_video_activity.mutex = OSMUTEX_CreateDebug(OSSUSPEND_PRIORITY, __FILE__, __LINE__);
    KitCounts before = KitCountsNow();
    ApiClient client;
    gClient = &client;
    RecordingRenderer sink;
    UseRecordingRenderer(&sink);
    ASSERT_EQ(VC_ERR_NONE, SVX_MP_Create(77));
    ASSERT_EQ(VC_ERR_NONE, SVX_MP_Start("/Media/a.wav", OnApi));
    WaitFor("START", 1000);
    KnSleep(300);
    dispman_video_activity.video_playing = 1;
    EXPECT_EQ(VC_ERR_NONE, SVX_MP_Pause());
    WaitFor("PAUSE", 1000);
    EXPECT_EQ(0u, dispman_video_activity.video_playing);  // a pause ends the video activity
    EXPECT_EQ((uint32_t)MP_PAUSED_YES, SVX_MP_GetStatus(MP_STATUS_PAUSED));
    EXPECT_EQ(VC_ERR_NONE, SVX_MP_Destroy());
    EXPECT_EQ((std::vector<std::string>{"START", "PAUSE", "STOP", "DESTROY"}), client.lines);
    EXPECT_EQ(nullptr, SVX_MP_CurrentClient());
    ExpectNoLeaks(before);
  });
}

TEST(MediaApi, AStopFreesTheAudioPathForTheOtherChannelGroup) {
  Bytes wav = audiofix::SoxSine("wavpcm", 8000, 1, 2.0, 400, "-b 16");
  RunInKernel([&] {
    gluetest::BootWithRamVolumes();
    ASSERT_TRUE(gluetest::WriteBytes("/Media/a.wav", wav));
    ApiClient client;
    gClient = &client;
    RecordingRenderer sink;
    UseRecordingRenderer(&sink);
    ASSERT_EQ(VC_ERR_NONE, SVX_MP_Create(77));
    EXPECT_EQ(VC_ERR_NONE, SVX_AP_SetVol(3, 20));
    ASSERT_EQ(VC_ERR_NONE, SVX_MP_Start("/Media/a.wav", OnApi));
    WaitFor("START", 1000);
    EXPECT_EQ(VC_ERR_BAD_PARAMS, SVX_AP_SetVol(1, 20));  // held while the graph plays
    EXPECT_EQ(VC_ERR_NONE, SVX_MP_Stop());
    WaitFor("STOP", 2000);
    EXPECT_EQ((std::vector<std::string>{"START", "STOP"}), client.lines);
    EXPECT_EQ(VC_ERR_NONE, SVX_AP_SetVol(1, 20));  // the stopped graph let go of the group
    KnWaitUntilIdle();
    EXPECT_EQ(1, SVX_MP_CurrentClient()->fClientDataStruct.fApp->start.fChannel);
    EXPECT_EQ(VC_ERR_NONE, SVX_MP_Destroy());
    SVX_AP_SetVol(0, 0);
  });
}

TEST(MediaApi, AFileTheReaderRefusesEndsInAnErrorMessage) {
  RunInKernel([] {
    gluetest::BootWithRamVolumes();
    ASSERT_TRUE(gluetest::WriteBytes("/Media/bad.wav", Bytes(500, 'q')));
    ApiClient client;
    gClient = &client;
    ASSERT_EQ(VC_ERR_NONE, SVX_MP_Create(77));
    ASSERT_EQ(VC_ERR_NONE, SVX_MP_Start("/Media/bad.wav", OnApi));
    WaitFor("ERROR", 1000);
    EXPECT_EQ((std::vector<std::string>{"ERROR"}), client.lines);
    TASK_ASSERT(ASSERT_EQ(1u, client.errors.size()));
    EXPECT_EQ(VC_ERR_UNKNOWN, client.errors[0].first);  // the reader's format not detected
    EXPECT_EQ(OMX_CONTENT_FILE_PARSING_ERROR, client.errors[0].second);
    SVX_MP_Destroy();
  });
}

TEST(MediaApi, RequestsAreRefusedWithoutAPlayerAndAcrossChannelGroups) {
  RunInKernel([] {
    ApiClient client;
    gClient = &client;
    EXPECT_EQ(VC_ERR_BAD_CMD, SVX_MP_Start("/Media/a.mp3", OnApi));
    EXPECT_EQ(VC_ERR_BAD_CMD, SVX_MP_Pause());
    EXPECT_EQ(VC_ERR_BAD_CMD, SVX_MP_Seek(10));
    EXPECT_EQ(VC_ERR_NONE, SVX_MP_Destroy());
    EXPECT_EQ((uint32_t)MP_STATE_ERROR, SVX_MP_GetStatus(MP_STATUS_STATE));
    EXPECT_EQ(VC_ERR_NOT_SUPPORTED, SVX_AP_SetEqualizer(1, "1 2 3 4 5"));
    EXPECT_EQ(VC_ERR_BAD_PARAMS, SVX_AP_SetEqualizer(0, nullptr));
    EXPECT_EQ(VC_ERR_NONE, SVX_AP_SetEqualizer(0, "1 2 3 4 5"));  // kept for the player
    EXPECT_EQ(VC_ERR_NONE, SVX_AP_EnableEqualizer());
    ASSERT_EQ(VC_ERR_NONE, SVX_MP_Create(77));
    EXPECT_EQ(VC_ERR_NONE, SVX_AP_SetVol(3, 20));
    EXPECT_EQ(VC_ERR_BAD_PARAMS, SVX_AP_SetVol(1, 20));  // out of the back-mode group
    EXPECT_EQ(VC_ERR_NONE, SVX_AP_SetVol(8, 25));
    EXPECT_EQ(VC_ERR_NOT_SUPPORTED, SVX_MP_FastForward());
    EXPECT_EQ(VC_ERR_BAD_CMD, SVX_MP_StartBufferModePlayback("a.mp3", nullptr, 0, 0, 0, 0, OnApi));
    SVX_MP_PcmExtractConfig x = {0, 1000, 21, "/Media/x.pcm"};
    EXPECT_EQ(VC_ERR_BAD_CMD, SVX_MP_Config(0, &x));
    x.fCount = 20;
    EXPECT_EQ(VC_ERR_BAD_CMD, SVX_MP_Config(1, &x));
    EXPECT_EQ(VC_ERR_NONE, SVX_MP_Config(0, &x));
    EXPECT_EQ(VC_ERR_BAD_PARAMS, SVX_MP_GetLastFrameData(16, nullptr));  // no video renderer
    MP_PPCAP_t caps{};
    EXPECT_EQ(VC_ERR_NONE, SVX_MP_GetPPCaps(&caps));
    EXPECT_EQ(1, caps.fScalingSupported);
    KnWaitUntilIdle();
    SVXPlayerData_t* p = SVX_MP_CurrentClient()->fClientDataStruct.fApp;
    EXPECT_EQ(8, p->start.fChannel);
    EXPECT_EQ(5, p->start.fEquLevels[4]);  // the pending levels went to the new player
    EXPECT_EQ(VC_ERR_NONE, SVX_MP_Destroy());
  });
}

// The order in which a probe asks the readers: the extension's row (case
// ignored, four characters or the shorter string), every matching row
// marking its reader, then the list from its first untried entry.
TEST(MediaApi, ReadersAreAskedByTheExtensionThenInListOrder) {
  const char* const kList[] = {"mp4",  "asf",  "mp3", "aac",  "wav",
                               "poly", "real", "amr", "rtsp", "image"};
  auto shortName = [&](const char* name) -> std::string {
    static const char* const kFull[] = {
        "OMX.zoze.container_demuxer.mp4",  "OMX.zoze.container_demuxer.asf",
        "OMX.zoze.audio_reader.mp3",       "OMX.zoze.audio_reader.aac",
        "OMX.zoze.audio_reader.wav",       "OMX.zoze.audio_reader.polyringer",
        "OMX.zoze.container_demuxer.real", "OMX.zoze.audio_reader.amr",
        "OMX.zoze.container_demuxer.rtsp", "OMX.zoze.image_reader"};
    for (int i = 0; i < 10; ++i)
      if (std::strcmp(name, kFull[i]) == 0) return kList[i];
    return std::string("?") + name;
  };
  struct Case {
    const char* path;
    std::vector<std::string> order;  // all ten
  };
  const Case cases[] = {
      {"/Media/CLIP.3GP",
       {"mp4", "asf", "mp3", "aac", "wav", "poly", "real", "amr", "rtsp", "image"}},
      {"/Media/noextension",
       {"mp4", "asf", "mp3", "aac", "wav", "poly", "real", "amr", "rtsp", "image"}},
      // ".m" meets the keys of three readers: all three are marked, the
      // last is asked, the other two never.
      {"/Media/a.m", {"poly", "asf", "aac", "wav", "real", "amr", "rtsp", "image"}},
      {"/Media/a.ra", {"real", "mp4", "asf", "mp3", "aac", "wav", "poly", "amr", "rtsp", "image"}},
      {"/Media/b.RAM", {"real", "mp4", "asf", "mp3", "aac", "wav", "poly", "amr", "rtsp", "image"}},
      {"/Media/c.Jpeg",
       {"image", "mp4", "asf", "mp3", "aac", "wav", "poly", "real", "amr", "rtsp"}},
      // A buffer path's extension runs on through the numbers after it.
      {"buffer://tone.mid 4096 120",
       {"poly", "mp4", "asf", "mp3", "aac", "wav", "real", "amr", "rtsp", "image"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    svx_fm_readerTestTable_init();
    std::vector<std::string> got;
    for (int i = 0; i < 11; ++i) {
      const char* name = svx_fm_find_reader(c.path);
      if (name == nullptr) break;
      got.push_back(shortName(name));
    }
    EXPECT_EQ(c.order, got);
  }
  KitSerialClear();
  svx_fm_readerTestTable_init();
  EXPECT_STREQ("OMX.zoze.container_demuxer.mp4", svx_fm_find_reader("/Media/noextension"));
  EXPECT_TRUE(TracedText(" can't find file's extension "));
  OMX_FILE_PROPERTYTYPE record{};
  EXPECT_EQ(SVX_FM_FAILURE, svx_getFileProperty_bufferMode("a.mp3", nullptr, 10, &record));
}

TEST(MediaApi, ConversionsFollowTheirTables) {
  EXPECT_EQ(VC_ERR_NONE, MPConvertErrorCode(OMX_ErrorNone));
  EXPECT_EQ(VC_ERR_NO_MEMORY, MPConvertErrorCode(OMX_ErrorInsufficientResources));
  EXPECT_EQ(VC_ERR_BAD_PARAMS, MPConvertErrorCode(OMX_ErrorBadParameter));
  EXPECT_EQ(VC_ERR_NOT_SUPPORTED, MPConvertErrorCode(OMX_ErrorNotImplemented));
  EXPECT_EQ(VC_ERR_UNKNOWN, MPConvertErrorCode(OMX_ErrorStreamCorrupt));
  const OMX_U32 player[] = {SVX_PLAYER_MSG_START,  SVX_PLAYER_MSG_PAUSE,   SVX_PLAYER_MSG_RESUME,
                            SVX_PLAYER_MSG_FINISH, SVX_PLAYER_MSG_STOP,    SVX_PLAYER_MSG_UPDATE,
                            SVX_PLAYER_MSG_ERROR,  SVX_PLAYER_MSG_DESTROY, 99};
  const MP_CBMSG_t api[] = {MP_CBMSG_START,  MP_CBMSG_PAUSE,   MP_CBMSG_RESUME,
                            MP_CBMSG_FINISH, MP_CBMSG_STOP,    MP_CBMSG_UPDATE,
                            MP_CBMSG_ERROR,  MP_CBMSG_DESTROY, MP_CBMSG_TOTAL};
  for (size_t i = 0; i < sizeof player / sizeof player[0]; ++i)
    EXPECT_EQ(api[i], MPConvertSVXMsg(player[i])) << i;
  EXPECT_EQ(0x6u, MPConvertContentSupportFlag(0x400007));
  EXPECT_EQ(0x200000u, MPConvertContentSupportFlag(0x200001));
  const uint32_t transforms[] = {0, 6, 3, 5, 1, 4, 2, 7, 0};
  for (uint32_t t = 0; t < 9; ++t) EXPECT_EQ(transforms[t], ConvertVmcsTransformType(t)) << t;
  EXPECT_EQ(2u, ConvertVmcsDisplayID(2));
  EXPECT_EQ(0u, ConvertVmcsDisplayID(3));
  EXPECT_EQ(1u, ConvertVmcsDisplayMode(0));
  EXPECT_EQ(0u, ConvertVmcsDisplayMode(5));
}

}  // namespace
