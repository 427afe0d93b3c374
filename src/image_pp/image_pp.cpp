// The post-processing library (image_pp.h): descriptors, handles over the
// video post-processor module, and placement: composite, transform,
// convert-and-resize and the colour-keyed alpha blit through the 2-D
// graphics engine.
//
// A composite with a transform first makes an oriented copy where the
// post-processor cannot do the whole job in one run: RGB sources are
// turned in software into the shared scratch buffer; YUV sources that need
// a transpose or a top-bottom mirror are mirrored left-right by the
// post-processor first, so that its rotation completes the transform.
#include "image_pp.h"

#include <algorithm>
#include <cstring>

#include "GE_API.h"
#include "chipkit/ChipKit.h"
#include "chipkit/KitSerial.h"
#include "image_pp_internal.h"
#include "vc_image.h"
#include "video_codec_module.h"

IMAGE_PP_HISTORY_T g_ImagePP_his[IMAGE_PP_HISTORY];
int g_ImagePP_his_index = 0;

namespace {

constexpr const char* kFile = "image_pp\\image_pp.c";
constexpr IMAGE_PP_COLOR_FMT_T kNoGeType = 255;

uint8_t* convert_buffer = nullptr;
int convert_buffer_size = 0;
const video_pp_func_table_t* video_pp = nullptr;
IMAGE_PP_COLOR_FMT_T gGeType = kNoGeType;

inline int RoundUp16(int v) { return (v + 15) & ~15; }
inline int RoundUp8(int v) { return (v + 7) & ~7; }

bool IsRgb(IMAGE_PP_COLOR_FMT_T t) {
  return t == IMAGE_PP_RGB_565 || t == IMAGE_PP_ARGB_32 || t == IMAGE_PP_RGB_555;
}

void CheckStatus(codec_status_t status) {
  VC_FATAL_CHECK(status == CODEC_SUCCESS, "status == PP_SUCCESS", kFile);
}

void Property(PP_HANDLE handle, int kind, const void* data) {
  codec_status_t status = CODEC_FAILED;
  video_pp->property(handle, kind, data, &status);
  CheckStatus(status);
}

void Frame(PP_HANDLE handle, const IMAGE_PP_T* src, IMAGE_PP_T* dst) {
  codec_status_t status = CODEC_FAILED;
  video_pp->pp_frame(handle, static_cast<const OMX_U8*>(src->image_data),
                     static_cast<OMX_U8*>(dst->image_data), &status);
  CheckStatus(status);
}

// The post-processor takes only pictures whose width and height are
// multiples of 16 and stops the system on any refusal. A video picture of
// another size (160 x 120, or whatever a stream's header sets) is
// therefore not drawn, with a trace, instead of being handed to it.
bool PostProcessorTakes(const IMAGE_PP_T* src) {
  if (src->width > 0 && src->height > 0 && src->width % 16 == 0 && src->height % 16 == 0)
    return true;
  SERIAL_TracePrintf("\r\nimage_pp: a %d x %d picture is not drawn (not a multiple of 16)\r\n",
                     src->width, src->height);
  return false;
}

// The engine's coordinates are 16-bit: a position beyond that range is
// held at its end, so it stays off every surface instead of wrapping round
// onto one.
int16_t Coord16(int64_t v) { return (int16_t)(v < -32768 ? -32768 : v > 32767 ? 32767 : v); }

IMAGE_PP_T ScratchImage(IMAGE_PP_COLOR_FMT_T type, int width, int height, int stride) {
  IMAGE_PP_T img{type, width, height, stride, convert_buffer_size, convert_buffer};
  return img;
}

}  // namespace

// ---- Descriptors ------------------------------------------------------------------------------

void image_pp_initialise(IMAGE_PP_T* image) {
  VC_FATAL_CHECK(image != nullptr, "image", kFile);
  std::memset(image, 0, sizeof *image);
}

void image_pp_set_type(IMAGE_PP_T* image, IMAGE_PP_COLOR_FMT_T type) { image->type = type; }

void image_pp_set_image_data(IMAGE_PP_T* image, int size, void* data) {
  image->size = size;
  image->image_data = data;
}

void image_pp_set_dimensions(IMAGE_PP_T* image, int width, int height) {
  image->width = width;
  image->height = height;
}

int image_pp_bits_per_pixel(IMAGE_PP_COLOR_FMT_T type) {
  VC_FATAL_CHECK(IsRgb(type), "!\"image_pp type without bits per pixel\"", kFile);
  return type == IMAGE_PP_ARGB_32 ? 32 : 16;
}

int image_pp_set_stride(IMAGE_PP_T* image, int stride) {
  VC_FATAL_CHECK(image != nullptr, "image", kFile);
  const IMAGE_PP_COLOR_FMT_T t = image->type;
  if (stride == 0) {
    VC_FATAL_CHECK(image->width != 0, "image->width != 0", kFile);
    if (t == IMAGE_PP_RGB_565 || t == IMAGE_PP_RGB_555)
      stride = 2 * image->width;
    else if (t == IMAGE_PP_ARGB_32)
      stride = 4 * image->width;
    else if (t == IMAGE_PP_YUV420_PLANAR)
      stride = image->width;
    else
      vc_fatal_assert("!\"no stride for this image_pp type\"", kFile, __LINE__);
  } else if (t == IMAGE_PP_RGB_565 || t == IMAGE_PP_RGB_555 || t == IMAGE_PP_YUV422_INTERLEAVED) {
    VC_FATAL_CHECK((stride & 31) == 0, "(stride&31) == 0", kFile);
  } else if (t == IMAGE_PP_ARGB_32) {
    VC_FATAL_CHECK((stride & 63) == 0, "(stride&63) == 0", kFile);
  } else if (t == IMAGE_PP_YUV420_PLANAR || t == IMAGE_PP_YUV420_SEMIPLANAR) {
    VC_FATAL_CHECK((stride & 15) == 0, "(stride&15) == 0", kFile);
  } else {
    vc_fatal_assert("!\"not an image_pp type\"", kFile, __LINE__);
  }
  image->stride = stride;
  return stride;
}

int image_pp_required_size(IMAGE_PP_T* image) {
  if (image->stride == 0) image_pp_set_stride(image, 0);
  const int size = image->stride * RoundUp16(image->height);
  return image->type == IMAGE_PP_YUV420_PLANAR ? size * 3 / 2 : size;
}

int image_pp_reshape(IMAGE_PP_T* image, IMAGE_PP_COLOR_FMT_T type, int width, int height) {
  image->type = type;
  image->width = width;
  image->height = height;
  image->stride = 0;
  image_pp_set_stride(image, 0);
  return image_pp_required_size(image) > image->size ? 1 : 0;
}

// ---- Handles ----------------------------------------------------------------------------------

PP_HANDLE image_pp_open(int buffer_size) {
  if (convert_buffer == nullptr || convert_buffer_size < buffer_size) {
    if (convert_buffer != nullptr) OSHEAP_Delete(convert_buffer);
    // The size is kept even when the heap refuses, so the next open tries again.
    convert_buffer_size = buffer_size;
    convert_buffer = static_cast<uint8_t*>(OSHEAP_Alloc((UInt32)buffer_size));
    if (convert_buffer == nullptr) return nullptr;
  }
  if (video_pp == nullptr) {
    video_pp = get_video_pp_func_table();
    video_pp->module_open();
  }
  codec_status_t status = CODEC_FAILED;
  void* handle = video_pp->pp_open(nullptr, &status);
  return status == CODEC_SUCCESS ? handle : nullptr;
}

int image_pp_close(PP_HANDLE handle) {
  if (video_pp == nullptr) return 0;
  codec_status_t status;
  video_pp->pp_close(handle, &status);
  return 0;
}

int image_pp_set_property(PP_HANDLE handle, IMAGE_PP_PROPERTY_T property, const void* param) {
  if (video_pp == nullptr || param == nullptr || property != IMAGE_PP_PROPERTY_EFFECTS) return 1;
  const IMAGE_PP_PROPERTY_EFFECT_PARAM* e =
      static_cast<const IMAGE_PP_PROPERTY_EFFECT_PARAM*>(param);
  const PP_ADJUST_T adjust{e->dither_enable, e->contrast, e->brightness, e->saturation};
  codec_status_t status = CODEC_FAILED;
  video_pp->property(handle, PP_PROP_ADJUST, &adjust, &status);
  return status == CODEC_SUCCESS ? 0 : 1;
}

// ---- Placement --------------------------------------------------------------------------------

int image_pp_composite(PP_HANDLE handle, IMAGE_PP_T* src, const RECT_PP_T* src_rect,
                       IMAGE_PP_T* dst, const RECT_PP_T* dst_rect, int32_t colour_key,
                       IMAGE_PP_TRANSFORM_T transform) {
  IMAGE_PP_HISTORY_T& h = g_ImagePP_his[g_ImagePP_his_index];
  h.src = *src;
  h.src_rect = *src_rect;
  h.dst = *dst;
  h.dst_position = (uint32_t)(dst_rect->left << 16) | (uint32_t)(dst_rect->top & 0xFFFF);
  h.dst_width = dst_rect->width;
  h.dst_height = dst_rect->height;
  h.transform = transform;
  g_ImagePP_his_index = (g_ImagePP_his_index + 1) % IMAGE_PP_HISTORY;
  return image_pp_composite_alpha(handle, src, src_rect, dst, dst_rect, colour_key, transform, 255);
}

int image_pp_composite_alpha(PP_HANDLE handle, IMAGE_PP_T* src, const RECT_PP_T* src_rect,
                             IMAGE_PP_T* dst, const RECT_PP_T* dst_rect, int32_t colour_key,
                             IMAGE_PP_TRANSFORM_T transform, int alpha) {
  RECT_PP_T work = *src_rect;
  IMAGE_PP_T* source = src;
  IMAGE_PP_T oriented;
  transform &= 7;
  if (transform != 0) {
    const bool rgb = IsRgb(src->type);
    if (rgb) {
      // The turned copy, and the rectangle where the part now lies in it.
      int w = src->width, h = src->height;
      vc_image_transform_dimensions(&w, &h, transform);
      const int stride = src->type == IMAGE_PP_ARGB_32 ? RoundUp16(4 * w) : RoundUp8(2 * w);
      oriented = ScratchImage(src->type, w, h, stride);
      if ((transform & IMAGE_PP_MIRROR_ROT90) && (w % 4 != 0 || h % 4 != 0)) {
        // The family's transposes take only sides that are multiples of 4;
        // a picture of any other size is turned pixel by pixel, with the
        // same mapping, instead of stopping the system on the block rule.
        VC_FATAL_CHECK(oriented.size >= image_pp_required_size(&oriented),
                       "dst->size >= image_pp_required_size(dst)", kFile);
        image_pp_turn_rgb(&oriented, src, transform, src->type == IMAGE_PP_ARGB_32 ? 4 : 2);
      } else {
        image_pp_transform(handle, &oriented, src, transform);
      }
      int x = work.left, y = work.top, rw = work.width, rh = work.height;
      vc_image_transform_rect(&x, &y, &rw, &rh, src->width, src->height, transform);
      work = {x, y, rw, rh};
      source = &oriented;
    } else if (transform == IMAGE_PP_MIRROR_ROT180 || transform == IMAGE_PP_MIRROR_ROT90 ||
               transform == IMAGE_PP_MIRROR_ROT270) {
      // Mirrored left-right first; the post-processor's rotation then
      // completes the transform, so the part moves with the mirror.
      oriented = ScratchImage(src->type, src->width, src->height, src->stride);
      image_pp_transform(handle, &oriented, src, transform);
      work.left = src->width - work.left - work.width;
      source = &oriented;
    }
  }
  if (IsRgb(source->type) && transform == 0 && source->type == dst->type &&
      dst_rect->width == work.width && dst_rect->height == work.height) {
    image_pp_transparent_alpha_blt(dst, dst_rect->left, dst_rect->top, source, work.left, work.top,
                                   work.width, work.height, colour_key, alpha);
    return 0;
  }
  // The software path has turned RGB pictures already.
  image_pp_convert_resize(handle, dst, dst_rect, source, &work,
                          IsRgb(source->type) ? IMAGE_PP_ROT0 : transform);
  return 0;
}

void image_pp_transform(PP_HANDLE handle, IMAGE_PP_T* dst, IMAGE_PP_T* src,
                        IMAGE_PP_TRANSFORM_T transform) {
  VC_FATAL_CHECK(dst != nullptr && src != nullptr, "dst && src", kFile);
  if (IsRgb(src->type)) {
    VC_FATAL_CHECK((transform & 7) != 0, "transform != IMAGE_PP_ROT0", kFile);
    dst->type = src->type;
    int w = src->width, h = src->height;
    vc_image_transform_dimensions(&w, &h, transform);
    dst->width = w;
    dst->height = h;
    if (dst->stride == 0) image_pp_set_stride(dst, 0);
    VC_FATAL_CHECK(dst->size >= image_pp_required_size(dst),
                   "dst->size >= image_pp_required_size(dst)", kFile);
    const bool wide = src->type == IMAGE_PP_ARGB_32;
    // Each transform by the mapping of vc_image_transform_point.
    switch (transform & 7) {
      case IMAGE_PP_MIRROR_ROT0:
        wide ? image_pp_hflip_argb8888(dst, src) : image_pp_hflip_rgb565(dst, src);
        break;
      case IMAGE_PP_MIRROR_ROT180:
        wide ? image_pp_vflip_argb8888(dst, src) : image_pp_vflip_rgb565(dst, src);
        break;
      case IMAGE_PP_ROT180:
        wide ? image_pp_hvflip_argb8888(dst, src) : image_pp_hvflip_rgb565(dst, src);
        break;
      case IMAGE_PP_MIRROR_ROT90:
        image_pp_transpose(dst, src);
        break;
      case IMAGE_PP_ROT270:
        wide ? image_pp_transpose_vflip_argb8888(dst, src)
             : image_pp_transpose_vflip_rgb565(dst, src);
        break;
      case IMAGE_PP_ROT90:
        wide ? image_pp_transpose_hflip_argb8888(dst, src)
             : image_pp_transpose_hflip_rgb565(dst, src);
        break;
      default:
        wide ? image_pp_transpose_hvflip_argb8888(dst, src)
             : image_pp_transpose_hvflip_rgb565(dst, src);
        break;
    }
    return;
  }
  // Every other source: the post-processor's left-right mirror copy.
  if (!PostProcessorTakes(src)) return;
  const PP_ZOOM_T zoom{src->width, src->height, src->width, src->height, 0, 0,
                       dst->width, dst->height, dst->width, dst->height, 0, 0};
  Property(handle, PP_PROP_ZOOM, &zoom);
  const PP_FORMAT_T format{1, src->type, src->type, PP_ROT_KEEP};
  Property(handle, PP_PROP_FORMAT, &format);
  const OMX_U8 mirror = PP_ROT_MIRROR;
  Property(handle, PP_PROP_ROTATION, &mirror);
  Frame(handle, src, dst);
}

void image_pp_transpose(IMAGE_PP_T* dst, const IMAGE_PP_T* src) {
  if (src->type == IMAGE_PP_ARGB_32)
    image_pp_transpose_argb8888(dst, src);
  else if (IsRgb(src->type))
    image_pp_transpose_rgb565(dst, src);
  else
    image_pp_transpose_yuv420(dst, src);
}

void image_pp_convert_resize(PP_HANDLE handle, IMAGE_PP_T* dst, const RECT_PP_T* dst_rect,
                             IMAGE_PP_T* src, const RECT_PP_T* src_rect,
                             IMAGE_PP_TRANSFORM_T transform) {
  if (IsRgb(src->type)) {
    int bytes = 0;
    if (dst->type == IMAGE_PP_RGB_565 || dst->type == IMAGE_PP_RGB_555)
      bytes = 2;
    else if (dst->type == IMAGE_PP_ARGB_32)
      bytes = 4;
    else
      vc_fatal_assert("!\"Can't resize dst->type\"", kFile, __LINE__);
    VC_FATAL_CHECK(image_pp_bits_per_pixel(src->type) == 8 * bytes,
                   "image_pp_bits_per_pixel(src->type) == image_pp_bits_per_pixel(dst->type)",
                   kFile);
    if (dst_rect->width <= 0 || dst_rect->height <= 0) return;
    uint8_t* d = static_cast<uint8_t*>(dst->image_data);
    const uint8_t* s = static_cast<const uint8_t*>(src->image_data);
    // As the engine's blit does, only the part of the rectangle on the
    // destination is drawn, and only from pixels the source has: a picture
    // placed partly off the panel, or a part reaching past the picture's
    // edge, is cut there instead of being written or read beyond the
    // buffers.
    const int64_t left = dst_rect->left, top = dst_rect->top;
    const int64_t x0 = left < 0 ? -left : 0, y0 = top < 0 ? -top : 0;
    const int64_t x1 = std::min<int64_t>(dst_rect->width, (int64_t)dst->width - left);
    const int64_t y1 = std::min<int64_t>(dst_rect->height, (int64_t)dst->height - top);
    for (int64_t dy = y0; dy < y1; ++dy) {
      const int64_t sy = src_rect->top + dy * src_rect->height / dst_rect->height;
      if (sy < 0 || sy >= src->height) continue;
      for (int64_t dx = x0; dx < x1; ++dx) {
        const int64_t sx = src_rect->left + dx * src_rect->width / dst_rect->width;
        if (sx < 0 || sx >= src->width) continue;
        std::memcpy(d + (size_t)(top + dy) * dst->stride + (size_t)(left + dx) * bytes,
                    s + (size_t)sy * src->stride + (size_t)sx * bytes, (size_t)bytes);
      }
    }
    return;
  }
  if (!PostProcessorTakes(src)) return;
  PP_ZOOM_T zoom{src->width,
                 src->height,
                 src_rect->width,
                 src_rect->height,
                 src_rect->left,
                 src_rect->top,
                 dst->width,
                 dst->height,
                 RoundUp8(dst_rect->width),
                 (dst_rect->height + 1) & ~1,
                 dst_rect->left & ~7,
                 dst_rect->top & ~1};
  SERIAL_TracePrintf(
      "\r\nRegion src_rect: %d, %d, %d, %d; dst_rect: %d, %d, %d, %d transform=%d\r\n",
      src_rect->left, src_rect->top, src_rect->width, src_rect->height, zoom.dst_x, zoom.dst_y,
      zoom.dst_frame_width, zoom.dst_frame_height, transform);
  // The frame stays inside the destination buffer, whatever the rounding.
  if (zoom.dst_x < 0) zoom.dst_frame_width += zoom.dst_x, zoom.dst_x = 0;
  if (zoom.dst_y < 0) zoom.dst_frame_height += zoom.dst_y, zoom.dst_y = 0;
  if (zoom.dst_x + zoom.dst_frame_width > zoom.dst_buffer_width)
    zoom.dst_frame_width = zoom.dst_buffer_width - zoom.dst_x;
  if (zoom.dst_y + zoom.dst_frame_height > zoom.dst_buffer_height)
    zoom.dst_frame_height = zoom.dst_buffer_height - zoom.dst_y;
  if (zoom.dst_frame_width <= 0 || zoom.dst_frame_height <= 0) return;
  if (zoom.src_frame_width != zoom.src_buffer_width ||
      zoom.src_frame_height != zoom.src_buffer_height) {
    zoom.src_frame_width &= ~15;
    zoom.src_frame_height &= ~15;
    // A part narrower or lower than one 16-pixel block has nothing left
    // for the post-processor, which would refuse it and stop the system:
    // it is not drawn.
    if (zoom.src_frame_width <= 0 || zoom.src_frame_height <= 0) {
      SERIAL_TracePrintf("\r\nimage_pp: a %d x %d part is not drawn (under 16 pixels)\r\n",
                         src_rect->width, src_rect->height);
      return;
    }
  }
  if ((transform & 7) == 0) {
    // The hardware scales both axes alike.
    if (zoom.src_frame_width < zoom.dst_frame_width &&
        zoom.dst_frame_height < zoom.src_frame_height) {
      zoom.src_frame_width = RoundUp16(zoom.dst_frame_width);
      VC_FATAL_CHECK(zoom.src_frame_width <= zoom.src_buffer_width,
                     "pp_zoom.src_frame_width <= pp_zoom.src_buffer_width", kFile);
    } else if (zoom.src_frame_width > zoom.dst_frame_width &&
               zoom.dst_frame_height > zoom.src_frame_height) {
      zoom.src_frame_height = RoundUp16(zoom.dst_frame_height);
      VC_FATAL_CHECK(zoom.src_frame_height <= zoom.src_buffer_height,
                     "pp_zoom.src_frame_height <= pp_zoom.src_buffer_height", kFile);
    }
  }
  static constexpr OMX_U8 kRotation[8] = {PP_ROT_NONE,  PP_ROT_MIRROR, PP_ROT_180,   PP_ROT_180,
                                          PP_ROT_90_CW, PP_ROT_90_CCW, PP_ROT_90_CW, PP_ROT_90_CCW};
  const OMX_U8 rotation = kRotation[transform & 7];
  Property(handle, PP_PROP_ROTATION, &rotation);
  Property(handle, PP_PROP_ZOOM, &zoom);
  const int32_t mode = 2;
  Property(handle, PP_PROP_ACCEPT, &mode);
  const PP_FORMAT_T format{1, src->type, dst->type, PP_ROT_KEEP};
  Property(handle, PP_PROP_FORMAT, &format);
  Frame(handle, src, dst);
}

void image_pp_transparent_alpha_blt(IMAGE_PP_T* dst, int dst_x, int dst_y, IMAGE_PP_T* src,
                                    int src_x, int src_y, int width, int height, int32_t colour_key,
                                    int alpha) {
  if (alpha == 0) return;
  const bool wide = dst->type == IMAGE_PP_ARGB_32;
  VC_FATAL_CHECK(IsRgb(dst->type), "!\"Can't blit to dst->type\"", kFile);
  if (dst->type != gGeType) {
    if (wide)
      GE_Init(GE_EN_888_PACK, GE_DEST_BPP_32);
    else
      GE_Init(GE_EN_565_PACK, GE_DEST_BPP_16);
    gGeType = dst->type;
  }
  const uint32_t format = wide ? GE_DEST_BPP_32 : GE_DEST_BPP_16;
  SURF_t d{format,
           (int16_t)dst->width,
           (int16_t)dst->height,
           (uint16_t)dst->stride,
           (uint32_t)dst->size,
           static_cast<uint8_t*>(dst->image_data),
           0};
  SURF_t s{src->type == IMAGE_PP_ARGB_32 ? GE_DEST_BPP_32 : GE_DEST_BPP_16,
           (int16_t)src->width,
           (int16_t)src->height,
           (uint16_t)src->stride,
           (uint32_t)src->size,
           static_cast<uint8_t*>(src->image_data),
           0};
  RECTL_t rect{Coord16(dst_x), Coord16(dst_y), Coord16((int64_t)dst_x + width),
               Coord16((int64_t)dst_y + height)};
  POINTL_t point{Coord16(src_x), Coord16(src_y)};
  RECTL_t clip{0, 0, (int16_t)dst->width, (int16_t)dst->height};
  // The key is a pixel of the destination's format; the engine takes
  // logical colours and converts them back to exactly that pixel.
  const uint32_t key = (uint32_t)colour_key;
  const COLOR_t logical = wide ? (key & 0xFFFFFF) : GetLogColor16_565(key & 0xFFFF);
  DRAWMODE_t mode{0, logical,
                  colour_key != IMAGE_PP_NO_COLOUR_KEY ? GE_EN_TRANSPARENCY : GE_EN_OPAQUE};
  BLT_PARMS_t blt{&d,    &rect, &s, &point, R2_BLEND_S_ALPHA | (uint32_t)(alpha & 0xFF) << 24,
                  &clip, &mode};
  GE_BitBlt(&blt);
}
