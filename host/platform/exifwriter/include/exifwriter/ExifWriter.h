// Host layer of the platform's demand-paged EXIF writer, as the camera port
// uses it: a blank session takes tags one by one for the four directories
// (IFD0, the EXIF directory, the GPS directory, IFD1 of the thumbnail)
// and the thumbnail's JPEG, reports the size of the block it renders and
// renders it: "Exif\0\0", then a little-endian TIFF structure whose
// directories list their tags in ascending order (a tag set twice keeps
// its last value), the EXIF and GPS directories linked from IFD0 and IFD1
// with the thumbnail's offset and length.
//
// Results: 0 on success, -1 for a bad argument or no memory.
#pragma once

#include <cstdint>

struct ExifSession;

enum ExifIfd : int { EXIF_IFD_0 = 0, EXIF_IFD_EXIF = 1, EXIF_IFD_GPS = 2, EXIF_IFD_1 = 3 };

ExifSession* exif_open();
void exif_close(ExifSession* s);
int exif_set_short(ExifSession* s, ExifIfd ifd, uint16_t tag, uint16_t value);
int exif_set_long(ExifSession* s, ExifIfd ifd, uint16_t tag, uint32_t value);
// `count` bytes of `text`, the terminator included when it fits (shorter
// texts are padded with zeros).
int exif_set_ascii(ExifSession* s, ExifIfd ifd, uint16_t tag, const char* text, uint32_t count);
int exif_set_rational(ExifSession* s, ExifIfd ifd, uint16_t tag, uint32_t numerator,
                      uint32_t denominator);
int exif_set_srational(ExifSession* s, ExifIfd ifd, uint16_t tag, int32_t numerator,
                       int32_t denominator);
// `count` rationals of numerator, denominator pairs.
int exif_set_rationals(ExifSession* s, ExifIfd ifd, uint16_t tag, const uint32_t* pairs,
                       uint32_t count);
int exif_set_undefined(ExifSession* s, ExifIfd ifd, uint16_t tag, const uint8_t* bytes,
                       uint32_t count);
int exif_set_bytes(ExifSession* s, ExifIfd ifd, uint16_t tag, const uint8_t* bytes, uint32_t count);
int exif_set_thumbnail(ExifSession* s, const uint8_t* jpeg, uint32_t size);
// Bytes of the rendered block.
uint32_t exif_get_size(const ExifSession* s);
int exif_render(const ExifSession* s, uint8_t* out, uint32_t room);

// Reads a rendered block back (for its users' checks): the count and the
// first value of a tag (a short, long, or the first rational's numerator),
// or its text; false when the tag is not there.
bool exif_find(const uint8_t* block, uint32_t size, ExifIfd ifd, uint16_t tag, uint32_t* value,
               char* text = nullptr, uint32_t textRoom = 0);
