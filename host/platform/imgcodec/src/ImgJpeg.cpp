// Image codec: JPEG pictures through the chip's JPEG codec kit (its
// software line decoder), read from memory. A picture wanted much smaller
// than it is stored is decoded with the kit's 1/2, 1/4 or 1/8 reduction, as
// long as the reduced picture stays at least the wanted size; the EXIF
// orientation comes from the kit's EXIF reader.
//
// Relies on the JPEG codec kit (host/hw/jpegcodec).
#include <cstring>

#include "ImgInternal.h"
#include "jpegcodec/JpegCodec.h"

namespace imgcodec {
namespace {

UINT32 FromKit(int result) {
  switch (result) {
    case JPEG_OK:
      return 0;
    case JPEG_ERR_MEMORY:
      return IMG_ERR_MEMORY;
    case JPEG_ERR_NOT_SUPPORTED:
      return IMG_ERR_FORMAT;
    default:
      return IMG_ERR_CORRUPTED;
  }
}

JPEG_INPUT_T Input(const uint8_t* data, size_t size) {
  JPEG_INPUT_T in{};
  in.pData = data;
  in.nLength = (uint32_t)size;
  in.bWhole = 1;
  return in;
}

}  // namespace

UINT32 JpegInfo(const uint8_t* data, size_t size, int32_t* w, int32_t* h) {
  JPEG_INPUT_T in = Input(data, size);
  JPEG_INFO_T info{};
  JpegDecoder* dec = nullptr;
  const int result = JpegDecoderGetInfo(&in, &dec, &info);
  if (dec != nullptr) JpegDecoderDestroy(dec);
  if (result != JPEG_OK) return FromKit(result);
  if (info.width < 1 || info.height < 1 || info.width > IMG_MAX_SIDE || info.height > IMG_MAX_SIDE)
    return IMG_ERR_TOO_LARGE;
  *w = info.width;
  *h = info.height;
  return 0;
}

UINT32 JpegDecode(const uint8_t* data, size_t size, int32_t wantW, int32_t wantH, Raster* out) {
  int32_t w = 0, h = 0;
  UINT32 err = JpegInfo(data, size, &w, &h);
  if (err != 0) return err;
  int factor = 8;
  while (factor > 1 && ((w + factor - 1) / factor < wantW || (h + factor - 1) / factor < wantH ||
                        wantW == 0 || wantH == 0))
    factor /= 2;
  JPEG_INPUT_T in = Input(data, size);
  int result = JPEG_OK;
  JpegDecoder* dec = JpegDecoderCreate(&in, factor, &result);
  if (dec == nullptr) return FromKit(result);
  const int rowBytes = JpegDecoderSetOutput(dec, JPEG_SW_OUT_ARGB);
  result = rowBytes > 0 ? JpegDecoderStart(dec) : rowBytes;
  if (result == JPEG_OK) {
    const int ow = JpegDecoderOutputWidth(dec), oh = JpegDecoderOutputHeight(dec);
    err = rowBytes == ow * 4 ? out->Allocate(ow, oh) : IMG_ERR_CORRUPTED;
    for (int y = 0; err == 0 && y < oh; ++y) {
      result = JpegDecoderReadScanline(dec, reinterpret_cast<uint8_t*>(out->px + (size_t)y * ow));
      if (result < 0) err = FromKit(result);
    }
  } else {
    err = FromKit(result);
  }
  JpegDecoderDestroy(dec);
  if (err != 0) out->Allocate(0, 0);
  return err;
}

int JpegOrientation(const uint8_t* data, size_t size) {
  JPEG_EXIF_RECORD_T exif;
  std::memset(&exif, 0, sizeof exif);
  if (JpegDecoderGetExifInfo(data, (uint32_t)size, &exif) != JPEG_OK) return 1;
  return exif.orientation >= 1 && exif.orientation <= 8 ? exif.orientation : 1;
}

}  // namespace imgcodec
