// The post-processor simulation (PpKit.h): every output pixel of the frame
// is traced back through the rotation and the scaling to one input sample,
// adjusted, converted and written in the output format.
#include "videokit/PpKit.h"

#include <cstring>
#include <new>

// Renders one picture per PPGetResult call, in plain loops on the caller's thread, from the
// configuration PPSetConfig last accepted for that instance. Run walks the output frame rather
// than the input: RotateSource undoes the rotation, the scaling picks an input position, then
// Sample, Adjust and, for RGB outputs, Rgb produce the value to store. The failure to inject, the
// run count, the live count and the last configuration are globals shared by all instances.
struct PPInst {
  // A shallow copy: the plane and buffer pointers still refer to the caller's memory, which must
  // stay valid until PPGetResult has run.
  PPConfig config;
  // Stays true when a later PPSetConfig is refused, so the earlier configuration can still be run.
  bool configured;
};

namespace {

// PP_OK means that no failure is armed.
PPResult gFailNext = PP_OK;
uint32_t gFrames = 0;
uint32_t gLive = 0;
PPConfig gLast{};

bool InputFormat(uint32_t f) {
  return f == PP_PIX_FMT_YCBCR_4_2_0_PLANAR || f == PP_PIX_FMT_YCBCR_4_2_0_SEMIPLANAR ||
         f == PP_PIX_FMT_YCBCR_4_2_2_INTERLEAVED;
}
// PPSetConfig only tests the result against 0; Run works out its own strides.
int OutputBytes(uint32_t f) {  // 0: not an output format; YUV formats count their luma byte
  switch (f) {
    case PP_PIX_FMT_RGB16_5_5_5:
    case PP_PIX_FMT_RGB16_5_6_5:
      return 2;
    case PP_PIX_FMT_RGB32:
      return 4;
    case PP_PIX_FMT_YCBCR_4_2_0_PLANAR:
    case PP_PIX_FMT_YCBCR_4_2_0_SEMIPLANAR:
      return 1;
    case PP_PIX_FMT_YCBCR_4_2_2_INTERLEAVED:
      return 2;
    default:
      return 0;
  }
}

inline int Clamp255(int v) { return v < 0 ? 0 : v > 255 ? 255 : v; }

struct Yuv {
  int y, u, v;
};

Yuv Sample(const PPInputConfig& in, int x, int y) {
  const size_t w = in.width;
  switch (in.format) {
    case PP_PIX_FMT_YCBCR_4_2_0_PLANAR:
      return {in.luma[y * w + x], in.chroma[(y / 2) * (w / 2) + x / 2],
              in.cr[(y / 2) * (w / 2) + x / 2]};
    case PP_PIX_FMT_YCBCR_4_2_0_SEMIPLANAR: {
      // Rounding x down to even finds the pair two neighbours share: x = 4 and x = 5 both read
      // bytes 4 and 5 of the chroma row.
      const uint8_t* pair = in.chroma + (y / 2) * w + (x / 2) * 2;
      return {in.luma[y * w + x], pair[0], pair[1]};
    }
    // Four bytes hold two pixels. For x = 5 the group starts at byte 8, luma is byte 10, and Cb
    // and Cr are bytes 9 and 11.
    default: {
      const uint8_t* q = in.luma + y * 2 * w + (x / 2) * 4;
      return {q[(x & 1) ? 2 : 0], q[1], q[3]};
    }
  }
}

// Gains are in 64ths around the midpoint 128: contrast 64 doubles the distance, so luma 160
// becomes 192, while saturation -64 turns both chroma values into 128, which is grey.
Yuv Adjust(Yuv p, const PPAdjustConfig& a) {
  p.y = Clamp255((p.y - 128) * (64 + a.contrast) / 64 + 128 + a.brightness);
  p.u = Clamp255((p.u - 128) * (64 + a.saturation) / 64 + 128);
  p.v = Clamp255((p.v - 128) * (64 + a.saturation) / 64 + 128);
  return p;
}

// Adding 2048, half of 4096, before the shift rounds to nearest. With y = 100 and v = 228 the red
// term is 576348 >> 12 = 140, giving 240.
void Rgb(const Yuv& p, int* r, int* g, int* b) {
  *r = Clamp255(p.y + ((5743 * (p.v - 128) + 2048) >> 12));
  *g = Clamp255(p.y - ((2925 * (p.v - 128) + 1410 * (p.u - 128) + 2048) >> 12));
  *b = Clamp255(p.y + ((7258 * (p.u - 128) + 2048) >> 12));
}

// The scaled picture's position shown at frame position (X, Y).
void RotateSource(uint32_t rotation, int X, int Y, int fw, int fh, int* x, int* y) {
  switch (rotation) {
    // For a 2 x 3 frame the scaled picture is 3 x 2, and frame position (0, 0) shows its top-right
    // pixel (2, 0).
    case PP_ROTATE_90_CW:
      *x = fh - 1 - Y, *y = X;
      break;  // (x, y) -> (y, W-1-x), W = fh
    case PP_ROTATE_90_CCW:
      *x = Y, *y = fw - 1 - X;
      break;  // (x, y) -> (H-1-y, x), H = fw
    case PP_MIRROR_HORIZONTAL:
      *x = fw - 1 - X, *y = Y;
      break;
    case PP_MIRROR_VERTICAL:
      *x = X, *y = fh - 1 - Y;
      break;
    case PP_ROTATE_180:
      *x = fw - 1 - X, *y = fh - 1 - Y;
      break;
    default:
      *x = X, *y = Y;
      break;
  }
}

void Run(const PPConfig& c) {
  const PPInputConfig& in = c.in;
  const PPOutputConfig& out = c.out;
  const bool quarter = c.rotation == PP_ROTATE_90_CW || c.rotation == PP_ROTATE_90_CCW;
  const int fw = (int)out.frameWidth, fh = (int)out.frameHeight;
  // A quarter turn swaps the sides, so scaling must aim at the exchanged size for the rotated
  // picture to fill the frame.
  const int sw = quarter ? fh : fw, sh = quarter ? fw : fh;  // the scaled picture
  const int cx = in.crop ? (int)in.cropX : 0, cy = in.crop ? (int)in.cropY : 0;
  const int cw = in.crop ? (int)in.cropWidth : (int)in.width;
  const int ch = in.crop ? (int)in.cropHeight : (int)in.height;
  const size_t bw = out.bufferWidth, bh = out.bufferHeight;
  uint8_t* base = out.buffer;
  for (int Y = 0; Y < fh; ++Y)
    for (int X = 0; X < fw; ++X) {
      int x, y;
      RotateSource(c.rotation, X, Y, fw, fh, &x, &y);
      // Samples at the pixel centre, (x + 1/2) * cw / sw, in integers. Going from 640 to 320, x =
      // 0 reads column 1 and x = 319 reads column 639; the result stays below cw. The 64-bit
      // product avoids overflow.
      const int ix = cx + (int)(((int64_t)x * 2 + 1) * cw / (2 * (int64_t)sw));
      const int iy = cy + (int)(((int64_t)y * 2 + 1) * ch / (2 * (int64_t)sh));
      const Yuv p = Adjust(Sample(in, ix, iy), c.adjust);
      const size_t ox = out.x + X, oy = out.y + Y;
      int r, g, b;
      switch (out.format) {
        case PP_PIX_FMT_RGB16_5_6_5:
        case PP_PIX_FMT_RGB16_5_5_5: {
          Rgb(p, &r, &g, &b);
          // Drops the low bits without rounding: r = 255, g = 128, b = 0 packs to 0xFC00 in 5-6-5.
          const uint16_t v = out.format == PP_PIX_FMT_RGB16_5_6_5
                                 ? (uint16_t)((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3))
                                 : (uint16_t)((r >> 3) << 10 | (g >> 3) << 5 | (b >> 3));
          // memcpy stores in host byte order and needs no alignment of the output buffer.
          std::memcpy(base + (oy * bw + ox) * 2, &v, 2);
          break;
        }
        case PP_PIX_FMT_RGB32: {
          Rgb(p, &r, &g, &b);
          const uint32_t v = 0xFF000000u | (uint32_t)r << 16 | (uint32_t)g << 8 | (uint32_t)b;
          std::memcpy(base + (oy * bw + ox) * 4, &v, 4);
          break;
        }
        case PP_PIX_FMT_YCBCR_4_2_2_INTERLEAVED: {
          uint8_t* q = base + oy * bw * 2 + (ox / 2) * 4;
          q[(ox & 1) ? 2 : 0] = (uint8_t)p.y;
          // The pair's chroma comes from its even pixel, judged by buffer column and not frame
          // column.
          if ((ox & 1) == 0) q[1] = (uint8_t)p.u, q[3] = (uint8_t)p.v;
          break;
        }
        default: {  // 4:2:0: luma everywhere, chroma from the block's top-left pixel
          base[oy * bw + ox] = (uint8_t)p.y;
          if ((ox & 1) || (oy & 1)) break;
          if (out.format == PP_PIX_FMT_YCBCR_4_2_0_SEMIPLANAR) {
            uint8_t* pair = base + bw * bh + (oy / 2) * bw + (ox / 2) * 2;
            pair[0] = (uint8_t)p.u, pair[1] = (uint8_t)p.v;
          } else {
            // The planes follow the whole buffer's luma, not the frame's: for a 32 x 16 buffer Cb
            // starts at byte 512 and Cr at 640.
            base[bw * bh + (oy / 2) * (bw / 2) + ox / 2] = (uint8_t)p.u;
            base[bw * bh * 5 / 4 + (oy / 2) * (bw / 2) + ox / 2] = (uint8_t)p.v;
          }
          break;
        }
      }
    }
}

bool TakeFailure(PPResult* result) {
  if (gFailNext == PP_OK) return false;
  *result = gFailNext;
  // Disarms before returning, so the failure is reported once, by whichever instance asks first.
  gFailNext = PP_OK;
  return true;
}

}  // namespace

PPResult PPInit(PPInst** instance) {
  if (instance == nullptr) return PP_PARAM_ERROR;
  *instance = new (std::nothrow) PPInst{};
  if (*instance == nullptr) return PP_MEMORY_FAIL;
  ++gLive;
  return PP_OK;
}

PPResult PPSetConfig(PPInst* instance, const PPConfig* config) {
  if (instance == nullptr || config == nullptr) return PP_PARAM_ERROR;
  PPResult failure;
  // Comes after the null checks, so a call with a null argument does not use up the armed failure.
  // An injected failure leaves the kept configuration untouched.
  if (TakeFailure(&failure)) return failure;
  const PPConfig& c = *config;
  // The rotation codes run from 0 to PP_ROTATE_180, so one comparison rejects unknown ones. Crop
  // fields are checked only when crop is set.
  const bool ok = InputFormat(c.in.format) && OutputBytes(c.out.format) != 0 &&
                  c.rotation <= PP_ROTATE_180 && c.in.width > 0 && c.in.height > 0 &&
                  c.in.width % 16 == 0 && c.in.height % 16 == 0 && c.in.luma != nullptr &&
                  c.out.buffer != nullptr && c.out.frameWidth > 0 && c.out.frameHeight > 0 &&
                  c.out.x + c.out.frameWidth <= c.out.bufferWidth &&
                  c.out.y + c.out.frameHeight <= c.out.bufferHeight &&
                  (!c.in.crop || (c.in.cropWidth > 0 && c.in.cropHeight > 0 &&
                                  c.in.cropX + c.in.cropWidth <= c.in.width &&
                                  c.in.cropY + c.in.cropHeight <= c.in.height));
  if (!ok) return PP_SET_CONFIG_FAIL;
  instance->config = c;
  instance->configured = true;
  return PP_OK;
}

PPResult PPGetResult(PPInst* instance) {
  if (instance == nullptr || !instance->configured) return PP_PARAM_ERROR;
  PPResult failure;
  // An injected failure returns before Run: the output buffer, the last configuration and the
  // frame count stay as they were.
  if (TakeFailure(&failure)) return failure;
  Run(instance->config);
  gLast = instance->config;
  ++gFrames;
  return PP_OK;
}

void PPRelease(PPInst* instance) {
  // Null is ignored and leaves the live count alone.
  if (instance == nullptr) return;
  delete instance;
  --gLive;
}

void PpKitFailNext(PPResult result) { gFailNext = result; }
uint32_t PpKitFrames() { return gFrames; }
uint32_t PpKitLiveInstances() { return gLive; }
PPConfig PpKitLastConfig() { return gLast; }
