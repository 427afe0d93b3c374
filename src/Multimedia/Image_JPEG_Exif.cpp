// The JPEG wrapper's EXIF request: the entries the next encoded pictures
// carry in an APP1 segment right after their start marker, kept until a
// new request replaces them or a request with flag 0 clears them.
//
// Relies on the JPEG codec kit's EXIF header writer.
#include "Image_JPEG_Exif.h"

#include <cstring>

#include "Image_JPEG.h"
#include "jpegcodec/JpegCodec.h"

namespace {

char Entries[IMAGE_JPEG_EXIF_TEXT_MAX + 1];  // the kept entries, "" for none
UINT8 Segment[IMAGE_JPEG_EXIF_SEGMENT_MAX];

}  // namespace

INT32 Image_JPEG_Encode_ExifHeader(INT32 flag, UINT16 count, const char* text) {
  Entries[0] = 0;
  if (flag == 0 || count == 0 || text == nullptr) return 0;
  // At most `count` blank-separated entries out of the first 512 bytes.
  size_t n = 0;
  UINT16 taken = 0;
  bool inEntry = false;
  for (; n < IMAGE_JPEG_EXIF_TEXT_MAX && text[n] != 0; ++n) {
    const bool blank = text[n] == ' ';
    if (!blank && !inEntry && taken == count) break;
    if (!blank && !inEntry) ++taken;
    inEntry = !blank;
  }
  std::memcpy(Entries, text, n);
  Entries[n] = 0;
  return taken;
}

UINT32 ImageJpegExifSegment(const UINT8** segment) {
  *segment = nullptr;
  if (Entries[0] == 0) return 0;
  uint32_t length = 0;
  if (EncJpegEXIFHeader(Entries, Segment, sizeof Segment, &length) != JPEG_OK) return 0;
  *segment = Segment;
  return length;
}
