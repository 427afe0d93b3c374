// Tests of the clock component, got from the core by its name: the start
// from the smallest reported client start time with its state-change
// buffers, requests fulfilled when their media time comes (at two scales,
// early by their offset, at once when late), the pause by scale 0, values
// set again that change nothing, a stop that drains the port threads,
// reference clocks, buffers given while stopped, the parameters, and a
// teardown that leaves no thread, event, queue or block behind.
#include <cstring>

#include "Harness.h"
#include "MediaTest.h"
#include "OMX_Other.h"
#include "SVXClockComp.h"
#include "chipkit/KitSerial.h"

namespace {

// A clock from the core with the given ports enabled, four buffers each
// ("p<port>.<n>"), Executing.
struct ClockRig {
  OMX_HANDLETYPE h = nullptr;
  CallbackLog log;
  std::vector<OMX_BUFFERHEADERTYPE*> bufs[SVX_CLOCK_PORTS];

  void Open(std::initializer_list<OMX_U32> enabled) {
    OMX_Init();
    EXPECT_EQ(OMX_ErrorNone,
              OMX_GetHandle(&h, const_cast<char*>("OMX.zoze.clock.binary"), &log, log.Callbacks()));
    for (OMX_U32 port = 0; port < SVX_CLOCK_PORTS; ++port)
      if (std::find(enabled.begin(), enabled.end(), port) == enabled.end())
        OMX_SendCommand(h, OMX_CommandPortDisable, port, nullptr);
    OMX_SendCommand(h, OMX_CommandStateSet, OMX_StateIdle, nullptr);
    for (OMX_U32 port : enabled) {
      for (OMX_U32 n = 0; n < SVX_CLOCK_BUFFERS; ++n) {
        OMX_BUFFERHEADERTYPE* hdr = nullptr;
        EXPECT_EQ(OMX_ErrorNone,
                  OMX_AllocateBuffer(h, &hdr, port, nullptr, sizeof(OMX_TIME_MEDIATIMETYPE)));
        char label[16];
        std::snprintf(label, sizeof label, "p%u.%u", port, n);
        log.Label(hdr, label);
        bufs[port].push_back(hdr);
      }
    }
    OMX_SendCommand(h, OMX_CommandStateSet, OMX_StateExecuting, nullptr);
    log.Clear();
  }

  void Close() {
    OMX_SendCommand(h, OMX_CommandStateSet, OMX_StateIdle, nullptr);
    OMX_SendCommand(h, OMX_CommandStateSet, OMX_StateLoaded, nullptr);
    for (OMX_U32 port = 0; port < SVX_CLOCK_PORTS; ++port)
      for (OMX_BUFFERHEADERTYPE* hdr : bufs[port]) OMX_FreeBuffer(h, port, hdr);
    OMX_STATETYPE s;
    OMX_GetState(h, &s);
    EXPECT_EQ(OMX_StateLoaded, s);
    OMX_FreeHandle(h);
    OMX_Deinit();
  }

  // Hands a buffer to the clock, marked with the update it waits for.
  void Give(OMX_U32 port, OMX_U32 n, OMX_TIME_UPDATETYPE type = OMX_TIME_UpdateRequestFulfillment) {
    Time(bufs[port][n])->eUpdateType = type;
    EXPECT_EQ(OMX_ErrorNone, OMX_FillThisBuffer(h, bufs[port][n]));
  }

  static OMX_TIME_MEDIATIMETYPE* Time(OMX_BUFFERHEADERTYPE* hdr) {
    return reinterpret_cast<OMX_TIME_MEDIATIMETYPE*>(hdr->pBuffer);
  }

  OMX_ERRORTYPE SetState(OMX_TIME_CLOCKSTATE state, OMX_TICKS start = 0, OMX_U32 mask = 0) {
    OMX_TIME_CONFIG_CLOCKSTATETYPE c = {sizeof c, {}, state, start, 0, mask};
    return OMX_SetConfig(h, OMX_IndexConfigTimeClockState, &c);
  }
  OMX_ERRORTYPE SetScale(OMX_S32 scale) {
    OMX_TIME_CONFIG_SCALETYPE s = {sizeof s, {}, scale};
    return OMX_SetConfig(h, OMX_IndexConfigTimeScale, &s);
  }
  OMX_ERRORTYPE Request(OMX_U32 port, OMX_TICKS media, OMX_TICKS offset, OMX_PTR client = nullptr) {
    OMX_TIME_CONFIG_MEDIATIMEREQUESTTYPE r = {sizeof r, {}, port, client, media, offset};
    return OMX_SetConfig(h, OMX_IndexConfigTimeMediaTimeRequest, &r);
  }
  OMX_ERRORTYPE StartTime(OMX_U32 port, OMX_TICKS ts) {
    OMX_TIME_CONFIG_TIMESTAMPTYPE t = {sizeof t, {}, port, ts};
    return OMX_SetConfig(h, OMX_IndexConfigTimeClientStartTime, &t);
  }
  OMX_TICKS MediaTime() {
    OMX_TIME_CONFIG_TIMESTAMPTYPE t = {sizeof t, {}, 0, 0};
    OMX_GetConfig(h, OMX_IndexConfigTimeCurrentMediaTime, &t);
    return t.nTimestamp;
  }
  OMX_TIME_CLOCKSTATE State() {
    OMX_TIME_CONFIG_CLOCKSTATETYPE c{};
    OMX_GetConfig(h, OMX_IndexConfigTimeClockState, &c);
    return c.eState;
  }
};

TEST(ClockComp, StartsFromTheSmallestStartTimeOnceAllClientsReported) {
  RunInKernel([] {
    ClockRig rig;
    rig.Open({0, 1});
    EXPECT_EQ(OMX_ErrorNone, rig.SetState(OMX_TIME_ClockStateWaitingForStartTime, 0, 0x3));
    rig.Give(0, 0);
    rig.Give(1, 0);
    EXPECT_EQ(OMX_ErrorBadPortIndex, rig.StartTime(4, 0));
    EXPECT_EQ(OMX_ErrorNone, rig.StartTime(1, 2500000));
    EXPECT_EQ(OMX_ErrorBadParameter, rig.StartTime(1, 2500000));  // reported already
    OMX_TIME_CONFIG_CLOCKSTATETYPE c{};
    OMX_GetConfig(rig.h, OMX_IndexConfigTimeClockState, &c);
    EXPECT_EQ(OMX_TIME_ClockStateWaitingForStartTime, c.eState);
    EXPECT_EQ(2500000, c.nStartTime);
    EXPECT_EQ(0x1u, c.nWaitMask);
    EXPECT_EQ(Lines{}, rig.log.Lines());
    EXPECT_EQ(OMX_ErrorNone, rig.StartTime(0, 2000000));
    EXPECT_EQ(OMX_TIME_ClockStateRunning, rig.State());
    EXPECT_EQ((Lines{"FillBufferDone(p0.0)", "FillBufferDone(p1.0)"}), rig.log.Lines());
    for (OMX_U32 port : {0u, 1u}) {
      OMX_TIME_MEDIATIMETYPE* t = ClockRig::Time(rig.bufs[port][0]);
      EXPECT_EQ(OMX_TIME_UpdateClockStateChanged, t->eUpdateType);
      EXPECT_EQ(2000000, t->nMediaTimestamp);
      EXPECT_EQ(OMX_TIME_ClockStateRunning, t->eState);
      EXPECT_EQ(SVX_CLOCK_SCALE_NORMAL, t->xScale);
    }
    EXPECT_EQ(2000000, rig.MediaTime());
    KnSleep(512);
    EXPECT_EQ(2500000, rig.MediaTime());
    rig.log.Clear();
    EXPECT_EQ(OMX_ErrorNone, rig.StartTime(0, 0));  // running: only an error event
    EXPECT_EQ(Lines{"Error(IncorrectStateOperation, 0)"}, rig.log.Lines());
    rig.SetState(OMX_TIME_ClockStateStopped);
    rig.Close();
  });
}

struct DueCase {
  OMX_S32 scale;
  OMX_TICKS offset;
  KnTick ticks;  // after the anchor
};

// Media 5 s with the anchor at (4 s, W): due at W + 1 s at normal speed,
// W + 0.5 s at double speed; an offset wakes the client that much earlier.
TEST(ClockComp, RequestIsFulfilledWhenItsMediaTimeIsReached) {
  const DueCase cases[] = {
      {0x10000, 0, 1024},
      {0x20000, 0, 512},
      {0x10000, 200000, 819},
  };
  RunInKernel([&] {
    for (const DueCase& c : cases) {
      ClockRig rig;
      rig.Open({0});
      rig.log.StampTicks(true);
      rig.Give(0, 1,
               OMX_TIME_UpdateScaleChanged);  // kept for the scale change (while stopped: back)
      rig.log.Clear();
      EXPECT_EQ(OMX_ErrorNone, rig.SetState(OMX_TIME_ClockStateRunning, 4000000));
      if (c.scale != SVX_CLOCK_SCALE_NORMAL) {
        rig.Give(0, 1, OMX_TIME_UpdateScaleChanged);
        EXPECT_EQ(OMX_ErrorNone, rig.SetScale(c.scale));
      }
      rig.log.Clear();
      KnTick anchor = KnGetTicks();
      int client = 0;
      rig.Give(0, 0);
      EXPECT_EQ(OMX_ErrorNone, rig.Request(0, 5000000, c.offset, &client));
      KnSleep(2000);
      EXPECT_EQ(Lines{"FillBufferDone(p0.0)@" + std::to_string(anchor + c.ticks)}, rig.log.Lines())
          << c.scale << " " << c.offset;
      OMX_TIME_MEDIATIMETYPE* t = ClockRig::Time(rig.bufs[0][0]);
      EXPECT_EQ(OMX_TIME_UpdateRequestFulfillment, t->eUpdateType);
      EXPECT_EQ(5000000, t->nMediaTimestamp);
      EXPECT_EQ(&client, t->nClientPrivate);
      EXPECT_GE(t->nOffset, c.offset);  // woken early by the offset (to the millisecond)
      EXPECT_LT(t->nOffset, c.offset + 1000);
      rig.SetState(OMX_TIME_ClockStateStopped);
      rig.Close();
    }
  });
}

TEST(ClockComp, LateRequestIsFulfilledAtOnceWithANegativeOffset) {
  RunInKernel([] {
    ClockRig rig;
    rig.Open({0});
    rig.SetState(OMX_TIME_ClockStateRunning, 0);
    KnSleep(2048);  // media time 2 s
    rig.log.StampTicks(true);
    KnTick now = KnGetTicks();
    rig.Give(0, 0);
    rig.Request(0, 1000000, 0);
    EXPECT_EQ(Lines{"FillBufferDone(p0.0)@" + std::to_string(now)}, rig.log.Lines());
    EXPECT_EQ(-1000000, ClockRig::Time(rig.bufs[0][0])->nOffset);
    rig.SetState(OMX_TIME_ClockStateStopped);
    rig.Close();
  });
}

// Scale 0 announces itself on every enabled port's kept buffer and stops
// the media time; requests are refused until the scale comes back.
TEST(ClockComp, ScaleZeroPausesMediaTime) {
  RunInKernel([] {
    ClockRig rig;
    rig.Open({0, 1});
    rig.SetState(OMX_TIME_ClockStateRunning, 1000000);
    EXPECT_EQ(OMX_ErrorNotReady, [&] {
      ClockRig idle;  // a clock that is not running refuses a scale change
      idle.Open({0});
      OMX_ERRORTYPE err = idle.SetScale(0);
      idle.Close();
      return err;
    }());
    KnSleep(1024);
    rig.Give(0, 2, OMX_TIME_UpdateScaleChanged);
    rig.Give(1, 2, OMX_TIME_UpdateScaleChanged);
    EXPECT_EQ(OMX_ErrorNone, rig.SetScale(0));
    EXPECT_EQ((Lines{"FillBufferDone(p0.2)", "FillBufferDone(p1.2)"}), rig.log.Lines());
    OMX_TIME_MEDIATIMETYPE* t = ClockRig::Time(rig.bufs[1][2]);
    EXPECT_EQ(OMX_TIME_UpdateScaleChanged, t->eUpdateType);
    EXPECT_EQ(0, t->xScale);
    EXPECT_EQ(2000000, t->nMediaTimestamp);
    KnSleep(1024);
    EXPECT_EQ(2000000, rig.MediaTime());
    EXPECT_EQ(OMX_ErrorIncorrectStateOperation, rig.Request(0, 3000000, 0));
    rig.Give(0, 2, OMX_TIME_UpdateScaleChanged);
    rig.Give(1, 2, OMX_TIME_UpdateScaleChanged);
    EXPECT_EQ(OMX_ErrorNone, rig.SetScale(SVX_CLOCK_SCALE_NORMAL));
    KnSleep(512);
    EXPECT_EQ(2500000, rig.MediaTime());
    rig.SetState(OMX_TIME_ClockStateStopped);
    rig.Close();
  });
}

// The same scale, state or reference clock again: nothing moves, no buffer
// is needed.
TEST(ClockComp, SettingTheSameValueAgainChangesNothing) {
  RunInKernel([] {
    ClockRig rig;
    rig.Open({0});
    EXPECT_EQ(OMX_ErrorNone, rig.SetState(OMX_TIME_ClockStateStopped));
    EXPECT_EQ(OMX_ErrorNone, rig.SetState(OMX_TIME_ClockStateRunning, 500000));
    EXPECT_EQ(OMX_ErrorNone, rig.SetState(OMX_TIME_ClockStateRunning, 9000000));
    EXPECT_EQ(500000, rig.MediaTime());
    EXPECT_EQ(OMX_ErrorNone, rig.SetScale(SVX_CLOCK_SCALE_NORMAL));
    OMX_TIME_CONFIG_ACTIVEREFCLOCKTYPE ref = {sizeof ref, {}, OMX_TIME_RefClockNone};
    EXPECT_EQ(OMX_ErrorNone, OMX_SetConfig(rig.h, OMX_IndexConfigTimeActiveRefClock, &ref));
    EXPECT_EQ(OMX_ErrorIncorrectStateOperation,
              rig.SetState(OMX_TIME_ClockStateWaitingForStartTime, 0, 1));
    EXPECT_EQ(OMX_ErrorBadParameter, rig.SetState(static_cast<OMX_TIME_CLOCKSTATE>(7)));
    EXPECT_EQ(Lines{}, rig.log.Lines());
    rig.SetState(OMX_TIME_ClockStateStopped);
    rig.Close();
  });
}

// A stop cuts the port thread's wait short, lets it answer its request and
// returns once the thread has drained its queue; the clock can run again.
TEST(ClockComp, StopDrainsThePortThreadsAndTheClockRunsAgain) {
  RunInKernel([] {
    KitCounts before = KitCountsNow();
    ClockRig rig;
    rig.Open({0});
    rig.log.StampTicks(true);
    rig.SetState(OMX_TIME_ClockStateRunning, 0);
    rig.Give(0, 0);
    rig.Request(0, 10000000, 0);
    KnSleep(100);
    KnTick stopAt = KnGetTicks();
    EXPECT_EQ(OMX_ErrorNone, rig.SetState(OMX_TIME_ClockStateStopped));
    EXPECT_LE(KnGetTicks() - stopAt, 4u);  // at most one sleep slice
    EXPECT_EQ(OMX_TIME_ClockStateStopped, rig.State());
    TASK_ASSERT(ASSERT_EQ(1u, rig.log.Lines().size()));
    EXPECT_EQ(0u, rig.log.Lines()[0].rfind("FillBufferDone(p0.0)@", 0));
    EXPECT_GT(ClockRig::Time(rig.bufs[0][0])->nOffset, 9000000);  // answered far too early
    rig.log.Clear();
    rig.SetState(OMX_TIME_ClockStateRunning, 0);
    KnTick start = KnGetTicks();
    rig.Give(0, 1);
    rig.Request(0, 250000, 0);
    KnSleep(1000);
    EXPECT_EQ(Lines{"FillBufferDone(p0.1)@" + std::to_string(start + 256)}, rig.log.Lines());
    rig.SetState(OMX_TIME_ClockStateStopped);
    rig.Close();
    ExpectNoLeaks(before);
  });
}

// Switching the reference clock keeps the media-time line; a new reference
// time moves the anchor of the active clock.
TEST(ClockComp, ReferenceClocksCarryTheLine) {
  RunInKernel([] {
    ClockRig rig;
    rig.Open({0});
    rig.SetState(OMX_TIME_ClockStateRunning, 3000000);
    KnSleep(1024);
    OMX_TIME_CONFIG_TIMESTAMPTYPE audio = {sizeof audio, {}, 0, 7000000};
    OMX_SetConfig(rig.h, OMX_IndexConfigTimeCurrentAudioReference, &audio);
    EXPECT_EQ(4000000, rig.MediaTime());  // only the active record counts
    OMX_TIME_CONFIG_ACTIVEREFCLOCKTYPE ref = {sizeof ref, {}, OMX_TIME_RefClockAudio};
    OMX_SetConfig(rig.h, OMX_IndexConfigTimeActiveRefClock, &ref);
    EXPECT_EQ(4000000, rig.MediaTime());
    audio.nTimestamp = 9000000;
    OMX_SetConfig(rig.h, OMX_IndexConfigTimeCurrentAudioReference, &audio);
    EXPECT_EQ(9000000, rig.MediaTime());
    ref.eClock = OMX_TIME_RefClockNone;
    OMX_GetConfig(rig.h, OMX_IndexConfigTimeActiveRefClock, &ref);
    EXPECT_EQ(OMX_TIME_RefClockAudio, ref.eClock);
    rig.SetState(OMX_TIME_ClockStateStopped);
    rig.Close();
  });
}

// A reference clock other than none, audio or video is refused and the
// active one stays, also for words beyond the enumeration's values (the
// record is filled as a caller's word, not through the enumeration).
TEST(ClockComp, UnknownReferenceClockIsRefused) {
  const OMX_U32 words[] = {3, 0x7FFFFFFEu, 0x80000000u, 0xEDEDEDEDu, 0xFFFFFFFFu};
  RunInKernel([&] {
    ClockRig rig;
    rig.Open({0});
    rig.SetState(OMX_TIME_ClockStateRunning, 3000000);
    OMX_TIME_CONFIG_ACTIVEREFCLOCKTYPE ref = {sizeof ref, {}, OMX_TIME_RefClockVideo};
    TASK_ASSERT(
        ASSERT_EQ(OMX_ErrorNone, OMX_SetConfig(rig.h, OMX_IndexConfigTimeActiveRefClock, &ref)));
    for (OMX_U32 word : words) {
      std::memcpy(&ref.eClock, &word, sizeof word);
      EXPECT_EQ(OMX_ErrorBadParameter,
                OMX_SetConfig(rig.h, OMX_IndexConfigTimeActiveRefClock, &ref))
          << std::hex << word;
      ref.eClock = OMX_TIME_RefClockNone;
      OMX_GetConfig(rig.h, OMX_IndexConfigTimeActiveRefClock, &ref);
      EXPECT_EQ(OMX_TIME_RefClockVideo, ref.eClock) << std::hex << word;
      EXPECT_EQ(3000000, rig.MediaTime()) << std::hex << word;
    }
    rig.SetState(OMX_TIME_ClockStateStopped);
    rig.Close();
  });
}

// While the clock is stopped, a buffer given in Executing comes straight
// back; one given in Pause waits and comes back on the resume.
TEST(ClockComp, BuffersGivenWhileStoppedComeBack) {
  RunInKernel([] {
    ClockRig rig;
    rig.Open({0});
    rig.Give(0, 0);
    EXPECT_EQ(Lines{"FillBufferDone(p0.0)"}, rig.log.Lines());
    OMX_SendCommand(rig.h, OMX_CommandStateSet, OMX_StatePause, nullptr);
    rig.log.Clear();
    rig.Give(0, 1);
    rig.Give(0, 2);
    EXPECT_EQ(Lines{}, rig.log.Lines());
    OMX_SendCommand(rig.h, OMX_CommandStateSet, OMX_StateExecuting, nullptr);
    EXPECT_EQ(
        (Lines{"CmdComplete(StateSet, Executing)", "FillBufferDone(p0.1)", "FillBufferDone(p0.2)"}),
        rig.log.Lines());
    rig.log.Clear();
    OMX_SendCommand(rig.h, OMX_CommandFlush, OMX_ALL, nullptr);  // completes without buffers
    EXPECT_EQ((Lines{"CmdComplete(Flush, 0)", "CmdComplete(Flush, 1)", "CmdComplete(Flush, 2)",
                     "CmdComplete(Flush, 3)"}),
              rig.log.Lines());
    rig.Close();
  });
}

// A flush gives back what waits on the flushed port, the buffers kept
// for a scale change too; the other ports keep theirs.
TEST(ClockComp, FlushReturnsTheBuffersWaitingOnThePort) {
  RunInKernel([] {
    ClockRig rig;
    rig.Open({0, 1});
    EXPECT_EQ(OMX_ErrorNone, rig.SetState(OMX_TIME_ClockStateWaitingForStartTime, 0, 0x3));
    rig.Give(0, 0);
    rig.Give(0, 1, OMX_TIME_UpdateScaleChanged);
    rig.Give(1, 0);
    EXPECT_EQ(Lines{}, rig.log.Lines());
    OMX_SendCommand(rig.h, OMX_CommandFlush, 0, nullptr);
    EXPECT_EQ((Lines{"FillBufferDone(p0.0)", "FillBufferDone(p0.1)", "CmdComplete(Flush, 0)"}),
              rig.log.Lines());
    rig.SetState(OMX_TIME_ClockStateStopped);
    rig.Close();
  });
}

TEST(ClockComp, ParametersOfTheFourTimePorts) {
  RunInKernel([] {
    OMX_Init();
    CallbackLog log;
    OMX_HANDLETYPE h = nullptr;
    OMX_GetHandle(&h, const_cast<char*>("OMX.zoze.clock.binary"), &log, log.Callbacks());
    OMX_PORT_PARAM_TYPE ports{};
    EXPECT_EQ(OMX_ErrorNone, OMX_GetParameter(h, OMX_IndexParamOtherInit, &ports));
    EXPECT_EQ(4u, ports.nPorts);
    EXPECT_EQ(0u, ports.nStartPortNumber);
    OMX_PARAM_PORTDEFINITIONTYPE def{};
    def.nPortIndex = 3;
    EXPECT_EQ(OMX_ErrorNone, OMX_GetParameter(h, OMX_IndexParamPortDefinition, &def));
    EXPECT_EQ(OMX_DirOutput, def.eDir);
    EXPECT_EQ(OMX_PortDomainOther, def.eDomain);
    EXPECT_EQ(4u, def.nBufferCountActual);
    EXPECT_EQ(sizeof(OMX_TIME_MEDIATIMETYPE), def.nBufferSize);
    def.nPortIndex = 4;
    EXPECT_EQ(OMX_ErrorBadPortIndex, OMX_GetParameter(h, OMX_IndexParamPortDefinition, &def));
    OMX_OTHER_PARAM_PORTFORMATTYPE f = {sizeof f, {}, 2, 1, OMX_OTHER_FormatTime};
    EXPECT_EQ(OMX_ErrorNoMore, OMX_GetParameter(h, OMX_IndexParamOtherPortFormat, &f));
    f.nIndex = 0;
    f.eFormat = OMX_OTHER_FormatPower;
    EXPECT_EQ(OMX_ErrorBadParameter, OMX_SetParameter(h, OMX_IndexParamOtherPortFormat, &f));
    OMX_PARAM_COMPONENTROLETYPE role{};
    EXPECT_EQ(OMX_ErrorNone, OMX_GetParameter(h, OMX_IndexParamStandardComponentRole, &role));
    EXPECT_STREQ("clock.binary", reinterpret_cast<char*>(role.cRole));
    OMX_FreeHandle(h);
    OMX_Deinit();
  });
}

// Four port threads "clock" and the component's own thread while it lives;
// nothing of it afterwards.
TEST(ClockComp, TeardownLeavesNothingBehind) {
  RunInKernel([] {
    KitCounts before = KitCountsNow();
    OMX_Init();
    OMX_HANDLETYPE h = nullptr;
    OMX_GetHandle(&h, const_cast<char*>("OMX.zoze.clock.binary"), nullptr, nullptr);
    Lines names;
    for (KnTask* t : KnListTasks())
      if (KnTaskGetState(t) != KN_TASK_TERMINATED) names.emplace_back(KnTaskName(t));
    EXPECT_EQ(4, std::count(names.begin(), names.end(), "clock"));
    EXPECT_EQ(1, std::count(names.begin(), names.end(), "clock.binary"));
    OMX_FreeHandle(h);
    OMX_Deinit();
    ExpectNoLeaks(before);
  });
}

}  // namespace
