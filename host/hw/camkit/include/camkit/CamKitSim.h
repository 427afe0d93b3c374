// The test side of the camera driver model (CamKit.h): the one
// tick-stamped trace of every driver call and completion, the settings
// the calls left, the controls a test uses to make the driver fail, stall
// or complete out of turn, and the test pattern every frame is drawn from.
//
// Trace lines are the call as made, numbers in decimal:
//   "HAL_CAM_Init(0)", "HAL_CAM_Ctrl(14, 171, 0)" (action, value, sensor),
//   "HAL_CAM_Ctrl(0, sensor 0, on 1)",
//   "HAL_CAM_Ctrl(6, size 2, fmt 1, sensor 0)",
//   "HAL_CAM_Ctrl(8, size 3, fmt 1, sensor 0, main size 5, main fmt 0)",
//   "HAL_CAM_Ctrl(5, size 6, fmt 4, sensor 0, room 262144)" (7 adds
//   ", thumb 160x120 fmt 0"), "HAL_CAM_Ctrl(9, room 262144)",
//   "HAL_CAM_Ctrl(20, region 1 0 0 0 0 0 0 0 0, 0)",
//   "HAL_CAM_Ctrl(22, mode 2, steps 8, index 1, 0)", "HAL_CAM_DumpRegisters",
// and the completions: "frame 3 (153600, 0)" (first and second size),
// "frame 4 dropped: no room", "picture (5123, 2400)", "picture refused".
//
// The pattern: pixel (x, y) of frame n (frames count from 0 at each stream
// start; a still picture is frame 0) samples the sensor at
// (x * zoom / 256, y * zoom / 256), zoom the last Q8 value sent (256 at
// first), and has the YUV values of CamKitPatternYuv there; chroma belongs
// to the 2 x 2 block of the output pixel. RGB565 frames hold
// CamKitPatternRgb565 of those values, 4:2:0 and 4:2:2 frames the values
// themselves (4:2:2 repeats each chroma row pair), the mono effect sets
// chroma to 128 and the negative effect inverts all three. Raw captures
// hold 8-bit RGGB Bayer samples of the RGB values.
//
// Every call must come from a kernel task, interrupt context of a running
// kernel, or after the run (readers).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

std::vector<std::string> CamKitCalls(size_t fromMark = 0);
size_t CamKitMark();
// Calls since `fromMark` that start with `prefix`.
std::vector<std::string> CamKitCallsStarting(const std::string& prefix, size_t fromMark = 0);
uint32_t CamKitTickAt(size_t index);
// Forgets the trace, the state, the settings and any running stream.
void CamKitReset();

// ---- State the calls left ---------------------------------------------------------------
bool CamKitPowered(uint32_t sensor);
bool CamKitStreaming();
// The last value of a value action, or -1 when never sent.
int64_t CamKitSetting(int action);
// Frames delivered or dropped since the stream started; the number of the
// last one (-1 before the first).
int64_t CamKitLastFrame();

// ---- Controls ---------------------------------------------------------------------------
// The next call of `action` answers `result` without effect.
void CamKitFailNext(int action, int result);
// For the sensor calls of CamSensor.h: whether a failure was set for
// `action` (taken, with its result), and a line of their own in the trace.
bool CamKitTakeFailure(int action, int* result);
void CamKitNote(const char* line);
// The bytes of the last JPEG picture the sensor coded (0 before the first).
uint32_t CamKitLastJpegSize();
// HAL_CAM_Init answers `result` until changed (0: success).
void CamKitSetInitResult(int result);
// A stalled sensor sends no completions (frames and pictures are held).
void CamKitSetStalled(bool stalled);
// The result carried by the next completions (HAL_CAM_FRAME_DONE at first).
void CamKitSetCompletionResult(int result);
// The focus status the driver reports (0 at first).
void CamKitSetFocusStatus(uint32_t status);
// Calls the last completion callback kept for frames once more, at once,
// with the last frames (a completion nobody asked for).
void CamKitRepeatCompletion();

// ---- The pattern ------------------------------------------------------------------------
struct CamKitYuv {
  uint8_t y, u, v;
};
// At sensor position (sx, sy) of frame n.
CamKitYuv CamKitPatternYuv(uint32_t n, uint32_t sx, uint32_t sy);
// The pixel (x, y) of a w x h output of frame n at `zoom` with `effect`
// (the driver's effect value): chroma from the 2 x 2 block's top-left pixel.
CamKitYuv CamKitPixel(uint32_t n, uint32_t x, uint32_t y, uint32_t zoom = 256, uint32_t effect = 0);
uint16_t CamKitRgb565(CamKitYuv yuv);
// The size the driver gives a size index; false for an unknown index.
bool CamKitSizeOf(uint32_t sizeIndex, uint32_t* width, uint32_t* height);
