// Tests of the streaming-player bridge over the streaming player library's
// host model: the media type of each input, a local clip's playback from
// open to terminate with its indications, sound channel and library calls,
// the resolution limit, one failure per playback and none after the stop,
// repeated indications, the engine's error codes and RTSP statuses, the
// seek near the end, a stop whose completion never comes, and the bearer
// events' reasons.
#include <gtest/gtest.h>

#include <algorithm>

#include "AudioTestSupport.h"
#include "AvTestSupport.h"
#include "EventMgr.h"
#include "Harness.h"
#include "NvMgr.h"
#include "OemAvNexPlayer.h"
#include "SysConfig.h"
#include "telsvc/TapiService.h"

namespace {

using audiotest::RunAudio;
using Strings = std::vector<std::string>;

NEXPLAYERContentInfo Clip(uint16_t kind, uint16_t width, uint16_t height, uint16_t audio = 22,
                          uint32_t ms = 60000) {
  NEXPLAYERContentInfo c = {};
  c.VideoAudioContentType = kind;
  c.Width = width;
  c.Height = height;
  c.AudioCodecType = audio;
  c.TotalPlayTime = ms;
  return c;
}

BOOL AcceptAll(WmState*, WmEvent*) { return TRUE; }
WmEventMapEntry kAcceptAll[] = {{0x0000, 0xFFFF, AcceptAll}, {0, 0, nullptr}};

// Lets the library's task deliver what it owes.
void Settle() { OsSleep(20); }

bool Called(const std::string& call) {
  Strings c = nexhost::Calls();
  return std::find(c.begin(), c.end(), call) != c.end();
}

void Boot() {
  avtest::Boot();
  nexhost::Reset();
}

// A local clip of the given description, created and opened.
AvPlayerInfo* OpenLocal(HAvPlayer h, const NEXPLAYERContentInfo& clip,
                        const char* name = "/Media/clip.3gp") {
  nexhost::SetClip(clip);
  AvPlayerInfo* p = avtest::Player(h, AV_PLAYER_FILE, AV_CODEC_VIDEO_MPEG4, name);
  p->inputMedia.hVideoCanvas = 7;
  EXPECT_TRUE(_OemAvNexPlayerCreate(h, nullptr));
  Settle();
  return p;
}

TEST(NexPlayer, InputsAreRefusedStreamedOrPlayedLocally) {
  struct Case {
    AvPlayerType type;
    const char* name;
    bool created;
    OemAvNexPlayerMediaType media;
  };
  const Case cases[] = {
      {AV_PLAYER_URL, "http://127.0.0.1/clip.3gp", false, OEM_NEX_PLAYER_MEDIA_NONE},
      {AV_PLAYER_URL, "HTTP://127.0.0.1/clip.3gp", false, OEM_NEX_PLAYER_MEDIA_NONE},
      {AV_PLAYER_URL, "", false, OEM_NEX_PLAYER_MEDIA_NONE},
      {AV_PLAYER_FILE, "/Media/noext", false, OEM_NEX_PLAYER_MEDIA_NONE},
      {AV_PLAYER_FILE, "", false, OEM_NEX_PLAYER_MEDIA_NONE},
      {AV_PLAYER_BUF, "/Media/clip.3gp", false, OEM_NEX_PLAYER_MEDIA_NONE},
      {AV_PLAYER_FILE, "/Media/clip.3gp", true, OEM_NEX_PLAYER_MEDIA_FILE},
      {AV_PLAYER_FILE, "/Media/Clip.SDP", true, OEM_NEX_PLAYER_MEDIA_RTSP},
  };
  RunAudio([&] {
    Boot();
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      AvPlayerInfo* p = avtest::Player(2, c.type, AV_CODEC_NONE, c.name);
      std::snprintf(p->inputMedia.data.szURL, sizeof p->inputMedia.data.szURL, "%s", c.name);
      if (c.type == AV_PLAYER_URL) p->inputMedia.data.szFileName[0] = 0;
      nexhost::ClearCalls();
      // A streamed input goes on to the bearer, which is not there: the
      // creation stands and the bearer's failure is the indication.
      EXPECT_EQ(c.created, _OemAvNexPlayerCreate(2, nullptr) == TRUE);
      EXPECT_EQ(c.media, gNexPlayer.mediaType);
      Strings ind = avtest::TakeIndications();
      if (!c.created) {
        EXPECT_EQ((Strings{"CREATE_FAIL event 34"}), ind);
        EXPECT_FALSE(Called("Create 2 -1"));
      } else if (c.media == OEM_NEX_PLAYER_MEDIA_FILE) {
        EXPECT_TRUE(Called("LocalPlayOpen 2 /Media/clip.3gp 0"));
        EXPECT_EQ(TRUE, _OemAvNexPlayerTerminate(2));
      } else {
        EXPECT_TRUE(gNexPlayer.bIsStreaming);
        EXPECT_EQ((Strings{"CONNECT_FAIL event 24"}), ind);  // no protocol manager here
        EXPECT_EQ(TRUE, _OemAvNexPlayerTerminate(2));
      }
      avtest::TakeIndications();
    }
  });
}

TEST(NexPlayer, LocalClipPlaysPausesResumesStopsAndTerminates) {
  RunAudio([] {
    Boot();
    AvPlayerInfo* p = OpenLocal(3, Clip(3, 176, 144, 22, 12000));
    EXPECT_EQ((Strings{"CREATED event 3"}), avtest::TakeIndications());
    EXPECT_EQ(12000u, p->inputMedia.time);
    EXPECT_TRUE(_OemAvNexPlayerIsActive());
    EXPECT_EQ(3, _OemAvNexPlayerGetHandle());
    EXPECT_TRUE(Called("Create 3 7"));
    EXPECT_TRUE(Called("RegisterDebugInfoCallBackFunc 3"));

    EXPECT_TRUE(_OemAvNexPlayerStart(3));
    Settle();
    EXPECT_EQ((Strings{"PLAYING event 0"}), avtest::TakeIndications());
    EXPECT_TRUE(Called("LocalPlayStart 3 7"));
    EXPECT_EQ(SND_TYPE_AAC, p->sndPathType);
    EXPECT_NE(-1, p->hSndChannel);
    EXPECT_TRUE(gNexPlayer.bPlaying);
    nexhost::SetTimeStamp(4321);
    EXPECT_EQ(4u, _OemAvNexPlayerGetCurrentLaptime(3));

    EXPECT_TRUE(_OemAvNexPlayerPause(3));
    Settle();
    EXPECT_EQ((Strings{"PAUSED event 0"}), avtest::TakeIndications());
    EXPECT_EQ(-1, p->hSndChannel);  // no channel while paused
    EXPECT_TRUE(_OemAvNexPlayerResume(3));
    Settle();
    EXPECT_EQ((Strings{"PLAYING event 0"}), avtest::TakeIndications());
    EXPECT_NE(-1, p->hSndChannel);

    EXPECT_TRUE(_OemAvNexPlayerStop(3));
    EXPECT_EQ(-1, p->inputMedia.hVideoCanvas);
    EXPECT_FALSE(gNexPlayer.bPlaying);
    EXPECT_EQ((Strings{"STOPPED event 0"}), avtest::TakeIndications());
    EXPECT_TRUE(_OemAvNexPlayerTerminate(3));
    EXPECT_EQ((Strings{"CLOSED event 0"}), avtest::TakeIndications());
    EXPECT_TRUE(Called("Destroy 3"));
    EXPECT_FALSE(_OemAvNexPlayerIsActive());
    EXPECT_EQ(-1, _OemAvNexPlayerGetHandle());
    // Without a player the library refuses the state-bound entries.
    EXPECT_FALSE(_OemAvNexPlayerStart(3));
    EXPECT_FALSE(_OemAvNexPlayerPause(3));
    EXPECT_EQ(0u, _OemAvNexPlayerGetCurrentLaptime(3));
  });
}

TEST(NexPlayer, ClipsBeyondQvgaAreRefusedAndAudioOnlyClipsLoseTheirCanvas) {
  struct Case {
    uint16_t kind, width, height;
    Strings indications;
    INT32 canvas;
  };
  const Case cases[] = {
      {3, 352, 288, {"PLAY_FAIL event 2"}, 7},
      {3, 320, 240, {"CREATED event 3"}, 7},
      {1, 0, 0, {"CREATED event 1"}, -1},
  };
  RunAudio([&] {
    Boot();
    for (const Case& c : cases) {
      SCOPED_TRACE(c.width);
      AvPlayerInfo* p = OpenLocal(4, Clip(c.kind, c.width, c.height));
      EXPECT_EQ(c.indications, avtest::TakeIndications());
      EXPECT_EQ(c.canvas, p->inputMedia.hVideoCanvas);
      _OemAvNexPlayerTerminate(4);
      avtest::TakeIndications();
    }
  });
}

TEST(NexPlayer, OnlyTheFirstFailureIsSentAndNoneAfterTheStop) {
  RunAudio([] {
    Boot();
    OpenLocal(5, Clip(3, 176, 144));
    _OemAvNexPlayerStart(5);
    Settle();
    avtest::TakeIndications();
    nexhost::SendEvent(5, NEXPLAYER_EVENT_ERROR, NEXPLAYER_ERROR_NOT_SUPPORT_VIDEO_CODEC);
    nexhost::SendEvent(5, NEXPLAYER_EVENT_RTSP_COMMAND_TIMEOUT);
    Settle();
    EXPECT_EQ((Strings{"PLAY_FAIL event 34"}), avtest::TakeIndications());
    _OemAvNexPlayerTerminate(5);
    avtest::TakeIndications();
    // A new playback may fail again, but not once the application stopped it.
    OpenLocal(5, Clip(3, 176, 144));
    _OemAvNexPlayerStart(5);
    Settle();
    _OemAvNexPlayerStop(5);
    avtest::TakeIndications();
    nexhost::SendEvent(5, NEXPLAYER_EVENT_DATA_INACTIVITY_TIMEOUT);
    Settle();
    EXPECT_EQ(Strings{}, avtest::TakeIndications());
    _OemAvNexPlayerTerminate(5);
  });
}

TEST(NexPlayer, BufferingRepeatsButOtherStatesAreSentOnce) {
  RunAudio([] {
    Boot();
    AvPlayerInfo* p = OpenLocal(6, Clip(3, 176, 144));
    _OemAvNexPlayerStart(6);
    Settle();
    avtest::TakeIndications();
    nexhost::SendEvent(6, NEXPLAYER_EVENT_BUFFERINGBEGIN);
    Settle();
    EXPECT_EQ(-1, p->hSndChannel);  // silent while buffering
    nexhost::SendEvent(6, NEXPLAYER_EVENT_BUFFERING, 0, 40);
    nexhost::SendEvent(6, NEXPLAYER_EVENT_BUFFERING, 0, 40);
    nexhost::SendEvent(6, NEXPLAYER_EVENT_BUFFERINGEND);
    nexhost::SendEvent(6, NEXPLAYER_EVENT_BUFFERINGEND);
    Settle();
    EXPECT_EQ((Strings{"BUFFERING event 40", "BUFFERING event 40", "PLAYING event 0"}),
              avtest::TakeIndications());
    EXPECT_NE(-1, p->hSndChannel);
    EXPECT_EQ(2u, gNexPlayer.nexStreamingStats.uRebufferingCount);
    nexhost::SendEvent(6, NEXPLAYER_EVENT_ENDOFCONTENT);
    Settle();
    EXPECT_EQ((Strings{"ENDOFCLIP event 0"}), avtest::TakeIndications());
    EXPECT_EQ(-1, p->hSndChannel);
    _OemAvNexPlayerTerminate(6);
  });
}

TEST(NexPlayer, EngineErrorsAndRtspStatusesGiveTheirReasons) {
  struct Case {
    uint32_t event, code, rtsp;
    Strings indications;
  };
  const Case cases[] = {
      {NEXPLAYER_EVENT_ERROR, 8, 0, {"CREATE_FAIL event 1"}},
      {NEXPLAYER_EVENT_ERROR, 10, 0, {"CREATE_FAIL event 35"}},
      {NEXPLAYER_EVENT_SETUP, 11, 0, {"CREATE_FAIL event 35"}},
      {NEXPLAYER_EVENT_ERROR, 69634, 0, {}},
      {NEXPLAYER_EVENT_DESCRIBE, 69636, 404, {"CREATE_FAIL event 14"}},
      {NEXPLAYER_EVENT_DESCRIBE, 69636, 461, {"CREATE_FAIL event 17"}},
      {NEXPLAYER_EVENT_DESCRIBE, 69636, 500, {"UNKNOWN_ERROR event 0"}},
      {NEXPLAYER_EVENT_ERROR, 65554, 0, {"CREATE_FAIL event 42"}},
      {NEXPLAYER_EVENT_ERROR, 500, 0, {}},
  };
  RunAudio([&] {
    Boot();
    for (const Case& c : cases) {
      SCOPED_TRACE(c.code * 1000 + c.rtsp);
      OpenLocal(7, Clip(3, 176, 144));
      avtest::TakeIndications();
      nexhost::SendEvent(7, c.event, c.code, 0, c.rtsp);
      Settle();
      EXPECT_EQ(c.indications, avtest::TakeIndications());
      _OemAvNexPlayerTerminate(7);
      avtest::TakeIndications();
    }
  });
}

TEST(NexPlayer, SeeksNearTheEndGoBackAndFailedSeeksReportPaused) {
  RunAudio([] {
    Boot();
    OpenLocal(8, Clip(3, 176, 144, 22, 60000));
    _OemAvNexPlayerStart(8);
    Settle();
    avtest::TakeIndications();
    for (auto [asked, sent] : {std::pair<INT32, UINT32>{59000, 57500}, {58000, 58000}, {-5, 0}}) {
      nexhost::ClearCalls();
      EXPECT_TRUE(_OemAvNexPlayerJumpToTime(8, UINT32(asked)));
      EXPECT_TRUE(Called("Seek 8 " + std::to_string(sent))) << asked;
    }
    Settle();
    avtest::TakeIndications();
    nexhost::SetCompletion(NEXPLAYER_ASYNC_CMD_SEEK, 5);
    EXPECT_TRUE(_OemAvNexPlayerJumpToTime(8, 1000));
    Settle();
    EXPECT_EQ((Strings{"PAUSED event 0"}), avtest::TakeIndications());
    nexhost::SetCallResult("Seek", 3);
    EXPECT_FALSE(_OemAvNexPlayerJumpToTime(8, 1000));
    _OemAvNexPlayerTerminate(8);
  });
}

TEST(NexPlayer, StopWithoutItsCompletionReturnsAfterItsWait) {
  RunAudio([] {
    Boot();
    OpenLocal(9, Clip(3, 176, 144));
    _OemAvNexPlayerStart(9);
    Settle();
    nexhost::SetCompletion(NEXPLAYER_ASYNC_CMD_STOP, nexhost::kNever);
    KnTick t0 = KnGetTicks();
    EXPECT_TRUE(_OemAvNexPlayerStop(9));
    // 17 sleeps of 300 ms.
    EXPECT_NEAR(5100.0, double(KnGetTicks() - t0) * 1000.0 / 1024.0, 20.0);
    _OemAvNexPlayerTerminate(9);
  });
}

TEST(NexPlayer, ClipWithAnUnknownAudioCodecPlaysWithoutSoundChannel) {
  RunAudio([] {
    Boot();
    AvPlayerInfo* p = OpenLocal(10, Clip(3, 176, 144, 999));
    _OemAvNexPlayerStart(10);
    Settle();
    EXPECT_EQ((Strings{"CREATED event 3", "PLAYING event 0"}), avtest::TakeIndications());
    EXPECT_EQ(SND_TYPE_NONE, p->sndPathType);
    EXPECT_EQ(-1, p->hSndChannel);
    _OemAvNexPlayerTerminate(10);
  });
}

TEST(NexPlayer, StartThatChangesThePictureSizeUpdatesTheMediaInfo) {
  RunAudio([] {
    Boot();
    OpenLocal(11, Clip(3, 176, 144));
    nexhost::SetClipAfterStart(Clip(3, 320, 240));
    _OemAvNexPlayerStart(11);
    Settle();
    EXPECT_EQ((Strings{"CREATED event 3", "UPDATE_MEDIA_INFO event 45", "PLAYING event 0"}),
              avtest::TakeIndications());
    UINT32 w = 0, h = 0;
    EXPECT_TRUE(_OemAvNexPlayerGetVideoSize(11, &w, &h));
    EXPECT_EQ(320u, w);
    _OemAvNexPlayerTerminate(11);
  });
}

TEST(NexPlayer, BearerEventsGiveTheirReasonsAndTheStartOpensTheStream) {
  struct Case {
    INT32 error;
    UINT32 reason;
    const char* trace;  // the error's name in the trace
  };
  const Case cases[] = {
      {PROTO_ERROR_TIMEOUT, 26, "PROTO_ERROR_TIMEOUT (13)"},
      {PROTO_ERROR_NO_SERVICE, 24, "PROTO_ERROR_NO_SERVICE (1)"},
      {PROTO_ERROR_INVALID_PARAM, 27, "PROTO_ERROR_INVALID_PARAM (2)"},
      {PROTO_ERROR_INVALID_APN, 23, "PROTO_ERROR_INVALID_APN (3)"},
      {PROTO_ERROR_INVALID_OP_MODE, 28, "PROTO_ERROR_INVALID_OP_MODE (4)"},
      {PROTO_ERROR_INVALID_PROTO_TYPE, 29, "PROTO_ERROR_INVALID_PROTO_TYPE (5)"},
      {PROTO_ERROR_INVALID_SERVICE_DOMAIN, 25, "PROTO_ERROR_INVALID_SERVICE_DOMAIN (6)"},
      {PROTO_ERROR_AUTHENTICATION_FAILED, 30, "PROTO_ERROR_AUTHENTICATION_FAILED (10)"},
      {PROTO_ERROR_NO_RESOURCE, 31, "PROTO_ERROR_NO_RESOURCE (14)"},
      {PROTO_ERROR_INVALID_CONTEXT_ID, 32, "PROTO_ERROR_INVALID_CONTEXT_ID (15)"},
      {PROTO_ERROR_MODEM_IN_USE, 0, "PROTO_ERROR_OTHER (16)"}};
  RunAudio([&] {
    Boot();
    avtest::OpenLog();
    for (const Case& c : cases) {
      SCOPED_TRACE(c.error);
      OpenLocal(12, Clip(3, 176, 144));
      avtest::TakeIndications();
      ProtoEvent e = {};
      e.type = PROTO_BEARER_STARTED;
      e.errorCode = c.error;
      __OemAvNexPlayerProtocolCallback(&e);
      EXPECT_EQ((Strings{"CONNECT_FAIL event " + std::to_string(c.reason)}),
                avtest::TakeIndications());
      EXPECT_TRUE(avtest::Logged(std::string("__OemAvNexPlayerNetworkCallback: ") + c.trace));
      _OemAvNexPlayerTerminate(12);
      avtest::TakeIndications();
    }
    // The bearer up: the library gets the client, the stream is opened with
    // its properties and request headers, the application hears CONNECTED.
    AvPlayerInfo* p = avtest::Player(13, AV_PLAYER_URL, AV_CODEC_NONE);
    std::snprintf(p->inputMedia.data.szURL, sizeof p->inputMedia.data.szURL,
                  "rtsp://127.0.0.1/clip.sdp");
    gNexPlayer = OemNexPlayerData{};
    gNexPlayer.hCurPlayer = 13;
    gNexPlayer.iStatus = AV_PLAYER_STATE_NONE;
    gNexPlayer.mediaType = __OemAvNexPlayerGetMediaType(13);
    gNexPlayer.hProtoClient = 4;
    NimbNexPlayer_Create(13, NexPlayerEngineCallback, -1);
    // The bridge registers with the telephony service by event handler.
    if (WmGetCurrentEventHandler() == INVALID_HOBJ) {
      EmDispatch(DLL_CREATE, 0, 0, nullptr);
      HEventHandler eh =
          WmCreateEventHandler("NexTest", nullptr, kAcceptAll, INVALID_HOBJ, EM_EH_CREATE_START);
      TASK_ASSERT(ASSERT_NE(INVALID_HOBJ, eh));
      WmSetCurrentEventHandler(eh);
    }
    _NvTestOverrideString(OEM_NEX_NV_UA_PROFILE_GSM, "http://127.0.0.1/gsm-profile.xml");
    _NvTestOverrideString(OEM_NEX_NV_UA_PROFILE_UMTS, "http://127.0.0.1/umts-profile.xml");
    TapiNetworkInfo gsm = {};
    gsm.systemId.systemType = TAPI_SYSTEM_GSM;
    TapiSelectNetworkInd(&gsm);
    nexhost::ClearCalls();
    ProtoEvent up = {};
    up.type = PROTO_BEARER_STARTED;
    __OemAvNexPlayerProtocolCallback(&up);
    Strings calls = nexhost::Calls();
    TASK_ASSERT(ASSERT_GE(calls.size(), 16u));
    EXPECT_EQ("RegisterProtoClient 4", calls[0]);
    EXPECT_EQ("SetProperties 13 9 5000", calls[1]);
    EXPECT_EQ("SetProperties 13 25 131080", calls[8]);
    EXPECT_EQ("SetProperties 13 38 0", calls[11]);
    char agent[256] = "";
    SysGetUAString(agent);
    EXPECT_EQ((Strings{"AddRTSPHeaderFields 13 0x1 x-wap-profile: http://127.0.0.1/gsm-profile.xml",
                       std::string("AddRTSPHeaderFields 13 0x7F User-Agent: ") + agent,
                       "AddRTSPHeaderFields 13 0x1 Accept-Encoding: compress, gzip"}),
              Strings(calls.begin() + 12, calls.begin() + 15));
    EXPECT_EQ("StreamingPlayOpen 13 rtsp://127.0.0.1/clip.sdp", calls.back());
    EXPECT_EQ((Strings{"CONNECTED event 0"}), avtest::TakeIndications());
    // Another application takes the network: the playback has failed.
    ProtoEvent stopping = {};
    stopping.type = PROTO_BEARER_STOPPING;
    __OemAvNexPlayerProtocolCallback(&stopping);
    EXPECT_EQ((Strings{"PLAY_FAIL event 42"}), avtest::TakeIndications());
    EXPECT_TRUE(Called("UnregisterProtoClient 4"));
  });
}

TEST(NexPlayer, PlayerPortRoutesUrlsAndSdpFilesToTheBridge) {
  RunAudio([] {
    Boot();
    // An http URL reaches the bridge, which refuses it.
    AvPlayerInfo* web = avtest::Player(20, AV_PLAYER_URL, AV_CODEC_VIDEO_MPEG4);
    std::snprintf(web->inputMedia.data.szURL, sizeof web->inputMedia.data.szURL,
                  "http://127.0.0.1/clip.3gp");
    EXPECT_FALSE(OemAvCreatePlayer(20, nullptr));
    EXPECT_EQ((Strings{"CREATE_FAIL event 34"}), avtest::TakeIndications());
    // An SDP file is streamed: the bridge creates the library's player.
    avtest::Player(21, AV_PLAYER_FILE, AV_CODEC_VIDEO_MPEG4, "/Media/live.sdp");
    nexhost::ClearCalls();
    EXPECT_TRUE(OemAvCreatePlayer(21, nullptr));
    EXPECT_TRUE(Called("Create 21 -1"));
    EXPECT_EQ(OEM_NEX_PLAYER_MEDIA_RTSP, gNexPlayer.mediaType);
    EXPECT_TRUE(OemAvDeletePlayer(21));
    EXPECT_TRUE(Called("Destroy 21"));
    EXPECT_FALSE(_OemAvNexPlayerIsActive());
  });
}

}  // namespace
