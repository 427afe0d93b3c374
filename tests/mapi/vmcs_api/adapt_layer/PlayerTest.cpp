// Tests of the player adaptation: the player task's life with its queues
// and lock, stops and starts that fail for want of a component, a graph of
// the clock and a stand-in reader (put into the MP3 reader's registry row)
// taken down after the reader's error with the error reported to the
// client, requests that wait while a start runs, destroy and suspend that
// must end a task that does not answer in time, the choice of the demuxer
// by the file name, the equaliser levels, the traces of a frame that finds
// no clock buffer and of a video frame returned during a stop, and which
// decoded frame the clock is offered next, the picture a browse shows
// once its renderer is ready. Every test that creates a player
// checks that no task, queue, event or heap block is left behind.
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "BoardGlueTestSupport.h"
#include "Harness.h"
#include "MediaTest.h"
#include "SVXContainerDemuxer.h"
#include "SVXCore.h"
#include "SVXPlayer.h"
#include "SVXPlayerInternal.h"
#include "chipkit/KitSerial.h"
#include "drm/DrmFiles.h"

namespace {

// Takes the MP3 reader out of the registry, so that a graph for an MP3
// file fails for want of its reader.
void WithoutMp3Reader() {
  for (SVXCompRegInfo& row : cpInfo)
    if (std::strcmp(row.name, "OMX.zoze.audio_reader.mp3") == 0) row.create = nullptr;
}

// ---- The client --------------------------------------------------------------------------------
struct Client {
  Lines lines;
};

const char* MsgName(OMX_U32 id) {
  static const char* const kNames[] = {"START",  "PAUSE", "RESUME",  "FINISH",   "STOP",
                                       "UPDATE", "ERROR", "DESTROY", "LASTFRAME"};
  return id < 9 ? kNames[id] : "?";
}

void OnPlayer(void* data, OMX_U32 id, uintptr_t p1, uintptr_t p2) {
  Client* c = static_cast<Client*>(data);
  if (id == SVX_PLAYER_MSG_ERROR) {
    char text[64];
    std::snprintf(text, sizeof text, "ERROR(%s, 0x%lx)", OmxErrorText(static_cast<OMX_U32>(p1)),
                  static_cast<unsigned long>(p2));
    c->lines.push_back(text);
  } else {
    c->lines.push_back(MsgName(id));
  }
}

// ---- A stand-in reader in the MP3 reader's row --------------------------------------------------
struct ReaderScript {
  OMX_EVENTTYPE onExecuting = OMX_EventMax;  // sent when the content is opened
  OMX_ERRORTYPE error = OMX_ErrorNone;
  OMX_U32 flags = 0;
  Lines calls;
  OMX_HANDLETYPE handle = nullptr;
};
ReaderScript* gScript = nullptr;

OMX_ERRORTYPE ReaderDetect(OMX_HANDLETYPE h) {
  gScript->calls.push_back("detect");
  if (gScript->onExecuting == OMX_EventError)
    SVXRootSendEvent(h, OMX_EventError, gScript->error, 0, nullptr);
  if (gScript->onExecuting == OMX_EventPortFormatDetected)
    SVXRootSendEvent(h, OMX_EventPortFormatDetected, 0, 0, nullptr);
  return OMX_ErrorNone;
}
OMX_ERRORTYPE ReaderClose(OMX_HANDLETYPE) {
  gScript->calls.push_back("close");
  return OMX_ErrorNone;
}
OMX_ERRORTYPE ReaderSupport(OMX_HANDLETYPE, OMX_U32* flag, OMX_AUDIO_CONTENT_SUPPORT_INFO*,
                            OMX_VIDEO_CONTENT_SUPPORT_INFO*) {
  *flag = gScript->flags;
  return OMX_ErrorNone;
}
OMX_ERRORTYPE ReaderDestroy(OMX_HANDLETYPE h) {
  gScript->calls.push_back("destroy");
  SVXContainerDemuxerDestroy(h);
  OMX_OSAL_Free(static_cast<OMX_COMPONENTTYPE*>(h)->pComponentPrivate);
  return OMX_ErrorNone;
}

OMX_ERRORTYPE ReaderCreate(OMX_HANDLETYPE h) {
  OMX_COMPONENTTYPE* comp = static_cast<OMX_COMPONENTTYPE*>(h);
  SVXCompSlot* slot = static_cast<SVXCompSlot*>(comp->pComponentPrivate);
  auto* p =
      static_cast<SVXContainerDemuxerPrivate*>(OMX_OSAL_Malloc(sizeof(SVXContainerDemuxerPrivate)));
  comp->pComponentPrivate = p;
  SVXRootSetInfo(slot, p);
  OMX_ERRORTYPE err = SVXContainerDemuxerCreate(h);
  comp->ComponentDeInit = ReaderDestroy;
  if (err != OMX_ErrorNone) return err;
  p->pDetectFormat = ReaderDetect;
  p->pClose = ReaderClose;
  p->pContentSupportInfo = ReaderSupport;
  gScript->handle = h;
  return OMX_ErrorNone;
}

void UseStandInReader(ReaderScript* script) {
  gScript = script;
  for (SVXCompRegInfo& row : cpInfo)
    if (std::strcmp(row.name, "OMX.zoze.audio_reader.mp3") == 0) row.create = ReaderCreate;
}

bool Traced(const std::string& text) {
  for (const std::string& l : KitSerialLines())
    if (l.find(text) != std::string::npos) return true;
  return false;
}

TEST(Player, CreateAndDestroyLeaveNothingBehind) {
  RunInKernel([] {
    KitCounts before = KitCountsNow();
    Client client;
    SVXPlayerData_t* player = nullptr;
    EXPECT_EQ(OMX_ErrorNone, SVXPlayerCreate(OnPlayer, &client, &player));
    TASK_ASSERT(ASSERT_NE(nullptr, player));
    EXPECT_EQ(SVX_PLAYER_INIT, SVXPlayerGetState(player));
    EXPECT_TRUE(SVX_Lock_Exists());
    EXPECT_EQ(1u, gCoreInfo.initCount);
    bool named = false;
    for (KnTask* t : KnListTasks())
      named = named || (KnTaskGetState(t) != KN_TASK_TERMINATED &&
                        std::strcmp(KnTaskName(t), "SVXPlayer") == 0);
    EXPECT_TRUE(named);
    EXPECT_EQ(OMX_ErrorNone, SVXPlayerDestroy(player));
    EXPECT_EQ(Lines{"DESTROY"}, client.lines);
    EXPECT_FALSE(SVX_Lock_Exists());
    EXPECT_EQ(0u, gCoreInfo.initCount);
    ExpectNoLeaks(before);
  });
}

// A stop without a graph answers at once; one for the end of the file
// answers nothing.
TEST(Player, StopWithoutAGraphAnswersTheClientOnly) {
  RunInKernel([] {
    Client client;
    SVXPlayerData_t* player = nullptr;
    SVXPlayerCreate(OnPlayer, &client, &player);
    SVXPlayerStop(player);
    EXPECT_EQ(Lines{"STOP"}, client.lines);
    SVXCommonSendCommandMsg(player, SVX_PLAYER_INTERNAL_MSG_STOP, SVX_PLAYER_STOP_REQ_EOS, 0,
                            nullptr);
    EXPECT_EQ(Lines{"STOP"}, client.lines);
    SVXPlayerDestroy(player);
  });
}

struct StartCase {
  const char* path;
  const char* reported;
};

// A start the graph cannot be built for ends with the error, the clock
// freed, the player back in INIT and ready for the next start.
TEST(Player, StartWithoutItsComponentsReportsTheError) {
  const StartCase cases[] = {
      {"/Media/noextension", "ERROR(BadParameter, 0x0)"},
      {"/Media/song.xyz", "ERROR(BadParameter, 0x0)"},
      {"/Media/song.mp3", "ERROR(ComponentNotFound, 0x0)"},  // no MP3 reader
  };
  RunInKernel([&] {
    WithoutMp3Reader();
    KitCounts before = KitCountsNow();
    Client client;
    SVXPlayerData_t* player = nullptr;
    SVXPlayerCreate(OnPlayer, &client, &player);
    for (const StartCase& c : cases) {
      client.lines.clear();
      EXPECT_EQ(OMX_ErrorNone, SVXPlayerStart(player, c.path, 0, 1, 0));
      KnWaitUntilIdle();
      EXPECT_EQ(Lines{c.reported}, client.lines) << c.path;
      EXPECT_EQ(SVX_PLAYER_INIT, SVXPlayerGetState(player));
      EXPECT_EQ(SVX_PLAYER_REQ_NONE, SVXPlayerGetCurRequest(player));
      EXPECT_EQ(0u, gCoreInfo.slots[8].instanceCount) << "the clock is freed";
    }
    SVXPlayerDestroy(player);
    ExpectNoLeaks(before);
  });
}

struct GraphErrorCase {
  const char* what;
  OMX_EVENTTYPE event;
  OMX_ERRORTYPE error;
  OMX_U32 flags;
  const char* reported;
};

// Clock and reader reach Executing; the reader's report stops the graph,
// which goes all the way down to Loaded before the clean-up frees it and
// tells the client why, with the content-support flags.
TEST(Player, ReaderReportTakesTheGraphDownAndReachesTheClient) {
  const GraphErrorCase cases[] = {
      {"an error of the reader", OMX_EventError, OMX_ErrorStreamCorrupt, 0x10,
       "ERROR(StreamCorrupt, 0x10)"},
      {"content it cannot play", OMX_EventPortFormatDetected, OMX_ErrorNone, 0x1000,
       "ERROR(UnsupportedSetting, 0x1000)"},
      {"no stream to play", OMX_EventPortFormatDetected, OMX_ErrorNone, 0,
       "ERROR(FormatNotDetected, 0x0)"},
  };
  RunInKernel([&] {
    KitCounts before = KitCountsNow();
    for (const GraphErrorCase& c : cases) {
      ReaderScript script;
      script.onExecuting = c.event;
      script.error = c.error;
      script.flags = c.flags;
      UseStandInReader(&script);
      OMX_OSAL_Set_TraceLevel(OMX_TRACE_GENERAL);
      KitSerialClear();
      Client client;
      SVXPlayerData_t* player = nullptr;
      SVXPlayerCreate(OnPlayer, &client, &player);
      SVXPlayerStart(player, "file:///Media/song.mp3", 0, 1, 0);
      KnWaitUntilIdle();
      EXPECT_EQ(Lines{c.reported}, client.lines) << c.what;
      EXPECT_EQ((Lines{"detect", "close", "destroy"}), script.calls) << c.what;
      EXPECT_TRUE(Traced("SVXPlayer => SVX_PLAYER_LOADED")) << c.what;
      EXPECT_EQ(SVX_PLAYER_INIT, SVXPlayerGetState(player));
      SVXPlayerDestroy(player);
    }
    ExpectNoLeaks(before);
  });
}

// Requests that come while a start runs wait for it. The reader's error
// queues its error stop behind them: the pause, refused while the graph is
// only loaded, adds an error stop of its own; the client's stop takes the
// graph down and is answered; the error stops that follow find no graph
// and only record why.
TEST(Player, RequestsWaitWhileAStartRuns) {
  RunInKernel([] {
    KitCounts before = KitCountsNow();
    ReaderScript script;  // opens and says nothing: the start waits for its streams
    UseStandInReader(&script);
    Client client;
    SVXPlayerData_t* player = nullptr;
    SVXPlayerCreate(OnPlayer, &client, &player);
    SVXPlayerStart(player, "song.mp3", 0, 1, 0);
    KnWaitUntilIdle();
    EXPECT_EQ(SVX_PLAYER_LOADED, SVXPlayerGetState(player));
    EXPECT_EQ(SVX_PLAYER_REQ_START, SVXPlayerGetCurRequest(player));
    SVXPlayerPause(player);
    SVXPlayerStop(player);
    KnWaitUntilIdle();
    EXPECT_EQ(Lines{}, client.lines);
    EXPECT_EQ(2u, SVX_OSAL_QueueSize(player->fReqQueue));
    // The reader fails now.
    SVXCompEventHandler(script.handle, player, OMX_EventError, OMX_ErrorStreamCorrupt, 0, nullptr);
    KnWaitUntilIdle();
    EXPECT_EQ((Lines{"STOP"}), client.lines);
    EXPECT_EQ(0u, SVX_OSAL_QueueSize(player->fReqQueue));
    EXPECT_EQ(SVX_PLAYER_INIT, SVXPlayerGetState(player));
    EXPECT_EQ(SVX_PLAYER_STOP_REQ_ERROR, SVXPlayerGetStopReason(player));
    EXPECT_EQ((Lines{"detect", "close", "destroy"}), script.calls);
    SVXPlayerDestroy(player);
    ExpectNoLeaks(before);
  });
}

// A destroy or suspend of a player whose start never ends waits its 5 s,
// then ends the task from outside and frees the graph it left.
TEST(Player, TeardownOfAStuckStartEndsAfterItsWait) {
  RunInKernel([] {
    KitCounts before = KitCountsNow();
    for (bool suspend : {false, true}) {
      ReaderScript script;
      UseStandInReader(&script);
      Client client;
      SVXPlayerData_t* player = nullptr;
      SVXPlayerCreate(OnPlayer, &client, &player);
      SVXPlayerStart(player, "song.mp3", 0, 1, 0);
      KnWaitUntilIdle();
      KnTick start = KnGetTicks();
      SVXPlayerSuspendRecord* record = nullptr;
      if (suspend) {
        EXPECT_EQ(OMX_ErrorNone, SVXPlayerSuspend(player, &record));
        TASK_ASSERT(ASSERT_NE(nullptr, record));
        EXPECT_STREQ("song.mp3", record->start.fPath);
        EXPECT_EQ(SVX_PLAYER_LOADED, record->fState);
        OMX_OSAL_Free(record->start.fPath);
        OMX_OSAL_Free(record);
        EXPECT_EQ(Lines{}, client.lines);  // a suspended player reports nothing
      } else {
        EXPECT_EQ(OMX_ErrorNone, SVXPlayerDestroy(player));
        EXPECT_EQ(Lines{"DESTROY"}, client.lines);
      }
      EXPECT_EQ(5120u, KnGetTicks() - start);
      EXPECT_EQ((Lines{"detect", "destroy"}), script.calls);
      EXPECT_FALSE(SVX_Lock_Exists());
    }
    ExpectNoLeaks(before);
  });
}

// A suspended player's record carries the elapsed time; a new player
// restores it and starts from there (here into a graph that fails).
TEST(Player, SuspendThenRestoreStartsAgain) {
  RunInKernel([] {
    WithoutMp3Reader();
    KitCounts before = KitCountsNow();
    Client client;
    SVXPlayerData_t* player = nullptr;
    SVXPlayerCreate(OnPlayer, &client, &player);
    player->start.fPath = static_cast<char*>(OMX_OSAL_Malloc(16));
    std::strcpy(player->start.fPath, "tune.mp3");
    player->fCurElapseTime = 4200;
    player->start.fChannel = 7;
    SVXPlayerSuspendRecord* record = nullptr;
    EXPECT_EQ(OMX_ErrorNone, SVXPlayerSuspend(player, &record));
    TASK_ASSERT(ASSERT_NE(nullptr, record));
    EXPECT_EQ(4200u, record->start.fStartTime);
    EXPECT_EQ(SVX_PLAYER_INIT, record->fState);
    EXPECT_STREQ("tune.mp3", record->start.fPath);
    SVXPlayerCreate(OnPlayer, &client, &player);
    EXPECT_EQ(OMX_ErrorNone, SVXPlayerRestore(player, record));
    KnWaitUntilIdle();
    EXPECT_EQ(4200u, SVXPlayerGetElapseTime(player));
    EXPECT_EQ(Lines{"ERROR(ComponentNotFound, 0x0)"}, client.lines);
    EXPECT_EQ(1, player->bPCMBackModeOn);  // channel 7 came back with the record
    SVXPlayerDestroy(player);
    ExpectNoLeaks(before);
  });
}

struct ChoiceCase {
  const char* path;
  const char* component;
};

TEST(Player, DemuxerIsChosenByTheFileName) {
  const ChoiceCase cases[] = {
      {"/Media/clip.3GP", "OMX.zoze.container_demuxer.mp4"},
      {"/Media/song.Mp3", "OMX.zoze.audio_reader.mp3"},
      {"/Media/a.ram", "OMX.zoze.container_demuxer.real"},
      {"rtsp://host/stream.sdp", "OMX.zoze.container_demuxer.rtsp"},
      {"/Media/a.m", "OMX.zoze.container_demuxer.mp4"},  // a key's beginning picks its row
      {"buffer://tone.amr 1234 56", "OMX.zoze.audio_reader.amr"},
      {"/Media/ring.MID", "OMX.zoze.audio_reader.polyringer"},
      {"/Media/noext", nullptr},
      {".ra/tone.mp3", "OMX.zoze.container_demuxer.real"},  // every key meets the path's start
  };
  for (const ChoiceCase& c : cases) {
    const char* got = SVXPlayerChooseDemux(c.path);
    EXPECT_STREQ(c.component, got) << c.path;
  }
}

// The region of a stream's ring the source fills next, with S and E the
// ring's ends, W the write and R the read position (offsets from S): room
// for a whole worst-case frame (video 53248 bytes, audio 4096, ASF audio
// 17408) between W and R, else up to E, else from S wrapping W there.
struct RegionCase {
  const char* what;
  bool video;
  bool asf;
  bool afterDecode;
  OMX_U32 write, read;
  bool found;
  OMX_U32 from, to, writeAfter;
};

TEST(Player, TheSourceFillsTheRingWhereAWholeFrameFits) {
  constexpr OMX_U32 V = SVX_PLAYER_VIDEO_RING, A = SVX_PLAYER_AUDIO_RING;
  const RegionCase cases[] = {
      {"video wraps to the start", true, false, false, V - 10000, 60000, true, 0, 60000, 0},
      {"video before the read", true, false, false, 1000, 1000 + 53249, true, 1000, 54249, 1000},
      {"video, no room before the read", true, false, false, 1000, 1000 + 53248, false, 0, 0, 1000},
      {"video up to the end", true, false, false, V - 53249, 0, true, V - 53249, V, V - 53249},
      {"video, exactly a frame at the end", true, false, false, V - 53248, 53249, true, 0, 53249,
       0},
      {"returned: exactly a frame at the end", true, false, true, V - 53248, 0, true, V - 53248, V,
       V - 53248},
      {"returned: a frame and a byte from the start", true, false, true, V - 100, 53249, true, 0,
       53249, 0},
      {"returned: no room anywhere", true, false, true, V - 100, 53248, false, 0, 0, V - 100},
      {"audio up to the end", false, false, false, A - 4097, 0, true, A - 4097, A, A - 4097},
      {"audio wraps to the start", false, false, false, A - 4096, 4097, true, 0, 4097, 0},
      {"ASF audio needs more room", false, true, false, A - 17408, 17000, false, 0, 0, A - 17408},
      {"ASF audio up to the end", false, true, false, A - 17409, 0, true, A - 17409, A, A - 17409},
  };
  for (const RegionCase& c : cases) {
    std::vector<OMX_U8> ring(c.video ? V : A);
    SVXPlayerData_t player{};
    SVXPlayerCompRecord demux{};
    demux.bAsf = c.asf ? 1 : 0;
    player.slots[SVX_PLAYER_SLOT_DEMUX].fComp = &demux;
    OMX_U8* s = ring.data();
    SVXPlayerDataTrans& t = player.trans;
    OMX_U8*& write = c.video ? t.pVideoWrite : t.pAudioWrite;
    (c.video ? t.pVideoBufferStart : t.pAudioBufferStart) = s;
    (c.video ? t.pVideoBufferEnd : t.pAudioBufferEnd) = s + ring.size();
    (c.video ? t.pVideoRead : t.pAudioRead) = s + c.read;
    write = s + c.write;
    OMX_BUFFERHEADERTYPE hdr{};
    hdr.pBuffer = s + 7;
    hdr.nAllocLen = 7;
    EXPECT_EQ(c.found, SVXPlayerChooseFillRegion(&player, c.video, &hdr, c.afterDecode)) << c.what;
    if (c.found) {
      EXPECT_EQ(s + c.from, hdr.pBuffer) << c.what;
      EXPECT_EQ(c.to - c.from, hdr.nAllocLen) << c.what;
    } else {
      EXPECT_EQ(s + 7, hdr.pBuffer) << c.what;
    }
    EXPECT_EQ(s + c.writeAfter, write) << c.what;
  }
}

// A protected file is chosen by the content it protects.
TEST(Player, ProtectedFileIsChosenByItsContent) {
  RunInKernel([] {
    gluetest::BootWithRamVolumes();
    const char body[] = "protected";
    ASSERT_TRUE(DrmWriteProtectedFile("/Media/song.dcf", "aac", body, sizeof body));
    EXPECT_STREQ("OMX.zoze.audio_reader.aac", SVXPlayerChooseDemux("/Media/song.dcf"));
    ASSERT_TRUE(DrmWriteProtectedFile("/Media/clip.dcf", "3gp", body, sizeof body));
    EXPECT_STREQ("OMX.zoze.container_demuxer.mp4", SVXPlayerChooseDemux("/Media/clip.dcf"));
    EXPECT_EQ(nullptr, SVXPlayerChooseDemux("/Media/missing.dcf"));
  });
}

struct EquCase {
  const char* text;
  std::vector<OMX_S16> levels;
};

TEST(Player, EqualizerLevelsAreReadFromTheString) {
  const EquCase cases[] = {
      {"3 -2 0 0 5", {3, -2, 0, 0, 5}},
      {"1 2", {1, 2, 0, 0, 0}},
      {"0x10 -0x2 010", {16, -2, 8, 0, 0}},
      {"", {0, 0, 0, 0, 0}},
  };
  for (const EquCase& c : cases) {
    OMX_S16 out[OMX_AUDIO_EQUALIZER_BANDS] = {9, 9, 9, 9, 9};
    SVXPlayerParseEqualizer(c.text, out);
    EXPECT_EQ(c.levels, std::vector<OMX_S16>(out, out + 5)) << c.text;
  }
}

// Settings without a renderer are kept for later; the volume is refused
// once the player stopped with an error; the unbuilt moves are refused.
TEST(Player, SettingsAreKeptUntilThereIsARenderer) {
  RunInKernel([] {
    KitCounts before = KitCountsNow();
    Client client;
    SVXPlayerData_t* player = nullptr;
    SVXPlayerCreate(OnPlayer, &client, &player);
    EXPECT_EQ(OMX_ErrorNone, SVXPlayerSetVol(player, 3, 20));
    EXPECT_EQ(OMX_ErrorNone, SVXPlayerSetEqualizer(player, "4 4 0 -4 -4"));
    EXPECT_EQ(OMX_ErrorNone, SVXPlayerEnableEqualizer(player));
    SVXPlayerRegion region{};
    region.bytes[0] = 0x5A;
    EXPECT_EQ(OMX_ErrorNone, SVXPlayerSetRegion(player, &region));
    static OMX_U8 frame[16];
    EXPECT_EQ(OMX_ErrorNone, SVXPlayerSetLastPlaybackBuffer(player, frame, sizeof frame));
    KnWaitUntilIdle();
    EXPECT_EQ(3, player->start.fChannel);
    EXPECT_EQ(20, player->start.fVolume);
    EXPECT_EQ(1, player->bPCMBackModeOn);
    EXPECT_EQ(1, player->start.fEquOn);
    EXPECT_EQ(-4, player->start.fEquLevels[4]);
    EXPECT_EQ(0x5A, player->start.fRegion.bytes[0]);
    EXPECT_EQ(frame, player->fLastBuffer);
    EXPECT_EQ(OMX_ErrorBadParameter, SVXPlayerSetLastPlaybackBuffer(nullptr, frame, 1));
    EXPECT_EQ(OMX_ErrorNotImplemented, SVXPlayerFastforward(player));
    EXPECT_EQ(OMX_ErrorNotImplemented, SVXPlayerRewind(player));
    player->fStopReason = SVX_PLAYER_STOP_REQ_ERROR;
    EXPECT_EQ(OMX_ErrorIncorrectStateOperation, SVXPlayerSetVol(player, 1, 1));
    player->fStopReason = 0;
    EXPECT_EQ(Lines{}, client.lines);
    SVXPlayerDestroy(player);
    ExpectNoLeaks(before);
  });
}

// A stream's frame that finds no free clock buffer of its port fails with
// its stream's own trace; a video frame coming back from its renderer
// while data transfer is stopped says so as an audio one does.
TEST(Player, ClockAndRendererTracesNameTheirStream) {
  RunInKernel([] {
    auto player = std::make_unique<SVXPlayerData_t>();
    SVXPlayerCompRecord clock{};
    clock.fCompState = OMX_StateExecuting;  // executing, but without clock buffers
    player->slots[SVX_PLAYER_SLOT_CLOCK].fComp = &clock;
    const struct {
      OMX_ERRORTYPE (*output)(SVXPlayerData_t*, SVXPlayerHdrItem*);
      const char* line;
    } cases[] = {
        {SVXPlayerClockAudioOutput,
         "SVXPlayerClockAudioOutput: clock audio port buffer is NULL\r\n"},
        {SVXPlayerClockVideoOutput, "[Clock] No buffer available\r\n"},
    };
    for (const auto& c : cases) {
      KitSerialClear();
      EXPECT_EQ(OMX_ErrorDynamicResourcesUnavailable, c.output(player.get(), nullptr)) << c.line;
      EXPECT_EQ(Lines{c.line}, KitSerialLines()) << c.line;
    }
    player->slots[SVX_PLAYER_SLOT_CLOCK].fComp = nullptr;

    const OMX_U32 traces = OMX_OSAL_Set_TraceLevel(0xFFFFFFFFu);
    SVXPlayerPhyBuf buf{};
    buf.type = SVX_PLAYER_BUF_VIDEO;
    SVXPlayerHdrItem item{};
    item.physBuf = &buf;
    OMX_BUFFERHEADERTYPE hdr{};
    hdr.pAppPrivate = &item;
    player->fTransFlags = SVX_PLAYER_REQ_STOP_DATA_TRANS;
    KitSerialClear();
    EXPECT_EQ(OMX_ErrorNone, sPlayerVideoRenderEmptyBufferDone(nullptr, player.get(), &hdr));
    OMX_OSAL_Set_TraceLevel(traces);
    EXPECT_EQ(
        (Lines{"--- FRAME VIDEO PTS 0 ---\r\n", "\r\n in SVX_PLAYER_REQ_STOP_DATA_TRANS\r\n"}),
        KitSerialLines());
    EXPECT_EQ(SVX_PLAYER_BUF_FREE, buf.state);
  });
}

// A clock that records the media-time requests it is given.
OMX_TIME_CONFIG_MEDIATIMEREQUESTTYPE gClockRequest;
OMX_ERRORTYPE RecordClockRequest(OMX_HANDLETYPE, OMX_INDEXTYPE index, OMX_PTR data) {
  if (index == OMX_IndexConfigTimeMediaTimeRequest)
    gClockRequest = *static_cast<OMX_TIME_CONFIG_MEDIATIMEREQUESTTYPE*>(data);
  return OMX_ErrorNone;
}
OMX_ERRORTYPE TakeClockBuffer(OMX_HANDLETYPE, OMX_BUFFERHEADERTYPE*) { return OMX_ErrorNone; }

// Offered the next decoded frame, the clock gets the first sound frame
// returned but the earliest picture returned, wherever it lies in the
// decoder's list; sound goes 200 ms and pictures 1 ms ahead.
TEST(Player, TheClockIsOfferedTheFirstSoundFrameAndTheEarliestPicture) {
  const struct {
    bool video;
    OMX_TICKS stamps[3];
    OMX_TICKS requested, lead;
  } cases[] = {{false, {80000, 40000, 120000}, 80000, 200000},
               {true, {80000, 40000, 120000}, 40000, 1000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.video ? "video" : "audio");
    auto player = std::make_unique<SVXPlayerData_t>();
    OMX_COMPONENTTYPE clockComp{};
    clockComp.SetConfig = RecordClockRequest;
    clockComp.FillThisBuffer = TakeClockBuffer;
    OMX_TIME_MEDIATIMETYPE time{};
    OMX_BUFFERHEADERTYPE clockHdr{};
    clockHdr.pBuffer = reinterpret_cast<OMX_U8*>(&time);
    SVXPlayerPhyBuf clockBuf{};
    clockBuf.type = SVX_PLAYER_BUF_CLOCK;
    SVXCommonPortInfo clockPort{c.video ? 1u : 0u, SVX_PLAYER_PORT_ENABLED, 1, nullptr};
    SVXPlayerHdrItem clockItem{&clockBuf, &clockPort, &clockHdr, nullptr};
    SVXPlayerCompRecord clock{};
    clock.fHandle = &clockComp;
    clock.fCompState = OMX_StateExecuting;
    clock.fHdrList = &clockItem;
    player->slots[SVX_PLAYER_SLOT_CLOCK].fComp = &clock;

    SVXCommonPortInfo out{1, SVX_PLAYER_PORT_ENABLED, 1, nullptr};
    SVXPlayerPhyBuf bufs[3] = {};
    OMX_BUFFERHEADERTYPE hdrs[3] = {};
    SVXPlayerHdrItem items[3] = {};
    for (int i = 2; i >= 0; --i) {
      bufs[i].type = c.video ? SVX_PLAYER_BUF_VIDEO : SVX_PLAYER_BUF_AUDIO;
      bufs[i].state = SVX_PLAYER_BUF_RETURNED;
      hdrs[i].nTimeStamp = c.stamps[i];
      items[i] = {&bufs[i], &out, &hdrs[i], i < 2 ? &items[i + 1] : nullptr};
    }
    SVXPlayerCompRecord decoder{};
    decoder.fCompState = OMX_StateExecuting;
    decoder.fHdrList = &items[0];
    player->slots[c.video ? SVX_PLAYER_SLOT_VIDEO_DECODER : SVX_PLAYER_SLOT_AUDIO_DECODER].fComp =
        &decoder;

    gClockRequest = {};
    EXPECT_EQ(OMX_ErrorNone, c.video ? SVXPlayerClockVideoOutput(player.get(), nullptr)
                                     : SVXPlayerClockAudioOutput(player.get(), nullptr));
    EXPECT_EQ(c.requested, gClockRequest.nMediaTimestamp);
    EXPECT_EQ(c.lead, gClockRequest.nOffset);
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(c.stamps[i] == c.requested ? 1u : 0u, bufs[i].bWithClock) << i;
    EXPECT_EQ(OMX_TIME_UpdateRequestFulfillment, time.eUpdateType);
  }
}

// A renderer that records the buffer it is given.
OMX_BUFFERHEADERTYPE* gRendered;
OMX_ERRORTYPE RecordRendered(OMX_HANDLETYPE, OMX_BUFFERHEADERTYPE* hdr) {
  gRendered = hdr;
  return OMX_ErrorNone;
}

// Browsing, a picture decoded before the renderer could take it waits for
// the renderer; offered nothing, the ready renderer takes the first picture
// returned that nothing holds. Playing, nothing is taken without the clock.
TEST(Player, ABrowsingRendererTakesTheFirstReadyPictureWhenOfferedNone) {
  for (bool browse : {true, false}) {
    SCOPED_TRACE(browse ? "browse" : "play");
    auto player = std::make_unique<SVXPlayerData_t>();
    player->start.fBrowse = browse ? 1 : 0;
    OMX_COMPONENTTYPE renderComp{};
    renderComp.EmptyThisBuffer = RecordRendered;
    SVXPlayerCompRecord render{};
    render.fHandle = &renderComp;
    render.fCompState = OMX_StateExecuting;
    player->slots[SVX_PLAYER_SLOT_VIDEO_RENDER].fComp = &render;

    SVXCommonPortInfo out{1, SVX_PLAYER_PORT_ENABLED, 1, nullptr};
    SVXPlayerPhyBuf bufs[2] = {};
    OMX_BUFFERHEADERTYPE hdrs[2] = {};
    OMX_BUFFERHEADERTYPE renderHdrs[2] = {};
    OMX_U8 pixels[2][4] = {};
    SVXPlayerHdrItem renderItems[2] = {};
    SVXPlayerHdrItem items[2] = {};
    for (int i = 1; i >= 0; --i) {
      bufs[i].type = SVX_PLAYER_BUF_VIDEO;
      hdrs[i].nTimeStamp = 40000 * (i + 1);
      hdrs[i].nFilledLen = 4;
      renderHdrs[i].pBuffer = pixels[i];
      renderItems[i] = {&bufs[i], nullptr, &renderHdrs[i], nullptr};
      bufs[i].fInBufHdrItem = &renderItems[i];
      items[i] = {&bufs[i], &out, &hdrs[i], i < 1 ? &items[i + 1] : nullptr};
    }
    bufs[0].state = SVX_PLAYER_BUF_WITH_PRODUCER;  // still with the decoder
    bufs[1].state = SVX_PLAYER_BUF_RETURNED;
    SVXPlayerCompRecord decoder{};
    decoder.fCompState = OMX_StateExecuting;
    decoder.fHdrList = &items[0];
    player->slots[SVX_PLAYER_SLOT_VIDEO_DECODER].fComp = &decoder;

    gRendered = nullptr;
    EXPECT_EQ(OMX_ErrorNone, SVXPlayerVideoRenderInput(player.get(), nullptr));
    EXPECT_EQ(browse ? &renderHdrs[1] : nullptr, gRendered);
    EXPECT_EQ(browse ? SVX_PLAYER_BUF_WITH_CONSUMER : SVX_PLAYER_BUF_RETURNED, bufs[1].state);
    EXPECT_EQ(browse ? 80000 : 0, renderHdrs[1].nTimeStamp);
    EXPECT_EQ(browse ? 1u : 0u, render.fFrameCount);
  }
}

}  // namespace
