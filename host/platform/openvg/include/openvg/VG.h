// The vector drawing layer of the graphics core: the subset of the OpenVG 1.1
// interface (and its utility call vguRoundRect) that the widget effects draw
// with, rasterised by our own code into the buffer of a graphics context.
//
// A context takes part once it is switched into vector mode with
// WmSetGrpType(hGC, 1) (graphics/WmGrpCore.h); every call below works on the
// graphics context switched most recently, until it is switched back with
// WmSetGrpType(hGC, 0) or deleted. Without one, pixel and drawing calls do
// nothing and vgGetError answers VG_NO_CONTEXT_ERROR; parameters, paths and
// paints are kept by the layer itself and outlive the switch.
//
// The drawing surface is the context's own area: x runs from its left edge,
// y grows upwards from its bottom edge (surface row 0 is the context's last
// row), so a context point (x, y) of an h-high shape lies at surface
// (x, contextHeight - y - h). Drawing keeps to the context's clip and, while
// VG_SCISSORING is on, to the union of the scissor rectangles.
//
// Paths are filled with anti-aliased coverage (exact area of each pixel that
// the flattened outline covers); paint colours are non-premultiplied
// 0xRRGGBBAA and blend over the surface.
//
// Relies on the graphics core (host/platform/graphics) for the buffer of the context.
#pragma once

#include <cstdint>

typedef float VGfloat;
typedef int8_t VGbyte;
typedef uint8_t VGubyte;
typedef int16_t VGshort;
typedef int32_t VGint;
typedef uint32_t VGuint;
typedef uint32_t VGbitfield;
typedef uint32_t VGboolean;
typedef VGuint VGHandle;
typedef VGHandle VGPath;
typedef VGHandle VGPaint;

#define VG_INVALID_HANDLE ((VGHandle)0)
#define VG_MAXSHORT 0x7FFF
#define VG_MAXINT 0x7FFFFFFF

enum : VGboolean {
  VG_FALSE = 0,
  VG_TRUE = 1,
};

// Scissor rectangles a context keeps at most.
#define VG_HOST_MAX_SCISSOR_RECTS 32
// Paths and paints alive at the same time at most.
#define VG_HOST_MAX_PATHS 32
#define VG_HOST_MAX_PAINTS 32
// Round rectangles one path holds at most.
#define VG_HOST_MAX_PATH_SHAPES 8

typedef enum {
  VG_NO_ERROR = 0,
  VG_BAD_HANDLE_ERROR = 0x1000,
  VG_ILLEGAL_ARGUMENT_ERROR = 0x1001,
  VG_OUT_OF_MEMORY_ERROR = 0x1002,
  VG_PATH_CAPABILITY_ERROR = 0x1003,
  VG_UNSUPPORTED_IMAGE_FORMAT_ERROR = 0x1004,
  VG_UNSUPPORTED_PATH_FORMAT_ERROR = 0x1005,
  VG_IMAGE_IN_USE_ERROR = 0x1006,
  VG_NO_CONTEXT_ERROR = 0x1007,
} VGErrorCode;

typedef enum {
  VG_MATRIX_MODE = 0x1100,
  VG_FILL_RULE = 0x1101,
  VG_RENDERING_QUALITY = 0x1103,
  VG_BLEND_MODE = 0x1104,
  VG_SCISSOR_RECTS = 0x1106,
  VG_SCISSORING = 0x1131,
  VG_MAX_SCISSOR_RECTS = 0x1162,
} VGParamType;

typedef enum {
  VG_RENDERING_QUALITY_NONANTIALIASED = 0x1200,
  VG_RENDERING_QUALITY_FASTER = 0x1201,
  VG_RENDERING_QUALITY_BETTER = 0x1202,
} VGRenderingQuality;

typedef enum {
  VG_MATRIX_PATH_USER_TO_SURFACE = 0x1400,
} VGMatrixMode;

typedef enum {
  VG_EVEN_ODD = 0x1900,
  VG_NON_ZERO = 0x1901,
} VGFillRule;

typedef enum {
  VG_BLEND_SRC = 0x2000,
  VG_BLEND_SRC_OVER = 0x2001,
} VGBlendMode;

typedef enum {
  VG_STROKE_PATH = (1 << 0),
  VG_FILL_PATH = (1 << 1),
} VGPaintMode;

typedef enum {
  VG_PAINT_TYPE = 0x1A00,
  VG_PAINT_COLOR = 0x1A01,
} VGPaintParamType;

typedef enum {
  VG_PAINT_TYPE_COLOR = 0x1B00,
} VGPaintType;

// Pixel formats of vgReadPixels / vgWritePixels; only VG_sRGB_565 is served
// (16-bit words, red in the top five bits), the others answer
// VG_UNSUPPORTED_IMAGE_FORMAT_ERROR.
typedef enum {
  VG_sRGBX_8888 = 0,
  VG_sRGBA_8888 = 1,
  VG_sRGBA_8888_PRE = 2,
  VG_sRGB_565 = 3,
} VGImageFormat;

#define VG_PATH_FORMAT_STANDARD 0

typedef enum {
  VG_PATH_DATATYPE_S_8 = 0,
  VG_PATH_DATATYPE_S_16 = 1,
  VG_PATH_DATATYPE_S_32 = 2,
  VG_PATH_DATATYPE_F = 3,
} VGPathDatatype;

typedef enum {
  VG_PATH_CAPABILITY_APPEND_FROM = (1 << 0),
  VG_PATH_CAPABILITY_APPEND_TO = (1 << 1),
  VG_PATH_CAPABILITY_MODIFY = (1 << 2),
  VG_PATH_CAPABILITY_TRANSFORM_FROM = (1 << 3),
  VG_PATH_CAPABILITY_TRANSFORM_TO = (1 << 4),
  VG_PATH_CAPABILITY_INTERPOLATE_FROM = (1 << 5),
  VG_PATH_CAPABILITY_INTERPOLATE_TO = (1 << 6),
  VG_PATH_CAPABILITY_PATH_LENGTH = (1 << 7),
  VG_PATH_CAPABILITY_POINT_ALONG_PATH = (1 << 8),
  VG_PATH_CAPABILITY_TANGENT_ALONG_PATH = (1 << 9),
  VG_PATH_CAPABILITY_PATH_BOUNDS = (1 << 10),
  VG_PATH_CAPABILITY_PATH_TRANSFORMED_BOUNDS = (1 << 11),
  VG_PATH_CAPABILITY_ALL = (1 << 12) - 1,
} VGPathCapabilities;

typedef enum {
  VGU_NO_ERROR = 0,
  VGU_BAD_HANDLE_ERROR = 0xF000,
  VGU_ILLEGAL_ARGUMENT_ERROR = 0xF001,
  VGU_OUT_OF_MEMORY_ERROR = 0xF002,
  VGU_PATH_CAPABILITY_ERROR = 0xF003,
} VGUErrorCode;

// ---- Context -------------------------------------------------------------------------
// The oldest error since the last call, then VG_NO_ERROR.
VGErrorCode vgGetError(void);
// Drawing is done when each call returns; both only keep the interface whole.
void vgFlush(void);
void vgFinish(void);

// ---- Parameters ------------------------------------------------------------------------
// VG_SCISSORING (VG_FALSE / VG_TRUE), VG_FILL_RULE, VG_RENDERING_QUALITY,
// VG_BLEND_MODE, VG_MATRIX_MODE; a vector parameter or a bad value is
// VG_ILLEGAL_ARGUMENT_ERROR.
void vgSeti(VGParamType type, VGint value);
void vgSetf(VGParamType type, VGfloat value);
// VG_SCISSOR_RECTS: count / 4 rectangles (x, y, w, h) in surface
// coordinates, at most VG_HOST_MAX_SCISSOR_RECTS; the rest is ignored.
void vgSetiv(VGParamType type, VGint count, const VGint* values);
VGint vgGeti(VGParamType type);
// Reads back a parameter vector (VG_SCISSOR_RECTS: 4 values a rectangle).
void vgGetiv(VGParamType type, VGint count, VGint* values);
// Number of values a parameter holds (VG_SCISSOR_RECTS: 4 x rectangles).
VGint vgGetVectorSize(VGParamType type);

// ---- Matrices ----------------------------------------------------------------------
// The path-user-to-surface matrix becomes the identity (the only transform
// this layer keeps).
void vgLoadIdentity(void);

// ---- Pixels ------------------------------------------------------------------------
// Copies the w x h surface pixels from (sx, sy) into data: surface row
// sy + j goes to data + j * dataStride (the lowest row first; the stride may
// be negative). Pixels outside the surface are left untouched.
void vgReadPixels(void* data, VGint dataStride, VGImageFormat dataFormat, VGint sx, VGint sy,
                  VGint width, VGint height);
// Copies w x h pixels of data to surface (dx, dy) the same way, within the
// context's clip and, while on, the scissor rectangles.
void vgWritePixels(const void* data, VGint dataStride, VGImageFormat dataFormat, VGint dx, VGint dy,
                   VGint width, VGint height);

// ---- Paths ----------------------------------------------------------------------------
// A new empty path; VG_INVALID_HANDLE (with VG_OUT_OF_MEMORY_ERROR) when
// VG_HOST_MAX_PATHS are alive, or with VG_UNSUPPORTED_PATH_FORMAT_ERROR for
// another format than VG_PATH_FORMAT_STANDARD.
VGPath vgCreatePath(VGint pathFormat, VGPathDatatype datatype, VGfloat scale, VGfloat bias,
                    VGint segmentCapacityHint, VGint coordCapacityHint, VGbitfield capabilities);
void vgDestroyPath(VGPath path);
// Fills the path with the fill paint (VG_FILL_PATH); stroking draws nothing.
void vgDrawPath(VGPath path, VGbitfield paintModes);

// ---- Paint -----------------------------------------------------------------------------
// A new colour paint (opaque black); VG_INVALID_HANDLE when
// VG_HOST_MAX_PAINTS are alive.
VGPaint vgCreatePaint(void);
void vgDestroyPaint(VGPaint paint);
// Makes the paint the fill and/or stroke paint; VG_INVALID_HANDLE goes back
// to the default paint (opaque black).
void vgSetPaint(VGPaint paint, VGbitfield paintModes);
VGPaint vgGetPaint(VGPaintMode paintMode);
// VG_PAINT_TYPE accepts VG_PAINT_TYPE_COLOR only.
void vgSetParameteri(VGHandle object, VGint paramType, VGint value);
// Colour 0xRRGGBBAA (not premultiplied).
void vgSetColor(VGPaint paint, VGuint rgba);
VGuint vgGetColor(VGPaint paint);

// ---- Utilities ---------------------------------------------------------------------------
// Appends a rectangle with elliptical corners to the path: lower-left corner
// (x, y), size w x h, corner ellipses arcWidth x arcHeight (each limited to
// the side it sits on; negative arcs count as 0). Width or height not above
// 0 is VGU_ILLEGAL_ARGUMENT_ERROR.
VGUErrorCode vguRoundRect(VGPath path, VGfloat x, VGfloat y, VGfloat width, VGfloat height,
                          VGfloat arcWidth, VGfloat arcHeight);
