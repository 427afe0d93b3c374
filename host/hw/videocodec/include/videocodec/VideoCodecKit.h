// The chip's video codec kit on the host: the MPEG-4/H.263, H.264 and
// WMV (VC-1) decoders and the MPEG-4/H.263 and H.264 encoders the video
// codec modules drive. One access unit (or a stream header) goes in per
// decode call and the outcome says what came of it; decoded pictures
// come out as YUV 4:2:0 semi-planar (the Y plane, then the CbCr pairs) in
// one block of width x height x 3 / 2 bytes owned by the decoder and
// valid until its next call. As the hardware's frame buffers, a picture's
// width and height are whole macroblocks (multiples of 16): a stream whose
// sides are not has its last column and row repeated up to them.
//
// Encoders take a picture in one of four layouts and give back coded
// frames without stream headers; the headers (MPEG-4 VOS/VOL, H.264
// parameter sets) come from their own call so that a container can hold
// them apart.
//
// Relies on nothing beyond the C++ library.
#pragma once

#include <cstddef>
#include <cstdint>

enum VcCodec : int {
  VC_CODEC_MPEG4 = 0,  // MPEG-4 part 2, also decodes short-header (H.263) streams
  VC_CODEC_H263 = 1,
  VC_CODEC_H264 = 2,
  VC_CODEC_WMV = 3,  // WMV 9 / VC-1: needs the sequence header at open
};

enum VcDecResult : int {
  VC_DEC_PICTURE = 0,     // a picture is ready (VcDecPicture)
  VC_DEC_HEADERS = 1,     // stream headers decoded, picture size known or changed
  VC_DEC_NO_PICTURE = 2,  // input consumed without a picture
  VC_DEC_NO_MEMORY = 3,
  VC_DEC_ERROR = 4,
};

struct VcPicture {
  const uint8_t* data;     // semi-planar 4:2:0, width x height x 3 / 2 bytes
  uint32_t width, height;  // of the frame: multiples of 16
  bool intra;
};

// A picture side rounded up to whole macroblocks.
constexpr uint32_t VcFrameSide(uint32_t side) { return (side + 15) & ~15u; }

struct VcDecoder;

// A decoder, or nullptr when the library refuses. `header` is the codec's
// sequence header (WMV: required with the picture size, which its header
// does not hold; others: optional, may be null, and the size 0).
VcDecoder* VcDecOpen(VcCodec codec, const uint8_t* header, size_t headerLength, uint32_t width = 0,
                     uint32_t height = 0);
void VcDecClose(VcDecoder* decoder);
// With reordering off pictures come out in decoding order at once.
void VcDecSetReorder(VcDecoder* decoder, bool reorder);
// Decodes one access unit; *consumed is the input bytes used (all of it
// unless the result is an error). A call with length 0 ends the stream:
// pending pictures become available to VcDecNextPicture.
VcDecResult VcDecDecode(VcDecoder* decoder, const uint8_t* data, size_t length, size_t* consumed);
// The next picture in output order; false when none is pending.
bool VcDecNextPicture(VcDecoder* decoder, VcPicture* picture);
// The frame size of the stream's headers, in whole macroblocks (0 before
// them).
void VcDecGetInfo(const VcDecoder* decoder, uint32_t* width, uint32_t* height);

// Input picture layouts of an encoder.
enum VcInputFormat : int {
  VC_INPUT_YUV420_PLANAR = 0,
  VC_INPUT_YUV420_SEMIPLANAR = 1,
  VC_INPUT_YCBYCR_422 = 2,
  VC_INPUT_CBYCRY_422 = 3,
};

struct VcEncConfig {
  VcCodec codec;  // MPEG4, H263 or H264
  uint32_t width, height;
  uint32_t frameRateNum, frameRateDen;
  uint32_t bitRate;
  // MPEG-4: the profile-and-level indication byte; H.263: the level code
  // (1001 level 10 ... 1007 level 70); H.264: the level (10 = 1.0, 99 = 1b).
  uint32_t level;
  // Quantiser limits of the rate control (0 leaves the library's own); the
  // initial quantiser is a hint: the library picks its first from the bit rate.
  uint32_t qpInit, qpMin, qpMax;
};

struct VcEncoder;

VcEncoder* VcEncOpen(const VcEncConfig& config);
void VcEncClose(VcEncoder* encoder);
const VcEncConfig* VcEncGetConfig(const VcEncoder* encoder);
// The stream header into `out`: its length (0 when the format has none),
// -1 when it does not fit.
int VcEncHeader(VcEncoder* encoder, uint8_t* out, size_t capacity);
// Codes one picture; `intra` forces an intra (for H.264 an IDR) picture.
// Returns the coded bytes written to `out`, -1 on failure or when they do
// not fit; *key tells whether the frame is intra.
int VcEncFrame(VcEncoder* encoder, const uint8_t* picture, VcInputFormat format, bool intra,
               uint8_t* out, size_t capacity, bool* key);
// A new target bit rate for the following frames; false when refused.
bool VcEncSetBitRate(VcEncoder* encoder, uint32_t bitRate);
