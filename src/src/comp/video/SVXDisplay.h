// The display sink "OMX.zoze.display" (role "iv_renderer.display"): shows
// each input frame through a display object of the display manager, with
// source and destination rectangles, transform, layer and aspect handling
// set by the display-region config, or hands the frame to a
// screen-manager callback instead.
//
// With keepBuffer (the default) the display object shows the client's
// buffer in place: the component holds each shown buffer until the next
// frame replaces it (an end-of-stream buffer comes back at once), and
// returns it when the object is hidden. The object is hidden when the
// graph leaves Executing or Paused for Idle, when it pauses (unless
// enableOnPause is set) and when the input port is disabled or flushed.
//
// In Paused arriving buffers are queued; the return to Executing shows the
// oldest, and each later arrival shows the oldest still queued.
//
// Relies on the sink base, the display manager, its display objects and
// rectangle fitting, and the camera driver's monochrome-effect flag.
#pragma once

#include "OMX_IVCommon.h"
#include "OMX_Video.h"
#include "SVXBaseComp.h"

struct DISPLAY_T;
struct DISPLAY_OBJ_T;

// The screen manager: (picture, display image type, source width, source
// height, picture width, picture height).
typedef void (*SVXScreenMgrCallback)(OMX_U8* frame, OMX_U32 imageType, OMX_U32 srcWidth,
                                     OMX_U32 srcHeight, OMX_U32 width, OMX_U32 height);

// Set-mask bits of the display region.
constexpr OMX_U16 OMX_DISPLAY_SET_NUM = 0x001;
constexpr OMX_U16 OMX_DISPLAY_SET_FULLSCREEN = 0x002;
constexpr OMX_U16 OMX_DISPLAY_SET_TRANSFORM = 0x004;
constexpr OMX_U16 OMX_DISPLAY_SET_DEST_RECT = 0x008;
constexpr OMX_U16 OMX_DISPLAY_SET_SRC_RECT = 0x010;
constexpr OMX_U16 OMX_DISPLAY_SET_MODE = 0x020;
constexpr OMX_U16 OMX_DISPLAY_SET_PIXEL = 0x040;
constexpr OMX_U16 OMX_DISPLAY_SET_NOASPECT = 0x080;
constexpr OMX_U16 OMX_DISPLAY_SET_LAYER = 0x100;
constexpr OMX_U16 OMX_DISPLAY_SET_KEEPBUFFER = 0x200;

struct OMX_DISPLAYRECTTYPE {
  OMX_S16 x_offset, y_offset, width, height;
};

// OMX_IndexConfigDisplayRegion (no port index: the component has one).
struct OMX_CONFIG_DISPLAYREGIONTYPE {
  OMX_U32 nSize;
  OMX_VERSIONTYPE nVersion;
  OMX_U16 set;
  OMX_U32 num;
  OMX_U32 fullscreen;
  OMX_U8 transform;
  OMX_DISPLAYRECTTYPE dest_rect;
  OMX_DISPLAYRECTTYPE src_rect;
  OMX_U32 noaspect;
  OMX_U8 mode;
  OMX_U32 pixel_x;
  OMX_U32 pixel_y;
  OMX_U32 layer;
  OMX_U32 keepBuffer;
};

struct SVXDisplayPrivate : SVXSinkPrivate {
  OMX_CONFIG_DISPLAYREGIONTYPE sRegion;  // every member valid; `set` unused
  DISPLAY_T* pDisplay;
  DISPLAY_OBJ_T* hObject;
  OMX_BUFFERHEADERTYPE* pHeld;  // shown in place, returned with the next frame
  OMX_BOOL enableOnPause;
  SVXScreenMgrCallback pScreenMgr;  // null: the display manager shows the frames
  OMX_S32 nLastWidth, nLastHeight;  // the size last shown
};

OMX_ERRORTYPE SVXDisplayCreate(OMX_HANDLETYPE hComponent);
OMX_ERRORTYPE SVXDisplayDestroy(OMX_HANDLETYPE hComponent);
OMX_ERRORTYPE SVXDisplaySetConfig(OMX_HANDLETYPE hComponent, OMX_INDEXTYPE nIndex, OMX_PTR p);
OMX_ERRORTYPE SVXDisplayGetConfig(OMX_HANDLETYPE hComponent, OMX_INDEXTYPE nIndex, OMX_PTR p);
// OMX_IndexConfigScreenManager takes a pointer to an SVXScreenMgrCallback
// (null inside: back to the display manager); the enable-on-pause flag an
// OMX_PARAM_U32TYPE.
OMX_ERRORTYPE SVXDisplaySetParameter(OMX_HANDLETYPE hComponent, OMX_INDEXTYPE nIndex, OMX_PTR p);
OMX_ERRORTYPE SVXDisplayGetParameter(OMX_HANDLETYPE hComponent, OMX_INDEXTYPE nIndex, OMX_PTR p);
OMX_ERRORTYPE SVXDisplayExecutingProc(OMX_HANDLETYPE hComponent, SVXCompMsg* msg);
OMX_ERRORTYPE SVXDisplayPausedProc(OMX_HANDLETYPE hComponent, SVXCompMsg* msg);
// One frame from the input queue: shown, its flags reported, held or
// returned.
OMX_ERRORTYPE SVXDisplayInputBufferAvailable(OMX_HANDLETYPE hComponent);
OMX_ERRORTYPE SVXDisplayUpdateDisplay(OMX_HANDLETYPE hComponent, OMX_BUFFERHEADERTYPE* pBuffer);
// Returns a held buffer and takes the object off the display.
OMX_ERRORTYPE SVXDisplayDisableObject(OMX_HANDLETYPE hComponent);
