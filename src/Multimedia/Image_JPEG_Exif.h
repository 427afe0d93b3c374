// The JPEG wrapper's EXIF request as the encoder reads it (Image_JPEG.h
// has the call that sets it).
#pragma once

#include "SysTypes.h"

constexpr size_t IMAGE_JPEG_EXIF_TEXT_MAX = 512;      // bytes of entry text read
constexpr size_t IMAGE_JPEG_EXIF_SEGMENT_MAX = 4000;  // bytes of the APP1 segment

// The APP1 segment of the kept request and its length; 0 when there is
// none or it cannot be built.
UINT32 ImageJpegExifSegment(const UINT8** segment);
