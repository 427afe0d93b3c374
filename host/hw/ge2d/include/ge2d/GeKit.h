// The baseband kit's 2-D graphics as the media middleware's graphics
// interface calls it: surface and drawing records, the engine driver
// (GE_DRV_Init, BitBltHw, FillRectHw, SetPaletteHw; a simulation here that
// can be switched off and that takes only plain copies and plain fills) and
// the software blitters and pixel routines of 16-bit and 32-bit devices.
//
// Pixels. A 16-bit device holds 565, 555 or 444 values; a 32-bit device
// 0x00RRGGBB. A logical colour (COLOR_t) holds blue in byte 0, green in
// byte 1, red in byte 2 and, where a blend uses one, alpha in byte 3.
// Sources of 1, 2 and 4 bits a pixel are stored by columns (each column
// (height x bpp + 7) / 8 bytes, first pixel in the most significant bits)
// unless GE_SRC_PX_HOR_ORDER is set, then by rows like deeper sources.
//
// Blends work on 8-bit channels with rounded products (x * y + 128, then
// divided by 255 with the same rounding), saturating sums:
//   R2_BLEND_ONE      d = s + d
//   R2_BLEND_S        d = s + d x (255 - sa)          (s premultiplied)
//   R2_BLEND_S_ALPHA  d = s x sa + d x (255 - sa), or as R2_BLEND_S when the
//                     source carries GE_SRC_ALPHA_PRE_M.
// A 32-bit source carries its alpha; a 16-bit source blended with
// R2_BLEND_S_ALPHA takes the constant alpha of the call; every other source
// is opaque.
//
// Software routines return 1 when done, 0 when they do not handle the
// operation (the caller then takes the general blitter). Nothing here
// allocates, blocks or clips: callers pass rectangles inside both surfaces.
//
// Relies on: nothing beyond the C++ library.
#pragma once

#include <cstdint>

typedef uint32_t COLOR_t;

struct SURF_t {
  uint32_t Format;  // bits per pixel in bits 0-5, GE_SRC_* flags above
  int16_t Width;
  int16_t Height;
  uint16_t StrideInBytes;
  uint32_t SizeOfBuffer;
  uint8_t* StartAddress;
  uint32_t Reserved;
};

struct RECTL_t {
  int16_t left, top, right, bottom;  // right and bottom exclusive
};
struct POINTL_t {
  int16_t x, y;
};

struct DRAWMODE_t {
  COLOR_t FG_Color;
  COLOR_t BG_Color;
  uint32_t DrawMode;  // GE_EN_* flags
};

struct LINEPAT_t {
  uint32_t DashCount;     // 0: solid
  uint32_t DashStartBit;  // first pattern position
  uint32_t DashMask;      // bit k set: position k drawn in the foreground colour
};

// ---- Flags and codes --------------------------------------------------------------
constexpr uint32_t GE_EN_OPAQUE = 0;
constexpr uint32_t GE_EN_TRANSPARENCY = 1;
constexpr uint32_t GE_EN_LAST_PIXEL = 2;
constexpr uint32_t GE_EN_FILL_INSIDE = 4;
constexpr uint32_t GE_EN_DRAW_OUTLINE = 8;

#define GE_ROP2_LIST(X)  \
  X(R2_ZERO, 0x0)        \
  X(R2_N_S_AND_N_D, 0x1) \
  X(R2_N_S_AND_D, 0x2)   \
  X(R2_N_S, 0x3)         \
  X(R2_S_AND_N_D, 0x4)   \
  X(R2_N_D, 0x5)         \
  X(R2_S_XOR_D, 0x6)     \
  X(R2_N_S_OR_N_D, 0x7)  \
  X(R2_S_AND_D, 0x8)     \
  X(R2_S_XNOR_D, 0x9)    \
  X(R2_D, 0xA)           \
  X(R2_N_S_OR_D, 0xB)    \
  X(R2_S, 0xC)           \
  X(R2_S_OR_N_D, 0xD)    \
  X(R2_S_OR_D, 0xE)      \
  X(R2_ONE, 0xF)         \
  X(R2_BLEND_ONE, 0x10)  \
  X(R2_BLEND_S, 0x11)    \
  X(R2_BLEND_S_ALPHA, 0x12)
#define GE_ROP2_ENUM_(name, value) name = value,
enum : uint32_t { GE_ROP2_LIST(GE_ROP2_ENUM_) };
#undef GE_ROP2_ENUM_

constexpr uint32_t GE_SRC_BPP_1 = 1;
constexpr uint32_t GE_SRC_BPP_2 = 2;
constexpr uint32_t GE_SRC_BPP_4 = 4;
constexpr uint32_t GE_SRC_BPP_8 = 8;
constexpr uint32_t GE_SRC_BPP_16 = 16;
constexpr uint32_t GE_SRC_BPP_32 = 32;
constexpr uint32_t GE_SRC_BPP_MASK = 0x3F;
constexpr uint32_t GE_SRC_8_332_PACK = 0x10000;
constexpr uint32_t GE_SRC_8_PALETTE = 0x20000;
constexpr uint32_t GE_SRC_8_MONO = 0x40000;
constexpr uint32_t GE_SRC_4_PALETTE = 0x80000;
constexpr uint32_t GE_SRC_4_MONO = 0x100000;
constexpr uint32_t GE_SRC_PX_HOR_ORDER = 0x200000;
constexpr uint32_t GE_SRC_ALPHA_PRE_M = 0x400000;

constexpr uint32_t GE_EN_555_PACK = 1;
constexpr uint32_t GE_EN_565_PACK = 2;
constexpr uint32_t GE_EN_444_PACK = 4;
constexpr uint32_t GE_EN_888_PACK = 8;
constexpr uint32_t GE_DEST_BPP_16 = 16;
constexpr uint32_t GE_DEST_BPP_32 = 32;

// ---- Operation records of the kit's routines -------------------------------------
typedef uint32_t (*GE_PHY_COLOR_FN)(COLOR_t logical);
typedef COLOR_t (*GE_LOG_COLOR_FN)(uint32_t physical);

struct GE_BLT_OP_t {
  const SURF_t* pDst;
  int dstX, dstY;
  const SURF_t* pSrc;
  int srcX, srcY;
  int width, height;
  uint32_t Rop2;
  uint32_t fgPhy, bgPhy;        // colours of 1-bit sources
  uint32_t drawFlags;           // GE_EN_TRANSPARENCY: clear bits of 1-bit sources, and
                                // 16- and 32-bit source pixels of the background
                                // colour (the colour key), are not drawn
  uint32_t alpha;               // constant alpha of 16-bit alpha blends (0-255)
  const uint32_t* pPalette332;  // 256 physical colours
  const uint32_t* pPalette16;   // 16 physical colours
  GE_PHY_COLOR_FN toPhy;        // the device's converters
  GE_LOG_COLOR_FN toLog;
};

struct GE_FILL_OP_t {
  const SURF_t* pDst;
  int x, y, width, height;
  uint32_t Rop2;
  uint32_t colorPhy;
  GE_PHY_COLOR_FN toPhy;
  GE_LOG_COLOR_FN toLog;
};

// ---- Engine driver (simulation) --------------------------------------------------
void GE_DRV_Init(uint32_t deviceBpp);
int BitBltHw(const GE_BLT_OP_t* op);     // 1 done, 0 declined
int FillRectHw(const GE_FILL_OP_t* op);  // 1 done, 0 declined
void SetPaletteHw(uint32_t index, uint32_t physical);

void GeHwSetEnabled(bool on);  // on by default
struct GeHwStats {
  uint32_t initCalls;
  uint32_t initBpp;
  uint32_t blits;        // blits the engine did
  uint32_t fills;        // fills the engine did
  uint32_t declined;     // operations it left to software
  uint32_t palette[16];  // physical colours set with SetPaletteHw
};
GeHwStats GeHwGetStats();
void GeHwResetStats();

// ---- Software routines: 16-bit device ----------------------------------------------
int BitBlt16(const GE_BLT_OP_t* op);
int FillRect16(const GE_FILL_OP_t* op);
int Src8Copy16(const GE_BLT_OP_t* op);
int Src16Copy16(const GE_BLT_OP_t* op);
int Src16Copy16WithAlphaBlend(const GE_BLT_OP_t* op);
uint32_t GetPixel16(const SURF_t* s, int x, int y);
void SetPixel16(const SURF_t* s, int x, int y, uint32_t physical);
void DrawRow16(const SURF_t* s, int x, int y, int length, uint32_t physical);
void DrawCol16(const SURF_t* s, int x, int y, int length, uint32_t physical);
uint32_t GetPhyColor16_565(COLOR_t c);
uint32_t GetPhyColor16_555(COLOR_t c);
uint32_t GetPhyColor16_444(COLOR_t c);
COLOR_t GetLogColor16_565(uint32_t p);
COLOR_t GetLogColor16_555(uint32_t p);
COLOR_t GetLogColor16_444(uint32_t p);

// ---- Software routines: 32-bit device ----------------------------------------------
int BitBlt32(const GE_BLT_OP_t* op);
int FillRect32(const GE_FILL_OP_t* op);
int Src8Copy32(const GE_BLT_OP_t* op);
int Src16Copy32(const GE_BLT_OP_t* op);
int Src32Copy32(const GE_BLT_OP_t* op);
int Src32Copy32WithAlphaBlend(const GE_BLT_OP_t* op);
uint32_t GetPixel32(const SURF_t* s, int x, int y);
void SetPixel32(const SURF_t* s, int x, int y, uint32_t physical);
void DrawRow32(const SURF_t* s, int x, int y, int length, uint32_t physical);
void DrawCol32(const SURF_t* s, int x, int y, int length, uint32_t physical);
uint32_t GetPhyColor32_888(COLOR_t c);
COLOR_t GetLogColor32_888(uint32_t p);

// The raster operation of a code 0x0-0xF on two pixel values.
inline uint32_t GeRop2(uint32_t rop, uint32_t s, uint32_t d) {
  uint32_t r = 0;
  if (rop & 1) r |= ~s & ~d;
  if (rop & 2) r |= ~s & d;
  if (rop & 4) r |= s & ~d;
  if (rop & 8) r |= s & d;
  return r;
}
