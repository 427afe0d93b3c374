// The resident image decoders of the window system's flash decoder: the
// user interface's compressed still images in two formats of the platform's
// own.
//
// - V format: RGB565 pictures coded in 4x4 blocks, each predicted from its
//   left, upper or upper-left neighbour (or repeating the pixel left of it),
//   with copy masks and either XOR differences through the shared table
//   `diffTable` or additive residuals through two 512-entry delta tables.
//   16-bit output goes straight into the caller's buffer (rows of W pixels,
//   W rounded up to even); 32-bit output (0x00RRGGBB) is decoded into a
//   16-bit work buffer first and converted.
// - W format: 32-bit pictures coded as palette runs, optionally packed
//   further by the halfword codec of the code-page decompressor with its own
//   first unit.
//
// Frame layouts are described where they are parsed (FlashVDecoder.cpp,
// FlashWDecoder.cpp). Every call takes the length of the frame it reads and
// the room of the buffer it writes, and checks every count, distance,
// offset, reference and palette index against them: a damaged frame (bad
// flash, a broken theme file) gives the error result and never a read or
// write outside a buffer. A failed V decode may leave the part of the output
// already decoded.
//
// Pure functions over memory; their temporary buffers come from the
// allocation services at the end, which the flash decoder component would
// supply (here over the platform heap). Not re-entrant across tasks only in
// the last-error word of the V decoder, which is one word as on the target.
//
// Relies on the shared XOR table of the decompressors (DaderCodec.h), the
// memory manager and the system base.
#pragma once

#include "SysBase.h"

// ---- V format -------------------------------------------------------------------------
constexpr UINT8 RVD_ID0 = 0x49, RVD_ID1 = 0x4D;  // "IM"
constexpr UINT8 RVD_VERSION = 0x5B;
constexpr UINT32 RVD_STILL_HEADER_SIZE = 12;  // bit stream from here (still image)
constexpr UINT32 RVD_ANIM_HEADER_SIZE = 24;   // bit stream from here (later animation frames)
constexpr UINT8 RVD_FLAG_ANIMATION = 0x80;
constexpr UINT8 RVD_FLAG_OUTPUT32 = 0x40;
constexpr UINT8 RVD_FLAG_ADDITIVE = 0x20;
constexpr UINT8 RVD_FLAG_QP_MASK = 0x1F;
constexpr UINT32 RVD_DECODER_VERSION = 0x03000B5B;
constexpr UINT32 RVD_DELTA_TABLE_SIZE = 512;

enum RerovurVDecoder_ErrCode {
  RerovurVDecErr_SUCC = 0,
  RerovurVDecErr_FAIL = -1,                 // no work buffer
  RerovurVDecErr_INCORRECT_FILE = -2,       // not "IM"
  RerovurVDecErr_INCORRECT_VERSION = -3,    // version byte not 0x5B
  RerovurVDecErr_INCORRECT_ANIMATION = -4,  // an animation given to the still decoder
  // The frame's streams are damaged: a stream ends early, an offset or size
  // does not fit the frame or the output, or a reference falls outside the
  // pixels decoded so far.
  RerovurVDecErr_CORRUPT_STREAM = -5,
};

struct RerovurVDecoder_Header {
  int Width;
  int Height;
  int output_bpp;  // 16 or 32
  int version;
  int qp;
  int mode;  // 1: animation
  int totalFrameNumber;
  int currentFrameNumber;
  int Animation_delaytime;
  int Animation_NoRepeat;
};

// Residual tables of the additive mode and the 16-to-32-bit conversion table.
// Entry 2^(G+1) + v is the delta of class G (0 to 7) with the (G + 1)-bit
// value v; entries 0 and 1 are not used.
extern const INT32 (&flash_ori_deltaRGB)[RVD_DELTA_TABLE_SIZE];
extern const INT32 (&flash_deltaRGB_RGB121)[RVD_DELTA_TABLE_SIZE];
// RGB565 value -> 0x00RRGGBB with the low bits of each channel zero.
extern const UINT32 (&flash_convertT)[65536];

// 1, or -2 (last error set) when the identifier is wrong or the frame is
// shorter than its header.
int Rerovur_Flash_VDecoder_ParseHeader(const UINT8* pFrame, UINT32 uFrameLen,
                                       RerovurVDecoder_Header* pHeader);
// 1 for "IM" with version 0x5B; -2 wrong identifier, -3 wrong version.
int Rerovur_Flash_VDecoder_VersionCheck(const UINT8* pFrame, UINT32 uFrameLen);
// Decodes a still frame of uFrameLen bytes into pOutput (uOutputSize bytes:
// at least stride x H x 2 for 16-bit output, W x H x 4 for 32-bit). Returns
// the bytes of the frame consumed, or 0 with the last error set.
UINT32 Rerovur_Flash_VDecoder_DecodeFrame(const UINT8* pFrame, UINT32 uFrameLen, void* pOutput,
                                          UINT32 uOutputSize);
// Decodes one frame into 16-bit output of uOutputPixels pixels with row
// stride uStride (at least W). cw and ch must be W mod 4 and H mod 4 of the
// frame's header; qp non-zero means a table-select bit per predicted block.
// Frame number 1 is a still image (bit stream from offset 12), later numbers
// are animation frames (24-byte header). Returns the bytes consumed, or 0
// with the last error set; clears the last error first.
UINT32 IM_Flash_DecodeOneFrame_A9LL(const UINT8* pFrame, UINT32 uFrameLen, UINT16* pOutput,
                                    UINT32 uOutputPixels, UINT32 uStride, int cw, int ch, int qp,
                                    int frameNumber);
void IM_Flash_Convert16to32(const UINT16* pSrc, UINT32* pDst, int width, int height);
int Rerovur_Flash_VDecoder_GetVersion(UINT32* pVersion);
int Rerovur_Flash_VDecoder_GetLastErr();
// Row stride in pixels of the 16-bit output of a W-pixel-wide frame.
inline UINT32 RerovurVStride16(UINT32 width) { return (width + 1) & ~1u; }

// ---- W format -------------------------------------------------------------------------
constexpr UINT32 DFW_FRAME_HEADER_SIZE = 12;  // width, height, kind (u32 each)
constexpr UINT32 DFW_RUNS_HEADER_SIZE = 16;   // palette size, code and run lengths, unused
constexpr UINT32 DFW_PACK_HEADER_SIZE = 12;   // output length, bit and byte stream lengths
constexpr UINT32 DFW_KIND_RUNS = 1;
constexpr UINT32 DFW_KIND_PACKED_RUNS = 2;
// Largest picture the W decoder accepts (pixels); bounds the work buffer of
// the packed kind and every run sum.
constexpr UINT32 DFW_MAX_PIXELS = 4096 * 4096;

struct DaderFlashWDecoder_Header {
  int width;
  int height;
};

// The frame starts at the next 4-byte boundary of pFrame. 1, or -1 when the
// frame is too short for its header.
int DaderFlashWDecoder_ParseHeader(const UINT8* pFrame, UINT32 uFrameLen,
                                   DaderFlashWDecoder_Header* pHeader);
// Decodes into width x height 32-bit pixels (pOutput holds uOutputSize
// bytes). Bytes produced, or -1.
INT32 DaderFlashW_DecodeFrame(const UINT8* pFrame, UINT32 uFrameLen, UINT32* pOutput,
                              UINT32 uOutputSize);
// Kind 1: palette runs; kind 2: packed palette runs. Bytes produced, or -1
// for another kind, bytes per pixel other than 4, a failed allocation or a
// damaged stream.
INT32 DaderFlashWCodec_decode(const UINT8* pData, UINT32 uDataLen, UINT32* pOutput, int width,
                              int height, int bytesPerPixel, int kind);
// Palette runs of uPixels pixels: uPixels x 4, or -1 when the runs produce
// another amount or read outside their streams.
INT32 DaderFlashW_1st_decode(const UINT8* pData, UINT32 uDataLen, UINT32* pOutput, UINT32 uPixels,
                             int bytesPerPixel);
INT32 QM_Flash_1st_decode(const UINT8* pData, UINT32 uDataLen, UINT32* pOutput, UINT32 uPixels);
// Unpacks halfword-codec data of uSrcLen bytes into pDst (uDstSize bytes).
// The output length L, or -1.
INT32 DaderFlashW_2nd_decode(const UINT8* pSrc, UINT32 uSrcLen, UINT8* pDst, UINT32 uDstSize);

// ---- Allocation services of the flash decoder component ------------------------------
// Over the platform heap; NULL when it has no room.
void* DaderAvms_Malloc(UINT32 uSize);
void DaderAvms_Free(void* p);
void DaderAvms_Memcpy(void* pDst, const void* pSrc, UINT32 uLength);
void* DaderFlashW_Malloc(UINT32 uSize);
void DaderFlashW_Free(void* p);
void DaderFlashW_Memcpy(void* pDst, const void* pSrc, UINT32 uLength);
