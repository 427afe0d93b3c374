// The video codec kit's stand-alone post-processor: one picture at a time
// scaled, cropped, colour-converted, rotated or mirrored, colour-adjusted
// and placed into an output buffer, as the chip's post-processor block
// does. A simulation here, exact and deterministic:
//
// - The input is a picture of in.width x in.height in one of the input
//   formats; an optional crop rectangle selects the part that is used.
// - The output frame (out.frameWidth x out.frameHeight) goes to
//   (out.x, out.y) of an output buffer out.bufferWidth pixels wide.
// - The used part is scaled to the frame (before rotation: the frame's
//   width and height exchanged for the quarter turns) by nearest-neighbour
//   sampling at pixel centres, then rotated. Of a scaled picture W x H,
//   PP_ROTATE_90_CW moves (x, y) to (y, W-1-x) and PP_ROTATE_90_CCW to
//   (H-1-y, x): the mappings of the image transforms ROT90 and ROT270.
// - YUV -> RGB uses full-range YCbCr in 12-bit fixed point (the display
//   path's constants); colour adjustment changes luma contrast and
//   brightness and chroma saturation (0 is neutral).
//
// Relies on nothing beyond the C++ library.
#pragma once

#include <cstdint>

// Pixel formats.
constexpr uint32_t PP_PIX_FMT_YCBCR_4_2_0_PLANAR = 0x20000;
constexpr uint32_t PP_PIX_FMT_YCBCR_4_2_0_SEMIPLANAR = 0x20001;
constexpr uint32_t PP_PIX_FMT_YCBCR_4_2_2_INTERLEAVED = 0x10001;  // Y0 Cb Y1 Cr
constexpr uint32_t PP_PIX_FMT_RGB16_5_5_5 = 0x40001;
constexpr uint32_t PP_PIX_FMT_RGB16_5_6_5 = 0x40002;
constexpr uint32_t PP_PIX_FMT_RGB32 = 0x41001;  // 0xAARRGGBB, alpha 0xFF

// Rotations.
constexpr uint32_t PP_ROTATE_NONE = 0;
constexpr uint32_t PP_ROTATE_90_CW = 1;
constexpr uint32_t PP_ROTATE_90_CCW = 2;
constexpr uint32_t PP_MIRROR_HORIZONTAL = 3;  // left-right
constexpr uint32_t PP_MIRROR_VERTICAL = 4;    // top-bottom
constexpr uint32_t PP_ROTATE_180 = 5;

enum PPResult : int {
  PP_OK = 0,
  PP_PARAM_ERROR = -1,
  PP_MEMORY_FAIL = -4,
  PP_SET_CONFIG_FAIL = -5,
  PP_BUSY = -128,
};

struct PPInputConfig {
  uint32_t format;
  uint32_t width, height;  // the input picture, multiples of 16
  const uint8_t* luma;     // Y plane, or the interleaved picture
  const uint8_t* chroma;   // Cb plane (planar) or the CbCr plane (semi-planar)
  const uint8_t* cr;       // Cr plane (planar)
  bool crop;
  uint32_t cropX, cropY, cropWidth, cropHeight;
};
struct PPOutputConfig {
  uint32_t format;
  uint8_t* buffer;  // the whole output buffer
  uint32_t bufferWidth, bufferHeight;
  uint32_t frameWidth, frameHeight;
  uint32_t x, y;  // placement of the frame in the buffer
};
struct PPAdjustConfig {
  int32_t contrast;    // -64..64
  int32_t brightness;  // -128..127
  int32_t saturation;  // -64..128
  bool dither;
};
struct PPConfig {
  PPInputConfig in;
  PPOutputConfig out;
  PPAdjustConfig adjust;
  uint32_t rotation;
};

struct PPInst;

// PP_OK and a new instance, or PP_MEMORY_FAIL.
PPResult PPInit(PPInst** instance);
// Checks and keeps the configuration: PP_SET_CONFIG_FAIL for an unknown
// format or rotation, an input size that is not a multiple of 16, a crop
// outside the input, or a frame outside the output buffer.
PPResult PPSetConfig(PPInst* instance, const PPConfig* config);
// Runs the kept configuration: PP_OK, or PP_PARAM_ERROR without one.
PPResult PPGetResult(PPInst* instance);
void PPRelease(PPInst* instance);

// Simulation controls (tests): the next PPSetConfig or PPGetResult answers
// `result` once; the number of pictures run; the live instances.
void PpKitFailNext(PPResult result);
uint32_t PpKitFrames();
uint32_t PpKitLiveInstances();
// The configuration of the last picture run.
PPConfig PpKitLastConfig();
