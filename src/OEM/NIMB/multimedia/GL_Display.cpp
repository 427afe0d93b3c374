// The display composition layer (GL_Display.h): the three display objects
// and their keys, and the picture operations over the post-processing
// library.
#include "GL_Display.h"

#include <image_pp.h>

#include <cstdio>

#include "chipkit/KitSerial.h"

namespace {

DOBJ_HANDLE main_handle = nullptr;
DOBJ_HANDLE sub_handle = nullptr;
DOBJ_HANDLE osd_handle = nullptr;
uint8_t b_transparent_main = 1;
uint8_t b_transparent_sub = 1;
uint32_t transparent_color_main = 0x00FFFFFF;
uint32_t transparent_color_sub = 0x00FFFFFF;
DOBJ_TRANSFORM_T transform_id = DOBJ_IMAGE_ROT0;
PP_HANDLE gPPHandle = nullptr;

void Trace(const char* text) { SERIAL_TracePrintf("%s", text); }

// The object on first use; null when it cannot be made.
DOBJ_HANDLE Object(DOBJ_HANDLE* handle, int32_t layer) {
  if (*handle == nullptr) *handle = DISPLAY_Obj_Create(layer);
  return *handle;
}

int Delete(DOBJ_HANDLE* handle) {
  if (*handle != nullptr) DISPLAY_Obj_Delete(*handle);
  *handle = nullptr;
  return 0;
}

DOBJ_RECT_T Rect(int32_t x, int32_t y, int32_t w, int32_t h) {
  return {int16_t(x), int16_t(y), int16_t(w), int16_t(h)};
}

// A colour of the key format as the RGB565 pixel it stands for.
uint32_t Rgb565OfKey(uint32_t k) { return ((k >> 5) & 0xF800) | ((k >> 3) & 0x07E0) | (k & 0x1F); }

int LcdUpdate(DOBJ_HANDLE* handle, DISP_ID_T display, uint8_t keyOn, uint32_t key, uint16_t* pixels,
              int32_t width, int32_t height, int32_t srcY, int32_t srcX, int32_t rectHeight,
              int32_t rectWidth, int32_t dstY, int32_t dstX) {
  DOBJ_HANDLE object = Object(handle, GL_DISPLAY_LCD_LAYER);
  if (object == nullptr) {
    Trace("\r\n [GL_Display] Can't create the display object. FAIL!!!\r\n");
    return 0;
  }
  // The objects key on a pixel of the picture's own format.
  const DOBJ_IMAGE_T image = {
      DOBJ_IMAGE_RGB565, width, height, 2 * width, 2 * width * height, pixels, keyOn,
      Rgb565OfKey(key),  255};
  const DOBJ_RECT_T src = Rect(srcX, srcY, rectWidth, rectHeight);
  const DOBJ_RECT_T dst = Rect(dstX, dstY, rectWidth, rectHeight);
  return DISPLAY_Obj_Update(object, 1, display, &image, &src, &dst, transform_id);
}

// Only RGB565 and interleaved YCbCr pictures, two bytes a pixel.
IMAGE_PP_T Picture(IMAGE_PP_COLOR_FMT_T type, int32_t width, int32_t height, void* data) {
  IMAGE_PP_T image = {};
  image.type = type;
  image.width = width;
  image.height = height;
  image.stride = 2 * width;
  image.size = 2 * width * height;
  image.image_data = data;
  return image;
}

IMAGE_PP_T Rgb565(const DAMImageType* p) {
  return Picture(IMAGE_PP_RGB_565, p->width, p->height, p->data);
}

bool OpenPp() {
  if (gPPHandle == nullptr) gPPHandle = image_pp_open(GL_DISPLAY_PP_BUFFER);
  return gPPHandle != nullptr;
}

bool IsRgb565(const DAMImageType* p) { return (p->format & 0xFF) == DAM_COLOR_FORMAT_RGB565; }

// 0 for a format the conversions do not take.
IMAGE_PP_COLOR_FMT_T TypeOf(uint32_t format) {
  switch (format & 0xFF) {
    case DAM_COLOR_FORMAT_RGB565:
      return IMAGE_PP_RGB_565;
    case DAM_COLOR_FORMAT_YCBCR:
      return IMAGE_PP_YUV422_INTERLEAVED;
    default:
      return 0;
  }
}

int Merge(DAMImageType* main, DAMImageType* sub, DAMMergeRectType* rect, int32_t key,
          const char* name) {
  char text[128];
  if (main == nullptr || sub == nullptr || rect == nullptr) {
    std::snprintf(text, sizeof text,
                  "\r\n [%s] Invalid input/output image data pointer. ERROR!!!\r\n", name);
    Trace(text);
    return 0;
  }
  if (!IsRgb565(main) || !IsRgb565(sub)) {
    std::snprintf(text, sizeof text,
                  "\r\n [%s] Unsupported input/sub image color format. ERROR!!!\r\n", name);
    Trace(text);
    return 0;
  }
  if (!OpenPp()) {
    std::snprintf(text, sizeof text, "\r\n  [%s] Can't open PP instance. FAIL!!!\r\n", name);
    Trace(text);
    return 0;
  }
  IMAGE_PP_T s = Rgb565(sub), m = Rgb565(main);
  const RECT_PP_T r = {rect->x, rect->y, rect->width, rect->height};
  image_pp_composite(gPPHandle, &s, &r, &m, &r, key, IMAGE_PP_ROT0);
  return 1;
}

}  // namespace

uint32_t GL_Display_KeyOf565(uint16_t c) {
  return (uint32_t(c & 0xF800) << 5) | (uint32_t(c & 0x07E0) << 3) | (c & 0x001Fu);
}

void GL_Display_Main_LcdUpdate(uint16_t* pixels, int32_t width, int32_t height, int32_t,
                               int32_t srcY, int32_t srcX, int32_t rectHeight, int32_t rectWidth,
                               int32_t dstY, int32_t dstX) {
  LcdUpdate(&main_handle, DISP_ID_MAIN_LCD, b_transparent_main, transparent_color_main, pixels,
            width, height, srcY, srcX, rectHeight, rectWidth, dstY, dstX);
}

int GL_Display_Sub_LcdUpdate(uint16_t* pixels, int32_t width, int32_t, int32_t, int32_t srcY,
                             int32_t srcX, int32_t rectHeight, int32_t rectWidth, int32_t dstY,
                             int32_t dstX) {
  return LcdUpdate(&sub_handle, DISP_ID_SUB_LCD, b_transparent_sub, transparent_color_sub, pixels,
                   width, GL_DISPLAY_SUB_IMAGE_HEIGHT, srcY, srcX, rectHeight, rectWidth, dstY,
                   dstX);
}

int GL_Display_Main_LcdDelete() { return Delete(&main_handle); }
int GL_Display_Sub_LcdDelete() { return Delete(&sub_handle); }

void GL_Display_SetColorkey_RGB24(int display, uint8_t on, uint32_t colour) {
  if (display == 1) {
    b_transparent_sub = on;
    transparent_color_sub = colour;
  } else {
    b_transparent_main = on;
    transparent_color_main = colour;
  }
}

void GL_Display_SetColorkey_RGB565(int display, uint8_t on, uint16_t colour) {
  GL_Display_SetColorkey_RGB24(display, on, GL_Display_KeyOf565(colour));
}

int GL_Display_OsdUpdate(const DISPLAY_OSD_STRUCT_t* osd, uint16_t* pixels) {
  if (osd == nullptr) return 0;
  DOBJ_HANDLE object = Object(&osd_handle, GL_DISPLAY_OSD_LAYER);
  if (object == nullptr) {
    Trace("\r\n [GL_Display] Can't create the OSD object. FAIL!!!\r\n");
    return 0;
  }
  const RECT_STRUCT_t& r = osd->region;
  // The overlay's key comes in the key format, like the pictures' keys.
  const DOBJ_IMAGE_T image = {DOBJ_IMAGE_RGB565,
                              r.sxw,
                              r.syw,
                              2 * r.sxw,
                              2 * r.sxw * r.syw,
                              pixels,
                              osd->osd.transparent,
                              Rgb565OfKey(osd->osd.transparentCol),
                              255};
  const DOBJ_RECT_T src = Rect(r.sx, r.sy, r.sxw, r.syw);
  const DOBJ_RECT_T dst = Rect(r.dx, r.dy, r.dxw, r.dyw);
  return DISPLAY_Obj_Update(object, 1, DISP_ID_MAIN_LCD, &image, &src, &dst, transform_id);
}

void GL_Display_OsdToggle(int on) {
  if (on == 0 && osd_handle != nullptr)
    DISPLAY_Obj_Update(osd_handle, 0, DISP_ID_MAIN_LCD, nullptr, nullptr, nullptr, 0);
}

int GL_Display_OsdDelete() { return Delete(&osd_handle); }

DISPLAY_PIP_MODE_t GL_Display_PipModeConfig(DISPLAY_PIP_MODE_t mode) { return mode; }

uint8_t GL_dam_TransformOf(dam_rotation_type_t rotation) {
  switch (rotation) {
    case DAM_ROTATION_LR:
      return IMAGE_PP_MIRROR_ROT0;
    case DAM_ROTATION_UD:
      return IMAGE_PP_MIRROR_ROT180;
    case DAM_ROTATION_90:
      return IMAGE_PP_ROT90;
    case DAM_ROTATION_180:
      return IMAGE_PP_ROT180;
    case DAM_ROTATION_270:
      return IMAGE_PP_ROT270;
    default:
      return IMAGE_PP_ROT0;
  }
}

int dam_paste_image(DAMImageType* background, DAMImageType* overlay, uint16_t key,
                    DAMImageType* destination, DAMImageType* destination2, uint32_t offset,
                    DAMRectType* rect) {
  if (background == nullptr || overlay == nullptr || destination == nullptr ||
      destination2 == nullptr || rect == nullptr) {
    Trace("\r\n [dam_paste_image] Invalid input/output image data pointer. ERROR!!!\r\n");
    return 0;
  }
  if (!IsRgb565(background) || !IsRgb565(destination))
    Trace("\r\n [dam_paste_image] Unsupported input/output image color format. ERROR!!!\r\n");
  if (!OpenPp()) {
    Trace("\r\n  [dam_paste_image] Can't open PP instance. FAIL!!!\r\n");
    return 0;
  }
  IMAGE_PP_T back = Rgb565(background), over = Rgb565(overlay);
  IMAGE_PP_T dst = Rgb565(destination), dst2 = Rgb565(destination2);
  const int32_t w = background->width > 0 ? background->width : 1;
  const RECT_PP_T region = {int32_t(offset % uint32_t(w)), int32_t(offset / uint32_t(w)),
                            rect->width, rect->height};
  const RECT_PP_T at = {rect->x, rect->y, rect->width, rect->height};
  image_pp_composite(gPPHandle, &back, &region, &dst, &at, IMAGE_PP_NO_COLOUR_KEY, IMAGE_PP_ROT0);
  image_pp_composite(gPPHandle, &back, &region, &dst2, &at, IMAGE_PP_NO_COLOUR_KEY, IMAGE_PP_ROT0);
  // The library keys on a pixel of the destination's format: the RGB565
  // value itself.
  image_pp_composite(gPPHandle, &over, &at, &dst, &at, key, IMAGE_PP_ROT0);
  return 1;
}

int dam_paste_image_ex(void* a1, uint32_t, uint32_t, void* a4, uint32_t, uint32_t, void* a7,
                       uint32_t, uint32_t, uint32_t, void* a11) {
  if (a1 == nullptr || a4 == nullptr || a7 == nullptr || a11 == nullptr) {
    Trace("\r\n [dam_paste_image_ex] Invalid input/output image data pointer. ERROR!!!\r\n");
    return 0;
  }
  return 1;
}

int dam_merge_image(DAMImageType* main, DAMImageType* sub, DAMMergeRectType* rect, uint16_t key) {
  return Merge(main, sub, rect, key, "dam_merge_image");
}

int dam_merge_image_ex(DAMImageType* main, DAMImageType* sub, DAMMergeRectType* rect) {
  return Merge(main, sub, rect, IMAGE_PP_NO_COLOUR_KEY, "dam_merge_image_ex");
}

int GL_dam_Convert_Resize(int32_t inX, int32_t inY, int32_t inWidth, int32_t inHeight,
                          uint32_t inFormat, void* inPixels, int32_t outX, int32_t outY,
                          int32_t outWidth, int32_t outHeight, uint32_t outFormat, void* outPixels,
                          dam_rotation_type_t rotation) {
  const IMAGE_PP_COLOR_FMT_T inType = TypeOf(inFormat), outType = TypeOf(outFormat);
  if (inType == 0) {
    Trace("\r\n [GL_dam_Convert_Resize] unsupported input image color format. ERROR!!! \r\n");
    return 0;
  }
  if (outType == 0) {
    Trace("\r\n [GL_dam_Convert_Resize] unsupported output image color format. ERROR!!! \r\n");
    return 0;
  }
  if (inPixels == nullptr || outPixels == nullptr) return 0;
  // The whole pictures are composed: their positions are only traced.
  SERIAL_TracePrintf("\r\n [GL_dam_Convert_Resize] input at (%d, %d), output at (%d, %d)\r\n",
                     int(inX), int(inY), int(outX), int(outY));
  // The post-processor does every YCbCr side (the library cannot convert
  // one without it); RGB565 to RGB565 needs none.
  PP_HANDLE handle = nullptr;
  if (outType != IMAGE_PP_RGB_565 || inType != IMAGE_PP_RGB_565) {
    if (!OpenPp()) return 0;
    handle = gPPHandle;
  }
  IMAGE_PP_T in = Picture(inType, inWidth, inHeight, inPixels);
  IMAGE_PP_T out = Picture(outType, outWidth, outHeight, outPixels);
  const RECT_PP_T inRect = {0, 0, inWidth, inHeight}, outRect = {0, 0, outWidth, outHeight};
  image_pp_composite(handle, &in, &inRect, &out, &outRect, IMAGE_PP_NO_COLOUR_KEY,
                     GL_dam_TransformOf(rotation));
  return 1;
}

int DAMRGBScale(DAMImageType* input, DAMImageType* output) {
  if (input == nullptr || output == nullptr) {
    Trace("\r\n [DAMRGBScale] Invalid input/output image data pointer. ERROR!!!\r\n");
    return 0;
  }
  return GL_dam_Convert_Resize(input->x, input->y, input->width, input->height, input->format,
                               input->data, output->x, output->y, output->width, output->height,
                               output->format, output->data, DAM_ROTATION_NONE);
}

int GL_dam_Rotate_RGB565(int32_t, int32_t, int32_t inWidth, int32_t inHeight, uint32_t,
                         void* inPixels, int32_t, int32_t, int32_t outWidth, int32_t outHeight,
                         uint32_t, void* outPixels, dam_rotation_type_t rotation) {
  if (inPixels == nullptr || outPixels == nullptr) {
    Trace("\r\n [GL_dam_Rotate_RGB565] Invalid input/output image data pointer. ERROR!!!\r\n");
    return 0;
  }
  IMAGE_PP_T in = Picture(IMAGE_PP_RGB_565, inWidth, inHeight, inPixels);
  IMAGE_PP_T out = Picture(IMAGE_PP_RGB_565, outWidth, outHeight, outPixels);
  image_pp_transform(nullptr, &out, &in, GL_dam_TransformOf(rotation));
  return 1;
}
