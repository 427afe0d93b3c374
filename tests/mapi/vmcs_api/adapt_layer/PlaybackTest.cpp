// Tests of the playback graph through the player adaptation: WAV, MP3,
// AAC (ADTS and ADIF) and MP4 (AAC) files on the RAM volume play through
// the real readers, the audio decoder and the clock into a recording
// renderer in the audio renderer's registry row; the PCM that reaches it
// is measured against the sine that made the file, every buffer is
// checked to arrive 200 ms of media time ahead of its stamp, and the play
// ends with FINISH. MP4 files with MPEG-4 or H.264 pictures show them
// through the video decoder and the display, on the panel or to a screen
// manager, while their sound plays as from a sound-only file; in the
// player's display region (a golden picture of the panel) with the display
// manager told that video plays; through a change of frame size in the
// middle of the stream; looping when the pictures end after the sound; an
// ASF file whose pictures start late starts its sound with them. Seeking
// restarts the stream at the target, looping plays the file again, pause
// stops the flow until resume. An RTSP session from a scripted server on
// the loopback network plays its AAC stream, paced as a network delivers
// it, to the end the server's BYE marks.
#include <cstdio>
#include <cstring>

#include "AudioFixtures.h"
#include "BoardGlueTestSupport.h"
#include "Golden.h"
#include "Harness.h"
#include "HostTools.h"
#include "MediaTest.h"
#include "RecordingRenderer.h"
#include "RtspPeer.h"
#include "SVXPlayer.h"
#include "chipkit/KitSerial.h"
#include "dispman.h"
#include "panel/Panel.h"

namespace {

using audiofix::Bytes;

// ---- The client ------------------------------------------------------------------------------
struct Listener {
  Lines lines;
  std::vector<OMX_U32> updates;
};

void OnMsg(void* data, OMX_U32 id, uintptr_t p1, uintptr_t p2) {
  auto* l = static_cast<Listener*>(data);
  static const char* const kNames[] = {"START",  "PAUSE", "RESUME",  "FINISH",   "STOP",
                                       "UPDATE", "ERROR", "DESTROY", "LASTFRAME"};
  if (id == SVX_PLAYER_MSG_UPDATE) {
    l->updates.push_back(static_cast<OMX_U32>(p2));
    return;
  }
  std::string line = id < 9 ? kNames[id] : "?";
  if (id == SVX_PLAYER_MSG_ERROR) line += std::string("(") + OmxErrorText((OMX_U32)p1) + ")";
  (void)p2;
  l->lines.push_back(line);
}

bool Saw(const Listener& l, const std::string& line) {
  for (const std::string& x : l.lines)
    if (x == line) return true;
  return false;
}

// Lets virtual time run until the client hears `line` (at most `ms`).
void RunUntil(const Listener& l, const std::string& line, int ms) {
  for (int t = 0; t < ms && !Saw(l, line); t += 10) KnSleep(10);
}

struct PlayCase {
  const char* what;
  const char* path;
  Bytes file;
  int rate;
  int channels;
  int hz;
  double seconds;
};

// Plays a file to its end; the PCM and the times at which it arrived.
void PlayToTheEnd(const PlayCase& c, RecordingRenderer* sink, Listener* client) {
  ASSERT_TRUE(gluetest::WriteBytes(c.path, c.file));
  UseRecordingRenderer(sink);
  SVXPlayerData_t* player = nullptr;
  ASSERT_EQ(OMX_ErrorNone, SVXPlayerCreate(OnMsg, client, &player));
  std::string uri = std::string("file://") + c.path;
  ASSERT_EQ(OMX_ErrorNone, SVXPlayerStart(player, uri.c_str(), 0, 1, 0));
  RunUntil(*client, "FINISH", (int)(c.seconds * 1000) + 3000);
  EXPECT_EQ((Lines{"START", "FINISH"}), client->lines) << c.what;
  EXPECT_EQ(SVX_PLAYER_INIT, SVXPlayerGetState(player));
  SVXPlayerDestroy(player);
}

// Plays the file to its end and measures what reached the renderer.
void ExpectPlaysInTimeWithItsSine(const PlayCase& c) {
  RunInKernel([&] {
    gluetest::BootWithRamVolumes();
    KitCounts before = KitCountsNow();
    RecordingRenderer sink;
    Listener client;
    OMX_U32 t0 = OMX_OSAL_GetTime();
    PlayToTheEnd(c, &sink, &client);
    EXPECT_EQ((OMX_U32)c.rate, sink.rate);
    EXPECT_EQ((OMX_U32)c.channels, sink.channels);
    size_t frames = sink.pcm.size() / c.channels;
    EXPECT_NEAR(c.seconds * c.rate, (double)frames, 0.1 * c.seconds * c.rate);
    for (int ch = 0; ch < c.channels; ++ch)
      EXPECT_GT(audiofix::ToneShare(sink.pcm, c.channels, ch, c.rate, c.hz, 4096), 0.9)
          << "channel " << ch;
    // Every buffer came 200 ms of media time before its stamp (the first
    // at once), measured from the first; the last one ended the stream.
    TASK_ASSERT(ASSERT_GT(sink.buffers.size(), 10u));
    const RenderedBuffer& first = sink.buffers.front();
    for (const RenderedBuffer& b : sink.buffers) {
      double due = (double)(b.ts - first.ts) / 1000 - 200;
      if (due < 0) due = 0;
      EXPECT_NEAR(due, (double)(b.wallMs - first.wallMs), 30.0) << "at " << b.ts / 1000 << " ms";
    }
    EXPECT_TRUE(sink.buffers.back().flags & OMX_BUFFERFLAG_EOS);
    // The client heard positions along the way, every 100 ms or more.
    EXPECT_GE(client.updates.size(), 5u);
    EXPECT_LT(OMX_OSAL_GetTime() - t0, (OMX_U32)(c.seconds * 1000) + 1500);
    ExpectNoLeaks(before);
  });
}

TEST(Playback, WavPcmPlaysInTimeWithItsSine) {
  ExpectPlaysInTimeWithItsSine({"WAV PCM", "/Media/tone.wav",
                                audiofix::SoxSine("wavpcm", 16000, 1, 1.0, 500, "-b 16"), 16000, 1,
                                500, 1.0});
}

// With every trace on, a WAV file's PCM figures and each frame the reader
// delivers are traced: its time stamp, the ring's free room, the queue.
TEST(Playback, TheSourcesFramesAndThePcmFiguresAreTraced) {
  RunInKernel([] {
    gluetest::BootWithRamVolumes();
    RecordingRenderer sink;
    Listener client;
    PlayCase c{"WAV PCM",
               "/Media/tone.wav",
               audiofix::SoxSine("wavpcm", 8000, 1, 0.5, 500, "-b 16"),
               8000,
               1,
               500,
               0.5};
    OMX_OSAL_Set_TraceLevel(OMX_TRACE_ALL);
    KitSerialClear();
    PlayToTheEnd(c, &sink, &client);
    OMX_OSAL_Set_TraceLevel(OMX_TRACE_GENERAL | OMX_TRACE_ERROR);
    std::string all;
    for (const std::string& l : KitSerialLines()) all += l;
    for (const char* text :
         {"\r\n *** sampling freq = 8000\r\n", "\r\n *** num channels  = 1\r\n",
          "\r\n sPlayerDemuxFillBufferDone(): audio timestamp = 0 start time\r\n", " normal\r\n",
          "DemuxFillBufferDone - Buffer Full Ness ",
          "\r\n sPlayerDemuxFillBufferDone() queue size audio 1\r\n",
          "\r\n DemuxFillBufferDone(): fDemuxAudioOutBufHdrCounter = 0\r\n",
          "\r\n sPlayerDemuxFillBufferDone(): audio pAudioWriteBuffer 0x"})
      EXPECT_NE(std::string::npos, all.find(text)) << text;
  });
}

// With profiling enabled, a profile run opens when the playback starts
// and closes when it stops; without it no run opens.
TEST(Playback, AProfileRunSpansThePlaybackWhenProfilingIsOn) {
  RunInKernel([] {
    gluetest::BootWithRamVolumes();
    ASSERT_TRUE(gluetest::WriteBytes("/Media/short.wav",
                                     audiofix::SoxSine("wavpcm", 8000, 1, 0.3, 500, "-b 16")));
    for (bool on : {true, false}) {
      on ? omx_profile_enable() : omx_profile_disable();
      RecordingRenderer sink;
      UseRecordingRenderer(&sink);
      Listener client;
      SVXPlayerData_t* player = nullptr;
      ASSERT_EQ(OMX_ErrorNone, SVXPlayerCreate(OnMsg, &client, &player));
      ASSERT_EQ(OMX_ErrorNone, SVXPlayerStart(player, "file:///Media/short.wav", 0, 1, 0));
      RunUntil(client, "START", 2000);
      EXPECT_EQ(on ? 1 : 0, profiling_start) << on;
      RunUntil(client, "FINISH", 3000);
      EXPECT_EQ((Lines{"START", "FINISH"}), client.lines) << on;
      EXPECT_EQ(0, profiling_start) << on;
      SVXPlayerDestroy(player);
    }
  });
}

TEST(Playback, Mp3PlaysInTimeWithItsSine) {
  ExpectPlaysInTimeWithItsSine({"MP3", "/Media/tone.mp3",
                                audiofix::SoxSine("mp3", 22050, 2, 1.0, 700, "-C 96"), 22050, 2,
                                700, 1.0});
}

TEST(Playback, AacAdtsPlaysInTimeWithItsSine) {
  ExpectPlaysInTimeWithItsSine({"AAC ADTS", "/Media/tone.aac",
                                audiofix::FfmpegAacSine(44100, 2, 1.0, 1000), 44100, 2, 1000, 1.0});
}

TEST(Playback, AacAdifPlaysInTimeWithItsSine) {
  Bytes adts = audiofix::FfmpegAacSine(32000, 2, 1.0, 600, 64);
  ExpectPlaysInTimeWithItsSine(
      {"AAC ADIF", "/Media/tone.adif", audiofix::AdifFromAdts(adts, 64000), 32000, 2, 600, 1.0});
}

// Runs ffmpeg with `args` (inputs and codings) writing `out` in `dir`; the
// file it wrote.
Bytes Ffmpeg(const hosttools::TempDir& dir, std::vector<std::string> args, const char* out) {
  std::string tool = hosttools::FindTool("ffmpeg");
  if (tool.empty()) {
    ADD_FAILURE() << hosttools::MissingTool("ffmpeg");
    return {};
  }
  args.insert(args.begin(), {tool, "-v", "error", "-nostdin"});
  args.push_back(dir.Path(out));
  hosttools::CmdResult r = hosttools::RunArgs(args);
  EXPECT_EQ(0, r.status) << r.out;
  return hosttools::ReadHostFile(dir.Path(out));
}

std::string Sine(int hz, int rate, double seconds) {
  char src[128];
  std::snprintf(src, sizeof src, "sine=frequency=%d:sample_rate=%d:duration=%g", hz, rate, seconds);
  return src;
}

std::string Pattern(const char* kind, const char* size, double seconds) {
  char pic[128];
  std::snprintf(pic, sizeof pic, "%s=size=%s:rate=15:duration=%g", kind, size, seconds);
  return pic;
}

// A tone coded as AAC by ffmpeg in an MP4 file; with `video` (an ffmpeg
// encoder name) a 176x144 test picture at 15 frames a second goes with it.
Bytes FfmpegMp4Sine(int rate, int channels, double seconds, int hz, const char* video = nullptr) {
  hosttools::TempDir dir("playmp4");
  std::vector<std::string> a = {"-f", "lavfi", "-i", Sine(hz, rate, seconds)};
  if (video != nullptr) {
    a.insert(a.end(), {"-f", "lavfi", "-i", Pattern("testsrc", "176x144", seconds), "-c:v", video,
                       "-pix_fmt", "yuv420p"});
    if (std::string(video) == "libx264") a.insert(a.end(), {"-profile:v", "baseline"});
  }
  a.insert(a.end(), {"-ac", std::to_string(channels), "-c:a", "aac", "-b:a", "96k"});
  return Ffmpeg(dir, a, "out.mp4");
}

TEST(Playback, Mp4AacPlaysInTimeWithItsSine) {
  ExpectPlaysInTimeWithItsSine(
      {"MP4 AAC", "/Media/tone.mp4", FfmpegMp4Sine(44100, 2, 1.0, 1000), 44100, 2, 1000, 1.0});
}

// The frames the display hands to the screen manager.
struct ShownFrames {
  int count = 0;
  OMX_U32 width = 0, height = 0;
  bool lit = false;  // a frame with more than one grey level
};
ShownFrames gShown;

void OnScreen(OMX_U8* frame, OMX_U32, OMX_U32, OMX_U32, OMX_U32 width, OMX_U32 height) {
  ++gShown.count;
  gShown.width = width;
  gShown.height = height;
  for (OMX_U32 i = 1; frame != nullptr && i < width * height; ++i)
    if (frame[i] != frame[0]) gShown.lit = true;
}

// An MP4 with video and AAC sound plays to its end: the sound as from a
// sound-only file, and the pictures reach the display.
void ExpectShowsItsFramesAndPlaysItsSine(const char* codec) {
  {
    RunInKernel([&] {
      gluetest::BootWithRamVolumes();
      gShown = {};
      KitSerialClear();
      RecordingRenderer sink;
      Listener client;
      PlayCase c{
          "MP4 video", "/Media/clip.mp4", FfmpegMp4Sine(44100, 2, 1.0, 1000, codec), 44100, 2, 1000,
          1.0};
      ASSERT_TRUE(gluetest::WriteBytes(c.path, c.file));
      UseRecordingRenderer(&sink);
      SVXPlayerData_t* player = nullptr;
      ASSERT_EQ(OMX_ErrorNone, SVXPlayerCreate(OnMsg, &client, &player));
      ASSERT_EQ(OMX_ErrorNone,
                SVXPlayerSetScreenManagerInfo(player, reinterpret_cast<void*>(&OnScreen)));
      ASSERT_EQ(OMX_ErrorNone, SVXPlayerStart(player, "file:///Media/clip.mp4", 0, 1, 0));
      RunUntil(client, "FINISH", 4000);
      EXPECT_EQ((Lines{"START", "FINISH"}), client.lines);
      EXPECT_GE(gShown.count, 10);
      EXPECT_EQ(176u, gShown.width);
      EXPECT_EQ(144u, gShown.height);
      EXPECT_TRUE(gShown.lit);
      EXPECT_GT(audiofix::ToneShare(sink.pcm, 2, 0, 44100, 1000, 4096), 0.9);
      SVXPlayerDestroy(player);
      // Read once the player is gone: its tasks trace no more.
      // The video ring was traced with its size and both ends.
      std::string ring;
      for (const std::string& l : KitSerialLines())
        if (l.find("bufferSize =") != std::string::npos ||
            l.find("pVideoBuffer") != std::string::npos)
          ring += l;
      EXPECT_NE(std::string::npos, ring.find("\r\n OMX_PortDomainVideo - bufferSize =196608\r\n"))
          << ring;
      unsigned start = 0, end = 0;
      size_t at = ring.find("pVideoBufferStart 0x"), to = ring.find("pVideoBufferEnd   0x");
      TASK_ASSERT(ASSERT_TRUE(at != std::string::npos && to != std::string::npos) << ring);
      std::sscanf(ring.c_str() + at, "pVideoBufferStart 0x%x", &start);
      std::sscanf(ring.c_str() + to, "pVideoBufferEnd   0x%x", &end);
      EXPECT_EQ(0x30000u, end - start);
    });
  }
}

TEST(Playback, Mp4WithMpeg4VideoShowsItsFramesAndPlaysItsSine) {
  ExpectShowsItsFramesAndPlaysItsSine("mpeg4");
}

// Without a screen manager the frames go to the panel through a display
// object: part way through the clip the panel shows the test picture.
TEST(Playback, Mp4VideoReachesThePanel) {
  RunInKernel([] {
    gluetest::BootWithRamVolumes();
    PanelReset();
    dispman_initialise();
    RecordingRenderer sink;
    Listener client;
    ASSERT_TRUE(
        gluetest::WriteBytes("/Media/clip.mp4", FfmpegMp4Sine(44100, 2, 1.0, 1000, "mpeg4")));
    UseRecordingRenderer(&sink);
    SVXPlayerData_t* player = nullptr;
    ASSERT_EQ(OMX_ErrorNone, SVXPlayerCreate(OnMsg, &client, &player));
    ASSERT_EQ(OMX_ErrorNone, SVXPlayerStart(player, "file:///Media/clip.mp4", 0, 1, 0));
    KnSleep(500);
    int lit = 0;
    for (int y = 0; y < PANEL_HEIGHT; ++y)
      for (int x = 0; x < PANEL_WIDTH; ++x) lit += PanelPixel(x, y) != 0;
    EXPECT_GT(lit, 176 * 144 / 2);
    RunUntil(client, "FINISH", 4000);
    EXPECT_EQ((Lines{"START", "FINISH"}), client.lines);
    SVXPlayerDestroy(player);
  });
}

// A clip whose video samples make the decoder give up: the decoder hands
// every frame back untouched, and the player, instead of offering the same
// frame for ever, ends the playback with an error.
TEST(Playback, AVideoDecoderThatTakesNothingEndsThePlaybackWithAnError) {
  std::FILE* f = std::fopen(MEDIA_ADAPT_FIXTURE_DIR "/stalling_video.mp4", "rb");
  TASK_ASSERT(ASSERT_NE(f, nullptr));
  Bytes clip;
  for (int c; (c = std::fgetc(f)) != EOF;) clip.push_back((unsigned char)c);
  std::fclose(f);
  RunInKernel([&] {
    gluetest::BootWithRamVolumes();
    PanelReset();
    dispman_initialise();
    RecordingRenderer sink;
    Listener client;
    ASSERT_TRUE(gluetest::WriteBytes("/Media/stall.mp4", clip));
    UseRecordingRenderer(&sink);
    SVXPlayerData_t* player = nullptr;
    ASSERT_EQ(OMX_ErrorNone, SVXPlayerCreate(OnMsg, &client, &player));
    ASSERT_EQ(OMX_ErrorNone, SVXPlayerStart(player, "file:///Media/stall.mp4", 0, 1, 0));
    const std::string error = std::string("ERROR(") + OmxErrorText(OMX_ErrorStreamCorrupt) + ")";
    RunUntil(client, error, 3000);
    EXPECT_TRUE(Saw(client, error)) << client.lines.size();
    EXPECT_FALSE(Saw(client, "FINISH"));
    SVXPlayerDestroy(player);
  });
}

TEST(Playback, Mp4WithAvcVideoShowsItsFramesAndPlaysItsSine) {
  ExpectShowsItsFramesAndPlaysItsSine("libx264");
}

// A player on a 2-second WAV tone, started and run until `ms` of it played.
struct Session {
  RecordingRenderer sink;
  Listener client;
  SVXPlayerData_t* player = nullptr;

  void Start(OMX_U32 loops, int ms) {
    ASSERT_TRUE(gluetest::WriteBytes("/Media/long.wav",
                                     audiofix::SoxSine("wavpcm", 8000, 1, 2.0, 400, "-b 16")));
    UseRecordingRenderer(&sink);
    ASSERT_EQ(OMX_ErrorNone, SVXPlayerCreate(OnMsg, &client, &player));
    ASSERT_EQ(OMX_ErrorNone, SVXPlayerStart(player, "/Media/long.wav", 0, loops, 0));
    for (int t = 0; t < 3000 && (sink.buffers.empty() || sink.buffers.back().ts < ms * 1000);
         t += 5)
      KnSleep(5);
  }
  // The stamps rendered from `from` on, in ms.
  std::vector<OMX_TICKS> StampsFrom(size_t from) const {
    std::vector<OMX_TICKS> out;
    for (size_t i = from; i < sink.buffers.size(); ++i) out.push_back(sink.buffers[i].ts / 1000);
    return out;
  }
};

TEST(Playback, SeekRestartsTheStreamAtTheTargetWithoutAMessage) {
  RunInKernel([] {
    gluetest::BootWithRamVolumes();
    KitCounts before = KitCountsNow();
    Session s;
    s.Start(1, 400);
    size_t mark = s.sink.buffers.size();
    ASSERT_EQ(OMX_ErrorNone, SVXPlayerSeek(s.player, 1500));
    RunUntil(s.client, "FINISH", 4000);
    EXPECT_EQ((Lines{"START", "FINISH"}), s.client.lines);
    std::vector<OMX_TICKS> after = s.StampsFrom(mark);
    // What was on its way may still arrive; then the stream goes on from
    // the target, 20 ms a buffer, to the end.
    size_t at = 0;
    while (at < after.size() && after[at] < 1500) ++at;
    TASK_ASSERT(ASSERT_LT(at, after.size()));
    EXPECT_LE(at, 12u);
    EXPECT_EQ(1500, after[at]);
    for (size_t i = at + 1; i < after.size(); ++i) EXPECT_EQ(after[i - 1] + 20, after[i]) << i;
    EXPECT_EQ(2000, after.back());  // the end-of-stream buffer
    SVXPlayerDestroy(s.player);
    ExpectNoLeaks(before);
  });
}

TEST(Playback, PauseHoldsTheStreamUntilResume) {
  RunInKernel([] {
    gluetest::BootWithRamVolumes();
    Session s;
    s.Start(1, 500);
    ASSERT_EQ(OMX_ErrorNone, SVXPlayerPause(s.player));
    RunUntil(s.client, "PAUSE", 1000);
    EXPECT_EQ(SVX_PLAYER_PAUSE, SVXPlayerGetState(s.player));
    size_t held = s.sink.buffers.size();
    KnSleep(1500);
    // Nothing more than what was due before the clock stopped.
    EXPECT_LE(s.sink.buffers.size(), held + 1);
    OMX_U32 resumed = OMX_OSAL_GetTime();
    ASSERT_EQ(OMX_ErrorNone, SVXPlayerResume(s.player));
    RunUntil(s.client, "FINISH", 4000);
    EXPECT_EQ((Lines{"START", "PAUSE", "RESUME", "FINISH"}), s.client.lines);
    std::vector<OMX_TICKS> all = s.StampsFrom(0);
    for (size_t i = 1; i < all.size(); ++i) EXPECT_EQ(all[i - 1] + 20, all[i]) << i;
    EXPECT_EQ(2000, all.back());
    // Media time stood still from the pause (200 ms behind the last stamp
    // rendered) until the resume; the rest took its own time.
    OMX_TICKS lastBefore = s.sink.buffers[held - 1].ts / 1000;
    EXPECT_NEAR((double)(2000 - lastBefore), (double)(s.sink.buffers.back().wallMs - resumed),
                40.0);
    SVXPlayerDestroy(s.player);
  });
}

TEST(Playback, LoopCountPlaysTheFileAgainThenFinishes) {
  RunInKernel([] {
    gluetest::BootWithRamVolumes();
    Session s;
    KitSerialClear();
    s.Start(2, 0);
    RunUntil(s.client, "FINISH", 6000);
    EXPECT_EQ((Lines{"START", "FINISH"}), s.client.lines);
    // The end of the first round counts the loop down; the second stops.
    std::string traced;
    for (const std::string& l : KitSerialLines()) traced += l;
    for (const char* text : {"[AudioRenderEmptyBufferDone], End of file reached. LoopCount=1\r\n",
                             "[AudioRenderEmptyBufferDone] EOS set. Send internal stop msg\r\n"})
      EXPECT_NE(std::string::npos, traced.find(text)) << text;
    std::vector<OMX_TICKS> all = s.StampsFrom(0);
    size_t restarts = 0;
    for (size_t i = 1; i < all.size(); ++i) restarts += all[i] < all[i - 1];
    EXPECT_EQ(1u, restarts);
    EXPECT_EQ(0, all.front());
    EXPECT_EQ(2000, all.back());
    EXPECT_NEAR(2.0 * 2 * 8000, (double)s.sink.pcm.size(), 2 * 8000 * 0.05);
    SVXPlayerDestroy(s.player);
  });
}

// ---- Video: region, frame size changes, looping, ASF start --------------------------------------

// The sizes of the frames the display hands to the screen manager, in order.
std::vector<std::pair<OMX_U32, OMX_U32>> gSizes;
void OnScreenSize(OMX_U8*, OMX_U32, OMX_U32, OMX_U32, OMX_U32 width, OMX_U32 height) {
  gSizes.emplace_back(width, height);
}

// A player on a clip of the RAM volume, with its client and the recording
// renderer; with `screen` the frames go to OnScreenSize, else to the panel.
struct ClipRun {
  RecordingRenderer sink;
  Listener client;
  SVXPlayerData_t* player = nullptr;

  void Start(const char* path, const Bytes& file, OMX_U32 loops, bool screen,
             const SVXPlayerRegion* region = nullptr) {
    gSizes.clear();
    ASSERT_TRUE(gluetest::WriteBytes(path, file));
    UseRecordingRenderer(&sink);
    ASSERT_EQ(OMX_ErrorNone, SVXPlayerCreate(OnMsg, &client, &player));
    if (screen) {
      ASSERT_EQ(OMX_ErrorNone,
                SVXPlayerSetScreenManagerInfo(player, reinterpret_cast<void*>(&OnScreenSize)));
    }
    if (region != nullptr) {
      ASSERT_EQ(OMX_ErrorNone, SVXPlayerSetRegion(player, region));
    }
    ASSERT_EQ(OMX_ErrorNone, SVXPlayerStart(player, path, 0, loops, 0));
  }
  // Lets the clip play to its end (at most `ms`): the client hears its
  // start and its finish.
  void ToTheEnd(int ms) {
    RunUntil(client, "FINISH", ms);
    EXPECT_EQ((Lines{"START", "FINISH"}), client.lines);
  }
  void Done() { SVXPlayerDestroy(player); }
};

SVXPlayerRegion Region(const std::vector<OMX_U32>& words) {
  SVXPlayerRegion r{};
  std::memcpy(r.bytes, words.data(), words.size() * sizeof(OMX_U32));
  return r;
}

// A clip of colour bars (every picture coded alike) placed by the region
// at 32,88 in its own size: the panel shows it there and nothing around
// it, and the display manager is told that video plays.
TEST(Playback, TheRegionPlacesThePicturesAndTheDisplayManagerHearsVideoPlays) {
  hosttools::TempDir dir("playregion");
  const Bytes clip =
      Ffmpeg(dir, {"-f",        "lavfi", "-i",       Sine(1000, 44100, 1.0),
                   "-f",        "lavfi", "-i",       Pattern("smptebars", "176x144", 1.0),
                   "-c:v",      "mpeg4", "-g",       "1",
                   "-qscale:v", "2",     "-pix_fmt", "yuv420p",
                   "-c:a",      "aac",   "-b:a",     "64k"},
             "bars.mp4");
  RunInKernel([&] {
    gluetest::BootWithRamVolumes();
    PanelReset();
    dispman_initialise();
    ClipRun run;
    // Display, source (whole frame), destination, pixel aspect, mode and
    // transform, layer.
    const SVXPlayerRegion region = Region({0, 0, 0, 0, 0, 32, 88, 176, 144, 1, 1, 0, 10});
    TASK_ASSERT(ASSERT_NO_FATAL_FAILURE(run.Start("/Media/bars.mp4", clip, 1, false, &region)));
    KnSleep(500);
    EXPECT_EQ(1u, dispman_video_activity.video_playing);
    EXPECT_EQ(1u, dispman_video_activity.frame_shown);
    EXPECT_TRUE(golden::MatchRgb565(MEDIA_ADAPT_GOLDEN_DIR "/region_bars.png", PanelFrameData(),
                                    PANEL_WIDTH, PANEL_HEIGHT));
    // A new region while it plays changes the picture at once: the right
    // half of the frame stretched over a rectangle that covers the old one.
    const SVXPlayerRegion moved = Region({0, 88, 0, 88, 144, 16, 72, 208, 176, 1, 1, 0, 10});
    ASSERT_EQ(OMX_ErrorNone, SVXPlayerSetRegion(run.player, &moved));
    KnSleep(200);
    EXPECT_TRUE(golden::MatchRgb565(MEDIA_ADAPT_GOLDEN_DIR "/region_bars_moved.png",
                                    PanelFrameData(), PANEL_WIDTH, PANEL_HEIGHT));
    run.ToTheEnd(4000);
    run.Done();
  });
}

// An H.264 stream that goes from 176x144 to 240x176 after a second: the
// decoder's output and the display's input are set up again and the
// pictures go on in the new size with the sound to the end.
TEST(Playback, AChangeOfFrameSizeMidStreamGoesOnInTheNewSize) {
  hosttools::TempDir dir("playresize");
  const Bytes a = Ffmpeg(dir,
                         {"-f", "lavfi", "-i", Pattern("testsrc", "176x144", 1.0), "-c:v",
                          "libx264", "-profile:v", "baseline", "-pix_fmt", "yuv420p", "-f", "h264"},
                         "a.264");
  const Bytes b = Ffmpeg(dir,
                         {"-f", "lavfi", "-i", Pattern("testsrc", "240x176", 1.0), "-c:v",
                          "libx264", "-profile:v", "baseline", "-pix_fmt", "yuv420p", "-f", "h264"},
                         "b.264");
  Bytes both = a;
  both.insert(both.end(), b.begin(), b.end());
  ASSERT_TRUE(hosttools::WriteHostFile(dir.Path("ab.264"), both));
  const Bytes clip =
      Ffmpeg(dir,
             {"-f", "lavfi", "-i", Sine(1000, 44100, 2.0), "-r", "15", "-f", "h264", "-i",
              dir.Path("ab.264"), "-c:v", "copy", "-c:a", "aac", "-b:a", "96k", "-shortest"},
             "ab.mp4");
  RunInKernel([&] {
    gluetest::BootWithRamVolumes();
    KitCounts before = KitCountsNow();
    ClipRun run;
    TASK_ASSERT(ASSERT_NO_FATAL_FAILURE(run.Start("/Media/ab.mp4", clip, 1, true)));
    run.ToTheEnd(5000);
    EXPECT_EQ(SVX_PLAYER_REQ_NONE, SVXPlayerGetCurRequest(run.player));
    size_t small = 0, large = 0, change = 0;
    for (size_t i = 0; i < gSizes.size(); ++i) {
      if (gSizes[i] == std::make_pair(176u, 144u)) ++small;
      if (gSizes[i] == std::make_pair(240u, 176u)) {
        if (large++ == 0) change = i;
      }
    }
    EXPECT_EQ(gSizes.size(), small + large);
    EXPECT_GE(small, 10u);
    EXPECT_GE(large, 10u);
    EXPECT_EQ(small, change);  // all small pictures first
    EXPECT_GT(audiofix::ToneShare(run.sink.pcm, 2, 0, 44100, 1000, 4096), 0.9);
    EXPECT_NEAR(2.0 * 44100 * 2, (double)run.sink.pcm.size(), 0.1 * 2 * 44100 * 2);
    run.Done();
    ExpectNoLeaks(before);
  });
}

// Half a second of sound under a second of pictures, played twice: the
// pictures end after the sound, and the second round starts then.
TEST(Playback, TheLoopCountPlaysAgainWhenThePicturesEndAfterTheSound) {
  hosttools::TempDir dir("playloop");
  const Bytes clip = Ffmpeg(dir,
                            {"-f", "lavfi", "-i", Sine(1000, 44100, 0.5), "-f", "lavfi", "-i",
                             Pattern("testsrc", "176x144", 1.0), "-c:v", "mpeg4", "-pix_fmt",
                             "yuv420p", "-c:a", "aac", "-b:a", "64k"},
                            "loop.mp4");
  RunInKernel([&] {
    gluetest::BootWithRamVolumes();
    ClipRun run;
    TASK_ASSERT(ASSERT_NO_FATAL_FAILURE(run.Start("/Media/loop.mp4", clip, 2, true)));
    run.ToTheEnd(6000);
    size_t restarts = 0;
    for (size_t i = 1; i < run.sink.buffers.size(); ++i)
      restarts += run.sink.buffers[i].ts < run.sink.buffers[i - 1].ts;
    EXPECT_EQ(1u, restarts);
    EXPECT_GE(gSizes.size(), 25u);  // 15 pictures a round
    run.Done();
  });
}

// An ASF file of MP3 sound from 0 and MPEG-4 pictures from 500 ms: the
// sound before the first picture is decoded but not played, so both start
// together.
TEST(Playback, AnAsfFileStartsItsSoundWithItsLatePictures) {
  hosttools::TempDir dir("playasf");
  const Bytes clip = Ffmpeg(dir, {"-f",   "lavfi",
                                  "-i",   Sine(1000, 22050, 1.5),
                                  "-f",   "lavfi",
                                  "-i",   Pattern("testsrc", "176x144", 1.0),
                                  "-vf",  "setpts=PTS+0.5/TB",
                                  "-c:v", "mpeg4",
                                  "-c:a", "libmp3lame",
                                  "-b:a", "64k",
                                  "-ac",  "1",
                                  "-f",   "asf"},
                            "late.asf");
  RunInKernel([&] {
    gluetest::BootWithRamVolumes();
    ClipRun run;
    TASK_ASSERT(ASSERT_NO_FATAL_FAILURE(run.Start("/Media/late.asf", clip, 1, true)));
    run.ToTheEnd(5000);
    TASK_ASSERT(ASSERT_FALSE(run.sink.buffers.empty()));
    EXPECT_GE(run.sink.buffers.front().ts, 480000);
    EXPECT_LT(run.sink.buffers.front().ts, 600000);
    EXPECT_GE(gSizes.size(), 10u);
    run.Done();
  });
}

// Browsing a video file shows its first picture on the panel and ends
// the browse with it: the display keeps its own copy of the one picture.
TEST(Playback, BrowsingAVideoShowsItsFirstPictureAndFinishes) {
  const Bytes clip = FfmpegMp4Sine(44100, 2, 1.0, 1000, "mpeg4");
  RunInKernel([&] {
    gluetest::BootWithRamVolumes();
    PanelReset();
    dispman_initialise();
    RecordingRenderer sink;
    Listener client;
    ASSERT_TRUE(gluetest::WriteBytes("/Media/browse.mp4", clip));
    UseRecordingRenderer(&sink);
    SVXPlayerData_t* player = nullptr;
    ASSERT_EQ(OMX_ErrorNone, SVXPlayerCreate(OnMsg, &client, &player));
    ASSERT_EQ(OMX_ErrorNone, SVXPlayerBrowse(player, "/Media/browse.mp4"));
    RunUntil(client, "FINISH", 3000);
    EXPECT_EQ((Lines{"START", "FINISH"}), client.lines);
    EXPECT_EQ(SVX_PLAYER_INIT, SVXPlayerGetState(player));
    int lit = 0;
    for (int y = 0; y < PANEL_HEIGHT; ++y)
      for (int x = 0; x < PANEL_WIDTH; ++x) lit += PanelPixel(x, y) != 0;
    EXPECT_GT(lit, PANEL_WIDTH * PANEL_HEIGHT / 2);
    EXPECT_TRUE(sink.buffers.empty());  // no sound while browsing
    SVXPlayerDestroy(player);
  });
}

// ---- Streaming ------------------------------------------------------------------------------

// An AAC stream as RTP carries it (one access unit a packet behind its
// AU header), paced 20 ms apart in real time, then BYE.
void ScriptAacSession(rtsppeer::RtspServer& server, const Bytes& adts, int rate) {
  std::vector<Bytes> frames = audiofix::SplitAdtsFrames(adts);
  ASSERT_FALSE(frames.empty());
  const Bytes& h = frames[0];
  // The AudioSpecificConfig from the ADTS header.
  unsigned object = (h[2] >> 6) + 1, freq = (h[2] >> 2) & 0x0F;
  unsigned channels = ((h[2] & 1) << 2) | (h[3] >> 6);
  unsigned asc = (object << 11) | (freq << 7) | (channels << 3);
  char config[8];
  std::snprintf(config, sizeof config, "%04X", asc);
  server.SetSdp(rtsppeer::Sdp("m=audio 0 RTP/AVP 96\r\nb=AS:32\r\na=rtpmap:96 mpeg4-generic/" +
                              std::to_string(rate) + "/" + std::to_string(channels) +
                              "\r\na=fmtp:96 streamtype=5; mode=AAC-hbr; config=" + config +
                              "; sizeLength=13; indexLength=3\r\na=control:trackID=0\r\n"));
  for (size_t i = 0; i < frames.size(); ++i) {
    const Bytes& f = frames[i];
    size_t head = (f[1] & 1) ? 7 : 9;
    size_t au = f.size() - head;
    rtsppeer::Packet p;
    // The AU-headers-length (16 bits), then the AU's 13-bit size.
    p.payload.assign(4 + au, 0);
    p.payload[1] = 0x10;
    p.payload[2] = (uint8_t)(au >> 5);
    p.payload[3] = (uint8_t)((au & 0x1F) << 3);
    std::copy(f.begin() + (long)head, f.end(), p.payload.begin() + 4);
    p.rtpTime = (uint32_t)(i * 1024);
    p.gapMs = 20;
    server.AddPacket(p);
  }
  server.SetByeAfterPackets(true);
}

TEST(Playback, RtspAacSessionPlaysItsSineToTheServersBye) {
  rtsppeer::RtspServer server;
  ScriptAacSession(server, audiofix::FfmpegAacSine(44100, 2, 1.0, 500, 96), 44100);
  RunInKernel([&] {
    gluetest::BootWithRamVolumes();
    RecordingRenderer sink;
    Listener client;
    UseRecordingRenderer(&sink);
    SVXPlayerData_t* player = nullptr;
    TASK_ASSERT(ASSERT_EQ(OMX_ErrorNone, SVXPlayerCreate(OnMsg, &client, &player)));
    TASK_ASSERT(ASSERT_EQ(OMX_ErrorNone, SVXPlayerStart(player, server.Url().c_str(), 0, 1, 0)));
    RunUntil(client, "FINISH", 8000);
    EXPECT_EQ((Lines{"START", "FINISH"}), client.lines);
    EXPECT_EQ(44100u, sink.rate);
    EXPECT_EQ(2u, sink.channels);
    // Nearly the whole second: every frame the session brought.
    EXPECT_NEAR(2 * 44100.0, (double)sink.pcm.size(), 2 * 44100 * 0.1);
    for (int ch = 0; ch < 2; ++ch)
      EXPECT_GT(audiofix::ToneShare(sink.pcm, 2, ch, 44100, 500, 4096), 0.9) << ch;
    SVXPlayerDestroy(player);
  });
  EXPECT_TRUE(server.WaitForMethod("TEARDOWN", 10000));
  std::vector<std::string> m = server.Methods();
  EXPECT_EQ((std::vector<std::string>{"DESCRIBE", "SETUP", "PLAY"}),
            std::vector<std::string>(m.begin(), m.begin() + std::min<size_t>(3, m.size())));
  EXPECT_EQ("TEARDOWN", m.back());
}

}  // namespace
