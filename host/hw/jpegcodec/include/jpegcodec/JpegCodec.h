// The chip's JPEG codec kit as the media middleware sees it: a header
// parser, the hardware decoder (a switchable simulation here: it scales the
// whole picture into the caller's rectangle and refuses progressive
// pictures, as the chip's engine does), the software line decoder with its
// 1/1, 1/2, 1/4 and 1/8 reductions, the encoder with its input layouts, the
// EXIF reader and a 4:2:0 to 4:2:2 converter.
//
// Pictures come whole from memory or through the caller's stream functions.
// Every entry point returns a JPEG_* result and never throws; libjpeg's
// fatal errors are caught inside the kit. Pictures wider or taller than
// JPEG_KIT_MAX_SIDE are refused, progressive pictures are read for at most
// JPEG_MAX_SCANS scans.
//
// Relies on: libjpeg-turbo (decoding, scaling, encoding), libexif.
#pragma once

#include <cstdint>

// ---- Results ----------------------------------------------------------------
constexpr int JPEG_OK = 0;
constexpr int JPEG_ERR_CORRUPTED = -1;
constexpr int JPEG_ERR_MEMORY = -2;
constexpr int JPEG_ERR_PARAM = -3;
constexpr int JPEG_ERR_NOT_SUPPORTED = -4;  // the hardware declines: use the software decoder
constexpr int JPEG_ERR_UNKNOWN = -127;

constexpr int JPEG_KIT_MAX_SIDE = 4096;
constexpr int JPEG_MAX_SCANS = 500;

// ---- Input --------------------------------------------------------------------
typedef int32_t (*JPEG_READ_FN)(void* data, uint8_t* buffer, int32_t length);
typedef int32_t (*JPEG_SEEK_FN)(void* data, int32_t position);
typedef int32_t (*JPEG_WRITE_FN)(void* data, uint8_t* buffer, int32_t length);

// The caller's stream: read returns the bytes read (0 at the end, negative
// on failure), seek moves to an absolute position, write returns the bytes
// written.
struct JPEG_STREAM_T {
  void* data;
  JPEG_READ_FN read_fn;
  JPEG_SEEK_FN seek_fn;
  JPEG_WRITE_FN write_fn;
};

// A compressed picture: pData/nLength with bWhole 1 (the whole picture is in
// memory), or pStream (read from position 0).
struct JPEG_INPUT_T {
  const uint8_t* pData;
  uint32_t nLength;
  int bWhole;
  const JPEG_STREAM_T* pStream;
};

struct JPEG_INFO_T {
  int width;
  int height;
  int components;   // 1 grey, 3 colour
  int progressive;  // 1 for a progressive picture
};

// ---- Header parser -------------------------------------------------------------
struct JpegDecoder;
// Parses the header. On success (JPEG_OK) *phDecoder receives a decoder
// handle that the caller destroys with JpegDecoderDestroy; on failure no
// handle is left.
int JpegDecoderGetInfo(const JPEG_INPUT_T* pIn, JpegDecoder** phDecoder, JPEG_INFO_T* pInfo);

// ---- Software line decoder -----------------------------------------------------
// Output formats of the software decoder (one row per JpegDecoderReadScanline):
constexpr int JPEG_SW_OUT_YUV = 0;    // 3 bytes a pixel: Y, Cb, Cr
constexpr int JPEG_SW_OUT_444 = 8;    // 16 bits: 0x0RGB
constexpr int JPEG_SW_OUT_555 = 9;    // 16 bits
constexpr int JPEG_SW_OUT_565 = 10;   // 16 bits
constexpr int JPEG_SW_OUT_888 = 11;   // bytes R, G, B
constexpr int JPEG_SW_OUT_ARGB = 12;  // 32-bit value 0xFFRRGGBB in host order

// A decoder reducing by `factor` (1, 2, 4 or 8; anything else is
// JPEG_ERR_PARAM). NULL on failure with the reason in *pResult.
JpegDecoder* JpegDecoderCreate(const JPEG_INPUT_T* pIn, int factor, int* pResult);
// Chooses the output format; returns the bytes of one decoded row (> 0) or a
// negative result.
int JpegDecoderSetOutput(JpegDecoder* h, int format);
int JpegDecoderStart(JpegDecoder* h);
// The reduced picture size (valid after JpegDecoderStart).
int JpegDecoderOutputWidth(const JpegDecoder* h);
int JpegDecoderOutputHeight(const JpegDecoder* h);
// Decodes the next row into `row` (JpegDecoderSetOutput's size). Reading
// past the last row is JPEG_ERR_PARAM.
int JpegDecoderReadScanline(JpegDecoder* h, uint8_t* row);
void JpegDecoderDestroy(JpegDecoder* h);

// ---- Hardware decoder (simulation) -----------------------------------------------
constexpr int JPEG_HW_OUT_YUV_SP420 = 4;  // luma plane, then interleaved Cb/Cr (see below)
constexpr int JPEG_HW_OUT_ARGB = 6;
constexpr int JPEG_HW_OUT_555 = 8;
constexpr int JPEG_HW_OUT_565 = 10;

// Parses the header for the engine: JPEG_ERR_NOT_SUPPORTED when the engine
// is switched off, the picture is progressive or not 8-bit YCbCr/grey.
int JPEG_Hantro_DecHeader(const JPEG_INPUT_T* pIn, JPEG_INFO_T* pInfo);
// Decodes the whole picture scaled to width x height into `buffer`; rows are
// bufferSize / height bytes apart. For JPEG_HW_OUT_YUV_SP420 the luma rows
// are followed, at row (height rounded up to 16), by height/2 rows of
// interleaved Cb, Cr pairs (one pair for each 2x2 block) at the same stride.
int JPEG_Hantro_DecDecode(const JPEG_INPUT_T* pIn, uint8_t* buffer, uint32_t bufferSize, int width,
                          int height, int format);

// ---- Encoder ------------------------------------------------------------------------
constexpr int JPEG_ENC_IN_YUV_PLANAR_422 = 1;
constexpr int JPEG_ENC_IN_YUV_PLANAR_420 = 2;
constexpr int JPEG_ENC_IN_YUV_SEMIPLANAR_420 = 3;
constexpr int JPEG_ENC_IN_UYVY = 7;  // packed 4:2:2: U, Y0, V, Y1
constexpr int JPEG_ENC_IN_565 = 10;
constexpr int JPEG_ENC_IN_888 = 11;  // bytes R, G, B

struct JPEG_ENC_INPUT_T {
  const uint8_t* pLuma;     // pixels, or the luma plane
  const uint8_t* pChromaU;  // planar U, or the interleaved chroma plane
  const uint8_t* pChromaV;  // planar V
  int format;               // JPEG_ENC_IN_*
  int width;
  int height;
  int lumaStride;    // bytes
  int chromaStride;  // bytes
  int quality;       // 1 (smallest) to 16 (best)
};

// Encodes through the stream's write function; *pSize receives the bytes.
int JpegEncoder_Hantro(const JPEG_ENC_INPUT_T* pIn, const JPEG_STREAM_T* pStream, uint32_t* pSize);
// Encodes into pOut (capacity bytes); JPEG_ERR_UNKNOWN when it does not fit.
// pOut may be the input's own buffer: the picture is read whole first.
int JpegEncoder_Hantro_EX(const JPEG_ENC_INPUT_T* pIn, uint8_t* pOut, uint32_t capacity,
                          uint32_t* pSize);

// ---- EXIF -------------------------------------------------------------------------------
// The EXIF record of a picture (160 bytes; texts zero-terminated).
struct JPEG_EXIF_RECORD_T {
  char make[32];
  char model[32];
  char dateTime[21];  // "YYYY:MM:DD HH:MM:SS"
  char dateTimeOriginal[21];
  uint16_t orientation;
  uint16_t pad;
  uint32_t width;  // pixel dimensions recorded in the EXIF block
  uint32_t height;
  uint8_t reserved[40];
};
static_assert(sizeof(JPEG_EXIF_RECORD_T) == 160, "the EXIF record is 160 bytes");

// Fills *pRecord from the picture's EXIF block: JPEG_OK, or
// JPEG_ERR_CORRUPTED when there is none.
int JpegDecoderGetExifInfo(const uint8_t* pData, uint32_t length, JPEG_EXIF_RECORD_T* pRecord);

// Builds an APP1 EXIF segment (marker included) from entries "group.tag=
// value" separated by blanks (group IFD0 or EXIF, the tag by its EXIF
// name) into `out`: JPEG_OK with *length its bytes; an entry it cannot
// write is left out (JPEG_ERR_PARAM when none is left); JPEG_ERR_MEMORY
// when the segment does not fit `capacity`.
int EncJpegEXIFHeader(const char* entries, uint8_t* out, uint32_t capacity, uint32_t* length);

// ---- Conversion -----------------------------------------------------------------------
// Semi-planar 4:2:0 (luma plane, then interleaved Cb/Cr rows of `width`
// bytes) to packed 4:2:2 (U, Y0, V, Y1); width and height even.
void ConvertYUV_420ToYUV_422(const uint8_t* pLuma, const uint8_t* pChroma, int width, int height,
                             uint8_t* pOut);

// ---- Simulation controls and counters (tests) ------------------------------------------
void JpegHwSetEnabled(bool on);  // on by default
bool JpegHwEnabled();
struct JpegCodecStats {
  uint32_t hwHeaders;   // JPEG_Hantro_DecHeader calls
  uint32_t hwRefusals;  // JPEG_ERR_NOT_SUPPORTED answers of the engine
  uint32_t hwDecodes;   // pictures the engine decoded
  uint32_t swDecoders;  // software decoders created
  int lastFactor;       // reduction of the last software decoder
};
JpegCodecStats JpegCodecGetStats();
void JpegCodecResetStats();
