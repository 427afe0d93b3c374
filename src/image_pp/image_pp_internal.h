// What the post-processing library's own files share and no caller uses.
#pragma once

#include "image_pp.h"

// The RGB turn of the flip family for pictures of any size: the
// destination pixel of every source pixel by the transform's mapping
// (transform 1 to 7), without the family's 4 x 4 block rule. `bytes` is 2
// or 4; dst carries its size, stride and buffer.
void image_pp_turn_rgb(IMAGE_PP_T* dst, const IMAGE_PP_T* src, IMAGE_PP_TRANSFORM_T transform,
                       int bytes);
