// Tests of the recorder's camera side over the camera driver model, the
// real camera, display, video encoder and MP4 muxer components and a RAM
// volume: the viewfinder on the panel in its region (a golden picture),
// a video recording with sound read back by ffprobe, still captures
// into the caller's buffer, and the port commands and buffer frees the
// recorder sends the camera and the display when it stops them and when
// it repeats a continuous capture. Every test checks that no task, queue,
// event or heap block is left behind.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <string>

#include "BoardGlueTestSupport.h"
#include "Golden.h"
#include "Harness.h"
#include "HostTools.h"
#include "MediaTest.h"
#include "SVXCore.h"
#include "SVXRecorder.h"
#include "audio/AudioHw.h"
#include "audio_api.h"
#include "camkit/CamKitSim.h"
#include "dispman.h"
#include "panel/Panel.h"

namespace recordervideotest {

using Bytes = std::vector<unsigned char>;

struct Client {
  Lines events;
  OMX_U32 captured = 0;    // the length of the last capture
  OMX_U32 stopLength = 0;  // the last preview bytes the last stop copied
};

void OnRecorder(void* data, OMX_U32 event, OMX_U32 p1, OMX_U32 p2) {
  auto* c = static_cast<Client*>(data);
  char text[64];
  if (event == SVX_RECORDER_MSG_TIME_ELAPSED) {
    std::snprintf(text, sizeof text, "TIME");
  } else if (event == SVX_RECORDER_MSG_ERROR || event == SVX_RECORDER_MSG_STOP) {
    std::snprintf(text, sizeof text, "%u(%s)", (unsigned)event, OmxErrorText(p1));
  } else {
    std::snprintf(text, sizeof text, "%u", (unsigned)event);
  }
  if (event == SVX_RECORDER_MSG_CAPTURE_DONE || event == SVX_RECORDER_MSG_MULTI_CAPTURE_DONE)
    c->captured = p1;
  if (event == SVX_RECORDER_MSG_STOP) c->stopLength = p2;
  c->events.push_back(text);
}

bool Has(const Client& c, const std::string& line) {
  for (const std::string& l : c.events)
    if (l == line) return true;
  return false;
}

bool WaitFor(const Client& c, const std::string& line, int ms = 5000) {
  for (int t = 0; t < ms && !Has(c, line); t += 5) KnSleep(5);
  return Has(c, line);
}

// ---- The commands and buffer frees the recorder sends ------------------------------------------
// Every component made from the registry while the spy is on has its
// SendCommand and FreeBuffer logged under its short name ("camera",
// "display"): "PortDisable 0", "StateSet Idle", "FreeBuffer 0".
struct Spied {
  OMX_ERRORTYPE (*send)(OMX_HANDLETYPE, OMX_COMMANDTYPE, OMX_U32, OMX_PTR);
  OMX_ERRORTYPE (*free)(OMX_HANDLETYPE, OMX_U32, OMX_BUFFERHEADERTYPE*);
  std::string name;
};
std::map<OMX_HANDLETYPE, Spied> gSpied;
std::map<std::string, SVXCompCreateFunc> gCreates;
std::map<std::string, Lines> gCalls;

const char* CommandText(OMX_COMMANDTYPE cmd) {
  switch (cmd) {
    case OMX_CommandStateSet:
      return "StateSet";
    case OMX_CommandPortDisable:
      return "PortDisable";
    case OMX_CommandPortEnable:
      return "PortEnable";
    default:
      return "Command";
  }
}

OMX_ERRORTYPE SpySend(OMX_HANDLETYPE h, OMX_COMMANDTYPE cmd, OMX_U32 param, OMX_PTR data) {
  const Spied& s = gSpied[h];
  gCalls[s.name].push_back(
      std::string(CommandText(cmd)) + " " +
      (cmd == OMX_CommandStateSet ? OmxStateText(param) : std::to_string(param)));
  return s.send(h, cmd, param, data);
}

OMX_ERRORTYPE SpyFree(OMX_HANDLETYPE h, OMX_U32 port, OMX_BUFFERHEADERTYPE* hdr) {
  const Spied& s = gSpied[h];
  gCalls[s.name].push_back("FreeBuffer " + std::to_string(port));
  return s.free(h, port, hdr);
}

OMX_ERRORTYPE SpyCreate(OMX_HANDLETYPE h) {
  auto* comp = static_cast<OMX_COMPONENTTYPE*>(h);
  const std::string name = static_cast<SVXCompSlot*>(comp->pComponentPrivate)->info->name;
  OMX_ERRORTYPE err = gCreates[name](h);
  if (err != OMX_ErrorNone) return err;
  gSpied[h] = {comp->SendCommand, comp->FreeBuffer, name.substr(name.find('.', 4) + 1)};
  comp->SendCommand = SpySend;
  comp->FreeBuffer = SpyFree;
  return OMX_ErrorNone;
}

void SpyOnComponents() {
  for (SVXCompRegInfo& row : cpInfo) {
    if (row.create == nullptr) continue;
    gCreates[row.name] = row.create;
    row.create = SpyCreate;
  }
}

// The position of the first line `line` of `calls`, -1 when there is none.
int At(const Lines& calls, const std::string& line) {
  for (size_t i = 0; i < calls.size(); ++i)
    if (calls[i] == line) return static_cast<int>(i);
  return -1;
}

int Count(const Lines& calls, const std::string& line) {
  return static_cast<int>(std::count(calls.begin(), calls.end(), line));
}

// The viewfinder frames a screen manager is given.
int gScreens = 0;
void OnScreen(OMX_U8*, OMX_U32, OMX_U32, OMX_U32, OMX_U32, OMX_U32) { ++gScreens; }

// A recorder over a fresh camera model, with the viewfinder in 176 x 144;
// `panel`: at 32,88 of the main panel through the display manager (whose
// vsync task and buffers stay made), else to a screen manager, and then
// nothing may be left behind.
struct Rig {
  KitCounts before;
  Client client;
  SVXRecorder_t* r = nullptr;
  bool panel = false;

  void Make(bool toPanel) {
    panel = toPanel;
    gluetest::BootWithRamVolumes();
    Audio_Run();
    PanelReset();
    dispman_initialise();
    CamKitReset();
    before = KitCountsNow();
    Create();
    if (!panel) {
      ASSERT_EQ(OMX_ErrorNone,
                SVXRecorderSetScreenManagerCallback(r, reinterpret_cast<void*>(&OnScreen)));
      ASSERT_TRUE(WaitFor(client, "23"));
    }
  }

  void Create() {
    TASK_ASSERT(ASSERT_EQ(OMX_ErrorNone, SVXRecorderCreate(OnRecorder, &client, &r)));
    ASSERT_EQ(OMX_ErrorNone, SVXRecorderSetViewFinderRes(r, 176, 144));
    SVXRecorderRegion_t region = {};
    region.srcWidth = 176;
    region.srcHeight = 144;
    region.dstX = 32;
    region.dstY = 88;
    region.dstWidth = 176;
    region.dstHeight = 144;
    region.layer = 1;
    ASSERT_EQ(OMX_ErrorNone, SVXRecorderSetRegion(r, &region));
    ASSERT_TRUE(WaitFor(client, "8"));
  }

  // Recordings of 176 x 144 pictures taken as planar 4:2:0 (capture path
  // 1, format 2).
  void RecordQcif() {
    ASSERT_EQ(OMX_ErrorNone, SVXRecorderSetCaptureRes(r, 176, 144));
    ASSERT_TRUE(WaitFor(client, "12"));
    ASSERT_EQ(OMX_ErrorNone, SVXRecorderSetColorFormat(r, 1, 2));
    ASSERT_TRUE(WaitFor(client, "22"));
  }

  void StartViewfinder() {
    ASSERT_EQ(OMX_ErrorNone, SVXRecorderStartViewFinder(r));
    ASSERT_TRUE(WaitFor(client, "0")) << ::testing::PrintToString(client.events);
    EXPECT_EQ(SVX_RECORDER_STATE_VF, SVXRecorderGetState(r));
  }

  void StopViewfinder() {
    ASSERT_EQ(OMX_ErrorNone, SVXRecorderStopViewFinder(r));
    ASSERT_TRUE(WaitFor(client, "1")) << ::testing::PrintToString(client.events);
    EXPECT_EQ(SVX_RECORDER_STATE_IDLE, SVXRecorderGetState(r));
  }

  // Takes a picture (a continuous one with `multi`); its length once the
  // camera filled the buffer, 0 when no picture came.
  OMX_U32 Capture(const SVXRecorderCaptureParams_t& params, bool multi) {
    client.events.clear();
    client.captured = 0;
    EXPECT_EQ(OMX_ErrorNone,
              multi ? SVXRecorderMultiCapture(r, &params) : SVXRecorderCapture(r, &params));
    EXPECT_TRUE(WaitFor(client, multi ? "16" : "15")) << ::testing::PrintToString(client.events);
    return client.captured;
  }

  void Done() {
    EXPECT_EQ(OMX_ErrorNone, SVXRecorderDestroy(r));
    if (!panel) ExpectNoLeaks(before);
  }
};

TEST(RecorderVideo, TheViewfinderShowsTheCameraInItsRegionUntilItStops) {
  RunInKernel([] {
    Rig rig;
    rig.Make(true);
    rig.StartViewfinder();
    KnSleep(500);
    EXPECT_TRUE(golden::MatchRgb565(MEDIA_ADAPT_GOLDEN_DIR "/viewfinder.png", PanelFrameData(),
                                    PANEL_WIDTH, PANEL_HEIGHT));
    rig.StopViewfinder();
    rig.Done();
  });
}

// A second viewfinder start while it runs is no event; a stop in the
// viewfinder copies the last preview frame seen, cut to the caller's
// buffer, and tells its length; a stop in idle copies nothing.
TEST(RecorderVideo, AStopInTheViewfinderCopiesTheLastPreviewCutToTheCallersBuffer) {
  RunInKernel([] {
    Rig rig;
    rig.Make(false);
    std::vector<OMX_U8> last(100, 0xEE);
    ASSERT_EQ(OMX_ErrorNone, SVXRecorderSetLastPreviewBuffer(rig.r, last.data(), 100));
    ASSERT_TRUE(WaitFor(rig.client, "19"));
    rig.StartViewfinder();
    rig.client.events.clear();
    ASSERT_EQ(OMX_ErrorNone, SVXRecorderStartViewFinder(rig.r));
    ASSERT_EQ(OMX_ErrorNone, SVXRecorderSetViewFinderRes(rig.r, 176, 144));
    ASSERT_TRUE(WaitFor(rig.client, "11"));
    EXPECT_EQ(Lines{"11"}, rig.client.events);
    const int shown = gScreens;
    for (int t = 0; t < 5000 && gScreens < shown + 2; t += 5) KnSleep(5);
    ASSERT_GE(gScreens, shown + 2);
    rig.client.events.clear();
    ASSERT_EQ(OMX_ErrorNone, SVXRecorderStop(rig.r));
    ASSERT_TRUE(WaitFor(rig.client, "3(None)")) << ::testing::PrintToString(rig.client.events);
    EXPECT_EQ(100u, rig.client.stopLength);
    EXPECT_NE(std::vector<OMX_U8>(100, 0xEE), last);
    std::fill(last.begin(), last.end(), 0xEE);
    rig.client.events.clear();
    ASSERT_EQ(OMX_ErrorNone, SVXRecorderStop(rig.r));
    ASSERT_TRUE(WaitFor(rig.client, "3(None)")) << ::testing::PrintToString(rig.client.events);
    EXPECT_EQ(0u, rig.client.stopLength);
    EXPECT_EQ(std::vector<OMX_U8>(100, 0xEE), last);
    rig.Done();
  });
}

// ffprobe's lines for the streams of a file the recorder wrote.
std::vector<std::string> Probe(const Bytes& file) {
  hosttools::TempDir dir("recvideo");
  std::vector<std::string> lines;
  std::string tool = hosttools::FindTool("ffprobe");
  if (tool.empty()) {
    ADD_FAILURE() << hosttools::MissingTool("ffprobe");
    return lines;
  }
  EXPECT_TRUE(hosttools::WriteHostFile(dir.Path("clip.3gp"), file));
  hosttools::CmdResult r = hosttools::RunArgs(
      {tool, "-v", "error", "-count_frames", "-show_entries",
       "stream=codec_name,width,height,nb_read_frames", "-of", "csv=p=0", dir.Path("clip.3gp")});
  EXPECT_EQ(0, r.status) << r.out;
  std::string line;
  for (char ch : r.out) {
    if (ch != '\n') {
      line += ch;
    } else if (!line.empty()) {
      lines.push_back(line);
      line.clear();
    }
  }
  return lines;
}

// An MPEG-4 recording of 176 x 144 pictures with AMR sound from the
// microphone into a 3GP file: the camera's capture port feeds the video
// encoder, both streams reach the muxer, and ffprobe reads both back with
// about one picture per 66 ms recorded.
TEST(RecorderVideo, AnMpeg4RecordingWithSoundIsWrittenAndReadBack) {
  RunInKernel([] {
    Rig rig;
    rig.Make(false);
    rig.RecordQcif();
    rig.StartViewfinder();
    // AMR 12.2 speech frames as the microphone's coder gives them.
    Bytes speech;
    for (int i = 0; i < 150; ++i) {
      speech.push_back(0x3C);
      for (int k = 0; k < 31; ++k) speech.push_back(uint8_t(i * 7 + k));
    }
    AudioHwSetSource(AUDIO_SOURCE_MIC_AMR, speech);
    // At most 1 MB; sound AMR 12.2; video MPEG-4 simple profile, level 2
    // (the first that takes 128 kbit/s), 15 pictures a second.
    const SVXRecorderEncoding_t enc = {
        1 << 20, OMX_AUDIO_CodingAMR, 12200, 0, OMX_VIDEO_CodingMPEG4, 1, 16, 128000, 15, 0};
    ASSERT_EQ(OMX_ErrorNone, SVXRecorderStart(rig.r, "/Media/clip.3gp", &enc));
    ASSERT_TRUE(WaitFor(rig.client, "2")) << ::testing::PrintToString(rig.client.events);
    EXPECT_EQ(SVX_RECORDER_STATE_RECORDING, SVXRecorderGetState(rig.r));
    KnSleep(2000);
    EXPECT_LT(0u, SVXRecorderGetRecordSize(rig.r));
    ASSERT_EQ(OMX_ErrorNone, SVXRecorderStop(rig.r));
    ASSERT_TRUE(WaitFor(rig.client, "3(None)")) << ::testing::PrintToString(rig.client.events);
    EXPECT_TRUE(Has(rig.client, "TIME"));
    EXPECT_GT(gScreens, 10);
    const std::vector<std::string> streams = Probe(gluetest::FileBytes("/Media/clip.3gp"));
    TASK_ASSERT(ASSERT_EQ(2u, streams.size()) << ::testing::PrintToString(streams));
    EXPECT_EQ(0u, streams[0].rfind("amr_nb,", 0)) << streams[0];
    unsigned w = 0, h = 0, frames = 0;
    EXPECT_EQ(3, std::sscanf(streams[1].c_str(), "mpeg4,%u,%u,%u", &w, &h, &frames)) << streams[1];
    EXPECT_EQ(176u, w);
    EXPECT_EQ(144u, h);
    EXPECT_NEAR(30.0, frames, 4.0);
    rig.Done();
  });
}

// Pictures only, in H.263 and in H.264, one after the other with the same
// recorder: the muxer's sound input is switched off before it starts and
// each file holds the one video stream.
TEST(RecorderVideo, AVideoOnlyRecordingIsWrittenInEachCoding) {
  struct Case {
    OMX_U32 coding, profile, level;
    const char* codec;  // ffprobe's name
  };
  const Case cases[] = {{OMX_VIDEO_CodingH263, 1, 1, "h263"}, {OMX_VIDEO_CodingAVC, 1, 1, "h264"}};
  RunInKernel([&] {
    Rig rig;
    rig.Make(false);
    rig.RecordQcif();
    for (const Case& c : cases) {
      SCOPED_TRACE(c.codec);
      rig.client.events.clear();
      rig.StartViewfinder();
      const SVXRecorderEncoding_t enc = {1 << 20,   0,       0,     0,  c.coding,
                                         c.profile, c.level, 64000, 15, 0};
      ASSERT_EQ(OMX_ErrorNone, SVXRecorderStart(rig.r, "/Media/pictures.3gp", &enc));
      ASSERT_TRUE(WaitFor(rig.client, "2")) << ::testing::PrintToString(rig.client.events);
      KnSleep(2000);
      ASSERT_EQ(OMX_ErrorNone, SVXRecorderStop(rig.r));
      ASSERT_TRUE(WaitFor(rig.client, "3(None)")) << ::testing::PrintToString(rig.client.events);
      const std::vector<std::string> streams = Probe(gluetest::FileBytes("/Media/pictures.3gp"));
      TASK_ASSERT(ASSERT_EQ(1u, streams.size()) << ::testing::PrintToString(streams));
      char codec[16] = {};
      unsigned w = 0, h = 0, frames = 0;
      EXPECT_EQ(4, std::sscanf(streams[0].c_str(), "%15[^,],%u,%u,%u", codec, &w, &h, &frames))
          << streams[0];
      EXPECT_STREQ(c.codec, codec);
      EXPECT_EQ(176u, w);
      EXPECT_EQ(144u, h);
      EXPECT_NEAR(30.0, frames, 4.0);
    }
    rig.Done();
  });
}

// A video recording paused for a second and resumed holds only the
// pictures of the two seconds it recorded.
TEST(RecorderVideo, APausedVideoRecordingLeavesThePauseOut) {
  RunInKernel([] {
    Rig rig;
    rig.Make(false);
    rig.RecordQcif();
    rig.StartViewfinder();
    const SVXRecorderEncoding_t enc = {1 << 20, 0, 0, 0, OMX_VIDEO_CodingMPEG4, 1, 4, 64000, 15, 0};
    ASSERT_EQ(OMX_ErrorNone, SVXRecorderStart(rig.r, "/Media/paused.3gp", &enc));
    ASSERT_TRUE(WaitFor(rig.client, "2")) << ::testing::PrintToString(rig.client.events);
    KnSleep(1000);
    ASSERT_EQ(OMX_ErrorNone, SVXRecorderPause(rig.r));
    ASSERT_TRUE(WaitFor(rig.client, "5")) << ::testing::PrintToString(rig.client.events);
    EXPECT_EQ(SVX_RECORDER_STATE_RECORD_PAUSED, SVXRecorderGetState(rig.r));
    KnSleep(1000);
    ASSERT_EQ(OMX_ErrorNone, SVXRecorderResume(rig.r));
    ASSERT_TRUE(WaitFor(rig.client, "6")) << ::testing::PrintToString(rig.client.events);
    KnSleep(1000);
    ASSERT_EQ(OMX_ErrorNone, SVXRecorderStop(rig.r));
    ASSERT_TRUE(WaitFor(rig.client, "3(None)")) << ::testing::PrintToString(rig.client.events);
    const std::vector<std::string> streams = Probe(gluetest::FileBytes("/Media/paused.3gp"));
    TASK_ASSERT(ASSERT_EQ(1u, streams.size()) << ::testing::PrintToString(streams));
    unsigned w = 0, h = 0, frames = 0;
    EXPECT_EQ(3, std::sscanf(streams[0].c_str(), "mpeg4,%u,%u,%u", &w, &h, &frames)) << streams[0];
    EXPECT_NEAR(30.0, frames, 5.0);
    rig.Done();
  });
}

// A JPEG picture of 640 x 480 taken from the viewfinder into the caller's
// buffer of 640 x 480 / 2 bytes: ffprobe reads it back in its size; a
// format the camera does not know is refused and the viewfinder goes on.
TEST(RecorderVideo, AJpegCaptureFillsTheCallersBufferWithAPictureOfItsSize) {
  RunInKernel([] {
    Rig rig;
    rig.Make(false);
    rig.StartViewfinder();
    std::vector<unsigned char> picture(640 * 480 / 2, 0);
    SVXRecorderCaptureParams_t bad = {640, 480, picture.data(), "png",  90,
                                      0,   0,   nullptr,        "none", 0};
    ASSERT_EQ(OMX_ErrorNone, SVXRecorderCapture(rig.r, &bad));
    ASSERT_TRUE(WaitFor(rig.client, "18(UnsupportedSetting)"))
        << ::testing::PrintToString(rig.client.events);
    ASSERT_TRUE(WaitFor(rig.client, "3(UnsupportedSetting)"));
    rig.client.events.clear();
    rig.StartViewfinder();
    SVXRecorderCaptureParams_t shot = {640, 480, picture.data(), "jpeg", 90,
                                       0,   0,   nullptr,        "none", 0};
    const OMX_U32 length = rig.Capture(shot, false);
    EXPECT_EQ(SVX_RECORDER_STATE_CAPTURED, SVXRecorderGetState(rig.r));
    TASK_ASSERT(ASSERT_GT(length, 1000u));
    TASK_ASSERT(ASSERT_LE(length, picture.size()));
    EXPECT_EQ(0xFF, picture[0]);
    EXPECT_EQ(0xD8, picture[1]);
    hosttools::TempDir dir("recjpeg");
    ASSERT_TRUE(hosttools::WriteHostFile(dir.Path("shot.jpg"),
                                         Bytes(picture.begin(), picture.begin() + length)));
    std::string tool = hosttools::FindTool("ffprobe");
    TASK_ASSERT(ASSERT_FALSE(tool.empty()) << hosttools::MissingTool("ffprobe"));
    hosttools::CmdResult probe =
        hosttools::RunArgs({tool, "-v", "error", "-show_entries", "stream=codec_name,width,height",
                            "-of", "csv=p=0", dir.Path("shot.jpg")});
    EXPECT_EQ(0, probe.status);
    EXPECT_EQ("mjpeg,640,480\n", probe.out);
    ASSERT_EQ(OMX_ErrorNone, SVXRecorderStop(rig.r));
    ASSERT_TRUE(WaitFor(rig.client, "3(None)")) << ::testing::PrintToString(rig.client.events);
    rig.Done();
  });
}

// Continuous capture: each shot goes into the buffer the request names,
// the second one into the first shot's binding re-pointed at it.
TEST(RecorderVideo, ContinuousCapturesFillEachTheBufferTheyAreGiven) {
  RunInKernel([] {
    Rig rig;
    rig.Make(false);
    rig.StartViewfinder();
    std::vector<unsigned char> first(320 * 240 / 2, 0), second(320 * 240 / 2, 0);
    SVXRecorderCaptureParams_t shot = {320, 240, first.data(), "jpeg", 80,
                                       0,   0,   nullptr,      "none", 0};
    EXPECT_GT(rig.Capture(shot, true), 500u);
    EXPECT_EQ(SVX_RECORDER_STATE_MULTI_CAPTURED, SVXRecorderGetState(rig.r));
    shot.pBuf = second.data();
    EXPECT_GT(rig.Capture(shot, true), 500u);
    for (const std::vector<unsigned char>* b : {&first, &second}) {
      EXPECT_EQ(0xFF, (*b)[0]);
      EXPECT_EQ(0xD8, (*b)[1]);
    }
    // The viewfinder starts again after the shots.
    rig.client.events.clear();
    rig.StartViewfinder();
    const int screens = gScreens;
    KnSleep(500);
    EXPECT_GT(gScreens, screens + 3);
    ASSERT_EQ(OMX_ErrorNone, SVXRecorderStop(rig.r));
    ASSERT_TRUE(WaitFor(rig.client, "3(None)")) << ::testing::PrintToString(rig.client.events);
    rig.Done();
  });
}

// A stop takes the viewfinder down port first: the camera's preview port
// and the display's input are disabled, every buffer header of theirs is
// freed while they still execute, and only then do both go to Idle and
// to Loaded.
TEST(RecorderVideo, AStopDisablesThePortsAndFreesTheirBuffersBeforeIdle) {
  RunInKernel([] {
    SpyOnComponents();
    Rig rig;
    rig.Make(false);
    rig.StartViewfinder();
    KnSleep(300);
    gCalls.clear();
    ASSERT_EQ(OMX_ErrorNone, SVXRecorderStop(rig.r));
    ASSERT_TRUE(WaitFor(rig.client, "3(None)")) << ::testing::PrintToString(rig.client.events);
    for (const char* name : {"camera", "display"}) {
      SCOPED_TRACE(name);
      const Lines& calls = gCalls[name];
      const int disable = At(calls, "PortDisable 0"), idle = At(calls, "StateSet Idle");
      EXPECT_LE(0, disable) << ::testing::PrintToString(calls);
      EXPECT_LT(disable, idle) << ::testing::PrintToString(calls);
      EXPECT_LT(idle, At(calls, "StateSet Loaded")) << ::testing::PrintToString(calls);
      EXPECT_EQ(3, Count(calls, "FreeBuffer 0")) << ::testing::PrintToString(calls);
      for (size_t i = static_cast<size_t>(std::max(idle, 0)); i < calls.size(); ++i)
        EXPECT_NE("FreeBuffer 0", calls[i]) << "a buffer freed after Idle was asked";
    }
    rig.Done();
  });
}

// A repeated continuous capture takes both camera video ports down before
// it binds the new buffer, and brings both back once its path is started;
// the preview port's buffers, freed while it was down, are given again.
TEST(RecorderVideo, ARepeatedContinuousCaptureTakesEveryCameraPortDownAndBack) {
  RunInKernel([] {
    SpyOnComponents();
    Rig rig;
    rig.Make(false);
    rig.StartViewfinder();
    std::vector<unsigned char> first(320 * 240 / 2, 0), second(320 * 240 / 2, 0);
    SVXRecorderCaptureParams_t shot = {320, 240, first.data(), "jpeg", 80,
                                       0,   0,   nullptr,      "none", 0};
    EXPECT_GT(rig.Capture(shot, true), 500u);
    gCalls.clear();
    shot.pBuf = second.data();
    EXPECT_GT(rig.Capture(shot, true), 500u);
    const Lines calls = gCalls["camera"];
    const int enable0 = At(calls, "PortEnable 0"), enable1 = At(calls, "PortEnable 1");
    for (const char* disable : {"PortDisable 0", "PortDisable 1"}) {
      const int at = At(calls, disable);
      EXPECT_LE(0, at) << disable << ::testing::PrintToString(calls);
      EXPECT_LT(at, enable0) << disable << ::testing::PrintToString(calls);
      EXPECT_LT(at, enable1) << disable << ::testing::PrintToString(calls);
    }
    EXPECT_EQ(1, Count(calls, "FreeBuffer 1")) << "the first shot's header";
    EXPECT_EQ(3, Count(calls, "FreeBuffer 0")) << ::testing::PrintToString(calls);
    EXPECT_EQ(0xFF, second[0]);
    EXPECT_EQ(0xD8, second[1]);
    // The viewfinder comes back over the preview port given back.
    rig.client.events.clear();
    rig.StartViewfinder();
    const int screens = gScreens;
    KnSleep(500);
    EXPECT_GT(gScreens, screens + 3);
    ASSERT_EQ(OMX_ErrorNone, SVXRecorderStop(rig.r));
    ASSERT_TRUE(WaitFor(rig.client, "3(None)")) << ::testing::PrintToString(rig.client.events);
    rig.Done();
  });
}

}  // namespace recordervideotest
