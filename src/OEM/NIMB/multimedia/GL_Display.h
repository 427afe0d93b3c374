// The display composition layer of the multimedia adaptation: RGB565
// pictures on the LCDs as display-object layers (a main-LCD and a sub-LCD
// picture on layer 20, an on-screen-display overlay on layer 30 above
// them), each object made on first use and updated in place; and the
// picture operations of the platform's display abstraction (paste with a
// colour key, merge, scale and convert, rotate) over the image
// post-processing library.
//
// Every picture described here is 2 bytes a pixel: stride 2 x width, size
// stride x height. No locks: the display objects serialise their updates;
// the module state belongs to whichever task calls.
//
// Results: the updates return the display object's result (1 shown, 0
// not, also when the object cannot be made); the operations 1 on success,
// 0 on failure, with a trace.
//
// Relies on the display objects and the image post-processing library.
#pragma once

#include <cstdint>

#include "display_obj.h"

// ---- The display abstraction's pictures ------------------------------------------------------
typedef uint8_t DAMImageFormatType;
constexpr DAMImageFormatType DAM_COLOR_FORMAT_RGB565 = 1;
constexpr DAMImageFormatType DAM_COLOR_FORMAT_YCBCR = 2;  // interleaved 4:2:2

struct DAMImageType {
  int32_t x, y, width, height;
  uint32_t format;  // DAMImageFormatType in the low byte
  void* data;
};
struct DAMRectType {  // the paste's rectangle
  int32_t x, y, width, height;
};
struct DAMMergeRectType {  // the merges' rectangle
  int32_t x, y, height, width;
};

typedef uint32_t dam_rotation_type_t;
constexpr dam_rotation_type_t DAM_ROTATION_NONE = 0;
constexpr dam_rotation_type_t DAM_ROTATION_LR = 1;
constexpr dam_rotation_type_t DAM_ROTATION_UD = 2;
constexpr dam_rotation_type_t DAM_ROTATION_90 = 3;
constexpr dam_rotation_type_t DAM_ROTATION_180 = 4;
constexpr dam_rotation_type_t DAM_ROTATION_270 = 5;

constexpr int32_t GL_DISPLAY_LCD_LAYER = 20;
constexpr int32_t GL_DISPLAY_OSD_LAYER = 30;
constexpr int GL_DISPLAY_PP_BUFFER = 153600;
constexpr int32_t GL_DISPLAY_SUB_IMAGE_HEIGHT = 320;  // what the sub-LCD update takes

// ---- LCD pictures and the overlay ----------------------------------------------------------
void GL_Display_Main_LcdUpdate(uint16_t* pixels, int32_t width, int32_t height, int32_t stride,
                               int32_t srcY, int32_t srcX, int32_t rectHeight, int32_t rectWidth,
                               int32_t dstY, int32_t dstX);
int GL_Display_Sub_LcdUpdate(uint16_t* pixels, int32_t width, int32_t height, int32_t stride,
                             int32_t srcY, int32_t srcX, int32_t rectHeight, int32_t rectWidth,
                             int32_t dstY, int32_t dstX);
int GL_Display_Main_LcdDelete();
int GL_Display_Sub_LcdDelete();
// display 1 the sub LCD, any other the main; the colour in the key format.
void GL_Display_SetColorkey_RGB24(int display, uint8_t on, uint32_t colour);
void GL_Display_SetColorkey_RGB565(int display, uint8_t on, uint16_t colour);
// An RGB565 value in the display objects' key format.
uint32_t GL_Display_KeyOf565(uint16_t colour);
int GL_Display_OsdUpdate(const DISPLAY_OSD_STRUCT_t* osd, uint16_t* pixels);
void GL_Display_OsdToggle(int on);
int GL_Display_OsdDelete();
DISPLAY_PIP_MODE_t GL_Display_PipModeConfig(DISPLAY_PIP_MODE_t mode);

// ---- Picture operations ----------------------------------------------------------------------
int dam_paste_image(DAMImageType* background, DAMImageType* overlay, uint16_t key,
                    DAMImageType* destination, DAMImageType* destination2, uint32_t offset,
                    DAMRectType* rect);
int dam_paste_image_ex(void* a1, uint32_t a2, uint32_t a3, void* a4, uint32_t a5, uint32_t a6,
                       void* a7, uint32_t a8, uint32_t a9, uint32_t a10, void* a11);
int dam_merge_image(DAMImageType* main, DAMImageType* sub, DAMMergeRectType* rect, uint16_t key);
int dam_merge_image_ex(DAMImageType* main, DAMImageType* sub, DAMMergeRectType* rect);
int GL_dam_Convert_Resize(int32_t inX, int32_t inY, int32_t inWidth, int32_t inHeight,
                          uint32_t inFormat, void* inPixels, int32_t outX, int32_t outY,
                          int32_t outWidth, int32_t outHeight, uint32_t outFormat, void* outPixels,
                          dam_rotation_type_t rotation);
int DAMRGBScale(DAMImageType* input, DAMImageType* output);
int GL_dam_Rotate_RGB565(int32_t inX, int32_t inY, int32_t inWidth, int32_t inHeight,
                         uint32_t inFormat, void* inPixels, int32_t outX, int32_t outY,
                         int32_t outWidth, int32_t outHeight, uint32_t outFormat, void* outPixels,
                         dam_rotation_type_t rotation);
// The image transform of a rotation of the display abstraction.
uint8_t GL_dam_TransformOf(dam_rotation_type_t rotation);
