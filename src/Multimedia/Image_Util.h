// Scale maps and scale-down filters of the image middleware.
//
// Scale maps: for every destination column and row of a paint record, the
// source column and row to take (or, in the fractional form, the position in
// sixteenths of a source pixel). One caller-allocated buffer of
// (dst_w + dst_h) 16-bit entries holds both; the two views are indexed by
// the absolute destination coordinate.
//
// Filters: box averages of RGB565 blocks, of packed UYVY pictures (U, Y0, V,
// Y1 for two pixels) to planar or packed output, and the scale-down drivers
// that pick the block size from a fixed-point step (source distance per
// destination pixel, in sixteenths; in 256ths for ScaleDownFilterUyvyRgb).
// An unsupported step is reported as an assertion and nothing is written.
//
// Relies on: the system base (reports), the memory manager (work rows).
#pragma once

#include "Image_API.h"
#include "SysTypes.h"

// ---- Scale maps ----------------------------------------------------------------
// Fill `buffer` ((dst_w + dst_h) entries) from the paint and set the views:
// colMap[dst_x .. dst_x+dst_w-1], rowMap[dst_y .. dst_y+dst_h-1]. A source
// size of 0 or less runs the map backwards (mirror).
void Image_SetScaleMap(const PAINT_PARM_t* pPaint, INT16* buffer, INT16** pColMap, INT16** pRowMap);
void Image_SetScaleMapWithFraction(const PAINT_PARM_t* pPaint, INT16* buffer, INT16** pColMap,
                                   INT16** pRowMap);

// ---- Average filter setting ----------------------------------------------------------
void SetAverageFilter(UINT8 value);  // 0: the RGB565 scale-down takes nearest pixels
UINT8 GetAverageFilterSetting();

// ---- RGB565 block averages (row step in pixels) ------------------------------------
UINT16 AverageFilter2x2(const UINT16* p, INT32 rowStep);
UINT16 AverageFilter3x3(const UINT16* p, INT32 rowStep);
UINT16 AverageFilter4x4(const UINT16* p, INT32 rowStep);
UINT16 AverageFilter5x5(const UINT16* p, INT32 rowStep);

// ---- Row averages ---------------------------------------------------------------------
void AverageRow(UINT8* row, const UINT8* other, INT32 n);
void AverageRow_KeepSrc(const UINT8* a, const UINT8* b, UINT8* out, INT32 n);

// ---- UYVY averages, planar output -----------------------------------------------------
// The N source rows from pSrc (srcStride bytes apart) are combined in place
// into the first row (rowLength bytes), then each output pair writes two Y
// values and, when pU is not null, one U and one V.
void AverageFilter2x2_YUV(UINT8* pY, UINT8* pU, UINT8* pV, UINT8* pSrc, INT32 srcStride,
                          INT32 rowLength, INT32 outPixels, INT32 step);
void AverageFilter3x3_YUV(UINT8* pY, UINT8* pU, UINT8* pV, UINT8* pSrc, INT32 srcStride,
                          INT32 rowLength, INT32 outPixels, INT32 step);
void AverageFilter3x3_YUVStill(UINT8* pY, UINT8* pU, UINT8* pV, UINT8* pSrc, INT32 srcStride,
                               INT32 rowLength, INT32 outPixels, INT32 step);
void AverageFilter4x4_YUV(UINT8* pY, UINT8* pU, UINT8* pV, UINT8* pSrc, INT32 srcStride,
                          INT32 rowLength, INT32 outPixels, INT32 step);
void AverageFilter5x5_YUV(UINT8* pY, UINT8* pU, UINT8* pV, UINT8* pSrc, INT32 srcStride,
                          INT32 rowLength, INT32 outPixels, INT32 step);

// ---- UYVY averages, packed output -----------------------------------------------------
// The N source rows are combined into the two work rows (rowLength bytes
// each); the source is left as it is.
void AverageFilter2x2_UYVY(UINT8* pOut, const UINT8* pSrc, INT32 srcStride, INT32 rowLength,
                           INT32 outPixels, INT32 step, UINT8* work0, UINT8* work1);
void AverageFilter3x3_UYVY(UINT8* pOut, const UINT8* pSrc, INT32 srcStride, INT32 rowLength,
                           INT32 outPixels, INT32 step, UINT8* work0, UINT8* work1);
void AverageFilter4x4_UYVY(UINT8* pOut, const UINT8* pSrc, INT32 srcStride, INT32 rowLength,
                           INT32 outPixels, INT32 step, UINT8* work0, UINT8* work1);
void AverageFilter5x5_UYVY(UINT8* pOut, const UINT8* pSrc, INT32 srcStride, INT32 rowLength,
                           INT32 outPixels, INT32 step, UINT8* work0, UINT8* work1);

// ---- Scale-down drivers ------------------------------------------------------------------
// RGB565 to RGB565; strides in pixels.
void ScaleDownFilterStill(const UINT16* pSrc, INT32 srcStride, UINT16* pDst, INT32 dstStride,
                          INT32 dstW, INT32 dstH, INT32 step);
// UYVY (srcStride bytes a row, rows combined in place) to planar Y, U, V
// (yStride bytes a luma row, half that for chroma); with b420 odd output
// rows write no chroma and the chroma rows advance on even rows only.
void ScaleDownFilterYUV(UINT8* pSrc, INT32 srcStride, UINT8* pY, UINT8* pU, UINT8* pV,
                        INT32 yStride, INT32 dstW, INT32 dstH, INT32 step, BOOL b420);
void ScaleDownFilterYUVStill(UINT8* pSrc, INT32 srcStride, UINT8* pY, UINT8* pU, UINT8* pV,
                             INT32 yStride, INT32 dstW, INT32 dstH, INT32 step, BOOL b420);
// UYVY to UYVY; strides in bytes.
void ScaleDownFilterUYVY(const UINT8* pSrc, INT32 srcStride, UINT8* pDst, INT32 dstStride,
                         INT32 dstW, INT32 dstH, INT32 step);
// UYVY (srcWidth pixels a row) to RGB565 (dstStride pixels a row), step in
// 256ths. Returns 1 when drawn, 0 for a step below 256 or no memory.
INT32 ScaleDownFilterUyvyRgb(const UINT8* pSrc, INT32 srcStride, INT32 srcWidth, UINT16* pDst,
                             INT32 dstStride, INT32 dstW, INT32 dstH, INT32 step);

// ---- Helpers shared by the decoders ---------------------------------------------------
// Checks a decoder's paint against a picture of width x height: positive
// sizes, the source rectangle inside the picture, the destination at
// non-negative coordinates with room for its rows.
BOOL Image_PaintFitsPicture(const PAINT_PARM_t* pPaint, INT32 width, INT32 height,
                            int bytesPerPixel);
