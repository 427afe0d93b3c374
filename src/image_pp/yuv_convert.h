// The colour conversion kernels: YUV frames to the LCD's RGB formats and
// between YUV layouts (planar 4:2:0 with a stride per plane, a contiguous
// planar buffer, semi-planar 4:2:0, interleaved 4:2:2 in YUYV and UYVY
// order, packed 4:2:0 line pairs).
//
// Two families of C converters, the LCD path's (yuv420Pl_...) and the
// post-processor's (yv12_...), and the kernels that stand for the
// hand-written assembly of the hot paths (..._ASM): these keep their own
// coefficient (3037 for green from V) and quantising clamp tables, so they
// give the assembly's pixels, not the C family's.
//
// YUV -> RGB is full-range YCbCr (as in JFIF) in 12-bit fixed point with
// chroma centred on 128. Strides are bytes for YUV buffers and pixels for
// RGB destinations unless a signature says otherwise; widths and heights
// are even; luma line i uses chroma line i/2.
//
// All of them are plain functions over caller-owned buffers with no
// results. The dithering converters keep one static error line each (at
// most YUV420PL_ERROR_LINE or YV12_ERROR_LINE pixels a line; a wider call
// converts nothing) and the assembly kernels a static scratch area, so
// none of these may run on two threads at once.
//
// Relies on nothing beyond the C++ library.
#pragma once

#include <array>
#include <cstdint>

constexpr int YUV420PL_ERROR_LINE = 320;  // widest line of the yuv420Pl dithering converters
constexpr int YUV420PL_ROT_LINE = 240;    // highest source of the rotating dithering converter
constexpr int YV12_ERROR_LINE = 2048;     // widest line of the yv12 and semi-planar ones

// The 1024-entry clamp table addressed from its middle: Clip[512 + k].
extern const std::array<uint8_t, 1024> Clip;
// The assembly kernels' coefficients: red from V, green from U, blue from
// U, green from V.
extern const int32_t CC_COEFFICIENT[4];
// Quantising clamps of the assembly kernels, 32 zero entries ahead for
// negative indexes (index the tables from CC_BASE5 + 32 and so on).
extern const std::array<uint8_t, 160> CC_BASE5;
extern const std::array<uint8_t, 160> CC_BASE6;
extern const std::array<uint8_t, 160> CC_BASE51;  // the rotating kernel's copies
extern const std::array<uint8_t, 160> CC_BASE61;
constexpr uint32_t MASK_Y = 0x00FF00FFu;
constexpr uint32_t MASK_UV = 0xFE00FE00u;

// ---- Layout moves -----------------------------------------------------------------------------
void yuv_to_yuv420Pl(uint8_t* dstY, uint8_t* dstU, uint8_t* dstV, const uint8_t* src, int width,
                     int height, int dstStride);
void yuv_to_yv12(uint8_t* dstY, uint8_t* dstU, uint8_t* dstV, const uint8_t* src, int width,
                 int height, int dstStride);
void yuv420Pl_to_yuv(uint8_t* dst, int dstStride, const uint8_t* y, const uint8_t* u,
                     const uint8_t* v, int yStride, int cStride, int width, int height);
void yv12_to_yuv(uint8_t* dst, int dstStride, const uint8_t* y, const uint8_t* u, const uint8_t* v,
                 int yStride, int cStride, int width, int height);
void yuyv_to_yuv420Pl(uint8_t* dstY, uint8_t* dstU, uint8_t* dstV, const uint8_t* src, int width,
                      int height, int dstStride);
void yuyv_to_yv12(uint8_t* dstY, uint8_t* dstU, uint8_t* dstV, const uint8_t* src, int width,
                  int height, int dstStride);
void uyvy_to_yuv420Pl(uint8_t* dstY, uint8_t* dstU, uint8_t* dstV, const uint8_t* src, int width,
                      int height, int dstStride);
void uyvy_to_yv12(uint8_t* dstY, uint8_t* dstU, uint8_t* dstV, const uint8_t* src, int width,
                  int height, int dstStride);
// Each chroma output is (a >> 1) + (b >> 1) of the two lines' samples.
void uyvy_to_yuv420Pl_ASM(uint8_t* dstY, uint8_t* dstU, uint8_t* dstV, const uint8_t* src,
                          int width, int height, int dstStride);
// dstStride in pixels.
void yuv420Pl_to_yuyv(uint8_t* dst, int dstStride, const uint8_t* y, const uint8_t* u,
                      const uint8_t* v, int yStride, int cStride, int width, int height);
void yv12_to_yuyv(uint8_t* dst, int dstStride, const uint8_t* y, const uint8_t* u, const uint8_t* v,
                  int yStride, int cStride, int width, int height);
void yuv420Pl_to_uyvy(uint8_t* dst, int dstStride, const uint8_t* y, const uint8_t* u,
                      const uint8_t* v, int yStride, int cStride, int width, int height);
void yv12_to_uyvy(uint8_t* dst, int dstStride, const uint8_t* y, const uint8_t* u, const uint8_t* v,
                  int yStride, int cStride, int width, int height);

// ---- YUV -> RGB, one chroma pair per 2 x 2 block ------------------------------------------------
void yuv420Pl_to_rgb555(uint16_t* dst, int dstStride, const uint8_t* y, const uint8_t* u,
                        const uint8_t* v, int yStride, int cStride, int width, int height);
void yv12_to_rgb555(uint16_t* dst, int dstStride, const uint8_t* y, const uint8_t* u,
                    const uint8_t* v, int yStride, int cStride, int width, int height);
void yv12_to_rgba32(uint32_t* dst, int dstStride, const uint8_t* y, const uint8_t* u,
                    const uint8_t* v, int yStride, int cStride, int width, int height);
// Rotated 90 degrees clockwise: source (x, y) goes to output (height-1-y, x).
void yuv420Pl_to_rgb565_rot90_old(uint16_t* dst, int dstStride, const uint8_t* y, const uint8_t* u,
                                  const uint8_t* v, int yStride, int cStride, int width,
                                  int height);
void CbYCrY_to_rgb565(uint16_t* dst, int dstStride, const uint8_t* src, int srcStride, int width,
                      int height);
void YCbYCr_to_rgb565(uint16_t* dst, int dstStride, const uint8_t* src, int srcStride, int width,
                      int height);
// A YUYV window (source stride and x in bytes) into an RGB565 window.
void yuv422_to_rgb565(uint16_t* dst, const uint8_t* src, int dstStride, int dstX, int dstY,
                      int srcStride, int srcX, int srcY, int width, int height);
// Packed 4:2:0 line pairs (U Y0 Y1 groups, then V Y0 Y1 groups) into an
// RGB565 window.
void yuv420_to_rgb565(uint16_t* dst, const uint8_t* src, int dstStride, int dstX, int dstY,
                      int srcStride, int srcX, int srcY, int width, int height);

// ---- YUV -> RGB565 with error diffusion -----------------------------------------------------
void yuv420Pl_to_rgb565(uint16_t* dst, int dstStride, const uint8_t* y, const uint8_t* u,
                        const uint8_t* v, int yStride, int cStride, int width, int height);
void yv12_to_rgb565(uint16_t* dst, int dstStride, const uint8_t* y, const uint8_t* u,
                    const uint8_t* v, int yStride, int cStride, int width, int height);
void yuv420Pl_to_rgb565_rot90(uint16_t* dst, int dstStride, const uint8_t* y, const uint8_t* u,
                              const uint8_t* v, int yStride, int cStride, int width, int height);
// Semi-planar source (luma plane then interleaved U, V), destination
// stride = width.
void yuv420semi_to_rgb565(const uint8_t* src, int width, int height, uint16_t* dst);

// ---- The assembly kernels, 2 x 2 blocks
// -----------------------------------------------------------
void yuv420Pl_to_rgb565_ASM(uint16_t* dst, int dstStride, const uint8_t* y, const uint8_t* u,
                            const uint8_t* v, int yStride, int cStride, int width, int height);
void yv12_to_rgb565_ASM(uint16_t* dst, int dstStride, const uint8_t* y, const uint8_t* u,
                        const uint8_t* v, int yStride, int cStride, int width, int height);
// Rotated clockwise as yuv420Pl_to_rgb565_rot90_old; `width` is also the
// output height.
void yuv420Pl_to_rgb565_rot90_ASM(uint16_t* dst, int dstStride, const uint8_t* y, const uint8_t* u,
                                  const uint8_t* v, int yStride, int cStride, int width,
                                  int height);
void yv12_to_rgb565_rot90_ASM(uint16_t* dst, int dstStride, const uint8_t* y, const uint8_t* u,
                              const uint8_t* v, int yStride, int cStride, int width, int height);
