// Display objects: the simple interface through which the rest of the
// system puts pictures on the LCDs. An object is one layer: a picture, a
// source rectangle of it, a destination rectangle on a display and a
// transform. Each update of an object replaces its picture and placement
// in one display-manager update and first waits (at most 5000 ms) until the
// previous one has reached the panel. With buffer copy on (the default)
// the object keeps a private copy of the picture, so the caller may reuse
// its buffer at once.
//
// All objects are kept in one ring guarded by "DispAPI_S"; an object's
// updates are serialised by its completion semaphore "DispMan_CB_S", which
// the update's completion releases in the display's vsync task.
//
// Results: 1 (or a handle) on success, 0 (or null) on failure.
//
// Relies on the display manager, the post-processing library and the chip
// kit.
#pragma once

#include <cstdint>

struct DISPMAN_RESOURCE_T;

typedef uint8_t DOBJ_IMAGE_TYPE_T;
constexpr DOBJ_IMAGE_TYPE_T DOBJ_IMAGE_RGB565 = 1;
constexpr DOBJ_IMAGE_TYPE_T DOBJ_IMAGE_YUV420 = 3;
constexpr DOBJ_IMAGE_TYPE_T DOBJ_IMAGE_YUV420_SEMIPLANAR = 4;
constexpr DOBJ_IMAGE_TYPE_T DOBJ_IMAGE_RGBA32 = 16;
constexpr DOBJ_IMAGE_TYPE_T DOBJ_IMAGE_YUV422_INTERLEAVED = 18;

// The same layout and values as the image descriptor (vc_image.h).
struct DOBJ_IMAGE_T {
  DOBJ_IMAGE_TYPE_T type;
  int32_t width;
  int32_t height;
  int32_t stride;
  int32_t size;
  void* image_data;
  uint8_t b_transparent;
  uint32_t transparent_color;
  uint8_t alpha;
};

typedef uint8_t DOBJ_OBJ_TYPE_T;
constexpr DOBJ_OBJ_TYPE_T DOBJ_OBJ_NONVIDEO = 1;
constexpr DOBJ_OBJ_TYPE_T DOBJ_OBJ_VIDEO = 2;

struct DOBJ_RECT_T {
  int16_t x_offset, y_offset, width, height;
};

typedef uint8_t DOBJ_TRANSFORM_T;
constexpr DOBJ_TRANSFORM_T DOBJ_IMAGE_ROT0 = 0;
constexpr DOBJ_TRANSFORM_T DOBJ_IMAGE_MIRROR_ROT0 = 1;
constexpr DOBJ_TRANSFORM_T DOBJ_IMAGE_MIRROR_ROT180 = 2;
constexpr DOBJ_TRANSFORM_T DOBJ_IMAGE_ROT180 = 3;
constexpr DOBJ_TRANSFORM_T DOBJ_IMAGE_MIRROR_ROT90 = 4;
constexpr DOBJ_TRANSFORM_T DOBJ_IMAGE_ROT270 = 5;
constexpr DOBJ_TRANSFORM_T DOBJ_IMAGE_ROT90 = 6;
constexpr DOBJ_TRANSFORM_T DOBJ_IMAGE_MIRROR_ROT270 = 7;

typedef uint8_t DISP_ID_T;
constexpr DISP_ID_T DISP_ID_MAIN_LCD = 0;
constexpr DISP_ID_T DISP_ID_SUB_LCD = 1;
constexpr DISP_ID_T DISP_ID_TV = 2;

// On-screen-display types of the interface's clients (not read here).
enum OSD_TYPE_t : uint8_t { DISP_OSD_DATA = 0, DISP_OSD_ICON = 1, DISP_OSD_ALPHA = 2 };
struct OSD_STRUCT_t {
  uint8_t on;
  uint32_t color;
  uint8_t alpha;
  uint32_t transparentCol;
  uint8_t transparent;
  OSD_TYPE_t type;
};
struct RECT_STRUCT_t {
  int16_t sx, sy, sxw, syw, dx, dy, dxw, dyw;
};
struct DISPLAY_OSD_STRUCT_t {
  OSD_STRUCT_t osd;
  RECT_STRUCT_t region;
};
enum DISPLAY_PIP_MODE_t : uint8_t {
  DISPLAY_PIP_MODE_NONE = 0,
  DISPLAY_PIP_MODE_MAIN_YOU_SUB_I = 1,
  DISPLAY_PIP_MODE_MAIN_I_SUB_YOU = 2,
  DISPLAY_PIP_MODE_MAIN_YOU = 3,
  DISPLAY_PIP_MODE_MAIN_I = 4,
};

struct DISPLAY_OBJ_T;
typedef DISPLAY_OBJ_T* DOBJ_HANDLE;

constexpr uint32_t DOBJ_WAIT_MS = 5000;  // longest wait for the lock or a completion

DOBJ_HANDLE DISPLAY_Obj_Create(int32_t layer);
int DISPLAY_Obj_Set_Type(DOBJ_HANDLE object, DOBJ_OBJ_TYPE_T type);
int DISPLAY_Obj_Set_Buffer_Copy(DOBJ_HANDLE object, int on);
int DISPLAY_Obj_Set_Buffer_Copy_Region(DOBJ_HANDLE object, const DOBJ_RECT_T* region);
int DISPLAY_Obj_Change_Layer(DOBJ_HANDLE object, int32_t layer);
// new_picture 0 takes the object off its display.
int DISPLAY_Obj_Update(DOBJ_HANDLE object, int new_picture, DISP_ID_T display,
                       const DOBJ_IMAGE_T* image, const DOBJ_RECT_T* source,
                       const DOBJ_RECT_T* destination, DOBJ_TRANSFORM_T transform);
int DISPLAY_Obj_Delete(DOBJ_HANDLE object);
int DISPLAY_Obj_Delete_Ex(DOBJ_HANDLE object, DISP_ID_T display, int keep_updating);
int DISPMAN_Is_Layer_Available(int32_t layer);
int32_t DISPMAN_Get_Top_Layer();
int32_t DISPMAN_Get_Bottom_Layer();
int DISPMAN_Get_Total_Layer();
int DISPMAN_Set_LCD_Back_light(DISP_ID_T display, uint8_t level, uint8_t value);
int DISPMAN_Get_Composite_Buffer(DISP_ID_T display, void* out);
int DISPMAN_Set_Keep_Previous_Composite_Buffer(DISP_ID_T display, int on);
int DISPMAN_Get_Previous_Composite_Buffer(DISP_ID_T display, void* out);

struct DISPMAN_UPDATE_T;
// The completion callback of an object's updates: releases its semaphore.
void DispMan_CB(DISPMAN_UPDATE_T* update, void* semaphore);
