// Tests of the camera component, got from the core by its name, over the
// camera driver model: viewfinder frames from one running stream, a still
// capture that pauses the component and a multishot's next shot, video
// recording that needs a buffer on both ports and fills both from one
// sensor frame, a sensor that stops delivering, the settings as they reach
// the driver, the parameters, buffers painted black, and a teardown that
// leaves no thread, event, queue, block or powered sensor behind.
#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "CameraPattern.h"
#include "Harness.h"
#include "MediaTest.h"
#include "SVXCamera.h"
#include "camkit/CamKit.h"
#include "camkit/CamKitSim.h"
#include "jpegcodec/JpegCodec.h"

namespace {

// Value-initialises the record, so fields a test doesn't set go out as zero, and fills nSize. The
// port index is written where the type has that member, so records with and without a port share
// this helper. OMX_ALL is the default: the white balance case succeeds with it and is refused on
// port 0.
template <typename T>
T Rec(OMX_U32 port = OMX_ALL) {
  T r{};
  r.nSize = sizeof r;
  if constexpr (requires { r.nPortIndex; }) r.nPortIndex = port;
  return r;
}

// One camera component with its callback log and buffers. A test calls Open, sets the ports up
// while the component is still Loaded, calls Start if it wants frames, then Give and AwaitLines,
// and ends with Close, whose checks need the counts taken in Open. Buffers are found as
// bufs[port][n], where port 0 is the viewfinder and port 1 the capture port.
struct CameraRig {
  OMX_HANDLETYPE h = nullptr;
  CallbackLog log;
  std::vector<OMX_BUFFERHEADERTYPE*> bufs[2];
  KitCounts before;

  void Open() {
    // The driver model is reset before the counts are taken and the core is started, so calls and
    // faults left by an earlier test don't show up here, and what the core and the component
    // create from now on is measured against the counts in Close.
    CamKitReset();
    before = KitCountsNow();
    OMX_Init();
    EXPECT_EQ(OMX_ErrorNone,
              OMX_GetHandle(&h, const_cast<char*>("OMX.zoze.camera"), &log, log.Callbacks()));
  }

  // Port `port` as a w x h picture of (compression, colour).
  void SetPort(OMX_U32 port, OMX_U32 w, OMX_U32 hgt, OMX_COLOR_FORMATTYPE color,
               OMX_U32 compression = 0) {
    // Reads the definition first and writes it back whole, so the fields not changed here, such as
    // the buffer count, keep the component's values.
    OMX_PARAM_PORTDEFINITIONTYPE d = Rec<OMX_PARAM_PORTDEFINITIONTYPE>(port);
    OMX_GetParameter(h, OMX_IndexParamPortDefinition, &d);
    d.format.video.nFrameWidth = w;
    d.format.video.nFrameHeight = hgt;
    d.format.video.eColorFormat = color;
    // The port's video fields carry stills too: a JPEG port passes OMX_IMAGE_CodingJPEG through
    // this cast together with an unused colour format, while a raw port leaves the compression 0
    // and names its colour.
    d.format.video.eCompressionFormat = static_cast<OMX_VIDEO_CODINGTYPE>(compression);
    EXPECT_EQ(OMX_ErrorNone, OMX_SetParameter(h, OMX_IndexParamPortDefinition, &d));
  }

  // With capturing switched on, oneShot true makes the next capture buffer a still and false makes
  // the passes video recording. A finished still sets the flag back to false, so a test sets it
  // again before another shot.
  void SensorMode(OMX_BOOL oneShot, OMX_U32 w = 240, OMX_U32 hgt = 320) {
    OMX_PARAM_SENSORMODETYPE m = Rec<OMX_PARAM_SENSORMODETYPE>();
    m.bOneShot = oneShot;
    m.sFrameSize.nWidth = w;
    m.sFrameSize.nHeight = hgt;
    EXPECT_EQ(OMX_ErrorNone, OMX_SetParameter(h, OMX_IndexParamCommonSensorMode, &m));
  }

  // Hands the result back instead of checking it, so the caller states what it expects. It sends
  // records that hold just a flag, here the capturing switch and the pause after a capture.
  OMX_ERRORTYPE Bool(OMX_U32 index, OMX_BOOL on) {
    OMX_CONFIG_BOOLEANTYPE b{sizeof b, {}, on};
    return OMX_SetConfig(h, static_cast<OMX_INDEXTYPE>(index), &b);
  }

  // Idle with `count[port]` buffers of `size[port]` on ports 0 and 1 (a
  // port without buffers is disabled, as is port 2), then Executing.
  void Start(std::array<OMX_U32, 2> count, std::array<OMX_U32, 2> size) {
    // Counts and disabled ports are settled before the Idle command, because a component reaches
    // Idle only once its enabled ports have their buffers. An enabled port left without buffers
    // would hold the transition up.
    for (OMX_U32 port = 0; port < 2; ++port) {
      if (count[port] == 0) {
        OMX_SendCommand(h, OMX_CommandPortDisable, port, nullptr);
        continue;
      }
      if (count[port] == 1) continue;  // the default
      OMX_PARAM_PORTDEFINITIONTYPE d = Rec<OMX_PARAM_PORTDEFINITIONTYPE>(port);
      OMX_GetParameter(h, OMX_IndexParamPortDefinition, &d);
      d.nBufferCountActual = count[port];
      OMX_SetParameter(h, OMX_IndexParamPortDefinition, &d);
    }
    OMX_SendCommand(h, OMX_CommandPortDisable, 2, nullptr);
    // The command comes before the allocations on purpose: OpenMAX hands buffers over while the
    // change from Loaded to Idle is pending, and the last one lets it complete.
    OMX_SendCommand(h, OMX_CommandStateSet, OMX_StateIdle, nullptr);
    for (OMX_U32 port = 0; port < 2; ++port) {
      for (OMX_U32 n = 0; n < count[port]; ++n) {
        OMX_BUFFERHEADERTYPE* hdr = nullptr;
        EXPECT_EQ(OMX_ErrorNone, OMX_AllocateBuffer(h, &hdr, port, nullptr, size[port]));
        // The label is the name the log prints for this header, so the second viewfinder buffer
        // appears as FillBufferDone(vf1) and the first capture buffer as FillBufferDone(cap0).
        log.Label(hdr, (port == 0 ? "vf" : "cap") + std::to_string(n));
        bufs[port].push_back(hdr);
      }
    }
    OMX_SendCommand(h, OMX_CommandStateSet, OMX_StateExecuting, nullptr);
    EXPECT_EQ(OMX_StateExecuting, State());
    // Drops the completions of the set-up commands, so the line counts a test waits for start at
    // zero.
    log.Clear();
  }

  // Starts from Invalid, so a call that writes nothing can't pass for the state a test expects.
  OMX_STATETYPE State() {
    OMX_STATETYPE s = OMX_StateInvalid;
    OMX_GetState(h, &s);
    return s;
  }

  // Success means the component took the buffer. The filled buffer is reported later through the
  // log.
  void Give(OMX_U32 port, OMX_U32 n) {
    EXPECT_EQ(OMX_ErrorNone, OMX_FillThisBuffer(h, bufs[port][n]));
  }

  // Sleeps until the log has `lines` lines, at most `ms` milliseconds.
  void AwaitLines(size_t lines, int ms = 2000) {
    // The count covers everything since the last Clear, not just new lines: after one buffer has
    // come back, waiting for two more means asking for 3. Running out of time fails nothing here;
    // the comparison of the log that follows shows what is missing.
    for (int t = 0; t < ms && log.Lines().size() < lines; t += 20) KnSleep(20);
  }

  // Works from Executing, Pause, Idle or, in tests that never call Start, Loaded. Idle is not
  // requested twice, and the Loaded command goes out before the buffers are freed because that
  // transition completes as they are released.
  void Close() {
    if (State() != OMX_StateIdle) OMX_SendCommand(h, OMX_CommandStateSet, OMX_StateIdle, nullptr);
    OMX_SendCommand(h, OMX_CommandStateSet, OMX_StateLoaded, nullptr);
    for (OMX_U32 port = 0; port < 2; ++port)
      for (OMX_BUFFERHEADERTYPE* hdr : bufs[port]) OMX_FreeBuffer(h, port, hdr);
    EXPECT_EQ(OMX_StateLoaded, State());
    OMX_FreeHandle(h);
    OMX_Deinit();
    // Checked after the handle is freed, since the sensor is powered from the moment the handle is
    // got. The leak check comes last, when the core is shut down as well.
    EXPECT_FALSE(CamKitPowered(0));
    EXPECT_FALSE(CamKitStreaming());
    ExpectNoLeaks(before);
  }
};

// Three frames must come from a single stream set-up, so the driver call that starts the
// viewfinder is counted over the whole test and expected once.
TEST(Camera, ViewfinderFillsEachBufferFromOneRunningStream) {
  RunInKernel([] {
    CameraRig rig;
    rig.Open();
    // Getting the handle is enough to initialise the driver and power sensor 0; no state change
    // has been asked for yet.
    EXPECT_EQ((Lines{"HAL_CAM_Init(0)", "HAL_CAM_Ctrl(0, sensor 0, on 1)"}), CamKitCalls());
    rig.SetPort(0, 176, 144, OMX_COLOR_FormatYUV420Planar);
    // 38016 is one 176 x 144 picture in YUV 4:2:0: 25344 bytes of luma and 12672 of chroma. Count
    // 0 disables the capture port.
    rig.Start({2, 0}, {38016, 0});
    rig.Give(0, 0);
    rig.AwaitLines(1);
    EXPECT_EQ(Lines{"FillBufferDone(vf0)"}, rig.log.Lines());
    OMX_BUFFERHEADERTYPE* b = rig.bufs[0][0];
    // Stops here on a wrong length, because the comparison below reads exactly this many bytes.
    ASSERT_EQ(38016u, b->nFilledLen);
    EXPECT_TRUE(std::equal(b->pBuffer, b->pBuffer + 38016,
                           CameraPattern(SVX_CAM_FMT_YUV420P, 0, 176, 144).begin()));
    // Given in the order vf1, vf0, and expected back in that order. So vf0 holds the newest frame,
    // which is why it is compared with the model's last frame and must carry the later time stamp.
    rig.Give(0, 1);
    rig.Give(0, 0);
    rig.AwaitLines(3);
    EXPECT_EQ((Lines{"FillBufferDone(vf0)", "FillBufferDone(vf1)", "FillBufferDone(vf0)"}),
              rig.log.Lines());
    const std::vector<OMX_U8> last =
        CameraPattern(SVX_CAM_FMT_YUV420P, static_cast<uint32_t>(CamKitLastFrame()), 176, 144);
    EXPECT_TRUE(std::equal(b->pBuffer, b->pBuffer + 38016, last.begin()));
    EXPECT_GT(b->nTimeStamp, rig.bufs[0][1]->nTimeStamp);
    EXPECT_EQ(Lines{"HAL_CAM_Ctrl(6, size 5, fmt 1, sensor 0)"},
              CamKitCallsStarting("HAL_CAM_Ctrl(6"));
    rig.Close();
  });
}

// The first shot goes through the full capture set-up. The second, taken after the automatic
// pause, must use the driver's next-shot action alone, so the calls are examined from a fresh mark
// for each shot.
TEST(Camera, StillCapturePausesAndTheNextShotReusesTheSetUp) {
  RunInKernel([] {
    CameraRig rig;
    rig.Open();
    rig.SetPort(1, 640, 480, OMX_COLOR_FormatUnused, OMX_IMAGE_CodingJPEG);
    rig.Start({0, 1}, {0, 262144});
    rig.SensorMode(OMX_TRUE, 640, 480);
    EXPECT_EQ(OMX_ErrorNone, rig.Bool(OMX_IndexConfigCapturing, OMX_TRUE));
    // Makes the component go to Pause by itself after the picture, which is the second line
    // awaited below.
    EXPECT_EQ(OMX_ErrorNone, rig.Bool(OMX_IndexAutoPauseAfterCapture, OMX_TRUE));
    size_t mark = CamKitMark();
    rig.Give(1, 0);
    rig.AwaitLines(2);
    EXPECT_EQ((Lines{"FillBufferDone(cap0)", "CmdComplete(StateSet, Pause)"}), rig.log.Lines());
    // Action 14 is the one the zoom step sends in the settings test; with no zoom set it carries
    // 256. The capture follows with the buffer's 262144 bytes as its room, and the length the
    // driver reports must be the one in the buffer header.
    EXPECT_EQ(
        (Lines{"HAL_CAM_Ctrl(14, 256, 0)", "HAL_CAM_Ctrl(5, size 2, fmt 4, sensor 0, room 262144)",
               "picture (" + std::to_string(rig.bufs[1][0]->nFilledLen) + ", 0)"}),
        CamKitCalls(mark));
    OMX_BUFFERHEADERTYPE* b = rig.bufs[1][0];
    // Parses the header of what was delivered, so the test depends on a real JPEG of the requested
    // size and not just on a non-zero length.
    const JPEG_INPUT_T in{b->pBuffer, b->nFilledLen, 1, nullptr};
    JPEG_INFO_T info{};
    EXPECT_EQ(JPEG_OK, JPEG_Hantro_DecHeader(&in, &info));
    EXPECT_EQ(640, info.width);
    EXPECT_EQ(480, info.height);
    OMX_PARAM_SENSORMODETYPE m = Rec<OMX_PARAM_SENSORMODETYPE>();
    OMX_GetParameter(rig.h, OMX_IndexParamCommonSensorMode, &m);
    EXPECT_EQ(OMX_FALSE, m.bOneShot) << "the next still asks for one-shot again";
    // The next shot of a multishot: no new set-up, the driver's next-shot
    // action.
    rig.log.Clear();
    // Set while the component is still paused, so the mode is in place before Executing lets the
    // next buffer start a shot.
    rig.SensorMode(OMX_TRUE, 640, 480);
    OMX_SendCommand(rig.h, OMX_CommandStateSet, OMX_StateExecuting, nullptr);
    mark = CamKitMark();
    rig.Give(1, 0);
    rig.AwaitLines(3);
    EXPECT_EQ((Lines{"CmdComplete(StateSet, Executing)", "FillBufferDone(cap0)",
                     "CmdComplete(StateSet, Pause)"}),
              rig.log.Lines());
    EXPECT_EQ(Lines{"HAL_CAM_Ctrl(9, room 262144)"}, CamKitCallsStarting("HAL_CAM_Ctrl(9", mark));
    EXPECT_EQ(Lines{}, CamKitCallsStarting("HAL_CAM_Ctrl(5", mark));
    rig.Close();
  });
}

TEST(Camera, RecordingWaitsForBothBuffersAndFillsThemFromOneSensorFrame) {
  RunInKernel([] {
    CameraRig rig;
    rig.Open();
    rig.SetPort(0, 176, 144, OMX_COLOR_Format16bitRGB565);
    rig.SetPort(1, 320, 240, OMX_COLOR_FormatYUV420SemiPlanar);
    // One buffer per port: RGB565 takes two bytes a pixel, 50688 in all, and the semi-planar
    // recording picture one and a half, 115200.
    rig.Start({1, 1}, {176 * 144 * 2, 320 * 240 * 3 / 2});
    rig.SensorMode(OMX_FALSE, 320, 240);
    EXPECT_EQ(OMX_ErrorNone, rig.Bool(OMX_IndexConfigCapturing, OMX_TRUE));
    rig.Give(0, 0);
    // Nothing signals that a buffer is being held, so the test gives the component ample time to
    // return it wrongly.
    KnSleep(500);
    EXPECT_EQ(Lines{}, rig.log.Lines()) << "a viewfinder buffer alone waits";
    rig.Give(1, 0);
    rig.AwaitLines(2);
    EXPECT_EQ((Lines{"FillBufferDone(vf0)", "FillBufferDone(cap0)"}), rig.log.Lines());
    // One driver call describes both outputs: size 3 and fmt 2 belong to the 320 x 240 capture
    // port, the main size and format to the 176 x 144 viewfinder.
    EXPECT_EQ(Lines{"HAL_CAM_Ctrl(8, size 3, fmt 2, sensor 0, main size 5, main fmt 0)"},
              CamKitCallsStarting("HAL_CAM_Ctrl(8"));
    // Both buffers are compared with the same frame number, which proves they were filled from one
    // sensor frame. Comparing whole vectors checks nFilledLen as well.
    const uint32_t n = static_cast<uint32_t>(CamKitLastFrame());
    OMX_BUFFERHEADERTYPE* vf = rig.bufs[0][0];
    OMX_BUFFERHEADERTYPE* cap = rig.bufs[1][0];
    EXPECT_EQ(CameraPattern(SVX_CAM_FMT_RGB565, n, 176, 144),
              std::vector<OMX_U8>(vf->pBuffer, vf->pBuffer + vf->nFilledLen));
    EXPECT_EQ(CameraPattern(SVX_CAM_FMT_YUV420SP, n, 320, 240),
              std::vector<OMX_U8>(cap->pBuffer, cap->pBuffer + cap->nFilledLen));
    // Capture stopped while recording: buffers wait until the component
    // leaves Executing, and then come back.
    EXPECT_EQ(OMX_ErrorNone, rig.Bool(OMX_IndexConfigCapturing, OMX_FALSE));
    rig.log.Clear();
    // Without capturing even a viewfinder buffer gets no frame in this mode; the Idle command
    // below must bring it back ahead of its own completion.
    rig.Give(0, 0);
    KnSleep(300);
    EXPECT_EQ(Lines{}, rig.log.Lines());
    OMX_SendCommand(rig.h, OMX_CommandStateSet, OMX_StateIdle, nullptr);
    EXPECT_EQ((Lines{"FillBufferDone(vf0)", "CmdComplete(StateSet, Idle)"}), rig.log.Lines());
    EXPECT_EQ(1u, CamKitCallsStarting("HAL_CAM_Ctrl(11").size()) << "the camera stopped";
    rig.Close();
  });
}

// With a still taken (the camera set up for the next shot), a recording
// pass asks nothing of the sensor: both buffers wait in their queues until
// the component leaves Executing, and then come back empty.
TEST(Camera, ARecordingPassAfterAStillLeavesItsBuffersQueued) {
  RunInKernel([] {
    CameraRig rig;
    rig.Open();
    rig.SetPort(0, 176, 144, OMX_COLOR_Format16bitRGB565);
    rig.SetPort(1, 640, 480, OMX_COLOR_FormatUnused, OMX_IMAGE_CodingJPEG);
    rig.Start({1, 1}, {176 * 144 * 2, 262144});
    rig.SensorMode(OMX_TRUE, 640, 480);
    EXPECT_EQ(OMX_ErrorNone, rig.Bool(OMX_IndexConfigCapturing, OMX_TRUE));
    rig.Give(1, 0);
    // The pause after a capture was not switched on, so one line is all that comes and the
    // component stays in Executing for the recording pass.
    rig.AwaitLines(1);
    EXPECT_EQ(Lines{"FillBufferDone(cap0)"}, rig.log.Lines());
    rig.log.Clear();
    // Capturing is still on, so clearing one-shot is what turns the next buffers into a recording
    // pass.
    rig.SensorMode(OMX_FALSE, 640, 480);
    const size_t mark = CamKitMark();
    rig.Give(0, 0);
    rig.Give(1, 0);
    KnSleep(300);
    EXPECT_EQ(Lines{}, rig.log.Lines());
    EXPECT_EQ(Lines{}, CamKitCallsStarting("HAL_CAM_Ctrl(8", mark)) << "no frame asked for";
    OMX_SendCommand(rig.h, OMX_CommandStateSet, OMX_StateIdle, nullptr);
    rig.AwaitLines(3);
    Lines back = rig.log.Lines();
    // The order in which the two ports give their buffers back is left open, so the lines are
    // sorted before they are compared.
    std::sort(back.begin(), back.end());
    EXPECT_EQ((Lines{"CmdComplete(StateSet, Idle)", "FillBufferDone(cap0)", "FillBufferDone(vf0)"}),
              back);
    EXPECT_EQ(0u, rig.bufs[0][0]->nFilledLen);
    // The capture buffer carried the length of the still before it was queued again, so the
    // component has to clear it on return.
    EXPECT_EQ(0u, rig.bufs[1][0]->nFilledLen);
    rig.Close();
  });
}

// A stalled sensor must give one timeout error and one register dump, after which buffers are
// queued without a new attempt. Going to Idle returns them, and Executing works again once the
// sensor delivers.
TEST(Camera, SensorThatStopsDeliveringFailsTheCameraUntilItIsStoppedAndRestarted) {
  RunInKernel([] {
    CameraRig rig;
    rig.Open();
    rig.SetPort(0, 176, 144, OMX_COLOR_FormatYUV420Planar);
    rig.Start({2, 0}, {38016, 0});
    CamKitSetStalled(true);
    const KnTick start = KnGetTicks();
    rig.Give(0, 0);
    // The default wait would end before the component's own timeout of about six seconds, so a
    // longer limit is passed.
    rig.AwaitLines(1, 8000);
    EXPECT_EQ(Lines{"Error(Timeout, 0)"}, rig.log.Lines());
    // There are 1024 ticks to a second, so 6000 ms are 6144 ticks. This guards against the error
    // coming too early.
    EXPECT_GE(KnGetTicks() - start, 6000u * 1024 / 1000);
    EXPECT_EQ(1u, CamKitCallsStarting("HAL_CAM_DumpRegisters").size());
    rig.Give(0, 1);  // failed: queued, no pass
    KnSleep(300);
    EXPECT_EQ(Lines{"Error(Timeout, 0)"}, rig.log.Lines());
    OMX_SendCommand(rig.h, OMX_CommandStateSet, OMX_StateIdle, nullptr);
    // The log was not cleared, so the error still leads. The stuck buffer and the one queued after
    // the failure come back in the order given, before Idle completes.
    EXPECT_EQ((Lines{"Error(Timeout, 0)", "FillBufferDone(vf0)", "FillBufferDone(vf1)",
                     "CmdComplete(StateSet, Idle)"}),
              rig.log.Lines());
    CamKitSetStalled(false);
    rig.log.Clear();
    OMX_SendCommand(rig.h, OMX_CommandStateSet, OMX_StateExecuting, nullptr);
    rig.Give(0, 0);
    rig.AwaitLines(2);
    EXPECT_EQ((Lines{"CmdComplete(StateSet, Executing)", "FillBufferDone(vf0)"}), rig.log.Lines());
    EXPECT_EQ(38016u, rig.bufs[0][0]->nFilledLen);
    rig.Close();
  });
}

// One settings call: `set` makes it on the handle, `result` is what it must return and `driver`
// lists exactly the driver calls it may cause. An empty list means the driver hears nothing;
// `what` names the case when it fails.
struct ConfigCase {
  const char* what;
  std::function<OMX_ERRORTYPE(OMX_HANDLETYPE)> set;
  OMX_ERRORTYPE result;
  Lines driver;
};

TEST(Camera, SettingsReachTheDriverInItsValuesAndOnlyAcceptedOnesAreKept) {
  // Binds an index and its own copy of the record into a call that can run later. The lambda is
  // mutable because OMX_SetConfig takes a pointer to non-const data.
  auto cfg = [](OMX_U32 index, auto rec) {
    return [index, rec](OMX_HANDLETYPE h) mutable {
      return OMX_SetConfig(h, static_cast<OMX_INDEXTYPE>(index), &rec);
    };
  };
  auto wb = Rec<OMX_CONFIG_WHITEBALCONTROLTYPE>();
  wb.eWhiteBalControl = OMX_WhiteBalControlIncandescent;
  auto wbPort0 = wb;
  wbPort0.nPortIndex = 0;
  auto effect = Rec<OMX_CONFIG_DIGITALEFFECTTYPEZV>();
  // The driver receives 4, while the read-back at the end expects the whole word including 0x100:
  // the component keeps what the caller set, not the reduced value.
  effect.nEffect = 0x100 | OMX_CAMERA_EFFECT_SEPIA;  // only the low byte counts
  auto gpen = Rec<OMX_CONFIG_DIGITALEFFECTTYPEZV>();
  gpen.nEffect = OMX_CAMERA_EFFECT_GPEN;
  auto rot = Rec<OMX_CONFIG_ROTATIONTYPE>();
  rot.nRotation = 270;
  auto ev = Rec<OMX_CONFIG_EXPOSUREVALUETYPE>();
  ev.eMetering = OMX_MeteringModeAverage;
  ev.nSensitivity = 150;
  // The number of steps has to be set before a step is chosen: step 8 lies within 16 and reaches
  // the driver as 171, step 17 lies beyond and is refused without a driver call.
  auto steps = Rec<OMX_CONFIG_CAMERADIGITALZOOMTOTALSTEPNUMZV>();
  steps.nTotalZoomSteps = 16;
  auto step8 = Rec<OMX_CONFIG_CAMERADIGITALZOOMCURRENTSTEPNUMZV>();
  step8.nCurrentStep = 8;
  auto step17 = Rec<OMX_CONFIG_CAMERADIGITALZOOMCURRENTSTEPNUMZV>();
  step17.nCurrentStep = 17;
  auto flash = Rec<OMX_IMAGE_PARAM_FLASHCONTROLTYPE>();
  flash.eFlashControl = OMX_IMAGE_FlashControlAuto;
  auto region = Rec<OMX_CONFIG_FOCUSREGIONTYPE>();
  // The two chosen zones appear as the first and last of the nine flags sent to the driver, and
  // they decide which zones the focus status reports at the end of the test.
  region.bCenter = region.bBottomRight = OMX_TRUE;
  auto scene = Rec<OMX_CONFIG_SCENEMODETYPEZV>();
  scene.nSceneMode = 9;
  auto bright = Rec<OMX_CONFIG_BRIGHTNESSTYPE>();
  bright.nBrightness = 60;
  // The cases run in this order on one component and build on each other, as with the zoom steps,
  // so a new case should not be placed between dependent ones or change a value read back
  // afterwards.
  const ConfigCase cases[] = {
      {"white balance",
       cfg(OMX_IndexConfigCommonWhiteBalance, wb),
       OMX_ErrorNone,
       {"HAL_CAM_Ctrl(34, 4, 0)"}},
      {"white balance on port 0",
       cfg(OMX_IndexConfigCommonWhiteBalance, wbPort0),
       OMX_ErrorNoMore,
       {}},
      {"effect",
       cfg(OMX_IndexConfigDigitalEffect, effect),
       OMX_ErrorNone,
       {"HAL_CAM_Ctrl(32, 4, 0)"}},
      {"effect the sensor lacks", cfg(OMX_IndexConfigDigitalEffect, gpen), OMX_ErrorHardware, {}},
      {"rotation",
       cfg(OMX_IndexConfigCommonRotate, rot),
       OMX_ErrorNone,
       {"HAL_CAM_Ctrl(38, 3, 0)"}},
      {"exposure value",
       cfg(OMX_IndexConfigCommonExposureValue, ev),
       OMX_ErrorNone,
       {"HAL_CAM_Ctrl(36, 16, 0)", "HAL_CAM_Ctrl(37, 3, 0)"}},
      {"zoom steps", cfg(OMX_IndexConfigDigitalZoomStepNumber, steps), OMX_ErrorNone, {}},
      {"zoom step",
       cfg(OMX_IndexConfigDigitalZoomStep, step8),
       OMX_ErrorNone,
       {"HAL_CAM_Ctrl(14, 171, 0)"}},
      {"zoom step beyond the steps",
       cfg(OMX_IndexConfigDigitalZoomStep, step17),
       OMX_ErrorBadParameter,
       {}},
      {"flash",
       cfg(OMX_IndexConfigFlashControl, flash),
       OMX_ErrorNone,
       {"HAL_CAM_Ctrl(17, 1, 0)", "HAL_CAM_Ctrl(18, 1, 0)"}},
      {"focus region",
       cfg(OMX_IndexConfigCommonFocusRegion, region),
       OMX_ErrorNone,
       {"HAL_CAM_Ctrl(20, region 1 0 0 0 0 0 0 0 1, 0)"}},
      {"scene, recorded by the mirror operation",
       cfg(OMX_IndexConfigSceneMode, scene),
       OMX_ErrorNone,
       {}},
      {"brightness the driver fails",
       [&](OMX_HANDLETYPE h) {
         // The fault is armed inside the call, so it hits this case and not an earlier one. The
         // line with the arrow is the driver's failure in the model's log.
         CamKitFailNext(ACTION_CAM_SetBrightness, HAL_CAM_ERROR_OTHERS);
         return cfg(OMX_IndexConfigCommonBrightness, bright)(h);
       },
       OMX_ErrorHardware,
       {"HAL_CAM_Ctrl(24, 60, 0)", "  -> 3"}},
  };
  RunInKernel([&] {
    CameraRig rig;
    rig.Open();
    for (const ConfigCase& c : cases) {
      // A new mark for each case keeps the calls of earlier ones out of the comparison.
      const size_t mark = CamKitMark();
      EXPECT_EQ(c.result, c.set(rig.h)) << c.what;
      EXPECT_EQ(c.driver, CamKitCalls(mark)) << c.what;
    }
    auto got = Rec<OMX_CONFIG_WHITEBALCONTROLTYPE>();
    OMX_GetConfig(rig.h, OMX_IndexConfigCommonWhiteBalance, &got);
    EXPECT_EQ(OMX_WhiteBalControlIncandescent, got.eWhiteBalControl);
    auto gotEffect = Rec<OMX_CONFIG_DIGITALEFFECTTYPEZV>();
    OMX_GetConfig(rig.h, OMX_IndexConfigDigitalEffect, &gotEffect);
    EXPECT_EQ(0x100u | OMX_CAMERA_EFFECT_SEPIA, gotEffect.nEffect) << "the refused GPEN not kept";
    auto gotBright = Rec<OMX_CONFIG_BRIGHTNESSTYPE>();
    OMX_GetConfig(rig.h, OMX_IndexConfigCommonBrightness, &gotBright);
    // The driver failed the value 60, so the component must still report the 0 it had before.
    EXPECT_EQ(0u, gotBright.nBrightness);
    // The status comes from the driver model, yet it is spread over the zones of the focus region
    // case: centre and bottom right report it, left, which was not chosen, does not.
    CamKitSetFocusStatus(OMX_FocusStatusReached);
    auto status = Rec<OMX_PARAM_FOCUSSTATUSTYPE>();
    EXPECT_EQ(OMX_ErrorNone, OMX_GetConfig(rig.h, OMX_IndexConfigCommonFocusStatus, &status));
    EXPECT_EQ(OMX_FocusStatusReached, status.eFocusStatus);
    EXPECT_EQ(OMX_TRUE, status.bCenterStatus);
    EXPECT_EQ(OMX_FALSE, status.bLeftStatus);
    EXPECT_EQ(OMX_TRUE, status.bBottomRightStatus);
    rig.Close();
  });
}

TEST(Camera, ParametersAndVideoProcessingSetUp) {
  RunInKernel([] {
    CameraRig rig;
    rig.Open();
    // The camera's ports are 0 to 2, so 3 is the first index outside; reading and writing it must
    // both be refused.
    auto def = Rec<OMX_PARAM_PORTDEFINITIONTYPE>(3);
    EXPECT_EQ(OMX_ErrorNoMore, OMX_GetParameter(rig.h, OMX_IndexParamPortDefinition, &def));
    EXPECT_EQ(OMX_ErrorNoMore, OMX_SetParameter(rig.h, OMX_IndexParamPortDefinition, &def));
    auto fmt = Rec<OMX_VIDEO_PARAM_PORTFORMATTYPE>(1);
    // The capture port's formats in the order of their index. Callers list them by counting up
    // until OMX_ErrorNoMore, which index 4 must give.
    const std::pair<OMX_U32, OMX_COLOR_FORMATTYPE> offered[] = {
        {OMX_IMAGE_CodingJPEG, OMX_COLOR_FormatUnused},
        {0, OMX_COLOR_FormatYCbYCr},
        {0, OMX_COLOR_FormatYUV420Planar},
        {0, OMX_COLOR_FormatYUV420SemiPlanar}};
    for (OMX_U32 i = 0; i < 4; ++i) {
      fmt.nIndex = i;
      ASSERT_EQ(OMX_ErrorNone, OMX_GetParameter(rig.h, OMX_IndexParamVideoPortFormat, &fmt));
      EXPECT_EQ(offered[i].first, static_cast<OMX_U32>(fmt.eCompressionFormat)) << i;
      EXPECT_EQ(offered[i].second, fmt.eColorFormat) << i;
    }
    fmt.nIndex = 4;
    EXPECT_EQ(OMX_ErrorNoMore, OMX_GetParameter(rig.h, OMX_IndexParamVideoPortFormat, &fmt));
    fmt.eCompressionFormat = OMX_VIDEO_CodingUnused;
    fmt.eColorFormat = OMX_COLOR_Format16bitRGB565;  // a viewfinder format only
    EXPECT_EQ(OMX_ErrorUnsupportedSetting,
              OMX_SetParameter(rig.h, OMX_IndexParamVideoPortFormat, &fmt));
    // Both formats are refused on the capture port with the rest of the record left zero. On port
    // 0 the port itself is the error, so the result changes.
    auto thumb = Rec<OMX_PARAM_THUMBNAILZV>(1);
    thumb.format = OMX_THUMBNAIL_FORMAT_JPEG;
    EXPECT_EQ(OMX_ErrorBadParameter, OMX_SetParameter(rig.h, OMX_IndexParamThumbnail, &thumb));
    thumb.format = OMX_THUMBNAIL_FORMAT_RGB565;
    EXPECT_EQ(OMX_ErrorBadParameter, OMX_SetParameter(rig.h, OMX_IndexParamThumbnail, &thumb));
    thumb.nPortIndex = 0;
    EXPECT_EQ(OMX_ErrorBadPortIndex, OMX_SetParameter(rig.h, OMX_IndexParamThumbnail, &thumb));
    // The secondary sensor: the primary powered off, the secondary on.
    auto sensor = Rec<OMX_PARAM_SENSORSELECTTYPEZV>();
    sensor.nID = 2;
    EXPECT_EQ(OMX_ErrorBadParameter, OMX_SetParameter(rig.h, OMX_IndexParamSensorSelect, &sensor));
    sensor.nID = OMX_SENSOR_SECONDARY;
    // Marked after the refused sensor number, so the list below holds just the calls of the switch
    // itself.
    size_t mark = CamKitMark();
    EXPECT_EQ(OMX_ErrorNone, OMX_SetParameter(rig.h, OMX_IndexParamSensorSelect, &sensor));
    EXPECT_EQ((Lines{"HAL_CAM_Ctrl(0, sensor 0, on 0)", "HAL_CAM_Init(1)",
                     "HAL_CAM_Ctrl(0, sensor 1, on 1)"}),
              CamKitCalls(mark));
    // Video processing.
    OMX_U8 procBuf[64];
    OMX_U8* list[] = {procBuf};
    auto vp = Rec<OMX_CONFIG_CAMERAVIDEOPROCESSINGTYPEZV>(1);
    vp.bEnable = OMX_TRUE;
    vp.cfg = {4, 4, 4, 4, OMX_COLOR_FormatYUV420Planar, 1, list};
    EXPECT_EQ(OMX_ErrorNone, OMX_SetConfig(rig.h, OMX_IndexConfigCameraVideoProcessing, &vp));
    // Enabling a second time without disabling in between is an invalid state, even with an
    // identical record.
    EXPECT_EQ(OMX_ErrorInvalidState,
              OMX_SetConfig(rig.h, OMX_IndexConfigCameraVideoProcessing, &vp));
    vp.nPortIndex = 0;
    EXPECT_EQ(OMX_ErrorNotImplemented,
              OMX_SetConfig(rig.h, OMX_IndexConfigCameraVideoProcessing, &vp));
    vp.nPortIndex = 1;
    // Disabled before the next attempt, so the refusal that follows is due to the RGB565 format
    // and not to processing that is already running.
    vp.bEnable = OMX_FALSE;
    EXPECT_EQ(OMX_ErrorNone, OMX_SetConfig(rig.h, OMX_IndexConfigCameraVideoProcessing, &vp));
    vp.bEnable = OMX_TRUE;
    vp.cfg.fmt = OMX_COLOR_Format16bitRGB565;
    EXPECT_EQ(OMX_ErrorBadParameter,
              OMX_SetConfig(rig.h, OMX_IndexConfigCameraVideoProcessing, &vp));
    rig.Close();
  });
}

TEST(Camera, BuffersOfAPortLargerThanItsOutputArePaintedBlack) {
  RunInKernel([] {
    CameraRig rig;
    rig.Open();
    rig.SetPort(0, 240, 184, OMX_COLOR_FormatYUV420Planar);
    auto out = Rec<OMX_FRAMESIZETYPE>(0);
    out.nWidth = 176;
    out.nHeight = 144;
    EXPECT_EQ(OMX_ErrorNone, OMX_SetParameter(rig.h, OMX_IndexParamCommonOutputSize, &out));
    rig.Start({1, 0}, {240 * 184 * 3 / 2, 0});
    OMX_BUFFERHEADERTYPE* b = rig.bufs[0][0];
    // Checked before any buffer is given, so the paint must be there once the component is
    // Executing. Black in this format is luma 16 and chroma 128: 44160 bytes of the one, then
    // 22080 of the other.
    EXPECT_EQ(std::vector<OMX_U8>(240 * 184, 16),
              std::vector<OMX_U8>(b->pBuffer, b->pBuffer + 240 * 184));
    EXPECT_EQ(std::vector<OMX_U8>(240 * 184 / 2, 128),
              std::vector<OMX_U8>(b->pBuffer + 240 * 184, b->pBuffer + 240 * 184 * 3 / 2));
    // The frame lands in the top-left corner; the rest stays black.
    rig.Give(0, 0);
    rig.AwaitLines(1);
    // The length covers the whole 240 x 184 picture of the port, 66240 bytes, not the 38016 of the
    // smaller output.
    EXPECT_EQ(240u * 184 * 3 / 2, b->nFilledLen);
    const std::vector<OMX_U8> want = CameraPattern(SVX_CAM_FMT_YUV420P, 0, 176, 144);
    // The rows have different widths: row 10 starts at byte 2400 of the buffer but at byte 1760 of
    // the pattern. The next two checks take the first pixel right of the picture and one from row
    // 150, below its 144 rows.
    EXPECT_EQ(0, std::memcmp(b->pBuffer + 240 * 10, want.data() + 176 * 10, 176));
    EXPECT_EQ(16, b->pBuffer[240 * 10 + 176]);
    EXPECT_EQ(16, b->pBuffer[240 * 150]);
    rig.Close();
  });
}

TEST(Camera, ExifFieldsOfTheListReachTheNextPicture) {
  RunInKernel([] {
    CameraRig rig;
    rig.Open();
    rig.SetPort(1, 320, 240, OMX_COLOR_FormatUnused, OMX_IMAGE_CodingJPEG);
    // Builds one list node from the OSAL heap. The text has to fit in 32 bytes with its
    // terminator. The test frees neither nodes nor texts after handing the list over.
    auto item = [](OMX_U8 cat, const char* text, OMXEXIFFilePropertyListsItem_t* next) {
      auto* n = static_cast<OMXEXIFFilePropertyListsItem_t*>(OMX_OSAL_Malloc(sizeof *next));
      n->fFilePropertyCat = cat;
      n->fFilePropertyData = static_cast<char*>(OMX_OSAL_Malloc(32));
      std::strcpy(n->fFilePropertyData, text);
      n->fNext = next;
      return n;
    };
    OMXEXIFFilePropertyListsItem_t* list =
        item(OMX_EXIF_INFO_MAKE, "Maker", item(OMX_EXIF_INFO_MODEL, "Model7", nullptr));
    EXPECT_EQ(OMX_ErrorNone, OMX_SetParameter(rig.h, OMX_IndexSetEXIFFileProperty, list));
    rig.Start({0, 1}, {0, 262144});
    // One-shot and capturing are both needed before the buffer is given, or it would not be filled
    // with a still.
    rig.SensorMode(OMX_TRUE, 320, 240);
    rig.Bool(OMX_IndexConfigCapturing, OMX_TRUE);
    rig.Give(1, 0);
    rig.AwaitLines(1);
    OMX_BUFFERHEADERTYPE* b = rig.bufs[1][0];
    JPEG_EXIF_RECORD_T exif{};
    ASSERT_EQ(JPEG_OK, JpegDecoderGetExifInfo(b->pBuffer, b->nFilledLen, &exif));
    EXPECT_STREQ("Maker", exif.make);
    EXPECT_STREQ("Model7", exif.model);
    // A JPEG ends with the marker FF D9, so this shows that the filled length still reaches
    // exactly to the end of the picture with the EXIF fields in it.
    EXPECT_EQ(0xD9, b->pBuffer[b->nFilledLen - 1]);
    rig.Close();
  });
}

}  // namespace
