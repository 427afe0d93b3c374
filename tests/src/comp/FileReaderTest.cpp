// Tests of the raw video file reader through the OpenMAX core: frames of a
// YUV file made here played in order with paced time stamps and started
// again at the file's end; a smaller output size converted into the
// frame's planes on a black frame, compared byte for byte with a layout
// built here; a one-shot capture with auto-pause; refused settings and a
// missing file.
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "BoardGlueTestSupport.h"
#include "Harness.h"
#include "MediaTest.h"
#include "OMX_IVCommon.h"
#include "OMX_Index.h"
#include "OMX_Video.h"
#include "SVXFileReader.h"
#include "kernel/Kernel.h"

namespace filereadertest {
namespace {

using Bytes = std::vector<uint8_t>;

// Drives a video reader component through its OpenMAX states and compares the buffers it fills
// with bytes computed here. Each test runs in the kernel, boots RAM volumes, initialises the core,
// and takes one reader through the order Make, Port, Idle, Execute, Fill and End; a clip must be
// on the volume before Idle. Callbacks arrive asynchronously in a shared log, so the helpers note
// its length before a request and poll until it grows. A poll that runs out of time gives up
// silently, so callers have to check the awaited state or count themselves.
void WaitUntil(const std::function<bool()>& done, int ms = 4000) {
  for (int t = 0; t < ms && !done(); t += 5) KnSleep(5);
}

// `frames` planar YUV 4:2:0 frames of w x h; every byte tells its frame.
Bytes Clip(int w, int h, int frames) {
  // Luma takes w x h bytes and the two chroma planes a quarter of that each: 16 x 8 gives 128 + 32
  // + 32 = 192 bytes.
  const size_t size = size_t(w) * h * 3 / 2;
  Bytes b(size * frames);
  // Values wrap at 256. Neighbouring frames differ by 50 at every position, so the first bytes of
  // frames 0, 1 and 2 are 0, 50 and 100 and a swapped or repeated frame cannot compare equal. The
  // i >> 5 term keeps the pattern from repeating every 256 bytes.
  for (int f = 0; f < frames; ++f)
    for (size_t i = 0; i < size; ++i) b[f * size + i] = uint8_t(f * 50 + i * 7 + (i >> 5));
  return b;
}

// Copies bytes f * size up to (f + 1) * size. The index must lie within the clip, since the
// iterators are not checked; callers that read past the end of the file reduce it first.
Bytes Frame(const Bytes& clip, size_t size, int f) {
  return Bytes(clip.begin() + f * size, clip.begin() + (f + 1) * size);
}

// The component is given the address of the log, so a reader must stay where it is from Make until
// End has freed the handle.
struct YuvReader {
  CallbackLog log;
  OMX_HANDLETYPE h = nullptr;
  // One buffer header per port, null until Idle allocates it. End frees just the ones that are not
  // null, which lets it follow an Idle that stopped halfway.
  OMX_BUFFERHEADERTYPE* b[2] = {};
  // Set by Port and read by Idle, which allocates buffers for enabled ports alone.
  bool enabled[2] = {};

  void Make(const char* uri) {
    TASK_ASSERT(ASSERT_EQ(
        OMX_ErrorNone,
        OMX_GetHandle(&h, const_cast<char*>("OMX.zoze.video_reader.yuv"), &log, log.Callbacks())));
    OMX_PARAM_CONTENTURITYPE u = {};
    u.nSize = sizeof u;
    std::strcpy(reinterpret_cast<char*>(u.contentURI), uri);
    EXPECT_EQ(OMX_ErrorNone, OMX_SetParameter(h, OMX_IndexParamContentURI, &u));
  }
  // Reads the definition, changes it and writes it back, so the fields not named here keep the
  // component's values. The buffer size is passed separately from the picture size, which lets a
  // test ask for a buffer that does not fit its frame. The port number indexes the arrays above
  // and must be 0 or 1.
  void Port(OMX_U32 port, OMX_U32 w, OMX_U32 hgt, OMX_U32 size) {
    OMX_PARAM_PORTDEFINITIONTYPE d = {};
    d.nSize = sizeof d;
    d.nPortIndex = port;
    EXPECT_EQ(OMX_ErrorNone, OMX_GetParameter(h, OMX_IndexParamPortDefinition, &d));
    EXPECT_EQ(OMX_COLOR_FormatYUV420Planar, d.format.video.eColorFormat);
    EXPECT_EQ(OMX_FALSE, d.bEnabled);
    d.bEnabled = OMX_TRUE;
    d.nBufferSize = size;
    d.format.video.nFrameWidth = w;
    d.format.video.nFrameHeight = hgt;
    EXPECT_EQ(OMX_ErrorNone, OMX_SetParameter(h, OMX_IndexParamPortDefinition, &d));
    enabled[port] = true;
  }
  // In OpenMAX the move from Loaded to Idle completes only once the enabled ports have their
  // buffers, so the command goes first, then the allocations, then the wait. False means a refused
  // command, a failed allocation or a component that did not reach Idle.
  bool Idle() {
    // Counted before the command, because the answer may be logged while buffers are still being
    // allocated.
    const size_t n = log.Lines().size();
    if (OMX_SendCommand(h, OMX_CommandStateSet, OMX_StateIdle, nullptr) != OMX_ErrorNone)
      return false;
    for (OMX_U32 port = 0; port < 2; ++port) {
      if (!enabled[port]) continue;
      OMX_PARAM_PORTDEFINITIONTYPE d = {};
      d.nSize = sizeof d;
      d.nPortIndex = port;
      // The size is read back so that the allocation follows the component's own figure.
      OMX_GetParameter(h, OMX_IndexParamPortDefinition, &d);
      if (OMX_AllocateBuffer(h, &b[port], port, nullptr, d.nBufferSize) != OMX_ErrorNone)
        return false;
    }
    // Any new line ends the wait, an error as well as a completion; the state then tells which it
    // was.
    WaitUntil([&] { return log.Lines().size() > n; });
    return State() == OMX_StateIdle;
  }
  // Also serves to resume from Pause. A timeout is not reported here, so it shows up in the checks
  // that follow.
  void Execute() {
    EXPECT_EQ(OMX_ErrorNone, OMX_SendCommand(h, OMX_CommandStateSet, OMX_StateExecuting, nullptr));
    WaitUntil([&] { return State() == OMX_StateExecuting; });
  }
  OMX_STATETYPE State() {
    // Starts as Invalid so that a failed query cannot pass for a real state.
    OMX_STATETYPE s = OMX_StateInvalid;
    OMX_GetState(h, &s);
    return s;
  }
  void Give(OMX_U32 port) {
    // Cleared so that the length of an earlier frame cannot be taken for new output.
    b[port]->nFilledLen = 0;
    EXPECT_EQ(OMX_ErrorNone, OMX_FillThisBuffer(h, b[port]));
  }
  // Returns nFilledLen bytes from the start of the buffer. A request the component turns down
  // still has to bring the buffer back, with length 0, and then yields an empty vector; a buffer
  // that never returns fails the count check.
  Bytes Fill(OMX_U32 port) {
    // Taken before the buffer is handed over, since the callback may run before Give returns.
    const size_t n = log.filled.size();
    Give(port);
    WaitUntil([&] { return log.filled.size() > n; });
    EXPECT_EQ(n + 1, log.filled.size());
    return Bytes(b[port]->pBuffer, b[port]->pBuffer + b[port]->nFilledLen);
  }
  // Works from Loaded, Idle, Executing or Pause. OpenMAX has no direct way from Executing to
  // Loaded, so Idle is requested first, and the second command is queued behind it without a wait.
  void End() {
    if (State() == OMX_StateExecuting || State() == OMX_StatePause)
      OMX_SendCommand(h, OMX_CommandStateSet, OMX_StateIdle, nullptr);
    if (State() != OMX_StateLoaded)
      OMX_SendCommand(h, OMX_CommandStateSet, OMX_StateLoaded, nullptr);
    // The move to Loaded completes only when the buffers are gone, so they are freed before the
    // wait and not after it.
    for (OMX_U32 port = 0; port < 2; ++port)
      if (b[port] != nullptr) OMX_FreeBuffer(h, port, b[port]);
    WaitUntil([&] { return State() == OMX_StateLoaded; });
    EXPECT_EQ(OMX_ErrorNone, OMX_FreeHandle(h));
  }
};

// Matches part of a line and searches the log from its beginning, so "Error(" finds an error of
// any kind at any time in the test.
bool Logged(const CallbackLog& log, const std::string& line) {
  for (const std::string& l : log.Lines())
    if (l.find(line) != std::string::npos) return true;
  return false;
}

TEST(FileReader, PlaysTheFileFramesInOrderPacedAndStartsAgainAtItsEnd) {
  const int W = 16, H = 8;
  const size_t size = W * H * 3 / 2;
  const Bytes clip = Clip(W, H, 3);
  RunInKernel([&] {
    gluetest::BootWithRamVolumes();
    ASSERT_EQ(OMX_ErrorNone, OMX_Init());
    ASSERT_TRUE(gluetest::WriteBytes("/Media/clip.yuv", clip));
    YuvReader r;
    r.Make("file:///Media/clip.yuv");
    r.Port(0, W, H, size);
    TASK_ASSERT(ASSERT_TRUE(r.Idle()));
    r.Execute();
    OMX_TICKS last = 0;
    // Five fills of a three-frame clip expect frames 0, 1, 2, 0, 1, so the fourth crosses the end
    // of the file.
    for (int i = 0; i < 5; ++i) {
      const KnTick before = KnGetTicks();
      TASK_ASSERT(ASSERT_EQ(Frame(clip, size, i % 3), r.Fill(0)) << "frame " << i);
      // 15 frames a second: 66666 microseconds of time stamp, 66 ticks of sleep.
      EXPECT_GE(KnGetTicks() - before, KnTick(66));
      // The first frame has no predecessor to measure from. The same gap is demanded between the
      // third and fourth frames, so time stamps must run on when the file starts again.
      if (i > 0) {
        EXPECT_EQ(66666, r.b[0]->nTimeStamp - last);
      }
      last = r.b[0]->nTimeStamp;
      EXPECT_EQ(0u, r.b[0]->nOffset);
    }
    EXPECT_FALSE(Logged(r.log, "Error("));
    r.End();
    OMX_Deinit();
  });
}

TEST(FileReader, ASmallerOutputSizeIsPlacedAsPlanesOnABlackFrame) {
  const int W = 16, H = 8, OW = 8, OH = 4;
  // A full frame takes 192 bytes and the small picture 48. The clip holds frames of the small
  // size.
  const size_t size = W * H * 3 / 2, outSize = OW * OH * 3 / 2;
  const Bytes clip = Clip(OW, OH, 2);
  RunInKernel([&] {
    gluetest::BootWithRamVolumes();
    ASSERT_EQ(OMX_ErrorNone, OMX_Init());
    ASSERT_TRUE(gluetest::WriteBytes("/Media/small.yuv", clip));
    YuvReader r;
    r.Make("/Media/small.yuv");
    r.Port(0, W, H, size);
    OMX_FRAMESIZETYPE out = {sizeof out, {}, 0, OW, OH};
    EXPECT_EQ(OMX_ErrorNone, OMX_SetParameter(r.h, OMX_IndexParamCommonOutputSize, &out));
    TASK_ASSERT(ASSERT_TRUE(r.Idle()));
    r.Execute();
    for (int f = 0; f < 2; ++f) {
      // The frame's planes: luma at stride W, the two chroma planes at W x H
      // and W x H x 5/4 with stride W / 2, black around the picture.
      Bytes want(size, 128);
      // Luma 16 and chroma 128 make black. With these sizes the picture's luma rows go to offsets
      // 0, 16, 32 and 48, the first chroma plane's rows to 128 and 136, and the second's to 160
      // and 168, four bytes per chroma row.
      std::memset(want.data(), 16, W * H);
      const uint8_t* src = clip.data() + f * outSize;
      for (int y = 0; y < OH; ++y) std::memcpy(&want[y * W], src + y * OW, OW);
      for (int y = 0; y < OH / 2; ++y) {
        std::memcpy(&want[W * H + y * W / 2], src + OW * OH + y * OW / 2, OW / 2);
        std::memcpy(&want[W * H * 5 / 4 + y * W / 2], src + OW * OH * 5 / 4 + y * OW / 2, OW / 2);
      }
      r.Fill(0);
      // The reported length is that of the small picture, 48 bytes, although the whole frame is
      // written. The comparison therefore reads all 192 bytes from the buffer and not what Fill
      // returns.
      EXPECT_EQ(outSize, r.b[0]->nFilledLen);
      TASK_ASSERT(ASSERT_EQ(want, Bytes(r.b[0]->pBuffer, r.b[0]->pBuffer + size)) << f);
    }
    // Only the planar formats are converted: a semi-planar port gives nothing.
    OMX_PARAM_PORTDEFINITIONTYPE d = {};
    d.nSize = sizeof d;
    EXPECT_EQ(OMX_ErrorNone, OMX_GetParameter(r.h, OMX_IndexParamPortDefinition, &d));
    d.format.video.eColorFormat = OMX_COLOR_FormatYUV420SemiPlanar;
    EXPECT_EQ(OMX_ErrorNone, OMX_SetParameter(r.h, OMX_IndexParamPortDefinition, &d));
    EXPECT_EQ(OMX_ErrorNone, OMX_SetParameter(r.h, OMX_IndexParamCommonOutputSize, &out));
    // The buffer comes back empty and the reason appears in the log, so the setting is accepted
    // earlier and refused only when a frame is due.
    EXPECT_EQ(Bytes{}, r.Fill(0));
    EXPECT_TRUE(Logged(r.log, "Error(NotImplemented, 0)"));
    r.End();
    OMX_Deinit();
  });
}

TEST(FileReader, AOneShotCaptureStopsCapturingAndPausesWithoutACommand) {
  const int W = 16, H = 8;
  const size_t size = W * H * 3 / 2;
  // Four differing frames, so that a port continuing where the other one stopped would be noticed.
  const Bytes clip = Clip(W, H, 4);
  RunInKernel([&] {
    gluetest::BootWithRamVolumes();
    ASSERT_EQ(OMX_ErrorNone, OMX_Init());
    ASSERT_TRUE(gluetest::WriteBytes("/Media/cap.yuv", clip));
    YuvReader r;
    r.Make("/Media/cap.yuv");
    r.Port(0, W, H, size);
    r.Port(1, W, H, size);
    TASK_ASSERT(ASSERT_TRUE(r.Idle()));
    r.Execute();
    OMX_CONFIG_BOOLEANTYPE on = {sizeof on, {}, OMX_TRUE};
    // Set before capturing is switched on, because the capture buffer may complete immediately and
    // the pause depends on this setting. One-shot is not requested here: it is the component's
    // default, as the sensor mode query in the next test shows.
    EXPECT_EQ(OMX_ErrorNone, OMX_SetConfig(r.h, OMX_IndexAutoPauseAfterCapture, &on));
    EXPECT_EQ(OMX_ErrorNone, OMX_SetConfig(r.h, OMX_IndexConfigCapturing, &on));
    // The capture buffer is filled at once and ends the one-shot capture.
    TASK_ASSERT(ASSERT_EQ(Frame(clip, size, 0), r.Fill(1)));
    EXPECT_EQ(r.b[1], r.log.filled.back());
    WaitUntil([&] { return r.State() == OMX_StatePause; });
    EXPECT_EQ(OMX_StatePause, r.State());
    // Preset to true, so the false expected below has to come from the component.
    OMX_CONFIG_BOOLEANTYPE got = {sizeof got, {}, OMX_TRUE};
    EXPECT_EQ(OMX_ErrorNone, OMX_GetConfig(r.h, OMX_IndexConfigCapturing, &got));
    EXPECT_EQ(OMX_FALSE, got.bEnabled);
    // No command asked for this pause, so no command completion may be reported for it.
    EXPECT_FALSE(Logged(r.log, "CmdComplete(StateSet, Pause)"));
    // In Pause a buffer only waits; back in Executing it is filled.
    const size_t n = r.log.filled.size();
    r.Give(0);
    // About three frame periods of 66 ticks, long enough for a wrongly served buffer to show up.
    KnSleep(200);
    EXPECT_EQ(n, r.log.filled.size());
    r.Execute();
    WaitUntil([&] { return r.log.filled.size() > n; });
    // Each port reads its own file from its start.
    EXPECT_EQ(Frame(clip, size, 0), Bytes(r.b[0]->pBuffer, r.b[0]->pBuffer + r.b[0]->nFilledLen));
    // Capturing is off now: a capture buffer waits.
    r.Give(1);
    KnSleep(200);
    // The one addition is the port 0 frame from after the resume; the capture buffer is still
    // held, and End has to take it back.
    EXPECT_EQ(n + 1, r.log.filled.size());
    r.End();
    OMX_Deinit();
  });
}

TEST(FileReader, RefusedSettingsAndAMissingFile) {
  RunInKernel([&] {
    gluetest::BootWithRamVolumes();
    ASSERT_EQ(OMX_ErrorNone, OMX_Init());
    YuvReader r;
    r.Make("/Media/none.yuv");
    OMX_PORT_PARAM_TYPE init = {sizeof init, {}, 0, 0};
    // The port count can be read but not set.
    EXPECT_EQ(OMX_ErrorUnsupportedIndex, OMX_SetParameter(r.h, OMX_IndexParamVideoInit, &init));
    EXPECT_EQ(OMX_ErrorNone, OMX_GetParameter(r.h, OMX_IndexParamVideoInit, &init));
    EXPECT_EQ(2u, init.nPorts);
    struct FormatCase {
      OMX_U32 port, index;
      OMX_VIDEO_CODINGTYPE coding;
      OMX_COLOR_FORMATTYPE color;
      OMX_ERRORTYPE want;
    };
    // The refused rows each depart from an accepted request in one respect: port, index, coding,
    // colour, or a format without its file. The last row is that plain request and has to succeed.
    for (const FormatCase& c : {
             FormatCase{2, 0, OMX_VIDEO_CodingUnused, OMX_COLOR_FormatYUV420Planar,
                        OMX_ErrorBadPortIndex},
             FormatCase{0, 7, OMX_VIDEO_CodingUnused, OMX_COLOR_FormatYUV420Planar,
                        OMX_ErrorNoMore},
             FormatCase{0, 0, OMX_VIDEO_CodingAVC, OMX_COLOR_FormatYUV420Planar,
                        OMX_ErrorBadParameter},
             FormatCase{0, 0, OMX_VIDEO_CodingUnused, OMX_COLOR_Format16bitRGB565,
                        OMX_ErrorUnsupportedSetting},
             // The colour format's own file is not on this volume.
             FormatCase{1, 0, OMX_VIDEO_CodingUnused, OMX_COLOR_FormatYCbYCr,
                        OMX_ErrorInsufficientResources},
             FormatCase{0, 0, OMX_VIDEO_CodingUnused, OMX_COLOR_FormatYUV420Planar, OMX_ErrorNone},
         }) {
      OMX_VIDEO_PARAM_PORTFORMATTYPE f = {sizeof f, {}, c.port, c.index, c.coding, c.color, 0};
      EXPECT_EQ(c.want, OMX_SetParameter(r.h, OMX_IndexParamVideoPortFormat, &f)) << c.color;
    }
    // Index 5 is the last of six formats, so index 6 below must end the enumeration.
    OMX_VIDEO_PARAM_PORTFORMATTYPE f = {sizeof f, {}, 1, 5, {}, {}, 0};
    EXPECT_EQ(OMX_ErrorNone, OMX_GetParameter(r.h, OMX_IndexParamVideoPortFormat, &f));
    EXPECT_EQ(OMX_COLOR_FormatCbYCrY, f.eColorFormat);
    // The rate is in 16.16 fixed point: 0xF0000 is 15 x 65536, the 15 frames a second that the
    // pacing test measures.
    EXPECT_EQ(0xF0000u, f.xFramerate);
    f.nIndex = 6;
    EXPECT_EQ(OMX_ErrorNoMore, OMX_GetParameter(r.h, OMX_IndexParamVideoPortFormat, &f));

    OMX_PARAM_SENSORMODETYPE m = {};
    m.nSize = sizeof m;
    m.nPortIndex = 0;
    // The sensor mode belongs to no port, so a real port number is refused and the special value
    // has to be used.
    EXPECT_EQ(OMX_ErrorBadPortIndex, OMX_GetParameter(r.h, OMX_IndexParamCommonSensorMode, &m));
    m.nPortIndex = SVX_FILE_READER_NO_PORT;
    EXPECT_EQ(OMX_ErrorNone, OMX_GetParameter(r.h, OMX_IndexParamCommonSensorMode, &m));
    EXPECT_EQ(OMX_TRUE, m.bOneShot);
    EXPECT_EQ(176u, m.sFrameSize.nWidth);
    // Under one frame a second has no interval.
    m.nFrameRate = 0x8000;
    // 0x8000 is half a frame a second in 16.16, with a whole part of zero.
    EXPECT_EQ(OMX_ErrorBadParameter, OMX_SetParameter(r.h, OMX_IndexParamCommonSensorMode, &m));

    // The file is missing: the component stays in Loaded and says why.
    r.Port(0, 16, 8, 192);
    EXPECT_FALSE(r.Idle());
    EXPECT_EQ(OMX_StateLoaded, r.State());
    EXPECT_TRUE(Logged(r.log, "Error(InsufficientResources, 0)"));
    EXPECT_FALSE(Logged(r.log, "CmdComplete(StateSet, Idle)"));
    // Still in Loaded, so End sends no state command and just releases what was allocated and the
    // handle.
    r.End();
    OMX_Deinit();
  });
}

// A port whose buffers cannot hold its frame (the size of the smaller
// output picture only) gives nothing: the planes would be placed past the
// buffer.
TEST(FileReader, ABufferSmallerThanTheFrameGetsNothing) {
  const int W = 16, H = 8, OW = 8, OH = 4;
  const size_t outSize = OW * OH * 3 / 2;
  const Bytes clip = Clip(OW, OH, 2);
  RunInKernel([&] {
    gluetest::BootWithRamVolumes();
    ASSERT_EQ(OMX_ErrorNone, OMX_Init());
    ASSERT_TRUE(gluetest::WriteBytes("/Media/small.yuv", clip));
    YuvReader r;
    r.Make("/Media/small.yuv");
    // The port is declared as 16 x 8, which needs 192 bytes, with a buffer of 48. The fourth luma
    // row would start at offset 48 and the chroma planes at 128 and 160, all outside it.
    r.Port(0, W, H, OMX_U32(outSize));
    OMX_FRAMESIZETYPE out = {sizeof out, {}, 0, OW, OH};
    EXPECT_EQ(OMX_ErrorNone, OMX_SetParameter(r.h, OMX_IndexParamCommonOutputSize, &out));
    TASK_ASSERT(ASSERT_TRUE(r.Idle()));
    r.Execute();
    // The definition, the allocation and the state changes go through; the refusal comes at the
    // fill, as an empty buffer.
    EXPECT_EQ(Bytes{}, r.Fill(0));
    r.End();
    OMX_Deinit();
  });
}

}  // namespace
}  // namespace filereadertest
