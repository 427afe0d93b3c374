// The JPEG peer of the image benchmark: libjpeg-turbo through its libjpeg
// API, in a file of its own because jpeglib.h declares types that the
// system's headers declare differently.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// w x h RGB888 pixels compressed at `quality` (4:2:0).
std::vector<uint8_t> LibjpegEncodeRgb(const uint8_t* rgb, int w, int h, int quality);
// Decodes a picture w pixels wide into out as RGB888, or RGB565 (native
// order, no dithering, each channel cut to its top bits) when `rgb565`; false when libjpeg refuses
// it.
bool LibjpegDecode(const uint8_t* file, size_t size, uint8_t* out, int w, bool rgb565);
